/*
 * Drives CSockFrame and LSock through a ManualLoop and real loopback sockets. RecordingSock logs
 * its callbacks as strings, so the tests can check both which handlers ran and in what order. The
 * socket tests set frame, address or host name, and port, start the connect, and then run the loop
 * until the state or the log shows the expected result. The text tests at the end need neither
 * loop nor frame.
 */
#include "libdov/net/SockFrame.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/net/LSock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/WinSock.h"
#include "tests/testkit/Loopback.h"

namespace dov {

namespace {

using testkit::RawListener;

class RecordingSock : public LSock {
public:
  std::vector<std::string> calls;
  void OnTimerHook() override { calls.push_back("timer"); }
  void OnStateChanged() override { calls.push_back("state " + std::to_string(GetState())); }
  void OnRead(int error) override { calls.push_back("read " + std::to_string(error)); }
  // The entry is logged before the base handler runs, so "connect" stands ahead of the state
  // changes that handler causes.
  void OnConnect(int error) override {
    calls.push_back("connect " + std::to_string(error));
    LSock::OnConnect(error);
  }
  using LSock::m_window;
};

class SockFrameTest : public ::testing::Test {
protected:
  SockFrameTest() {
    // The loop has to be installed first, because Create takes it from GetLoop and fails without
    // one.
    plat::SetLoop(&m_loop);
    m_frame.Create();
  }
  ~SockFrameTest() override {
    // The window goes before the loop is cleared: DestroyWindow compares its loop with GetLoop and
    // would return false without destroying anything.
    m_frame.DestroyWindow();
    plat::ClearLoop(&m_loop);
  }
  bool RunUntil(const std::function<bool()> &done) { return m_loop.RunUntil(done, 60'000); }

  plat::ManualLoop m_loop;
  // Declared after m_loop, so it is destroyed first, while the loop object still exists.
  CSockFrame m_frame;
};

TEST_F(SockFrameTest, TimerTickWithNoHooksDoesNothing) {
  ASSERT_TRUE(m_loop.SetTimer(m_frame.GetSafeHwnd(), CSockFrame::kFrameTimerId, 100));
  // A 100 ms period over 300 ms gives 300 / 100 = 3 timer messages.
  EXPECT_EQ(3u, m_loop.AdvanceMs(300));
}

TEST_F(SockFrameTest, TimerTickWalksTheHooksInOrderAndToleratesRemoval) {
  RecordingSock first;
  RecordingSock second;
  m_frame.AddTimerHook(&first);
  m_frame.AddTimerHook(&second);
  // Timer id 111 is not the frame's own 108; the hooks still run because OnTimer ignores the id.
  m_loop.SendMessage(m_frame.GetSafeHwnd(), plat::kWmTimer, 111, 0);
  EXPECT_EQ((std::vector<std::string>{"timer"}), first.calls);
  EXPECT_EQ((std::vector<std::string>{"timer"}), second.calls);
  m_frame.RemoveTimerHook(&first);
  m_loop.SendMessage(m_frame.GetSafeHwnd(), plat::kWmTimer, 108, 0);
  // The removed hook keeps its single entry from the first tick, while the other one now has two.
  EXPECT_EQ(1u, first.calls.size());
  EXPECT_EQ(2u, second.calls.size());
}

TEST_F(SockFrameTest, DestroyWindowKillsTheFrameTimerFirst) {
  ASSERT_TRUE(m_loop.SetTimer(m_frame.GetSafeHwnd(), CSockFrame::kFrameTimerId, 100));
  const plat::WindowId window = m_frame.GetSafeHwnd();
  EXPECT_TRUE(m_frame.DestroyWindow());
  EXPECT_FALSE(m_loop.IsWindow(window));
  // A timer count of zero shows that the timer was killed along with the window.
  EXPECT_EQ(0u, m_loop.TimerCount());
}

TEST_F(SockFrameTest, SocketEventsReachTheRegisteredSocket) {
  RawListener listener;
  RecordingSock sock;
  sock.SetFrame(&m_frame);
  sock.SetAddress(plat::kInaddrLoopback);
  sock.SetPort(listener.port());
  sock.ConnectClient();
  EXPECT_EQ(LSock::kWaitingForConnect, sock.GetState());
  const int peer = listener.AcceptOne();
  ASSERT_TRUE(RunUntil([&] { return sock.GetState() == LSock::kConnected; }));
  ASSERT_EQ(1, send(peer, "x", 1, 0));
  ASSERT_TRUE(RunUntil([&] { return sock.calls.back() == "read 0"; }));
  std::string text;
  sock.GetStateText(text);
  EXPECT_EQ("Connected to       127.0.0.1 (" + std::to_string(listener.port()) + ") ", text);
  close(peer);
}

TEST_F(SockFrameTest, RefusedConnectClosesAndWaitsForARetry) {
  uint16_t port = 0;
  {
    // The listener lives just for this block; its port number is kept for a connect that should be
    // refused.
    RawListener gone;
    port = gone.port();
  }
  RecordingSock sock;
  sock.SetFrame(&m_frame);
  sock.SetAddress(plat::kInaddrLoopback);
  sock.SetPort(port);
  sock.ConnectClient();
  ASSERT_TRUE(RunUntil([&] { return sock.GetState() == LSock::kConnectRetryPending; }));
  // The last log entry belongs to the change to the retry state, so the connect error is looked
  // for one place before it.
  EXPECT_EQ("connect " + std::to_string(plat::kWsaEConnRefused), sock.calls[sock.calls.size() - 2]);
  EXPECT_EQ(plat::kInvalidSocket, sock.GetSocket());
}

TEST_F(SockFrameTest, OtherSocketsAndUnknownEventsAreRefused) {
  RecordingSock sock;
  EXPECT_EQ(1, sock.OnLSocket(4242, plat::MakeSelectReply(plat::kFdRead, 0)));
  // A new LSock holds kInvalidSocket, so passing that value gets past the socket comparison and
  // leaves the event number 1024 as the reason for refusal.
  EXPECT_EQ(1, sock.OnLSocket(plat::kInvalidSocket, plat::MakeSelectReply(1024, 0)));
  EXPECT_EQ(0, sock.OnLSocket(plat::kInvalidSocket, plat::MakeSelectReply(plat::kFdRead, 7)));
  EXPECT_EQ((std::vector<std::string>{"read 7"}), sock.calls);
}

TEST_F(SockFrameTest, AnsweredHostLookupConnects) {
  RawListener listener;
  RecordingSock sock;
  sock.SetFrame(&m_frame);
  sock.SetPort(listener.port());
  ASSERT_EQ(0, sock.GetHost("127.0.0.1"));
  EXPECT_EQ(LSock::kWaitingForGetHost, sock.GetState());
  ASSERT_TRUE(RunUntil([&] { return sock.GetState() != LSock::kWaitingForGetHost; }));
  EXPECT_EQ(plat::kInaddrLoopback, sock.GetAddress());
  EXPECT_EQ(LSock::kWaitingForConnect, sock.GetState());
  const int peer = listener.AcceptOne();
  ASSERT_TRUE(RunUntil([&] { return sock.GetState() == LSock::kConnected; }));
  close(peer);
}

TEST_F(SockFrameTest, FailedHostLookupFallsBackToTheComputersOwnName) {
  RecordingSock sock;
  sock.SetFrame(&m_frame);
  ASSERT_EQ(0, sock.GetHost("nonexistent.invalid"));
  // GetHost has already logged its own state change, so the index of the first later entry is
  // remembered here.
  const size_t before = sock.calls.size();
  // The fall-back look-up reports the same waiting state once more.
  ASSERT_TRUE(RunUntil([&] { return sock.calls.size() > before; }));
  EXPECT_EQ("state " + std::to_string(LSock::kWaitingForGetHost), sock.calls[before]);
}

TEST(LSockStateTextTest, EveryStateHasItsText) {
  // State 8 is left out because its text also carries address and port. 0 and 14 lie just outside
  // the enum on either side and must both give "Other".
  const struct {
    int state;
    const char *text;
  } cases[] = {{1, "Never Initialized"},
               {2, "uninit"},
               {3, "Socket created "},
               {4, "listening"},
               {5, "waiting for getService"},
               {6, "waiting for getHost"},
               {7, "waiting for Connect"},
               {9, "Closing"},
               {10, "Closed"},
               {11, "Connect Retry Pending"},
               {12, "Dead"},
               {13, "DeadProxy"},
               {0, "Other"},
               {14, "Other"}};
  LSock sock;
  for (const auto &c : cases) {
    sock.SetState(c.state);
    std::string text;
    sock.GetStateText(text);
    EXPECT_EQ(c.text, text) << c.state;
  }
}

TEST(LSockStateTextTest, ConnectedPadsTheAddressToFifteen) {
  LSock sock;
  sock.SetState(LSock::kConnected);
  sock.SetAddress(0x0A000001);
  sock.SetPort(2456);
  std::string text;
  sock.GetStateText(text);
  EXPECT_EQ("Connected to        10.0.0.1 (2456) ", text);
}

} // namespace

} // namespace dov
