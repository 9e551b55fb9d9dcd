/*
 * Tests the stock quote processor with its surroundings replaced: a loop whose clock the test
 * moves, prompts that are recorded, and a host whose machines, port and entitlements are plain
 * fields. Session events do not come from a network; a test builds a FakeSession under the name
 * the processor gives for its current session and hands it to OnSessionStateChange. The connection
 * tests then read back the chosen machine and the counted pauses. The others check topic records
 * and their texts, the subscription masks, and the way from a topic update to a security's
 * listener.
 */
#include "app/marketdata/feeds/QuoteProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// Carries a session name and a state text into OnSessionStateChange. The counters are fixed at
// zero because the tests here vary the name and the state only.
class FakeSession : public dov::ps3Session {
public:
  FakeSession(std::string name, std::string state) : m_name(std::move(name)), m_state(std::move(state)) {}
  std::string GetName() const override { return m_name; }
  std::string GetStateText() const override { return m_state; }
  int64_t GetMessagesSent() const override { return 0; }
  int64_t GetMessagesReceived() const override { return 0; }
  int64_t GetBytesSent() const override { return 0; }
  int64_t GetBytesReceived() const override { return 0; }
  int GetSubscribedTopicCount() override { return 0; }
  size_t GetQueuedCount() const override { return 0; }
  plat::FileTime GetLastUpdateTime() const override { return 0; }
  bool IsPublisher() const override { return true; }
  std::string GetRemoteHostName() const override { return {}; }

private:
  std::string m_name, m_state;
};

// Members are destroyed in reverse order, so the processor goes before the host it was given and
// before the prompt service. The loop is set in the constructor body, which runs after all members
// are built.
class QuoteProcessorTest : public ::testing::Test {
protected:
  QuoteProcessorTest() { plat::SetLoop(&m_loop); }
  // Connects unnamed and answers the machine it chose.
  std::string NextMachine() {
    // Arming is needed for the move: an unnamed connect that is not armed stays on the same
    // machine, as ConnectingUsesUpTheArming shows.
    m_processor.CloseSessions();
    m_processor.Arm();
    m_processor.ConnectToPriceServer({});
    return m_processor.GetQuoteMachine();
  }

  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeStockQuoteHost m_host;
  CStockQuoteProcessor m_processor{m_host};
};

TEST_F(QuoteProcessorTest, TopicDataIsOneRecordPerSymbolFromConstruction) {
  dov::ps3TopicData *ibm = m_processor.GetTopicData("IBM");
  // Asking again for the same symbol must give the same record, not an equal copy.
  EXPECT_EQ(m_processor.GetTopicData("IBM"), ibm);
  EXPECT_EQ(ibm->GetName(), "IBM");
  dov::ps3TopicImpl *topic = m_processor.Manager().GetTopic("MSFT");
  ASSERT_NE(topic, nullptr) << "the processor is the manager's master from construction";
  EXPECT_NE(m_processor.Quotes().Find("MSFT"), nullptr);
}

TEST_F(QuoteProcessorTest, TopicTextsCarryTheRecordsFields) {
  dov::ps3TopicData *ibm = m_processor.GetTopicData("IBM");
  ibm->DecodeText("IBM={vBp=10|vAp=11|Hi=12|}", 50);
  uint32_t newest = 0;
  // The mask picks the fields: 0x82 covers vAp and vBp but not Hi. The answer has its own field
  // order, ask before bid, although the input had the bid first.
  EXPECT_EQ(ibm->GetUpdateText(0x82, 0, newest), "IBM={vAp=11|vBp=10|}");
  EXPECT_EQ(newest, 50u);
  EXPECT_EQ(ibm->GetUpdateText(0x82, 50, newest), "") << "nothing newer";
  // Fields outside 0x82 are zeroed and stamped 51. That is why the next call, asking for what is
  // newer than 50, reports Hi as 0.
  ibm->ClearUnsuppliedFields(0x82, 51);
  EXPECT_EQ(ibm->GetUpdateText(0x100000, 50, newest), "IBM={Hi=0|}");
}

TEST_F(QuoteProcessorTest, TopicTextsAppendToASendersBuffer) {
  dov::ps3TopicData *ibm = m_processor.GetTopicData("IBM");
  ibm->DecodeText("IBM={vBp=10|vAp=11|Hi=12|}", 50);
  std::string out = "MSFT={vBp=1|}";
  uint32_t newest = 0;
  EXPECT_TRUE(ibm->AppendUpdateText(0x82, 0, newest, out));
  EXPECT_EQ(out, "MSFT={vBp=1|}IBM={vAp=11|vBp=10|}");
  EXPECT_EQ(newest, 50u);
  // With nothing newer the buffer must stay untouched, without even an empty "IBM={}" behind the
  // earlier text.
  EXPECT_FALSE(ibm->AppendUpdateText(0x82, 50, newest, out)) << "nothing newer";
  EXPECT_EQ(out, "MSFT={vBp=1|}IBM={vAp=11|vBp=10|}");
}

TEST_F(QuoteProcessorTest, UnnamedConnectsGoRoundTheList) {
  // The first machine is listed twice on purpose. Six connects must walk the positions 0, 1, 2, 0,
  // 1, 2; finding the current place by machine name would confuse positions 0 and 2.
  m_host.machines = {"127.0.0.1", "127.0.0.2", "127.0.0.1"};
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i)
    order.push_back(NextMachine());
  EXPECT_EQ(order,
            (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.1", "127.0.0.1", "127.0.0.2", "127.0.0.1"}));
  // A session is named by machine and port; the fake host's port is 1.
  EXPECT_EQ(m_processor.GetQuoteSessionName(), "127.0.0.1:1");
}

TEST_F(QuoteProcessorTest, ANamedMachineMovesTheRoundRobin) {
  m_processor.ConnectToPriceServer("127.0.0.2");
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.2");
  // Naming the second machine put the index there, so the next unnamed connect takes the third.
  EXPECT_EQ(NextMachine(), "127.0.0.3");
  m_processor.CloseSessions();
  m_processor.Arm();
  m_processor.ConnectToPriceServer("127.0.0.9");
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.9");
  // The index still stands on the third and last machine, so the step wraps to the first.
  EXPECT_EQ(NextMachine(), "127.0.0.1") << "a machine outside the list leaves the index";
}

TEST_F(QuoteProcessorTest, ConnectingUsesUpTheArming) {
  m_processor.ConnectToPriceServer({});
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.1");
  m_processor.CloseSessions();
  m_processor.ConnectToPriceServer({});
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.1") << "not armed";
  EXPECT_FALSE(m_processor.IsArmed());
  // The arming must go even when no session can be opened.
  m_host.port = 0;
  m_processor.Arm();
  m_processor.ConnectToPriceServer({});
  EXPECT_FALSE(m_processor.IsArmed()) << "a port of 0 opens nothing but uses the arming";
}

TEST_F(QuoteProcessorTest, ARetryWaitOverThirtySecondsMovesToTheNextMachineAndPausesPairsOnce) {
  // With pairs active, the loss has something to pause.
  m_host.activePairs = 2;
  m_processor.ConnectToPriceServer({});
  const std::string first = m_processor.GetQuoteSessionName();
  ASSERT_EQ(first, "127.0.0.1:1");
  FakeSession waiting(first, "Connect Retry Wait");
  m_processor.OnSessionStateChange(&waiting);
  // Ten seconds into the loss is under the limit, so the second report neither changes the machine
  // nor pauses or prompts again.
  m_loop.VirtualClock().AdvanceMs(10'000);
  m_processor.OnSessionStateChange(&waiting);
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.1");
  EXPECT_EQ(m_host.pauses, 1);
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.shown()[0].text, "Stock Quote connection lost - Pausing active arbs.  Please re-activate arbs "
                                       "when quote connection is re-established.");

  // The clock now stands 31 seconds after the first report, past the limit of 30.
  m_loop.VirtualClock().AdvanceMs(21'000);
  m_processor.OnSessionStateChange(&waiting);
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.2");
  // The switch changed the session name, so the next report needs a new fake that carries it.
  FakeSession next(m_processor.GetQuoteSessionName(), "Connect Retry Wait");
  m_processor.OnSessionStateChange(&next);
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.2") << "the new machine has its own retry first";
  // Only 5 seconds on this machine but 36 since the first loss, so its second report is enough to
  // move on.
  m_loop.VirtualClock().AdvanceMs(5'000);
  m_processor.OnSessionStateChange(&next);
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.3") << "the wait is counted from the first loss";
  EXPECT_EQ(m_host.pauses, 1);

  // A connected report ends the loss. The next one starts a fresh wait, which is why the machine
  // stays and the pause count rises to 2.
  FakeSession connected(m_processor.GetQuoteSessionName(), "Connected");
  m_processor.OnSessionStateChange(&connected);
  FakeSession lost(m_processor.GetQuoteSessionName(), "Connect Retry Wait");
  m_processor.OnSessionStateChange(&lost);
  EXPECT_EQ(m_host.pauses, 2) << "a new loss pauses again";
  EXPECT_EQ(m_processor.GetQuoteMachine(), "127.0.0.3");
}

// No machine answers: after the first 30 seconds the machines are tried in
// list order, each after its own session's retry, so never faster than one
// per retry delay.
TEST_F(QuoteProcessorTest, WhenNoMachineAnswersTheMachinesAreTriedAtThePaceOfTheirRetries) {
  constexpr int kRetryDelayMs = 5'000;
  m_host.machines = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  m_processor.ConnectToPriceServer({});
  std::vector<std::string> tried{m_processor.GetQuoteMachine()};
  // Time runs from 0 to 120 seconds in steps of one retry delay, with one refusal reported at each
  // step.
  for (int ms = 0; ms <= 120'000; ms += kRetryDelayMs) {
    // The machine's session is refused at each of its retries.
    FakeSession refused(m_processor.GetQuoteSessionName(), "Connect Retry Wait");
    m_processor.OnSessionStateChange(&refused);
    if (m_processor.GetQuoteMachine() != tried.back()) {
      tried.push_back(m_processor.GetQuoteMachine());
      // The new machine's first connect is refused at once.
      FakeSession first(m_processor.GetQuoteSessionName(), "Connect Retry Wait");
      // This report comes at the same clock time as the switch. Were it to cause another switch,
      // the processor would race through the list without waiting.
      m_processor.OnSessionStateChange(&first);
      EXPECT_EQ(m_processor.GetQuoteMachine(), tried.back()) << "at " << ms << " ms";
    }
    m_loop.VirtualClock().AdvanceMs(kRetryDelayMs);
  }
  EXPECT_GE(tried.size(), 4u) << "round the list";
  // The steps from 35 to 120 seconds are 18, which is 90'000 / 5'000; with the machine tried first
  // that allows 19 entries.
  EXPECT_LE(tried.size(), 1u + 90'000 / kRetryDelayMs) << "at most one switch per retry delay after 30 s";
  for (size_t i = 0; i < tried.size(); ++i)
    EXPECT_EQ(tried[i], m_host.machines[i % 3]) << i;
}

TEST_F(QuoteProcessorTest, SessionReportsWaitForTheFirstRouterMessage) {
  // Everything else needed for a pause is there, an active pair and a lost session, so the missing
  // router message alone holds it back.
  m_host.firstMessage = false;
  m_host.activePairs = 1;
  m_processor.ConnectToPriceServer({});
  FakeSession waiting(m_processor.GetQuoteSessionName(), "Connect Retry Wait");
  m_processor.OnSessionStateChange(&waiting);
  EXPECT_EQ(m_host.pauses, 0);
}

TEST_F(QuoteProcessorTest, EntitlementMasks) {
  auto &on = m_host.entitlements;
  EXPECT_EQ(m_processor.SecondFeedMask("ALLNYAMSECSTATSYM"), 0x1002u) << "whatever the entitlements";
  // The flags are set one after another and stay set, so each expectation below depends on the
  // lines before it.
  on.on[static_cast<int>(QuoteService::StockLevel1)] = true;
  on.shown[static_cast<int>(QuoteService::PointAndClick)] = true; // shown, not granted
  EXPECT_EQ(m_processor.SecondFeedMask("MSFT"), 0xAu) << "a NASDAQ symbol without point-and-click";
  EXPECT_EQ(m_processor.SecondFeedMask("IBM"), 0x82u);
  EXPECT_EQ(m_processor.ReleaseMask("IBM"), 0u) << "a release keeps the level-1 bits";

  on.Set(QuoteService::CanadaLevel1);
  on.Set(QuoteService::TorontoBook);
  EXPECT_EQ(m_processor.SecondFeedMask("RY-T"), 0x10000u);
  EXPECT_EQ(m_processor.ReleaseMask("RY-T"), 0x10000u);
  // CanadaLevel1 is still set, so the mask for a "-T" symbol hangs on the book entitlement alone.
  on.Set(QuoteService::TorontoBook, false);
  EXPECT_EQ(m_processor.SecondFeedMask("RY-T"), 0u);
  on.Set(QuoteService::MexicanBook);
  EXPECT_EQ(m_processor.SecondFeedMask("AMX-M"), 0x200000u);
  EXPECT_EQ(m_processor.ReleaseMask("AMX-M"), 0x200000u);
  EXPECT_EQ(m_processor.SecondFeedMask("A-B-M"), 0x200000u) << "the last dash names the market";
  EXPECT_EQ(m_processor.SecondFeedMask("-M"), 0u) << "a suffix needs a symbol before it";
  EXPECT_EQ(m_processor.SecondFeedMask("VOD-LN"), 0u);

  EXPECT_EQ(m_processor.DefaultMask(), 0x100587u);
  // Only the shown flags are set here, not the granted ones, and the default mask follows them:
  // the two together add 0x1004000 to 0x100587.
  on.shown[static_cast<int>(QuoteService::OtcLevel1)] = true;
  on.shown[static_cast<int>(QuoteService::NasdaqBook)] = true;
  EXPECT_EQ(m_processor.DefaultMask(), 0x1104587u);
}

TEST_F(QuoteProcessorTest, TheExcessiveSymbolsWarningIsShownOnce) {
  m_processor.OnSubscriptionLimitExceeded("~~Subscription Count Exceeds Limit. Subscribe request for X");
  // A different symbol in the text must not bring up a second prompt.
  m_processor.OnSubscriptionLimitExceeded("~~Subscription Count Exceeds Limit. Subscribe request for Y");
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_NE(m_prompts.shown()[0].kind & plat::kMbSystemModal, 0u);
}

TEST_F(QuoteProcessorTest, TopicUpdatesReachTheSecuritiesAndTheirListeners) {
  Securities securities;
  m_host.entitlements.Set(QuoteService::StockLevel1);
  // Entitlements and feed are in place before the security is added, as the test needs it
  // subscribed at once.
  securities.SetEntitlements(&m_host.entitlements);
  m_processor.SetSecuritiesSink(&securities);
  EXPECT_EQ(securities.GetStockFeed(), &m_processor);
  int notices = 0;
  plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
    // The comparison adds 1 for the awaited message and 0 for any other.
    notices += message == kMsgSecurityChanged;
    return plat::LResult{0};
  });
  Security *ibm = securities.FindOrAdd("IBM", nullptr, 0, false);
  ASSERT_TRUE(ibm->subscribed);
  ibm->Advise(window, 1);
  dov::ps3TopicData *data = m_processor.GetTopicData("IBM");
  data->DecodeText("IBM={vBp=10|vAp=10.5|vLp=10.25|}", 60);
  m_processor.OnTopicUpdate(data);
  // The window hears of the change when the loop runs. Three changed fields make one notice, and
  // the pending flag is down again afterwards.
  m_loop.RunPending();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(ibm->GetBid(), 10);
  EXPECT_EQ(ibm->GetLast(), 10.25);
  EXPECT_FALSE(ibm->updatePending);
}

} // namespace
} // namespace qel
