#include "app/orders/transmission/OrderRouterLink.h"

#include "libdov/session/RouterClient.h"

namespace qel {

int RouterClientLink::SendMsg(const std::string &destination, char type, const std::string &body) {
  return m_client.SendMsg(destination.c_str(), type, body.c_str());
}

void RouterClientLink::RunTimerDuty() { m_client.OnTimer(); }

} // namespace qel
