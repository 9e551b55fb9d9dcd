// Managers over loopback: a serving manager whose own source is an external
// feed at cost 50, stations that open publishers to it and log on with the
// encrypted handshake, subscribe and receive updates, and a station in the
// middle that serves a further station in turn.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/pubsub/ps4/testing/FakeTarv4Data.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::FakeExternalFeed;
using testing::FakeTarv4Data;
using testing::RecordingMaster4;

// Server and client managers share one manually driven loop and the virtual clock of m_env, so
// waits of a minute or more cost no real minute. Both live in this process and still talk over
// real loopback sockets.
class Ps4SessionTest : public ::testing::Test {
protected:
  Ps4SessionTest() : m_loop(m_env.clock) {
    // The loop is set before either manager exists, because sessions look it up through
    // plat::GetLoop(), as ps4Subscriber::Post() does.
    plat::SetLoop(&m_loop);
    m_server = std::make_unique<ps4Manager>();
    m_client = std::make_unique<ps4Manager>();
    m_server->PutApplicationMaster(&m_serverMaster);
    // This feed's cost of 50 is the number the tests look for in a publisher's Costs() to see that
    // costs have come down the link.
    m_server->CreatePublisher(&m_ownFeed);
    m_server->SetUserPassword("jdoe", "pw");
    m_server->SetListenAddress(plat::kInaddrLoopback);
    // Port 0 leaves the choice of a free port to the system; the real one is read back for the
    // clients.
    EXPECT_EQ(0, m_server->Listen(0));
    m_port = static_cast<uint16_t>(m_server->GetListenPort());
    m_client->PutApplicationMaster(&m_clientMaster);
  }
  // The managers go while the loop is still set, the client before the server it is connected to.
  ~Ps4SessionTest() override {
    m_client.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // The limit counts virtual milliseconds. Waits above 10000 pass 100 instead of 5 to the loop, so
  // the 66000 of the silence case uses 100. A condition that stays false simply lets the time
  // pass.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 10000) {
    return m_loop.RunUntil(done, virtual_ms, virtual_ms > 10000 ? 100 : 5);
  }
  // The returned pointer is taken from the end of the manager's list and stays owned by the
  // manager, so it must not be used once that session has been reaped.
  ps4Publisher *Open(ps4Manager &m, uint16_t port, const std::string &user, const std::string &password) {
    EXPECT_EQ(0, m.OpenPublisher("127.0.0.1", port, user, password, "B1", user, 0));
    return m.Publishers().back().get();
  }
  // Gives null until the server has accepted a connection. Callers ask again each time, since
  // reaping ends the session and a reconnect brings a new one.
  ps4Subscriber *ServerSession() {
    return m_server->Subscribers().empty() ? nullptr : m_server->Subscribers().back().get();
  }
  // Both ends must be through the logon. Where SendQuotesCosts() fills the costs, it sends bit 31
  // last, so a 50 there means the lower bits have arrived too.
  bool LoggedOn(ps4Publisher *p) {
    return p->IsLoggedOn() && p->Costs()[31] == 50 && ServerSession() && !ServerSession()->IsLogonPending();
  }
  // Changes the server's topic directly, without passing through m_ownFeed.
  void Publish(const std::string &symbol, const std::vector<std::pair<std::string, std::string>> &fields) {
    size_t bad = 0;
    m_server->GetTopic(symbol)->Update(FakeTarv4Data::Payload(fields), bad);
  }
  int Subscriptions(const std::string &symbol) {
    ps4TopicImpl *t = m_server->FindTopic(symbol);
    return t ? t->GetSubscriptionCount() : 0;
  }
  // Both parts must occur in the same text. An empty second part is found in every text, so then
  // the first alone decides.
  static bool Has(const std::vector<std::string> &texts, const std::string &a, const std::string &b = "") {
    for (const std::string &t : texts)
      if (t.find(a) != std::string::npos && t.find(b) != std::string::npos)
        return true;
    return false;
  }

  // Declared before m_loop, whose constructor takes its clock.
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  // The managers are given plain pointers to the feed and the masters, so these are declared first
  // and outlive them.
  FakeExternalFeed m_ownFeed{"own", 50};
  RecordingMaster4 m_serverMaster;
  RecordingMaster4 m_clientMaster;
  std::unique_ptr<ps4Manager> m_server;
  std::unique_ptr<ps4Manager> m_client;
  uint16_t m_port = 0;
};

// Follows one subscription from the logon through updates to its release, checking the server's
// count, the feed's mask and the client's record at each stage.
TEST_F(Ps4SessionTest, LogsOnSubscribesReceivesAndReleases) {
  ps4Publisher *p = Open(*m_client, m_port, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  EXPECT_EQ(2, p->GetZiruVersion());
  EXPECT_EQ(2u, ServerSession()->GetClientVersion());

  m_client->Subscribe("IBM", 0x40);
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("IBM") == 1; }));
  // The mask the client asked for has gone on unchanged to the server's own source.
  EXPECT_EQ(0x40u, m_ownFeed.subscribed["IBM"]);
  Publish("IBM", {{"Bid", "1.5"}, {"Fx", "9"}});
  ASSERT_TRUE(
      RunUntil([&] { return m_clientMaster.Record("IBM") && m_clientMaster.Record("IBM")->Value("Bid") == "1.5"; }));
  // Only the subscribed bits travel.
  EXPECT_EQ("", m_clientMaster.Record("IBM")->Value("Fx"));
  // Two changes before the drain go out as one message.
  const int decodes = m_clientMaster.Record("IBM")->decodes;
  // The loop does not run between these two calls, so the second change finds the subscription
  // already pending, and both fields are collected when the queue is drained.
  Publish("IBM", {{"Bid", "1.7"}});
  Publish("IBM", {{"Ask", "1.8"}});
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.Record("IBM")->Value("Ask") == "1.8"; }));
  EXPECT_EQ("1.7", m_clientMaster.Record("IBM")->Value("Bid"));
  EXPECT_LE(m_clientMaster.Record("IBM")->decodes, decodes + 2);

  m_client->UnsubscribeMask("IBM", 0x40);
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("IBM") == 0; }));
  // With the last subscriber gone, the server has released the bits at its own source as well.
  EXPECT_EQ(0u, m_ownFeed.subscribed["IBM"]);
  // The client's copy of what it no longer gets was cleared.
  EXPECT_EQ("", m_clientMaster.Record("IBM")->Value("Bid"));
}

TEST_F(Ps4SessionTest, BadRequestsAfterLogon) {
  ps4Publisher *p = Open(*m_client, m_port, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  ps4Subscriber *s = ServerSession();
  // Hands a message straight to the server's session without frame or socket, so its effect can be
  // checked without running the loop.
  const auto feed = [&](const std::string &m) { s->Receive(m.data(), m.size()); };
  // An acknowledgement, a name too long and an empty name: dropped.
  feed("~~Ack");
  feed(ps4wire::MakeTopicRequest(ps4wire::kSubscribe, std::string(300, 'A'), 0x40));
  feed(std::string("\x00\x00\x00", 3));
  EXPECT_FALSE(s->IsClosed());
  // The type byte is followed by three bytes where the version needs four, so the read fails and
  // the session is closed.
  feed(std::string("\x07", 1) + std::string(3, '\0')); // short client version: malformed
  EXPECT_TRUE(s->IsClosed());
  // Leaves the probe topic out of the count if it exists; the remaining 0 shows that none of the
  // dropped requests created a topic.
  EXPECT_EQ(0, m_server->GetTopicCount() - (m_server->FindTopic("XYZ") ? 1 : 0));
}

TEST_F(Ps4SessionTest, RefusedLogonsCloseAndServeNothing) {
  struct Case {
    const char *user;
    const char *password;
  };
  // A wrong password, an unknown account and a known account in capitals: the last shows that
  // account names are matched by case.
  for (const Case c : {Case{"jdoe", "wrong"}, Case{"stranger", "pw"}, Case{"JDOE", "pw"}}) {
    ps4Publisher *p = Open(*m_client, m_port, c.user, c.password);
    ASSERT_TRUE(RunUntil([&] { return ServerSession() && ServerSession()->IsClosed(); })) << c.user;
    ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); })) << c.user;
    // A refused logon leaves OnLogonResponse() before OnIdentity(), so its identity is neither
    // recorded nor passed on.
    EXPECT_TRUE(m_serverMaster.logons.empty());
    // The publisher is closed and both sides are reaped, so that the next case cannot mistake this
    // closed session for its own.
    m_client->CloseSession(p->GetName());
    m_client->ReapSessions();
    m_server->ReapSessions();
    ASSERT_TRUE(m_server->Subscribers().empty()) << c.user;
  }
}

// Plays the client with a plain socket, so that the server sees exactly the bytes of each case and
// no publisher completes the handshake.
TEST_F(Ps4SessionTest, NothingIsServedBeforeLogon) {
  std::string subscribe = ps4wire::MakeTopicRequest(ps4wire::kSubscribe, "IBM", 0x40);
  std::string v1_logon = ps4wire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", false);
  std::string v2_logon = ps4wire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", true);
  // With the version 2 logon in front, these 34 queries make 35 messages. They are dropped
  // unanswered but still counted, and it is the count that closes the session.
  std::string queries;
  for (int i = 0; i < 34; ++i)
    queries += testkit::Frame(ps4wire::MakeTopicRequest(ps4wire::kCostQuery, "!Quotes!*", 1));
  struct Case {
    const char *name;
    std::string stream;
    // Virtual time the case needs by itself; the wait adds 5000 to it.
    uint64_t wait_ms;
    bool answers_first; // the public key goes out before the close
  };
  const Case cases[] = {
      {"subscribe", testkit::Frame(subscribe), 0, false},
      {"cost query", testkit::Frame(ps4wire::MakeTopicRequest(ps4wire::kCostQuery, "IBM", 1)), 0, false},
      {"version 1 logon", testkit::Frame(v1_logon), 0, false},
      {"oversize", testkit::Frame(std::string(5000, '\x04')), 0, false},
      {"silence", "", 61000, false},
      {"subscribe during the handshake", testkit::Frame(v2_logon) + testkit::Frame(subscribe), 0, true},
      {"35 messages", testkit::Frame(v2_logon) + queries, 0, true},
  };
  for (const Case &c : cases) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr)) << c.name;
    ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr; })) << c.name;
    if (!c.stream.empty())
      testkit::SendAll(fd, c.stream);
    // The silent client needs more than 60 seconds to be refused, and 61000 + 5000 gives it 66
    // virtual seconds.
    ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsClosed(); }, c.wait_ms + 5000)) << c.name;
    if (!c.answers_first) {
      // Reading nothing shows that the server closed without sending a single byte first.
      EXPECT_EQ("", testkit::ReadExactly(fd, 1)) << c.name;
    }
    EXPECT_EQ(0, Subscriptions("IBM")) << c.name;
    close(fd);
    // Removes the closed session, so that the next round waits for its own connection to be
    // accepted.
    m_server->ReapSessions();
  }
  // Nine cost queries after a version-2 logon are dropped without a close.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(m_port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
  ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr; }));
  // All 34 frames have the same length, so nine thirty-fourths of the text end exactly after the
  // ninth. With the logon that makes 10 messages, which must stay within the limit.
  testkit::SendAll(fd, testkit::Frame(v2_logon) + queries.substr(0, 9 * queries.size() / 34));
  RunUntil([] { return false; }, 500);
  EXPECT_FALSE(ServerSession()->IsClosed());
  EXPECT_TRUE(ServerSession()->IsLogonPending());
  close(fd);
}

// Takes one client through its subscription limit, an idle period and a connection dropped by the
// server, after which the limit must hold again.
TEST_F(Ps4SessionTest, SubscriptionLimitHeartbeatAndReconnect) {
  {
    // The inner block closes the stream, so the line is on disk before the server loads the file.
    std::ofstream f("ClientSubscriptionLimits.txt");
    f << "jdoe|2\n";
  }
  m_server->LoadClientSubscriptionLimits();
  ps4Publisher *p = Open(*m_client, m_port, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The probe topic takes one of the two.
  m_client->Subscribe("IBM", 0x40);
  m_client->Subscribe("MSFT", 0x40);
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->GetHeldCount() == 2; }));
  // Gives a third subscription another second to slip through before the count is checked again.
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(2, ServerSession()->GetHeldCount());
  // Checks the sum and not which topics got the two places, so the order in which the requests
  // arrive does not matter. This is why ibm_served is asked for later.
  EXPECT_EQ(2, Subscriptions("XYZ") + Subscriptions("IBM") + Subscriptions("MSFT"));

  // An idle link hears a heartbeat both ways after 30 seconds.
  const int beats = p->GetHeartbeatsSent();
  ASSERT_TRUE(
      RunUntil([&] { return p->GetHeartbeatsSent() > beats && ServerSession()->GetHeartbeatsSent() > 0; }, 40000));
  EXPECT_TRUE(p->IsConnected());
  EXPECT_FALSE(ServerSession()->IsClosed());

  // The server drops the client; it comes back and subscribes again.
  const bool ibm_served = Subscriptions("IBM") == 1;
  m_server->CloseSession(ServerSession()->GetName());
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  // Without this, ServerSession() could still return the ended session while the client is logging
  // on again.
  m_server->ReapSessions();
  // The same publisher object reconnects by itself; the test does not open a new one.
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }, 40000));
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->GetHeldCount() == 2; }, 20000));
  if (ibm_served) {
    Publish("IBM", {{"Bid", "2.5"}});
    ASSERT_TRUE(RunUntil([&] { return m_clientMaster.Record("IBM")->Value("Bid") == "2.5"; }));
  }
}

// Builds a chain of three: m_server on top, m_client in the middle as both client and server, and
// edge below. Data must travel down it, logon texts and session reports up.
TEST_F(Ps4SessionTest, RelayChainCarriesUpdatesDownAndLogonsUp) {
  // The top server routes feeds, records logons and knows the middle
  // station's account as its distribution account.
  m_server->SetFeedRoutingMode(true);
  m_server->SetUserPassword("mid", "mpw");
  m_server->SetUserPassword("amy", "apw");
  m_server->SetDistributionUserId("mid");
  ASSERT_TRUE(m_server->PublishAccessList());
  m_server->SetTraderQuoteEntitlements("B2\\amy|OX;");

  ps4Publisher *up = Open(*m_client, m_port, "mid", "mpw");
  m_client->SetListenAddress(plat::kInaddrLoopback);
  ASSERT_EQ(0, m_client->Listen(0));
  // The three accounts are jdoe from the fixture, mid and amy.
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(up) && m_client->GetAccessListCount() == 3; }));
  EXPECT_TRUE(ServerSession()->IsDistributionPeer());
  EXPECT_EQ("apw", m_client->GetUserPassword("amy"));
  ASSERT_TRUE(RunUntil([&] { return m_client->LookupTraderQuoteEntitlement("B2", "amy") == "OX"; }));

  // Declared before edge, which holds a pointer to it, and so destroyed after it.
  RecordingMaster4 edge_master;
  ps4Manager edge;
  edge.PutApplicationMaster(&edge_master);
  // The middle station was never given amy's password by the test; it can accept this logon
  // because the access list from the top carried it.
  ps4Publisher *edge_up = Open(edge, static_cast<uint16_t>(m_client->GetListenPort()), "amy", "apw");
  // Index 9 is bit 0x200, the one subscribed below. LoggedOn() does not fit here, as it looks at
  // the top server's session and not at the middle one's.
  ASSERT_TRUE(RunUntil([&] { return edge_up->IsLoggedOn() && edge_up->Costs()[9] == 50; }));
  // Only a distribution account gets the access list.
  EXPECT_EQ(0u, edge.GetAccessListCount());

  edge.Subscribe("OPT", 0x200);
  // Counted at the top server, so the request has passed through the middle station.
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("OPT") == 1; }));
  Publish("OPT", {{"Fut", "2.5"}});
  ASSERT_TRUE(RunUntil([&] { return edge_master.Record("OPT") && edge_master.Record("OPT")->Value("Fut") == "2.5"; }));

  // The edge station's logon reached the top through the middle station.
  ASSERT_TRUE(RunUntil([&] { return Has(m_serverMaster.logons, "Au=amy|", "|Si="); }));
  EXPECT_TRUE(Has(m_serverMaster.logons, "Au=mid|"));
  // Ending the edge's connection makes the middle station's session write its report and pass it
  // up.
  edge.Shutdown();
  // Granted: 0x200 and the probe's 0x40.
  ASSERT_TRUE(RunUntil([&] { return Has(m_serverMaster.logons, "Au=amy|", "STi=576|"); }));

  // The root's daily file holds the identities, and never a password.
  std::ifstream stats(m_server->GetLogonStatsPath());
  std::stringstream text;
  text << stats.rdbuf();
  EXPECT_NE(std::string::npos, text.str().find("QELID 'qelID={"));
  EXPECT_EQ(std::string::npos, text.str().find("apw"));
  EXPECT_EQ(std::string::npos, text.str().find("mpw"));
}

// ReapSessions() returns how many sessions are left, which makes the removal visible as a step
// from 3 to 2.
TEST_F(Ps4SessionTest, EndedSessionsAreReapedAfterFiveMinutes) {
  ps4Publisher *p = Open(*m_client, m_port, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The station goes away by itself: its session is kept for a while.
  m_client->CloseSession(p->GetName());
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsDown(); }));
  // The listener, the server's own feed and the ended session.
  EXPECT_EQ(3, m_server->ReapSessions());
  // After 299 seconds the session must still be there; the 2 seconds that follow bring it to 301,
  // just past five minutes.
  m_loop.AdvanceMs(299000);
  EXPECT_EQ(3, m_server->ReapSessions());
  m_loop.AdvanceMs(2000);
  EXPECT_EQ(2, m_server->ReapSessions());
  // The client's own closed session goes at once.
  ASSERT_TRUE(RunUntil([&] { return m_client->ReapSessions() == 0; }));
}

} // namespace
} // namespace dov
