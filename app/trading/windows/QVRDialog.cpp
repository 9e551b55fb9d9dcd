/*
 * Asks for a source and a time, or for a tick that makes both unnecessary. The caller sets the
 * texts, the choices and the check box's visibility before DoModal, because OnInitDialog copies
 * them to the controls once. OnCheck keeps m_bChecked in step with the box, and OnOK goes by that
 * field. The answers stay in the members after the window has closed.
 */
#include "app/trading/windows/QVRDialog.h"

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &QVRDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Dialog";
    t.cx = 160;
    t.cy = 104;
    t.controls = {
        Ctl(kTimeLabel, ControlKind::kStatic, "", 10, 8, 140, 8),
        Ctl(kTime, ControlKind::kDateTime, "", 10, 18, 80, 14, plat::kCsDtTime | plat::kCsRight),
        Ctl(kSourceLabel, ControlKind::kStatic, "", 10, 38, 140, 8),
        Ctl(kSource, ControlKind::kDropList, "", 10, 48, 80, 60, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kCheck, ControlKind::kCheck, "Check", 10, 68, 140, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 24, 84, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 86, 84, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

QVRDialog::QVRDialog(plat::WindowServices &services) : CDialogModel(services, Template()) {
  OnCommand(kCheck, [this] { OnCheck(); });
}

bool QVRDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_strTitle);
  s.SetText(kTimeLabel, m_strTimeLabel);
  s.SetText(kSourceLabel, m_strSourceLabel);
  if (m_bShowCheck)
    s.SetText(kCheck, m_strCheckText);
  s.Show(kCheck, m_bShowCheck != 0);
  s.ResetContent(kSource);
  for (const std::string &choice : m_Choices)
    s.AddString(kSource, choice);
  plat::SystemTime now;
  plat::GetLocalTime(now);
  s.SetDateTime(kTime, &now);
  return true;
}

void QVRDialog::OnCheck() {
  plat::ControlSurface &s = Surface();
  m_bChecked = s.GetCheck(kCheck) == plat::kBstChecked ? 1 : 0;
  s.Enable(kSource, !m_bChecked);
  s.Enable(kTime, !m_bChecked);
}

void QVRDialog::OnOK() {
  // With the box checked, the source and time members are left as they were.
  if (m_bChecked) {
    EndDialog(plat::kIdOk);
    return;
  }
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kSource);
  if (chosen < 0) {
    MessageBox("Please Select a Choice in " + m_strSourceLabel, "QEL", plat::kMbOk);
    return;
  }
  // Read from the control and not from m_Choices: the list sorts itself, so the positions differ.
  m_strSource = s.GetItemText(kSource, chosen);
  // The picked wall-clock time is local; the order carries New York time.
  plat::SystemTime picked;
  plat::FileTime local = 0;
  plat::SystemTime newYork;
  // The shift is made on a plain count of time, so it carries over midnight: 23:30:00 on a Central
  // time computer becomes 00:30:00, stored as "003000". A failed step leaves the dialog open.
  if (!s.GetDateTime(kTime, picked) || !plat::SystemTimeToFileTime(picked, local) ||
      !plat::FileTimeToSystemTime(local + dov::GetLocalTimeZoneBias(), newYork)) {
    BugOutLog(1, "QVRDialog", __LINE__, "QVRDialog::OnOK() the picked time is no time");
    return;
  }
  m_strTime = fmt::sprintf("%02d%02d%02d", newYork.wHour, newYork.wMinute, newYork.wSecond);
  EndDialog(plat::kIdOk);
}

} // namespace qel
