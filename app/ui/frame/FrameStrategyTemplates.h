#pragma once
// The document as the strategy template windows and the strategy alert box
// read it: the template manager, who is trading, the stock routes, the
// blotter's selection, the lists, baskets and driver orders a strategy may
// track and the
// strategies' open-dialog marks. The managers are asked for at each call:
// the document makes them during its start-up and drops them at teardown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/ui/frame/FrameStrategyTrackables.h"

namespace qel {

class CBarDoc;
class COrderListView;
class FoundationHost;
class FramePorts;
class OrderAppliers;
class Strategy;
struct DocumentSettings;
struct FrameDocumentRoles;

class FrameStrategyTemplates final : public StrategyTemplateDesk,
                                     public StrategyRouteChoices,
                                     public StrategyApplySources,
                                     public StrategyOpenDialogs {
public:
  FrameStrategyTemplates(CBarDoc &doc, const FrameDocumentRoles &roles, FramePorts &ports, COrderListView &blotter);

  // StrategyTemplateDesk
  StrategyTemplateManager *TemplateManager() override;
  std::string BranchCode() override;
  std::string TraderId() override;
  bool CanTradeAnyAccount() override;
  bool IsMyBranch(const std::string &branch) override;
  WindowAnswer<std::string> OpenEditor(const StrategyEditorKind &kind, const StrategyEditorRequest &request) override;
  // StrategyRouteChoices
  std::vector<std::string> StockRouteNames() override;
  StrategyRouteFacts ResolveRoute(const std::string &route, bool child) override;
  bool RouteAwayByDefault() override;
  // StrategyApplySources: the document's order lists and baskets, then the
  // named driver orders.
  bool SelectionHasMarketOrder() override;
  std::vector<StrategyTrackable> Trackables(const std::vector<std::string> &drivers) override;
  std::optional<std::string> TrackedId(const StrategyTrackable &entry) override;
  // StrategyOpenDialogs
  bool SetOpenDialog(int32_t strategyId, uint64_t window) override;
  void ClearOpenDialog(int32_t strategyId, uint64_t window) override;

  // Offers the views to the frame's port (null takes them back).
  static void OfferTo(FramePorts &ports, FrameStrategyTemplates *views);

private:
  Strategy *FindStrategy(int32_t strategyId);

  CBarDoc &m_doc;
  FoundationHost &m_foundation;
  OrderAppliers &m_appliers;
  const DocumentSettings &m_settings;
  FramePorts &m_ports;
  COrderListView &m_blotter;
  FrameStrategyTrackables m_trackables;
};

} // namespace qel
