#pragma once
// The desk book's requests and the links between book orders and the desk's
// own offsetting (principal cross) orders, and the desk answers built from
// them. Every answer is built fresh from the stored request text and the
// order as it is now; requests are kept for the whole run so that a bust
// hours after a fill, or the cancel of a replaced order, still finds the
// text it is built from.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/BookAnswerRecords.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/tools/deskbook/BookOrderView.h"

namespace dov {
class CZovevFIX;
} // namespace dov

namespace qel {

struct BookRequest {
  // The request exactly as received (an order-dialect message).
  std::string text;
  // Where the desk's claim and book answers for this request go.
  std::string sender;
};

// What the controller needs of the station. Senders return 1 on success.
class BookStation {
public:
  virtual ~BookStation() = default;
  // Tag 5358 of every answer: the trader, "_" and the branch.
  virtual std::string ClaimerKey() = 0;
  // TransactTime text of the current New York time.
  virtual std::string NowText() = 0;
  // The order of that name, as a view: the order collection's, else the
  // book's own (a book order and the principal cross that names it in its
  // "X-" item both come in from the book); null for none.
  virtual BookOrderView *FindOrder(const std::string &name) = 0;
  // Settings: "Branch" and "StationID" and "BookQueue" of section "Rir",
  // the principal account ("ActPrincipalAccount" of "Input", by default
  // the default customer).
  virtual std::string StationBranch() = 0;
  virtual std::string StationId() = 0;
  virtual std::string BookQueue() = 0;
  virtual std::string PrincipalAccount() = 0;
  // Start-of-day plus today's net quantity of the account's position in
  // the order's security; none without an account or position entry.
  virtual std::optional<long long> PositionQuantity(const std::string &account, BookOrderView &order) = 0;
  // The senders answer 1 when sent, 0 when not, kDeskBookRefused when the
  // message cannot be written (nothing left).
  // The desk's offsetting order to the order router, refused while the
  // credit-limit server is required and down.
  virtual int SendDeskCrossOrder(const RouterBookAnswer &order) = 0;
  // Book router, refused while the credit-limit server is required and down.
  virtual int SendBookAnswer(const RouterBookAnswer &answer) = 0;
  // Book router, never refused for the credit-limit server.
  virtual int SendBookConfirmation(const RouterBookAnswer &answer) = 0;
  // The desk's claim of a request to the book router, refused as
  // SendBookAnswer.
  virtual int SendBookClaim(const RouterBookClaim &claim) = 0;
  // Logged, sent as a notice and shown to the trader.
  virtual void ShowBookMessage(const std::string &text) = 0;
  // Puts the book order in the main window's order bar with the book
  // out-queue route, ready for the street side.
  virtual void LoadStreetOrder(BookOrderView &bookOrder) = 0;
};

class QelBookController {
public:
  explicit QelBookController(BookStation &station) : m_station(station) {}
  QelBookController(const QelBookController &) = delete;
  QelBookController &operator=(const QelBookController &) = delete;
  // The station the controller answers for (the desk actions send through
  // it too).
  BookStation &Station() { return m_station; }

  // Stored and owned always; indexed by name and by order only when the
  // name or the order has no request yet.
  BookRequest *StoreRequest(BookOrderView &order, const std::string &text, const std::string &name,
                            const std::string &sender);
  BookRequest *FindRequest(BookOrderView *order) const;
  BookRequest *FindRequestByName(const std::string &name) const;

  // Links the order named by this order's "X-" item to this order; the
  // first link of a name is kept.
  void LinkPrincipalOrder(BookOrderView &order);
  // The principal cross order linked to a book order name; empty for none.
  std::string LinkedOrderName(const std::string &bookOrderName) const;
  void RememberOrder(BookOrderView &order);
  const std::vector<BookOrderView *> &BookOrders() const { return m_bookOrders; }

  static std::string BranchHomeDestination(BookOrderView *order);
  static std::string BookHomeDestination(BookOrderView *order);

  // The desk's offsetting order of a principal or riskless acceptance, to
  // the order router; true when sent.
  bool SendPrincipalOrRisklessCrossNewOrder(BookOrderView &bookOrder, const std::string &requestText);
  // The principal cross order's ack to its branch and, wrapped, to its
  // book; true once the branch has it.
  bool SendPrincipalOrRisklessCrossOrderAck(BookOrderView *crossOrder, const std::string &messageText);

  // The fields copied from report (tag to value; an absent tag is empty).
  bool SendBookReport(BookOrderView &bookOrder, const std::map<int, std::string> &report);
  bool SendBookCancel(BookOrderView &bookOrder);
  // Length of the answer written to out, -1 without a stored request, 0
  // or less when it cannot be formatted.
  int CreateCancelMessage(BookOrderView &order, std::string &out);
  // The same answer as a message the dialect can write; null without a
  // stored request or when it cannot be written.
  std::unique_ptr<dov::CZovevFIX> BuildCancelMessage(BookOrderView &order);

private:
  // The principal cross order of a principal or riskless book order, with
  // its stored request; null when the book order has none to mirror onto.
  BookOrderView *FindCrossOrder(BookOrderView &bookOrder);
  bool SendBoth(BookOrderView &cross, dov::CZovevFIX &message, BookAnswerKind kind, bool anyRefusal,
                const char *formatFailure, const char *branchFailure, const char *bookFailure, bool bookFailureFails);

  BookStation &m_station;
  std::map<std::string, std::string> m_linkedOrders;
  std::vector<std::unique_ptr<BookRequest>> m_requestStore;
  std::map<std::string, BookRequest *> m_requestsByName;
  std::map<BookOrderView *, BookRequest *> m_requestByOrder;
  std::vector<BookOrderView *> m_bookOrders;
};

} // namespace qel
