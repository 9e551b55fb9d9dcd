#pragma once
// The appliers' module: the order appliers and the station's element rows
// over them, with what the document lends them (its ports, its own ping-route
// orders and crosses, the station's identity and start-up mode, the settings
// the appliers take) through its side.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierHotKeyRoutes.h"
#include "app/orders/appliers/ApplierPorts.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/appliers/StationAppliers.h"

namespace qel {

class BranchOwnership;
class DotOrderCollection;
class OpenOrderPositions;
class OrderMessageFilter;
class OrderTransmission;
class OrderUpdateFanOut;
class PositionUpdates;
class RouterTraceStore;

// What the document lends the appliers, kept by the module for its life:
// who the station is and whether the day is still replaying, the ports the
// user is told through, its own ping-route orders and crosses (the group
// hooks until an area sets its own, no desk book), and the settings the
// appliers take.
class ApplierDocumentSide {
public:
  virtual ~ApplierDocumentSide() = default;
  virtual const StationFacts &Facts() const = 0;
  virtual ApplierPorts &UserPorts() = 0;
  virtual PingRouteOrderHook &PingRoutes() = 0;
  virtual CrossDesk &Crosses() = 0;
  // As the appliers are made: they come before the document reads its
  // construction rows, so the rows they take are read for them.
  virtual ApplierSettings ConstructionSettings() const = 0;
  // As the document has them now.
  virtual ApplierSettings CurrentSettings() const = 0;
};

// What the appliers answer themselves until the areas that follow orders
// hand in theirs: every applied order change reaches its account's
// position, as the send path links the orders it sends (this books fills,
// once), then the document's order-update fan-out; each execution moves the
// open quantity the positions' listeners are told of.
class DocumentApplierHooks : public NullApplierHooks {
public:
  // messages, branches: which order messages the station keeps, which
  // branches are its own (the document's classification).
  DocumentApplierHooks(PositionUpdates &positions, const OrderMessageFilter &messages, const BranchOwnership &branches)
      : m_positions(positions), m_messages(messages), m_branches(branches) {}
  // Not owned; null: nobody follows the orders.
  void SetFollowers(OrderUpdateFanOut *fanOut, OpenOrderPositions *openOrders) {
    m_fanOut = fanOut;
    m_openOrders = openOrders;
  }
  void UpdatePositionWindows(DotOrder &order) override;
  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override;
  // Execution reports go to the execution reporter through the user's ports
  // (not owned; null: nowhere).
  void SetReportPorts(ApplierPorts *ports) { m_reportPorts = ports; }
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
  void SetConditionalOrders(ApplierConditionalOrders *manager) { m_conditional = manager; }
  void OnConditionalOrderUpdate(DotOrder &order) override;
  void OnConditionalAdmin(DotOrder &order, double quantity) override;
  void OnConditionalReject(DotOrder *order) override;
  // Messages of type "L" go to the order-list groups (none: dropped).
  void SetOrderListMessages(std::function<void(std::string_view text)> sink) { m_orderListMessages = std::move(sink); }
  void OnOrderListMessage(std::string_view text) override {
    if (m_orderListMessages)
      m_orderListMessages(text);
  }

  // What the appliers send on their own (an order's notice, the completed
  // trade-report put-out) leaves through the order router link's outbox.
  void SetOutbox(std::function<RouterOutbox *()> outbox) { m_outbox = std::move(outbox); }
  bool SendNotice(const RouterStationNotice &notice) override;
  bool SendTradeReport(const RouterTradeReport &report) override;

private:
  std::function<void(std::string_view text)> m_orderListMessages;
  std::function<RouterOutbox *()> m_outbox;
  PositionUpdates &m_positions;
  const OrderMessageFilter &m_messages;
  const BranchOwnership &m_branches;
  OrderUpdateFanOut *m_fanOut = nullptr;
  OpenOrderPositions *m_openOrders = nullptr;
  ApplierConditionalOrders *m_conditional = nullptr;
  ApplierPorts *m_reportPorts = nullptr;
};

// The hooks the appliers talk to: the document's own always, then every
// receiver an area or a test added, in the order they joined. A receiver is
// told of everything the document is told; it never takes the document's
// place, so the fan-out, the position bookings and the reject pop-up run
// whatever else listens. A question is yes when any of them says yes; a send
// is done by the first that sends.
class ApplierHookChain final : public ApplierHooks {
public:
  explicit ApplierHookChain(const ApplierHookRoles &own) : m_own(own) {}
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
  bool SendNotice(const RouterStationNotice &notice) override;
  bool SendTradeReport(const RouterTradeReport &report) override;
  void OnOrderListMessage(std::string_view text) override;
  void OnQuoteMessage(std::string_view text) override;
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override;

private:
  // Each hook in turn (a receiver may leave while it is told: the list is
  // copied first).
  template <typename Call> void Tell(Call call);
  template <typename Ask> bool AnySays(Ask ask);
  template <typename Visit> bool VisitCopies(Visit visit);

  ApplierHookRoles m_own;
  // A list: the roles are references, kept as they were added.
  std::list<ApplierHookRoles> m_receivers;
};

// Made with the document, after the router.
class AppliersModule : public DocumentModule, public ApplierSlots {
public:
  // The order router link's outbox (null: nothing is sent).
  using Outbox = std::function<RouterOutbox *()>;
  // side: what the document lends (kept); trace: the router's message
  // store; transmission: the pre-assigned strategies the applied orders
  // take; positions: where applied order changes are booked; messages,
  // branches: the document's classification.
  AppliersModule(std::unique_ptr<ApplierDocumentSide> side, RouterTraceStore *trace, DotOrderCollection &orders,
                 OrderTransmission &transmission, PositionUpdates &positions, const OrderMessageFilter &messages,
                 const BranchOwnership &branches, Outbox outbox);

  const char *Name() const override { return "Appliers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  OrderAppliers &Appliers() { return m_appliers; }
  StationAppliers &Station() { return m_station; }
  // A receiver of everything the appliers tell the document (not owned),
  // told after the document's own hooks, which always run; and its leaving.
  void AddHooks(ApplierHooks &hooks) override { m_chain.Add(hooks); }
  void RemoveHooks(ApplierHooks &hooks) override { m_chain.Remove(hooks); }
  // The conditional orders' manager the document's own hooks tell (null: none).
  void SetConditionalOrders(ApplierConditionalOrders *manager) override { m_ownHooks.SetConditionalOrders(manager); }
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
  // question, through the user's ports) when nobody knows it.
  char GetPrimaryExchange(const std::string &route, const std::string &symbol);

private:
  std::unique_ptr<ApplierDocumentSide> m_side;
  OrderTransmission &m_transmission;
  DocumentApplierHooks m_ownHooks;
  ApplierHookChain m_chain{RolesOf(m_ownHooks)};
  OrderAppliers m_appliers;
  StationAppliers m_station;
  // The routes and customer records as the hot-key window offers them.
  ApplierHotKeyRoutes m_hotKeyRoutes{m_appliers};
};

} // namespace qel
