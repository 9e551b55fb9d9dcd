/*
 * Runs the option texts, date filters, codes and rate display against fixed inputs. Tests that
 * depend on the current date set a fake clock first, since the filters read it on their first
 * query and keep it; a test that moved the clock later would still see the old day. The rate tests
 * use a separate fixture with two currency quotes and no clock.
 */
#include "app/foundation/OptionUtil.h"

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/testing/FakeFoundationHost.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Noon in New York on the given date.
void SetNewYorkDate(plat::FakeClock &clock, int year, int month, int day) {
  plat::SystemTime utc;
  utc.wYear = static_cast<uint16_t>(year);
  utc.wMonth = static_cast<uint16_t>(month);
  utc.wDay = static_cast<uint16_t>(day);
  // 17:00 UTC is noon in New York in winter and 13:00 under daylight saving time, so the date is
  // the intended one in both.
  utc.wHour = 17;
  clock.SetUtc(utc);
}

class OptionUtilTest : public ::testing::Test {
protected:
  ExpiryClassification m_expiries; // fresh for each test: nothing kept from another
  plat::FakeClock m_clock;
  // Declared after m_clock because it is built from it: members are built in this order and
  // destroyed in reverse.
  plat::ScopedClock m_scoped{m_clock};
};

// Year 0 is the case that needs the clock. March seen from April 2018 is next year's, and seen
// from February it is this year's.
TEST_F(OptionUtilTest, OptionDescriptions) {
  SetNewYorkDate(m_clock, 2018, 4, 10);
  EXPECT_EQ(FormatOptionDescription('C', 1, 150, 2019, 18), "CALL 18JAN19 150");
  EXPECT_EQ(FormatOptionDescription('P', 3, 12.5, 0, 0), "PUT MAR19 12.5");
  EXPECT_EQ(FormatOptionDescription('P', 4, 10.1, 0, 0), "PUT APR18 10.1"); // this month is this year
  EXPECT_EQ(FormatOptionDescription('C', 6, 0.75, 19, 21), "CALL 21JUN19 0.75");
  EXPECT_EQ(FormatOptionDescription('S', 1, 150, 2019, 18), "");
  EXPECT_EQ(FormatOptionDescription('$', 1, 150, 2019, 18), "");
  SetNewYorkDate(m_clock, 2018, 2, 10);
  EXPECT_EQ(FormatOptionDescription('P', 3, 12.5, 0, 0), "PUT MAR18 12.5");
}

// Covers both directions. Month 13 has no letters, so only its year is printed, and ANF spans two
// neighbours in the month table without being a month.
TEST_F(OptionUtilTest, ExpiryCodes) {
  EXPECT_EQ(FormatExpiryCode(1, 18, 2019), "18JAN19");
  EXPECT_EQ(FormatExpiryCode(1, 18, 0), "18JAN");
  EXPECT_EQ(FormatExpiryCode(12, 0, 19), "DEC19");
  EXPECT_EQ(FormatExpiryCode(13, 0, 19), "19");
  EXPECT_EQ(FormatDayMonthYearCode("JAN", 0, 0), "JAN");
  EXPECT_EQ(FormatDayMonthYearCode("JAN", 5, 2100), "05JAN00");

  EXPECT_EQ(ParseTwoDigitPrefix("18JAN19"), 18);
  EXPECT_EQ(ParseTwoDigitPrefix("JAN19"), 0);
  EXPECT_EQ(ParseTwoDigitSuffix("JAN19"), 19);
  EXPECT_EQ(ParseTwoDigitSuffix("9"), 0);
  EXPECT_EQ(ExpiryCodeMonth("18JAN19"), 1);
  EXPECT_EQ(ExpiryCodeMonth("DEC19"), 12);
  EXPECT_EQ(ExpiryCodeMonth("18JAN"), 0); // "18J" is no month
  EXPECT_EQ(ExpiryCodeMonth("ANF19"), 0);
  EXPECT_EQ(ExpiryCodeMonth("...19"), 0);
  EXPECT_EQ(ExpiryCodeMonthText("18JAN19"), "JAN");
  EXPECT_EQ(ExpiryCodeMonthText("JAN"), "");
}

// January and February 2015 stand on either side of the change from Saturday to Friday. December
// 2014 has its third Friday on the 19th and so expires on the 20th.
TEST_F(OptionUtilTest, MonthlyExpirationDay) {
  EXPECT_EQ(GetMonthlyOptionExpirationDay(1, 2015), 17); // Saturday
  EXPECT_EQ(GetMonthlyOptionExpirationDay(2, 2015), 20);
  EXPECT_EQ(GetMonthlyOptionExpirationDay(1, 2019), 18);
  EXPECT_EQ(GetMonthlyOptionExpirationDay(1, 19), 18);
  EXPECT_EQ(GetMonthlyOptionExpirationDay(12, 2014), 20);
  EXPECT_EQ(GetMonthlyOptionExpirationDay(6, 2026), 19);
}

// One date serves all filters, so the limits can be counted from 15 March: nine months end on 15
// December, and 50 days end on 4 May.
TEST_F(OptionUtilTest, ClassificationAgainstTodayInNewYork) {
  SetNewYorkDate(m_clock, 2018, 3, 15); // a Thursday
  EXPECT_FALSE(m_expiries.IsBeyondNineMonths(2018, 12, 15));
  EXPECT_TRUE(m_expiries.IsBeyondNineMonths(2018, 12, 16));
  EXPECT_TRUE(m_expiries.IsBeyondNineMonths(19, 1, 1));
  EXPECT_FALSE(m_expiries.IsBeyondNineMonths(2017, 12, 31));

  EXPECT_TRUE(m_expiries.IsStandardMonthlyExpiration(2018, 4, 20));
  EXPECT_FALSE(m_expiries.IsStandardMonthlyExpiration(2018, 4, 13));
  // The third Friday of January 2019, refused only for its distance.
  EXPECT_FALSE(m_expiries.IsStandardMonthlyExpiration(2019, 1, 18)); // beyond nine months

  EXPECT_TRUE(m_expiries.IsFridayWithin50Days(2018, 5, 4));   // 50 days ahead
  EXPECT_FALSE(m_expiries.IsFridayWithin50Days(2018, 3, 22)); // a Thursday a week ahead
  EXPECT_TRUE(m_expiries.IsFridayWithin50Days(2018, 3, 9));   // past Fridays count

  EXPECT_TRUE(m_expiries.IsQuarterlyExpiration(2018, 3, 30));
  EXPECT_FALSE(m_expiries.IsQuarterlyExpiration(2018, 3, 29));
  EXPECT_TRUE(m_expiries.IsQuarterlyExpiration(2018, 3, 31)); // a Saturday
  EXPECT_FALSE(m_expiries.IsQuarterlyExpiration(2018, 4, 27));

  // A Thursday that none of the four other filters accepts; the next day is the third Friday and
  // drops out.
  EXPECT_TRUE(m_expiries.IsOtherExpiration(2018, 4, 19));
  EXPECT_FALSE(m_expiries.IsOtherExpiration(2018, 4, 20));
}

TEST_F(OptionUtilTest, FridayFiftyOneDaysAheadAndTheKeptDate) {
  SetNewYorkDate(m_clock, 2018, 3, 14);                      // a Wednesday
  EXPECT_FALSE(m_expiries.IsFridayWithin50Days(2018, 5, 4)); // 51 days ahead
  EXPECT_TRUE(m_expiries.IsFridayWithin50Days(2018, 4, 27));
  // Today is kept: a later clock does not change the answers.
  SetNewYorkDate(m_clock, 2018, 3, 20);
  // 4 May is now 45 days ahead, yet the first answer stands: the date was already asked, and today
  // is not read again.
  EXPECT_FALSE(m_expiries.IsFridayWithin50Days(2018, 5, 4));
}

// The request is used twice on purpose: the second text must clear the call flag and the day left
// by the first. In the last case the cut at 32 characters falls after 18JA, which leaves only
// three parts.
TEST_F(OptionUtilTest, OptionSymbolText) {
  NewOrderRequest request;
  ASSERT_TRUE(ParseOptionSymbolText("IBM_CALL_18JAN19_150", &request));
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_TRUE(request.HasFlag(kReqCall));
  EXPECT_EQ(request.GetMaturityDay(), 18);
  EXPECT_EQ(request.GetMaturityMonth(), 1);
  EXPECT_EQ(request.GetMaturityYear(), 19);
  EXPECT_DOUBLE_EQ(request.GetStrike(), 150);

  ASSERT_TRUE(ParseOptionSymbolText("IBM PUT MAR20 12.5", &request));
  EXPECT_TRUE(request.HasFlag(kReqPut));
  EXPECT_FALSE(request.HasFlag(kReqCall));
  EXPECT_EQ(request.GetMaturityDay(), 0);
  EXPECT_EQ(request.GetMaturityMonth(), 3);
  EXPECT_EQ(request.GetMaturityYear(), 20);
  EXPECT_DOUBLE_EQ(request.GetStrike(), 12.5);

  // Doubled spaces still give four parts, and a null request is accepted.
  EXPECT_TRUE(ParseOptionSymbolText("IBM  CALL  JAN19  150", nullptr));
  EXPECT_FALSE(ParseOptionSymbolText("IBM CALL JAN19", &request));
  // Only the first 32 characters are read.
  EXPECT_FALSE(ParseOptionSymbolText("VERYLONGROOTSYMBOLNAME_CALL_18JAN19_150", &request));
}

// A typed symbol whose year, day or strike is no number of its range is
// refused and leaves the request as it was.
TEST_F(OptionUtilTest, ParseOptionSymbolTextRefusesBadNumbers) {
  // The strikes fail as text, as a malformed number, as a negative and as an overflow; the days as
  // letters and as 0; the years as a negative, as letters and as too large for 32 bits.
  for (const char *text : {"IBM_CALL_18JAN19_abc", "IBM_CALL_18JAN19_1.2.3", "IBM_CALL_18JAN19_-150",
                           "IBM_CALL_18JAN19_1e400", "IBM_CALL_XXJAN19_150", "IBM_CALL_00JAN19_150",
                           "IBM PUT MAR-1 12.5", "IBM PUT MARxy 12.5", "IBM PUT MAR99999999999 12.5"}) {
    SCOPED_TRACE(text);
    NewOrderRequest request;
    // Marker values that would show any setter running before the refusal.
    request.SetSymbol("KEEP");
    request.SetStrike(7);
    EXPECT_FALSE(ParseOptionSymbolText(text, &request));
    EXPECT_EQ(request.GetSymbol(), "KEEP");
    EXPECT_DOUBLE_EQ(request.GetStrike(), 7);
    EXPECT_EQ(request.GetMaturityYear(), 0);
  }
}

// The year range is tried on both sides of each end: 1989 and 2051 both read as 0, while 2050 is
// index 60, the letter y.
TEST_F(OptionUtilTest, DateCodes) {
  EXPECT_EQ(EncodeDateCode(20180126), "S1Q");
  EXPECT_EQ(EncodeDateCode(19891231), "0CV");
  EXPECT_EQ(EncodeDateCode(20501231), "yCV");
  EXPECT_EQ(EncodeDateCode(20510101), "011");
  EXPECT_EQ(EncodeDateCode(180126), "S1Q");   // two-digit year below 50
  EXPECT_EQ(EncodeDateCode(951231), "5CV");   // 1995
  EXPECT_EQ(EncodeDateCode(20189999), "S00"); // month and day beyond the alphabet
  EXPECT_EQ(EncodeDateCode(-20180126), "000");
}

// ABCDEF appears under three kinds: caught as a stock, caught under kind 0 because it is no
// option, currency or multileg symbol, and passed over under kind 2.
TEST_F(OptionUtilTest, NonStandardStockSymbols) {
  struct Case {
    const char *symbol;
    int kind;
    bool expected;
  } cases[] = {
      {"IBM", 1, false},
      {"ABCDEF", 1, true},
      {"INT30D", 1, false},
      {"7203 JP", 1, true},
      {"RY-T", 1, false},
      {"BRK B", 0, false},
      {"ABCDEF", 0, true},
      {"ABCDEF", 2, false},
      {"ALLNASDSECSTATSYM", 0, false},
      {"IBM CALL JAN19 150", 0, false},
      {"", 1, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsNonStandardStockSymbol(c.symbol, c.kind), c.expected) << c.symbol;
}

// The refusals are a wrong digit, a missing character, lower case letters and a letter in the
// check position.
TEST_F(OptionUtilTest, IsinCheckDigit) {
  EXPECT_TRUE(CheckIsinCheckDigit("US0378331005"));
  EXPECT_FALSE(CheckIsinCheckDigit("US0378331006"));
  EXPECT_TRUE(CheckIsinCheckDigit("GB0002634946"));
  EXPECT_FALSE(CheckIsinCheckDigit("US037833100"));
  EXPECT_FALSE(CheckIsinCheckDigit("us0378331005"));
  EXPECT_FALSE(CheckIsinCheckDigit("US037833100X"));
}

// USD stands first in one quote and second in the other, so each direction of both pairs can be
// checked for the star.
class RateTextTest : public ::testing::Test {
protected:
  void SetUp() override { WithCurrencyQuotes(m_doc, {{"USD/JPY", 1234.5}, {"EUR/USD", 1.25}}); }
  FakeCurrencyHost m_doc;
};

// JPY to USD shows the same number as USD to JPY, and only the star tells them apart. CAD has no
// quote, so its rate is 0 and prints as an underscore.
TEST_F(RateTextTest, RatesAsTheMarketQuotesThem) {
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "USD", "USD"), "1.0000");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "", ""), "1.0000");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "USD", "JPY"), "1,234.5000");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "JPY", ""), "1,234.5000*");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "EUR", "USD"), "1.2500");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "USD", "EUR"), "1.2500*");
  EXPECT_EQ(FormatCurrencyConversionRate(m_doc, "USD", "CAD"), "_");
}

} // namespace

} // namespace qel
