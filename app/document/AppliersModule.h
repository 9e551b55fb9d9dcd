#pragma once
// The appliers' module: the order appliers and the station's element rows
// over them, with what the document lends them (its ports, its own ping-route
// orders and crosses, the station's identity and start-up mode).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierHotKeyRoutes.h"
#include "app/orders/appliers/ApplierPorts.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"

namespace qel {

class ConditionalOrderManager;
class DocumentRouter;
class DotOrderCollection;
class OpenOrderPositions;
class OrderClassification;
class OrderUpdateFanOut;
class OrderTransmission;
class PendingCrossBook;
class PositionUpdates;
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

// What the document answers the appliers itself until the areas that follow
// orders hand in theirs: every applied order change reaches its account's
// position, as the send path links the orders it sends (this books fills,
// once), then the document's order-update fan-out; each execution moves the
// open quantity the positions' listeners are told of.
class DocumentApplierHooks : public NullApplierHooks {
public:
  // classification: which order messages the station keeps, which branches
  // are its own.
  DocumentApplierHooks(PositionUpdates &positions, const OrderClassification &classification)
      : m_positions(positions), m_classification(classification) {}
  // Not owned; null: nobody follows the orders.
  void SetFollowers(OrderUpdateFanOut *fanOut, OpenOrderPositions *openOrders) {
    m_fanOut = fanOut;
    m_openOrders = openOrders;
  }
  void UpdatePositionWindows(DotOrder &order) override;
  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override;
  // Execution reports go to the execution reporter through the window port
  // (not owned; null: nowhere).
  void SetReportPorts(const DocumentPorts *ports) { m_reportPorts = ports; }
  void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) override;
  // A new order of the day, to the blotter's rows in the fan-out's slot.
  void AddOrderToBlotter(DotOrder &order) override;
  void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) override;
  bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                      bool asReport) override;
  bool IsMyBranch(const std::string &branch) override;
  // Acknowledgements (state 0), rejects (state 1) and admins (a cancel that
  // came too late) of the station's orders, to the conditional orders'
  // manager (not owned; null: none, as after the document's teardown).
  void SetConditionalOrders(ConditionalOrderManager *manager) { m_conditional = manager; }
  void OnConditionalOrderUpdate(DotOrder &order) override;
  void OnConditionalAdmin(DotOrder &order, double quantity) override;
  void OnConditionalReject(DotOrder *order) override;
  // Messages of type "L" go to the order-list groups (none: dropped).
  void SetOrderListMessages(std::function<void(std::string_view text)> sink) { m_orderListMessages = std::move(sink); }
  void OnOrderListMessage(std::string_view text) override {
    if (m_orderListMessages)
      m_orderListMessages(text);
  }

  // Texts the appliers send on their own (the completed trade-report
  // put-out) go through the document's order-router client.
  void SetRouterSend(std::function<bool(const std::string &, char, const std::string &)> send) {
    m_routerSend = std::move(send);
  }
  bool SendToRouter(const RouterTextMessage &message) override {
    return m_routerSend && m_routerSend(message.destination, message.kind, message.text);
  }

private:
  std::function<void(std::string_view text)> m_orderListMessages;
  std::function<bool(const std::string &, char, const std::string &)> m_routerSend;
  PositionUpdates &m_positions;
  const OrderClassification &m_classification;
  OrderUpdateFanOut *m_fanOut = nullptr;
  OpenOrderPositions *m_openOrders = nullptr;
  ConditionalOrderManager *m_conditional = nullptr;
  const DocumentPorts *m_reportPorts = nullptr;
};

// The hooks the appliers talk to: the document's own always, then every
// receiver an area or a test added, in the order they joined. A receiver is
// told of everything the document is told; it never takes the document's
// place, so the fan-out, the position bookings and the reject pop-up run
// whatever else listens. A question is yes when any of them says yes; a send
// is done by the first that sends.
class ApplierHookChain final : public ApplierHooks {
public:
  explicit ApplierHookChain(ApplierHooks &own) : m_own(own) {}
  // Not owned; a receiver added twice is told once.
  void Add(ApplierHooks &receiver);
  void Remove(ApplierHooks &receiver);

  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override;
  void AddOrderToBlotter(DotOrder &order) override;
  void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) override;
  void UpdatePositionWindows(DotOrder &order) override;
  void RefreshCustomerPL(const std::string &account) override;
  void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) override;
  bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                      bool asReport) override;
  bool IsKnownAccount(const std::string &account) override;
  bool IsMyBranch(const std::string &branch) override;
  void ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                       const std::string &symbol, int32_t quantity, bool easyToBorrow) override;
  void OnConditionalOrderUpdate(DotOrder &order) override;
  void OnConditionalAdmin(DotOrder &order, double price) override;
  void OnConditionalReject(DotOrder *order) override;
  bool SendCustomChange(const CustomChangeRecord &change, int32_t quantity) override;
  bool SendToRouter(const RouterTextMessage &message) override;
  void OnOrderListMessage(std::string_view text) override;
  void OnQuoteMessage(std::string_view text) override;
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override;

private:
  // Each hook in turn (a receiver may leave while it is told: the list is
  // copied first).
  template <typename Call> void Tell(Call call);
  template <typename Ask> bool AnySays(Ask ask);

  ApplierHooks &m_own;
  std::vector<ApplierHooks *> m_receivers;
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
class AppliersModule : public DocumentModule, public ApplierSlots {
public:
  // send: a notice element to the order router; false when not sent.
  using Send = std::function<bool(const std::string &destination, char type, const std::string &text)>;
  // transmission: the pre-assigned strategies the applied orders take;
  // positions: where applied order changes are booked; settings, tables:
  // the document's, read as start-up goes on (the construction rows the
  // appliers take are read here, as they come after).
  AppliersModule(const UserSession &session, DocumentRouter &router, PingRouteBook &pingRoutes,
                 PendingCrossBook &crosses, DotOrderCollection &orders, OrderTransmission &transmission,
                 PositionUpdates &positions, const OrderClassification &classification,
                 const DocumentSettings &settings, const StartupTables &tables, Send send);

  const char *Name() const override { return "Appliers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  OrderAppliers &Appliers() { return m_appliers; }
  StationAppliers &Station() { return m_station; }
  DocumentPorts &Ports() { return m_ports.m_ports; }
  // A receiver of everything the appliers tell the document (not owned),
  // told after the document's own hooks, which always run; and its leaving.
  void AddHooks(ApplierHooks &hooks) override { m_chain.Add(hooks); }
  void RemoveHooks(ApplierHooks &hooks) override { m_chain.Remove(hooks); }
  // The conditional orders' manager the document's own hooks tell (null: none).
  void SetConditionalOrders(ConditionalOrderManager *manager) override { m_ownHooks.SetConditionalOrders(manager); }
  // The order-list groups' intake of type "L" messages (none: dropped).
  void SetOrderListMessages(std::function<void(std::string_view text)> sink) override {
    m_ownHooks.SetOrderListMessages(std::move(sink));
  }
  // The areas that work groups of orders (not owned). A null ping-route hook
  // or cross desk puts back the document's own (its ping-route orders and
  // crosses, no desk book); no pre-assigned lookup: the send path's table.
  void SetOrderGroupHooks(const OrderGroupHooks &hooks) override;
  // Hands the appliers the document's settings once more (initialisation
  // read more).
  void RefreshSettings();
  // The listing exchange of a stock; asks the user (the primary-exchange
  // question, through the notifier) when nobody knows it.
  char GetPrimaryExchange(const std::string &route, const std::string &symbol);

private:
  const UserSession &m_session;
  OrderTransmission &m_transmission;
  const DocumentSettings &m_settings;
  const StartupTables &m_tables;
  DocumentApplierPorts m_ports;
  DocumentStationFacts m_facts;
  DocumentApplierHooks m_ownHooks;
  ApplierHookChain m_chain{m_ownHooks};
  DocumentGroups m_groups;
  OrderAppliers m_appliers;
  StationAppliers m_station;
  // The routes and customer records as the hot-key window offers them.
  ApplierHotKeyRoutes m_hotKeyRoutes{m_appliers};
};

} // namespace qel
