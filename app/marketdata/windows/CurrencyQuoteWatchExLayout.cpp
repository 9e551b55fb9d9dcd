// Dialog template 395: the pairs in a list, the note on where to read more
// about rates, the pin and "&Add", "&Remove" and "Reset".
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"

namespace qel {

const plat::DialogTemplate &CCurrencyQuoteWatchEx::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 264;
    t.cy = 127;
    t.style = plat::kDsResizable;
    t.icon = 4;
    t.controls = {
        plat::Ctl(kList, ControlKind::kListView, "", 4, 4, 256, 88, plat::kCsBorder | plat::kCsExtendedSel),
        plat::Ctl(kHelpNote, ControlKind::kStatic,
                  "Go to Help | About Currency on the main window for more on currency and exchange rates.", 4, 95, 256,
                  9),
        plat::Ctl(kReset, ControlKind::kButton, "Reset", 4, 108, 45, 14),
        plat::Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always On Top", 110, 108, 60, 14),
        plat::Ctl(kAdd, ControlKind::kButton, "&Add", 174, 108, 40, 14),
        plat::Ctl(kRemove, ControlKind::kButton, "&Remove", 218, 108, 42, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
