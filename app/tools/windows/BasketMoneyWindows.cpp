#include "app/tools/windows/BasketMoneyWindows.h"

#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/Basket_PL_Select.h"

namespace qel {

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

} // namespace qel
