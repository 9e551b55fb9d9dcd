/*
 * Runs the analytics against a real position store, symbol descriptions and calculator, with only
 * the host, the clock and the security prices faked. One test checks that terms and stock
 * volatility are passed through from the store. The other makes a round trip: it prices an option
 * at a known volatility, then has the model recover that volatility from the price.
 */
#include "app/positions/options/OptionSecurityAnalytics.h"

#include <gtest/gtest.h>

#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/options/testing/PricedSecurities.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

class OptionSecurityAnalyticsTest : public ::testing::Test {
protected:
  OptionSecurityAnalyticsTest() {
    host.securities = &securities;
    // The calculator takes the rate quotes, the model the store's curve.
    for (const InterestRateSymbol &rate : kInterestRateSymbols) {
      // Both sides get the same rate of 4 at every point. With different rates the model would
      // solve for a volatility other than the one the calculator priced with.
      securities.Add(rate.symbol).last = 4;
      store.SetInterestRatePoint(rate.days, 4);
    }
  }

  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  FakeOptionAnalyticsHost host;
  PricedSecurities securities;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, ::testing::TempDir(), 0};
  SharedOptionCalculator calculator{host, store};
  // Members are built in declaration order, and this one takes references to the store and
  // calculator, so it must stay below them.
  OptionSecurityAnalytics analytics{store, calculator};
};

TEST_F(OptionSecurityAnalyticsTest, TermsAndStockVolatilityComeFromTheStore) {
  const OptionModelTerms terms = analytics.LookupOptionModel("XYZ_PUT_JAN27_95");
  const OptionModelRecord record = descriptions.LookupOptionModel("XYZ_PUT_JAN27_95");
  EXPECT_EQ(terms.strike, 95);
  EXPECT_EQ(terms.kind, 'P');
  EXPECT_EQ(terms.expiryDate, record.expiryDate);
  // A bare stock symbol has no option parts, so its terms come back with strike 0.
  EXPECT_EQ(analytics.LookupOptionModel("XYZ").strike, 0);

  EXPECT_EQ(analytics.GetStockVolatility("XYZ"), 0);
  store.Get_StockDividends("XYZ")->m_defaultVolatility = 27.5;
  EXPECT_EQ(analytics.GetStockVolatility("XYZ"), 27.5);
}

TEST_F(OptionSecurityAnalyticsTest, ModelFindsTheVolatilityTheCalculatorPricedWith) {
  const std::string symbol = "XYZ_CALL_JAN27_100";
  double value = 0;
  ASSERT_EQ(analytics.CalcTheoreticalValue(symbol, 100, 30, value), 0);
  ASSERT_GT(value, 0);
  const OptionModelTerms terms = analytics.LookupOptionModel(symbol);
  double delta = 0;
  const double volatility =
      analytics.NewModel()->ImpliedVolatility("XYZ", 100, terms.strike, terms.expiryDate, terms.kind, value, delta);
  // The solve is numerical, so anything from 29.8 to 30.2 is accepted for the 30 put in.
  EXPECT_NEAR(volatility, 30, 0.2);
  EXPECT_GT(delta, 0);
  EXPECT_LT(delta, 1);
  // A price the option can never have prices nothing.
  EXPECT_EQ(analytics.CalcTheoreticalValue(symbol, -1, 30, value), 1);
}

} // namespace
} // namespace qel
