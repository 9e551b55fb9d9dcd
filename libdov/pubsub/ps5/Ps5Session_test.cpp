// Managers over loopback: a serving manager whose own source is an external
// feed at cost 50, and a station that opens a publisher to it, logs on with
// the encrypted handshake, subscribes live data and asks for history.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::FakeExternalFeed5;
using testing::RecordingMaster5;

// A topic data frame of a live record.
std::string LiveFrame(const CTarv5Data &record) {
  // The frame opens with a zero byte and Encode appends the record behind it, so the byte has to
  // be in place first.
  std::string frame(1, '\0');
  record.Encode(frame);
  return frame;
}

// Builds one record for a history reply by encoding a complete item and cutting its symbol off
// again, so the field layout stays the one Encode writes. The last three arguments matter for
// cancels, which bring a total of their own and the volume and condition of the trade they undo.
std::string TradeRecord(uint8_t type, char center, double price, uint32_t volume, uint8_t flags, char condition,
                        uint32_t total = 0, uint32_t orig_volume = 0, char orig_condition = 0) {
  // Whatever symbol is used here is cut off again below; it only has to be there for Encode.
  CTarv5Data d("R");
  d.LastType = type;
  d.MarketCenter = center;
  d.Price = price;
  d.Volume = volume;
  d.TradeFlags = flags;
  d.SaleCondition = condition;
  d.TotalVolume = total;
  d.LastPrice = price;
  d.OrigVolume = orig_volume;
  d.OrigSaleCondition = orig_condition;
  std::string wire;
  d.Encode(wire);
  // The record is the item without its symbol: type, market center, fields.
  BinaryMessageReader r(wire);
  std::string symbol;
  // This read is wanted for its side effect: it moves the reader past the symbol and its length
  // prefix, so Position is the offset at which the record proper begins.
  r.ReadString(symbol);
  return wire.substr(static_cast<size_t>(r.Position()));
}

// Both managers live in this process and share one manual loop, yet they talk through a real TCP
// connection on the loopback address. Nothing moves between them unless a test runs the loop, so
// each expectation about the other end comes after a RunUntil.
class Ps5SessionTest : public ::testing::Test {
protected:
  // The loop is installed before the managers are created, and the server listens before the
  // client has a port to open.
  Ps5SessionTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_server = std::make_unique<ps5Manager>();
    m_client = std::make_unique<ps5Manager>();
    m_server->PutApplicationMaster(&m_serverMaster);
    m_server->CreatePublisher(&m_ownFeed);
    m_server->SetUserPassword("jdoe", "pw");
    m_server->SetListenAddress(plat::kInaddrLoopback);
    // Port 0 lets the system choose a free port, which is then read back, so test runs side by
    // side do not collide.
    EXPECT_EQ(0, m_server->Listen(0));
    m_port = static_cast<uint16_t>(m_server->GetListenPort());
    m_client->PutApplicationMaster(&m_clientMaster);
    // The station id becomes part of the request ids, which the history test checks as
    // LR500_STATION7_.
    m_client->SetStationIdSource([] { return std::string("STATION7"); });
  }
  // The managers go first, while the loop, the feed and both masters they were given still exist;
  // only then is the loop taken away.
  ~Ps5SessionTest() override {
    m_client.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // The limit is virtual time, 10 seconds by default. A condition that still fails at the end
  // gives false, so callers wrap the call in ASSERT_TRUE.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 10000) {
    return m_loop.RunUntil(done, virtual_ms, 5);
  }
  // Only starts the connection; the logon completes as the loop runs. The returned pointer is the
  // newest publisher and stays owned by the client manager.
  ps5Publisher *Open(const std::string &user, const std::string &password) {
    EXPECT_EQ(0, m_client->OpenPublisher("127.0.0.1", m_port, user, password, 0));
    return m_client->Publishers().back().get();
  }
  // Looks up the newest session on each call and gives null when there is none, so tests do not
  // keep a pointer that reaping could leave dangling.
  ps5Subscriber *ServerSession() {
    return m_server->Subscribers().empty() ? nullptr : m_server->Subscribers().back().get();
  }
  // Asks both ends, since the client can consider itself logged on at another moment than the
  // server. Bit 31 is the last one SendQuotesCosts sends, so finding the own feed's cost of 50
  // there shows that the costs before it have gone out too.
  bool LoggedOn(ps5Publisher *p) {
    return p->IsLoggedOn() && p->Costs()[31] == 50 && ServerSession() && !ServerSession()->IsLogonPending();
  }
  // What the server's own source delivers, as a serving program hands it on.
  void Serve(const std::string &frame) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
    // next check.
    size_t bad = 0;
    ASSERT_EQ(ps5Manager::kDataApplied, m_server->ApplyTopicData(frame, bad));
  }
  // A topic the server does not know and a topic without subscribers both count as 0, so waiting
  // for 0 works whether or not the topic has been removed.
  int Holders(const std::string &name) {
    ps5TopicImpl *t = m_server->FindTopic(name);
    return t ? t->GetSubscriberCount() : 0;
  }

  // The order of these members matters: the loop takes the environment's clock, and the feed and
  // masters come before the managers so that they outlive them.
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  FakeExternalFeed5 m_ownFeed{"own", 50};
  RecordingMaster5 m_serverMaster;
  RecordingMaster5 m_clientMaster;
  std::unique_ptr<ps5Manager> m_server;
  std::unique_ptr<ps5Manager> m_client;
  uint16_t m_port = 0;
};

TEST_F(Ps5SessionTest, LiveDataReachesTheOwnerByKindAndMarketCenter) {
  // The server lists IBM: the client learns it at logon and asks for the
  // listed bits.
  size_t bad = 0;
  // The list is one leading byte followed by length-prefixed symbols.
  std::string listed(1, '\x09');
  AppendLengthPrefixed(listed, "IBM");
  ASSERT_TRUE(m_server->ListedSymbols().Replace(listed, bad));
  ps5Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p) && m_client->IsServerListedSymbol("IBM"); }));
  EXPECT_EQ(2, p->GetZiruVersion());

  // The mask is passed by reference and comes back as what was really requested. Listed IBM turns
  // 0x4000 into 0x4001, while unlisted MSFT turns 0x400 into 0x420. This is why the test first
  // waits until the client knows the listing.
  uint32_t bits = 0x4000; // NYSE only
  ASSERT_EQ(0, m_client->SubscribeTrades("IBM", bits));
  EXPECT_EQ(0x4001u, bits);
  uint32_t best = 0x400;
  ASSERT_EQ(0, m_client->SubscribeBestQuotes("MSFT", best));
  EXPECT_EQ(0x420u, best); // not listed
  ASSERT_TRUE(RunUntil([&] { return Holders("IBM") == 1 && Holders("MSFT") == 1; }));
  // The station's mask travels through the server to the server's own source unchanged.
  EXPECT_EQ(0x4001u, m_ownFeed.subscribed["IBM"]);

  CTarv5Data trade("IBM");
  trade.LastType = kTarv5Trade;
  trade.Price = 101.25;
  trade.Volume = 300;
  trade.MarketCenter = 'N';
  trade.TradeIndicator = 2;
  Serve(LiveFrame(trade));
  trade.MarketCenter = 'P'; // a market center the client did not ask for
  Serve(LiveFrame(trade));
  // One frame with both quotes produces two callbacks, A before B, hence the wait for two entries
  // in best.
  CTarv5Data quotes("MSFT");
  quotes.LastType = kTarv5BestQuoteBoth;
  quotes.BestQuoteA = {'Q', 'R', 30.1, 5, 1, 0};
  quotes.BestQuoteB = {'P', 'R', 30.2, 7, 1, 0};
  Serve(LiveFrame(quotes));
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.trades.size() == 1 && m_clientMaster.best.size() == 2; }));
  // The condition never holds, so this runs the full 200 virtual milliseconds and gives a wrongly
  // forwarded 'P' trade time to show up before the count is checked again.
  RunUntil([] { return false; }, 200);
  ASSERT_EQ(1u, m_clientMaster.trades.size());
  EXPECT_EQ(101.25, m_clientMaster.trades[0].trade.Price);
  EXPECT_EQ('N', m_clientMaster.trades[0].trade.MarketCenter);
  EXPECT_EQ(2, m_clientMaster.trades[0].indicator);
  EXPECT_EQ('A', m_clientMaster.best[0].side);
  EXPECT_EQ(30.2, m_clientMaster.best[1].quote.Price);

  m_client->Unsubscribe("IBM");
  ASSERT_TRUE(RunUntil([&] { return Holders("IBM") == 0; }));
  EXPECT_EQ(0u, m_ownFeed.subscribed["IBM"]);
}

TEST_F(Ps5SessionTest, HistoryArrivesWithItsRunningTotalThenCompletes) {
  ps5Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  std::string id, query;
  // The last argument, 500, shows up in the id's prefix, and the times are written month, day,
  // year, then hour and minute: 2018, 1, 2, 9, 30 becomes 01022018:0930.
  ASSERT_EQ(0, m_client->RequestTradesByTime("IBM", 0x400, {2018, 1, 2, 9, 30}, {2018, 1, 2, 16, 0}, id, query, 500));
  EXPECT_EQ(0u, id.rfind("LR500_STATION7_", 0)) << id;
  EXPECT_EQ("IBM|" + id + "|01022018:0930|01022018:1600", query);
  ASSERT_TRUE(RunUntil([&] { return Holders(query) == 1; }));
  EXPECT_TRUE(m_client->FindTopic("IBM")->HasQuery(id));

  // After the header come the request number, the starting total and then the records, each with a
  // length prefix, which is what lets the reader step over a bad one.
  std::string reply = ps5wire::MakeDataHeader(query, kTarv5HistoricalTrades, 0, id);
  AppendInt32(reply, 7);    // request number
  AppendInt32(reply, 1000); // starting total
  AppendLengthPrefixed(reply, TradeRecord(kTarv5Trade, 'N', 10, 100, 0x10, '@'));
  AppendLengthPrefixed(reply, TradeRecord(kTarv5Trade, 'N', 10, 50, 0x00, '@'));
  AppendLengthPrefixed(reply, std::string("\x01", 1)); // too short: skipped
  AppendLengthPrefixed(reply, TradeRecord(kTarv5Cancel, 'N', 10, 0, 0, '@', 5000, 300, '@'));
  AppendLengthPrefixed(reply, TradeRecord(kTarv5Cancel, 'N', 10, 0, 0, '@', 5000, 300, 'M'));
  Serve(reply);
  Serve(ps5wire::MakeDataHeader(query, kTarv5RequestComplete2, 0, id));
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.completions.size() == 1; }));
  ASSERT_EQ(4u, m_clientMaster.history.size());
  // The first trade has flag 0x10 and adds its volume: 1000 + 100 = 1100. The second lacks the
  // flag, so its 50 is not counted. The cancels start from their own total of 5000: with condition
  // '@' the original 300 is taken off, giving 4700, and with 'M' it stays 5000.
  const uint32_t totals[] = {1100, 1100, 4700, 5000};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(totals[i], m_clientMaster.history[i].trade.TotalVolume) << i;
    EXPECT_EQ(id, m_clientMaster.history[i].id);
    EXPECT_EQ(7u, m_clientMaster.history[i].number);
  }
  EXPECT_EQ(1, m_clientMaster.completions[0].completion);
  // The query is over: its id left the symbol, the server was told, and the
  // topic goes at the next tick.
  EXPECT_FALSE(m_client->FindTopic("IBM")->HasQuery(id));
  ASSERT_TRUE(RunUntil([&] { return Holders(query) == 0; }));
  p->Tick();
  EXPECT_EQ(nullptr, m_client->FindTopic(query));
  EXPECT_EQ(1, std::count(m_clientMaster.released.begin(), m_clientMaster.released.end(), query));
}

TEST_F(Ps5SessionTest, RefusedLogonsAndEarlyRequestsClose) {
  for (const char *password : {"wrong", ""}) {
    if (!*password) {
      // An empty password is not even tried.
      EXPECT_EQ(ps5Manager::kOpenFailed, m_client->OpenPublisher("127.0.0.1", m_port, "jdoe", password, 0));
      continue;
    }
    ps5Publisher *p = Open("jdoe", password);
    ASSERT_TRUE(RunUntil([&] { return ServerSession() && ServerSession()->IsClosed(); }));
    // The client's session is closed and reaped here so that the next pass starts without it.
    m_client->CloseSession(p->GetName());
    ASSERT_TRUE(RunUntil([&] { return m_client->ReapSessions() == 0; }));
    m_server->ReapSessions();
  }
  // Neither of these first messages starts a version 2 handshake. The subscribe request is not
  // even dispatched before the logon, and OnReceive closes a session that is still waiting with
  // any other version.
  const std::string subscribe = ps5wire::MakeTopicRequest(ps5wire::kSubscribe, "IBM", 0x1);
  const std::string v1_logon = logonwire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", false);
  for (const std::string &first : {subscribe, v1_logon}) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
    // connect can return before the serving manager has taken the connection up, which happens
    // only as the loop runs, so the frame waits for a connected session.
    ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr && ServerSession()->IsConnected(); }));
    testkit::SendAll(fd, testkit::Frame(first));
    ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsClosed(); }));
    EXPECT_EQ(0, Holders("IBM"));
    close(fd);
    m_server->ReapSessions();
  }
}

TEST_F(Ps5SessionTest, OverTheLimitTheServerSaysSoAndStaysOpen) {
  m_server->SetSubscriptionLimit(2);
  ps5Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The probe topic "XYZ" holds one of the two.
  ASSERT_TRUE(RunUntil([&] { return Holders("XYZ") == 1; }));
  // The order decides who is refused: the probe and IBM fill the limit of 2, and MSFT comes third.
  m_client->Subscribe("IBM", 0x1);
  m_client->Subscribe("MSFT", 0x1);
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.texts.size() == 1; }));
  EXPECT_EQ("Subscription Count Exceeds Limit. Subscribe request for MSFT denied", m_clientMaster.texts[0]);
  EXPECT_EQ(1, Holders("IBM"));
  EXPECT_EQ(0, Holders("MSFT"));
  EXPECT_FALSE(ServerSession()->IsClosed());
}

TEST_F(Ps5SessionTest, TheServerRelaysDownstreamAndTheStationsOwnManagerRelaysNothing) {
  ps5Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  uint32_t bits = 0x4000;
  ASSERT_EQ(0, m_client->SubscribeTrades("IBM", bits));
  // Data served before the subscription has arrived would find no session to go to.
  ASSERT_TRUE(RunUntil([&] { return Holders("IBM") == 1; }));

  CTarv5Data trade("IBM");
  trade.LastType = kTarv5Trade;
  trade.Price = 101.25;
  trade.Volume = 300;
  trade.MarketCenter = 'N';
  Serve(LiveFrame(trade));
  trade.Volume = 400;
  Serve(LiveFrame(trade));
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.trades.size() == 2; }));

  // The serving manager relays each update to its downstream session.
  EXPECT_EQ(2u, m_server->FindTopic("IBM")->GetSentCount());
  // The station's manager delivers to its owner only: no listener, no
  // downstream session, nothing relayed from its topics.
  EXPECT_EQ(nullptr, m_client->GetListener());
  EXPECT_TRUE(m_client->Subscribers().empty());
  ps5TopicImpl *own = m_client->FindTopic("IBM");
  ASSERT_NE(nullptr, own);
  EXPECT_EQ(0, own->GetSubscriberCount());
  EXPECT_EQ(0u, own->GetSentCount());
  // Updates are counted even where nothing is sent on, which shows the zero above is not for lack
  // of data.
  EXPECT_EQ(2u, own->GetUpdateCount());
}

// Records the warnings a manager's listener shows instead of putting up a box.
class RecordingNotices : public NetNotices {
public:
  void ShowWarning(const std::string &text, const std::string &caption) override {
    shown.push_back(caption + " | " + text);
  }
  std::vector<std::string> shown;
};

TEST_F(Ps5SessionTest, AListenerThatCannotBindTellsTheManagersNoticesOnly) {
  // Declared before the manager that is given its address, so it is destroyed after it.
  RecordingNotices notices;
  ps5Manager second;
  second.SetNotices(&notices);
  second.SetListenAddress(plat::kInaddrLoopback);
  EXPECT_NE(0, second.Listen(m_port)); // the server holds it
  EXPECT_EQ(notices.shown, std::vector<std::string>{"Bind error on listener. | Please restart application."});

  ps5Manager headless; // no notices: the log line is all
  headless.SetListenAddress(plat::kInaddrLoopback);
  EXPECT_NE(0, headless.Listen(m_port));
  // Still the one entry from the first manager, so notices belong to a manager and are not shared.
  EXPECT_EQ(1u, notices.shown.size());
}

} // namespace
} // namespace dov
