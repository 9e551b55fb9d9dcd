#pragma once
// The option pricing base shared by the option windows, the option
// securities, the option position store and the risk reports: the inputs of
// one underlying (volatility and interest-rate term points, cash dividends,
// a stock rate, the valuation date and the exercise style), the greeks of a
// strike and expiry at a known volatility, and the implied volatility of an
// option price. Units: volatilities and rates in annual percent, dates as OLE
// dates, values per share, deltas, gammas and thetas per 100-share contract.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libdov/options/OptionPricingModel.h"

namespace qel {

class C_Dividends;
class COptionPositions;

class COptionAnalytics {
public:
  static constexpr double kStockRateNotSet = -1e12;

  COptionAnalytics();

  // Clears the results, takes the valuation date from the New York clock,
  // style 'A', empties the three lists and unsets the stock rate.
  void ResetInputs();
  void ClearInputs();
  // Each refuses a value <= 0 (AddDividend also a date outside 30000..60000)
  // and replaces the value of an existing day count (date).
  bool SetVolatility(int32_t days, double volatilityPercent);
  bool SetInterestRate(int32_t days, double ratePercent);
  bool AddDividend(double exDate, double amount);
  bool SetValuationDate(double date);

  bool ComputeGreeks(double underlyingPrice, double strike, double expiryDate);
  // Percent with one decimal; 0 on failure (a kind other than 'C' or 'P',
  // no interest-rate point, a style other than 'A' or 'E', or a price,
  // strike, option price or expiry that is not finite or not positive).
  // `delta` is a fraction: the delta at the last volatility tried.
  double ImpliedVolatility(double underlyingPrice, double strike, double expiryDate, int32_t kind, double optionPrice,
                           double &delta);

  // Results, written only by ComputeGreeks (cleared by ResetInputs).
  double m_putExtra = 0;
  double m_callExtra = 0;
  double m_putTheta = 0;
  double m_callTheta = 0;
  double m_putGamma = 0;
  double m_callGamma = 0;
  double m_putDelta = 0;
  double m_callDelta = 0;
  double m_putValue = 0;
  double m_callValue = 0;

  // Inputs.
  double m_valuationDate = 0;                   // OLE date with the time of day
  std::map<int32_t, double> m_volatilityPoints; // days -> percent
  std::map<int32_t, double> m_interestRatePoints;
  std::map<double, double> m_dividends;  // ex-date -> amount per share
  double m_stockRate = kStockRateNotSet; // at or below -5e11: not set
  int32_t m_exerciseStyle = 'A';
  bool m_europeanCorrection = false;
};

// An analytics object that loads the store's default interest-rate points,
// the underlying's dividends and its short-sale rate before an implied
// volatility.
class CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends : public COptionAnalytics {
public:
  explicit CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends(COptionPositions &store);

  // False only for an empty symbol.
  bool LoadRatesAndDividends(const std::string &symbol);
  double ImpliedVolatility(const std::string &symbol, double underlyingPrice, double strike, double expiryDate,
                           int32_t kind, double optionPrice, double &delta);

private:
  COptionPositions &m_store;
  uint32_t m_ratesVersion = 0;
  uint32_t m_dividendsVersion = 0;
  std::string m_symbol;
};

// The valuation set-up of one strike row (call and put of one series) for
// the option position store: prepared once per recalculation of an
// underlying, then asked for each row.
class SeriesValuation {
public:
  explicit SeriesValuation(COptionPositions &store);
  // The model points into the arrays this object owns.
  SeriesValuation(const SeriesValuation &) = delete;
  SeriesValuation &operator=(const SeriesValuation &) = delete;

  bool Prepare(const std::map<int32_t, double> &ratePoints, const std::map<double, double> &dividends, int32_t style,
               int32_t dayOffset, double stockRatePercent);
  // Volatility as a fraction; results: put value, call value, put delta,
  // call delta, put gamma, call gamma, put theta, call theta, put extra,
  // call extra, all but the two values x 100.
  bool Value(const std::string &seriesSymbol, double underlyingPrice, double volatilityFraction, double results[10]);

  bool Failed() const { return m_failed; }

private:
  COptionPositions &m_store;
  dov::OptionPricingModel m_model;
  // The New York time the recalculation runs at, read once in Prepare.
  plat::FileTime m_newYorkNow = 0;
  bool m_prepared = false;
  std::vector<dov::OptionDividend> m_dividendArray;
  std::vector<dov::OptionTermPoint> m_rateCurve;
  std::vector<dov::OptionTermPoint> m_volatilityCurve;
  int32_t m_style = 'A';
  double m_valuationMoment = 0;
  bool m_failed = false;
  bool m_europeanCorrection = false;
};

// The stock's record in the store, else one built from its projected
// dividends, else null.
C_Dividends *FindStockDividendsRecord(COptionPositions &store, const std::string &stock);
// As FindStockDividendsRecord, else the store's new empty record; null only
// when none can be made.
C_Dividends *GetStockDividendsRecord(COptionPositions &store, const std::string &stock);

} // namespace qel
