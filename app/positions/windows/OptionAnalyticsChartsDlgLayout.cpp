// Dialog template 278: a resizable pop-up whose client area is one painted
// chart, with the hidden OK and Cancel buttons and the month calendar the
// " Adj " button shows.
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

namespace qel {

const plat::DialogTemplate &COptionAnalyticsChartsDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 520;
    t.cy = 340;
    t.style = plat::kDsResizable;
    t.icon = 4;
    t.controls = {
        plat::Ctl(kChartArea, plat::ControlKind::kStatic, "", 0, 0, 520, 340),
        plat::Ctl(1, plat::ControlKind::kButton, "OK", 0, 0, 50, 14, plat::kCsHidden | plat::kCsDefault),
        plat::Ctl(2, plat::ControlKind::kButton, "Cancel", 0, 0, 50, 14, plat::kCsHidden),
        plat::Ctl(kCalendar, plat::ControlKind::kDateTime, "", 10, 20, 80, 13, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
