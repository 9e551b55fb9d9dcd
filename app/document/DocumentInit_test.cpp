#include <gtest/gtest.h>

#include <filesystem>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentModule.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditLinkView.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/session/RouterLinkView.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {

namespace {

// An area's module that records the document's named steps, in order: the
// areas' parts made ("Baskets") and the values handed to them
// ("StrategyManager.MarketOnOpenDest=DEFAULT").
class RecordingModule : public DocumentModule {
public:
  const char *Name() const override { return "Recording"; }
  void Connect(ModuleContext &) override {}
  void OnStartupStep(StartupStep step) override {
    const std::string_view name = StepName(step);
    if (name.find('.') == std::string_view::npos)
      made.emplace_back(name);
    else
      calls.emplace_back(name);
  }
  void OnFilesStep(FilesStep step, const std::string &folder) override {
    made.emplace_back(StepName(step));
    calls.push_back(std::string(StepName(step)) + "=" + folder);
  }
  void OnBenchDays(int days) override { calls.push_back("Baskets.NumberOfPreviousDaysToShow=" + std::to_string(days)); }
  void OnStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose) override {
    calls.push_back("StrategyManager.MarketOnOpenDest=" + marketOnOpen);
    calls.push_back("StrategyManager.MarketOnCloseDest=" + marketOnClose);
  }

  std::vector<std::string> made;
  std::vector<std::string> calls;
};

std::vector<std::unique_ptr<DocumentModule>> Areas(std::unique_ptr<RecordingModule> module) {
  std::vector<std::unique_ptr<DocumentModule>> areas;
  areas.push_back(std::move(module));
  return areas;
}

// The machine name is read from the computer's.
class DocumentInitTest : public testkit::DocumentFixture {
protected:
  DocumentInitTest() : DocumentFixture("tradingdeskpc01.example.com") { PrepareInit(); }

  // Builds and initialises a document; the recording module stays readable.
  bool Start(const std::string &trader = "JSMITH") {
    auto module = std::make_unique<RecordingModule>();
    m_factory = module.get();
    MakeDocument({.trader = trader, .areas = Areas(std::move(module))});
    return m_doc->Init();
  }

  RecordingModule *m_factory = nullptr;
};

// A whole document with no window: built, initialised, every object of the
// later areas made in order, and the settings file completed.
TEST_F(DocumentInitTest, HeadlessDocumentInitialisesInOrder) {
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  dov::WriteIniString("Router", "SkipMessage", "ORD-7");
  dov::WriteIniString("Basket", "BasketDate", "01/26/26");
  dov::WriteIniInt("OSI", "UseNewFormatTemp", 1);
  dov::WriteIniInt("Router", "OrderRtrPortNumber", 2095);
  dov::WriteIniString("Router", "QUOTE_MACHINE", "Q1");
  dov::WriteIniInt("QelChart", "UseIntegratedCharting", 0);
  dov::WriteIniString("Display", "RefreshRateInSeconds", "0.1");
  ASSERT_TRUE(Start());
  // The real appliers take the day, not the intake's placeholder.
  EXPECT_TRUE(m_doc->Side().AreRouterAppliersChosen());
  // (The steps of parts no area of this build makes are not run.)
  EXPECT_EQ(m_factory->made,
            (std::vector<std::string>{"SprayManager", "MasterSlaveManager", "RtdManager", "OptionPositions",
                                      "Allocations", "BasketTemplates", "Baskets", "Lizts", "OrderLists",
                                      "StreamingQuoteTemplates", "StreamingQuotes", "StockAlerts", "StrategyManager",
                                      "StrategyTemplates", "Positions", "ArbTemplates", "Arbs", "PMACacheDlg"}));
  EXPECT_NE(m_doc->Quotes().Option(), nullptr) << "an option feed is shown";
  EXPECT_NE(std::find(m_factory->calls.begin(), m_factory->calls.end(), "StrategyManager.MarketOnOpenDest=DEFAULT"),
            m_factory->calls.end());

  const DocumentConnection &c = m_doc->Connection();
  EXPECT_EQ(c.stationId, "JSMI");
  EXPECT_EQ(m_doc->Session().GetStationId(), "JSMI");
  EXPECT_EQ(c.machineName, "tradingdeskp");
  EXPECT_EQ(c.routerPortOffset, 5);
  EXPECT_EQ(c.refreshPeriod, 5'000'000);
  EXPECT_EQ(c.routerMachines, (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(c.creditLimitMachines, (std::vector<std::string>{"R1", "R2"}));
  // The connection windows read the same machines through the views the
  // router and credit modules offer.
  const auto *routerLinks = m_doc->Modules().Find<dov::RouterLinksView>();
  const auto *creditLink = m_doc->Modules().Find<CreditLinkView>();
  ASSERT_TRUE(routerLinks && creditLink);
  EXPECT_EQ(routerLinks->RouterHosts(), c.routerMachines);
  EXPECT_EQ(creditLink->CreditLimitMachines(), c.creditLimitMachines);
  EXPECT_EQ(c.deskBookUserKey, "JSMITH_NY1");
  EXPECT_EQ(m_doc->Session().GetQueToView(), "NY1");
  EXPECT_EQ(dov::GetIniString("Rir", "QueToView", ""), "NY1");
  EXPECT_EQ(dov::GetIniString("Rir", "Firm", ""), "DOV");
  EXPECT_TRUE(m_doc->Tables().skipMessages.count("ORD-7")); // same day: kept
  EXPECT_TRUE(m_doc->Side().OrderTextOptions().option_month_with_day);
  EXPECT_EQ(m_doc->Tables().currencyPairs.size(), 41u);
  EXPECT_NE(m_doc->Side().GetQelIniUpdater(), nullptr);
  EXPECT_TRUE(m_ports.notifier.questions.empty());
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 0u);
  EXPECT_EQ(dov::GetIniInt("Debug", "CustPosNotifications", -1), 1);
}

// The open-order position notifications start with initialisation: the
// order's own setters then reach the positions' listeners through the
// document, quantity, cancel and account alike.
TEST_F(DocumentInitTest, OrderSettersTellThePositionsOnlyOnceInitialised) {
  struct Listener : PositionChangeNotificationClient {
    void OnPositionChange(const PositionChange &c) override { heard.emplace_back(c.account, c.openBought); }
    std::vector<std::pair<std::string, double>> heard;
  } listener;
  OrderData record;
  record.account = "ACC1";
  record.symbol = "IBM";
  record.sideWord = "BUY";
  record.quantity = 100;
  m_doc = std::make_unique<CBarDoc>();
  m_doc->Side().SetPorts(m_ports.Ports());
  m_doc->Session().SetTraderName("JSMITH");
  m_doc->Positions().SubscribeAll(&listener);
  DotOrderImpl order(&record, &m_doc->OrderAnswers());
  order.SetQuantity(200);
  EXPECT_TRUE(listener.heard.empty());
  ASSERT_TRUE(m_doc->Init());
  order.SetQuantity(300);
  order.SetCancelledQuantity(50);
  order.SetAccount("ACC2");
  EXPECT_EQ(listener.heard,
            (std::vector<std::pair<std::string, double>>{{"ACC1", 100}, {"ACC1", -50}, {"ACC1", -250}, {"ACC2", 250}}));
  m_doc->Positions().UnsubscribeAll(&listener);
}

TEST_F(DocumentInitTest, NewDayResetsTheDayCountersOnce) {
  dov::WriteIniString("Basket", "BasketDate", "01/25/26");
  dov::WriteIniString("Basket", "BasketID", "QQ");
  dov::WriteIniString("Router", "SkipMessage", "ORD-7");
  dov::WriteIniString("Router", "SkipMessageToday", "ORD-7");
  dov::WriteIniInt("Allocation", "AllocSequence", 9);
  ASSERT_TRUE(Start());
  EXPECT_EQ(dov::GetIniString("Router", "SkipMessageToday", "x"), "");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketDate", ""), "01/26/26");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", ""), "AA");
  EXPECT_EQ(dov::GetIniString("Basket", "ListID", ""), "NA");
  EXPECT_EQ(dov::GetIniString("Router", "SkipMessage", "x"), "");
  EXPECT_EQ(dov::GetIniInt("Allocation", "AllocSequence", -1), 0);
  EXPECT_TRUE(m_doc->Tables().skipMessages.empty());

  dov::WriteIniString("Basket", "BasketID", "AB");
  ASSERT_TRUE(Start());
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", ""), "AB");
}

TEST_F(DocumentInitTest, RegisteredStationIdWinsAndIsCut) {
  std::string guid;
  ASSERT_TRUE(dov::GetStationId(guid)); // makes the identity key
  ASSERT_TRUE(dov::StoreStationId("ABCDEF"));
  dov::WriteIniString("Rir", "StationID", "XYZ");
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_doc->Connection().stationId, "ABCD");
  EXPECT_EQ(dov::GetIniString("Rir", "StationID", ""), "ABCD");
}

TEST_F(DocumentInitTest, InvalidMachineNameIsShownOnceAndKept) {
  dov::WriteIniString("Rir", "MachineName", "MY.PC");
  ASSERT_TRUE(Start());
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_NE(m_ports.notifier.boxes[0].text.find("Invalid machine name."), std::string::npos);
  EXPECT_EQ(m_doc->Connection().machineName, "MY.PC");
}

// A settings file that cannot be written is told once and remembered (the
// router is told later); without settings the branch is asked for.
TEST_F(DocumentInitTest, UnwritableSettingsFileIsToldOnce) {
  std::filesystem::remove(dov::GetIniPath());
  std::filesystem::create_directory(dov::GetIniPath());
  m_ports.notifier.lines = {"R1", "R2", "NY1"};
  EXPECT_TRUE(Start());
  EXPECT_TRUE(m_doc->Connection().settingsWriteFailed);
  size_t told = 0;
  for (const auto &box : m_ports.notifier.boxes)
    told += box.text == "Unable to update INI file.  Your settings will NOT be saved!";
  EXPECT_EQ(told, 1u);
  std::filesystem::remove(dov::GetIniPath());
}

TEST_F(DocumentInitTest, MissingRouterMachinesAreAskedBeforeTheLogon) {
  dov::WriteIniString("Router", "RTR_MACHINE", "");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "");
  m_ports.notifier.lines = {"order9", " Order9 ", "backup1"};
  ASSERT_TRUE(Start());
  EXPECT_EQ(dov::GetIniString("Router", "RTR_MACHINE", ""), "ORDER9");
  EXPECT_EQ(dov::GetIniString("Router", "BACKUP_RTR_MACHINE", ""), "BACKUP1");
  ASSERT_EQ(m_ports.notifier.questions.size(), 3u);
  EXPECT_EQ(m_ports.notifier.questions[0].first, "Router Machine");
  EXPECT_EQ(m_ports.notifier.questions[1].first, "Backup Router Machine");
  EXPECT_FALSE(m_ports.notifier.choices.empty());
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Backup Router Machine must be different that the Primary Router Machine.");
  EXPECT_EQ(m_doc->Connection().routerMachines, (std::vector<std::string>{"ORDER9", "BACKUP1"}));
}

TEST_F(DocumentInitTest, FirmIsAskedUntilItHasThreeCharacters) {
  dov::WriteIniString("Rir", "Firm", "AB");
  m_ports.notifier.lines = {"ABCD", "", " XYZ "};
  ASSERT_TRUE(Start());
  EXPECT_EQ(dov::GetIniString("Rir", "Firm", ""), "XYZ");
  EXPECT_EQ(m_ports.notifier.questions.size(), 3u);
}

// The refused branch and a cancelled question both end the program cleanly:
// the close is posted and nothing after the stop runs.
TEST_F(DocumentInitTest, RefusedBranchAndCancelEndTheProgram) {
  dov::WriteIniString("Rir", "Branch", "DEM");
  dov::WriteIniString("Router", "RTR_MACHINE", "");
  EXPECT_FALSE(Start());
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 1u);
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Production Version of QEL does not allow Branch 'DEM'.  Exiting program.");
  EXPECT_TRUE(m_ports.notifier.questions.empty());
  EXPECT_TRUE(m_doc->Tables().currencyPairs.empty());

  dov::WriteIniString("Rir", "Branch", "");
  dov::WriteIniString("Router", "RTR_MACHINE", "R1");
  m_ports.notifier.lines.clear(); // the branch question is cancelled
  EXPECT_FALSE(Start());
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 2u);
  EXPECT_EQ(m_ports.notifier.questions.back().first, "Enter Branch");
}

// The send path takes the firm on the header, the branch and the default
// customers from what Init settled, not from a read of its own: before Init
// it has the defaults, after it the branch Init asked and the customers as
// Init completed them.
TEST_F(DocumentInitTest, SendPathUsesWhatInitSettled) {
  dov::WriteIniString("Rir", "Branch", "");
  dov::WriteIniString("Input", "FirmOnHeader", "ABQ");
  dov::WriteIniString("Input", "DefaultCustomer", "ACC1");
  m_ports.notifier.lines = {" ny7 "};
  m_doc = std::make_unique<CBarDoc>();
  m_doc->Side().SetPorts(m_ports.Ports());
  m_doc->Session().SetTraderName("JSMITH");
  EXPECT_EQ(m_doc->Messages().Settings().firmOnHeader, "KTW");
  EXPECT_EQ(m_doc->Messages().Settings().branchCode, "");
  EXPECT_EQ(m_doc->Transmission().Settings().defaultCustomer, "");
  ASSERT_TRUE(m_doc->Init());
  EXPECT_EQ(m_doc->Messages().Settings().firmOnHeader, "ABQ");
  EXPECT_EQ(m_doc->Messages().Settings().branchCode, "NY7");
  const TransmissionSettings &t = m_doc->Transmission().Settings();
  EXPECT_EQ(t.defaultCustomer, "ACC1");
  EXPECT_EQ(t.defaultOptionCustomer, "ACC1");
  EXPECT_EQ(t.defaultFxCustomer, "ACC1");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultFXCustomer", ""), "ACC1");
  EXPECT_EQ(dov::GetIniString("Rir", "Branch", ""), "NY7");
  // Logon starts the branch list with the logon branch, which the list
  // keeps whatever the session says afterwards.
  m_doc->Session().SetBranch("ZZ9");
  EXPECT_EQ(m_doc->GetBranch(), "NY7");
  EXPECT_TRUE(m_doc->IsMyBranch("NY7"));
  EXPECT_FALSE(m_doc->IsMyBranch("ZZ9"));
}

// A built document leaves the send path's keys as the send path's rows write
// them, the flags as the file has always held them; a dollar limit that is
// no amount stays for the user to mend rather than becoming a limit of 1.
TEST_F(DocumentInitTest, SendPathKeysAreWrittenByTheSendPathAlone) {
  dov::WriteIniInt("MasterOrder", "ModifyOverride", 7);
  dov::WriteIniInt("Input", "DefaultToLocated", 2);
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", -2);
  dov::WriteIniString("Input", "SingleOrderDollarLimit", "1e9");
  dov::WriteIniString("Input", "FxDollarLimit", "250000.7");
  m_doc = std::make_unique<CBarDoc>();
  EXPECT_EQ(dov::GetIniString("MasterOrder", "ModifyOverride", ""), "1");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultToLocated", ""), "0");
  EXPECT_EQ(dov::GetIniString("Rir", "ConfirmOrderTransmit", ""), "0");
  EXPECT_EQ(dov::GetIniString("Rir", "ConfirmOrderChangeTB", ""), "0");
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderDollarLimit", ""), "1e9");
  EXPECT_EQ(dov::GetIniString("Input", "FxDollarLimit", ""), "250001");
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderLimit", ""), "10000");
  EXPECT_EQ(dov::GetIniString("Input", "AllowDuplicateCancels", ""), "0");
}

TEST_F(DocumentInitTest, SessionDefaultsFollowTheInternetUserSetting) {
  dov::WriteIniInt("Router", "RecvMsgToggle", 300);
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_doc->Side().Sessions().GetMaxWindowSize(), 250);
  EXPECT_EQ(m_doc->Side().Sessions().GetSockMsgBufferSize(), 4096);

  dov::WriteIniInt("Router", "InternetUser", 0);
  dov::WriteIniString("Router", "RecvMsgToggle", "");
  ASSERT_TRUE(Start());
  EXPECT_EQ(dov::GetIniInt("Router", "RecvMsgToggle", -1), 7);
  EXPECT_EQ(m_doc->Side().Sessions().GetMaxWindowSize(), 1);
}

TEST_F(DocumentInitTest, OptionsOnlySwitchesFxAndIndexQuotesOff) {
  dov::WriteIniInt("Rir", "ShowFXQuotes", 1);
  dov::WriteIniInt("QelChart", "UseIntegratedCharting", 0);
  auto module = std::make_unique<RecordingModule>();
  RecordingModule *recorded = module.get();
  CBarDoc doc(Areas(std::move(module)));
  doc.Side().SetOptionsOnly(true);
  doc.Session().SetTraderName("T1");
  ASSERT_TRUE(doc.Init());
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowFXQuotes", -1), 0);
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowSpxIndexQuotes", -1), 0);
  EXPECT_EQ(std::find(recorded->made.begin(), recorded->made.end(), "ChartLink"), recorded->made.end());
}

} // namespace

// The appliers read the document's one settings table: the table's defaults
// and rules apply, and what Init reads after the appliers were made (they
// may be made early, by the intake's first message) still reaches them.
TEST_F(DocumentInitTest, AppliersTakeTheirSettingsFromTheTable) {
  dov::WriteIniString("Rir", "PopUpOrdersAway", "yes"); // no number: the default
  dov::WriteIniInt("Input", "ShowExecutedPopup", 2);    // on only for exactly 1
  dov::WriteIniInt("Input", "ShowDupPopUp", 0);
  dov::WriteIniInt("Rir", "ShowForeignNoticesPopUp", 1);
  dov::WriteIniString("Display", "NoticeTypes", "A||B");
  dov::WriteIniString("Rir", "TimeSkew", "-40000000");
  m_doc = std::make_unique<CBarDoc>();
  m_doc->Side().SetPorts(m_ports.Ports());
  m_doc->Session().SetTraderName("JSMITH");
  EXPECT_FALSE(m_doc->Appliers().Settings().showForeignNoticesPopUp) << "not read before Init";
  ASSERT_TRUE(m_doc->Init());

  const ApplierSettings &s = m_doc->Appliers().Settings();
  EXPECT_FALSE(s.popUpOrdersAway);
  EXPECT_EQ(dov::GetIniString("Rir", "PopUpOrdersAway", ""), "0");
  EXPECT_FALSE(s.showExecutedPopup);
  EXPECT_FALSE(s.showDupPopUp);
  EXPECT_TRUE(s.showRejPopUp);
  EXPECT_TRUE(s.showForeignNoticesPopUp);
  EXPECT_EQ(s.noticeTypes, (std::set<std::string>{"A", "B"}));
  EXPECT_EQ(s.storedTimeSkew, -40000000);
  EXPECT_EQ(s.queToView, "NY1");

  // The print queue is read at each use.
  EXPECT_EQ(ReadActPutOutQueue(), "ACTPU");
  dov::WriteIniString("Input", "ActPutOutQueue", "ACTQ2");
  EXPECT_EQ(ReadActPutOutQueue(), "ACTQ2");
}

// The window steps reach the main frame in initialisation's order, between
// the steps they belong to; without a frame they are skipped.
TEST_F(DocumentInitTest, WindowStepsGoToTheFrameInOrder) {
  dov::WriteIniString("Rir", "DefaultStockSymbol", "IBM");
  dov::WriteIniString("Input", "DefaultCustomer", "ACC1");
  dov::WriteIniString("Input", "DefaultCustomerOverrides", "IBM,ACC9");
  dov::WriteIniInt("PingRouteConfig", "PingRouteCount", 1);
  dov::WriteIniString("PingRouteConfig", "PingRoute0", "fast|Yes|ARCA,EDGX");
  m_ports.windows.titles.insert("Hot Keys");
  ASSERT_TRUE(Start());
  EXPECT_EQ(
      m_ports.frame.steps,
      (std::vector<std::string>{"LoadTheme", "CheckControlsVersion", "BeginWaitCursor", "ShowStartupTip",
                                "SetOrderBarSymbol IBM", "UpdateShortSaleCheck", "FillStrategyList", "LoadSmallBitmap",
                                "LoadColorSchemes", "FillPLMenu", "FillIntegratedQuoteWatchMenu"}));
  ASSERT_FALSE(m_ports.frame.defaultAccounts.empty());
  EXPECT_EQ(m_ports.frame.defaultAccounts.front(), "ACC9");
  EXPECT_EQ(m_ports.windows.hotKeyStrategyFills, 1);
  // The ping routes are loaded and offered.
  EXPECT_EQ(m_ports.frame.routes, (std::vector<std::string>{"Ping-FAST"}));
  EXPECT_NE(m_doc->PingRouteConfig().FindPingRoute("FAST"), nullptr);

  // Headless: no port at all.
  CBarDoc headless;
  headless.Session().SetTraderName("JSMITH");
  EXPECT_TRUE(headless.Init());
  EXPECT_NE(headless.PingRouteConfig().FindPingRoute("FAST"), nullptr);
}

} // namespace qel
