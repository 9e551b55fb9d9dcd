#pragma once
// The Stock PNC settings page's station: the route table, the document's
// initial-quantity overrides and OTC routes (the send path keeps its own
// copy of the improvement route), the point-and-click colour scheme, the
// open stock point-and-click windows (by their note) and the user orders'
// colour dialog.
#include <string>
#include <utility>
#include <vector>

#include "app/ui/windows/SettingsPageParts.h"
#include "app/ui/windows/StockPncPage.h"

namespace qel {

class StockPncSettingsStation final : public StockPncPageView {
public:
  explicit StockPncSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::vector<std::string> RouteNames() override;
  std::vector<std::pair<std::string, std::string>> InitialQuantityOverrides() override;
  void SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &overrides) override;
  void SetOtcDefaultRoute(const std::string &route) override;
  void SetOtcImprovementRoute(const std::string &route) override;
  void ReloadColorScheme() override;
  void ReloadStockPointNClicks(bool alwaysOnTop) override;
  void ShowUserOrderColours(plat::WindowId owner) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
