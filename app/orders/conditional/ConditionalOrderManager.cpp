/*
 * Keeps the station's conditional orders, hands out their ids and carries events to them. Price
 * changes and timer ticks arrive at a hidden window, while executions, cancels and order states
 * come as direct calls; all go through Dispatch, which lets one delivery run at a time, then
 * DeliverNow, which finds the receiver, and Deliver, which calls it. The watch maps hold plain
 * pointers to orders that m_orders owns. The public entry points assert that they run on the
 * thread that made the manager, so nothing here is locked.
 */
#include "app/orders/conditional/ConditionalOrderManager.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "app/foundation/HiddenWindow.h"
#include "app/foundation/LetterCodes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalEcho.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kConditionalOrderManagerSource = "ConditionalOrderManager";
constexpr const char *kFirstId = "GAAA";
// The last three letters count; the first stays.
constexpr int kIdsPerDay = 26 * 26 * 26;

// Gives month, day and two-digit year, so month 3, day 7 of 2024 reads "03/07/24". The text is
// only compared for equality with the stored one, so changing its form would restart the day's
// ids.
std::string LocalDateText() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
  return text;
}

// A stored id the counter can go on from: four capitals.
bool IsIdForm(const std::string &id) {
  if (id.size() != 4)
    return false;
  for (const char c : id)
    if (c < 'A' || c > 'Z')
      return false;
  return true;
}

} // namespace

COEPriceChange::COEPriceChange(Security *security) : m_security(security) {
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "COEPriceChange::COEPriceChange() called");
}

// The window is made here because every later price watch and timer is registered with its handle.
// The constructing thread becomes the owner thread.
ConditionalOrderManager::ConditionalOrderManager(ConditionalOrderHost &host)
    : m_host(host), m_owner(std::this_thread::get_id()) {
  // CreateMyWindow logs its own failures; the manager works on without
  // price changes and timers then.
  CreateMyWindow(host.GetWindowClass(), "ConditionalOrderManager", this, &ConditionalOrderManager::WindowProc,
                 &m_window);
}

ConditionalOrderManager::~ConditionalOrderManager() {
  QEL_ASSERT(OnOwnerThread(), {});
  QEL_ASSERT(!m_delivering && "the manager goes with the document, never from inside an event", {});
  // Set before the orders go: from here on Register, Dispatch and AddConditionalOrder turn
  // everything away, while Unregister still works for the destructors below.
  m_tearingDown = true;
  // Waiting events are dropped undelivered, as their receivers are about to go.
  m_pending.clear();
  // A destructor only unregisters, which never touches the orders by key, so
  // the walk stays valid.
  for (auto &entry : m_orders)
    entry.second.reset();
  m_orders.clear();
  m_byListener.clear();
  // The window goes after the orders, whose destructors still need its handle to end their price
  // watches and timers.
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_window != 0)
    loop->DestroyWindow(m_window); // and every timer it runs
  m_window = 0;
}

// ---------------------------------------------------------------- ids

std::string ConditionalOrderManager::GetNewKey() {
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::GetNewKey() called");
  const std::string storedDate = m_host.GetIdSetting("GroupIDDate", "");
  const std::string storedId = m_host.GetIdSetting("GroupID", kFirstId);
  const std::string today = LocalDateText();

  // The count starts at GAAA unless the settings hold an id stored today, so a new day starts
  // over.
  std::string id = kFirstId;
  if (storedDate == today && storedId.size() == 4) {
    if (IsIdForm(storedId))
      id = storedId;
    else
      BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
                "ConditionalOrderManager::GetNewKey() stored id '%s' is not four capitals, starting over",
                storedId.c_str());
  }
  const std::string station = m_host.GetStationId();
  // One full cycle at most: after that every id of the day is held by an
  // order of this run.
  int tried = 0;
  // A stored id can still be in use, for instance when the date changes during a run and the count
  // restarts at GAAA while yesterday's orders are kept. If GAAA and GAAB are held, GAAC is handed
  // out.
  while (m_orders.count(station + "-" + id) != 0) {
    // 26 x 26 x 26 is 17,576 steps, after which the letters would come round to the first id
    // tried. The empty id leaves the order's key empty, and AddConditionalOrder then refuses the
    // order.
    if (++tried == kIdsPerDay) {
      BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
                "ConditionalOrderManager::GetNewKey() every id of %s is taken; no conditional order made",
                today.c_str());
      return {};
    }
    id = NextLetterCode(id);
  }
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::GetNewKey() assigned '%s'",
            id.c_str());
  // Stored before it is handed out, so that a restart today goes on after it.
  if (!m_host.WriteIdSetting("GroupID", NextLetterCode(id)) || !m_host.WriteIdSetting("GroupIDDate", today))
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager::GetNewKey() could not store the id after '%s'", id.c_str());
  // The id goes out even when storing it failed. The look-up in m_orders still keeps this run from
  // giving it to a second order while the first is held.
  return id;
}

// ---------------------------------------------------------------- registrations

void ConditionalOrderManager::Register(ConditionalOrder *order, const ConditionalOrderEvent *event) {
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::Register() called");
  QEL_ASSERT(OnOwnerThread(), return );
  if (!order || !event || m_tearingDown)
    return;
  // The type number picks the case and the cast confirms the class, so an event whose class does
  // not match its type registers nothing.
  switch (event->GetType()) {
  case kCoePriceChange:
    // No map entry is made for a price watch. The security is given the window and the order's
    // listener number, and the number it posts back is looked up in m_byListener.
    if (const auto *change = dynamic_cast<const COEPriceChange *>(event); change && change->GetSecurity())
      change->GetSecurity()->Advise(m_window, order->GetListenerParameter());
    break;
  case kCoeExecution:
    // One order per key: registering a second under the same execution key replaces the first.
    if (const auto *execution = dynamic_cast<const COEExecution *>(event))
      m_executionWatches[execution->GetKey()] = order;
    break;
  case kCoeCancel:
    // Cancels keep a set per key, so several conditional orders can watch the same order.
    if (const auto *cancel = dynamic_cast<const COECancel *>(event))
      m_cancelWatches[cancel->GetKey()].insert(order);
    break;
  case kCoeOrderState:
    if (const auto *state = dynamic_cast<const COEOrderState *>(event))
      m_orderStateWatches[state->GetKey()] = order;
    break;
  case kCoeTimer:
    if (const auto *timer = dynamic_cast<const COETimer *>(event)) {
      // Zero is the interval of a delivered tick, not of a registration, so it is refused here.
      QEL_ASSERT(timer->GetInterval() > 0, return );
      // Ids count upwards and are not used again, so a late tick of a stopped timer cannot reach
      // another order's timer.
      const uintptr_t id = ++m_lastTimerId;
      if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_window != 0)
        loop->SetTimer(m_window, id, static_cast<uint32_t>(timer->GetInterval()));
      m_timers[id] = order;
    }
    break;
  default:
    break;
  }
}

// Unlike Register, this does not look at m_tearingDown, because the orders' destructors call it
// during teardown.
void ConditionalOrderManager::Unregister(ConditionalOrder *order, const ConditionalOrderEvent *event) {
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::Unregister() called");
  QEL_ASSERT(OnOwnerThread(), return );
  if (!order || !event)
    return;
  switch (event->GetType()) {
  case kCoePriceChange:
    if (const auto *change = dynamic_cast<const COEPriceChange *>(event); change && change->GetSecurity())
      change->GetSecurity()->Unadvise(m_window, order->GetListenerParameter());
    break;
  case kCoeExecution:
    if (const auto *execution = dynamic_cast<const COEExecution *>(event))
      m_executionWatches.erase(execution->GetKey());
    break;
  case kCoeCancel:
    if (const auto *cancel = dynamic_cast<const COECancel *>(event)) {
      const auto found = m_cancelWatches.find(cancel->GetKey());
      if (found != m_cancelWatches.end()) {
        found->second.erase(order);
        // The last watcher takes the key's entry with it, so no empty sets pile up in the map.
        if (found->second.empty())
          m_cancelWatches.erase(found);
      }
    }
    break;
  case kCoeOrderState:
    if (const auto *state = dynamic_cast<const COEOrderState *>(event))
      m_orderStateWatches.erase(state->GetKey());
    break;
  case kCoeTimer: {
    plat::MessageLoop *loop = plat::GetLoop();
    // All the order's timers are stopped; the interval in the template is not compared.
    for (auto it = m_timers.begin(); it != m_timers.end();) {
      if (it->second != order) {
        ++it;
        continue;
      }
      // A tick already queued finds no entry and is dropped.
      if (loop && m_window != 0)
        loop->KillTimer(m_window, it->first);
      // erase returns the next entry, which keeps the walk valid while entries are removed.
      it = m_timers.erase(it);
    }
    break;
  }
  default:
    break;
  }
}

// ---------------------------------------------------------------- events

plat::LResult ConditionalOrderManager::WindowProc(void *owner, plat::WindowId, uint32_t message, plat::WParam wparam,
                                                  plat::LParam lparam) {
  auto *manager = static_cast<ConditionalOrderManager *>(owner);
  if (!manager)
    return 0;
  // A quote or timer handler never takes the program down.
  try {
    // The security posts its list index in wparam and the listener number in lparam; for a timer,
    // wparam is the timer id.
    if (message == kMsgSecurityChanged)
      manager->OnSecurityPriceChange(static_cast<int64_t>(wparam), static_cast<int64_t>(lparam));
    else if (message == plat::kWmTimer)
      manager->OnTimer(wparam);
  } catch (const std::exception &error) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager::WindowProc() message 0x%X failed: %s", message, error.what());
  } catch (...) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::WindowProc() message 0x%X failed",
              message);
  }
  return 0;
}

bool ConditionalOrderManager::OnSecurityPriceChange(int64_t index, int64_t listener) {
  QEL_ASSERT(OnOwnerThread(), return false);
  // The index is looked up now to answer the caller and again in DeliverNow, because the list may
  // change while the event waits. The event therefore carries the index, not the pointer.
  if (!m_host.FindSecurityByIndex(index))
    return false;
  Dispatch({.type = kCoePriceChange, .securityIndex = index, .listener = listener});
  return true;
}

void ConditionalOrderManager::OnExecution(DotOrder *order, double quantity, double price) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (!order)
    return;
  std::string key = WatchKeyOf(*order);
  if (key.empty())
    return;
  Dispatch({.type = kCoeExecution, .key = std::move(key), .order = order, .quantity = quantity, .price = price});
}

void ConditionalOrderManager::OnAdmin(DotOrder *order, double quantity) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (!order)
    return;
  // Cancels are matched by the order's own key, whereas executions and state changes go by the
  // "CO" token, so a cancel watch must be registered with the order key.
  std::string key = order->GetOrderKey();
  if (key.empty())
    return;
  Dispatch({.type = kCoeCancel, .key = std::move(key), .order = order, .quantity = quantity});
}

void ConditionalOrderManager::OnOrderUpdate(DotOrder *order, int state, const std::string &text) {
  QEL_ASSERT(OnOwnerThread(), return );
  if (!order)
    return;
  std::string key = WatchKeyOf(*order);
  if (key.empty())
    return;
  Dispatch({.type = kCoeOrderState, .key = std::move(key), .order = order, .state = state, .text = text});
}

void ConditionalOrderManager::OnTimer(uintptr_t timerId) {
  QEL_ASSERT(OnOwnerThread(), return );
  // Drops a tick that was queued before its timer was stopped.
  if (m_timers.count(timerId) == 0)
    return;
  Dispatch({.type = kCoeTimer, .timerId = timerId});
}

std::string ConditionalOrderManager::WatchKeyOf(DotOrder &order) {
  // A customer extra of "CO-BR1-TRD-S1-GAAA" gives the tag "BR1-TRD-S1-GAAA". An empty result
  // means that no conditional order follows this one, and the callers drop the event.
  return FindTokenValue("CO", order.GetCustomerExtra().c_str());
}

void ConditionalOrderManager::Dispatch(PendingEvent event) {
  if (m_tearingDown)
    return;
  // An order acting on an event may cause another, for example by sending an order that fills at
  // once. That one waits here, so no ProcessEvent is entered while another is still running.
  if (m_delivering) {
    if (event.type == kCoePriceChange) {
      for (const PendingEvent &waiting : m_pending) {
        // A price event carries no price, only which security changed for which listener. One
        // waiting event per pair is enough, since its receiver looks at the security when it is
        // delivered.
        if (waiting.type == kCoePriceChange && waiting.securityIndex == event.securityIndex &&
            waiting.listener == event.listener) {
          ++m_mergedPriceChanges;
          return;
        }
      }
    }
    // The waiting event holds the plain DotOrder pointer, so that order must live until the outer
    // Dispatch has emptied the queue.
    m_pending.push_back(std::move(event));
    ++m_deferredEvents;
    return;
  }
  // Cleared however the delivery ends, or every later event would wait for ever.
  struct DeliveringFlag {
    explicit DeliveringFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~DeliveringFlag() { m_flag = false; }
    DeliveringFlag(const DeliveringFlag &) = delete;
    DeliveringFlag &operator=(const DeliveringFlag &) = delete;
    bool &m_flag;
  } delivering(m_delivering);
  DeliverNow(event);
  while (!m_pending.empty() && !m_tearingDown) {
    // Taken out and popped before delivery, because the receiver may add to the queue. Events go
    // out in the order they came, and those added meanwhile are handled by this same loop.
    const PendingEvent next = std::move(m_pending.front());
    m_pending.pop_front();
    DeliverNow(next);
  }
}

void ConditionalOrderManager::DeliverNow(const PendingEvent &event) {
  switch (event.type) {
  case kCoePriceChange: {
    Security *security = m_host.FindSecurityByIndex(event.securityIndex);
    if (!security || event.listener == 0)
      return;
    // The listener is a number and is looked up, never turned into a pointer to use, so a post for
    // an order that is not kept is only logged.
    const auto found = m_byListener.find(event.listener);
    if (found == m_byListener.end()) {
      BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
                "ConditionalOrderManager::OnSecurityPriceChange(): Received alert on Conditional Order (%p) we're not "
                "tracking",
                reinterpret_cast<void *>(static_cast<intptr_t>(event.listener)));
      return;
    }
    const COEPriceChange change(security);
    Deliver(*found->second, change);
    return;
  }
  case kCoeExecution: {
    const auto found = m_executionWatches.find(event.key);
    if (found == m_executionWatches.end() || !found->second)
      return;
    Deliver(*found->second,
            COEExecution(event.key, {.order = event.order, .quantity = event.quantity, .price = event.price}));
    return;
  }
  case kCoeCancel: {
    const auto found = m_cancelWatches.find(event.key);
    if (found == m_cancelWatches.end())
      return;
    // A receiver may change the registrations while it is told.
    const std::vector<ConditionalOrder *> receivers(found->second.begin(), found->second.end());
    // An order that an earlier receiver unregistered is still told of this cancel. The copied
    // pointers stay good because orders are not taken out of m_orders here before the destructor.
    const COECancel cancel(event.key, {.order = event.order, .quantity = event.quantity});
    for (ConditionalOrder *receiver : receivers)
      if (receiver)
        Deliver(*receiver, cancel);
    return;
  }
  case kCoeOrderState: {
    const auto found = m_orderStateWatches.find(event.key);
    if (found == m_orderStateWatches.end() || !found->second)
      return;
    Deliver(*found->second, COEOrderState(event.key, {.order = event.order, .state = event.state, .text = event.text}));
    return;
  }
  case kCoeTimer: {
    const auto found = m_timers.find(event.timerId);
    if (found == m_timers.end() || !found->second)
      return;
    // The tick does not say which timer ran out, so an order with two timers cannot tell them
    // apart by the event.
    Deliver(*found->second, COETimer(0));
    return;
  }
  default:
    return;
  }
}

void ConditionalOrderManager::Deliver(ConditionalOrder &order, const ConditionalOrderEvent &event) {
  // A failure stops at the order that caused it: the other receivers of a cancel and the events
  // still waiting get their turn. What ProcessEvent returns is not used.
  try {
    order.ProcessEvent(event);
  } catch (const std::exception &error) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager: conditional order %s failed on event %d: %s", order.GetKey().c_str(),
              event.GetType(), error.what());
  } catch (...) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager: conditional order %s failed on event %d", order.GetKey().c_str(),
              event.GetType());
  }
}

// ---------------------------------------------------------------- making orders

bool ConditionalOrderManager::IsGateOpen() const { return m_host.IsConditionalGateOpen(); }

// Takes the order over. Every refusal comes before anything is registered, so the unique_ptr
// simply destroys the order and the caller gets an empty key; only the id is used up.
std::string ConditionalOrderManager::AddConditionalOrder(std::unique_ptr<ConditionalOrder> order, bool blotterRow) {
  QEL_ASSERT(OnOwnerThread(), return {});
  if (!order || order->GetKey().empty() || m_tearingDown)
    return {}; // GetNewKey has said why
  const std::string key = order->GetKey();
  QEL_ASSERT(m_orders.count(key) == 0, return {});
  // Tested before the order is kept, so that an order whose echo cannot be written never starts to
  // work.
  EchoAttributes checked = order->GetEchoAttributes();
  if (!WriteConditionalEcho(checked)) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager::AddConditionalOrder() %s not made: a value of its echo holds a character "
              "the echo cannot carry",
              key.c_str());
    return {};
  }
  // Taken before the pointer is moved into the map. The order itself stays where it is on the
  // heap, so the reference holds.
  ConditionalOrder &kept = *order;
  // Must come before StartWatching: a price change posted for a listener number missing here would
  // be logged and lost.
  m_byListener[kept.GetListenerParameter()] = &kept;
  m_orders.emplace(key, std::move(order));
  kept.StartWatching();
  // The echo tells the order as it started (a floating order's first price is
  // known only now); the one checked above stands in should the started one
  // not be writable.
  EchoAttributes started = kept.GetEchoAttributes();
  SendEcho(kept, WriteConditionalEcho(started) ? std::move(started) : std::move(checked));
  if (blotterRow)
    if (ConditionalOrderBlotter *blotter = m_host.GetBlotter())
      blotter->AddConditionalOrder(kept);
  return key;
}

// The order works the same with or without its echo.
void ConditionalOrderManager::SendEcho(ConditionalOrder &order, EchoAttributes attributes) {
  // The gate is asked again here, as an order may be kept without its echo being allowed out.
  if (!m_host.IsConditionalGateOpen() || !m_host.HasRouterClient())
    return;
  const RouterConditionalEcho echo{.attributes = std::move(attributes)};
  if (m_host.SendEcho(echo) != 0)
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__, "%s: Couldn't send message to rtr: %s",
              order.GetEchoWriterName().c_str(), FormatConditionalEcho(echo).value_or("").c_str());
}

// ---------------------------------------------------------------- cancel and look-up

bool ConditionalOrderManager::CancelOrder(const std::string &key, bool confirm) {
  BugOutLog(4, kConditionalOrderManagerSource, __LINE__, "ConditionalOrderManager::CancelOrder(%s) called",
            key.c_str());
  QEL_ASSERT(OnOwnerThread(), return false);
  ConditionalOrder *order = FindOrder(key);
  // An unknown key gives false, the same answer as an order that was not stopped now.
  return order && order->CancelOrder(confirm);
}

ConditionalOrder *ConditionalOrderManager::FindOrder(const std::string &key) const {
  const auto found = m_orders.find(key);
  return found == m_orders.end() ? nullptr : found->second.get();
}

bool ConditionalOrderManager::HasLiveOrders() const {
  for (const auto &entry : m_orders) {
    if (!entry.second)
      continue;
    // Failed and cancel-pending orders count as live too, as only cancelled and done are passed
    // over.
    const int state = entry.second->GetState(nullptr);
    if (state != kCoCancelled && state != kCoDone)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- echoes

int ConditionalOrderManager::ReadEchoMessage(std::string_view text, const dov::RouterMessageHeader *header) {
  QEL_ASSERT(OnOwnerThread(), return -1);
  if (text.empty() || !header)
    return -1;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != kEchoElementName)
    return -1;
  const std::string *group = element->GetAttribute("Grp");
  const std::string *station = element->GetAttribute("Sta");
  if (!group || !station)
    return -1;
  // Sta "S1" and Grp "GAAA" give "S1-GAAA", the key made in the ConditionalOrder constructor.
  const std::string key = *station + "-" + *group;
  ConditionalOrder *order = FindOrder(key);
  // An echo whose order this run does not hold, such as one from another station, ends here with
  // -1.
  if (!order)
    return -1;
  // The header's date is the router's two-digit year from 2000; anything
  // else is refused rather than bent into a date.
  if (header->year < 0 || header->year > 99 || header->month < 1 || header->month > 12 || header->day < 1 ||
      header->day > 31) {
    BugOutLog(1, kConditionalOrderManagerSource, __LINE__,
              "ConditionalOrderManager::ReadEchoMessage() echo of %s dated %d/%d/%d is out of range; not taken",
              key.c_str(), header->month, header->day, header->year);
    return -1;
  }
  // The date is set only after all its parts passed, so an order is never left half dated. SetYear
  // adds 2000, so a header year of 24 shows as 2024.
  order->SetDay(header->day);
  order->SetMonth(header->month);
  order->SetYear(header->year);
  if (const std::optional<RouterMessageRef> trace = m_host.TraceRouterMessage(text, kEchoMessageType, *header))
    order->AddAttachedEntry(&*trace);
  // Zero means the date was taken, whether or not the message log gave an entry to attach.
  return 0;
}

} // namespace qel
