#pragma once
// Modeless windows that delete themselves when they go, and a document's
// list of such windows of one kind (order bars, currency windows): a window joins the list before it is created,
// deletes itself when it goes (taking itself off the list), and at the end of the document every window closes for
// good.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/kernel/Geometry.h"

namespace qel {

// A document's list of the open windows of a kind of which up to twenty stand
// at once, each keeping its place under its own key of the kind's section,
// "Window0" to "Window19" (the stock and basket order bars): the keys, the
// look-up by key and the routes every open one offers. Not owning: each
// window deletes itself with its window. Window has Key() and AddRoute().
template <class Window> class KeyedWindowList {
public:
  static constexpr int kMaxBars = 20;

  KeyedWindowList(const KeyedWindowList &) = delete;
  KeyedWindowList &operator=(const KeyedWindowList &) = delete;

  // The key of the n-th place, "Window%ld".
  static std::string KeyOf(int n) { return "Window" + std::to_string(n); }
  // Whether the key is one of the kMaxBars places (a layout names only these).
  static bool IsKey(const std::string &key) {
    for (int n = 0; n < kMaxBars; ++n)
      if (key == KeyOf(n))
        return true;
    return false;
  }
  // The first key no open window holds; empty when all are held.
  std::string GetFreeWindowKey() const {
    for (int n = 0; n < kMaxBars; ++n)
      if (!Find(KeyOf(n)))
        return KeyOf(n);
    return {};
  }
  Window *Find(const std::string &key) const {
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(), [&key](const Window *window) { return window->Key() == key; });
    return found == m_windows.end() ? nullptr : *found;
  }
  // Every open window offers the route from now on.
  void AddRoute(const std::string &route) {
    for (Window *window : m_windows)
      window->AddRoute(route);
  }
  const std::vector<Window *> &Bars() const { return m_windows; }

protected:
  KeyedWindowList() = default;
  ~KeyedWindowList() = default;

  std::vector<Window *> m_windows;
};

// A keyed window's entry of its section: its place, then its own text
// ("left,top,right,bottom,text,").
inline std::string FormatKeyedWindowEntry(const plat::Rect &position, const std::string &text) {
  return std::to_string(long{position.left}) + "," + std::to_string(long{position.top}) + "," +
         std::to_string(long{position.right}) + "," + std::to_string(long{position.bottom}) + "," + text + ",";
}

// Lists (once), creates and shows the window; null when it could not be made
// (then the failed creation deleted it and took it off the list).
template <class Window> Window *CreateListedWindow(std::vector<Window *> &windows, Window *window) {
  if (!window)
    return nullptr;
  if (std::find(windows.begin(), windows.end(), window) == windows.end())
    windows.push_back(window);
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return nullptr;
  window->ShowWindow(plat::kSwShowNormal);
  return window;
}

// Creates and shows a modeless window that deletes itself when it goes
// (also when its creation fails); false when it could not be made.
template <class Window> bool CreateModelessWindow(Window *window) {
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShowNormal);
  return true;
}

// Closes every listed window as the document ends; a window whose surface
// never came is forgotten and leaves the list here.
template <class Window> void CloseListedWindows(std::vector<Window *> &windows) {
  while (!windows.empty()) {
    Window *window = windows.front();
    window->CloseForEnd();
    if (!windows.empty() && windows.front() == window) {
      window->Forget();
      windows.erase(windows.begin());
    }
  }
}

// A document's list of the open windows of one kind that the windows enter
// and leave themselves (the customer P/L and index P&L summary windows): a
// window made with the list enters it and leaves it when it goes; the
// windows still open when the list goes first forget it. List is the class
// deriving from this one; Window has JoinList(List *) and ForgetList(),
// which the list calls as its friend.
template <class Window, class List> class SelfListedWindows {
public:
  SelfListedWindows(const SelfListedWindows &) = delete;
  SelfListedWindows &operator=(const SelfListedWindows &) = delete;

  const std::vector<Window *> &Windows() const { return m_windows; }
  // A window made with the list enters it (once).
  void Enter(Window *window) {
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
      m_windows.push_back(window);
  }
  // A window that goes leaves it.
  void Leave(Window *window) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  }

protected:
  SelfListedWindows() = default;
  ~SelfListedWindows() {
    for (Window *window : m_windows)
      window->ForgetList();
  }

  // Takes the window into the list, creates it modeless and shows it; null
  // (and the window deleted) when it could not be made.
  Window *AddListed(std::unique_ptr<Window> window) {
    if (!window)
      return nullptr;
    Window *made = window.release();
    made->JoinList(static_cast<List *>(this));
    return CreateListedWindow(m_windows, made);
  }

  std::vector<Window *> m_windows;
};

} // namespace qel
