// The layout of an integrated quote watch: its two menus as buttons along
// the top, the list below them over the rest of the window.
#include "app/marketdata/windows/IntegratedQuoteWatch.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CIntegratedQuoteWatch::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Quote Watch";
    t.cx = 560;
    t.cy = 140;
    t.controls = {
        Ctl(kEditMenu, ControlKind::kButton, "&Edit", 2, 1, 36, 12),
        Ctl(kToolsMenu, ControlKind::kButton, "&Tools", 40, 1, 36, 12),
        Ctl(kList, ControlKind::kListView, "", 0, 14, 560, 126),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
