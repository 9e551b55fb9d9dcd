#pragma once
// Re-entrant critical sections and events with Windows semantics.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

class CriticalSection {
public:
  void Enter() { m_mutex.lock(); }
  bool TryEnter() { return m_mutex.try_lock(); }
  void Leave() { m_mutex.unlock(); }
  // For std::lock_guard / std::unique_lock.
  void lock() { Enter(); }
  void unlock() { Leave(); }

private:
  std::recursive_mutex m_mutex;
};

class CriticalSectionLock {
public:
  explicit CriticalSectionLock(CriticalSection &cs) : m_cs(cs) { m_cs.Enter(); }
  ~CriticalSectionLock() { m_cs.Leave(); }
  CriticalSectionLock(const CriticalSectionLock &) = delete;
  CriticalSectionLock &operator=(const CriticalSectionLock &) = delete;

private:
  CriticalSection &m_cs;
};

constexpr uint32_t kInfinite = 0xFFFFFFFF;

// A manual-reset event stays set until Reset; an auto-reset event releases
// one waiter and clears itself.
class Event {
public:
  explicit Event(bool manual_reset = false, bool initially_set = false)
      : m_manualReset(manual_reset), m_set(initially_set) {}
  void Set();
  void Reset();
  // True when the event was set within the time (real time, milliseconds).
  bool Wait(uint32_t ms = kInfinite);

private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_manualReset;
  bool m_set;
};

} // namespace plat
