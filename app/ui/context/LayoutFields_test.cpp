// The option position analytics window's layout line, written by the window
// and read back by the layout's restore: the fields in their places, the
// read limits, and a text with a comma that must not move the fields after it.
#include "app/ui/context/LayoutFields.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(LayoutFieldsAnalytics, ALineWithAnEmptyTenthFieldReadsAsNoEquityCustomer) {
  const AnalyticsEntry e = ParseAnalyticsEntry("10,20,700,400,2,XYZ,ACCT1,1,1,");
  EXPECT_EQ(e, (AnalyticsEntry{{10, 20, 700, 400}, 2, "XYZ", "ACCT1", 1, 1, "", true}));
}

TEST(LayoutFieldsAnalytics, WrittenLinesReadBackEqual) {
  const AnalyticsEntry cases[] = {
      {{10, 20, 700, 400}, 1, "XYZ", "ACCT1", -1, -1, "EQ1", true},
      {{-5, 0, 0, 0}, 2, "SPX", "A___B", 5, 3, "", true},
      {{0, 0, 0, 0}, 1, "IBM", "ACCT2", 2, 2, "ACCT2", true},
  };
  for (const AnalyticsEntry &e : cases) {
    const std::string line = FormatAnalyticsEntry(e);
    EXPECT_EQ(ParseAnalyticsEntry(line), e) << line;
  }
  EXPECT_EQ(FormatAnalyticsEntry(cases[0]), "10,20,700,400,1,XYZ,ACCT1,-1,-1,EQ1");
}

TEST(LayoutFieldsAnalytics, TextsAreCutToWhatTheReaderTakes) {
  AnalyticsEntry e{{1, 2, 3, 4}, 1, std::string(80, 'U'), std::string(40, 'A'), 1, 1, std::string(40, 'E'), true};
  const std::string line = FormatAnalyticsEntry(e);
  EXPECT_LE(line.size(), 255u);
  const AnalyticsEntry back = ParseAnalyticsEntry(line);
  EXPECT_EQ(back.symbol, std::string(63, 'U'));
  EXPECT_EQ(back.account, std::string(31, 'A'));
  EXPECT_EQ(back.secondAccount, std::string(31, 'E'));
  EXPECT_EQ(back.field8, 1);
  EXPECT_EQ(back.field9, 1);
}

TEST(LayoutFieldsAnalytics, ATextWithACommaIsLeftOutAndTheOtherFieldsKeepTheirPlaces) {
  const AnalyticsEntry equity{{1, 2, 3, 4}, 2, "XYZ", "ACCT1", 3, 4, "EQ,1", true};
  EXPECT_EQ(FormatAnalyticsEntry(equity), "1,2,3,4,2,XYZ,ACCT1,3,4,");
  EXPECT_EQ(ParseAnalyticsEntry(FormatAnalyticsEntry(equity)),
            (AnalyticsEntry{{1, 2, 3, 4}, 2, "XYZ", "ACCT1", 3, 4, "", true}));
  // Without its option customer the line no longer opens a window, rather
  // than opening one on the wrong customer.
  const AnalyticsEntry account{{1, 2, 3, 4}, 2, "XYZ", "AC,CT1", 3, 4, "EQ1", true};
  const AnalyticsEntry back = ParseAnalyticsEntry(FormatAnalyticsEntry(account));
  EXPECT_FALSE(back.valid);
  EXPECT_EQ(back.field8, 3);
  EXPECT_EQ(back.secondAccount, "EQ1");
}

TEST(LayoutFieldsAnalytics, MissingFieldsTakeTheirDefaults) {
  const AnalyticsEntry e = ParseAnalyticsEntry("1,2,3,,,SPX,ACC1");
  EXPECT_EQ(e.pos.bottom, kLayoutMissing);
  EXPECT_EQ(e.field5, 1);
  EXPECT_EQ(e.field8, -1);
  EXPECT_EQ(e.field9, -1);
  EXPECT_FALSE(e.valid);
  EXPECT_EQ(LayoutCommaFields("a,,b").Text(2), "");
  EXPECT_EQ(LayoutCommaFields("a,,b").Int(2, 7), 7);
  EXPECT_EQ(LayoutLeadingInt(" -12x", 0), -12);
}

// The stock point-and-click window's line: 37 fields, written by the window
// and read back by the restore.
StockPointNClickEntry LayoutFieldsStockEntry(const char *symbol, LayoutPosition pos) {
  StockPointNClickEntry e;
  e.pos = pos;
  e.format = "1100";
  e.symbol = symbol;
  e.field[7] = 1;
  e.field[24] = 1;
  // Bats on is written three times: 27, 28 and 33.
  e.field[27] = e.field[28] = e.field[33] = 1;
  e.field[37] = 3;
  e.valid = true;
  return e;
}

TEST(LayoutFieldsStock, WrittenLinesReadBackEqual) {
  const StockPointNClickEntry cases[] = {
      LayoutFieldsStockEntry("IBM", {0, 0, 0, 0}),
      LayoutFieldsStockEntry("VOD-L", {10, 20, 700, 400}),
      LayoutFieldsStockEntry("RY-T", {-5, 1, 2, 3}),
      LayoutFieldsStockEntry("BRK-B", {1, 2, 3, 4}),
  };
  for (const StockPointNClickEntry &e : cases) {
    const std::string line = FormatStockPointNClickEntry(e);
    EXPECT_EQ(ParseStockPointNClickEntry(line, 0), e) << line;
  }
  // A window never moved writes 0,0,0,0; no blanks, 37 fields.
  EXPECT_EQ(FormatStockPointNClickEntry(cases[0]),
            "0,0,0,0,1100,IBM,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,1,1,0,0,0,0,1,0,0,0,3");
}

TEST(LayoutFieldsStock, ForeignSymbolsTakeBatsFromField33) {
  // Field 27 is 0, 33 is 1: only a foreign symbol (a '-', neither "-M" nor
  // Canadian) reads Bats from 33.
  const struct {
    const char *symbol;
    int bats;
  } cases[] = {{"VOD-L", 1}, {"RY-T", 0}, {"AB-V", 0}, {"XY-M", 0}, {"IBM", 0}};
  for (const auto &c : cases) {
    StockPointNClickEntry e = LayoutFieldsStockEntry(c.symbol, {1, 2, 3, 4});
    e.field[27] = 0;
    e.field[33] = 1;
    EXPECT_EQ(ParseStockPointNClickEntry(FormatStockPointNClickEntry(e), 0).field[27], c.bats) << c.symbol;
  }
}

TEST(LayoutFieldsStock, UnsafeTextsNeverReachTheLine) {
  // A comma or a control character would move or break the fields after
  // it: such a text is written empty, and a line without a symbol is
  // never reopened.
  const struct {
    const char *format, *symbol;
    const char *format5, *symbol6;
    bool valid;
  } cases[] = {
      {"11,0", "IBM", "", "IBM", true},
      {"1100", "IB,M", "1100", "", false},
      {"1100", "IB\nM", "1100", "", false},
      {"1\x01"
       "00",
       "IBM", "", "IBM", true},
  };
  for (const auto &c : cases) {
    StockPointNClickEntry e = LayoutFieldsStockEntry(c.symbol, {1, 2, 3, 4});
    e.format = c.format;
    const std::string line = FormatStockPointNClickEntry(e);
    const StockPointNClickEntry back = ParseStockPointNClickEntry(line, 0);
    EXPECT_EQ(back.format, c.format5) << line;
    EXPECT_EQ(back.symbol, c.symbol6) << line;
    EXPECT_EQ(back.valid, c.valid) << line;
    EXPECT_EQ(back.field[37], 3) << line;
  }
}

TEST(LayoutFieldsTest, OptionChainLineRoundTripAndUnsafeTexts) {
  OptionPointNClickEntry e;
  e.pos = {10, 20, 810, 620};
  e.field5 = 2;
  e.symbol = "IBM";
  e.field7 = -1;
  e.field8 = 5;
  for (size_t n = 9; n <= 19; ++n)
    e.field[n] = n == 14 ? 0 : static_cast<int>(n % 2);
  e.linkId = "L42";
  e.valid = true;
  const std::string line = FormatOptionPointNClickEntry(e);
  EXPECT_EQ(line, "10,20,810,620,2,IBM,-1,5,1,0,1,0,1,L42,1,0,1,0,1");
  EXPECT_EQ(ParseOptionPointNClickEntry(line), e);

  const struct {
    const char *what;
    std::string symbol, linkId;
    const char *line;
  } unsafe[] = {
      {"comma in the linked id", "IBM", "A,B", "10,20,810,620,2,IBM,-1,5,1,0,1,0,1,,1,0,1,0,1"},
      {"comma in the symbol", "I,BM", "L42", "10,20,810,620,2,,-1,5,1,0,1,0,1,L42,1,0,1,0,1"},
      {"line end in the linked id", "IBM", "L\n42", "10,20,810,620,2,IBM,-1,5,1,0,1,0,1,,1,0,1,0,1"},
  };
  for (const auto &c : unsafe) {
    OptionPointNClickEntry bad = e;
    bad.symbol = c.symbol;
    bad.linkId = c.linkId;
    EXPECT_EQ(FormatOptionPointNClickEntry(bad), c.line) << c.what;
  }
  e.linkId = std::string(40, 'L');
  EXPECT_EQ(ParseOptionPointNClickEntry(FormatOptionPointNClickEntry(e)).linkId, std::string(31, 'L'));
}

} // namespace
} // namespace qel
