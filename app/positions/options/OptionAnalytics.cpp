/*
 * Prices options and solves for their volatility by feeding term points and dividends into one
 * pricing model. Each calculation copies the stored lists into terminated arrays; the model holds
 * bare pointers to them, so they must outlive its run. ComputeGreeks goes from known volatilities
 * to values and greeks, while ImpliedVolatility reruns the model with trial volatilities until the
 * value meets the option price. SeriesValuation splits the work: Prepare builds the inputs shared
 * by an underlying, and Value then adds strike, expiry and volatility per series. RunModel picks
 * the pricing method by style, except in the American volatility search, which prices one side
 * directly.
 */
#include "app/positions/options/OptionAnalytics.h"

#include <cmath>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/OleDate.h"

namespace qel {

namespace {

// Bounds of the dates the analytics accept (OLE dates, both ends allowed).
constexpr double kFirstDate = 30000;
constexpr double kLastDate = 60000;
// A stock rate at or below this counts as not set.
constexpr double kStockRateUnsetBelow = -5e11;

// The implied-volatility search: the first bracket, its low end, the highest
// volatility tried, the bisection's rounds and tolerance.
constexpr double kSearchBracket = 0.3;
// A fraction like the bracket: 0.001 is 0.1 percent, the lowest answer the search can return.
constexpr double kSearchFloor = 0.001;
constexpr int kSearchDoublings = 6; // up to 19.2
// Bounds the loop when no trial volatility brings the value within the tolerance.
constexpr int kBisectionRounds = 100;
// Measured on the option's value, not on the volatility.
constexpr double kBisectionTolerance = 1e-5;

// The finiteness test is needed for infinity, which would pass the comparison alone.
bool IsFinitePositive(double x) { return std::isfinite(x) && x > 0; }

// NaN fails both comparisons and so counts as out of range.
bool IsDateInRange(double date) { return date >= kFirstDate && date <= kLastDate; }

// Ordinary negative rates such as -3 count as set; only hugely negative markers like
// kStockRateNotSet (-1e12), and NaN, do not.
bool IsStockRateSet(double ratePercent) { return ratePercent > kStockRateUnsetBelow; }

// The model's arrays from the analytics' lists: rates in percent become
// fractions; each array ends with its terminator.
void FillDividendArray(const std::map<double, double> &dividends, std::vector<dov::OptionDividend> &out) {
  out.clear();
  for (const auto &[date, amount] : dividends)
    out.push_back({date, amount});
  out.push_back({0, 0});
}

// The map hands out its keys in ascending order, so the curve runs from the shortest term to the
// longest. A point of 5.25 percent at 30 days becomes {30, 0.0525}.
void FillRateCurve(const std::map<int32_t, double> &points, std::vector<dov::OptionTermPoint> &out) {
  out.clear();
  for (const auto &[days, percent] : points)
    out.push_back({days, percent / 100});
  out.push_back({0, 0});
}

// The stock rate the model carries: the one set, else the shortest-term
// interest rate (the textbook step).
double CarryRate(double stockRate, const std::map<int32_t, double> &ratePoints) {
  if (IsStockRateSet(stockRate) || ratePoints.empty())
    return stockRate;
  // The first key of the map is the shortest term: with 4.8 at 30 days and 5.1 at 90 days the
  // result is 4.8.
  return ratePoints.begin()->second;
}

// A whole number of days between two OLE dates, truncated; false when the
// span is no usable number of days.
bool WholeDaysBetween(double from, double to, int32_t &out) {
  // Truncation drops a part day: from 45000.6 to 45030 is 29.4, which gives 29.
  const double span = std::trunc(to - from);
  // Written as a negated test so that NaN is refused too. The limit also keeps the cast below
  // inside the range of int32_t.
  if (!(std::fabs(span) <= 1e9))
    return false;
  out = static_cast<int32_t>(span);
  return true;
}

// Runs the model's method for the style; the American lattice takes the
// European correction when asked (the closed form less the European lattice,
// added to values and deltas). The results are cleared first, so a run the
// model refuses leaves zeros.
void RunModel(dov::OptionPricingModel &model, int32_t style, bool europeanCorrection, plat::FileTime now) {
  model.ClearResults();
  if (style == 'E') {
    model.exerciseStyle = 'E';
    model.PriceClosedForm(now);
    return;
  }
  // With any other style no method runs and the results stay at the zeros set above.
  if (style != 'A')
    return;
  model.exerciseStyle = 'A';
  model.PriceLattice(now);
  if (!europeanCorrection)
    return;
  // The copies share the curve and dividend arrays with the model, since only the pointers are
  // copied. They carry the American results along, hence the clearing before each run.
  dov::OptionPricingModel european = model;
  european.exerciseStyle = 'E';
  european.ClearResults();
  european.PriceLattice(now);
  dov::OptionPricingModel closed = model;
  closed.exerciseStyle = 'E';
  closed.ClearResults();
  closed.PriceClosedForm(now);
  // The gap between closed form and European lattice is taken as the lattice's own error. With an
  // American value of 5.10, a European lattice value of 5.02 and a closed form of 5.00, the
  // corrected value is 5.08. Gamma, theta and extra keep the plain lattice figures.
  model.callValue += closed.callValue - european.callValue;
  model.putValue += closed.putValue - european.putValue;
  model.callDelta += closed.callDelta - european.callDelta;
  model.putDelta += closed.putDelta - european.putDelta;
}

} // namespace

// ---- COptionAnalytics ----

COptionAnalytics::COptionAnalytics() {
  ResetInputs();
  m_europeanCorrection = false;
}

// Leaves m_europeanCorrection alone, which is why the constructor sets that flag itself.
void COptionAnalytics::ResetInputs() {
  m_putExtra = m_callExtra = 0;
  m_putTheta = m_callTheta = 0;
  m_putGamma = m_callGamma = 0;
  m_putDelta = m_callDelta = 0;
  m_putValue = m_callValue = 0;
  // The conversion of the clock cannot fail: no fallback is needed.
  m_valuationDate = dov::GetNewYorkOleDate();
  m_exerciseStyle = 'A';
  ClearInputs();
  m_stockRate = kStockRateNotSet;
}

// Empties only the three lists; the stock rate, valuation date, style and results stay as they
// are.
void COptionAnalytics::ClearInputs() {
  m_volatilityPoints.clear();
  m_interestRatePoints.clear();
  m_dividends.clear();
}

bool COptionAnalytics::SetVolatility(int32_t days, double volatilityPercent) {
  if (!IsFinitePositive(volatilityPercent))
    return false;
  m_volatilityPoints[days] = volatilityPercent;
  return true;
}

bool COptionAnalytics::SetInterestRate(int32_t days, double ratePercent) {
  // Rates at or below zero are rates: the model prices them.
  if (!std::isfinite(ratePercent))
    return false;
  m_interestRatePoints[days] = ratePercent;
  return true;
}

bool COptionAnalytics::AddDividend(double exDate, double amount) {
  if (!IsFinitePositive(amount) || !IsDateInRange(exDate))
    return false;
  m_dividends[exDate] = amount;
  return true;
}

bool COptionAnalytics::SetValuationDate(double date) {
  if (!IsDateInRange(date))
    return false;
  m_valuationDate = date;
  return true;
}

// Needs at least one volatility and one interest-rate point. When it returns false the results of
// the previous calculation are still in place, so a caller must check the return value or clear
// them first.
bool COptionAnalytics::ComputeGreeks(double underlyingPrice, double strike, double expiryDate) {
  if (m_volatilityPoints.empty() || m_interestRatePoints.empty() || !IsFinitePositive(strike) ||
      !IsFinitePositive(underlyingPrice) || !std::isfinite(expiryDate))
    return false;

  // At or past expiry no model runs: the option is worth its intrinsic value and delta is all or
  // nothing. With strike 100 and the underlying at 104 the call gets value 4 and delta 100, the
  // put zeros. The time of day counts: expiry 45000 against valuation 45000.4 takes this branch.
  if (expiryDate <= m_valuationDate) {
    m_putExtra = m_callExtra = m_putTheta = m_callTheta = m_putGamma = m_callGamma = 0;
    if (underlyingPrice > strike) {
      m_callValue = underlyingPrice - strike;
      m_callDelta = 100;
      m_putValue = 0;
      m_putDelta = 0;
    } else {
      m_callValue = 0;
      m_callDelta = 0;
      m_putValue = strike - underlyingPrice;
      m_putDelta = -100;
    }
    return true;
  }

  // These vectors own what the model points at and must stay unchanged and in scope until RunModel
  // returns.
  std::vector<dov::OptionDividend> dividends;
  std::vector<dov::OptionTermPoint> rates, volatilities;
  FillDividendArray(m_dividends, dividends);
  FillRateCurve(m_interestRatePoints, rates);
  FillRateCurve(m_volatilityPoints, volatilities);
  dov::OptionPricingModel model;
  // The model gets whole dates here; the time of day reaches it separately, through the clock
  // value given to RunModel.
  model.valuationDate = std::floor(m_valuationDate);
  model.expiryDate = std::floor(expiryDate);
  model.underlyingPrice = underlyingPrice;
  model.strike = strike;
  model.dividends = dividends.data();
  model.rateCurve = rates.data();
  model.volatilityCurve = volatilities.data();
  model.stockRate = CarryRate(m_stockRate, m_interestRatePoints);
  RunModel(model, m_exerciseStyle, m_europeanCorrection, dov::GetLocalNewYorkFileTime());

  // Turns per-share figures into those of a 100-share contract, so a delta of 0.55 is stored as
  // 55. The two values stay per share.
  m_putExtra = model.putExtra * 100;
  m_callExtra = model.callExtra * 100;
  m_putTheta = model.putTheta * 100;
  m_callTheta = model.callTheta * 100;
  m_putGamma = model.putGamma * 100;
  m_callGamma = model.callGamma * 100;
  m_putDelta = model.putDelta * 100;
  m_callDelta = model.callDelta * 100;
  m_putValue = model.putValue;
  m_callValue = model.callValue;
  return true;
}

// Works from the New York clock rather than m_valuationDate, and needs no volatility points. The
// member results are left untouched; the answer and delta are its only outputs.
double COptionAnalytics::ImpliedVolatility(double underlyingPrice, double strike, double expiryDate, int32_t kind,
                                           double optionPrice, double &delta) {
  // Set first so that each early return leaves a delta of 0.
  delta = 0;
  if (kind != 'C' && kind != 'P')
    return 0;
  if (m_interestRatePoints.empty() || (m_exerciseStyle != 'A' && m_exerciseStyle != 'E') ||
      !IsFinitePositive(underlyingPrice) || !IsFinitePositive(strike) || !IsFinitePositive(optionPrice) ||
      !std::isfinite(expiryDate))
    return 0;

  // An in-the-money price under its intrinsic value is searched as far
  // above it.
  double target = optionPrice;
  // With strike 100, the underlying at 110 and a call price of 9.5, the intrinsic value is 10 and
  // the target becomes 10.5.
  const bool inTheMoney = kind == 'C' ? underlyingPrice > strike : underlyingPrice < strike;
  const double intrinsic = std::fabs(underlyingPrice - strike);
  if (inTheMoney && target < intrinsic)
    target = 2 * intrinsic - target;

  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  const double moment = dov::OleDateFromFileTime(now);
  int32_t termDays = 0;
  if (!WholeDaysBetween(moment, expiryDate, termDays))
    return 0;
  std::vector<dov::OptionDividend> dividends;
  std::vector<dov::OptionTermPoint> rates;
  FillDividendArray(m_dividends, dividends);
  FillRateCurve(m_interestRatePoints, rates);
  // One term point and its terminator. The search rewrites the value in place, and the model sees
  // each trial through its pointer without the curve being rebuilt.
  dov::OptionTermPoint volatility[2] = {{termDays, 0}, {0, 0}};
  dov::OptionPricingModel model;
  model.valuationDate = std::floor(moment);
  model.expiryDate = std::floor(expiryDate);
  model.underlyingPrice = underlyingPrice;
  model.strike = strike;
  model.dividends = dividends.data();
  model.rateCurve = rates.data();
  model.volatilityCurve = volatility;
  model.stockRate = CarryRate(m_stockRate, m_interestRatePoints);

  // The American search prices its own side only: the same value and delta
  // as the whole lattice, at about half the work a step.
  auto valueAt = [&](double sigma) {
    // Besides returning the value, each call overwrites the caller's delta, so the delta handed
    // back belongs to the last trial. It is not multiplied by 100.
    volatility[0].value = sigma;
    if (m_exerciseStyle == 'A') {
      model.ClearResults();
      model.exerciseStyle = 'A';
      model.PriceLatticeSide(static_cast<char>(kind), now);
    } else {
      RunModel(model, m_exerciseStyle, false, now);
    }
    delta = kind == 'C' ? model.callDelta : model.putDelta;
    return kind == 'C' ? model.callValue : model.putValue;
  };

  double high = kSearchBracket;
  double found = high;
  bool bisect = true;
  // A value that rises with volatility is assumed: a target above the value at 0.3 needs a higher
  // volatility, so 0.6, 1.2 and so on are tried until one reaches it. If even 19.2 falls short,
  // bisection is skipped and the answer is 1920 percent.
  if (target > valueAt(kSearchBracket)) {
    bisect = false;
    for (int doubling = 1; doubling <= kSearchDoublings; ++doubling) {
      const double sigma = kSearchBracket * (1 << doubling);
      found = sigma;
      if (valueAt(sigma) >= target) {
        high = sigma;
        bisect = true;
        break;
      }
    }
  }
  if (bisect) {
    // The low end stays at the floor even after the bracket was widened: with high at 1.2 the
    // first midpoint is 0.6005.
    double low = kSearchFloor;
    for (int round = 0; round < kBisectionRounds; ++round) {
      found = (low + high) / 2;
      const double miss = valueAt(found) - target;
      if (std::fabs(miss) < kBisectionTolerance)
        break;
      // Too low a value means too low a volatility, so the lower end moves up; otherwise the upper
      // end moves down.
      if (miss < 0)
        low = found;
      else
        high = found;
    }
  }
  // Rounds the fraction to a tenth of a percent: 0.23456 becomes 234.56, rounds to 235 and returns
  // 23.5.
  return std::floor(found * 1000 + 0.5) / 10;
}

// ---- SeriesValuation ----

SeriesValuation::SeriesValuation(COptionPositions &store) : m_store(store) {}

// Must succeed before Value is used. The flag is dropped first, so a refused set-up also blocks
// rows from being priced with the inputs of an earlier one.
bool SeriesValuation::Prepare(const std::map<int32_t, double> &ratePoints, const std::map<double, double> &dividends,
                              int32_t style, int32_t dayOffset, double stockRatePercent) {
  m_prepared = false;
  m_newYorkNow = dov::GetLocalNewYorkFileTime();
  m_valuationMoment = dov::OleDateFromFileTime(m_newYorkNow) + dayOffset;
  if ((style != 'A' && style != 'E') || ratePoints.empty() || std::isnan(stockRatePercent)) {
    m_failed = true;
    return false;
  }
  m_style = style;
  FillDividendArray(dividends, m_dividendArray);
  FillRateCurve(ratePoints, m_rateCurve);
  // Sized before its address is taken below. Value overwrites only the first element; the second
  // stays as the terminator.
  m_volatilityCurve.assign(2, dov::OptionTermPoint{});
  m_model = dov::OptionPricingModel{};
  m_model.valuationDate = std::floor(m_valuationMoment);
  // Pointers are taken only after the arrays are filled, because growing a vector may move its
  // storage.
  m_model.dividends = m_dividendArray.data();
  m_model.rateCurve = m_rateCurve.data();
  m_model.volatilityCurve = m_volatilityCurve.data();
  m_model.stockRate = CarryRate(stockRatePercent, ratePoints);
  m_failed = false;
  m_prepared = true;
  return true;
}

// Prices both sides of one series with the clock and curves fixed by Prepare, so all rows of a
// recalculation share one moment. On false the results array is not written.
bool SeriesValuation::Value(const std::string &seriesSymbol, double underlyingPrice, double volatilityFraction,
                            double results[10]) {
  if (!m_prepared || !IsFinitePositive(volatilityFraction))
    return false;
  const OptionSeriesRecord series = m_store.Descriptions().DescribeOptionSeries(seriesSymbol);
  // The negated comparisons refuse NaN as well as zero and negative numbers.
  if (!(series.strike > 0) || !(series.expiryDate > 0) || !IsFinitePositive(series.deliverableMultiplier))
    return false;
  int32_t termDays = 0;
  if (!WholeDaysBetween(m_valuationMoment, series.expiryDate, termDays))
    return false;
  // Scales the quote to what the series delivers: at 50 with a multiplier of 1.5 the model sees
  // 75. The product is checked again, as it could overflow.
  const double price = underlyingPrice * series.deliverableMultiplier;
  if (!IsFinitePositive(price))
    return false;
  m_volatilityCurve[0] = {termDays, volatilityFraction};
  m_model.underlyingPrice = price;
  m_model.strike = series.strike;
  m_model.expiryDate = std::floor(series.expiryDate);
  RunModel(m_model, m_style, m_europeanCorrection, m_newYorkNow);

  results[0] = m_model.putValue;
  results[1] = m_model.callValue;
  results[2] = m_model.putDelta * 100;
  results[3] = m_model.callDelta * 100;
  results[4] = m_model.putGamma * 100;
  results[5] = m_model.callGamma * 100;
  results[6] = m_model.putTheta * 100;
  results[7] = m_model.callTheta * 100;
  results[8] = m_model.putExtra * 100;
  results[9] = m_model.callExtra * 100;
  return true;
}

} // namespace qel
