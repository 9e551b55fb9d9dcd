#pragma once
// What the document lends the appliers' module (app/orders/appliers): its
// ports as the appliers tell the user through them, its own ping-route
// orders and crosses, who the station is from the user's session and
// whether the router is still replaying the day, and the appliers' settings
// from its own.
#include <string>
#include <string_view>

#include "app/document/DocumentPorts.h"
#include "app/orders/appliers/AppliersModule.h"

namespace qel {

class DocumentRouter;
class PendingCrossBook;
class PingRouteBook;
class UserSession;
struct DocumentSettings;
struct StartupTables;

// The document's ports as the appliers use them.
class DocumentApplierPorts : public ApplierPorts {
public:
  void AddNotice(const std::string &text) override;
  void PostNotice(const RouterNotice &notice) override;
  bool ShowModelessBox(const std::string &text, const std::string &title) override;
  void PlaySound(const std::string &name) override;
  bool ShowFeedback(const FeedbackWindowText &feedback) override;
  // Through the view the window port offers (ExecutionReportsPort).
  void AddExecutionReport(const dov::ZovevReport &report, DotOrder *order, int32_t number,
                          std::string_view text) override;
  // The window kind "PrimaryExchange"; headless, the notifier asks the same
  // question.
  bool AskPrimaryExchange(const std::string &asked, std::string &answer) override;

  DocumentPorts m_ports;
};

// The groups the document follows itself: its ping-route orders and crosses.
// The desk book answers for itself: its module (app/tools/deskbook) takes
// this desk's place in the appliers' hooks at connect and passes the
// tracked-cross questions on to it, so these answers for the book are only
// what the appliers hear before that module connects and after it is torn
// down.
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

class DocumentApplierSide final : public ApplierDocumentSide {
public:
  // settings, tables: the document's, read as start-up goes on.
  DocumentApplierSide(const UserSession &session, const DocumentRouter &router, PingRouteBook &pingRoutes,
                      PendingCrossBook &crosses, const DocumentSettings &settings, const StartupTables &tables)
      : m_session(session), m_settings(settings), m_tables(tables), m_facts(session, router),
        m_groups(pingRoutes, crosses) {}

  // The ports the appliers tell the user through (the program's, or a
  // test's of their own).
  DocumentPorts &Ports() { return m_ports.m_ports; }

  const StationFacts &Facts() const override { return m_facts; }
  ApplierPorts &UserPorts() override { return m_ports; }
  PingRouteOrderHook &PingRoutes() override { return m_groups; }
  CrossDesk &Crosses() override { return m_groups; }
  ApplierSettings ConstructionSettings() const override;
  ApplierSettings CurrentSettings() const override;

private:
  const UserSession &m_session;
  const DocumentSettings &m_settings;
  const StartupTables &m_tables;
  DocumentApplierPorts m_ports;
  DocumentStationFacts m_facts;
  DocumentGroups m_groups;
};

} // namespace qel
