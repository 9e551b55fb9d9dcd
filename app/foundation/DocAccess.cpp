/*
 * Keeps the process-wide link to the active document and its host, and answers a few questions
 * about the station's identity. SetActiveDocumentSource installs the two lookups; the GetActive
 * functions call them each time, while the other two getters keep the first non-null answer.
 */
#include "app/foundation/DocAccess.h"

#include "app/foundation/FoundationHost.h"

namespace qel {

namespace {

// The document accessor: the one process-wide link to the document.
struct DocumentAccessor {
  std::function<FoundationHost *()> source;
  FoundationHost *cached = nullptr;
  std::function<CBarDoc *()> document;
  CBarDoc *cachedDocument = nullptr;
};

DocumentAccessor &Accessor() {
  // Made on first use, so it is ready however early a caller comes.
  static DocumentAccessor accessor;
  return accessor;
}

} // namespace

void SetActiveDocumentSource(std::function<FoundationHost *()> source, std::function<CBarDoc *()> document) {
  DocumentAccessor &accessor = Accessor();
  accessor.source = std::move(source);
  // Pointers cached from the previous source must go, or the getters would keep returning them.
  accessor.cached = nullptr;
  accessor.document = std::move(document);
  accessor.cachedDocument = nullptr;
}

FoundationHost *GetActiveDocHost() {
  const DocumentAccessor &accessor = Accessor();
  // Calling an empty std::function would throw.
  return accessor.source ? accessor.source() : nullptr;
}

FoundationHost *GetDocHost() {
  DocumentAccessor &accessor = Accessor();
  // A null answer is not kept, so the lookup is repeated until a document exists.
  if (!accessor.cached)
    accessor.cached = GetActiveDocHost();
  return accessor.cached;
}

CBarDoc *GetActiveRegisteredDocument() {
  const DocumentAccessor &accessor = Accessor();
  return accessor.document ? accessor.document() : nullptr;
}

CBarDoc *GetRegisteredDocument() {
  DocumentAccessor &accessor = Accessor();
  if (!accessor.cachedDocument)
    accessor.cachedDocument = GetActiveRegisteredDocument();
  return accessor.cachedDocument;
}

bool IsHouseDeskBranch(const std::string &branch) { return branch == "BQZ" || branch == "QWD"; }

bool IsHouseDeskBranch(const LogonIdentity &station) { return IsHouseDeskBranch(station.GetBranch()); }

bool IsViewingAllQueues(const LogonIdentity &station) { return station.GetQueToView() == "ALL"; }

} // namespace qel
