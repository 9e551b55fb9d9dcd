#pragma once
// The real window host: the kernel's services rendered with Qt widgets.
// Dialogs are built from their layout tables; message boxes are Qt message
// boxes with plain text; the clipboard, shell, sounds and the keyboard's
// lock keys are the desktop's. The QApplication must exist first and
// outlive the host. No Qt type shows here.
#include <memory>
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace plat {

class QtWindowHost {
public:
  // Posts and timers of the windows go through the loop (the program's
  // QtLoop).
  explicit QtWindowHost(MessageLoop *loop);
  ~QtWindowHost();
  QtWindowHost(const QtWindowHost &) = delete;
  QtWindowHost &operator=(const QtWindowHost &) = delete;

  WindowServices &services() { return m_services; }
  WindowRegistry &windows() { return m_windows; }
  // The dialog runner alone, e.g. for a test's own services object.
  DialogRunner &dialogs();
  PromptService &prompt();
  // What the window system cannot do for the station, for the program to
  // log once (native Wayland places no window by coordinates); empty when
  // nothing is lost.
  static std::string PlatformLimits();

private:
  struct Impl;
  WindowRegistry m_windows;
  std::unique_ptr<Impl> m_impl;
  WindowServices m_services;
};

} // namespace plat
