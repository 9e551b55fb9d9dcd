// The document's quote operations: each forwards to the quote processors
// module.
#include "app/document/BarDocState.h"
#include "app/marketdata/QuoteProcessorsModule.h"

namespace qel {

void CBarDoc::ConnectQuoteServers() { Quotes().ConnectQuoteServers(); }

} // namespace qel
