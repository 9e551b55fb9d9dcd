/*
 * Walks a table of step methods over one shared VwapEnginePass: earlier steps store figures in it
 * for later ones, and the first step to return kEndPass stops the tick. What must outlive a tick
 * sits in m_run, the settings and the strategy's own fields. Steps 1 to 9 come before the
 * throttle, so they are not held back by the pass interval. The order of the table is part of the
 * logic: step 5 sets the lot, step 18 the price for steps 19 and 38, and step 21 the parent's
 * quantities. The amount to send takes shape as needed (30, 31), then sendQuan (33), then q (34 to
 * 43), and step 43 sends it.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the engine pass: one run of the strategy against the market and its
// children. It checks the parent for changes, stops the strategy at the end
// of the day or at the child-order limit, sends the auction portions, waits
// for the start conditions, then compares what should be out by now with
// what is out, and sends the difference as one child (or cancels what the
// maximum show does not allow).
//
// The pass runs from the manager's timer for every strategy, so its regular
// path builds no text it does not keep: passing "*" status lines are formatted
// only while the commentary window shows them, and the strategy log line of
// the quantities only while that log is written.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <strings.h>

#include "app/marketdata/securities/Security.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kVwapEngineSource = "Strategy_VWAP";

constexpr int32_t kVwapEngineEndOfDay = 57596;        // 15:59:56: everything is cancelled after it
constexpr int32_t kVwapEngineEarliest = 33300;        // 09:15:00
constexpr int32_t kVwapEngineOpeningFirst = 33301;    // 09:15:01
constexpr int32_t kVwapEngineOpeningLast = 34139;     // 09:28:59
constexpr int32_t kVwapEngineClosingFirst = 56101;    // 15:35:01
constexpr int32_t kVwapEngineClosingLast = 56399;     // 15:39:59
// Later than kVwapEngineLatestDeadline, so when neither Go-Along nor a duration sets the deadline,
// the min in EngineDeadline turns this 57585 into 57580.
constexpr int32_t kVwapEngineDefaultDeadline = 57585; // 15:59:45
constexpr int32_t kVwapEngineLatestDeadline = 57580;  // 15:59:40
constexpr int32_t kVwapEngineLastMinute = 57541;      // 15:59:01
constexpr int32_t kVwapEngineGoAlongReestimate = 240; // seconds between Go-Along deadline estimates
// The test in EngineTooMuch is "needed >= -100": an excess of exactly 100 shares still goes on,
// and 101 ends the pass.
constexpr int32_t kVwapEngineOverTarget = -100;       // shares out beyond the target that stop the pass
// Compared with "greater than", so a new draw is due from the 81st second after the last one.
constexpr int32_t kVwapEngineRandomizeEvery = 80;     // seconds between re-draws of the random size

// 100-ns units of the pass interval.
constexpr int64_t kVwapEngineSecond = 10000000;
// Lower bound of the interval in runs of 99 s or longer, and also the base to which the ceiling
// adds 0.1 s per runnable strategy.
constexpr int64_t kVwapEngineFloor = 30000000;        // 3 s
constexpr int64_t kVwapEngineShortRunFloor = 2000000; // 0.2 s, for runs under 99 s
// Added once per quiet pass, which makes the interval grow by 0.2 s at a time.
constexpr int64_t kVwapEngineSlowDown = 2000000;
// One sixth of a second for each runnable strategy. With 30 strategies the interval is not
// shortened below about 5 s, even where the floor is lower.
constexpr int64_t kVwapEngineFastestShare = 1666666;

constexpr const char kVwapEngineChildLimitText[] = "Maximum child order count reached.  Changing state to done.";

// value rounded down to a multiple of lot (lot is at least 1).
int32_t VwapEngineRoundDown(int32_t value, int32_t lot) { return value - value % lot; }

// A log line built in place, cut at its size.
struct VwapEngineLine {
  char text[512] = "";
  // Characters written so far, without the terminating zero; it stays at or below 511, so text +
  // used lies inside the buffer.
  size_t used = 0;
  // The implicit this is argument 1 of a member function, so the format string is 2 and the first
  // variable argument 3 in the attribute.
  void Append(const char *format, ...) __attribute__((format(printf, 2, 3))) {
    // Once only the terminating zero has room, further pieces are dropped. The subtraction in the
    // size argument below therefore leaves at least two bytes.
    if (used + 1 >= sizeof text)
      return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + used, sizeof text - used, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, not what fitted. Adding it
    // unchecked would push used past the buffer: at used 500 a piece of 40 characters returns 40,
    // and the min holds used at 511. A negative return is an error and leaves used as it was.
    if (n > 0)
      used = std::min(sizeof text - 1, used + static_cast<size_t>(n));
  }
};

// A whole number for the commentary: negatives in parentheses, 0 as "_".
std::string VwapEngineWhole(int64_t value) { return dov::FormatWholeNumber(static_cast<double>(value), true); }

} // namespace

// The result is at least 1: the odd-lot rule gives 1, a round lot of 0 or less falls back to 100.
// VwapEngineRoundDown and the remainders in step 34 divide by it, so that lower bound has to stay.
int32_t Strategy_VWAP::EngineLot() const {
  if (EngineOddLotRuleInForce())
    return 1;
  return m_secondSettings.m_RoundLotSize > 0 ? m_secondSettings.m_RoundLotSize : 100;
}

// Compares the parent's total quantity, not what is left, so fills during the day do not switch
// the rule on. A total equal to the threshold is outside the rule.
bool Strategy_VWAP::EngineOddLotRuleInForce() const {
  return m_secondSettings.UseOddLotSizes && m_run.m_MasterTotalQuantity < m_secondSettings.m_OddLotQuantityThreshold;
}

// Returns true when a delay was started. Step 20 then holds the sending until the stored second.
// The divisor shortens the wait: step 19 passes 4, steps 38 and 43 pass 1. The division drops
// fractions, so 10 seconds with divisor 4 gives 2, while 3 seconds gives 0 and starts no delay.
bool Strategy_VWAP::EngineStartReloadDelay(int32_t now, int32_t divisor) {
  // The range counts as switched on only when its low end is positive and not above its high end.
  if (!(m_firstSettings.ReloadAfterDelay_Low > 0 &&
        m_firstSettings.ReloadAfterDelay_Low <= m_firstSettings.ReloadAfterDelay_High))
    return false;
  const int32_t delay = GetReloadDelaySeconds(now) / divisor;
  if (delay <= 0)
    return false;
  // A new delay replaces the stored second rather than adding to it. The sum is made in 64 bits
  // and then clamped, so it cannot wrap.
  m_run.m_ResumeAfterDelayUntil_secPastMidnight = VwapClampToInt32(int64_t{now} + delay);
  AddToCommentary("Resume After Delay of %d seconds", delay);
  return true;
}

// The figures are not added up: with several of the settings on, the last one tested below
// supplies the result. Step 27 uses it for its status text.
int32_t Strategy_VWAP::EngineIgnoredVolume(int32_t now) {
  int32_t ignored = 0;
  if (m_firstSettings.IgnoreQuantityOutsideLimitPrice)
    ignored = m_market.m_OutsideLimitTotal;
  if (m_firstSettings.IgnoreVolumeSpikes)
    ignored = m_market.m_SpikeIgnoredTotal;
  if (m_firstSettings.IgnoreDownTickVolumeForShorts)
    ignored = GetIneligibleVolumeBetween(m_run.m_StartOfThisRun_secondsPastMidnight, now);
  return ignored;
}

// Returns the seconds a new child may stay unfilled. 0 means that no conversion is set up;
// otherwise the result is at least 5. The drawn time is adjusted twice, first for the run's
// deadline and then, with dynamic aggressiveness, for the market close.
int32_t Strategy_VWAP::EngineConversionDelay(int32_t now) {
  if (m_firstSettings.Convert2MktOrCxl_To <= 0)
    return 0;
  // Drawn evenly from the template's range (15-bit random, as Max Show draws).
  const int32_t low = std::min(m_firstSettings.Convert2MktOrCxl_From, m_firstSettings.Convert2MktOrCxl_To);
  const int32_t high = m_firstSettings.Convert2MktOrCxl_To;
  int64_t d = low;
  if (high > low) {
    // The mask keeps r between 0 and 32767, so r * span / 32768 stays below span. For a range of
    // 10 to 19 the span is 10: r = 16384 gives 10 + 5 = 15, and r = 32767 gives 10 + 9 = 19.
    const int r = Roles().machine.Random15() & 0x7FFF;
    const double span = static_cast<double>(int64_t{high} - low + 1);
    d = std::min<int64_t>(int64_t{low} + static_cast<int64_t>(std::trunc(r * span / 32768.0)), high);
  }
  // Example for the test below: with a deadline of 57580, now 57560 and a drawn time of 30, the
  // child would run past 57520, so it gets (57580 - 57560) / 2 = 10 seconds, or the upper end of
  // the range if that is less.
  const int64_t deadline = m_run.m_DeadlineForCompletion_secPastMidnight;
  // Near the deadline a child gets half the time that is left.
  if (now + d > deadline - 60 && now < deadline)
    d = std::min<int64_t>((deadline - now) / 2, m_firstSettings.Convert2MktOrCxl_To);
  // Six seconds before the deadline the half would be 3; the child still gets 5.
  d = std::max<int64_t>(d, 5);
  // The close is tested after the deadline rule, on the time already adjusted there, and replaces
  // it when the child would outlast the market.
  if (m_firstSettings.DynamicAggressivenessAdjustment && now + d > kVwapMarketClose) {
    d = (int64_t{kVwapMarketClose} - now) / 2;
    // The two cuts build on each other, since an add-on above 0.02 is also above 0.01. With 40
    // seconds to the close, d is 20, then 15, then 10, a quarter of the time left.
    if (m_run.m_AggressivenessAddOn > 0.01)
      d = 3 * d / 4;
    if (m_run.m_AggressivenessAddOn > 0.02)
      d = 2 * d / 3;
    // The halving and the cuts can bring d below 5 again, or below 0 once the close has passed, so
    // the minimum is applied a second time.
    d = std::max<int64_t>(d, 5);
  }
  return VwapClampToInt32(d);
}

// Sends a NOTICE message that names the parent order, its customer and symbol and the trader's
// branch. Without a manager or a parent it does nothing, and a failed send is only logged, so the
// caller goes on to stop the strategy either way.
void Strategy_VWAP::EngineSendHaltNotice(const char *text) {
  if (m_pManager == nullptr || m_pMasterOrder == nullptr)
    return;
  dov::NoticeMessage notice;
  notice.SetAttribute("Ord", m_pMasterOrder->GetName());
  notice.SetAttribute("Cust", m_pMasterOrder->GetCustomer());
  notice.SetAttribute("Sym", m_pMasterOrder->GetSymbol());
  notice.SetAttribute("NoticeText", text);
  notice.SetAttribute("ErrLvl", "4");
  notice.SetAttribute("Tr", m_pManager->GetMyTrader());
  notice.SetAttribute("Br", m_pManager->GetMyBranch());
  if (!m_pManager->SendTypeXmsg("NOTICE", notice.Format()))
    BugOutLog(1, kVwapEngineSource, __LINE__, "Strategy_VWAP[%s]::SendTypeXMessage() Failed.", m_Name.c_str());
}

// Moves the wait between passes toward a floor when there is much to send and up toward a ceiling
// when there is little. The change is gradual and is kept in m_run.m_EnginePassInterval, which
// step 10 reads on the following ticks. quantity is the q of this pass before the trader's limits
// cut it.
void Strategy_VWAP::EngineAdaptPassInterval(int32_t now, int32_t quantity) {
  const int64_t n = m_pManager != nullptr ? m_pManager->CountRunnableStrategies() : 0;
  const bool shortRun = m_run.m_Duration_Seconds < 99;
  // In longer runs the floor rises with the load: 30 runnable strategies give 1 + 2 = 3 s, and 60
  // give 1 + 4 = 5 s.
  const int64_t floor =
      shortRun ? kVwapEngineShortRunFloor : std::max(kVwapEngineFloor, kVwapEngineSecond + n * kVwapEngineSecond / 15);
  // Seconds that cap the ceiling as the close comes nearer: 15 with 150 or more seconds left, 10
  // with 100 left, and 3 from about half a minute before the close.
  const int64_t m = std::clamp<int64_t>((int64_t{kVwapMarketClose} - now) / 10, 3, 15);
  // With 30 runnable strategies and the close far off, this is min(3 + 3, 15) = 6 s.
  int64_t ceiling = std::min(kVwapEngineFloor + n * kVwapEngineSecond / 10, m * kVwapEngineSecond);
  // Half the schedule's spacing of orders, in 100-ns units; a spacing past
  // any pass interval leaves the ceiling alone.
  if (std::isfinite(m_run.m_SecondsBetweenOrders) && m_run.m_SecondsBetweenOrders > 0 &&
      m_run.m_SecondsBetweenOrders / 2 < static_cast<double>(ceiling) / kVwapEngineSecond) {
    // The cast is reached only for a finite, positive spacing whose half is below the ceiling, so
    // the value fits the integer. A spacing of 8 s lowers a ceiling of 6 s to 4 s.
    const auto half = static_cast<int64_t>(m_run.m_SecondsBetweenOrders / 2 * kVwapEngineSecond);
    // The floor wins over the schedule: a spacing of 2 s asks for 1 s, but a floor of 3 s keeps
    // the ceiling at 3 s.
    ceiling = std::max(half, floor);
  }
  // Much work means more than the largest order or more than twice the smallest one. With a
  // minimum of 0, a positive quantity is enough. Short runs take this branch whatever the
  // quantity, so their interval does not grow here.
  if (quantity > m_firstSettings.QuantityMaximum || int64_t{quantity} > 2 * int64_t{m_firstSettings.QuantityMinimum} ||
      shortRun) {
    if (m_run.m_EnginePassInterval > floor) {
      // Closes one part in n + 1 of the gap to the floor. At 6 s with a floor of 3 s and two
      // runnable strategies, the next interval is 6 - 3 / 3 = 5 s. With n = 0 it drops to the
      // floor at once.
      m_run.m_EnginePassInterval -= (m_run.m_EnginePassInterval - floor) / (n + 1);
      m_run.m_EnginePassInterval = std::max(m_run.m_EnginePassInterval, n * kVwapEngineFastestShare);
    }
  } else if (m_run.m_EnginePassInterval < ceiling) {
    // The ceiling is tested before the step is added, so the interval can end up to 0.2 s above
    // it.
    m_run.m_EnginePassInterval += kVwapEngineSlowDown;
  }
}

namespace {

constexpr VwapEngineVerdict kGoOn = VwapEngineVerdict::kGoOn;
constexpr VwapEngineVerdict kEndPass = VwapEngineVerdict::kEndPass;

// The pass, in its order. A row that ends the pass ends it for this timer
// tick only; the next tick starts again at the first row.
constexpr VwapEngineStep kVwapEngineSteps[] = {
    {"1", "running or start pending", &Strategy_VWAP::EngineRunningOnly},
    {"2", "market-on-close parent", &Strategy_VWAP::EngineMarketOnCloseParent},
    {"3", "system time", &Strategy_VWAP::EngineSystemTime},
    {"4", "end of day", &Strategy_VWAP::EngineEndOfDay},
    {"5", "lot and Go-Along deadline", &Strategy_VWAP::EngineLotAndGoAlongDeadline},
    {"6", "over-commitment", &Strategy_VWAP::EngineOverCommitment},
    {"7", "limit price of the parent", &Strategy_VWAP::EngineParentLimitPrice},
    {"8", "quantity of the parent", &Strategy_VWAP::EngineParentQuantity},
    {"9", "child-order limit", &Strategy_VWAP::EngineChildOrderLimit},
    {"10", "throttle", &Strategy_VWAP::EngineThrottle},
    {"11", "before 09:15", &Strategy_VWAP::EngineBefore0915},
    {"12", "opening auction", &Strategy_VWAP::EngineOpeningAuction},
    {"13", "before the open", &Strategy_VWAP::EngineBeforeTheOpen},
    {"14", "closing auction", &Strategy_VWAP::EngineClosingAuction},
    {"15", "auction send", &Strategy_VWAP::EngineAuctionSend},
    {"16.1", "delayed start", &Strategy_VWAP::EngineDelayedStart},
    {"16.2", "trigger price", &Strategy_VWAP::EngineTriggerPrice},
    {"16.3", "parent worked by its strategy", &Strategy_VWAP::EngineParentWorked},
    {"16.4", "super-peg", &Strategy_VWAP::EngineSuperPeg},
    {"17", "deadline", &Strategy_VWAP::EngineDeadline},
    {"18", "pricing refresh", &Strategy_VWAP::EnginePricingRefresh},
    {"19", "unfilled children", &Strategy_VWAP::EngineUnfilledChildren},
    {"20", "delay", &Strategy_VWAP::EngineDelay},
    {"21", "quantities of the parent", &Strategy_VWAP::EngineParentQuantities},
    {"22", "reports of changed history", &Strategy_VWAP::EngineChangedHistory},
    {"23", "actual quantity", &Strategy_VWAP::EngineActualQuantity},
    {"24", "consistency check", &Strategy_VWAP::EngineConsistencyCheck},
    {"25", "initial order size reset", &Strategy_VWAP::EngineResetInitialOrderSize},
    {"26", "maximum show, set once", &Strategy_VWAP::EngineMaximumShow},
    {"27", "limit out of the market", &Strategy_VWAP::EngineLimitOutOfMarket},
    {"28", "no child over what is left", &Strategy_VWAP::EngineNoChildOverWhatIsLeft},
    {"29", "target", &Strategy_VWAP::EngineTarget},
    {"30", "too much", &Strategy_VWAP::EngineTooMuch},
    {"31", "early-run cap", &Strategy_VWAP::EngineEarlyRunCap},
    {"32", "re-draw of the random size", &Strategy_VWAP::EngineRandomSizeRedraw},
    {"33", "maximum show limit", &Strategy_VWAP::EngineMaximumShowLimit},
    {"34", "lot phase", &Strategy_VWAP::EngineLotPhase},
    {"35", "scale", &Strategy_VWAP::EngineScale},
    {"36", "odd remainder", &Strategy_VWAP::EngineOddRemainder},
    {"37", "more than is left", &Strategy_VWAP::EngineMoreThanIsLeft},
    {"38", "cancel for the maximum show", &Strategy_VWAP::EngineMaximumShowCancel},
    {"39", "order sizes", &Strategy_VWAP::EngineOrderSizes},
    {"40", "last minute", &Strategy_VWAP::EngineLastMinute},
    {"41", "pass interval", &Strategy_VWAP::EnginePassIntervalStep},
    {"42", "document limits", &Strategy_VWAP::EngineDocumentLimits},
    {"43", "send", &Strategy_VWAP::EngineSend},
    {"44", "status line", &Strategy_VWAP::EngineStatusLine},
};

} // namespace

// Gives callers a view of the same table that Run_Engine walks. The table has static storage, so
// the span stays valid after the call.
std::span<const VwapEngineStep> Strategy_VWAP::EngineSteps() { return kVwapEngineSteps; }

// Calls the steps in table order through their member pointers. When a step ends the pass,
// m_WhereAmI keeps the label last set on the way, which shows how far the tick came; the label
// 3112 is set only when all the steps went on.
void Strategy_VWAP::Run_Engine() {
  // A new pass for every tick: a value that the next tick needs has to be stored in the strategy,
  // not here.
  VwapEnginePass pass;
  for (const VwapEngineStep &step : kVwapEngineSteps)
    if ((this->*step.run)(pass) == kEndPass)
      return;
  m_run.m_WhereAmI = "Strategy_VWAP(3112): ";
}

// 1. Only a starting or running strategy works, and none while the adjust
// window or the alert box holds it, or before it has a parent and a station
// to work through.
VwapEngineVerdict Strategy_VWAP::EngineRunningOnly(VwapEnginePass &pass) {
  // The steps set these labels ahead of the work they mark, so the last one stored tells where the
  // engine was.
  m_run.m_WhereAmI = "Strategy_VWAP(1951): ";
  if (m_State != kRunning && m_State != kStartPending)
    return kEndPass;
  // The later steps use pass.parent without testing it again, so this check has to stay ahead of
  // them.
  if (m_pOpenDialog != 0 || m_pMasterOrder == nullptr || m_pManager == nullptr)
    return kEndPass;
  pass.parent = m_pMasterOrder;
  // Read once, with the clock skew applied, so that the steps which compare times work with the
  // same second throughout the pass.
  pass.now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // Borrowed from m_Name, not copied: it holds only as long as that string is left unchanged
  // during the pass.
  pass.name = m_Name.c_str();
  pass.symbol = m_pMasterOrder->GetSymbol().c_str();
  return kGoOn;
}

// 2. A parent priced at the close cannot be worked through the day.
VwapEngineVerdict Strategy_VWAP::EngineMarketOnCloseParent(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1963): ";
  if (strcasecmp(pass.parent->GetPriceText().c_str(), "MKT CLO") == 0) {
    ChangeState(kPausedState);
    for (int i = 0; i < 5 && m_CommentaryWindowOpen; ++i)
      AddToCommentary("*!*!*!*!*!*!*  Invalid Master Order price --> MKT CLO !*!*!*!*!");
  }
  return kGoOn;
}

// 3. The system time for the throttle.
VwapEngineVerdict Strategy_VWAP::EngineSystemTime(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1967): ";
  // Counted in 100-ns units, the same as m_EnginePassInterval, so step 10 can add and compare them
  // directly.
  pass.systemTime = plat::GetSystemTimeAsFileTime();
  return kGoOn;
}

// 4. End of day: whatever the throttle.
VwapEngineVerdict Strategy_VWAP::EngineEndOfDay(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1982): ";
  // 57596 itself still goes on; the first second that ends the strategy here is 57597. The step
  // stands before the throttle, so a long pass interval cannot postpone it.
  if (pass.now <= kVwapEngineEndOfDay)
    return kGoOn;
  // A running strategy's move to Done cancels every open child itself; a
  // second cancel here would reach the router twice for each child.
  if (m_State != kRunning)
    pass.parent->CancelAllSlaves();
  ChangeState(kDoneState);
  return kEndPass;
}

// 5. The lot; a Go-Along deadline is estimated again now and then.
VwapEngineVerdict Strategy_VWAP::EngineLotAndGoAlongDeadline(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1986): ";
  // Fixed for the rest of the pass. The later steps round and divide by this value.
  pass.lot = EngineLot();
  // Zero marks the deadline as not set, and step 17 then works it out anew. An estimate made at
  // 36000 is dropped from 36241 on. The throttle lies in between, so the zero can stand for
  // several ticks before step 17 is reached.
  if (m_firstSettings.PercentGoAlong > 0 &&
      int64_t{pass.now} > int64_t{m_run.m_DeadlineEstimatedAt} + kVwapEngineGoAlongReestimate)
    m_run.m_DeadlineForCompletion_secPastMidnight = 0;
  return kGoOn;
}

// 6. More out than the parent allows: cancel the excess first.
VwapEngineVerdict Strategy_VWAP::EngineOverCommitment(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1992): ";
  // Two conditions make the excess: the remaining quantity is below zero, and there are open
  // shares that could be cancelled. With nothing open the pass goes on, and the later steps treat
  // the negative remainder as 0.
  const int32_t open = pass.parent->GetOpenQuantityIntraday();
  const int32_t remaining = EngineRemainingQuantity();
  if (remaining >= 0 || open <= 0)
    return kGoOn;
  const char *name = pass.name;
  const char *symbol = pass.symbol;
  // Widened before the sign is turned, because the lowest 32-bit value has no positive
  // counterpart. A remainder of -300 gives 300 shares to cancel.
  const int32_t over = VwapClampToInt32(-int64_t{remaining});
  BugOutLog(2, kVwapEngineSource, __LINE__,
            "StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!!!!!!!!", name, symbol, over);
  StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!!!!!!!!", name, symbol, over);
  // The second argument is 0 here, where step 38 passes the refresh price; step 18 has not yet
  // worked that price out. The return value is compared with the excess, so a partial cancel is
  // reported as such.
  const int32_t cancelled = CancelFarAwaySlaves(over, 0);
  if (cancelled < over) {
    BugOutLog(2, kVwapEngineSource, __LINE__,
              "StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!  tried to CXL %d but "
              "only was able to CXL %d",
              name, symbol, over, over, cancelled);
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!  tried to CXL %d but "
                "only was able to CXL %d",
                name, symbol, over, over, cancelled);
  } else {
    BugOutLog(2, kVwapEngineSource, __LINE__,
              "StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!  was able to Cancel %d",
              name, symbol, over, cancelled);
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!  was able to Cancel %d",
                name, symbol, over, cancelled);
  }
  // Ends the pass whether or not the whole excess could be cancelled; the next tick reads the
  // quantities afresh and tries again if some excess is left.
  return kEndPass;
}

// 7. A new limit on the parent: every child goes, to be sent again at the new
// price.
VwapEngineVerdict Strategy_VWAP::EngineParentLimitPrice(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(1998): ";
  const double limit = pass.parent->GetLimitPrice();
  // An exact comparison works because the stored value is a copy of what the parent returned
  // earlier; a difference of any size counts as a change.
  if (limit != m_run.m_LimitPrice) {
    AddToCommentary("Limit Price of Master Order has changed from %s to %s",
                    dov::FormatMoney2(m_run.m_LimitPrice, true).c_str(), dov::FormatMoney2(limit, true).c_str());
    // Stored so that the same change is not met again on the next tick, which would cancel the new
    // children as well.
    m_run.m_LimitPrice = limit;
    pass.parent->CancelAllSlaves();
  }
  return kGoOn;
}

// 8. A new quantity on the parent moves the sync point.
VwapEngineVerdict Strategy_VWAP::EngineParentQuantity(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2004): ";
  const int32_t total = pass.parent->GetTotalQuantity();
  const int32_t cancelled = pass.parent->GetCancelledQuantity();
  // Both figures are compared, since a cancel on the parent changes what is open while the total
  // stays the same.
  if (total == m_run.m_MasterTotalQuantity && cancelled == m_run.m_MasterCancelledQuantity)
    return kGoOn;
  // The change of what is open: shares cancelled on the parent count against
  // it.
  const int64_t change =
      (int64_t{total} - m_run.m_MasterTotalQuantity) - (int64_t{cancelled} - m_run.m_MasterCancelledQuantity);
  // Example: the total goes from 10,000 to 12,000 and the cancelled shares from 0 to 500. The
  // change shown is 2,000 - 500 = 1,500 and the new quantity 12,000 - 500 = 11,500.
  AddToCommentary("Quantity of Master Order has changed by %s to %s", VwapEngineWhole(change).c_str(),
                  VwapEngineWhole(int64_t{total} - cancelled).c_str());
  // The new pair is stored before the sync point is moved and the deployment checked, and it is
  // what the test above compares with on the next tick.
  m_run.m_MasterTotalQuantity = total;
  m_run.m_MasterCancelledQuantity = cancelled;
  m_run.m_WhereAmI = "Strategy_VWAP(2006): ";
  SetStrategySyncPointTime(pass.now);
  // When children had to be cancelled for the new quantity the pass stops, so nothing is sent on
  // figures from before the cancel.
  return CheckForOverDeployment_CancelSlavesIfNecessary() ? kEndPass : kGoOn;
}

// 9. The child-order limit ends the strategy.
VwapEngineVerdict Strategy_VWAP::EngineChildOrderLimit(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2012): ";
  // With a limit of 50, 49 children go on and 50 end the strategy. The max turns a negative limit
  // into 0 before the cast to an unsigned type, where it would otherwise become a huge number; a
  // limit of 0 or less therefore stops the strategy here at once.
  if (pass.parent->GetSlaves().size() < static_cast<size_t>(std::max(m_firstSettings.m_ChildOrderLimit, 0)))
    return kGoOn;
  EngineSendHaltNotice("Strategy halted.  Maximum child order count reached.");
  AddToCommentary("%s", kVwapEngineChildLimitText);
  Roles().notices.ErrBox(kVwapEngineChildLimitText, "Strategy Halted");
  // Once the state is neither running nor start pending, step 1 ends the later ticks, so the
  // notice and the box are not raised again.
  ChangeState(kDoneState);
  return kEndPass;
}

// 10. Throttle: the rest runs at most once per interval.
VwapEngineVerdict Strategy_VWAP::EngineThrottle(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2031): ";
  // With an interval of 30000000 units the next full pass needs more than 3 s since the last one.
  // Ticks that come earlier have still run the checks of the steps above.
  if (pass.systemTime <= m_run.m_LastEnginePassTime + m_run.m_EnginePassInterval)
    return kEndPass;
  // Stamped here and not after a send, so a pass that a later step ends early also uses up its
  // interval.
  m_run.m_LastEnginePassTime = pass.systemTime;
  return kGoOn;
}

// 11. Nothing is worked before 09:15.
VwapEngineVerdict Strategy_VWAP::EngineBefore0915(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2082): ";
  return pass.now < kVwapEngineEarliest ? kEndPass : kGoOn;
}

// 12. The opening portion, once, before the open.
VwapEngineVerdict Strategy_VWAP::EngineOpeningAuction(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2090): ";
  // The zero test makes this happen once: the counter is set below, at the moment the portion is
  // handed on, and step 15 takes it back if the send fails.
  if (m_run.m_MyVolumeOnOpen_thatWasSent == 0 && m_run.m_MyVolumeOnOpen > 0 && pass.now >= kVwapEngineOpeningFirst &&
      pass.now <= kVwapEngineOpeningLast) {
    pass.auction = m_run.m_MyVolumeOnOpen;
    pass.atTheOpen = true;
    m_run.m_MyVolumeOnOpen_thatWasSent = pass.auction;
  }
  return kGoOn;
}

// 13. Before the open only the opening portion goes.
VwapEngineVerdict Strategy_VWAP::EngineBeforeTheOpen(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2094): ";
  // A pass that carries the opening portion must get through to step 15, which sends it and ends
  // the pass.
  return pass.now < kVwapMarketOpen && !pass.atTheOpen ? kEndPass : kGoOn;
}

// 14. The closing portion.
VwapEngineVerdict Strategy_VWAP::EngineClosingAuction(VwapEnginePass &pass) {
  // Moves the planned shares from ToSend to thatWasSent. Emptying ToSend is what keeps the next
  // pass in the window from sending them again.
  if (!pass.atTheOpen && m_run.m_MyVolumeOnClose_ToSend > 0 && pass.now >= kVwapEngineClosingFirst &&
      pass.now <= kVwapEngineClosingLast) {
    m_run.m_WhereAmI = "Strategy_VWAP(2104): ";
    pass.auction = m_run.m_MyVolumeOnClose_ToSend;
    pass.atTheClose = true;
    // Added and not assigned, so that a second closing portion planned later counts on top of the
    // first.
    m_run.m_MyVolumeOnClose_thatWasSent = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_thatWasSent} + pass.auction);
    m_run.m_MyVolumeOnClose_ToSend = 0;
  } else {
    m_run.m_WhereAmI = "Strategy_VWAP(2107): ";
  }
  return kGoOn;
}

// 15. An auction portion goes out on its own.
VwapEngineVerdict Strategy_VWAP::EngineAuctionSend(VwapEnginePass &pass) {
  // At most one of the two flags is set, because step 14 skips a pass that already carries the
  // opening portion.
  if (!pass.atTheOpen && !pass.atTheClose)
    return kGoOn;
  m_run.m_WhereAmI = "Strategy_VWAP(2113): ";
  const char *name = pass.name;
  const char *symbol = pass.symbol;
  const int32_t auction = pass.auction;
  const char *which = pass.atTheOpen ? " for Market-On-Open" : " for Market-On-Close";
  const std::string shares = VwapEngineWhole(auction);
  AddToCommentary("Sending order for %s shares %s", shares.c_str(), which);
  StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Sending order for %s shares %s", name, symbol, shares.c_str(),
              which);
  // Auction children go out with price 0 and one of the two auction flags; the ordinary children
  // of step 43 have a worked-out price and neither flag.
  if (SendAdditionalQuantity(auction, 0, pass.atTheOpen, pass.atTheClose) == nullptr) {
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) %s failed !!!", name, symbol,
              auction, which);
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) %s failed !!!", name, symbol,
                auction, which);
    // Due again on the next pass of its window.
    if (pass.atTheOpen) {
      // Step 12 raised this counter from 0, so the subtraction brings it back to the 0 that step
      // needs in order to act again.
      m_run.m_MyVolumeOnOpen_thatWasSent -= auction;
    } else {
      // Undoes both halves of the move made in step 14; putting back only one would either lose
      // the shares or count them twice.
      m_run.m_MyVolumeOnClose_thatWasSent -= auction;
      m_run.m_MyVolumeOnClose_ToSend = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_ToSend} + auction);
    }
  }
  // Sent or failed, the auction pass stops here; intraday work waits for a later pass, whose step
  // 21 reads the quantities anew.
  return kEndPass;
}

// 16.1 A start time ahead holds the strategy; once it has passed, the run
// starts from now.
VwapEngineVerdict Strategy_VWAP::EngineDelayedStart(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2119): ";
  if (m_firstSettings.m_StartTimeMinimum_secondsPastMidnight <= 0 &&
      m_firstSettings.m_HostedStartTime_secondsPastMidnight <= 0)
    return kGoOn;
  const int32_t now = pass.now;
  // The later of the two start times counts; one that is not set is 0 and loses to the other.
  const int32_t startAt = std::max(m_firstSettings.m_StartTimeMinimum_secondsPastMidnight,
                                   m_firstSettings.m_HostedStartTime_secondsPastMidnight);
  const int64_t wait = int64_t{startAt} - now;
  if (wait > 0) {
    // Every 15th second while only the minimum start time holds the strategy, but on every pass
    // while the hosted start time still lies ahead. A wait of 90 seconds is shown as 1.50 minutes.
    if ((now % 15 == 0 || now < m_firstSettings.m_HostedStartTime_secondsPastMidnight) && m_CommentaryWindowOpen)
      AddToCommentary("* Will start in %.2f minutes", static_cast<double>(wait) / 60.0);
    return kEndPass;
  }
  // A start below 100 means that the run has not begun. Storing now, which step 11 keeps at 33300
  // or later, closes this branch, so the starting data is set once for the delayed start.
  if (m_run.m_StartOfThisRun_secondsPastMidnight < 100) {
    m_run.m_WhereAmI = "Strategy_VWAP(2137): ";
    m_firstSettings.m_HostedStartTime_secondsPastMidnight = 0;
    m_run.m_StartOfThisRun_secondsPastMidnight = now;
    SetStartingData(now);
    BugOutLog(2, kVwapEngineSource, __LINE__, "Strategy_VWAP::Run_Engine() called SetStartingData( %s )  from here....",
              FormatHHMMSS(now).c_str());
  }
  return kGoOn;
}

// 16.2 A trigger price holds the strategy until the market reaches it.
VwapEngineVerdict Strategy_VWAP::EngineTriggerPrice(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2142): ";
  // A trigger price of 0 means that there is none. Once reached, the flag lets later passes
  // through even if the price moves back.
  if (m_secondSettings.TriggerPrice == 0 || m_run.m_TriggerReached)
    return kGoOn;
  const int32_t now = pass.now;
  double trigger = m_secondSettings.TriggerPrice;
  // A setting of -1 takes the previous close as the trigger. Without a security it becomes 0,
  // which the test below treats as not met.
  if (m_secondSettings.TriggerPrice == -1)
    trigger = m_pSecurity != nullptr ? m_pSecurity->GetPreviousClose() : 0;
  const double last = m_run.m_LastPrice;
  // A buy waits for the price to fall to the trigger, the other sides for it to rise there. For a
  // trigger of 20.00, a last price of 19.95 starts a buy and holds a sell.
  const bool met = m_run.m_Side == 'B' ? last <= trigger : last >= trigger;
  // A last price of 0 means that there is no price yet; without this test it would start a buy at
  // once, as 0 lies below any trigger.
  if (!met || last == 0 || !(trigger > 0)) {
    if (now % 15 == 0 && m_CommentaryWindowOpen)
      AddToCommentary("* Will start when market price is %.2f", trigger);
    // The steps below do not run while the trigger holds, so the quote feed is read here. The
    // money total is not needed and goes with the local variable.
    double cumulativeMoney = 0;
    SetMarketDataFromQuoteFeed(cumulativeMoney);
    return kEndPass;
  }
  m_run.m_WhereAmI = "Strategy_VWAP(2179): ";
  // From here the run counts from the trigger: the starting data is set again for this moment,
  // whatever step 16.1 did before.
  m_run.m_TriggerReached = true;
  AddToCommentary("Strategy Start Triggered by market price of %.2f", last);
  SetStartingData(now);
  BugOutLog(2, kVwapEngineSource, __LINE__, "Strategy_VWAP::Run_Engine() called SetStartingData( %s )  from here....",
            FormatHHMMSS(now).c_str());
  return kGoOn;
}

// 16.3 From here on the parent is worked by its strategy.
VwapEngineVerdict Strategy_VWAP::EngineParentWorked(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2195): ";
  // Placed after the start time and the trigger, so a parent that is still waiting for either is
  // not marked by this step.
  pass.parent->SetStrategyWorking(1);
  return kGoOn;
}

// 16.4 A super-peg works its own way: the pass only reports that it waits.
VwapEngineVerdict Strategy_VWAP::EngineSuperPeg(VwapEnginePass &) {
  // With a discretion above 0 the steps from 17 on are not reached, so neither deadline, target
  // nor child comes from this table.
  if (m_firstSettings.SuperPeg_Discretion_cents <= 0)
    return kGoOn;
  ReportSuperPegWaiting();
  return kEndPass;
}

// 17. The deadline of the run, once (again now and then in Go-Along).
VwapEngineVerdict Strategy_VWAP::EngineDeadline(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2241): ";
  // A value other than 0 stands until step 5 clears it for a new Go-Along estimate.
  if (m_run.m_DeadlineForCompletion_secPastMidnight != 0)
    return kGoOn;
  const int32_t now = pass.now;
  int64_t deadline = kVwapEngineDefaultDeadline;
  // Starting point for a run with a duration: the sync point, or now when the sync point lies
  // before the open. A later minimum start time moves it further on.
  int64_t base = m_run.m_StrategySyncPointTime_secPastMidnight < kVwapMarketOpen
                     ? now
                     : m_run.m_StrategySyncPointTime_secPastMidnight;
  if (m_firstSettings.m_StartTimeMinimum_secondsPastMidnight > 0 &&
      m_firstSettings.m_StartTimeMinimum_secondsPastMidnight > base)
    base = m_firstSettings.m_StartTimeMinimum_secondsPastMidnight;
  // A duration set as well overrides this estimate, because it is tested afterwards.
  if (m_firstSettings.PercentGoAlong > 0)
    deadline = int64_t{now} + EstimateGoAlongDurationSeconds(std::max(0, EngineRemainingQuantity()));
  // From a sync point at 36000 a duration of 1,800 seconds gives 37800 (10:30:00). From 57000 it
  // would give 58800, which the min below cuts to 57580.
  if (m_run.m_Duration_Seconds > 0)
    deadline = base + m_run.m_Duration_Seconds;
  m_run.m_DeadlineForCompletion_secPastMidnight =
      VwapClampToInt32(std::min<int64_t>(deadline, kVwapEngineLatestDeadline));
  const int32_t fixed = m_run.m_DeadlineForCompletion_secPastMidnight;
  StrategyLog(
      "StrategyEngine[%s]::Run_Engine() approximate Deadline For Completion is %s        Duration_Seconds = %d  "
      " %%GoAlong = %.2f",
      pass.name, FormatHHMMSS(fixed).c_str(), m_run.m_Duration_Seconds, m_firstSettings.PercentGoAlong);
  // Writes a log line and changes nothing. With no Go-Along, finish time or duration in minutes
  // set, a deadline before 57300 (15:55:00) is unexpected as long as it is earlier than 57000
  // (15:50:00).
  if (now < 57000 && m_firstSettings.PercentGoAlong == 0 &&
      m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight == 0 && m_firstSettings.DurationMinutes == 0 &&
      fixed < 57300)
    StrategyLog("Strategy_VWAP::Run_Engine() approximate Deadline For Completion %s is too early !?!?!?!    "
                "m_StrategySyncPointTime_secPastMidnight=%s   m_FinishTimeMaximum_secondsPastMidnight=%s   "
                "m_DurationMinutes=%.1f   m_adjustment_forClockSkew_fromMySlaves=%d",
                FormatHHMMSS(fixed).c_str(), FormatHHMMSS(m_run.m_StrategySyncPointTime_secPastMidnight).c_str(),
                FormatHHMMSS(m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight).c_str(),
                m_firstSettings.DurationMinutes, m_ClockSkewFromMySlaves);
  return kGoOn;
}

// 18. The price a new child would get now.
VwapEngineVerdict Strategy_VWAP::EnginePricingRefresh(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2253): ";
  // Asked for with quantity 0, as no child has been sized yet. Steps 19 and 38 use it to judge the
  // children already out; the price of a new child is worked out separately in step 43.
  pass.refreshPrice = CalculateChildOrderPrice(true, true, 0);
  return kGoOn;
}

// 19. Children left behind by the market are converted or cancelled.
VwapEngineVerdict Strategy_VWAP::EngineUnfilledChildren(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2257): ";
  // Once the scan has acted on children the pass ends, so that the quantities in step 21 are not
  // read while those changes are under way.
  if (ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(pass.refreshPrice) <= 0)
    return kGoOn;
  // A quarter of the usual delay: a drawn 20 seconds becomes 5.
  EngineStartReloadDelay(pass.now, 4);
  return kEndPass;
}

// 20. A reload delay holds the sending.
VwapEngineVerdict Strategy_VWAP::EngineDelay(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2261): ";
  // The stored second itself already goes on, so a delay of 5 seconds started at 36000 ends at
  // 36005.
  if (pass.now >= m_run.m_ResumeAfterDelayUntil_secPastMidnight)
    return kGoOn;
  const int64_t left = int64_t{m_run.m_ResumeAfterDelayUntil_secPastMidnight} - pass.now;
  if (m_CommentaryWindowOpen) {
    if (left < 2)
      AddToCommentary("*  ");
    else
      AddToCommentary("* Delay for %d more seconds", VwapClampToInt32(left));
  }
  return kEndPass;
}

// 21. The parent's quantities.
VwapEngineVerdict Strategy_VWAP::EngineParentQuantities(VwapEnginePass &pass) {
  // Takes the snapshot that the steps below calculate with. It is not refreshed after a send,
  // which is why step 44 adds the shares sent in this pass itself.
  m_run.m_WhereAmI = "Strategy_VWAP(2276): ";
  MasterOrder &parent = *pass.parent;
  // Opening shares still in the market are taken out, since the schedule covers the intraday part
  // only. The max covers the case where the two figures do not yet agree.
  pass.masterInMarket = VwapClampToInt32(
      std::max<int64_t>(0, int64_t{parent.GetOpenQuantityIntraday()} - m_run.m_MyVolumeOnOpen_InTheMarket));
  pass.masterExQuan = parent.GetExecutedQuantity();
  pass.unAcked = parent.GetUnsentSlaveQuantity();
  // What really went to the close (done or still open there) is no part of
  // the intraday quantity; the portion planned but not yet sent is in none
  // of the parent's quantities, so taking it off would count the intraday
  // short and send it again.
  pass.closeReal =
      VwapClampToInt32(std::max<int64_t>(int64_t{m_run.m_MyVolumeOnClose_thatWasSent} - m_run.m_MyVolumeOnClose_CXL,
                                         parent.GetOpenQuantityOnCloseBySlave()));
  pass.previouslyDone = m_run.m_SharesDoneAtSyncPoint;
  // Zero for an over-committed parent too, so the roundings and limits below do not meet a
  // negative remainder.
  pass.yetToBeSent = std::max(0, EngineRemainingQuantity());
  return kGoOn;
}

// 22. Reports of a history that changed under the strategy.
VwapEngineVerdict Strategy_VWAP::EngineChangedHistory(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2288): ";
  // Reported only if the figure differs from the start and from the last value reported; storing
  // it at the end of the block keeps one change from being reported on every pass.
  if (m_run.m_PreviouslyDoneQuantity != m_run.m_PreviouslyDoneQuantity_atStart &&
      m_run.m_PreviouslyDoneQuantity != m_run.m_PreviouslyDoneQuantity_Previous) {
    // Makes step 23, which runs next, write its detailed line of the quantities.
    m_LogRequested = true;
    AddToCommentary("Previously-Done-Quantity changed from %d to %d !!!", m_run.m_PreviouslyDoneQuantity_Previous,
                    m_run.m_PreviouslyDoneQuantity);
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "Strategy_VWAP::Run_Engine() !!!! Previously-Done-Quantity changed from %d to %d  !!!!!!!!!!!!!!!!",
              m_run.m_PreviouslyDoneQuantity_atStart, m_run.m_PreviouslyDoneQuantity);
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "Strategy_VWAP::Run_Engine() !!!! masterQuantityInTheMarket=%d  masterExQuan=%d  "
              "unAckedOrderQuantity=%d  masterQuantityMktOnClose=%d  PreviouslyDoneQuantity_atStart = %d  "
              "m_MyVolumeOnOpen_Done=%d  m_MyVolumeOnClose_Done=%d",
              pass.masterInMarket, pass.masterExQuan, pass.unAcked, pass.closeReal,
              m_run.m_PreviouslyDoneQuantity_atStart, m_run.m_MyVolumeOnOpen_Done, m_run.m_MyVolumeOnClose_Done);
    m_run.m_PreviouslyDoneQuantity_Previous = m_run.m_PreviouslyDoneQuantity;
  }
  m_run.m_WhereAmI = "Strategy_VWAP(2313): ";
  if (m_run.QuantityDonePriorToStrategySyncPointTime != m_run.m_QuantityDonePriorToStrategySyncPointTime_Previous) {
    // While the stored value is -123 the new figure is taken over without a report; from then on
    // each difference is logged once.
    if (m_run.m_QuantityDonePriorToStrategySyncPointTime_Previous != -123) {
      StrategyLog("Strategy_VWAP::Run_Engine() !!!! Previously-Done-Quantity at sync changed from %d to %d  !!!!",
                  m_run.m_QuantityDonePriorToStrategySyncPointTime_Previous,
                  m_run.QuantityDonePriorToStrategySyncPointTime);
      BugOutLog(4, kVwapEngineSource, __LINE__,
                "Strategy_VWAP::Run_Engine() !!!! masterQuantityInTheMarket=%d  masterExQuan=%d  "
                "unAckedOrderQuantity=%d  m_MyVolumeOnOpen_InTheMarket=%d   m_MyVolumeOnClose_InTheMarket=%d   "
                "PreviouslyDoneQuantity_atStart = %d   QuantityDonePriorToStrategySyncPointTime = %d",
                pass.masterInMarket, pass.masterExQuan, pass.unAcked, m_run.m_MyVolumeOnOpen_InTheMarket,
                m_run.m_MyVolumeOnClose_InTheMarket, m_run.m_PreviouslyDoneQuantity_atStart,
                m_run.QuantityDonePriorToStrategySyncPointTime);
    }
    m_run.m_QuantityDonePriorToStrategySyncPointTime_Previous = m_run.QuantityDonePriorToStrategySyncPointTime;
  }
  return kGoOn;
}

// 23. What is out or done and counts toward the target.
VwapEngineVerdict Strategy_VWAP::EngineActualQuantity(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2318): ";
  const int32_t previouslyDone = pass.previouslyDone;
  const int32_t closeReal = pass.closeReal;
  // Everything in the parent's figures that is not part of the schedule since the sync point:
  // shares done before it, both auction parts and the manual quantity to be ignored. Leaving one
  // out would make the strategy look further ahead than it is and hold back children.
  pass.subtracted = int64_t{previouslyDone} + closeReal + m_run.m_MyVolumeOnOpen_Done +
                    int64_t{m_secondSettings.m_ManualSlave_IgnoreQuantity};
  // Example: 3,000 executed, 200 not yet acknowledged and 800 in the market make 4,000. With 1,000
  // done earlier and 500 at the close, 4,000 - 1,500 = 2,500 count toward the target.
  pass.actual = VwapClampToInt32(
      std::max<int64_t>(0, int64_t{pass.masterExQuan} + pass.unAcked + pass.masterInMarket - pass.subtracted));
  // The figures above are needed on every pass; the text below is built only when the log asks for
  // it.
  if (!m_LogRequested)
    return kGoOn;
  VwapEngineLine line;
  line.Append("StrategyEngine[%s]::RunEngine()  actualQuan = %d   [[", pass.name, pass.actual);
  if (pass.masterExQuan != 0)
    line.Append(" masterExQuan=%d", pass.masterExQuan);
  if (pass.masterInMarket != 0)
    line.Append(" + masterQuantityInTheMarket=%d", pass.masterInMarket);
  if (pass.unAcked != 0)
    line.Append(" + unAckedOrderQuantity=%d", pass.unAcked);
  if (pass.subtracted != 0) {
    line.Append(" ]] - [[");
    if (previouslyDone != 0)
      line.Append(" previouslyDone=%d", previouslyDone);
    if (m_run.m_MyVolumeOnOpen_Done != 0)
      line.Append(" + MyVolumeOnOpen_Done=%d", m_run.m_MyVolumeOnOpen_Done);
    if (closeReal != 0)
      line.Append(" + MyVolumeOnClose_Real=%d", closeReal);
    if (m_secondSettings.m_ManualSlave_IgnoreQuantity != 0)
      line.Append(" + ManualSlave_IgnoreQuantity=%d", m_secondSettings.m_ManualSlave_IgnoreQuantity);
  }
  line.Append(" ]] ");
  if (m_pSecurity != nullptr)
    line.Append("  bid/ask/last: %.4f/%.4f/%.4f", m_pSecurity->GetBid(), m_pSecurity->GetAsk(), m_pSecurity->GetLast());
  // Passed as an argument and not as the format, so a percent sign in the finished text is not
  // read as a conversion.
  StrategyLog("%s", line.text);
  return kGoOn;
}

// 24. Own executions that the parent's figures do not show.
VwapEngineVerdict Strategy_VWAP::EngineConsistencyCheck(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2332): ";
  // With no own minute data yet the index is negative and the own volume counts as 0. This step
  // only reports; the figures of the pass stay as they are.
  const int64_t ownVol =
      m_run.m_LastOwnDataMinuteIndex >= 0 ? int64_t{GetMyExecutedQuantity()} - m_run.m_PreviouslyDoneQuantity : 0;
  if (pass.actual < int64_t{m_run.m_PreviouslyDoneQuantity} - pass.subtracted - m_run.m_MyVolumeOnOpen_Done + ownVol)
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "Strategy_VWAP::Run_Engine[%s]() actualQuan_orderQuantity is %d  but ourTotalVolume is %d !!!!!",
              pass.name, pass.actual, VwapClampToInt32(ownVol - pass.subtracted));
  return kGoOn;
}

// 25. Nothing done and nothing out since the sync point: the first child
// takes the regular size again.
VwapEngineVerdict Strategy_VWAP::EngineResetInitialOrderSize(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2343): ";
  if (int64_t{pass.masterExQuan} - pass.previouslyDone == 0 && pass.masterInMarket == 0 &&
      m_firstSettings.m_InitialOrderSize != 0) {
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s   reSet Initial Order Size (was %d)", pass.name, pass.symbol,
                m_firstSettings.m_InitialOrderSize);
    // With 0 here, step 39 no longer replaces the next size with the initial one. The setting
    // itself is changed, so this lasts beyond the pass.
    m_firstSettings.m_InitialOrderSize = 0;
  }
  return kGoOn;
}

// 26. The maximum show, fixed once.
VwapEngineVerdict Strategy_VWAP::EngineMaximumShow(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2394): ";
  // Zero means not set yet. If neither of the two settings applies, it stays 0 and step 33 sets no
  // limit.
  if (m_run.m_MaxShowQuantity != 0)
    return kGoOn;
  if (m_firstSettings.PercentMaxShow > 0 && m_firstSettings.SharesMaxShow == 0) {
    int32_t x = VwapTruncateToInt32(m_firstSettings.PercentMaxShow / 100.0 * pass.yetToBeSent);
    // A show below the order size would block whole orders, so it is raised to the order size and
    // the largest order before rounding. Ten percent of 25,050 is about 2,505; with orders of 500,
    // a maximum of 1,000 and a lot of 100 the show becomes 2,500.
    x = std::max(x, m_run.m_MyOrderSize);
    if (m_firstSettings.QuantityMaximum > 0)
      x = std::max(x, m_firstSettings.QuantityMaximum);
    m_run.m_MaxShowQuantity = VwapEngineRoundDown(x, pass.lot);
    AddToCommentary("Maximum Quantity in the market at any one time is %s",
                    VwapEngineWhole(m_run.m_MaxShowQuantity).c_str());
  } else if (m_firstSettings.SharesMaxShow > 0 && m_firstSettings.PercentMaxShow == 0) {
    m_run.m_MaxShowQuantity = VwapEngineRoundDown(m_firstSettings.SharesMaxShow, pass.lot);
    AddToCommentary("Maximum Quantity in the Market at any one time is %s",
                    VwapEngineWhole(m_run.m_MaxShowQuantity).c_str());
  }
  return kGoOn;
}

// 27. A limit the market has left behind keeps the strategy out.
VwapEngineVerdict Strategy_VWAP::EngineLimitOutOfMarket(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2405): ";
  if (!(m_run.m_LimitPrice > 0 && m_pSecurity != nullptr && pass.now > kVwapMarketOpen))
    return kGoOn;
  const double bid = m_pSecurity->GetBid();
  const double ask = m_pSecurity->GetAsk();
  const double last = m_pSecurity->GetLast();
  const bool buy = m_run.m_Side == 'B';
  // A buy is measured against the bid, the other sides against the ask. The last price steps in
  // only when there is neither bid nor ask and the pricing setting is 2.
  double price = buy ? bid : ask;
  if (price == 0 && bid == 0 && ask == 0 && last != 0 && m_firstSettings.Price_BidAskLastMid == 2)
    price = last;
  // Positive while the limit still reaches the market. A buy limit of 20.00 with a bid of 20.10
  // gives -0.10, which keeps the strategy out.
  const double gap = buy ? m_run.m_LimitPrice - price : price - m_run.m_LimitPrice;
  // Remembers the second at which the limit first fell behind and clears it when the limit reaches
  // the market again. It is kept before the tolerance below, so it also runs while the gap is only
  // a few cents.
  if (gap >= 0)
    m_run.m_LimitOutOfMarketSince = 0;
  else if (m_run.m_LimitOutOfMarketSince == 0)
    m_run.m_LimitOutOfMarketSince = pass.now;
  // A few cents are tolerated: a gap of -0.04 still goes on, -0.06 does not.
  if (gap >= -0.05)
    return kGoOn;
  m_run.m_WhereAmI = "Strategy_VWAP(2413): ";
  // Kept about once a minute, a passing status line otherwise.
  const bool keep = LocalSecondsPastMidnight() % 60 < 3;
  // The ignored volume is worked out only if the line will be kept or seen. Both versions of the
  // text take the same arguments, so they have to be changed together.
  if (keep || m_CommentaryWindowOpen) {
    const int32_t ignored = EngineIgnoredVolume(pass.now);
    const std::string ignoredText =
        ignored > 0 ? "        Ignored Market Volume is " + VwapEngineWhole(ignored) : std::string();
    AddToCommentary(keep ? " Limit Price of %.2f prevents market participation.   current market price "
                           "bid/ask/last: %.4f/%.4f/%.4f%s"
                         : "*Limit Price of %.2f prevents market participation.   current market price "
                           "bid/ask/last: %.4f/%.4f/%.4f%s",
                    m_run.m_LimitPrice, bid, ask, last, ignoredText.c_str());
  }
  return kEndPass;
}

// 28. No child larger than what is left.
VwapEngineVerdict Strategy_VWAP::EngineNoChildOverWhatIsLeft(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2420): ";
  // With nothing left the sizes stay as they are; lowering them to 0 would make the tests in step
  // 43 meaningless, as a next size of 0 stands for no size drawn.
  if (pass.yetToBeSent > 0) {
    m_run.m_QuantityOfNextOrderToBeSent = std::min(m_run.m_QuantityOfNextOrderToBeSent, pass.yetToBeSent);
    m_run.m_MyOrderSize = std::min(m_run.m_MyOrderSize, pass.yetToBeSent);
  }
  return kGoOn;
}

// 29. The target.
VwapEngineVerdict Strategy_VWAP::EngineTarget(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2432): ";
  GetMarketVWAPSinceStartOfStrategy();
  pass.target = EngineTargetQuantity(pass.now);
  if (pass.now > kVwapMarketOpen) {
    // The schedule may run ahead of the parent's own size, so the target stops at the shares that
    // were to go after the sync point.
    pass.target = std::min(pass.target, m_run.m_SharesToGoAfterSyncPoint);
  } else {
    // Step 13 lets no ordinary pass through before the open, so this is the very second of the
    // open. Both figures are 0 and nothing is due yet.
    pass.target = 0;
    pass.actual = 0;
  }
  return kGoOn;
}

// 30. More out than the target: nothing to send.
VwapEngineVerdict Strategy_VWAP::EngineTooMuch(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2444): ";
  // Below 0 means that more is out than planned. A small excess goes on, since the later steps
  // send nothing for it but still look after sizes and status.
  pass.needed = VwapClampToInt32(int64_t{pass.target} - pass.actual);
  if (pass.needed >= kVwapEngineOverTarget)
    return kGoOn;
  StrategyLog("StrategyEngine[%s]::Run_Engine()                   %s     !?!?!: Actual Quan (%d) > Target Quan(%d) "
              "!!!",
              pass.name, pass.symbol, pass.actual, pass.target);
  if (m_CommentaryWindowOpen)
    AddToCommentary("*Quantity sent should be %s by now, and it is %s, Quantity Yet To Be Sent is %s",
                    VwapEngineWhole(int64_t{pass.previouslyDone} + pass.target).c_str(),
                    VwapEngineWhole(int64_t{pass.previouslyDone} + pass.actual).c_str(),
                    VwapEngineWhole(pass.yetToBeSent).c_str());
  CalcMyCumulativeVolumesAndMonies();
  return kEndPass;
}

// 31. Early in a run, and with few children, one child at a time.
VwapEngineVerdict Strategy_VWAP::EngineEarlyRunCap(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2458): ";
  const int64_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
  // At least 1, so that a deadline at or before the sync point does not lead to a division by
  // zero.
  const int64_t span = std::max<int64_t>(1, m_run.m_DeadlineForCompletion_secPastMidnight - sync);
  // With a sync point at 36000, a deadline at 37800 and now 36180, the run is 180 / 1,800 = 10
  // percent along.
  const double progress = static_cast<double>(pass.now - sync) / static_cast<double>(span) * 100.0;
  // The larger of the biggest order and the round lot, or 100 if neither is set.
  int32_t cap = std::max(m_firstSettings.QuantityMaximum, m_secondSettings.m_RoundLotSize);
  if (cap == 0)
    cap = 100;
  // One child at a time means one order: a cap below the order size would
  // hold back every child of the early run, since the send step waits for
  // at least a whole order.
  cap = std::max(cap, m_run.m_MyOrderSize);
  const size_t children = pass.parent->GetSlaves().size();
  // All four conditions must hold. If 1,200 shares are needed at 10 percent with two children out
  // and a cap of 500, this pass goes on with 500. Runs of 100 seconds or less are not slowed this
  // way.
  if (progress < 15 && children < 5 && pass.needed > cap && span > 100) {
    StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   neededQuan of %d is reduced to %d   because percent "
                "complete = %.2f%% and slaveCount = %d",
                pass.name, pass.symbol, pass.needed, cap, progress, static_cast<int>(children));
    pass.needed = cap;
  }
  return kGoOn;
}

// 32. A random size is drawn again now and then.
VwapEngineVerdict Strategy_VWAP::EngineRandomSizeRedraw(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2467): ";
  if (!(m_firstSettings.RandomizeQuantity && m_firstSettings.QuantityMinimum > 0 &&
        m_firstSettings.QuantityMinimum <= m_firstSettings.QuantityMaximum && m_run.m_QuantityOfNextOrderToBeSent > 0 &&
        pass.actual > 0))
    return kGoOn;
  // The first pass only starts the clock, so the size already drawn gets its full time.
  if (m_run.m_LastRandomizeTime == 0)
    m_run.m_LastRandomizeTime = pass.now;
  if (int64_t{pass.now} - m_run.m_LastRandomizeTime > kVwapEngineRandomizeEvery) {
    // Moved on even when the test below allows no draw. With 500 or more shares in the market, the
    // next chance therefore comes only after another full wait.
    m_run.m_LastRandomizeTime = pass.now;
    if (pass.masterInMarket < 500) {
      const int32_t before = m_run.m_QuantityOfNextOrderToBeSent;
      RandomizeQuantityOfNextOrderToBeSent();
      // The draw writes the member directly, so the old value is kept aside to tell whether there
      // is anything to report.
      if (m_run.m_QuantityOfNextOrderToBeSent != before && m_run.m_QuantityOfNextOrderToBeSent > 0)
        AddToCommentary("re-Randomize QuantityOfNextOrderToBeSent from %d to %d", before,
                        m_run.m_QuantityOfNextOrderToBeSent);
    }
  }
  return kGoOn;
}

// 33. The maximum show caps what may be out at once.
VwapEngineVerdict Strategy_VWAP::EngineMaximumShowLimit(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2471): ";
  const int32_t needed = pass.needed;
  pass.sendQuan = needed;
  pass.blocked = 0;
  // With dynamic aggressiveness the limit is dropped for the last minute before the close, so that
  // the rest can still go out.
  if (!(m_run.m_MaxShowQuantity > 0 && needed > 0 &&
        (!m_firstSettings.DynamicAggressivenessAdjustment || pass.now < kVwapMarketClose - 60)))
    return kGoOn;
  // The closing portion is held apart: it waits for the auction and takes up no room in the
  // intraday show.
  const int32_t inMarket =
      VwapClampToInt32(std::max<int64_t>(0, int64_t{pass.masterInMarket} - m_run.m_MyVolumeOnClose_InTheMarket));
  if (int64_t{inMarket} + needed <= m_run.m_MaxShowQuantity)
    return kGoOn;
  // With a show of 1,000, 700 in the market and 500 needed, 300 may still go.
  pass.sendQuan = VwapClampToInt32(int64_t{m_run.m_MaxShowQuantity} - inMarket);
  if (pass.sendQuan <= 0) {
    // Shares held back, plus what is already out over the show. With 1,100 in the market and 500
    // needed, sendQuan is -100 and blocked 600. Step 38 uses this figure to cancel, and step 44
    // stays silent because of it.
    pass.blocked = VwapClampToInt32(std::max<int64_t>(0, int64_t{needed} - pass.sendQuan));
    if (m_CommentaryWindowOpen)
      AddToCommentary("*Order sending is blocked because the Max Show Quantity of %d is already in the market",
                      m_run.m_MaxShowQuantity);
  } else {
    if (m_CommentaryWindowOpen)
      AddToCommentary("*Order Quantity reduced from %d to %d because Max Show Quantity is %d and we already have "
                      "%d in the market",
                      needed, pass.sendQuan, m_run.m_MaxShowQuantity, inMarket);
    // A next size larger than the reduced quantity would fail the test in step 43 and leave the
    // free room unused.
    if (m_run.m_QuantityOfNextOrderToBeSent > pass.sendQuan)
      m_run.m_QuantityOfNextOrderToBeSent = VwapEngineRoundDown(pass.sendQuan, pass.lot);
  }
  return kGoOn;
}

// 34. Whole lots, with the odd part of what is left going with this child.
// What is left caps it below, where a child larger than the rest is reported
// and nothing left may end the strategy.
VwapEngineVerdict Strategy_VWAP::EngineLotPhase(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2489): ";
  // Example: sendQuan 1,250 with a lot of 100 and 5,030 left gives 1,200 + 30 = 1,230. That leaves
  // 3,800, whole lots from then on. With a lot of 1 both remainders are 0.
  pass.q = VwapClampToInt32(int64_t{pass.sendQuan} - pass.sendQuan % pass.lot + pass.yetToBeSent % pass.lot);
  return kGoOn;
}

// 35. Scale tiers: a child does not run past the tier it fills.
VwapEngineVerdict Strategy_VWAP::EngineScale(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2512): ";
  if (m_firstSettings.Scale_TierCount <= 1 || m_firstSettings.m_ScaleCumulativeQuantities.empty())
    return kGoOn;
  // Shares of the scale already committed, including those from before this parent. An offset of
  // 0, a total of 5,000 and 4,200 remaining give 800.
  const int64_t done = int64_t{m_firstSettings.m_ScaleQuantityOffset} + m_run.m_MasterTotalQuantity -
                       std::max(0, EngineRemainingQuantity());
  const auto tiers = static_cast<int32_t>(m_firstSettings.m_ScaleCumulativeQuantities.size());
  int32_t tier = GetScaleTierIndex(pass.q);
  if (tier >= 0 && tier < tiers) {
    // A tier that is exactly full leaves no room, so the next one counts. The bounds are tested
    // before the element after it is used.
    if (m_firstSettings.m_ScaleCumulativeQuantities[tier] == done && tier + 1 < tiers)
      ++tier;
    // With a tier that ends at 1,000 and 800 done, 200 fit; a child of 500 is cut to 200 and the
    // next tier starts with a child of its own. A distance of 0 or less leaves q alone.
    const int64_t toTier = int64_t{m_firstSettings.m_ScaleCumulativeQuantities[tier]} - done;
    if (toTier > 0 && toTier < pass.q)
      pass.q = static_cast<int32_t>(toTier);
  }
  return kGoOn;
}

// 36. The last odd shares go as they are.
VwapEngineVerdict Strategy_VWAP::EngineOddRemainder(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2541): ";
  const int32_t sendQuan = pass.sendQuan;
  // Applies when the quantity is the whole remainder and smaller than a lot: with a lot of 100 and
  // 40 shares left, 40 go out as 40.
  if (sendQuan == pass.yetToBeSent && sendQuan > 0 && sendQuan < pass.lot) {
    BugOutLog(
        2, kVwapEngineSource, __LINE__,
        "StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d begin changed to %d because it is an odd lot. (lot "
        "size = %d)",
        pass.name, pass.symbol, pass.q, sendQuan, pass.lot);
    pass.q = sendQuan;
  }
  return kGoOn;
}

// 37. Never more than is left; with nothing left the strategy is done once
// its own executions cover the parent.
VwapEngineVerdict Strategy_VWAP::EngineMoreThanIsLeft(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2548): ";
  const int32_t yetToBeSent = pass.yetToBeSent;
  if (pass.q <= yetToBeSent)
    return kGoOn;
  BugOutLog(2, kVwapEngineSource, __LINE__,
            "StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d is greater than QuantityYetToBeSent of %d  "
            "!!!!!!!!!!!!!!!!!!!!!!!  previouslyDone = %d",
            pass.name, pass.symbol, pass.q, yetToBeSent, pass.previouslyDone);
  StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d is greater than QuantityYetToBeSent of %d  "
              "!!!!!!!!!!!!!!!!!!!!!!!  previouslyDone = %d ",
              pass.name, pass.symbol, pass.q, yetToBeSent, pass.previouslyDone);
  // Step 23 has already run in this pass, so the detailed line appears on the next pass that gets
  // there.
  if (int64_t{pass.q} - yetToBeSent > 1000)
    m_LogRequested = true;
  // yetToBeSent is not negative, so this point is reached only with q still above 0: the schedule
  // asks for shares that the parent no longer has.
  if (yetToBeSent < 1) {
    m_run.m_WhereAmI = "Strategy_VWAP(2559): ";
    // Shares that are still open can come back through a cancel, so the strategy waits here and
    // does not end while its executions fall short.
    if (GetMyExecutedQuantity() < pass.parent->GetMasterOpenQuantity()) {
      if (m_CommentaryWindowOpen)
        AddToCommentary("*All remaining quantity (%d) is already in the market",
                        pass.parent->GetOpenQuantityIntraday());
      return kEndPass;
    }
    ChangeState(kDoneState);
    return kEndPass;
  }
  // The order size follows q down, or the test in step 43 would refuse the last child. With 300
  // left and a q of 500, both become 300.
  pass.q = yetToBeSent;
  m_run.m_MyOrderSize = yetToBeSent;
  // A next size of 0 means that none was drawn, and it has to stay 0.
  if (m_run.m_QuantityOfNextOrderToBeSent > 0)
    m_run.m_QuantityOfNextOrderToBeSent = yetToBeSent;
  return kGoOn;
}

// 38. Over the maximum show: cancel the children farthest from the market.
VwapEngineVerdict Strategy_VWAP::EngineMaximumShowCancel(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2595): ";
  // Cancels only when at least one whole order is held back, or when nothing is left to send.
  // Smaller excesses are left alone, which avoids cancelling for a few shares.
  if (m_run.m_MyOrderSize <= pass.blocked || pass.yetToBeSent == 0) {
    int32_t c = VwapEngineRoundDown(pass.blocked, pass.lot);
    // With everything already out, at most one lot is cancelled per pass.
    if (pass.yetToBeSent == 0)
      c = std::min(c, pass.lot);
    if (c > 0 && CancelFarAwaySlaves(c, pass.refreshPrice) > 0) {
      // The full delay, and the end of the pass, keep the cancelled shares from being sent again
      // at once.
      EngineStartReloadDelay(pass.now, 1);
      return kEndPass;
    }
  }
  return kGoOn;
}

// 39. Sizes of this child and the next.
VwapEngineVerdict Strategy_VWAP::EngineOrderSizes(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2614): ";
  if (m_run.m_MyOrderSize < m_firstSettings.QuantityMinimum)
    StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   m_MyOrderSize of %d is less than QuantityMinimum of %d",
                pass.name, pass.symbol, m_run.m_MyOrderSize, m_firstSettings.QuantityMinimum);
  if (m_run.m_QuantityOfNextOrderToBeSent > 0) {
    m_run.m_QuantityOfNextOrderToBeSent = std::max(m_run.m_QuantityOfNextOrderToBeSent, m_run.m_MyOrderSize);
    // Overrides the size raised just above, but only while nothing counts toward the target, that
    // is for the first child.
    if (pass.actual == 0 && m_firstSettings.m_InitialOrderSize > 0)
      m_run.m_QuantityOfNextOrderToBeSent = m_firstSettings.m_InitialOrderSize;
    // Rounded last, so that the initial size also ends as a whole number of lots.
    m_run.m_QuantityOfNextOrderToBeSent = VwapEngineRoundDown(m_run.m_QuantityOfNextOrderToBeSent, pass.lot);
  }
  // When this child takes all that is left, both sizes must not exceed it, or the tests in step 43
  // would hold it back for good. With 30 shares left and an order size of 200, the order size
  // becomes 30.
  if (pass.q == pass.yetToBeSent && pass.q > 0) {
    m_run.m_MyOrderSize = std::min(m_run.m_MyOrderSize, pass.q);
    if (m_run.m_QuantityOfNextOrderToBeSent > 0)
      m_run.m_QuantityOfNextOrderToBeSent = std::min(m_run.m_QuantityOfNextOrderToBeSent, pass.q);
  }
  return kGoOn;
}

// 40. The last minute: lot by lot.
VwapEngineVerdict Strategy_VWAP::EngineLastMinute(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2647): ";
  if (pass.now > kVwapEngineLastMinute && !EngineOddLotRuleInForce()) {
    // The order size is the smallest quantity step 43 accepts, so from 15:59:02 on one lot is
    // enough for a child to go out.
    m_run.m_MyOrderSize = pass.lot;
    // With no next size set, step 43 sends q itself and not a drawn part of it.
    m_run.m_QuantityOfNextOrderToBeSent = 0;
  }
  return kGoOn;
}

// 41. The pass interval follows the work there is.
VwapEngineVerdict Strategy_VWAP::EnginePassIntervalStep(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2666): ";
  // Uses q before step 42 cuts it, so the pace follows the work and not the trader's limit.
  EngineAdaptPassInterval(pass.now, pass.q);
  return kGoOn;
}

// 42. The trader's limits on one order.
VwapEngineVerdict Strategy_VWAP::EngineDocumentLimits(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2711): ";
  if (m_pManager != nullptr) {
    const int32_t limit = GetMaxOrderSizeByDocumentLimits();
    // A limit of 99 or less is not applied.
    if (limit > 99) {
      // Written into the settings, so the lower maximum also holds for later passes and for the
      // sizes derived from it.
      m_firstSettings.QuantityMaximum = std::min(m_firstSettings.QuantityMaximum, limit);
      pass.q = std::min(pass.q, limit);
      m_run.m_MyOrderSize = std::min(m_run.m_MyOrderSize, limit);
    }
  }
  return kGoOn;
}

// 43. Send.
VwapEngineVerdict Strategy_VWAP::EngineSend(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2723): ";
  pass.sentThisPass = 0;
  // Waits until the due quantity covers both the next size and the order size. With a next size of
  // 300 and an order size of 200, a q of 250 sends nothing and the shares stay due for a later
  // pass.
  if (!(m_run.m_QuantityOfNextOrderToBeSent <= pass.q && m_run.m_MyOrderSize <= pass.q && pass.actual < pass.target &&
        pass.q > 0))
    return kGoOn;
  const int32_t now = pass.now;
  const int32_t lot = pass.lot;
  int32_t q = pass.q;
  m_run.m_WhereAmI = "Strategy_VWAP(2733): ";
  if (m_run.m_QuantityOfNextOrderToBeSent > 0) {
    // A drawn size under a fifth of what is due would fall further behind, so a larger child goes
    // instead. With a next size of 100, a q of 1,200 and a maximum of 400, 400 are sent. If the
    // maximum is below a lot, the order size or the lot takes its place.
    if (int64_t{m_run.m_QuantityOfNextOrderToBeSent} * 5 < q) {
      int32_t size = m_firstSettings.QuantityMaximum;
      if (m_firstSettings.QuantityMaximum < lot)
        size = m_run.m_MyOrderSize >= lot ? m_run.m_MyOrderSize : lot;
      q = std::min(q, size);
      m_run.m_QuantityOfNextOrderToBeSent = q;
    }
    // The child takes the drawn size, not all that is due: from a q of 1,200 and a next size of
    // 300, 300 go now and 900 wait.
    q = m_run.m_QuantityOfNextOrderToBeSent;
    // Cleared before the draw, so the size just used is not kept if no new one is drawn.
    m_run.m_QuantityOfNextOrderToBeSent = 0;
    RandomizeQuantityOfNextOrderToBeSent();
  }
  pass.q = q;

  m_run.m_WhereAmI = "Strategy_VWAP(2737): ";
  const double price = CalculateChildOrderPrice(false, false, q);
  // Written as a negation so that a price that is not a number is caught as well. With the setting
  // at 0 the child does not depend on quotes and may go out without a price.
  if (!(price > 0) && m_firstSettings.Price_Mkt_Based_or_Pegged != 0) {
    // Kept in the first seconds of each minute, passing otherwise.
    if (now % 60 <= 4)
      AddToCommentary(" Quote data is not available !!!!   no action can be taken at this time !!!!!!!!!!!!");
    else if (m_CommentaryWindowOpen)
      AddToCommentary("* Quote data is not available !!!!   no action can be taken at this time !!!!!!!!!!!!");
    StrategyLog("StrategyEngine[%s]::Run_Engine() !!! No Quote data is available for %s, so NO Orders can be sent "
                "!!!",
                pass.name, pass.symbol);
    return kEndPass;
  }

  m_run.m_WhereAmI = "Strategy_VWAP(2770): ";
  // Counted before the call and taken back further down if no child comes out of it.
  m_run.m_QuantitySentByEngine = VwapClampToInt32(int64_t{m_run.m_QuantitySentByEngine} + q);
  AddToCommentary("Quantity sent to the market should be %s by now, however it is only %s, so I'm sending %d    (%s "
                  "yet to be sent)",
                  VwapEngineWhole(int64_t{pass.previouslyDone} + pass.target).c_str(),
                  VwapEngineWhole(int64_t{pass.previouslyDone} + pass.actual).c_str(), q,
                  VwapEngineWhole(int64_t{pass.yetToBeSent} - q).c_str());

  m_run.m_WhereAmI = "Strategy_VWAP(2777): ";
  SlaveOrder *child = SendAdditionalQuantity(q, price, false, false);
  if (child == nullptr) {
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) failed !!!", pass.name,
              pass.symbol, q);
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) failed !!!", pass.name,
                pass.symbol, q);
    AddToCommentary("!!! failed to Send Additional Quantity to the market (%d) !!!", q);
    m_run.m_QuantitySentByEngine = VwapClampToInt32(int64_t{m_run.m_QuantitySentByEngine} - q);
    // Ends before the conversion time and the reload delay are set, so a failed send starts
    // neither.
    return kEndPass;
  }
  // actual was read before this send, so step 44 needs the amount to show where the strategy
  // stands now.
  pass.sentThisPass = q;

  // A child that is not filled in time is converted or cancelled by the scan
  // of a later pass.
  m_run.m_WhereAmI = "Strategy_VWAP(2798): ";
  if (const int32_t d = EngineConversionDelay(now); d > 0) {
    // The unfilled scan reads the child's own delay by its name.
    m_ChildConversionAge[child->GetName()] = d;
    // The two settings are tested separately; with both on, both lines are written.
    if (m_firstSettings.Convert2MktOrCxl_MKT)
      AddToCommentary("Order just sent will be converted to a MKT order after %d seconds.    %s", d,
                      FormatHHMMSS(VwapClampToInt32(int64_t{now} + d)).c_str());
    if (m_firstSettings.Convert2MktOrCxl_CXL)
      AddToCommentary("Order just sent will be Canceled if it is not filled after %d seconds.   ie. %s", d,
                      FormatHHMMSS(VwapClampToInt32(int64_t{now} + d)).c_str());
  }

  m_run.m_WhereAmI = "Strategy_VWAP(2825): ";
  // Starts the full delay after a child; step 20 holds the following passes until it is over.
  EngineStartReloadDelay(now, 1);
  return kGoOn;
}

// 44. The status line.
VwapEngineVerdict Strategy_VWAP::EngineStatusLine(VwapEnginePass &pass) {
  m_run.m_WhereAmI = "Strategy_VWAP(2838): ";
  // When the maximum show blocks the sending, step 33 has already written the line that explains
  // it.
  if (pass.blocked != 0 || !m_CommentaryWindowOpen)
    return kGoOn;
  const int64_t shouldBe = int64_t{pass.target} + pass.previouslyDone;
  // With 1,000 done before, a target of 2,500, 2,200 out and 300 just sent, both sums are 3,500,
  // so the first wording is used.
  const int64_t is = int64_t{pass.sentThisPass} + pass.previouslyDone + pass.actual;
  const int32_t ignored = GetIneligibleVolumeSince(m_run.m_StrategySyncPointTime_secPastMidnight);
  const std::string ignoredText = ignored > 0 ? "   (ignored " + VwapEngineWhole(ignored) + " shares)" : std::string();
  if (shouldBe - is < 1) {
    AddToCommentary("*Quantity sent should be %s by now, and it is %s,         Quantity Yet To Be Sent is %s%s",
                    VwapEngineWhole(shouldBe).c_str(), VwapEngineWhole(is).c_str(),
                    VwapEngineWhole(pass.yetToBeSent).c_str(), ignoredText.c_str());
  } else {
    char minimum[48] = "";
    // A next size still above the shortfall is a usual reason for waiting, so it is shown beside
    // it.
    if (m_run.m_QuantityOfNextOrderToBeSent > 0)
      std::snprintf(minimum, sizeof minimum, "       (min size is %d)", m_run.m_QuantityOfNextOrderToBeSent);
    AddToCommentary("*Quantity sent should be %s by now, and it is %s, but I'm NOT sending only %d%s     Quantity "
                    "Yet To Be Sent is %s%s",
                    VwapEngineWhole(shouldBe).c_str(), VwapEngineWhole(is).c_str(), VwapClampToInt32(shouldBe - is),
                    minimum, VwapEngineWhole(pass.yetToBeSent).c_str(), ignoredText.c_str());
  }
  return kGoOn;
}

} // namespace qel
