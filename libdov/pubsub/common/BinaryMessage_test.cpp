#include "libdov/pubsub/common/BinaryMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace dov {
namespace {

TEST(BinaryMessageTest, StringWidthFollowsLength) {
  struct Case {
    size_t size;
    std::string head;
  };
  const Case cases[] = {
      {1, std::string("\x00\x01", 2)},
      {255, std::string("\x00\xFF", 2)},
      {256, std::string("\x01\x00\x01", 3)},
      {65535, std::string("\x01\xFF\xFF", 3)},
      {65536, std::string("\x02\x00\x00\x01\x00", 5)},
  };
  for (const Case &c : cases) {
    std::string buffer;
    AppendLengthPrefixed(buffer, std::string(c.size, 'x'));
    ASSERT_EQ(c.head.size() + c.size, buffer.size()) << c.size;
    EXPECT_EQ(c.head, buffer.substr(0, c.head.size())) << c.size;
    BinaryMessageReader reader(buffer);
    std::string back;
    ASSERT_TRUE(reader.ReadString(back)) << c.size;
    EXPECT_EQ(c.size, back.size());
    EXPECT_EQ(0, reader.Remaining());
  }
}

TEST(BinaryMessageTest, BytesWithZerosRoundTripWithIntegersAndBytes) {
  std::string buffer;
  AppendByte(buffer, 7);
  AppendLengthPrefixed(buffer, std::string("a\0b", 3));
  AppendInt32(buffer, 0x3B71F849u);
  AppendCountedString(buffer, "IBM");
  BinaryMessageReader reader(buffer);
  uint8_t type = 0;
  std::string blob, name;
  uint32_t marker = 0;
  ASSERT_TRUE(reader.ReadByte(type));
  ASSERT_TRUE(reader.ReadString(blob));
  ASSERT_TRUE(reader.ReadInt32(marker));
  ASSERT_TRUE(reader.ReadString(name));
  EXPECT_EQ(7, type);
  EXPECT_EQ(std::string("a\0b", 3), blob);
  EXPECT_EQ(0x3B71F849u, marker);
  EXPECT_EQ("IBM", name);
  EXPECT_FALSE(reader.ReadByte(type));
}

TEST(BinaryMessageTest, ReadFailuresLeaveTheDocumentedPosition) {
  // Code 0 with length 0: fails, position after the code and the length.
  const std::string empty("\x00\x00", 2);
  BinaryMessageReader r1(empty);
  std::string out = "kept";
  EXPECT_FALSE(r1.ReadString(out));
  EXPECT_EQ(2, r1.Position());
  EXPECT_EQ("kept", out);

  // Unknown code: position past the code byte.
  const std::string bad_code("\x03\x01x", 3);
  BinaryMessageReader r2(bad_code);
  EXPECT_FALSE(r2.ReadString(out));
  EXPECT_EQ(1, r2.Position());

  // Announced length past the end: nothing copied.
  const std::string short_data("\x00\x05"
                               "abc",
                               5);
  BinaryMessageReader r3(short_data);
  EXPECT_FALSE(r3.ReadString(out));
  EXPECT_EQ("kept", out);

  // A 4-byte length near 2^32 must not wrap the bound check.
  const std::string huge("\x02\xFF\xFF\xFF\xFF"
                         "abcd",
                         9);
  BinaryMessageReader r4(huge);
  EXPECT_FALSE(r4.ReadString(out));

  // Fewer than four bytes: ReadInt32 fails at once.
  uint32_t v = 0;
  BinaryMessageReader r5("abc", 3);
  EXPECT_FALSE(r5.ReadInt32(v));
  EXPECT_EQ(0, r5.Position());

  BinaryMessageReader r6(nullptr, 0);
  uint8_t b = 0;
  EXPECT_FALSE(r6.ReadByte(b));
  EXPECT_FALSE(r6.ReadString(out));
}

TEST(BinaryMessageTest, LogonBlockSplitsAndPads) {
  std::string user, password;
  const std::string block = MakeLogonBlock("trader1", "secret  ");
  ASSERT_EQ(32u, block.size());
  ASSERT_TRUE(SplitLogonBlock(block, user, password));
  EXPECT_EQ("trader1", user);
  EXPECT_EQ("secret", password);
  EXPECT_EQ(' ', MakeLogonBlock("", "x")[0]);
  ASSERT_TRUE(SplitLogonBlock(MakeLogonBlock("", "x"), user, password));
  EXPECT_EQ("", user);
  ASSERT_TRUE(SplitLogonBlock(MakeLogonBlock("abcdefghijklmnopqrstu", ""), user, password));
  EXPECT_EQ("abcdefghijklmnop", user);
  EXPECT_FALSE(SplitLogonBlock(std::string(31, 'a'), user, password));
}

TEST(BinaryMessageTest, EntitlementListsAndMasks) {
  KeyValueMap map;
  ParseKeyValueList("B1\\jdoe|SN;|skip;noBar;B2\\amy|X;", map);
  ASSERT_EQ(2u, map.size());
  EXPECT_EQ("SN", LookupQuoteEntitlement(map, "B1", "jdoe"));
  EXPECT_EQ("", LookupQuoteEntitlement(map, "B1", "amy"));
  EXPECT_EQ("B1\\jdoe|SN;B2\\amy|X;", FormatKeyValueList(map));

  uint32_t mask = 0;
  EXPECT_TRUE(ParseMask("4294967295", mask));
  EXPECT_EQ(4294967295u, mask);
  for (const char *bad : {"", "-1", "4294967296", "12a", " 1", "99999999999"})
    EXPECT_FALSE(ParseMask(bad, mask)) << bad;
}

} // namespace
} // namespace dov
