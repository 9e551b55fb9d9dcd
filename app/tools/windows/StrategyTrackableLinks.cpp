#include "app/tools/windows/StrategyTrackableLinks.h"

namespace qel {

std::vector<StockPncLinkOffer> StrategyTrackableLinks::StrategyLinkOffers() {
  // The lists and baskets a strategy may follow are the ones a link offers,
  // under the same branch rule.
  StrategyTrackables trackables(m_roles);
  std::vector<StockPncLinkOffer> offers;
  for (const StrategyTrackable &entry : trackables.Entries({})) {
    if (entry.kind == StrategyTrackable::Kind::kParent || !trackables.Offered(entry))
      continue;
    offers.push_back({.kind = entry.kind == StrategyTrackable::Kind::kList ? StockPncLinkOffer::Kind::kList
                                                                           : StockPncLinkOffer::Kind::kBasket,
                      .branch = entry.branch,
                      .station = entry.station,
                      .id = entry.code,
                      .current = entry.current,
                      .key = entry.key});
  }
  return offers;
}

} // namespace qel
