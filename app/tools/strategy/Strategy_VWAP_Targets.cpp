#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: deployment targets: how much should be done by a given second.
// Placeholder bodies until this area is built.

namespace qel {

int32_t Strategy_VWAP::VolumeThatShouldBeDeployedByNow(int32_t) { return 0; }
int32_t Strategy_VWAP::QuantityThatShouldBeDeployedByNow(int32_t) { return 0; }
double Strategy_VWAP::PercentOfMarketThatShouldBeDeployedByNow_Interval(int32_t, int32_t, int32_t) { return 0; }
double Strategy_VWAP::Smooth_TargetPercentOfMarket(double) { return 0; }
double Strategy_VWAP::GetGoodPriceParticipationPercent(double) { return 0; }
int32_t Strategy_VWAP::GetMinDurationTarget(int32_t, int32_t, int32_t) { return 0; }
double Strategy_VWAP::GetRatioOfCompletion_ofLizt() { return 0; }
int32_t Strategy_VWAP::GetRemainingQuantity() { return 0; }
int32_t Strategy_VWAP::GetTargetQuantityAdjustment() { return 0; }
void Strategy_VWAP::CalcVolumeOnOpenAndClose() {}
void Strategy_VWAP::CalcExpectedFinishTime() {}
void Strategy_VWAP::Calculate___m_Duration_Seconds() {}
void Strategy_VWAP::CheckTimeLeftToComplete() {}

} // namespace qel
