#pragma once
// The Stock PNC settings page's view of the station: the route table, the
// document's initial-quantity overrides and OTC routes (the send path keeps
// its own copy of the improvement route), the point-and-click colour scheme,
// the open stock point-and-click windows and the user orders' colour dialog.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/StockPncPage.h"

namespace qel {

class CStockPointNClickVector;
class OrderTransmission;
class PointNClickColorSchemes;

// What start-up hands the page; each answers null once its part is gone.
struct FrameStockPncPageParts {
  std::function<CStockPointNClickVector *()> windows;
  std::function<PointNClickColorSchemes *()> colorSchemes;
  std::function<OrderTransmission *()> transmission;
};

class FrameStockPncPage final : public StockPncPageView {
public:
  FrameStockPncPage(plat::WindowServices &services, const FrameDocumentRoles &roles, FrameStockPncPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

  std::vector<std::string> RouteNames() override;
  std::vector<std::pair<std::string, std::string>> InitialQuantityOverrides() override;
  void SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &overrides) override;
  void SetOtcDefaultRoute(const std::string &route) override;
  void SetOtcImprovementRoute(const std::string &route) override;
  void ReloadColorScheme() override;
  void ReloadStockPointNClicks(bool alwaysOnTop) override;
  void ShowUserOrderColours(plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameStockPncPageParts m_parts;
};

} // namespace qel
