/*
 * Serves orders by position from a public vector the test fills. Lookups by key, date or data find
 * nothing, and the add and notify calls return null without changing the list, so code under test
 * reaches orders by index and count alone.
 */
#pragma once
// Tests and benchmarks: an order collection that is only a list of orders,
// for the walks over the day's orders by index.
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"

namespace qel {

// The vector holds bare pointers and nothing here deletes them: the test owns the orders and must
// keep them alive while the collection is walked.
class ListedOrders : public DotOrderCollection {
public:
  DotOrder *FindOrderByDateKey(int32_t, const char *, int32_t) override { return nullptr; }
  DotOrder *FindOrderByKey(const char *) override { return nullptr; }
  DotOrder *GetOrderAt(int32_t index) override { return GetOrder(index); }
  DotOrder *FindOrder(const char *) override { return nullptr; }
  // An index outside the list gives null instead of reading past the vector: with two orders, 0
  // and 1 are answered, while -1 and 2 give null. The sign is checked before the cast to size_t,
  // which would turn -1 into a huge index.
  DotOrder *GetOrder(int32_t index) override {
    return index >= 0 && index < GetOrderCount() ? orders[static_cast<size_t>(index)] : nullptr;
  }
  int32_t CountOrdersByKey(const char *, int32_t, int32_t, const char *) override { return 0; }
  int32_t GetOrderCount() override { return static_cast<int32_t>(orders.size()); }
  DotOrder *AddOrderCopy(const OrderData &) override { return nullptr; }
  DotOrder *AddOrderFromReport(const dov::ZovevReport &, const char *) override { return nullptr; }
  DotOrder *AddOrderFromDovFix(dov::CDovFix &, const dov::RouterMessageHeader *) override { return nullptr; }
  DotOrder *AddOrderFromZovevOrder(dov::ZovevOrder &, const dov::CDovFix *) override { return nullptr; }
  DotOrder *AddNewOrder(const char *, int32_t, int32_t, const char *, const char *) override { return nullptr; }
  DotOrder *NotifyOrderChange(OrderData *) override { return nullptr; }
  DotOrder *FindMatchingOrder(const OrderMatchQuery &) override { return nullptr; }
  DotOrder *FindOrderByKeyStrict(const char *) override { return nullptr; }
  DotOrder *FindOrderByData(const OrderData *) override { return nullptr; }
  DotOrder *FindGtcOrderForReport(const dov::ZovevReport &, int32_t) override { return nullptr; }
  int32_t GetTradeDate() override { return 260105; }
  int32_t GetSpareNumber() override { return 0; }
  OrderHost &Host() const override { return m_host; }

  std::vector<DotOrder *> orders;

private:
  // Mutable because Host() is const yet hands out a non-const reference.
  mutable NullOrderHost m_host;
};

} // namespace qel
