/*
 * Finds rows for type-ahead and passes a change of base currency on to the open basket money
 * windows. The windows put themselves into the lists, so the class holds plain pointers and owns
 * none of them; its destructor clears their way back.
 */
#include "app/tools/windows/BasketMoneyWindows.h"

#include <algorithm>
#include <cctype>

#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/PLModifiers.h"

namespace qel {

int FindRowByPrefix(int count, int start, const std::string &text, const std::function<std::string(int)> &keyOf) {
  if (text.empty() || count <= 0)
    return -1;
  if (start < 0 || start >= count)
    start = 0;
  for (int step = 0; step < count; ++step) {
    // The remainder carries the search past the last row: with 3 rows and a start of 2 it looks at
    // rows 2, 0 and 1.
    const int row = (start + step) % count;
    const std::string key = keyOf(row);
    // The length is tested first, because std::equal would read past the end of a shorter key.
    if (key.size() >= text.size() && std::equal(text.begin(), text.end(), key.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        }))
      return row;
  }
  return -1;
}

BasketMoneyWindows::~BasketMoneyWindows() {
  if (m_sentBaskets)
    m_sentBaskets->m_open = nullptr;
  for (CBasketAnalysis *window : m_analyses)
    window->m_open = nullptr;
  for (CBasketPL *window : m_basketPLs)
    window->m_open = nullptr;
  if (m_plModifiers)
    m_plModifiers->m_open = nullptr;
}

void BasketMoneyWindows::OnSentBasketsCurrency(const std::string &currency) const {
  if (m_sentBaskets)
    m_sentBaskets->OnBaseCurrencyChanged(currency, true);
}

void BasketMoneyWindows::OnAnalysesCurrency(const std::string &currency) const {
  // A window may close while it redraws: walk a copy.
  const std::vector<CBasketAnalysis *> open = m_analyses;
  for (CBasketAnalysis *window : open)
    window->OnBaseCurrencyChanged(currency, true);
}

void BasketMoneyWindows::OnBasketPLsCurrency(const std::string &currency) const {
  // Copied for the same reason as the analysis windows above.
  const std::vector<CBasketPL *> open = m_basketPLs;
  for (CBasketPL *window : open)
    window->SetBaseCurrency(currency);
  if (m_plModifiers)
    m_plModifiers->FormatCurrencyNote(currency);
}

} // namespace qel
