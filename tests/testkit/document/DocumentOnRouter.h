#pragma once
// A document on the local test router: a scratch station, a virtual-time
// loop, the test router on loopback, the document's order-router client
// logged on to it, and a document of branch ABC, trader TRADER1 and station
// STA1 with a route list, the securities of the test and the credit-limit
// server taken as live. Tests derive from it and add what they need in
// their own SetUp after calling this one. Header only: the executables that
// use it link the document and the test router themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/OrderAppliers.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tools/TestRouter.h"

namespace testkit {

// The document's order-router client: a router client on the loop that keeps
// what the router sends it for the test's appliers.
class StationRouterClient : public dov::RouterClient {
public:
  static constexpr uint32_t kTimerId = 109;

  StationRouterClient(plat::ManualLoop &loop, dov::SessionRegistry &registry) : RouterClient(registry), loop_(loop) {
    window_ = loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
      if (message == kSocketMessage)
        return static_cast<plat::LResult>(OnSocketEvent(w, l));
      if (message == kHostLookupMessage)
        return static_cast<plat::LResult>(OnHostLookup(w, l));
      if (message == plat::kWmTimer)
        OnTimer();
      return plat::LResult{0};
    });
    Initialize(window_);
    loop.SetTimer(window_, kTimerId, 250);
  }
  ~StationRouterClient() override {
    Shutdown();
    loop_.DestroyWindow(window_);
  }
  StationRouterClient(const StationRouterClient &) = delete;
  StationRouterClient &operator=(const StationRouterClient &) = delete;

  bool Connected() const { return GetState() == kConnected && GetSessionState() == kOpen && GetSocket() != 0; }

  struct Got {
    std::string body;
    dov::RouterMessageHeader header;
  };
  std::vector<Got> got;

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t) override {
    got.push_back({std::string(body, static_cast<size_t>(length)), header});
    return 0;
  }

private:
  plat::ManualLoop &loop_;
  plat::WindowId window_ = 0;
};

class DocumentOnRouter : public ::testing::Test {
protected:
  DocumentOnRouter() : loop_(env_.clock) { plat::SetLoop(&loop_); }
  ~DocumentOnRouter() override {
    doc_.reset();
    station_.reset();
    router_.reset();
    loop_.RunPending();
    plat::SetLoop(nullptr);
    dov::dialect_testing::ResetProcessTables();
  }

  void SetUp() override {
    dov::dialect_testing::ResetProcessTables();
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    router_ = std::make_unique<qel::tools::TestRouter>();
    ASSERT_EQ(router_->Start(0), 0);
    station_ = std::make_unique<StationRouterClient>(loop_, registry_);
    station_->open("127.0.0.1", router_->GetPortOffset(), "QUE1", "TRADER1", "pw1", false);
    ASSERT_TRUE(RunUntil([&] { return station_->Connected() && router_->SessionCount() == 1; }));
    link_ = std::make_unique<qel::RouterClientLink>(*station_);

    doc_ = std::make_unique<qel::CBarDoc>();
    doc_->Session().SetBranch("ABC");
    doc_->Session().SetTraderName("TRADER1");
    doc_->Session().SetStationId("STA1");
    doc_->SetOrderRouter(link_.get());
    doc_->SetSecurityFacts(&facts_);
    qel::SendPathState &state = doc_->SendState();
    state.routeList = {"NYSE", "ARCA", "DATK", "EDGX", "INET"};
    state.defaultStockDestination = "NYSE";
    state.creditServerLive = true;
    doc_->Appliers().SetIdentity({"STA1", "ABC", "TRADER1"});
  }

  // The document goes first, while the derived test's dialogs and fakes it
  // points to are still there.
  void TearDown() override { doc_.reset(); }

  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 5'000) {
    return loop_.RunUntil(done, virtual_ms, 10);
  }
  // Whether the router has received at least count messages.
  bool Received(size_t count) {
    return RunUntil([&] { return router_->Received().size() >= count; });
  }
  // The messages the router received that are not notices.
  std::vector<qel::tools::StationMessage> Orders() const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : router_->Received())
      if (m.destination != "NOTICE")
        out.push_back(m);
    return out;
  }

  StationEnv env_;
  dov::SessionRegistry registry_{[] { return std::optional<uint64_t>(10'000); }};
  plat::ManualLoop loop_;
  std::unique_ptr<qel::tools::TestRouter> router_;
  std::unique_ptr<StationRouterClient> station_;
  std::unique_ptr<qel::RouterClientLink> link_;
  qel::FakeSecurityFacts facts_;
  std::unique_ptr<qel::CBarDoc> doc_;
};

} // namespace testkit
