/*
 * Runs the shared tables, the account curves and the timer dialog against a fake market in which
 * each test sets the prices, volatilities and rates. Starting a position through the fixture
 * registers its item with the tables. A prep pass then moves it on once its market data is there,
 * and an update pass writes its points into the account's curve. The clock stands still unless a
 * test advances the loop, so a pass ends by the state of its queue and not by time. The later
 * tests move a cached market value and follow the repricing, first by direct calls and then
 * through the dialog's timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMACacheDlg.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/testing/FakePMAMarket.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

constexpr const char *kCall = "XYZ_CALL_JAN27_100";

class PMACacheTest : public ::testing::Test, protected PositionsFixture {
protected:
  // The tables are hooked into the host before a test starts a position, because items register
  // themselves through host.riskCache. The collection goes to the tables so that a price or
  // volatility move can drop the points in the accounts' curves.
  PMACacheTest() {
    host.riskCache = &tables;
    tables.SetPositions(&positions);
    host.riskCustomers = {"A1", "A2"};
  }
  ~PMACacheTest() override {
    // The items outlive the tables (they belong to the fixture's base).
    host.riskCache = nullptr;
  }

  // The account must already exist, as the result of the lookup is used at once. A missing item is
  // reported with its account and symbol before the reference is taken.
  CustomerPositionItem &Item(const std::string &account, const std::string &symbol) {
    CustomerPositionItem *item = positions.FindCustomer(account.c_str())->FindItem(symbol);
    EXPECT_NE(item, nullptr) << account << " " << symbol;
    return *item;
  }
  // Both queues worked until nothing moves.
  void Drain() {
    // Prep comes first because it is the pass that hands ready items to the update queue. In the
    // other order a newly ready item would still be waiting there when the call returns.
    tables.ProcessPrepQueue(0);
    tables.ProcessUpdateQueue(0);
  }
  std::vector<double> Prices(const PMAPoints &points) {
    std::vector<double> prices;
    for (const auto &point : points)
      prices.push_back(point.first);
    return prices;
  }
  std::vector<double> Values(const PMAPoints &points) {
    std::vector<double> values;
    for (const auto &point : points)
      values.push_back(point.second);
    return values;
  }

  plat::FakeClock clock; // does not move by itself: budgets never run out
  // Members are built in the order they are declared: this one takes the clock and the tables take
  // the market, so each has to follow what it refers to.
  plat::ScopedClock scopedClock{clock};
  FakePMAMarket market;
  // The fixed seed makes the watches' random picks the same in every run.
  PMACacheTables tables{market, 1};
};

// --- the account's curve

TEST_F(PMACacheTest, LongStockGivesElevenPointsAndItsWorstLoss) {
  market.Stock("XYZ", 100);
  StartPosition("A1", "XYZ", 100, -10000); // 100 shares that cost 100 each
  CustomerPositionItem &item = Item("A1", "XYZ");
  // An item is in state 2 after registration and in state 3 once both queues have been worked.
  // Unregistering brings it to 0.
  EXPECT_EQ(item.GetRiskCacheState(), 2);
  Drain();
  EXPECT_EQ(item.GetRiskCacheState(), 3);

  const PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  const PMAPoints &curve = cache.UnderlyingCurves().at("XYZ");
  // The same arithmetic always gives the same doubles, so later updates find
  // their points by equality.
  const std::vector<double> prices = {
      85, 88, 91, 94, 97, 100, 103, 106, 109.00000000000001, 112.00000000000001, 114.99999999999999};
  EXPECT_EQ(Prices(curve), prices);
  const std::vector<double> values = Values(curve);
  // The first six prices are whole numbers, so their values compare exactly: 100 x 85 - 10000 =
  // -1500, then 300 more for each 3 % step. Above 100 the prices carry rounding errors, so only
  // the sign is checked there.
  const std::vector<double> firstSix(values.begin(), values.begin() + 6);
  EXPECT_EQ(firstSix, (std::vector<double>{-1500, -1200, -900, -600, -300, 0}));
  EXPECT_TRUE(std::all_of(values.begin() + 6, values.end(), [](double v) { return v > 0; }));
  EXPECT_EQ(cache.GetWorstPoint("XYZ"), (PMAWorstPoint{85, -1500}));
  // The requirement adds up the worst points of the underlyings and keeps their sign, so a loss is
  // negative. With one underlying it equals that worst point.
  EXPECT_DOUBLE_EQ(cache.GetRequirement(), -1500);
  EXPECT_DOUBLE_EQ(positions.FindCustomer("A1")->ComputePMARequirement(nullptr), -1500);
  // A stock is worth its price at every scenario price.
  for (const auto &[price, value] : tables.TheoreticalPrices().at("XYZ"))
    EXPECT_EQ(price, value);
}

TEST_F(PMACacheTest, ChangedQuantityMovesTheCurveByTheDifferenceAndFindsTheNewWorstPoint) {
  market.Stock("XYZ", 100);
  market.Stock("ABC", 50);
  StartPosition("A1", "XYZ", 100, -10000);
  StartPosition("A1", "ABC", 10, -500);
  Drain();
  PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  // Each underlying contributes its own worst point: 100 x 85 - 10000 = -1500 for XYZ and 10 x
  // 42.5 - 500 = -75 for ABC.
  EXPECT_DOUBLE_EQ(cache.GetRequirement(), -1500 - 75);

  // Now short 100: the loss is on the way up. Only re-summing the whole
  // curve finds it; the point at 85 has just become a gain.
  StartPosition("A1", "XYZ", -100, 10000);
  // The item has already been through the prep queue, so it goes straight to the update queue.
  tables.QueueForUpdate(Item("A1", "XYZ"));
  tables.ProcessUpdateQueue(0);
  const PMAWorstPoint worst = cache.GetWorstPoint("XYZ");
  EXPECT_EQ(worst.price, 114.99999999999999);
  // Short 100 shares sold for 10000, the account loses 100 x 115 - 10000 = 1500 at the top point.
  // The tolerance is there because the curve is moved by differences, which can leave a rounding
  // error.
  EXPECT_NEAR(worst.loss, -1500, 1e-9);
  EXPECT_NEAR(cache.GetRequirement(), -1500 - 75, 1e-9);
  EXPECT_NEAR(cache.GetTheoreticalValue("XYZ", 85), 1500, 1e-9);
  // The update changes the existing points in place. Had it missed them by a rounding error, the
  // curve would have grown past eleven.
  EXPECT_EQ(cache.UnderlyingCurves().at("XYZ").size(), 11u);

  // Flat: no loss left on the underlying.
  StartPosition("A1", "XYZ", 0, 0);
  tables.QueueForUpdate(Item("A1", "XYZ"));
  tables.ProcessUpdateQueue(0);
  // Every XYZ point must come back to about 0, so the requirement that remains is ABC's -75 alone.
  EXPECT_NEAR(cache.GetWorstPoint("XYZ").loss, 0, 1e-9);
  EXPECT_NEAR(cache.GetRequirement(), -75, 1e-9);
}

TEST_F(PMACacheTest, UnderlyingValueAtOrJustBelowAPoint) {
  PMACache &cache = Account("A1").GetPMACache();
  cache.SetSymbolValue("XYZ", 100, -40);
  cache.SetSymbolValue("XYZ", 110, -70);
  // The price is passed by reference, hence the named variables: on a match it is moved to the
  // point that was found, and without one it keeps its value. Half a percent below a point still
  // matches and two percent does not. A price above the highest point gives 0.
  double exact = 100;
  EXPECT_DOUBLE_EQ(cache.GetUnderlyingValue("XYZ", exact), -40);
  double halfPercentBelow = 99.5;
  EXPECT_DOUBLE_EQ(cache.GetUnderlyingValue("XYZ", halfPercentBelow), -40);
  EXPECT_EQ(halfPercentBelow, 100);
  double twoPercentBelow = 98;
  EXPECT_DOUBLE_EQ(cache.GetUnderlyingValue("XYZ", twoPercentBelow), 0);
  EXPECT_EQ(twoPercentBelow, 98);
  double above = 111;
  EXPECT_DOUBLE_EQ(cache.GetUnderlyingValue("XYZ", above), 0);
  double unknown = 100;
  EXPECT_DOUBLE_EQ(cache.GetUnderlyingValue("ABC", unknown), 0);
}

// --- registration and readiness

TEST_F(PMACacheTest, SecondRegistrationIsLoggedOnceAndChangesNothing) {
  // Tracing starts before the position does, so the count would also catch a message logged by the
  // first, regular registration.
  dov::ScopedTraceLines trace;
  StartPosition("A1", "XYZ", 100, -10000);
  CustomerPositionItem &item = Item("A1", "XYZ");
  // StartPosition has already registered the item, so this is the second call for one that is
  // still waiting.
  tables.Register(item);
  EXPECT_EQ(tables.PrepQueue(), std::vector<CustomerPositionItem *>{&item});
  const auto lines = trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) {
                            return line.find("PMACache::Register: Called twice on same item") != std::string::npos;
                          }),
            1);
}

TEST_F(PMACacheTest, StockNeedsItsPriceOptionAlsoTheUnderlyingsVolatility) {
  market.Stock("XYZ", 100);
  market.Option(kCall, " XYZ ");
  market.optionValue = [](const std::string &, double price, double) { return std::max(price - 100, 0.0) + 1; };
  StartPosition("A1", "XYZ", 100, -10000);
  StartPosition("A1", kCall, 1, -500);
  // The stock is ready on its last price alone. The count of 2 further down confirms it: the two
  // asks come from the two checks of the option, and the stock's check adds none.
  EXPECT_TRUE(tables.IsItemReady(Item("A1", "XYZ")));
  EXPECT_FALSE(tables.IsItemReady(Item("A1", kCall)));
  EXPECT_EQ(tables.UnderlyingNames().at(kCall), "XYZ"); // trimmed
  // A volatility that stays 0 is asked again on every use.
  EXPECT_FALSE(tables.IsItemReady(Item("A1", kCall)));
  EXPECT_EQ(market.volatilityAsks["XYZ"], 2);

  // With a volatility in place the option passes the prep queue, and the same drain goes on to
  // write its curve.
  market.volatilities["XYZ"] = 30;
  Drain();
  EXPECT_TRUE(tables.PrepQueue().empty());
  EXPECT_EQ(Item("A1", kCall).GetRiskCacheState(), 3);
  // One call at 100: 100 x (max(P - 100, 0) + 1) - 500 at each point, plus
  // the stock; theoretical prices are shared and computed once per price.
  const PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  const PMAPoints &call = cache.SymbolCurves().at(kCall);
  EXPECT_DOUBLE_EQ(call.front().second, -400);
  // At the top price of 115 the option is worth 15 + 1 = 16 a unit, which gives 100 x 16 - 500 =
  // 1100.
  EXPECT_NEAR(call.back().second, 100 * 16 - 500, 1e-9);
  // At 85 the stock loses 1500 and the call 400. The underlying's curve is the sum of both, so its
  // worst point is -1900.
  EXPECT_EQ(cache.GetWorstPoint("XYZ"), (PMAWorstPoint{85, -1900}));
  const int calculations = market.priceCalculations;
  // The quantity is unchanged and all the prices are cached, so a further update must not reach
  // the calculator at all.
  tables.QueueForUpdate(Item("A1", kCall));
  tables.ProcessUpdateQueue(0);
  EXPECT_EQ(market.priceCalculations, calculations);
}

TEST_F(PMACacheTest, OptionsWaitForInterestRatesAndStocksDoNot) {
  dov::ScopedTraceLines trace;
  market.hasRates = false;
  market.Stock("XYZ", 100);
  market.Option(kCall, "XYZ");
  market.volatilities["XYZ"] = 30;
  market.optionValue = [](const std::string &, double price, double) { return std::max(price - 100, 0.0) + 1; };
  StartPosition("A1", "XYZ", 100, -10000);
  StartPosition("A1", kCall, 1, -500);
  // Several passes show that the waiting option stays queued and that the message about rates is
  // still logged only once.
  for (int pass = 0; pass < 3; ++pass)
    Drain();
  EXPECT_EQ(tables.PrepQueue(), std::vector<CustomerPositionItem *>{&Item("A1", kCall)});
  EXPECT_EQ(Item("A1", "XYZ").GetRiskCacheState(), 3);
  const PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  EXPECT_EQ(cache.SymbolCurves().count(kCall), 0u) << "no option valued at 0";
  EXPECT_EQ(cache.SymbolCurves().count("XYZ"), 1u);
  // Only the stock counts so far. An option valued at 0 would have added its full cost of 500 to
  // the loss.
  EXPECT_EQ(cache.GetWorstPoint("XYZ"), (PMAWorstPoint{85, -1500}));
  EXPECT_EQ(market.priceCalculations, 0);
  const auto lines = trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) {
                            return line.find("options on XYZ wait for interest rates") != std::string::npos;
                          }),
            1);

  // Nothing is registered again: the option is still in the prep queue, so the next drain picks it
  // up and brings the worst point to -1500 - 400 = -1900.
  market.hasRates = true;
  Drain();
  EXPECT_TRUE(tables.PrepQueue().empty());
  EXPECT_EQ(Item("A1", kCall).GetRiskCacheState(), 3);
  EXPECT_EQ(cache.GetWorstPoint("XYZ"), (PMAWorstPoint{85, -1900}));
  EXPECT_DOUBLE_EQ(cache.GetRequirement(), -1900);
}

TEST_F(PMACacheTest, FailedOptionPriceStoresNoPoint) {
  market.Stock("XYZ", 100);
  market.Option(kCall, "XYZ");
  market.volatilities["XYZ"] = 30;
  // No option value is set in the market, so the calculation fails. The 0 returned means no price,
  // and it must not be stored, or a later lookup would take it for a real value.
  EXPECT_EQ(tables.GetTheoreticalPrice(kCall, 100), 0);
  EXPECT_EQ(tables.TheoreticalPrices().count(kCall), 0u);
  EXPECT_EQ(tables.GetTheoreticalPrice("NOSUCH", 100), 0); // no security
  EXPECT_EQ(tables.TheoreticalPrices().count("NOSUCH"), 0u);
  // A price that is no positive number prices nothing.
  EXPECT_EQ(tables.GetTheoreticalPrice("XYZ", std::nan("")), 0);
  EXPECT_EQ(tables.GetTheoreticalPrice("XYZ", -5), 0);
  EXPECT_EQ(tables.TheoreticalPrices().count("XYZ"), 0u);
}

TEST_F(PMACacheTest, PrepPassStopsAfterOneRoundWithoutProgress) {
  // Three items whose prices never come: a zero budget, and a budget that a
  // clock standing still never spends, both stop after N + 1 picks.
  StartPosition("A1", "AAA", 1, -1);
  StartPosition("A1", "BBB", 1, -1);
  StartPosition("A1", "CCC", 1, -1);
  ASSERT_EQ(tables.PrepQueue().size(), 3u);
  tables.ProcessPrepQueue(0);
  EXPECT_EQ(tables.LastPrepPicks(), 4);
  tables.ProcessPrepQueue(1.0);
  EXPECT_EQ(tables.LastPrepPicks(), 4);
  // Items that are not ready stay in the queue for a later pass; giving up a round does not drop
  // them.
  EXPECT_EQ(tables.PrepQueue().size(), 3u);
}

TEST_F(PMACacheTest, UnregisterLeavesQueuesAndItsUnderlyingsList) {
  market.Stock("XYZ", 100);
  StartPosition("A1", "XYZ", 100, -10000);
  CustomerPositionItem &item = Item("A1", "XYZ");
  tables.Unregister(item); // waiting in the prep queue
  EXPECT_TRUE(tables.PrepQueue().empty());
  tables.Unregister(item); // in neither queue: nothing changes
  EXPECT_TRUE(tables.PrepQueue().empty());
  EXPECT_TRUE(tables.UpdateQueue().empty());

  // Registering again after the unregistration is allowed and starts the item afresh in the prep
  // queue.
  tables.Register(item);
  Drain();
  ASSERT_EQ(tables.ItemsByUnderlying().at("XYZ").size(), 1u);
  // This is the account's own way out of the cache, as opposed to a direct call on the tables. It
  // also resets the item's state, and the list for XYZ remains as an empty entry.
  positions.FindCustomer("A1")->SetRiskCacheRegistration(false);
  EXPECT_EQ(item.GetRiskCacheState(), 0);
  EXPECT_TRUE(tables.ItemsByUnderlying().at("XYZ").empty());
  // The account's curves stay as they were.
  EXPECT_DOUBLE_EQ(positions.FindCustomer("A1")->GetPMACache().GetRequirement(), -1500);
}

// --- the watches

TEST_F(PMACacheTest, PriceWatchTriggersOnMovesOverOnePercentEitherWay) {
  market.Stock("XYZ", 100);
  StartPosition("A1", "XYZ", 100, -10000);
  Drain();
  PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  ASSERT_DOUBLE_EQ(cache.GetRequirement(), -1500);

  struct Case {
    double market;
    bool queued;
  };
  // The cases run in order, each against the price left by the one before. 101 is exactly 1 % up
  // and so not over the limit; 0 and NaN are no prices. 101.5 replaces 100, and 96.425 is then
  // compared with 101.5, a fall of 5 %.
  const Case cases[] = {{101, false}, {0, false}, {std::nan(""), false}, {101.5, true}, {96.425, true}};
  double cached = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.market);
    market.securities["XYZ"].last = c.market;
    ASSERT_TRUE(tables.WatchPrice()); // one entry: always picked
    EXPECT_EQ(tables.UpdateQueue().size(), c.queued ? 1u : 0u);
    if (c.queued) {
      cached = c.market;
      // Old points are gone until the queued item writes the new ones.
      EXPECT_EQ(tables.TheoreticalPrices().count("XYZ"), 0u);
      EXPECT_EQ(cache.UnderlyingCurves().count("XYZ"), 0u);
      EXPECT_DOUBLE_EQ(cache.GetRequirement(), 0);
      tables.ProcessUpdateQueue(0);
      EXPECT_EQ(cache.UnderlyingCurves().at("XYZ").size(), 11u);
      // This is an exact comparison of doubles, so the form of the expression matters: writing the
      // factor as 0.85 could round differently in the last digit.
      EXPECT_EQ(cache.UnderlyingCurves().at("XYZ").front().first, (-15 / 100.0 + 1) * cached);
    }
    EXPECT_EQ(tables.LastPrices().at("XYZ"), cached);
  }
  // Bought at 100, now 96.425: down 3.575 a share, then 15 % of 96.425.
  EXPECT_NEAR(cache.GetRequirement(), 100 * (0.85 * 96.425 - 100), 1e-9);
}

TEST_F(PMACacheTest, VolatilityWatchReplacesTheVolatilityAndRepricesTheOptions) {
  market.Stock("XYZ", 100);
  market.Option(kCall, "XYZ");
  market.volatilities["XYZ"] = 20;
  market.optionValue = [](const std::string &, double price, double volatility) { return price * volatility / 100; };
  StartPosition("A1", kCall, 1, 0);
  Drain();
  const PMACache &cache = positions.FindCustomer("A1")->GetPMACache();
  // The fake values the option at price x volatility / 100, which is 20 at a price of 100, and one
  // contract multiplies that by 100. The volatility can therefore be read directly from the curve.
  EXPECT_DOUBLE_EQ(cache.GetTheoreticalValue("XYZ", 100), 100 * 20);

  market.volatilities["XYZ"] = 20.2; // 1 %
  ASSERT_TRUE(tables.WatchVolatility());
  EXPECT_TRUE(tables.UpdateQueue().empty());
  // The cached volatility is still 20, since the move to 20.2 was not over 1 %. The fall to 18 is
  // 10 % and triggers.
  market.volatilities["XYZ"] = 18;
  ASSERT_TRUE(tables.WatchVolatility());
  EXPECT_EQ(tables.Volatilities().at("XYZ"), 18);
  tables.ProcessUpdateQueue(0);
  EXPECT_DOUBLE_EQ(cache.GetTheoreticalValue("XYZ", 100), 100 * 18);
}

TEST_F(PMACacheTest, EmptyTablesAreNotWatched) {
  EXPECT_FALSE(tables.WatchPrice());
  EXPECT_FALSE(tables.WatchVolatility());
}

// --- the schedule

class FakePMAStation : public PMACacheDlgHost {
public:
  bool IsStartupMode() const override { return startup; }
  bool IsHouseDeskBranch() const override { return desk; }
  bool IsViewingAllQueues() const override { return all; }
  bool startup = true;
  bool desk = false;
  bool all = false;
};

class PMACacheDlgTest : public PMACacheTest {
protected:
  // The loop shares the fixture's clock, so a test decides with AdvanceMs when timers fire.
  plat::ManualLoop loop{clock};
  FakePMAStation station;
  PMASettings settings;
};

TEST_F(PMACacheDlgTest, StartTimerWorksThePrepQueueThenHandsOverToTheOthers) {
  market.Stock("XYZ", 100);
  StartPosition("A1", "XYZ", 100, -10000);
  PMACacheDlg dlg(tables, station, settings, &loop);
  ASSERT_TRUE(dlg.Create());
  loop.AdvanceMs(5000); // timer 4, still replaying the day
  EXPECT_TRUE(tables.PrepQueue().empty());
  // During startup only the prep queue is worked, so the item has moved on to the update queue and
  // waits there.
  EXPECT_EQ(tables.UpdateQueue().size(), 1u);
  station.startup = false;
  loop.AdvanceMs(5000); // timer 4 again: arms 0 to 3
  loop.AdvanceMs(2000); // timer 1 drains the update queue
  EXPECT_TRUE(tables.UpdateQueue().empty());
  EXPECT_DOUBLE_EQ(positions.FindCustomer("A1")->GetPMACache().GetRequirement(), -1500);

  // A fall from 100 to 90 is well over the watch's 1 %. With 90 as the new base the lowest point
  // is 76.5, so the requirement becomes 100 x (76.5 - 100) = -2350.
  market.securities["XYZ"].last = 90; // the price watch, every second
  loop.AdvanceMs(2000);
  EXPECT_EQ(tables.LastPrices().at("XYZ"), 90);
  loop.AdvanceMs(UINT64_C(60000)); // the update timer comes back within its idle period
  EXPECT_NEAR(positions.FindCustomer("A1")->GetPMACache().GetRequirement(), 100 * (0.85 * 90 - 100), 1e-9);
}

TEST_F(PMACacheDlgTest, NothingRunsWhenDisabledOrForTheDeskViewingAllQueues) {
  StartPosition("A1", "XYZ", 100, -10000);
  market.Stock("XYZ", 100);
  struct Case {
    bool enabled, desk, all;
    bool runs;
  };
  // The desk flag stops the dialog only together with the view of all queues; a desk without that
  // view still runs.
  const Case cases[] = {
      {true, false, false, true}, {false, false, false, false}, {true, true, true, false}, {true, true, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enabled << c.desk << c.all);
    settings.enablePMA = c.enabled;
    station.desk = c.desk;
    station.all = c.all;
    // Puts the item back into the prep queue whatever the case before did with it, so each case
    // starts with the queue filled.
    tables.Unregister(Item("A1", "XYZ"));
    tables.Register(Item("A1", "XYZ"));
    PMACacheDlg dlg(tables, station, settings, &loop);
    ASSERT_TRUE(dlg.Create());
    if (!c.runs)
      dlg.OnTimer(PMACacheDlg::kPrepTimer); // a stray tick is ignored too
    loop.AdvanceMs(5000);
    EXPECT_EQ(tables.PrepQueue().empty(), c.runs);
  }
}

TEST_F(PMACacheDlgTest, CatchUpWorksBothQueuesAndSaysWhatIsLeft) {
  market.Stock("XYZ", 100);
  StartPosition("A1", "XYZ", 100, -10000);
  StartPosition("A1", "NOPRICE", 1, -1);
  PMACacheDlg dlg(tables, station, settings, &loop);
  // CatchUp works without Create, so no timer has to run. XYZ goes through both queues in the one
  // call, and the item without a price is the one left in prep.
  EXPECT_EQ(dlg.CatchUp(), "PrepQ: 1    UpdateQ: 0");
}

} // namespace
} // namespace qel
