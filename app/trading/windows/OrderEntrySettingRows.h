#pragma once
// The order entry's settings rows: read when the bar loads or a command
// runs, so that a change in the settings holds at the next.
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

namespace order_entry_settings {
inline constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
} // namespace order_entry_settings

// Which of the bar's fields stay enabled after an order goes (the main
// window writes them back as read); read at each order and each load.
inline constexpr NumberSettingRow kLeaveQuantityEnabledRow = NumberRow(
    "OrderListView", "LeaveQuantityEnabledOnClickDown", "0", order_entry_settings::kMin, order_entry_settings::kMax);
inline constexpr NumberSettingRow kLeavePriceEnabledRow = NumberRow(
    "OrderListView", "LeavePriceEnabledOnClickDown", "0", order_entry_settings::kMin, order_entry_settings::kMax);
inline constexpr NumberSettingRow kBarDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", order_entry_settings::kMin, order_entry_settings::kMax);
inline constexpr NumberSettingRow kConfirmOrderTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", order_entry_settings::kMin, order_entry_settings::kMax);
inline constexpr NumberSettingRow kCompetingMarketMakerRow =
    NumberRow("Rir", "CompetingMarketMaker", "0", order_entry_settings::kMin, order_entry_settings::kMax);
// Its default is the default customer.
inline constexpr TextSettingRow kPrincipalAccountRow = TextRow("Input", "ActPrincipalAccount");

} // namespace qel
