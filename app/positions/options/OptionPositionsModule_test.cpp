/*
 * Drives the option positions module by hand, in the document's place. A recording context keeps
 * the services and timer ticks it is given, a fake clock sets the time and a temporary folder
 * takes the checkpoint files. The fixture provides the customer positions and the account index
 * before Connect can look them up; the tests then call the startup, closing and teardown steps
 * they are about. Tests that need other callbacks make a second module and leave the fixture's own
 * one unconnected.
 */
#include "app/positions/options/OptionPositionsModule.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <typeindex>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSecurityAnalytics.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/options/testing/PricedSecurities.h"
#include "app/positions/testing/PositionsFixture.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The document's side of the modules as far as one module needs it.
class RecordingContext : public ModuleContext {
public:
  // Keeps the tick under its id so that a test can fire one beat itself; a second timer with the
  // same id replaces the first.
  void AddTimer(uintptr_t id, std::function<void()> tick) override { timers[id] = std::move(tick); }
  void AddCommand(int, std::function<void()>, std::function<bool()>) override {}
  void AddRouterElement(RouterElementRow) override {}

  std::map<uintptr_t, std::function<void()>> timers;

protected:
  // The type index is the only record of what a stored pointer is, so a service must be looked up
  // by the very type it was provided as.
  void ProvideService(std::type_index type, void *service) override { services[type] = service; }
  void *FindService(std::type_index type) const override {
    auto found = services.find(type);
    return found == services.end() ? nullptr : found->second;
  }

private:
  std::map<std::type_index, void *> services;
};

class OptionPositionsModuleTest : public ::testing::Test, protected PositionsFixture {
protected:
  OptionPositionsModuleTest() {
    securities.stocks = true;
    context.Provide<CustomerPositionCollection>(positions);
    context.Provide<AccountSymbolIndex>(index);
  }

  // Order matters from here on: the fake clock must be in place before the module's constructor
  // reads the time, and the module comes last so that it is destroyed before the securities, the
  // index and the flag its callbacks use.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  testkit::TempDir dir;
  FakeSecurities securities;
  bool startup = true;
  AccountSymbolIndex index;
  RecordingContext context;
  OptionPositionsModule module{{.securities = [this] { return static_cast<Securities *>(&securities); },
                                .optionQuotes = {},
                                .timeAndSales = {},
                                .startupMode = [this] { return startup; }},
                               dir.path()};
};

TEST_F(OptionPositionsModuleTest, OffersItsPartsAndAnswersForTheStation) {
  module.Connect(context);
  EXPECT_EQ(context.Find<COptionPositions>(), &module.Store());
  EXPECT_EQ(context.Find<OptionSymbolDescriptions>(), &module.Descriptions());
  EXPECT_EQ(context.Find<SharedOptionCalculator>(), &module.SharedCalculator());
  EXPECT_EQ(context.Find<OptionAnalyticsHost>(), &module);
  // Peek looks without making, so this shows that offering the calculator in Connect does not
  // create it.
  EXPECT_EQ(module.SharedCalculator().Peek(), nullptr) << "made by its first user";
  EXPECT_EQ(module.GetCustomerPositions(), &positions);
  EXPECT_EQ(module.GetSecurities(), &securities);
  EXPECT_EQ(module.GetTimeAndSalesProcessor(), nullptr);
  EXPECT_FALSE(module.HasOptionQuoteProcessor());
  EXPECT_EQ(module.GetUnderlyingOfRoot("XYZ"), "");
  EXPECT_EQ(module.GetOptionExpirationDate("XYZ_CALL_JAN24_150"), 0);
  EXPECT_TRUE(module.IsStartupMode());
  // The callback is asked on each call, so the change shows without a new Connect.
  startup = false;
  EXPECT_FALSE(module.IsStartupMode());
}

TEST_F(OptionPositionsModuleTest, TheBeatPollsRatesAndTheAccountsSymbolsWaitForTheirKey) {
  module.Connect(context);
  module.OnStartupStep(StartupStep::kOptionPositions);
  COptionPositions &store = module.Store();
  // The key joins two accounts with three underscores. Once the store has a customer under it, a
  // symbol added for EQ1 is kept as a pending refresh.
  store.CustOptionPositions("OPT1___EQ1");
  index.AddAccountSymbol("EQ1", "XYZ");
  EXPECT_EQ(store.PendingRefreshes().size(), 1u);
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    securities.Add(rate.symbol).last = 5;
  ASSERT_EQ(context.timers.count(OptionPositionsModule::kDocumentTimer), 1u);
  // The 16 seconds count from the startup step, so this single beat is just late enough to poll.
  // It also drains the pending refresh, and with nine rates priced the polling ends.
  clock.AdvanceMs(16'000);
  context.timers[OptionPositionsModule::kDocumentTimer]();
  EXPECT_TRUE(store.PendingRefreshes().empty());
  EXPECT_EQ(store.InterestRateCurve().size(), 9u);
  EXPECT_FALSE(store.IsPollingRates());

  module.TearDown();
  // The index belongs to the fixture and goes on taking symbols after the teardown.
  index.AddAccountSymbol("EQ1", "ABC");
  EXPECT_TRUE(store.PendingRefreshes().empty()) << "the store no longer follows the index";
}

TEST_F(OptionPositionsModuleTest, TheCheckpointsAreWrittenOnceAsTheDocumentCloses) {
  module.Connect(context);
  module.Store().EnsureLoaded();
  module.Store().SetInterestRatePoint(30, 4.5);
  module.OnClose(ClosingPart::kOptionPositions);
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kRatesFile)), "30 4.500000|USE_DEFAULT_INTEREST_RATES\r\n");
  // Other text is put in the file so that a second save would show: it would bring the rates line
  // back.
  testkit::WriteAll(dir.File(COptionPositions::kRatesFile), "kept\r\n");
  module.OnClose(ClosingPart::kOptionPositions);
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kRatesFile)), "kept\r\n");
}

TEST_F(OptionPositionsModuleTest, PortfolioMarginPartsAreHandedOutAndTakenBack) {
  RiskPriceCache *installedCache = nullptr;
  OptionAnalyticsServices *installedAnalytics = nullptr;
  bool desk = true, all = true;
  OptionPositionsModule pma{
      {.securities = [this] { return static_cast<Securities *>(&securities); },
       .optionQuotes = {},
       .timeAndSales = {},
       .startupMode = [this] { return startup; },
       .houseDeskBranch = [&] { return desk; },
       .viewingAllQueues = [&] { return all; },
       .installRiskPriceCache = [&](RiskPriceCache *cache) { installedCache = cache; },
       .installOptionAnalytics = [&](OptionAnalyticsServices *analytics) { installedAnalytics = analytics; }},
      dir.path()};
  pma.Connect(context);
  EXPECT_EQ(installedCache, &pma.PMATables());
  EXPECT_EQ(installedAnalytics, &pma.SecurityAnalytics());
  EXPECT_EQ(context.Find<PMACacheTables>(), &pma.PMATables());
  EXPECT_TRUE(pma.IsHouseDeskBranch() && pma.IsViewingAllQueues());

  // The loop is declared after the module and so dies before it; TearDown must therefore drop the
  // dialog before the loop is cleared.
  plat::ManualLoop loop{clock};
  // Set before the startup step, because that step passes the current loop to the dialog.
  plat::SetLoop(&loop);
  EXPECT_EQ(pma.GetPMACacheDlg(), nullptr);
  pma.OnStartupStep(StartupStep::kPMACacheDlg);
  ASSERT_NE(pma.GetPMACacheDlg(), nullptr);
  EXPECT_NE(pma.GetPMACacheDlg()->GetWindow(), 0u);
  EXPECT_FALSE(pma.GetPMACacheDlg()->MayRun()) << "the desk viewing all queues";
  PMACacheDlg *made = pma.GetPMACacheDlg();
  pma.OnStartupStep(StartupStep::kPMACacheDlg);
  EXPECT_EQ(pma.GetPMACacheDlg(), made) << "once per document";

  pma.TearDown();
  EXPECT_EQ(installedCache, nullptr);
  EXPECT_EQ(installedAnalytics, nullptr);
  EXPECT_EQ(pma.GetPMACacheDlg(), nullptr);
  plat::ClearLoop(&loop);
}

TEST_F(OptionPositionsModuleTest, HedgesAndRiskReportsPriceWithTheSharedCalculator) {
  PricedSecurities priced;
  const std::string call = "XYZ_CALL_JAN27_100";
  priced.Add(call).underlying = "XYZ";
  priced.Add("XYZ").last = 100;
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    priced.Add(rate.symbol).last = 4;
  OptionPositionsModule options{{.securities = [&] { return static_cast<Securities *>(&priced); }}, dir.path()};
  options.Connect(context);
  ASSERT_EQ(context.Find<OptionGreeksCalculator>(), &options.GreeksCalculator());
  ASSERT_EQ(context.Find<PMAReportServices>(), &options.ReportServices());
  EXPECT_EQ(options.ReportServices().GetCreditLimitProcessor(), nullptr) << "no credit-limit server";

  // The report's price of the call becomes its market, and the hedge's
  // greeks find the volatility back from it, on one calculator.
  RiskOptionPricer *pricer = options.ReportServices().GetSharedCalculator();
  ASSERT_NE(pricer, nullptr);
  double value = 0;
  // Prices at an underlying of 100 and a volatility of 25; with the result as the option's mid,
  // the implied volatility must come back within 0.2 of 25.
  ASSERT_EQ(pricer->CalculatePrice(call, 100, 25, value), 0);
  EXPECT_NE(options.SharedCalculator().Peek(), nullptr);
  priced.Add(call).mid = value;
  OptionGreeks greeks;
  ASSERT_EQ(options.GreeksCalculator().CalculateGreeks(*priced.Find(call, 0), 100, greeks), 0);
  EXPECT_NEAR(greeks.impliedVolatility, 25, 0.2);
  EXPECT_GT(greeks.delta, 0.3);
  EXPECT_LT(greeks.delta, 1);

  // A security with no market leaves the greeks as they were.
  OptionGreeks untouched{1, 2, 3, 4, 5};
  greeks = untouched;
  EXPECT_NE(options.GreeksCalculator().CalculateGreeks(priced.Add("XYZ_PUT_JAN27_90"), 100, greeks), 0);
  EXPECT_EQ(greeks.delta, untouched.delta);
  // The fixture's index outlives this local module, so the follower must come off before the
  // module goes.
  options.TearDown();
}

// A root the option feed has announced values its series at one share per
// unit; a root it has not, and any text that is no root, value nothing.
TEST_F(OptionPositionsModuleTest, ARootTheFeedKnowsDeliversOneSharePerUnit) {
  FakeOptionQuoteHost host;
  COptionFutureQuoteProcessor quotes(host, dir.path());
  // Announces the root; no Connect is needed, since the root questions go straight to the source
  // callbacks.
  quotes.PutUnderlyingSymbol("XYZ", "XYZ");
  OptionPositionsModule options{{.securities = [this] { return static_cast<Securities *>(&securities); },
                                 .optionQuotes = [&] { return &quotes; }},
                                dir.path()};
  const struct {
    const char *root;
    double value;
  } cases[] = {{"XYZ", 1}, {"xyz", 1}, {"ABC", 0}, {"", 0}, {"XYZ_CALL", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(options.GetRootStockValue(c.root), c.value) << c.root;

  // The descriptions ask the module back for the root of the series, here XYZ, and its value of 1
  // becomes the multiplier.
  EXPECT_EQ(options.Descriptions().DescribeOptionSeries("XYZ_JAN27_100").deliverableMultiplier, 1)
      << "a known root's series can be valued";
  EXPECT_EQ(options.Descriptions().DescribeOptionSeries("ABC_JAN27_100").deliverableMultiplier, 0);
  // Without a Connect there is no follower to take off, and no install callback is set, so little
  // is left to undo here.
  options.TearDown();
}

} // namespace
} // namespace qel
