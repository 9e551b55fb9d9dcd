#pragma once
// The open basket money windows - the sent-basket list, the analysis
// windows, the basket P&L windows and the P&L modifiers dialog - kept by the
// frame (offered to the windows as a view) so that a change of the
// document's base currency reaches each of them, and so that the kinds find
// the open ones. The windows enter and leave it themselves.
// User-interface thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace qel {

// Type-ahead of the basket money windows: the first of count rows from start
// (a start outside the rows is the first) whose key begins with text, case
// aside, going round once; -1 for none or an empty text.
int FindRowByPrefix(int count, int start, const std::string &text, const std::function<std::string(int)> &keyOf);

class CBasket_PL_Select;
class CBasketAnalysis;
class CBasketPL;
class CPLModifiers;

class BasketMoneyWindows {
public:
  BasketMoneyWindows() = default;
  // Windows still open forget the list, which goes first.
  ~BasketMoneyWindows();
  BasketMoneyWindows(const BasketMoneyWindows &) = delete;
  BasketMoneyWindows &operator=(const BasketMoneyWindows &) = delete;

  CBasket_PL_Select *SentBaskets() const { return m_sentBaskets; }
  const std::vector<CBasketAnalysis *> &Analyses() const { return m_analyses; }
  const std::vector<CBasketPL *> &BasketPLs() const { return m_basketPLs; }
  // The modifiers dialog while it runs; null otherwise.
  CPLModifiers *PLModifiers() const { return m_plModifiers; }

  // The base currency changed: the list and every analysis window show
  // their totals in it.
  void OnSentBasketsCurrency(const std::string &currency) const;
  void OnAnalysesCurrency(const std::string &currency) const;
  // Each P&L window renames its base columns and converts its figures; then
  // the modifiers dialog, when it runs, shows its amounts in the currency.
  void OnBasketPLsCurrency(const std::string &currency) const;

private:
  friend class CBasket_PL_Select;
  friend class CBasketAnalysis;
  friend class CBasketPL;
  friend class CPLModifiers;
  CBasket_PL_Select *m_sentBaskets = nullptr;
  std::vector<CBasketAnalysis *> m_analyses;
  std::vector<CBasketPL *> m_basketPLs;
  CPLModifiers *m_plModifiers = nullptr;
  // Shared by the analysis windows: one window's quote-driven refresh
  // defers the next one of the others (their timers catch them up), and
  // the currency list's handler is not entered again by its own choice.
  plat::FileTime m_lastAnalysisRefresh = 0;
  bool m_choosingCurrency = false;
};

} // namespace qel
