#pragma once
// The document as the VWAP template editor reads it: the template manager,
// the author stamp, the single-order limit, the strategies' New York clock
// and the stock routes with their destinations.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/ui/frame/FrameStrategyTrackables.h"

namespace qel {

class CBarDoc;
class DestinationTable;
class UserSession;
struct DocumentSettings;
struct FrameDocumentRoles;

class FrameVwapEditorViews final : public VwapTemplateEditorView, public VwapRouteView {
public:
  FrameVwapEditorViews(CBarDoc &doc, const FrameDocumentRoles &roles);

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
  CBarDoc &m_doc;
  const UserSession &m_session;
  const DocumentSettings &m_settings;
  const DestinationTable &m_destinations;
};

// The document as the VWAP adjust window reads it: the running VWAP
// strategies by id, what a strategy may track, the local clock, and the
// editor's answers on routes.
class FrameVwapAdjustView final : public VwapAdjustView {
public:
  FrameVwapAdjustView(CBarDoc &doc, const FrameDocumentRoles &roles, VwapRouteView &routes)
      : m_doc(doc), m_routes(routes), m_trackables(roles) {}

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
  CBarDoc &m_doc;
  VwapRouteView &m_routes;
  FrameStrategyTrackables m_trackables;
};

} // namespace qel
