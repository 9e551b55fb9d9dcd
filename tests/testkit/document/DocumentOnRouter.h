#pragma once
// A document on the local test router: the document fixture, the test
// router on loopback, the document's order-router client logged on to it,
// and a document of branch ABC, trader TRADER1 and station STA1 with the
// routes the router announced, its own stock quote processor fed by the
// local stock quote server (Quote serves a symbol's record) and the
// credit-limit server taken as live. Tests derive from it and add what they need in their own SetUp
// after calling this one. Header only: the executables that
// use it link the document and the test router themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentOptionFeed.h"
#include "tools/peers/quote3/QuoteServer.h"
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
    m_stockQuotes.reset();
    m_optionQuotes.Stop();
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
    StartQuoteServer();
    if (HasFatalFailure())
      return;

    MakeDocument({.branch = "ABC", .trader = "TRADER1", .station = "STA1", .ports = false, .router = m_link.get()});
    if (m_connectStockQuotes)
      ConnectStockQuotes();
    if (HasFatalFailure())
      return;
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
  // The local stock quote server, knowing the station's application logon;
  // its port is the settings' too, for a document that starts with Init.
  void StartQuoteServer() {
    m_stockQuotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_env.File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    ASSERT_EQ(m_stockQuotes->LoadUsersFile(users, error), 1) << error;
    ASSERT_EQ(m_stockQuotes->Start(0), 0);
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_stockQuotes->GetPort());
  }
  // The document (m_doc, made again by a test or not) shows stock quotes as
  // the router grants them and its own stock processor connects to the
  // local server, as the start-up connects it.
  void ConnectStockQuotes() {
    m_doc->EditConnection().quoteMachines = {"127.0.0.1"};
    qel::StationRole *station = m_doc->Modules().Find<qel::StationRole>();
    ASSERT_NE(station, nullptr);
    station->Settings().stockQuotePortNumber = m_stockQuotes->GetPort();
    qel::QuoteDisplaySettings &display = m_doc->QuoteDisplay();
    display.ApplyQuoteAuthorization("0S");
    display.SetShowQuotes(true);
    qel::QuoteProcessorsModule &quotes = m_doc->Quotes();
    // No time-and-sales machine here: its processor would call round for one.
    quotes.DropTimeAndSales();
    quotes.FeedSecurities(true);
    quotes.ConnectQuoteServers();
    ASSERT_NE(quotes.Stock(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return quotes.Stock()->IsConnected(); }, 20'000)) << "the stock feed did not connect";
  }
  // The stock quote server serves the symbol's record
  // ("{vBp=..|vAp=..|vLp=..|}"): the document files the symbol (which
  // subscribes it), and once the server holds the subscription the record is
  // published; back when the record's bid and ask (and what taken says, for
  // a record that changes neither) have reached the document's security.
  void Quote(const std::string &symbol, const std::string &record,
             const std::function<bool(const qel::Security &)> &taken = {}) {
    qel::Securities *securities = m_doc->Quotes().GetSecurities();
    ASSERT_NE(securities, nullptr);
    qel::Security *security = securities->FindOrAdd(symbol, "QEL", 0, false);
    ASSERT_NE(security, nullptr) << symbol;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (const std::string &line : m_stockQuotes->SessionSubscriptions())
            if (line.find(": " + symbol + ",") != std::string::npos)
              return true;
          return false;
        },
        20'000))
        << symbol << " never subscribed";
    const std::optional<double> bid = RecordPrice(record, "vBp");
    const std::optional<double> ask = RecordPrice(record, "vAp");
    ASSERT_TRUE(m_stockQuotes->Publish(symbol + "=" + record)) << record;
    ASSERT_TRUE(RunUntil(
        [&] {
          return (bid ? security->GetBid() == *bid : security->GetBid() != 0) && (!ask || security->GetAsk() == *ask) &&
                 (!taken || taken(*security));
        },
        20'000))
        << symbol << "'s quote never came";
    m_loop.RunPending();
  }
  // The local option quote server (generation 4) with the updates (see
  // QuoteServer4.h) and the document's own option processor connected to
  // it; stock quotes stay granted and shown.
  void StartOptionQuotes(const std::string &updates) {
    ASSERT_TRUE(m_optionQuotes.Start(m_env, m_loop, *m_doc, updates, "0SO"));
    m_doc->QuoteDisplay().SetShowQuotes(true);
  }
  // The local option quote server (generation 4) replays the updates (one
  // "SERIES|106=bid|104=ask|111=last" line each) to the document's own
  // option processor, with stock and option quotes granted; back once each
  // series' bid reached the document.
  void QuoteOptions(const std::string &updates) {
    ASSERT_NO_FATAL_FAILURE(StartOptionQuotes(updates));
    size_t start = 0;
    while (start < updates.size()) {
      const size_t end = std::min(updates.find('\n', start), updates.size());
      const std::string series = updates.substr(start, updates.find('|', start) - start);
      start = end + 1;
      qel::Security *security = m_doc->Quotes().GetSecurities()->FindOrAdd(series, "QEL", 0, false);
      ASSERT_NE(security, nullptr) << series;
      ASSERT_TRUE(RunUntil([&] { return security->GetBid() != 0; }, 20'000)) << series << "'s quote never came";
    }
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
  // The router's customer records let the account trade options, as its
  // "<LCL_Custs" element says so; taken by the document's intake.
  void LetTradeOptions(const std::string &account) {
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = ++m_records;
    header.type = 'X';
    m_doc->OnData("<LCL_Custs><C Acct=\"" + account + "\" Options=\"Y\"/></LCL_Custs>", header,
                  "QUE1-" + std::to_string(header.number));
  }
  // A price field of a stock quote record; none when it has none.
  static std::optional<double> RecordPrice(const std::string &record, const std::string &key) {
    const size_t at = record.find(key + "=");
    if (at == std::string::npos || (at > 0 && record[at - 1] != '{' && record[at - 1] != '|'))
      return std::nullopt;
    return std::stod(record.substr(at + key.size() + 1));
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
  // Whether SetUp connects the document's stock feed; a derived test that
  // starts with the feed off clears it before SetUp.
  bool m_connectStockQuotes = true;
  dov::SessionRegistry m_registry{[] { return std::optional<uint64_t>(10'000); }};
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<StationRouterClient> m_station;
  std::unique_ptr<qel::RouterClientLink> m_link;
  std::unique_ptr<qel::tools::QuoteServer> m_stockQuotes; // the stock quote server
  DocumentOptionFeed m_optionQuotes;                      // started by QuoteOptions
  qel::FakeCreditLimitSession *m_credit = nullptr;        // the document's
  size_t m_announced = 0;                                 // route announcements applied
  uint32_t m_records = 1000;                              // the router's customer records taken
};

} // namespace testkit
