/*
 * Each timer tick refreshes the market figures, turns a pending strategy into a running one when
 * its time has come, applies what was put off, and then lets the engine send orders. The
 * accounting rebuilds the per-minute arrays and the auction totals from the parent's children on
 * each full call, and the engine, the queries and the window texts read those shared figures. When
 * the figures reach the goal the accounting asks for the Done state, and the state handler
 * recalculates, fixes the finish, cancels the children and writes the records. As these paths call
 * each other, one guard stops nested ticks and another stops nested accounting. An open dialog
 * holds back both the engine and the order events.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the timer pass, the accounting of the strategy's own children and
// fills, the reactions to order changes, clock shifts, the binding of the
// parent and every change of state, and the short texts the windows show.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <strings.h>

#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kVwapEventsSource = "Strategy_VWAP";
// Fills of an opening order count at the auction, whenever they are reported.
constexpr int32_t kVwapEventsOpeningFillTime = 34075; // 09:27:55
// One second before the open. A child with an earlier order time, or with none, cannot become the
// first child of the day.
constexpr int32_t kVwapEventsFirstChildFloor = 34199; // 09:29:59
// After this time the opening auction counts as over, and nothing sent to it is taken as still in
// the market.
constexpr int32_t kVwapEventsOpenCutOff = 36000;      // 10:00:00
// A child's clock skew beyond this is a broken time stamp, not a clock.
constexpr int32_t kVwapEventsMaxChildSkew = 300;
// With UseOddLotSizes on, a parent of fewer shares than this trades in lots of one share, and its
// quantity limits are left out of the settings comparison.
constexpr int32_t kVwapEventsOddLotCutOff = 1400;
// One day in seconds. A clock skew that would reach a full day in either direction is refused.
constexpr int32_t kVwapEventsMaxTimeChange = 86400;

// The hidden-order destinations when the template names none.
constexpr TextSettingRow kHiddenOrderDestsRow = TextRow("StrategyManager", "HiddenOrderDests");
// Whether a finished strategy's log goes home: missing (-2) is written as 0
// the first time; a value that is no number sends nothing and stays as the
// trader wrote it.
constexpr NumberSettingRow kSendLogHomeRow =
    NumberRow("Strategy", "SendLog", "-2", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
// Read just to tell the log that a configured host has no effect on where the upload goes.
constexpr TextSettingRow kSendLogRemoteHostRow = TextRow("Strategy", "SendLogRemoteHost");

// Turns a measured value into a histogram index. The last bucket collects whatever is larger, and
// a negative value, as after a clock set back, lands in bucket 0, so the result is a valid index
// for any input.
size_t VwapEventsBucket(int64_t value) {
  return static_cast<size_t>(std::clamp<int64_t>(value, 0, kVwapTimerHistogramSize - 1));
}

// Either the time in force or the price text is enough to make an order an opening one. The
// accounting asks this first and tests for a closing order only when the answer is no, so one
// order never counts in both auctions.
bool VwapEventsIsOpening(DotOrder &order) {
  const std::string tif = order.GetTimeInForce();
  return tif == "OPG" || tif == "OPN" || order.GetPriceText() == "MKT OPG";
}

// Stretches the high and low of one minute to take in a price. A low of 0 means that no price has
// come yet, so callers pass only prices above zero. With 10.50 and then 10.20 the minute ends with
// high 10.50 and low 10.20. The minute indexes the arrays unchecked and must lie within them.
void VwapEventsWiden(std::array<float, kVwapMinutesPerArray> &high, std::array<float, kVwapMinutesPerArray> &low,
                     int32_t minute, double price) {
  const auto value = static_cast<float>(price);
  const auto i = static_cast<size_t>(minute);
  if (high[i] < value)
    high[i] = value;
  if (low[i] == 0 || low[i] > value)
    low[i] = value;
}

// An attribute value of the SendHome element: the upload service's text may
// hold anything, the record's values may not hold quotes or angle brackets.
std::string VwapEventsAttributeText(const std::string &text) {
  // The cut at 199 characters keeps the whole element within the 320-byte buffer of the caller.
  // Replacing one character by one space, instead of escaping it, means the text cannot grow past
  // that.
  std::string out = text.substr(0, 199);
  for (char &c : out)
    if (c == '"' || c == '<' || c == '>' || c == '&' || c == '\r' || c == '\n')
      c = ' ';
  return out;
}

} // namespace

// One call's view of the children, rebuilt from nothing every time.
struct Strategy_VWAP::EventsAccounting {
  // Shares filled per minute, for intraday orders only. Auction fills go to the open and close
  // totals in m_run, so the per-minute sums do not contain them.
  std::array<int32_t, kVwapMinutesPerArray> executed{};
  std::array<double, kVwapMinutesPerArray> money{};
  std::array<int32_t, kVwapMinutesPerArray> sent{};
  std::array<int32_t, kVwapMinutesPerArray> cancelled{};
  std::array<float, kVwapMinutesPerArray> orderPriceHigh{};
  std::array<float, kVwapMinutesPerArray> orderPriceLow{};
  // The auction totals are summed in 64 bits and clamped once when they are copied to the 32-bit
  // members, so a large sum cannot wrap on the way.
  int64_t openingSent = 0;
  int64_t closingSent = 0;
  int64_t quantityDoneOnOrdersSentPriorToMyStartTime = 0;
  double moneyDoneOnOrdersSentPriorToMyStartTime = 0;
  // For orders stamped before this run began: what they have filled, opening orders excepted, plus
  // what intraday ones still have open.
  int64_t quantityPreviouslyDoneOrStillOpen = 0;
  // Open shares times the seconds since their order's stamp, summed over the intraday orders. An
  // order with 500 shares open for 20 seconds adds 10000.
  int64_t workingQuantityAge = 0;
  // The latest order stamp or fill time among the intraday orders, 0 when there is none. It stands
  // in for the finish time when a run ends.
  int32_t latestActivityTime = 0;
  bool openingFills = false;
  // A child on its way to the router, whose kind no order tells yet.
  bool pendingChildren = false;
};

// --- the timer

void Strategy_VWAP::OnTimer() {
  // The step name is kept up to date throughout the pass, because the handlers below have nothing
  // else to tell where an exception came from. Whatever is thrown stops here: it is logged and the
  // strategy is halted, so nothing escapes to the caller of the timer.
  m_run.m_WhereAmI = "Strategy_VWAP::OnTimer()";
  try {
    OnTimer2();
  } catch (const std::exception &error) {
    BugOutLog(1, kVwapEventsSource, __LINE__, "!!!ERROR!!! Crash Strategy_VWAP::OnTimer() %s at %s: %s", m_Name.c_str(),
              m_run.m_WhereAmI, error.what());
    HaltAfterException(error.what());
  } catch (...) {
    BugOutLog(1, kVwapEventsSource, __LINE__, "!!!ERROR!!! Crash Strategy_VWAP::OnTimer() %s at %s", m_Name.c_str(),
              m_run.m_WhereAmI);
    HaltAfterException("unknown exception");
  }
}

// One pass of the strategy. The order matters: market figures come first, then the change from
// pending to running, then adjustments, the volume profile, the check for a finished parent and
// any postponed accounting, so that the engine at the end works on current figures and settings. A
// strategy that is Done leaves early and only completes its benchmark.
void Strategy_VWAP::OnTimer2() {
  if (m_pManager == nullptr)
    return;
  // The count is raised before it is compared, so the second of two overlapping passes sees 2 and
  // withdraws. It must take back its own count by hand, since the Release object below does not
  // exist yet at that point.
  if (++m_accounting.m_OnTimerGuard > 1) {
    --m_accounting.m_OnTimerGuard;
    ++m_accounting.m_OnTimerReentryCount;
    BugOutLog(2, kVwapEventsSource, __LINE__, "Strategy_VWAP[%s]::OnTimer2() Re-Entry!!!   total reentry count: %d",
              m_Name.c_str(), m_accounting.m_OnTimerReentryCount);
    return;
  }
  // Every other way out, an exception's included, gives the guard back.
  struct Release {
    std::atomic<int32_t> &guard;
    ~Release() { --guard; }
  } release{m_accounting.m_OnTimerGuard};

  m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2()";
  // Two clocks are used on purpose: the seconds of the day, corrected by the children's skew,
  // decide when things are due, while the tick counter measures elapsed milliseconds and does not
  // follow changes to the PC clock.
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  const uint64_t counter = plat::GetTickCount64();
  // The first pass has no predecessor and is not counted. Gaps of 2000 seconds or more are left
  // out, so that a long pause does not swell the last bucket.
  if (m_accounting.m_LastOnTimerSeconds != 0 && now - m_accounting.m_LastOnTimerSeconds < 2000)
    ++m_accounting.m_HistCallInterval_sec[VwapEventsBucket(now - m_accounting.m_LastOnTimerSeconds)];
  // Milliseconds divided by 100 give tenths of a second: a gap of 250 ms goes to bucket 2.
  if (m_accounting.m_LastOnTimerCounter != 0 && counter - m_accounting.m_LastOnTimerCounter < 1000000)
    ++m_accounting.m_HistCallInterval_tenthSec[VwapEventsBucket(
        static_cast<int64_t>((counter - m_accounting.m_LastOnTimerCounter) / 100))];
  m_accounting.m_LastOnTimerSeconds = now;
  m_accounting.m_LastOnTimerCounter = counter;
  if (m_accounting.m_LastStatsTime == 0) {
    m_accounting.m_LastStatsTime = now;
  } else {
    // Each strategy writes at its own offset, so that many strategies do not
    // all write at the same tick.
    const int32_t offset = m_SerialNumber % 60;
    // A serial number of 47 writes once more than 553 seconds have gone by, one of 60 after more
    // than 600. The offset shortens the interval itself, so strategies with different offsets
    // drift apart.
    if (now - m_accounting.m_LastStatsTime > 600 - offset) {
      Timer2_Stats();
      m_accounting.m_LastStatsTime = now;
    }
  }

  // A finished strategy has no use for quotes or the engine. What may remain is the "Ideal"
  // benchmark, which waits for the trade history and is therefore worked out over later ticks.
  if (m_State == kDoneState) {
    if (m_IdealRequestWaiting && (m_run.m_pHistory == nullptr || !m_run.m_pHistory->IsBusy()))
      RequestSalesDetailFor_Ideal_Price_Benchmark();
    // Asked again after the request above, which may just have made the history busy. The price is
    // calculated only when a request was made and its answer is no longer being loaded.
    const bool historyIdle = m_run.m_pHistory == nullptr || !m_run.m_pHistory->IsBusy();
    if (m_HasBeenStarted && historyIdle && m_run.m_IdealPriceRequested && !(m_run.m_IdealPrice > 0)) {
      m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() CalculateIdealPrice()";
      m_run.m_IdealPrice = CalculateIdealPrice();
      // Nothing worked out yet (the store answering, or a try too soon
      // after the last) leaves the file as it is until a later tick.
      if (m_run.m_IdealPrice != 0) {
        m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() WriteSummaryFile()";
        WriteSummaryFile();
      }
    }
    return;
  }

  // The quote feed supplies today's market volume as the result and the money traded through the
  // argument. Both are cumulative, which is why the start values below have to be kept for later
  // subtraction.
  m_run.m_WhereAmI = "calling SetMarketDataFromQuoteFeed(cumeMoney)";
  double cumulativeMoney = 0;
  const uint64_t quoteStart = plat::GetTickCount64();
  const int32_t volume = SetMarketDataFromQuoteFeed(cumulativeMoney);
  ++m_accounting.m_HistQuote_ms[VwapEventsBucket(static_cast<int64_t>(plat::GetTickCount64() - quoteStart))];
  // Takes the market's volume and money as the zero point of this run, once, and only during the
  // run's first 60 seconds. A stored volume below 2 counts as not taken yet.
  if (volume > 0 && m_run.m_MarketVolumeAtStartOfThisRun < 2 && now - m_run.m_StartOfThisRun_secondsPastMidnight < 60) {
    m_run.m_MarketVolumeAtStartOfThisRun = volume;
    m_run.m_MarketMoneyAtStartOfThisRun = cumulativeMoney;
    // The zero point of the whole strategy is set by the first run that gets a volume. A later run
    // finds it filled and keeps it, so averages since the start of the strategy still cover the
    // earlier runs.
    if (m_run.m_MarketVolumeAtStartOfStrategy < 2) {
      m_run.m_MarketVolumeAtStartOfStrategy = volume;
      m_run.m_MarketMoneyAtStartOfStrategy = cumulativeMoney;
    }
    StrategyLog("StrategyEngine[%s]::OnTimer2() ################ set    MarketVolumeAtStartOfStrategy=%s   "
                "MarketMoneyAtStartOfStrategy=%s",
                m_Name.c_str(), dov::FormatWholeNumber(m_run.m_MarketVolumeAtStartOfStrategy, false).c_str(),
                dov::FormatWholeNumber(m_run.m_MarketMoneyAtStartOfStrategy, false).c_str());
  }

  // A pending strategy becomes Running once it may; until then it goes on
  // with the pass, so that the engine can send the opening portion.
  if (m_State == kStartPending && now > kVwapMarketOpen &&
      now > m_firstSettings.m_StartTimeMinimum_secondsPastMidnight) {
    // The pass ends after the change. The engine gets its first turn as a running strategy on the
    // next tick, with the market figures read anew.
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() ChangeState(Running)";
    ChangeState(kRunning);
    return;
  }

  // While a dialog is open, the settings may be in the middle of an edit, so adjustments and the
  // engine wait. The market figures and the change to Running above do not wait.
  if (m_pOpenDialog != 0)
    return;
  // Set, among others, by the accounting when the figures of the closing auction change. It is
  // handled before the engine runs, so that orders sent in this same pass already follow the new
  // split.
  if (m_run.m_AdjustmentPending) {
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() OnStrategyAdjustment()";
    OnStrategyAdjustment();
  }
  // Waits for a history request under way; with no history object at all the profile is built from
  // what there is. The end of a run clears m_HistoryBuilt, which makes the next run come through
  // here again.
  if (!m_market.m_HistoryBuilt && (m_run.m_pHistory == nullptr || !m_run.m_pHistory->IsBusy())) {
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() BuildHistoricalVolumeArrays()";
    BuildHistoricalVolumeArrays();
  }
  // A parent whose quantity is not known yet has nothing left to judge.
  if (m_pMasterOrder != nullptr && m_pMasterOrder->GetTotalQuantity() > 0 && m_pMasterOrder->GetLeavesQuantity() < 1 &&
      m_State != kDoneState) {
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() ChangeState(Done)";
    // The parent has no shares left to trade. The accounting after the change brings the figures
    // up to date with the last fills.
    ChangeState(kDoneState);
    CalcMyCumulativeVolumesAndMonies();
  }
  // An accounting call made while the station was starting up is postponed by this flag and caught
  // up here. If the station is still starting, the flag comes back on and the next tick tries
  // again.
  if (m_accounting.m_PendingOrderDataChange) {
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() OnOrderDataChange()";
    EventsOrderDataChange(nullptr);
  }
  // The state is tested afresh because the steps above may have ended or paused the strategy. A
  // pending one runs the engine too, for the sake of the opening portion.
  if (m_State == kStartPending || m_State == kRunning) {
    m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() Run_Engine()";
    const uint64_t engineStart = plat::GetTickCount64();
    Run_Engine();
    ++m_accounting.m_HistEngine_ms[VwapEventsBucket(static_cast<int64_t>(plat::GetTickCount64() - engineStart))];
  }
  m_run.m_WhereAmI = "Strategy_VWAP::OnTimer2() done";
}

// Writes the timing histograms to the log, one row per measure under a row of bucket numbers. The
// sizes of the counts show how often the timer came and how long quotes, engine and accounting
// took.
void Strategy_VWAP::Timer2_Stats() {
  if (m_State != kRunning && m_State != kDoneState)
    return;
  const char *dollars = "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$";
  // Builds one row of five-character cells. The header prints all bucket numbers; a data row stops
  // at its last bucket that is not zero, so counts of 3, 0, 2 and then zeros give three cells. A
  // row of zeros only leaves the index at -1 and yields an empty text.
  auto row = [](const std::array<int32_t, kVwapTimerHistogramSize> &counts, bool header) {
    int last = kVwapTimerHistogramSize - 1;
    if (!header)
      while (last >= 0 && counts[static_cast<size_t>(last)] == 0)
        --last;
    std::string text;
    char cell[16];
    for (int i = 0; i <= last; ++i) {
      std::snprintf(cell, sizeof cell, "%5d", header ? i : counts[static_cast<size_t>(i)]);
      text += cell;
    }
    return text;
  };
  const char *name = m_Name.c_str();
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] %s", name, dollars);
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s]          i:  %s", name,
            row(m_accounting.m_HistEngine_ms, true).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] call 1 sec   %s", name,
            row(m_accounting.m_HistCallInterval_sec, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] call 0.1sec  %s", name,
            row(m_accounting.m_HistCallInterval_tenthSec, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] Engine(.001) %s", name,
            row(m_accounting.m_HistEngine_ms, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] Quote (.001) %s", name,
            row(m_accounting.m_HistQuote_ms, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] CalcCum .001 %s", name,
            row(m_accounting.m_HistCalcCum_ms, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] DynaAggr.001 %s", name,
            row(m_accounting.m_HistDynaAggr_ms, false).c_str());
  BugOutLog(2, kVwapEventsSource, __LINE__, "Timer2_Stats()[%s] %s", name, dollars);
}

// True while a finished strategy still waits for its "Ideal" price, whether the request is yet to
// be sent or its answer yet to be used. A price above zero ends the wait, as it does in the Done
// part of the timer pass.
bool Strategy_VWAP::HasPendingBenchmark() const {
  return m_State == kDoneState && m_HasBeenStarted && (m_run.m_IdealPriceRequested || m_IdealRequestWaiting) &&
         !(m_run.m_IdealPrice > 0);
}

// --- own-order accounting

int32_t Strategy_VWAP::CalcMyCumulativeVolumesAndMonies() {
  // During start-up the children may not all be loaded, so figures built now could be short. The
  // request is remembered for the timer, and the existing figures stay untouched.
  if (m_pManager != nullptr && Roles().station.IsStartupMode()) {
    m_accounting.m_PendingOrderDataChange = true;
    return 0;
  }
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // A start before the open is moved to the present moment, and again on later calls, until a call
  // made at or after the open leaves a start that stays.
  if (m_run.m_StartOfThisRun_secondsPastMidnight < kVwapMarketOpen)
    m_run.m_StartOfThisRun_secondsPastMidnight = now;
  if (m_pMasterOrder == nullptr)
    return 0;
  // A state change made below reaches back here; the inner call finds the
  // accounting as the outer one is leaving it.
  if (m_EventsCalcBusy)
    return m_run.m_LastOwnDataMinuteIndex >= 0
               ? m_perMinute.m_MyCumulativeExecutedByMinute[m_run.m_LastOwnDataMinuteIndex]
               : 0;
  m_EventsCalcBusy = true;
  // Gives the busy flag back on every way out, the early return for missing own data and
  // exceptions included. Without it one failed call would leave later ones answering from old
  // figures.
  struct Release {
    bool &busy;
    ~Release() { busy = false; }
  } release{m_EventsCalcBusy};
  const uint64_t started = plat::GetTickCount64();

  // Taken before the arrays are cleared, since afterwards the old figures are gone. New fills and
  // changes at the close are recognised only by comparing with these values.
  const int32_t executedBefore = GetMyExecutedQuantity();
  const double moneyBefore = GetMyExecutedMoney();
  const int32_t closeDoneBefore = m_run.m_MyVolumeOnClose_Done;
  const int32_t closeCancelledBefore = m_run.m_MyVolumeOnClose_CXL;
  const int32_t closeInMarketBefore = m_run.m_MyVolumeOnClose_InTheMarket;

  // The record lives on the heap, as it holds six per-minute arrays, and make_unique starts it at
  // zero.
  auto record = std::make_unique<EventsAccounting>();
  // Everything the children add up to must start at zero here. The fill price bands, the
  // per-second volume and the manual quantities are written straight into these members during the
  // walk, so a field left out would grow with each call.
  m_perMinute.m_MyCumulativeExecutedByMinute.fill(0);
  m_perMinute.m_MyCumulativeMoneyByMinute.fill(0);
  m_perMinute.m_MyCumulativeSentByMinute.fill(0);
  m_perMinute.m_MyCumulativeCancelledByMinute.fill(0);
  m_perMinute.m_MyWorkingByMinute.fill(0);
  m_perMinute.m_MyOrderPriceHighByMinute.fill(0);
  m_perMinute.m_MyOrderPriceLowByMinute.fill(0);
  m_perMinute.m_MyFillPriceHighByMinute.fill(0);
  m_perMinute.m_MyFillPriceLowByMinute.fill(0);
  if (m_perSecond.m_MyVolumePerSecond)
    std::fill_n(m_perSecond.m_MyVolumePerSecond.get(), kVwapSecondsPerArray, 0);
  // The per-second sums answer from their cache by time only.
  m_run.m_MyVolumeSince0930_CacheTime = 0;
  // Any side text that does not begin with B counts as selling, the empty one included.
  m_run.m_Side = !m_pMasterOrder->GetSide().empty() && m_pMasterOrder->GetSide()[0] == 'B' ? 'B' : 'S';
  m_run.m_MyVolumeOnOpen_Done = 0;
  m_run.m_MyMoneyOnOpen_Done = 0;
  m_run.m_MyVolumeOnOpen_CXL = 0;
  m_run.m_MyVolumeOnClose_Done = 0;
  m_run.m_MyVolumeOnClose_CXL = 0;
  m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint = 0;
  m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint = 0;
  m_accounting.m_WorkingQuantityAge = 0;

  // Walks the children once for all sums and returns how many there are. The steps below turn the
  // record into the members that the rest of the strategy reads.
  const int32_t children = CalcMyCumulativeVolumesAndMonies(*m_pMasterOrder, *record);
  // While a child is on its way it may be the auction portion the engine has
  // just sent and counted: the counts keep it until every child is known, or
  // the engine would send the portion again.
  if (record->pendingChildren) {
    // If 2000 shares were just sent to the open and their child has no order yet, the walk finds
    // 0. Taking the larger value keeps the 2000.
    record->openingSent = std::max<int64_t>(record->openingSent, m_run.m_MyVolumeOnOpen_thatWasSent);
    record->closingSent = std::max<int64_t>(record->closingSent, m_run.m_MyVolumeOnClose_thatWasSent);
  }

  m_accounting.m_WorkingQuantityAge = VwapClampToInt32(record->workingQuantityAge);
  const int32_t openingSent = VwapClampToInt32(record->openingSent);
  if (openingSent != m_run.m_MyVolumeOnOpen_thatWasSent)
    BugOutLog(
        2, kVwapEventsSource, __LINE__,
        "Strategy_VWAP[%s]::CalcMyCumulativeVolumesAndMonies() Volume-On-Open that was sent changed from %d to %d",
        m_Name.c_str(), m_run.m_MyVolumeOnOpen_thatWasSent, openingSent);
  m_run.m_MyVolumeOnOpen_thatWasSent = openingSent;
  const int32_t closingSent = VwapClampToInt32(record->closingSent);
  if (closingSent != m_run.m_MyVolumeOnClose_thatWasSent)
    BugOutLog(2, kVwapEventsSource, __LINE__,
              "Strategy_VWAP[%s]::CalcMyCumulativeVolumesAndMonies() !$!$! Volume-On-Close that was sent changed from "
              "%d to %d",
              m_Name.c_str(), m_run.m_MyVolumeOnClose_thatWasSent, closingSent);
  m_run.m_MyVolumeOnClose_thatWasSent = closingSent;
  // What earlier runs have done is not expected to shrink. If it does, the drop is logged, but the
  // new figure is taken all the same, because the children are the source of truth.
  const int32_t previouslyDone = VwapClampToInt32(record->quantityDoneOnOrdersSentPriorToMyStartTime);
  if (m_run.m_PreviouslyDoneQuantity > previouslyDone)
    BugOutLog(1, kVwapEventsSource, __LINE__,
              "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies[%s]() m_PreviouslyDoneQuantity of %d is greater than "
              "pData->quantityDoneOnOrdersSentPriorToMyStartTime of %d  !!!!",
              m_Name.c_str(), m_run.m_PreviouslyDoneQuantity, previouslyDone);
  m_run.m_PreviouslyDoneQuantity = previouslyDone;
  m_run.m_PreviouslyDoneMoney = record->moneyDoneOnOrdersSentPriorToMyStartTime;
  const int32_t previouslyDoneOrOpen = VwapClampToInt32(record->quantityPreviouslyDoneOrStillOpen);
  if (m_run.m_PreviouslyDoneOrStillOpenQuantity > previouslyDoneOrOpen)
    BugOutLog(1, kVwapEventsSource, __LINE__,
              "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies[%s]() m_PreviouslyDoneOrStillOpenQuantity of %d is "
              "greater than pData->quantityPreviouslyDoneOrStillOpen of %d  !!!!",
              m_Name.c_str(), m_run.m_PreviouslyDoneOrStillOpenQuantity, previouslyDoneOrOpen);
  m_run.m_PreviouslyDoneOrStillOpenQuantity = previouslyDoneOrOpen;

  // In-the-market figures of the auctions.
  m_run.m_MyVolumeOnClose_InTheMarket =
      std::max(0, VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_thatWasSent} - m_run.m_MyVolumeOnClose_Done -
                                   m_run.m_MyVolumeOnClose_CXL));
  // Sent 1000, done 600 and cancelled 100 leave 300 in the market. The result is held at zero or
  // above, since cancels and fills can be reported before the sent figure has caught up.
  m_run.m_MyVolumeOnOpen_InTheMarket =
      now > kVwapEventsOpenCutOff
          ? 0
          : std::max(0, VwapClampToInt32(int64_t{m_run.m_MyVolumeOnOpen_thatWasSent} - m_run.m_MyVolumeOnOpen_Done -
                                         m_run.m_MyVolumeOnOpen_CXL));
  // Only a closing quantity that was not set is derived here. Once it is above zero, this
  // accounting leaves it alone.
  if (m_run.m_MyVolumeOnClose == 0)
    m_run.m_MyVolumeOnClose =
        VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_InTheMarket} + m_run.m_MyVolumeOnClose_ToSend);
  // Up to 10:30 the trace shows the opening figures, later the closing ones.
  if (dov::GetBugOutTraceLevel() > 34) {
    if (now < 37800)
      BugOutLog(34, kVwapEventsSource, __LINE__,
                "StrategyEngine[%s]::CalcMyCumulativeData()  MyVolumeOnOpen=%d   MyVolumeOnOpen_thatWasSent=%d   "
                "MyVolumeOnOpen_InTheMarket=%d   MyVolumeOnOpen_CXL=%d   MyVolumeOnOpen_Done=%d",
                m_Name.c_str(), m_run.m_MyVolumeOnOpen, m_run.m_MyVolumeOnOpen_thatWasSent,
                m_run.m_MyVolumeOnOpen_InTheMarket, m_run.m_MyVolumeOnOpen_CXL, m_run.m_MyVolumeOnOpen_Done);
    else
      BugOutLog(34, kVwapEventsSource, __LINE__,
                "StrategyEngine[%s]::CalcMyCumulativeData() MyVolumeOnClose_thatWasSent=%d   "
                "MyVolumeOnClose_InTheMarket=%d   MyVolumeOnClose_CXL=%d   MyVolumeOnOpen_Close=%d",
                m_Name.c_str(), m_run.m_MyVolumeOnClose_thatWasSent, m_run.m_MyVolumeOnClose_InTheMarket,
                m_run.m_MyVolumeOnClose_CXL, m_run.m_MyVolumeOnClose_Done);
  }

  // Per-minute sums.
  int64_t executed = 0;
  // The running sums are kept in wide types and clamped only when stored, so one clamped minute
  // does not distort those after it. The loop fills the arrays to the last minute of the axis,
  // even past the present, so reading the last index gives the day's total.
  double money = 0;
  int64_t sent = 0;
  int64_t cancelled = 0;
  int64_t working = 0;
  int32_t lastExecutedMinute = -1;
  for (int32_t m = 0; m <= kVwapLastMinuteIndex; ++m) {
    const auto i = static_cast<size_t>(m);
    executed += record->executed[i];
    money += record->money[i];
    sent += record->sent[i];
    cancelled += record->cancelled[i];
    // The shares at work carry over from minute to minute: 500 sent in one minute and 200 of them
    // filled in the next give 500 and then 300.
    working += int64_t{record->sent[i]} - record->cancelled[i] - record->executed[i];
    m_perMinute.m_MyCumulativeExecutedByMinute[i] = VwapClampToInt32(executed);
    m_perMinute.m_MyCumulativeMoneyByMinute[i] = money;
    m_perMinute.m_MyCumulativeSentByMinute[i] = VwapClampToInt32(sent);
    m_perMinute.m_MyCumulativeCancelledByMinute[i] = VwapClampToInt32(cancelled);
    m_perMinute.m_MyWorkingByMinute[i] = VwapClampToInt32(working);
    m_perMinute.m_MyOrderPriceHighByMinute[i] = record->orderPriceHigh[i];
    m_perMinute.m_MyOrderPriceLowByMinute[i] = record->orderPriceLow[i];
    // Only a minute with fills moves the last own minute. Sending and cancelling do not.
    if (record->executed[i] != 0)
      lastExecutedMinute = m;
  }
  // The last minute with intraday fills is preferred; without one, the latest order activity is
  // used, and after that the opening fills. The value -1 tells the queries that there are no own
  // figures, and they answer 0.
  m_run.m_LastOwnDataMinuteIndex = lastExecutedMinute;
  if (m_run.m_LastOwnDataMinuteIndex < 0 && record->latestActivityTime > 0)
    m_run.m_LastOwnDataMinuteIndex = MinuteIndexOf(record->latestActivityTime);
  // Fills at the opening auction alone are own data too: without them the
  // queries would read nothing done while the auction filled.
  if (m_run.m_LastOwnDataMinuteIndex < 0 && record->openingFills)
    m_run.m_LastOwnDataMinuteIndex = MinuteIndexOf(kVwapEventsOpeningFillTime);
  // With no own data of any kind there is nothing to report or to judge, so the notices and the
  // test for completion below are passed over.
  if (m_run.m_LastOwnDataMinuteIndex < 0)
    return 0;

  // Compares the rebuilt total with the one kept from before the reset; the difference is what was
  // filled since the last accounting.
  const int32_t executedNow = GetMyExecutedQuantity();
  if (m_State == kRunning && executedNow > executedBefore) {
    const int32_t added = executedNow - executedBefore;
    const double addedMoney = GetMyExecutedMoney() - moneyBefore;
    // The share of the market is measured against the volume that the strategy could have joined,
    // so the ineligible volume is taken out first. A result of zero or less gives 0 percent
    // instead of a division by zero.
    const int32_t marketVolume =
        VwapClampToInt32(int64_t{GetMarketVolumeSinceStartOfStrategy()} -
                         GetIneligibleVolumeSince(m_run.m_StartOfStrategy_secondsPastMidnight));
    const double percent = marketVolume > 0 ? 100.0 * executedNow / marketVolume : 0;
    char newFillsPrice[64];
    // The average price of the new fills alone: 300 more shares for 3015 more dollars print as
    // 10.05. The condition above guarantees that at least one share was added.
    std::snprintf(newFillsPrice, sizeof newFillsPrice, m_run.m_SubPennyPricing == 'Y' ? "%.4f" : "%.2f",
                  addedMoney / added);
    AddToCommentary(
        "%s %s %s at %s     for a total of %s shares so far, at avg price of %.4f   (%.3f%% of mkt volume) avg mkt "
        "price is %.4f",
        m_run.m_Side == 'B' ? "Bought" : "Sold", dov::FormatWholeNumber(added, false).c_str(),
        m_pMasterOrder->GetSymbol().c_str(), newFillsPrice, dov::FormatWholeNumber(executedNow, false).c_str(),
        GetMyAveragePrice(), percent, GetMarketVWAPSinceStartOfStrategy());
    if (dov::GetBugOutTraceLevel() > 14 && m_LogRequested) {
      const int32_t inTheMarket =
          VwapClampToInt32(int64_t{m_perMinute.m_MyCumulativeSentByMinute[kVwapLastMinuteIndex]} -
                           m_perMinute.m_MyCumulativeCancelledByMinute[kVwapLastMinuteIndex] -
                           m_perMinute.m_MyCumulativeExecutedByMinute[kVwapLastMinuteIndex]);
      StrategyLog(
          "StrategyEngine[%s]::CalcMyCumulativeVolumesAndMonies()  %s   slave count is %d   at %s Our Order "
          "Quan = %s   Our ExQuan = %s    Our CXL Quan = %s    Our Quantity In The Market = %s   Our Done $ "
          "= %s ",
          m_Name.c_str(), m_pMasterOrder->GetSymbol().c_str(), children, FormatHHMMSS(now).c_str(),
          dov::FormatWholeNumber(m_perMinute.m_MyCumulativeSentByMinute[kVwapLastMinuteIndex], false).c_str(),
          dov::FormatWholeNumber(executedNow, false).c_str(),
          dov::FormatWholeNumber(m_perMinute.m_MyCumulativeCancelledByMinute[kVwapLastMinuteIndex], false).c_str(),
          dov::FormatWholeNumber(inTheMarket, false).c_str(),
          dov::FormatWholeNumber(GetMyExecutedMoney(), false).c_str());
    }
  }

  // Kept for the end of the run, when it becomes the finish time, so it has to be stored before
  // the state change at the end of this method.
  m_accounting.m_LastOwnActivityTime = record->latestActivityTime;
  bool done = false;
  if (m_State == kRunning) {
    // The goal is the parent's quantity less what was cancelled: of 10000 shares with 2000
    // cancelled, 8000 executed complete the order. A total of 0 means the quantity is not known
    // and must not end the run. The finding is only noted here and acted upon at the very end.
    const int32_t total = m_pMasterOrder->GetTotalQuantity();
    const int64_t goal = int64_t{total} - m_pMasterOrder->GetCancelledQuantity();
    done = total > 0 && executedNow >= goal;
    if (!done && m_PartialQuantity > 0) {
      // The part the run may work: the parent's intraday quantity cut by the
      // target adjustment to what was done before plus the part, less the
      // recent cancels. A goal of nothing ends no run before it trades.
      const int64_t partialGoal =
          goal - m_run.m_MyVolumeOnClose - m_run.m_MyVolumeOnOpen + int64_t{GetTargetQuantityAdjustment()};
      done = partialGoal > 0 && executedNow >= partialGoal;
    }
  }

  // The shares done up to the sync point are counted again each time, as a late report may add a
  // fill from before it. m_SyncPointBusy holds this back while it is not zero.
  if (m_run.m_StrategySyncPointTime_secPastMidnight > 0 && m_run.m_SyncPointBusy == 0) {
    m_run.QuantityDonePriorToStrategySyncPointTime =
        GetMyVolumeSince0930(m_run.m_StrategySyncPointTime_secPastMidnight);
    m_run.m_SharesDoneAtSyncPoint = m_run.QuantityDonePriorToStrategySyncPointTime;
  }
  ++m_accounting.m_HistCalcCum_ms[VwapEventsBucket(static_cast<int64_t>(plat::GetTickCount64() - started))];

  // Shares that children of other origin have filled or still hold open since the sync point. For
  // an intraday child with 300 done and 200 open this is 500, and a further fill of 100 leaves it
  // at 500, so only a real change in size triggers an adjustment.
  const int32_t ignoreBefore = m_secondSettings.m_ManualSlave_IgnoreQuantity;
  m_secondSettings.m_ManualSlave_IgnoreQuantity =
      m_secondSettings.IgnoreManualSlaves
          ? VwapClampToInt32(int64_t{m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint} +
                             m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint)
          : 0;
  if (m_secondSettings.m_ManualSlave_IgnoreQuantity != ignoreBefore) {
    BugOutLog(2, kVwapEventsSource, __LINE__,
              "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies[%s]()  m_ManualSlave_IgnoreQuantity ( %d ) == "
              "m_ManualSlave_Done_Quantity_afterSyncPoint ( %d ) + m_ManualSlave_Lvs_Quantity_afterToSyncPoint ( %d ) "
              "has changed from %d",
              m_Name.c_str(), m_secondSettings.m_ManualSlave_IgnoreQuantity,
              m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint,
              m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint, ignoreBefore);
    SettingAdjustment("IgnoreManualSlaveQuantity");
  }
  // A change at the closing auction shifts how much is left for the day. The flag makes the next
  // timer pass work out the adjustment, outside this accounting.
  if (m_run.m_MyVolumeOnClose_Done != closeDoneBefore || m_run.m_MyVolumeOnClose_CXL != closeCancelledBefore ||
      m_run.m_MyVolumeOnClose_InTheMarket != closeInMarketBefore) {
    SettingAdjustment("MarketOnCloseQuantity");
    m_run.m_AdjustmentPending = true;
  }

  // Intraday shares only, unlike GetMyExecutedQuantity, which adds the opening auction. It is read
  // before the state change, during which the arrays may be rebuilt.
  const int32_t result =
      m_perMinute.m_MyCumulativeExecutedByMinute[static_cast<size_t>(m_run.m_LastOwnDataMinuteIndex)];
  // The guard is released before the change to Done, because the state handler calls the
  // accounting again and needs a full pass instead of the short answer given while busy.
  release.busy = false;
  // The state changes last, on an accounting that is whole.
  if (done)
    ChangeState(kDoneState);
  return result;
}

// Goes over the children twice, first to learn the clock skew and then to sum orders and fills.
// Most sums go into the record, but the auction totals, the manual quantities, the fill prices and
// the per-second volume go straight into the members, which the caller must have cleared.
int32_t Strategy_VWAP::CalcMyCumulativeVolumesAndMonies(MasterOrder &master, EventsAccounting &record) {
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  const int32_t nowMinute = MinuteIndexOf(now);

  // The order time that opened this run.
  int32_t runStart = m_run.m_StartOfThisRun_secondsPastMidnight - 1;
  // The remembered first child gives the border only while the parent still holds it. Its entry
  // stamp less 5 seconds is used, so a stamp of 10:00:05 gives 10:00:00, or its order time less 1
  // second when it has no stamp. Orders stamped before the border count as work of an earlier run.
  if (m_run.m_pFirstChildOfRun != nullptr && master.HasSlave(*m_run.m_pFirstChildOfRun)) {
    if (DotOrder *order = m_run.m_pFirstChildOfRun->GetOrder()) {
      const plat::FileTime stamp = order->GetEntryFileTime();
      runStart =
          stamp != 0 ? SecondsPastMidnightOfOrderTime(&stamp) - 5 : VwapSecondsOfHhmmss(order->GetTimeNumber()) - 1;
    }
  }
  if (runStart != m_run.orderTime_for_start_of_this_run && dov::GetBugOutTraceLevel() > 5)
    BugOutLog(4, kVwapEventsSource, __LINE__,
              "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies[%s]() orderTime_for_start_of_this_run changed from %s "
              "to %s",
              m_Name.c_str(), FormatHHMMSS(m_run.orderTime_for_start_of_this_run).c_str(),
              FormatHHMMSS(runStart).c_str());
  m_run.orderTime_for_start_of_this_run = runStart;
  // A border more than 70 seconds after the recorded start does not fit that start. It is used all
  // the same, and the flag keeps the message from repeating on each accounting.
  if (runStart > m_run.m_StartOfThisRun_secondsPastMidnight + 70 && !m_EventsRunStartLogged) {
    m_EventsRunStartLogged = true;
    BugOutLog(1, kVwapEventsSource, __LINE__,
              "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies[%s]() orderTime_for_start_of_this_run is %s but this "
              "run started at %s",
              m_Name.c_str(), FormatHHMMSS(runStart).c_str(),
              FormatHHMMSS(m_run.m_StartOfThisRun_secondsPastMidnight).c_str());
  }

  // The clock skew the children's acknowledgements show.
  int32_t estimate = m_ClockSkewFromMySlaves;
  for (const std::unique_ptr<SlaveOrder> &child : master.GetSlaves()) {
    // A child without a known value takes no part, and neither does one beyond the limit of 300
    // seconds.
    const int32_t skew = child->GetSecondsSinceSend();
    if (skew == kUnknownSeconds)
      continue;
    if (skew > kVwapEventsMaxChildSkew || skew < -kVwapEventsMaxChildSkew) {
      // The insertion succeeds only for a refusal not yet recorded, so the same child with the
      // same skew does not fill the log at each accounting.
      if (m_EventsSkewRefused.emplace(child->GetName(), skew).second)
        BugOutLog(1, kVwapEventsSource, __LINE__,
                  "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies(%s,..) clock skew of %d seconds from %s is not "
                  "taken",
                  m_Name.c_str(), skew, child->GetName().c_str());
      continue;
    }
    // The first child sets the estimate, and later ones move it by a tenth of the difference. With
    // an estimate of 10, a skew of 20 gives 11, while 15 gives 105 / 10 and stays at 10, as the
    // integer division drops the rest. One odd value therefore changes little.
    estimate = estimate == kUnknownSeconds ? skew : (skew + 9 * estimate) / 10;
  }
  m_ClockSkewFromMySlaves = estimate;
  if (estimate != kUnknownSeconds && m_pManager != nullptr) {
    // The manager holds one value for its strategies, and the reference writes straight into it.
    // It is smoothed in the same way, nine parts old to one part new, and starts with the first
    // estimate it gets.
    int32_t &consensus = m_pManager->m_AdjustmentForClockSkew_fromMySlaves_Consensus;
    const int32_t next = consensus == kUnknownSeconds ? estimate : (estimate + 9 * consensus) / 10;
    if (next != consensus)
      BugOutLog(2, kVwapEventsSource, __LINE__,
                "Strategy_VWAP::CalcMyCumulativeVolumesAndMonies(%s,..) "
                "adjustment_forClockSkew_fromMySlaves__Consensus: changed from %d to %d",
                m_Name.c_str(), consensus, next);
    consensus = next;
  }

  // The market close serves as the sign for "none found", since the search below looks for the
  // smallest time. After the loop it is turned back into 0.
  m_run.m_FirstChildOrderTime = kVwapMarketClose;
  const int32_t syncPoint = m_run.m_StrategySyncPointTime_secPastMidnight;
  for (const std::unique_ptr<SlaveOrder> &child : master.GetSlaves()) {
    DotOrder *order = child->GetOrder();
    // A child not yet acknowledged has nothing to account.
    if (order == nullptr) {
      record.pendingChildren = true;
      continue;
    }
    // The time of the child's first update is preferred. When it is 0, the order's own time number
    // is converted from its hhmmss form.
    int32_t orderTime = child->GetFirstUpdateTime();
    if (orderTime == 0)
      orderTime = VwapSecondsOfHhmmss(order->GetTimeNumber());
    if (orderTime >= kVwapEventsFirstChildFloor && orderTime < m_run.m_FirstChildOrderTime)
      m_run.m_FirstChildOrderTime = orderTime;
    // An order with this flag, which EventsOrderDataChange counts as rejected, adds neither sent
    // shares nor fills. Its time has already been considered for the first child above.
    if (order->GetFlagC())
      continue;

    const plat::FileTime stamp = order->GetEntryFileTime();
    const int32_t timeStamp =
        stamp != 0 ? SecondsPastMidnightOfOrderTime(&stamp) : VwapSecondsOfHhmmss(order->GetTimeNumber()) + 30;
    // An order in the market shows that the strategy was running in that minute, so the state
    // letters are set from there onward. This restores them when the figures are rebuilt from the
    // children.
    if (timeStamp >= m_run.m_FirstChildOrderTime)
      MarkStateFromMinute(timeStamp / 60, 'R');
    const double limitPrice = child->GetLimitPrice();
    const bool opening = VwapEventsIsOpening(*order);
    const bool closing = !opening && order->GetPriceText() == "MKT CLO";
    const bool intraday = !opening && !closing;
    // A child that carries another strategy key was not sent by this strategy and counts as
    // manual. Its shares are part of all the sums, and since the sync point they are also kept
    // apart, so that they can be ignored on request.
    const bool manual = child->GetStrategyKey() != m_SerialNumber;
    const bool afterSyncPoint = orderTime > syncPoint;
    const int32_t quantity = order->GetQuantity();
    const int64_t open = order->GetFlagC() ? 0 : std::max<int64_t>(0, static_cast<int64_t>(order->GetLeavesQuantity()));
    const int32_t orderMinute = MinuteIndexOf(orderTime);

    // Auction orders go only to their own totals. Their shares are not put into the sent figure of
    // any minute.
    if (opening)
      record.openingSent += quantity;
    else if (closing)
      record.closingSent += quantity;
    else {
      int32_t &sentInMinute = record.sent[static_cast<size_t>(orderMinute)];
      sentInMinute = VwapClampToInt32(int64_t{sentInMinute} + quantity);
      // A stamp that lies in the future, as clock differences can produce, counts as age 0 instead
      // of lowering the sum.
      record.workingQuantityAge += open * std::max(0, now - timeStamp);
      record.latestActivityTime = std::max(record.latestActivityTime, timeStamp);
      // Only what is still open is added here; the filled part of the same order is added with its
      // fills below.
      if (timeStamp < m_run.orderTime_for_start_of_this_run)
        record.quantityPreviouslyDoneOrStillOpen += open;
      if (manual && afterSyncPoint)
        m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint =
            VwapClampToInt32(m_secondSettings.m_ManualSlave_Lvs_Quantity_afterToSyncPoint + open);
    }

    // The last minute in which this order had a fill or a cancel, -1 when it had neither. It
    // decides how far the band of order prices reaches for an order that is closed.
    int32_t lastExecutionMinute = -1;
    const int32_t entries = order->GetFillCount();
    for (int32_t i = 0; i < entries; ++i) {
      // The status text sorts the entries: "UR OUT" is a cancel, a text beginning with B or S is a
      // fill, and any other entry is passed over.
      const std::string kind = order->GetFillStatusText(i);
      const int32_t fillQuantity = order->GetFillQuantity(i);
      const double price = order->GetFillPrice(i);
      // A price that is not a number would spoil the money sum from its minute to the end of the
      // day, and a negative quantity would take shares back. Such an entry is logged and left out,
      // while the other entries of the order still count.
      if (fillQuantity < 0 || !std::isfinite(price)) {
        BugOutLog(2, kVwapEventsSource, __LINE__,
                  "Strategy_VWAP[%s]::CalcMyCumulativeVolumesAndMonies() entry %d of %s refused: quantity %d",
                  m_Name.c_str(), i, child->GetName().c_str(), fillQuantity);
        continue;
      }
      // Opening fills get one fixed time, so they stay together in one minute however late the
      // report comes in.
      const int32_t t = opening ? kVwapEventsOpeningFillTime : VwapSecondsOfHhmmss(order->GetFillTime(i));
      const auto minute = static_cast<size_t>(MinuteIndexOf(t));
      if (kind == "UR OUT") {
        record.cancelled[minute] = VwapClampToInt32(int64_t{record.cancelled[minute]} + fillQuantity);
        if (opening)
          m_run.m_MyVolumeOnOpen_CXL = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnOpen_CXL} + fillQuantity);
        else if (closing)
          m_run.m_MyVolumeOnClose_CXL = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_CXL} + fillQuantity);
        lastExecutionMinute = std::max(lastExecutionMinute, static_cast<int32_t>(minute));
        continue;
      }
      if (kind.empty() || (kind[0] != 'B' && kind[0] != 'S'))
        continue;
      lastExecutionMinute = std::max(lastExecutionMinute, static_cast<int32_t>(minute));
      // These two times are not reset with the other figures. They only move forward, from one
      // accounting to the next.
      m_accounting.m_LastFillTime_secPastMidnight = std::max(m_accounting.m_LastFillTime_secPastMidnight, t);
      if (manual) {
        if (afterSyncPoint)
          m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint =
              VwapClampToInt32(int64_t{m_secondSettings.m_ManualSlave_Done_Quantity_afterSyncPoint} + fillQuantity);
        m_accounting.m_LastManualSlave_secPastMidnight = std::max(m_accounting.m_LastManualSlave_secPastMidnight, t);
      }
      // Shares and money of the opening are kept apart, and the queries add them to the intraday
      // sums. The flag lets a strategy with nothing but opening fills still count as having own
      // data.
      if (opening) {
        m_run.m_MyVolumeOnOpen_Done = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnOpen_Done} + fillQuantity);
        m_run.m_MyMoneyOnOpen_Done += fillQuantity * price;
        record.openingFills = true;
      } else if (closing) {
        m_run.m_MyVolumeOnClose_Done = VwapClampToInt32(int64_t{m_run.m_MyVolumeOnClose_Done} + fillQuantity);
      }
      // Splits off the fills on orders of an earlier run. Opening fills are left out, since they
      // have their own totals.
      if (!opening && timeStamp < m_run.orderTime_for_start_of_this_run) {
        record.quantityDoneOnOrdersSentPriorToMyStartTime += fillQuantity;
        record.moneyDoneOnOrdersSentPriorToMyStartTime += fillQuantity * price;
        record.quantityPreviouslyDoneOrStillOpen += fillQuantity;
      }
      if (intraday) {
        record.executed[minute] = VwapClampToInt32(int64_t{record.executed[minute]} + fillQuantity);
        record.money[minute] += fillQuantity * price;
        // The per-second array is optional. The per-minute sums do not depend on it.
        if (m_perSecond.m_MyVolumePerSecond) {
          int32_t &second = m_perSecond.m_MyVolumePerSecond[SecondIndexFrom(t)];
          second = VwapClampToInt32(int64_t{second} + fillQuantity);
        }
        record.latestActivityTime = std::max(record.latestActivityTime, t);
      }
      // A price of 0 must not reach the band, where a low of 0 means that the minute is still
      // empty.
      if (price > 0)
        VwapEventsWiden(m_perMinute.m_MyFillPriceHighByMinute, m_perMinute.m_MyFillPriceLowByMinute,
                        static_cast<int32_t>(minute), price);
    }

    // A limit price counts for each minute in which the order stood in the market: up to now while
    // shares are open, otherwise to its last fill or cancel, and at least its own minute. An order
    // sent in minute 40 and filled in minute 43 covers 40 to 43. Orders without a limit price
    // leave no band.
    if (limitPrice > 0) {
      const int32_t last = open > 0 ? nowMinute : std::max(lastExecutionMinute, orderMinute);
      for (int32_t m = orderMinute; m <= last; ++m)
        VwapEventsWiden(record.orderPriceHigh, record.orderPriceLow, m, limitPrice);
    }
  }

  // Turns the marker back into 0 when no child was found. A child timed within the last second
  // before the open is moved up to the open itself.
  if (m_run.m_FirstChildOrderTime == kVwapMarketClose)
    m_run.m_FirstChildOrderTime = 0;
  else if (m_run.m_FirstChildOrderTime > 100 && m_run.m_FirstChildOrderTime < kVwapMarketOpen)
    m_run.m_FirstChildOrderTime = kVwapMarketOpen;
  return static_cast<int32_t>(std::min<size_t>(master.GetSlaves().size(), std::numeric_limits<int32_t>::max()));
}

// --- own-volume queries

int32_t Strategy_VWAP::EventsQueryMinute() const {
  // A finished run is read at its finish, so intraday fills in later minutes do not change its
  // result. Otherwise the last minute with own data is read, held within the axis even when the
  // index is still -1.
  if (m_RunFinishSeconds > 0)
    return MinuteIndexOf(m_RunFinishSeconds);
  return std::clamp(m_run.m_LastOwnDataMinuteIndex, 0, kVwapLastMinuteIndex);
}

// Intraday shares up to the query minute plus those done at the opening auction. The per-minute
// arrays leave the auction out, so adding it here counts nothing twice.
int32_t Strategy_VWAP::GetMyExecutedQuantity() {
  if (m_run.m_LastOwnDataMinuteIndex < 0)
    return 0;
  return VwapClampToInt32(
      int64_t{m_perMinute.m_MyCumulativeExecutedByMinute[static_cast<size_t>(EventsQueryMinute())]} +
      m_run.m_MyVolumeOnOpen_Done);
}

// Must follow the same rule as the quantity, with the same minute and the same opening part,
// because the average price divides one by the other.
double Strategy_VWAP::GetMyExecutedMoney() {
  if (m_run.m_LastOwnDataMinuteIndex < 0)
    return 0;
  return m_perMinute.m_MyCumulativeMoneyByMinute[static_cast<size_t>(EventsQueryMinute())] + m_run.m_MyMoneyOnOpen_Done;
}

// Answers 0 while nothing is executed, which also keeps the division from meeting a zero quantity.
double Strategy_VWAP::GetMyAveragePrice() {
  const int32_t quantity = GetMyExecutedQuantity();
  return quantity > 0 ? GetMyExecutedMoney() / quantity : 0;
}

double Strategy_VWAP::GetMyVWAPAtMinute(int32_t minutesAfter0930) {
  if (m_run.m_LastOwnDataMinuteIndex < 0)
    return 0;
  // The arrays begin at 9:00, so minute 0 after 9:30 has index 30. Requests off either end are
  // drawn to the nearest minute on the axis. Shares from the opening auction are not part of this
  // price.
  const auto minute = static_cast<size_t>(std::clamp<int64_t>(int64_t{minutesAfter0930} + 30, 0, kVwapLastMinuteIndex));
  const int32_t quantity = m_perMinute.m_MyCumulativeExecutedByMinute[minute];
  return quantity > 0 ? m_perMinute.m_MyCumulativeMoneyByMinute[minute] / quantity : 0;
}

std::string Strategy_VWAP::GetExpectedFinishText() {
  // With shares open in the day's trading, the text remains an estimate even when the strategy
  // itself is no longer running.
  const bool openIntraday = m_pMasterOrder != nullptr && m_pMasterOrder->GetOpenQuantityIntraday() > 0;
  if (m_State == kRunning || openIntraday) {
    // The estimate is shown as 23:59 at the latest. An estimate of 0, or one before the start of
    // the strategy, gives an empty text instead of a misleading time.
    const int32_t expected = std::min(m_deployment.m_ExpectedFinishTime_secPastMidnight, 86340);
    if (m_deployment.m_ExpectedFinishTime_secPastMidnight > 0 &&
        expected >= m_run.m_StartOfStrategy_secondsPastMidnight)
      return FormatHHMMSS(expected) + " Est.";
    return {};
  }
  // The recorded finish comes first, then the last own activity and, failing both, the last second
  // with market data. The result is shown no later than the market close.
  int32_t finish = m_RunFinishSeconds;
  if (finish <= 0)
    finish = m_accounting.m_LastOwnActivityTime;
  if (finish <= 0)
    finish = m_run.m_LastMarketDataIndex + kVwapAxisStart;
  return FormatHHMMSS(std::min(finish, kVwapMarketClose));
}

// Minutes from the open to the finish, to now, or to the last known activity, in that order of
// preference. An end at 10:15 gives 45. The result lies between 1 and 390, the length of a regular
// session, so a caller can divide by it.
int32_t Strategy_VWAP::GetMinutesOfTradingDay() {
  int32_t end = 0;
  if (m_RunFinishSeconds > 0) {
    end = m_RunFinishSeconds;
  } else if (m_State == kRunning || (m_pMasterOrder != nullptr && m_pMasterOrder->GetOpenQuantityIntraday() > 0)) {
    end = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  } else if (m_accounting.m_LastOwnActivityTime > 0) {
    end = m_accounting.m_LastOwnActivityTime;
  } else {
    // The own minute index is turned into seconds of the day by adding the 540 minutes before
    // 9:00: index 60 becomes 600 minutes, which is 10:00.
    end = std::max((m_run.m_LastOwnDataMinuteIndex + 540) * 60, m_run.m_LastMarketDataIndex + kVwapAxisStart);
  }
  return std::clamp((end - kVwapMarketOpen) / 60, 1, 390);
}

// A small parent under the odd-lot setting may trade single shares. Otherwise the configured round
// lot applies, or 100 when none is set, so the result is at least 1.
int32_t Strategy_VWAP::GetOrderLot() {
  if (m_secondSettings.UseOddLotSizes && m_pMasterOrder != nullptr &&
      m_pMasterOrder->GetTotalQuantity() < kVwapEventsOddLotCutOff)
    return 1;
  return m_secondSettings.m_RoundLotSize > 0 ? m_secondSettings.m_RoundLotSize : 100;
}

int32_t Strategy_VWAP::GetMemoryLoadPercent() {
  return m_pManager != nullptr ? Roles().machine.GetProbe().GetMemoryLoadPercent() : 0;
}

// --- order events

void Strategy_VWAP::OnOrderDataChange(SlaveOrder &child, int32_t) { EventsOrderDataChange(&child); }

// Takes the event from a changed child, or null when the timer catches up a postponed accounting.
// An event that comes while a dialog is open is passed over; as the accounting starts from nothing
// each time, the next one takes in its fills as well.
void Strategy_VWAP::EventsOrderDataChange(SlaveOrder *child) {
  if (m_pOpenDialog != 0)
    return;
  MasterOrder *master = m_pMasterOrder;
  const bool childRejected = child != nullptr && child->GetOrder() != nullptr && child->GetOrder()->GetFlagC();
  // A single rejection does not pause anything. The parent must have at least two children, and
  // every one of them must be rejected; a child that has no order yet counts as not rejected,
  // because its outcome is open.
  if (childRejected && master != nullptr && master->GetSlaves().size() > 1 && m_State == kRunning) {
    bool allRejected = true;
    for (const std::unique_ptr<SlaveOrder> &each : master->GetSlaves())
      if (each->GetOrder() == nullptr || !each->GetOrder()->GetFlagC()) {
        allRejected = false;
        break;
      }
    if (allRejected) {
      AddToCommentary("%s", "!!!*!*!*!*!*!*  Strategy PAUSED  because all the child orders have been rejected !!!");
      StrategyLog("StrategyEngine[%s]::OnOrderDataChange()  %s   !!!*!*!*!*!*!*  Strategy PAUSED  because all the "
                  "child orders have been rejected !!!",
                  m_Name.c_str(), GetSymbol().c_str());
      // The pause comes before the notice and the message box, so the strategy has been stopped by
      // the time anyone is told.
      ChangeState(kPausedState);
      if (m_pManager != nullptr) {
        dov::NoticeMessage notice;
        notice.SetAttribute("Ord", master->GetName());
        notice.SetAttribute("Cust", master->GetCustomer());
        notice.SetAttribute("Sym", master->GetSymbol());
        notice.SetAttribute("NoticeText", "Strategy PAUSED because all child orders have been rejected");
        notice.SetAttribute("ErrLvl", "4");
        notice.SetAttribute("Tr", m_pManager->GetMyTrader());
        notice.SetAttribute("Br", m_pManager->GetMyBranch());
        if (!m_pManager->SendTypeXmsg("NOTICE", notice.Format()))
          BugOutLog(1, kVwapEventsSource, __LINE__, "Strategy_VWAP[%s]::SendTypeXMessage() Failed.", m_Name.c_str());
        Roles().notices.ErrBox("Strategy: " + m_Name + "\r\nMaster Order: " + master->GetName() +
                                   "\r\n\r\n!!!-- Strategy Paused --!!!\r\n\r\nChild Orders are being rejected",
                               "Slave Reject Limit reached");
      }
    }
  }
  // The flag is cleared before the accounting, not after, because the accounting sets it again
  // when it has to be postponed. The other order would lose that request.
  m_accounting.m_PendingOrderDataChange = false;
  CalcMyCumulativeVolumesAndMonies();
}

// Adds a shift of the PC clock to the known skew: a skew of 3 seconds and a shift of 60 give 63.
// An unknown skew stays unknown and is learned later from the children.
void Strategy_VWAP::OnTimeChange(int32_t secondsShifted) {
  m_PreviousClockSkew = m_ClockSkewFromMySlaves;
  BugOutLog(2, kVwapEventsSource, __LINE__, "StrategyEngine[%s]::OnTimeChange()  PC Clock has shifted by %d seconds",
            m_Name.c_str(), secondsShifted);
  // Both values belong to the clock as it was before the shift, so they are dropped. The start of
  // the run is then taken from its recorded start time instead of the first child.
  m_run.m_pFirstChildOfRun = nullptr;
  m_run.m_LastEnginePassTime = 0;
  if (m_ClockSkewFromMySlaves == kUnknownSeconds)
    return;
  // Summed in 64 bits so that an extreme shift cannot overflow before the range test. If the
  // result is refused, the old skew stays in use.
  const int64_t skew = int64_t{m_ClockSkewFromMySlaves} + secondsShifted;
  if (skew <= -kVwapEventsMaxTimeChange || skew >= kVwapEventsMaxTimeChange) {
    BugOutLog(1, kVwapEventsSource, __LINE__,
              "StrategyEngine[%s]::OnTimeChange()  a clock skew of %lld seconds is not taken; it stays %d",
              m_Name.c_str(), static_cast<long long>(skew), m_ClockSkewFromMySlaves);
    return;
  }
  BugOutLog(2, kVwapEventsSource, __LINE__,
            "StrategyEngine[%s]::OnTimeChange()  Adjustment for Clock Skew changed from %d seconds to %d seconds",
            m_Name.c_str(), m_ClockSkewFromMySlaves, static_cast<int32_t>(skew));
  m_ClockSkewFromMySlaves = static_cast<int32_t>(skew);
}

// Prepares the strategy for its parent: accounting first, then the reference figures, destinations
// and history, then the order size, and at the end the settings record. Later steps use earlier
// ones, as the size depends on the remaining quantity that the accounting provides.
void Strategy_VWAP::OnMasterOrderAssigned() {
  if (m_pMasterOrder == nullptr)
    return;
  MasterOrder &master = *m_pMasterOrder;
  m_market.m_MarketIsOpen = dov::IsDuringMarketHours();
  BugOutLog(4, kVwapEventsSource, __LINE__, "StrategyEngine[%s]::OnMasterOrderAssigned()   %s %s %s %s", m_Name.c_str(),
            master.GetSide().c_str(),
            std::to_string(int64_t{master.GetTotalQuantity()} - master.GetCancelledQuantity()).c_str(),
            master.GetSymbol().c_str(), master.GetPriceText().c_str());
  m_run.m_Side = !master.GetSide().empty() && master.GetSide()[0] == 'B' ? 'B' : 'S';
  CalcMyCumulativeVolumesAndMonies();
  // The engine reports a change of the parent's quantity against these: the
  // figures at binding are no change.
  m_run.m_MasterTotalQuantity = master.GetTotalQuantity();
  m_run.m_MasterCancelledQuantity = master.GetCancelledQuantity();

  // Gives one particular customer code the "Ideal" benchmark when none is chosen, whatever the
  // case of its letters. A benchmark already set is left as it is.
  if (m_Benchmark.empty() && strcasecmp(master.GetCustomer().c_str(), "TRVNX") == 0)
    m_Benchmark = "Ideal";

  // Symbols that the station knows as Nasdaq ones get the manager's destinations for the two
  // auctions.
  if (m_pManager != nullptr && Roles().station.IsNasdaqSymbol(master.GetSymbol())) {
    m_deployment.m_NasdaqOpeningDestination = m_pManager->GetOtcMarketOnOpenDest();
    m_deployment.m_NasdaqClosingDestination = m_pManager->GetOtcMarketOnCloseDest();
  }

  if (m_secondSettings.m_HiddenOrderDestinations.empty()) {
    // Filled only when the list is empty, so destinations from the template win.
    std::string dests = ReadSetting(kHiddenOrderDestsRow);
    if (dests.empty())
      dests = "INET;BATS;";
    dests = dests.substr(0, 255);
    size_t from = 0;
    // Splits the text at the semicolons. "INET;BATS;" gives INET and BATS, and the empty piece at
    // the end is dropped, as are pieces of a single character. The last name needs no semicolon,
    // since a missing one is taken as the end of the text. Moving past the end finishes the loop.
    while (from <= dests.size()) {
      const size_t to = std::min(dests.find(';', from), dests.size());
      if (to - from > 1)
        m_secondSettings.m_HiddenOrderDestinations.push_back(dests.substr(from, to - from));
      from = to + 1;
    }
  }

  // Foreign strategies ask for no history. For others a request already under way for the symbol
  // is shared instead of being sent again, and the opening prints are requested only when a
  // setting depends on them.
  if (m_State != kForeignState && m_pManager != nullptr) {
    if (Strategy_TimeAndSales *history = m_pManager->GetTimeAndSalesClient()) {
      m_run.m_pHistory = history->FindSecurity(master.GetSymbol());
      if (m_run.m_pHistory == nullptr || !m_run.m_pHistory->IsBusy()) {
        m_run.m_pHistory = history->RequestHistory(master.GetSymbol());
        if (m_firstSettings.PercentOfAverageOpeningPrintMarketOnOpen != 0)
          history->RequestOpeningPrints(master.GetSymbol());
      }
    }
  }

  // The order size.
  const int32_t total = master.GetTotalQuantity();
  int32_t size = m_run.m_MyOrderSize;
  // For a random size the middle of the range stands for the typical order: 200 to 600 gives 400.
  // It is used for the estimates below and is not stored by this step.
  if (m_firstSettings.RandomizeQuantity && m_firstSettings.QuantityMaximum > 0 &&
      m_firstSettings.QuantityMinimum < m_firstSettings.QuantityMaximum)
    size = VwapClampToInt32((int64_t{m_firstSettings.QuantityMinimum} + m_firstSettings.QuantityMaximum) / 2);
  // Divides a small parent into a set number of orders: 900 shares in 10 orders make 90 each. With
  // 5 shares and 10 orders the number of orders is lowered to 5, so that each has one share. The
  // size is at least 1 even where the division gives 0.
  if (m_secondSettings.UseOddLotSizes && total < m_secondSettings.m_OddLotQuantityThreshold) {
    if (total > 1 && total < m_secondSettings.m_OddLotOrderCount)
      m_secondSettings.m_OddLotOrderCount = total;
    const int32_t share = m_secondSettings.m_OddLotOrderCount > 0 ? total / m_secondSettings.m_OddLotOrderCount : total;
    // A minimum above the share of one order would contradict the division, so it is lowered to
    // fit.
    if (m_firstSettings.QuantityMinimum > share)
      m_firstSettings.QuantityMinimum = share;
    size = std::max(share, 1);
    if (size != m_run.m_MyOrderSize) {
      m_run.m_MyOrderSize = size;
      m_firstSettings.OrderSize = size;
    }
  }

  // No more child orders than the day can carry: one order every 30 s.
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // With five minutes or less to the deadline, the order size is left as it is.
  if (m_run.m_DeadlineForCompletion_secPastMidnight - now > 300) {
    const int32_t remaining = GetRemainingQuantity();
    const int32_t slots = (m_run.m_DeadlineForCompletion_secPastMidnight - now) / 30;
    const int32_t lot = GetOrderLot();
    // With 3600 seconds left there are 120 slots. For 120000 remaining shares, 1000 per order are
    // needed; with a lot of 100 and a size of 200 that would be 600 orders, more than the 300
    // allowed, so the size is raised to 1000. The needed size is rounded down to whole lots.
    if (slots > 0 && remaining > 0) {
      const int32_t needed = remaining / slots;
      const int32_t larger = std::max(lot, size);
      if (needed > lot && needed > size && larger > 0 && remaining / larger > 300) {
        const int32_t rounded = lot > 0 ? needed / lot * lot : needed;
        if (rounded > lot) {
          AddToCommentary("Minimum Order Size has been auto-adjusted to %d to prevent an excess number of child orders",
                          rounded);
          m_run.m_MyOrderSize = rounded;
          m_firstSettings.OrderSize = rounded;
          // The maximum rises by as much as the minimum, which keeps the width of the random
          // range: 200 to 600 becomes 1000 to 1400 when the size is raised to 1000.
          if (m_firstSettings.QuantityMinimum > 0 && m_firstSettings.QuantityMinimum < rounded) {
            const int32_t raise = rounded - m_firstSettings.QuantityMinimum;
            m_firstSettings.QuantityMinimum = rounded;
            m_firstSettings.QuantityMaximum = VwapClampToInt32(int64_t{m_firstSettings.QuantityMaximum} + raise);
          }
        }
      }
    }
  }

  // Several tiers mean several price levels, so the setting that leaves out quantity beyond the
  // limit price is switched off before the tiers are set up.
  if (m_firstSettings.Scale_TierCount > 1) {
    SetIgnoreQuantityOutsideLimitPrice(false);
    Scale_Setup();
  }
  // Sent last, so that the record carries the sizes and limits as the steps above have changed
  // them.
  SendSettingsRecord();
}

// Opens the adjustment window unless one is open already. Exceptions are caught here as in the
// timer, and they halt the strategy instead of reaching the caller.
void Strategy_VWAP::OnAdjustStrategy() {
  try {
    if (m_pOpenDialog != 0)
      return;
    StrategyLog("StrategyEngine[%s]::OnAdjustStrategy()", m_Name.c_str());
    // The window links itself as the open dialog when it opens.
    if (m_pManager == nullptr || !Roles().screens.GetWindows().OpenVwapAdjust(GetKey()))
      BugOutLog(1, kVwapEventsSource, __LINE__, "StrategyEngine[%s]::OnAdjustStrategy()  Dialog Create failed!!",
                m_Name.c_str());
  } catch (const std::exception &error) {
    HaltAfterException(error.what());
  } catch (...) {
    HaltAfterException("unknown exception");
  }
}

// --- state changes

void Strategy_VWAP::MarkStateFromMinute(int32_t minute, char state) {
  // The minute counts from midnight, and 0 stands for now. From that minute to the end of the axis
  // each letter is overwritten, so the future shows the present state until the next change.
  if (minute == 0)
    minute = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves) / 60;
  const auto index = static_cast<size_t>(std::clamp<int64_t>(int64_t{minute} - 540, 0, kVwapLastMinuteIndex));
  constexpr auto kLast = static_cast<size_t>(kVwapLastMinuteIndex);
  // When this minute and the next already carry the letter, nothing is written. With 'R' from
  // 10:00 to 10:29 and 'P' from 10:30, marking 'R' at 10:10 leaves the pause in place, which
  // matters because the accounting marks again for each child.
  if (m_perMinute.m_MinuteStateLetters[index] == state &&
      (index == kLast || m_perMinute.m_MinuteStateLetters[index + 1] == state))
    return;
  for (size_t i = index; i <= kLast; ++i)
    m_perMinute.m_MinuteStateLetters[i] = state;
}

// Changes the state with a time given by the caller. The time is left in a member, which the state
// handler takes and clears. A time of 0 would read as none given. Such a change sends no new state
// record and does not start the strategy.
void Strategy_VWAP::ChangeStateAsOf(int32_t newState, int32_t secondsPastMidnight) {
  m_accounting.m_StateChangeTime = secondsPastMidnight;
  ChangeState(newState);
}

// Carries out what a new state requires. It may call ChangeState again itself, so newState can
// differ from the argument further down. The finish must be fixed before the final figures are
// read, and these must be known before the summary is sent.
void Strategy_VWAP::OnStrategyStateChanged(int32_t oldState, int32_t newState) {
  if (oldState == newState)
    return;
  Strategy::OnStrategyStateChanged(oldState, newState);
  // The profile is built once per run: a run that ends leaves the next one
  // to build it again from the history known by then. (A start that waits
  // for the open keeps the profile it built while pending.)
  if (oldState == kRunning)
    m_market.m_HistoryBuilt = false;
  if (newState == kStartPending)
    return;

  int32_t when = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  bool given = false;
  // The given time is cleared as soon as it is read, so that it cannot be applied to a later
  // change as well.
  if (m_accounting.m_StateChangeTime != 0) {
    when = m_accounting.m_StateChangeTime;
    m_accounting.m_StateChangeTime = 0;
    given = true;
  }

  // A start before the open or before the earliest start time becomes a pending one, which the
  // timer turns into Running later. From here on the comments and the record speak of the pending
  // state.
  if (newState == kRunning &&
      (when < kVwapMarketOpen || when < m_firstSettings.m_StartTimeMinimum_secondsPastMidnight)) {
    ChangeState(kStartPending);
    newState = kStartPending;
  }

  // A change to Running or Done works on fresh figures. One with a given time skips this unless it
  // is Done, whose final figures must be complete.
  if (!given || newState == kDoneState) {
    if (newState != kStartPending && newState != kPausedState)
      CalcMyCumulativeVolumesAndMonies();
  }
  if (newState == kDoneState) {
    Timer2_Stats();
  } else {
    // A foreign strategy gets no letters, commentary or records from here on.
    if (newState == kForeignState)
      return;
    if (newState == kPausedState)
      MarkStateFromMinute(when / 60, 'P');
    else if (newState == kRemovedState)
      MarkStateFromMinute(when / 60, 'X');
    // A strategy that goes straight to Paused without having run is not announced, and no record
    // is sent.
    if (oldState == kNeverStarted && newState == kPausedState)
      return;
  }

  AddToCommentary("Strategy State Changed from %s to %s      as of %d", GetStateName(oldState), GetStateName(newState),
                  VwapHhmmssOfSeconds(when));
  if (newState == kRunning) {
    MarkStateFromMinute(when / 60, 'R');
    Calculate___m_Duration_Seconds();
  }

  if (newState == kDoneState && oldState == kRunning) {
    // The finish is set first because the own-volume queries read at that time once it is known.
    // The last own activity is preferred over the moment of the change, which may be noticed
    // later. A finish already recorded is kept.
    if (m_RunFinishSeconds == 0)
      SetFinishingData(m_accounting.m_LastOwnActivityTime != 0 ? m_accounting.m_LastOwnActivityTime : when);
    if (m_pMasterOrder != nullptr)
      m_pMasterOrder->CancelAllSlaves();
    MarkStateFromMinute(when / 60, 'D');
    // Keeps the market volume as it stands at the end of the run, so the final percentage can be
    // told from a figure that no longer moves.
    m_accounting.m_FinalMarketVolume = GetMarketVolumeSinceStartOfStrategy();
    const double average = GetMyAveragePrice();
    const double marketVwap = GetMarketVWAPSinceStartOfStrategy();
    const int32_t executed = GetMyExecutedQuantity();
    AddToCommentary("Our Final Avg Price is %.4f, (market avg price %.4f)   our Exectuted Quantity of %d   (%.2f%%) "
                    "of mkt volume of %s",
                    average, marketVwap, executed,
                    m_accounting.m_FinalMarketVolume > 0 ? 100.0 * executed / m_accounting.m_FinalMarketVolume : 0,
                    dov::FormatWholeNumber(m_accounting.m_FinalMarketVolume, false).c_str());
    if (!m_Benchmark.empty()) {
      AddToCommentary(" . . . . benchmark type = %s . . . .", m_Benchmark.c_str());
      // This price needs the trade history, which arrives later. The request is made here, and the
      // timer's Done part works out the price and writes the summary again.
      if (strcasecmp(m_Benchmark.c_str(), "Ideal") == 0) {
        RequestSalesDetailFor_Ideal_Price_Benchmark();
      } else if (strcasecmp(m_Benchmark.c_str(), "VWAP") == 0) {
        // Buying at 10.00 against a market price of 10.05 gives 5 cents, which is better. For a
        // sale the sign is turned, as a lower average is then the worse result. Equal prices count
        // as better.
        double cents = (marketVwap - average) * 100;
        if (m_run.m_Side != 'B')
          cents = -cents;
        char amount[64];
        std::snprintf(amount, sizeof amount, "%.2f", std::fabs(cents));
        AddToCommentary("Our Final Avg Price is %s cents %s than the market VWAP from %s to %s", amount,
                        cents < 0 ? "Worse" : "Better",
                        FormatHHMMSS(m_run.m_StartOfStrategy_secondsPastMidnight).c_str(),
                        FormatHHMMSS(m_RunFinishSeconds).c_str());
      }
    }
    SendSummaryRecord();
    // Written now with what the run knows at its end; a pending "Ideal"
    // benchmark writes it again once worked out.
    WriteSummaryFile();
  }

  bool uploaded = false;
  int uploadCode = 0;
  std::string uploadError;
  if (newState == kDoneState) {
    AddToCommentary("%s", "*---- DONE -----*");
    // Only the end of a real run with logging asked for can send the log. A Done reached from
    // Paused or Pending does not.
    if (oldState == kRunning && m_LogRequested) {
      const int sendLog = ReadCheckedSetting(kSendLogHomeRow).value_or(0);
      if (sendLog == -2)
        WriteSetting(kSendLogHomeRow, 0);
      else if (sendLog != 0)
        m_accounting.m_SendLogHome = true;
      // The log may be closed already: a Done strategy's every log line
      // closes it.
      if (m_accounting.m_SendLogHome && !m_LogFileName.empty()) {
        const std::string file = m_LogFileName;
        if (m_hLogFile != nullptr)
          StrategyLog("StrategyEngine[%s]::OnStrategyStateChanged() Sending Log Home from file \"%s\"", m_Name.c_str(),
                      file.c_str());
        const std::string remoteHost = ReadSetting(kSendLogRemoteHostRow);
        if (!remoteHost.empty())
          BugOutLog(1, kVwapEventsSource, __LINE__,
                    "StrategyEngine[%s]::OnStrategyStateChanged() SendLogRemoteHost %s is not used: logs go to the "
                    "upload service's host",
                    m_Name.c_str(), remoteHost.c_str());
        if (m_pManager != nullptr) {
          // The service answers with an error text, and an empty one means success. The code 1
          // merely marks a failure for the record below.
          uploadError = Roles().uploads.UploadFileHome(file);
          uploadCode = uploadError.empty() ? 0 : 1;
          uploaded = true;
        }
      }
    }
  }

  // A change made for an earlier time is only entered in the books. It is not reported as new and
  // starts nothing.
  if (given)
    return;
  std::string sendHome;
  // The extra element is added only when an upload was tried and failed. After success the record
  // goes out without it.
  if (oldState == kRunning && m_LogRequested && uploaded && !uploadError.empty()) {
    char element[320];
    std::snprintf(element, sizeof element, "<SendHome rc=\"0x%X\" ErrMsg=\"%s\" />", static_cast<unsigned>(uploadCode),
                  VwapEventsAttributeText(uploadError).c_str());
    sendHome = element;
  }
  SendNewStateRecord(oldState, newState, sendHome.empty() ? nullptr : &sendHome);

  // A strategy set to Running goes on by itself, except on its very first start or while a dialog
  // is open. After a pause, a new sync point is set at this time, so that the schedule counts from
  // here instead of trying to catch up on the pause, and the time left is checked again.
  if (newState == kRunning && m_pOpenDialog == 0 && oldState != kNeverStarted) {
    if (oldState == kPausedState) {
      SetStrategySyncPointTime(when);
      CheckTimeLeftToComplete();
    } else {
      Start();
    }
  }
}

// --- texts for windows

std::string Strategy_VWAP::GetDescription() {
  // Joins one phrase per setting in use; a setting left at zero adds nothing. The text tells what
  // the strategy is set to do and contains no results.
  std::string text = m_TemplateName + " - ";
  char part[160];
  if (m_State == kPausedState) {
    std::snprintf(part, sizeof part, "%s!    ", GetStateName(m_State));
    text += part;
  }
  // A start that is not known may be negative and is shown as 0:00:00.
  const int32_t start = std::max(m_run.m_StartOfStrategy_secondsPastMidnight, 0);
  std::snprintf(part, sizeof part, "Started %d:%02d:%02d", start / 3600, (start / 60) % 60, start % 60);
  text += part;
  if (m_firstSettings.PercentMarketOnOpen != 0 && m_firstSettings.PercentMarketOnClose != 0) {
    std::snprintf(part, sizeof part, " %.1f%%/%.1f%% on Open/Close", m_firstSettings.PercentMarketOnOpen,
                  m_firstSettings.PercentMarketOnClose);
    text += part;
  } else if (m_firstSettings.PercentMarketOnOpen != 0) {
    std::snprintf(part, sizeof part, "%.1f%% at Open", m_firstSettings.PercentMarketOnOpen);
    text += part;
  } else if (m_firstSettings.PercentMarketOnClose != 0) {
    std::snprintf(part, sizeof part, "%.1f%% at Close", m_firstSettings.PercentMarketOnClose);
    text += part;
  }
  if (m_firstSettings.PercentGoAlong != 0) {
    std::snprintf(part, sizeof part, "  %.1f%% of market volume", m_firstSettings.PercentGoAlong);
    text += part;
  }
  if (m_firstSettings.Price_Mkt_Based_or_Pegged == 1) {
    // The side is 0 until a parent has been bound or accounted for, so it is then read from the
    // parent itself. With neither, the text is worded as for a sale.
    const bool buy = m_run.m_Side == 'B' || (m_run.m_Side == 0 && m_pMasterOrder != nullptr &&
                                             !m_pMasterOrder->GetSide().empty() && m_pMasterOrder->GetSide()[0] == 'B');
    const char *base = "";
    // Value 0 names the own side of the market, the bid for a buyer, and 1 the opposite side, the
    // ask for a buyer. For a seller the two are swapped.
    switch (m_firstSettings.Price_BidAskLastMid) {
    case 0:
      base = buy ? "Bid" : "Ask";
      break;
    case 1:
      base = buy ? "Ask" : "Bid";
      break;
    case 2:
      base = "Last";
      break;
    case 3:
      base = "Midpoint";
      break;
    default:
      break;
    }
    text += " Price: ";
    text += base;
    if (m_firstSettings.Price_MoreOrLessAgressive == 'L' || m_firstSettings.Price_MoreOrLessAgressive == 'M') {
      // More aggressive means paying more when buying and asking less when selling. So 'M' gives a
      // plus for a buy and a minus for a sale, and 'L' the reverse.
      const bool plus = (m_firstSettings.Price_MoreOrLessAgressive == 'M') == buy;
      std::snprintf(part, sizeof part, " %c", plus ? '+' : '-');
      text += part;
      if (m_firstSettings.Price_MoreOrLessAgressive_Cents > 0) {
        std::snprintf(part, sizeof part, " %.2f cent%s", m_firstSettings.Price_MoreOrLessAgressive_Cents,
                      m_firstSettings.Price_MoreOrLessAgressive_Cents > 1 ? "s" : "");
        text += part;
      }
      if (m_firstSettings.Price_MoreOrLessAgressive_Percent > 0) {
        std::snprintf(part, sizeof part, " %.2f%%", m_firstSettings.Price_MoreOrLessAgressive_Percent);
        text += part;
      }
    }
  }
  if (m_firstSettings.Convert2MktOrCxl_To > 0) {
    std::snprintf(part, sizeof part, " Convert-to-MKT after %d to %d sec.", m_firstSettings.Convert2MktOrCxl_From,
                  m_firstSettings.Convert2MktOrCxl_To);
    text += part;
  }
  if (m_firstSettings.Convert2MktOrCxl_TooFarAway_cents > 0) {
    std::snprintf(part, sizeof part, " Convert-to-MKT when %d cents away",
                  m_firstSettings.Convert2MktOrCxl_TooFarAway_cents);
    text += part;
  }
  return text;
}

std::string Strategy_VWAP::GetStatusText() {
  // Compares the own average with the market once both mean something: prices from 0.05 and at
  // least 100 shares on each side. Until then the description of the settings is shown instead.
  const double average = GetMyAveragePrice();
  const double marketVwap = GetMarketVWAPSinceStartOfStrategy();
  const int32_t marketVolume = GetMarketVolumeSinceStartOfStrategy();
  const int32_t executed = GetMyExecutedQuantity();
  std::string text;
  if (average >= 0.05 && marketVwap >= 0.05 && marketVolume >= 100 && executed >= 100) {
    char part[256];
    if (m_State == kPausedState) {
      std::snprintf(part, sizeof part, "%s!    ", GetStateName(m_State));
      text += part;
    }
    const int32_t start = std::max(m_run.m_StartOfStrategy_secondsPastMidnight, 0);
    // Turns the start into a twelve-hour time: 13 becomes 1 pm, and 12 stays 12 pm.
    int hour = start / 3600;
    const char *half = hour <= 11 ? "am" : "pm";
    if (hour > 12)
      hour -= 12;
    // Positive means better for either side: a buyer gains when his average is below the market's,
    // a seller when it is above.
    double cents = m_run.m_Side == 'B' ? (marketVwap - average) * 100 : (average - marketVwap) * 100;
    std::snprintf(part, sizeof part, "%s   Market VWAP from %d:%02d%s = %.4f (%.2f cents %s)", m_TemplateName.c_str(),
                  hour, (start / 60) % 60, half, marketVwap, std::fabs(cents), cents >= 0 ? "better" : "worse");
    text += part;
    const double percent = 100.0 * executed / marketVolume;
    // A share below a tenth of a percent is left out. The volume of at least 100 demanded above
    // keeps the division valid.
    if (percent >= 0.1) {
      std::snprintf(part, sizeof part, "we are %.2f%% of volume", percent);
      text += part;
    }
  } else {
    text = GetDescription();
  }
  return text.substr(0, 255);
}

// Compares the settings field by field, so a new setting that shapes the trading has to be added
// here, or two strategies that differ in it would pass as equal. Numbers must match exactly,
// without any tolerance.
bool Strategy_VWAP::HasSameSettings(const Strategy_VWAP &other) const {
  const bool same =
      m_firstSettings.PercentGoAlong == other.m_firstSettings.PercentGoAlong &&
      m_firstSettings.MinDurationMinutes == other.m_firstSettings.MinDurationMinutes &&
      m_firstSettings.TimeSlice == other.m_firstSettings.TimeSlice &&
      m_firstSettings.TrackLizt == other.m_firstSettings.TrackLizt &&
      m_firstSettings.m_TrackLizt_ID == other.m_firstSettings.m_TrackLizt_ID &&
      m_firstSettings.RandomizeQuantity == other.m_firstSettings.RandomizeQuantity &&
      m_firstSettings.IgnoreQuantityOutsideLimitPrice == other.m_firstSettings.IgnoreQuantityOutsideLimitPrice &&
      m_firstSettings.IgnoreVolumeSpikes == other.m_firstSettings.IgnoreVolumeSpikes &&
      m_firstSettings.StartTimeMinimum_HHMMSS == other.m_firstSettings.StartTimeMinimum_HHMMSS &&
      m_firstSettings.FinishTimeMaximum_HHMMSS == other.m_firstSettings.FinishTimeMaximum_HHMMSS &&
      m_firstSettings.DurationMinutes == other.m_firstSettings.DurationMinutes &&
      m_firstSettings.PercentMaxShow == other.m_firstSettings.PercentMaxShow &&
      m_firstSettings.SharesMaxShow == other.m_firstSettings.SharesMaxShow &&
      m_secondSettings.MaxShowForSlaves == other.m_secondSettings.MaxShowForSlaves &&
      m_firstSettings.Price_Mkt_Based_or_Pegged == other.m_firstSettings.Price_Mkt_Based_or_Pegged &&
      m_firstSettings.Price_BidAskLastMid == other.m_firstSettings.Price_BidAskLastMid &&
      m_firstSettings.Price_MoreOrLessAgressive == other.m_firstSettings.Price_MoreOrLessAgressive &&
      m_firstSettings.Price_MoreOrLessAgressive_Cents == other.m_firstSettings.Price_MoreOrLessAgressive_Cents &&
      m_firstSettings.Price_MoreOrLessAgressive_Percent == other.m_firstSettings.Price_MoreOrLessAgressive_Percent &&
      m_firstSettings.DynamicAggressivenessAdjustment == other.m_firstSettings.DynamicAggressivenessAdjustment &&
      m_firstSettings.RandomizePriceCentsBelow == other.m_firstSettings.RandomizePriceCentsBelow &&
      m_firstSettings.Convert2MktOrCxl_From == other.m_firstSettings.Convert2MktOrCxl_From &&
      m_firstSettings.Convert2MktOrCxl_To == other.m_firstSettings.Convert2MktOrCxl_To &&
      m_firstSettings.Convert2MktOrCxl_CXL == other.m_firstSettings.Convert2MktOrCxl_CXL &&
      m_firstSettings.Convert2MktOrCxl_MKT == other.m_firstSettings.Convert2MktOrCxl_MKT &&
      m_firstSettings.Convert2MktOrCxl_TooFarAway_cents == other.m_firstSettings.Convert2MktOrCxl_TooFarAway_cents &&
      m_firstSettings.ReloadAfterDelay_Low == other.m_firstSettings.ReloadAfterDelay_Low &&
      m_firstSettings.ReloadAfterDelay_High == other.m_firstSettings.ReloadAfterDelay_High &&
      m_Destination == other.m_Destination &&
      m_secondSettings.MinQuantityForSlaves == other.m_secondSettings.MinQuantityForSlaves &&
      m_secondSettings.VolumeIncrementToIgnore == other.m_secondSettings.VolumeIncrementToIgnore &&
      m_secondSettings.UseOddLotSizes == other.m_secondSettings.UseOddLotSizes;
  if (!same)
    return false;
  // Odd-lot strategies size their own orders from the parent's quantity.
  auto oddLot = [](const Strategy_VWAP &strategy) {
    return strategy.m_pMasterOrder != nullptr && strategy.m_pMasterOrder->GetTotalQuantity() < kVwapEventsOddLotCutOff;
  };
  // It is enough that one of the two parents is below 1400 shares. The quantity limits are then
  // not compared, because binding may have changed them to fit that parent.
  if (m_secondSettings.UseOddLotSizes && (oddLot(*this) || oddLot(other)))
    return true;
  return m_firstSettings.QuantityMinimum == other.m_firstSettings.QuantityMinimum &&
         m_firstSettings.QuantityMaximum == other.m_firstSettings.QuantityMaximum;
}

} // namespace qel
