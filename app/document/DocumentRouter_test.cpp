#include "app/document/DocumentRouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/document/testing/RecordingAppliers.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using ::testing::HasSubstr;

// The logon text as the router reads it.
std::string Decipher(const std::string &text) {
  dov::CQelEncryptionAlgorithms cipher;
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string plain;
  if (!cipher.SetAlgorithm(1, key.a, key.b) || !cipher.Decrypt_Id_1(text, plain))
    plain = "(does not decipher)";
  return plain;
}

class DocumentRouterTest : public ::testing::Test {
protected:
  DocumentRouterTest() : loop_(clock_) {
    plat::SetLoop(&loop_);
    session_.SetTraderName("TRADER");
    session_.SetBranch("BR1");
    session_.SetQueToView("QUE1");
    router_ = std::make_unique<DocumentRouter>(session_, appliers_, registry_, nullptr, dir_.File("k.key"));
    router_->SetPorts(ports_.Ports());
    router_->SetHooks(RouterDocumentHooks{
        .connectQuoteServers = {},
        .disconnectQuotes = {},
        .startupEnded = [this] { ++startupEnded_; },
        .writeRouterSetting = [this](const std::string &k, const std::string &v) { written_[k] = v; },
        .isClosing = {},
        .parentOrderRequests = [this] { ++parentOrderSteps_; },
        .securitiesTick = {}});
  }
  ~DocumentRouterTest() override {
    router_.reset();
    plat::SetLoop(nullptr);
  }
  // The side the router clients see.
  RouterClientOwner &Owner() { return *router_; }
  void Configure(RouterSettings settings) {
    settings.rtrMachine = "127.0.0.1";
    settings.routerPortOffset = 1; // nobody listens: the session never opens
    router_->ApplySettings(settings);
    router_->CreateOrderRouterClient();
    router_->ConfigureRouterClient();
  }

  dov::ScopedBugOut bugOut_;
  testkit::TempDir dir_{true};
  plat::FakeClock clock_;
  plat::ScopedClock scopedClock_{clock_};
  plat::ManualLoop loop_;
  UserSession session_;
  RecordingAppliers appliers_;
  dov::SessionRegistry registry_{[] { return std::optional<uint64_t>(10'000); }};
  FakeDocumentPorts ports_;
  std::unique_ptr<DocumentRouter> router_;
  int startupEnded_ = 0;
  int parentOrderSteps_ = 0;
  std::map<std::string, std::string> written_;
};

TEST_F(DocumentRouterTest, LogonTextsAreEncipheredAndTheOptionsApplyOnce) {
  RouterSettings settings;
  settings.sendMsgToggle = 4;
  settings.flipTimeOut = 42;
  router_->SetPassword("secret");
  Configure(settings);
  CFromServer &client = *router_->FromServer();
  EXPECT_EQ(client.GetSendMsgWindowSize(), 4);
  EXPECT_TRUE(client.IsLargeMsgSupportEnabled());
  EXPECT_FALSE(client.IsLargeMsgsWanted()); // the oldest protocol
  EXPECT_EQ(Decipher(router_->GetEncryptedUser()), "TRADER_BR1");
  EXPECT_EQ(Decipher(router_->GetEncryptedPassword()), "secret");
  EXPECT_EQ(client.GetLocalUserID(), router_->GetEncryptedUser());

  // A repeated logon with another trader: new texts, same options.
  session_.SetTraderName("OTHER");
  client.SetSendMsgWindowSize(2);
  router_->ConfigureRouterClient();
  EXPECT_EQ(client.GetSendMsgWindowSize(), 2);
  EXPECT_EQ(Decipher(router_->GetEncryptedUser()), "OTHER_BR1");
}

TEST_F(DocumentRouterTest, PasswordTooLongForTheLogonFieldIsRefusedWithTheLimit) {
  const size_t longest = DocumentRouter::LongestLogonText();
  ASSERT_GT(longest, 8u);
  ASSERT_LT(longest, size_t{dov::FlipFlop::kIdLength});
  const std::string text = "The password is too long for the order router logon: it may have at most " +
                           std::to_string(longest) + " characters. Please use a shorter password.";

  router_->SetPassword(std::string(longest + 1, 'p'));
  Configure(RouterSettings{});
  ASSERT_EQ(ports_.notifier.boxes.size(), 1u);
  EXPECT_EQ(ports_.notifier.boxes[0].text, text);
  // Nothing went towards the router: no connection that could only fail.
  EXPECT_EQ(router_->FromServer()->GetHost(), "");

  // The longest that fits logs on, and its text reaches SIGNON whole.
  router_->SetPassword(std::string(longest, 'p'));
  router_->ConfigureRouterClient();
  EXPECT_EQ(ports_.notifier.boxes.size(), 1u);
  EXPECT_EQ(router_->FromServer()->GetHost(), "127.0.0.1");
  EXPECT_EQ(Decipher(router_->GetEncryptedPassword()), std::string(longest, 'p'));
}

TEST_F(DocumentRouterTest, SendWindowSettingZeroLeavesTheWindow) {
  RouterSettings settings;
  settings.sendMsgToggle = 0;
  Configure(settings);
  EXPECT_EQ(router_->FromServer()->GetSendMsgWindowSize(), 1);
  EXPECT_TRUE(router_->FromServer()->IsLargeMsgsWanted());
}

TEST_F(DocumentRouterTest, BookRouterLogsOnOnlyWithABookQueue) {
  RouterSettings settings;
  settings.useBookQueue = true;
  settings.backupRtrMachine2 = "127.0.0.3";
  Configure(settings);
  router_->LogonToBookRtr();
  EXPECT_EQ(router_->BookServer(), nullptr);

  settings.bookQueue = "BOOKQ";
  router_->ApplySettings(settings);
  router_->LogonToBookRtr();
  ASSERT_NE(router_->BookServer(), nullptr);
  EXPECT_EQ(router_->BookServer()->GetBackUpServer(), "");
  EXPECT_EQ(router_->BookServer()->GetSecondaryBackUpServer(), "127.0.0.3");
  EXPECT_EQ(router_->BookServer()->GetQueueName(), "BOOKQ");
  // A new logon replaces the client.
  const CBookServer *first = router_->BookServer();
  router_->LogonToBookRtr();
  EXPECT_NE(router_->BookServer(), first);
}

TEST_F(DocumentRouterTest, WaitingParentOrderRequestsAreSteppedEveryFiveSeconds) {
  Configure({});
  router_->StartTimers();
  loop_.AdvanceMs(4'900);
  EXPECT_EQ(parentOrderSteps_, 0);
  loop_.AdvanceMs(10'200);
  EXPECT_EQ(parentOrderSteps_, 3);
}

TEST_F(DocumentRouterTest, StartupModeEndsFifteenSecondsAfterLogonWithoutMessages) {
  Configure({});
  router_->StartTimers();
  loop_.AdvanceMs(14'000);
  EXPECT_TRUE(router_->IsStartupMode());
  loop_.AdvanceMs(2'000);
  EXPECT_FALSE(router_->IsStartupMode());
  EXPECT_EQ(startupEnded_, 1);
  EXPECT_EQ(ports_.windows.destroyed, std::vector<std::string>{"QEL Startup"});
  EXPECT_EQ(ports_.frame.CountPosts(kMsgNewExecutionReport), 1u);
}

TEST_F(DocumentRouterTest, AMessageDuringTheJournalReplayKeepsStartupMode) {
  Configure({});
  router_->StartTimers();
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 1;
  header.type = 'X';
  router_->OnData("<QelNotice/>", header, "");
  // The client has not finished replaying (its session never opened).
  loop_.AdvanceMs(60'000);
  EXPECT_TRUE(router_->IsStartupMode());
}

TEST_F(DocumentRouterTest, ALogOffPromptsForANewLogonAndCancelEndsThePrompts) {
  Configure({});
  router_->EndStartupMode();
  Owner().OnRouterClosedSession("The RTR has closed your QEL session.\r\n\r\n");
  ASSERT_EQ(ports_.notifier.boxes.size(), 1u);
  EXPECT_EQ(ports_.notifier.boxes[0].caption, "QEL Log Off");

  // Ten seconds after the log-off the user is asked again; a new trader and
  // password log on afresh.
  clock_.AdvanceMs(9'000);
  router_->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_TRUE(ports_.notifier.questions.empty());
  ports_.notifier.lines = {"NEWTRADER", "newpw"};
  clock_.AdvanceMs(2'000);
  router_->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_EQ(ports_.notifier.questions.size(), 2u);
  EXPECT_EQ(session_.GetTraderName(), "NEWTRADER");
  EXPECT_EQ(Decipher(router_->GetEncryptedUser()), "NEWTRADER_BR1");
  EXPECT_EQ(Decipher(router_->GetEncryptedPassword()), "newpw");
  EXPECT_EQ(router_->GetLogonAttempts(), 2);

  // Cancel: no more prompts until the next log-off, which then ends the
  // program.
  Owner().OnRouterClosedSession("closed");
  clock_.AdvanceMs(11'000);
  router_->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_EQ(router_->GetLogonAttempts(), 99);
  Owner().OnRouterClosedSession("closed");
  clock_.AdvanceMs(11'000);
  router_->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_THAT(ports_.notifier.boxes.back().text,
              HasSubstr("Maximum number of logon attempts.  Please contact KTW for assistance."));
  EXPECT_EQ(ports_.frame.CountPosts(kMsgCloseProgram), 1u);
}

} // namespace
} // namespace qel
