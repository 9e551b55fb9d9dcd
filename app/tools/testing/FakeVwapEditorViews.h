#pragma once
// The station as the VWAP template editor reads it, for tests and the
// gallery: a template manager the test owns, the author stamp's parts, the
// single-order limit, fixed clocks and a route table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapTemplateEditor.h"

namespace qel {

class FakeVwapEditorViews : public VwapTemplateEditorView, public VwapRouteView {
public:
  StrategyTemplateManager *TemplateManager() override { return manager; }
  std::string BranchCode() override { return branch; }
  std::string TraderId() override { return trader; }
  int64_t SingleOrderLimit() override { return singleOrderLimit; }
  VwapCheckClock CheckClock() override { return clock; }
  plat::SystemTime NewYorkToday() override { return today; }

  std::vector<std::string> StockRouteNames() override { return routes; }
  std::string ResolveDestination(const std::string &route, bool) override {
    const auto found = destinations.find(route);
    return found == destinations.end() ? route : found->second;
  }
  bool IsExchangeRoute(const std::string &destination) override { return destination.starts_with("EX-"); }
  bool RouteAwayByDefault() override { return routeAway; }

  StrategyTemplateManager *manager = nullptr;
  std::string branch = "BR1";
  std::string trader = "T7";
  int64_t singleOrderLimit = 10000;
  // New York and local clocks alike: the chosen times are New York times.
  VwapCheckClock clock{36000, 36000};
  plat::SystemTime today{2026, 12, 4, 17, 0, 0, 0, 0};
  std::vector<std::string> routes{"DEFAULT", "NYSE", "ARCA", "Ping-X", "SMARTMASTER"};
  std::map<std::string, std::string> destinations{{"NYSE", "EX-NYSE"}, {"DEFAULT", "ARCA"}};
  bool routeAway = true;
};

} // namespace qel
