#pragma once
// The currency order a click on a side of the currency window sends: the
// request filled from the window's entries and the side's quote, and the
// order-dialect message built from it, a fill-or-kill foreign-exchange
// limit order carrying the dealer's quote id.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/fx/CurrencyOrderRules.h"

namespace qel {

struct CurrencyOrderIdentity {
  std::string trader{};
  std::string deliverTo{}; // the account's, or the firm's
  char capacity = 'A';
};

// The request of a checked entry (CheckCurrencyOrder passed) at the side's
// quote. False when the non-dollar quantity is refused.
bool FillCurrencyOrderRequest(const CurrencyOrderEntry &entry, const CurrencySideQuote &quote, bool tPlus3,
                              const CurrencyOrderIdentity &identity, NewOrderRequest &request);
// The message text; empty when the message cannot be built.
std::string FormatCurrencyOrderMessage(NewOrderRequest &request, const std::string &branch, bool tPlus3,
                                       const std::string &quoteId);

} // namespace qel
