/*
 * Answers the controller's questions about one order by reading the DotOrder afresh at each call.
 * Where the desk book holds a record of the order, the record decides the name, the chain totals
 * and the replace links; without one the DotOrder answers. Linked orders come back as views handed
 * out by the shared BookOrderViews, which lets the controller key its maps by view address.
 */
#include "app/tools/deskbook/DeskBookOrderView.h"

#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookOrder.h"

namespace qel {

std::string DeskBookOrderView::Name() {
  BookOrder *record = Record();
  return record ? record->Name() : m_order.GetOrderKey();
}
std::string DeskBookOrderView::Branch() { return m_order.GetBranch(); }
int32_t DeskBookOrderView::Sequence() { return m_order.GetSequence(); }
std::string DeskBookOrderView::Route() { return m_order.GetRoute(); }
int32_t DeskBookOrderView::Capacity() { return m_order.GetCapacity(); }
bool DeskBookOrderView::IsStock() { return m_order.IsStock(); }
bool DeskBookOrderView::IsBuy() { return m_order.IsBuy(); }
double DeskBookOrderView::Price() { return m_order.GetLimitPrice(); }
double DeskBookOrderView::Markup() { return m_order.GetMarkup(); }
std::string DeskBookOrderView::Trader() { return m_order.GetOnBehalfOfSubId(); }
int32_t DeskBookOrderView::OrderDate() { return m_order.GetDateYyyymmdd(); }
// The test is on the item's value, so an R item with an empty value counts the same as none.
bool DeskBookOrderView::HasCustomerExtraR() { return !Item("R").empty(); }
int32_t DeskBookOrderView::Quantity() { return m_order.GetQuantity(); }
int32_t DeskBookOrderView::ExecutedQuantity() { return m_order.GetExecutedQuantity(); }

// The record's total wins over the order's own chain total, and ChainExecutedQuantity chooses the
// same way, so the two figures come from one source and can be subtracted.
int32_t DeskBookOrderView::ChainQuantity() {
  BookOrder *record = Record();
  return record ? record->TotalQuantity() : m_order.GetChainQuantity();
}

int32_t DeskBookOrderView::ChainExecutedQuantity() {
  BookOrder *record = Record();
  return record ? record->TotalExecutedQuantity() : m_order.GetChainExecutedQuantity();
}

int32_t DeskBookOrderView::LeavesQuantity() { return static_cast<int32_t>(m_order.GetLeavesQuantity()); }
int32_t DeskBookOrderView::PendingCancelQuantity() { return m_order.GetPendingCancelQuantity(); }
double DeskBookOrderView::AveragePrice() { return m_order.GetAveragePrice(); }

// Only the record counts executions. Without one the answer is 0, and a report on an order named
// B12 would carry the execution id "B12.0".
int32_t DeskBookOrderView::ExecutionCount() {
  BookOrder *record = Record();
  return record ? record->ExecutionCount() : 0;
}

std::string DeskBookOrderView::CustomerExtra() { return m_order.GetCustomerExtra(); }

std::string DeskBookOrderView::CancelRequestName() {
  BookOrder *record = Record();
  return record ? record->pendingRequestKey : std::string();
}

// A change request is answered as a change while it is pending: until the
// replacement is confirmed, the order it would replace is its original.
BookOrderView *DeskBookOrderView::ReplacedOrder() {
  // Once a record exists it decides alone: if neither of its links is set the answer is null, and
  // the DotOrder's link is not consulted.
  if (BookOrder *record = Record())
    return View(record->replacedOrder ? record->replacedOrder : record->originalOfChange);
  return View(m_order.GetReplacedOrder());
}

BookOrderView *DeskBookOrderView::ReplacingOrder() {
  if (BookOrder *record = Record())
    return View(record->pendingReplacement);
  return View(m_order.GetReplacingOrder());
}

BookOrderView *DeskBookOrderView::Replacement() {
  if (BookOrder *record = Record())
    return View(record->replacement);
  return View(m_order.GetReplacingOrderAck());
}

// Searches the desk-book collection only, by the value of the X item, so an order with no such
// item or an unknown name has no linked order.
BookOrderView *DeskBookOrderView::LinkedBookOrder() {
  const std::string name = Item("X");
  return name.empty() ? nullptr : View(m_views.FindBookOrder(name));
}

std::string DeskBookOrderView::Item(const char *name) {
  return FindTokenValue(name, m_order.GetCustomerExtra().c_str());
}

// Null passes through, which lets the link getters hand over a link without testing it first.
BookOrderView *DeskBookOrderView::View(DotOrder *order) { return order ? &m_views.ViewOf(*order) : nullptr; }

BookOrderView *DeskBookOrderView::View(BookOrder *order) { return order ? &m_views.ViewOf(order->Order()) : nullptr; }

} // namespace qel
