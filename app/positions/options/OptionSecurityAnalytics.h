#pragma once
// The option securities' analytics over the option position store: implied
// volatilities loaded with the store's interest rates, the underlying's
// dividends and its short-sale rate; an option symbol's terms from the
// symbol descriptions; theoretical values from the shared calculator; and a
// stock's volatility from its dividends record. The option positions module
// owns it and hands it to the option feed's securities.
#include <memory>
#include <string>

#include "app/marketdata/securities/OptionAnalytics.h"

namespace qel {

class COptionPositions;
class SharedOptionCalculator;

class OptionSecurityAnalytics : public OptionAnalyticsServices {
public:
  OptionSecurityAnalytics(COptionPositions &store, SharedOptionCalculator &calculator)
      : m_store(store), m_calculator(calculator) {}

  std::unique_ptr<OptionVolatilityModel> NewModel() override;
  OptionModelTerms LookupOptionModel(const std::string &optionSymbol) override;
  int CalcTheoreticalValue(const std::string &optionSymbol, double underlyingPrice, double volatility,
                           double &value) override;
  double GetStockVolatility(const std::string &stock) override;

private:
  COptionPositions &m_store;
  SharedOptionCalculator &m_calculator;
};

} // namespace qel
