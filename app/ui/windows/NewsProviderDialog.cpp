/*
 * Asks for a news provider's name and web address, and puts a marker in the address where the
 * ticker symbol belongs. The constructor's name decides the mode: empty adds a provider, while a
 * given name is shown locked. OK copies both controls into the members and closes the dialog once
 * the name is filled in and Refusal has no objection.
 */
#include "app/ui/windows/NewsProviderDialog.h"

#include <algorithm>

#include "app/foundation/TextUtil.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CEditNewsProviderDlg::Template() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Add/Modify News Provider";
    t.cx = 309;
    t.cy = 123;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Enter Provider Name:", 7, 7, 100, 9),
        Ctl(kName, ControlKind::kEdit, "", 7, 18, 140, 12),
        Ctl(-1, ControlKind::kStatic, "Copy the address from the web browser and paste it here:", 7, 36, 240, 9),
        Ctl(kAddress, ControlKind::kEdit, "", 7, 47, 295, 12, plat::kCsHScroll),
        Ctl(kReplaceSymbol, ControlKind::kButton, "Replace Symbol", 7, 64, 70, 14),
        Ctl(-1, ControlKind::kStatic, "Hightlight the ticker symbol in the address above and click \"Replace Symbol\"",
            7, 82, 295, 9),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 198, 102, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 252, 102, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CEditNewsProviderDlg::CEditNewsProviderDlg(plat::WindowServices &services, std::string name)
    : CDialogModel(services, Template()), m_strName(std::move(name)) {
  OnCommand(kReplaceSymbol, [this] { OnReplaceSymbol(); });
}

bool CEditNewsProviderDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kName, m_strName);
  s.SetText(kAddress, m_strAddress);
  // Locking the name means that an edit can change the address but not turn the entry into another
  // provider.
  if (!m_strName.empty())
    s.Enable(kName, false);
  return true;
}

std::string CEditNewsProviderDlg::ReplaceSelection(const std::string &address, int start, int end) {
  const size_t size = address.size();
  // Negative positions are raised to 0 before the cast, since -1 would become a huge unsigned
  // number. The ends may come in either order: in "q=IBM&r=1" both 2 to 5 and 5 to 2 give "q=",
  // the marker and "&r=1". Equal ends insert the marker without removing anything.
  const size_t from = std::min(static_cast<size_t>(std::max(std::min(start, end), 0)), size);
  const size_t to = std::min(static_cast<size_t>(std::max(std::max(start, end), 0)), size);
  return address.substr(0, from) + kSymbolMarker + address.substr(to);
}

std::optional<std::string> CEditNewsProviderDlg::Refusal(const std::string &name, const std::string &address) {
  // The providers are stored in one list joined with "," and "|".
  if (name.find_first_of(",|") != std::string::npos || address.find_first_of(",|") != std::string::npos)
    return std::string("A news provider may not hold ',' or '|'.");
  // Only web pages are opened.
  const std::string upper = UpperCopy(address);
  // An empty address is accepted. rfind with position 0 tests the beginning alone, and the
  // upper-case copy makes the match ignore case.
  if (!address.empty() && upper.rfind("HTTP://", 0) != 0 && upper.rfind("HTTPS://", 0) != 0)
    return std::string("The address must begin with http:// or https://.");
  return std::nullopt;
}

void CEditNewsProviderDlg::OnReplaceSymbol() {
  plat::ControlSurface &s = Surface();
  const std::string address = s.GetText(kAddress);
  // With no address there is nothing to mark, so the marker is not put in by itself.
  if (address.empty())
    return;
  const plat::Selection selection = s.GetSel(kAddress);
  s.SetText(kAddress, ReplaceSelection(address, selection.start, selection.end));
}

void CEditNewsProviderDlg::OnOK() {
  plat::ControlSurface &s = Surface();
  // The members take the texts before the checks, so after a refusal they hold the refused input
  // until the next OK.
  m_strName = s.GetText(kName);
  m_strAddress = s.GetText(kAddress);
  if (m_strName.empty()) {
    MessageBox("Name cannot be empty", "Provider Name", plat::kMbOk | plat::kMbIconError);
    s.SetFocus(kName);
    return;
  }
  if (const std::optional<std::string> refusal = Refusal(m_strName, m_strAddress)) {
    MessageBox(*refusal, "Provider Name", plat::kMbOk | plat::kMbIconError);
    // The focus is chosen by how the refusal is worded, so the address message in Refusal has to
    // keep beginning with "The address".
    s.SetFocus(refusal->rfind("The address", 0) == 0 ? kAddress : kName);
    return;
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
