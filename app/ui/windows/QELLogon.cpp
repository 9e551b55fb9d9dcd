#include "app/ui/windows/QELLogon.h"

#include <algorithm>
#include <cctype>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/ProgramUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/DeploymentSettings.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include <fmt/format.h>

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The private-label switch: both settings must carry these exact values.
constexpr const char *kPrivateLabelCode = "4K,7P#W6";
constexpr const char *kPrivateLabelName = "MORDALEX";

bool IsAlnum(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "Mon Dec 14 19:24:08 2026\n": the local date and time at start.
std::string DateLine() {
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  plat::SystemTime t;
  plat::GetLocalTime(t);
  return fmt::format("{} {} {:02d} {:02d}:{:02d}:{:02d} {}\n", kDays[t.wDayOfWeek % 7], kMonths[(t.wMonth + 11) % 12],
                     t.wDay, t.wHour, t.wMinute, t.wSecond, t.wYear);
}

} // namespace

const plat::DialogTemplate &CQELLogon::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL Logon";
    t.cx = 236;
    t.cy = 170;
    t.icon = 4;
    t.controls = {
        Ctl(kLogo, ControlKind::kPicture, "", 8, 6, 220, 40, plat::kCsBorder, 0, 21221),
        Ctl(kPrivateLogo, ControlKind::kPicture, "", 8, 6, 220, 40, plat::kCsCenter | plat::kCsHidden, 0, 462),
        Ctl(kDateLine, ControlKind::kStatic, "", 8, 50, 220, 8, plat::kCsCenter),
        Ctl(-1, ControlKind::kStatic, "Trader", 20, 66, 50, 8),
        Ctl(kTrader, ControlKind::kEdit, "", 75, 64, 80, 12, plat::kCsAutoScroll, 8),
        Ctl(kRememberMe, ControlKind::kCheck, "Remember me", 160, 66, 70, 10),
        Ctl(-1, ControlKind::kStatic, "Password", 20, 84, 50, 8),
        Ctl(kPassword, ControlKind::kEdit, "", 75, 82, 80, 12, plat::kCsPassword | plat::kCsAutoScroll, 15),
        Ctl(-1, ControlKind::kStatic, "Branch", 20, 102, 50, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 75, 100, 80, 12, plat::kCsReadOnly | plat::kCsUpper),
        Ctl(kCapsIcon, ControlKind::kPicture, "", 160, 82, 10, 10, 0, 0, 252),
        Ctl(kCapsText, ControlKind::kStatic, "Caps Lock is ON", 172, 84, 60, 8),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 40, 124, 60, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 136, 124, 60, 14),
        Ctl(kLaunchOptions, ControlKind::kButton, "Launch Program Options", 58, 148, 120, 14),
    };
    return t;
  }();
  return tmpl;
}

CQELLogon::CQELLogon(plat::WindowServices &services, LogonHost *doc, SettingsSheetRunner *sheets)
    : CDialogModel(services, Template()), m_doc(doc), m_sheets(sheets) {
  OnCommand(kLaunchOptions, [this] { OnLaunchProgramOptions(); });
}

void CQELLogon::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kTrader, m_trader);
  plat::DDV_MaxChars(dx, kTrader, 8);
  plat::DDX_Text(dx, kPassword, m_password);
  plat::DDV_MaxChars(dx, kPassword, 15);
}

bool CQELLogon::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  s.SetTitle("QEL Logon (x64) v" + GetFileVersionText());
  if (m_trader.empty()) {
    const std::string remembered = TrimWhite(dov::GetIniString("Debug", "Trader", ""));
    if (!remembered.empty()) {
      m_trader = remembered;
      s.SetText(kTrader, m_trader);
    }
  }
  if (!m_trader.empty())
    s.SetCheck(kRememberMe, plat::kBstChecked);
  s.SetText(kBranch, dov::GetIniString("Rir", "Branch", ""));
  s.SetText(kDateLine, DateLine());
  ShowCapsLock();
  const bool private_label = dov::GetIniString("Rir", "ShowCustomerPopup", "") == kPrivateLabelCode &&
                             dov::GetIniString("Rir", "PrivateLabel", "") == kPrivateLabelName;
  s.Show(kLogo, !private_label);
  s.Show(kPrivateLogo, private_label);
  const plat::FontSpec small{"Small Fonts", 9, false, false}; // 7 points at 96 dots per inch
  for (int id : {kRememberMe, kDateLine, kCapsText})
    s.SetFont(id, small);
  s.SetTopMost(true);
  if (!m_trader.empty()) {
    s.SetFocus(kPassword);
    return false;
  }
  return true;
}

void CQELLogon::ShowCapsLock() {
  const bool on = Services().keyboard().IsToggled(plat::kVkCapital);
  Surface().Show(kCapsText, on);
  Surface().Show(kCapsIcon, on);
}

bool CQELLogon::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkCapital && HasSurface())
    ShowCapsLock();
  return false;
}

void CQELLogon::ErrorBox(const std::string &text) {
  MessageBox(text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CQELLogon::OnOK() {
  if (!UpdateData(true))
    return;
  plat::ControlSurface &s = Surface();
  m_trader = UpperCopy(TrimWhite(m_trader));
  if (const size_t dot = m_trader.find('.'); dot != std::string::npos) {
    // GROUP.NAME signs on as NAME.
    m_trader = m_trader.substr(dot + 1);
    s.SetText(kTrader, m_trader);
  }
  const std::string branch = TrimWhite(s.GetText(kBranch));
  const auto refuse_branch = [&](const char *text) {
    ErrorBox(text);
    s.SetFocus(kBranch);
  };
  if (branch.empty())
    return refuse_branch("Missing Branch");
  if (branch.size() >= 5)
    return refuse_branch("Maximum Branch length exceeded.");
  if (!IsAlnum(branch))
    return refuse_branch("Invalid Branch is entered.  Branch may only contain letters and numbers.");
  dov::WriteIniString("Rir", "Branch", branch);
  if (dov::GetIniString("Rir", "QueToView", "").empty())
    dov::WriteIniString("Rir", "QueToView", branch);
  m_password = TrimWhite(m_password);
  if (m_password.empty())
    return ErrorBox("Missing Password");
  if (m_password.size() > 12)
    return ErrorBox("Invalid password length.");
  dov::WriteIniString("Debug", "Trader", s.GetCheck(kRememberMe) == plat::kBstChecked ? m_trader : "");
  EndDialog(plat::kIdOk);
}

std::vector<std::string> CQELLogon::SettingsPages() const {
  std::vector<std::string> pages = {"CPageDisplay",      "CPageInput",  "CPageNotifications",
                                    "CPageOutputRouter", "CPageSymbol", "CPageCustomer"};
  const bool options_only = m_doc && m_doc->IsOptionsOnly();
  if (m_doc && !options_only)
    pages.push_back("CPageMisc");
  pages.push_back("CPageManualOrder");
  if (m_doc && m_doc->PointNClickEnabled() && !options_only)
    pages.push_back("CPagePointNClick");
  if (m_doc && m_doc->OptionQuotesEnabled())
    pages.push_back("CPageOptionPointNClick");
  pages.push_back("CPageRoutes");
  pages.push_back("CPageHotKeyButtonSettings");
  return pages;
}

void CQELLogon::OnLaunchProgramOptions() {
  if (!m_sheets)
    return;
  if (m_sheets->RunSettingsSheet("Settings", SettingsPages(), GetSafeHwnd()) != plat::kIdOk)
    return;
  const std::string branch = dov::GetIniString("Rir", "Branch", "");
  if (!branch.empty())
    Surface().SetText(kBranch, branch);
}

} // namespace qel
