// The risk charts' numbers on the trading day's station: an analytics
// window's 62-bar history of its underlying from the generation-5 quote
// server gives the underlying's volatility, and the chart computation over
// the option position store's book, four points a turn of the station's
// loop, hands the charts curves spread by that volatility.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionVolatilityHistory.h"
#include "app/positions/options/testing/FakeOptionChartSource.h"
#include "platform/loop/MessageLoop.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"

namespace {

// Each test starts on a trader day that is already past its startup mode, with a quote area that
// can serve a prepared history. The data then runs in one direction: closes written to a file come
// back through the time and sales processor, the resulting volatility lands in the store's
// dividends entry and in a step callback, and both feed the chart computation. Expected figures
// are worked out again from the same closes, so the history must be answered before the chart
// inputs are filled in.
class OptionRiskCharts : public ::testing::Test {
protected:
  void SetUp() override {
    m_areas.push_back(std::make_unique<day::DayQuotes>());
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay());
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_TRUE(m_station.RunUntil([&] { return !Doc().Router().IsStartupMode(); }, 60'000));
  }
  qel::CBarDoc &Doc() { return *m_station.Document(); }
  qel::COptionPositions &Store() { return *Doc().Modules().Find<qel::COptionPositions>(); }

  // Declared before the station, which is given a pointer to this vector, so that it is destroyed
  // after the station.
  std::vector<std::unique_ptr<day::DayArea>> m_areas;
  day::DayStation m_station{"20260105"};
};

TEST_F(OptionRiskCharts, HistoryVolatilitySpreadsTheCurvesComputedOnTheLoop) {
  // 62 daily closes that swing by 1 % and 2 % in turn around 100.
  std::vector<double> closes;
  std::string history;
  for (int i = 0; i < 62; ++i) {
    // The factor 2 falls on every third day: the closes start 98, 101, 99, 102, 99, 101 and then
    // repeat.
    closes.push_back(100 * (1 + (i % 2 ? 0.01 : -0.01) * (i % 3 ? 1 : 2)));
    const std::string p = std::to_string(closes.back());
    history += "interval DEF key=" + std::to_string(i + 1) + " p1=" + p + " p2=" + p + " p3=" + p + " p4=" + p +
               " c1=10 c2=1000\n";
  }
  const std::string path = m_station.Env().File("def-history.txt");
  std::ofstream(path) << history;
  ASSERT_EQ(static_cast<day::DayQuotes &>(*m_areas[0]).LoadHistoryFile(path), "");
  qel::CTimeAndSalesProcessor *timeAndSales = Doc().Quotes().TimeAndSales();
  ASSERT_NE(timeAndSales, nullptr);
  // The request below needs a connected processor, so the loop runs until the link is up.
  ASSERT_TRUE(m_station.RunUntil([&] { return timeAndSales->IsConnected(); }, 30'000));

  int32_t step = 0;
  qel::OptionVolatilityHistory bars(Store(), [&](int32_t s) { step = s; });
  ASSERT_TRUE(bars.Request(timeAndSales, "DEF"));
  EXPECT_EQ(step, 2) << "23 % is assumed until the answer";
  // The pending request empties once the history has been answered; only then are the stored
  // volatility and the step final.
  ASSERT_TRUE(m_station.RunUntil([&] { return bars.PendingRequest().empty(); }, 30'000));
  double sum = 0, squares = 0;
  for (size_t i = 1; i < closes.size(); ++i) {
    const double r = std::log(closes[i] / closes[i - 1]);
    sum += r;
    squares += r * r;
  }
  // 62 closes give 61 log returns; the sample variance divides by 60, is annualised over 252
  // trading days and ends up in percent.
  const double n = static_cast<double>(closes.size() - 1);
  const double volatility = std::sqrt((squares - sum * sum / n) / (n - 1) * 252) * 100;
  qel::C_Dividends *dividends = Store().FindStockDividends("DEF");
  ASSERT_NE(dividends, nullptr);
  EXPECT_NEAR(dividends->m_defaultVolatility, volatility, 1e-6);
  EXPECT_EQ(step, qel::VolatilityStepFor(volatility));

  // The customer's 100 shares, valued by the store.
  Store().SetInterestRatePoint(30, 4);
  Store().SetInterestRatePoint(365, 4.5);
  qel::COptionPositionEntries *entries = Store().CustOptionPositions("ACC1")->OptionPositionEntries("DEF");
  ASSERT_NE(entries, nullptr);
  entries->m_stockQuantity = 100;
  entries->Recalculate(100);

  qel::FakeOptionChartSource window;
  window.underlying = "DEF";
  window.customer = window.equityCustomer = "ACC1";
  window.price = 100;
  window.dividends = *dividends;
  window.volatilityStep = step;
  // The chart values the position through the store's own entry, so the entry must outlive the
  // computation; delta is handed back by reference.
  window.value = [entries](double price, double shift, int32_t days, double &delta) {
    return entries->PositionValueAt(price, shift, days, delta);
  };
  qel::RecordingChartsDisplay charts;
  qel::OptionChartComputation chart{window};
  ASSERT_TRUE(chart.AttachCharts(charts));
  // Each portion is a message of its own on the station's loop, as the
  // window's 0x8226 is; the window posts one more while one is under way.
  plat::MessageLoop *loop = plat::GetLoop();
  // Declared ahead of the window because the handler captures it by reference and posts to it,
  // while its value is known only after CreateWindow returns.
  plat::WindowId owner = 0;
  owner = loop->CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) -> plat::LResult {
    if (message == qel::kChartStepMessage) {
      chart.ComputeChartData(false);
      // Reposting only while computing lets the chain of messages end by itself after the last
      // portion.
      if (chart.IsComputing())
        loop->PostMessage(owner, qel::kChartStepMessage, 0, 0);
    }
    return 0;
  });
  ASSERT_NE(owner, 0u);
  // The fake window just counts the post asked for here, so the test puts the matching first
  // message on the loop itself.
  chart.ChartStep(true, false);
  ASSERT_EQ(window.posts, 1);
  loop->PostMessage(owner, qel::kChartStepMessage, 0, 0);
  ASSERT_TRUE(m_station.RunUntil([&] { return !charts.handed.empty(); }, 30'000));
  ASSERT_EQ(charts.handed.size(), 1u);
  const qel::OptionChartContent &c = charts.handed[0];
  // The daily volatility as a fraction, times 13, is the half-width of the price range. At 23 % it
  // would be about 0.188, giving prices from about 81.2 to 118.5; the 100 points step by 0.02 of
  // it, so the last stops at 0.98.
  const double l = volatility / (100 * std::sqrt(252.0)) * 13;
  EXPECT_NEAR(c.pricePoints[1][0].price, 100 * (1 - l), 1e-9);
  EXPECT_NEAR(c.pricePoints[1][99].price, 100 * (1 + 0.98 * l), 1e-9);
  // Shares have no volatility of their own, so every curve is the same straight line: a price of
  // 90 gives -1000.
  for (size_t j = 0; j < qel::kChartCurves; ++j)
    for (size_t k = 0; k < qel::kChartPricePoints; k += 11)
      EXPECT_NEAR(c.pricePoints[j][k].value, 100 * (c.pricePoints[j][k].price - 100), 1e-6) << j << " " << k;
  EXPECT_EQ(c.datePoints[1][0].date, 260105);
  EXPECT_DOUBLE_EQ(c.deltaPoints[10].delta, 100);
  EXPECT_DOUBLE_EQ(c.datePoints[2][9].value, 0) << "shares do not age";
  EXPECT_EQ(c.volatilityStep, step);
  EXPECT_FALSE(chart.IsComputing());
  // The handler refers to locals of this test, so the window goes before they do.
  loop->DestroyWindow(owner);
  m_station.EndStation();
}

} // namespace
