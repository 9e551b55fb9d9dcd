#pragma once
// The client-held stop order: watches the last trade of one security and,
// when it reaches the stop price (at or above for a buy, at or below for a
// sell), sends once the order the trader prepared, at the order price given
// (market or a limit). Prices count only while the security's feed is
// connected, and only as they change: a price already past the stop when the
// order is made fires on the next change.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/ConditionalOrder.h"

namespace qel {

class ConditionalOrderTrading;
class Security;

class COStopOrder final : public ConditionalOrder {
public:
  // Made by ConditionalOrderManager::AddStopOrder; the caller keeps its request.
  COStopOrder(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &request,
              std::string route, double stopPrice);
  ~COStopOrder() override;

  int GetKind() const override { return kCoStopOrder; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  int GetState(std::string *text) const override;
  bool CancelOrder(bool confirm) override;
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "COStopOrder::COStopOrder"; }
  void StartWatching() override;

  bool IsWatchedEvent(const ConditionalOrderEvent &event) const;
  bool IsTimeToAct(const ConditionalOrderEvent &event);
  void DoAction();
  bool SetStopPrice(double value) {
    m_stopPrice = value;
    return true;
  }

  Security *GetSecurity() const { return m_security; }
  double GetStopPrice() const { return m_stopPrice; }
  const NewOrderRequest &GetRequest() const { return m_request; }
  const std::string &GetRouteName() const { return m_routeName; }

private:
  ConditionalOrderTrading &m_trading;
  Security *m_security = nullptr; // not owned
  double m_stopPrice = 0;
  NewOrderRequest m_request;
  std::string m_routeName;
  int m_state = kCoActive;
  std::string m_stateText;
  bool m_watching = false;
};

} // namespace qel
