#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the timers, fills, order events and state changes.
// Placeholder bodies until this area is built.

namespace qel {

void Strategy_VWAP::OnTimer() {}
void Strategy_VWAP::OnMasterOrderAssigned() {}
void Strategy_VWAP::OnStrategyStateChanged(int32_t, int32_t) {}
void Strategy_VWAP::OnOrderDataChange(SlaveOrder &, int32_t) {}
void Strategy_VWAP::OnAdjustStrategy() {}
void Strategy_VWAP::OnTimeChange(int32_t) {}
void Strategy_VWAP::MarkStateFromMinute(int32_t, char) {}
void Strategy_VWAP::ChangeStateAsOf(int32_t, int32_t) {}
std::string Strategy_VWAP::GetDescription() { return {}; }
std::string Strategy_VWAP::GetStatusText() { return {}; }
bool Strategy_VWAP::HasSameSettings(const Strategy_VWAP &) const { return false; }
void Strategy_VWAP::OnTimer2() {}
void Strategy_VWAP::Timer2_Stats() {}
int32_t Strategy_VWAP::CalcMyCumulativeVolumesAndMonies() { return 0; }
int32_t Strategy_VWAP::GetMyExecutedQuantity() { return 0; }
double Strategy_VWAP::GetMyExecutedMoney() { return 0; }
double Strategy_VWAP::GetMyAveragePrice() { return 0; }
double Strategy_VWAP::GetMyVWAPAtMinute(int32_t) { return 0; }
std::string Strategy_VWAP::GetExpectedFinishText() { return {}; }
int32_t Strategy_VWAP::GetMinutesOfTradingDay() { return 0; }
int32_t Strategy_VWAP::GetOrderLot() { return 0; }
int32_t Strategy_VWAP::GetMemoryLoadPercent() { return 0; }

} // namespace qel
