/*
 * Drives a QtLoop on a live Qt event loop and checks what comes back through window procedures,
 * socket callbacks and the code Run returns. A test sets up windows, timers or watches on the
 * fixture's loop, starts Run through a guard timer, and lets a callback end it with Quit. The quit
 * code usually carries the measured result, such as a count or a timer id. The fixture makes its
 * loop on the main thread, so worker threads in the tests are truly foreign to it. A QApplication
 * must exist before Run, which the global environment sees to.
 */
#include "platform/qt/QtLoop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"

namespace plat {
namespace {

// One application for the whole test program, as in the station.
class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // An application made elsewhere is left in place; m_app then stays null and TearDown has
    // nothing to destroy.
    if (QCoreApplication::instance())
      return;
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so they are
    // static rather than locals of SetUp.
    static int argc = 1;
    static char name[] = "plat_qt_tests";
    static char *argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<QCoreApplication> m_app;
};

// Registration happens during static initialization, so the environment is known before the tests
// are run.
[[maybe_unused]] const auto *const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment); // owned by GoogleTest

// Lies apart from the codes the tests quit with, so a timeout cannot pass for a result.
constexpr int kGuardCode = -999;

class QtLoopTest : public ::testing::Test {
protected:
  // Runs the loop; a test that never quits ends with kGuardCode instead of
  // hanging the suite.
  int RunGuarded(int guard_ms = 5000) {
    // The guard is a local: it dies when Run returns, so a late timeout cannot quit a following
    // Run of the same test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] { m_loop.Quit(kGuardCode); });
    guard.start(guard_ms);
    return m_loop.Run();
  }
  // The window quits with the wParam of the awaited message, so the sender picks the code the test
  // expects: posting 4 makes Run return 4.
  WindowId QuitOn(uint32_t message) {
    return m_loop.CreateWindow([this, message](WindowId, uint32_t m, WParam wp, LParam) {
      if (m == message)
        m_loop.Quit(static_cast<int>(wp));
      return LResult{0};
    });
  }

  QtLoop m_loop;
};

TEST_F(QtLoopTest, PostedMessagesArriveInOrderAndQuitEndsRunWithItsCode) {
  std::vector<WParam> seen;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam wp, LParam) {
    seen.push_back(wp);
    if (m == kWmApp)
      m_loop.Quit(7);
    return LResult{0};
  });
  // A post to a window already destroyed must be refused at once, not queued and dropped later.
  WindowId gone = m_loop.CreateWindow([](WindowId, uint32_t, WParam, LParam) { return LResult{0}; });
  m_loop.DestroyWindow(gone);
  EXPECT_FALSE(m_loop.PostMessage(gone, kWmUser, 0, 0));
  for (WParam i = 1; i <= 3; ++i)
    m_loop.PostMessage(w, kWmUser, i, 0);
  m_loop.PostMessage(w, kWmApp, 4, 0);
  EXPECT_EQ(RunGuarded(), 7);
  EXPECT_EQ(seen, (std::vector<WParam>{1, 2, 3, 4}));
}

// Quit(3) raises the pending flag and also queues a call. The first Run takes the flag and returns
// 3 without entering Qt's loop; the queued call runs inside the second Run, finds the flag down
// and does nothing, so that Run lasts until 4 arrives.
TEST_F(QtLoopTest, QuitBeforeRunEndsOnlyTheNextRun) {
  m_loop.Quit(3);
  EXPECT_EQ(RunGuarded(), 3);
  WindowId w = QuitOn(kWmUser);
  m_loop.PostMessage(w, kWmUser, 4, 0);
  EXPECT_EQ(RunGuarded(), 4) << "the earlier Quit is spent";
}

TEST_F(QtLoopTest, QuitInsideANestedRunEndsBothRuns) {
  std::vector<int> inner_codes;
  WindowId w = m_loop.CreateWindow([&](WindowId self, uint32_t m, WParam, LParam) {
    if (m == kWmUser) {
      // Posted before the inner Run starts, so it is the inner loop that delivers it and calls
      // Quit(2) at depth 2.
      m_loop.PostMessage(self, kWmUser + 1, 0, 0);
      inner_codes.push_back(m_loop.Run()); // a modal loop
    } else {
      m_loop.Quit(2);
    }
    return LResult{0};
  });
  m_loop.PostMessage(w, kWmUser, 0, 0);
  EXPECT_EQ(RunGuarded(), 2);
  EXPECT_EQ(inner_codes, (std::vector<int>{2}));
}

// The elapsed time leaves the loop as the quit code. Killing timer 1 at its third tick leaves
// timer 2 as the one still counted.
TEST_F(QtLoopTest, TimersTickWithTheirIdsAndNeverEarly) {
  const uint64_t start = GetClock().TickMs();
  int fast_ticks = 0;
  std::vector<WParam> ids;
  WindowId w = m_loop.CreateWindow([&](WindowId self, uint32_t m, WParam id, LParam lp) {
    if (m != kWmTimer)
      return LResult{0};
    EXPECT_EQ(lp, 0);
    ids.push_back(id);
    if (id == 1 && ++fast_ticks == 3) {
      m_loop.KillTimer(self, 1);
      m_loop.Quit(static_cast<int>(GetClock().TickMs() - start));
    }
    return LResult{0};
  });
  ASSERT_TRUE(m_loop.SetTimer(w, 1, 20));
  ASSERT_TRUE(m_loop.SetTimer(w, 2, 25));
  const int elapsed = RunGuarded();
  ASSERT_NE(elapsed, kGuardCode);
  // Three periods of 20 ms: a tick before its due time would bring the sum under 60.
  EXPECT_GE(elapsed, 60);
  EXPECT_EQ(fast_ticks, 3);
  for (WParam id : ids)
    EXPECT_TRUE(id == 1 || id == 2) << id;
  EXPECT_EQ(m_loop.TimerCount(), 1u);
}

// The worker has finished before Run starts, so the timer must be picked up by the queued Rearm or
// by the one Run does itself.
TEST_F(QtLoopTest, TimerSetFromAnotherThreadIsArmed) {
  WindowId w = QuitOn(kWmTimer); // quits with the timer id
  std::thread worker([&] { m_loop.SetTimer(w, 126, 10); });
  worker.join();
  EXPECT_EQ(RunGuarded(), 126);
}

// Two connected non-blocking stream sockets, closed together; the loop watches one end and the
// test writes to the other.
class SocketPair {
public:
  SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, m_fds), 0); }
  ~SocketPair() {
    close(m_fds[0]);
    close(m_fds[1]);
  }
  int ours() const { return m_fds[0]; }
  int peer() const { return m_fds[1]; }

private:
  int m_fds[2] = {-1, -1};
};

TEST_F(QtLoopTest, ReadableSocketCallsBackOnTheLoop) {
  SocketPair pair;
  std::string received;
  m_loop.WatchSocket(pair.ours(), kSocketReadable, [&](int fd, uint32_t events) {
    EXPECT_EQ(events, static_cast<uint32_t>(kSocketReadable));
    char buf[64];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
      received.append(buf, static_cast<size_t>(n));
    // A stream may hand over the four bytes in pieces, so they are gathered until complete.
    if (received.size() >= 4)
      m_loop.Quit(static_cast<int>(received.size()));
  });
  std::thread writer([&] { ASSERT_EQ(write(pair.peer(), "PING", 4), 4); });
  EXPECT_EQ(RunGuarded(), 4);
  writer.join();
  EXPECT_EQ(received, "PING");
}

TEST_F(QtLoopTest, WriteWatchStopsOnceOnlyReadsAreWatched) {
  SocketPair pair;
  const int fd = pair.ours();
  int writable_calls = 0;
  m_loop.WatchSocket(fd, kSocketReadable | kSocketWritable, [&](int, uint32_t events) {
    if (events & kSocketWritable)
      ++writable_calls;
    // Connected: from now on only reads matter; the next read ends the test.
    m_loop.WatchSocket(fd, kSocketReadable, [&](int, uint32_t) { m_loop.Quit(writable_calls); });
  });
  // The test runs on the loop thread, so the notifiers are armed before WatchSocket returns.
  EXPECT_EQ(m_loop.ArmedEvents(fd), static_cast<uint32_t>(kSocketReadable | kSocketWritable));
  // Enough real time for a write notifier left enabled to fire many times.
  QTimer later;
  later.setSingleShot(true);
  QObject::connect(&later, &QTimer::timeout, [&] { ASSERT_EQ(write(pair.peer(), "x", 1), 1); });
  later.start(30);
  EXPECT_EQ(RunGuarded(), 1);
  // A write notifier left on would keep the loop busy without calling back.
  EXPECT_EQ(m_loop.ArmedEvents(fd), static_cast<uint32_t>(kSocketReadable));
  // An unwatched descriptor keeps its notifiers but disabled, which ArmedEvents must report as 0.
  m_loop.UnwatchSocket(fd);
  EXPECT_EQ(m_loop.ArmedEvents(fd), 0u);
}

TEST_F(QtLoopTest, PostsAndSendsFromWorkerThreads) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  const std::thread::id loop_thread = std::this_thread::get_id();
  // Plain variables suffice, because the procedure is expected to run on the loop thread alone,
  // which the flag below verifies.
  int delivered = 0;
  bool all_on_loop_thread = true;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam wp, LParam) -> LResult {
    all_on_loop_thread = all_on_loop_thread && std::this_thread::get_id() == loop_thread;
    if (m == kWmApp)
      return static_cast<LResult>(wp) + 1; // sent
    if (m == kWmApp + 1)
      m_loop.Quit(delivered);
    else
      ++delivered;
    return 0;
  });
  std::atomic<LResult> sent_result{0};
  std::thread feeder([&] {
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
      workers.emplace_back([&] {
        for (int i = 0; i < kPerThread; ++i)
          m_loop.PostMessage(w, kWmUser, 0, 0);
      });
    }
    // SendMessage waits for its answer (41 + 1 = 42), so it is made from the feeder while the main
    // thread is in Run.
    sent_result = m_loop.SendMessage(w, kWmApp, 41, 0);
    for (auto &th : workers)
      th.join();
    // Posted after the workers are joined, so it queues behind all 4 * 200 = 800 posts and the
    // count is complete when it quits.
    m_loop.PostMessage(w, kWmApp + 1, 0, 0);
  });
  EXPECT_EQ(RunGuarded(), kThreads * kPerThread);
  feeder.join();
  EXPECT_EQ(sent_result.load(), 42);
  EXPECT_TRUE(all_on_loop_thread);
}

// The exception must be counted as one fault and the next message still delivered, so Run ends
// with 11.
TEST_F(QtLoopTest, AThrowingProcedureDoesNotStopTheLoop) {
  WindowId bad = m_loop.CreateWindow(
      [](WindowId, uint32_t, WParam, LParam) -> LResult { throw std::runtime_error("bad report"); });
  WindowId quitter = QuitOn(kWmUser);
  m_loop.PostMessage(bad, kWmUser, 0, 0);
  m_loop.PostMessage(quitter, kWmUser, 11, 0);
  EXPECT_EQ(RunGuarded(), 11);
  EXPECT_EQ(m_loop.FaultCount(), 1u);
}

TEST_F(QtLoopTest, RunRefusesAnotherThread) {
  int code = 0;
  std::thread other([&] { code = m_loop.Run(); });
  other.join();
  EXPECT_EQ(code, -1);
}

} // namespace
} // namespace plat
