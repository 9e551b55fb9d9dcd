#pragma once
// The Alt hot keys of the chart and time-and-sales windows: Alt+A to Alt+Z
// and Alt+0 to Alt+9 are commands 20265 to 20301, 20272 left out (the
// document's own command), so A-G are 20265-20271, H-Z 20273-20291 and the
// digits 20292-20301.
namespace qel {

// The key of a command ('A'-'Z', '0'-'9'); 0 for any other command.
char AltHotKeyOfCommand(int command);
// The command of a key ('A'-'Z', '0'-'9' as virtual keys); 0 for any other.
int AltCommandOfHotKey(int virtualKey);

} // namespace qel
