/*
 * Fills the symbol box and turns a trailing digit into a jump to the next field. The mode picks
 * the default symbol, which is selected after the recent symbols are added; edit notifications
 * arrive through OnReflectedCommand.
 */
#include "app/ui/controls/SymbolCombo.h"

#include <strings.h>

#include "app/foundation/TextUtil.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/ControlSettings.h"

namespace qel {

void AddComboTexts(plat::ControlSurface &surface, int id, const std::vector<std::string> &texts, bool skip_held) {
  for (const std::string &text : texts) {
    bool held = false;
    // The count is read again for each text, so a repeat within `texts` is skipped too: "ibm"
    // after "IBM" is not added.
    if (skip_held)
      for (int i = 0, n = surface.GetCount(id); i < n && !held; ++i)
        held = strcasecmp(surface.GetItemText(id, i).c_str(), text.c_str()) == 0;
    if (!held)
      surface.AddString(id, text);
  }
}

CSymbolCombo::CSymbolCombo(bool stock_mode, bool digit_forwarding, ControlKitView *view)
    : m_view(view), m_stockMode(stock_mode), m_digitForwarding(digit_forwarding) {
  m_tabByDefault = ReadSetting(kTabByDefaultRow);
  ReadDefault();
}

void CSymbolCombo::ReadDefault() {
  m_defaultSymbol = ReadSetting(m_stockMode ? kDefaultStockSymbolRow : kDefaultOptionSymbolRow);
}

void CSymbolCombo::FillSymbolList() {
  plat::ControlSurface &s = Surface();
  if (m_view)
    AddComboTexts(s, GetDlgCtrlID(), m_view->SymbolHistory(), true);
  else
    AddComboTexts(s, GetDlgCtrlID(), SplitText(ReadSetting(kRecentStocksRow), "|", true), false);
  s.SelectString(GetDlgCtrlID(), m_defaultSymbol);
}

void CSymbolCombo::SetOptionMode(bool stock_mode) {
  m_stockMode = stock_mode;
  // Reads m_stockMode, so the mode must be set first.
  ReadDefault();
  FillSymbolList();
}

bool CSymbolCombo::OnReflectedCommand(int code) {
  if (code != plat::kCbnEditChange)
    return false;
  OnEditChange();
  return true;
}

void CSymbolCombo::OnEditChange() {
  std::string text = GetWindowText();
  if (text.empty() || text.back() < '0' || text.back() > '9')
    return;
  // The shortcut needs every one of these; otherwise the digit stays in the symbol.
  if (!Window() || m_tabByDefault != 1 || !m_digitForwarding || !m_view || m_view->GetDocSharedText() != "USD")
    return;
  const int next = Window()->GetNextTabStop(GetDlgCtrlID());
  if (next == 0)
    return;
  const char digit = text.back();
  // The digit leaves the symbol: "IBM5" becomes "IBM", and the next field gets "5".
  text.pop_back();
  SetWindowText(text);
  plat::ControlSurface &s = Surface();
  if (digit == '0') {
    s.SetText(next, "MKT");
    // Selects "MKT" whole, so typing on replaces it.
    s.SetSel(next, 0, -1);
    s.SetFocus(next);
    return;
  }
  // Emptied first, so the forwarded digit starts a new text.
  s.SetText(next, "");
  ForwardChar(next, static_cast<uint32_t>(digit), 1);
  s.SetFocus(next);
}

} // namespace qel
