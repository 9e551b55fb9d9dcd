// The outside quote gateway end to end on loopback: the stock quote
// processor runs the gateway thread over a fake gateway whose relay is a
// second local quote server calling itself "Activ". Toronto and Venture
// symbols come from the relay, the others from the broker's machine, and a
// relay that stays away ends the gateway thread, which is started again.
// Time is the platform clock's; the gateway thread is a real thread.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/feeds/QuoteGateway.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeActivGateway.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

class QuoteGatewayScenario : public ::testing::Test {
protected:
  QuoteGatewayScenario() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    dov::WriteIniString("Router", "UseActiv", "1");
    dov::WriteIniString("Router", "ActivHost", "127.0.0.1");
    m_users = m_env.File("users.txt");
    std::ofstream(m_users) << "LSR7639 HB8TN4KM\n";
    chmod(m_users.c_str(), 0600);
  }
  ~QuoteGatewayScenario() override {
    m_processor.reset();
    m_relay.reset();
    m_main.reset();
    plat::ClearLoop(&m_loop);
  }

  std::unique_ptr<qel::tools::QuoteServer> StartServer(const std::string &name) {
    qel::tools::QuoteServerOptions options;
    options.server_name = name;
    auto server = std::make_unique<qel::tools::QuoteServer>(options);
    std::string error;
    EXPECT_EQ(1, server->LoadUsersFile(m_users, error)) << error;
    EXPECT_EQ(0, server->Start(0));
    return server;
  }
  // Generous: virtual time runs on while the peers' logons take real time
  // on a loaded machine.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 60000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  static bool Holds(const qel::tools::QuoteServer &server, const std::string &topic) {
    for (const std::string &s : server.SessionSubscriptions())
      if (s.find(": " + topic + ",") != std::string::npos)
        return true;
    return false;
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  std::string m_users;
  qel::FakeStockQuoteHost m_host;
  qel::Securities m_securities;
  qel::FakeActivGateway m_gateway;
  std::unique_ptr<qel::tools::QuoteServer> m_main;
  std::unique_ptr<qel::tools::QuoteServer> m_relay;
  std::unique_ptr<qel::CStockQuoteProcessor> m_processor;
};

TEST_F(QuoteGatewayScenario, CanadianSymbolsComeFromTheRelayAndALostRelayRestartsTheGateway) {
  m_main = StartServer("");
  m_relay = StartServer("Activ");
  m_host.machines = {"127.0.0.1"};
  m_host.port = m_main->GetPort();
  m_gateway.SetLocations("TOR1,TOR2", "TOR1");
  m_gateway.SetRelayPort(m_relay->GetPort());

  m_processor = std::make_unique<qel::CStockQuoteProcessor>(m_host);
  m_processor->SetSecuritiesSink(&m_securities);
  m_processor->SetGatewayFactory(m_gateway.Factory());
  m_processor->SetActivCredentials("jdoe", "pw");
  m_processor->ApplyActivSelection();
  m_processor->ConnectToPriceServer({});
  m_processor->StartActivGateway({});
  ASSERT_TRUE(RunUntil([&] { return m_processor->IsConnected() && !m_processor->GetActivSessionName().empty(); }));
  m_gateway.RaiseStatus(int32_t{qel::kGatewayStatusLoggedIn});
  // The gateway thread's status shows at once; the location comes with the
  // status message the station takes on its own loop.
  ASSERT_TRUE(RunUntil(
      [&] { return m_processor->IsActivConnected() && m_processor->GetActivState() == qel::kGatewayStatusLoggedIn; }));
  EXPECT_EQ(m_processor->GetActivLocation(), "TOR1");
  EXPECT_FALSE(m_processor->GetQuoteSessionName().empty());
  EXPECT_NE(m_processor->GetQuoteSessionName(), m_processor->GetActivSessionName());

  // A supplier keeps what it was given unless it costs much more than
  // another, so the choice is made once both machines told their costs.
  ASSERT_TRUE(RunUntil([&] {
    for (auto &p : m_processor->Manager().Publishers())
      for (int16_t c : p->AllTopicsCosts())
        if (c == 0)
          return false;
    return true;
  }));
  qel::Security *ry = m_securities.FindOrAdd("RY-T", nullptr, 0, false);
  qel::Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  m_processor->SubscribeSymbol("RY-T", 0);
  m_processor->SubscribeSymbol("IBM", 0);
  ASSERT_TRUE(RunUntil([&] { return Holds(*m_relay, "RY-T") && Holds(*m_main, "IBM"); }));
  EXPECT_FALSE(Holds(*m_main, "RY-T"));
  EXPECT_FALSE(Holds(*m_relay, "IBM")) << "the relay's costs rank behind the broker's machine";

  ASSERT_TRUE(m_relay->Publish("RY-T={vBp=101.5|vAp=101.75|}"));
  ASSERT_TRUE(m_main->Publish("IBM={vBp=10|}"));
  ASSERT_TRUE(RunUntil([&] { return ry->GetBid() == 101.5 && ibm->GetBid() == 10; }));

  // The relay goes away: after 30 s in retry wait the gateway thread ends
  // and a new one logs in again; the main session is left alone.
  m_relay->Stop();
  ASSERT_TRUE(RunUntil([&] { return m_gateway.Created() == 2 && m_gateway.Logins().size() == 2; }, 90000));
  EXPECT_EQ(m_gateway.Logins()[1].location, "TOR1");
  EXPECT_EQ(m_gateway.Logins()[1].password, "pw");
  EXPECT_TRUE(m_processor->IsConnected());
  ASSERT_TRUE(m_main->Publish("IBM={vBp=11|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 11; }));
}

} // namespace
