// Dialog template 332, "Option Exercise".
#include "app/positions/windows/OptionExerciseDlg.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Built on the first call and kept for the program's life, so the returned reference stays valid
// after each dialog.
const plat::DialogTemplate &COptionExerciseDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 236;
    t.cy = 100;
    // "Series" and "ACCOUNT" are replaced in OnInitDialog by the position's own texts. The spin
    // names the edit it steps and sits flush against it: 8 + 56 = 64. The branch and its label are
    // in the template even for users from whom OnInitDialog hides them.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "do you want to exercise:", 8, 8, 100, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 8, 22, 56, 13, plat::kCsBorder),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 64, 22, 10, 13),
        Ctl(-1, ControlKind::kStatic, "contracts of ", 78, 24, 44, 8),
        Ctl(kSeries, ControlKind::kStatic, "Series", 124, 23, 106, 10),
        Ctl(-1, ControlKind::kStatic, "In Customer Account", 8, 42, 70, 8),
        Ctl(kAccount, ControlKind::kStatic, "ACCOUNT", 80, 41, 100, 10),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 8, 60, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 40, 58, 40, 13, plat::kCsBorder | plat::kCsUpper),
        Ctl(kExercise, ControlKind::kButton, "Exercise", 118, 80, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 178, 80, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
