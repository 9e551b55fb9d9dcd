// The layout of the sent-basket list: the list in its group above, the
// buttons in the lower right corner and the currency note along the bottom.
#include "app/tools/windows/Basket_PL_Select.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CBasket_PL_Select::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 420;
    t.cy = 220;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "Select Basket", 4, 2, 412, 186),
        Ctl(kList, ControlKind::kListView, "", 10, 14, 400, 168, plat::kCsExtendedSel),
        Ctl(kNote, ControlKind::kStatic, "", 6, 192, 190, 24),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 200, 196, 56, 14),
        Ctl(kCopy, ControlKind::kButton, "&Copy", 262, 196, 48, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 314, 196, 48, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 366, 196, 48, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
