#pragma once
// The order lists and baskets a point-and-click ticket's strategy may follow,
// as the link's offers list them; answered by the strategy windows' area,
// under the branch rule its trackables apply.
#include <vector>

#include "app/trading/windows/StockPncTicketPane.h"

namespace qel {

class StockPncStrategyLinks {
public:
  virtual ~StockPncStrategyLinks() = default;
  virtual std::vector<StockPncLinkOffer> StrategyLinkOffers() = 0;
};

} // namespace qel
