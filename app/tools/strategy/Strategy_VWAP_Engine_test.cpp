/*
 * Drives one VWAP strategy at a time through Run_Engine with a pinned New York clock, quote,
 * target and remaining quantity, and checks how far each pass gets. The tests roughly follow the
 * pass: state and time gates, throttle, changes of the parent order, child limit, auction
 * portions, deadline, child size, and the checks that hold a send back. Results are read from the
 * run's fields, the commentary and status lines, and what the fake sender recorded. The parent,
 * its order, the security and the sender are shared by the rows of a table, so rows undo what they
 * change there.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/testing/VwapEngineTest.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

using testing_strategy::VwapStrategyTest;

constexpr int64_t kPassInterval = 30000000; // 3 s in 100-ns units

using testing_strategy::PinnedVwap;
using testing_strategy::QuotedSecurity;

class VwapEngineTest : public testing_strategy::VwapEngineFixture {
protected:
  // A running strategy a third of the way into a 10:00 to 11:00 schedule for
  // the whole 5,000-share parent (buy, limit 10.00), with the commentary
  // window open so that the passing status lines show. Sends are refused by
  // the parent's manager so that a send shows as the failure the pass reports
  // with its quantity.
  PinnedVwap &Running(std::map<std::string, std::string> settings = {}) {
    // Tests overwrite fields of the returned strategy before calling Run_Engine. The clock stands
    // at 10:20:00, which is 37200 seconds past midnight, 1200 of the 3600 seconds into the
    // schedule; many expected numbers below are counted from there.
    PinnedVwap &strategy = MakePinned(std::move(settings));
    strategy.m_run.m_Duration_Seconds = 3600;
    SetNewYorkTime(10, 20, 0);
    return strategy;
  }

  // The next row of a table starts afresh: the strategy goes, and with it
  // its commentary file, which the next strategy of the parent would read
  // back.
  void Discard(Strategy &strategy) {
    // The file name is read from the strategy, so the file has to be removed before the strategy
    // is deleted. Callers must not use their reference after this.
    if (!strategy.m_CommentaryFileName.empty())
      std::remove(strategy.m_CommentaryFileName.c_str());
    m_manager.DeleteStrategy(&strategy, false);
  }
  // Passes the throttle once more.
  void NextPass(PinnedVwap &strategy) {
    // Four seconds, because the interval of 3 s has to be exceeded and not just reached. The
    // engine then runs a full pass as long as the earlier pass has not lengthened its interval to
    // 4 s or more.
    Advance(4);
    strategy.Run_Engine();
  }
};

// The pass's own gates, before it weighs any quantity: a row that stops early
// leaves the deadline of the run unset.
TEST_F(VwapEngineTest, TimeAndStartGatesHoldThePassBeforeTheSchedule) {
  // startMinimum and hostedStart are seconds past midnight, with 0 for no such start; 37200 is
  // 10:20:00 and 37800 is 10:30:00. A triggerPrice of 0 means no trigger. A null status leaves the
  // status line unchecked.
  struct Case {
    const char *name;
    int hour, minute, second;
    std::map<std::string, std::string> settings;
    int32_t startMinimum;
    int32_t hostedStart;
    double triggerPrice;
    bool reachesSchedule;
    const char *status;
  };
  // The waits are told in minutes with two decimals. From 10:20:00 to 37800 is 600 s, so 10.00
  // minutes; from 10:20:07 (37207) to the hosted start at 37230 is 23 s, so 0.38 minutes. The
  // trigger rows compare with a last price of 10.00: a buy waits at a trigger of 9.90 and runs at
  // 10.00, since equality is enough.
  const std::vector<Case> cases = {
      {"before 09:15 nothing runs", 9, 10, 0, {}, 0, 0, 0, false, nullptr},
      {"before the open without an opening portion", 9, 20, 0, {}, 0, 0, 0, false, nullptr},
      {"09:29:59 is still before the open", 9, 29, 59, {}, 0, 0, 0, false, nullptr},
      {"09:30:01 runs", 9, 30, 1, {}, 0, 0, 0, true, nullptr},
      {"a start time ahead waits", 10, 20, 0, {}, 37800, 0, 0, false, "* Will start in 10.00 minutes"},
      {"a start time that has passed runs", 10, 20, 0, {}, 37200, 0, 0, true, nullptr},
      {"a hosted start ahead waits and says so", 10, 20, 7, {}, 0, 37230, 0, false, "* Will start in 0.38 minutes"},
      {"a hosted start that has passed runs", 10, 20, 7, {}, 0, 37200, 0, true, nullptr},
      {"a buy trigger above the last price waits",
       10,
       20,
       15,
       {},
       0,
       0,
       9.90,
       false,
       "* Will start when market price is 9.90"},
      {"a buy trigger at the last price runs", 10, 20, 15, {}, 0, 0, 10.00, true, nullptr},
      {"super-peg discretion waits for its own path",
       10,
       20,
       0,
       {{"SuperPeg_Discretion_cents", "3"}},
       0,
       0,
       0,
       false,
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running(c.settings);
    strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = c.startMinimum;
    strategy.m_firstSettings.m_HostedStartTime_secondsPastMidnight = c.hostedStart;
    strategy.m_secondSettings.TriggerPrice = c.triggerPrice;
    strategy.m_run.m_LastPrice = 10.00;
    // The parent outlives the row, so its working flag is cleared here; otherwise a 1 left by an
    // earlier row would hide a pass that failed to set it, or fail a row that rightly stops early.
    m_parent.SetStrategyWorking(0);
    // Replaces the 10:20:00 that Running set, so it has to come after that call and before the
    // pass.
    SetNewYorkTime(c.hour, c.minute, c.second);
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight != 0, c.reachesSchedule);
    // The parent is worked once the start conditions are met, the
    // super-peg's own path included.
    EXPECT_EQ(m_parent.GetStrategyWorking(),
              c.reachesSchedule || c.settings.count("SuperPeg_Discretion_cents") != 0 ? 1 : 0);
    if (c.status != nullptr) {
      EXPECT_TRUE(StatusHas(strategy, c.status)) << strategy.GetCommentaryStatus();
    }
    // A gate that holds the pass only postpones it: the strategy stays in Running and can try
    // again on a later pass, and is neither paused nor done.
    EXPECT_EQ(strategy.m_State, Strategy::kRunning);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, StartWaitIsToldOnlyOnQuarterMinutesBeforeTheStartTime) {
  PinnedVwap &strategy = Running();
  strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = 37800; // 10:30:00
  SetNewYorkTime(10, 20, 1);
  strategy.Run_Engine();
  EXPECT_TRUE(strategy.GetCommentaryStatus().empty());
  SetNewYorkTime(10, 20, 15);
  strategy.Run_Engine();
  EXPECT_TRUE(StatusHas(strategy, "* Will start in 9.75 minutes")) << strategy.GetCommentaryStatus();
  EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 0);
}

// The passed hosted start is cleared to 0, so a later pass has nothing left to start from. The run
// is stamped with the time of the pass, 10:20:07 or 37207, and not with the hosted time of 37200.
TEST_F(VwapEngineTest, HostedStartThatHasPassedStartsTheRunOnce) {
  PinnedVwap &strategy = Running();
  strategy.m_firstSettings.m_HostedStartTime_secondsPastMidnight = 37200;
  strategy.m_run.m_StartOfThisRun_secondsPastMidnight = 0; // no run yet
  SetNewYorkTime(10, 20, 7);
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_firstSettings.m_HostedStartTime_secondsPastMidnight, 0);
  EXPECT_EQ(strategy.m_run.m_StartOfThisRun_secondsPastMidnight, 37207);
}

TEST_F(VwapEngineTest, TriggerPriceStartsTheStrategyOnceTheMarketReachesIt) {
  // -1: the previous close, 20.00; a buy starts at or below it.
  PinnedVwap &strategy = Running();
  // The trigger is resolved through the previous close, so the status names 20.00 and not -1. At
  // 20.05 the buy is still above it and waits; at exactly 20.00 it starts.
  strategy.m_secondSettings.TriggerPrice = -1;
  m_security.previousClose = 20.00;
  strategy.m_run.m_LastPrice = 20.05;
  SetNewYorkTime(10, 20, 0);
  strategy.Run_Engine();
  EXPECT_FALSE(strategy.m_run.m_TriggerReached);
  EXPECT_TRUE(StatusHas(strategy, "* Will start when market price is 20.00"));
  EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 0);

  strategy.m_run.m_LastPrice = 20.00;
  NextPass(strategy);
  EXPECT_TRUE(strategy.m_run.m_TriggerReached);
  EXPECT_TRUE(CommentaryHas(strategy, "Strategy Start Triggered by market price of 20.00"));
  // The triggering pass does not end at the trigger: it carries on into the schedule, and so fixes
  // the deadline in the same call.
  EXPECT_NE(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 0);

  // A sell waits for the price to rise to the trigger; an unknown last price
  // never triggers.
  PinnedVwap &seller = Running();
  seller.m_run.m_Side = 'S';
  seller.m_secondSettings.TriggerPrice = 20.00;
  seller.m_run.m_LastPrice = 19.99;
  seller.Run_Engine();
  EXPECT_FALSE(seller.m_run.m_TriggerReached);
  // With no previous close either, the trigger of -1 has only 0 to resolve to. A plain "price at
  // or above trigger" for a sell would hold at 0 against 0, so this pins that a last price of 0 is
  // refused before any comparison.
  seller.m_run.m_LastPrice = 0;
  seller.m_secondSettings.TriggerPrice = -1;
  m_security.previousClose = 0;
  NextPass(seller);
  EXPECT_FALSE(seller.m_run.m_TriggerReached);
}

TEST_F(VwapEngineTest, OnlyStartingAndRunningStrategiesWithoutAnOpenDialogRun) {
  // openDialog is zero when no dialog is open; the 7 below is just a value other than zero. runs
  // says whether the pass may act at all, which shows as the move to Done at the end of the day.
  struct Case {
    int32_t state;
    uint64_t openDialog;
    bool runs;
  };
  for (const Case c :
       {Case{Strategy::kNeverStarted, 0, false}, Case{Strategy::kStartPending, 0, true},
        Case{Strategy::kRunning, 0, true}, Case{Strategy::kPausedState, 0, false}, Case{Strategy::kDoneState, 0, false},
        Case{Strategy::kForeignState, 0, false}, Case{Strategy::kRunning, 7, false}}) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state << " dialog " << c.openDialog);
    PinnedVwap &strategy = Running();
    strategy.m_State = c.state;
    strategy.m_pOpenDialog = c.openDialog;
    // Even the end of the day waits for the dialog.
    SetNewYorkTime(15, 59, 57);
    strategy.Run_Engine();
    // At 15:59:57 a pass that gets through ends in Done, whether it came from Start Pending or
    // Running. A pass that is held has to leave the state exactly as it was, so a paused strategy
    // stays paused.
    EXPECT_EQ(strategy.m_State, c.runs ? Strategy::kDoneState : c.state);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, StrategyWithoutAParentDoesNothing) {
  // Built through Make with a null parent, since Running always pins a strategy to the fixture's
  // parent order. The state is set by hand so that it is not the state that stops the pass.
  PinnedVwap &strategy = Make<PinnedVwap>({}, nullptr);
  strategy.m_State = Strategy::kRunning;
  SetNewYorkTime(15, 59, 57);
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_State, Strategy::kRunning);
  // The pass time is still 0, so the engine returned before it stamped the throttle. The
  // end-of-day move to Done, due at this time, is skipped as well.
  EXPECT_EQ(strategy.m_run.m_LastEnginePassTime, 0);
}

// Each open child gets one cancel, whether the move to Done cancels them
// (from Running) or the pass has to (from Start Pending).
TEST_F(VwapEngineTest, EndOfDayCancelsEveryChildAndIsDoneWhateverTheThrottle) {
  for (const int32_t state : {Strategy::kRunning, Strategy::kStartPending}) {
    SCOPED_TRACE(state);
    // The sender keeps its list across the two rows, and the comparison below is for the whole
    // list, so the first row's cancels must go.
    m_sender.cancelled.clear();
    PinnedVwap &strategy = Running();
    strategy.m_State = state;
    WorkingChild(strategy, 300);
    // One second before the end-of-day time: the pass runs in full but neither changes the state
    // nor cancels anything. It also stamps the throttle, which the next call then has to bypass.
    SetNewYorkTime(15, 59, 56);
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_State, state);
    EXPECT_TRUE(m_sender.cancelled.empty());

    Advance(1); // 15:59:57, well inside the throttle
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_State, Strategy::kDoneState);
    // The children stay open until the router confirms their cancels.
    std::vector<std::string> open;
    for (const auto &child : m_parent.GetSlaves())
      open.push_back(child->GetName());
    // Comparing whole lists checks the count and the names together: a child that was missed and a
    // child that was cancelled twice both fail.
    EXPECT_EQ(m_sender.cancelled, open);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, ThrottleRunsTheFullPassOnlyAfterTheIntervalHasPassed) {
  PinnedVwap &strategy = Running();
  // At 09:10 the pass stops at the time gate, so no later step can change the interval, yet the
  // pass time is stamped. A pass that stops early therefore counts for the throttle.
  SetNewYorkTime(9, 10, 0);
  strategy.Run_Engine();
  const int64_t first = strategy.m_run.m_LastEnginePassTime;
  EXPECT_NE(first, 0);
  ASSERT_EQ(strategy.m_run.m_EnginePassInterval, kPassInterval);

  // At first + 3 s the elapsed time equals the interval and the stamp does not move. One second
  // later the pass runs and stamps first + 4 s, measured in 100-ns units, not first + 3 s.
  Advance(3); // exactly the interval: not later than it
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_run.m_LastEnginePassTime, first);
  Advance(1);
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_run.m_LastEnginePassTime, first + 4 * plat::kFileTimePerSecond);
}

TEST_F(VwapEngineTest, MarketOnCloseParentPausesInAnyCase) {
  // The order carries the price in lower case and the notice shows it in upper case, so the check
  // for a market-on-close price must not depend on case. Such a parent pauses the strategy; it
  // does not end it.
  m_parentOrder.order.SetPriceText("mkt clo");
  PinnedVwap &strategy = Running();
  SetNewYorkTime(9, 10, 0); // the pass stops before any later status line
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_State, Strategy::kPausedState);
  EXPECT_TRUE(StatusHas(strategy, "Invalid Master Order price --> MKT CLO")) << strategy.GetCommentaryStatus();
}

TEST_F(VwapEngineTest, NewParentLimitCancelsEveryChildOnce) {
  PinnedVwap &strategy = Running();
  WorkingChild(strategy, 300);
  // The strategy still holds the limit of 10.00 from its start, and the order now says 10.25. The
  // pass takes over the new limit and cancels the child that was working at the old one.
  m_parentOrder.order.SetPriceText("10.25");
  strategy.Run_Engine();
  EXPECT_DOUBLE_EQ(strategy.m_run.m_LimitPrice, 10.25);
  EXPECT_TRUE(CommentaryHas(strategy, "Limit Price of Master Order has changed from 10.00 to 10.25"));
  EXPECT_EQ(m_sender.cancelled.size(), 1u);

  // The limit stored by the first pass now equals the order's, so nothing counts as changed and
  // the cancel is not repeated, even though the child is still open.
  NextPass(strategy);
  EXPECT_EQ(m_sender.cancelled.size(), 1u);

  // A price that does not parse counts as market: one more cancel.
  m_parentOrder.order.SetPriceText("garbage");
  NextPass(strategy);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_LimitPrice, 0);
  EXPECT_EQ(m_sender.cancelled.size(), 2u);
}

TEST_F(VwapEngineTest, NewParentQuantityIsToldAsTheChangeAndTheNewTotal) {
  PinnedVwap &strategy = Running();
  // The strategy remembers 1,000 and the order has 1,500, so the change is 500. The pass stores
  // the new total; without that the same change would be told again on the next pass.
  strategy.m_run.m_MasterTotalQuantity = 1000;
  m_parentOrder.order.SetQuantity(1500);
  strategy.Run_Engine();
  EXPECT_TRUE(CommentaryHas(strategy, "Quantity of Master Order has changed by 500 to 1,500"));
  EXPECT_EQ(strategy.m_run.m_MasterTotalQuantity, 1500);
  EXPECT_EQ(strategy.m_run.m_MasterCancelledQuantity, 0);

  // A cut is a change down, in parentheses.
  m_parentOrder.order.SetCancelledQuantity(700);
  // The order was changed behind the parent's back, so its cached quantities have to be dropped
  // before the pass reads them. The 700 cancelled leave 1,500 - 700 = 800 as the new total.
  m_parent.InvalidateCachedQuantities();
  NextPass(strategy);
  EXPECT_TRUE(CommentaryHas(strategy, "Quantity of Master Order has changed by (700) to 800"));
  EXPECT_EQ(strategy.m_run.m_MasterCancelledQuantity, 700);
}

TEST_F(VwapEngineTest, ParentQuantityAtBindingIsNoChange) {
  // The cut is made before the strategy is bound to the parent, so the strategy starts from the
  // reduced quantity. Made afterwards, it would be a change like the one in the test above.
  m_parentOrder.order.SetCancelledQuantity(700);
  m_parent.InvalidateCachedQuantities();
  PinnedVwap &strategy = Make<PinnedVwap>({{"OrderSize", "100"}});
  strategy.m_State = Strategy::kRunning;
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 36000;
  SetNewYorkTime(10, 20, 0);
  strategy.Run_Engine();
  EXPECT_FALSE(CommentaryHas(strategy, "Quantity of Master Order has changed"));
  // The sync point stays at 10:00:00 (36000), so the first pass has not started the schedule again
  // from the current time.
  EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, 36000);
}

// The delay drawn for a child when it is sent is the one the unfilled scan
// holds it to, not the longest of the range.
TEST_F(VwapEngineTest, ChildJustSentIsCancelledAfterItsOwnDelay) {
  PinnedVwap &strategy = Running({{"Price_Mkt_Based_or_Pegged", "1"},
                                  {"Convert2MktOrCxl_CXL", "Y"},
                                  {"Convert2MktOrCxl_From", "10"},
                                  {"Convert2MktOrCxl_To", "60"}});
  // This test needs a child that really goes out, so the sender must accept it; the default of the
  // other tests is refusal.
  m_sender.refuse = false;
  strategy.target = 300;
  m_host.randoms = {0}; // the shortest delay of the range
  strategy.Run_Engine();
  ASSERT_EQ(m_sender.sent.size(), 1u);
  EXPECT_TRUE(CommentaryHas(strategy, "Order just sent will be Canceled if it is not filled after 10 seconds."));

  DotOrderImpl &order = Ack(1);
  order.SetPriceText("9.99");
  // The child's time is 10:20:00, written as the digits of hour, minute and second. The scan
  // measures the age of the child from it.
  order.SetTimeNumber(102000);
  m_parent.GetSlaves()[0]->OnOrderUpdate(order);
  // At 9 s the child is younger than its own delay of 10 s and stays. At 15 s it is cancelled,
  // which it would not be if the scan used the upper bound of 60 s.
  SetNewYorkTime(10, 20, 9);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01), 0);
  EXPECT_TRUE(m_sender.cancelled.empty());
  SetNewYorkTime(10, 20, 15);
  strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01);
  EXPECT_EQ(m_sender.cancelled, std::vector<std::string>{m_parent.GetSlaves()[0]->GetName()});
}

TEST_F(VwapEngineTest, ChildOrderLimitHaltsWithANoticeAndABox) {
  PinnedVwap &strategy = Running();
  // The limit is reached, not exceeded, when the strategy halts: one working child under a limit
  // of 2 lets the pass go on, and the second one ends it.
  strategy.m_firstSettings.m_ChildOrderLimit = 2;
  WorkingChild(strategy, 100);
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_State, Strategy::kRunning);

  WorkingChild(strategy, 100);
  NextPass(strategy);
  EXPECT_EQ(strategy.m_State, Strategy::kDoneState);
  EXPECT_TRUE(CommentaryHas(strategy, "Maximum child order count reached.  Changing state to done."));
  // The count is asserted first because the next line indexes the list. The halt is announced in
  // three places: the commentary, one error box for the user, and a NOTICE message of error level
  // 4 in the manager's queue.
  ASSERT_EQ(m_host.errBoxes.size(), 1u);
  EXPECT_EQ(m_host.errBoxes[0].second, "Strategy Halted");
  const auto &queue = m_manager.GetTypeXQueue();
  const bool noticed = std::any_of(queue.begin(), queue.end(), [](const TypeXMessage &message) {
    return message.name == "NOTICE" &&
           message.text.find("Strategy halted.  Maximum child order count reached.") != std::string::npos &&
           message.text.find("ErrLvl=\"4\"") != std::string::npos;
  });
  EXPECT_TRUE(noticed);
}

// A limit of 0 in the settings file allows no child at all: the first pass
// halts the strategy before it sends anything.
TEST_F(VwapEngineTest, ChildOrderLimitOfZeroHaltsTheFirstPass) {
  // The setting has to be in the file before SetStartingData loads it. The assertion below makes
  // sure that the 0 arrived as a limit of 0 and was not replaced by a default.
  dov::WriteIniString("Strategy", "ChildOrderLimit", "0");
  PinnedVwap &strategy = Running();
  strategy.SetStartingData(36000);
  ASSERT_EQ(strategy.m_firstSettings.m_ChildOrderLimit, 0);
  // With a sender that accepts and a target of 1,000, a send would succeed and be recorded. The
  // empty list therefore proves that the halt came before the send, and not that a send was
  // refused.
  m_sender.refuse = false;
  strategy.target = 1000;
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_State, Strategy::kDoneState);
  EXPECT_TRUE(m_sender.sent.empty());
  const auto &queue = m_manager.GetTypeXQueue();
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [](const TypeXMessage &message) {
    return message.name == "NOTICE" &&
           message.text.find("Strategy halted.  Maximum child order count reached.") != std::string::npos;
  }));
}

TEST_F(VwapEngineTest, OverCommittedParentCancelsTheExcessAndStops) {
  PinnedVwap &strategy = Running();
  WorkingChild(strategy, 300);
  // Less than nothing is left: 200 shares too many are committed. The new price of 10.25 is only
  // there to show where the pass stops, since reading it would move the strategy's limit away from
  // 10.00.
  strategy.remaining = -200;
  m_parentOrder.order.SetPriceText("10.25");
  strategy.Run_Engine();
  // Stopped before the parent's price was looked at.
  EXPECT_DOUBLE_EQ(strategy.m_run.m_LimitPrice, 10.00);
  EXPECT_TRUE(m_trace.Has("Quantity is Over-Committed by 200"));
}

// An auction portion goes out on its own; a refused one is due again on the
// next pass of its window.
TEST_F(VwapEngineTest, AuctionPortionsAreSentInTheirWindowsAndUndoneWhenRefused) {
  // A row fills either onOpen or onClose and leaves the other 0. A null sending means that the
  // portion must not go out at that time.
  struct Case {
    const char *name;
    int hour, minute, second;
    int32_t onOpen, onClose;
    const char *sending;
  };
  // Both ends of each window are closed off: the opening portion goes out after 09:15:00 and
  // before 09:29:00, the closing one after 15:35:00 and before 15:40:00. At the four named limits
  // themselves nothing is sent.
  const std::vector<Case> cases = {
      {"opening at 09:20", 9, 20, 0, 300, 0, "Sending order for 300 shares  for Market-On-Open"},
      {"opening at 09:15:01", 9, 15, 1, 300, 0, "Sending order for 300 shares  for Market-On-Open"},
      {"opening at 09:29:00 is too late", 9, 29, 0, 300, 0, nullptr},
      {"opening at 09:15:00 is too early", 9, 15, 0, 300, 0, nullptr},
      {"closing at 15:36", 15, 36, 0, 0, 500, "Sending order for 500 shares  for Market-On-Close"},
      {"closing at 15:39:59", 15, 39, 59, 0, 500, "Sending order for 500 shares  for Market-On-Close"},
      {"closing at 15:40 is too late", 15, 40, 0, 0, 500, nullptr},
      {"closing at 15:35 is too early", 15, 35, 0, 0, 500, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running();
    strategy.m_run.m_MyVolumeOnOpen = c.onOpen;
    strategy.m_run.m_MyVolumeOnClose_ToSend = c.onClose;
    SetNewYorkTime(c.hour, c.minute, c.second);
    strategy.Run_Engine();
    EXPECT_EQ(CommentaryHas(strategy, "Sending order for"), c.sending != nullptr);
    if (c.sending != nullptr) {
      EXPECT_TRUE(CommentaryHas(strategy, c.sending));
      // One of the two portions is 0, so the sum is the quantity of the portion being sent: 300 +
      // 0 or 0 + 500. The trace shows that it went through the same sending method as ordinary
      // children.
      EXPECT_TRUE(m_trace.Has("call to SendAdditionalQuantity(" + std::to_string(c.onOpen + c.onClose) + ")"));
      // Nothing else happened in that pass.
      EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 0);
    }
    // Refused: the portion is due again.
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_thatWasSent, 0);
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_thatWasSent, 0);
    // The sender refuses, so a portion that was marked as sent must be restored in full. If it
    // stayed marked, the window would pass without another try.
    EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_ToSend, c.onClose);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, RefusedClosingPortionIsSentAgainOnTheNextPass) {
  PinnedVwap &strategy = Running();
  strategy.m_run.m_MyVolumeOnClose_ToSend = 500;
  SetNewYorkTime(15, 36, 0);
  strategy.Run_Engine();
  // The first pass has already written the same sentence, so a search of the whole commentary
  // would prove nothing. The first line added by the second pass is examined instead, after
  // checking that there is one.
  const size_t lines = strategy.GetCommentary().size();
  NextPass(strategy);
  ASSERT_GT(strategy.GetCommentary().size(), lines);
  EXPECT_NE(strategy.GetCommentary()[lines].find("Sending order for 500 shares  for Market-On-Close"),
            std::string::npos);
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_ToSend, 500);
}

TEST_F(VwapEngineTest, ShortfallSendsOneChildThroughSendAdditionalQuantity) {
  PinnedVwap &strategy = Running();
  // 34200 is 09:30:00, so 3,000 s of the run are over at 10:20:00 and the child may take the whole
  // shortfall. A sync point close to now would limit it to one lot, as the table of child sizes
  // shows.
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200; // well into the run
  strategy.target = 400;
  strategy.Run_Engine();
  // The zero sent so far is printed as an underscore. Of the 5,000 shares, 4,600 remain once these
  // 400 are taken off, so the line is written as if the send had succeeded.
  EXPECT_TRUE(CommentaryHas(strategy, "Quantity sent to the market should be 400 by now, however it is only _, so "
                                      "I'm sending 400    (4,600 yet to be sent)"));
  // The parent's manager refused it: told, and the count taken back.
  EXPECT_TRUE(CommentaryHas(strategy, "!!! failed to Send Additional Quantity to the market (400) !!!"));
  EXPECT_EQ(strategy.m_run.m_QuantitySentByEngine, 0);
  EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 34200 + 3600);
}

TEST_F(VwapEngineTest, ChildSizeFollowsTheLotAndWhatIsLeft) {
  struct Case {
    const char *name;
    int32_t remaining, target, sync;
    int32_t next;            // a drawn size of the next child; 0: none
    int32_t quantityMaximum; // QuantityMaximum
    int32_t sent;            // 0: nothing is sent
  };
  // The lot is 100 shares. A shortfall of 450 becomes 400, unless 4,950 are left: the 50 beyond
  // whole lots then go along and 450 are sent. A sync point of 37000 is only 200 s back and allows
  // one lot. A drawn 150 is rounded down to 100; a drawn 100 against a shortfall of 600 is
  // replaced by the maximum of 300; a drawn 500 waits, as only 400 are short.
  const std::vector<Case> cases = {
      {"whole lots of the shortfall", 5000, 450, 34200, 0, 0, 400},
      {"the odd part of what is left goes along", 4950, 450, 34200, 0, 0, 450},
      {"a last 40 shares of a 100-share lot", 40, 5000, 34200, 0, 0, 40},
      {"early in the run one lot at a time", 5000, 450, 37000, 0, 0, 100},
      {"no shortfall sends nothing", 5000, 0, 34200, 0, 0, 0},
      {"a drawn size is rounded to the lot and sent", 5000, 400, 34200, 150, 0, 100},
      {"a drawn size far below the shortfall gives way to the largest size", 5000, 600, 34200, 100, 300, 300},
      {"a drawn size above the shortfall waits", 5000, 400, 34200, 500, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running({{"QuantityMaximum", std::to_string(c.quantityMaximum)}});
    strategy.remaining = c.remaining;
    strategy.target = c.target;
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = c.sync;
    strategy.m_run.m_QuantityOfNextOrderToBeSent = c.next;
    strategy.Run_Engine();
    EXPECT_EQ(CommentaryHas(strategy, "so I'm sending"), c.sent != 0);
    if (c.sent != 0) {
      // The size is read from the failure line, whose quantity stands in parentheses before the
      // exclamation marks, because the refused send leaves no child to look at.
      EXPECT_TRUE(CommentaryHas(strategy, "(" + std::to_string(c.sent) + ") !!!"));
    }
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, DeadlineOfTheRunIsFixedOnceFromTheSyncPoint) {
  struct Case {
    const char *name;
    int32_t sync, startMinimum, duration;
    int32_t deadline;
  };
  // The pass runs at 10:20:00 (37200).
  const std::vector<Case> cases = {
      {"the sync point and the duration", 36000, 0, 3600, 39600},
      {"a sync point before the open counts from now", 33000, 0, 3600, 40800},
      {"a later start time counts from there", 36000, 37000, 3600, 40600},
      {"never past 15:59:40", 36000, 0, 30000, 57580},
      {"without a duration 15:59:40", 36000, 0, 0, 57580},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running();
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = c.sync;
    strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = c.startMinimum;
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = 36000;
    strategy.m_run.m_Duration_Seconds = c.duration;
    SetNewYorkTime(10, 20, 0);
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, c.deadline);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, GoAlongDeadlineIsEstimatedAgainAfterFourMinutes) {
  // The estimate has to be older than 240 s: at 240 the deadline of 50000 stands, at 241 it is
  // worked out again as 36000 + 3600 = 39600. The 50000 is chosen so that the two outcomes cannot
  // be confused.
  for (const int32_t age : {240, 241}) {
    SCOPED_TRACE(age);
    PinnedVwap &strategy = Running({{"PercentGoAlong", "10"}});
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = 50000;
    strategy.m_run.m_DeadlineEstimatedAt = 37200 - age;
    strategy.Run_Engine();
    // The duration of the run wins over the estimate.
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, age > 240 ? 39600 : 50000);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, ChangedHistoryOfThePreviouslyDoneQuantityIsToldOnce) {
  PinnedVwap &strategy = Running();
  // Cleared first, so that the flag found set afterwards must come from this pass. The pass also
  // stores 300 as the previous value, which is what keeps the next pass silent.
  strategy.m_LogRequested = false;
  strategy.m_run.m_PreviouslyDoneQuantity = 300;
  strategy.Run_Engine();
  EXPECT_TRUE(CommentaryHas(strategy, "Previously-Done-Quantity changed from 0 to 300 !!!"));
  EXPECT_TRUE(strategy.m_LogRequested);
  EXPECT_EQ(strategy.m_run.m_PreviouslyDoneQuantity_Previous, 300);

  const size_t lines = strategy.GetCommentary().size();
  // Only lines added from here on are searched, since the first pass has already written the
  // sentence once.
  NextPass(strategy);
  for (size_t i = lines; i < strategy.GetCommentary().size(); ++i)
    EXPECT_EQ(strategy.GetCommentary()[i].find("Previously-Done-Quantity"), std::string::npos);
}

TEST_F(VwapEngineTest, LastMinuteSendsLotByLotUnlessOddLotsAreInForce) {
  struct Case {
    const char *name;
    int hour, minute, second;
    bool oddLots;
    int32_t orderSize;
  };
  for (const Case &c :
       {Case{"15:59:01 keeps the size", 15, 59, 1, false, 500}, Case{"15:59:02 takes one lot", 15, 59, 2, false, 100},
        Case{"odd lots keep the size", 15, 59, 30, true, 500}}) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy =
        Running({{"OrderSize", "500"}, {"UseOddLotSizes", c.oddLots ? "Y" : "N"}, {"RandomizeQuantity", "N"}});
    if (c.oddLots) {
      // The remembered total is changed together with the order, so that the pass sees no new
      // parent quantity to report.
      m_parentOrder.order.SetQuantity(1000);
      strategy.m_run.m_MasterTotalQuantity = 1000;
      strategy.remaining = 1000;
    }
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
    strategy.m_run.m_QuantityOfNextOrderToBeSent = 500;
    strategy.target = 400;
    SetNewYorkTime(c.hour, c.minute, c.second);
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.orderSize);
    if (c.orderSize == 100) {
      // The drawn size of 500 belongs to the old order size and is dropped with it. Had it stayed,
      // it would be larger than the shortfall of 400 and the last minute would wait and send
      // nothing.
      EXPECT_EQ(strategy.m_run.m_QuantityOfNextOrderToBeSent, 0);
    }
    // The order belongs to the fixture and not to the strategy, so the next row needs its 5,000
    // shares back.
    m_parentOrder.order.SetQuantity(5000);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, MoreOutThanTheTargetSendsNothingAndSaysSo) {
  PinnedVwap &strategy = Running();
  WorkingChild(strategy, 300);
  strategy.target = 0;
  strategy.Run_Engine();
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));
  // The wording is for a target that has been overtaken: 300 are out and none should be, so there
  // is no shortfall and the line gives the numbers without announcing a send.
  EXPECT_TRUE(StatusHas(strategy, "*Quantity sent should be _ by now, and it is 300, Quantity Yet To Be Sent is 5,000"))
      << strategy.GetCommentaryStatus();
}

TEST_F(VwapEngineTest, ShortfallHeldBackIsToldWithTheQuantityNotSent) {
  // A limit order of at least 2 lots waits while one lot is short.
  PinnedVwap &strategy = Running({{"OrderSize", "200"}});
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
  // One lot short, while the order size is two lots: the pass waits until the shortfall is worth a
  // child, and says which quantity it keeps back.
  strategy.target = 100;
  strategy.Run_Engine();
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));
  EXPECT_TRUE(StatusHas(strategy, "*Quantity sent should be 100 by now, and it is _, but I'm NOT sending only 100"))
      << strategy.GetCommentaryStatus();
}

TEST_F(VwapEngineTest, MaxShowIsFixedOnceAndBlocksSendingWhenFull) {
  // 10 % of 20,000 yet to send, with children of 500: 2,000 at most.
  PinnedVwap &strategy = Running({{"PercentMaxShow", "10"}, {"OrderSize", "500"}});
  strategy.remaining = 20000;
  strategy.m_run.m_SharesToGoAfterSyncPoint = 20000;
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
  // The child fills the allowance to the last share, so the 500 still missing to the target of
  // 2,500 have no room at all.
  WorkingChild(strategy, 2000);
  strategy.target = 2500;
  strategy.Run_Engine();
  EXPECT_EQ(strategy.m_run.m_MaxShowQuantity, 2000);
  EXPECT_TRUE(CommentaryHas(strategy, "Maximum Quantity in the market at any one time is 2,000"));
  EXPECT_TRUE(StatusHas(strategy, "*Order sending is blocked because the Max Show Quantity of 2000 is already in "
                                  "the market"))
      << strategy.GetCommentaryStatus();
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));

  // Part of it filled: only the room left goes out.
  Fill(1, 1500);
  strategy.target = 4000;
  NextPass(strategy);
  EXPECT_EQ(strategy.m_run.m_MaxShowQuantity, 2000);
  EXPECT_TRUE(CommentaryHas(strategy, "so I'm sending 1500"));
}

TEST_F(VwapEngineTest, LimitAwayFromTheMarketKeepsTheStrategyOut) {
  struct Case {
    double bid;
    bool out;
  };
  // The buy limit is 10.00. A bid of 10.04 is above it but close enough to go on sending; at 10.06
  // the strategy stays out.
  for (const Case c : {Case{10.10, true}, Case{10.06, true}, Case{10.04, false}, Case{9.99, false}}) {
    SCOPED_TRACE(c.bid);
    PinnedVwap &strategy = Running();
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
    strategy.target = 400;
    m_security.bid = c.bid;
    strategy.Run_Engine();
    EXPECT_EQ(Told(strategy, "Limit Price of 10.00 prevents market participation."), c.out)
        << strategy.GetCommentaryStatus();
    EXPECT_EQ(CommentaryHas(strategy, "so I'm sending"), !c.out);
    // The time since the limit was passed is noted for any bid above it, so the row at 10.04 has
    // it set although it still sends.
    EXPECT_EQ(strategy.m_run.m_LimitOutOfMarketSince != 0, c.bid > 10.00);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, MissingQuoteStopsTheSendWhenThePriceComesFromTheMarket) {
  PinnedVwap &strategy = Running({{"Price_Mkt_Based_or_Pegged", "1"}});
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
  strategy.target = 400;
  // The target of 400 leaves a real shortfall, so the missing quote is the only thing that holds
  // the send back, and the sent count must stay 0.
  m_security.bid = 0;
  m_security.ask = 0;
  SetNewYorkTime(10, 20, 3); // early in the minute: the line is kept
  strategy.Run_Engine();
  EXPECT_TRUE(CommentaryHas(strategy, "Quote data is not available !!!!"));
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));
  EXPECT_EQ(strategy.m_run.m_QuantitySentByEngine, 0);
}

TEST_F(VwapEngineTest, NothingLeftIsDoneOnceTheParentIsNoLongerOpen) {
  PinnedVwap &strategy = Running();
  strategy.remaining = 0;
  strategy.target = 100;
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
  strategy.Run_Engine();
  // Nothing remains, but the parent is still open, so the strategy must not be done yet; it only
  // reports that the remainder is in the market.
  EXPECT_EQ(strategy.m_State, Strategy::kRunning);
  EXPECT_TRUE(StatusHas(strategy, "*All remaining quantity (0) is already in the market"))
      << strategy.GetCommentaryStatus();

  m_parentOrder.order.SetCancelledQuantity(5000);
  m_parent.InvalidateCachedQuantities();
  // Matched to the order's cancelled quantity so that the pass does not take the cancel for a
  // fresh change of the parent. What is left to see is an order that is no longer open, and that
  // ends the strategy.
  strategy.m_run.m_MasterCancelledQuantity = 5000;
  NextPass(strategy);
  EXPECT_EQ(strategy.m_State, Strategy::kDoneState);
}

TEST_F(VwapEngineTest, ResumeDelayHoldsSendingUntilItEnds) {
  PinnedVwap &strategy = Running();
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
  strategy.target = 400;
  // The delay is an absolute time of day, so the status at 10:20:00 counts 37210 - 37200 = 10
  // seconds.
  strategy.m_run.m_ResumeAfterDelayUntil_secPastMidnight = 37210; // 10:20:10
  strategy.Run_Engine();
  EXPECT_TRUE(StatusHas(strategy, "* Delay for 10 more seconds")) << strategy.GetCommentaryStatus();
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));

  SetNewYorkTime(10, 20, 9);
  strategy.Run_Engine();
  EXPECT_FALSE(CommentaryHas(strategy, "so I'm sending"));

  // Four seconds after the previous pass, so the throttle lets the call through, and three after
  // the end of the delay. At 10:20:12 the call would still fall inside the throttle.
  SetNewYorkTime(10, 20, 13);
  strategy.Run_Engine();
  EXPECT_TRUE(CommentaryHas(strategy, "so I'm sending 400"));
}

TEST_F(VwapEngineTest, PassIntervalFollowsTheSizeOfTheWork) {
  struct Case {
    const char *name;
    std::map<std::string, std::string> settings;
    int32_t duration;
    int64_t interval;
  };
  // One strategy runs (n = 1).
  const std::vector<Case> cases = {
      {"a child above the largest size keeps the 3 s floor", {}, 3600, kPassInterval},
      {"small children slow the pass by 0.2 s",
       {{"QuantityMaximum", "1000"}, {"QuantityMinimum", "300"}},
       3600,
       kPassInterval + 2000000},
      {"a run under 99 s moves halfway to 0.2 s",
       {{"QuantityMaximum", "1000"}, {"QuantityMinimum", "300"}},
       60,
       kPassInterval - (kPassInterval - 2000000) / 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running(c.settings);
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
    strategy.m_run.m_Duration_Seconds = c.duration;
    strategy.target = 400;
    strategy.Run_Engine();
    EXPECT_EQ(strategy.m_run.m_EnginePassInterval, c.interval);
    Discard(strategy);
  }
}

TEST_F(VwapEngineTest, ConversionDelayOfAChildShrinksNearTheDeadlineAndTheClose) {
  // from and to bound the delay in seconds, now and deadline are seconds past midnight, and a
  // deadline of 0 means none. A random of 0 draws the lower bound and 32767 the upper one.
  struct Case {
    const char *name;
    int32_t from, to;
    int32_t now, deadline;
    bool dynamic;
    double addOn;
    int random;
    int32_t delay;
  };
  // With 40 s to the deadline the drawn 60 is cut to 20; with 6 s left half would be 3, so the
  // floor of 5 applies. 57540 is 15:59:00, where a delay of 70 s would run past 16:00:00: half of
  // the 60 s left is 30, and a larger add-on shortens it further. The close has this effect only
  // with dynamic aggressiveness on.
  const std::vector<Case> cases = {
      {"off without an upper bound", 30, 0, 37200, 57580, false, 0, 0, 0},
      {"the lower bound", 30, 60, 37200, 57580, false, 0, 0, 30},
      {"the upper bound", 30, 60, 37200, 57580, false, 0, 32767, 60},
      {"half the 40 s left before the deadline", 30, 60, 37200, 37240, false, 0, 32767, 20},
      {"at least 5 s", 30, 60, 37200, 37206, false, 0, 0, 5},
      {"past the deadline the range holds", 30, 60, 37300, 37240, false, 0, 0, 30},
      {"into the close: half the time left", 70, 90, 57540, 0, true, 0, 0, 30},
      {"into the close, aggressive", 70, 90, 57540, 0, true, 0.015, 0, 22},
      {"into the close, very aggressive", 70, 90, 57540, 0, true, 0.03, 0, 14},
      {"into the close without dynamic aggressiveness", 70, 90, 57540, 0, false, 0.03, 0, 70},
      {"into the close, at least 5 s", 30, 60, 57595, 0, true, 0.03, 0, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PinnedVwap &strategy = Running();
    strategy.m_firstSettings.Convert2MktOrCxl_From = c.from;
    strategy.m_firstSettings.Convert2MktOrCxl_To = c.to;
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = c.deadline;
    strategy.m_firstSettings.DynamicAggressivenessAdjustment = c.dynamic;
    strategy.m_run.m_AggressivenessAddOn = c.addOn;
    m_host.randoms = {c.random};
    // The method is called directly and no pass is run, so neither the throttle nor the start
    // gates matter, and now is taken from the argument.
    EXPECT_EQ(strategy.EngineConversionDelay(c.now), c.delay);
    Discard(strategy);
  }
}

} // namespace
} // namespace qel
