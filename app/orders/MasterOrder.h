#pragma once
// A parent order that the station does not send whole: the trader or a
// strategy works it through child orders, each a real order of its own. The
// parent holds its children in the order they were made and by name; the
// child's order carries the "Y-" item with the child's name (the parent's
// name, "." and the child number), from which parent and child are found
// again, also when the router replays the day.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/SlaveOrderParams.h"

namespace qel {

class DotOrder;
class MasterOrder;
class OrderHost;
class SlaveOrder;

// The child "Y-" value keeps at most 19 characters; the "SI" value 3 base-64
// characters, so strategy keys up to 262143.
inline constexpr size_t kChildNameWidth = 19;
inline constexpr int32_t kMaxStrategyKey = 262143;

// What the parent asks of the manager that owns it: the sends, cancels and
// re-prices of its children, and the program's strategy key counter.
class ParentOrderSender {
public:
  virtual ~ParentOrderSender() = default;
  virtual SlaveOrder *SendNewOrder(MasterOrder &parent, SlaveOrderParams &params) = 0;
  virtual bool CancelSlave(SlaveOrder &child) = 0;
  virtual SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) = 0;
  // Strategies made later take keys above this one.
  virtual void RaiseStrategyKey(int32_t key) = 0;
};

// A strategy working a parent, as far as the parent sees it; the strategy
// engine owns it.
class ParentStrategy {
public:
  enum State : int32_t { kPaused = 3, kDone = 4, kForeign = 5, kRemoved = 6 };
  virtual ~ParentStrategy() = default;
  virtual int32_t GetKey() const = 0;
  virtual std::string GetName() const = 0;
  virtual int32_t GetState() const = 0;
  virtual void ChangeState(int32_t state) = 0;
  virtual double GetProgressValue() const = 0;
  virtual void OnOrderDataChange(SlaveOrder &child, int32_t key) = 0;
  // Ends the strategy for good: Removed, its children cancelled when asked,
  // off its parent and its host; the strategy is gone afterwards.
  virtual void Delete(bool cancelChildren) = 0;
  // Shows the strategy's alert box about its parent order, which holds the
  // strategy still while it is open; false when there is none to show.
  virtual bool ShowAlertBox(const std::string & /*caption*/, const std::string & /*text*/) { return false; }
};

class MasterOrder {
public:
  // host: the document whose securities price a market child (null: none).
  MasterOrder(std::string name, std::string symbol, std::string side, OrderHost *host = nullptr);
  // From the parent-queue order: its name, display symbol and side.
  MasterOrder(DotOrder &order, OrderHost *host);
  virtual ~MasterOrder();
  MasterOrder(const MasterOrder &) = delete;
  MasterOrder &operator=(const MasterOrder &) = delete;

  const std::string &GetName() const { return m_name; }
  const std::string &GetSymbol() const { return m_symbol; }
  // The parent's side text; its first character decides buy ('B') or sell ('S').
  const std::string &GetSide() const { return m_side; }
  const std::string &GetKey() const { return m_key; }

  // The parent order's price text ("MKT", "MKT CLO", a stop form, a number);
  // the order's own once bound, else what was set.
  std::string GetPriceText() const;
  void SetPriceText(const std::string &text) { m_priceText = text; }
  // The limit price of the price text; 0 for market forms, without a price
  // text or when it does not parse.
  double GetLimitPrice() const;

  // Whether a child at this price needs the trader's confirmation: true when
  // the price (a market price taken from the parent's security) with the
  // discretion item's offset ("I-5Q": 5 cents) lies beyond the parent's
  // limit. A zero price, an unknown side and a missing document count as
  // outside; a parent priced MKT or STP never has a child outside.
  bool IsPriceOutsideLimit(const std::string &priceText, const std::string &offsetItem) const;
  bool IsPriceBeyondLimit(double price, const std::string &offsetItem) const;

  // The parent-queue order the parent stands for; null until it is bound.
  DotOrder *GetOrder() const { return m_order; }
  void SetOrder(DotOrder *order) { m_order = order; }
  ParentOrderSender *GetManager() const { return m_manager; }
  // The parent's and its children's orders forget them (before the parent
  // goes while the orders stay).
  void ReleaseOrderLinks();
  void SetManager(ParentOrderSender *manager) { m_manager = manager; }

  // Quantities over the children, kept between reads; kNotComputed makes
  // the next read work them out again.
  static constexpr int32_t kNotComputed = -1;
  struct CachedQuantities {
    int32_t cancelled = kNotComputed;
    int32_t executed = kNotComputed;
    int32_t executedAtOpen = kNotComputed;
  };
  CachedQuantities &Cached() { return m_cached; }
  const CachedQuantities &Cached() const { return m_cached; }
  void InvalidateCachedQuantities() { m_cached = CachedQuantities{}; }
  // A cancel is pending for all that is left: once no day child is open the
  // parent's cancelled quantity reads as total minus executed. Never cleared
  // once set.
  bool IsCancelAllPending() const { return m_cancelAllPending; }
  void SetCancelAllPending() { m_cancelAllPending = true; }

  // --- children
  // Files the child (taking ownership), numbering and naming it; a child
  // already filed stays as it is.
  SlaveOrder *AddSlave(std::unique_ptr<SlaveOrder> child);
  SlaveOrder *FindSlaveByName(const std::string &name) const;
  // The child of the order, bound to it when it was pending; null when none.
  SlaveOrder *FindSlave(DotOrder &order);
  SlaveOrder *FindOrAddSlave(DotOrder &order);
  // Unfiles and frees the child when it is the last one made.
  bool RemoveLastSlave(SlaveOrder &child);
  const std::vector<std::unique_ptr<SlaveOrder>> &GetSlaves() const { return m_children; }
  bool HasSlave(const SlaveOrder &child) const;
  // A child order changed: the caches go and the child's strategy hears of it.
  void OnSlaveUpdate(SlaveOrder &child);

  // --- quantities
  int32_t GetTotalQuantity();
  int32_t GetExecutedQuantity();
  int32_t GetExecutedQuantityOnOpen();
  int32_t GetCancelledQuantity();
  int32_t GetLeavesQuantity();
  int32_t GetMasterOpenQuantity();
  int32_t GetOpenQuantityOnOpen();
  int32_t GetOpenQuantityOnClose();
  int32_t GetOpenQuantityOnCloseBySlave();
  int32_t GetOpenQuantityIntraday();
  int32_t GetPendingCancelQuantity();
  int32_t GetUnsentSlaveQuantity();
  // Parent open less pending cancels, executions and intraday open; may be
  // negative.
  int32_t GetAvailableQuantity();
  double GetExecutedValue();
  int64_t GetOrderTimeStamp();
  // Minus the number of the parent order's cancel entries (admin outs)
  // stamped later than hhmmss; 0 without the order or such entries.
  int32_t GetRecentCancelCount(int32_t hhmmss) const;

  // --- cancels and prices
  // Q = 0 cancels the parent, Q > 0 reduces it to Q, Q = -1 with a price
  // re-prices it. Appends to out and returns its size.
  size_t BuildListOfSlavesToCancel(int32_t quantity, double price, std::vector<SlaveOrder *> &out);
  // The open quantity that cancels were sent for.
  int32_t CancelListOfSlaves(const std::vector<SlaveOrder *> &children);
  bool CancelOrder(SlaveOrder &child);
  void CancelAllSlaves();
  // "MKT" in any case is market; a text beginning with a digit its number;
  // anything else does nothing.
  SlaveOrder *ChangeSlavePrice(SlaveOrder &child, const std::string &text);
  // Asks the trader for the child's new price (the change-price dialog over
  // the child's order, filled with its price text; nullopt: cancelled) and
  // re-prices it with a non-empty answer. Nothing unless the child's order
  // has leaves.
  using PricePrompt = std::function<std::optional<std::string>(DotOrder &order)>;
  SlaveOrder *AskAndChangeSlavePrice(SlaveOrder &child, const PricePrompt &ask);
  // Sends a child of this parent (strategy key 0, no minimum quantity); the
  // pending child, or null when the send failed or there is no manager.
  SlaveOrder *SendNewSlaveOrder(SlaveOrderParams &params);

  // --- strategies (not owned)
  bool AddStrategy(ParentStrategy &strategy);
  ParentStrategy *zget_pStrategy() const;
  size_t GetStrategyCount() const { return m_strategies.size(); }
  void RemoveStrategyKey(int32_t key) { m_strategies.erase(key); }
  // Deletes the lowest-key strategy (DeleteStrategy).
  void RemoveStrategy(bool cancelChildren);
  // Nothing for none or a Foreign strategy (it runs on another station).
  void DeleteStrategy(ParentStrategy *strategy, bool cancelChildren);
  double GetStrategyValue() const;
  bool IsReadyForStrategy();
  bool IsEverySlaveDone() const;
  void SetStrategyHost(const std::string &host);
  const std::string &GetStrategyHost() const { return m_strategyHost; }
  // Set to 1 by a strategy's engine once it works the order.
  int32_t GetStrategyWorking() const { return m_strategyWorking; }
  void SetStrategyWorking(int32_t working) { m_strategyWorking = working; }

  // --- the parent order's texts (empty without the order)
  std::string GetBranch() const;
  std::string GetTrader() const;
  std::string GetCustomer() const;
  std::string GetTimeInForce() const;
  std::string GetFirstPriceText() const;

private:
  std::string m_name;
  std::string m_symbol;
  std::string m_side;
  std::string m_key;
  std::string m_priceText;
  OrderHost *m_host;
  DotOrder *m_order = nullptr;
  ParentOrderSender *m_manager = nullptr;
  std::vector<std::unique_ptr<SlaveOrder>> m_children;
  std::map<std::string, SlaveOrder *> m_childrenByName;
  std::map<int32_t, ParentStrategy *> m_strategies;
  std::string m_strategyHost;
  CachedQuantities m_cached;
  bool m_cancelAllPending = false;
  int32_t m_strategyWorking = 0;
};

// A child order's record in its parent's family: pending (only the quantity
// asked for) from the moment its send starts, then bound to its order.
class SlaveOrder {
public:
  explicit SlaveOrder(MasterOrder *parent) : m_parent(parent) {}
  SlaveOrder(int32_t quantity, MasterOrder *parent, int32_t strategyKey)
      : m_parent(parent), m_quantity(quantity), m_strategyKey(strategyKey) {}
  SlaveOrder(DotOrder &order, MasterOrder *parent, int32_t strategyKey);
  virtual ~SlaveOrder() = default;
  SlaveOrder(const SlaveOrder &) = delete;
  SlaveOrder &operator=(const SlaveOrder &) = delete;
  // Null when the parent is not (or no longer) known.
  MasterOrder *GetMaster() const { return m_parent; }

  DotOrder *GetOrder() const { return m_order; }
  void SetOrder(DotOrder *order) { m_order = order; }
  // The parent's name, "." and the number; "<parent>.?" while unnumbered.
  std::string GetName() const;
  int32_t GetNumber() const { return m_number; }
  void SetNumber(int32_t number) { m_number = number; }
  int32_t GetQuantity() const { return m_quantity; }
  void SetQuantity(int32_t quantity) { m_quantity = quantity; }
  int32_t GetStrategyKey() const { return m_strategyKey; }
  bool IsClosed() const { return m_closed; }
  int32_t GetCancelRequests() const { return m_cancelRequests; }
  void CountCancelRequest() { ++m_cancelRequests; }
  int32_t GetSentQuantity() const { return m_sentQuantity; }
  void SetSentQuantity(int32_t quantity) { m_sentQuantity = quantity; }
  int32_t GetCancelRequestedQuantity() const { return m_cancelRequestedQuantity; }
  void AddCancelRequestedQuantity(int32_t quantity) { m_cancelRequestedQuantity += quantity; }
  const std::string &GetRoute() const { return m_route; }
  void SetRoute(const std::string &route) { m_route = route; }
  SlaveOrder *GetReplaces() const { return m_replaces; }
  SlaveOrder *GetReplacedBy() const { return m_replacedBy; }
  void SetReplaces(SlaveOrder *child) { m_replaces = child; }
  void SetReplacedBy(SlaveOrder *child) { m_replacedBy = child; }
  // Seconds of the New York day; 0 = none.
  void SetSendTime(int32_t seconds) { m_sendTime = seconds; }
  int32_t GetFirstUpdateTime() const { return m_firstUpdateTime; }
  // The security's bid and ask when the child was sent; 0 = not noted.
  double GetBidAtSend() const { return m_bidAtSend; }
  double GetAskAtSend() const { return m_askAtSend; }
  void SetQuoteAtSend(double bid, double ask) {
    m_bidAtSend = bid;
    m_askAtSend = ask;
  }

  // The document's every new or changed child order.
  void OnOrderUpdate(DotOrder &order);
  void ClearCachedQuantities() { m_cached = Cached{}; }

  int32_t GetLeavesQuantity();
  int32_t GetExecutedQuantity();
  int32_t GetPendingCancelQuantity();
  int32_t GetOpenQuantityOnClose();
  bool IsMarketOnClose() const;
  double GetLimitPrice();
  // Seconds from the midpoint of the send and first-update times to the
  // order's time stamp; -9999 when any is unknown.
  int32_t GetSecondsSinceSend();

private:
  struct Cached {
    int32_t leaves = -1;
    int32_t pendingCancel = -1;
    int32_t executed = -1;
  };
  DotOrder *m_order = nullptr;
  MasterOrder *m_parent;
  int32_t m_quantity = 0;
  bool m_closed = false;
  int32_t m_cancelRequests = 0;
  int32_t m_sentQuantity = 0;
  int32_t m_cancelRequestedQuantity = 0;
  double m_limitPrice = -0.01;
  char m_marketOnClose = 0;
  int32_t m_sendTime = 0;
  int32_t m_firstUpdateTime = 0;
  double m_bidAtSend = 0;
  double m_askAtSend = 0;
  SlaveOrder *m_replaces = nullptr;
  SlaveOrder *m_replacedBy = nullptr;
  int32_t m_number = 0;
  int32_t m_strategyKey = 0;
  Cached m_cached;
  std::string m_route;
};

// A parent-queue order: its destination ends in "MASTER".
bool IsMasterQueueOrder(DotOrder &order);
// A child order of a parent: its customer extra begins with the item "Y-"
// or holds it after a blank.
bool IsSlaveOrder(DotOrder &order);
// An order closed for the family: rejected, or nothing left open.
bool IsClosedOrder(DotOrder &order);

// The name, "~", the symbol, "~" and the side's first letter (name cut at 78).
std::string MakeMasterOrderKey(std::string_view name, std::string_view symbol, std::string_view side);
std::string MakeMasterOrderKeyFromOrder(DotOrder &order);

// The "Y-" value of a customer-extra text (at its start or after a blank) up
// to the next blank, at most kChildNameWidth characters; nullopt when none.
std::optional<std::string> ReadChildNameItem(std::string_view extra);
// The parent's name in the "Y-" value: up to its first "." (cut at 23);
// nullopt without the item.
std::optional<std::string> GetMasterNameOfSlave(std::string_view extra);
// The child number after the "." of the "Y-" value; 0 when there is none or
// it does not read as a positive number.
int32_t ReadChildNumberItem(std::string_view extra);
// The strategy key of the "SI" item, base-64 most significant first; 0 when
// there is none. A value that is not base-64 or names a key past the counter's
// range is refused (0, logged).
int32_t ReadStrategyKeyItem(std::string_view extra);
int32_t GetStrategyKeyOfOrder(DotOrder &order);
// The "SI" value of a key (1 .. kMaxStrategyKey); nullopt outside.
std::optional<std::string> WriteStrategyKeyItem(int32_t key);

} // namespace qel
