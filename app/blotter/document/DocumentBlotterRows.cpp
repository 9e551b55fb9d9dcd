#include "app/blotter/document/DocumentBlotterRows.h"

#include "app/trading/RouteGroupOrders.h"

#include <algorithm>
#include <exception>
#include <map>

#include "app/blotter/DeskRows.h"
#include "app/blotter/GroupRows.h"
#include "app/blotter/OrderRows.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/olvBasicItems.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DayBasketsSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kRowsSource = "DocumentBlotterRows";

Securities *SecuritiesOf(QuoteSources *quotes) { return quotes ? quotes->GetSecurities() : nullptr; }

} // namespace

// --- DocumentOrderRowHost

void DocumentOrderRowHost::AdviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) {
  Securities *securities = SecuritiesOf(m_sources.quotes);
  const std::string symbol = order.GetQuoteSymbol();
  if (!securities || symbol.empty())
    return;
  Security *security = securities->FindOrAdd(symbol, listenerName, 0, false);
  if (security && m_window != 0)
    security->Advise(m_window, static_cast<int64_t>(rowKey));
}

void DocumentOrderRowHost::UnadviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) {
  Securities *securities = SecuritiesOf(m_sources.quotes);
  const std::string symbol = order.GetQuoteSymbol();
  if (!securities || symbol.empty() || m_window == 0)
    return;
  if (Security *security = securities->FindOrAdd(symbol, listenerName, 0, true))
    security->Unadvise(m_window, static_cast<int64_t>(rowKey));
}

MasterOrder *DocumentOrderRowHost::FindMasterOrder(const std::string &name, const std::string &symbol,
                                                   const std::string &sideText) {
  ParentOrderManagerSource *parents = m_sources.parents;
  MasterSlaveManager *manager = parents ? parents->Manager() : nullptr;
  return manager ? manager->FindMasterOrder(name, symbol, sideText) : nullptr;
}

bool DocumentOrderRowHost::HasPendingMasterChange(const MasterOrder &parent) {
  ApplierRole *appliers = m_sources.appliers;
  if (!appliers)
    return false;
  const std::map<MasterOrder *, plat::FileTime> &recent = appliers->Appliers().RecentRequests();
  return std::any_of(recent.begin(), recent.end(), [&](const auto &entry) { return entry.first == &parent; });
}

std::string DocumentOrderRowHost::GetLeadLegSymbol(DotOrder &order) {
  const Arb *pair = order.GetArb();
  return pair ? pair->GetDriverSymbol() : std::string();
}

bool DocumentOrderRowHost::GroupExists(int kind, const std::string &key) const {
  if (kind != kOlvBasket)
    return true;
  DayBasketsSource *baskets = m_sources.baskets;
  const BasketCollection *collection = baskets ? baskets->DayBaskets() : nullptr;
  return collection && collection->Find(key) != nullptr;
}

// --- DocumentBlotterRows

DocumentBlotterRows::DocumentBlotterRows(BlotterSettings settings, std::unique_ptr<olvItemFactory> factory)
    : m_settings(std::move(settings)), m_factory(std::move(factory)) {}

DocumentBlotterRows::~DocumentBlotterRows() = default;

ModuleDeclaration DocumentBlotterRows::Declare() const {
  return {.needs = Interfaces<RouterRole, OrderUpdateSlots, StationRole, AccountChecks, QuoteSources, OrderCommands,
                              DayBasketsSource>(),
          .optional = {},
          .offers = Interfaces<DocumentBlotterRows, ConditionalOrderBlotter, BlotterRowsListeners, BlotterAutoMoves,
                               BlotterAccountRows, BlotterRegistry, AllocationBlotterRows>(),
          .late = Interfaces<ListBooks, PairEngineSource, ParentOrderManagerSource, ConditionalOrderManager,
                             SpreadCollectionSource, RouteGroupBook, ApplierRole, BlotterLogicSource, MainOrderBook>()};
}

void DocumentBlotterRows::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_checks = context.Find<AccountChecks>();
  m_slots = context.Find<OrderUpdateSlots>();
  m_station = context.Find<StationRole>();
  // The modules connected before this one; the others come at the
  // hand-over.
  Bind(BlotterRowSources::Of(context));
  m_ownFactory = !m_factory;
  Build();
  if (m_slots)
    m_slots->SetBlotter(this);
  else
    BugOutLog(2, kRowsSource, __LINE__, "DocumentBlotterRows: no order fan-out; no orders reach the blotter");
  context.AddTimer(DocumentTimerIds::kRouterTimer, [this] {
    Settle();
    if (m_manager)
      m_manager->OnTimer();
  });
  context.Provide<DocumentBlotterRows>(*this);
  context.Provide<ConditionalOrderBlotter>(*this);
  context.Provide<BlotterRowsListeners>(*this);
  context.Provide<BlotterAutoMoves>(*this);
  context.Provide<BlotterAccountRows>(*this);
  context.Provide<BlotterRegistry>(*this);
  context.Provide<AllocationBlotterRows>(*this);
}

AllocationOrderBook::BlotterRow DocumentBlotterRows::RowOf(DotOrder &order) {
  const olvItem *row = order.GetBlotterItem();
  if (!row)
    return AllocationOrderBook::BlotterRow::kNone;
  return row->IsExpanded() ? AllocationOrderBook::BlotterRow::kExpanded : AllocationOrderBook::BlotterRow::kCollapsed;
}

void DocumentBlotterRows::SetAutoMoves(bool toDone, bool toCancel) {
  m_settings.autoMoveToDone = toDone;
  m_settings.autoMoveToCancel = toCancel;
  if (m_manager)
    m_manager->SetAutoMoves(toDone, toCancel);
}

void DocumentBlotterRows::RecheckAccountRows(const std::string &account) {
  if (m_manager)
    m_manager->RecheckAccountRows(account);
}

void DocumentBlotterRows::Build() {
  bool abbreviateInstruction = false;
  bool autoExpandMasterOrders = false;
  if (m_station) {
    const DocumentSettings &settings = m_station->Settings();
    m_settings.autoMoveToDone = settings.autoMoveToDone != 0;
    m_settings.autoMoveToCancel = settings.autoMoveToCancel != 0;
    m_settings.refreshRateInSeconds = settings.refreshRateInSeconds;
    abbreviateInstruction = settings.abbreviateInstruction;
    autoExpandMasterOrders = settings.autoExpandMasterOrders;
  }
  if (m_registryListener && m_manager)
    m_registryListener(nullptr);
  m_manager.reset();
  if (m_ownFactory) {
    m_factory.reset();
    m_groups.reset();
    m_deskGroups.reset();
    m_cells = MakeOrderCellContext(m_settings, abbreviateInstruction, autoExpandMasterOrders);
    const OrderCellContext &cells = m_cells;
    m_plainGroups = std::make_unique<olvBasicItemFactory>(
        [this](int kind, const std::string &key) { return m_host.GroupExists(kind, key); });
    m_quotes.SetWindow(m_host.QuoteWindow());
    auto desk = std::make_unique<olvDeskRowFactory>(cells, m_deskModel, &m_quotes, m_plainGroups.get());
    m_deskRows = desk.get();
    m_deskGroups = std::move(desk);
    m_groups = std::make_unique<olvGroupRowFactory>(m_groupModel, cells, m_deskGroups.get());
    m_factory = std::make_unique<olvOrderRowFactory>(cells, &m_host, m_groups.get());
  }
  m_manager = std::make_unique<olvItemManager>(this, nullptr, *m_factory, m_settings);
  if (m_registryListener)
    m_registryListener(m_manager.get());
}

void DocumentBlotterRows::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kEndStartupMode && m_startupEndedListener && m_manager)
    m_startupEndedListener();
}

void DocumentBlotterRows::SetRegistryListener(std::function<void(olvItemManager *)> listener) {
  m_registryListener = std::move(listener);
  if (m_registryListener && m_manager)
    m_registryListener(m_manager.get());
}

void DocumentBlotterRows::Settle() {
  // The document reads its settings after its modules are connected: the
  // rows take the auto-moves, the refresh rate and the cells' settings at
  // the first tick or order, while the registry is still empty.
  if (m_settled || !m_manager)
    return;
  m_settled = true;
  if (m_manager->GetRoot().GetChildCount() == 0)
    Build();
}

void DocumentBlotterRows::TearDown() {
  if (m_slots && m_slots->Blotter() == this)
    m_slots->SetBlotter(nullptr);
  // Before the orders go: the rows let go of them.
  if (m_registryListener && m_manager)
    m_registryListener(nullptr);
  m_manager.reset();
  Bind(BlotterRowSources{});
}

void DocumentBlotterRows::HandOver(const ModuleContext &context) { Bind(BlotterRowSources::Of(context)); }

void DocumentBlotterRows::Bind(const BlotterRowSources &sources) {
  m_routeGroups = sources.routeGroups;
  m_host.Bind(sources);
  m_groupModel.Bind(sources);
  m_deskModel.Bind(sources);
  m_quotes.Bind(sources);
}

bool DocumentBlotterRows::IsStartUpMode() { return m_router && m_router->IsStartupMode(); }

bool DocumentBlotterRows::IsMyCustomer(const std::string &account) {
  return m_checks && m_checks->IsMyCustomer(account);
}

bool DocumentBlotterRows::IsMyAllocationAccount(const std::string &account) {
  return m_checks && m_checks->IsMyAllocationAccount(account);
}

// Without the checks every account is foreign, and nothing is kept: the
// checks come at hand-over.
uint64_t DocumentBlotterRows::AccountListsVersion() { return m_checks ? m_checks->AccountListsVersion() + 1 : 0; }

void DocumentBlotterRows::AddOrder(DotOrder &order) {
  Settle();
  if (!m_manager)
    return;
  try {
    if (m_routeGroups)
      m_routeGroups->FileOrder(order);
    m_manager->AddOrder(order);
  } catch (const std::exception &e) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::AddOrder(%s) %s", order.GetOrderKey().c_str(), e.what());
  } catch (...) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::AddOrder(%s) failed", order.GetOrderKey().c_str());
  }
}

bool DocumentBlotterRows::GroupKnownNow(DotOrder &order, const OrderGroupFacts &facts) {
  if (!facts.namesAGroup)
    return false;
  // Ids that sort before "NA" are basket ids, the others list ids.
  if (order.HasListID()) {
    const std::string listId = order.GetListID();
    if (!m_groupModel.FindGroup(listId.compare(0, 3, "NA") < 0 ? kOlvBasket : kOlvLizt, order).empty())
      return true;
  }
  const std::string &groupId = order.GetExtraItemG();
  if (!groupId.empty()) {
    switch (groupId[0]) {
    case 'A':
      if (!m_groupModel.FindGroup(kOlvPair, order).empty())
        return true;
      break;
    case 'B':
      if (!m_groupModel.FindGroup(kOlvSpreadOrder, order).empty())
        return true;
      break;
    case 'C':
      if (!order.HasSlaveOrder() && m_deskModel.FindCross(m_manager->GroupKeyForOrder(kOlvCrossOrder, order)))
        return true;
      break;
    case 'F':
      if (m_deskModel.FindPing(m_manager->GroupKeyForOrder(kOlvPing, order)))
        return true;
      break;
    case 'K':
      if (!order.HasSlaveOrder() && m_deskModel.FindSpray(m_manager->GroupKeyForOrder(kOlvSpray, order)))
        return true;
      break;
    default:
      break;
    }
  }
  return !order.GetOrderListID().empty() && !m_groupModel.FindGroup(kOlvOrderList, order).empty();
}

bool DocumentBlotterRows::RefileUnderGroup(olvItem &item, DotOrder &order, const OrderGroupFacts &facts) {
  // The groups hear of an order before the rows do, so its group is there
  // when its row is made; should a group come only later (made outside the
  // fan-out), the row left at the top moves under it once it is there.
  if (!facts.namesAGroup || item.GetParent() != &m_manager->GetRoot() || item.GetKind() != kOlvStandAloneOrder ||
      !GroupKnownNow(order, facts))
    return false;
  m_manager->RemoveOlvItem(item);
  m_manager->AddOrder(order);
  // The fan-out tells the groups before the rows: a late filing means a
  // group was made outside it.
  BugOutLog(3, kRowsSource, __LINE__, "DocumentBlotterRows::RefileUnderGroup(%s) filed under its group late",
            order.GetOrderKey().c_str());
  return true;
}

namespace {

// A plain order row whose order now names the parent-order queue.
inline bool IsPlainRowOfAParentOrder(olvItem &item, DotOrder &order) {
  return item.GetKind() == kOlvStandAloneOrder && IsMasterQueueOrder(order);
}

} // namespace

bool DocumentBlotterRows::RefileAsParent(olvItem &item, DotOrder &order) {
  // The route of an order may change with its acknowledgement (the router's
  // copy gives the queue the copy came on): once it names the parent-order
  // queue the order is a parent order, and its row, made from the copy, would
  // otherwise stay a plain order row, on which none of the parent-order
  // commands (child orders, strategies) act.
  if (!IsPlainRowOfAParentOrder(item, order))
    return false;
  // Filed again as a new order is: under its group, and with the parent row
  // its children may already have made by name.
  m_manager->RemoveOlvItem(item);
  m_manager->AddOrder(order);
  BugOutLog(3, kRowsSource, __LINE__, "DocumentBlotterRows::RefileAsParent(%s) filed as a parent order",
            order.GetOrderKey().c_str());
  return true;
}

void DocumentBlotterRows::AddConditionalOrder(ConditionalOrder &order) {
  Settle();
  if (!m_manager || !m_deskRows)
    return;
  try {
    m_deskRows->AddConditionalOrder(*m_manager, m_deskModel.AdaptConditionalOrder(order));
  } catch (const std::exception &e) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::AddConditionalOrder(%s) %s", order.GetKey().c_str(),
              e.what());
  }
}

void DocumentBlotterRows::OnOrderUpdate(DotOrder &order, const OrderGroupFacts &facts) {
  Settle();
  if (!m_manager)
    return;
  try {
    olvItemManager::VerdictRound round(*m_manager);
    // The spray and ping groups are named by the group letter: an order that
    // names no group is in none of them.
    if (m_routeGroups && facts.namesAGroup)
      m_routeGroups->FileOrder(order);
    olvItem *item = m_manager->FindItemByOrder(&order);
    if (item && RefileUnderGroup(*item, order, facts))
      item = m_manager->FindItemByOrder(&order);
    // Asked here first: most rows are no such row, and the refiling is rare.
    if (item && IsPlainRowOfAParentOrder(*item, order) && RefileAsParent(*item, order))
      item = m_manager->FindItemByOrder(&order);
    if (!item) {
      m_manager->AddOrder(order);
      return;
    }
    BlotterView *view = m_manager->GetView();
    if (view)
      view->SaveSelection();
    {
      olvItemManager::HeldLock lock(*m_manager);
      item->Refresh();
    }
    m_manager->RefilterItem(item);
    m_manager->RecheckAccountFilter(item);
    if (view)
      view->OnOrderRowRefreshed();
  } catch (const std::exception &e) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::OnOrderUpdate(%s) %s", order.GetOrderKey().c_str(),
              e.what());
  } catch (...) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::OnOrderUpdate(%s) failed", order.GetOrderKey().c_str());
  }
}

} // namespace qel
