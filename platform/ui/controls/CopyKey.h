#pragma once
// The copy accelerator of the list and analysis windows: Ctrl+C, with the
// modifiers read from the keyboard as the key goes down. Ctrl+Shift+C is not
// a copy: it is left to the window's other keys.

namespace plat {

class KeyboardState;
struct KeyMessage;

bool IsCopyKeystroke(const KeyMessage &message, const KeyboardState &keys);

} // namespace plat
