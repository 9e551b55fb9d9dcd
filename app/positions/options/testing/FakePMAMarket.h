#pragma once
// Tests: the market as the portfolio-margin cache sees it. Securities,
// volatilities and option values are set by the test; every question is
// counted.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/positions/options/PMACacheTables.h"

namespace qel {

class FakePMAMarket : public PMAMarket {
public:
  // A stock with its last price.
  Security &Stock(const std::string &symbol, double last) {
    Security &security = securities[symbol];
    security.isStock = true;
    security.last = last;
    return security;
  }
  Security &Option(const std::string &symbol, const std::string &underlying) {
    Security &security = securities[symbol];
    security.isOption = true;
    security.underlying = underlying;
    return security;
  }

  std::optional<Security> FindOrAdd(const std::string &symbol) override {
    ++findOrAdds[symbol];
    auto found = securities.find(symbol);
    if (found == securities.end())
      return std::nullopt;
    return found->second;
  }
  double GetOptionImpliedVolatility(const std::string &symbol) override {
    ++volatilityAsks[symbol];
    auto found = volatilities.find(symbol);
    return found == volatilities.end() ? 0 : found->second;
  }
  int CalculatePrice(const std::string &symbol, double underlyingPrice, double volatilityPercent,
                     double &value) override {
    ++priceCalculations;
    if (!optionValue || !(volatilityPercent > 0))
      return 1;
    value = optionValue(symbol, underlyingPrice, volatilityPercent);
    return 0;
  }
  bool HasRateCurve() override { return hasRates; }

  std::map<std::string, Security> securities;
  std::map<std::string, double> volatilities;
  // The value of one unit of an option; none: every calculation fails.
  std::function<double(const std::string &, double, double)> optionValue;
  bool hasRates = true;
  std::map<std::string, int> findOrAdds;
  std::map<std::string, int> volatilityAsks;
  int priceCalculations = 0;
};

} // namespace qel
