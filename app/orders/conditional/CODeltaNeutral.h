#pragma once
// The client-held delta-neutral hedge of one option order: every execution
// of that order (which carries the hedge's tag in its "CO" item) re-prices
// the whole filled quantity at the option's current delta and sends a
// market order in the underlying stock for the difference to what was
// already sent. A hedge that cannot be sent stops the hedging.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/ConditionalOrder.h"

namespace qel {

class ConditionalOrderTrading;

class CODeltaNeutral final : public ConditionalOrder {
public:
  // request: the stock order template (underlying symbol, side, account,
  // branch, time in force); optionSymbol: the option order's symbol. The tag
  // the option order carries comes back in tag.
  CODeltaNeutral(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &request,
                 std::string route, std::string optionSymbol, std::string *tag);
  ~CODeltaNeutral() override;

  int GetKind() const override { return kCoDeltaNeutral; }
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  int GetState(std::string *text) const override;
  bool CancelOrder(bool confirm) override;
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "CODeltaNeutral::CODeltaNeutral"; }
  void StartWatching() override;

  const std::string &GetTag() const { return m_tag; }
  // The stock order template the hedges are made from.
  const NewOrderRequest &GetHedgeRequest() const { return m_hedge; }
  std::string GetRouteName() const { return m_routeName; }
  int GetOptionFilled() const { return m_optionFilled; }
  int GetHedgedShares() const { return m_hedgedShares; }
  int GetTargetHedge() const { return m_targetHedge; }
  int GetHedgedSharesShown() const { return m_hedgedSharesShown; }

private:
  ConditionalOrderTrading &m_trading;
  std::string m_tag;
  NewOrderRequest m_hedge;
  std::string m_routeName;
  std::string m_optionSymbol;
  int m_optionFilled = 0;
  int m_hedgedShares = 0;
  int m_targetHedge = 0;
  int m_hedgedSharesShown = 0;
  int m_state = kCoActive;
  std::string m_stateText;
  bool m_watching = false;
};

} // namespace qel
