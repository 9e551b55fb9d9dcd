#include "app/ui/frame/FrameStockLocate.h"
#include "app/document/StartupTables.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

FrameStockLocate::FrameStockLocate(CBarDoc &doc, const FrameDocumentRoles &roles, StockLocateMgr *locates,
                                   SendRole *send)
    : m_doc(doc), m_roles(roles), m_locates(locates), m_send(send) {}

bool FrameStockLocate::HasRouterClient() { return m_send && m_send->Host().Outbox().HasSession(); }

std::string FrameStockLocate::GetBranch() { return m_doc.GetBranch(); }

std::string FrameStockLocate::TraderId() { return m_roles.session.GetTraderName(); }

std::string FrameStockLocate::StationId() { return m_roles.foundation.GetStationId(); }

bool FrameStockLocate::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

std::vector<std::string> FrameStockLocate::Customers() { return m_roles.tables.customerChoices; }

std::string FrameStockLocate::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

int FrameStockLocate::SendLocate(const RouterLocate &locate) {
  return m_send ? m_send->Host().Outbox().Locate(locate) : RouterOutbox::kNoSession;
}

plat::SystemTime FrameStockLocate::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

} // namespace qel
