/*
 * Feeds the pairs template window from the document's roles and the pairs engine. Accounts, routes
 * and securities come through the roles on each call, while the option symbol is asked of the user
 * in a modal dialog. The pairs engine may be absent, so callers of the two pair lookups must
 * accept null.
 */
#include "app/ui/frame/FramePairTemplate.h"

#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/windows/OptionSymbolEntry.h"

namespace qel {

ArbCollection *FramePairTemplate::Pairs() {
  DocumentPairs *engine = m_pairs.Engine();
  return engine ? engine->Collection() : nullptr;
}

ArbTemplateCollection *FramePairTemplate::Templates() {
  DocumentPairs *engine = m_pairs.Engine();
  return engine ? engine->Templates() : nullptr;
}

Securities *FramePairTemplate::GetSecurities() { return m_roles.quotes.GetSecurities(); }

std::vector<std::string> FramePairTemplate::CustomerChoices() { return m_roles.tables.customerChoices; }

std::string FramePairTemplate::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

// When the appliers cover all customers, every account passes, even an empty one. Otherwise an
// empty account is refused before the set is searched.
bool FramePairTemplate::IsMyCustomer(const std::string &account) {
  OrderAppliers &appliers = m_roles.appliers;
  return appliers.AllCustomers() || (!account.empty() && appliers.CustomerSet().count(account) != 0);
}

std::map<std::string, std::string> FramePairTemplate::StockRoutes() {
  return m_roles.appliers.Destinations().StockRoutes();
}

std::map<std::string, std::string> FramePairTemplate::OptionRoutes() {
  return m_roles.appliers.Destinations().OptionRoutes();
}

std::optional<std::string> FramePairTemplate::EnterOptionSymbol(plat::WindowId owner) {
  // The symbol is read from the dialog only after OK; any other ending gives an empty optional.
  COptionSymbolEntry entry(m_services, m_kit, false);
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

} // namespace qel
