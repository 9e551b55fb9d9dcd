#pragma once
// What the currency conversion reads of the live quotes. The securities
// collection answers it; the foundation sees no security.
#include <optional>
#include <string>

namespace qel {

class CurrencyQuotes {
public:
  virtual ~CurrencyQuotes() = default;
  // The price of the pair's security, made and subscribed when missing: its
  // mid price, or its second price while the mid is 0. None when no security
  // can be made for the symbol.
  virtual std::optional<double> FindOrAddPairPrice(const std::string &pairSymbol) = 0;
  // The rate of an existing currency security ("XXX CURRENCY"); none when
  // the collection has no such security.
  virtual std::optional<double> FindCurrencyRate(const std::string &currencySymbol) = 0;
};

} // namespace qel
