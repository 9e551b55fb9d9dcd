// The details window of one order with its cancel/replace chain.
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"

namespace qel {

void olvBusinessLogic::ShowOrderDetailsWithChain(DotOrder *order) {
  if (!order)
    return;
  if ((m_rowWindows.PreviousInChain(*order) || m_rowWindows.NextInChain(*order)) && order->GetBlotterItem())
    ShowOrderDetails(olvRowList{order->GetBlotterItem()});
  m_rowWindows.OpenOrderDetails(*order);
}

} // namespace qel
