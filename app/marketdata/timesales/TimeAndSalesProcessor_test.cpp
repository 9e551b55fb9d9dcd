/*
 * Drives the service from both ends: clients subscribe and ask at the top, while frames encoded
 * here enter through the manager at the bottom, as an upstream session would apply them. A fake
 * external feed records what the manager asks of it, so a test can check both what a client
 * received and what the server was told. Connection tests call the session notice directly and
 * move a manual clock, so the thirty-second wait runs without real time. Service pointers are
 * checked on both sides, since client and processor can each outlive the other.
 */
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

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

// Each test gets a fresh processor, host and manual loop, so the walk over the machines starts at
// the first one every time.
class TimeAndSalesProcessorTest : public ::testing::Test {
protected:
  // The loop is installed before the processor is made and removed after it is gone. The feed is
  // created as a publisher and then reported as changed, so that later subscriptions reach it and
  // show up in its requests.
  TimeAndSalesProcessorTest() {
    plat::SetLoop(&m_loop);
    m_processor = std::make_unique<CTimeAndSalesProcessor>(m_host);
    m_processor->Manager().SetStationIdSource([] { return std::string("ST"); });
    m_processor->Manager().CreatePublisher(&m_feed);
    m_processor->Manager().OnStateChange(&m_feed);
  }
  // The processor is destroyed here by hand because members go only after this body, when the loop
  // would already be cleared.
  ~TimeAndSalesProcessorTest() override {
    m_processor.reset();
    plat::ClearLoop(&m_loop);
  }
  // What the server sends, through the manager as an upstream session
  // applies it.
  void Apply(const std::string &frame) {
    size_t bad = 0;
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // and its own expectations then fail too.
    ASSERT_EQ(dov::ps5Manager::kDataApplied, m_processor->Manager().ApplyTopicData(frame, bad));
  }
  // Builds one frame whose trade, best-quote and quote fields all carry the same market centre, so
  // the type alone decides which notice comes out and the centre alone decides which masks match.
  static std::string Live(const std::string &symbol, uint8_t type, char centre, uint32_t volume = 100) {
    dov::CTarv5Data d(symbol);
    d.LastType = type;
    d.Price = 10;
    d.Volume = volume;
    d.MarketCenter = centre;
    d.BestQuoteA.MarketCenter = centre;
    d.BestQuoteB.MarketCenter = centre;
    // The key names the slot of Quotes filled on the next line, so both must use the same cast;
    // without it a char above 127 could become a negative index where char is signed.
    d.LastQuoteKey = static_cast<uint8_t>(centre);
    d.Quotes[static_cast<uint8_t>(centre)].MarketCenter = centre;
    std::string frame(1, '\0');
    d.Encode(frame);
    return frame;
  }

  plat::ManualLoop m_loop;
  FakeTimeAndSalesHost m_host;
  FakeExternalFeed5 m_feed{"feed", 50};
  std::unique_ptr<CTimeAndSalesProcessor> m_processor;
};

// Covers a zero mask, an empty name, a null client and a symbol without an entry. The null service
// at the end shows that a refused call does not adopt the client either.
TEST_F(TimeAndSalesProcessorTest, BadArgumentsChangeNothing) {
  RecordingTimeAndSalesClient client;
  EXPECT_EQ(-100, m_processor->SubscribeTrades("IBM", 0, &client));
  EXPECT_EQ(-100, m_processor->SubscribeTrades("", 0x400, &client));
  EXPECT_EQ(-100, m_processor->SubscribeBestQuotes("IBM", 0x400, nullptr));
  EXPECT_EQ(-100, m_processor->UnsubscribeClient("IBM", &client)) << "never subscribed";
  std::string id;
  EXPECT_EQ(-100, m_processor->RequestHistoricalQuotes(id, "", 1, 2, &client));
  EXPECT_EQ(-100, m_processor->RequestIntervalTrades(id, "IBM", 5, nullptr, 0));
  EXPECT_TRUE(m_feed.requests.empty()) << "the manager was not asked";
  EXPECT_EQ(0u, m_processor->GetRequestCount());
  EXPECT_EQ(nullptr, client.GetService());
}

TEST_F(TimeAndSalesProcessorTest, EachClientGetsWhatItsMaskSelects) {
  RecordingTimeAndSalesClient trades, best, narrow;
  // The mask is widened before it is stored: 0xC00 asked with 0x8 added gives the 0xC08 read back
  // below.
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &trades));
  EXPECT_EQ(0xC08u, m_processor->GetClientMask("IBM", &trades)) << "an unlisted symbol takes the other-trades bit";
  ASSERT_EQ(0, m_processor->SubscribeBestQuotes("IBM", 0xC00, &best));
  // One exchange only: the bit of market centre 'N' and nothing else.
  const uint32_t nyse = dov::Tarv5MarketCenterInterestMask('N') & ~dov::kTarv5AllCenters;
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", nyse, &narrow));
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM_CALL_JAN18_150", nyse, &narrow));
  // The stored mask is exactly 0x40000000 although a single exchange was asked; under it the 'X'
  // print below still arrives.
  EXPECT_EQ(0x40000000u, m_processor->GetClientMask("IBM_CALL_JAN18_150", &narrow));

  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  Apply(Live("IBM", dov::kTarv5Trade, 'Q'));
  // One frame for both sides becomes two notices for the best-quote client and none for the trade
  // clients, although the first of them passed the same 0xC00.
  Apply(Live("IBM", dov::kTarv5BestQuoteBoth, 'Q'));
  Apply(Live("IBM_CALL_JAN18_150", dov::kTarv5Trade, 'X'));
  EXPECT_EQ((std::vector<std::string>{"trade IBM 1 100 0", "trade IBM 1 100 0"}), trades.lines);
  EXPECT_EQ((std::vector<std::string>{"best IBM A", "best IBM B"}), best.lines) << "side A first";
  EXPECT_EQ((std::vector<std::string>{"trade IBM 1 100 0", "trade IBM_CALL_JAN18_150 1 100 0"}), narrow.lines)
      << "its own exchange, and an option print whatever the exchange";
}

// The server holds the union of what the clients want, so a release is sent only when that union
// shrinks: b leaves it as it was, c takes one bit out, and a empties it.
TEST_F(TimeAndSalesProcessorTest, ReleasingAClientTellsTheServerOnlyWhatChanged) {
  RecordingTimeAndSalesClient a, b, c;
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &a));
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &b));
  ASSERT_EQ(0, m_processor->SubscribeBestQuotes("IBM", 0xC00, &c));
  // Drops what the three subscriptions sent, so that an empty list below speaks for the release
  // alone.
  m_feed.requests.clear();
  EXPECT_EQ(-101, m_processor->UnsubscribeClient("IBM", &b)) << "a holds the same mask";
  EXPECT_TRUE(m_feed.requests.empty());
  EXPECT_EQ(0, m_processor->UnsubscribeClient("IBM", &c));
  EXPECT_EQ(0x8u | 0xC00u, m_feed.subscribed["IBM"]) << "only the best-quote bit went";
  EXPECT_EQ(0, m_processor->UnsubscribeClient("IBM", &a));
  EXPECT_EQ(0u, m_feed.subscribed["IBM"]) << "the last client takes the whole symbol";
  EXPECT_EQ(-100, m_processor->UnsubscribeClient("", &a));
  EXPECT_EQ(0, m_processor->UnsubscribeClient("IBM", &a)) << "the symbol's entry stays, without clients";
}

TEST_F(TimeAndSalesProcessorTest, RequestsBelongToTheirClientUntilItGoes) {
  // Held by pointer so that the test can destroy the client halfway, while its requests are still
  // in the tables.
  auto client = std::make_unique<RecordingTimeAndSalesClient>();
  RecordingTimeAndSalesClient other;
  std::string id1, id2, id3;
  ASSERT_EQ(0, m_processor->RequestHistoricalQuotes(id1, "IBM", 100, 5, client.get()));
  ASSERT_EQ(0, m_processor->RequestIntervalTrades(id2, "IBM", 30, client.get(), 10));
  plat::SystemTime start{}, end{};
  start.wYear = end.wYear = 2018;
  ASSERT_EQ(0, m_processor->RequestHistoricalTrades(id3, "MSFT", 0, start, end, &other, 0));
  EXPECT_NE(id1, id2);
  // A reverse search limited to position 0 matches only a prefix.
  EXPECT_EQ(0u, id2.rfind("LR10_", 0)) << id2;
  EXPECT_EQ(3u, m_processor->GetRequestCount());
  ASSERT_NE(nullptr, m_processor->FindRequest(id1));
  const std::string query1 = m_processor->FindRequest(id1)->query;
  EXPECT_EQ(nullptr, m_processor->FindRequest(""));

  // The frame carries both the query and the request id; the id is what leads back to the client
  // that asked. This data frame adds no line to the client, so the completion after it accounts
  // for the only one.
  std::string reply = dov::ps5wire::MakeDataHeader(query1, dov::kTarv5HistoricalQuotes, 0, id1);
  dov::AppendInt32(reply, 7);
  Apply(reply);
  Apply(dov::ps5wire::MakeDataHeader(query1, dov::kTarv5RequestComplete2, 0, id1));
  EXPECT_EQ((std::vector<std::string>{"done " + id1 + " 1 137"}), client->lines);
  EXPECT_TRUE(other.lines.empty());
  EXPECT_NE(nullptr, m_processor->FindRequest(id1)) << "kept after completion";

  // Copied, because destroying the client erases the request that holds this string.
  const std::string query2 = m_processor->FindRequest(id2)->query;
  // Must be non-zero first, or the zero after the reset would not prove a cancel.
  ASSERT_NE(0u, m_feed.subscribed[query2]);
  // The client's destructor calls its service, which drops both of its requests: three become one,
  // and the other client's stays.
  client.reset();
  EXPECT_EQ(0u, m_feed.subscribed[query2]) << "the pending query is cancelled";
  EXPECT_EQ(1u, m_processor->GetRequestCount());
  m_processor->OnHistoricalRequestCompletion(id2, 0, dov::kTarv5RequestComplete); // dropped, nothing to call
  ASSERT_NE(nullptr, m_processor->FindRequest(id3));
}

// Both ways of gaining a service are covered, subscribing and attaching. The clients are destroyed
// after the processor, and a pointer left in them would make their destructors call into freed
// memory.
TEST_F(TimeAndSalesProcessorTest, AClientThatOutlivesItsProcessorIsDetached) {
  RecordingTimeAndSalesClient subscribed, attached;
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &subscribed));
  m_processor->Attach(&attached);
  EXPECT_EQ(m_processor.get(), subscribed.GetService()) << "asking made this its service";
  EXPECT_EQ(m_processor.get(), attached.GetService());
  m_processor.reset();
  EXPECT_EQ(nullptr, subscribed.GetService());
  EXPECT_EQ(nullptr, attached.GetService());
}

// A window the station keeps over its restart: released by the old
// processor, it must not point at it any more, or the next processor would
// not adopt it and its destructor would call into the freed one.
TEST_F(TimeAndSalesProcessorTest, AReleasedClientIsNoLongerServedAndTheNextProcessorAdoptsIt) {
  RecordingTimeAndSalesClient client;
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &client));
  m_processor->RemoveClient(&client);
  EXPECT_EQ(nullptr, client.GetService());
  m_processor.reset();

  CTimeAndSalesProcessor next(m_host);
  ASSERT_EQ(0, next.SubscribeTrades("IBM", 0xC00, &client));
  EXPECT_EQ(&next, client.GetService());
  EXPECT_NE(0u, next.GetClientMask("IBM", &client));
  next.RemoveClient(&client);
  EXPECT_EQ(0u, next.GetClientMask("IBM", &client));

  // A client another processor serves keeps its service when this one lets
  // it go.
  RecordingTimeAndSalesClient other;
  CTimeAndSalesProcessor third(m_host);
  third.Attach(&other);
  // The client already has a service, so this subscription enters the tables without adopting it.
  // Its destructor would tell only the third processor, which is why it must be removed from this
  // one by hand.
  ASSERT_EQ(0, next.SubscribeTrades("IBM", 0xC00, &other));
  next.RemoveClient(&other);
  EXPECT_EQ(&third, other.GetService());
}

// The callback erases the client from the table being delivered from. Delivery has to survive that
// and still reach the second client; the counts hold whichever of the two is called first.
TEST_F(TimeAndSalesProcessorTest, AClientMayLeaveFromInsideItsCallback) {
  struct Leaving : RecordingTimeAndSalesClient {
    CTimeAndSalesProcessor *p = nullptr;
    void OnTrade(const std::string &s, const dov::CTarv5Trade &t, uint8_t type, uint8_t i) override {
      // Recorded before leaving, so the one line proves the first trade arrived and the missing
      // second line proves the removal.
      RecordingTimeAndSalesClient::OnTrade(s, t, type, i);
      p->RemoveClient(this);
    }
  } first;
  RecordingTimeAndSalesClient second;
  first.p = m_processor.get();
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &first));
  ASSERT_EQ(0, m_processor->SubscribeTrades("IBM", 0xC00, &second));
  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  Apply(Live("IBM", dov::kTarv5Trade, 'N'));
  EXPECT_EQ(1u, first.lines.size());
  EXPECT_EQ(2u, second.lines.size());
}

TEST_F(TimeAndSalesProcessorTest, ConnectsOnlyWhenArmedAndWalksTheMachines) {
  m_host.port = 0;
  m_processor->ConnectToQuoteServer();
  EXPECT_EQ("", m_processor->GetQuoteMachine()) << "port 0: no session";
  EXPECT_FALSE(m_processor->IsArmed()) << "the arming is used up";
  EXPECT_EQ(0, m_host.requeries);
  m_host.port = 1;
  m_processor->ConnectToQuoteServer();
  EXPECT_EQ("", m_processor->GetQuoteMachine()) << "not armed";
  m_processor->Arm();
  m_processor->ConnectToQuoteServer();
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine()) << "the failed attempt used the first machine's turn";
  EXPECT_EQ(1, m_host.requeries);
  // No Arm is needed here, because switching arms by itself. The walk wraps after the third
  // machine, and with an empty list the name of the last machine stays.
  m_processor->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.3", m_processor->GetQuoteMachine());
  m_processor->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  m_host.machines.clear();
  m_processor->SwitchQuoteMachine();
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
}

// A machine is left only when its session waits for a retry, its thirty seconds have passed and
// the first router message has come. Each step below lacks one of these until the last.
TEST_F(TimeAndSalesProcessorTest, AMachineIsGivenThirtySecondsFromTheLastAttempt) {
  m_processor->ConnectToQuoteServer();
  ASSERT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  FakeSession waiting("127.0.0.1:1", "Connect Retry Wait");
  m_loop.VirtualClock().AdvanceMs(20'000);
  // Twenty seconds is too early. The notice does not restart the count either, or the switch at 31
  // seconds below would not happen.
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  m_host.firstMessage = false;
  m_loop.VirtualClock().AdvanceMs(11'000);
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine()) << "before the first router message";
  m_host.firstMessage = true;
  FakeSession connected("127.0.0.1:1", "Connected");
  // The time is up and the router has spoken, but a connected session gives no cause to move.
  m_processor->OnSessionStateChange(&connected);
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine());
  EXPECT_EQ(2, m_host.requeries);

  // A second processor shares the walk and the clock of the attempts.
  CTimeAndSalesProcessor strategy(m_host);
  // The clock stands at 62 seconds when the strategy connects, 31 after the switch. The first
  // processor's machine has had its time by then, yet the shared time of the last attempt now
  // reads zero seconds ago, so it stays.
  m_loop.VirtualClock().AdvanceMs(31'000);
  strategy.ConnectToQuoteServer();
  EXPECT_EQ("127.0.0.3", strategy.GetQuoteMachine());
  FakeSession second("127.0.0.2:1", "Connect Retry Wait");
  m_processor->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine()) << "the strategy's attempt started the count again";
}

// No machine answers: the machines are tried in list order, each with its
// own 30 seconds and its session's own retry.
TEST_F(TimeAndSalesProcessorTest, WhenNoMachineAnswersTheMachinesAreTriedAtThePaceOfTheirRetries) {
  constexpr int kRetryDelayMs = 5'000;
  m_processor->ConnectToQuoteServer();
  std::vector<std::string> tried{m_processor->GetQuoteMachine()};
  // Both ends count, so there are 25 passes, each one a failed retry five seconds after the last.
  for (int ms = 0; ms <= 120'000; ms += kRetryDelayMs) {
    FakeSession refused(tried.back() + ":1", "Connect Retry Wait");
    m_processor->OnSessionStateChange(&refused);
    if (m_processor->GetQuoteMachine() != tried.back()) {
      tried.push_back(m_processor->GetQuoteMachine());
      // The new machine fails at once, in the same instant as the switch; it must still keep its
      // turn, or one refusal would run through the whole list.
      FakeSession first(tried.back() + ":1", "Connect Retry Wait");
      m_processor->OnSessionStateChange(&first);
      EXPECT_EQ(m_processor->GetQuoteMachine(), tried.back()) << "at " << ms << " ms";
    }
    m_loop.VirtualClock().AdvanceMs(kRetryDelayMs);
  }
  EXPECT_GE(tried.size(), 3u);
  // The upper bound is 1 + 24 = 25, about one machine per retry; a thirty-second turn each stays
  // far below it.
  EXPECT_LE(tried.size(), 1u + 120'000 / kRetryDelayMs);
  for (size_t i = 0; i < tried.size(); ++i)
    EXPECT_EQ(tried[i], m_host.machines[i % 3]) << i;
}

// The same name must give the same address until it is released, since the manager's topics point
// at the record. Releasing an unknown or empty name changes nothing, so the count stays at one.
TEST_F(TimeAndSalesProcessorTest, TopicRecordsComeAndGoWithTheirTopics) {
  EXPECT_EQ(nullptr, m_processor->GetTopicData(""));
  dov::CTarv5Data *record = m_processor->GetTopicData("IBM");
  ASSERT_NE(nullptr, record);
  EXPECT_EQ("IBM", record->Symbol);
  EXPECT_EQ(record, m_processor->GetTopicData("IBM"));
  m_processor->ReleaseTopicData("MSFT");
  m_processor->ReleaseTopicData("");
  EXPECT_EQ(1u, m_processor->Quotes().Count());
  m_processor->ReleaseTopicData("IBM");
  EXPECT_EQ(0u, m_processor->Quotes().Count());
}

} // namespace
} // namespace qel
