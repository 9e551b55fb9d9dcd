/*
 * Runs a message loop in real time on poll(), with an eventfd in the first slot so that Quit or
 * OnWakeNeeded can end a wait early. Run handles posted work and due timers, then lets PollOnce
 * wait and hand ready descriptors to their watches. Quit stores the code before the flag, so once
 * Run sees the flag the code is there to return.
 */
#include "tools/RealTimeLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"

namespace qel::tools {

RealTimeLoop::RealTimeLoop() {
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  plat::SetLoop(this);
}

RealTimeLoop::~RealTimeLoop() {
  plat::ClearLoop(this);
  if (wake_fd_ >= 0)
    close(wake_fd_);
}

void RealTimeLoop::OnWakeNeeded() {
  if (wake_fd_ < 0)
    return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wake_fd_, &one, sizeof one);
}

void RealTimeLoop::Quit(int code) {
  code_.store(code);
  quit_.store(true);
  OnWakeNeeded();
}

void RealTimeLoop::PollOnce(int timeout_ms) {
  const std::vector<SocketWatch> watches = SocketWatches();
  std::vector<pollfd> fds;
  fds.push_back(pollfd{wake_fd_, POLLIN, 0});
  for (const SocketWatch &w : watches) {
    short wanted = 0;
    if (w.events & plat::kSocketReadable)
      wanted |= POLLIN;
    if (w.events & plat::kSocketWritable)
      wanted |= POLLOUT;
    fds.push_back(pollfd{w.fd, wanted, 0});
  }
  // Work already posted must not wait behind the poll, so the descriptors are only looked at.
  if (PendingCount() > 0)
    timeout_ms = 0;
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0)
    return;
  if (fds[0].revents) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(wake_fd_, &count, sizeof count);
  }
  for (size_t i = 1; i < fds.size(); ++i) {
    const SocketWatch &w = watches[i - 1];
    if (fds[i].revents & POLLNVAL) {
      DropSocketWatch(w.fd, w.generation);
      continue;
    }
    uint32_t ready = 0;
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
      ready |= plat::kSocketReadable;
    if (fds[i].revents & (POLLOUT | POLLERR))
      ready |= plat::kSocketWritable;
    ready &= w.events;
    if (ready)
      DispatchSocket(w.fd, ready, w.generation);
  }
}

int RealTimeLoop::Run() {
  while (!quit_.load()) {
    ProcessPosted();
    FireDueTimers();
    ProcessPosted();
    if (quit_.load())
      break;
    int timeout = 100;
    if (const auto due = NextDueMs()) {
      const uint64_t now = plat::GetClock().TickMs();
      // A timer due in 30 ms gives 30 and one due in 5000 ms gives 100; an overdue one gives 0,
      // which also keeps the unsigned subtraction from wrapping.
      timeout = *due <= now ? 0 : static_cast<int>(std::min<uint64_t>(*due - now, 100));
    }
    PollOnce(timeout);
  }
  quit_.store(false);
  return code_.load();
}

} // namespace qel::tools
