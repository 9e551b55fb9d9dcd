#include "app/foundation/GroupKey.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(FormatGroupKeyTest, JoinsThreeTextsWithUnderscores) {
  EXPECT_EQ(FormatGroupKey("B12", "STA1", "AAAB"), "B12_STA1_AAAB");
  EXPECT_EQ(FormatGroupKey("", "", ""), "__");
}

TEST(FormatGroupKeyTest, RefusesAKeyPastItsLimitInsteadOfCuttingIt) {
  const std::string first(60, 'B');
  const std::string second(60, 'S');
  // 60 + 1 + 60 + 1 + 5 = 127: the longest key still made.
  EXPECT_EQ(FormatGroupKey(first, second, "AAAAA").size(), 127u);
  EXPECT_EQ(FormatGroupKey(first, second, "AAAAAA"), "");
}

} // namespace
} // namespace qel
