/*
 * Checks the symbol parsers, the standard expiry rule and the two caches against a fake host whose
 * expirations and stock values are set by hand. The cache tests look a symbol up, change the
 * host's data and look it up again, to show which values are refreshed and which stay. Each
 * fixture test starts with empty caches, so a symbol reused in another test carries nothing over.
 */
#include "app/positions/options/OptionSymbols.h"

#include <gtest/gtest.h>

#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "libdov/text/OleDate.h"

namespace qel {
namespace {

// Also fails the test if the expected date itself is no calendar day, so a typing error in a test
// cannot pass unseen as date 0.
double Ole(int y, int m, int d) {
  double date = 0;
  EXPECT_TRUE(dov::OleDateFromCalendar(y, m, d, date));
  return date;
}

class OptionSymbolsTest : public ::testing::Test {
protected:
  FakeOptionAnalyticsHost m_host;
  // Holds a reference to m_host, so it has to be declared after it.
  OptionSymbolDescriptions m_descriptions{m_host};
};

TEST(StandardExpiryDate, IsTheSaturdayAfterTheThirdFriday) {
  struct Case {
    int year, month;
    int day;
    const char *why;
  } cases[] = {
      {2009, 1, 17, "the first is a Thursday"},
      {2009, 5, 16, "the first is a Friday"},
      {2009, 8, 22, "the first is a Saturday"},
      {2009, 2, 21, "February"},
      {2010, 12, 18, "December"},
      {2099, 12, 19, "last two-digit year"},
  };
  // The Friday and Saturday starts are the two extremes: a month starting on a Friday has the
  // earliest expiry, the 16th, and one starting on a Saturday the latest, the 22nd.
  for (const Case &c : cases) {
    double date = 0;
    ASSERT_TRUE(OptionSymbolDescriptions::StandardExpiryDate(c.year, c.month, date)) << c.why;
    EXPECT_EQ(date, Ole(c.year, c.month, c.day)) << c.why;
  }
  double date = 5;
  EXPECT_FALSE(OptionSymbolDescriptions::StandardExpiryDate(2009, 13, date));
  EXPECT_FALSE(OptionSymbolDescriptions::StandardExpiryDate(2009, 0, date));
  // The 5 set beforehand shows that a refused month leaves the output unchanged.
  EXPECT_EQ(date, 5);
}

TEST_F(OptionSymbolsTest, DescribesOptionSymbols) {
  const OptionModelRecord call = m_descriptions.LookupOptionModel("IBM_CALL_JAN09_100");
  EXPECT_EQ(call.strike, 100);
  EXPECT_EQ(call.kind, 'C');
  EXPECT_EQ(call.underlying, "IBM");
  EXPECT_EQ(call.expiryDate, Ole(2009, 1, 17));
  EXPECT_FALSE(call.expiryConfirmed);

  const OptionModelRecord put = m_descriptions.LookupOptionModel("IBM_PUT_16JAN09_100");
  EXPECT_EQ(put.kind, 'P');
  // With a day in the token that day is used as it stands, here a Friday, instead of the Saturday
  // the month alone would give.
  EXPECT_EQ(put.expiryDate, Ole(2009, 1, 16));
  EXPECT_FALSE(put.expiryConfirmed);

  EXPECT_EQ(m_descriptions.LookupOptionModel("IBM_CALL_JAN09_100.5").strike, 100.5);
  // Only underscores separate the parts, so the dot stays in the underlying.
  EXPECT_EQ(m_descriptions.LookupOptionModel("BRK.B_PUT_DEC10_2.5").underlying, "BRK.B");
}

TEST_F(OptionSymbolsTest, RefusesMalformedOptionSymbols) {
  for (const char *symbol : {"", "IBM", "IBM_CALL_JAN09", "IBM_CALL_JAN00_100", "IBM_Call_JAN09_100",
                             "IBM_CALL_JAN09_0", "IBM_CALL_Jan09_100", "IBM_CALL_31FEB09_100", "IBM_CALL_JAN9_100",
                             "IBM_CALL_1JAN09_100", "IBM_CALL_J1AN09_100", "IBM_CALL_JAN09_abc", "IBM_CALL_JAN09_-5",
                             "IBM_CALL_JAN09_100x", "IBM_CALL_JANX9_100", "_CALL_JAN09_100", "IBM_CALLS_JAN09_100"}) {
    // Each symbol breaks one rule, such as too few parts, wrong case, year 00, a zero strike or
    // trailing text. 31FEB09 is well formed as a token and fails only when turned into a date.
    const OptionModelRecord record = m_descriptions.LookupOptionModel(symbol);
    EXPECT_EQ(record.strike, 0) << symbol;
    EXPECT_EQ(record.expiryDate, 0) << symbol;
    EXPECT_EQ(record.kind, 0) << symbol;
    EXPECT_TRUE(record.underlying.empty()) << symbol;
  }
}

TEST_F(OptionSymbolsTest, QuoteDataConfirmsTheExpiryOnceAndForAll) {
  EXPECT_FALSE(m_descriptions.LookupOptionModel("IBM_CALL_JAN09_100").expiryConfirmed);

  m_host.expirations["IBM_CALL_JAN09_100"] = 20090116;
  OptionModelRecord record = m_descriptions.LookupOptionModel("IBM_CALL_JAN09_100");
  EXPECT_TRUE(record.expiryConfirmed);
  // The first lookup cached the 17th, worked out from the text; the quote date now replaces it in
  // that entry.
  EXPECT_EQ(record.expiryDate, Ole(2009, 1, 16));

  m_host.expirations["IBM_CALL_JAN09_100"] = 20090123;
  record = m_descriptions.LookupOptionModel("IBM_CALL_JAN09_100");
  // The host now says the 23rd, but a confirmed entry is returned without asking the host again.
  EXPECT_EQ(record.expiryDate, Ole(2009, 1, 16));

  // A symbol met first with its quote data: confirmed at once, even where
  // the text would give another day.
  m_host.expirations["IBM_PUT_FEB09_90"] = 20090220;
  record = m_descriptions.LookupOptionModel("IBM_PUT_FEB09_90");
  EXPECT_TRUE(record.expiryConfirmed);
  // The text alone would give Saturday the 21st.
  EXPECT_EQ(record.expiryDate, Ole(2009, 2, 20));
}

TEST_F(OptionSymbolsTest, UnusableQuoteDatesLeaveTheSymbolsDate) {
  struct Case {
    bool processor;
    // February 31, a negative number and month 13 name no day. The last date is valid but is not
    // asked for, as there is no quote processor.
    int32_t quoted;
  } cases[] = {{true, 20090231}, {true, -20090116}, {true, 99991399}, {false, 20090116}};
  for (const Case &c : cases) {
    // A new host and new descriptions for each case, so none can be answered from an entry cached
    // by an earlier one.
    FakeOptionAnalyticsHost host;
    host.optionQuotes = c.processor;
    host.expirations["IBM_CALL_JAN09_100"] = c.quoted;
    OptionSymbolDescriptions descriptions(host);
    const OptionModelRecord record = descriptions.LookupOptionModel("IBM_CALL_JAN09_100");
    EXPECT_FALSE(record.expiryConfirmed) << c.quoted;
    EXPECT_EQ(record.expiryDate, Ole(2009, 1, 17)) << c.quoted;
  }
}

TEST_F(OptionSymbolsTest, DescribesSeriesWithTheRootsDeliverable) {
  m_host.stockValues["IBM"] = 100;
  OptionSeriesRecord series = m_descriptions.DescribeOptionSeries("IBM_JAN09_100");
  EXPECT_EQ(series.root, "IBM");
  EXPECT_EQ(series.strike, 100);
  EXPECT_EQ(series.expiryDate, Ole(2009, 1, 17));
  EXPECT_EQ(series.deliverableMultiplier, 100);
  EXPECT_FALSE(series.expiryConfirmed);

  // The matching call's quote data confirms the series.
  m_host.expirations["IBM_CALL_JAN09_100"] = 20090116;
  // The cached series is complete and is not parsed again; only its expiry is updated, through
  // IBM_CALL_JAN09_100.
  series = m_descriptions.DescribeOptionSeries("IBM_JAN09_100");
  EXPECT_TRUE(series.expiryConfirmed);
  EXPECT_EQ(series.expiryDate, Ole(2009, 1, 16));

  EXPECT_EQ(m_descriptions.DescribeOptionSeries("IBM_16JAN09_75.5").strike, 75.5);
  for (const char *symbol : {"", "IBM", "IBM_JAN09", "IBM_JAN00_100", "IBM_31APR09_100", "IBM_JAN09_0", "_JAN09_100"})
    EXPECT_EQ(m_descriptions.DescribeOptionSeries(symbol).strike, 0) << symbol;
}

TEST_F(OptionSymbolsTest, SeriesWithoutDeliverableIsDescribedAgainNextTime) {
  OptionSeriesRecord series = m_descriptions.DescribeOptionSeries("XYZ_MAR09_20");
  // The series is valid without a multiplier: the strike is there, and 0 only says that no stock
  // value was found.
  EXPECT_EQ(series.strike, 20);
  EXPECT_EQ(series.deliverableMultiplier, 0);

  m_host.stockValues["XYZ"] = 150;
  series = m_descriptions.DescribeOptionSeries("XYZ_MAR09_20");
  // The entry cached with multiplier 0 was passed over and the series described again, which
  // picked up the 150.
  EXPECT_EQ(series.deliverableMultiplier, 150);

  // Once complete the description is kept.
  m_host.stockValues["XYZ"] = 75;
  EXPECT_EQ(m_descriptions.DescribeOptionSeries("XYZ_MAR09_20").deliverableMultiplier, 150);
}

} // namespace
} // namespace qel
