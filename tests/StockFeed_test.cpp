// The stock quote processor and the real securities collection against the
// local quote server on loopback, with the real logon and time driven by the
// platform clock: subscriptions carry the entitlement masks, updates reach
// the securities and their listening windows, and a machine that cannot be
// reached gives way to the next after 30 seconds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

using qel::QuoteService;

struct Notice {
  uint32_t message;
  plat::WParam index;
  plat::LParam parameter;
};

class StockFeedTest : public ::testing::Test {
protected:
  // The loop is installed before the window is created on it, and both grants are set before the
  // securities get the pointer to them. That pointer leads into m_host, which is declared ahead of
  // m_securities and so outlives it.
  StockFeedTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_host.entitlements.Set(QuoteService::StockLevel1);
    m_host.entitlements.Set(QuoteService::PointAndClick);
    m_securities.SetEntitlements(&m_host.entitlements);
    m_window = m_loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
      m_notices.push_back({message, wparam, lparam});
      return plat::LResult{0};
    });
  }
  // Processor and server go while the loop is still installed. Left to the member destructors they
  // would go after ClearLoop, since this body runs first.
  ~StockFeedTest() override {
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // Has to run before the processor connects: the port is known only after Start(0), and
  // m_host.port carries it over. The checks are EXPECTs because a gtest ASSERT cannot stand in a
  // function that returns a value.
  qel::tools::QuoteServer &StartServer() {
    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_env.File("users.txt");
    // The station's application logon, as the quote machines know it.
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    // The temporary stream above closes at the end of its statement, so the line is in the file
    // before LoadUsersFile reads it.
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, m_server->LoadUsersFile(users, error)) << error;
    EXPECT_EQ(0, m_server->Start(0));
    m_host.port = m_server->GetPort();
    return *m_server;
  }
  void StartProcessor() {
    m_processor = std::make_unique<qel::CStockQuoteProcessor>(m_host);
    m_processor->SetSecuritiesSink(&m_securities);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  // A substring search, so callers pass the separators too: ": IBM," does not match an entry for a
  // longer symbol such as IBMX. StartServer must have run, as m_server is null until then.
  bool Subscribed(const std::string &entry) {
    for (const std::string &s : m_server->SessionSubscriptions())
      if (s.find(entry) != std::string::npos)
        return true;
    return false;
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  // Built from m_env.clock, so m_env must stay declared above it.
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  qel::FakeStockQuoteHost m_host;
  qel::Securities m_securities;
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_processor;
  plat::WindowId m_window = 0;
  std::vector<Notice> m_notices;
};

TEST_F(StockFeedTest, SecuritiesFollowTheServersUpdates) {
  StartServer();
  m_host.machines = {"127.0.0.1"};
  StartProcessor();
  m_processor->ConnectToPriceServer({});
  ASSERT_TRUE(RunUntil([&] { return m_processor->IsConnected(); }));

  qel::Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(m_window, 77);
  qel::Security *pnc = m_securities.FindOrAddPNC("IBM", 1, nullptr);
  ASSERT_EQ(pnc, ibm);
  pnc->AdvisePNC(m_window, 78);
  ASSERT_TRUE(RunUntil([&] { return Subscribed(": IBM,"); }));

  ASSERT_TRUE(m_server->Publish("IBM={vBp=10|vAp=10.5|vLp=10.25|vBz=3|vAz=4|Qz=4|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 10; }));
  EXPECT_EQ(ibm->GetAsk(), 10.5);
  EXPECT_EQ(ibm->GetLast(), 10.25);
  EXPECT_EQ(ibm->GetBidSize(), 3);
  EXPECT_TRUE(ibm->IsShortSaleUptickRequired());
  // The wait above ends as soon as the bid is 10, when messages to the window can still be queued;
  // they are delivered here, before the notices are searched.
  m_loop.RunPending();
  bool main = false, second = false;
  for (const Notice &n : m_notices) {
    main = main || (n.message == qel::kMsgSecurityChanged && n.index == 0 && n.parameter == 77);
    second = second || (n.message == qel::kMsgSecurityChangedPnc && n.index == 0 && n.parameter == 78);
  }
  EXPECT_TRUE(main);
  EXPECT_TRUE(second);

  // A release gives up the point-and-click data and keeps the level-1 quote.
  m_securities.UnsubscribeSecurity(ibm, 1, nullptr);
  // Bid 11 differs from the 10 already held, so the wait can end only with an update that came
  // after the release.
  ASSERT_TRUE(m_server->Publish("IBM={vBp=11|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 11; }));
}

TEST_F(StockFeedTest, AMachineInRetryWaitGivesWayToTheNextAfterThirtySeconds) {
  StartServer();
  // Nothing listens on the first machine's address.
  m_host.machines = {"127.0.0.2", "127.0.0.1"};
  m_host.activePairs = 1;
  StartProcessor();
  // Filed before any connection exists, unlike in the test above, so the later wait for ": IBM,"
  // shows that a symbol already held is subscribed once a machine answers.
  qel::Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  m_processor->ConnectToPriceServer({});
  EXPECT_EQ(m_processor->GetQuoteMachine(), "127.0.0.2");
  // The limit is 60000 ms because the change of machine takes 30 seconds, more than the default
  // 10000.
  ASSERT_TRUE(RunUntil([&] { return m_processor->GetQuoteMachine() == "127.0.0.1"; }, 60000));
  EXPECT_EQ(m_host.pauses, 1);
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return m_processor->IsConnected() && Subscribed(": IBM,"); }, 20000));
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 20; }));
}

} // namespace
