/*
 * Supplies the pair template windows with what they need from the document: pairs and templates,
 * securities, accounts, routes and an option symbol. It mostly forwards to the roles it was given
 * and keeps no copies, so answers follow the document's present state. The pairs and templates are
 * null while there is no engine, and callers have to allow for that.
 */
#include "app/tools/windows/PairTemplateStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/windows/OptionSymbolEntry.h"

namespace qel {

ArbCollection *PairTemplateStation::Pairs() {
  DocumentPairs *engine = m_roles.pairs.Engine();
  return engine ? engine->Collection() : nullptr;
}

ArbTemplateCollection *PairTemplateStation::Templates() {
  DocumentPairs *engine = m_roles.pairs.Engine();
  return engine ? engine->Templates() : nullptr;
}

Securities *PairTemplateStation::GetSecurities() { return m_roles.quotes.GetSecurities(); }

std::vector<std::string> PairTemplateStation::CustomerChoices() { return m_roles.customers.GetCustomerChoices(); }

std::string PairTemplateStation::DefaultCustomer() { return m_roles.station.Settings().defaultCustomer; }

bool PairTemplateStation::IsMyCustomer(const std::string &account) {
  OrderAppliers &appliers = m_roles.appliers;
  // When all customers are allowed, even an empty account passes. Otherwise an empty account is
  // refused before the set is searched.
  return appliers.AllCustomers() || (!account.empty() && appliers.CustomerSet().count(account) != 0);
}

std::map<std::string, std::string> PairTemplateStation::StockRoutes() {
  return m_roles.appliers.Destinations().StockRoutes();
}

std::map<std::string, std::string> PairTemplateStation::OptionRoutes() {
  return m_roles.appliers.Destinations().OptionRoutes();
}

std::optional<std::string> PairTemplateStation::EnterOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_kit, false);
  // Leaving the entry without OK gives nullopt, which callers can tell apart from a symbol.
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

void PairTemplateStation::CloseAll() {
  plat::WindowRegistry &windows = m_services.windows();
  // Windows are found by their title, so a template window must keep kCaption at the start of its
  // title to be closed here. Text after the caption does not matter, but another window whose
  // title begins the same way would be closed too.
  for (const plat::WindowId window : windows.Enumerate())
    if (windows.TitleOf(window).starts_with(CArbitrageTemplate::kCaption))
      windows.Close(window);
}

} // namespace qel
