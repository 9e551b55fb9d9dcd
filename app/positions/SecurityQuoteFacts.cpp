/*
 * Reads a held security through SecuritiesFacts and answers small price questions from the
 * snapshot.
 */
#include "app/positions/SecurityQuoteFacts.h"

#include "app/positions/SecuritiesFacts.h"

namespace qel {

SecurityFacts QuoteFactsOf(const Security &security) {
  // No collection: the security is the one the adapter holds.
  const SecuritiesFacts facts(nullptr);
  return facts.SnapshotOf(security);
}

std::optional<SecurityFacts> QuoteFactsOf(const Security *security) {
  if (!security)
    return std::nullopt;
  return QuoteFactsOf(*security);
}

double RoundedMidOf(const SecurityFacts &facts, char side) {
  // A one-sided quote has no usable midpoint: an ask of 0.40 with no bid gives 0, whatever
  // facts.mid holds.
  if (facts.bid == 0 || facts.ask == 0)
    return 0;
  return facts.RoundToTick(facts.mid, side);
}

bool HasAnyPrice(const SecurityFacts &facts) { return facts.last != 0 || facts.bid != 0 || facts.ask != 0; }

} // namespace qel
