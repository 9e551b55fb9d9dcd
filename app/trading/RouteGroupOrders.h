#pragma once
// Spray and ping orders as the blotter shows them: the child orders of one
// group id ("K" spray, "F" ping), gathered under the key station "_" group id
// so that they are cancelled together. The children are held by their order
// keys, never by address: an order the collection no longer answers reads
// as absent.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qel {

class DotOrder;

// What a cancel of the whole group asks of the station.
class RouteGroupCancelHost {
public:
  virtual ~RouteGroupCancelHost() = default;
  virtual bool AskYesNo(const std::string &question) = 0;
  // Null when the collection holds no order under the key.
  virtual DotOrder *FindOrderByKey(const std::string &orderKey) = 0;
  // The document's cancel of one order, without its own confirmation.
  virtual void CancelOrderUnconfirmed(DotOrder &order) = 0;
};

// The choices of the multi-order change-customer dialog.
struct RouteGroupCustomerChoice {
  // None: "<NO CHANGE>", each order keeps its own account.
  std::optional<std::string> account;
  std::string basis;      // "TABLE", "PERSHARE" or "TOTAL"; empty: "TABLE"
  std::string rep;        // empty: "NOREP"
  std::string commission; // empty: "NOCOMMISSION"
};

// A customer record's facts the change rules read.
struct RouteGroupCustomerFacts {
  std::string company;
  bool inHouse = false;
};

// What a change of customer of the whole group asks of the station.
class RouteGroupCustomerHost {
public:
  virtual ~RouteGroupCustomerHost() = default;
  // The dialog, run modally with its open/close choice hidden; none when
  // it was not answered OK.
  virtual std::optional<RouteGroupCustomerChoice> RunChangeCustomerMulti() = 0;
  virtual DotOrder *FindOrderByKey(const std::string &orderKey) = 0;
  // The blotter's test before its own change of customer.
  virtual bool IsAllocated(DotOrder &order) = 0;
  // None when the account has no customer record.
  virtual std::optional<RouteGroupCustomerFacts> FindCustomer(const std::string &account) = 0;
  // An in-house desk branch, or a trader with the in-house change right.
  virtual bool MayChangeInHouse() = 0;
  // Sends the change (ex-customer "NOEXCUST", open/close unset); true when
  // it left.
  virtual bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                                  const std::string &rep, const std::string &commission) = 0;
  // The ping route still running under the group id takes the account for
  // the destinations still to come.
  virtual void SetPingRouteAccount(const std::string &groupId, const std::string &account) = 0;
};

class RouteGroupOrder {
public:
  explicit RouteGroupOrder(std::string key) : m_key(std::move(key)) {}
  virtual ~RouteGroupOrder() = default;
  RouteGroupOrder(const RouteGroupOrder &) = delete;
  RouteGroupOrder &operator=(const RouteGroupOrder &) = delete;

  const std::string &GetOrderID() const { return m_key; }
  // Child order keys in the order they were filed.
  const std::vector<std::string> &Children() const { return m_children; }
  // Files the child once; false (and nothing changes) when it is already in.
  bool AddChild(const std::string &orderKey);

  // Changes the customer of every child that may be changed; a child whose
  // change left takes the new account locally too (a refused one keeps its
  // own, so the station never shows an account the router did not hear
  // of). Answers the children sent.
  int ChangeCustomer(RouteGroupCustomerHost &host) const;

protected:
  // Asks the question; on yes cancels every child that still has shares
  // open and no cancel under way, in the order they were filed.
  void CancelChildren(const char *question, RouteGroupCancelHost &host) const;
  // Ping orders hand the new account on to the destinations still to come.
  virtual bool IsPing() const { return false; }

private:
  std::string m_key;
  std::set<std::string> m_childSet;
  std::vector<std::string> m_children;
};

// One order sprayed over several routes at once.
class SprayOrder final : public RouteGroupOrder {
public:
  using RouteGroupOrder::RouteGroupOrder;
  // The sum of the children's order quantities, each counted once.
  int64_t GetQuantity() const { return m_quantity; }
  bool AddChild(const std::string &orderKey, int32_t quantity);
  void ConfirmCancel(RouteGroupCancelHost &host) const { CancelChildren("Cancel Spray order?", host); }

private:
  int64_t m_quantity = 0;
};

// One order offered to several destinations in turn.
class PingOrder final : public RouteGroupOrder {
public:
  using RouteGroupOrder::RouteGroupOrder;
  void ConfirmCancel(RouteGroupCancelHost &host) const { CancelChildren("Cancel Ping order?", host); }

protected:
  bool IsPing() const override { return true; }
};

// The ping orders of the day by key. The ids of ping orders the document
// hands out live with the document's ping routes; MarkIdUsed tells it.
class PingManager {
public:
  using MarkUsed = std::function<bool(const std::string &groupId)>;
  PingManager() = default;
  explicit PingManager(MarkUsed markUsed) : m_markUsed(std::move(markUsed)) {}

  bool MarkIdUsed(const std::string &groupId) { return m_markUsed ? m_markUsed(groupId) : false; }
  // Files the order under its key; an order already filed stays and is
  // answered. Null in, null out.
  PingOrder *AddOrder(std::unique_ptr<PingOrder> order);
  PingOrder *FindOrder(const std::string &key) const;

private:
  MarkUsed m_markUsed;
  std::map<std::string, std::unique_ptr<PingOrder>> m_orders;
};

class SprayManager;

// The key a spray or ping child order is filed under: the station the order
// is grouped by, "_" and its group id (the blotter's key of its row).
std::string RouteGroupKey(DotOrder &order);
// Files an order the blotter adds or refreshes by the first letter of its
// group id: "K" with the spray orders (children of parent orders are not
// filed), "F" with the ping orders; the group id is marked used so a
// restarted station never hands it out again. False when the order is
// neither.
// Without a spray manager (before the document makes it) spray orders are
// not filed.
bool FileRouteGroupOrder(DotOrder &order, SprayManager *sprays, PingManager &pings);

// The spray and ping orders of the day as the blotter files and finds them.
class RouteGroupBook {
public:
  virtual ~RouteGroupBook() = default;
  // Every order the blotter adds or refreshes.
  virtual void FileOrder(DotOrder &order) = 0;
  // By key (station "_" group id); null when none is filed.
  virtual SprayOrder *FindSprayOrder(const std::string &key) = 0;
  virtual PingOrder *FindPingOrder(const std::string &key) = 0;
};

} // namespace qel
