#pragma once
// What the desk book's answers read of an order: the order as the desk book
// controller sees it. The document's module answers it from its DotOrder; the
// controller keys its links and requests by these views, so one order must
// always be given through the same view object.
#include <cstdint>
#include <string>

namespace qel {

// Wide by design: a read-only record of one order's figures and links as the
// controller reads them, answered by one adapter over the order model.
class BookOrderView {
public:
  virtual ~BookOrderView() = default;

  virtual std::string Name() = 0;
  virtual std::string Branch() = 0;
  virtual int32_t Sequence() = 0;
  virtual std::string Route() = 0;
  // 1 agency, 2 principal, 3 riskless principal, 0 not yet set.
  virtual int32_t Capacity() = 0;
  virtual bool IsStock() = 0;
  // The side text begins with "B".
  virtual bool IsBuy() = 0;
  virtual double Price() = 0;
  // -1: fills are reported back by hand; 0 or more: a mark-up per share.
  virtual double Markup() = 0;
  virtual std::string Trader() = 0;
  // yyyymmdd.
  virtual int32_t OrderDate() = 0;
  // Carries an "R-" customer-extra item (forwarded from the book).
  virtual bool HasCustomerExtraR() = 0;
  virtual int32_t Quantity() = 0;
  virtual int32_t ExecutedQuantity() = 0;
  virtual int32_t ChainQuantity() = 0;
  virtual int32_t ChainExecutedQuantity() = 0;
  virtual int32_t LeavesQuantity() = 0;
  virtual int32_t PendingCancelQuantity() = 0;
  virtual double AveragePrice() = 0;
  virtual int32_t ExecutionCount() = 0;
  virtual std::string CustomerExtra() = 0;
  virtual std::string CancelRequestName() = 0;
  // The order this one replaced, the order replacing it; null for none.
  virtual BookOrderView *ReplacedOrder() = 0;
  virtual BookOrderView *ReplacingOrder() = 0;
  // The confirmed replacement of this order; null for none.
  virtual BookOrderView *Replacement() = 0;
  // The book order a principal cross order was sent for; null for none.
  virtual BookOrderView *LinkedBookOrder() = 0;
};

} // namespace qel
