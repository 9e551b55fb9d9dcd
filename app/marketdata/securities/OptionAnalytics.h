#pragma once
// What option securities ask of the option analytics: a pricing model built
// afresh for one implied-volatility calculation, the parse of an option
// symbol into its pricing terms, the shared theoretical-value calculator and
// the volatility kept with a stock's dividends. The analytics own the rates,
// dividends and models; the securities see only this.
#include <memory>
#include <string>

namespace qel {

// One calculation's model: inputs loaded for one underlying.
class COptionAnalytics {
public:
  virtual ~COptionAnalytics() = default;
  // Clears the inputs and values as of now.
  virtual void ResetInputs() = 0;
  // Interest-rate points and up to 12 dividends of the underlying; false
  // when they cannot be had.
  virtual bool LoadRatesAndDividends(const std::string &underlying) = 0;
  // The volatility in percent (one decimal) that reproduces the option
  // price, with the option's delta; 0 and delta 0 for a kind other than 'C'
  // or 'P'.
  virtual double ImpliedVolatility(double underlyingPrice, double strike, double timeToExpiry, char kind,
                                   double optionPrice, double &delta) = 0;
  virtual void ClearInputs() = 0;
};

// The pricing terms of an option symbol (underlying_CALL|PUT_date_strike).
struct OptionModelTerms {
  double strike = 0;
  double timeToExpiry = 0;
  char kind = 0; // 'C' or 'P'
};

class OptionAnalyticsServices {
public:
  virtual ~OptionAnalyticsServices() = default;
  virtual std::unique_ptr<COptionAnalytics> NewModel() = 0;
  virtual OptionModelTerms LookupOptionModel(const std::string &optionSymbol) = 0;
  // 0 on success with the theoretical value in `value`.
  virtual int CalcTheoreticalValue(const std::string &optionSymbol, double underlyingPrice, double volatility,
                                   double &value) = 0;
  // The volatility kept with the stock's dividends; 0 when not set.
  virtual double GetStockVolatility(const std::string &stock) = 0;
};

} // namespace qel
