#pragma once
// The one door to the order router. Every message the station sends the
// router leaves through a named operation here, so the rules that hold for all
// of them live once: a missing session is a failed send (never a silent
// success), and the time of the last order and the ticks the rate window
// counts are stamped here. A trader's free text that goes into a message is
// checked first with the router-safe rule this header brings
// (IsRouterSafeText): nothing is escaped on the way out.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/RouterSafeText.h"
#include "app/orders/transmission/BookAnswerRecords.h"
#include "app/orders/transmission/ListChangeCustomer.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/orders/transmission/StreetFillRecords.h"

namespace dov {
class NoticeMessage;
class RouterClient;
} // namespace dov

namespace qel {

class OrderRouterLink;
struct RouterNewSpread;

// When a new order or an admin text left: New York time (100-ns units) for
// the last-send time, the monotonic tick (ms) for the rate window.
struct SendStamp {
  int64_t newYorkTime = 0;
  uint64_t tick = 0;
  bool counted = false; // the order counts for the rate window
};

// An order the send path has checked and formatted.
struct RouterNewOrder {
  std::string destination = {};
  char kind = 'X';
  std::string text = {};
  SendStamp stamp = {};
};

// An ADMIN text through the send path: counted for the rate window, but not
// the last order sent.
struct RouterAdmin {
  std::string destination = {};
  char kind = 'X';
  std::string text = {};
  SendStamp stamp = {};
};

// A cancel: 'O' for a text order, 'X' for a dialect one.
struct RouterCancel {
  std::string destination = {};
  char kind = 'X';
  std::string text = {};
};

// A change of an order already at the router (customer, account, price).
struct RouterChange {
  std::string destination = {};
  char kind = 'X';
  std::string text = {};
};

// A ready-made element (notices, spreads, echoes, strategy and list records).
struct RouterElement {
  std::string destination = {};
  std::string element = {};
};

// One message of an allocation to the allocation queue.
struct RouterAllocation {
  std::string destination = {};
  std::string element = {};
};

class RouterOutbox {
public:
  // The session's own answers (RouterClient's numbers); a missing session
  // answers as a session that is not connected.
  static constexpr int kSent = 0;
  static constexpr int kNoSession = 2;
  // A record whose text the outbox would not write (a value that would
  // break it): nothing left. Never a session's answer.
  static constexpr int kRefused = -1;

  // The session as it stands at each send (null while there is none).
  using SessionSource = std::function<OrderRouterLink *()>;
  explicit RouterOutbox(SessionSource session);
  // Over one link (null: no session).
  explicit RouterOutbox(OrderRouterLink *link);
  // Over the real client (null: no session).
  explicit RouterOutbox(dov::RouterClient *client);
  ~RouterOutbox();
  RouterOutbox(const RouterOutbox &) = delete;
  RouterOutbox &operator=(const RouterOutbox &) = delete;

  bool HasSession() const;

  int NewOrder(const RouterNewOrder &message);
  int Admin(const RouterAdmin &message);
  int Cancel(const RouterCancel &message);
  int Change(const RouterChange &message);
  int Element(const RouterElement &message);
  int Allocation(const RouterAllocation &message);
  // A notice to the desk's notice queue ("NOTICE"), with the attributes
  // its sender set.
  int Notice(dov::NoticeMessage &notice);
  // A locate request or acceptance to the stock-loan desk ("SLLOCATE").
  int Locate(const RouterLocate &locate);
  // A move of an order to another customer with its terms.
  int CustomerChange(const RouterCustomerChange &change);
  // A station notice to the desk's notice queue.
  int StationNotice(const RouterStationNotice &notice);
  // A completed trade report to its put-out queue.
  int TradeReport(const RouterTradeReport &report);
  // A conditional order's echo; refused when a value would break it.
  int ConditionalEcho(const RouterConditionalEcho &echo);
  // A street fill's report (refused when a dialect report does not read
  // back) and its commission message.
  int StreetFill(const RouterStreetFill &fill);
  int StreetCommission(const RouterStreetCommission &commission);
  // The order router's server change, to the help desk ("Problem").
  int ServerChange(const RouterServerChange &change);
  // An allocation's delete.
  int AllocationDelete(const RouterAllocationDelete &remove);
  // The bond ticket's security-information request; refused for a text
  // that is no CUSIP/ISIN.
  int SecurityInfo(const RouterSecurityInfoRequest &request);
  // A list's, a pair's or one of their orders' move to another customer.
  int GroupCustomerChange(const RouterGroupCustomerChange &change);
  // The station's identity ("QelID"); refused when no id text can be made.
  int Identity(const RouterIdentity &identity);

  // ---- The blotter's, the document's and the tools' own sends.
  // A new spread's message (kind 'X'); refused, with nothing sent, when a
  // value would break it or a leg is no element.
  int NewSpread(const RouterNewSpread &spread);
  // A spread's or a cross's cancel; refused when a field is not router-safe.
  int SpreadCancel(const RouterSpreadCancel &cancel);
  int CrossCancel(const RouterCrossCancel &cancel);
  // A whole cross's new-cross element; refused when a field is not
  // router-safe. RefusedCrossField names the first field of the cross that
  // the new-cross element or the cross's cancel would refuse (as the element
  // names it: "Prc", "BrnBuy"...); empty when the cross may go. A sender asks
  // before anything of the cross is done, so a cross that went can always be
  // taken back.
  int NewCross(const RouterNewCross &cross);
  // A working spread's replacement; refused when a field is not spread-safe
  // or a leg cannot be written. RefusedSpreadField names the first field
  // of its element that would be refused ("Customer", "Branch"...; empty
  // when none), asked before anything of the replacement is done.
  int SpreadReplacement(const RouterSpreadReplacement &spread);
  // An RSP quote request or order; refused when the dialect cannot write it.
  int RspMessage(const RouterRspMessage &message);
  static std::string RefusedSpreadField(const NewSpreadFields &fields);
  static std::string RefusedCrossField(const NewCrossFields &fields);
  // An order list's execute or cancel request; refused when it cannot be
  // written.
  int ListRequest(const RouterListRequest &request);
  // A strategy's queued message.
  int StrategyMessage(const RouterStrategyMessage &message);
  // An allocation's element, part after part; the first part the session
  // refuses stops the rest (the parts before it have gone). Refused when
  // the element does not fit a set of messages.
  int AllocationElement(const RouterAllocationElement &allocation);
  // An allocation's order and share records, message after message, each
  // stopping the rest as the element's parts do. Refused, with nothing sent,
  // when a share has a field the router does not take.
  int AllocationRecords(const RouterAllocationRecords &records);
  // The first field of a share that the records would refuse (named as
  // RouterAllocationShareLine lists them); empty when it may go. A sender
  // asks before anything else is done for the allocation.
  static std::string RefusedShareField(const RouterAllocationShareLine &share);

  // ---- The stock point-and-click paste's booking of a principal fill.
  // The firm's side to "MAN" (kind 'O'), and the report on the customer's
  // order to "AWY" (kind 'L').
  int PrincipalFill(const RouterPrincipalFill &fill);
  int PrincipalFillReport(const RouterPrincipalFillReport &report);

  // ---- The stock point-and-click crosses.
  // The cross to its destination (refused when a value would break it), and
  // its snapshot as the window filled it.
  int StockCross(const RouterStockCross &cross);
  int StockCrossSnapshot(const RouterStockCrossSnapshot &snapshot);

  // ---- The baskets' sends.
  // A basket's definition to "ECHO"; refused when a value would break it.
  int BasketEcho(const RouterBasketEcho &echo);

  // --- the desk book's answers (BookAnswerRecords.h), to the book link's
  // outbox; refused when the message cannot be written.
  int BookAnswer(const RouterBookAnswer &answer);
  int BookClaim(const RouterBookClaim &claim);

  // The session's periodic duty, run at once after a failed send so that it
  // can recover before the next order.
  void RunSessionDuty();

  // New York time of the last new order sent; 0 before one.
  int64_t LastSendTime() const { return m_lastSendTime; }
  // Counted sends still inside the window that ends at `tick`; older ones
  // are forgotten.
  size_t CountedSendsWithin(uint64_t tick, uint64_t windowMs);
  size_t CountedSends() const { return m_sendTicks.size(); }

private:
  int Send(const std::string &destination, char kind, const std::string &text);
  void Stamp(const SendStamp &stamp);

  SessionSource m_session;
  std::unique_ptr<OrderRouterLink> m_ownLink;
  std::deque<uint64_t> m_sendTicks;
  int64_t m_lastSendTime = 0;
};

} // namespace qel
