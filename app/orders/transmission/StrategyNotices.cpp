// A strategy's state change: the parent order it works is refreshed wherever
// it is shown, and a strategy that is done tells the router.
#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

void OrderMessages::OnStrategyDoneNotice(StrategyParent *parent, int state, OrderFollowers &followers) {
  if (!parent)
    return;
  DotOrder *order = parent->GetOrder();
  if (!order)
    return;
  followers.AddOrderToBlotter(*order);
  followers.NotifyOrderUpdate(*order);
  if (state != kStrategyStateDone)
    return;
  m_notices.SendNotice({.text = fmt::sprintf("Strategy completed for order %s", order->GetOrderKey()),
                        .errorLevel = 4,
                        .branch = parent->GetBaseName(),
                        .station = order->GetExtraItemS(),
                        .groupId = order->GetExtraItemG(),
                        .customer = parent->GetCustomer(),
                        .type = "STRATDONE",
                        .beep = true});
}

} // namespace qel
