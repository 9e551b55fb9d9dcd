#pragma once
// The window gallery: every dialog of the window kernel, and every bar of
// the main window, opened with stand-in views, to look at (--show), to
// render (--snapshot) and for the Qt hosts' smoke tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtFrameHost.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel::gallery {

class BarWindow;

struct Entry {
  std::string name;
  int template_id;
  std::string class_name;
  // A dialog: a new modeless model of it (not yet created). Empty for a bar.
  std::function<plat::CDialogModel *(plat::WindowServices &)> make;
  // A bar of the main window: lays it out on a window of the frame's host;
  // false when it could not. Empty for a dialog.
  std::function<bool(BarWindow &)> make_bar = {};
  // A bar's picture height; a pane of the client area takes more.
  int bar_height = 160;

  bool IsBar() const { return static_cast<bool>(make_bar); }
};

// One bar of the main window alone on a main window of the frame's Qt host,
// laid out as the station lays it out (tool bars at the top, the tab row
// under the client area, the panes in the status bar).
class BarWindow {
public:
  explicit BarWindow(plat::WindowServices &services);
  ~BarWindow();
  BarWindow(const BarWindow &) = delete;
  BarWindow &operator=(const BarWindow &) = delete;

  // Makes the window from the bar's layout; the named statics become the
  // status bar's panes.
  bool Create(const plat::DialogTemplate &layout, const std::vector<int> &status_panes);
  plat::QtFrameHost &Host() { return m_host; }
  plat::ControlSurface &Surface() { return *m_host.Surface(); }
  // The layout the window was made from.
  const plat::DialogTemplate &Layout() const { return *m_layout; }
  // What fills the bar lives as long as the window.
  void Keep(std::shared_ptr<void> part) { m_parts.push_back(std::move(part)); }
  // The window's close box (or Alt+F4): runs this instead of closing.
  void SetOnClose(std::function<void()> on_close);

private:
  class Model;
  // The model goes before the host: it takes its window with it.
  plat::QtFrameHost m_host;
  std::unique_ptr<Model> m_model;
  std::vector<std::shared_ptr<void>> m_parts;
  const plat::DialogTemplate *m_layout = nullptr;
};

// The stand-in documents live as long as the process.
const std::vector<Entry> &Entries();
const Entry *FindEntry(const std::string &name);

// Opens the entry's dialog modeless on the services and shows it; the model
// deletes itself with its window. Null when it could not be made.
plat::CDialogModel *Open(const Entry &entry, plat::WindowServices &services);
// Opens the entry's bar on a window of its own and shows it. Null when it
// could not be made.
std::unique_ptr<BarWindow> OpenBar(const Entry &entry, plat::WindowServices &services);

} // namespace qel::gallery
