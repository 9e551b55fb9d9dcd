/*
 * Drives the option calculator through fakes for the station, its securities and the interval
 * feed, checking prices, greeks, rate loading and the volatility measured from past closes. The
 * fixture builds the calculator only when a test first calls Calculator(), because its constructor
 * already subscribes to the rate symbols and looks for the time-and-sales service. Prices and the
 * service therefore have to be in place before that call. History tests play the service's part
 * themselves by handing interval bars and a completion to the calculator, then read the result
 * from the stock's dividends record in the shared store.
 */
#include "app/positions/options/OptionAnalyticsCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/options/testing/PricedSecurities.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

constexpr const char *kCall = "XYZ_CALL_JAN27_100";

class CalculatorTest : public ::testing::Test {
protected:
  // The loop is installed before a test body runs, and the host is given the address of the
  // fixture's own securities. One call on XYZ with its underlying at 100 is enough for the pricing
  // tests; XYZ is entered as its own underlying.
  CalculatorTest() {
    plat::SetLoop(&loop);
    host.securities = &securities;
    host.underlyings["XYZ"] = "XYZ";
    securities.Add(kCall).underlying = "XYZ";
    securities.Add("XYZ").last = 100;
  }
  // The calculator goes before the service it may be a client of, and both before the loop is
  // cleared. Left to member destruction, they would outlive ClearLoop, since members are destroyed
  // only after this body.
  ~CalculatorTest() override {
    calculator.reset();
    timeAndSales.reset();
    plat::ClearLoop(&loop);
  }
  // Gives each rate symbol the same last of 4. Tests that need one missing or unusual rate
  // overwrite it afterwards, before they build the calculator.
  void PriceAllRates() {
    for (const InterestRateSymbol &rate : kInterestRateSymbols)
      securities.Add(rate.symbol).last = 4;
  }
  // A time-and-sales service whose queries go out.
  void WithTimeAndSales() {
    // Has to run before the first Calculator() call, since the calculator looks for the service
    // while it is constructed. The fake feed is then announced as a publisher, so that requests
    // end up in feed.requests.
    timeAndSales = std::make_unique<CTimeAndSalesProcessor>(timeAndSalesHost);
    timeAndSales->Manager().SetStationIdSource([] { return std::string("ST"); });
    timeAndSales->Manager().CreatePublisher(&feed);
    timeAndSales->Manager().OnStateChange(&feed);
    host.timeAndSales = timeAndSales.get();
  }
  // Repeated calls return the same object, so a loop over cases shares one calculator and its
  // loaded rates.
  COptionAnalyticsCalculator &Calculator() {
    if (!calculator)
      calculator = std::make_unique<COptionAnalyticsCalculator>(host, store);
    return *calculator;
  }
  // A bar closing at this price; its open, high and low lie elsewhere, so
  // that a volatility of any other price would differ.
  static dov::CTarv5IntervalData Interval(uint16_t key, double close) {
    // A close of 100 gives open 100.5, high 102 and low 99. A close of 0 gives a bar of zeros,
    // which stands for a day without a price.
    dov::CTarv5IntervalData interval;
    interval.Key = key;
    interval.IntervalPrice1 = close > 0 ? close + 0.5 : 0; // open
    interval.IntervalPrice2 = close;
    interval.IntervalPrice3 = close > 0 ? close + 2 : 0; // high
    interval.IntervalPrice4 = close > 0 ? close - 1 : 0; // low
    return interval;
  }

  // Declaration order matters: the scoped clock and the loop refer to the clock, and the store
  // refers to the host and the descriptions, so each must be constructed after what it refers to.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  plat::ManualLoop loop{clock};
  FakeOptionAnalyticsHost host;
  PricedSecurities securities;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, ::testing::TempDir(), 0};
  FakeTimeAndSalesHost timeAndSalesHost;
  dov::testing::FakeExternalFeed5 feed{"feed", 50};
  std::unique_ptr<CTimeAndSalesProcessor> timeAndSales;
  std::unique_ptr<COptionAnalyticsCalculator> calculator;
};

TEST_F(CalculatorTest, WithoutTimeAndSalesItLogsOnceAndRefusesHistory) {
  dov::ScopedTraceLines trace;
  COptionAnalyticsCalculator &c = Calculator();
  EXPECT_TRUE(trace.Has("COptionAnalyticsCalculator::COptionAnalyticsCalculator: Could not InitTimeAndSalesClient."));
  // The nine rate symbols are subscribed as it is made.
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    EXPECT_EQ(securities.Asked(rate.symbol), 1u) << rate.symbol;
  std::string id;
  // The refusal is the return value -1, and nothing may be counted as pending for a request that
  // never went out.
  EXPECT_EQ(c.RequestHistoricalVolatility(id, "XYZ", 20, 0), -1);
  EXPECT_EQ(c.PendingRequests(), 0u);
}

TEST_F(CalculatorTest, RatesAreAskedAgainUntilAllNineArePriced) {
  PriceAllRates();
  // One symbol of the nine without a last is enough to keep the whole set unloaded.
  securities.Add("INT5Y").last = 0;
  COptionAnalyticsCalculator &c = Calculator();
  double value = 0;
  c.CalculatePrice(kCall, 100, 25, value);
  c.CalculatePrice(kCall, 100, 25, value);
  EXPECT_FALSE(c.AreRatesLoaded());
  EXPECT_EQ(securities.Asked("INT30D"), 3u); // made, then once per calculation
  securities.Add("INT5Y").last = 5;
  c.CalculatePrice(kCall, 100, 25, value);
  EXPECT_TRUE(c.AreRatesLoaded());
  // The curve is keyed by days, so the five-year symbol lies at 5 * 365 = 1825.
  EXPECT_EQ(c.m_interestRatePoints.at(1825), 5);
  securities.Add("INT5Y").last = 6; // taken no more
  c.CalculatePrice(kCall, 100, 25, value);
  // Construction and the first three calculations make four subscriptions; the calculation after
  // loading adds none, which is also why the 6 does not reach the curve.
  EXPECT_EQ(securities.Asked("INT30D"), 4u);
  EXPECT_EQ(c.m_interestRatePoints.at(1825), 5);
}

// A rate symbol quoted below zero is that market's rate; only one without a
// last (0) is missing.
TEST_F(CalculatorTest, ARateBelowZeroIsLoaded) {
  PriceAllRates();
  securities.Add("INT30D").last = -0.25;
  COptionAnalyticsCalculator &c = Calculator();
  double value = 0;
  c.CalculatePrice(kCall, 100, 25, value);
  EXPECT_TRUE(c.AreRatesLoaded());
  EXPECT_EQ(c.m_interestRatePoints.at(30), -0.25);
}

TEST_F(CalculatorTest, PriceOfAWorthlessOptionIsTinyNotZero) {
  PriceAllRates();
  // A strike of 10000 against an underlying of 100 at 1 percent volatility has practically no
  // value. The call still reports success (0) and a positive figure, so a caller can tell a priced
  // option from one left at zero.
  const std::string far = "XYZ_CALL_JAN27_10000";
  securities.Add(far).underlying = "XYZ";
  double value = -1;
  EXPECT_EQ(Calculator().CalculatePrice(far, 100, 1, value), 0);
  EXPECT_EQ(value, 1e-10);
}

TEST_F(CalculatorTest, RefusedPricesLeaveTheValueAlone) {
  PriceAllRates();
  struct Case {
    const char *symbol;
    double price, volatility;
  };
  const Case cases[] = {{"XYZ", 100, 25}, // not an option: no strike
                        {kCall, 0, 25},   // no underlying price
                        {kCall, NAN, 25}, // not a number
                        {kCall, 100, -5}, // no volatility
                        {kCall, 100, INFINITY}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.symbol << " " << c.price << " " << c.volatility);
    // The 7 is a marker: a refusal returns 1 and must not write to the output.
    double value = 7;
    EXPECT_EQ(Calculator().CalculatePrice(c.symbol, c.price, c.volatility, value), 1);
    EXPECT_EQ(value, 7);
  }
}

TEST_F(CalculatorTest, GreeksAtTheMarketPriceFindTheVolatilityThatPricedIt) {
  PriceAllRates();
  COptionAnalyticsCalculator &c = Calculator();
  OptionGreeks untouched{1, 2, 3, 4, 5};
  OptionGreeks greeks = untouched;
  // No bid and no ask: nothing to work from.
  EXPECT_EQ(c.CalculateGreeks(kCall, 100, greeks), 1);
  EXPECT_EQ(greeks.impliedVolatility, untouched.impliedVolatility);
  EXPECT_EQ(greeks.delta, untouched.delta);

  double value = 0;
  ASSERT_EQ(c.CalculatePrice(kCall, 100, 25, value), 0);
  // A round trip: the model's own price at 25 percent becomes the market's mid, and solving for
  // the volatility must lead back to about 25.
  securities.Add(kCall).mid = value;
  ASSERT_EQ(c.CalculateGreeks(kCall, 100, greeks), 0);
  EXPECT_NEAR(greeks.impliedVolatility, 25, 0.2);
  // This delta is per share, so a call near the money lies between 0 and 1.
  EXPECT_GT(greeks.delta, 0.3);
  EXPECT_LT(greeks.delta, 1);
  EXPECT_GT(greeks.gamma, 0);
  EXPECT_EQ(greeks.extra, 0);
}

TEST_F(CalculatorTest, HistoryGivesTheStocksDefaultVolatility) {
  WithTimeAndSales();
  COptionAnalyticsCalculator &c = Calculator();
  C_Dividends *record = GetStockDividendsRecord(store, "XYZ");
  ASSERT_NE(record, nullptr);
  // The 33 is a marker that has to survive until a history with enough returns has been measured.
  record->m_defaultVolatility = 33;

  // 100, 0, 101: one return only, nothing to measure.
  std::string id;
  ASSERT_EQ(c.RequestHistoricalVolatility(id, "XYZ", 3, 0), 0);
  const size_t sent = feed.requests.size();
  std::string again;
  EXPECT_EQ(c.RequestHistoricalVolatility(again, "XYZ", 3, 0), 0);
  EXPECT_EQ(again, id);
  EXPECT_EQ(feed.requests.size(), sent) << "a pending request is not sent twice";
  // The bars arrive with keys 2, 3, 1, not in date order. With the zero close there is too little
  // to measure, so completion leaves 33 alone, yet it still removes the request.
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(2, 0));
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(3, 101));
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(1, 100));
  c.OnHistoricalRequestCompletion(id, 0, 136);
  EXPECT_EQ(record->m_defaultVolatility, 33);
  EXPECT_EQ(c.PendingRequests(), 0u);

  // Closes 100, 101, 100: two returns, ln(1.01) and ln(100/101).
  ASSERT_EQ(c.RequestHistoricalVolatility(id, "XYZ", 3, 0), 0);
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(1, 100));
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(2, 101));
  c.OnHistoricalIntervalTrade(id, 1, "XYZ", Interval(3, 100));
  c.OnHistoricalRequestCompletion(id, 0, 136);
  // The returns are about 0.00995 and -0.00995, so the mean is 0 and s is 0.01407. The sum of
  // squares is divided by n - 1 = 1, hence no visible divisor. Times the root of 252 trading days
  // and 100, the result is about 22.34 percent.
  const double up = std::log(101.0 / 100), down = std::log(100.0 / 101);
  const double mean = (up + down) / 2;
  const double s = std::sqrt((mean - up) * (mean - up) + (mean - down) * (mean - down));
  EXPECT_NEAR(record->m_defaultVolatility, std::sqrt(252.0) * s * 100, 1e-9);
}

TEST_F(CalculatorTest, RefusedHistoryRequestIsNotLeftPending) {
  WithTimeAndSales();
  COptionAnalyticsCalculator &c = Calculator();
  std::string id;
  // An empty symbol and a count of 0 are refused even while the service is available.
  EXPECT_EQ(c.RequestHistoricalVolatility(id, "", 3, 0), -1);
  EXPECT_EQ(c.RequestHistoricalVolatility(id, "XYZ", 0, 0), -1);
  timeAndSales.reset(); // the service goes first and detaches its clients
  EXPECT_EQ(c.RequestHistoricalVolatility(id, "XYZ", 3, 0), -1);
  EXPECT_EQ(c.PendingRequests(), 0u);
}

TEST_F(CalculatorTest, SharedCalculatorIsMadeOnceOnFirstUse) {
  SharedOptionCalculator shared(host, store);
  // Peek only looks and never creates, so it is null until Get has been called.
  EXPECT_EQ(shared.Peek(), nullptr);
  COptionAnalyticsCalculator *first = shared.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shared.Get(), first);
  EXPECT_EQ(shared.Peek(), first);
}

} // namespace
} // namespace qel
