#include "app/trading/SprayManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/foundation/LetterCodes.h"
#include "app/foundation/SettingsTable.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSpraySection = "SprayRouteConfig";

// The spray routes: their number, and one key per route ("SprayRoute0"...),
// read when the routes load.
constexpr NumberSettingRow kSprayRouteCountRow =
    NumberRow(kSpraySection, "SprayRouteCount", "0", 0, std::numeric_limits<int32_t>::max());
constexpr TextSettingRow kSprayRouteRow = TextRow(kSpraySection, "");
constexpr const char *kSprayManagerSource = "SprayManager";

std::vector<std::string> SplitDroppingEmpty(const std::string &text, char separator) {
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(separator, at), text.size());
    if (end > at)
      pieces.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return pieces;
}

} // namespace

void SprayManager::LoadRoutes() {
  m_routes.clear();
  const int32_t entries = ReadSetting(kSprayRouteCountRow);
  for (int32_t n = 0; n < entries; ++n) {
    const std::string entry = ReadSetting(kSprayRouteRow, "SprayRoute" + std::to_string(n));
    if (entry.empty())
      continue;
    const std::vector<std::string> pieces = SplitDroppingEmpty(entry, '|');
    if (pieces.size() != 2) {
      BugOutLog(1, kSprayManagerSource, __LINE__, "SprayManager::LoadRoutes() SprayRoute%d '%s' is not name|routes", n,
                entry.c_str());
      continue;
    }
    std::vector<std::string> routes = SplitDroppingEmpty(pieces[1], ',');
    if (!routes.empty())
      m_routes[pieces[0]] = std::move(routes);
  }
  if (m_publish) {
    std::vector<std::string> names;
    for (const auto &[name, routes] : m_routes)
      names.push_back("Spray-" + name);
    m_publish(names);
  }
}

const std::vector<std::string> *SprayManager::FindRoute(const std::string &name) const {
  const auto found = m_routes.find(name);
  return found == m_routes.end() ? nullptr : &found->second;
}

std::string SprayManager::GetRouteOrderID() {
  return NextDailyLetterId(kSpraySection, 'K', {}, "SprayManager::GetRouteOrderID");
}

} // namespace qel
