#include "libdov/options/OptionPricingModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "libdov/text/NewYorkTime.h"

namespace dov {

namespace {

// The lattice: 64 steps, the valuation moment two steps inside the tree.
constexpr int kSteps = 64;
constexpr int kStepsToValuation = 62;
constexpr int kNodes = 195;
constexpr int kCentre = kNodes / 2;

// Seconds before (negative) or after New York midnight at which trading
// life ends, seen from the day the time-to-expiry count starts on: 17:30 of
// the Friday before a Saturday expiry date, else 17:30 of the expiry date.
constexpr double kSaturdayLifeEnd = 23400;
constexpr double kWeekdayLifeEnd = -63000;

bool IsFinitePositive(double x) { return std::isfinite(x) && x > 0; }

// OLE date 0, 30 December 1899, was a Saturday.
bool IsSaturday(double oleDate) {
  const double day = std::floor(oleDate);
  return std::fmod(day, 7.0) == 0;
}

int64_t SecondsSinceNewYorkMidnight(plat::FileTime newYorkNow) {
  const int64_t seconds = newYorkNow / plat::kFileTimePerSecond;
  const int64_t inDay = seconds % 86400;
  return inDay < 0 ? inDay + 86400 : inDay;
}

// Days to expiry less the part of today already gone; `lifeEnd` places the
// end of trading life (see above).
double TimeToExpiryDays(double valuationDate, double expiryDate, double lifeEnd, plat::FileTime newYorkNow) {
  const double gone = std::min((static_cast<double>(SecondsSinceNewYorkMidnight(newYorkNow)) + lifeEnd) / 86400.0, 1.0);
  return (expiryDate - valuationDate) - gone;
}

// The whole part of a positive day count for a curve look-up; a count past
// the type looks up the same value as the largest one (beyond every point).
int32_t LookupDay(double days) {
  const double whole = std::floor(days);
  if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

double Grown(double amount, double from, double to, double rate) { return amount * std::exp((to - from) * rate / 365); }

struct LatticeNode {
  double put = 0;
  double call = 0;
  double price = 0;
};

// What both lattices start from: the step factors, the dividends of each
// step's window and the node prices (node k of the centred lattice at
// kCentre + k).
struct LatticeStart {
  double dt = 0;
  double discount = 0;
  double slope = 0;
  std::array<double, kSteps + 1> window{};
  std::array<double, kNodes> price{};
};

// The lattice's start, or a status: kOptionModelOk with `expired` set when
// the option's life is over (its values and deltas written), -1 when there
// is no lattice.
int32_t StartLattice(OptionPricingModel &m, plat::FileTime newYorkNow, LatticeStart &s, bool &expired) {
  expired = false;
  if (!IsFinitePositive(m.underlyingPrice) || !IsFinitePositive(m.strike) || !std::isfinite(m.valuationDate) ||
      !std::isfinite(m.expiryDate) || !std::isfinite(m.stockRate))
    return -1;

  const double lifeEnd = IsSaturday(m.expiryDate) ? kSaturdayLifeEnd : kWeekdayLifeEnd;
  const double days = TimeToExpiryDays(m.valuationDate, m.expiryDate, lifeEnd, newYorkNow);
  if (days <= 0) {
    expired = true;
    m.callGamma = m.putGamma = m.callTheta = m.putTheta = m.callExtra = m.putExtra = 0;
    if (m.underlyingPrice > m.strike) {
      m.callValue = m.underlyingPrice - m.strike;
      m.callDelta = 1;
      m.putValue = 0;
      m.putDelta = 0;
    } else {
      m.callValue = 0;
      m.callDelta = 0;
      m.putValue = m.strike - m.underlyingPrice;
      m.putDelta = -1;
    }
    return kOptionModelOk;
  }

  const int32_t lookupDay = std::max(LookupDay(days), 1);
  const double rate = OptionTermCurveAt(m.rateCurve, lookupDay);
  const double sigma = OptionTermCurveAt(m.volatilityCurve, lookupDay);
  // Rates of zero and below are real market rates and are priced; only a
  // rate that is no number at all is refused.
  if (!std::isfinite(rate) || !IsFinitePositive(sigma))
    return -1;
  const double carry = m.stockRate / 100;

  s.dt = days / kStepsToValuation;
  const double dty = days / 365 / kStepsToValuation;
  const double up = std::exp(sigma * std::sqrt(dty));
  const double down = std::exp(-sigma * std::sqrt(dty));
  if (up - down == 0)
    return -1;

  // Dividends grown to the expiry date: all of those before it lower the
  // starting price; those inside the window of a step raise the price the
  // early-exercise test compares.
  double beforeExpiry = 0;
  for (const OptionDividend *d = m.dividends; d && d->date != 0; ++d) {
    if (!(d->date < m.expiryDate))
      continue;
    const double grown = Grown(d->amount, d->date, m.expiryDate, rate);
    beforeExpiry += grown;
    for (int j = 2; j <= kSteps; ++j)
      if (m.expiryDate - (j - 1) * s.dt < d->date)
        s.window[j] += grown;
  }
  const double start = m.underlyingPrice - beforeExpiry;

  s.price[kCentre] = start;
  for (int k = 1; k <= kSteps; ++k) {
    s.price[kCentre + k] = s.price[kCentre + k - 1] * up;
    s.price[kCentre - k] = s.price[kCentre - k + 1] / up;
  }
  s.discount = std::exp(-rate * dty);
  const double carryFactor = std::exp(-carry * dty);
  s.slope = (1 - carryFactor * up) / (up - down);
  return kOptionModelOk;
}

// One side's roll-back to the valuation step: exactly the figures of the
// two-sided lattice, each node's value from the same operations. The values
// of a step lie side by side (value[i] is node -kSteps + j + 2i of step j),
// so that a step is one pass over neighbouring doubles.
template <bool kCall>
int32_t RollBackOneSide(OptionPricingModel &m, const LatticeStart &s, double &value, double &delta) {
  // The node prices of even and of odd steps, side by side.
  std::array<double, kSteps + 1> evenPrice{};
  std::array<double, kSteps> oddPrice{};
  for (int i = 0; i <= kSteps; ++i)
    evenPrice[i] = s.price[kCentre - kSteps + 2 * i];
  for (int i = 0; i < kSteps; ++i)
    oddPrice[i] = s.price[kCentre - kSteps + 1 + 2 * i];

  const double strike = m.strike;
  const auto exercise = [strike](double price) { return kCall ? price - strike : strike - price; };
  std::array<double, kSteps + 1> values{};
  for (int i = 0; i <= kSteps; ++i)
    values[i] = std::max(exercise(evenPrice[i]), 0.0);

  const double discount = s.discount;
  const double slope = s.slope;
  const bool european = m.exerciseStyle == 'E';
  for (int j = 1; j <= kStepsToValuation; ++j) {
    const double dividendsInWindow = s.window[j];
    const double *price = j % 2 == 0 ? evenPrice.data() + j / 2 : oddPrice.data() + (j - 1) / 2;
    double *v = values.data();
    const int last = kSteps - j;
    if (european) {
      for (int i = 0; i <= last; ++i)
        v[i] = discount * v[i + 1] + (v[i + 1] - v[i]) * slope;
    } else {
      for (int i = 0; i <= last; ++i) {
        const double held = discount * v[i + 1] + (v[i + 1] - v[i]) * slope;
        v[i] = std::max(exercise(price[i] + dividendsInWindow), held);
      }
    }
  }
  // Step 62 holds nodes -2, 0 and 2.
  const double hiPrice = s.price[kCentre + 2];
  const double midPrice = s.price[kCentre];
  const double loPrice = s.price[kCentre - 2];
  value = values[1];
  const double span = hiPrice - loPrice;
  if (span == 0)
    return -3;
  delta = (values[2] - values[0]) / span;
  if (hiPrice == 0 || midPrice == 0)
    return -4;
  return kOptionModelOk;
}

} // namespace

void OptionPricingModel::ClearResults() {
  callValue = putValue = 0;
  callDelta = putDelta = 0;
  callGamma = putGamma = 0;
  callTheta = putTheta = 0;
  callExtra = putExtra = 0;
}

double OptionTermCurveAt(const OptionTermPoint *curve, int32_t days) {
  if (!curve || days <= 0)
    return 0;
  if (days <= curve[0].days)
    return curve[0].value;
  const OptionTermPoint *below = &curve[0];
  for (const OptionTermPoint *point = curve + 1; point->days != 0; ++point) {
    if (point->days == days)
      return point->value;
    if (point->days > days) {
      if (point->days == below->days)
        return 0;
      const double span = static_cast<double>(point->days) - below->days;
      return below->value + (point->value - below->value) * (static_cast<double>(days) - below->days) / span;
    }
    below = point;
  }
  return below->value;
}

double CumulativeNormal(double x) {
  const double t = 1 / (1 + 0.2316419 * std::fabs(x));
  const double p = 1 - 0.3989423 * std::exp(-x * x / 2) * t *
                           (0.3193815 + t * (-0.3565638 + t * (1.781478 + t * (-1.821256 + t * 1.330274))));
  return x >= 0 ? p : 1 - p;
}

int32_t OptionPricingModel::PriceLattice() { return PriceLattice(GetLocalNewYorkFileTime()); }

int32_t OptionPricingModel::PriceLattice(plat::FileTime newYorkNow) {
  LatticeStart s;
  bool expired = false;
  if (const int32_t status = StartLattice(*this, newYorkNow, s, expired); status != kOptionModelOk || expired)
    return status;
  const double dt = s.dt;
  const std::array<double, kSteps + 1> &window = s.window;

  std::array<LatticeNode, kNodes> lattice{};
  for (int k = -kSteps; k <= kSteps; ++k)
    lattice[kCentre + k].price = s.price[kCentre + k];
  for (int k = -kSteps; k <= kSteps; k += 2) {
    LatticeNode &node = lattice[kCentre + k];
    node.put = std::max(strike - node.price, 0.0);
    node.call = std::max(node.price - strike, 0.0);
  }

  const double discount = s.discount;
  const double slope = s.slope;
  const bool european = exerciseStyle == 'E';
  LatticeNode after60, after64;
  for (int j = 1; j <= kSteps; ++j) {
    const double dividendsInWindow = window[j];
    for (int k = -kSteps + j; k <= kSteps - j; k += 2) {
      LatticeNode &node = lattice[kCentre + k];
      const LatticeNode &hi = lattice[kCentre + k + 1];
      const LatticeNode &lo = lattice[kCentre + k - 1];
      const double put = discount * hi.put + (hi.put - lo.put) * slope;
      const double call = discount * hi.call + (hi.call - lo.call) * slope;
      if (european) {
        node.put = put;
        node.call = call;
      } else {
        const double exercisePrice = node.price + dividendsInWindow;
        node.put = std::max(strike - exercisePrice, put);
        node.call = std::max(exercisePrice - strike, call);
      }
    }
    if (j == 60)
      after60 = lattice[kCentre];
    if (j == kStepsToValuation) {
      const LatticeNode &mid = lattice[kCentre];
      const LatticeNode &hi = lattice[kCentre + 2];
      const LatticeNode &lo = lattice[kCentre - 2];
      callValue = mid.call;
      putValue = mid.put;
      const double span = hi.price - lo.price;
      if (span == 0)
        return -3;
      callDelta = (hi.call - lo.call) / span;
      putDelta = (hi.put - lo.put) / span;
      if (hi.price == 0 || mid.price == 0)
        return -4;
      callGamma = ((hi.call - mid.call) / (hi.price - mid.price) - (mid.call - lo.call) / (mid.price - lo.price)) /
                  (span * 0.5);
      putGamma =
          ((hi.put - mid.put) / (hi.price - mid.price) - (mid.put - lo.put) / (mid.price - lo.price)) / (span * 0.5);
    }
    if (j == kSteps)
      after64 = lattice[kCentre];
  }
  if (dt == 0)
    return -5;
  callTheta = (after60.call - after64.call) * 0.25 / dt;
  putTheta = (after60.put - after64.put) * 0.25 / dt;
  callExtra = putExtra = 0;
  return kOptionModelOk;
}

int32_t OptionPricingModel::PriceLatticeSide(char side, plat::FileTime newYorkNow) {
  if (side != 'C' && side != 'P')
    return -1;
  LatticeStart s;
  bool expired = false;
  if (const int32_t status = StartLattice(*this, newYorkNow, s, expired); status != kOptionModelOk || expired)
    return status;
  return side == 'C' ? RollBackOneSide<true>(*this, s, callValue, callDelta)
                     : RollBackOneSide<false>(*this, s, putValue, putDelta);
}

double OptionPricingModel::DividendYield() const {
  const double span = expiryDate - valuationDate;
  const int32_t wholeDays = std::isfinite(span) && span > 0 ? LookupDay(span) : 0;
  const double rate = wholeDays > 0 ? OptionTermCurveAt(rateCurve, wholeDays) : 0;
  double through = 0;
  for (const OptionDividend *d = dividends; d && d->date != 0; ++d)
    if (valuationDate <= d->date && d->date <= expiryDate)
      through += Grown(d->amount, d->date, expiryDate, rate);
  if (underlyingPrice != 0 && span != 0)
    return through / underlyingPrice * 365 / span;
  return through;
}

int32_t OptionPricingModel::PriceClosedForm() { return PriceClosedForm(GetLocalNewYorkFileTime()); }

int32_t OptionPricingModel::PriceClosedForm(plat::FileTime newYorkNow) {
  if (!IsFinitePositive(underlyingPrice) || !IsFinitePositive(strike) || !std::isfinite(valuationDate) ||
      !std::isfinite(expiryDate))
    return -2;
  const double days = std::max(TimeToExpiryDays(valuationDate, expiryDate, kSaturdayLifeEnd, newYorkNow), 0.0);
  const int32_t lookupDay = LookupDay(days);
  const double rate = lookupDay > 0 ? OptionTermCurveAt(rateCurve, lookupDay) : 0;
  const double sigma = lookupDay > 0 ? OptionTermCurveAt(volatilityCurve, lookupDay) : 0;
  const double years = days / 365;

  const double interest = 1 + rate * years;
  const double dividendDivisor = 1 + DividendYield() * years;
  if (dividendDivisor == 0)
    return -1;
  const double forward = interest * underlyingPrice / dividendDivisor;
  const double spread = sigma * std::sqrt(years);
  if (spread == 0 || !std::isfinite(rate) || !IsFinitePositive(sigma) || !std::isfinite(forward))
    return -2;
  const double d1 = (std::log(forward / strike) + sigma * sigma * years / 2) / spread;
  const double nd1 = CumulativeNormal(d1);
  callDelta = nd1 / dividendDivisor;
  putDelta = nd1 / dividendDivisor - 1 / dividendDivisor;
  if (interest == 0)
    return -3;
  callValue = (nd1 * forward - CumulativeNormal(d1 - spread) * strike) / interest;
  putValue = (strike - forward) / interest + callValue;
  return kOptionModelOk;
}

} // namespace dov
