#pragma once
// The baskets' "&Basket Order..." as another window starts it, with the
// current basket or template already chosen: the ticket, then the send.
// Answered by the baskets' module.

namespace qel {

class BasketOrderCommand {
public:
  virtual ~BasketOrderCommand() = default;
  virtual void DoBasketOrder() = 0;
};

} // namespace qel
