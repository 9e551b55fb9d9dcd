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
constexpr int32_t kVwapEngineDefaultDeadline = 57585; // 15:59:45
constexpr int32_t kVwapEngineLatestDeadline = 57580;  // 15:59:40
constexpr int32_t kVwapEngineLastMinute = 57541;      // 15:59:01
constexpr int32_t kVwapEngineGoAlongReestimate = 240; // seconds between Go-Along deadline estimates
constexpr int32_t kVwapEngineOverTarget = -100;       // shares out beyond the target that stop the pass
constexpr int32_t kVwapEngineRandomizeEvery = 80;     // seconds between re-draws of the random size

// 100-ns units of the pass interval.
constexpr int64_t kVwapEngineSecond = 10000000;
constexpr int64_t kVwapEngineFloor = 30000000;        // 3 s
constexpr int64_t kVwapEngineShortRunFloor = 2000000; // 0.2 s, for runs under 99 s
constexpr int64_t kVwapEngineSlowDown = 2000000;
constexpr int64_t kVwapEngineFastestShare = 1666666;

constexpr const char kVwapEngineChildLimitText[] = "Maximum child order count reached.  Changing state to done.";

// value rounded down to a multiple of lot (lot is at least 1).
int32_t VwapEngineRoundDown(int32_t value, int32_t lot) { return value - value % lot; }

// A log line built in place, cut at its size.
struct VwapEngineLine {
  char text[512] = "";
  size_t used = 0;
  void Append(const char *format, ...) __attribute__((format(printf, 2, 3))) {
    if (used + 1 >= sizeof text)
      return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + used, sizeof text - used, format, args);
    va_end(args);
    if (n > 0)
      used = std::min(sizeof text - 1, used + static_cast<size_t>(n));
  }
};

// A whole number for the commentary: negatives in parentheses, 0 as "_".
std::string VwapEngineWhole(int64_t value) { return dov::FormatWholeNumber(static_cast<double>(value), true); }

} // namespace

int32_t Strategy_VWAP::EngineLot() const {
  if (EngineOddLotRuleInForce())
    return 1;
  return m_RoundLotSize > 0 ? m_RoundLotSize : 100;
}

bool Strategy_VWAP::EngineOddLotRuleInForce() const {
  return UseOddLotSizes && m_MasterTotalQuantity < m_OddLotQuantityThreshold;
}

bool Strategy_VWAP::EngineStartReloadDelay(int32_t now, int32_t divisor) {
  if (!(ReloadAfterDelay_Low > 0 && ReloadAfterDelay_Low <= ReloadAfterDelay_High))
    return false;
  const int32_t delay = GetReloadDelaySeconds(now) / divisor;
  if (delay <= 0)
    return false;
  m_ResumeAfterDelayUntil_secPastMidnight = VwapClampToInt32(int64_t{now} + delay);
  AddToCommentary("Resume After Delay of %d seconds", delay);
  return true;
}

int32_t Strategy_VWAP::EngineIgnoredVolume(int32_t now) {
  int32_t ignored = 0;
  if (IgnoreQuantityOutsideLimitPrice)
    ignored = m_OutsideLimitTotal;
  if (IgnoreVolumeSpikes)
    ignored = m_SpikeIgnoredTotal;
  if (IgnoreDownTickVolumeForShorts)
    ignored = GetIneligibleVolumeBetween(m_StartOfThisRun_secondsPastMidnight, now);
  return ignored;
}

int32_t Strategy_VWAP::EngineConversionDelay(int32_t now) {
  if (Convert2MktOrCxl_To <= 0)
    return 0;
  // Drawn evenly from the template's range (15-bit random, as Max Show draws).
  const int32_t low = std::min(Convert2MktOrCxl_From, Convert2MktOrCxl_To);
  const int32_t high = Convert2MktOrCxl_To;
  int64_t d = low;
  if (high > low) {
    const int r = GetHost().Random15() & 0x7FFF;
    const double span = static_cast<double>(int64_t{high} - low + 1);
    d = std::min<int64_t>(int64_t{low} + static_cast<int64_t>(std::trunc(r * span / 32768.0)), high);
  }
  const int64_t deadline = m_DeadlineForCompletion_secPastMidnight;
  // Near the deadline a child gets half the time that is left.
  if (now + d > deadline - 60 && now < deadline)
    d = std::min<int64_t>((deadline - now) / 2, Convert2MktOrCxl_To);
  d = std::max<int64_t>(d, 5);
  if (DynamicAggressivenessAdjustment && now + d > kVwapMarketClose) {
    d = (int64_t{kVwapMarketClose} - now) / 2;
    if (m_AggressivenessAddOn > 0.01)
      d = 3 * d / 4;
    if (m_AggressivenessAddOn > 0.02)
      d = 2 * d / 3;
    d = std::max<int64_t>(d, 5);
  }
  return VwapClampToInt32(d);
}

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

void Strategy_VWAP::EngineAdaptPassInterval(int32_t now, int32_t quantity) {
  const int64_t n = m_pManager != nullptr ? m_pManager->CountRunnableStrategies() : 0;
  const bool shortRun = m_Duration_Seconds < 99;
  const int64_t floor =
      shortRun ? kVwapEngineShortRunFloor : std::max(kVwapEngineFloor, kVwapEngineSecond + n * kVwapEngineSecond / 15);
  const int64_t m = std::clamp<int64_t>((int64_t{kVwapMarketClose} - now) / 10, 3, 15);
  int64_t ceiling = std::min(kVwapEngineFloor + n * kVwapEngineSecond / 10, m * kVwapEngineSecond);
  // Half the schedule's spacing of orders, in 100-ns units; a spacing past
  // any pass interval leaves the ceiling alone.
  if (std::isfinite(m_SecondsBetweenOrders) && m_SecondsBetweenOrders > 0 &&
      m_SecondsBetweenOrders / 2 < static_cast<double>(ceiling) / kVwapEngineSecond) {
    const auto half = static_cast<int64_t>(m_SecondsBetweenOrders / 2 * kVwapEngineSecond);
    ceiling = std::max(half, floor);
  }
  if (quantity > QuantityMaximum || int64_t{quantity} > 2 * int64_t{QuantityMinimum} || shortRun) {
    if (m_EnginePassInterval > floor) {
      m_EnginePassInterval -= (m_EnginePassInterval - floor) / (n + 1);
      m_EnginePassInterval = std::max(m_EnginePassInterval, n * kVwapEngineFastestShare);
    }
  } else if (m_EnginePassInterval < ceiling) {
    m_EnginePassInterval += kVwapEngineSlowDown;
  }
}

void Strategy_VWAP::Run_Engine() {
  // 1. Only a starting or running strategy works, and none while the adjust
  // window or the alert box holds it, or before it has a parent and a
  // station to work through.
  m_WhereAmI = "Strategy_VWAP(1951): ";
  if (m_State != kRunning && m_State != kStartPending)
    return;
  if (m_pOpenDialog != 0 || m_pMasterOrder == nullptr || m_pManager == nullptr)
    return;
  MasterOrder &parent = *m_pMasterOrder;
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  const char *name = m_Name.c_str();
  const char *symbol = parent.GetSymbol().c_str();

  // 2. A parent priced at the close cannot be worked through the day.
  m_WhereAmI = "Strategy_VWAP(1963): ";
  if (strcasecmp(parent.GetPriceText().c_str(), "MKT CLO") == 0) {
    ChangeState(kPausedState);
    for (int i = 0; i < 5 && m_CommentaryWindowOpen; ++i)
      AddToCommentary("*!*!*!*!*!*!*  Invalid Master Order price --> MKT CLO !*!*!*!*!");
  }

  // 3. The system time for the throttle.
  m_WhereAmI = "Strategy_VWAP(1967): ";
  const int64_t systemTime = plat::GetSystemTimeAsFileTime();

  // 4. End of day: whatever the throttle.
  m_WhereAmI = "Strategy_VWAP(1982): ";
  if (now > kVwapEngineEndOfDay) {
    // A running strategy's move to Done cancels every open child itself; a
    // second cancel here would reach the router twice for each child.
    if (m_State != kRunning)
      parent.CancelAllSlaves();
    ChangeState(kDoneState);
    return;
  }

  // 5. The lot; a Go-Along deadline is estimated again now and then.
  m_WhereAmI = "Strategy_VWAP(1986): ";
  const int32_t lot = EngineLot();
  if (PercentGoAlong > 0 && int64_t{now} > int64_t{m_DeadlineEstimatedAt} + kVwapEngineGoAlongReestimate)
    m_DeadlineForCompletion_secPastMidnight = 0;

  // 6. More out than the parent allows: cancel the excess first.
  m_WhereAmI = "Strategy_VWAP(1992): ";
  {
    const int32_t open = parent.GetOpenQuantityIntraday();
    const int32_t remaining = EngineRemainingQuantity();
    if (remaining < 0 && open > 0) {
      const int32_t over = VwapClampToInt32(-int64_t{remaining});
      BugOutLog(2, kVwapEngineSource, __LINE__,
                "StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!!!!!!!!", name, symbol,
                over);
      StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!!!!!!!!", name, symbol,
                  over);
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
        StrategyLog(
            "StrategyEngine[%s]::Run_Engine() %s  Quantity is Over-Committed by %d !!!!!  was able to Cancel %d", name,
            symbol, over, cancelled);
      }
      return;
    }
  }

  // 7. A new limit on the parent: every child goes, to be sent again at the
  // new price.
  m_WhereAmI = "Strategy_VWAP(1998): ";
  {
    const double limit = parent.GetLimitPrice();
    if (limit != m_LimitPrice) {
      AddToCommentary("Limit Price of Master Order has changed from %s to %s",
                      dov::FormatMoney2(m_LimitPrice, true).c_str(), dov::FormatMoney2(limit, true).c_str());
      m_LimitPrice = limit;
      parent.CancelAllSlaves();
    }
  }

  // 8. A new quantity on the parent moves the sync point.
  m_WhereAmI = "Strategy_VWAP(2004): ";
  {
    const int32_t total = parent.GetTotalQuantity();
    const int32_t cancelled = parent.GetCancelledQuantity();
    if (total != m_MasterTotalQuantity || cancelled != m_MasterCancelledQuantity) {
      // The change of what is open: shares cancelled on the parent count
      // against it.
      const int64_t change =
          (int64_t{total} - m_MasterTotalQuantity) - (int64_t{cancelled} - m_MasterCancelledQuantity);
      AddToCommentary("Quantity of Master Order has changed by %s to %s", VwapEngineWhole(change).c_str(),
                      VwapEngineWhole(int64_t{total} - cancelled).c_str());
      m_MasterTotalQuantity = total;
      m_MasterCancelledQuantity = cancelled;
      m_WhereAmI = "Strategy_VWAP(2006): ";
      SetStrategySyncPointTime(now);
      if (CheckForOverDeployment_CancelSlavesIfNecessary())
        return;
    }
  }

  // 9. The child-order limit ends the strategy.
  m_WhereAmI = "Strategy_VWAP(2012): ";
  if (parent.GetSlaves().size() >= static_cast<size_t>(std::max(m_ChildOrderLimit, 0))) {
    EngineSendHaltNotice("Strategy halted.  Maximum child order count reached.");
    AddToCommentary("%s", kVwapEngineChildLimitText);
    GetHost().ErrBox(kVwapEngineChildLimitText, "Strategy Halted");
    ChangeState(kDoneState);
    return;
  }

  // 10. Throttle: the rest runs at most once per interval.
  m_WhereAmI = "Strategy_VWAP(2031): ";
  if (systemTime <= m_LastEnginePassTime + m_EnginePassInterval)
    return;
  m_LastEnginePassTime = systemTime;

  // 11.
  m_WhereAmI = "Strategy_VWAP(2082): ";
  if (now < kVwapEngineEarliest)
    return;

  // 12. The opening portion, once, before the open.
  m_WhereAmI = "Strategy_VWAP(2090): ";
  int32_t auction = 0;
  bool atTheOpen = false;
  bool atTheClose = false;
  if (m_MyVolumeOnOpen_thatWasSent == 0 && m_MyVolumeOnOpen > 0 && now >= kVwapEngineOpeningFirst &&
      now <= kVwapEngineOpeningLast) {
    auction = m_MyVolumeOnOpen;
    atTheOpen = true;
    m_MyVolumeOnOpen_thatWasSent = auction;
  }

  // 13.
  m_WhereAmI = "Strategy_VWAP(2094): ";
  if (now < kVwapMarketOpen && !atTheOpen)
    return;

  // 14. The closing portion.
  if (!atTheOpen && m_MyVolumeOnClose_ToSend > 0 && now >= kVwapEngineClosingFirst && now <= kVwapEngineClosingLast) {
    m_WhereAmI = "Strategy_VWAP(2104): ";
    auction = m_MyVolumeOnClose_ToSend;
    atTheClose = true;
    m_MyVolumeOnClose_thatWasSent = VwapClampToInt32(int64_t{m_MyVolumeOnClose_thatWasSent} + auction);
    m_MyVolumeOnClose_ToSend = 0;
  } else {
    m_WhereAmI = "Strategy_VWAP(2107): ";
  }

  // 15. An auction portion goes out on its own.
  if (atTheOpen || atTheClose) {
    m_WhereAmI = "Strategy_VWAP(2113): ";
    const char *which = atTheOpen ? " for Market-On-Open" : " for Market-On-Close";
    const std::string shares = VwapEngineWhole(auction);
    AddToCommentary("Sending order for %s shares %s", shares.c_str(), which);
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s  Sending order for %s shares %s", name, symbol, shares.c_str(),
                which);
    if (SendAdditionalQuantity(auction, 0, atTheOpen, atTheClose) == nullptr) {
      BugOutLog(1, kVwapEngineSource, __LINE__,
                "StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) %s failed !!!", name, symbol,
                auction, which);
      StrategyLog("StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) %s failed !!!", name, symbol,
                  auction, which);
      // Due again on the next pass of its window.
      if (atTheOpen) {
        m_MyVolumeOnOpen_thatWasSent -= auction;
      } else {
        m_MyVolumeOnClose_thatWasSent -= auction;
        m_MyVolumeOnClose_ToSend = VwapClampToInt32(int64_t{m_MyVolumeOnClose_ToSend} + auction);
      }
    }
    return;
  }

  // 16. Start conditions.
  m_WhereAmI = "Strategy_VWAP(2119): ";
  if (m_StartTimeMinimum_secondsPastMidnight > 0 || m_HostedStartTime_secondsPastMidnight > 0) {
    const int32_t startAt = std::max(m_StartTimeMinimum_secondsPastMidnight, m_HostedStartTime_secondsPastMidnight);
    const int64_t wait = int64_t{startAt} - now;
    if (wait > 0) {
      if ((now % 15 == 0 || now < m_HostedStartTime_secondsPastMidnight) && m_CommentaryWindowOpen)
        AddToCommentary("* Will start in %.2f minutes", static_cast<double>(wait) / 60.0);
      return;
    }
    if (m_StartOfThisRun_secondsPastMidnight < 100) {
      m_WhereAmI = "Strategy_VWAP(2137): ";
      m_HostedStartTime_secondsPastMidnight = 0;
      m_StartOfThisRun_secondsPastMidnight = now;
      SetStartingData(now);
      BugOutLog(2, kVwapEngineSource, __LINE__,
                "Strategy_VWAP::Run_Engine() called SetStartingData( %s )  from here....", FormatHHMMSS(now).c_str());
    }
  }
  m_WhereAmI = "Strategy_VWAP(2142): ";
  if (TriggerPrice != 0 && !m_TriggerReached) {
    double trigger = TriggerPrice;
    if (TriggerPrice == -1)
      trigger = m_pSecurity != nullptr ? m_pSecurity->GetPreviousClose() : 0;
    const double last = m_LastPrice;
    const bool met = m_Side == 'B' ? last <= trigger : last >= trigger;
    if (!met || last == 0 || !(trigger > 0)) {
      if (now % 15 == 0 && m_CommentaryWindowOpen)
        AddToCommentary("* Will start when market price is %.2f", trigger);
      double cumulativeMoney = 0;
      SetMarketDataFromQuoteFeed(cumulativeMoney);
      return;
    }
    m_WhereAmI = "Strategy_VWAP(2179): ";
    m_TriggerReached = true;
    AddToCommentary("Strategy Start Triggered by market price of %.2f", last);
    SetStartingData(now);
    BugOutLog(2, kVwapEngineSource, __LINE__, "Strategy_VWAP::Run_Engine() called SetStartingData( %s )  from here....",
              FormatHHMMSS(now).c_str());
  }
  m_WhereAmI = "Strategy_VWAP(2195): ";
  parent.SetStrategyWorking(1);
  if (SuperPeg_Discretion_cents > 0) {
    ReportSuperPegWaiting();
    return;
  }

  // 17. The deadline of the run, once (again now and then in Go-Along).
  m_WhereAmI = "Strategy_VWAP(2241): ";
  if (m_DeadlineForCompletion_secPastMidnight == 0) {
    int64_t deadline = kVwapEngineDefaultDeadline;
    int64_t base =
        m_StrategySyncPointTime_secPastMidnight < kVwapMarketOpen ? now : m_StrategySyncPointTime_secPastMidnight;
    if (m_StartTimeMinimum_secondsPastMidnight > 0 && m_StartTimeMinimum_secondsPastMidnight > base)
      base = m_StartTimeMinimum_secondsPastMidnight;
    if (PercentGoAlong > 0)
      deadline = int64_t{now} + EstimateGoAlongDurationSeconds(std::max(0, EngineRemainingQuantity()));
    if (m_Duration_Seconds > 0)
      deadline = base + m_Duration_Seconds;
    m_DeadlineForCompletion_secPastMidnight = VwapClampToInt32(std::min<int64_t>(deadline, kVwapEngineLatestDeadline));
    const int32_t fixed = m_DeadlineForCompletion_secPastMidnight;
    StrategyLog(
        "StrategyEngine[%s]::Run_Engine() approximate Deadline For Completion is %s        Duration_Seconds = %d  "
        " %%GoAlong = %.2f",
        name, FormatHHMMSS(fixed).c_str(), m_Duration_Seconds, PercentGoAlong);
    if (now < 57000 && PercentGoAlong == 0 && m_FinishTimeMaximum_secondsPastMidnight == 0 && DurationMinutes == 0 &&
        fixed < 57300)
      StrategyLog("Strategy_VWAP::Run_Engine() approximate Deadline For Completion %s is too early !?!?!?!    "
                  "m_StrategySyncPointTime_secPastMidnight=%s   m_FinishTimeMaximum_secondsPastMidnight=%s   "
                  "m_DurationMinutes=%.1f   m_adjustment_forClockSkew_fromMySlaves=%d",
                  FormatHHMMSS(fixed).c_str(), FormatHHMMSS(m_StrategySyncPointTime_secPastMidnight).c_str(),
                  FormatHHMMSS(m_FinishTimeMaximum_secondsPastMidnight).c_str(), DurationMinutes,
                  m_ClockSkewFromMySlaves);
  }

  // 18. The price a new child would get now.
  m_WhereAmI = "Strategy_VWAP(2253): ";
  const double refreshPrice = CalculateChildOrderPrice(true, true, 0);

  // 19. Children left behind by the market are converted or cancelled.
  m_WhereAmI = "Strategy_VWAP(2257): ";
  if (ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(refreshPrice) > 0) {
    EngineStartReloadDelay(now, 4);
    return;
  }

  // 20. A reload delay holds the sending.
  m_WhereAmI = "Strategy_VWAP(2261): ";
  if (now < m_ResumeAfterDelayUntil_secPastMidnight) {
    const int64_t left = int64_t{m_ResumeAfterDelayUntil_secPastMidnight} - now;
    if (m_CommentaryWindowOpen) {
      if (left < 2)
        AddToCommentary("*  ");
      else
        AddToCommentary("* Delay for %d more seconds", VwapClampToInt32(left));
    }
    return;
  }

  // 21. The parent's quantities.
  m_WhereAmI = "Strategy_VWAP(2276): ";
  const int32_t masterInMarket =
      VwapClampToInt32(std::max<int64_t>(0, int64_t{parent.GetOpenQuantityIntraday()} - m_MyVolumeOnOpen_InTheMarket));
  const int32_t masterExQuan = parent.GetExecutedQuantity();
  const int32_t unAcked = parent.GetUnsentSlaveQuantity();
  // What really went to the close (done or still open there) is no part of
  // the intraday quantity; the portion planned but not yet sent is in none
  // of the parent's quantities, so taking it off would count the intraday
  // short and send it again.
  const int32_t closeReal = VwapClampToInt32(std::max<int64_t>(
      int64_t{m_MyVolumeOnClose_thatWasSent} - m_MyVolumeOnClose_CXL, parent.GetOpenQuantityOnCloseBySlave()));
  const int32_t previouslyDone = m_SharesDoneAtSyncPoint;
  const int32_t yetToBeSent = std::max(0, EngineRemainingQuantity());

  // 22. Reports of a history that changed under the strategy.
  m_WhereAmI = "Strategy_VWAP(2288): ";
  if (m_PreviouslyDoneQuantity != m_PreviouslyDoneQuantity_atStart &&
      m_PreviouslyDoneQuantity != m_PreviouslyDoneQuantity_Previous) {
    m_LogRequested = true;
    AddToCommentary("Previously-Done-Quantity changed from %d to %d !!!", m_PreviouslyDoneQuantity_Previous,
                    m_PreviouslyDoneQuantity);
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "Strategy_VWAP::Run_Engine() !!!! Previously-Done-Quantity changed from %d to %d  !!!!!!!!!!!!!!!!",
              m_PreviouslyDoneQuantity_atStart, m_PreviouslyDoneQuantity);
    BugOutLog(1, kVwapEngineSource, __LINE__,
              "Strategy_VWAP::Run_Engine() !!!! masterQuantityInTheMarket=%d  masterExQuan=%d  "
              "unAckedOrderQuantity=%d  masterQuantityMktOnClose=%d  PreviouslyDoneQuantity_atStart = %d  "
              "m_MyVolumeOnOpen_Done=%d  m_MyVolumeOnClose_Done=%d",
              masterInMarket, masterExQuan, unAcked, closeReal, m_PreviouslyDoneQuantity_atStart, m_MyVolumeOnOpen_Done,
              m_MyVolumeOnClose_Done);
    m_PreviouslyDoneQuantity_Previous = m_PreviouslyDoneQuantity;
  }
  m_WhereAmI = "Strategy_VWAP(2313): ";
  if (QuantityDonePriorToStrategySyncPointTime != m_QuantityDonePriorToStrategySyncPointTime_Previous) {
    if (m_QuantityDonePriorToStrategySyncPointTime_Previous != -123) {
      StrategyLog("Strategy_VWAP::Run_Engine() !!!! Previously-Done-Quantity at sync changed from %d to %d  !!!!",
                  m_QuantityDonePriorToStrategySyncPointTime_Previous, QuantityDonePriorToStrategySyncPointTime);
      BugOutLog(4, kVwapEngineSource, __LINE__,
                "Strategy_VWAP::Run_Engine() !!!! masterQuantityInTheMarket=%d  masterExQuan=%d  "
                "unAckedOrderQuantity=%d  m_MyVolumeOnOpen_InTheMarket=%d   m_MyVolumeOnClose_InTheMarket=%d   "
                "PreviouslyDoneQuantity_atStart = %d   QuantityDonePriorToStrategySyncPointTime = %d",
                masterInMarket, masterExQuan, unAcked, m_MyVolumeOnOpen_InTheMarket, m_MyVolumeOnClose_InTheMarket,
                m_PreviouslyDoneQuantity_atStart, QuantityDonePriorToStrategySyncPointTime);
    }
    m_QuantityDonePriorToStrategySyncPointTime_Previous = QuantityDonePriorToStrategySyncPointTime;
  }

  // 23. What is out or done and counts toward the target.
  m_WhereAmI = "Strategy_VWAP(2318): ";
  const int64_t subtracted =
      int64_t{previouslyDone} + closeReal + m_MyVolumeOnOpen_Done + int64_t{m_ManualSlave_IgnoreQuantity};
  int32_t actual =
      VwapClampToInt32(std::max<int64_t>(0, int64_t{masterExQuan} + unAcked + masterInMarket - subtracted));
  if (m_LogRequested) {
    VwapEngineLine line;
    line.Append("StrategyEngine[%s]::RunEngine()  actualQuan = %d   [[", name, actual);
    if (masterExQuan != 0)
      line.Append(" masterExQuan=%d", masterExQuan);
    if (masterInMarket != 0)
      line.Append(" + masterQuantityInTheMarket=%d", masterInMarket);
    if (unAcked != 0)
      line.Append(" + unAckedOrderQuantity=%d", unAcked);
    if (subtracted != 0) {
      line.Append(" ]] - [[");
      if (previouslyDone != 0)
        line.Append(" previouslyDone=%d", previouslyDone);
      if (m_MyVolumeOnOpen_Done != 0)
        line.Append(" + MyVolumeOnOpen_Done=%d", m_MyVolumeOnOpen_Done);
      if (closeReal != 0)
        line.Append(" + MyVolumeOnClose_Real=%d", closeReal);
      if (m_ManualSlave_IgnoreQuantity != 0)
        line.Append(" + ManualSlave_IgnoreQuantity=%d", m_ManualSlave_IgnoreQuantity);
    }
    line.Append(" ]] ");
    if (m_pSecurity != nullptr)
      line.Append("  bid/ask/last: %.4f/%.4f/%.4f", m_pSecurity->GetBid(), m_pSecurity->GetAsk(),
                  m_pSecurity->GetLast());
    StrategyLog("%s", line.text);
  }

  // 24. Own executions that the parent's figures do not show.
  m_WhereAmI = "Strategy_VWAP(2332): ";
  {
    const int64_t ownVol =
        m_LastOwnDataMinuteIndex >= 0 ? int64_t{GetMyExecutedQuantity()} - m_PreviouslyDoneQuantity : 0;
    if (actual < int64_t{m_PreviouslyDoneQuantity} - subtracted - m_MyVolumeOnOpen_Done + ownVol)
      BugOutLog(1, kVwapEngineSource, __LINE__,
                "Strategy_VWAP::Run_Engine[%s]() actualQuan_orderQuantity is %d  but ourTotalVolume is %d !!!!!", name,
                actual, VwapClampToInt32(ownVol - subtracted));
  }

  // 25. Nothing done and nothing out since the sync point: the first child
  // takes the regular size again.
  m_WhereAmI = "Strategy_VWAP(2343): ";
  if (int64_t{masterExQuan} - previouslyDone == 0 && masterInMarket == 0 && m_InitialOrderSize != 0) {
    StrategyLog("StrategyEngine[%s]::Run_Engine() %s   reSet Initial Order Size (was %d)", name, symbol,
                m_InitialOrderSize);
    m_InitialOrderSize = 0;
  }

  // 26. The maximum show, fixed once.
  m_WhereAmI = "Strategy_VWAP(2394): ";
  if (m_MaxShowQuantity == 0) {
    if (PercentMaxShow > 0 && SharesMaxShow == 0) {
      int32_t x = VwapTruncateToInt32(PercentMaxShow / 100.0 * yetToBeSent);
      x = std::max(x, m_MyOrderSize);
      if (QuantityMaximum > 0)
        x = std::max(x, QuantityMaximum);
      m_MaxShowQuantity = VwapEngineRoundDown(x, lot);
      AddToCommentary("Maximum Quantity in the market at any one time is %s",
                      VwapEngineWhole(m_MaxShowQuantity).c_str());
    } else if (SharesMaxShow > 0 && PercentMaxShow == 0) {
      m_MaxShowQuantity = VwapEngineRoundDown(SharesMaxShow, lot);
      AddToCommentary("Maximum Quantity in the Market at any one time is %s",
                      VwapEngineWhole(m_MaxShowQuantity).c_str());
    }
  }

  // 27. A limit the market has left behind keeps the strategy out.
  m_WhereAmI = "Strategy_VWAP(2405): ";
  if (m_LimitPrice > 0 && m_pSecurity != nullptr && now > kVwapMarketOpen) {
    const double bid = m_pSecurity->GetBid();
    const double ask = m_pSecurity->GetAsk();
    const double last = m_pSecurity->GetLast();
    const bool buy = m_Side == 'B';
    double price = buy ? bid : ask;
    if (price == 0 && bid == 0 && ask == 0 && last != 0 && Price_BidAskLastMid == 2)
      price = last;
    const double gap = buy ? m_LimitPrice - price : price - m_LimitPrice;
    if (gap >= 0)
      m_LimitOutOfMarketSince = 0;
    else if (m_LimitOutOfMarketSince == 0)
      m_LimitOutOfMarketSince = now;
    if (gap < -0.05) {
      m_WhereAmI = "Strategy_VWAP(2413): ";
      // Kept about once a minute, a passing status line otherwise.
      const bool keep = LocalSecondsPastMidnight() % 60 < 3;
      if (keep || m_CommentaryWindowOpen) {
        const int32_t ignored = EngineIgnoredVolume(now);
        const std::string ignoredText =
            ignored > 0 ? "        Ignored Market Volume is " + VwapEngineWhole(ignored) : std::string();
        AddToCommentary(keep ? " Limit Price of %.2f prevents market participation.   current market price "
                               "bid/ask/last: %.4f/%.4f/%.4f%s"
                             : "*Limit Price of %.2f prevents market participation.   current market price "
                               "bid/ask/last: %.4f/%.4f/%.4f%s",
                        m_LimitPrice, bid, ask, last, ignoredText.c_str());
      }
      return;
    }
  }

  // 28. No child larger than what is left.
  m_WhereAmI = "Strategy_VWAP(2420): ";
  if (yetToBeSent > 0) {
    m_QuantityOfNextOrderToBeSent = std::min(m_QuantityOfNextOrderToBeSent, yetToBeSent);
    m_MyOrderSize = std::min(m_MyOrderSize, yetToBeSent);
  }

  // 29. The target.
  m_WhereAmI = "Strategy_VWAP(2432): ";
  GetMarketVWAPSinceStartOfStrategy();
  int32_t target = EngineTargetQuantity(now);
  if (now > kVwapMarketOpen) {
    target = std::min(target, m_SharesToGoAfterSyncPoint);
  } else {
    target = 0;
    actual = 0;
  }

  // 30. More out than the target: nothing to send.
  m_WhereAmI = "Strategy_VWAP(2444): ";
  int32_t needed = VwapClampToInt32(int64_t{target} - actual);
  if (needed < kVwapEngineOverTarget) {
    StrategyLog("StrategyEngine[%s]::Run_Engine()                   %s     !?!?!: Actual Quan (%d) > Target Quan(%d) "
                "!!!",
                name, symbol, actual, target);
    if (m_CommentaryWindowOpen)
      AddToCommentary("*Quantity sent should be %s by now, and it is %s, Quantity Yet To Be Sent is %s",
                      VwapEngineWhole(int64_t{previouslyDone} + target).c_str(),
                      VwapEngineWhole(int64_t{previouslyDone} + actual).c_str(), VwapEngineWhole(yetToBeSent).c_str());
    CalcMyCumulativeVolumesAndMonies();
    return;
  }

  // 31. Early in a run, and with few children, one child at a time.
  m_WhereAmI = "Strategy_VWAP(2458): ";
  {
    const int64_t sync = m_StrategySyncPointTime_secPastMidnight;
    const int64_t span = std::max<int64_t>(1, m_DeadlineForCompletion_secPastMidnight - sync);
    const double progress = static_cast<double>(now - sync) / static_cast<double>(span) * 100.0;
    int32_t cap = std::max(QuantityMaximum, m_RoundLotSize);
    if (cap == 0)
      cap = 100;
    // One child at a time means one order: a cap below the order size would
    // hold back every child of the early run, since the send step waits for
    // at least a whole order.
    cap = std::max(cap, m_MyOrderSize);
    const size_t children = parent.GetSlaves().size();
    if (progress < 15 && children < 5 && needed > cap && span > 100) {
      StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   neededQuan of %d is reduced to %d   because percent "
                  "complete = %.2f%% and slaveCount = %d",
                  name, symbol, needed, cap, progress, static_cast<int>(children));
      needed = cap;
    }
  }

  // 32. A random size is drawn again now and then.
  m_WhereAmI = "Strategy_VWAP(2467): ";
  if (RandomizeQuantity && QuantityMinimum > 0 && QuantityMinimum <= QuantityMaximum &&
      m_QuantityOfNextOrderToBeSent > 0 && actual > 0) {
    if (m_LastRandomizeTime == 0)
      m_LastRandomizeTime = now;
    if (int64_t{now} - m_LastRandomizeTime > kVwapEngineRandomizeEvery) {
      m_LastRandomizeTime = now;
      if (masterInMarket < 500) {
        const int32_t before = m_QuantityOfNextOrderToBeSent;
        RandomizeQuantityOfNextOrderToBeSent();
        if (m_QuantityOfNextOrderToBeSent != before && m_QuantityOfNextOrderToBeSent > 0)
          AddToCommentary("re-Randomize QuantityOfNextOrderToBeSent from %d to %d", before,
                          m_QuantityOfNextOrderToBeSent);
      }
    }
  }

  // 33. The maximum show caps what may be out at once.
  m_WhereAmI = "Strategy_VWAP(2471): ";
  int32_t sendQuan = needed;
  int32_t blocked = 0;
  if (m_MaxShowQuantity > 0 && needed > 0 && (!DynamicAggressivenessAdjustment || now < kVwapMarketClose - 60)) {
    const int32_t inMarket =
        VwapClampToInt32(std::max<int64_t>(0, int64_t{masterInMarket} - m_MyVolumeOnClose_InTheMarket));
    if (int64_t{inMarket} + needed > m_MaxShowQuantity) {
      sendQuan = VwapClampToInt32(int64_t{m_MaxShowQuantity} - inMarket);
      if (sendQuan <= 0) {
        blocked = VwapClampToInt32(std::max<int64_t>(0, int64_t{needed} - sendQuan));
        if (m_CommentaryWindowOpen)
          AddToCommentary("*Order sending is blocked because the Max Show Quantity of %d is already in the market",
                          m_MaxShowQuantity);
      } else {
        if (m_CommentaryWindowOpen)
          AddToCommentary("*Order Quantity reduced from %d to %d because Max Show Quantity is %d and we already have "
                          "%d in the market",
                          needed, sendQuan, m_MaxShowQuantity, inMarket);
        if (m_QuantityOfNextOrderToBeSent > sendQuan)
          m_QuantityOfNextOrderToBeSent = VwapEngineRoundDown(sendQuan, lot);
      }
    }
  }

  // 34. Whole lots, with the odd part of what is left going with this child.
  // What is left caps it below, where a child larger than the rest is
  // reported and nothing left may end the strategy.
  m_WhereAmI = "Strategy_VWAP(2489): ";
  int32_t q = VwapClampToInt32(int64_t{sendQuan} - sendQuan % lot + yetToBeSent % lot);

  // 35. Scale tiers: a child does not run past the tier it fills.
  m_WhereAmI = "Strategy_VWAP(2512): ";
  if (Scale_TierCount > 1 && !m_ScaleCumulativeQuantities.empty()) {
    const int64_t done =
        int64_t{m_ScaleQuantityOffset} + m_MasterTotalQuantity - std::max(0, EngineRemainingQuantity());
    const auto tiers = static_cast<int32_t>(m_ScaleCumulativeQuantities.size());
    int32_t tier = GetScaleTierIndex(q);
    if (tier >= 0 && tier < tiers) {
      if (m_ScaleCumulativeQuantities[tier] == done && tier + 1 < tiers)
        ++tier;
      const int64_t toTier = int64_t{m_ScaleCumulativeQuantities[tier]} - done;
      if (toTier > 0 && toTier < q)
        q = static_cast<int32_t>(toTier);
    }
  }

  // 36. The last odd shares go as they are.
  m_WhereAmI = "Strategy_VWAP(2541): ";
  if (sendQuan == yetToBeSent && sendQuan > 0 && sendQuan < lot) {
    BugOutLog(
        2, kVwapEngineSource, __LINE__,
        "StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d begin changed to %d because it is an odd lot. (lot "
        "size = %d)",
        name, symbol, q, sendQuan, lot);
    q = sendQuan;
  }

  // 37. Never more than is left; with nothing left the strategy is done once
  // its own executions cover the parent.
  m_WhereAmI = "Strategy_VWAP(2548): ";
  if (q > yetToBeSent) {
    BugOutLog(2, kVwapEngineSource, __LINE__,
              "StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d is greater than QuantityYetToBeSent of %d  "
              "!!!!!!!!!!!!!!!!!!!!!!!  previouslyDone = %d",
              name, symbol, q, yetToBeSent, previouslyDone);
    StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   sendQuan of %d is greater than QuantityYetToBeSent of %d  "
                "!!!!!!!!!!!!!!!!!!!!!!!  previouslyDone = %d ",
                name, symbol, q, yetToBeSent, previouslyDone);
    if (int64_t{q} - yetToBeSent > 1000)
      m_LogRequested = true;
    if (yetToBeSent < 1) {
      m_WhereAmI = "Strategy_VWAP(2559): ";
      if (GetMyExecutedQuantity() < parent.GetMasterOpenQuantity()) {
        if (m_CommentaryWindowOpen)
          AddToCommentary("*All remaining quantity (%d) is already in the market", parent.GetOpenQuantityIntraday());
        return;
      }
      ChangeState(kDoneState);
      return;
    }
    q = yetToBeSent;
    m_MyOrderSize = yetToBeSent;
    if (m_QuantityOfNextOrderToBeSent > 0)
      m_QuantityOfNextOrderToBeSent = yetToBeSent;
  }

  // 38. Over the maximum show: cancel the children farthest from the market.
  m_WhereAmI = "Strategy_VWAP(2595): ";
  if (m_MyOrderSize <= blocked || yetToBeSent == 0) {
    int32_t c = VwapEngineRoundDown(blocked, lot);
    if (yetToBeSent == 0)
      c = std::min(c, lot);
    if (c > 0 && CancelFarAwaySlaves(c, refreshPrice) > 0) {
      EngineStartReloadDelay(now, 1);
      return;
    }
  }

  // 39. Sizes of this child and the next.
  m_WhereAmI = "Strategy_VWAP(2614): ";
  if (m_MyOrderSize < QuantityMinimum)
    StrategyLog("StrategyEngine[%s]::Run_Engine()  %s   m_MyOrderSize of %d is less than QuantityMinimum of %d", name,
                symbol, m_MyOrderSize, QuantityMinimum);
  if (m_QuantityOfNextOrderToBeSent > 0) {
    m_QuantityOfNextOrderToBeSent = std::max(m_QuantityOfNextOrderToBeSent, m_MyOrderSize);
    if (actual == 0 && m_InitialOrderSize > 0)
      m_QuantityOfNextOrderToBeSent = m_InitialOrderSize;
    m_QuantityOfNextOrderToBeSent = VwapEngineRoundDown(m_QuantityOfNextOrderToBeSent, lot);
  }
  if (q == yetToBeSent && q > 0) {
    m_MyOrderSize = std::min(m_MyOrderSize, q);
    if (m_QuantityOfNextOrderToBeSent > 0)
      m_QuantityOfNextOrderToBeSent = std::min(m_QuantityOfNextOrderToBeSent, q);
  }

  // 40. The last minute: lot by lot.
  m_WhereAmI = "Strategy_VWAP(2647): ";
  if (now > kVwapEngineLastMinute && !EngineOddLotRuleInForce()) {
    m_MyOrderSize = lot;
    m_QuantityOfNextOrderToBeSent = 0;
  }

  // 41. The pass interval follows the work there is.
  m_WhereAmI = "Strategy_VWAP(2666): ";
  EngineAdaptPassInterval(now, q);

  // 42. The trader's limits on one order.
  m_WhereAmI = "Strategy_VWAP(2711): ";
  if (m_pManager != nullptr) {
    const int32_t limit = GetMaxOrderSizeByDocumentLimits();
    if (limit > 99) {
      QuantityMaximum = std::min(QuantityMaximum, limit);
      q = std::min(q, limit);
      m_MyOrderSize = std::min(m_MyOrderSize, limit);
    }
  }

  // 43. Send.
  m_WhereAmI = "Strategy_VWAP(2723): ";
  int32_t sentThisPass = 0;
  if (m_QuantityOfNextOrderToBeSent <= q && m_MyOrderSize <= q && actual < target && q > 0) {
    m_WhereAmI = "Strategy_VWAP(2733): ";
    if (m_QuantityOfNextOrderToBeSent > 0) {
      if (int64_t{m_QuantityOfNextOrderToBeSent} * 5 < q) {
        int32_t size = QuantityMaximum;
        if (QuantityMaximum < lot)
          size = m_MyOrderSize >= lot ? m_MyOrderSize : lot;
        q = std::min(q, size);
        m_QuantityOfNextOrderToBeSent = q;
      }
      q = m_QuantityOfNextOrderToBeSent;
      m_QuantityOfNextOrderToBeSent = 0;
      RandomizeQuantityOfNextOrderToBeSent();
    }

    m_WhereAmI = "Strategy_VWAP(2737): ";
    const double price = CalculateChildOrderPrice(false, false, q);
    if (!(price > 0) && Price_Mkt_Based_or_Pegged != 0) {
      // Kept in the first seconds of each minute, passing otherwise.
      if (now % 60 <= 4)
        AddToCommentary(" Quote data is not available !!!!   no action can be taken at this time !!!!!!!!!!!!");
      else if (m_CommentaryWindowOpen)
        AddToCommentary("* Quote data is not available !!!!   no action can be taken at this time !!!!!!!!!!!!");
      StrategyLog("StrategyEngine[%s]::Run_Engine() !!! No Quote data is available for %s, so NO Orders can be sent "
                  "!!!",
                  name, symbol);
      return;
    }

    m_WhereAmI = "Strategy_VWAP(2770): ";
    m_QuantitySentByEngine = VwapClampToInt32(int64_t{m_QuantitySentByEngine} + q);
    AddToCommentary("Quantity sent to the market should be %s by now, however it is only %s, so I'm sending %d    (%s "
                    "yet to be sent)",
                    VwapEngineWhole(int64_t{previouslyDone} + target).c_str(),
                    VwapEngineWhole(int64_t{previouslyDone} + actual).c_str(), q,
                    VwapEngineWhole(int64_t{yetToBeSent} - q).c_str());

    m_WhereAmI = "Strategy_VWAP(2777): ";
    SlaveOrder *child = SendAdditionalQuantity(q, price, false, false);
    if (child == nullptr) {
      BugOutLog(1, kVwapEngineSource, __LINE__,
                "StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) failed !!!", name, symbol, q);
      StrategyLog("StrategyEngine[%s]::Run_Engine() %s  call to SendAdditionalQuantity(%d) failed !!!", name, symbol,
                  q);
      AddToCommentary("!!! failed to Send Additional Quantity to the market (%d) !!!", q);
      m_QuantitySentByEngine = VwapClampToInt32(int64_t{m_QuantitySentByEngine} - q);
      return;
    }
    sentThisPass = q;

    // A child that is not filled in time is converted or cancelled by the
    // scan of a later pass.
    m_WhereAmI = "Strategy_VWAP(2798): ";
    if (const int32_t d = EngineConversionDelay(now); d > 0) {
      // The unfilled scan reads the child's own delay by its name.
      m_ChildConversionAge[child->GetName()] = d;
      if (Convert2MktOrCxl_MKT)
        AddToCommentary("Order just sent will be converted to a MKT order after %d seconds.    %s", d,
                        FormatHHMMSS(VwapClampToInt32(int64_t{now} + d)).c_str());
      if (Convert2MktOrCxl_CXL)
        AddToCommentary("Order just sent will be Canceled if it is not filled after %d seconds.   ie. %s", d,
                        FormatHHMMSS(VwapClampToInt32(int64_t{now} + d)).c_str());
    }

    m_WhereAmI = "Strategy_VWAP(2825): ";
    EngineStartReloadDelay(now, 1);
  }

  // 44. The status line.
  m_WhereAmI = "Strategy_VWAP(2838): ";
  if (blocked == 0 && m_CommentaryWindowOpen) {
    const int64_t shouldBe = int64_t{target} + previouslyDone;
    const int64_t is = int64_t{sentThisPass} + previouslyDone + actual;
    const int32_t ignored = GetIneligibleVolumeSince(m_StrategySyncPointTime_secPastMidnight);
    const std::string ignoredText =
        ignored > 0 ? "   (ignored " + VwapEngineWhole(ignored) + " shares)" : std::string();
    if (shouldBe - is < 1) {
      AddToCommentary("*Quantity sent should be %s by now, and it is %s,         Quantity Yet To Be Sent is %s%s",
                      VwapEngineWhole(shouldBe).c_str(), VwapEngineWhole(is).c_str(),
                      VwapEngineWhole(yetToBeSent).c_str(), ignoredText.c_str());
    } else {
      char minimum[48] = "";
      if (m_QuantityOfNextOrderToBeSent > 0)
        std::snprintf(minimum, sizeof minimum, "       (min size is %d)", m_QuantityOfNextOrderToBeSent);
      AddToCommentary("*Quantity sent should be %s by now, and it is %s, but I'm NOT sending only %d%s     Quantity "
                      "Yet To Be Sent is %s%s",
                      VwapEngineWhole(shouldBe).c_str(), VwapEngineWhole(is).c_str(), VwapClampToInt32(shouldBe - is),
                      minimum, VwapEngineWhole(yetToBeSent).c_str(), ignoredText.c_str());
    }
  }
  m_WhereAmI = "Strategy_VWAP(3112): ";
}

} // namespace qel
