/*
 * Checks which currencies a pair list marks as quoted in dollars, and which texts a document
 * accepts as a known pair.
 */
#include "app/document/CurrencyPairs.h"

#include <gtest/gtest.h>

#include "app/document/BarDoc.h"

namespace {

TEST(CurrencyPairsTest, UsdBaseCurrenciesComeFromThePairList) {
  EXPECT_EQ(BuildUsdBaseCurrencySet(), (std::set<std::string>{"AUD", "EUR", "GBP", "GBX", "NZD"}));
  // Only a currency standing before "/USD" counts: "CHF/USD" yields CHF, while "USD/JPY" and the
  // empty last piece add nothing.
  EXPECT_EQ(BuildUsdBaseCurrencySet("CHF/USD| USD/JPY |"), (std::set<std::string>{"CHF"}));
}

TEST(CurrencyPairsTest, KnownFxPair) {
  CBarDoc doc;
  struct Case {
    const char* text;
    bool known;
  } cases[] = {
      {"EUR", true},      {"USD/EUR", true}, {"EUR/USD", true}, {"GBX", true},     {"CAD", false},
      {"USD/CAD", false}, {"USD", false},    {"", false},       {"EU", false},     {"EURO", true},
      {"USD/EU", false},  {"eur", false},
  };
  for (const Case& c : cases) EXPECT_EQ(doc.IsKnownFxPair(c.text), c.known) << c.text;
}

}  // namespace
