#pragma once
// One valuation of a call and a put with the same underlying, strike and
// expiry: discrete cash dividends, an interest-rate term curve, a volatility
// term curve and a stock (carry) rate. Two methods: a 64-step recombining
// binomial lattice with early exercise (style 'A', used everywhere) and a
// closed form for European exercise ('E'). The record knows nothing of
// symbols or settings; it reads only its fields and the New York clock.
#include <cstdint>

namespace dov {

// A term point: days and an annual figure as a fraction.
struct OptionTermPoint {
  int32_t days = 0;
  double value = 0;
};

// A cash dividend: ex-date (OLE date) and amount per share.
struct OptionDividend {
  double date = 0;
  double amount = 0;
};

struct OptionPricingModel {
  double valuationDate = 0; // OLE date, whole day
  double expiryDate = 0;    // OLE date, whole day
  double underlyingPrice = 0;
  double strike = 0;
  const OptionDividend *dividends = nullptr;  // ended by a date of 0
  const OptionTermPoint *rateCurve = nullptr; // ascending; a later 0 days ends it
  const OptionTermPoint *volatilityCurve = nullptr;
  char exerciseStyle = 'A';
  double stockRate = 0; // annual percent
  double callValue = 0;
  double putValue = 0;
  double callDelta = 0;
  double putDelta = 0;
  double callGamma = 0;
  double putGamma = 0;
  double callTheta = 0;
  double putTheta = 0;
  double callExtra = 0;
  double putExtra = 0;

  // Statuses: 0 success; the negative ones as each method documents.
  int32_t PriceLattice();
  int32_t PriceClosedForm();
  double DividendYield() const;
};

// Abramowitz and Stegun 26.2.17 with its seven-digit coefficients.
double CumulativeNormal(double x);

} // namespace dov
