// Dialog template 234, "Option Analytics": the menu's buttons and the
// underlying with its quote line above the grid; the totals, the customers,
// the dividends and the disclaimer below it.
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"

namespace qel {

// Builds the dialog's control table once and hands the same read-only template to each caller. The
// bands are stacked by fixed y values: menu buttons and quote line end at 14, the grid runs from
// 17 to 120, the totals group from 121 to 159, then the dividends at 160 and the disclaimer at
// 168, which ends exactly on the height of 176. Making one band taller means moving those below it
// and raising the height.
const plat::DialogTemplate &COptionPositionAnalyticsDlg::Template() {
  using plat::Ctl;
  using CK = plat::ControlKind;
  // The lambda runs on the first call and its result lives until the program ends, so the returned
  // reference does not dangle.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 441;
    t.cy = 176;
    t.font_face = "MS Sans Serif";
    t.style = plat::kDsResizable;
    t.icon = 4;
    // kStockEdit lies hidden at the place of kStockPosition, x 238 and width 40, so it covers the
    // figure when shown. kPositionEdit starts hidden at 0,0 since it serves whichever grid cell is
    // edited. Ids 1 and 2 are the standard Windows OK and Cancel ids.
    t.controls = {
        Ctl(kSettingsMenu, CK::kButton, "Se&ttings", 2, 2, 34, 12),
        Ctl(kRangeMenu, CK::kButton, "&Range", 38, 2, 30, 12),
        Ctl(kChartsMenu, CK::kButton, "Charts", 70, 2, 30, 12),
        Ctl(kToolsMenu, CK::kButton, "Tools", 102, 2, 30, 12),
        Ctl(kUnderlying, CK::kCombo, "", 136, 2, 60, 100, plat::kCsUpper | plat::kCsSorted),
        Ctl(kTick, CK::kPicture, "", 199, 3, 10, 10, plat::kCsHidden),
        Ctl(kQuoteLine, CK::kStatic, "", 212, 4, 227, 10),
        Ctl(kGrid, CK::kListView, "", 2, 17, 437, 103, plat::kCsBorder),
        Ctl(kTotalsGroup, CK::kGroup, "", 2, 121, 300, 38),
        Ctl(kNetDeltaLabel, CK::kStatic, "Net Delta", 6, 129, 40, 8),
        Ctl(kNetDelta, CK::kStatic, "", 48, 129, 50, 8, plat::kCsRight),
        Ctl(kNetCallsLabel, CK::kStatic, "Net Calls", 6, 139, 40, 8),
        Ctl(kNetCalls, CK::kStatic, "", 48, 139, 50, 8, plat::kCsRight),
        Ctl(kNetPutsLabel, CK::kStatic, "Net Puts", 6, 149, 40, 8),
        Ctl(kNetPuts, CK::kStatic, "", 48, 149, 50, 8, plat::kCsRight),
        Ctl(kOptionCustomerLabel, CK::kStatic, "Option Customer", 104, 129, 56, 8),
        Ctl(kOptionCustomer, CK::kDropList, "", 162, 127, 70, 100, plat::kCsUpper | plat::kCsSorted),
        Ctl(kEquityCustomerLabel, CK::kStatic, "Equity Customer", 104, 144, 56, 8),
        Ctl(kEquityCustomer, CK::kDropList, "", 162, 142, 70, 100, plat::kCsUpper | plat::kCsSorted),
        Ctl(kStockPositionLabel, CK::kStatic, "Stock Position", 238, 127, 60, 8),
        Ctl(kStockPosition, CK::kStatic, "", 238, 137, 40, 8, plat::kCsRight),
        Ctl(kStockEdit, CK::kEdit, "", 238, 136, 40, 10, plat::kCsHidden | plat::kCsBorder),
        Ctl(kAdjustStock, CK::kButton, "Adj Stock Pos", 238, 147, 56, 11),
        Ctl(kPositionEdit, CK::kEdit, "", 0, 0, 40, 10, plat::kCsHidden | plat::kCsBorder),
        Ctl(kVolatilityNote, CK::kStatic, kNoteText, 306, 123, 100, 8, plat::kCsHidden),
        Ctl(kDividends, CK::kStatic, "", 2, 160, 437, 8),
        Ctl(kDisclaimer, CK::kStatic, kDisclaimerText, 2, 168, 437, 8),
        Ctl(1, CK::kButton, "OK", 0, 0, 1, 1, plat::kCsHidden | plat::kCsDefault),
        Ctl(2, CK::kButton, "Cancel", 0, 0, 1, 1, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
