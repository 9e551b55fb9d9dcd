#include "app/ui/windows/ActivLogonDlg.h"

#include <algorithm>

#include "app/foundation/TextUtil.h"
#include "libdov/session/SessionSecrets.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CActivLogonDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Activ Financial Logon";
    t.cx = 186;
    t.cy = 84;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Username", 10, 12, 50, 8),
        Ctl(kUserName, ControlKind::kEdit, "", 64, 10, 110, 12, plat::kCsAutoScroll),
        Ctl(-1, ControlKind::kStatic, "Password", 10, 30, 50, 8),
        Ctl(kPassword, ControlKind::kEdit, "", 64, 28, 110, 12, plat::kCsPassword | plat::kCsAutoScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 64, 56, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 124, 56, 50, 14, plat::kCsHidden),
        Ctl(kConnect, ControlKind::kButton, "Connect", 10, 56, 50, 14, plat::kCsHidden),
        Ctl(kDisconnect, ControlKind::kButton, "Disconnect", 10, 56, 50, 14, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

CActivLogonDlg::CActivLogonDlg(plat::WindowServices &services) : CDialogModel(services, Template()) {
  // The gateway connects by itself; these buttons stay hidden and inert.
  OnCommand(kConnect, [] {});
  OnCommand(kDisconnect, [] {});
}

void CActivLogonDlg::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kUserName, m_strUserName);
  plat::DDX_Text(dx, kPassword, m_strPassword);
}

ActivLogon AskActivLogon(plat::WindowServices &services, plat::WindowId parent) {
  ActivLogon logon;
  if (dov::GetIniInt("Router", "UseActiv", 0) == 0)
    return logon;
  logon.used = true;
  logon.userName = dov::GetIniString("Router", "ActivUsername", "");
  // The password is a secret of the station, kept apart from the settings.
  logon.password = dov::ReadActivPassword();
  if (logon.userName.empty() || logon.password.empty()) {
    CActivLogonDlg dlg(services);
    dlg.m_strUserName = logon.userName;
    dlg.m_strPassword = logon.password;
    dlg.DoModal(parent);
    logon.userName = dlg.m_strUserName;
    logon.password = dlg.m_strPassword;
    std::fill(dlg.m_strPassword.begin(), dlg.m_strPassword.end(), '\0');
  }
  logon.userName = TrimmedCopy(logon.userName);
  logon.password = TrimmedCopy(logon.password);
  return logon;
}

} // namespace qel
