#pragma once
// The stock order bars' station, on the document's roles: the order bar's
// order-entry roles for checks and sends, the settings rows the bars read,
// the routes, the customer choices and the customer-extra entries.
#include <memory>
#include <string>
#include <vector>

#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockTicketRoles.h"

namespace plat {
class WindowServices;
}

namespace qel {

class AreaWindows;
class ChildTicketParents;
class PointNClickOpening;

class StockOrderBarsStation final : public StockOrderBarView {
public:
  StockOrderBarsStation(const StockTicketRoles &roles, const OrderEntryRoles &orders, plat::WindowServices &services);

  OrderEntryRoles Orders() override { return m_orders; }
  StockOrderBarSettings BarSettings() override;
  std::vector<std::string> RouteNames() override;
  std::vector<std::string> CustomerChoices() override;
  std::string CustomerExtraEntryCode(const std::string &label) override;
  int Ask(const std::string &text, const std::string &caption, uint32_t flags) override;
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override;
  int HotKeyKind(const std::string &key) override;
  void OpenStockPointNClick(const std::string &symbol) override;
  std::optional<StockOrderBarQuote> FindQuote(const std::string &symbol) override;
  const Security *HotKeySecurity(const std::string &symbol) override;
  std::unique_ptr<StockOrderBarParent> LinkParent(const std::string &key, StockOrderBarParentFacts &facts) override;
  // The parents a linked bar sends its children for (the child tickets'
  // answers, by the parent-order manager's key); null: none.
  void SetParents(ChildTicketParents *parents) { m_parents = parents; }
  // The point-and-click openers a caption's double click goes through (null:
  // the window kind by the symbol), and the window port.
  void SetPointNClicks(PointNClickOpening *opening, AreaWindows *windows) {
    m_pointNClick = opening;
    m_windows = windows;
  }

private:
  const StockTicketRoles m_roles;
  const OrderEntryRoles m_orders;
  plat::WindowServices &m_services;
  ChildTicketParents *m_parents = nullptr;
  PointNClickOpening *m_pointNClick = nullptr;
  AreaWindows *m_windows = nullptr;
};

} // namespace qel
