#include "app/tools/pairs/IniPairSettings.h"

#include <algorithm>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/IniDocument.h"
#include "platform/core/Profile.h"
#include "platform/core/Types.h"

namespace qel {

namespace {

// Room for every template line the section can hold ("Window2999=" and a
// value the store reads at most 3071 characters of), so no line is cut.
constexpr uint32_t kSectionRoom = 3000u * (16u + 3072u) + 2u;

// The "item\0item\0...\0" list of the profile calls, as texts.
std::vector<std::string_view> SplitList(const std::string &list, uint32_t placed) {
  std::vector<std::string_view> items;
  const size_t size = std::min<size_t>(placed, list.size());
  size_t position = 0;
  while (position < size) {
    size_t end = list.find('\0', position);
    if (end == std::string::npos || end > size)
      end = size;
    if (end == position)
      break;
    items.emplace_back(list.data() + position, end - position);
    position = end + 1;
  }
  return items;
}

} // namespace

std::vector<std::pair<std::string, std::string>> IniPairSettings::ReadSection(const std::string &section) {
  const std::string path = dov::GetIniPath();
  std::string lines;
  const uint32_t placed = plat::GetPrivateProfileSection(section.c_str(), lines, kSectionRoom, path);
  std::vector<std::pair<std::string, std::string>> entries;
  if (plat::GetLastError() != plat::kErrorMoreData) {
    for (const std::string_view line : SplitList(lines, placed)) {
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos)
        continue;
      // As a read of the one key gives it: without enclosing quotes.
      entries.emplace_back(std::string(line.substr(0, equals)),
                           std::string(plat::UnquoteValue(line.substr(equals + 1))));
    }
    return entries;
  }
  // A section past the room (values far longer than any template line): key
  // by key, so that nothing is cut.
  BugOutLog(2, "ArbTemplate", __LINE__, "IniPairSettings::ReadSection(%s) too large for one read, reading by key",
            section.c_str());
  std::string names;
  const uint32_t namesPlaced = plat::GetPrivateProfileString(section.c_str(), nullptr, "", names, kSectionRoom, path);
  for (const std::string_view name : SplitList(names, namesPlaced))
    entries.emplace_back(std::string(name), dov::GetIniString(section, std::string(name), ""));
  return entries;
}

std::string IniPairSettings::GetString(const std::string &section, const std::string &key,
                                       const std::string &defaultValue) {
  return dov::GetIniString(section, key, defaultValue);
}

bool IniPairSettings::WriteString(const std::string &section, const std::string &key, const std::string &value) {
  return dov::WriteIniString(section, key, value);
}

} // namespace qel
