#pragma once
// A document on the local test router: the document fixture, the test
// router on loopback, the document's order-router client logged on to it,
// and a document of branch ABC, trader TRADER1 and station STA1 with the
// routes the router announced, the securities of the test and the
// credit-limit server taken as live. Tests derive from it and add what they need in their own SetUp
// after calling this one. Header only: the executables that
// use it link the document and the test router themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

// The document's order-router client: a router client on the loop that keeps
// what the router sends it for the test's appliers.
class StationRouterClient : public dov::RouterClient {
public:
  static constexpr uint32_t kTimerId = 109;

  StationRouterClient(plat::ManualLoop &loop, dov::SessionRegistry &registry) : RouterClient(registry), m_loop(loop) {
    m_window = loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) {
      if (message == kSocketMessage)
        return static_cast<plat::LResult>(OnSocketEvent(w, l));
      if (message == kHostLookupMessage)
        return static_cast<plat::LResult>(OnHostLookup(w, l));
      if (message == plat::kWmTimer)
        OnTimer();
      return plat::LResult{0};
    });
    Initialize(m_window);
    loop.SetTimer(m_window, kTimerId, 250);
  }
  ~StationRouterClient() override {
    Shutdown();
    m_loop.DestroyWindow(m_window);
  }
  StationRouterClient(const StationRouterClient &) = delete;
  StationRouterClient &operator=(const StationRouterClient &) = delete;

  bool Connected() const { return GetState() == kConnected && GetSessionState() == kOpen && GetSocket() != 0; }

  struct Got {
    std::string body;
    dov::RouterMessageHeader header;
  };
  std::vector<Got> got;
  // When set, sees each message first; what it takes (true) stays out of
  // got.
  std::function<bool(const Got &)> take;

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t) override {
    Got message{std::string(body, static_cast<size_t>(length)), header};
    if (!take || !take(message))
      got.push_back(std::move(message));
    return 0;
  }

private:
  plat::ManualLoop &m_loop;
  plat::WindowId m_window = 0;
};

class DocumentOnRouter : public DocumentFixture {
protected:
  ~DocumentOnRouter() override {
    m_doc.reset();
    m_station.reset();
    m_router.reset();
    // What the client left runs while the registry it belongs to is there.
    m_loop.RunPending();
    dov::dialect_testing::ResetProcessTables();
  }

  void SetUp() override {
    dov::dialect_testing::ResetProcessTables();
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    m_router = std::make_unique<qel::tools::TestRouter>(m_routerOptions);
    ASSERT_EQ(m_router->Start(0), 0);
    m_station = std::make_unique<StationRouterClient>(m_loop, m_registry);
    m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", "TRADER1", "pw1", false);
    ASSERT_TRUE(RunUntil([&] { return m_station->Connected() && m_router->SessionCount() == 1; }));
    m_link = std::make_unique<qel::RouterClientLink>(*m_station);

    MakeDocument({.branch = "ABC", .trader = "TRADER1", .station = "STA1", .ports = false, .router = m_link.get()});
    m_doc->Side().SetSecurityFacts(&m_facts);
    // The router's route announcements go to the document's intake, as
    // the program's own client hands them over; the test sees the rest.
    m_station->take = [this](const StationRouterClient::Got &message) {
      if (!m_doc || !message.body.starts_with("OUTQ_LCL_MSG"))
        return false;
      m_doc->OnData(message.body, message.header, "");
      ++m_announced;
      return true;
    };
    AnnounceStationRoutes();
    if (HasFatalFailure())
      return;
    // The credit-limit server is up: its session says connected until a
    // test says otherwise.
    auto credit = std::make_unique<qel::FakeCreditLimitSession>();
    credit->connected = true;
    m_credit = credit.get();
    m_doc->Credit().AdoptSession(std::move(credit));
  }

  // The document goes first, while the derived test's dialogs and fakes it
  // points to are still there.
  void TearDown() override { m_doc.reset(); }

  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 5'000) {
    return m_loop.RunUntil(done, virtual_ms, 10);
  }
  // The document (m_doc, made again by a test or not) takes the router's
  // messages with the station's appliers, and the router announces the
  // station's routes: DEFAULT (to NYSE), NYSE, ARCA, DATK, EDGX and INET.
  void AnnounceStationRoutes() {
    m_doc->Side().InstallAppliers();
    AnnounceRoutes({"DEFAULT NYSE S", "NYSE NYSE S", "ARCA ARCA S", "DATK DATK S", "EDGX EDGX S", "INET INET S"});
  }
  // The router announces routes of branch ABC ("route queue flags" each,
  // as its "Update OutQue" lines carry them); back once the document has
  // applied them.
  void AnnounceRoutes(const std::vector<std::string> &routes) {
    const size_t done = m_announced + routes.size();
    for (const std::string &route : routes)
      m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', "OUTQ_LCL_MSG ABC " + route + "\n"));
    ASSERT_TRUE(RunUntil([&] { return m_announced >= done; })) << m_announced << " of " << done;
  }
  // Whether the router has received at least count messages.
  bool Received(size_t count) {
    return RunUntil([&] { return m_router->Received().size() >= count; });
  }
  // The messages the router received that are not notices.
  std::vector<qel::tools::StationMessage> Orders() const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : m_router->Received())
      if (m.destination != "NOTICE")
        out.push_back(m);
    return out;
  }

  // What the router does; a derived test sets them before SetUp.
  qel::tools::TestRouterOptions m_routerOptions;
  dov::SessionRegistry m_registry{[] { return std::optional<uint64_t>(10'000); }};
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<StationRouterClient> m_station;
  std::unique_ptr<qel::RouterClientLink> m_link;
  qel::FakeSecurityFacts m_facts;
  qel::FakeCreditLimitSession *m_credit = nullptr; // the document's
  size_t m_announced = 0;                          // route announcements applied
};

} // namespace testkit
