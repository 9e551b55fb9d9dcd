/*
 * Checks the scrambler, the access blocks, the dated suffix and the secret helpers with fixed
 * inputs, so that no clock or manager takes part.
 */
#include "libdov/pubsub/ps3/Ps3Access.h"

#include <gtest/gtest.h>

namespace dov::ps3access {
namespace {

TEST(Ps3AccessTest, ScramblerGivesLettersAndChecksLength) {
  // 32 bytes call for exactly 2 * 32 + 8 = 72 letters, hence 71 must fail.
  const std::string block(32, 'x');
  std::string out = "untouched";
  EXPECT_FALSE(EncodeAccessData(block, 71, 1, "120260105", 3, 5, out));
  EXPECT_EQ("untouched", out);
  ASSERT_TRUE(EncodeAccessData(block, 72, 1, "120260105", 3, 5, out));
  ASSERT_EQ(72u, out.size());
  for (char c : out)
    EXPECT_TRUE(c >= 'A' && c <= 'P');
  std::string again, salted;
  ASSERT_TRUE(EncodeAccessData(block, 72, 1, "120260105", 3, 5, again));
  EXPECT_EQ(out, again);
  // The salt product changes from 15 to 21, which must show in the text.
  ASSERT_TRUE(EncodeAccessData(block, 72, 1, "120260105", 3, 7, salted));
  EXPECT_NE(out, salted);
  // The day has a minimum width of one: day 26 makes nine characters, day 5 would make eight.
  EXPECT_EQ("120180126", ScramblerDateText(1, 2018, 1, 26).substr(0, 9));
}

TEST(Ps3AccessTest, AccessBlocksArePaddedWithBlanks) {
  const std::string blocks = FormatAccessBlocks({{"jdoe", "secret"}});
  ASSERT_EQ(32u, blocks.size());
  EXPECT_EQ("jdoe            secret          ", blocks);
  EXPECT_TRUE(FormatAccessBlocks({}).empty());
}

TEST(Ps3AccessTest, LogonStatsSuffix) {
  EXPECT_EQ("_LogonStats.S1Q", LogonStatsSuffix(2018, 1, 26));
  EXPECT_EQ("_LogonStats.ZAV", LogonStatsSuffix(2025, 10, 31));
  // 2018 gives 'S' and 2025 gives 'Z', the last letter, so 2026 is expected in digits.
  EXPECT_EQ("_LogonStats.20260105", LogonStatsSuffix(2026, 1, 5));
}

TEST(Ps3AccessTest, SecretsCompareWholly) {
  EXPECT_TRUE(SecretsEqual("abc", "abc"));
  EXPECT_FALSE(SecretsEqual("abc", "abd"));
  EXPECT_FALSE(SecretsEqual("abc", "ab"));
  std::string s = "secret";
  Wipe(s);
  EXPECT_TRUE(s.empty());
}

} // namespace
} // namespace dov::ps3access
