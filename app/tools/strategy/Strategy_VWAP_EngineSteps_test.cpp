/*
 * Checks the engine's steps one by one: a test fills a pass record and the strategy's settings by
 * hand, calls a step, and compares the verdict, the record and the strategy afterwards. Most tests
 * walk a table of rows, with a new strategy for each row so that run state from one row cannot
 * colour the next. The fixture's parent, security, host and sender are shared by the rows of a
 * test, so a row sets or clears what it depends on there. Where a rule is spread over neighbouring
 * steps, they are called in the pass's order on one record, stopping at the first kEndPass.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/testing/VwapEngineTest.h"

// The engine pass one step at a time: each test drives one step of the table
// over a pass record it fills, so a step's rule shows without the steps
// before it. The whole pass is tested in Strategy_VWAP_Engine_test.cpp.
namespace qel {
namespace {

using testing_strategy::PinnedVwap;

class VwapEngineStepTest : public testing_strategy::VwapEngineFixture {
protected:
  // A derived destructor runs before the base fixture's members are destroyed, so strategies held
  // by the base can still be read here. The one-argument std::remove is the file deletion of
  // <cstdio>, not the algorithm; its result is ignored, so a commentary file that was never
  // written does no harm.
  ~VwapEngineStepTest() override {
    for (Strategy *strategy : m_made)
      if (!strategy->m_CommentaryFileName.empty())
        std::remove(strategy->m_CommentaryFileName.c_str());
  }

  // A running buy of the 5,000-share parent at 10.00, the commentary window
  // open so that passing status lines show; sends are refused.
  PinnedVwap &Fresh(std::map<std::string, std::string> settings = {}) {
    // The settings map is taken by value and moved on, so a caller can pass a braced list or
    // nothing at all.
    PinnedVwap &strategy = MakePinned(std::move(settings));
    // Noting the strategy here is what gets its commentary file deleted at teardown; one made
    // directly through MakePinned would leave its file behind.
    m_made.push_back(&strategy);
    return strategy;
  }
  // Fields not set here keep the record's defaults, zero quantities and false flags, so a test
  // fills in just what its step reads. A step called alone therefore sees 0 for any figure an
  // earlier step would have supplied.
  VwapEnginePass Pass(int32_t now, int32_t lot = 100) {
    VwapEnginePass pass;
    // The record points at the fixture's shared parent without owning it. Tests that need an exact
    // number of children put a parent of their own in its place.
    pass.parent = &m_parent;
    pass.now = now;
    pass.lot = lot;
    return pass;
  }
  // Plain pointers without ownership: the strategies must stay alive until the destructor above
  // has read their file names.
  std::vector<Strategy *> m_made;
};

constexpr VwapEngineVerdict kGoOn = VwapEngineVerdict::kGoOn;
constexpr VwapEngineVerdict kEndPass = VwapEngineVerdict::kEndPass;

TEST_F(VwapEngineStepTest, StepsRunInTheirOrderUnderDistinctNames) {
  const std::span<const VwapEngineStep> steps = Strategy_VWAP::EngineSteps();
  // The first and last numbers are pinned, so a step added at either end of the table has to be
  // reflected here.
  EXPECT_STREQ(steps.front().number, "1");
  EXPECT_STREQ(steps.back().number, "44");
  std::vector<std::string> names;
  double previous = 0;
  for (const VwapEngineStep &step : steps) {
    SCOPED_TRACE(step.number);
    // Numbers are compared as decimals, which puts 16.1 before 16.2 and both before 17. The
    // comparison is strict, so a repeated number fails, and so would a 16.10 after 16.1, since
    // both read as the same value.
    const double number = std::stod(step.number);
    EXPECT_GT(number, previous);
    previous = number;
    EXPECT_NE(step.run, nullptr);
    // The name is looked up before it is added, so a step is compared with those before it.
    // std::count compares a std::string with a C string here, which goes by content and not by
    // address.
    EXPECT_EQ(std::count(names.begin(), names.end(), step.name), 0);
    names.emplace_back(step.name);
  }
}

// 1: only a starting or running strategy with a parent and no open dialog
// works; the step fills the pass's parent and clock.
TEST_F(VwapEngineStepTest, RunningOnlyAdmitsStartingAndRunningStrategies) {
  const struct {
    const char *name;
    int32_t state;
    uint64_t dialog;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"never started", Strategy::kNeverStarted, 0, kEndPass},
      {"start pending", Strategy::kStartPending, 0, kGoOn},
      {"running", Strategy::kRunning, 0, kGoOn},
      {"paused", Strategy::kPausedState, 0, kEndPass},
      {"done", Strategy::kDoneState, 0, kEndPass},
      {"running with the adjust window open", Strategy::kRunning, 7, kEndPass},
  };
  // 10:20:00 is 10 * 3600 + 20 * 60 = 37200 seconds past midnight, the value the step must put
  // into pass.now.
  SetNewYorkTime(10, 20, 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_State = c.state;
    strategy.m_pOpenDialog = c.dialog;
    // The record is left empty on purpose of this test: a parent, clock or symbol found in it
    // afterwards can only have come from the step.
    VwapEnginePass pass;
    EXPECT_EQ(strategy.EngineRunningOnly(pass), c.verdict);
    // The record is looked at only when the pass goes on. What it holds after kEndPass is left
    // open, so later code must not rely on it.
    if (c.verdict == kGoOn) {
      EXPECT_EQ(pass.parent, &m_parent);
      EXPECT_EQ(pass.now, 37200);
      EXPECT_STREQ(pass.symbol, "IBM");
    }
    // The strategy stays in m_made until teardown, so the row's non-zero dialog value is cleared
    // before the row is left.
    strategy.m_pOpenDialog = 0;
  }
}

// 4: after 15:59:56 the strategy is done and every child is cancelled once,
// by the move to Done for a running strategy, by the step otherwise.
TEST_F(VwapEngineStepTest, EndOfDayCancelsEachChildOnce) {
  // 15:59:56 is 57540 + 56 = 57596 and still works; one second later ends the pass. The boundary
  // is strict, and a change to "at or after" would fail the first row.
  const struct {
    const char *name;
    int32_t now;
    int32_t state;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"15:59:56 still works", 57596, Strategy::kRunning, kGoOn},
      {"15:59:57 running", 57597, Strategy::kRunning, kEndPass},
      {"15:59:57 start pending", 57597, Strategy::kStartPending, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_State = c.state;
    // The sender is shared by the rows, so its list is emptied before the child of this row is
    // made.
    m_sender.cancelled.clear();
    WorkingChild(strategy, 100);
    // Nothing here takes the children of earlier rows off the shared parent. The child just made
    // is the last one, and counting by its name keeps the others out of the result.
    const std::string child = m_parent.GetSlaves().back()->GetName();
    VwapEnginePass pass = Pass(c.now);
    EXPECT_EQ(strategy.EngineEndOfDay(pass), c.verdict);
    // The count must be exactly 1, which catches a missed cancel as well as a second one when both
    // the move to Done and the step would cancel the same child.
    EXPECT_EQ(std::count(m_sender.cancelled.begin(), m_sender.cancelled.end(), child), c.verdict == kEndPass ? 1 : 0);
    if (c.verdict == kEndPass) {
      EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
    }
  }
}

// 5: the lot, and a Go-Along deadline that is estimated again after four
// minutes.
TEST_F(VwapEngineStepTest, LotFollowsTheOddLotRuleAndTheRoundLot) {
  // A round lot of 0 means unknown and falls back to 100. With odd lots allowed, a parent of 1,000
  // shares gets a lot of 1, while 1,400 is already large enough to keep the round lot.
  const struct {
    const char *name;
    bool oddLots;
    int32_t total;
    int32_t roundLot;
    int32_t lot;
  } cases[] = {
      {"round lot unknown", false, 5000, 0, 100},
      {"round lot of 10", false, 5000, 10, 10},
      {"odd lots on a small parent", true, 1000, 100, 1},
      {"odd lots at the threshold", true, 1400, 100, 100},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_secondSettings.UseOddLotSizes = c.oddLots;
    strategy.m_run.m_MasterTotalQuantity = c.total;
    strategy.m_secondSettings.m_RoundLotSize = c.roundLot;
    // The lot starts at 0 and not at the record's default of 100; otherwise the rows expecting 100
    // would pass even if the step set nothing.
    VwapEnginePass pass = Pass(37200, 0);
    EXPECT_EQ(strategy.EngineLotAndGoAlongDeadline(pass), kGoOn);
    EXPECT_EQ(pass.lot, c.lot);
  }
}

// An estimate 240 seconds old is kept and one of 241 seconds is dropped. With a Go-Along percent
// of 0 the deadline stays however old it is: the last row is 7,200 seconds old. Clearing means
// setting 0, the value on which EngineDeadline works out a new deadline.
TEST_F(VwapEngineStepTest, GoAlongDeadlineIsClearedAfterFourMinutes) {
  const struct {
    double goAlong;
    int32_t estimatedAt;
    bool cleared;
  } cases[] = {
      {10, 37200 - 240, false},
      {10, 37200 - 241, true},
      {0, 30000, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.estimatedAt);
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.PercentGoAlong = c.goAlong;
    strategy.m_run.m_DeadlineEstimatedAt = c.estimatedAt;
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = 50000;
    VwapEnginePass pass = Pass(37200);
    strategy.EngineLotAndGoAlongDeadline(pass);
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, c.cleared ? 0 : 50000);
  }
}

// 6: more committed than the parent allows ends the pass after cancelling
// the excess; with nothing open there is nothing to cancel.
TEST_F(VwapEngineStepTest, OverCommitmentCancelsOnlyWithSomethingOpen) {
  const struct {
    const char *name;
    int32_t remaining;
    bool childOpen;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"nothing over", 0, false, kGoOn},
      {"over with nothing open", -100, false, kGoOn},
      {"over with a child open", -100, true, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    // A remaining quantity of -100 means 100 shares more are committed than the parent allows. The
    // excess by itself does not end the pass; an open child is needed too, because the verdict
    // goes with having something to cancel.
    strategy.remaining = c.remaining;
    if (c.childOpen)
      WorkingChild(strategy, 200);
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineOverCommitment(pass), c.verdict);
    // The loop does not clear m_trace; the rows that expect no message stand before the one that
    // does. The amount told is the excess of 100, not the 200 shares of the open child.
    EXPECT_EQ(m_trace.Has("Quantity is Over-Committed by 100"), c.verdict == kEndPass);
  }
}

// 7 and 8: a changed limit cancels every child; a changed quantity is told
// as the change of what is open and the new open total.
TEST_F(VwapEngineStepTest, ParentChangesAreToldAndActedOn) {
  {
    PinnedVwap &strategy = Fresh();
    WorkingChild(strategy, 100);
    // The remembered limit equals the parent's 10.00, so the step must leave the working child
    // alone. Without this half, a step that cancels on every pass would go unnoticed.
    strategy.m_run.m_LimitPrice = 10.00;
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineParentLimitPrice(pass), kGoOn);
    EXPECT_TRUE(m_sender.cancelled.empty());
    // The change is made on the remembered side: the step compares the two prices, so 9.50
    // remembered against the parent's 10.00 looks the same as a parent that was just changed.
    strategy.m_run.m_LimitPrice = 9.50;
    EXPECT_EQ(strategy.EngineParentLimitPrice(pass), kGoOn);
    // The parent's new limit has to be remembered by the step. If it were not, the next pass would
    // see the same difference and cancel the children again.
    EXPECT_EQ(strategy.m_run.m_LimitPrice, 10.00);
    EXPECT_EQ(m_sender.cancelled.size(), 1u);
    EXPECT_TRUE(Told(strategy, "Limit Price of Master Order has changed from"));
  }
  // The parent holds 5,000 shares. A remembered 4,000 is told as a rise of 1,000; a remembered
  // 6,000 is a fall, written in parentheses and not with a minus sign.
  const struct {
    int32_t knownTotal;
    const char *told;
  } cases[] = {
      {5000, nullptr},
      {4000, "Quantity of Master Order has changed by 1,000 to 5,000"},
      {6000, "Quantity of Master Order has changed by (1,000) to 5,000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.knownTotal);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MasterTotalQuantity = c.knownTotal;
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineParentQuantity(pass), kGoOn);
    EXPECT_EQ(strategy.m_run.m_MasterTotalQuantity, 5000);
    if (c.told != nullptr) {
      EXPECT_TRUE(Told(strategy, c.told));
      // A changed quantity moves the sync point to the time of the pass. An unchanged one must
      // leave it at the 36000 the strategy came with, or what was done since then would be
      // measured from the wrong moment.
      EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, 37200);
    } else {
      EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, 36000);
    }
  }
}

// 9: the limit counts the parent's children, whoever sent them.
TEST_F(VwapEngineStepTest, ChildOrderLimitHaltsAtTheLimit) {
  // The limit is reached at equality: 2 children under a limit of 3 go on, 3 end the pass. A limit
  // of 0 does not mean unlimited; it halts with no child at all, and so does a negative one.
  const struct {
    int32_t limit;
    int children;
    VwapEngineVerdict verdict;
  } cases[] = {
      {3, 2, kGoOn},
      {3, 3, kEndPass},
      {0, 0, kEndPass},
      {-1, 0, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.limit);
    // A parent local to the row gives an exact child count, which the shared parent, gathering
    // children from row to row, could not. The record's pointer to it is good only until the end
    // of the row.
    MasterOrder parent{"S1Q-BR-9", "IBM", "BUY"};
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.m_ChildOrderLimit = c.limit;
    for (int i = 0; i < c.children; ++i)
      parent.AddSlave(std::make_unique<SlaveOrder>(100, &parent, strategy.m_SerialNumber));
    VwapEnginePass pass = Pass(37200);
    pass.parent = &parent;
    // The host is shared, so its boxes are cleared to count those of this call: one when the limit
    // halts the strategy, none otherwise.
    m_host.errBoxes.clear();
    EXPECT_EQ(strategy.EngineChildOrderLimit(pass), c.verdict);
    EXPECT_EQ(m_host.errBoxes.size(), c.verdict == kEndPass ? 1u : 0u);
    if (c.verdict == kEndPass) {
      EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
    }
  }
}

// 10: a pass at the end of the interval is still throttled; the next one
// runs and starts a new interval.
TEST_F(VwapEngineStepTest, ThrottleLetsOnePassThroughPerInterval) {
  constexpr int64_t kLast = 1000;
  // In the record's 100-ns units this is 3 seconds. With the last pass at 1000, a pass at 30001000
  // is still held and one at 30001001 goes through.
  constexpr int64_t kInterval = 30000000;
  const struct {
    int64_t systemTime;
    VwapEngineVerdict verdict;
  } cases[] = {
      {kLast, kEndPass},
      {kLast + kInterval - 1, kEndPass},
      {kLast + kInterval, kEndPass},
      {kLast + kInterval + 1, kGoOn},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.systemTime);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_LastEnginePassTime = kLast;
    strategy.m_run.m_EnginePassInterval = kInterval;
    VwapEnginePass pass = Pass(37200);
    pass.systemTime = c.systemTime;
    EXPECT_EQ(strategy.EngineThrottle(pass), c.verdict);
    // Only a pass that goes through moves the stored time. If held passes moved it as well, calls
    // arriving more often than the interval would push its end away again and again and no pass
    // would run.
    EXPECT_EQ(strategy.m_run.m_LastEnginePassTime, c.verdict == kGoOn ? c.systemTime : kLast);
  }
}

// 11 to 14: the times of day that hold the pass, and the windows of the two
// auction portions.
TEST_F(VwapEngineStepTest, TimesOfDayGateThePassAndMakeAuctionPortionsDue) {
  // Both ends of each window are left out: 33300 (09:15:00) and 34140 (09:29:00) are outside the
  // opening window, as 56100 and 56400 are for the closing one. Missing the opening window ends
  // the pass until 09:30:00, while outside the closing window the pass simply goes on without a
  // portion.
  const struct {
    const char *name;
    int32_t now;
    VwapEngineVerdict verdict;
    bool open;
    bool close;
  } cases[] = {
      {"09:14:59", 33299, kEndPass, false, false},
      {"09:15:00 before the opening window", 33300, kEndPass, false, false},
      {"09:15:01 opening window", 33301, kGoOn, true, false},
      {"09:28:59 opening window", 34139, kGoOn, true, false},
      {"09:29:00 after it", 34140, kEndPass, false, false},
      {"09:30:00 open", 34200, kGoOn, false, false},
      {"15:35:00 before the closing window", 56100, kGoOn, false, false},
      {"15:35:01 closing window", 56101, kGoOn, false, true},
      {"15:39:59 closing window", 56399, kGoOn, false, true},
      {"15:40:00 after it", 56400, kGoOn, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MyVolumeOnOpen = 300;
    strategy.m_run.m_MyVolumeOnClose_ToSend = 400;
    VwapEnginePass pass = Pass(c.now);
    VwapEngineVerdict verdict = strategy.EngineBefore0915(pass);
    // The opening step must run before the gate that follows it: among the rows before 09:30:00,
    // those that go on are the ones with an opening portion due. With the two swapped, the gate
    // would not yet know of the portion.
    if (verdict == kGoOn) {
      strategy.EngineOpeningAuction(pass);
      verdict = strategy.EngineBeforeTheOpen(pass);
    }
    if (verdict == kGoOn)
      strategy.EngineClosingAuction(pass);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(pass.atTheOpen, c.open);
    EXPECT_EQ(pass.atTheClose, c.close);
    EXPECT_EQ(pass.auction, c.open ? 300 : c.close ? 400 : 0);
    // The portion is booked as soon as it falls due, before anything is sent: the opening one as
    // sent, the closing one by taking its 400 out of what is to be sent. That keeps a later pass
    // in the same window from taking it again.
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_thatWasSent, c.open ? 300 : 0);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_ToSend, c.close ? 0 : 400);
  }
}

// 15: a refused auction portion is due again: its bookkeeping is undone.
TEST_F(VwapEngineStepTest, RefusedAuctionPortionIsUndone) {
  const struct {
    const char *name;
    bool open;
    bool refuse;
    int32_t openSent;
    int32_t closeSent;
    int32_t closeToSend;
  } cases[] = {
      {"opening refused", true, true, 0, 0, 0},
      {"opening sent", true, false, 300, 0, 0},
      {"closing refused", false, true, 0, 0, 400},
      {"closing sent", false, false, 0, 400, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    VwapEnginePass pass = Pass(c.open ? 33400 : 56200);
    pass.auction = c.open ? 300 : 400;
    pass.atTheOpen = c.open;
    pass.atTheClose = !c.open;
    // The sent figures are set to what the auction steps leave behind when a portion falls due,
    // since those steps are not run here.
    strategy.m_run.m_MyVolumeOnOpen_thatWasSent = c.open ? 300 : 0;
    strategy.m_run.m_MyVolumeOnClose_thatWasSent = c.open ? 0 : 400;
    m_sender.refuse = c.refuse;
    // The pass ends whether the portion was sent or refused, so the verdict does not tell the two
    // apart; the bookkeeping below does. A refused closing portion goes from 400 sent back to 0
    // sent and 400 to send.
    EXPECT_EQ(strategy.EngineAuctionSend(pass), kEndPass);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_thatWasSent, c.openSent);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_thatWasSent, c.closeSent);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_ToSend, c.closeToSend);
  }
  // With no portion due the step does nothing and lets the pass go on to its ordinary sending.
  PinnedVwap &strategy = Fresh();
  VwapEnginePass pass = Pass(40000);
  EXPECT_EQ(strategy.EngineAuctionSend(pass), kGoOn);
}

// 16.1: a start time ahead waits; a passed one starts the run once.
TEST_F(VwapEngineStepTest, DelayedStartWaitsThenStartsTheRunOnce) {
  // The wait runs to the later of the two start times: at 37200 with 37260 and 37500 set, 300
  // seconds remain, told as 5.00 minutes. A wait for the minimum is told when the clock is on a
  // quarter minute, as 37200 is and 37201 is not.
  const struct {
    const char *name;
    int32_t now;
    int32_t minimum;
    int32_t hosted;
    int32_t runStart;
    VwapEngineVerdict verdict;
    int32_t runStartAfter;
    const char *told;
  } cases[] = {
      {"no start time", 37200, 0, 0, 0, kGoOn, 0, nullptr},
      {"minimum ahead on a quarter minute", 37200, 37800, 0, 0, kEndPass, 0, "* Will start in 10.00 minutes"},
      {"minimum ahead between quarters", 37201, 37800, 0, 0, kEndPass, 0, nullptr},
      {"hosted ahead is told every pass", 37201, 0, 37231, 0, kEndPass, 0, "* Will start in 0.50 minutes"},
      {"the later of the two counts", 37200, 37260, 37500, 0, kEndPass, 0, "* Will start in 5.00 minutes"},
      {"passed: the run starts now", 37200, 37000, 0, 0, kGoOn, 37200, nullptr},
      {"passed with a run under way", 37200, 37000, 0, 36000, kGoOn, 36000, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = c.minimum;
    strategy.m_firstSettings.m_HostedStartTime_secondsPastMidnight = c.hosted;
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = c.runStart;
    strategy.m_StatusText.clear();
    VwapEnginePass pass = Pass(c.now);
    EXPECT_EQ(strategy.EngineDelayedStart(pass), c.verdict);
    // A run start of 0 means the run has not begun, and the passing of the start time fills it
    // with now. A start already there is kept at 36000, as later passes would otherwise move it
    // forward. With no start time set it stays 0.
    EXPECT_EQ(strategy.m_run.m_StartOfThisRun_secondsPastMidnight, c.runStartAfter);
    if (c.told != nullptr) {
      EXPECT_TRUE(Told(strategy, c.told));
    } else {
      EXPECT_FALSE(Told(strategy, "Will start in"));
    }
  }
}

// 16.2: a buy starts at or below its trigger, a sale at or above; no last
// price or no trigger price waits.
TEST_F(VwapEngineStepTest, TriggerPriceStartsOnTheRightSideOfTheMarket) {
  // A trigger of -1 takes the previous close as the price: with a close of 10.50 and a last price
  // of 10.00 a buy starts. A trigger of 0 means there is none. A missing price is 0 and must wait,
  // or a buy would take it for a very low market.
  const struct {
    const char *name;
    char side;
    double trigger;
    double last;
    double previousClose;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"no trigger", 'B', 0, 10.00, 0, kGoOn},
      {"buy above the trigger waits", 'B', 9.90, 10.00, 0, kEndPass},
      {"buy at the trigger starts", 'B', 10.00, 10.00, 0, kGoOn},
      {"sale below the trigger waits", 'S', 10.10, 10.00, 0, kEndPass},
      {"sale above the trigger starts", 'S', 9.90, 10.00, 0, kGoOn},
      {"no last price waits", 'S', 9.90, 0, 0, kEndPass},
      {"previous close as the trigger", 'B', -1, 10.00, 10.50, kGoOn},
      {"previous close unknown waits", 'B', -1, 10.00, 0, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_Side = c.side;
    strategy.m_secondSettings.TriggerPrice = c.trigger;
    strategy.m_run.m_LastPrice = c.last;
    m_security.previousClose = c.previousClose;
    VwapEnginePass pass = Pass(37201);
    EXPECT_EQ(strategy.EngineTriggerPrice(pass), c.verdict);
    // The flag is set when a trigger was present and met. A strategy without a trigger goes on
    // with the flag still false, so the flag does not mean "may start".
    EXPECT_EQ(strategy.m_run.m_TriggerReached, c.trigger != 0 && c.verdict == kGoOn);
  }
}

// 17: the deadline of the run: the duration from the sync point (or from
// now before the open, or from a later start time), never past 15:59:40.
TEST_F(VwapEngineStepTest, DeadlineIsFixedOnceFromTheRightBase) {
  // From the sync point 36000 + 3600 gives 39600. A sync point of 30000 lies before the open, so
  // the base is now: 37200 + 3600 = 40800. A start time of 38000 gives 41600. From 56000 the sum
  // would be 59600 and is held to 57580, which is 15:59:40. A deadline that is not 0 is left as it
  // is.
  const struct {
    const char *name;
    int32_t now;
    int32_t sync;
    int32_t startMinimum;
    int32_t duration;
    int32_t known;
    int32_t deadline;
  } cases[] = {
      {"already fixed", 37200, 36000, 0, 3600, 40000, 40000},
      {"duration from the sync point", 37200, 36000, 0, 3600, 0, 39600},
      {"sync point before the open: from now", 37200, 30000, 0, 3600, 0, 40800},
      {"a later start time is the base", 37200, 36000, 38000, 3600, 0, 41600},
      {"no duration: the default, held to 15:59:40", 37200, 36000, 0, 0, 0, 57580},
      {"held to 15:59:40", 37200, 56000, 0, 3600, 0, 57580},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = c.sync;
    strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = c.startMinimum;
    strategy.m_run.m_Duration_Seconds = c.duration;
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = c.known;
    VwapEnginePass pass = Pass(c.now);
    EXPECT_EQ(strategy.EngineDeadline(pass), kGoOn);
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, c.deadline);
  }
}

// 20: the delay holds sending until its second.
TEST_F(VwapEngineStepTest, DelayHoldsSendingUntilItEnds) {
  // The second named is the first one that sends again: 37200 at 37200 goes on. With one second
  // left the status is blank, and the countdown is told from two seconds up.
  const struct {
    int32_t resumeAt;
    VwapEngineVerdict verdict;
    const char *status;
  } cases[] = {
      {0, kGoOn, nullptr},
      {37200, kGoOn, nullptr},
      {37201, kEndPass, "*  "},
      {37202, kEndPass, "* Delay for 2 more seconds"},
      {37260, kEndPass, "* Delay for 60 more seconds"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.resumeAt);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_ResumeAfterDelayUntil_secPastMidnight = c.resumeAt;
    strategy.m_StatusText.clear();
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineDelay(pass), c.verdict);
    if (c.status != nullptr) {
      // The match is tied to the end of the line because text may come before it. The two extra
      // blanks keep the expected status apart from that text.
      EXPECT_TRUE(strategy.GetCommentaryStatus().ends_with(std::string("  ") + c.status))
          << strategy.GetCommentaryStatus();
    }
  }
}

// 21: the close portion counts as far as it went out, less what was
// cancelled of it; a portion planned but not yet sent is in none of the
// parent's quantities, so it is not taken off.
TEST_F(VwapEngineStepTest, ParentQuantitiesCountTheClosePortionThatWentOut) {
  // Of 500 sent and 200 cancelled, 300 count. The planned row shows that 500 still to be sent
  // leave both figures alone: 4,500 remaining stay 4,500 and do not become 4,000. A negative
  // remainder becomes 0, so later steps do not size a child from it.
  const struct {
    const char *name;
    int32_t closeSent, closeCancelled, closeToSend, remaining;
    int32_t closeReal, yetToBeSent;
  } cases[] = {
      {"nothing at the close", 0, 0, 0, 5000, 0, 5000},
      {"sent to the close", 500, 0, 0, 4500, 500, 4500},
      {"less what was cancelled of it", 500, 200, 0, 4500, 300, 4500},
      {"planned, not sent", 0, 0, 500, 4500, 0, 4500},
      {"over-committed: nothing left to send", 0, 0, 0, -100, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MyVolumeOnClose_thatWasSent = c.closeSent;
    strategy.m_run.m_MyVolumeOnClose_CXL = c.closeCancelled;
    strategy.m_run.m_MyVolumeOnClose_ToSend = c.closeToSend;
    strategy.m_run.m_SharesDoneAtSyncPoint = 700;
    strategy.remaining = c.remaining;
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineParentQuantities(pass), kGoOn);
    EXPECT_EQ(pass.closeReal, c.closeReal);
    EXPECT_EQ(pass.yetToBeSent, c.yetToBeSent);
    EXPECT_EQ(pass.previouslyDone, 700);
  }
}

// 23: what counts toward the target: executed, unacknowledged and working
// shares less what was done before the sync point, at the auctions and by
// hand; never below 0.
TEST_F(VwapEngineStepTest, ActualQuantityLeavesOutWhatDoesNotCount) {
  // In the third row 1000 + 0 + 200 comes in and 300 + 100 + 200 goes off, which leaves 600. The
  // last row would be 100 - 500 = -400 and is held at 0; a negative figure would make the
  // shortfall against the target too large.
  const struct {
    const char *name;
    int32_t executed, unAcked, inMarket, previouslyDone, closeReal, openDone, manual;
    int32_t actual;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, 0, 0},
      {"executed and working", 300, 100, 200, 0, 0, 0, 0, 600},
      {"less the earlier and the auctions", 1000, 0, 200, 300, 100, 200, 0, 600},
      {"less manual children", 500, 0, 0, 0, 0, 0, 200, 300},
      {"never below 0", 100, 0, 0, 500, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MyVolumeOnOpen_Done = c.openDone;
    strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity = c.manual;
    VwapEnginePass pass = Pass(37200);
    pass.masterExQuan = c.executed;
    pass.unAcked = c.unAcked;
    pass.masterInMarket = c.inMarket;
    pass.previouslyDone = c.previouslyDone;
    pass.closeReal = c.closeReal;
    EXPECT_EQ(strategy.EngineActualQuantity(pass), kGoOn);
    EXPECT_EQ(pass.actual, c.actual);
  }
}

// 25 and 28: the initial size goes once nothing was done or is out since
// the sync point; no size is larger than what is left.
TEST_F(VwapEngineStepTest, InitialSizeResetAndSizesHeldToWhatIsLeft) {
  // Executions equal to those before the sync point, with nothing working, clear the initial size.
  // With 250 left, the next size and the order size both drop to 250, while the initial size stays
  // at 500. With 0 left the sizes are kept, as cutting them would leave an order size of 0.
  const struct {
    const char *name;
    int32_t executed, previouslyDone, inMarket, yetToBeSent;
    int32_t initialAfter, nextAfter, orderSizeAfter;
  } cases[] = {
      {"nothing since the sync point", 300, 300, 0, 5000, 0, 400, 300},
      {"executions since", 400, 300, 0, 5000, 500, 400, 300},
      {"a child working", 300, 300, 100, 5000, 500, 400, 300},
      {"less left than a child", 400, 300, 0, 250, 500, 250, 250},
      {"nothing left leaves the sizes", 400, 300, 0, 0, 500, 400, 300},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.m_InitialOrderSize = 500;
    strategy.m_run.m_QuantityOfNextOrderToBeSent = 400;
    strategy.m_run.m_MyOrderSize = 300;
    VwapEnginePass pass = Pass(37200);
    pass.masterExQuan = c.executed;
    pass.previouslyDone = c.previouslyDone;
    pass.masterInMarket = c.inMarket;
    pass.yetToBeSent = c.yetToBeSent;
    EXPECT_EQ(strategy.EngineResetInitialOrderSize(pass), kGoOn);
    EXPECT_EQ(strategy.EngineNoChildOverWhatIsLeft(pass), kGoOn);
    EXPECT_EQ(strategy.m_firstSettings.m_InitialOrderSize, c.initialAfter);
    EXPECT_EQ(strategy.m_run.m_QuantityOfNextOrderToBeSent, c.nextAfter);
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.orderSizeAfter);
  }
}

// 26: the maximum show from a percent of what is left (raised to the order
// size and the largest order) or from shares, in whole lots; both set or
// neither leaves it unset.
TEST_F(VwapEngineStepTest, MaximumShowIsSetOnceInWholeLots) {
  // 10 percent of 5,000 gives 500. 1 percent gives 50, which is raised to the order size of 300,
  // or to the largest order of 750 and then cut to 700 in lots of 100. 0 stands for unset, and
  // EngineMaximumShowLimit takes it as no maximum.
  const struct {
    const char *name;
    double percent;
    int32_t shares;
    int32_t orderSize;
    int32_t maximum;
    int32_t known;
    int32_t show;
  } cases[] = {
      {"percent of what is left", 10, 0, 100, 0, 0, 500},
      {"percent raised to the order size", 1, 0, 300, 0, 0, 300},
      {"percent raised to the largest order", 1, 0, 100, 750, 0, 700},
      {"shares in whole lots", 0, 1250, 100, 0, 0, 1200},
      {"both set", 10, 1000, 100, 0, 0, 0},
      {"neither set", 0, 0, 100, 0, 0, 0},
      {"already set", 10, 0, 100, 0, 900, 900},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.PercentMaxShow = c.percent;
    strategy.m_firstSettings.SharesMaxShow = c.shares;
    strategy.m_run.m_MyOrderSize = c.orderSize;
    strategy.m_firstSettings.QuantityMaximum = c.maximum;
    strategy.m_run.m_MaxShowQuantity = c.known;
    VwapEnginePass pass = Pass(37200);
    pass.yetToBeSent = 5000;
    EXPECT_EQ(strategy.EngineMaximumShow(pass), kGoOn);
    EXPECT_EQ(strategy.m_run.m_MaxShowQuantity, c.show);
  }
}

// 27: a limit more than five cents away from the market's side keeps the
// strategy out; the time it went out of the market is kept until it is
// back.
TEST_F(VwapEngineStepTest, LimitAwayFromTheMarketKeepsTheStrategyOut) {
  // A buy is measured from the bid and a sale from the ask. A buy at 9.95 under a bid of 9.99 is 4
  // cents away: it goes on, but the time is already noted. At 9.90 the gap is 9 cents and the pass
  // ends. A limit of 0 means none.
  const struct {
    const char *name;
    char side;
    double limit;
    double bid, ask;
    VwapEngineVerdict verdict;
    int32_t outSince;
  } cases[] = {
      {"buy at the bid", 'B', 9.99, 9.99, 10.01, kGoOn, 0},
      {"buy a little under the bid", 'B', 9.95, 9.99, 10.01, kGoOn, 37200},
      {"buy far under the bid", 'B', 9.90, 9.99, 10.01, kEndPass, 37200},
      {"sale at the ask", 'S', 10.01, 9.99, 10.01, kGoOn, 0},
      {"sale far over the ask", 'S', 10.10, 9.99, 10.01, kEndPass, 37200},
      {"no limit", 'B', 0, 9.99, 10.01, kGoOn, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_Side = c.side;
    strategy.m_run.m_LimitPrice = c.limit;
    m_security.bid = c.bid;
    m_security.ask = c.ask;
    VwapEnginePass pass = Pass(37200);
    EXPECT_EQ(strategy.EngineLimitOutOfMarket(pass), c.verdict);
    EXPECT_EQ(strategy.m_run.m_LimitOutOfMarketSince, c.outSince);
    if (c.verdict == kEndPass) {
      EXPECT_TRUE(Told(strategy, "prevents market participation."));
    }
  }
}

// 29 and 30: nothing counts before the open; after it the target is held to
// what is to go, and more than 100 shares over it ends the pass.
TEST_F(VwapEngineStepTest, TargetAndTooMuch) {
  // 34200 is 09:30:00 itself and still counts as before the open, so needed stays 0 despite a
  // target of 1,000. With 400 to go the target is held to 400, and 400 - 300 leaves 100. An excess
  // of exactly 100 is tolerated; 101 ends the pass.
  const struct {
    const char *name;
    int32_t now;
    int32_t target;
    int32_t toGo;
    int32_t actual;
    int32_t needed;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"before the open", 34200, 1000, 5000, 300, 0, kGoOn},
      {"short of the target", 37200, 1000, 5000, 300, 700, kGoOn},
      {"held to what is to go", 37200, 1000, 400, 300, 100, kGoOn},
      {"100 over", 37200, 1000, 5000, 1100, -100, kGoOn},
      {"101 over", 37200, 1000, 5000, 1101, -101, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.target = c.target;
    strategy.m_run.m_SharesToGoAfterSyncPoint = c.toGo;
    VwapEnginePass pass = Pass(c.now);
    pass.actual = c.actual;
    EXPECT_EQ(strategy.EngineTarget(pass), kGoOn);
    EXPECT_EQ(strategy.EngineTooMuch(pass), c.verdict);
    EXPECT_EQ(pass.needed, c.needed);
  }
}

// 31: early in a long run with few children the child is capped at the
// largest order (at least the order size).
TEST_F(VwapEngineStepTest, EarlyRunCapsTheChild) {
  // Counted from 36000 to a deadline of 39600, 36100 is about 3 percent of the run and capped,
  // while 36600 is about 17 percent and free. In the short run 36010 is just 10 percent along, so
  // it is the length of 100 seconds that lifts the cap.
  const struct {
    const char *name;
    int32_t now;
    int32_t deadline;
    int children;
    int32_t needed;
    int32_t after;
  } cases[] = {
      {"early", 36100, 39600, 0, 1000, 200},          {"past 15 percent", 36600, 39600, 0, 1000, 1000},
      {"five children", 36100, 39600, 5, 1000, 1000}, {"short run", 36010, 36100, 0, 1000, 1000},
      {"under the cap", 36100, 39600, 0, 150, 150},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The number of children decides the cap, so the row needs a parent that starts with none.
    MasterOrder parent{"S1Q-BR-8", "IBM", "BUY"};
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.QuantityMaximum = 200;
    strategy.m_run.m_MyOrderSize = 100;
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = c.deadline;
    for (int i = 0; i < c.children; ++i)
      parent.AddSlave(std::make_unique<SlaveOrder>(100, &parent, strategy.m_SerialNumber));
    VwapEnginePass pass = Pass(c.now);
    pass.parent = &parent;
    pass.needed = c.needed;
    EXPECT_EQ(strategy.EngineEarlyRunCap(pass), kGoOn);
    EXPECT_EQ(pass.needed, c.after);
  }
}

// 33: the maximum show holds what is out: the child shrinks to the room
// left, and with no room it is blocked.
TEST_F(VwapEngineStepTest, MaximumShowLimitShrinksOrBlocksTheChild) {
  // The room is the maximum less what is in the market: 1000 - 700 leaves 300 of the 500 needed,
  // and the 200 cut off are not counted as blocked. With 1,200 out the room is -200, sendQuan
  // becomes negative, and blocked is 500 + 200 = 700. Code reading sendQuan must expect values
  // below 0.
  const struct {
    const char *name;
    int32_t show;
    int32_t inMarket;
    int32_t needed;
    int32_t sendQuan;
    int32_t blocked;
  } cases[] = {
      {"no maximum", 0, 900, 500, 500, 0},
      {"room for all", 1000, 300, 500, 500, 0},
      {"room for some", 1000, 700, 500, 300, 0},
      {"no room", 1000, 1000, 500, 0, 500},
      {"more out than the maximum", 1000, 1200, 500, -200, 700},
      {"nothing needed", 1000, 1200, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MaxShowQuantity = c.show;
    VwapEnginePass pass = Pass(37200);
    pass.masterInMarket = c.inMarket;
    pass.needed = c.needed;
    EXPECT_EQ(strategy.EngineMaximumShowLimit(pass), kGoOn);
    EXPECT_EQ(pass.sendQuan, c.sendQuan);
    EXPECT_EQ(pass.blocked, c.blocked);
  }
}

// 34, 36 and 37: whole lots with the odd part of what is left; the last odd
// shares as they are; never more than is left.
TEST_F(VwapEngineStepTest, ChildSizeFollowsTheLotAndWhatIsLeft) {
  // 250 is cut to 200 in lots of 100, but with 5,050 left the odd 50 goes along and makes 250, so
  // that no odd rest remains at the end. 700 with 650 left comes down to 650. With nothing left q
  // still holds 100, so the verdict must be heeded before q is used.
  const struct {
    const char *name;
    int32_t sendQuan;
    int32_t yetToBeSent;
    int32_t lot;
    int32_t q;
    VwapEngineVerdict verdict;
  } cases[] = {
      {"whole lots", 250, 5000, 100, 200, kGoOn},
      {"odd part of what is left goes along", 250, 5050, 100, 250, kGoOn},
      {"the last odd shares", 50, 50, 100, 50, kGoOn},
      {"more than is left", 700, 650, 100, 650, kGoOn},
      {"nothing left: the pass ends", 100, 0, 100, 100, kEndPass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MyOrderSize = 100;
    VwapEnginePass pass = Pass(37200, c.lot);
    pass.sendQuan = c.sendQuan;
    pass.yetToBeSent = c.yetToBeSent;
    VwapEngineVerdict verdict = strategy.EngineLotPhase(pass);
    if (verdict == kGoOn)
      verdict = strategy.EngineOddRemainder(pass);
    if (verdict == kGoOn)
      verdict = strategy.EngineMoreThanIsLeft(pass);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(pass.q, c.q);
  }
}

// 39 and 40: the next child's size in whole lots, never below the order
// size; in the last minute lot by lot.
TEST_F(VwapEngineStepTest, OrderSizesAndTheLastMinute) {
  // 450 becomes 400 in whole lots and 150 is raised to the order size of 300. An actual of 0 marks
  // the first child, which takes the initial 500. A next size of 0 means none is drawn and stays
  // so. 57542 is 15:59:02: the order size drops to one lot and the next size is cleared.
  const struct {
    const char *name;
    int32_t now;
    int32_t next;
    int32_t orderSize;
    int32_t initial;
    int32_t actual;
    int32_t q;
    int32_t nextAfter;
    int32_t orderSizeAfter;
  } cases[] = {
      {"raised to the order size", 37200, 150, 300, 0, 100, 1000, 300, 300},
      {"rounded to a lot", 37200, 450, 300, 0, 100, 1000, 400, 300},
      {"first child takes the initial size", 37200, 150, 300, 500, 0, 1000, 500, 300},
      {"none drawn stays none", 37200, 0, 300, 500, 0, 1000, 0, 300},
      {"last minute", 57542, 400, 300, 0, 100, 1000, 0, 100},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_QuantityOfNextOrderToBeSent = c.next;
    strategy.m_run.m_MyOrderSize = c.orderSize;
    strategy.m_firstSettings.m_InitialOrderSize = c.initial;
    VwapEnginePass pass = Pass(c.now);
    pass.actual = c.actual;
    pass.q = c.q;
    pass.yetToBeSent = 5000;
    EXPECT_EQ(strategy.EngineOrderSizes(pass), kGoOn);
    EXPECT_EQ(strategy.EngineLastMinute(pass), kGoOn);
    EXPECT_EQ(strategy.m_run.m_QuantityOfNextOrderToBeSent, c.nextAfter);
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.orderSizeAfter);
  }
}

// 42: the trader's single-order limits, in shares or in money at the
// middle of the quote, cap the child, the order size and the largest order.
TEST_F(VwapEngineStepTest, DocumentLimitsCapTheChild) {
  // A money limit becomes shares at the middle of the quote: 3000 / 10.00 = 300, which is below
  // the share limit of 10,000 and so decides. 500000 / 10.00 = 50,000 is above the child of 1,000
  // and changes nothing. A cap of 0 in a row means no change is expected.
  const struct {
    const char *name;
    std::optional<int64_t> shareLimit;
    std::optional<double> dollarLimit;
    int32_t cap;
  } cases[] = {
      {"no limits", std::nullopt, std::nullopt, 0},
      {"share limit", 500, std::nullopt, 500},
      {"money limit at 10.00", 10000, 3000.0, 300},
      {"limits above the child", 10000, 500000.0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Both limits are written for each row, an empty one included, because the host is shared and
    // would otherwise carry the last row's limit along.
    m_host.singleOrderShareLimit = c.shareLimit;
    m_host.singleOrderDollarLimit = c.dollarLimit;
    PinnedVwap &strategy = Fresh();
    strategy.m_firstSettings.QuantityMaximum = 2000;
    strategy.m_run.m_MyOrderSize = 800;
    VwapEnginePass pass = Pass(37200);
    pass.q = 1000;
    EXPECT_EQ(strategy.EngineDocumentLimits(pass), kGoOn);
    EXPECT_EQ(pass.q, c.cap > 0 ? c.cap : 1000);
    // The order size has to come down with the child. EngineSend holds back a child smaller than
    // the order size, so a child capped at 500 under an order size of 800 would not be sent.
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.cap > 0 ? c.cap : 800);
    EXPECT_EQ(strategy.m_firstSettings.QuantityMaximum, c.cap > 0 ? c.cap : 2000);
  }
}

// 43: a child goes only while short of the target and at least a whole
// order; a refused child is told and not counted as sent.
TEST_F(VwapEngineStepTest, SendGoesOnlyWhenShortOfTheTarget) {
  // Being on target or having less than a whole order sends nothing, yet the pass goes on so that
  // its later steps still run. Only the refusal ends it.
  const struct {
    const char *name;
    int32_t q;
    int32_t orderSize;
    int32_t actual;
    int32_t target;
    bool refuse;
    VwapEngineVerdict verdict;
    int32_t sent;
  } cases[] = {
      {"on target", 100, 100, 500, 500, false, kGoOn, 0},
      {"less than an order", 100, 200, 0, 500, false, kGoOn, 0},
      {"sent", 200, 100, 0, 500, false, kGoOn, 200},
      {"refused", 200, 100, 0, 500, true, kEndPass, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_run.m_MyOrderSize = c.orderSize;
    // The fixture's sender refuses unless told otherwise, so the row has to switch refusal off for
    // a send to succeed.
    m_sender.refuse = c.refuse;
    VwapEnginePass pass = Pass(37200);
    pass.q = c.q;
    pass.actual = c.actual;
    pass.target = c.target;
    pass.yetToBeSent = 5000;
    EXPECT_EQ(strategy.EngineSend(pass), c.verdict);
    EXPECT_EQ(pass.sentThisPass, c.sent);
    // The running total starts at 0 in a new strategy and rises by the same amount as the pass's
    // own figure. Counting a refused child here would make the engine believe that shares are out
    // which are not.
    EXPECT_EQ(strategy.m_run.m_QuantitySentByEngine, c.sent);
    if (c.refuse) {
      EXPECT_TRUE(Told(strategy, "!!! failed to Send Additional Quantity to the market (200) !!!"));
    }
  }
}

// 44: the status line compares what should be out with what is, counting
// the child of this pass.
TEST_F(VwapEngineStepTest, StatusLineSaysWhatIsHeldBack) {
  // 300 actual and 200 sent in this pass make 500, which is on target. Without the send 500 - 300
  // leaves 200 to be told as held back. When the maximum show blocked shares, the step leaves the
  // status empty.
  const struct {
    const char *name;
    int32_t target, actual, sent, blocked;
    const char *status;
  } cases[] = {
      {"on target", 500, 300, 200, 0, "*Quantity sent should be 500 by now, and it is 500,"},
      {"held back", 500, 300, 0, 0, "*Quantity sent should be 500 by now, and it is 300, but I'm NOT sending only 200"},
      {"blocked says nothing here", 500, 300, 0, 100, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Fresh();
    strategy.m_StatusText.clear();
    VwapEnginePass pass = Pass(37200);
    pass.target = c.target;
    pass.actual = c.actual;
    pass.sentThisPass = c.sent;
    pass.blocked = c.blocked;
    pass.yetToBeSent = 4500;
    EXPECT_EQ(strategy.EngineStatusLine(pass), kGoOn);
    // An empty expected text needs its own branch: find succeeds for an empty string in any line,
    // so the first check would pass whatever the step had written.
    if (*c.status != 0) {
      EXPECT_NE(strategy.GetCommentaryStatus().find(c.status), std::string::npos) << strategy.GetCommentaryStatus();
    } else {
      EXPECT_EQ(strategy.GetCommentaryStatus(), "");
    }
  }
}

} // namespace
} // namespace qel
