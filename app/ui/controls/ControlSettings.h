#pragma once
// The controls' settings rows: each control reads the rows it needs when it
// is made (the recent lists and default customers when it fills), so that a
// change in the settings reaches the next control that opens.
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

// The header's font; its size in tenths of a point, 1..720.
inline constexpr TextSettingRow kHeaderTypeFaceRow = TextRow("Input", "TypeFace", "Arial");
inline constexpr NumberSettingRow kHeaderPointSizeRow = NumberRow("Input", "PointSize", "100", 1, 720);
// A character typed past the end of an edit moves to the next field.
inline constexpr NumberSettingRow kTabByDefaultRow =
    NumberRow("Rir", "TabByDefault", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
// The recent symbols and customers, "|" between them, as the document keeps
// them; the combos read them when no view hands them the lists.
inline constexpr TextSettingRow kRecentStocksRow = TextRow("Input", "Stocks");
inline constexpr TextSettingRow kRecentCustomersRow = TextRow("Input", "Customers");
inline constexpr TextSettingRow kDefaultCustomerRows[] = {
    TextRow("Input", "DefaultCustomer"),
    TextRow("Input", "DefaultOptionCustomer"),
    TextRow("Input", "DefaultFXCustomer"),
};
inline constexpr TextSettingRow kDefaultStockSymbolRow = TextRow("Rir", "DefaultStockSymbol");
inline constexpr TextSettingRow kDefaultOptionSymbolRow = TextRow("Rir", "DefaultOptionSymbol");
// The page the quote information links an OTC tier to.
inline constexpr TextSettingRow kOtcTierPageRow = TextRow("Display", "OtcTierPage");
// Good-till-cancelled offered among the times in force.
inline constexpr NumberSettingRow kEnableGtcRow =
    NumberRow("Rir", "EnableGTC", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

} // namespace qel
