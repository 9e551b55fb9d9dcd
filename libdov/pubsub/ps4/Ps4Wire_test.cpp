/*
 * Checks the wire builders and parsers against literal bytes and texts, including the shared logon
 * helpers that the namespace re-exports. The scrambler is tested by undoing it: Unscramble
 * rebuilds the key words from the start word and date, then recovers both the block and the salt,
 * so a change to the key schedule on one side breaks the round trip. Several other tests walk a
 * table of cases and print the input that failed. The tests share no state and can run in any
 * order.
 */
#include "libdov/pubsub/ps4/Ps4Wire.h"

#include <gtest/gtest.h>

#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/ServingSupport.h"

namespace dov::ps4wire {
namespace {

// Masking to 0-31 and treating 0 apart avoids a shift by 32, which is undefined for a 32-bit
// value.
uint32_t Rotl(uint32_t v, uint32_t n) {
  n &= 31;
  return n == 0 ? v : (v << n) | (v >> (32 - n));
}
uint32_t Rotr(uint32_t v, uint32_t n) {
  n &= 31;
  return n == 0 ? v : (v >> n) | (v << (32 - n));
}
// The cast to unsigned char matters: a byte such as 0xFF in a signed char would otherwise widen to
// 0xFFFFFFFF and spoil the higher bytes.
uint32_t Le(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// A receiver that knows the start word and the sender's date undoes the
// scrambler from the last word backwards.
std::string Unscramble(std::string_view scrambled, uint32_t start, std::string_view date, uint32_t &salt) {
  // The scrambled text is one word longer than the block, the extra first word holding the salt.
  // For 36 bytes n is 32, which gives 8 plain words and 32 / 2 + 2 = 18 key words, two for each
  // word including the salt.
  const size_t n = scrambled.size() - 4;
  uint32_t a = Le(date, 0), b = Le(date, 4), h = start;
  std::vector<uint32_t> key(n / 2 + 2);
  // The key words must be made in this order, since a, b and h carry over from one to the next,
  // and b's rotation uses the a just updated.
  for (uint32_t &k : key) {
    h += a * b;
    k = h;
    a = Rotl(a + b, b);
    b = Rotl(b + a, a);
  }
  std::string plain;
  // Each step subtracts the previous scrambled word, rotates back by the odd key word and then
  // undoes the XOR with the even one. Word 1 uses key[2] and key[3]; key[0] and key[1] belong to
  // the salt.
  for (size_t i = 1; i <= n / 4; ++i)
    AppendInt32(plain, Rotr(Le(scrambled, 4 * i) - Le(scrambled, 4 * (i - 1)), key[2 * i + 1]) ^ key[2 * i]);
  salt = Rotr(Le(scrambled, 0), key[1]) ^ key[0];
  return plain;
}

TEST(Ps4WireTest, ScrambledBlocksComeBackWithTheStartWordAndDate) {
  const std::string block = MakeCredentialBlock("jdoe", "secret");
  const std::string date = ScramblerDateText(2018, 3, 1, 3);
  EXPECT_EQ("20183013", date); // year, day of week, month, day
  std::string out;
  ASSERT_TRUE(Scramble(block, 36, 0x12345678u, date, 777u, out));
  ASSERT_EQ(36u, out.size());
  EXPECT_EQ(std::string::npos, out.find("secret"));
  uint32_t salt = 0;
  EXPECT_EQ(block, Unscramble(out, 0x12345678u, date, salt));
  EXPECT_EQ(777u, salt);
  // Another start word gives another text.
  std::string other;
  ASSERT_TRUE(Scramble(block, 36, 0x12345679u, date, 777u, other));
  EXPECT_NE(out, other);
  // Lengths that do not fit are refused and leave the output alone.
  std::string untouched = "x";
  // The output must be four bytes longer than the block, so 35 fails for a 32-byte block. "abc"
  // with 7 has that margin, but three bytes are not a whole word.
  EXPECT_FALSE(Scramble(block, 35, 1, date, 1, untouched));
  EXPECT_FALSE(Scramble("abc", 7, 1, date, 1, untouched));
  EXPECT_EQ("x", untouched);
}

TEST(Ps4WireTest, CredentialBlockAndLogonMessage) {
  const std::string empty = MakeCredentialBlock("", "");
  EXPECT_EQ(' ', empty[0]);
  // Each half is 16 bytes: the 20-letter user is cut after P and the 19-character password after
  // f.
  const std::string longer = MakeCredentialBlock("ABCDEFGHIJKLMNOPQRST", "0123456789abcdefXYZ");
  EXPECT_EQ("ABCDEFGHIJKLMNOP0123456789abcdef", longer);
  std::string user, password;
  ASSERT_TRUE(SplitLogonBlock(MakeCredentialBlock("jdoe", "pw"), user, password));
  EXPECT_EQ("jdoe", user);
  EXPECT_EQ("pw", password);

  const std::string scrambled(36, 'S');
  const std::string v2 = BuildLogonMessage(scrambled, "qelID={Au=x|}", true);
  // The identification text is 13 bytes. Version 2 adds 42 bytes to it, five more than the type
  // byte and 36-byte block of version 1.
  EXPECT_EQ(42u + 13u, v2.size());
  EXPECT_EQ(kLogon, static_cast<uint8_t>(v2[0]));
  EXPECT_TRUE(IsVersion2Logon(v2));
  const std::string v1 = BuildLogonMessage(scrambled, "qelID={Au=x|}", false);
  EXPECT_EQ(37u + 13u, v1.size());
  EXPECT_FALSE(IsVersion2Logon(v1));
  EXPECT_FALSE(IsVersion2Logon(std::string("\0\x49\xF8\x71", 4)));
  // The identification text is cut to 300; a logon of 1020 bytes or more is
  // never built.
  EXPECT_EQ(37u + 300u, BuildLogonMessage(scrambled, std::string(400, 'i'), false).size());
  // One type byte plus 1018 gives 1019, the longest message that is built; one byte more gives an
  // empty string.
  EXPECT_EQ(1019u, BuildLogonMessage(std::string(1018, 'S'), "", false).size());
  EXPECT_TRUE(BuildLogonMessage(std::string(1019, 'S'), "", false).empty());
}

TEST(Ps4WireTest, ReaderTellsAnEndFromAFieldRunningPastTheMessage) {
  struct Case {
    std::string bytes;
    Reader::Result result;
  };
  // The first byte selects a length field of one, two or four bytes (codes 0, 1 and 2). The
  // literals are split before "abc" because a hex escape also swallows the hex digits that follow
  // it, and the explicit sizes keep zero bytes that would otherwise end the string.
  const Case cases[] = {
      {std::string("\x00\x03"
                   "abc",
                   5),
       Reader::kOk},
      {std::string("\x01\x03\x00"
                   "abc",
                   6),
       Reader::kOk},
      {std::string("\x00\x00", 2), Reader::kEnd},  // zero length
      {std::string("\x03\x01x", 3), Reader::kEnd}, // width code over 2
      {std::string("\x00\x05"
                   "abc",
                   5),
       Reader::kMalformed},
      {std::string("\x02\xFF\xFF\xFF\x7F"
                   "abc",
                   8),
       Reader::kMalformed},
      {std::string("\x01\x03", 2), Reader::kMalformed},
      {std::string(), Reader::kMalformed},
  };
  // An empty message counts as malformed, not as an end, so a caller that has read everything must
  // check what remains before reading again.
  for (const Case &c : cases) {
    Reader reader(c.bytes);
    std::string out;
    EXPECT_EQ(c.result, reader.ReadCounted(out)) << testing::PrintToString(c.bytes);
    if (c.result == Reader::kOk) {
      EXPECT_EQ("abc", out);
    }
  }
}

TEST(Ps4WireTest, MessagesHaveTheirLayouts) {
  // Type, width code, length, name, four mask bytes, then two cost bytes: 50 is 0x32, low byte
  // first.
  EXPECT_EQ(std::string("\x01\x00\x03IBM\x40\x00\x00\x00\x32\x00", 12), MakeCostMessage("IBM", 0x40, 50));
  EXPECT_EQ(std::string("\x09\x02\x00\x00\x00\x10\x00\x00\x00\x20\x00\x00\x00", 13), MakeSymbolRange(2, 16, 32));
  EXPECT_EQ(std::string("\x0A\x01\x00\x01"
                        "A\x00\x02"
                        "BC",
                        9),
            MakeOverrideSymbols({"A", "BC"}));
  EXPECT_EQ(std::string("\x0A\x02", 2), MakeRangeUpdate());
  const std::string request = MakeTopicRequest(kSubscribe, "IBM", 0x41);
  // Starting at offset 1 steps over the type byte.
  Reader reader(request, 1);
  std::string name;
  uint32_t bits = 0;
  ASSERT_EQ(Reader::kOk, reader.ReadCounted(name));
  ASSERT_TRUE(reader.ReadU32(bits));
  EXPECT_EQ("IBM", name);
  EXPECT_EQ(0x41u, bits);
}

TEST(Ps4WireTest, IdentificationTextsAndServerSuffix) {
  const auto fields = ParseQelIdText("qelID={An=Opt|Au=jdoe|Br=B1|Vp=9}");
  EXPECT_EQ("Opt", fields.at("An"));
  EXPECT_EQ("jdoe", fields.at("Au"));
  EXPECT_EQ("B1", fields.at("Br"));
  EXPECT_EQ(0u, fields.count("Vp")); // after the last "|": not read
  EXPECT_TRUE(ParseQelIdText("qelID=").empty());
  EXPECT_TRUE(ParseQelIdText("id={Au=x|}").empty());

  EXPECT_EQ("qelID={Au=x|Sn=PC(42)|Si=7|}\r\n", AddServerSuffix("qelID={Au=x|}", "PC", "42", 7, false));
  // With the last brace chosen, the inner "|}" survives; the next check cuts the same text at the
  // first one and loses the b as well.
  EXPECT_EQ("a|}b|Sn=PC(42)|Si=7|}\r\n", AddServerSuffix("a|}b|}", "PC", "42", 7, true));
  EXPECT_EQ("a|Sn=PC(42)|Si=7|}\r\n", AddServerSuffix("a|}b|}", "PC", "42", 7, false));
  // Already through another server: unchanged.
  EXPECT_EQ("qelID={Au=x|Si=3|}", AddServerSuffix("qelID={Au=x|Si=3|}", "PC", "42", 7, false));
}

TEST(Ps4WireTest, SessionReportLettersAndLayout) {
  struct Case {
    ReportFacts facts;
    const char *letters;
  };
  // Letters follow the order in which the code tests the bits, so the fourth row has H from 0x800
  // before Z from 0x400. Its 0x80 adds no second O because the granted 0x1 already gave one.
  const Case cases[] = {
      {{0x40, true, false, false, 0}, "OX"},
      {{0x800, false, true, true, 0}, "FVU"},
      {{0x2000 | 0x10000, false, false, false, 0}, "CR"},
      {{0x1, false, false, false, 0x40 | 0x100 | 0x200 | 0x800 | 0x400 | 0x80 | 0x1000}, "OXVCHZJ"},
      {{0x1, true, false, false, 0x40}, "OX"}, // X only once
      {{0, false, false, false, 0x80}, "O"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.letters, ReportLetters(c.facts)) << c.letters;

  const ReportFacts facts{0x40, false, false, false, 0};
  // The line end after the brace must survive, and the time 9, 30, 5 is padded to 093005.
  EXPECT_EQ("qelID={Au=x|QF=O|STi=64|RHn=host|Lmdt=093005|}\r\n",
            BuildSessionReport("qelID={Au=x|}\r\n", facts, "host", true, 9, 30, 5));
  EXPECT_EQ("qelID={Au=x|QF=O|STi=64|RHn=host|}", BuildSessionReport("qelID={Au=x|}", facts, "host", false, 9, 30, 5));
  EXPECT_EQ("", BuildSessionReport("no brace", facts, "host", false, 0, 0, 0));
}

TEST(Ps4WireTest, SubscriptionLimitLines) {
  struct Case {
    const char *line;
    bool kept;
    const char *user;
    long limit;
  };
  // The user keeps a leading blank while the limit drops its own: " A| 12x" gives " A" and 12. The
  // all-blank line is trimmed to nothing and so has too few fields.
  const Case cases[] = {
      {"A|10", true, "A", 10},     {"TRADER7|250\r", true, "TRADER7", 250},
      {"A||10", true, "A", 10},    {"|A|10", true, "A", 10},
      {" A| 12x", true, " A", 12}, {"A|0", false, "", 0},
      {"A", false, "", 0},         {"", false, "", 0},
      {"   ", false, "", 0},       {"A|-5", false, "", 0},
      {"A|abc", false, "", 0},     {"A|99999999999", false, "", 0},
  };
  for (const Case &c : cases) {
    std::string user;
    long limit = 0;
    EXPECT_EQ(c.kept, ParseLimitLine(c.line, user, limit)) << c.line;
    // Refused rows carry an empty user and 0 only to fill the struct; they are not compared.
    if (c.kept) {
      EXPECT_EQ(c.user, user) << c.line;
      EXPECT_EQ(c.limit, limit) << c.line;
    }
  }
}

TEST(Ps4WireTest, StatisticsFileCode) {
  // The 2018 date gives a short code, the 2026 date all eight digits with month and day padded.
  EXPECT_EQ("_LogonStats.S13", LogonStatsSuffix(2018, 1, 3));
  EXPECT_EQ("_LogonStats.20260105", LogonStatsSuffix(2026, 1, 5));
}

TEST(Ps4WireTest, EntitlementNarrowing) {
  struct Applies {
    int mode;
    const char *branch;
    const char *user;
    bool checked;
  };
  // Mode 7 has no rule and so checks nobody. Mode 3 checks even the logon that mode 1 exempts.
  for (const Applies &c :
       {Applies{0, "B1", "amy", false}, Applies{3, "DURUZ4", "LSR7639", true}, Applies{2, "B1", "amy", true},
        Applies{2, "DURUZ4", "amy", false}, Applies{1, "DURUZ4", "amy", true}, Applies{1, "DURUZ4", "LSR7639", false},
        Applies{1, "B1", "amy", false}, Applies{7, "B1", "amy", false}})
    EXPECT_EQ(c.checked, EntitlementCheckApplies(c.mode, c.branch, c.user)) << c.mode << " " << c.branch;

  struct Mask {
    const char *letters;
    bool other_index;
    bool nasdaq_index;
    uint32_t mask;
  };
  // The letter must match the symbol's kind, so O grants nothing for another index and Q nothing
  // for an ordinary symbol. OXQCF joins 0xFF, 0x2000 and 0x70100 into 0x721FF.
  for (const Mask &c : {Mask{"", false, false, 0}, Mask{"O", false, false, 0xFF}, Mask{"O", true, false, 0},
                        Mask{"X", true, false, 0xFF}, Mask{"Q", false, true, 0xFF}, Mask{"Q", false, false, 0},
                        Mask{"C", false, false, 0x2000}, Mask{"F", false, false, 0x70100},
                        Mask{"OXQCF", true, false, 0x721FF}, Mask{"OXQ", false, true, 0xFF}})
    EXPECT_EQ(c.mask, EntitledMask(c.letters, c.other_index, c.nasdaq_index)) << c.letters;
}

} // namespace
} // namespace dov::ps4wire
