#pragma once
// The window manager: every visible top-level window of the station by its
// caption, to bring chosen ones forward or close them, one, several or all
// (the main window is never closed by Close All). Windows are found through
// the window registry, never by enumerating the desktop.
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"

namespace qel {

class CWindowManagerDialog : public CSizingDialog {
public:
  enum : int { kIdd = 334, kList = 3010, kShow = 3011, kCloseAll = 3012, kClose = 3013, kRefresh = 3014 };

  // mainWindow: the station's main window, which Close All leaves open.
  CWindowManagerDialog(plat::WindowServices &services, plat::WindowId mainWindow);
  static const plat::DialogTemplate &Template();

  void RefreshWindowList();
  // The window of each line, in list order.
  const std::vector<plat::WindowId> &Lines() const { return m_lines; }

protected:
  bool OnInitDialog() override;

private:
  void OnActivate();
  void OnButtonClose();
  void OnButtonCloseAll();
  std::vector<plat::WindowId> ChosenWindows() const;

  plat::WindowId m_mainWindow;
  std::vector<plat::WindowId> m_lines;
};

} // namespace qel
