/*
 * Checks the volatility arithmetic on hand-made bars, then the life of a request against a real
 * time and sales processor with a fake feed behind it. The request tests play the service's part
 * themselves: they take the pending id, call the two history callbacks directly and look at the
 * dividends record, the reported steps and what is left of the bars. No bar has to travel through
 * the feed, so each test fixes the exact order of bars, strangers' callbacks and completion.
 */
#include "app/positions/options/OptionVolatilityHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/options/testing/PricedSecurities.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// Keys are the vector's indexes, so the bars walk in the order the closes are written in the test.
std::map<uint64_t, double> VolatilityHistoryBars(const std::vector<double> &closes) {
  std::map<uint64_t, double> bars;
  for (size_t i = 0; i < closes.size(); ++i)
    bars[i] = closes[i];
  return bars;
}

// Works out the expected figure separately from the returns themselves, dividing term by term
// instead of at the end. The results can differ in the last digits, hence the tolerances in the
// tests. It needs at least two returns, or the n - 1 divisor is zero.
double VolatilityHistoryOf(const std::vector<double> &returns) {
  double mean = 0;
  for (double r : returns)
    mean += r / static_cast<double>(returns.size());
  double variance = 0;
  for (double r : returns)
    variance += (r - mean) * (r - mean) / static_cast<double>(returns.size() - 1);
  return std::sqrt(variance) * std::sqrt(252.0) * 100;
}

TEST(OptionVolatilityHistory, VolatilityOfTheBarsPositiveCloses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(HistoricalVolatility({}).has_value());
  EXPECT_FALSE(HistoricalVolatility(VolatilityHistoryBars({100, 101})).has_value()) << "one return";
  EXPECT_FALSE(HistoricalVolatility(VolatilityHistoryBars({100, 0, 101})).has_value()) << "one return over a gap";
  // Only 100 is usable here: zero, negative and NaN closes are all passed over, which leaves no
  // return at all.
  EXPECT_FALSE(HistoricalVolatility(VolatilityHistoryBars({0, -3, nan, 100})).has_value());
  // The third bar is 0: the return from the second runs to the fourth.
  const std::optional<double> gap = HistoricalVolatility(VolatilityHistoryBars({100, 102, 0, 101, 103}));
  ASSERT_TRUE(gap.has_value());
  // Five bars with one gap give three returns: 100 to 102, 102 to 101 over the gap, and 101 to
  // 103.
  EXPECT_NEAR(*gap, VolatilityHistoryOf({std::log(1.02), std::log(101.0 / 102), std::log(103.0 / 101)}), 1e-9);
  // A flat history has no volatility at all.
  EXPECT_NEAR(*HistoricalVolatility(VolatilityHistoryBars({50, 50, 50})), 0, 1e-12);
  // Bars walk in their order, not in the order they came.
  std::map<uint64_t, double> late = {{3, 100}, {1, 110}, {2, 90}};
  // The map sorts by key, so the closes walk as 110, 90, 100 and the returns are 90/110 and
  // 100/90.
  EXPECT_NEAR(*HistoricalVolatility(late), VolatilityHistoryOf({std::log(90.0 / 110), std::log(100.0 / 90)}), 1e-9);
}

TEST(OptionVolatilityHistory, StepIsATenthOfTheVolatilityWithinOneToTen) {
  // The pairs sit on both sides of the limits: 9.99 is still step 1, 99 is cut down to 9 rather
  // than rounded, and 400 is held at 10. Negative and NaN input fall to the lowest step.
  const std::pair<double, int32_t> cases[] = {{0, 1},    {9.99, 1}, {23, 2},
                                              {35, 3},   {99, 9},   {100, 10},
                                              {400, 10}, {-5, 1},   {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto &[volatility, step] : cases)
    EXPECT_EQ(VolatilityStepFor(volatility), step) << volatility;
}

class OptionVolatilityHistoryTest : public ::testing::Test {
protected:
  OptionVolatilityHistoryTest() {
    plat::SetLoop(&loop);
    host.securities = &securities;
    service.Manager().SetStationIdSource([] { return std::string("ST"); });
    service.Manager().CreatePublisher(&feed);
    service.Manager().OnStateChange(&feed);
  }
  ~OptionVolatilityHistoryTest() override {
    // The history's destructor cancels its request, which can reach the service, so it runs while
    // the loop is still installed and the service still exists.
    history.reset();
    plat::ClearLoop(&loop);
  }
  static dov::CTarv5IntervalData Bar(uint16_t key, double close) {
    dov::CTarv5IntervalData bar;
    bar.Key = key;
    bar.IntervalPrice2 = close;
    bar.IntervalPrice1 = close + 1; // an open that differs from the close
    return bar;
  }

  // Declaration order matters from here on: the clock comes before the scoped clock and the loop
  // built on it, and the host and descriptions before the store that takes them.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  plat::ManualLoop loop{clock};
  FakeOptionAnalyticsHost host;
  PricedSecurities securities;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, ::testing::TempDir(), 0};
  FakeTimeAndSalesHost serviceHost;
  dov::testing::FakeExternalFeed5 feed{"feed", 50};
  CTimeAndSalesProcessor service{serviceHost};
  std::vector<int32_t> steps;
  // The callback writes to steps, which is declared earlier and so outlives the history. Being the
  // last member, the history is also built after the store it refers to.
  std::unique_ptr<OptionVolatilityHistory> history =
      std::make_unique<OptionVolatilityHistory>(store, [this](int32_t step) { steps.push_back(step); });
};

TEST_F(OptionVolatilityHistoryTest, AcceptedRequestAssumesTwentyThreeUntilTheAnswer) {
  ASSERT_TRUE(history->Request(&service, "XYZ"));
  const std::string id = history->PendingRequest();
  ASSERT_FALSE(id.empty());
  // The service must know the history as the client of this id, since cancelling goes by client
  // and not by id.
  EXPECT_EQ(service.FindRequest(id)->client, history.get());
  C_Dividends *record = FindStockDividendsRecord(store, "XYZ");
  ASSERT_NE(record, nullptr);
  EXPECT_DOUBLE_EQ(record->m_defaultVolatility, 23);
  // The assumed 23 percent is reported at once as step 2, before a single bar has come.
  EXPECT_EQ(steps, std::vector<int32_t>{2});

  history->OnHistoricalIntervalTrade("other", 1, "XYZ", Bar(1, 500)); // another request's bar
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(1, 100));
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(2, 130));
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(2, 110)); // the same bar again replaces it
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(3, 0));
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(4, 99));
  // Six calls leave four bars: the stranger's is dropped and the second bar with key 2 overwrites
  // the first. The zero close is stored too; it is passed over only when the volatility is worked
  // out.
  EXPECT_EQ(history->Bars().size(), 4u);
  history->OnHistoricalRequestCompletion("other", 0, 136);
  EXPECT_FALSE(history->PendingRequest().empty()) << "another request's end is not ours";
  history->OnHistoricalRequestCompletion(id, 0, 136);
  // The usable closes are 100, 110 and 99, so the returns are ln 1.1 and ln 0.9. That is about 225
  // percent a year, which the step function holds at 10.
  const double expected = VolatilityHistoryOf({std::log(1.1), std::log(99.0 / 110)});
  EXPECT_NEAR(record->m_defaultVolatility, expected, 1e-9);
  EXPECT_EQ(steps.back(), VolatilityStepFor(expected));
  EXPECT_TRUE(history->PendingRequest().empty());
  EXPECT_TRUE(history->Bars().empty());
}

TEST_F(OptionVolatilityHistoryTest, SingleReturnLeavesTheAssumedVolatility) {
  ASSERT_TRUE(history->Request(&service, "XYZ"));
  const std::string id = history->PendingRequest();
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(1, 100));
  history->OnHistoricalIntervalTrade(id, 1, "XYZ", Bar(2, 101));
  history->OnHistoricalRequestCompletion(id, 0, 136);
  // Two closes make one return, too few for a deviation, so the record keeps the assumed figure
  // and no second step is reported. The request is finished all the same.
  EXPECT_DOUBLE_EQ(FindStockDividendsRecord(store, "XYZ")->m_defaultVolatility, 23);
  EXPECT_EQ(steps, std::vector<int32_t>{2});
  EXPECT_TRUE(history->PendingRequest().empty());
}

TEST_F(OptionVolatilityHistoryTest, RefusedRequestChangesNothing) {
  C_Dividends *record = GetStockDividendsRecord(store, "XYZ");
  ASSERT_NE(record, nullptr);
  // Zero differs from the assumed 23, so a refused request that still wrote to the record would
  // show.
  record->m_defaultVolatility = 0;
  EXPECT_FALSE(history->Request(nullptr, "XYZ"));
  EXPECT_FALSE(history->Request(&service, ""));
  EXPECT_DOUBLE_EQ(record->m_defaultVolatility, 0);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(history->PendingRequest().empty());
}

TEST_F(OptionVolatilityHistoryTest, NewRequestCancelsTheOldOneAndItsBars) {
  ASSERT_TRUE(history->Request(&service, "XYZ"));
  const std::string first = history->PendingRequest();
  history->OnHistoricalIntervalTrade(first, 1, "XYZ", Bar(1, 100));
  ASSERT_TRUE(history->Request(&service, "ABC"));
  EXPECT_EQ(service.FindRequest(first), nullptr) << "the old query is cancelled at the service";
  EXPECT_TRUE(history->Bars().empty());
  // This bar carries the first request's id, which no longer matches the pending one for ABC.
  history->OnHistoricalIntervalTrade(first, 1, "XYZ", Bar(2, 100));
  EXPECT_TRUE(history->Bars().empty()) << "late bars of the old request are ignored";
  history->Cancel();
  // Both requests are gone: the first was removed by the second Request, the second by Cancel.
  EXPECT_EQ(service.GetRequestCount(), 0u);
}

} // namespace
} // namespace qel
