/*
 * Carries out the private-profile calls on top of IniDocument. A read parses the file anew, looks
 * up a value or a list of names, and shapes the answer to the caller's room as the Windows buffer
 * would hold it. A write checks its names and values first and then edits the document inside
 * UpdateIniFile, so a refused write never reaches the file.
 */
#include "platform/core/Profile.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

#include "platform/core/IniDocument.h"
#include "platform/core/Types.h"

namespace plat {

namespace {

// A missing or unreadable file reads as an empty one, so every read gives
// its default.
IniDocument Load(const std::string &path) {
  IniDocument doc;
  LoadIniFile(path, doc);
  return doc;
}

// A single text: at most room - 1 characters.
uint32_t PlaceText(std::string_view text, std::string &out, uint32_t room) {
  if (room == 0) {
    out.clear();
    return 0;
  }
  // A 600 character text with room 512 gives 511 characters and kErrorMoreData. A text of exactly
  // 511 gives the same count with kErrorSuccess, so the last error is what tells the two apart.
  size_t count = std::min<size_t>(text.size(), room - 1);
  out.assign(text.substr(0, count));
  SetLastError(count < text.size() ? kErrorMoreData : kErrorSuccess);
  return static_cast<uint32_t>(count);
}

// A '\0'-separated list closed by one more '\0', laid out as the Windows
// buffer would be: when it does not fit, it is cut to room - 2 characters
// and closed by two '\0'.
uint32_t PlaceList(const std::vector<std::string> &items, std::string &out, uint32_t room) {
  std::string list;
  for (const std::string &item : items) {
    list += item;
    list += '\0';
  }
  // Strictly less, because the closing '\0' needs a place too: "One\0Two\0" is 8 characters and
  // fits from room 9 on.
  if (list.size() < room) {
    out = std::move(list);
    out += '\0';
    SetLastError(kErrorSuccess);
    return static_cast<uint32_t>(out.size() - 1);
  }
  SetLastError(kErrorMoreData);
  // There is no place for two closing '\0' here, and room - 2 would wrap around as an unsigned
  // number.
  if (room < 2) {
    out.assign(room, '\0');
    return 0;
  }
  out.assign(list, 0, room - 2);
  out.append(2, '\0');
  return room - 2;
}

int ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops one above INT_MAX, so that INT_MIN can still be reached after the sign is applied and
    // a long row of digits cannot overflow. 99999999999 ends as 2147483647.
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative)
    value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

uint32_t GetPrivateProfileString(const char *section, const char *key, const char *default_value, std::string &out,
                                 uint32_t room, const std::string &path) {
  IniDocument doc = Load(path);
  if (!section)
    return PlaceList(doc.SectionNames(), out, room);
  if (!key) {
    std::vector<std::string> names;
    for (auto &entry : doc.Entries(section))
      names.push_back(std::move(entry.first));
    return PlaceList(names, out, room);
  }
  const std::string *value = doc.Find(section, key);
  if (!value) {
    uint32_t placed = PlaceText(default_value ? default_value : "", out, room);
    // Replaces the code PlaceText has just set, so a caller can tell a default from a stored value
    // that reads the same.
    SetLastError(kErrorFileNotFound);
    return placed;
  }
  return PlaceText(UnquoteValue(*value), out, room);
}

int GetPrivateProfileInt(const char *section, const char *key, int default_value, const std::string &path) {
  if (!section || !key)
    return default_value;
  IniDocument doc = Load(path);
  const std::string *value = doc.Find(section, key);
  return value ? ParseLeadingInt(UnquoteValue(*value)) : default_value;
}

bool WritePrivateProfileString(const char *section, const char *key, const char *value, const std::string &path) {
  // All null is the Windows idiom for flushing the profile cache; there is none.
  if (!section && !key && !value)
    return true;
  // A key is checked even when it is to be deleted. With a null key the value is ignored, since
  // the whole section goes.
  if (!section || !IsWritableSection(section) || (key && !IsWritableKey(key)) ||
      (key && value && !IsWritableValue(value))) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // The callback returns whether the document changed; on false the file is not rewritten, which
  // is why deleting something absent succeeds without creating a file.
  uint32_t error = UpdateIniFile(path, false, [&](IniDocument &doc) {
    if (!key)
      return doc.RemoveSection(section);
    if (!value)
      return doc.RemoveKey(section, key);
    return doc.Set(section, key, value);
  });
  SetLastError(error);
  return error == kErrorSuccess;
}

// Values are listed with their quotes, unlike in GetPrivateProfileString. A null section gives an
// empty list.
uint32_t GetPrivateProfileSection(const char *section, std::string &out, uint32_t room, const std::string &path) {
  std::vector<std::string> lines;
  if (section) {
    for (const auto &[key, value] : Load(path).Entries(section))
      lines.push_back(key + "=" + value);
  }
  return PlaceList(lines, out, room);
}

bool WritePrivateProfileSection(const char *section, const std::string &lines, const std::string &path) {
  if (!section || !IsWritableSection(section)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::vector<IniDocument::Entry> entries;
  std::string_view rest = lines;
  // The list ends at an empty line or at the end of the text, so the second closing '\0' may be
  // absent.
  while (!rest.empty() && rest.front() != '\0') {
    std::string_view line = rest.substr(0, rest.find('\0'));
    // The last line may lack its '\0'; the minimum keeps the step within the text.
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    // Only the first '=' separates, so "Two=x=y" has the key "Two" and the value "x=y".
    size_t eq = line.find('=');
    std::string_view key = line.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
    if (eq == std::string_view::npos || !IsWritableKey(key) || !IsWritableValue(value)) {
      // Returns before the file is touched, so one bad line refuses the whole section.
      SetLastError(kErrorInvalidParameter);
      return false;
    }
    entries.emplace_back(std::string(key), std::string(value));
  }
  uint32_t error = UpdateIniFile(path, false, [&](IniDocument &doc) {
    doc.ReplaceSection(section, entries);
    return true;
  });
  SetLastError(error);
  return error == kErrorSuccess;
}

} // namespace plat
