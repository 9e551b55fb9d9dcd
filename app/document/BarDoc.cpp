#include "app/document/BarDoc.h"

#include <exception>

#include "app/document/OrderDocumentHooks.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/UserSession.h"
#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/HiddenWindow.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/marketdata/Securities.h"
#include "app/marketdata/SecuritiesCurrencyQuotes.h"
#include "app/orders/OptionExpiryDay.h"
#include "app/orders/PingRoute.h"
#include "app/tools/PendingCross.h"
#include "libdov/log/BugOut.h"

namespace qel {

CBarDoc::CBarDoc()
    : m_session(std::make_unique<UserSession>()), m_quoteDisplay(std::make_unique<QuoteDisplaySettings>()),
      m_pingRoutes(std::make_unique<PingRouteBook>()), m_pendingCrosses(std::make_unique<PendingCrossBook>()),
      m_windowClass(std::make_unique<MyWindowClass>()), m_usdBaseCurrencies(BuildUsdBaseCurrencySet()) {
  m_quoteDisplay->Load();
  ReadSettingRows(ConstructionSettingRows(), m_settings);
  m_session->SetConfiguredSkew(m_settings.timeSkew);
}

CBarDoc::~CBarDoc() = default;

void CBarDoc::SetSecurities(std::unique_ptr<Securities> securities) {
  // The adapter reads the collection: it goes first and comes back with it.
  m_currencyQuotes.reset();
  m_securities = std::move(securities);
  if (m_securities)
    m_currencyQuotes = std::make_unique<SecuritiesCurrencyQuotes>(*m_securities);
}

void CBarDoc::SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks) { m_orderHooks = std::move(hooks); }

// --- foundation: server-pushed settings updates ---

void CBarDoc::CreateQelIniUpdater() { m_pQelIniUpdater = std::make_unique<QelIniUpdater>(this); }

bool CBarDoc::DispatchQelIniMessage(const std::string &message) {
  if (!IsQelIniMessage(message))
    return false;
  if (!m_pQelIniUpdater) {
    BugOutLog(2, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() No updater before logon; update dropped");
    return true;
  }
  // A pushed update must never take the session down.
  try {
    m_pQelIniUpdater->ParseUpdate(message);
  } catch (const std::exception &e) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!!");
  }
  return true;
}

// --- What the foundation asks

std::string CBarDoc::GetStationId() const { return m_session->GetStationId(); }
std::string CBarDoc::GetBranch() const { return m_session->GetBranch(); }
std::string CBarDoc::GetTraderName() const { return m_session->GetTraderName(); }
std::string CBarDoc::GetQueToView() const { return m_session->GetQueToView(); }
std::string CBarDoc::GetSharedText() const { return m_session->GetSharedText(); }
int64_t CBarDoc::GetClockSkew() const { return m_session->GetClockSkew(); }

bool CBarDoc::IsKnownFxPair(const std::string &text) const { return IsUsdBaseCurrencyText(m_usdBaseCurrencies, text); }

bool CBarDoc::IsPingRouteOrderIdInUse(const std::string &id) const { return m_pingRoutes->IsOrderIdInUse(id); }
void CBarDoc::AddPingRouteOrderId(const std::string &id) { m_pingRoutes->AddOrderId(id); }

const std::vector<std::string> *CBarDoc::FindPingRouteDestinations(const std::string &name) const {
  const PingRoute *route = m_pingRoutes->FindPingRoute(name);
  return route ? &route->destinations : nullptr;
}

bool CBarDoc::IsKnownRoute(const std::string &route) const { return m_pingRoutes->IsKnownRoute(route); }
bool CBarDoc::IsPingOrderTracked(const std::string &groupId) const {
  return m_pingRoutes->FindOrder(groupId) != nullptr;
}
bool CBarDoc::IsCrossTracked(const std::string &crossKey) const { return m_pendingCrosses->Find(crossKey) != nullptr; }
CurrencyQuotes *CBarDoc::GetCurrencyQuotes() { return m_currencyQuotes.get(); }

// --- What the orders ask

void CBarDoc::FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                  dov::ZovevReport *report) {
  qel::FillOptionExpiryDay(m_securities.get(), order, record, admin, report);
}

void CBarDoc::OnOrderQuantityChange(DotOrder *order, int32_t change) {
  if (m_orderHooks && order)
    m_orderHooks->OnOrderQuantityChange(*order, change);
}

void CBarDoc::OnOrderCancelledChange(DotOrder *order, int32_t change) {
  if (m_orderHooks && order)
    m_orderHooks->OnOrderCancelledChange(*order, change);
}

bool CBarDoc::IsExecutionOnlyAccount(const std::string &branch) const {
  return m_orderHooks && m_orderHooks->IsExecutionOnlyAccount(branch);
}

void CBarDoc::MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) {
  if (m_orderHooks && order)
    m_orderHooks->MoveOrderExposure(*order, account, replacing);
}

bool CBarDoc::IsKnownAccount(const std::string &account) const {
  return m_orderHooks && m_orderHooks->IsKnownAccount(account);
}

// --- The document accessor

CBarDoc *GetBarDoc() { return dynamic_cast<CBarDoc *>(GetDocHost()); }

CBarDoc *GetActiveBarDoc() { return dynamic_cast<CBarDoc *>(GetActiveDocHost()); }

} // namespace qel
