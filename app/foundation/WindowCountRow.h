#pragma once
// How many windows of a kind may be open, as the settings say: a value above
// what the kind's keys can hold counts as that many (a trader who asks for
// more gets them all), 0 or below opens none, and a value that is no whole
// 32-bit number is refused (logged) and the default stands.
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

template <int32_t Most> void AtMostWindows(SettingValue &v, const NumberSetting &) {
  if (v.number > Most)
    v.number = Most;
}

template <int32_t Most>
constexpr NumberSettingRow WindowCountRow(const char *section, const char *key, const char *defaultText) {
  return {section,
          key,
          SettingType::kInt,
          defaultText,
          WriteBack::kNone,
          &NumberSetting::value,
          AtMostWindows<Most>,
          nullptr,
          std::numeric_limits<int32_t>::min(),
          std::numeric_limits<int32_t>::max()};
}

} // namespace qel
