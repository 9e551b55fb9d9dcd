/*
 * Runs a message loop on the real clock: each pass handles posted messages and due timers, then
 * sleeps in poll on an eventfd and the watched sockets. Quit stores its flag and writes to the
 * eventfd, which ends that sleep early from whatever thread it came.
 */
#include "tools/peers/common/RealTimeLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"

namespace qel::tools {

RealTimeLoop::RealTimeLoop() {
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  plat::SetLoop(this);
}

RealTimeLoop::~RealTimeLoop() {
  plat::ClearLoop(this);
  if (m_wakeFd >= 0)
    close(m_wakeFd);
}

void RealTimeLoop::OnWakeNeeded() {
  if (m_wakeFd < 0)
    return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void RealTimeLoop::Quit(int code) {
  // Stored before the flag, so that a Run that sees the flag also reads this code.
  m_code.store(code);
  m_quit.store(true);
  OnWakeNeeded();
}

void RealTimeLoop::PollOnce(int timeout_ms) {
  const std::vector<SocketWatch> watches = SocketWatches();
  std::vector<pollfd> fds;
  fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
  for (const SocketWatch &w : watches) {
    short wanted = 0;
    if (w.events & plat::kSocketReadable)
      wanted |= POLLIN;
    if (w.events & plat::kSocketWritable)
      wanted |= POLLOUT;
    fds.push_back(pollfd{w.fd, wanted, 0});
  }
  if (PendingCount() > 0)
    timeout_ms = 0;
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0)
    return;
  if (fds[0].revents) {
    uint64_t count = 0;
    // Reading resets the counter; left unread, it would make each later poll return at once.
    [[maybe_unused]] ssize_t n = read(m_wakeFd, &count, sizeof count);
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
    // An error sets both bits, so the mask keeps to what the watch asked for.
    ready &= w.events;
    if (ready)
      DispatchSocket(w.fd, ready, w.generation);
  }
}

int RealTimeLoop::Run() {
  while (!m_quit.load()) {
    ProcessPosted();
    FireDueTimers();
    ProcessPosted();
    if (m_quit.load())
      break;
    int timeout = 100;
    if (const auto due = NextDueMs()) {
      const uint64_t now = plat::GetClock().TickMs();
      // Due in 30 ms gives 30, due in 5 s gives 100, overdue gives 0.
      timeout = *due <= now ? 0 : static_cast<int>(std::min<uint64_t>(*due - now, 100));
    }
    PollOnce(timeout);
  }
  m_quit.store(false);
  return m_code.load();
}

} // namespace qel::tools
