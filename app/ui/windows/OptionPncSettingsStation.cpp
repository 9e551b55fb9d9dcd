/*
 * Connects the Option PNC page to the running station by passing each request on to the part in
 * m_parts that owns the data. It keeps no state besides those parts, so a setter takes effect in
 * the owner at once and a getter reads the owner's current value. Open point-and-click windows are
 * reached through a broadcast note, not through pointers to them.
 */
#include "app/ui/windows/OptionPncSettingsStation.h"

#include <optional>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/SettingsPageDialogs.h"

namespace qel {

std::map<std::string, std::string> OptionPncSettingsStation::LinkageEntries() {
  return m_parts.tables.LinkageEntries();
}

void OptionPncSettingsStation::SetLinkageEntries(const std::map<std::string, std::string> &entries) {
  m_parts.tables.SetLinkageEntries(entries);
}

void OptionPncSettingsStation::SetAbbreviateSeriesName(int abbreviate) {
  m_parts.station.Settings().abbreviateSeriesName = abbreviate;
}

void OptionPncSettingsStation::SetHighFrequencySweep(bool on) { m_parts.switches.SetHighFrequencySweep(on); }

std::vector<std::string> OptionPncSettingsStation::HighFrequencyRoutes() {
  return m_parts.appliers.Destinations().HighFrequencyQueues();
}

// The colour schemes may be absent, in which case the reload is skipped.
void OptionPncSettingsStation::ReloadColorScheme() {
  if (m_parts.colorSchemes)
    m_parts.colorSchemes->LoadOptionPointNClickColorScheme();
}

void OptionPncSettingsStation::ReloadOptionPointNClicks(bool alwaysOnTop) {
  // The open windows stay on top or not and read their settings again.
  m_parts.windows.NotifyKind(kOptionPointNClickKind.text, WindowNote::kPointNClickSettingsChanged,
                             alwaysOnTop ? "1" : "0");
}

// Cancelling and entering nothing but blanks both come back as empty text, so the page has one
// case to handle.
std::string OptionPncSettingsStation::AskInitials(const std::string &title, plat::WindowId owner) {
  const std::optional<std::string> answer =
      m_parts.dialogs.AskLine(m_parts.services, title, OptionPncPageModel::kInitialsPrompt, "", owner);
  return answer ? TrimmedCopy(*answer) : std::string();
}

} // namespace qel
