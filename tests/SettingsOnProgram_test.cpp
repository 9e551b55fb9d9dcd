// The settings sheet's pages in the running program: the Tools menu opens
// the sheet and each page over the document, and what a page applies reaches
// the document, the send path, the order bar, the blotter and the open stock
// point-and-click windows.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// The settings pages open from the Tools menu over the document: the Routes
// page shows the document's ping routes, the Router/Quotes page the stored
// routers, the Manual Order page the stored broker lists.
TEST_F(BarAppTest, TheSettingsCommandOpensTheSheetOfTheStationsPagesInItsOrder) {
  // The trader name and the password are set before Start, as in the other tests here. ASSERT_TRUE
  // on Start leaves the test at once if it fails, because the lines after it dereference the frame
  // and the document.
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(20096));
  // The command travels as a menu choice does in Win32: the command id in the low word of wParam,
  // 0 in the high word, and no control in lParam.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20096, 0), 0);
  plat::FakeSurface *sheet = fakes.dialogs.OpenSurface(CSettingsSheet::kIdd);
  ASSERT_NE(sheet, nullptr);
  // The labels are gathered in tab order and compared as one list, so a missing, added or swapped
  // page fails the comparison.
  std::vector<std::string> pages;
  for (int i = 0; i < sheet->GetCount(CSettingsSheet::kPages); ++i)
    pages.push_back(sheet->GetItemText(CSettingsSheet::kPages, i));
  EXPECT_EQ(pages, (std::vector<std::string>{"Display", "Input", "Notifications", "Router/Quotes", "Symbols",
                                             "Customer", "Misc", "Manual Order", "Stock PNC", "Routes", "HotKeys"}));
  // The first page shows; Cancel closes it with the sheet.
  EXPECT_NE(fakes.dialogs.OpenSurface(CPageDisplay::kIdd), nullptr);
  // The sheet pointer is still read after the click: the fake surface outlives its window and
  // reports that it was destroyed. The lookup by id does forget a closed page, which is why it
  // gives null below.
  sheet->Click(plat::kIdCancel);
  EXPECT_TRUE(sheet->destroyed());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CPageDisplay::kIdd), nullptr);
}

TEST_F(BarAppTest, TheInputPageReachesTheAccountChecksTheSendPathAndTheOrderBar) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  plat::FakeSurface *input = OpenInputPage();
  ASSERT_NE(input, nullptr);
  // The quantity is typed with a thousands separator. The account checks must end up with the
  // number 2500, and the ini entry with "2500", without the comma.
  input->Type(CPageInput::kShareLimit, "2,500");
  input->Type(CPageInput::kPercent, "3");
  input->Type(CPageInput::kFirm, "abc");
  // A click flips a box. The market maker box ends on, and the order bar then shows its own box
  // checked; tab-by-default ends off, so it must have started on.
  input->Click(CPageInput::kCompetingMarketMaker);
  input->Click(CPageInput::kTabByDefault);
  // The values are read after OK, since that is the step that hands the page's contents on. The
  // firm typed as "abc" arrives in the document as "ABC".
  input->Click(plat::kIdOk);
  EXPECT_TRUE(input->destroyed());
  EXPECT_EQ(app->Document()->Checks().Settings().singleOrderLimit, 2500);
  // The filter percentage is held twice, in the send path's own settings and in the document's.
  // Both are checked, because an update of one would leave the other with the old range.
  EXPECT_EQ(app->Document()->Transmission().Settings().priceFilterRangePercent, 3);
  EXPECT_EQ(app->Document()->Settings().priceFilterRangePercent, 3);
  EXPECT_EQ(app->Document()->Settings().firm, "ABC");
  COrderBar &bar = app->Frame()->OrderBar();
  EXPECT_TRUE(bar.IsShown(COrderBar::kCompetingMarketMaker));
  EXPECT_TRUE(bar.IsChecked(COrderBar::kCompetingMarketMaker));
  EXPECT_FALSE(bar.TabByDefault());
  // The fallback is an empty string, so an entry that was not written fails here instead of
  // passing on a default.
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderLimit", ""), "2500");
}

// "Change Exchange" on the Input page lists a stock on the exchange chosen,
// found or added as the trimmed symbol typed; without a symbol it says so.
TEST_F(BarAppTest, TheInputPagesChangeExchangeListsTheTypedStockOnTheChosenExchange) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  plat::FakeSurface *input = OpenInputPage();
  ASSERT_NE(input, nullptr);
  // The script is queued before the click because the exchange dialog runs inside that click. It
  // captures the lambda's arguments by reference, so it has to run before change returns; a script
  // left in the queue would read arguments that are gone.
  const auto change = [&](const std::string &typed, int exchange, int button) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(CPrimaryExchangeDlg::kSymbol, typed);
      s.Click(exchange);
      s.Click(button);
    });
    input->Click(CPageInput::kChangeExchange);
  };
  // "  msft " loses its blanks and is raised to capitals: the lookup below finds the stock as
  // "MSFT", with listing code 'R' for the exchange clicked here.
  change("  msft ", CPrimaryExchangeDlg::kArca, plat::kIdOk);
  Securities *securities = FindFrameDocumentRoles(*app->Document()).quotes.GetSecurities();
  ASSERT_NE(securities, nullptr);
  const Security *msft = securities->Find("MSFT", 0);
  ASSERT_NE(msft, nullptr);
  EXPECT_EQ(msft->GetListingMarketCode(), 'R');
  // Cancel is tried with a different exchange from the one already set. Choosing the same one
  // again would leave 'R' in either case and prove nothing.
  change("MSFT", CPrimaryExchangeDlg::kAmex, plat::kIdCancel);
  EXPECT_EQ(msft->GetListingMarketCode(), 'R');

  // The prompt keeps the boxes it has shown, so the count is taken first and exactly one more is
  // expected.
  const size_t boxes = fakes.prompt.shown().size();
  // A single blank trims to an empty symbol, which brings up the message instead of a change. The
  // stock from the first step keeps its 'R', and the Input page under the dialog stays open.
  change(" ", CPrimaryExchangeDlg::kNasdaq, plat::kIdOk);
  ASSERT_EQ(fakes.prompt.shown().size(), boxes + 1);
  EXPECT_EQ(fakes.prompt.last().text, "No Symbol was Entered. Try again!");
  EXPECT_EQ(msft->GetListingMarketCode(), 'R');
  EXPECT_FALSE(input->destroyed());
}

TEST_F(BarAppTest, TheStockPncPageHandsTheDocumentItsOverridesAndRoutes) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdStockPncSettings, 0), 0);
  plat::FakeSurface *pnc = fakes.dialogs.OpenSurface(CPagePointNClick::kIdd);
  ASSERT_NE(pnc, nullptr);
  // Symbol and quantity become an override through Add, and OK then stores the list. IBM with 300
  // turns into the map entry "IBM" to "300", kept as text, and into "IBM,300|" in the ini file: a
  // comma inside the pair, a bar after it.
  pnc->Type(CPagePointNClick::kOverrideSymbol, "IBM");
  pnc->Type(CPagePointNClick::kOverrideQuantity, "300");
  pnc->Click(CPagePointNClick::kOverrideAdd);
  pnc->Click(plat::kIdOk);
  EXPECT_TRUE(pnc->destroyed());
  EXPECT_EQ(app->Document()->Tables().initQtyOverrides.at("IBM"), "300");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultInitQtyOverrides", ""), "IBM,300|");
  // The test enters no news provider, so this value comes from the program and not from the steps
  // above.
  EXPECT_EQ(dov::GetIniString("News", "Provider", ""), "Yahoo");
}

TEST_F(BarAppTest, TheDisplayPageReachesTheDocumentTheBlotterAndTheBars) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdDisplaySettings, 0), 0);
  plat::FakeSurface *display = fakes.dialogs.OpenSurface(CPageDisplay::kIdd);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetText(CPageDisplay::kBaseCurrency), "USD");
  // Choose takes a row index, so the currency's row is searched for instead of assumed. The index
  // stays -1 if the list lacks it, and the currency checks after OK are there to catch that.
  int gbp = -1;
  for (int i = 0; i < display->GetCount(CPageDisplay::kBaseCurrency); ++i)
    if (display->GetItemText(CPageDisplay::kBaseCurrency, i) == "GBP")
      gbp = i;
  display->Choose(CPageDisplay::kBaseCurrency, gbp);
  display->Click(CPageDisplay::kDisableHeaderClick);
  // One click turns the grid lines off, so this box starts checked, while the header-click and
  // open-shares boxes start clear and end on.
  display->Click(CPageDisplay::kShowGridlines);
  display->Click(CPageDisplay::kOpenShares);
  display->Click(plat::kIdOk);
  EXPECT_TRUE(display->destroyed());
  EXPECT_EQ(app->Document()->Settings().baseCurrency, "GBP");
  EXPECT_EQ(dov::GetIniString("Currency", "BaseCurrency", ""), "GBP");
  EXPECT_TRUE(app->Document()->Settings().disableViewHeaderLClick);
  EXPECT_EQ(app->Document()->Settings().showOpenShares, 1);
  EXPECT_FALSE(app->Frame()->Blotter().ShowsGridlines());
  // Both lists the host draws lose their grid lines.
  EXPECT_TRUE(app->Frame()->Blotter().HeaderLook().hide_grid);
  EXPECT_TRUE(app->Frame()->NoticesView().HeaderLook().hide_grid);
  // No tool bar choice was touched, yet OK leaves the default selection in the ini file.
  EXPECT_EQ(dov::GetIniString("Toolbar", "SaveSelectedToolbars", ""), DisplayPageModel::kDefaultToolBars);
  EXPECT_EQ(dov::GetIniString("ToolBarQuoteWatch", "Show", ""), "1");
}

TEST_F(BarAppTest, TheSettingsPagesOpenFromTheirCommandsOverTheDocument) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  // The count tells how many numbered entries follow, starting at PingRoute0. Bars part the
  // entry's three fields and commas the routes in the last one; the Routes page later shows them
  // as "Ping-P1", "No" and "NSDQ,ARCA".
  dov::WriteIniString("PingRouteConfig", "PingRouteCount", "1");
  dov::WriteIniString("PingRouteConfig", "PingRoute0", "P1|No|NSDQ,ARCA");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "RTRB");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  // The router announced the ping route's routes.
  CBarDoc &doc = *app->Document();
  // The branch is taken from the session so that the message names the station's own. For NSDQ the
  // text is the message name, the branch, NSDQ twice and "S".
  for (const std::string route : {"NSDQ", "ARCA"})
    doc.UpdateOutQueues("OUTQ_LCL_MSG " + doc.Session().GetBranch() + " " + route + " " + route + " S");
  // The ping routes are set up again here, after both of their routes have been announced to the
  // document.
  app->Document()->InitPingRoutes();
  // Each command is paired with the window kind it must open. The pages stay open together, and
  // the steps below pick them up by dialog id. The option point-and-click page has a command here
  // but no tab in the sheet's list of pages. The pairs must share one type, or the braced list
  // does not compile.
  for (const auto &[command, kind] :
       {std::pair{kCmdRoutesSettings, "CPageRoutes"}, std::pair{kCmdRouterQuotesSettings, "CPageOutputRouter"},
        std::pair{kCmdManualOrderSettings, "CPageManualOrder"},
        std::pair{kCmdNotificationsSettings, "CPageNotifications"}, std::pair{kCmdMiscSettings, "CPageMisc"},
        std::pair{kCmdSymbolsSettings, "CPageSymbol"}, std::pair{kCmdCustomerSettings, "CPageCustomer"},
        std::pair{kCmdHotKeyButtonsSettings, "CPageHotKeyButtonSettings"},
        std::pair{kCmdDisplaySettings, "CPageDisplay"}, std::pair{kCmdInputSettings, "CPageInput"},
        std::pair{kCmdStockPncSettings, "CPagePointNClick"},
        std::pair{kCmdOptionPncSettings, "CPageOptionPointNClick"}}) {
    // The kind is streamed into the message because a failure inside the loop would not otherwise
    // say which page it was.
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(command)) << kind;
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
    EXPECT_NE(fakes.services.windows().FindByKind(kind), 0u) << kind;
  }
  plat::FakeSurface *routes = fakes.dialogs.OpenSurface(CPageRoutes::kIdd);
  ASSERT_NE(routes, nullptr);
  const plat::ListSource *ping = routes->control(CPageRoutes::kPingList).list;
  ASSERT_NE(ping, nullptr);
  ASSERT_EQ(ping->RowCount(), 1);
  EXPECT_EQ(ping->CellText(0, 0) + "|" + ping->CellText(0, 1) + "|" + ping->CellText(0, 2), "Ping-P1|No|NSDQ,ARCA");
  plat::FakeSurface *servers = fakes.dialogs.OpenSurface(CPageOutputRouter::kIdd);
  ASSERT_NE(servers, nullptr);
  EXPECT_EQ(servers->GetText(CPageOutputRouter::kRouter2), "RTRB");
  plat::FakeSurface *manual = fakes.dialogs.OpenSurface(CPageManualOrder::kIdd);
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->GetItemText(CPageManualOrder::kContraList, 0), "RUZA");
  // Applied, the booth switches reach the document and the send path at once.
  ASSERT_EQ(manual->GetCheck(CPageManualOrder::kMessageToBooth), plat::kBstChecked);
  // The message switch is known to be checked, so its click turns it off, and the file then holds
  // "0"; the routing switch goes the other way.
  manual->Click(CPageManualOrder::kMessageToBooth);
  manual->Click(CPageManualOrder::kBoothRouting);
  manual->Click(CPageManualOrder::kApply);
  EXPECT_FALSE(app->Document()->Transmission().Settings().messageToBooth);
  EXPECT_TRUE(app->Document()->Settings().boothRouting);
  EXPECT_EQ(dov::GetIniString("Route", "MessageToBooth", ""), "0");
  // The Notifications page's switches reach the appliers, the order commands
  // and the document as they are written.
  plat::FakeSurface *notices = fakes.dialogs.OpenSurface(CPageNotifications::kIdd);
  ASSERT_NE(notices, nullptr);
  for (int box : {CPageNotifications::kShowReject, CPageNotifications::kConfirmToolbar,
                  CPageNotifications::kShowStrategyDone, CPageNotifications::kShowExecuted})
    notices->Click(box);
  // The argument is a row index and not a percentage: row 4 reaches the document as 90.
  notices->Choose(CPageNotifications::kCreditPercent, 4);
  notices->Click(plat::kIdOk);
  // The clicks run in both directions: rejects and the tool bar confirmation go off, executed
  // notices go on, and the strategy notice appears as a name in the set of notice types.
  EXPECT_FALSE(app->Document()->Appliers().Settings().showRejPopUp);
  EXPECT_TRUE(app->Document()->Appliers().Settings().showExecutedPopup);
  EXPECT_EQ(app->Document()->Appliers().Settings().noticeTypes.count("STRATDONE"), 1u);
  EXPECT_FALSE(app->Document()->Commands().Settings().confirmOrderChangeTB);
  EXPECT_EQ(app->Document()->Settings().showRejPopUp, 0);
  EXPECT_EQ(app->Document()->Settings().creditLimitPercent, 90);
  EXPECT_EQ(dov::GetIniString("Input", "ShowRejPopUp", ""), "0");
  // The Misc page's basket and risk values reach the document.
  plat::FakeSurface *misc = fakes.dialogs.OpenSurface(CPageMisc::kIdd);
  ASSERT_NE(misc, nullptr);
  // Index arbitrage goes on with its click and risk analysis goes off, so both directions of a
  // switch are carried to the document.
  misc->Click(CPageMisc::kIndexArb);
  misc->Type(CPageMisc::kDollarLimit, "25000");
  misc->Type(CPageMisc::kPrepTime, "15");
  misc->Click(CPageMisc::kRiskAnalysis);
  misc->Click(plat::kIdOk);
  EXPECT_TRUE(misc->destroyed());
  EXPECT_TRUE(app->Document()->Settings().indexArb);
  EXPECT_EQ(app->Document()->Settings().basketDollarLimit, 25000);
  EXPECT_EQ(app->Document()->Settings().pmaPrepTime, 15);
  EXPECT_FALSE(app->Document()->Settings().enablePMA);
  EXPECT_EQ(dov::GetIniString("PMA", "EnablePMA", ""), "0");
  // The Symbols page's prohibited symbols reach the send path at once.
  plat::FakeSurface *symbols = fakes.dialogs.OpenSurface(CPageSymbol::kIdd);
  ASSERT_NE(symbols, nullptr);
  // Typed text has to pass through Add to join a list before OK. The send path gets "BAD*" as one
  // element without a separator, while the file has "BAD*|". The stock goes to its own entry,
  // "IBM|".
  symbols->Type(CPageSymbol::kProhibitedEdit, "BAD*");
  symbols->Click(CPageSymbol::kProhibitedAdd);
  symbols->Type(CPageSymbol::kStockEdit, "IBM");
  symbols->Click(CPageSymbol::kStockAdd);
  symbols->Click(CPageSymbol::kRestrict);
  symbols->Click(plat::kIdOk);
  EXPECT_TRUE(symbols->destroyed());
  EXPECT_EQ(app->Document()->Transmission().Settings().prohibitedSymbols, (std::vector<std::string>{"BAD*"}));
  EXPECT_TRUE(app->Document()->Transmission().Settings().restrictStockTrading);
  EXPECT_EQ(dov::GetIniString("Input", "ProhibitedSymbols", ""), "BAD*|");
  EXPECT_EQ(dov::GetIniString("Input", "Stocks", ""), "IBM|");
  // The Customer page's list maximum and cost-of-position switch reach the
  // document.
  plat::FakeSurface *customers = fakes.dialogs.OpenSurface(CPageCustomer::kIdd);
  ASSERT_NE(customers, nullptr);
  // The maximum is typed as text and must reach the document as the number 40, and the switch is
  // stored as "1".
  customers->Type(CPageCustomer::kListMax, "40");
  customers->Click(CPageCustomer::kCostOfPosition);
  customers->Click(plat::kIdOk);
  EXPECT_TRUE(customers->destroyed());
  EXPECT_EQ(app->Document()->Settings().customerListMax, 40);
  EXPECT_TRUE(app->Document()->Settings().costOfPositionEnabled);
  EXPECT_EQ(dov::GetIniString("PLWindow", "CostOfPositionEnabled", ""), "1");
}

// Applying the Router/Quotes page reloads the open stock point-and-click
// windows: each reads the books it may show again.
TEST_F(BarAppTest, TheServersPageReloadsTheOpenStockPointAndClickWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  // The book setting is written before the window opens, so the window's layout entry starts with
  // 1 in field 10 and the later 0 is a real change.
  dov::WriteIniString("PointNClick", "ArcaBook", "1");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  // The open windows are found by type through the document's window port. ASSERT_EQ on the size
  // guards the Windows()[0] reads that follow.
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  ASSERT_EQ(open->Windows()[0]->LayoutEntry().field[10], 1);
  // The file is changed while the window is open. The reload is then called through the page's
  // links, without opening the page, and the same window must show 0 where it showed 1.
  dov::WriteIniString("PointNClick", "ArcaBook", "0");
  auto *links = FindWindowView<RouterQuotesPageLinks>(windows);
  ASSERT_NE(links, nullptr);
  links->ReloadStockPointNClicks();
  EXPECT_EQ(open->Windows()[0]->LayoutEntry().field[10], 0);
}

} // namespace
} // namespace qel
