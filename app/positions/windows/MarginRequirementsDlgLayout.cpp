// Dialog templates 449 "Margin Requirements", 450 "Margin Requirement
// Details" and 447 "Reg-T Report".
#include "app/positions/windows/MarginRequirementsDlg.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The template is built on the first call and shared by later ones; the returned reference stays
// valid because the object is static.
const plat::DialogTemplate &CMarginRequirementsDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Margin Requirements";
    t.cx = 400;
    t.cy = 180;
    // The list ends at 4 + 150 = 154 and the buttons fill 160 to 174, inside the height of 180.
    // The three action ids are the ones the constructor ties to commands.
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 4, 4, 392, 150, plat::kCsBorder),
        Ctl(kViewReport, ControlKind::kButton, "View Report", 4, 160, 60, 14),
        Ctl(kSaveReport, ControlKind::kButton, "Save Report", 70, 160, 60, 14),
        Ctl(kRefresh, ControlKind::kButton, "Refresh", 136, 160, 60, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 336, 160, 60, 14),
    };
    return t;
  }();
  return tmpl;
}

// Cancel is the only button, and OnCancel() hides the window instead of destroying it.
const plat::DialogTemplate &CMarginRequirementDetailsDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Margin Requirement Details";
    t.cx = 420;
    t.cy = 200;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 4, 4, 412, 170, plat::kCsBorder),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 356, 180, 60, 14),
    };
    return t;
  }();
  return tmpl;
}

const plat::DialogTemplate &CLpModelDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Reg-T Report";
    t.cx = 400;
    t.cy = 260;
    // SetText() fills the kText edit, which the user can scroll but not change. kOk is tied to
    // DestroyWindow() in the constructor.
    t.controls = {
        Ctl(kText, ControlKind::kEdit, "", 4, 4, 392, 230,
            plat::kCsBorder | plat::kCsMultiline | plat::kCsReadOnly | plat::kCsVScroll | plat::kCsHScroll),
        Ctl(kOk, ControlKind::kButton, "OK", 170, 240, 60, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
