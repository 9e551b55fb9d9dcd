#pragma once
// The document's spray routes: each a name over an ordered list of routes,
// read from the settings' "SprayRouteConfig" section and offered to the
// order windows as "Spray-" and the name; and the ids of spray orders,
// "KAAAA" to "KZZZZ", counted per day.
#include <functional>
#include <map>
#include <string>
#include <vector>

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

  // The next spray order id of the day; empty once "KZZZZ" is reached.
  std::string GetRouteOrderID();

private:
  std::map<std::string, std::vector<std::string>> m_routes;
  PublishRoutes m_publish;
};

} // namespace qel
