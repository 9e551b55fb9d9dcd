#pragma once
// Modeless windows that delete themselves when they go, and a document's
// list of such windows of one kind (order bars, currency windows): a window joins the list before it is created,
// deletes itself when it goes (taking itself off the list), and at the end of the document every window closes for
// good.
#include <vector>

#include "platform/ui/kernel/Geometry.h"

namespace qel {

// Lists, creates and shows the window; null when it could not be made (then
// the failed creation deleted it and took it off the list).
template <class Window> Window *CreateListedWindow(std::vector<Window *> &windows, Window *window) {
  if (!window)
    return nullptr;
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

} // namespace qel
