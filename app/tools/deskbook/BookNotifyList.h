#pragma once
// The desk's request list: one row per customer request that reached the
// book (new order, list item, cancel, change), and the answers the desk gives
// from it: the claim and the order acknowledgement of an acceptance, the
// rejection and the "you are out" of a cancel. Headless: the window shows
// the rows, keeps the selection and asks the trader; this class decides and
// sends.
//
// Rows are known by an id that never changes (the window keeps it as the
// row's item data), so a sorted or shrunk list still finds its rows.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/tools/deskbook/ActPutOut.h"
#include "app/tools/deskbook/QelBookController.h"

namespace qel {

// What the list reads of a book order besides the desk's figures.
struct BookNotifyOrderTexts {
  // The Instr column's side text and the claim line's side word.
  std::string sideDisplay = {};
  std::string sideText = {};
  std::string symbolText = {};
  std::string symbol = {};
  std::string displaySymbol = {};
  std::string priceText = {};
  std::string account = {};
  // HHMMSS of the order's time.
  int32_t timeHhmmss = 0;
  // Built from an order-dialect message: only such an order gets the ack.
  bool fromDovFix = false;
  bool option = false;
  // An option, a currency or a multileg symbol: agency only.
  bool optionCurrencyOrMultileg = false;
  int32_t expiryMonth = 0;
  int32_t expiryYear = 0;
  double strike = 0;
  bool put = false;
  int32_t cancelledQuantity = 0;
  // One side of a cross and the key both sides share.
  bool crossSide = false;
  std::string crossKey = {};
};

// The book's orders as the list works on them.
class BookNotifyOrders {
public:
  virtual ~BookNotifyOrders() = default;
  // The book order of that name; null for none.
  virtual BookOrderView *FindOrder(const std::string &name) = 0;
  virtual BookNotifyOrderTexts TextsOf(BookOrderView &order) = 0;
  // The other side of a book cross; null for none.
  virtual BookOrderView *CrossPartner(BookOrderView &order) = 0;
  virtual void SetCapacity(BookOrderView &order, int32_t capacity) = 0;
  virtual void SetMarkup(BookOrderView &order, double markup) = 0;
  // The street orders working the book order of that name: the orders
  // forwarded from it (its referring orders), not the principal crosses
  // that name it.
  virtual std::vector<BookOrderView *> OrderGroup(const std::string &name) = 0;
  virtual void CancelOrder(BookOrderView &order) = 0;
  // The book window's switches; both off while it does not exist.
  virtual bool AutoCancelRelatedOnCancel() = 0;
  virtual bool AutoCancelRelatedOnChange() = 0;
  // Kept by the document under the order's name, replacing an earlier one.
  virtual void StorePutOut(const std::string &orderName, const std::string &element) = 0;
  // The desk actions' reject: 2 when the book was not reached.
  virtual int RejectRequest(BookOrderView &order, const std::string &claimerKey, const std::string &reason,
                            const std::string &requestText, const std::string &orderName) = 0;
};

// The station as the list's answers reach it.
class BookNotifyStation {
public:
  virtual ~BookNotifyStation() = default;
  virtual std::string Trader() = 0;
  // Tag 5358: the trader, "_" and the branch.
  virtual std::string ClaimerKey() = 0;
  virtual std::string NowText() = 0;
  // Book router; 1 on success, kDeskBookRefused when the message cannot be
  // written (refused while the credit-limit server is required and down,
  // the refusal shown by the document).
  virtual int SendBookAnswer(const RouterBookAnswer &answer) = 0;
  virtual int SendBookClaim(const RouterBookClaim &claim) = 0;
  // A system-modal error box.
  virtual void ShowError(const std::string &caption, const std::string &text) = 0;
  // Logged, sent as a notice and shown.
  virtual void ShowBookMessage(const std::string &text) = 0;
  virtual ActPutOutContext PutOutContext() = 0;
};

enum BookNotifyColumn : int {
  kBookNotifyRequestName,
  kBookNotifyTime,
  kBookNotifyStatus,
  kBookNotifyInstr,
  kBookNotifyQuantity,
  kBookNotifySymbol,
  kBookNotifyPrice,
  kBookNotifyAccount,
  kBookNotifyRoute,
  kBookNotifyOrderName,
  kBookNotifyColumnCount
};

struct BookNotifyRow {
  uint32_t id = 0;
  std::array<std::string, kBookNotifyColumnCount> cells{};
  const BookRequest *request = nullptr;
  // An option, a currency or a multileg symbol.
  bool agencyOnly = false;
};

// Settings of section "BookNotifier" (and the mark-up of "QelBook").
struct BookNotifySettings {
  // 1 agency, 2 principal, 3 riskless principal.
  int32_t defaultAccept = 1;
  bool defaultRisklessToRealtimeFill = false;
  bool enableRisklessRealtimeFill = false;
  std::string defaultMarkup = "0.01";
};

// What the window does for the street side after an acceptance.
enum class BookNotifyStreetStep { kNone, kOpenCross, kLoadStock, kLoadOption, kResetOrderBar };

struct BookNotifyAcceptance {
  BookNotifyStreetStep step = BookNotifyStreetStep::kNone;
  BookOrderView *order = nullptr;
  BookOrderView *partner = nullptr;
  // Rows whose claim went out.
  int accepted = 0;
  // A claim or acknowledgement could not be sent: the rows after it were
  // left as they were.
  bool failed = false;
};

enum class BookClaimResult {
  kAcknowledged, // the claim, then the ack to the branch and to the book
  kClaimedOnly,  // the claim; the order did not come in the order dialect
  kFailed,       // nothing, or not everything, reached the router
};

// The double click's acceptance.
struct BookNotifyChoice {
  int32_t capacity = 1;
  bool realtime = false;
  // The mark-up is to be asked before accepting.
  bool askMarkup = false;
};

// The context menu's commands.
enum : int {
  kBookAcceptAgency = 21151,
  kBookAcceptPrincipal = 21152,
  kBookAcceptRisklessManual = 21240,
  kBookAcceptRisklessRealtime = 21241,
  kBookAcceptChangeCancel = 21128,
  kBookDefaultAgency = 21130,
  kBookDefaultPrincipal = 21132,
  kBookDefaultRisklessManual = 21231,
  kBookDefaultRisklessRealtime = 21229,
  kBookReject = 21145,
  kBookYouAreOut = 21219,
};

// The context menu of a row, trimmed by its status and symbol.
struct BookNotifyMenu {
  std::set<int> removed = {};
  // The "Accept - Riskless Principal Order" submenu is removed.
  bool removeRisklessSubmenu = false;
  std::set<int> greyed = {};
  std::set<int> checked = {};
};

// A mark-up as typed: 0 to 0.05, else -2 (a refusal to accept; logged).
double ReadBookMarkup(const std::string &text);

class BookNotifyList {
public:
  BookNotifyList(QelBookController &controller, BookNotifyOrders &orders, BookNotifyStation &station)
      : m_controller(controller), m_orders(orders), m_station(station) {}
  BookNotifyList(const BookNotifyList &) = delete;
  BookNotifyList &operator=(const BookNotifyList &) = delete;

  // replaced and its request text only for a change. True when a row was
  // added; a request name listed once never gets a second row.
  bool AddItem(BookOrderView *order, const BookRequest *request, BookOrderView *replaced,
               const std::string &replacedText, const std::string &timeText);
  // The first row listed under the name; false for none.
  bool RemoveItem(const std::string &requestName);
  const std::vector<BookNotifyRow> &Rows() const { return m_rows; }
  const BookNotifyRow *FindRow(uint32_t id) const;

  // The selected rows' ids in list order.
  BookNotifyAcceptance AcceptSelected(const std::vector<uint32_t> &selected, int32_t capacity, bool realtime,
                                      double markup);
  BookClaimResult SendClaimMessage(BookOrderView *order, const BookRequest *request);
  // The trade-report put-out of a principal acceptance, kept for the fill.
  void StoreActPutOut(BookOrderView &order);
  // None when the row's order, its stored request or its text is missing.
  std::optional<BookNotifyChoice> DoubleClickChoice(uint32_t row, const BookNotifySettings &settings);
  // True when every gathered row was answered without the book refusing.
  bool Reject(const std::vector<uint32_t> &selected, const std::string &reason);
  // True when every selected cancel request was answered.
  bool YouAreOut(const std::vector<uint32_t> &selected);
  // None when the row shows no status (no menu).
  std::optional<BookNotifyMenu> MenuFor(uint32_t row, const BookNotifySettings &settings);

  // The claim line (without "LCL_MSG_CLAIM "); empty when the request
  // cannot be parsed.
  std::string ClaimLine(BookOrderView &order, const BookRequest &request);

private:
  struct Gathered;
  struct Gathering;
  BookOrderView *OrderOfRow(const BookNotifyRow &row);
  Gathering Gather(const std::vector<uint32_t> &selected);
  // True when the claim went out (acknowledged or not); the text accepted
  // is written.
  BookClaimResult AcceptRequest(const BookNotifyRow &row, int32_t capacity, bool realtime, double markup,
                                std::string &acceptedText);
  // The answer to the order's branch, then wrapped to the book; false
  // (shown) at the first that fails.
  bool SendBothWays(dov::CZovevFIX &message, BookAnswerKind kind, BookOrderView &order, const std::string &sender,
                    const char *logHead);
  bool AnswerYouAreOut(const BookNotifyRow &row, bool &answered);

  QelBookController &m_controller;
  BookNotifyOrders &m_orders;
  BookNotifyStation &m_station;
  std::vector<BookNotifyRow> m_rows;
  std::unordered_set<std::string> m_listedNames;
  uint32_t m_nextId = 1;
};

} // namespace qel
