/*
 * Checks the chart computation against a fake source whose position value is a plain formula, so
 * expected points can be worked out by hand. A test attaches a recording display, calls ChartStep,
 * and then either finds the curves handed over at once or calls ComputeChartData portion by
 * portion in place of the owner's message loop. Counters in the source (evaluations, posts,
 * refreshes) show how much work was done and when. For a price move x, a volatility shift v and d
 * days, the expected change in value is 100x + 2x*x + 30v - 5d.
 */
#include "app/positions/options/OptionChartData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/positions/options/testing/FakeOptionChartSource.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

class OptionChartDataTest : public ::testing::Test {
protected:
  OptionChartDataTest() {
    // 15:00 UTC on 30 January 2024: 10:00 in New York, two days before the
    // month turns.
    clock.SetUtc(plat::SystemTime{.wYear = 2024, .wMonth = 1, .wDay = 30, .wHour = 15});
    // At 23 the volatility step comes out as 2; a test that needs another step sets its own
    // volatility before ChartStep.
    source.dividends.m_defaultVolatility = 23;
  }
  // Runs portions as the owner's loop would, until the hand-over; answers
  // how many portions it took.
  int RunPortions() {
    // The loop stops at the first hand-over, so display.handed must be empty beforehand or the
    // answer is 0. The bound of 1000, far above the 88 portions of a full run, lets later checks
    // fail instead of hanging when no curves arrive.
    int portions = 0;
    while (display.handed.empty() && portions < 1000) {
      chart.ComputeChartData(false);
      ++portions;
    }
    return portions;
  }

  // The order of the members matters: they are destroyed in reverse, so the computation goes first
  // and can still close the display that a test left attached.
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  FakeOptionChartSource source;
  RecordingChartsDisplay display;
  OptionChartComputation chart{source};
};

// With a price of 100 the curve starts at 100 * (1 - l) and climbs in steps of 2l, so its last
// point is one step short of the upper edge. For l = 0.1 that is 90 + 99 * 0.2 = 109.8, not 110.
TEST_F(OptionChartDataTest, PriceRangeFollowsVolatilityAndZoom) {
  struct Case {
    double volatility;
    int32_t zoom;
    double first, last; // percent of the price
    int32_t step;
  };
  const Case cases[] = {{23, 13, 81.16, 118.46, 2}, // l = 23 / (100 sqrt 252) * 13, about 0.1884
                        {400, 13, 1, 197.02, 10},   // l above 0.99 is held at 0.99
                        {0, 13, 90, 109.8, 1},      // no volatility: l = 0.1
                        {23, 1, 98.55, 101.42, 2},  // the narrowest zoom
                        {150, 13, 1, 197.02, 10}};  // well over 0.99 too
  for (const Case &c : cases) {
    // Fresh objects for each case, so no step or progress carries over. The display is declared
    // before the computation, whose destructor closes it.
    FakeOptionChartSource caseSource;
    caseSource.dividends.m_defaultVolatility = c.volatility;
    RecordingChartsDisplay caseDisplay;
    OptionChartComputation computation{caseSource};
    ASSERT_TRUE(computation.AttachCharts(caseDisplay));
    computation.SetChartZoomFactor(c.zoom);
    computation.ChartStep(true, true);
    ASSERT_EQ(caseDisplay.handed.size(), 1u) << c.volatility;
    const OptionChartContent &content = caseDisplay.handed[0];
    EXPECT_NEAR(content.pricePoints[1][0].price, c.first, 0.01) << c.volatility;
    EXPECT_NEAR(content.pricePoints[1][99].price, c.last, 0.01) << c.volatility;
    // The expected steps agree with a tenth of the volatility cut to a whole number and held
    // between 1 and 10: 23 gives 2, 150 is held at 10, and 0 is raised to 1.
    EXPECT_EQ(content.volatilityStep, c.step) << c.volatility;
    EXPECT_EQ(caseSource.volatilityStep, c.step);
    // The delta rows run from 90 % in 21 steps of 0.2 / 21 of the price.
    EXPECT_NEAR(content.deltaPoints[0].price, 90, 1e-9);
    // Twenty steps of 20 / 21 end near 109.05; the edge at 110 is not a point.
    EXPECT_NEAR(content.deltaPoints[20].price, 90 + 20 * 20.0 / 21, 1e-9);
  }
}

TEST_F(OptionChartDataTest, PointsAreValueChangesAtTheThreeVolatilitiesAndTheDays) {
  source.dividends.m_defaultVolatility = 35; // step 3
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.ChartStep(true, true);
  ASSERT_EQ(display.handed.size(), 1u);
  const OptionChartContent &c = display.handed[0];
  EXPECT_EQ(c.underlying, "XYZ");
  EXPECT_EQ(c.customer, "ACC1");
  EXPECT_DOUBLE_EQ(c.price, 100);
  EXPECT_EQ(c.volatilityStep, 3);
  // The base is the value at today's price, volatility and date: the middle
  // curve's change at the price is 0, the outer ones are shifted by the step.
  for (int j = 0; j < kChartCurves; ++j) {
    // Point 50 lies halfway through the 100 steps, at the price of 100 up to rounding. The price
    // terms vanish there and the curves give -90, 0 and 90.
    const ChartPricePoint &p = c.pricePoints[static_cast<size_t>(j)][50];
    const double expected = 100 * (p.price - 100) + 2 * (p.price - 100) * (p.price - 100) + 30 * 3 * (j - 1);
    EXPECT_NEAR(p.value, expected, 1e-9) << j;
    // Four days on at an unchanged price cost 4 * 5 = 20, so the three curves give -110, -20 and
    // 70.
    EXPECT_NEAR(c.datePoints[static_cast<size_t>(j)][4].value, 90 * (j - 1) - 5 * 4, 1e-9) << j;
  }
  // The dates must be counted on the calendar: 240131 is followed by 240201, where adding to the
  // number itself would give 240132.
  const int32_t dates[] = {240130, 240131, 240201, 240202, 240203, 240204, 240205, 240206, 240207, 240208};
  for (int d = 0; d < kChartDatePoints; ++d)
    EXPECT_EQ(c.datePoints[2][static_cast<size_t>(d)].date, dates[d]) << d;
  // The delta is the slope of the value formula, 100 + 4x; at a price of 90 that is 60.
  EXPECT_NEAR(c.deltaPoints[0].delta, 100 + 4 * -10, 1e-9);
  // 3 * 100 price points, 3 * 10 date points and 21 delta points make the 351.
  EXPECT_EQ(source.evaluations, 1 + 351) << "the base value, then every point once";
  EXPECT_FALSE(chart.IsComputing()) << "the hand-over clears the progress";
}

TEST_F(OptionChartDataTest, DayOffsetMovesTheWholeComputation) {
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.SetChartDayOffset(5);
  chart.ChartStep(true, true);
  ASSERT_EQ(display.handed.size(), 1u);
  const OptionChartContent &c = display.handed[0];
  // The base value stays at today, so five days at 5 a day show up as -25. A base that moved with
  // the offset would cancel them out.
  EXPECT_NEAR(c.pricePoints[1][0].value,
              100 * (c.pricePoints[1][0].price - 100) + 2 * std::pow(c.pricePoints[1][0].price - 100, 2) - 25, 1e-9);
  EXPECT_NEAR(c.datePoints[1][0].value, -25, 1e-9);
  EXPECT_EQ(c.datePoints[1][0].date, 240130) << "the dates still start today";
}

TEST_F(OptionChartDataTest, PortionsOfFourGiveTheSameCurvesAsOneGo) {
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.ChartStep(true, true);
  ASSERT_EQ(display.handed.size(), 1u);
  // A copy, not a reference, because the record it comes from is cleared next.
  const OptionChartContent whole = display.handed[0];
  display.handed.clear();

  source.evaluations = 0;
  chart.ChartStep(true, false);
  EXPECT_EQ(source.posts, 1) << "the first portion is posted, not run";
  EXPECT_FALSE(chart.IsPending());
  EXPECT_FALSE(chart.IsComputing()) << "no point is done before the first portion";
  chart.ComputeChartData(false);
  // The first portion also takes the base value, which does not count towards its four points.
  EXPECT_EQ(source.evaluations, 1 + 4);
  EXPECT_TRUE(chart.IsComputing());
  EXPECT_EQ(chart.Data().m_pricePoint, 4);
  // The portion already run above is added. 351 / 4 is 87.75, hence 87 full portions and a last
  // one of three points.
  const int portions = 1 + RunPortions();
  EXPECT_EQ(portions, 88) << "351 points, four at a time";
  EXPECT_EQ(source.evaluations, 1 + 351);
  ASSERT_EQ(display.handed.size(), 1u);
  EXPECT_EQ(display.handed[0], whole);
  EXPECT_FALSE(chart.IsComputing());
}

// Goes through the flags of ChartStep: with neither the request is only marked as pending,
// startChart alone posts a portion unless a run is under way, and chartNow drops the run and
// computes whole.
TEST_F(OptionChartDataTest, RunningComputationIsNotRestartedUnlessAskedAtOnce) {
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.ChartStep(false, false);
  EXPECT_TRUE(chart.IsPending()) << "a refresh without startChart only marks it";
  chart.ChartStep(true, false);
  chart.ComputeChartData(false);
  ASSERT_TRUE(chart.IsComputing());
  const int32_t point = chart.Data().m_pricePoint;
  chart.ChartStep(true, false);
  EXPECT_TRUE(chart.IsPending());
  EXPECT_EQ(chart.Data().m_pricePoint, point) << "the running one goes on";
  EXPECT_EQ(source.posts, 1);
  chart.ChartStep(true, true);
  EXPECT_FALSE(chart.IsPending());
  EXPECT_EQ(display.handed.size(), 1u) << "at once: reset and computed whole";
}

TEST_F(OptionChartDataTest, ClosingTheChartsMidWayStopsWithoutALateDraw) {
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.SetChartDayOffset(3);
  chart.ChartStep(true, false);
  chart.ComputeChartData(false);
  chart.ComputeChartData(false);
  ASSERT_TRUE(chart.IsComputing());
  // The call the charts window makes when it goes. Clearing the progress is what turns the
  // portions still queued into calls without effect.
  chart.DetachCharts(display);
  EXPECT_EQ(chart.Charts(), nullptr);
  EXPECT_EQ(chart.GetChartDayOffset(), 0);
  EXPECT_FALSE(chart.IsComputing());
  const int evaluations = source.evaluations;
  for (int i = 0; i < 100; ++i)
    chart.ComputeChartData(false); // the posts already on the loop
  EXPECT_EQ(source.evaluations, evaluations);
  EXPECT_TRUE(display.handed.empty());
  chart.ChartStep(true, true);
  EXPECT_TRUE(display.handed.empty()) << "no charts, no chart step";
}

TEST_F(OptionChartDataTest, ChangedChoicesResetTheDataAndTheNextStepStartsAfresh) {
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.ChartStep(true, false);
  chart.ComputeChartData(false);
  ASSERT_TRUE(chart.IsComputing());
  // The customer changes between two portions. Going on would mix the points of two customers in
  // one set of curves, so the next portion must drop what it has.
  source.customer = "ACC2";
  chart.ComputeChartData(false);
  EXPECT_FALSE(chart.IsComputing());
  EXPECT_EQ(chart.Data().m_content.customer, "");
  EXPECT_DOUBLE_EQ(chart.Data().m_content.pricePoints[0][0].price, 0) << "the points went with the texts";
  // After the reset there is no run to continue; a portion hands over nothing until ChartStep
  // starts one.
  chart.ComputeChartData(false);
  EXPECT_TRUE(display.handed.empty());
  chart.ChartStep(true, false);
  RunPortions();
  ASSERT_EQ(display.handed.size(), 1u);
  EXPECT_EQ(display.handed[0].customer, "ACC2");
}

TEST_F(OptionChartDataTest, OwnerKeepsOneChartsWindowAndClosesItWhenItGoes) {
  RecordingChartsDisplay other;
  {
    // The inner scope runs the destructor while both displays still exist to record whether they
    // were closed.
    OptionChartComputation owner{source};
    owner.SetChartDayOffset(4);
    ASSERT_TRUE(owner.AttachCharts(display));
    EXPECT_EQ(owner.GetChartDayOffset(), 0) << "charts open on today";
    EXPECT_FALSE(owner.AttachCharts(other));
    owner.DetachCharts(other); // not its window: nothing changes
    EXPECT_EQ(owner.Charts(), &display);
    owner.RefreshCharts();
    EXPECT_EQ(source.refreshes, 1);
  }
  EXPECT_EQ(display.closes, 1);
  EXPECT_EQ(other.closes, 0);
}

// Counts the requests and answers with the display the test has set; null means that no window
// could be made.
class OptionChartDataTestOpener : public OptionChartsOpener {
public:
  OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) override {
    ++opened;
    asked = &owner;
    return display;
  }
  OptionChartsDisplay *display = nullptr;
  OptionChartsOwner *asked = nullptr;
  int opened = 0;
};

TEST_F(OptionChartDataTest, ProfitLossOpensOneChartsWindowAndComputesAtOnce) {
  OptionChartDataTestOpener opener;
  chart.SetChartDayOffset(7);
  EXPECT_FALSE(chart.OpenCharts(opener)) << "the station made no window";
  EXPECT_EQ(chart.Charts(), nullptr);
  EXPECT_EQ(source.refreshes, 0);
  opener.display = &display;
  // Plays the owner's refresh, which OpenCharts relies on for the curves; without it the window
  // would open but be handed nothing.
  source.onRefresh = [this] { chart.ChartStep(true, true); };
  EXPECT_TRUE(chart.OpenCharts(opener));
  EXPECT_EQ(opener.asked, &chart);
  EXPECT_EQ(chart.Charts(), &display);
  EXPECT_EQ(chart.GetChartDayOffset(), 0);
  EXPECT_EQ(display.handed.size(), 1u) << "the owner's refresh computed the curves at once";
  EXPECT_TRUE(chart.OpenCharts(opener));
  // The failed and the successful attempt make two; the third call succeeds without asking the
  // opener.
  EXPECT_EQ(opener.opened, 2) << "an open window is not opened again";
}

TEST_F(OptionChartDataTest, WithoutDividendsTheFallbacksHoldOnlyForBadParameters) {
  source.hasDividends = false;
  ASSERT_TRUE(chart.AttachCharts(display));
  chart.ChartStep(true, true);
  ASSERT_EQ(display.handed.size(), 1u);
  // Start and step stay 0, which is neither negative nor above the price.
  EXPECT_DOUBLE_EQ(display.handed[0].pricePoints[1][99].price, 0);
  EXPECT_EQ(display.handed[0].volatilityStep, 1);
}

} // namespace
} // namespace qel
