#pragma once
// The "Stock Order" ticket's station, on the document's roles: the order
// bar's order-entry roles for checks and sends, the ticket's settings rows,
// routes and accounts, quotes, the locate codes the trader used, the route
// resolution with its basket and child flags, and the router message of
// the extra-tags road.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockTicketRoles.h"

namespace plat {
class WindowServices;
}

namespace qel {

class StockOrderTicketStation final : public StockOrderExtendedView {
public:
  // enableOrderBar: the main window's order bar, off while a ticket is
  // shown (null: no bar).
  StockOrderTicketStation(const StockTicketRoles &roles, const OrderEntryRoles &orders, plat::WindowServices &services,
                          std::function<void(bool)> enableOrderBar);

  // StockOrderBarStation
  std::string CustomerExtraEntryCode(const std::string &label) override;
  int Ask(const std::string &text, const std::string &caption, uint32_t flags) override;
  // StockOrderExtendedStation
  std::string ResolveRoute(const std::string &route, const std::string &symbol, bool basket, bool child) override;
  std::string UserLocates() override;
  void SaveUserLocates(const std::string &codes) override;
  bool BlockWithNoLocateCode() override;
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) override;
  void Notify(const std::string &text) override;
  bool SendRouterMessage(const std::string &text, const NewOrderRequest &request) override;
  // StockOrderExtendedView
  OrderEntryRoles Orders() override { return m_orders; }
  StockOrderExtendedSettings TicketSettings() override;
  std::vector<std::string> RouteNames() override;
  std::vector<std::string> CustomerChoices() override;
  std::optional<StockOrderExtendedQuote> FindQuote(const std::string &symbol) override;
  const Security *HotKeySecurity(const std::string &symbol) override;
  bool RouteSupportsMinQuantity(const std::string &destination) override;
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override;
  int HotKeyKind(const std::string &key) override;
  void TicketShown(bool shown) override;

private:
  const StockTicketRoles m_roles;
  const OrderEntryRoles m_orders;
  plat::WindowServices &m_services;
  std::function<void(bool)> m_enableOrderBar;
};

} // namespace qel
