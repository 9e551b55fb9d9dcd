#pragma once
// The main frame's exit check over the document's streaming quote register:
// the application installs it in FrameSubsystems::streaming_quotes. The
// register is made during the document's start-up and goes with its
// teardown, so it is asked for at each call.
#include "app/document/BarDoc.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class StreamingQuotesExit final : public StreamingQuotes {
public:
  // doc may be null (none yet); it must outlive this adapter or be taken
  // back with SetDocument(nullptr).
  explicit StreamingQuotesExit(CBarDoc *doc) : m_doc(doc) {}
  void SetDocument(CBarDoc *doc) { m_doc = doc; }

  bool AnyActive() const override {
    const StreamingQuoteCollection *quotes = m_doc ? m_doc->GetStreamingQuotes() : nullptr;
    return quotes && quotes->HasActiveQuotes();
  }

private:
  CBarDoc *m_doc;
};

} // namespace qel
