#pragma once
// The names under which hot keys and hot-key buttons are kept in the
// settings file, the window kinds that carry them, and the column names of
// the cross import sheet. Constant data.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace qel {

// Virtual-key code to key name: Ctrl (17) "CTRL", F1 to F12 (112 to 123),
// the digits (48 to 57) and the letters (65 to 90). No other key has a name,
// so no other key can be a hot key.
const std::map<int, std::string> &HotKeyNames();
// The key's name; empty when it has none.
std::string GetHotKeyName(int virtualKey);
// The identifier a trading window looks its hot-key order up by: the key's
// name after "CTRL" when Ctrl is down, all after "ALT" when Alt is down
// (Ctrl+Alt+5 is "ALTCTRL5"); empty for a key without a name.
std::string MakeHotKeyId(int virtualKey, bool ctrlDown, bool altDown);

// Point-and-click window kind to its key in settings section "HotKeyButtons".
inline constexpr const char *kHotKeyButtonsSection = "HotKeyButtons";
inline constexpr std::array<std::string_view, 3> HotKeyButtonWindowKinds = {
    "Option PointNClick Lite", // 0
    "PointNClick",             // 1
    "Option PointNClick",      // 2
};
// Empty for an unknown kind.
std::string GetHotKeyButtonKey(int windowKind);

inline constexpr std::array<std::string_view, 3> StockWindowKinds = {"Stock Order", "PointNClick", "Stock Order Bar"};
inline constexpr std::array<std::string_view, 3> OptionWindowKinds = {"Option Order", "Option PointNClick",
                                                                      "Option PointNClick Lite"};
bool IsStockWindowKind(std::string_view kind);
bool IsOptionWindowKind(std::string_view kind);

// Headings of the cross import list and header names of the imported sheet.
inline constexpr std::array<std::string_view, 17> CrossImportColumns = {
    "Instr",      "Qty",           "Symbol",      "Price",          "BuyCust",      "SellCust",
    "Route",      "Type",          "BuyBranch",   "SellBranch",     "Settlement",   "OurCap.",
    "ContraCap.", "InfoSourceBuy", "InfoTimeBuy", "InfoSourceSell", "InfoTimeSell",
};

} // namespace qel
