#include "libdov/pubsub/common/BinaryMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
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

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

TEST(BinaryValueTest, ReadersTakeTheirCodesAndStopOneByteFurtherOnAWrongOrShortOne) {
  enum Reader { Number, Integer, Short, Unsigned };
  struct Case {
    const char *name;
    Reader reader;
    std::string bytes;
    bool ok;
    double value; // as the reader's type widened
    int32_t position;
  };
  const float f12345 = 12345.0f;
  uint32_t fbits;
  std::memcpy(&fbits, &f12345, 4);
  const double d = -0.125;
  uint64_t dbits;
  std::memcpy(&dbits, &d, 8);
  std::string hundredths = Bytes({6});
  AppendInt32(hundredths, fbits);
  std::string dbl = Bytes({7});
  AppendInt32(dbl, static_cast<uint32_t>(dbits));
  AppendInt32(dbl, static_cast<uint32_t>(dbits >> 32));
  const std::string int64 = Bytes({8, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // Not numbers: a NaN double, and an infinite float of hundredths.
  const std::string nan_double = Bytes({7, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
  const std::string infinite_hundredths = Bytes({6, 0, 0, 0x80, 0x7F});
  const Case cases[] = {
      {"number code 3", Number, Bytes({3, 200}), true, 200, 2},
      {"number code 4", Number, Bytes({4, 0x34, 0x12}), true, 0x1234, 3},
      {"number code 5 is unsigned", Number, Bytes({5, 0xFF, 0xFF, 0xFF, 0xFF}), true, 4294967295.0, 5},
      {"number code 6 in hundredths", Number, hundredths, true, 123.45, 5},
      {"number code 7", Number, dbl, true, -0.125, 9},
      {"number refuses code 8", Number, int64, false, 0, 1},
      {"number refuses a text", Number, Bytes({0, 1, 'x'}), false, 0, 1},
      {"number cut short", Number, Bytes({5, 1, 2}), false, 0, 1},
      {"number refuses a NaN, past it", Number, nan_double, false, 0, 9},
      {"number refuses an infinity, past it", Number, infinite_hundredths, false, 0, 5},
      {"number at the end", Number, "", false, 0, 0},
      {"integer code 8", Integer, int64, true, -5, 9},
      {"integer code 5", Integer, Bytes({5, 0xFF, 0xFF, 0xFF, 0xFF}), true, 4294967295.0, 5},
      {"integer refuses code 7", Integer, dbl, false, 0, 1},
      {"integer refuses code 6", Integer, hundredths, false, 0, 1},
      {"short code 4", Short, Bytes({4, 0xFF, 0xFF}), true, 65535, 3},
      {"short refuses code 5", Short, Bytes({5, 1, 0, 0, 0}), false, 0, 1},
      {"unsigned code 5", Unsigned, Bytes({5, 0xFB, 0xFF, 0xFF, 0xFF}), true, 0xFFFFFFFBu, 5},
      {"unsigned refuses code 6", Unsigned, hundredths, false, 0, 1},
  };
  for (const Case &c : cases) {
    BinaryMessageReader reader(c.bytes);
    double got = 0;
    bool ok = false;
    switch (c.reader) {
    case Number:
      ok = reader.ReadNumber(got);
      break;
    case Integer: {
      int64_t v = 0;
      ok = reader.ReadInteger(v);
      got = static_cast<double>(v);
      break;
    }
    case Short: {
      uint16_t v = 0;
      ok = reader.ReadShortNumber(v);
      got = v;
      break;
    }
    case Unsigned: {
      uint32_t v = 0;
      ok = reader.ReadUnsigned(v);
      got = v;
      break;
    }
    }
    EXPECT_EQ(c.ok, ok) << c.name;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(c.value, got) << c.name;
    } else {
      EXPECT_EQ(0, got) << c.name << ": a value that does not read leaves the target alone";
    }
    EXPECT_EQ(c.position, reader.Position()) << c.name;
  }
}

TEST(BinaryValueTest, WritersPickTheSmallestCodeThatReadsBackEqual) {
  struct Case {
    const char *name;
    std::string written;
    int code;
    size_t size;
  };
  auto num = [](double v) {
    std::string b;
    return AppendNumberValue(b, v);
  };
  auto i64 = [](int64_t v) {
    std::string b;
    return AppendInt64Value(b, v);
  };
  auto i32 = [](int32_t v) {
    std::string b;
    return AppendInt32Value(b, v);
  };
  auto u32 = [](uint32_t v) {
    std::string b;
    return AppendUnsignedValue(b, v);
  };
  auto u16 = [](uint16_t v) {
    std::string b;
    return AppendShortNumber(b, v);
  };
  const Case cases[] = {
      {"number 5", num(5), 3, 2},
      {"number 300", num(300), 4, 3},
      {"number 70000", num(70000), 5, 5},
      {"number 4294967295", num(4294967295.0), 5, 5},
      {"number 4294967296", num(4294967296.0), 6, 5},
      {"number 1.25", num(1.25), 6, 5},
      {"number 12.5", num(12.5), 6, 5},
      {"number 0.125", num(0.125), 7, 9},
      {"number 12.345", num(12.345), 7, 9},
      {"number 0", num(0), 6, 5},
      {"number -5", num(-5), 6, 5},
      // Whole cents beyond a float's 24 bits would read back changed.
      {"number -12345678", num(-12345678.0), 7, 9},
      {"number 1e300", num(1e300), 7, 9},
      {"int64 255", i64(255), 3, 2},
      {"int64 65535", i64(65535), 4, 3},
      {"int64 4294967295", i64(4294967295ll), 5, 5},
      {"int64 4294967296", i64(4294967296ll), 8, 9},
      {"int64 -5", i64(-5), 8, 9},
      {"int32 -5", i32(-5), 5, 5},
      {"int32 65536", i32(65536), 5, 5},
      {"unsigned 65535", u32(65535), 4, 3},
      {"unsigned 65536", u32(65536), 5, 5},
      {"short 255", u16(255), 3, 2},
      {"short 256", u16(256), 4, 3},
  };
  for (const Case &c : cases) {
    ASSERT_FALSE(c.written.empty()) << c.name;
    EXPECT_EQ(c.code, static_cast<uint8_t>(c.written[0])) << c.name;
    EXPECT_EQ(c.size, c.written.size()) << c.name;
  }
  EXPECT_EQ(Bytes({5, 0xFB, 0xFF, 0xFF, 0xFF}), i32(-5));
  EXPECT_EQ(Bytes({6, 0x00, 0x40, 0x9C, 0x44}), num(12.5)); // 1250.0f

  for (double v : {5.0, 300.0, 1.25, 12.345, 0.0, -5.0, -12345678.0, 1e300, -0.01, 167772.15, 4294967296.0}) {
    const std::string written = num(v);
    BinaryMessageReader reader(written);
    double back = 1;
    ASSERT_TRUE(reader.ReadNumber(back)) << v;
    EXPECT_EQ(v, back) << v;
  }
  for (int64_t v : {int64_t{0}, int64_t{255}, int64_t{4294967295}, int64_t{-1}, INT64_MIN, INT64_MAX}) {
    const std::string written = i64(v);
    BinaryMessageReader reader(written);
    int64_t back = 1;
    ASSERT_TRUE(reader.ReadInteger(back)) << v;
    EXPECT_EQ(v, back);
  }
  for (int32_t v : {0, 65535, -1, INT32_MIN, INT32_MAX}) {
    const std::string written = i32(v);
    BinaryMessageReader reader(written);
    uint32_t back = 1;
    ASSERT_TRUE(reader.ReadUnsigned(back)) << v;
    EXPECT_EQ(v, static_cast<int32_t>(back));
  }
}

} // namespace
} // namespace dov
