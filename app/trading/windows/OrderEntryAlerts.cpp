/*
 * Runs three small modal dialogs of order entry: a locate code with its branch, a choice of what
 * to do about missing prices, and a notice about a restricted OTC stock. Each builds its template
 * once, fills its controls in OnInitDialog after the base class has run, and leaves its outcome in
 * members for the caller to read after the dialog ends. The first refuses to close on bad input,
 * the second turns its radio buttons into a number, and the third just shows a status and a
 * picture.
 */
#include "app/trading/windows/OrderEntryAlerts.h"

#include <cctype>

#include "app/foundation/RouterSafeText.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/Pictures.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// ---- CShortLocateCode

const plat::DialogTemplate &CShortLocateCode::Template() {
  // Built by the first call and then shared by all instances, so text that varies per dialog has
  // to be set on the controls in OnInitDialog and not here.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Apply Short Locate Code";
    t.cx = 150;
    t.cy = 76;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "", 6, 4, 138, 46),
        Ctl(-1, ControlKind::kStatic, "Locate Code :", 14, 16, 50, 8),
        Ctl(kLocateCode, ControlKind::kEdit, "", 70, 14, 60, 12, plat::kCsUpper | plat::kCsBorder, kMaxLocateCode),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 14, 32, 50, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 70, 30, 40, 12, plat::kCsUpper | plat::kCsCenter | plat::kCsBorder),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 20, 56, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 80, 56, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CShortLocateCode::CShortLocateCode(plat::WindowServices &services, const ShortLocateView &view)
    : CDialogModel(services, Template()), m_view(view) {}

bool CShortLocateCode::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const bool anyAccount = m_view.CanTradeAnyAccount();
  s.Show(kBranchLabel, anyAccount);
  s.Show(kBranch, anyAccount);
  // The branch is filled in even when its box is hidden, because OnOK reads it back from the
  // control and checks it in both cases.
  s.SetText(kBranch, m_view.GetBranch());
  return true;
}

void CShortLocateCode::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kLocateCode, m_strLocateCode);
  // Limits the code to the same length as the edit control in the template, so the two have to
  // change together.
  plat::DDV_MaxChars(dx, kLocateCode, kMaxLocateCode);
}

// Checks the branch, then the code, and stops at the first refusal with the focus on the box
// concerned. The base OnOK is reached after both pass, so the dialog stays open until then.
void CShortLocateCode::OnOK() {
  plat::ControlSurface &s = Surface();
  m_strBranch = s.GetText(kBranch);
  const char *refusal = nullptr;
  uint32_t kind = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  bool lettersAndDigits = true;
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII letter can be.
  // An empty branch passes this loop, which is why emptiness is tested on its own below.
  for (const char c : m_strBranch)
    lettersAndDigits = lettersAndDigits && std::isalnum(static_cast<unsigned char>(c));
  if (m_strBranch.empty()) {
    refusal = "No Branch.";
    kind = plat::kMbOk;
  } else if (m_strBranch.size() >= 5) {
    refusal = "Maximum Branch length exceeded.";
  } else if (!lettersAndDigits) {
    refusal = "Invalid Branch is entered.  Branch may only contain letters and numbers.";
  }
  if (refusal) {
    MessageBox(refusal, "QEL", kind);
    s.SetFocus(kBranch);
    return;
  }
  // The code goes to the router inside the orders' customer extra.
  const std::string code = s.GetText(kLocateCode);
  // Tested before the base OnOK, so text that would not fit the router's format never leaves the
  // dialog as an accepted code.
  if (!IsRouterSafeText(code)) {
    MessageBox(kInvalidLocateCode, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(kLocateCode);
    return;
  }
  CDialogModel::OnOK();
}

// ---- CMissingRTPricesAlert

const plat::DialogTemplate &CMissingRTPricesAlert::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Price Alert";
    t.cx = 250;
    t.cy = 120;
    t.controls = {
        Ctl(kMessage, ControlKind::kStatic, "", 8, 6, 234, 30),
        Ctl(-1, ControlKind::kGroup, " Please choose from the following options ", 8, 40, 234, 54),
        Ctl(kChoice1, ControlKind::kRadio, "Prompt for prices I do not have.", 16, 52, 220, 10, plat::kCsGroup),
        Ctl(kChoice2, ControlKind::kRadio, "Send to the Market those symbols whose price I do not have.", 16, 65, 220,
            10),
        Ctl(kChoice3, ControlKind::kRadio, "Cancel sending/changing the basket.", 16, 78, 220, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 100, 100, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

// Any of the texts may be empty. OnInitDialog then leaves the template's wording in place, so a
// caller passes just what differs.
CMissingRTPricesAlert::CMissingRTPricesAlert(plat::WindowServices &services, std::string message, std::string title,
                                             std::string choice1, std::string choice2, std::string choice3)
    : CDialogModel(services, Template()), m_message(std::move(message)),
      m_title(std::move(title)), m_choices{std::move(choice1), std::move(choice2), std::move(choice3)} {}

bool CMissingRTPricesAlert::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (!m_message.empty())
    s.SetText(kMessage, m_message);
  if (!m_title.empty())
    s.SetTitle(m_title);
  // Same order as m_choices, since the loop pairs the two by index. The first option starts
  // checked and the others are cleared.
  const int ids[] = {kChoice1, kChoice2, kChoice3};
  for (int i = 0; i < 3; ++i) {
    if (!m_choices[i].empty())
      s.SetText(ids[i], m_choices[i]);
    s.SetCheck(ids[i], i == 0 ? plat::kBstChecked : plat::kBstUnchecked);
  }
  // Matches the radio button checked above; the numbers run from 1 to 3, not from 0.
  m_nChoice = 1;
  return true;
}

void CMissingRTPricesAlert::OnOK() {
  const plat::ControlSurface &s = Surface();
  // Yields the first checked button's number, or 0 when none is checked.
  m_nChoice = s.GetCheck(kChoice1) == plat::kBstChecked   ? 1
              : s.GetCheck(kChoice2) == plat::kBstChecked ? 2
              : s.GetCheck(kChoice3) == plat::kBstChecked ? 3
                                                          : 0;
  // The dialog ends with OK whichever option was picked, including the one that cancels the
  // basket. The caller has to look at m_nChoice and not just at the dialog's result.
  EndDialog(plat::kIdOk);
}

// ---- COtcbbRestrictedDlg

const plat::DialogTemplate &COtcbbRestrictedDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "OTC Market - Disclosure Restriction";
    t.cx = 230;
    t.cy = 84;
    t.controls = {
        Ctl(-1, ControlKind::kStatic,
            "Please contact the Dov Trading Desk for assistance with trading this OTC Market stock.\n", 8, 8, 214, 20),
        Ctl(-1, ControlKind::kStatic, "Disclosure status:  ", 8, 38, 70, 8),
        Ctl(kIcon, ControlKind::kPicture, "", 80, 32, 20, 20),
        Ctl(kStatus, ControlKind::kStatic, "N/A", 104, 38, 118, 8),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 90, 64, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

COtcbbRestrictedDlg::COtcbbRestrictedDlg(plat::WindowServices &services, std::optional<DisclosureFacts> security)
    : CDialogModel(services, Template()), m_security(std::move(security)) {}

std::string COtcbbRestrictedDlg::StatusText(int code) { return OtcTierText(code); }

bool COtcbbRestrictedDlg::IsRestricted(int code) { return IsRestrictedOtcTier(code); }

int COtcbbRestrictedDlg::IconOf(int code) {
  // A code the map does not know takes the first icon, and is kept.
  return m_DisclosureIcons.try_emplace(code, 0).first->second;
}

bool COtcbbRestrictedDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // The map is filled before IconOf is called below; otherwise that call would add the code with
  // icon 0. Clearing it first also drops unknown codes kept from an earlier opening.
  m_DisclosureIcons.clear();
  for (const int code : {0, 1, 2, 5, 6, 10, 11, 20})
    m_DisclosureIcons[code] = 0;
  m_DisclosureIcons[21] = 1;
  m_DisclosureIcons[22] = 2;
  m_DisclosureIcons[30] = 3;
  m_DisclosureIcons[99] = 4;
  // Without a security the template's "N/A" stays and no picture is drawn.
  if (!m_security)
    return true;
  plat::ControlSurface &s = Surface();
  // The text is shown as the caller supplied it, while the picture is derived from the code: code
  // 22 gives icon 2, and a code missing from the map, such as 7, gives icon 0.
  s.SetText(kStatus, m_security->status);
  m_shownIcon = IconOf(m_security->code);
  // The five disclosure pictures are the tier strip's.
  const plat::Rect area = s.GetControlRect(kIcon);
  plat::DrawList list;
  plat::DrawItem picture;
  picture.key = 1;
  // The rectangle starts at 0, 0 because the picture is placed relative to its control; just the
  // control's size is taken from the dialog's layout.
  picture.rect = {0, 0, area.Width(), area.Height()};
  picture.picture = {plat::kPicTierStrip, m_shownIcon};
  list.items.push_back(picture);
  s.SetDrawList(kIcon, list);
  return true;
}

} // namespace qel
