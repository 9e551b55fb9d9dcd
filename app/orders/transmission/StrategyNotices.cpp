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
  NoticeArgs notice;
  notice.text = fmt::sprintf("Strategy completed for order %s", order->GetOrderKey());
  notice.errorLevel = 4;
  notice.branch = parent->GetBaseName();
  notice.station = order->GetExtraItemS();
  notice.groupId = order->GetExtraItemG();
  notice.customer = parent->GetCustomer();
  notice.type = "STRATDONE";
  notice.beep = true;
  m_host.SendNotice(notice);
}

} // namespace qel
