#pragma once
// The outside quote gateway's logon: the Activ user name and password,
// asked at start-up when the settings do not hold both. The password is a
// password field and goes only to the gateway, in memory.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CActivLogonDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 430,
    kPassword = 3956,
    kUserName = 3957,
    kConnect = 3958,
    kDisconnect = 3959,
  };

  explicit CActivLogonDlg(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  std::string m_strUserName;
  std::string m_strPassword;

protected:
  void DoDataExchange(plat::DataExchange &dx) override;
};

// The gateway logon the start-up takes, trimmed; both empty when the
// gateway is not used.
struct ActivLogon {
  bool used = false;
  std::string userName;
  std::string password;
};

// Right after the user's own logon: when "UseActiv" of "Router" is on, reads
// "ActivUsername" and the gateway password (dov::ReadActivPassword: the
// station's secrets, else "ActivPassword" of "Router"); when either is empty, asks with the
// dialog (filled with both) and takes what it holds however it closed.
// Nothing is written back to the settings.
ActivLogon AskActivLogon(plat::WindowServices &services, plat::WindowId parent = 0);

} // namespace qel
