#include "app/orders/appliers/RouterTraceStore.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <ostream>

#include "app/foundation/DataFileStore.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

const char *const kRouterTraceStoreSource = "app\\document\\RouterTraceStore";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (tolower(static_cast<unsigned char>(text[i])) != tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool KeepsHeaderLine(std::string_view text, char kind) {
  if (kind == 'A' || kind == 'K' || kind == 'O' || kind == 'R')
    return true;
  if (kind != 'X')
    return false;
  for (std::string_view tag : {"<QelNotice", "<DovFix ", "<Allocation ", "<CUSTCHG", "<Spread", "<Cross"}) {
    if (StartsWithNoCase(text, tag))
      return true;
  }
  return false;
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

void AppendDigits(std::string &out, int value, int width) {
  char digits[3];
  for (int i = width - 1; i >= 0; --i, value /= 10)
    digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<size_t>(width));
}

} // namespace

void PrintTo(const RouterTraceRecord &record, std::ostream *out) {
  *out << "{id " << record.id << ", kind '" << record.kind << "'" << (record.goodTillCancelled ? ", GTC" : "") << "}";
}

std::string RouterTraceStore::StoredText(std::string_view text, char kind, const dov::RouterMessageHeader &header) {
  if (!KeepsHeaderLine(text, kind))
    return std::string(text);
  std::string out;
  if (InClockRange(header)) {
    // Every order message of the day comes through here, and the formatted
    // print was a good part of storing one.
    const std::string_view queue(header.queue_name.c_str(), strnlen(header.queue_name.c_str(), kQueueNameLength));
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, header.number).ptr;
    out.reserve(kHeaderLineLength + queue.size() + static_cast<size_t>(end - number) + text.size());
    out.append("RTR HDR:  ").append(queue).append(1, '-').append(number, end).append(", ");
    out.append(1, header.hour < 10 ? ' ' : static_cast<char>('0' + header.hour / 10));
    out.append(1, static_cast<char>('0' + header.hour % 10)).append(1, ':');
    AppendDigits(out, header.minute, 2);
    out.append(1, ':');
    AppendDigits(out, header.second, 2);
    out.append(1, '.');
    AppendDigits(out, header.millisecond, 3);
    out.append("\r\n");
  } else {
    char line[96];
    snprintf(line, sizeof line, "RTR HDR:  %.15s-%ld, %2d:%02d:%02d.%03d\r\n", header.queue_name.c_str(),
             static_cast<long>(header.number), header.hour, header.minute, header.second, header.millisecond);
    out = line;
  }
  out.append(text);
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
  const std::string stored = StoredText(text, kind, *header);
  record->id = m_nextId++;
  record->goodTillCancelled = MentionsGoodTillCancelled(text);
  record->kind = kind;
  if (!m_store->Append(record->id, stored)) {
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
