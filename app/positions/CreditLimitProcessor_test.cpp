#include "app/positions/CreditLimitProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/positions/testing/FakeCreditLinkClient.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/options/MinimumMarginOptimiser.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class RecordingSink : public QelCreditLimitAccountUpdateSink {
public:
  RecordingSink(std::vector<std::string> &log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void OnAccountUpdate(dov::CTarv6Account *account) override {
    m_log.push_back(m_name + " " + account->GetName());
    if (during)
      during();
  }
  std::function<void()> during;

private:
  std::vector<std::string> &m_log;
  std::string m_name;
};

CreditProcessorSetup MakeSetup(std::string password) {
  CreditProcessorSetup setup;
  setup.primaryHost = "127.0.0.1";
  setup.traderId = "T1";
  setup.branch = "BR1";
  setup.password = [password] { return password; };
  return setup;
}

class CreditLimitProcessorTest : public ::testing::Test {
protected:
  testkit::StationEnv m_env;
  dov::Tarv6UpdateCounter m_counter;
  dov::CTarv6Account m_acc1{"ACC1", m_counter};
  dov::CTarv6Account m_acc2{"ACC2", m_counter};
};

TEST_F(CreditLimitProcessorTest, ThePortIsReadOnceAndOneThatIsNoPortIsRefused) {
  struct Case {
    const char *file; // "": the key without a value
    int port;
    const char *fileAfter;
  };
  for (const Case &c : {Case{"", 2360, "2360"}, Case{"2361", 2361, "2361"}, Case{"65535", 65535, "65535"},
                        Case{"0", 2360, "0"}, Case{"-5", 2360, "-5"}, Case{"65536", 2360, "65536"},
                        Case{"99999999999", 2360, "99999999999"}, Case{"port", 2360, "port"}}) {
    SCOPED_TRACE(c.file);
    dov::WriteIniString(kCreditPortSection, kCreditPortKey, c.file);
    CCreditLimitProcessor processor(MakeSetup("pw"));
    EXPECT_EQ(processor.GetPort(), c.port);
    EXPECT_EQ(dov::GetIniString(kCreditPortSection, kCreditPortKey, ""), c.fileAfter);
  }
}

TEST_F(CreditLimitProcessorTest, WithoutALogonTheProcessorStaysIdleAndRefusesEveryCheck) {
  CCreditLimitProcessor processor(MakeSetup(""));
  // The port key is written back so that support can find it.
  EXPECT_EQ("2360", dov::GetIniString(kCreditPortSection, kCreditPortKey, ""));
  EXPECT_EQ(2360, processor.GetPort());
  processor.ConnectToQuoteServer();
  EXPECT_FALSE(processor.IsWorkerRunning());
  EXPECT_FALSE(processor.IsConnected());

  struct Case {
    const char *what;
    std::string host, user, password;
    int port;
  };
  const Case cases[] = {{"no host", "", "T1_BR1", "pw", 2360},
                        {"no user", "h", "", "pw", 2360},
                        {"no password", "h", "T1_BR1", "", 2360},
                        {"port 0", "h", "T1_BR1", "pw", 0}};
  for (const Case &c : cases)
    EXPECT_FALSE(processor.StartSession(c.host, "", "", c.port, c.user, c.password)) << c.what;
  EXPECT_FALSE(processor.IsWorkerRunning());

  CreditLimitSession::OrderCheck order;
  order.account = "ACC1";
  order.symbol = "IBM";
  order.quantity = 10;
  dov::CreditCheckResult result;
  std::string text;
  EXPECT_EQ(-14, processor.CheckOrder(order, result, text));
  EXPECT_EQ("Not Connected to Credit Limit System", text);
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  EXPECT_EQ(-14, processor.CheckOrders(batch, 0, text));
  std::string error;
  EXPECT_FALSE(processor.CheckGroupOrders(batch, error));
  EXPECT_EQ("Tarv6 connection is down.  Order not allowed.", error);

  EXPECT_EQ(nullptr, processor.FindAccount("ACC1"));
  std::string name;
  EXPECT_FALSE(processor.FindAccount("ACC1", name));
  EXPECT_EQ(nullptr, processor.GetStockAndOptionPositions("ACC1", "IBM"));
  EXPECT_EQ('2', processor.ResolveOrderSide("ACC1", "IBM", '2', 100));
  EXPECT_EQ(0, processor.IsOrderAllowed("ACC1", "IBM", '1', 1));
}

TEST_F(CreditLimitProcessorTest, StoppedAccountsAndCheckFlagsIgnoreEmptyNames) {
  CCreditLimitProcessor processor(MakeSetup(""));
  processor.AddStoppedAccount("");
  processor.SetAccountStopped("ACC1", true);
  processor.AddStoppedAccount("ACC2");
  EXPECT_TRUE(processor.IsAccountStopped("ACC1"));
  processor.RemoveStoppedAccount("ACC1");
  EXPECT_FALSE(processor.IsAccountStopped("ACC1"));
  EXPECT_TRUE(processor.IsAccountStopped("ACC2"));
  processor.ClearStoppedAccounts();
  EXPECT_FALSE(processor.IsAccountStopped("ACC2"));
  EXPECT_FALSE(processor.IsAccountStopped(""));

  uint32_t flags = 99;
  EXPECT_FALSE(processor.FindAccountCheckFlags("ACC1", flags));
  processor.SetAccountCheckFlags("", 0x4);
  EXPECT_FALSE(processor.FindAccountCheckFlags("", flags));
  processor.SetAccountCheckFlags("ACC1", 0x4);
  processor.SetAccountCheckFlags("ACC1", 0x20001);
  ASSERT_TRUE(processor.FindAccountCheckFlags("ACC1", flags));
  EXPECT_EQ(0x20001u, flags);
  EXPECT_EQ(0x20001u, processor.GetAccountCheckFlags("ACC1"));
  processor.SetGlobalCheckFlags(0x10);
  EXPECT_EQ(0x10u, processor.GetGlobalCheckFlags());
}

TEST_F(CreditLimitProcessorTest, SinksAreToldInSetOrderAndMayUnsubscribeInsideTheirCall) {
  CCreditLimitProcessor processor(MakeSetup(""));
  std::vector<std::string> log;
  RecordingSink first(log, "first"), second(log, "second");
  EXPECT_FALSE(processor.SubscribeAccountSink(nullptr, &m_acc1));
  EXPECT_FALSE(processor.SubscribeAccountSink(&first, nullptr));
  EXPECT_FALSE(processor.UnsubscribeAccountSink(nullptr, &m_acc1));
  ASSERT_TRUE(processor.SubscribeAccountSink(&first, &m_acc1));
  ASSERT_TRUE(processor.SubscribeAccountSink(&first, &m_acc1)); // a repeat changes nothing
  ASSERT_TRUE(processor.SubscribeAccountSink(&second, &m_acc1));
  ASSERT_TRUE(processor.SubscribeAccountSink(&first, &m_acc2));

  processor.OnAccountUpdate(&m_acc1, 0, 0);
  std::vector<std::string> both = {"first ACC1", "second ACC1"};
  if (&second < &first)
    std::swap(both[0], both[1]);
  EXPECT_EQ(both, log);

  // Whichever is told first takes itself off every account inside its call;
  // the other is still told, and the first hears of nothing after.
  log.clear();
  RecordingSink &earlier = &first < &second ? first : second;
  RecordingSink &later = &first < &second ? second : first;
  earlier.during = [&] { processor.UnsubscribeAccountSink(&earlier, nullptr); };
  processor.OnAccountUpdate(&m_acc1, 0, 0);
  EXPECT_EQ(2u, log.size());
  log.clear();
  processor.OnAccountUpdate(&m_acc1, 0, 0);
  processor.OnAccountUpdate(&m_acc2, 0, 0);
  const std::string laterName = &later == &first ? "first" : "second";
  std::vector<std::string> expected = {laterName + " ACC1"};
  if (&later == &first)
    expected.push_back("first ACC2");
  EXPECT_EQ(expected, log);

  // A sink removed from one account still hears of the others.
  log.clear();
  processor.SubscribeAccountSink(&second, &m_acc2);
  processor.UnsubscribeAccountSink(&second, &m_acc1);
  processor.OnAccountUpdate(&m_acc1, 0, 0);
  processor.OnAccountUpdate(&m_acc2, 0, 0);
  for (const std::string &line : log)
    EXPECT_EQ(std::string::npos, line.find("second ACC1")) << line;
  EXPECT_NE(std::find(log.begin(), log.end(), "second ACC2"), log.end());
}

TEST_F(CreditLimitProcessorTest, AnUnsubscribeFromAnotherThreadWaitsForTheCallInProgress) {
  CCreditLimitProcessor processor(MakeSetup(""));
  std::vector<std::string> log;
  RecordingSink sink(log, "sink");
  std::atomic<bool> entered{false}, release{false}, unsubscribed{false};
  sink.during = [&] {
    entered = true;
    while (!release.load())
      std::this_thread::yield();
  };
  processor.SubscribeAccountSink(&sink, &m_acc1);
  std::thread worker([&] { processor.OnAccountUpdate(&m_acc1, 0, 0); });
  while (!entered.load())
    std::this_thread::yield();
  std::thread ui([&] {
    processor.UnsubscribeAccountSink(&sink, nullptr);
    unsubscribed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(unsubscribed.load());
  release = true;
  ui.join();
  worker.join();
  EXPECT_TRUE(unsubscribed.load());
  processor.OnAccountUpdate(&m_acc1, 0, 0);
  EXPECT_EQ(1u, log.size());
}

TEST_F(CreditLimitProcessorTest, DestroyedSinksLeaveAndAGoneProcessorDropsItsSinks) {
  std::vector<std::string> log;
  auto processor = std::make_unique<CCreditLimitProcessor>(MakeSetup(""));
  {
    RecordingSink shortLived(log, "short");
    EXPECT_EQ(nullptr, shortLived.GetSinkProcessor());
    processor->SubscribeAccountSink(&shortLived, &m_acc1);
    EXPECT_EQ(processor.get(), shortLived.GetSinkProcessor());
  }
  processor->OnAccountUpdate(&m_acc1, 0, 0);
  EXPECT_TRUE(log.empty());

  auto sink = std::make_unique<RecordingSink>(log, "long");
  processor->SubscribeAccountSink(sink.get(), &m_acc1);
  processor.reset();
  EXPECT_EQ(nullptr, sink->GetSinkProcessor());
  sink.reset(); // reaches no freed processor
  EXPECT_TRUE(log.empty());
}

TEST_F(CreditLimitProcessorTest, TwoProcessorsKeepTheirOwnSinksAndADestroyedSinkLeavesBoth) {
  std::vector<std::string> log;
  CCreditLimitProcessor first(MakeSetup(""));
  CCreditLimitProcessor second(MakeSetup(""));
  {
    RecordingSink sink(log, "both");
    first.SubscribeAccountSink(&sink, &m_acc1);
    EXPECT_EQ(&first, sink.GetSinkProcessor());
    second.SubscribeAccountSink(&sink, &m_acc2);
    EXPECT_EQ(&second, sink.GetSinkProcessor());
    first.OnAccountUpdate(&m_acc2, 0, 0); // not subscribed there
    second.OnAccountUpdate(&m_acc2, 0, 0);
    first.OnAccountUpdate(&m_acc1, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"both ACC2", "both ACC1"}), log);
  }
  first.OnAccountUpdate(&m_acc1, 0, 0);
  second.OnAccountUpdate(&m_acc2, 0, 0);
  EXPECT_EQ(2u, log.size());
}

// The engine's margin report solves with the station's optimiser unless the
// maker hands another. No server is needed: the engine is made when the
// worker starts, before it connects.
TEST_F(CreditLimitProcessorTest, TheEngineSolvesMarginsWithTheStationsOptimiser) {
  CreditProcessorSetup setup = MakeSetup("pw");
  setup.makeClient = [](dov::CCreditLimitCheck &engine) -> std::unique_ptr<dov::CreditQuoteClient> {
    return std::make_unique<testing::FakeCreditLinkClient>(engine, dov::CreditLogonConstants{1, 2, 3}, 4);
  };
  CCreditLimitProcessor processor(std::move(setup));
  // Port 1 of the loopback: nothing answers, the worker waits to retry.
  ASSERT_TRUE(processor.StartSession("127.0.0.1", "", "", 1, "T1_BR1", "pw"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!processor.GetEngine() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_NE(nullptr, processor.GetEngine());
  EXPECT_NE(nullptr, dynamic_cast<dov::LpMinimumMarginOptimiser *>(processor.GetEngine()->Optimiser()));
}

} // namespace
} // namespace qel

namespace qel {
namespace {

TEST(GroupCheckPlan, AccountsInTheOrderMetWithTheGroupsSwitches) {
  struct Line {
    const char *account, *route, *price;
  };
  const struct {
    const char *what;
    std::vector<Line> lines;
    bool replacing;
    std::vector<GroupCheckAccount> plan;
  } cases[] = {
      {"accounts keep the order first met",
       {{"B", "NSDQ", "10"}, {"A", "NSDQ", "11"}, {"B", "ARCA", "12"}},
       false,
       {{"B", 0}, {"A", 0}}},
      {"all to the parent route",
       {{"A", "MASTER", "10"}, {"B", "MASTER", "MKT"}},
       false,
       {{"A", kGroupAllToMaster}, {"B", kGroupAllToMaster}}},
      {"one order elsewhere", {{"A", "MASTER", "10"}, {"A", "NSDQ", "10"}}, false, {{"A", 0}}},
      {"street market orders mark their account only",
       {{"A", "NSDQ", "MKT"}, {"B", "NSDQ", "10"}, {"C", "BOOK", "MKT"}},
       false,
       {{"A", kGroupStreetMarket}, {"B", 0}, {"C", 0}}},
      {"replacing", {{"A", "NSDQ", "10"}}, true, {{"A", kGroupReplacing}}},
  };
  for (const auto &c : cases) {
    dov::CreditCheckBatch batch;
    for (const Line &line : c.lines)
      batch.AddGroupOrder("BUY", 100, "IBM", 10, line.account, line.route, line.price);
    batch.SetReplacing(c.replacing);
    EXPECT_EQ(PlanGroupCheck(batch), c.plan) << c.what;
  }
  // A plain batch checks its accounts in key order, adding nothing.
  dov::CreditCheckBatch plain;
  plain.AddOrder("BUY", 1, "IBM", 1, "B");
  plain.AddOrder("BUY", 1, "IBM", 1, "A");
  EXPECT_EQ(PlanGroupCheck(plain), (std::vector<GroupCheckAccount>{{"A", 0}, {"B", 0}}));
}

} // namespace
} // namespace qel
