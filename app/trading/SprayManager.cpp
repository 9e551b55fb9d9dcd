#include "app/trading/SprayManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSpraySection = "SprayRouteConfig";
constexpr const char *kSprayManagerSource = "SprayManager";
constexpr const char *kFirstSprayId = "KAAAA";
constexpr const char *kLastSprayId = "KZZZZ";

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

std::string LocalDateText() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
  return text;
}

bool IsSprayIdForm(const std::string &id) {
  if (id.size() != 5 || id[0] != 'K')
    return false;
  for (size_t i = 1; i < id.size(); ++i)
    if (id[i] < 'A' || id[i] > 'Z')
      return false;
  return true;
}

// The four letters after the "K" count with carries.
std::string NextSprayId(std::string id) {
  for (size_t i = id.size() - 1; i >= 1; --i) {
    if (id[i] != 'Z') {
      ++id[i];
      return id;
    }
    id[i] = 'A';
  }
  return kLastSprayId;
}

} // namespace

void SprayManager::LoadRoutes() {
  m_routes.clear();
  const std::string countText = dov::GetIniString(kSpraySection, "SprayRouteCount", "0");
  const dov::NumberOr<int32_t> count =
      dov::ReadInt32InRange(countText, "SprayRouteCount", 0, std::numeric_limits<int32_t>::max());
  const int32_t entries = count ? *count : 0;
  for (int32_t n = 0; n < entries; ++n) {
    const std::string entry = dov::GetIniString(kSpraySection, "SprayRoute" + std::to_string(n), "");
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
  const std::string today = LocalDateText();
  const std::string storedDate = dov::GetIniString(kSpraySection, "GroupIDDate", "");
  const std::string storedId = dov::GetIniString(kSpraySection, "GroupID", kFirstSprayId);
  std::string candidate = kLastSprayId;
  if (storedId != kLastSprayId) {
    if (storedDate == today && !IsSprayIdForm(storedId))
      BugOutLog(1, kSprayManagerSource, __LINE__, "SprayManager::GetRouteOrderID() Stored spray ID '%s' is malformed",
                storedId.c_str());
    candidate = storedDate == today && IsSprayIdForm(storedId) ? NextSprayId(storedId) : kFirstSprayId;
  }
  if (candidate == kLastSprayId) {
    BugOutLog(4, kSprayManagerSource, __LINE__, "SprayManager::GetRouteOrderID() no spray ID left today");
    return {};
  }
  // Stored before it is handed out, so that a restart today goes on from it.
  if (!dov::WriteIniString(kSpraySection, "GroupID", candidate) ||
      !dov::WriteIniString(kSpraySection, "GroupIDDate", today))
    BugOutLog(1, kSprayManagerSource, __LINE__, "SprayManager::GetRouteOrderID() Could not store spray ID '%s'",
              candidate.c_str());
  return candidate;
}

} // namespace qel
