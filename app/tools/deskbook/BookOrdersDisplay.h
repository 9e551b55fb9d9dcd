#pragma once
// What the book window shows of the desk book: the book model tells it which
// order, ladder or request changed; the window reads the figures back from
// the model's records.
#include <string>

namespace qel {

class BookOrder;
class BookSymbolLadder;
struct BookRequest;

class BookOrdersDisplay {
public:
  virtual ~BookOrdersDisplay() = default;

  // Inserts, refreshes or removes the order's row; the row index or -1 when
  // the order has no row (hidden by the filters).
  virtual int UpdateOrderRow(BookOrder &order) = 0;
  virtual bool HasOrderRow(const BookOrder &order) = 0;
  virtual void RedrawOrders() = 0;
  // Shows the book window normally and updates it (not raised).
  virtual void ShowNormally() = 0;
  // Rebuilds the ladder when the symbol is the one shown.
  virtual void RefreshLadder(const std::string &symbol) = 0;
  // A symbol got its first book order: the window listens to its security.
  virtual void LadderAdded(BookSymbolLadder &ladder) = 0;

  // --- The request list.
  // originalOfChange and originalRequest: for a change request, the order
  // it changes and that order's stored request (null for none).
  virtual void AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                              const BookRequest *originalRequest, const std::string &timeText) = 0;
  // The row of the request of that name goes; nothing when there is none.
  virtual void RemoveRequestItem(const std::string &requestName) = 0;
  virtual bool HasRequests() = 0;
};

} // namespace qel
