/*
 * Answers what the strategy template windows and the alert box ask by forwarding each question to
 * a role handed in at construction. The template manager and the strategy manager are fetched
 * through their sources on each call, so a null source or manager becomes a null, false or
 * do-nothing result instead of a stale pointer. Questions about what a strategy may track go to
 * the StrategyTrackables member. SetOpenDialog and ClearOpenDialog work as a pair on one mark kept
 * in the strategy itself.
 */
#include "app/tools/windows/StrategyTemplateViews.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategySelectionFacts.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

StrategyTemplateViews::StrategyTemplateViews(const Roles &roles, const StrategyTrackables::Roles &trackables)
    : m_roles(roles), m_strategies(trackables.strategies), m_branches(trackables.branches), m_rights(trackables.rights),
      m_trackables(trackables) {}

StrategyTemplateManager *StrategyTemplateViews::TemplateManager() {
  return m_roles.templates ? m_roles.templates->Templates() : nullptr;
}
std::string StrategyTemplateViews::BranchCode() { return m_roles.foundation.GetBranch(); }
std::string StrategyTemplateViews::TraderId() { return m_roles.foundation.GetTraderName(); }
bool StrategyTemplateViews::CanTradeAnyAccount() { return m_rights.CanTradeAccount(""); }
bool StrategyTemplateViews::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }

WindowAnswer<std::string> StrategyTemplateViews::OpenEditor(const StrategyEditorKind &kind,
                                                            const StrategyEditorRequest &request) {
  return m_roles.windows.Open(kind, request);
}

std::vector<std::string> StrategyTemplateViews::StockRouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

StrategyRouteFacts StrategyTemplateViews::ResolveRoute(const std::string &route, bool child) {
  StrategyRouteFacts facts;
  facts.destination = m_roles.appliers.Destinations().ResolveDestination(route, "", {.child = child});
  // Judged from the resolved destination, not from the route name passed in, so the resolve has to
  // come first.
  facts.exchange = IsExchangeRoute(facts.destination);
  return facts;
}

bool StrategyTemplateViews::RouteAwayByDefault() { return m_roles.settings.routeAwayByDefault != 0; }

// The main blotter is the frame's: it offers its selection once it is made.
bool StrategyTemplateViews::SelectionHasMarketOrder() {
  auto *selection = m_roles.windows.FindOffered<StrategySelectionFacts>();
  // With no selection on offer the answer is false, the same as for a selection without a market
  // order.
  return selection != nullptr && selection->SelectionHasMarketOrder();
}

std::vector<StrategyTrackable> StrategyTemplateViews::Trackables(const std::vector<std::string> &drivers) {
  return m_trackables.Entries(drivers);
}

std::optional<std::string> StrategyTemplateViews::TrackedId(const StrategyTrackable &entry) {
  return m_trackables.TrackedId(entry);
}

Strategy *StrategyTemplateViews::FindStrategy(int32_t strategyId) {
  StrategyManager *manager = m_strategies ? m_strategies->Manager() : nullptr;
  return manager ? manager->FindStrategyById(strategyId) : nullptr;
}

bool StrategyTemplateViews::SetOpenDialog(int32_t strategyId, uint64_t window) {
  Strategy *strategy = FindStrategy(strategyId);
  if (!strategy)
    return false;
  // Replaces any mark already there, so the last window to call holds it.
  strategy->m_pOpenDialog = window;
  return true;
}

void StrategyTemplateViews::ClearOpenDialog(int32_t strategyId, uint64_t window) {
  Strategy *strategy = FindStrategy(strategyId);
  // Only the window holding the mark may clear it. If window 7 set it and window 9 then took it
  // over, a late clear from 7 finds 9 and leaves it alone, while a clear from 9 resets it to 0.
  if (strategy && strategy->m_pOpenDialog == window)
    strategy->m_pOpenDialog = 0;
}

} // namespace qel
