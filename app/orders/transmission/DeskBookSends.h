#pragma once
// The messages to the routers that the desk book and the RSP quotes send,
// without the send path's checks: 1 when the session took the message, else
// 0 (a missing session or destination answers 0); a desk book answer whose
// message cannot be written answers kDeskBookRefused and nothing leaves.
#include <string>

#include "app/orders/transmission/BookAnswerRecords.h"
#include "app/orders/transmission/RouterRecords.h"

namespace qel {

inline constexpr int kDeskBookRefused = -1;

class DeskBookSends {
public:
  virtual ~DeskBookSends() = default;
  // A desk book answer to the book router; refused while the credit-limit
  // server is required and down (the refusal reported by the document).
  virtual int SendBookAnswer(const RouterBookAnswer &answer) = 0;
  // The same, never refused for the credit-limit server (the customer's
  // confirmations).
  virtual int SendBookConfirmation(const RouterBookAnswer &answer) = 0;
  // The desk's claim of a request, to the book router; refused as
  // SendBookAnswer.
  virtual int SendBookClaim(const RouterBookClaim &claim) = 0;
  // The desk's offsetting order, to the order router as "X"; refused as
  // SendBookAnswer.
  virtual int SendDeskCrossOrder(const RouterBookAnswer &order) = 0;
  // An RSP quote request or order, to the order router as "X"; refused as
  // SendBookAnswer, and 0 when the dialect cannot write it.
  virtual int SendRspMessage(const RouterRspMessage &message) = 0;
};

} // namespace qel
