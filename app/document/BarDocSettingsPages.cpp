/*
 * Gives the settings pages their reads and writes on the live document, through m_doc. The table
 * getters return copies, so a page can edit its list freely and nothing changes until it calls the
 * matching setter. Most setters replace the whole table, so a page has to hand back the full list
 * and not just its changes. Storing server names does not reconnect anything here; reconnecting
 * the credit server and resending the identification are separate calls.
 */
#include "app/document/BarDocSettingsPages.h"

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterIntake.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/trading/SprayManager.h"

namespace qel {

// ---- The start-up tables.

std::vector<SettingsBooth> BarDocSettingsPages::Booths() const {
  std::vector<SettingsBooth> booths;
  for (const auto &[name, entry] : m_doc.Tables().boothMap)
    booths.push_back({.name = name, .id = entry.boothId, .exchange = entry.exchange});
  return booths;
}

// Three tables describe the same booths: by name, by id, and the send path's own map. They are
// rebuilt together, because a booth changed in only one would give different answers to display
// and sending.
void BarDocSettingsPages::ReplaceBooths(const std::vector<SettingsBooth> &booths) {
  StartupTables &tables = m_doc.Tables();
  SendPathState &sendState = m_doc.SendState();
  // All three are emptied first, since the loop only adds or overwrites; a booth deleted on the
  // page would otherwise stay behind.
  tables.boothMap.clear();
  tables.boothIdMap.clear();
  sendState.booths.clear();
  for (const SettingsBooth &booth : booths) {
    // A booth named A with id 7 on exchange N becomes A to {7, A, N} here, 7 to A in boothIdMap,
    // and A to {7, N} in the send state.
    tables.boothMap[booth.name] = StringTriple{booth.id, booth.name, booth.exchange};
    tables.boothIdMap.emplace(booth.id, booth.name);
    sendState.booths[booth.name] = {booth.id, booth.exchange};
  }
}

std::vector<std::string> BarDocSettingsPages::RecentSymbols() const {
  return {m_doc.Tables().recentSymbols.begin(), m_doc.Tables().recentSymbols.end()};
}

void BarDocSettingsPages::ReplaceRecentSymbols(const std::vector<std::string> &symbols, size_t limit) {
  StartupTables &tables = m_doc.Tables();
  tables.recentSymbols.clear();
  // Symbols go in one at a time, in the order given, through AddToSymbolHistory with the limit
  // passed each time, so the history's rules stay in that one method.
  for (const std::string &symbol : symbols)
    tables.AddToSymbolHistory(symbol, true, limit);
}

// The table is a std::map, so the pairs come out sorted by symbol and not in the order they were
// entered.
SettingsPairs BarDocSettingsPages::RouteOverrides() const {
  return {m_doc.Tables().routeOverrides.begin(), m_doc.Tables().routeOverrides.end()};
}

void BarDocSettingsPages::SetRouteOverrides(const SettingsPairs &overrides) {
  std::map<std::string, std::string> &table = m_doc.Tables().routeOverrides;
  // Clearing first lets a symbol left off the list lose its override; an empty list removes them
  // all.
  table.clear();
  // A symbol given twice keeps its last entry.
  for (const auto &[symbol, value] : overrides)
    table[symbol] = value;
}

std::vector<std::string> BarDocSettingsPages::ProhibitedSymbols() const { return m_doc.Tables().prohibitedSymbols; }

void BarDocSettingsPages::SetProhibitedSymbols(const std::vector<std::string> &symbols) {
  m_doc.Tables().prohibitedSymbols = symbols;
}

SettingsPairs BarDocSettingsPages::InitialQuantityOverrides() const {
  return {m_doc.Tables().initQtyOverrides.begin(), m_doc.Tables().initQtyOverrides.end()};
}

void BarDocSettingsPages::SetInitialQuantityOverrides(const SettingsPairs &overrides) {
  // Replaces the table as a whole, so an empty list leaves no overrides.
  m_doc.Tables().initQtyOverrides = {overrides.begin(), overrides.end()};
}

std::map<std::string, std::string> BarDocSettingsPages::LinkageEntries() const { return m_doc.Tables().linkageEntries; }

void BarDocSettingsPages::SetLinkageEntries(const std::map<std::string, std::string> &entries) {
  m_doc.Tables().linkageEntries = entries;
}

// Unlike the table setters, this changes a single type and leaves the others as they are.
void BarDocSettingsPages::SetNoticeType(const std::string &type, bool on) {
  if (on)
    m_doc.Tables().noticeTypes.insert(type);
  else
    m_doc.Tables().noticeTypes.erase(type);
}

SettingsPairs BarDocSettingsPages::CustomerOverrides() const {
  return {m_doc.Tables().customerOverrides.begin(), m_doc.Tables().customerOverrides.end()};
}

void BarDocSettingsPages::SetCustomerOverrides(const SettingsPairs &overrides) {
  std::map<std::string, std::string> &table = m_doc.Tables().customerOverrides;
  table.clear();
  // A symbol given twice keeps its last entry.
  for (const auto &[symbol, value] : overrides)
    table[symbol] = value;
}

// ---- The servers and routes.

std::vector<std::pair<std::string, std::vector<std::string>>> BarDocSettingsPages::SprayRoutes() const {
  // Stays empty when there is no spray manager, so a page cannot tell that case from a manager
  // without routes.
  std::vector<std::pair<std::string, std::vector<std::string>>> routes;
  if (const SprayManager *spray = m_doc.GetSprayManager())
    for (const auto &[name, destinations] : spray->GetRoutes())
      routes.emplace_back(name, destinations);
  return routes;
}

std::string BarDocSettingsPages::ResolveDestination(const std::string &route) {
  // Only the route varies; the other arguments are fixed. The five flags are positional, so a
  // change to the parameters of ResolveDestination must be checked here.
  return m_doc.ResolveDestination(route, "", false, false, false, false, false);
}

void BarDocSettingsPages::ReloadRouteDefinitions() { m_doc.InitPingRoutes(); }

void BarDocSettingsPages::SetHomeBranch(const std::string &branch) { m_doc.SetHomeBranch(branch); }

std::string BarDocSettingsPages::StationId() const { return m_doc.Connection().stationId; }

int64_t BarDocSettingsPages::StoredTimeSkew() const {
  // The cast selects the RouterIntakeDay side of the router, through which the stored skew is
  // read.
  return static_cast<const RouterIntakeDay &>(m_doc.Router()).GetStoredTimeSkew();
}

void BarDocSettingsPages::SetServerMachines(SettingsServers servers, const std::vector<std::string> &names) {
  DocumentConnection &connection = m_doc.EditConnection();
  // There is no default, so a compiler can warn when a new kind of server is not handled; such a
  // value would change nothing.
  switch (servers) {
  case SettingsServers::kRouter:
    connection.routerMachines = names;
    return;
  case SettingsServers::kQuote:
    connection.quoteMachines = names;
    return;
  case SettingsServers::kCreditLimit:
    connection.creditLimitMachines = names;
    return;
  }
}

void BarDocSettingsPages::SetMachineName(const std::string &name) { m_doc.EditConnection().machineName = name; }

void BarDocSettingsPages::SetRouterBackups(const std::string &secondary, const std::string &tertiary) {
  DocumentRouter &router = m_doc.Router();
  // The casts give both pointers the common type that the braced list needs. The order and book
  // clients get the same backups, and either may be null.
  for (dov::RouterClient *client :
       {static_cast<dov::RouterClient *>(router.FromServer()), static_cast<dov::RouterClient *>(router.BookServer())}) {
    if (!client)
      continue;
    // An empty name leaves that client's backup as it was, so it cannot be used to clear one. With
    // "B2" and an empty tertiary, both clients get B2 and keep their present tertiary.
    if (!secondary.empty())
      client->SetBackUpServer(secondary.c_str());
    if (!tertiary.empty())
      client->SetSecondaryBackUpServer(tertiary.c_str());
  }
}

void BarDocSettingsPages::ReconnectCredit() { m_doc.ConnectCreditLimitServer(); }

// Sends nothing itself: it only clears the client's mark that the identity was sent. Without a
// client there is no mark to clear.
void BarDocSettingsPages::ResendStationIdentification() {
  if (CFromServer *client = m_doc.Router().FromServer())
    client->ClearIdentitySent();
}

void BarDocSettingsPages::MakeOptionProcessor() { m_doc.Quotes().MakeOptionProcessor(); }

// ---- The switches.

void BarDocSettingsPages::ClearCustomerChoices() { m_doc.Tables().customerChoices.clear(); }

void BarDocSettingsPages::SetPropAccounts(const std::vector<std::string> &accounts) {
  m_doc.Tables().propAccounts = accounts;
}

bool BarDocSettingsPages::IsMyCustomer(const std::string &account) { return m_doc.IsMyCustomer(account); }

std::string BarDocSettingsPages::BaseCurrency() const { return m_doc.BaseCurrency().Get(); }

// Goes to the switch directly because its Set returns a bool, which the document's own
// SetBaseCurrency, a void, would not hand back.
bool BarDocSettingsPages::SetBaseCurrency(const std::string &currency) { return m_doc.BaseCurrency().Set(currency); }

// Goes through the document to its services module, so the page and IsHighFrequencySweep work on
// the same switch.
void BarDocSettingsPages::SetHighFrequencySweep(bool on) { m_doc.SetHighFrequencySweep(on); }

} // namespace qel
