// The layout of the customer P/L window: the tab row with the display type,
// the account choice and the view buttons along the top, the summary list
// on the left beside the detail list (the account list in their place on
// the "Account" tab), and the currency and note lines along the bottom.
#include "app/positions/windows/CustomerPL2.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CCustomerPL2::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Customer P/L";
    t.cx = 620;
    t.cy = 330;
    t.controls = {
        // The host draws a drop-down list as the tab bar.
        Ctl(kTab, ControlKind::kDropList, "", 4, 4, 80, 60),
        Ctl(kDisplayTypeLabel, ControlKind::kStatic, "DisplayType", 90, 6, 42, 8),
        Ctl(kDisplayType, ControlKind::kDropList, "", 134, 4, 120, 80),
        Ctl(kAccountLabel, ControlKind::kStatic, "Account", 260, 6, 30, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 292, 4, 110, 120, plat::kCsUpper),
        Ctl(kPrev, ControlKind::kButton, "Prev", 406, 4, 30, 13),
        Ctl(kQelRisk, ControlKind::kButton, "QEL Risk Analysis", 442, 4, 80, 13),
        Ctl(kTarv6Risk, ControlKind::kButton, "Tarv6 Risk Analysis", 526, 4, 86, 13),

        Ctl(kNet, ControlKind::kRadio, "&Net", 4, 22, 34, 10),
        Ctl(kBuys, ControlKind::kRadio, "&Buys", 40, 22, 34, 10),
        Ctl(kSells, ControlKind::kRadio, "&Sells", 76, 22, 34, 10),
        Ctl(kBuysAndSells, ControlKind::kRadio, "Buys a&nd Sells", 112, 22, 62, 10),
        Ctl(kCloseout, ControlKind::kButton, "Export for Closeout (Stocks/Options)", 180, 20, 130, 13),
        Ctl(kBranch, ControlKind::kEdit, "", 314, 20, 40, 13, plat::kCsUpper),
        Ctl(kAllPositions, ControlKind::kButton, "All Positions", 358, 20, 54, 13),
        Ctl(kHideNoTrades, ControlKind::kCheck, "Hide Accounts with No Trades", 180, 22, 120, 10, plat::kCsHidden),
        Ctl(kOriginalPL, ControlKind::kCheck, "Original P&&L", 416, 22, 60, 10, plat::kCsHidden),

        Ctl(kSummary, ControlKind::kListView, "", 4, 38, 140, 240),
        Ctl(kSeparator, ControlKind::kStatic, "", 144, 38, 4, 240, plat::kCsHidden),
        Ctl(kDetail, ControlKind::kListView, "", 148, 38, 468, 240),
        Ctl(kAccounts, ControlKind::kListView, "", 4, 38, 612, 240, plat::kCsHidden),

        Ctl(kCurrencyLabel, ControlKind::kStatic, "Currency:       ", 4, 284, 100, 8, plat::kCsHidden),
        Ctl(kCalcRegT, ControlKind::kButton, "Calc Reg-T", 540, 282, 72, 13),
        Ctl(kCashBalDetails, ControlKind::kButton, "Cash Bal Details", 464, 282, 72, 13),
        Ctl(kNoteLine, ControlKind::kStatic, "", 4, 298, 600, 8),
        Ctl(kNoteLine2, ControlKind::kStatic, "", 4, 308, 600, 8),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
