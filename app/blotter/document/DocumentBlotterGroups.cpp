/*
 * Answers the blotter's group rows from the document's own books: which group an order belongs to,
 * what figures that group shows, and which quotes and windows go with it. A row first gets its
 * group's key from an order, then uses that key to ask for figures, register the main window or
 * open a detail window. Books are reached through a set of source pointers that may be null, and a
 * missing one gives an empty, false or default answer. Spread figures depend on an earlier key
 * lookup, which notes where the spread was found. Crosses, sprays, pings and conditional orders
 * get small adapters, made on first request and kept by key.
 */
#include "app/blotter/document/DocumentBlotterGroups.h"

#include <cmath>
#include <cstdlib>

#include "app/blotter/SecuritiesGroupQuotes.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/WindowOpener.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/conditional/CODeltaNeutral.h"
#include "app/orders/conditional/COStopOrder.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DayBasketsSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/OrderList.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/RouteGroupOrders.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A
// plain cast would drop the fraction and give 2 and -2.
int64_t GroupWholeQuantity(double quantity) { return static_cast<int64_t>(std::llround(quantity)); }

// Finds a list by the key its row carries. The result is a plain pointer into the map's own
// object, so the caller must not delete it or keep it beyond the list's life.
template <class Map>
auto FindGroupListByKey(const Map &lists, const std::string &key) -> decltype(lists.begin()->second.get()) {
  // The map's own key is tried first because that lookup is cheap.
  auto found = lists.find(key);
  if (found != lists.end())
    return found->second.get();
  // The map may file a list under something other than its m_key, so the entries are then searched
  // one by one for that field. Empty entries are skipped here.
  for (const auto &entry : lists)
    if (entry.second && entry.second->m_key == key)
      return entry.second.get();
  return nullptr;
}

// The quantities of a list's or an order list's lines as they stand now
// (the lists' totals are worked out only when a list window asks).
template <class Items> void AddListLines(const Items &items, GroupRowFigures &figures) {
  // The sums start from zero whatever the caller had put there. Share total and targets are left
  // alone, since the caller has already set them from the list's totals.
  figures.openQuantity = figures.executedQuantity = figures.cancelledQuantity = figures.sentQuantity = 0;
  figures.executedValue = 0;
  for (const auto &entry : items) {
    if (!entry.second)
      continue;
    const auto &line = *entry.second;
    // Absolute values keep lines of opposite sign from cancelling out: open quantities of 300 and
    // -200 add up to 500, not 100.
    figures.openQuantity += std::llabs(static_cast<int64_t>(line.m_openQuan));
    figures.executedQuantity += std::llabs(static_cast<int64_t>(line.m_todayQuanExec));
    figures.cancelledQuantity += std::llabs(static_cast<int64_t>(line.m_QuanCan));
    figures.sentQuantity += std::llabs(static_cast<int64_t>(line.m_todayQuanSent));
    figures.executedValue += std::fabs(line.m_todayValueExec);
  }
  // For lists the leaves are simply the open quantity; a basket has a separate remaining quantity
  // for this.
  figures.leavesQuantity = figures.openQuantity;
  // What was sent less what was cancelled: 500 sent and 200 cancelled leave 300 committed. It must
  // follow the loop, which builds both sums.
  figures.committedQuantity = figures.sentQuantity - figures.cancelledQuantity;
}

// The fields a list and an order list name each in their own way; an order
// list has no date and no mark of the station that made it.
void ReadOwnListFields(const Lizt &list, GroupRowFigures &figures) {
  figures.id = list.m_ListID;
  figures.creationDate = list.m_ListDate;
  figures.description = list.m_Description;
  figures.customer = list.m_Customer;
  figures.originatedHere = list.m_IOriginatedThisList;
}

// Chosen by the argument's type when ReadListFigures is instantiated for an order list. Creation
// date and the originated-here mark keep the defaults of GroupRowFigures.
void ReadOwnListFields(const OrderList &list, GroupRowFigures &figures) {
  figures.id = list.m_id;
  figures.description = list.m_title;
  figures.customer = list.m_Account;
}

// A list's or an order list's row figures; false when there is none.
template <class List> bool ReadListFigures(const List *list, GroupRowFigures &out) {
  // Callers pass the result of a lookup straight in, so null is the ordinary "no such list" case.
  if (!list)
    return false;
  // Targets come from these totals as they were last worked out, while the line quantities are
  // summed afresh below. The two can therefore be of different age within one row.
  const ListTotals &totals = list->Totals();
  GroupRowFigures figures;
  figures.branch = list->m_Branch;
  figures.station = list->m_StationID;
  figures.creationTime = list->m_listTime;
  ReadOwnListFields(*list, figures);
  // Share total and target quantity are the same number for a list. The total is rounded once,
  // unlike a basket's target, which is rounded line by line.
  figures.shareTotal = GroupWholeQuantity(totals.targetQuanTotal);
  figures.targetQuantity = GroupWholeQuantity(totals.targetQuanTotal);
  figures.targetValue = totals.targetValueLast;
  AddListLines(list->Items(), figures);
  // The figures are built apart and handed over at the end, so a false return leaves the caller's
  // struct as it was.
  out = std::move(figures);
  return true;
}

} // namespace

// Collects what the group classes need from the module context in one place. The methods below
// test these pointers before using them, so a module that offers no such role costs its rows some
// data but doesn't stop them.
BlotterRowSources BlotterRowSources::Of(const ModuleContext &context) {
  // The station role fills two members, one for the station's facts and one for its lists.
  // Designated initializers must follow the order in which the struct declares its members, or
  // this doesn't compile.
  return {.station = context.Find<StationRole>(),
          .stationLists = context.Find<StationRole>(),
          .quotes = context.Find<QuoteSources>(),
          .commands = context.Find<OrderCommands>(),
          .baskets = context.Find<DayBasketsSource>(),
          .lists = context.Find<ListBooks>(),
          .pairs = context.Find<PairEngineSource>(),
          .parents = context.Find<ParentOrderManagerSource>(),
          .conditional = context.Find<ConditionalOrderManager>(),
          .spreads = context.Find<SpreadCollectionSource>(),
          .routeGroups = context.Find<RouteGroupBook>(),
          .appliers = context.Find<ApplierRole>(),
          .blotterLogic = context.Find<BlotterLogicSource>(),
          .orders = context.Find<MainOrderBook>()};
}

// --- DocumentBlotterGroups

BasketCollection *DocumentBlotterGroups::Baskets() const {
  // The collection is asked for on every call and not kept, so a collection that is replaced or
  // goes away is noticed at the next use. The other collection getters work the same way.
  DayBasketsSource *baskets = m_sources.baskets;
  return baskets ? baskets->DayBaskets() : nullptr;
}

LiztCollection *DocumentBlotterGroups::Lists() const {
  ListBooks *lists = m_sources.lists;
  return lists ? lists->Lizts() : nullptr;
}

OrderListCollection *DocumentBlotterGroups::OrderLists() const {
  ListBooks *lists = m_sources.lists;
  return lists ? lists->OrderLists() : nullptr;
}

ArbCollection *DocumentBlotterGroups::Pairs() const {
  // Two steps can fail here: there may be no pair source, or a source whose engine isn't there.
  // Both give null, as does an engine without a collection.
  PairEngineSource *pairs = m_sources.pairs;
  DocumentPairs *engine = pairs ? pairs->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

// The spread book comes from the order commands' ports and answers facts by branch, station and
// group. It is a different object from the spread collection that FindSpreadByKey searches, and
// either can be missing without the other.
SpreadBook *DocumentBlotterGroups::Spreads() const {
  OrderCommands *commands = m_sources.commands;
  return commands ? commands->Ports().spreads : nullptr;
}

// Looks in the spread collection, which holds the full spread with its terms and legs. Null means
// no source, no collection or no spread under the key.
Spread *DocumentBlotterGroups::FindSpreadByKey(const std::string &key) const {
  SpreadCollectionSource *source = m_sources.spreads;
  SpreadCollection *spreads = source ? source->Spreads() : nullptr;
  return spreads ? spreads->FindByKey(key) : nullptr;
}

void DocumentBlotterGroups::UpdateSpreadUnderlying(const std::string &key) {
  if (Spread *spread = FindSpreadByKey(key))
    spread->UpdateUnderlyingSymbol();
}

// A spread is itself a COrderDetails, so the found object is returned as it is; null when the
// collection doesn't have it.
COrderDetails *DocumentBlotterGroups::GetSpreadDetails(const std::string &key) { return FindSpreadByKey(key); }

// Returns the key of the order's group of the given kind, or an empty string when the order has
// none. The key is what the figure and window methods below take, so it has to be the group's own
// key and not one merely put together from the order.
std::string DocumentBlotterGroups::FindGroup(int kind, DotOrder &order) {
  // Asked on every update of a row at the top: the key's parts are made
  // only when there is a collection to look them up in.
  switch (kind) {
  case kOlvBasket: {
    BasketCollection *baskets = Baskets();
    if (!baskets)
      return {};
    // The basket key is built from branch, date, effective station and list id, then returned only
    // if a basket is really filed under it. An order that carries a list id without a matching
    // basket gets an empty key.
    const std::string key = Basket::FormatBasketKey(order.GetBranch(), order.GetDateYyyymmdd(),
                                                    order.GetEffectiveStationID(), order.GetListID());
    return baskets->Find(key) ? key : std::string();
  }
  case kOlvLizt: {
    LiztCollection *lists = Lists();
    Lizt *list = lists ? lists->Find(order.GetBranch(), order.GetEffectiveStationID(), order.GetListID()) : nullptr;
    return list ? list->m_key : std::string();
  }
  case kOlvOrderList: {
    OrderListCollection *lists = OrderLists();
    // An order list is looked up with the order's GetStationID, while the other kinds here use the
    // effective station id.
    OrderList *list = lists ? lists->Find(order.GetBranch(), order.GetStationID(), order.GetOrderListID()) : nullptr;
    return list ? list->m_key : std::string();
  }
  case kOlvPair: {
    ArbCollection *pairs = Pairs();
    // Pairs and spreads are both found through the order's extra item G; the kind asked for
    // decides which collection it is looked up in.
    Arb *pair = pairs ? pairs->Find(order.GetBranch(), order.GetEffectiveStationID(), order.GetExtraItemG()) : nullptr;
    return pair ? pair->m_key : std::string();
  }
  case kOlvSpreadOrder: {
    SpreadBook *book = Spreads();
    if (!book)
      return {};
    const std::string branch = order.GetBranch();
    const std::string station = order.GetEffectiveStationID();
    const std::string groupId = order.GetExtraItemG();
    // The book is asked by the order's three parts and answers with the spread's key. Facts
    // without a key count as no spread, since a row couldn't be filed under an empty key.
    std::optional<SpreadFacts> facts = book->FindSpread(branch, station, groupId);
    if (!facts || facts->key.empty())
      return {};
    // Remembers how this spread was reached, because GetSpreadFigures gets the key alone while the
    // book wants branch, station and group. Without this entry the spread's row would get no
    // figures. Repeated calls overwrite the entry with the same key.
    m_spreads[facts->key] = SpreadSeen{branch, station, groupId, facts->symbol};
    return facts->key;
  }
  default:
    return {};
  }
}

// Fills the figures of a basket, list or order list. Other kinds return false; pairs and spreads
// have figure methods of their own. On false the caller's struct is untouched.
bool DocumentBlotterGroups::GetGroupFigures(int kind, const std::string &key, GroupRowFigures &out) {
  switch (kind) {
  case kOlvBasket: {
    BasketCollection *baskets = Baskets();
    const Basket *basket = baskets ? baskets->Find(key) : nullptr;
    if (!basket)
      return false;
    const BasketTotals &totals = basket->Totals();
    GroupRowFigures figures;
    figures.branch = basket->GetBranch();
    figures.station = basket->GetStationId();
    figures.id = basket->GetBasketId();
    figures.creationDate = basket->GetBasketDate();
    figures.creationTime = basket->GetBasketTime();
    figures.description = basket->GetDescription();
    figures.customer = basket->GetCustomer();
    figures.originatedHere = basket->IsOriginatedHere();
    figures.sideWord = FormatBasketSideWord(basket->GetSideCode());
    // The basket's lines as they stand now (its totals are worked out only
    // when a basket window asks); a sold line counts its shares too.
    for (const auto &entry : basket->Items()) {
      // An empty entry is passed over, as it has no line to add.
      if (!entry.second)
        continue;
      const BasketItem &line = *entry.second;
      figures.shareTotal += std::llabs(line.GetOrderedQuantity());
      figures.openQuantity += std::llabs(line.GetOpenQuantity());
      figures.leavesQuantity += std::llabs(line.GetRemainingQuantity());
      figures.executedQuantity += std::llabs(line.GetExecutedQuantity());
      figures.cancelledQuantity += std::llabs(line.GetCancelledQuantity());
      figures.sentQuantity += std::llabs(line.GetSentQuantity());
      // Rounded line by line before adding: two lines with a target of 10.4 each give 10 + 10 =
      // 20, though their sum of 20.8 would round to 21.
      figures.targetQuantity += std::llabs(GroupWholeQuantity(line.GetTargetQuantity()));
      figures.executedValue += std::fabs(line.GetExecutedMoney());
    }
    // Sent net of cancels.
    figures.committedQuantity = figures.sentQuantity - figures.cancelledQuantity;
    // The one amount taken from the basket's totals, so it is as old as their last calculation,
    // unlike the sums above.
    figures.targetValue = totals.lastValue;
    out = std::move(figures);
    return true;
  }
  case kOlvLizt: {
    LiztCollection *lists = Lists();
    // A missing collection and an unknown key both become a null list, which ReadListFigures turns
    // into false.
    return ReadListFigures(lists ? FindGroupListByKey(lists->Lists(), key) : nullptr, out);
  }
  case kOlvOrderList: {
    OrderListCollection *lists = OrderLists();
    return ReadListFigures(lists ? FindGroupListByKey(lists->Lists(), key) : nullptr, out);
  }
  default:
    return false;
  }
}

// Reads a pair's row from the live pair; false, with the caller's struct unchanged, when no pair
// has the key.
bool DocumentBlotterGroups::GetPairFigures(const std::string &key, PairRowFigures &out) {
  ArbCollection *pairs = Pairs();
  Arb *pair = pairs ? pairs->FindByKey(key) : nullptr;
  if (!pair)
    return false;
  PairRowFigures figures;
  figures.branch = pair->m_branch;
  figures.station = pair->m_stationID;
  figures.id = pair->GetArbIDText();
  // Both arrays must keep the same order: index 0 is the driver with the first route, index 1 the
  // hedge with the second. Swapping one alone would show a leg with the other leg's route.
  const ArbItem *legs[2] = {&pair->GetDriverItem(), &pair->GetHedgeItem()};
  const std::string routes[2] = {pair->m_route1, pair->m_route2};
  for (size_t i = 0; i < 2; ++i) {
    PairLegFigures &leg = figures.legs[i];
    leg.symbol = legs[i]->GetSymbol();
    leg.route = routes[i];
    // Only slot 0 of the leg's open, executed and cancelled arrays is written; the rest stay at
    // their defaults.
    leg.open[0] = legs[i]->m_workingQuantity;
    leg.executed[0] = legs[i]->m_executedQuantity;
    leg.cancelled[0] = legs[i]->m_cancelledQuantity;
  }
  // A pair counts as defined once it has a template.
  figures.defined = pair->m_template != nullptr;
  figures.requiredSpread = pair->m_requiredSpread;
  figures.status = pair->GetStatus();
  figures.active = pair->m_active != 0;
  figures.leadLegSymbol = pair->GetDriverSymbol();
  figures.statusText = pair->GetStatusText();
  out = std::move(figures);
  return true;
}

// Works only for a key that FindGroup has returned before, since the lookup parts come from what
// it noted. The book decides whether the spread still exists; the collection then adds detail if
// it can.
bool DocumentBlotterGroups::GetSpreadFigures(const std::string &key, SpreadRowFigures &out) {
  auto seen = m_spreads.find(key);
  SpreadBook *book = Spreads();
  if (seen == m_spreads.end() || !book)
    return false;
  // Still in the book: asked again, so a spread that went shows empty.
  std::optional<SpreadFacts> facts = book->FindSpread(seen->second.branch, seen->second.station, seen->second.groupId);
  // The same branch, station and group may by now answer with another spread. Comparing keys keeps
  // that spread's figures out of this row.
  if (!facts || facts->key != key)
    return false;
  SpreadRowFigures figures;
  figures.key = key;
  figures.branch = seen->second.branch;
  figures.station = seen->second.station;
  figures.groupId = seen->second.groupId;
  // A first value from the book. It stands when the collection lacks the spread, and is replaced
  // by the spread's own symbol otherwise.
  figures.underlying = facts->symbol;
  // The spread collection gives the terms and the legs' totals.
  if (Spread *spread = FindSpreadByKey(key)) {
    // An empty branch in the collection must not wipe out the one noted by FindGroup, so it is
    // copied only when it has text.
    if (!spread->GetBranch().empty())
      figures.branch = spread->GetBranch();
    figures.customer = spread->Customer();
    figures.priceText = spread->GetPriceText();
    figures.timeInForce = spread->GetTimeInForce();
    figures.quantity = spread->GetQuantity();
    figures.creationTime = spread->CreatedTime();
    figures.underlying = spread->GetSymbol();
    figures.legSymbols = spread->LegSymbols();
    figures.netExecutedPrice = spread->NetPrice();
    figures.leaves = spread->LegLeaves();
    figures.cancelled = spread->LegCancelled();
    figures.executed = spread->LegExecuted();
  }
  // Reached also when the collection had no spread: the row then shows its identity and
  // underlying, with terms and totals at their defaults.
  out = std::move(figures);
  return true;
}

// Signs the main window up with a basket, list, order list or pair. A window of 0 means none is
// set, and an unknown key or another kind does nothing.
void DocumentBlotterGroups::RegisterMainWindow(int kind, const std::string &key) {
  if (m_window == 0)
    return;
  switch (kind) {
  case kOlvBasket: {
    BasketCollection *baskets = Baskets();
    if (Basket *basket = baskets ? baskets->Find(key) : nullptr) {
      // Registration comes before OnChange, so the basket already knows the window when it handles
      // the change. The other kinds below keep the same order.
      basket->Advise(m_window, 0);
      basket->OnChange();
    }
    return;
  }
  case kOlvLizt: {
    LiztCollection *lists = Lists();
    if (Lizt *list = lists ? FindGroupListByKey(lists->Lists(), key) : nullptr) {
      list->RegisterWindow(m_window);
      list->OnChange();
    }
    return;
  }
  case kOlvOrderList: {
    OrderListCollection *lists = OrderLists();
    if (OrderList *list = lists ? FindGroupListByKey(lists->Lists(), key) : nullptr) {
      list->RegisterWindow(m_window);
      list->OnChange();
    }
    return;
  }
  case kOlvPair: {
    ArbCollection *pairs = Pairs();
    if (Arb *pair = pairs ? pairs->FindByKey(key) : nullptr) {
      pair->RegisterWindow(m_window, std::nullopt);
      pair->OnChange();
    }
    return;
  }
  default:
    return;
  }
}

// The counterpart of RegisterMainWindow, without a change call. The group is found by key again,
// so this has to run while it is still in its collection; afterwards there is nothing to find and
// the call does nothing.
void DocumentBlotterGroups::RemoveMainWindow(int kind, const std::string &key) {
  if (m_window == 0)
    return;
  switch (kind) {
  case kOlvBasket: {
    BasketCollection *baskets = Baskets();
    if (Basket *basket = baskets ? baskets->Find(key) : nullptr)
      basket->Unadvise(m_window);
    return;
  }
  case kOlvLizt: {
    LiztCollection *lists = Lists();
    if (Lizt *list = lists ? FindGroupListByKey(lists->Lists(), key) : nullptr)
      list->RemoveWindow(m_window);
    return;
  }
  case kOlvOrderList: {
    OrderListCollection *lists = OrderLists();
    if (OrderList *list = lists ? FindGroupListByKey(lists->Lists(), key) : nullptr)
      list->RemoveWindow(m_window);
    return;
  }
  case kOlvPair: {
    ArbCollection *pairs = Pairs();
    if (Arb *pair = pairs ? pairs->FindByKey(key) : nullptr)
      pair->UnregisterWindow(m_window);
    return;
  }
  default:
    return;
  }
}

// Opens the window of a basket or list. Everything that can go wrong, from an unsupported kind to
// a refused opening, ends in the one log line below.
void DocumentBlotterGroups::OpenGroupWindow(int kind, const std::string &key) {
  StationFactsRole *station = m_sources.station;
  WindowOpener *windows = station ? station->Windows() : nullptr;
  bool opened = false;
  if (kind == kOlvBasket) {
    BasketCollection *baskets = Baskets();
    Basket *basket = baskets ? baskets->Find(key) : nullptr;
    // The tests run left to right, so the opener is called only with a basket that was found. The
    // window gets the basket object itself.
    opened = basket && windows && windows->Open(kBasketPLKind, basket).opened;
  } else if (kind == kOlvLizt) {
    LiztCollection *lists = Lists();
    const Lizt *list = lists ? FindGroupListByKey(lists->Lists(), key) : nullptr;
    // Unlike the basket's, this window is given a key and not the object: the list's own m_key,
    // which may differ from the key its collection files it under.
    opened = list && windows && windows->Open(kLiztAnalysisKind, {.listKey = list->m_key}).opened;
  }
  if (!opened)
    BugOutLog(2, "DocumentBlotterGroups.cpp", __LINE__, "DocumentBlotterGroups: no window for group %d %s", kind,
              key.c_str());
}

// The price is changed through the order's blotter row, so the blotter logic does the work and
// gets the confirm flag. An order without a row, or a document without the logic, is left
// unchanged and nothing is logged.
void DocumentBlotterGroups::ChangeOrderPrice(DotOrder &order, const std::string &priceText, bool confirm) {
  BlotterLogicSource *source = m_sources.blotterLogic;
  olvBusinessLogic *logic = source ? source->Logic() : nullptr;
  if (olvItem *row = order.GetBlotterItem(); row && logic)
    logic->ChangeItemPrice(row, priceText, confirm);
}

void DocumentBlotterGroups::ShowPairDetails(const std::string &key) {
  StationFactsRole *station = m_sources.station;
  WindowOpener *windows = station ? station->Windows() : nullptr;
  // The pair is checked first, so no window is opened for a key the collection doesn't know. Any
  // failure along the chain is logged.
  if (!ContainsPair(key) || !windows || !windows->Open(kPairDetailWindowKind, key).opened)
    BugOutLog(2, "DocumentBlotterGroups.cpp", __LINE__, "DocumentBlotterGroups: no pair detail window for %s",
              key.c_str());
}

bool DocumentBlotterGroups::ContainsPair(const std::string &key) {
  ArbCollection *pairs = Pairs();
  return pairs && pairs->FindByKey(key) != nullptr;
}

std::string DocumentBlotterGroups::GetDocumentCurrency() {
  StationFactsRole *station = m_sources.station;
  // Dollars stand in when there is no station to ask for its base currency.
  return station ? station->Settings().baseCurrency : std::string("USD");
}

// Turns the station's ratio round: a kept ratio of 1.25 gives 1 / 1.25 = 0.8. Dollars and an empty
// currency give 1 without a lookup.
double DocumentBlotterGroups::GetUsdRate(const std::string &currency) {
  if (currency.empty() || currency == "USD")
    return 1;
  // The station keeps each currency's ratio to dollars.
  StationListsRole *station = m_sources.stationLists;
  const double toDollars = station ? station->Ratios().Lookup(currency) : 0;
  // With no station, or a ratio of zero or less, the answer is 1. This also keeps the division
  // from meeting a zero.
  return toDollars > 0 ? 1 / toDollars : 1;
}

// --- DocumentGroupRowSource

// A cross the cross book holds, as its row shows it: the figures are read
// from the book on each use (they follow the legs), and a cross the book no
// longer answers shows its key alone.
class DocumentGroupRowSource::Cross final : public BlotterCross {
public:
  // The commands pointer is borrowed and must outlive the adapter. Station and group are kept
  // here, so they still answer when the book no longer knows the cross.
  Cross(OrderCommands *commands, std::string key, std::string station, std::string group)
      : m_commands(commands), m_key(std::move(key)), m_station(std::move(station)), m_group(std::move(group)) {}
  std::string GetKey() override { return m_key; }
  std::string GetBranch() override { return Facts().branch; }
  std::string GetStation() override { return m_station; }
  std::string GetGroup() override { return m_group; }
  std::string GetCustomerText() override { return Facts().customerText; }
  std::string GetPriceText() override { return Facts().priceText; }
  std::string GetTimeInForce() override { return Facts().timeInForce; }
  std::string GetSymbol() override { return Facts().symbol; }
  int64_t GetTime() override { return Facts().time; }
  int32_t GetQuantity() override { return Facts().quantity; }
  int32_t GetCrossQuanDone() override { return Facts().done; }
  int32_t GetCrossLeaves() override { return Facts().open; }
  COrderDetails *GetOrderDetails() override { return Facts().details; }

private:
  // Each call asks the book again and returns a copy, so two getters called in turn may see
  // different states. Without commands, book or cross the facts are default-built, which spares
  // the getters their own checks.
  CrossRowFacts Facts() {
    CrossBook *book = m_commands ? m_commands->Ports().crosses : nullptr;
    std::optional<CrossRowFacts> facts = book ? book->GetCrossFacts(m_key) : std::nullopt;
    return facts ? *facts : CrossRowFacts{};
  }

  OrderCommands *m_commands;
  std::string m_key;
  std::string m_station;
  std::string m_group;
};

// A spray order as its row reads it: looked up by key on each use, so a
// book that has let it go answers an empty order.
class DocumentGroupRowSource::Spray final : public BlotterSpray {
public:
  // Holds its owner by reference and reads the sources through it at each use. The owner keeps the
  // adapter in its own map, so the reference lasts as long as the adapter.
  Spray(DocumentGroupRowSource &source, std::string key) : m_source(source), m_key(std::move(key)) {}
  std::string GetOrderID() override { return m_key; }
  int64_t GetQuantity() override {
    RouteGroupBook *book = m_source.m_sources.routeGroups;
    const SprayOrder *spray = book ? book->FindSprayOrder(m_key) : nullptr;
    return spray ? spray->GetQuantity() : 0;
  }

private:
  DocumentGroupRowSource &m_source;
  std::string m_key;
};

// Carries just its key. The book is consulted when the adapter is made and not afterwards.
class DocumentGroupRowSource::Ping final : public BlotterPing {
public:
  explicit Ping(std::string key) : m_key(std::move(key)) {}
  std::string GetOrderID() override { return m_key; }

private:
  std::string m_key;
};

// A conditional order as its row reads it. The kind's number names its class
// (the manager makes each kind with its own class). Once the manager's
// orders are gone it answers a cancelled order with no figures.
class DocumentGroupRowSource::Conditional final : public BlotterConditionalOrder {
public:
  // Takes the order's address without owning it. The name is copied, so GetName still answers
  // after Forget.
  Conditional(ConditionalOrder &order, std::string name) : m_order(&order), m_name(std::move(name)) {}
  // After this the getters must do without the order, which is why each one that reads it tests
  // the pointer or goes through a helper that does.
  void Forget() { m_order = nullptr; }

  // The cast relies on olvConditionalKind using the same numbers as the orders' kinds. A forgotten
  // order reports a trailing stop, but Trailing() is null by then and its amounts read 0.
  olvConditionalKind GetKind() override {
    return static_cast<olvConditionalKind>(m_order ? m_order->GetKind() : kCoTrailingStop);
  }
  int GetState() override { return m_order ? m_order->GetState(nullptr) : kCondCancelled; }
  std::string GetKey() override { return m_order ? m_order->GetId() : std::string(); }
  std::string GetName() override { return m_name; }
  // Stops and delta-neutral orders have a route name of their own, so they are asked first; the
  // remaining kinds fall back to the general route.
  std::string GetRouteText() override {
    if (const COStopBase *stop = Stop())
      return stop->GetRouteName();
    if (m_order && m_order->GetKind() == kCoDeltaNeutral)
      return static_cast<CODeltaNeutral *>(m_order)->GetRouteName();
    return m_order ? m_order->GetRoute() : std::string();
  }
  // Each kind keeps its request under its own class, so the kind picks the source; a delta-neutral
  // order gives its hedge request. Null means a kind without one or a forgotten order. The pointer
  // leads into the order and must not be kept beyond it.
  const NewOrderRequest *GetRequest() override {
    if (const COStopBase *stop = Stop())
      return &stop->GetRequest();
    if (m_order && m_order->GetKind() == kCoDeltaNeutral)
      return &static_cast<CODeltaNeutral *>(m_order)->GetHedgeRequest();
    if (const COFloatingOrder *floating = Floating())
      return &floating->GetRequest();
    return nullptr;
  }
  COrderDetails *GetOrderDetails() override { return m_order; }
  int GetTrailType() override { return Trailing() ? Trailing()->GetType() : 0; }
  double GetTrailAmount() override { return Trailing() ? Trailing()->GetTrailAmount() : 0; }
  double GetBenchmark() override { return Trailing() ? Trailing()->GetBenchmark() : 0; }
  double GetTriggerPrice() override { return Trailing() ? Trailing()->GetTriggerPrice() : 0; }
  double GetStopPrice() override {
    return m_order && m_order->GetKind() == kCoStopOrder ? static_cast<COStopOrder *>(m_order)->GetStopPrice() : 0;
  }
  int32_t GetTargetQuantity() override { return Hedge() ? Hedge()->GetTargetHedge() : 0; }
  int32_t GetHedgedQuantity() override { return Hedge() ? Hedge()->GetHedgedShares() : 0; }
  std::string GetWorkingOrderName() override { return Floating() ? Floating()->GetCurrentOrderName() : std::string(); }
  // Only the floating order with automatic FX has a second, currency request; a plain floating
  // order gives null.
  const NewOrderRequest *GetCurrencyRequest() override {
    return m_order && m_order->GetKind() == kCoFloatingOrderWithAutoFX
               ? static_cast<COFloatingOrderWithAutoFX *>(m_order)->GetFxRequest()
               : nullptr;
  }

private:
  // Both stop kinds share COStopBase. The static_cast isn't checked at run time, so a kind may be
  // added to this test only if its class derives from that base. The same holds for the helpers
  // below.
  COStopBase *Stop() const {
    if (!m_order || (m_order->GetKind() != kCoTrailingStop && m_order->GetKind() != kCoStopOrder))
      return nullptr;
    return static_cast<COStopBase *>(m_order);
  }
  COTrailingStop *Trailing() const {
    return m_order && m_order->GetKind() == kCoTrailingStop ? static_cast<COTrailingStop *>(m_order) : nullptr;
  }
  CODeltaNeutral *Hedge() const {
    return m_order && m_order->GetKind() == kCoDeltaNeutral ? static_cast<CODeltaNeutral *>(m_order) : nullptr;
  }
  // Accepts both floating kinds, so the getters built on it also serve the one with automatic FX.
  COFloatingOrder *Floating() const {
    if (!m_order || (m_order->GetKind() != kCoFloatingOrder && m_order->GetKind() != kCoFloatingOrderWithAutoFX))
      return nullptr;
    return static_cast<COFloatingOrder *>(m_order);
  }

  // Not owned; null once Forget has run.
  ConditionalOrder *m_order;
  std::string m_name;
};

// Constructor and destructor are defined here, where the nested adapter classes are complete. The
// maps' smart pointers need the full types to destroy their contents.
DocumentGroupRowSource::DocumentGroupRowSource() = default;
DocumentGroupRowSource::~DocumentGroupRowSource() = default;

DotOrder *DocumentGroupRowSource::FindOrderByName(const std::string &name) {
  MainOrderBook *orders = m_sources.orders;
  // An empty name is answered with null before the book is searched.
  return orders && !name.empty() ? orders->MainOrders().FindOrderByKeyStrict(name.c_str()) : nullptr;
}

// The move is left to the blotter logic; without it the row stays where it is.
void DocumentGroupRowSource::MoveItem(olvItem &item, bool stay) {
  BlotterLogicSource *source = m_sources.blotterLogic;
  if (olvBusinessLogic *logic = source ? source->Logic() : nullptr)
    logic->MoveItem(&item, stay);
}

void DocumentGroupRowSource::SetShareTotalsStale() {
  BlotterLogicSource *source = m_sources.blotterLogic;
  if (olvBusinessLogic *logic = source ? source->Logic() : nullptr)
    logic->SetShareTotalsStale(false);
}

// Returns the kept adapter or makes one if the book knows the cross. Once made, it is returned
// without asking the book again, so a cross that has gone still has its adapter.
BlotterCross *DocumentGroupRowSource::FindCross(const std::string &key) {
  if (auto made = m_crosses.find(key); made != m_crosses.end())
    return made->second.get();
  OrderCommands *commands = m_sources.commands;
  CrossBook *book = commands ? commands->Ports().crosses : nullptr;
  // The key is cut at the first underscore: "AB_12_3" gives station "AB" and group "12_3". A key
  // without an underscore can't name a cross.
  const size_t cut = key.find('_');
  if (!book || cut == std::string::npos)
    return nullptr;
  const std::string station = key.substr(0, cut);
  const std::string group = key.substr(cut + 1);
  const std::optional<std::string> found = book->FindCross(station, group);
  if (!found)
    return nullptr;
  // The adapter shows the key the book answered with, while the map files it under the key the
  // caller asked for, so the same request finds it next time.
  auto cross = std::make_unique<Cross>(commands, *found, station, group);
  // Taken before the move, which empties the smart pointer. It points to the object on the heap
  // and stays good as the map grows.
  BlotterCross *row = cross.get();
  m_crosses.emplace(key, std::move(cross));
  return row;
}

BlotterSpray *DocumentGroupRowSource::FindSpray(const std::string &key) {
  if (auto made = m_sprays.find(key); made != m_sprays.end())
    return made->second.get();
  RouteGroupBook *book = m_sources.routeGroups;
  // A miss isn't remembered, so a spray that reaches the book later is found on a later call.
  if (!book || key.empty() || !book->FindSprayOrder(key))
    return nullptr;
  auto spray = std::make_unique<Spray>(*this, key);
  BlotterSpray *row = spray.get();
  m_sprays.emplace(key, std::move(spray));
  return row;
}

BlotterPing *DocumentGroupRowSource::FindPing(const std::string &key) {
  if (auto made = m_pings.find(key); made != m_pings.end())
    return made->second.get();
  RouteGroupBook *book = m_sources.routeGroups;
  // Asked just for existence, since the adapter needs nothing but the key.
  if (!book || key.empty() || !book->FindPingOrder(key))
    return nullptr;
  auto ping = std::make_unique<Ping>(key);
  BlotterPing *row = ping.get();
  m_pings.emplace(key, std::move(ping));
  return row;
}

// The manager keeps each order under its full name, its id is the key the
// row shows.
BlotterConditionalOrder &DocumentGroupRowSource::AdaptConditionalOrder(ConditionalOrder &order) {
  // Indexing adds an empty slot for a new key, which the next lines fill; for a known key the
  // existing adapter is used. One adapter per key means rows asking twice share the same object.
  auto &kept = m_conditionals[order.GetKey()];
  if (!kept)
    kept = std::make_unique<Conditional>(order, order.GetKey());
  return *kept;
}

BlotterConditionalOrder *DocumentGroupRowSource::FindConditionalOrder(const std::string &name) {
  // A known name is answered from the map without the manager, also after ForgetConditionalOrders,
  // when the adapter reads as cancelled.
  if (auto made = m_conditionals.find(name); made != m_conditionals.end())
    return made->second.get();
  ConditionalOrderManager *manager = m_sources.conditional;
  ConditionalOrder *order = manager && !name.empty() ? manager->FindOrder(name) : nullptr;
  return order ? &AdaptConditionalOrder(*order) : nullptr;
}

// Has to run before the manager's orders are destroyed, as the adapters hold plain pointers to
// them. The adapters themselves stay in the map, so pointers handed to rows remain valid.
void DocumentGroupRowSource::ForgetConditionalOrders() {
  for (auto &entry : m_conditionals)
    entry.second->Forget();
}

// --- DocumentGroupQuotes

Securities *DocumentGroupQuotes::Current() const {
  // The securities are asked for at each use and not kept, so the methods below follow the quote
  // source if it changes them.
  QuoteSources *quotes = m_sources.quotes;
  return quotes ? quotes->GetSecurities() : nullptr;
}

// The wrapper is built for this one call from the current securities and the window, and holds
// nothing afterwards. False when there are no securities.
bool DocumentGroupQuotes::Advise(const std::string &securityKey, const char *requester, uint64_t rowKey) {
  Securities *securities = Current();
  return securities && SecuritiesGroupQuotes(*securities, m_window).Advise(securityKey, requester, rowKey);
}

// Pass the same security key, requester and row key as in Advise. Without securities there is
// nothing to withdraw from, and the call does nothing.
void DocumentGroupQuotes::Unadvise(const std::string &securityKey, const char *requester, uint64_t rowKey) {
  if (Securities *securities = Current())
    SecuritiesGroupQuotes(*securities, m_window).Unadvise(securityKey, requester, rowKey);
}

std::optional<GroupSecurityFigures> DocumentGroupQuotes::GetFigures(const std::string &securityKey) {
  Securities *securities = Current();
  // No securities gives nullopt, which a caller can tell apart from figures that happen to be
  // zero.
  if (!securities)
    return std::nullopt;
  return SecuritiesGroupQuotes(*securities, m_window).GetFigures(securityKey);
}

olvSecurityKeyKind DocumentGroupQuotes::GetKeyKind(const std::string &securityKey) {
  Securities *securities = Current();
  // Without securities a key can't be classified, so it counts as kOther.
  if (!securities)
    return olvSecurityKeyKind::kOther;
  return SecuritiesGroupQuotes(*securities, m_window).GetKeyKind(securityKey);
}

const CurrencyHost *DocumentGroupQuotes::GetCurrencies() {
  Securities *securities = Current();
  return securities ? SecuritiesGroupQuotes(*securities, m_window).GetCurrencies() : nullptr;
}

} // namespace qel
