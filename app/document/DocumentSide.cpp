#include "app/document/DocumentSide.h"

#include "app/document/AppliersModule.h"
#include "app/document/BarDocState.h"
#include "app/document/BasketsModule.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/FromServer.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/PositionAnswers.h"
#include "app/document/RouterModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/document/StationMessages.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/PositionsModule.h"
#include "app/tools/BasketLists.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"

namespace qel {

void DocumentSide::Connect(ModuleContext &context) {
  context.Provide<RouterRole>(*this);
  context.Provide<SendRole>(*this);
  context.Provide<ApplierRole>(*this);
  context.Provide<StationRole>(*this);
  context.Provide<StockQuoteHost>(*this);
  context.Provide<OptionQuoteHost>(*this);
  context.Provide<TimeAndSalesHost>(*this);
  context.Provide<QuoteEntitlements>(*this);
  context.Provide<dov::NetNotices>(m_doc.m_netNotices);
}

// --- what the program hands the document, and its own parts

void DocumentSide::SetPorts(const DocumentPorts &ports) { m_doc.SetPorts(ports); }
void DocumentSide::SetOptionsOnly(bool on) { m_doc.SetOptionsOnly(on); }
bool DocumentSide::IsOptionsOnly() const { return m_doc.IsOptionsOnly(); }
void DocumentSide::SetSecurities(std::unique_ptr<Securities> securities) { m_doc.SetSecurities(std::move(securities)); }
void DocumentSide::SetQuoteFeedClients(QuoteFeedClients *clients) { m_doc.SetQuoteFeedClients(clients); }
void DocumentSide::SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks) { m_doc.SetOrderHooks(std::move(hooks)); }
void DocumentSide::SetParentOrderAccess(ParentOrderAccess *access) { m_doc.SetParentOrderAccess(access); }
void DocumentSide::SetDialogs(DialogServices *dialogs) { m_doc.SetDialogs(dialogs); }
void DocumentSide::SetLayoutWindows(LayoutWindows *windows) { m_doc.m_layout->SetWindows(windows); }
void DocumentSide::SetRouterAppliers(RouterAppliers *appliers) { m_doc.m_routerModule->SetAppliers(appliers); }
bool DocumentSide::AreRouterAppliersChosen() const { return m_doc.m_routerModule->AreAppliersChosen(); }
void DocumentSide::InstallAppliers() { m_doc.m_routerModule->SetAppliers(&m_doc.m_appliersModule->Station()); }
void DocumentSide::SetApplierHooks(ApplierHooks *hooks) { m_doc.m_appliersModule->SetHooks(hooks); }
void DocumentSide::SetApplierPorts(const DocumentPorts &ports) { m_doc.m_appliersModule->Ports() = ports; }
void DocumentSide::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  m_doc.m_appliersModule->SetOrderGroupHooks(hooks);
}
void DocumentSide::SetGroupAccounts(const GroupAccounts &groups) { m_doc.SetGroupAccounts(groups); }
void DocumentSide::SetOrderRouter(OrderRouterLink *router) { m_doc.m_sendPathAnswers->SetOrderRouter(router); }
void DocumentSide::SetOrderEntryDialogs(OrderEntryDialogs *dialogs) {
  m_doc.m_sendPathAnswers->SetOrderEntryDialogs(dialogs);
}
void DocumentSide::SetSecurityFacts(SecurityFactsSource *facts) { m_doc.m_positionAnswers->m_facts = facts; }
void DocumentSide::SetPositionWindows(PositionWindows *windows) { m_doc.SetPositionWindows(windows); }
void DocumentSide::SetCreditSessionFactory(std::function<std::unique_ptr<CreditLimitSession>()> factory) {
  m_doc.SetCreditSessionFactory(std::move(factory));
}
void DocumentSide::SetTimerClients(DocumentTimerClients clients) { m_doc.SetTimerClients(std::move(clients)); }
void DocumentSide::SetBasketCollection(const BasketCollection *baskets) {
  m_doc.m_orderMessages->SetBasketCollection(baskets);
}
void DocumentSide::SetLiztCollection(const LiztCollection *lists) { m_doc.m_orderMessages->SetLiztCollection(lists); }
void DocumentSide::SetBatchCreditChecker(BatchCreditChecker *checker) {
  m_doc.m_baskets->SetBatchCreditChecker(checker);
}
void DocumentSide::SetOrderCommandPorts(const OrderCommandPorts &ports) { m_doc.m_commands->SetPorts(ports); }
bool DocumentSide::IsClosing() const { return m_doc.IsClosing(); }
std::string DocumentSide::FormatFileTimeText(plat::FileTime time) { return CBarDoc::State::FormatFileTimeText(time); }
MyWindowClass &DocumentSide::HiddenWindowClass() { return m_doc.HiddenWindowClass(); }
CurrencyRatios &DocumentSide::CurrencyRatioStore() { return m_doc.CurrencyRatioStore(); }
RateStores *DocumentSide::Rates() { return m_doc.Rates(); }
CDataFileStore *DocumentSide::PrintedTickets() { return m_doc.PrintedTickets(); }
dov::CQelEncryptionAlgorithms &DocumentSide::Encryption() { return m_doc.Encryption(); }
dov::SessionRegistry &DocumentSide::Sessions() { return m_doc.Sessions(); }
const dov::OrderTextOptions &DocumentSide::OrderTextOptions() const { return m_doc.OrderTextOptions(); }
RouterSettings DocumentSide::MakeRouterSettings() const {
  return RouterSettingsFrom(m_doc.m_settings, m_doc.m_connection, *m_doc.m_tables);
}
void DocumentSide::CreateQelIniUpdater() { m_doc.CreateQelIniUpdater(); }
QelIniUpdater *DocumentSide::GetQelIniUpdater() { return m_doc.GetQelIniUpdater(); }
bool DocumentSide::DispatchQelIniMessage(const std::string &message) { return m_doc.DispatchQelIniMessage(message); }
void DocumentSide::DisconnectQuotes() { m_doc.DisconnectQuotes(); }
bool DocumentSide::ApplyQuoteAuthorization(const std::string &letters) {
  return m_doc.ApplyQuoteAuthorization(letters);
}
std::string DocumentSide::GetCurrentSecuritySymbol() { return m_doc.GetCurrentSecuritySymbol(); }
Security *DocumentSide::GetCurrentSecurity() { return m_doc.GetCurrentSecurity(); }
void DocumentSide::AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity) {
  m_doc.AddPendingPosition(account, symbol, quantity);
}
std::unique_ptr<CreditLimitSession> DocumentSide::MakeCreditLimitProcessor() {
  return m_doc.MakeCreditLimitProcessor();
}
void DocumentSide::UseCreditLimitProcessor() { m_doc.UseCreditLimitProcessor(); }
std::vector<DocumentCommandEntry> DocumentSide::OrderCommandEntries() {
  return qel::OrderCommandEntries(*m_doc.m_commands, *m_doc.m_baskets, *m_doc.m_orderMessages, *m_doc.m_customers);
}
std::string DocumentSide::GetStationId() const { return m_doc.GetStationId(); }
std::string DocumentSide::GetTraderName() const { return m_doc.GetTraderName(); }
std::string DocumentSide::GetQueToView() const { return m_doc.GetQueToView(); }
std::string DocumentSide::GetSharedText() const { return m_doc.GetSharedText(); }
int64_t DocumentSide::GetClockSkew() const { return m_doc.GetClockSkew(); }
bool DocumentSide::IsPingRouteOrderIdInUse(const std::string &id) const { return m_doc.IsPingRouteOrderIdInUse(id); }
void DocumentSide::AddPingRouteOrderId(const std::string &id) { m_doc.AddPingRouteOrderId(id); }
const std::vector<std::string> *DocumentSide::FindPingRouteDestinations(const std::string &name) const {
  return m_doc.FindPingRouteDestinations(name);
}
bool DocumentSide::IsKnownRoute(const std::string &route) const { return m_doc.IsKnownRoute(route); }
bool DocumentSide::IsPingOrderTracked(const std::string &groupId) const { return m_doc.IsPingOrderTracked(groupId); }
bool DocumentSide::IsCrossTracked(const std::string &crossKey) const { return m_doc.IsCrossTracked(crossKey); }
CurrencyQuotes *DocumentSide::GetCurrencyQuotes() { return m_doc.GetCurrencyQuotes(); }
DialogServices *DocumentSide::GetDialogs() { return m_doc.GetDialogs(); }
void DocumentSide::OnOrderQuantityChange(DotOrder *order, int32_t change) {
  m_doc.OnOrderQuantityChange(order, change);
}
void DocumentSide::OnOrderCancelledChange(DotOrder *order, int32_t change) {
  m_doc.OnOrderCancelledChange(order, change);
}
bool DocumentSide::IsExecutionOnlyAccount(const std::string &branch) const {
  return m_doc.IsExecutionOnlyAccount(branch);
}
void DocumentSide::MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) {
  m_doc.MoveOrderExposure(order, account, replacing);
}
bool DocumentSide::IsKnownAccount(const std::string &account) const { return m_doc.IsKnownAccount(account); }
void DocumentSide::FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                       dov::ZovevReport *report) {
  m_doc.FillOptionExpiryDay(order, record, admin, report);
}
ParentOrderAccess *DocumentSide::GetParentOrderAccess() { return m_doc.GetParentOrderAccess(); }
bool DocumentSide::IsOn(QuoteService service) const { return m_doc.IsOn(service); }
bool DocumentSide::IsShown(QuoteService service) const { return m_doc.IsShown(service); }

// --- RouterRole

void DocumentSide::ArmTimer(uintptr_t id, uint32_t period) { m_doc.Router().ArmTimer(id, period); }
void DocumentSide::StopTimer(uintptr_t id) { m_doc.Router().StopTimer(id); }
bool DocumentSide::IsStartupMode() { return m_doc.Router().IsStartupMode(); }
bool DocumentSide::IsOrderRouterConnected() {
  const CFromServer *client = m_doc.Router().FromServer();
  return client && client->IsConnected();
}
std::string DocumentSide::LogonPassword() { return m_doc.Router().GetPassword(); }

// --- SendRole

OrderTransmission &DocumentSide::Transmission() { return m_doc.m_sendPath->Transmission(); }
TransmissionHost &DocumentSide::Host() { return m_doc.m_sendPath->Host(); }
CustomerPositionCollection &DocumentSide::Positions() { return m_doc.m_positionsModule->Positions(); }
bool DocumentSide::SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) {
  return m_doc.m_sendPath->Transmission().SendNewOrder(&request, route, 0, creditCheck, true, {}, {});
}
void DocumentSide::SendNotice(const std::string &text, int errorLevel) {
  m_doc.m_appliersModule->Station().SendNotice(text, errorLevel);
}

// --- ApplierRole

OrderAppliers &DocumentSide::Appliers() { return *m_doc.m_orderAppliers; }
CustomerRecord *DocumentSide::FindKtwCustomer(const std::string &account) {
  return m_doc.m_orderAppliers->FindKtwCustomer(account);
}
CustomerRecord *DocumentSide::FindOrAddKtwCustomer(const std::string &account) {
  return m_doc.m_orderAppliers->FindOrAddKtwCustomer(account);
}

// --- StationRole

StationIdentity DocumentSide::Identity() const {
  return StationIdentity{m_doc.GetStationId(), m_doc.GetBranch(), m_doc.GetTraderName()};
}
std::string DocumentSide::Branch() const { return m_doc.GetBranch(); }
const DocumentPorts &DocumentSide::Ports() const { return m_doc.Ports(); }
DocumentSettings &DocumentSide::Settings() { return m_doc.m_settings; }
const StartupTables &DocumentSide::Tables() const { return m_doc.Tables(); }
Securities *DocumentSide::GetSecurities() { return m_doc.GetSecurities(); }
const QuoteEntitlements &DocumentSide::Entitlements() const { return *this; }
bool DocumentSide::IsKnownFxPair(const std::string &currency) const { return m_doc.IsKnownFxPair(currency); }
bool DocumentSide::Decrypt(const std::string &cipher, std::string &plain) {
  return m_doc.Encryption().Decrypt(cipher, plain);
}
void DocumentSide::AddCustomerChoice(const std::string &account, bool remove) {
  m_doc.AddCustomerChoice(account, remove);
}
void DocumentSide::AddCustomerToLists(const std::string &account, bool forced) {
  m_doc.AddCustomerToLists(account, forced);
}
void DocumentSide::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }
CurrencyRatios &DocumentSide::Ratios() { return m_doc.CurrencyRatioStore(); }
PingRouteBook &DocumentSide::PingRoutes() { return m_doc.PingRoutes(); }

// --- the quote processors' hosts

std::vector<std::string> DocumentSide::GetQuoteMachines() const { return m_doc.GetQuoteMachines(); }
int DocumentSide::GetStockQuotePort() const { return m_doc.GetStockQuotePort(); }
std::string DocumentSide::GetBranch() const { return m_doc.GetBranch(); }
std::string DocumentSide::GetTraderId() const { return m_doc.GetTraderId(); }
const QuoteEntitlements &DocumentSide::GetQuoteEntitlements() const { return *this; }
bool DocumentSide::HasFirstRouterMessage() const { return m_doc.HasFirstRouterMessage(); }
int DocumentSide::CountActivePairs() const { return m_doc.CountActivePairs(); }
void DocumentSide::PauseAllPairs() { m_doc.PauseAllPairs(); }
void DocumentSide::ResubscribePointAndClickWindows() { m_doc.ResubscribePointAndClickWindows(); }
int DocumentSide::GetOptionQuotePort() const { return m_doc.GetOptionQuotePort(); }
void DocumentSide::RefreshOptionWindows() { m_doc.RefreshOptionWindows(); }
int DocumentSide::GetTimeAndSalesPort() const { return m_doc.GetTimeAndSalesPort(); }
TimeAndSalesConnectState &DocumentSide::GetTimeAndSalesConnectState() { return m_doc.GetTimeAndSalesConnectState(); }
void DocumentSide::RequeryTimeAndSalesWindows() { m_doc.RequeryTimeAndSalesWindows(); }

} // namespace qel
