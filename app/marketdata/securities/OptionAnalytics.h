#pragma once
// What option securities ask of the option analytics: a volatility model
// that loads an underlying's interest rates, dividends and short-sale rate
// and solves one option's implied volatility, the parse of an option symbol
// into its pricing terms, the shared theoretical-value calculator and the
// volatility kept with a stock's dividends. The analytics own the rates,
// dividends and models; the securities see only this.
#include <cstdint>
#include <memory>
#include <string>

namespace qel {

// One model: each solve loads the underlying's inputs when they changed.
class OptionVolatilityModel {
public:
  virtual ~OptionVolatilityModel() = default;
  // The volatility in percent (one decimal) that reproduces the option
  // price, with the option's delta (a fraction); 0 and delta 0 when the
  // inputs cannot be had or do not price (a kind other than 'C' or 'P', a
  // price, strike or option price that is not positive). `expiryDate` is
  // the option's expiration day as an OLE date.
  virtual double ImpliedVolatility(const std::string &underlying, double underlyingPrice, double strike,
                                   double expiryDate, int32_t kind, double optionPrice, double &delta) = 0;
};

// The pricing terms of an option symbol (underlying_CALL|PUT_date_strike);
// strike 0 when the symbol is none.
struct OptionModelTerms {
  double strike = 0;
  double expiryDate = 0; // OLE date of the expiration day
  int32_t kind = 0;      // 'C' or 'P'
};

class OptionAnalyticsServices {
public:
  virtual ~OptionAnalyticsServices() = default;
  virtual std::unique_ptr<OptionVolatilityModel> NewModel() = 0;
  virtual OptionModelTerms LookupOptionModel(const std::string &optionSymbol) = 0;
  // 0 on success with the theoretical value in `value`.
  virtual int CalcTheoreticalValue(const std::string &optionSymbol, double underlyingPrice, double volatility,
                                   double &value) = 0;
  // The volatility kept with the stock's dividends; 0 when not set.
  virtual double GetStockVolatility(const std::string &stock) = 0;
};

} // namespace qel
