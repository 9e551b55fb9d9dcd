#include "app/foundation/windows/DeploymentSettings.h"

#include <cctype>

#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {
constexpr const char *kSection = "Deployment";
}

std::vector<std::string> SplitBars(const std::string &text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos)
      bar = text.size();
    if (bar > start)
      pieces.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return pieces;
}

std::string TrimWhite(const std::string &text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
    --e;
  return text.substr(b, e - b);
}

std::vector<std::string> GetRouterHostNames() { return SplitBars(dov::GetIniString(kSection, "RouterHosts", "")); }

std::string GetRouterSiteName(const std::string &machine) {
  static const std::pair<const char *, const char *> kSites[] = {
      {"NewYorkHosts", "New York"}, {"ChicagoHosts", "Chicago"}, {"LondonHosts", "London"}};
  if (machine.empty())
    return {};
  for (const auto &[key, site] : kSites) {
    const std::string fallback = std::string(key) == "NewYorkHosts" ? "127.0.0.1" : "";
    for (const std::string &label : SplitBars(dov::GetIniString(kSection, key, fallback)))
      if (machine.find(label) != std::string::npos)
        return site;
  }
  return {};
}

std::string GetUpgradeAddress() { return dov::GetIniString(kSection, "UpgradeAddress", ""); }
std::string GetSupportMailbox() { return dov::GetIniString(kSection, "SupportMailbox", ""); }

} // namespace qel
