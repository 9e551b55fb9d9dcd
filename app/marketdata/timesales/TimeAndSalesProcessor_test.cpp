#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/testing/FakeServingSession.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

using dov::testing::FakeExternalFeed5;

using FakeSession = dov::testing::FakeServingSession<dov::ps5Session>;

class TimeAndSalesProcessorTest : public ::testing::Test {
protected:
  TimeAndSalesProcessorTest() {
    plat::SetLoop(&loop_);
    processor_ = std::make_unique<CTimeAndSalesProcessor>(host_);
    processor_->Manager().SetStationIdSource([] { return std::string("ST"); });
    processor_->Manager().CreatePublisher(&feed_);
    processor_->Manager().OnStateChange(&feed_);
  }
  ~TimeAndSalesProcessorTest() override {
    processor_.reset();
    plat::ClearLoop(&loop_);
  }
  // What the server sends, through the manager as an upstream session
  // applies it.
  void Apply(const std::string &frame) {
    size_t bad = 0;
    ASSERT_EQ(dov::ps5Manager::kDataApplied, processor_->Manager().ApplyTopicData(frame, bad));
  }
  static std::string Live(const std::string &symbol, uint8_t type, char centre, uint32_t volume = 100) {
    dov::CTarv5Data d(symbol);
    d.LastType = type;
    d.Price = 10;
    d.Volume = volume;
    d.MarketCenter = centre;
    d.BestQuoteA.MarketCenter = centre;
    d.BestQuoteB.MarketCenter = centre;
    d.LastQuoteKey = static_cast<uint8_t>(centre);
    d.Quotes[static_cast<uint8_t>(centre)].MarketCenter = centre;
    std::string frame(1, '\0');
    d.Encode(frame);
    return frame;
  }

  plat::ManualLoop loop_;
  FakeTimeAndSalesHost host_;
  FakeExternalFeed5 feed_{"feed", 50};
  std::unique_ptr<CTimeAndSalesProcessor> processor_;
};

TEST_F(TimeAndSalesProcessorTest, BadArgumentsChangeNothing) {
  RecordingTimeAndSalesClient client;
  EXPECT_EQ(-100, processor_->SubscribeTrades("IBM", 0, &client));
  EXPECT_EQ(-100, processor_->SubscribeTrades("", 0x400, &client));
  EXPECT_EQ(-100, processor_->SubscribeBestQuotes("IBM", 0x400, nullptr));
  EXPECT_EQ(-100, processor_->UnsubscribeClient("IBM", &client)) << "never subscribed";
  std::string id;
  EXPECT_EQ(-100, processor_->RequestHistoricalQuotes(id, "", 1, 2, &client));
  EXPECT_EQ(-100, processor_->RequestIntervalTrades(id, "IBM", 5, nullptr, 0));
  EXPECT_TRUE(feed_.requests.empty()) << "the manager was not asked";
  EXPECT_EQ(0u, processor_->GetRequestCount());
  EXPECT_EQ(nullptr, client.GetService());
}

TEST_F(TimeAndSalesProcessorTest, EachClientGetsWhatItsMaskSelects) {
  RecordingTimeAndSalesClient trades, best, narrow;
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &trades));
  EXPECT_EQ(0xC08u, processor_->GetClientMask("IBM", &trades)) << "an unlisted symbol takes the other-trades bit";
  ASSERT_EQ(0, processor_->SubscribeBestQuotes("IBM", 0xC00, &best));
  // One exchange only: the bit of market centre 'N' and nothing else.
  const uint32_t nyse = dov::Tarv5MarketCenterInterestMask('N') & ~dov::kTarv5AllCenters;
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", nyse, &narrow));
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM_CALL_JAN18_150", nyse, &narrow));
  EXPECT_EQ(0x40000000u, processor_->GetClientMask("IBM_CALL_JAN18_150", &narrow));

  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  Apply(Live("IBM", dov::kTarv5Trade, 'Q'));
  Apply(Live("IBM", dov::kTarv5BestQuoteBoth, 'Q'));
  Apply(Live("IBM_CALL_JAN18_150", dov::kTarv5Trade, 'X'));
  EXPECT_EQ((std::vector<std::string>{"trade IBM 1 100 0", "trade IBM 1 100 0"}), trades.lines);
  EXPECT_EQ((std::vector<std::string>{"best IBM A", "best IBM B"}), best.lines) << "side A first";
  EXPECT_EQ((std::vector<std::string>{"trade IBM 1 100 0", "trade IBM_CALL_JAN18_150 1 100 0"}), narrow.lines)
      << "its own exchange, and an option print whatever the exchange";
}

TEST_F(TimeAndSalesProcessorTest, ReleasingAClientTellsTheServerOnlyWhatChanged) {
  RecordingTimeAndSalesClient a, b, c;
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &a));
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &b));
  ASSERT_EQ(0, processor_->SubscribeBestQuotes("IBM", 0xC00, &c));
  feed_.requests.clear();
  EXPECT_EQ(-101, processor_->UnsubscribeClient("IBM", &b)) << "a holds the same mask";
  EXPECT_TRUE(feed_.requests.empty());
  EXPECT_EQ(0, processor_->UnsubscribeClient("IBM", &c));
  EXPECT_EQ(0x8u | 0xC00u, feed_.subscribed["IBM"]) << "only the best-quote bit went";
  EXPECT_EQ(0, processor_->UnsubscribeClient("IBM", &a));
  EXPECT_EQ(0u, feed_.subscribed["IBM"]) << "the last client takes the whole symbol";
  EXPECT_EQ(-100, processor_->UnsubscribeClient("", &a));
  EXPECT_EQ(0, processor_->UnsubscribeClient("IBM", &a)) << "the symbol's entry stays, without clients";
}

TEST_F(TimeAndSalesProcessorTest, RequestsBelongToTheirClientUntilItGoes) {
  auto client = std::make_unique<RecordingTimeAndSalesClient>();
  RecordingTimeAndSalesClient other;
  std::string id1, id2, id3;
  ASSERT_EQ(0, processor_->RequestHistoricalQuotes(id1, "IBM", 100, 5, client.get()));
  ASSERT_EQ(0, processor_->RequestIntervalTrades(id2, "IBM", 30, client.get(), 10));
  plat::SystemTime start{}, end{};
  start.wYear = end.wYear = 2018;
  ASSERT_EQ(0, processor_->RequestHistoricalTrades(id3, "MSFT", 0, start, end, &other, 0));
  EXPECT_NE(id1, id2);
  EXPECT_EQ(0u, id2.rfind("LR10_", 0)) << id2;
  EXPECT_EQ(3u, processor_->GetRequestCount());
  ASSERT_NE(nullptr, processor_->FindRequest(id1));
  const std::string query1 = processor_->FindRequest(id1)->query;
  EXPECT_EQ(nullptr, processor_->FindRequest(""));

  std::string reply = dov::ps5wire::MakeDataHeader(query1, dov::kTarv5HistoricalQuotes, 0, id1);
  dov::AppendInt32(reply, 7);
  Apply(reply);
  Apply(dov::ps5wire::MakeDataHeader(query1, dov::kTarv5RequestComplete2, 0, id1));
  EXPECT_EQ((std::vector<std::string>{"done " + id1 + " 1 137"}), client->lines);
  EXPECT_TRUE(other.lines.empty());
  EXPECT_NE(nullptr, processor_->FindRequest(id1)) << "kept after completion";

  const std::string query2 = processor_->FindRequest(id2)->query;
  ASSERT_NE(0u, feed_.subscribed[query2]);
  client.reset();
  EXPECT_EQ(0u, feed_.subscribed[query2]) << "the pending query is cancelled";
  EXPECT_EQ(1u, processor_->GetRequestCount());
  processor_->OnHistoricalRequestCompletion(id2, 0, dov::kTarv5RequestComplete); // dropped, nothing to call
  ASSERT_NE(nullptr, processor_->FindRequest(id3));
}

TEST_F(TimeAndSalesProcessorTest, AClientThatOutlivesItsProcessorIsDetached) {
  RecordingTimeAndSalesClient subscribed, attached;
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &subscribed));
  processor_->Attach(&attached);
  EXPECT_EQ(processor_.get(), subscribed.GetService()) << "asking made this its service";
  EXPECT_EQ(processor_.get(), attached.GetService());
  processor_.reset();
  EXPECT_EQ(nullptr, subscribed.GetService());
  EXPECT_EQ(nullptr, attached.GetService());
}

TEST_F(TimeAndSalesProcessorTest, AClientMayLeaveFromInsideItsCallback) {
  struct Leaving : RecordingTimeAndSalesClient {
    CTimeAndSalesProcessor *p = nullptr;
    void OnTrade(const std::string &s, const dov::CTarv5Trade &t, uint8_t type, uint8_t i) override {
      RecordingTimeAndSalesClient::OnTrade(s, t, type, i);
      p->RemoveClient(this);
    }
  } first;
  RecordingTimeAndSalesClient second;
  first.p = processor_.get();
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &first));
  ASSERT_EQ(0, processor_->SubscribeTrades("IBM", 0xC00, &second));
  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  EXPECT_EQ(1u, first.lines.size());
  EXPECT_EQ(2u, second.lines.size());
}

TEST_F(TimeAndSalesProcessorTest, ConnectsOnlyWhenArmedAndWalksTheMachines) {
  host_.port = 0;
  processor_->ConnectToQuoteServer();
  EXPECT_EQ("", processor_->GetQuoteMachine()) << "port 0: no session";
  EXPECT_FALSE(processor_->IsArmed()) << "the arming is used up";
  EXPECT_EQ(0, host_.requeries);
  host_.port = 1;
  processor_->ConnectToQuoteServer();
  EXPECT_EQ("", processor_->GetQuoteMachine()) << "not armed";
  processor_->Arm();
  processor_->ConnectToQuoteServer();
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine()) << "the failed attempt used the first machine's turn";
  EXPECT_EQ(1, host_.requeries);
  processor_->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.3", processor_->GetQuoteMachine());
  processor_->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  host_.machines.clear();
  processor_->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
}

TEST_F(TimeAndSalesProcessorTest, AMachineIsGivenThirtySecondsFromTheLastAttempt) {
  processor_->ConnectToQuoteServer();
  ASSERT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  FakeSession waiting("127.0.0.1:1", "Connect Retry Wait");
  loop_.VirtualClock().AdvanceMs(20'000);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  host_.firstMessage = false;
  loop_.VirtualClock().AdvanceMs(11'000);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine()) << "before the first router message";
  host_.firstMessage = true;
  FakeSession connected("127.0.0.1:1", "Connected");
  processor_->OnSessionStateChange(&connected);
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine());
  EXPECT_EQ(2, host_.requeries);

  // A second processor shares the walk and the clock of the attempts.
  CTimeAndSalesProcessor strategy(host_);
  loop_.VirtualClock().AdvanceMs(31'000);
  strategy.ConnectToQuoteServer();
  EXPECT_EQ("127.0.0.3", strategy.GetQuoteMachine());
  FakeSession second("127.0.0.2:1", "Connect Retry Wait");
  processor_->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine()) << "the strategy's attempt started the count again";
}

TEST_F(TimeAndSalesProcessorTest, TopicRecordsComeAndGoWithTheirTopics) {
  EXPECT_EQ(nullptr, processor_->GetTopicData(""));
  dov::CTarv5Data *record = processor_->GetTopicData("IBM");
  ASSERT_NE(nullptr, record);
  EXPECT_EQ("IBM", record->Symbol);
  EXPECT_EQ(record, processor_->GetTopicData("IBM"));
  processor_->ReleaseTopicData("MSFT");
  processor_->ReleaseTopicData("");
  EXPECT_EQ(1u, processor_->Quotes().Count());
  processor_->ReleaseTopicData("IBM");
  EXPECT_EQ(0u, processor_->Quotes().Count());
}

} // namespace
} // namespace qel
