/*
 * Makes the spray manager and the parent-order manager at their start-up steps and takes them down
 * at the matching closing parts. Between the manager and the rest of the document stands one
 * adapter object: it answers the manager's requests from the parts gathered in Connect, and it
 * answers the appliers, the order commands and the update fan-out from the manager's parents.
 * MakeManager fills the document's slots once manager and adapter know each other; DropManager
 * empties them before either is freed. Other modules can hold this module's lookup interfaces from
 * Connect on, but they get a parent only while the manager exists.
 */
#include "app/orders/parents/ParentOrdersModule.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/UserNotifier.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderHost.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/ParentOrderAccess.h"
#include "app/orders/PingRoute.h"
#include "app/orders/PingRouteTable.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveHost.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommandHooks.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/SprayManager.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {

// The parent's strategy is working: attached and neither done, paused nor
// removed.
bool IsRunning(const ParentStrategy *strategy) {
  if (!strategy)
    return false;
  // The state is read once and compared with the three stopped states; any other value counts as
  // running.
  const int32_t state = strategy->GetState();
  return state != ParentStrategy::kDone && state != ParentStrategy::kPaused && state != ParentStrategy::kRemoved;
}

// The parent's child record of a child order; null when the order is not
// one of the parent's.
SlaveOrder *ChildOf(MasterOrder &parent, DotOrder *order) {
  if (!order)
    return nullptr;
  // The order's own link is the quick way, but it counts only when that child belongs to this
  // parent; a link into another family falls through to the search.
  if (SlaveOrder *child = order->GetSlaveOrder(); child && child->GetMaster() == &parent)
    return child;
  // Finds a child that holds the order even though the order does not point back to it.
  for (const std::unique_ptr<SlaveOrder> &child : parent.GetSlaves())
    if (child->GetOrder() == order)
      return child.get();
  return nullptr;
}

} // namespace

// What the manager answers through the document's slots, and what it asks
// of the document.
class ParentOrdersModule::Adapters final : public MasterSlaveHost,
                                           public ParentOrderFamily,
                                           public ParentOrderCommands {
public:
  // Keeps references to the module's parts and to its spray pointer, not copies, so a spray
  // manager dropped later is seen as null here. The module owns all three and frees the adapter
  // first in TearDown.
  Adapters(const Parts &parts, const std::unique_ptr<SprayManager> &spray)
      : m_parts(parts), m_spray(spray), m_station(parts.station), m_lists(parts.lists), m_commands(parts.commandHost) {}
  // The fan-out links need the same pointer, so it is set in both places. Null is passed before
  // the manager is freed, after which the links answer null.
  void SetManager(MasterSlaveManager *manager) {
    m_manager = manager;
    m_links.m_manager = manager;
  }
  ParentOrderLinks &Links() { return m_links; }

  // --- MasterSlaveHost
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    // Without a transmission the answer is false, which the manager handles like a refused send:
    // the child is taken back and the strategy paused. Child orders go through the credit and
    // limit checks.
    return m_parts.transmission &&
           m_parts.transmission->SendNewOrder(
               &request, {.route = route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true});
  }
  bool NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &pingId) override {
    return m_parts.commands && m_parts.commands->NewPingOrder(route, request, pingId, true);
  }
  const PingRoute *FindPingRoute(const std::string &name) override {
    return m_lists ? m_lists->PingRoutes().FindPingRoute(name) : nullptr;
  }
  std::string GetPingRouteOrderID() override {
    // The qualified name is needed: a plain GetPingRouteOrderID would find this member function
    // and not the free function that takes the foundation host.
    return m_parts.foundation ? qel::GetPingRouteOrderID(*m_parts.foundation) : std::string();
  }
  // The spray manager may be closed while the parent manager is still there; the id is then empty.
  std::string GetSprayRouteOrderID() override { return m_spray ? m_spray->GetRouteOrderID() : std::string(); }
  void CancelOrder(DotOrder &order) override {
    if (m_parts.commands)
      m_parts.commands->CancelOrder(&order, false);
  }
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                 bool basket) override {
    // With no destination table to ask, the route is used as the destination unchanged.
    if (!m_parts.orderAppliers)
      return route;
    return m_parts.orderAppliers->Destinations().ResolveDestination(route, symbol,
                                                                    {option, basket, true, false, false});
  }
  std::string GetStationId() override { return m_station ? m_station->Identity().stationId : std::string(); }
  std::string GetBranch() override { return m_station ? m_station->Branch() : std::string(); }
  DotOrder *FindOrder(const std::string &branch, int32_t sequence, int32_t date, const std::string &symbol,
                      const std::string &side) override {
    // Date, branch and sequence find the order.
    DotOrder *order =
        m_parts.desk ? m_parts.desk->MainOrders().FindOrderByDateKey(date, branch.c_str(), sequence) : nullptr;
    // Symbol and side must agree as well. An order that has the right number but is for another
    // symbol or side is treated as not found, so a child is not tied to the wrong parent.
    if (!order || order->GetSymbol() != symbol || order->GetSide() != side)
      return nullptr;
    return order;
  }
  std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) override {
    // No value means "not listed", which the manager treats differently from a listed total, so a
    // missing table must not be reported as 0.
    if (!m_parts.orderAppliers)
      return std::nullopt;
    const auto &table = m_parts.orderAppliers->EasyToBorrow();
    const auto found = table.find(symbol);
    // The second arm is spelled out as an optional so that both arms of the conditional share a
    // type.
    return found == table.end() ? std::nullopt : std::optional<int64_t>(found->second.total);
  }
  int32_t GetShortQuantitySent(const std::string &symbol) override {
    if (!m_parts.orderAppliers)
      return 0;
    const auto &table = m_parts.orderAppliers->EasyToBorrow();
    const auto found = table.find(symbol);
    // An unlisted symbol reports 0 sent; the listing itself is judged by GetEasyToBorrowQuantity.
    return found == table.end() ? 0 : found->second.QuantitySent();
  }
  bool IsSelfLocateDefault(const std::string &account) override {
    // The station's setting comes first and is off when absent; the account is asked about only
    // when the setting is on. Both must agree.
    return dov::GetIniInt("Input", "DefaultToLocated", 0) != 0 && m_commands &&
           m_commands->IsSelfLocateAccount(account);
  }
  void ShowMessage(const std::string &title, const std::string &text) override {
    // Without a station or a notifier the message is dropped quietly, so callers cannot count on
    // the user having seen it. The box is modeless and does not hold up the send that raised it.
    if (UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr)
      notifier->ShowModelessBox(text, title, 0);
  }

  // --- ParentOrderFamily
  std::vector<DotOrder *> BuildListOfSlavesToCancel(MasterOrder &parent, int32_t newQuantity,
                                                    double newPrice) override {
    // The parent picks the child records; the appliers work with orders, so the records are turned
    // into orders here. A child with no order bound to it yet is left out of the answer.
    std::vector<SlaveOrder *> children;
    parent.BuildListOfSlavesToCancel(newQuantity, newPrice, children);
    std::vector<DotOrder *> orders;
    for (SlaveOrder *child : children)
      if (child->GetOrder())
        orders.push_back(child->GetOrder());
    return orders;
  }
  void CancelListOfSlaves(MasterOrder &parent, const std::vector<DotOrder *> &orders) override {
    // The way back from orders to child records. An order that is not one of this parent's
    // children is skipped, so a mixed list cancels only this family's part of it.
    std::vector<SlaveOrder *> children;
    for (DotOrder *order : orders)
      if (SlaveOrder *child = ChildOf(parent, order))
        children.push_back(child);
    parent.CancelListOfSlaves(children);
  }
  int32_t GetPendingCancelQuantity(MasterOrder &parent) override { return parent.GetPendingCancelQuantity(); }
  int32_t GetExecutedQuantity(MasterOrder &parent) override { return parent.GetExecutedQuantity(); }
  int32_t GetOpenQuantity(MasterOrder &parent) override {
    // Counts what the children have open during the day, on the open and on the close. The
    // fan-out's GetOpenQuantity below is a different sum and the two are not interchangeable.
    return parent.GetOpenQuantityIntraday() + parent.GetOpenQuantityOnOpen() + parent.GetOpenQuantityOnClose();
  }
  std::string GetBaseName(MasterOrder &parent) override { return parent.GetBranch(); }
  DotOrder *GetLatestChild(MasterOrder &parent) override {
    // Children are kept in the order they were added, so the last is the newest. The answer is
    // null both without children and when the newest has no order yet; HasChildren tells the two
    // apart.
    return parent.GetSlaves().empty() ? nullptr : parent.GetSlaves().back()->GetOrder();
  }
  bool HasChildren(MasterOrder &parent) override { return !parent.GetSlaves().empty(); }
  bool IsStrategyRunning(MasterOrder &parent) override { return IsRunning(parent.zget_pStrategy()); }
  std::vector<DotOrder *> GetChildren(MasterOrder &parent) override {
    std::vector<DotOrder *> orders;
    // The list can be shorter than the parent's own, since children still waiting for their order
    // are passed over.
    for (const std::unique_ptr<SlaveOrder> &child : parent.GetSlaves())
      if (child->GetOrder())
        orders.push_back(child->GetOrder());
    return orders;
  }

  // --- ParentOrderCommands
  void MarkCancelledByUser(MasterOrder &parent) override { parent.SetCancelAllPending(); }
  bool IsParentRow(DotOrder &order) override { return order.GetMasterOrder() != nullptr; }
  void CancelAllChildren(MasterOrder &parent) override { parent.CancelAllSlaves(); }
  void FinishSingleStrategy(MasterOrder &parent) override {
    // kDone is one of the states IsRunning counts as stopped. A parent without a strategy is left
    // as it is.
    if (ParentStrategy *strategy = parent.zget_pStrategy())
      strategy->ChangeState(ParentStrategy::kDone);
  }
  bool HasStrategy(DotOrder &child) override {
    // Goes from the child order to its record and from there to the parent. An order that is no
    // child has no record, and the answer is false.
    SlaveOrder *record = child.GetSlaveOrder();
    MasterOrder *parent = record ? record->GetMaster() : nullptr;
    return parent && parent->zget_pStrategy() != nullptr;
  }

  // The fan-out's view: binding orders to parents and children.
  class FanOutLinks final : public ParentOrderLinks {
  public:
    // The slot may still be asked while no manager is set; null then tells the fan-out that there
    // is no parent to update.
    MasterOrder *GetMasterOrder(DotOrder &order) override {
      return m_manager ? m_manager->GetMasterOrder(order) : nullptr;
    }
    MasterOrder *GetMasterOfSlave(DotOrder &order) override {
      return m_manager ? m_manager->GetMasterOfSlave(order) : nullptr;
    }
    SlaveOrder *FindOrAddSlave(MasterOrder &parent, DotOrder &order) override { return parent.FindOrAddSlave(order); }
    void OnOrderUpdate(SlaveOrder &child, DotOrder &order) override { child.OnOrderUpdate(order); }
    int32_t GetOpenQuantity(MasterOrder &parent) override {
      // Open quantity of the children plus what the parent has yet to give out. A negative
      // available quantity counts as 0: with 300 open, 200 available gives 500, while -50
      // available still gives 300.
      return parent.GetOpenQuantityIntraday() + std::max(parent.GetAvailableQuantity(), 0);
    }

    // Set through Adapters::SetManager only, together with the adapter's own pointer.
    MasterSlaveManager *m_manager = nullptr;
  };

  FanOutLinks m_links;
  const Parts &m_parts;
  const std::unique_ptr<SprayManager> &m_spray;
  MasterSlaveManager *m_manager = nullptr;
  StationFactsRole *m_station = nullptr;
  StationListsRole *m_lists = nullptr;
  TraderAccounts *m_commands = nullptr;
};

// Defined here and not in the header because the adapter class is complete only in this file, and
// the owning pointer to it needs the full type.
ParentOrdersModule::ParentOrdersModule() = default;

// Runs the same teardown as the closing steps, for a module that goes without having been closed.
// After a normal close it finds nothing left to do.
ParentOrdersModule::~ParentOrdersModule() { TearDown(); }

ModuleDeclaration ParentOrdersModule::Declare() const {
  // The needs match the lookups in Connect and the offers match what it provides; a change to one
  // list has to be made in the other.
  return {.needs = Interfaces<ApplierRole, OrderCommands, OrderCommandHost, OrderCommandHooks, StationRole, OrderHost,
                              ParentOrderAccessSlot, OrderUpdateSlots, OrderAppliers, OrderTransmission, FoundationHost,
                              MainOrderBook>(),
          .optional = {},
          .offers = Interfaces<ParentOrdersModule, ParentOrderManagerSource, SprayManagerSource, MasterOrderLookup>()};
}

void ParentOrdersModule::Connect(ModuleContext &context) {
  // The station role is looked up twice because it fills two fields, one for station facts and one
  // for the station's lists.
  m_parts = Parts{.appliers = context.Find<ApplierRole>(),
                  .commands = context.Find<OrderCommands>(),
                  .commandHost = context.Find<OrderCommandHost>(),
                  .commandHooks = context.Find<OrderCommandHooks>(),
                  .station = context.Find<StationRole>(),
                  .lists = context.Find<StationRole>(),
                  .orders = context.Find<OrderHost>(),
                  .access = context.Find<ParentOrderAccessSlot>(),
                  .slots = context.Find<OrderUpdateSlots>(),
                  .orderAppliers = context.Find<OrderAppliers>(),
                  .transmission = context.Find<OrderTransmission>(),
                  .foundation = context.Find<FoundationHost>(),
                  .desk = context.Find<MainOrderBook>()};
  // Offered before either manager exists. A caller may keep the interface from now on, but has to
  // ask it again for the manager and be ready for null.
  context.Provide<ParentOrdersModule>(*this);
  context.Provide<ParentOrderManagerSource>(*this);
  context.Provide<SprayManagerSource>(*this);
  context.Provide<MasterOrderLookup>(*this);
}

MasterOrder *ParentOrdersModule::FindMasterOrder(const std::string &key) {
  // An empty key or a missing manager gives null without a lookup.
  return m_manager && !key.empty() ? m_manager->FindMasterOrderByKey(key) : nullptr;
}

void ParentOrdersModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kSprayManager) {
    // The route boxes of the order bar and the point-and-click windows
    // offer the loaded spray routes; the route map holds the loaded ones
    // only.
    m_spray = std::make_unique<SprayManager>([this](const std::vector<std::string> &names) {
      if (ApplierRole *appliers = m_parts.appliers) {
        // Builds the whole table anew and hands it over in one go, so a route that is no longer
        // loaded disappears. Keys carry the prefix orders use: a route named "FAST" is filed as
        // "Spray-FAST".
        std::map<std::string, std::string> routes;
        for (const auto &[name, destinations] : m_spray->GetRoutes())
          routes.emplace("Spray-" + name, m_spray->GetRouteDestinations(name));
        appliers->Appliers().Destinations().ReplaceSprayRoutes(routes);
      }
      OrderCommands *commands = m_parts.commands;
      // The boxes may not exist, and then only the route table is brought up to date. Names are
      // only added to the boxes here, none is taken out.
      if (RouteBoxes *boxes = commands ? commands->Ports().routeBoxes : nullptr)
        for (const std::string &name : names)
          boxes->AddRoute(name);
    });
    m_spray->LoadRoutes();
  } else if (step == StartupStep::kSprayRoutesReload) {
    // A reload that comes before the manager is made, or after its close, does nothing.
    if (m_spray)
      m_spray->LoadRoutes();
  } else if (step == StartupStep::kMasterSlaveManager) {
    MakeManager();
  }
}

void ParentOrdersModule::OnClose(ClosingPart part) {
  // The two parts can close in either order: without a spray manager the adapter hands out empty
  // spray ids.
  if (part == ClosingPart::kSprayManager)
    m_spray.reset();
  else if (part == ClosingPart::kMasterSlaveManager)
    DropManager();
}

void ParentOrdersModule::MakeManager() {
  // A second start-up step keeps the manager already there, along with its parents and the orders
  // bound to them.
  if (m_manager)
    return;
  // The adapter comes first because the manager takes it by reference as its host; the manager is
  // then handed back to the adapter below.
  m_adapters = std::make_unique<Adapters>(m_parts, m_spray);
  // The start-up step runs while the document is being made: its parts come
  // from the modules, not through the document.
  m_manager = std::make_unique<MasterSlaveManager>(*m_adapters, m_parts.orders);
  m_adapters->SetManager(m_manager.get());
  // A slot another module filled first stays its own.
  if (ParentOrderAccessSlot *access = m_parts.access; access && !access->GetParentOrderAccess())
    access->SetParentOrderAccess(m_manager.get());
  // The links are put in the slot after SetManager, so the first order update that arrives already
  // finds the manager behind them.
  if (OrderUpdateSlots *slots = m_parts.slots; slots && !slots->ParentOrders())
    slots->SetParentOrders(&m_adapters->Links());
  if (OrderAppliers *appliers = m_parts.orderAppliers)
    appliers->SetParentOrderFamily(m_adapters.get());
  if (OrderCommandHooks *hooks = m_parts.commandHooks)
    hooks->SetParentOrderCommands(m_adapters.get());
}

// The slots are emptied before the parents go: nothing reaches a freed
// parent through them.
void ParentOrdersModule::DropManager() {
  // Makes a second call harmless, as when the module is destroyed after its closing step.
  if (!m_manager)
    return;
  if (OrderCommandHooks *hooks = m_parts.commandHooks)
    hooks->SetParentOrderCommands(nullptr);
  if (OrderAppliers *appliers = m_parts.orderAppliers)
    appliers->SetParentOrderFamily(nullptr);
  // The slot is emptied only if it still holds this module's links; an entry from another module
  // stays. The access slot below is treated the same way.
  if (OrderUpdateSlots *slots = m_parts.slots)
    if (slots->ParentOrders() == &m_adapters->Links())
      slots->SetParentOrders(nullptr);
  if (ParentOrderAccessSlot *access = m_parts.access; access && access->GetParentOrderAccess() == m_manager.get())
    access->SetParentOrderAccess(nullptr);
  // From here on a call through the links gives null, even from a caller that kept the pointer.
  m_adapters->SetManager(nullptr);
  // The orders stay in the document after the manager, so their links to parents and children are
  // cleared while those still exist; afterwards they would point at freed memory.
  m_manager->ReleaseOrderLinks();
  // The manager holds a reference to the adapter, so it goes first.
  m_manager.reset();
  m_adapters.reset();
}

void ParentOrdersModule::TearDown() {
  // The adapter refers to m_spray, so the manager and its adapter are gone before the spray
  // manager is freed.
  DropManager();
  m_spray.reset();
}

} // namespace qel
