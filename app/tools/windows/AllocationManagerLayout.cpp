// The layout of the allocation manager: the count along the top, the
// allocations in their group, and the buttons at the right.
#include "app/tools/windows/AllocationManager.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CAllocationManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 380;
    t.cy = 220;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Number of Allocations : ", 8, 6, 84, 8),
        Ctl(kCount, ControlKind::kStatic, "", 94, 6, 40, 8),
        Ctl(kGroup, ControlKind::kGroup, " Existing Allocations", 4, 18, 312, 196),
        Ctl(kList, ControlKind::kListView, "", 10, 28, 300, 180),
        Ctl(kShow, ControlKind::kButton, "Sho&w", 324, 24, 50, 14, plat::kCsDefault),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 324, 42, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Close", 324, 200, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
