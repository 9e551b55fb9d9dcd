// The layout of the basket order bar: one row of the instruction with its
// cover box, the units, the template, the price base, the customer, the
// route (and the strategy for parent-order routes), the MaxShow, Located and
// the buttons.
#include "app/tools/windows/BasketOrderBar.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CBasketOrderBar::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using B = CBasketOrderBar;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 560;
    t.cy = 30;
    t.controls = {
        Ctl(B::kInstruction, ControlKind::kEdit, "", 4, 4, 44, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(B::kCover, ControlKind::kCheck, "&Cover", 4, 18, 44, 10, plat::kCsHidden),
        Ctl(B::kQuantity, ControlKind::kEdit, "0", 52, 4, 30, 12, plat::kCsBorder),
        plat::UpDownCtl(B::kQuantitySpin, B::kQuantity, 82, 4, 10, 12),
        Ctl(B::kTemplate, ControlKind::kCombo, "", 96, 4, 80, 100, plat::kCsVScroll | plat::kCsAutoScroll),
        Ctl(B::kPriceBase, ControlKind::kDropList, "", 180, 4, 56, 100, plat::kCsVScroll),
        Ctl(B::kCustomer, ControlKind::kCombo, "", 240, 4, 60, 100, plat::kCsVScroll | plat::kCsAutoScroll),
        Ctl(B::kRoute, ControlKind::kDropList, "", 304, 4, 56, 100, plat::kCsVScroll),
        Ctl(B::kStrategy, ControlKind::kDropList, "", 304, 18, 56, 100, plat::kCsVScroll | plat::kCsHidden),
        Ctl(B::kMaxShowLabel, ControlKind::kStatic, "MaxShow", 364, 6, 30, 8),
        Ctl(B::kMaxShow, ControlKind::kEdit, "", 396, 4, 36, 12, plat::kCsBorder),
        Ctl(B::kLocated, ControlKind::kCheck, "Located", 364, 18, 50, 10, plat::kCsHidden),
        Ctl(B::kSend, ControlKind::kButton, "&Send", 436, 4, 40, 14, plat::kCsDefault),
        Ctl(B::kClear, ControlKind::kButton, "C&lear", 480, 4, 40, 14),
        Ctl(B::kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 524, 4, 34, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
