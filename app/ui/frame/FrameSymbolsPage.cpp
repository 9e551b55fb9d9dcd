/*
 * Puts the settings page's edits into the document's tables and settings and, for the restriction,
 * the overrides and the prohibited symbols, also into the send path. Those three have two copies,
 * so their setters change the document's first and then pass the same content on through
 * ChangeSendPath. Without that callback just the document's copy changes.
 */
#include "app/ui/frame/FrameSymbolsPage.h"

#include <algorithm>

#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathSettings.h"

namespace qel {

std::vector<std::string> FrameSymbolsPage::RecentSymbols() {
  return {m_roles.tables.recentSymbols.begin(), m_roles.tables.recentSymbols.end()};
}

std::vector<std::string> FrameSymbolsPage::RouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::vector<SymbolRouteOverride> FrameSymbolsPage::RouteOverrides() {
  return {m_roles.tables.routeOverrides.begin(), m_roles.tables.routeOverrides.end()};
}

std::vector<std::string> FrameSymbolsPage::ProhibitedSymbols() { return m_roles.tables.prohibitedSymbols; }

void FrameSymbolsPage::SetStockListMax(int max) { m_roles.settings.stockListMax = max; }

void FrameSymbolsPage::ShowDefaultSymbol(const std::string &symbol) {
  // No default leaves the symbol the trader is entering where it is.
  if (m_parts.setBarSymbol && !symbol.empty())
    m_parts.setBarSymbol(symbol);
}

void FrameSymbolsPage::ReplaceRecentSymbols(const std::vector<std::string> &symbols) {
  m_roles.tables.recentSymbols.clear();
  // A negative maximum counts as 0; cast directly, -1 would become a huge unsigned limit. The
  // maximum is read here, so a new one must be set through SetStockListMax before this call to
  // take effect.
  const size_t limit = static_cast<size_t>(std::max(m_roles.settings.stockListMax, 0));
  for (const std::string &symbol : symbols)
    m_roles.tables.AddToSymbolHistory(symbol, true, limit);
}

void FrameSymbolsPage::SetCurrentSymbol(const std::string &symbol) { ShowDefaultSymbol(symbol); }

void FrameSymbolsPage::ChangeSendPath(const std::function<void(TransmissionSettings &)> &change) {
  if (m_parts.changeSendPath)
    m_parts.changeSendPath(change);
}

void FrameSymbolsPage::SetRestrictStockTrading(bool on) {
  m_roles.settings.restrictStockTrading = on ? 1 : 0;
  ChangeSendPath([on](TransmissionSettings &settings) { settings.restrictStockTrading = on; });
}

void FrameSymbolsPage::ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &overrides) {
  m_roles.tables.routeOverrides.clear();
  std::string text;
  for (const auto &[symbol, route] : overrides) {
    m_roles.tables.routeOverrides[symbol] = route;
    text += symbol + "," + route + "|";
  }
  // The text is captured by reference, so the callback has to apply the change before it returns.
  // Overrides of X to R1 and Y to R2 give "X,R1|Y,R2|".
  ChangeSendPath([&text](TransmissionSettings &settings) { settings.defaultRouteOverrides = text; });
}

void FrameSymbolsPage::ReplaceProhibitedSymbols(const std::vector<std::string> &symbols) {
  m_roles.tables.prohibitedSymbols = symbols;
  std::string text;
  for (const std::string &symbol : symbols)
    text += symbol + "|";
  // The list is made from the text once, before the call, and the change carries its own copy.
  ChangeSendPath(
      [list = ProhibitedSymbolList(text)](TransmissionSettings &settings) { settings.prohibitedSymbols = list; });
}

} // namespace qel
