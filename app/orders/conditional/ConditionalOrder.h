#pragma once
// The base of every conditional order the station holds for its trader
// (trailing stop, stop order, delta-neutral hedge, spread price change,
// floating orders). It carries the key and id the manager hands out, the
// few order fields copied from the request that made it and the router
// messages that belong to it, and shows itself to the blotter as an order.
//
// A kind is made by one of the manager's Add operations: the constructor
// fills the order and registers nothing; once the manager keeps the order it
// calls StartWatching, where the kind registers for its events, and then
// sends the echo the kind describes (GetEchoAttributes). A kind's destructor
// unregisters what it registered.
#include <cstdint>
#include <string>

#include "app/orders/OrderDetails.h"
#include "app/orders/conditional/ConditionalEcho.h"

namespace qel {

class ConditionalOrderEvent;
class ConditionalOrderManager;
class NewOrderRequest;

enum ConditionalOrderKind : int {
  kCoTrailingStop = 1,
  kCoStopOrder = 2,
  kCoDeltaNeutral = 3,
  kCoSpreadPriceChange = 4,
  kCoFloatingOrder = 5,
  kCoFloatingOrderWithAutoFX = 6,
};

// States 1, 2 and 3 stop a kind from acting on events; no kind goes back to 0.
enum ConditionalOrderState : int {
  kCoActive = 0,
  kCoCancelled = 1,
  kCoDone = 2,
  kCoFailed = 3,
  kCoCancelPending = 4, // floating orders only
};

class ConditionalOrder : public COrderDetails {
public:
  ~ConditionalOrder() override;
  ConditionalOrder(const ConditionalOrder &) = delete;
  ConditionalOrder &operator=(const ConditionalOrder &) = delete;

  // ---- COrderDetails: the blotter shows a conditional order as "Conditional" 'Z' ----
  std::string GetRoute() override { return m_route; }
  int32_t GetDateYyyymmdd() override { return m_year * 10000 + m_month * 100 + m_day; }
  // yymmdd for the years 2000 to 2099.
  int32_t GetDateNumber() override { return GetDateYyyymmdd() - 20000000; }
  int32_t GetYear() override { return m_year - 2000; }
  void SetYear(int32_t year) override { m_year = year + 2000; }
  int32_t GetFullYear() override { return m_year; }
  int32_t GetMonth() override { return m_month; }
  void SetMonth(int32_t month) override { m_month = month; }
  int32_t GetDay() override { return m_day; }
  void SetDay(int32_t day) override { m_day = day; }
  std::string GetBranch() override { return m_branch; }
  int32_t GetSequence() override { return 0; }
  std::string GetSide() override { return "Conditional"; }
  int32_t GetQuantity() override { return m_quantity; }
  std::string GetSymbol() override { return m_symbol; }
  std::string GetPriceText() override { return m_priceText; }
  std::string GetTimeInForce() override { return m_timeInForce; }
  char GetInstrumentLetter() override { return 'Z'; }
  int32_t GetAttachedEntryCount() override;
  const RouterMessageRef *GetAttachedEntry(int32_t index) override;
  void AddAttachedEntry(const RouterMessageRef *entry) override;
  void PurgeAttachedEntries() override;

  // ---- what every kind supplies ----
  virtual int GetKind() const = 0;
  // One event from the manager; true when the order took it.
  virtual bool ProcessEvent(const ConditionalOrderEvent &event) = 0;
  // The state number (ConditionalOrderState); the state's text into text when given.
  virtual int GetState(std::string *text) const = 0;
  // Stops the order; true when it was stopped now. confirm asks the trader first.
  virtual bool CancelOrder(bool confirm) = 0;
  // True when the blotter's change-price command goes to the order's row.
  virtual bool CanChangePrice() const { return false; }

  // The echo's attributes ("Ty", "Sta", "Grp" and the kind's own).
  virtual EchoAttributes GetEchoAttributes() = 0;
  // The writer named in the trace when the echo cannot be sent, as
  // "COTrailingStop::COTrailingStop".
  virtual std::string GetEchoWriterName() const = 0;
  // Registers the kind's watches; the manager calls it once, after it has
  // taken the order in.
  virtual void StartWatching() {}

  const std::string &GetKey() const { return m_key; }
  const std::string &GetId() const { return m_id; }
  // The value a watched security posts back with its price changes: a number
  // of this order alone, never its address.
  int64_t GetListenerParameter() const { return m_listenerParameter; }

protected:
  // Takes a new id from the manager (an empty id and key when the day's ids
  // are all taken: the manager then keeps nothing) and copies the request's
  // route, branch, symbol, quantity, price text and time in force. request
  // may be null (the spread price change).
  ConditionalOrder(ConditionalOrderManager &manager, const NewOrderRequest *request);

  ConditionalOrderManager &Manager() const { return m_manager; }

private:
  ConditionalOrderManager &m_manager;
  RouterMessageRefList m_messages;
  int32_t m_year = 0; // unset until the echo comes back
  int32_t m_month = 0;
  int32_t m_day = 0;
  std::string m_key;
  std::string m_id;
  std::string m_route;
  std::string m_branch;
  std::string m_symbol;
  int32_t m_quantity = 0;
  std::string m_priceText;
  std::string m_timeInForce;
  int64_t m_listenerParameter = 0;
};

// True when the side text begins with 'B' or 'S'; false for none.
bool IsBuySide(const char *side);
bool IsSellSide(const char *side);

} // namespace qel
