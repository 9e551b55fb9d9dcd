// The credit side of the day on its own: a document logged on to the test
// router runs its credit session against the area's credit server, and a
// short script of credit events (a limit change, a stop, a silence longer
// than the station's liveness limit) is checked through the area's ledger.
#include "tests/day/DayCredit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// One script line after its time: "<verb> word key=value ...".
day::DayLine Line(const std::string &text) {
  day::DayLine line;
  line.area = "credit";
  line.text = "credit " + text;
  std::istringstream in(text);
  in >> line.verb;
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos)
      line.words.push_back(word);
    else
      line.named[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return line;
}

// The day's world with the station and the test router only.
class CreditDayWorld : public day::DayWorld {
public:
  CreditDayWorld() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~CreditDayWorld() override {
    EndDocument();
    m_router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  plat::ManualLoop &Loop() override { return m_loop; }
  testkit::StationEnv &Env() override { return m_env; }
  qel::CBarDoc *Document() override { return m_doc.get(); }
  std::string SettingsFile() const override { return m_env.File("qel.INI"); }
  bool RunUntil(const std::function<bool()> &done, uint64_t max_ms) override {
    return m_loop.RunUntil(done, max_ms, 10);
  }
  void Log(const std::string &text) override { log.push_back(text); }

  void StartRouter() {
    dov::SetBugOutTraceLevel(1);
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    qel::tools::TestRouterOptions options;
    options.user = "TR1_AB";
    options.password = kPassword;
    options.enciphered_logon = true;
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_router->Start(0), 0);
  }
  void StartDocument(day::DayArea &area) {
    area.BeforeStationStart(*this);
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    m_doc->Session().SetTraderName("TR1");
    m_doc->Session().SetBranch("AB");
    m_doc->Session().SetStationId("STA1");
    m_doc->Session().SetQueToView("ORDERS");
    m_doc->Side().SetPorts(m_ports.Ports());
    m_doc->Side().InstallAppliers();
    m_doc->Side().SetApplierPorts(m_ports.Ports());
    qel::RouterSettings settings;
    settings.rtrMachine = "127.0.0.1";
    settings.routerPortOffset = m_router->GetPortOffset();
    m_doc->Router().ApplySettings(settings);
    m_doc->Router().SetPassword(kPassword);
    m_doc->Router().CreateOrderRouterClient();
    area.AfterStationStart(*this);
    m_doc->ConfigureRouterClient();
    m_doc->Router().StartTimers();
  }
  void EndDocument() {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
  }

  qel::tools::TestRouter &Router() { return *m_router; }
  qel::FakeDocumentPorts &Ports() { return m_ports; }
  static constexpr const char *kPassword = "pw-day-7Q";
  std::vector<std::string> log;

private:
  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  qel::FakeDocumentPorts m_ports;
  std::unique_ptr<qel::CBarDoc> m_doc;
};

int64_t NowSecond() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

class DayCreditTest : public ::testing::Test {
protected:
  void SetUp() override { m_world.StartRouter(); }
  void TearDown() override { m_world.EndDocument(); }

  std::string Run(const std::string &event) { return m_area.Run(Line(event), m_world); }
  std::string Check(const std::string &line) { return m_area.Check(Line(line), m_world); }
  // Runs the day until the ledger line holds.
  bool Reaches(const std::string &line, uint64_t ms = 60'000) {
    return m_world.RunUntil([&] { return Check(line).empty(); }, ms);
  }
  // Runs the day to the given second after t0.
  void RunTo(int64_t t0, int64_t seconds) {
    m_world.RunUntil([&] { return NowSecond() >= t0 + seconds; }, 120'000);
  }

  // What the server and the area saw, for a failure's message.
  std::string Seen() {
    std::string out;
    for (const std::string &e : m_area.Server()->Events())
      out += "\n" + e;
    for (const std::string &e : m_world.log)
      out += "\n" + e;
    return out;
  }
  CreditDayWorld m_world;
  day::DayCredit m_area;
};

TEST_F(DayCreditTest, LimitsStopsAndASilenceReachTheStationAsTheLedgerSays) {
  m_world.StartDocument(m_area);
  ASSERT_NE(m_area.Server(), nullptr);
  // The station's customers, as its orders would register them.
  m_world.Document()->AddCustomerToLists("ACC1", false);
  m_world.Document()->AddCustomerToLists("ACC2", false);
  ASSERT_TRUE(Reaches("server live", 120'000)) << Check("server live") << Seen();
  EXPECT_EQ(Check("logons 1"), "");
  ASSERT_TRUE(Reaches("account ACC1 maxqty=5000 stopped=no")) << Check("account ACC1 maxqty=5000 stopped=no");
  ASSERT_TRUE(Reaches("account ACC2 maxqty=5000"));

  EXPECT_EQ(Run("limit account=ACC1 maxqty=900 losslimit=25000"), "");
  ASSERT_TRUE(Reaches("account ACC1 maxqty=900 losslimit=25000 limitincl=1000000000"))
      << Check("account ACC1 maxqty=900 losslimit=25000 limitincl=1000000000");
  EXPECT_EQ(Run("stop account=ACC2"), "");
  ASSERT_TRUE(Reaches("account ACC2 stopped=yes"));
  EXPECT_EQ(Check("account ACC1 stopped=no"), "");
  // An account the router names while the server is up is taken at once.
  EXPECT_EQ(Run("limit account=ACC3 maxqty=300"), "");
  m_world.Document()->AddCustomerToLists("ACC3", false);
  EXPECT_TRUE(Reaches("account ACC3 maxqty=300")) << Check("account ACC3 maxqty=300") << Seen();
  m_area.OrderSending("1", m_world);

  // The server goes silent for 20 seconds of the day: the station holds it
  // live for its 15-second limit, then down; it is live again soon after
  // the server speaks.
  const int64_t t0 = NowSecond();
  EXPECT_EQ(Run("silent seconds=20"), "");
  RunTo(t0, 12);
  EXPECT_EQ(Check("expect server live"), "");
  RunTo(t0, 18);
  EXPECT_EQ(Check("server down"), "");
  m_area.OrderSending("2", m_world);
  // What the station holds of its accounts stays while the server is down.
  EXPECT_EQ(Check("account ACC2 stopped=yes maxqty=5000"), "");
  RunTo(t0, 23);
  EXPECT_EQ(Check("server live"), "");
  m_area.OrderSending("3", m_world);

  // The ledger, field by field, and the differences it names.
  EXPECT_EQ(Check("order 1 form=live"), "");
  EXPECT_EQ(Check("order 2 form=down"), "");
  EXPECT_EQ(Check("order 3 form=live"), "");
  EXPECT_EQ(Check("messages 5"), ""); // three images, the limit and the stop
  EXPECT_EQ(Check("logons 1"), "");
  const struct {
    const char *line;
    const char *names;
  } wrong[] = {
      {"server down", "holds its server live"},
      {"account ACC1 maxqty=901 stopped=yes", "maxqty=900 (ledger 901)"},
      {"account ACC1 maxqty=901 stopped=yes", "stopped=no (ledger yes)"},
      {"account ACC9 maxqty=1", "holds no data"},
      {"order 2 form=live", "took the down form"},
      {"order 9 form=live", "never said"},
      {"messages 4", "messages: 5, the ledger 4"},
      {"messages x", "needs a count"},
      {"weather fine", "no ledger line"},
  };
  for (const auto &w : wrong)
    EXPECT_NE(Check(w.line).find(w.names), std::string::npos) << w.line << ": " << Check(w.line);
  EXPECT_NE(Run("limit account=ACC1 maxqty=lots"), "");
  EXPECT_NE(Run("limit account=ACC1 colour=red"), "");
  EXPECT_NE(Run("silent seconds=-5"), "");

  // The station ends at noon and starts again: the new session logs on anew
  // and takes each account as it stands, the limit and the stop included.
  m_area.BeforeStationEnd(m_world);
  m_world.EndDocument();
  ASSERT_TRUE(m_world.RunUntil([&] { return m_area.Server()->LoggedOnCount() == 0; }, 10'000));
  EXPECT_EQ(Check("server down"), "");
  m_world.StartDocument(m_area);
  m_world.Document()->AddCustomerToLists("ACC1", false);
  m_world.Document()->AddCustomerToLists("ACC2", false);
  m_world.Document()->AddCustomerToLists("ACC3", false);
  ASSERT_TRUE(Reaches("server live", 120'000)) << Seen();
  EXPECT_TRUE(Reaches("account ACC1 maxqty=900 losslimit=25000 stopped=no"))
      << Check("account ACC1 maxqty=900 losslimit=25000 stopped=no");
  EXPECT_TRUE(Reaches("account ACC2 stopped=yes maxqty=5000")) << Check("account ACC2 stopped=yes maxqty=5000");
  EXPECT_EQ(Check("logons 2"), "");
  // The second account's message may still be on its way when the first
  // shows its limits.
  EXPECT_TRUE(Reaches("messages 8", 10'000)) << Check("messages 8");
  EXPECT_EQ(Run("release account=ACC2"), "");
  EXPECT_TRUE(Reaches("account ACC2 stopped=no"));
  // Under load the count may follow a moment after the account shows it.
  EXPECT_TRUE(Reaches("messages 9", 10'000)) << Check("messages 9");

  // A stopped clock takes the server down as a silence does; one tick of it
  // brings it back for its 15 seconds.
  const int64_t t1 = NowSecond();
  EXPECT_EQ(Run("clock seconds=0"), "");
  RunTo(t1, 18);
  EXPECT_EQ(Check("server down"), "");
  EXPECT_EQ(Run("tick"), "");
  RunTo(t1, 21);
  EXPECT_EQ(Check("server live"), "");
  EXPECT_EQ(Run("clock seconds=0.05"), "");
  RunTo(t1, 40);
  EXPECT_EQ(Check("server live"), "");
  EXPECT_NE(Run("clock seconds=soon"), "");
  EXPECT_EQ(Check("messages 9"), "") << "the clock is no account message";
  EXPECT_TRUE(m_area.EndOfDay(m_world).empty()) << m_area.EndOfDay(m_world).front();

  const std::vector<std::string> secrets = m_area.Secrets();
  EXPECT_NE(std::find(secrets.begin(), secrets.end(), CreditDayWorld::kPassword), secrets.end());
  for (const std::string &line : m_world.log)
    for (const std::string &secret : secrets)
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

} // namespace
