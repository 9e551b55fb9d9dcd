/*
 * Checks the set built from the built-in list and from a short list with stray blanks and an empty
 * entry.
 */
#include "app/foundation/CurrencyPairs.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

TEST(CurrencyPairsTest, UsdBaseCurrenciesComeFromThePairList) {
  EXPECT_EQ(BuildUsdBaseCurrencySet(), (std::set<std::string>{"AUD", "EUR", "GBP", "GBX", "NZD"}));
  EXPECT_EQ(BuildUsdBaseCurrencySet("CHF/USD| USD/JPY |"), (std::set<std::string>{"CHF"}));
}

} // namespace

} // namespace qel
