#pragma once
// The send of one imported spread: its destination and id, the new-spread
// message in its plain form and the spread's leg orders. Every text is built
// before the first message leaves, and every result is checked: a spread
// route gets one element holding the legs, any other route the header and
// then each leg, in order.
#include <string>

#include "app/trading/spreads/ImportedSpread.h"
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

inline constexpr const char *kImportNotHookedUp = "You are not hooked up to the server.  Error sending Spread Order.";
inline constexpr const char *kImportLegError = "Error sending Leg Order.";

// located: the window's "Located" box for a customer who may self-locate.
ImportSendResult SendImportedSpread(const SpreadData &spread, bool located, ImportSendPorts &ports);

} // namespace qel
