#pragma once
// The end of one of the main window's menus as a window area fills it: the
// items after the menu's own, command 0 a separator. The frame answers it
// (offered through the window port before the areas connect).
#include <string>
#include <utility>
#include <vector>

namespace qel {

class MainMenuTail {
public:
  using Items = std::vector<std::pair<int, std::string>>;
  virtual ~MainMenuTail() = default;
  // Replaces the tail of the menu of that title; nothing without a menu.
  virtual void SetMenuTail(const std::string &title, const Items &items) = 0;
};

} // namespace qel
