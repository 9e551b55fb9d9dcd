#pragma once
// The stock point-and-click windows' commands on their own working orders,
// answered over the document: cancels and the quantity and details dialogs
// through the order commands, the price changes, joins and hits through the
// blotter view, exactly as the blotter's own commands run them.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class COrderListView;
class DotOrder;

class FrameStockPncWorkingOrders final : public StockPncWorkingOrdersView {
public:
  // blotter: the main frame's blotter view (null: its operations do nothing).
  FrameStockPncWorkingOrders(const FrameDocumentRoles &roles, COrderListView *blotter)
      : m_commands(roles.commands), m_orders(roles.mainOrders), m_settings(roles.settings), m_blotter(blotter) {}

  bool ConfirmCancel() override;
  bool ConfirmOrderTransmit() override;
  std::optional<std::string> CancelDescription(const std::string &key) override;
  void CancelOrder(const std::string &key, bool confirm) override;
  void ChangeQuantity(const std::string &key) override;
  void ChangeOrderDetails(const std::string &key) override;
  void ShowChangePrice(const std::string &key) override;
  void StepOrderPrice(const std::string &key, int cents) override;
  void JoinTheOffer(const std::string &key, bool confirm) override;
  void HitTheBid(const std::string &key, bool confirm) override;
  void GoToMarket(const std::string &key) override;
  void ChangeCustomer(const std::string &key) override;
  void ChangeOrderPrice(const std::string &key, const std::string &priceText, bool confirm) override;

private:
  DotOrder *Find(const std::string &key);

  OrderCommands &m_commands;
  DotOrderCollection &m_orders;
  const DocumentSettings &m_settings;
  COrderListView *m_blotter;
};

} // namespace qel
