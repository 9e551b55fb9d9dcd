// The ping-route configuration and its loading into the document: the ping
// routes by name, and their "Ping-" route names offered wherever routes are.
#include "app/document/PingRouteConfig.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "app/document/BarDocState.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentSettings.h"
#include "app/document/SendPathAnswers.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/SendPathState.h"
#include "libdov/log/BugOut.h"

namespace qel {

// Accepts a value only when exactly three non-empty fields and one destination or more remain. For
// example " slow | No | ARCA, ,EDGX " becomes the route SLOW, which does not rest, with the
// destinations ARCA and EDGX.
std::optional<PingRoute> ParsePingRouteValue(const std::string &value) {
  const std::vector<std::string> fields = SplitText(value, "|", true);
  // Empty fields are gone before this count, so "fast||ARCA" arrives here as two fields and is
  // refused rather than read as a route with a blank middle word.
  if (fields.size() != 3)
    return std::nullopt;
  PingRoute route;
  route.name = UpperCopy(fields[0]);
  route.rest = fields[1] == "Yes";
  route.destinations = SplitText(fields[2], ",", true);
  if (route.destinations.empty())
    return std::nullopt;
  return route;
}

namespace {

// The ping routes, one key per route ("PingRoute0", "PingRoute1"...).
constexpr TextSettingRow kPingRouteRow = TextRow("PingRouteConfig", "");

} // namespace

std::vector<PingRoute> ReadPingRouteConfig() {
  std::vector<PingRoute> routes;
  std::set<std::string> names;
  // Only the keys numbered 0 to count - 1 are read. An unusable value is skipped and the scan goes
  // on, so a gap in the numbering does not hide later routes.
  const int32_t count = ReadPingRouteCount();
  for (int32_t i = 0; i < count; ++i) {
    const std::string key = fmt::format("PingRoute{}", i);
    const std::string value = ReadSetting(kPingRouteRow, key);
    std::optional<PingRoute> route = ParsePingRouteValue(value);
    if (!route) {
      // An empty value is passed over silently; only text that fails to parse is logged.
      if (!value.empty())
        BugOutLog(2, "CBarDoc", __LINE__, "CBarDoc::LoadPingRouteConfig() %s ignored: '%s'", key.c_str(),
                  value.c_str());
      continue;
    }
    // The parser has already upper-cased the name, so "fast" and "FAST" collide here and the later
    // one is dropped. The set copies the name before the route is moved away.
    if (names.insert(route->name).second)
      routes.push_back(std::move(*route));
  }
  return routes;
}

// Can be run again at any time: the book and the "Ping-" aliases are emptied of the earlier load
// before the new routes go in.
void CBarDoc::State::LoadPingRouteConfig() {
  PingRouteBook &book = *m_pingRoutes;
  book.ClearPingRoutes();
  // A destination the router's route list does not hold would strand the
  // order's rest there; while the list is not known, all are taken.
  const std::vector<std::string> known = m_sendPathAnswers->GetRouteList();
  for (PingRoute &route : ReadPingRouteConfig()) {
    // One unknown destination rejects the whole route, not just that destination. With an empty
    // route list the predicate is false throughout, so nothing is rejected.
    const auto unknown = std::find_if(route.destinations.begin(), route.destinations.end(), [&](const auto &d) {
      return !known.empty() && std::find(known.begin(), known.end(), d) == known.end();
    });
    if (unknown != route.destinations.end()) {
      BugOutLog(2, "CBarDoc", __LINE__, "CBarDoc::LoadPingRouteConfig() ping route '%s' names the unknown route '%s'",
                route.name.c_str(), unknown->c_str());
      continue;
    }
    book.AddPingRoute(std::move(route));
  }

  std::map<std::string, std::string> &aliases = m_sendPathAnswers->State().routeAliases;
  // Taking the iterator that erase returns keeps the walk valid; aliases without the prefix are
  // left alone.
  for (auto it = aliases.begin(); it != aliases.end();)
    it = it->first.starts_with(kPingRoutePrefix) ? aliases.erase(it) : std::next(it);
  // The names come from the book rather than the settings, so a rejected or duplicate route is not
  // offered.
  for (const std::string &name : book.PingRouteNames()) {
    const std::string route = std::string(kPingRoutePrefix) + name;
    aliases[route] = route;
    if (m_ports.frame)
      m_ports.frame->AddRoute(route);
    if (m_ports.windows)
      m_ports.windows->NotifyAll(WindowNote::kRouteAdded, route);
    if (RouteBoxes *boxes = m_commands->Commands().Ports().routeBoxes)
      boxes->AddRoute(route);
  }
}

// The ping routes are loaded first, so the modules that answer the reload step, and then the route
// boxes, already find the new names.
void CBarDoc::State::InitPingRoutes() {
  LoadPingRouteConfig();
  m_modules->RunStep(StartupStep::kSprayRoutesReload);
  if (RouteBoxes *boxes = m_commands->Commands().Ports().routeBoxes)
    boxes->ReloadSprayRoutes();
}

const PingRouteTable &CBarDoc::State::PingRouteConfig() const { return *m_pingRoutes; }

} // namespace qel
