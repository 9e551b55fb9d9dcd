/*
 * Checks the logon cipher against a second, plain construction and against fixed vectors, then
 * checks the digest, the date key word, the logon block and the settings behind the constants.
 * Reference enciphers the bytes in a chain, shuffles them, and undoes both steps in exact reverse;
 * it shares no code with the cipher under test, so each side can decipher what the other made. The
 * cipher tests pass their constants and date in, so their results depend on neither the clock nor
 * the settings.
 */
#include "libdov/pubsub/ps6/Ps6LogonCipher.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

// The cipher written out plainly, with the two 8 x 256 rotation tables, as
// an independent check of the toolbox's construction.
class Reference {
public:
  // The tables are inverses of each other: m_left[r][m_right[r][x]] is x for every r and x, which
  // is what lets D undo E.
  Reference(uint32_t a, uint32_t b, uint32_t s) : a_(a), b_(b), s_(s) {
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 256; ++x) {
        m_right[r][x] = std::rotr(static_cast<uint8_t>(x), r);
        m_left[r][x] = std::rotl(static_cast<uint8_t>(x), r);
      }
    }
  }

  // The message before enciphering is the prefix, low byte first, the text, and the sum of both
  // modulo 256, so the result is 5 bytes longer than the text. Prefix 0x01020304 and text "A" give
  // 04 03 02 01 41 and the sum 4B.
  std::string Encrypt(uint32_t prefix, const std::string &text) const {
    std::string s;
    for (int i = 0; i < 4; ++i)
      s.push_back(static_cast<char>(prefix >> (8 * i)));
    s += text;
    uint8_t sum = 0;
    for (char c : s)
      sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    s.push_back(static_cast<char>(sum));
    const size_t m = s.size();
    const auto w = Schedule(m);
    for (size_t i = 0; i < m; ++i) {
      uint8_t v = static_cast<uint8_t>(s[i]);
      // The byte before is already enciphered here, so a change in the prefix carries on into the
      // text bytes.
      if (i > 0)
        v ^= static_cast<uint8_t>(s[i - 1]);
      auto K = [&](int j) { return KeyByte(w, i, j); };
      // Each of the 8 key bytes serves once as rotation and once as addend. Decrypt must take the
      // same pairs from last to first.
      v = E(K(3), K(0), v);
      v = E(K(7), K(1), v);
      v = E(K(1), K(2), v);
      v = E(K(5), K(3), v);
      v = E(K(6), K(4), v);
      v = E(K(4), K(5), v);
      v = E(K(0), K(6), v);
      v = E(K(2), K(7), v);
      s[i] = static_cast<char>(v);
    }
    // The swaps start when the whole chain is done. Positions can repeat, so the result depends on
    // the order of the swaps.
    for (size_t i = 0; i < m; ++i)
      for (int j = 0; j < 4; ++j)
        std::swap(s[SwapA(w, i, j) % m], s[SwapB(w, i, j) % m]);
    return s;
  }

  // Works on its own copy and sets text only when the check byte fits.
  bool Decrypt(std::string s, std::string &text) const {
    const size_t m = s.size();
    if (m <= 5)
      return false;
    const auto w = Schedule(m);
    for (size_t i = m; i-- > 0;)
      for (int j = 4; j-- > 0;)
        std::swap(s[SwapA(w, i, j) % m], s[SwapB(w, i, j) % m]);
    // Runs from the end, so that the byte before is still enciphered when it is XORed out, just as
    // it was when Encrypt mixed it in.
    for (size_t i = m; i-- > 0;) {
      uint8_t v = static_cast<uint8_t>(s[i]);
      auto K = [&](int j) { return KeyByte(w, i, j); };
      v = D(K(2), K(7), v);
      v = D(K(0), K(6), v);
      v = D(K(4), K(5), v);
      v = D(K(6), K(4), v);
      v = D(K(5), K(3), v);
      v = D(K(1), K(2), v);
      v = D(K(7), K(1), v);
      v = D(K(3), K(0), v);
      if (i > 0)
        v ^= static_cast<uint8_t>(s[i - 1]);
      s[i] = static_cast<char>(v);
    }
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < m; ++i)
      sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(s[i]));
    if (sum != static_cast<uint8_t>(s[m - 1]))
      return false;
    // Drops the 4 prefix bytes and the check byte: 11 enciphered bytes leave 6 of text.
    text = s.substr(4, m - 5);
    return true;
  }

private:
  // Gives two words for each message byte. The new b is built from the new a, so the two lines
  // cannot change places. With a = 1, b = 2 and start 0 the first word is 2, a becomes 12, b
  // becomes 14 rotated by 12 = 57344, and the second word is 688130.
  std::vector<uint32_t> Schedule(size_t m) const {
    std::vector<uint32_t> w(2 * m);
    uint32_t a = a_, b = b_, f = s_;
    for (auto &word : w) {
      f += a * b;
      word = f;
      a = std::rotl(a + b, static_cast<int>(b % 32));
      b = std::rotl(b + a, static_cast<int>(a % 32));
    }
    return w;
  }
  // Byte j of the 8 that belong to position i, low byte first: i = 3, j = 5 is the second lowest
  // byte of w[7].
  static uint8_t KeyByte(const std::vector<uint32_t> &w, size_t i, int j) {
    return static_cast<uint8_t>(w[2 * i + j / 4] >> (8 * (j % 4)));
  }
  // Adds modulo 256, then rotates by the low 3 bits of r. With r = 9, k = 0x11 and v = 0xF0 the
  // sum wraps to 0x01 and turns into 0x80; D takes 0x80 back to 0x01 and then to 0xF0.
  uint8_t E(uint8_t r, uint8_t k, uint8_t v) const { return m_right[r % 8][static_cast<uint8_t>(v + k)]; }
  uint8_t D(uint8_t r, uint8_t k, uint8_t t) const { return static_cast<uint8_t>(m_left[r % 8][t] - k); }
  // Byte j of the word pairs with byte 3 - j in SwapB. Both results are 0 to 255, so the callers
  // reduce them modulo the message size.
  size_t SwapA(const std::vector<uint32_t> &w, size_t i, int j) const {
    return m_right[i % 8][static_cast<uint8_t>(w[i] >> (8 * j))];
  }
  size_t SwapB(const std::vector<uint32_t> &w, size_t i, int j) const {
    return m_left[i % 8][static_cast<uint8_t>(w[i] >> (8 * (3 - j)))];
  }

  uint32_t a_, b_, s_;
  uint8_t m_right[8][256];
  uint8_t m_left[8][256];
};

constexpr CreditLogonConstants kConstants{0x428A2F98u, 0x71374491u, 0xB5C0FBCFu};
// 2026 * 100000 + 12 * 1000 + 14 * 10 + 1.
constexpr uint32_t kMonday14Dec2026 = 202612141;

std::string RandomText(std::mt19937 &gen, size_t n) {
  std::string s(n, '\0');
  for (char &c : s)
    c = static_cast<char>(gen() & 0xFF);
  return s;
}

// The cipher can be neither copied nor moved; returning it works because the object is built
// directly in the caller's variable.
ps6LogonCipher MakeCipher(uint32_t b = kMonday14Dec2026) { return ps6LogonCipher(kConstants, b); }

TEST(Ps6LogonCipherTest, MatchesThePlainConstructionBothWays) {
  const ps6LogonCipher cipher = MakeCipher();
  const Reference reference(kConstants.key_word_a, kMonday14Dec2026, kConstants.start);
  std::mt19937 gen(7);
  // Size 1 gives the smallest message that Decrypt takes, 6 bytes; the sizes from 255 up give
  // messages longer than the range of a swap index.
  for (size_t n : {1u, 2u, 3u, 7u, 8u, 63u, 255u, 256u, 1024u, 2100u}) {
    const std::string text = RandomText(gen, n);
    std::string fixed;
    ASSERT_TRUE(cipher.EncryptFixed(text, fixed)) << n;
    EXPECT_EQ(reference.Encrypt(kConstants.fixed_prefix, text), fixed) << n;

    std::string random;
    // The random prefix is unknown here, so the result is checked by deciphering it with the
    // reference, not by comparing bytes.
    ASSERT_TRUE(cipher.Encrypt(text, random)) << n;
    ASSERT_EQ(n + 5, random.size());
    std::string back;
    ASSERT_TRUE(reference.Decrypt(random, back)) << n;
    EXPECT_EQ(text, back) << n;
    back.clear();
    ASSERT_TRUE(cipher.Decrypt(reference.Encrypt(0x01020304u, text), back)) << n;
    EXPECT_EQ(text, back) << n;
  }
}

TEST(Ps6LogonCipherTest, KnownVectorOfTheDefaultConstants) {
  // Pins the construction and the defaults that a server must share.
  const ps6LogonCipher cipher = MakeCipher();
  std::string out;
  ASSERT_TRUE(cipher.EncryptFixed("secret", out));
  EXPECT_EQ(std::string("\x0C\x7D\xDB\xA5\x3C\x2B\xE5\xA7\x7F\x20\x32", 11), out);
  // 15 characters make 20 enciphered bytes, so fold bytes 0 to 3 sum three bytes each and the
  // others two.
  EXPECT_EQ(0x28199FF1F8B5788Full, MakeLogonDigest(cipher, "secretchallenge"));
}

TEST(Ps6LogonCipherTest, FixedPrefixRepeatsRandomPrefixVaries) {
  const ps6LogonCipher cipher = MakeCipher();
  std::string a, b;
  ASSERT_TRUE(cipher.EncryptFixed("trader1", a));
  ASSERT_TRUE(cipher.EncryptFixed("trader1", b));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(cipher.Encrypt("trader1", a));
  ASSERT_TRUE(cipher.Encrypt("trader1", b));
  EXPECT_NE(a, b);
}

TEST(Ps6LogonCipherTest, RefusesEmptyShortAndAlteredInput) {
  const ps6LogonCipher cipher = MakeCipher();
  std::string out = "kept";
  EXPECT_FALSE(cipher.Encrypt("", out));
  EXPECT_FALSE(cipher.EncryptFixed("", out));
  EXPECT_FALSE(cipher.Decrypt("", out));
  EXPECT_FALSE(cipher.Decrypt("12345", out)); // an empty text's size
  // A refused call leaves the output as it was.
  EXPECT_EQ("kept", out);

  std::string enciphered;
  ASSERT_TRUE(cipher.EncryptFixed("the logon block of trader1", enciphered));
  // The check is a single byte, which a changed message can match by chance about once in 256; one
  // match among the 31 positions is therefore allowed.
  int accepted = 0;
  for (size_t i = 0; i < enciphered.size(); ++i) {
    std::string altered = enciphered;
    altered[i] = static_cast<char>(altered[i] ^ 0x5A);
    accepted += cipher.Decrypt(altered, out) ? 1 : 0;
  }
  EXPECT_LE(accepted, 1);

  // Either key word different: the check byte fails (a failed logon).
  const ps6LogonCipher tomorrow = MakeCipher(kMonday14Dec2026 + 11);
  // Adding 11 moves the day by 10 and the weekday by 1: 202612152 is Tuesday the 15th.
  EXPECT_FALSE(tomorrow.Decrypt(enciphered, out));
  ps6LogonCipher other_a(kConstants);
  other_a.SetKeyWords(kConstants.key_word_a + 1, kMonday14Dec2026);
  EXPECT_FALSE(other_a.Decrypt(enciphered, out));
}

TEST(Ps6LogonCipherTest, DigestIsTheEightByteFoldOfTheFixedEncipherment) {
  const ps6LogonCipher cipher = MakeCipher();
  const Reference reference(kConstants.key_word_a, kMonday14Dec2026, kConstants.start);
  // The sizes cover the fold's cases: "a" gives 6 bytes and leaves fold bytes 6 and 7 at 0, while
  // the longest gives 40, five for each fold byte.
  for (const std::string text : {"a", "pw", "password+challenge-0123456789abcdef"}) {
    const std::string e = reference.Encrypt(kConstants.fixed_prefix, text);
    std::array<uint8_t, 8> fold{};
    for (size_t i = 0; i < e.size(); ++i)
      fold[i % 8] = static_cast<uint8_t>(fold[i % 8] + static_cast<uint8_t>(e[i]));
    uint64_t expected = 0;
    for (int i = 0; i < 8; ++i)
      expected |= static_cast<uint64_t>(fold[i]) << (8 * i);
    EXPECT_EQ(expected, MakeLogonDigest(cipher, text)) << text;
  }
  EXPECT_EQ(0u, MakeLogonDigest(cipher, ""));
  EXPECT_NE(MakeLogonDigest(cipher, "pwchallenge1"), MakeLogonDigest(cipher, "pwchallenge2"));
}

TEST(Ps6LogonCipherTest, DateKeyWordOfANewYorkDate) {
  plat::SystemTime d;
  d.wYear = 2026;
  d.wMonth = 12;
  d.wDay = 14;
  d.wDayOfWeek = 1;
  EXPECT_EQ(kMonday14Dec2026, MakeDateKeyWord(d));
  d.wMonth = 1;
  d.wDay = 3;
  d.wDayOfWeek = 6;
  // A one-digit month and day keep their places: 202600000 + 1000 + 30 + 6.
  EXPECT_EQ(202601036u, MakeDateKeyWord(d));
}

TEST(Ps6LogonCipherTest, LogonBlockRoundTripsAndRefusesLeftovers) {
  const std::string block = BuildLogonBlock("TRADER1", 0x0102030405060708ull, "Tarv6Client id");
  std::string user, id;
  uint64_t digest = 0;
  ASSERT_TRUE(ParseLogonBlock(block, user, digest, id));
  EXPECT_EQ("TRADER1", user);
  EXPECT_EQ(0x0102030405060708ull, digest);
  EXPECT_EQ("Tarv6Client id", id);
  // The digest begins at 9, after a 2-byte count and the 7 characters of the user id.
  EXPECT_EQ(std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8), block.substr(9, 8)); // little-endian
  EXPECT_FALSE(ParseLogonBlock(block + "x", user, digest, id));
  EXPECT_FALSE(ParseLogonBlock(block.substr(0, block.size() - 1), user, digest, id));
  // 12 bytes end inside the digest, after 3 of its 8 bytes.
  EXPECT_FALSE(ParseLogonBlock(block.substr(0, 12), user, digest, id));
}

TEST(Ps6LogonCipherSettingsTest, ConstantsComeFromSecuritySettingsEachWithItsDefault) {
  testkit::StationEnv env;
  SetBugOutTraceLevel(4);
  EXPECT_EQ(CreditLogonConstants{}, GetCreditLogonConstants());
  ASSERT_TRUE(WriteIniString("Security", "CreditLogonKeyWordA", "0x10203040"));
  ASSERT_TRUE(WriteIniString("Security", "CreditLogonStart", "oops"));
  // Read again after the writes: the good value is taken, and the unreadable one falls back alone
  // without disturbing the others.
  const CreditLogonConstants c = GetCreditLogonConstants();
  EXPECT_EQ(0x10203040u, c.key_word_a);
  EXPECT_EQ(CreditLogonConstants{}.start, c.start);
  EXPECT_EQ(CreditLogonConstants{}.fixed_prefix, c.fixed_prefix);
  ASSERT_FALSE(env.debug_lines.empty()); // the unreadable value is named, not shown
  for (const auto &line : env.debug_lines)
    EXPECT_EQ(std::string::npos, line.find("oops")) << line;
}

} // namespace
} // namespace dov
