/*
 * Builds orders from a spec whose defaults describe a small valid-looking buy, so a test names
 * just the fields it cares about. TestOrders owns each order and its record, and the references it
 * hands out last as long as it does.
 */
#pragma once
// Tests: orders over their own records, kept alive for the test.
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"

namespace qel {

struct TestOrderSpec {
  std::string branch = "ABC";
  int sequence = 1;
  std::string side = "BUY";
  int quantity = 100;
  std::string symbol = "XYZ";
  std::string price = "10.5";
  std::string account = "A100";
  std::string extra;     // customer extra
  std::string basketId;  // basket or list id
  std::string orderList; // order-list id
  std::string groupId;   // "G-" item
  std::string station = "ST1";
  int executed = 0;
  int cancelled = 0;
};

class TestOrders {
public:
  DotOrderImpl &Make(const TestOrderSpec &spec) {
    m_records.push_back(std::make_unique<OrderData>());
    // The order works on the record through a bare pointer. Both sit behind unique_ptr, so growing
    // the vectors moves neither and earlier references stay good.
    m_orders.push_back(std::make_unique<DotOrderImpl>(m_records.back().get()));
    DotOrderImpl &order = *m_orders.back();
    order.SetYear(2026);
    order.SetMonth(1);
    order.SetDay(5);
    order.SetBranch(spec.branch.c_str());
    order.SetSequence(spec.sequence);
    order.SetSide(spec.side.c_str());
    order.SetQuantity(spec.quantity);
    order.SetSymbol(spec.symbol.c_str());
    order.SetPriceText(spec.price.c_str());
    order.SetAccount(spec.account.c_str());
    order.SetCustomerExtra(spec.extra);
    order.SetClearingCode(spec.basketId.c_str());
    order.SetListId(spec.orderList);
    order.SetExtraItemG(spec.groupId.c_str());
    order.SetExtraItemS(spec.station);
    // These totals are set as given and create no fills; a test that needs fill rows calls AddFill
    // too.
    order.SetExecutedQuantity(spec.executed);
    order.SetCancelledQuantity(spec.cancelled);
    return order;
  }
  // An execution (flags 0) or a bust (kFillBusted) of the order.
  static void AddFill(DotOrder &order, int quantity, uint8_t flags = 0) {
    auto fill = std::make_unique<OrderFill>();
    fill->quantity = quantity;
    fill->price = 10;
    fill->flags = flags;
    // Read before the fill is added, so the first gets 1 and the second 2.
    fill->reportNumber2 = order.GetFillCount() + 1;
    order.AddFill(std::move(fill));
  }

private:
  std::vector<std::unique_ptr<OrderData>> m_records;
  // Declared after m_records so that the orders are destroyed before the records they point to.
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

} // namespace qel
