/*
 * Answers route, destination and customer questions from the destination table and customer
 * records that the order appliers hold. Nothing is cached here: each call reads the appliers again
 * and hands back its own strings, so a list of names taken earlier does not follow later changes
 * to the routes.
 */
#include "app/orders/appliers/ApplierHotKeyRoutes.h"

#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"

namespace qel {
namespace {

template <typename Map> std::vector<std::string> RouteNamesOf(const Map &routes) {
  std::vector<std::string> names;
  names.reserve(routes.size());
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

} // namespace

std::vector<std::string> ApplierHotKeyRoutes::StockRouteNames() {
  return RouteNamesOf(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> ApplierHotKeyRoutes::OptionRouteNames() {
  return RouteNamesOf(m_appliers.Destinations().OptionRoutes());
}

// As for a stock order without a symbol.
std::string ApplierHotKeyRoutes::ResolveDestination(const std::string &route) {
  return m_appliers.Destinations().ResolveDestination(route, "", {false, false, false, false, false});
}

HotKeyRouteChoices::Customer ApplierHotKeyRoutes::FindOrAddKtwCustomer(const std::string &account) {
  const CustomerRecord *record = m_appliers.FindOrAddKtwCustomer(account);
  // Without a record the caller gets a default-built Customer, not an error.
  if (!record)
    return {};
  return Customer{.capacity = record->capacity, .deliverTo = record->clearingFirm};
}

} // namespace qel
