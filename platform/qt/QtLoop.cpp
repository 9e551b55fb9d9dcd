#include "platform/qt/QtLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <map>

#include "platform/core/Clock.h"

namespace plat {

struct QtLoop::Impl {
  // Lives on the loop thread; every queued call from other threads is aimed
  // at it, and its death cancels those still queued.
  std::unique_ptr<QObject> host = std::make_unique<QObject>();
  std::unique_ptr<QTimer> timer = std::make_unique<QTimer>();
  struct Notifiers {
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
  };
  // Kept (disabled) after an unwatch rather than deleted: the unwatch often
  // comes from the notifier's own signal, and the next watch of the same
  // descriptor number reuses them.
  std::map<int, Notifiers> notifiers;
  int depth = 0; // nested Runs
  std::atomic<bool> quit_pending{false};
  std::atomic<int> quit_code{0};

  template <typename F> void Queue(F &&f) {
    QMetaObject::invokeMethod(host.get(), std::forward<F>(f), Qt::QueuedConnection);
  }
};

namespace {

void SetNotifier(std::unique_ptr<QSocketNotifier> &notifier, QObject *context, int fd, QSocketNotifier::Type type,
                 bool wanted, std::function<void()> on_ready) {
  if (!wanted) {
    if (notifier)
      notifier->setEnabled(false);
    return;
  }
  if (!notifier) {
    notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), type);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, context, std::move(on_ready));
  }
  notifier->setEnabled(true);
}

} // namespace

QtLoop::QtLoop() : m_impl(std::make_unique<Impl>()) {
  m_impl->timer->setSingleShot(true);
  m_impl->timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_impl->timer.get(), &QTimer::timeout, m_impl->host.get(), [this] { OnTimer(); });
}

QtLoop::~QtLoop() = default;

bool QtLoop::WatchSocket(int fd, uint32_t events, SocketCallback callback) {
  if (!LoopCore::WatchSocket(fd, events, std::move(callback)))
    return false;
  SyncNotifiers(fd);
  return true;
}

void QtLoop::UnwatchSocket(int fd) {
  LoopCore::UnwatchSocket(fd);
  SyncNotifiers(fd);
}

uint32_t QtLoop::ArmedEvents(int fd) const {
  auto it = m_impl->notifiers.find(fd);
  if (it == m_impl->notifiers.end())
    return 0;
  uint32_t events = 0;
  if (it->second.read && it->second.read->isEnabled())
    events |= kSocketReadable;
  if (it->second.write && it->second.write->isEnabled())
    events |= kSocketWritable;
  return events;
}

int QtLoop::Run() {
  if (!QCoreApplication::instance() || !IsLoopThread())
    return -1;
  if (m_impl->quit_pending.exchange(false))
    return m_impl->quit_code.load();
  Rearm();
  ++m_impl->depth;
  // A Run inside a window procedure (a modal loop) needs a loop of its own;
  // QCoreApplication::exit ends it together with the outer ones.
  int code = 0;
  if (m_impl->depth == 1) {
    code = QCoreApplication::exec();
  } else {
    QEventLoop nested;
    code = nested.exec();
  }
  --m_impl->depth;
  return code;
}

void QtLoop::Quit(int code) {
  m_impl->quit_code.store(code);
  m_impl->quit_pending.store(true);
  // Left pending when no Run is active, so the next Run ends at once.
  m_impl->Queue([this] {
    if (m_impl->depth > 0 && m_impl->quit_pending.exchange(false))
      QCoreApplication::exit(m_impl->quit_code.load());
  });
}

void QtLoop::OnWakeNeeded() {
  m_impl->Queue([this] { OnWake(); });
}

void QtLoop::OnTimersChanged() { Rearm(); }

void QtLoop::OnWake() {
  // Only what is queued now, so that a procedure that keeps posting to
  // itself cannot starve timers and sockets.
  ProcessPosted(PendingCount());
  if (PendingCount() > 0)
    RequestWake();
}

void QtLoop::OnTimer() {
  FireDueTimers();
  Rearm();
}

void QtLoop::Rearm() {
  if (!IsLoopThread()) {
    m_impl->Queue([this] { Rearm(); });
    return;
  }
  const std::optional<uint64_t> due = NextDueMs();
  if (!due) {
    m_impl->timer->stop();
    return;
  }
  const uint64_t now = GetClock().TickMs();
  const uint64_t delay = *due > now ? *due - now : 0;
  m_impl->timer->start(static_cast<int>(std::min<uint64_t>(delay, INT_MAX)));
}

void QtLoop::SyncNotifiers(int fd) {
  if (!IsLoopThread()) {
    m_impl->Queue([this, fd] { SyncNotifiers(fd); });
    return;
  }
  const uint32_t events = WatchedEvents(fd);
  auto it = m_impl->notifiers.find(fd);
  if (events == 0 && it == m_impl->notifiers.end())
    return;
  Impl::Notifiers &n = m_impl->notifiers[fd];
  QObject *context = m_impl->host.get();
  SetNotifier(n.read, context, fd, QSocketNotifier::Read, (events & kSocketReadable) != 0,
              [this, fd] { DispatchSocket(fd, kSocketReadable); });
  // Sockets are writable nearly always; a write notifier left on would spin.
  SetNotifier(n.write, context, fd, QSocketNotifier::Write, (events & kSocketWritable) != 0,
              [this, fd] { DispatchSocket(fd, kSocketWritable); });
}

bool QtLoop::PumpWaiting(size_t max) {
  if (!IsLoopThread())
    return false;
  // Qt's own events first (painting, notifiers), then our queue.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return LoopCore::PumpWaiting(max);
}

} // namespace plat
