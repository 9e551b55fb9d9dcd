/*
 * Mirrors what happens to a principal or riskless book order onto the desk's own offsetting order,
 * building the messages from stored request texts. Requests and links must be recorded first: a
 * report or cancel goes from the book order's name through the link to the cross order, then to
 * that order's request, whose text is parsed as a template and overwritten with current figures. A
 * missing link or request ends the work with nothing sent. Answers on a cross order go to its
 * branch first and to its book second. The maps hold plain pointers to requests owned by the store
 * and to views owned elsewhere, so a view must live as long as it is used as a key.
 */
#include "app/tools/deskbook/QelBookController.h"

#include <fmt/format.h>

#include "app/foundation/OrderCodeTables.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kQelBookControllerSource = "QelBookController.cpp";
constexpr int32_t kAvgPx = 6;
constexpr int32_t kExecTransType = 20;
constexpr int32_t kLastMkt = 30;
constexpr int32_t kBookOrderName = 11034;
constexpr int32_t kCancelFlags = 10002;

// Capacity 2 goes out as OrderCapacity "P" and 3 as "R"; no other capacity gets a cross order.
bool IsPrincipalCapacity(int32_t capacity) { return capacity == 2 || capacity == 3; }

} // namespace

BookRequest *QelBookController::StoreRequest(BookOrderView &order, const std::string &text, const std::string &name,
                                             const std::string &sender) {
  // Each request has its own heap allocation, so the pointers in both maps stay valid when the
  // vector grows.
  m_requestStore.push_back(std::make_unique<BookRequest>(BookRequest{text, sender}));
  BookRequest *request = m_requestStore.back().get();
  // emplace leaves an existing entry alone. A second request under a known name is stored and
  // returned, yet FindRequestByName still gives the first, so a caller that needs the new one must
  // use the returned pointer.
  m_requestsByName.emplace(name, request);
  m_requestByOrder.emplace(&order, request);
  return request;
}

// A null order is allowed and finds nothing, because StoreRequest takes a reference and so never
// files a request under null.
BookRequest *QelBookController::FindRequest(BookOrderView *order) const {
  const auto found = m_requestByOrder.find(order);
  return found == m_requestByOrder.end() ? nullptr : found->second;
}

BookRequest *QelBookController::FindRequestByName(const std::string &name) const {
  const auto found = m_requestsByName.find(name);
  return found == m_requestsByName.end() ? nullptr : found->second;
}

void QelBookController::LinkPrincipalOrder(BookOrderView &order) {
  const std::string extra = order.CustomerExtra();
  const std::string bookName = FindTokenValue("X", extra.c_str());
  if (bookName.empty())
    return;
  // The book order has to be findable at this moment. If it is not, no link is made and nothing
  // here tries again later.
  BookOrderView *book = m_station.FindOrder(bookName);
  if (!book)
    return;
  // The key is the found order's own Name(), not the text of the item, because FindCrossOrder
  // looks the link up by Name().
  m_linkedOrders.emplace(book->Name(), order.Name());
}

std::string QelBookController::LinkedOrderName(const std::string &bookOrderName) const {
  const auto found = m_linkedOrders.find(bookOrderName);
  return found == m_linkedOrders.end() ? std::string() : found->second;
}

void QelBookController::RememberOrder(BookOrderView &order) {
  // Compares addresses, so it relies on there being one view per order. The list keeps the order
  // in which orders were first remembered.
  for (BookOrderView *known : m_bookOrders)
    if (known == &order)
      return;
  m_bookOrders.push_back(&order);
}

// Destinations are lists parted by semicolons: branch "NY" gives "NY;HOME", and no order gives
// plain "HOME".
std::string QelBookController::BranchHomeDestination(BookOrderView *order) {
  return order ? order->Branch() + ";HOME" : std::string("HOME");
}

std::string QelBookController::BookHomeDestination(BookOrderView *order) {
  return order ? order->Route() + ";HOME" : std::string("HOME");
}

BookOrderView *QelBookController::FindCrossOrder(BookOrderView &bookOrder) {
  // Cheap tests come first; an order that is not stock, or has another capacity, has no cross
  // order to mirror onto.
  if (!bookOrder.IsStock() || !IsPrincipalCapacity(bookOrder.Capacity()))
    return nullptr;
  const std::string crossName = LinkedOrderName(bookOrder.Name());
  if (crossName.empty())
    return nullptr;
  BookOrderView *cross = m_station.FindOrder(crossName);
  if (!cross)
    return nullptr;
  const std::string extra = cross->CustomerExtra();
  // The request is checked here so that SendBookReport can use FindRequest(cross)->text without a
  // null test. Dropping this check would break that caller.
  if (FindTokenValue("X", extra.c_str()).empty() || !FindRequest(cross))
    return nullptr;
  return cross;
}

// Sends one message twice, to the cross order's branch and then to its book, the second marked as
// a book update. The book is tried only after the branch send succeeded. With anyRefusal the
// sender is the one that is refused while the required credit-limit server is down; without it
// that server does not hold the message back.
bool QelBookController::SendBoth(BookOrderView &cross, dov::CZovevFIX &message, BookAnswerKind kind, bool anyRefusal,
                                 const char *formatFailure, const char *branchFailure, const char *bookFailure,
                                 bool bookFailureFails) {
  auto send = [&](const std::string &destination, bool bookUpdate) {
    const RouterBookAnswer answer{
        .kind = kind, .destination = destination, .message = message, .bookUpdate = bookUpdate};
    return anyRefusal ? m_station.SendBookAnswer(answer) : m_station.SendBookConfirmation(answer);
  };
  const int branch = send(BranchHomeDestination(&cross), false);
  // A refusal means the message could not be written, so it gets its own text, apart from a failed
  // connection.
  if (branch == kDeskBookRefused) {
    m_station.ShowBookMessage(formatFailure);
    return false;
  }
  if (branch != 1) {
    m_station.ShowBookMessage(branchFailure);
    return false;
  }
  if (send(BookHomeDestination(&cross), true) != 1) {
    m_station.ShowBookMessage(bookFailure);
    // The branch already has the message at this point. The caller chooses whether a failed book
    // copy still counts as success: reports accept it, cancels do not.
    return !bookFailureFails;
  }
  return true;
}

bool QelBookController::SendPrincipalOrRisklessCrossNewOrder(BookOrderView &bookOrder, const std::string &requestText) {
  const int32_t capacity = bookOrder.Capacity();
  // Callers may offer any book order; one with another capacity, or with an R item in its customer
  // extra, is turned away without a message to the trader.
  if (!IsPrincipalCapacity(capacity) || bookOrder.HasCustomerExtraR())
    return false;
  dov::CZovevFIX message;
  if (message.ParseOrder(requestText, false) <= 0) {
    BugOutLog(4, kQelBookControllerSource, __LINE__,
              "QelBookController::SendPrincipalOrRisklessCrossNewOrder parse failed for '%s'\n", requestText.c_str());
    return false;
  }
  // The customer's request serves as the template, so any field not set or removed below goes out
  // as the customer sent it.
  message.SetField(dov::tag::kMsgType, "D");
  message.SetField(dov::tag::kText, "Pending");
  // These fields belong to the customer's request and would otherwise be carried into the desk's
  // new order.
  for (const int removed : {dov::tag::kOrigClOrdID, kCancelFlags, dov::tag::kLeavesQty, 10009, 10007})
    message.RemoveField(removed);
  const std::string account = m_station.PrincipalAccount();
  // The desk takes the opposite side: a customer sell makes it buy ("1") and a customer buy makes
  // it sell ("2").
  std::string side = "1";
  if (bookOrder.IsBuy()) {
    side = "2";
    if (capacity == 2) {
      const std::optional<long long> held = m_station.PositionQuantity(account, bookOrder);
      // A capacity 2 sale larger than the account's position is marked as a short sale. Holding
      // 300 against a customer buy of 500 gives "5"; holding 500 or more leaves "2".
      if (held && *held < bookOrder.Quantity())
        side = "5";
    }
  }
  message.SetField(dov::tag::kSide, side);
  // A zero quantity is sent as a missing field, which also clears any quantity left from the
  // request text.
  if (bookOrder.Quantity() == 0)
    message.RemoveField(dov::tag::kOrderQty);
  else
    message.SetField(dov::tag::kOrderQty, std::to_string(bookOrder.Quantity()));
  message.SetPrice(bookOrder.Price());
  const std::string branch = m_station.StationBranch();
  // The key takes its date from the book order but its branch from this station, since the new
  // order is the desk's own.
  message.SetField(dov::tag::kClOrdID, dov::FormatOrderKey(bookOrder.OrderDate(), branch.c_str(), 0));
  message.SetField(kBookOrderName, bookOrder.Name());
  // The X item is what LinkPrincipalOrder later reads to tie the cross order to its book order.
  // For station 7 and book order B12 the text is "S-7 X-B12", and a riskless markup of 0.05 adds "
  // MU-0.05".
  std::string extra = "S-" + m_station.StationId() + " X-" + bookOrder.Name();
  // A markup of zero is still sent; a negative one is left out of both the price field and the
  // extra text.
  if (capacity == 3 && bookOrder.Markup() >= 0) {
    const std::string markup = dov::FormatDoubleTrimmed(bookOrder.Markup());
    message.SetField(dov::tag::kRisklessPrice, markup);
    extra += " MU-" + markup;
  }
  message.SetField(dov::tag::kCustomerExtra, extra);
  message.SetField(dov::tag::kOnBehalfOfCompID, account);
  message.SetField(dov::tag::kOnBehalfOfSubID, bookOrder.Trader());
  message.SetField(dov::tag::kRule80A, "P");
  message.SetField(dov::tag::kOrderCapacity, capacity == 2 ? "P" : "R");
  // With branch "NY" and book queue "Q1" this reads "OFFSET;HOME;NY;Q1".
  const std::string destination = "OFFSET;HOME;" + branch + ";" + m_station.BookQueue();
  const int sent = m_station.SendDeskCrossOrder(
      {.kind = BookAnswerKind::kCrossOrder, .destination = destination, .message = message});
  if (sent == kDeskBookRefused) {
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Order not sent.");
    return false;
  }
  if (sent != 1) {
    m_station.ShowBookMessage("Cannot send principal new order HOME to DOV.");
    return false;
  }
  return true;
}

bool QelBookController::SendPrincipalOrRisklessCrossOrderAck(BookOrderView *crossOrder,
                                                             const std::string &messageText) {
  // Both the order and the text are needed: the order supplies route and totals, the text supplies
  // the remaining fields.
  if (!crossOrder || messageText.empty())
    return false;
  dov::CZovevFIX message;
  if (message.ParseOrder(messageText, false) <= 0) {
    BugOutLog(4, kQelBookControllerSource, __LINE__,
              "QelBookController::SendPrincipalOrRisklessCrossOrderAck parse failed for '%s'\n", messageText.c_str());
    return false;
  }
  message.SetField(dov::tag::kTargetLocationID, crossOrder->Route());
  // An acknowledgement reports no fill, so the execution id, last price and last shares are all
  // "0". The cumulative quantity and average price still come from the order, as its chain may
  // already have executions.
  message.SetField(dov::tag::kExecID, "0");
  message.SetField(kExecTransType, "0");
  message.SetField(kLastMkt, "N");
  message.SetField(dov::tag::kLastPx, "0");
  message.SetField(dov::tag::kLastShares, "0");
  message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  message.SetField(dov::tag::kCumQty, std::to_string(crossOrder->ChainExecutedQuantity()));
  message.SetField(kAvgPx, dov::FormatPriceText(crossOrder->AveragePrice()));
  message.SetField(dov::tag::kSecurityExchange, "N");
  message.SetField(dov::tag::kMsgType, "8");
  message.SetField(dov::tag::kOrdStatus, "0");
  message.SetField(dov::tag::kExecType, "0");
  message.SetField(dov::tag::kText, "New Order");
  message.SetField(dov::tag::kTransactTime, m_station.NowText());
  // This send decides the result. If it fails, neither the book copy nor the street-side load
  // below takes place.
  const int sent = m_station.SendBookAnswer({.kind = BookAnswerKind::kCrossAck,
                                             .destination = "OFFSET;" + BranchHomeDestination(crossOrder),
                                             .message = message});
  if (sent == kDeskBookRefused) {
    BugOutLog(4, kQelBookControllerSource, __LINE__,
              "QelBookController::SendPrincipalOrRisklessCrossOrderAck: Cannot create order ack from DovFIX.");
    m_station.ShowBookMessage("Cannot create order ack from DovFIX.");
    return false;
  }
  if (sent != 1) {
    BugOutLog(4, kQelBookControllerSource, __LINE__,
              "QelBookController::SendPrincipalOrRisklessCrossOrderAck: You are not hooked up to the server.  Error "
              "sending home branch an order ack on principal order.");
    m_station.ShowBookMessage(
        "You are not hooked up to the server. Error sending home branch an order ack on principal order.");
    return false;
  }
  // A failed book copy is only shown to the trader; the method goes on and returns true, because
  // the branch already has the acknowledgement.
  if (m_station.SendBookAnswer({.kind = BookAnswerKind::kCrossAck,
                                .destination = "OFFSET;" + BookHomeDestination(crossOrder),
                                .message = message,
                                .bookUpdate = true}) != 1)
    m_station.ShowBookMessage("Cannot send order ack on principal order to BOOK.");
  // The street side is loaded only once the cross order is acknowledged, and only if its X item
  // names an order in the desk book.
  if (BookOrderView *book = crossOrder->LinkedBookOrder())
    m_station.LoadStreetOrder(*book);
  return true;
}

bool QelBookController::SendBookReport(BookOrderView &bookOrder, const std::map<int, std::string> &report) {
  BookOrderView *cross = FindCrossOrder(bookOrder);
  if (!cross)
    return false;
  dov::CZovevFIX message;
  message.ParseOrder(FindRequest(cross)->text, false);
  message.SetField(dov::tag::kMsgType, "8");
  // A tag missing from the report is set to empty text, so a value from the old request cannot
  // pass for part of this report.
  for (const int copied : {dov::tag::kText, dov::tag::kOrdStatus, dov::tag::kExecType, dov::tag::kLeavesQty,
                           dov::tag::kLastPx, dov::tag::kLastShares, dov::tag::kCumQty}) {
    const auto found = report.find(copied);
    message.SetField(copied, found == report.end() ? std::string() : found->second);
  }
  // The id joins the cross order's name and its execution count: B12 with three executions gives
  // "B12.3".
  message.SetField(dov::tag::kExecID, fmt::format("{}.{}", cross->Name(), cross->ExecutionCount()));
  message.SetField(dov::tag::kTransactTime, m_station.NowText());
  message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  return SendBoth(*cross, message, BookAnswerKind::kCrossReport, true,
                  "Cannot create text from DovFIX.  Report not sent.", "Cannot send Report.",
                  "Cannot send Report to BOOK.", false);
}

bool QelBookController::SendBookCancel(BookOrderView &bookOrder) {
  BookOrderView *cross = FindCrossOrder(bookOrder);
  if (!cross)
    return false;
  // Built for the cross order, not the book order, so the names and quantities in the answer are
  // those of the desk's own order.
  std::unique_ptr<dov::CZovevFIX> message = BuildCancelMessage(*cross);
  if (!message) {
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Cancel not sent.");
    return false;
  }
  // Cancels use the sender that the credit-limit server does not hold back. A failed book copy
  // ends the method here, so the replacement's cross order is not sent either.
  if (!SendBoth(*cross, *message, BookAnswerKind::kCrossCancel, false,
                "Cannot create text from DovFIX.  Cancel not sent.", "Cannot send Cancel.",
                "Cannot send Cancel to BOOK.", true))
    return false;
  // A confirmed replacement gets its own principal cross.
  if (BookOrderView *replacement = bookOrder.Replacement())
    if (BookRequest *request = FindRequest(replacement))
      SendPrincipalOrRisklessCrossNewOrder(*replacement, request->text);
  // True speaks for the cancel alone; the result of sending the replacement's cross order is not
  // passed on.
  return true;
}

int QelBookController::CreateCancelMessage(BookOrderView &order, std::string &out) {
  out.clear();
  // Tested separately so that a missing request (-1) can be told from an answer that could not be
  // built (0).
  if (!FindRequest(&order))
    return -1;
  std::unique_ptr<dov::CZovevFIX> message = BuildCancelMessage(order);
  return message ? message->Format(out, false) : 0;
}

// Chooses one of three answers. An order being replaced by one that is still open is answered as
// replaced; an order whose own predecessor has a cancel pending is answered with a cancel/replace
// reject; any other is answered as canceled. The first is built from the replacing order's
// request, the other two from this order's.
std::unique_ptr<dov::CZovevFIX> QelBookController::BuildCancelMessage(BookOrderView &order) {
  BookRequest *request = FindRequest(&order);
  if (!request)
    return nullptr;
  BookOrderView *replacing = order.ReplacingOrder();
  BookRequest *replacingRequest = replacing ? FindRequest(replacing) : nullptr;
  // All three are needed: a replacing order, shares still open on it, and its stored request to
  // build from. Otherwise the order's own answer is used.
  if (replacing && replacing->LeavesQuantity() > 0 && replacingRequest) {
    auto replaced = std::make_unique<dov::CZovevFIX>();
    dov::CZovevFIX &message = *replaced;
    if (message.ParseOrder(replacingRequest->text, false) <= 0) {
      // Not final: control falls through to the order's own answer, which is built from a
      // different stored text.
      BugOutLog(4, kQelBookControllerSource, __LINE__, "QelBookController::CreateCancelMessage parse failed for '%s'\n",
                replacingRequest->text.c_str());
    } else {
      message.SetField(dov::tag::kTargetLocationID, replacing->Route());
      message.SetField(dov::tag::kMsgType, "8");
      message.SetField(dov::tag::kOrdStatus, "5");
      message.SetField(dov::tag::kExecType, "5");
      message.SetField(dov::tag::kText, "Replaced");
      // Adds to the replacing quantity what this order executed and what its chain holds beyond
      // it, then takes off the replacing chain's executions. With 700 replacing, 200 executed,
      // chain and order both 1000, and 200 executed in the replacing chain: 700 + 200 + 1000 -
      // 1000 - 200 = 700. The cast on the first term makes the whole sum 64-bit.
      const long long leaves = static_cast<long long>(replacing->Quantity()) + order.ExecutedQuantity() +
                               order.ChainQuantity() - order.Quantity() - replacing->ChainExecutedQuantity();
      message.SetField(dov::tag::kLeavesQty, std::to_string(leaves));
      message.SetField(dov::tag::kCumQty, std::to_string(order.ChainExecutedQuantity()));
      message.SetField(kAvgPx, dov::FormatPriceText(order.AveragePrice()));
      // The new order's name is the ClOrdID and the replaced one the OrigClOrdID, which is how the
      // receiver matches the pair.
      message.SetField(dov::tag::kClOrdID, replacing->Name());
      message.SetField(dov::tag::kOrigClOrdID, order.Name());
      message.SetField(dov::tag::kTransactTime, m_station.NowText());
      message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
      // A replacement the dialect cannot write is answered as the order's own out.
      std::string text;
      if (message.Format(text, false) > 0)
        return replaced;
    }
  }
  auto answer = std::make_unique<dov::CZovevFIX>();
  dov::CZovevFIX &message = *answer;
  message.ParseOrder(request->text, false);
  message.SetField(dov::tag::kTargetLocationID, order.Route());
  BookOrderView *replaced = order.ReplacedOrder();
  // A cancel still pending on the predecessor means the change has not gone through, so the change
  // request is rejected. In FIX, message type "9" is a cancel reject and response "2" says it
  // answers a cancel/replace request.
  if (replaced && replaced->PendingCancelQuantity() > 0) {
    message.SetField(dov::tag::kMsgType, "9");
    message.SetField(dov::tag::kOrdStatus, "8");
    message.SetField(dov::tag::kExecType, "8");
    message.SetField(dov::tag::kCxlRejResponseTo, "2");
    message.SetField(dov::tag::kText, "Cancel/Replace Reject");
  } else {
    message.SetField(dov::tag::kMsgType, "8");
    message.SetField(dov::tag::kOrdStatus, "4");
    message.SetField(dov::tag::kExecType, "4");
    message.SetField(dov::tag::kText, "Canceled");
    message.SetField(dov::tag::kLeavesQty, "0");
    message.SetField(dov::tag::kStatusBits, "2");
    message.SetField(dov::tag::kCumQty, std::to_string(order.ChainExecutedQuantity()));
    message.SetField(kAvgPx, dov::FormatPriceText(order.AveragePrice()));
    // With no cancel pending there is no request to answer, so an OrigClOrdID carried over from
    // the request text must go.
    if (order.PendingCancelQuantity() < 1) {
      message.RemoveField(dov::tag::kOrigClOrdID);
    } else {
      const std::string cancelName = order.CancelRequestName();
      const std::string name = order.Name();
      // The answer names the cancel request and refers back to the order: request C5 on order B12
      // gives ClOrdID C5 and OrigClOrdID B12. Both are set or neither is, so the pair cannot be
      // half changed.
      if (!cancelName.empty() && !name.empty()) {
        message.SetField(dov::tag::kClOrdID, cancelName);
        message.SetField(dov::tag::kOrigClOrdID, name);
      }
    }
  }
  message.SetField(dov::tag::kTransactTime, m_station.NowText());
  message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  std::string text;
  // A trial run whose text is thrown away; it lets callers treat a non-null result as a message
  // that can be written.
  if (message.Format(text, false) <= 0)
    return nullptr;
  return answer;
}

} // namespace qel
