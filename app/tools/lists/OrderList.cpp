/*
 * Sorts orders into groups by the list id they carry and keeps, for each symbol in a group, share
 * and money figures summed over its attached orders. An order enters through the collection, which
 * finds or makes its group; the group finds or makes the item, the item recounts its orders, and a
 * change is posted to the group's windows. Groups also arise from a caller or an incoming message,
 * and the three ways share one daily allowance. Ids made here are recorded both in the station's
 * settings and in a set held by the collection. Requests and cancels leave through the host.
 */
#include "app/tools/lists/OrderList.h"

#include <algorithm>
#include <utility>

#include <fmt/printf.h>

#include "app/foundation/GroupKey.h"
#include "app/foundation/LetterCodes.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/ListItems.h"
#include "app/tools/lists/ListServices.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kOrderListSource = "orderList.cpp";
// Three free letters give 26 * 26 * 26 = 17576 ids, more than the daily allowance of new groups.
constexpr const char *kFirstOrderListId = "IAAA";
constexpr const char *kLastOrderListId = "IZZZ";
// Stored as the next id once the last was handed out: no id is left today.
constexpr const char *kOrderListIdsUsedUp = "IZZZZ";

// Exactly four characters, so the five-letter mark for a used-up series does not pass as an id.
// MakeOrderListID relies on this and looks for the mark first.
bool IsOrderListId(const std::string &id) {
  return id.size() == 4 && id[0] == 'I' &&
         std::all_of(id.begin() + 1, id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// RefreshFromOrders below sums the attached orders without asking whether one is a child, in step
// with countsChildOrders.
constexpr ListItemKind kOrderListItemKind{.traceSource = kOrderListSource,
                                          .className = "OrderListItem",
                                          .countsChildOrders = true,
                                          .unsetSideMatchesAll = true};

} // namespace

// ---- OrderListItem

OrderListItem::OrderListItem() : ListItem(kOrderListItemKind) {}

// The order is attached before the recount so that its shares are in the sums. The target only
// grows here: with a target of 100, fresh orders of 300 lift it to 300 and fresh orders of 50
// leave it. The result speaks for the recounted figures and not for the target.
bool OrderListItem::AddOrder(DotOrder &order, OrderList &group) {
  const int64_t fresh = AttachOrder(order, group.m_sideConflict);
  const bool changed = RefreshFromOrders();
  if (static_cast<double>(fresh) > m_targetQuantity)
    m_targetQuantity = static_cast<double>(fresh);
  return changed;
}

// Counts from zero on each call instead of adding differences, so an order handed in again is not
// counted twice. With a buy of 100, 40 executed at 10, and an opposing sell of 50, 20 executed at
// 11, the sums are 50 sent, 30 open, 20 executed and a value of 400 - 220 = 180.
bool OrderListItem::RefreshFromOrders() {
  int64_t sent = 0;
  int64_t open = 0;
  int64_t executedSum = 0;
  int64_t cancelledSum = 0;
  double value = 0;
  // Starts from the text already held, so an item without orders keeps it; otherwise the last
  // order in m_orders decides.
  std::string priceText = m_priceText;
  for (DotOrder *order : m_orders) {
    const int64_t sign = SignOf(*order);
    const int64_t quantity = order->GetQuantity();
    const ListOrderDone done = ListOrderDoneOf(*order);
    sent += sign * quantity;
    open += sign * (quantity - done.executed - done.cancelled);
    executedSum += sign * done.executed;
    cancelledSum += sign * done.cancelled;
    value += static_cast<double>(sign * done.executed) * done.averagePrice;
    priceText = order->GetPriceText();
  }
  // The sums run in 64 bits and are checked before any field is written. One figure beyond 32 bits
  // leaves the whole item as it was, never a mix of old and new, and the caller sees no change.
  if (!std::in_range<int32_t>(sent) || !std::in_range<int32_t>(open) || !std::in_range<int32_t>(executedSum) ||
      !std::in_range<int32_t>(cancelledSum)) {
    BugOutLog(1, kOrderListSource, __LINE__, "OrderListItem::RefreshFromOrders(%s) a figure is out of range",
              m_forms.symbol.c_str());
    return false;
  }
  // The value can be compared exactly because the same orders added in the same sequence give the
  // same double. Returning here keeps m_lastChange still and spares the windows a message when
  // nothing moved.
  if (sent == m_todayQuanSent && executedSum == m_todayQuanExec && cancelledSum == m_QuanCan && open == m_openQuan &&
      value == m_todayValueExec && priceText == m_priceText)
    return false;
  m_todayQuanSent = static_cast<int32_t>(sent);
  m_todayQuanExec = static_cast<int32_t>(executedSum);
  m_QuanCan = static_cast<int32_t>(cancelledSum);
  m_openQuan = static_cast<int32_t>(open);
  m_todayValueExec = value;
  m_priceText = priceText;
  m_lastChange = plat::GetSystemTimeAsFileTime();
  return true;
}

// ---- OrderList

OrderList::OrderList(OrderListCollection *owner) : m_owner(owner) {}

OrderList::~OrderList() = default;

// The owner is kept, so a cleared group can still make an id. Its windows are dropped and must
// register again to hear of changes. The empty branch also tells FindOrCreateForOrder to fill in
// the group's identity from the next order that reaches it.
void OrderList::Clear() {
  m_key.clear();
  m_Branch.clear();
  m_StationID.clear();
  m_id.clear();
  m_listTime = 0;
  m_title.clear();
  m_Account.clear();
  m_orderExtra.clear();
  m_sideConflict = false;
  m_changeParam = -1;
  m_items.clear();
  m_totals = ListTotals{};
  m_windows.clear();
  m_destinations.clear();
  m_destinationList.clear();
}

OrderListItem *OrderList::FindItem(const std::string &symbol) const { return FindListItem(m_items, symbol); }

OrderListItem *OrderList::AddItem(const std::string &symbol, double targetQuantity) {
  return AddListItem(m_items, symbol, targetQuantity);
}

void OrderList::AddOrder(DotOrder &order, Securities *securities) {
  // Taken from the first order that yields a time; later orders do not move it.
  if (m_listTime == 0)
    m_listTime = ListTimeOfOrder(order);
  const std::string symbol = order.GetDisplaySymbol();
  OrderListItem *item = FindItem(symbol);
  if (!item) {
    item = AddItem(symbol, order.GetQuantity());
    // Without an item the order is not attached, and its route is not noted either.
    if (!item)
      return;
    item->m_side = SideFromOrderText(order.GetSide(), order.IsToCover());
    // A first value only: the recount in item->AddOrder below puts the sum over the attached
    // orders in its place.
    item->m_todayQuanSent = order.GetQuantity();
    item->m_ClOrdId = order.GetClOrdId();
    if (securities)
      item->m_security = securities->FindOrAdd(item->GetSecuritySymbol(), m_key.c_str(), 0, false);
  }
  if (item->AddOrder(order, *this))
    OnChange();
  // Routes are told apart by their first 15 characters. A new one is appended in order of arrival,
  // so "B" followed by "A" gives "B;A" here, where SetDestinations would rebuild the text as
  // "A;B".
  const std::string route = order.GetRoute().substr(0, 15);
  if (m_destinations.insert(route).second) {
    if (!m_destinationList.empty())
      m_destinationList += ';';
    m_destinationList += route;
  }
}

ListStation *OrderList::Station() const { return m_owner ? &m_owner->Station() : nullptr; }

void OrderList::RecalculateTotals() { RecalculateListTotals(m_items, m_totals, Station()); }

void OrderList::ComputeTargetValues() { ComputeListTargetValues(m_items, m_totals, Station()); }

int64_t OrderList::CountOrders() const {
  int64_t count = 0;
  for (const auto &[key, item] : m_items)
    count += static_cast<int64_t>(item->m_orders.size());
  return count;
}

void OrderList::RegisterWindow(plat::WindowId window) { RegisterListWindow(m_windows, window); }

void OrderList::RemoveWindow(plat::WindowId window) { RemoveListWindow(m_windows, window); }

// Totals are brought up to date before the post, so a window that reads them on receipt finds the
// new ones. With no window registered they are not computed at all, and a reader must call
// RecalculateTotals first.
void OrderList::OnChange() {
  if (m_windows.empty())
    return;
  RecalculateTotals();
  ComputeTargetValues();
  PostListChange(
      m_windows, Station(),
      {.traceSource = kOrderListSource, .className = "OrderList", .key = &m_key, .changeParam = m_changeParam});
}

// A key once set is returned unchanged, even if the branch or station is altered later. When no id
// can be made the result is empty, and the next call tries again.
std::string OrderList::GetListID() {
  if (m_id.empty())
    m_id = MakeOrderListID();
  if (m_key.empty() && !m_id.empty())
    m_key = FormatGroupKey(m_Branch, m_StationID, m_id);
  return m_key;
}

// The settings carry the series across a restart, and the collection's set guards the ids of this
// run. If today's stored id is "IAAC" and the set already holds it, "IAAD" is handed out and
// "IAAE" stored as the next. A stored day other than today starts again at "IAAA".
std::string OrderList::MakeOrderListID() {
  if (!m_owner) {
    BugOutLog(1, kOrderListSource, __LINE__, "OrderList::MakeOrderListID() - Could not get doc");
    return {};
  }
  ListStation &station = m_owner->Station();
  const std::string today = LiztSettingsDate();
  const std::string storedDay = station.ReadSetting("OrderList", "GroupIDDate", "");
  std::string candidate = station.ReadSetting("OrderList", "GroupID", kFirstOrderListId);
  // The mark counts only on the day it was stored. It has to be recognised before the test of the
  // id's form, which it fails; otherwise the series would start over on the same day.
  const bool usedUp = storedDay == today && candidate == kOrderListIdsUsedUp;
  if (!usedUp && (storedDay != today || !IsOrderListId(candidate)))
    candidate = kFirstOrderListId;
  // One set serves the groups of a collection, and nothing here empties it on a new day. A run
  // that goes past midnight starts at "IAAA" again and steps over the ids it gave out the day
  // before.
  std::set<std::string> &assigned = m_owner->AssignedIds();
  // Ids of this run are passed over, up to the series' last.
  while (!usedUp && assigned.count(candidate) != 0 && candidate != kLastOrderListId)
    candidate = NextLetterCode(candidate);
  // The search stops at the last id whether that one is free or not, so it has to be looked up
  // once more here.
  if (usedUp || assigned.count(candidate) != 0) {
    BugOutLog(4, kOrderListSource, __LINE__,
              "OrderList::MakeOrderListID() Already assigned last Order List ID '%s', no available IDs",
              kLastOrderListId);
    return {};
  }
  const std::string next = candidate == kLastOrderListId ? kOrderListIdsUsedUp : NextLetterCode(candidate);
  BugOutLog(4, kOrderListSource, __LINE__, "OrderList::MakeOrderListID() assigned '%s', next available ID is '%s'",
            candidate.c_str(), next.c_str());
  // Stored before the id is returned, so a restart later that day goes on after it.
  station.WriteSetting("OrderList", "GroupID", next);
  station.WriteSetting("OrderList", "GroupIDDate", today);
  assigned.insert(candidate);
  return candidate;
}

std::string OrderList::SetDestinations(const std::set<std::string> &destinations) {
  m_destinations = destinations;
  m_destinationList.clear();
  for (const std::string &route : m_destinations) {
    if (!m_destinationList.empty())
      m_destinationList += ';';
    m_destinationList += route;
  }
  return m_destinationList;
}

// ---- OrderListCollection

OrderListCollection::OrderListCollection(ListStation &station, OrderListHost &host)
    : m_station(station), m_host(host) {}

OrderListCollection::~OrderListCollection() = default;

OrderList *OrderListCollection::Find(const std::string &branch, const std::string &station,
                                     const std::string &id) const {
  auto it = m_lists.find(FormatGroupKey(branch, station, id));
  return it == m_lists.end() ? nullptr : it->second.get();
}

// A name without a dot is looked up whole, since substr reads the missing position as the end of
// the text; "X.3" looks up "X".
OrderList *OrderListCollection::FindByName(const std::string &name) const {
  auto it = m_lists.find(name.substr(0, name.find('.')));
  return it == m_lists.end() ? nullptr : it->second.get();
}

// Each true result uses a place that is not given back, so callers first make sure the group is
// not already held. The 10000th group of a day still gets its place and the next is turned away;
// the first call on another day starts the count at zero.
bool OrderListCollection::TakeNewGroupPlace() {
  const std::string today = LiztSettingsDate();
  if (today != m_capDay) {
    m_capDay = today;
    m_groupsToday = 0;
    m_capLogged = false;
  }
  if (m_groupsToday >= kMaxOrderListsPerDay) {
    if (!m_capLogged)
      BugOutLog(1, kOrderListSource, __LINE__,
                "OrderListCollection: %d order lists made today, further new order-list ids are ignored",
                m_groupsToday);
    m_capLogged = true;
    return false;
  }
  ++m_groupsToday;
  return true;
}

// The pointer comes by reference because ownership passes only when the group is filed. If the key
// is already held or no place is left, the caller still owns its group and must go on with the one
// returned, if any.
OrderList *OrderListCollection::Add(std::unique_ptr<OrderList> &group) {
  if (!group)
    return nullptr;
  // The owner must be set before GetListID, which needs the collection to make an id.
  group->SetOwner(this);
  const std::string key = group->GetListID();
  if (key.empty())
    return nullptr;
  if (auto it = m_lists.find(key); it != m_lists.end())
    return it->second.get();
  if (!TakeNewGroupPlace())
    return nullptr;
  // Taken before the move, which leaves the caller's pointer null.
  OrderList *added = group.get();
  m_lists.emplace(key, std::move(group));
  return added;
}

void OrderListCollection::OnOrderListMessage(std::string_view text) {
  dov::CZovevFIX message;
  if (message.ParseOrder(text, false) < 1) {
    // The text is a view without a promised end mark, so its length is passed to the format.
    BugOutLog(4, kOrderListSource, __LINE__, "OrderListCollection::OnOrderListMessage parse failed for '%.*s'\n",
              static_cast<int>(text.size()), text.data());
    return;
  }
  const std::string listId = message.GetFieldText(dov::tag::kListID);
  // Two lookups are needed, because FindByName cuts at the first dot while a group made below is
  // filed under the whole text. With an id such as "X.1" the first lookup searches for "X", and
  // without the second a repeated message would take another place from the day's allowance.
  if (listId.empty() || FindByName(listId) || m_lists.count(listId) != 0)
    return;
  if (!TakeNewGroupPlace())
    return;
  auto group = std::make_unique<OrderList>(this);
  // Branch and account are not filled in from the message. They stay empty until an order with the
  // same key arrives and FindOrCreateForOrder completes them.
  group->m_id = listId;
  group->m_key = listId;
  m_lists.emplace(listId, std::move(group));
}

OrderList *OrderListCollection::FindOrCreateForOrder(DotOrder &order) {
  const std::string id = order.GetOrderListID();
  if (id.empty())
    return nullptr;
  const std::string branch = order.GetBranch();
  const std::string station = order.GetStationID();
  const std::string key = FormatGroupKey(branch, station, id);
  if (key.empty())
    return nullptr;
  OrderList *group = nullptr;
  // An order for a group already held takes no place, so groups go on receiving orders after the
  // day's allowance is used up.
  if (auto it = m_lists.find(key); it != m_lists.end()) {
    group = it->second.get();
  } else {
    if (!TakeNewGroupPlace())
      return nullptr;
    auto made = std::make_unique<OrderList>(this);
    made->m_Branch = branch;
    made->m_StationID = station;
    made->m_id = id;
    made->m_Account = order.GetAccount();
    made->m_orderExtra = order.GetCustomerExtraU();
    made->m_key = key;
    group = made.get();
    m_lists.emplace(key, std::move(made));
  }
  // True for a group made from a message or emptied by Clear; a group made just above from an
  // order with a branch skips this.
  if (group->m_Branch.empty()) {
    group->m_Branch = branch;
    group->m_id = id;
    group->m_Account = order.GetAccount();
    group->m_key = key;
  }
  // Runs once the key is in place, because OrderList::AddOrder passes it along when it looks up a
  // new item's security. The title comes after it so that its count includes this order.
  group->AddOrder(order, m_securities);
  group->m_title = fmt::sprintf("ORDER LIST - %ld ORDERS", static_cast<long>(group->CountOrders()));
  return group;
}

std::optional<RouterListRequest> OrderListCollection::MakeRequest(OrderList *group, RouterListRequestKind kind) {
  if (!group)
    return std::nullopt;
  // Routes and id come from the group, but branch and trade date are those of the host sending the
  // request.
  RouterListRequest request{.kind = kind,
                            .destinations = group->GetDestinations(),
                            .listId = group->m_id,
                            .branch = m_host.GetBranch(),
                            .tradeDate = m_host.GetTradeDate()};
  dov::GetNewYorkSystemTime(request.newYork);
  return request;
}

bool OrderListCollection::SendRequest(OrderList &group, RouterListRequestKind kind) {
  const std::optional<RouterListRequest> request = MakeRequest(&group, kind);
  if (!request || request->destinations.empty())
    return false;
  // A refusal is logged; any other code than kSent also gives false, without a log line here.
  const int code = m_host.SendListRequest(*request);
  if (code == RouterOutbox::kRefused)
    BugOutLog(4, kOrderListSource, __LINE__, "OrderListCollection: cannot create %s request for order list %s.",
              kind == RouterListRequestKind::kExecute ? "execution" : "cancel", group.m_id.c_str());
  return code == RouterOutbox::kSent;
}

bool OrderListCollection::SendExecuteRequest(OrderList &group) {
  return SendRequest(group, RouterListRequestKind::kExecute);
}

bool OrderListCollection::SendCancelRequest(OrderList &group) {
  return SendRequest(group, RouterListRequestKind::kCancel);
}

void OrderListCollection::CancelOrderList(OrderList *group) {
  if (!group)
    return;
  // The orders to cancel are gathered first: a cancel may change the items.
  std::vector<DotOrder *> open;
  // An order qualifies with shares left to trade and no cancel under way: one with 100 left and
  // 100 pending cancel is passed over, so it is not cancelled a second time.
  for (const auto &[key, item] : group->Items())
    for (DotOrder *order : item->m_orders)
      if (order->GetLeavesQuantity() > 0 && order->GetPendingCancelQuantity() <= 0)
        open.push_back(order);
  for (DotOrder *order : open)
    m_host.CancelOrder(*order);
}

} // namespace qel
