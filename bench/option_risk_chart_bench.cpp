// One risk chart computation of an option position analytics window: the
// 351 points (three price curves of 100, three date curves of 10 and 21
// delta rows) of a customer's book in one underlying, 100 shares and 24
// strike rows over three expiries with calls and puts, each point the
// whole book valued on the 64-step lattice. It runs as the window runs it,
// four points a portion on the loop's message; the whole computation must
// stay well under a second. Each run checks that the curves were handed
// over whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/options/testing/FakeOptionChartSource.h"
#include "platform/core/Clock.h"

namespace {

void BM_RiskChartComputation(benchmark::State &state) {
  plat::FakeClock clock; // Monday 5 January 2026
  plat::ScopedClock scoped(clock);
  qel::FakeSecurities securities;
  securities.stocks = true;
  qel::FakeOptionAnalyticsHost host;
  host.securities = &securities;
  host.underlyings["XYZ"] = "XYZ";
  host.stockValues["XYZ"] = 1;
  qel::OptionSymbolDescriptions descriptions{host};
  qel::COptionPositions store{host, descriptions, "", 1000};
  store.SetInterestRatePoint(30, 4);
  store.SetInterestRatePoint(365, 4.5);
  store.Get_StockDividends("XYZ")->m_defaultVolatility = 28;
  qel::COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  entries->m_stockQuantity = 100;
  int n = 0;
  for (const char *expiry : {"MAR26", "JUN26", "JAN27"})
    for (int strike = 80; strike <= 115; strike += 5) {
      qel::CPositionEntry *row = entries->PositionEntry(std::string("XYZ_") + expiry + "_" + std::to_string(strike));
      row->m_callContracts = (n % 3) - 1 + 2;
      row->m_putContracts = -((n % 4) + 1);
      ++n;
    }
  entries->Recalculate(100);

  qel::FakeOptionChartSource source;
  source.price = 100;
  source.dividends.m_defaultVolatility = 28;
  source.value = [entries](double price, double shift, int32_t days, double &delta) {
    return entries->PositionValueAt(price, shift, days, delta);
  };
  qel::RecordingChartsDisplay display;
  qel::OptionChartComputation chart{source};
  chart.AttachCharts(display);
  int portions = 0;
  for (auto _ : state) {
    display.handed.clear();
    source.evaluations = 0;
    chart.ChartStep(true, false);
    portions = 0;
    while (display.handed.empty() && portions < 1000) {
      chart.ComputeChartData(false);
      ++portions;
    }
    benchmark::DoNotOptimize(display.handed);
  }
  if (display.handed.size() != 1 || portions != 88 || source.evaluations != 352 || chart.IsComputing()) {
    state.SkipWithError("the computation did not end with one whole hand-over");
    return;
  }
  const qel::OptionChartContent &content = display.handed[0];
  // A long book in calls and short in puts gains as the price rises.
  if (!(content.pricePoints[1][99].value > 0 && content.pricePoints[1][0].value < 0) ||
      !std::isfinite(content.deltaPoints[10].delta) || content.deltaPoints[10].delta <= 0) {
    state.SkipWithError("the curves are not those of the book");
    return;
  }
  state.counters["rows"] = static_cast<double>(entries->m_rows.size());
  state.counters["portions"] = portions;
}
BENCHMARK(BM_RiskChartComputation)->Unit(benchmark::kMillisecond);

} // namespace
