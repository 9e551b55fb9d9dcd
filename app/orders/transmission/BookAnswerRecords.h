#pragma once
// The desk book's answers to the customer orders of its book, as the outbox
// takes them: the dialect message the desk filled for the answer and where
// it goes. The outbox writes the text through the dialect's writer (and, for
// the book's own copy, wraps it as a book update), so the desk never hands
// the router a text of its own.
#include <optional>
#include <string>

#include "app/orders/transmission/OrderRouterLink.h"

namespace dov {
class CZovevFIX;
} // namespace dov

namespace qel {

// What a desk book answer tells, for the log line of one the outbox refused.
enum class BookAnswerKind : int {
  kOut, // the customer's order is out (cancelled)
  kTooLateToCancel,
  kFill,
  kTradeBreak, // a bust of one execution
  kReject,
  kFreeformOut,     // the out of an order typed in by hand
  kAcknowledgement, // the desk's claim answered with the order's pending state
  kCancelPending,
  kCanceled,
  kCrossAck,    // the principal cross order's ack
  kCrossReport, // the principal cross order's mirror of a book report
  kCrossCancel, // the principal cross order's mirror of an out
  kCrossOrder,  // the desk's offsetting order, to the order router
};

// One copy of a desk book answer: to the customer's branch as written, or
// to the book's home wrapped in "<BookUpdate>" (bookUpdate). The message is
// written when the copy leaves; the desk fills it and keeps it until then.
struct RouterBookAnswer {
  BookAnswerKind kind = BookAnswerKind::kOut;
  std::string destination = {};
  dov::CZovevFIX &message;
  bool bookUpdate = false;
};

// The desk's claim of a request, the one-line "LCL_MSG_CLAIM" record to the
// sender's home; the line is what follows the record's name.
struct RouterBookClaim {
  std::string destination = {};
  std::string line = {};
};

// "<BookUpdate>", CR LF, the text, CR LF, "</BookUpdate>". The text is a
// written message, whose values the writer already refused when they could
// break the element.
std::string WrapBookUpdate(const std::string &text);

// The answer's message as it leaves (kind 'X'); none when the dialect
// cannot write the message.
std::optional<RouterWireMessage> BookAnswerMessage(const RouterBookAnswer &answer);
// The claim's record as it leaves (kind 'L'); none when the line holds a
// control character, which would break the one-line record at the router.
std::optional<RouterWireMessage> BookClaimMessage(const RouterBookClaim &claim);

} // namespace qel
