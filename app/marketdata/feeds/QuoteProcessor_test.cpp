#include "app/marketdata/feeds/QuoteProcessor.h"

#include <gtest/gtest.h>

#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

class FakeSession : public dov::ps3Session {
public:
  FakeSession(std::string name, std::string state) : name_(std::move(name)), state_(std::move(state)) {}
  std::string GetName() const override { return name_; }
  std::string GetStateText() const override { return state_; }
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
  std::string name_, state_;
};

class QuoteProcessorTest : public ::testing::Test {
protected:
  QuoteProcessorTest() { plat::SetLoop(&loop_); }
  // Connects unnamed and answers the machine it chose.
  std::string NextMachine() {
    processor_.CloseSessions();
    processor_.Arm();
    processor_.ConnectToPriceServer({});
    return processor_.GetQuoteMachine();
  }

  plat::ManualLoop loop_;
  plat::ScriptedPromptService prompts_;
  plat::ScopedPromptService scopedPrompts_{prompts_};
  FakeStockQuoteHost host_;
  CStockQuoteProcessor processor_{host_};
};

TEST_F(QuoteProcessorTest, TopicDataIsOneRecordPerSymbolFromConstruction) {
  dov::ps3TopicData *ibm = processor_.GetTopicData("IBM");
  EXPECT_EQ(processor_.GetTopicData("IBM"), ibm);
  EXPECT_EQ(ibm->GetName(), "IBM");
  dov::ps3TopicImpl *topic = processor_.Manager().GetTopic("MSFT");
  ASSERT_NE(topic, nullptr) << "the processor is the manager's master from construction";
  EXPECT_NE(processor_.Quotes().Find("MSFT"), nullptr);
}

TEST_F(QuoteProcessorTest, TopicTextsCarryTheRecordsFields) {
  dov::ps3TopicData *ibm = processor_.GetTopicData("IBM");
  ibm->DecodeText("IBM={vBp=10|vAp=11|Hi=12|}", 50);
  uint32_t newest = 0;
  EXPECT_EQ(ibm->GetUpdateText(0x82, 0, newest), "IBM={vAp=11|vBp=10|}");
  EXPECT_EQ(newest, 50u);
  EXPECT_EQ(ibm->GetUpdateText(0x82, 50, newest), "") << "nothing newer";
  ibm->ClearUnsuppliedFields(0x82, 51);
  EXPECT_EQ(ibm->GetUpdateText(0x100000, 50, newest), "IBM={Hi=0|}");
}

TEST_F(QuoteProcessorTest, UnnamedConnectsGoRoundTheList) {
  host_.machines = {"127.0.0.1", "127.0.0.2", "127.0.0.1"};
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i)
    order.push_back(NextMachine());
  EXPECT_EQ(order,
            (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.1", "127.0.0.1", "127.0.0.2", "127.0.0.1"}));
  EXPECT_EQ(processor_.GetQuoteSessionName(), "127.0.0.1:1");
}

TEST_F(QuoteProcessorTest, ANamedMachineMovesTheRoundRobin) {
  processor_.ConnectToPriceServer("127.0.0.2");
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.2");
  EXPECT_EQ(NextMachine(), "127.0.0.3");
  processor_.CloseSessions();
  processor_.Arm();
  processor_.ConnectToPriceServer("127.0.0.9");
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.9");
  EXPECT_EQ(NextMachine(), "127.0.0.1") << "a machine outside the list leaves the index";
}

TEST_F(QuoteProcessorTest, ConnectingUsesUpTheArming) {
  processor_.ConnectToPriceServer({});
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.1");
  processor_.CloseSessions();
  processor_.ConnectToPriceServer({});
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.1") << "not armed";
  EXPECT_FALSE(processor_.IsArmed());
  host_.port = 0;
  processor_.Arm();
  processor_.ConnectToPriceServer({});
  EXPECT_FALSE(processor_.IsArmed()) << "a port of 0 opens nothing but uses the arming";
}

TEST_F(QuoteProcessorTest, ARetryWaitOverThirtySecondsMovesToTheNextMachineAndPausesPairsOnce) {
  host_.activePairs = 2;
  processor_.ConnectToPriceServer({});
  const std::string first = processor_.GetQuoteSessionName();
  ASSERT_EQ(first, "127.0.0.1:1");
  FakeSession waiting(first, "Connect Retry Wait");
  processor_.OnSessionStateChange(&waiting);
  loop_.VirtualClock().AdvanceMs(10'000);
  processor_.OnSessionStateChange(&waiting);
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.1");
  EXPECT_EQ(host_.pauses, 1);
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, "Stock Quote connection lost - Pausing active arbs.  Please re-activate arbs "
                                      "when quote connection is re-established.");

  loop_.VirtualClock().AdvanceMs(21'000);
  processor_.OnSessionStateChange(&waiting);
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.2");
  FakeSession next(processor_.GetQuoteSessionName(), "Connect Retry Wait");
  processor_.OnSessionStateChange(&next);
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.3") << "the wait is counted from the first loss";
  EXPECT_EQ(host_.pauses, 1);

  FakeSession connected(processor_.GetQuoteSessionName(), "Connected");
  processor_.OnSessionStateChange(&connected);
  FakeSession lost(processor_.GetQuoteSessionName(), "Connect Retry Wait");
  processor_.OnSessionStateChange(&lost);
  EXPECT_EQ(host_.pauses, 2) << "a new loss pauses again";
  EXPECT_EQ(processor_.GetQuoteMachine(), "127.0.0.3");
}

TEST_F(QuoteProcessorTest, SessionReportsWaitForTheFirstRouterMessage) {
  host_.firstMessage = false;
  host_.activePairs = 1;
  processor_.ConnectToPriceServer({});
  FakeSession waiting(processor_.GetQuoteSessionName(), "Connect Retry Wait");
  processor_.OnSessionStateChange(&waiting);
  EXPECT_EQ(host_.pauses, 0);
}

TEST_F(QuoteProcessorTest, EntitlementMasks) {
  auto &on = host_.entitlements;
  EXPECT_EQ(processor_.SecondFeedMask("ALLNYAMSECSTATSYM"), 0x1002u) << "whatever the entitlements";
  on.on[static_cast<int>(QuoteService::StockLevel1)] = true;
  on.shown[static_cast<int>(QuoteService::PointAndClick)] = true; // shown, not granted
  EXPECT_EQ(processor_.SecondFeedMask("MSFT"), 0xAu) << "a NASDAQ symbol without point-and-click";
  EXPECT_EQ(processor_.SecondFeedMask("IBM"), 0x82u);
  EXPECT_EQ(processor_.ReleaseMask("IBM"), 0u) << "a release keeps the level-1 bits";

  on.Set(QuoteService::CanadaLevel1);
  on.Set(QuoteService::TorontoBook);
  EXPECT_EQ(processor_.SecondFeedMask("RY-T"), 0x10000u);
  EXPECT_EQ(processor_.ReleaseMask("RY-T"), 0x10000u);
  on.Set(QuoteService::TorontoBook, false);
  EXPECT_EQ(processor_.SecondFeedMask("RY-T"), 0u);
  on.Set(QuoteService::MexicanBook);
  EXPECT_EQ(processor_.SecondFeedMask("AMX-M"), 0x200000u);
  EXPECT_EQ(processor_.ReleaseMask("AMX-M"), 0x200000u);
  EXPECT_EQ(processor_.SecondFeedMask("VOD-LN"), 0u);

  EXPECT_EQ(processor_.DefaultMask(), 0x100587u);
  on.shown[static_cast<int>(QuoteService::OtcLevel1)] = true;
  on.shown[static_cast<int>(QuoteService::NasdaqBook)] = true;
  EXPECT_EQ(processor_.DefaultMask(), 0x1104587u);
}

TEST_F(QuoteProcessorTest, TheExcessiveSymbolsWarningIsShownOnce) {
  processor_.OnSubscriptionLimitExceeded("~~Subscription Count Exceeds Limit. Subscribe request for X");
  processor_.OnSubscriptionLimitExceeded("~~Subscription Count Exceeds Limit. Subscribe request for Y");
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_NE(prompts_.shown()[0].kind & plat::kMbSystemModal, 0u);
}

TEST_F(QuoteProcessorTest, TopicUpdatesReachTheSecuritiesAndTheirListeners) {
  Securities securities;
  host_.entitlements.Set(QuoteService::StockLevel1);
  securities.SetEntitlements(&host_.entitlements);
  processor_.SetSecuritiesSink(&securities);
  EXPECT_EQ(securities.GetStockFeed(), &processor_);
  int notices = 0;
  plat::WindowId window = loop_.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
    notices += message == kMsgSecurityChanged;
    return plat::LResult{0};
  });
  Security *ibm = securities.FindOrAdd("IBM", nullptr, 0, false);
  ASSERT_TRUE(ibm->subscribed);
  ibm->Advise(window, 1);
  dov::ps3TopicData *data = processor_.GetTopicData("IBM");
  data->DecodeText("IBM={vBp=10|vAp=10.5|vLp=10.25|}", 60);
  processor_.OnTopicUpdate(data);
  loop_.RunPending();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(ibm->GetBid(), 10);
  EXPECT_EQ(ibm->GetLast(), 10.25);
  EXPECT_FALSE(ibm->updatePending);
}

} // namespace
} // namespace qel
