#include "app/orders/appliers/RouterTraceStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ostream>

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

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i]))
      return false;
  }
  return true;
}

bool KeepsHeaderLine(std::string_view text, char kind) {
  if (kind == 'A' || kind == 'K' || kind == 'O' || kind == 'R')
    return true;
  if (kind != 'X' || text.size() < 2 || text[0] != '<')
    return false;
  // The element tags that keep it, told apart by their first letter.
  switch (FoldAscii(text[1])) {
  case 'q':
    return StartsWithNoCase(text, "<QelNotice");
  case 'd':
    return StartsWithNoCase(text, "<DovFix ");
  case 'a':
    return StartsWithNoCase(text, "<Allocation ");
  case 'c':
    return StartsWithNoCase(text, "<CUSTCHG") || StartsWithNoCase(text, "<Cross");
  case 's':
    return StartsWithNoCase(text, "<Spread");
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

char *PutDigits(char *out, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10)
    out[i] = static_cast<char>('0' + value % 10);
  return out + width;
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
  out = PutDigits(out, header.minute, 2);
  *out++ = ':';
  out = PutDigits(out, header.second, 2);
  *out++ = '.';
  out = PutDigits(out, header.millisecond, 3);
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
