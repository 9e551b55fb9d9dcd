#pragma once
// The logon dialog: trader, password and the station's branch. The caller
// takes the trader and the password after OK and builds the router logon;
// the password goes nowhere else.
#include <string>
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the logon asks of the document; null when there is none yet.
class LogonHost {
public:
  virtual ~LogonHost() = default;
  virtual bool IsOptionsOnly() const = 0;
  // The point-and-click window is both entitled and shown.
  virtual bool PointNClickEnabled() const = 0;
  // Option quotes are both entitled and shown.
  virtual bool OptionQuotesEnabled() const = 0;
};

// Opens the settings sheet with the named pages, modally; returns the sheet's
// result. Until the settings pages exist the program's runner opens nothing
// and answers Cancel.
class SettingsSheetRunner {
public:
  virtual ~SettingsSheetRunner() = default;
  virtual int RunSettingsSheet(const std::string &title, const std::vector<std::string> &pages,
                               plat::WindowId parent) = 0;
};

class CQELLogon : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 104,
    kDateLine = 3816,
    kTrader = 2355,
    kRememberMe = 3814,
    kPassword = 1991,
    kBranch = 1133,
    kCapsText = 3785,
    kCapsIcon = 2900,
    kLogo = 3850,
    kPrivateLogo = 3907,
    kLaunchOptions = 3857,
  };

  CQELLogon(plat::WindowServices &services, LogonHost *doc, SettingsSheetRunner *sheets = nullptr);
  static const plat::DialogTemplate &Template();

  void SetTrader(const std::string &trader) { m_trader = trader; }
  const std::string &trader() const { return m_trader; }
  const std::string &password() const { return m_password; }

  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // The pages the settings sheet opens with, in order.
  std::vector<std::string> SettingsPages() const;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;
  void OnOK() override;

private:
  void ShowCapsLock();
  void OnLaunchProgramOptions();
  void ErrorBox(const std::string &text);

  std::string m_trader;
  std::string m_password;
  LogonHost *m_doc;
  SettingsSheetRunner *m_sheets;
};

} // namespace qel
