#pragma once
// What the option and index watches share beyond the list: one row a
// symbol (the first column, read up to its 62 characters), each row's
// security found under the window's caption and heard while listed, the
// symbols added since the window opened, and the window's timer drawing
// the rows when a change waits.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/windows/QuoteWatchKindsDialog.h"

namespace qel {

class CSymbolQuoteWatch : public CQuoteWatchKindsDialog {
public:
  // How much of a row's symbol the refresh, the save and the deletes read.
  static constexpr size_t kRowSymbolRoom = 62;

  // Whether a row for the symbol was added since the window opened (rows
  // deleted since included).
  bool ContainsSymbol(const std::string &symbol) const { return m_symbols.count(symbol) > 0; }
  // The security of a symbol, found or added under the window's caption;
  // null when none.
  virtual Security *FindSecurity(const std::string &symbol) = 0;
  // Draws every row from its security.
  virtual void RefreshRows() = 0;
  // The option feed came back: every row listens again and is redrawn.
  void OnOptionQuotesRenewed();

protected:
  CSymbolQuoteWatch(plat::WindowServices &services, const plat::DialogTemplate &tmpl, QuoteWatchKindsStation &station,
                    QuoteWatchKindsDialogs *dialogs, Place place, uintptr_t timer);

  void OnTimer(uintptr_t id) override;

  // The symbol of a row as the refresh and the save read it.
  std::string RowSymbol(int row) const;
  std::vector<std::string> RowSymbols() const;
  // The stored rows: each symbol's security is heard, and its symbol gets a
  // row (filled by `fillRow`) unless one shows it already.
  void LoadRows(const std::vector<std::string> &stored,
                const std::function<void(int row, const std::string &symbol)> &fillRow);
  // The security of a new row is heard and its symbol remembered.
  void TakeRowSecurity(Security *security);
  // Deletes the first selected row, no longer heard; false when none is
  // selected.
  bool DeleteSelectedRow();
  // No row is heard any more.
  void LetGoOfRows();
  // At the close: no symbol counts as added.
  void ForgetSymbols() { m_symbols.clear(); }

  // The window's caption as it opened (the securities' owner).
  std::string m_caption;

private:
  const uintptr_t m_timer;
  std::set<std::string> m_symbols;
};

} // namespace qel
