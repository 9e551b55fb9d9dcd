/*
 * Asks a Yes/No question in a system-modal dialog built once from a static template, and ends with
 * the id of the button chosen. Yes, No, Escape and Enter all end in Finish, so the state of the
 * check box is taken the same way on each path. The derived dialog reuses all of this and only
 * replaces the text.
 */
#include "app/trading/windows/ConfirmExitMsgBox.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CStockAlertMessageBox::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Warning";
    t.cx = 236;
    t.cy = 96;
    t.style = plat::kDsSystemModal | plat::kDsSetForeground;
    t.controls = {
        Ctl(-1, ControlKind::kPicture, "", 8, 10, 20, 20, 0, 0, kIcon),
        Ctl(kText, ControlKind::kStatic, CStockAlertMessageBox::kAlertText, 38, 8, 190, 48),
        Ctl(plat::kIdYes, ControlKind::kButton, "Yes", 64, 60, 50, 14),
        Ctl(plat::kIdNo, ControlKind::kButton, "No", 122, 60, 50, 14, plat::kCsDefault),
        Ctl(kDontShow, ControlKind::kCheck, "Do not show this warning again.", 8, 80, 160, 10),
    };
    return t;
  }();
  return tmpl;
}

CStockAlertMessageBox::CStockAlertMessageBox(plat::WindowServices &services) : CDialogModel(services, Template()) {
  OnCommand(plat::kIdYes, [this] { OnYes(); });
  OnCommand(plat::kIdNo, [this] { OnNo(); });
}

bool CStockAlertMessageBox::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_dontShowAgain = false;
  Surface().SetCheck(kDontShow, plat::kBstUnchecked);
  // No is the safe answer: the focus starts there.
  Surface().SetFocus(plat::kIdNo);
  // By the dialog convention, false says that the focus has been set here and must not be moved to
  // the first control.
  return false;
}

void CStockAlertMessageBox::Finish(int result) {
  // Read before EndDialog, while the check box is still there.
  m_dontShowAgain = Surface().GetCheck(kDontShow) == plat::kBstChecked;
  EndDialog(result);
}

void CStockAlertMessageBox::OnYes() { Finish(plat::kIdYes); }
void CStockAlertMessageBox::OnNo() { Finish(plat::kIdNo); }

CConfirmExitMsgBox::CConfirmExitMsgBox(plat::WindowServices &services, std::string text)
    : CStockAlertMessageBox(services), m_text(std::move(text)) {}

bool CConfirmExitMsgBox::OnInitDialog() {
  bool result = CStockAlertMessageBox::OnInitDialog();
  // After the base call, when the text control exists.
  Surface().SetText(kText, m_text);
  return result;
}

} // namespace qel
