/*
 * Pins down the choice of keys, the exact text of a written line, its round trip, and which
 * damaged lines are refused.
 */
#include "app/trading/fx/FxTradeWindowSet.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(FxTradeWindowSet, FreeKeysFillTheFirstGap) {
  EXPECT_EQ(FreeFxTradeWindowKey({}), "Window0");
  EXPECT_EQ(FreeFxTradeWindowKey({"Window0", "Window2"}), "Window1");
  std::set<std::string> all;
  for (int i = 0; i < kFxTradeMaxWindows; ++i)
    all.insert("Window" + std::to_string(i));
  EXPECT_EQ(FreeFxTradeWindowKey(all), "");
}

TEST(FxTradeWindowSet, EntriesWriteAndReadBack) {
  const FxTradeWindowEntry entry{10, 20, 330, 260, "EUR/USD"};
  EXPECT_EQ(FormatFxTradeWindowEntry(entry), "10,20,330,260,EUR/USD,");
  EXPECT_EQ(ParseFxTradeWindowEntry(FormatFxTradeWindowEntry(entry)), entry);
  // A typed pair never puts a comma into the line.
  EXPECT_EQ(FormatFxTradeWindowEntry({0, 0, 0, 0, "EUR,USD"}), "0,0,0,0,,");
  struct Case {
    const char *line;
    bool restored;
  };
  // Negative coordinates must restore. "1,2,3,USD/JPY," fails because the pair stands where the
  // fourth number belongs, and 99999999999 fails because it does not fit in 32 bits.
  const Case cases[] = {
      {"-5,0,300,200,USD/JPY,", true},
      {"", false},
      {"1,2,3,4,,", false},
      {"1,2,3,USD/JPY,", false},
      {"1,x,3,4,EUR/USD,", false},
      {"1,2,3,99999999999,EUR/USD,", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseFxTradeWindowEntry(c.line).has_value(), c.restored) << c.line;
}

} // namespace
} // namespace qel
