/*
 * Opens the option risk charts on a position valued by a closed formula. The source supplies
 * values to the chart computation, and the computation is called back through the source when a
 * refresh is wanted. Both live in one static owner and outlast any single window, so each opening
 * has to detach the earlier charts before attaching its own.
 */
#include "tools/window-gallery/RiskChartPages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/positions/options/OptionChartData.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

namespace qel::gallery {

namespace {

// 200 shares of a stock at 100 and ten long straddles struck at 100: the
// value rises with either move, with volatility, and falls with time.
class StandInOptionChartSource final : public OptionChartSource {
public:
  // The same 30 percent that ChartPositionValueAt takes as its base volatility; change them
  // together.
  StandInOptionChartSource() { m_dividends.m_defaultVolatility = 30; }
  std::string ChartUnderlying() override { return "IBM"; }
  std::string ChartOptionCustomer() override { return "ACCT1"; }
  std::string ChartEquityCustomer() override { return "ACCT1"; }
  double ChartModelPrice() override { return 100; }
  C_Dividends *ChartDividends() override { return &m_dividends; }
  // At price 100 with no shift on day 0, the spread is 100 * 0.3 * sqrt(30 / 365), about 8.60, the
  // straddle about 6.88 and the result about 26,880 with a delta of 200. The factor 1000 is ten
  // straddles of 100 shares.
  double ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset, double &delta) override {
    const double volatility = (30 + volatilityShift) / 100;
    // Time stops at one day, so offsets of 29 and beyond give the same value. This keeps the
    // spread from reaching zero through time, which would make the delta 0 / 0 at a price of 100.
    const double years = std::max(1.0, 30.0 - dayOffset) / 365;
    const double spread = price * volatility * std::sqrt(years);
    const double move = price - 100;
    // A straddle's value is about 0.8 of the spread at the money and its
    // intrinsic value far from it.
    const double straddle = std::sqrt(move * move + 0.64 * spread * spread);
    // Far above 100 the delta approaches 200 + 1000 = 1200, far below it 200 - 1000 = -800.
    delta = 200 + 1000 * move / straddle;
    return 200 * price + 1000 * straddle;
  }
  int32_t GetVolatilityStep() override { return m_step; }
  void SetVolatilityStep(int32_t step) override { m_step = step; }
  void PostChartStep() override {}
  void RefreshForCharts() override {
    if (m_chart)
      m_chart->ChartStep(true, true);
  }
  void SetChart(OptionChartComputation *chart) { m_chart = chart; }

private:
  C_Dividends m_dividends;
  int32_t m_step = 1;
  OptionChartComputation *m_chart = nullptr;
};

// The source is declared first because the computation is constructed from it. The link back is
// set in the constructor body, when both members exist.
struct StandInRiskChartOwner {
  StandInRiskChartOwner() { source.SetChart(&chart); }
  StandInOptionChartSource source;
  OptionChartComputation chart{source};
};

StandInRiskChartOwner &RiskChartOwner() {
  static StandInRiskChartOwner owner;
  return owner;
}

} // namespace

std::vector<Entry> RiskChartEntries() {
  return {
      {"option-risk-charts", COptionAnalyticsChartsDlg::kIdd, "COptionAnalyticsChartsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInRiskChartOwner &owner = RiskChartOwner();
         // The computation may still hold charts from an earlier opening, so they are closed
         // first. The step comes last, so that its curves reach the newly attached window.
         owner.chart.CloseCharts();
         auto *window = new COptionAnalyticsChartsDlg(s, &owner.chart);
         owner.chart.AttachCharts(*window);
         owner.chart.ChartStep(true, true);
         return window;
       }},
  };
}

} // namespace qel::gallery
