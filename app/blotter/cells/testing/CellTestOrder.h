#pragma once
// Tests: one order over its own record, outside any document, with the
// record's fields at hand and a fill helper.
#include <cstdint>
#include <memory>

#include "app/blotter/cells/olvOrderLink.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"

namespace qel::testing {

struct CellTestOrder {
  CellTestOrder() : record(std::make_unique<OrderData>()), order(record.get(), nullptr, 260105) {
    record->branch = "ABC";
    record->sequence = 12;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->timeText = "09:31:02";
    record->sideWord = "BUY";
    record->quantity = 1000;
    record->symbol = "XYZ";
    record->priceText = "10.5";
    record->timeInForce = "DAY";
    record->account = "A100";
  }

  // Executes the quantity at the price, as the appliers leave the order.
  void Execute(int32_t quantity, double price, int32_t hhmmss = 93500, int32_t leaves = 0) {
    const double value = record->executed * record->averagePrice + quantity * price;
    record->executed += quantity;
    record->averagePrice = value / record->executed;
    AddFill(quantity, price, hhmmss, 0, leaves);
  }

  void AddFill(int32_t quantity, double price, int32_t hhmmss, uint8_t flags = 0, int32_t leaves = 0) {
    auto fill = std::make_unique<OrderFill>();
    fill->quantity = quantity;
    fill->price = price;
    fill->time = hhmmss;
    fill->flags = flags;
    fill->leaves = leaves;
    order.AddFill(std::move(fill));
  }

  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

inline olvOrderLink LinkTo(DotOrder &order) { return olvOrderLink{&order, -1}; }

} // namespace qel::testing
