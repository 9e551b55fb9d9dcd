#include "app/orders/appliers/IgnoreList.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// An entry ignores a message only when every pattern it names matches; an
// empty value matches nothing, and letter case does not count.
TEST(IgnoreListTest, EveryNamedPatternMustMatch) {
  IgnoreList list;
  EXPECT_FALSE(list.IsMessageToIgnore("AB", "ACC1", "IBM"));
  EXPECT_TRUE(list.Add("", " ACC1 ", ""));
  EXPECT_TRUE(list.Add("", "ACC2", "IB?"));
  EXPECT_TRUE(list.Add("ny*", "", "msft"));
  EXPECT_FALSE(list.Add(" ", "", "\t"));
  EXPECT_EQ(list.Entries(),
            (std::vector<IgnoreEntry>{{"", "ACC1", "", 1}, {"", "ACC2", "IB?", 2}, {"ny*", "", "msft", 2}}));

  const struct {
    const char *branch, *account, *symbol;
    bool ignored;
  } cases[] = {
      {"AB", "ACC1", "ANY", true}, {"", "acc1", "", true}, // an account alone skips all its messages
      {"AB", "ACC2", "IBM", true}, {"AB", "ACC2", "MSFT", false}, {"AB", "ACC3", "IBM", false},
      {"AB", "ACC2", "", false},   {"NY7", "X", "MSFT", true},    {"LN7", "X", "MSFT", false},
      {"NY7", "X", "", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(list.IsMessageToIgnore(c.branch, c.account, c.symbol), c.ignored)
        << c.branch << "/" << c.account << "/" << c.symbol;

  list.Clear();
  EXPECT_FALSE(list.IsMessageToIgnore("AB", "ACC1", "IBM"));
}

} // namespace
} // namespace qel
