#pragma once
// What the conditional orders need of the document, and what the blotter
// shows of them. The document implements the host and hands it to the
// manager; tests use the recording fake in testing/.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/OrderFills.h"
#include "app/orders/transmission/RouterRecords.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class ConditionalOrder;
class ConditionalOrderTrading;
class FloatingOrderServices;
class MyWindowClass;
class OrderRepricer;
class Security;

// The blotter's side: one row per conditional order (COrderListView::
// AddConditionalOrder and its olvCO... rows).
class ConditionalOrderBlotter {
public:
  virtual ~ConditionalOrderBlotter() = default;
  virtual void AddConditionalOrder(ConditionalOrder &order) = 0;
  // The manager and every order it kept are going: the rows stop reading them.
  virtual void ForgetConditionalOrders() = 0;
};

class ConditionalOrderHost {
public:
  virtual ~ConditionalOrderHost() = default;

  virtual std::string GetStationId() const = 0;
  virtual std::string GetBranch() const = 0;
  // True for an in-house desk branch or while the Tarv6 credit-limit session
  // is up: conditional orders (but floating ones) are made only then, and
  // their echoes are sent only then.
  virtual bool IsConditionalGateOpen() const = 0;

  // The order router: whether the document has a client, and an order's
  // echo to it with the outbox's answer (0 sent or queued).
  virtual bool HasRouterClient() const = 0;
  virtual int SendEcho(const RouterConditionalEcho &echo) = 0;
  // Writes a received message to the router-message log; none when the log
  // is off.
  virtual std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                             const dov::RouterMessageHeader &header) = 0;

  // The security at a short index of the securities' main list (the index
  // a security posts with 0x802A); null outside the list or for an empty entry.
  virtual Security *FindSecurityByIndex(int64_t index) = 0;

  // Section "ConditionalOrder" of the settings file, which keeps the id
  // counter ("GroupID", "GroupIDDate") between runs of a day; read and
  // written on every new id.
  virtual std::string GetIdSetting(const std::string &key, const std::string &defaultValue) = 0;
  virtual bool WriteIdSetting(const std::string &key, const std::string &value) = 0;

  // The main window's blotter; null while there is none.
  virtual ConditionalOrderBlotter *GetBlotter() = 0;
  // The window class the run's hidden windows share.
  virtual MyWindowClass &GetWindowClass() = 0;

  // What floating orders work with; null where the document offers none
  // (no floating order is made then).
  virtual FloatingOrderServices *GetFloatingOrderServices() { return nullptr; }
  // The blotter's change-price path; null until its module is connected
  // (a floating order then cannot move a working order: the price reverts).
  virtual OrderRepricer *GetOrderRepricer() { return nullptr; }
  // The send side the stops fire through; null where nothing may be sent
  // (the stops' Add operations then make nothing).
  virtual ConditionalOrderTrading *GetTrading() { return nullptr; }
};

} // namespace qel
