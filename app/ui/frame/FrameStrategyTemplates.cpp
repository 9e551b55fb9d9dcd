/*
 * Serves the strategy template windows by passing their questions to the document, the appliers'
 * routes, the blotter's selection and the trackables helper. OfferTo publishes one object under
 * four interfaces, through which the windows reach it. Strategies are looked up by id at each
 * call, and the open-dialog mark kept on a strategy records which window currently holds it.
 */
#include "app/ui/frame/FrameStrategyTemplates.h"

#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

FrameStrategyTemplates::FrameStrategyTemplates(CBarDoc &doc, const FrameDocumentRoles &roles, FramePorts &ports,
                                               COrderListView &blotter)
    : m_doc(doc), m_foundation(roles.foundation), m_appliers(roles.appliers), m_settings(roles.settings),
      m_ports(ports), m_blotter(blotter), m_trackables(roles) {}

// The four offers go together: passing null withdraws them all, which has to happen before the
// object is destroyed, since the port is given a plain pointer.
void FrameStrategyTemplates::OfferTo(FramePorts &ports, FrameStrategyTemplates *views) {
  ports.Offer<StrategyTemplateDesk>(views);
  ports.Offer<StrategyRouteChoices>(views);
  ports.Offer<StrategyApplySources>(views);
  ports.Offer<StrategyOpenDialogs>(views);
}

StrategyTemplateManager *FrameStrategyTemplates::TemplateManager() { return m_doc.GetStrategyTemplateManager(); }
std::string FrameStrategyTemplates::BranchCode() { return m_doc.GetBranch(); }
std::string FrameStrategyTemplates::TraderId() { return m_foundation.GetTraderName(); }
bool FrameStrategyTemplates::CanTradeAnyAccount() { return m_doc.CanTradeAccount(""); }
bool FrameStrategyTemplates::IsMyBranch(const std::string &branch) { return m_doc.IsMyBranch(branch); }

WindowAnswer<std::string> FrameStrategyTemplates::OpenEditor(const StrategyEditorKind &kind,
                                                             const StrategyEditorRequest &request) {
  return m_ports.Open(kind, request);
}

std::vector<std::string> FrameStrategyTemplates::StockRouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

// The route is first resolved to a destination, and the exchange test runs on that result rather
// than on the name passed in, so the order of the two assignments matters.
StrategyRouteFacts FrameStrategyTemplates::ResolveRoute(const std::string &route, bool child) {
  StrategyRouteFacts facts;
  facts.destination = m_doc.ResolveDestination(route, "", false, false, child, false, false);
  facts.exchange = IsExchangeRoute(facts.destination);
  return facts;
}

bool FrameStrategyTemplates::RouteAwayByDefault() { return m_settings.routeAwayByDefault != 0; }

bool FrameStrategyTemplates::SelectionHasMarketOrder() { return m_blotter.GetSelectionFlags().m_bSelAnyMarket; }

std::vector<StrategyTrackable> FrameStrategyTemplates::Trackables(const std::vector<std::string> &drivers) {
  return m_trackables.Entries(drivers);
}

std::optional<std::string> FrameStrategyTemplates::TrackedId(const StrategyTrackable &entry) {
  return m_trackables.TrackedId(entry);
}

// Null covers both a document without a strategy manager and an unknown id.
Strategy *FrameStrategyTemplates::FindStrategy(int32_t strategyId) {
  StrategyManager *manager = m_doc.GetStrategyManager();
  return manager ? manager->FindStrategyById(strategyId) : nullptr;
}

// The new window replaces any earlier mark without a check; false means that no strategy was found
// and nothing was marked.
bool FrameStrategyTemplates::SetOpenDialog(int32_t strategyId, uint64_t window) {
  Strategy *strategy = FindStrategy(strategyId);
  if (!strategy)
    return false;
  strategy->m_pOpenDialog = window;
  return true;
}

void FrameStrategyTemplates::ClearOpenDialog(int32_t strategyId, uint64_t window) {
  Strategy *strategy = FindStrategy(strategyId);
  // Only the window that holds the mark may clear it. If window 7 is marked and window 9 then
  // takes over, a late clear from 7 leaves 9 in place.
  if (strategy && strategy->m_pOpenDialog == window)
    strategy->m_pOpenDialog = 0;
}

} // namespace qel
