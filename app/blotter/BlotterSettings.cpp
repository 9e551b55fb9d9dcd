#include "app/blotter/BlotterSettings.h"

#include <fmt/printf.h>

#include "app/blotter/olvItem.h"
#include "app/foundation/SettingsTable.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// A colour of the blotter ("Input" and the colour's key): a 32-bit colour
// value; anything else is refused and the colour kept.
struct ColorSetting {
  int64_t value = 0;
};
using ColorRow = SettingRowOf<ColorSetting>;
constexpr ColorRow kColorRow = {
    "Input", "", SettingType::kInt64Text, "0", WriteBack::kNone, &ColorSetting::value, nullptr, nullptr, 0, 0xFFFFFFFF};
// The blotter's extra columns ("ExtraField0"...), read up to the first gap.
constexpr TextSettingRow kExtraFieldRow = TextRow("COrderListView", "");

constexpr const char *kSettingsSource = "BlotterSettings";

constexpr const char *kColorKeys[kColorClassCount] = {
    "ColorOpenOrder",        "ColorOpenSellOrder",
    "ColorDoneOrder",        "ColorCxlOrder",
    "ColorTicketedOrder",    "ColorOpenSpray",
    "ColorAllocatedOrder",   "ColorUnAckedOrder",
    "ColorManualOrder",      "ColorOpenCrossOrder",
    "ColorBasketOrder",      "ColorLiztOrder",
    "ColorPairsOrder",       "",
    "ColorConditionalOrder", "ColorOrderListOrder",
    "ColorOpenPing",         "ColorBackground",
};

// No entry in the file can name more fields than this; the reading stops
// at the first gap long before.
constexpr int kExtraFieldKeysRead = 1000;

} // namespace

const char *GetColorSettingKey(int colorClass) {
  if (colorClass < 0 || colorClass >= kColorClassCount)
    return "";
  return kColorKeys[colorClass];
}

std::optional<olvExtraField> ParseExtraField(const std::string &value) {
  const size_t first = value.find('|');
  if (first == std::string::npos)
    return std::nullopt;
  const size_t second = value.find('|', first + 1);
  if (second == std::string::npos || value.find('|', second + 1) != std::string::npos)
    return std::nullopt;
  olvExtraField field;
  field.tag = value.substr(0, first);
  field.header = value.substr(first + 1, second - first - 1);
  const std::string type = value.substr(second + 1);
  field.type = type == "String" ? 1 : (type == "Long" ? 2 : 0);
  return field;
}

void ReadBlotterSettings(BlotterSettings &settings) {
  for (int i = 0; i < kColorClassCount; ++i) {
    const char *key = kColorKeys[i];
    if (*key == '\0')
      continue;
    // The colour the settings hold now is the row's default.
    const std::string fallback = fmt::sprintf("%lu", static_cast<unsigned long>(settings.colors[i]));
    ColorRow row = kColorRow;
    row.key = key;
    row.defaultText = fallback.c_str();
    ColorSetting color;
    ReadSettingRow(row, color);
    settings.colors[i] = static_cast<uint32_t>(color.value);
  }
  settings.colors[kColorBlack] = 0;
  settings.extraFields.clear();
  for (int i = 0; i < kExtraFieldKeysRead; ++i) {
    const std::string key = fmt::sprintf("ExtraField%i", i);
    const std::string value = ReadSetting(kExtraFieldRow, key);
    if (value.empty())
      break;
    std::optional<olvExtraField> field = ParseExtraField(value);
    if (!field)
      break;
    if (i >= olvColumn::kMaxExtraFields) {
      BugOutLog(2, kSettingsSource, __LINE__, "ReadBlotterSettings() %s (%s) ignored: at most %d extra fields",
                key.c_str(), value.c_str(), olvColumn::kMaxExtraFields);
      continue;
    }
    settings.extraFields.push_back(std::move(*field));
  }
}

} // namespace qel
