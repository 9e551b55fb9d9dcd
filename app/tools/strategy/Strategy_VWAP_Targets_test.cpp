/*
 * Checks the share targets, percents, portions, run lengths and paces a Strategy_VWAP works out,
 * by planting values in its public state and comparing results with hand-worked numbers. A test
 * sets the fake clock, makes a strategy from text settings, overwrites run, market or per-second
 * fields, then calls a single calculation or two. The writes come after the strategy is made, so
 * they stand in for what a live run would have gathered. Most tests are tables of rows, and
 * fixture state such as the clock, the parent order, the host's maps and its error boxes carries
 * over from row to row unless a row resets it.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/OrderFills.h"
#include "app/tools/testing/VwapStrategyTest.h"

namespace qel {
namespace {

using testing_strategy::VwapStrategyTest;

// Held ahead of the fixture so that it outlives the strategies the
// fixture's manager tears down.
struct VwapTargetsSecurityHolder {
  // The host is given this object's bare address, so it has to live as long as the host's users
  // do. Being in the first base class, it is built before the VwapStrategyTest base and destroyed
  // after it.
  FakeSecurity m_security{"IBM"};
  std::deque<std::unique_ptr<MasterOrder>> m_otherParents;
};

// The 5,000-share IBM buy with a quoted security; the clock stands at
// 10:00:00 New York unless a test moves it.
class VwapTargetsTest : public VwapTargetsSecurityHolder, public VwapStrategyTest {
protected:
  VwapTargetsTest() {
    // The quote straddles 10.00. The ask matters to the tracked-list test, where 5,000 own shares
    // are valued at 10.01, giving 50,050.
    m_security.bid = 9.99;
    m_security.ask = 10.01;
    m_host.securities["IBM"] = &m_security;
  }

  // Seconds past midnight, the unit of the run's times: At(9, 43, 20) is 35000, which is 800 s
  // after the open at 34200.
  static int32_t At(int hour, int minute, int second) { return hour * 3600 + minute * 60 + second; }
  // Takes seconds past midnight apart again: 35000 gives 9, then 35000 % 3600 = 2600 and 2600 / 60
  // = 43, then 35000 % 60 = 20.
  void SetClock(int32_t seconds) { SetNewYorkTime(seconds / 3600, seconds % 3600 / 60, seconds % 60); }

  // A time-schedule strategy with its portions already worked out: q shares
  // to go after the sync point, children of `size`.
  Strategy_VWAP &Schedule(int32_t sync, int32_t duration, int32_t q, int32_t size = 100,
                          const std::map<std::string, std::string> &settings = {}) {
    // The portion fields are written directly instead of being derived from the parent, so q may
    // differ from the parent's 5,000 shares. The deadline is not set here; tests that depend on it
    // write it themselves.
    Strategy_VWAP &strategy = Make(settings);
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = sync;
    strategy.m_run.m_Duration_Seconds = duration;
    // Both quantities get the same q, which describes a run with no auction portions and nothing
    // done before the sync point.
    strategy.m_run.m_SharesToGoAfterSyncPoint = q;
    strategy.m_run.m_QuantityIntraDay = q;
    strategy.m_run.m_MyOrderSize = size;
    return strategy;
  }

  // A day whose average volume is `perMinute` shares every minute from 09:30
  // (the history's minute entries are cumulative).
  static void LinearHistory(Strategy_VWAP &strategy, int64_t perMinute) {
    // Entry 0 stands for 09:00, so entry 30 is the open and earlier entries are held at 0. With
    // 10,000 a minute, 12:30 is entry 210 and holds 1,800,000, and 16:00 is entry 420 and holds
    // 3,900,000.
    for (int32_t i = 0; i < kVwapMinutesPerArray; ++i)
      strategy.m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(i)] =
          static_cast<int32_t>(std::max<int64_t>(0, i - 30) * perMinute);
    // Marks the planted history as loaded. A test of the unloaded case has to clear the flag after
    // this call, not before.
    strategy.m_market.m_HistoryBuilt = true;
  }
  // Today's market curve: `shares` traded evenly from 09:30:00 to `until`.
  static void EvenMarket(Strategy_VWAP &strategy, int32_t until, int32_t shares) {
    // `until` must be later than the open, because to - from is the divisor below.
    const int32_t from = Strategy_VWAP::SecondIndexFrom(kVwapMarketOpen);
    const int32_t to = Strategy_VWAP::SecondIndexFrom(until);
    // The curve is cumulative, so it stays flat at `shares` after `until` instead of dropping to
    // 0. The product is taken in 64 bits: 1,800,000 shares times 10,800 s is about 19.4 billion,
    // far past an int32_t.
    for (int32_t i = from; i <= kVwapLastSecondIndex; ++i)
      strategy.m_perSecond.m_MarketCumulativeVolume[i] =
          static_cast<int32_t>(int64_t{shares} * std::min(i - from, to - from) / (to - from));
  }

  // Counts matching messages rather than reporting whether there is one, so a test can also catch
  // a notice that was sent twice.
  size_t Notices(const std::string &text) const {
    size_t found = 0;
    for (const auto &message : m_manager.GetTypeXQueue())
      if (message.name == "NOTICE" && message.text.find(text) != std::string::npos)
        ++found;
    return found;
  }
};

// --- the schedule's target

TEST_F(VwapTargetsTest, TimeScheduleTargetsFollowTheClockAndNeverDivideByNothing) {
  // Targets are cut down to whole shares, so 153.998 is 153. With order size 1 in place of 100 the
  // finish hardly moves, and 800 s of about 23,360 s gives just over 154. For the 40 s run, half a
  // run ahead means 20/40 of 4,500, or 2,250 at the very first second.
  struct Case {
    const char *name;
    int32_t sync;
    int32_t duration;
    int32_t q;
    int32_t size;
    int32_t now;
    int32_t expected;
  };
  const Case cases[] = {
      {"09:30:00 exactly: nothing yet", At(9, 30, 0), 0, 4500, 100, At(9, 30, 0), 0},
      {"Q = 0: nothing, and no order interval to divide by", At(9, 30, 0), 0, 0, 100, At(12, 0, 0), 0},
      // Finish 15:59:20 moved later by 800/45 s of the order interval: 153.998.
      {"800 s into a day run", At(9, 30, 0), 0, 4500, 100, At(9, 43, 20), 153},
      {"a sync point before the open schedules from 09:30", At(9, 10, 0), 0, 4500, 100, At(9, 43, 20), 153},
      {"order size 0 counts as 1", At(9, 30, 0), 0, 4500, 0, At(9, 43, 20), 154},
      {"past the end of a 10-minute run: everything", At(10, 0, 0), 600, 4500, 100, At(10, 16, 40), 4500},
      {"a 40 s run is scheduled half a run ahead", At(10, 0, 0), 40, 4500, 100, At(10, 0, 0), 2250},
      {"a 12 s run ends at its midpoint once a third has passed", At(10, 0, 0), 12, 4500, 100, At(10, 0, 6), 4500},
      // Without the floor the finish would fall before the start and the
      // ratio turn negative: nothing would go at the close.
      {"a sync point after 15:59:45: everything", At(15, 59, 50), 0, 4500, 100, At(15, 59, 55), 4500},
  };
  // Several rows share 09:43:20, and a strategy keeps a positive target for its second, so a
  // strategy is set up for every row; a reused one could answer with an earlier row's number.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(c.sync, c.duration, c.q, c.size);
    EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(c.now), c.expected);
  }
}

// The target moves in fourteenths of the order instead of share by share: 1000 * 5 / 14 = 357.1,
// cut to 357. The plain ratio would give 1000 * 555 / 1230 = 451.
TEST_F(VwapTargetsTest, OddLotScheduleMovesInFourteenSteps) {
  m_parentOrder.order.SetQuantity(1000);
  struct Case {
    const char *name;
    int32_t sync;
    int32_t duration;
    int32_t now;
    int32_t expected;
  };
  const Case cases[] = {
      // r = 555 / 1230 = 0.45: five fourteenths, not 451 shares.
      {"mid-run", At(10, 0, 0), 1200, At(10, 9, 15), 357},
      {"after 15:59:00 everything", At(15, 50, 0), 0, At(15, 59, 10), 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(c.sync, c.duration, 1000, 100, {{"UseOddLotSizes", "Y"}});
    // Schedule does not fill in the run's total, so it is set by hand to agree with the parent,
    // which was cut to 1,000 shares above.
    strategy.m_run.m_MasterTotalQuantity = 1000;
    EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(c.now), c.expected);
  }
}

TEST_F(VwapTargetsTest, TargetIsKeptForItsSecondOnlyWhenPositive) {
  Strategy_VWAP &strategy = Schedule(At(9, 30, 0), 0, 0, 100);
  const int32_t now = At(9, 43, 20);
  // A target of 0 is not kept. That is why the change to 4,500 shares shows at once, within the
  // same second, in the next check.
  EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(now), 0);
  strategy.m_run.m_SharesToGoAfterSyncPoint = 4500;
  EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(now), 153);
  strategy.m_run.m_SharesToGoAfterSyncPoint = 9000;
  // The shares to go have doubled, yet the answer is still 153, since the positive target is kept
  // until the clock value passed in changes. One second later the doubled quantity gives roughly
  // 308.
  EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(now), 153);
  EXPECT_GT(strategy.QuantityThatShouldBeDeployedByNow(now + 1), 300);
}

TEST_F(VwapTargetsTest, TimeSliceCountsFromTheLastManualChild) {
  struct Case {
    const char *name;
    int32_t lastManual;
    int32_t now;
    int32_t expected;
  };
  const Case cases[] = {
      // 300 own shares before the manual child, then 200 s of 22777: 36.88 more.
      {"after a manual child", At(9, 40, 0), At(9, 43, 20), 336},
      {"no manual child since the start: the time target", 0, At(9, 43, 20), 153},
      // The manual child came after the schedule's end: the time target, not
      // the 300 shares done before it.
      {"a manual child after the finish", At(15, 59, 50), At(15, 59, 55), 4500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(At(9, 30, 0), 0, 4500, 100, {{"TimeSlice", "Y"}});
    // This array holds the shares of single seconds, not a running total, so one entry at 09:35:00
    // is enough to make 300 shares done before the 09:40:00 manual child.
    strategy.m_perSecond.m_MyVolumePerSecond[Strategy_VWAP::SecondIndexFrom(At(9, 35, 0))] = 300;
    strategy.m_accounting.m_LastManualSlave_secPastMidnight = c.lastManual;
    EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(c.now), c.expected);
  }
}

// The target is the list's completed share of the parent's 5,000 shares, plus 99 shares, less what
// was done at the sync point. One third gives 1666.67 + 99 = 1765.67, cut to 1765. With my own
// shares taken out, 30000 / (160050 - 50050) * 5000 + 99 = 1462.6, cut to 1462. The result is not
// held at zero: with no list it is 0 - 200.
TEST_F(VwapTargetsTest, TrackedListSetsTheShareDone) {
  struct Case {
    const char *name;
    StrategyTrackedTotals totals;
    bool listed;
    int32_t doneAtSync;
    int32_t expected;
  };
  const Case cases[] = {
      // A third of the list done, and 99 shares (0.99 lot) ahead of it.
      {"a third of a list", {1.0, 3.0, false}, true, 0, 1765},
      // My own 5,000 shares at the ask (50,050) come out of the list's total.
      {"a list holding my symbol", {30000, 160050, true}, true, 0, 1462},
      {"less what was done before the sync point", {1.0, 3.0, false}, true, 200, 1565},
      {"a list that is not there sends nothing", {}, false, 200, -200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The host is shared by all rows. Without this the last row would find the list an earlier row
    // left behind instead of a missing one.
    m_host.trackedLists.clear();
    if (c.listed)
      m_host.trackedLists["BR_STA_AB"] = c.totals;
    Strategy_VWAP &strategy = Schedule(At(9, 30, 0), 0, 4500, 100, {{"TrackLizt", "Y"}});
    strategy.m_firstSettings.m_TrackLizt_ID = "BR_STA_AB";
    strategy.m_run.m_SharesDoneAtSyncPoint = c.doneAtSync;
    EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(At(10, 0, 0)), c.expected);
  }
}

// A failed lookup must not be remembered, or a list created after the strategy started would never
// be followed. The ratio is 0 while the list is missing, and 0.5 + 0.0198 = 0.5198 once it is half
// done.
TEST_F(VwapTargetsTest, MissingTrackedListIsLookedForAgainAndFoundLater) {
  Strategy_VWAP &strategy = Schedule(At(9, 30, 0), 0, 4500, 100, {{"TrackLizt", "Y"}});
  strategy.m_firstSettings.m_TrackLizt_ID = "BR_STA_AB";
  EXPECT_EQ(strategy.GetRatioOfCompletion_ofLizt(), 0);
  EXPECT_TRUE(m_trace.Has("Lizt/Basket 'BR_STA_AB' not found."));
  m_host.trackedLists["BR_STA_AB"] = {1.0, 2.0, false};
  EXPECT_NEAR(strategy.GetRatioOfCompletion_ofLizt(), 0.5 + 0.99 * 100 / 5000, 1e-12);
  // One lookup for the miss and one for the hit: the second call really asked the host again.
  EXPECT_EQ(m_host.trackedLookups.size(), 2u);
}

TEST_F(VwapTargetsTest, ANewTrackedIdIsLookedForAfresh) {
  Strategy_VWAP &strategy = Schedule(At(9, 30, 0), 0, 4500, 100, {{"TrackLizt", "Y"}});
  strategy.m_firstSettings.m_TrackLizt_ID = "BR_STA_AB";
  m_host.trackedLists["BR_STA_AB"] = {1.0, 2.0, false};
  // Makes the strategy settle on the old id as a list first. Without this successful lookup there
  // would be no remembered kind for SetLiztID to clear.
  EXPECT_GT(strategy.GetRatioOfCompletion_ofLizt(), 0);
  // Now a driver order: once found as a list, the old id's kind must not
  // keep the new one from being found as a driver.
  MasterOrder driver{"D1Q-BR-9", "IBM", "BUY"};
  m_host.driverOrders["D1Q-BR-9"] = &driver;
  strategy.SetLiztID("D1Q-BR-9");
  EXPECT_EQ(strategy.m_firstSettings.m_TrackLizt_ID, "D1Q-BR-9");
  // Called only for the lookup it performs; the ratio itself is not checked.
  strategy.GetRatioOfCompletion_ofLizt();
  EXPECT_EQ(strategy.m_firstSettings.m_TrackedMaster, &driver);
  EXPECT_FALSE(m_trace.Has("Lizt/Basket 'D1Q-BR-9' not found."));
}

// --- the percent of the market

TEST_F(VwapTargetsTest, IntervalPercentFallsBackToTheScheduleWhenItCannotProject) {
  // A result of 0 is the signal that no percent could be projected. The rows cover missing
  // history, empty intervals, belief factors that would spoil the arithmetic, and volumes too thin
  // to trust.
  struct Case {
    const char *name;
    bool history;
    double belief;
    int32_t now;
    int32_t start;
    int32_t finish;
    int32_t tradedSinceOpen;
  };
  const Case cases[] = {
      {"history not loaded", false, 0, At(12, 30, 0), At(9, 30, 0), At(16, 0, 0), 900000},
      {"09:30:00 exactly", true, 0, At(9, 30, 0), At(9, 30, 0), At(16, 0, 0), 0},
      {"09:30:00 exactly, scheduled from before the open", true, 0, At(9, 30, 0), At(9, 0, 0), At(16, 0, 0), 0},
      {"an empty interval", true, 0, At(12, 30, 0), At(12, 30, 0), At(12, 30, 0), 900000},
      {"a negative belief factor", true, -1, At(12, 30, 0), At(9, 30, 0), At(16, 0, 0), 900000},
      {"a belief factor that cancels its own offset", true, -0.000001, At(12, 30, 0), At(9, 30, 0), At(16, 0, 0),
       900000},
      {"light volume early in the run", true, 0, At(9, 35, 0), At(9, 30, 0), At(16, 0, 0), 20000},
      // 20,000 shares against 1,800,000 expected: a ratio of 0.02 is no day
      // to project from.
      {"an implausible volume ratio", true, 0, At(12, 30, 0), At(9, 30, 0), At(16, 0, 0), 20000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(c.start, 0, 4500);
    LinearHistory(strategy, 10000);
    // Written after LinearHistory, which always sets the flag to true.
    strategy.m_market.m_HistoryBuilt = c.history;
    strategy.m_firstSettings.BelieveTodaysVolume_Factor = c.belief;
    // At 09:30:00 exactly the curve would have no length and EvenMarket would divide by zero, so
    // it is given at least one second.
    EvenMarket(strategy, std::max(c.now, kVwapMarketOpen + 1), c.tradedSinceOpen);
    EXPECT_EQ(strategy.PercentOfMarketThatShouldBeDeployedByNow_Interval(c.now, c.start, c.finish), 0);
  }
}

// The bounds are in percent, not fractions: 4,500 of the day's 3,900,000 shares is 0.115, and
// 4,500 of the 2,100,000 left after 12:30 is 0.214. Ranges are used because the projection blends
// several estimates.
TEST_F(VwapTargetsTest, IntervalPercentProjectsTheDay) {
  struct Case {
    const char *name;
    int32_t traded;
    double low;
    double high;
  };
  const Case cases[] = {
      // Today trades as the history: about 4,500 of a day's 3,900,000 shares,
      // and the remainder against what is left of the day.
      {"a day like the history", 1800000, 0.1, 0.3},
      // Too little volume to judge the ratio: pulled half way to the history.
      {"very little volume", 5000, 0.05, 0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(kVwapMarketOpen, 0, 4500);
    LinearHistory(strategy, 10000);
    EvenMarket(strategy, At(12, 30, 0), c.traded);
    const double percent =
        strategy.PercentOfMarketThatShouldBeDeployedByNow_Interval(At(12, 30, 0), kVwapMarketOpen, kVwapMarketClose);
    EXPECT_TRUE(std::isfinite(percent));
    EXPECT_GT(percent, c.low);
    EXPECT_LT(percent, c.high);
  }
}

TEST_F(VwapTargetsTest, VolumeSpikeIsLeftOutOfTodaysRatio) {
  struct Case {
    const char *name;
    int32_t spike;
    double low;
    double high;
  };
  // A day like the history; a block of 500,000 shares at 11:00 would make it
  // look 28% busier and the percent 20% smaller for the rest of the day.
  const Case cases[] = {
      {"no spike", 0, 0.175, 0.19},
      {"one spike", 500000, 0.17, 0.18},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(kVwapMarketOpen, 0, 4500);
    LinearHistory(strategy, 10000);
    EvenMarket(strategy, At(12, 30, 0), 1800000);
    // The curve is cumulative, so a block at 11:00 has to be added to every later second. Adding
    // it to one entry only would make the volume fall again a second later.
    for (int32_t i = Strategy_VWAP::SecondIndexFrom(At(11, 0, 0)); i <= kVwapLastSecondIndex; ++i)
      strategy.m_perSecond.m_MarketCumulativeVolume[i] += c.spike;
    const double percent =
        strategy.PercentOfMarketThatShouldBeDeployedByNow_Interval(At(12, 30, 0), kVwapMarketOpen, kVwapMarketClose);
    EXPECT_GT(percent, c.low);
    EXPECT_LT(percent, c.high);
    // One spike is within what the time of day allows: the threshold stays.
    EXPECT_DOUBLE_EQ(strategy.m_deployment.m_SpikeMultiplier, c.spike == 0 ? 10 * 0.98 : 10);
  }
}

TEST_F(VwapTargetsTest, MaximumParticipationCapsTheScheduleTarget) {
  // 1,000 shares traded since the run began at 09:30 and 10% allowed: the
  // schedule's 1,000-odd shares by noon are held to 100 at most.
  SetClock(At(12, 0, 0));
  Strategy_VWAP &strategy = Schedule(kVwapMarketOpen, 0, 4500, 100, {{"MaxPercentOfMarketVolume", "10"}});
  EvenMarket(strategy, At(11, 0, 0), 1000);
  // The cap works on volume since the run began, here 1000 - 0. Ten percent of that is the limit
  // of 100 shares.
  strategy.m_market.m_FeedCumulativeVolume = 1000;
  strategy.m_run.m_MarketVolumeAtStartOfThisRun = 0;
  // A time of 0 asks for the target at the current clock, which was set to noon above.
  const int32_t target = strategy.QuantityThatShouldBeDeployedByNow(0);
  EXPECT_LE(target, 100);
  EXPECT_LE(strategy.VolumeThatShouldBeDeployedByNow(0), 4500);
}

// The belief factor is not set by the test; the percent calculation fills it in from the history
// as a side effect, so the percent it returns is ignored. The planted day reaches exactly
// 2,000,000 shares at entry 420, which is 16:00.
TEST_F(VwapTargetsTest, BeliefFactorFollowsTheAverageDailyVolume) {
  Strategy_VWAP &strategy = Schedule(kVwapMarketOpen, 0, 4500);
  for (int32_t i = 0; i < kVwapMinutesPerArray; ++i)
    strategy.m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::max(0, i - 30) * int64_t{2000000} / 390);
  strategy.m_market.m_HistoryBuilt = true;
  strategy.PercentOfMarketThatShouldBeDeployedByNow_Interval(At(9, 35, 0), kVwapMarketOpen, kVwapMarketClose);
  EXPECT_DOUBLE_EQ(strategy.m_firstSettings.BelieveTodaysVolume_Factor, 20.0);
}

// The new value is (multiplier * old + new) / (multiplier + 1), so a large multiplier means slow
// movement. On a fall near the close the multiplier is held to the minutes left: three minutes
// turn 20 into 3, and (3 * 10 + 5) / 4 = 8.75.
TEST_F(VwapTargetsTest, SmoothingFollowsSlowlyAndFallsFastNearTheClose) {
  struct Case {
    const char *name;
    int32_t now;
    double smoothed;
    double multiplier;
    double lastSecond;
    double percent;
    double expected;
  };
  const Case cases[] = {
      {"the first percent is taken as it is", At(10, 0, 0), 0, 0, 0, 10, 10},
      {"a rise within the same second", At(10, 0, 0), 10, 1.25, static_cast<double>(At(10, 0, 0)), 20,
       (1.25 * 10 + 20) / 2.25},
      {"a fall three minutes before the close", At(15, 57, 0), 10, 20, 0, 5, (3 * 10 + 5) / 4.0},
      // Past the close the minutes left are negative: the new percent as it is.
      {"a fall after the close", At(16, 2, 0), 10, 20, 0, 5, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.now);
    Strategy_VWAP &strategy = Make({});
    strategy.m_run.m_SmoothedTargetPercent = c.smoothed;
    strategy.m_run.m_SmoothingMultiplier = c.multiplier;
    strategy.m_run.m_SmoothingLastSecond = c.lastSecond;
    EXPECT_DOUBLE_EQ(strategy.Smooth_TargetPercentOfMarket(c.percent), c.expected);
    // The multiplier is carried into the next call, so a NaN or infinity here would spoil each
    // percent that followed, even if this result looked right.
    EXPECT_TRUE(std::isfinite(strategy.m_run.m_SmoothingMultiplier));
  }
}

TEST_F(VwapTargetsTest, SmoothingStateAdvancesOncePerSecond) {
  Strategy_VWAP &strategy = Make({});
  EXPECT_DOUBLE_EQ(strategy.Smooth_TargetPercentOfMarket(10), 10);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_SmoothingMultiplier, 1.25);
  // A second call within the same second returns a smoothed value but leaves the stored percent at
  // 10. Otherwise the speed of smoothing would depend on how often it is called.
  strategy.Smooth_TargetPercentOfMarket(20);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_SmoothedTargetPercent, 10);
  Advance(1);
  strategy.Smooth_TargetPercentOfMarket(20);
  // The blend uses the multiplier from before the step, 1.25, giving 32.5 / 2.25 = 14.44. Only
  // afterwards does it grow to 1.5.
  EXPECT_DOUBLE_EQ(strategy.m_run.m_SmoothedTargetPercent, (1.25 * 10 + 20) / 2.25);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_SmoothingMultiplier, 1.5);
}

// The price advantage in percent, held to the range, is scaled so that the full range adds 50% to
// the rate. A buy at 9.95 against 10.00 is 0.5% better, half the range of 1, so 10 grows by 25% to
// 12.5. At 9.80 the 2% advantage is held to 1%, giving 15.
TEST_F(VwapTargetsTest, GoodPriceRaisesParticipation) {
  struct Case {
    const char *name;
    bool goAlong;
    const char *side;
    double reference;
    double first;
    double feedVwap;
    double range;
    double expected;
  };
  const Case cases[] = {
      {"a buy half a percent below its first price", true, "BUY", 9.95, 10.00, 0, 1, 12.5},
      {"the advantage is capped at the range", true, "BUY", 9.80, 10.00, 0, 1, 15},
      {"a dearer price changes nothing", true, "BUY", 10.05, 10.00, 0, 1, 10},
      {"a sale above its first price", true, "SELL", 10.05, 10.00, 0, 1, 12.5},
      // Against the first price this buy would be dearer; against the feed's
      // VWAP it is 0.05 cheaper.
      {"the schedule measures against the feed's VWAP", false, "BUY", 9.95, 9.90, 10.00, 1,
       10 + 10 * (0.05 / 9.90 * 100 * 0.5)},
      {"no first price yet", true, "BUY", 9.95, 0, 0, 1, 10},
      {"a negative range", true, "BUY", 9.95, 10.00, 0, -1, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The strategy refers to this parent beyond the loop iteration, so the parent is owned by the
    // holder, which is destroyed after the fixture. A local order would be gone before the
    // strategy is.
    m_otherParents.push_back(std::make_unique<MasterOrder>("S1Q-BR-2", "IBM", c.side));
    Strategy_VWAP &strategy = Make({}, m_otherParents.back().get());
    strategy.m_firstSettings.PercentGoAlong = c.goAlong ? 10 : 0;
    strategy.m_market.m_ReferencePrice = c.reference;
    strategy.m_market.m_FirstReferencePrice = c.first;
    strategy.m_market.m_FeedVWAP = c.feedVwap;
    strategy.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent = c.range;
    strategy.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent = 50;
    EXPECT_NEAR(strategy.GetGoodPriceParticipationPercent(10), c.expected, 1e-9);
  }
}

// The profile row takes the window's volume share: (450000 - 300000) / (500000 - 300000) = 0.75,
// and 0.75 * 4500 = 3375. By the clock it is 300 of 600 s, or 2250. An empty window returns the
// whole 4,500, so that this limit does not hold back the other targets.
TEST_F(VwapTargetsTest, MinimumDurationTargetFollowsVolumeOrTime) {
  struct Case {
    const char *name;
    bool goAlong;
    bool flatHistory;
    int32_t now;
    int32_t start;
    int32_t end;
    int32_t expected;
  };
  const Case cases[] = {
      {"the schedule follows the volume profile", false, false, At(10, 5, 0), At(10, 0, 0), At(10, 10, 0), 3375},
      {"Go-Along follows the clock", true, false, At(10, 5, 0), At(10, 0, 0), At(10, 10, 0), 2250},
      {"no volume in the window: the clock", false, true, At(10, 5, 0), At(10, 0, 0), At(10, 10, 0), 2250},
      {"past the window: all of it", false, false, At(10, 20, 0), At(10, 0, 0), At(10, 10, 0), 4500},
      {"an empty window limits nothing", true, false, At(10, 0, 0), At(10, 0, 0), At(10, 0, 0), 4500},
      {"an empty window limits nothing (schedule)", false, false, At(10, 0, 0), At(10, 0, 0), At(10, 0, 0), 4500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(c.start, 0, 4500);
    strategy.m_firstSettings.PercentGoAlong = c.goAlong ? 10 : 0;
    // Three quarters of 10:00-10:10's volume trades in its first five minutes.
    auto &history = strategy.m_perMinute.m_HistoricalCumulativeVolumeByMinute;
    for (size_t i = 0; i < history.size(); ++i) {
      const int64_t minute = static_cast<int64_t>(i);
      // The three pieces have to meet, since the history is cumulative: entry 60 (10:00) is
      // 300,000 by either formula and entry 65 is 450,000.
      const int64_t value = minute <= 60   ? std::max<int64_t>(0, minute - 30) * 10000
                            : minute <= 65 ? 300000 + (minute - 60) * 30000
                                           : 450000 + (minute - 65) * 10000;
      history[i] = c.flatHistory ? 0 : static_cast<int32_t>(value);
    }
    EXPECT_EQ(strategy.GetMinDurationTarget(c.now, c.start, c.end), c.expected);
  }
}

// --- portions, remaining quantity and its adjustment

TEST_F(VwapTargetsTest, OpeningAndClosingPortionsAreFixedBeforeTheirCutOffs) {
  struct Case {
    const char *name;
    int32_t now;
    const char *onOpen;
    const char *onClose;
    int32_t open;
    int32_t close;
    int32_t intraday;
  };
  const Case cases[] = {
      {"an opening portion before 09:29", At(9, 0, 0), "10", "0", 500, 0, 4500},
      {"rounded down to the lot", At(9, 0, 0), "3.3", "0", 100, 0, 4900},
      {"no opening portion once 09:29 has passed", At(9, 29, 30), "10", "0", 0, 0, 5000},
      {"a closing portion", At(10, 0, 0), "0", "10", 0, 500, 4500},
      {"no closing portion once 15:40 has passed", At(15, 45, 0), "0", "10", 0, 0, 5000},
      {"both", At(9, 0, 0), "10", "20", 500, 1000, 3500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.now);
    Strategy_VWAP &strategy = Make({{"PercentMarketOnOpen", c.onOpen}, {"PercentMarketOnClose", c.onClose}});
    strategy.CalcVolumeOnOpenAndClose();
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen, c.open);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose, c.close);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_ToSend, c.close);
    EXPECT_EQ(strategy.m_run.m_QuantityIntraDay, c.intraday);
    EXPECT_EQ(strategy.m_run.m_SharesToGoAfterSyncPoint, c.intraday);
  }
}

TEST_F(VwapTargetsTest, OpeningPortionBecomesWhatTheOpeningOrdersHold) {
  SetClock(At(9, 0, 0));
  Strategy_VWAP &strategy = Make({{"PercentMarketOnOpen", "10"}});
  strategy.CalcVolumeOnOpenAndClose();
  ASSERT_EQ(strategy.m_run.m_MyVolumeOnOpen, 500);
  // Only 300 of the planned 500 shares got into opening orders. When the portions are worked out
  // again after the open, the other 200 return to the day: 5000 - 300 = 4700.
  strategy.m_run.m_MyVolumeOnOpen_Done = 300;
  SetClock(At(9, 30, 10));
  strategy.CalcVolumeOnOpenAndClose();
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen, 300);
  EXPECT_EQ(strategy.m_run.m_QuantityIntraDay, 4700);
}

// A quantity of zero passes through percentages, order counts and ratios, and has to come out as 0
// at every stage rather than as a division by zero.
TEST_F(VwapTargetsTest, ParentOfNoSharesTargetsNothing) {
  m_parentOrder.order.SetQuantity(0);
  Strategy_VWAP &strategy = Make({{"PercentMarketOnClose", "10"}});
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = kVwapMarketOpen;
  strategy.m_run.m_DeadlineForCompletion_secPastMidnight = kVwapMarketClose;
  EXPECT_EQ(strategy.VolumeThatShouldBeDeployedByNow(0), 0);
  EXPECT_EQ(strategy.m_run.m_SharesToGoAfterSyncPoint, 0);
  EXPECT_EQ(strategy.QuantityThatShouldBeDeployedByNow(At(15, 0, 0)), 0);
}

// The adjustment is partial + previously done - parent: 1000 + 200 - 5000 = -3800. It is not
// raised above 0, so a partial quantity of 6,000 does not let the run exceed the parent.
TEST_F(VwapTargetsTest, PartialQuantityHoldsTheRunToWhatIsAllowed) {
  struct Case {
    const char *name;
    const char *partial;
    int32_t previouslyDone;
    bool outAfterStart;
    int32_t expected;
  };
  const Case cases[] = {
      {"no partial quantity", "0", 0, false, 0},
      {"a partial quantity below the parent", "1000", 200, false, -3800},
      // A confirmed out since the run began counts toward what may go.
      {"an out since the run began", "1000", 200, true, -3799},
      {"a partial quantity above the parent", "6000", 0, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fill is added to the shared parent and stays there for the row after it. That row still
    // expects 0 because its partial quantity is above the parent's size, so a new row placed below
    // has to allow for the extra out.
    if (c.outAfterStart) {
      auto out = std::make_unique<OrderFill>();
      // Digits of the time of day, 10:05:00, not seconds past midnight. It is later than the
      // 10:00:00 at which the strategy is made, so the out counts as coming after the start.
      out->time = 100500;
      out->flags = kFillOut;
      out->fromAdmin = true; // the router's confirmation of a cancel
      m_parentOrder.order.AddFill(std::move(out));
    }
    Strategy_VWAP &strategy = Make({{"PartialQuantityForMaster", c.partial}});
    strategy.m_run.m_PreviouslyDoneQuantity = c.previouslyDone;
    EXPECT_EQ(strategy.GetTargetQuantityAdjustment(), c.expected);
    // Worked out once for the strategy's life.
    strategy.m_PartialQuantity = 1;
    // The partial quantity was changed to 1 just above. Working the value out again would give
    // -4799 in the second row instead of -3800.
    EXPECT_EQ(strategy.GetTargetQuantityAdjustment(), c.expected);
  }
}

TEST_F(VwapTargetsTest, RemainingQuantityLeavesOutTheAuctionPortions) {
  struct Case {
    const char *name;
    int32_t now;
    int32_t expected;
  };
  // 5,000 available, 100 on the close working and 200 still to send there,
  // 300 working at the open, and the adjustment of -400.
  const Case cases[] = {
      {"before 10:00 the opening orders count as working", At(9, 45, 0), 4000},
      {"from 10:00 they no longer do", At(10, 0, 0), 4300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.now);
    Strategy_VWAP &strategy = Make({});
    // Each amount differs, so a term left out shows in the result: 5000 - 100 - 200 - 300 - 400 =
    // 4000, and 4300 when the opening 300 is no longer subtracted.
    strategy.m_run.m_MyVolumeOnClose_InTheMarket = 100;
    strategy.m_run.m_MyVolumeOnClose_ToSend = 200;
    strategy.m_run.m_MyVolumeOnOpen_InTheMarket = 300;
    strategy.m_run.m_MyTargetQuantityAdjustment = -400;
    EXPECT_EQ(strategy.GetRemainingQuantity(), c.expected);
  }
}

// --- the run's length and deadlines

TEST_F(VwapTargetsTest, RunLengthComesFromFinishDurationOrTheClose) {
  struct Case {
    const char *name;
    int32_t sync;
    int32_t finish;
    const char *durationMinutes;
    const char *minDuration;
    const char *goAlong;
    int32_t startOfStrategy;
    int32_t expected;
    // Rows that leave out the last value run at 10:00:00; only the row that starts before the open
    // gives its own time.
    int32_t now = At(10, 0, 0);
  };
  const Case cases[] = {
      {"to the close", At(10, 0, 0), 0, "0", "0", "0", -1, 21600},
      {"Go-Along takes 85% of the time to the close", At(10, 0, 0), 0, "0", "0", "10", -1, 18360},
      {"a sync point before the open counts from 09:30:01", At(8, 20, 0), 0, "0", "0", "0", -1, 23399},
      {"a finish time", At(10, 0, 0), At(11, 0, 0), "0", "0", "0", -1, 3600},
      {"a finish time past the close with a long minimum", At(10, 0, 0), At(15, 50, 0), "0", "400", "0", -1, 21600},
      {"duration minutes count from the starting data", At(10, 0, 0), 0, "30", "0", "0", At(9, 43, 20), 800},
      {"raised to the minimum duration", At(10, 0, 0), 0, "30", "20", "0", At(9, 43, 20), 1200},
      {"a duration already over keeps two seconds", At(10, 0, 0), 0, "10", "0", "0", At(9, 0, 0), 2},
      // Started before the open: no starting data yet.
      {"before the starting data, from the sync point", At(8, 20, 0), 0, "30", "0", "0", -1, 1800, At(9, 0, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.now);
    Strategy_VWAP &strategy = Make(
        {{"DurationMinutes", c.durationMinutes}, {"MinDurationMinutes", c.minDuration}, {"PercentGoAlong", c.goAlong}});
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = c.sync;
    // Follows the rule for early starts: the run itself begins at 09:30:01 when the sync point
    // lies before the open, hence 57600 - 34201 = 23399.
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = c.sync < kVwapMarketOpen ? kVwapMarketOpen + 1 : c.sync;
    strategy.m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight = c.finish;
    strategy.m_run.m_StartOfStrategy_secondsPastMidnight = c.startOfStrategy;
    strategy.Calculate___m_Duration_Seconds();
    EXPECT_EQ(strategy.m_run.m_Duration_Seconds, c.expected);
    EXPECT_EQ(strategy.GetState(), Strategy::kNeverStarted);
  }
}

TEST_F(VwapTargetsTest, FinishTooCloseToTheSyncPointPausesARunningStrategy) {
  Strategy_VWAP &strategy = Make({});
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = At(10, 0, 0);
  // The finish is held twice, as digits and as seconds, and both are set to 10:01:00 so that the
  // messages and the calculation agree.
  strategy.m_firstSettings.FinishTimeMaximum_HHMMSS = 100100;
  strategy.m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight = At(10, 1, 0);
  // A marker value: finding it unchanged at the end shows that an invalid finish pauses the
  // strategy without overwriting the duration.
  strategy.m_run.m_Duration_Seconds = 999;
  strategy.m_State = Strategy::kRunning;
  strategy.Calculate___m_Duration_Seconds();
  EXPECT_EQ(strategy.GetState(), Strategy::kPausedState);
  EXPECT_EQ(strategy.m_run.m_Duration_Seconds, 999);
  EXPECT_EQ(Notices("Invalid Finish Time of 10:01:00 requested, Strategy Paused"), 1u);
  // ASSERT rather than EXPECT, since the lines below index the first box and must not run when
  // there is none.
  ASSERT_EQ(m_host.errBoxes.size(), 1u);
  EXPECT_EQ(m_host.errBoxes[0].second, "Invalid Finish Time");
  EXPECT_NE(m_host.errBoxes[0].first.find("S1Q-BR-1 has been PAUSED !!"), std::string::npos);
  const std::vector<std::string> &lines = strategy.GetCommentary();
  bool banner = false;
  for (const std::string &line : lines)
    banner =
        banner || line.find("!@!@!@!@!@!@!@!@!@!@!@!@!@!@   Finish Time of 10:01:00 is invalid.") != std::string::npos;
  EXPECT_TRUE(banner);
}

// Time left is start + duration - now. A 09:33:20 start plus 30 minutes ends at 10:03:20, leaving
// 200 s, which warns for 5,000 shares but not for the 100 left after an adjustment of -4900. Only
// a deadline that has been reached pauses the strategy.
TEST_F(VwapTargetsTest, LittleTimeLeftWarnsOrPauses) {
  struct Case {
    const char *name;
    const char *durationMinutes;
    int32_t startOfStrategy;
    int32_t adjustment;
    int32_t state;
    const char *title;
  };
  const Case cases[] = {
      {"the deadline has come", "30", At(9, 30, 0), 0, Strategy::kPausedState, "Not enough time left"},
      {"200 s left for 5,000 shares", "30", At(9, 33, 20), 0, Strategy::kRunning, "Very little time left"},
      {"200 s left for 100 shares", "30", At(9, 33, 20), -4900, Strategy::kRunning, nullptr},
      {"400 s left", "30", At(9, 36, 40), 0, Strategy::kRunning, nullptr},
      {"no duration", "0", At(9, 30, 0), 0, Strategy::kRunning, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The host outlives the row, so boxes from an earlier row would upset the count of one below.
    m_host.errBoxes.clear();
    Strategy_VWAP &strategy = Make({{"DurationMinutes", c.durationMinutes}});
    strategy.m_run.m_StartOfStrategy_secondsPastMidnight = c.startOfStrategy;
    strategy.m_run.m_MyTargetQuantityAdjustment = c.adjustment;
    strategy.m_State = Strategy::kRunning;
    strategy.CheckTimeLeftToComplete();
    EXPECT_EQ(strategy.GetState(), c.state);
    if (c.title == nullptr) {
      EXPECT_TRUE(m_host.errBoxes.empty());
    } else {
      ASSERT_EQ(m_host.errBoxes.size(), 1u);
      EXPECT_EQ(m_host.errBoxes[0].second, c.title);
    }
  }
}

// The pace is the strategy's own shares since the sync point divided by the 1,000 s gone, applied
// to the 5,000 still to go. 5,000 done is 5 a second, so 1,000 s more; one share done would need
// 5,000,000 s and is held to 86340, which is 23:59:00. With nothing done there is no pace to
// divide by, so the close is used.
TEST_F(VwapTargetsTest, ExpectedFinishFollowsTheOwnPace) {
  struct Case {
    const char *name;
    int32_t doneAtHalfPast;
    int32_t expected;
  };
  // Synced at 09:43:20, 1,000 s before now (10:00:00); 5,000 shares to go.
  const Case cases[] = {
      {"nothing done yet: the close", 0, kVwapMarketClose},
      {"a share a second", 1000, At(10, 0, 0) + 5000},
      {"a pace that would pass midnight stops at 23:59", 1, 86340},
      {"everything already done by the own run", 5000, At(10, 0, 0) + 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Make({});
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = At(9, 43, 20);
    // The planted shares fall at 09:50:00, inside the span that counts toward the pace. They are
    // not fills of the parent, so the remaining quantity stays at 5,000 in every row.
    strategy.m_perSecond.m_MyVolumePerSecond[Strategy_VWAP::SecondIndexFrom(At(9, 50, 0))] = c.doneAtHalfPast;
    strategy.CalcExpectedFinishTime();
    EXPECT_EQ(strategy.m_deployment.m_ExpectedFinishTime_secPastMidnight, c.expected);
  }
}

// --- what should be working or done

TEST_F(VwapTargetsTest, SchedulePaceGrowsTheOrderSizeToAboutOneOrderEvery15Seconds) {
  struct Case {
    const char *name;
    int32_t q;
    int32_t size;
    int32_t deadline;
    const char *maximum;
    int32_t expectedSize;
    double expectedInterval;
  };
  const Case cases[] = {
      {"40 s between orders: kept", 4500, 100, At(10, 30, 0), "0", 100, 40},
      {"10 s between orders: half as large again", 4400, 200, At(10, 3, 40), "0", 300, 10},
      {"held to the maximum order size", 4400, 200, At(10, 3, 40), "250", 250, 10},
      {"a deadline already passed: not paced", 4400, 200, At(10, 0, 0), "0", 200, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(At(10, 0, 0), 0, c.q, c.size, {{"QuantityMaximum", c.maximum}});
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = c.deadline;
    strategy.VolumeThatShouldBeDeployedByNow(0);
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.expectedSize);
    EXPECT_DOUBLE_EQ(strategy.m_run.m_SecondsBetweenOrders, c.expectedInterval);
  }
}

// Adds one order to the schedule's target so that an order is working before its shares fall due:
// 153 + 100 = 253. Once the run is over the target is all 4,500, but one lot of 100 is held back
// until the deadline is close, here 30 s away.
TEST_F(VwapTargetsTest, DeployedVolumeLeadsTheTargetByOneOrderAndHoldsTheLastLot) {
  struct Case {
    const char *name;
    int32_t sync;
    int32_t duration;
    int32_t now;
    int32_t deadline;
    int32_t expected;
  };
  const Case cases[] = {
      {"the target and one order ahead", At(9, 30, 0), 0, At(9, 43, 20), kVwapMarketClose, 253},
      {"09:30:00 exactly: the lead order only", At(9, 30, 0), 0, At(9, 30, 0), kVwapMarketClose, 100},
      {"the last lot waits for the deadline", At(9, 30, 0), 600, At(10, 0, 0), kVwapMarketClose, 4400},
      {"and goes once it is near", At(9, 30, 0), 600, At(10, 0, 0), At(10, 0, 30), 4500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Schedule(c.sync, c.duration, 4500);
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = c.deadline;
    EXPECT_EQ(strategy.VolumeThatShouldBeDeployedByNow(c.now), c.expected);
    EXPECT_EQ(strategy.m_firstSettings.m_InitialOrderSize, 100);
  }
}

TEST_F(VwapTargetsTest, DeployedVolumeNeedsASecurityAndAnOddLotLeadIsAFourteenth) {
  Strategy_VWAP &unquoted = Schedule(At(9, 30, 0), 0, 4500);
  // By noon the schedule would ask for shares, so the 0 comes from the missing security and not
  // from the clock.
  unquoted.m_pSecurity = nullptr;
  EXPECT_EQ(unquoted.VolumeThatShouldBeDeployedByNow(At(12, 0, 0)), 0);

  m_parentOrder.order.SetQuantity(1000);
  Strategy_VWAP &odd = Schedule(At(9, 30, 0), 0, 1000, 100, {{"UseOddLotSizes", "Y"}});
  odd.m_run.m_MasterTotalQuantity = 1000;
  odd.VolumeThatShouldBeDeployedByNow(At(9, 30, 0));
  // The lead is a fourteenth of the 1,000 shares, 71.4, rounded up to 72, unlike the targets
  // above, which are cut down.
  EXPECT_EQ(odd.m_firstSettings.m_InitialOrderSize, 72);
}

} // namespace
} // namespace qel
