#pragma once
// The request list's reach into the desk book over the real orders: book
// orders found by name in the desk-book collection, their texts read from
// their records, their capacity and mark-up set on them, cross partners from
// the book's cross pairs; the station's own orders and what the window and
// the document keep come through BookNotifyStreet.
//
// The list knows orders by their controller views; this class keeps which
// order each view it handed out stands for.
#include <map>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookNotifyList.h"

namespace qel {

class BookOrder;
class BookOrderViews;
class BookOrdersModel;
class DotOrder;

// What the request list needs of the station beyond the desk book.
class BookNotifyStreet {
public:
  virtual ~BookNotifyStreet() = default;
  // The document's cancel, without a confirmation.
  virtual void CancelOrder(DotOrder &order) = 0;
  // The book window's switches; off while it does not exist.
  virtual bool AutoCancelRelatedOnCancel() = 0;
  virtual bool AutoCancelRelatedOnChange() = 0;
  // The document's put-out store.
  virtual void StorePutOut(const std::string &orderName, const std::string &element) = 0;
  // The desk actions' reject; 2 when the book was not reached.
  virtual int RejectRequest(BookOrderView &order, const std::string &claimerKey, const std::string &reason,
                            const std::string &requestText, const std::string &orderName) = 0;
};

class BookNotifyDesk final : public BookNotifyOrders {
public:
  BookNotifyDesk(BookOrderViews &views, BookOrdersModel &model, BookNotifyStreet &street)
      : m_views(views), m_model(model), m_street(street) {}

  // The view of a book order the list may be given (the display port's
  // requests come as records).
  BookOrderView &ViewOf(BookOrder &record);
  BookOrderView &ViewOf(DotOrder &order);

  BookOrderView *FindOrder(const std::string &name) override;
  BookNotifyOrderTexts TextsOf(BookOrderView &order) override;
  BookOrderView *CrossPartner(BookOrderView &order) override;
  void SetCapacity(BookOrderView &order, int32_t capacity) override;
  void SetMarkup(BookOrderView &order, double markup) override;
  std::vector<BookOrderView *> OrderGroup(const std::string &name) override;
  void CancelOrder(BookOrderView &order) override;
  bool AutoCancelRelatedOnCancel() override { return m_street.AutoCancelRelatedOnCancel(); }
  bool AutoCancelRelatedOnChange() override { return m_street.AutoCancelRelatedOnChange(); }
  void StorePutOut(const std::string &orderName, const std::string &element) override {
    m_street.StorePutOut(orderName, element);
  }
  int RejectRequest(BookOrderView &order, const std::string &claimerKey, const std::string &reason,
                    const std::string &requestText, const std::string &orderName) override {
    return m_street.RejectRequest(order, claimerKey, reason, requestText, orderName);
  }

private:
  // Null for a view this class did not hand out.
  DotOrder *OrderOf(BookOrderView &view) const;

  BookOrderViews &m_views;
  BookOrdersModel &m_model;
  BookNotifyStreet &m_street;
  std::map<const BookOrderView *, DotOrder *> m_orders;
};

} // namespace qel
