/*
 * Carries the symbols page's reads and writes to the rest of the program. Reads come from the
 * document's tables and the stock routes; writes go to the settings or tables and, for the
 * restriction, the overrides and the prohibited symbols, to the send path's settings too. The list
 * maximum has to be set before the recent symbols, since replacing them reads it back.
 */
#include "app/ui/windows/SymbolsSettingsStation.h"

#include <algorithm>
#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/ui/windows/SettingsMainWindow.h"

namespace qel {

std::vector<std::string> SymbolsSettingsStation::RecentSymbols() { return m_parts.tables.RecentSymbols(); }

// Returns the key of each stock route unfiltered; the page decides which names to offer.
std::vector<std::string> SymbolsSettingsStation::RouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_parts.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::vector<SymbolRouteOverride> SymbolsSettingsStation::RouteOverrides() {
  const SettingsPairs overrides = m_parts.tables.RouteOverrides();
  return {overrides.begin(), overrides.end()};
}

std::vector<std::string> SymbolsSettingsStation::ProhibitedSymbols() { return m_parts.tables.ProhibitedSymbols(); }

void SymbolsSettingsStation::SetStockListMax(int max) { m_parts.station.Settings().stockListMax = max; }

void SymbolsSettingsStation::ShowDefaultSymbol(const std::string &symbol) {
  // No default leaves the symbol the trader is entering where it is.
  if (m_parts.mainWindow && !symbol.empty())
    m_parts.mainWindow->SetBarSymbol(symbol);
}

void SymbolsSettingsStation::ReplaceRecentSymbols(const std::vector<std::string> &symbols) {
  // A negative maximum becomes 0 before the cast; as a size_t, -1 would turn into a huge limit and
  // cut nothing.
  const size_t limit = static_cast<size_t>(std::max(m_parts.station.Settings().stockListMax, 0));
  m_parts.tables.ReplaceRecentSymbols(symbols, limit);
}

void SymbolsSettingsStation::SetCurrentSymbol(const std::string &symbol) { ShowDefaultSymbol(symbol); }

void SymbolsSettingsStation::SetRestrictStockTrading(bool on) {
  m_parts.station.Settings().restrictStockTrading = on ? 1 : 0;
  ChangeSendPathSettings(m_parts.transmission,
                         [on](TransmissionSettings &settings) { settings.restrictStockTrading = on; });
}

void SymbolsSettingsStation::ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &overrides) {
  // IBM to ARCA and MSFT to INET give "IBM,ARCA|MSFT,INET|"; no overrides give an empty text.
  std::string text;
  for (const auto &[symbol, route] : overrides)
    text += symbol + "," + route + "|";
  m_parts.tables.SetRouteOverrides({overrides.begin(), overrides.end()});
  ChangeSendPathSettings(m_parts.transmission,
                         [&text](TransmissionSettings &settings) { settings.defaultRouteOverrides = text; });
}

void SymbolsSettingsStation::ReplaceProhibitedSymbols(const std::vector<std::string> &symbols) {
  m_parts.tables.SetProhibitedSymbols(symbols);
  std::string text;
  for (const std::string &symbol : symbols)
    text += symbol + "|";
  // The text is parsed once, in the capture, so the lambda owns the finished list and does not
  // depend on the local text.
  ChangeSendPathSettings(m_parts.transmission, [list = ProhibitedSymbolList(text)](TransmissionSettings &settings) {
    settings.prohibitedSymbols = list;
  });
}

} // namespace qel
