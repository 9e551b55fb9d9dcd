#pragma once
// The main window of the station in Qt: a window model's layout table laid
// out as a main window (menu bar, tool bars, a tab bar with a line beside
// it, stacked lists in the middle and a status bar of panes), plus the
// splash picture, skins as style sheets over Fusion and a picture of the
// window for runs without a display. No Qt type shows here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

struct FrameMenuItem {
  int command = 0; // 0: a separator
  std::string text;
};
struct FrameMenu {
  std::string title;
  std::vector<FrameMenuItem> items;
};
struct FrameToolBar {
  int id = 0;
  std::string title;
  std::vector<FrameMenuItem> buttons;
};
// A tool bar's place in the rows at the top.
struct FrameBand {
  int id = 0;
  int cx = 0;
  bool line_break = false;
  bool hidden = false;
  bool locked = false;
  bool operator==(const FrameBand &) const = default;
};

class QtFrameHost {
public:
  QtFrameHost();
  ~QtFrameHost();
  QtFrameHost(const QtFrameHost &) = delete;
  QtFrameHost &operator=(const QtFrameHost &) = delete;

  // The window of a model: the template's drop-down list becomes the tab
  // bar, its first static after it the line beside the tabs, its list views
  // the stacked middle and the statics named in status_panes the status
  // bar, in that order. Attaches the surface to the model.
  bool CreateFrame(CWndModel &model, const DialogTemplate &tmpl, const std::vector<int> &status_panes);
  ControlSurface *Surface();

  // Menus and tool bars send their commands to the model; enabled asks
  // whether a command is served.
  void SetMenus(const std::vector<FrameMenu> &menus, std::function<bool(int)> enabled);
  void SetToolBars(const std::vector<FrameToolBar> &bars);
  // Enables every top-level menu but those listed (by position).
  void EnableMenus(const std::vector<int> &greyed);
  void AppendMenuItem(int menu_index, int command, const std::string &text);
  // Replaces what follows the menu's own items (as it had them the first
  // time this was asked) with the given ones; a command of 0 is a separator.
  void SetMenuTail(int menu_index, const std::vector<FrameMenuItem> &tail);
  void EnableToolBar(int id, bool enable);
  // A key sequence ("Ctrl+Return") that sends a command.
  void AddShortcut(const std::string &keys, int command);
  // The bands, in row order.
  void ApplyBands(const std::vector<FrameBand> &bands);
  std::vector<FrameBand> ReadBands() const;
  // The order-entry bar's strip at the bottom, shown or hidden, enabled or
  // greyed; empty until MakeOrderBar fills it.
  void ShowOrderBar(bool show, bool enabled);
  // Builds a template's controls in the order-entry strip (once; later calls
  // give the same surface). The user's actions on them reach owner as its
  // control notifications; keys the main window's shortcuts take (Enter and
  // the rest) never reach the controls. tmpl must outlive the host.
  ControlSurface *MakeOrderBar(CWndModel &owner, const DialogTemplate &tmpl);
  void PlaceTabs(bool on_top);
  void RepaintAll();
  // Saves a picture of the window (PNG); false when it cannot.
  bool SaveSnapshot(const std::string &path);

  // The splash picture.
  bool ShowSplash(int bitmap, Size &size);
  bool CanFadeSplash() const;
  bool SetSplashOpacity(int alpha);
  void CloseSplash();

  // A style sheet over Fusion; an empty path: plain Fusion.
  void LoadSkin(const std::string &sheet_path);

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Wave files through Qt Multimedia, beeps through the desktop.
std::unique_ptr<SoundService> MakeQtMultimediaSound();

} // namespace plat
