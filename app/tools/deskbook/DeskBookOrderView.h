#pragma once
// The controller's view of an order of either collection, answered from the
// DotOrder and, for a book order, from the desk book's own record (its
// executions, its pending request and its replace links).
#include <string>

#include "app/tools/deskbook/BookOrderView.h"

namespace qel {

class BookOrder;
class DotOrder;

// Who hands out the one view of each order and finds book orders.
class BookOrderViews {
public:
  virtual ~BookOrderViews() = default;
  virtual BookOrderView &ViewOf(DotOrder &order) = 0;
  // The order of the desk-book collection of that name; null for none.
  virtual DotOrder *FindBookOrder(const std::string &name) = 0;
  // The desk book's record of the order; null for an order the book has
  // not taken in (a station order, or before the book saw it).
  virtual BookOrder *FindBookRecord(DotOrder &order) = 0;
};

class DeskBookOrderView final : public BookOrderView {
public:
  DeskBookOrderView(BookOrderViews &views, DotOrder &order) : m_views(views), m_order(order) {}

  std::string Name() override;
  std::string Branch() override;
  int32_t Sequence() override;
  std::string Route() override;
  int32_t Capacity() override;
  bool IsStock() override;
  bool IsBuy() override;
  double Price() override;
  double Markup() override;
  std::string Trader() override;
  int32_t OrderDate() override;
  bool HasCustomerExtraR() override;
  int32_t Quantity() override;
  int32_t ExecutedQuantity() override;
  int32_t ChainQuantity() override;
  int32_t ChainExecutedQuantity() override;
  int32_t LeavesQuantity() override;
  int32_t PendingCancelQuantity() override;
  double AveragePrice() override;
  int32_t ExecutionCount() override;
  std::string CustomerExtra() override;
  std::string CancelRequestName() override;
  BookOrderView *ReplacedOrder() override;
  BookOrderView *ReplacingOrder() override;
  BookOrderView *Replacement() override;
  BookOrderView *LinkedBookOrder() override;

  DotOrder &Order() { return m_order; }

private:
  std::string Item(const char *name);
  BookOrderView *View(DotOrder *order);
  BookOrderView *View(BookOrder *order);
  BookOrder *Record() { return m_views.FindBookRecord(m_order); }

  BookOrderViews &m_views;
  DotOrder &m_order;
};

} // namespace qel
