/*
 * Answers customers' orders from the desk's book: outs, too-late notices, fills, busts and
 * rejects. Apart from the freeform out, which is built from typed text, and the out, whose message
 * the controller builds, an answer starts as a parsed copy of the customer's request and has its
 * fields overwritten. BookSendPair then sends it to the customer's branch and after that to the
 * book. Fills and busts go on to the principal cross order's mirror once both copies are out.
 * RunOnSelected applies one command to each selected order and its cross partner, and a false from
 * an action stops the run.
 */
#include "app/tools/deskbook/BookActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>

#include "app/foundation/OrderCodeTables.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kBookActionsSource = "BookActions.cpp";
constexpr int32_t kBookAvgPx = 6;
constexpr const char *kBookNoText = "Cannot create text from DovFIX.  Report not sent.";

// Wider than the account test in AutoFill, which looks at capacity 2 alone.
bool BookActionsIsPrincipal(int32_t capacity) { return capacity == 2 || capacity == 3; }

// Rounds a price of zero or more to the nearest cent by adding half a cent and cutting off the
// rest: 10.126 gives 1013 and 10.124 gives 1012. Prices are compared as these whole numbers, so
// two that differ below the cent can match.
int64_t BookCents(double price) { return static_cast<int64_t>(100 * (price + 0.005)); }

struct BookChainTotals {
  int64_t total = 0;
  int64_t executed = 0;
};

// Quantities over the replace chain: a change carries what its original
// executed, so the customer sees one order. Without an original the fill
// reads the order alone and the bust its chain (they agree for such an
// order; the two forms are kept as each answer has always been built).
BookChainTotals BookTotals(BookOrderView &order, bool chain) {
  // A chain of 1000 whose original had 1000 and executed 300, changed to an order for 700, totals
  // 1000 + 700 + 300 - 1000 = 1000; a change to 900 totals 1200. The cast on the first term makes
  // the whole sum run in 64 bits.
  if (BookOrderView *original = order.ReplacedOrder())
    return {static_cast<int64_t>(original->ChainQuantity()) + order.Quantity() + original->ExecutedQuantity() -
                original->Quantity(),
            order.ChainExecutedQuantity()};
  if (chain)
    return {order.ChainQuantity(), order.ChainExecutedQuantity()};
  return {order.Quantity(), order.ExecutedQuantity()};
}

// The fields the principal cross order's mirror copies from a report.
std::map<int, std::string> BookReportFields(const dov::CZovevFIX &message) {
  std::map<int, std::string> fields;
  for (const int tag : {dov::tag::kText, dov::tag::kOrdStatus, dov::tag::kExecType, dov::tag::kLeavesQty,
                        dov::tag::kLastPx, dov::tag::kLastShares, dov::tag::kCumQty})
    fields[tag] = message.GetFieldText(tag);
  return fields;
}

// A false here becomes a refusal in the callers, which show their own box; the log line keeps the
// text that did not parse.
bool BookParseRequest(dov::CZovevFIX &message, const std::string &text, const char *what) {
  if (message.ParseOrder(text, false) > 0)
    return true;
  BugOutLog(4, kBookActionsSource, __LINE__, "%s parse failed for '%s'\n", what, text.c_str());
  return false;
}

// The branch named by an order key "date-branch-sequence".
std::string BookKeyBranch(const std::string &key) {
  // "AB-BR1-42" gives "BR1". A key with fewer than two dashes gives an empty text, and a longer
  // branch is cut to seven characters.
  const size_t first = key.find('-');
  if (first == std::string::npos)
    return {};
  const size_t second = key.find('-', first + 1);
  if (second == std::string::npos)
    return {};
  return key.substr(first + 1, std::min<size_t>(second - first - 1, 7));
}

// Tells how far the pair got. With kRefused and kBranchFailed the book's copy was not tried; with
// kBookFailed the branch already has its answer and the book does not. A refusal of the book's
// copy counts as kBookFailed, since by then the customer has been told.
enum class BookPairResult { kSent, kRefused, kBranchFailed, kBookFailed };

// One answer to the customer's branch and then, wrapped, to the book; the
// book's copy only once the branch has its own. A confirmation never waits
// for the credit-limit server.
BookPairResult BookSendPair(BookStation &station, dov::CZovevFIX &message, BookAnswerKind kind, bool confirmation,
                            const std::string &branchHome, const std::string &bookHome) {
  // Both copies share one message object and differ in destination and the bookUpdate flag.
  auto send = [&](const std::string &destination, bool bookUpdate) {
    const RouterBookAnswer answer{
        .kind = kind, .destination = destination, .message = message, .bookUpdate = bookUpdate};
    return confirmation ? station.SendBookConfirmation(answer) : station.SendBookAnswer(answer);
  };
  const int branch = send(branchHome, false);
  if (branch == kDeskBookRefused)
    return BookPairResult::kRefused;
  if (branch != 1)
    return BookPairResult::kBranchFailed;
  return send(bookHome, true) == 1 ? BookPairResult::kSent : BookPairResult::kBookFailed;
}

} // namespace

// An exact quantity wins wherever it stands in the list; otherwise the first larger fill at that
// price is taken. With live fills of 500 and 300 at 10.25, asking for 300 finds the second, 400
// finds the first and 600 finds nothing. Fills that are no longer live are passed over, so a
// busted one is not found again.
std::optional<std::string> BookFindExecution(const std::vector<BookActionExecution> &executions, double price,
                                             int32_t quantity) {
  const int64_t cents = BookCents(price);
  const BookActionExecution *larger = nullptr;
  for (const BookActionExecution &execution : executions) {
    if (!execution.liveFill || BookCents(execution.price) != cents)
      continue;
    if (execution.quantity == quantity)
      return execution.executionId;
    if (!larger && execution.quantity > quantity)
      larger = &execution;
  }
  if (larger)
    return larger->executionId;
  return std::nullopt;
}

// Weights each live fill by its quantity, with the new fill counted in advance because it is not
// on the order yet. 100 at 10.00 plus a new 300 at 10.40 gives 4120 / 400 = 10.30. A total of zero
// gives 0 instead of a division by zero.
double BookAveragePriceWithFill(const std::vector<BookActionExecution> &executions, int32_t quantity, double price) {
  double amount = static_cast<double>(quantity) * price;
  double total = quantity;
  for (const BookActionExecution &execution : executions) {
    if (!execution.liveFill)
      continue;
    amount += static_cast<double>(execution.quantity) * execution.price;
    total += execution.quantity;
  }
  return total == 0 ? 0 : amount / total;
}

bool BookForwardRouteAllowed(const std::string &destination, bool optionCross) {
  static const char *const kStockCrossRoutes[] = {"CBSX", "RUZA",  "TEST1",   "MLMEX",
                                                  "MRDX", "MRDLX", "MXMORDL", "AUTOEX"};
  static const char *const kOptionCrossRoutes[] = {"ISP", "RUZA", "AUTOEX", "AUTOM", "TEST1"};
  // Matches the start of the destination, so "autoex1" passes for AUTOEX. Only the destination is
  // raised to upper case: a table entry with a small letter would never match.
  auto begins = [&destination](const char *prefix) {
    const size_t length = std::char_traits<char>::length(prefix);
    if (destination.size() < length)
      return false;
    for (size_t i = 0; i < length; ++i)
      if (std::toupper(static_cast<unsigned char>(destination[i])) != prefix[i])
        return false;
    return true;
  };
  if (optionCross)
    return std::any_of(std::begin(kOptionCrossRoutes), std::end(kOptionCrossRoutes), begins);
  return std::any_of(std::begin(kStockCrossRoutes), std::end(kStockCrossRoutes), begins);
}

// Shows the box for a failed send but not for a refusal, because the wording for that depends on
// the answer; each caller shows it on kRefused. These answers go out as ordinary ones, not as
// confirmations.
BookActions::Sent BookActions::SendToBranchAndBook(BookOrderView &order, dov::CZovevFIX &message, BookAnswerKind kind,
                                                   const char *branchFailure, const char *bookFailure) {
  switch (BookSendPair(m_station, message, kind, false, QelBookController::BranchHomeDestination(&order),
                       QelBookController::BookHomeDestination(&order))) {
  case BookPairResult::kSent:
    return Sent::kSent;
  case BookPairResult::kRefused:
    return Sent::kRefused;
  case BookPairResult::kBranchFailed:
    m_station.ShowBookMessage(branchFailure);
    return Sent::kFailed;
  case BookPairResult::kBookFailed:
    m_station.ShowBookMessage(bookFailure);
    return Sent::kFailed;
  }
  return Sent::kFailed;
}

// The result says whether a run over several orders may go on, not whether an out was sent.
// Nothing left open, a "no" from the user, an order without a request and a refused message all
// return true; a failed send returns false.
bool BookActions::SendYouAreOut(BookOrderView &order, BookActionPrompts &prompts) {
  if (order.LeavesQuantity() <= 0)
    return true;
  if (m_orders.StreetSideOpen(order) &&
      !prompts.AskYesNo("The street side of this order is not cancelled, are you sure you want to give an out to "
                        "the customer?"))
    return true;
  if (!m_controller.FindRequest(&order))
    return true;
  // The builder may return no message; that is handled like a refusal, so the pointer is not
  // followed.
  std::unique_ptr<dov::CZovevFIX> message = m_controller.BuildCancelMessage(order);
  // The out is the customer's confirmation: it never waits for the
  // credit-limit server.
  const BookPairResult sent = message ? BookSendPair(m_station, *message, BookAnswerKind::kOut, true,
                                                     QelBookController::BranchHomeDestination(&order),
                                                     QelBookController::BookHomeDestination(&order))
                                      : BookPairResult::kRefused;
  if (sent == BookPairResult::kRefused) {
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Cancel not sent.");
    return true;
  }
  if (sent != BookPairResult::kSent) {
    m_station.ShowBookMessage(sent == BookPairResult::kBranchFailed ? "Cannot send Cancel."
                                                                    : "Cannot send Cancel to BOOK.");
    return false;
  }
  // Reached once the branch and the book both have the out. The cancel to the book concerns stock
  // orders in a principal capacity; others end here.
  if (order.IsStock() && BookActionsIsPrincipal(order.Capacity()))
    m_controller.SendBookCancel(order);
  return true;
}

bool BookActions::SendTooLateToCancel(BookOrderView &order) {
  BookRequest *request = m_controller.FindRequest(&order);
  if (!request || request->text.empty())
    return true;
  dov::CZovevFIX message;
  const bool parsed = BookParseRequest(message, request->text, "BookActions::SendTooLateToCancel");
  if (parsed) {
    // Read before the type is overwritten below: "G" is a cancel/replace request, and the answer
    // has to say which kind of request came too late.
    const bool change = std::string(message.GetFieldText(dov::tag::kMsgType)) == "G";
    const std::string pending = m_orders.PendingRequestKey(order);
    const std::string name = order.Name();
    // The answer names the pending request as its own id and the order as the original. If either
    // is missing, the ids of the parsed request stay as they are.
    if (!pending.empty() && !name.empty()) {
      message.SetField(dov::tag::kClOrdID, pending);
      message.SetField(dov::tag::kOrigClOrdID, name);
    }
    // Counted over the whole replace chain and widened before subtracting: 1000 ordered and 400
    // executed leaves 600.
    const int64_t leaves = static_cast<int64_t>(order.ChainQuantity()) - order.ChainExecutedQuantity();
    message.SetField(dov::tag::kLeavesQty, std::to_string(leaves));
    message.SetField(dov::tag::kStatusBits, "12");
    // In FIX, type 9 is the cancel reject, order status 8 is rejected, and CxlRejResponseTo is 1
    // for a cancel and 2 for a cancel/replace.
    message.SetField(dov::tag::kMsgType, "9");
    message.SetField(dov::tag::kOrdStatus, "8");
    message.SetField(dov::tag::kTargetLocationID, order.Route());
    message.SetField(dov::tag::kText, "Too late to Cancel");
    message.SetField(dov::tag::kCxlRejResponseTo, change ? "2" : "1");
    message.SetField(dov::tag::kTransactTime, m_station.NowText());
    message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  }
  const Sent sent = parsed ? SendToBranchAndBook(order, message, BookAnswerKind::kTooLateToCancel, "Cannot send TLTC.",
                                                 "Cannot send TLTC to BOOK.")
                           : Sent::kRefused;
  if (sent == Sent::kRefused) {
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Admin not sent.");
    return true;
  }
  if (sent != Sent::kSent)
    return false;
  m_orders.UpdateOrderRow(order);
  return true;
}

bool BookActions::AutoFill(BookOrderView &order) {
  BookRequest *request = m_controller.FindRequest(&order);
  const int32_t open = order.LeavesQuantity();
  if (!request || request->text.empty() || open == 0)
    return true;
  if (order.Capacity() == 2 && m_station.PrincipalAccount().empty()) {
    m_station.ShowBookMessage("Please go to Settings\\Customer and select a default Principal Account.");
    // The same setting is missing for every other order of the command.
    return false;
  }
  std::string priceText = m_orders.PriceText(order);
  const dov::NumberOr<double> limit = dov::ReadPrice(priceText, "book order price");
  // A price that cannot be read becomes 0 and is treated like a market order.
  double price = limit ? *limit : 0;
  if (price == 0) {
    // A market order fills at the market; without a price there is no fill.
    price = m_orders.QuotePrice(order);
    // Written as a negated test so that a price that is not a number is turned away along with
    // zero and negative ones.
    if (!(price > 0))
      return true;
    // The quote stands in for the order's price text too, so the report's last price and order
    // price are the same here.
    priceText = dov::FormatPriceText(price);
  }
  // A failed fill has already shown its box. Returning true lets the run go on to the next order,
  // where a failed out or bust would stop it.
  if (!BuildFill(order, request->text, open, priceText, priceText, price, false))
    return true;
  m_orders.UpdateOrderRow(order);
  return true;
}

// Returns what is left open after the fill, 0 when it completes the order, or -1 when no fill went
// out. Callers must test for -1 before using the result as a quantity.
int32_t BookActions::SendFill(BookOrderView &order, int32_t quantity, const std::string &priceText) {
  BookRequest *request = m_controller.FindRequest(&order);
  if (!request || request->text.empty() || quantity <= 0)
    return -1;
  // A cross's partner is filled with its leg's quantity: never past what
  // the partner has open.
  if (quantity > order.LeavesQuantity()) {
    m_station.ShowBookMessage("You entered more shares than are left on this trade.");
    return -1;
  }
  // Prefix mode reads the number at the start of the text. The fill then carries the text as typed
  // in its last price, while the number serves the average.
  const dov::NumberOr<double> price = dov::ReadPrice(priceText, "fill price", dov::ReadMode::kPrefix);
  if (!price || !(*price > 0)) {
    if (!price)
      BugOutLog(1, kBookActionsSource, __LINE__, "BookActions::SendFill: %s", price.error().Describe().c_str());
    m_station.ShowBookMessage("Missing Price.");
    return -1;
  }
  int64_t remaining = 0;
  if (!BuildFill(order, request->text, quantity, priceText, m_orders.PriceText(order), *price, true, &remaining))
    return -1;
  // The chain's total can fall below what is executed; such a negative remainder is reported as 0
  // so that it cannot be mistaken for the -1 of a failure.
  return static_cast<int32_t>(std::max<int64_t>(remaining, 0));
}

bool BookActions::BuildFill(BookOrderView &order, const std::string &requestText, int32_t quantity,
                            const std::string &lastPrice, const std::string &orderPrice, double price,
                            bool dropOriginal, int64_t *remainingOut) {
  const BookChainTotals totals = BookTotals(order, false);
  // With 1000 ordered and 300 executed, a fill of 200 leaves 500: status "1", leaves 500,
  // cumulative 500. A fill of 700 leaves 0 and turns the status to "2", filled.
  const int64_t remaining = totals.total - totals.executed - quantity;
  dov::CZovevFIX message;
  const bool parsed = BookParseRequest(message, requestText, "BookActions fill");
  if (parsed) {
    message.SetField(dov::tag::kMsgType, "8");
    const char *status = remaining > 0 ? "1" : "2";
    message.SetField(dov::tag::kText, remaining > 0 ? "Partially Filled" : "Filled");
    message.SetField(dov::tag::kOrdStatus, status);
    message.SetField(dov::tag::kExecType, status);
    message.SetField(dov::tag::kLeavesQty, std::to_string(std::max<int64_t>(remaining, 0)));
    message.SetField(dov::tag::kLastPx, lastPrice);
    message.SetField(dov::tag::kPriceText, orderPrice);
    message.SetField(dov::tag::kLastShares, std::to_string(quantity));
    message.SetField(dov::tag::kCumQty, std::to_string(quantity + totals.executed));
    message.SetField(kBookAvgPx,
                     dov::FormatPriceText(BookAveragePriceWithFill(m_orders.Executions(order), quantity, price)));
    // The id is the order's name and its present execution count, so it stays unique as long as
    // the count moves on before the next fill is built.
    message.SetField(dov::tag::kExecID, fmt::format("{}.{}", order.Name(), order.ExecutionCount()));
    // SendFill drops the original order's id from the report; AutoFill keeps whatever the request
    // had.
    if (dropOriginal)
      message.RemoveField(dov::tag::kOrigClOrdID);
    message.SetField(dov::tag::kTransactTime, m_station.NowText());
    message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  }
  const Sent sent = parsed ? SendToBranchAndBook(order, message, BookAnswerKind::kFill, "Cannot send Report.",
                                                 "Cannot send Report to BOOK.")
                           : Sent::kRefused;
  if (sent == Sent::kRefused)
    m_station.ShowBookMessage(kBookNoText);
  if (sent != Sent::kSent)
    return false;
  // Only after both copies are out: a fill the customer or the book did not get must not reach the
  // mirror. remainingOut is likewise set on success alone.
  m_controller.SendBookReport(order, BookReportFields(message));
  if (remainingOut)
    *remainingOut = remaining;
  return true;
}

bool BookActions::AutoBust(BookOrderView &order) {
  BookRequest *request = m_controller.FindRequest(&order);
  if (!request || request->text.empty())
    return true;
  // Counted here because the order's own count does not move during the loop. With a count of 2
  // the breaks end in ".2", ".3" and so on; a skipped fill uses up no number.
  int32_t number = order.ExecutionCount();
  int64_t busted = 0;
  for (const BookActionExecution &fill : m_orders.Executions(order)) {
    if (!fill.liveFill)
      continue;
    // Each fill is busted by its own id: two fills of one price and size
    // must not both break the first.
    if (fill.executionId.empty()) {
      m_station.ShowBookMessage(fmt::format("No execution of {} at {} found to bust.  Bust not sent.", fill.quantity,
                                            dov::FormatPriceText(fill.price)));
      continue;
    }
    bool formatFailed = false;
    if (!SendTradeBreak(order, request->text, dov::FormatPriceText(fill.price), fill.quantity, fill.executionId, number,
                        busted, false, &formatFailed)) {
      // A message that could not be made concerns this fill alone, so the next one is tried. A
      // failed send ends the loop, since the connection would fail the others as well.
      if (formatFailed)
        continue;
      return false;
    }
    // The book's copies come back later: the next break's leaves count this one.
    busted += fill.quantity;
    ++number;
  }
  return true;
}

// Breaks one execution picked by the caller, with the quantities of the whole chain and nothing
// busted before it. False covers both bad input and a failed send, and bad input shows no box.
bool BookActions::SendBust(BookOrderView &order, const std::string &priceText, int32_t quantity,
                           const std::string &executionId) {
  BookRequest *request = m_controller.FindRequest(&order);
  if (!request || request->text.empty() || quantity <= 0 || executionId.empty())
    return false;
  return SendTradeBreak(order, request->text, priceText, quantity, executionId, order.ExecutionCount(), 0, true,
                        nullptr);
}

bool BookActions::SendTradeBreak(BookOrderView &order, const std::string &requestText, const std::string &priceText,
                                 int32_t quantity, const std::string &executionId, int32_t executionNumber,
                                 int64_t alreadyBusted, bool chain, bool *formatFailed) {
  const BookChainTotals totals = BookTotals(order, chain);
  // An order for 1000, filled by 600 and 400, has nothing open. Busting the 600 gives leaves of
  // 600; busting the 400 next, with 600 already busted, gives 1000. Without alreadyBusted the
  // second break would report 400.
  const int64_t leaves = std::max<int64_t>(totals.total - totals.executed + alreadyBusted + quantity, 0);
  dov::CZovevFIX message;
  const bool parsed = BookParseRequest(message, requestText, "BookActions bust");
  if (parsed) {
    message.SetField(dov::tag::kMsgType, "8");
    message.SetField(dov::tag::kText, "Trade break");
    // What remains executed decides the status: 1000 - 600 = 400 is still partially filled, "1",
    // and 1000 - 1000 = 0 puts the order back to new, "0".
    message.SetField(dov::tag::kOrdStatus, totals.total - leaves <= 0 ? "0" : "1");
    message.SetField(dov::tag::kExecType, "H");
    message.SetField(dov::tag::kLeavesQty, std::to_string(leaves));
    message.SetField(dov::tag::kLastPx, priceText);
    message.SetField(dov::tag::kPriceText, m_orders.PriceText(order));
    // The broken quantity goes out negative, so a bust of 600 reads -600; it is widened before the
    // sign is turned.
    message.SetField(dov::tag::kLastShares, std::to_string(-static_cast<int64_t>(quantity)));
    // Names the execution being broken, while ExecID below is the break's own new id.
    message.SetField(dov::tag::kExecRefID, executionId);
    message.SetField(dov::tag::kTargetLocationID, order.Route());
    message.RemoveField(dov::tag::kOrigClOrdID);
    message.SetField(dov::tag::kExecID, fmt::format("{}.{}", order.Name(), executionNumber));
    message.SetField(dov::tag::kTransactTime, m_station.NowText());
    message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  }
  const Sent sent = parsed ? SendToBranchAndBook(order, message, BookAnswerKind::kTradeBreak, "Cannot send Bust.",
                                                 "Cannot send Bust to BOOK.")
                           : Sent::kRefused;
  if (sent == Sent::kRefused) {
    m_station.ShowBookMessage(kBookNoText);
    // Lets AutoBust tell a message that could not be made from a send that failed; SendBust passes
    // no pointer and sees false for both.
    if (formatFailed)
      *formatFailed = true;
    return false;
  }
  if (sent != Sent::kSent)
    return false;
  m_controller.SendBookReport(order, BookReportFields(message));
  return true;
}

// Rejects the order's stored request, or the message in given when there is one. The order must
// have a stored request in both cases, because its sender is used for the answer. The result
// separates a reject nobody got from one the branch has and the book lacks.
BookRejectResult BookActions::RejectHelper(BookOrderView *order, const std::string &reason,
                                           const BookRejectGiven *given) {
  BookRequest *request = order ? m_controller.FindRequest(order) : nullptr;
  if (!request || request->text.empty())
    return BookRejectResult::kNotSent;
  dov::CZovevFIX message;
  std::string messageKey, messageBranch;
  const bool parsed = BookParseRequest(message, given ? given->message : request->text, "BookActions::RejectHelper");
  if (parsed) {
    // Copied before the type is replaced, since the answer's form depends on it: a cancel "F" or
    // replace "G" gets a cancel reject, and anything else gets an execution report with nothing
    // left open.
    const std::string type = message.GetFieldText(dov::tag::kMsgType);
    std::string prefix = "New Order Reject - ";
    std::string originalKey;
    if (type == "F" || type == "G") {
      message.SetField(dov::tag::kMsgType, "9");
      message.SetField(dov::tag::kCxlRejResponseTo, type == "F" ? "1" : "2");
      prefix = type == "F" ? "Cancel Reject - " : "Cancel/Replace Reject - ";
      originalKey = given ? given->originalKey : message.GetFieldText(dov::tag::kOrigClOrdID);
    } else {
      message.SetField(dov::tag::kMsgType, "8");
      message.SetField(dov::tag::kLeavesQty, "0");
    }
    std::string status = "8";
    const std::string ownStatus = message.GetFieldText(dov::tag::kOrdStatus);
    // A request carries no status of its own: a reject never goes out without one.
    if (!originalKey.empty() && !given && !ownStatus.empty())
      status = ownStatus.substr(0, 1);
    message.SetField(dov::tag::kOrdStatus, status);
    message.SetField(dov::tag::kExecType, status);
    message.SetField(dov::tag::kTargetLocationID, request->sender);
    message.SetField(dov::tag::kTransactTime, m_station.NowText());
    message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
    message.SetField(dov::tag::kText, prefix + reason);
    messageKey = message.GetFieldText(dov::tag::kClOrdID);
    messageBranch = message.GetFieldText(dov::tag::kBranch);
  }
  std::string branchHome = QelBookController::BranchHomeDestination(order);
  std::string bookHome = QelBookController::BookHomeDestination(order);
  if (given) {
    // A given message may come from another branch than the order's, so its home is taken from its
    // own order key. A branch of one character or with a leading blank is not used, and the
    // message's branch field takes its place. The size is tested first, which keeps front() off an
    // empty text.
    std::string branch = BookKeyBranch(messageKey);
    if (branch.size() <= 1 || branch.front() == ' ')
      branch = messageBranch;
    branchHome = branch + ";HOME";
    bookHome = request->sender + ";HOME";
  }
  // Sent as a confirmation, like the out.
  const BookPairResult sent =
      parsed ? BookSendPair(m_station, message, BookAnswerKind::kReject, true, branchHome, bookHome)
             : BookPairResult::kRefused;
  if (sent == BookPairResult::kRefused) {
    m_station.ShowBookMessage("Cannot create reject from DovFIX.");
    return BookRejectResult::kNotSent;
  }
  if (sent == BookPairResult::kBranchFailed) {
    m_station.ShowBookMessage("Cannot send reject.  Order was NOT rejected.");
    return BookRejectResult::kNotSent;
  }
  if (sent == BookPairResult::kBookFailed) {
    BugOutLog(4, kBookActionsSource, __LINE__,
              "RejectHelper: You are not hooked up to the server.  Error sending book a reject.");
    m_station.ShowBookMessage("You are not hooked up to the server. Error sending book a reject.");
    // The customer already has the reject, so this must not be reported as not sent: a second try
    // would reject twice.
    return BookRejectResult::kBranchOnly;
  }
  return BookRejectResult::kSent;
}

// Gives an out for an order that need not be in the book: there is no stored request to copy, so
// each field comes from the typed form. Nothing is sent unless both quantities can be read and the
// side and time in force are known.
bool BookActions::SendFreeformOut(const BookFreeformCancel &cancel, const std::string &trader) {
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(cancel.quantity, "freeform cancel quantity");
  const dov::NumberOr<int32_t> leaves = dov::ReadQuantity32(cancel.leaves, "freeform cancel leaves");
  // Both lookups give 0 for a word they do not know, which is tested below before the code goes
  // into a field.
  const char side = GetFixSideCode(cancel.instruction.c_str());
  const char tif = GetTifCode(cancel.timeInForce.c_str());
  dov::CZovevFIX message;
  bool built = false;
  if (!quantity || !leaves) {
    BugOutLog(1, kBookActionsSource, __LINE__, "BookActions::SendFreeformOut: %s",
              (!quantity ? quantity.error() : leaves.error()).Describe().c_str());
  } else if (side == 0 || tif == 0) {
    BugOutLog(1, kBookActionsSource, __LINE__,
              "BookActions::SendFreeformOut: unknown instruction '%s' or time in force '%s'",
              cancel.instruction.c_str(), cancel.timeInForce.c_str());
  } else {
    built = true;
    message.SetField(dov::tag::kMsgType, "8");
    message.SetField(dov::tag::kOrdStatus, "4");
    message.SetField(dov::tag::kExecType, "4");
    message.SetField(dov::tag::kText, "Canceled");
    message.SetField(dov::tag::kSymbol, cancel.symbol);
    message.SetField(dov::tag::kTargetLocationID, cancel.route);
    message.SetField(dov::tag::kOrderQty, std::to_string(*quantity));
    message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
    message.SetField(dov::tag::kLeavesQty, std::to_string(*leaves));
    message.SetField(dov::tag::kOnBehalfOfSubID, trader);
    message.SetField(dov::tag::kRule80A, "A");
    message.SetField(dov::tag::kClearingFirm, cancel.giveUp);
    message.SetField(dov::tag::kOnBehalfOfCompID, cancel.customer);
    message.SetField(dov::tag::kDeliverToCompID, "DOV");
    message.SetField(dov::tag::kSide, std::string(1, side));
    const std::string &price = cancel.price;
    // The order of these tests matters: "MKT CLO" contains both "MKT" and "CLO", so it has to be
    // tested first or it would go out as a plain market order. "25.50 CLO" falls through to limit
    // on close, "B", and a bare "25.50" ends as a limit, "2".
    if (price.find("MKT CLO") != std::string::npos) {
      message.SetField(dov::tag::kOrdType, "5");
    } else if (price.find("MKT") != std::string::npos) {
      message.SetField(dov::tag::kOrdType, "1");
    } else if (price.find("CLO") != std::string::npos) {
      message.SetField(dov::tag::kOrdType, "B");
      message.SetField(dov::tag::kPrice, price);
    } else if (price.find("STP") != std::string::npos) {
      message.SetField(dov::tag::kOrdType, "3");
      message.SetField(dov::tag::kStopPx, price);
    } else {
      message.SetField(dov::tag::kOrdType, "2");
      message.SetField(dov::tag::kPrice, price);
    }
    message.SetField(dov::tag::kTimeInForce, std::string(1, tif));
    // Built in the date-branch-sequence form that BookKeyBranch takes apart.
    message.SetField(dov::tag::kClOrdID,
                     fmt::format("{}-{}-{}", dov::EncodeDateLetters(cancel.year, cancel.month, cancel.day),
                                 cancel.branch, cancel.sequence));
    message.SetField(dov::tag::kTransactTime, m_station.NowText());
  }
  // A form that could not be built takes the same path as a refused message, so the user sees one
  // box for both; the log lines above tell them apart.
  const BookPairResult sent = built ? BookSendPair(m_station, message, BookAnswerKind::kFreeformOut, false,
                                                   cancel.branch + ";HOME", cancel.route + ";HOME;QELBOOK")
                                    : BookPairResult::kRefused;
  switch (sent) {
  case BookPairResult::kSent:
    return true;
  case BookPairResult::kRefused:
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Cancel not sent.");
    return false;
  case BookPairResult::kBranchFailed:
    m_station.ShowBookMessage("Cannot send Cancel.");
    return false;
  case BookPairResult::kBookFailed:
    m_station.ShowBookMessage("Cannot send Cancel to BOOK.");
    return false;
  }
  return false;
}

// False stops RunOnSelected. For a reject that happens when the branch has it and the book does
// not; a reject that was not sent at all lets the run continue. The row is refreshed only when
// both have it.
bool BookActions::ApplyAction(BookActionCommand command, BookOrderView &order, const std::string &reason,
                              BookActionPrompts &prompts) {
  switch (command) {
  case BookActionCommand::kYouAreOut:
    return SendYouAreOut(order, prompts);
  case BookActionCommand::kTooLateToCancel:
    return SendTooLateToCancel(order);
  case BookActionCommand::kAutoFill:
    return AutoFill(order);
  case BookActionCommand::kAutoBust:
    return AutoBust(order);
  case BookActionCommand::kReject: {
    const BookRejectResult result = RejectHelper(&order, reason, nullptr);
    if (result == BookRejectResult::kSent)
      m_orders.UpdateOrderRow(order);
    return result != BookRejectResult::kBranchOnly;
  }
  }
  return false;
}

// The question is asked once for the whole run, and only when more than one order is selected. A
// reject asks for its reason even for a single order, and too-late notices ask nothing.
void BookActions::RunOnSelected(BookActionCommand command, const std::vector<BookOrderView *> &selected,
                                BookActionPrompts &prompts) {
  if (selected.empty())
    return;
  const bool several = selected.size() > 1;
  std::string reason;
  switch (command) {
  case BookActionCommand::kYouAreOut:
    if (several && !prompts.AskYesNo("Do you want to send you are outs for all selected orders?"))
      return;
    break;
  case BookActionCommand::kAutoFill:
    if (several && !prompts.AskYesNo("Do you want to fill all selected orders at the limit price?\r\nMarket orders "
                                     "will be filled at the last price."))
      return;
    break;
  case BookActionCommand::kAutoBust:
    if (several && !prompts.AskYesNo("Do you want to bust the fills for all selected orders?"))
      return;
    break;
  case BookActionCommand::kReject:
    // Offered as the starting text; the same reason then goes to each order and cross partner of
    // the run.
    reason = "Please call KTW for assistance";
    if (!prompts.AskRejectReason(reason))
      return;
    break;
  case BookActionCommand::kTooLateToCancel:
    break;
  }
  // With both legs of a cross selected, the first one handles itself and its partner, and the
  // second finds its key in the set and is skipped. Without the set each leg would be answered
  // twice. Orders without a cross key are not entered, so they do not shut each other out.
  std::set<std::string> handledCrosses;
  for (BookOrderView *order : selected) {
    if (!order)
      continue;
    const std::string crossKey = m_orders.CrossKey(*order);
    if (!crossKey.empty() && !handledCrosses.insert(crossKey).second)
      continue;
    // A failure on the first leg returns before the partner is touched, and the orders after it
    // are left alone.
    if (!ApplyAction(command, *order, reason, prompts))
      return;
    if (crossKey.empty())
      continue;
    // The partner is handled whether or not it was selected itself; a cross with no partner at
    // hand ends with the one leg.
    if (BookOrderView *partner = m_orders.CrossPartner(*order))
      if (!ApplyAction(command, *partner, reason, prompts))
        return;
  }
}

} // namespace qel
