/*
 * Checks the currency adapter against a fake collection that records which symbols it was asked to
 * make. The tests keep two answers apart: 0 for a security without a quote, and nullopt for no
 * security.
 */
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"

namespace qel {

namespace {

TEST(SecuritiesCurrencyQuotesTest, PairPriceIsTheMidElseTheSecondPrice) {
  FakeSecurities securities;
  SecuritiesCurrencyQuotes quotes(securities);
  securities.Add("EUR/USD").mid = 1.25;
  securities.Add("EUR/USD").fallback = 1.5;
  // The mid stays 0 here, so the adapter goes on to the fallback and answers 1.3.
  securities.Add("USD/CAD").fallback = 1.3;
  securities.refused.insert("USD/SEK");

  EXPECT_EQ(quotes.FindOrAddPairPrice("EUR/USD"), 1.25);
  EXPECT_EQ(quotes.FindOrAddPairPrice("USD/CAD"), 1.3);
  EXPECT_EQ(quotes.FindOrAddPairPrice("USD/JPY"), 0.0); // made and subscribed, no quote yet
  EXPECT_EQ(quotes.FindOrAddPairPrice("USD/SEK"), std::nullopt);
  // The refused pair is in the list too: it was asked for, and only then came back null.
  EXPECT_EQ(securities.asked, (std::vector<std::string>{"EUR/USD", "USD/CAD", "USD/JPY", "USD/SEK"}));
}

TEST(SecuritiesCurrencyQuotesTest, CurrencyRateOnlyOfAnExistingSecurity) {
  FakeSecurities securities;
  SecuritiesCurrencyQuotes quotes(securities);
  securities.Add("CHF CURRENCY").currencyRate = 2;
  EXPECT_EQ(quotes.FindCurrencyRate("CHF CURRENCY"), 2.0);
  EXPECT_EQ(quotes.FindCurrencyRate("SEK CURRENCY"), std::nullopt);
  EXPECT_TRUE(securities.asked.empty()); // a lookup never makes a security
}

} // namespace

} // namespace qel
