#pragma once
// Order-list groups: orders that the router treats as one list because each
// carries the group's id in tag 66. A group is executed and cancelled with
// one message of type "L" or "K"; the blotter shows it as one row. Groups are
// made by the option chain's sweep, for every received order with tag 66 and
// for every incoming list-execute message. A group has no file: after a
// restart the day's replayed orders build it again. User-interface thread
// only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"
#include "app/tools/lists/ListItem.h"
#include "app/tools/lists/ListTotals.h"
#include "app/tools/lists/ListWindows.h"
#include "app/tools/lists/Lizt.h"

namespace qel {

class ListStation;
class OrderList;
class OrderListCollection;
class OrderListHost;
class Securities;

// New groups a day at most: an id beyond is ignored (logged once a day).
inline constexpr int32_t kMaxOrderListsPerDay = 10000;

class OrderListItem final : public ListItem {
public:
  OrderListItem();
  // Attaches the order (once) and refreshes; true when the item's order
  // figures changed.
  bool AddOrder(DotOrder &order, OrderList &group);
  bool RefreshFromOrders();
  // A group keeps no prior days and no benchmark.
  ListItemExtras Extras() const { return {}; }
};

class OrderList {
public:
  // owner (not owned) may be null; such a group makes no id and posts
  // nothing.
  explicit OrderList(OrderListCollection *owner);
  ~OrderList();
  OrderList(const OrderList &) = delete;
  OrderList &operator=(const OrderList &) = delete;

  void Clear();
  OrderListItem *FindItem(const std::string &symbol) const;
  OrderListItem *AddItem(const std::string &symbol, double targetQuantity);
  const std::map<std::string, std::unique_ptr<OrderListItem>> &Items() const { return m_items; }
  void AddOrder(DotOrder &order, Securities *securities);
  void RecalculateTotals();
  void ComputeTargetValues();
  const ListTotals &Totals() const { return m_totals; }
  int64_t CountOrders() const;

  void RegisterWindow(plat::WindowId window);
  void RemoveWindow(plat::WindowId window);
  void OnChange();
  const std::vector<ListWindow> &Windows() const { return m_windows; }

  // The key; an id is made first when the group has none.
  std::string GetListID();
  // The day's next order-list id, "IAAA" to "IZZZ"; empty when none is
  // left or there is no collection.
  std::string MakeOrderListID();
  const std::string &GetDestinations() const { return m_destinationList; }
  // The routes, joined by ";" in their sorted order.
  std::string SetDestinations(const std::set<std::string> &destinations);

  OrderListCollection *Owner() const { return m_owner; }
  void SetOwner(OrderListCollection *owner) { m_owner = owner; }

  std::string m_key;
  std::string m_Branch;
  std::string m_StationID;
  std::string m_id; // tag 66
  plat::FileTime m_listTime = 0;
  std::string m_title;
  std::string m_Account;
  std::string m_orderExtra;
  bool m_sideConflict = false;
  int16_t m_changeParam = -1;

private:
  // The owner's station; null without an owner.
  ListStation *Station() const;

  OrderListCollection *m_owner;
  std::map<std::string, std::unique_ptr<OrderListItem>> m_items;
  ListTotals m_totals;
  std::vector<ListWindow> m_windows;
  std::set<std::string> m_destinations;
  std::string m_destinationList;
};

class OrderListCollection {
public:
  // Neither is owned; both outlive the collection.
  OrderListCollection(ListStation &station, OrderListHost &host);
  ~OrderListCollection();
  OrderListCollection(const OrderListCollection &) = delete;
  OrderListCollection &operator=(const OrderListCollection &) = delete;

  void SetSecurities(Securities *securities) { m_securities = securities; }
  ListStation &Station() const { return m_station; }

  OrderList *Find(const std::string &branch, const std::string &station, const std::string &id) const;
  // The group under the text before its first ".".
  OrderList *FindByName(const std::string &name) const;
  // Files the group under its key unless one is held there; the group held,
  // or null when no key can be made or the day's groups are used up.
  OrderList *Add(std::unique_ptr<OrderList> &group);
  const std::map<std::string, std::unique_ptr<OrderList>> &Lists() const { return m_lists; }

  // A message of type "L": its tag 66 names a group, made when unknown.
  void OnOrderListMessage(std::string_view text);
  // The group of an order with tag 66, made on its first order.
  OrderList *FindOrCreateForOrder(DotOrder &order);

  // The execute and cancel requests of a group, to the group's routes, at
  // the New York time of the request; none without a group.
  std::optional<RouterListRequest> MakeRequest(OrderList *group, RouterListRequestKind kind);
  // The request sent to the group's routes; false when the group has no
  // routes, or the router's door or the router refused it.
  bool SendExecuteRequest(OrderList &group);
  bool SendCancelRequest(OrderList &group);
  // Cancels every open order of the group without a pending cancel.
  void CancelOrderList(OrderList *group);

  // The ids this run handed out: never given twice.
  std::set<std::string> &AssignedIds() { return m_assignedIds; }

private:
  bool SendRequest(OrderList &group, RouterListRequestKind kind);
  // Counts a group made today; false (logged once a day) past the cap.
  bool TakeNewGroupPlace();

  ListStation &m_station;
  OrderListHost &m_host;
  std::map<std::string, std::unique_ptr<OrderList>> m_lists;
  Securities *m_securities = nullptr;
  std::set<std::string> m_assignedIds;
  std::string m_capDay;
  int32_t m_groupsToday = 0;
  bool m_capLogged = false;
};

} // namespace qel
