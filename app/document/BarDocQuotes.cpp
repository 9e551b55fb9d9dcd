// The document's quote operations: each forwards to the quote processors
// module.
#include "app/document/BarDocState.h"
#include "app/document/QuoteProcessorsModule.h"

namespace qel {

void CBarDoc::ConnectQuoteServers() { Quotes().ConnectQuoteServers(); }

} // namespace qel
