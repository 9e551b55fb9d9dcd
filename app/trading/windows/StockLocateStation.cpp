/*
 * Answers the locate window's questions by passing them on to the document's roles, the accounts
 * and the router's outbox. Nothing is cached, so a change of branch, identity or settings shows at
 * the next call. The accounts are held by reference and the book by plain pointer, so both have to
 * outlive the station.
 */
#include "app/trading/windows/StockLocateStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/ui/context/OrderEntryView.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

StockLocateStation::StockLocateStation(const StockTicketRoles &roles, OrderEntryAccounts &accounts,
                                       StockLocateMgr *locates)
    : m_roles(roles), m_accounts(accounts), m_locates(locates) {}

bool StockLocateStation::HasRouterClient() { return m_roles.send.Host().Outbox().HasSession(); }

std::string StockLocateStation::GetBranch() { return m_accounts.GetBranch(); }

std::string StockLocateStation::TraderId() { return m_roles.station.Identity().trader; }

std::string StockLocateStation::StationId() { return m_roles.station.Identity().stationId; }

bool StockLocateStation::CanTradeAccount(const std::string &account) { return m_accounts.CanTradeAccount(account); }

std::vector<std::string> StockLocateStation::Customers() {
  // A document may come without customer choices; the window then gets an empty list.
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>();
}

std::string StockLocateStation::DefaultCustomer() { return m_roles.station.Settings().defaultCustomer; }

int StockLocateStation::SendLocate(const RouterLocate &locate) { return m_roles.send.Host().Outbox().Locate(locate); }

// The time is filled in through the argument and is New York's, whatever zone the machine is set
// to.
plat::SystemTime StockLocateStation::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

} // namespace qel
