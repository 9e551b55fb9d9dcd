/*
 * Keeps a piece of work for each timer id beside the window's own timers: Set stores the work and
 * starts the timer, and OnTimer finds the id in a timer message and runs it.
 */
#include "tools/peers/common/TimerWindow.h"

#include <utility>

namespace qel::tools {

bool TimerWindow::Open(const char *name) {
  Close();
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop)
    return false;
  m_window = loop->CreateWindow(
      [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
        if (message == plat::kWmTimer)
          OnTimer(static_cast<uintptr_t>(wparam));
        return 0;
      },
      name);
  return m_window != 0;
}

void TimerWindow::Close() {
  m_timers.clear();
  if (!m_window)
    return;
  if (plat::MessageLoop *loop = plat::GetLoop())
    loop->DestroyWindow(m_window);
  m_window = 0;
}

void TimerWindow::SetRepeating(uintptr_t id, uint32_t periodMs, std::function<void()> work) {
  Set(id, periodMs, Timer{std::move(work), false});
}

void TimerWindow::SetOnce(uintptr_t id, uint32_t delayMs, std::function<void()> work) {
  Set(id, delayMs, Timer{std::move(work), true});
}

void TimerWindow::Set(uintptr_t id, uint32_t ms, Timer timer) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !m_window)
    return;
  m_timers[id] = std::move(timer);
  loop->SetTimer(m_window, id, ms);
}

void TimerWindow::Kill(uintptr_t id) {
  m_timers.erase(id);
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_window)
    loop->KillTimer(m_window, id);
}

void TimerWindow::OnTimer(uintptr_t id) {
  const auto it = m_timers.find(id);
  // The id of a killed timer, should its message still arrive, finds no work and is ignored.
  if (it == m_timers.end())
    return;
  // The work may set, kill or replace timers, this one included.
  std::function<void()> work = it->second.work;
  // Killed before the work runs: work that sets the same id again, as a replay's next pause does,
  // would otherwise have its new timer killed after it.
  if (it->second.once)
    Kill(id);
  work();
}

} // namespace qel::tools
