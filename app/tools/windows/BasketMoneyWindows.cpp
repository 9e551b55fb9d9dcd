#include "app/tools/windows/BasketMoneyWindows.h"

#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/Basket_PL_Select.h"

namespace qel {

BasketMoneyWindows::~BasketMoneyWindows() {
  if (m_sentBaskets)
    m_sentBaskets->m_open = nullptr;
  for (CBasketAnalysis *window : m_analyses)
    window->m_open = nullptr;
  for (CBasketPL *window : m_basketPLs)
    window->m_open = nullptr;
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
  const std::vector<CBasketPL *> open = m_basketPLs;
  for (CBasketPL *window : open)
    window->SetBaseCurrency(currency);
}

} // namespace qel
