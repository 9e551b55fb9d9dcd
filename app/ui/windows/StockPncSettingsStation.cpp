/*
 * Forwards each request of the settings page to the part that does the work, reached through
 * m_parts, and keeps no values of its own. The two OTC routes go to different places: the default
 * one into the station's settings, the improvement one into the transmission settings.
 * ReloadStockPointNClicks makes open windows read their settings again, so new values must be
 * stored before it is called.
 */
#include "app/ui/windows/StockPncSettingsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/ColorDialogs.h"

namespace qel {

std::vector<std::string> StockPncSettingsStation::RouteNames() {
  std::vector<std::string> names;
  for (const auto &entry : m_parts.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  return names;
}

std::vector<std::pair<std::string, std::string>> StockPncSettingsStation::InitialQuantityOverrides() {
  return m_parts.tables.InitialQuantityOverrides();
}

void StockPncSettingsStation::SetInitialQuantityOverrides(
    const std::vector<std::pair<std::string, std::string>> &overrides) {
  m_parts.tables.SetInitialQuantityOverrides(overrides);
}

void StockPncSettingsStation::SetOtcDefaultRoute(const std::string &route) {
  m_parts.station.Settings().defaultOTCQueName = route;
}

void StockPncSettingsStation::SetOtcImprovementRoute(const std::string &route) {
  // The lambda holds route by reference, so it may run only while this call lasts.
  ChangeSendPathSettings(m_parts.transmission,
                         [&route](TransmissionSettings &settings) { settings.otcImprovementQueue = route; });
}

void StockPncSettingsStation::ReloadColorScheme() {
  // Without colour schemes in m_parts the reload does nothing.
  if (m_parts.colorSchemes)
    m_parts.colorSchemes->LoadPointNClickColorScheme();
}

void StockPncSettingsStation::ReloadStockPointNClicks(bool alwaysOnTop) {
  // The open windows stay on top or not and read their settings again.
  m_parts.windows.NotifyKind(kStockPointNClickKind.text, WindowNote::kPointNClickSettingsChanged,
                             alwaysOnTop ? "1" : "0");
}

void StockPncSettingsStation::ShowUserOrderColours(plat::WindowId owner) {
  // The windows read the colours from the settings when they paint.
  StationColorPair colours = InitialUserOrderColors();
  // The pair already holds the initial colours when the load gets it, so it is never passed on
  // unset.
  LoadSPNCOrderColors(colours);
  CSPNCColorDlg dialog(m_parts.services, colours);
  dialog.DoModal(owner);
}

} // namespace qel
