/*
 * Shows a customer position's cash balances as list rows, one per currency, with the amount
 * converted at the view's rate. SetPosition remembers the position and passes each qualifying
 * balance to UpdateCurrencyRow, which finds or appends the row. The cell texts then serve as the
 * data: copying and the double click read back what was written there, so a change of format
 * reaches them too. The remembered position only supplies the account name for the FX ticket.
 */
#include "app/positions/windows/MoneyBalancesDlg.h"

#include <algorithm>
#include <utility>

#include "app/positions/CustomerPosition.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/CopyKey.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Column types for sorting: the currency as text, the figures as numbers.
const std::vector<uint8_t> kMoneyBalancesColumnTypes = {1, 5, 5, 5};

// The dollar sign goes in front of the parentheses of a negative figure, as in "$(1,357.95)"; the
// blank mark "_" stays bare.
std::string MoneyBalancesEquivalent(double amount) {
  std::string text = dov::FormatMoney2(amount, true);
  if (!text.empty() && text != "_")
    text.insert(0, "$");
  return text;
}

} // namespace

CMoneyBalancesDlg::CMoneyBalancesDlg(plat::WindowServices &services, MoneyBalancesView &view, std::string baseCurrency)
    : CSizingDialog(services, Template()), m_view(view), m_list(services, *this),
      m_strBaseCurrency(std::move(baseCurrency)) {
  OnCommand(kEditCopy, [this] { OnEditCopy(); });
}

bool CMoneyBalancesDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  ApplyPLListLook(s, kList, m_view.ListLook());
  m_list.EnableColumnLayout(kLayout);
  // The order of these calls fixes the column indexes 0 to 3 that the row, copy and sort code use,
  // so a new column means changing those as well.
  m_list.m_pLayout->AddColumn("Curr", 120, plat::kHdfCenter);
  m_list.m_pLayout->AddColumn("Quan", 120, plat::kHdfRight);
  m_list.m_pLayout->AddColumn("Rate", 120, plat::kHdfRight);
  m_list.m_pLayout->AddColumn("Equiv (" + m_strBaseCurrency + ")", 150, plat::kHdfRight);
  m_list.CreateColumns();
  s.AttachList(kList, &m_list);
  s.SetTopMost(true);
  m_list.m_bSortable = true;
  m_list.SetColumnTypes(kMoneyBalancesColumnTypes);
  return true;
}

bool CMoneyBalancesDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  if (plat::IsCopyKeystroke(message, Services().keyboard())) {
    OnEditCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

bool CMoneyBalancesDlg::SetPosition(const CustomerPosition *position, int view) {
  if (!position)
    return true;
  // Not owned, and read again on a later double click, so the position must still exist then.
  m_pPosition = position;
  // The total decides whichever view is shown: a balance with total 0 and start 50 gets no row
  // even in the starting view.
  for (const auto &[currency, balance] : position->CurrencyBalances())
    if (balance.total != 0)
      UpdateCurrencyRow(currency, balance, view);
  if (HasSurface())
    FitListColumns(Surface(), kList, m_list);
  return true;
}

int CMoneyBalancesDlg::UpdateCurrencyRow(const std::string &currency, const CurrencyBalance &balance, int view) {
  if (!HasSurface())
    return -1;
  // A missing rate arrives as 0, which makes both the rate and the equivalent show as "_".
  const double rate = m_view.GetCurrencyConversionRate(currency, m_view.BaseCurrency());
  int row = -1;
  for (int i = 0; i < m_list.GetItemCount() && row < 0; ++i)
    if (m_list.GetItemText(i, 0) == currency)
      row = i;
  if (row < 0)
    row = m_list.InsertItem(m_list.GetItemCount(), currency);
  // View 2 takes the starting balance and view 1 today's; any other value takes the total.
  const double amount = view == 2 ? balance.start : view == 1 ? balance.today : balance.total;
  m_list.SetItemText(row, 0, currency);
  m_list.SetItemText(row, 2, dov::FormatPrice4(rate, true));
  m_list.SetItemText(row, 1, dov::FormatMoney2(amount, true));
  m_list.SetItemText(row, 3, MoneyBalancesEquivalent(amount * rate));
  return row;
}

void CMoneyBalancesDlg::OnDblClkList(int row) {
  if (!m_view.IsFxTradeAvailable())
    return;
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string currency = m_list.GetItemText(row, 0);
  const std::string account = m_pPosition ? m_pPosition->GetName() : std::string();
  // The dollar can't be paired with itself, so its row opens the ticket on the last pair used.
  const std::string pair = currency == "USD" ? m_view.LastCurrencyPair() : m_view.MakeUsdPairSymbol(currency);
  m_view.OpenFxTrade(pair, account);
}

std::string CMoneyBalancesDlg::CopyText() const {
  std::string text = "Curr\tRate\tQuan\tEquiv(USD)\t\n";
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    std::string equivalent = m_list.GetItemText(row, 3);
    std::erase(equivalent, '$');
    // Quantity and rate are swapped against the list, to match the header above.
    std::string line = m_list.GetItemText(row, 0) + "\t" + m_list.GetItemText(row, 2) + "\t" +
                       m_list.GetItemText(row, 1) + "\t" + equivalent + "\t";
    // Negative figures become a leading minus, row by row: the header's own
    // "(USD)" stays as it is.
    std::erase(line, ',');
    // With "$" and "," already gone, "(1357.95)" becomes "-1357.95", which a spreadsheet reads as
    // a number.
    if (line.find('(') != std::string::npos && line.find(')') != std::string::npos) {
      std::replace(line.begin(), line.end(), '(', '-');
      std::erase(line, ')');
    }
    text += line + "\n";
  }
  return text;
}

void CMoneyBalancesDlg::OnEditCopy() {
  // An empty list leaves the clipboard as it was.
  if (m_list.GetItemCount() == 0) {
    MessageBox(kNothingToCopyText, "QEL", plat::kMbOk | plat::kMbIconError);
    return;
  }
  Services().clipboard().SetText(CopyText());
}

} // namespace qel
