#include "app/document/AppliersModule.h"

#include "app/document/DocumentRouter.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/PingRoute.h"
#include "app/tools/PendingCross.h"

namespace qel {

void DocumentApplierPorts::AddNotice(const std::string &text) {
  if (m_ports.frame)
    m_ports.frame->AddNotice(text);
}

bool DocumentApplierPorts::ShowModelessBox(const std::string &text, const std::string &title) {
  return m_ports.notifier && m_ports.notifier->ShowModelessBox(text, title, 0);
}

void DocumentApplierPorts::PlaySound(const std::string &name) {
  if (m_ports.notifier)
    m_ports.notifier->PlaySound(name);
}

bool DocumentApplierPorts::ShowFeedback(const FeedbackWindowText &feedback) {
  return m_ports.windows && m_ports.windows->ShowFeedback(feedback);
}

bool DocumentGroups::IsPingRouteOrderFollowed(const std::string &groupId) { return m_pingRoutes.FindOrder(groupId); }

bool DocumentGroups::HaltPingRouteOrder(const std::string &groupId) { return m_pingRoutes.RemoveOrder(groupId); }

bool DocumentGroups::IsCrossTracked(const std::string &crossKey) { return m_crosses.Find(crossKey) != nullptr; }

bool DocumentGroups::HaltCross(const std::string &crossKey) {
  if (!m_crosses.Find(crossKey))
    return false;
  m_crosses.Remove(crossKey);
  return true;
}

const std::string &DocumentStationFacts::StationId() const { return m_session.GetStationId(); }

const std::string &DocumentStationFacts::Branch() const { return m_session.GetBranch(); }

const std::string &DocumentStationFacts::Trader() const { return m_session.GetTraderName(); }

bool DocumentStationFacts::IsStartupMode() const { return m_router.IsStartupMode(); }

AppliersModule::AppliersModule(const UserSession &session, DocumentRouter &router, PingRouteBook &pingRoutes,
                               PendingCrossBook &crosses, DotOrderCollection &orders, ApplierSettings settings,
                               Send send)
    : m_facts(session, router), m_groups(pingRoutes, crosses),
      m_appliers(orders, m_nullHooks, &router.TraceStore(), m_facts, std::move(settings)),
      m_station(m_appliers, StationAppliers::Callbacks{.send = std::move(send)}) {
  m_appliers.SetPorts(&m_ports);
}

void AppliersModule::Connect(ModuleContext &context) {
  context.Provide<OrderAppliers>(m_appliers);
  m_station.AddElements(context);
  // The waiting parent-order change requests, on the router's timer.
  if (DocumentRouter *router = context.Find<DocumentRouter>())
    router->SetParentOrderRequests([this] { m_appliers.OnMasterOrderRequestTimer(); });
}

} // namespace qel
