#pragma once
// What the windows a customer P/L window opens for itself share: their list
// background and font from section "PLWindow", and the columns sized to
// their captions and contents.
#include <string>

#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

class CListCtrlEx;

// "PLColor", "TypeFace", "PointSize", "FontBold" and "FontItalic" of
// "PLWindow", as the frame reads them.
struct PLListLook {
  plat::ColorRef background = 0xE1FFFF;
  plat::FontSpec font{.face = "MS Sans Serif", .height = 11};
  bool operator==(const PLListLook &) const = default;
};

void ApplyPLListLook(plat::ControlSurface &surface, int list, const PLListLook &look);
// Every column wider than 0 takes the width its caption and cells need;
// hidden (0 wide) columns stay hidden.
void FitListColumns(plat::ControlSurface &surface, int list, CListCtrlEx &rows);

} // namespace qel
