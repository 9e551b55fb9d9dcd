// Dialog template 235: the nine terms in a column, each with its rate edit
// and its market rate, the Use Defaults box below.
#include <string>

#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"

namespace qel {

const plat::DialogTemplate &COptionAnalyticsInterestRateDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 200;
    t.cy = 190;
    t.controls.push_back(
        plat::Ctl(kGroup, plat::ControlKind::kGroup, "Interest Rates - Annual % [ Default ]", 7, 7, 186, 142));
    // The nine rows start at 20 to 132 in steps of 14, and the last edit ends at 144, inside the
    // group, which ends at 149.
    int y = 20;
    for (const Term &term : kTerms) {
      // The statics sit 2 lower than the edit so that their text lines up with the text inside its
      // border.
      t.controls.push_back(plat::Ctl(-1, plat::ControlKind::kStatic, term.label, 14, y + 2, 50, 10));
      t.controls.push_back(plat::Ctl(term.edit, plat::ControlKind::kEdit, "", 68, y, 50, 12, plat::kCsBorder));
      // This text stays until the dialog has a rate above 0 for the term.
      t.controls.push_back(plat::Ctl(term.market, plat::ControlKind::kStatic, "[ 0.00 ]", 124, y + 2, 64, 10));
      y += 14;
    }
    t.controls.push_back(plat::Ctl(kUseDefaults, plat::ControlKind::kCheck, "Use Defaults", 14, 153, 80, 12));
    t.controls.push_back(plat::Ctl(plat::kIdOk, plat::ControlKind::kButton, "OK", 86, 170, 50, 14, plat::kCsDefault));
    t.controls.push_back(plat::Ctl(plat::kIdCancel, plat::ControlKind::kButton, "Cancel", 143, 170, 50, 14));
    return t;
  }();
  return tmpl;
}

} // namespace qel
