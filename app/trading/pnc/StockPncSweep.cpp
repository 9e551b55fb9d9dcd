#include "app/trading/pnc/StockPncSweep.h"

#include <algorithm>

#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Committed, executed and open show 0 as "0"; the target keeps "_".
std::string StockPncSweepShares(int64_t shares) {
  return shares == 0 ? "0" : dov::FormatWholeNumber(static_cast<double>(shares), false);
}

} // namespace

void StockPncSweepProgress::StartRound(int expectedOrders, int64_t target) {
  m_orders.clear();
  m_expected = expectedOrders;
  m_target = target;
}

StockPncSweepProgress::Update StockPncSweepProgress::OnOrder(const StockPncSweepOrder &order, bool updateMaxShares) {
  if (!updateMaxShares)
    return {};
  // The order is held by its id with its figures as last reported.
  m_orders[order.orderId] = order;
  if (m_sending || static_cast<int>(m_orders.size()) != m_expected)
    return {};
  int64_t open = 0;
  int64_t executed = 0;
  for (const auto &[id, o] : m_orders) {
    open += o.leaves;
    executed += o.executed;
  }
  const int64_t exec = m_completedExecuted + executed;
  Update update;
  update.text = "Targ:" + dov::FormatWholeNumber(static_cast<double>(m_target), false) +
                "  Comm:" + StockPncSweepShares(open + exec) + "  Exec:" + StockPncSweepShares(exec) +
                "  Open:" + StockPncSweepShares(open);
  if (open <= 0) {
    m_completedExecuted += executed;
    m_orders.clear();
    m_expected = 0;
    update.roundDone = true;
    update.maxQuantity = std::max<int64_t>(0, m_target - m_completedExecuted);
  }
  return update;
}

} // namespace qel
