/*
 * Feeds short table texts to the parser and checks which bands survive, which one a price selects,
 * and that the written form reads back to an equal table. Parse empties its argument, so each test
 * passes it a named string and copies any text that it still needs.
 */
#include "libdov/pubsub/common/PriceTierTable.h"

#include <gtest/gtest.h>

namespace dov {
namespace {

TEST(PriceTierTable, ParsesTiersAndLooksUpTheHighestBandNotAbovePrice) {
  PriceTierTable table;
  std::string text = "2|0|0.0001|4;2|1|0.01|2;7|0|0.05|2;";
  ASSERT_TRUE(table.Parse(text));
  EXPECT_TRUE(text.empty()) << "the text is consumed";
  auto below = table.Lookup(2, 0.5);
  EXPECT_TRUE(below.found);
  // The tick is a float widened to double, so it is compared at float precision; 0.0001f is not
  // exactly the double 0.0001.
  EXPECT_FLOAT_EQ(below.tickSize, 0.0001f);
  EXPECT_EQ(below.decimals, 4);
  auto above = table.Lookup(2, 12.0);
  EXPECT_FLOAT_EQ(above.tickSize, 0.01f);
  EXPECT_EQ(above.decimals, 2);
  EXPECT_FALSE(table.Lookup(3, 12.0).found);
}

TEST(PriceTierTable, TheLastMatchingBandWinsWhenBandsAreOutOfOrder) {
  PriceTierTable table;
  // A price of 7 matches both bands. The one from 0 comes last in the text, so its tick of 0.01
  // wins over the closer band from 5.
  std::string text = "3|5|0.05|2;3|0|0.01|2;";
  ASSERT_TRUE(table.Parse(text));
  EXPECT_FLOAT_EQ(table.Lookup(3, 7).tickSize, 0.01f);
}

TEST(PriceTierTable, APriceBelowEveryBandIsNotFound) {
  PriceTierTable table;
  std::string text = "4|1|0.01|2;";
  ASSERT_TRUE(table.Parse(text));
  // 0.5 lies under the only band, which starts at 1, so the result keeps its defaults although the
  // tier exists.
  auto result = table.Lookup(4, 0.5);
  EXPECT_FALSE(result.found);
  EXPECT_EQ(result.tickSize, 0);
  EXPECT_EQ(result.decimals, 0);
}

TEST(PriceTierTable, DropsBadEntriesAndKeepsReading) {
  struct Case {
    const char *text;
    bool kept;
  } cases[] = {
      {"", false},
      {"1|0|0.01|2", false},   // no ';'
      {"1|0|0.01|0;", false},  // decimals 0
      {"-1|0|0.01|2;", false}, // negative id
      {"1||0.01|2;", false},   // empty price
      {"1|0||2;", false},      // empty tick
      {"1|0|0.01|0;5|0|0.01|2;", true},
  };
  for (const auto &c : cases) {
    PriceTierTable table;
    std::string text = c.text;
    EXPECT_EQ(table.Parse(text), c.kept) << c.text;
  }
  // The loop only shows that something was kept; this shows that it was tier 5, after the bad
  // entry for tier 1.
  PriceTierTable table;
  std::string text = "1|0|0.01|0;5|0|0.01|2;";
  table.Parse(text);
  EXPECT_EQ(table.Tiers().size(), 1u);
  EXPECT_EQ(table.Tiers().count(5), 1u);
}

TEST(PriceTierTable, ParseReplacesTheWholeTable) {
  PriceTierTable table;
  std::string first = "1|0|0.01|2;";
  table.Parse(first);
  // Without a ';' no entry is read, yet the old tier must be gone, because the table is cleared
  // before reading.
  std::string second = "garbage";
  EXPECT_FALSE(table.Parse(second));
  EXPECT_TRUE(table.empty());
}

TEST(PriceTierTable, FormatWritesWhatParseReads) {
  PriceTierTable table;
  // Tier 9 comes first here but last in the output, as the map sorts by id, while the bands of
  // tier 2 keep their order. The large price covers the exponent form.
  std::string text = "9|1|0.01|2;2|0|0.0001|4;2|1|0.01|2;2|1000000|0.5|1;";
  ASSERT_TRUE(table.Parse(text));
  std::string written;
  table.Format(written);
  EXPECT_EQ(written, "2|0|0.0001|4;2|1|0.01|2;2|1e+06|0.5|1;9|1|0.01|2;");
  PriceTierTable again;
  std::string copy = written;
  ASSERT_TRUE(again.Parse(copy));
  EXPECT_EQ(again.Tiers(), table.Tiers());
}

} // namespace
} // namespace dov
