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
#include "tools/QuoteServer.h"

namespace {

class QuoteGatewayScenario : public ::testing::Test {
protected:
  QuoteGatewayScenario() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    dov::WriteIniString("Router", "UseActiv", "1");
    dov::WriteIniString("Router", "ActivHost", "127.0.0.1");
    users_ = env_.File("users.txt");
    std::ofstream(users_) << "LSR7639 HB8TN4KM\n";
    chmod(users_.c_str(), 0600);
  }
  ~QuoteGatewayScenario() override {
    processor_.reset();
    relay_.reset();
    main_.reset();
    plat::ClearLoop(&loop_);
  }

  std::unique_ptr<qel::tools::QuoteServer> StartServer(const std::string &name) {
    qel::tools::QuoteServerOptions options;
    options.server_name = name;
    auto server = std::make_unique<qel::tools::QuoteServer>(options);
    std::string error;
    EXPECT_EQ(1, server->LoadUsersFile(users_, error)) << error;
    EXPECT_EQ(0, server->Start(0));
    return server;
  }
  // Generous: virtual time runs on while the peers' logons take real time
  // on a loaded machine.
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 60000) {
    return loop_.RunUntil(done, virtualMs, 5);
  }
  static bool Holds(const qel::tools::QuoteServer &server, const std::string &topic) {
    for (const std::string &s : server.SessionSubscriptions())
      if (s.find(": " + topic + ",") != std::string::npos)
        return true;
    return false;
  }

  testkit::StationEnv env_;
  plat::ScopedCryptContainers containers_;
  plat::ManualLoop loop_;
  plat::ScriptedPromptService prompts_;
  plat::ScopedPromptService scopedPrompts_{prompts_};
  std::string users_;
  qel::FakeStockQuoteHost host_;
  qel::Securities securities_;
  qel::FakeActivGateway gateway_;
  std::unique_ptr<qel::tools::QuoteServer> main_;
  std::unique_ptr<qel::tools::QuoteServer> relay_;
  std::unique_ptr<qel::CStockQuoteProcessor> processor_;
};

TEST_F(QuoteGatewayScenario, CanadianSymbolsComeFromTheRelayAndALostRelayRestartsTheGateway) {
  main_ = StartServer("");
  relay_ = StartServer("Activ");
  host_.machines = {"127.0.0.1"};
  host_.port = main_->GetPort();
  gateway_.SetLocations("TOR1,TOR2", "TOR1");
  gateway_.SetRelayPort(relay_->GetPort());

  processor_ = std::make_unique<qel::CStockQuoteProcessor>(host_);
  processor_->SetSecuritiesSink(&securities_);
  processor_->SetGatewayFactory(gateway_.Factory());
  processor_->SetActivCredentials("jdoe", "pw");
  processor_->ApplyActivSelection();
  processor_->ConnectToPriceServer({});
  processor_->StartActivGateway({});
  ASSERT_TRUE(RunUntil([&] { return processor_->IsConnected() && !processor_->GetActivSessionName().empty(); }));
  gateway_.RaiseStatus(int32_t{qel::kGatewayStatusLoggedIn});
  ASSERT_TRUE(RunUntil([&] { return processor_->IsActivConnected(); }));
  EXPECT_EQ(processor_->GetActivLocation(), "TOR1");
  EXPECT_FALSE(processor_->GetQuoteSessionName().empty());
  EXPECT_NE(processor_->GetQuoteSessionName(), processor_->GetActivSessionName());

  // A supplier keeps what it was given unless it costs much more than
  // another, so the choice is made once both machines told their costs.
  ASSERT_TRUE(RunUntil([&] {
    for (auto &p : processor_->Manager().Publishers())
      for (int16_t c : p->AllTopicsCosts())
        if (c == 0)
          return false;
    return true;
  }));
  qel::Security *ry = securities_.FindOrAdd("RY-T", nullptr, 0, false);
  qel::Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  processor_->SubscribeSymbol("RY-T", 0);
  processor_->SubscribeSymbol("IBM", 0);
  ASSERT_TRUE(RunUntil([&] { return Holds(*relay_, "RY-T") && Holds(*main_, "IBM"); }));
  EXPECT_FALSE(Holds(*main_, "RY-T"));
  EXPECT_FALSE(Holds(*relay_, "IBM")) << "the relay's costs rank behind the broker's machine";

  ASSERT_TRUE(relay_->Publish("RY-T={vBp=101.5|vAp=101.75|}"));
  ASSERT_TRUE(main_->Publish("IBM={vBp=10|}"));
  ASSERT_TRUE(RunUntil([&] { return ry->GetBid() == 101.5 && ibm->GetBid() == 10; }));

  // The relay goes away: after 30 s in retry wait the gateway thread ends
  // and a new one logs in again; the main session is left alone.
  relay_->Stop();
  ASSERT_TRUE(RunUntil([&] { return gateway_.Created() == 2 && gateway_.Logins().size() == 2; }, 90000));
  EXPECT_EQ(gateway_.Logins()[1].location, "TOR1");
  EXPECT_EQ(gateway_.Logins()[1].password, "pw");
  EXPECT_TRUE(processor_->IsConnected());
  ASSERT_TRUE(main_->Publish("IBM={vBp=11|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 11; }));
}

} // namespace
