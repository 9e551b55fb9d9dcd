/*
 * Loads the named spray routes from the settings, turns a route name into its destinations, hands
 * out daily group ids and owns the spray orders filed under their keys. Lookups see only what the
 * last LoadRoutes read. Ids handed out and ids marked from outside share one set, so neither kind
 * is given again by the same manager.
 */
#include "app/trading/SprayManager.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "app/foundation/LetterCodes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSpraySection = "SprayRouteConfig";

// The spray routes: their number, and one key per route ("SprayRoute0"...),
// read when the routes load.
constexpr NumberSettingRow kSprayRouteCountRow =
    NumberRow(kSpraySection, "SprayRouteCount", "0", 0, std::numeric_limits<int32_t>::max());
// One row serves all routes; the key is supplied at each read.
constexpr TextSettingRow kSprayRouteRow = TextRow(kSpraySection, "");
constexpr const char *kSprayManagerSource = "SprayManager";

} // namespace

void SprayManager::LoadRoutes() {
  m_routes.clear();
  const int32_t entries = ReadSetting(kSprayRouteCountRow);
  for (int32_t n = 0; n < entries; ++n) {
    const std::string entry = ReadSetting(kSprayRouteRow, "SprayRoute" + std::to_string(n));
    if (entry.empty())
      continue;
    // Empty pieces are dropped before counting, so "|SLOW||BATS|" still makes two pieces and is
    // accepted, while "NONE|" makes one and is logged and skipped.
    const std::vector<std::string> pieces = SplitText(entry, "|", true);
    if (pieces.size() != 2) {
      BugOutLog(1, kSprayManagerSource, __LINE__, "SprayManager::LoadRoutes() SprayRoute%d '%s' is not name|routes", n,
                entry.c_str());
      continue;
    }
    std::vector<std::string> routes = SplitText(pieces[1], ",", true);
    // A name met again keeps its first definition.
    if (!routes.empty())
      m_routes.try_emplace(pieces[0], std::move(routes));
  }
  // Runs even when nothing was loaded, so that an empty list replaces the old names. The names
  // come in the map's sorted order, not in settings order.
  if (m_publish) {
    std::vector<std::string> names;
    for (const auto &[name, routes] : m_routes)
      names.push_back("Spray-" + name);
    m_publish(names);
  }
}

// The pointer is into the table and lasts only until the next LoadRoutes.
const std::vector<std::string> *SprayManager::FindRoute(const std::string &name) const {
  const auto found = m_routes.find(name);
  return found == m_routes.end() ? nullptr : &found->second;
}

std::string SprayManager::GetRouteDestinations(const std::string &route) const {
  static constexpr std::string_view kSprayPrefix = "Spray-";
  // The prefix is looked for anywhere, so "xSpray-Fast" also gives "Fast"; without it the whole
  // text is the name.
  const size_t at = route.find(kSprayPrefix);
  const std::vector<std::string> *routes =
      FindRoute(at == std::string::npos ? route : route.substr(at + kSprayPrefix.size()));
  std::string text;
  if (routes) {
    for (const std::string &destination : *routes)
      text += destination + ";";
  }
  return text;
}

std::string SprayManager::GetRouteOrderID() {
  std::string id = NextDailyLetterId(
      kSpraySection, 'K', [this](const std::string &candidate) { return IsIdUsed(candidate); },
      "SprayManager::GetRouteOrderID");
  // Marking guards against a repeat if the stored counter starts over. An empty id means none was
  // left, so it is not marked.
  if (!id.empty())
    MarkIdUsed(id);
  return id;
}

SprayOrder *SprayManager::AddOrder(std::unique_ptr<SprayOrder> order) {
  if (!order)
    return nullptr;
  const std::string key = order->GetOrderID();
  // When the key is taken, try_emplace leaves the new order unmoved and it is destroyed on return.
  // The pointer stays good while the manager lives, as filed orders are not removed.
  return m_orders.try_emplace(key, std::move(order)).first->second.get();
}

SprayOrder *SprayManager::FindOrder(const std::string &key) const {
  const auto found = m_orders.find(key);
  return found == m_orders.end() ? nullptr : found->second.get();
}

} // namespace qel
