#include "app/document/DocumentSide.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/document/StationMessages.h"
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
  context.Provide<QuoteEntitlements>(m_doc);
  context.Provide<dov::NetNotices>(m_doc.m_netNotices);
}

// --- RouterRole

void DocumentSide::ArmTimer(uintptr_t id, uint32_t period) { m_doc.Router().ArmTimer(id, period); }
void DocumentSide::StopTimer(uintptr_t id) { m_doc.Router().StopTimer(id); }
bool DocumentSide::IsStartupMode() { return m_doc.IsStartupMode(); }
bool DocumentSide::IsOrderRouterConnected() {
  const CFromServer *client = m_doc.GetFromServer();
  return client && client->IsConnected();
}
std::string DocumentSide::LogonPassword() { return m_doc.Router().GetPassword(); }

// --- SendRole

OrderTransmission &DocumentSide::Transmission() { return m_doc.Transmission(); }
TransmissionHost &DocumentSide::Host() { return m_doc.SendPathHost(); }
CustomerPositionCollection &DocumentSide::Positions() { return m_doc.Positions(); }
bool DocumentSide::SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) {
  return m_doc.SendNewOrder(&request, route, 0, creditCheck, true);
}
void DocumentSide::SendNotice(const std::string &text, int errorLevel) { m_doc.SendNotice(text, errorLevel); }

// --- ApplierRole

OrderAppliers &DocumentSide::Appliers() { return m_doc.Appliers(); }
CustomerRecord *DocumentSide::FindKtwCustomer(const std::string &account) { return m_doc.FindKtwCustomer(account); }
CustomerRecord *DocumentSide::FindOrAddKtwCustomer(const std::string &account) {
  return m_doc.FindOrAddKtwCustomer(account);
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
const QuoteEntitlements &DocumentSide::Entitlements() const { return m_doc; }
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
bool DocumentSide::HasBasketId(const std::string &branch, const std::string &station, const std::string &id) {
  return m_doc.m_basketIds && m_doc.m_basketIds->HasBasketID(branch, station, id);
}
bool DocumentSide::HasListId(const std::string &branch, const std::string &station, const std::string &id) {
  return m_doc.m_listIds && m_doc.m_listIds->HasListID(branch, station, id);
}

// --- the quote processors' hosts

std::vector<std::string> DocumentSide::GetQuoteMachines() const { return m_doc.GetQuoteMachines(); }
int DocumentSide::GetStockQuotePort() const { return m_doc.GetStockQuotePort(); }
std::string DocumentSide::GetBranch() const { return m_doc.GetBranch(); }
std::string DocumentSide::GetTraderId() const { return m_doc.GetTraderId(); }
const QuoteEntitlements &DocumentSide::GetQuoteEntitlements() const { return m_doc; }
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
