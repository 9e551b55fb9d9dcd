#include "platform/loop/ManualLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace plat {

namespace {

// How long Run blocks in poll when idle. Posts and Quit from other threads
// wake it at once; the bound only matters to a test that forgot to quit.
constexpr int kRunPollMs = 20;

// Virtual time waits this long, in real time, for a helper thread (a host
// lookup) to finish; one that hangs must fail its test, not hang it.
constexpr auto kRealWorkWait = std::chrono::seconds(10);
constexpr int kRealWorkPollMs = 5;
// A RunUntil that keeps finding work never gets to move virtual time; past
// this much real time it gives up.
constexpr auto kBusyLimit = std::chrono::seconds(60);

uint32_t ReadyEvents(short revents) {
  uint32_t ready = 0;
  // A hang-up or error is reported as readiness so that the owner's next
  // read or write meets the condition itself.
  if (revents & (POLLIN | POLLHUP | POLLERR))
    ready |= kSocketReadable;
  if (revents & (POLLOUT | POLLERR))
    ready |= kSocketWritable;
  return ready;
}

} // namespace

ManualLoop::ManualLoop()
    : m_ownedClock(std::make_unique<FakeClock>()), m_clock(*m_ownedClock), m_installedClock(m_clock),
      m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ManualLoop::ManualLoop(FakeClock &clock)
    : m_clock(clock), m_installedClock(m_clock), m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ManualLoop::~ManualLoop() {
  if (m_wakeFd >= 0)
    close(m_wakeFd);
}

size_t ManualLoop::RunPending() { return ProcessPosted(); }

size_t ManualLoop::AdvanceMs(uint64_t ms) {
  const uint64_t target = m_clock.TickMs() + ms;
  size_t fired = 0;
  AwaitRealWork();
  for (;;) {
    std::optional<uint64_t> due = NextDueMs();
    if (!due || *due > target)
      break;
    if (*due > m_clock.TickMs())
      m_clock.AdvanceMs(*due - m_clock.TickMs());
    if (FireNextDueTimer())
      ++fired;
    // A tick may have started a lookup: the next tick waits for its answer.
    AwaitRealWork();
  }
  // A handler may itself have moved the clock past the target.
  if (target > m_clock.TickMs())
    m_clock.AdvanceMs(target - m_clock.TickMs());
  return fired;
}

size_t ManualLoop::PollSockets(int timeout_ms) { return Poll(timeout_ms, false); }

bool ManualLoop::AwaitRealWork() {
  const auto deadline = std::chrono::steady_clock::now() + kRealWorkWait;
  for (;;) {
    RunPending();
    if (!HasRealWork())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    Poll(kRealWorkPollMs, true);
  }
}

size_t ManualLoop::Poll(int timeout_ms, bool real_work_only) {
  std::vector<SocketWatch> watches = SocketWatches();
  if (real_work_only)
    std::erase_if(watches, [](const SocketWatch &w) { return !w.real_work; });
  std::vector<pollfd> fds;
  fds.reserve(watches.size() + 1);
  fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
  for (const SocketWatch &w : watches) {
    short wanted = 0;
    if (w.events & kSocketReadable)
      wanted |= POLLIN;
    if (w.events & kSocketWritable)
      wanted |= POLLOUT;
    fds.push_back(pollfd{w.fd, wanted, 0});
  }
  // A post that came before the poll must not be slept through.
  if (PendingCount() > 0)
    timeout_ms = 0;
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0)
    return 0;
  if (fds[0].revents)
    DrainWake();
  size_t called = 0;
  for (size_t i = 1; i < fds.size(); ++i) {
    const SocketWatch &w = watches[i - 1];
    if (fds[i].revents & POLLNVAL) {
      // Closed without being unwatched: forget it rather than spin on it.
      DropSocketWatch(w.fd, w.generation);
      continue;
    }
    const uint32_t ready = ReadyEvents(fds[i].revents);
    if (ready && DispatchSocket(w.fd, ready, w.generation))
      ++called;
  }
  return called;
}

bool ManualLoop::RunUntil(const std::function<bool()> &done, uint64_t max_virtual_ms, uint32_t step_ms) {
  const uint64_t end = m_clock.TickMs() + max_virtual_ms;
  const auto busy_end = std::chrono::steady_clock::now() + kBusyLimit;
  step_ms = std::max<uint32_t>(step_ms, 1);
  for (;;) {
    RunPending();
    if (done())
      return true;
    // Virtual time moves only over an idle loop: nothing queued, no socket
    // ready within a millisecond of real time (loopback peers answer in
    // real time) and no helper thread still at work.
    const size_t ran = PollSockets(1);
    RunPending();
    if (done())
      return true;
    if (std::chrono::steady_clock::now() >= busy_end)
      return false;
    if (ran > 0 || PendingCount() > 0)
      continue;
    if (HasRealWork()) {
      if (!AwaitRealWork())
        return false;
      continue;
    }
    const uint64_t now = m_clock.TickMs();
    if (now >= end)
      return false;
    AdvanceMs(std::min<uint64_t>(step_ms, end - now));
  }
}

int ManualLoop::Run() {
  ++m_runDepth;
  while (!m_quitRequested.load()) {
    RunPending();
    FireDueTimers();
    RunPending();
    if (m_quitRequested.load())
      break;
    PollSockets(kRunPollMs);
  }
  // A Quit inside a nested (modal) Run ends the outer Runs too, as a quit
  // message does once the modal loop passes it on.
  if (--m_runDepth == 0)
    m_quitRequested.store(false);
  return m_quitCode.load();
}

void ManualLoop::Quit(int code) {
  m_quitCode.store(code);
  m_quitRequested.store(true);
  OnWakeNeeded();
}

void ManualLoop::OnWakeNeeded() {
  if (m_wakeFd < 0)
    return;
  const uint64_t one = 1;
  // A full counter already means "wake up"; nothing to do on failure.
  [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void ManualLoop::DrainWake() {
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = read(m_wakeFd, &count, sizeof count);
}

} // namespace plat
