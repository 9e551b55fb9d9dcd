// The point-and-click and analytics colour tables by scheme name.
#include "app/foundation/PointNClickColors.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using plat::Rgb;

// Samples the first, fourth and last of the seven entries. In the single-hue table these are steps
// 0, 3 and 6: 225, then 225 - 75 = 150, then 225 - 150 = 75.
TEST(PointNClickColors, StockSchemesByExactName) {
  struct Case {
    const char *scheme;
    plat::ColorRef first, fourth, last;
  };
  const Case cases[] = {
      {"Pastel", Rgb(128, 192, 255), Rgb(255, 210, 166), Rgb(255, 192, 203)},
      {"Primary", Rgb(255, 255, 0), Rgb(255, 0, 0), Rgb(255, 0, 255)},
      // Names compare exactly: a lower-case "pastel" is not the pastel table.
      {"pastel", Rgb(225, 225, 255), Rgb(150, 150, 255), Rgb(75, 75, 255)},
      {"Single", Rgb(225, 225, 255), Rgb(150, 150, 255), Rgb(75, 75, 255)},
      {"", Rgb(225, 225, 255), Rgb(150, 150, 255), Rgb(75, 75, 255)},
  };
  for (const Case &c : cases) {
    // Names the scheme in any failure message, since the checks below are the same for each row.
    SCOPED_TRACE(c.scheme);
    const StockPointNClickColors table = StockPointNClickColorTable(c.scheme);
    EXPECT_EQ(table[0], c.first);
    EXPECT_EQ(table[3], c.fourth);
    EXPECT_EQ(table[6], c.last);
  }
}

// Both halves of each pair must match for these names. "PRIMARY" falls to the single-hue table,
// whose sixth entry is 225 - 125 = 100.
TEST(PointNClickColors, OptionSchemesPairEqualColours) {
  struct Case {
    const char *scheme;
    plat::ColorRef first, last;
  };
  const Case cases[] = {
      {"Pastel", Rgb(192, 222, 255), Rgb(255, 224, 255)},
      {"Primary", Rgb(255, 255, 0), Rgb(255, 255, 255)},
      {"PRIMARY", Rgb(225, 225, 255), Rgb(100, 100, 255)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scheme);
    const OptionPointNClickColors table = OptionPointNClickColorTable(c.scheme);
    for (const PointNClickColorPair &pair : table)
      EXPECT_EQ(pair.first, pair.second);
    EXPECT_EQ(table[0].first, c.first);
    EXPECT_EQ(table[5].first, c.last);
  }
}

TEST(PointNClickColors, AnalyticsTablePairsDifferOnlyInTheFirstScheme) {
  const OptionPointNClickColors first = OptionPositionColorTable(0);
  // Unequal halves here show that table 0 is not built from single colours.
  EXPECT_EQ(first[0], (PointNClickColorPair{Rgb(192, 222, 255), Rgb(128, 192, 255)}));
  EXPECT_EQ(first[5], (PointNClickColorPair{Rgb(255, 224, 255), Rgb(255, 204, 255)}));
  // A negative value and one above 1 are included because any nonzero number selects the primary
  // table, not just 1.
  for (int alternate : {1, -1, 7}) {
    const OptionPointNClickColors other = OptionPositionColorTable(alternate);
    EXPECT_EQ(other[3], (PointNClickColorPair{Rgb(255, 0, 0), Rgb(255, 0, 0)}));
    EXPECT_EQ(other[5], (PointNClickColorPair{Rgb(255, 255, 255), Rgb(255, 255, 255)}));
  }
}

} // namespace
} // namespace qel
