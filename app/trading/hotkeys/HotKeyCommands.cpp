/*
 * Builds one constant table of key commands and answers lookups in it by linear search. A
 * keystroke first has its modifiers checked, then its key and modifier are searched to give a
 * command id; the id is searched in turn to give the key name that settings and templates are
 * stored under. A miss comes back as id 0 or an empty name, so callers need no separate found
 * flag.
 */
#include "app/trading/hotkeys/HotKeyCommands.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int kHotKeyVkF1 = 112;

// The runs add up to 26 + 10 + 9 + 10 + 26 + 3 = 84, exactly the array's size. The add lambda does
// not check n, so another run needs a larger array type wherever it is spelled out.
std::array<HotKeyCommand, 84> BuildHotKeyAccelerators() {
  std::array<HotKeyCommand, 84> table{};
  size_t n = 0;
  // The name is the prefix and the key's own text ("ALT" and 'B', "F" and
  // 10), appended in place.
  auto add = [&](int id, HotKeyModifier modifier, int vk, const char *prefix, const std::string &key) {
    std::string name = prefix;
    name.append(key);
    table[n++] = HotKeyCommand{.id = id, .modifier = modifier, .virtualKey = vk, .name = std::move(name)};
  };
  // G gets 20265 + 6 = 20271 and H starts again at 20273 + 0.
  for (char c = 'A'; c <= 'Z'; ++c)
    add(c <= 'G' ? 20265 + (c - 'A') : 20273 + (c - 'H'), HotKeyModifier::kAlt, c, "ALT", std::string(1, c));
  for (char c = '0'; c <= '9'; ++c)
    add(20292 + (c - '0'), HotKeyModifier::kAlt, c, "ALT", std::string(1, c));
  for (int f = 1; f <= 9; ++f)
    add(21169 + f - 1, HotKeyModifier::kNone, kHotKeyVkF1 + f - 1, "F", std::to_string(f));
  for (char c = '0'; c <= '9'; ++c)
    add(21178 + (c - '0'), HotKeyModifier::kCtrl, c, "CTRL", std::string(1, c));
  for (char c = 'A'; c <= 'Z'; ++c)
    add(21188 + (c - 'A'), HotKeyModifier::kCtrl, c, "CTRL", std::string(1, c));
  // F10 gets id 21260 and key 112 + 10 - 1 = 121.
  for (int f = 10; f <= 12; ++f)
    add(21260 + f - 10, HotKeyModifier::kNone, kHotKeyVkF1 + f - 1, "F", std::to_string(f));
  return table;
}

} // namespace

const std::array<HotKeyCommand, 84> &HotKeyAccelerators() {
  // Built on the first call and kept for the program's life, so references and pointers to it stay
  // valid.
  static const std::array<HotKeyCommand, 84> table = BuildHotKeyAccelerators();
  return table;
}

const std::array<HotKeyCommand, 84> *LoadHotKeyAcceleratorTable(int table) {
  return table == kHotKeyAcceleratorTable ? &HotKeyAccelerators() : nullptr;
}

std::string HotKeyNameOfCommand(int id) {
  const auto &table = HotKeyAccelerators();
  const auto found = std::find_if(table.begin(), table.end(), [id](const HotKeyCommand &c) { return c.id == id; });
  return found == table.end() ? std::string() : found->name;
}

int HotKeyCommandOfKey(int virtualKey, HotKeyModifier modifier) {
  const auto &table = HotKeyAccelerators();
  const auto found = std::find_if(table.begin(), table.end(), [&](const HotKeyCommand &c) {
    return c.virtualKey == virtualKey && c.modifier == modifier;
  });
  return found == table.end() ? 0 : found->id;
}

int HotKeyCommandOfKeystroke(int virtualKey, bool ctrl, bool alt, bool shift) {
  // Past this test at most one of Ctrl and Alt is held, so one modifier value describes the
  // keystroke.
  if (shift || (ctrl && alt))
    return 0;
  const HotKeyModifier modifier = ctrl ? HotKeyModifier::kCtrl : alt ? HotKeyModifier::kAlt : HotKeyModifier::kNone;
  return HotKeyCommandOfKey(virtualKey, modifier);
}

} // namespace qel
