/*
 * Answers analytics requests for option securities by passing them on to the option position store
 * and the shared calculator. Option terms and stock volatility are read from the store on each
 * call, and theoretical values go through whatever calculator the shared holder returns at that
 * moment. Implied volatility differs: it is solved by a model object with its own loaded inputs,
 * made anew by NewModel.
 */
#include "app/positions/options/OptionSecurityAnalytics.h"

#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"

namespace qel {

namespace {

// One security's model: the store's inputs, reloaded only when they or the
// underlying changed since its last solve.
class StoreVolatilityModel : public OptionVolatilityModel {
public:
  explicit StoreVolatilityModel(COptionPositions &store) : m_analytics(store) {}
  double ImpliedVolatility(const std::string &underlying, double underlyingPrice, double strike, double expiryDate,
                           int32_t kind, double optionPrice, double &delta) override {
    // Cleared before the solve, so the caller's old delta is gone whatever the solve does.
    delta = 0;
    return m_analytics.ImpliedVolatility(underlying, underlyingPrice, strike, expiryDate, kind, optionPrice, delta);
  }

private:
  CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends m_analytics;
};

} // namespace

std::unique_ptr<OptionVolatilityModel> OptionSecurityAnalytics::NewModel() {
  return std::make_unique<StoreVolatilityModel>(m_store);
}

OptionModelTerms OptionSecurityAnalytics::LookupOptionModel(const std::string &optionSymbol) {
  const OptionModelRecord record = m_store.Descriptions().LookupOptionModel(optionSymbol);
  OptionModelTerms terms;
  terms.strike = record.strike;
  terms.expiryDate = record.expiryDate;
  terms.kind = record.kind;
  return terms;
}

int OptionSecurityAnalytics::CalcTheoreticalValue(const std::string &optionSymbol, double underlyingPrice,
                                                  double volatility, double &value) {
  COptionAnalyticsCalculator *calculator = m_calculator.Get();
  // With no calculator the result is 1, a failure, and value is left as the caller set it; 0 is
  // success.
  return calculator ? calculator->CalculatePrice(optionSymbol, underlyingPrice, volatility, value) : 1;
}

double OptionSecurityAnalytics::GetStockVolatility(const std::string &stock) {
  const C_Dividends *record = FindStockDividendsRecord(m_store, stock);
  // A stock without a dividends record reads as 0, the same as a record whose volatility is 0.
  return record ? record->m_defaultVolatility : 0;
}

} // namespace qel
