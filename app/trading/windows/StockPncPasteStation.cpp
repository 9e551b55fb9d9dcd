/*
 * Each question is answered from the document's roles at the moment it is asked, with no order
 * facts kept here. The two bookings go out through the outbox of the send path's host and count as
 * sent only on kSent. Without a send path there is no client, and both bookings return false.
 */
#include "app/trading/windows/StockPncPasteStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

std::optional<StockPncPastedOrder> StockPncPasteStation::FindPastedOrder(const std::string &key) {
  // An empty key skips the lookup and gives the same answer as an order that has gone.
  DotOrder *order = key.empty() ? nullptr : m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
  if (!order)
    return std::nullopt;
  return StockPncPastedOrderOf(*order);
}

std::string StockPncPasteStation::FirmOnHeader() { return m_roles.settings.firmOnHeader; }

bool StockPncPasteStation::HasRouterClient() { return m_roles.send && m_roles.send->Host().Outbox().HasSession(); }

bool StockPncPasteStation::SendPrincipalFill(const RouterPrincipalFill &fill) {
  return m_roles.send && m_roles.send->Host().Outbox().PrincipalFill(fill) == RouterOutbox::kSent;
}

bool StockPncPasteStation::SendFillReport(const RouterPrincipalFillReport &report) {
  return m_roles.send && m_roles.send->Host().Outbox().PrincipalFillReport(report) == RouterOutbox::kSent;
}

} // namespace qel
