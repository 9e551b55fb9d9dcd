/*
 * Keeps the securities behind a list of symbols listened to and redraws the rows when they change.
 * Column 0 is the key: FindSecurity, supplied by the derived window, turns its text back into a
 * security. Loading and adding rows starts the listening; deleting rows or letting go of them ends
 * it.
 */
#include "app/marketdata/windows/SymbolQuoteWatch.h"

#include "app/marketdata/securities/Security.h"

namespace qel {

CSymbolQuoteWatch::CSymbolQuoteWatch(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                                     QuoteWatchKindsStation &station, QuoteWatchKindsDialogs *dialogs, Place place,
                                     uintptr_t timer)
    : CQuoteWatchKindsDialog(services, tmpl, station, dialogs, place), m_timer(timer) {
  // RefreshRows is pure virtual here, so this must not be called before the derived window is
  // built.
  RefreshOnChanges([this] { RefreshRows(); });
}

std::string CSymbolQuoteWatch::RowSymbol(int row) const { return m_list.GetItemText(row, 0).substr(0, kRowSymbolRoom); }

std::vector<std::string> CSymbolQuoteWatch::RowSymbols() const {
  std::vector<std::string> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    rows.push_back(RowSymbol(row));
  return rows;
}

void CSymbolQuoteWatch::LoadRows(const std::vector<std::string> &stored,
                                 const std::function<void(int row, const std::string &symbol)> &fillRow) {
  for (const std::string &symbol : stored) {
    Security *security = FindSecurity(symbol);
    if (!security)
      continue;
    const std::string &text = security->GetSymbol();
    // Compared by the security's own symbol, so two stored spellings of one security share a row.
    if (m_list.FindText(text) < 0) {
      fillRow(m_list.InsertRow(m_list.GetItemCount(), text), text);
      m_symbols.insert(text);
    }
    Listen(security);
  }
}

void CSymbolQuoteWatch::TakeRowSecurity(Security *security) {
  if (!security)
    return;
  Listen(security);
  m_symbols.insert(security->GetSymbol());
}

bool CSymbolQuoteWatch::DeleteSelectedRow() {
  const int row = m_list.FirstSelected();
  if (row < 0)
    return false;
  // Comes before DeleteRow, because the symbol is read from the row.
  StopListening(FindSecurity(RowSymbol(row)));
  m_list.DeleteRow(row);
  return true;
}

void CSymbolQuoteWatch::LetGoOfRows() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    StopListening(FindSecurity(RowSymbol(row)));
}

void CSymbolQuoteWatch::OnOptionQuotesRenewed() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    Listen(FindSecurity(RowSymbol(row)));
  RefreshRows();
}

void CSymbolQuoteWatch::OnTimer(uintptr_t id) {
  if (id == m_timer && TakePending())
    RefreshRows();
}

} // namespace qel
