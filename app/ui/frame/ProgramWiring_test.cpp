#include "app/ui/frame/ProgramWiring.h"

#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/IndexPositionStation.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/PointNClickColors.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskReportDlg.h"
#include "app/tools/CrossIds.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "libdov/session/RouterLinkView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/ProgramPeers.h"

namespace qel {
namespace {

class NoOtherCopy : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return false; }
  bool Listen(Handler handler) override {
    m_handler = std::move(handler);
    return true;
  }
  void Close() override {}

private:
  Handler m_handler;
};

class NoSplash : public SplashHost {
public:
  bool Create(int, plat::Size &size) override {
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return false; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override {}
};

// The program as it starts: the real document, the main frame on an
// offscreen surface and every port start-up fills.
class ProgramWiringTest : public ::testing::Test {
protected:
  ProgramWiringTest() {
    // The program's loop, as main() installs it: the windows made before the
    // frame (the blotter's) take theirs from it.
    plat::SetLoop(&m_loop);
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "Branch", "NY1");
    dov::WriteIniString("Rir", "Firm", "ABC");
    dov::WriteIniString("Debug", "Trader", "jdoe");
    // The desk's routers: nobody answers there, the start-up goes on.
    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
    UseFakeFramePlatform(m_platform, m_fakes, m_loop, m_surface);
    m_platform.splash = &m_splash;
    m_platform.instance = &m_instance;
    m_platform.logon_password_from_environment = [] { return std::string("s3cret"); };
  }
  ~ProgramWiringTest() override {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    plat::SetLoop(nullptr);
  }
  // Without a day to replay the program initialises the document itself,
  // as it does at the desk.
  bool Start() {
    m_app = std::make_unique<CBarApp>(m_platform);
    return m_app->InitInstance({});
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  plat::FakeWindowServices m_fakes;
  NoOtherCopy m_instance;
  NoSplash m_splash;
  AppPlatform m_platform;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<CBarApp> m_app;
};

const char *NeedText(PortNeed need) {
  switch (need) {
  case PortNeed::kNeeded:
    return "needed";
  case PortNeed::kNotBuiltYet:
    return "not built yet";
  case PortNeed::kOwnDefault:
    return "the document's own default";
  }
  return "?";
}

// Every port a built window or service needs is filled once the program is
// up; the table names each port once, with its filler, and lists every port
// the document and the frame report.
TEST_F(ProgramWiringTest, TheStartedProgramFillsEveryPortABuiltFeatureNeeds) {
  ASSERT_TRUE(Start());
  const std::vector<ProgramPort> ports = m_app->Wiring();
  ASSERT_EQ(ports.size(), ProgramPortTable().size()) << "a holder reports a port the table does not list";
  std::set<std::string> names;
  for (const ProgramPort &port : ports) {
    SCOPED_TRACE(port.port);
    EXPECT_TRUE(names.insert(port.port).second) << "listed twice";
    EXPECT_FALSE(port.filler.empty());
    if (port.need == PortNeed::kNeeded)
      EXPECT_TRUE(port.filled) << "left empty; its filler: " << port.filler;
    // The table as it stands, in the test's output.
    std::printf("%-48s %-14s %-6s %s\n", port.port.c_str(), NeedText(port.need), port.filled ? "filled" : "empty",
                port.filler.c_str());
  }
  EXPECT_TRUE(WiringFaults(ports).empty()) << ::testing::PrintToString(WiringFaults(ports));
}

// The program's list of window areas orders without a fault; the graph, in
// the test's output, names each area with its kinds, roles, needs and
// offers. Started, the program has each area's kinds, finds its views
// through the window port and answers its commands.
TEST_F(ProgramWiringTest, TheProgramsWindowAreasConnectInTheirDerivedOrder) {
  WindowAreas listed;
  AddProgramWindowAreas(listed);
  const std::string graph = listed.Graph();
  std::printf("%s", graph.c_str());
  EXPECT_EQ(graph.find("refused"), std::string::npos) << graph;
  // The trading dialogs' area connects first, the tool dialogs it hands on
  // to after it: the document, the order entry and the tickets ask through
  // its dialogs. The order entry's area follows: the tickets of the others
  // send through its view of the station.
  EXPECT_NE(graph.find("1. Trading dialogs\n   kinds: HotKeyOrder, PrimaryExchange, TipOfTheDay, AboutBox, "
                       "RejectWithLocate, CancelBasket, CancelLizt, WindowManager\n"),
            std::string::npos)
      << graph;
  EXPECT_NE(graph.find("2. Tool dialogs\n   kinds: -\n"), std::string::npos) << graph;
  EXPECT_NE(graph.find("3. Order entry\n   kinds: -\n"), std::string::npos) << graph;
  EXPECT_NE(graph.find("offers: OrderEntryView, OrderEntryAccounts, OrderEntryStrategies, OrderEntryHandOff, "
                       "OrderEntryTicketChecks, RouteBoxes, StopOrderDialogView\n"),
            std::string::npos)
      << graph;
  EXPECT_NE(graph.find("4. Positions\n   kinds: PLWindow"), std::string::npos) << graph;
  EXPECT_NE(graph.find("offers: AccountDetailView, RiskAnalysisView, OptionChartsOpener, MoneyBalancesView, "
                       "MarginRequirementsView, CustomerPLCommandView, CustomerPLCreditView, OptionAnalyticsStation, "
                       "OptionAnalyticsQuotes, OptionAnalyticsOpeners, COptionPositionAnalyticsDlgVector, "
                       "CustomerPLStation, CCustomerPL2Vector, CustomerPLOpener, CustomerPLFrameLinks, "
                       "CustomerPLOwnedWindows, FlexPLOrderSource, FlexPLFilterDesk, CFlexPLHolder, "
                       "CustomerPLOrderDesk, CustomerPLLinkDesk, OptionCalculatorWindows, OptionExerciseWindow\n"),
            std::string::npos)
      << graph;
  EXPECT_NE(graph.find("5. QuoteWatches\n   kinds: QuoteWatch, StockQuoteWatchManager, OptionQuoteWatch, "
                       "IndexQuoteWatch, CurrencyQuoteWatchEx, IntegratedQuoteWatch, QelChart, TimeAndSalesDlg, "
                       "SecurityStatusAlerts, StockAlert, StockAlertManager\n   roles: QuoteSources, HotKeyOrders"),
            std::string::npos)
      << graph;

  ASSERT_TRUE(Start());
  ASSERT_NE(m_app->Areas(), nullptr);
  EXPECT_EQ(m_app->Areas()->Size(), listed.Size());
  EXPECT_EQ(m_app->Areas()->Graph(), graph);
  DocumentWindows *windows = m_app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  for (const char *kind : {"PLWindow", "FlexPL", "AccountDetail", "RiskAnalysis", "Tarv6RiskAnalysis"})
    EXPECT_TRUE(windows->HasKind(kind)) << kind;
  EXPECT_NE(windows->Find<AccountDetailView>(), nullptr);
  EXPECT_NE(windows->Find<RiskAnalysisView>(), nullptr);
  EXPECT_NE(windows->Find<OptionChartsOpener>(), nullptr);
  EXPECT_NE(windows->Find<MoneyBalancesView>(), nullptr);
  EXPECT_NE(windows->Find<MarginRequirementsView>(), nullptr);
  EXPECT_NE(windows->Find<CustomerPLCommandView>(), nullptr);
  EXPECT_NE(windows->Find<CustomerPLCreditView>(), nullptr);
  EXPECT_NE(windows->Find<OptionAnalyticsStation>(), nullptr);
  EXPECT_NE(windows->Find<COptionPositionAnalyticsDlgVector>(), nullptr);
  // The quote watches' area offers the time-and-sales windows' station.
  EXPECT_NE(windows->Find<TimeAndSalesStation>(), nullptr);
  EXPECT_NE(windows->Find<CTimeAndSalesDlgVector>(), nullptr);
  EXPECT_NE(windows->Find<PriceAlertWindowsStation>(), nullptr);
  EXPECT_NE(windows->Find<SecurityStatusAlertsStation>(), nullptr);
  // And the quote watches' and the charts' stations with their open lists;
  // the streaming quotes windows' area its station.
  EXPECT_NE(windows->Find<StockQuoteWatchStation>(), nullptr);
  EXPECT_NE(windows->Find<CStockQuoteWatchVector>(), nullptr);
  EXPECT_NE(windows->Find<QuoteWatchKindsStation>(), nullptr);
  EXPECT_NE(windows->Find<CIntegratedQuoteWatchVector>(), nullptr);
  EXPECT_NE(windows->Find<CQelChartExVector>(), nullptr);
  EXPECT_NE(windows->Find<StreamingQuotesWindowView>(), nullptr);
  EXPECT_NE(windows->Find<StreamingQuoteManagerView>(), nullptr);
  EXPECT_TRUE(m_app->Frame()->IsCommandEnabled(kCmdQelRiskAnalysis));
  // The baskets' area its stations and the index position command.
  EXPECT_NE(windows->Find<SentBasketsView>(), nullptr);
  EXPECT_NE(windows->Find<BasketNetDeltasView>(), nullptr);
  EXPECT_NE(windows->Find<BasketTemplateEditorView>(), nullptr);
  EXPECT_NE(windows->Find<BasketWindowLinks>(), nullptr);
  EXPECT_TRUE(m_app->Frame()->IsCommandEnabled(IndexPositionStation::kCommand));
  // The option windows' area its ticket's and ladders' views and the input
  // dialogs' station, the positions' area the calculators.
  EXPECT_NE(windows->Find<OptionOrderTicketView>(), nullptr);
  EXPECT_NE(windows->Find<OptionLadderView>(), nullptr);
  EXPECT_NE(windows->Find<COptionPointNClickLiteSet>(), nullptr);
  EXPECT_NE(windows->Find<OptionInputsStation>(), nullptr);
  EXPECT_NE(windows->Find<OptionCalculatorWindows>(), nullptr);
}

// Every role a program area declares is found by the start-up's one look-up
// of the document's roles: a role left out of it reaches the area as null,
// and whatever the area builds on it does nothing without a word.
TEST_F(ProgramWiringTest, TheStartUpFindsEveryRoleTheProgramsAreasDeclare) {
  ASSERT_TRUE(Start());
  WindowAreas listed;
  AddProgramWindowAreas(listed);
  std::vector<WindowArea *> order;
  std::string fault;
  ASSERT_TRUE(listed.Order(order, fault)) << fault;
  const ViewSet roles = FindWindowAreaRoles(*m_app->Document());
  for (WindowArea *area : order)
    for (const std::type_index role : area->Declare().roles)
      EXPECT_NE(roles.Get(role), nullptr) << area->Name() << " declares " << TypeName(role);
}

// A module that answers a role through a wider interface offers it under
// the role's own type too, the same object: the areas and the windows find
// it by that type, with nothing in the frame to relay it. The windows' port
// finds the modules' views behind the frame's own.
TEST_F(ProgramWiringTest, TheModulesOfferEachRoleUnderItsOwnType) {
  ASSERT_TRUE(Start());
  CBarDoc &doc = *m_app->Document();
  const ViewSet roles = FindWindowAreaRoles(doc);
  DocumentWindows *windows = doc.Ports().windows;
  ASSERT_NE(windows, nullptr);
  auto *crosses = roles.Find<CrossView>();
  auto *companions = roles.Find<LinkedCompanions>();
  auto *schemes = roles.Find<PointNClickColorSchemes>();
  auto *foundation = roles.Find<FoundationHost>();
  ASSERT_NE(crosses, nullptr);
  ASSERT_NE(companions, nullptr);
  ASSERT_NE(schemes, nullptr);
  ASSERT_NE(foundation, nullptr);
  struct Case {
    const char *role;
    const void *found;
    const void *expected;
    const void *window;
  };
  const Case cases[] = {
      {"CrossIdSource", roles.Find<CrossIdSource>(), static_cast<CrossIdSource *>(crosses),
       windows->Find<CrossIdSource>()},
      {"LinkedTicketRelease", roles.Find<LinkedTicketRelease>(), static_cast<LinkedTicketRelease *>(companions),
       windows->Find<LinkedTicketRelease>()},
      {"PointNClickColorTables", roles.Find<PointNClickColorTables>(), static_cast<PointNClickColorTables *>(schemes),
       windows->Find<PointNClickColorTables>()},
      {"LogonIdentity", roles.Find<LogonIdentity>(), static_cast<LogonIdentity *>(foundation),
       windows->Find<LogonIdentity>()},
      {"QuoteDisplaySettings", roles.Find<QuoteDisplaySettings>(), &doc.QuoteDisplay(),
       windows->Find<QuoteDisplaySettings>()},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.found, c.expected) << c.role;
    EXPECT_EQ(c.window, c.expected) << c.role;
  }
  // A view the frame offers itself is answered by the frame.
  EXPECT_NE(windows->Find<MainWindowView>(), nullptr);
}

// A needed port left empty and a port the table does not know are faults,
// each naming the port; a port of a window not built yet, or a seam the
// document answers itself, may stay empty.
TEST(ProgramWiringFaultsTest, NeededEmptyAndUnlistedPortsAreNamed) {
  const std::vector<ProgramPort> ports = {
      {.port = "A", .filler = "frame", .need = PortNeed::kNeeded, .filled = true},
      {.port = "B", .filler = "frame", .need = PortNeed::kNeeded, .filled = false},
      {.port = "C", .filler = "none: a window", .need = PortNeed::kNotBuiltYet, .filled = false},
      {.port = "D", .filler = "none: own", .need = PortNeed::kOwnDefault, .filled = false},
      {.port = "E", .filler = "", .need = PortNeed::kNeeded, .filled = true},
  };
  EXPECT_EQ(WiringFaults(ports), (std::vector<std::string>{"B: left empty (frame)", "E: not in the wiring table"}));
}

// The releases run once, in the reverse of their registration, the ways in
// before every built part; one registered while they run runs in its turn.
TEST(ReleaseStepsTest, TheWaysInCloseFirstThenTheBuiltPartsGoInReverseOnce) {
  std::vector<std::string> ran;
  ReleaseSteps steps;
  const auto step = [&ran](std::string name) { return [&ran, name] { ran.push_back(name); }; };
  steps.AddWayIn(step("channel"));
  steps.Add(step("frame"));
  steps.Add(step("ports"));
  steps.Add([&] {
    ran.push_back("document");
    steps.Add(step("late"));
  });
  steps.AddWayIn(step("source"));
  steps.Add({});
  EXPECT_FALSE(steps.Empty());
  steps.Run();
  EXPECT_EQ(ran, (std::vector<std::string>{"source", "channel", "document", "late", "ports", "frame"}));
  EXPECT_TRUE(steps.Empty());
  steps.Run();
  EXPECT_EQ(ran.size(), 6u);
}

// A list nobody ran runs as it goes.
TEST(ReleaseStepsTest, AListLeftUnrunRunsAsItGoes) {
  std::vector<int> ran;
  {
    ReleaseSteps steps;
    for (int i = 0; i < 3; ++i)
      steps.Add([&ran, i] { ran.push_back(i); });
  }
  EXPECT_EQ(ran, (std::vector<int>{2, 1, 0}));
}

// A reload of the routes takes the spray routes the settings no longer hold
// out of the main window's order bar and offers the new ones; the other
// routes stay.
TEST_F(ProgramWiringTest, TheOrderBarOffersTheSprayRoutesOfTheLastLoadOnly) {
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "2");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", "FAST|NSDQ,BATS");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "SLOW|EDGX");
  dov::WriteIniString("PingRouteConfig", "PingRouteCount", "1");
  dov::WriteIniString("PingRouteConfig", "PingRoute0", "P1|Yes|NSDQ,ARCA");
  ASSERT_TRUE(Start());
  CBarDoc &doc = *m_app->Document();
  const COrderBar &bar = m_app->Frame()->OrderBar();
  doc.InitPingRoutes();
  const std::vector<std::string> first = bar.Routes();
  for (const char *route : {"DEFAULT", "Ping-P1", "Spray-FAST", "Spray-SLOW"})
    EXPECT_NE(std::find(first.begin(), first.end(), route), first.end()) << route;

  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "2");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", "FAST|ARCA");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "NEW|EDGX");
  doc.InitPingRoutes();
  std::vector<std::string> expected;
  for (const std::string &route : first)
    if (route != "Spray-SLOW")
      expected.push_back(route);
  expected.insert(std::upper_bound(expected.begin(), expected.end(), std::string("Spray-NEW")), "Spray-NEW");
  EXPECT_EQ(bar.Routes(), expected);
}

// The program as it starts at the desk, on the test surface, logged on to
// the local test router, with the local stock quote server for its feed:
// each port answers with what the peers told the station.
class ProgramWiringOnPeers : public ::testing::Test {
protected:
  ProgramWiringOnPeers() { plat::SetLoop(&m_loop); }
  ~ProgramWiringOnPeers() override {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    m_peers.Stop();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  void Start() {
    ASSERT_TRUE(m_peers.Start(m_env));
    UseFakeFramePlatform(m_platform, m_fakes, m_loop, m_surface);
    m_platform.splash = &m_splash;
    m_platform.instance = &m_instance;
    m_platform.logon_password_from_environment = [] { return std::string("pw"); };
    m_app = std::make_unique<CBarApp>(m_platform);
    ASSERT_TRUE(m_app->InitInstance({}));
    m_doc = m_app->Document();
    ASSERT_NE(m_doc, nullptr);
    m_peers.Announce();
    ASSERT_TRUE(RunUntil([&] {
      return m_doc->ResolveDestination("ARCA", "IBM", false, false, false, false, false) == "ARCA" &&
             !m_doc->Router().IsStartupMode();
    })) << m_peers.Router().SessionCount()
        << " router sessions";
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 30'000) { return m_loop.RunUntil(done, ms, 10); }
  template <class View> View *PortView() { return FindWindowView<View>(m_doc->Ports().windows); }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  testkit::ProgramPeers m_peers;
  plat::FakeWindowServices m_fakes;
  NoOtherCopy m_instance;
  NoSplash m_splash;
  AppPlatform m_platform;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<CBarApp> m_app;
  CBarDoc *m_doc = nullptr;
};

TEST_F(ProgramWiringOnPeers, EachPortAnswersWithWhatThePeersToldTheStation) {
  ASSERT_NO_FATAL_FAILURE(Start());

  // The frame's router view: the order router's session is open at the
  // test router.
  auto *routers = PortView<dov::RouterLinksView>();
  ASSERT_NE(routers, nullptr);
  EXPECT_TRUE(routers->OrderRouter().open);
  EXPECT_EQ(routers->OrderRouter().current_host, "127.0.0.1");

  // The frame's quote view: the router's grant connected the stock feed to
  // the local server.
  auto *quotes = PortView<QuoteLinksView>();
  ASSERT_NE(quotes, nullptr);
  ASSERT_TRUE(RunUntil([&] { return quotes->StockQuoteConnected(); })) << "the stock feed never connected";
  EXPECT_EQ(quotes->StockQuoteMachine(), "127.0.0.1");

  // The hot-key window's route choices and the main window's order bar
  // offer the routes the router announced.
  auto *hotKeyRoutes = PortView<HotKeyRouteChoices>();
  ASSERT_NE(hotKeyRoutes, nullptr);
  const std::vector<std::string> stockRoutes = hotKeyRoutes->StockRouteNames();
  for (const char *route : {"INET", "ARCA"}) {
    EXPECT_NE(std::find(stockRoutes.begin(), stockRoutes.end(), route), stockRoutes.end()) << route;
    const std::vector<std::string> &barRoutes = m_app->Frame()->OrderBar().Routes();
    EXPECT_NE(std::find(barRoutes.begin(), barRoutes.end(), route), barRoutes.end()) << route;
  }
  EXPECT_EQ(hotKeyRoutes->ResolveDestination("DEFAULT"), "INET");
}

} // namespace
} // namespace qel
