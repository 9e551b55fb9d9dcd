#include "libdov/session/SockFlop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "libdov/log/BugOut.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/testing/ScopedWsaStartup.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

class Transport : public SockFlop {
public:
  explicit Transport(SessionRegistry &registry) : SockFlop(registry) {}
  void SetNumbers(int32_t last, int32_t resume) {
    SetLastAcceptedNumber(last);
    SetResumeNumber(resume);
  }
  void SetHost(const char *host) { Connect(host, "label", "TRADER1", "pw"); }
  void MarkPingOutstanding() { SetPingOutstanding(true); }

protected:
  int onData(const char *, int, int32_t) override { return 0; }
};

class SockFlopTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(4);
    CreateBugFileIfMissing();
  }
  testkit::StationEnv m_env;
  SessionRegistry m_registry;
};

TEST_F(SockFlopTest, SwitchingServersRewindsFromTheHighestPointReached) {
  struct Case {
    int32_t last;
    int32_t resume;
    int32_t expected_resume;
    int32_t expected_last;
  } cases[] = {
      {5000, 5001, 2501, 5000}, // rewind 2500: half the day
      {700, 701, 1, 0},         // rewind 1000 reaches back past the start
      {0, 0, 1, 0},
      {1499, 1500, 500, 1499},  // at 1500: rewind 1000
      {5999, 6000, 3000, 5999}, // at 6000: rewind 3000
      {799, 800, 1, 0},         // at 800: rewind 1000, from the first message
  };
  for (const Case &c : cases) {
    Transport t(m_registry);
    t.SetHost("primary");
    t.SetBackUpServer("backup");
    t.SetNumbers(c.last, c.resume);
    t.ChangeServers();
    EXPECT_EQ(t.GetResumeNumber(), c.expected_resume) << c.last;
    EXPECT_EQ(t.GetLastAcceptedNumber(), c.expected_last) << c.last;
  }
  Transport t(m_registry);
  t.SetHost("primary");
  t.SetBackUpServer("backup");
  t.SetNumbers(5000, 5001);
  t.ChangeServers(1000);
  EXPECT_EQ(t.GetHighestResumeNumber(), 5001);
  EXPECT_EQ(t.GetResumeNumber(), 4001);
  // A second switch starts again from the highest point, not from 4001.
  t.SetNumbers(0, 3000);
  t.ChangeServers(1000);
  EXPECT_EQ(t.GetResumeNumber(), 4001);
}

TEST_F(SockFlopTest, SwitchingServersAfterMidnightDoesNotRewindFromYesterday) {
  // 2026-03-12 23:59:50 in New York (daylight time, UTC-4).
  m_env.clock.SetUtc(plat::SystemTime{2026, 3, 0, 13, 3, 59, 50, 0});
  Transport t(m_registry);
  t.SetHost("primary");
  t.SetBackUpServer("backup");
  t.SetNumbers(5000, 5001);
  t.ChangeServers(1000);
  ASSERT_EQ(t.GetHighestResumeNumber(), 5001);
  m_env.clock.AdvanceMs(20'000);
  // The next opening falls on the new day; the router numbers from 1 again.
  t.open("QUEUE");
  EXPECT_EQ(t.GetLastAcceptedNumber(), 0);
  t.SetNumbers(300, 301);
  t.ChangeServers(1000);
  EXPECT_EQ(t.GetResumeNumber(), 1);
  EXPECT_EQ(t.GetLastAcceptedNumber(), 0);
}

TEST_F(SockFlopTest, ResumeAndRewindNeverOverflow) {
  Transport t(m_registry);
  t.SetHost("primary");
  t.SetNumbers(2147483647, 0);
  t.Close(); // the resume rule: past the last number, from 1 again
  EXPECT_EQ(t.GetResumeNumber(), 1);
  EXPECT_EQ(t.GetLastAcceptedNumber(), 0);

  Transport u(m_registry);
  u.SetHost("primary");
  u.SetBackUpServer("backup");
  u.SetNumbers(2147483647, 0);
  u.ChangeServers(); // rewinds half of 2^31
  EXPECT_EQ(u.GetResumeNumber(), 1073741824);
  u.SetNumbers(0, 5);
  u.ChangeServers(INT32_MIN);
  EXPECT_EQ(u.GetResumeNumber(), 1);
  EXPECT_EQ(u.GetLastAcceptedNumber(), 0);
}

TEST_F(SockFlopTest, ServersRotate) {
  Transport t(m_registry);
  t.SetHost("A");
  t.ChangeServers(); // no backup: nothing happens
  EXPECT_EQ(t.GetHost(), "A");
  t.SetBackUpServer("B");
  t.SetSecondaryBackUpServer("C");
  t.ChangeServers();
  EXPECT_EQ(t.GetHost(), "B");
  EXPECT_EQ(t.GetBackUpServer(), "C");
  EXPECT_EQ(t.GetSecondaryBackUpServer(), "A");
  t.ChangeServers();
  EXPECT_EQ(t.GetHost(), "C");
  t.ChangeServers();
  EXPECT_EQ(t.GetHost(), "A");

  Transport two(m_registry);
  two.SetHost("A");
  two.SetBackUpServer("B");
  two.ChangeServers();
  EXPECT_EQ(two.GetHost(), "B");
  EXPECT_EQ(two.GetBackUpServer(), "A");
}

TEST_F(SockFlopTest, FailedLookupsAreRetriedOrRotated) {
  plat::ManualLoop loop(m_env.clock);
  plat::SetLoop(&loop);
  const plat::WindowId window =
      loop.CreateWindow([](plat::WindowId, uint32_t, plat::WParam, plat::LParam) { return 0; });
  {
    Transport t(m_registry);
    ASSERT_EQ(t.Initialize(window), 0);
    t.SetHost("127.0.0.1");
    const plat::LookupHandle first = t.GetPendingLookup();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(t.OnHostLookup(first + 1000, 0), 0); // not ours
    EXPECT_EQ(t.OnHostLookup(first, plat::MakeSelectReply(0, plat::kWsaHostNotFound)), 1);
    plat::CancelAsyncRequest(first); // the real lookup must not outlive the loop
    EXPECT_EQ(t.GetState(), SockFlop::kLookupFailed);
    m_env.clock.AdvanceMs(30'000);
    t.OnTimer();
    EXPECT_EQ(t.GetState(), SockFlop::kLookupFailed);
    m_env.clock.AdvanceMs(1'500);
    t.OnTimer();
    EXPECT_EQ(t.GetState(), SockFlop::kRetryLookup);
    EXPECT_NE(t.GetPendingLookup(), first);
    t.Shutdown();
  }
  {
    Transport t(m_registry);
    ASSERT_EQ(t.Initialize(window), 0);
    t.SetBackUpServer("127.0.0.2");
    t.SetHost("127.0.0.1");
    const plat::LookupHandle first = t.GetPendingLookup();
    EXPECT_EQ(t.OnHostLookup(first, plat::MakeSelectReply(0, plat::kWsaHostNotFound)), 1);
    plat::CancelAsyncRequest(first);
    EXPECT_EQ(t.GetState(), SockFlop::kBroken);
    m_env.clock.AdvanceMs(31'000);
    t.OnTimer();
    EXPECT_EQ(t.GetHost(), "127.0.0.2");
    EXPECT_EQ(t.GetBackUpServer(), "127.0.0.1");
    t.Shutdown();
  }
  loop.DestroyWindow(window);
  loop.RunPending();
  plat::SetLoop(nullptr);
}

TEST_F(SockFlopTest, ALoggedOffSessionStaysClosedThoughAPingWasUnanswered) {
  plat::ManualLoop loop(m_env.clock);
  plat::SetLoop(&loop);
  const plat::WindowId window =
      loop.CreateWindow([](plat::WindowId, uint32_t, plat::WParam, plat::LParam) { return 0; });
  for (bool shutdown : {false, true}) {
    Transport t(m_registry);
    ASSERT_EQ(t.Initialize(window), 0);
    t.SetHost("127.0.0.1");
    t.MarkPingOutstanding();
    if (shutdown) {
      t.Shutdown();
    } else {
      t.Close();
    }
    ASSERT_EQ(t.GetState(), SockFlop::kClosed);
    // The liveness probe watches a live connection; a closed one must not be
    // dropped into the reconnect path.
    m_env.clock.AdvanceMs(61'000);
    t.OnTimer();
    m_env.clock.AdvanceMs(31'000);
    t.OnTimer();
    EXPECT_EQ(t.GetState(), SockFlop::kClosed) << (shutdown ? "shutdown" : "close");
    EXPECT_FALSE(t.IsPingOutstanding());
  }
  loop.DestroyWindow(window);
  loop.RunPending();
  plat::SetLoop(nullptr);
}

TEST_F(SockFlopTest, LogonTextsLongerThanTheirFieldAreRefusedNotCut) {
  const std::string fits(FlipFlop::kIdLength, 'p');
  const std::string too_long(FlipFlop::kIdLength + 1, 'q');
  struct Case {
    std::string user, password;
    bool connects;
    const char *what;
  } cases[] = {
      {"TRADER1", fits, true, ""},
      {"TRADER1", too_long, false, "the password of 64 characters does not fit the logon field of 63 characters"},
      {too_long, "pw", false, "the user id of 64 characters does not fit the logon field of 63 characters"},
  };
  for (const Case &c : cases) {
    Transport t(m_registry);
    EXPECT_EQ(t.Connect("primary", "label", c.user.c_str(), c.password.c_str()), c.connects) << c.what;
    EXPECT_EQ(t.GetHost(), c.connects ? "primary" : "") << c.what;
    if (!c.connects) {
      EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), ::testing::HasSubstr(c.what));
    }
  }
  // Only lengths reach the trace.
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), ::testing::Not(::testing::HasSubstr(too_long)));
}

TEST_F(SockFlopTest, StartWithoutSocketsFails) {
  plat::ScopedWsaStartup startup(10091);
  Transport t(m_registry);
  EXPECT_EQ(t.Initialize(1), 10091);
  EXPECT_EQ(t.GetState(), SockFlop::kNotInitialised);
  startup.Set(0, 2);
  EXPECT_EQ(t.Initialize(1), -1);
  startup.Set(0);
  EXPECT_EQ(t.Initialize(1), 0);
  EXPECT_EQ(t.GetState(), SockFlop::kReady);
  EXPECT_EQ(t.SocketSend("#$FF0012PING", 12), -1); // no socket
}

} // namespace
} // namespace dov
