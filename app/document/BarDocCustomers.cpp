// The document's customers and credit session: forwarders to the starting
// positions', customers' and credit-session modules.

#include "app/document/BarDocState.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/StartingPositionsModule.h"

namespace qel {

// --- the facade's operations

void CBarDoc::OnTraderCustomerListMessage(std::string_view line) { Appliers().OnTraderCustomerListMessage(line); }
int CBarDoc::ParseStartingPosition(std::string_view text) {
  return m_state->m_startingPositions->Starting().ParseStartingPosition(text);
}
// Quantity and price stay text at this level; reading them is left to StartingPositions, whose
// answer goes back unchanged.
bool CBarDoc::AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                                     const std::string &price) {
  return m_state->m_startingPositions->Starting().AdjustCustomerPosition(account, symbol, quantity, price);
}
void CBarDoc::AddCustomerToWindows(const std::string &account) { Customers().AddCustomerToWindows(account); }
// An empty symbol leaves the current security as it was. A new one moves the main window's
// listener: after IBM and then MSFT, only MSFT still has the window as a listener.
void CBarDoc::SetCurrentSecurity(const std::string &symbol) { Customers().SetCurrentSecurity(symbol); }
int CBarDoc::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                    const std::string &symbol) {
  return Credit().CheckClientCreditLimit(account, side, quantity, symbol);
}
// The trader's name arrives encrypted, so the matching key has to be set in the document's
// encryption before the message comes. The rights it brings then feed CanTradeAccount below: a
// message with CHGBR="XY" for this trader makes CanTradeAccount("XY") true.
void CBarDoc::OnTraderChangeMessage(std::string_view text) { Customers().OnTraderChangeMessage(text); }
bool CBarDoc::CanTradeAccount(const std::string &account) { return Customers().CanTradeAccount(account); }
void CBarDoc::OnStockExchangesMessage(std::string_view text) { Customers().OnStockExchangesMessage(text); }
void CBarDoc::OnStationIdMessage(std::string_view text) { Customers().OnStationIdMessage(text); }
void CBarDoc::ConnectCreditLimitServer() { Credit().Connect(); }
void CBarDoc::DropCreditLimitServer() { Credit().Drop(); }
void CBarDoc::RegisterCreditCustomers() { Credit().RegisterCustomers(); }

} // namespace qel
