/*
 * Checks the option analytics at three levels: the bare inputs and model figures, the variant that
 * loads its rates and dividends from the position store, and the valuation of a series by its
 * symbol. A fake clock fixes the valuation moment, so that expiries and prices can be compared
 * exactly. Expected figures come mostly from the pricing model run directly or from a second set
 * of analytics filled by hand with the same inputs. Units differ between the levels and many
 * assertions depend on that: percent in the analytics and fractions in the model, deltas per
 * contract from ComputeGreeks and per share from ImpliedVolatility.
 */
#include "app/positions/options/OptionAnalytics.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Gives midnight of the day as an OLE date, where whole numbers are days and the fraction is the
// time. A day that cannot be converted fails the test.
double AnalyticsDay(int y, int m, int d) {
  double date = 0;
  EXPECT_TRUE(dov::OleDateFromCalendar(y, m, d, date));
  return date;
}

// Analytics on a clock set to a New York time of January 2009 (five hours
// behind UTC).
class OptionAnalyticsTest : public ::testing::Test {
protected:
  // The default moment is 5 January 2009, 10:00 in New York, which is 15:00 UTC.
  OptionAnalyticsTest() { SetNewYork(5, 10, 0); }

  // The five hours are added without a carry into the next day, so the hour given may be at most
  // 18.
  void SetNewYork(int day, int hour, int minute) {
    plat::SystemTime utc;
    utc.wYear = 2009;
    utc.wMonth = 1;
    utc.wDay = static_cast<uint16_t>(day);
    utc.wHour = static_cast<uint16_t>(hour + 5);
    utc.wMinute = static_cast<uint16_t>(minute);
    m_clock.SetUtc(utc);
  }

  // Rates and a volatility for the greeks.
  static void Fill(COptionAnalytics &analytics, double volatility = 25) {
    // Points are keyed by days and given in percent: 1.5 here corresponds to 0.015 in the model's
    // own curve.
    analytics.SetInterestRate(30, 1.5);
    analytics.SetInterestRate(365, 3);
    analytics.SetVolatility(30, volatility);
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

TEST_F(OptionAnalyticsTest, StartsAtTheNewYorkMomentWithoutInputs) {
  COptionAnalytics analytics;
  // Ten o'clock is 10 / 24 of a day, so the valuation date keeps its time and is not cut to
  // midnight.
  EXPECT_DOUBLE_EQ(analytics.m_valuationDate, AnalyticsDay(2009, 1, 5) + 10 / 24.0);
  EXPECT_EQ(analytics.m_exerciseStyle, 'A');
  // An unset stock rate is a huge negative number. Zero cannot mark it, because a rate of 0 is a
  // real carry.
  EXPECT_LE(analytics.m_stockRate, -5e11);
  EXPECT_TRUE(analytics.m_interestRatePoints.empty());
  EXPECT_FALSE(analytics.m_europeanCorrection);
}

TEST_F(OptionAnalyticsTest, InputsRefuseNonPositiveValuesAndDatesOutOfRange) {
  COptionAnalytics analytics;
  EXPECT_TRUE(analytics.SetVolatility(30, 20));
  // A second point for the same term replaces the first, so 30 days ends at 22.
  EXPECT_TRUE(analytics.SetVolatility(30, 22));
  EXPECT_TRUE(analytics.SetVolatility(10, 18));
  // A volatility must be above zero and finite; a refused one leaves no point behind, so 60 is
  // missing from the map below.
  EXPECT_FALSE(analytics.SetVolatility(60, 0));
  EXPECT_FALSE(analytics.SetVolatility(60, -3));
  EXPECT_FALSE(analytics.SetVolatility(60, NAN));
  EXPECT_FALSE(analytics.SetInterestRate(60, INFINITY));
  EXPECT_FALSE(analytics.SetInterestRate(60, NAN));
  EXPECT_EQ(analytics.m_volatilityPoints, (std::map<int32_t, double>{{10, 18}, {30, 22}}));
  EXPECT_TRUE(analytics.m_interestRatePoints.empty());
  // A market at or below zero has a rate all the same.
  EXPECT_TRUE(analytics.SetInterestRate(60, 0));
  EXPECT_TRUE(analytics.SetInterestRate(90, -0.5));
  EXPECT_EQ(analytics.m_interestRatePoints, (std::map<int32_t, double>{{60, 0}, {90, -0.5}}));

  EXPECT_TRUE(analytics.AddDividend(39900, 0.5));
  // A second dividend on the same date replaces the first: 0.75 remains, not the sum 1.25.
  EXPECT_TRUE(analytics.AddDividend(39900, 0.75));
  // Both ends of the accepted range, 30000 and 60000, are included. Half a day beyond the upper
  // end is already refused.
  EXPECT_TRUE(analytics.AddDividend(30000, 0.1));
  EXPECT_TRUE(analytics.AddDividend(60000, 0.1));
  EXPECT_FALSE(analytics.AddDividend(29999, 0.1));
  EXPECT_FALSE(analytics.AddDividend(60000.5, 0.1));
  EXPECT_FALSE(analytics.AddDividend(NAN, 0.1));
  EXPECT_FALSE(analytics.AddDividend(39950, 0));
  EXPECT_FALSE(analytics.AddDividend(39950, NAN));
  EXPECT_EQ(analytics.m_dividends, (std::map<double, double>{{30000, 0.1}, {39900, 0.75}, {60000, 0.1}}));

  // The valuation date has the same lower bound as the dividends.
  EXPECT_FALSE(analytics.SetValuationDate(29999));
  EXPECT_FALSE(analytics.SetValuationDate(NAN));
  EXPECT_TRUE(analytics.SetValuationDate(39900.25));
  EXPECT_EQ(analytics.m_valuationDate, 39900.25);

  analytics.m_callValue = 4;
  // Clears earlier results together with the inputs, so that no figure outlives the inputs it came
  // from.
  analytics.ResetInputs();
  EXPECT_EQ(analytics.m_callValue, 0);
  EXPECT_TRUE(analytics.m_dividends.empty());
  EXPECT_TRUE(analytics.m_volatilityPoints.empty());
}

TEST_F(OptionAnalyticsTest, ComputeGreeksRefusesWithoutInputsAndKeepsThePreviousResults) {
  COptionAnalytics analytics;
  // Markers for earlier results: a refusal has to happen before anything is written.
  analytics.m_callValue = 3;
  analytics.m_putDelta = -40;
  analytics.SetInterestRate(30, 2);
  EXPECT_FALSE(analytics.ComputeGreeks(100, 100, AnalyticsDay(2009, 2, 21))) << "no volatility point";
  analytics.ResetInputs();
  // Set anew because ResetInputs has just zeroed it.
  analytics.m_callValue = 3;
  analytics.SetVolatility(30, 20);
  EXPECT_FALSE(analytics.ComputeGreeks(100, 100, AnalyticsDay(2009, 2, 21))) << "no rate point";
  analytics.SetInterestRate(30, 2);
  EXPECT_FALSE(analytics.ComputeGreeks(0, 100, AnalyticsDay(2009, 2, 21)));
  EXPECT_FALSE(analytics.ComputeGreeks(100, -1, AnalyticsDay(2009, 2, 21)));
  EXPECT_FALSE(analytics.ComputeGreeks(NAN, 100, AnalyticsDay(2009, 2, 21)));
  EXPECT_FALSE(analytics.ComputeGreeks(100, 100, NAN));
  EXPECT_EQ(analytics.m_callValue, 3);
}

TEST_F(OptionAnalyticsTest, ComputeGreeksReportsContractsOfTheModelsFigures) {
  COptionAnalytics analytics;
  Fill(analytics);
  const double expiry = AnalyticsDay(2009, 2, 21);
  ASSERT_TRUE(analytics.ComputeGreeks(100, 95, expiry));

  // The model takes plain arrays that end with a {0, 0} entry, and fractions where the analytics
  // take percent.
  const dov::OptionTermPoint rates[] = {{30, 0.015}, {365, 0.03}, {0, 0}};
  const dov::OptionTermPoint vols[] = {{30, 0.25}, {0, 0}};
  dov::OptionPricingModel model;
  // Midnight, although the clock says 10:00. The exact comparisons below hold only if
  // ComputeGreeks values from the start of the day.
  model.valuationDate = AnalyticsDay(2009, 1, 5);
  model.expiryDate = expiry;
  model.underlyingPrice = 100;
  model.strike = 95;
  model.rateCurve = rates;
  model.volatilityCurve = vols;
  model.stockRate = 1.5; // no stock rate: the shortest-term rate
  ASSERT_EQ(model.PriceLattice(), 0);
  EXPECT_EQ(analytics.m_callValue, model.callValue);
  EXPECT_EQ(analytics.m_putValue, model.putValue);
  // Delta, gamma and theta are reported for a contract of 100 shares, whereas the values stay per
  // share. A model delta of 0.7 is therefore reported as 70.
  EXPECT_EQ(analytics.m_callDelta, model.callDelta * 100);
  EXPECT_EQ(analytics.m_putDelta, model.putDelta * 100);
  EXPECT_EQ(analytics.m_callGamma, model.callGamma * 100);
  EXPECT_EQ(analytics.m_putTheta, model.putTheta * 100);
  EXPECT_EQ(analytics.m_callExtra, 0);

  // A stock rate set is the carry instead.
  analytics.m_stockRate = 0;
  // A stock rate of 0 counts as set. It must reach the model as 0 and not fall back to the
  // shortest-term rate.
  ASSERT_TRUE(analytics.ComputeGreeks(100, 95, expiry));
  model.stockRate = 0;
  ASSERT_EQ(model.PriceLattice(), 0);
  EXPECT_EQ(analytics.m_callValue, model.callValue);
}

TEST_F(OptionAnalyticsTest, ExpiredEarlierTodayForGreeksButAliveForImpliedVolatility) {
  COptionAnalytics analytics;
  Fill(analytics);
  const double today = AnalyticsDay(2009, 1, 5); // midnight, before the 10:00 valuation moment
  ASSERT_TRUE(analytics.ComputeGreeks(110, 100, today));
  // An expired option is worth its intrinsic value, 110 - 100 = 10. The call then moves like the
  // stock, with delta 100 per contract, and the put not at all.
  EXPECT_EQ(analytics.m_callValue, 10);
  EXPECT_EQ(analytics.m_callDelta, 100);
  EXPECT_EQ(analytics.m_putDelta, 0);
  EXPECT_EQ(analytics.m_callGamma, 0);
  ASSERT_TRUE(analytics.ComputeGreeks(100, 100, today));
  // Exactly at the strike the put is given the full delta of -100, although its value is 0.
  EXPECT_EQ(analytics.m_putDelta, -100);
  EXPECT_EQ(analytics.m_putValue, 0);

  // Trading goes on until 17:30: the option has a volatility.
  double delta = 0;
  EXPECT_GT(analytics.ImpliedVolatility(100, 100, today, 'C', 0.8, delta), 0);
  EXPECT_GT(delta, 0.3);
}

// Prices each option at a known volatility and asks for the volatility of that price. The cases
// cover both kinds, in and out of the money, with terms from under two weeks to over eight months.
TEST_F(OptionAnalyticsTest, ImpliedVolatilityReproducesThePrice) {
  struct Case {
    double price, strike;
    int32_t kind;
    double volatility;
    int month, day;
  } cases[] = {
      {100, 100, 'C', 25, 2, 21},   {100, 100, 'P', 25, 2, 21}, {100, 80, 'P', 42.5, 6, 20},
      {100, 120, 'C', 61.3, 1, 17}, {50, 55, 'P', 18.2, 3, 21}, {50, 40, 'C', 150, 9, 19},
  };
  for (const Case &c : cases) {
    COptionAnalytics analytics;
    Fill(analytics, c.volatility);
    analytics.m_volatilityPoints = {{30, c.volatility}};
    const double expiry = AnalyticsDay(2009, c.month, c.day);
    ASSERT_TRUE(analytics.ComputeGreeks(c.price, c.strike, expiry));
    const double value = c.kind == 'C' ? analytics.m_callValue : analytics.m_putValue;
    const double modelDelta = c.kind == 'C' ? analytics.m_callDelta : analytics.m_putDelta;
    double delta = 0;
    // The comparison is exact: the search has to arrive at the very volatility used for pricing,
    // including those with one decimal such as 42.5 and 61.3.
    EXPECT_EQ(analytics.ImpliedVolatility(c.price, c.strike, expiry, c.kind, value, delta), c.volatility)
        << c.strike << " " << static_cast<char>(c.kind);
    // ComputeGreeks gives the delta per contract and ImpliedVolatility per share, hence the
    // division.
    EXPECT_NEAR(delta, modelDelta / 100, 0.01);
  }
}

TEST_F(OptionAnalyticsTest, ImpliedVolatilitySearchEdges) {
  COptionAnalytics analytics;
  Fill(analytics);
  const double expiry = AnalyticsDay(2009, 2, 21);
  double delta = 0, reflectedDelta = 0;

  // Under the intrinsic value of an in-the-money call: as far above it.
  EXPECT_EQ(analytics.ImpliedVolatility(110, 100, expiry, 'C', 9, delta),
            analytics.ImpliedVolatility(110, 100, expiry, 'C', 11, reflectedDelta));
  // The intrinsic value is 110 - 100 = 10. A quote of 9 lies 1 below it and is solved as if it
  // were 11, so both calls must agree in delta as well.
  EXPECT_EQ(delta, reflectedDelta);

  // More than the highest volatility can give.
  EXPECT_EQ(analytics.ImpliedVolatility(100, 100, expiry, 'C', 99.999, delta), 1920.0);

  // Exactly the value at 30 percent.
  analytics.m_volatilityPoints = {{30, 30}};
  ASSERT_TRUE(analytics.ComputeGreeks(100, 100, expiry));
  // Here the quote is matched exactly by a round volatility, which must come back as it is and not
  // as a neighbouring one.
  EXPECT_EQ(analytics.ImpliedVolatility(100, 100, expiry, 'C', analytics.m_callValue, delta), 30.0);
}

TEST_F(OptionAnalyticsTest, ImpliedVolatilityRefusals) {
  COptionAnalytics analytics;
  Fill(analytics);
  const double expiry = AnalyticsDay(2009, 2, 21);
  // Each row spoils a single argument and leaves the others valid, so a failure points to one
  // check.
  struct Case {
    const char *what;
    double price, strike, expiry;
    int32_t kind, style;
    double optionPrice;
  } cases[] = {
      {"kind", 100, 100, expiry, 'X', 'A', 3},
      {"style", 100, 100, expiry, 'C', 'Z', 3},
      {"no price", 0, 100, expiry, 'C', 'A', 3},
      {"no strike", 100, 0, expiry, 'P', 'A', 3},
      {"quote of 0", 100, 100, expiry, 'C', 'A', 0},
      {"negative quote", 100, 100, expiry, 'C', 'A', -2},
      {"quote not a number", 100, 100, expiry, 'C', 'A', NAN},
      {"expiry", 100, 100, INFINITY, 'C', 'A', 3},
      {"no date", 100, 100, 1e300, 'C', 'A', 3},
  };
  for (const Case &c : cases) {
    analytics.m_exerciseStyle = c.style;
    // Delta starts at 5 to show that a refusal resets it to 0 along with the returned volatility.
    double delta = 5;
    EXPECT_EQ(analytics.ImpliedVolatility(c.price, c.strike, c.expiry, c.kind, c.optionPrice, delta), 0) << c.what;
    EXPECT_EQ(delta, 0) << c.what;
  }
  // A volatility point does not help here: the search needs a rate curve and refuses without one.
  COptionAnalytics noRates;
  noRates.SetVolatility(30, 20);
  double delta = 5;
  EXPECT_EQ(noRates.ImpliedVolatility(100, 100, expiry, 'C', 3, delta), 0);
  EXPECT_EQ(delta, 0);
}

TEST_F(OptionAnalyticsTest, EuropeanStyleAndTheEuropeanCorrection) {
  COptionAnalytics european;
  Fill(european);
  european.m_exerciseStyle = 'E';
  const double expiry = AnalyticsDay(2009, 4, 18);
  ASSERT_TRUE(european.ComputeGreeks(100, 100, expiry));
  EXPECT_EQ(european.m_callGamma, 0); // the closed form has no gamma
  EXPECT_GT(european.m_callValue, 0);

  // Without dividends and with the carry at the interest rate the American
  // call is the European lattice's: corrected, it is the closed form's.
  COptionAnalytics corrected;
  Fill(corrected);
  // A single rate point makes the curve flat. With no stock rate set, the carry is the
  // shortest-term rate, so it equals the interest rate for every term, as the comparison requires.
  // The two points from Fill would let them differ.
  corrected.m_interestRatePoints = {{30, 1.5}};
  corrected.m_europeanCorrection = true;
  european.m_interestRatePoints = {{30, 1.5}};
  ASSERT_TRUE(european.ComputeGreeks(100, 100, expiry));
  ASSERT_TRUE(corrected.ComputeGreeks(100, 100, expiry));
  // The tolerance is only for rounding, since the correction should cancel the lattice's own
  // error.
  EXPECT_NEAR(corrected.m_callValue, european.m_callValue, 1e-9);
  EXPECT_NEAR(corrected.m_callDelta, european.m_callDelta, 1e-7);
  // The closed form has no gamma to offer, so the corrected analytics must still report the
  // lattice's.
  EXPECT_GT(corrected.m_callGamma, 0);
}

// The analytics over the option position store's inputs.
class StoreAnalyticsTest : public OptionAnalyticsTest {
protected:
  // The same two points that Fill sets, so store-based results can be compared with analytics
  // filled by hand.
  StoreAnalyticsTest() {
    m_store.SetInterestRatePoint(30, 1.5);
    m_store.SetInterestRatePoint(365, 3);
  }

  // The store refers to the host and the descriptions, so they are declared, and thereby
  // constructed, before it.
  FakeOptionAnalyticsHost m_host;
  OptionSymbolDescriptions m_descriptions{m_host};
  COptionPositions m_store{m_host, m_descriptions, ::testing::TempDir(), 0};
};

TEST_F(StoreAnalyticsTest, LoadsTheStoresRatesTheStocksDividendsAndShortSaleRate) {
  m_store.SetInterestRatePoint(60, 0); // a point without a rate is left out
  C_Dividends *ibm = m_store.Get_StockDividends("IBM");
  ibm->SetDividend(0, 39900, 0.5);
  // A slot with a negative amount stays in the record but must not become a dividend.
  ibm->SetDividend(2, 39990, -1);
  m_store.SetShortSaleStockRate("IBM", 0.25);

  CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends analytics(m_store);
  EXPECT_FALSE(analytics.LoadRatesAndDividends(""));
  ASSERT_TRUE(analytics.LoadRatesAndDividends("IBM"));
  EXPECT_TRUE(m_store.IsLoaded());
  EXPECT_EQ(analytics.m_interestRatePoints, (std::map<int32_t, double>{{30, 1.5}, {365, 3}}));
  EXPECT_EQ(analytics.m_dividends, (std::map<double, double>{{39900, 0.5}}));
  EXPECT_EQ(analytics.m_stockRate, 0.25);

  // Unchanged inputs are kept; the short-sale rate is read every time.
  analytics.SetVolatility(30, 20);
  analytics.m_stockRate = 7;
  ASSERT_TRUE(analytics.LoadRatesAndDividends("IBM"));
  EXPECT_EQ(analytics.m_volatilityPoints.size(), 1u);
  EXPECT_EQ(analytics.m_stockRate, 0.25);

  // A newer record reloads.
  ibm->SetDividend(1, 39950, 0.6);
  ASSERT_TRUE(analytics.LoadRatesAndDividends("IBM"));
  EXPECT_TRUE(analytics.m_volatilityPoints.empty());
  EXPECT_EQ(analytics.m_dividends.size(), 2u);

  // Another stock without a record does not keep IBM's dividends.
  ASSERT_TRUE(analytics.LoadRatesAndDividends("MSFT"));
  EXPECT_TRUE(analytics.m_dividends.empty());
  EXPECT_EQ(analytics.m_interestRatePoints.size(), 2u);
  // MSFT has no short-sale rate, so the rate goes back to the unset value instead of keeping IBM's
  // 0.25.
  EXPECT_LE(analytics.m_stockRate, -5e11);
  ASSERT_TRUE(analytics.LoadRatesAndDividends("IBM"));
  EXPECT_EQ(analytics.m_dividends.size(), 2u);

  // A rate change reloads.
  m_store.SetInterestRatePoint(30, 2);
  ASSERT_TRUE(analytics.LoadRatesAndDividends("IBM"));
  EXPECT_EQ(analytics.m_interestRatePoints.at(30), 2);
}

TEST_F(StoreAnalyticsTest, ImpliedVolatilityBySymbolSolvesOnTheLoadedInputs) {
  m_store.Get_StockDividends("IBM")->SetDividend(0, AnalyticsDay(2009, 2, 6), 0.5);
  CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends bySymbol(m_store);
  COptionAnalytics byHand;
  Fill(byHand, 35);
  byHand.AddDividend(AnalyticsDay(2009, 2, 6), 0.5);
  const double expiry = AnalyticsDay(2009, 3, 21);
  ASSERT_TRUE(byHand.ComputeGreeks(100, 105, expiry));
  double delta = 0;
  // No volatility point was set on the store-based analytics: solving needs only rates and
  // dividends. The exact 35 also shows that the store's inputs match those set by hand.
  EXPECT_EQ(bySymbol.ImpliedVolatility("IBM", 100, 105, expiry, 'P', byHand.m_putValue, delta), 35.0);
  EXPECT_NEAR(delta, byHand.m_putDelta / 100, 0.01);

  delta = 3;
  EXPECT_EQ(bySymbol.ImpliedVolatility("", 100, 105, expiry, 'P', byHand.m_putValue, delta), 0);
  EXPECT_EQ(delta, 0);
}

TEST_F(StoreAnalyticsTest, SeriesValuationPricesTheDeliverable) {
  // One contract unit delivers 2 shares, so an underlying at 50 is priced as 100. That is why the
  // reference uses 100 against the strike of 100 in the symbol.
  m_host.stockValues["XYZ"] = 2;
  COptionAnalytics reference;
  Fill(reference, 30);
  const double expiry = AnalyticsDay(2009, 3, 21); // the standard expiry of MAR09

  // The offset moves the valuation date forward: 0 values as of now, 3 as of three days later with
  // the same expiry.
  for (int32_t dayOffset : {0, 3}) {
    SeriesValuation valuation(m_store);
    ASSERT_TRUE(valuation.Prepare(reference.m_interestRatePoints, reference.m_dividends, 'A', dayOffset,
                                  COptionAnalytics::kStockRateNotSet));
    double results[10] = {};
    // The volatility is passed as a fraction, so 0.30 here matches the 30 percent in the
    // reference.
    ASSERT_TRUE(valuation.Value("XYZ_MAR09_100", 50, 0.30, results));
    reference.ResetInputs();
    Fill(reference, 30);
    ASSERT_TRUE(reference.SetValuationDate(reference.m_valuationDate + dayOffset));
    ASSERT_TRUE(reference.ComputeGreeks(100, 100, expiry));
    // The result array is ordered in pairs with the put before the call: value, delta, gamma,
    // theta and extra.
    const double expected[10] = {reference.m_putValue,  reference.m_callValue, reference.m_putDelta,
                                 reference.m_callDelta, reference.m_putGamma,  reference.m_callGamma,
                                 reference.m_putTheta,  reference.m_callTheta, reference.m_putExtra,
                                 reference.m_callExtra};
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(results[i], expected[i]) << "offset " << dayOffset << " result " << i;
  }
}

TEST_F(StoreAnalyticsTest, SeriesValuationRefusals) {
  const std::map<int32_t, double> rates{{30, 1.5}};
  SeriesValuation valuation(m_store);
  double results[10] = {};
  EXPECT_FALSE(valuation.Value("XYZ_MAR09_100", 50, 0.3, results)) << "not prepared";
  // Prepare refuses an unknown exercise style, an empty rate curve and a stock rate that is not a
  // number.
  EXPECT_FALSE(valuation.Prepare(rates, {}, 'X', 0, 0));
  EXPECT_TRUE(valuation.Failed());
  EXPECT_FALSE(valuation.Prepare({}, {}, 'A', 0, 0));
  EXPECT_FALSE(valuation.Prepare(rates, {}, 'A', 0, NAN));
  ASSERT_TRUE(valuation.Prepare(rates, {}, 'A', 0, 0));
  // A successful Prepare clears the failure left by the earlier ones, so the object can be used
  // again.
  EXPECT_FALSE(valuation.Failed());

  EXPECT_FALSE(valuation.Value("XYZ_MAR09_100", 50, 0.3, results)) << "no deliverable";
  // Until now the host knew no value for the root, which it reports as 0. The same call succeeds
  // once the deliverable is known.
  m_host.stockValues["XYZ"] = 1;
  EXPECT_TRUE(valuation.Value("XYZ_MAR09_100", 50, 0.3, results));
  EXPECT_FALSE(valuation.Value("XYZ_MAR09_100", 50, 0, results));
  EXPECT_FALSE(valuation.Value("XYZ_MAR09_100", 50, NAN, results));
  EXPECT_FALSE(valuation.Value("XYZ_MAR09_100", 0, 0.3, results));
  // Without a strike in the symbol there is nothing to price against.
  EXPECT_FALSE(valuation.Value("XYZ_MAR09", 50, 0.3, results));
}

TEST_F(StoreAnalyticsTest, DividendsRecordsAreFoundOrMade) {
  // Finding never creates a record; only GetStockDividendsRecord does, and only the first time.
  EXPECT_EQ(FindStockDividendsRecord(m_store, "IBM"), nullptr);
  C_Dividends *made = GetStockDividendsRecord(m_store, "IBM");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FindStockDividendsRecord(m_store, "IBM"), made);
  EXPECT_EQ(GetStockDividendsRecord(m_store, "IBM"), made);
  EXPECT_EQ(GetStockDividendsRecord(m_store, ""), nullptr);
  // The refused empty symbol must not have left a record in the store either.
  EXPECT_EQ(m_store.FindStockDividends(""), nullptr);
}

} // namespace
} // namespace qel
