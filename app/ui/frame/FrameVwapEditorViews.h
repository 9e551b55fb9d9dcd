#pragma once
// The document as the VWAP template editor reads it: the template manager,
// the author stamp, the single-order limit, the strategies' New York clock
// and the stock routes with their destinations.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapTemplateEditor.h"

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

} // namespace qel
