// The blotter's order details actions: an order's details window and the
// windows of its cancel/replace chain.
#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"

namespace qel {
namespace {

constexpr const char *kChainLimitText = "Maximum of 10 linked windows in Cancel Replace Chain may be displayed.";

// The acknowledged links first, the requested ones while no answer came.
DotOrder *NextInChain(DotOrder &order) {
  DotOrder *next = order.GetReplacingOrderAck();
  return next ? next : order.GetReplacingOrder();
}
DotOrder *PreviousInChain(DotOrder &order) {
  DotOrder *previous = order.GetReplacedOrderAck();
  return previous ? previous : order.GetReplacedOrder();
}

} // namespace

void olvBusinessLogic::ShowOrderDetails(const std::vector<olvItem *> &rows) {
  if (!m_dialogs || !m_dialogs->showOrderDetails)
    return;
  const auto &open = m_dialogs->showOrderDetails;
  int counter = 1;
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order)
      continue;
    open(order);
    bool limitPassed = false;
    for (DotOrder *next = NextInChain(*order); next; next = NextInChain(*next)) {
      if (++counter > kMaxLinkedDetailsWindows) {
        limitPassed = true;
        break;
      }
      open(next);
    }
    if (!limitPassed) {
      for (DotOrder *previous = PreviousInChain(*order); previous; previous = PreviousInChain(*previous)) {
        if (++counter > kMaxLinkedDetailsWindows) {
          limitPassed = true;
          break;
        }
        open(previous);
      }
    }
    if (limitPassed) {
      ShowError(kChainLimitText, true);
      return;
    }
  }
}

void olvBusinessLogic::ShowOrderDetailsWithChain(DotOrder *order) {
  if (!order || !m_dialogs || !m_dialogs->showOrderDetails)
    return;
  if ((PreviousInChain(*order) || NextInChain(*order)) && order->GetBlotterItem())
    ShowOrderDetails({order->GetBlotterItem()});
  m_dialogs->showOrderDetails(order);
}

} // namespace qel
