#include "app/ui/frame/StandInViews.h"

#include <algorithm>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "libdov/text/NumberText.h"

namespace qel {

int OrderViewFilterOf(const OrderRow &row) {
  if (row.leaves > 0)
    return 1;
  return row.cancelled > 0 ? 3 : 2;
}

void StandInOrderView::SetFilter(int filter) {
  m_filter = filter;
  Refresh();
}

void StandInOrderView::SetColumnFilters(const std::string &symbol, const std::string &branch) {
  m_symbolFilter = symbol;
  m_branchFilter = branch;
  Refresh();
}

void StandInOrderView::Refresh() {
  std::vector<OrderRow> rows;
  int count = m_orders ? m_orders->GetOrderCount() : 0;
  for (int i = 0; i < count; ++i) {
    DotOrder *order = m_orders->GetOrderAt(i);
    if (!order)
      continue;
    OrderRow row;
    row.time = order->GetTimeText();
    row.key = order->GetOrderKey();
    row.side = order->GetSide();
    row.quantity = order->GetQuantity();
    row.symbol = order->GetDisplaySymbol();
    row.price = order->GetPriceText();
    row.account = order->GetAccount();
    row.executed = order->GetExecutedQuantity();
    row.cancelled = order->GetCancelledQuantity();
    row.leaves = row.quantity - row.cancelled - row.executed;
    row.route = order->GetRoute();
    if (m_filter > 0 && OrderViewFilterOf(row) != m_filter)
      continue;
    if (!m_symbolFilter.empty() && row.symbol != m_symbolFilter)
      continue;
    if (!m_branchFilter.empty() && order->GetBranch() != m_branchFilter)
      continue;
    rows.push_back(std::move(row));
  }
  bool same = rows.size() == m_rows.size();
  m_rows = std::move(rows);
  if (same)
    NotifyRowsChanged(0, RowCount() - 1);
  else
    NotifyReset();
}

const std::vector<plat::ListColumn> &StandInOrderView::Columns() const {
  static const std::vector<plat::ListColumn> columns = {{"Time", 70},
                                                        {"Order", 130},
                                                        {"Side", 50},
                                                        {"Qty", 60, plat::ColumnAlign::kRight},
                                                        {"Symbol", 80},
                                                        {"Price", 80},
                                                        {"Account", 90},
                                                        {"Exec", 60, plat::ColumnAlign::kRight},
                                                        {"Cxl", 60, plat::ColumnAlign::kRight},
                                                        {"Leaves", 60, plat::ColumnAlign::kRight},
                                                        {"Route", 70}};
  return columns;
}

std::string StandInOrderView::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const OrderRow &r = m_rows[static_cast<size_t>(row)];
  switch (column) {
  case 0:
    return r.time;
  case 1:
    return r.key;
  case 2:
    return r.side;
  case 3:
    return std::to_string(r.quantity);
  case 4:
    return r.symbol;
  case 5:
    return r.price;
  case 6:
    return r.account;
  case 7:
    return std::to_string(r.executed);
  case 8:
    return std::to_string(r.cancelled);
  case 9:
    return std::to_string(std::max(0, r.leaves));
  case 10:
    return r.route;
  default:
    return {};
  }
}

plat::CellLook StandInOrderView::CellLookOf(int row, int) const {
  plat::CellLook look;
  look.back = m_back;
  if (row >= 0 && row < RowCount()) {
    const OrderRow &r = m_rows[static_cast<size_t>(row)];
    if (r.executed > 0)
      look.text = 0x00008000; // fills in green
    look.strike = OrderViewFilterOf(r) == 3;
  }
  return look;
}

std::string StandInOrderView::OpenSummary() const {
  int shares = 0;
  for (const OrderRow &r : m_rows)
    shares += std::max(0, r.leaves);
  return dov::FormatInteger(shares, false) + " shs";
}

std::string StandInOrderView::TradedSummary() const {
  int shares = 0;
  for (const OrderRow &r : m_rows)
    shares += r.executed;
  return dov::FormatInteger(shares, false) + " shs";
}

} // namespace qel
