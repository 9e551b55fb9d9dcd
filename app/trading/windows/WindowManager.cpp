/*
 * Lists the visible windows of the registry and shows or closes the ones the user picks.
 * RefreshWindowList fills the list box and m_lines in the same order, so a line's index finds its
 * window id, and ChosenWindows relies on that. The button handlers act on those ids and then
 * rebuild the list. Between rebuilds the list may name windows that are already gone, so each
 * handler asks the registry whether an id still exists before using it.
 */
#include "app/trading/windows/WindowManager.h"

#include <algorithm>
#include <cctype>

#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Text made only of white space gives an empty string, which RefreshWindowList then shows as
// "(Untitled)". For " ab " first is 1 and last is 2, so two characters are kept.
std::string WindowManagerTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

// A sorted list box orders its lines without regard to case; equal captions
// keep the order they were added in.
bool WindowManagerCaptionBefore(const std::string &a, const std::string &b) {
  // The casts matter: tolower is undefined for a negative char, which a non-ASCII caption can
  // contain where char is signed.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

} // namespace

const plat::DialogTemplate &CWindowManagerDialog::Template() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Window Manager";
    t.cx = 260;
    t.cy = 150;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kList, ControlKind::kListBox, "", 7, 7, 186, 136,
            plat::kCsVScroll | plat::kCsExtendedSel | plat::kCsBorder),
        Ctl(kShow, ControlKind::kButton, "&Show", 203, 7, 50, 14),
        Ctl(kClose, ControlKind::kButton, "&Close", 203, 25, 50, 14),
        Ctl(kCloseAll, ControlKind::kButton, "C&lose All", 203, 43, 50, 14),
        Ctl(kRefresh, ControlKind::kButton, "&Refresh", 203, 61, 50, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 203, 129, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CWindowManagerDialog::CWindowManagerDialog(plat::WindowServices &services, plat::WindowId mainWindow)
    : CSizingDialog(services, Template()), m_mainWindow(mainWindow) {
  OnCommand(kShow, [this] { OnActivate(); });
  OnCommand(kClose, [this] { OnButtonClose(); });
  OnCommand(kCloseAll, [this] { OnButtonCloseAll(); });
  OnCommand(kRefresh, [this] { RefreshWindowList(); });
}

bool CWindowManagerDialog::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  auto &header = SizingHeader();
  header.AddControl(kList, 0, 100, 0, 100);
  for (int id : {static_cast<int>(kShow), static_cast<int>(kClose), static_cast<int>(kCloseAll),
                 static_cast<int>(kRefresh), static_cast<int>(plat::kIdOk)})
    header.AddControl(id, 100, 100, 0, 0);
  RefreshWindowList();
  return true;
}

void CWindowManagerDialog::RefreshWindowList() {
  plat::ControlSurface &s = Surface();
  // The list box and m_lines are emptied together; clearing just one would make line indices point
  // at the wrong windows.
  s.ResetContent(kList);
  m_lines.clear();
  plat::WindowRegistry &windows = Services().windows();
  // Ids are gathered first, each one once, and visibility is asked again below before a title is
  // read.
  std::vector<plat::WindowId> collected;
  for (plat::WindowId id : windows.Enumerate())
    if (windows.IsVisible(id) && std::find(collected.begin(), collected.end(), id) == collected.end())
      collected.push_back(id);

  struct Line {
    std::string caption;
    plat::WindowId window;
  };
  std::vector<Line> lines;
  for (plat::WindowId id : collected) {
    // The dialog is itself a visible window in the registry and must not offer itself for closing.
    if (id == GetSafeHwnd() || !windows.IsVisible(id))
      continue;
    std::string caption = WindowManagerTrim(windows.TitleOf(id));
    if (caption.empty())
      caption = "(Untitled)";
    lines.push_back({std::move(caption), id});
  }
  // The list keeps each line's window beside it; sorting here keeps the two
  // in step even for equal captions.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line &a, const Line &b) { return WindowManagerCaptionBefore(a.caption, b.caption); });
  for (const Line &line : lines) {
    s.AddString(kList, line.caption);
    m_lines.push_back(line.window);
  }
}

std::vector<plat::WindowId> CWindowManagerDialog::ChosenWindows() const {
  std::vector<plat::WindowId> chosen;
  // An index without an entry in m_lines is dropped instead of being read out of range.
  for (int index : Surface().GetSelItems(kList))
    if (index >= 0 && index < static_cast<int>(m_lines.size()))
      chosen.push_back(m_lines[index]);
  return chosen;
}

void CWindowManagerDialog::OnActivate() {
  const std::vector<plat::WindowId> chosen = ChosenWindows();
  if (chosen.empty()) {
    BugOutLog(1, "QEL", __LINE__, "CWindowManagerDialog::OnActivate(): Nothing selected.");
    MessageBox("You must first select a window to activate.", "QEL", plat::kMbOk);
    return;
  }
  plat::WindowRegistry &windows = Services().windows();
  // The ids were copied out of m_lines beforehand, so the loop does not depend on the list while
  // windows change.
  for (plat::WindowId id : chosen) {
    if (!windows.Exists(id))
      continue;
    windows.Show(id, plat::kSwShowNormal);
    windows.BringToTop(id);
    windows.Flash(id);
  }
  RefreshWindowList();
}

// Unlike Close All, this does not spare the main window: if its line is chosen, it is closed too.
void CWindowManagerDialog::OnButtonClose() {
  const std::vector<plat::WindowId> chosen = ChosenWindows();
  if (chosen.empty()) {
    BugOutLog(1, "QEL", __LINE__, "CWindowManagerDialog::OnButtonClose(): Nothing selected.");
    MessageBox("You must first select a window to close.", "QEL", plat::kMbOk);
    return;
  }
  plat::WindowRegistry &windows = Services().windows();
  // Closing one window may take another with it, so existence is tested right before each close,
  // not once for the whole selection.
  for (plat::WindowId id : chosen)
    if (windows.Exists(id))
      windows.Close(id);
  RefreshWindowList();
}

void CWindowManagerDialog::OnButtonCloseAll() {
  plat::WindowRegistry &windows = Services().windows();
  // Works on a copy, so a refresh of m_lines during a close cannot invalidate the iterators. Only
  // listed windows are closed; one opened since the last refresh stays open.
  const std::vector<plat::WindowId> lines = m_lines;
  // Goes from the bottom line to the top one: lines A, B, C are closed as C, B, A.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (*it != m_mainWindow && windows.Exists(*it))
      windows.Close(*it);
  RefreshWindowList();
}

} // namespace qel
