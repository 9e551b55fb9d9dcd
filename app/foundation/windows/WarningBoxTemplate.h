#pragma once
// The program message box's dialog: its icon, a bold heading, the text, OK
// and the hidden "Do not show this warning again." check. The message box
// and the router's feedback window both show it, each with its own style.
#include <cstdint>

#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {

struct WarningBoxIds {
  enum : int { kIdd = 251, kDontShow = 2457, kHeading = 3182, kText = 2265 };
};

// style: the window's styles beside system-modal and set-foreground.
plat::DialogTemplate WarningBoxTemplate(uint32_t style);

} // namespace qel
