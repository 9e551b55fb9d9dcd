/*
 * Answers the HotKeys page from the stored hot-key types and passes its reload request on to the
 * hot-key table when one was given.
 */
#include "app/ui/windows/HotKeyButtonsSettingsStation.h"

#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::vector<std::pair<std::string, int>> HotKeyButtonsSettingsStation::HotKeys() {
  std::vector<std::pair<std::string, int>> keys;
  // The keys keep the section's order; the page model sorts its rows by name itself.
  for (const auto &[key, type] : ReadHotKeySection(kHotKeyTypeSection))
    keys.emplace_back(key, HotKeyTypeFromText(type));
  return keys;
}

void HotKeyButtonsSettingsStation::ReloadHotKeyButtons() {
  if (m_hotKeys) {
    m_hotKeys->ReloadHotKeyButtons();
    return;
  }
  BugOutLog(3, "HotKeyButtonsSettingsStation.cpp", __LINE__,
            "CPageHotKeyButtonSettings: no open window has a hot-key button row to reload");
}

} // namespace qel
