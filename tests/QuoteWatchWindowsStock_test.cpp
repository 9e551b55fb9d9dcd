// The stock quote watch over the station's stock feed against the local
// quote server on loopback: a shown watch subscribes its symbols through the
// real securities collection and ticks with the server's updates, within
// the shared 2-second pace and its own 3-second timer; a hidden one stops
// listening. And the manager's import makes a watch from a workbook.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/workbook/WorkbookWriter.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/ui/context/WindowContext.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

using qel::CStockQuoteWatch;
using qel::CStockQuoteWatchManager;
using qel::QuoteService;

// Hands the watch the real securities and ignores what it reports back: selecting a symbol,
// opening a point-and-click window or defining an alert has no effect here.
class QuoteWatchWindowsStockStation : public qel::StockQuoteWatchStation {
public:
  explicit QuoteWatchWindowsStockStation(qel::Securities &securities) : m_securities(securities) {}
  qel::Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &, bool) override {}
  void OpenOptionPointNClick(const std::string &) override {}
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}

private:
  // Held by reference, so the securities must outlive the station; the fixture declares them
  // first.
  qel::Securities &m_securities;
};

// The trader's answers: the import file, its range, and each new watch's
// name.
class QuoteWatchWindowsStockAnswers : public qel::QuoteWatchPrompts,
                                      public qel::StockQuoteWatchFiles,
                                      public qel::CellRangePrompt {
public:
  // Gives the same name whatever is asked, so each watch made through a prompt in one test would
  // be called "Imported" unless the test changes the field.
  std::optional<std::string> AskText(const std::string &, const std::string &, const std::string &, bool,
                                     plat::WindowId) override {
    return name;
  }
  bool EditColors(qel::QuoteWatchColors &, bool, plat::WindowId) override { return false; }
  std::optional<std::string> AskImportFile(const std::string &, plat::WindowId) override { return file; }
  // The range is the two-by-two block A1 to B2, which is exactly the size of the sheet the import
  // test writes.
  bool AskRange(std::string &startCell, std::string &endCell) override {
    startCell = "a1";
    endCell = "b2";
    return true;
  }
  std::string name = "Imported";
  // Empty until a test sets it; AskImportFile still returns a value then, not an absent one, so
  // set it before the import is clicked.
  std::string file;
};

class QuoteWatchWindows : public ::testing::Test {
protected:
  // The feed and the windows are put on one manual loop, so timers and network work advance only
  // when a test runs it. One answers object is offered under three interfaces.
  QuoteWatchWindows() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_fakes.services.SetLoop(&m_loop);
    m_host.entitlements.Set(QuoteService::StockLevel1);
    m_securities.SetEntitlements(&m_host.entitlements);
    m_context.Offer<qel::StockQuoteWatchStation>(&m_station)
        .Offer<qel::CStockQuoteWatchVector>(&m_open)
        .Offer<qel::QuoteWatchPrompts>(&m_answers)
        .Offer<qel::StockQuoteWatchFiles>(&m_answers)
        .Offer<qel::CellRangePrompt>(&m_answers);
  }
  // The order matters: the watches close while the securities and feed still exist, the processor
  // goes before the server it is connected to, and the loop is withdrawn once nothing is left to
  // use it.
  ~QuoteWatchWindows() override {
    m_open.SaveAndCloseAll();
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // An ASSERT that fails here returns from this helper only, so each caller must check
  // HasFatalFailure before going on.
  void Connect() {
    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_env.File("users.txt");
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // file is loaded.
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    ASSERT_EQ(1, m_server->LoadUsersFile(users, error)) << error;
    // Port 0 lets the system pick a free port, which is why the host learns the port only after
    // the start.
    ASSERT_EQ(0, m_server->Start(0));
    m_host.port = m_server->GetPort();
    m_host.machines = {"127.0.0.1"};
    m_processor = std::make_unique<qel::CStockQuoteProcessor>(m_host);
    // Set before connecting, so that quotes have somewhere to go from the first one on.
    m_processor->SetSecuritiesSink(&m_securities);
    m_processor->ConnectToPriceServer({});
    ASSERT_TRUE(RunUntil([&] { return m_processor->IsConnected(); }));
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  // Matches by substring: asking for "IBM" would also accept a longer entry containing it. Needs
  // the server made by Connect.
  bool Subscribed(const std::string &entry) {
    for (const std::string &s : m_server->SessionSubscriptions())
      if (s.find(entry) != std::string::npos)
        return true;
    return false;
  }
  // Reads the first row only, so the symbol under test must head the watch's list.
  static std::string Bid(CStockQuoteWatch &w) { return w.List().GetItemText(0, CStockQuoteWatch::kColBid); }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeStockQuoteHost m_host;
  // Members are destroyed in reverse order, so the securities outlast the processor and the
  // station that point to them, while the host, whose entitlements they use, outlasts them.
  qel::Securities m_securities;
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_processor;
  QuoteWatchWindowsStockStation m_station{m_securities};
  QuoteWatchWindowsStockAnswers m_answers;
  qel::CStockQuoteWatchVector m_open;
  plat::FakeWindowServices m_fakes;
  qel::WindowContext m_context{m_fakes.services};
};

TEST_F(QuoteWatchWindows, AShownWatchTicksWithTheQuoteServerAndAHiddenOneStopsListening) {
  Connect();
  if (HasFatalFailure())
    return;
  CStockQuoteWatch *w = qel::MakeStockQuoteWatch(
      m_context, {.key = {}, .name = "Techs", .storedList = "IBM| |", .rect = {}, .visible = true});
  ASSERT_NE(w, nullptr);
  // Publishing waits for the subscription, so that the update has a session to reach.
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); })) << "IBM never subscribed";
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20.90|vAp=21.10|vLp=21.00|}"));
  ASSERT_TRUE(RunUntil([&] { return Bid(*w) == "20.90"; })) << Bid(*w);
  EXPECT_EQ(w->List().GetItemText(0, CStockQuoteWatch::kColAsk), "21.10");

  // A second change within 2 seconds waits for the 3-second timer.
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20.95|}"));
  // Either outcome is accepted, as the change may be held back or already shown by the time the
  // loop is checked.
  ASSERT_TRUE(RunUntil([&] { return w->RefreshPending() || Bid(*w) == "20.95"; }));
  ASSERT_TRUE(RunUntil([&] { return Bid(*w) == "20.95"; }, 3500)) << Bid(*w);

  // Hidden, it hears nothing; shown again, the next change reaches it.
  w->ShowWindow(plat::kSwHide);
  ASSERT_TRUE(m_server->Publish("IBM={vBp=21.05|}"));
  // 3.5 seconds outlasts the watch's timer, so a refresh still pending would have shown 21.05 by
  // now.
  m_loop.AdvanceMs(3500);
  // The condition is never true; the call just runs the loop for another 200 ms, and its result is
  // ignored.
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(Bid(*w), "20.95");
  w->ShowWindow(plat::kSwShowNormal);
  // Steps past the 2-second pace, so the next change is not held back by it. That price, 21.10,
  // differs from the missed 21.05, so seeing it proves the new update arrived.
  m_loop.AdvanceMs(2100);
  ASSERT_TRUE(m_server->Publish("IBM={vBp=21.10|}"));
  EXPECT_TRUE(RunUntil([&] { return Bid(*w) == "21.10"; })) << Bid(*w);
}

TEST_F(QuoteWatchWindows, AnImportFillsAWatchFromAWorkbook) {
  Connect();
  if (HasFatalFailure())
    return;
  m_answers.file = m_env.File("symbols.xlsx");
  std::string error;
  ASSERT_TRUE(qel::WriteWorkbook(m_answers.file, {{.name = "Sheet1", .rows = {{"IBM", "MSFT"}, {"", "SPY"}}}}, error))
      << error;
  ASSERT_TRUE(CStockQuoteWatchManager::Open(m_context));
  plat::FakeSurface *manager = m_fakes.dialogs.OpenSurface(CStockQuoteWatchManager::kIdd);
  ASSERT_NE(manager, nullptr);
  manager->Click(CStockQuoteWatchManager::kImport);
  ASSERT_EQ(m_open.size(), 1u);
  CStockQuoteWatch &w = *m_open.Watches().front();
  EXPECT_EQ(w.Name(), "Imported");
  EXPECT_TRUE(w.IsVisible());
  std::vector<std::string> rows;
  for (int row = 0; row < w.List().GetItemCount(); ++row)
    rows.push_back(w.List().GetItemText(row, CStockQuoteWatch::kColSymbol));
  // Cells are read row by row, and the empty A2 becomes a blank row instead of being dropped: IBM,
  // MSFT, blank, SPY.
  EXPECT_EQ(rows, (std::vector<std::string>{"IBM", "MSFT", " ", "SPY"}));
  // The manager lists it within a second; its symbols are asked of the feed.
  m_loop.AdvanceMs(1000);
  ASSERT_EQ(static_cast<CStockQuoteWatchManager *>(manager->model())->List().GetItemCount(), 1);
  // SPY comes after the blank row, so its subscription shows that a blank does not end the list.
  EXPECT_TRUE(RunUntil([&] { return Subscribed("SPY"); }));
}

} // namespace
