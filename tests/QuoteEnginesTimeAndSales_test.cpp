// The time-and-sales engine end to end on loopback: a real time-and-sales
// service against the local generation-5 quote server gives it the history of
// a query and then live prints; a print the history already holds is shown
// once, an overlap inside the history's last second is settled by asking the
// server for that minute again, cancels and corrections change their rows,
// and a history the server cut short is marked and told.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using qel::TimeAndSalesEngine;
using qel::TimeAndSalesRow;

// Runs server, processor, feed and engine on one manual loop over the test's clock, so a test
// decides when time passes and when the engine's timer fires. Seconds are written as HHMMSS
// numbers throughout: 95959 is 09:59:59 and 100000 is 10:00:00.
class QuoteEnginesTimeAndSales : public ::testing::Test {
protected:
  QuoteEnginesTimeAndSales() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  // Takes the chain down from its user end: the engine was given a raw pointer to the feed, and
  // the feed was built over the processor. The loop is cleared last, so it is still set while
  // these destructors run.
  ~QuoteEnginesTimeAndSales() override {
    m_engine.reset();
    m_feed.reset();
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // The history is loaded before the server starts, and the engine is built only once the
  // processor is ready for IBM, so a test can query as soon as this returns.
  void StartServer(const std::string &history) {
    m_server = std::make_unique<qel::tools::QuoteServer5>(qel::tools::QuoteServer5Options{});
    ASSERT_NO_FATAL_FAILURE(testkit::AdmitStationToServer5(*m_server, m_env));
    LoadHistory(history);
    ASSERT_EQ(0, m_server->Start(0));
    m_processor = testkit::ConnectTimeAndSales(m_host, *m_server);
    ASSERT_TRUE(RunUntil([&] { return testkit::ReadyForIbm(*m_processor); }));
    m_feed = std::make_unique<qel::ProcessorTimeAndSalesFeed>(*m_processor);
    m_engine = std::make_unique<TimeAndSalesEngine>(m_feed.get(), m_view);
  }
  // Each call writes a file of its own, numbered by m_files, so a test can load a second history
  // while the server is running. A load that yields nothing fails the test.
  void LoadHistory(const std::string &history) {
    const std::string path = m_env.File("history" + std::to_string(++m_files) + ".txt");
    std::ofstream(path) << history;
    std::string error;
    ASSERT_LT(0, m_server->LoadHistoryFile(path, error)) << error;
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  // Asks for 9:00 to 16:00 of the current New York day and returns once the history has arrived.
  // The engine is not live at that point: the rows are moved in by its timer, so a Tick must
  // follow.
  void Show() {
    plat::SystemTime today{};
    dov::GetNewYorkSystemTime(today);
    qel::TimeAndSalesQuery q;
    q.symbol = "IBM";
    // Both ends take today's date here; the lines below then overwrite the time of day in each.
    q.start = q.end = today;
    q.start.wHour = 9;
    q.start.wMinute = q.start.wSecond = 0;
    q.end.wHour = 16;
    q.end.wMinute = q.end.wSecond = 0;
    q.keepCurrent = true;
    q.centerName = "CONSOLIDATED";
    ASSERT_EQ(qel::TimeAndSalesShow::kQuerying, m_engine->OnShow(q));
    ASSERT_TRUE(RunUntil([&] { return m_engine->IsHistoryComplete(); }));
  }
  void Publish(const std::string &line) { ASSERT_TRUE(m_server->Publish(line)) << line; }
  // Counts the live prints still held back for a second. A second without an entry counts as 0, so
  // this can be polled before the first print arrives.
  size_t PendingTrades(uint32_t second) const {
    const auto &pending = m_engine->GetPendingLive();
    auto it = pending.find(second);
    return it == pending.end() ? 0 : it->second.trades.size();
  }
  // The same count for the trades already moved into the engine's rows.
  size_t Bucket(uint32_t second) const {
    const auto &rows = m_engine->GetRowsBySecond();
    auto it = rows.find(second);
    return it == rows.end() ? 0 : it->second.trades.size();
  }
  // Calls the engine's timer directly, without moving the clock or running the loop. Five passes
  // are enough for these short histories to be moved in and the engine to go live.
  void Tick(int passes = 5) {
    for (int i = 0; i < passes; ++i)
      m_engine->OnTimer();
  }
  // The list from its oldest row: "time size price" (no tick indicator is
  // published, so the price has a blank before it), cancelled rows marked.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // Row 0 is the newest, so the walk runs from the last index down. The test comes before the
    // decrement takes effect in the body, which keeps the unsigned index from wrapping and lets an
    // empty list give no lines.
    for (size_t i = m_engine->GetListRowCount(); i-- > 0;) {
      const TimeAndSalesRow *r = m_engine->GetListRow(i);
      // Eight characters keep HH:MM:SS and drop any milliseconds: "10:15:02.250" becomes
      // "10:15:02".
      std::string line = r->FormatColumn(0).substr(0, 8) + " " + r->FormatColumn(4) + " " + r->FormatColumn(2);
      out.push_back(line);
    }
    return out;
  }

  // The environment stands before the loop, which is built on its clock, and the view before the
  // engine that reports to it. Members are destroyed in reverse, so this order matters.
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeTimeAndSalesHost m_host;
  std::unique_ptr<qel::tools::QuoteServer5> m_server;
  std::unique_ptr<qel::CTimeAndSalesProcessor> m_processor;
  std::unique_ptr<qel::ProcessorTimeAndSalesFeed> m_feed;
  qel::RecordingTimeAndSalesView m_view;
  std::unique_ptr<TimeAndSalesEngine> m_engine;
  int m_files = 0;
};

TEST_F(QuoteEnginesTimeAndSales, HistoryThenLiveSettlesItsOverlapAndFollowsCancelsAndCorrections) {
  StartServer("trade IBM center=N price=149.5 volume=50 time=95959 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=100 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=200 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=300 time=100000 cond=@ flags=16\n");
  Show();
  EXPECT_FALSE(m_engine->IsLive());
  EXPECT_EQ(3u, Bucket(100000));
  EXPECT_EQ(650u, m_engine->GetTotalVolume());

  // Live prints start inside the history's last second: the last two it
  // holds, and one it does not.
  Publish("trade IBM center=N price=150 volume=200 time=100000 cond=@ flags=16");
  Publish("trade IBM center=N price=150 volume=300 time=100000 cond=@ flags=16");
  Publish("trade IBM center=N price=151 volume=400 time=100000 cond=@ flags=16");
  // All three prints must be waiting before the timer runs, so that the whole overlap is settled
  // in one go.
  ASSERT_TRUE(RunUntil([&] { return PendingTrades(100000) == 3; }));
  EXPECT_EQ(3u, Bucket(100000)) << "held back while the history is moved in";

  Tick();
  ASSERT_TRUE(m_engine->IsLive());
  EXPECT_TRUE(m_view.controlsEnabled);
  EXPECT_EQ((std::vector<std::string>{"09:59:59 50    149.50", "10:00:00 100    150.00", "10:00:00 200    150.00",
                                      "10:00:00 300    150.00", "10:00:00 400    151.00"}),
            Shown());
  // Four and not six: the live 200 and 300 match prints of the history, and only the 400 is new.
  // The volume therefore grows from 650 to 1050.
  EXPECT_EQ(4u, Bucket(100000));
  EXPECT_EQ(1050u, m_engine->GetTotalVolume());
  EXPECT_NEAR((50 * 149.5 + 600 * 150 + 400 * 151) / 1050.0, m_engine->GetVwap(), 1e-9);
  ASSERT_TRUE(m_engine->GetAmbiguity().pending) << "where buffering began inside 10:00:00 is unknown";

  // The server has a print between C and D that neither gave; three seconds
  // later the engine asks for the minute again and puts it in its place.
  LoadHistory("trade IBM center=N price=150 volume=100 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=200 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=300 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=150.5 volume=250 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=151 volume=400 time=100000 cond=@ flags=16\n"
              "trade IBM center=N price=152 volume=1 time=100100 cond=@ flags=16\n");
  // Taken before the clock moves, so that the difference below shows exactly one further request.
  const size_t answered = m_server->GetAnsweredCount();
  // Just past the three-second wait. Moving the clock sends nothing by itself; the single timer
  // pass after it does.
  m_env.clock.AdvanceMs(3100);
  Tick(1);
  ASSERT_TRUE(RunUntil([&] { return !m_engine->GetAmbiguity().pending; }));
  EXPECT_EQ(answered + 1, m_server->GetAnsweredCount());
  EXPECT_EQ(5u, Bucket(100000));
  EXPECT_EQ(0u, Bucket(100100)) << "only the second in question is taken";
  EXPECT_EQ((std::vector<std::string>{"09:59:59 50    149.50", "10:00:00 100    150.00", "10:00:00 200    150.00",
                                      "10:00:00 300    150.00", "10:00:00 250    150.50", "10:00:00 400    151.00"}),
            Shown());
  EXPECT_EQ(1300u, m_engine->GetTotalVolume());
  double value = 50 * 149.5 + 600 * 150 + 250 * 150.5 + 400 * 151;
  EXPECT_NEAR(value / 1300, m_engine->GetVwap(), 1e-9);

  // A live print of a later second, a cancel and a correction.
  Publish("trade IBM center=N price=152 volume=10 time=100005 cond=@ flags=16");
  // The cancel names its print by time, price and volume. Three prints share 10:00:00 at 150, so
  // the volume of 300 is what singles out the row.
  Publish("cancel IBM center=N otime=100000 oprice=150 ovolume=300 ocenter=N ocond=@");
  Publish("correction IBM center=N price=151 volume=250 cond=@ otime=100000 oprice=150 ovolume=100 ocenter=N "
          "ocond=@");
  // The volume goes 1300, 1310, 1010, 1160, so the awaited total is reached only when the print,
  // the cancel and the correction have all been applied.
  ASSERT_TRUE(RunUntil([&] { return m_engine->GetTotalVolume() == 1310 - 300 - 100 + 250; }));
  Tick(1);
  // The cancelled row stays in the list, marked, though its volume no longer counts. The corrected
  // row keeps its place and shows the new size and price, 250 at 151.
  EXPECT_EQ((std::vector<std::string>{"09:59:59 50    149.50", "10:00:00 250 CXL/COR     151.00",
                                      "10:00:00 200    150.00", "10:00:00 300 CXLED     150.00",
                                      "10:00:00 250    150.50", "10:00:00 400    151.00", "10:00:05 10    152.00"}),
            Shown());
  value += 10 * 152 - 300 * 150 - 100 * 150 + 250 * 151;
  EXPECT_NEAR(value / 1160, m_engine->GetVwap(), 1e-9);
  EXPECT_EQ(3u, m_engine->GetRowsBySecond().size()) << "09:59:59, 10:00:00 and 10:00:05";
}

TEST_F(QuoteEnginesTimeAndSales, AHistoryCutShortIsMarkedAndTold) {
  StartServer("trade IBM center=N price=150 volume=100 time=101500 cond=@ flags=16\n"
              "trade IBM center=N price=150 volume=200 time=101502 code=250 cond=@ flags=16\n"
              "incomplete IBM\n");
  Show();
  Tick();
  ASSERT_TRUE(m_engine->IsLive());
  // Two trades and the marker, which is the newest row and so has index 0.
  ASSERT_EQ(3u, m_engine->GetListRowCount());
  const TimeAndSalesRow *marker = m_engine->GetListRow(0);
  EXPECT_TRUE(marker->Is(qel::ROW_MARKER));
  // The marker carries the time of the last print received, 10:15:02 with its code of 250 as the
  // milliseconds.
  EXPECT_EQ("10:15:02.250", marker->FormatColumn(0));
  EXPECT_EQ("Trade Query Resp Truncated", marker->FormatColumn(2));
  // The box writes the seconds without padding, 10:15:2, unlike the marker's own time column.
  EXPECT_EQ((std::vector<std::string>{"TimeAndSales - IBM: Historical trade query response size exceeded limit. "
                                      "Response was truncated at 10:15:2."}),
            m_view.boxes);
  // 100 and 200 only: the marker adds no volume.
  EXPECT_EQ(300u, m_engine->GetTotalVolume());

  // Live prints follow at once, without an overlap to settle.
  Publish("trade IBM center=N price=151 volume=5 time=101510 cond=@ flags=16");
  // Waits on the rows and not on the pending prints, since a live engine takes the print in
  // directly.
  ASSERT_TRUE(RunUntil([&] { return Bucket(101510) == 1; }));
  Tick(1);
  EXPECT_EQ(4u, m_engine->GetListRowCount());
  EXPECT_FALSE(m_engine->GetAmbiguity().pending);
  EXPECT_NEAR((100 * 150 + 200 * 150 + 5 * 151) / 305.0, m_engine->GetVwap(), 1e-9);
}

} // namespace
