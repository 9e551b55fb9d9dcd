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
constexpr int64_t kVwapModelLogFreeDiskBytes = 300000000;
constexpr int kVwapModelLogMemoryLoadLimit = 80;
// The market curve counts as filled at a second from this volume on.
constexpr int32_t kVwapModelFilledVolumeFloor = 100;

} // namespace

// --- time texts and clocks

int32_t VwapClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t VwapSecondsOfHhmmss(int32_t hhmmss) {
  return (hhmmss / 10000) * 3600 + ((hhmmss % 10000) / 100) * 60 + hhmmss % 100;
}

int32_t VwapHhmmssOfSeconds(int32_t seconds) {
  return (seconds / 3600) * 10000 + ((seconds / 60) % 60) * 100 + seconds % 60;
}

std::string FormatMMSS(int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string FormatHHMMSS(int32_t seconds) {
  const int32_t hours = std::clamp(seconds / 3600, 0, 23);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, seconds / 60 - hours * 60, seconds % 60);
  return text;
}

int32_t SecondsPastMidnightOfFileTime(plat::FileTime time) {
  plat::SystemTime fields;
  if (!plat::FileTimeToSystemTime(time, fields))
    return 0;
  return fields.wHour * 3600 + fields.wMinute * 60 + fields.wSecond;
}

int32_t LocalSecondsPastMidnight() {
  plat::SystemTime fields;
  plat::GetLocalTime(fields);
  return fields.wHour * 3600 + fields.wMinute * 60 + fields.wSecond;
}

int32_t VwapTruncateToInt32(double value) {
  if (std::isnan(value))
    return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

int32_t Strategy_VWAP::SecondIndexFrom(int32_t secondsPastMidnight) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{secondsPastMidnight} - kVwapAxisStart, 0, kVwapLastSecondIndex));
}

int32_t Strategy_VWAP::SecondIndexThrough(int32_t secondsPastMidnight) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{secondsPastMidnight} - (kVwapAxisStart - 1), 0, kVwapLastSecondIndex));
}

int32_t Strategy_VWAP::MinuteIndexOf(int32_t secondsPastMidnight) {
  // Division toward zero, as the rest of the engine divides: any time before
  // 09:00 lands on minute 0 either way.
  return std::clamp(secondsPastMidnight / 60 - 540, 0, kVwapLastMinuteIndex);
}

int32_t Strategy_VWAP::SecondsPastMidnightOfOrderTime(const plat::FileTime *orderTime) {
  if (orderTime == nullptr)
    return GetSecondsPastMidnight_Now(kUnknownSeconds);
  int32_t adjustment = 0;
  if (m_pManager != nullptr && m_pManager->m_AdjustmentForClockSkew_secondsPastMidnight != kUnknownSeconds)
    adjustment = m_pManager->m_AdjustmentForClockSkew_secondsPastMidnight;
  return SecondsPastMidnightOfFileTime(*orderTime) + adjustment;
}

// --- construction

Strategy_VWAP::Strategy_VWAP(StrategyTemplate &source) : Strategy(source) {
  BugOutLog(2, kVwapModelSource, __LINE__, "Strategy_VWAP::Strategy_VWAP(..) strategy %d", m_SerialNumber);
  ReadSettings();

  // The eligibility flags take the template's values without an adjustment:
  // nothing has been sent yet that could be told of a change.
  const bool goAlong = PercentGoAlong > 0;
  IgnoreQuantityOutsideLimitPrice = goAlong && IsYes(m_Properties.GetProperty("IgnoreQuantityOutsideLimitPrice"));
  IgnoreDownTickVolumeForShorts =
      CheckDownTickVolumeApplies() != 1 && IsYes(m_Properties.GetProperty("IgnoreDownTickVolumeForShorts"));

  // Settings that cannot describe a scale describe none.
  if ((Scale_PriceIncrement == 0 && Scale_PriceRangePercent == 0) || Scale_TierCount == 0) {
    Scale_PriceIncrement = 0;
    Scale_PriceRangePercent = 0;
    Scale_TierCount = 0;
    Scale_TierAllocMethod = 0;
  }
  if (AggressivenessAdjustment_PriceIncrement < 0.01)
    AggressivenessAdjustment_PriceIncrement = 1.0;

  SetClockOffset();
  // The template's start and finish are times on this computer's clock. One
  // that is no time of day is kept (the strategy then waits for it rather
  // than start early) and logged.
  for (const auto &[key, value] : {std::pair{"StartTimeMinimum_HHMMSS", StartTimeMinimum_HHMMSS},
                                   std::pair{"FinishTimeMaximum_HHMMSS", FinishTimeMaximum_HHMMSS}})
    if (value > 0 && (value / 10000 > 23 || value % 10000 / 100 > 59 || value % 100 > 59))
      BugOutLog(1, kVwapModelSource, __LINE__, "Strategy_VWAP::Strategy_VWAP[%s]() %s=%d is no time of day",
                m_TemplateName.c_str(), key, value);
  if (StartTimeMinimum_HHMMSS > 0)
    m_StartTimeMinimum_secondsPastMidnight =
        VwapSecondsOfHhmmss(StartTimeMinimum_HHMMSS) + m_LocalToNewYorkOffset_seconds;
  if (FinishTimeMaximum_HHMMSS > 0)
    m_FinishTimeMaximum_secondsPastMidnight =
        VwapSecondsOfHhmmss(FinishTimeMaximum_HHMMSS) + m_LocalToNewYorkOffset_seconds;

  CheckResources();

  m_StartOfThisRun_secondsPastMidnight = GetSecondsPastMidnight_Now(kUnknownSeconds);

  // Allocated once here so that no engine pass allocates; zero-filled.
  m_MarketCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_MarketCumulativeMoney = std::make_unique<double[]>(kVwapSecondsPerArray);
  m_DownTickCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_OutsideLimitCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_MyVolumePerSecond = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_LastPriceBySecond = std::make_unique<float[]>(kVwapSecondsPerArray);
  m_SpikeIgnoredCumulativeVolume = std::make_unique<int32_t[]>(kVwapSecondsPerArray);
  m_MinuteStateLetters.fill(' ');
  m_MinuteStateLetters.back() = '\0';

  plat::SystemTime newYork;
  if (plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), newYork))
    m_Date_YYYYMMDD = newYork.wYear * 10000 + newYork.wMonth * 100 + newYork.wDay;

  if (QuantityMaximum < QuantityMinimum)
    QuantityMaximum = QuantityMinimum;
  if (RandomizeQuantity && QuantityMinimum > 0)
    RandomizeQuantityOfNextOrderToBeSent();
}

Strategy_VWAP::~Strategy_VWAP() {
  BugOutLog(2, kVwapModelSource, __LINE__, "Strategy_VWAP[%s]::~Strategy_VWAP(..) destroy strategy %d", m_Name.c_str(),
            m_SerialNumber);
  // The base tells the windows that the strategy is gone, the status window
  // among them.
  m_pStatusWindow = 0;
}

void Strategy_VWAP::ReadSettings() {
  auto number = [this](const char *key) { return m_Properties.GetProperty(key).GetDouble(); };
  auto whole = [this](const char *key) { return m_Properties.GetProperty(key).GetInt(); };
  auto flag = [this](const char *key) { return IsYes(m_Properties.GetProperty(key)); };

  PercentMarketOnOpen = number("PercentMarketOnOpen");
  PercentMarketOnClose = number("PercentMarketOnClose");
  PercentOfAverageOpeningPrintMarketOnOpen = number("PercentOfAverageOpeningPrintMarketOnOpen");
  OrderSize = whole("OrderSize");
  if (OrderSize < 1)
    OrderSize = 100;
  m_MyOrderSize = OrderSize;
  m_OddLotOrderCount = 14;
  m_OddLotQuantityThreshold = 1400;
  PercentGoAlong = number("PercentGoAlong");
  IgnoreMyVolumeForPercentGoAlong = flag("IgnoreMyVolumeForPercentGoAlong");
  QuantityMinimum = whole("QuantityMinimum");
  QuantityMaximum = whole("QuantityMaximum");
  RandomizeQuantity = flag("RandomizeQuantity");
  DurationMinutes = number("DurationMinutes");
  MinDurationMinutes = whole("MinDurationMinutes");
  StartTimeMinimum_HHMMSS = whole("StartTimeMinimum_HHMMSS");
  FinishTimeMaximum_HHMMSS = whole("FinishTimeMaximum_HHMMSS");
  TimeSlice = flag("TimeSlice");
  TrackLizt = flag("TrackLizt");
  IgnoreVolumeSpikes = flag("IgnoreVolumeSpikes");
  AvoidRemovingLiquidity = flag("AvoidRemovingLiquidity");
  AvoidRemovingLiquidityUntil_HHMMSS = whole("AvoidRemovingLiquidityUntil_HHMMSS");
  if (AvoidRemovingLiquidity && AvoidRemovingLiquidityUntil_HHMMSS == 0)
    AvoidRemovingLiquidityUntil_HHMMSS = 155500;
  BelieveTodaysVolume_Factor = number("BelieveTodaysVolume_Factor");
  Price_Mkt_Based_or_Pegged = whole("Price_Mkt_Based_or_Pegged");
  Price_BidAskLastMid = whole("Price_BidAskLastMid");
  const std::string &aggressive = m_Properties.GetProperty("Price_MoreOrLessAgressive").Value;
  Price_MoreOrLessAgressive = aggressive.empty() ? 0 : aggressive[0];
  Price_MoreOrLessAgressive_Cents = number("Price_MoreOrLessAgressive_Cents");
  Price_MoreOrLessAgressive_Percent = number("Price_MoreOrLessAgressive_Percent");
  DynamicAggressivenessAdjustment = flag("DynamicAggressivenessAdjustment");
  // IgnoreQuantityOutsideLimitPrice and IgnoreDownTickVolumeForShorts follow
  // in the constructor: they depend on PercentGoAlong.
  Convert2MktOrCxl_MKT = flag("Convert2MktOrCxl_MKT");
  Convert2MktOrCxl_CXL = flag("Convert2MktOrCxl_CXL");
  Convert2MktOrCxl_From = whole("Convert2MktOrCxl_From");
  Convert2MktOrCxl_To = whole("Convert2MktOrCxl_To");
  Convert2MktOrCxl_TooFarAway_cents = whole("Convert2MktOrCxl_TooFarAway_cents");
  RandomizePriceCentsBelow = whole("RandomizePriceCentsBelow");
  StayWithinBidAsk = flag("StayWithinBidAsk");
  ReloadAfterDelay_Low = whole("ReloadAfterDelay_Low");
  ReloadAfterDelay_High = whole("ReloadAfterDelay_High");
  PercentMaxShow = number("PercentMaxShow");
  SharesMaxShow = whole("SharesMaxShow");
  SuperPeg_Discretion_cents = whole("SuperPeg_Discretion_cents");
  SuperPeg_MaxShowQty = whole("SuperPeg_MaxShowQty");
  SuperPeg_IgnoreQty = whole("SuperPeg_IgnoreQty");
  Destinations4RemovingLiquidity = m_Properties.GetProperty("Destinations4RemovingLiquidity").Value;
  MaxShowForSlaves = whole("MaxShowForSlaves");
  m_PartialQuantity = whole("PartialQuantityForMaster");
  IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent =
      number("IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
  IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent =
      number("IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
  MinQuantityForSlaves = whole("MinQuantityForSlaves");
  MaxPercentOfMarketVolume = number("MaxPercentOfMarketVolume");
  HiddenOrder = flag("HiddenOrder");
  IgnoreManualSlaves = flag("IgnoreManualSlaves");
  DynamicAggressivenessWeight = number("DynamicAggressivenessWeight");
  AggressivenessAdjustment_PriceIncrement = number("AggressivenessAdjustment_PriceIncrement");
  TriggerPrice = number("TriggerPrice");
  m_TriggerReached = false;
  m_LastPrice = 0;
  IntoClose_Shares = whole("IntoClose_Shares");
  IntoClose_PercentOfOrder = number("IntoClose_PercentOfOrder");
  IntoClose_PercentOfAuction = number("IntoClose_PercentOfAuction");
  HostedStrategyStartupDelay = whole("HostedStrategyStartupDelay");
  Scale_TierCount = whole("Scale_TierCount");
  Scale_PriceIncrement = number("Scale_PriceIncrement");
  Scale_TierAllocMethod = whole("Scale_TierAllocMethod");
  Scale_PriceRangePercent = number("Scale_PriceRangePercent");
  UseOddLotSizes = flag("UseOddLotSizes");
  VolumeIncrementToIgnore = whole("VolumeIncrementToIgnore");
}

void Strategy_VWAP::SetClockOffset() {
  // The zones' difference by the one US rule, plus the correction the station
  // applies to its clock against the router's. Taking the difference of the
  // two times of day instead would be a day off whenever one clock has passed
  // midnight and the other has not.
  const int32_t zones = static_cast<int32_t>(dov::GetLocalTimeZoneBias() / plat::kFileTimePerSecond);
  const int32_t newYork =
      static_cast<int32_t>((dov::GetLocalNewYorkFileTime() / plat::kFileTimePerSecond) % kVwapModelSecondsPerDay);
  int32_t correction = GetSecondsPastMidnight_Now(kUnknownSeconds) - newYork;
  // The clock may pass midnight between the two reads.
  if (correction > kVwapModelHalfDay)
    correction -= kVwapModelSecondsPerDay;
  else if (correction < -kVwapModelHalfDay)
    correction += kVwapModelSecondsPerDay;
  const int32_t offset = zones + correction;
  m_LocalToNewYorkOffset_seconds = offset;
  if ((offset >= 60 || offset <= -60) && m_LogRequested)
    StrategyLog("~  ~  ~  ~  ~  ~  ~  ~  ~  ~  offset from Local Time [%s] to NYC time is:  %d seconds, or %d minutes  "
                "~  ~  ~  ~  ~",
                plat::GetClock().ZoneName(false).c_str(), offset, offset / 60);
}

void Strategy_VWAP::CheckResources() {
  if (m_pManager == nullptr)
    return;
  StrategyMachineProbe &probe = GetHost().GetProbe();
  const std::optional<uint64_t> free = probe.GetFreeDiskBytes(m_pManager->GetLogFolder());
  const int64_t freeSpaceOnDisk =
      free ? static_cast<int64_t>(std::min<uint64_t>(*free, std::numeric_limits<int64_t>::max())) : -1;
  const int memoryLoad = probe.GetMemoryLoadPercent();
  const int cpuLoad = m_pManager->GetCurrentCPULoadPercent();
  const int cpuLoadOfMine = static_cast<int>(m_pManager->GetCurrentCPULoadPercentForMyProcess());
  const int activeStrategies = m_pManager->CountRunnableStrategies();
  if (activeStrategies < kVwapModelLogStrategyLimit && freeSpaceOnDisk > kVwapModelLogFreeDiskBytes &&
      memoryLoad < kVwapModelLogMemoryLoadLimit)
    m_LogRequested = true;
  BugOutLog(2, kVwapModelSource, __LINE__,
            "Strategy_VWAP::Strategy_VWAP[%s]() *********  numberOfActiveStrategies=%d  currentMemoryLoadPercent=%d%%  "
            "currentCPULoadPercent=%d%%  currentCPULoad4MyProcess=%d%%  freeSpaceOnDisk=%lld",
            m_TemplateName.c_str(), activeStrategies, memoryLoad, cpuLoad, cpuLoadOfMine,
            static_cast<long long>(freeSpaceOnDisk));
  if (m_LogRequested)
    StrategyLog("*********  numberOfActiveStrategies=%d  currentMemoryLoadPercent=%d%%  currentCPULoadPercent=%d%%  "
                "currentCPULoad4MyProcess=%d%%  freeSpaceOnDisk=%lld",
                activeStrategies, memoryLoad, cpuLoad, cpuLoadOfMine, static_cast<long long>(freeSpaceOnDisk));
}

// --- settings and volume eligibility

void Strategy_VWAP::SetBenchmark(const std::string &benchmark) {
  if (benchmark == m_Benchmark)
    return;
  m_Benchmark = benchmark;
  SettingAdjustment("Benchmark");
}

int32_t Strategy_VWAP::CheckDownTickVolumeApplies() {
  // Only a participation strategy counts market volume at all.
  if (!(PercentGoAlong > 0))
    return 1;
  if (m_pMasterOrder == nullptr)
    return 0;
  if (strcasecmp(m_pMasterOrder->GetSide().c_str(), "SSHRT") != 0)
    return 1;
  return GetHost().IsNasdaqSymbol(m_pMasterOrder->GetSymbol()) ? 1 : -1;
}

void Strategy_VWAP::SetIgnoreDownTickVolumeForShorts(bool ignore) {
  const int32_t applies = CheckDownTickVolumeApplies();
  if (applies == 1) {
    IgnoreDownTickVolumeForShorts = false;
    return;
  }
  if (ignore == IgnoreDownTickVolumeForShorts)
    return;
  IgnoreDownTickVolumeForShorts = ignore;
  if (applies == -1)
    SettingAdjustment("IgnoreDownTickVolumeForShorts");
}

void Strategy_VWAP::SetIgnoreQuantityOutsideLimitPrice(bool ignore) {
  // A schedule strategy or a market parent has no volume beyond a limit.
  if (!(PercentGoAlong > 0) || (m_pMasterOrder != nullptr && m_pMasterOrder->GetLimitPrice() == 0)) {
    IgnoreQuantityOutsideLimitPrice = false;
    return;
  }
  if (ignore == IgnoreQuantityOutsideLimitPrice)
    return;
  IgnoreQuantityOutsideLimitPrice = ignore;
  SettingAdjustment("IgnoreQuantityOutsideLimitPrice");
}

// --- own and market volume

int32_t Strategy_VWAP::GetMyVolumeSince0930(int32_t t) {
  if (t == m_MyVolumeSince0930_CacheTime && t > 100)
    return m_MyVolumeSince0930_CacheValue;
  if (!m_MyVolumePerSecond)
    return 0;
  const int32_t through = SecondIndexThrough(t);
  int64_t sum = 0;
  for (int32_t i = kVwapOpenSecondIndex; i < through; ++i)
    sum += m_MyVolumePerSecond[i];
  m_MyVolumeSince0930_CacheTime = t;
  m_MyVolumeSince0930_CacheValue = VwapClampToInt32(sum);
  return m_MyVolumeSince0930_CacheValue;
}

int32_t Strategy_VWAP::GetMyVolumeSince(int32_t t) {
  if (!m_MyVolumePerSecond)
    return 0;
  const int32_t through = SecondIndexThrough(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves));
  int64_t sum = 0;
  for (int32_t i = SecondIndexFrom(t); i < through; ++i)
    sum += m_MyVolumePerSecond[i];
  return VwapClampToInt32(sum);
}

namespace {

// The second the market curve answers for index i: back over seconds not
// filled yet or below the second before.
int32_t VwapModelWalkBack(const int32_t *volume, int32_t i) {
  while (i >= 2 && (volume[i] < kVwapModelFilledVolumeFloor || volume[i] < volume[i - 1]))
    --i;
  return i;
}

} // namespace

int32_t Strategy_VWAP::GetMarketVolumeAt(int32_t t) {
  if (!m_MarketCumulativeVolume)
    return 0;
  return m_MarketCumulativeVolume[VwapModelWalkBack(m_MarketCumulativeVolume.get(), SecondIndexFrom(t))];
}

double Strategy_VWAP::GetMarketMoneyAt(int32_t t) {
  if (!m_MarketCumulativeVolume || !m_MarketCumulativeMoney)
    return 0;
  return m_MarketCumulativeMoney[VwapModelWalkBack(m_MarketCumulativeVolume.get(), SecondIndexFrom(t))];
}

} // namespace qel
