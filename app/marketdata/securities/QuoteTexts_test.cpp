#include "app/marketdata/securities/QuoteTexts.h"

#include <gtest/gtest.h>

#include "libdov/text/NumberText.h"

namespace qel {
namespace {

TEST(QuoteTexts, NamesStatusAndHaltCodes) {
  EXPECT_STREQ(GetSecurityStatusName(52), "No Open - No Resume");
  EXPECT_STREQ(GetSecurityStatusName(6961), "Trade Dissemination Time");
  EXPECT_STREQ(GetSecurityStatusName(58), "??");
  EXPECT_STREQ(GetHaltReasonName('D'), "News Dissemination");
  EXPECT_STREQ(GetHaltReasonName(0), "Unspecified");
  EXPECT_STREQ(GetHaltReasonName('Q'), "??");
}

// Quote texts use the program's one price formatter; these are the cases the
// quote lines rely on.
TEST(QuoteTexts, PricesTrimZerosAndPadOneDecimal) {
  EXPECT_EQ(dov::FormatPriceText(1.5), "1.50");
  EXPECT_EQ(dov::FormatPriceText(100), "100");
  EXPECT_EQ(dov::FormatPriceText(0), "0");
  EXPECT_EQ(dov::FormatPriceText(-0.5), "-0.50");
  char small[4];
  EXPECT_STREQ(dov::FormatPriceText(12.5, small, sizeof small), "12.");
}

} // namespace
} // namespace qel
