#pragma once
// The blotter's order actions, apart from its window: what a change of price,
// a cancel or a detail change does with the order it is given. Floating
// orders re-price their working order through it (OrderRepricer).
#include <string>

#include "app/orders/OrderRepricer.h"

namespace qel {

class BlotterLogicHost;
class DotOrder;
class NewOrderRequest;

class olvBusinessLogic final : public OrderRepricer {
public:
  explicit olvBusinessLogic(BlotterLogicHost &host) : m_host(host) {}

  // Sends a checked price change: through the parent for a child order, as
  // a cancel and later replacement for a stingy order, else as a replace.
  // True when it was sent, handed to the parent or registered.
  bool SendChangePrice(NewOrderRequest &request, DotOrder &order);

  // OrderRepricer: the change request for the order at priceText, sent.
  bool ChangeOrderPrice(DotOrder &order, const std::string &priceText) override;

private:
  bool SendStingyChange(NewOrderRequest &request, DotOrder &order);

  BlotterLogicHost &m_host;
};

} // namespace qel
