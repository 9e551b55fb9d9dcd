#pragma once
// Runs one support task at a time on a thread of its own and hands its end
// back to the user-interface thread through the message loop, so the
// command that started it never waits with the loop nested. The task ends by
// itself at its time limit; the runner can also cancel it, and joins it
// before it goes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/foundation/support/SupportTasks.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class SupportTaskRunner {
public:
  // loop: where the ends are handed back (null: only WaitAndFinish does).
  explicit SupportTaskRunner(plat::MessageLoop *loop);
  // Cancels a running task and joins it; its end is not reported.
  ~SupportTaskRunner();
  SupportTaskRunner(const SupportTaskRunner &) = delete;
  SupportTaskRunner &operator=(const SupportTaskRunner &) = delete;

  // Whether a task runs or its end waits to be handed back.
  bool Busy() const { return m_thread.joinable(); }

  // Starts work on a thread with a time limit; finish runs on the loop
  // thread once work has returned. False (nothing started) while busy.
  bool Start(std::chrono::milliseconds limit, std::function<void(const TaskControl &)> work,
             std::function<void()> finish);
  // Blocks (no messages delivered) until the task has ended or ms passed;
  // an ended task's finish runs here. False on time-out: the task is then
  // cancelled, and its end is not reported.
  bool WaitAndFinish(std::chrono::milliseconds ms);
  // Cancels the task and joins it without reporting its end.
  void CancelAndJoin();

private:
  void OnEnded();

  plat::MessageLoop *m_loop;
  plat::WindowId m_window = 0;
  std::atomic<bool> m_cancel{false};
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_done = false; // guarded by m_mutex
  TaskControl m_control;
  std::function<void()> m_finish;
  std::thread m_thread;
};

} // namespace qel
