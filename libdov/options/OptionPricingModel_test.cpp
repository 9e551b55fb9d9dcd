#include "libdov/options/OptionPricingModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

double Ole(int y, int m, int d) {
  double date = 0;
  EXPECT_TRUE(OleDateFromCalendar(y, m, d, date));
  return date;
}

// A New York wall-clock time as the file time the model reads.
plat::FileTime NewYork(int y, int mo, int d, int h, int mi, int s = 0) {
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(y);
  st.wMonth = static_cast<uint16_t>(mo);
  st.wDay = static_cast<uint16_t>(d);
  st.wHour = static_cast<uint16_t>(h);
  st.wMinute = static_cast<uint16_t>(mi);
  st.wSecond = static_cast<uint16_t>(s);
  plat::FileTime ft = 0;
  EXPECT_TRUE(plat::SystemTimeToFileTime(st, ft));
  return ft;
}

// One underlying, one strike: a record with owned one-point curves.
struct Valuation {
  OptionTermPoint rates[2] = {{30, 0.05}, {0, 0}};
  OptionTermPoint vols[2] = {{30, 0.30}, {0, 0}};
  std::vector<OptionDividend> dividends{{0, 0}};
  OptionPricingModel model;

  Valuation(double price, double strike, double valuation, double expiry) {
    model.valuationDate = valuation;
    model.expiryDate = expiry;
    model.underlyingPrice = price;
    model.strike = strike;
    model.stockRate = 5; // the interest rate: the textbook step
    Wire();
  }
  void Wire() {
    model.rateCurve = rates;
    model.volatilityCurve = vols;
    model.dividends = dividends.data();
  }
  void AddDividend(double date, double amount) {
    dividends.insert(dividends.end() - 1, OptionDividend{date, amount});
    Wire();
  }
};

// The textbook binomial tree on the model's grid: 64 steps of T/62 days,
// up factor exp(sigma sqrt(dt)), risk-neutral probability from growth at the
// interest rate, read two steps before the last.
double TextbookTree(double price, double strike, double days, double rate, double sigma, bool call, bool american) {
  const double dty = days / 365 / 62;
  const double up = std::exp(sigma * std::sqrt(dty));
  const double down = std::exp(-sigma * std::sqrt(dty));
  const double p = (std::exp(rate * dty) - down) / (up - down);
  const double discount = std::exp(-rate * dty);
  auto level = [&](int k) { return price * std::pow(up, k); };
  auto payoff = [&](int k) { return call ? std::max(level(k) - strike, 0.0) : std::max(strike - level(k), 0.0); };
  std::vector<double> values; // levels -64, -62, ..., 64
  for (int k = -64; k <= 64; k += 2)
    values.push_back(payoff(k));
  for (int j = 1; j <= 62; ++j) {
    std::vector<double> next;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
      const int k = -64 + j + 2 * static_cast<int>(i);
      const double held = discount * (p * values[i + 1] + (1 - p) * values[i]);
      next.push_back(american ? std::max(held, payoff(k)) : held);
    }
    values = next;
  }
  return values[1]; // levels -2, 0, 2
}

TEST(CumulativeNormal, KeepsTheSevenDigitCoefficientsWithinTheirErrorBound) {
  for (double x = -8; x <= 8; x += 0.05)
    EXPECT_NEAR(CumulativeNormal(x), 0.5 * std::erfc(-x / std::sqrt(2.0)), 3e-7) << x;
  // The rounded coefficients leave N(0) a hair above one half.
  EXPECT_NE(CumulativeNormal(0), 0.5);
  EXPECT_NEAR(CumulativeNormal(0), 0.5, 3e-7);
  EXPECT_DOUBLE_EQ(CumulativeNormal(-1.3), 1 - CumulativeNormal(1.3));
}

TEST(OptionTermCurve, LooksUpPointsInterpolatesAndHoldsTheEnds) {
  const OptionTermPoint curve[] = {{30, 0.01}, {90, 0.03}, {365, 0.05}, {0, 0}};
  const OptionTermPoint single[] = {{-5, 0.04}, {0, 0}};
  const OptionTermPoint zeroDays[] = {{0, 0.02}, {0, 0}};
  struct Case {
    const OptionTermPoint *curve;
    int32_t days;
    double value;
  } cases[] = {
      {curve, 0, 0},       {curve, -3, 0},
      {curve, 1, 0.01},    {curve, 30, 0.01},
      {curve, 60, 0.02},   {curve, 90, 0.03},
      {curve, 365, 0.05},  {curve, 1000, 0.05},
      {single, 1, 0.04},   {single, 5000, 0.04},
      {zeroDays, 7, 0.02}, {zeroDays, 0, 0},
      {nullptr, 30, 0},    {curve, std::numeric_limits<int32_t>::max(), 0.05},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(OptionTermCurveAt(c.curve, c.days), c.value, 1e-15) << c.days;
}

TEST(OptionPricingModel, WithTheInterestRateAsStockRateTheLatticeIsTheTextbookTree) {
  // 30 days, a Friday 10:00 valuation of a Friday expiry: T exceeds the
  // whole days by 17:30 - 10:00.
  const double days = 28 + 7.5 / 24;
  for (double strike : {80.0, 100.0, 125.0}) {
    Valuation v(100, strike, Ole(2009, 1, 2), Ole(2009, 1, 30));
    ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 2, 10, 0)), 0);
    EXPECT_NEAR(v.model.putValue, TextbookTree(100, strike, days, 0.05, 0.30, false, true), 1e-9) << strike;
    EXPECT_NEAR(v.model.callValue, TextbookTree(100, strike, days, 0.05, 0.30, true, true), 1e-9) << strike;
    v.model.exerciseStyle = 'E';
    ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 2, 10, 0)), 0);
    EXPECT_NEAR(v.model.putValue, TextbookTree(100, strike, days, 0.05, 0.30, false, false), 1e-9) << strike;
  }
}

TEST(OptionPricingModel, StockRateIsTheCarryOfTheStock) {
  // European parity on the lattice: a call less a put is the stock's
  // discounted forward less the discounted strike. The step moves a linear
  // value a S + b to a S (1 - u (E - B)) + b B.
  Valuation v(100, 95, Ole(2009, 1, 5), Ole(2009, 4, 17));
  v.model.exerciseStyle = 'E';
  const plat::FileTime now = NewYork(2009, 1, 5, 17, 30);
  const double days = Ole(2009, 4, 17) - Ole(2009, 1, 5); // 17:30 on a Friday expiry's count: whole days
  const double dty = days / 365 / 62;
  const double up = std::exp(0.30 * std::sqrt(dty));
  const double discount = std::exp(-0.05 * dty);

  v.model.stockRate = 5;
  ASSERT_EQ(v.model.PriceLattice(now), 0);
  EXPECT_NEAR(v.model.callValue - v.model.putValue, 100 - 95 * std::pow(discount, 62), 1e-9);

  v.model.stockRate = 0; // a driftless stock: its forward is today's price
  ASSERT_EQ(v.model.PriceLattice(now), 0);
  const double parity = v.model.callValue - v.model.putValue;
  EXPECT_NEAR(parity, 100 * std::pow(1 - up * (1 - discount), 62) - 95 * std::pow(discount, 62), 1e-9);
  // ... to the order of the step; growing at the interest rate would put
  // the parity above 6.
  EXPECT_NEAR(parity, (100 - 95) * std::pow(discount, 62), 0.05);
}

TEST(OptionPricingModel, GreeksMatchTheValuesTheyDescribe) {
  Valuation v(100, 100, Ole(2009, 1, 5), Ole(2009, 3, 21));
  const plat::FileTime now = NewYork(2009, 1, 5, 12, 0);
  ASSERT_EQ(v.model.PriceLattice(now), 0);
  const OptionPricingModel base = v.model;
  EXPECT_EQ(base.callExtra, 0);
  EXPECT_EQ(base.putExtra, 0);
  EXPECT_GT(base.callGamma, 0);

  auto valueAt = [&](double price, bool call, double valuation = Ole(2009, 1, 5)) {
    Valuation w(price, 100, valuation, Ole(2009, 3, 21));
    EXPECT_EQ(w.model.PriceLattice(now), 0);
    return call ? w.model.callValue : w.model.putValue;
  };
  const double years = (Ole(2009, 3, 21) - Ole(2009, 1, 5) - 0.5 - 23400.0 / 86400) / 365;
  const double d1 = (0.05 + 0.30 * 0.30 / 2) * years / (0.30 * std::sqrt(years));
  const double blackScholesGamma = std::exp(-d1 * d1 / 2) / std::sqrt(2 * M_PI) / (100 * 0.30 * std::sqrt(years));
  for (bool call : {true, false}) {
    const double delta = call ? base.callDelta : base.putDelta;
    const double gamma = call ? base.callGamma : base.putGamma;
    const double theta = call ? base.callTheta : base.putTheta;
    EXPECT_NEAR(delta, (valueAt(101, call) - valueAt(99, call)) / 2, 0.01) << call;
    // The lattice's value moves in steps as the levels pass the strike, so
    // the gamma is held against the smooth model's at the money.
    EXPECT_NEAR(gamma, blackScholesGamma, blackScholesGamma * 0.1) << call;
    // Theta is per calendar day: a day later the option is worth about that
    // much less.
    const double dayLater = valueAt(100, call, Ole(2009, 1, 6));
    EXPECT_LT(theta, 0) << call;
    EXPECT_NEAR(theta, dayLater - valueAt(100, call), std::fabs(theta) * 0.2) << call;
  }
  EXPECT_NEAR(base.callDelta - base.putDelta, 1, 0.02);
}

TEST(OptionPricingModel, SaturdayExpiryLivesUntilFridayAtHalfPastFive) {
  const double friday = Ole(2009, 1, 16);
  struct Case {
    double expiry;
    int hour, minute;
    bool alive;
  } cases[] = {
      {Ole(2009, 1, 17), 17, 29, true}, {Ole(2009, 1, 17), 17, 30, false}, {Ole(2009, 1, 17), 9, 30, true},
      {Ole(2009, 1, 16), 17, 29, true}, {Ole(2009, 1, 16), 17, 30, false}, {Ole(2009, 1, 16), 23, 59, false},
  };
  for (const Case &c : cases) {
    Valuation v(100, 100, friday, c.expiry);
    ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 16, c.hour, c.minute)), 0);
    // At the money an expired call is worth nothing and a living one a little.
    EXPECT_EQ(v.model.callValue > 0, c.alive) << c.expiry << " " << c.hour << ":" << c.minute;
    EXPECT_EQ(v.model.putDelta == -1, !c.alive);
  }
}

TEST(OptionPricingModel, FridayMorningOfAFridayExpiryHasTheRestOfTheTradingDay) {
  // 10:00 to 17:30 is 0.3125 days.
  Valuation v(100, 100, Ole(2009, 1, 16), Ole(2009, 1, 16));
  ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 16, 10, 0)), 0);
  EXPECT_NEAR(v.model.putValue, TextbookTree(100, 100, 0.3125, 0.05, 0.30, false, true), 1e-9);
}

TEST(OptionPricingModel, ExpiredOptionsAreWorthTheirIntrinsicValue) {
  const plat::FileTime now = NewYork(2009, 1, 20, 11, 0);
  Valuation deep(150, 100, Ole(2009, 1, 20), Ole(2009, 1, 17));
  deep.model.callGamma = deep.model.callTheta = deep.model.callExtra = 9;
  ASSERT_EQ(deep.model.PriceLattice(now), 0);
  EXPECT_EQ(deep.model.callValue, 50);
  EXPECT_EQ(deep.model.callDelta, 1);
  EXPECT_EQ(deep.model.putValue, 0);
  EXPECT_EQ(deep.model.putDelta, 0);
  EXPECT_EQ(deep.model.callGamma, 0);
  EXPECT_EQ(deep.model.callTheta, 0);
  EXPECT_EQ(deep.model.callExtra, 0);

  Valuation atTheMoney(100, 100, Ole(2009, 1, 20), Ole(2009, 1, 17));
  ASSERT_EQ(atTheMoney.model.PriceLattice(now), 0);
  EXPECT_EQ(atTheMoney.model.putValue, 0);
  EXPECT_EQ(atTheMoney.model.putDelta, -1);
  EXPECT_EQ(atTheMoney.model.callValue, 0);
}

TEST(OptionPricingModel, RefusedInputsWriteNoResults) {
  struct Case {
    const char *what;
    double price, strike, vol, rate, stockRate;
  } cases[] = {
      {"zero volatility", 100, 100, 0, 0.05, 5},
      {"negative volatility", 100, 100, -0.3, 0.05, 5},
      {"volatility not a number", 100, 100, NAN, 0.05, 5},
      {"zero price", 0, 100, 0.3, 0.05, 5},
      {"negative price", -100, 100, 0.3, 0.05, 5},
      {"infinite price", INFINITY, 100, 0.3, 0.05, 5},
      {"zero strike", 100, 0, 0.3, 0.05, 5},
      {"strike not a number", 100, NAN, 0.3, 0.05, 5},
      {"rate not a number", 100, 100, 0.3, NAN, 5},
      {"infinite rate", 100, 100, 0.3, INFINITY, 5},
      {"stock rate not a number", 100, 100, 0.3, 0.05, NAN},
  };
  for (const Case &c : cases) {
    Valuation v(c.price, c.strike, Ole(2009, 1, 5), Ole(2009, 3, 21));
    v.vols[0].value = c.vol;
    v.rates[0].value = c.rate;
    v.model.stockRate = c.stockRate;
    v.model.callValue = v.model.putDelta = v.model.callGamma = 7;
    EXPECT_EQ(v.model.PriceLattice(NewYork(2009, 1, 5, 12, 0)), -1) << c.what;
    v.model.exerciseStyle = 'E';
    if (!std::isnan(c.stockRate)) { // the closed form has no carry
      EXPECT_EQ(v.model.PriceClosedForm(NewYork(2009, 1, 5, 12, 0)), -2) << c.what;
    }
    EXPECT_EQ(v.model.callValue, 7) << c.what;
    EXPECT_EQ(v.model.putDelta, 7) << c.what;
    EXPECT_EQ(v.model.callGamma, 7) << c.what;
  }
}

TEST(OptionPricingModel, OneSideOfTheLatticeIsThatSideOfTheWholeLattice) {
  // The figures must be the same to the last bit: a volatility search
  // steps on them, and its answer is the whole lattice's.
  const double valuation = Ole(2009, 1, 5);
  const plat::FileTime now = NewYork(2009, 1, 5, 12, 0);
  struct Case {
    double price, strike, expiry, vol, stockRate;
    char style;
    bool dividends;
  } cases[] = {
      {100, 100, Ole(2009, 3, 20), 0.30, 5, 'A', false},  {100, 80, Ole(2009, 1, 17), 0.45, 5, 'A', true},
      {100, 125, Ole(2010, 1, 16), 0.95, 1.5, 'A', true}, {37.5, 40, Ole(2009, 2, 21), 0.21, 0, 'A', true},
      {100, 95, Ole(2009, 4, 17), 0.30, 5, 'E', true},    {100, 100, Ole(2009, 1, 2), 0.30, 5, 'A', false},
      {100, 100, Ole(2009, 1, 5), 0.30, 5, 'A', true},    {250, 10, Ole(2009, 6, 20), 1.9, -2, 'A', true},
  };
  for (const Case &c : cases) {
    Valuation whole(c.price, c.strike, valuation, c.expiry);
    whole.vols[0].value = c.vol;
    whole.model.stockRate = c.stockRate;
    whole.model.exerciseStyle = c.style;
    if (c.dividends) {
      whole.AddDividend(valuation + 12, 0.5);
      whole.AddDividend(valuation + 100, 0.75);
    }
    const int32_t status = whole.model.PriceLattice(now);
    for (const char side : {'C', 'P'}) {
      OptionPricingModel one = whole.model;
      one.ClearResults();
      EXPECT_EQ(one.PriceLatticeSide(side, now), status) << c.strike << side;
      EXPECT_EQ(side == 'C' ? one.callValue : one.putValue, side == 'C' ? whole.model.callValue : whole.model.putValue)
          << c.strike << side;
      EXPECT_EQ(side == 'C' ? one.callDelta : one.putDelta, side == 'C' ? whole.model.callDelta : whole.model.putDelta)
          << c.strike << side;
      if (status == 0 && c.expiry > valuation + 1) { // the other side is left alone
        EXPECT_EQ(side == 'C' ? one.putValue : one.callValue, 0) << c.strike << side;
        EXPECT_EQ(one.callGamma + one.putGamma + one.callTheta + one.putTheta, 0) << c.strike << side;
      }
    }
  }
  Valuation refused(0, 100, valuation, Ole(2009, 3, 20));
  EXPECT_EQ(refused.model.PriceLatticeSide('C', now), -1);
  Valuation priced(100, 100, valuation, Ole(2009, 3, 20));
  EXPECT_EQ(priced.model.PriceLatticeSide('X', now), -1);
  EXPECT_EQ(priced.model.callValue + priced.model.putValue, 0);
}

TEST(OptionPricingModel, DividendsLowerTheLatticeStartAndEnterTheExerciseTest) {
  const double valuation = Ole(2009, 1, 5), expiry = Ole(2009, 3, 20);
  const plat::FileTime now = NewYork(2009, 1, 5, 12, 0);
  Valuation bare(100, 100, valuation, expiry);
  ASSERT_EQ(bare.model.PriceLattice(now), 0);

  // Dated on the expiry day: no effect on the lattice.
  Valuation onExpiry(100, 100, valuation, expiry);
  onExpiry.AddDividend(expiry, 2);
  ASSERT_EQ(onExpiry.model.PriceLattice(now), 0);
  EXPECT_EQ(onExpiry.model.callValue, bare.model.callValue);
  EXPECT_EQ(onExpiry.model.putValue, bare.model.putValue);

  // Already paid: still lowers the start, by the amount grown to expiry.
  const double paid = valuation - 30;
  Valuation afterPayment(100, 100, valuation, expiry);
  afterPayment.AddDividend(paid, 2);
  Valuation lowered(100 - 2 * std::exp((expiry - paid) * 0.05 / 365), 100, valuation, expiry);
  ASSERT_EQ(afterPayment.model.PriceLattice(now), 0);
  ASSERT_EQ(lowered.model.PriceLattice(now), 0);
  EXPECT_DOUBLE_EQ(afterPayment.model.callValue, lowered.model.callValue);
  EXPECT_DOUBLE_EQ(afterPayment.model.putDelta, lowered.model.putDelta);

  // Without dividends an American call is never exercised early; a dividend
  // during its life makes early exercise worth something.
  Valuation european(100, 90, valuation, expiry);
  european.model.exerciseStyle = 'E';
  ASSERT_EQ(european.model.PriceLattice(now), 0);
  Valuation american(100, 90, valuation, expiry);
  ASSERT_EQ(american.model.PriceLattice(now), 0);
  EXPECT_NEAR(american.model.callValue, european.model.callValue, 1e-12);
  EXPECT_GT(american.model.putValue, european.model.putValue);

  const double midLife = valuation + 40;
  european.AddDividend(midLife, 3);
  american.AddDividend(midLife, 3);
  ASSERT_EQ(european.model.PriceLattice(now), 0);
  ASSERT_EQ(american.model.PriceLattice(now), 0);
  EXPECT_GT(american.model.callValue, european.model.callValue + 0.05);
}

TEST(OptionPricingModel, ClosedFormCountsDividendsThroughExpiryOnly) {
  const double valuation = Ole(2009, 1, 5), expiry = Ole(2009, 3, 20);
  const plat::FileTime now = NewYork(2009, 1, 5, 12, 0);
  Valuation bare(100, 100, valuation, expiry);
  EXPECT_EQ(bare.model.DividendYield(), 0);
  ASSERT_EQ(bare.model.PriceClosedForm(now), 0);

  Valuation paid(100, 100, valuation, expiry);
  paid.AddDividend(valuation - 1, 2);
  EXPECT_EQ(paid.model.DividendYield(), 0);
  ASSERT_EQ(paid.model.PriceClosedForm(now), 0);
  EXPECT_EQ(paid.model.callValue, bare.model.callValue);

  Valuation onExpiry(100, 100, valuation, expiry);
  onExpiry.AddDividend(expiry, 2);
  const double span = expiry - valuation;
  EXPECT_DOUBLE_EQ(onExpiry.model.DividendYield(), 2.0 / 100 * 365 / span);
  ASSERT_EQ(onExpiry.model.PriceClosedForm(now), 0);
  EXPECT_LT(onExpiry.model.callValue, bare.model.callValue);

  Valuation onValuationDay(100, 100, valuation, expiry);
  onValuationDay.AddDividend(valuation, 1);
  EXPECT_DOUBLE_EQ(onValuationDay.model.DividendYield(), std::exp(span * 0.05 / 365) / 100 * 365 / span);
}

TEST(OptionPricingModel, ClosedFormIsBlackScholesWithSimpleInterest) {
  const double valuation = Ole(2009, 1, 5), expiry = Ole(2009, 4, 17);
  Valuation v(105, 100, valuation, expiry);
  ASSERT_EQ(v.model.PriceClosedForm(NewYork(2009, 1, 5, 17, 30)), 0);
  // With the half-past-five rule of a Saturday count on a Friday expiry:
  const double days = expiry - valuation - 1.0;
  const double years = days / 365;
  const double forward = (1 + 0.05 * years) * 105;
  const double spread = 0.30 * std::sqrt(years);
  const double d1 = (std::log(forward / 100) + spread * spread / 2) / spread;
  auto n = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  const double call = (n(d1) * forward - n(d1 - spread) * 100) / (1 + 0.05 * years);
  EXPECT_NEAR(v.model.callValue, call, 1e-5);
  EXPECT_NEAR(v.model.callDelta, n(d1), 1e-6);
  EXPECT_NEAR(v.model.putDelta, n(d1) - 1, 1e-6);
  EXPECT_NEAR(v.model.putValue, (100 - forward) / (1 + 0.05 * years) + v.model.callValue, 1e-12);

  // The lattice's European values are close to it.
  v.model.exerciseStyle = 'E';
  ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 5, 17, 30)), 0);
  EXPECT_NEAR(v.model.callValue, call, 0.1);
}

TEST(OptionPricingModel, ZeroAndNegativeRatesArePriced) {
  // 30 days as in the textbook case; the closed form counts a Friday expiry
  // by the Saturday rule, so at 17:30 it sees 27 whole days.
  const double valuation = Ole(2009, 1, 2), expiry = Ole(2009, 1, 30);
  const double latticeDays = 28 + 7.5 / 24, closedDays = 27;
  auto n = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  for (double rate : {0.0, -0.005, 0.05}) {
    for (double strike : {90.0, 100.0, 110.0}) {
      Valuation v(100, strike, valuation, expiry);
      v.rates[0].value = rate;
      v.model.stockRate = rate * 100;
      ASSERT_EQ(v.model.PriceLattice(NewYork(2009, 1, 2, 10, 0)), 0) << rate;
      EXPECT_NEAR(v.model.putValue, TextbookTree(100, strike, latticeDays, rate, 0.30, false, true), 1e-9) << rate;
      EXPECT_NEAR(v.model.callValue, TextbookTree(100, strike, latticeDays, rate, 0.30, true, true), 1e-9) << rate;

      ASSERT_EQ(v.model.PriceClosedForm(NewYork(2009, 1, 2, 17, 30)), 0) << rate;
      const double years = closedDays / 365;
      const double interest = 1 + rate * years;
      const double forward = interest * 100;
      const double spread = 0.30 * std::sqrt(years);
      const double d1 = (std::log(forward / strike) + spread * spread / 2) / spread;
      const double call = (n(d1) * forward - n(d1 - spread) * strike) / interest;
      // The seven-digit normal leaves a few 1e-5 at the money.
      EXPECT_NEAR(v.model.callValue, call, 1e-4) << rate << " " << strike;
      EXPECT_NEAR(v.model.putValue, call + (strike - forward) / interest, 1e-4) << rate << " " << strike;
      EXPECT_NEAR(v.model.callDelta, n(d1), 1e-6) << rate << " " << strike;
    }
  }
}

TEST(OptionPricingModel, DegenerateRatesWriteWhatTheirStatusPromises) {
  // No interest and a dividend that takes the whole price: every price level
  // of the lattice is zero, so there is no delta, but the values stand.
  Valuation wiped(100, 100, Ole(2009, 1, 5), Ole(2009, 3, 20));
  wiped.rates[0].value = 0;
  wiped.AddDividend(Ole(2009, 1, 5) - 1, 100);
  wiped.model.callDelta = wiped.model.putDelta = 7;
  EXPECT_EQ(wiped.model.PriceLattice(NewYork(2009, 1, 5, 12, 0)), -3);
  EXPECT_EQ(wiped.model.callValue, 0);
  EXPECT_NEAR(wiped.model.putValue, 100, 1e-9);
  EXPECT_EQ(wiped.model.callDelta, 7);
  EXPECT_EQ(wiped.model.putDelta, 7);

  // A rate of -365 (as a fraction) over one day leaves nothing to discount
  // by: the deltas are written, the values are not.
  Valuation oneDay(100, 100, Ole(2009, 1, 5), Ole(2009, 1, 7));
  oneDay.rates[0] = {1, -365};
  oneDay.model.exerciseStyle = 'E';
  oneDay.model.callValue = oneDay.model.putValue = 7;
  EXPECT_EQ(oneDay.model.PriceClosedForm(NewYork(2009, 1, 5, 17, 30)), -3);
  EXPECT_EQ(oneDay.model.callDelta, 0);
  EXPECT_EQ(oneDay.model.putDelta, -1);
  EXPECT_EQ(oneDay.model.callValue, 7);
  EXPECT_EQ(oneDay.model.putValue, 7);
}

TEST(OptionPricingModel, ClosedFormWithNoTimeLeftHasNoSpread) {
  Valuation v(100, 100, Ole(2009, 1, 16), Ole(2009, 1, 16));
  v.model.callValue = 3;
  EXPECT_EQ(v.model.PriceClosedForm(NewYork(2009, 1, 16, 12, 0)), -2);
  EXPECT_EQ(v.model.callValue, 3);
}

TEST(OptionPricingModel, ReadsTheNewYorkClock) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  // 22:29 UTC in January is 17:29 in New York.
  plat::SystemTime utc;
  utc.wYear = 2009;
  utc.wMonth = 1;
  utc.wDay = 16;
  utc.wHour = 22;
  utc.wMinute = 29;
  clock.SetUtc(utc);
  Valuation v(100, 100, Ole(2009, 1, 16), Ole(2009, 1, 17));
  ASSERT_EQ(v.model.PriceLattice(), 0);
  EXPECT_GT(v.model.callValue, 0);
  clock.AdvanceMs(60'000);
  ASSERT_EQ(v.model.PriceLattice(), 0);
  EXPECT_EQ(v.model.callValue, 0);
}

} // namespace
} // namespace dov
