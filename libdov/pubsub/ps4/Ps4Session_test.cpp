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

class Ps4SessionTest : public ::testing::Test {
protected:
  Ps4SessionTest() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    server_ = std::make_unique<ps4Manager>();
    client_ = std::make_unique<ps4Manager>();
    server_->PutApplicationMaster(&server_master_);
    server_->CreatePublisher(&own_feed_);
    server_->SetUserPassword("jdoe", "pw");
    server_->SetListenAddress(plat::kInaddrLoopback);
    EXPECT_EQ(0, server_->Listen(0));
    port_ = static_cast<uint16_t>(server_->GetListenPort());
    client_->PutApplicationMaster(&client_master_);
  }
  ~Ps4SessionTest() override {
    client_.reset();
    server_.reset();
    plat::ClearLoop(&loop_);
  }

  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 10000) {
    return loop_.RunUntil(done, virtual_ms, virtual_ms > 10000 ? 100 : 5);
  }
  ps4Publisher *Open(ps4Manager &m, uint16_t port, const std::string &user, const std::string &password) {
    EXPECT_EQ(0, m.OpenPublisher("127.0.0.1", port, user, password, "B1", user, 0));
    return m.Publishers().back().get();
  }
  ps4Subscriber *ServerSession() {
    return server_->Subscribers().empty() ? nullptr : server_->Subscribers().back().get();
  }
  bool LoggedOn(ps4Publisher *p) {
    return p->IsLoggedOn() && p->Costs()[31] == 50 && ServerSession() && !ServerSession()->IsLogonPending();
  }
  void Publish(const std::string &symbol, const std::vector<std::pair<std::string, std::string>> &fields) {
    size_t bad = 0;
    server_->GetTopic(symbol)->Update(FakeTarv4Data::Payload(fields), bad);
  }
  int Subscriptions(const std::string &symbol) {
    ps4TopicImpl *t = server_->FindTopic(symbol);
    return t ? t->GetSubscriptionCount() : 0;
  }
  static bool Has(const std::vector<std::string> &texts, const std::string &a, const std::string &b = "") {
    for (const std::string &t : texts)
      if (t.find(a) != std::string::npos && t.find(b) != std::string::npos)
        return true;
    return false;
  }

  testkit::StationEnv env_;
  plat::ScopedCryptContainers containers_;
  plat::ManualLoop loop_;
  FakeExternalFeed own_feed_{"own", 50};
  RecordingMaster4 server_master_;
  RecordingMaster4 client_master_;
  std::unique_ptr<ps4Manager> server_;
  std::unique_ptr<ps4Manager> client_;
  uint16_t port_ = 0;
};

TEST_F(Ps4SessionTest, LogsOnSubscribesReceivesAndReleases) {
  ps4Publisher *p = Open(*client_, port_, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  EXPECT_EQ(2, p->GetZiruVersion());
  EXPECT_EQ(2u, ServerSession()->GetClientVersion());

  client_->Subscribe("IBM", 0x40);
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("IBM") == 1; }));
  EXPECT_EQ(0x40u, own_feed_.subscribed["IBM"]);
  Publish("IBM", {{"Bid", "1.5"}, {"Fx", "9"}});
  ASSERT_TRUE(
      RunUntil([&] { return client_master_.Record("IBM") && client_master_.Record("IBM")->Value("Bid") == "1.5"; }));
  // Only the subscribed bits travel.
  EXPECT_EQ("", client_master_.Record("IBM")->Value("Fx"));
  // Two changes before the drain go out as one message.
  const int decodes = client_master_.Record("IBM")->decodes;
  Publish("IBM", {{"Bid", "1.7"}});
  Publish("IBM", {{"Ask", "1.8"}});
  ASSERT_TRUE(RunUntil([&] { return client_master_.Record("IBM")->Value("Ask") == "1.8"; }));
  EXPECT_EQ("1.7", client_master_.Record("IBM")->Value("Bid"));
  EXPECT_LE(client_master_.Record("IBM")->decodes, decodes + 2);

  client_->UnsubscribeMask("IBM", 0x40);
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("IBM") == 0; }));
  EXPECT_EQ(0u, own_feed_.subscribed["IBM"]);
  // The client's copy of what it no longer gets was cleared.
  EXPECT_EQ("", client_master_.Record("IBM")->Value("Bid"));
}

TEST_F(Ps4SessionTest, BadRequestsAfterLogon) {
  ps4Publisher *p = Open(*client_, port_, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  ps4Subscriber *s = ServerSession();
  const auto feed = [&](const std::string &m) { s->Receive(m.data(), m.size()); };
  // An acknowledgement, a name too long and an empty name: dropped.
  feed("~~Ack");
  feed(ps4wire::MakeTopicRequest(ps4wire::kSubscribe, std::string(300, 'A'), 0x40));
  feed(std::string("\x00\x00\x00", 3));
  EXPECT_FALSE(s->IsClosed());
  feed(std::string("\x07", 1) + std::string(3, '\0')); // short client version: malformed
  EXPECT_TRUE(s->IsClosed());
  EXPECT_EQ(0, server_->GetTopicCount() - (server_->FindTopic("XYZ") ? 1 : 0));
}

TEST_F(Ps4SessionTest, RefusedLogonsCloseAndServeNothing) {
  struct Case {
    const char *user;
    const char *password;
  };
  for (const Case c : {Case{"jdoe", "wrong"}, Case{"stranger", "pw"}, Case{"JDOE", "pw"}}) {
    ps4Publisher *p = Open(*client_, port_, c.user, c.password);
    ASSERT_TRUE(RunUntil([&] { return ServerSession() && ServerSession()->IsClosed(); })) << c.user;
    ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); })) << c.user;
    EXPECT_TRUE(server_master_.logons.empty());
    client_->CloseSession(p->GetName());
    client_->ReapSessions();
    server_->ReapSessions();
    ASSERT_TRUE(server_->Subscribers().empty()) << c.user;
  }
}

TEST_F(Ps4SessionTest, NothingIsServedBeforeLogon) {
  std::string subscribe = ps4wire::MakeTopicRequest(ps4wire::kSubscribe, "IBM", 0x40);
  std::string v1_logon = ps4wire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", false);
  std::string v2_logon = ps4wire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", true);
  std::string queries;
  for (int i = 0; i < 34; ++i)
    queries += testkit::Frame(ps4wire::MakeTopicRequest(ps4wire::kCostQuery, "!Quotes!*", 1));
  struct Case {
    const char *name;
    std::string stream;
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
    addr.sin_port = htons(port_);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr)) << c.name;
    ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr; })) << c.name;
    if (!c.stream.empty())
      testkit::SendAll(fd, c.stream);
    ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsClosed(); }, c.wait_ms + 5000)) << c.name;
    if (!c.answers_first) {
      EXPECT_EQ("", testkit::ReadExactly(fd, 1)) << c.name;
    }
    EXPECT_EQ(0, Subscriptions("IBM")) << c.name;
    close(fd);
    server_->ReapSessions();
  }
  // Nine cost queries after a version-2 logon are dropped without a close.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port_);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
  ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr; }));
  testkit::SendAll(fd, testkit::Frame(v2_logon) + queries.substr(0, 9 * queries.size() / 34));
  RunUntil([] { return false; }, 500);
  EXPECT_FALSE(ServerSession()->IsClosed());
  EXPECT_TRUE(ServerSession()->IsLogonPending());
  close(fd);
}

TEST_F(Ps4SessionTest, SubscriptionLimitHeartbeatAndReconnect) {
  {
    std::ofstream f("ClientSubscriptionLimits.txt");
    f << "jdoe|2\n";
  }
  server_->LoadClientSubscriptionLimits();
  ps4Publisher *p = Open(*client_, port_, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The probe topic takes one of the two.
  client_->Subscribe("IBM", 0x40);
  client_->Subscribe("MSFT", 0x40);
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->GetHeldCount() == 2; }));
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(2, ServerSession()->GetHeldCount());
  EXPECT_EQ(2, Subscriptions("XYZ") + Subscriptions("IBM") + Subscriptions("MSFT"));

  // An idle link hears a heartbeat both ways after 30 seconds.
  const int beats = p->GetHeartbeatsSent();
  ASSERT_TRUE(
      RunUntil([&] { return p->GetHeartbeatsSent() > beats && ServerSession()->GetHeartbeatsSent() > 0; }, 40000));
  EXPECT_TRUE(p->IsConnected());
  EXPECT_FALSE(ServerSession()->IsClosed());

  // The server drops the client; it comes back and subscribes again.
  const bool ibm_served = Subscriptions("IBM") == 1;
  server_->CloseSession(ServerSession()->GetName());
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  server_->ReapSessions();
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }, 40000));
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->GetHeldCount() == 2; }, 20000));
  if (ibm_served) {
    Publish("IBM", {{"Bid", "2.5"}});
    ASSERT_TRUE(RunUntil([&] { return client_master_.Record("IBM")->Value("Bid") == "2.5"; }));
  }
}

TEST_F(Ps4SessionTest, RelayChainCarriesUpdatesDownAndLogonsUp) {
  // The top server routes feeds, records logons and knows the middle
  // station's account as its distribution account.
  server_->SetFeedRoutingMode(true);
  server_->SetUserPassword("mid", "mpw");
  server_->SetUserPassword("amy", "apw");
  server_->SetDistributionUserId("mid");
  ASSERT_TRUE(server_->PublishAccessList());
  server_->SetTraderQuoteEntitlements("B2\\amy|OX;");

  ps4Publisher *up = Open(*client_, port_, "mid", "mpw");
  client_->SetListenAddress(plat::kInaddrLoopback);
  ASSERT_EQ(0, client_->Listen(0));
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(up) && client_->GetAccessListCount() == 3; }));
  EXPECT_TRUE(ServerSession()->IsDistributionPeer());
  EXPECT_EQ("apw", client_->GetUserPassword("amy"));
  ASSERT_TRUE(RunUntil([&] { return client_->LookupTraderQuoteEntitlement("B2", "amy") == "OX"; }));

  RecordingMaster4 edge_master;
  ps4Manager edge;
  edge.PutApplicationMaster(&edge_master);
  ps4Publisher *edge_up = Open(edge, static_cast<uint16_t>(client_->GetListenPort()), "amy", "apw");
  ASSERT_TRUE(RunUntil([&] { return edge_up->IsLoggedOn() && edge_up->Costs()[9] == 50; }));
  // Only a distribution account gets the access list.
  EXPECT_EQ(0u, edge.GetAccessListCount());

  edge.Subscribe("OPT", 0x200);
  ASSERT_TRUE(RunUntil([&] { return Subscriptions("OPT") == 1; }));
  Publish("OPT", {{"Fut", "2.5"}});
  ASSERT_TRUE(RunUntil([&] { return edge_master.Record("OPT") && edge_master.Record("OPT")->Value("Fut") == "2.5"; }));

  // The edge station's logon reached the top through the middle station.
  ASSERT_TRUE(RunUntil([&] { return Has(server_master_.logons, "Au=amy|", "|Si="); }));
  EXPECT_TRUE(Has(server_master_.logons, "Au=mid|"));
  edge.Shutdown();
  // Granted: 0x200 and the probe's 0x40.
  ASSERT_TRUE(RunUntil([&] { return Has(server_master_.logons, "Au=amy|", "STi=576|"); }));

  // The root's daily file holds the identities, and never a password.
  std::ifstream stats(server_->GetLogonStatsPath());
  std::stringstream text;
  text << stats.rdbuf();
  EXPECT_NE(std::string::npos, text.str().find("QELID 'qelID={"));
  EXPECT_EQ(std::string::npos, text.str().find("apw"));
  EXPECT_EQ(std::string::npos, text.str().find("mpw"));
}

TEST_F(Ps4SessionTest, EndedSessionsAreReapedAfterFiveMinutes) {
  ps4Publisher *p = Open(*client_, port_, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The station goes away by itself: its session is kept for a while.
  client_->CloseSession(p->GetName());
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsDown(); }));
  // The listener, the server's own feed and the ended session.
  EXPECT_EQ(3, server_->ReapSessions());
  loop_.AdvanceMs(299000);
  EXPECT_EQ(3, server_->ReapSessions());
  loop_.AdvanceMs(2000);
  EXPECT_EQ(2, server_->ReapSessions());
  // The client's own closed session goes at once.
  ASSERT_TRUE(RunUntil([&] { return client_->ReapSessions() == 0; }));
}

} // namespace
} // namespace dov
