// Two managers over loopback: a serving manager with an access table, and a
// station that opens a publisher to it, logs on with the encrypted handshake,
// subscribes and receives updates.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/testing/FakeTopicData.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::RecordingMaster;

class TextTables : public ps3TickSizeTables {
public:
  bool Parse(std::string_view text) override {
    if (text.empty())
      return false;
    m_text = text;
    return true;
  }
  std::string Format() const override { return m_text; }
  std::string m_text;
};

class Ps3SessionTest : public ::testing::Test {
protected:
  Ps3SessionTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_server.PutApplicationMaster(&m_serverMaster);
    m_server.SetRoot(true);
    m_server.SetOwnCost(50);
    m_server.SetAccessEntry("jdoe", "pw");
    m_server.SetListenAddress(plat::kInaddrLoopback);
    EXPECT_EQ(0, m_server.Listen(0));
    m_port = m_server.GetListenPort();
    m_client.PutApplicationMaster(&m_clientMaster);
  }
  ~Ps3SessionTest() override {
    m_client.Shutdown();
    m_server.Shutdown();
    plat::ClearLoop(&m_loop);
  }

  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 10000) {
    // Long waits are for timers: larger steps of virtual time.
    return m_loop.RunUntil(done, virtual_ms, virtual_ms > 10000 ? 100 : 5);
  }
  ps3Publisher *Open(const std::string &user, const std::string &password) {
    EXPECT_EQ(0, m_client.OpenPublisher("127.0.0.1", m_port, user, password, "B1", "jdoe", 0));
    return m_client.Publishers().back().get();
  }
  ps3Subscriber *ServerSession() {
    return m_server.Subscribers().empty() ? nullptr : m_server.Subscribers().front().get();
  }
  bool LoggedOn(ps3Publisher *p) {
    return p->IsLoggedOn() && p->AllTopicsCosts()[31] == 50 && ServerSession() && !ServerSession()->InFirstMessage();
  }
  void Publish(const std::string &symbol, const std::string &text) {
    m_server.GetTopic(symbol)->ApplyUpdate(symbol + "=" + text);
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  RecordingMaster m_serverMaster;
  RecordingMaster m_clientMaster;
  ps3Manager m_server;
  ps3Manager m_client;
  uint16_t m_port = 0;
};

TEST_F(Ps3SessionTest, LogsOnSubscribesReceivesAndReleases) {
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  EXPECT_EQ(2, p->GetAuthenticationVersion());
  EXPECT_EQ(1, m_serverMaster.logons);

  ASSERT_EQ(0, m_client.Subscribe("IBM", 4));
  ps3TopicImpl *served = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (served = m_server.FindTopic("IBM")) && served->GetSubscriptionCount() == 1; }));
  Publish("IBM", "Bp=1.5|Ap=1.6|Hi=9");
  ASSERT_TRUE(
      RunUntil([&] { return m_clientMaster.Record("IBM") && m_clientMaster.Record("IBM")->Value("Bp") == "1.5"; }));
  // Only the subscribed bits travel.
  EXPECT_EQ("", m_clientMaster.Record("IBM")->Value("Hi"));
  // Two changes before the drain go out as one update.
  const size_t before = m_clientMaster.Record("IBM")->decoded.size();
  Publish("IBM", "Bp=1.7");
  Publish("IBM", "Ap=1.8");
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.Record("IBM")->Value("Ap") == "1.8"; }));
  EXPECT_EQ("1.7", m_clientMaster.Record("IBM")->Value("Bp"));
  EXPECT_LE(m_clientMaster.Record("IBM")->decoded.size(), before + 2);

  m_client.UnsubscribeMask("IBM", 4);
  ASSERT_TRUE(RunUntil([&] { return served->GetSubscriptionCount() == 0; }));

  // The root wrote the logon to its daily file, without any secret.
  std::ifstream stats(m_server.GetLogonStatsPath());
  std::stringstream text;
  text << stats.rdbuf();
  EXPECT_NE(std::string::npos, text.str().find("QELID 'qelID={"));
  EXPECT_NE(std::string::npos, text.str().find("|}'\r\n"));
  EXPECT_NE(std::string::npos, text.str().find("|Si="));
  EXPECT_EQ(std::string::npos, text.str().find("'pw'"));
}

TEST_F(Ps3SessionTest, EachUpdateSentCarriesOnlyItsOwnText) {
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  ASSERT_EQ(0, m_client.Subscribe("IBM", 4));
  ASSERT_EQ(0, m_client.Subscribe("MSFT", 4));
  ASSERT_TRUE(RunUntil([&] {
    return m_server.FindTopic("IBM") && m_server.FindTopic("IBM")->GetSubscriptionCount() == 1 &&
           m_server.FindTopic("MSFT") && m_server.FindTopic("MSFT")->GetSubscriptionCount() == 1;
  }));
  // A long text, then short ones written where it was.
  Publish("IBM", "Bp=1.5|Nm=" + std::string(300, 'N'));
  ASSERT_TRUE(
      RunUntil([&] { return m_clientMaster.Record("IBM") && m_clientMaster.Record("IBM")->Value("Bp") == "1.5"; }));
  Publish("MSFT", "Bp=2.5");
  Publish("IBM", "Bp=1.6");
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.Record("IBM")->Value("Bp") == "1.6"; }));
  ASSERT_TRUE(m_clientMaster.Record("MSFT"));
  EXPECT_EQ(m_clientMaster.Record("MSFT")->decoded.back(), "Bp=2.5");
  EXPECT_EQ(m_clientMaster.Record("IBM")->decoded.back(), "Bp=1.6");
}

TEST_F(Ps3SessionTest, OnlyAReservedNameThatLogsOnGetsAccessDataAndEntitlements) {
  ASSERT_TRUE(WriteIniString(kPubSubSection, kReservedUserName1Key, "dist"));
  m_server.SetAccessEntry("dist", "pw3");
  ASSERT_TRUE(m_server.PublishAccessData());
  m_server.TraderQuoteEntitlements()["B1\\jdoe"] = "SN";
  TextTables tables;
  tables.m_text = "tick tables";
  m_server.SetTickSizeTables(&tables);
  TextTables client_tables;
  m_client.SetTickSizeTables(&client_tables);

  ps3Publisher *ordinary = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(ordinary) && m_client.GetTickSizeTablesText() == "tick tables"; }));
  EXPECT_FALSE(ServerSession()->SendsAccessData());
  EXPECT_EQ(0u, m_client.GetAccessEntryCount());
  EXPECT_TRUE(m_client.TraderQuoteEntitlements().empty());
  m_client.CloseSession(ordinary->GetName());
  m_client.PurgeSessions();

  ps3Publisher *dist = Open("dist", "pw3");
  ASSERT_TRUE(RunUntil([&] { return dist->IsLoggedOn() && m_client.GetAccessEntryCount() == 2; }));
  EXPECT_EQ("pw", m_client.GetAccessEntry("jdoe"));
  ASSERT_TRUE(RunUntil([&] { return !m_client.TraderQuoteEntitlements().empty(); }));
  EXPECT_EQ("SN", LookupQuoteEntitlement(m_client.TraderQuoteEntitlements(), "B1", "jdoe"));
  m_server.SetTickSizeTables(nullptr);
  m_client.SetTickSizeTables(nullptr);
}

TEST_F(Ps3SessionTest, TickSizeTablesReachEveryStationThatLogsOn) {
  m_server.OnTickSizeTables("not a table");
  EXPECT_TRUE(m_server.GetPriceTierTable().empty());
  m_server.OnTickSizeTables("2|0|0.0001|4;2|1|0.01|2;");
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p) && !m_client.GetPriceTierTable().empty(); }));
  const PriceTierLookup tick = m_client.GetPriceTierTable().Lookup(2, 5.0);
  EXPECT_TRUE(tick.found);
  EXPECT_NEAR(0.01, tick.tickSize, 1e-6);
  EXPECT_EQ(m_server.GetTickSizeTablesText(), m_client.GetTickSizeTablesText());
}

TEST_F(Ps3SessionTest, RefusedLogonsCloseAndServeNothing) {
  m_server.SetAccessEntry("nopw", "");
  struct Case {
    const char *user;
    const char *password;
  };
  for (const Case c : {Case{"jdoe", "wrong"}, Case{"stranger", "pw"}, Case{"nopw", "x"}}) {
    ps3Publisher *p = Open(c.user, c.password);
    ASSERT_TRUE(RunUntil([&] { return ServerSession() && ServerSession()->IsKilled(); })) << c.user;
    ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); })) << c.user;
    EXPECT_FALSE(p->IsLoggedOn());
    EXPECT_EQ(0, m_serverMaster.logons);
    m_client.CloseSession(p->GetName());
    m_client.PurgeSessions();
    m_server.PurgeSessions();
    ASSERT_TRUE(m_server.Subscribers().empty());
  }
  bool access = false, exempt = false;
  EXPECT_FALSE(m_server.AuthenticateUser("jdoe", "", access, exempt, 2, nullptr));
  EXPECT_FALSE(m_server.AuthenticateUser("", "x", access, exempt, 1, nullptr));
}

TEST_F(Ps3SessionTest, NothingIsServedBeforeLogon) {
  struct Case {
    const char *name;
    std::string frame;
    uint64_t wait_ms;
  };
  const Case cases[] = {
      {"request", testkit::Frame("IBM,4"), 0},
      {"query", testkit::Frame("~~Query IBM,4"), 0},
      {"oversize", testkit::Frame(std::string(5000, 'A')), 0},
      {"silence", "", 61000},
  };
  for (const Case &c : cases) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr)) << c.name;
    ASSERT_TRUE(RunUntil([&] { return ServerSession() != nullptr; })) << c.name;
    if (!c.frame.empty())
      testkit::SendAll(fd, c.frame);
    ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsKilled(); }, c.wait_ms + 5000)) << c.name;
    EXPECT_EQ("", testkit::ReadExactly(fd, 1)) << c.name;
    EXPECT_EQ(nullptr, m_server.FindTopic("IBM")) << c.name;
    close(fd);
    m_server.PurgeSessions();
  }
}

TEST_F(Ps3SessionTest, SubscriptionLimitHeartbeatAndRemoteDisconnect) {
  // The probe symbol takes one of the two.
  m_server.SetSubscriptionLimit(2);
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  m_client.Subscribe("IBM", 4);
  m_client.Subscribe("MSFT", 4);
  ASSERT_TRUE(RunUntil([&] { return !m_clientMaster.limit_lines.empty(); }));
  ASSERT_EQ(1u, m_clientMaster.limit_lines.size());
  EXPECT_NE(std::string::npos, m_clientMaster.limit_lines[0].find("'MSFT' denied."));

  // An idle link hears a heartbeat after 30 seconds and not before.
  const int beats = p->GetHeartbeatsSent();
  ASSERT_TRUE(RunUntil([&] { return p->GetHeartbeatsSent() > beats; }, 40000));
  EXPECT_TRUE(p->IsConnected());

  ps3Subscriber *s = ServerSession();
  EXPECT_EQ(-1, m_server.KillSessionRequested(s->GetSessionNumber(), "OTHER", "jdoe"));
  EXPECT_FALSE(s->IsKilled());
  EXPECT_EQ(0, m_server.KillSessionRequested(s->GetSessionNumber(), "B1", "jdoe"));
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  // Told to go, the station does not come back by itself.
  RunUntil([] { return false; }, 30000);
  EXPECT_FALSE(p->IsConnected());
}

TEST_F(Ps3SessionTest, ReconnectsAfterTheServerDropsTheConnection) {
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  m_client.Subscribe("IBM", 4);
  ASSERT_TRUE(
      RunUntil([&] { return m_server.FindTopic("IBM") && m_server.FindTopic("IBM")->GetSubscriptionCount() == 1; }));
  ServerSession()->KillSession();
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  m_server.PurgeSessions();
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }, 40000));
  // The subscription comes back on the new connection.
  ASSERT_TRUE(RunUntil([&] { return m_server.FindTopic("IBM")->GetSubscriptionCount() == 1; }, 20000));
  Publish("IBM", "Bp=2.5");
  ASSERT_TRUE(RunUntil([&] { return m_clientMaster.Record("IBM")->Value("Bp") == "2.5"; }));
}

TEST_F(Ps3SessionTest, RelayChainCarriesUpdatesDownAndSessionRecordsUp) {
  // The station in the middle listens too and passes what it gets on.
  ps3Publisher *up = Open("jdoe", "pw");
  m_client.SetAccessEntry("amy", "pw2");
  m_client.SetListenAddress(plat::kInaddrLoopback);
  ASSERT_EQ(0, m_client.Listen(0));
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(up); }));

  RecordingMaster edge_master;
  ps3Manager edge;
  edge.PutApplicationMaster(&edge_master);
  ASSERT_EQ(0, edge.OpenPublisher("127.0.0.1", m_client.GetListenPort(), "amy", "pw2", "B2", "amy", 0));
  ps3Publisher *edge_up = edge.Publishers().front().get();
  ASSERT_TRUE(RunUntil([&] { return edge_up->IsLoggedOn() && edge_up->AllTopicsCosts()[31] == 50; }));

  edge.Subscribe("IBM", 4);
  ASSERT_TRUE(
      RunUntil([&] { return m_server.FindTopic("IBM") && m_server.FindTopic("IBM")->GetSubscriptionCount() == 1; }));
  Publish("IBM", "Bp=3.5");
  ASSERT_TRUE(RunUntil([&] { return edge_master.Record("IBM") && edge_master.Record("IBM")->Value("Bp") == "3.5"; }));

  // The edge station's logon reached the top of the tree.
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &t : m_serverMaster.identified)
      if (t.find("Au=amy|") != std::string::npos)
        return true;
    return false;
  }));
  edge.Shutdown();
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &t : m_serverMaster.identified)
      if (t.find("Au=amy|") != std::string::npos && t.find("QF=S|STi=132|RHn=") != std::string::npos)
        return true;
    return false;
  }));
}

TEST_F(Ps3SessionTest, EndedSessionsAreReapedAfterFiveMinutes) {
  ps3Publisher *p = Open("jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return LoggedOn(p); }));
  // The station goes away by itself: its session is kept for a while.
  m_client.CloseSession(p->GetName());
  ASSERT_TRUE(RunUntil([&] { return ServerSession()->IsEnded(); }));
  EXPECT_EQ(2, m_server.PurgeSessions());
  m_loop.AdvanceMs(299000);
  EXPECT_EQ(2, m_server.PurgeSessions());
  m_loop.AdvanceMs(2000);
  EXPECT_EQ(1, m_server.PurgeSessions());
}

} // namespace
} // namespace dov
