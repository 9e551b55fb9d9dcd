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

} // namespace
} // namespace qel
