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
#include "tools/QuoteServer.h"

namespace {

using qel::QuoteService;

struct Notice {
  uint32_t message;
  plat::WParam index;
  plat::LParam parameter;
};

class StockFeedTest : public ::testing::Test {
protected:
  StockFeedTest() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    host_.entitlements.Set(QuoteService::StockLevel1);
    host_.entitlements.Set(QuoteService::PointAndClick);
    securities_.SetEntitlements(&host_.entitlements);
    window_ = loop_.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
      notices_.push_back({message, wparam, lparam});
      return plat::LResult{0};
    });
  }
  ~StockFeedTest() override {
    processor_.reset();
    server_.reset();
    plat::ClearLoop(&loop_);
  }

  qel::tools::QuoteServer &StartServer() {
    server_ = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = env_.File("users.txt");
    // The station's application logon, as the quote machines know it.
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, server_->LoadUsersFile(users, error)) << error;
    EXPECT_EQ(0, server_->Start(0));
    host_.port = server_->GetPort();
    return *server_;
  }
  void StartProcessor() {
    processor_ = std::make_unique<qel::CStockQuoteProcessor>(host_);
    processor_->SetSecuritiesSink(&securities_);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return loop_.RunUntil(done, virtualMs, 5);
  }
  bool Subscribed(const std::string &entry) {
    for (const std::string &s : server_->SessionSubscriptions())
      if (s.find(entry) != std::string::npos)
        return true;
    return false;
  }

  testkit::StationEnv env_;
  plat::ScopedCryptContainers containers_;
  plat::ManualLoop loop_;
  plat::ScriptedPromptService prompts_;
  plat::ScopedPromptService scopedPrompts_{prompts_};
  qel::FakeStockQuoteHost host_;
  qel::Securities securities_;
  std::unique_ptr<qel::tools::QuoteServer> server_;
  std::unique_ptr<qel::CStockQuoteProcessor> processor_;
  plat::WindowId window_ = 0;
  std::vector<Notice> notices_;
};

TEST_F(StockFeedTest, SecuritiesFollowTheServersUpdates) {
  StartServer();
  host_.machines = {"127.0.0.1"};
  StartProcessor();
  processor_->ConnectToPriceServer({});
  ASSERT_TRUE(RunUntil([&] { return processor_->IsConnected(); }));

  qel::Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(window_, 77);
  qel::Security *pnc = securities_.FindOrAddPNC("IBM", 1, nullptr);
  ASSERT_EQ(pnc, ibm);
  pnc->AdvisePNC(window_, 78);
  ASSERT_TRUE(RunUntil([&] { return Subscribed(": IBM,"); }));

  ASSERT_TRUE(server_->Publish("IBM={vBp=10|vAp=10.5|vLp=10.25|vBz=3|vAz=4|Qz=4|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 10; }));
  EXPECT_EQ(ibm->GetAsk(), 10.5);
  EXPECT_EQ(ibm->GetLast(), 10.25);
  EXPECT_EQ(ibm->GetBidSize(), 3);
  EXPECT_TRUE(ibm->IsShortSaleUptickRequired());
  loop_.RunPending();
  bool main = false, second = false;
  for (const Notice &n : notices_) {
    main = main || (n.message == qel::kMsgSecurityChanged && n.index == 0 && n.parameter == 77);
    second = second || (n.message == qel::kMsgSecurityChangedPnc && n.index == 0 && n.parameter == 78);
  }
  EXPECT_TRUE(main);
  EXPECT_TRUE(second);

  // A release gives up the point-and-click data and keeps the level-1 quote.
  securities_.UnsubscribeSecurity(ibm, 1, nullptr);
  ASSERT_TRUE(server_->Publish("IBM={vBp=11|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 11; }));
}

TEST_F(StockFeedTest, AMachineInRetryWaitGivesWayToTheNextAfterThirtySeconds) {
  StartServer();
  // Nothing listens on the first machine's address.
  host_.machines = {"127.0.0.2", "127.0.0.1"};
  host_.activePairs = 1;
  StartProcessor();
  qel::Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  processor_->ConnectToPriceServer({});
  EXPECT_EQ(processor_->GetQuoteMachine(), "127.0.0.2");
  ASSERT_TRUE(RunUntil([&] { return processor_->GetQuoteMachine() == "127.0.0.1"; }, 60000));
  EXPECT_EQ(host_.pauses, 1);
  ASSERT_EQ(prompts_.shown().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return processor_->IsConnected() && Subscribed(": IBM,"); }, 20000));
  ASSERT_TRUE(server_->Publish("IBM={vBp=20|}"));
  ASSERT_TRUE(RunUntil([&] { return ibm->GetBid() == 20; }));
}

} // namespace
