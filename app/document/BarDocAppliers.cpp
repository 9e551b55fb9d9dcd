// The document's appliers of router messages: the module is made here, and
// each operation forwards to the order appliers it owns.
#include "app/document/BarDocState.h"

#include <string_view>

#include "app/document/CommandsModule.h"
#include "app/orders/appliers/CustomersModule.h"

#include "app/document/DocumentApplierSide.h"
#include "app/document/DocumentDestinations.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/OrderClassification.h"
#include "app/document/RouterModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/document/StartupTables.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/SendPathModule.h"

namespace qel {

// Makes the appliers module and ties it to its neighbours. The send path, classification, tables,
// router and desk must exist already, since they are dereferenced here. Afterwards m_applierSide,
// m_appliersModule and m_orderAppliers are set, all three pointing at objects owned elsewhere.
void CBarDoc::State::AddAppliersModule() {
  auto side =
      std::make_unique<DocumentApplierSide>(Session(), Router(), PingRoutes(), PendingCrosses(), m_settings, *m_tables);
  // Taken before the move below, which leaves side empty; the module owns the object from then on.
  m_applierSide = side.get();
  // The outbox goes in as a function, so the router is asked for it when it is needed and not
  // while the module is being built.
  m_appliersModule = &m_modules->Add(std::make_unique<AppliersModule>(
      std::move(side), &Router().TraceStore(), Desk().MainOrders(), m_sendPath->Transmission(), m_sendPath->Updates(),
      *m_classification, *m_classification, [router = &Router()] { return &router->Outbox(); }));
  m_orderAppliers = &m_appliersModule->Appliers();
  // Closes a circle: the appliers were built with the classification, and the classification now
  // gets the table and ignore list they own. Neither pointer exists before the module does.
  m_classification->SetDestinations(&m_orderAppliers->Destinations());
  m_classification->SetIgnoreList(&m_orderAppliers->MessagesToIgnore());
  // The destination table asks the classification, the securities and the
  // per-symbol routes ("Input" "DefaultRouteOverrides") about each symbol.
  m_destinations = std::make_unique<DocumentDestinations>(
      *m_classification, [this] { return m_side->GetSecurities(); },
      [tables = m_tables.get()](const std::string &symbol) {
        // find leaves the table unchanged for a symbol without an override; such a symbol gets an
        // empty string.
        const auto found = tables->routeOverrides.find(symbol);
        return found == tables->routeOverrides.end() ? std::string() : found->second;
      });
  m_orderAppliers->Destinations().SetHost(m_destinations.get());
  // Catches up with ports set before this module existed; later changes come through SetPorts.
  m_applierSide->Ports() = m_ports;
  m_orderAppliers->SetCustomerListHooks(m_customers);
  // A route the router files for the station's branch joins the open
  // windows' route boxes (the order bar's, the basket order bars').
  m_orderAppliers->SetRouteListener([this](const std::string &route) {
    // m_commands is read when a route arrives, not now, so the listener can be set before the
    // commands module exists. Until there are route boxes, nothing is added to the windows.
    if (RouteBoxes *boxes = m_commands ? m_commands->Commands().Ports().routeBoxes : nullptr)
      boxes->AddRoute(route);
  });
  // One option orders can take joins the option windows' boxes.
  m_orderAppliers->SetOptionRouteListener([this](const std::string &route) {
    if (RouteBoxes *boxes = m_commands ? m_commands->Commands().Ports().routeBoxes : nullptr)
      boxes->AddOptionRoute(route);
  });
}

// Call after the router and applier modules are made, as both are used unchecked. All three places
// must be assigned together to agree.
void CBarDoc::State::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  m_routerModule->Router().SetPorts(ports);
  m_applierSide->Ports() = ports;
}

// --- the facade's operations

void CBarDoc::ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header) {
  Appliers().ParseDovFix(text, header, 0);
}
bool CBarDoc::IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) {
  return Appliers().IsRecentMessage(header, minutes);
}
void CBarDoc::PostNotice(const RouterNotice &notice) { Appliers().PostNotice(notice); }
void CBarDoc::SendNotice(const std::string &text, int errorLevel) {
  m_state->m_appliersModule->Station().SendNotice(text, errorLevel);
}
bool CBarDoc::SendNotice(const NoticeArgs &args) { return m_state->m_appliersModule->Station().SendNotice(args); }
CustomerRecord *CBarDoc::FindKtwCustomer(const std::string &account) { return Appliers().FindKtwCustomer(account); }
CustomerRecord *CBarDoc::FindOrAddKtwCustomer(const std::string &account) {
  return Appliers().FindOrAddKtwCustomer(account);
}
std::string CBarDoc::ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                        bool child, bool pair, bool spread) {
  // The braces fill the options by position: a basket's child order that is none of the rest
  // arrives as {false, true, true, false, false}.
  return Appliers().Destinations().ResolveDestination(route, symbol, {option, basket, child, pair, spread});
}
char CBarDoc::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  return m_state->m_appliersModule->GetPrimaryExchange(route, symbol);
}

} // namespace qel
