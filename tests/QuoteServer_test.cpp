// The station's quote sessions against the local quote server on loopback,
// with the real encrypted logon and time driven by the platform clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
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
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

using dov::testing::RecordingMaster;

// Runs real quote servers and stations against each other on a hand-turned loop. A test starts
// servers with NewServer, logs m_station on to them with Open, then turns the loop through
// RunUntil until a condition holds, since logons, costs and updates move on only while it turns.
// What the station receives lands in m_master, where Bid reads it; what a server holds is read
// from its session lines. The loop has to be installed before the first server or publisher starts
// and stay until they are gone.
class QuoteServerTest : public ::testing::Test {
protected:
  QuoteServerTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  // The station and servers are taken down while the loop is still installed; members are
  // destroyed after this body, which would be too late for that.
  ~QuoteServerTest() override {
    m_station.Shutdown();
    m_servers.clear();
    plat::ClearLoop(&m_loop);
  }

  // The returned reference stays good when later servers are added, because the vector holds
  // pointers and growing it does not move the servers.
  qel::tools::QuoteServer &NewServer(int cost = 50, int limit = 0, std::string name = {}) {
    qel::tools::QuoteServerOptions options;
    options.cost = cost;
    options.limit = limit;
    options.server_name = std::move(name);
    m_servers.push_back(std::make_unique<qel::tools::QuoteServer>(options));
    qel::tools::QuoteServer &s = *m_servers.back();
    const std::string users = m_env.File("users" + std::to_string(m_servers.size()) + ".txt");
    std::ofstream(users) << "# who may log on\njdoe pw\ndist pw3\n";
    chmod(users.c_str(), 0600);
    std::string error;
    // The file has three lines but two users: the line starting with # is not counted.
    EXPECT_EQ(2, s.LoadUsersFile(users, error)) << error;
    EXPECT_EQ(0, s.Start(0));
    return s;
  }
  // A zero result means just that the attempt began, so callers wait for Ready before relying on
  // the logon. The station owns the returned publisher.
  dov::ps3Publisher *Open(qel::tools::QuoteServer &server, const std::string &user, const std::string &password,
                          int bias = 0) {
    EXPECT_EQ(0, m_station.OpenPublisher("127.0.0.1", server.GetPort(), user, password, "B1", user, bias));
    return m_station.Publishers().back().get();
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 10000) {
    // The default wait of 10000 still passes 5; longer ones, such as 20000 or 40000, pass 100.
    return m_loop.RunUntil(done, virtual_ms, virtual_ms > 10000 ? 100 : 5);
  }
  // Being logged on is not enough, as costs arrive separately and stay 0 until told. Entry 31
  // stands in for the whole table: 70 passes, 0 and 800 do not.
  static bool Ready(dov::ps3Publisher *p) {
    return p->IsLoggedOn() && p->AllTopicsCosts()[31] > 0 && p->AllTopicsCosts()[31] < 800;
  }
  // Gives an empty string while the symbol has no record, so a wait can compare values before the
  // first update.
  std::string Bid(const std::string &symbol) {
    dov::testing::FakeTopicData *r = m_master.Record(symbol);
    return r ? r->Value("Bp") : std::string();
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  std::vector<std::unique_ptr<qel::tools::QuoteServer>> m_servers;
  // Declared before the station, so it is destroyed after the station that was given its address.
  RecordingMaster m_master;
  dov::ps3Manager m_station;
  void SetUp() override { m_station.PutApplicationMaster(&m_master); }
};

TEST_F(QuoteServerTest, LogonCostsAndRefusedLogons) {
  qel::tools::QuoteServer &server = NewServer(70);
  dov::ps3Publisher *p = Open(server, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return Ready(p); }));
  // Ready looked at one entry; this checks the whole table, with no bias added to the 70.
  for (int16_t c : p->AllTopicsCosts())
    EXPECT_EQ(70, c);

  struct Case {
    const char *user;
    const char *password;
  };
  // A known user with a wrong password, then an unknown user with a valid one. Each gets its own
  // station, leaving the first logon alone.
  for (const Case c : {Case{"jdoe", "nope"}, Case{"nobody", "pw"}}) {
    RecordingMaster other_master;
    dov::ps3Manager other;
    other.PutApplicationMaster(&other_master);
    ASSERT_EQ(0, other.OpenPublisher("127.0.0.1", server.GetPort(), c.user, c.password, "B1", c.user, 0));
    dov::ps3Publisher *q = other.Publishers().front().get();
    // IsLoggedOn is also false while the attempt is under way, so the refusal is checked once the
    // connection has left both states.
    ASSERT_TRUE(RunUntil([&] {
      return q->GetState() != dov::Sockit2me_Base::Connected && q->GetState() != dov::Sockit2me_Base::Connecting;
    })) << c.user;
    EXPECT_FALSE(q->IsLoggedOn()) << c.user;
  }
  // Nobody logs on without a password.
  EXPECT_EQ(dov::ps3Manager::kOpenFailed,
            m_station.OpenPublisher("127.0.0.1", server.GetPort(), "jdoe", "", "", "", 0));
}

TEST_F(QuoteServerTest, SubscriptionsUpdatesReplayAndRelease) {
  const std::string updates = m_env.File("updates.txt");
  std::ofstream(updates) << "IBM=Bp=1.0\npause 5000\nIBM=Bp=2.0\n";
  qel::tools::QuoteServer &server = NewServer(50, 0, "QS1");
  // Two updates are counted; the pause line is not one.
  ASSERT_EQ(2, server.LoadUpdatesFile(updates));
  dov::ps3Publisher *p = Open(server, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return Ready(p); }));
  EXPECT_EQ("QS1", p->GetServerInfoName());

  ASSERT_EQ(0, m_station.Subscribe("IBM", 4));
  // Seeing 2.0 shows that the replay went on past its pause of 5000, which is why the wait is
  // longer than the default.
  ASSERT_TRUE(RunUntil([&] { return Bid("IBM") == "2.0"; }, 20000)) << Bid("IBM") << " " << server.ReplayDone();
  EXPECT_TRUE(server.ReplayDone());
  ASSERT_TRUE(server.Publish("IBM=Bp=2.5"));
  ASSERT_TRUE(RunUntil([&] { return Bid("IBM") == "2.5"; }));
  bool listed = false;
  for (const std::string &s : server.SessionSubscriptions())
    listed = listed || s.find(": IBM,4") != std::string::npos;
  EXPECT_TRUE(listed);

  m_station.UnsubscribeMask("IBM", 4);
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &s : server.SessionSubscriptions())
      if (s.find("IBM") != std::string::npos)
        return false;
    return true;
  }));
}

TEST_F(QuoteServerTest, ChoosesTheCheaperServerAfterItsOffset) {
  qel::tools::QuoteServer &a = NewServer(100);
  qel::tools::QuoteServer &b = NewServer(60);
  // b is cheaper by itself, but the route to it costs 50 more.
  dov::ps3Publisher *pa = Open(a, "jdoe", "pw", 0);
  dov::ps3Publisher *pb = Open(b, "jdoe", "pw", 50);
  // Both costs must be known before subscribing, or the choice could fall on whichever server
  // answered first.
  ASSERT_TRUE(RunUntil([&] { return Ready(pa) && Ready(pb); }));
  // The station's table already includes the bias: 60 + 50 = 110, against 100 + 0 for a.
  EXPECT_EQ(110, pb->AllTopicsCosts()[2]);
  m_station.Subscribe("IBM", 4);
  ASSERT_TRUE(RunUntil([&] { return !a.SessionSubscriptions().empty(); }));
  // Callers pass the symbol with its leading colon and trailing comma, so a longer symbol that
  // merely contains it does not match.
  auto has = [](qel::tools::QuoteServer &s, const char *symbol) {
    for (const std::string &line : s.SessionSubscriptions())
      if (line.find(symbol) != std::string::npos)
        return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return has(a, ": IBM,"); }));
  EXPECT_FALSE(has(b, ": IBM,"));
}

TEST_F(QuoteServerTest, LimitHeartbeatDropAndRemoteDisconnect) {
  qel::tools::QuoteServer &server = NewServer(50, 2);
  dov::ps3Publisher *p = Open(server, "jdoe", "pw");
  ASSERT_TRUE(RunUntil([&] { return Ready(p); }));
  m_station.Subscribe("IBM", 4);
  m_station.Subscribe("MSFT", 4);
  ASSERT_TRUE(RunUntil([&] { return !m_master.limit_lines.empty(); }));

  const int beats = p->GetHeartbeatsSent();
  ASSERT_TRUE(RunUntil([&] { return p->GetHeartbeatsSent() > beats; }, 40000));

  // A dropped connection comes back by itself and is served again.
  server.Manager().Subscribers().front()->KillSession();
  // The loss has to be seen first; otherwise the next wait could be met by the old session.
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  ASSERT_TRUE(RunUntil([&] { return Ready(p); }, 40000));
  // There is no new Subscribe here, so the update arriving shows that the subscription outlived
  // the dropped session.
  server.Publish("IBM=Bp=4.0");
  ASSERT_TRUE(RunUntil([&] { return Bid("IBM") == "4.0"; }, 20000));

  // Told that the account is logged on elsewhere, it stays away.
  dov::ps3Subscriber *s = nullptr;
  // The list may still hold the dropped session, so a connected one is picked rather than the
  // front.
  for (const auto &sub : server.Manager().Subscribers())
    if (sub->IsConnected())
      s = sub.get();
  ASSERT_NE(nullptr, s);
  ASSERT_EQ(0, server.Manager().KillSessionRequested(s->GetSessionNumber(), "B1", "jdoe"));
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  // The condition is never true, so the full 30000 passes, giving an unwanted reconnect time to
  // show itself.
  RunUntil([] { return false; }, 30000);
  EXPECT_FALSE(p->IsConnected());
}

TEST_F(QuoteServerTest, RelayChainCarriesUpdatesDownAndRecordsUp) {
  ASSERT_TRUE(dov::WriteIniString(dov::kPubSubSection, dov::kReservedUserName1Key, "dist"));
  qel::tools::QuoteServer &server = NewServer();
  // The station in the middle logs on with the reserved name, gets the
  // access table and serves the edge station with it.
  dov::ps3Publisher *up = Open(server, "dist", "pw3");
  m_station.SetListenAddress(plat::kInaddrLoopback);
  ASSERT_EQ(0, m_station.Listen(0));
  // The edge logs on as jdoe at the middle station, which must hold that password first.
  ASSERT_TRUE(RunUntil([&] { return Ready(up) && m_station.GetAccessEntry("jdoe") == "pw"; }));

  RecordingMaster edge_master;
  dov::ps3Manager edge;
  edge.PutApplicationMaster(&edge_master);
  ASSERT_EQ(0, edge.OpenPublisher("127.0.0.1", m_station.GetListenPort(), "jdoe", "pw", "B7", "jdoe", 0));
  dov::ps3Publisher *edge_up = edge.Publishers().front().get();
  ASSERT_TRUE(RunUntil([&] { return Ready(edge_up); }));
  edge.Subscribe("IBM", 4);
  // Nothing was subscribed on the middle station itself, so an entry here was passed up from the
  // edge.
  ASSERT_TRUE(RunUntil([&] { return !server.SessionSubscriptions().empty(); }));
  // Publishes again at each check, because an update sent before the subscription is in place
  // along the chain could be missed.
  ASSERT_TRUE(RunUntil([&] {
    server.Publish("IBM=Bp=7.0");
    return edge_master.Record("IBM") && edge_master.Record("IBM")->Value("Bp") == "7.0";
  }));
  // The edge goes first; its record, known by the B7 it logged on with, must then reach the top
  // server through the middle station.
  edge.Shutdown();
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &t : server.IdentifiedClients())
      if (t.find("Br=B7|") != std::string::npos && t.find("|STi=") != std::string::npos)
        return true;
    return false;
  }));
}

} // namespace
