#include "app/station/EndSignalClose.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The handler can reach nothing but this: the write end of the watch's pipe
// (-1 while no watch stands).
std::atomic<int> sEndSignalWriteFd{-1};

extern "C" void OnEndSignal(int signal) {
  const int saved = errno;
  const int fd = sEndSignalWriteFd.load();
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  }
  errno = saved;
}

} // namespace

EndSignalClose::EndSignalClose(CBarApp &app) : m_app(app) {
  if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    BugOutLog(1, "QEL", __LINE__, "EndSignalClose() no pipe (errno %d): SIGTERM ends the station unclosed", errno);
    m_pipe[0] = m_pipe[1] = -1;
    return;
  }
  sEndSignalWriteFd.store(m_pipe[1]);
  m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
  QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
    unsigned char byte = 0;
    while (read(m_pipe[0], &byte, 1) == 1)
      OnSignal(byte);
  });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &m_oldTerm);
  sigaction(SIGINT, &action, &m_oldInt);
}

EndSignalClose::~EndSignalClose() {
  if (!m_notifier)
    return;
  sigaction(SIGTERM, &m_oldTerm, nullptr);
  sigaction(SIGINT, &m_oldInt, nullptr);
  sEndSignalWriteFd.store(-1);
  m_notifier.reset();
  close(m_pipe[0]);
  close(m_pipe[1]);
}

void EndSignalClose::OnSignal(int signal) {
  const char *name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "signal";
  const bool first = m_taken.empty();
  if (first)
    m_taken = name;
  // What waited on the screen tells why an unattended station stood still.
  QWidget *waiting = QApplication::activeModalWidget();
  std::string open;
  if (waiting) {
    open = " with open: " + waiting->windowTitle().toStdString();
    if (auto *box = qobject_cast<QMessageBox *>(waiting))
      open += " \"" + box->text().toStdString() + "\"";
  }
  BugOutLog(2, "QEL", __LINE__, "EndSignalClose::OnSignal() %s%s", name, open.c_str());
  if (m_started) {
    Close();
    return;
  }
  // The start-up waits in a dialog (the first-run settings, the logon):
  // cancelled, the start ends as the user's cancel ends it.
  if (waiting)
    waiting->close();
}

void EndSignalClose::Started() {
  m_started = true;
  if (!m_taken.empty())
    Close();
}

void EndSignalClose::Close() {
  CMainFrame *frame = m_app.Frame();
  if (frame && frame->GetSafeHwnd())
    frame->CloseWithoutQuestions(m_taken);
}

} // namespace qel
