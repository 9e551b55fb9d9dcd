#include "libdov/dialect/DovFix.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

constexpr const char *kDovFixSource = "Shared\\DovCPlusPlus\\DovFix";
constexpr int kMaxTag = 32767;
constexpr size_t kMaxTagOrder = 32767;
// A build's fields come by the few dozen, their values by the few hundred
// bytes.
constexpr size_t kListedReserve = 40;
constexpr size_t kListValuesReserve = 512;
constexpr int kLowSlots = 64;
constexpr size_t kMaxTagNameLength = 15;
constexpr uint16_t kMaxInternedId = 511;

// Encoded value markers. kPlainEscaped keeps a plain text that itself begins
// with a marker byte from being read as an encoded value.
constexpr char kInterned = 0x01;
constexpr char kTimeOfDay = 0x02;
constexpr char kTimeOfDayMs = 0x03;
constexpr char kPlainEscaped = 0x04;

struct StringViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ProcessTables {
  // Slot of each tag plus one; 0 is no slot yet.
  int32_t slot_of_tag[kMaxTag + 1] = {};
  int32_t next_slot = 0;
  // Interned texts by id - 1; a deque keeps returned pointers stable.
  std::deque<std::string> texts;
  std::unordered_map<std::string_view, uint16_t, StringViewHash, std::equal_to<>> ids;
  // The last text interned for each of the interned tags: router messages
  // repeat their identity texts, and a compare is cheaper than a hash.
  std::string_view last_interned[6] = {};
  uint16_t last_interned_id[6] = {};
  std::string date_prefix;
  std::string day_code;
  bool dates_ready = false;
  char time_ring[16][32] = {};
  int ring_index = 0;
  char cl_ord_id_buffer[64] = {};
  char customer_extra_buffer[256] = {};
  // The constructor's TransactTime, made once per second of the clock.
  int64_t stamp_second = -1;
  std::string stamp_encoded;
  // Whether the record readers walk a message for its values.
  bool field_tables = true;
  // Whether values stored into a parsed message go after its text.
  bool store_after_parse = true;
  // Whether a made-up TransactTime that the message's own covers is left
  // unmade until it is uncovered.
  bool defer_covered_stamp = true;
  // Whether the readers take a written whole price as its number.
  bool keep_written_prices = true;
  // Whether a short value stored over the same text of the parse is marked
  // as stored instead of written again.
  bool mark_unchanged_stores = true;
};

// Out of line, so that the look-up of every parse stays a load and a test.
[[gnu::noinline]] ProcessTables *MakeTables() { return new ProcessTables; } // lives for the whole run

[[gnu::always_inline]] inline ProcessTables &Tables() {
  static ProcessTables *const tables = MakeTables();
  return *tables;
}

[[gnu::noinline]] void MakeProcessDates() {
  ProcessTables &t = Tables();
  plat::SystemTime now;
  GetNewYorkSystemTime(now);
  char prefix[32];
  snprintf(prefix, sizeof prefix, "%04u%02u%02u-", unsigned{now.wYear}, unsigned{now.wMonth}, unsigned{now.wDay});
  t.date_prefix = prefix;
  t.day_code = EncodeDateLetters(now.wYear, now.wMonth, now.wDay);
  t.dates_ready = true;
}

void EnsureProcessDates() {
  if (!Tables().dates_ready)
    MakeProcessDates();
}

// A load and a test, inlined everywhere (the made-up TransactTime's check
// asks it on nearly every store).
[[gnu::always_inline]] inline int32_t FindSlot(int tag) {
  if (tag < 1 || tag > kMaxTag)
    return -1;
  return Tables().slot_of_tag[tag] - 1;
}

int32_t AssignFieldSlot(int tag) {
  if (tag < 1 || tag > kMaxTag)
    return -1;
  ProcessTables &t = Tables();
  if (t.slot_of_tag[tag] == 0)
    t.slot_of_tag[tag] = ++t.next_slot;
  return t.slot_of_tag[tag] - 1;
}

uint16_t InternFieldText(std::string_view text) {
  ProcessTables &t = Tables();
  auto found = t.ids.find(text);
  if (found != t.ids.end())
    return found->second;
  if (t.texts.size() >= kMaxInternedId)
    return 0;
  t.texts.emplace_back(text);
  uint16_t id = static_cast<uint16_t>(t.texts.size());
  t.ids.emplace(t.texts.back(), id);
  return id;
}

// Index of an interned tag (8, 49, 50, 56, 57, 58), -1 for other tags.
int InternedTagIndex(int tag) {
  switch (tag) {
  case tag::kBeginString:
    return 0;
  case tag::kSenderCompID:
    return 1;
  case tag::kSenderSubID:
    return 2;
  case tag::kTargetCompID:
    return 3;
  case tag::kTargetSubID:
    return 4;
  case tag::kText:
    return 5;
  default:
    return -1;
  }
}

uint32_t Load32(const char *p) {
  uint32_t word;
  memcpy(&word, p, 4);
  return word;
}

uint64_t Load64(const char *p) {
  uint64_t word;
  memcpy(&word, p, 8);
  return word;
}

// Equality of two texts of the same size of at least 4 characters, in
// words that stay inside both (the last word overlaps the one before it).
bool SameLongText(const char *a, const char *b, size_t size) {
  if (size < 8)
    return Load32(a) == Load32(b) && Load32(a + size - 4) == Load32(b + size - 4);
  for (size_t i = 0; i + 8 < size; i += 8)
    if (Load64(a + i) != Load64(b + i))
      return false;
  return Load64(a + size - 8) == Load64(b + size - 8);
}

[[gnu::noinline]] uint16_t InternNewTagText(int index, std::string_view text) {
  ProcessTables &t = Tables();
  uint16_t id = InternFieldText(text);
  if (id > 0) {
    t.last_interned[index] = t.texts[id - 1];
    t.last_interned_id[index] = id;
  }
  return id;
}

// For a text longer than 5 characters.
[[gnu::always_inline]] inline uint16_t InternTagText(ProcessTables &t, int index, std::string_view text) {
  const std::string_view last = t.last_interned[index];
  if (last.size() == text.size() && SameLongText(last.data(), text.data(), text.size()))
    return t.last_interned_id[index];
  return InternNewTagText(index, text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How Parse stores a tag's value: plain, interned (index + 1) or packed
// time; ClOrdID and the customer-extra text are kept apart.
constexpr uint8_t kKindTime = 7;
constexpr uint8_t kKindClOrdID = 8;
constexpr uint8_t kKindCustomerExtra = 9;
struct TagKinds {
  uint8_t kind[kMaxTag + 1] = {};
  constexpr TagKinds() {
    kind[tag::kBeginString] = 1;
    kind[tag::kSenderCompID] = 2;
    kind[tag::kSenderSubID] = 3;
    kind[tag::kTargetCompID] = 4;
    kind[tag::kTargetSubID] = 5;
    kind[tag::kText] = 6;
    kind[tag::kSendingTime] = kKindTime;
    kind[tag::kTransactTime] = kKindTime;
    kind[tag::kClOrdID] = kKindClOrdID;
    kind[tag::kCustomerExtra] = kKindCustomerExtra;
  }
  // For a tag of 1 to kMaxTag.
  uint8_t Of(int tag) const { return kind[tag]; }
};
constexpr TagKinds kTagKinds;

// Bytes of padding after a parsed text, which the searches of Parse may read.
constexpr size_t kStorePadding = 16;

// The first byte c in [p, end), or null. Reads up to kStorePadding - 1 bytes
// past end, which the compact store keeps as padding.
char *FindByte(char *p, const char *end, char c) {
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(c);
  for (; p < end; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    if (found) {
      char *at = p + __builtin_ctz(found);
      return at < end ? at : nullptr;
    }
  }
#else
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  for (; p < end; p += 8) {
    uint64_t word;
    memcpy(&word, p, 8);
    const uint64_t x = word ^ pattern;
    const uint64_t found = (x - kOnes) & ~x & kHighs;
    if (found) {
      char *at = p + (__builtin_ctzll(found) >> 3);
      return at < end ? at : nullptr;
    }
  }
#endif
  return nullptr;
}

// Two digits at p (0 to 99), or -1.
int TwoDigits(const char *p) {
  const unsigned a = static_cast<unsigned char>(p[0]) - '0';
  const unsigned b = static_cast<unsigned char>(p[1]) - '0';
  return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
}

[[gnu::always_inline]] inline int64_t PackableTime(std::string_view v, const std::string &prefix) {
  if (v.size() != 17 && v.size() != 21)
    return -1;
  if (prefix.size() != 9)
    return -1;
  uint64_t head;
  uint64_t today;
  memcpy(&head, v.data(), 8);
  memcpy(&today, prefix.data(), 8);
  if (head != today || v[8] != prefix[8])
    return -1;
  if (v[11] != ':' || v[14] != ':')
    return -1;
  const int hours = TwoDigits(&v[9]);
  const int minutes = TwoDigits(&v[12]);
  const int seconds = TwoDigits(&v[15]);
  if (hours < 0 || minutes < 0 || seconds < 0 || minutes > 59 || seconds > 59)
    return -1;
  int ms = 0;
  if (v.size() == 21) {
    const int high = v[18] - '0';
    const int low = TwoDigits(&v[19]);
    if (v[17] != '.' || high < 0 || high > 9 || low < 0)
      return -1;
    ms = high * 100 + low;
  }
  return ((static_cast<int64_t>(hours) * 60 + minutes) * 60 + seconds) * 1000 + ms;
}

// Milliseconds since midnight of a time of the start date, or -1 when the
// value is no such time. Only texts that read back unchanged are packed
// (".000" milliseconds excepted, which read back without them).
int64_t PackableTime(std::string_view v) { return PackableTime(v, Tables().date_prefix); }

// Writes the encoded form of a value; returns its length. The destination
// has room for the value's length plus 2.
size_t EncodeValue(int tag, std::string_view value, char *out) {
  int interned = InternedTagIndex(tag);
  if (interned >= 0 && value.size() > 5) {
    uint16_t id = InternTagText(Tables(), interned, value);
    if (id > 0) {
      out[0] = kInterned;
      out[1] = static_cast<char>(id & 0xFF);
      out[2] = static_cast<char>(id >> 8);
      out[3] = '\0';
      return 4;
    }
  }
  if (tag == tag::kSendingTime || tag == tag::kTransactTime) {
    int64_t ms = PackableTime(value);
    if (ms >= 0) {
      uint32_t packed = static_cast<uint32_t>(ms);
      out[0] = ms % 1000 ? kTimeOfDayMs : kTimeOfDay;
      for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>((packed >> (8 * i)) & 0xFF);
      out[5] = '\0';
      return 6;
    }
  }
  size_t n = 0;
  if (!value.empty() && value[0] >= kInterned && value[0] <= kPlainEscaped)
    out[n++] = kPlainEscaped;
  memcpy(out + n, value.data(), value.size());
  n += value.size();
  out[n++] = '\0';
  return n;
}

std::string EncodeToString(int tag, std::string_view value) {
  std::string out(value.size() + 6, '\0');
  out.resize(EncodeValue(tag, value, out.data()));
  return out;
}

uint32_t PackedMs(const char *encoded) {
  uint32_t ms = 0;
  for (int i = 0; i < 4; ++i)
    ms |= static_cast<uint32_t>(static_cast<unsigned char>(encoded[1 + i])) << (8 * i);
  return ms;
}

void Put2(char *out, uint32_t n) {
  out[0] = static_cast<char>('0' + n / 10 % 10);
  out[1] = static_cast<char>('0' + n % 10);
}

// The date prefix and "HH:MM:SS", with ".mmm" for marker 0x03; returns the
// length. out has room for 32 bytes.
size_t RenderTime(const char *encoded, char *out) {
  const std::string &prefix = Tables().date_prefix;
  const uint32_t ms = PackedMs(encoded);
  size_t n = std::min<size_t>(prefix.size(), 9);
  memcpy(out, prefix.data(), n);
  Put2(out + n, ms / 3600000);
  out[n + 2] = ':';
  Put2(out + n + 3, ms / 60000 % 60);
  out[n + 5] = ':';
  Put2(out + n + 6, ms / 1000 % 60);
  n += 8;
  if (encoded[0] == kTimeOfDayMs) {
    const uint32_t milli = ms % 1000;
    out[n] = '.';
    out[n + 1] = static_cast<char>('0' + milli / 100);
    Put2(out + n + 2, milli % 100);
    n += 4;
  }
  out[n] = '\0';
  return n;
}

const char *DecodeValue(const char *encoded) {
  if (!encoded)
    return nullptr;
  ProcessTables &t = Tables();
  switch (encoded[0]) {
  case kInterned: {
    unsigned id = static_cast<unsigned char>(encoded[1]) | (static_cast<unsigned char>(encoded[2]) << 8);
    if (id == 0 || id > t.texts.size())
      return nullptr;
    return t.texts[id - 1].c_str();
  }
  case kTimeOfDay:
  case kTimeOfDayMs: {
    t.ring_index = (t.ring_index + 1) % 16;
    char *out = t.time_ring[t.ring_index];
    RenderTime(encoded, out);
    return out;
  }
  case kPlainEscaped:
    return encoded + 1;
  default:
    return encoded;
  }
}

// The text of an encoded value for writing; times are rendered into scratch
// (32 bytes). A null view for an unknown interned id.
std::string_view DecodeView(const char *encoded, char *scratch, bool &is_time) {
  is_time = false;
  switch (encoded[0]) {
  case kInterned: {
    const ProcessTables &t = Tables();
    unsigned id = static_cast<unsigned char>(encoded[1]) | (static_cast<unsigned char>(encoded[2]) << 8);
    if (id == 0 || id > t.texts.size())
      return {};
    return t.texts[id - 1];
  }
  case kTimeOfDay:
  case kTimeOfDayMs:
    is_time = true;
    return std::string_view(scratch, RenderTime(encoded, scratch));
  case kPlainEscaped:
    return encoded + 1;
  default:
    return encoded;
  }
}

// Bytes that cannot stand in the element form's values.
struct UnsafeBytes {
  bool element[256] = {};
  constexpr UnsafeBytes() {
    for (int c = 0; c < 0x20; ++c)
      element[c] = true;
    element[0x7F] = element[0x22] = element[0x3C] = element[0x3E] = true; // DEL, '"', '<', '>'
  }
};
constexpr UnsafeBytes kUnsafe;
static_assert(kUnsafe.element[0x01], "a value the element form takes holds no field separator");

size_t DecimalDigits(unsigned n) {
  // Tags have two to five digits: told by comparisons, not divisions.
  if (n < 100000)
    return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5;
  size_t digits = 1;
  for (; n >= 10; n /= 10)
    ++digits;
  return digits;
}

// Output written through a pointer: the string is grown in steps and cut to
// what was written at the end.
class Writer {
public:
  explicit Writer(std::string &out, size_t expected) : m_out(out) {
    m_out.clear();
    m_out.resize(std::max(expected, m_out.capacity()));
  }
  void Put(const char *text, size_t length) {
    memcpy(Room(length), text, length);
    m_used += length;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  void Put(char c) {
    *Room(1) = c;
    ++m_used;
  }
  void PutInt(uint32_t n) {
    char digits[12];
    char *end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    Put(digits, static_cast<size_t>(end - digits));
  }
  size_t Finish() {
    m_out.resize(m_used);
    return m_used;
  }

private:
  char *Room(size_t length) {
    if (m_used + length > m_out.size())
      m_out.resize(std::max(m_out.size() * 2, m_used + length));
    return m_out.data() + m_used;
  }

  std::string &m_out;
  size_t m_used = 0;
};

const char *CopyToBuffer(const std::string &text, char *buffer, size_t size) {
  size_t n = std::min(text.size(), size - 1);
  memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// "tag 44": the name a refused field's reader gives, written in place (a
// message's fields are read by the dozen).
class TagFieldName {
public:
  explicit TagFieldName(int tag) {
    memcpy(m_text, "tag ", 4);
    m_size = static_cast<size_t>(std::to_chars(m_text + 4, m_text + sizeof m_text, tag).ptr - m_text);
  }
  std::string_view View() const { return {m_text, m_size}; }

private:
  char m_text[16];
  size_t m_size;
};

// The parts of a ClOrdID-like text: positions of its first and second '-'.
struct IdDashes {
  size_t first = std::string::npos;
  size_t second = std::string::npos;
};

IdDashes FindDashes(std::string_view id) {
  IdDashes d;
  d.first = id.find('-');
  if (d.first != std::string::npos)
    d.second = id.find('-', d.first + 1);
  return d;
}

std::string BranchOf(std::string_view id) {
  IdDashes d = FindDashes(id);
  if (d.second == std::string::npos)
    return {};
  std::string_view branch = id.substr(d.first + 1, d.second - d.first - 1);
  if (branch.size() < 2 || branch[0] == ' ')
    return {};
  return std::string(branch.substr(0, 7));
}

long SequenceOf(std::string_view id) {
  IdDashes d = FindDashes(id);
  if (d.second == std::string::npos || d.second + 1 >= id.size() || !IsDigit(id[d.second + 1]))
    return 0;
  std::string rest(id.substr(d.second + 1));
  return dialect::LeadingLong(rest.c_str());
}

// n in decimal, zero-padded to width as printf's "%0*ld" does (the sign
// counts in the width).
std::string FormatLong(long n, int width = 0) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string text(digits, end);
  if (static_cast<int>(text.size()) < width)
    text.insert(text[0] == '-' ? 1 : 0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

} // namespace

namespace dialect {

long LeadingLong(const char *text) {
  if (!text)
    return 0;
  // Most fields hold a few digits and nothing else: read in place. Nine
  // digits never pass 32 bits.
  long digits = 0;
  int n = 0;
  for (; n < 9 && IsDigit(text[n]); ++n)
    digits = digits * 10 + (text[n] - '0');
  if (text[n] == '\0')
    return digits;
  // Past 32 bits is no value of any field: it reads as absent, never as the
  // nearest bound (a clamped count or sequence would be taken as real).
  const NumberOr<int32_t> read = ReadInt32(text, "field", ReadMode::kPrefix);
  return read ? *read : 0;
}

double LeadingDouble(const char *text) {
  if (!text)
    return 0;
  double x = strtod(text, nullptr);
  return std::isfinite(x) ? x : 0;
}

double LeadingDouble(std::string_view text) {
  // A number that opens with a digit, a point or a minus and one of them
  // reads alike with from_chars and strtod (both round correctly, and the
  // station runs in the C locale); white space, '+', hexadecimal, infinities
  // and values out of range go to strtod itself.
  const char *begin = text.data();
  const char *end = begin + text.size();
  const char *digits = begin != end && *begin == '-' ? begin + 1 : begin;
  if (digits != end && (IsDigit(*digits) || *digits == '.')) {
    double x = 0;
    const auto [stop, error] = std::from_chars(begin, end, x, std::chars_format::general);
    const bool hexadecimal = stop != end && (*stop == 'x' || *stop == 'X');
    if (error == std::errc() && !hexadecimal)
      return std::isfinite(x) ? x : 0;
  }
  char copy[64];
  if (text.size() < sizeof copy) {
    std::memcpy(copy, begin, text.size());
    copy[text.size()] = '\0';
    return LeadingDouble(copy);
  }
  return LeadingDouble(std::string(text).c_str());
}

std::string Cut(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

std::string CutC(const char *text, size_t max) { return text ? Cut(text, max) : std::string(); }

} // namespace dialect

bool IsWireSafe(std::string_view value, bool raw) {
  for (char ch : value) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (raw) {
      if (c == 0x01)
        return false;
    } else if (c == '"' || c == '<' || c == '>' || IsControl(c)) {
      return false;
    }
  }
  return true;
}

// --- OrderPriceType

bool OrderPriceType::SetFromFixOrdType(char ord_type) {
  auto placeholder = [](double &price) {
    if (price == 0)
      price = kPlaceholderPrice;
  };
  int32_t keep = flags & ~kPriceTypeBits;
  switch (ord_type) {
  case '1':
    flags = keep | kPriceMkt;
    limit = stop = 0;
    return true;
  case '2':
    flags = keep;
    stop = 0;
    placeholder(limit);
    return true;
  case '3':
    flags = keep;
    limit = 0;
    placeholder(stop);
    return true;
  case '4':
    flags = keep;
    placeholder(limit);
    placeholder(stop);
    return true;
  case '5':
    flags = keep | kPriceMkt | kPriceClo;
    limit = stop = 0;
    return true;
  case '6':
    flags = keep | kPriceWow;
    limit = stop = 0;
    return true;
  case '7':
    flags = keep | kPriceOb;
    placeholder(limit);
    stop = 0;
    return true;
  case '8':
    flags = keep | kPriceWow;
    placeholder(limit);
    stop = 0;
    return true;
  case '9':
    flags = keep | kPriceBas;
    limit = stop = 0;
    return true;
  case 'A':
    flags = keep | kPriceClo;
    limit = stop = 0;
    return true;
  case 'B':
    flags = keep | kPriceClo;
    placeholder(limit);
    stop = 0;
    return true;
  case 'N':
    flags = keep | kPriceCab;
    return true;
  case 'S':
    flags = keep | kPriceSpread;
    return true;
  case 'X':
    flags = keep | kPriceExcz;
    return true;
  default:
    return false;
  }
}

void OrderPriceType::AddFixOrdType(char ord_type) {
  auto placeholder = [](double &price) {
    if (price == 0)
      price = kPlaceholderPrice;
  };
  switch (ord_type) {
  case '1':
    flags |= kPriceMkt;
    limit = stop = 0;
    break;
  case '2':
    flags &= ~kPriceMkt;
    stop = 0;
    placeholder(limit);
    break;
  case '3':
    flags &= ~kPriceMkt;
    limit = 0;
    placeholder(stop);
    break;
  case '4':
    flags &= ~kPriceMkt;
    placeholder(limit);
    placeholder(stop);
    break;
  case '5':
    flags |= kPriceMkt | kPriceClo;
    limit = stop = 0;
    break;
  case '6':
    flags |= kPriceWow;
    limit = stop = 0;
    break;
  case '7':
    flags = (flags & ~kPriceMkt) | kPriceOb;
    placeholder(limit);
    stop = 0;
    break;
  case '8':
    flags = (flags & ~kPriceMkt) | kPriceWow;
    placeholder(limit);
    stop = 0;
    break;
  case '9':
    flags |= kPriceBas;
    limit = stop = 0;
    break;
  case 'A':
    flags |= kPriceClo;
    limit = stop = 0;
    break;
  case 'B':
    flags = (flags & ~kPriceMkt) | kPriceClo;
    placeholder(limit);
    stop = 0;
    break;
  case 'N':
    flags |= kPriceCab;
    break;
  case 'S':
    flags |= kPriceSpread;
    break;
  case 'X':
    flags |= kPriceExcz;
    break;
  default:
    break;
  }
}

char OrderPriceType::GetFixOrdType() const {
  if (flags & kPriceMkt)
    return (flags & kPriceClo) ? '5' : '1';
  bool has_limit = limit != 0;
  bool has_stop = stop != 0;
  if (has_limit && has_stop)
    return '4';
  if (has_stop)
    return '3';
  if (has_limit) {
    if (flags & kPriceOb)
      return '7';
    if (flags & kPriceWow)
      return '8';
    if (flags & kPriceClo)
      return 'B';
    return '2';
  }
  if (flags & kPriceWow)
    return '6';
  if (flags & kPriceBas)
    return '9';
  if (flags & kPriceClo)
    return 'A';
  if (flags & kPriceCab)
    return 'N';
  if (flags & kPriceSpread)
    return 'S';
  if (flags & kPriceExcz)
    return 'X';
  return 0;
}

// --- CTagValueMap

namespace {
// The first of a run of items sorted by key whose key is not below key. A
// message holds a few late values, read with every field look-up: a short
// run is walked in place.
template <typename Item> Item *FirstNotBelow(Item *first, size_t size, int32_t key) {
  constexpr size_t kWalked = 8;
  if (size > kWalked)
    return std::lower_bound(first, first + size, key, [](const Item &item, int32_t k) { return item.first < k; });
  size_t i = 0;
  while (i < size && first[i].first < key)
    ++i;
  return first + i;
}
} // namespace

CTagValueMap::Item *CTagValueMap::LowerBound(int32_t key) { return FirstNotBelow(begin(), m_size, key); }

const std::string *CTagValueMap::Find(int32_t key) const {
  const Item *it = FirstNotBelow(begin(), m_size, key);
  return it != begin() + m_size && it->first == key ? &it->second : nullptr;
}

void CTagValueMap::Set(int32_t key, std::string value) {
  Item *it = LowerBound(key);
  if (it != begin() + m_size && it->first == key) {
    it->second = std::move(value);
    return;
  }
  if (m_heap.empty() && m_size < kInline) {
    Item *end = m_inline + m_size;
    std::move_backward(it, end, end + 1);
    it->first = key;
    it->second = std::move(value);
    ++m_size;
    return;
  }
  if (m_heap.empty()) {
    const size_t at = static_cast<size_t>(it - m_inline);
    m_heap.reserve(kInline * 2);
    for (Item &item : m_inline)
      m_heap.push_back(std::move(item));
    m_heap.emplace(m_heap.begin() + static_cast<std::ptrdiff_t>(at), key, std::move(value));
  } else {
    m_heap.emplace(m_heap.begin() + (it - m_heap.data()), key, std::move(value));
  }
  ++m_size;
}

bool CTagValueMap::Erase(int32_t key) {
  Item *it = LowerBound(key);
  Item *end = begin() + m_size;
  if (it == end || it->first != key)
    return false;
  if (m_heap.empty()) {
    std::move(it + 1, end, it);
    end[-1].second.clear();
  } else {
    m_heap.erase(m_heap.begin() + (it - m_heap.data()));
  }
  --m_size;
  return true;
}

// --- TagOrderList

void TagOrderList::Grow(size_t capacity) {
  auto grown = std::make_unique_for_overwrite<int32_t[]>(capacity);
  std::copy(m_data, m_data + m_size, grown.get());
  m_heap = std::move(grown);
  m_data = m_heap.get();
  m_capacity = capacity;
}

void TagOrderList::push_front(int32_t tag) {
  push_back(tag);
  std::rotate(m_data, m_data + m_size - 1, m_data + m_size);
}

// --- CDovFix: construction and process tables

CDovFix::CDovFix() {
  std::fill(std::begin(m_lowOffsets), std::end(m_lowOffsets), -1);
  EnsureProcessDates();
}

void CDovFix::MakeStampNow() const {
  // Only the value is due and a TransactTime of the message's own covers
  // it: it is made when something uncovers it and reads it (a removal of
  // the covering value, a parse of a text without one). Most stores of a
  // parsed message ask this, so it is answered before anything is saved.
  if (m_stamp == kStampValue && m_compact) {
    const ProcessTables &t = Tables();
    const int32_t slot = t.slot_of_tag[tag::kTransactTime] - 1;
    if (slot >= 0 && (slot < kLowSlots ? m_lowOffsets[slot] >= 0 : CompactOffset(slot) >= 0) && t.defer_covered_stamp)
      return;
  }
  MakePendingStamp();
}

void CDovFix::MakePendingStamp() const {
  const uint8_t pending = m_stamp;
  m_stamp = 0;
  if (pending & kStampListed) {
    m_hasTagOrder = true;
    m_tagOrder.push_front(tag::kTransactTime);
  }
  if (!(pending & kStampValue))
    return;
  // Messages are made by the thousand at start-up; the text of the current
  // second is written and encoded once.
  ProcessTables &t = Tables();
  int64_t second = plat::GetSystemTimeAsFileTime() / plat::kFileTimePerSecond;
  if (second != t.stamp_second) {
    plat::SystemTime now;
    GetNewYorkSystemTime(now);
    // "%04i%02i%02i-%02i:%02i:%02i" of the (never negative) parts.
    const std::string text = FormatLong(now.wYear, 4) + FormatLong(now.wMonth, 2) + FormatLong(now.wDay, 2) + "-" +
                             FormatLong(now.wHour, 2) + ":" + FormatLong(now.wMinute, 2) + ":" +
                             FormatLong(now.wSecond, 2);
    t.stamp_encoded = EncodeToString(tag::kTransactTime, text);
    t.stamp_second = second;
  }
  // A parsed TransactTime keeps its place in front of the stamp.
  int32_t slot = AssignFieldSlot(tag::kTransactTime);
  ++m_edits;
  m_lateValues.Set(slot, t.stamp_encoded);
  if (slot < kLowSlots)
    return;
  m_highMapCreated = true;
  auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                             [](const auto &entry, int32_t s) { return entry.first < s; });
  if (it == m_highOffsets.end() || it->first != slot)
    m_highOffsets.emplace(it, slot, -1);
}

CDovFix::~CDovFix() = default;

const std::string &CDovFix::TodayDateCode() {
  EnsureProcessDates();
  return Tables().day_code;
}

const std::string &CDovFix::StartDatePrefix() {
  EnsureProcessDates();
  return Tables().date_prefix;
}

void dialect_testing::ResetProcessTables() {
  ProcessTables &t = Tables();
  std::fill(std::begin(t.slot_of_tag), std::end(t.slot_of_tag), 0);
  t.next_slot = 0;
  t.ids.clear();
  t.texts.clear();
  std::fill(std::begin(t.last_interned), std::end(t.last_interned), std::string_view());
  t.dates_ready = false;
  t.date_prefix.clear();
  t.day_code.clear();
  t.stamp_second = -1;
  t.stamp_encoded.clear();
}

size_t CDovFix::InternedTextCount() { return Tables().texts.size(); }

const std::vector<int32_t> &CDovFix::GetTagOrder() const {
  MakeStamp();
  m_tagOrderCopy.assign(m_tagOrder.begin(), m_tagOrder.end());
  return m_tagOrderCopy;
}

// --- Field order list

bool CDovFix::AddTagUnique(int32_t tag) {
  MakeStamp();
  m_hasTagOrder = true;
  if (std::find(m_tagOrder.begin(), m_tagOrder.end(), tag) != m_tagOrder.end())
    return false;
  AppendTag(tag);
  return true;
}

void CDovFix::AppendTag(int32_t tag) {
  MakeStamp();
  m_hasTagOrder = true;
  if (m_tagOrder.size() >= kMaxTagOrder)
    return;
  m_tagOrder.push_back(tag);
}

// --- Reading

void CDovFix::ResetCompactStore() {
  if (!m_compact)
    return;
  ++m_edits;
  if (m_compactUsed > m_parsedUsed || m_storedOverParse)
    KeepStoredValues();
  m_compact = nullptr;
  m_heapStore.reset();
  m_compactUsed = 0;
  m_parsedUsed = 0;
  m_storedOverParse = 0;
  m_compactCapacity = 0;
  std::fill(std::begin(m_lowOffsets), std::end(m_lowOffsets), -1);
  // Offsets into a freed buffer mean nothing; late values are kept.
  m_highOffsets.erase(
      std::remove_if(m_highOffsets.begin(), m_highOffsets.end(), [](const auto &entry) { return entry.second >= 0; }),
      m_highOffsets.end());
}

char *CDovFix::CompactStore(size_t size) {
  // Padding for the wide searches of Parse.
  if (size + kStorePadding <= kInlineStore) {
    m_compactCapacity = kInlineStore;
    return m_inlineStore;
  }
  m_heapStore = std::make_unique_for_overwrite<char[]>(size + kStorePadding);
  m_compactCapacity = size + kStorePadding;
  return m_heapStore.get();
}

namespace {
// The length of an encoded value with its NUL.
size_t EncodedLength(const char *encoded) {
  switch (encoded[0]) {
  case kInterned:
    return 4;
  case kTimeOfDay:
  case kTimeOfDayMs:
    return 6;
  default:
    return strlen(encoded) + 1;
  }
}
} // namespace

int32_t CDovFix::CompactOffset(int32_t slot) const {
  if (!m_compact || slot < 0)
    return -1;
  if (slot < kLowSlots)
    return m_lowOffsets[slot];
  if (!m_highMapCreated)
    return -1;
  auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                             [](const auto &entry, int32_t s) { return entry.first < s; });
  return it != m_highOffsets.end() && it->first == slot ? it->second : -1;
}

namespace {
// The kept price's bit of a tag; 0 for a tag whose price is not kept.
uint8_t WrittenPriceBit(int tag) { return tag == tag::kPrice ? 1 : tag == tag::kStopPx ? 2 : 0; }
} // namespace

void CDovFix::KeepWrittenPrice(int tag, double x) {
  const uint8_t bit = WrittenPriceBit(tag);
  if (!bit || InRawBufferMode() || !std::isfinite(x) || x != std::trunc(x) || std::fabs(x) >= 1e15)
    return;
  // A removal of a tag not listed leaves its value: only an absent one reads
  // as 0.
  if (x == 0 && HasField(tag))
    return;
  m_writtenPrices |= bit;
  m_writtenPrice[bit >> 1] = x;
}

bool CDovFix::WrittenPrice(int tag, double &x) const {
  const uint8_t bit = WrittenPriceBit(tag);
  if (!(m_writtenPrices & bit) || !Tables().keep_written_prices)
    return false;
  x = m_writtenPrice[bit >> 1];
  return true;
}

NumberOr<double> CDovFix::PriceOf(const FieldTable &fields, int tag) const {
  double x = 0;
  if (WrittenPrice(tag, x))
    return NumberOr<double>(x, 0);
  return fields.Price(tag);
}

double CDovFix::FieldDoubleOf(int tag) const {
  double x = 0;
  return WrittenPrice(tag, x) ? x : GetFieldDouble(tag);
}

bool CDovFix::StoreAfterParse(int tag, std::string_view text) {
  // Room for the encoded value (at most its text, an escape byte and the
  // NUL) with the padding after it.
  if (!m_compact || m_compactUsed + text.size() + 2 + kStorePadding > m_compactCapacity || !Tables().store_after_parse)
    return false;
  const int32_t slot = AssignFieldSlot(tag);
  // A value stored before the parse lies under the parsed one: it keeps the
  // late values' way.
  if (!m_lateValues.empty() && m_lateValues.Find(slot))
    return false;
  // A tag with a value is listed (or past the field order's limit, where
  // listing it again does nothing).
  if (CompactOffset(slot) < 0)
    AddTagUnique(tag);
  const size_t offset = m_compactUsed;
  m_compactUsed += EncodeValue(tag, text, m_compact + offset);
  memset(m_compact + m_compactUsed, 0, kStorePadding);
  SetSlotOffset(slot, static_cast<int32_t>(offset));
  return true;
}

bool CDovFix::MarkStoreOverParse(int tag, char c) {
  if (!m_compact || InRawBufferMode() || !Tables().mark_unchanged_stores ||
      static_cast<unsigned char>(c) <= static_cast<unsigned char>(kPlainEscaped))
    return false;
  const int32_t slot = FindSlot(tag);
  if (slot < 0 || slot >= kLowSlots)
    return false;
  const int32_t offset = m_lowOffsets[slot];
  // A plain text of one character not beginning with a marker byte is its
  // own encoding: the same byte and NUL are the same value.
  if (offset < 0 || static_cast<size_t>(offset) >= m_parsedUsed || m_compact[offset] != c ||
      m_compact[offset + 1] != '\0')
    return false;
  // A value stored before the parse lies under the parsed one: the store
  // keeps the late values' way.
  if (!m_lateValues.empty() && m_lateValues.Find(slot))
    return false;
  // What StoreField does besides writing the value.
  m_asParsed = false;
  m_writtenPrices &= ~WrittenPriceBit(tag);
  MakeStamp();
  m_storedOverParse |= uint64_t{1} << slot;
  return true;
}

void CDovFix::KeepStoredValues() {
  ++m_edits;
  // The values stored after the parse, as late values: they outlive the
  // parsed text as values stored through the map do.
  std::vector<std::pair<int32_t, std::string>> stored;
  auto keep = [&](int32_t slot, int32_t offset) {
    if (offset >= 0 && (static_cast<size_t>(offset) >= m_parsedUsed || StoredOverParse(slot))) {
      const char *encoded = m_compact + offset;
      stored.emplace_back(slot, std::string(encoded, EncodedLength(encoded)));
    }
  };
  for (int32_t slot = 0; slot < kLowSlots; ++slot)
    keep(slot, m_lowOffsets[slot]);
  for (const auto &[slot, offset] : m_highOffsets)
    keep(slot, offset);
  m_parsedUsed = m_compactUsed;
  m_storedOverParse = 0;
  for (auto &[slot, value] : stored) {
    m_lateValues.Set(slot, std::move(value));
    SetSlotOffset(slot, -1);
  }
}

void CDovFix::SetSlotOffset(int32_t slot, int32_t offset) {
  ++m_edits;
  if (slot < kLowSlots) {
    m_lowOffsets[slot] = offset;
    return;
  }
  m_highMapCreated = true;
  auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                             [](const auto &entry, int32_t s) { return entry.first < s; });
  if (it != m_highOffsets.end() && it->first == slot)
    it->second = offset;
  else
    m_highOffsets.emplace(it, slot, offset);
}

int CDovFix::Parse(std::string_view text, bool raw) {
  m_writtenPrices = 0;
  m_parseCount = ReadText(text, raw);
  m_asParsed = true;
  return m_parseCount;
}

int CDovFix::CopyParse(const CDovFix &parsed) {
  const bool fresh = !m_compact && !m_hasTagOrder && m_tagOrder.empty() && m_lateValues.empty() &&
                     m_highOffsets.empty() && m_clOrdId.empty() && m_customerExtra.empty() && !InRawBufferMode();
  if (!parsed.m_asParsed || !fresh || &parsed == this) {
    BugOutLog(1, kDovFixSource, __LINE__, "CDovFix::CopyParse() %s; nothing taken",
              parsed.m_asParsed ? "the message is not new" : "the other message changed since its parse");
    return 0;
  }
  // What Parse of the same text leaves in a new message.
  ++m_edits;
  m_stamp &= ~kStampListed;
  m_clOrdId = parsed.m_clOrdId;
  m_customerExtra = parsed.m_customerExtra;
  m_hasTagOrder = parsed.m_hasTagOrder;
  const size_t listed = parsed.m_tagOrder.size();
  std::copy(parsed.m_tagOrder.begin(), parsed.m_tagOrder.end(), m_tagOrder.Room(listed));
  m_tagOrder.SetSize(listed);
  if (parsed.m_compact) {
    char *const base = CompactStore(parsed.m_compactUsed);
    memcpy(base, parsed.m_compact, parsed.m_compactUsed);
    memset(base + parsed.m_compactUsed, 0, kStorePadding);
    m_compact = base;
    m_compactUsed = parsed.m_compactUsed;
    m_parsedUsed = m_compactUsed;
    std::copy(std::begin(parsed.m_lowOffsets), std::end(parsed.m_lowOffsets), m_lowOffsets);
    // The other message's late values (its made-up TransactTime) are not
    // the text's.
    for (const auto &entry : parsed.m_highOffsets)
      if (entry.second >= 0)
        m_highOffsets.push_back(entry);
    m_highMapCreated = !m_highOffsets.empty();
  }
  m_parseCount = parsed.m_parseCount;
  m_asParsed = true;
  m_writtenPrices = 0;
  return m_parseCount;
}

int CDovFix::ReadText(std::string_view text, bool raw) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos)
    text = text.substr(0, nul);
  ResetCompactStore();
  ++m_edits;
  m_tagOrder.clear();
  m_hasTagOrder = false;
  m_stamp &= ~kStampListed; // the parsed order replaces the constructor's

  size_t start = 0;
  if (!raw) {
    size_t open = !text.empty() && text[0] == '<' ? 0 : text.find('<');
    if (open == std::string_view::npos || text.size() - open < 7 || memcmp(text.data() + open + 1, "DOVFIX", 6) != 0)
      return 0;
    size_t blank = text.size() > open + 7 && text[open + 7] == ' ' ? open + 7 : text.find(' ', open + 7);
    if (blank == std::string_view::npos)
      return 0;
    start = blank + 1;
  }

  // The text is copied once; each value stays where it stands, its
  // terminator becomes its NUL and an encoded value is written over its text
  // (never longer: an interned value is longer than 5 characters, a packed
  // time 17 or 21, and the escape byte of a plain text takes the '=' or the
  // quote before it).
  const size_t length = text.size() - start;
  char *const base = CompactStore(length + 1);
  memcpy(base, text.data() + start, length);
  memset(base + length, 0, kStorePadding);
  m_compact = base;
  m_compactUsed = length + 1;
  m_parsedUsed = m_compactUsed;
  m_hasTagOrder = true;

  ProcessTables &tables = Tables();
  char *const end = base + length;
  bool complete = raw;
  // Each field takes at least three characters, so only a long text can
  // reach the limit of the field order.
  const bool order_limited = length / 3 + 1 > kMaxTagOrder;

  // The field loop, made once for each form so that neither tests the form
  // per field.
  auto read_fields = [&](auto form) {
    constexpr bool kRaw = decltype(form)::value;
    constexpr char kTerminator = kRaw ? '\x01' : '"';
    constexpr size_t kValueSkip = kRaw ? 1 : 2;
    int count = 0;
    // The field order is written through locals: the values' stores through
    // char pointers would otherwise reload the list's members each field.
    int32_t *order = m_tagOrder.Room(0);
    size_t listed_count = 0;
    size_t room = m_tagOrder.capacity();
    char *p = base;
    while (p < end) {
      const char c = *p;
      if (!IsDigit(c)) {
        if (!kRaw && c == '/' && p + 1 < end && p[1] == '>') {
          complete = true;
          break;
        }
        ++p;
        continue;
      }
      // The tag is the leading digits of a name of at most 15 characters
      // before its '='; tags outside 1..32767 are passed over. Read wide, no
      // wrap turns a big number into a known tag.
      // Unsigned: a name of more than 15 digits wraps here but is refused below.
      // Most tags of a router message have two digits: they skip the loop
      // and its checks. The two bytes after p are the text or its padding.
      uint64_t digits = static_cast<unsigned char>(c) - '0';
      char *q = p + 1;
      if (const unsigned second = static_cast<unsigned char>(p[1]) - '0'; second < 10 && p[2] == '=') {
        digits = digits * 10 + second;
        q = p + 2;
      } else {
        for (unsigned d = static_cast<unsigned char>(*q) - '0'; d < 10; d = static_cast<unsigned char>(*++q) - '0')
          digits = digits * 10 + d;
        if (*q != '=') {
          const char *name_end = end - p > static_cast<ptrdiff_t>(kMaxTagNameLength) ? p + kMaxTagNameLength + 1 : end;
          while (q < name_end && *q != '=')
            ++q;
          if (q >= name_end)
            break;
        } else if (q - p > static_cast<ptrdiff_t>(kMaxTagNameLength)) {
          break;
        }
      }
      char *value = q + kValueSkip;
      if (value > end)
        break;
      char *value_end = FindByte(value, end, kTerminator);
      if (!value_end)
        break;
      *value_end = '\0';
      p = value_end + 1;
      // Element form: a blank before the next field.
      if (!kRaw && *p == ' ')
        ++p;
      // Tag 0 wraps past the top and is passed over with the tags above it.
      if (digits - 1 >= static_cast<uint64_t>(kMaxTag))
        continue;
      const int t = static_cast<int>(digits);
      const uint8_t kind = kTagKinds.Of(t);
      const std::string_view v(value, static_cast<size_t>(value_end - value));
      if (kind >= kKindClOrdID) {
        (kind == kKindClOrdID ? m_clOrdId : m_customerExtra).assign(v);
        continue;
      }
      int32_t &slot_plus_one = tables.slot_of_tag[t];
      if (slot_plus_one == 0)
        slot_plus_one = ++tables.next_slot;
      const int32_t slot = slot_plus_one - 1;
      // The raw form lists a tag once; a tag is listed when its value is set
      // in this parse.
      bool listed = false;
      if constexpr (kRaw) {
        if (slot < kLowSlots) {
          listed = m_lowOffsets[slot] >= 0;
        } else {
          auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                                     [](const auto &entry, int32_t s) { return entry.first < s; });
          listed = it != m_highOffsets.end() && it->first == slot && it->second >= 0;
        }
      }
      if (!listed && (!order_limited || listed_count < kMaxTagOrder)) {
        if (listed_count == room) {
          m_tagOrder.SetSize(listed_count);
          order = m_tagOrder.Room(room * 2);
          room = m_tagOrder.capacity();
        }
        order[listed_count++] = t;
      }

      int32_t offset = static_cast<int32_t>(value - base);
      bool encoded = false;
      if (kind == 0) {
        // plain
      } else if (kind != kKindTime) {
        const uint16_t id = v.size() > 5 ? InternTagText(tables, kind - 1, v) : 0;
        if (id > 0) {
          value[0] = kInterned;
          value[1] = static_cast<char>(id & 0xFF);
          value[2] = static_cast<char>(id >> 8);
          value[3] = '\0';
          encoded = true;
        }
      } else {
        const int64_t ms = PackableTime(v, tables.date_prefix);
        if (ms >= 0) {
          const uint32_t packed = static_cast<uint32_t>(ms);
          value[0] = ms % 1000 ? kTimeOfDayMs : kTimeOfDay;
          for (int i = 0; i < 4; ++i)
            value[1 + i] = static_cast<char>((packed >> (8 * i)) & 0xFF);
          value[5] = '\0';
          encoded = true;
        }
      }
      // An empty value reads its own terminator here, which is no marker.
      if (!encoded && static_cast<unsigned char>(value[0] - kInterned) <= kPlainEscaped - kInterned) {
        value[-1] = kPlainEscaped;
        --offset;
      }
      if (slot < kLowSlots)
        m_lowOffsets[slot] = offset;
      else
        SetSlotOffset(slot, offset);
      ++count;
    }
    m_tagOrder.SetSize(listed_count);
    return count;
  };
  const int count = raw ? read_fields(std::true_type()) : read_fields(std::false_type());

  if (!complete) {
    ResetCompactStore();
    m_tagOrder.clear();
    m_hasTagOrder = false;
    return 0;
  }
  if (!raw && m_clOrdId.empty()) {
    m_clOrdId = TodayDateCode();
    m_clOrdId += '-';
    m_clOrdId += GetFieldText(tag::kBranch);
    m_clOrdId += '-';
    m_clOrdId += GetFieldText(tag::kSequence);
  }
  return count;
}

// --- Finding values

static_assert(CDovFix::FieldTable::kLastMarker == static_cast<unsigned char>(kPlainEscaped));
static_assert(CDovFix::FieldTable::kLastTag == kMaxTag);

void dialect_testing::UseFieldTables(bool on) { Tables().field_tables = on; }
void dialect_testing::StoreAfterParse(bool on) { Tables().store_after_parse = on; }
void dialect_testing::DeferCoveredStamp(bool on) { Tables().defer_covered_stamp = on; }
void dialect_testing::KeepWrittenPrices(bool on) { Tables().keep_written_prices = on; }
void dialect_testing::MarkUnchangedStores(bool on) { Tables().mark_unchanged_stores = on; }

void CDovFix::FieldTable::Walk() {
  ProcessTables &t = Tables();
  if (!t.field_tables) {
    m_slotOfTag = nullptr;
    return;
  }
  // A made-up TransactTime still to be made is made first: made while the
  // table is read, it would go in among the late values and move those the
  // table points at.
  m_message.MakeStamp();
  m_walkedAt = m_message.m_edits;
  m_slotOfTag = t.slot_of_tag;
  m_slots = std::min(t.next_slot, kSlots);
  std::fill(m_values, m_values + m_slots, nullptr);
  // EncodedValue's order: a parsed value over a value stored in its slot
  // before the parse (removing the parsed one uncovers the other).
  const CDovFix &m = m_message;
  m.m_lateValues.ForEach([this](int32_t slot, const std::string &value) {
    if (slot < m_slots)
      m_values[slot] = value.c_str();
  });
  if (!m.m_compact)
    return;
  for (int32_t slot = 0; slot < std::min(kLowSlots, m_slots); ++slot)
    if (m.m_lowOffsets[slot] >= 0)
      m_values[slot] = m.m_compact + m.m_lowOffsets[slot];
  for (const auto &[slot, offset] : m.m_highOffsets)
    if (offset >= 0 && slot < m_slots)
      m_values[slot] = m.m_compact + offset;
}

long CDovFix::FieldTable::Int(int tag) const { return dialect::LeadingLong(Text(tag)); }

NumberOr<int32_t> CDovFix::FieldTable::Quantity(int tag) const {
  const char *text = Text(tag);
  if (*text == '\0')
    return NumberOr<int32_t>(0, 0);
  return ReadQuantity32(text, TagFieldName(tag).View());
}

NumberOr<int32_t> CDovFix::FieldTable::MaturityDay(int tag) const {
  const char *text = Text(tag);
  if (*text == '\0')
    return NumberOr<int32_t>(0, 0);
  return ReadInt32InRange(text, TagFieldName(tag).View(), 0, 31);
}

NumberOr<double> CDovFix::FieldTable::Price(int tag) const {
  const char *text = Text(tag);
  if (*text == '\0')
    return NumberOr<double>(0, 0);
  return ReadPrice(text, TagFieldName(tag).View());
}

NumberOr<double> CDovFix::FieldTable::NonNegativePrice(int tag) const {
  const char *text = Text(tag);
  if (*text == '\0')
    return NumberOr<double>(0, 0);
  return ReadNonNegativePrice(text, TagFieldName(tag).View());
}

const char *CDovFix::EncodedValue(int tag) const {
  if (tag == tag::kTransactTime)
    MakeStamp();
  int32_t slot = FindSlot(tag);
  if (slot < 0)
    return nullptr;
  if (slot < kLowSlots) {
    if (m_compact && m_lowOffsets[slot] >= 0)
      return m_compact + m_lowOffsets[slot];
  } else {
    if (!m_highMapCreated)
      return nullptr;
    auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                               [](const auto &entry, int32_t s) { return entry.first < s; });
    if (m_compact && it != m_highOffsets.end() && it->first == slot && it->second >= 0)
      return m_compact + it->second;
  }
  if (m_lateValues.empty())
    return nullptr;
  const std::string *late = m_lateValues.Find(slot);
  return late ? late->data() : nullptr;
}

const char *CDovFix::GetField(int tag) const {
  if (tag <= 0)
    return nullptr;
  ProcessTables &t = Tables();
  if (tag == tag::kClOrdID)
    return CopyToBuffer(m_clOrdId, t.cl_ord_id_buffer, sizeof t.cl_ord_id_buffer);
  if (tag == tag::kCustomerExtra)
    return CopyToBuffer(m_customerExtra, t.customer_extra_buffer, sizeof t.customer_extra_buffer);
  const char *encoded = EncodedValue(tag);
  // Most values are plain texts, which are their own decoding.
  if (!encoded || static_cast<unsigned char>(encoded[0]) > static_cast<unsigned char>(kPlainEscaped))
    return encoded;
  return DecodeValue(encoded);
}

const char *CDovFix::GetFieldText(int tag) const {
  const char *value = GetField(tag);
  return value ? value : "";
}

bool CDovFix::HasField(int tag) const { return *GetFieldText(tag) != '\0'; }

long CDovFix::GetFieldInt(int tag) const { return dialect::LeadingLong(GetField(tag)); }

NumberOr<int32_t> CDovFix::ReadQuantityField(int tag) const {
  const char *text = GetFieldText(tag);
  if (*text == '\0')
    return NumberOr<int32_t>(0, 0);
  return ReadQuantity32(text, TagFieldName(tag).View());
}

NumberOr<int32_t> CDovFix::ReadMaturityDayField(int tag) const {
  const char *text = GetFieldText(tag);
  if (*text == '\0')
    return NumberOr<int32_t>(0, 0);
  return ReadInt32InRange(text, TagFieldName(tag).View(), 0, 31);
}

NumberOr<double> CDovFix::ReadPriceField(int tag) const {
  const char *text = GetFieldText(tag);
  if (*text == '\0')
    return NumberOr<double>(0, 0);
  return ReadPrice(text, TagFieldName(tag).View());
}

NumberOr<double> CDovFix::ReadNonNegativePriceField(int tag) const {
  const char *text = GetFieldText(tag);
  if (*text == '\0')
    return NumberOr<double>(0, 0);
  return ReadNonNegativePrice(text, TagFieldName(tag).View());
}

double CDovFix::GetFieldDouble(int tag) const {
  const char *text = GetField(tag);
  return text ? dialect::LeadingDouble(std::string_view(text)) : 0;
}

const char *CDovFix::GetCustomerExtraText() const { return GetField(tag::kCustomerExtra); }

// --- Storing and removing

bool CDovFix::SetField(int tag, const char *text) {
  if (!InRawBufferMode())
    return StoreField(tag, text);
  if (!text || !*text)
    return false;
  size_t length = 0;
  bool unsafe = false;
  if (m_listMode) {
    // The element form's refusals are judged as the value is measured.
    for (; text[length]; ++length)
      unsafe |= kUnsafe.element[static_cast<unsigned char>(text[length])];
  } else {
    length = strlen(text);
    unsafe = true;
  }
  // The raw form refuses only its field separator.
  if (unsafe && memchr(text, '\x01', length)) {
    BugOutLog(1, kDovFixSource, __LINE__, "CDovFix::SetField() value of tag %d holds a field separator; not stored",
              tag);
    return false;
  }
  if (m_listMode) {
    // The same count as the raw text's, whose bytes are not written.
    const size_t tag_length = DecimalDigits(static_cast<unsigned>(tag));
    if (m_rawLength + tag_length + length + 2 >= m_rawCapacity)
      return false;
    m_rawLength += tag_length + length + 2;
    m_listUnsafe = m_listUnsafe || unsafe;
    // The field as the element form writes it: 'tag="value" '.
    const size_t need = tag_length + length + 4;
    if (m_listUsed + need > m_rawBuffer.size())
      m_rawBuffer.resize(std::max(m_rawBuffer.size() * 2, m_listUsed + need));
    char *at = m_rawBuffer.data() + m_listUsed;
    at = std::to_chars(at, at + tag_length, static_cast<unsigned>(tag)).ptr;
    *at++ = '=';
    *at++ = '"';
    const size_t value_offset = static_cast<size_t>(at - m_rawBuffer.data());
    memcpy(at, text, length);
    at += length;
    *at++ = '"';
    *at++ = ' ';
    m_listUsed = static_cast<size_t>(at - m_rawBuffer.data());
    m_listed.push_back({tag, static_cast<uint32_t>(value_offset), static_cast<uint32_t>(length)});
    if (tag < 1 || tag > kMaxTag) {
      m_listGeneral = true;
    } else {
      const uint8_t kind = kTagKinds.Of(tag);
      if (kind >= kKindClOrdID || (kind == kKindTime && length == 21))
        m_listGeneral = true;
      const unsigned bit = (static_cast<uint32_t>(tag) * 2654435761u) >> 24;
      uint64_t &word = m_listSeen[bit >> 6];
      const uint64_t mask = uint64_t{1} << (bit & 63);
      // A few bits a tag: a hit is searched for among the fields before.
      if (word & mask)
        for (size_t i = 0; i + 1 < m_listed.size(); ++i)
          if (m_listed[i].tag == tag) {
            m_listGeneral = true;
            break;
          }
      word |= mask;
    }
    return true;
  }
  // A message is built by the dozens of fields: the tag's digits are written
  // in place, not through printf.
  char tag_text[24];
  const size_t tag_length = static_cast<size_t>(
      std::to_chars(tag_text, tag_text + sizeof tag_text, static_cast<unsigned long>(static_cast<unsigned>(tag))).ptr -
      tag_text);
  if (m_rawBuffer.size() + tag_length + length + 2 >= m_rawCapacity)
    return false;
  m_rawBuffer.append(tag_text, tag_length);
  m_rawBuffer += '=';
  m_rawBuffer.append(text, length);
  m_rawBuffer += '\x01';
  return true;
}

bool CDovFix::StoreField(int tag, const char *text) {
  m_asParsed = false;
  ++m_edits;
  if (!text)
    return false;
  if (tag == tag::kClOrdID) {
    m_clOrdId = text;
    return true;
  }
  if (tag == tag::kCustomerExtra) {
    m_customerExtra = text;
    return true;
  }
  if (tag < 1 || tag > kMaxTag || !*text)
    return false;
  m_writtenPrices &= ~WrittenPriceBit(tag);
  // The made-up TransactTime is a late value: made first, as listing a tag
  // makes it. A TransactTime stored over it replaces it, made or not.
  MakeStamp();
  if (tag == tag::kTransactTime)
    m_stamp &= ~kStampValue;
  // A parsed message takes its later values after its text while there is
  // room: no string and no map entry for each.
  if (StoreAfterParse(tag, text))
    return true;
  if (!AddTagUnique(tag))
    RemoveField(tag, true);
  int32_t slot = AssignFieldSlot(tag);
  m_lateValues.Set(slot, EncodeToString(tag, text));
  SetSlotOffset(slot, -1);
  return true;
}

bool CDovFix::RemoveField(int tag, bool keep_place) {
  m_asParsed = false;
  ++m_edits;
  m_writtenPrices &= ~WrittenPriceBit(tag);
  MakeStamp();
  if (tag == tag::kClOrdID) {
    m_clOrdId.clear();
    return true;
  }
  if (tag == tag::kCustomerExtra) {
    m_customerExtra.clear();
    return true;
  }
  if (!m_hasTagOrder)
    return false;
  if (!keep_place) {
    auto it = std::find(m_tagOrder.begin(), m_tagOrder.end(), tag);
    if (it == m_tagOrder.end())
      return false;
    *it = -1;
  }
  int32_t slot = FindSlot(tag);
  if (slot < 0)
    return false;
  if (slot < kLowSlots) {
    if (m_compact && m_lowOffsets[slot] >= 0)
      m_lowOffsets[slot] = -1;
    else
      m_lateValues.Erase(slot);
    return true;
  }
  if (!m_highMapCreated)
    return false;
  auto it = std::lower_bound(m_highOffsets.begin(), m_highOffsets.end(), slot,
                             [](const auto &entry, int32_t s) { return entry.first < s; });
  if (m_compact && it != m_highOffsets.end() && it->first == slot && it->second >= 0) {
    m_highOffsets.erase(it);
    return true;
  }
  m_lateValues.Erase(slot);
  return true;
}

bool CDovFix::BeginRawBuffer(size_t size) {
  m_listMode = false;
  m_listed.clear();
  m_rawBuffer.clear();
  m_rawBuffer.reserve(size);
  m_rawCapacity = size;
  return size != 0;
}

std::string CDovFix::TakeRawBuffer() {
  std::string built = std::move(m_rawBuffer);
  m_rawBuffer.clear();
  m_rawCapacity = 0;
  m_listMode = false;
  m_listed.clear();
  return built;
}

bool CDovFix::BeginFieldList(size_t size) {
  if (size == 0)
    return false;
  // The fields' bytes are written into a buffer of a first size, grown as
  // needed; the capacity bounds them as in the raw text.
  m_rawBuffer.clear();
  m_rawBuffer.resize(kListValuesReserve);
  m_listUsed = 0;
  m_rawCapacity = size;
  m_listMode = true;
  m_listUnsafe = false;
  m_listGeneral = false;
  std::fill(std::begin(m_listSeen), std::end(m_listSeen), 0);
  m_listed.clear();
  m_listed.reserve(kListedReserve);
  m_rawLength = 0;
  return true;
}

void CDovFix::RemoveUnlessBuilding(int tag) {
  if (!InRawBufferMode())
    RemoveField(tag, false);
}

// --- Writing

namespace {
bool ElementFormAllowed(char type, std::string_view id) {
  if (type == 'R' || type == 'S')
    return true;
  IdDashes d = FindDashes(id);
  if (d.second == std::string::npos || d.second - d.first < 3)
    return false;
  if (id[d.first + 1] == ' ')
    return false;
  std::string_view rest = id.substr(d.second + 1);
  return (!rest.empty() && IsDigit(rest[0])) || rest == "!SEQ!";
}
} // namespace

bool CDovFix::CanFormat() const { return ElementFormAllowed(GetFieldText(tag::kMsgType)[0], m_clOrdId); }

int CDovFix::Format(std::string &out, bool raw) {
  MakeStamp();
  if (!m_hasTagOrder)
    return static_cast<int>(out.size());
  out.clear();
  if (!raw && !CanFormat()) {
    BugOutLog(2, kDovFixSource, __LINE__, "CDovFix::Format() ClOrdID '%s' has no order id form; not written",
              m_clOrdId.c_str());
    return 0;
  }
  auto refuse = [&](int tag) {
    BugOutLog(1, kDovFixSource, __LINE__,
              "CDovFix::Format() value of tag %d cannot be written unescaped; message refused", tag);
    out.clear();
    return 0;
  };
  auto safe = [raw](std::string_view value) {
    if (raw)
      return value.find('\x01') == std::string_view::npos;
    for (char c : value)
      if (kUnsafe.element[static_cast<unsigned char>(c)])
        return false;
    return true;
  };
  const std::string_view extra = std::string_view(m_customerExtra).substr(0, 255);
  Writer w(out, 64 + m_compactUsed + extra.size() + m_clOrdId.size() + 8 * m_tagOrder.size());
  if (!raw) {
    w.Put("<DOVFIX ", 8);
    if (!m_clOrdId.empty()) {
      if (!safe(m_clOrdId))
        return refuse(tag::kClOrdID);
      w.Put("11=\"", 4);
      w.Put(m_clOrdId);
      w.Put("\" ", 2);
    }
  }
  const size_t count = m_tagOrder.size();
  char scratch[32];
  for (size_t i = 0; i < count; ++i) {
    const int32_t tag = m_tagOrder[i];
    if (tag <= 0)
      continue;
    const char *encoded = EncodedValue(tag);
    if (!encoded)
      continue;
    bool is_time = false;
    const std::string_view value = DecodeView(encoded, scratch, is_time);
    if (!value.data())
      continue;
    if (!is_time && !safe(value))
      return refuse(tag);
    w.PutInt(static_cast<uint32_t>(tag));
    if (raw) {
      w.Put('=');
      w.Put(value);
      w.Put('\x01');
      continue;
    }
    w.Put("=\"", 2);
    w.Put(value);
    if (i + 1 == count)
      w.Put('"');
    else
      w.Put("\" ", 2);
  }
  if (!extra.empty()) {
    if (!safe(extra))
      return refuse(tag::kCustomerExtra);
    if (raw) {
      w.Put("11000=", 6);
      w.Put(extra);
      w.Put('\x01');
    } else {
      w.Put(" 11000=\"", 8);
      w.Put(extra);
      w.Put('"');
    }
  }
  if (!raw)
    w.Put("/>", 2);
  return static_cast<int>(w.Finish());
}

namespace {
// Tags seen, by a few bits of each: a tag not seen is searched for in none
// of the fields.
struct SeenTags {
  uint64_t words[4] = {};
};

// A tag listed again keeps its first place and takes the last value, in the
// parse of the raw form and in a store after it alike.
inline void KeepField(std::vector<CDovFix::FieldValue> &fields, SeenTags &seen, int tag, std::string_view value) {
  const unsigned bit = (static_cast<uint32_t>(tag) * 2654435761u) >> 24;
  uint64_t &word = seen.words[bit >> 6];
  const uint64_t mask = uint64_t{1} << (bit & 63);
  if (word & mask) {
    for (CDovFix::FieldValue &f : fields)
      if (f.tag == tag) {
        f.value = value;
        return;
      }
  }
  word |= mask;
  fields.push_back({tag, value});
}

bool ElementSafe(std::string_view value) {
  for (char c : value)
    if (kUnsafe.element[static_cast<unsigned char>(c)])
      return false;
  return true;
}

// The element's opening with its order id, when it has one, written at `at`;
// the end of what was written.
char *PutElementHead(char *at, std::string_view id) {
  auto put = [&at](std::string_view text) {
    memcpy(at, text.data(), text.size());
    at += text.size();
  };
  put("<DOVFIX ");
  if (!id.empty()) {
    put("11=\"");
    put(id);
    put("\" ");
  }
  return at;
}

// The message's fields as the build gave them; false when the element form
// of them must be the container's (see FormatRawAsElement).
bool KeepBuiltField(std::vector<CDovFix::FieldValue> &fields, SeenTags &seen, std::string_view &id,
                    std::string_view &extra_all, int tag, std::string_view value) {
  if (tag < 1 || tag > kMaxTag)
    return false;
  const uint8_t kind = kTagKinds.Of(tag);
  // A time with its milliseconds may be written back without them.
  if (kind == kKindTime && value.size() == 21)
    return false;
  if (kind == kKindClOrdID)
    id = value;
  else if (kind == kKindCustomerExtra)
    extra_all = value;
  else
    KeepField(fields, seen, tag, value);
  return true;
}

// The stores after the build, the removals, and the element form written.
int WriteKeptAsElement(std::string_view id, std::string_view extra_all, std::vector<CDovFix::FieldValue> &fields,
                       SeenTags &seen, std::span<const CDovFix::FieldValue> after, std::span<const int> removed,
                       std::string &out) {
  // The values stored after are judged as they come, written or not.
  for (const CDovFix::FieldValue &f : after) {
    if (f.tag >= 1 && f.tag <= kMaxTag && kTagKinds.Of(f.tag) >= kKindClOrdID)
      return 0;
    if (!ElementSafe(f.value))
      return 0;
    if (f.tag < 1 || f.tag > kMaxTag || f.value.empty() || f.value.find('\0') != std::string_view::npos)
      continue;
    KeepField(fields, seen, f.tag, f.value);
  }
  for (int tag : removed) {
    if (tag >= 1 && tag <= kMaxTag && kTagKinds.Of(tag) >= kKindClOrdID)
      return 0;
    for (CDovFix::FieldValue &f : fields)
      if (f.tag == tag) {
        f.tag = -1;
        break;
      }
  }
  if (fields.empty() || fields.size() > kMaxTagOrder)
    return 0;
  char type = 0;
  for (const CDovFix::FieldValue &f : fields)
    if (f.tag == tag::kMsgType)
      type = f.value.empty() ? 0 : f.value[0];
  if (!ElementFormAllowed(type, id))
    return 0;
  auto digits = [](int tag) { return tag < 10 ? 1 : tag < 100 ? 2 : tag < 1000 ? 3 : tag < 10000 ? 4 : 5; };
  // The length first, with the values judged; then the bytes.
  const std::string_view extra = extra_all.substr(0, 255);
  size_t length = 8 + 2;
  if (!id.empty()) {
    if (!ElementSafe(id))
      return 0;
    length += 6 + id.size();
  }
  const size_t count = fields.size();
  for (size_t i = 0; i < count; ++i) {
    const CDovFix::FieldValue &f = fields[i];
    if (f.tag <= 0)
      continue;
    length += static_cast<size_t>(digits(f.tag)) + 2 + f.value.size() + (i + 1 == count ? 1 : 2);
  }
  if (!extra.empty()) {
    if (!ElementSafe(extra))
      return 0;
    length += 9 + extra.size();
  }
  out.resize(length);
  char *at = PutElementHead(out.data(), id);
  auto put = [&at](std::string_view text) {
    memcpy(at, text.data(), text.size());
    at += text.size();
  };
  for (size_t i = 0; i < count; ++i) {
    const CDovFix::FieldValue &f = fields[i];
    if (f.tag <= 0)
      continue;
    at = std::to_chars(at, at + 5, static_cast<uint32_t>(f.tag)).ptr;
    put("=\"");
    put(f.value);
    put(i + 1 == count ? std::string_view("\"") : std::string_view("\" "));
  }
  if (!extra.empty()) {
    put(" 11000=\"");
    put(extra);
    put("\"");
  }
  put("/>");
  return static_cast<int>(length);
}
} // namespace

int CDovFix::FormatRawAsElement(std::string_view raw, std::span<const FieldValue> after, std::span<const int> removed,
                                std::string &out, std::vector<FieldValue> &fields) const {
  fields.clear();
  fields.reserve(kListedReserve);
  std::string_view id = m_clOrdId;
  std::string_view extra_all = m_customerExtra;
  SeenTags seen;
  // One pass over the raw text: the tag's digits, its value, and whether
  // the value holds a byte the element form refuses (or a NUL, which would
  // end the parse). Such a text goes the container's way.
  const char *p = raw.data();
  const char *const end = p + raw.size();
  while (p < end) {
    const char *const name = p;
    int tag = 0;
    while (p < end && IsDigit(*p) && p - name < 5)
      tag = tag * 10 + (*p++ - '0');
    if (p == name || p == end || *p != '=')
      return 0;
    const char *const value_start = ++p;
    bool unsafe = false;
    for (; p < end && *p != '\x01'; ++p)
      unsafe |= kUnsafe.element[static_cast<unsigned char>(*p)];
    if (p == end || unsafe)
      return 0;
    const std::string_view value(value_start, static_cast<size_t>(p - value_start));
    ++p;
    if (!KeepBuiltField(fields, seen, id, extra_all, tag, value))
      return 0;
  }
  return WriteKeptAsElement(id, extra_all, fields, seen, after, removed, out);
}

int CDovFix::WriteListedAsElement(std::span<const FieldValue> after, std::span<const int> removed, std::string &out,
                                  std::vector<FieldValue> &fields) const {
  // What WriteKeptAsElement would do of the listed fields, where no tag is
  // given twice: every value stored after is a new, plain, written field
  // (the last of them ends the list, without its blank), and each removed
  // tag is a listed one or none.
  if (after.empty())
    return -1;
  uint64_t seen[4];
  std::copy(std::begin(m_listSeen), std::end(m_listSeen), seen);
  // Whether the tag of after[k] is given before it, listed or stored after.
  auto given_before = [&](size_t k) {
    const int tag = after[k].tag;
    const unsigned bit = (static_cast<uint32_t>(tag) * 2654435761u) >> 24;
    uint64_t &word = seen[bit >> 6];
    const uint64_t mask = uint64_t{1} << (bit & 63);
    const bool hit = (word & mask) != 0;
    word |= mask;
    if (!hit)
      return false;
    for (const ListedField &f : m_listed)
      if (f.tag == tag)
        return true;
    for (size_t i = 0; i < k; ++i)
      if (after[i].tag == tag)
        return true;
    return false;
  };
  size_t after_length = 0;
  for (size_t k = 0; k < after.size(); ++k) {
    const FieldValue &f = after[k];
    if (f.tag < 1 || f.tag > kMaxTag || kTagKinds.Of(f.tag) >= kKindClOrdID || f.value.empty() ||
        !ElementSafe(f.value) || f.value.find('\0') != std::string_view::npos || given_before(k))
      return -1;
    after_length += DecimalDigits(static_cast<unsigned>(f.tag)) + 4 + f.value.size();
  }
  // The listed fields' places the removals take, at most a few.
  constexpr size_t kMaxRemoved = 8;
  size_t gone[kMaxRemoved];
  size_t gone_count = 0;
  for (int tag : removed) {
    if (tag >= 1 && tag <= kMaxTag && kTagKinds.Of(tag) >= kKindClOrdID)
      return -1;
    for (const FieldValue &f : after)
      if (f.tag == tag)
        return -1;
    for (size_t i = 0; i < m_listed.size(); ++i) {
      if (m_listed[i].tag != tag || std::find(gone, gone + gone_count, i) != gone + gone_count)
        continue;
      if (gone_count == kMaxRemoved)
        return -1;
      gone[gone_count++] = i;
      break;
    }
  }
  if (m_listed.size() + after.size() > kMaxTagOrder)
    return -1;
  const std::string_view bytes(m_rawBuffer.data(), m_listUsed);
  // The type is the MsgType left after the removals (after come last).
  char type = 0;
  bool typed = false;
  for (const FieldValue &f : after)
    if (f.tag == tag::kMsgType)
      type = f.value[0], typed = true;
  for (size_t i = 0; i < m_listed.size() && !typed; ++i)
    if (m_listed[i].tag == tag::kMsgType && std::find(gone, gone + gone_count, i) == gone + gone_count)
      type = bytes[m_listed[i].offset], typed = true;
  const std::string_view id = m_clOrdId;
  const std::string_view extra = std::string_view(m_customerExtra).substr(0, 255);
  if (!ElementFormAllowed(type, id) || !ElementSafe(id) || !ElementSafe(extra))
    return -1;
  // A removed field's bytes: from its tag's digits to the blank after it.
  struct Span {
    size_t begin, end;
  };
  // In the fields' order, which is their bytes' order.
  for (size_t k = 1; k < gone_count; ++k)
    for (size_t j = k; j > 0 && gone[j - 1] > gone[j]; --j)
      std::swap(gone[j - 1], gone[j]);
  Span spans[kMaxRemoved];
  size_t removed_length = 0;
  for (size_t k = 0; k < gone_count; ++k) {
    const ListedField &f = m_listed[gone[k]];
    spans[k] = {f.offset - 2 - DecimalDigits(static_cast<unsigned>(f.tag)), f.offset + f.length + 2};
    removed_length += spans[k].end - spans[k].begin;
  }
  const size_t length = 8 + 2 + (id.empty() ? 0 : 6 + id.size()) + m_listUsed - removed_length + after_length - 1 +
                        (extra.empty() ? 0 : 9 + extra.size());
  out.resize(length);
  char *at = PutElementHead(out.data(), id);
  auto put = [&at](std::string_view text) {
    memcpy(at, text.data(), text.size());
    at += text.size();
  };
  size_t from = 0;
  for (size_t k = 0; k < gone_count; ++k) {
    put(bytes.substr(from, spans[k].begin - from));
    from = spans[k].end;
  }
  put(bytes.substr(from));
  for (size_t i = 0; i < after.size(); ++i) {
    const FieldValue &f = after[i];
    at = std::to_chars(at, at + 5, static_cast<uint32_t>(f.tag)).ptr;
    put("=\"");
    put(f.value);
    put(i + 1 == after.size() ? std::string_view("\"") : std::string_view("\" "));
  }
  if (!extra.empty()) {
    put(" 11000=\"");
    put(extra);
    put("\"");
  }
  put("/>");
  fields.resize(m_listed.size() + after.size());
  FieldValue *field = fields.data();
  for (const ListedField &f : m_listed)
    *field++ = {f.tag, std::string_view(bytes.data() + f.offset, f.length)};
  for (size_t k = 0; k < gone_count; ++k)
    fields[gone[k]].tag = -1;
  std::copy(after.begin(), after.end(), field);
  return static_cast<int>(length);
}

int CDovFix::FormatListAsElement(std::span<const FieldValue> after, std::span<const int> removed, std::string &out,
                                 std::vector<FieldValue> &fields) {
  fields.clear();
  if (!m_listMode)
    return 0;
  m_listMode = false;
  m_rawCapacity = 0;
  if (m_listUnsafe)
    return 0;
  fields.reserve(kListedReserve);
  if (!m_listGeneral) {
    const int written = WriteListedAsElement(after, removed, out, fields);
    if (written >= 0)
      return written;
    fields.clear();
  }
  std::string_view id = m_clOrdId;
  std::string_view extra_all = m_customerExtra;
  SeenTags seen;
  // The values are those the raw text would hold between its '=' and its
  // separator: SetField kept no empty value and none with a separator.
  const std::string_view values = m_rawBuffer;
  for (const ListedField &f : m_listed)
    if (!KeepBuiltField(fields, seen, id, extra_all, f.tag, values.substr(f.offset, f.length)))
      return 0;
  return WriteKeptAsElement(id, extra_all, fields, seen, after, removed, out);
}

// --- ClOrdID

// The ClOrdID is made anew for every order built: its parts are put in
// place, not joined through temporaries.
void CDovFix::SetBranch(const char *branch) {
  m_asParsed = false;
  if (!branch || !*branch)
    return;
  const std::string_view name = branch;
  constexpr std::string_view kNoSequence = "-!SEQ!";
  if (m_clOrdId.empty()) {
    const std::string &day = TodayDateCode();
    m_clOrdId.reserve(day.size() + 1 + name.size() + kNoSequence.size());
    m_clOrdId.append(day).append(1, '-').append(name).append(kNoSequence);
    return;
  }
  IdDashes d = FindDashes(m_clOrdId);
  if (d.first == std::string::npos)
    return;
  const std::string_view old_id = m_clOrdId;
  const std::string_view head = d.first == 0 ? std::string_view(TodayDateCode()) : old_id.substr(0, d.first);
  const std::string_view tail = d.second == std::string::npos ? kNoSequence : old_id.substr(d.second);
  std::string id;
  id.reserve(head.size() + 1 + name.size() + tail.size());
  id.append(head).append(1, '-').append(name).append(tail);
  m_clOrdId = std::move(id);
}

void CDovFix::SetSequence(long sequence) {
  char digits[24];
  char *const end = std::to_chars(digits, digits + sizeof digits - 1, sequence).ptr;
  *end = '\0';
  const std::string_view number(digits, static_cast<size_t>(end - digits));
  const std::string_view seq = sequence > 0 ? number : std::string_view("!SEQ!");
  if (m_clOrdId.empty()) {
    const std::string &day = TodayDateCode();
    m_clOrdId.reserve(day.size() + 2 + seq.size());
    m_clOrdId.append(day).append("--").append(seq);
  } else {
    IdDashes d = FindDashes(m_clOrdId);
    if (d.second != std::string::npos) {
      m_clOrdId.resize(d.second + 1);
      m_clOrdId.append(seq);
    } else if (d.first != std::string::npos) {
      m_clOrdId.append(1, '-').append(seq);
    }
  }
  SetField(tag::kSequence, digits);
}

std::string CDovFix::GetClOrdIDBranch() const { return BranchOf(m_clOrdId); }
std::string CDovFix::GetOrigClOrdIDBranch() const { return BranchOf(GetFieldText(tag::kOrigClOrdID)); }
long CDovFix::GetClOrdIDSequence() const { return SequenceOf(m_clOrdId); }
long CDovFix::GetOrigClOrdIDSequence() const { return SequenceOf(GetFieldText(tag::kOrigClOrdID)); }

// --- Typed setters

void CDovFix::SetCharField(int tag, char c, bool remove_on_zero) {
  if (c == 0) {
    if (remove_on_zero)
      RemoveUnlessBuilding(tag);
    return;
  }
  char text[2] = {c, '\0'};
  SetField(tag, text);
}

void CDovFix::SetIntField(int tag, long n) {
  if (n == 0) {
    RemoveUnlessBuilding(tag);
    return;
  }
  // printf's "%ld", cut at 15 characters.
  char text[24];
  char *end = std::to_chars(text, text + sizeof text - 1, n).ptr;
  *end = '\0';
  text[15] = '\0';
  SetField(tag, text);
}

void CDovFix::SetPriceOrRemove(int tag, double x) {
  if (x == 0) {
    RemoveUnlessBuilding(tag);
    return;
  }
  SetDoubleField(tag, x, 6);
}

void CDovFix::SetFlagBit(int tag, int bit, bool on) {
  if (bit < 0 || bit > 30)
    return;
  long value = GetFieldInt(tag);
  long mask = 1L << bit;
  SetIntField(tag, on ? (value | mask) : (value & ~mask));
}

namespace {
// x at 1 to 6 decimals as printf's "%.*f" rounds its exact value (ties to
// even), for a value whose scaled product stays well inside a double's
// integers; false where the product's rounding leaves the choice near a tie
// or the value is too large, for the exact way to write.
bool WriteFixedDecimals(double x, int decimals, char *out) {
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  static constexpr long long kUnit[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals < 1 || decimals > 6)
    return false;
  const double scale = kScale[decimals];
  const double product = x * scale;
  // Below 2^40 the product is within 2^-13 of x times the scale.
  if (!(std::fabs(product) < 1099511627776.0))
    return false;
  const double whole = std::nearbyint(product);
  // The exact remainder, rounded once: far from a half, `whole` is the
  // rounding of the exact value.
  const double rest = std::fabs(std::fma(x, scale, -whole));
  if (rest > 0.499)
    return false;
  long long n = std::llabs(static_cast<long long>(whole));
  if (std::signbit(x))
    *out++ = '-';
  out = std::to_chars(out, out + 24, n / kUnit[decimals]).ptr;
  *out++ = '.';
  long long fraction = n % kUnit[decimals];
  for (int i = decimals - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out[decimals] = '\0';
  return true;
}
} // namespace

void CDovFix::SetDoubleField(int tag, double x, int decimals) {
  // Prices are written for every parsed order and report: to_chars gives
  // the digits printf's "%.*f" gives (both exact, ties to even) at a
  // fraction of its cost. Infinities and NaN keep printf's spelling.
  char text[512];
  decimals = std::clamp(decimals, 0, 20);
  // Most prices are whole: their digits and the zeros of the decimals.
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) {
    char *out = text;
    if (std::signbit(x))
      *out++ = '-';
    out = std::to_chars(out, text + 32, static_cast<long long>(std::fabs(x))).ptr;
    if (decimals > 0) {
      *out++ = '.';
      std::memset(out, '0', static_cast<size_t>(decimals));
      out += decimals;
    }
    *out = '\0';
    SetField(tag, text);
    return;
  }
  if (WriteFixedDecimals(x, decimals, text)) {
    SetField(tag, text);
    return;
  }
  if (std::isfinite(x)) {
    const auto done = std::to_chars(text, text + sizeof text - 1, x, std::chars_format::fixed, decimals);
    if (done.ec == std::errc()) {
      *done.ptr = '\0';
      SetField(tag, text);
      return;
    }
  }
  snprintf(text, sizeof text, "%.*f", decimals, x);
  SetField(tag, text);
}

void CDovFix::SetMaturityMonthYear(long n) {
  if (n > 0)
    SetField(tag::kMaturityMonthYear, FormatLong(n, 6));
}

void CDovFix::SetSymbol(const char *text) {
  std::string_view s = text ? text : "";
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  if (s.empty()) {
    RemoveUnlessBuilding(tag::kSymbolSfx);
    return;
  }
  size_t blank = s.find(' ');
  if (s.find('-') != std::string_view::npos || blank == std::string_view::npos || s.substr(blank + 1) == "CURRENCY") {
    // A symbol without blanks after it ends where the text ends: it is
    // stored from the text itself.
    if (s.data()[s.size()] == '\0')
      SetField(tag::kSymbol, s.data());
    else
      SetField(tag::kSymbol, std::string(s));
    RemoveUnlessBuilding(tag::kSymbolSfx);
    return;
  }
  SetField(tag::kSymbol, std::string(s.substr(0, blank)));
  SetField(tag::kSymbolSfx, std::string(s.substr(blank + 1)));
}

void CDovFix::SetCustomerExtra(const char *text) {
  m_asParsed = false;
  m_customerExtra = text ? text : "";
  // A build's SetField leaves the text as it is; a store may change it.
  const bool building = InRawBufferMode();
  const std::string copy = building ? std::string() : m_customerExtra;
  std::string_view items = building ? std::string_view(m_customerExtra) : std::string_view(copy);
  while (!items.empty()) {
    size_t blank = items.find(' ');
    std::string_view item = items.substr(0, blank);
    items = blank == std::string_view::npos ? std::string_view() : items.substr(blank + 1);
    item = item.substr(0, 63);
    size_t dash = item.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 >= item.size())
      continue;
    int tag = dialect::CustomerExtraKeyTag(item.substr(0, dash));
    if (tag > 0)
      SetField(tag, std::string(item.substr(dash + 1)));
  }
}

void CDovFix::SetOrdTypeFromFix(char ord_type) {
  // After a parse this mostly writes back the type it read.
  if (m_priceType.SetFromFixOrdType(ord_type) && !MarkStoreOverParse(tag::kOrdType, ord_type))
    SetCharField(tag::kOrdType, ord_type, false);
}

// The TransactTime and MaturityMonthYear halves share one rule: format the
// half being set, keep the other, remove an all-zero result.
void CDovFix::SetTransactDate(unsigned long yyyymmdd) {
  std::string current = GetFieldText(tag::kTransactTime);
  if (yyyymmdd > 99999999UL) {
    if (GetTransactTime() == 0)
      RemoveUnlessBuilding(tag::kTransactTime);
    return;
  }
  char text[40];
  snprintf(text, sizeof text, "%08lu-00:00:00", yyyymmdd);
  std::string result = text;
  if (current.size() >= 17)
    result = result.substr(0, 8) + current.substr(8, 9);
  if (result == "00000000-00:00:00")
    RemoveUnlessBuilding(tag::kTransactTime);
  else
    SetField(tag::kTransactTime, result);
}

void CDovFix::SetTransactTime(unsigned long hhmmss) {
  std::string current = GetFieldText(tag::kTransactTime);
  if (hhmmss > 235959UL) {
    if (GetTransactDate() == 0)
      RemoveUnlessBuilding(tag::kTransactTime);
    return;
  }
  char text[40];
  snprintf(text, sizeof text, "00000000-%02lu:%02lu:%02lu", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  std::string result = text;
  if (current.size() >= 8)
    result = current.substr(0, 8) + result.substr(8);
  if (result == "00000000-00:00:00")
    RemoveUnlessBuilding(tag::kTransactTime);
  else
    SetField(tag::kTransactTime, result);
}

void CDovFix::SetMaturityMonth(unsigned long month) {
  std::string current = GetFieldText(tag::kMaturityMonthYear);
  if (month > 12) {
    bool keep = current.size() == 6 && dialect::LeadingLong(current.substr(0, 4).c_str()) > 0;
    if (!keep)
      RemoveUnlessBuilding(tag::kMaturityMonthYear);
    return;
  }
  std::string year = current.size() >= 4 ? current.substr(0, 4) : std::string("0000");
  std::string result = year + FormatLong(static_cast<long>(month), 2);
  if (result == "000000")
    RemoveUnlessBuilding(tag::kMaturityMonthYear);
  else
    SetField(tag::kMaturityMonthYear, result);
}

void CDovFix::SetMaturityYear(unsigned long year) {
  std::string current = GetFieldText(tag::kMaturityMonthYear);
  if (year > 9999) {
    if (GetMaturityMonth() == 0)
      RemoveUnlessBuilding(tag::kMaturityMonthYear);
    return;
  }
  if (year < 100)
    year += 2000;
  std::string month = current.size() >= 6 ? current.substr(4, 2) : std::string("00");
  std::string result = FormatLong(static_cast<long>(year), 4) + month;
  if (result == "000000")
    RemoveUnlessBuilding(tag::kMaturityMonthYear);
  else
    SetField(tag::kMaturityMonthYear, result);
}

// --- Customer-extra items

std::string CDovFix::GetCustomerExtraItem(const char *key) const {
  if (!key)
    return {};
  return std::string(customer_extra::FindValue(m_customerExtra, key, customer_extra::kMessageRead));
}

void CDovFix::SetCustomerExtraItem(const char *key, const char *value) {
  if (!key || !*key || !value)
    return;
  int tag = dialect::CustomerExtraKeyTag(key);
  if (tag > 0)
    SetField(tag, value);
  const std::string text = customer_extra::Replace(m_customerExtra, key, value, customer_extra::kMessageWrite);
  SetCustomerExtra(text.c_str());
}

// --- Readers

bool CDovFix::IsCancel() const {
  const char *bits = GetField(tag::kCancelBits);
  if (bits && *bits)
    return (dialect::LeadingLong(bits) & 1) != 0;
  return strcmp(GetFieldText(tag::kMsgType), "F") == 0;
}

bool CDovFix::IsReplace() const {
  const char *bits = GetField(tag::kChangeBits);
  if (bits && *bits)
    return (dialect::LeadingLong(bits) & 2) != 0;
  return strcmp(GetFieldText(tag::kMsgType), "G") == 0;
}

// A TransactTime packed as a time of the run's date: its milliseconds, or
// -1 (the text is read) for any other value or before the date is known.
int64_t CDovFix::PackedTransactMs() const {
  const char *encoded = EncodedValue(tag::kTransactTime);
  if (!encoded || (encoded[0] != kTimeOfDay && encoded[0] != kTimeOfDayMs) || Tables().date_prefix.size() != 9)
    return -1;
  return PackedMs(encoded);
}

long CDovFix::GetTransactDate() const {
  // A packed time renders as the date prefix and the time of day.
  if (PackedTransactMs() >= 0) {
    char date[9];
    memcpy(date, Tables().date_prefix.data(), 8);
    date[8] = '\0';
    return dialect::LeadingLong(date);
  }
  const char *text = GetFieldText(tag::kTransactTime);
  if (strlen(text) <= 8)
    return 0;
  return dialect::LeadingLong(std::string(text, 8).c_str());
}

long CDovFix::GetTransactTime() const {
  if (const int64_t ms = PackedTransactMs(); ms >= 0)
    return ms / 3600000 * 10000 + ms / 60000 % 60 * 100 + ms / 1000 % 60;
  const char *text = GetFieldText(tag::kTransactTime);
  if (strlen(text) < 17)
    return 0;
  auto two = [&](size_t at) { return dialect::LeadingLong(std::string(text + at, 2).c_str()); };
  return two(9) * 10000 + two(12) * 100 + two(15);
}

std::string CDovFix::GetFullSymbol() const {
  std::string symbol = GetFieldText(tag::kSymbol);
  const char *suffix = GetFieldText(tag::kSymbolSfx);
  if (*suffix) {
    symbol += ' ';
    symbol += suffix;
  }
  return symbol;
}

bool CDovFix::IsPut() const {
  return strcmp(GetFieldText(tag::kSecurityType), "OPT") == 0 && GetFieldText(tag::kPutOrCall)[0] == '0';
}
bool CDovFix::IsCall() const {
  return strcmp(GetFieldText(tag::kSecurityType), "OPT") == 0 && GetFieldText(tag::kPutOrCall)[0] == '1';
}

bool CDovFix::IsCanceled() const {
  const char *status = GetFieldText(tag::kExecType);
  if (!*status)
    status = GetFieldText(tag::kOrdStatus);
  if (strcmp(status, "4") == 0 || strcmp(status, "5") == 0)
    return true;
  return (GetFieldInt(tag::kStatusBits) & tag::kStatusCancelled) != 0;
}

long CDovFix::GetFillQty() const { return IsBust() ? GetFieldInt(tag::kLastShares) : GetFieldInt(tag::kOrderQty); }

long CDovFix::GetMaturityMonth() const {
  const char *text = GetFieldText(tag::kMaturityMonthYear);
  if (strlen(text) != 6)
    return 0;
  return dialect::LeadingLong(text) % 100;
}

long CDovFix::GetOrigOrderDate() const {
  long date = DecodeDateLetters(GetFieldText(tag::kOrigClOrdID));
  if (date > 0)
    return date;
  const char *fallback = GetFieldText(tag::kOrigOrderDate);
  return *fallback ? dialect::LeadingLong(fallback) : 0;
}

// --- CDovFixExt

char CDovFixExt::SyncOrdType() {
  char c = m_priceType.GetFixOrdType();
  char current = GetFieldText(tag::kOrdType)[0];
  if (c == current)
    return c;
  if (c == 0)
    RemoveUnlessBuilding(tag::kOrdType);
  else
    SetCharField(tag::kOrdType, c, false);
  return c;
}

void CDovFixExt::SetBit(uint32_t &flags, uint32_t bit, bool on) {
  if (on)
    flags |= bit;
  else
    flags &= ~bit;
}

void CDovFixExt::AddParsedOrdType() {
  char ord_type = GetFieldText(tag::kOrdType)[0];
  if (ord_type) {
    if (!MarkStoreOverParse(tag::kOrdType, ord_type))
      SetField(tag::kOrdType, std::string(1, ord_type));
  } else {
    RemoveField(tag::kOrdType);
  }
  m_priceType.AddFixOrdType(ord_type);
}

void CDovFixExt::SetDoubleIfNotZero(int tag, double x, int decimals) {
  if (x != 0)
    SetDoubleField(tag, x, decimals);
}

void CDovFixExt::SyncDoubleField(int tag, double x) {
  if (std::fabs(x - FieldDoubleOf(tag)) > 0.000001) {
    SetDoubleField(tag, x, 6);
    KeepWrittenPrice(tag, x);
  }
}

void CDovFixExt::SetRecordBranch(const std::string &branch) {
  if (branch.empty())
    return;
  SetBranch(branch.c_str());
  SetField(tag::kBranch, branch);
}

void CDovFixExt::SetRecordMaturity(long day, long month, long year) {
  SetMaturityDay(day);
  long month_year = month + year * 100;
  if (month_year > 0)
    SetMaturityMonthYear(month_year + (year < 100 ? 200000 : 0));
}

void CDovFixExt::GetRecordMaturity(int32_t &month, int32_t &year) const {
  const char *maturity = GetFieldText(tag::kMaturityMonthYear);
  bool six = strlen(maturity) == 6;
  month = six ? static_cast<int32_t>(dialect::LeadingLong(maturity) % 100) : 0;
  year = six ? static_cast<int32_t>(dialect::LeadingLong(maturity) / 100) : 0;
}

std::string CDovFixExt::GetRecordDestination() const {
  const char *deliver_to = GetFieldText(tag::kDeliverToCompID);
  return dialect::CutC(*deliver_to ? deliver_to : GetFieldText(tag::kClearingFirm), 7);
}

void CDovFixExt::SetRecordTif(const std::string &word) {
  char tif = dialect::GetTifCode(word.c_str());
  if (tif)
    SetField(tag::kTimeInForce, std::string(1, tif));
}

std::string CDovFixExt::GetRecordTif() const {
  const char *tif = GetFieldText(tag::kTimeInForce);
  return *tif ? dialect::Cut(dialect::GetTifNameFromCode(tif[0]), 3) : std::string();
}

void CDovFixExt::SetExecInstFlags(uint32_t flags, std::span<const dialect::ExecInstLetter> letters) {
  std::string exec_inst;
  for (const dialect::ExecInstLetter &row : letters)
    if (Has(flags, row.flag))
      exec_inst += row.letter;
  SetField(tag::kExecInst, exec_inst);
}

void CDovFixExt::GetExecInstFlags(uint32_t &flags, std::span<const dialect::ExecInstLetter> letters) const {
  const std::string exec_inst = GetFieldText(tag::kExecInst);
  for (const dialect::ExecInstLetter &row : letters)
    SetBit(flags, row.flag, exec_inst.find(row.letter) != std::string::npos);
}

void CDovFixExt::SetTag10043Flags(uint32_t flags, std::span<const dialect::FlagBit> bits) {
  long value = 0;
  for (const dialect::FlagBit &row : bits)
    if (Has(flags, row.flag))
      value |= row.value;
  SetTag10043(value);
}

void CDovFixExt::GetTag10043Flags(uint32_t &flags, std::span<const dialect::FlagBit> bits) const {
  long value = GetFieldInt(tag::kStatusBits);
  for (const dialect::FlagBit &row : bits)
    SetBit(flags, row.flag, (value & row.value) != 0);
}

} // namespace dov
