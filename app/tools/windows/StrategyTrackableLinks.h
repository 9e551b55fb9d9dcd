#pragma once
// The order lists and baskets a point-and-click ticket's strategy may
// follow: the strategies' trackables under their branch rule, as the link's
// offers list them (the parent orders are the ticket's masters, not these).
#include <vector>

#include "app/tools/windows/StrategyTrackables.h"
#include "app/trading/windows/StockPncStrategyLinks.h"

namespace qel {

class StrategyTrackableLinks final : public StockPncStrategyLinks {
public:
  explicit StrategyTrackableLinks(const StrategyTrackables::Roles &roles) : m_roles(roles) {}

  std::vector<StockPncLinkOffer> StrategyLinkOffers() override;

private:
  StrategyTrackables::Roles m_roles;
};

} // namespace qel
