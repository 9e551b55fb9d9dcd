/*
 * Runs the gateway thread against a fake gateway and checks what comes back to the main thread,
 * first through a bare recording window, then through the stock quote processor that owns such a
 * thread. Requests go in through the thread's message queue and answers arrive as window messages
 * when the test pumps its manual loop. The threaded tests therefore post or raise something, wait
 * for a count or a condition, and only then compare state. Both fixtures install the loop before
 * the object under test exists and destroy that object before the loop is cleared.
 */
#include "app/marketdata/feeds/QuoteGateway.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeActivGateway.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One kMsgQuoteGateway message as the window got it: the code from the first message parameter,
// the value from the second.
struct Reply {
  int code;
  int64_t value;
  bool operator==(const Reply &) const = default;
};
// googletest finds this by its name and parameter type, so a failed comparison prints codes and
// values instead of raw bytes.
void PrintTo(const Reply &r, std::ostream *os) { *os << "{" << r.code << ", " << r.value << "}"; }

// Waits in real time for what the gateway thread does. Virtual time stands
// still meanwhile: the test clock is not meant to be moved while another
// thread reads it (the gateway thread does, when it logs).
bool WaitInRealTime(plat::ManualLoop &loop, const std::function<bool()> &done) {
  // The bound on rounds turns an answer that never comes into a failed assertion instead of a
  // hanging test.
  for (int i = 0; i < 10000; ++i) {
    // Pending messages run before the condition is asked, so an answer already queued counts in
    // this round.
    loop.RunPending();
    if (done())
      return true;
    loop.PollSockets(2);
  }
  return false;
}

// The gateway thread against a recording main window.
class GatewayThreadTest : public ::testing::Test {
protected:
  GatewayThreadTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    // The handler appends to m_replies without a lock, so it has to run on the thread that pumps
    // the loop and reads the vector.
    m_window = m_loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
      if (message == kMsgQuoteGateway)
        m_replies.push_back({static_cast<int>(w), static_cast<int64_t>(l)});
      return plat::LResult{0};
    });
  }
  ~GatewayThreadTest() override {
    // The thread posts to m_loop and m_window, so its owner has to go while both still exist.
    m_gateway.reset();
    plat::ClearLoop(&m_loop);
  }
  // Without an object the factory is empty, which is how a program with no gateway on its platform
  // looks to the thread.
  void Start(bool withObject) {
    m_gateway = std::make_unique<CActivQuoteGwyObj>(withObject ? m_fake.Factory() : ActivGatewayFactory{},
                                                    GatewayReplyTarget{&m_loop, m_window});
    ASSERT_TRUE(m_gateway->Start());
  }
  void Post(int code, int64_t value = 0) { m_gateway->PostThreadMessage(kMsgQuoteGateway, code, value); }
  // The count is the total since the test began, because m_replies is not cleared between steps.
  bool WaitReplies(size_t count) {
    return WaitInRealTime(m_loop, [&] { return m_replies.size() >= count; });
  }

  // Declared first because m_loop takes its clock in the constructor.
  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  plat::WindowId m_window = 0;
  std::vector<Reply> m_replies;
  FakeActivGateway m_fake;
  std::unique_ptr<CActivQuoteGwyObj> m_gateway;
};

TEST(GatewayStatusTest, OnlyIntegersAreStatusesEverythingElseIsFailure) {
  const struct {
    GatewayStatusValue value;
    int32_t status;
  } cases[] = {
      {int32_t{10}, 10},
      {int32_t{-7}, -7},
      {int64_t{32}, 32},
      {int64_t{0x500000021}, 33}, // the low 32 bits of a 64-bit number
      {std::string("10"), kGatewayStatusFailed},
      {3.0, kGatewayStatusFailed},
      {std::monostate{}, kGatewayStatusFailed},
  };
  // Taken by reference, since the failure text works out the index from the element's address
  // within the array.
  for (const auto &c : cases)
    EXPECT_EQ(CActivQuoteGwyObj::StatusOf(c.value), c.status) << "case index " << (&c - cases);
}

TEST_F(GatewayThreadTest, WithoutAGatewayObjectRequestsAreAnsweredAtOnceWithNothingStored) {
  Start(false);
  m_gateway->SetLocation("TOR1");
  Post(kGatewayLogin);
  Post(kGatewaySetPort, 2457);
  Post(kGatewayLogout);
  // Three requests but two answers: a logout is carried out without a reply.
  ASSERT_TRUE(WaitReplies(2));
  EXPECT_EQ(m_replies, (std::vector<Reply>{{kGatewayLoginDone, 0}, {kGatewayPortReady, 0}}));
  EXPECT_EQ(m_gateway->GetStatus(), kGatewayStatusFailed);
  EXPECT_EQ(m_gateway->GetLocalPort(), 0);
  EXPECT_EQ(m_gateway->GetLocation(), "TOR1");
  EXPECT_EQ(m_gateway->GetLocationList(), "");
  m_gateway->PostQuit();
  // Quitting adds a third message, which is the owner's sign that the thread is done.
  ASSERT_TRUE(WaitReplies(3));
  EXPECT_EQ(m_replies.back(), (Reply{kGatewayThreadEnded, 0}));
  EXPECT_TRUE(m_gateway->HasEnded());
  EXPECT_FALSE(m_gateway->PostThreadMessage(kMsgQuoteGateway, kGatewayLogin, 0)) << "a thread that ended takes nothing";
}

TEST_F(GatewayThreadTest, LoginStoresTheLocationsAndThePortTheGatewayAnswers) {
  m_fake.SetLocations("TOR1,TOR2,MTL", "TOR2");
  m_fake.SetRelayPort(40001);
  Start(true);
  m_gateway->SetLocation("TOR1");
  m_gateway->SetUserName("jdoe");
  m_gateway->SetPassword("pw 1");
  Post(kGatewayLogin);
  Post(kGatewaySetPort, 2457);
  ASSERT_TRUE(WaitReplies(2));
  // Both replies carry 0 even though the port is 40001: a reply only says that a step is over, and
  // the results are read from the object.
  EXPECT_EQ(m_replies, (std::vector<Reply>{{kGatewayLoginDone, 0}, {kGatewayPortReady, 0}}));
  EXPECT_EQ(m_fake.LocationFile(), "ServiceLocation.ini");
  EXPECT_EQ(m_gateway->GetStatus(), kGatewayStatusCreated);
  ASSERT_EQ(m_fake.Logins().size(), 1u);
  EXPECT_EQ(m_fake.Logins()[0].location, "TOR1");
  EXPECT_EQ(m_fake.Logins()[0].userName, "jdoe");
  EXPECT_EQ(m_fake.Logins()[0].password, "pw 1");
  EXPECT_EQ(m_gateway->GetLocationList(), "TOR1,TOR2,MTL");
  // The login went out with TOR1, and the gateway's own choice, TOR2, then replaced it.
  EXPECT_EQ(m_gateway->GetLocation(), "TOR2");
  EXPECT_EQ(m_fake.PortsAsked(), std::vector<int32_t>{2457});
  EXPECT_EQ(m_gateway->GetLocalPort(), 40001);

  // A failed login is still answered, and leaves the location the caller set.
  m_fake.SetLoginResult(-5);
  m_fake.SetLocations("X", "Y");
  m_gateway->SetLocation("MTL");
  Post(kGatewayLogin);
  ASSERT_TRUE(WaitReplies(3));
  EXPECT_EQ(m_replies.back(), (Reply{kGatewayLoginDone, 0}));
  EXPECT_EQ(m_gateway->GetLocation(), "MTL");
  // The list is still that of the first login, so a failed login takes over neither the list "X"
  // nor the location "Y".
  EXPECT_EQ(m_gateway->GetLocationList(), "TOR1,TOR2,MTL");

  Post(kGatewayLogout);
  Post(99); // unknown codes do nothing
  m_gateway->PostQuit();
  // The four are login, port, the failed login and the end of the thread; neither the logout nor
  // code 99 adds one.
  ASSERT_TRUE(WaitReplies(4));
  // The one logout is the posted one, so quitting does not log out by itself.
  EXPECT_EQ(m_fake.Logouts(), 1);
  EXPECT_FALSE(m_fake.Advised()) << "the sink is taken off as the thread ends";
}

TEST_F(GatewayThreadTest, StatusEventsFromAnyThreadReachTheMainThreadInOrder) {
  Start(true);
  // The thread attaches its sink some time after Start returns, and an event raised earlier would
  // find no listener.
  ASSERT_TRUE(WaitInRealTime(m_loop, [&] { return m_fake.Advised(); }));
  std::thread other([&] { m_fake.RaiseStatus(int32_t{10}); });
  // Joining before the next event is raised fixes the order that the comparison below relies on.
  other.join();
  m_fake.RaiseStatus(std::string("logged in"));
  m_fake.RaiseStatus(int64_t{32});
  ASSERT_TRUE(WaitReplies(3));
  // The text in the middle arrives as 33, the failure status, and the later 32 replaces it as the
  // stored status.
  EXPECT_EQ(m_replies, (std::vector<Reply>{{kGatewayStatus, 10}, {kGatewayStatus, 33}, {kGatewayStatus, 32}}));
  EXPECT_EQ(m_gateway->GetStatus(), 32);
}

TEST_F(GatewayThreadTest, HandlersCalledOffTheGatewayThreadDoNothing) {
  Start(true);
  ASSERT_TRUE(WaitInRealTime(m_loop, [&] { return m_fake.Advised(); }));
  // These four calls come from the test's own thread, whereas the handlers act only on the gateway
  // thread.
  m_gateway->LoginToActiv("TOR1", "jdoe", "pw");
  m_gateway->OpenLocalPort(2457);
  m_gateway->OnStatusChanged(int32_t{10});
  m_gateway->OnGatewayRequest(kGatewayLogout, 0);
  // A request through the queue marks the point where the thread caught up.
  Post(kGatewaySetPort, 1);
  ASSERT_TRUE(WaitReplies(1));
  // Exactly one reply: had the direct status call worked, a kGatewayStatus message with 10 would
  // stand before it.
  EXPECT_EQ(m_replies, (std::vector<Reply>{{kGatewayPortReady, 0}}));
  EXPECT_TRUE(m_fake.Logins().empty());
  EXPECT_EQ(m_fake.Logouts(), 0);
  EXPECT_EQ(m_gateway->GetStatus(), kGatewayStatusCreated);
}

TEST_F(GatewayThreadTest, TheGatewayPasswordNeverReachesTheTraceLog) {
  dov::ScopedBugOut bugOut;
  dov::SetBugOutTraceLevel(9);
  dov::CreateBugFileIfMissing();
  // A refused login makes the thread write about the login, the moment when a password could slip
  // into the text.
  m_fake.SetLoginResult(-1);
  Start(true);
  m_gateway->SetUserName("jdoe");
  m_gateway->SetPassword("Zq9#secret");
  Post(kGatewayLogin);
  m_gateway->PostQuit();
  ASSERT_TRUE(WaitReplies(2));
  // The file is read only after the thread has finished, so no line can still be on its way.
  m_gateway->Join();
  const std::string path = dov::GetBugFilePath();
  ASSERT_FALSE(path.empty());
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  // Finding this line proves that logging was on and the right file was read; without it the next
  // check would pass on an empty log.
  EXPECT_NE(text.str().find("Failed to Login to Activ, hr=-1"), std::string::npos);
  EXPECT_EQ(text.str().find("Zq9#secret"), std::string::npos);
}

// ---- the stock quote processor's side ----

class GatewayControlTest : public ::testing::Test {
protected:
  GatewayControlTest() : m_loop(m_env.clock) {
    // No reply target is given to the processor, so it makes its own window on the program's loop,
    // which must be in place by then.
    plat::SetLoop(&m_loop);
    dov::WriteIniString("Router", "UseActiv", "1");
    dov::WriteIniString("Router", "ActivHost", "127.0.0.1");
    dov::WriteIniString("Router", "ActivQuotePortNumber", "2460");
    m_processor = std::make_unique<CStockQuoteProcessor>(m_host);
    m_processor->SetGatewayFactory(m_fake.Factory());
    m_processor->SetActivCredentials("jdoe", "pw");
  }
  ~GatewayControlTest() override {
    m_processor.reset();
    plat::ClearLoop(&m_loop);
  }
  bool Until(const std::function<bool()> &done) { return WaitInRealTime(m_loop, done); }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeStockQuoteHost m_host;
  FakeActivGateway m_fake;
  std::unique_ptr<CStockQuoteProcessor> m_processor;
};

TEST_F(GatewayControlTest, UseActivOffStartsNoThread) {
  // Written after the processor was built, so this passes only if the setting is read when the
  // gateway is started.
  dov::WriteIniString("Router", "UseActiv", "0");
  m_processor->StartActivGateway("TOR1");
  EXPECT_EQ(m_processor->GetActivGateway(), nullptr);
  EXPECT_EQ(m_fake.Created(), 0);
}

TEST_F(GatewayControlTest, StartLogsInTakesTheLocationsAndOpensTheRelaySession) {
  m_fake.SetLocations("TOR1,TOR2,", "TOR2");
  m_fake.SetRelayPort(41234);
  m_processor->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return !m_processor->GetActivSessionName().empty(); }));
  // The session uses the port the gateway answered, 41234, not the 2460 from the settings, which
  // is only what was asked for.
  EXPECT_EQ(m_processor->GetActivSessionName(), "127.0.0.1:41234");
  EXPECT_EQ(m_fake.PortsAsked(), std::vector<int32_t>{2460});
  ASSERT_EQ(m_fake.Logins().size(), 1u);
  EXPECT_EQ(m_fake.Logins()[0].location, "TOR1");
  EXPECT_EQ(m_fake.Logins()[0].password, "pw");
  // The text after the last comma is a location too, even when empty.
  EXPECT_EQ(m_processor->GetActivLocations(), (std::vector<std::string>{"TOR1", "TOR2", ""}));

  m_fake.RaiseStatus(int32_t{kGatewayStatusLoggedIn});
  ASSERT_TRUE(Until([&] { return m_processor->GetActivState() == kGatewayStatusLoggedIn; }));
  EXPECT_EQ(m_processor->GetActivLocation(), "TOR2");
  EXPECT_FALSE(m_processor->IsActivConnected()) << "nothing listens on the relay port";

  // 32: log in again on the same thread.
  m_fake.RaiseStatus(int32_t{kGatewayStatusLoginAgain});
  ASSERT_TRUE(Until([&] { return m_fake.Logins().size() == 2; }));
  // Still one gateway object, so the second login ran on the thread already there.
  EXPECT_EQ(m_fake.Created(), 1);
}

TEST_F(GatewayControlTest, FailureMovesToTheNextLocationRoundTheList) {
  m_fake.SetLocations("A,B,C", "C");
  m_processor->StartActivGateway("B");
  ASSERT_TRUE(Until([&] { return m_processor->GetActivLocations().size() == 3; }));
  const struct {
    std::string from;
    std::string next;
  } cases[] = {{"B", "C"}, {"C", "A"}, {"Z", "A"}, {"", ""}};
  // B moves on to C, C wraps round to A, and Z, which is not in the list, starts again at A.
  for (const auto &c : cases) {
    // The count is taken before the switch, because the switch and the failure together have to
    // bring two more logouts.
    const int logouts = m_fake.Logouts();
    m_processor->SwitchActivLocation(c.from);
    m_fake.RaiseStatus(std::string("not a number"));
    ASSERT_TRUE(Until([&] { return m_fake.Logouts() == logouts + 2; })) << c.from;
    EXPECT_EQ(m_processor->GetActivState(), kGatewayStatusFailed);
    EXPECT_EQ(m_processor->GetActivLocation(), c.next) << "from " << c.from;
  }
}

TEST_F(GatewayControlTest, AnEndedThreadIsStartedAgainOnlyWhenAsked) {
  m_processor->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return m_fake.Logins().size() == 1; }));
  // The processor owns this object and drops it when the thread ends, so the pointer is used only
  // for the quit below.
  CActivQuoteGwyObj *first = m_processor->GetActivGateway();
  ASSERT_NE(first, nullptr);
  first->PostQuit();
  // The restart flag is set at construction: a new thread logs in again.
  ASSERT_TRUE(Until([&] { return m_fake.Logins().size() == 2; }));
  EXPECT_EQ(m_fake.Created(), 2);
  EXPECT_EQ(m_fake.Logins()[1].location, "TOR1");

  // Without the flag an ended thread stays ended.
  m_processor->GetActivGateway()->PostQuit();
  ASSERT_TRUE(Until([&] { return m_processor->GetActivGateway() == nullptr; }));
  // Pumped once more so that an unwanted restart still waiting in the loop would show in the
  // count.
  m_loop.RunPending();
  EXPECT_EQ(m_fake.Created(), 2);
}

TEST_F(GatewayControlTest, WithoutAGatewayTheRelayPortIsZeroAndTheThreadRunsOn) {
  m_processor->SetGatewayFactory({});
  m_processor->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return !m_processor->GetActivSessionName().empty(); }));
  EXPECT_EQ(m_processor->GetActivSessionName(), "127.0.0.1:0");
  EXPECT_EQ(m_processor->GetActivGateway()->GetStatus(), kGatewayStatusFailed);
  EXPECT_TRUE(m_processor->GetActivLocations() == std::vector<std::string>{""});
}

TEST_F(GatewayControlTest, TheAppHandlerPassesMessagesToTheProcessor) {
  EXPECT_EQ(OnQuoteProcessorMessage(nullptr, kGatewayStatus, 10), 0);
  // Called directly with no thread in between, so the state has to change before the call returns.
  OnQuoteProcessorMessage(m_processor.get(), kGatewayStatus, 77);
  EXPECT_EQ(m_processor->GetActivState(), 77);
}

} // namespace
} // namespace qel
