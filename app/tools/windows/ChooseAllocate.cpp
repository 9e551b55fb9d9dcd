/*
 * Lets the user settle a branch, a side and a symbol before executions are allocated. The radio
 * handlers keep the side and the symbol box up to date while the dialog is open; the branch and
 * symbol members are written back in OnOK, once the symbol box holds text.
 */
#include "app/tools/windows/ChooseAllocate.h"

#include <algorithm>

#include "app/foundation/SymbolUtil.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// A side other than 'B' or 'S' is stored as a blank, so a lower-case 'b' leaves both side radios
// unchecked.
CChooseAllocate::CChooseAllocate(plat::WindowServices &services, ChooseAllocateView &view, const std::string &branch,
                                 char side, const std::string &symbol)
    : CDialogModel(services, Template()), m_strBranch(branch), m_strSymbol(symbol),
      m_chSide(side == 'B' || side == 'S' ? side : ' '), m_view(view) {
  OnCommand(kBuy, [this] { OnBuy(); });
  OnCommand(kSell, [this] { OnSell(); });
  OnCommand(kStock, [this] { OnStock(); });
  OnCommand(kOption, [this] { OnOption(); });
  OnCommand(kOther, [this] { OnOther(); });
}

bool CChooseAllocate::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // The text is set even when the box is then hidden, so OnOK reads the opener's branch back
  // unchanged.
  s.SetText(kBranch, m_strBranch);
  const bool branches = m_view.CanTradeAccount("");
  s.Show(kBranchLabel, branches);
  s.Show(kBranch, branches);
  s.SetCheck(kBuy, m_chSide == 'B' ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kSell, m_chSide == 'S' ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetText(kSymbol, m_strSymbol);
  // Nothing reads the open-orders box: the allocate dialog lists finished
  // orders only, so it is never offered.
  s.SetCheck(kIncludeOpen, plat::kBstUnchecked);
  s.Show(kIncludeOpen, false);
  if (!m_strSymbol.empty()) {
    // The option test comes first and rules out Other; a symbol that neither test claims counts as
    // stock. An empty symbol sets no kind here.
    const bool option = IsOptionSymbol(m_strSymbol.c_str());
    const bool other = !option && IsOptionCurrencyOrMultileg(m_strSymbol.c_str());
    s.SetCheck(kOption, option ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kOther, other ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kStock, !option && !other ? plat::kBstChecked : plat::kBstUnchecked);
  }
  return true;
}

void CChooseAllocate::OnBuy() { m_chSide = Surface().GetCheck(kBuy) == plat::kBstChecked ? 'B' : ' '; }

void CChooseAllocate::OnSell() { m_chSide = Surface().GetCheck(kSell) == plat::kBstChecked ? 'S' : ' '; }

void CChooseAllocate::OnStock() { Surface().SetText(kSymbol, ""); }

void CChooseAllocate::OnOther() { Surface().SetText(kSymbol, ""); }

// Leaving the entry dialog without a symbol clears the box, so a following OK is refused until one
// is entered.
void CChooseAllocate::OnOption() {
  plat::ControlSurface &s = Surface();
  s.SetCheck(kIncludeOpen, plat::kBstUnchecked);
  std::optional<std::string> symbol = m_view.RunOptionSymbolEntry(GetSafeHwnd());
  if (!symbol) {
    s.SetText(kSymbol, "");
    return;
  }
  // Underscores become blanks, so "A_B" is shown, and later returned, as "A B".
  std::replace(symbol->begin(), symbol->end(), '_', ' ');
  s.SetText(kSymbol, *symbol);
}

void CChooseAllocate::OnOK() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = s.GetText(kSymbol);
  if (symbol.empty()) {
    MessageBox(kNoSymbolText, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(kSymbol);
    return;
  }
  m_strBranch = s.GetText(kBranch);
  m_strSymbol = symbol;
  EndDialog(plat::kIdOk);
}

} // namespace qel
