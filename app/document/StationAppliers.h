#pragma once
// The station's applier entry points for the router intake: text messages,
// local lines and the order dialect go to the order appliers; the settings
// push, the identity reply, the quote entitlements and notices are handled
// here; elements whose areas are not in this build are logged and left.
#include <functional>
#include <string>

#include "app/document/OrderAppliers.h"
#include "app/document/RouterAppliers.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

class StationAppliers : public RouterAppliers {
public:
  struct Callbacks {
    // Runs before every message: the document brings the appliers' view of
    // the station (identity, start-up mode) up to date.
    std::function<void()> beforeApply;
    std::function<bool(const std::string &message)> qelIni;
    std::function<void(const std::string &message)> qelId;
    // Sends a notice element to the order router; false when not sent.
    std::function<bool(const std::string &destination, char type, const std::string &text)> send;
    std::function<ApplierIdentity()> identity;
    // The router's quote entitlements ("<QuoteAuth").
    std::function<void(const std::string &message)> quoteAuth;
    // The elements the document applies itself (positions, credit, the
    // trader's rights, exchanges, station identity); false leaves the
    // element to be logged as not applied in this build.
    std::function<bool(RouterElement element, const RouterMessage &message)> element;
  };

  StationAppliers(OrderAppliers &appliers, Callbacks callbacks);

  char ClassifyRouterText(std::string_view copy, char type) override;
  void ApplyLocalLine(char kind, const RouterMessage &message) override;
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override;
  bool ApplyElement(RouterElement element, const RouterMessage &message, TraceHandle &handle) override;
  void ApplyBookMessage(const RouterMessage &message) override;
  void SendNotice(const std::string &text, int errorLevel) override;

  // The notice element as the router reads it ("NoticeText" is what peers
  // read).
  static std::string FormatNotice(const ApplierIdentity &identity, const std::string &text, int errorLevel);
  // The full notice: an empty branch or station is the station's own;
  // empty texts and a 0 quantity are left out.
  static std::string FormatNotice(const ApplierIdentity &identity, const NoticeArgs &args);
  // False when the notice could not be sent (logged).
  bool SendNotice(const NoticeArgs &args);

private:
  void Before() {
    if (m_callbacks.beforeApply)
      m_callbacks.beforeApply();
  }

  OrderAppliers &m_appliers;
  Callbacks m_callbacks;
};

} // namespace qel
