/*
 * Answers the stop dialogs by passing each question on to the station object that knows it, so a
 * route list is built anew on every call.
 */
#include "app/trading/windows/OrderEntryStopDialogs.h"

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/context/OrderEntryDocument.h"

namespace qel {

namespace {

// Takes only the keys, in the map's own iteration order; an empty table gives an empty list.
template <typename Map> std::vector<std::string> StopDialogRouteNamesOf(const Map &routes) {
  std::vector<std::string> names;
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

} // namespace

std::vector<std::string> OrderEntryStopDialogs::StockRouteNames() {
  return StopDialogRouteNamesOf(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> OrderEntryStopDialogs::OptionRouteNames() {
  return StopDialogRouteNamesOf(m_appliers.Destinations().OptionRoutes());
}

bool OrderEntryStopDialogs::CanTradeAccount(const std::string &account) { return m_lookups.CanTradeAccount(account); }

Security *OrderEntryStopDialogs::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_quotes.GetSecurities();
  // Null when the quote source has no securities.
  return securities ? securities->FindOrAdd(symbol, "StopOrderInput", 0, false) : nullptr;
}

} // namespace qel
