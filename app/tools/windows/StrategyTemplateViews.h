#pragma once
// The strategy template windows' and the strategy alert box's views over
// the modules' roles: the template manager, who is trading, the stock
// routes, the blotter's selection, the lists, baskets and driver orders a
// strategy may track and the strategies' open-dialog marks. The managers
// are asked for at each call: the document makes them during its start-up
// and drops them at teardown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/StrategyTrackables.h"

namespace qel {

class AreaWindows;
class FoundationHost;
class OrderAppliers;
class Strategy;
class StrategyTemplateSource;
struct DocumentSettings;

class StrategyTemplateViews final : public StrategyTemplateDesk,
                                    public StrategyRouteChoices,
                                    public StrategyApplySources,
                                    public StrategyOpenDialogs {
public:
  struct Roles {
    // Null in a station without strategy templates.
    StrategyTemplateSource *templates = nullptr;
    FoundationHost &foundation;
    OrderAppliers &appliers;
    const DocumentSettings &settings;
    // The window port: the kinds the windows open, and the blotter's
    // selection the frame offers (StrategySelectionFacts; none: nothing
    // is selected).
    AreaWindows &windows;
  };
  StrategyTemplateViews(const Roles &roles, const StrategyTrackables::Roles &trackables);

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

private:
  Strategy *FindStrategy(int32_t strategyId);

  Roles m_roles;
  StrategyManagerSource *m_strategies;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
  StrategyTrackables m_trackables;
};

} // namespace qel
