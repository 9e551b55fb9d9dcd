/*
 * Start runs the work on a new thread, which sets m_done under the mutex, wakes a blocked waiter
 * and posts a message to the runner's window. Whichever comes first, that message or
 * WaitAndFinish, joins the thread and runs finish; the later one finds nothing joinable. The mutex
 * does not cover m_thread and m_finish, so the runner's methods belong on one thread.
 */
#include "app/foundation/support/SupportTaskRunner.h"

#include <exception>

#include "libdov/log/BugOut.h"

namespace qel {
namespace {

constexpr uint32_t kMsgTaskEnded = plat::kWmApp + 0x124;

} // namespace

SupportTaskRunner::SupportTaskRunner(plat::MessageLoop *loop) : m_loop(loop) {
  if (m_loop)
    m_window = m_loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) -> plat::LResult {
          if (message == kMsgTaskEnded)
            OnEnded();
          return 0;
        },
        "SupportTasks");
}

SupportTaskRunner::~SupportTaskRunner() {
  CancelAndJoin();
  // A loop that ended first has uninstalled itself and taken its windows.
  if (m_loop && m_window && plat::GetLoop() == m_loop)
    m_loop->DestroyWindow(m_window);
}

bool SupportTaskRunner::Start(std::chrono::milliseconds limit, std::function<void(const TaskControl &)> work,
                              std::function<void()> finish) {
  if (Busy())
    return false;
  // Reset while no worker exists, so no lock is needed. m_control points at m_cancel, which is why
  // the thread must be joined before the runner goes.
  m_cancel = false;
  m_done = false;
  m_control = TaskControl{std::chrono::steady_clock::now() + limit, &m_cancel};
  m_finish = std::move(finish);
  m_thread = std::thread([this, work = std::move(work)] {
    try {
      work(m_control);
    } catch (const std::exception &e) {
      // What the transfer layer raises ends the task, never the program.
      BugOutLog(1, "SupportTasks", __LINE__, "support task exception '%s'", e.what());
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_ended.notify_all();
    if (m_loop && m_window)
      m_loop->PostMessage(m_window, kMsgTaskEnded, 0, 0);
  });
  return true;
}

void SupportTaskRunner::OnEnded() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_done || !m_thread.joinable())
      return; // handed back already, or a late post of a cancelled task
  }
  m_thread.join();
  // Taken out of the member before the call, so finish may itself Start the next task without its
  // new m_finish being cleared.
  std::function<void()> finish = std::move(m_finish);
  m_finish = nullptr;
  if (finish)
    finish();
}

bool SupportTaskRunner::WaitAndFinish(std::chrono::milliseconds ms) {
  if (!Busy())
    return true;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ended.wait_for(lock, ms, [this] { return m_done; })) {
      // The worker needs this mutex to set m_done; joining it with the lock held would deadlock.
      lock.unlock();
      CancelAndJoin();
      return false;
    }
  }
  OnEnded();
  return true;
}

void SupportTaskRunner::CancelAndJoin() {
  m_cancel = true;
  if (m_thread.joinable())
    m_thread.join();
  m_finish = nullptr;
}

} // namespace qel
