// The document's window commands in the running program: the quote watches
// the menu opens and their colour dialog, the logon colour legend, the
// point-and-click colour tables the start-up loads for the windows, and
// the saved integrated quote watches' commands, which are served as far as
// the program has a window of their kind.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/ColorDialogs.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/SplashWnd.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace window_openers_test {

using namespace qel;

// The station started with its frame on a test surface, no router.
class WindowOpenersStation : public BarAppTest {
protected:
  WindowOpenersStation() {
    dov::WriteIniString("Debug", "Trader", "jdoe");
    dov::WriteIniInt("Tip", "StartUp", 1);
    env_password = "pw";
  }
  void Command(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
};

using WindowOpenerCommands = WindowOpenersStation;

TEST_F(WindowOpenerCommands, TheIndexWatchOpensFromTheMenuAndRunsItsColourDialog) {
  ASSERT_TRUE(Start());
  Command(20180);
  plat::FakeSurface *watch = fakes.dialogs.OpenSurface(CIndexQuoteWatch::kIdd);
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(watch->model(), nullptr);
  bool shown = false;
  fakes.dialogs.QueueScript([&shown](plat::FakeSurface &s, plat::CDialogModel &) {
    shown = true;
    s.Click(plat::kIdCancel);
  });
  watch->model()->Dispatch(plat::kWmCommand, plat::MakeWParam(kIdQuoteWatchSetColor, 0), 0);
  EXPECT_TRUE(shown);
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CQuoteWatchColorDlg::kIdd);
}

TEST_F(WindowOpenerCommands, LogonTroubleshootingRunsTheColourLegend) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app->Frame()->IsCommandEnabled(21228));
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdOk); });
  Command(21228);
  ASSERT_EQ(fakes.dialogs.runs().size(), 1u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CLogonErrorColorDlg::kIdd);
}

TEST_F(WindowOpenerCommands, TheStartUpStepLoadsTheColourTablesTheWindowsRead) {
  dov::WriteIniString("PointNClick", "ColorScheme", "Primary");
  dov::WriteIniString("OptionPointNClick", "ColorScheme", "Pastel");
  dov::WriteIniInt("OptionPositionAnalyticsDlg", "AlternateColorScheme", 1);
  ASSERT_TRUE(Start());
  // The start-up's step as the document takes it (a replayed day skips it).
  MainFrameSink *frame = app->Document()->Ports().frame;
  ASSERT_NE(frame, nullptr);
  frame->LoadColorSchemes();
  DocumentWindows *windows = app->Document()->Ports().windows;
  const auto *tables = FindWindowView<PointNClickColorTables>(windows);
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->StockPointNClickColorScheme(), StockPointNClickColorTable("Primary"));
  EXPECT_EQ(tables->OptionPointNClickColorScheme(), OptionPointNClickColorTable("Pastel"));
  EXPECT_EQ(tables->OptionPositionColorScheme(), OptionPositionColorTable(1));
}

TEST_F(WindowOpenerCommands, SavedIntegratedWatchesAreServedAsFarAsTheirKindIs) {
  dov::WriteIniString("IQW2", "DisplayName", "Banks");
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  const bool kind = windows->HasKind(kIntegratedQuoteWatchKind.text);
  for (const int command : {int{kCmdIntegratedQuoteWatchNew}, kCmdIntegratedQuoteWatchOpenFirst + 1})
    EXPECT_EQ(app->Frame()->IsCommandEnabled(command), kind) << command;
}

// With integrated charting, a window's linked chart is one of the station's
// chart windows: it opens on the symbol under the link and follows the link
// to the next symbol; charts of other links stay where they are.
TEST_F(WindowOpenerCommands, ALinkedChartOpensAmongTheChartWindowsAndFollowsItsLink) {
  ASSERT_TRUE(Start());
  auto *companions = app->Document()->Modules().Find<LinkedCompanions>();
  ASSERT_NE(companions, nullptr);
  const auto *charts = FindWindowView<CQelChartExVector>(app->Document()->Ports().windows);
  ASSERT_NE(charts, nullptr);
  companions->OpenLinkedChart("L1", "IBM");
  companions->OpenLinkedChart("L2", "MSFT");
  ASSERT_EQ(charts->size(), 2u);
  companions->UpdateLinkedChart("L1", "AAPL");
  for (const CQelChartEx *chart : charts->Windows())
    EXPECT_EQ(chart->Symbol(), chart->LinkId() == "L1" ? "AAPL" : "MSFT") << chart->LinkId();
}

// A stock window's linked time and sales is one of the station's
// time-and-sales windows: it opens on the symbol under the link, follows
// the link to the next symbol, and a second link gets a window of its own.
TEST_F(WindowOpenerCommands, ALinkedTimeAndSalesWindowOpensAndFollowsItsLink) {
  ASSERT_TRUE(Start());
  auto *companions = app->Document()->Modules().Find<LinkedCompanions>();
  ASSERT_NE(companions, nullptr);
  const auto *open = FindWindowView<CTimeAndSalesDlgVector>(app->Document()->Ports().windows);
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(companions->OpenTimeAndSales("L1", "IBM"));
  EXPECT_TRUE(companions->OpenTimeAndSales("L2", "MSFT"));
  ASSERT_EQ(open->size(), 2u);
  EXPECT_TRUE(companions->UpdateLinkedTimeAndSales("L1", "AAPL"));
  for (const CTimeAndSalesDlg *window : open->Windows())
    EXPECT_EQ(window->Symbol(), window->LinkId() == "L1" ? "AAPL" : "MSFT") << window->LinkId();
}

// A chart linked to a stock point-and-click window moves that window to the
// chart's new symbol; the window's own move of the chart stops there.
TEST_F(WindowOpenerCommands, ALinkedChartsNewSymbolReachesItsStockWindow) {
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  auto *stock = FindWindowView<StockPointNClickWindows>(windows);
  const auto *open = FindWindowView<CStockPointNClickVector>(windows);
  const auto *charts = FindWindowView<CQelChartExVector>(windows);
  auto *companions = app->Document()->Modules().Find<LinkedCompanions>();
  ASSERT_TRUE(stock && open && charts && companions);
  const PointNClickWindowId id = stock->OpenWindow("Window0", nullptr);
  ASSERT_NE(id, 0u);
  stock->Show(id, {.subscribe = "IBM"});
  companions->OpenLinkedChart("Window0", "IBM");
  ASSERT_EQ(charts->size(), 1u);
  charts->Windows()[0]->SetSymbol("AAPL");
  ASSERT_NE(open->FindByKey("Window0"), nullptr);
  EXPECT_EQ(open->FindByKey("Window0")->SubscribedSymbol(), "AAPL");
  EXPECT_EQ(charts->Windows()[0]->Symbol(), "AAPL");
}

// The exit questions see a parked custom change only while its order still
// has shares open; the quote line refreshes at once only for the entry of
// the securities list it shows.
TEST_F(WindowOpenerCommands, TheFrameAnswersCustomChangesAndTheQuoteLinesSecurityFromTheDocument) {
  ASSERT_TRUE(Start());
  BarDocFrame *frameDoc = app->FrameDocumentOf();
  ASSERT_NE(frameDoc, nullptr);
  const FrameDocumentRoles roles = FindFrameDocumentRoles(*app->Document());
  DotOrder *order = roles.mainOrders.AddNewOrder("NY1", 7, 261214, "DAY", "");
  ASSERT_NE(order, nullptr);
  order->SetQuantity(200);
  EXPECT_FALSE(frameDoc->AnyOpenCustomChange());
  roles.appliers.CustomChanges()[order->GetOrderKey()] = CustomChangeRecord{.changed = order};
  EXPECT_TRUE(frameDoc->AnyOpenCustomChange());
  order->SetCancelledQuantity(200);
  EXPECT_FALSE(frameDoc->AnyOpenCustomChange());
  roles.appliers.CustomChanges().clear();

  Securities *securities = roles.quotes.GetSecurities();
  ASSERT_NE(securities, nullptr);
  securities->FindOrAdd("IBM", "test", kKindStock, true);
  securities->FindOrAdd("MSFT", "test", kKindStock, true);
  const std::vector<Security *> &list = securities->MainList();
  int ibm = -1, msft = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->GetSymbol() == "IBM")
      ibm = static_cast<int>(i);
    if (list[i]->GetSymbol() == "MSFT")
      msft = static_cast<int>(i);
  }
  ASSERT_GE(ibm, 0);
  ASSERT_GE(msft, 0);
  frameDoc->SetCurrentSymbol("IBM");
  EXPECT_TRUE(frameDoc->IsCurrentSecurityIndex(ibm));
  EXPECT_FALSE(frameDoc->IsCurrentSecurityIndex(msft));
  EXPECT_FALSE(frameDoc->IsCurrentSecurityIndex(-1));
  EXPECT_FALSE(frameDoc->IsCurrentSecurityIndex(static_cast<int>(list.size())));
}

// The main window's quote line follows a security of the document's; the
// document frees its securities as the program ends, before the main window
// goes, so the quote line lets go of its security first (the sanitizers see
// a quote line that kept it).
TEST_F(WindowOpenerCommands, TheQuoteLineLetsGoOfItsSecurityBeforeTheDocumentFreesIt) {
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  ASSERT_TRUE(Start());
  BarDocFrame *frameDoc = app->FrameDocumentOf();
  ASSERT_NE(frameDoc, nullptr);
  ASSERT_NE(app->Frame()->Tabs(), nullptr);
  frameDoc->SetCurrentSymbol("IBM");
  app->Frame()->RefreshQuoteLine();
  const Security *shown = app->Frame()->Tabs()->QuoteLine().GetSecurity();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetSymbol(), "IBM");
  EXPECT_EQ(app->ExitInstance(), 0);
  app.reset();
}

// The document's window steps reach the main window: the wait cursor lasts
// until the loop runs, the order bar's Account box follows the trader's
// rights, and the router's minimum version shows the upgrade dialog.
TEST_F(WindowOpenerCommands, TheDocumentsFrameStepsReachTheMainWindow) {
  ASSERT_TRUE(Start());
  MainFrameSink *frame = app->Document()->Ports().frame;
  ASSERT_NE(frame, nullptr);
  loop.AdvanceMs(10);
  const int before = fakes.cursor.shown;
  frame->BeginWaitCursor();
  EXPECT_EQ(fakes.cursor.depth, 1);
  EXPECT_EQ(fakes.cursor.shown, before + 1);
  loop.AdvanceMs(10);
  EXPECT_EQ(fakes.cursor.depth, 0);

  frame->ShowAccountControl(false);
  EXPECT_FALSE(app->Frame()->OrderBar().IsShown(COrderBar::kAccount));
  frame->ShowAccountControl(true);
  EXPECT_TRUE(app->Frame()->OrderBar().IsShown(COrderBar::kAccount));

  std::string version;
  fakes.dialogs.QueueScript([&version](plat::FakeSurface &s, plat::CDialogModel &) {
    version = s.GetText(CQelUpgradeRequired::kVersion);
    s.Click(plat::kIdOk);
  });
  frame->ShowUpgradeRequired("10.7.3.0");
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CQelUpgradeRequired::kIdd);
  EXPECT_EQ(version, "10.7.3.0");
}

// The teardown's placement saves reach the resizable windows by title.
TEST_F(WindowOpenerCommands, AResizableWindowSavesItsPlacementByTitle) {
  ASSERT_TRUE(Start());
  Command(kCmdDiagnostics);
  ASSERT_NE(fakes.services.windows().FindByTitle("Diagnostics"), 0u);
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_TRUE(windows->SavePlacement("Diagnostics", "DiagnosticsPlace"));
  EXPECT_EQ(dov::GetIniInt("DiagnosticsPlace", "(check)", 0), 32639); // written whole
  EXPECT_FALSE(windows->SavePlacement("No Such Window", "Nowhere"));
  EXPECT_EQ(dov::GetIniInt("Nowhere", "(check)", 0), 0);
}

// "Launch Program Options" on the logon opens the settings sheet, modal;
// the sheet's OK hands the logon the branch the pages wrote.
TEST_F(WindowOpenerCommands, TheLogonsProgramOptionsOpenTheSettingsSheet) {
  platform.logon_password_from_environment = [] { return std::string(); };
  std::vector<std::string> pages;
  std::string branch;
  fakes.dialogs.QueueScript([&branch](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CQELLogon::kLaunchOptions);
    branch = s.GetText(CQELLogon::kBranch);
    s.SetText(CQELLogon::kPassword, "pw");
    s.Click(plat::kIdOk);
  });
  fakes.dialogs.QueueScript([&pages](plat::FakeSurface &s, plat::CDialogModel &) {
    for (int i = 0; i < s.GetCount(CSettingsSheet::kPages); ++i)
      pages.push_back(s.GetItemText(CSettingsSheet::kPages, i));
    dov::WriteIniString("Rir", "Branch", "BX2");
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(Start());
  // The sheet ends first, inside the logon's run.
  ASSERT_GE(fakes.dialogs.runs().size(), 2u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CSettingsSheet::kIdd);
  EXPECT_EQ(fakes.dialogs.runs()[0].result, plat::kIdOk);
  EXPECT_EQ(fakes.dialogs.runs()[1].template_id, CQELLogon::kIdd);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front(), "Display");
  EXPECT_EQ(branch, "BX2");
}

// A new stock order bar, by whichever opener, is refused with the box once
// the twenty bars are out.
TEST_F(WindowOpenerCommands, TheTwentyFirstStockOrderBarIsRefusedWithABox) {
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  for (int n = 0; n < 20; ++n)
    EXPECT_TRUE(windows->Open(kStockOrderBarWindowKind, StockOrderBarFill{}).opened) << n;
  auto boxes = [this] {
    int n = 0;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      n += shown.text == "Maximum number of Stock Order Bars are currently displayed." ? 1 : 0;
    return n;
  };
  EXPECT_EQ(boxes(), 0);
  EXPECT_FALSE(windows->Open(kStockOrderBarWindowKind, StockOrderBarFill{}).opened);
  EXPECT_EQ(boxes(), 1);
}

// A P/L window's close-out opens its stock order bar centred over that
// window; without a window, or with one already closed, the bar keeps its
// own place.
TEST_F(WindowOpenerCommands, AClosingOutStockOrderBarOpensCentredOverItsPLWindow) {
  ASSERT_TRUE(Start());
  CustomerPLOrderDesk *desk = app->Document()->Ports().windows->Find<CustomerPLOrderDesk>();
  ASSERT_NE(desk, nullptr);
  Command(kCmdDiagnostics);
  const plat::WindowId opener = fakes.services.windows().FindByTitle("Diagnostics");
  ASSERT_NE(opener, 0u);
  const plat::CWndModel *openerModel = fakes.services.windows().ModelOf(opener);
  ASSERT_TRUE(openerModel && openerModel->HasSurface());
  plat::WindowPlacement moved;
  ASSERT_TRUE(openerModel->Surface().GetPlacement(moved));
  moved.normal = {300, 200, 1100, 800};
  ASSERT_TRUE(openerModel->Surface().SetPlacement(moved));

  // The newest stock order bar's normal rectangle.
  auto openBar = [&](plat::WindowId over) -> std::optional<plat::Rect> {
    std::vector<plat::WindowId> before = fakes.services.windows().Enumerate();
    desk->OpenStockOrderBar(
        CustomerPLCloseout{.side = "Sell", .symbol = "IBM", .quantity = 300, .account = "ACC1", .centreOver = over});
    for (plat::WindowId id : fakes.services.windows().Enumerate()) {
      if (std::find(before.begin(), before.end(), id) != before.end())
        continue;
      const auto *bar = dynamic_cast<const CStockOrderBar *>(fakes.services.windows().ModelOf(id));
      plat::WindowPlacement placement;
      if (bar && bar->HasSurface() && bar->Surface().GetPlacement(placement))
        return placement.normal;
    }
    return std::nullopt;
  };
  const std::optional<plat::Rect> own = openBar(0);
  ASSERT_TRUE(own.has_value());
  const std::optional<plat::Rect> centred = openBar(opener);
  ASSERT_TRUE(centred.has_value());
  EXPECT_EQ(centred->Width(), own->Width());
  EXPECT_EQ(centred->Height(), own->Height());
  EXPECT_EQ(centred->left, 300 + (800 - own->Width()) / 2);
  EXPECT_EQ(centred->top, 200 + (600 - own->Height()) / 2);
  EXPECT_NE(*centred, *own);

  ASSERT_TRUE(fakes.services.windows().Close(opener));
  ASSERT_FALSE(fakes.services.windows().Exists(opener));
  const std::optional<plat::Rect> gone = openBar(opener);
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(*gone, *own);
}

// Strategy commentary windows cascade from the main window's order view,
// not from the screen's corner.
TEST_F(WindowOpenerCommands, StrategyCommentaryWindowsCascadeFromTheMainWindowsOrderView) {
  ASSERT_TRUE(Start());
  MainFrameSink *frame = app->Document()->Ports().frame;
  ASSERT_NE(frame, nullptr);
  const std::optional<plat::Rect> view = frame->FirstViewRect();
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, app->Frame()->Surface().GetWindowRect());
  app->Document()->Modules().RunStep(StartupStep::kStrategyManager);
  auto *strategies = app->Document()->Modules().Find<StrategyManagerSource>();
  ASSERT_TRUE(strategies && strategies->Manager());
  const std::optional<StrategyScreenRect> rect = strategies->Manager()->Roles().screens.GetFirstViewRect();
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->left, view->left);
  EXPECT_EQ(rect->top, view->top);
  EXPECT_EQ(rect->width, view->right - view->left);
  EXPECT_EQ(rect->height, view->bottom - view->top);
}

} // namespace window_openers_test
