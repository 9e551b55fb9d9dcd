#pragma once
// The document's applier entry points, as the router intake calls them: the
// intake decides what a message is and where it goes; the appliers turn it
// into orders, reports, notices, customers and positions. The document
// implements them; tests hand the intake a recording fake
// (app/document/testing/RecordingAppliers.h).
#include <memory>
#include <string>
#include <string_view>

#include "app/document/RouterTraceStore.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

// One router message on its way through the intake.
struct RouterMessage {
  std::string_view full; // the whole body after the router's header line
  std::string_view copy; // its first 511 characters, what the text readers see
  const dov::RouterMessageHeader &header;
};

// The element messages (kind 'X'), in the order the intake tests their tags.
enum class RouterElement {
  kCreditLimit,
  kDovFix,
  kCreditLimitControlOverride,
  kSpread,
  kCross,
  kLocalCustomers,
  kStockExchanges,
  kProhibitedSymbols,
  kStrategy,
  kBasket,
  kPosition,
  kIgnores,
  kQelNotice,
  kTraderChange,
  kSellQtyLimitChange,
  kEasyToBorrow,
  kQelIni,
  kAllocAcctGrp,
  kAllocation,
  kQelId,
  kDebug,
  kQuoteAuth,
  kFeedback,
  kCustomerChange,
  kStockLocate,
  kConditional,
};
const char *RouterElementName(RouterElement element);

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
  // An element message. False when its handler does not exist in this run
  // (strategies, baskets): the intake then tests the next tags.
  virtual bool ApplyElement(RouterElement element, const RouterMessage &message, TraceHandle &handle) = 0;
  // A desk book router message of type 'X'.
  virtual void ApplyBookMessage(const RouterMessage &message) = 0;
  // A notice to the router with this error level (branch and station are the
  // document's).
  virtual void SendNotice(const std::string &text, int errorLevel) = 0;
};

} // namespace qel
