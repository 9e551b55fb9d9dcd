#pragma once
// The send of one imported spread as the import window reads its result; the
// send itself is the spreads' own (ImportedSpreadSend.h): every text built
// before the first message leaves, every result checked.
#include <string>

#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/ImportedSpreadSend.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportOptionSpreads.h"

namespace qel {

// The station's roles the send uses, the ones the ticket's send uses too.
struct ImportSendPorts {
  SpreadTicketStation &station; // trader and station ids
  SpreadTicketChecks &checks;   // destinations and the customer record
  SpreadIdSource &ids;
  SpreadTicketSends &sends;
  SpreadQuoteView &quotes;
  SpreadTicketCreditEngine &engine;
  SpreadUnderlyingLookup *underlyings = nullptr;
};

// located: the window's "Located" box for a customer who may self-locate.
ImportSendResult SendImportedSpread(const SpreadData &spread, bool located, ImportSendPorts &ports);

} // namespace qel
