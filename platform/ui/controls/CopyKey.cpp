/*
 * Accepts only a key-down of C with Control held and Shift up, so a key release returns false.
 */
#include "platform/ui/controls/CopyKey.h"

#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

bool IsCopyKeystroke(const KeyMessage &message, const KeyboardState &keys) {
  return message.message == kWmKeyDown && message.virtual_key == 'C' && keys.IsDown(kVkControl) &&
         !keys.IsDown(kVkShift);
}

} // namespace plat
