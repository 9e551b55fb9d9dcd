#pragma once
// The stock point-and-click windows' commands on their own working orders,
// on the modules' roles: cancels and the quantity and details dialogs
// through the order commands, the price changes, joins and hits through the
// blotter's operations, exactly as the blotter's own commands run them.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncWorkingOrdersView.h"

namespace qel {

class BlotterOrderOperations;
class DotOrder;
class MainOrderBook;
class OrderCommands;
struct DocumentSettings;

class StockPncWorkingOrdersStation final : public StockPncWorkingOrdersView {
public:
  struct Roles {
    OrderCommands &commands;
    MainOrderBook &orders;
    const DocumentSettings &settings;
    // The main window's blotter (null: its operations do nothing).
    BlotterOrderOperations *blotter = nullptr;
  };
  explicit StockPncWorkingOrdersStation(const Roles &roles) : m_roles(roles) {}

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

  Roles m_roles;
};

} // namespace qel
