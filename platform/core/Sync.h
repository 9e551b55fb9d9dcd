#pragma once
// Re-entrant critical sections and events with Windows semantics.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

class CriticalSection {
public:
  void Enter() { mutex_.lock(); }
  bool TryEnter() { return mutex_.try_lock(); }
  void Leave() { mutex_.unlock(); }
  // For std::lock_guard / std::unique_lock.
  void lock() { Enter(); }
  void unlock() { Leave(); }

private:
  std::recursive_mutex mutex_;
};

class CriticalSectionLock {
public:
  explicit CriticalSectionLock(CriticalSection &cs) : cs_(cs) { cs_.Enter(); }
  ~CriticalSectionLock() { cs_.Leave(); }
  CriticalSectionLock(const CriticalSectionLock &) = delete;
  CriticalSectionLock &operator=(const CriticalSectionLock &) = delete;

private:
  CriticalSection &cs_;
};

constexpr uint32_t kInfinite = 0xFFFFFFFF;

// A manual-reset event stays set until Reset; an auto-reset event releases
// one waiter and clears itself.
class Event {
public:
  explicit Event(bool manual_reset = false, bool initially_set = false)
      : manual_reset_(manual_reset), set_(initially_set) {}
  void Set();
  void Reset();
  // True when the event was set within the time (real time, milliseconds).
  bool Wait(uint32_t ms = kInfinite);

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool manual_reset_;
  bool set_;
};

} // namespace plat
