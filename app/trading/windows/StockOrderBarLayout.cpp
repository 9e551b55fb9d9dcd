// The layout of the stock order bar: one row of side, quantity, symbol,
// price, account, route and time in force, with the routing boxes and the
// extra text under it.
#include "app/trading/windows/StockOrderBar.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The layout is built in code at fixed coordinates. Controls carrying kCsHidden start out of
// sight, so the row under the order line shows just the extra text and the branch until the bar
// reveals more.
const plat::DialogTemplate &CStockOrderBar::Template() {
  // The lambda runs once, on the first call, and the language guards that step between threads.
  // Later calls return a reference to the same const object, so a change to the layout reaches
  // every bar.
  static const plat::DialogTemplate tmpl = [] {
    using B = CStockOrderBar;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 520;
    t.cy = 46;
    // Each spin starts where its edit ends: quantity 48 + 36 = 84, price 158 + 44 = 202; a change
    // of an edit's width must move its spin too. The entry controls share one place: the check box
    // at 330 to 404 covers both the label and the value edit, and the time picker starts at 368
    // like the value edit, so showing more than one kind would draw them over each other.
    t.controls = {
        Ctl(B::kSide, ControlKind::kEdit, "", 4, 4, 40, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(B::kQuantity, ControlKind::kEdit, "", 48, 4, 36, 12, plat::kCsBorder),
        plat::UpDownCtl(B::kQuantitySpin, B::kQuantity, 84, 4, 10, 12),
        Ctl(B::kSymbol, ControlKind::kCombo, "", 98, 4, 56, 100,
            plat::kCsVScroll | plat::kCsAutoScroll | plat::kCsUpper),
        Ctl(B::kPrice, ControlKind::kEdit, "", 158, 4, 44, 12, plat::kCsBorder | plat::kCsUpper),
        plat::UpDownCtl(B::kPriceSpin, B::kPrice, 202, 4, 10, 12),
        Ctl(B::kMarket, ControlKind::kButton, "Mkt", 214, 4, 20, 12),
        Ctl(B::kOrBetter, ControlKind::kCheck, "&OB", 238, 4, 24, 12),
        Ctl(B::kAccount, ControlKind::kCombo, "", 266, 4, 60, 100,
            plat::kCsVScroll | plat::kCsAutoScroll | plat::kCsUpper),
        Ctl(B::kRoute, ControlKind::kDropList, "", 330, 4, 56, 100, plat::kCsVScroll),
        Ctl(B::kTif, ControlKind::kDropList, "", 390, 4, 40, 100, plat::kCsVScroll),
        Ctl(B::kSend, ControlKind::kButton, "&Send", 434, 4, 40, 14, plat::kCsDefault),
        Ctl(B::kClear, ControlKind::kButton, "C&lear", 478, 4, 38, 14),
        Ctl(B::kCover, ControlKind::kCheck, "&Cover", 4, 20, 36, 10, plat::kCsHidden),
        Ctl(B::kBooth, ControlKind::kCheck, "&Booth", 48, 20, 34, 10, plat::kCsHidden),
        Ctl(B::kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 86, 20, 56, 10, plat::kCsHidden),
        Ctl(B::kLocated, ControlKind::kCheck, "Located", 146, 20, 40, 10, plat::kCsHidden),
        Ctl(B::kExtraLabel, ControlKind::kStatic, "Descr", 190, 21, 24, 8),
        Ctl(B::kExtra, ControlKind::kEdit, "", 216, 20, 110, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(B::kEntryLabel, ControlKind::kStatic, "", 330, 21, 36, 8, plat::kCsHidden),
        Ctl(B::kEntryValue, ControlKind::kEdit, "", 368, 20, 36, 12, plat::kCsBorder | plat::kCsHidden),
        Ctl(B::kEntryCheck, ControlKind::kCheck, "", 330, 20, 74, 10, plat::kCsHidden),
        Ctl(B::kEntryTime, ControlKind::kDateTime, "", 368, 20, 60, 12, plat::kCsHidden),
        Ctl(B::kBranch, ControlKind::kEdit, "", 434, 20, 30, 12, plat::kCsBorder | plat::kCsUpper),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
