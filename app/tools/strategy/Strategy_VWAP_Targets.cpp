/*
 * Works out how many of the parent's shares should be working or done at a given second.
 * VolumeThatShouldBeDeployedByNow sets the opening and closing portions if needed, spaces the
 * orders, asks QuantityThatShouldBeDeployedByNow for the paced quantity and adds the first order's
 * size. That quantity starts as a straight line over time and gives way to a percent of the
 * market's volume when one can be projected, then passes through bounds whose order matters.
 * Results travel between methods in m_run, above all m_SharesToGoAfterSyncPoint and
 * m_Duration_Seconds, so portions and duration have to be current before a target is asked for.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: deployment targets: how much of the parent should be working or done
// by a given second, and the run's length, portions and deadlines behind it.
//
// Every divisor here comes from settings, the clock or market data that may
// not be there yet: one that is 0, negative or not a number skips its step
// or falls back to the flat (time) schedule, and every quantity made from a
// fraction goes through VwapTruncateToInt32.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kVwapTargetsSource = "Strategy_VWAP";
// These times are seconds past midnight, the unit of all the clock arithmetic below: 9 * 3600 + 29
// * 60 = 34140 is 09:29:00.
constexpr int32_t kVwapTargets0929 = 34140;
constexpr int32_t kVwapTargets093006 = 34206;
constexpr int32_t kVwapTargets0950 = 35400;
constexpr int32_t kVwapTargets1000 = 36000;
constexpr int32_t kVwapTargets1540 = 56400;
constexpr int32_t kVwapTargets1559 = 57540;
constexpr int32_t kVwapTargetsLastFinish = 57585; // 15:59:45
// 23:59:00. CalcExpectedFinishTime stops here, so a crawling pace still gives a time of the same
// day.
constexpr int32_t kVwapTargetsLatestExpected = 86340;
// The 6.5 hours from 09:30 to 16:00 in seconds, held as a double so that dividing by it keeps the
// fraction.
constexpr double kVwapTargetsTradingDay = 23400.0;
// A spike walk that has to raise its threshold this often is looking at
// data no threshold can describe; the last pass stands.
constexpr int kVwapTargetsSpikePassLimit = 2000;

std::string VwapTargetsWhole(double value) { return dov::FormatWholeNumber(value, false); }

// An HHMMSS setting shown as "HH:MM:SS".
std::string VwapTargetsSettingTime(int32_t hhmmss) {
  // Large enough for three ints of any value and the colons. 154530 splits into 15, 45 and 30 and
  // reads "15:45:30".
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hhmmss / 10000, hhmmss % 10000 / 100, hhmmss % 100);
  return text;
}

// A double that may be used as a divisor.
bool VwapTargetsDivisor(double value) { return std::isfinite(value) && value > 0; }

// Executed shares are still part of this figure; it drops by cancels alone. The subtraction runs
// in 64 bits and is clamped afterwards, so it cannot overflow.
int32_t VwapTargetsNet(MasterOrder &parent) {
  return VwapClampToInt32(int64_t{parent.GetTotalQuantity()} - parent.GetCancelledQuantity());
}

// The five commentary lines that tell the trader a strategy was paused.
void VwapTargetsPauseBanner(Strategy_VWAP &strategy, const std::string &first, const std::string &second,
                            const std::string &third) {
  // The outer rows and the lead of the three text lines use the same two signs in opposite order.
  // The texts go in as arguments and not as the format, so a percent sign inside them prints as it
  // is.
  std::string row;
  std::string lead;
  for (int i = 0; i < 14; ++i) {
    row += "@!";
    lead += "!@";
  }
  strategy.AddToCommentary("%s", row.c_str());
  for (const std::string *text : {&first, &second, &third})
    strategy.AddToCommentary("%s   %s", lead.c_str(), text->c_str());
  strategy.AddToCommentary("%s", row.c_str());
}

// Sends nothing when the parent or the manager is missing. A failed send is logged and not
// repeated. Callers here pass level "3" when they pause the strategy and "2" for a warning.
void VwapTargetsNotice(Strategy_VWAP &strategy, const char *errorLevel, const std::string &text) {
  MasterOrder *parent = strategy.GetMasterOrder();
  StrategyManager *manager = strategy.GetManager();
  if (parent == nullptr || manager == nullptr)
    return;
  dov::NoticeMessage notice;
  notice.SetAttribute("Ord", parent->GetName());
  notice.SetAttribute("Cust", parent->GetCustomer());
  notice.SetAttribute("Sym", parent->GetSymbol());
  notice.SetAttribute("ErrLvl", errorLevel);
  notice.SetAttribute("NoticeText", text);
  notice.SetAttribute("Tr", manager->GetMyTrader());
  notice.SetAttribute("Br", manager->GetMyBranch());
  if (!manager->SendTypeXmsg("NOTICE", notice.Format()))
    BugOutLog(1, kVwapTargetsSource, __LINE__, "Strategy_VWAP[%s]::SendTypeXMessage() Failed.",
              strategy.m_Name.c_str());
}

// An evenly drawn whole number of lo..hi from the station's random source.
int32_t VwapTargetsRandomBetween(Strategy_VWAP &strategy, int32_t lo, int32_t hi) {
  // An empty or reversed range yields lo, so callers need not order the bounds themselves.
  if (hi <= lo)
    return lo;
  // The mask keeps r in 0..32767, so r / 32768.0 stays below 1 and the draw cannot pass hi. For
  // 2..5 the span is 4: r = 0 gives 2, r = 16384 gives 4 and r = 32767 gives 5.
  const int r = strategy.Roles().machine.Random15() & 0x7FFF;
  const double span = static_cast<double>(int64_t{hi} - lo + 1);
  const int64_t drawn = int64_t{lo} + static_cast<int64_t>(std::trunc(r / 32768.0 * span));
  return static_cast<int32_t>(std::min<int64_t>(drawn, hi));
}

} // namespace

namespace {

// Members read by every operation below, kept together so that the rules
// (the lot, the odd-lot rule, the history and market curves) read one way.
struct VwapTargetsView {
  // A reference, so each helper reads the strategy's current members. A view built before a
  // recalculation therefore sees the new values after it.
  Strategy_VWAP &s;

  int32_t Now() const { return s.GetSecondsPastMidnight_Now(s.m_ClockSkewFromMySlaves); }

  int32_t MasterTotal() const {
    // The total stored for the run wins when it is positive; the parent's own total stands in
    // until then. With neither, the stored value is returned, which may be 0.
    if (s.m_run.m_MasterTotalQuantity > 0 || s.GetMasterOrder() == nullptr)
      return s.m_run.m_MasterTotalQuantity;
    return s.GetMasterOrder()->GetTotalQuantity();
  }
  bool OddLots() const {
    // The comparison is strict: an order exactly at the threshold trades in round lots.
    return s.m_secondSettings.UseOddLotSizes && MasterTotal() < s.m_secondSettings.m_OddLotQuantityThreshold;
  }
  int32_t Lot() const {
    // The result is at least 1 on each path, which is what lets callers divide by it and round
    // with "/ lot * lot". The order's own lot comes first, then 1 under the odd-lot rule, then the
    // round-lot setting, then 100.
    const int32_t lot = s.GetOrderLot();
    if (lot >= 1)
      return lot;
    if (OddLots())
      return 1;
    return s.m_secondSettings.m_RoundLotSize > 0 ? s.m_secondSettings.m_RoundLotSize : 100;
  }
  // Kept at 1 or more because it is used as a divisor, also before an order size has been chosen.
  int32_t OrderSize() const { return std::max(1, s.m_run.m_MyOrderSize); }

  // The average historical cumulative volume at second t, between the
  // minute entries.
  int32_t Hist(int32_t t) const {
    // Reads entry i and the one after it, then interpolates by the seconds. With 1000 and 1600 in
    // the two entries, 15 seconds into the minute gives 1000 + 0.25 * 600 = 1150.
    const int32_t i = Strategy_VWAP::MinuteIndexOf(t);
    const double low = s.m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(i)];
    const double high = s.m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(i) + 1];
    // The extra + 60 and second % keep the value in 0..59 for a negative t too: -5 becomes 55.
    const int32_t secondOfMinute = ((t % 60) + 60) % 60;
    // A zero next entry is taken as not filled. Interpolating toward it would make a cumulative
    // curve fall.
    if (high == 0)
      return VwapTruncateToInt32(low);
    return VwapTruncateToInt32(low + (secondOfMinute / 60.0) * (high - low));
  }
  // Today's market cumulative volume at second t.
  int32_t Market(int32_t t) const {
    // Without a curve the answer is 0, the same as no volume, so callers have to guard divisions
    // by it.
    if (!s.m_perSecond.m_MarketCumulativeVolume)
      return 0;
    return s.m_perSecond.m_MarketCumulativeVolume[Strategy_VWAP::SecondIndexFrom(t)];
  }
  // Own executed shares from second `from` up to, not including, `to`.
  int32_t MyVolumeBetween(int32_t from, int32_t to) const {
    if (!s.m_perSecond.m_MyVolumePerSecond)
      return 0;
    // Summed in 64 bits and clamped once at the end. When `to` is not after `from` the loop does
    // not run and the sum is 0.
    int64_t sum = 0;
    const int32_t end = Strategy_VWAP::SecondIndexFrom(to);
    for (int32_t i = Strategy_VWAP::SecondIndexFrom(from); i < end; ++i)
      sum += s.m_perSecond.m_MyVolumePerSecond[i];
    return VwapClampToInt32(sum);
  }
};

// One walk over the day's seconds for volume spikes: how many rises exceed
// the threshold and by how much above the average they went.
struct VwapTargetsSpikes {
  int32_t count = 0;
  double excess = 0;
};

// Both indexes are included. Each second is compared through its answering value, so a hole in the
// data gives no rise and the next filled second carries the whole of it: 5000, 0, 5600 reads as
// 5000, 5000, 5600, one rise of 600. With a threshold of 500 and an average of 20.7 that is one
// spike with an excess of 600 - 20 = 580.
VwapTargetsSpikes VwapTargetsFindSpikes(const int32_t *volume, int32_t fromIndex, int32_t toIndex, double threshold,
                                        double average) {
  // The market curve answers for a second from the last second at or before
  // it that is filled (100 shares or more) and not below the one before:
  // the same walk back as GetMarketVolumeAt, kept as it goes.
  auto filled = [volume](int32_t i) { return i < 2 || !(volume[i] < 100 || volume[i] < volume[i - 1]); };
  int32_t answering = fromIndex - 1;
  // Seeds the comparison from before the window. filled() accepts indexes below 2 without looking
  // at the data, so neither it nor this loop reads in front of the array.
  while (answering >= 2 && !filled(answering))
    --answering;
  double previous = answering >= 0 ? volume[answering] : 0;
  VwapTargetsSpikes spikes;
  for (int32_t i = fromIndex; i <= toIndex; ++i) {
    if (filled(i))
      answering = i;
    const double current = answering >= 0 ? volume[answering] : 0;
    const double rise = current - previous;
    // A previous value of 0 is the start of the data and not a quiet second; without this test the
    // first volume of the day would count as a spike.
    if (previous > 0 && rise > threshold) {
      ++spikes.count;
      spikes.excess += rise - std::trunc(average);
    }
    previous = current;
  }
  return spikes;
}

} // namespace

// --- the remaining quantity and its adjustment

int32_t Strategy_VWAP::GetRemainingQuantity() {
  // May be negative, because the adjustment can take off more than is available. The callers in
  // these methods wrap it in std::max(0, ...), and a new caller needs to do the same.
  if (m_pMasterOrder == nullptr)
    return 0;
  const VwapTargetsView view{*this};
  int64_t remaining = int64_t{m_pMasterOrder->GetAvailableQuantity()} - m_run.m_MyVolumeOnClose_InTheMarket -
                      m_run.m_MyVolumeOnClose_ToSend;
  // Shares in opening orders are held back until 10:00; from then on they no longer reduce the
  // remainder.
  if (view.Now() < kVwapTargets1000)
    remaining -= m_run.m_MyVolumeOnOpen_InTheMarket;
  // The adjustment is added, and the one computed for a partial quantity is zero or negative, so
  // it shrinks the remainder.
  remaining += GetTargetQuantityAdjustment();
  return VwapClampToInt32(remaining);
}

// Brings the run down to m_PartialQuantity when the user asked for part of the parent. The result
// is cached in m_run with -1 meaning not worked out yet, so later calls return the stored number
// even if cancels or portions have changed, until the member is set back to -1.
int32_t Strategy_VWAP::GetTargetQuantityAdjustment() {
  if (m_pMasterOrder == nullptr)
    return 0;
  if (m_run.m_MyTargetQuantityAdjustment != -1)
    return m_run.m_MyTargetQuantityAdjustment;
  // The intraday share is the net quantity less both auction portions. Once
  // CalcVolumeOnOpenAndClose has stored a quantity for the run, that one is used instead.
  int64_t intraday = int64_t{VwapTargetsNet(*m_pMasterOrder)} - m_run.m_MyVolumeOnClose - m_run.m_MyVolumeOnOpen;
  if (m_run.m_MyVolumeForRun > 0)
    intraday = m_run.m_MyVolumeForRun;
  if (m_PartialQuantity > 0) {
    // Set to 0 first, so a partial quantity that does not bind is also remembered as worked out.
    m_run.m_MyTargetQuantityAdjustment = 0;
    const int32_t start = m_run.m_StartOfThisRun_secondsPastMidnight;
    // Turns seconds past midnight into HHMMSS digits for the cancel count: 35130 becomes 90000 +
    // 4500 + 30 = 94530.
    const int32_t hhmmss = (start / 3600) * 10000 + (start % 3600 / 60) * 100 + start % 60;
    const int32_t recentCancels = m_pMasterOrder->GetRecentCancelCount(hhmmss);
    // With 2000 done before, a partial quantity of 5000 and 300 recent cancels, 6700 is allowed.
    // An intraday share of 10000 then gives an adjustment of -3300.
    const int64_t allowed = int64_t{m_run.m_PreviouslyDoneQuantity} + m_PartialQuantity - recentCancels;
    if (intraday > allowed) {
      m_run.m_MyTargetQuantityAdjustment = VwapClampToInt32(allowed - intraday);
      BugOutLog(2, kVwapTargetsSource, __LINE__,
                "Strategy_VWAP[%s]::GetTargetQuantityAdjustment() QuantityYetToBeSent=%s  myVolumeIntraDay=%s  "
                "PartialQuantityForMaster=%s  recentCxl=%s  MyTargetQuantityAdjustment=%s",
                m_Name.c_str(), VwapTargetsWhole(static_cast<double>(allowed)).c_str(),
                VwapTargetsWhole(static_cast<double>(intraday)).c_str(), VwapTargetsWhole(m_PartialQuantity).c_str(),
                VwapTargetsWhole(recentCancels).c_str(), VwapTargetsWhole(m_run.m_MyTargetQuantityAdjustment).c_str());
    }
  }
  if (m_run.m_MyTargetQuantityAdjustment == -1)
    m_run.m_MyTargetQuantityAdjustment = 0;
  return m_run.m_MyTargetQuantityAdjustment;
}

// --- the opening and closing portions

void Strategy_VWAP::CalcVolumeOnOpenAndClose() {
  // Works in three stages: size the portions from the percentages, correct them to what the orders
  // hold, then derive the run's quantities from what is left. The last stage uses both portions,
  // so the corrections have to come before it.
  if (m_pMasterOrder == nullptr)
    return;
  const VwapTargetsView view{*this};
  const int32_t now = view.Now();
  const int32_t lot = view.Lot();
  const int32_t net = VwapTargetsNet(*m_pMasterOrder);

  // What the closing orders have done or still have working. It is floored at 0 because it is also
  // subtracted from the portion to find what remains to be sent.
  const int32_t closeSoFar =
      std::max(0, VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_Done} + m_run.m_MyVolumeOnClose_InTheMarket));
  const int32_t openSoFar = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnOpen_Done} + m_run.m_MyVolumeOnOpen_InTheMarket);

  // A portion is sized only while it is still zero or less and before its cutoff, 09:29 for the
  // open and 15:40 for the close. It rounds down to whole lots: 10 percent of 12350 is 1235, which
  // becomes 1200 with a lot of 100.
  if (m_firstSettings.PercentMarketOnOpen > 0 || m_firstSettings.PercentMarketOnClose > 0) {
    if (m_run.m_MyVolumeOnOpen <= 0 && now < kVwapTargets0929)
      m_run.m_MyVolumeOnOpen = VwapTruncateToInt32(net * m_firstSettings.PercentMarketOnOpen / 100) / lot * lot;
    if (m_run.m_MyVolumeOnClose_Target <= 0 && now < kVwapTargets1540) {
      const int32_t close = VwapTruncateToInt32(net * m_firstSettings.PercentMarketOnClose / 100) / lot * lot;
      m_run.m_MyVolumeOnClose_Target = close;
      m_run.m_MyVolumeOnClose = close;
      // The previous value is set along with the portion, so the first sizing is not reported
      // below as a change.
      m_run.m_MyVolumeOnClose_Previous = close;
      // Closing shares already done or working count toward the portion, so a late sizing does not
      // send them twice.
      m_run.m_MyVolumeOnClose_ToSend = std::max(0, VwapClampToInt32(int64_t{close} - closeSoFar));
    }
  }

  // Taken after the sizing above and before the corrections below. Reading it earlier would make
  // the first sizing look like a change and reset the strategy.
  const int32_t oldClose = m_run.m_MyVolumeOnClose;
  // With a percentage of 0 the portion simply follows what the orders on the open or the close
  // hold, so orders entered by other means still come off the intraday share.
  if (m_firstSettings.PercentMarketOnOpen == 0)
    m_run.m_MyVolumeOnOpen = openSoFar;
  if (m_firstSettings.PercentMarketOnClose == 0) {
    m_run.m_MyVolumeOnClose = closeSoFar;
    m_run.m_MyVolumeOnClose_Target = 0;
  }
  // From just after the open the portion is what the opening orders really
  // hold; the part of the close not yet sent is dropped at 15:40.
  if (now > kVwapTargets093006)
    m_run.m_MyVolumeOnOpen = openSoFar;
  if (now > kVwapTargets1540)
    m_run.m_MyVolumeOnClose_ToSend = 0;

  // The portion cannot be smaller than what the opening orders already hold, or those shares would
  // be counted again as intraday work.
  if (m_run.m_MyVolumeOnOpen < openSoFar) {
    BugOutLog(2, kVwapTargetsSource, __LINE__,
              "Strategy_VWAP[%s]::CalcVolumeOnOpenAndClose()  MyVolumeOnOpen changed from %s to %s", m_Name.c_str(),
              VwapTargetsWhole(m_run.m_MyVolumeOnOpen).c_str(), VwapTargetsWhole(openSoFar).c_str());
    m_run.m_MyVolumeOnOpen = openSoFar;
  }

  bool closeChanged = false;
  // Rebuilt from its parts, whatever was set above. With 500 done or working and 700 to send it is
  // 1200; once 15:40 drops the unsent part it becomes 500, and the other 700 return to the
  // intraday share below.
  m_run.m_MyVolumeOnClose = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_ToSend} + closeSoFar);
  // Two comparisons are needed: this one finds a difference from the last reported value, the next
  // one a change made within this call.
  if (m_run.m_MyVolumeOnClose != m_run.m_MyVolumeOnClose_Previous) {
    BugOutLog(2, kVwapTargetsSource, __LINE__,
              "Strategy_VWAP[%s]::CalcVolumeOnOpenAndClose()  MyVolumeOnClose changed from %s to %s", m_Name.c_str(),
              VwapTargetsWhole(m_run.m_MyVolumeOnClose_Previous).c_str(),
              VwapTargetsWhole(m_run.m_MyVolumeOnClose).c_str());
    m_run.m_MyVolumeOnClose_Previous = m_run.m_MyVolumeOnClose;
    closeChanged = true;
  }
  if (m_run.m_MyVolumeOnClose != oldClose)
    closeChanged = true;

  // The one base for the three quantities below. Net 10000 with 1200 for the close, 800 for the
  // open and no adjustment leaves 8000.
  const int64_t intraday =
      int64_t{net} - m_run.m_MyVolumeOnClose - m_run.m_MyVolumeOnOpen + GetTargetQuantityAdjustment();
  m_run.m_MyVolumeForRun = VwapClampToInt32(std::max<int64_t>(0, intraday - m_run.m_PreviouslyDoneQuantity_atStart));
  // The quantity that the target methods pace. From an intraday share of 8000 with 3000 done at
  // the sync point, 5000 remain to be spread. Like its neighbours it stops at 0 when more was done
  // than planned.
  m_run.m_SharesToGoAfterSyncPoint = VwapClampToInt32(std::max<int64_t>(0, intraday - m_run.m_SharesDoneAtSyncPoint));
  m_run.m_QuantityIntraDay = VwapClampToInt32(std::max<int64_t>(0, intraday));

  if (m_firstSettings.OrderSize < 1)
    m_firstSettings.OrderSize = lot;
  // Filled only while 0, so a size enlarged later by VolumeThatShouldBeDeployedByNow is kept.
  if (m_run.m_MyOrderSize == 0)
    m_run.m_MyOrderSize = m_firstSettings.OrderSize;

  // Comes last, when the portions and quantities above already hold their new values. Before the
  // open nothing has been paced yet, so a changed portion needs no reset.
  if (closeChanged && now > kVwapMarketOpen) {
    StrategyLog("Strategy RESET because the quantity of ON CLOSE has changed from %s to %s",
                VwapTargetsWhole(oldClose).c_str(), VwapTargetsWhole(m_run.m_MyVolumeOnClose).c_str());
    SettingAdjustment("MarketOnCloseQuantity");
  }
}

// --- the run's length and its deadlines

void Strategy_VWAP::Calculate___m_Duration_Seconds() {
  // Later steps override earlier ones: a latest finish time first, then a duration in minutes,
  // then the defaults when d is still 0. The result counts from the sync point s and not from the
  // start of the strategy.
  const VwapTargetsView view{*this};
  const int32_t s = m_run.m_StrategySyncPointTime_secPastMidnight < kVwapMarketOpen
                        ? kVwapMarketOpen + 1
                        : m_run.m_StrategySyncPointTime_secPastMidnight;
  const int64_t toClose = int64_t{kVwapMarketClose} - s;
  const int32_t old = m_run.m_Duration_Seconds;
  int64_t d = 0;
  const int64_t minimum = int64_t{m_firstSettings.MinDurationMinutes} * 60;

  if (m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight > 0) {
    d = int64_t{m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight} - s;
    // A finish a minute or less away, or already past, pauses a running strategy. The early return
    // leaves m_Duration_Seconds as it was.
    if (d <= 60 && m_State == kRunning) {
      const std::string finish = VwapTargetsSettingTime(m_firstSettings.FinishTimeMaximum_HHMMSS);
      ChangeState(kPausedState);
      VwapTargetsPauseBanner(*this, "Finish Time of " + finish + " is invalid.",
                             "Strategy state has been set to: PAUSED",
                             "Please Adjust Strategy Finish Time, and then un-Pause the strategy");
      VwapTargetsNotice(*this, "3", "Invalid Finish Time of " + finish + " requested, Strategy Paused");
      Roles().notices.ErrBox("Invalid Finish Time requested\r\n" + finish + "\r\n\r\nStrategy for master order " +
                                 (m_pMasterOrder != nullptr ? m_pMasterOrder->GetName() : std::string()) +
                                 " has been PAUSED !!",
                             "Invalid Finish Time");
      return;
    }
    // The minimum duration is enforced only when the sync point is the start of the run. At a
    // later sync point the time left is allowed to be shorter, or each new sync would push the
    // finish back.
    if (s == m_run.m_StartOfThisRun_secondsPastMidnight) {
      if (d < minimum) {
        d = minimum;
        StrategyLog("Strategy_VWAP::Calculate___m_Duration_Seconds[%s]() Duration has been set to the required "
                    "minimum of %d minutes",
                    m_Name.c_str(), m_firstSettings.MinDurationMinutes);
      }
      // Checked after the minimum, because the minimum may have pushed the end past the close.
      if (s + d > kVwapMarketClose) {
        d = toClose;
        StrategyLog("Strategy_VWAP::Calculate___m_Duration_Seconds[%s]() Duration has been set to %d minutes, so "
                    "that we can complete by 4:00pm",
                    m_Name.c_str(), static_cast<int>(toClose / 60));
      }
    }
  }

  const int32_t now = view.Now();
  // A start below 100 is read as not set yet. This has to happen before the next step, which
  // counts the duration from that start.
  if (m_run.m_StartOfStrategy_secondsPastMidnight < 100 && now > kVwapMarketOpen) {
    BugOutLog(2, kVwapTargetsSource, __LINE__,
              "Strategy_VWAP::Calculate___m_Duration_Seconds() called SetStartingData( %s )  from here....",
              FormatHHMMSS(now).c_str());
    SetStartingData(now);
  }

  if (m_firstSettings.DurationMinutes > 0.001) {
    // The duration counts from the starting data; until they are set (a
    // start before the open) from the sync point, not as a run of 2 s.
    const int32_t from =
        m_run.m_StartOfStrategy_secondsPastMidnight >= 100 ? m_run.m_StartOfStrategy_secondsPastMidnight : s;
    // Time already used before the sync point is taken off. A start of 36000, 60 minutes and a
    // sync point of 37800 leave 36000 + 3600 - 37800 = 1800 seconds. An end already past gives 2
    // and not a negative length.
    d = std::max<int64_t>(2, int64_t{from} + VwapTruncateToInt32(m_firstSettings.DurationMinutes * 60) - s);
    if (s == m_run.m_StartOfThisRun_secondsPastMidnight)
      d = std::max(d, minimum);
    if (s + d > kVwapMarketClose)
      d = toClose;
  }

  // With no limits set the run lasts to the close. A go-along run without a duration gets 85
  // percent of that time: from 10:00 it is 21600 * 0.85 = 18360 seconds. In the remaining cases d
  // stays 0 and the old duration is kept.
  if (d == 0) {
    if (m_firstSettings.PercentGoAlong == 0 && m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight <= 0 &&
        m_firstSettings.DurationMinutes == 0)
      d = toClose;
    else if (m_firstSettings.PercentGoAlong > 0 && m_run.m_Duration_Seconds == 0)
      d = VwapTruncateToInt32(static_cast<double>(toClose) * 0.85);
  }

  // Zero or negative lengths, such as those from a sync point after the close, do not overwrite
  // the stored duration.
  if (d > 0)
    m_run.m_Duration_Seconds = VwapClampToInt32(d);
  // The commentary gets a line only when the length changed, so repeated calls do not fill it.
  if (m_run.m_Duration_Seconds > 0 && m_run.m_Duration_Seconds != old)
    AddToCommentary("Duration of strategy is %.1f minutes, starting now, and ending about %s",
                    m_run.m_Duration_Seconds / 60.0,
                    FormatHHMMSS(VwapClampToInt32(int64_t{s} + m_run.m_Duration_Seconds)).c_str());
}

void Strategy_VWAP::CheckTimeLeftToComplete() {
  // Checks runs with a duration in minutes that have a start. A run limited only by a finish time
  // is handled by Calculate___m_Duration_Seconds.
  if (m_run.m_StartOfStrategy_secondsPastMidnight < 100 || !(m_firstSettings.DurationMinutes > 0.001))
    return;
  const VwapTargetsView view{*this};
  const int64_t deadline =
      int64_t{VwapTruncateToInt32(m_firstSettings.DurationMinutes * 60)} + m_run.m_StartOfStrategy_secondsPastMidnight;
  const int64_t left = deadline - view.Now();
  const std::string by = FormatHHMMSS(VwapClampToInt32(deadline));
  const std::string parent = m_pMasterOrder != nullptr ? m_pMasterOrder->GetName() : std::string();
  // Also catches a deadline already passed, where left is negative. Past this branch left is at
  // least 5, so the division below has a positive divisor.
  if (left <= 4) {
    ChangeState(kPausedState);
    VwapTargetsPauseBanner(*this, "Not enough time left to complete strategy by " + by,
                           "Strategy state has been set to: PAUSED",
                           "Please Adjust Strategy Finish Time, and then un-Pause the strategy");
    VwapTargetsNotice(*this, "3", "Not enough time left to complete strategy by " + by + " Strategy PAUSED");
    Roles().notices.ErrBox("Not enough time left to complete strategy by " + by + "\r\n\r\nStrategy for master order " +
                               parent + " has been PAUSED !!",
                           "Not enough time left");
    return;
  }
  // The left side is the needed pace in hundreds of shares per minute. 1500 shares in 120 seconds
  // is 7.5 and warns; 1000 shares is 5 and does not.
  if (left < 300 && std::max(0, GetRemainingQuantity()) / static_cast<double>(left) / 100 * 60 > 6) {
    AddToCommentary("########## Warning: very little time left to complete strategy by %s", by.c_str());
    VwapTargetsNotice(*this, "2", "Warning: very little time left to complete strategy by " + by);
    Roles().notices.ErrBox("Warning: very little time left to complete strategy by " + by +
                               "\r\n\r\nplease double check strategy for master order " + parent,
                           "Very little time left");
  }
}

void Strategy_VWAP::CalcExpectedFinishTime() {
  // Projects the pace since the sync point onto what is still to do. 3000 shares in 600 seconds is
  // 5 per second, so 6000 to go end 1200 seconds from now.
  if (m_pMasterOrder == nullptr)
    return;
  const VwapTargetsView view{*this};
  const int32_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
  const int32_t now = std::max(view.Now(), sync);
  // Shares in working orders are not executed yet, so they are added back to the remainder.
  const double toGo =
      std::max(0, GetRemainingQuantity()) + static_cast<double>(m_pMasterOrder->GetOpenQuantityIntraday());
  // At least one second, so a call at the sync point itself does not divide by 0.
  const int64_t elapsed = std::max<int64_t>(1, int64_t{now} - sync);
  const int32_t done = GetMyVolumeSince(sync);
  const double pace = std::max(0.000001, done / static_cast<double>(elapsed));
  // With nothing done there is no pace to project and the close is used. The cap below is applied
  // while the value is still a double, before a slow pace can produce a number too large for an
  // int32_t.
  const double finish = done == 0 ? kVwapMarketClose : now + toGo / pace;
  m_deployment.m_ExpectedFinishTime_secPastMidnight =
      VwapTruncateToInt32(std::min(finish, static_cast<double>(kVwapTargetsLatestExpected)));
  if (dov::GetBugOutTraceLevel() >= 20)
    StrategyLog("StrategyEngine[%s]::CalcExpectedFinishTime(%s) %s   we did %s shares in %lld sec. (%.3f per sec.)  "
                "we have %s shares to go.  Expected Finish Time: %s",
                m_Name.c_str(), FormatHHMMSS(now).c_str(), m_pMasterOrder->GetSymbol().c_str(),
                VwapTargetsWhole(done).c_str(), static_cast<long long>(elapsed), pace, VwapTargetsWhole(toGo).c_str(),
                FormatHHMMSS(m_deployment.m_ExpectedFinishTime_secPastMidnight).c_str());
}

// --- the target

int32_t Strategy_VWAP::VolumeThatShouldBeDeployedByNow(int32_t second) {
  // A second of 0 means the present. The answer is the paced quantity plus one initial order, and
  // it does not exceed what was to go at the sync point.
  if (m_pMasterOrder == nullptr)
    return 0;
  const VwapTargetsView view{*this};
  const int32_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
  int32_t now = second == 0 ? view.Now() : second;
  now = std::max(now, sync);

  // A zero intraday quantity means the portions have not been worked out, or nothing is left for
  // the day; in the second case they are recalculated on each call.
  if (m_run.m_QuantityIntraDay == 0)
    CalcVolumeOnOpenAndClose();
  const int32_t lot = view.Lot();
  // Read after the call above, which is what fills it.
  const int32_t toGo = m_run.m_SharesToGoAfterSyncPoint;

  // Worked out once while the interval is 0 and the deadline lies ahead. 50000 shares in orders of
  // 100 over 3600 seconds are 500 orders, one every 7.2 seconds. The size is then scaled by 15 /
  // 7.2 to 208 and rounded down to 200.
  if (m_run.m_SecondsBetweenOrders == 0 && m_run.m_DeadlineForCompletion_secPastMidnight > now) {
    const int64_t span = std::max<int64_t>(1, int64_t{m_run.m_DeadlineForCompletion_secPastMidnight} - sync);
    const int32_t orders = std::max(1, toGo / view.OrderSize());
    m_run.m_SecondsBetweenOrders = static_cast<double>(span) / orders;
    if (m_run.m_SecondsBetweenOrders < 15) {
      // Fewer, larger orders: about one every 15 seconds.
      int32_t size = VwapTruncateToInt32(15 / m_run.m_SecondsBetweenOrders * view.OrderSize());
      size = std::min(size, toGo / 2);
      // The lot floor is applied after the halving, so a small remainder still gives a sendable
      // order: 150 to go halves to 75, rounds to 0 and ends at 100 for a lot of 100.
      size = std::max(size / lot * lot, lot);
      // A maximum at or below one lot is ignored, as it would undo the floor of one lot.
      if (size > m_firstSettings.QuantityMaximum && m_firstSettings.QuantityMaximum > lot)
        size = m_firstSettings.QuantityMaximum;
      m_run.m_MyOrderSize = size;
    }
    StrategyLog("StrategyEngine[%s]::VolumeThatShouldBeDeployedByNow() %s Open/IntraDay/Close = %d / %d / %d   "
                "Previously-Done-Quantity=%d  OrderSize: %d, one Order every %4.1f seconds ",
                m_Name.c_str(), m_pMasterOrder->GetSymbol().c_str(), m_run.m_MyVolumeOnOpen, toGo,
                m_run.m_MyVolumeOnClose, m_run.m_SharesDoneAtSyncPoint, m_run.m_MyOrderSize,
                m_run.m_SecondsBetweenOrders);
  }

  // Comes before the security check, so the expected finish is refreshed even when the method
  // returns 0 for want of a security.
  CalcExpectedFinishTime();
  if (m_pSecurity == nullptr)
    return 0;

  const int32_t target = QuantityThatShouldBeDeployedByNow(now);

  // Chosen once, while the size is still 0, and then kept in the settings. Without that a random
  // size would change on each call and the target would jump with it.
  if (m_firstSettings.m_InitialOrderSize == 0 && !m_firstSettings.TrackLizt) {
    m_firstSettings.m_InitialOrderSize = m_run.m_MyOrderSize;
    if (m_firstSettings.RandomizeQuantity && m_firstSettings.QuantityMinimum > 0 &&
        m_firstSettings.QuantityMaximum >= m_firstSettings.QuantityMinimum) {
      // Drawn in whole lots: bounds of 300 and 800 with a lot of 100 draw 3 to 8 and give 300 to
      // 800 in steps of 100. A draw below the order size is raised to it on the next line.
      const int32_t drawn = lot * VwapTargetsRandomBetween(*this, m_firstSettings.QuantityMinimum / lot,
                                                           m_firstSettings.QuantityMaximum / lot);
      m_firstSettings.m_InitialOrderSize = std::max(drawn, m_run.m_MyOrderSize);
      m_run.m_QuantityOfNextOrderToBeSent = m_firstSettings.m_InitialOrderSize;
    }
    // Replaces the size chosen above for odd-lot orders. It rounds up so that the set count of
    // orders covers the total: 250 shares in 4 orders give 63.
    if (view.OddLots() && m_secondSettings.m_OddLotOrderCount > 0)
      m_firstSettings.m_InitialOrderSize =
          VwapTruncateToInt32(std::ceil(view.MasterTotal() / static_cast<double>(m_secondSettings.m_OddLotOrderCount)));
    StrategyLog("StrategyEngine[%s]::VolumeThatShouldBeDeployedByNow(%s) %s   Initial Order Size = %s", m_Name.c_str(),
                FormatHHMMSS(now).c_str(), m_pMasterOrder->GetSymbol().c_str(),
                VwapTargetsWhole(m_firstSettings.m_InitialOrderSize).c_str());
  }

  // Adding the initial size lets the first order go at once, while the paced target is still 0,
  // and keeps the run one order ahead after that. With a lot of 100, 1000 to go and v = 850, the
  // rule below finds 150 left, under two lots, and takes v back to 750 until 39 seconds before the
  // deadline.
  int64_t v = std::min<int64_t>(toGo, int64_t{target} + m_firstSettings.m_InitialOrderSize);
  // The last lot waits for the end of a schedule rather than go early.
  if (toGo - v < 2 * int64_t{lot} && m_firstSettings.PercentGoAlong == 0 && !m_firstSettings.TrackLizt &&
      !view.OddLots() && int64_t{m_run.m_DeadlineForCompletion_secPastMidnight} - now > 39)
    v = std::max<int64_t>(0, v - lot);
  // The second minimum covers the case where taking off a lot stopped at 0 while the quantity to
  // go is itself lower.
  return VwapClampToInt32(std::min<int64_t>(v, toGo));
}

int32_t Strategy_VWAP::QuantityThatShouldBeDeployedByNow(int32_t second) {
  // Builds the time target first, then leaves early for time slices and tracked lists, or replaces
  // it by a volume target that each later block may move. A block put in a different place sees a
  // different target, so their order is part of the result.
  if (m_pMasterOrder == nullptr)
    return 0;
  const VwapTargetsView view{*this};
  const int32_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
  const int32_t q = m_run.m_SharesToGoAfterSyncPoint;
  const int32_t lot = view.Lot();
  int32_t now = second == 0 ? view.Now() : second;
  now = std::max(now, sync);

  // One answer is kept per second, and only the second is compared: changed settings or quantities
  // show from the next second unless the cached quantity is cleared. An answer of 0 or less is
  // worked out again each time.
  if (now == m_run.m_TargetCacheSecond && m_run.m_TargetCacheQuantity > 0)
    return m_run.m_TargetCacheQuantity;
  // The second is stored before its quantity is known. Each return below has to store
  // m_TargetCacheQuantity first, or the next call in this second would get the quantity of an
  // earlier one.
  m_run.m_TargetCacheSecond = now;

  // The schedule's window.
  const int32_t start = std::max(sync, kVwapMarketOpen);
  // Used when no duration is set or when the duration would end after this time.
  int64_t finish = kVwapTargetsLastFinish;
  if (m_run.m_Duration_Seconds > 0 && int64_t{start} + m_run.m_Duration_Seconds <= kVwapTargetsLastFinish)
    finish = int64_t{start} + m_run.m_Duration_Seconds;
  // Aims 25 seconds before the end so that the last orders have time to trade. Staying one second
  // past the start keeps the divisors below positive.
  finish = std::max<int64_t>(finish - 25, int64_t{start} + 1);
  // The finish moves later by one order interval in proportion to the time
  // spent; without orders to count it stays.
  const double orders = static_cast<double>(q) / view.OrderSize();
  if (VwapTargetsDivisor(orders)) {
    const double span = static_cast<double>(finish - start);
    // The shift is one order interval times the share of time used. A span of 3600 seconds with 36
    // orders has an interval of 100 seconds, so halfway through the finish moves by 50.
    finish += VwapTruncateToInt32((span / orders) * ((now - start) / span));
    // Never past 15:59:45, and never at or before the start (a sync point
    // after 15:59:45).
    finish = std::max<int64_t>(std::min<int64_t>(finish, kVwapTargetsLastFinish), int64_t{start} + 1);
  }
  // Very short runs are pulled forward once a third of their time is gone. A duration of 12
  // switches after 4 seconds to a finish 6 seconds from the start.
  if (m_run.m_Duration_Seconds >= 2 && m_run.m_Duration_Seconds <= 19 && now - start > m_run.m_Duration_Seconds / 3)
    finish = std::max<int64_t>(int64_t{start} + (m_run.m_Duration_Seconds - m_run.m_Duration_Seconds / 2),
                               int64_t{start} + 1);

  // Not limited here: above 1 after the finish, and negative when the second lies before the open.
  double r = (now - start) / static_cast<double>(finish - start);
  if (view.OddLots()) {
    const int32_t n = m_secondSettings.m_OddLotOrderCount;
    // Odd-lot runs move in steps of 1 / n instead of a line. With n = 4, r = 0.5 becomes 0.375 * 4
    // = 1.5, cut to 1, so 0.25; r = 0.7 gives 0.5.
    if (n >= 2)
      r = std::trunc(r / (1.0 / (n - 1) + 1) * n) / n;
    // In the last minute before the close the steps are dropped and the whole quantity is due.
    if (kVwapMarketClose - now < 60)
      r = 1;
  }
  double rr = r;
  // Runs shorter than a minute start with half of the quantity due: r = 0 gives 0.5 and r = 0.4
  // gives 0.7.
  if (m_run.m_Duration_Seconds >= 2 && m_run.m_Duration_Seconds <= 59)
    rr = r + (1 - r) * 0.5;
  rr = std::clamp(rr, 0.0, 1.0);
  int32_t timeTarget = VwapTruncateToInt32(q * rr);
  if (r > 1.01)
    timeTarget = q;

  // Time slices return from this block, so the volume steps below do not touch them.
  if (m_firstSettings.TimeSlice) {
    int32_t result = timeTarget;
    const int32_t lastManual = m_accounting.m_LastManualSlave_secPastMidnight;
    // A manual child restarts the line from its own time. Own volume up to then counts as done and
    // the rest is spread over what is left: of 10000 with 4000 done before, halfway through the
    // remaining time gives 6000 * 0.5 + 4000 = 7000.
    if (lastManual > start) {
      const int32_t before = view.MyVolumeBetween(start, lastManual);
      const double span = static_cast<double>(finish - lastManual);
      // A manual child after the schedule's end leaves the time target.
      if (VwapTargetsDivisor(span)) {
        const double rs = (now - lastManual) / span;
        result =
            rs > 1.01
                ? q
                : VwapClampToInt32(VwapTruncateToInt32((static_cast<double>(q) - before) * std::clamp(rs, 0.0, 1.0)) +
                                   int64_t{before});
        StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow( %s ) returns %d (not %d)    "
                    "RatioOfCompletion = %.4f    fillDelay = %d seconds.%s",
                    m_Name.c_str(), FormatHHMMSS(now).c_str(), result, timeTarget, rr, 0,
                    ("  ts_ratioOfCompletion = " + std::to_string(rs) + "   myVolumeIntraDay_afterLastManualSlave = " +
                     std::to_string(before) + "  LastManualSlave at " + FormatHHMMSS(lastManual) + "  run from " +
                     FormatHHMMSS(start) + " to " + FormatHHMMSS(VwapClampToInt32(finish)) + "    " +
                     std::to_string(now - start) + " sec. so far  of " + std::to_string(finish - start) + " sec. total")
                        .c_str());
      }
    }
    m_run.m_TargetCacheQuantity = result;
    return result;
  }

  // Follows the completion of another list or order instead of the clock or the market.
  if (m_firstSettings.TrackLizt) {
    const double ratio = GetRatioOfCompletion_ofLizt();
    const int32_t net = m_pMasterOrder->GetOrder() != nullptr ? VwapTargetsNet(*m_pMasterOrder) : 0;
    const int32_t share = ratio > 1 ? net : VwapTruncateToInt32(net * ratio);
    // The ratio applies to the whole net quantity, while this method answers from the sync point
    // on, so shares done before it come off. The result is negative when the run is ahead of the
    // tracked list.
    const int32_t result = VwapClampToInt32(int64_t{share} - m_run.m_SharesDoneAtSyncPoint);
    m_run.m_TargetCacheQuantity = result;
    return result;
  }

  // The percent of the market's volume to be done by now.
  double pct = 0;
  // A go-along percent is used as given; otherwise one is derived for the run's window. A duration
  // of 1 to 30 seconds leaves pct at 0 and keeps the time target.
  if (m_firstSettings.PercentGoAlong > 0)
    pct = m_firstSettings.PercentGoAlong;
  else if (m_run.m_Duration_Seconds <= 0)
    pct = PercentOfMarketThatShouldBeDeployedByNow_Interval(now, sync, kVwapMarketClose);
  else if (m_run.m_Duration_Seconds > 30) {
    const int32_t s2 = std::max(sync, kVwapMarketOpen);
    pct = PercentOfMarketThatShouldBeDeployedByNow_Interval(
        now, s2, VwapClampToInt32(std::min<int64_t>(int64_t{s2} + m_run.m_Duration_Seconds, kVwapMarketClose)));
  }

  int32_t target = timeTarget;
  // A percent of 0 is how the interval method says it has no usable projection; the time target
  // then stands.
  if (std::isfinite(pct) && pct > 0) {
    // Smoothed before the good-price raise, so the raise does not enter the stored average and
    // lasts only as long as the price does.
    pct = Smooth_TargetPercentOfMarket(pct);
    if (m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent != 0 &&
        m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent != 0) {
      const double raised = GetGoodPriceParticipationPercent(pct);
      if (raised > pct) {
        StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow( %s ) Participation %% changed because of "
                    "Good Price: from %.2f%% to %.2f%%",
                    m_Name.c_str(), FormatHHMMSS(now).c_str(), pct, raised);
        pct = raised;
      }
    }

    const int32_t myVolume = GetMyVolumeSince(sync);
    int64_t market = GetEligibleMarketVolume(sync);
    if (m_firstSettings.PercentGoAlong > 0 && m_firstSettings.IgnoreMyVolumeForPercentGoAlong)
      market -= myVolume;
    // At least one share, so a quiet market gives a tiny target and the logged percentages stay
    // defined.
    market = std::max<int64_t>(1, market);

    constexpr int64_t kNoCap = std::numeric_limits<int64_t>::max();
    // The largest int64_t stands for no cap, so the minimums below need no special case.
    int64_t cap = kNoCap;
    if (m_secondSettings.MaxPercentOfMarketVolume > 0)
      cap = std::min<int64_t>(
          VwapTruncateToInt32(m_secondSettings.MaxPercentOfMarketVolume / 100 * static_cast<double>(market)), q);

    // 5 percent of 200000 market shares gives 10000, cut to q just below when that is more than is
    // left to do.
    target = VwapTruncateToInt32(pct / 100 * static_cast<double>(market));
    if (target > q) {
      StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow( %s ) ourTargetQuantity must not exceed %s   "
                  "(changed from %s)",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), VwapTargetsWhole(q).c_str(),
                  VwapTargetsWhole(target).c_str());
      target = q;
    }

    // A volume target far from the time target is walked toward it.
    const int64_t base = std::min<int64_t>(timeTarget, cap);
    // The band runs from base / 1.6 to base * 1.6. For a base of 8000 it is 5000 to 12800, and a
    // volume target inside it is left alone.
    const int64_t lo = VwapTruncateToInt32(static_cast<double>(base) / 1.6);
    const int64_t hi = std::min<int64_t>(VwapTruncateToInt32(static_cast<double>(base) * 1.6), cap);
    const int64_t tv = std::min<int64_t>(target, cap);
    // A go-along run is meant to follow the market, so it is walked only in the first 7 percent of
    // a longer run that began with almost no market volume.
    const bool scheduleRun = m_firstSettings.PercentGoAlong == 0 || (m_run.m_Duration_Seconds > 300 && rr < 0.07 &&
                                                                     m_run.m_MarketVolumeAtStartOfThisRun < 100);
    if (scheduleRun && ((tv > hi && tv > 500) || (tv < lo && base > 500))) {
      const int64_t excess = std::max<int64_t>(0, tv < base ? lo - tv : tv - hi);
      // The step is 1.44 times the distance outside the band, but no more than the distance to the
      // base, so it cannot overshoot. With a base of 8000, a target of 2000 is 3000 below the band
      // and moves by 4320 to 6320; one of 20000 is 7200 above and moves down by 10368 to 9632.
      const int64_t step = std::min<int64_t>(std::llabs(base - tv),
                                             VwapTruncateToInt32(static_cast<double>(excess) * 1.4400000000000002));
      const int64_t changed = tv < base ? tv + step : tv - step;
      StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow(%s) !?!?!?!?! volume-based Target of %s  "
                  "[[%.4f%% of %s]] is much different than the time-based Target of %s  !?!?!?!?!?  so, I'm changing "
                  "it!! to %s   (adj: %s)",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), VwapTargetsWhole(static_cast<double>(tv)).c_str(), pct,
                  VwapTargetsWhole(static_cast<double>(market)).c_str(), VwapTargetsWhole(timeTarget).c_str(),
                  VwapTargetsWhole(static_cast<double>(changed)).c_str(),
                  VwapTargetsWhole(static_cast<double>(changed - tv)).c_str());
      target = VwapClampToInt32(changed);
    }

    int64_t usable = 0;
    // Keeps the run from finishing before its minimum duration. usable is set only when this limit
    // really lowered the target, and that is what turns on the checks further down.
    if (m_firstSettings.MinDurationMinutes > 0) {
      const int64_t minimumEnd = int64_t{sync} + int64_t{m_firstSettings.MinDurationMinutes} * 60;
      const int32_t end = VwapClampToInt32(std::min<int64_t>(minimumEnd, kVwapMarketClose));
      const int32_t limit = GetMinDurationTarget(now, sync, end);
      if (limit < target) {
        StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow(%s) Min-Duration of %d minutes has "
                    "reduced ourTarget from %s to %s",
                    m_Name.c_str(), FormatHHMMSS(now).c_str(), (end - sync) / 60, VwapTargetsWhole(target).c_str(),
                    VwapTargetsWhole(limit).c_str());
        target = limit;
        usable = minimumEnd - now;
      }
    }

    // In the last five minutes a schedule run that lags the line is lifted toward it, by at most 5
    // percent of the time target. With 170 seconds left the weight is 0.5: a target of 9000
    // against 10000 has a gap of 500 and rises to 9250. From 20 seconds on the weight is 1.
    if (kVwapMarketClose - now < 300 && m_firstSettings.PercentGoAlong == 0 && target < timeTarget) {
      const double gap = std::min<double>(timeTarget - static_cast<double>(target), timeTarget / 20.0);
      const double weight = std::min(1.0, (320 - (kVwapMarketClose - now)) / 300.0);
      const int32_t old = target;
      target = VwapClampToInt32(int64_t{target} + VwapTruncateToInt32(weight * gap));
      // A remainder smaller than a lot is taken along now instead of being left behind.
      if (int64_t{q} - target < lot)
        target = q;
      StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow(%s) near the end, so make sure I get enough "
                  "done:  ourTargetQuantity changed from %s to %s",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), VwapTargetsWhole(old).c_str(),
                  VwapTargetsWhole(target).c_str());
    }

    // Stops a schedule run from getting far ahead of the line while more than a minute remains.
    // With q = 10000, a time target of 4000 and a target of 9000, 1000 remain against 6000 on the
    // line. The limit is 4000 plus half of 6000, rounded up to a lot, so 7000.
    if (m_firstSettings.PercentGoAlong == 0 && int64_t{m_run.m_DeadlineForCompletion_secPastMidnight} - now > 60) {
      const int64_t remaining = int64_t{q} - target;
      const int64_t remainingFlat = int64_t{q} - timeTarget;
      if (3 * remaining < remainingFlat) {
        const int64_t limit = ((remainingFlat / 2) - 1 + lot + timeTarget) / lot * lot;
        if (target > limit) {
          StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow(%s) New--> quanRemaining: %s and "
                      "quanRemainingFlat: %s   AND TargetQuan of %s exceeds max allowed target of %s   "
                      "flatCurveTarget: %s",
                      m_Name.c_str(), FormatHHMMSS(now).c_str(),
                      VwapTargetsWhole(static_cast<double>(remaining)).c_str(),
                      VwapTargetsWhole(static_cast<double>(remainingFlat)).c_str(), VwapTargetsWhole(target).c_str(),
                      VwapTargetsWhole(static_cast<double>(limit)).c_str(), VwapTargetsWhole(timeTarget).c_str());
          target = VwapClampToInt32(limit);
        }
      }
    }

    if (m_LogRequested) {
      const int32_t ineligible = GetIneligibleVolumeSince(sync);
      const std::string ineligibleText =
          ineligible > 0 ? "  IneligibleVolume=" + VwapTargetsWhole(ineligible) : std::string();
      StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow(%s) MktVol=%s (or %s)   ourVol=%s  ourTarget "
                  "is %.4f%% of Mkt (%s shares) %s",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), VwapTargetsWhole(static_cast<double>(market)).c_str(),
                  VwapTargetsWhole(GetMarketVolumeSinceStartOfThisRun()).c_str(), VwapTargetsWhole(myVolume).c_str(),
                  pct, VwapTargetsWhole(target).c_str(), ineligibleText.c_str());
    }

    // Reached only when the minimum duration cut the target of a schedule run.
    if (usable > 0 && m_firstSettings.PercentGoAlong == 0) {
      const int64_t timeSoFar = std::max<int64_t>(1, int64_t{now} - sync);
      const std::string symbol = m_pMasterOrder->GetSymbol();
      // Only reports that more time has passed than is left of the minimum window; the target does
      // not change here.
      if (static_cast<double>(timeSoFar) / static_cast<double>(usable) > 1) {
        BugOutLog(1, kVwapTargetsSource, __LINE__,
                  "Strategy_VWAP[%s]::QuantityThatShouldBeDeployedByNow(%s) %s   !?!-WILD-!?!   timeSoFar=%s   "
                  "usableTime=%s   %%timeSoFar=%.4f%%",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), symbol.c_str(),
                  FormatHHMMSS(VwapClampToInt32(timeSoFar)).c_str(), FormatHHMMSS(VwapClampToInt32(usable)).c_str(),
                  100.0 * static_cast<double>(timeSoFar) / static_cast<double>(usable));
        StrategyLog("Strategy_VWAP[%s]::QuantityThatShouldBeDeployedByNow(%s) %s   !?!-WILD-!?!   timeSoFar=%s   "
                    "usableTime=%s   %%timeSoFar=%.4f%%",
                    m_Name.c_str(), FormatHHMMSS(now).c_str(), symbol.c_str(),
                    FormatHHMMSS(VwapClampToInt32(timeSoFar)).c_str(), FormatHHMMSS(VwapClampToInt32(usable)).c_str(),
                    100.0 * static_cast<double>(timeSoFar) / static_cast<double>(usable));
      }
      // Catches a target still far from the line, ignoring small quantities. For a time target of
      // 10000, a target of 800 is raised to 2000 and one of 96000 is lowered to 80000.
      if (target != timeTarget && target > 500 && timeTarget > 500) {
        const int32_t old = target;
        if (target < 0.1 * timeTarget)
          target = VwapTruncateToInt32(timeTarget * 0.2);
        else if (target > 9.5 * timeTarget)
          target = VwapTruncateToInt32(timeTarget * 8.0);
        if (target != old) {
          BugOutLog(2, kVwapTargetsSource, __LINE__,
                    "Strategy_VWAP[%s]::QuantityThatShouldBeDeployedByNow(%s) %s   !!!-WILD-!!! Quantity changed from "
                    "%s to %s !!!!!!!!!!  tgtQ_flat=%s",
                    m_Name.c_str(), FormatHHMMSS(now).c_str(), symbol.c_str(), VwapTargetsWhole(old).c_str(),
                    VwapTargetsWhole(target).c_str(), VwapTargetsWhole(timeTarget).c_str());
          StrategyLog("Strategy_VWAP[%s]::QuantityThatShouldBeDeployedByNow(%s) %s   !!!-WILD-!!! Quantity changed "
                      "from %s to %s !!!!!!!!!!  tgtQ_flat=%s",
                      m_Name.c_str(), FormatHHMMSS(now).c_str(), symbol.c_str(), VwapTargetsWhole(old).c_str(),
                      VwapTargetsWhole(target).c_str(), VwapTargetsWhole(timeTarget).c_str());
        }
      }
    }
  }

  // The user's cap on participation has the last word.
  if (m_secondSettings.MaxPercentOfMarketVolume > 0) {
    // Measured against the market since the start of the run and applied to time targets too. When
    // the market has not traded yet the cap is 0, so nothing is due.
    const int32_t marketOfRun = GetMarketVolumeSinceStartOfThisRun();
    const int32_t cap = VwapTruncateToInt32(m_secondSettings.MaxPercentOfMarketVolume / 100 * marketOfRun);
    if (target > cap) {
      StrategyLog("StrategyEngine[%s]::QuantityThatShouldBeDeployedByNow( %s ) Participation %% changed from %.2f%% to "
                  "%.2f%%  (Qty from %s to %s) because that is the maximum allowed by user settings",
                  m_Name.c_str(), FormatHHMMSS(now).c_str(), marketOfRun > 0 ? target * 100.0 / marketOfRun : 0.0,
                  m_secondSettings.MaxPercentOfMarketVolume, VwapTargetsWhole(target).c_str(),
                  VwapTargetsWhole(cap).c_str());
      target = cap;
    }
  }

  m_run.m_TargetCacheQuantity = target;
  return target;
}

// --- the percent of the market's volume

double Strategy_VWAP::PercentOfMarketThatShouldBeDeployedByNow_Interval(int32_t now, int32_t start, int32_t finish) {
  // Projects the market volume of the window from history scaled by today's pace, and returns the
  // percent of it that the quantity needs. 0 means no projection; the caller then uses the time
  // schedule.
  const VwapTargetsView view{*this};
  const double q = m_run.m_SharesToGoAfterSyncPoint;
  const std::string label = FormatHHMMSS(now) + ", " + FormatHHMMSS(start) + ", " + FormatHHMMSS(finish);
  const char *name = m_Name.c_str();

  if (!m_market.m_HistoryBuilt) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) History Data is not fully "
                "loaded.",
                name, label.c_str());
    return 0;
  }
  const double histFinish = view.Hist(finish);
  const double histNow = view.Hist(now);
  // The history has one entry per minute with 09:30 at 30, so 16:00 is 390 minutes on, at 420.
  const double h0930 = m_perMinute.m_HistoricalCumulativeVolumeByMinute[30];
  const double h1600 = m_perMinute.m_HistoricalCumulativeVolumeByMinute[420];
  // A security whose average day is smaller than the order gives no meaningful percent.
  if (h1600 < q)
    return 0;
  // Floored at 100 because it divides today's volume below.
  const double histOpenToNow = std::max(100.0, histNow - h0930);
  const double histNowToFinish = histFinish - histNow;
  const double adv = h1600 - h0930;

  // The larger of the two sources is used, so a per-second curve that lags the feed's total does
  // not understate today.
  const double marketNow = std::max(view.Market(now), m_market.m_FeedCumulativeVolume);
  const double todayOpenToNow = std::max(0.0, marketNow - view.Market(kVwapMarketOpen));
  const double todayStartToNow =
      std::max(0.0, marketNow - std::max(view.Market(start), m_run.m_MarketVolumeAtStartOfThisRun));

  // 600000 shares today against a usual 400000 by this time gives 1.5. It is mixed with 1, the
  // average day, further down.
  const double raw = todayOpenToNow / histOpenToNow;
  const double span = static_cast<double>(int64_t{finish} - start);
  const double dayFraction = (now - kVwapMarketOpen) / kVwapTargetsTradingDay;
  // An interval that has not begun, or a second at or before the open, has
  // no day to project from: the flat schedule.
  if (!VwapTargetsDivisor(span) || now < start || !VwapTargetsDivisor(dayFraction)) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) no time of the interval or "
                "the day has passed yet, use a flat volume projection",
                name, label.c_str());
    return 0;
  }
  const double timeRatio = (now - start) / span;

  double belief = m_firstSettings.BelieveTodaysVolume_Factor;
  // A factor of 0 is replaced by one hundred-thousandth of the average daily volume and stored in
  // the settings: 2000000 shares give 20. The fallback of 50 for very thin history is not stored,
  // so a later call can still derive one.
  if (belief == 0) {
    belief = 50;
    if (adv > 1000) {
      belief = adv / 100000;
      m_firstSettings.BelieveTodaysVolume_Factor = belief;
      StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) based on Avg Daily Volume "
                  "of %s the BelieveTodaysVolume_Factor has been set to %.1f",
                  name, label.c_str(), VwapTargetsWhole(adv).c_str(), belief);
    }
  }
  if (!VwapTargetsDivisor(belief + 0.000001)) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) BelieveTodaysVolume_Factor "
                "of %.3f cannot weigh today's volume, use a flat volume projection",
                name, label.c_str(), belief);
    return 0;
  }
  // Trust in today's volume grows with the time passed, and faster for a larger factor. A quarter
  // of the way through, a factor of 1 gives 0.5 and a factor of 20 about 0.97. With 0.5, a raw
  // ratio of 1.5 is cooked to 1.25; at the very start it is 1.
  const double believed = std::sqrt(std::pow(timeRatio, 1 / (belief + 0.000001)));
  double cooked = raw + (1 - raw) * (1 - believed);
  if (dov::GetBugOutTraceLevel() >= 60 || cooked > 3 || cooked < 0.3 || raw > 3 || raw < 0.3)
    StrategyLog(
        "StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) %% of Time = %.2f%%  "
        "BelieveTodaysVolume_Factor = %.1f   raw Vol Ratio = %.3f  cooked Vol Ratio = %.3f   adjustmentFactor = "
        "%.3f",
        name, label.c_str(), timeRatio * 100, belief, raw, cooked, 1 - believed);

  // The more volume has traded, the less an extreme ratio can be chance, so the accepted range
  // narrows as the volume grows.
  if ((todayOpenToNow > 10000 && (cooked < 0.03 || cooked > 30)) ||
      (todayOpenToNow > 1000000 && (cooked < 0.05 || cooked > 25)) ||
      (todayOpenToNow > 10000000 && (cooked < 0.1 || cooked > 20))) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) "
                "Ratio__TodaysVolume_over_AverageVolume of %.2f is not reasonable!!!. returning %%ofMkt = ZERO",
                name, label.c_str(), cooked);
    return 0;
  }
  if (now < kVwapTargets0950 && todayOpenToNow < 50000 && timeRatio < 0.03) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) because of light volume (%d "
                "shares) at the start of our strategy (%.1f%% of time done), use a flat volume projection",
                name, label.c_str(), VwapTruncateToInt32(todayOpenToNow), timeRatio * 100);
    return 0;
  }
  // Below 10000 shares the ratio is pulled toward 1 in proportion: with 4000 shares a ratio of 2
  // becomes 0.4 * 2 + 0.6 = 1.4.
  if (todayOpenToNow < 10000) {
    const double before = cooked;
    cooked = (todayOpenToNow / 10000) * cooked + (1 - todayOpenToNow / 10000);
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) force "
                "Ratio__TodaysVolume_over_AverageVolume from %.2f to %.2f because of so litle volumne today.",
                name, label.c_str(), before, cooked);
  }

  // The projection and its bounds go into the closing log line as OLD_Target; the percent returned
  // is built from rest further down.
  double projected = std::trunc(histNowToFinish * cooked) + todayStartToNow;
  if (projected < q) {
    const double flat = std::trunc(span * adv / kVwapTargetsTradingDay);
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) "
                "TodaysVolume_Start_to_Finish__projected changed from %s to %s ",
                name, label.c_str(), VwapTargetsWhole(projected).c_str(), VwapTargetsWhole(flat).c_str());
    projected = flat;
  }
  // The allowed spread around today's pace narrows as the day goes on. A quarter into the day g is
  // 2, so a pace of 1000000 shares for the window allows 400000 to 2100000.
  const double g = std::clamp(std::sqrt(1 / dayFraction), 1.0, 5.0);
  const double h = span / kVwapTargetsTradingDay * (todayOpenToNow / dayFraction);
  const double lo = std::trunc(h / g - 0.1 * h);
  const double hi = std::trunc(h * g + 0.1 * h);
  if (projected < lo || projected > hi) {
    const double bounded = std::clamp(projected, lo, std::max(lo, hi));
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) "
                "TodaysVolume_Start_to_Finish__projected Bounded from %s to %s    [min/max=%s/%s]",
                name, label.c_str(), VwapTargetsWhole(projected).c_str(), VwapTargetsWhole(bounded).c_str(),
                VwapTargetsWhole(lo).c_str(), VwapTargetsWhole(hi).c_str());
    projected = bounded;
  }
  projected = std::max(1.0, projected);

  // Spikes: a second whose volume rose far above the day's pace does not
  // tell how the rest of the day will trade.
  if (!(m_deployment.m_SpikeMultiplier > 0) || !std::isfinite(m_deployment.m_SpikeMultiplier))
    m_deployment.m_SpikeMultiplier = 10;
  // The number of spikes accepted grows from 1 to 5 over the day: at 0.3 of the day -8 * 0.3 is
  // cut to -2, which gives 3.
  const double allowed = std::min(5.0, 1 - std::trunc(-8 * dayFraction));
  double ratio = cooked;
  // Needs 20 minutes of trading before an average per second says anything. The last 121 seconds
  // are left out of the walk.
  if (now - kVwapMarketOpen > 1200 && m_perSecond.m_MarketCumulativeVolume) {
    const double average = std::max(0.001, todayOpenToNow / (now - kVwapMarketOpen));
    const int32_t from = SecondIndexFrom(kVwapMarketOpen);
    const int32_t to = SecondIndexFrom(now - 121);
    VwapTargetsSpikes spikes;
    for (int pass = 0; pass < kVwapTargetsSpikePassLimit; ++pass) {
      spikes = VwapTargetsFindSpikes(m_perSecond.m_MarketCumulativeVolume.get(), from, to,
                                     std::trunc(m_deployment.m_SpikeMultiplier * average), average);
      if (spikes.count <= allowed)
        break;
      // Raises the threshold by 3 percent until few enough rises exceed it. The multiplier is a
      // member, so the next call starts from the level found here.
      m_deployment.m_SpikeMultiplier *= 1.03;
    }
    if (spikes.count > 0) {
      // With spikes found, the ratio is taken afresh from today's volume without their excess and
      // replaces the cooked one: (600000 - 50000) / 400000 = 1.375.
      ratio = (todayOpenToNow - spikes.excess) / histOpenToNow;
    } else if (m_deployment.m_SpikeMultiplier > 5) {
      // A walk without spikes lowers the multiplier by 2 percent, down to about 5, so a threshold
      // raised earlier finds spikes again later.
      m_deployment.m_SpikeMultiplier *= 0.98;
    }
  }

  double rest = histNowToFinish * ratio;
  // Until 10:00 the ratio rests on little trading, so plain history is mixed in: all of it at
  // 09:30, half at 09:45, none from 10:00.
  if (now > kVwapMarketOpen && now < kVwapTargets1000) {
    const double historyWeight = (kVwapTargets1000 - now) / 1800.0;
    rest = (1 - historyWeight) * rest + histNowToFinish * historyWeight;
  }
  if (!VwapTargetsDivisor(rest)) {
    StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) no market volume is "
                "projected to the finish, use a flat volume projection",
                name, label.c_str());
    return 0;
  }
  // What is left to do over what the market should still trade; the full answer when the window
  // has only just begun.
  double w = std::max(0, GetRemainingQuantity()) / rest;
  if (now > start) {
    const double y = std::clamp(timeRatio, 0.0, 1.0);
    const double whole = todayStartToNow + rest;
    if (!VwapTargetsDivisor(whole))
      return 0;
    // As time passes, weight moves from the remaining pace to the pace over the whole window. With
    // 10000 of 200000 shares (0.05), a remaining pace of 0.04 and a quarter of the time gone, the
    // result is 0.0125 + 0.03 = 0.0425, or 4.25 percent.
    w = q / whole * y + (1 - y) * w;
  }
  // Adds one percentage point for each second after 15:59, so an unfinished order speeds up toward
  // the close.
  if (now > kVwapTargets1559)
    w += (now - kVwapTargets1559) / 100.0;
  const double result = w * 100;
  StrategyLog("StrategyEngine[%s]::PercentOfMarketThatShouldBeDeployedByNow_Interval(%s) = %.4f%%   "
              "projectedMktVol_StartToFinish=%s  timeRatio=%.5f   Today's Volume Ratio (raw/cooked)=(%.4f/%.4f)   "
              "TodaysVolume_Start_to_Now=%s  AverageHistoricalVolume_Now_to_Finish=%s   OLD_Target=%.4f%%",
              name, label.c_str(), result, VwapTargetsWhole(projected).c_str(), timeRatio, raw, cooked,
              VwapTargetsWhole(todayStartToNow).c_str(), VwapTargetsWhole(histNowToFinish).c_str(),
              q / projected * 100);
  return result;
}

double Strategy_VWAP::Smooth_TargetPercentOfMarket(double percent) {
  const VwapTargetsView view{*this};
  const int32_t now = view.Now();
  // A stored percent of 0 means no history, so the first call returns its own input.
  if (m_run.m_SmoothedTargetPercent == 0) {
    m_run.m_SmoothedTargetPercent = percent;
    m_run.m_SmoothingMultiplier = 1.0;
  }
  // A falling target is followed faster as the close nears; past the close
  // not at all slower than the new value itself.
  if (percent < m_run.m_SmoothedTargetPercent)
    m_run.m_SmoothingMultiplier =
        std::min(m_run.m_SmoothingMultiplier, static_cast<double>(std::max(0, (kVwapMarketClose - now) / 60)));
  // A weighted mean in which the stored value counts multiplier times. With 8 stored, a multiplier
  // of 3 and a new 4 the result is (24 + 4) / 4 = 7. A multiplier of 0 returns the new value.
  const double result =
      (m_run.m_SmoothingMultiplier * m_run.m_SmoothedTargetPercent + percent) / (m_run.m_SmoothingMultiplier + 1);
  // The stored state moves once per second, so several calls within one second do not smooth the
  // same value repeatedly.
  if (m_run.m_SmoothingLastSecond != now) {
    m_run.m_SmoothedTargetPercent = result;
    if (m_run.m_SmoothingMultiplier < 50)
      m_run.m_SmoothingMultiplier += 0.25;
    m_run.m_SmoothingLastSecond = now;
    const double untilDeadline =
        std::max<double>(61, static_cast<double>(m_run.m_DeadlineForCompletion_secPastMidnight) - now);
    // Near the deadline the new value has to count for more: with 61 seconds or less to go the
    // multiplier is at most 12.2.
    m_run.m_SmoothingMultiplier = std::min(m_run.m_SmoothingMultiplier, untilDeadline / 5);
    // A small remainder also weakens the smoothing: 400 shares allow 20, and nothing left sets it
    // to 0.
    m_run.m_SmoothingMultiplier = std::min(m_run.m_SmoothingMultiplier, std::sqrt(std::max(0, GetRemainingQuantity())));
  }
  const double change = result == 0 ? 0 : (result - percent) / result * 100;
  if (dov::GetBugOutTraceLevel() >= 50 || change > 5)
    StrategyLog("StrategyEngine[%s]::Smooth_TargetPercentOfMarket( %.4f ) = %.4f  (a %.4f%% change)     multiplier = "
                "%.1f",
                m_Name.c_str(), percent, result, change, m_run.m_SmoothingMultiplier);
  return result;
}

double Strategy_VWAP::GetGoodPriceParticipationPercent(double percent) {
  const double range = m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent;
  const double change = m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent;
  // Without a first price or a range there is nothing to measure the price
  // advantage against.
  if (!VwapTargetsDivisor(m_market.m_FirstReferencePrice) || !VwapTargetsDivisor(range))
    return percent;
  // Measured from the first price of the run, except for plain schedule runs, which are judged
  // against the feed's VWAP on the next lines.
  double d = m_market.m_ReferencePrice - m_market.m_FirstReferencePrice;
  if (m_firstSettings.PercentGoAlong == 0 && !m_firstSettings.TimeSlice && !m_firstSettings.TrackLizt)
    d = m_market.m_ReferencePrice - m_market.m_FeedVWAP;
  const std::string side = m_pMasterOrder != nullptr ? m_pMasterOrder->GetSide() : std::string();
  // For a buy a lower price is the good one, so the sign turns; a positive d is an advantage on
  // either side.
  if (!side.empty() && side[0] == 'B')
    d = -d;
  if (!(d > 0))
    return percent;
  // The advantage counts up to the full range and no further. With a range of 2, a change of 50
  // and a price 1 percent better, 8 percent rises by 25 percent of itself to 10.
  const double g = std::min(d / m_market.m_FirstReferencePrice * 100, range);
  return percent + percent * (g / range * change / 100);
}

// Gives the most that may be done by now if the quantity is spread over the minimum window from
// start to end. Schedule runs spread it along the historical volume curve: if 30 percent of the
// window's usual volume falls before now, 30 percent of the quantity is allowed.
int32_t Strategy_VWAP::GetMinDurationTarget(int32_t now, int32_t start, int32_t end) {
  const VwapTargetsView view{*this};
  const double q = m_run.m_SharesToGoAfterSyncPoint;
  const double span = static_cast<double>(int64_t{end} - start);
  // A minimum window that is already over limits nothing.
  const double timeFraction = VwapTargetsDivisor(span) ? std::min(1.0, (now - start) / span) : 1.0;
  // These runs do not follow the historical curve, so for them the limit is a straight line in
  // time.
  if (m_firstSettings.TimeSlice || m_firstSettings.PercentGoAlong > 0)
    return VwapTruncateToInt32(q * timeFraction);
  const double histStart = view.Hist(start);
  const double histSpan = view.Hist(end) - histStart;
  // Without a volume profile over the window the time fraction stands in.
  const double volumeFraction =
      VwapTargetsDivisor(histSpan) ? std::min(1.0, (view.Hist(now) - histStart) / histSpan) : timeFraction;
  return VwapTruncateToInt32(q * volumeFraction);
}

double Strategy_VWAP::GetRatioOfCompletion_ofLizt() {
  // Compares money done with total money of what is tracked, with this order taken out of both
  // sides; otherwise its own fills would raise the ratio it is following.
  if (m_pMasterOrder == nullptr || m_pManager == nullptr)
    return 0;
  const VwapTargetsView view{*this};
  const std::string &symbol = m_pMasterOrder->GetSymbol();

  // The list or basket is read afresh each time (its totals move); a driver
  // order is looked up by name each time, so that a parent order that has
  // gone is never read.
  std::optional<StrategyTrackedTotals> list;
  m_firstSettings.m_TrackedMaster = nullptr;
  // The kind is fixed by the first successful lookup: 'L' for a list or basket, 'M' for a driver
  // order. After that only that kind is looked up, so an ID that stops matching cannot switch to
  // the other kind.
  if (m_TargetsTrackedKind == 0 || m_TargetsTrackedKind == 'L') {
    list = Roles().parents.FindTrackedListOrBasket(m_firstSettings.m_TrackLizt_ID, symbol);
    if (list)
      m_TargetsTrackedKind = 'L';
  }
  if (!list && m_TargetsTrackedKind != 'L') {
    m_firstSettings.m_TrackedMaster = m_pManager->FindDriverOrder(m_firstSettings.m_TrackLizt_ID);
    if (m_firstSettings.m_TrackedMaster != nullptr)
      m_TargetsTrackedKind = 'M';
  }
  if (!list && m_firstSettings.m_TrackedMaster == nullptr) {
    BugOutLog(1, kVwapTargetsSource, __LINE__,
              "Strategy_VWAP::GetRatioOfCompletion_ofLizt[%s]() Lizt/Basket '%s' not found.", m_Name.c_str(),
              m_firstSettings.m_TrackLizt_ID.c_str());
    return 0;
  }

  // Decided once and remembered as 'Y' or 'N'; at this point either the list or the tracked order
  // exists, so one of the two can be asked.
  if (m_firstSettings.m_TrackedHoldsMySymbol == 0)
    m_firstSettings.m_TrackedHoldsMySymbol =
        (list ? list->holdsSymbol : m_firstSettings.m_TrackedMaster->GetSymbol() == symbol) ? 'Y' : 'N';
  // Whole-share items carry no fractional value, the only kind the lists
  // hold today.
  if (m_firstSettings.m_TrackedValueAtCurrentPrices == 0.01)
    m_firstSettings.m_TrackedValueAtCurrentPrices = 0;

  double mine = 0;
  double projectedMine = 0;
  if (m_firstSettings.m_TrackedHoldsMySymbol == 'Y') {
    const bool buying = !m_pMasterOrder->GetSide().empty() && m_pMasterOrder->GetSide()[0] == 'B';
    // The open part is valued at the side it would trade against, the ask for a buy and the bid
    // for a sell. Without a security it counts as 0.
    const double price = m_pSecurity == nullptr ? 0 : (buying ? m_pSecurity->GetAsk() : m_pSecurity->GetBid());
    mine = m_pMasterOrder->GetExecutedValue();
    const int64_t open =
        std::max<int64_t>(0, int64_t{m_pMasterOrder->GetTotalQuantity()} - m_pMasterOrder->GetCancelledQuantity() -
                                 m_pMasterOrder->GetExecutedQuantity());
    projectedMine = mine + static_cast<double>(open) * price;
  }

  double executed = 0;
  double total = 0;
  if (list) {
    executed = list->executedMoney;
    total = list->totalMoney;
  } else {
    executed = m_firstSettings.m_TrackedMaster->GetExecutedValue();
    Security *security = Roles().marketData.FindOrAddSecurity(m_firstSettings.m_TrackedMaster->GetSymbol());
    // A driver order has no ready total, so its unfilled part is valued at the last price. With no
    // security that part is worth 0.
    total = executed +
            m_firstSettings.m_TrackedMaster->GetLeavesQuantity() * (security != nullptr ? security->GetLast() : 0);
  }

  // Nothing tracked, or nothing besides this order, leaves no ratio to follow and would divide by
  // 0.
  if (total == 0 || total - projectedMine == 0)
    return 0;
  // 500000 done of 1000000, with 100000 and 200000 of it this order's own, gives 400000 / 800000 =
  // 0.5.
  double f = (executed - mine) / (total - projectedMine);
  if (m_firstSettings.m_TrackedValueAtCurrentPrices != 0) {
    const double corrected = total - f * m_firstSettings.m_TrackedValueAtCurrentPrices - projectedMine;
    if (corrected == 0)
      return 0;
    f = (executed - mine) / corrected;
  }
  if (!std::isfinite(f))
    return 0;
  // Just under one lot is added as a fraction: 99 shares for a lot of 100, or 0.0099 of a 10000
  // total. The sum may pass 1, which the caller reads as the whole net quantity.
  const int32_t masterTotal = view.MasterTotal();
  // A little ahead of the list.
  if (masterTotal > 0)
    f += 0.99 * view.Lot() / masterTotal;
  return f;
}

} // namespace qel
