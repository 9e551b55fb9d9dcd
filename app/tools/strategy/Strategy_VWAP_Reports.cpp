#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: start data, adjustments of the start, and the settings and summary reports.
// Placeholder bodies until this area is built.

namespace qel {

void Strategy_VWAP::SetStrategySyncPointTime(int32_t) {}
int32_t Strategy_VWAP::GetMarketVolumeAtStartOfStrategy() { return 0; }
double Strategy_VWAP::GetMarketMoneyAtStartOfStrategy() { return 0; }
void Strategy_VWAP::OnStrategyAdjustment() {}
std::string Strategy_VWAP::GetSettingsDescription() { return {}; }
void Strategy_VWAP::WriteSummaryFile() {}
void Strategy_VWAP::SetStartingData(int32_t) {}
std::string Strategy_VWAP::GetReportText() { return {}; }

} // namespace qel
