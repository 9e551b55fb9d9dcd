/*
 * Translates between commands and keys by the same three runs in both directions, so a changed
 * range must be changed in both functions: 'H' gives 20273 and 20273 gives 'H', while 20272 gives
 * 0.
 */
#include "app/marketdata/windows/AltHotKeys.h"

namespace qel {

char AltHotKeyOfCommand(int command) {
  if (command >= 20265 && command <= 20271)
    return static_cast<char>('A' + (command - 20265));
  if (command >= 20273 && command <= 20291)
    return static_cast<char>('H' + (command - 20273));
  if (command >= 20292 && command <= 20301)
    return static_cast<char>('0' + (command - 20292));
  return 0;
}

int AltCommandOfHotKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'G')
    return 20265 + (virtualKey - 'A');
  if (virtualKey >= 'H' && virtualKey <= 'Z')
    return 20273 + (virtualKey - 'H');
  if (virtualKey >= '0' && virtualKey <= '9')
    return 20292 + (virtualKey - '0');
  return 0;
}

} // namespace qel
