// Dialog template 178: the option series in a list, "Add" and "Delete"
// below it.
#include "app/marketdata/windows/OptionQuoteWatch.h"

namespace qel {

const plat::DialogTemplate &COptionQuoteWatch::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 239;
    t.cy = 132;
    t.style = plat::kDsResizable;
    t.icon = 4;
    t.controls = {
        plat::Ctl(kGroup, plat::ControlKind::kGroup, "", 4, 2, 231, 108),
        plat::Ctl(kList, plat::ControlKind::kListView, "", 9, 11, 221, 94, plat::kCsBorder),
        plat::Ctl(kAdd, plat::ControlKind::kButton, "Add", 4, 114, 50, 14),
        plat::Ctl(kDelete, plat::ControlKind::kButton, "Delete", 185, 114, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
