/*
 * Turns the saved hot-key type section into key and type pairs for the settings page, and passes
 * the page's reload request to the callback given at construction.
 */
#include "app/ui/frame/FrameHotKeyButtonsPage.h"

#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::vector<std::pair<std::string, int>> FrameHotKeyButtonsPage::HotKeys() {
  std::vector<std::pair<std::string, int>> keys;
  for (const auto &[key, type] : ReadHotKeySection(kHotKeyTypeSection))
    keys.emplace_back(key, HotKeyTypeFromText(type));
  return keys;
}

void FrameHotKeyButtonsPage::ReloadHotKeyButtons() {
  // An empty callback is allowed: the request then ends as a log entry.
  if (m_reload) {
    m_reload();
    return;
  }
  BugOutLog(3, "FrameHotKeyButtonsPage.cpp", __LINE__,
            "CPageHotKeyButtonSettings: no open window has a hot-key button row to reload");
}

} // namespace qel
