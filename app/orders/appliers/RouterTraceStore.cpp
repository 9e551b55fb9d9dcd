#include "app/orders/appliers/RouterTraceStore.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>

#include "app/foundation/DataFileStore.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

const char *const kRouterTraceStoreSource = "app\\document\\RouterTraceStore";

// The tags are ASCII, and the station runs in the C locale: folding A-Z is
// what tolower does there, without its call for each character of every
// stored message.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An element tag in lower case as words of eight bytes: the tag's first
// eight bytes and its last eight (the same for a tag of eight or fewer), with
// the case bit of each letter's place. A text's byte at a letter's place
// matches it in either case once the bit is set; any other byte must be the
// tag's own.
struct FoldedTag {
  uint64_t head = 0;
  uint64_t headLetters = 0;
  uint64_t tail = 0;
  uint64_t tailLetters = 0;
  uint64_t headMask = 0; // the bytes of the head the tag has
  size_t size = 0;
};

constexpr bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// Bytes [from, from + count) of the text, first byte lowest.
constexpr uint64_t PackBytes(std::string_view text, size_t from, size_t count, bool letters) {
  uint64_t word = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[from + i];
    const uint64_t byte = letters ? (IsLowerAscii(c) ? 0x20 : 0) : static_cast<unsigned char>(c);
    word |= byte << (8 * i);
  }
  return word;
}

constexpr FoldedTag MakeTag(std::string_view lower) {
  FoldedTag tag;
  tag.size = lower.size();
  const size_t head = lower.size() < 8 ? lower.size() : 8;
  const size_t tailFrom = lower.size() < 8 ? 0 : lower.size() - 8;
  tag.head = PackBytes(lower, 0, head, false);
  tag.headLetters = PackBytes(lower, 0, head, true);
  tag.tail = PackBytes(lower, tailFrom, head, false);
  tag.tailLetters = PackBytes(lower, tailFrom, head, true);
  tag.headMask = head == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * head)) - 1;
  return tag;
}

// Eight bytes of a text, first byte lowest.
uint64_t LoadEight(const char *at) {
  uint64_t word = 0;
  memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap64(word);
  return word;
}

// The bytes of a text shorter than eight, first byte lowest.
uint64_t LoadFew(std::string_view text) {
  uint64_t word = 0;
  for (size_t i = 0; i < text.size(); ++i)
    word |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return word;
}

bool StartsWithTag(std::string_view text, const FoldedTag &tag) {
  if (text.size() < tag.size)
    return false;
  const uint64_t head = text.size() >= 8 ? LoadEight(text.data()) : LoadFew(text);
  if (((head | tag.headLetters) & tag.headMask) != tag.head)
    return false;
  return tag.size <= 8 || (LoadEight(text.data() + tag.size - 8) | tag.tailLetters) == tag.tail;
}

constexpr FoldedTag kQelNotice = MakeTag("<qelnotice");
constexpr FoldedTag kDovFix = MakeTag("<dovfix ");
constexpr FoldedTag kAllocation = MakeTag("<allocation ");
constexpr FoldedTag kCustomerChange = MakeTag("<custchg");
constexpr FoldedTag kCross = MakeTag("<cross");
constexpr FoldedTag kSpread = MakeTag("<spread");

bool KeepsHeaderLine(std::string_view text, char kind) {
  if (kind == 'A' || kind == 'K' || kind == 'O' || kind == 'R')
    return true;
  if (kind != 'X' || text.size() < 2 || text[0] != '<')
    return false;
  // The element tags that keep it, told apart by their first letter.
  switch (FoldAscii(text[1])) {
  case 'q':
    return StartsWithTag(text, kQelNotice);
  case 'd':
    return StartsWithTag(text, kDovFix);
  case 'a':
    return StartsWithTag(text, kAllocation);
  case 'c':
    return StartsWithTag(text, kCustomerChange) || StartsWithTag(text, kCross);
  case 's':
    return StartsWithTag(text, kSpread);
  default:
    return false;
  }
}

constexpr size_t kQueueNameLength = 15;
// The header line without the queue name and the number.
constexpr size_t kHeaderLineLength = 27;

// A time of day whose fields fill their columns exactly; anything else goes
// through the formatted print, which pads and cuts it as it always has.
bool InClockRange(const dov::RouterMessageHeader &header) {
  return header.hour >= 0 && header.hour <= 99 && header.minute >= 0 && header.minute <= 99 && header.second >= 0 &&
         header.second <= 99 && header.millisecond >= 0 && header.millisecond <= 999;
}

// "00" to "99".
constexpr char kTwoDigits[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Two digits of a value 0..99.
char *PutTwoDigits(char *out, int value) {
  memcpy(out, kTwoDigits + 2 * value, 2);
  return out + 2;
}

// Room for the header line: the formatted print's line is cut to fit it.
constexpr size_t kHeaderLineRoom = 96;

// The router header line stored before an order-related message, written
// into line; its length, 0 for a message stored without one.
size_t HeaderLine(std::string_view text, char kind, const dov::RouterMessageHeader &header,
                  char (&line)[kHeaderLineRoom]) {
  if (!KeepsHeaderLine(text, kind))
    return 0;
  if (!InClockRange(header)) {
    const int written =
        snprintf(line, sizeof line, "RTR HDR:  %.15s-%ld, %2d:%02d:%02d.%03d\r\n", header.queue_name.c_str(),
                 static_cast<long>(header.number), header.hour, header.minute, header.second, header.millisecond);
    return written < 0 ? 0 : std::min(static_cast<size_t>(written), sizeof line - 1);
  }
  // Every order message of the day comes through here, and the formatted
  // print was a good part of storing one.
  const std::string_view queue(header.queue_name.c_str(), strnlen(header.queue_name.c_str(), kQueueNameLength));
  char *out = line;
  memcpy(out, "RTR HDR:  ", 10);
  out += 10;
  memcpy(out, queue.data(), queue.size());
  out += queue.size();
  *out++ = '-';
  out = std::to_chars(out, line + sizeof line, header.number).ptr;
  *out++ = ',';
  *out++ = ' ';
  *out++ = header.hour < 10 ? ' ' : static_cast<char>('0' + header.hour / 10);
  *out++ = static_cast<char>('0' + header.hour % 10);
  *out++ = ':';
  out = PutTwoDigits(out, header.minute);
  *out++ = ':';
  out = PutTwoDigits(out, header.second);
  *out++ = '.';
  *out++ = static_cast<char>('0' + header.millisecond / 100);
  out = PutTwoDigits(out, header.millisecond % 100);
  *out++ = '\r';
  *out++ = '\n';
  return static_cast<size_t>(out - line);
}

} // namespace

void PrintTo(const RouterTraceRecord &record, std::ostream *out) {
  *out << "{id " << record.id << ", kind '" << record.kind << "'" << (record.goodTillCancelled ? ", GTC" : "") << "}";
}

std::string RouterTraceStore::StoredText(std::string_view text, char kind, const dov::RouterMessageHeader &header) {
  char line[kHeaderLineRoom];
  const size_t length = HeaderLine(text, kind, header, line);
  std::string out;
  out.reserve(length + text.size());
  out.append(line, length).append(text);
  return out;
}

bool RouterTraceStore::MentionsGoodTillCancelled(std::string_view text) {
  for (size_t at = text.find("GTC"); at != std::string_view::npos; at = text.find("GTC", at + 1)) {
    if (at + 3 < text.size()) {
      const char next = text[at + 3];
      if (next == ' ' || next == '\r' || next == '\n')
        return true;
    }
  }
  return false;
}

std::unique_ptr<RouterTraceRecord> RouterTraceStore::TraceRouterMessage(std::string_view text, char kind,
                                                                        const dov::RouterMessageHeader *header) {
  if (text.data() == nullptr || header == nullptr || !IsEnabled())
    return nullptr;
  auto record = std::make_unique<RouterTraceRecord>();
  char line[kHeaderLineRoom];
  const size_t length = HeaderLine(text, kind, *header, line);
  record->id = m_nextId++;
  record->goodTillCancelled = MentionsGoodTillCancelled(text);
  record->kind = kind;
  if (!m_store->Append(record->id, std::string_view(line, length), text)) {
    BugOutLog(1, kRouterTraceStoreSource, __LINE__,
              "RouterTraceStore::TraceRouterMessage() record %d of '%s-%ld' not stored", record->id,
              header->queue_name.c_str(), static_cast<long>(header->number));
  }
  return record;
}

std::string RouterTraceStore::ReadBack(int32_t id) const {
  std::string text;
  if (m_store == nullptr || !m_store->Read(id, text))
    text.clear();
  return text;
}

void RouterTraceStore::KeepOrphan(std::unique_ptr<RouterTraceRecord> record) {
  if (record)
    m_orphans.push_back(std::move(record));
}

} // namespace qel
