#pragma once
// The main frame's exit check over the document's pairs collection: the
// application installs it in FrameSubsystems::pairs. The collection is made
// during the document's start-up and goes with its teardown, so it is asked
// for at each call.
#include <limits>

#include "app/document/BarDoc.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class PairsExit final : public PairsCollection {
public:
  // doc may be null (none yet); it must outlive this adapter or be taken
  // back with SetDocument(nullptr).
  explicit PairsExit(CBarDoc *doc) : m_doc(doc) {}
  void SetDocument(CBarDoc *doc) { m_doc = doc; }

  // Every pair the collection holds; a count past the frame's int still
  // warns.
  int PairCount() const override {
    const ArbCollection *pairs = m_doc ? m_doc->GetArbCollection() : nullptr;
    if (!pairs)
      return 0;
    const size_t count = pairs->CountAll();
    return count > static_cast<size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(count);
  }

private:
  CBarDoc *m_doc;
};

} // namespace qel
