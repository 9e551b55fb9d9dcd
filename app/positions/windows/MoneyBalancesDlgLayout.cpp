// Dialog template 444: no caption of its own (the P/L window titles it), one
// list.
#include "app/positions/windows/MoneyBalancesDlg.h"

namespace qel {

const plat::DialogTemplate &CMoneyBalancesDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.cx = 330;
    t.cy = 120;
    t.controls = {
        plat::Ctl(kList, plat::ControlKind::kListView, "", 0, 0, 330, 120, plat::kCsBorder),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
