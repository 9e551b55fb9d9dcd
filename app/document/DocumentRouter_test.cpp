/*
 * Drives a DocumentRouter from outside, with fake ports, a fake clock and a hand-stepped loop, and
 * checks the logon texts, the two router clients, the start-up mode and the repeated logon
 * prompts. The fixture builds the router, and its Configure applies settings, creates the order
 * router client and then configures it. Tests of timed duties either arm the timers and advance
 * the loop, or advance the clock and call OnTimer themselves. Results are read from the router's
 * getters and from what the fakes recorded.
 */
#include "app/document/DocumentRouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/appliers/testing/RecordingAppliers.h"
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
  // Reads the key words from the same settings entry and default as a logon, so a key configured
  // on the machine does not break the comparison.
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string plain;
  // A failure yields a marker text rather than an empty string, so the comparison fails with a
  // readable reason.
  if (!cipher.SetAlgorithm(1, key.a, key.b) || !cipher.Decrypt_Id_1(text, plain))
    plain = "(does not decipher)";
  return plain;
}

class DocumentRouterTest : public ::testing::Test {
protected:
  // The loop takes the clock by reference, so m_clock must stay declared before m_loop.
  DocumentRouterTest() : m_loop(m_clock) {
    plat::SetLoop(&m_loop);
    m_session.SetTraderName("TRADER");
    m_session.SetBranch("BR1");
    m_session.SetQueToView("QUE1");
    // The null store means no message is stored, and the key file lies in the temporary directory
    // instead of the default path.
    m_router =
        std::make_unique<DocumentRouter>(m_session, m_appliers, m_elements, m_registry, nullptr, m_dir.File("k.key"));
    m_router->SetPorts(m_ports.Ports());
    m_router->SetHooks(RouterDocumentHooks{
        .connectQuoteServers = {},
        .disconnectQuotes = {},
        .startupEnded = [this] { ++m_startupEnded; },
        .writeRouterSetting = [this](const std::string &k, const std::string &v) { m_written[k] = v; },
        .isClosing = {},
        .parentOrderRequests = [this] { ++m_parentOrderSteps; },
        .securitiesTick = {}});
  }
  ~DocumentRouterTest() override {
    // The router goes first, while the loop is still installed. Left to the member destructors,
    // its teardown would run after SetLoop(nullptr).
    m_router.reset();
    plat::SetLoop(nullptr);
  }
  // The side the router clients see.
  RouterClientOwner &Owner() { return *m_router; }
  // Works on a copy: the caller's settings never receive the machine or port offset set here,
  // which matters when a test applies them again itself.
  void Configure(RouterSettings settings) {
    settings.rtrMachine = "127.0.0.1";
    settings.routerPortOffset = 1; // nobody listens: the session never opens
    m_router->ApplySettings(settings);
    m_router->CreateOrderRouterClient();
    m_router->ConfigureRouterClient();
  }

  dov::ScopedBugOut m_bugOut;
  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop;
  UserSession m_session;
  RecordingAppliers m_appliers;
  RouterElementTable m_elements;
  dov::SessionRegistry m_registry{[] { return std::optional<uint64_t>(10'000); }};
  FakeDocumentPorts m_ports;
  // Holds references to the session, appliers and registry above, so it is declared after them.
  std::unique_ptr<DocumentRouter> m_router;
  int m_startupEnded = 0;
  int m_parentOrderSteps = 0;
  std::map<std::string, std::string> m_written;
};

// The user text joins trader and branch with an underscore, as in TRADER_BR1. The trader, branch
// and password are read at each configuration, while the options are taken only at the first.
TEST_F(DocumentRouterTest, LogonTextsAreEncipheredAndTheOptionsApplyOnce) {
  RouterSettings settings;
  settings.sendMsgToggle = 4;
  settings.flipTimeOut = 42;
  m_router->SetPassword("secret");
  Configure(settings);
  CFromServer &client = *m_router->FromServer();
  EXPECT_EQ(client.GetSendMsgWindowSize(), 4);
  EXPECT_TRUE(client.IsLargeMsgSupportEnabled());
  EXPECT_FALSE(client.IsLargeMsgsWanted()); // the oldest protocol
  EXPECT_EQ(Decipher(m_router->GetEncryptedUser()), "TRADER_BR1");
  EXPECT_EQ(Decipher(m_router->GetEncryptedPassword()), "secret");
  EXPECT_EQ(client.GetLocalUserID(), m_router->GetEncryptedUser());

  // A repeated logon with another trader: new texts, same options.
  m_session.SetTraderName("OTHER");
  // Sets a value that differs from the configured 4: if the second configuration applied the
  // options again, the size would return to 4 instead of staying 2.
  client.SetSendMsgWindowSize(2);
  m_router->ConfigureRouterClient();
  EXPECT_EQ(client.GetSendMsgWindowSize(), 2);
  EXPECT_EQ(Decipher(m_router->GetEncryptedUser()), "OTHER_BR1");
}

TEST_F(DocumentRouterTest, PasswordTooLongForTheLogonFieldIsRefusedWithTheLimit) {
  const size_t longest = DocumentRouter::LongestLogonText();
  ASSERT_GT(longest, 8u);
  // Enciphering lengthens the text, so the plain limit must lie below the width of the field
  // itself.
  ASSERT_LT(longest, size_t{dov::FlipFlop::kIdLength});
  const std::string text = "The password is too long for the order router logon: it may have at most " +
                           std::to_string(longest) + " characters. Please use a shorter password.";

  // One character over the limit, the smallest length that must be refused.
  m_router->SetPassword(std::string(longest + 1, 'p'));
  Configure(RouterSettings{});
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, text);
  // Nothing went towards the router: no connection that could only fail.
  EXPECT_EQ(m_router->FromServer()->GetHost(), "");

  // The longest that fits logs on, and its text reaches SIGNON whole.
  m_router->SetPassword(std::string(longest, 'p'));
  m_router->ConfigureRouterClient();
  // The count is cumulative: still one box means the second attempt raised no new message.
  EXPECT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_router->FromServer()->GetHost(), "127.0.0.1");
  EXPECT_EQ(Decipher(m_router->GetEncryptedPassword()), std::string(longest, 'p'));
}

// A toggle of 0 means no change, so the client keeps its window of 1. A flip time-out other than
// 42 leaves large messages wanted.
TEST_F(DocumentRouterTest, SendWindowSettingZeroLeavesTheWindow) {
  RouterSettings settings;
  settings.sendMsgToggle = 0;
  Configure(settings);
  EXPECT_EQ(m_router->FromServer()->GetSendMsgWindowSize(), 1);
  EXPECT_TRUE(m_router->FromServer()->IsLargeMsgsWanted());
}

TEST_F(DocumentRouterTest, BookRouterLogsOnOnlyWithABookQueue) {
  RouterSettings settings;
  settings.useBookQueue = true;
  settings.backupRtrMachine2 = "127.0.0.3";
  Configure(settings);
  m_router->LogonToBookRtr();
  // Asking for a book queue without naming one creates no client.
  EXPECT_EQ(m_router->BookServer(), nullptr);

  settings.bookQueue = "BOOKQ";
  // The router keeps its own copy of the settings, so the queue name counts only once they are
  // applied again.
  m_router->ApplySettings(settings);
  m_router->LogonToBookRtr();
  ASSERT_NE(m_router->BookServer(), nullptr);
  // An empty first backup stays empty; the second one is not moved up into its place.
  EXPECT_EQ(m_router->BookServer()->GetBackUpServer(), "");
  EXPECT_EQ(m_router->BookServer()->GetSecondaryBackUpServer(), "127.0.0.3");
  EXPECT_EQ(m_router->BookServer()->GetQueueName(), "BOOKQ");
  // A new logon replaces the client: a mark left on the first is gone (the
  // new client may well sit at the freed one's address).
  m_router->BookServer()->SetBackUpServer("MARKED");
  m_router->LogonToBookRtr();
  ASSERT_NE(m_router->BookServer(), nullptr);
  EXPECT_EQ(m_router->BookServer()->GetBackUpServer(), "");
  EXPECT_EQ(m_router->BookServer()->GetSecondaryBackUpServer(), "127.0.0.3");
}

TEST_F(DocumentRouterTest, WaitingParentOrderRequestsAreSteppedEveryFiveSeconds) {
  Configure({});
  m_router->StartTimers();
  m_loop.AdvanceMs(4'900);
  EXPECT_EQ(m_parentOrderSteps, 0);
  // Now at 15.1 seconds: the steps at 5, 10 and 15 seconds have run, hence three.
  m_loop.AdvanceMs(10'200);
  EXPECT_EQ(m_parentOrderSteps, 3);
}

TEST_F(DocumentRouterTest, StartupModeEndsFifteenSecondsAfterLogonWithoutMessages) {
  Configure({});
  m_router->StartTimers();
  m_loop.AdvanceMs(14'000);
  EXPECT_TRUE(m_router->IsStartupMode());
  // The checks at 14 and 16 seconds bracket the fifteen-second limit, leaving a second on either
  // side for the timer's own step.
  m_loop.AdvanceMs(2'000);
  EXPECT_FALSE(m_router->IsStartupMode());
  EXPECT_EQ(m_startupEnded, 1);
  EXPECT_EQ(m_ports.windows.destroyed, std::vector<std::string>{"QEL Startup"});
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgNewExecutionReport), 1u);
}

TEST_F(DocumentRouterTest, AMessageDuringTheJournalReplayKeepsStartupMode) {
  Configure({});
  m_router->StartTimers();
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 1;
  header.type = 'X';
  m_router->OnData("<QelNotice/>", header, "");
  // The client has not finished replaying (its session never opened).
  m_loop.AdvanceMs(60'000);
  EXPECT_TRUE(m_router->IsStartupMode());
}

// The timers are never started here, so the prompt logic runs only when the test calls OnTimer, at
// clock times it has chosen.
TEST_F(DocumentRouterTest, ALogOffPromptsForANewLogonAndCancelEndsThePrompts) {
  Configure({});
  m_router->EndStartupMode();
  Owner().OnRouterClosedSession("The RTR has closed your QEL session.\r\n\r\n");
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].caption, "QEL Log Off");

  // Ten seconds after the log-off the user is asked again; a new trader and
  // password log on afresh.
  m_clock.AdvanceMs(9'000);
  m_router->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_TRUE(m_ports.notifier.questions.empty());
  // Scripted answers, taken in order: the trader name, then the password, which makes two
  // questions.
  m_ports.notifier.lines = {"NEWTRADER", "newpw"};
  m_clock.AdvanceMs(2'000);
  m_router->OnTimer(DocumentRouter::kLogonTimer);
  EXPECT_EQ(m_ports.notifier.questions.size(), 2u);
  EXPECT_EQ(m_session.GetTraderName(), "NEWTRADER");
  EXPECT_EQ(Decipher(m_router->GetEncryptedUser()), "NEWTRADER_BR1");
  EXPECT_EQ(Decipher(m_router->GetEncryptedPassword()), "newpw");
  // Counting starts at 1, so the first prompted logon makes it 2.
  EXPECT_EQ(m_router->GetLogonAttempts(), 2);

  // Cancel: no more prompts until the next log-off, which then ends the
  // program.
  Owner().OnRouterClosedSession("closed");
  m_clock.AdvanceMs(11'000);
  m_router->OnTimer(DocumentRouter::kLogonTimer);
  // Cancel sets the count far beyond kMaxLogonAttempts, which is 6, so the next due tick reports
  // the maximum instead of asking.
  EXPECT_EQ(m_router->GetLogonAttempts(), 99);
  Owner().OnRouterClosedSession("closed");
  m_clock.AdvanceMs(11'000);
  m_router->OnTimer(DocumentRouter::kLogonTimer);
  // Each log-off added a box of its own, so only the last one is examined.
  EXPECT_THAT(m_ports.notifier.boxes.back().text,
              HasSubstr("Maximum number of logon attempts.  Please contact KTW for assistance."));
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 1u);
}

} // namespace
} // namespace qel
