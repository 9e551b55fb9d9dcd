#include "app/document/BarDoc.h"

#include <exception>

#include "app/document/BasketsModule.h"
#include "app/document/CommandsModule.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/CurrencyRatioStore.h"
#include "app/document/CustomersModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/QuoteProcessorsModule.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/DataFileStore.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/HiddenWindow.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"
#include "app/orders/OptionExpiryDay.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/positions/PositionsModule.h"
#include "app/tools/PendingCross.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

bool ReadShowTradesInCommGroup() { return dov::GetIniInt("Positions", "ShowTradesInCommGroup", 0) != 0; }

} // namespace

CBarDoc::CBarDoc(std::unique_ptr<DocumentFactory> factory)
    : m_modules(std::make_unique<DocumentModules>()),
      m_factory(factory ? std::move(factory) : MakeNullDocumentFactory()), m_tables(std::make_unique<StartupTables>()),
      m_currencyRatios(std::make_unique<CurrencyRatios>()),
      m_encryption(std::make_unique<dov::CQelEncryptionAlgorithms>()),
      m_sessionRegistry(std::make_unique<dov::SessionRegistry>()), m_session(std::make_unique<UserSession>()),
      m_quoteDisplay(std::make_unique<QuoteDisplaySettings>()), m_pingRoutes(std::make_unique<PingRouteBook>()),
      m_pendingCrosses(std::make_unique<PendingCrossBook>()), m_windowClass(std::make_unique<MyWindowClass>()),
      m_usdBaseCurrencies(BuildUsdBaseCurrencySet()) {
  BuildModules();
  m_currencyRatios->Load();
  m_quoteDisplay->Load();
  // The securities read the station's currency rules and display currency.
  GetSecurities()->SetStation(this, this);
  Make(DocumentComponentKind::kSprayManager); // the ping routes are m_pingRoutes
  const auto rows = ConstructionSettingRows();
  for (size_t n = 0; n < rows.size(); ++n) {
    ReadSettingRow(rows[n], m_settings);
    const std::string key = rows[n].key;
    if (key == "RestrictStockTrading") {
      m_pPrintedTickets = std::make_unique<CDataFileStore>();
      // The store opens itself when made; a second Open() only answers false.
      if (!m_pPrintedTickets->IsOpen())
        BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::CBarDoc() Cannot open the router message store");
      Make(DocumentComponentKind::kStockLocates);
    } else if (key == "FilesDirectory") {
      Make(DocumentComponentKind::kTimeAndSalesProcessor); // the processor is the quote module's
      Make(DocumentComponentKind::kMasterSlaveManager);
      Make(DocumentComponentKind::kRtdManager);
      Make(DocumentComponentKind::kCreditSessionHelper);
    } else if (key == "UseIntegratedCharting") {
      Make(DocumentComponentKind::kChartWindowList);
    }
  }
  m_session->SetConfiguredSkew(m_settings.timeSkew);
  ConfigureSendPath();
  // The credit percentage reaches the client credit check with the credit
  // session helper; the option positions come with their rate stores.
  if (DocumentComponent *helper = Component(DocumentComponentKind::kCreditSessionHelper))
    helper->Configure("CreditLimitPercent", std::to_string(m_settings.creditLimitPercent));
  m_rates = std::make_unique<RateStores>();
  m_rates->StartPolling(static_cast<time_t>(plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime())));
  Make(DocumentComponentKind::kOptionPositions);
}

// The start-up order; teardown runs it backwards (DocumentModules). Each
// module finds in the context only the modules above it.
void CBarDoc::BuildModules() {
  m_orderDesk = &m_modules->Add(std::make_unique<OrderDesk>(static_cast<OrderHost &>(*this)));
  m_modules->Add(std::make_unique<DocumentSide>(*this));
  m_quotes = &m_modules->Add(std::make_unique<QuoteProcessorsModule>());
  m_positionsModule = &m_modules->Add(MakePositionsModule());
  m_sendPath = &m_modules->Add(MakeSendPathModule());
  m_documentTimers = &m_modules->Add(std::make_unique<DocumentTimersModule>());
  m_customers = &m_modules->Add(std::make_unique<CustomersModule>(ReadShowTradesInCommGroup()));
  m_credit = &m_modules->Add(std::make_unique<CreditSessionModule>());
  AddRouterModule();
  AddAppliersModule();
  SendPathStartSettings sendPath = ReadSendPathStartSettings();
  m_commands = &m_modules->Add(std::make_unique<CommandsModule>(sendPath.limits, sendPath.commands));
  m_orderMessages = &m_modules->Add(std::make_unique<OrderMessagesModule>(std::move(sendPath.messages)));
  m_baskets = &m_modules->Add(std::make_unique<BasketsModule>(std::move(sendPath.baskets)));
}

CBarDoc::~CBarDoc() {
  // Saves, closes the sessions and windows and frees the owned objects in
  // their order (BarDocTeardown.cpp); the ratios go back to their file.
  TearDown();
  // The processors close while the hosts they read are whole; the
  // collection goes with its module.
  m_quotes->TearDown();
}

DocumentComponent *CBarDoc::Make(DocumentComponentKind kind) {
  auto &slot = m_components[static_cast<size_t>(kind)];
  slot = m_factory->Create(kind, *this);
  return slot.get();
}

DocumentComponent *CBarDoc::Component(DocumentComponentKind kind) const {
  return m_components[static_cast<size_t>(kind)].get();
}

double CBarDoc::LookupCurrencyRatio(const std::string &code) const { return m_currencyRatios->Lookup(code); }

void CBarDoc::SetSecurities(std::unique_ptr<Securities> securities) {
  m_quotes->SetSecurities(std::move(securities));
  // A collection put in later reads the station's currency rules too.
  if (Securities *collection = GetSecurities())
    collection->SetStation(this, this);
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
CurrencyQuotes *CBarDoc::GetCurrencyQuotes() { return m_quotes->GetCurrencyQuotes(); }

// --- What the orders ask

void CBarDoc::FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                  dov::ZovevReport *report) {
  qel::FillOptionExpiryDay(GetSecurities(), order, record, admin, report);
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
