#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/automation/bridge/RtdSocketModule.h"
#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/document/OrderClassification.h"
#include "app/document/UserSession.h"
#include "app/document/commands/BlotterSelectionCommands.h"
#include "app/document/commands/CrossTicketCommands.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/document/commands/ExecutionExportModule.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/document/commands/StreetBookingCommands.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/QvrDialog.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionFileModule.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/ArbChangeCust.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/tools/windows/BookNotify.h"
#include "app/tools/windows/BookOrders.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/tools/windows/DeskBookNotifyStation.h"
#include "app/tools/windows/FillBookOrder.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/spreads/SpreadTicketSend.h"
#include "app/trading/windows/AboutBox.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/SpreadStationViews.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/trading/windows/WindowManager.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/StartupDialog.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/InstanceChannel.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/ScopedRuntimeFolder.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DebugDay.h"

namespace qel {
namespace {

class FakeInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override {
    ++activations;
    return other_copy;
  }
  bool Listen(Handler h) override {
    handler = std::move(h);
    return true;
  }
  void Close() override { ++closes; }
  bool other_copy = false;
  int activations = 0;
  int closes = 0;
  Handler handler;
};

class FakeSplash : public SplashHost {
public:
  bool Create(int bitmap_id, plat::Size &size) override {
    bitmap = bitmap_id;
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return true; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override { ++destroyed; }
  int bitmap = 0;
  int destroyed = 0;
};

class BarAppTest : public ::testing::Test {
protected:
  BarAppTest() {
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "Branch", "NY1");
    dov::WriteIniString("Debug", "DebugFile", "day.txt");
    UseFakeFramePlatform(platform, fakes, loop, surface);
    platform.splash = &splash;
    platform.instance = &instance;
    platform.init_from_debug_file = [this](CBarDoc &, const std::string &file) { replayed = file; };
    platform.logon_password_from_environment = [this] { return env_password; };
  }
  ~BarAppTest() override {
    if (app)
      app->ExitInstance();
  }
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CBarApp>(platform);
    return app->InitInstance(args);
  }
  // The Input settings page, opened from the frame's menu; null when it
  // did not open.
  plat::FakeSurface *OpenInputPage() {
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdInputSettings, 0), 0);
    return fakes.dialogs.OpenSurface(CPageInput::kIdd);
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeInstance instance;
  FakeSplash splash;
  AppPlatform platform;
  std::unique_ptr<plat::FakeSurface> surface;
  std::unique_ptr<CBarApp> app;
  std::string env_password;
  std::string replayed;
};

// The station started over the demo day, replayed from a debug file as
// today's by the real document, with the rows laid out by its timer.
class BarAppDayTest : public BarAppTest {
protected:
  bool StartOnTheDemoDay() {
    plat::SystemTime now{};
    dov::GetNewYorkSystemTime(now);
    char today[8];
    std::snprintf(today, sizeof today, "%02d%02d%02d", now.wMonth % 100, now.wDay % 100, now.wYear % 100);
    const std::string debugFile = env.File("day.dbg");
    if (!testkit::WriteDebugDay(QEL_SAMPLE_DAY_DIR "/day.txt", debugFile, today))
      return false;
    dov::WriteIniString("Debug", "DebugFile", debugFile);
    dov::WriteIniString("Debug", "Trader", "DEMO");
    dov::WriteIniString("Rir", "Branch", "QX");
    env_password = "pw";
    platform.init_from_debug_file = [](CBarDoc &doc, const std::string &file) {
      // A replay signs nobody on: the demo trader's branch, as the logon gives it.
      doc.Session().SetBranch("QX");
      long records = 0;
      doc.InitFromDebugFile(file, &records);
      doc.EndStartupMode();
    };
    if (!Start())
      return false;
    loop.AdvanceMs(1000);
    return true;
  }
  static std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// "Save Executions..." is served once the blotter shows the document's rows,
// and writes the executed orders of the tab the blotter shows.
TEST_F(BarAppDayTest, SaveExecutionsWritesTheExecutedOrdersOfTheBlottersTab) {
  dov::WriteIniInt("Input", "AutoMoveToDone", 1);
  dov::WriteIniString("COrderListView", "SaveExecSelectedCols", "Seq|ExQuan");
  ASSERT_TRUE(StartOnTheDemoDay());
  const int save = ExecutionExportModule::kCmdSaveExecutions;
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(save));
  // The open tab: MSFT partly sold and F with a busted fill; IBM, filled,
  // moved to the done tab; nothing else executed.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(save, 0), 0);
  const std::string saved = dov::GetIniString("Rir", "RecentlySavedFile", "");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(ReadFile(saved), "Seq,ExQuan\r\n2,400\r\n4,200\r\n");
  app->Frame()->Blotter().SetTab(kTabDone);
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(save, 0), 0);
  EXPECT_EQ(ReadFile(saved), "Seq,ExQuan\r\n1,500\r\n");
}

TEST_F(BarAppTest, AccountDetailCommandOpensOneWindowOverTheStationsPositions) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  constexpr int kAccountDetailCommand = 20066;
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kAccountDetailCommand));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kAccountDetailCommand, 0), 0);
  const plat::WindowId open = fakes.services.windows().FindByKind("AccountDetail");
  ASSERT_NE(open, 0u);
  EXPECT_EQ(fakes.services.windows().TitleOf(open), "Account Detail");
  // A second use brings the same window forward.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kAccountDetailCommand, 0), 0);
  int windows = 0;
  for (const plat::WindowId id : fakes.services.windows().Enumerate())
    windows += fakes.services.windows().TitleOf(id) == "Account Detail" ? 1 : 0;
  EXPECT_EQ(windows, 1);
}

TEST_F(BarAppTest, UnattendedStartTakesTraderFromSettingsAndPasswordFromTheEnvironment) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniString("Debug", "Password", "in-the-clear");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(fakes.dialogs.runs().empty()); // no logon dialog
  EXPECT_EQ(app->Document()->Session().GetTraderName(), "JDOE");
  EXPECT_EQ(replayed, "day.txt");
  EXPECT_EQ(splash.bitmap, 152);
  EXPECT_EQ(splash.destroyed, 1); // start-up waited for the splash
  EXPECT_EQ(surface->GetTitle().rfind("QEL \xE2\x80\x94\xE2\x80\x94>", 0), 0u);
  EXPECT_TRUE(instance.handler != nullptr);
  // Served commands are enabled; the rest stay greyed.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdDiagnostics));
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdWindowLayoutSave));
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdServerConnectionDetail));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdServerConnectionDetail, 0), 0);
  EXPECT_NE(fakes.services.windows().FindByKind("ServerConnectionDetail"), 0u);
  // The stock order ticket's command is served once the station has its kind.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(20014));
  // The settings password was neither used nor logged.
  for (const std::string &line : env.debug_lines)
    EXPECT_EQ(line.find("in-the-clear"), std::string::npos) << line;
}

// The settings pages open from the Tools menu over the document: the Routes
// page shows the document's ping routes, the Router/Quotes page the stored
// routers, the Manual Order page the stored broker lists.
TEST_F(BarAppTest, TheSettingsCommandOpensTheSheetOfTheStationsPagesInItsOrder) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(20096));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20096, 0), 0);
  plat::FakeSurface *sheet = fakes.dialogs.OpenSurface(CSettingsSheet::kIdd);
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> pages;
  for (int i = 0; i < sheet->GetCount(CSettingsSheet::kPages); ++i)
    pages.push_back(sheet->GetItemText(CSettingsSheet::kPages, i));
  EXPECT_EQ(pages, (std::vector<std::string>{"Display", "Input", "Notifications", "Router/Quotes", "Symbols",
                                             "Customer", "Misc", "Manual Order", "Stock PNC", "Routes", "HotKeys"}));
  // The first page shows; Cancel closes it with the sheet.
  EXPECT_NE(fakes.dialogs.OpenSurface(CPageDisplay::kIdd), nullptr);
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
  input->Type(CPageInput::kShareLimit, "2,500");
  input->Type(CPageInput::kPercent, "3");
  input->Type(CPageInput::kFirm, "abc");
  input->Click(CPageInput::kCompetingMarketMaker);
  input->Click(CPageInput::kTabByDefault);
  input->Click(plat::kIdOk);
  EXPECT_TRUE(input->destroyed());
  EXPECT_EQ(app->Document()->Checks().Settings().singleOrderLimit, 2500);
  EXPECT_EQ(app->Document()->Transmission().Settings().priceFilterRangePercent, 3);
  EXPECT_EQ(app->Document()->Settings().priceFilterRangePercent, 3);
  EXPECT_EQ(app->Document()->Settings().firm, "ABC");
  COrderBar &bar = app->Frame()->OrderBar();
  EXPECT_TRUE(bar.IsShown(COrderBar::kCompetingMarketMaker));
  EXPECT_TRUE(bar.IsChecked(COrderBar::kCompetingMarketMaker));
  EXPECT_FALSE(bar.TabByDefault());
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
  const auto change = [&](const std::string &typed, int exchange, int button) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(CPrimaryExchangeDlg::kSymbol, typed);
      s.Click(exchange);
      s.Click(button);
    });
    input->Click(CPageInput::kChangeExchange);
  };
  change("  msft ", CPrimaryExchangeDlg::kArca, plat::kIdOk);
  Securities *securities = FindFrameDocumentRoles(*app->Document()).quotes.GetSecurities();
  ASSERT_NE(securities, nullptr);
  const Security *msft = securities->Find("MSFT", 0);
  ASSERT_NE(msft, nullptr);
  EXPECT_EQ(msft->GetListingMarketCode(), 'R');
  change("MSFT", CPrimaryExchangeDlg::kAmex, plat::kIdCancel);
  EXPECT_EQ(msft->GetListingMarketCode(), 'R');

  const size_t boxes = fakes.prompt.shown().size();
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
  pnc->Type(CPagePointNClick::kOverrideSymbol, "IBM");
  pnc->Type(CPagePointNClick::kOverrideQuantity, "300");
  pnc->Click(CPagePointNClick::kOverrideAdd);
  pnc->Click(plat::kIdOk);
  EXPECT_TRUE(pnc->destroyed());
  EXPECT_EQ(app->Document()->Tables().initQtyOverrides.at("IBM"), "300");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultInitQtyOverrides", ""), "IBM,300|");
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
  int gbp = -1;
  for (int i = 0; i < display->GetCount(CPageDisplay::kBaseCurrency); ++i)
    if (display->GetItemText(CPageDisplay::kBaseCurrency, i) == "GBP")
      gbp = i;
  display->Choose(CPageDisplay::kBaseCurrency, gbp);
  display->Click(CPageDisplay::kDisableHeaderClick);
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
  EXPECT_EQ(dov::GetIniString("Toolbar", "SaveSelectedToolbars", ""), DisplayPageModel::kDefaultToolBars);
  EXPECT_EQ(dov::GetIniString("ToolBarQuoteWatch", "Show", ""), "1");
}

TEST_F(BarAppTest, TheSettingsPagesOpenFromTheirCommandsOverTheDocument) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniString("PingRouteConfig", "PingRouteCount", "1");
  dov::WriteIniString("PingRouteConfig", "PingRoute0", "P1|No|NSDQ,ARCA");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "RTRB");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  // The router announced the ping route's routes.
  CBarDoc &doc = *app->Document();
  for (const std::string route : {"NSDQ", "ARCA"})
    doc.UpdateOutQueues("OUTQ_LCL_MSG " + doc.Session().GetBranch() + " " + route + " " + route + " S");
  app->Document()->InitPingRoutes();
  for (const auto &[command, kind] :
       {std::pair{kCmdRoutesSettings, "CPageRoutes"}, std::pair{kCmdRouterQuotesSettings, "CPageOutputRouter"},
        std::pair{kCmdManualOrderSettings, "CPageManualOrder"},
        std::pair{kCmdNotificationsSettings, "CPageNotifications"}, std::pair{kCmdMiscSettings, "CPageMisc"},
        std::pair{kCmdSymbolsSettings, "CPageSymbol"}, std::pair{kCmdCustomerSettings, "CPageCustomer"},
        std::pair{kCmdHotKeyButtonsSettings, "CPageHotKeyButtonSettings"},
        std::pair{kCmdDisplaySettings, "CPageDisplay"}, std::pair{kCmdInputSettings, "CPageInput"},
        std::pair{kCmdStockPncSettings, "CPagePointNClick"},
        std::pair{kCmdOptionPncSettings, "CPageOptionPointNClick"}}) {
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
  notices->Choose(CPageNotifications::kCreditPercent, 4);
  notices->Click(plat::kIdOk);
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
  dov::WriteIniString("PointNClick", "ArcaBook", "1");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  ASSERT_EQ(open->Windows()[0]->LayoutEntry().field[10], 1);
  dov::WriteIniString("PointNClick", "ArcaBook", "0");
  auto *links = FindWindowView<RouterQuotesPageLinks>(windows);
  ASSERT_NE(links, nullptr);
  links->ReloadStockPointNClicks();
  EXPECT_EQ(open->Windows()[0]->LayoutEntry().field[10], 0);
}

// The stock point-and-click window's working-order buttons, join and
// sweep panels and hot-key dock are answered by the program's own wiring:
// Cancel All asks its question, a sweep on an empty book is refused with
// the sweep's own text, and the dock reads the buttons the settings page
// applies.
TEST_F(BarAppTest, TheStockPointAndClickWindowsPanelsAreWired) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick &window = *open->Windows()[0];
  auto &s = static_cast<plat::FakeSurface &>(window.Surface());
  s.SetText(StockPncTicketPane::kAccount, "ACC1");
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(CStockPointNClick::kCancelAll);
  EXPECT_EQ(fakes.prompt.last().text,
            "Do you want to cancel all the orders for Symbol 'IBM' on the Customer Account 'ACC1'?");
  s.SetText(StockPncTicketPane::kBranch, "ABC");
  window.OnButtonHitbidTakeOffer(CStockPointNClick::kTakeOffer);
  const std::string refusal = fakes.prompt.last().text;
  EXPECT_TRUE(refusal == "No routes found; cancelling order." || refusal == "No matching orders found.") << refusal;
  ASSERT_NE(window.HotKeyDock(), nullptr);
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  open->ReloadHotKeyButtonDialogs();
  EXPECT_TRUE(window.HotKeyDockShown());
}

// The Option PNC and Input pages have the open option chain windows read
// their settings again: an idle ticket starts from the new initial quantity.
TEST_F(BarAppTest, TheOptionSettingsPagesReloadTheOpenOptionChainWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  plat::ControlSurface &ticket = open->Windows()[0]->Surface();

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionPncSettings, 0), 0);
  plat::FakeSurface *pnc = fakes.dialogs.OpenSurface(CPageOptionPointNClick::kIdd);
  ASSERT_NE(pnc, nullptr);
  pnc->Type(CPageOptionPointNClick::kInitialQuantity, "30");
  pnc->Click(plat::kIdOk);
  ASSERT_TRUE(pnc->destroyed());
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "30");

  dov::WriteIniString("OptionPointNClick", "InitialQuantity", "45");
  plat::FakeSurface *input = OpenInputPage();
  ASSERT_NE(input, nullptr);
  input->Click(plat::kIdOk);
  ASSERT_TRUE(input->destroyed());
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "45");
}

// The option chain window opens by kind through the document's window port:
// the frame answers its view and keeps its window set, and the window's line
// is written under its key.
TEST_F(BarAppTest, TheOptionChainWindowOpensThroughTheWindowPort) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  EXPECT_EQ(open->Windows()[0]->SubscribedSymbol(), "IBM");
  EXPECT_EQ(ParseOptionPointNClickEntry(dov::GetIniString("OptionPointNClick", "Window0", "")).symbol, "IBM");
  // The document's openers choose among the open windows through the frame:
  // another underlying opens a second window on it.
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->OpenOptionPointNClick({.underlying = "MSFT", .optionSymbol = "MSFT_CALL_20MAR26_50"}));
  ASSERT_EQ(open->size(), 2u);
  EXPECT_EQ(open->Windows()[1]->SubscribedSymbol(), "MSFT");
  EXPECT_EQ(open->Windows()[1]->OptionSymbol(), "MSFT_CALL_20MAR26_50");
}

// The option chain window's tools open through the program's wiring: its
// calculator and risk charts are the analytics windows of their kinds, and
// both go when the window closes.
TEST_F(BarAppTest, TheOptionChainWindowsToolsOpenTheAnalyticsWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  ASSERT_NE(open->Analytics(), nullptr);
  ASSERT_NE(open->Tools(), nullptr);
  COptionPointNClick &w = *open->Windows()[0];
  w.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdCalculator), 0);
  plat::FakeSurface *calculator = fakes.dialogs.OpenSurface(COptionAnalyticsCalculatorDlg::kIdd);
  ASSERT_NE(calculator, nullptr);
  w.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdProfitLoss), 0);
  plat::FakeSurface *charts = fakes.dialogs.OpenSurface(COptionAnalyticsChartsDlg::kIdd);
  ASSERT_NE(charts, nullptr);
  EXPECT_NE(w.Charts().Charts(), nullptr);
  w.Close();
  EXPECT_TRUE(calculator->destroyed());
  EXPECT_TRUE(charts->destroyed());
}

// The router files an option route (twice, under two queues) and a stock
// route: the box lists the option route once and the stock one never, and
// keeps "DEFAULT" chosen.
void ExpectOptionRoutesJoinTheBox(CBarDoc &doc, const plat::ControlSurface &s, int box, const std::string &route) {
  const auto listed = [&s, box](const std::string &name) {
    int count = 0;
    for (int i = 0; i < s.GetCount(box); ++i)
      count += s.GetItemText(box, i) == name ? 1 : 0;
    return count;
  };
  const struct {
    std::string line;
    std::string route;
    int listed;
  } cases[] = {{"OUTQ_LCL_MSG NY1 " + route + " " + route + " O", route, 1},
               {"OUTQ_LCL_MSG NY1 " + route + " " + route + "2 O", route, 1},
               {"OUTQ_LCL_MSG NY1 ARCA ARCA S", "ARCA", 0}};
  for (const auto &c : cases) {
    ASSERT_TRUE(doc.Appliers().UpdateOutQueues(c.line)) << c.line;
    EXPECT_EQ(listed(c.route), c.listed) << c.line;
  }
  EXPECT_EQ(s.GetText(box), "DEFAULT");
}

// A route the router files for option orders joins the open chain windows'
// route boxes, once; one for stock orders only does not.
TEST_F(BarAppTest, AnOptionRouteTheRouterFilesJoinsTheOpenChainWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  const plat::ControlSurface &s = open->Windows()[0]->Surface();
  ExpectOptionRoutesJoinTheBox(*app->Document(), s, COptionPointNClick::kRoute, "XPHL");
}

// A worked option order comes into the chain's ticket on the desk book's
// option queue (out-queue class BOOKOPTION), in the route that goes there.
TEST_F(BarAppTest, AWorkedOptionOrderTakesTheDeskBooksOptionQueue) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_TRUE(open && open->size() == 1u && opening);
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 43, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  const plat::ControlSurface &ticket = open->Windows()[0]->Surface();
  opening->OpenPointNClickForSymbol(order, "", false);
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XCBO");
  opening->OpenPointNClickForSymbol(order, "", true);
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
}

// An option order the desk accepts opens the chain window on its underlying
// with what is left of the order, on the desk book's option queue and the
// desk's own option account, through the request list the program makes.
TEST_F(BarAppTest, AnAcceptedOptionOrderOpensTheChainOnTheDeskBooksOptionQueue) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  // As the Customer page sets it.
  FindFrameDocumentRoles(*app->Document()).settings.defaultOptionCustomer = "DESKOPT";
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  auto *requests = dynamic_cast<DeskBookNotifyStation *>(windows->Find<BookRequestList>());
  ASSERT_NE(requests, nullptr) << "the list the book window takes";
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 44, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetExecutedQuantity(2);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  order->SetAccount("CUST1");

  requests->OpenOptionPointNClick(requests->ViewOf(*order));
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u) << "a chain window, not the order bar";
  COptionPointNClick &chain = *open->Windows()[0];
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  const plat::ControlSurface &ticket = chain.Surface();
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "3");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kAccount), "DESKOPT");
}

// The chain window marked for reuse shows another underlying when the desk
// accepts an option order: it goes over to the order's underlying, which
// clears its ticket, and then takes the order.
TEST_F(BarAppTest, AnAcceptedOptionOrderFillsTheReuseWindowAfterItChangesUnderlying) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  FindFrameDocumentRoles(*app->Document()).settings.defaultOptionCustomer = "DESKOPT";
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("MSFT")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  COptionPointNClick &chain = *open->Windows()[0];
  chain.SetReuseWindow(true);
  plat::ControlSurface &ticket = chain.Surface();
  ticket.SetText(COptionPointNClick::kPrice, "9.99");
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 45, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetExecutedQuantity(2);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetOptionDescription("CALL 20MAR26 100");
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  order->SetAccount("CUST1");

  auto *requests = dynamic_cast<DeskBookNotifyStation *>(app->Document()->Ports().windows->Find<BookRequestList>());
  ASSERT_NE(requests, nullptr);
  requests->OpenOptionPointNClick(requests->ViewOf(*order));
  ASSERT_EQ(open->size(), 1u) << "the reuse window takes it";
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  EXPECT_EQ(chain.OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "3");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kAccount), "DESKOPT");
}

// A chain window that shows positions registers with the account's option
// positions; the store's changed mark (new inputs, new positions) is taken
// up by the window's next timer work.
TEST_F(BarAppTest, AChainWindowTakesUpTheOptionStoresChangedMark) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *store = app->Document()->Modules().Find<COptionPositions>();
  ASSERT_NE(store, nullptr);
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  COptionPointNClick &chain = *open->Windows()[0];
  static_cast<plat::FakeSurface &>(chain.Surface()).Type(COptionPointNClick::kAccount, "ACC1");
  chain.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdPosition), 0);
  CCustOptionPositions *positions = store->FindCustOptionPositions("ACC1");
  ASSERT_NE(positions, nullptr);
  const auto mark = [&] {
    const auto found = positions->m_optionChainWindows.find(&chain);
    return found == positions->m_optionChainWindows.end() ? -1 : int{found->second};
  };
  EXPECT_EQ(mark(), 1);
  store->NotifyOptionPositionListeners();
  EXPECT_EQ(mark(), 2);
  loop.AdvanceMs(600);
  EXPECT_EQ(mark(), 0) << "taken up by the timer";
}

// A route the router files for option orders joins the open ladders'
// destinations, once; one for stock orders only does not.
TEST_F(BarAppTest, AnOptionRouteTheRouterFilesJoinsTheOpenLadders) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  // The routes the router files are those of the branch the logon gives.
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  ASSERT_NE(ladders, nullptr);
  ASSERT_EQ(ladders->size(), 1u);
  plat::ControlSurface &s = ladders->Windows()[0]->Surface();
  ExpectOptionRoutesJoinTheBox(*app->Document(), s, COptionPointNClickLite::kDestination, "XCBO");
}

// The ladders' tickets link to the program's master orders, and a fill in
// an account builds that account's ladders again.
TEST_F(BarAppTest, TheLaddersLinkToMastersAndAFillRebuildsTheAccountsLadders) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  DocumentWindows *windows = doc.Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  ASSERT_NE(ladders, nullptr);
  EXPECT_NE(ladders->Masters(), nullptr);
  ASSERT_EQ(ladders->size(), 1u);
  COptionPointNClickLite &ladder = *ladders->Windows()[0];
  ladder.SetAccount("ACC9");
  plat::ControlSurface &s = ladder.Surface();
  // With no quotes of a series a build empties the status line, so a line
  // left there tells whether the ladder was built again.
  const struct {
    const char *account;
    bool rebuilt;
  } fills[] = {{"ACC8", false}, {"ACC9", true}};
  int32_t sequence = 70;
  for (const auto &fill : fills) {
    SCOPED_TRACE(fill.account);
    s.SetText(COptionPointNClickLite::kStatus, "before the fill");
    DotOrder *order = doc.Desk().MainOrders().AddNewOrder("ABC", sequence++, 260313, "DAY", nullptr);
    ASSERT_NE(order, nullptr);
    order->SetSide("BUY");
    order->SetQuantity(5);
    order->SetSymbol("IBM");
    order->SetAccount(fill.account);
    doc.UpdatePositionWindows(order);
    EXPECT_EQ(s.GetText(COptionPointNClickLite::kStatus), fill.rebuilt ? "" : "before the fill");
  }
}

// A ladder's T&S button opens a time-and-sales window linked to it, which
// follows the ladder's series.
TEST_F(BarAppTest, TheLaddersTimeAndSalesWindowIsLinkedToItAndFollowsTheSeries) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  auto *timeAndSales = FindWindowView<CTimeAndSalesDlgVector>(windows);
  ASSERT_NE(ladders, nullptr);
  ASSERT_NE(timeAndSales, nullptr);
  COptionPointNClickLite &ladder = *ladders->Windows()[0];
  ladder.SetSeries("IBM", "IBM", "IBM_CALL_20MAR26_150");
  auto &s = dynamic_cast<plat::FakeSurface &>(ladder.Surface());
  s.Click(COptionPointNClickLite::kTimeAndSales);
  const CTimeAndSalesDlg *linked = timeAndSales->FindByLinkId("Window0 OPNCLite");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->Symbol(), "IBM_CALL_20MAR26_150");
  EXPECT_EQ(s.GetTitle(), "IBM - IBM CALL 20MAR26 150 - Linked ID 0");
  s.Choose(COptionPointNClickLite::kPutCall, s.SelectString(COptionPointNClickLite::kPutCall, "PUT"));
  EXPECT_EQ(linked->Symbol(), "IBM_PUT_20MAR26_150");
}

// Through the program: the option chain's account box shows the document's
// account for its underlying, its T&S button opens the picked option's time
// and sales, and an underlying handed to it waits while its symbol list is
// dropped down.
TEST_F(BarAppTest, TheOptionChainOpensTheOptionsTimeAndSales) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  auto *timeAndSales = FindWindowView<CTimeAndSalesDlgVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  ASSERT_NE(timeAndSales, nullptr);
  COptionPointNClick &chain = *open->Windows()[0];
  auto &s = dynamic_cast<plat::FakeSurface &>(chain.Surface());
  EXPECT_EQ(s.GetText(COptionPointNClick::kAccount), app->Document()->GetDefaultCustomerForSymbol("IBM", true));

  EXPECT_FALSE(s.IsEnabled(COptionPointNClick::kTimeAndSales));
  chain.SetOptionSymbol("IBM_CALL_20MAR26_150");
  const size_t before = timeAndSales->size();
  s.Click(COptionPointNClick::kTimeAndSales);
  ASSERT_EQ(timeAndSales->size(), before + 1);
  EXPECT_EQ(timeAndSales->Windows().back()->Symbol(), "IBM_CALL_20MAR26_150");

  s.DropDown(COptionPointNClick::kSymbol, true);
  EXPECT_FALSE(chain.SetUnderlying("MSFT"));
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  s.DropDown(COptionPointNClick::kSymbol, false);
  EXPECT_TRUE(chain.SetUnderlying("MSFT"));
  EXPECT_EQ(chain.SubscribedSymbol(), "MSFT");
}

// The program fills every port of the option chain windows: the send path,
// the sweeps, the master orders, the delta-neutral trade, the launches, the
// saved quote watches and the embedded spread ticket's roles.
TEST_F(BarAppTest, TheOptionChainWindowsPortsAreFilled) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *open = FindWindowView<COptionPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_NE(open, nullptr);
  EXPECT_NE(open->Orders(), nullptr);
  EXPECT_NE(open->Sweeps(), nullptr);
  EXPECT_NE(open->Masters(), nullptr);
  EXPECT_NE(open->DeltaNeutral(), nullptr);
  EXPECT_NE(open->Launches(), nullptr);
  EXPECT_NE(open->QuoteWatches(), nullptr);
  EXPECT_NE(open->SpreadTickets(), nullptr);
  // The positions come from the option position store, and a
  // high-frequency sweep takes its list id from the day's order lists (made
  // by their start-up step).
  ASSERT_NE(open->Positions(), nullptr);
  EXPECT_NE(open->Positions()->PositionStore(), nullptr);
  ASSERT_NE(open->Sweeps(), nullptr);
  EXPECT_FALSE(open->Sweeps()->HighFrequencySweep()); // no high-frequency routes announced
  app->Document()->Modules().RunStep(StartupStep::kOrderLists);
  EXPECT_EQ(open->Sweeps()->MakeOrderListId(), "IAAA");
  // A window the program opens has its spread ticket, on its underlying.
  ASSERT_TRUE(app->Document()->Ports().windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  ASSERT_EQ(open->size(), 1u);
  COptionSpreadOrder *ticket = open->Windows()[0]->SpreadTicket();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->Model().m_strUnderlying, "IBM");
}

// The document's openers choose among the real windows: a symbol shown in
// a visible window is raised there; another opens a new window; the window
// marked for reuse takes every symbol.
TEST_F(BarAppTest, TheStockPointAndClickOpenersChooseAmongTheOpenWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_NE(opening, nullptr);
  auto *open = FindWindowView<CStockPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_NE(open, nullptr);
  const auto symbols = [&] {
    std::vector<std::string> shown;
    for (const CStockPointNClick *window : open->Windows())
      shown.push_back(window->SubscribedSymbol());
    return shown;
  };
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"IBM"})) << "the window on the symbol is raised";
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "MSFT"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"IBM", "MSFT"}));
  open->SetReuseWindow(open->Windows()[0], true);
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "AAPL"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"AAPL", "MSFT"})) << "the designated window takes it";
}

// The blotter's fill command opens a new window with the customer's order
// pasted through the program's own adapters: the cross pane holds the
// customer's side and the trade report's dialog is made for the order.
TEST_F(BarAppTest, TheFillOpenerPastesTheOrderIntoANewStockWindow) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  auto *open = FindWindowView<CStockPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_TRUE(opening && open);
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 42, 260105, "DAY", nullptr);
  order->SetSide("SL");
  order->SetQuantity(300);
  order->SetSymbol("IBM");
  order->SetPriceText("25.50");
  order->SetAccount("CUST9");
  opening->OpenStockPointNClickWithOrder(order, true);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick *window = open->Windows().back();
  ASSERT_TRUE(window->Ticket().PastedOrder().has_value());
  EXPECT_EQ(window->Ticket().PastedOrder()->key, order->GetOrderKey());
  ASSERT_NE(window->Ticket().PrintToAct(), nullptr);
  EXPECT_EQ(window->Ticket().PrintToAct()->m_values.side, "BOT");
  EXPECT_EQ(window->Surface().GetText(StockPncTicketPane::kCrossSellCustomer), "CUST9");
  EXPECT_FALSE(window->Surface().IsEnabled(StockPncTicketPane::kCrossSellCustomer));
}

// The connection window's views answer from the document's own links, as
// the modules that own them offer them to the windows: the time-and-sales
// processor the quotes module made, and the credit session while there is
// one.
TEST_F(BarAppTest, TheLinkViewsReadTheDocumentsTimeAndSalesAndCreditLinks) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  QuoteLinksView *quotes = FindWindowView<QuoteLinksView>(windows);
  CreditLinkView *links = FindWindowView<CreditLinkView>(windows);
  ASSERT_NE(quotes, nullptr);
  ASSERT_NE(links, nullptr);
  CTimeAndSalesProcessor *timeAndSales = app->Document()->Quotes().TimeAndSales();
  ASSERT_NE(timeAndSales, nullptr);
  EXPECT_TRUE(quotes->HasTimeAndSales());
  EXPECT_EQ(quotes->TimeAndSalesMachine(), timeAndSales->GetQuoteMachine());
  EXPECT_EQ(quotes->TimeAndSalesConnected(), timeAndSales->IsConnected());

  EXPECT_FALSE(links->HasCreditLimitProcessor());
  EXPECT_FALSE(links->CreditConnected());
  class OpenSession final : public FakeCreditLimitSession {
  public:
    bool HasServerSession() const override { return true; }
    std::string GetServerName() const override { return "CL1"; }
  };
  auto session = std::make_unique<OpenSession>();
  session->connected = true;
  app->Document()->Credit().AdoptSession(std::move(session));
  EXPECT_TRUE(links->HasCreditLimitProcessor());
  EXPECT_TRUE(links->HasCreditSession());
  EXPECT_EQ(links->CreditServerName(), "CL1");
  EXPECT_TRUE(links->CreditConnected());
  app->Document()->Credit().Drop();
  EXPECT_FALSE(links->HasCreditLimitProcessor());
}

// The Help and Layout menus' windows: the tip of the day (modeless, a new
// one each time), the About box and the window manager over the open windows.
TEST_F(BarAppTest, HelpAndLayoutCommandsOpenTheirWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd), nullptr);
  for (int id : {static_cast<int>(kCmdTipOfTheDay), static_cast<int>(kCmdAbout), static_cast<int>(kCmdWindowManager)})
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdTipOfTheDay, 0), 0);
  plat::FakeSurface *tip = fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetTitle(), "QEL Tip of the Day");

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "About QEL (x64)");
    s.Click(plat::kIdOk);
  });
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdAbout, 0), 0);

  const std::string mainTitle = surface->GetTitle();
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    std::vector<std::string> lines;
    for (int i = 0; i < s.GetCount(CWindowManagerDialog::kList); ++i)
      lines.push_back(s.GetItemText(CWindowManagerDialog::kList, i));
    EXPECT_NE(std::find(lines.begin(), lines.end(), mainTitle), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "QEL Tip of the Day"), lines.end());
    // Close All closes the tip and leaves the main window open.
    s.Click(CWindowManagerDialog::kCloseAll);
    s.Click(plat::kIdOk);
  });
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdWindowManager, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd), nullptr);
  EXPECT_FALSE(surface->destroyed());
  ASSERT_EQ(fakes.dialogs.runs().size(), 2u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CAboutDlg::kIdd);
  EXPECT_EQ(fakes.dialogs.runs()[1].template_id, CWindowManagerDialog::kIdd);
}

TEST_F(BarAppTest, TheQuoteWatchMenuOpensTheOptionIndexAndCurrencyWatches) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->Open(kCurrencyQuoteWatchLayout, LayoutOpenWindows{}).code, 0);

  for (const int command : {20131, 20180, 20399})
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd);
  ASSERT_NE(option, nullptr);
  ASSERT_NE(fakes.dialogs.OpenSurface(CIndexQuoteWatch::kIdd), nullptr);
  ASSERT_NE(fakes.dialogs.OpenSurface(CCurrencyQuoteWatchEx::kIdd), nullptr);
  // What the layout asks when it saves: the option and index watches by their
  // captions, the currency watch by its kind.
  EXPECT_TRUE(windows->IsTitleVisible("Option Quote Watch"));
  EXPECT_TRUE(windows->IsTitleVisible("Index Quote Watch"));
  EXPECT_EQ(windows->Open(kCurrencyQuoteWatchLayout, LayoutOpenWindows{}).code, 1);
  // The menu again raises the open window.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20131, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd), option);

  // The option feed's refresh reaches the open watch: its series listens again.
  auto *quotes = app->Document()->Modules().Find<QuoteSources>();
  ASSERT_NE(quotes, nullptr);
  Security *series = quotes->GetSecurities()->Find("IBM_CALL_JAN18_150", kKindOption);
  ASSERT_NE(series, nullptr);
  const plat::WindowId watch = option->model()->GetSafeHwnd();
  series->Unadvise(watch, 0);
  windows->NotifyKind(COptionQuoteWatch::kKind, WindowNote::kOptionQuotesRenewed);
  EXPECT_EQ(series->Listeners(), (std::vector<Security::Listener>{{watch, 0}}));

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd), nullptr) << "the watches go with the station";
  EXPECT_EQ(fakes.dialogs.OpenSurface(CCurrencyQuoteWatchEx::kIdd), nullptr);
}

TEST_F(BarAppTest, TheStationOpensAnIntegratedQuoteWatchByItsSectionAndRaisesItAgain) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("IQW3", "DisplayName", "Tech");
  dov::WriteIniString("IQW3", "Symbols", "IBM||MSFT");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  // As the layout restores it and the saved watch's command opens it.
  const IntegratedQuoteWatchOpen saved{.section = "IQW3", .command = 20536};
  ASSERT_TRUE(windows->Open(kIntegratedQuoteWatchKind, saved).opened);
  plat::FakeSurface *watch = fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetTitle(), "Quote Watch - Tech");
  // The layout's save finds it by its title.
  EXPECT_TRUE(windows->FindByTitle("Quote Watch - Tech"));
  auto *quotes = app->Document()->Modules().Find<QuoteSources>();
  ASSERT_NE(quotes, nullptr);
  Security *ibm = quotes->GetSecurities()->Find("IBM", 0);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->Listeners(), (std::vector<Security::Listener>{{watch->model()->GetSafeHwnd(), 0}}));
  // Opened again, the same window comes to the front.
  EXPECT_TRUE(windows->Open(kIntegratedQuoteWatchKind, saved).opened);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd), watch);

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd), nullptr) << "the watch goes with the station";
  EXPECT_EQ(dov::GetIniString("IQW3", "Symbols", ""), "IBM||MSFT");
}

// Whether a symbol is still shown, through the program's window kinds: the
// option watch while visible for an option, the integrated watch for a
// stock; the option windows' views ask it before letting quotes go.
TEST_F(BarAppTest, TheOpenWatchesKeepTheirSymbolsShownForTheOptionWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  dov::WriteIniString("IQW3", "DisplayName", "Tech");
  dov::WriteIniString("IQW3", "Symbols", "IBM||MSFT");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *shown = app->Document()->Modules().Find<ShownSymbols>();
  ASSERT_NE(shown, nullptr);
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("IBM_CALL_JAN18_150", COptionPointNClick::kKind));
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("MSFT", COptionPointNClick::kKind));

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20131, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(windows->Open(kIntegratedQuoteWatchKind, {.section = "IQW3", .command = 20536}).opened);
  struct Case {
    const char *symbol;
    bool shown;
  } const cases[] = {{"IBM_CALL_JAN18_150", true}, {"MSFT", true}, {"IBM", true}, {"AAPL", false}};
  for (const Case &c : cases)
    EXPECT_EQ(shown->IsSymbolShownElsewhere(c.symbol, COptionPointNClick::kKind), c.shown) << c.symbol;
  option->model()->ShowWindow(plat::kSwHide);
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("IBM_CALL_JAN18_150", COptionPointNClick::kKind))
      << "a hidden option watch shows nothing";
}

TEST_F(BarAppTest, TheFirstBookMessageMakesTheBookWindowHiddenAndQelBookShowsIt) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr);
  DeskBookWindowSlots *desk = app->Document()->Modules().Find<DeskBookWindowSlots>();
  ASSERT_NE(desk, nullptr);

  // The station's own appliers, as the logged-on program has them.
  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  // An acknowledgement, not a customer request: a pending request would
  // bring the window up with the request list.
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"8\" 150=\"0\" 39=\"0\" 54=\"1\" 55=\"IBM\" 38=\"100\" />",
                              header);
  plat::FakeSurface *book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->IsWindowVisible());
  ASSERT_NE(desk->Model(), nullptr);
  EXPECT_EQ(desk->Model()->Display(), dynamic_cast<CBookOrders *>(book->model()))
      << "the book shows what it applies in the window";

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  EXPECT_TRUE(book->IsWindowVisible());
  EXPECT_EQ(book->GetTitle(), "Book Orders");

  // Closing by kind (Restore Layout) only hides the window, and is asked once.
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->CloseByKind("BookOrders"), 1);
  EXPECT_FALSE(book->IsWindowVisible());
  EXPECT_FALSE(book->destroyed());

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr) << "the window goes with the station";
}

// The frame hands every station the desk book's window port; only the book
// router speaking to it or its book window made makes it a desk, whose
// appliers then acknowledge its principal crosses and refer orders to the
// book's.
TEST_F(BarAppTest, AStationIsADeskOnlyOnceItsBookWindowIsMade) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  CrossDesk *desk = app->Document()->Appliers().GetOrderGroupHooks().crosses;
  ASSERT_NE(desk, nullptr);
  EXPECT_FALSE(desk->HasDeskBook()) << "no book window, no book message";

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  ASSERT_NE(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr);
  EXPECT_TRUE(desk->HasDeskBook());

  app->ExitInstance();
  app.reset();
}

TEST_F(BarAppTest, ABookRequestShowsTheRequestListAndTheBookWindowPassesItsRequestsOn) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), nullptr) << "no list before a request";
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_NE(windows->Find<BookRequestList>(), nullptr) << "the book window gets a request list";

  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" />", header);

  plat::FakeSurface *list = fakes.dialogs.OpenSurface(CBookNotify::kIdd);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsWindowVisible()) << "a request shows the list";
  auto *notify = dynamic_cast<CBookNotify *>(list->model());
  ASSERT_NE(notify, nullptr);
  ASSERT_EQ(notify->GetItemCount(), 1);
  const std::string requestName = notify->Rows().GetItemText(0, kBookNotifyRequestName);
  EXPECT_TRUE(requestName.ends_with("-ABC-1")) << requestName;
  plat::FakeSurface *book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(book, nullptr);
  auto *bookWindow = dynamic_cast<CBookOrders *>(book->model());
  ASSERT_NE(bookWindow, nullptr);
  EXPECT_TRUE(bookWindow->HasRequests()) << "the book window reads the list it passes requests to";

  // A second book message makes no second list.
  header.number = 2;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-2\" 35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"50\" />", header);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), list);
  EXPECT_EQ(notify->GetItemCount(), 2);

  // Closing hides the list with its rows; the book window's "show" shows it again.
  EXPECT_EQ(windows->CloseByKind("BookOrders"), 1);
  list->CloseBox();
  EXPECT_FALSE(list->IsWindowVisible());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  EXPECT_TRUE(list->IsWindowVisible()) << "the book window brings its pending requests up";

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), nullptr) << "the list goes with the station";
}

TEST_F(BarAppTest, TheRequestListAsksThroughTheStationAndTellsTheTraderWhatWasNotSent) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" />", header);
  plat::FakeSurface *list = fakes.dialogs.OpenSurface(CBookNotify::kIdd);
  ASSERT_NE(list, nullptr);
  auto *notify = dynamic_cast<CBookNotify *>(list->model());
  ASSERT_NE(notify, nullptr);
  ASSERT_EQ(notify->GetItemCount(), 1);
  notify->Rows().Select(notify->Rows().IdAt(0), false);

  // The reject reason comes from the station's input box, with its text as
  // typed; the desk's reject answers the request, and with no router to take
  // it the trader is told the order was not rejected.
  dov::ScopedTraceLines trace;
  std::string prompt;
  std::string initial;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    prompt = s.GetText(CUserInputDlg::kPrompt);
    initial = s.GetText(CUserInputDlg::kEdit);
    s.SetText(CUserInputDlg::kEdit, "Symbol halted");
    s.Click(plat::kIdOk);
  });
  const size_t boxesBefore = fakes.prompt.shown().size();
  notify->OnMenuCommand(kBookReject);
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CUserInputDlg::kIdd);
  EXPECT_EQ(prompt, "Enter reject reason");
  EXPECT_EQ(initial, "Please call KTW for assistance");
  EXPECT_TRUE(trace.Has("Cannot send reject.  Order was NOT rejected.")) << "an unsent reject is never silent";
  EXPECT_EQ(notify->GetItemCount(), 1) << "the request stays to be answered";

  // An acceptance whose claim the router does not take is told as an
  // error, and the request stays.
  notify->OnMenuCommand(kBookAcceptAgency);
  EXPECT_GT(fakes.prompt.shown().size(), boxesBefore) << "an unsent claim is never silent";
  EXPECT_EQ(notify->GetItemCount(), 1);
}

TEST_F(BarAppTest, TheTipShowsAtStartUpUnlessTheUserTurnedItOff) {
  struct Case {
    const char *startUp;
    bool shown;
  };
  const Case cases[] = {{"", true}, {"0", true}, {"1", false}};
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.startUp);
    dov::WriteIniString("Tip", "StartUp", c.startUp);
    ASSERT_TRUE(Start());
    plat::FakeSurface *tip = fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd);
    EXPECT_EQ(tip != nullptr, c.shown);
    if (tip)
      tip->Click(plat::kIdOk);
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(BarAppTest, ASettingsPasswordAloneDoesNotSkipTheLogon) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniString("Debug", "Password", "pw");
  std::string shown_trader;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    shown_trader = s.GetText(CQELLogon::kTrader);
    s.Type(CQELLogon::kPassword, "typed");
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(Start());
  ASSERT_EQ(fakes.dialogs.runs().size(), 1u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CQELLogon::kIdd);
  EXPECT_EQ(shown_trader, "jdoe");
}

TEST_F(BarAppTest, CancelledLogonOrFirstRunSettingsEndTheProgram) {
  EXPECT_FALSE(Start()); // the logon's script is empty: the user cancels
  EXPECT_EQ(app->ExitCode(), 0);
  app->ExitInstance();
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 0);
  EXPECT_FALSE(Start());
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_NE(fakes.dialogs.runs().back().template_id, CQELLogon::kIdd);
}

TEST_F(BarAppTest, ComSwitchesEndTheProgramWithZero) {
  for (const char *arg : {"/Embedding", "-Automation", "/RegServer", "-UnregServer"}) {
    SCOPED_TRACE(arg);
    EXPECT_FALSE(Start({arg}));
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(app->Document(), nullptr);
  }
  EXPECT_FALSE(CBarApp::IsComSwitch("-optionsonly"));
}

// The real socket: another program's typed entry reaches the order-entry bar,
// and a second start finds the first, asks it to restore and ends.
TEST_F(BarAppTest, OverTheSocketTypedEntryReachesTheBarAndASecondStartEnds) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop); // the socket is watched through the program's loop
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  RecordingOrderBar bar;
  platform.instance = channel.get();
  platform.order_bar = &bar;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());

  bar.FocusField(COrderBar::kSideWord);
  std::vector<plat::InstanceRecord> entry = {{kMsgTypeInstruction, 'B', 0}};
  for (char c : std::string("IBM"))
    entry.push_back({kMsgTypeSymbol, static_cast<uint32_t>(c), 0});
  entry.push_back({kMsgSetQuantity, 0, 300});
  entry.push_back({kMsgFinishEntry, 0, 0});
  ASSERT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", entry));
  for (int i = 0; i < 50 && bar.m_strSymbol.empty(); ++i) {
    loop.PollSockets(5);
    loop.AdvanceMs(10);
  }
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(bar.m_strSymbol, "IBM");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "300");

  std::unique_ptr<SingleInstance> second_channel = MakePlatformSingleInstance();
  AppPlatform second_platform = platform;
  second_platform.instance = second_channel.get();
  second_platform.order_bar = nullptr;
  CBarApp second(second_platform);
  EXPECT_FALSE(second.InitInstance({}));
  EXPECT_EQ(fakes.prompt.last().text, "QEL is already running.");

  app->ExitInstance();
  app.reset();
}

// Digits typed through the socket: no record types into the quantity, and
// the side record's field takes side letters only, so "1", "0", "0" typed
// there change neither the side nor the quantity (the field refuses them as
// it refuses them from the keyboard); the quantity record sets the whole
// number.
TEST_F(BarAppTest, OverTheSocketDigitsTypedIntoTheSideLeaveTheQuantityToTheQuantityRecord) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop);
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  RecordingOrderBar bar;
  platform.instance = channel.get();
  platform.order_bar = &bar;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());

  const auto send = [&](const std::vector<plat::InstanceRecord> &records, const std::function<bool()> &done) {
    ASSERT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", records));
    for (int i = 0; i < 50 && !done(); ++i) {
      loop.PollSockets(5);
      loop.AdvanceMs(10);
    }
  };
  bar.FocusField(COrderBar::kSideWord);
  std::vector<plat::InstanceRecord> typed = {{kMsgTypeInstruction, 'B', 0}};
  for (char c : std::string("100"))
    typed.push_back({kMsgTypeInstruction, static_cast<uint32_t>(c), 0});
  // The symbol record's last letter shows when every record before it was taken.
  typed.push_back({kMsgTypeSymbol, 'X', 0});
  send(typed, [&] { return bar.GetFieldText(COrderBar::kSymbol) == "X"; });
  ASSERT_EQ(bar.GetFieldText(COrderBar::kSymbol), "X");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "0");

  send({{kMsgSetQuantity, 0, 100}}, [&] { return bar.GetFieldText(COrderBar::kQuantity) != "0"; });
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "100");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");

  app->ExitInstance();
  app.reset();
}

// The news link over the real socket: a news record shows its symbol only
// while "Provider" of "News" is the news program; with the provider off the
// record closes its connection like any record the station does not take.
TEST_F(BarAppTest, OverTheSocketNewsSymbolsReachThePointAndClickWindowOnlyFromTheNewsProgram) {
  testkit::ScopedRuntimeFolder runtime;
  plat::SetLoop(&loop);
  struct LoopGuard {
    plat::MessageLoop *loop;
    ~LoopGuard() { plat::ClearLoop(loop); }
  } loop_guard{&loop};
  std::unique_ptr<SingleInstance> channel = MakePlatformSingleInstance();
  platform.instance = channel.get();
  std::vector<std::string> shown;
  platform.show_news_symbol = [&](const std::string &window, const std::string &symbol, const std::string &link) {
    shown.push_back(window + "|" + symbol + "|" + link);
    return true;
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  auto send = [&](const std::string &text) {
    shown.clear();
    EXPECT_TRUE(plat::InstanceChannel::Send("ZRVBAR32", plat::MakeCopyDataRecord(2, text)));
    for (int i = 0; i < 20; ++i)
      loop.PollSockets(5);
    return shown;
  };
  using Shown = std::vector<std::string>;
  EXPECT_EQ(send("NewsEdgev8,IBM"), Shown{}); // the default provider: off
  dov::WriteIniString("News", "Provider", "NewsEdge");
  EXPECT_EQ(send("NewsEdgev8,NewsLinkID3,IBM"), Shown{"NewsWindow3|IBM|NewsLinkID3"});
  EXPECT_EQ(send("NewsEdgev8,IBM"), Shown{"|IBM|"});
  EXPECT_EQ(send("NewsEdgev8,L1,BRK.B"), Shown{});
  EXPECT_EQ(send("Other,IBM"), Shown{});
  app->ExitInstance();
  app.reset();
}

// Once the document is up the station serves spreadsheets and scripts on its
// socket; the socket goes with the document.
TEST_F(BarAppTest, TheStationServesItsSocketOnceUpAndRemovesItAtTheEnd) {
  plat::SetLoop(&loop);
  platform.serve_rtd_socket = true;
  platform.rtd_socket_path = env.File("rtd/rtd.sock");
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const RtdSocketModule *socket = app->Document()->Modules().Find<RtdSocketModule>();
  ASSERT_NE(socket, nullptr);
  EXPECT_TRUE(socket->IsListening());
  EXPECT_TRUE(std::filesystem::is_socket(platform.rtd_socket_path));
  app->ExitInstance();
  app.reset();
  EXPECT_FALSE(std::filesystem::exists(platform.rtd_socket_path));
  plat::SetLoop(nullptr);
}

// The strategies open their windows through the frame once it is up: the
// recorder that stands in for headless runs is replaced by the strategies'
// window area.
TEST_F(BarAppTest, TheStrategiesOpenTheirWindowsThroughTheFrame) {
  plat::SetLoop(&loop);
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *port = app->Document()->Ports().windows;
  ASSERT_NE(port, nullptr);
  StrategyWindowOpener *windows = port->Find<StrategyWindowOpener>();
  StrategyWindowSource *source = port->Find<StrategyWindowSource>();
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->FindStrategy(12345), nullptr);
  // The alert box and the adjust window open through the frame's kinds: the
  // box shows for any strategy (it marks only a live one), the adjust window
  // only for a running VWAP strategy.
  EXPECT_TRUE(windows->ShowStrategyMessage(12345, "Price must be different than order price.", "Price Change Error"));
  EXPECT_FALSE(windows->OpenVwapAdjust(12345));
  app->ExitInstance();
  app.reset();
  plat::SetLoop(nullptr);
}

TEST_F(BarAppTest, TheDocumentModulesCommandsReachTheFrame) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const std::vector<int> ids = app->Document()->Modules().CommandIds();
  ASSERT_NE(std::find(ids.begin(), ids.end(), PositionFileModule::kCmdLoadPositions), ids.end());
  // Before, the frame knew none of them: the menu greyed every one.
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(PositionFileModule::kCmdSavePositions));
  // The frame enables what the document's enablers say, the blotter's
  // selection commands too: the frame greys none of them on its own.
  std::set<int> orderCommands;
  for (const DocumentCommandEntry &entry : app->Document()->Side().OrderCommandEntries())
    orderCommands.insert(entry.id);
  for (int id : ids)
    if (!orderCommands.count(id))
      EXPECT_EQ(app->Frame()->IsCommandEnabled(id), app->Document()->Modules().IsCommandEnabled(id)) << id;
  // With nothing selected: "Strategy Commentary..." and the verbs of the
  // list rows' menu are always enabled, the two that apply a strategy too
  // now that the frame has the apply window.
  for (int id : {20243, 20366, 20367, 20368, 20369, 20370, 20371, 20372, 20307, 20374, 20375, 20376}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(app->Document()->Modules().IsCommandEnabled(id)) << id;
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;
  }
  EXPECT_TRUE(app->Frame()->Blotter().GetSelectedItems().empty());
}

// The program's frame offers the basket commands' dialogs: the order, change
// and back-out commands are live on the menu once the station is up, and
// "Change A Basket" opens over the day's baskets.
TEST_F(BarAppTest, TheBasketCommandsAreLiveOverTheFramesDialogs) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  for (int id : {DocumentSide::kCmdBasketOrder, DocumentSide::kCmdChangeBasket, DocumentSide::kCmdBasketsBackout})
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;
  app->Document()->Session().SetBranch("BQZ"); // the house desk needs no credit-limit server
  bool ran = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    ran = true;
    EXPECT_EQ(s.GetTitle(), "Change A Basket");
    s.Click(plat::kIdCancel);
  });
  app->Document()->OnChangeBasket();
  EXPECT_TRUE(ran);
}

// A position typed into the option analytics window is the document's
// adjustment: the trader confirms it, with an average price, before the
// customer's position moves; a cancelled box moves nothing.
TEST_F(BarAppTest, TheOptionAnalyticsPositionEntryIsConfirmedAndAdjustsThePosition) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  auto *positions = doc.Modules().Find<CustomerPositionCollection>();
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(doc.Ports().windows, nullptr);
  OptionAnalyticsStation *found = doc.Ports().windows->Find<OptionAnalyticsStation>();
  ASSERT_NE(found, nullptr);
  OptionAnalyticsStation &station = *found;

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  station.AdjustCustomerPosition("ACC1", "IBM", 100);
  const CustomerPosition *account = positions->FindPosition("ACC1");
  EXPECT_TRUE(!account || !account->FindItem("IBM")) << "cancelled: nothing moves";

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CPandLAdjust::kAccount), "ACC1");
    EXPECT_EQ(s.GetText(CPandLAdjust::kSymbol), "IBM");
    EXPECT_EQ(s.GetText(CPandLAdjust::kPositionChange), "100");
    s.SetText(CPandLAdjust::kAveragePrice, "25");
    s.Click(plat::kIdOk);
  });
  station.AdjustCustomerPosition("ACC1", "IBM", 100);
  account = positions->FindPosition("ACC1");
  ASSERT_NE(account, nullptr);
  EXPECT_NE(account->FindItem("IBM"), nullptr);

  // "Option" builds the series in the option symbol entry, which the box
  // shows with blanks.
  std::string shown;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CPandLAdjust::kOption);
    shown = s.GetText(CPandLAdjust::kSymbol);
    s.Click(plat::kIdCancel);
  });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(COptionSymbolEntry::kSymbol, "IBM");
    s.Type(COptionSymbolEntry::kStrike, "150");
    s.Click(COptionSymbolEntry::kCall);
    s.Click(plat::kIdOk);
  });
  station.AdjustCustomerPosition("ACC1", "IBM", 2);
  EXPECT_EQ(shown.rfind("IBM CALL ", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), " 150") << shown;
}

TEST_F(BarAppTest, ASecondCopyRestoresTheFirst) {
  instance.other_copy = true;
  EXPECT_FALSE(Start());
  EXPECT_EQ(fakes.prompt.last().text, "QEL is already running.");
  EXPECT_EQ(instance.activations, 1);
  // With "AllowMulti" the second copy runs, without a channel of its own.
  dov::WriteIniInt("Admin", "AllowMulti", 1);
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  EXPECT_TRUE(Start({"-OptionsOnlyPlease"}));
  EXPECT_EQ(instance.activations, 2);
  EXPECT_TRUE(instance.handler == nullptr);
  EXPECT_TRUE(app->OptionsOnly());
}

TEST_F(BarAppTest, ASecondCopyWithoutADisplaySaysSoAndFails) {
  instance.other_copy = true;
  platform.headless = true;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Start());
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Nobody could click a box away: none is shown, and the start fails.
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(said, "qel: QEL is already running.\n");
  EXPECT_NE(app->ExitCode(), 0);
  EXPECT_EQ(instance.activations, 1);
}

// The station closes by itself at 23:59 New York time: one started after
// that, or signed on after it, says so and ends before it logs on.
TEST_F(BarAppTest, AStartAfterTheDaysEndTellsTheTraderAndLogsNothingOn) {
  const std::string said = "QEL closes at 23:59 New York time.  Please start it again after midnight.";
  // New York is five hours behind UTC in January: 23:58:50 on the 5th.
  const auto newYork = [this](int minute, int second) {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026,
                                      .wMonth = 1,
                                      .wDay = 6,
                                      .wHour = 4,
                                      .wMinute = static_cast<uint16_t>(minute),
                                      .wSecond = static_cast<uint16_t>(second)});
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  newYork(59, 54);
  EXPECT_FALSE(Start());
  EXPECT_EQ(app->ExitCode(), 0);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, said);
  EXPECT_EQ(replayed, "") << "no logon went out";
  app->ExitInstance();

  // Unattended: no box, the reason on the error stream, and a failed start.
  platform.headless = true;
  fakes.prompt.Clear();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Start());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "qel: " + said + "\n");
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_NE(app->ExitCode(), 0);
  app->ExitInstance();
  platform.headless = false;

  // Started at 23:58:50, signed on 30 seconds later, past the day's end.
  newYork(58, 50);
  env_password.clear();
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CQELLogon::kPassword, "typed");
    env.clock.AdvanceMs(30'000);
    s.Click(plat::kIdOk);
  });
  EXPECT_FALSE(Start());
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, said);
  EXPECT_EQ(replayed, "");
  app->ExitInstance();

  // Signed on in time, the station starts.
  newYork(58, 0);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CQELLogon::kPassword, "typed");
    s.Click(plat::kIdOk);
  });
  EXPECT_TRUE(Start());
  EXPECT_EQ(replayed, "day.txt");
  EXPECT_EQ(fakes.prompt.shown().size(), 1u);
}

TEST_F(BarAppTest, ChannelRecordsReachTheFrameOnlyWhenAccepted) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  instance.handler(kMsgSetQuantity, 0, static_cast<uint32_t>(-5));
  instance.handler(0x0010, 0, 0); // a close request from outside is refused
  loop.RunPending();
  EXPECT_FALSE(surface->destroyed());
  EXPECT_TRUE(fakes.prompt.shown().empty());
  struct Case {
    uint32_t message, wparam, lparam;
    bool accepted;
  };
  for (const Case &c :
       {Case{0x81F5, 'B', 0, true}, Case{0x81FA, 'x', 0, true}, Case{0x81F4, 1, 0, false}, Case{0x81FB, 0, 0, false},
        Case{0x0112, 0xF120, 0, true}, Case{0x0112, 0xF060, 0, false}, Case{0x0112, 0xF120, 1, false}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(IsAcceptedInstanceRecord(c.message, c.wparam, c.lparam), c.accepted);
  }
}

// The frame's adapters read the document through the roles its modules
// offer: the whole document offers each, the areas it may lack included, and
// the settings the reject pop-ups switch off are the document's own.
TEST(FrameDocumentRolesTest, TheDocumentOffersEveryRoleTheFrameReads) {
  testkit::StationEnv env;
  CBarDoc doc;
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  EXPECT_NE(roles.blotterLogic, nullptr);
  EXPECT_NE(roles.baskets, nullptr);
  EXPECT_NE(roles.lists, nullptr);
  EXPECT_EQ(&roles.settings, &doc.Settings());
  EXPECT_EQ(&roles.tables, &doc.Tables());
  EXPECT_EQ(&roles.mainOrders, static_cast<DotOrderCollection *>(&doc.Desk().MainOrders()));
}

TEST(WindowNotifier, PasswordQuestionsHideTheirText) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  WindowNotifier notifier(fakes.services);
  for (const char *prompt : {"Password", "Trader"}) {
    SCOPED_TRACE(prompt);
    uint32_t style = 0;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      style = s.control(CAskLineDialog::kAnswer).tmpl.style;
      s.Type(CAskLineDialog::kAnswer, "typed");
      s.Click(plat::kIdOk);
    });
    std::string answer;
    EXPECT_TRUE(notifier.AskLine("QEL Logon", prompt, answer));
    EXPECT_EQ(answer, "typed");
    EXPECT_EQ((style & plat::kCsPassword) != 0, std::string(prompt) == "Password");
  }
  std::string answer = "kept";
  EXPECT_FALSE(notifier.AskLine("QEL Logon", "Trader", answer)); // no script: the user cancels
  EXPECT_EQ(answer, "kept");
}

TEST(ChooseSplashBitmap, PrivateLabelsNeedTheGateCode) {
  testkit::StationEnv env;
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 152);
  EXPECT_EQ(dov::GetIniInt("Rir", "Splash_ID", 0), 152);
  dov::WriteIniString("Rir", "PrivateLabel", "TELVORA");
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 152);
  dov::WriteIniString("Rir", "ShowCustomerPopup", "4K,7P#W6");
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 20414);
  dov::WriteIniString("Rir", "PrivateLabel", "telvora");
  dov::WriteIniInt("Rir", "Splash_ID", 777);
  EXPECT_EQ(CBarApp::ChooseSplashBitmap(), 777);
}

TEST(StartupClock, TwelveHourForm) {
  EXPECT_EQ(FormatStartupClock({13, 5, 9}), ":  01:05:09 PM");
  EXPECT_EQ(FormatStartupClock({0, 0, 0}), ":  12:00:00 AM");
  EXPECT_EQ(FormatStartupClock({12, 30, 0}), ":  12:30:00 PM");
  EXPECT_EQ(CBarApp::ToUtf8Title("A\x97"
                                 "B"),
            "A\xE2\x80\x94"
            "B");
}

// The window sweep of the layout commands: every shown window of the
// registry is counted and handled; a hidden one is left alone, and the main
// window is minimized and restored but never closed.
TEST_F(BarAppTest, TheWindowSweepHandlesShownWindowsAndNeverClosesTheMainWindow) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  plat::WindowRegistry &registry = fakes.services.windows();
  std::vector<std::string> acts;
  auto add = [&](plat::WindowId id, const std::string &title, bool visible) {
    registry.Add(plat::RegisteredWindow{
        .id = id,
        .class_name = "#32770",
        .kind = "",
        .title = [title] { return title; },
        .visible = [visible] { return visible; },
        .close = [&acts, title] { acts.push_back("close " + title); },
        .show = [&acts, title](int cmd) { acts.push_back("show " + title + " " + std::to_string(cmd)); }});
  };
  const plat::WindowId mainWindow = app->Frame()->GetSafeHwnd();
  const std::vector<plat::WindowId> before = registry.Enumerate();
  const bool mainRegistered = std::find(before.begin(), before.end(), mainWindow) != before.end();
  if (!mainRegistered)
    add(mainWindow, "QEL main", true);
  // The sweep handles shown windows: the frame's hidden taskbar pop-up is not one.
  const int others = static_cast<int>(std::count_if(
      before.begin(), before.end(), [&](plat::WindowId id) { return id != mainWindow && registry.IsVisible(id); }));
  add(90001, "Quote IBM", true);
  add(90002, "Parked", false);
  acts.clear();
  EXPECT_EQ(windows->SweepWindows(WindowSweepMode::kClose), 2 + others);
  EXPECT_NE(std::find(acts.begin(), acts.end(), "close Quote IBM"), acts.end());
  EXPECT_EQ(std::find(acts.begin(), acts.end(), "close Parked"), acts.end());
  EXPECT_EQ(std::count_if(acts.begin(), acts.end(), [](const std::string &a) { return a == "close QEL main"; }), 0);
  acts.clear();
  windows->SweepWindows(WindowSweepMode::kMinimize);
  EXPECT_NE(std::find(acts.begin(), acts.end(), "show Quote IBM " + std::to_string(plat::kSwShowMinimized)),
            acts.end());
  EXPECT_EQ(std::find(acts.begin(), acts.end(), "show Parked " + std::to_string(plat::kSwShowMinimized)), acts.end());
  registry.Remove(90001);
  registry.Remove(90002);
  if (!mainRegistered)
    registry.Remove(mainWindow);
}

// The VWAP template editor opens by kind over the document once the
// strategies' window area is connected. This document is built without the
// strategy templates: a save says the template cannot be saved and the
// window stays open.
TEST_F(BarAppTest, TheVwapTemplateEditorOpensByKindOverTheDocument) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  FramePorts ports(fakes.services, *app->Frame());
  EXPECT_FALSE(ports.HasKind("VwapTemplateEditor"));
  FrameAreaHost host(ports, *app->Frame(), fakes.services, FindWindowAreaRoles(*app->Document()));
  WindowAreas areas;
  areas.Add(std::make_unique<StrategyWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  ASSERT_TRUE(ports.HasKind("VwapTemplateEditor"));
  ASSERT_EQ(app->Document()->GetStrategyTemplateManager(), nullptr);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    EXPECT_EQ(s.GetItemText(vwapctl::kRoute, s.GetCurSel(vwapctl::kRoute)), "");
    s.Type(CStrategyVwap::kName, "frame test");
    s.Click(vwapctl::kTimeSlice);
    s.Click(vwapctl::kPriceMarket);
    s.Click(CStrategyVwap::kSave);
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kNotSaved);
    EXPECT_FALSE(dialog.Ended());
    s.Click(plat::kIdCancel);
  });
  const auto result = ports.Open(kVwapTemplateEditorKind, StrategyEditorRequest{.name = {}});
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.code, plat::kIdCancel);
  areas.Close();
  EXPECT_FALSE(ports.HasKind("VwapTemplateEditor"));
}

// The strategy manager command is live in the station: the frame runs its
// dialog over the document (whose template manager comes with the
// strategies' start-up step; before it the list is empty).
TEST_F(BarAppTest, TheStrategyManagerCommandIsLiveAndRunsItsDialog) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  EXPECT_TRUE(modules.IsCommandEnabled(kCmdStrategyManager));
  const StrategyTemplateManager *templates = app->Document()->GetStrategyTemplateManager();
  const size_t listed = templates ? templates->Templates().size() : 0;
  bool ran = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    ran = true;
    EXPECT_EQ(static_cast<CStrategyManager &>(dialog).List().GetItemCount(), static_cast<int>(listed));
    EXPECT_EQ(s.GetTitle(), "Strategy Manager");
    s.Click(plat::kIdCancel);
  });
  EXPECT_TRUE(modules.OnCommand(kCmdStrategyManager));
  EXPECT_TRUE(ran);
}

// Command 20179 opens the one "Pairs Manager" over the document's pairs
// through the frame's slot; the command again raises it, and it closes
// before the pairs go.
TEST_F(BarAppTest, ThePairsManagerCommandOpensTheOneManager) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  ASSERT_TRUE(modules.IsCommandEnabled(kCmdPairsManager));
  const auto managers = [this] {
    const std::vector<plat::WindowId> open = fakes.windows.Enumerate();
    return std::count_if(open.begin(), open.end(), [this](plat::WindowId window) {
      return fakes.windows.TitleOf(window) == CArbitrageManager::kCaption;
    });
  };
  EXPECT_TRUE(modules.OnCommand(kCmdPairsManager));
  const plat::WindowId shown = fakes.windows.FindByTitle(CArbitrageManager::kCaption, true);
  ASSERT_NE(shown, 0u);
  EXPECT_TRUE(modules.OnCommand(kCmdPairsManager));
  EXPECT_EQ(managers(), 1);
  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.windows.FindByTitle(CArbitrageManager::kCaption), 0u);
}

// The recent customer P/L windows end the main window's "&P/L" menu,
// newest first, and each entry reopens its window.
TEST_F(BarAppTest, TheRecentPLWindowsEndThePLMenu) {
  RecordingChrome chrome;
  platform.chrome = &chrome;
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<CustomerPLOpening>();
  ASSERT_NE(opening, nullptr);
  opening->AddCustomerPLToMRU("ACC1");
  opening->AddCustomerPLToMRU("ACC2 ACC3");
  const std::vector<std::pair<int, std::string>> tail = {{0, ""}, {20446, "ACC2 ACC3..."}, {20445, "ACC1..."}};
  EXPECT_EQ(chrome.menu_tails["&P/L"], tail);
  EXPECT_TRUE(app->Document()->Modules().OnCommand(20445));
  EXPECT_NE(fakes.dialogs.OpenSurface(CCustomerPL2::kIdd), nullptr);
}

// The windows' colour dialogs open by kind in the program, and the customer
// P/L windows' "Set Color" reaches them.
TEST_F(BarAppTest, TheColourDialogsAreKindsTheWindowsReach) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  for (const char *kind : {kCustPlColorKind.text, kQuoteWatchColorKind.text, kBackgroundColorKind.text})
    EXPECT_TRUE(windows->HasKind(kind)) << kind;
  auto *plCommands = FindWindowView<CustomerPLCommandView>(windows);
  ASSERT_NE(plCommands, nullptr);
  EXPECT_TRUE(plCommands->HasColorDialog());
}

// Command 20406 opens the option spread import over the main window once
// the document is up: the in-house desk passes the credit-server gate and
// the window shows the document's branch. Any other branch is refused at the
// gate while the credit-limit server is down, and no window opens.
TEST_F(BarAppTest, TheSpreadImportOpensFromItsCommandOnceTheDocumentIsUp) {
  struct Case {
    const char *branch;
    bool opens;
  };
  for (const Case c : {Case{"BQZ", true}, Case{"NY1", false}}) {
    SCOPED_TRACE(c.branch);
    plat::ScopedPromptService scopedPrompts{fakes.prompt};
    // A replay signs nobody on: the branch, as the logon gives it.
    platform.init_from_debug_file = [branch = std::string(c.branch)](CBarDoc &doc, const std::string &) {
      doc.SetHomeBranch(branch);
    };
    dov::WriteIniString("Debug", "Trader", "jdoe");
    env_password = "pw";
    ASSERT_TRUE(Start());
    EXPECT_NE(FindWindowView<ImportOptionSpreadsWindow>(app->Document()->Ports().windows), nullptr);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdImportOptionSpreads));
    auto importRuns = [this] {
      return std::count_if(fakes.dialogs.runs().begin(), fakes.dialogs.runs().end(),
                           [](const auto &run) { return run.template_id == CImportOptionSpreads::kIdd; });
    };
    const auto before = importRuns();
    if (c.opens)
      fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
        EXPECT_EQ(s.GetText(CImportOptionSpreads::kCount), "0");
        EXPECT_EQ(s.GetText(CImportOptionSpreads::kBranch), c.branch);
        // Nothing imported yet: nothing to send.
        EXPECT_FALSE(s.IsEnabled(CImportOptionSpreads::kSend));
        EXPECT_TRUE(s.IsEnabled(CImportOptionSpreads::kImport));
        s.Click(plat::kIdCancel);
      });
    fakes.prompt.Clear();
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdImportOptionSpreads, 0), 0);
    EXPECT_EQ(importRuns() - before, c.opens ? 1 : 0);
    if (!c.opens)
      EXPECT_EQ(fakes.prompt.last().text, ImportSpreadsCommand::kRefusedText);
    app->ExitInstance();
    app.reset();
  }
}

// Commands 20051 and 20122 open their street tickets over the document once
// it is up (the in-house desk passes the credit-server gate): each ticket
// shows the document's branch and broker. The tickets still open when the
// program ends close before the document goes.
TEST_F(BarAppTest, TheStreetTicketsOpenFromTheirCommandsAndOutliveTheDocument) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  for (const auto &[command, template_id] :
       {std::pair<int, int>{kCmdStockOrderOnTheStreet, COrderOnTheStreet::kIdd},
        std::pair<int, int>{kCmdOptionOrderOnTheStreet, COptionOrderOnTheStreet::kIdd}}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(command));
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
    plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(template_id);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetText(COrderOnTheStreet::kBranch), "BQZ");
    EXPECT_EQ(ticket->GetText(COrderOnTheStreet::kContra), "RUZA");
  }
  // The stock ticket listens to its security when the program ends.
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  stock->Type(COrderOnTheStreet::kSymbol, "IBM");
  stock->LeaveFocus(COrderOnTheStreet::kSymbol);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd), nullptr);
  app.reset();
}

// The option ticket opens from its command over the document: the order bar
// is off while it is open, a second command brings it forward, and it closes
// with the program.
TEST_F(BarAppTest, TheOptionOrderTicketOpensFromItsCommandOverTheDocument) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdOptionOrder));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(COptionOrder::kIdd);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->GetTitle(), "Option Order");
  EXPECT_EQ(ticket->GetText(COptionOrder::kRoute), "DEFAULT");
  EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  const size_t open = fakes.dialogs.OpenCount();
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenCount(), open);
  // Empty, it refuses with its first check and sends nothing.
  ticket->Click(COptionOrder::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Instruction");
  ticket->Click(plat::kIdCancel);
  EXPECT_TRUE(app->Frame()->OrderBar().IsEnabled());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  ASSERT_NE(fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
  app.reset();
}

// The cross tickets open from the menu's commands over the views the program
// offers: the order bar is off while one is open, and the tickets close
// with the program.
TEST_F(BarAppTest, TheCrossTicketsOpenFromTheirCommandsOverTheProgramsViews) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  for (const auto &[command, template_id] : {std::pair<int, int>{kCmdStockCrossOrder, CStockCrossDlg::kIdd},
                                             std::pair<int, int>{kCmdOptionCrossOrder, COptionCrossDlg::kIdd}}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(command));
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
    plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(template_id);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetText(CCrossTicket::kBuyBranch), "BQZ");
    EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  }
  // A second command brings the open ticket forward.
  const size_t open = fakes.dialogs.OpenCount();
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdStockCrossOrder, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenCount(), open);
  // Empty, the stock ticket refuses with its first check.
  fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd)->Click(CCrossTicket::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Instruction.");
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionCrossDlg::kIdd), nullptr);
  app.reset();
}

// The book window's actions are the desk's over the program: a branch's
// request reaches the book, and the window's reject asks the station's reason
// dialog and its free form out the station's cancel dialog.
TEST_F(BarAppTest, TheBookWindowsActionsAskThroughTheStationsDialogs) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  dov::WriteIniString("Rir", "Branch", "BQZ");
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) {
    doc.SetHomeBranch("BQZ");
    // The station's appliers, as the router's logon installs them.
    doc.Side().InstallAppliers();
  };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  DeskBookWindowSlots *slots = doc.Modules().Find<DeskBookWindowSlots>();
  ASSERT_NE(slots, nullptr);
  ASSERT_NE(slots->Model(), nullptr);
  const std::string name = EncodeDateCode(20000000 + doc.Desk().DeskBookOrders().GetTradeDate()) + "-ABC-12";
  const std::string request =
      "<DOVFIX 11=\"" + name + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 528=\"A\" />";
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  dov::RouterMessageHeader header;
  header.queue_name = "BRANCHQ";
  header.sender_name = "STA1BOOK";
  header.number = 1;
  header.year = now.wYear % 100;
  header.month = now.wMonth;
  header.day = now.wDay;
  header.type = 'X';
  doc.OnBookData(request, header);
  // The desk's acceptance, back from the book, puts the order in the window.
  header.number = 2;
  doc.OnBookData("<BookUpdate>\r\n<DOVFIX 11=\"" + name +
                     "\" 35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 44=\"25.5\" 5358=\"JDOE_BQZ\" "
                     "/>\r\n</BookUpdate>",
                 header);
  BookOrder *order = slots->Model()->FindOrder(name);
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(order->accepted);

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(surface, nullptr);
  auto *window = dynamic_cast<CBookOrders *>(surface->model());
  ASSERT_NE(window, nullptr);
  window->SelectOrder(*order);
  ASSERT_GE(window->Orders().FindName(name), 0);
  plat::PressRow(*surface, CBookOrders::kOrders, window->Orders().FindName(name));
  ASSERT_EQ(window->Orders().SelectedRows().size(), 1u);
  for (const plat::PopupMenuItem &item : window->ContextMenu())
    if (item.id == CBookOrders::kIdReject || item.id == CBookOrders::kIdFreeformOut)
      EXPECT_FALSE(item.grayed) << item.id;

  // Cancelled, the reason dialog sends nothing and the order stays open.
  std::string prompt, initial;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    prompt = s.GetText(CUserInputDlg::kPrompt);
    initial = s.GetText(CUserInputDlg::kEdit);
  });
  window->OnMenuCommand(CBookOrders::kIdReject);
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CUserInputDlg::kIdd);
  EXPECT_EQ(fakes.dialogs.runs().back().title, "Reject");
  EXPECT_EQ(prompt, "Enter reject reason");
  EXPECT_EQ(initial, "Please call KTW for assistance");
  EXPECT_FALSE(order->rejected);

  // The fill dialog shows the order as the desk book and the document give it.
  std::vector<std::string> fillTexts;
  Security *security = order->Order().GetSecurity();
  ASSERT_NE(security, nullptr);
  const std::vector<Security::Listener> listenersBefore = security->Listeners();
  size_t listenersWhileOpen = 0;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    listenersWhileOpen = security->Listeners().size();
    for (const int id : {CFillBookOrder::kOrderName, CFillBookOrder::kInstruction, CFillBookOrder::kQuantity,
                         CFillBookOrder::kSymbol, CFillBookOrder::kPrice})
      fillTexts.push_back(s.GetText(id));
  });
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CFillBookOrder::kIdd);
  EXPECT_EQ(fillTexts, (std::vector<std::string>{name, "BOT", "500", "IBM", "25.50"}));
  // Its quote line listens to the order's security while it is open, and
  // only then.
  EXPECT_EQ(listenersWhileOpen, listenersBefore.size() + 1);
  EXPECT_EQ(security->Listeners(), listenersBefore);

  // The free form cancel offers the document's routes.
  fakes.dialogs.QueueScript([](plat::FakeSurface &, plat::CDialogModel &) {});
  window->OnMenuCommand(CBookOrders::kIdFreeformOut);
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CFreeCancel::kIdd);
  app->ExitInstance();
  app.reset();
}

// A desk station over the program's frame: branch requests come in over
// the book router's intake and the desk's acceptances come back from the
// book, as on the day.
class BarAppBookTest : public BarAppTest {
protected:
  void StartDesk() {
    dov::WriteIniString("Rir", "Branch", "BQZ");
    platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) {
      doc.SetHomeBranch("BQZ");
      // The station's appliers, as the router's logon installs them.
      doc.Side().InstallAppliers();
    };
    dov::WriteIniString("Debug", "Trader", "jdoe");
    env_password = "pw";
    ASSERT_TRUE(Start());
    slots = app->Document()->Modules().Find<DeskBookWindowSlots>();
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(slots->Model(), nullptr);
  }
  std::string Name(int sequence) const {
    CBarDoc &doc = *app->Document();
    return EncodeDateCode(20000000 + doc.Desk().DeskBookOrders().GetTradeDate()) + "-ABC-" + std::to_string(sequence);
  }
  // A branch's new order (fields: its tags beside the key, 35 and 528) and
  // the desk's acceptance with the capacity letter, back from the book.
  BookOrder *Accept(int sequence, const std::string &fields, const char *capacity = "A") {
    const std::string name = Name(sequence);
    plat::SystemTime now{};
    dov::GetNewYorkSystemTime(now);
    dov::RouterMessageHeader header;
    header.queue_name = "BRANCHQ";
    header.sender_name = "STA1BOOK";
    header.number = ++m_message;
    header.year = now.wYear % 100;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.type = 'X';
    CBarDoc &doc = *app->Document();
    doc.OnBookData("<DOVFIX 11=\"" + name + "\" 35=\"D\" " + fields + " 528=\"" + capacity + "\" />", header);
    header.number = ++m_message;
    doc.OnBookData("<BookUpdate>\r\n<DOVFIX 11=\"" + name + "\" 35=\"8\" 39=\"0\" 150=\"0\" " + fields + " 528=\"" +
                       capacity + "\" 5358=\"JDOE_BQZ\" />\r\n</BookUpdate>",
                   header);
    return slots->Model()->FindOrder(name);
  }
  CBookOrders *OpenBook() {
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
    book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
    return book ? dynamic_cast<CBookOrders *>(book->model()) : nullptr;
  }
  // The order current and its row alone selected, as the trader's click
  // leaves them.
  void SelectOnly(CBookOrders &window, BookOrder &order) {
    window.SelectOrder(order);
    const int row = window.Orders().FindName(order.Name());
    ASSERT_GE(row, 0) << order.Name();
    plat::PressRow(*book, CBookOrders::kOrders, row);
    ASSERT_EQ(window.Orders().SelectedRows().size(), 1u);
    ASSERT_EQ(window.CurrentOrder(), &order);
  }

  DeskBookWindowSlots *slots = nullptr;
  plat::FakeSurface *book = nullptr;

private:
  int m_message = 0;
};

// The book's rows as the program draws them: a stock its exchange reports
// halted on red, cancelled and rejected orders underlined (not struck
// through), the others on grey.
TEST_F(BarAppBookTest, TheBookDrawsHaltedRowsRedAndCancelledOrRejectedRowsUnderlined) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  BookOrder *halted = Accept(1, "54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\"");
  BookOrder *cancelled = Accept(2, "54=\"2\" 55=\"MSFT\" 38=\"300\" 40=\"2\" 44=\"40\"");
  BookOrder *rejected = Accept(3, "54=\"1\" 55=\"AAPL\" 38=\"100\" 40=\"2\" 44=\"150\"");
  ASSERT_TRUE(halted && cancelled && rejected);
  // IBM's quote record as the stock feed leaves it: "Trading Halt" from the
  // listing exchange. MSFT trades.
  Securities *securities = FindFrameDocumentRoles(*app->Document()).quotes.GetSecurities();
  ASSERT_NE(securities, nullptr);
  std::vector<dov::RecordRef<dov::Tarv3Security>> records;
  for (const auto &[symbol, text] : {std::pair<const char *, const char *>{"IBM", "{xpss={MDX1={Xsts=50|}}}"},
                                     {"MSFT", "{xpss={MDX1={Xsts=51|}}}"}}) {
    Security *security = securities->FindOrAdd(symbol, "QEL", 0, true);
    ASSERT_NE(security, nullptr) << symbol;
    records.emplace_back(new dov::Tarv3Security(symbol));
    dov::xxTextReader reader(text);
    records.back()->Decode(reader, 100);
    security->SetStockRecord(records.back().get());
  }
  cancelled->Order().SetCancelledQuantity(300);
  rejected->rejected = true;
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);
  window->RefreshAllRows();
  BookOrderRows &rows = window->Orders();
  struct Expected {
    BookOrder *order;
    const char *status;
    plat::ColorRef back;
    bool underline;
  };
  const plat::ColorRef grey = plat::Rgb(0xD3, 0xD3, 0xD3);
  const Expected expected[] = {{halted, "Open", plat::Rgb(0xFF, 0, 0), false},
                               {cancelled, "Canceled", grey, true},
                               {rejected, "Rejected", grey, true}};
  for (const Expected &e : expected) {
    SCOPED_TRACE(e.status);
    const int row = rows.FindName(e.order->Name());
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows.GetItemText(row, kBookColStatus), e.status);
    const plat::CellLook look = rows.CellLookOf(row, kBookColSymbol);
    EXPECT_EQ(look.back, e.back);
    EXPECT_EQ(look.underline, e.underline);
    EXPECT_FALSE(look.strike);
  }
  // The halt ends with the exchange's resume.
  dov::xxTextReader resume("{xpss={MDX1={Xsts=51|}}}");
  records[0]->Decode(resume, 100);
  EXPECT_EQ(rows.CellLookOf(rows.FindName(halted->Name()), 0).back, grey);
  for (const char *symbol : {"IBM", "MSFT"})
    securities->Find(symbol, 0)->SetStockRecord(nullptr);
  app->ExitInstance();
  app.reset();
}

// Forward to Market of one order opens it for the trader: an option order in
// the option chain window on its underlying with the order's series, side,
// quantity and price, a leg of a cross the cross ticket with both legs.
TEST_F(BarAppBookTest, ForwardToMarketOpensAnOptionInTheChainAndACrossLegInTheCrossTicket) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  BookOrder *option = Accept(
      1,
      "54=\"1\" 55=\"IBM\" 38=\"7\" 40=\"2\" 44=\"2.5\" 115=\"CUST1\" 167=\"OPT\" 201=\"1\" 200=\"202603\" 205=\"20\" "
      "202=\"100\" 77=\"O\"");
  BookOrder *buyLeg =
      Accept(2, "54=\"1\" 55=\"MSFT\" 38=\"400\" 40=\"2\" 44=\"40.25\" 115=\"BUYER1\" 11000=\"S-ST9 G-C12\"");
  BookOrder *sellLeg =
      Accept(3, "54=\"2\" 55=\"MSFT\" 38=\"400\" 40=\"2\" 44=\"40.25\" 115=\"SELLER1\" 11000=\"S-ST9 G-C12\"");
  ASSERT_TRUE(option && buyLeg && sellLeg);
  ASSERT_TRUE(option->Order().IsOption());
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);
  const int32_t stationOrders = app->Document()->Desk().MainOrders().GetOrderCount();
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);

  SelectOnly(*window, *option);
  window->OnMenuCommand(CBookOrders::kIdForward);
  auto *chains = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(chains && chains->size() == 1u) << "the chain window, not the order bar";
  COptionPointNClick &chain = *chains->Windows()[0];
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  const plat::ControlSurface &ticket = chain.Surface();
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(ticket.GetCheck(COptionPointNClick::kBuy), plat::kBstChecked);

  SelectOnly(*window, *sellLeg);
  window->OnMenuCommand(CBookOrders::kIdForward);
  plat::FakeSurface *cross = fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd);
  ASSERT_NE(cross, nullptr) << "the stock cross ticket";
  EXPECT_EQ(cross->GetText(CCrossTicket::kBuyCustomer), "BUYER1");
  EXPECT_EQ(cross->GetText(CCrossTicket::kSellCustomer), "SELLER1");
  EXPECT_EQ(cross->GetText(CCrossTicket::kPrice), "40.25");
  EXPECT_EQ(app->Document()->Desk().MainOrders().GetOrderCount(), stationOrders) << "opened, nothing sent";
  app->ExitInstance();
  app.reset();
}

// "ACT Config" of a principal fill: the trade report starts from the
// account's stored defaults, takes the fill's price and quantity and gives
// back what the trader changed; an agency fill has none.
TEST_F(BarAppBookTest, TheFillDialogsActConfigEditsThePrincipalFillsTradeReport) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  dov::WriteIniInt("ActConfig_CUST1", "IsValid", 1);
  dov::WriteIniString("ActConfig_CUST1", "Contra", "ABCD");
  dov::WriteIniString("ActConfig_CUST1", "contraGiveUp", "WXYZ");
  BookOrder *principal = Accept(1, "54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 115=\"CUST1\"", "P");
  BookOrder *agency = Accept(2, "54=\"1\" 55=\"IBM\" 38=\"200\" 40=\"2\" 44=\"25.5\" 115=\"CUST1\"", "A");
  ASSERT_TRUE(principal && agency);
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);

  bool shown = false;
  std::string contra, contraGiveUp, reportQuantity, reportPrice, quantity, price;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    shown = s.IsVisible(CFillBookOrder::kActConfig);
    s.SetText(CFillBookOrder::kQuantity, "200");
    s.SetText(CFillBookOrder::kPrice, "25.60");
    s.Click(CFillBookOrder::kActConfig);
    quantity = s.GetText(CFillBookOrder::kQuantity);
    price = s.GetText(CFillBookOrder::kPrice);
  });
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    contra = s.GetText(CPrintToACT::kContra);
    contraGiveUp = s.GetText(CPrintToACT::kContraGiveUp);
    reportQuantity = s.GetText(CPrintToACT::kQuantity);
    reportPrice = s.GetText(CPrintToACT::kPrice);
    s.SetText(CPrintToACT::kQuantity, "150");
    s.SetText(CPrintToACT::kPrice, "25.7");
    s.Click(plat::kIdOk);
  });
  SelectOnly(*window, *principal);
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_TRUE(shown) << "a principal fill has its trade report";
  EXPECT_EQ(contra, "ABCD") << "the account's stored defaults";
  EXPECT_EQ(contraGiveUp, "WXYZ");
  EXPECT_EQ(reportQuantity, "200") << "the fill's figures go in";
  EXPECT_EQ(std::stod(reportPrice), 25.6);
  EXPECT_EQ(quantity, "150") << "and the report's come back";
  EXPECT_EQ(price, "25.70");

  shown = true;
  fakes.dialogs.QueueScript(
      [&](plat::FakeSurface &s, plat::CDialogModel &) { shown = s.IsVisible(CFillBookOrder::kActConfig); });
  SelectOnly(*window, *agency);
  window->OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_FALSE(shown) << "an agency fill reports no trade";
  app->ExitInstance();
  app.reset();
}

// The street tickets read their own settings from the file as each opens,
// through the frame: the broker lists, the extra field's label, the locate
// codes, the currencies and the option ticket's defaults.
TEST_F(BarAppTest, TheStreetTicketsShowTheirSettingsFromTheFile) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  for (const auto &[section, key, value] :
       {std::tuple{"OrderOnTheStreet", "ContraBrokerList", "GSCO|MLCO|"},
        std::tuple{"OrderOnTheStreet", "ClearingBrokerList", "PERS|"},
        std::tuple{"Input", "5LetterExtraCustDescription", "Memo"}, std::tuple{"Input", "PrintToACT", "1"},
        std::tuple{"PointNClick", "UserLocates", "LOC1|LOC2"},
        std::tuple{"ForeignExchangeTrade", "CurrencyList", "EUR|CAD"}, std::tuple{"Input", "OptionTif", "IOC"},
        std::tuple{"Rir", "DefaultOptionSymbol", "SPX"}})
    dov::WriteIniString(section, key, value);
  ASSERT_TRUE(Start());
  const auto items = [](const plat::FakeSurface &s, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < s.GetCount(id); ++i)
      out.push_back(s.GetItemText(id, i));
    return out;
  };

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdStockOrderOnTheStreet, 0), 0);
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(items(*stock, COrderOnTheStreet::kContra), (std::vector<std::string>{"GSCO", "MLCO"}));
  EXPECT_EQ(items(*stock, COrderOnTheStreet::kClearing), (std::vector<std::string>{"PERS"}));
  EXPECT_EQ(stock->GetText(COrderOnTheStreet::kExtraLabel), "Memo");
  EXPECT_TRUE(stock->IsVisible(COrderOnTheStreet::kLocateCode));
  EXPECT_EQ(items(*stock, COrderOnTheStreet::kLocateCode), (std::vector<std::string>{"LOC1", "LOC2"}));
  EXPECT_EQ(items(*stock, COrderOnTheStreet::kCurrency), (std::vector<std::string>{"", "EUR", "CAD", "USD", "GBX"}));

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrderOnTheStreet, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(items(*option, COptionOrderOnTheStreet::kContra), (std::vector<std::string>{"GSCO", "MLCO"}));
  EXPECT_EQ(items(*option, COptionOrderOnTheStreet::kClearing), (std::vector<std::string>{"PERS"}));
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kExtraLabel), "Memo");
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kTif), "IOC");
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kUnderlying), "SPX");
  app->ExitInstance();
  app.reset();
}

// The spread roles answer as the document does: the ticket's validation,
// asking the program's own roles, is refused by the document's share limit
// with the document's box; a quantity the check cannot carry is refused
// without one; the import reads the document's limit settings.
TEST_F(BarAppTest, TheSpreadRolesRefuseAsTheDocumentWould) {
  dov::WriteIniString("Input", "SingleOrderLimit", "1000");
  dov::WriteIniString("Input", "DisallowAboveLimit", "1");
  dov::WriteIniString("Debug", "Trader", "jdoe");
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("NY1"); };
  env_password = "pw";
  ASSERT_TRUE(Start());
  // The spreads' area offers the views to the windows.
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  auto *views = FindWindowView<SpreadTicketWindowView>(windows);
  auto *importChecks = FindWindowView<SpreadImportView>(windows);
  auto *import = FindWindowView<SpreadImportStation>(windows);
  ASSERT_NE(views, nullptr);
  ASSERT_NE(importChecks, nullptr);
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(importChecks->GetSingleOrderLimit(), 1000);
  EXPECT_TRUE(import->DisallowAboveLimit());
  EXPECT_EQ(views->TicketStation().GetBranch(), "NY1");

  const std::string limitText = "Spread quantity multiplier exceeds your quantity limit.";
  fakes.prompt.Clear();
  EXPECT_TRUE(views->TicketChecks().CheckShareLimit(1000, limitText));
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_FALSE(views->TicketChecks().CheckShareLimit(int64_t{1} << 40, limitText));
  EXPECT_TRUE(fakes.prompt.shown().empty());

  SpreadTicketModel model;
  model.m_strUnderlying = "IBM";
  model.limitPrice = "0.25";
  model.debit = true;
  model.multiplier = 11; // 1100 shares
  SpreadTicketPorts ports{.station = views->TicketStation(),
                          .checks = views->TicketChecks(),
                          .engine = views->TicketEngine(),
                          .quotes = views->TicketQuotes(),
                          .sends = views->TicketSends(),
                          .notices = app->Document()->Modules().Find<SendRole>()->Host(),
                          .ids = views->TicketIds(),
                          .localCredit = views->TicketLocalCredit(),
                          .creditServer = views->TicketCreditServer()};
  const SpreadTicketVerdict verdict = ValidateOrder(model, ports);
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.focus, SpreadTicketControl::Multiplier);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, limitText + "\nYour order will not be sent.");
  EXPECT_EQ(fakes.prompt.last().caption, "QEL Quantity Limit Error!");

  // The ticket window opens by its kind over the same roles.
  EXPECT_TRUE(windows->Open(kOptionSpreadOrderKind, std::string("IBM")).opened);
  auto *tickets = dynamic_cast<OptionSpreadTicketKeeper *>(FindWindowView<OptionSpreadTickets>(windows));
  ASSERT_NE(tickets, nullptr);
  ASSERT_NE(tickets->Ticket(), nullptr);
  EXPECT_EQ(tickets->Ticket()->Model().m_strUnderlying, "IBM");
  EXPECT_EQ(tickets->Ticket()->Model().m_strBranch, "NY1");
}

// The tickets that stay in the frame read the option spreads' views the
// spreads' area offers, found after the areas connect: the street tickets'
// trader and options right, and the option ticket's options right and
// option routes, answer as the spreads' views do.
TEST_F(BarAppTest, TheFramesTicketsReadTheSpreadsAreasViews) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("NY1"); };
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  auto *spreads = FindWindowView<SpreadTicketWindowView>(windows);
  auto *street = FindWindowView<StreetBookingView>(windows);
  auto *option = FindWindowView<OptionOrderTicketView>(windows);
  ASSERT_NE(spreads, nullptr);
  ASSERT_NE(street, nullptr);
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(spreads->TicketStation().GetTraderId().empty());
  EXPECT_EQ(street->TraderId(), spreads->TicketStation().GetTraderId());
  EXPECT_EQ(street->MayTradeOptions(), spreads->TicketStation().MayTradeOptions());
  EXPECT_EQ(option->OptionTradingBlocked(), !spreads->TicketStation().MayTradeOptions());
  EXPECT_EQ(option->OptionRouteNames(), spreads->OptionRouteNames());
}

// The document opens a time-and-sales window by kind; after the service
// connected again the quote processors' requery reaches it through the
// window port, and it queries again at its next 5-second tick.
TEST_F(BarAppTest, TimeAndSalesWindowsOpenByKindAndQueryAgainAfterAFailover) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  ASSERT_TRUE(windows->HasKind(CTimeAndSalesDlg::kKind));
  ASSERT_TRUE(windows->Open(kTimeAndSalesKind, std::string("IBM")).opened);
  const plat::WindowId id = fakes.services.windows().FindByKind(CTimeAndSalesDlg::kKind);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(fakes.services.windows().TitleOf(id), "IBM - Time And Sales");
  EXPECT_EQ(dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", ""), "0,0,0,0,IBM,");
  auto *host = app->Document()->Modules().Find<TimeAndSalesHost>();
  ASSERT_NE(host, nullptr);
  host->RequeryTimeAndSalesWindows();
  loop.AdvanceMs(6000);
  EXPECT_TRUE(fakes.services.windows().Exists(id));
  // The program's end closes it and keeps its record (with the place its
  // 5-second tick noted) for the next start.
  const std::string record = dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", "");
  EXPECT_TRUE(record.ends_with(",IBM,")) << record;
  app->ExitInstance();
  app.reset();
  EXPECT_EQ(dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", ""), record);
}

// The ports the station left at their defaults, answered by the program:
// Ctrl+Page Down in the blotter picks the next tab on the main window's tab
// bar, "Pause All Strategies" draws the blotter's rows again, a saved hot
// key reloads the open windows' hot-key buttons, and an option made the
// current security is an option to the quote line.
class BarAppListResets final : public plat::ListSourceViewer {
public:
  explicit BarAppListResets(COrderListView &view) : m_view(view) { m_view.AddViewer(this); }
  ~BarAppListResets() override { m_view.RemoveViewer(this); }
  void OnListReset() override { ++resets; }
  void OnRowsChanged(int, int) override {}
  int resets = 0;

private:
  COrderListView &m_view;
};

TEST_F(BarAppTest, TheBlottersTabKeysAndPauseAllReachTheMainWindow) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  COrderListView &blotter = app->Frame()->Blotter();
  const int before = blotter.GetTab();
  blotter.OnKeyDown(0x22, true); // Ctrl+Page Down
  // The bar shows tabs 1 to 4 from index 0; in start-up mode the blotter
  // keeps its own tab until the mode ends.
  EXPECT_EQ(surface->GetCurSel(CTabsAndQuoteLineBar::kTab), std::max(before + 1, 1) - 1);

  BarAppListResets list(blotter);
  app->Frame()->RunCommandHandler(kCmdPauseAllStrategies);
  EXPECT_GT(list.resets, 0) << "the whole list is drawn again";
}

TEST_F(BarAppTest, ASavedHotKeyReloadsTheOpenWindowsHotKeyButtons) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick &window = *open->Windows()[0];
  ASSERT_NE(window.HotKeyDock(), nullptr);
  EXPECT_FALSE(window.HotKeyDockShown());
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  HotKeyTemplateTable *table = app->Document()->Modules().Find<HotKeyTemplateTable>();
  ASSERT_NE(table, nullptr);
  table->ReloadHotKeyButtons();
  EXPECT_TRUE(window.HotKeyDockShown());
}

TEST_F(BarAppTest, TheQuoteLineTakesTheCurrentSecurityByItsKind) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  BarDocFrame *frameDoc = app->FrameDocumentOf();
  ASSERT_NE(frameDoc, nullptr);
  struct Case {
    const char *symbol;
    char kind;
  };
  for (const Case c : {Case{"IBM", 'S'}, Case{"IBM_CALL_JAN26_25", 'O'}, Case{"EUR/USD", 'C'}}) {
    app->Document()->SetCurrentSecurity(c.symbol);
    const std::optional<QuoteLineFacts> facts = frameDoc->CurrentSecurity();
    ASSERT_TRUE(facts) << c.symbol;
    EXPECT_EQ(facts->symbol, c.symbol);
    EXPECT_EQ(facts->kind, c.kind) << c.symbol;
  }
}

// "Change Customer for Pair" starts on the pair the blotter's selection made
// the document's current one.
TEST_F(BarAppTest, ThePairAccountChangeStartsOnTheBlottersCurrentPair) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const FrameDocumentRoles roles = FindFrameDocumentRoles(*app->Document());
  ASSERT_NE(roles.pairs, nullptr);
  ASSERT_NE(roles.currentGroups, nullptr);
  DocumentPairs *engine = roles.pairs->Engine();
  ASSERT_NE(engine, nullptr);
  engine->MakeCollection(); // the start-up step of the day's pairs
  ArbCollection *pairs = engine->Collection();
  ASSERT_NE(pairs, nullptr);
  // The trader's branch, as the router settings page changes to it.
  OrderClassification *classification = app->Document()->Modules().Find<OrderClassification>();
  ASSERT_NE(classification, nullptr);
  const std::string branch = "NY1";
  classification->AppendBranch(branch);
  for (const char *id : {"PAAA", "PAAB"}) {
    auto made = std::make_unique<Arb>(pairs);
    made->m_branch = branch;
    made->m_stationID = "ST1";
    made->m_arbID = id;
    made->m_key = branch + "_ST1_" + id;
    ASSERT_NE(pairs->Add(made), nullptr);
  }
  // The document's change-pair-account slot, as the pairs' area offers it
  // on the program's window port.
  ArbChangeCustWindow *window = FindWindowView<ArbChangeCustWindow>(app->Document()->Ports().windows);
  ASSERT_NE(window, nullptr);
  ArbChangeCustWindow &dialogs = *window;
  std::vector<int> chosen;
  const auto pick = [&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CArbChangeCust::kPairList), 2) << "the day's pairs of the trader's branch";
    chosen.push_back(s.GetCurSel(CArbChangeCust::kPairList));
    s.Click(plat::kIdCancel);
  };
  fakes.dialogs.QueueScript(pick);
  EXPECT_FALSE(dialogs.RunArbChangeCust().ok);
  ASSERT_TRUE(
      roles.currentGroups->SetCurrentGroup({.kind = kOlvPair, .branch = branch, .station = "ST1", .id = "PAAB"}));
  fakes.dialogs.QueueScript(pick);
  EXPECT_FALSE(dialogs.RunArbChangeCust().ok);
  EXPECT_EQ(chosen, (std::vector<int>{-1, 1})) << "nothing chosen before, then the current pair";
}

} // namespace
} // namespace qel
