/*
 * Checks the cipher class from outside, through its public calls and one protected call opened by
 * a subclass. Id 3 is held to a second implementation written here and to one pinned ciphertext.
 * The other ids are checked by round trips, often between two instances, because their salts or
 * session keys differ from run to run. Each test gets its own fixture, whose environment supplies
 * the clock, settings and log file that the cipher code reads and writes. The instances are locals
 * of the tests, so none outlives its test, which matters because the platform provider is shared
 * between instances.
 */
#include "libdov/crypto/QelEncryptionAlgorithms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <set>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// These two values are also written out elsewhere: the pinned ciphertext in
// Id3FixedSaltBytesNeverChange was made with them, and KeysNeverReachTheLog searches the log for
// their hex digits. Change them only together with those strings.
constexpr uint32_t kKeyA = 0x01234567u;
constexpr uint32_t kKeyB = 0x89ABCDEFu;

std::string ToHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps c >> 4 within 0 to 15. Where plain char is signed, a byte such as 0xfb
  // would give a negative index.
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on each
// run and a failing case can be repeated. Each byte is the low 8 bits of one generated word, zero
// bytes included; n = 0 gives an empty string.
std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (auto &c : out)
    c = static_cast<char>(gen());
  return out;
}

// The search resumes one character after the start of a match, so overlapping matches count: "aa"
// is found twice in "aaa".
size_t CountOf(const std::string &text, const std::string &what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// Id 3 written straight from its description, without the key table or any
// of the toolbox's helpers, to check the toolbox's bytes against.
std::string ReferenceId3(std::string_view plain, uint32_t a, uint32_t b, uint32_t salt) {
  // The frame is the salt with its low byte first, the text, then a byte sum of both, so it is 5
  // bytes longer than the text. Salt 0xDEADBEEF with the text "a" gives EF BE AD DE 61, and the
  // sum 0x399 is cut to 99.
  std::string f;
  for (int i = 0; i < 4; ++i)
    f.push_back(static_cast<char>(salt >> (8 * i)));
  f.append(plain);
  uint8_t sum = 0;
  for (char c : f)
    sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
  f.push_back(static_cast<char>(sum));
  const size_t n = f.size();

  // Two words for each frame byte: the substitution uses all 2n of them, and the swaps further
  // down use the first n again.
  std::vector<uint32_t> w(2 * n);
  uint32_t s = kCipherStartId3;
  // The word is taken before a and b move on, and b is worked out from the new a, so these lines
  // cannot change places. With a = 1 and b = 2 the sum grows by 2, a becomes 3 rotated left by 2 =
  // 12, and b becomes 14 rotated left by 12 = 57344. All sums and products wrap at 32 bits.
  for (auto &word : w) {
    s += a * b;
    word = s;
    a = std::rotl(a + b, static_cast<int>(b % 32));
    b = std::rotl(b + a, static_cast<int>(a % 32));
  }
  // The substitution must run from front to back: f[j - 1] has already been replaced when byte j
  // reads it, so each byte is mixed with the enciphered one before it. The first byte has no
  // predecessor and goes in as it is.
  for (size_t j = 0; j < n; ++j) {
    const uint64_t g = w[2 * j] | static_cast<uint64_t>(w[2 * j + 1]) << 32;
    auto gen_byte = [g](unsigned k) { return static_cast<uint8_t>(g >> (8 * k)); };
    uint8_t x = static_cast<uint8_t>(f[j]);
    if (j > 0)
      x ^= static_cast<uint8_t>(f[j - 1]);
    // Eight rounds of adding one generator byte and rotating right by the low three bits of
    // another, picked by the shared table. For example x = 0x01 plus 0x02 is 0x03, and a rotation
    // byte of 9 turns by 1, giving 0x81.
    for (unsigned k = 0; k < 8; ++k) {
      x = static_cast<uint8_t>(x + gen_byte(k));
      x = std::rotr(x, gen_byte(kCipherRotationBytesId3[k]) % 8);
    }
    f[j] = static_cast<char>(x);
  }
  // Four swaps for each frame byte, starting only when the whole frame has been substituted.
  // Positions come from the generator words and the length, not from the text, so one key and
  // length always give the same permutation. Later swaps move bytes that earlier ones placed, so
  // their order counts. A position is one byte reduced by n: 43 in a frame of 10 means place 3,
  // and in a frame longer than 256 bytes only the first 256 places take part.
  for (size_t j = 0; j < n; ++j) {
    for (unsigned k = 0; k < 4; ++k) {
      const uint8_t p = std::rotr(static_cast<uint8_t>(w[j] >> (8 * k)), static_cast<int>(j % 8));
      const uint8_t q = std::rotl(static_cast<uint8_t>(w[j] >> (8 * (3 - k))), static_cast<int>(j % 8));
      std::swap(f[p % n], f[q % n]);
    }
  }
  return f;
}

// GoogleTest builds a new fixture for each test, so the clock set by one test is not carried over
// to the next. m_env is constructed before SetUp runs, so the log calls there already find the
// environment in place.
class CipherTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(3);
    CreateBugFileIfMissing();
  }
  std::string Log() const { return testkit::ReadAll(GetBugFilePath()); }
  // New York 23:59:59 on Monday 5 January 2026, or one second past midnight.
  void SetNewYorkTime(bool after_midnight) {
    // The two moments are two seconds apart and both fall on 6 January in UTC: 04:59:59 and
    // 05:00:01. Only the New York date changes between them, so a cipher that took the UTC date
    // would not pass the id 1 test.
    plat::SystemTime st;
    st.wYear = 2026;
    st.wMonth = 1;
    st.wDay = 6; // UTC, five hours ahead of New York in January
    st.wHour = after_midnight ? 5 : 4;
    st.wMinute = after_midnight ? 0 : 59;
    st.wSecond = after_midnight ? 1 : 59;
    m_env.clock.SetUtc(st);
  }

  testkit::StationEnv m_env;
};

TEST_F(CipherTest, TextFormsAreBase64WithoutPaddingAndTheirOwnLastCharacters) {
  struct Case {
    const char *bytes;
    const char *dash;
    const char *dot;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg", "Zg"},
      {"fo", "Zm8", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+-+-", "._._"}, // standard: "+/+/"
  };
  // The last row is 62, 63, 62, 63 in six-bit groups, the two values on which the alphabets
  // differ. The table's byte strings end at their first zero byte, so inputs holding zeros are
  // left to the round trip over random bytes.
  for (const auto &c : cases) {
    EXPECT_EQ(CQelEncryptionAlgorithms::EncodeBase64Dash(c.bytes), c.dash) << c.bytes;
    EXPECT_EQ(CQelEncryptionAlgorithms::EncodeBase64Dot(c.bytes), c.dot) << c.bytes;
  }
}

TEST_F(CipherTest, TextFormsRoundTripAnyBytes) {
  for (size_t n = 0; n < 70; ++n) {
    const std::string bytes = RandomBytes(n, static_cast<uint32_t>(n));
    const std::string dash = CQelEncryptionAlgorithms::EncodeBase64Dash(bytes);
    const std::string dot = CQelEncryptionAlgorithms::EncodeBase64Dot(bytes);
    // This is 4n/3 rounded up, the length without padding: 1 byte takes 2 characters, 2 take 3, 3
    // take 4 and 4 take 6.
    EXPECT_EQ(dash.size(), (4 * n + 2) / 3);
    EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dash(dash), bytes) << n;
    EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dot(dot), bytes) << n;
  }
}

TEST_F(CipherTest, DecodingTakesStrangersAsZeroAndDropsALoneLastCharacter) {
  // A single character left over carries six bits, too few for a byte, and is dropped. In "A=="
  // each "=" counts as a zero digit, so three characters give 18 bits and two zero bytes come out.
  EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dash("Zm9vZ"), "foo");
  EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dash("Z"), "");
  EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dash("A=="), std::string(2, '\0'));
  EXPECT_EQ(CQelEncryptionAlgorithms::DecodeBase64Dot("*"), "");
  // "/" belongs to neither alphabet, "-" not to the dot one.
  EXPECT_EQ(ToHex(CQelEncryptionAlgorithms::DecodeBase64Dash("+/+/")), "f80f80");
  // Here "-" counts as 0 and "_" as 63: the bits 000000 111111 000000 111111 regroup to 03 f0 3f.
  EXPECT_EQ(ToHex(CQelEncryptionAlgorithms::DecodeBase64Dot("-_-_")), "03f03f");
}

TEST_F(CipherTest, OnlyOwnCipherIdsCanBeSetAndARefusalLeavesTheInstanceNotReady) {
  CQelEncryptionAlgorithms c;
  EXPECT_EQ(c.GetAlgorithm(), 0u);
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  EXPECT_TRUE(c.IsReady());
  // Id 4 is refused here although it exists, because Init selects it. A refused call leaves the
  // old id in GetAlgorithm, so that getter alone does not show whether the instance can be used;
  // IsReady does.
  for (uint32_t id : {0u, 4u, 6u, 255u}) {
    EXPECT_FALSE(c.SetAlgorithm(id, kKeyA, kKeyB)) << id;
    EXPECT_FALSE(c.IsReady()) << id;
    EXPECT_EQ(c.GetAlgorithm(), 3u) << id;
  }
  std::string out;
  EXPECT_FALSE(c.Encrypt("text", out));
  for (uint32_t id : {1u, 2u, 3u, 5u})
    EXPECT_TRUE(c.SetAlgorithm(id, kKeyA, kKeyB)) << id;
}

// One string passes through all the refused calls and is compared once at the end, so a write by
// any of them would show.
TEST_F(CipherTest, EmptyInputAndNoSelectionAreRefused) {
  std::string out = "unchanged";
  CQelEncryptionAlgorithms none;
  EXPECT_FALSE(none.Encrypt("text", out));
  EXPECT_FALSE(none.Decrypt("text", out));
  for (uint32_t id : {1u, 2u, 3u, 5u}) {
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(id, kKeyA, kKeyB));
    EXPECT_FALSE(c.Encrypt("", out)) << id;
    EXPECT_FALSE(c.Decrypt("", out)) << id;
  }
  CQelEncryptionAlgorithms rc2;
  // Init(false) gives this instance a session key, so the refusal that follows comes from the
  // empty text and not from a missing key.
  ASSERT_TRUE(rc2.Init(false));
  EXPECT_FALSE(rc2.Encrypt("", out));
  EXPECT_EQ(out, "unchanged");
}

TEST_F(CipherTest, CiphertextSizesFollowTheFrame) {
  struct Id {
    uint32_t id;
    size_t overhead;
    bool text;
  } ids[] = {{1, 5, true}, {2, 5, true}, {3, 5, false}, {5, 3, true}};
  // One byte of text makes a frame of 6 under id 1, hence 8 characters, and a frame of 4 under id
  // 5, hence 6 characters; id 3 returns the frame's raw bytes. The lengths 2043 and 2044 lie on
  // either side of the key table's limit for id 3.
  for (const auto &id : ids) {
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(id.id, kKeyA, kKeyB));
    for (size_t n : {1u, 2u, 3u, 4u, 100u, 2043u, 2044u, 5000u}) {
      const std::string plain = RandomBytes(n, static_cast<uint32_t>(n));
      std::string cipher;
      std::string back;
      ASSERT_TRUE(c.Encrypt(plain, cipher)) << id.id << "/" << n;
      const size_t frame = n + id.overhead;
      EXPECT_EQ(cipher.size(), id.text ? (4 * frame + 2) / 3 : frame) << id.id << "/" << n;
      ASSERT_TRUE(c.Decrypt(cipher, back)) << id.id << "/" << n;
      EXPECT_EQ(back, plain) << id.id << "/" << n;
    }
  }
}

// The key stays the same between the two calls, so the salt has to make the difference. Reading
// back the second text shows that the salt travels inside the ciphertext and is not remembered by
// the instance.
TEST_F(CipherTest, TheSameTextEnciphersDifferentlyEachTime) {
  for (uint32_t id : {1u, 2u, 3u, 5u}) {
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(id, kKeyA, kKeyB));
    std::string first;
    std::string second;
    std::string back;
    ASSERT_TRUE(c.Encrypt("SIGNON trader", first));
    ASSERT_TRUE(c.Encrypt("SIGNON trader", second));
    EXPECT_NE(first, second) << id;
    ASSERT_TRUE(c.Decrypt(second, back));
    EXPECT_EQ(back, "SIGNON trader");
  }
}

TEST_F(CipherTest, AnotherKeyCannotRead) {
  CQelEncryptionAlgorithms ours;
  CQelEncryptionAlgorithms theirs;
  ASSERT_TRUE(ours.SetAlgorithm(3, kKeyA, kKeyB));
  ASSERT_TRUE(theirs.SetAlgorithm(3, kKeyA, kKeyB + 1));
  std::string cipher;
  std::string back;
  ASSERT_TRUE(ours.Encrypt_Id_3_FixedSalt("order 1", cipher));
  // A wrong key may still pass the one-byte check by chance, so a true result is allowed as long
  // as the text is not the original. The fixed salt makes the outcome the same on each run.
  EXPECT_FALSE(theirs.Decrypt(cipher, back) && back == "order 1");
}

TEST_F(CipherTest, Id3MatchesItsDescriptionThroughTheTableAndWithout) {
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  // 2043 bytes is the longest message the key table covers; frames (the
  // message and five bytes) of 32, 33, 255 and 256 bytes are where the
  // swap positions' reduction changes its way.
  for (size_t n : {1u, 7u, 27u, 28u, 100u, 250u, 251u, 300u, 2043u, 2044u, 4000u, 9986u}) {
    // Enciphering needs the fixed salt to be comparable byte for byte. Deciphering is given a
    // frame with a different salt, since Decrypt must take the salt from the frame. The boundary
    // frames come from texts of 27, 28, 250 and 251 bytes.
    const std::string plain = RandomBytes(n, static_cast<uint32_t>(n) + 7);
    std::string cipher;
    ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt(plain, cipher));
    EXPECT_EQ(cipher, ReferenceId3(plain, kKeyA, kKeyB, kCipherFixedSaltId3)) << n;
    std::string back;
    ASSERT_TRUE(c.Decrypt(ReferenceId3(plain, kKeyA, kKeyB, 0xDEADBEEFu), back)) << n;
    EXPECT_EQ(back, plain) << n;
  }
}

// A frame length's permutation is worked out once per key and kept: the
// frames after the first of a length, and the same lengths under a new key,
// must still be the reference cipher's bytes.
TEST_F(CipherTest, Id3RepeatedLengthsAndANewKeyStillMatchTheReference) {
  CQelEncryptionAlgorithms c;
  struct Step {
    uint32_t a, b;
    size_t n;
  } steps[] = {{kKeyA, kKeyB, 20},   {kKeyA, kKeyB, 300}, {kKeyA, kKeyB, 20},  {kKeyA, kKeyB, 300},
               {kKeyA, kKeyB, 2043}, {kKeyB, kKeyA, 20},  {kKeyB, kKeyA, 300}, {kKeyB, kKeyA, 2043}};
  // key starts at 0, which is neither step's first word, so the first step sets the key. After
  // that SetAlgorithm runs only when the key changes, leaving whatever the instance keeps in use
  // between steps. The second key is the first with its words exchanged: a * b is equal, so the
  // first generator word is too, and the streams part from the second word on.
  uint32_t seed = 1;
  uint32_t key = 0;
  for (const Step &step : steps) {
    if (step.a != key) {
      ASSERT_TRUE(c.SetAlgorithm(3, step.a, step.b));
    }
    key = step.a;
    const std::string plain = RandomBytes(step.n, ++seed);
    std::string cipher;
    ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt(plain, cipher));
    EXPECT_EQ(cipher, ReferenceId3(plain, step.a, step.b, kCipherFixedSaltId3)) << step.n << " bytes, step " << seed;
    std::string back;
    // The running seed doubles as the salt here, so each deciphered frame carries a different one.
    ASSERT_TRUE(c.Decrypt(ReferenceId3(plain, step.a, step.b, seed), back)) << step.n;
    EXPECT_EQ(back, plain) << step.n;
  }
}

// One instance over many frames, as a link's or a journal's: every frame
// must be the reference cipher's bytes, whatever the key, the length (within
// the key table and beyond it, up to 70,000 bytes), the order of lengths and
// where the text lies in memory.
TEST_F(CipherTest, Id3MatchesTheReferenceOverRandomKeysLengthsAndAlignments) {
  // A fixed seed makes the keys, lengths and texts the same on each run; the round and frame
  // numbers in a failure message are enough to find the case again.
  std::mt19937 gen(20261229);
  for (int round = 0; round < 3; ++round) {
    const uint32_t a = gen();
    const uint32_t b = gen();
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(3, a, b));
    for (int i = 0; i < 400; ++i) {
      // Mostly frames the key table covers (up to 2043 bytes of text), its
      // last lengths often, now and then one beyond it up to 70,000.
      const size_t n = i % 50 == 49 ? 2044 + gen() % (70000 - 2043)
                       : i % 7 == 0 ? 2030 + gen() % 14
                       : i % 3 == 0 ? 1 + gen() % 40
                                    : 1 + gen() % 2043;
      // The text starts 0 to 15 bytes into its buffer, which varies its alignment for code that
      // reads several bytes at once. The buffers are named strings because the views taken from
      // them must not outlive them.
      const size_t offset = static_cast<size_t>(i) % 16;
      const std::string buffer = RandomBytes(offset + n, gen());
      const std::string_view plain = std::string_view(buffer).substr(offset);
      std::string cipher;
      ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt(plain, cipher)) << i;
      ASSERT_EQ(cipher, ReferenceId3(plain, a, b, kCipherFixedSaltId3))
          << "round " << round << " frame " << i << ", " << n << " bytes";
      const std::string enciphered = std::string(offset, 'x') + ReferenceId3(plain, a, b, gen());
      std::string back;
      ASSERT_TRUE(c.Decrypt(std::string_view(enciphered).substr(offset), back)) << i;
      ASSERT_EQ(back, plain) << "round " << round << " frame " << i << ", " << n << " bytes";
    }
    // Asked again of an instance that has already handled 400 frames: an empty input must still
    // leave out alone, whatever the instance has kept from its work.
    std::string out = "kept";
    EXPECT_FALSE(c.Encrypt("", out));
    EXPECT_FALSE(c.Decrypt("", out));
    EXPECT_EQ(out, "kept");
  }
}

// Id 5 shares id 3's key table and its step constants: one instance over
// many texts and a fresh one for each text read each other's texts.
TEST_F(CipherTest, Id5InstancesReadEachOthersTextsOverManyLengths) {
  // There is no second implementation of id 5 in this test program, so agreement between two
  // instances stands in for it. The kept one carries its state from text to text and the fresh one
  // has none, so stale state in the kept one shows as a mismatch in either direction.
  std::mt19937 gen(5);
  CQelEncryptionAlgorithms kept;
  ASSERT_TRUE(kept.SetAlgorithm(5, kKeyA, kKeyB));
  for (int i = 0; i < 120; ++i) {
    const std::string plain = RandomBytes(1 + gen() % 2500, gen());
    CQelEncryptionAlgorithms fresh;
    ASSERT_TRUE(fresh.SetAlgorithm(5, kKeyA, kKeyB));
    std::string text;
    std::string back;
    ASSERT_TRUE(kept.Encrypt(plain, text));
    ASSERT_TRUE(fresh.Decrypt(text, back));
    ASSERT_EQ(back, plain) << i;
    ASSERT_TRUE(fresh.Encrypt(plain, text));
    ASSERT_TRUE(kept.Decrypt(text, back));
    ASSERT_EQ(back, plain) << i;
  }
}

// Several texts enciphered together (their substitutions side by side)
// must each be what enciphering it alone makes: lots of one to nine texts,
// of equal and of different lengths, within the key table and beyond it,
// lying one after another in one buffer at any offset.
TEST_F(CipherTest, TextsEncipheredTogetherAreEachWhatItsOwnEncryptionMakes) {
  std::mt19937 gen(424242);
  for (int round = 0; round < 2; ++round) {
    const uint32_t a = gen();
    const uint32_t b = gen();
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(3, a, b));
    for (int lot = 0; lot < 120; ++lot) {
      // Lots run from 1 to 9 texts in turn, so groups of different sizes and their remainders are
      // met.
      const size_t count = 1 + static_cast<size_t>(lot) % 9;
      // Each fifth lot has one common length; 0 means that the lengths are drawn one by one below.
      // There the first matching line wins: lengths of 2040 to 2047 straddle the key table's
      // limit, and a long third text puts one that the table cannot cover among others that it
      // may.
      const size_t same = lot % 5 == 0 ? 1 + gen() % 300 : 0;
      std::vector<size_t> lengths;
      for (size_t i = 0; i < count; ++i)
        lengths.push_back(same                     ? same
                          : lot % 11 == 10         ? 2040 + gen() % 8
                          : i == 2 && lot % 7 == 3 ? 2044 + gen() % 20000
                          : lot % 3 == 0           ? 1 + gen() % 40
                                                   : 1 + gen() % 2043);
      const size_t offset = static_cast<size_t>(lot) % 16;
      size_t total = offset;
      for (size_t n : lengths)
        total += n;
      const std::string buffer = RandomBytes(total, gen());
      std::vector<std::string_view> plains;
      // i++ inside the step moves on both the offset and the index, after the view has been taken.
      // With offset 3 and lengths 5 and 7 the views start at 3 and 8, without a gap, so reading
      // past one text would take in bytes of the next.
      for (size_t i = 0, at = offset; i < count; at += lengths[i++])
        plains.push_back(std::string_view(buffer).substr(at, lengths[i]));

      std::vector<std::string> together(count);
      ASSERT_TRUE(c.Encrypt_Id_3_FixedSaltEach(plains, together)) << lot;
      for (size_t i = 0; i < count; ++i) {
        std::string alone;
        ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt(plains[i], alone));
        ASSERT_EQ(together[i], alone) << "lot " << lot << " text " << i << ", " << lengths[i] << " bytes";
        ASSERT_EQ(together[i], ReferenceId3(plains[i], a, b, kCipherFixedSaltId3)) << lot << " " << i;
      }
      // With their own salts: each reads back, and no two are alike.
      ASSERT_TRUE(c.EncryptEach(plains, together)) << lot;
      // Short random texts can be equal within a lot, so the set would come out smaller than count
      // if two equal texts were given the same salt.
      std::set<std::string> distinct;
      for (size_t i = 0; i < count; ++i) {
        std::string back;
        ASSERT_EQ(together[i].size(), plains[i].size() + 5);
        ASSERT_TRUE(c.Decrypt(together[i], back)) << lot << " " << i;
        ASSERT_EQ(back, plains[i]) << lot << " " << i;
        distinct.insert(together[i]);
      }
      EXPECT_EQ(distinct.size(), count) << lot;
    }
  }
}

TEST_F(CipherTest, TextsEncipheredTogetherUnderEveryIdAndWhatIsRefused) {
  const std::vector<std::string_view> plains = {"first text", "a second, longer text", "3"};
  for (uint32_t id : {1u, 2u, 3u, 5u}) {
    CQelEncryptionAlgorithms c;
    ASSERT_TRUE(c.SetAlgorithm(id, kKeyA, kKeyB)) << id;
    std::vector<std::string> outs(plains.size());
    ASSERT_TRUE(c.EncryptEach(plains, outs)) << id;
    for (size_t i = 0; i < plains.size(); ++i) {
      std::string back;
      ASSERT_TRUE(c.Decrypt(outs[i], back)) << id << " " << i;
      EXPECT_EQ(back, plains[i]) << id;
    }
    // Only id 3 has the fixed-salt form; under the other ids the call is refused. The result
    // strings are reused from here on, so their contents no longer matter.
    EXPECT_EQ(c.Encrypt_Id_3_FixedSaltEach(plains, outs), id == 3) << id;
    std::vector<std::string> fewer(2);
    EXPECT_FALSE(c.EncryptEach(plains, fewer)) << id;
    const std::vector<std::string_view> with_empty = {"x", "", "y"};
    EXPECT_FALSE(c.EncryptEach(with_empty, outs)) << id;
    // A lot of no texts succeeds, while an empty text within a lot makes the whole call fail.
    EXPECT_TRUE(c.EncryptEach({}, {})) << id;
  }
  CQelEncryptionAlgorithms none;
  std::vector<std::string> outs(plains.size());
  EXPECT_FALSE(none.EncryptEach(plains, outs));
}

// A caller that frames what it deciphers asks for room before the text;
// the text behind the room must be what Decrypt gives, for every id, room
// and length, and a refusal the same.
class CipherWithRoom : public CQelEncryptionAlgorithms {
public:
  using CQelEncryptionAlgorithms::DecryptBehind;
};

// Decrypt is the yardstick: for each ciphertext DecryptBehind must give the same verdict and the
// same text, moved back by room zero bytes.
TEST_F(CipherTest, DecipheringBehindRoomGivesDecryptsTextAfterTheRoom) {
  std::mt19937 gen(31);
  for (uint32_t id : {1u, 2u, 3u, 5u}) {
    CipherWithRoom c;
    ASSERT_TRUE(c.SetAlgorithm(id, kKeyA, kKeyB));
    for (size_t n : {1u, 2u, 7u, 8u, 9u, 100u, 251u, 2043u, 2044u, 5000u}) {
      const std::string plain = RandomBytes(n, gen());
      std::string cipher;
      ASSERT_TRUE(c.Encrypt(plain, cipher));
      std::string damaged = cipher;
      // The damaged ciphertext may still be accepted: id 5 has no check byte, and a changed frame
      // can pass a check by chance. So the test does not expect a refusal but records what Decrypt
      // did and asks the same of DecryptBehind.
      damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
      std::string expected_damaged = "unset";
      const bool damaged_reads = c.Decrypt(damaged, expected_damaged);
      for (size_t room : {0u, 1u, 3u, 4u, 5u, 8u, 12u}) {
        // The old content must be replaced, not appended to; a refusal, in contrast, has to leave
        // the string as it was.
        std::string out = "old";
        ASSERT_TRUE(c.DecryptBehind(cipher, room, out)) << id << " " << n << " " << room;
        EXPECT_EQ(out, std::string(room, '\0') + plain) << id << " " << n << " " << room;
        std::string refused = "kept";
        EXPECT_EQ(c.DecryptBehind(damaged, room, refused), damaged_reads) << id << " " << n << " " << room;
        EXPECT_EQ(refused, damaged_reads ? std::string(room, '\0') + expected_damaged : "kept") << id << " " << n;
      }
    }
  }
  CipherWithRoom none;
  std::string out = "kept";
  EXPECT_FALSE(none.DecryptBehind("abc", 8, out));
  EXPECT_EQ(out, "kept");
}

// Journals written by earlier runs and every peer depend on these bytes.
TEST_F(CipherTest, Id3FixedSaltBytesNeverChange) {
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  std::string cipher;
  ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt("hello", cipher));
  // Ten bytes: 4 of salt, 5 of text and the check byte. ReferenceId3 reads the same shared
  // constants as the cipher, so changing one of those would alter both sides alike and pass the
  // comparison tests. This literal is what catches such a change.
  EXPECT_EQ(ToHex(cipher), "51f8cf2a789ae8937ac9");
  std::string again;
  ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt("hello", again));
  EXPECT_EQ(again, cipher);

  ASSERT_TRUE(c.SetAlgorithm(5, kKeyA, kKeyB));
  EXPECT_FALSE(c.Encrypt_Id_3_FixedSalt("hello", cipher)) << "id 3 only";
}

TEST_F(CipherTest, OneChangedByteIsCaughtByTheCheckByte) {
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  std::string cipher;
  ASSERT_TRUE(c.Encrypt_Id_3_FixedSalt("an order for 100 shares", cipher));
  int accepted = 0;
  // Undoing the chain, a changed byte upsets its own place and the one after it, which was mixed
  // with it. Adding 0x80 shifts that second byte by exactly 128, so the sum still matches only if
  // the first also moves by 128. The key and salt are fixed, so the count is the same on each run.
  for (size_t i = 0; i < cipher.size(); ++i) {
    for (int delta : {1, 0x80}) {
      std::string bad = cipher;
      bad[i] = static_cast<char>(bad[i] + delta);
      std::string back;
      if (c.Decrypt(bad, back)) {
        ++accepted;
        // Even an accepted frame must not read as the original, or the change would have gone
        // unnoticed.
        EXPECT_NE(back, "an order for 100 shares");
      }
    }
  }
  // A changed frame passes only when its byte sum happens to match.
  EXPECT_LE(accepted, 2);
  std::string back;
  EXPECT_FALSE(c.Decrypt(cipher.substr(0, 5), back)) << "shorter than salt and check byte";
}

TEST_F(CipherTest, Id5HasNoCheckByteAndReturnsWhatTheBytesSay) {
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(5, kKeyA, kKeyB));
  std::string cipher;
  ASSERT_TRUE(c.Encrypt("quote logon", cipher));
  int altered = 0;
  for (size_t i = 0; i < cipher.size(); ++i) {
    std::string bad = cipher;
    // The replacement stays within the alphabet and differs from the character it replaces.
    bad[i] = bad[i] == 'A' ? 'B' : 'A';
    std::string back;
    ASSERT_TRUE(c.Decrypt(bad, back)) << i;
    if (back != "quote logon")
      ++altered;
  }
  // Not each change has to reach the text. The frame of 14 bytes takes 19 characters, which hold
  // 114 bits for 112, so the last character has two spare bits; a change can also fall on the salt
  // alone.
  EXPECT_GT(altered, 0);
  std::string back;
  EXPECT_FALSE(c.Decrypt("AAAA", back)) << "3 bytes: salt only";
}

TEST_F(CipherTest, Id1TextsBelongToTheirNewYorkDay) {
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(1, kKeyA, kKeyB));
  SetNewYorkTime(false);
  // Eight ciphertexts and a threshold are used because the salts are random: a text from yesterday
  // may pass the check by chance, though it must then read differently.
  std::vector<std::string> ciphers(8);
  for (auto &cipher : ciphers)
    ASSERT_TRUE(c.Encrypt("password text", cipher));
  std::string back;
  ASSERT_TRUE(c.Decrypt(ciphers[0], back));
  EXPECT_EQ(back, "password text");

  // The clock moves without a new SetAlgorithm call, so the date has to be read when a text is
  // enciphered or deciphered and not once when the key is set.
  SetNewYorkTime(true);
  int refused = 0;
  for (const auto &cipher : ciphers) {
    if (!c.Decrypt(cipher, back)) {
      ++refused;
    } else {
      EXPECT_NE(back, "password text");
    }
  }
  EXPECT_GE(refused, 6);
  std::string today;
  ASSERT_TRUE(c.Encrypt("password text", today));
  ASSERT_TRUE(c.Decrypt(today, back));
  EXPECT_EQ(back, "password text");
}

TEST_F(CipherTest, Ids1And2AreDifferentCiphers) {
  CQelEncryptionAlgorithms one;
  CQelEncryptionAlgorithms two;
  ASSERT_TRUE(one.SetAlgorithm(1, kKeyA, kKeyB));
  ASSERT_TRUE(two.SetAlgorithm(2, kKeyA, kKeyB));
  int read_by_other = 0;
  for (int i = 0; i < 8; ++i) {
    std::string cipher;
    std::string back;
    ASSERT_TRUE(one.Encrypt("same text", cipher));
    // Id 2 may accept a text of id 1 by chance; only getting the original back counts as reading
    // it.
    if (two.Decrypt(cipher, back) && back == "same text")
      ++read_by_other;
  }
  EXPECT_EQ(read_by_other, 0);
}

// ---- RC2 sessions -------------------------------------------------------------

struct Rc2Session {
  CQelEncryptionAlgorithms server;
  CQelEncryptionAlgorithms client;

  // The order is fixed by what each step needs: the server's pair gives the blob, the client's
  // session key is wrapped under it, and the server has no RC2 key until it unwraps that. Each &&
  // stops at the first failure, so no later step runs on a missing key. Both sides must set the
  // same effective length.
  bool Logon(uint32_t bits = 128) {
    server.SetInstanceName("server");
    client.SetInstanceName("client");
    std::string wrapped;
    return server.Init(true) && !server.GetPublicKeyBlob().empty() && client.Init(false) &&
           client.Import_RSA_Key(server.GetPublicKeyBlob(), wrapped) && server.ImportSessionKey(wrapped) &&
           server.SetEffectiveRC2_KeyLen(bits) && client.SetEffectiveRC2_KeyLen(bits);
  }
};

TEST_F(CipherTest, Rc2SessionKeyTravelsUnderRsaAndCarriesTextBothWays) {
  Rc2Session s;
  ASSERT_TRUE(s.Logon());
  EXPECT_EQ(s.server.GetAlgorithm(), 4u);
  EXPECT_EQ(s.server.GetEffectiveRC2_KeyBits(), 128u);
  EXPECT_EQ(CQelEncryptionAlgorithms::GetRC2_KeyLenCapability(), 128u);
  for (size_t n : {1u, 8u, 9u, 1000u}) {
    const std::string plain = RandomBytes(n, 3);
    std::string cipher;
    std::string back;
    ASSERT_TRUE(s.client.Encrypt(plain, cipher));
    // Padding adds 1 to 8 bytes, so a text that already fills its blocks grows by a whole one: 1
    // byte gives 8, 8 give 16, 9 give 16 and 1000 give 1008.
    EXPECT_EQ(cipher.size(), n / 8 * 8 + 8);
    ASSERT_TRUE(s.server.Decrypt(cipher, back));
    EXPECT_EQ(back, plain);
    ASSERT_TRUE(s.server.Encrypt(plain, cipher));
    ASSERT_TRUE(s.client.Decrypt(cipher, back));
    EXPECT_EQ(back, plain);
  }
  std::string back;
  // Seven bytes are not a whole block. The log line must carry the instance name and the input
  // size, which tell apart the two ends of a session.
  EXPECT_FALSE(s.server.Decrypt("1234567", back));
  EXPECT_THAT(Log(), HasSubstr("CQelEncryptionAlgorithms[server]::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4() "
                               "CryptDecrypt error 80090004 input data size 7"));
}

TEST_F(CipherTest, KeyExchangeRefusesWhatAPeerMustNotSend) {
  Rc2Session s;
  ASSERT_TRUE(s.server.Init(true));
  ASSERT_TRUE(s.client.Init(false));
  std::string wrapped;
  EXPECT_FALSE(s.client.Import_RSA_Key("not a key", wrapped));
  // The failure mark does not disable the instance: the same client imports the proper blob next.
  EXPECT_TRUE(s.client.HasFailed());
  ASSERT_TRUE(s.client.Import_RSA_Key(s.server.GetPublicKeyBlob(), wrapped));

  // A key in clear is not a session key the server takes.
  std::string plain_key = std::string("\x08\x02\x00\x00\x02\x66\x00\x00\x10\x00\x00\x00", 12) + std::string(16, 'k');
  // The literal's length of 12 is given because it holds zero bytes; without it the string would
  // end at the first of them.
  EXPECT_FALSE(s.server.ImportSessionKey(plain_key));
  std::string corrupt = wrapped;
  corrupt[20] = static_cast<char>(corrupt[20] ^ 1);
  EXPECT_FALSE(s.server.ImportSessionKey(corrupt));
  // Neither refused blob may leave a key behind, and the server must still take the right one
  // afterwards.
  EXPECT_FALSE(s.server.HasRC2_Key());
  EXPECT_TRUE(s.server.ImportSessionKey(wrapped));

  CQelEncryptionAlgorithms own;
  ASSERT_TRUE(own.SetAlgorithm(3, kKeyA, kKeyB));
  EXPECT_FALSE(own.ImportSessionKey(wrapped));
  EXPECT_FALSE(own.Import_RSA_Key(s.server.GetPublicKeyBlob(), wrapped));
  EXPECT_FALSE(own.HasFailed()) << "refused silently below id 4";
}

TEST_F(CipherTest, EnsuringTheKeyLengthKeepsAStrongKeyAndRefusesAWeakOneByDefault) {
  Rc2Session s;
  ASSERT_TRUE(s.Logon());
  std::string before;
  ASSERT_TRUE(s.client.Encrypt("x", before));
  EXPECT_TRUE(s.client.EnsureRC2_KeyLenCapability(128));
  std::string after;
  ASSERT_TRUE(s.client.Encrypt("x", after));
  // RC2 texts carry no salt, so under one key the same text gives the same bytes. Equal
  // ciphertexts therefore show that the key was not replaced.
  EXPECT_EQ(after, before) << "same key kept";
  EXPECT_FALSE(s.client.EnsureRC2_KeyLenCapability(0));

  EXPECT_FALSE(s.client.EnsureRC2_KeyLenCapability(40));
  // Asking for 40 bits drops the 128-bit key even though the setting forbids making its successor.
  // The client is then left without a key, and enciphering fails until it gets one.
  EXPECT_FALSE(s.client.HasRC2_Key());
  EXPECT_FALSE(s.client.Encrypt("x", after));
  EXPECT_THAT(Log(), HasSubstr("CQelEncryptionAlgorithms[client]::EnsureRC2_KeyLenCapability(40) 40 bit RC2 keys "
                               "are not allowed (setting [Security] AllowRC2_40BitKeys)"));
  // Refusing a shorter effective length, in contrast, leaves the server's key and its 128 bits as
  // they were.
  EXPECT_FALSE(s.server.SetEffectiveRC2_KeyLen(40));
  EXPECT_EQ(s.server.GetEffectiveRC2_KeyBits(), 128u);
}

TEST_F(CipherTest, FortyBitKeysWhenTheSettingAsks) {
  // The provider is shared, so an instance still alive here could hold one opened before the
  // setting was written. For the same reason the setting must be written before the session below
  // creates its instances.
  ASSERT_EQ(CQelEncryptionAlgorithms::GetInstanceCount(), 0) << "the provider reads the setting when it opens";
  ASSERT_TRUE(WriteIniInt("Security", "AllowRC2_40BitKeys", 1));
  Rc2Session s;
  ASSERT_TRUE(s.Logon());
  // False here does not mean that nothing was made: the client has a new 40-bit key which the
  // server does not know yet. The caller has to take false as the sign to exchange the key again,
  // as the lines below do.
  EXPECT_FALSE(s.client.EnsureRC2_KeyLenCapability(40));
  EXPECT_EQ(s.client.GetRC2_KeyBits(), 40u);
  EXPECT_EQ(s.client.GetEffectiveRC2_KeyBits(), 40u);
  EXPECT_THAT(Log(),
              HasSubstr("CQelEncryptionAlgorithms[client]::EnsureRC2_KeyLenCapability(40) RC2_KeyLen set to 40 Bit"));

  std::string wrapped;
  ASSERT_TRUE(s.client.Import_RSA_Key(s.server.GetPublicKeyBlob(), wrapped));
  ASSERT_TRUE(s.server.ImportSessionKey(wrapped));
  // The server sets the effective length again because the imported key has replaced the one it
  // was set on during the logon.
  ASSERT_TRUE(s.server.SetEffectiveRC2_KeyLen(40));
  std::string cipher;
  std::string back;
  ASSERT_TRUE(s.client.Encrypt("weak but agreed", cipher));
  ASSERT_TRUE(s.server.Decrypt(cipher, back));
  EXPECT_EQ(back, "weak but agreed");
}

TEST_F(CipherTest, FailuresAreLoggedOnlyUpToTheErrorLimit) {
  CQelEncryptionAlgorithms c;
  c.SetInstanceName("quotes");
  // Init(true) prepares only the RSA pair, so with no session key imported each Encrypt below
  // fails for the same reason.
  ASSERT_TRUE(c.Init(true));
  std::string out;
  for (int i = 0; i < 60; ++i)
    EXPECT_FALSE(c.Encrypt("x", out));
  // The counter goes on past the logging limit: 60 failures are counted but 49 lines are written.
  EXPECT_EQ(c.GetErrorCount(), 60);
  EXPECT_TRUE(c.HasFailed());
  EXPECT_EQ(
      CountOf(Log(), "CQelEncryptionAlgorithms[quotes]::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4() !mh_RC2_Key error"),
      49u);
}

TEST_F(CipherTest, HashAndRandomData) {
  CQelEncryptionAlgorithms c;
  std::string digest;
  EXPECT_FALSE(c.MD5_Hash("abc", digest)) << "no provider opened yet";
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  ASSERT_TRUE(c.MD5_Hash("abc", digest));
  EXPECT_EQ(ToHex(digest), "900150983cd24fb0d6963f7d28e17f72");

  // A second instance uses the provider the first one opened.
  CQelEncryptionAlgorithms other;
  // Unlike the ciphers, the hash accepts an empty input and gives the digest of no bytes.
  ASSERT_TRUE(other.MD5_Hash("", digest));
  EXPECT_EQ(ToHex(digest), "d41d8cd98f00b204e9800998ecf8427e");

  std::string bytes;
  ASSERT_TRUE(c.RandomData(24, bytes));
  EXPECT_EQ(bytes.size(), 24u);
  uint32_t first = 0;
  uint32_t second = 0;
  ASSERT_TRUE(c.RandomData(first));
  ASSERT_TRUE(c.RandomData(second));
  EXPECT_NE(first, second);
  // Words come from a pool filled 64 at a time: across three fillings none
  // is handed out twice (two equal random words among 192: about 4 in a
  // million).
  std::set<uint32_t> words{first, second};
  // With the two words above this makes 192, three pools of 64. A pool handed out again, or a word
  // repeated where one pool ends and the next begins, would make the set smaller.
  for (int i = 0; i < 190; ++i) {
    uint32_t word = 0;
    ASSERT_TRUE(c.RandomData(word)) << i;
    words.insert(word);
  }
  EXPECT_EQ(words.size(), 192u);
}

TEST_F(CipherTest, KeysNeverReachTheLog) {
  // Raised from the fixture's level 3 before any instance exists, so that whatever is traced while
  // keys are made, exchanged and set is in the log being searched.
  SetBugOutTraceLevel(9);
  Rc2Session s;
  ASSERT_TRUE(s.Logon());
  CQelEncryptionAlgorithms c;
  ASSERT_TRUE(c.SetAlgorithm(3, kKeyA, kKeyB));
  const std::string log = Log();
  EXPECT_THAT(log, Not(HasSubstr("01234567")));
  // The second key word has letters among its hex digits, so both cases are looked for; the first
  // has none and needs one search.
  EXPECT_THAT(log, Not(HasSubstr("89abcdef")));
  EXPECT_THAT(log, Not(HasSubstr("89ABCDEF")));
}

} // namespace
} // namespace dov
