// The strategies' time-and-sales history against the local generation-5
// quote server on loopback, on the platform's virtual clock: a day's trades
// and quotes arrive in the symbol's record and the completion ends its busy
// time; a request the server never answers is given up after two minutes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using qel::Strategy_TnS_Security;

// The station's clock starts on Monday 2026-01-05 at 09:30 in New York.
constexpr int32_t kHistoryToday = 20260105;

class StrategyFrameworkHistoryTest : public ::testing::Test {
protected:
  StrategyFrameworkHistoryTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~StrategyFrameworkHistoryTest() override {
    m_client.reset();
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  // The server with IBM's day, the processor connected to it and the
  // strategies' client on that processor.
  void Start(const std::string &moreHistory = "") {
    m_server = std::make_unique<qel::tools::QuoteServer5>(qel::tools::QuoteServer5Options{});
    ASSERT_NO_FATAL_FAILURE(testkit::AdmitStationToServer5(*m_server, m_env));
    std::string error;
    const std::string history = m_env.File("history.txt");
    std::ofstream(history) << "# IBM's day: its answers are dated\n"
                              "number IBM 20260105\n"
                              "trade IBM center=N price=150 volume=100 time=93500 flags=16\n"
                              "trade IBM center=N price=150.25 volume=200 time=100000 flags=16\n"
                              "trade IBM center=N price=150.5 volume=300 time=103000 flags=16\n"
                              "trade IBM center=N price=151 volume=50 time=103000\n"
                              "best IBM center=Q price=150.2 size=3 price2=150.3 size2=4 time=93000\n"
                              "# GE's answers carry only the server's running number\n"
                              "trade GE center=N price=20 volume=700 time=100000 flags=16\n"
                              "best GE center=Q price=19.9 size=1 price2=20.1 size2=1 time=93000\n"
                           << moreHistory;
    ASSERT_LT(0, m_server->LoadHistoryFile(history, error)) << error;
    ASSERT_EQ(0, m_server->Start(0));
    m_processor = testkit::ConnectTimeAndSales(m_tsHost, *m_server);
    ASSERT_TRUE(RunUntil([&] { return testkit::ReadyForIbm(*m_processor); }));
    m_client = std::make_unique<qel::Strategy_TimeAndSales>(m_processor.get(), m_host);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, virtualMs > 10000 ? 100 : 5);
  }
  bool Logged(const std::string &text) const { return m_trace.Has(text); }

  testkit::StationEnv m_env;
  dov::ScopedTraceLines m_trace;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  qel::FakeTimeAndSalesHost m_tsHost;
  qel::FakeStrategyStation m_host;
  std::unique_ptr<qel::tools::QuoteServer5> m_server;
  std::unique_ptr<qel::CTimeAndSalesProcessor> m_processor;
  std::unique_ptr<qel::Strategy_TimeAndSales> m_client;
};

TEST_F(StrategyFrameworkHistoryTest, TheDaysTradesArriveAndTheCompletionEndsBusy) {
  Start();
  Strategy_TnS_Security *ibm = m_client->RequestSalesDetail("IBM", 93000, 110000, false, 'B', 150.25);
  ASSERT_NE(nullptr, ibm);
  EXPECT_TRUE(ibm->IsBusy());
  EXPECT_EQ(nullptr, m_client->RequestSalesDetail("IBM", 93000, 110000, false, 'B', 150.25)) << "one at a time";
  ASSERT_TRUE(RunUntil([&] { return !ibm->IsBusy(); }));
  EXPECT_TRUE(m_client->m_Requests.empty());
  EXPECT_EQ(kHistoryToday, ibm->m_Today);

  {
    qel::Strategy_TnS_Day *day = ibm->GetDay(kHistoryToday);
    EXPECT_EQ(100, day->m_Seconds[2100].m_Volume);
    EXPECT_EQ(200, day->m_Seconds[3600].m_Volume);
    EXPECT_EQ(300, day->m_Seconds[5400].m_Volume) << "the print that does not count stays out";
    EXPECT_EQ(300, day->m_Seconds[5400].m_OutsideLimitVolume) << "a buy limited to 150.25";
    EXPECT_EQ(300, day->m_IneligibleVolume);
    day->BuildCumulative();
    EXPECT_EQ(600, day->m_Seconds[26999].m_CumulativeVolume);
  }
  ASSERT_EQ(3u, ibm->m_PriceLevels.size());
  EXPECT_EQ(100, ibm->m_PriceLevels.at(15000).m_TotalQuantity);
  EXPECT_EQ(200, ibm->m_PriceLevels.at(15025).m_TotalQuantity);
  EXPECT_EQ(300, ibm->m_PriceLevels.at(15050).m_TotalQuantity);

  // The history request brings the dated best quotes.
  m_client->RequestHistory("IBM");
  ASSERT_TRUE(RunUntil([&] { return !ibm->IsBusy(); }));
  EXPECT_EQ(2, ibm->m_QuoteCount);
  EXPECT_FLOAT_EQ(150.2f, ibm->GetDay(kHistoryToday)->m_Seconds[1800].m_AskPrice);
  EXPECT_EQ(4u, ibm->GetDay(kHistoryToday)->m_Seconds[1800].m_BidSize);

  // Answers that name no date: a one-day request files under its own day,
  // one that spans days is logged and not filed; both complete.
  Strategy_TnS_Security *ge = m_client->RequestSalesDetail("GE", 93000, 110000, false, 0, 0);
  m_client->RequestHistory("GE");
  ASSERT_TRUE(RunUntil([&] { return !ge->IsBusy(); }));
  EXPECT_EQ(700, ge->GetDay(kHistoryToday)->m_Seconds[3600].m_Volume);
  EXPECT_EQ(0, ge->m_QuoteCount);
  EXPECT_TRUE(Logged("names no date")) << "the quotes of the spanning request";
}

TEST_F(StrategyFrameworkHistoryTest, ARequestTheServerNeverAnswersExpiresAfterTwoMinutes) {
  Start();
  // The server dies with the query on its way: no answer ever comes.
  Strategy_TnS_Security *ibm = m_client->RequestSalesDetail("IBM", 93000, 110000, false, 0, 0);
  ASSERT_NE(nullptr, ibm);
  m_server->Kill();
  const uint64_t asked = m_loop.NowMs();
  // The strategy manager's tick runs the expiry.
  ASSERT_TRUE(RunUntil(
      [&] {
        m_client->ExpireStaleRequests();
        return !ibm->IsBusy();
      },
      200000));
  const uint64_t waited = m_loop.NowMs() - asked;
  EXPECT_GE(waited, 120000u);
  EXPECT_LT(waited, 121000u);
  EXPECT_TRUE(m_client->m_Requests.empty());
  EXPECT_TRUE(Logged("had no answer in 120 seconds"));
  // The record is free again: a new sales detail may be asked.
  EXPECT_EQ(ibm, m_client->RequestSalesDetail("IBM", 93000, 110000, false, 0, 0));
}

// The history request asks by count for days of one-minute bars: the server
// answers with the bars of each day under its date, which the record files
// by day and minute (volume, traded value, low, high, close).
TEST_F(StrategyFrameworkHistoryTest, TheHistoryRequestBringsTheBarsOfEachDay) {
  Start("number MSFT 20251230\n"
        "interval MSFT key=570 p1=40 p2=41 p3=42 p4=39 c1=1000 c2=5 extra=40500\n"
        "interval MSFT key=571 p1=41 p2=41.5 p3=41.5 p4=41 c1=500 c2=2 extra=20600\n"
        "number MSFT 20251231\n"
        "interval MSFT key=570 p1=42 p2=43 p3=44 p4=41 c1=2000 c2=7 extra=85000\n");
  Strategy_TnS_Security *msft = m_client->RequestHistory("MSFT");
  ASSERT_TRUE(RunUntil([&] { return !msft->IsBusy(); }));
  ASSERT_EQ(2u, msft->m_IntervalDays.size());
  const qel::Strategy_TnS_IntervalDay &first = *msft->m_IntervalDays.at(20251230);
  EXPECT_EQ(2, first.m_Count);
  const qel::Strategy_TnS_Interval &open = first.m_Intervals[30]; // 09:30
  EXPECT_EQ(1000, open.m_Volume);
  EXPECT_FLOAT_EQ(40500.0f, open.m_Money);
  EXPECT_FLOAT_EQ(39.0f, open.m_Low);
  EXPECT_FLOAT_EQ(42.0f, open.m_High);
  EXPECT_FLOAT_EQ(41.0f, open.m_Last);
  EXPECT_EQ(500, first.m_Intervals[31].m_Volume);
  EXPECT_EQ(2000, msft->m_IntervalDays.at(20251231)->m_Intervals[30].m_Volume);
}

} // namespace
