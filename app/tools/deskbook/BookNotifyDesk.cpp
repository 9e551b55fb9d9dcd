/*
 * Translates between the views the request list works with and the orders the desk book holds. A
 * view that leaves through ViewOf is entered in m_orders with its order, and a call that comes
 * back with a view looks the order up there before it reaches the records, the cross pairs or the
 * street. A view with no entry finds no order, so the call returns an empty result or does
 * nothing.
 */
#include "app/tools/deskbook/BookNotifyDesk.h"

#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookCrossPairs.h"
#include "app/tools/deskbook/BookNotifyTexts.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"

namespace qel {

BookOrderView &BookNotifyDesk::ViewOf(DotOrder &order) {
  BookOrderView &view = m_views.ViewOf(order);
  // Assigns rather than inserts, so a view handed out again stands for the order it was last asked
  // for.
  m_orders[&view] = &order;
  return view;
}

BookOrderView &BookNotifyDesk::ViewOf(BookOrder &record) { return ViewOf(record.Order()); }

DotOrder *BookNotifyDesk::OrderOf(BookOrderView &view) const {
  const auto found = m_orders.find(&view);
  return found == m_orders.end() ? nullptr : found->second;
}

BookOrderView *BookNotifyDesk::FindOrder(const std::string &name) {
  DotOrder *order = m_views.FindBookOrder(name);
  return order ? &ViewOf(*order) : nullptr;
}

BookNotifyOrderTexts BookNotifyDesk::TextsOf(BookOrderView &view) {
  DotOrder *order = OrderOf(view);
  if (!order)
    return {};
  return BookNotifyTextsOf(*order, m_views.FindBookRecord(*order));
}

BookOrderView *BookNotifyDesk::CrossPartner(BookOrderView &view) {
  DotOrder *order = OrderOf(view);
  BookOrder *record = order ? m_views.FindBookRecord(*order) : nullptr;
  // Null runs through the chain: no order, no record or no partner all end as a null partner.
  BookOrder *partner = record ? m_model.CrossPairs().FindBookCrossPartner(*record) : nullptr;
  return partner ? &ViewOf(*partner) : nullptr;
}

void BookNotifyDesk::SetCapacity(BookOrderView &view, int32_t capacity) {
  if (DotOrder *order = OrderOf(view))
    order->SetCapacity(capacity);
}

void BookNotifyDesk::SetMarkup(BookOrderView &view, double markup) {
  if (DotOrder *order = OrderOf(view))
    order->SetMarkup(markup);
}

std::vector<BookOrderView *> BookNotifyDesk::OrderGroup(const std::string &name) {
  // A street order forwarded from a book order names it in its "R-" item
  // and is recorded on it as a referring order when its copy comes in.
  std::vector<BookOrderView *> group;
  DotOrder *book = name.empty() ? nullptr : m_views.FindBookOrder(name);
  if (!book)
    return group;
  // The first null referring order ends the walk, so the index needs no count.
  for (int32_t i = 0; DotOrder *street = book->GetReferringOrder(i); ++i)
    group.push_back(&ViewOf(*street));
  return group;
}

void BookNotifyDesk::CancelOrder(BookOrderView &view) {
  if (DotOrder *order = OrderOf(view))
    m_street.CancelOrder(*order);
}

} // namespace qel
