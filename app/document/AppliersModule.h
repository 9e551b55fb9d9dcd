#pragma once
// The appliers' module: the order appliers and the station's element rows
// over them, with what the document lends them (its ports, its own ping-route
// orders and crosses, the station's identity and start-up mode).
#include <functional>
#include <string>
#include <string_view>

#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierPorts.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"

namespace qel {

class DocumentRouter;
class DotOrderCollection;
class PendingCrossBook;
class PingRouteBook;
class UserSession;

// The document's ports as the appliers use them.
class DocumentApplierPorts : public ApplierPorts {
public:
  void AddNotice(const std::string &text) override;
  bool ShowModelessBox(const std::string &text, const std::string &title) override;
  void PlaySound(const std::string &name) override;
  bool ShowFeedback(const FeedbackWindowText &feedback) override;

  DocumentPorts m_ports;
};

// The groups the document follows itself: its ping-route orders and crosses.
// The desk book is not in this build.
class DocumentGroups : public PingRouteOrderHook, public CrossDesk {
public:
  DocumentGroups(PingRouteBook &pingRoutes, PendingCrossBook &crosses) : m_pingRoutes(pingRoutes), m_crosses(crosses) {}
  bool IsPingRouteOrderFollowed(const std::string &groupId) override;
  bool HaltPingRouteOrder(const std::string &groupId) override;
  bool IsCrossTracked(const std::string &crossKey) override;
  bool HaltCross(const std::string &crossKey) override;
  bool HasDeskBook() override { return false; }
  void SendPrincipalOrRisklessCrossOrderAck(DotOrder &, std::string_view) override {}
  bool AddReferringOrderToBookOrder(const std::string &, DotOrder &) override { return false; }

private:
  PingRouteBook &m_pingRoutes;
  PendingCrossBook &m_crosses;
};

// Who the station is, from the user's session, and whether the router is
// still replaying the day.
class DocumentStationFacts : public StationFacts {
public:
  DocumentStationFacts(const UserSession &session, const DocumentRouter &router)
      : m_session(session), m_router(router) {}
  const std::string &StationId() const override;
  const std::string &Branch() const override;
  const std::string &Trader() const override;
  bool IsStartupMode() const override;

private:
  const UserSession &m_session;
  const DocumentRouter &m_router;
};

// Made with the document, after the router.
class AppliersModule : public DocumentModule {
public:
  // send: a notice element to the order router; false when not sent.
  using Send = std::function<bool(const std::string &destination, char type, const std::string &text)>;
  AppliersModule(const UserSession &session, DocumentRouter &router, PingRouteBook &pingRoutes,
                 PendingCrossBook &crosses, DotOrderCollection &orders, ApplierSettings settings, Send send);

  const char *Name() const override { return "Appliers"; }
  void Connect(ModuleContext &context) override;

  OrderAppliers &Appliers() { return m_appliers; }
  StationAppliers &Station() { return m_station; }
  DocumentGroups &Groups() { return m_groups; }
  ApplierHooks &NullHooks() { return m_nullHooks; }
  DocumentPorts &Ports() { return m_ports.m_ports; }

private:
  DocumentApplierPorts m_ports;
  DocumentStationFacts m_facts;
  NullApplierHooks m_nullHooks;
  DocumentGroups m_groups;
  OrderAppliers m_appliers;
  StationAppliers m_station;
};

} // namespace qel
