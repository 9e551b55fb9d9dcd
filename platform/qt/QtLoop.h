#pragma once
// The program's real message loop, carried by the Qt event loop of the
// thread that creates it (the thread of the QCoreApplication, which the
// caller creates first and keeps alive longer than the loop). Posts from any
// thread wake Qt through a queued call; window timers share one precise
// QTimer armed for the earliest due tick of plat::GetClock(); socket watches
// are QSocketNotifiers, the write one enabled only while writes are watched.
// No Qt type shows here, so layers above may include this header.
#include <memory>

#include "platform/loop/LoopCore.h"

namespace plat {

class QtLoop : public LoopCore {
public:
  QtLoop();
  ~QtLoop() override;

  bool WatchSocket(int fd, uint32_t events, SocketCallback callback) override;
  void UnwatchSocket(int fd) override;
  bool PumpWaiting(size_t max) override;
  // Events Qt is currently asked to report for the socket. Loop thread.
  uint32_t ArmedEvents(int fd) const;

  // QCoreApplication::exec on the loop thread; -1 without an application or
  // from another thread.
  int Run() override;
  // Any thread. A Quit before Run ends the next Run at once.
  void Quit(int code) override;

private:
  struct Impl;

  void OnWakeNeeded() override;
  void OnTimersChanged() override;
  void OnWake();
  void OnTimer();
  void Rearm();
  void SyncNotifiers(int fd);

  std::unique_ptr<Impl> m_impl;
};

} // namespace plat
