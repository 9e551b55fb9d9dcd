#pragma once
// The document's spray routes: each a name over an ordered list of routes,
// read from the settings' "SprayRouteConfig" section and offered to the
// order windows as "Spray-" and the name; and the ids of spray orders,
// "KAAAA" to "KZZZZ", counted per day.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/trading/RouteGroupOrders.h"

namespace qel {

class SprayManager {
public:
  // Tells the route lists the "Spray-" names now loaded (the old ones go).
  using PublishRoutes = std::function<void(const std::vector<std::string> &sprayNames)>;

  SprayManager() = default;
  explicit SprayManager(PublishRoutes publish) : m_publish(std::move(publish)) {}

  // Empties the table and reads it again from the settings.
  void LoadRoutes();
  const std::map<std::string, std::vector<std::string>> &GetRoutes() const { return m_routes; }
  // The routes of a spray route (its name without "Spray-"); null when none.
  const std::vector<std::string> *FindRoute(const std::string &name) const;

  // The destinations of a route, each followed by ";" ("NSDQ;BATS;"); the
  // name is the text after "Spray-" when it holds one. Empty when unknown.
  std::string GetRouteDestinations(const std::string &route) const;

  // The next spray order id of the day, passing over the ids already handed
  // out or seen on the day's orders; empty once "KZZZZ" is reached.
  std::string GetRouteOrderID();
  // True when the id was not yet known as used.
  bool MarkIdUsed(const std::string &groupId) { return m_usedIds.insert(groupId).second; }
  bool IsIdUsed(const std::string &groupId) const { return m_usedIds.count(groupId) != 0; }

  // Files the order under its key; an order already filed stays and is
  // answered. Null in, null out.
  SprayOrder *AddOrder(std::unique_ptr<SprayOrder> order);
  SprayOrder *FindOrder(const std::string &key) const;

private:
  std::map<std::string, std::vector<std::string>> m_routes;
  std::set<std::string> m_usedIds;
  std::map<std::string, std::unique_ptr<SprayOrder>> m_orders;
  PublishRoutes m_publish;
};

// The document's spray manager; null before the document makes it and after
// it drops it.
class SprayManagerSource {
public:
  virtual ~SprayManagerSource() = default;
  virtual SprayManager *Spray() = 0;
};

} // namespace qel
