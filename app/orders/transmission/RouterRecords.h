#pragma once
// The messages the station sends the router, each as the fields its sender
// knows. The outbox (RouterOutbox.h) writes each one's text through the
// order dialect's writers and refuses a value that would break it, so a
// sender fills fields and never writes router text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/SpreadMessage.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/core/Types.h"

namespace dov {
class CDovFix;
class XmlElement;
} // namespace dov

namespace qel {

// A notice through the document's notice sender; empty texts and a 0
// quantity are left out, an empty branch or station is the user's own. Built
// with designated initialisers: each field has its default so a notice names
// only what it carries.
struct NoticeArgs {
  std::string text{};
  int errorLevel = 0;
  std::string branch{};
  std::string station{};
  std::string groupId{};
  std::string customer{};
  std::string type{};
  bool beep = false;
  std::string symbol{};
  std::string price{};
  int32_t quantity = 0;
};

// A station notice ("QelNotice" to the desk's notice queue "NOTICE"): who
// sends it and what it says; an empty branch or station in the notice is the
// sender's own.
struct RouterStationNotice {
  std::string trader = {};
  std::string stationId = {};
  std::string branch = {};
  NoticeArgs notice = {};
};

// A completed trade report put out to the trade reporting queue: the stored
// report element with the execution's values set.
struct RouterTradeReport {
  std::string queue = {};
  const dov::XmlElement &report;
};

// A stock locate request ("REQ") or acceptance ("ACCPT") to the stock-loan
// desk ("SLLOCATE"); the element lists its attributes in byte order of their
// names.
struct RouterLocate {
  std::string type; // "REQ" or "ACCPT"
  std::string account;
  std::string clOrdId;
  std::string orderId; // acceptance only
  std::string price;   // acceptance only
  std::string quantity;
  std::string replyTo;
  std::string stationId;
  std::string symbol;
  std::string time;
  std::string trader;
};

// A move of one order to another customer with the terms that go with it
// (basis, commission, rep, open or close): the "<CUSTCHG" element to the
// order's destination, or the 'L' account-change record to "AWY".
struct RouterCustomerChange {
  bool element = false;
  std::string destination = {};  // the element's (the order's route as the router names it)
  std::string firmOnHeader = {}; // the record's ticket stamp
  std::string branch = {};
  int32_t sequence = 0;
  std::string symbol = {}; // the order's own
  // The order's date as the order keeps it (the year may have two digits).
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  std::string account = {};
  std::string extraCustomer = {};
  std::string basis = {};
  std::string commission = {};
  std::string rep = {};
  std::string openClose = {};    // "O", "C" or none
  plat::SystemTime newYork = {}; // the record's time
};

// The station's identity, sent once the order router's first message is in:
// the id text the logon id writer makes of the settings file for the trader
// and branch (to "QelID", kind 'J').
struct RouterIdentity {
  std::string application = "Qel2000";
  std::string trader = {};
  std::string branch = {};
  std::string settingsFile = {};
};

// The report to the help desk's "Problem" queue that the order router
// switched servers: who the station is and the server it now uses.
struct RouterServerChange {
  std::string branch = {};
  std::string trader = {};
  std::string server = {};
};

// An allocation's delete: the "LCL_MSG_ALOC_DEL" record to "AWY" (kind 'L'),
// or for an allocation the router sent as an element the "<Allocation ...
// Del="Y" />" element to "ALLOC".
struct RouterAllocationDelete {
  bool element = false;
  std::string allocationId = {};
  std::string branch = {}; // the allocation's
  std::string trader = {};
  std::string firmOnHeader = {}; // the record's stamp, with the logon branch
  std::string logonBranch = {};
  plat::SystemTime newYork = {}; // the record's date
};

// The bond ticket's request for what the router knows of a CUSIP/ISIN.
struct RouterSecurityInfoRequest {
  std::string cusip = {}; // trimmed
};

// A conditional order's echo to the router's "ECHO" destination: its
// attributes, name to value (written in byte order of their names).
struct RouterConditionalEcho {
  std::map<std::string, std::string> attributes = {};
};

// The desk reads a locate value of at most this many characters, in and
// out: a longer one refuses the whole message.
inline constexpr size_t kRouterLocateValueLimit = 63;

// ---- The blotter's, the document's and the tools' own sends.

// A spread's cancel: the "<Spread MTy="X" ... /> x" element (kind 'X') to the
// spread's destination ("?" when it has none). Refused when the branch,
// station or group id is not router-safe.
struct RouterSpreadCancel {
  std::string destination = {};
  std::string branch = {};
  std::string station = {};
  std::string groupId = {};
};

// A cross's cancel: the "<Cross MTy="X" ... /> x" element (kind 'X') to the
// cross's destination ("?" when it has none). Refused as a spread cancel.
struct RouterCrossCancel {
  std::string destination = {};
  std::string branch = {};
  std::string station = {};
  std::string group = {};
};

// A point-and-click cross: the "<Cross MTy="N" ... />x" element (kind 'X')
// to the cross's destination, with its figures and parties, a day order of
// two legs. Refused when a value holds '"', '<', '>', '&' or a byte outside
// 1..126 (IsStockCrossValue).
struct RouterStockCross {
  std::string destination = {};
  int32_t quantity = 0;
  std::string priceText = {};
  std::string buyBranch = {};
  std::string sellBranch = {};
  std::string buyCustomer = {};
  std::string sellCustomer = {};
  std::string trader = {};
  std::string station = {};
  std::string crossId = {};
  std::string symbol = {};
};

// The cross's snapshot element as its window filled it (kind 'X'), to the
// cross's destination or the print queue.
struct RouterStockCrossSnapshot {
  std::string destination = {};
  const dov::XmlElement &snapshot;
};

// The fields of a new cross as every cross sender hands them over.
struct NewCrossFields {
  int32_t quantity = 0;
  std::string priceText{}; // "MKT" or the price as entered
  std::string buyBranch{};
  std::string sellBranch{};
  std::string buyCustomer{};
  std::string sellCustomer{};
  std::string trader{};
  std::string station{};
  std::string group{};
  std::string timeInForce{};
  std::string symbol{};
  // Option crosses carry their cross type ("XTy"); stock crosses none.
  std::optional<int32_t> crossType{};
};

// A whole cross's new-cross element: "<Cross MTy="N" ... />x" (kind 'X') to
// the cross's destination as it is, with "XTy" when the fields carry a cross
// type. Refused when a value is not router-safe.
struct RouterNewCross {
  std::string destination = {};
  NewCrossFields fields = {};
};

// A working spread's replacement at its new price (the re-pricing): the
// plain new-spread element (kind 'X') to the spread's route ("?" when it has
// none). With legsInside (a route that carries a spread with its legs) each
// leg order goes inside it as its dialect message and the whole leaves as
// one element; otherwise the element goes alone and the legs follow as
// orders. Refused when a field is not spread-safe or a leg cannot be
// written.
struct RouterSpreadReplacement {
  std::string destination = {};
  NewSpreadFields fields = {};
  bool legsInside = false;
  std::vector<dov::ZovevOrder> legs = {}; // with legsInside, in the spread's order
};

// An RSP quote request (to "RSPQ") or an order on a quote (to the quote's
// name): the dialect message the quote manager filled, written by the outbox
// (kind 'X'). Refused when the dialect cannot write it.
struct RouterRspMessage {
  std::string destination = {};
  dov::CDovFix &message;
};

// An order list's execute or cancel request: a dialect element (kind 'X')
// with the list's id, an order id of the trade date and branch, and the New
// York time of the request, to the list's destinations.
enum class RouterListRequestKind { kExecute, kCancel };
struct RouterListRequest {
  RouterListRequestKind kind = RouterListRequestKind::kExecute;
  std::string destinations = {};
  std::string listId = {};
  std::string branch = {};
  int32_t tradeDate = 0;         // yymmdd
  plat::SystemTime newYork = {}; // the request's time
};

// A strategy's queued message to its queue (kind 'Z'): the queue as the
// strategy names it and the message the engine wrote.
struct RouterStrategyMessage {
  std::string queue = {};
  std::string text = {};
};

// An allocation's element to the allocation queue ("ALLOC", kind 'X'),
// split into as many messages as it needs (each part marked with its
// place). Refused when the element does not fit a set of messages.
struct RouterAllocationElement {
  const dov::XmlElement &element;
};

// The text records of an allocation to "AWY" (kind 'L'): "LCL_MSG_ALOC_OL"
// listing the orders, then "LCL_MSG_ALOC_CS" listing the customer shares,
// each gathered into messages of about 176 characters.
struct RouterAllocationOrderLine {
  std::string branch = {};
  int32_t sequence = 0;
  std::string symbol = {};
  int32_t year = 0; // four digits
  int32_t month = 0;
  int32_t day = 0;
};
// One customer's share: the account as the share line gives it (with the
// blank after it, '*' already back to '_'), the shares or percentage, the
// commission, the rep, the basis word ("Total", "Cents/Share" and "Table"
// are written as their codes, another word as it is) and the extra text.
// Each field but the account's blank must be router-safe without blanks.
struct RouterAllocationShareLine {
  std::string account = {};
  std::string quantity = {};
  std::string commission = {};
  std::string rep = {};
  std::string basis = {};
  std::string extra = {};
};
// The allocate dialog's messages put a blank before each message's line
// count; the batch import's do not.
enum class RouterAllocationForm { kAllocateOrders, kImport };
struct RouterAllocationRecords {
  RouterAllocationForm form = RouterAllocationForm::kAllocateOrders;
  std::string firmOnHeader = {};
  std::string branch = {}; // the document's
  std::string trader = {};
  bool percentage = false;       // shares given as percentages
  plat::SystemTime newYork = {}; // the records' date
  std::string sequence = {};     // the text-form allocation sequence
  std::vector<RouterAllocationOrderLine> orders = {};
  std::vector<RouterAllocationShareLine> shares = {};
};

// ---- The stock point-and-click paste's booking of a principal fill.

// What the principal fill reads of the pasted order and the cross pane: the
// booking of the firm's side to the manual destination ("MAN", kind 'O').
struct RouterPrincipalFill {
  std::string firm; // "Rir"/"Firm"
  bool orderBuy = false;
  bool crossShort = false; // the cross pane's "Short" box
  std::string buyBranch, sellBranch;
  std::string buyCustomer, sellCustomer;
  std::string orderAccount;
  int32_t quantity = 0; // the ticket's quantity
  std::string symbol;
  std::string ticketPriceText;
  bool cashSettlement = false;
  bool nextDaySettlement = false;
  int32_t sellerDays = 0;
  std::string trader;
  std::string customerExtra;
};

// The firm's side of the cross pane that the booking takes.
struct RouterPrincipalSide {
  std::string side;             // "SSHRT", "SL" or "BUY"
  std::string principalAccount; // the firm's side of the cross pane
  std::string branch;
};
RouterPrincipalSide PrincipalSideOf(const RouterPrincipalFill &fill);

// What the customer's fill report reads of the pasted order: the report on
// the customer's order ("AWY", kind 'L').
struct RouterPrincipalFillReport {
  std::string stamp; // the ticket stamp line ("KTW MAN xxxx R ...\n")
  std::string branch;
  int32_t sequence = 0;
  std::string sideWord; // execution form: "BOT", "SLD", "SLD SHRT"...
  int32_t quantity = 0;
  std::string symbol;
  std::string ticketPriceText;
  std::string orderPriceText;
  std::string timeInForce;
  std::string mmid;
  int hour = 0, minute = 0, second = 0; // New York now
};

// The two bookings' texts as the outbox writes them, each ending in a line
// end: the paste logs them when only the first went, so that the desk can
// book the second by hand.
std::string PrincipalFillText(const RouterPrincipalFill &fill);
std::string PrincipalFillReportText(const RouterPrincipalFillReport &report);

// ---- The baskets' sends.

// A basket's definition echoed to the peers ("<BASKET ... />" to "ECHO",
// kind 'X'): its attributes, name and value, as the basket lists them.
// Refused when a value holds a '"', '<', '>' or a control character (an
// '&' stands as it is: the peers read the value to its closing quote).
struct RouterBasketEcho {
  std::vector<std::pair<std::string, std::string>> attributes = {};
};

// The echo's element as the outbox writes it; none when a value is refused
// (logged, naming the attribute).
std::optional<std::string> BasketEchoText(const RouterBasketEcho &echo);

} // namespace qel
