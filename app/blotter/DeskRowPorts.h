#pragma once
// What the rows of crosses, sprays, pings and conditional orders read
// outside the registry, as narrow ports the blotter owns: the model objects
// the rows stand for (the desk's crosses, the spray and ping orders, the
// station's conditional orders), the few actions their clicks take, and
// the quotes of a security. The document implements them over its own
// collections; tests use testing/FakeGroupRows.h.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class COrderDetails;
class CurrencyHost;
class DotOrder;
class NewOrderRequest;
class olvItem;

// A cross of the desk: a buy and a sell order crossed against each other.
class BlotterCross {
public:
  virtual ~BlotterCross() = default;
  // Station, "_" and group.
  virtual std::string GetKey() = 0;
  virtual std::string GetBranch() = 0;
  virtual std::string GetStation() = 0;
  virtual std::string GetGroup() = 0;
  // Buy customer, "/" and sell customer, brought up to date first.
  virtual std::string GetCustomerText() = 0;
  virtual std::string GetPriceText() = 0;
  virtual std::string GetTimeInForce() = 0;
  virtual std::string GetSymbol() = 0;
  // File time of the cross; 0 when unknown.
  virtual int64_t GetTime() = 0;
  virtual int32_t GetQuantity() = 0;
  virtual int32_t GetCrossQuanDone() = 0;
  virtual int32_t GetCrossLeaves() = 0;
  virtual COrderDetails *GetOrderDetails() = 0;
};

// An order sprayed over several routes.
class BlotterSpray {
public:
  virtual ~BlotterSpray() = default;
  virtual std::string GetOrderID() = 0;
  // The children's order quantities added up.
  virtual int64_t GetQuantity() = 0;
};

// An order pinged at several destinations in turn.
class BlotterPing {
public:
  virtual ~BlotterPing() = default;
  virtual std::string GetOrderID() = 0;
};

// Kinds of conditional order the blotter shows (the order model's numbers).
enum class olvConditionalKind : int {
  kTrailingStop = 1,
  kStopOrder = 2,
  kDeltaNeutral = 3,
  kFloatingOrder = 5,
  kFloatingOrderWithAutoFX = 6,
};

// States of a conditional order: 0 waiting (a floating order: started),
// 1 cancelled, 2 done (its order sent), 3 failed to send, 4 cancel under
// way (floating orders).
inline constexpr int kCondWaiting = 0;
inline constexpr int kCondCancelled = 1;
inline constexpr int kCondDone = 2;
inline constexpr int kCondFailed = 3;
inline constexpr int kCondCanceling = 4;

// A conditional order held by the station until its condition is met. A
// kind answers the figures of its own kind; the others stay at their
// defaults.
class BlotterConditionalOrder {
public:
  virtual ~BlotterConditionalOrder() = default;
  virtual olvConditionalKind GetKind() = 0;
  virtual int GetState() = 0;
  // The order's id ("GAAA"), and its full name, under which the manager
  // keeps it: station, "-" and the id.
  virtual std::string GetKey() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetRouteText() = 0;
  // The request of the order it is to send; null when it has none. Cells
  // never change it.
  virtual const NewOrderRequest *GetRequest() = 0;
  virtual COrderDetails *GetOrderDetails() = 0;
  // Trailing stop: 1 a trail in dollars, 2 in percent.
  virtual int GetTrailType() { return 0; }
  virtual double GetTrailAmount() { return 0; }
  virtual double GetBenchmark() { return 0; }
  // Also moves the benchmark with the market while the stop waits.
  virtual double GetTriggerPrice() { return 0; }
  // Stop order.
  virtual double GetStopPrice() { return 0; }
  // Delta-neutral hedge: signed (negative sells).
  virtual int32_t GetTargetQuantity() { return 0; }
  virtual int32_t GetHedgedQuantity() { return 0; }
  // Floating orders: the name of the working order; empty when none.
  virtual std::string GetWorkingOrderName() { return {}; }
  // Floating order with AutoFX: the request of its currency trade.
  virtual const NewOrderRequest *GetCurrencyRequest() { return nullptr; }
};

// The model objects by the keys the registry files them under, and the
// actions of the rows' clicks.
class GroupRowSource {
public:
  virtual ~GroupRowSource() = default;
  virtual BlotterCross *FindCross(const std::string &key) = 0;
  // By the row's key (station, "_" and group id).
  virtual BlotterSpray *FindSpray(const std::string &key) = 0;
  virtual BlotterPing *FindPing(const std::string &key) = 0;
  // By the conditional order's full name.
  virtual BlotterConditionalOrder *FindConditionalOrder(const std::string &name) = 0;
  // An order of the day by its name (a floating order's working order).
  virtual DotOrder *FindOrderByName(const std::string &name) = 0;
  // Moves the row to the other tab, or keeps it in the current one (stay).
  virtual void MoveItem(olvItem &item, bool stay) = 0;
  // The share totals are to be counted again.
  virtual void SetShareTotalsStale() = 0;
};

// The figures of a security the conditional rows show.
struct GroupSecurityFigures {
  double last = 0;
  double ask = 0;
  double bid = 0;
  double mark = 0;
  std::string currency;
};

// What a security key names: the security-type cell of conditional rows.
enum class olvSecurityKeyKind { kStock, kOption, kOther };

// Quotes of the securities, by security key. A row registers itself by its
// key (the registry's creation number), never by its address.
class GroupRowQuotes {
public:
  virtual ~GroupRowQuotes() = default;
  // Finds or adds the security under the requester name and adds the view
  // with rowKey as a listener; false when the security is not found.
  virtual bool Advise(const std::string &securityKey, const char *requester, uint64_t rowKey) = 0;
  virtual void Unadvise(const std::string &securityKey, const char *requester, uint64_t rowKey) = 0;
  // None when the security is not found.
  virtual std::optional<GroupSecurityFigures> GetFigures(const std::string &securityKey) = 0;
  virtual olvSecurityKeyKind GetKeyKind(const std::string &securityKey) = 0;
  // The station's currency rules a request's security key is worked out
  // with; none: the dollar goes first.
  virtual const CurrencyHost *GetCurrencies() { return nullptr; }
};

} // namespace qel
