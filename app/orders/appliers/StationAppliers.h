#pragma once
// The station's applier entry points for the router intake: text messages
// and local lines go to the order appliers, and the element rows of the
// order appliers (the order dialect, notices, feedback, ignore lists, account
// attributes, easy-to-borrow, spreads and crosses) are added here; the
// notices the station sends are formatted here.
#include <functional>
#include <string>
#include <utility>

#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

class StationAppliers : public RouterAppliers {
public:
  struct Callbacks {
    // The order router link's outbox (null: a notice is not sent).
    std::function<RouterOutbox *()> outbox;
  };

  StationAppliers(OrderAppliers &appliers, Callbacks callbacks);

  // The element rows the order appliers answer, and those of areas still
  // to come, which are traced and left.
  void AddElements(ModuleContext &context);

  char ClassifyRouterText(std::string_view copy, char type) override;
  void ApplyLocalLine(char kind, const RouterMessage &message) override;
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override;
  // The desk book's messages go to the sink once the desk book is there;
  // without one they are traced and left.
  void ApplyBookMessage(const RouterMessage &message) override;
  void SetBookMessages(std::function<void(const RouterMessage &message)> sink) { m_bookMessages = std::move(sink); }
  void SendNotice(const std::string &text, int errorLevel) override;

  // The notice element as the router reads it ("NoticeText" is what peers
  // read).
  static std::string FormatNotice(const ApplierIdentity &identity, const std::string &text, int errorLevel);
  // The full notice: an empty branch or station is the station's own;
  // empty texts and a 0 quantity are left out.
  static std::string FormatNotice(const ApplierIdentity &identity, const NoticeArgs &args);
  // False when the notice could not be sent (logged).
  bool SendNotice(const NoticeArgs &args);
  // The trace line of an element whose area is not in this build.
  static void LeftToItsArea(const char *name, const RouterMessage &message);

private:
  OrderAppliers &m_appliers;
  Callbacks m_callbacks;
  std::function<void(const RouterMessage &message)> m_bookMessages;
};

} // namespace qel
