#include "libdov/pubsub/ps5/Ps5Query.h"

#include <gtest/gtest.h>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov {
namespace {

std::string SetMessage(uint8_t type, std::initializer_list<std::string_view> symbols) {
  std::string m(1, static_cast<char>(type));
  for (auto s : symbols)
    AppendLengthPrefixed(m, s);
  return m;
}

TEST(Ps5Query, QueryNamesParseAsTheServerReadsThem) {
  struct Case {
    const char *name;
    bool ok;
    QueryTopicName want;
  };
  const Case cases[] = {
      {"XYZ|7|B|E", true, {false, "XYZ", "7", "B", "E", "", 0}},
      {"XYZ_CALL_1|7|B|E|25", true, {true, "XYZ_CALL_1", "7", "B", "E", "25", 25}},
      {"XYZ_PUT_1|7|B|40", true, {true, "XYZ_PUT_1", "7", "B", "40", "", 40}},
      {"XYZ_PUT_1|7|B|E|2x", true, {true, "XYZ_PUT_1", "7", "B", "E", "2x", 0}},
      {"IBM|NL_id_1|100", true, {false, "IBM", "NL_id_1", "100", "", "", 0}},
      {"XYZ||B|E", false, {}},
      {"|7|B|E", false, {}},
      {"XYZ", false, {}},
      {"XYZ|7", false, {}},
      {"", false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QueryTopicName q;
    EXPECT_EQ(c.ok, ParseQueryTopicName(q, c.name));
    if (c.ok) {
      EXPECT_EQ(c.want, q);
    }
  }
  // Fields beyond their bounds are refused.
  QueryTopicName q;
  EXPECT_FALSE(ParseQueryTopicName(q, std::string(64, 'A') + "|7|B|E"));
  EXPECT_FALSE(ParseQueryTopicName(q, "A|" + std::string(201, '7') + "|B"));
  EXPECT_FALSE(ParseQueryTopicName(q, "A|7|B|" + std::string(64, 'E')));
  EXPECT_TRUE(ParseQueryTopicName(q, "A|" + std::string(200, '7') + "|B"));
}

TEST(Ps5Query, ListedSymbolsByRootLength) {
  ListedSymbolSets sets;
  size_t bad = 0;
  ASSERT_TRUE(sets.Replace(SetMessage(9, {"IBM", "IBM PR", "GE"}), bad));
  ASSERT_TRUE(sets.Replace(SetMessage(12, {"MSFT"}), bad));
  EXPECT_TRUE(sets.IsServerListedSymbol("ibm"));
  EXPECT_TRUE(sets.IsServerListedSymbol("IBM PR"));
  EXPECT_TRUE(sets.IsServerListedSymbol("msft"));
  EXPECT_FALSE(sets.IsServerListedSymbol("MSF"));
  EXPECT_FALSE(sets.IsServerListedSymbol(""));
  // The stored message is what a client is sent again.
  EXPECT_EQ(SetMessage(9, {"IBM", "IBM PR", "GE"}), sets.ShortMessage());
  // An empty set leaves the type byte alone.
  ASSERT_TRUE(sets.Replace(SetMessage(9, {}), bad));
  EXPECT_TRUE(sets.Short().empty());
  EXPECT_EQ(std::string(1, '\x09'), sets.ShortMessage());
}

TEST(Ps5Query, ListedSetsRefuseALengthPastTheMessage) {
  ListedSymbolSets sets;
  std::string m = SetMessage(12, {"MSFT"});
  m += std::string("\x00\x09"
                   "AB",
                   4);
  size_t bad = 0;
  EXPECT_FALSE(sets.Replace(m, bad));
  EXPECT_EQ(7u, bad);
  EXPECT_TRUE(sets.IsServerListedSymbol("MSFT")); // what came before stays
  // A symbol beyond 63 characters is skipped.
  ASSERT_TRUE(sets.Replace(SetMessage(12, {std::string(64, 'L'), "ORCL"}), bad));
  EXPECT_EQ(1u, sets.Long().size());
}

TEST(Ps5Query, RequestMaskMovesBetweenListedAndOtherBits) {
  ListedSymbolSets sets;
  size_t bad = 0;
  sets.Replace(SetMessage(9, {"IBM"}), bad);
  sets.Replace(SetMessage(12, {"MSFT"}), bad);
  // A short-root symbol takes the second bit of each pair, a long one the
  // first.
  EXPECT_EQ(0x8u | 0x800u, sets.AdjustRequestMask("IBM", 0x1 | 0x400));
  EXPECT_EQ(0x1u | 0x400u, sets.AdjustRequestMask("MSFT|id|1", 0x8 | 0x800));
  EXPECT_EQ(0x5u, sets.AdjustRequestMask("ORCL", 0x5));
}

TEST(Ps5Query, RequestIdPieces) {
  EXPECT_EQ("0", RequestIdDigits(0));
  EXPECT_EQ("$", RequestIdDigits(63));
  EXPECT_EQ("10", RequestIdDigits(64));
  // The thread id times 131072 wraps in 32 bits.
  EXPECT_EQ(9u * 3600 + 30 * 60 + 5 + 131072u * 3, RequestTimeValue(9, 30, 5, 3));
  EXPECT_EQ(5u, RequestTimeValue(0, 0, 5, 32768));
}

} // namespace
} // namespace dov
