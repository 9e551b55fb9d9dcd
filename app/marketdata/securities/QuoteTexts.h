#pragma once
// Names of the exchange-status codes that the stock quote records carry, for
// the remarks of a stock and the quote lines. Prices in quote texts go
// through dov::FormatPriceText.
namespace qel {

// "??" for a code without a name.
const char *GetSecurityStatusName(unsigned code);
const char *GetHaltReasonName(unsigned code);

} // namespace qel
