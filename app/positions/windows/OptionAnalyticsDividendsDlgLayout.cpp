// Dialog template 232: the stock box and its default volatility at the top,
// the two switches, then the twelve rows of ex-date and amount.
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"

namespace qel {

const plat::DialogTemplate &COptionAnalyticsDividendsDlg::Template() {
  // Built on the first call and kept for the life of the program, so the reference returned stays
  // valid and each later call gets the same template.
  static const plat::DialogTemplate tmpl = [] {
    using plat::Ctl;
    using plat::ControlKind;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 230;
    t.cy = 290;
    // Labels whose text never changes carry -1, since the dialog does not address them.
    t.controls = {
        Ctl(kSymbol, ControlKind::kCombo, "", 7, 7, 90, 80, plat::kCsUpper | plat::kCsVScroll),
        Ctl(kVolatilityGroup, ControlKind::kGroup, "Default Volatility", 110, 2, 113, 26),
        Ctl(kVolatility, ControlKind::kEdit, "", 118, 12, 60, 12, plat::kCsBorder),
        Ctl(kNoDividends, ControlKind::kCheck, "No Dividends", 7, 32, 100, 12),
        Ctl(kUseProjected, ControlKind::kCheck, "Use Default Projected Dividends", 7, 46, 150, 12),
        Ctl(kDividendsGroup, ControlKind::kGroup, "Dividends", 7, 62, 216, 202),
        Ctl(-1, ControlKind::kStatic, "ExDate", 16, 72, 80, 10),
        Ctl(-1, ControlKind::kStatic, "Dividend Amount", 110, 72, 80, 10),
    };
    for (int row = 0; row < kRows; ++row) {
      // Rows 0 to 11 start at 84 to 249, and the last ends at 262, just inside the Dividends
      // group, which ends at 264; another row or a wider step needs a taller group and lower
      // buttons.
      const int y = 84 + row * 15;
      t.controls.push_back(Ctl(kDateIds[row], ControlKind::kDateTime, "", 16, y, 80, 13));
      t.controls.push_back(Ctl(kAmountIds[row], ControlKind::kEdit, "", 110, y, 60, 13, plat::kCsBorder));
    }
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "OK", 59, 270, 50, 14, plat::kCsDefault));
    t.controls.push_back(Ctl(kUpdate, ControlKind::kButton, "Update", 116, 270, 50, 14));
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 173, 270, 50, 14));
    return t;
  }();
  return tmpl;
}

} // namespace qel
