#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the strategy records on the wire and the adjustments.
// Placeholder bodies until this area is built.

namespace qel {

void Strategy_VWAP::SettingAdjustment(const std::string &) {}
bool Strategy_VWAP::SendTypeXMessage(const std::string &, const std::string &) { return false; }
bool Strategy_VWAP::SendStrategyRecord(const std::string &) { return false; }
std::string Strategy_VWAP::GetRecordHeader() { return {}; }
void Strategy_VWAP::SendNewStateRecord(int32_t, int32_t, const std::string *) {}
void Strategy_VWAP::SendSettingsRecord() {}
void Strategy_VWAP::SendSummaryRecord() {}
void Strategy_VWAP::ApplyOrderSizeLimits() {}
void Strategy_VWAP::OnAdjustStrategyMultiple(const std::vector<Strategy_VWAP *> &) {}

} // namespace qel
