/*
 * Drives a strategy through its timer, order updates, accounting and state changes, then reads the
 * outcome from its public fields, its commentary and what the test host recorded. The fixture
 * builds parent orders and child orders by hand. A child is tied to a strategy by that strategy's
 * m_SerialNumber, and fills are added straight to the child's router order. Adding a fill tells
 * nobody, so a test then delivers the order to the child, calls the accounting itself or runs the
 * timer. Clock times appear as HHMMSS in orders and as seconds past midnight in the strategy's
 * fields.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/orders/OrderFills.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

using testing_strategy::RouterOrder;
using testing_strategy::VwapStrategyTest;

// Matches part of a line, so a test can name the words it cares about and leave out whatever
// stands before or after them. An empty list of lines gives false.
bool HasLine(const std::vector<std::string> &lines, const std::string &text) {
  for (const std::string &line : lines)
    if (line.find(text) != std::string::npos)
      return true;
  return false;
}

// A strategy whose minute marks fail once armed: a fault inside its own work.
class FaultyVwap : public Strategy_VWAP {
public:
  using Strategy_VWAP::Strategy_VWAP;
  // While unarmed it passes straight through to the real marking, so a test can build the strategy
  // and put it in a state first and let the fault strike later, inside the call under test.
  void MarkStateFromMinute(int32_t minute, char state) override {
    if (armed)
      throw std::runtime_error("minute marks broken");
    // Reached only when unarmed; the throw above leaves the minute letters as they were.
    Strategy_VWAP::MarkStateFromMinute(minute, state);
  }
  bool armed = false;
};

// Adds further parents and hand-made children to the base fixture. Child() files under the
// fixture's own m_parent only, so tests that use Parent() attach their children to that parent
// themselves.
class VwapEventsTest : public VwapStrategyTest {
protected:
  // The strategies go before the parents they are bound to.
  ~VwapEventsTest() override { m_manager.DestroyMembers(); }

  // Another parent order over its own router order.
  MasterOrder &Parent(int32_t total, const char *side = "BUY") {
    // The router order is made first because the parent keeps a pointer to it. Both sit behind
    // unique_ptr, so their addresses hold when the deques grow and references handed out earlier
    // stay good.
    m_parentOrders.push_back(std::make_unique<testing_strategy::RouterOrder>(total, "", side));
    // The suffix is taken before the push, so the first extra parent ends in 2, the next in 3, and
    // no two parents of one test share a name.
    m_parents.push_back(std::make_unique<MasterOrder>("S1Q-BR-" + std::to_string(m_parents.size() + 2), "IBM", side));
    MasterOrder &parent = *m_parents.back();
    parent.SetOrder(&m_parentOrders.back()->order);
    parent.SetManager(&m_sender);
    return parent;
  }
  // A child of the parent filed for the strategy with this key (0: a child
  // the trader sent by hand), acknowledged with its order's fields.
  DotOrderImpl &Child(int32_t quantity, int32_t key, const char *timeInForce, const char *price, int32_t hhmmss) {
    // The key decides who owns the child: a strategy's m_SerialNumber makes it that strategy's
    // own, 0 makes it a manual one. The slave is read back from the parent because its ownership
    // has moved there.
    m_parent.AddSlave(std::make_unique<SlaveOrder>(quantity, &m_parent, key));
    SlaveOrder &child = *m_parent.GetSlaves().back();
    m_childOrders.push_back(std::make_unique<RouterOrder>(quantity, "Y-" + child.GetName(), "BUY"));
    DotOrderImpl &order = m_childOrders.back()->order;
    order.SetTimeInForce(timeInForce);
    order.SetPriceText(price);
    order.SetTimeNumber(hhmmss);
    // Delivered after the fields are set, so the child sees a complete order. Entries added later
    // through Entry() change the order without such a delivery.
    child.OnOrderUpdate(order);
    return order;
  }
  // One execution entry; an out (kFillOut) cancels instead of executing.
  static void Entry(DotOrderImpl &order, int32_t hhmmss, int32_t quantity, double price, uint8_t flags = 0) {
    // Keeps the order's totals in step with its list of fills, as both can be read by the
    // accounting. An executed entry of 200 raises the executed quantity by 200, an out of 100
    // raises the cancelled quantity by 100, and a busted entry is listed but moves neither total.
    auto fill = std::make_unique<OrderFill>();
    fill->time = hhmmss;
    fill->quantity = quantity;
    fill->price = price;
    fill->flags = flags;
    order.AddFill(std::move(fill));
    // The out flag is tested first, so an entry that carried both flags would count as cancelled.
    if (flags & kFillOut)
      order.SetCancelledQuantity(order.GetCancelledQuantity() + quantity);
    else if (!(flags & kFillBusted))
      order.SetExecutedQuantity(order.GetExecutedQuantity() + quantity);
  }
  // Index on the minute axis, which begins at 09:00, minute 540 of the day: 09:45 gives 585 - 540
  // = 45 and 10:00 gives 60. Times before 09:00 come out negative and must not be used as an
  // index.
  static int32_t Minute(int hour, int minute) { return hour * 60 + minute - 540; }

  // Declared before m_parents on purpose: members are destroyed in reverse order, so the parents
  // go first, while the router orders they point to still exist.
  std::deque<std::unique_ptr<testing_strategy::RouterOrder>> m_parentOrders;
  std::deque<std::unique_ptr<MasterOrder>> m_parents;
};

// --- the timer

TEST_F(VwapEventsTest, TimerRefusesReentryAndCountsTickSpacing) {
  Strategy_VWAP &strategy = Make({});
  strategy.m_State = Strategy::kRunning;
  // Setting the guard by hand stands for a timer call that arrives while another is still inside,
  // without needing a second thread.
  strategy.m_accounting.m_OnTimerGuard = 1; // a pass of this strategy is under way
  strategy.OnTimer();
  EXPECT_EQ(strategy.m_accounting.m_OnTimerReentryCount, 1);
  // The refused call must leave the guard at 1. It belongs to the pass under way, and releasing it
  // here would let a third call in.
  EXPECT_EQ(strategy.m_accounting.m_OnTimerGuard.load(), 1);
  EXPECT_TRUE(m_trace.Has("OnTimer2() Re-Entry!!!   total reentry count: 1"));

  // Two accepted passes three seconds apart add one to the histogram slot for an interval of 3
  // seconds; the refused call before them has left no trace there. The guard is back at 0 after a
  // normal pass.
  strategy.m_accounting.m_OnTimerGuard = 0;
  strategy.OnTimer();
  Advance(3);
  strategy.OnTimer();
  EXPECT_EQ(strategy.m_accounting.m_OnTimerGuard.load(), 0);
  EXPECT_EQ(strategy.m_accounting.m_HistCallInterval_sec[3], 1);
  EXPECT_EQ(strategy.m_accounting.m_OnTimerReentryCount, 1);
}

TEST_F(VwapEventsTest, FaultInTimerHaltsOnlyThatStrategy) {
  FaultyVwap &faulty = Make<FaultyVwap>({});
  // Bound to a parent of its own, so nothing the faulty strategy does to its children or its
  // parent can reach this one through shared orders.
  Strategy_VWAP &healthy = Make({}, &Parent(5000));
  faulty.m_State = Strategy::kRunning;
  healthy.m_State = Strategy::kRunning;
  Child(300, faulty.m_SerialNumber, "DAY", "10.00", 100000);
  // Armed only after the state and the child are in place, so that the setup itself does not
  // throw.
  faulty.armed = true;
  // Marks the order data as changed, which gives the timer accounting work to do; the marking of
  // minutes fails within that pass.
  faulty.m_accounting.m_PendingOrderDataChange = true;

  faulty.OnTimer();
  healthy.OnTimer();

  EXPECT_EQ(faulty.GetState(), Strategy::kError);
  EXPECT_TRUE(HasLine(faulty.GetCommentary(), "an unexpected condition has forced this strategy to HALT"));
  EXPECT_TRUE(HasLine(faulty.GetCommentary(), "the Exception description is: minute marks broken"));
  // The guard has to be released on the way out of a failed pass as well. Left at 1, it would turn
  // later timer calls away as re-entries.
  EXPECT_EQ(faulty.m_accounting.m_OnTimerGuard.load(), 0);
  EXPECT_TRUE(m_trace.Has("!!!ERROR!!! Crash Strategy_VWAP::OnTimer()"));
  EXPECT_EQ(healthy.GetState(), Strategy::kRunning);
}

TEST_F(VwapEventsTest, StartPendingWaitsForTheOpenAndTheMinimumStart) {
  SetNewYorkTime(9, 15, 0);
  Strategy_VWAP &strategy = Make({});
  // Asked to run before the open, it waits instead.
  strategy.ChangeState(Strategy::kRunning);
  EXPECT_EQ(strategy.GetState(), Strategy::kStartPending);
  strategy.OnTimer();
  EXPECT_EQ(strategy.GetState(), Strategy::kStartPending);

  // 35100 is 9 * 3600 + 45 * 60. At 09:30:01 the market is open but this earliest start is still
  // ahead, so the state holds; one second past 09:45:00 the timer moves it on.
  strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight = 35100; // 09:45:00
  SetNewYorkTime(9, 30, 1);
  strategy.OnTimer();
  EXPECT_EQ(strategy.GetState(), Strategy::kStartPending);

  SetNewYorkTime(9, 45, 1);
  strategy.OnTimer();
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);
  // The running mark begins with the minute in which the run began: index 45 holds the letter,
  // while index 44 is still blank although the strategy existed and was waiting then.
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(9, 45)], 'R');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(9, 44)], ' ');
}

TEST_F(VwapEventsTest, ParentWithNothingLeftEndsTheRunOnTheTimer) {
  Strategy_VWAP &strategy = Make({});
  // Paused, its own fills end nothing; the parent done ends it on the timer.
  strategy.m_State = Strategy::kPausedState;
  // The one child covers the parent's full 5,000 shares, so its fill leaves the parent nothing to
  // do. The update alone keeps the paused state; the next timer pass is what ends the run.
  DotOrderImpl &order = Child(5000, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  Entry(order, 100100, 5000, 10.00);
  Fill(1, 5000);
  EXPECT_EQ(strategy.GetState(), Strategy::kPausedState);
  strategy.OnTimer();
  EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
  EXPECT_TRUE(HasLine(strategy.GetCommentary(), "*---- DONE -----*"));
}

// --- own-order accounting

TEST_F(VwapEventsTest, AuctionChildrenCountApartFromTheDay) {
  SetNewYorkTime(10, 5, 0);
  Strategy_VWAP &strategy = Make({});
  DotOrderImpl &opening = Child(500, strategy.m_SerialNumber, "OPG", "MKT", 92000);
  // The entry carries 10:05:00, yet an opening order trades in the auction. The checks below
  // expect it at 34075 seconds, 09:27:55, and no share of it in the figures of the day session.
  Entry(opening, 100500, 500, 10.10);
  DotOrderImpl &closing = Child(300, strategy.m_SerialNumber, "DAY", "MKT CLO", 100100);
  // An out of 100 on a closing order of 300: 300 were sent, 100 are cancelled and 300 - 100 = 200
  // remain in the market. The price of 0 plays no part, since nothing was executed.
  Entry(closing, 100200, 100, 0, kFillOut);
  strategy.CalcMyCumulativeVolumesAndMonies();

  EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_thatWasSent, 500);
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_Done, 500);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_MyMoneyOnOpen_Done, 5050.0);
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnOpen_InTheMarket, 0);
  // The opening fill counts at the auction, 09:27:55, and only there.
  EXPECT_GE(strategy.m_accounting.m_LastFillTime_secPastMidnight, 34075);
  EXPECT_FLOAT_EQ(strategy.m_perMinute.m_MyFillPriceHighByMinute[Minute(9, 27)], 10.10f);
  // The cumulative figure at the last minute stays 0 and the volume since 09:30 up to 57600,
  // 16:00:00, is 0 as well, while the overall executed quantity does include the 500 auction
  // shares.
  EXPECT_EQ(strategy.m_perMinute.m_MyCumulativeExecutedByMinute[kVwapLastMinuteIndex], 0);
  EXPECT_EQ(strategy.GetMyVolumeSince0930(57600), 0);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 500);

  EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_thatWasSent, 300);
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_CXL, 100);
  EXPECT_EQ(strategy.m_run.m_MyVolumeOnClose_InTheMarket, 200);
  EXPECT_TRUE(strategy.m_run.m_AdjustmentPending);
}

TEST_F(VwapEventsTest, IntradayFillsBuildTheMinuteFiguresAndTheCommentary) {
  SetNewYorkTime(10, 5, 0);
  Strategy_VWAP &strategy = Make({});
  strategy.m_State = Strategy::kRunning;
  const int32_t key = strategy.m_SerialNumber;
  DotOrderImpl &first = Child(300, key, "DAY", "10.00", 100000);
  Entry(first, 100100, 100, 10.00);
  DotOrderImpl &second = Child(400, key, "DAY", "10.40", 100200);
  Entry(second, 100300, 200, 10.30);
  // A busted trade has to vanish from the figures. Counted, it would raise the executed quantity
  // to 350 and move the last own activity to 10:03:10; the checks below want 300 and 36180, which
  // is 10:03:00.
  Entry(second, 100310, 50, 10.35, kFillBusted);
  DotOrderImpl &rejected = Child(900, key, "DAY", "10.00", 100200);
  // A rejected child adds nothing: sent at 10:02 is 300 + 400 = 700, not 1,600, and working at
  // 10:03 is 700 sent less 300 executed, which is 400.
  rejected.SetFlagC(true);
  strategy.CalcMyCumulativeVolumesAndMonies();

  EXPECT_EQ(strategy.m_run.m_LastOwnDataMinuteIndex, Minute(10, 3));
  EXPECT_EQ(strategy.m_perMinute.m_MyCumulativeExecutedByMinute[Minute(10, 1)], 100);
  EXPECT_EQ(strategy.m_perMinute.m_MyCumulativeExecutedByMinute[Minute(10, 3)], 300);
  EXPECT_EQ(strategy.m_perMinute.m_MyCumulativeSentByMinute[Minute(10, 2)], 700);
  EXPECT_EQ(strategy.m_perMinute.m_MyWorkingByMinute[Minute(10, 3)], 400);
  EXPECT_EQ(strategy.m_perSecond.m_MyVolumePerSecond[36180 - 32400], 200);
  EXPECT_EQ(strategy.GetMyVolumeSince0930(36300), 300);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 300);
  // 100 at 10.00 and 200 at 10.30 make 1,000 + 2,060 = 3,060, and over 300 shares that is 10.20.
  // Minutes here count from 09:30, so 31 is 10:01, when only the first fill existed, and 33 is
  // 10:03.
  EXPECT_DOUBLE_EQ(strategy.GetMyExecutedMoney(), 3060.0);
  EXPECT_DOUBLE_EQ(strategy.GetMyAveragePrice(), 10.2);
  EXPECT_DOUBLE_EQ(strategy.GetMyVWAPAtMinute(31), 10.0);
  EXPECT_DOUBLE_EQ(strategy.GetMyVWAPAtMinute(33), 10.2);
  EXPECT_EQ(strategy.m_accounting.m_LastOwnActivityTime, 36180);
  EXPECT_EQ(strategy.m_run.m_FirstChildOrderTime, 36000);
  // Limit prices cover the minutes their orders worked.
  EXPECT_FLOAT_EQ(strategy.m_perMinute.m_MyOrderPriceHighByMinute[Minute(10, 4)], 10.40f);
  EXPECT_FLOAT_EQ(strategy.m_perMinute.m_MyOrderPriceLowByMinute[Minute(10, 4)], 10.00f);
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 0)], 'R');

  const std::vector<std::string> &lines = strategy.GetCommentary();
  EXPECT_TRUE(HasLine(lines, "Bought 100 IBM at 10.00     for a total of 100 shares so far, at avg price of 10.0000"));
  EXPECT_TRUE(HasLine(lines, "Bought 200 IBM at 10.30     for a total of 300 shares so far, at avg price of 10.2000"));

  // A later fill on the older child must still be reported once the newer child's fills are in the
  // commentary. The running total in the text goes on from 300 to 400.
  Entry(first, 100400, 100, 10.10);
  strategy.CalcMyCumulativeVolumesAndMonies();
  EXPECT_TRUE(HasLine(strategy.GetCommentary(), "Bought 100 IBM at 10.10     for a total of 400 shares so far"));
}

TEST_F(VwapEventsTest, RunEndsWhenItsFillsReachTheGoal) {
  struct Case {
    int32_t partial;
    int32_t closing;
    int32_t filled;
    int32_t state;
  };
  // The goal is the part when one is set and otherwise the parent's 5,000 shares. With a part of
  // 1,000 and 200 held for the close, 800 filled must not end the run. With a part of 100 and 200
  // for the close, subtracting would go below zero and end the run before a share was bought.
  const Case cases[] = {
      {0, 0, 4999, Strategy::kRunning},
      {0, 0, 5000, Strategy::kDoneState},
      // The part is the run's whole goal, whatever the auctions' portions.
      {1000, 200, 800, Strategy::kRunning},
      {1000, 200, 1000, Strategy::kDoneState},
      {100, 200, 0, Strategy::kRunning},
      {100, 200, 100, Strategy::kDoneState},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.filled);
    MasterOrder &parent = Parent(5000);
    Strategy_VWAP &strategy = Make({{"PartialQuantityForMaster", std::to_string(c.partial)}}, &parent);
    strategy.m_State = Strategy::kRunning;
    strategy.m_run.m_MyVolumeOnClose = c.closing;
    // Built by hand and not with Child(), because that helper files under the fixture's m_parent
    // and each case here has a parent of its own.
    parent.AddSlave(std::make_unique<SlaveOrder>(5000, &parent, strategy.m_SerialNumber));
    m_childOrders.push_back(std::make_unique<RouterOrder>(5000, "Y-" + parent.GetSlaves()[0]->GetName(), "BUY"));
    DotOrderImpl &order = m_childOrders.back()->order;
    order.SetTimeNumber(100000);
    if (c.filled > 0)
      Entry(order, 100100, c.filled, 10.00);
    // The order is delivered once, after its fill is in, so the state is judged on the finished
    // picture; the case with no fill still sends an update.
    parent.GetSlaves()[0]->OnOrderUpdate(order);
    EXPECT_EQ(strategy.GetState(), c.state);
  }
}

// A second run of a partial quantity works the part on top of what the
// first run did: 500 done and a part of 1,000 end at 1,500.
TEST_F(VwapEventsTest, SecondRunOfAPartEndsAtWhatWasDoneBeforePlusThePart) {
  MasterOrder &parent = Parent(5000);
  Strategy_VWAP &strategy = Make({{"PartialQuantityForMaster", "1000"}}, &parent);
  strategy.m_run.m_StartOfThisRun_secondsPastMidnight = 36000; // 10:00:00
  // Makes a child of 2,000 shares but does not deliver its order. The caller adds the fills first
  // and then sends the update, so each step is judged on one known quantity.
  const auto child = [&](int32_t hhmmss) -> DotOrderImpl & {
    parent.AddSlave(std::make_unique<SlaveOrder>(2000, &parent, strategy.m_SerialNumber));
    SlaveOrder &slave = *parent.GetSlaves().back();
    m_childOrders.push_back(std::make_unique<RouterOrder>(2000, "Y-" + slave.GetName(), "BUY"));
    DotOrderImpl &order = m_childOrders.back()->order;
    order.SetTimeNumber(hhmmss);
    return order;
  };
  // The first run's child, sent at 09:40.
  DotOrderImpl &earlier = child(94000);
  Entry(earlier, 94100, 500, 10.00);
  parent.GetSlaves()[0]->OnOrderUpdate(earlier);
  // Run while the strategy is not yet running, so the 500 shares of the 09:40 child, sent before
  // the run's start at 10:00:00, are booked as done earlier and cannot count towards the new part.
  strategy.CalcMyCumulativeVolumesAndMonies();
  ASSERT_EQ(strategy.m_run.m_PreviouslyDoneQuantity, 500);

  strategy.m_State = Strategy::kRunning;
  DotOrderImpl &now = child(100100);
  Entry(now, 100200, 500, 10.00);
  parent.GetSlaves()[1]->OnOrderUpdate(now);
  // 500 from before and 500 now equal the part of 1,000, and yet the run goes on: its end is 500 +
  // 1,000 = 1,500. The next 500 shares reach it.
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 1000);
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);
  Entry(now, 100300, 500, 10.00);
  parent.GetSlaves()[1]->OnOrderUpdate(now);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 1500);
  EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
}

TEST_F(VwapEventsTest, ManualChildrenAfterTheSyncPointAreSetAside) {
  SetNewYorkTime(10, 30, 0);
  Strategy_VWAP &strategy = Make({{"IgnoreManualSlaves", "Y"}});
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 36000;
  // Sent by hand at 09:55, before the sync point at 10:00:00, so it is no part of the quantities
  // set aside.
  DotOrderImpl &before = Child(100, 0, "DAY", "10.00", 95500);
  Entry(before, 95600, 100, 10.00);
  DotOrderImpl &after = Child(500, 0, "DAY", "10.00", 101000);
  Entry(after, 101100, 200, 10.00);
  // Sent after the sync point too, but filed under the strategy's key, so it is not manual. Were
  // it counted, its 300 open shares would raise the leaves below to 600.
  Child(300, strategy.m_SerialNumber, "DAY", "10.00", 101000);
  strategy.CalcMyCumulativeVolumesAndMonies();

  EXPECT_EQ(strategy.m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint, 200);
  EXPECT_EQ(strategy.m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint, 300);
  // The later manual child is set aside whole: 200 done and 300 still open make 500. Its fill at
  // 10:11:00 is second 36660.
  EXPECT_EQ(strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity, 500);
  EXPECT_EQ(strategy.m_accounting.m_LastManualSlave_secPastMidnight, 36660);
  EXPECT_TRUE(m_trace.Has("m_ManualSlave_IgnoreQuantity ( 500 )"));
}

TEST_F(VwapEventsTest, AccountingWaitsWhileTheDayIsReplayed) {
  Strategy_VWAP &strategy = Make({});
  strategy.m_State = Strategy::kRunning;
  m_host.startupMode = true;
  DotOrderImpl &order = Child(300, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  Entry(order, 100000, 100, 10.00);
  // During the replay the accounting returns 0 and only leaves a note that order data has changed.
  // The first timer pass after the replay finds the note, does the work and clears it.
  EXPECT_EQ(strategy.CalcMyCumulativeVolumesAndMonies(), 0);
  EXPECT_TRUE(strategy.m_accounting.m_PendingOrderDataChange);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 0);

  m_host.startupMode = false;
  strategy.OnTimer();
  EXPECT_FALSE(strategy.m_accounting.m_PendingOrderDataChange);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 100);
}

TEST_F(VwapEventsTest, ChildClockSkewsFoldIntoTheEstimate) {
  Strategy_VWAP &strategy = Make({});
  // Sent at 10:00:00; each order's router time shows its skew.
  auto child = [&](int32_t routerTime) {
    m_parent.AddSlave(std::make_unique<SlaveOrder>(100, &m_parent, strategy.m_SerialNumber));
    m_parent.GetSlaves().back()->SetSendTime(36000);
    Ack(m_parent.GetSlaves().size()).SetTimeNumber(routerTime);
    strategy.CalcMyCumulativeVolumesAndMonies();
    return strategy.m_ClockSkewFromMySlaves;
  };
  // The first reading of 10 seconds is taken as it is; later ones pull the estimate only part of
  // the way. A reading of 12 leaves it at 10 and one of 20 brings it to 11, so one late
  // acknowledgement cannot move the strategy's clock far.
  EXPECT_EQ(child(100010), 10);
  EXPECT_EQ(child(100012), 10);
  EXPECT_EQ(child(100020), 11);
  EXPECT_NE(m_manager.m_AdjustmentForClockSkew_fromMySlaves_Consensus, kUnknownSeconds);

  // A time stamp ten minutes off is a broken stamp, not a clock.
  m_parent.AddSlave(std::make_unique<SlaveOrder>(100, &m_parent, strategy.m_SerialNumber));
  m_parent.GetSlaves().back()->SetSendTime(36000);
  Ack(m_parent.GetSlaves().size()).SetTimeNumber(101000);
  // Forgetting the estimate forces the accounting to settle on one again. It comes back as 11,
  // which shows that the reading of 600 seconds had no share in it.
  strategy.m_ClockSkewFromMySlaves = kUnknownSeconds;
  strategy.CalcMyCumulativeVolumesAndMonies();
  EXPECT_EQ(strategy.m_ClockSkewFromMySlaves, 11);
  EXPECT_TRUE(m_trace.Has("clock skew of 600 seconds"));
}

TEST_F(VwapEventsTest, ClockShiftMovesAKnownSkewOnly) {
  struct Case {
    int32_t skew;
    int32_t shift;
    int32_t after;
  };
  // A known skew moves by the shift: -2 + 3600 = 3598. The unknown marker must stay exactly as it
  // is, since adding to it would make it look like a real skew; 0 is a known skew and does move.
  const Case cases[] = {
      {-2, 3600, 3598},
      {kUnknownSeconds, 3600, kUnknownSeconds},
      {0, -3600, -3600},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({}, nullptr);
    strategy.m_ClockSkewFromMySlaves = c.skew;
    strategy.m_run.m_LastEnginePassTime = 123;
    // Lives on the stack for one turn of the loop, so the pointer has to be cleared by the time
    // change; otherwise the strategy would go on holding the address of a destroyed child.
    SlaveOrder child(100, nullptr, 0);
    strategy.m_run.m_pFirstChildOfRun = &child;
    strategy.OnTimeChange(c.shift);
    EXPECT_EQ(strategy.m_ClockSkewFromMySlaves, c.after);
    EXPECT_EQ(strategy.m_PreviousClockSkew, c.skew);
    EXPECT_EQ(strategy.m_run.m_pFirstChildOfRun, nullptr);
    EXPECT_EQ(strategy.m_run.m_LastEnginePassTime, 0);
  }
}

// --- order events

TEST_F(VwapEventsTest, PausesOnlyWhenEveryChildIsRejected) {
  Strategy_VWAP &strategy = Make({});
  strategy.m_State = Strategy::kRunning;
  DotOrderImpl &first = Child(100, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  first.SetFlagC(true);
  m_parent.GetSlaves()[0]->OnOrderUpdate(first);
  // One child rejected alone pauses nothing.
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);

  // A second child that is still good keeps the strategy running. Only when it is rejected too is
  // there no working child left, and the pause follows from that update.
  DotOrderImpl &second = Child(100, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);
  second.SetFlagC(true);
  m_parent.GetSlaves()[1]->OnOrderUpdate(second);

  EXPECT_EQ(strategy.GetState(), Strategy::kPausedState);
  EXPECT_TRUE(HasLine(strategy.GetCommentary(), "Strategy PAUSED  because all the child orders have been rejected"));
  // One alert for the whole event, not one for each rejected child. The same news also goes out as
  // a queued NOTICE message, which is searched for below because other messages may be in the
  // queue.
  ASSERT_EQ(m_host.errBoxes.size(), 1u);
  EXPECT_EQ(m_host.errBoxes[0].second, "Slave Reject Limit reached");
  EXPECT_NE(m_host.errBoxes[0].first.find("!!!-- Strategy Paused --!!!"), std::string::npos);
  bool notice = false;
  for (const TypeXMessage &message : m_manager.GetTypeXQueue())
    notice = notice ||
             (message.name == "NOTICE" &&
              message.text.find("Strategy PAUSED because all child orders have been rejected") != std::string::npos &&
              message.text.find("ErrLvl=\"4\"") != std::string::npos);
  EXPECT_TRUE(notice);
}

TEST_F(VwapEventsTest, OpenDialogHoldsOrderChangesBack) {
  Strategy_VWAP &strategy = Make({});
  // Any value but 0 means a window is open. The fill then stays out of the figures, and a request
  // to adjust opens no second window and leaves the stored value alone.
  strategy.m_pOpenDialog = 7;
  DotOrderImpl &order = Child(100, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  Entry(order, 100000, 100, 10.00);
  Fill(1, 100);
  EXPECT_EQ(strategy.GetMyExecutedQuantity(), 0);
  strategy.OnAdjustStrategy();
  EXPECT_EQ(strategy.m_pOpenDialog, 7u);
  EXPECT_TRUE(m_host.windows.openedAdjust.empty());
}

TEST_F(VwapEventsTest, AdjustOpensTheStrategysWindowOrSaysItCouldNot) {
  Strategy_VWAP &strategy = Make({});
  strategy.OnAdjustStrategy();
  // The window is asked for once, under the strategy's key. The second call runs with a host that
  // opens none, and the failure is then found in the trace.
  EXPECT_EQ(m_host.windows.openedAdjust, std::vector<int32_t>{strategy.GetKey()});
  EXPECT_FALSE(m_trace.Has("Dialog Create failed!!"));
  m_host.windows.adjustWindowOpens = false;
  strategy.OnAdjustStrategy();
  EXPECT_TRUE(m_trace.Has("OnAdjustStrategy()  Dialog Create failed!!"));
}

// --- state changes

TEST_F(VwapEventsTest, StateChangesMarkTheMinutesAndTheCommentary) {
  Strategy_VWAP &strategy = Make({});
  strategy.ChangeState(Strategy::kRunning);
  // Thirty minutes on from 10:00. Each change writes its letter from the current minute to the end
  // of the day, so the pause replaces the R from 10:30 onwards and leaves 10:00 to 10:29 as they
  // were.
  Advance(30 * 60);
  strategy.ChangeState(Strategy::kPausedState);
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(9, 59)], ' ');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 0)], 'R');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 29)], 'R');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 30)], 'P');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[kVwapLastMinuteIndex], 'P');
  EXPECT_TRUE(HasLine(strategy.GetCommentary(), "Strategy State Changed from Running to Paused      as of 103000"));

  // A change another station reported carries its own time.
  strategy.ChangeStateAsOf(Strategy::kRemovedState, 39600);
  EXPECT_EQ(strategy.m_accounting.m_StateChangeTime, 0);
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(11, 0)], 'X');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 59)], 'P');
  EXPECT_TRUE(HasLine(strategy.GetCommentary(), "from Paused to Removed      as of 110000"));
}

TEST_F(VwapEventsTest, MarkStateFromMinuteWritesToTheEndOfTheDay) {
  Strategy_VWAP &strategy = Make({});
  strategy.MarkStateFromMinute(0, 'R'); // now: 10:00
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 0)], 'R');
  // Minutes are counted from midnight here, with 0 meaning the present. 08:00 lies before the axis
  // and is moved to index 0, so the whole day is overwritten; 24:00 lies past it and touches the
  // last minute alone.
  strategy.MarkStateFromMinute(8 * 60, 'P'); // before the axis: minute 0
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[0], 'P');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[kVwapLastMinuteIndex], 'P');
  strategy.MarkStateFromMinute(24 * 60, 'D'); // past the axis: the last minute
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[kVwapLastMinuteIndex], 'D');
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[kVwapLastMinuteIndex - 1], 'P');
  // Nothing is written past the day's last minute.
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[kVwapLastMinuteIndex + 1], ' ');
}

TEST_F(VwapEventsTest, DoneAfterRunningClosesTheRun) {
  Strategy_VWAP &strategy = Make({{"Benchmark", "VWAP"}});
  strategy.m_LogRequested = true;
  strategy.ChangeState(Strategy::kRunning);
  DotOrderImpl &order = Child(300, strategy.m_SerialNumber, "DAY", "10.00", 100000);
  Entry(order, 100100, 100, 10.00);
  // Delivers the fill, so the run has own activity at 10:01 and an open remainder of 200 shares
  // when it is told to end.
  Fill(1, 100);
  Advance(600);
  strategy.ChangeState(Strategy::kDoneState);

  // The finish is the time of the last fill, 10:01:00 or 36060, and not 10:10, when the state
  // changed. The child that was still open is cancelled once.
  EXPECT_EQ(strategy.m_RunFinishSeconds, 36060);
  EXPECT_EQ(m_sender.cancelled.size(), 1u);
  EXPECT_EQ(strategy.m_perMinute.m_MinuteStateLetters[Minute(10, 10)], 'D');
  const std::vector<std::string> &lines = strategy.GetCommentary();
  EXPECT_TRUE(HasLine(lines, "Our Final Avg Price is 10.0000"));
  EXPECT_TRUE(HasLine(lines, " . . . . benchmark type = VWAP . . . ."));
  EXPECT_TRUE(HasLine(lines, "*---- DONE -----*"));
  // The default of -5 tells a stored 0 from a missing key: reading 0 shows that the setting is
  // there and switched off. That is why nothing is uploaded although a log was requested.
  EXPECT_EQ(dov::GetIniInt("Strategy", "SendLog", -5), 0);
  EXPECT_TRUE(m_host.uploads.empty());
}

TEST_F(VwapEventsTest, DoneSendsTheLogHomeWhenAsked) {
  // Set before the strategy is made and before it ends, so the setting is in place whenever it is
  // read.
  dov::WriteIniInt("Strategy", "SendLog", 1);
  Strategy_VWAP &strategy = Make({});
  strategy.m_LogRequested = true;
  strategy.ChangeState(Strategy::kRunning);
  // Writing a line is what gives the strategy an open log file; the assertion after it makes sure
  // there is a file for the end of the run to close and send.
  strategy.StrategyLog("a line");
  ASSERT_NE(strategy.m_hLogFile, nullptr);
  const std::string file = strategy.m_LogFileName;
  // The host answers the upload with an error that contains quotes and angle brackets. The run
  // must still end with the file closed and handed over exactly once.
  m_host.uploadError = "no \"room\" <here>";
  strategy.ChangeState(Strategy::kDoneState);

  EXPECT_TRUE(strategy.m_accounting.m_SendLogHome);
  EXPECT_EQ(strategy.m_hLogFile, nullptr);
  ASSERT_EQ(m_host.uploads.size(), 1u);
  EXPECT_EQ(m_host.uploads[0], file);
}

// --- the parent's binding

TEST_F(VwapEventsTest, BindingTheParentSetsUpTheStrategy) {
  // The account, the exchange list and the auction destinations are put in place before Make(),
  // because the strategy picks them up while it is being bound to its parent.
  m_parentOrder.order.SetAccount("trvnx");
  m_host.nasdaq.insert("IBM");
  m_manager.SetOtcMarketOnOpenDest("NSDQOPG");
  m_manager.SetOtcMarketOnCloseDest("NSDQCLO");
  Strategy_VWAP &strategy = Make({});
  EXPECT_EQ(strategy.m_Benchmark, "Ideal");
  EXPECT_EQ(strategy.m_run.m_Side, 'B');
  EXPECT_EQ(strategy.m_run.m_MasterTotalQuantity, 5000);
  EXPECT_EQ(strategy.m_deployment.m_NasdaqOpeningDestination, "NSDQOPG");
  EXPECT_EQ(strategy.m_deployment.m_NasdaqClosingDestination, "NSDQCLO");
  EXPECT_EQ(strategy.m_secondSettings.m_HiddenOrderDestinations, (std::vector<std::string>{"INET", "BATS"}));
}

TEST_F(VwapEventsTest, OddLotParentSizesItsOrders) {
  struct Case {
    int32_t total;
    int32_t size;
  };
  // Below 14 shares every child is one share; from there a fourteenth.
  const Case cases[] = {{700, 50}, {10, 1}, {1399, 99}, {1400, 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.total);
    MasterOrder &parent = Parent(c.total, "SL");
    Strategy_VWAP &strategy = Make({{"UseOddLotSizes", "Y"}, {"OrderSize", "300"}}, &parent);
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.size);
    EXPECT_EQ(strategy.GetOrderLot(), c.total < 1400 ? 1 : 100);
    EXPECT_EQ(strategy.m_run.m_Side, 'S');
  }
}

// --- texts

TEST_F(VwapEventsTest, DescriptionNamesTheSettings) {
  struct Case {
    std::map<std::string, std::string> settings;
    const char *text;
  };
  const Case cases[] = {
      {{{"PercentMarketOnOpen", "5"}, {"PercentMarketOnClose", "10"}}, " 5.0%/10.0% on Open/Close"},
      {{{"PercentMarketOnClose", "10"}}, "10.0% at Close"},
      {{{"PercentGoAlong", "12.5"}}, "  12.5% of market volume"},
      {{{"Price_Mkt_Based_or_Pegged", "1"}, {"Price_BidAskLastMid", "0"}}, " Price: Bid"},
      {{{"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "3"},
        {"Price_MoreOrLessAgressive", "M"},
        {"Price_MoreOrLessAgressive_Cents", "2"}},
       " Price: Midpoint + 2.00 cents"},
      {{{"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "1"},
        {"Price_MoreOrLessAgressive", "L"},
        {"Price_MoreOrLessAgressive_Cents", "1"}},
       " Price: Ask - 1.00 cent"},
      {{{"Convert2MktOrCxl_From", "30"}, {"Convert2MktOrCxl_To", "60"}}, " Convert-to-MKT after 30 to 60 sec."},
      {{{"Convert2MktOrCxl_TooFarAway_cents", "5"}}, " Convert-to-MKT when 5 cents away"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Strategy_VWAP &strategy = Make(c.settings);
    strategy.m_run.m_StartOfStrategy_secondsPastMidnight = 36005;
    const std::string text = strategy.GetDescription();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the description begins with the name and the start time; 36005 is 10:00:05.
    EXPECT_EQ(text.rfind("DAY VWAP - Started 10:00:05", 0), 0u) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // Without both volumes the status line is the description.
    EXPECT_EQ(strategy.GetStatusText(), text.substr(0, 255));
  }
  Strategy_VWAP &paused = Make({});
  paused.m_State = Strategy::kPausedState;
  EXPECT_NE(paused.GetDescription().find("DAY VWAP - Paused!    Started"), std::string::npos);
}

TEST_F(VwapEventsTest, SameSettingsGroupStrategiesForOneAdjustWindow) {
  struct Case {
    std::map<std::string, std::string> settings;
    bool same;
  };
  const std::map<std::string, std::string> base = {{"PercentGoAlong", "10"}, {"QuantityMinimum", "100"}};
  const Case cases[] = {
      {base, true},
      {{{"PercentGoAlong", "11"}, {"QuantityMinimum", "100"}}, false},
      {{{"PercentGoAlong", "10"}, {"QuantityMinimum", "200"}}, false},
      {{{"PercentGoAlong", "10"}, {"QuantityMinimum", "100"}, {"Destination", "ARCA;"}}, false},
      {{{"PercentGoAlong", "10"}, {"QuantityMinimum", "100"}, {"ReloadAfterDelay_High", "9"}}, false},
  };
  Strategy_VWAP &first = Make(base);
  for (const Case &c : cases) {
    Strategy_VWAP &second = Make(c.settings);
    // Compared both ways round, because a comparison that looked at one side's settings only could
    // pass in one direction and fail in the other.
    EXPECT_EQ(first.HasSameSettings(second), c.same);
    EXPECT_EQ(second.HasSameSettings(first), c.same);
  }
  // Odd-lot strategies of small parents size their own orders.
  Strategy_VWAP &oddA = Make({{"UseOddLotSizes", "Y"}, {"QuantityMinimum", "100"}}, &Parent(700));
  // The minimum quantities differ, 100 against 300, and the strategies still count as alike.
  Strategy_VWAP &oddB = Make({{"UseOddLotSizes", "Y"}, {"QuantityMinimum", "300"}});
  EXPECT_TRUE(oddA.HasSameSettings(oddB));
}

TEST_F(VwapEventsTest, FinishTextsAndTradingMinutes) {
  Strategy_VWAP &strategy = Make({});
  strategy.m_State = Strategy::kRunning;
  strategy.m_run.m_StartOfStrategy_secondsPastMidnight = 36000;
  EXPECT_EQ(strategy.GetExpectedFinishText(), "");
  // 50400 is 14:00:00 and is shown as an estimate while running. 35000 is 09:43:20, earlier than
  // the start at 10:00:00, and gives an empty text, as an unset finish does.
  strategy.m_deployment.m_ExpectedFinishTime_secPastMidnight = 50400;
  EXPECT_EQ(strategy.GetExpectedFinishText(), "14:00:00 Est.");
  strategy.m_deployment.m_ExpectedFinishTime_secPastMidnight = 35000; // before the start
  EXPECT_EQ(strategy.GetExpectedFinishText(), "");
  EXPECT_EQ(strategy.GetMinutesOfTradingDay(), 30);

  strategy.m_State = Strategy::kDoneState;
  // 60000 is 16:40:00 and is held to the close, 16:00:00, which also caps the trading minutes at
  // 390. With no finish time stored, the last own activity is used: 34210 is 09:30:10, and those
  // ten seconds count as one minute.
  strategy.m_RunFinishSeconds = 60000;
  EXPECT_EQ(strategy.GetExpectedFinishText(), "16:00:00");
  EXPECT_EQ(strategy.GetMinutesOfTradingDay(), 390);
  strategy.m_RunFinishSeconds = 0;
  strategy.m_accounting.m_LastOwnActivityTime = 34210;
  EXPECT_EQ(strategy.GetExpectedFinishText(), "09:30:10");
  EXPECT_EQ(strategy.GetMinutesOfTradingDay(), 1);
}

} // namespace
} // namespace qel
