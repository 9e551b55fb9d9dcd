/*
 * Builds a VWAP strategy from its template's properties and answers how much it and the market
 * have traded by a given second of the day. Construction runs in a fixed order: read the settings,
 * settle the ones that depend on each other, work out the offset from local to New York time,
 * convert the start and finish with it, then allocate the per-second arrays. The setters compare a
 * new value with the stored one first and pass a change on through SettingAdjustment. The volume
 * queries turn a time of day into an index on one shared per-second axis and read arrays that
 * start out as zeros.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <strings.h>
#include <utility>

#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kVwapModelSource = "Strategy_VWAP";
constexpr int32_t kVwapModelSecondsPerDay = 86400;
// A clock correction is seconds or minutes: half a day more is the clock
// passing midnight between two reads.
constexpr int32_t kVwapModelHalfDay = 43200;
// Below this many running or starting strategies, with room on the disk and
// in memory, every VWAP strategy keeps its own log.
constexpr int kVwapModelLogStrategyLimit = 15;
// Compared with a strict greater-than, so exactly this many free bytes is not enough.
constexpr int64_t kVwapModelLogFreeDiskBytes = 300000000;
constexpr int kVwapModelLogMemoryLoadLimit = 80;
// The market curve counts as filled at a second from this volume on.
constexpr int32_t kVwapModelFilledVolumeFloor = 100;

} // namespace

// --- time texts and clocks

int32_t VwapClampToInt32(int64_t value) {
  // The clamp runs in 64 bits before the cast, so a sum of 3000000000 becomes 2147483647 instead
  // of wrapping to a negative number.
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Splits the decimal digits in pairs: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215. Nothing is
// validated here, so 97500 counts 75 minutes and gives 36900.
int32_t VwapSecondsOfHhmmss(int32_t hhmmss) {
  return (hhmmss / 10000) * 3600 + ((hhmmss % 10000) / 100) * 60 + hhmmss % 100;
}

// Inverse of VwapSecondsOfHhmmss for a time of day: 34215 gives 93015. Hours are not wrapped at
// 24, so 90000 seconds gives 250000.
int32_t VwapHhmmssOfSeconds(int32_t seconds) {
  return (seconds / 3600) * 10000 + ((seconds / 60) % 60) * 100 + seconds % 60;
}

// Minutes run on past 59 because there is no hour field: 3725 seconds prints as 62:05.
std::string FormatMMSS(int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string FormatHHMMSS(int32_t seconds) {
  // Minutes are what is left after these hours are taken out: 34215 seconds is 570 minutes, less 9
  // * 60 leaves 30, so the text is 09:30:15.
  const int32_t hours = std::clamp(seconds / 3600, 0, 23);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, seconds / 60 - hours * 60, seconds % 60);
  return text;
}

// Reads the time of day as the file time holds it, with no zone or clock correction. A time that
// cannot be converted gives 0, which callers cannot tell from midnight.
int32_t SecondsPastMidnightOfFileTime(plat::FileTime time) {
  plat::SystemTime fields;
  if (!plat::FileTimeToSystemTime(time, fields))
    return 0;
  return fields.wHour * 3600 + fields.wMinute * 60 + fields.wSecond;
}

// The computer's own wall clock, without the New York offset that the strategy's start and finish
// times carry.
int32_t LocalSecondsPastMidnight() {
  plat::SystemTime fields;
  plat::GetLocalTime(fields);
  return fields.wHour * 3600 + fields.wMinute * 60 + fields.wSecond;
}

int32_t VwapTruncateToInt32(double value) {
  // NaN has to be caught first: it compares false with both bounds, so the clamp would hand it on
  // to a cast that is undefined for it. Infinities end at the int32_t limits, and ordinary values
  // lose their fraction toward zero, so -2.7 gives -2.
  if (std::isnan(value))
    return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

// Index of the second itself, used as the first index of a sum. The subtraction is done in 64 bits
// so that an extreme input cannot overflow before the clamp brings it onto the axis.
int32_t Strategy_VWAP::SecondIndexFrom(int32_t secondsPastMidnight) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{secondsPastMidnight} - kVwapAxisStart, 0, kVwapLastSecondIndex));
}

// One past the index of the given second, for use as the exclusive end of a loop: summing while i
// is below it includes that second. A time before the axis gives 0, which leaves such a loop
// empty.
int32_t Strategy_VWAP::SecondIndexThrough(int32_t secondsPastMidnight) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{secondsPastMidnight} - (kVwapAxisStart - 1), 0, kVwapLastSecondIndex));
}

// Minutes count from 09:00, which is minute 540 of the day: 09:30:59 is 34259 seconds, 570 whole
// minutes, so index 30.
int32_t Strategy_VWAP::MinuteIndexOf(int32_t secondsPastMidnight) {
  // Division toward zero, as the rest of the engine divides: any time before
  // 09:00 lands on minute 0 either way.
  return std::clamp(secondsPastMidnight / 60 - 540, 0, kVwapLastMinuteIndex);
}

// An order without a time counts as happening now. Otherwise the manager's clock skew is added to
// the order's time of day, and the sum is not wrapped at midnight.
int32_t Strategy_VWAP::SecondsPastMidnightOfOrderTime(const plat::FileTime *orderTime) {
  if (orderTime == nullptr)
    return GetSecondsPastMidnight_Now(kUnknownSeconds);
  // Stays 0 without a manager or while the skew is unknown, because kUnknownSeconds is a marker
  // and must not enter the sum.
  int32_t adjustment = 0;
  if (m_pManager != nullptr && m_pManager->m_AdjustmentForClockSkew_secondsPastMidnight != kUnknownSeconds)
    adjustment = m_pManager->m_AdjustmentForClockSkew_secondsPastMidnight;
  return SecondsPastMidnightOfFileTime(*orderTime) + adjustment;
}

// --- construction

Strategy_VWAP::Strategy_VWAP(StrategyTemplate &source) : Strategy(source) {
  BugOutLog(2, kVwapModelSource, __LINE__, "Strategy_VWAP::Strategy_VWAP(..) strategy %d", m_SerialNumber);
  // Has to come first: the steps below correct and combine the values it stores, and
  // CheckDownTickVolumeApplies depends on PercentGoAlong.
  ReadSettings();

  // The eligibility flags take the template's values without an adjustment:
  // nothing has been sent yet that could be told of a change.
  const bool goAlong = m_firstSettings.PercentGoAlong > 0;
  m_firstSettings.IgnoreQuantityOutsideLimitPrice =
      goAlong && IsYes(m_Properties.GetProperty("IgnoreQuantityOutsideLimitPrice"));
  // Both 0 and -1 pass this test, so a strategy that has no parent order yet keeps the template's
  // wish.
  m_firstSettings.IgnoreDownTickVolumeForShorts =
      CheckDownTickVolumeApplies() != 1 && IsYes(m_Properties.GetProperty("IgnoreDownTickVolumeForShorts"));

  // Settings that cannot describe a scale describe none.
  if ((m_firstSettings.Scale_PriceIncrement == 0 && m_firstSettings.Scale_PriceRangePercent == 0) ||
      m_firstSettings.Scale_TierCount == 0) {
    // All four are cleared together so that no half-described scale remains. Five tiers with
    // neither an increment nor a range, for example, end as zero tiers.
    m_firstSettings.Scale_PriceIncrement = 0;
    m_firstSettings.Scale_PriceRangePercent = 0;
    m_firstSettings.Scale_TierCount = 0;
    m_firstSettings.Scale_TierAllocMethod = 0;
  }
  // Zero and negative increments fall under this limit too and become 1.0.
  if (m_secondSettings.AggressivenessAdjustment_PriceIncrement < 0.01)
    m_secondSettings.AggressivenessAdjustment_PriceIncrement = 1.0;

  // Must run before the start and finish are converted below, since both add the offset it stores.
  SetClockOffset();
  // The template's start and finish are times on this computer's clock. One
  // that is no time of day is kept (the strategy then waits for it rather
  // than start early) and logged.
  for (const auto &[key, value] : {std::pair{"StartTimeMinimum_HHMMSS", m_firstSettings.StartTimeMinimum_HHMMSS},
                                   std::pair{"FinishTimeMaximum_HHMMSS", m_firstSettings.FinishTimeMaximum_HHMMSS}})
    if (value > 0 && (value / 10000 > 23 || value % 10000 / 100 > 59 || value % 100 > 59))
      BugOutLog(1, kVwapModelSource, __LINE__, "Strategy_VWAP::Strategy_VWAP[%s]() %s=%d is no time of day",
                m_TemplateName.c_str(), key, value);
  // Local time plus offset gives New York time: 83000 is 30600 seconds, and with an offset of 3600
  // it becomes 34200, which is 09:30. A setting of 0 or less leaves the seconds field as it was.
  if (m_firstSettings.StartTimeMinimum_HHMMSS > 0)
    m_firstSettings.m_StartTimeMinimum_secondsPastMidnight =
        VwapSecondsOfHhmmss(m_firstSettings.StartTimeMinimum_HHMMSS) + m_firstSettings.m_LocalToNewYorkOffset_seconds;
  if (m_firstSettings.FinishTimeMaximum_HHMMSS > 0)
    m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight =
        VwapSecondsOfHhmmss(m_firstSettings.FinishTimeMaximum_HHMMSS) + m_firstSettings.m_LocalToNewYorkOffset_seconds;

  // May turn on this strategy's own log, depending on how loaded the machine is.
  CheckResources();

  m_run.m_StartOfThisRun_secondsPastMidnight = GetSecondsPastMidnight_Now(kUnknownSeconds);

  // Allocated once here so that no engine pass allocates; zero-filled.
  m_perSecond.m_MarketCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  // The arrays have the same length and the same index for a second, so an index found in the
  // volume curve can be used directly in the money curve.
  m_perSecond.m_MarketCumulativeMoney = std::make_unique<double[]>(kVwapSecondsPerArray);
  m_perSecond.m_DownTickCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_perSecond.m_OutsideLimitCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_perSecond.m_MyVolumePerSecond = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_perSecond.m_LastPriceBySecond = std::make_unique<float[]>(kVwapSecondsPerArray);
  m_perSecond.m_SpikeIgnoredCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  // Blanks with a closing zero, so the letters can be read as a C string from the start.
  m_perMinute.m_MinuteStateLetters.fill(' ');
  m_perMinute.m_MinuteStateLetters.back() = '\0';

  // The date is New York's, which can differ from this computer's around midnight. If the
  // conversion fails, the stored date is left alone.
  plat::SystemTime newYork;
  if (plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), newYork))
    m_run.m_Date_YYYYMMDD = newYork.wYear * 10000 + newYork.wMonth * 100 + newYork.wDay;

  // Raises the maximum before any quantity is drawn, so the range is never upside down: a minimum
  // of 500 with a maximum of 0 becomes 500 to 500.
  if (m_firstSettings.QuantityMaximum < m_firstSettings.QuantityMinimum)
    m_firstSettings.QuantityMaximum = m_firstSettings.QuantityMinimum;
  // Without a positive minimum nothing is drawn here, even when randomizing is switched on.
  if (m_firstSettings.RandomizeQuantity && m_firstSettings.QuantityMinimum > 0)
    RandomizeQuantityOfNextOrderToBeSent();
}

// The per-second arrays are held by unique_ptr and free themselves. The base destructor runs after
// this body, so the window handle is only dropped here and no window is closed.
Strategy_VWAP::~Strategy_VWAP() {
  BugOutLog(2, kVwapModelSource, __LINE__, "Strategy_VWAP[%s]::~Strategy_VWAP(..) destroy strategy %d", m_Name.c_str(),
            m_SerialNumber);
  // The base tells the windows that the strategy is gone, the status window
  // among them.
  m_run.m_pStatusWindow = 0;
}

// Copies the template's properties into the two settings groups, mostly as they stand. Values that
// depend on others, such as the scale and the quantity range, are settled afterwards in the
// constructor. It also resets some run state, so a second call would do more than reload settings.
void Strategy_VWAP::ReadSettings() {
  auto number = [this](const char *key) { return m_Properties.GetProperty(key).GetDouble(); };
  auto whole = [this](const char *key) { return m_Properties.GetProperty(key).GetInt(); };
  auto flag = [this](const char *key) { return IsYes(m_Properties.GetProperty(key)); };

  m_firstSettings.PercentMarketOnOpen = number("PercentMarketOnOpen");
  m_firstSettings.PercentMarketOnClose = number("PercentMarketOnClose");
  m_firstSettings.PercentOfAverageOpeningPrintMarketOnOpen = number("PercentOfAverageOpeningPrintMarketOnOpen");
  m_firstSettings.OrderSize = whole("OrderSize");
  // A size of zero or less becomes 100, and the running order size below is taken only after that
  // correction.
  if (m_firstSettings.OrderSize < 1)
    m_firstSettings.OrderSize = 100;
  m_run.m_MyOrderSize = m_firstSettings.OrderSize;
  // These two are fixed numbers, not read from the template.
  m_secondSettings.m_OddLotOrderCount = 14;
  m_secondSettings.m_OddLotQuantityThreshold = 1400;
  m_firstSettings.PercentGoAlong = number("PercentGoAlong");
  m_firstSettings.IgnoreMyVolumeForPercentGoAlong = flag("IgnoreMyVolumeForPercentGoAlong");
  m_firstSettings.QuantityMinimum = whole("QuantityMinimum");
  m_firstSettings.QuantityMaximum = whole("QuantityMaximum");
  m_firstSettings.RandomizeQuantity = flag("RandomizeQuantity");
  m_firstSettings.DurationMinutes = number("DurationMinutes");
  m_firstSettings.MinDurationMinutes = whole("MinDurationMinutes");
  m_firstSettings.StartTimeMinimum_HHMMSS = whole("StartTimeMinimum_HHMMSS");
  m_firstSettings.FinishTimeMaximum_HHMMSS = whole("FinishTimeMaximum_HHMMSS");
  m_firstSettings.TimeSlice = flag("TimeSlice");
  m_firstSettings.TrackLizt = flag("TrackLizt");
  m_firstSettings.IgnoreVolumeSpikes = flag("IgnoreVolumeSpikes");
  m_firstSettings.AvoidRemovingLiquidity = flag("AvoidRemovingLiquidity");
  m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS = whole("AvoidRemovingLiquidityUntil_HHMMSS");
  // Zero means no end time was given. With the option on, it then ends at 15:55:00, written as the
  // digits 155500.
  if (m_firstSettings.AvoidRemovingLiquidity && m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS == 0)
    m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS = 155500;
  m_firstSettings.BelieveTodaysVolume_Factor = number("BelieveTodaysVolume_Factor");
  m_firstSettings.Price_Mkt_Based_or_Pegged = whole("Price_Mkt_Based_or_Pegged");
  m_firstSettings.Price_BidAskLastMid = whole("Price_BidAskLastMid");
  const std::string &aggressive = m_Properties.GetProperty("Price_MoreOrLessAgressive").Value;
  // Only the first character counts. An empty text gives 0.
  m_firstSettings.Price_MoreOrLessAgressive = aggressive.empty() ? 0 : aggressive[0];
  m_firstSettings.Price_MoreOrLessAgressive_Cents = number("Price_MoreOrLessAgressive_Cents");
  m_firstSettings.Price_MoreOrLessAgressive_Percent = number("Price_MoreOrLessAgressive_Percent");
  m_firstSettings.DynamicAggressivenessAdjustment = flag("DynamicAggressivenessAdjustment");
  // IgnoreQuantityOutsideLimitPrice and IgnoreDownTickVolumeForShorts follow
  // in the constructor: they depend on PercentGoAlong.
  m_firstSettings.Convert2MktOrCxl_MKT = flag("Convert2MktOrCxl_MKT");
  m_firstSettings.Convert2MktOrCxl_CXL = flag("Convert2MktOrCxl_CXL");
  m_firstSettings.Convert2MktOrCxl_From = whole("Convert2MktOrCxl_From");
  m_firstSettings.Convert2MktOrCxl_To = whole("Convert2MktOrCxl_To");
  m_firstSettings.Convert2MktOrCxl_TooFarAway_cents = whole("Convert2MktOrCxl_TooFarAway_cents");
  m_firstSettings.RandomizePriceCentsBelow = whole("RandomizePriceCentsBelow");
  m_firstSettings.StayWithinBidAsk = flag("StayWithinBidAsk");
  m_firstSettings.ReloadAfterDelay_Low = whole("ReloadAfterDelay_Low");
  m_firstSettings.ReloadAfterDelay_High = whole("ReloadAfterDelay_High");
  m_firstSettings.PercentMaxShow = number("PercentMaxShow");
  m_firstSettings.SharesMaxShow = whole("SharesMaxShow");
  m_firstSettings.SuperPeg_Discretion_cents = whole("SuperPeg_Discretion_cents");
  m_firstSettings.SuperPeg_MaxShowQty = whole("SuperPeg_MaxShowQty");
  m_firstSettings.SuperPeg_IgnoreQty = whole("SuperPeg_IgnoreQty");
  m_secondSettings.Destinations4RemovingLiquidity = m_Properties.GetProperty("Destinations4RemovingLiquidity").Value;
  m_secondSettings.MaxShowForSlaves = whole("MaxShowForSlaves");
  // The key and the member have different names here, and the value goes on the strategy itself
  // instead of a settings group.
  m_PartialQuantity = whole("PartialQuantityForMaster");
  m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent =
      number("IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
  m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent =
      number("IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
  m_secondSettings.MinQuantityForSlaves = whole("MinQuantityForSlaves");
  m_secondSettings.MaxPercentOfMarketVolume = number("MaxPercentOfMarketVolume");
  m_secondSettings.HiddenOrder = flag("HiddenOrder");
  m_secondSettings.IgnoreManualSlaves = flag("IgnoreManualSlaves");
  m_secondSettings.DynamicAggressivenessWeight = number("DynamicAggressivenessWeight");
  m_secondSettings.AggressivenessAdjustment_PriceIncrement = number("AggressivenessAdjustment_PriceIncrement");
  m_secondSettings.TriggerPrice = number("TriggerPrice");
  // The trigger starts as not reached and the last price as 0, whatever TriggerPrice says.
  m_run.m_TriggerReached = false;
  m_run.m_LastPrice = 0;
  m_secondSettings.IntoClose_Shares = whole("IntoClose_Shares");
  m_secondSettings.IntoClose_PercentOfOrder = number("IntoClose_PercentOfOrder");
  m_secondSettings.IntoClose_PercentOfAuction = number("IntoClose_PercentOfAuction");
  m_firstSettings.HostedStrategyStartupDelay = whole("HostedStrategyStartupDelay");
  m_firstSettings.Scale_TierCount = whole("Scale_TierCount");
  m_firstSettings.Scale_PriceIncrement = number("Scale_PriceIncrement");
  m_firstSettings.Scale_TierAllocMethod = whole("Scale_TierAllocMethod");
  m_firstSettings.Scale_PriceRangePercent = number("Scale_PriceRangePercent");
  m_secondSettings.UseOddLotSizes = flag("UseOddLotSizes");
  m_secondSettings.VolumeIncrementToIgnore = whole("VolumeIncrementToIgnore");
}

// Stores the seconds to add to a local time of day to get the strategy's New York time.
void Strategy_VWAP::SetClockOffset() {
  // The zones' difference by the one US rule, plus the correction the station
  // applies to its clock against the router's. Taking the difference of the
  // two times of day instead would be a day off whenever one clock has passed
  // midnight and the other has not.
  const int32_t zones = static_cast<int32_t>(dov::GetLocalTimeZoneBias() / plat::kFileTimePerSecond);
  // The remainder drops the whole days and leaves New York's seconds past midnight.
  const int32_t newYork =
      static_cast<int32_t>((dov::GetLocalNewYorkFileTime() / plat::kFileTimePerSecond) % kVwapModelSecondsPerDay);
  // How far the strategy's clock is ahead of New York time. If New York was read at 86398 and this
  // clock then at 5, the raw difference is -86393, and adding a day below turns it into the true 7
  // seconds.
  int32_t correction = GetSecondsPastMidnight_Now(kUnknownSeconds) - newYork;
  // The clock may pass midnight between the two reads.
  if (correction > kVwapModelHalfDay)
    correction -= kVwapModelSecondsPerDay;
  else if (correction < -kVwapModelHalfDay)
    correction += kVwapModelSecondsPerDay;
  const int32_t offset = zones + correction;
  m_firstSettings.m_LocalToNewYorkOffset_seconds = offset;
  // Only an offset of a full minute or more, either way, is worth a log line. The minutes are cut
  // toward zero, so -90 seconds shows as -1 minute.
  if ((offset >= 60 || offset <= -60) && m_LogRequested)
    StrategyLog("~  ~  ~  ~  ~  ~  ~  ~  ~  ~  offset from Local Time [%s] to NYC time is:  %d seconds, or %d minutes  "
                "~  ~  ~  ~  ~",
                plat::GetClock().ZoneName(false).c_str(), offset, offset / 60);
}

// Switches the strategy's own log on when the machine has room for it, and never switches it off:
// a log already requested stays requested. Without a manager nothing is measured.
void Strategy_VWAP::CheckResources() {
  if (m_pManager == nullptr)
    return;
  StrategyMachineProbe &probe = Roles().machine.GetProbe();
  const std::optional<uint64_t> free = probe.GetFreeDiskBytes(m_pManager->GetLogFolder());
  // The cap keeps a huge unsigned size from turning negative in the cast. An unknown size becomes
  // -1, which fails the disk test below, so a failed probe does not switch the log on.
  const int64_t freeSpaceOnDisk =
      free ? static_cast<int64_t>(std::min<uint64_t>(*free, std::numeric_limits<int64_t>::max())) : -1;
  const int memoryLoad = probe.GetMemoryLoadPercent();
  const int cpuLoad = m_pManager->GetCurrentCPULoadPercent();
  const int cpuLoadOfMine = static_cast<int>(m_pManager->GetCurrentCPULoadPercentForMyProcess());
  const int activeStrategies = m_pManager->CountRunnableStrategies();
  // All three conditions must hold, and the limits themselves fail: 15 strategies or a memory load
  // of 80 percent is already too much. The CPU loads are only reported and play no part in the
  // decision.
  if (activeStrategies < kVwapModelLogStrategyLimit && freeSpaceOnDisk > kVwapModelLogFreeDiskBytes &&
      memoryLoad < kVwapModelLogMemoryLoadLimit)
    m_LogRequested = true;
  BugOutLog(2, kVwapModelSource, __LINE__,
            "Strategy_VWAP::Strategy_VWAP[%s]() *********  numberOfActiveStrategies=%d  currentMemoryLoadPercent=%d%%  "
            "currentCPULoadPercent=%d%%  currentCPULoad4MyProcess=%d%%  freeSpaceOnDisk=%lld",
            m_TemplateName.c_str(), activeStrategies, memoryLoad, cpuLoad, cpuLoadOfMine,
            static_cast<long long>(freeSpaceOnDisk));
  // Tested after the decision above, so a log that was just switched on also records the figures
  // behind it.
  if (m_LogRequested)
    StrategyLog("*********  numberOfActiveStrategies=%d  currentMemoryLoadPercent=%d%%  currentCPULoadPercent=%d%%  "
                "currentCPULoad4MyProcess=%d%%  freeSpaceOnDisk=%lld",
                activeStrategies, memoryLoad, cpuLoad, cpuLoadOfMine, static_cast<long long>(freeSpaceOnDisk));
}

// --- settings and volume eligibility

void Strategy_VWAP::SetBenchmark(const std::string &benchmark) {
  // Setting the same value again must not count as a change, so it returns before
  // SettingAdjustment.
  if (benchmark == m_Benchmark)
    return;
  // Stored before SettingAdjustment is called, so the new value is already in place when the
  // change is passed on.
  m_Benchmark = benchmark;
  SettingAdjustment("Benchmark");
}

// The result reads the other way round from the name: 1 means the down-tick setting does not
// apply, -1 means it does, and 0 means it cannot be decided yet because there is no parent order.
int32_t Strategy_VWAP::CheckDownTickVolumeApplies() {
  // Only a participation strategy counts market volume at all.
  if (!(m_firstSettings.PercentGoAlong > 0))
    return 1;
  if (m_pMasterOrder == nullptr)
    return 0;
  // The side is compared without regard to case, and any side but SSHRT rules the setting out.
  if (strcasecmp(m_pMasterOrder->GetSide().c_str(), "SSHRT") != 0)
    return 1;
  // Only a short sale in a symbol that is not a Nasdaq one reaches -1.
  return Roles().station.IsNasdaqSymbol(m_pMasterOrder->GetSymbol()) ? 1 : -1;
}

void Strategy_VWAP::SetIgnoreDownTickVolumeForShorts(bool ignore) {
  const int32_t applies = CheckDownTickVolumeApplies();
  // Where the setting cannot apply, the flag is forced off whatever the caller asked, and no
  // adjustment is passed on.
  if (applies == 1) {
    m_firstSettings.IgnoreDownTickVolumeForShorts = false;
    return;
  }
  if (ignore == m_firstSettings.IgnoreDownTickVolumeForShorts)
    return;
  m_firstSettings.IgnoreDownTickVolumeForShorts = ignore;
  // With no parent order yet (0) the flag is stored quietly. Only the definite case is passed on.
  if (applies == -1)
    SettingAdjustment("IgnoreDownTickVolumeForShorts");
}

void Strategy_VWAP::SetIgnoreQuantityOutsideLimitPrice(bool ignore) {
  // A schedule strategy or a market parent has no volume beyond a limit.
  if (!(m_firstSettings.PercentGoAlong > 0) || (m_pMasterOrder != nullptr && m_pMasterOrder->GetLimitPrice() == 0)) {
    // A limit price of 0 marks a market order, so the flag is forced off without an adjustment. A
    // participation strategy with no parent order yet can still set it.
    m_firstSettings.IgnoreQuantityOutsideLimitPrice = false;
    return;
  }
  if (ignore == m_firstSettings.IgnoreQuantityOutsideLimitPrice)
    return;
  m_firstSettings.IgnoreQuantityOutsideLimitPrice = ignore;
  SettingAdjustment("IgnoreQuantityOutsideLimitPrice");
}

void Strategy_VWAP::SetLiztID(const std::string &liztId) {
  if (liztId == m_firstSettings.m_TrackLizt_ID)
    return;
  m_firstSettings.m_TrackLizt_ID = liztId;
  // What was found for the old ID must go with it, or the strategy would go on following the old
  // list under the new ID. The pointers are only cleared and nothing they point to is deleted. The
  // tracked value restarts at 0.01, not 0.
  m_firstSettings.m_TrackedLizt = nullptr;
  m_firstSettings.m_TrackedBasket = nullptr;
  m_firstSettings.m_TrackedMaster = nullptr;
  m_firstSettings.m_TrackedHoldsMySymbol = 0;
  m_firstSettings.m_TrackedValueAtCurrentPrices = 0.01;
  m_TargetsTrackedKind = 0;
  SettingAdjustment("Lizt_ID");
}

void Strategy_VWAP::SetDestination(const std::string &destination) {
  if (destination == m_Destination)
    return;
  m_Destination = destination;
  SettingAdjustment("Destination");
}

void Strategy_VWAP::SetDestinations4RemovingLiquidity(const std::string &destinations) {
  // The texts are compared as a whole, so the same destinations in another order count as a
  // change.
  if (destinations == m_secondSettings.Destinations4RemovingLiquidity)
    return;
  m_secondSettings.Destinations4RemovingLiquidity = destinations;
  SettingAdjustment("Destinations4RemovingLiquidity");
}

// --- own and market volume

int32_t Strategy_VWAP::GetMyVolumeSince0930(int32_t t) {
  // The last sum is kept under its time alone: asking again for the same t returns it without
  // looking at the array. Times up to 100 skip the shortcut and are summed each time.
  if (t == m_run.m_MyVolumeSince0930_CacheTime && t > 100)
    return m_run.m_MyVolumeSince0930_CacheValue;
  if (!m_perSecond.m_MyVolumePerSecond)
    return 0;
  // The end is exclusive and one past t, so second t is included. A time before the open leaves
  // the loop with nothing to add and gives 0.
  const int32_t through = SecondIndexThrough(t);
  // Summed in 64 bits, so a very large total ends at the int32_t limit instead of overflowing
  // along the way.
  int64_t sum = 0;
  for (int32_t i = kVwapOpenSecondIndex; i < through; ++i)
    sum += m_perSecond.m_MyVolumePerSecond[i];
  m_run.m_MyVolumeSince0930_CacheTime = t;
  m_run.m_MyVolumeSince0930_CacheValue = VwapClampToInt32(sum);
  return m_run.m_MyVolumeSince0930_CacheValue;
}

// Own volume from second t up to and including the present one, summed afresh at each call. A
// start later than now gives 0.
int32_t Strategy_VWAP::GetMyVolumeSince(int32_t t) {
  if (!m_perSecond.m_MyVolumePerSecond)
    return 0;
  const int32_t through = SecondIndexThrough(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves));
  int64_t sum = 0;
  for (int32_t i = SecondIndexFrom(t); i < through; ++i)
    sum += m_perSecond.m_MyVolumePerSecond[i];
  return VwapClampToInt32(sum);
}

namespace {

// The second the market curve answers for index i: back over seconds not
// filled yet or below the second before.
int32_t VwapModelWalkBack(const int32_t *volume, int32_t i) {
  // With volumes 0, 500, 700, 0, 0 and i = 4, the zeros at 4 and 3 are skipped and 2 is returned.
  // A later 600 after 700 would be skipped as well, since a cumulative curve cannot fall. The walk
  // stops at index 1 without testing it, which keeps i - 1 inside the array but can return a
  // second that is not filled.
  while (i >= 2 && (volume[i] < kVwapModelFilledVolumeFloor || volume[i] < volume[i - 1]))
    --i;
  return i;
}

} // namespace

// Cumulative market volume at t, taken from the latest usable second at or before it, so asking
// slightly ahead of the data gives the last known total instead of 0.
int32_t Strategy_VWAP::GetMarketVolumeAt(int32_t t) {
  if (!m_perSecond.m_MarketCumulativeVolume)
    return 0;
  return m_perSecond
      .m_MarketCumulativeVolume[VwapModelWalkBack(m_perSecond.m_MarketCumulativeVolume.get(), SecondIndexFrom(t))];
}

// The second is chosen on the volume curve, not on the money curve. Money and volume asked for the
// same t therefore come from the same second, and dividing one by the other gives a consistent
// average price.
double Strategy_VWAP::GetMarketMoneyAt(int32_t t) {
  if (!m_perSecond.m_MarketCumulativeVolume || !m_perSecond.m_MarketCumulativeMoney)
    return 0;
  return m_perSecond
      .m_MarketCumulativeMoney[VwapModelWalkBack(m_perSecond.m_MarketCumulativeVolume.get(), SecondIndexFrom(t))];
}

} // namespace qel
