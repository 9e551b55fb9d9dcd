#pragma once
// What every message loop shares: the window table, the queue of posted
// messages, per-window timers and socket watches. A concrete loop (the test
// loop, the Qt loop) decides only when to deliver: it calls ProcessPosted,
// FireDueTimers and DispatchSocket from its own thread and is told through
// OnWakeNeeded/OnTimersChanged when there is new work.
//
// Locking: one mutex guards all tables and is never held while a window
// procedure or socket callback runs, so callbacks may do anything to the loop
// (create and destroy windows, including their own; post; set and kill
// timers; watch sockets) and other threads may post at any time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace plat {

// A window procedure or socket callback that threw. The loop swallows it and
// goes on, as the station's handlers must never take the program down.
struct LoopFault {
  WindowId window = 0;  // 0 for a socket callback
  uint32_t message = 0; // 0 for a socket callback
  int fd = -1;          // -1 for a window procedure
  std::string what;
};
using LoopFaultHandler = std::function<void(const LoopFault &)>;

// Windows clamps timer periods to this range; the lower bound also keeps a
// zero-period timer from starving everything else.
constexpr uint32_t kTimerMinimumMs = 10;
constexpr uint32_t kTimerMaximumMs = 0x7FFFFFFF;

class LoopCore : public MessageLoop {
public:
  // The calling thread becomes the loop thread.
  LoopCore();
  ~LoopCore() override;
  LoopCore(const LoopCore &) = delete;
  LoopCore &operator=(const LoopCore &) = delete;

  WindowId CreateWindow(WindowProc proc, const std::string &name = {}) override;
  bool DestroyWindow(WindowId window) override;
  bool IsWindow(WindowId window) const override;
  WindowId FindWindow(const std::string &name) const override;

  bool PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) override;
  LResult SendMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) override;

  bool SetTimer(WindowId window, uintptr_t timer_id, uint32_t period_ms) override;
  bool KillTimer(WindowId window, uintptr_t timer_id) override;

  bool WatchSocket(int fd, uint32_t events, SocketCallback callback) override;
  void UnwatchSocket(int fd) override;
  bool PumpWaiting(size_t max) override;

  // Called (outside any lock) for every swallowed exception. A handler that
  // throws is ignored as well.
  void SetFaultHandler(LoopFaultHandler handler);
  uint64_t FaultCount() const { return m_faultCount.load(); }

  bool IsLoopThread() const { return std::this_thread::get_id() == m_loopThread; }

  // CPU time by owner, for a process that hosts peers beside the program on
  // one loop (the long-day benchmark). Windows made and sockets watched on
  // the loop thread belong to the owner current then; while a procedure or
  // callback runs its own owner is current, so what a peer makes in turn
  // (an accepted connection) stays the peer's. 0 is the program.
  // Returns the previous owner.
  int SwitchOwner(int owner);
  // Off by default: metering reads the thread's CPU clock at every change
  // of owner.
  void SetOwnerCpuMetering(bool on);
  // The loop thread's CPU time spent as that owner while metering was on.
  double OwnerCpuSeconds(int owner) const;

  // Posted messages plus messages sent from other threads, not yet delivered.
  size_t PendingCount() const;
  // Delivers queued messages in order (those sent from other threads first,
  // as Windows does) until the queue is empty or max have been delivered;
  // messages queued meanwhile are included. Returns how many were delivered.
  size_t ProcessPosted(size_t max = SIZE_MAX);

  // Fires the earliest timer due at the current tick, if any.
  bool FireNextDueTimer();
  // Fires every timer due now, each at most once, in due order. Neither call
  // reports through OnTimersChanged: the caller re-arms after firing.
  size_t FireDueTimers();
  // Tick (plat::GetClock().TickMs()) at which the earliest timer is due.
  std::optional<uint64_t> NextDueMs() const;
  size_t TimerCount() const;

  // Events the socket is watched for; 0 when it is not watched.
  uint32_t WatchedEvents(int fd) const;
  struct SocketWatch {
    int fd;
    uint32_t events;
    uint64_t generation; // changes whenever the watch is replaced
    bool real_work;      // watched with kSocketRealWork
  };
  // Whether a watch marked kSocketRealWork stands: a helper thread is still
  // at work for the loop.
  bool HasRealWork() const;
  std::vector<SocketWatch> SocketWatches() const;
  // Calls the socket's callback with the ready events it is watched for.
  // With a generation, does nothing unless the watch is still that one (a
  // callback earlier in the same round may have replaced or removed it).
  // True when the callback was called.
  bool DispatchSocket(int fd, uint32_t ready, std::optional<uint64_t> generation = {});
  // Forgets a watch whose descriptor turned out to be closed.
  void DropSocketWatch(int fd, uint64_t generation);

protected:
  // A message was queued and no wake-up is outstanding. Any thread.
  virtual void OnWakeNeeded() {}
  // The set of timers or their due times changed. Any thread.
  virtual void OnTimersChanged() {}
  // Asks for a wake-up unless one is already outstanding.
  void RequestWake();

private:
  struct Window {
    std::shared_ptr<WindowProc> proc;
    std::string name;
    int owner = 0;
  };
  struct Posted {
    WindowId window;
    uint32_t message;
    WParam wparam;
    LParam lparam;
  };
  struct SentCall;
  struct Timer {
    uint32_t period_ms;
    uint64_t due_ms;
    uint64_t order; // ties between timers due at once go by start order
  };
  using TimerKey = std::pair<WindowId, uintptr_t>;
  using TimerTable = std::map<TimerKey, Timer>;
  // (due tick, start order): start orders are unique, so a key names one
  // timer, and the first entry of the due index is the timer to fire next.
  using DueKey = std::pair<uint64_t, uint64_t>;
  static DueKey DueKeyOf(const Timer &timer) { return DueKey{timer.due_ms, timer.order}; }
  using DueIndex = std::map<DueKey, TimerTable::iterator>;
  struct Watch {
    uint32_t events;
    std::shared_ptr<SocketCallback> callback;
    uint64_t generation;
    bool real_work;
    int owner = 0;
  };

  int DeliverOne();
  bool FireNextDueTimerAt(uint64_t now);
  LResult CallProc(const WindowProc &proc, int owner, WindowId window, uint32_t message, WParam wparam, LParam lparam);
  int OwnerHere() const { return IsLoopThread() ? m_owner : 0; }
  void ReportFault(LoopFault fault);
  std::shared_ptr<WindowProc> ProcOf(WindowId window, int *owner = nullptr) const; // m_mutex held
  // The timer tables (m_mutex held): every change of a timer goes through
  // these, so the due index never disagrees with the table.
  DueIndex::iterator EarliestDue(uint64_t now);
  void StartTimer(const TimerKey &key, uint32_t period_ms, uint64_t now);
  void RescheduleTimer(DueIndex::iterator entry, uint64_t due_ms);
  void EraseTimer(TimerTable::iterator timer);
  bool EraseTimersOf(WindowId window);

  const std::thread::id m_loopThread;
  mutable std::mutex m_mutex;
  WindowId m_nextWindow = 1;
  std::unordered_map<WindowId, Window> m_windows; // looked up on every message
  std::deque<Posted> m_posted;
  std::deque<std::shared_ptr<SentCall>> m_sent;
  TimerTable m_timers;
  // The loop asks for the next due timer at every step; the index answers
  // without walking every timer (map iterators stay valid until erased).
  DueIndex m_dueIndex;
  uint64_t m_nextTimerOrder = 0;
  std::map<int, Watch> m_watches;
  size_t m_realWorkWatches = 0; // watches with real_work, asked at every step
  uint64_t m_nextGeneration = 1;
  LoopFaultHandler m_faultHandler;
  std::atomic<uint64_t> m_faultCount{0};
  std::atomic<bool> m_wakePending{false};
  // Loop thread only.
  int m_owner = 0;
  bool m_metering = false;
  uint64_t m_meterMarkNs = 0;
  std::map<int, uint64_t> m_ownerCpuNs;
};

// Makes owner current on the loop for the scope (what a benchmark does to a
// peer directly counts as the peer's).
class ScopedLoopOwner {
public:
  ScopedLoopOwner(LoopCore &loop, int owner) : m_loop(loop), m_previous(loop.SwitchOwner(owner)) {}
  ~ScopedLoopOwner() { m_loop.SwitchOwner(m_previous); }
  ScopedLoopOwner(const ScopedLoopOwner &) = delete;
  ScopedLoopOwner &operator=(const ScopedLoopOwner &) = delete;

private:
  LoopCore &m_loop;
  int m_previous;
};

} // namespace plat
