#include "app/document/BarDocState.h"
#include "app/document/OrderFollowersModule.h"
#include "app/orders/DotOrder.h"

namespace qel {

// The binding to parent and child records and the positions' common step
// (NotifyAccountPosition) are the fan-out's and the open-order positions'
// own: their only callers are there.
void CBarDoc::NotifyOrderUpdate(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  m_state->m_orderFollowers->FanOut().NotifyOrderUpdate(order, admin, report);
}

void CBarDoc::OnOrderExecution(DotOrder *order, int32_t quantity, double price) {
  if (order)
    m_state->m_orderFollowers->OpenOrders().OnOrderExecution(*order, quantity, price);
}

} // namespace qel
