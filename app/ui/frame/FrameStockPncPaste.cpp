/*
 * Looks up a pasted customer order and books its principal fill through the router's outbox.
 * Without a send path both sends report false, and so does any outbox answer other than kSent.
 */
#include "app/ui/frame/FrameStockPncPaste.h"

#include "app/document/DocumentSettings.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

std::optional<StockPncPastedOrder> FrameStockPncPaste::FindPastedOrder(const std::string &key) {
  DotOrder *order = key.empty() ? nullptr : m_roles.mainOrders.FindOrderByKey(key.c_str());
  // A key that is empty or no longer in the main collection gives no order.
  if (!order)
    return std::nullopt;
  return StockPncPastedOrderOf(*order);
}

std::string FrameStockPncPaste::FirmOnHeader() { return m_roles.settings.firmOnHeader; }

// True only with both a send path and a session on its outbox.
bool FrameStockPncPaste::HasRouterClient() { return m_send && m_send->Host().Outbox().HasSession(); }

bool FrameStockPncPaste::SendPrincipalFill(const RouterPrincipalFill &fill) {
  return m_send && m_send->Host().Outbox().PrincipalFill(fill) == RouterOutbox::kSent;
}

bool FrameStockPncPaste::SendFillReport(const RouterPrincipalFillReport &report) {
  return m_send && m_send->Host().Outbox().PrincipalFillReport(report) == RouterOutbox::kSent;
}

} // namespace qel
