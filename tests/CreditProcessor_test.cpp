// The credit-limit processor against the local credit server on loopback:
// the processor's worker runs the engine and its select loop while the test
// thread stands in for the user-interface thread. Time is the platform's
// fake clock: the test moves it a second at a time and waits for the
// worker's timer tick, so the clock rules (15 and 30 seconds) take no real
// time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionBatchChecker.h"
#include "app/positions/CreditSessionQueues.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StationMessages.h"
#include "app/positions/testing/FakeCreditLinkClient.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/QuoteCli6.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/CreditServerEvents.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/credit/CreditServer.h"

namespace {

using qel::CCreditLimitProcessor;
using qel::testing::FakeCreditLinkClient;

const dov::CreditLogonConstants kProcessorConstants{0x0BADF00Du, 0x5EED5EEDu, 0x0DDBA11u};
const uint32_t kProcessorKeyWordB = dov::MakeDateKeyWordNow();

using testkit::CountOf;
using testkit::WaitFor;

const char kAccounts[] = "clock 0.05\n"
                         "account ACC1 integer 106 1000000000\n"
                         "account ACC1 integer 108 1000000000\n"
                         "account ACC1 integer 107 500\n"
                         "account WARN integer 106 1000000000\n"
                         "account WARN integer 108 1000\n"
                         "account WARN number 103 900\n";

class RecordingSink : public qel::QelCreditLimitAccountUpdateSink {
public:
  void OnAccountUpdate(dov::CTarv6Account *account) override {
    if (account->GetName() == "ACC1")
      calls.fetch_add(1);
    if (std::this_thread::get_id() == ui)
      on_ui.fetch_add(1);
  }
  std::thread::id ui = std::this_thread::get_id();
  std::atomic<int> calls{0};
  std::atomic<int> on_ui{0};
};

// The test client, counted while it lives: the engine that made it frees it.
class CountedClient final : public FakeCreditLinkClient {
public:
  CountedClient(dov::CCreditLimitCheck &engine, std::atomic<int> &live)
      : FakeCreditLinkClient(engine, kProcessorConstants, kProcessorKeyWordB), m_live(live) {
    m_live.fetch_add(1);
  }
  ~CountedClient() override { m_live.fetch_sub(1); }

private:
  std::atomic<int> &m_live;
};

class CreditProcessorTest : public ::testing::Test {
protected:
  CreditProcessorTest() {
    const std::string users = m_env.File("users.txt");
    std::ofstream(users) << "T1_BR1 pw-1\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, m_server.LoadUsersFile(users, error)) << error;
  }
  ~CreditProcessorTest() override {
    m_processor.reset();
    m_server.Stop();
  }

  void StartServer(const std::string &data_text = kAccounts) {
    qel::tools::CreditServerData data;
    std::string error;
    ASSERT_TRUE(qel::tools::ReadCreditServerData(data_text, data, error)) << error;
    m_server.SetData(std::move(data));
    ASSERT_EQ(0, m_server.Start(0));
  }

  // The processor as the document makes it, logging on as T1_BR1.
  void Connect(int port, std::string password = "pw-1") {
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, port);
    qel::CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "T1";
    setup.branch = "BR1";
    setup.password = [password] { return password; };
    setup.makeClient = [this](dov::CCreditLimitCheck &engine) -> std::unique_ptr<dov::CreditQuoteClient> {
      if (m_useStationClient) {
        // The station's own client, as the document makes it, with the
        // test server's logon constants.
        dov::CQuoteCli6::Options options;
        options.constants = kProcessorConstants;
        options.key_word_b = kProcessorKeyWordB;
        auto station = std::make_unique<dov::CQuoteCli6>(engine, options);
        m_station.store(station.get());
        return station;
      }
      auto client = std::make_unique<CountedClient>(engine, m_liveClients);
      m_client.store(client.get());
      return client;
    };
    setup.optimiser = &m_optimiser; // the station's own exposure arithmetic
    setup.selectTimeoutMs = 20;
    m_processor = std::make_unique<CCreditLimitProcessor>(std::move(setup));
    m_processor->ConnectToQuoteServer();
  }
  void Drop() {
    m_processor.reset();
    m_client.store(nullptr);
    m_station.store(nullptr);
  }

  // One timer tick of the worker: the clock moves a second and the test
  // waits until the worker has handled it.
  bool Tick() {
    std::function<uint32_t()> ticks;
    if (dov::CQuoteCli6 *station = m_station.load())
      ticks = [station] { return station->GetTimerTicks(); };
    else if (FakeCreditLinkClient *client = m_client.load())
      ticks = [client] { return static_cast<uint32_t>(client->Ticks()); };
    else
      return false;
    const uint32_t before = ticks();
    m_env.clock.AdvanceMs(1000);
    return WaitFor([&] { return ticks() > before; });
  }
  // Ticks, each after a clock update had time to arrive, until the server
  // counts as live.
  bool TickUntilLive() {
    for (int i = 0; i < 200 && !m_processor->IsConnected(); ++i) {
      if (!WaitFor([&] { return m_client.load() != nullptr || m_station.load() != nullptr; }))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      Tick();
    }
    return m_processor->IsConnected();
  }
  bool ServerSaw(const std::string &what, size_t times = 1) const { return CountOf(m_server.Events(), what) >= times; }
  // The account's server record once its image has come.
  dov::CTarv6Account *Loaded(const std::string &name) {
    dov::CTarv6Account *record = m_processor->FindAccount(name);
    if (!record || !WaitFor([&] { return dov::tarv6read::HasServerData(*record); }))
      return nullptr;
    return record;
  }
  int Check(const std::string &account, int32_t quantity, std::string &text, dov::CreditCheckResult &result) {
    qel::CreditLimitSession::OrderCheck order;
    order.account = account;
    order.symbol = "IBM";
    order.route = "NYSE";
    order.quantity = quantity;
    order.side = '1';
    order.priceInDollars = 10;
    order.flags = dov::creditflag::kNoTickCheck;
    result = dov::CreditCheckResult{};
    return m_processor->CheckOrder(order, result, text);
  }

  testkit::StationEnv m_env;
  dov::testing::FakeMarginOptimiser m_optimiser;
  qel::tools::CreditServer m_server{qel::tools::CreditServerOptions{kProcessorConstants, kProcessorKeyWordB}};
  std::atomic<FakeCreditLinkClient *> m_client{nullptr};
  std::atomic<dov::CQuoteCli6 *> m_station{nullptr};
  std::atomic<int> m_liveClients{0};
  bool m_useStationClient = false;
  std::unique_ptr<CCreditLimitProcessor> m_processor;
};

TEST_F(CreditProcessorTest, LogsOnAndFindAccountReceivesTheAccount) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  EXPECT_TRUE(ServerSaw("logon T1_BR1 accepted"));
  EXPECT_TRUE(ServerSaw("subscribe NYCTIME 7"));

  std::string name;
  ASSERT_TRUE(m_processor->FindAccount("ACC1", name));
  EXPECT_EQ("ACC1", name);
  dov::CTarv6Account *record = Loaded("ACC1");
  ASSERT_NE(nullptr, record);
  // The record says it has data from its first value on; its values come
  // in one by one on the link's thread.
  EXPECT_TRUE(WaitFor([&] { return record->MaxOrderQuantity() == 500; }));
  EXPECT_EQ(500, record->MaxOrderQuantity());
  EXPECT_EQ(record, m_processor->FindAccount("ACC1")); // one record
  EXPECT_TRUE(ServerSaw("subscribe ACC1 7"));
  EXPECT_NE(nullptr, m_processor->GetEngine()->FindAccount("ACC1"));
  EXPECT_EQ(nullptr, m_processor->FindAccount(""));
}

TEST_F(CreditProcessorTest, ARepeatedFindAccountSendsNothingOnTheWire) {
  m_useStationClient = true;
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  dov::CTarv6Account *record = Loaded("ACC1");
  ASSERT_NE(nullptr, record);
  // What the station says, leaving out heartbeats and what the server says.
  const auto said = [this] {
    std::vector<std::string> out;
    for (const std::string &e : m_server.Events())
      if (e.find(": type 255") == std::string::npos && e.find(": publish ") == std::string::npos)
        out.push_back(e);
    return out;
  };
  const std::vector<std::string> before = said();
  ASSERT_EQ(1u, CountOf(before, "subscribe ACC1 7"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(record, m_processor->FindAccount("ACC1"));
    ASSERT_TRUE(Tick()); // the worker has taken the request meanwhile
  }
  EXPECT_EQ(before, said());
  EXPECT_EQ(500, record->MaxOrderQuantity());
  Drop();
}

TEST_F(CreditProcessorTest, IsConnectedFollowsTheClockAndASilentServerIsReconnected) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());

  m_server.SetSilent(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(150)); // what was in flight arrives
  for (int i = 0; i < 15; ++i)
    ASSERT_TRUE(Tick());
  EXPECT_TRUE(m_processor->IsConnected()) << "15 silent seconds are still live";
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  EXPECT_FALSE(m_processor->IsConnected());
  // An order now is refused as if there were no server.
  std::string text;
  dov::CreditCheckResult result;
  EXPECT_EQ(-14, Check("ACC1", 10, text, result));

  // After more than 30 silent seconds the link is closed once and the
  // select loop logs on again by itself.
  for (int i = 0; i < 20 && m_client.load()->Closes() == 0; ++i)
    ASSERT_TRUE(Tick());
  EXPECT_EQ(1, m_client.load()->Closes());
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("closed"); }));
  ASSERT_TRUE(WaitFor([&] {
    Tick();
    return ServerSaw("logon T1_BR1 accepted", 2);
  }));
  EXPECT_FALSE(m_processor->IsConnected()) << "still silent";

  m_server.SetSilent(false);
  ASSERT_TRUE(TickUntilLive());
  EXPECT_EQ(1, m_client.load()->Closes());
  EXPECT_TRUE(ServerSaw("subscribe NYCTIME 7", 2));
}

// The station loses its server session and logs on again between two passes
// of the registration timer, so no pass sees it away: the accounts still
// reach the new server session, and a quiet pass sends nothing.
class CreditReconnectTest : public CreditProcessorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreditReconnectTest, AReconnectBetweenTwoTimerPassesSubscribesTheAccountsAgain) {
  const bool silence = GetParam();
  m_useStationClient = true;
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  qel::CreditCustomers customers;
  customers.Add("ACC1");
  customers.Add("WARN");
  // The module's timer pass.
  const auto pass = [&] {
    customers.FollowLogons(*m_processor);
    customers.Register(*m_processor);
  };
  pass();
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("subscribe ACC1 7") && ServerSaw("subscribe WARN 7"); }));
  EXPECT_EQ(1u, m_processor->GetLogonCount());

  if (silence) {
    // The station closes the silent link and logs on again by itself.
    m_server.SetSilent(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int i = 0; i < 40 && !ServerSaw("closed"); ++i)
      ASSERT_TRUE(Tick());
  } else {
    m_server.DropAll();
  }
  ASSERT_TRUE(WaitFor([&] {
    Tick();
    return ServerSaw("logon T1_BR1 accepted", 2);
  }));
  ASSERT_TRUE(WaitFor([&] { return m_processor->GetLogonCount() == 2; }));
  m_server.SetSilent(false);
  ASSERT_TRUE(TickUntilLive());
  pass();
  EXPECT_TRUE(WaitFor([&] { return ServerSaw("subscribe ACC1 7", 2) && ServerSaw("subscribe WARN 7", 2); }));

  ASSERT_TRUE(Tick());
  pass();
  ASSERT_TRUE(Tick());
  EXPECT_EQ(2u, CountOf(m_server.Events(), "subscribe ACC1 7"));
  EXPECT_EQ(2u, CountOf(m_server.Events(), "subscribe WARN 7"));
  Drop();
}

INSTANTIATE_TEST_SUITE_P(DroppedOrSilent, CreditReconnectTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "TheServerFallsSilent" : "TheServerDropsTheLink";
                         });

TEST_F(CreditProcessorTest, OrdersAreCheckedAgainstTheLoadedAccounts) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  ASSERT_NE(nullptr, Loaded("ACC1"));
  ASSERT_NE(nullptr, Loaded("WARN"));

  std::string text;
  dov::CreditCheckResult result;
  EXPECT_EQ(1, Check("ACC1", 10, text, result));
  EXPECT_EQ("", text);

  EXPECT_EQ(-2, Check("WARN", 1, text, result));
  EXPECT_EQ("Warning GrossLimit_ExcludeOpenOrders_At_80_Percent Limit Exceeded 1000", result.reason);
  EXPECT_FALSE(text.empty());

  EXPECT_EQ(-6, Check("ACC1", 1000, text, result));
  EXPECT_EQ(1000, result.value);
  EXPECT_EQ(500, result.limit);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(std::string::npos, result.reason.find("500")) << result.reason;

  // An account the server has not profiled is never checked against an
  // empty record; its data is asked for.
  EXPECT_EQ(-24, Check("NEW1", 10, text, result));
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("subscribe NEW1 7"); }));
  EXPECT_EQ(-24, Check("NEW1", 10, text, result));

  // The group check: the first account that fails ends it.
  dov::CreditCheckBatch good;
  good.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  std::string error;
  EXPECT_TRUE(m_processor->CheckGroupOrders(good, error)) << error;
  dov::CreditCheckBatch bad;
  bad.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  bad.AddOrder("BUY", 1000, "IBM", 10, "ACC1");
  EXPECT_FALSE(m_processor->CheckGroupOrders(bad, error));
  EXPECT_EQ(0u, error.rfind("Tarv6 (QEL) GROUP ORDER Credit Check Error ACC1 ", 0)) << error;
  EXPECT_FALSE(m_processor->CheckGroupOrders(dov::CreditCheckBatch(), error));
  EXPECT_EQ("", error);

  // Price notices reach the engine's quote memory on the worker.
  std::string notice(1, '\x04');
  dov::AppendLengthPrefixed(notice, "IBM");
  m_server.SendToAll(dov::AppendNumberValue(notice, 101.5));
  EXPECT_TRUE(WaitFor([&] { return m_processor->GetEngine()->GetLastPrice("IBM") == 101.5; }));
}

// The warning level the trader sets reaches the engine whether the worker
// is still making it or already checking: a level set at once after the
// start and one set while connected are each what the engine warns at.
TEST_F(CreditProcessorTest, TheWarningLevelSetWhileTheEngineIsMadeOrRunningIsTheOneItWarnsAt) {
  StartServer();
  Connect(m_server.GetPort());
  m_processor->SetWarningLimitPercent(95);
  ASSERT_TRUE(TickUntilLive());
  ASSERT_NE(nullptr, Loaded("WARN"));
  EXPECT_EQ(95, m_processor->GetEngine()->GetWarningLimitPercentOverride());
  std::string text;
  dov::CreditCheckResult result;
  EXPECT_EQ(1, Check("WARN", 1, text, result)) << result.reason;

  m_processor->SetWarningLimitPercent(100);
  EXPECT_EQ(100, m_processor->GetWarningLimitPercent());
  EXPECT_EQ(100, m_processor->GetEngine()->GetWarningLimitPercentOverride());
}

TEST_F(CreditProcessorTest, TheStationsQuoteClientGoesLiveByTheClockAndOrdersAreChecked) {
  m_useStationClient = true;
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  EXPECT_TRUE(ServerSaw("logon T1_BR1 accepted"));
  ASSERT_NE(nullptr, Loaded("ACC1"));

  std::string text;
  dov::CreditCheckResult result;
  EXPECT_EQ(1, Check("ACC1", 10, text, result));
  EXPECT_EQ(-6, Check("ACC1", 1000, text, result));
  EXPECT_EQ(500, result.limit);
  EXPECT_EQ(-24, Check("NEW1", 10, text, result));

  // The server goes silent: not live once its clock is stale.
  m_server.SetSilent(true);
  for (int i = 0; i < 20 && m_processor->IsConnected(); ++i)
    Tick();
  EXPECT_FALSE(m_processor->IsConnected());
  EXPECT_EQ(-14, Check("ACC1", 10, text, result));
  Drop();
}

TEST_F(CreditProcessorTest, ControlOverridesFromTheRouterStopAccountsAndSwitchChecks) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  ASSERT_NE(nullptr, Loaded("ACC1"));
  dov::CreditCheckBatch big;
  big.AddOrder("BUY", 1000, "IBM", 10, "ACC1");
  std::string error;
  EXPECT_FALSE(m_processor->CheckGroupOrders(big, error));

  // "FatFing" "N" turns the size checks off for the account only.
  ASSERT_TRUE(qel::ApplyCreditLimitControlOverride(R"(<CreditLimitControlOverride ACCT="ACC1" Stop="Y" FatFing="N"/>)",
                                                   m_processor.get()));
  EXPECT_TRUE(m_processor->IsAccountStopped("ACC1"));
  EXPECT_EQ(0x4u, m_processor->GetAccountCheckFlags("ACC1"));
  EXPECT_TRUE(m_processor->CheckGroupOrders(big, error)) << error;

  ASSERT_TRUE(
      qel::ApplyCreditLimitControlOverride(R"(<CreditLimitControlOverride StpAcct="RESET"/>)", m_processor.get()));
  EXPECT_FALSE(m_processor->IsAccountStopped("ACC1"));
  ASSERT_TRUE(qel::ApplyCreditLimitControlOverride(R"(<CreditLimitControlOverride ACCT="ACC1" FatFing="Y"/>)",
                                                   m_processor.get()));
  EXPECT_FALSE(m_processor->CheckGroupOrders(big, error));
}

TEST_F(CreditProcessorTest, AStopSetByTheServerHoldsWhileTheServerIsDown) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  ASSERT_NE(nullptr, Loaded("ACC1"));
  EXPECT_FALSE(m_processor->IsAccountStopped("ACC1"));

  std::string error;
  ASSERT_TRUE(m_server.PublishAccount("ACC1", {"word 119 2048"}, error)) << error;
  ASSERT_TRUE(WaitFor([&] { return m_processor->IsAccountStopped("ACC1"); }));
  EXPECT_FALSE(m_processor->IsAccountStopped("WARN"));

  m_server.Stop();
  ASSERT_TRUE(WaitFor([&] {
    Tick();
    return !m_processor->IsConnected();
  }));
  EXPECT_TRUE(m_processor->IsAccountStopped("ACC1"));
}

TEST_F(CreditProcessorTest, SinksAreToldOnTheWorkerThread) {
  StartServer();
  Connect(m_server.GetPort());
  ASSERT_TRUE(TickUntilLive());
  dov::CTarv6Account *record = Loaded("ACC1");
  ASSERT_NE(nullptr, record);

  RecordingSink sink;
  ASSERT_TRUE(m_processor->SubscribeAccountSink(&sink, record));
  std::string error;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(m_server.PublishAccount("ACC1", {"integer 107 " + std::to_string(600 + i)}, error)) << error;
  ASSERT_TRUE(WaitFor([&] { return sink.calls.load() >= 5; }));
  EXPECT_EQ(0, sink.on_ui.load());
  EXPECT_EQ(604, record->MaxOrderQuantity());

  // Unsubscribing while changes keep coming returns with no call in flight.
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(m_server.PublishAccount("ACC1", {"integer 107 " + std::to_string(700 + i)}, error));
  EXPECT_TRUE(m_processor->UnsubscribeAccountSink(&sink, nullptr));
  const int calls = sink.calls.load();
  ASSERT_TRUE(WaitFor([&] { return record->MaxOrderQuantity() == 719; }));
  EXPECT_EQ(calls, sink.calls.load());
}

TEST_F(CreditProcessorTest, TheProcessorIsDestroyedWhileConnectedConnectingAndRetrying) {
  StartServer();
  // A port where nothing listens: every connect is refused and retried.
  uint16_t closed_port = 0;
  {
    qel::tools::CreditServer probe{qel::tools::CreditServerOptions{kProcessorConstants, kProcessorKeyWordB}};
    ASSERT_EQ(0, probe.Start(0));
    closed_port = probe.GetPort();
  }
  struct Case {
    const char *what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"connected",
       [&] {
         Connect(m_server.GetPort());
         ASSERT_TRUE(TickUntilLive());
       }},
      {"connecting", [&] { Connect(m_server.GetPort()); }},
      {"retrying",
       [&] {
         Connect(closed_port);
         ASSERT_TRUE(WaitFor([&] { return m_processor->IsWorkerRunning(); }));
         for (int i = 0; i < 3; ++i)
           ASSERT_TRUE(Tick());
         EXPECT_FALSE(m_processor->IsConnected());
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    Drop();
    EXPECT_EQ(0, m_liveClients.load()); // the engine and its client went with the processor
  }
  ASSERT_TRUE(WaitFor([&] { return m_server.LoggedOnCount() == 0; }));
}

// The send path's credit step and the basket check ask the processor while
// its server is live: an order and a basket judged by the server form.
class SendPathCreditTest : public CreditProcessorTest {
protected:
  SendPathCreditTest() : m_checks(m_host, m_host, m_host, m_host, m_commands, m_commands, qel::LimitSettings{}) {
    m_commands.positions = &m_positions;
    m_host.securities.Add("IBM").last = 10;
  }
  void SetUp() override {
    StartServer();
    Connect(m_server.GetPort());
    ASSERT_TRUE(TickUntilLive());
    m_commands.session = m_processor.get();
    ASSERT_NE(nullptr, Loaded("ACC1"));
    ASSERT_NE(nullptr, Loaded("WARN"));
  }
  qel::SendContext Order(std::string &text, const std::string &account, int32_t quantity) {
    text = "\nBUY\n";
    qel::SendContext c;
    c.request = {.orderText = text,
                 .side = "BUY",
                 .quantity = quantity,
                 .symbol = "IBM",
                 .priceText = "10",
                 .customer = account,
                 .route = "NYSE",
                 .timeInForce = "DAY",
                 .branch = "ABC",
                 .priceNumber = 10};
    c.destination = "NYSE";
    c.credit = {.side = "BUY", .runCreditChecks = true};
    return c;
  }

  qel::FakeTransmissionHost m_host;
  qel::FakeOrderCommandHost m_commands;
  qel::PositionsFixture m_held;
  qel::CustomerPositionCollection &m_positions = m_held.positions;
  qel::AccountChecks m_checks;
};

TEST_F(SendPathCreditTest, AnOrderIsPassedWarnedOrRefusedByTheServerForm) {
  std::string text;
  qel::SendContext pass = Order(text, "ACC1", 10);
  EXPECT_TRUE(m_checks.RunCreditStep(pass));
  EXPECT_TRUE(m_host.notices.empty());
  EXPECT_TRUE(m_host.boxes.empty());

  qel::SendContext warn = Order(text, "WARN", 1);
  EXPECT_TRUE(m_checks.RunCreditStep(warn));
  ASSERT_EQ(1u, m_host.notices.size());

  m_host.notices.clear();
  qel::SendContext refuse = Order(text, "ACC1", 1000);
  EXPECT_FALSE(m_checks.RunCreditStep(refuse));
  ASSERT_EQ(1u, m_host.notices.size());
  EXPECT_EQ(0u, m_host.notices[0].text.rfind("Tarv6 (QEL) Credit Check -  Error: ", 0)) << m_host.notices[0].text;
  EXPECT_EQ(1u, m_host.boxes.size());

  // A stop the server sets refuses the account's next order.
  std::string error;
  ASSERT_TRUE(m_server.PublishAccount("ACC1", {"word 119 2048"}, error)) << error;
  ASSERT_TRUE(WaitFor([&] { return m_processor->IsAccountStopped("ACC1"); }));
  m_host.notices.clear();
  m_host.boxes.clear();
  qel::SendContext stopped = Order(text, "ACC1", 10);
  EXPECT_FALSE(m_checks.RunCreditStep(stopped));
  EXPECT_FALSE(m_host.notices.empty());

  // A silent server no longer answers for orders: the step refuses them.
  m_server.SetSilent(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  for (int i = 0; i < 17; ++i)
    ASSERT_TRUE(Tick());
  ASSERT_FALSE(m_processor->IsConnected());
  m_host.boxes.clear();
  qel::SendContext late = Order(text, "ACC1", 10);
  EXPECT_FALSE(m_checks.RunCreditStep(late));
}

TEST_F(SendPathCreditTest, ABasketIsJudgedWholeByTheServerForm) {
  qel::CreditSessionBatchChecker checker([this] { return m_processor.get(); });
  qel::BasketCreditCheck basket(m_host, m_host, m_positions, &checker);
  dov::CreditCheckBatch good;
  good.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  good.AddOrder("BUY", 20, "IBM", 10, "ACC1");
  EXPECT_EQ(qel::BasketCreditOutcome::Go, basket.Check(good, "ACC1", 0, qel::BasketCreditCaller::Send).outcome);
  dov::CreditCheckBatch bad;
  bad.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  bad.AddOrder("BUY", 1000, "IBM", 10, "ACC1");
  EXPECT_EQ(qel::BasketCreditOutcome::Stop, basket.Check(bad, "ACC1", 0, qel::BasketCreditCaller::Send).outcome);
  // A warning lets the basket go, with a notice.
  m_host.notices.clear();
  dov::CreditCheckBatch warned;
  warned.AddOrder("BUY", 1, "IBM", 10, "WARN");
  EXPECT_EQ(qel::BasketCreditOutcome::Go, basket.Check(warned, "WARN", 0, qel::BasketCreditCaller::Send).outcome);
  EXPECT_FALSE(m_host.notices.empty());
  // Account flags from the router's overrides reach the basket check.
  m_processor->SetAccountCheckFlags("ACC1", dov::creditflag::kNoSizeLimits);
  EXPECT_EQ(qel::BasketCreditOutcome::Go, basket.Check(bad, "ACC1", 0, qel::BasketCreditCaller::Send).outcome);
}

} // namespace
