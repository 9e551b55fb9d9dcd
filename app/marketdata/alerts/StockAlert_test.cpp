/*
 * Pins down the text forms of a price alert and the end times of a snooze. One test writes an
 * alert to its settings line and loads it back, and the next feeds LoadString good and bad lines
 * to see which values change. A third sets thresholds against one fixed quote and compares
 * GetAlertText character for character, and the last turns snooze choices into times. The case
 * tables run in loops where SCOPED_TRACE names the failing case, and each alert case builds its
 * own alert so that none sees another's values.
 */
#include "app/marketdata/alerts/StockAlert.h"

#include <gtest/gtest.h>

#include <string>

#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// After enabled, the values run less, greater, equal for one field after another. So 101.5000 is
// the third value, askPrice.greater, and 500 is the eighth, askSize.less. Sizes are written
// without decimals and prices with four, and a comma also follows the comment.
constexpr const char *kFullLine = "1,0.0000,101.5000,0.0000,0.0000,0.0000,0.0000,500,0,0,0,0,0,-1.2500,999.0000,"
                                  "999.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,100.2500,BUY,";

TEST(StockAlertTest, TheSettingsLineReadsBackAsWritten) {
  StockAlert alert("IBM");
  alert.askPrice.greater = 101.5;
  alert.askSize.less = 500;
  alert.netChange.less = -1.25;
  alert.lastPrice.equal = 100.25;
  alert.comment = "BUY";
  EXPECT_EQ(kFullLine, alert.FormatString());
  // The symbol is not part of the line, so the reading alert has to be given it here.
  StockAlert read("IBM");
  ASSERT_TRUE(read.LoadString(alert.FormatString()));
  EXPECT_EQ(alert, read);

  // A new alert: every threshold unused, the net change at 999, no comment.
  EXPECT_EQ("1,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0,0,0,0,0,0,999.0000,999.0000,999.0000,0.0000,0.0000,0.0000,"
            "0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,,",
            StockAlert("GE").FormatString());
}

TEST(StockAlertTest, LinesLoadAsTheStoredFormatReadsThem) {
  testkit::StationEnv env;
  dov::ScopedTraceLines traceLines;
  // Each number equals its position counted from 0, so a value that lands in the wrong member
  // shows at once: lowPrice.equal must read 21.
  const std::string first22 = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21";
  const std::string longWord(70, 'X');
  struct Case {
    std::string line;
    bool loads = false;
    std::string comment{};  // when it loads
    int32_t enabled = 0;    // when it loads
    double lastGreater = 0; // when it loads (the 24th value)
    double lowEqual = 0;    // when it loads (the 22nd value)
  };
  // The first 22 values are required; the last price's three and the comment may be missing. A
  // comment loses its leading blanks, ends at the next blank and stops at 62 characters, but a
  // comma inside it stays: "a,b," gives "a,b".
  const Case cases[] = {
      {first22, true, "", 0, 0, 21},
      {first22 + ",", true, "", 0, 0, 21},
      {first22 + ",22,23", true, "", 0, 23, 21},
      {first22 + ",22,23,24,", true, "", 0, 23, 21},
      {first22 + ",22,23,24,two words,", true, "two", 0, 23, 21},
      {first22 + ",22,23,24,   padded,", true, "padded", 0, 23, 21},
      {first22 + ",22,23,24," + longWord + ",", true, std::string(62, 'X'), 0, 23, 21},
      {first22 + ",22,23,24,a,b,", true, "a,b", 0, 23, 21},
      {"7, 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21", true, "", 1, 0, 21},
      // 21 values, a gap, a blank before a comma, a word for a number.
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,,21", false},
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 ,21", false},
      {"1,x,2", false},
      {"", false},
      // Numbers past their type or not finite are refused, not cut.
      {"0,1,2,3,4,5,6,3000000000,8,9,10,11,12,13,14,15,16,17,18,19,20,21", false},
      {"0,1,2,3,4,5,6,-2147483649,8,9,10,11,12,13,14,15,16,17,18,19,20,21", false},
      {"99999999999,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21", false},
      {"0,nan,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21", false},
      {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,1e999", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    StockAlert alert("IBM");
    // Neither value is a default, so the loop can tell apart what a short line clears (the
    // comment) and what it leaves alone (the 55).
    alert.comment = "old";
    alert.lastPrice.equal = 55;
    const StockAlert before = alert;
    ASSERT_EQ(c.loads, alert.LoadString(c.line));
    if (!c.loads) {
      EXPECT_EQ(before, alert) << "a refused line changes nothing";
      continue;
    }
    EXPECT_EQ(c.comment, alert.comment);
    // Enabled comes back as 0 or 1: the line that starts with 7 gives 1.
    EXPECT_EQ(c.enabled, alert.enabled);
    EXPECT_EQ(c.lowEqual, alert.lowPrice.equal);
    EXPECT_EQ(c.lastGreater, alert.lastPrice.greater);
    EXPECT_EQ(1, alert.askPrice.less);
    EXPECT_EQ(7, alert.askSize.less);
    EXPECT_EQ(13, alert.netChange.less);
    EXPECT_EQ(c.line.find(",24") == std::string::npos ? 55 : 24, alert.lastPrice.equal)
        << "values not read keep what they were";
  }
  std::string trace;
  for (const std::string &l : traceLines.Lines())
    trace += l;
  EXPECT_NE(trace.find("StockAlert::LoadString() '0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20' Catch!"),
            std::string::npos);
  // The message counts values from 1: 3000000000 has seven values before it, so it is value 8.
  EXPECT_NE(trace.find("StockAlert::LoadString() [IBM] value 8 is out of range"), std::string::npos) << trace;
}

TEST(StockAlertTest, AlertTextNamesEveryConditionTheQuoteMeets) {
  AlertQuoteSecurity quote("IBM");
  quote.ask = 101;
  quote.bid = 100.5;
  quote.askSize = 0;
  quote.bidSize = 0;
  quote.netChange = 0.5;
  quote.high = 102;
  quote.low = 99;
  quote.last = 100.75;
  struct Case {
    const char *name;
    // A lambda without captures converts to this plain function pointer, which lets a case carry
    // its own setup.
    void (*set)(StockAlert &);
    const char *text;
  };
  // The match is exact, spaces included. Whole numbers print without decimals and others with two,
  // so 101 gives '101' and 100.5 gives '100.50'. Within a field the order is greater, less, equal,
  // whatever order the thresholds were set in.
  const Case cases[] = {
      {"unused thresholds", [](StockAlert &) {}, ""},
      {"ask greater", [](StockAlert &a) { a.askPrice.greater = 100; }, "Ask Price '101' Greater Than '100'.  "},
      {"equal only, not met", [](StockAlert &a) { a.lastPrice.equal = 100.7; }, ""},
      {"equal only, met", [](StockAlert &a) { a.lastPrice.equal = 100.75; },
       "Last Price '100.75' Equal To '100.75'.  "},
      {"no ask size, less than", [](StockAlert &a) { a.askSize.less = 100; }, "Ask Size '0' Less Than '100'. "},
      {"no bid size is never tested", [](StockAlert &a) { a.bidSize.less = 100; }, ""},
      {"net change greater than 0", [](StockAlert &a) { a.netChange.greater = 0; },
       "Net Change '0.50' Greater Than '0'.  "},
      {"net change less, greater and equal",
       [](StockAlert &a) {
         a.netChange.less = 1;
         a.netChange.greater = 0.25;
         a.netChange.equal = 0.5;
       },
       "Net Change '0.50' Greater Than '0.25'.  Net Change '0.50' Less Than '1'.  Net Change '0.50' Equal To "
       "'0.50'.  "},
      {"fields in order, then the comment",
       [](StockAlert &a) {
         a.lowPrice.less = 100;
         a.bidPrice.less = 101;
         a.comment = "two words";
       },
       "Bid Price '100.50' Less Than '101'.  Low Price '99' Less Than '100'.   (two words)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockAlert alert("IBM");
    alert.security = &quote;
    c.set(alert);
    // Starting at 7 shows both outcomes: an alert with text sets the flag to 0, one without text
    // does not touch it.
    int flag = 7;
    EXPECT_EQ(c.text, alert.GetAlertText(flag));
    EXPECT_EQ(std::string(c.text).empty() ? 7 : 0, flag);
  }

  // Price thresholds stay quiet while their current value is 0.
  AlertQuoteSecurity empty("GE");
  StockAlert quiet("GE");
  quiet.security = &empty;
  quiet.askPrice.less = 5;
  quiet.highPrice.less = 5;
  quiet.lastPrice.less = 5;
  int flag = 1;
  EXPECT_EQ("", quiet.GetAlertText(flag));
  // This alert never gets a security, and even a size threshold, which would fire on an ask size
  // of 0, must then give no text.
  StockAlert noQuote("XX");
  noQuote.askSize.less = 5;
  EXPECT_EQ("", noQuote.GetAlertText(flag));
  EXPECT_EQ(1, flag);

  // Never longer than 255 characters, the comment cut first.
  StockAlert many("IBM");
  many.security = &quote;
  // The order is less, greater, equal, and the quote meets all three: 101 is below 102, above 100
  // and equal to 101. The five fields give 15 sentences of over 30 characters each, well past the
  // limit even without the comment.
  many.askPrice = {102, 100, 101};
  many.bidPrice = {101, 100, 100.5};
  many.highPrice = {103, 101, 102};
  many.lowPrice = {100, 98, 99};
  many.lastPrice = {101, 100, 100.75};
  many.comment = std::string(40, 'C');
  const std::string text = many.GetAlertText(flag);
  EXPECT_EQ(StockAlert::kMaxAlertText, text.size());
  EXPECT_EQ(0u, text.rfind("Ask Price '101' Greater Than '100'.  ", 0));
}

TEST(StockAlertTest, SnoozeChoicesGiveTheirEnds) {
  const plat::FileTime now = 134'000'000'000'000'000LL;
  // FileTime counts units of 100 nanoseconds, so a minute is 60 * 10,000,000 = 600,000,000.
  const plat::FileTime minute = 600'000'000LL, hour = 36'000'000'000LL, sevenHours = 7 * hour;
  EXPECT_EQ(now + sevenHours, AlertSnooze::DismissUntil(now));
  struct Case {
    const char *choice;
    bool read;
    plat::FileTime until;
  };
  const Case cases[] = {
      {"5 minutes", true, now + 5 * minute},
      {"30 minutes", true, now + 30 * minute},
      {"1 hour", true, now + hour},
      {"4 hours", true, now + 4 * hour},
      {"Rest of day", true, now + sevenHours},
      {"3 days", true, now + sevenHours},
      {"soon", false, now + sevenHours},
      {"99999999999999999999 minutes", false, now + sevenHours},
      {"-5 minutes", false, now + sevenHours},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.choice);
    plat::FileTime until = 0;
    EXPECT_EQ(c.read, AlertSnooze::SnoozeUntil(c.choice, now, until));
    // The end is checked for refused choices too: "soon" returns false, yet until must move from 0
    // to seven hours ahead.
    EXPECT_EQ(c.until, until);
  }
  // Each choice on offer has to be one that SnoozeUntil can read, so a new entry in kChoices is
  // covered without a new case.
  for (const char *choice : AlertSnooze::kChoices) {
    plat::FileTime until = 0;
    EXPECT_TRUE(AlertSnooze::SnoozeUntil(choice, now, until)) << choice;
  }
}

} // namespace
} // namespace qel
