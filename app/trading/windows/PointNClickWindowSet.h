#pragma once
// What the stock and option point-and-click window sets share: the open
// windows in the order they opened (not owned: each removes itself when it
// is gone), their slot keys, the one window marked for reuse, the opening
// of a new window and the closing of all at the document's end.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/trading/pnc/StockPncWindowSet.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// What a window that could not be made logs and tells the trader.
struct PointNClickOpenFailure {
  const char *source; // the log line's source
  const char *log;
  const char *message;
  const char *title;
};

// Window answers Key(), SetReuseWindow(bool), CloseForDocument() and the
// window kernel's Create, SetAutoDelete, ShowWindow and MessageBox.
template <class Window> class PointNClickWindowSet {
public:
  PointNClickWindowSet(const PointNClickWindowSet &) = delete;
  PointNClickWindowSet &operator=(const PointNClickWindowSet &) = delete;

  // Creates and shows the window and takes it into the set; nothing when it
  // could not be made (then nothing is left in the set, the failure is
  // logged and told).
  Window *OpenWindow(std::unique_ptr<Window> window) {
    if (!window)
      return nullptr;
    Window *open = window.get();
    m_windows.push_back(open);
    // Owned here until it is made; then it deletes itself when it is gone.
    open->SetAutoDelete(false);
    if (!open->Create(0)) {
      // Not made: nothing stays in the set, and the object goes with the
      // pointer that still owns it.
      Remove(open);
      BugOutLog(1, m_failure.source, __LINE__, "%s", m_failure.log);
      open->MessageBox(m_failure.message, m_failure.title, plat::kMbOk);
      return nullptr;
    }
    open->SetAutoDelete(true);
    window.release();
    open->ShowWindow(plat::kSwShowNormal);
    return open;
  }
  Window *FindByKey(const std::string &key) const {
    for (Window *w : m_windows)
      if (w->Key() == key)
        return w;
    return nullptr;
  }
  size_t size() const { return m_windows.size(); }
  const std::vector<Window *> &Windows() const { return m_windows; }
  void Remove(Window *window) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    if (m_reuse == window)
      m_reuse = nullptr;
  }
  // The window marked for reuse while it is open; marking another one
  // unmarks the one before.
  Window *ReuseWindow() const { return m_reuse; }
  void SetReuseWindow(Window *window, bool on) {
    if (on) {
      Window *before = m_reuse;
      m_reuse = window;
      if (before && before != window)
        before->SetReuseWindow(false);
    } else if (m_reuse == window) {
      m_reuse = nullptr;
    }
  }
  // The document ends: every window closes for it and leaves the set (one
  // that could not go away leaves it all the same).
  void CloseAll() {
    while (!m_windows.empty()) {
      Window *w = m_windows.front();
      w->CloseForDocument();
      Remove(w);
    }
    m_reuse = nullptr;
  }

protected:
  explicit PointNClickWindowSet(PointNClickOpenFailure failure) : m_failure(failure) {}
  ~PointNClickWindowSet() = default;

  // The first "Window<n>" below the maximum that no open window uses; empty
  // when every one is taken.
  std::string FreeWindowKey(int maximum) const {
    std::vector<std::string> keys;
    for (const Window *w : m_windows)
      keys.push_back(w->Key());
    return StockPncFreeWindowKey(keys, maximum);
  }

private:
  const PointNClickOpenFailure m_failure;
  std::vector<Window *> m_windows{};
  Window *m_reuse = nullptr;
};

} // namespace qel
