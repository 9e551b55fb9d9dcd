#pragma once
// The routes the order router announced and the customer records, as the
// hot-key window offers them to a template.
#include <string>
#include <vector>

#include "app/orders/transmission/HotKeyOrderChoices.h"

namespace qel {

class OrderAppliers;

class ApplierHotKeyRoutes final : public HotKeyRouteChoices {
public:
  explicit ApplierHotKeyRoutes(OrderAppliers &appliers) : m_appliers(appliers) {}
  std::vector<std::string> StockRouteNames() override;
  std::vector<std::string> OptionRouteNames() override;
  std::string ResolveDestination(const std::string &route) override;
  Customer FindOrAddKtwCustomer(const std::string &account) override;

private:
  OrderAppliers &m_appliers;
};

} // namespace qel
