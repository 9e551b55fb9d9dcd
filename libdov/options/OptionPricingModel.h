#pragma once
// One valuation of a call and a put with the same underlying, strike and
// expiry: discrete cash dividends, an interest-rate term curve, a volatility
// term curve and a stock (carry) rate. Two methods: a 64-step recombining
// binomial lattice with early exercise (style 'A', used everywhere) and a
// closed form for European exercise ('E'). The record knows nothing of
// symbols or settings; it reads only its fields and the New York clock.
#include <cstdint>

#include "platform/core/Types.h"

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

// Statuses of the two methods. 0 is success (an expired option included).
// Lattice: -1 no lattice (up and down factors equal, or an input refused),
// -2 no memory (kept for callers; the lattice lives on the stack, so it is
// never returned), -3 the delta levels coincide (values written), -4 a gamma
// level is zero (values and deltas written), -5 the time step is zero
// (values, deltas and gammas written).
// Closed form: -1 the dividend divisor is zero, -2 no spread (volatility
// times the root of the years is zero, or an input refused), -3 the interest
// divisor is zero (deltas written).
// A refused input is a price, strike, volatility or interest rate that is
// not finite or not positive, or a date or stock rate that is not finite.
inline constexpr int32_t kOptionModelOk = 0;

struct OptionPricingModel {
  double valuationDate = 0; // OLE date, whole day
  double expiryDate = 0;    // OLE date, whole day
  double underlyingPrice = 0;
  double strike = 0;
  const OptionDividend *dividends = nullptr;  // ended by a date of 0; null for none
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

  // Each reads the New York clock once; the overloads take the New York
  // time instead, so that a search over many valuations sees one instant.
  int32_t PriceLattice();
  int32_t PriceLattice(plat::FileTime newYorkNow);
  // The lattice's value and delta of one side only, the call ('C') or the
  // put ('P'), equal to those PriceLattice writes; the other side, the
  // gammas and the thetas are left as they are (an expired option writes
  // both sides). For a search that needs one side's value many times.
  int32_t PriceLatticeSide(char side, plat::FileTime newYorkNow);
  int32_t PriceClosedForm();
  int32_t PriceClosedForm(plat::FileTime newYorkNow);
  double DividendYield() const;

  void ClearResults();
};

// The value of a term curve at a whole number of days (see the curve's form
// above); 0 for no curve or n <= 0.
double OptionTermCurveAt(const OptionTermPoint *curve, int32_t days);

// Abramowitz and Stegun 26.2.17 with its seven-digit coefficients.
double CumulativeNormal(double x);

} // namespace dov
