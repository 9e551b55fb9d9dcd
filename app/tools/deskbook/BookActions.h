#pragma once
// The desk's answers to the customer orders of its book: fills, busts,
// rejects, outs and refused cancels. Each answer is built from the request
// the controller stored for the order, goes first to the customer's branch
// and then, wrapped as a book update, to the book, whose router hands it back
// to every desk station. Everything here is headless: the window runs the
// dialogs and asks its questions through BookActionPrompts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/QelBookController.h"

namespace qel {

// One execution record of a book order as the actions read it.
struct BookActionExecution {
  std::string executionId{};
  double price = 0;
  int32_t quantity = 0;
  // A fill that neither a bust nor a correction has taken back.
  bool liveFill = false;
};

// What the actions read of a book order beyond its view.
class BookActionOrders {
public:
  virtual ~BookActionOrders() = default;
  virtual std::vector<BookActionExecution> Executions(BookOrderView &order) = 0;
  // The order's price as the customer sent it ("25.10", "MKT").
  virtual std::string PriceText(BookOrderView &order) = 0;
  // The key of the cancel or change request the desk has not answered yet.
  virtual std::string PendingRequestKey(BookOrderView &order) = 0;
  // An option's model price for the order's side, any other security's last
  // price; 0 when there is none.
  virtual double QuotePrice(BookOrderView &order) = 0;
  // The station's own order of that name has a child order still open.
  virtual bool StreetSideOpen(BookOrderView &order) = 0;
  // The other leg of the cross the order is a side of; null for none.
  virtual BookOrderView *CrossPartner(BookOrderView &order) = 0;
  // The key of the cross the order is a leg of; empty for none.
  virtual std::string CrossKey(BookOrderView &order) = 0;
  virtual void UpdateOrderRow(BookOrderView &order) = 0;
};

// The questions of the multi-order commands, answered by the book window.
class BookActionPrompts {
public:
  virtual ~BookActionPrompts() = default;
  // "QELbook" question box: true for Yes.
  virtual bool AskYesNo(const std::string &text) = 0;
  // The reject reason dialog; false when cancelled.
  virtual bool AskRejectReason(std::string &reason) = 0;
};

// The commands of the book window's menu that act on selected orders.
enum class BookActionCommand : int32_t {
  kYouAreOut = 21125,
  kTooLateToCancel = 21126,
  kReject = 21141,
  kAutoFill = 21162,
  kAutoBust = 21163,
};

// The first live fill at the price (to the cent) with that quantity, else
// the first live fill at the price with a larger quantity; none otherwise.
std::optional<std::string> BookFindExecution(const std::vector<BookActionExecution> &executions, double price,
                                             int32_t quantity);
// The average price over the live fills and one more fill; 0 when the
// quantities add up to 0.
double BookAveragePriceWithFill(const std::vector<BookActionExecution> &executions, int32_t quantity, double price);

// A cross forwarded to the street goes only to the destinations that take
// crosses: for a stock cross those beginning (in any case) with "CBSX",
// "RUZA", "TEST1", "MLMEX", "MRDX", "MRDLX", "MXMORDL" or "AUTOEX", for an
// option cross "ISP", "RUZA", "AUTOEX", "AUTOM" or "TEST1".
bool BookForwardRouteAllowed(const std::string &destination, bool optionCross);

// The typed cancel confirmation of an order the desk does not hold.
struct BookFreeformCancel {
  std::string branch{};
  int32_t sequence = 0;
  std::string giveUp{};
  int32_t year = 0, month = 0, day = 0;
  // The time-in-force entry's name ("DAY", "GTC").
  std::string timeInForce{};
  std::string customer{};
  // The side word ("BUY", "SELL"...).
  std::string instruction{};
  std::string quantity{};
  std::string symbol{};
  // A price or order-type words ("MKT", "MKT CLO", "25.10 STP").
  std::string price{};
  std::string leaves{};
  std::string route{};
};

enum class BookRejectResult : int32_t { kSent = 0, kNotSent = 1, kBranchOnly = 2 };

// A reject of a request the request list shows: the message to answer and
// the key of the order it would cancel or change.
struct BookRejectGiven {
  std::string message{};
  std::string originalKey{};
};

class BookActions {
public:
  BookActions(QelBookController &controller, BookStation &station, BookActionOrders &orders)
      : m_controller(controller), m_station(station), m_orders(orders) {}

  // Each answers true when the command may go on with the next order.
  bool SendYouAreOut(BookOrderView &order, BookActionPrompts &prompts);
  bool SendTooLateToCancel(BookOrderView &order);
  bool AutoFill(BookOrderView &order);
  bool AutoBust(BookOrderView &order);

  // The open quantity left after the fill (not below 0), -1 when nothing
  // was sent. The price text is the trader's, checked by the fill dialog.
  int32_t SendFill(BookOrderView &order, int32_t quantity, const std::string &priceText);
  // A trade break of one execution; true when the branch and the book have it.
  bool SendBust(BookOrderView &order, const std::string &priceText, int32_t quantity, const std::string &executionId);

  // Without a given message the stored request is answered.
  BookRejectResult RejectHelper(BookOrderView *order, const std::string &reason, const BookRejectGiven *given);

  // The Canceled report of a typed cancel, to its branch and, wrapped, to
  // its route's book; true when both have it.
  bool SendFreeformOut(const BookFreeformCancel &cancel, const std::string &trader);

  // One command over the selected orders in list order: a cross is handled
  // once, leg then partner; a false action ends the command.
  void RunOnSelected(BookActionCommand command, const std::vector<BookOrderView *> &selected,
                     BookActionPrompts &prompts);

private:
  bool ApplyAction(BookActionCommand command, BookOrderView &order, const std::string &reason,
                   BookActionPrompts &prompts);
  // True when the report went; remaining gets the open
  // quantity left after the fill.
  bool BuildFill(BookOrderView &order, const std::string &requestText, int32_t quantity, const std::string &lastPrice,
                 const std::string &orderPrice, double price, bool dropOriginal, int64_t *remainingOut = nullptr);
  bool SendTradeBreak(BookOrderView &order, const std::string &requestText, const std::string &priceText,
                      int32_t quantity, const std::string &executionId, int32_t executionNumber, int64_t alreadyBusted,
                      bool chain, bool *formatFailed);
  enum class Sent { kSent, kRefused, kFailed };
  // The failures of the two sends shown; a refusal is the caller's to show.
  Sent SendToBranchAndBook(BookOrderView &order, dov::CZovevFIX &message, BookAnswerKind kind,
                           const char *branchFailure, const char *bookFailure);

  QelBookController &m_controller;
  BookStation &m_station;
  BookActionOrders &m_orders;
};

} // namespace qel
