/*
 * Gives router messages consecutive ids and writes their text to the data file store, from which
 * ReadBack fetches it by id. Some kinds are stored behind a line built from the message header.
 * The caller receives a record with the id, the kind and a good-till-cancelled mark, and may hand
 * it back through KeepOrphan.
 */
#include "app/document/RouterTraceStore.h"

#include <cctype>
#include <ostream>

#include "app/foundation/DataFileStore.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\RouterTraceStore";

// The casts matter because tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (tolower(static_cast<unsigned char>(text[i])) != tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// Kind 'X' gets the line only for the listed tags, in either case. The blanks inside a tag count:
// "<dovfix 1" matches, "<DovFix>" does not.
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

} // namespace

void PrintTo(const RouterTraceRecord &record, std::ostream *out) {
  *out << "{id " << record.id << ", kind '" << record.kind << "'" << (record.goodTillCancelled ? ", GTC" : "") << "}";
}

std::string RouterTraceStore::StoredText(std::string_view text, char kind, const dov::RouterMessageHeader &header) {
  if (!KeepsHeaderLine(text, kind))
    return std::string(text);
  char line[96];
  // Queue ABC, number 7 at 9:05:03.040 gives "RTR HDR:  ABC-7,  9:05:03.040"; longer queue names
  // are cut to 15 characters.
  snprintf(line, sizeof line, "RTR HDR:  %.15s-%ld, %2d:%02d:%02d.%03d\r\n", header.queue_name.c_str(),
           static_cast<long>(header.number), header.hour, header.minute, header.second, header.millisecond);
  std::string out = line;
  out.append(text);
  return out;
}

// Needs a blank or line end after the letters: "GTC " counts, "GTCX" doesn't, nor does "GTC" as
// the very last characters. A miss moves the search on one character.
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
  record->id = next_id_++;
  // Tests the raw text, so the added header line can't set the mark.
  record->goodTillCancelled = MentionsGoodTillCancelled(text);
  record->kind = kind;
  // A failed write is only logged; the id stays used and the record is still returned.
  if (!store_->Append(record->id, stored)) {
    BugOutLog(1, kSource, __LINE__, "RouterTraceStore::TraceRouterMessage() record %d of '%s-%ld' not stored",
              record->id, header->queue_name.c_str(), static_cast<long>(header->number));
  }
  return record;
}

std::string RouterTraceStore::ReadBack(int32_t id) const {
  std::string text;
  // Clearing drops anything a failed read left behind.
  if (store_ == nullptr || !store_->Read(id, text))
    text.clear();
  return text;
}

void RouterTraceStore::KeepOrphan(std::unique_ptr<RouterTraceRecord> record) {
  if (record)
    orphans_.push_back(std::move(record));
}

} // namespace qel
