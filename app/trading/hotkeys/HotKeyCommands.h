#pragma once
// The 84 hot-key commands of the trading windows (accelerator table 3):
// each keystroke, its command id and the key name its template is stored
// under. Id 20272 lies inside the Alt run but is the main menu's option
// cross command, so the Alt letters skip it.
#include <array>
#include <string>

namespace qel {

enum class HotKeyModifier : int { kNone = 0, kAlt = 1, kCtrl = 2 };

struct HotKeyCommand {
  int id = 0;
  HotKeyModifier modifier = HotKeyModifier::kNone;
  int virtualKey = 0; // 'A'..'Z', '0'..'9', or F1..F12 as 112..123
  std::string name{};
  bool operator==(const HotKeyCommand &) const = default;
};

inline constexpr int kHotKeyAcceleratorTable = 3;
inline constexpr int kOptionCrossOrderCommand = 20272;

// Alt letters, Alt digits, F1-F9, Ctrl digits, Ctrl letters, F10-F12: the
// table in resource order.
const std::array<HotKeyCommand, 84> &HotKeyAccelerators();
// An accelerator table by its resource id, as a window loads it: table 3's
// commands; none for an id the program has no table of.
const std::array<HotKeyCommand, 84> *LoadHotKeyAcceleratorTable(int table);
// The key name of a command id; empty for any other id.
std::string HotKeyNameOfCommand(int id);
// The command of a keystroke; 0 when table 3 has none.
int HotKeyCommandOfKey(int virtualKey, HotKeyModifier modifier);
// The command a keystroke translates to with the modifiers held: the table's
// keys match their modifiers exactly, so Shift, or Ctrl and Alt together,
// translate nothing. 0 when none.
int HotKeyCommandOfKeystroke(int virtualKey, bool ctrl, bool alt, bool shift);

} // namespace qel
