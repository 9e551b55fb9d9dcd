#pragma once
// The one keeper of the station's conditional orders. It hands out their ids
// and keys (unique per station and local day), owns them by key until the
// document goes, keeps the registrations through which they ask for events,
// and delivers those events: price changes of watched securities and timer
// ticks through a hidden window of its own, executions, cancels and state
// changes of the station's orders from the document's appliers. It also reads
// the "Conditional" echoes the router sends back.
//
// Events are delivered one at a time and never inside another: an event
// that arrives while an order is still handling one (a box it shows runs the
// loop; an order it sends is acknowledged at once) waits and is delivered
// right after, and a price change already waiting for the same order and
// security is not queued twice. Everything runs on the user-interface thread.
//
// Conditional orders are not kept over a restart: nothing of them is stored,
// and the echoes replayed at the next logon name keys no order holds. Only
// the id counter is stored, so a restarted station never reuses a key of
// the same day; the main frame's exit check (HasLiveOrders) warns instead.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "app/orders/conditional/ConditionalEcho.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class ConditionalOrder;
class ConditionalOrderEvent;
class ConditionalOrderHost;
class BasketIndexValues;
class DotOrder;
class NewOrderRequest;
class SpreadRepriceDesk;
struct RepriceSpread;

class ConditionalOrderManager {
public:
  // The host outlives the manager. Makes the hidden window on the program's
  // loop (none without a loop: price changes and timers then never arrive).
  explicit ConditionalOrderManager(ConditionalOrderHost &host);
  // Deletes every order (each unregisters its own watches), then the hidden
  // window with every timer it runs.
  ~ConditionalOrderManager();
  ConditionalOrderManager(const ConditionalOrderManager &) = delete;
  ConditionalOrderManager &operator=(const ConditionalOrderManager &) = delete;

  ConditionalOrderHost &GetHost() const { return m_host; }
  plat::WindowId GetWindow() const { return m_window; }

  // ---- ids ----
  // The next free id of the day: four capitals, "GAAA" first each local day,
  // counting the last three letters ("GZZZ" is followed by "GAAA"); ids
  // whose key an order of this run holds are skipped. Section
  // "ConditionalOrder" keeps the next id ("GroupID") and the day it belongs
  // to ("GroupIDDate", MM/DD/YY). Empty, with a level-1 trace line, when
  // every id of the day is taken.
  std::string GetNewKey();
  // A number per order for the securities to post back; never 0.
  int64_t NewListenerParameter() { return ++m_lastListenerParameter; }

  // ---- registrations (the orders call these; a null event does nothing) ----
  void Register(ConditionalOrder *order, const ConditionalOrderEvent *event);
  // Unregistering a timer also stops it.
  void Unregister(ConditionalOrder *order, const ConditionalOrderEvent *event);

  // ---- events ----
  // The hidden window's procedure (its owner is the manager).
  static plat::LResult WindowProc(void *owner, plat::WindowId window, uint32_t message, plat::WParam wparam,
                                  plat::LParam lparam);
  // 0x802A: index is the security's short index, listener the parameter it
  // was advised with. False (not handled) for an index outside the
  // securities' list or an empty entry.
  bool OnSecurityPriceChange(int64_t index, int64_t listener);
  // The document's execution recorder: to the order watching the "CO" item
  // of the executed order's customer-extra text.
  void OnExecution(DotOrder *order, double quantity, double price);
  // The document's cancel recorder (quantity 0 for a cancel that came too
  // late): to every order watching the order's name.
  void OnAdmin(DotOrder *order, double quantity);
  // Acknowledged (0), rejected (1) or cancelled in full (2): to the order
  // watching the "CO" item.
  void OnOrderUpdate(DotOrder *order, int state, const std::string &text);
  void OnTimer(uintptr_t timerId);

  // ---- making orders ----
  // The credit gate the Add operations of every kind but the floating orders
  // test before they make anything: when it is closed they return an empty key.
  bool IsGateOpen() const;
  // The shared end of every Add operation, for an order just constructed:
  // refuses (empty key, nothing kept) an order without a key or whose echo
  // holds a text that cannot be written, with a level-1 trace line; otherwise
  // keeps the order, lets it register its watches, sends its echo, gives it a
  // blotter row when asked and there is a blotter, and returns its key.
  // The kinds' Add operations (AddTrailingStop, AddStopOrder,
  // AddDeltaNeutral, AddSpreadPriceChange, AddFloatingOrder...) come with the
  // kinds and end here.
  std::string AddConditionalOrder(std::unique_ptr<ConditionalOrder> order, bool blotterRow);

  // ---- floating orders (made whether the gate is open or not; none without
  // the host's floating-order services) ----
  // Priced at the basket's fair value less (buy) or plus (sell) the offset.
  std::string AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket, double offset,
                               bool blotterRow);
  // Priced at price in entryCurrency, converted through the quote of the
  // currency pair fxRequest names (settling in three days with tPlus3).
  std::string AddFloatingOrderInForeignCurrency(const NewOrderRequest &request, double price,
                                                const std::string &entryCurrency, const NewOrderRequest &fxRequest,
                                                bool tPlus3, bool blotterRow);
  // The same, with a currency order for every stock execution.
  std::string AddFloatingOrderWithAutoFX(const NewOrderRequest &request, double price, const std::string &entryCurrency,
                                         const NewOrderRequest &fxRequest, bool tPlus3, bool blotterRow);
  // In-progress counters the floating orders share, against re-entry.
  std::atomic<int> &FloatingUpdateCounter() { return m_floatingUpdates; }
  std::atomic<int> &AutoFxEventCounter() { return m_autoFxEvents; }

  // ---- the stops (they need the host's trading side; none: nothing made) ----
  // A trailing stop of type 1 (money) or 2 (percent) on the request's
  // security; route is a route name ("DEFAULT"), resolved when it fires.
  std::string AddTrailingStop(const NewOrderRequest &request, std::string route, int type, double trigger);
  // A stop order at stopPrice that sends the request's order price.
  std::string AddStopOrder(const NewOrderRequest &request, std::string route, double stopPrice);
  // A delta-neutral hedge of the option order on optionSymbol with stock
  // orders made from request (underlying, side, account, branch, time in
  // force); the tag the option order carries in its "CO" item comes back in
  // tag (empty when nothing was made).
  std::string AddDeltaNeutral(const NewOrderRequest &request, std::string route, std::string optionSymbol,
                              std::string *tag);
  // ---- the spread price change (its desk is the document's) ----
  // The re-send of the working spread at newPrice once its legs' cancels
  // are back; any other price change of the same spread is stopped first,
  // without a question. Behind the credit gate; no blotter row.
  std::string AddSpreadPriceChange(SpreadRepriceDesk &desk, const RepriceSpread &spread, const std::string &newPrice);
  // One send at a time per kind: false while a send of that kind is under
  // way (a box it shows runs the loop); EndKindSend after each true.
  bool BeginKindSend(int kind) { return m_sendingKinds.insert(kind).second; }
  void EndKindSend(int kind) { m_sendingKinds.erase(kind); }

  // ---- cancel and look-up ----
  // The order's CancelOrder with confirm; false for an unknown key. The order
  // stays kept; its state records the cancel.
  bool CancelOrder(const std::string &key, bool confirm);
  ConditionalOrder *FindOrder(const std::string &key) const;
  // Some order is neither cancelled (1) nor done (2).
  bool HasLiveOrders() const;
  const std::map<std::string, std::unique_ptr<ConditionalOrder>> &Orders() const { return m_orders; }

  // ---- echoes ----
  // 0 when the echo names a kept order: its date becomes the header's and
  // the traced message joins its messages. -1 for anything else: no text or
  // header, a text that does not parse, another element, no "Sta" or "Grp",
  // a header date out of range, or a key no order holds.
  int ReadEchoMessage(std::string_view text, const dov::RouterMessageHeader *header);

  // Events that arrived during another delivery and waited for it.
  uint64_t GetDeferredEventCount() const { return m_deferredEvents.load(); }
  // Price changes dropped because the same one was already waiting.
  uint64_t GetMergedPriceChangeCount() const { return m_mergedPriceChanges.load(); }

private:
  // An event as it came in; the receivers are looked up when it is delivered,
  // so a registration changed meanwhile is honoured.
  struct PendingEvent {
    int type = 0;
    std::string key{}; // the watch key of an order event
    DotOrder *order = nullptr;
    double quantity = 0;
    double price = 0;
    int state = 0;
    std::string text{};
    int64_t securityIndex = -1;
    int64_t listener = 0;
    uintptr_t timerId = 0;
  };

  bool OnOwnerThread() const { return std::this_thread::get_id() == m_owner; }
  void Dispatch(PendingEvent event);
  void DeliverNow(const PendingEvent &event);
  void Deliver(ConditionalOrder &order, const ConditionalOrderEvent &event);
  void SendEcho(ConditionalOrder &order, EchoAttributes attributes);
  static std::string WatchKeyOf(DotOrder &order);

  ConditionalOrderHost &m_host;
  const std::thread::id m_owner;
  std::map<std::string, std::unique_ptr<ConditionalOrder>> m_orders;
  plat::WindowId m_window = 0;
  std::map<std::string, ConditionalOrder *> m_executionWatches;
  std::map<std::string, std::set<ConditionalOrder *>> m_cancelWatches;
  std::map<std::string, ConditionalOrder *> m_orderStateWatches;
  std::map<uintptr_t, ConditionalOrder *> m_timers;
  // Kept orders by listener parameter: a price change finds its order here.
  std::unordered_map<int64_t, ConditionalOrder *> m_byListener;

  // Timer ids of the manager's window, from 1 up; never reused in a run.
  uintptr_t m_lastTimerId = 0;
  int64_t m_lastListenerParameter = 0;

  bool m_delivering = false;
  bool m_tearingDown = false;
  std::deque<PendingEvent> m_pending;
  std::atomic<uint64_t> m_deferredEvents{0};
  std::atomic<uint64_t> m_mergedPriceChanges{0};
  std::atomic<int> m_floatingUpdates{0};
  std::atomic<int> m_autoFxEvents{0};
  std::set<int> m_sendingKinds; // kinds with a send under way
};

} // namespace qel
