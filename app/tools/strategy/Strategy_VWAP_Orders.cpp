#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: child orders: sizes, prices, destinations, sends and cancels.
// Placeholder bodies until this area is built.

namespace qel {

bool Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary() { return false; }
int32_t Strategy_VWAP::CancelFarAwaySlaves(int32_t, double) { return 0; }
int32_t Strategy_VWAP::CancelSlaveUnlessRecentlyCanceled(SlaveOrder &) { return 0; }
SlaveOrder *Strategy_VWAP::SendAdditionalQuantity(int32_t, double, bool, bool) { return nullptr; }
double Strategy_VWAP::CalculateChildOrderPrice(bool, bool, int32_t) { return 0; }
double Strategy_VWAP::CalculateDynamicAggressivenessAdjustment(double, double &, double &, double &, double &) {
  return 0;
}
double Strategy_VWAP::ChooseRandomPrice(double, double) { return 0; }
double Strategy_VWAP::GetMostLoadedPrice(double, double) { return 0; }
double Strategy_VWAP::GetTooFarAwayPrice(double) { return 0; }
int32_t Strategy_VWAP::GetScaleTierIndex(int32_t) { return 0; }
int32_t Strategy_VWAP::ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(double) { return 0; }
void Strategy_VWAP::RandomizeQuantityOfNextOrderToBeSent() {}
void Strategy_VWAP::BuildRandomOrderSizes() {}
int32_t Strategy_VWAP::BuildDestinationRotations() { return 0; }
std::vector<int32_t> Strategy_VWAP::GetLeastLoadedDestinations(bool) { return {}; }
int32_t Strategy_VWAP::GetReloadDelaySeconds(int32_t) { return 0; }
int32_t Strategy_VWAP::EstimateGoAlongDurationSeconds(int32_t) { return 0; }
int32_t Strategy_VWAP::GetMaxOrderSizeByDocumentLimits() { return 0; }
void Strategy_VWAP::ReportSuperPegWaiting() {}

} // namespace qel
