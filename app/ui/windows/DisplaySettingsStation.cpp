/*
 * Passes the Display page's reads and writes on to the objects held in m_parts. Getters ask for
 * the current value at each call, so nothing is cached here. The setters that touch a window store
 * the value first and then tell the window if there is one, so a missing window costs the repaint
 * but not the setting.
 */
#include "app/ui/windows/DisplaySettingsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/windows/SettingsMainWindow.h"

namespace qel {

std::string DisplaySettingsStation::BaseCurrency() { return m_parts.switches.BaseCurrency(); }

bool DisplaySettingsStation::SetBaseCurrency(const std::string &currency) {
  return m_parts.switches.SetBaseCurrency(currency);
}

std::string DisplaySettingsStation::PLDisplayType() { return m_parts.station.Settings().plDefaultDisplayType; }

void DisplaySettingsStation::SetPLDisplayType(const std::string &type) {
  m_parts.station.Settings().plDefaultDisplayType = type;
  if (m_parts.customerPL)
    m_parts.customerPL->SetDefaultPLDisplayType(type);
}

bool DisplaySettingsStation::HeaderClickDisabled() { return m_parts.station.Settings().disableViewHeaderLClick; }

// The setting is worded as disabled and the window call as enabled, so disabled = true reaches the
// blotter as false.
void DisplaySettingsStation::SetHeaderClickDisabled(bool disabled) {
  m_parts.station.Settings().disableViewHeaderLClick = disabled;
  if (m_parts.mainWindow)
    m_parts.mainWindow->SetBlotterHeaderButtons(!disabled);
}

// Stores all five flags before the single refresh, so the blotter is refreshed once, with the full
// set in place.
void DisplaySettingsStation::SetBlotterFlags(const DisplayBlotterFlags &flags) {
  DocumentSettings &s = m_parts.station.Settings();
  s.showShareTotal = flags.showShareTotal ? 1 : 0;
  s.showOpenShares = flags.showOpenShares ? 1 : 0;
  s.abbreviateInstruction = flags.abbreviateInstruction;
  s.autoExpandMasterOrders = flags.autoExpandMasterOrders;
  s.useIntegratedCharting = flags.useIntegratedCharting;
  // The totals are counted again with the rows repainted.
  if (m_parts.mainWindow)
    m_parts.mainWindow->RefreshBlotterAfterSettings();
}

} // namespace qel
