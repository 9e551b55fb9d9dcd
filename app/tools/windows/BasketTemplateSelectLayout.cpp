// The layout of the basket template chooser: Available on the left,
// Selected on the right, the move buttons between them, OK and Cancel under
// them and the pin in the lower left corner.
#include "app/tools/windows/BasketTemplateSelect.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CBasketTemplateSelect::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 300;
    t.cy = 196;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Select Customers", 4, 2, 292, 168),
        Ctl(-1, ControlKind::kStatic, "Available Templates:", 10, 14, 120, 8),
        Ctl(kAvailable, ControlKind::kListBox, "", 10, 24, 120, 140,
            plat::kCsSorted | plat::kCsVScroll | plat::kCsBorder | plat::kCsExtendedSel),
        Ctl(kAddAll, ControlKind::kButton, ">>", 136, 50, 28, 14),
        Ctl(kAdd, ControlKind::kButton, ">", 136, 70, 28, 14),
        Ctl(kRemove, ControlKind::kButton, "<", 136, 100, 28, 14),
        Ctl(kRemoveAll, ControlKind::kButton, "<<", 136, 120, 28, 14),
        Ctl(-1, ControlKind::kStatic, "Selected Templates :", 170, 14, 120, 8),
        Ctl(kSelected, ControlKind::kListBox, "", 170, 24, 120, 140,
            plat::kCsSorted | plat::kCsVScroll | plat::kCsBorder | plat::kCsExtendedSel),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 6, 176, 60, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 190, 176, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 246, 176, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
