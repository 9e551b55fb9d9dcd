#pragma once
// The VWAP template editor's and adjust window's views over the modules'
// roles: the template manager, the author stamp (the logged-on session's
// branch and trader), the single-order limit, the strategies' New York
// clock, the stock routes with their destinations and, for the adjust
// window, the running VWAP strategies and what a strategy may track.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/windows/StrategyTrackables.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapTemplateEditor.h"

namespace qel {

class OrderAppliers;
class StrategyManager;
class StrategyManagerSource;
class StrategyTemplateSource;
struct DocumentSettings;

class VwapEditorViews final : public VwapTemplateEditorView, public VwapRouteView {
public:
  // templates, strategies: null in a station without them.
  struct Roles {
    StrategyTemplateSource *templates = nullptr;
    StrategyManagerSource *strategies = nullptr;
    OrderAppliers &appliers;
    const DocumentSettings &settings;
  };
  explicit VwapEditorViews(const Roles &roles) : m_roles(roles) {}

  StrategyTemplateManager *TemplateManager() override;
  std::string BranchCode() override;
  std::string TraderId() override;
  int64_t SingleOrderLimit() override;
  VwapCheckClock CheckClock() override;
  plat::SystemTime NewYorkToday() override;

  std::vector<std::string> StockRouteNames() override;
  std::string ResolveDestination(const std::string &route, bool thirdFlag) override;
  bool IsExchangeRoute(const std::string &destination) override;
  bool RouteAwayByDefault() override;

private:
  StrategyManager *Manager() const;

  Roles m_roles;
};

// The VWAP adjust window's view: the running VWAP strategies by id, what a
// strategy may track, the local clock, and the editor's answers on routes.
class VwapAdjustViews final : public VwapAdjustView {
public:
  VwapAdjustViews(StrategyManagerSource *strategies, const StrategyTrackables::Roles &trackables, VwapRouteView &routes)
      : m_strategies(strategies), m_routes(routes), m_trackables(trackables) {}

  Strategy_VWAP *FindVwapStrategy(int32_t id) override;
  // The trader's order lists and baskets, then the driver orders with
  // shares left; an entry whose object went since carries no id.
  std::vector<VwapTrackedEntry> TrackedEntries() override;
  std::string TrackedEntryTextOf(const std::string &liztId) override;
  int32_t LocalSecondsNow() override;

  std::vector<std::string> StockRouteNames() override { return m_routes.StockRouteNames(); }
  std::string ResolveDestination(const std::string &route, bool thirdFlag) override {
    return m_routes.ResolveDestination(route, thirdFlag);
  }
  bool IsExchangeRoute(const std::string &destination) override { return m_routes.IsExchangeRoute(destination); }
  bool RouteAwayByDefault() override { return m_routes.RouteAwayByDefault(); }

private:
  StrategyManagerSource *m_strategies;
  VwapRouteView &m_routes;
  StrategyTrackables m_trackables;
};

} // namespace qel
