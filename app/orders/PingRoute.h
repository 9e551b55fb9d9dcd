#pragma once
// Ping routes: an order tries a list of destinations in turn, each for its
// remaining quantity, and optionally rests at the last one.
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/PingRouteTable.h"

namespace qel {

struct PingRoute {
  std::string name;                      // upper case
  std::vector<std::string> destinations; // at least one, in order
  bool rest = false;                     // rest at the last destination as a day order
};

// A ping-route order in progress, kept under its ping-route order id.
struct PingRouteOrder {
  std::string routeName;
  std::list<std::string> destinationsLeft; // front first
  bool rest = false;
  NewOrderRequest request; // re-sent to each destination
  int remainingQuantity = 0;
  bool isChild = false; // child of a parent order
  std::string maxShow;
};

// The document's ping routes: the route table the destinations must be in,
// the ping routes by name, the ping-route order ids handed out today and the
// ping-route orders in progress.
class PingRouteBook : public PingRouteTable {
public:
  void SetRoute(const std::string &name, const std::string &destination) { m_routes[name] = destination; }
  bool IsKnownRoute(const std::string &name) const { return m_routes.count(name) != 0; }

  // Kept under its name, which is upper case.
  void AddPingRoute(PingRoute route) {
    const std::string name = route.name;
    m_pingRoutes[name] = std::move(route);
  }
  void ClearPingRoutes() { m_pingRoutes.clear(); }
  std::vector<std::string> PingRouteNames() const override {
    std::vector<std::string> names;
    for (const auto &entry : m_pingRoutes)
      names.push_back(entry.first);
    return names;
  }
  const PingRoute *FindPingRoute(const std::string &name) const override {
    auto found = m_pingRoutes.find(name);
    return found == m_pingRoutes.end() ? nullptr : &found->second;
  }

  bool IsOrderIdInUse(const std::string &id) const { return m_orderIds.count(id) != 0; }
  void AddOrderId(const std::string &id) { m_orderIds.insert(id); }

  void AddOrder(const std::string &groupId, std::unique_ptr<PingRouteOrder> order) {
    m_orders[groupId] = std::move(order);
  }
  bool HasOrders() const { return !m_orders.empty(); }
  // True when one was followed.
  bool RemoveOrder(const std::string &groupId) { return m_orders.erase(groupId) != 0; }
  const std::map<std::string, PingRoute> &GetPingRoutes() const { return m_pingRoutes; }
  PingRouteOrder *FindOrder(const std::string &groupId) const {
    auto found = m_orders.find(groupId);
    return found == m_orders.end() ? nullptr : found->second.get();
  }

private:
  std::map<std::string, std::string> m_routes; // route name -> destination text
  std::map<std::string, PingRoute> m_pingRoutes;
  std::set<std::string> m_orderIds;
  std::map<std::string, std::unique_ptr<PingRouteOrder>> m_orders;
};

} // namespace qel
