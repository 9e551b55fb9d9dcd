#pragma once
// The desk book's state and its intake: every message of the book router
// (the branches' requests and the desk's own answers, which the book router
// hands back wrapped in "<BookUpdate>") is applied here to the book orders
// of the desk-book collection, their records, the controller's stored
// requests, the per-symbol ladders and the cross pairs; the book window is
// told what changed through its display port. Runs on the user-interface
// thread; nothing here is locked.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/OrderFills.h"
#include "app/tools/deskbook/BookCrossPairs.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookSymbolLadder.h"

namespace dov {
struct RouterMessageHeader;
} // namespace dov

namespace qel {

class BookOrderView;
class BookOrdersDisplay;
class DotOrder;
class DotOrderCollection;
class QelBookController;
struct BookRequest;

// What the model needs of the station.
class BookModelHost {
public:
  virtual ~BookModelHost() = default;
  // yymmdd of the station's own order collection (the prior-day test).
  virtual int32_t StationDate() = 0;
  // The "Branch" setting of section "Rir".
  virtual std::string StationBranch() = 0;
  // The one view of an order the controller keys by.
  virtual BookOrderView &ViewOf(DotOrder &order) = 0;
  // Writes the message to the router-message trace; the entry to attach to
  // the order, none when nothing was kept.
  virtual std::optional<RouterMessageRef> TraceBookMessage(std::string_view text,
                                                           const dov::RouterMessageHeader &header) = 0;
};

class BookOrdersModel {
public:
  // bookOrders: the desk-book collection (not the station's own orders).
  BookOrdersModel(DotOrderCollection &bookOrders, QelBookController &controller, BookModelHost &host);
  ~BookOrdersModel();
  BookOrdersModel(const BookOrdersModel &) = delete;
  BookOrdersModel &operator=(const BookOrdersModel &) = delete;

  // The window, once it exists; null: nothing is shown (the book is still
  // kept).
  void SetDisplay(BookOrdersDisplay *display) { m_display = display; }
  BookOrdersDisplay *Display() const { return m_display; }

  // One book-router message: true when an order-dialect message in it was
  // applied and its order has a row. Only type 'X' messages are read.
  bool OnBookData(std::string_view text, const dov::RouterMessageHeader *header);
  // One order-dialect message (element form): true when its order has a row
  // afterwards.
  bool ParseDovFix(std::string_view text, const dov::RouterMessageHeader *header);

  // msgType: the request's MsgType; header may be null.
  void AddRequestToNotify(BookOrder &order, const BookRequest &request, const dov::RouterMessageHeader *header,
                          char msgType);
  void RemoveRequestFromNotify(const std::string &orderKey);

  // The book order of that name (order key); null for none.
  BookOrder *FindOrder(const std::string &name);
  // The book record of an order of the desk-book collection, made on first
  // use; FindRecord answers null for an order without one.
  BookOrder &RecordOf(DotOrder &order);
  BookOrder *FindRecord(const DotOrder &order) const;
  // The display's row update; -1 without a display.
  int UpdateOrderRow(BookOrder &order);

  // Per-symbol ladders, by symbol text (byte-wise order).
  BookSymbolLadder *FindLadder(const std::string &symbol);
  const std::map<std::string, std::unique_ptr<BookSymbolLadder>> &Ladders() const { return m_ladders; }
  BookCrossPairs &CrossPairs() { return m_crossPairs; }
  QelBookController &Controller() { return m_controller; }
  DotOrderCollection &Orders() { return m_bookOrders; }

private:
  struct Message;
  // What the steps before a message's own effect found out.
  struct Effect {
    BookOrder &order;
    BookOrder *orig = nullptr; // the order of tag 41
    int32_t kind = 0;          // the capacity kind the message gives
    bool priorDayGtc = false;
    bool show = true;     // rows and requests are shown for this message
    bool standIn = false; // the message's own key names no book order
  };

  bool Apply(Message &message);
  bool ApplyEffect(Message &message, const Effect &effect);
  void AddPendingCancel(BookOrder &original, const Message &message);
  // Whether a fill (or a correction's fill, replacing that many shares) may
  // be booked: at no negative price, once for its execution id, for no more
  // than is open (the desk is told). Refusals are logged.
  bool FillFits(BookOrder &order, const Message &message, int32_t replaced);
  // Whether a bust names a fill of the order not busted yet, for no more
  // than it filled.
  bool BustFits(BookOrder &order, const Message &message);
  void BustExecution(BookOrder &order, const Message &message);
  static BookExecution *FindFill(BookOrder &order, const std::string &executionId);
  static BookExecution *FindLiveFill(BookOrder &order, const std::string &executionId);
  BookSymbolLadder &LadderOf(BookOrder &order);
  // Today's date code and "-"; a key of an earlier day with its date code
  // replaced; the order of a key or of its today's form.
  const std::string &TodayPrefix();
  std::string TodayKey(const std::string &key);
  BookOrder *FindTodayOrder(const std::string &key);

  DotOrderCollection &m_bookOrders;
  QelBookController &m_controller;
  BookModelHost &m_host;
  BookOrdersDisplay *m_display = nullptr;
  std::map<const DotOrder *, std::unique_ptr<BookOrder>> m_records;
  // Book orders of an earlier day, by the name their messages give them.
  std::map<std::string, BookOrder *> m_byName;
  std::map<std::string, std::unique_ptr<BookSymbolLadder>> m_ladders;
  BookCrossPairs m_crossPairs;
  std::string m_todayPrefix;
};

} // namespace qel
