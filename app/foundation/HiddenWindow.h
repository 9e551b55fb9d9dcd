#pragma once
// Hidden windows that give a model object (the conditional-order manager) its
// own share of the message loop: price-change messages and timers.
#include <cstdint>
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

// The procedure of a hidden window: the owner given at creation comes with
// every message, as the window's user data would.
using MyWindowProc = plat::LResult (*)(void *owner, plat::WindowId window, uint32_t message, plat::WParam wparam,
                                       plat::LParam lparam);

// The class every hidden window of a run shares. Its name, "%m_sWindowClass%p",
// is built from the first window's name and procedure and kept; empty before
// the first. The document owns the run's one class.
class MyWindowClass {
public:
  const std::string &GetName() const { return m_name; }
  // Names the class on the first call.
  void Register(const std::string &windowName, MyWindowProc proc);

private:
  std::string m_name;
};

// Creates a hidden window of the class on the program's loop for the owner
// and places its id in window. Returns 0, or -1 (window set to 0) when no
// window could be made.
int CreateMyWindow(MyWindowClass &windowClass, const std::string &name, void *owner, MyWindowProc proc,
                   plat::WindowId *window);
// "%s_WindowName-" and the low 32 bits of the owner's address in base 32,
// which tells apart the windows of two owners of the same kind.
std::string MakeMyWindowName(const std::string &name, const void *owner);

} // namespace qel
