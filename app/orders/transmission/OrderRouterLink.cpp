#include "app/orders/transmission/OrderRouterLink.h"

#include "libdov/session/RouterClient.h"

namespace qel {

int RouterClientLink::SendMsg(const std::string &destination, char type, const std::string &body) {
  return client_.SendMsg(destination.c_str(), type, body.c_str());
}

void RouterClientLink::RunTimerDuty() { client_.OnTimer(); }

} // namespace qel
