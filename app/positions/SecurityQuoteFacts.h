#pragma once
// A security the caller already holds, read through the one snapshot the send
// path and the positions read (SecuritiesFacts), never through the security's
// own getters: every window then shows the same last, mark and tick-rounded
// prices as the order the trader sends from it.
#include <optional>

#include "app/positions/SecurityFacts.h"

namespace qel {

class Security;

// The snapshot of a security the adapter already found (in the collection's
// main or point-and-click map); nullopt for none.
SecurityFacts QuoteFactsOf(const Security &security);
std::optional<SecurityFacts> QuoteFactsOf(const Security *security);

// The midpoint rounded to the security's tick for the side; 0 unless both
// the bid and the ask are known.
double RoundedMidOf(const SecurityFacts &facts, char side);

// Any of the last, the bid and the ask known.
bool HasAnyPrice(const SecurityFacts &facts);

} // namespace qel
