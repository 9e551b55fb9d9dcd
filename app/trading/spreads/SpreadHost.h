#pragma once
// What the spread collection asks of the station: its own station id, the
// day's orders by key (a spread keeps its legs by key, so a leg that leaves
// the order book is simply not found), the router-message store and the
// cancel of one order. The document answers it; tests use the fake in
// testing/.
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/OrderFills.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class DotOrder;

class SpreadHost {
public:
  virtual ~SpreadHost() = default;
  virtual std::string GetStationId() = 0;
  // The order filed under the order key (DotOrder::GetOrderKey); null when
  // there is none.
  virtual DotOrder *FindOrder(const std::string &orderKey) = 0;
  // Stores a router message of type 'X' in the day's message store; nullopt
  // when the store is not open.
  virtual std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text,
                                                             const dov::RouterMessageHeader &header) = 0;
  // The cancel of the order's open balance, without a question.
  virtual void CancelOrder(DotOrder &order) = 0;
};

} // namespace qel
