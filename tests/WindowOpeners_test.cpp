// The document's window commands in the running program: the quote watches
// the menu opens and their colour dialog, the logon colour legend, the
// point-and-click colour tables the start-up loads for the windows, and
// the saved integrated quote watches' commands, which are served as far as
// the program has a window of their kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/foundation/PointNClickColors.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/ColorDialogs.h"
#include "app/ui/windows/SplashWnd.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace window_openers_test {

using namespace qel;

class WindowOpenersInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return false; }
  bool Listen(Handler h) override {
    handler = std::move(h);
    return true;
  }
  void Close() override {}
  Handler handler;
};

class WindowOpenersSplash : public SplashHost {
public:
  bool Create(int, plat::Size &size) override {
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return true; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override {}
};

// The station started with its frame on a test surface, no router.
class WindowOpenersStation : public ::testing::Test {
protected:
  WindowOpenersStation() {
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "Branch", "NY1");
    dov::WriteIniString("Debug", "DebugFile", "day.txt");
    dov::WriteIniString("Debug", "Trader", "jdoe");
    dov::WriteIniInt("Tip", "StartUp", 1);
    UseFakeFramePlatform(platform, fakes, loop, surface);
    platform.splash = &splash;
    platform.instance = &instance;
    platform.init_from_debug_file = [](CBarDoc &, const std::string &) {};
    platform.logon_password_from_environment = [] { return std::string("pw"); };
  }
  ~WindowOpenersStation() override {
    if (app)
      app->ExitInstance();
  }
  bool Start() {
    app = std::make_unique<CBarApp>(platform);
    return app->InitInstance({});
  }
  void Command(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  WindowOpenersInstance instance;
  WindowOpenersSplash splash;
  AppPlatform platform;
  std::unique_ptr<plat::FakeSurface> surface;
  std::unique_ptr<CBarApp> app;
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
  const bool kind = windows->HasKind(kIntegratedQuoteWatchKind);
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

} // namespace window_openers_test
