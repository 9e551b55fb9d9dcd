#pragma once
// The hidden window whose timers drive a local peer's replay, reaping and
// delayed answers: each timer runs its own work on the loop's thread.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/loop/MessageLoop.h"

namespace qel::tools {

class TimerWindow {
public:
  TimerWindow() = default;
  ~TimerWindow() { Close(); }
  TimerWindow(const TimerWindow &) = delete;
  TimerWindow &operator=(const TimerWindow &) = delete;

  // Makes the window on the current loop; false without a loop.
  bool Open(const char *name);
  // Destroys the window and forgets its timers.
  void Close();
  bool IsOpen() const { return m_window != 0; }

  // Runs work every periodMs until the timer is killed. Setting a timer
  // again replaces it; without the window nothing is set.
  void SetRepeating(uintptr_t id, uint32_t periodMs, std::function<void()> work);
  // Runs work once, delayMs from now.
  void SetOnce(uintptr_t id, uint32_t delayMs, std::function<void()> work);
  void Kill(uintptr_t id);

private:
  struct Timer {
    std::function<void()> work;
    bool once = false;
  };
  void Set(uintptr_t id, uint32_t ms, Timer timer);
  void OnTimer(uintptr_t id);

  plat::WindowId m_window = 0;
  std::map<uintptr_t, Timer> m_timers;
};

} // namespace qel::tools
