#include "libdov/crypto/QelEncryptionAlgorithms.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "libdov/crypto/OwnCipher.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Crypt.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\QelEncryptionAlgorithms";
constexpr int kMaxLoggedErrors = 50;
constexpr size_t kTableWords = 4096;
constexpr uint32_t kOwnKeyBits = 64;
constexpr uint32_t kRc2KeyBits = 128;
constexpr uint32_t kRc2ShortKeyBits = 40;

// ---- Shared state ------------------------------------------------------------

std::atomic<int> g_instances{0};
std::mutex g_provider_mutex;
std::shared_ptr<plat::CryptProvider> g_provider; // mshCryptProv
std::atomic<uint32_t> g_rc2_capability{0};       // msRC2_KeyLenCapability
std::atomic<bool> g_provider_failure_logged{false};
std::atomic<uint32_t> g_salt_counter_id1{0};
std::atomic<uint32_t> g_salt_counter_id2{0};

uint32_t KeySizeOf(uint32_t id) {
  switch (id) {
  case 1:
  case 2:
  case 3:
  case 5:
    return kOwnKeyBits;
  case 4:
    return kRc2KeyBits;
  default:
    return 0;
  }
}

// ---- Text forms --------------------------------------------------------------

constexpr char kDashAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
constexpr char kDotAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._";

using DecodeTable = std::array<uint8_t, 256>;

constexpr DecodeTable MakeDecodeTable(const char *alphabet) {
  DecodeTable table{};
  for (uint8_t i = 0; i < 64; ++i)
    table[static_cast<uint8_t>(alphabet[i])] = i;
  return table;
}

constexpr DecodeTable kDashDecode = MakeDecodeTable(kDashAlphabet);
constexpr DecodeTable kDotDecode = MakeDecodeTable(kDotAlphabet);

std::string EncodeBase64(std::string_view bytes, const char *alphabet) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (n > 1)
      group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (n > 2)
      group |= static_cast<uint8_t>(bytes[i + 2]);
    for (size_t c = 0; c <= n; ++c)
      out.push_back(alphabet[(group >> (18 - 6 * c)) & 63]);
  }
  return out;
}

std::string DecodeBase64(std::string_view text, const DecodeTable &table) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  for (size_t i = 0; i < text.size(); i += 4) {
    const size_t n = std::min<size_t>(4, text.size() - i);
    uint32_t group = 0;
    for (size_t c = 0; c < 4; ++c) {
      group <<= 6;
      if (c < n)
        group |= table[static_cast<uint8_t>(text[i + c])];
    }
    for (size_t b = 0; b + 1 < n; ++b)
      out.push_back(static_cast<char>((group >> (16 - 8 * b)) & 0xFF));
  }
  return out;
}

// ---- Our own cipher ----------------------------------------------------------

uint8_t RotateRight(uint8_t x, unsigned r) { return static_cast<uint8_t>(std::rotr(x, static_cast<int>(r & 7))); }
uint8_t RotateLeft(uint8_t x, unsigned r) { return static_cast<uint8_t>(std::rotl(x, static_cast<int>(r & 7))); }
uint8_t ByteOf(uint32_t word, unsigned k) { return static_cast<uint8_t>(word >> (8 * k)); }

class Generator {
public:
  Generator(uint32_t a, uint32_t b, uint32_t start) : a_(a), b_(b), s_(start) {}
  uint32_t Next() {
    s_ += a_ * b_;
    const uint32_t out = s_;
    a_ = std::rotl(a_ + b_, static_cast<int>(b_ & 31));
    b_ = std::rotl(b_ + a_, static_cast<int>(a_ & 31));
    return out;
  }

private:
  uint32_t a_;
  uint32_t b_;
  uint32_t s_;
};

// The two swap positions of step k for frame byte j, before the reduction.
uint8_t SwapFirst(uint32_t word, unsigned j, unsigned k) { return RotateRight(ByteOf(word, k), j); }
uint8_t SwapSecond(uint32_t word, unsigned j, unsigned k) { return RotateLeft(ByteOf(word, 3 - k), j); }

// Where a message finds its generator words and swap values: the key table
// when it is long enough, else words made for this message.
struct Schedule {
  const uint32_t *words = nullptr;
  const uint8_t *first = nullptr; // null: compute from words
  const uint8_t *second = nullptr;
  // The net move of the permutation for this frame's length (see
  // NetPermutations); null: make the swaps one by one.
  const uint8_t *from = nullptr;
  // The key table's step constants (see MakeSteps), for the rotation
  // bytes they were made with; null: from the generator words.
  const uint8_t *steps = nullptr;
  const uint16_t *blocks = nullptr; // the same in blocks (MakeBlockSteps)
  std::vector<uint32_t> own;

  // The swap values of step k for frame byte j, from copies of the
  // pointers (see the loops below).
  struct View {
    const uint32_t *words;
    const uint8_t *first;
    const uint8_t *second;
    uint8_t First(size_t j, unsigned k) const {
      return first ? first[j * 4 + k] : SwapFirst(words[j], static_cast<unsigned>(j), k);
    }
    uint8_t Second(size_t j, unsigned k) const {
      return second ? second[j * 4 + k] : SwapSecond(words[j], static_cast<unsigned>(j), k);
    }
  };
  View Pointers() const { return {words, first, second}; }
};

// The loops below work on local copies of the schedule's pointers and the
// rotation bytes: a store through the frame's chars may alias anything, and
// would otherwise make every step read them again.

// Generator words 2j and 2j + 1 as one little-endian value: its eight bytes
// are the generator bytes of frame byte j (a rotation byte names one of
// them).
uint64_t GenBytesOf(const uint32_t *words, size_t j) {
  return words[2 * j] | static_cast<uint64_t>(words[2 * j + 1]) << 32;
}
uint8_t GenByte(uint64_t g, unsigned k) { return static_cast<uint8_t>(g >> (8 * (k & 7))); }

// The eight steps of frame byte j's substitution, and their undoing.
uint8_t SubstituteByte(uint8_t x, uint64_t g, const RotationBytes &rot) {
  for (unsigned k = 0; k < 8; ++k) {
    x = static_cast<uint8_t>(x + GenByte(g, k));
    x = RotateRight(x, GenByte(g, rot[k]));
  }
  return x;
}
uint8_t UnsubstituteByte(uint8_t x, uint64_t g, const RotationBytes &rot) {
  for (unsigned k = 8; k-- > 0;) {
    x = RotateLeft(x, GenByte(g, rot[k]));
    x = static_cast<uint8_t>(x - GenByte(g, k));
  }
  return x;
}

// Under the key table, each frame position's eight additions and the
// rotations' counts, worked out once with the table: a step is then one
// addition and one rotation of the byte, the generator bytes no longer
// shifted out of their words for every frame.
constexpr size_t kStepBytes = 16; // (addend, count) for each of the 8 steps

void MakeSteps(const uint32_t *words, size_t positions, const RotationBytes &rot, uint8_t *steps) {
  for (size_t j = 0; j < positions; ++j) {
    const uint64_t g = GenBytesOf(words, j);
    for (unsigned k = 0; k < 8; ++k) {
      steps[j * kStepBytes + 2 * k] = GenByte(g, k);
      steps[j * kStepBytes + 2 * k + 1] = static_cast<uint8_t>(GenByte(g, rot[k]) & 7);
    }
  }
}

// The steps are made with ids 3 and 5's rotation bytes (one object).
// The same constants for undoing eight positions at once in 16-bit lanes
// (see UnsubstituteBlocks): for each block of eight positions and each
// step, the eight lanes' multipliers (2 to the rotation's count: a byte
// times it, folded with its own high byte, is the byte rotated left) and
// the eight addends.
constexpr size_t kBlockPositions = 8;
constexpr size_t kBlockWords = 8 * 2 * kBlockPositions; // per block: 8 steps

void MakeBlockSteps(const uint8_t *steps, size_t positions, uint16_t *blocks) {
  for (size_t j = 0; j < positions; ++j) {
    uint16_t *block = blocks + (j / kBlockPositions) * kBlockWords;
    const size_t lane = j % kBlockPositions;
    for (unsigned k = 0; k < 8; ++k) {
      block[(2 * k) * kBlockPositions + lane] = static_cast<uint16_t>(1u << steps[j * kStepBytes + 2 * k + 1]);
      block[(2 * k + 1) * kBlockPositions + lane] = steps[j * kStepBytes + 2 * k];
    }
  }
}

const uint8_t *StepsFor(const Schedule &s, const RotationBytes &rotation) {
  return &rotation == &kCipherRotationBytesId3 ? s.steps : nullptr;
}

void Substitute(std::string &frame, const Schedule &s, const RotationBytes &rotation) {
  const RotationBytes rot = rotation;
  const uint32_t *words = s.words;
  uint8_t *f = reinterpret_cast<uint8_t *>(frame.data());
  const size_t n = frame.size();
  uint8_t previous = 0; // the byte before, as already substituted
  if (const uint8_t *c = StepsFor(s, rotation)) {
    for (size_t j = 0; j < n; ++j, c += kStepBytes) {
      uint8_t x = static_cast<uint8_t>(f[j] ^ previous);
      for (unsigned k = 0; k < 8; ++k)
        x = std::rotr(static_cast<uint8_t>(x + c[2 * k]), c[2 * k + 1]);
      f[j] = x;
      previous = x;
    }
    return;
  }
  for (size_t j = 0; j < n; ++j) {
    previous = SubstituteByte(static_cast<uint8_t>(f[j] ^ previous), GenBytesOf(words, j), rot);
    f[j] = previous;
  }
}

#if defined(__SSE2__) && defined(__x86_64__)
constexpr bool kBlocksAtOnce = true;
#else
constexpr bool kBlocksAtOnce = false;
#endif

// How many first positions of a frame of n bytes UnsubstituteBlocks takes.
size_t BlockedPositions(size_t n, const uint16_t *blocks) {
  return kBlocksAtOnce && blocks ? n / kBlockPositions * kBlockPositions : 0;
}

// Undoes the substitution of the frame's first `whole` positions (whole
// blocks of eight), eight bytes at once, the rest of the frame already
// done. Byte j of the result is U_j(c[j]) ^ c[j-1] of the enciphered bytes
// c, so each block keeps its last enciphered byte for the next before it
// is overwritten.
void UnsubstituteBlocks(uint8_t *f, size_t whole, const uint16_t *blocks) {
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi16(0xFF);
  uint16_t carry = 0; // the enciphered byte before the block
  for (size_t j = 0; j < whole; j += kBlockPositions, blocks += kBlockWords) {
    uint64_t bytes;
    std::memcpy(&bytes, f + j, sizeof bytes);
    const __m128i cipher = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>(bytes)), zero);
    __m128i x = cipher;
    for (unsigned k = 8; k-- > 0;) {
      const __m128i times = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blocks + 2 * k * kBlockPositions));
      const __m128i add = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blocks + (2 * k + 1) * kBlockPositions));
      const __m128i p = _mm_mullo_epi16(x, times);
      x = _mm_and_si128(_mm_sub_epi16(_mm_or_si128(p, _mm_srli_epi16(p, 8)), add), low);
    }
    const __m128i before = _mm_insert_epi16(_mm_slli_si128(cipher, 2), carry, 0);
    carry = static_cast<uint16_t>(bytes >> 56);
    x = _mm_xor_si128(x, before);
    const uint64_t plain = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(x, zero)));
    std::memcpy(f + j, &plain, sizeof plain);
  }
#else
  (void)f;
  (void)whole;
  (void)blocks;
#endif
}

// On the n bytes of a frame at bytes.
void Unsubstitute(char *bytes, size_t n, const Schedule &s, const RotationBytes &rotation) {
  const RotationBytes rot = rotation;
  const uint32_t *words = s.words;
  uint8_t *f = reinterpret_cast<uint8_t *>(bytes);
  // Backwards: byte j is undone with the enciphered byte before it.
  if (const uint8_t *steps = StepsFor(s, rotation)) {
    // The last positions byte by byte, while the bytes before them are
    // still enciphered; then the whole blocks.
    const size_t whole = BlockedPositions(n, s.blocks);
    for (size_t j = n; j-- > whole;) {
      const uint8_t *c = steps + j * kStepBytes;
      uint8_t x = f[j];
      for (unsigned k = 8; k-- > 0;)
        x = static_cast<uint8_t>(std::rotl(x, c[2 * k + 1]) - c[2 * k]);
      if (j > 0)
        x ^= f[j - 1];
      f[j] = x;
    }
    UnsubstituteBlocks(f, whole, s.blocks);
    return;
  }
  for (size_t j = n; j-- > 0;) {
    uint8_t x = UnsubstituteByte(f[j], GenBytesOf(words, j), rot);
    if (j > 0)
      x ^= f[j - 1];
    f[j] = x;
  }
}

// The swap positions are bytes reduced modulo the frame's length. A frame
// longer than a byte can count needs no reduction; a shorter one that is
// not tiny looks the remainders up in a table made once for the frame, as
// dividing eight times a byte costs more than the rest of the permutation.
class SwapPositions {
public:
  explicit SwapPositions(size_t n) : m_n(n), m_table(n > 32 && n <= 0xFF) {
    if (m_table)
      for (unsigned x = 0; x < 256; ++x)
        m_reduced[x] = static_cast<uint8_t>(x % n);
  }
  size_t operator()(uint8_t x) const { return m_n > 0xFF ? x : m_table ? m_reduced[x] : x % m_n; }

private:
  size_t m_n;
  bool m_table;
  std::array<uint8_t, 256> m_reduced{};
};

// The swaps of every frame byte in turn, on any array the swap positions of
// a frame of n bytes fall in.
template <typename T> void SwapForward(T *f, size_t n, const Schedule &schedule) {
  const Schedule::View s = schedule.Pointers();
  const SwapPositions at(n);
  for (size_t j = 0; j < n; ++j) {
    for (unsigned k = 0; k < 4; ++k)
      std::swap(f[at(s.First(j, k))], f[at(s.Second(j, k))]);
  }
}

// A swap position is a byte, so the permutation moves only the first 256
// bytes of a longer frame.
constexpr size_t kMovedBytes = 256;
size_t MovedBytes(size_t n) { return std::min(n, kMovedBytes); }

void Permute(std::string &frame, const Schedule &schedule) {
  char *f = frame.data();
  const size_t n = frame.size();
  if (const uint8_t *from = schedule.from) {
    std::array<char, kMovedBytes> plain;
    std::copy_n(f, MovedBytes(n), plain.begin());
    for (size_t i = 0; i < MovedBytes(n); ++i)
      f[i] = plain[from[i]];
    return;
  }
  SwapForward(f, n, schedule);
}

// On the n bytes of a frame at f.
void Unpermute(char *f, size_t n, const Schedule &schedule) {
  if (const uint8_t *from = schedule.from) {
    std::array<char, kMovedBytes> enciphered;
    std::copy_n(f, MovedBytes(n), enciphered.begin());
    for (size_t i = 0; i < MovedBytes(n); ++i)
      f[from[i]] = enciphered[i];
    return;
  }
  const Schedule::View s = schedule.Pointers();
  const SwapPositions at(n);
  for (size_t j = n; j-- > 0;) {
    for (unsigned k = 4; k-- > 0;)
      std::swap(f[at(s.First(j, k))], f[at(s.Second(j, k))]);
  }
}

// The swaps depend on the schedule and the frame's length alone, never on
// its bytes. Under the key table's schedule each length's net move is
// worked out once, the first time a frame of that length comes, and every
// frame after it is permuted in one pass instead of four swaps a byte:
// byte i of the permuted frame is byte from[i] of the frame before.
class NetPermutations {
public:
  static constexpr size_t kLongest = kTableWords / 2;

  NetPermutations() = default;
  NetPermutations(const NetPermutations &) = delete;
  NetPermutations &operator=(const NetPermutations &) = delete;
  // Derived from the key: not left behind in freed memory.
  ~NetPermutations() {
    for (size_t n = 0; n <= kLongest; ++n)
      if (m_from[n])
        plat::CryptWipe(m_from[n].get(), MovedBytes(n));
  }

  // The net move for frames of n bytes (at most kLongest) under this
  // schedule; null when it cannot be kept.
  const uint8_t *For(size_t n, const Schedule &schedule) {
    std::unique_ptr<uint8_t[]> &from = m_from[n];
    if (!from) {
      from.reset(new (std::nothrow) uint8_t[MovedBytes(n)]);
      if (!from)
        return nullptr;
      for (size_t i = 0; i < MovedBytes(n); ++i)
        from[i] = static_cast<uint8_t>(i);
      SwapForward(from.get(), n, schedule);
    }
    return from.get();
  }

private:
  std::array<std::unique_ptr<uint8_t[]>, kLongest + 1> m_from;
};

uint8_t ByteSum(std::string_view bytes) {
  uint8_t sum = 0;
  for (char c : bytes)
    sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
  return sum;
}

// The first four characters of "%1u%02u%1u" (day of the week, month, day of
// the month) of the New York date, as a little-endian word.
uint32_t NewYorkDateStart() {
  plat::SystemTime st;
  GetNewYorkSystemTime(st);
  char text[32];
  std::snprintf(text, sizeof text, "%1u%02u%1u", static_cast<unsigned>(st.wDayOfWeek), static_cast<unsigned>(st.wMonth),
                static_cast<unsigned>(st.wDay));
  uint32_t word = 0;
  for (int i = 3; i >= 0; --i)
    word = (word << 8) | static_cast<uint8_t>(text[i]);
  return word;
}

// Salt of ids 1 and 2: a counter that every encryption moves on, plus two
// draws of a generator seeded from the clock. It need not be secret, only
// differ from message to message.
uint32_t CountedSalt(std::atomic<uint32_t> &counter, uint32_t addend) {
  uint32_t old = counter.load();
  uint32_t next;
  do {
    next = old * 3 + addend;
  } while (!counter.compare_exchange_weak(old, next));
  plat::SystemTime now;
  plat::GetSystemTime(now);
  const auto seconds = static_cast<uint32_t>(plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()));
  std::minstd_rand draw(now.wMilliseconds ^ seconds);
  const uint32_t first = static_cast<uint32_t>(draw());
  const uint32_t second = static_cast<uint32_t>(draw());
  return first * second + next;
}

} // namespace

// ---- Variants and the key table ---------------------------------------------

namespace {

struct Variant {
  enum class Text { Raw, Dash, Dot };
  const RotationBytes &rotation;
  size_t salt_bytes;
  bool check_byte;
  Text text;
};

const Variant kId1{kCipherRotationBytesId1, 4, true, Variant::Text::Dash};
const Variant kId2{kCipherRotationBytesId2, 4, true, Variant::Text::Dash};
const Variant kId3{kCipherRotationBytesId3, 4, true, Variant::Text::Raw};
const Variant kId5{kCipherRotationBytesId3, 3, false, Variant::Text::Dot};

const Variant &VariantOf(uint32_t id) {
  switch (id) {
  case 1:
    return kId1;
  case 2:
    return kId2;
  case 5:
    return kId5;
  default:
    return kId3;
  }
}

uint32_t StartValue(uint32_t id) {
  switch (id) {
  case 1:
    return NewYorkDateStart();
  case 2:
    return kCipherStartId2;
  default:
    return kCipherStartId3;
  }
}

} // namespace

struct CQelEncryptionAlgorithms::Id3Table {
  std::array<uint32_t, kTableWords> words;
  std::array<uint8_t, kTableWords * 4> first;
  std::array<uint8_t, kTableWords * 4> second;
  NetPermutations moves;
  // Made for ids 3 and 5 (their rotation bytes); see MakeSteps.
  std::array<uint8_t, kTableWords / 2 * kStepBytes> steps;
  std::array<uint16_t, kTableWords / 2 / kBlockPositions * kBlockWords> blocks;

  // Key material: not left behind in freed memory.
  ~Id3Table() {
    plat::CryptWipe(words.data(), sizeof words);
    plat::CryptWipe(first.data(), sizeof first);
    plat::CryptWipe(second.data(), sizeof second);
    plat::CryptWipe(steps.data(), sizeof steps);
    plat::CryptWipe(blocks.data(), sizeof blocks);
  }
};

// Ids 3 and 5 share the generator start, so a table built for id 3 serves both.
CQelEncryptionAlgorithms::Id3Table *CQelEncryptionAlgorithms::TableFor(uint32_t id) {
  return id == 3 || id == 5 ? m_id3Table.get() : nullptr;
}

// ---- Construction -------------------------------------------------------------

namespace {

uint32_t AcquireNewKeyset(const char *name, std::unique_ptr<plat::CryptProvider> &opened) {
  const uint32_t rc = plat::CryptProvider::Acquire(name, plat::kCryptNewKeyset, opened);
  if (rc == 0) {
    BugOutLog(3, kSource, __LINE__, "CryptAcquireContext '%s' MS_ENHANCED_PROV PROV_RSA_FULL CRYPT_NEWKEYSET", name);
  } else {
    BugOutLog(3, kSource, __LINE__, "CryptAcquireContext '%s' MS_ENHANCED_PROV PROV_RSA_FULL CRYPT_NEWKEYSET error %x",
              name, rc);
  }
  return rc;
}

// The first instance to learn what RC2 key length the provider makes records
// it for all.
void RecordRc2Capability(uint32_t bits) {
  uint32_t unknown = 0;
  if (g_rc2_capability.compare_exchange_strong(unknown, bits)) {
    BugOutLog(2, kSource, __LINE__, "CQelEncryptionAlgorithms::Init() msRC2_KeyLenCapability set to %u bit", bits);
  }
}

} // namespace

CQelEncryptionAlgorithms::CQelEncryptionAlgorithms() { g_instances.fetch_add(1); }

CQelEncryptionAlgorithms::~CQelEncryptionAlgorithms() {
  m_keyWordA = 0;
  m_keyWordB = 0;
  m_ready = false;
  ReleaseKeys();
  plat::CryptWipe(m_randomPool.data(), m_randomPool.size());
  m_provider.reset();
  if (g_instances.fetch_sub(1) == 1) {
    std::lock_guard<std::mutex> lock(g_provider_mutex);
    g_provider.reset();
  }
}

int CQelEncryptionAlgorithms::GetInstanceCount() { return g_instances.load(); }

uint32_t CQelEncryptionAlgorithms::GetRC2_KeyLenCapability() { return g_rc2_capability.load(); }

void CQelEncryptionAlgorithms::LogFailure(int line, const char *format, ...) {
  m_failed = true;
  if (++m_errorCount >= kMaxLoggedErrors)
    return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  BugOutLog(1, kSource, line, "%s", text);
}

void CQelEncryptionAlgorithms::ReleaseKeys() {
  m_id3Table.reset();
  m_rc2Key.reset();
  m_rsaKey.reset();
}

// ---- Provider -------------------------------------------------------------------

std::shared_ptr<plat::CryptProvider> CQelEncryptionAlgorithms::Provider() const {
  if (m_provider)
    return m_provider;
  std::lock_guard<std::mutex> lock(g_provider_mutex);
  return g_provider;
}

bool CQelEncryptionAlgorithms::OpenProvider(bool with_delete_try) {
  std::lock_guard<std::mutex> lock(g_provider_mutex);
  if (g_provider) {
    m_provider = g_provider;
    return true;
  }
  const char *name = kKeyContainerName;
  std::unique_ptr<plat::CryptProvider> opened;
  uint32_t rc = plat::CryptProvider::Acquire(name, 0, opened);
  if (rc == 0) {
    BugOutLog(3, kSource, __LINE__, "CryptAcquireContext '%s' MS_ENHANCED_PROV PROV_RSA_FULL", name);
  } else {
    BugOutLog(3, kSource, __LINE__, "CryptAcquireContext '%s' MS_ENHANCED_PROV PROV_RSA_FULL error %x", name, rc);
    rc = AcquireNewKeyset(name, opened);
  }
  if (rc != 0 && with_delete_try) {
    std::unique_ptr<plat::CryptProvider> none;
    const uint32_t deleted = plat::CryptProvider::Acquire(name, plat::kCryptDeleteKeyset, none);
    if (deleted != 0) {
      BugOutLog(3, kSource, __LINE__,
                "CryptAcquireContext '%s' MS_ENHANCED_PROV PROV_RSA_FULL CRYPT_DELETEKEYSET error %x", name, deleted);
    }
    rc = AcquireNewKeyset(name, opened);
  }
  if (rc != 0) {
    if (with_delete_try && !g_provider_failure_logged.exchange(true)) {
      BugOutLog(1, kSource, __LINE__,
                "CQelEncryptionAlgorithms::Init() CryptAcquireContext MS_ENHANCED_PROV PROV_RSA_FULL error %x", rc);
    }
    return false;
  }
  opened->AllowShortRc2Keys(AllowRC2_40BitKeys());
  g_provider = std::move(opened);
  m_provider = g_provider;
  return true;
}

// ---- Selecting ------------------------------------------------------------------

bool CQelEncryptionAlgorithms::SetAlgorithm(uint32_t id, uint32_t key_word_a, uint32_t key_word_b) {
  m_ready = false;
  if (id > kHighestId || KeySizeOf(id) != kOwnKeyBits)
    return false;
  m_selectedId = id;
  m_keyWordA = key_word_a;
  m_keyWordB = key_word_b;
  m_keyWordCount = 2;
  ReleaseKeys();
  const bool have_provider = OpenProvider(false);
  m_ready = true;
  if (id == 3)
    return BuildId3Table();
  return have_provider;
}

bool CQelEncryptionAlgorithms::BuildId3Table() {
  std::unique_ptr<Id3Table> table(new (std::nothrow) Id3Table);
  if (!table)
    return false;
  Generator gen(m_keyWordA, m_keyWordB, kCipherStartId3);
  for (size_t i = 0; i < kTableWords; ++i) {
    const uint32_t word = gen.Next();
    table->words[i] = word;
    for (unsigned k = 0; k < 4; ++k) {
      table->first[i * 4 + k] = SwapFirst(word, static_cast<unsigned>(i), k);
      table->second[i * 4 + k] = SwapSecond(word, static_cast<unsigned>(i), k);
    }
  }
  MakeSteps(table->words.data(), kTableWords / 2, kCipherRotationBytesId3, table->steps.data());
  MakeBlockSteps(table->steps.data(), kTableWords / 2, table->blocks.data());
  m_id3Table = std::move(table);
  return true;
}

bool CQelEncryptionAlgorithms::MakeRc2Key(uint32_t bits, bool log_failure) {
  auto provider = Provider();
  if (!provider)
    return false;
  std::unique_ptr<plat::CryptKey> key;
  const uint32_t rc = provider->GenRc2Key(bits, key);
  if (rc != 0) {
    if (log_failure) {
      LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Init() CryptGenKey RC2 %u bit error %x",
                 m_instanceName.c_str(), bits, rc);
    }
    return false;
  }
  m_rc2Key = std::move(key);
  return true;
}

bool CQelEncryptionAlgorithms::Init(bool key_exchange) {
  m_ready = false;
  ReleaseKeys();
  m_publicKeyBlob.clear();
  const bool have_provider = OpenProvider(true);
  m_ready = true;
  m_selectedId = 4;
  if (!have_provider)
    return false;
  if (!plat::CryptRc2Available()) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Init() %s", m_instanceName.c_str(),
               plat::CryptLibraryError().c_str());
  }

  bool ok = false;
  if (key_exchange) {
    std::unique_ptr<plat::CryptKey> pair;
    uint32_t rc = m_provider->GetUserKey(plat::kKeySpecExchange, pair);
    if (rc == plat::kCryptNoKey)
      rc = m_provider->GenExchangeKey(pair);
    if (rc != 0) {
      LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Init() CryptGenKey AT_KEYEXCHANGE error %x",
                 m_instanceName.c_str(), rc);
    } else {
      m_rsaKey = std::move(pair);
      rc = m_rsaKey->ExportPublicKeyBlob(m_publicKeyBlob);
      if (rc != 0) {
        LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Init() CryptExportKey PUBLICKEYBLOB error %x",
                   m_instanceName.c_str(), rc);
      }
      ok = !m_publicKeyBlob.empty();
    }
  } else {
    uint32_t bits = kRc2KeyBits;
    if (!MakeRc2Key(bits, !m_provider->ShortRc2KeysAllowed())) {
      bits = kRc2ShortKeyBits;
      if (m_provider->ShortRc2KeysAllowed())
        MakeRc2Key(bits, true);
    }
    if (m_rc2Key) {
      m_rc2Key->SetEffectiveKeyBits(bits);
      RecordRc2Capability(bits);
      ok = true;
    }
  }

  if (g_rc2_capability.load() == 0) {
    std::unique_ptr<plat::CryptKey> probe;
    uint32_t bits = kRc2KeyBits;
    if (m_provider->GenRc2Key(bits, probe) != 0) {
      bits = kRc2ShortKeyBits;
      if (m_provider->GenRc2Key(bits, probe) != 0)
        bits = 0;
    }
    if (bits != 0)
      RecordRc2Capability(bits);
  }
  return ok;
}

// ---- Dispatch ---------------------------------------------------------------------

namespace {

using CipherOp = bool (CQelEncryptionAlgorithms::*)(std::string_view, std::string &);

// The operation of ids 1 to kHighestId among ops; null for any other id.
CipherOp OpForId(uint32_t id, const std::array<CipherOp, CQelEncryptionAlgorithms::kHighestId> &ops) {
  return id >= 1 && id <= ops.size() ? ops[id - 1] : nullptr;
}

} // namespace

bool CQelEncryptionAlgorithms::Encrypt(std::string_view plain, std::string &out) {
  static constexpr std::array<CipherOp, kHighestId> kOps = {
      &CQelEncryptionAlgorithms::Encrypt_Id_1, &CQelEncryptionAlgorithms::Encrypt_Id_2,
      &CQelEncryptionAlgorithms::Encrypt_Id_3, &CQelEncryptionAlgorithms::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4,
      &CQelEncryptionAlgorithms::Encrypt_Id_5};
  const CipherOp op = OpForId(m_selectedId, kOps);
  return op != nullptr && (this->*op)(plain, out);
}

bool CQelEncryptionAlgorithms::Decrypt(std::string_view cipher, std::string &out) {
  static constexpr std::array<CipherOp, kHighestId> kOps = {
      &CQelEncryptionAlgorithms::Decrypt_Id_1, &CQelEncryptionAlgorithms::Decrypt_Id_2,
      &CQelEncryptionAlgorithms::Decrypt_Id_3, &CQelEncryptionAlgorithms::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4,
      &CQelEncryptionAlgorithms::Decrypt_Id_5};
  const CipherOp op = OpForId(m_selectedId, kOps);
  return op != nullptr && (this->*op)(cipher, out);
}

bool CQelEncryptionAlgorithms::Encrypt_Id_1(std::string_view plain, std::string &out) {
  return EncryptOwn(1, plain, nullptr, out);
}
bool CQelEncryptionAlgorithms::Decrypt_Id_1(std::string_view cipher, std::string &out) {
  return DecryptOwn(1, cipher, out);
}
bool CQelEncryptionAlgorithms::Encrypt_Id_2(std::string_view plain, std::string &out) {
  return EncryptOwn(2, plain, nullptr, out);
}
bool CQelEncryptionAlgorithms::Decrypt_Id_2(std::string_view cipher, std::string &out) {
  return DecryptOwn(2, cipher, out);
}
bool CQelEncryptionAlgorithms::Encrypt_Id_3(std::string_view plain, std::string &out) {
  return EncryptOwn(3, plain, nullptr, out);
}
bool CQelEncryptionAlgorithms::Decrypt_Id_3(std::string_view cipher, std::string &out) {
  return DecryptOwn(3, cipher, out);
}
bool CQelEncryptionAlgorithms::Encrypt_Id_5(std::string_view plain, std::string &out) {
  return EncryptOwn(5, plain, nullptr, out);
}
bool CQelEncryptionAlgorithms::Decrypt_Id_5(std::string_view cipher, std::string &out) {
  return DecryptOwn(5, cipher, out);
}

bool CQelEncryptionAlgorithms::Encrypt_Id_3_FixedSalt(std::string_view plain, std::string &out) {
  if (m_selectedId != 3)
    return false;
  const uint32_t salt = kCipherFixedSaltId3;
  return EncryptOwn(3, plain, &salt, out);
}

// ---- Our own cipher ---------------------------------------------------------------

namespace {

// Fills s for a frame of n bytes, from the key table (null when the id has
// none) when it covers the 2n generator words the frame needs. A template
// because the table's type is the class's own.
template <typename Table>
bool MakeSchedule(Schedule &s, size_t n, uint32_t a, uint32_t b, uint32_t start, Table *table) {
  if (table && 2 * n <= kTableWords) {
    s.words = table->words.data();
    s.first = table->first.data();
    s.second = table->second.data();
    s.from = table->moves.For(n, s);
    s.steps = table->steps.data();
    s.blocks = table->blocks.data();
    return true;
  }
  try {
    s.own.resize(2 * n);
  } catch (const std::bad_alloc &) {
    return false;
  }
  Generator gen(a, b, start);
  for (auto &w : s.own)
    w = gen.Next();
  s.words = s.own.data();
  return true;
}

} // namespace

namespace {

// The salt, the text and the check byte, as the variant wants them.
std::string MakeFrame(const Variant &variant, uint32_t salt, std::string_view plain) {
  std::string frame;
  frame.reserve(plain.size() + variant.salt_bytes + 1);
  for (unsigned i = 0; i < variant.salt_bytes; ++i)
    frame.push_back(static_cast<char>(ByteOf(salt, i)));
  frame.append(plain);
  if (variant.check_byte)
    frame.push_back(static_cast<char>(ByteSum(frame)));
  return frame;
}

// The permuted frame in the variant's text form.
void FinishFrame(const Variant &variant, const Schedule &schedule, std::string &frame, std::string &out) {
  Permute(frame, schedule);
  switch (variant.text) {
  case Variant::Text::Raw:
    out.swap(frame);
    break;
  case Variant::Text::Dash:
    out = EncodeBase64(frame, kDashAlphabet);
    break;
  case Variant::Text::Dot:
    out = EncodeBase64(frame, kDotAlphabet);
    break;
  }
}

// The substitution of positions [from, to) of L frames at once (frame m at
// f[m]), under the key table's steps: a frame's bytes are a chain, each
// waiting for the one before, so L frames side by side keep the core busy
// where one leaves it waiting.
template <size_t L>
void SubstituteLanes(uint8_t *const *frames, uint8_t *previous, size_t from, size_t to, const uint8_t *steps) {
  static_assert(L >= 1 && L <= 4);
  // Each lane in a variable of its own, so that the four chains stay in
  // registers and each step's addend and count are read once for all.
  uint8_t *const f0 = frames[0];
  uint8_t *const f1 = L > 1 ? frames[1] : nullptr;
  uint8_t *const f2 = L > 2 ? frames[2] : nullptr;
  uint8_t *const f3 = L > 3 ? frames[3] : nullptr;
  uint8_t x0 = previous[0];
  uint8_t x1 = L > 1 ? previous[1] : 0;
  uint8_t x2 = L > 2 ? previous[2] : 0;
  uint8_t x3 = L > 3 ? previous[3] : 0;
  for (size_t j = from; j < to; ++j) {
    const uint8_t *c = steps + j * kStepBytes;
    x0 ^= f0[j];
    if constexpr (L > 1)
      x1 ^= f1[j];
    if constexpr (L > 2)
      x2 ^= f2[j];
    if constexpr (L > 3)
      x3 ^= f3[j];
    for (unsigned k = 0; k < 8; ++k) {
      const uint8_t add = c[2 * k];
      const int count = c[2 * k + 1];
      x0 = std::rotr(static_cast<uint8_t>(x0 + add), count);
      if constexpr (L > 1)
        x1 = std::rotr(static_cast<uint8_t>(x1 + add), count);
      if constexpr (L > 2)
        x2 = std::rotr(static_cast<uint8_t>(x2 + add), count);
      if constexpr (L > 3)
        x3 = std::rotr(static_cast<uint8_t>(x3 + add), count);
    }
    f0[j] = x0;
    if constexpr (L > 1)
      f1[j] = x1;
    if constexpr (L > 2)
      f2[j] = x2;
    if constexpr (L > 3)
      f3[j] = x3;
  }
  previous[0] = x0;
  if constexpr (L > 1)
    previous[1] = x1;
  if constexpr (L > 2)
    previous[2] = x2;
  if constexpr (L > 3)
    previous[3] = x3;
}

constexpr size_t kLanes = 4;

// Up to kLanes frames, longest first, all within the key table.
void SubstituteSideBySide(std::string *const *frames, size_t count, const uint8_t *steps) {
  std::array<uint8_t *, kLanes> f{};
  std::array<size_t, kLanes + 1> length{};
  std::array<uint8_t, kLanes> previous{};
  for (size_t m = 0; m < count; ++m) {
    f[m] = reinterpret_cast<uint8_t *>(frames[m]->data());
    length[m] = frames[m]->size();
  }
  // Positions every frame has, then those of the three, two and one
  // longest.
  for (size_t lanes = count; lanes > 0; --lanes) {
    const size_t from = lanes < count ? length[lanes] : 0;
    const size_t to = length[lanes - 1];
    switch (lanes) {
    case 4:
      SubstituteLanes<4>(f.data(), previous.data(), from, to, steps);
      break;
    case 3:
      SubstituteLanes<3>(f.data(), previous.data(), from, to, steps);
      break;
    case 2:
      SubstituteLanes<2>(f.data(), previous.data(), from, to, steps);
      break;
    default:
      SubstituteLanes<1>(f.data(), previous.data(), from, to, steps);
      break;
    }
  }
}

} // namespace

bool CQelEncryptionAlgorithms::EncryptOwn(uint32_t id, std::string_view plain, const uint32_t *fixed_salt,
                                          std::string &out) {
  if (plain.empty() || !m_ready || m_selectedId != id)
    return false;
  const Variant &variant = VariantOf(id);
  uint32_t salt = 0;
  if (fixed_salt) {
    salt = *fixed_salt;
  } else if (id == 1) {
    salt = CountedSalt(g_salt_counter_id1, kCipherSaltAddendId1);
  } else if (id == 2) {
    salt = CountedSalt(g_salt_counter_id2, kCipherSaltAddendId2);
  } else if (!RandomData(salt)) {
    return false;
  }

  try {
    std::string frame = MakeFrame(variant, salt, plain);
    Schedule schedule;
    if (!MakeSchedule(schedule, frame.size(), m_keyWordA, m_keyWordB, StartValue(id), TableFor(id)))
      return false;
    Substitute(frame, schedule, variant.rotation);
    FinishFrame(variant, schedule, frame, out);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

bool CQelEncryptionAlgorithms::EncryptEach(std::span<const std::string_view> plains, std::span<std::string> outs) {
  return EncryptOwnEach(plains, nullptr, outs);
}

bool CQelEncryptionAlgorithms::Encrypt_Id_3_FixedSaltEach(std::span<const std::string_view> plains,
                                                          std::span<std::string> outs) {
  if (m_selectedId != 3)
    return false;
  const uint32_t salt = kCipherFixedSaltId3;
  return EncryptOwnEach(plains, &salt, outs);
}

bool CQelEncryptionAlgorithms::EncryptOwnEach(std::span<const std::string_view> plains, const uint32_t *fixed_salt,
                                              std::span<std::string> outs) {
  if (plains.size() != outs.size())
    return false;
  const uint32_t id = m_selectedId;
  Id3Table *table = m_ready ? TableFor(id) : nullptr;
  if (!table) {
    for (size_t i = 0; i < plains.size(); ++i)
      if (!(fixed_salt ? EncryptOwn(id, plains[i], fixed_salt, outs[i]) : Encrypt(plains[i], outs[i])))
        return false;
    return true;
  }
  const Variant &variant = VariantOf(id);
  try {
    std::vector<std::string> frames(plains.size());
    std::vector<Schedule> schedules(plains.size());
    std::vector<std::string *> side_by_side;
    for (size_t i = 0; i < plains.size(); ++i) {
      uint32_t salt = fixed_salt ? *fixed_salt : 0;
      if (plains[i].empty() || (!fixed_salt && !RandomData(salt)))
        return false;
      frames[i] = MakeFrame(variant, salt, plains[i]);
      if (!MakeSchedule(schedules[i], frames[i].size(), m_keyWordA, m_keyWordB, StartValue(id), table))
        return false;
      if (StepsFor(schedules[i], variant.rotation))
        side_by_side.push_back(&frames[i]);
      else
        Substitute(frames[i], schedules[i], variant.rotation);
    }
    std::stable_sort(side_by_side.begin(), side_by_side.end(),
                     [](const std::string *a, const std::string *b) { return a->size() > b->size(); });
    for (size_t b = 0; b < side_by_side.size(); b += kLanes)
      SubstituteSideBySide(side_by_side.data() + b, std::min(kLanes, side_by_side.size() - b), table->steps.data());
    for (size_t i = 0; i < plains.size(); ++i)
      FinishFrame(variant, schedules[i], frames[i], outs[i]);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

bool CQelEncryptionAlgorithms::DecryptOwn(uint32_t id, std::string_view cipher, std::string &out) {
  return DecryptOwnBehind(id, cipher, 0, out);
}

bool CQelEncryptionAlgorithms::DecryptBehind(std::string_view cipher, size_t room, std::string &out) {
  switch (m_selectedId) {
  case 1:
  case 2:
  case 3:
  case 5:
    return DecryptOwnBehind(m_selectedId, cipher, room, out);
  default: {
    std::string plain;
    if (!Decrypt(cipher, plain))
      return false;
    try {
      plain.insert(0, room, '\0');
    } catch (const std::bad_alloc &) {
      return false;
    }
    out.swap(plain);
    return true;
  }
  }
}

bool CQelEncryptionAlgorithms::DecryptOwnBehind(uint32_t id, std::string_view cipher, size_t room, std::string &out) {
  if (cipher.empty() || !m_ready || m_selectedId != id)
    return false;
  const Variant &variant = VariantOf(id);
  try {
    // The frame lies behind room bytes less its salt, so that the text
    // ends up room bytes in without being moved.
    const size_t lead = room > variant.salt_bytes ? room - variant.salt_bytes : 0;
    std::string buffer;
    switch (variant.text) {
    case Variant::Text::Raw:
      buffer.reserve(lead + cipher.size());
      buffer.assign(lead, '\0');
      buffer.append(cipher);
      break;
    case Variant::Text::Dash:
      buffer = std::string(lead, '\0') + DecodeBase64(cipher, kDashDecode);
      break;
    case Variant::Text::Dot:
      buffer = std::string(lead, '\0') + DecodeBase64(cipher, kDotDecode);
      break;
    }
    char *frame = buffer.data() + lead;
    const size_t n = buffer.size() - lead;
    const size_t overhead = variant.salt_bytes + (variant.check_byte ? 1 : 0);
    if (n < overhead + 1)
      return false;

    Schedule schedule;
    if (!MakeSchedule(schedule, n, m_keyWordA, m_keyWordB, StartValue(id), TableFor(id)))
      return false;
    Unpermute(frame, n, schedule);
    Unsubstitute(frame, n, schedule, variant.rotation);

    if (variant.check_byte) {
      if (ByteSum(std::string_view(frame, n - 1)) != static_cast<uint8_t>(frame[n - 1]))
        return false;
      buffer.pop_back();
    }
    if (lead + variant.salt_bytes == room) {
      std::fill_n(buffer.begin(), room, '\0');
    } else {
      buffer.erase(lead, variant.salt_bytes);
      buffer.insert(0, room - lead, '\0');
    }
    out.swap(buffer);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

namespace {

// The key stream of one message of n bytes, made for it alone.
bool MakeOwnSchedule(Schedule &s, size_t n, const OwnCipherKey &key) {
  try {
    s.own.resize(2 * n);
  } catch (const std::bad_alloc &) {
    return false;
  }
  Generator gen(key.key_word_a, key.key_word_b, key.start);
  for (auto &w : s.own)
    w = gen.Next();
  s.words = s.own.data();
  return true;
}

void WipeSchedule(Schedule &s) { plat::CryptWipe(s.own.data(), s.own.size() * sizeof(uint32_t)); }

} // namespace

bool EncryptOwnCipher(const OwnCipherKey &key, uint32_t prefix, std::string_view plain, std::string &out) {
  if (plain.empty())
    return false;
  Schedule schedule;
  try {
    std::string frame;
    frame.reserve(plain.size() + 5);
    for (unsigned i = 0; i < 4; ++i)
      frame.push_back(static_cast<char>(ByteOf(prefix, i)));
    frame.append(plain);
    frame.push_back(static_cast<char>(ByteSum(frame)));
    if (!MakeOwnSchedule(schedule, frame.size(), key))
      return false;
    Substitute(frame, schedule, key.rotation);
    Permute(frame, schedule);
    WipeSchedule(schedule);
    out.swap(frame);
    return true;
  } catch (const std::bad_alloc &) {
    WipeSchedule(schedule);
    return false;
  }
}

bool DecryptOwnCipher(const OwnCipherKey &key, std::string_view enciphered, std::string &out) {
  if (enciphered.size() <= 5)
    return false;
  Schedule schedule;
  try {
    std::string frame(enciphered);
    if (!MakeOwnSchedule(schedule, frame.size(), key))
      return false;
    Unpermute(frame.data(), frame.size(), schedule);
    Unsubstitute(frame.data(), frame.size(), schedule, key.rotation);
    WipeSchedule(schedule);
    const bool ok = ByteSum(std::string_view(frame.data(), frame.size() - 1)) == static_cast<uint8_t>(frame.back());
    if (ok)
      out.assign(frame, 4, frame.size() - 5);
    plat::CryptWipe(frame.data(), frame.size());
    return ok;
  } catch (const std::bad_alloc &) {
    WipeSchedule(schedule);
    return false;
  }
}

// ---- RC2 -----------------------------------------------------------------------------

bool CQelEncryptionAlgorithms::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4(std::string_view plain, std::string &out) {
  if (plain.empty())
    return false;
  if (!m_rc2Key) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4() !mh_RC2_Key error",
               m_instanceName.c_str());
    return false;
  }
  const uint32_t rc = m_rc2Key->Encrypt(plain, out);
  if (rc == plat::kCryptNoMemory) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4() error",
               m_instanceName.c_str());
    return false;
  }
  if (rc != 0) {
    LogFailure(__LINE__,
               "CQelEncryptionAlgorithms[%s]::Encrypt_RC2_128_BitKey_64_BitBlock_Id_4() CryptEncrypt error %lu",
               m_instanceName.c_str(), static_cast<unsigned long>(rc));
    return false;
  }
  return true;
}

bool CQelEncryptionAlgorithms::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4(std::string_view cipher, std::string &out) {
  if (cipher.empty())
    return false;
  if (!m_rc2Key) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4() !mh_RC2_Key error",
               m_instanceName.c_str());
    return false;
  }
  const uint32_t rc = m_rc2Key->Decrypt(cipher, out);
  if (rc == plat::kCryptNoMemory) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4() error",
               m_instanceName.c_str());
    return false;
  }
  if (rc != 0) {
    LogFailure(
        __LINE__,
        "CQelEncryptionAlgorithms[%s]::Decrypt_RC2_128_BitKey_64_BitBlock_Id_4() CryptDecrypt error %x input data "
        "size %lu",
        m_instanceName.c_str(), rc, static_cast<unsigned long>(cipher.size()));
    return false;
  }
  return true;
}

uint32_t CQelEncryptionAlgorithms::GetRC2_KeyBits() const { return m_rc2Key ? m_rc2Key->KeyBits() : 0; }

uint32_t CQelEncryptionAlgorithms::GetEffectiveRC2_KeyBits() const {
  return m_rc2Key ? m_rc2Key->EffectiveKeyBits() : 0;
}

// ---- Key exchange ---------------------------------------------------------------------

bool CQelEncryptionAlgorithms::Import_RSA_Key(std::string_view peer_public_key_blob, std::string &wrapped_session_key) {
  auto provider = Provider();
  if (!provider) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Import_RSA_Key() !mshCryptProv error", m_instanceName.c_str());
    return false;
  }
  if (m_selectedId < 4)
    return false;
  m_rsaKey.reset();
  // Only a public key may come from the peer here.
  uint32_t rc = peer_public_key_blob.empty() || static_cast<uint8_t>(peer_public_key_blob[0]) != plat::kPublicKeyBlob
                    ? plat::kCryptBadType
                    : provider->ImportKey(peer_public_key_blob, nullptr, m_rsaKey);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Import_RSA_Key() CryptImportKey error %x",
               m_instanceName.c_str(), rc);
    return false;
  }
  rc = m_rc2Key ? m_rc2Key->ExportSimpleBlob(*m_rsaKey, wrapped_session_key) : plat::kCryptNoKey;
  if (rc == plat::kCryptNoMemory) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Import_RSA_Key() error", m_instanceName.c_str());
    return false;
  }
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::Import_RSA_Key() CryptExportKey error %x",
               m_instanceName.c_str(), rc);
    return false;
  }
  return true;
}

bool CQelEncryptionAlgorithms::ImportSessionKey(std::string_view wrapped_session_key) {
  auto provider = Provider();
  if (provider && m_selectedId < 4)
    return false;
  if (!provider || !m_rsaKey) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::ImportSessionKey() !mshCryptProv || !mh_RSA_Key error",
               m_instanceName.c_str());
    return false;
  }
  m_rc2Key.reset();
  // Only a wrapped key may come from the peer: never a key in clear.
  const uint32_t rc = wrapped_session_key.empty() || static_cast<uint8_t>(wrapped_session_key[0]) != plat::kSimpleBlob
                          ? plat::kCryptBadType
                          : provider->ImportKey(wrapped_session_key, m_rsaKey.get(), m_rc2Key);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::ImportSessionKey() CryptImportKey error %x",
               m_instanceName.c_str(), rc);
    return false;
  }
  return true;
}

bool CQelEncryptionAlgorithms::SetEffectiveRC2_KeyLen(uint32_t bits) {
  if (!m_rc2Key)
    return false;
  const uint32_t rc = m_rc2Key->SetEffectiveKeyBits(bits);
  if (rc != 0) {
    // Logged whatever the error count: a refused length ends the logon.
    m_failed = true;
    ++m_errorCount;
    BugOutLog(1, kSource, __LINE__,
              "CQelEncryptionAlgorithms[%s]::SetEffectiveRC2_KeyLen(%lu) CryptSetKeyParam error %x",
              m_instanceName.c_str(), static_cast<unsigned long>(bits), rc);
    return false;
  }
  BugOutLog(3, kSource, __LINE__, "CQelEncryptionAlgorithms[%s]::SetEffectiveRC2_KeyLen(%lu)", m_instanceName.c_str(),
            static_cast<unsigned long>(bits));
  return true;
}

bool CQelEncryptionAlgorithms::EnsureRC2_KeyLenCapability(uint32_t bits) {
  if (bits == 0)
    return false;
  if (bits >= g_rc2_capability.load())
    return true;
  m_rc2Key.reset();
  if (bits != kRc2KeyBits && bits != kRc2ShortKeyBits)
    return false;
  auto provider = Provider();
  if (!provider)
    return false;
  if (bits < kRc2KeyBits && !provider->ShortRc2KeysAllowed()) {
    // The session is left without a key so that it fails plainly instead of
    // running on a weaker key than the station allows.
    LogFailure(__LINE__,
               "CQelEncryptionAlgorithms[%s]::EnsureRC2_KeyLenCapability(%u) 40 bit RC2 keys are not allowed "
               "(setting [%s] %s)",
               m_instanceName.c_str(), bits, kSecuritySection, kAllowRC2_40BitKeysKey);
    return false;
  }
  std::unique_ptr<plat::CryptKey> key;
  const uint32_t rc = provider->GenRc2Key(bits, key);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::EnsureRC2_KeyLenCapability(%u) CryptGenKey error %x",
               m_instanceName.c_str(), bits, rc);
    return false;
  }
  key->SetEffectiveKeyBits(bits);
  m_rc2Key = std::move(key);
  BugOutLog(2, kSource, __LINE__,
            "CQelEncryptionAlgorithms[%s]::EnsureRC2_KeyLenCapability(%u) RC2_KeyLen set to %u Bit",
            m_instanceName.c_str(), bits, bits);
  return false;
}

// ---- Hash and random data -------------------------------------------------------------

bool CQelEncryptionAlgorithms::MD5_Hash(std::string_view data, std::string &digest) {
  auto provider = Provider();
  if (!provider) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::MD5_Hash() error", m_instanceName.c_str());
    return false;
  }
  std::unique_ptr<plat::CryptHash> hash;
  uint32_t rc = provider->CreateHash(plat::kAlgMd5, hash);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::MD5_Hash() CryptCreateHash error %lu", m_instanceName.c_str(),
               static_cast<unsigned long>(rc));
    return false;
  }
  rc = hash->HashData(data);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::MD5_Hash() CryptHashData error %lu", m_instanceName.c_str(),
               static_cast<unsigned long>(rc));
    return false;
  }
  rc = hash->GetHashValue(digest);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::MD5_Hash() CryptGetHashParam error %lu", m_instanceName.c_str(),
               static_cast<unsigned long>(rc));
    return false;
  }
  return true;
}

bool CQelEncryptionAlgorithms::RandomData(size_t count, std::string &out) {
  auto provider = Provider();
  if (!provider) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::RandomData() length %lu error", m_instanceName.c_str(),
               static_cast<unsigned long>(count));
    return false;
  }
  const uint32_t rc = provider->GenRandom(count, out);
  if (rc != 0) {
    LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::RandomData() CryptGenRandom error %lu", m_instanceName.c_str(),
               static_cast<unsigned long>(rc));
    return false;
  }
  return true;
}

bool CQelEncryptionAlgorithms::RandomData(uint32_t &word) {
  // A call into the generator costs more than enciphering a short message:
  // the pool is filled 64 words at a time.
  if (m_randomPoolUsed + 4 > m_randomPool.size()) {
    const uint32_t rc = plat::CryptRandomBytes(m_randomPool.data(), m_randomPool.size());
    if (rc != 0) {
      LogFailure(__LINE__, "CQelEncryptionAlgorithms[%s]::RandomData() CryptGenRandom error %lu",
                 m_instanceName.c_str(), static_cast<unsigned long>(rc));
      return false;
    }
    m_randomPoolUsed = 0;
  }
  uint8_t *bytes = m_randomPool.data() + m_randomPoolUsed;
  word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  plat::CryptWipe(bytes, 4);
  m_randomPoolUsed += 4;
  return true;
}

// ---- Text forms -------------------------------------------------------------------------

std::string CQelEncryptionAlgorithms::EncodeBase64Dash(std::string_view bytes) {
  return EncodeBase64(bytes, kDashAlphabet);
}
std::string CQelEncryptionAlgorithms::DecodeBase64Dash(std::string_view text) {
  return DecodeBase64(text, kDashDecode);
}
std::string CQelEncryptionAlgorithms::EncodeBase64Dot(std::string_view bytes) {
  return EncodeBase64(bytes, kDotAlphabet);
}
std::string CQelEncryptionAlgorithms::DecodeBase64Dot(std::string_view text) { return DecodeBase64(text, kDotDecode); }

} // namespace dov
