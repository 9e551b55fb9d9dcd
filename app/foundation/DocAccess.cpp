#include "app/foundation/DocAccess.h"

#include "app/foundation/FoundationHost.h"

namespace qel {

namespace {

// The document accessor: the one process-wide link to the document.
struct DocumentAccessor {
  std::function<FoundationHost *()> source;
  FoundationHost *cached = nullptr;
};

DocumentAccessor &Accessor() {
  static DocumentAccessor accessor;
  return accessor;
}

} // namespace

void SetActiveDocumentSource(std::function<FoundationHost *()> source) {
  DocumentAccessor &accessor = Accessor();
  accessor.source = std::move(source);
  accessor.cached = nullptr;
}

FoundationHost *GetActiveDocHost() {
  const DocumentAccessor &accessor = Accessor();
  return accessor.source ? accessor.source() : nullptr;
}

FoundationHost *GetDocHost() {
  DocumentAccessor &accessor = Accessor();
  if (!accessor.cached)
    accessor.cached = GetActiveDocHost();
  return accessor.cached;
}

bool IsHouseDeskBranch(const LogonIdentity &station) {
  const std::string branch = station.GetBranch();
  return branch == "BQZ" || branch == "QWD";
}

bool IsViewingAllQueues(const LogonIdentity &station) { return station.GetQueToView() == "ALL"; }

} // namespace qel
