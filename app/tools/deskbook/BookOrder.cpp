/*
 * Keeps a book order's executions, its children and its totals over a chain of replaced orders.
 * The totals are worked out on each call from the links and the orders' current figures, so
 * nothing has to be refreshed when an earlier order changes.
 */
#include "app/tools/deskbook/BookOrder.h"

#include <algorithm>

#include "app/orders/DotOrder.h"

namespace qel {

namespace {

// A replace chain longer than this is taken as a broken (circular) one.
constexpr int kBookChainLimit = 10000;

// What the orders before this one in its replace chain executed.
int64_t ExecutedBefore(const BookOrder &order) {
  int64_t executed = 0;
  int steps = 0;
  // Meeting the starting order again ends a circle through it; the step limit ends a circle that
  // does not include it.
  for (const BookOrder *earlier = order.replacedOrder; earlier && earlier != &order && steps < kBookChainLimit;
       earlier = earlier->replacedOrder, ++steps)
    executed += earlier->Order().GetExecutedQuantity();
  return executed;
}

int32_t ClampedSum(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

const char *BookCapacityText(int32_t kind) {
  switch (kind) {
  case kBookAgency:
    return "Agency";
  case kBookPrincipal:
    return "Principal";
  case kBookRiskless:
    return "Riskless";
  default:
    return "Unknown";
  }
}

BookOrder::BookOrder(DotOrder &order) : m_order(order), m_name(order.GetOrderKey()) {}

BookExecution *BookOrder::Execution(int32_t index) {
  if (index < 0 || index >= ExecutionCount())
    return nullptr;
  return &m_executions[static_cast<size_t>(index)];
}

BookExecution *BookOrder::FindExecution(const std::string &executionId) {
  if (executionId.empty())
    return nullptr;
  for (auto it = m_executions.rbegin(); it != m_executions.rend(); ++it) {
    if (it->executionId == executionId)
      return &*it;
  }
  return nullptr;
}

// An order for 300 that replaced one with 200 executed gives 500.
int32_t BookOrder::TotalQuantity() const { return ClampedSum(int64_t{m_order.GetQuantity()} + ExecutedBefore(*this)); }

int32_t BookOrder::TotalExecutedQuantity() const {
  return ClampedSum(int64_t{m_order.GetExecutedQuantity()} + ExecutedBefore(*this));
}

bool BookOrder::AddChild(BookOrder &child) {
  // The parent is set before the duplicate check, so a child already listed still gets its link.
  child.parent = this;
  if (std::find(m_children.begin(), m_children.end(), &child) != m_children.end())
    return false;
  m_children.push_back(&child);
  return true;
}

} // namespace qel
