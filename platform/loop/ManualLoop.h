#pragma once
// The loop for tests: nothing happens until the test says so. Time is
// virtual: the loop installs a FakeClock as the program's clock for its whole
// life (its own, or one the test passes in when it also sets dates with it),
// and timers fire only as AdvanceMs moves that clock. Sockets are real and
// are polled on demand, so sessions can be tested over loopback. Because
// each loop installs its clock, loops alive at once must die in the reverse
// order of their creation.
//
// The thread that creates the loop is its loop thread; other threads may post
// and send to it, and a sender waits until the test lets the loop run.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/loop/LoopCore.h"

namespace plat {

class ManualLoop : public LoopCore {
public:
  // Owns a FakeClock (starting as FakeClock does) and installs it.
  ManualLoop();
  // Uses and installs the given clock, which must outlive the loop.
  explicit ManualLoop(FakeClock &clock);
  ~ManualLoop() override;

  FakeClock &VirtualClock() { return m_clock; }
  uint64_t NowMs() const { return m_clock.TickMs(); }

  // Delivers every queued message, including those queued while delivering,
  // until none is left. Returns how many reached a window.
  size_t RunPending();
  // Moves virtual time forward by ms, stopping at each timer's due time to
  // fire it (in due order) and delivering posted messages before and after
  // every tick. Before each step it waits, in real time, for the helper
  // threads the loop's watches mark as real work (host lookups) and delivers
  // their answers, so a lookup always answers before the next tick. Returns
  // how many ticks fired.
  size_t AdvanceMs(uint64_t ms);
  // Waits up to timeout_ms of real time for a watched socket to be ready (or
  // for another thread to post) and calls the callbacks of the ready ones.
  // Returns how many callbacks ran.
  size_t PollSockets(int timeout_ms);
  // Runs the loop until done() holds, within max_virtual_ms of virtual time.
  // Each round delivers messages and polls sockets for up to a millisecond
  // of real time (data from loopback peers and other threads arrives in real
  // time); only a round that found nothing to do, with no helper thread at
  // work, advances virtual time, by step_ms. So virtual time never runs
  // ahead of real work, and runs about step_ms times faster than real time
  // while nothing happens.
  bool RunUntil(const std::function<bool()> &done, uint64_t max_virtual_ms, uint32_t step_ms = 10);

  // Delivers messages, fires timers due at the current virtual time and
  // polls sockets until Quit. A Quit before Run ends the next Run at once,
  // like a quit message waiting in the queue; a Quit inside a nested Run
  // ends every Run.
  int Run() override;
  // Any thread.
  void Quit(int code) override;

private:
  void OnWakeNeeded() override;
  void DrainWake();
  size_t Poll(int timeout_ms, bool real_work_only);
  // Waits in real time until no watch marked as real work stands, delivering
  // what arrives; false when a helper did not finish in time.
  bool AwaitRealWork();

  std::unique_ptr<FakeClock> m_ownedClock;
  FakeClock &m_clock;
  ScopedClock m_installedClock;
  int m_wakeFd = -1;
  int m_runDepth = 0;
  std::atomic<bool> m_quitRequested{false};
  std::atomic<int> m_quitCode{0};
};

} // namespace plat
