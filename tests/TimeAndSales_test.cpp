// Time and sales end to end on loopback, with the real encrypted logon and
// time driven by the platform clock: the time-and-sales service and its
// clients against the local generation-5 quote server, live prints and
// quotes, historical queries, the server's logon rules and limit, and
// failover to a backup machine.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using qel::CTimeAndSalesProcessor;
using qel::RecordingTimeAndSalesClient;

constexpr uint32_t kTimeAndSalesLoopback2 = 0x7F000002;
// The one-exchange bit of market centre 'N', without the all-centres bits.
constexpr uint32_t kNyseOnly = 0x4000;

// NewServer starts a quote server, ConnectedProcessor logs a service on to it, and RunUntil turns
// the one loop that drives both ends until a condition holds. Clients record what they hear as
// text lines, which the tests compare with what the server was told to publish.
class TimeAndSalesTest : public ::testing::Test {
protected:
  // The loop is installed before a test creates a server or a service, and it runs on the clock of
  // m_env.
  TimeAndSalesTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  // Services and the plain manager go before the servers they are connected to, and all of them
  // while the loop is still installed. Left to the members' own destruction they would go after
  // ClearLoop, since that runs after this body.
  ~TimeAndSalesTest() override {
    m_processors.clear();
    m_station.reset();
    m_servers.clear();
    plat::ClearLoop(&m_loop);
  }

  // Port 0 lets the system choose a free port, which GetPort then tells. The user and root files
  // are loaded before Start, so the first logon already finds them. The reference stays good when
  // more servers are added, because the vector holds pointers.
  qel::tools::QuoteServer5 &NewServer(uint32_t address = plat::kInaddrLoopback, uint16_t port = 0, uint32_t limit = 0,
                                      const std::string &history = {}) {
    qel::tools::QuoteServer5Options options;
    options.address = address;
    options.limit = limit;
    m_servers.push_back(std::make_unique<qel::tools::QuoteServer5>(options));
    qel::tools::QuoteServer5 &s = *m_servers.back();
    const std::string users = m_env.File("users.txt");
    std::ofstream(users) << "# the station's application logon and a trader\nLSR7639 HB8TN4KM\njdoe pw\n";
    // The file holds passwords, so only its owner may read or write it.
    chmod(users.c_str(), 0600);
    std::string error;
    // Two users from three lines: the # line is a comment and is not counted.
    EXPECT_EQ(2, s.LoadUsersFile(users, error)) << error;
    const std::string roots = m_env.File("short.txt");
    std::ofstream(roots) << "IBM GE\n";
    // Both roots stand on one line and count separately. MSFT is left out on purpose by the tests
    // that need an unlisted symbol.
    EXPECT_EQ(2, s.LoadListedFile(dov::ps5wire::kShortRoots, roots, error)) << error;
    if (!history.empty()) {
      const std::string path = m_env.File("history.txt");
      std::ofstream(path) << history;
      EXPECT_LT(0, s.LoadHistoryFile(path, error)) << error;
    }
    EXPECT_EQ(0, s.Start(port));
    return s;
  }
  // The services share m_host, so a test sets its machines and port before connecting. The station
  // id is fixed before the logon can need it.
  CTimeAndSalesProcessor &NewProcessor() {
    m_processors.push_back(std::make_unique<CTimeAndSalesProcessor>(m_host));
    m_processors.back()->Manager().SetStationIdSource([] { return std::string("STATION7"); });
    return *m_processors.back();
  }
  // Waits for the server's list as well as for the logon, because the service chooses mask bits by
  // whether a symbol is listed. EXPECT is used since a function that returns a value cannot use
  // ASSERT.
  CTimeAndSalesProcessor &ConnectedProcessor(qel::tools::QuoteServer5 &server) {
    m_host.machines = {"127.0.0.1"};
    m_host.port = server.GetPort();
    CTimeAndSalesProcessor &p = NewProcessor();
    p.ConnectToQuoteServer();
    EXPECT_TRUE(RunUntil([&] { return p.IsConnected() && p.Manager().IsServerListedSymbol("IBM"); }));
    return p;
  }
  // Tells whether the condition came true within the limit. A condition that is always false
  // simply lets the time pass. Limits above 10000, as in the failover test, hand the loop 100
  // instead of 5.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, virtualMs > 10000 ? 100 : 5);
  }
  // Joins the masks of all the topic's subscriber links: 0xC01 and 0xC04 give 0xC05. The result is
  // 0 both for an unknown topic and for one without subscribers.
  static uint32_t HeldMask(qel::tools::QuoteServer5 &server, const std::string &topic) {
    dov::ps5TopicImpl *t = server.Manager().FindTopic(topic);
    uint32_t mask = 0;
    if (t)
      for (const auto &link : t->SubscriberLinks())
        mask |= link->mask;
    return mask;
  }
  // The last session in the server's list, or null when there is none. Tests with several
  // connections in turn must reap the old ones first to be sure whose session this is.
  static dov::ps5Subscriber *LastSession(qel::tools::QuoteServer5 &server) {
    const auto &subs = server.Manager().Subscribers();
    return subs.empty() ? nullptr : subs.back().get();
  }
  // Session names begin with the machine's address, hence the prefix test. The bound is asked for
  // again on each pass, as reaping can shorten the list. Callers look the session up anew at each
  // poll instead of keeping the pointer.
  static dov::ps5Session *SessionTo(CTimeAndSalesProcessor &p, const std::string &host) {
    for (int i = 0; i < p.Manager().ReapSessions(); ++i) {
      dov::ps5Session *s = p.Manager().GetSession(i);
      if (s && s->IsPublisher() && s->GetName().rfind(host, 0) == 0)
        return s;
    }
    return nullptr;
  }

  // Must stay ahead of m_loop, which is constructed with its clock.
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeTimeAndSalesHost m_host;
  std::vector<std::unique_ptr<qel::tools::QuoteServer5>> m_servers;
  std::vector<std::unique_ptr<CTimeAndSalesProcessor>> m_processors;
  // Declared before m_station, which is given its address, so that it is destroyed after it.
  dov::testing::RecordingMaster5 m_master;
  std::unique_ptr<dov::ps5Manager> m_station;
};

TEST_F(TimeAndSalesTest, LiveClientsGetWhatTheirMasksSelect) {
  qel::tools::QuoteServer5 &server = NewServer();
  CTimeAndSalesProcessor &p = ConnectedProcessor(server);
  RecordingTimeAndSalesClient a, b;
  // IBM is listed, MSFT is not: the service adds the matching bit.
  ASSERT_EQ(0, p.SubscribeTrades("IBM", 0xC00, &a));
  ASSERT_EQ(0, p.SubscribeBestQuotes("MSFT", kNyseOnly, &a));
  ASSERT_EQ(0, p.SubscribeTrades("MSFT", kNyseOnly, &b));
  ASSERT_EQ(0, p.SubscribeBestQuotes("IBM", 0xC00, &b));
  // The added bit depends on the kind of data and the listing: trades get 0x1 for listed IBM and
  // 0x8 for unlisted MSFT.
  EXPECT_EQ(0xC01u, p.GetClientMask("IBM", &a));
  EXPECT_EQ(kNyseOnly | 0x8u, p.GetClientMask("MSFT", &b));
  // The server holds the union of both clients. For IBM 0xC01 of the trades and 0xC04 of the best
  // quotes make 0xC05; for MSFT 0x4008 and 0x4020 make 0x4028.
  ASSERT_TRUE(RunUntil([&] { return HeldMask(server, "IBM") == 0xC05 && HeldMask(server, "MSFT") == 0x4028; }))
      << ::testing::PrintToString(server.SessionSubscriptions());

  for (const char *line : {"trade IBM center=Q price=150.25 volume=100", "trade MSFT center=N price=30 volume=200",
                           "trade MSFT center=Q price=30 volume=300", "best MSFT center=N price=29.9 size=5",
                           "best IBM center=Q price=150.2 size=1 price2=150.3 size2=2",
                           "quote IBM center=N price1=150 price2=151 size1=1 size2=1"})
    ASSERT_TRUE(server.Publish(line)) << line;
  ASSERT_TRUE(RunUntil([&] { return a.lines.size() >= 3 && b.lines.size() >= 3; }));
  // Half a second more after the expected lines, so that an unwanted one would have time to show
  // up.
  RunUntil([] { return false; }, 500);
  // A best quote arrives as two lines, side A and side B, so one trade and one best quote make
  // three.
  EXPECT_EQ((std::vector<std::string>{"trade IBM 1 100 0", "best MSFT A", "best MSFT B"}), a.lines);
  EXPECT_EQ((std::vector<std::string>{"trade MSFT 1 200 0", "best IBM A", "best IBM B"}), b.lines)
      << "the print at another exchange and the exchange quote nobody asked for stay away";

  // Bad arguments; an equal mask released; a narrower one sends the difference.
  EXPECT_EQ(-100, p.SubscribeTrades("IBM", 0, &a));
  EXPECT_EQ(-100, p.SubscribeBestQuotes("", 0xC00, &a));
  EXPECT_EQ(-100, p.UnsubscribeClient("GE", &a));
  RecordingTimeAndSalesClient c;
  ASSERT_EQ(0, p.SubscribeTrades("IBM", 0xC00, &c));
  // Client a still holds the same 0xC01, so the release changes nothing for the server; -101
  // reports that case.
  EXPECT_EQ(-101, p.UnsubscribeClient("IBM", &c));
  // Only b wanted 0xC04 of IBM, so the server's mask falls from 0xC05 to 0xC01.
  ASSERT_EQ(0, p.UnsubscribeClient("IBM", &b));
  ASSERT_TRUE(RunUntil([&] { return HeldMask(server, "IBM") == 0xC01; }));
  // The best quote is published ahead of the trade. Once a has the trade, a best quote still
  // selected for b would have arrived too, so b's unchanged count means something.
  ASSERT_TRUE(server.Publish("best IBM center=Q price=150.2 size=1 price2=150.3 size2=2"));
  ASSERT_TRUE(server.Publish("trade IBM center=N price=150.5 volume=50"));
  ASSERT_TRUE(RunUntil([&] { return a.lines.size() == 4; }));
  EXPECT_EQ("trade IBM 1 50 0", a.lines.back());
  EXPECT_EQ(3u, b.lines.size());
  EXPECT_TRUE(c.lines.empty());
}

TEST_F(TimeAndSalesTest, HistoryArrivesWithTheRunningTotalThenCompletes) {
  // The running total starts at 1000. The second IBM trade lacks flags=16 and must leave the total
  // alone; the cancel brings a total of its own. The option has no start line and so counts from
  // 0.
  qel::tools::QuoteServer5 &server = NewServer(plat::kInaddrLoopback, 0, 0,
                                               "# IBM's day\n"
                                               "start IBM 1000\n"
                                               "trade IBM center=N price=150 volume=100 flags=16\n"
                                               "trade IBM center=N price=150 volume=200\n"
                                               "cancel IBM center=N total=5000 oprice=150 ovolume=300 ocond=@\n"
                                               "quote IBM center=N price1=150 price2=151 size1=1 size2=2\n"
                                               "best IBM center=Q price=150.2 size=1 price2=150.3 size2=2\n"
                                               "interval IBM key=1 p1=150 p2=151 p3=149 p4=150.5 c1=10 c2=300\n"
                                               "interval IBM key=2 p1=150.5 p2=152 p3=150 p4=151 c1=12 c2=400\n"
                                               "# an option whose history the server cannot finish\n"
                                               "trade IBM_CALL_JAN18_150 center=X price=2.5 volume=10 flags=16\n"
                                               "incomplete IBM_CALL_JAN18_150\n");
  CTimeAndSalesProcessor &p = ConnectedProcessor(server);
  RecordingTimeAndSalesClient client, other;
  plat::SystemTime start{}, end{};
  start.wYear = end.wYear = 2018;
  start.wMonth = end.wMonth = 1;
  start.wDay = end.wDay = 2;
  start.wHour = 9;
  end.wHour = 16;
  std::string trades, quotes, intervals, option;
  // Each request fills in its id, and the recorded lines carry that id. One client can therefore
  // have three answers under way and still tell them apart.
  ASSERT_EQ(0, p.RequestHistoricalTrades(trades, "IBM", 0, start, end, &client, 0));
  ASSERT_EQ(0, p.RequestHistoricalQuotes(quotes, "IBM", 100, 5, &client));
  ASSERT_EQ(0, p.RequestIntervalTrades(intervals, "IBM", 30, &client, 1));
  ASSERT_EQ(0, p.RequestHistoricalTrades(option, "IBM_CALL_JAN18_150", 0, start, end, &other, 0));
  // Copied while the request exists: the query text is also the topic's name, needed below to see
  // that the topic has gone.
  const std::string tradesQuery = p.FindRequest(trades)->query;
  ASSERT_TRUE(RunUntil([&] { return client.Count("done ") == 3 && other.Count("done ") == 1; }))
      << ::testing::PrintToString(client.lines);

  // The three answers may arrive mixed, so the lines of the trades query are picked out by id
  // before their order is compared.
  std::vector<std::string> tradeLines;
  for (const std::string &l : client.lines)
    if (l.find(" " + trades) != std::string::npos)
      tradeLines.push_back(l);
  // The last number of a trade line is the running total: 1000 + 100 = 1100, unchanged by the 200,
  // then 5000 - 300 = 4700 after the cancel.
  EXPECT_EQ((std::vector<std::string>{"htrade " + trades + " 1 100 1100", "htrade " + trades + " 1 200 1100",
                                      "htrade " + trades + " 8 0 4700", "done " + trades + " 0 136"}),
            tradeLines);
  EXPECT_EQ(1u, client.Count("hquote " + quotes + " N"));
  EXPECT_EQ(1u, client.Count("hbest " + quotes + " A"));
  EXPECT_EQ(1u, client.Count("hbest " + quotes + " B"));
  EXPECT_EQ(1u, client.Count("done " + quotes + " 0 136"));
  EXPECT_EQ(1u, client.Count("interval " + intervals)) << "a limit of one";
  // A history the server could not finish completes with 1 and 137 instead of 0 and 136, after the
  // trades it did have.
  EXPECT_EQ((std::vector<std::string>{"htrade " + option + " 1 10 10", "done " + option + " 1 137"}), other.lines);
  // The finished query topics go at both ends.
  ASSERT_TRUE(
      RunUntil([&] { return !p.Manager().FindTopic(tradesQuery) && !server.Manager().FindTopic(tradesQuery); }));
  // The topic is gone, yet the server's record of the session must still show the query under the
  // logon user.
  bool recorded = false;
  for (const std::string &s : server.SessionSubscriptions())
    recorded = recorded || s.find("LSR7639: query " + tradesQuery) != std::string::npos;
  EXPECT_TRUE(recorded) << ::testing::PrintToString(server.SessionSubscriptions());

  // A client destroyed in the middle of its answer hears nothing more.
  struct Leaving : RecordingTimeAndSalesClient {
    // Both pointers lead to objects outside the client. Calling leave destroys the client, so a
    // function stored in it would be destroyed while running, and a list stored in it would be
    // lost to the checks.
    const std::function<void()> *leave = nullptr;
    std::vector<std::string> *seen = nullptr;
    void OnHistoricalTrade(const std::string &id, uint32_t, const std::string &, const dov::CTarv5Trade &, uint8_t,
                           uint8_t) override {
      // The id is stored first, because nothing of this object may be touched once leave has run.
      seen->push_back(id);
      (*leave)(); // the last thing it does
    }
    void OnHistoricalRequestCompletion(const std::string &id, int, uint8_t) override { seen->push_back("done " + id); }
  };
  std::vector<std::string> seen;
  auto leaving = std::make_unique<Leaving>();
  const std::function<void()> leave = [&] { leaving.reset(); };
  leaving->seen = &seen;
  leaving->leave = &leave;
  std::string gone;
  ASSERT_EQ(0, p.RequestHistoricalTrades(gone, "IBM", 0, start, end, leaving.get(), 0));
  // Taken before the loop runs again, so the answer to this request is what raises the count.
  const size_t answered = server.GetAnsweredCount();
  ASSERT_TRUE(RunUntil([&] { return server.GetAnsweredCount() > answered; }));
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(nullptr, leaving);
  // One id and no done line: the first trade destroyed the client, and the remaining trades and
  // the completion reached nobody.
  EXPECT_EQ((std::vector<std::string>{gone}), seen);
  EXPECT_EQ(nullptr, p.FindRequest(gone));
  EXPECT_TRUE(p.IsConnected());
}

TEST_F(TimeAndSalesTest, RefusedLogonsCloseAndTheLimitIsTold) {
  // A limit of two subscriptions per session; it matters only in the second half of the test.
  qel::tools::QuoteServer5 &server = NewServer(plat::kInaddrLoopback, 0, 2);
  const uint16_t port = server.GetPort();
  m_station = std::make_unique<dov::ps5Manager>();
  m_station->PutApplicationMaster(&m_master);
  // Expects the newest session to be closed without a subscription, then closes and reaps at both
  // ends. Without the reaping, LastSession could find the closed session of the previous case and
  // the next wait would end too early.
  const auto refused = [&](const std::string &what) {
    EXPECT_TRUE(RunUntil([&] { return LastSession(server) && LastSession(server)->IsClosed(); })) << what;
    EXPECT_TRUE(server.SessionSubscriptions().empty()) << what;
    for (const auto &p : m_station->Publishers())
      m_station->CloseSession(p->GetName());
    m_station->ReapSessions();
    server.Manager().ReapSessions();
  };
  // A wrong password, an unknown user, an empty password and an empty user.
  for (const auto &[user, password] : std::vector<std::pair<std::string, std::string>>{
           {"jdoe", "wrong"}, {"stranger", "pw"}, {"jdoe", ""}, {"", "pw"}}) {
    // Past the station's own checks, so that the server sees what it is sent.
    dov::ps5Publisher *p = m_station->CreatePublisher();
    p->SetCredentials(user, password);
    p->OpenSession("127.0.0.1", port);
    refused(user + "/" + password);
  }
  // A version-1 logon and a subscribe before any logon.
  for (const std::string &m : {dov::logonwire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", false),
                               dov::ps5wire::MakeTopicRequest(dov::ps5wire::kSubscribe, "IBM", 0x1)}) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
    // The server must have taken the connection before anything is judged, so that refused looks
    // at this session.
    ASSERT_TRUE(RunUntil([&] { return LastSession(server) && LastSession(server)->IsConnected(); }));
    testkit::SendAll(fd, testkit::Frame(m));
    refused(m.substr(0, 4));
    // The subscribe sent before a logon must not even have created the topic.
    EXPECT_EQ(nullptr, server.Manager().FindTopic("IBM"));
    close(fd);
  }
  {
    // The old desktop program under the application logon.
    plat::ScopedModuleFileName program(m_env.File("qel.exe"));
    // The version is a setting of the whole process, so it is put back before the later logons.
    const plat::VersionInfo before = plat::GetVersionInfo();
    plat::SetVersionInfo({"QEL", "8.2.1", "8.2.1", "", ""});
    // User and password are the right ones here, which leaves the program's name and version as
    // the reason for the refusal.
    ASSERT_EQ(0, m_station->OpenPublisher("127.0.0.1", port, "LSR7639", "HB8TN4KM", 0));
    refused("version 8");
    plat::SetVersionInfo(before);
  }

  // Two subscriptions at most: the probe holds one, IBM the other.
  CTimeAndSalesProcessor &p = ConnectedProcessor(server);
  RecordingTimeAndSalesClient client;
  ASSERT_EQ(0, p.SubscribeTrades("IBM", 0xC00, &client));
  ASSERT_TRUE(RunUntil([&] { return HeldMask(server, "IBM") != 0; }));
  // Returns 0 although the server will turn it down: the result does not wait for the server's
  // answer.
  ASSERT_EQ(0, p.SubscribeTrades("MSFT", 0xC00, &client));
  ASSERT_TRUE(RunUntil([&] { return LastSession(server)->GetActiveSubscriptionCount() == 2; }));
  // The count of two can be reached before the MSFT request arrives, so the loop runs on before
  // its absence is checked.
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(0u, HeldMask(server, "MSFT"));
  // Unlike a bad logon, going over the limit costs only the one subscription; the session stays
  // open and IBM still flows.
  EXPECT_FALSE(LastSession(server)->IsClosed());
  EXPECT_TRUE(p.IsConnected());
  ASSERT_TRUE(server.Publish("trade IBM center=N price=1 volume=1"));
  EXPECT_TRUE(RunUntil([&] { return client.lines.size() == 1; })) << "the session still serves";

  // The same over a plain station manager, which hears the text.
  m_station->Shutdown();
  m_station = std::make_unique<dov::ps5Manager>();
  m_station->PutApplicationMaster(&m_master);
  // This connection comes after the service's, so LastSession now means this one.
  ASSERT_EQ(0, m_station->OpenPublisher("127.0.0.1", port, "jdoe", "pw", 0));
  dov::ps5Publisher *pub = m_station->Publishers().back().get();
  ASSERT_TRUE(RunUntil([&] { return pub->IsLoggedOn(); }));
  m_station->Subscribe("IBM", 0x1);
  m_station->Subscribe("MSFT", 0x1);
  ASSERT_TRUE(RunUntil([&] { return !m_master.texts.empty(); }));
  // Which of the three (with the latency probe) comes last is the link's
  // choice.
  EXPECT_EQ(0u, m_master.texts.back().rfind("Subscription Count Exceeds Limit. Subscribe request for ", 0))
      << m_master.texts.back();
  EXPECT_EQ(2, LastSession(server)->GetActiveSubscriptionCount());
  EXPECT_FALSE(LastSession(server)->IsClosed());
}

TEST_F(TimeAndSalesTest, AMachineThatStopsGivesWayAfterThirtySeconds) {
  qel::tools::QuoteServer5 &primary = NewServer();
  const uint16_t port = primary.GetPort();
  // The host has one port for all its machines, so the backup takes the primary's port on the
  // second address.
  qel::tools::QuoteServer5 &backup = NewServer(kTimeAndSalesLoopback2, port);
  m_host.machines = {"127.0.0.1", "127.0.0.2"};
  m_host.port = port;
  CTimeAndSalesProcessor &p = NewProcessor();
  p.ConnectToQuoteServer();
  ASSERT_TRUE(RunUntil([&] { return p.IsConnected(); }));
  // The first connect already asks the windows to query; the failover below makes it two.
  EXPECT_EQ(1, m_host.requeries);
  RecordingTimeAndSalesClient client;
  ASSERT_EQ(0, p.SubscribeTrades("IBM", 0xC00, &client));
  ASSERT_TRUE(RunUntil([&] { return HeldMask(primary, "IBM") != 0; }));

  primary.Stop();
  // Waits until the service has noticed the loss and is retrying, so that the 25 seconds below do
  // not begin too early.
  ASSERT_TRUE(RunUntil([&] {
    dov::ps5Session *s = SessionTo(p, "127.0.0.1");
    return s && s->GetStateText() == "Connect Retry Wait";
  }));
  // Here running out of time is the expected result. With up to 20 seconds more allowed below, the
  // change must fall between 25 and 45 seconds, which brackets the 30.
  EXPECT_FALSE(RunUntil([&] { return p.GetQuoteMachine() == "127.0.0.2"; }, 25000))
      << "the machine has 30 seconds from the attempt";
  ASSERT_TRUE(RunUntil([&] { return p.GetQuoteMachine() == "127.0.0.2"; }, 20000));
  EXPECT_EQ(2, m_host.requeries) << "the windows are asked to query again";
  ASSERT_TRUE(RunUntil([&] {
    dov::ps5Session *s = SessionTo(p, "127.0.0.2");
    return s && s->GetStateText() == "Connected";
  }));
  // The service's topics are supplied by the backup now.
  ASSERT_TRUE(RunUntil([&] { return HeldMask(backup, "IBM") != 0; }));
  ASSERT_TRUE(backup.Publish("trade IBM center=N price=1 volume=7"));
  // The client did not subscribe again; its subscription was carried over to the backup by the
  // service. The volume of 7 marks the print as the one just published.
  EXPECT_TRUE(RunUntil([&] { return client.Count("trade IBM 1 7") == 1; }));
}

} // namespace
