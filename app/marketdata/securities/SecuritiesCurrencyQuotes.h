#pragma once
// The securities collection answering the foundation's currency quotes.
#include <optional>
#include <string>

#include "app/foundation/CurrencyQuotes.h"

namespace qel {

class Securities;

class SecuritiesCurrencyQuotes : public CurrencyQuotes {
public:
  // The collection outlives the adapter.
  explicit SecuritiesCurrencyQuotes(Securities &securities) : m_securities(securities) {}

  std::optional<double> FindOrAddPairPrice(const std::string &pairSymbol) override;
  std::optional<double> FindCurrencyRate(const std::string &currencySymbol) override;

private:
  Securities &m_securities;
};

} // namespace qel
