/*
 * Compares the credit texts literally with what the screens would receive: first the number
 * formatters, then the short names, then the long messages built from a filled result. The long
 * messages contain the time of day, so they run inside a StationEnv whose clock stands still. A
 * change of wording, spacing or sign in a message therefore shows up here as a failed comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "libdov/credit/CreditLimitCheck.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

TEST(CreditCheckTextsTest, NumberTexts) {
  // Covers the comma positions on both sides of zero, a number too short for a comma, and
  // INT64_MIN, whose magnitude does not fit in int64_t.
  const std::pair<int64_t, const char *> money[] = {{1234567, "1,234,567"}, {-5000, "-5,000"},
                                                    {999, "999"},           {0, "0"},
                                                    {-123456, "-123,456"},  {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto &[v, text] : money)
    EXPECT_EQ(text, FormatCreditMoney(v)) << v;
  // The three prices show the two lengths: 1234500 and 500 end after two decimals, 1234567 needs
  // all four.
  const std::pair<int64_t, const char *> prices[] = {{1234500, "123.45"}, {1234567, "123.4567"}, {500, "0.05"}};
  for (const auto &[v, text] : prices)
    EXPECT_EQ(text, FormatCreditPrice(v)) << v;
  // Decimals, tick units: the units take as many digits as they have.
  const std::tuple<int64_t, int64_t, const char *> ticks[] = {{2, 1, "0.01"},  {2, 5, "0.05"},    {4, 25, "0.0025"},
                                                              {2, 10, "0.10"}, {3, 100, "0.100"}, {0, 1, "1"}};
  for (const auto &[decimals, units, text] : ticks)
    EXPECT_EQ(text, FormatCreditTick(decimals, units)) << decimals << " " << units;
}

TEST(CreditCheckTextsTest, ShortTexts) {
  // -12 is a gap inside the range of codes, 7 is positive and -47 lies just past the last code, so
  // all three must fall to the general text.
  EXPECT_STREQ("Credit Limit Error", CCreditLimitCheck::GetCheckResultName(-12));
  EXPECT_STREQ("Credit Limit Error", CCreditLimitCheck::GetCheckResultName(7));
  EXPECT_STREQ("Credit Limit Error", CCreditLimitCheck::GetCheckResultName(-47));
  EXPECT_STREQ("CUSTOMER NOT PROFILED", CCreditLimitCheck::GetCheckResultName(-24));
  EXPECT_STREQ("Series is 'closing only'", CCreditLimitCheck::GetCheckResultName(-46));
}

TEST(CreditCheckTextsTest, LongMessagesPrintTheirNumbers) {
  testkit::StationEnv env; // 2026-01-05 14:30:00 UTC, 09:30:00 in New York
  // One row per message: the code, the result fields that matter to it, and the full text
  // expected. Symbol and account are the same for all rows and are set in the loop.
  struct Case {
    int code;
    int64_t value;
    int64_t limit;
    std::string detail;
    const char *expected;
  };
  // The rows with negative values check the sign handling: -5000 against 1000 must give an excess
  // of -4,000 and a positive 500%. The row with limit 0 checks that no division takes place, and
  // the two -16 rows differ only in the detail.
  const Case cases[] = {
      {-5, -12000, 10000, "",
       "** EXCEEDING Max Daily Account Loss Limit: Current Loss of $ -12,000 exceeds Max Daily Account Loss Limit of "
       "$ -10,000 by: $ -2,000 or 120%"},
      {-7, 150000, 100000, "",
       "** EXCEEDING Max Order $Value: Order $Value of $150,000 exceeds Max Order $Value of $100,000 by: $50,000 or "
       "150%"},
      {-6, 200, 0, "",
       "** EXCEEDING Max Order Quantity Limit: Current Order Quantity of 200 exceeds Max Order Quantity Limit of 0 "
       "by: 200 or 0%"},
      {-16, -5000, 1000, "",
       "** EXCEEDING Net Market Exposure of Account Equity: Net Market Exposure of $-5,000 exceeds accounts equity "
       "(including +/- P/L), of $1,000 by: $-4,000 or 500% (See P/L; Market Exposure Screen for Details)"},
      {-16, -5000, 1000, "NetMkExp [-0.90]=-5000",
       "** EXCEEDING Net Market Exposure of Account Equity: Net Market Exposure of $-5,000 exceeds accounts equity "
       "(including +/- P/L), of $1,000 by: $-4,000 or 500% (See P/L; Market Exposure Screen for Details) -> "
       "NetMkExp [-0.90]=-5000"},
      {-3, 1500, 1000, "",
       "** EXCEEDING Margin Requirement by Symbol Including Open Orders: Symbol Margin Requirements of 1,500 for IBM "
       "as of 09:30:00 exceeds the MAX Margin Requirements of 1,000 by: 500 or 150%"},
      {-1, 900, 1000, "",
       "** 80% Margin Requirement Warning Including open Orders: Accounts Margin Requirements/Equity (900/1,000 as "
       "of 09:30:00) is at 90% Margin Utilization"},
      {-32, 1, 200000, "",
       "** Potential Wash Sale Detected for Symbol IBM at 09:30:00  against the Lowest Ask Open "
       "Order Limit Price of 20.00"},
      {-39, 1000000, 1150000, "",
       "** Aggressive Price Check failed at 09:30:00 (against a filter price of 115.00 with a last price of 100.00). "
       "Order price must be between filter price and last price."},
      {-45, 2, 1, "", "** Tick size validation (0.01) failed at 09:30:00"},
      {-24, 0, 0, "", "** Account ACC1 is not properly Profiled and EXCEEDING: Please contact DOV Securities"},
      {-12, 0, 0, "", "Credit Limit Error"},
  };
  for (const Case &c : cases) {
    CreditCheckResult r;
    r.value = c.value;
    r.limit = c.limit;
    r.symbol = "IBM";
    r.account = "ACC1";
    r.detail = c.detail;
    // Starts with a leftover text to prove that it is replaced, which matters most for -12, where
    // no case of the switch assigns anything.
    std::string message = "old";
    CCreditLimitCheck::FormatCheckMessage(c.code, r, message);
    EXPECT_EQ(c.expected, message) << c.code;
  }
}

} // namespace
} // namespace dov
