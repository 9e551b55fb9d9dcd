#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the start of a run and the market data it follows.
// Placeholder bodies until this area is built.

namespace qel {

void Strategy_VWAP::Start() {}
double Strategy_VWAP::GetStrategyValue() const { return 0; }
void Strategy_VWAP::Scale_Setup() {}
int32_t Strategy_VWAP::SetMarketDataFromQuoteFeed(double &) { return 0; }
void Strategy_VWAP::SetMarketCumulativeData(int32_t, int32_t, double) {}
void Strategy_VWAP::SetVolumeIgnoredBecauseOfSpike(int32_t, int32_t) {}
void Strategy_VWAP::SetVolumeOutsideOfMyLimitPrice(int32_t, int32_t, double) {}
void Strategy_VWAP::UpdateDownTickVolume(int32_t, int32_t, int32_t) {}
void Strategy_VWAP::UpdateMinutePriceRange(int32_t, double) {}
void Strategy_VWAP::SetSecondQuote(int32_t, double, double, double) {}
int32_t Strategy_VWAP::BuildHistoricalVolumeArrays() { return 0; }
void Strategy_VWAP::RequestSalesDetailFor_Ideal_Price_Benchmark() {}
double Strategy_VWAP::CalculateIdealPrice() { return 0; }
char Strategy_VWAP::Get_isSubPennyPricing() { return 0; }
double Strategy_VWAP::GetMarketVWAPSinceStartOfStrategy() { return 0; }
int32_t Strategy_VWAP::GetMarketVolumeSinceStartOfStrategy() { return 0; }
int32_t Strategy_VWAP::GetMarketVolumeSinceStartOfThisRun() { return 0; }
int32_t Strategy_VWAP::GetEligibleMarketVolume(int32_t) { return 0; }
int32_t Strategy_VWAP::GetIneligibleVolumeAsOf(int32_t) { return 0; }
int32_t Strategy_VWAP::GetIneligibleVolumeBetween(int32_t, int32_t) { return 0; }
int32_t Strategy_VWAP::GetIneligibleVolumeSince(int32_t) { return 0; }
int32_t Strategy_VWAP::GetEligibleMarketVolumeAtMinute(int32_t) { return 0; }
double Strategy_VWAP::GetMarketVWAPAtMinute(int32_t) { return 0; }
double Strategy_VWAP::GetParticipationRatio() { return 0; }

} // namespace qel
