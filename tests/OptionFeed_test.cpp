// The option, future and currency feed end to end on loopback, with the real
// encrypted logon and time driven by the platform clock: the option quote
// processor and the real securities against the local generation-4 quote
// server, failover to a backup machine, the server's logon rules, and a
// station in the middle that serves a further station.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/UnderlyingSymbolLookup.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote4/QuoteServer4.h"

namespace {

using qel::kKindCurrency;
using qel::kKindOption;
using qel::QuoteService;

// Sessions, timers and replays in these tests share one ManualLoop, and RunUntil pumps it until a
// condition holds or the virtual time is used up. Quotes travel down from a QuoteServer4, either
// through a COptionFutureQuoteProcessor into qel::Securities or through the bare ps4Manager
// m_station into the records of StationMaster. Logons and subscriptions travel up the same links
// and are read back from the server as texts. A server is started before its clients, since its
// port is known only then, and the fixture closes clients before servers.
constexpr uint32_t kLoopback2 = 0x7F000002;
// Addresses are in host byte order. The three servers of the failover test share one port number
// and differ only by address.
constexpr uint32_t kLoopback3 = 0x7F000003;
// Compared whole with the prompt shown, so the two spaces after the first full stop count.
constexpr const char *kPairsText = "Option/FX Quote connection lost - Pausing active arbs.  Please re-activate arbs "
                                   "when quote connection is re-established.";

// A station's own generation-4 owner: real option records by name.
class StationMaster : public dov::ps4ApplicationMaster {
public:
  // Creates the record at the first request for a name and hands out the same one afterwards. The
  // map keeps ownership, and the pointer stays good while other names are added.
  dov::CTarv4Data *GetTopicData(const std::string &name) override {
    auto &slot = records[name];
    if (!slot)
      slot = std::make_unique<qel::CTarv4Option>(name, counter);
    return slot.get();
  }
  // Nothing to do here, because the tests poll Bid and the session states instead of being called
  // back.
  void OnTopicUpdate(dov::CTarv4Data *) override {}
  void OnSessionStateChange(dov::ps4Session *) override {}
  // Uses find so that asking does not create a record; a name without one reads as 0. Field 106 is
  // the bid.
  double Bid(const std::string &name) const {
    auto it = records.find(name);
    return it == records.end() ? 0 : it->second->GetNumber(106);
  }

  class Counter : public qel::Tarv4UpdateCounter {
  public:
    uint32_t Next() override { return dov::NextTarv4UpdateNumber(); }
    uint32_t Current() const override { return dov::CurrentTarv4UpdateNumber(); }
  } counter;
  // Declared after the counter that the records are constructed with, so the records are destroyed
  // first.
  std::map<std::string, std::unique_ptr<qel::CTarv4Option>> records;
};

class OptionFeedTest : public ::testing::Test {
protected:
  // The loop is registered before any server or processor is made, and both security sets share
  // one entitlement object with three services granted.
  OptionFeedTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_entitlements.Set(QuoteService::Options);
    m_entitlements.Set(QuoteService::Currencies);
    m_entitlements.Set(QuoteService::StockLevel1);
    for (qel::Securities *s : {&m_securities, &m_edgeSecurities}) {
      s->SetEntitlements(&m_entitlements);
      qel::InstallOptionFeedKinds(*s);
    }
  }
  // Closes the clients before their servers and unregisters the loop last, so that no session is
  // torn down after plat has lost its loop.
  ~OptionFeedTest() override {
    m_processors.clear();
    m_station.Shutdown();
    m_servers.clear();
    plat::ClearLoop(&m_loop);
  }

  // Port 0 lets the system choose a free port, to be read with GetPort. The cost is what a client
  // later sees in Costs()[16]. The users and updates files have fixed names, so a further server
  // in the same test rewrites them; that works because each server loads its files right after
  // they are written.
  qel::tools::QuoteServer4 &NewServer(uint32_t address = plat::kInaddrLoopback, uint16_t port = 0, int cost = 50,
                                      const std::string &updates = {}, int entitlementCheck = 0) {
    qel::tools::QuoteServer4Options options;
    options.entitlement_check = entitlementCheck;
    options.cost = cost;
    options.address = address;
    // The relay test logs its middle station on under this name, and the server then lists that
    // session as a distribution.
    options.peer_user = "mid";
    m_servers.push_back(std::make_unique<qel::tools::QuoteServer4>(options));
    qel::tools::QuoteServer4 &s = *m_servers.back();
    const std::string users = m_env.File("users.txt");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is loaded.
    std::ofstream(users) << "# the station's application logon, a trader, the middle station\n"
                            "LSR7639 HB8TN4KM\njdoe pw\nmid mpw\namy apw\n";
    chmod(users.c_str(), 0600);
    std::string error;
    // Four logons are expected from five lines, since the line starting with # is not counted.
    EXPECT_EQ(4, s.LoadUsersFile(users, error)) << error;
    if (!updates.empty()) {
      const std::string path = m_env.File("updates.txt");
      std::ofstream(path) << updates;
      EXPECT_LT(0, s.LoadUpdatesFile(path, error)) << error;
    }
    // Started last, so users and updates are loaded before a client can connect.
    EXPECT_EQ(0, s.Start(port));
    return s;
  }
  // The folder must be there for the files the processor keeps in it, and processors in one test
  // get different folders. The reference stays valid when more are added, because the vector holds
  // pointers.
  qel::COptionFutureQuoteProcessor &NewProcessor(qel::FakeOptionQuoteHost &host, const std::string &folder) {
    std::filesystem::create_directories(folder);
    m_processors.push_back(std::make_unique<qel::COptionFutureQuoteProcessor>(host, folder));
    return *m_processors.back();
  }
  // Waits beyond 10 seconds use a step of 100 ms instead of 5, so 60 virtual seconds take at most
  // about 600 steps where the fine step would need 12,000.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, virtualMs > 10000 ? 100 : 5);
  }
  // Both parts must occur in the same text. With b left empty the second search matches at once,
  // so only a counts.
  static bool Has(const std::vector<std::string> &texts, const std::string &a, const std::string &b = "") {
    for (const std::string &t : texts)
      if (t.find(a) != std::string::npos && t.find(b) != std::string::npos)
        return true;
    return false;
  }
  static dov::ps4Session *SessionTo(qel::COptionFutureQuoteProcessor &p, const std::string &host) {
    // ReapSessions gives the current session count and is called again on each pass, so the bound
    // follows sessions that go away during the search.
    for (int i = 0; i < p.Manager().ReapSessions(); ++i) {
      dov::ps4Session *s = p.Manager().GetSession(i);
      if (s && s->IsPublisher() && s->GetName().rfind(host, 0) == 0)
        return s;
    }
    return nullptr;
  }
  // The newest client session, or null before the first one. The server owns it and may reap it,
  // so the tests ask again instead of keeping the pointer.
  static dov::ps4Subscriber *LastSession(qel::tools::QuoteServer4 &server) {
    const auto &subs = server.Manager().Subscribers();
    return subs.empty() ? nullptr : subs.back().get();
  }
  static std::string ReadFile(const std::string &path) {
    // Binary mode keeps the carriage returns that the file comparison expects.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  // Must follow m_env, whose clock the constructor passes to it.
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  qel::FakeQuoteEntitlements m_entitlements;
  qel::FakeOptionQuoteHost m_host;
  qel::Securities m_securities;
  qel::Securities m_edgeSecurities;
  std::vector<std::unique_ptr<qel::tools::QuoteServer4>> m_servers;
  std::vector<std::unique_ptr<qel::COptionFutureQuoteProcessor>> m_processors;
  StationMaster m_master;
  dov::ps4Manager m_station;
  void SetUp() override { m_station.PutApplicationMaster(&m_master); }
};

TEST_F(OptionFeedTest, SecuritiesFundsAndUnderlyingsFollowTheReplay) {
  // A replay line is a topic followed by field=value pairs, with 104 the ask and 106 the bid. The
  // pause holds back the last two lines so that the first prices can be seen before they are
  // replaced.
  qel::tools::QuoteServer4 &server = NewServer(plat::kInaddrLoopback, 0, 50,
                                               "# roots, a fund list and quotes; the second half after a pause\n"
                                               "IBM|series=IBM_CALL_JAN18_150;3=2.2;4=2.0|201=IBM,IBMY\n"
                                               "IBMX|115=IBM|200=IBMX\n"
                                               "ETFSYMBOLS|201=SPY_X,QQQ_Y,SPY_Z,DIA\n"
                                               "IBM_CALL_JAN18_150|104=2.2|106=2.0|113=500|123='1|117=31.5\n"
                                               "EUR CURRENCY|104=1.1|106=1.09|103=12:00:01\n"
                                               "pause 3000\n"
                                               "IBM_CALL_JAN18_150|106=2.05\n"
                                               "EUR CURRENCY|106=1.095\n");
  m_host.machines = {"127.0.0.1"};
  m_host.port = server.GetPort();
  qel::COptionFutureQuoteProcessor &processor = NewProcessor(m_host, m_env.File("station"));
  // The sink is set before connecting, because the currency securities are looked up there once
  // the processor has subscribed to them.
  processor.SetSecuritiesSink(&m_securities);
  processor.ConnectToPriceServer();
  ASSERT_TRUE(RunUntil([&] { return processor.IsConnected(); }));

  // On "Connected": the fund topic and the fifteen currencies.
  ASSERT_TRUE(RunUntil([&] {
    // A subscription text ends with its mask in decimal: 458752 is 0x70000, and 64 further down is
    // 0x40.
    const std::vector<std::string> subs = server.SessionSubscriptions();
    return Has(subs, ": ETFSYMBOLS,255") && Has(subs, ": ZAR CURRENCY,458752");
  }));
  EXPECT_TRUE(Has(server.SessionSubscriptions(), "LSR7639: AUD CURRENCY,458752"));
  // A fund entry is split at the underscore: SPY_X makes SPY a fund with the text X, the later
  // SPY_Z does not replace it, and DIA has no underscore and so is no fund.
  ASSERT_TRUE(RunUntil([&] { return processor.IsETFSymbol("SPY") && processor.IsETFSymbol("QQQ"); }));
  EXPECT_EQ("X", processor.GetETFSymbols().at("SPY")) << "the first text of a fund stays";
  EXPECT_FALSE(processor.IsETFSymbol("DIA"));

  // An option (mask 0x40) and a currency (0x70000) follow the server.
  qel::Security *call = m_securities.FindOrAdd("IBM_CALL_JAN18_150", nullptr, kKindOption, false);
  ASSERT_NE(nullptr, call);
  qel::Security *eur = m_securities.Find("EUR CURRENCY", kKindCurrency);
  ASSERT_NE(nullptr, eur);
  ASSERT_TRUE(RunUntil([&] { return Has(server.SessionSubscriptions(), ": IBM_CALL_JAN18_150,64"); }))
      << ::testing::PrintToString(server.SessionSubscriptions());
  // These are the prices from before the pause; the wait for 2.05 and 1.095 below then shows that
  // updates reach the same two securities.
  ASSERT_TRUE(RunUntil([&] { return call->GetBid() == 2.0 && eur->GetBid() == 1.09; }));
  EXPECT_EQ(2.2, call->GetAsk());
  EXPECT_EQ(1.1, eur->GetAsk());
  const qel::CTarv4Option *record = static_cast<qel::OptionSecurity *>(call)->GetRecord();
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0.0, record->GetNumber(117)) << "the volatility figure is not for mask 0x40";
  ASSERT_TRUE(RunUntil([&] { return call->GetBid() == 2.05 && eur->GetBid() == 1.095; }));

  // A root's point-and-click security takes its series and maps the roots it
  // lists; an unknown root asks for its topic and learns its underlying.
  qel::Security *root = m_securities.FindOrAddPNC("IBM", kKindOption, nullptr);
  ASSERT_NE(nullptr, root);
  ASSERT_TRUE(RunUntil([&] { return processor.GetUnderlyingSymbol("IBMY") == "IBM"; }));
  // The first question finds nothing and returns an empty text, but it also requests the topic,
  // whose field 115 then names IBM. The lower-case spelling counts as the same root.
  EXPECT_EQ("", processor.GetUnderlyingSymbol("ibmx"));
  ASSERT_TRUE(RunUntil([&] { return processor.GetUnderlyingSymbol("IBMX") == "IBM"; }));
  const std::string ckp = m_env.File("station/") + qel::CUnderlyingSymbolLookup::kFileName;
  // The fund list's entries map to the fund topic as every listed name does.
  EXPECT_EQ("DIA ETFSYMBOLS\r\nIBM IBM\r\nIBMX IBM\r\nIBMY IBM\r\nQQQ_Y ETFSYMBOLS\r\nSPY_X ETFSYMBOLS\r\n"
            "SPY_Z ETFSYMBOLS\r\n",
            ReadFile(ckp));
}

TEST_F(OptionFeedTest, APrimaryThatStopsGivesWayToTheBackupAfterThirtySeconds) {
  qel::tools::QuoteServer4 &primary = NewServer();
  const uint16_t port = primary.GetPort();
  // The host has one port for all its machines, so the backup must listen on the port the primary
  // was given.
  qel::tools::QuoteServer4 &backup = NewServer(kLoopback2, port);
  // Another upstream source the station keeps open, dearer than the two.
  NewServer(kLoopback3, port, 700);
  m_host.machines = {"127.0.0.1", "127.0.0.2"};
  m_host.port = port;
  // Two pairs are active, yet one pause call and one prompt are expected for the loss, not one for
  // each pair.
  m_host.activePairs = 2;
  qel::COptionFutureQuoteProcessor &processor = NewProcessor(m_host, m_env.File("station"));
  processor.SetSecuritiesSink(&m_securities);
  // Opened directly and not listed among the host's machines, so the failover has no reason to
  // choose it or to close it.
  processor.Connect("127.0.0.3", port, "LSR7639", "HB8TN4KM", "BR1", "T1");
  processor.ConnectToPriceServer();
  ASSERT_EQ("127.0.0.1", processor.GetQuoteMachine());
  ASSERT_TRUE(RunUntil([&] {
    dov::ps4Session *a = SessionTo(processor, "127.0.0.1");
    dov::ps4Session *c = SessionTo(processor, "127.0.0.3");
    return a && c && a->GetStateText() == "Connected" && c->GetStateText() == "Connected";
  }));
  qel::Security *eur = nullptr;
  // The assignment inside the condition keeps the security that ended the wait, and the same
  // object is checked again after the failover.
  ASSERT_TRUE(RunUntil([&] { return (eur = m_securities.Find("EUR CURRENCY", kKindCurrency)) != nullptr; }));
  ASSERT_TRUE(primary.Publish("EUR CURRENCY|106=1.1"));
  ASSERT_TRUE(RunUntil([&] { return eur->GetBid() == 1.1; }))
      << ::testing::PrintToString(primary.SessionSubscriptions());

  primary.Stop();
  ASSERT_TRUE(RunUntil([&] { return processor.IsRetryWaiting(); }));
  // Pairs are paused once, at the first report of the loss.
  EXPECT_EQ(1, m_host.pauses);
  ASSERT_EQ(1u, m_prompts.shown().size());
  EXPECT_EQ(kPairsText, m_prompts.shown()[0].text);
  // The wait is expected to run out: after 25 seconds the primary still has its turn. The next
  // wait adds up to 20 more, so the change at about 30 seconds falls inside it.
  EXPECT_FALSE(RunUntil([&] { return processor.GetQuoteMachine() == "127.0.0.2"; }, 25000))
      << "the primary has 30 seconds";
  ASSERT_TRUE(RunUntil([&] { return processor.GetQuoteMachine() == "127.0.0.2"; }, 20000));
  ASSERT_TRUE(RunUntil([&] {
    dov::ps4Session *b = SessionTo(processor, "127.0.0.2");
    return b && b->GetStateText() == "Connected";
  }));
  dov::ps4Session *given_up = SessionTo(processor, "127.0.0.1");
  // The old session may already be reaped, which gives null, or may still be listed in a state
  // whose text begins with Clos.
  EXPECT_TRUE(!given_up || given_up->GetStateText().rfind("Clos", 0) == 0) << "the reporting session was closed";
  dov::ps4Session *other = SessionTo(processor, "127.0.0.3");
  ASSERT_NE(nullptr, other);
  EXPECT_EQ("Connected", other->GetStateText()) << "the other upstream session stays";

  // The subscription must have reached the backup before the price is published, or the update
  // would have no one to go to.
  ASSERT_TRUE(RunUntil([&] { return Has(backup.SessionSubscriptions(), ": EUR CURRENCY,458752"); }, 20000));
  ASSERT_TRUE(backup.Publish("EUR CURRENCY|106=1.2"));
  ASSERT_TRUE(RunUntil([&] { return eur->GetBid() == 1.2; }, 20000));
  // Still one pause and one prompt: moving to the backup does not report the loss again.
  EXPECT_EQ(1, m_host.pauses);
  EXPECT_EQ(1u, m_prompts.shown().size());
}

TEST_F(OptionFeedTest, LogonsAreCheckedAndALoggedOnStationIsServed) {
  qel::tools::QuoteServer4 &server = NewServer();
  const uint16_t port = server.GetPort();

  struct Refused {
    const char *user;
    const char *password;
  };
  // Covers a wrong password, an unknown user, an empty password and an empty user name.
  for (const Refused c :
       {Refused{"jdoe", "wrong"}, Refused{"stranger", "pw"}, Refused{"jdoe", ""}, Refused{"", "pw"}}) {
    // Past the station's own checks, so that the server sees what it is sent.
    dov::ps4Publisher *p = m_station.CreatePublisher();
    p->SetCredentials(c.user, c.password);
    p->SetLogonTexts("B1", c.user);
    p->OpenSession("127.0.0.1", port);
    ASSERT_TRUE(RunUntil([&] { return LastSession(server) && LastSession(server)->IsClosed(); }))
        << c.user << "/" << c.password;
    ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); })) << c.user << "/" << c.password;
    EXPECT_FALSE(p->IsLoggedOn());
    // Both ends are cleared after each case. A closed session left on the server would still be
    // the newest one and would satisfy the next case's wait at once.
    m_station.CloseSession(p->GetName());
    m_station.ReapSessions();
    server.Manager().ReapSessions();
  }
  // A version-1 logon and a subscribe before any logon: closed, nothing served.
  for (const std::string &m : {dov::ps4wire::BuildLogonMessage(std::string(36, 'S'), "qelID={Au=x|}", false),
                               dov::ps4wire::MakeTopicRequest(dov::ps4wire::kSubscribe, "EUR CURRENCY", 0x70000)}) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The system completes a loopback connect from the listen queue, so this blocking call returns
    // although the loop is not running; the wait below lets the server accept.
    ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
    ASSERT_TRUE(RunUntil([&] { return LastSession(server) && LastSession(server)->IsConnected(); }));
    testkit::SendAll(fd, testkit::Frame(m));
    ASSERT_TRUE(RunUntil([&] { return LastSession(server)->IsClosed(); }));
    // An empty result means that the server closed the link without sending a single byte.
    EXPECT_EQ("", testkit::ReadExactly(fd, 1));
    close(fd);
    server.Manager().ReapSessions();
  }
  // None of the refused attempts may leave a subscription or a logon text behind.
  EXPECT_TRUE(server.SessionSubscriptions().empty());
  EXPECT_TRUE(server.Logons().empty());

  // A trader limited to two subscriptions.
  std::ofstream("ClientSubscriptionLimits.txt") << "jdoe|2\n";
  server.ReloadSubscriptionLimits();
  ASSERT_EQ(0, m_station.OpenPublisher("127.0.0.1", port, "jdoe", "pw", "B1", "jdoe", 0));
  dov::ps4Publisher *p = m_station.Publishers().back().get();
  // Waits for the server's cost of 50 as well as for the logon, so the subscriptions start on a
  // link whose cost is known.
  ASSERT_TRUE(RunUntil([&] { return p->IsLoggedOn() && p->Costs()[16] == 50; }));
  for (const char *name : {"EUR CURRENCY", "GBP CURRENCY", "JPY CURRENCY"})
    m_station.Subscribe(name, 0x70000);
  ASSERT_TRUE(RunUntil([&] { return LastSession(server)->GetHeldCount() == 2; }));
  // The condition is never true, so this lets one virtual second pass in which a third
  // subscription would have shown up.
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(2, LastSession(server)->GetHeldCount());
  ASSERT_TRUE(RunUntil([&] { return Has(server.Logons(), "Au=jdoe|", "|Si="); }));

  // An idle link hears heartbeats both ways and stays up.
  const int beats = p->GetHeartbeatsSent();
  ASSERT_TRUE(
      RunUntil([&] { return p->GetHeartbeatsSent() > beats && LastSession(server)->GetHeartbeatsSent() > 0; }, 40000));
  EXPECT_TRUE(p->IsLoggedOn());

  // Dropped by the server, the station comes back and subscribes again.
  server.Manager().CloseSession(LastSession(server)->GetName());
  ASSERT_TRUE(RunUntil([&] { return !p->IsConnected(); }));
  // Without the old session LastSession is null until the station returns, so the wait below
  // checks for null before it looks at the new one. The test does not subscribe again; the two
  // held topics must come from the station itself.
  server.Manager().ReapSessions();
  ASSERT_TRUE(RunUntil(
      [&] {
        return p->IsLoggedOn() && LastSession(server) && !LastSession(server)->IsClosed() &&
               LastSession(server)->GetHeldCount() == 2;
      },
      60000));
  // Which two of the three names got through is not fixed, so the test looks for one that has a
  // subscription and publishes to that.
  std::string held;
  for (const char *name : {"EUR CURRENCY", "GBP CURRENCY", "JPY CURRENCY"}) {
    dov::ps4TopicImpl *topic = server.Manager().FindTopic(name);
    if (topic && topic->GetSubscriptionCount() > 0)
      held = name;
  }
  ASSERT_NE("", held);
  ASSERT_TRUE(server.Publish(held + "|106=1.6"));
  EXPECT_TRUE(RunUntil([&] { return m_master.Bid(held) == 1.6; }));
}

TEST_F(OptionFeedTest, ACheckedClientIsGivenOnlyTheBitsOfItsLetters) {
  // Clients of branches other than DURUZ4 are checked; jdoe has "F" only.
  qel::tools::QuoteServer4 &server = NewServer(plat::kInaddrLoopback, 0, 50, {}, 2);
  const std::string entitlements = m_env.File("entitlements.txt");
  // The line gives branch, backslash and user, then the letters granted; the doubled backslash is
  // one character in the file.
  std::ofstream(entitlements) << "B1\\jdoe|F;\n";
  ASSERT_TRUE(server.LoadEntitlementsFile(entitlements));
  ASSERT_EQ(0, m_station.OpenPublisher("127.0.0.1", server.GetPort(), "jdoe", "pw", "B1", "jdoe", 0));
  dov::ps4Publisher *p = m_station.Publishers().back().get();
  ASSERT_TRUE(RunUntil([&] { return p->IsLoggedOn() && p->Costs()[16] == 50; }));
  m_station.Subscribe("EUR CURRENCY", 0x70000);
  // Asks for 0x60 thousands' worth of nothing more than two bits: 0x40 is dropped without the
  // letter O and 0x20000 stays, which the server lists as 131072. The request for IBM below has
  // only 0x40, so nothing of it is left to subscribe to.
  m_station.Subscribe("IBM_CALL_JAN18_150", 0x40 | 0x20000);
  m_station.Subscribe("IBM", 0x40);
  ASSERT_TRUE(RunUntil([&] {
    const std::vector<std::string> subs = server.SessionSubscriptions();
    return Has(subs, "jdoe: EUR CURRENCY,458752") && Has(subs, "jdoe: IBM_CALL_JAN18_150,131072");
  }));
  // Gives a wrongly accepted IBM subscription one virtual second to appear before its absence is
  // checked.
  RunUntil([] { return false; }, 1000);
  EXPECT_FALSE(Has(server.SessionSubscriptions(), ": IBM,")) << "no quote bits without the letter O";
  EXPECT_TRUE(Has(server.SessionSubscriptions(), "jdoe: XYZ,")) << "the latency probe is never narrowed";
}

TEST_F(OptionFeedTest, ARelayStationCarriesUpdatesDownAndLogonsUp) {
  qel::tools::QuoteServer4 &server = NewServer();
  const std::string entitlements = m_env.File("entitlements.txt");
  std::ofstream(entitlements) << "B2\\amy|OX;\n";
  ASSERT_TRUE(server.LoadEntitlementsFile(entitlements));

  // The middle station logs on with the distribution account and listens.
  qel::FakeOptionQuoteHost middleHost;
  qel::COptionFutureQuoteProcessor &middle = NewProcessor(middleHost, m_env.File("middle"));
  middle.Connect("127.0.0.1", server.GetPort(), "mid", "mpw", "B1", "mid");
  // The address is set before Listen, and port 0 again leaves the choice to the system; the edge
  // station reads it from GetListenPort.
  middle.Manager().SetListenAddress(plat::kInaddrLoopback);
  ASSERT_EQ(0, middle.Manager().Listen(0));
  // The list has four entries, as many as the users file has logons. The edge station's logon is
  // answered by the middle one, so the list and the letters must have come down before it
  // connects.
  ASSERT_TRUE(RunUntil([&] { return middle.IsConnected() && middle.Manager().GetAccessListCount() == 4; }));
  ASSERT_TRUE(RunUntil([&] { return middle.Manager().LookupTraderQuoteEntitlement("B2", "amy") == "OX"; }));

  // The edge station logs on to the middle one as a trader.
  qel::FakeOptionQuoteHost edgeHost;
  qel::COptionFutureQuoteProcessor &edge = NewProcessor(edgeHost, m_env.File("edge"));
  edge.SetSecuritiesSink(&m_edgeSecurities);
  edge.Connect("127.0.0.1", static_cast<int>(middle.Manager().GetListenPort()), "amy", "apw", "B2", "amy");
  ASSERT_TRUE(RunUntil([&] { return edge.IsConnected(); }));
  EXPECT_EQ(0u, edge.Manager().GetAccessListCount()) << "only a distribution account gets the access list";

  qel::Security *eur = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (eur = m_edgeSecurities.Find("EUR CURRENCY", kKindCurrency)) != nullptr; }));
  // At the top the subscription stands under the distribution session, not under amy, because the
  // middle station asks on behalf of the edge.
  ASSERT_TRUE(RunUntil([&] { return Has(server.SessionSubscriptions(), "(distribution): EUR CURRENCY,458752"); }));
  ASSERT_TRUE(server.Publish("EUR CURRENCY|104=1.31|106=1.3"));
  // The middle processor was given no securities sink, so the price arrives here by being passed
  // on between the sessions.
  ASSERT_TRUE(RunUntil([&] { return eur->GetBid() == 1.3; }));
  EXPECT_EQ(1.31, eur->GetAsk());

  // The edge station's logon and, when it leaves, its report reach the top.
  ASSERT_TRUE(RunUntil([&] { return Has(server.Logons(), "Au=amy|", "|Si="); }));
  EXPECT_TRUE(Has(server.Logons(), "Au=mid|"));
  // Closing the edge makes it send a report, which the middle station hands up; its text is told
  // from the logon by STi= in place of Si=.
  edge.CloseSessions();
  ASSERT_TRUE(RunUntil([&] { return Has(server.Logons(), "Au=amy|", "STi="); }));
  // The logon texts the server keeps must not contain the password of either account.
  for (const std::string &text : server.Logons()) {
    EXPECT_EQ(std::string::npos, text.find("apw"));
    EXPECT_EQ(std::string::npos, text.find("mpw"));
  }
}

} // namespace
