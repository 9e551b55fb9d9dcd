/*
 * Gives one-click trading its inputs: the routing facts for a symbol, the quantity settings, and
 * the side or change-price window of an own order found by key. Every answer is put together from
 * the roles at the time of the call, and no order pointer is kept between calls. The reference
 * roles must outlive the station; the optional ones are tested before each use.
 */
#include "app/trading/windows/StockPncOneClickStation.h"

#include <cstdint>
#include <limits>

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"

namespace qel {

namespace {

constexpr int64_t kStockPncOneClickMax = std::numeric_limits<int32_t>::max();
// A number from 0 to 2 and not a flag, so it is passed on as read instead of being reduced to true
// or false.
constexpr NumberSettingRow kStockPncOneClickDisplayedRow = NumberRow("PointNClick", "UseDisplayedQty", "0", 0, 2);
constexpr NumberSettingRow kStockPncOneClickKeepQuantityRow =
    FlagRow("PointNClick", "DoNotResetQuantityPerSymbol", "0");
constexpr NumberSettingRow kStockPncOneClickInitialRow =
    NumberRow("PointNClick", "InitialQuantity", "500", 0, kStockPncOneClickMax);

} // namespace

StockPncClickRouting StockPncOneClickStation::ClickRouting(const std::string &symbol) {
  DestinationTable &destinations = m_roles.appliers.Destinations();
  StockPncClickRouting routing;
  routing.symbol = {.symbol = symbol, .nasdaq = m_roles.markets && m_roles.markets->IsNasdaqSymbol(symbol)};
  routing.routes = destinations.StockRoutes();
  // Both defaults are resolved with an empty symbol, so they do not depend on the one clicked; the
  // symbol affects only routing.symbol.
  routing.defaultStockDestination = destinations.ResolveDestination("DEFAULT", "", {});
  routing.defaultNasdaqDestination = destinations.ResolveDestination("OTC", "", {});
  routing.defaultOtcQueName = m_roles.settings.defaultOTCQueName;
  routing.queNameForOtcImprovement = m_roles.sending.otcImprovementQueue;
  return routing;
}

std::optional<std::string> StockPncOneClickStation::PerSymbolQuantity(const std::string &symbol) {
  return m_roles.quantities ? m_roles.quantities->InitialQuantityOverride(symbol) : std::nullopt;
}

bool StockPncOneClickStation::IsOtcSymbol(const std::string &symbol) {
  return m_roles.otc && m_roles.otc->IsOtcSymbol(symbol);
}

// An empty key gets the same ' ' as an order that is gone. Buy is tested before sell, and 'X' is
// left for an order that is neither.
char StockPncOneClickStation::OrderSide(const std::string &key) {
  DotOrder *order = key.empty() ? nullptr : m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
  if (!order)
    return ' ';
  return order->IsBuy() ? 'B' : order->IsSell() ? 'S' : 'X';
}

void StockPncOneClickStation::OpenChangePrice(const std::string &key) {
  // An order that has gone since the book was drawn opens nothing.
  OrderBlotter *blotter = m_roles.commands.Ports().blotter;
  // ShowChangePrice takes a reference, so both the order and the blotter must be present; if
  // either is missing the call does nothing and reports nothing.
  if (DotOrder *order = key.empty() ? nullptr : m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
      order && blotter)
    blotter->ShowChangePrice(*order);
}

StockPncOneClickSettings StockPncOneClickStation::OneClickSettings() {
  return {.useDisplayedQty = ReadSetting(kStockPncOneClickDisplayedRow),
          .initialQuantity = ReadSetting(kStockPncOneClickInitialRow),
          .doNotResetQuantityPerSymbol = ReadSetting(kStockPncOneClickKeepQuantityRow) != 0};
}

} // namespace qel
