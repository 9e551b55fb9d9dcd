// A chart's data end to end on loopback, with the real encrypted logon and
// time driven by the platform clock: the chart loads today's intraday bars
// from the local generation-5 quote server through the time-and-sales
// service, follows the live trades into its bars, asks once for today's bars
// again when the trades pass the last history bar, and asks to be subscribed
// again on a cancel.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using qel::ChartData;
using qel::CTimeAndSalesProcessor;

// The chart's requests over the service, as the program asks them; the
// intraday requests are counted.
class LoopbackChartFeed final : public qel::ChartFeed {
public:
  explicit LoopbackChartFeed(CTimeAndSalesProcessor &processor) : m_program(processor) {}

  int RequestIntradayBars(std::string &requestId, const std::string &symbol, unsigned long days,
                          unsigned long barMinutes, dov::CTimeAndSalesClient *client) override {
    intradayRequests.push_back(days);
    return m_program.RequestIntradayBars(requestId, symbol, days, barMinutes, client);
  }
  int RequestDailyBars(std::string &requestId, const std::string &symbol, unsigned long days,
                       dov::CTimeAndSalesClient *client) override {
    return m_program.RequestDailyBars(requestId, symbol, days, client);
  }
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override {
    return m_program.SubscribeTrades(symbol, mask, client);
  }
  int SubscribeBestQuotes(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override {
    return m_program.SubscribeBestQuotes(symbol, mask, client);
  }
  void RemoveClient(dov::CTimeAndSalesClient *client) override { m_program.RemoveClient(client); }

  std::vector<unsigned long> intradayRequests;

private:
  qel::ProcessorChartFeed m_program;
};

class RecordingChartWindow final : public qel::ChartWindowPort {
public:
  int quoteLines = 0;
  std::vector<qel::ChartModel> shown;
  void UpdateQuoteLine() override { ++quoteLines; }
  void ShowChart(const qel::ChartModel &model) override { shown.push_back(model); }
};

class QuoteEnginesChartTest : public ::testing::Test {
protected:
  QuoteEnginesChartTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    // Tuesday 27 January 2026, 10:40 in New York.
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 1;
    utc.wDay = 27;
    utc.wHour = 15;
    utc.wMinute = 40;
    m_env.clock.SetUtc(utc);
  }
  ~QuoteEnginesChartTest() override {
    m_chart.reset();
    m_feed.reset();
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  void Start(const std::string &history) {
    qel::tools::QuoteServer5Options options;
    m_server = std::make_unique<qel::tools::QuoteServer5>(options);
    ASSERT_NO_FATAL_FAILURE(testkit::AdmitStationToServer5(*m_server, m_env));
    std::string error;
    const std::string path = m_env.File("history.txt");
    std::ofstream(path) << history;
    ASSERT_LT(0, m_server->LoadHistoryFile(path, error)) << error;
    ASSERT_EQ(0, m_server->Start(0));
    m_processor = testkit::ConnectTimeAndSales(m_host, *m_server);
    ASSERT_TRUE(RunUntil([&] { return testkit::ReadyForIbm(*m_processor); }));
    m_feed = std::make_unique<LoopbackChartFeed>(*m_processor);
    m_chart = std::make_unique<ChartData>(m_window);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  void Publish(const std::string &line) { ASSERT_TRUE(m_server->Publish(line)) << line; }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeTimeAndSalesHost m_host;
  std::unique_ptr<qel::tools::QuoteServer5> m_server;
  std::unique_ptr<CTimeAndSalesProcessor> m_processor;
  std::unique_ptr<LoopbackChartFeed> m_feed;
  RecordingChartWindow m_window;
  std::unique_ptr<ChartData> m_chart;
};

TEST_F(QuoteEnginesChartTest, IntradayBarsLoadThenLiveTradesKeepTheChartCurrent) {
  // Today's minutes: open, close, high, low, volume, traded value; the
  // server joins them into 5-minute bars (09:30 of two minutes).
  Start("number IBM 20260127\n"
        "interval IBM key=570 p1=20 p2=20.5 p3=21.5 p4=19 c1=60 c2=2 extra=1230\n"
        "interval IBM key=571 p1=20.5 p2=21 p3=22 p4=20 c1=40 c2=1 extra=820\n"
        "interval IBM key=575 p1=21 p2=22 p3=23 p4=20 c1=200 c2=4 extra=4300\n"
        "interval IBM key=540 p1=20 p2=21 p3=22 p4=19 c1=100 c2=3 extra=2050\n");
  qel::ChartSettings settings;
  settings.range = qel::kChartIntraDay;
  settings.barMinutes = 5;
  settings.indicators[qel::kChartVwap] = true;
  m_chart->Configure(settings);
  int months = 0;
  ASSERT_EQ(0, m_chart->Subscribe(m_feed.get(), "IBM", 1024, months));
  ASSERT_TRUE(RunUntil([&] { return m_chart->IsHistoryComplete(); }));
  ASSERT_EQ(1u, m_window.shown.size());
  const qel::ChartModel &history = m_window.shown[0];
  ASSERT_EQ(2u, history.PointCount()) << "9:00 lies before the trading window";
  EXPECT_EQ((std::vector<double>{22, 23}), history.values[0]);
  EXPECT_EQ((std::vector<double>{100, 200}), history.values[history.VolumeSubset()]);
  EXPECT_DOUBLE_EQ((2050.0 + 4300) / 300, history.values[4][1]);
  EXPECT_EQ("01/27/26", history.pointLabels[0]);
  EXPECT_EQ(93559u, m_chart->CatchUpThreshold());
  ASSERT_TRUE(RunUntil([&] { return m_processor->GetClientMask("IBM", m_chart.get()) != 0; }));

  // A print in the 10:35 bar opens it and redraws; the next one joins it.
  // Being later than the last history bar, the first asks once for today's
  // bars again; their completion ends the catch-up.
  Publish("trade IBM center=N price=30 volume=100 time=103712 flags=16");
  ASSERT_TRUE(RunUntil([&] { return m_window.shown.size() == 2; }));
  EXPECT_EQ(3u, m_window.shown[1].PointCount());
  EXPECT_EQ((std::vector<unsigned long>{2, 1}), m_feed->intradayRequests);
  Publish("trade IBM center=N price=31.5 volume=200 time=103800 flags=16");
  Publish("trade IBM center=N price=99 volume=200 time=103900");
  ASSERT_TRUE(RunUntil([&] { return m_chart->DisplayBars().at(635).volume == 300; }));
  ASSERT_TRUE(RunUntil([&] { return m_window.shown.size() == 3 && m_chart->CatchUpThreshold() == 0; }));
  const qel::ChartBar &live = m_chart->DisplayBars().at(635);
  EXPECT_EQ(31.5, live.high);
  EXPECT_EQ(30, live.low);
  EXPECT_EQ(31.5, live.close);
  EXPECT_EQ(30 * 100 + 31.5 * 200, live.tradedValue);
  EXPECT_EQ(3u, m_window.shown[2].PointCount());
  EXPECT_EQ((std::vector<unsigned long>{2, 1}), m_feed->intradayRequests) << "one catch-up only";

  // A cancel asks the window to subscribe again.
  EXPECT_FALSE(m_chart->TakePendingResubscribe());
  Publish("cancel IBM center=N total=5000 oprice=30 ovolume=100 ocond=@");
  ASSERT_TRUE(RunUntil([&] { return m_chart->TakePendingResubscribe(); }));
}

} // namespace
