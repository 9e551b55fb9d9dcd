#pragma once
// What the book window's menu, keys and clicks ask of the desk's actions:
// one call per action, given the orders it acts on. The actions own their
// questions (the confirmation of a multi-order command, the reject reason),
// their dialogs, the pairing of cross legs and every message they send; the
// window only says which orders the user chose, in list order.
#include <vector>

namespace qel {

class BookOrder;

class BookOrderActions {
public:
  virtual ~BookOrderActions() = default;

  // The one selected order.
  virtual void Fill(BookOrder &order) = 0;
  virtual void Bust(BookOrder &order) = 0;
  // The selected orders, in list order (never empty).
  virtual void YouAreOut(const std::vector<BookOrder *> &orders) = 0;
  virtual void TooLateToCancel(const std::vector<BookOrder *> &orders) = 0;
  virtual void Reject(const std::vector<BookOrder *> &orders) = 0;
  virtual void AutoFill(const std::vector<BookOrder *> &orders) = 0;
  virtual void AutoBust(const std::vector<BookOrder *> &orders) = 0;
  virtual void ForwardToMarket(const std::vector<BookOrder *> &orders) = 0;
  // A cancel confirmation typed for an order the desk does not hold.
  virtual void FreeformOut() = 0;
  // The related-orders dialog of an order that has child orders.
  virtual void RelatedOrders(BookOrder &order) = 0;
};

} // namespace qel
