/*
 * Carries the settings page's reads and writes to the document's tables and settings, the
 * destinations, the colour schemes and the open option windows. The window set and the colour
 * schemes are fetched anew through their callbacks at each call, so nothing here holds a pointer
 * to a part that may go away. An empty callback or a null answer makes the call do nothing.
 */
#include "app/ui/frame/FrameOptionPncPage.h"

#include "app/document/StartupTables.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/UserInputDlg.h"

namespace qel {

std::map<std::string, std::string> FrameOptionPncPage::LinkageEntries() { return m_roles.tables.linkageEntries; }

void FrameOptionPncPage::SetLinkageEntries(const std::map<std::string, std::string> &entries) {
  m_roles.tables.linkageEntries = entries;
}

void FrameOptionPncPage::SetAbbreviateSeriesName(int abbreviate) { m_roles.settings.abbreviateSeriesName = abbreviate; }

void FrameOptionPncPage::SetHighFrequencySweep(bool on) {
  if (m_parts.setHighFrequencySweep)
    m_parts.setHighFrequencySweep(on);
}

std::vector<std::string> FrameOptionPncPage::HighFrequencyRoutes() {
  return m_roles.appliers.Destinations().HighFrequencyQueues();
}

void FrameOptionPncPage::ReloadColorScheme() {
  if (PointNClickColorSchemes *schemes = m_parts.colorSchemes ? m_parts.colorSchemes() : nullptr)
    schemes->LoadOptionPointNClickColorScheme();
}

void FrameOptionPncPage::ReloadOptionPointNClicks(bool alwaysOnTop) {
  COptionPointNClickVector *windows = m_parts.windows ? m_parts.windows() : nullptr;
  if (!windows)
    return;
  for (COptionPointNClick *window : windows->Windows()) {
    if (window->HasSurface())
      window->Surface().SetTopMost(alwaysOnTop);
    // The topmost flag goes only to a window that has a surface, while the settings are loaded for
    // every window in the set.
    window->LoadSettings();
  }
}

std::string FrameOptionPncPage::AskInitials(const std::string &title, plat::WindowId owner) {
  CUserInputDlg dialog(m_services, title, OptionPncPageModel::kInitialsPrompt, "");
  if (dialog.DoModal(owner) != plat::kIdOk)
    return {};
  // A cancelled dialog and an entry of nothing but blanks both give an empty string, so the caller
  // can't tell them apart.
  return TrimmedCopy(dialog.m_strInput);
}

} // namespace qel
