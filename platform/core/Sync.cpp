/*
 * Implements events as a mutex-guarded flag plus a condition variable, so a Set made before Wait
 * still counts.
 */
#include "platform/core/Sync.h"

#include <chrono>

namespace plat {

void Event::Set() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
  }
  if (m_manualReset) {
    m_cv.notify_all();
  } else {
    m_cv.notify_one();
  }
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_set = false;
}

bool Event::Wait(uint32_t ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  auto ready = [this] { return m_set; };
  if (ms == kInfinite) {
    m_cv.wait(lock, ready);
  } else if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
    return false;
  }
  // Cleared under the same lock that saw it set, so one Set satisfies one waiter.
  if (!m_manualReset)
    m_set = false;
  return true;
}

} // namespace plat
