/*
 * Filters order updates down to this station's own and passes the sweep id, symbol and quantities
 * on to the open windows.
 */
#include "app/ui/frame/FrameStockPncSweeps.h"

#include "app/orders/DotOrder.h"
#include "app/trading/windows/StockPointNClick.h"

namespace qel {

void FrameStockPncSweepFollower::OnHitBidTakeOfferOrder(DotOrder &order) {
  // Another station's sweep is none of these windows'.
  if (!m_stationId || order.GetStationID() != m_stationId())
    return;
  // The sweep id travels in the order's extra item G.
  m_open.NotifyOrderUpdate({.sweepId = order.GetExtraItemG(),
                            .symbol = order.GetSymbol(),
                            .order = {.orderId = order.GetOrderKey(),
                                      .leaves = order.GetLeavesQuantity(),
                                      .executed = order.GetExecutedQuantity()}});
}

} // namespace qel
