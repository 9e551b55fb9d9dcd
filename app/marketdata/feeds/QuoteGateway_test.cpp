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

struct Reply {
  int code;
  int64_t value;
  bool operator==(const Reply &) const = default;
};
void PrintTo(const Reply &r, std::ostream *os) { *os << "{" << r.code << ", " << r.value << "}"; }

// Waits in real time for what the gateway thread does. Virtual time stands
// still meanwhile: the test clock is not meant to be moved while another
// thread reads it (the gateway thread does, when it logs).
bool WaitInRealTime(plat::ManualLoop &loop, const std::function<bool()> &done) {
  for (int i = 0; i < 10000; ++i) {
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
  GatewayThreadTest() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    window_ = loop_.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
      if (message == kMsgQuoteGateway)
        replies_.push_back({static_cast<int>(w), static_cast<int64_t>(l)});
      return plat::LResult{0};
    });
  }
  ~GatewayThreadTest() override {
    gateway_.reset();
    plat::ClearLoop(&loop_);
  }
  void Start(bool withObject) {
    gateway_ = std::make_unique<CActivQuoteGwyObj>(withObject ? fake_.Factory() : ActivGatewayFactory{},
                                                   GatewayReplyTarget{&loop_, window_});
    ASSERT_TRUE(gateway_->Start());
  }
  void Post(int code, int64_t value = 0) { gateway_->PostThreadMessage(kMsgQuoteGateway, code, value); }
  bool WaitReplies(size_t count) {
    return WaitInRealTime(loop_, [&] { return replies_.size() >= count; });
  }

  testkit::StationEnv env_;
  plat::ManualLoop loop_;
  plat::WindowId window_ = 0;
  std::vector<Reply> replies_;
  FakeActivGateway fake_;
  std::unique_ptr<CActivQuoteGwyObj> gateway_;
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
  for (const auto &c : cases)
    EXPECT_EQ(CActivQuoteGwyObj::StatusOf(c.value), c.status) << "case index " << (&c - cases);
}

TEST_F(GatewayThreadTest, WithoutAGatewayObjectRequestsAreAnsweredAtOnceWithNothingStored) {
  Start(false);
  gateway_->SetLocation("TOR1");
  Post(kGatewayLogin);
  Post(kGatewaySetPort, 2457);
  Post(kGatewayLogout);
  ASSERT_TRUE(WaitReplies(2));
  EXPECT_EQ(replies_, (std::vector<Reply>{{kGatewayLoginDone, 0}, {kGatewayPortReady, 0}}));
  EXPECT_EQ(gateway_->GetStatus(), kGatewayStatusFailed);
  EXPECT_EQ(gateway_->GetLocalPort(), 0);
  EXPECT_EQ(gateway_->GetLocation(), "TOR1");
  EXPECT_EQ(gateway_->GetLocationList(), "");
  gateway_->PostQuit();
  ASSERT_TRUE(WaitReplies(3));
  EXPECT_EQ(replies_.back(), (Reply{kGatewayThreadEnded, 0}));
  EXPECT_TRUE(gateway_->HasEnded());
  EXPECT_FALSE(gateway_->PostThreadMessage(kMsgQuoteGateway, kGatewayLogin, 0)) << "a thread that ended takes nothing";
}

TEST_F(GatewayThreadTest, LoginStoresTheLocationsAndThePortTheGatewayAnswers) {
  fake_.SetLocations("TOR1,TOR2,MTL", "TOR2");
  fake_.SetRelayPort(40001);
  Start(true);
  gateway_->SetLocation("TOR1");
  gateway_->SetUserName("jdoe");
  gateway_->SetPassword("pw 1");
  Post(kGatewayLogin);
  Post(kGatewaySetPort, 2457);
  ASSERT_TRUE(WaitReplies(2));
  EXPECT_EQ(replies_, (std::vector<Reply>{{kGatewayLoginDone, 0}, {kGatewayPortReady, 0}}));
  EXPECT_EQ(fake_.LocationFile(), "ServiceLocation.ini");
  EXPECT_EQ(gateway_->GetStatus(), kGatewayStatusCreated);
  ASSERT_EQ(fake_.Logins().size(), 1u);
  EXPECT_EQ(fake_.Logins()[0].location, "TOR1");
  EXPECT_EQ(fake_.Logins()[0].userName, "jdoe");
  EXPECT_EQ(fake_.Logins()[0].password, "pw 1");
  EXPECT_EQ(gateway_->GetLocationList(), "TOR1,TOR2,MTL");
  EXPECT_EQ(gateway_->GetLocation(), "TOR2");
  EXPECT_EQ(fake_.PortsAsked(), std::vector<int32_t>{2457});
  EXPECT_EQ(gateway_->GetLocalPort(), 40001);

  // A failed login is still answered, and leaves the location the caller set.
  fake_.SetLoginResult(-5);
  fake_.SetLocations("X", "Y");
  gateway_->SetLocation("MTL");
  Post(kGatewayLogin);
  ASSERT_TRUE(WaitReplies(3));
  EXPECT_EQ(replies_.back(), (Reply{kGatewayLoginDone, 0}));
  EXPECT_EQ(gateway_->GetLocation(), "MTL");
  EXPECT_EQ(gateway_->GetLocationList(), "TOR1,TOR2,MTL");

  Post(kGatewayLogout);
  Post(99); // unknown codes do nothing
  gateway_->PostQuit();
  ASSERT_TRUE(WaitReplies(4));
  EXPECT_EQ(fake_.Logouts(), 1);
  EXPECT_FALSE(fake_.Advised()) << "the sink is taken off as the thread ends";
}

TEST_F(GatewayThreadTest, StatusEventsFromAnyThreadReachTheMainThreadInOrder) {
  Start(true);
  ASSERT_TRUE(WaitInRealTime(loop_, [&] { return fake_.Advised(); }));
  std::thread other([&] { fake_.RaiseStatus(int32_t{10}); });
  other.join();
  fake_.RaiseStatus(std::string("logged in"));
  fake_.RaiseStatus(int64_t{32});
  ASSERT_TRUE(WaitReplies(3));
  EXPECT_EQ(replies_, (std::vector<Reply>{{kGatewayStatus, 10}, {kGatewayStatus, 33}, {kGatewayStatus, 32}}));
  EXPECT_EQ(gateway_->GetStatus(), 32);
}

TEST_F(GatewayThreadTest, HandlersCalledOffTheGatewayThreadDoNothing) {
  Start(true);
  ASSERT_TRUE(WaitInRealTime(loop_, [&] { return fake_.Advised(); }));
  gateway_->LoginToActiv("TOR1", "jdoe", "pw");
  gateway_->OpenLocalPort(2457);
  gateway_->OnStatusChanged(int32_t{10});
  gateway_->OnGatewayRequest(kGatewayLogout, 0);
  // A request through the queue marks the point where the thread caught up.
  Post(kGatewaySetPort, 1);
  ASSERT_TRUE(WaitReplies(1));
  EXPECT_EQ(replies_, (std::vector<Reply>{{kGatewayPortReady, 0}}));
  EXPECT_TRUE(fake_.Logins().empty());
  EXPECT_EQ(fake_.Logouts(), 0);
  EXPECT_EQ(gateway_->GetStatus(), kGatewayStatusCreated);
}

TEST_F(GatewayThreadTest, TheGatewayPasswordNeverReachesTheTraceLog) {
  dov::ScopedBugOut bugOut;
  dov::SetBugOutTraceLevel(9);
  dov::CreateBugFileIfMissing();
  fake_.SetLoginResult(-1);
  Start(true);
  gateway_->SetUserName("jdoe");
  gateway_->SetPassword("Zq9#secret");
  Post(kGatewayLogin);
  gateway_->PostQuit();
  ASSERT_TRUE(WaitReplies(2));
  gateway_->Join();
  const std::string path = dov::GetBugFilePath();
  ASSERT_FALSE(path.empty());
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_NE(text.str().find("Failed to Login to Activ, hr=-1"), std::string::npos);
  EXPECT_EQ(text.str().find("Zq9#secret"), std::string::npos);
}

// ---- the stock quote processor's side ----

class GatewayControlTest : public ::testing::Test {
protected:
  GatewayControlTest() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    dov::WriteIniString("Router", "UseActiv", "1");
    dov::WriteIniString("Router", "ActivHost", "127.0.0.1");
    dov::WriteIniString("Router", "ActivQuotePortNumber", "2460");
    processor_ = std::make_unique<CStockQuoteProcessor>(host_);
    processor_->SetGatewayFactory(fake_.Factory());
    processor_->SetActivCredentials("jdoe", "pw");
  }
  ~GatewayControlTest() override {
    processor_.reset();
    plat::ClearLoop(&loop_);
  }
  bool Until(const std::function<bool()> &done) { return WaitInRealTime(loop_, done); }

  testkit::StationEnv env_;
  plat::ManualLoop loop_;
  plat::ScriptedPromptService prompts_;
  plat::ScopedPromptService scopedPrompts_{prompts_};
  FakeStockQuoteHost host_;
  FakeActivGateway fake_;
  std::unique_ptr<CStockQuoteProcessor> processor_;
};

TEST_F(GatewayControlTest, UseActivOffStartsNoThread) {
  dov::WriteIniString("Router", "UseActiv", "0");
  processor_->StartActivGateway("TOR1");
  EXPECT_EQ(processor_->GetActivGateway(), nullptr);
  EXPECT_EQ(fake_.Created(), 0);
}

TEST_F(GatewayControlTest, StartLogsInTakesTheLocationsAndOpensTheRelaySession) {
  fake_.SetLocations("TOR1,TOR2,", "TOR2");
  fake_.SetRelayPort(41234);
  processor_->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return !processor_->GetActivSessionName().empty(); }));
  EXPECT_EQ(processor_->GetActivSessionName(), "127.0.0.1:41234");
  EXPECT_EQ(fake_.PortsAsked(), std::vector<int32_t>{2460});
  ASSERT_EQ(fake_.Logins().size(), 1u);
  EXPECT_EQ(fake_.Logins()[0].location, "TOR1");
  EXPECT_EQ(fake_.Logins()[0].password, "pw");
  // The text after the last comma is a location too, even when empty.
  EXPECT_EQ(processor_->GetActivLocations(), (std::vector<std::string>{"TOR1", "TOR2", ""}));

  fake_.RaiseStatus(int32_t{kGatewayStatusLoggedIn});
  ASSERT_TRUE(Until([&] { return processor_->GetActivState() == kGatewayStatusLoggedIn; }));
  EXPECT_EQ(processor_->GetActivLocation(), "TOR2");
  EXPECT_FALSE(processor_->IsActivConnected()) << "nothing listens on the relay port";

  // 32: log in again on the same thread.
  fake_.RaiseStatus(int32_t{kGatewayStatusLoginAgain});
  ASSERT_TRUE(Until([&] { return fake_.Logins().size() == 2; }));
  EXPECT_EQ(fake_.Created(), 1);
}

TEST_F(GatewayControlTest, FailureMovesToTheNextLocationRoundTheList) {
  fake_.SetLocations("A,B,C", "C");
  processor_->StartActivGateway("B");
  ASSERT_TRUE(Until([&] { return processor_->GetActivLocations().size() == 3; }));
  const struct {
    std::string from;
    std::string next;
  } cases[] = {{"B", "C"}, {"C", "A"}, {"Z", "A"}, {"", ""}};
  for (const auto &c : cases) {
    const int logouts = fake_.Logouts();
    processor_->SwitchActivLocation(c.from);
    fake_.RaiseStatus(std::string("not a number"));
    ASSERT_TRUE(Until([&] { return fake_.Logouts() == logouts + 2; })) << c.from;
    EXPECT_EQ(processor_->GetActivState(), kGatewayStatusFailed);
    EXPECT_EQ(processor_->GetActivLocation(), c.next) << "from " << c.from;
  }
}

TEST_F(GatewayControlTest, AnEndedThreadIsStartedAgainOnlyWhenAsked) {
  processor_->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return fake_.Logins().size() == 1; }));
  CActivQuoteGwyObj *first = processor_->GetActivGateway();
  ASSERT_NE(first, nullptr);
  first->PostQuit();
  // The restart flag is set at construction: a new thread logs in again.
  ASSERT_TRUE(Until([&] { return fake_.Logins().size() == 2; }));
  EXPECT_EQ(fake_.Created(), 2);
  EXPECT_EQ(fake_.Logins()[1].location, "TOR1");

  // Without the flag an ended thread stays ended.
  processor_->GetActivGateway()->PostQuit();
  ASSERT_TRUE(Until([&] { return processor_->GetActivGateway() == nullptr; }));
  loop_.RunPending();
  EXPECT_EQ(fake_.Created(), 2);
}

TEST_F(GatewayControlTest, WithoutAGatewayTheRelayPortIsZeroAndTheThreadRunsOn) {
  processor_->SetGatewayFactory({});
  processor_->StartActivGateway("TOR1");
  ASSERT_TRUE(Until([&] { return !processor_->GetActivSessionName().empty(); }));
  EXPECT_EQ(processor_->GetActivSessionName(), "127.0.0.1:0");
  EXPECT_EQ(processor_->GetActivGateway()->GetStatus(), kGatewayStatusFailed);
  EXPECT_TRUE(processor_->GetActivLocations() == std::vector<std::string>{""});
}

TEST_F(GatewayControlTest, TheAppHandlerPassesMessagesToTheProcessor) {
  EXPECT_EQ(OnQuoteProcessorMessage(nullptr, kGatewayStatus, 10), 0);
  OnQuoteProcessorMessage(processor_.get(), kGatewayStatus, 77);
  EXPECT_EQ(processor_->GetActivState(), 77);
}

} // namespace
} // namespace qel
