#pragma once
// The client-held stop order: watches the last trade of one security and,
// when it reaches the stop price (at or above for a buy, at or below for a
// sell), sends once the order the trader prepared, at the order price given
// (market or a limit). Prices count only while the security's feed is
// connected, and only as they change: a price already past the stop when the
// order is made fires on the next change.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/StopOrderSupport.h"

namespace qel {

class ConditionalOrderTrading;

class COStopOrder final : public COStopBase {
public:
  // Made by ConditionalOrderManager::AddStopOrder; the caller keeps its request.
  COStopOrder(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &request,
              std::string route, double stopPrice);

  int GetKind() const override { return kCoStopOrder; }
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "COStopOrder::COStopOrder"; }
  bool IsTimeToAct(const ConditionalOrderEvent &event) override;
  bool SetStopPrice(double value) {
    m_stopPrice = value;
    return true;
  }

  double GetStopPrice() const { return m_stopPrice; }

private:
  double m_stopPrice = 0;
};

} // namespace qel
