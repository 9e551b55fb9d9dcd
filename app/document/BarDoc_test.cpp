#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"

#include <gtest/gtest.h>

#include "app/document/CommandsModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/testing/FakeFoundationHost.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/PendingCross.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

TEST(CurrencyPairsTest, KnownFxPair) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  struct Case {
    const char *text;
    bool known;
  } cases[] = {
      {"EUR", true},  {"USD/EUR", true}, {"EUR/USD", true}, {"GBX", true},  {"CAD", false},    {"USD/CAD", false},
      {"USD", false}, {"", false},       {"EU", false},     {"EURO", true}, {"USD/EU", false}, {"eur", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(doc.IsKnownFxPair(c.text), c.known) << c.text;
}

TEST(BarDocIniUpdaterTest, DocumentHandsSettingsUpdatesToItsUpdater) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  doc.Session().SetBranch("NYC");
  doc.Session().SetTraderName("JOHN");
  // Before logon there is no updater: the update is taken and dropped.
  EXPECT_TRUE(doc.Side().DispatchQelIniMessage("<QelIni Branch=NYC Trader=JOHN>\r\n</QelIni>"));
  EXPECT_FALSE(doc.Side().DispatchQelIniMessage("<DOVFIX 35=\"8\"/>"));

  doc.Side().CreateQelIniUpdater();
  EXPECT_TRUE(doc.Side().DispatchQelIniMessage("<QelIni Branch=NYC Trader=JOHN>\r\n<iniSection S>\r\n"
                                               "<iniItem Name=A Value=1>\r\n</QelIni>"));
  ASSERT_NE(doc.Side().GetQelIniUpdater()->FindSection("S"), nullptr);
  EXPECT_NE(doc.Side().GetQelIniUpdater()->FindSection("S")->FindItem("A"), nullptr);
}

TEST(BarDocTest, ClockSkewIsTheMeasuredElseTheConfiguredOne) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  EXPECT_EQ(doc.Session().GetClockSkew(), 0);
  doc.Session().SetConfiguredSkew(7);
  EXPECT_EQ(doc.Session().GetClockSkew(), 7);
  doc.Session().SetMeasuredSkew(0); // measured as none: that wins
  EXPECT_EQ(doc.Session().GetClockSkew(), 0);
}

// The printed-ticket store opens itself when it is made: a new document's
// trace has no error about it.
TEST(BarDocTest, ANewDocumentReportsNoStoreFailureWhenItsStoreOpened) {
  testkit::StationEnv env;
  dov::WriteIniInt("Debug", "DebugAppEx", 3);
  dov::SetBugOutTraceLevel(3);
  dov::CreateBugFileIfMissing();
  BugOutLog(1, "T", 1, "before the document");
  { CBarDoc doc; }
  const std::string log = testkit::ReadAll(dov::GetBugFilePath());
  ASSERT_NE(log.find("before the document"), std::string::npos);
  EXPECT_EQ(log.find("Cannot open the router message store"), std::string::npos) << log;
}

class RecordingHooks : public OrderDocumentHooks {
public:
  void OnOrderQuantityChange(DotOrder &, int32_t change) override { changes.push_back(change); }
  void OnOrderCancelledChange(DotOrder &, int32_t change) override { changes.push_back(-change); }
  void MoveOrderExposure(DotOrder &, const std::string &account, bool) override { moved.push_back(account); }
  bool IsKnownAccount(const std::string &account) override { return account == "MINE"; }
  std::vector<int32_t> changes;
  std::vector<std::string> moved;
};

// The lower areas reach the document through the hosts it hands them (and
// the frame's one accessor); what they ask lands in the document's modules.
TEST(BarDocTest, LowerAreasReachTheDocumentsModules) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  // The program registers the document beside its host.
  SetActiveDocumentSource([&doc] { return &doc.Foundation(); }, [&doc] { return &doc; });
  EXPECT_EQ(GetBarDoc(), &doc);
  EXPECT_EQ(&doc.Desk().MainOrders().Host(), &doc.OrderAnswers());

  doc.Session().SetStationId("ST9");
  doc.Session().SetBranch("BQZ");
  EXPECT_EQ(GetDocHost()->GetStationId(), "ST9");
  EXPECT_TRUE(IsHouseDeskBranch(doc.Foundation()));

  doc.PingRoutes().SetRoute("BATS", "BATS");
  doc.PingRoutes().AddPingRoute(PingRoute{"PR1", {"BATS"}, false});
  doc.PingRoutes().AddPingRoute(PingRoute{"PR2", {"BATS", "EDGX"}, false});
  EXPECT_TRUE(ValidatePingRoute(doc.Foundation(), "PR1"));
  EXPECT_FALSE(ValidatePingRoute(doc.Foundation(), "PR2"));
  doc.PingRoutes().AddOrder("FAAAC", std::make_unique<PingRouteOrder>());
  doc.PendingCrosses().Add("ST9_CAAB", std::make_unique<PendingCross>());
  EXPECT_TRUE(IsPingOrderTracked(doc.Foundation(), "FAAAC"));
  EXPECT_TRUE(IsCrossOrderTracked(doc.Foundation(), "ST9_CAAB"));
  EXPECT_FALSE(IsCrossOrderTracked(doc.Foundation(), "ST9_CAAC"));

  // Without securities there is no rate; with them the pair's quote gives it.
  EXPECT_EQ(GetCurrencyConversionRate(&doc.Foundation(), "EUR", "USD", 0), 0);
  auto securities = std::make_unique<FakeSecurities>();
  securities->Add("EUR/USD").mid = 1.25;
  FakeSecurities *fake = securities.get();
  doc.Quotes().SetSecurities(std::move(securities));
  EXPECT_EQ(doc.Desk().MainOrders().Host().GetSecurities(), fake);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&doc.Foundation(), "EUR", "USD", 0), 1.25);

  // Order questions go to the installed hooks, none answering without them.
  OrderData record;
  DotOrderImpl impl(&record);
  DotOrder *order = &impl;
  EXPECT_FALSE(doc.IsKnownAccount("MINE"));
  doc.OnOrderQuantityChange(order, 5);
  auto hooks = std::make_unique<RecordingHooks>();
  RecordingHooks *recorded = hooks.get();
  doc.Side().SetOrderHooks(std::move(hooks));
  doc.OnOrderQuantityChange(order, 5);
  doc.OnOrderCancelledChange(order, 3);
  doc.OnOrderQuantityChange(nullptr, 9);
  doc.OnOrderAccountChange(order, "ACC", true);
  EXPECT_EQ(recorded->changes, (std::vector<int32_t>{5, -3}));
  EXPECT_EQ(recorded->moved, (std::vector<std::string>{"ACC"}));
  EXPECT_TRUE(doc.IsKnownAccount("MINE"));
  // Execution-only branches come from the patterns alone, never the hooks.
  EXPECT_FALSE(doc.IsExecutionOnlyAccount("XO"));
  doc.Tables().executionsOnly = {"X?"};
  EXPECT_TRUE(doc.IsExecutionOnlyAccount("XO"));

  SetActiveDocumentSource(nullptr);
  EXPECT_EQ(GetBarDoc(), nullptr);
}

// The appliers ask the document which order messages to keep and which
// branches are its own; the order hosts and the senders read the same tables.
// The credit step's price tier is the stock's band of the quote server's
// table: tick size and decimals; none for a stock whose tier the table lacks
// or a security the station does not hold.
TEST(BarDocTest, TheCreditStepReadsTheStocksPriceTier) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  OrderCommandHost *commands = doc.Modules().Find<OrderCommandHost>();
  ASSERT_NE(commands, nullptr);
  Securities *securities = doc.Quotes().GetSecurities();
  ASSERT_NE(securities, nullptr);
  dov::PriceTierTable table;
  std::string text = "2|0|0.0001|4;2|1|0.01|2;";
  ASSERT_TRUE(table.Parse(text));
  securities->GetStockContext().priceTiers = &table;
  std::vector<dov::RecordRef<dov::Tarv3Security>> records;
  for (const auto &[symbol, record] : {std::pair<const char *, const char *>{"IBM", "{TS=2|}"}, {"XOM", "{TS=5|}"}}) {
    Security *security = securities->FindOrAdd(symbol, "QEL", 0, true);
    ASSERT_NE(security, nullptr) << symbol;
    records.emplace_back(new dov::Tarv3Security(symbol));
    dov::xxTextReader reader(record);
    records.back()->Decode(reader, 100);
    security->SetStockRecord(records.back().get());
  }
  const std::optional<PriceTier> cents = commands->GetPriceTier("IBM", 10);
  ASSERT_TRUE(cents);
  EXPECT_NEAR(cents->value, 0.01, 1e-6); // the table keeps floats
  EXPECT_EQ(cents->number, 2);
  const std::optional<PriceTier> pennies = commands->GetPriceTier("IBM", 0.5);
  ASSERT_TRUE(pennies);
  EXPECT_EQ(pennies->number, 4);
  EXPECT_FALSE(commands->GetPriceTier("XOM", 10)) << "tier not in the table";
  EXPECT_FALSE(commands->GetPriceTier("NONE", 10));
  for (const char *symbol : {"IBM", "XOM"})
    securities->Find(symbol, 0)->SetStockRecord(nullptr);
  securities->GetStockContext().priceTiers = nullptr;
}

// The route map holds the spray routes of the last load only, each over its
// destinations text: a definition taken out of the settings leaves no name.
TEST(BarDocTest, SprayRoutesOfTheLastLoadAloneStayInTheRouteMap) {
  testkit::TempDir dir(true);
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "2");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", "FAST|NSDQ,BATS");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "SLOW|EDGX");
  CBarDoc doc;
  doc.Modules().RunStep(StartupStep::kSprayManager);
  const std::map<std::string, std::string> &routes = doc.Appliers().Destinations().StockRoutes();
  EXPECT_EQ(routes.count("Spray-FAST") ? routes.at("Spray-FAST") : "?", "NSDQ;BATS;");
  EXPECT_EQ(routes.count("Spray-SLOW") ? routes.at("Spray-SLOW") : "?", "EDGX;");
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "1");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", "FAST|ARCA");
  doc.Modules().RunStep(StartupStep::kSprayRoutesReload);
  EXPECT_EQ(routes.count("Spray-SLOW"), 0u);
  EXPECT_EQ(routes.count("Spray-FAST") ? routes.at("Spray-FAST") : "?", "ARCA;");
}

TEST(BarDocTest, AppliersAndSendersShareOneClassification) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  doc.Tables().executionsOnly = {"EX?"};
  EXPECT_TRUE(doc.Appliers().IsIgnoredOrder("EX1", "X", "IBM", false));
  EXPECT_FALSE(doc.Appliers().IsIgnoredOrder("EX1", "X", "IBM", true));
  EXPECT_TRUE(doc.IsExecutionOnlyAccount("EX1"));
  EXPECT_TRUE(doc.OrderAnswers().IsExecutionOnlyAccount("ex1"));

  doc.Appliers().OnIgnoresMessage(R"(<Ignores><I Trader="AB.TR1" Acct="bad"/></Ignores>)");
  EXPECT_TRUE(doc.IsMessageToIgnore("", "BAD", ""));
  EXPECT_TRUE(doc.Appliers().IsIgnoredOrder("AB", "BAD", "IBM", true));
  EXPECT_FALSE(doc.Appliers().IsIgnoredOrder("AB", "GOOD", "IBM", false));

  // Before logon the session's branch is the station's.
  EXPECT_EQ(doc.GetBranch(), "AB");
  EXPECT_TRUE(doc.IsMyBranch("AB"));
  EXPECT_FALSE(doc.IsMyBranch("ab"));

  EXPECT_FALSE(doc.RouteHandlesSuffix("PA", "ARCA"));
  doc.UpdateOutQueues("OUTQ_LCL_MSG AB ARCA arcaq S Sfx=PA");
  EXPECT_TRUE(doc.RouteHandlesSuffix("PA", "ARCA"));
  EXPECT_EQ(doc.GetSuffixOutQueue("AIR-PA"), "ARCAQ");
}

// A stock route the router files for the branch joins the open windows'
// route boxes through the order commands' port; an options-only route and
// another branch's do not.
TEST(BarDocTest, ARouteTheRouterFilesJoinsTheWindowsRouteBoxes) {
  testkit::TempDir dir(true);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  FakeRouteBoxes boxes;
  OrderCommandPorts ports;
  ports.routeBoxes = &boxes;
  doc.Side().SetOrderCommandPorts(ports);
  doc.UpdateOutQueues("OUTQ_LCL_MSG AB NYSE nyq");
  doc.UpdateOutQueues("OUTQ_LCL_MSG AB CBOE cboeq O");
  doc.UpdateOutQueues("OUTQ_LCL_MSG ZZ ARCA arcaq");
  EXPECT_EQ(boxes.added, std::vector<std::string>{"NYSE"});
}

// The primary-exchange question goes to its dialog; only without one does
// the notifier ask. A cancelled dialog asks nothing more.
// Each fill the router reports reaches the account's position through the
// document's own applier hooks.
TEST(BarDocTest, AppliedFillsMoveTheAccountsPosition) {
  testkit::StationEnv env;
  plat::SystemTime now{};
  now.wYear = 2026;
  now.wMonth = 12;
  now.wDay = 14;
  now.wHour = 15;
  env.clock.SetUtc(now);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  doc.Session().SetStationId("STA1");
  int32_t number = 0;
  auto apply = [&](const std::string &fields) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.number = ++number;
    header.year = 26;
    header.month = 12;
    header.day = 14;
    header.hour = 9;
    header.minute = 45;
    header.type = 'X';
    doc.ParseDovFix("<DOVFIX 11=\"" + dov::EncodeDateLetters(2026, 12, 14) +
                        "-AB-1\" 54=\"1\" 38=\"200\" 55=\"IBM\" 40=\"2\" 44=\"20\" 59=\"0\" 115=\"ACC1\" "
                        "116=\"TR1\" 60=\"20261214-09:45:00\" " +
                        fields + "/>",
                    header);
  };
  apply("35=\"D\"");
  apply("35=\"8\" 150=\"0\" 39=\"0\"");
  apply("35=\"8\" 150=\"1\" 39=\"1\" 32=\"150\" 31=\"20\" 17=\"E1\"");
  const auto shares = [&]() -> int64_t {
    CustomerPosition *account = doc.Positions().FindCustomer("ACC1");
    CustomerPositionItem *item = account ? account->FindItem("IBM") : nullptr;
    return item ? item->GetTodayNetQuantity() : -1;
  };
  EXPECT_EQ(shares(), 150);
  apply("35=\"8\" 150=\"2\" 39=\"2\" 32=\"50\" 31=\"20.5\" 17=\"E2\"");
  EXPECT_EQ(doc.Desk().MainOrders().GetOrderAt(0)->GetExecutedQuantity(), 200);
  EXPECT_EQ(shares(), 200);
}

TEST(BarDocTest, PrimaryExchangeIsAskedWithItsDialog) {
  testkit::TempDir dir(true);
  FakeDocumentPorts ports; // outlives the document, which tears down through it
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  struct Case {
    const char *symbol;
    int dialog; // the dialog's answer; -1: no dialog
    const char *typed;
    char want;
  } cases[] = {{"AAA", 'N', "", 'N'}, {"BBB", 0, "", 0}, {"CCC", -1, "Q", 'Q'}};
  for (const Case &c : cases) {
    ports.windows.exchangeAnswers.assign(1, c.dialog);
    ports.notifier.lines.clear();
    if (*c.typed)
      ports.notifier.lines.push_back(c.typed);
    const size_t asked = ports.notifier.questions.size();
    EXPECT_EQ(doc.GetPrimaryExchange("ARCA", c.symbol), c.want) << c.symbol;
    EXPECT_EQ(ports.windows.exchangeQuestions.back(), c.symbol);
    EXPECT_EQ(ports.notifier.questions.size() - asked, c.dialog == -1 ? 1u : 0u) << c.symbol;
  }
}

} // namespace

} // namespace qel
