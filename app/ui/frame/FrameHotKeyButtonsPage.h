#pragma once
// The HotKeys settings page's view of the station: the user's hot keys with
// their security types (section "HotKeyType"), and the open windows' hot-key
// button rows told to read their settings again.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/windows/HotKeyButtonsPage.h"

namespace qel {

class FrameHotKeyButtonsPage final : public HotKeyButtonsPageView {
public:
  // `reload` has the open windows' button rows read "HotKeyButtons" again;
  // empty while no window carries such a row.
  explicit FrameHotKeyButtonsPage(std::function<void()> reload = {}) : m_reload(std::move(reload)) {}

  std::vector<std::pair<std::string, int>> HotKeys() override;
  void ReloadHotKeyButtons() override;

private:
  std::function<void()> m_reload;
};

} // namespace qel
