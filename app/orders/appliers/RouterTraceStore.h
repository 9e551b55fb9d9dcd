#pragma once
// The session's history of router messages that concern orders: each text
// goes into the document's message store under a new record number, and the
// caller gets a small trace record (number, kind, good-till-cancelled) to
// keep with the order, or with the document when no order takes it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class CDataFileStore;

struct RouterTraceRecord {
  int32_t id = -1;
  char kind = 0;
  bool goodTillCancelled = false;
  bool operator==(const RouterTraceRecord &) const = default;
};
void PrintTo(const RouterTraceRecord &record, std::ostream *out);

class RouterTraceStore {
public:
  // store may be null (nothing is kept); it must outlive this object.
  explicit RouterTraceStore(CDataFileStore *store) : m_store(store) {}
  // The document opens its store after the router is made.
  void SetStore(CDataFileStore *store) { m_store = store; }

  // "InsertPrinterTickets".
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled && m_store != nullptr; }

  // A new record for the message, or null when there is no text or header or
  // storing is off. A failed write is logged; the record is still returned
  // and its number then reads back as nothing.
  std::unique_ptr<RouterTraceRecord> TraceRouterMessage(std::string_view text, char kind,
                                                        const dov::RouterMessageHeader *header);
  // The stored text of a record; empty when there is none.
  std::string ReadBack(int32_t id) const;

  // The text as it is stored: order-related kinds get the router header line
  // in front so that the history shows where and when the message came from.
  static std::string StoredText(std::string_view text, char kind, const dov::RouterMessageHeader &header);
  // "GTC" followed by a blank, a carriage return or a line feed.
  static bool MentionsGoodTillCancelled(std::string_view text);

  // Records that no order took; freed with the document.
  std::vector<std::unique_ptr<RouterTraceRecord>> &Orphans() { return m_orphans; }
  void KeepOrphan(std::unique_ptr<RouterTraceRecord> record);
  int32_t GetNextId() const { return m_nextId; }

private:
  CDataFileStore *m_store;
  bool m_enabled = false;
  int32_t m_nextId = 0;
  std::vector<std::unique_ptr<RouterTraceRecord>> m_orphans;
};

} // namespace qel
