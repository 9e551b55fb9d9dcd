// Dialog template 412: the list of stocks and rates, Add and Remove below
// it, Apply, OK and Cancel on the right.
#include "app/positions/windows/ShortSaleStockRateDlg.h"

namespace qel {

const plat::DialogTemplate &CShortSaleStockRateDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::Ctl;
    using plat::ControlKind;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 200;
    t.cy = 160;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 7, 7, 130, 128, plat::kCsBorder),
        Ctl(kAdd, ControlKind::kButton, "Add", 7, 139, 40, 12),
        Ctl(kRemove, ControlKind::kButton, "Remove", 52, 139, 40, 12),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 143, 7, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 143, 25, 50, 14),
        Ctl(kApply, ControlKind::kButton, "Apply", 143, 43, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
