#pragma once
// The document's applier entry points, as the router intake calls them: the
// intake decides what a message is and where it goes; the appliers turn it
// into orders, reports, notices, customers and positions. The element
// messages go to the rows the modules registered (RouterElementTable). The
// document implements them; tests hand the intake a recording fake
// (app/orders/appliers/testing/RecordingAppliers.h).
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/appliers/RouterTraceStore.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

// A stored message's record: an applier that files it with an order takes it
// (moves it out); what is left goes to the document's orphans.
using TraceHandle = std::unique_ptr<RouterTraceRecord>;

class RouterAppliers {
public:
  virtual ~RouterAppliers() = default;

  // The kind letter of a message from its first 511 characters and the
  // router's type letter ('X' for element messages, 'Z' for none).
  virtual char ClassifyRouterText(std::string_view copy, char type) = 0;
  // A local line message ("TC_LCL_MSG", "OUTQ_LCL_MSG", allocation and
  // customer lines) of the classified kind; such lines are not stored.
  virtual void ApplyLocalLine(char kind, const RouterMessage &message) = 0;
  // A text message of kind 'A', 'E', 'J', 'K', 'L', 'O' or 'R' (and any other
  // kind the classification gives), after it was stored.
  virtual void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) = 0;
  // An element message the intake found in the element table; handle: its
  // stored record for a stored row. False when its area is not in this run
  // (strategies, baskets): the intake then tests the next rows.
  virtual bool ApplyElement(const RouterElementRow &row, const RouterMessage &message, TraceHandle &handle) {
    (void)handle;
    return row.handler && row.handler(message);
  }
  // A desk book router message of type 'X'.
  virtual void ApplyBookMessage(const RouterMessage &message) = 0;
  // A notice to the router with this error level (branch and station are the
  // document's).
  virtual void SendNotice(const std::string &text, int errorLevel) = 0;
};

} // namespace qel
