#pragma once
// The HotKeys settings page's station: the user's hot keys with their
// security types (section "HotKeyType"), and the open windows' hot-key
// button rows told to read their settings again through the document's
// hot-key table.
#include <string>
#include <utility>
#include <vector>

#include "app/ui/windows/HotKeyButtonsPage.h"

namespace qel {

class HotKeyTemplateTable;

class HotKeyButtonsSettingsStation final : public HotKeyButtonsPageView {
public:
  // Null: no window carries a row to reload.
  explicit HotKeyButtonsSettingsStation(HotKeyTemplateTable *hotKeys) : m_hotKeys(hotKeys) {}

  std::vector<std::pair<std::string, int>> HotKeys() override;
  void ReloadHotKeyButtons() override;

private:
  HotKeyTemplateTable *m_hotKeys;
};

} // namespace qel
