/*
 * Carries the settings page's edits to the parts of the station that use them: the document's
 * tables and settings, the send path, the colour scheme and the open windows. Those last three are
 * fetched through functions at each call, and an edit is skipped quietly when the function is
 * unset or answers null.
 */
#include "app/ui/frame/FrameStockPncPage.h"

#include "app/document/StartupTables.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/windows/ColorDialogs.h"

namespace qel {

std::vector<std::string> FrameStockPncPage::RouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::vector<std::pair<std::string, std::string>> FrameStockPncPage::InitialQuantityOverrides() {
  return {m_roles.tables.initQtyOverrides.begin(), m_roles.tables.initQtyOverrides.end()};
}

void FrameStockPncPage::SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &overrides) {
  // Replaces the whole table, so a symbol absent from the list loses its override; pass the full
  // edited list. The roles are const but refer to the document's own table, which is what changes.
  m_roles.tables.initQtyOverrides = {overrides.begin(), overrides.end()};
}

void FrameStockPncPage::SetOtcDefaultRoute(const std::string &route) { m_roles.settings.defaultOTCQueName = route; }

void FrameStockPncPage::SetOtcImprovementRoute(const std::string &route) {
  if (OrderTransmission *transmission = m_parts.transmission ? m_parts.transmission() : nullptr) {
    // Configure takes a complete set of settings, so the current ones are copied and one field is
    // changed; starting from a blank set would reset the others.
    TransmissionSettings settings = transmission->Settings();
    settings.otcImprovementQueue = route;
    transmission->Configure(std::move(settings));
  }
}

void FrameStockPncPage::ReloadColorScheme() {
  if (PointNClickColorSchemes *schemes = m_parts.colorSchemes ? m_parts.colorSchemes() : nullptr)
    schemes->LoadPointNClickColorScheme();
}

void FrameStockPncPage::ReloadStockPointNClicks(bool alwaysOnTop) {
  CStockPointNClickVector *windows = m_parts.windows ? m_parts.windows() : nullptr;
  if (!windows)
    return;
  for (CStockPointNClick *window : windows->Windows()) {
    // A window without a surface has nothing to raise, but it still reloads its settings.
    if (window->HasSurface())
      window->Surface().SetTopMost(alwaysOnTop);
    window->LoadSettings();
  }
}

void FrameStockPncPage::ShowUserOrderColours(plat::WindowId owner) {
  // The windows read the colours from the settings when they paint.
  StationColorPair colours = InitialUserOrderColors();
  // The pair already holds the initial colours, so it has usable values whatever the load fills
  // in.
  LoadSPNCOrderColors(colours);
  CSPNCColorDlg dialog(m_services, colours);
  dialog.DoModal(owner);
}

} // namespace qel
