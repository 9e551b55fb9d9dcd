/*
 * Maps virtual-key codes to names in a table built on first use and makes hot-key identifiers from
 * it; button keys and window-kind tests read the header's constant lists. An empty string means no
 * name, no identifier or no button key.
 */
#include "app/foundation/HotKeyNames.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int kVkControl = 17;
constexpr int kVkF1 = 112;

std::map<int, std::string> BuildHotKeyNames() {
  std::map<int, std::string> names;
  names[kVkControl] = "CTRL";
  for (int n = 1; n <= 12; ++n)
    names[kVkF1 + n - 1] = "F" + std::to_string(n);
  for (char c = '0'; c <= '9'; ++c)
    names[c] = std::string(1, c);
  for (char c = 'A'; c <= 'Z'; ++c)
    names[c] = std::string(1, c);
  return names;
}

template <size_t N> bool Contains(const std::array<std::string_view, N> &set, std::string_view kind) {
  return std::find(set.begin(), set.end(), kind) != set.end();
}

} // namespace

const std::map<int, std::string> &HotKeyNames() {
  static const std::map<int, std::string> names = BuildHotKeyNames();
  return names;
}

std::string GetHotKeyName(int virtualKey) {
  const auto &names = HotKeyNames();
  const auto found = names.find(virtualKey);
  return found == names.end() ? std::string() : found->second;
}

std::string MakeHotKeyId(int virtualKey, bool ctrlDown, bool altDown) {
  std::string id = GetHotKeyName(virtualKey);
  // Returned before the prefixes are added, or Ctrl with Escape would give "CTRL", which is the
  // Ctrl key's own name.
  if (id.empty())
    return id;
  if (ctrlDown)
    id = "CTRL" + id;
  // Added last so that it stands first: "5" becomes "CTRL5", then "ALTCTRL5".
  if (altDown)
    id = "ALT" + id;
  return id;
}

std::string GetHotKeyButtonKey(int windowKind) {
  // Both ends are checked before indexing, as a negative kind would convert to a huge index.
  if (windowKind < 0 || windowKind >= static_cast<int>(HotKeyButtonWindowKinds.size()))
    return {};
  return std::string(HotKeyButtonWindowKinds[windowKind]);
}

bool IsStockWindowKind(std::string_view kind) { return Contains(StockWindowKinds, kind); }
bool IsOptionWindowKind(std::string_view kind) { return Contains(OptionWindowKinds, kind); }

} // namespace qel
