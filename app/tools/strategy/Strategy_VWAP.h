#pragma once
// VWAP: works a parent order either as a share of the market's volume ("Go
// Along", PercentGoAlong above 0) or along a time schedule between a start and
// a finish time that follows the symbol's volume profile, with optional
// portions for the opening and closing auctions.
//
// Time axes shared by every VWAP operation: a time of day is New York seconds
// past midnight. Its second index is t - 32400 clamped to 0..27000 (09:00:00
// to 16:30:00); the "through" form uses t - 32399 so that a sum stopping
// before it still counts the second t. Its minute index is t / 60 - 540
// clamped to 0..450. 09:30:00 is second 1800 and minute 30.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/Strategy_VWAP_EnginePass.h"
#include "platform/core/Types.h"

namespace qel {

class Basket;
class Lizt;
class MasterOrder;
class SlaveOrder;
class Strategy_TnS_Security;

inline constexpr int32_t kVwapSecondsPerArray = 27003;
inline constexpr int32_t kVwapLastSecondIndex = 27000;
inline constexpr int32_t kVwapMinutesPerArray = 453;
inline constexpr int32_t kVwapLastMinuteIndex = 450;
inline constexpr int32_t kVwapAxisStart = 32400;      // 09:00:00
inline constexpr int32_t kVwapMarketOpen = 34200;     // 09:30:00
inline constexpr int32_t kVwapMarketClose = 57600;    // 16:00:00
inline constexpr int32_t kVwapOpenSecondIndex = 1800; // 09:30:00 on the second axis
inline constexpr int32_t kVwapRandomOrderSizes = 128;
inline constexpr int32_t kVwapTimerHistogramSize = 64;

// "MM:SS" of a number of seconds.
std::string FormatMMSS(int32_t seconds);
// "HH:MM:SS" of seconds past midnight; the hour is held to 0..23.
std::string FormatHHMMSS(int32_t seconds);
// Hours, minutes and seconds of a file time's calendar time, as seconds past
// midnight (0 for a time the calendar cannot show).
int32_t SecondsPastMidnightOfFileTime(plat::FileTime time);
// The same for the computer's local clock.
int32_t LocalSecondsPastMidnight();
// A computed quantity as a 32-bit whole number: toward zero, held to the
// int32 range, 0 for a value that is not a number.
int32_t VwapTruncateToInt32(double value);
// A 64-bit whole number held to the int32 range.
int32_t VwapClampToInt32(int64_t value);
// An HHMMSS time as seconds past midnight, and seconds as HHMMSS.
int32_t VwapSecondsOfHhmmss(int32_t hhmmss);
int32_t VwapHhmmssOfSeconds(int32_t seconds);

// Settings, first block: named by their template keys, with the members
// derived from them. Read once at construction; later changes come only
// through adjustments.
struct VwapFirstSettings {
  double PercentMarketOnOpen = 0;
  double PercentOfAverageOpeningPrintMarketOnOpen = 0;
  double PercentMarketOnClose = 0;
  int32_t OrderSize = 0;
  int32_t m_InitialOrderSize = 0;
  double DurationMinutes = 0;
  int32_t MinDurationMinutes = 0;
  int32_t StartTimeMinimum_HHMMSS = 0;
  int32_t m_StartTimeMinimum_secondsPastMidnight = 0;
  int32_t FinishTimeMaximum_HHMMSS = 0;
  int32_t m_FinishTimeMaximum_secondsPastMidnight = 0;
  // New York seconds past midnight minus the local ones, at construction.
  int32_t m_LocalToNewYorkOffset_seconds = 0;
  double BelieveTodaysVolume_Factor = 0;
  double PercentGoAlong = 0;
  bool IgnoreMyVolumeForPercentGoAlong = false;
  int32_t QuantityMinimum = 0;
  int32_t QuantityMaximum = 0;
  double PercentMaxShow = 0;
  int32_t SharesMaxShow = 0;
  bool AvoidRemovingLiquidity = false;
  double IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent = 0;
  double IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent = 0;
  bool RandomizeQuantity = false;
  bool IgnoreQuantityOutsideLimitPrice = false;
  bool IgnoreDownTickVolumeForShorts = false;
  int32_t ReloadAfterDelay_Low = 0;
  int32_t ReloadAfterDelay_High = 0;
  bool TimeSlice = false;
  bool TrackLizt = false;
  bool IgnoreVolumeSpikes = false;
  std::string m_TrackLizt_ID;
  Lizt *m_TrackedLizt = nullptr;
  Basket *m_TrackedBasket = nullptr;
  MasterOrder *m_TrackedMaster = nullptr;
  char m_TrackedHoldsMySymbol = 0;
  // 0.01: not yet computed.
  double m_TrackedValueAtCurrentPrices = 0.01;
  int32_t m_ChildOrderLimit = 5000;
  int32_t Price_Mkt_Based_or_Pegged = 0;
  int32_t Price_BidAskLastMid = 0;
  char Price_MoreOrLessAgressive = 0;
  double Price_MoreOrLessAgressive_Cents = 0;
  double Price_MoreOrLessAgressive_Percent = 0;
  bool DynamicAggressivenessAdjustment = false;
  bool Convert2MktOrCxl_CXL = false;
  bool Convert2MktOrCxl_MKT = false;
  int32_t Convert2MktOrCxl_From = 0;
  int32_t Convert2MktOrCxl_To = 0;
  int32_t Convert2MktOrCxl_TooFarAway_cents = 0;
  int32_t RandomizePriceCentsBelow = 0;
  bool StayWithinBidAsk = false;
  int32_t SuperPeg_Discretion_cents = 0;
  int32_t SuperPeg_MaxShowQty = 0;
  int32_t SuperPeg_IgnoreQty = 0;
  int32_t m_HostedStartTime_secondsPastMidnight = 0;
  int32_t HostedStrategyStartupDelay = 0;
  double Scale_PriceIncrement = 0;
  int32_t Scale_TierCount = 0;
  int32_t Scale_TierAllocMethod = 0;
  double Scale_PriceRangePercent = 0;
  std::vector<int32_t> m_ScaleCumulativeQuantities;
  std::vector<double> m_ScalePrices;
  int32_t m_ScaleQuantityOffset = 0;
  std::array<float, kVwapMinutesPerArray> m_ChildPriceByMinute{};
};

// Settings, second block.
struct VwapSecondSettings {
  int32_t MaxShowForSlaves = 0;
  int32_t MinQuantityForSlaves = 0;
  double MaxPercentOfMarketVolume = 0;
  double DynamicAggressivenessWeight = 0;
  double AggressivenessAdjustment_PriceIncrement = 0;
  // 0: none; -1: the previous closing price.
  double TriggerPrice = 0;
  int32_t IntoClose_Shares = 0;
  double IntoClose_PercentOfOrder = 0;
  double IntoClose_PercentOfAuction = 0;
  int32_t m_OddLotQuantityThreshold = 1400;
  int32_t m_OddLotOrderCount = 14;
  bool HiddenOrder = false;
  std::vector<std::string> m_HiddenOrderDestinations;
  bool IgnoreManualSlaves = false;
  int32_t m_ManualSlave_Done_Quantity_afterSyncPoint = 0;
  int32_t m_ManualSlave_Lvs_Quantity_afterToSyncPoint = 0;
  int32_t m_ManualSlave_IgnoreQuantity = 0;
  int32_t m_ManualSlave_IgnoreQuantity_Previous = 0;
  int32_t AvoidRemovingLiquidityUntil_HHMMSS = 0;
  std::vector<std::string> m_DestinationRotation;
  int32_t m_DestinationRotationIndex = 0;
  std::string Destinations4RemovingLiquidity;
  std::vector<std::string> m_RemovingLiquidityRotation;
  int32_t m_RemovingLiquidityRotationIndex = 0;
  bool UseOddLotSizes = false;
  // 0: not yet known, used as 100.
  int32_t m_RoundLotSize = 0;
  int32_t VolumeIncrementToIgnore = 0;
  std::string m_PendingAdjustmentAttributes;
  std::string m_PendingAdjustmentDescription;
};

// Run-time state of the strategy, its runs and the engine pass.
struct VwapRunState {
  int64_t m_LastEnginePassTime = 0;
  int64_t m_EnginePassInterval = 30000000; // 3 s in file-time units
  double m_SecondsBetweenOrders = 0;
  bool m_AdjustmentPending = false;
  bool m_VolumeSettingChanged = false;
  bool m_ResyncPending = false;
  Strategy_TnS_Security *m_pHistory = nullptr;
  SlaveOrder *m_pFirstChildOfRun = nullptr;
  int32_t orderTime_for_start_of_this_run = 0;
  int32_t m_Date_YYYYMMDD = 0;
  char m_Side = 0;
  double m_LimitPrice = 0;
  int32_t m_MasterCancelledQuantity = 0;
  int32_t m_MasterTotalQuantity = 0;
  int32_t m_MyVolumeOnOpen = 0;
  int32_t m_MyVolumeOnOpen_thatWasSent = 0;
  int32_t m_MyVolumeOnOpen_InTheMarket = 0;
  int32_t m_MyVolumeOnOpen_Done = 0;
  double m_MyMoneyOnOpen_Done = 0;
  int32_t m_MyVolumeOnOpen_CXL = 0;
  int32_t m_MyVolumeOnClose = 0;
  int32_t m_MyVolumeOnClose_Previous = 0;
  int32_t m_MyVolumeOnClose_thatWasSent = 0;
  int32_t m_MyVolumeOnClose_ToSend = 0;
  int32_t m_MyVolumeOnClose_Target = 0;
  int32_t m_MyVolumeOnClose_InTheMarket = 0;
  int32_t m_MyVolumeOnClose_Done = 0;
  int32_t m_MyVolumeOnClose_CXL = 0;
  int32_t m_QuantityIntraDay = 0;
  int32_t m_QuantitySentByEngine = 0;
  int32_t m_MyVolumeForRun = 0;
  bool m_TriggerReached = false;
  int32_t m_MyTargetQuantityAdjustment = -1; // -1: not yet computed
  char m_SubPennyPricing = '?';
  int32_t m_DeadlineForCompletion_secPastMidnight = 0;
  int32_t m_DeadlineEstimatedAt = 0;
  int32_t m_MyOrderSize = 0;
  int32_t m_MaxShowQuantity = 0;
  int32_t m_MarketVolumeAtStartOfStrategy = -1;
  double m_MarketMoneyAtStartOfStrategy = 0;
  int32_t m_StartOfStrategy_minuteIndex = -1;
  int32_t m_StartOfStrategy_secondsPastMidnight = -1;
  int32_t m_StartOfStrategyIndex = 0;
  int32_t m_MarketVolumeAtStartOfThisRun = 0;
  double m_MarketMoneyAtStartOfThisRun = 0;
  int32_t m_StartOfThisRun_minuteIndex = 0;
  int32_t m_StartOfThisRun_secondsPastMidnight = 0;
  int32_t m_StartOfThisRun_secondIndex = 0;
  int32_t m_Duration_Seconds = 0;
  int32_t m_FirstChildOrderTime = 0;
  int32_t m_PreviouslyDoneQuantity = 0;
  double m_PreviouslyDoneMoney = 0;
  int32_t m_PreviouslyDoneOrStillOpenQuantity = 0;
  int32_t m_MyVolumeSince0930_CacheTime = 0;
  int32_t m_MyVolumeSince0930_CacheValue = 0;
  int32_t m_StrategySyncPointTime_secPastMidnight = 0;
  int32_t QuantityDonePriorToStrategySyncPointTime = 0;
  int32_t m_SharesDoneAtSyncPoint = 0;
  int32_t m_SharesToGoAfterSyncPoint = 0;
  int32_t m_QuantityDonePriorToStrategySyncPointTime_Previous = -123; // never reported
  int32_t m_SyncPointBusy = 0;
  int32_t m_AdjustmentBusy = 0;
  int32_t m_PreviouslyDoneQuantity_atStart = 0;
  int32_t m_PreviouslyDoneQuantity_Previous = 0;
  double m_IdealPrice = 0;
  double m_IdealPriceDollarGap = 0;
  double m_IdealPriceGapPercent = 0;
  bool m_IdealPriceRequested = false;
  int32_t m_ResumeAfterDelayUntil_secPastMidnight = 0;
  int32_t m_QuantityOfNextOrderToBeSent = 0;
  std::array<int32_t, kVwapRandomOrderSizes> m_RandomOrderSizes{};
  int32_t m_RandomOrderSizeIndex = 0;
  int32_t m_LastRandomizeTime = 0;
  double m_SmoothingLastSecond = 0;
  double m_SmoothingMultiplier = 0;
  double m_SmoothedTargetPercent = 0;
  int32_t m_LimitOutOfMarketSince = 0;
  double m_AggressivenessAddOn = 0;
  int32_t m_LastOwnDataMinuteIndex = -1;
  int32_t m_LastMarketDataIndex = 0;
  int32_t SecondIntervalIndex_FirstDataFromTarv3Feed = 0;
  int32_t m_LastTickIndicator = 255;
  int32_t m_DownTickLastVolume = 0;
  int32_t m_DownTickRunningTotal = 0;
  double m_Spread = 0;
  double m_LastPrice = 0;
  int32_t m_TargetCacheSecond = 0;
  int32_t m_TargetCacheQuantity = 0;
  int32_t m_MarketVolumeAtStartOfStrategy_Previous = 0;
  double m_MarketMoneyAtStartOfStrategy_Previous = 0;
  // The engine step under way, for crash reports.
  const char *m_WhereAmI = "";
  // The status window's id while one is open; 0: none. Windows hold strategy
  // ids and are told when the strategy goes.
  uint64_t m_pStatusWindow = 0;
};

// Market data of the run.
struct VwapMarketState {
  double m_FirstReferencePrice = 0;
  int32_t m_FeedCumulativeVolume = 0;
  double m_ReferencePrice = 0;
  double m_FeedVWAP = 0;
  int32_t m_HistoryLastTradeTime = 0;
  int32_t m_HistoryCumulativeVolume = 0;
  double m_HistoryCumulativeMoney = 0;
  int32_t m_OutsideLimitBaseline = 0;
  int32_t m_OutsideLimitTotal = 0;
  int32_t m_SpikeIgnoredTotal = 0;
  int32_t m_NextLagLogTime = 0;
  bool m_HistoryBuilt = false;
  bool m_MarketIsOpen = false;
  int32_t m_LastOutsideLimitIndex = 0;
  int32_t m_LastSpikeIndex = 0;
};

// Own-order accounting and the timer.
struct VwapAccountingState {
  int32_t m_LastManualSlave_secPastMidnight = 0;
  int32_t m_LastFillTime_secPastMidnight = 0;
  int32_t m_LastOwnActivityTime = 0;
  int32_t m_WorkingQuantityAge = 0;
  std::atomic<int32_t> m_OnTimerGuard{0};
  int32_t m_OnTimerReentryCount = 0;
  int32_t m_LastOnTimerSeconds = 0;
  uint64_t m_LastOnTimerCounter = 0;
  int32_t m_LastStatsTime = 0;
  std::array<int32_t, kVwapTimerHistogramSize> m_HistCallInterval_sec{};
  std::array<int32_t, kVwapTimerHistogramSize> m_HistCallInterval_tenthSec{};
  std::array<int32_t, kVwapTimerHistogramSize> m_HistEngine_ms{};
  std::array<int32_t, kVwapTimerHistogramSize> m_HistQuote_ms{};
  std::array<int32_t, kVwapTimerHistogramSize> m_HistCalcCum_ms{};
  std::array<int32_t, kVwapTimerHistogramSize> m_HistDynaAggr_ms{};
  bool m_PendingOrderDataChange = false;
  int32_t m_StateChangeTime = 0;
  bool m_SendLogHome = false;
  int32_t m_FinalMarketVolume = 0;
};

// Deployment targets and child orders.
struct VwapDeploymentState {
  int32_t m_ExpectedFinishTime_secPastMidnight = 0;
  double m_SpikeMultiplier = 0; // 0 is taken as 10
  int32_t m_LastUnfilledScanTime = 0;
  std::string m_NasdaqOpeningDestination;
  std::string m_NasdaqClosingDestination;
  // When each child (by name) was last asked to cancel, seconds past midnight.
  std::map<std::string, int32_t> m_RecentCancelRequests;
  int32_t m_SendFailureCount = 0;
};

// Per-second arrays (kVwapSecondsPerArray entries, allocated once).
struct VwapSecondArrays {
  std::unique_ptr<int32_t[]> m_MarketCumulativeVolume;
  std::unique_ptr<double[]> m_MarketCumulativeMoney;
  std::unique_ptr<int32_t[]> m_DownTickCumulativeVolume;
  std::unique_ptr<int32_t[]> m_OutsideLimitCumulativeVolume;
  std::unique_ptr<int32_t[]> m_MyVolumePerSecond;
  std::unique_ptr<float[]> m_LastPriceBySecond;
  std::unique_ptr<int32_t[]> m_SpikeIgnoredCumulativeVolume;
};

// Per-minute arrays (kVwapMinutesPerArray entries).
struct VwapMinuteArrays {
  std::array<float, kVwapMinutesPerArray> m_MinuteHigh{};
  std::array<float, kVwapMinutesPerArray> m_MinuteLow{};
  std::array<float, kVwapMinutesPerArray> m_MinuteLast{};
  std::array<float, kVwapMinutesPerArray> m_MyOrderPriceHighByMinute{};
  std::array<float, kVwapMinutesPerArray> m_MyOrderPriceLowByMinute{};
  std::array<float, kVwapMinutesPerArray> m_MyFillPriceHighByMinute{};
  std::array<float, kVwapMinutesPerArray> m_MyFillPriceLowByMinute{};
  std::array<float, kVwapMinutesPerArray> m_AggressivenessByMinute{};
  std::array<int32_t, kVwapMinutesPerArray> m_MyCumulativeExecutedByMinute{};
  std::array<double, kVwapMinutesPerArray> m_MyCumulativeMoneyByMinute{};
  std::array<int32_t, kVwapMinutesPerArray> m_MyCumulativeSentByMinute{};
  std::array<int32_t, kVwapMinutesPerArray> m_MyCumulativeCancelledByMinute{};
  std::array<int32_t, kVwapMinutesPerArray> m_MyWorkingByMinute{};
  // One letter per minute index ('R', 'P', 'X', 'D'; blank: none), ended by a
  // terminating zero so that it reads as text.
  std::array<char, kVwapMinutesPerArray> m_MinuteStateLetters{};
  std::array<int32_t, kVwapMinutesPerArray> m_HistoricalAverageVolumeByMinute{};
  std::array<int32_t, kVwapMinutesPerArray> m_HistoricalCumulativeVolumeByMinute{};
};

class Strategy_VWAP : public Strategy {
public:
  explicit Strategy_VWAP(StrategyTemplate &source);
  ~Strategy_VWAP() override;
  Strategy_VWAP(const Strategy_VWAP &) = delete;
  Strategy_VWAP &operator=(const Strategy_VWAP &) = delete;

  // --- the kind's operations
  // Start: Strategy_VWAP_MarketData.cpp; the timer, order events and state
  // changes: Strategy_VWAP_Events.cpp; start data and the report:
  // Strategy_VWAP_Reports.cpp; adjustments: Strategy_VWAP_Records.cpp.
  void Start() override;
  void OnTimer() override;
  void OnMasterOrderAssigned() override;
  void OnStrategyStateChanged(int32_t oldState, int32_t newState) override;
  void OnOrderDataChange(SlaveOrder &child, int32_t number) override;
  void OnAdjustStrategy() override;
  void SettingAdjustment(const std::string &key) override;
  void OnTimeChange(int32_t secondsShifted) override;
  void SetStartingData(int32_t secondsPastMidnight) override;
  void MarkStateFromMinute(int32_t minute, char state) override;
  void ChangeStateAsOf(int32_t newState, int32_t secondsPastMidnight) override;
  std::string GetDescription() override;
  std::string GetReportText() override;
  // The market VWAP since the strategy started.
  double GetStrategyValue() const override;
  // One line comparing the market VWAP with the strategy's own price.
  std::string GetStatusText();
  bool HasSameSettings(const Strategy_VWAP &other) const;
  // 1: the VWAP ("Go-Along") kind.
  int32_t GetStrategyType() const override { return 1; }

  // --- time axes
  static int32_t SecondIndexFrom(int32_t secondsPastMidnight);
  static int32_t SecondIndexThrough(int32_t secondsPastMidnight);
  static int32_t MinuteIndexOf(int32_t secondsPastMidnight);
  // An order's time stamp (New York file time; null: none) with the
  // station's clock correction, as seconds past midnight; without a stamp the
  // corrected clock now.
  int32_t SecondsPastMidnightOfOrderTime(const plat::FileTime *orderTime);

  // --- settings and volume eligibility
  // A changed benchmark is recorded as an adjustment.
  void SetBenchmark(const std::string &benchmark);
  // 1: the down-tick rule cannot apply; 0: no parent order yet; -1: it applies
  // (a short sale of a listed symbol in Go-Along).
  int32_t CheckDownTickVolumeApplies();
  void SetIgnoreDownTickVolumeForShorts(bool ignore);
  void SetIgnoreQuantityOutsideLimitPrice(bool ignore);
  // The adjust window's setters: each compares the text, sets it and names
  // the change. A new tracked id forgets what the old one was found to be.
  void SetLiztID(const std::string &liztId);
  void SetDestination(const std::string &destination);
  void SetDestinations4RemovingLiquidity(const std::string &destinations);

  // --- own and market volume
  // Own executed shares from 09:30:00 through t; cached on t.
  int32_t GetMyVolumeSince0930(int32_t t);
  // Own executed shares from t through now.
  int32_t GetMyVolumeSince(int32_t t);
  // The market's cumulative volume and money at t, stepping back over seconds
  // whose curve is not filled yet or fell below an earlier second.
  int32_t GetMarketVolumeAt(int32_t t);
  double GetMarketMoneyAt(int32_t t);

  // --- the engine pass (Strategy_VWAP_Engine.cpp)
  // One pass runs the steps of EngineSteps() in order over one
  // VwapEnginePass until a step ends it.
  void Run_Engine();
  static std::span<const VwapEngineStep> EngineSteps();
  // The steps, by their number in the pass.
  VwapEngineVerdict EngineRunningOnly(VwapEnginePass &pass);           // 1
  VwapEngineVerdict EngineMarketOnCloseParent(VwapEnginePass &pass);   // 2
  VwapEngineVerdict EngineSystemTime(VwapEnginePass &pass);            // 3
  VwapEngineVerdict EngineEndOfDay(VwapEnginePass &pass);              // 4
  VwapEngineVerdict EngineLotAndGoAlongDeadline(VwapEnginePass &pass); // 5
  VwapEngineVerdict EngineOverCommitment(VwapEnginePass &pass);        // 6
  VwapEngineVerdict EngineParentLimitPrice(VwapEnginePass &pass);      // 7
  VwapEngineVerdict EngineParentQuantity(VwapEnginePass &pass);        // 8
  VwapEngineVerdict EngineChildOrderLimit(VwapEnginePass &pass);       // 9
  VwapEngineVerdict EngineThrottle(VwapEnginePass &pass);              // 10
  VwapEngineVerdict EngineBefore0915(VwapEnginePass &pass);            // 11
  VwapEngineVerdict EngineOpeningAuction(VwapEnginePass &pass);        // 12
  VwapEngineVerdict EngineBeforeTheOpen(VwapEnginePass &pass);         // 13
  VwapEngineVerdict EngineClosingAuction(VwapEnginePass &pass);        // 14
  VwapEngineVerdict EngineAuctionSend(VwapEnginePass &pass);           // 15
  VwapEngineVerdict EngineDelayedStart(VwapEnginePass &pass);          // 16.1
  VwapEngineVerdict EngineTriggerPrice(VwapEnginePass &pass);          // 16.2
  VwapEngineVerdict EngineParentWorked(VwapEnginePass &pass);          // 16.3
  VwapEngineVerdict EngineSuperPeg(VwapEnginePass &pass);              // 16.4
  VwapEngineVerdict EngineDeadline(VwapEnginePass &pass);              // 17
  VwapEngineVerdict EnginePricingRefresh(VwapEnginePass &pass);        // 18
  VwapEngineVerdict EngineUnfilledChildren(VwapEnginePass &pass);      // 19
  VwapEngineVerdict EngineDelay(VwapEnginePass &pass);                 // 20
  VwapEngineVerdict EngineParentQuantities(VwapEnginePass &pass);      // 21
  VwapEngineVerdict EngineChangedHistory(VwapEnginePass &pass);        // 22
  VwapEngineVerdict EngineActualQuantity(VwapEnginePass &pass);        // 23
  VwapEngineVerdict EngineConsistencyCheck(VwapEnginePass &pass);      // 24
  VwapEngineVerdict EngineResetInitialOrderSize(VwapEnginePass &pass); // 25
  VwapEngineVerdict EngineMaximumShow(VwapEnginePass &pass);           // 26
  VwapEngineVerdict EngineLimitOutOfMarket(VwapEnginePass &pass);      // 27
  VwapEngineVerdict EngineNoChildOverWhatIsLeft(VwapEnginePass &pass); // 28
  VwapEngineVerdict EngineTarget(VwapEnginePass &pass);                // 29
  VwapEngineVerdict EngineTooMuch(VwapEnginePass &pass);               // 30
  VwapEngineVerdict EngineEarlyRunCap(VwapEnginePass &pass);           // 31
  VwapEngineVerdict EngineRandomSizeRedraw(VwapEnginePass &pass);      // 32
  VwapEngineVerdict EngineMaximumShowLimit(VwapEnginePass &pass);      // 33
  VwapEngineVerdict EngineLotPhase(VwapEnginePass &pass);              // 34
  VwapEngineVerdict EngineScale(VwapEnginePass &pass);                 // 35
  VwapEngineVerdict EngineOddRemainder(VwapEnginePass &pass);          // 36
  VwapEngineVerdict EngineMoreThanIsLeft(VwapEnginePass &pass);        // 37
  VwapEngineVerdict EngineMaximumShowCancel(VwapEnginePass &pass);     // 38
  VwapEngineVerdict EngineOrderSizes(VwapEnginePass &pass);            // 39
  VwapEngineVerdict EngineLastMinute(VwapEnginePass &pass);            // 40
  VwapEngineVerdict EnginePassIntervalStep(VwapEnginePass &pass);      // 41
  VwapEngineVerdict EngineDocumentLimits(VwapEnginePass &pass);        // 42
  VwapEngineVerdict EngineSend(VwapEnginePass &pass);                  // 43
  VwapEngineVerdict EngineStatusLine(VwapEnginePass &pass);            // 44

  // --- start data, adjustments and reports
  void SetStrategySyncPointTime(int32_t secondsPastMidnight);
  int32_t GetMarketVolumeAtStartOfStrategy();
  double GetMarketMoneyAtStartOfStrategy();
  void OnStrategyAdjustment();
  std::string GetSettingsDescription();
  void WriteSummaryFile();
  bool HasPendingBenchmark() const override;

  // --- deployment targets
  int32_t VolumeThatShouldBeDeployedByNow(int32_t second);
  int32_t QuantityThatShouldBeDeployedByNow(int32_t second);
  double PercentOfMarketThatShouldBeDeployedByNow_Interval(int32_t now, int32_t start, int32_t finish);
  double Smooth_TargetPercentOfMarket(double percent);
  double GetGoodPriceParticipationPercent(double percent);
  int32_t GetMinDurationTarget(int32_t now, int32_t start, int32_t end);
  double GetRatioOfCompletion_ofLizt();
  int32_t GetRemainingQuantity();
  int32_t GetTargetQuantityAdjustment();
  void CalcVolumeOnOpenAndClose();
  void CalcExpectedFinishTime();
  void Calculate___m_Duration_Seconds();
  void CheckTimeLeftToComplete();

  // --- child orders
  bool CheckForOverDeployment_CancelSlavesIfNecessary();
  int32_t CancelFarAwaySlaves(int32_t sharesToCancel, double referencePrice);
  int32_t CancelSlaveUnlessRecentlyCanceled(SlaveOrder &child);
  SlaveOrder *SendAdditionalQuantity(int32_t quantity, double price, bool atTheOpen, bool marketOnClose);
  double CalculateChildOrderPrice(bool quiet, bool noRandomizing, int32_t quantityOfNextOrder);
  double CalculateDynamicAggressivenessAdjustment(double tentativePrice, double &shortfall, double &betterPrice,
                                                  double &finishingUp, double &fastMarket);
  double ChooseRandomPrice(double low, double high);
  double GetMostLoadedPrice(double low, double high);
  double GetTooFarAwayPrice(double price);
  int32_t GetScaleTierIndex(int32_t quantityOfNextOrder);
  int32_t ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(double newChildPrice);
  void RandomizeQuantityOfNextOrderToBeSent();
  void BuildRandomOrderSizes();
  int32_t BuildDestinationRotations();
  std::vector<int32_t> GetLeastLoadedDestinations(bool removingLiquidity);
  int32_t GetReloadDelaySeconds(int32_t now);
  int32_t EstimateGoAlongDurationSeconds(int32_t quantity);
  int32_t GetMaxOrderSizeByDocumentLimits();
  void ReportSuperPegWaiting();

  // --- start and market data
  void Scale_Setup();
  int32_t SetMarketDataFromQuoteFeed(double &cumulativeMoney);
  void SetMarketCumulativeData(int32_t seconds, int32_t cumulativeVolume, double cumulativeMoney);
  void SetVolumeIgnoredBecauseOfSpike(int32_t seconds, int32_t cumulativeVolume);
  void SetVolumeOutsideOfMyLimitPrice(int32_t seconds, int32_t cumulativeVolume, double lastPrice);
  void UpdateDownTickVolume(int32_t seconds, int32_t cumulativeVolume, int32_t tickIndicator);
  void UpdateMinutePriceRange(int32_t seconds, double lastPrice);
  void SetSecondQuote(int32_t seconds, double bid, double ask, double lastPrice);
  int32_t BuildHistoricalVolumeArrays();
  void RequestSalesDetailFor_Ideal_Price_Benchmark();
  double CalculateIdealPrice();
  char Get_isSubPennyPricing();
  double GetMarketVWAPSinceStartOfStrategy();
  int32_t GetMarketVolumeSinceStartOfStrategy();
  int32_t GetMarketVolumeSinceStartOfThisRun();
  int32_t GetEligibleMarketVolume(int32_t fromSeconds);
  int32_t GetIneligibleVolumeAsOf(int32_t seconds);
  int32_t GetIneligibleVolumeBetween(int32_t fromSeconds, int32_t toSeconds);
  int32_t GetIneligibleVolumeSince(int32_t seconds);
  int32_t GetEligibleMarketVolumeAtMinute(int32_t minutesAfter0930);
  double GetMarketVWAPAtMinute(int32_t minutesAfter0930);
  double GetParticipationRatio();

  // --- timers, fills and order events
  void OnTimer2();
  void Timer2_Stats();
  int32_t CalcMyCumulativeVolumesAndMonies();
  int32_t GetMyExecutedQuantity();
  double GetMyExecutedMoney();
  double GetMyAveragePrice();
  double GetMyVWAPAtMinute(int32_t minutesAfter0930);
  std::string GetExpectedFinishText();
  int32_t GetMinutesOfTradingDay();
  int32_t GetOrderLot();
  int32_t GetMemoryLoadPercent();

  // --- records and adjustments
  bool SendTypeXMessage(const std::string &destination, const std::string &record);
  bool SendStrategyRecord(const std::string &record);
  std::string GetRecordHeader();
  void SendNewStateRecord(int32_t oldState, int32_t newState, const std::string *extraElement);
  void SendSettingsRecord();
  void SendSummaryRecord();
  void ApplyOrderSizeLimits();
  static void OnAdjustStrategyMultiple(const std::vector<Strategy_VWAP *> &strategies);

  // The strategy's state, by the groups its operations share.
  VwapFirstSettings m_firstSettings;
  VwapSecondSettings m_secondSettings;
  VwapRunState m_run;
  VwapMarketState m_market;
  VwapAccountingState m_accounting;
  VwapDeploymentState m_deployment;
  VwapSecondArrays m_perSecond;
  VwapMinuteArrays m_perMinute;

private:
  void ReadSettings();
  void SetClockOffset();
  void CheckResources();

  // Each area's own private helpers and state go in its block below.

  // -- engine pass (Strategy_VWAP_Engine.cpp)
protected:
  // What the pass weighs: the shares left to send and the shares that should
  // be out by now. Virtual so that a derived strategy (a test's) can pin them
  // while the pass's own decisions are checked.
  virtual int32_t EngineRemainingQuantity() { return GetRemainingQuantity(); }
  virtual int32_t EngineTargetQuantity(int32_t now) { return VolumeThatShouldBeDeployedByNow(now); }
  // The lot the pass rounds to: 1 while odd lots are in force, else the round
  // lot (100 while unknown).
  int32_t EngineLot() const;
  bool EngineOddLotRuleInForce() const;
  // The pause after a send or a cancel, when reloads are delayed; true when
  // one was set.
  bool EngineStartReloadDelay(int32_t now, int32_t divisor);
  // The market volume the pass leaves out, by the eligibility settings.
  int32_t EngineIgnoredVolume(int32_t now);
  // The timed conversion of the child just sent; 0: none.
  int32_t EngineConversionDelay(int32_t now);
  void EngineSendHaltNotice(const char *text);
  void EngineAdaptPassInterval(int32_t now, int32_t quantity);

private:
  // -- start data and reports (Strategy_VWAP_Reports.cpp)

  // -- deployment targets (Strategy_VWAP_Targets.cpp)
  // The tracked object found so far: 0 none, 'L' an order list or basket
  // (its totals are read afresh on every call), 'M' a driver order.
  char m_TargetsTrackedKind = 0;

  // -- child orders (Strategy_VWAP_Orders.cpp)
  // Seconds after which each child (by name) may be converted or cancelled by
  // the unfilled scan; the engine enters it when it sends the child, the scan
  // when a child has waited Convert2MktOrCxl_To without one.
  std::map<std::string, int32_t> m_ChildConversionAge;
  // Whether m_AggressivenessAddOn holds a first value to average with.
  bool m_AggressivenessAddOnSeeded = false;
  // The master's buy side ('B'); any other side code sells.
  bool VwapOrdersIsBuy() const { return m_run.m_Side == 'B'; }
  // The order lot, 100 while none is known.
  int32_t VwapOrdersLot();
  // Seconds past midnight New York on the strategy's corrected clock.
  int32_t VwapOrdersNow();
  // A refused send: logged and counted; past 30 in a row the strategy pauses
  // and the trader and the desk are told. Always null.
  SlaveOrder *VwapOrdersSendFailed(int32_t quantity, const std::string &priceText);
  void VwapOrdersNoteQuoteAtSend(SlaveOrder &child);

  // -- start and market data (Strategy_VWAP_MarketData.cpp)
  // When a refused quote snapshot was last logged (seconds past midnight).
  int32_t m_MarketRefusalLogTime = 0;
  // The second of the last report the down-tick tracker wrote; 0: none yet.
  int32_t m_DownTickLastIndex = 0;
  // When the ideal price was last worked out; 0: never.
  int32_t m_IdealPriceLastAttempt = 0;
  // The sales detail for the ideal price waits for the store to be idle.
  bool m_IdealRequestWaiting = false;

  // -- timers, fills and order events (Strategy_VWAP_Events.cpp)
  struct EventsAccounting;
  // The accounting of one master order's children into the record; the
  // master's number of children.
  int32_t CalcMyCumulativeVolumesAndMonies(MasterOrder &master, EventsAccounting &record);
  // A child changed (null: a change deferred while the day was replayed).
  void EventsOrderDataChange(SlaveOrder *child);
  // The minute the own-volume queries read: the finish, else the last
  // minute with own data.
  int32_t EventsQueryMinute() const;
  // Children whose clock skew was refused, so each is logged once.
  std::map<std::string, int32_t> m_EventsSkewRefused;
  bool m_EventsRunStartLogged = false;
  bool m_EventsCalcBusy = false;

  // -- records and adjustments (Strategy_VWAP_Records.cpp)
  // Where the records go: the manager's type-X destination, else "MASTER".
  std::string RecordsDestination();
  // Sends a built record unless it is past a receiver's room (then it is
  // dropped with a commentary line).
  bool RecordsSend(const std::string &record, const char *operation);
  void RecordsNoteDropped(const std::string &destination);
  // An adjustment record past a receiver's room as several records of whole
  // attributes; false when the text is no adjustment record.
  bool RecordsSplitAdjust(const std::string &record, std::vector<std::string> &parts);
  // Appends " attribute=value" when the value reads back as written; else
  // logs and leaves it out.
  bool RecordsAppendValue(std::string &out, const char *attribute, const std::string &value);
  // False (logged) for a number that cannot be written.
  bool RecordsIsFinite(const char *attribute, double value);
};

} // namespace qel
