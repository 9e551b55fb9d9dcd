/*
 * Gives the one-click windows what a click needs: the routing facts for a symbol, the quantity to
 * start from, and access to the trader's own orders in the book. Orders are named by key and
 * looked up again on each call, so a window never holds a pointer to an order that may have gone.
 */
#include "app/ui/frame/FrameStockPncOneClick.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// Bounded from 0 to 2, so it is passed on as a number; reducing it to a flag would merge 1 and 2.
constexpr NumberSettingRow kFrameStockPncOneClickDisplayedRow = NumberRow("PointNClick", "UseDisplayedQty", "0", 0, 2);
constexpr NumberSettingRow kFrameStockPncOneClickKeepQuantityRow =
    FlagRow("PointNClick", "DoNotResetQuantityPerSymbol", "0");
constexpr NumberSettingRow kFrameStockPncOneClickInitialRow =
    NumberRow("PointNClick", "InitialQuantity", "500", 0, frame_settings::kMax);

} // namespace

// Collects the whole routing picture in one value, so the click is decided without further calls
// to the document.
StockPncClickRouting FrameStockPncOneClick::ClickRouting(const std::string &symbol) {
  StockPncClickRouting routing;
  routing.symbol = {.symbol = symbol, .nasdaq = m_doc.IsNasdaqSymbol(symbol)};
  routing.routes = m_roles.appliers.Destinations().StockRoutes();
  // Both defaults are resolved by class name with no symbol passed, so they are the same whichever
  // symbol was clicked.
  routing.defaultStockDestination = m_doc.ResolveDestination("DEFAULT", "", false, false, false, false, false);
  routing.defaultNasdaqDestination = m_doc.ResolveDestination("OTC", "", false, false, false, false, false);
  routing.defaultOtcQueName = m_roles.settings.defaultOTCQueName;
  // This queue name belongs to the send path's settings, while the default one above belongs to
  // the document's; they are changed separately.
  routing.queNameForOtcImprovement = m_sending.otcImprovementQueue;
  return routing;
}

std::optional<std::string> FrameStockPncOneClick::PerSymbolQuantity(const std::string &symbol) {
  const auto found = m_roles.tables.initQtyOverrides.find(symbol);
  // No value means that the symbol has no override, which differs from an override whose text is
  // empty.
  if (found == m_roles.tables.initQtyOverrides.end())
    return std::nullopt;
  return found->second;
}

bool FrameStockPncOneClick::IsOtcSymbol(const std::string &symbol) { return m_doc.IsOtcSymbol(symbol); }

char FrameStockPncOneClick::OrderSide(const std::string &key) {
  DotOrder *order = key.empty() ? nullptr : m_roles.mainOrders.FindOrderByKey(key.c_str());
  if (!order)
    return ' ';
  // The side is tested as buy first, then sell; an order that is neither gives 'X', while the
  // blank above means that no order was found. A sell order, for example, fails IsBuy, passes
  // IsSell and gives 'S'.
  return order->IsBuy() ? 'B' : order->IsSell() ? 'S' : 'X';
}

void FrameStockPncOneClick::OpenChangePrice(const std::string &key) {
  // An order that has gone since the book was drawn opens nothing.
  if (DotOrder *order = key.empty() ? nullptr : m_roles.mainOrders.FindOrderByKey(key.c_str()))
    m_doc.ShowChangePrice(order);
}

StockPncOneClickSettings FrameStockPncOneClick::OneClickSettings() {
  return {.useDisplayedQty = ReadSetting(kFrameStockPncOneClickDisplayedRow),
          .initialQuantity = ReadSetting(kFrameStockPncOneClickInitialRow),
          .doNotResetQuantityPerSymbol = ReadSetting(kFrameStockPncOneClickKeepQuantityRow) != 0};
}

} // namespace qel
