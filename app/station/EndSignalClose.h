#pragma once
// SIGTERM and SIGINT end the station the way File/Exit does, without the
// questions nobody is there to answer: the signal handler only writes a byte
// to a pipe; the loop reads it and closes the application. During the
// start-up the dialog on the screen is cancelled, and a start that still
// succeeds closes at once.
#include <csignal>
#include <memory>
#include <string>

class QSocketNotifier;

namespace qel {

class CBarApp;

class EndSignalClose {
public:
  explicit EndSignalClose(CBarApp &app);
  // The earlier handlers come back.
  ~EndSignalClose();
  EndSignalClose(const EndSignalClose &) = delete;
  EndSignalClose &operator=(const EndSignalClose &) = delete;

  // Whether the handlers are in place (a pipe could be made).
  bool IsWatching() const { return m_notifier != nullptr; }
  // InitInstance succeeded: a signal that came during it closes now.
  void Started();
  // The name of the signal taken, empty before one.
  const std::string &Taken() const { return m_taken; }

private:
  void OnSignal(int signal);
  void Close();

  CBarApp &m_app;
  int m_pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> m_notifier;
  struct sigaction m_oldTerm {};
  struct sigaction m_oldInt {};
  bool m_started = false;
  std::string m_taken;
};

} // namespace qel
