/*
 * Builds positions by account or group, gives a fake pricer a simple linear formula and compares
 * the report's tables with figures worked out by hand. The free functions and the static stress
 * grid are tested first, without a fixture; the fixture tests add names, run DoCalc and read
 * Results. The clock is set by hand because valuation dates, theta dates and the title all follow
 * from it. Most grids have 17 points: indexes 0 to 12 are whole one-day moves from -6 to +6 with
 * the present price at 6, and 13 to 16 are -15, -5, +5 and +15 percent.
 */
#include "app/positions/options/PMAReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/positions/testing/FakePMAReportServices.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/OleDate.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The one-day move at a yearly volatility in percent over 252 trading days: at a price of 20 and
// 80 percent, 80 x 20 / 1587.45 = 1.008.
double VolStep(double price, double volatility) { return volatility * price / (std::sqrt(252.0) * 100); }

class PMAReportTest : public ::testing::Test {
protected:
  PMAReportTest() {
    // 10:15:30 in New York on a winter day (UTC - 5).
    env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 15, 15, 30, 0});
    // Read under the same set clock as the report's own opening, so the theta dates can be
    // compared exactly.
    opened = dov::GetNewYorkOleDate();
    // Built in the body, hence the pointer: a plain member would be constructed before the clock
    // is set and would open at another time.
    report = std::make_unique<CPMAReport>(services, fx.positions);
    services.Add("SPX", 4000);
    services.impliedVolatility["SPX"] = 20;
    // An option is worth a tenth of its underlying, plus a cent per day of
    // valuation after the opening.
    services.pricer.price = [this](const std::string &, double underlying, double, double date, double &value) {
      // Reads opened through this at each call. The underlying's share checks which price was
      // passed in and the cent per day checks which date, so one value tests both.
      value = underlying / 10 + (date - opened) / 100;
      return 0;
    };
  }

  const RiskReportResults &R() const { return report->Results(); }

  testkit::StationEnv env;
  dov::ScopedTraceLines trace;
  PositionsFixture fx;
  FakePMAReportServices services;
  double opened = 0;
  std::unique_ptr<CPMAReport> report;
};

TEST(PMAReportFunctionsTest, RootsCentsAndSums) {
  EXPECT_EQ("IBM", GetOptionRoot("IBM_CALL_JAN26_150"));
  EXPECT_EQ("IBM", GetOptionRoot("IBM"));
  EXPECT_DOUBLE_EQ(2.35, RoundToCents(2.345));
  // Adding a half and cutting toward zero: -123.4 + 0.5 = -122.9 gives -122, where rounding to the
  // nearest would give -1.23.
  EXPECT_DOUBLE_EQ(-1.22, RoundToCents(-1.234)); // the integer part, toward zero
  EXPECT_DOUBLE_EQ(0, RoundToCents(0.004));

  const std::map<std::string, std::string> underlyingOf = {{"A", "U"}, {"B", "U"}, {"C", "V"}};
  EXPECT_EQ((RiskValues{{"U", 3}, {"V", 4}}), SumByUnderlying({{"A", 1}, {"B", 2}, {"C", 4}}, underlyingOf));
  // A result has the length of the first vector met; a longer one adds only
  // where both have values, a shorter one only its own.
  const RiskVectors vectors = {{"A", {1, 1}}, {"B", {1, 2, 3}}, {"C", {5}}};
  // For U the length 2 of A is kept, so B's third value is dropped: {1 + 1, 1 + 2}.
  EXPECT_EQ((RiskVectors{{"U", {2, 3}}, {"V", {5}}}), SumVectorsByUnderlying(vectors, underlyingOf));
  // The map is walked in key order, so A sets the length; {5} then adds to the first place only: 1
  // + 1 + 5 = 7 and 1 + 2 = 3. Other key names for the same vectors could change the length.
  EXPECT_EQ((std::vector<double>{7, 3}), SumVectors(vectors));
  EXPECT_TRUE(SumVectors({}).empty());
  EXPECT_DOUBLE_EQ(7, SumValues({{"A", 1}, {"B", 2}, {"C", 4}}));
}

TEST(PMAReportFunctionsTest, StressPointsAndVolatilityFallbacks) {
  // VIX moves against the market: its grid is mirrored.
  ASSERT_TRUE(CPMAReport::IsInverseUnderlying("VIX"));
  EXPECT_FALSE(CPMAReport::IsInverseUnderlying("SPX"));
  const double s = VolStep(20, 80);
  // Mirroring flips both parts of the grid, so index 0 is the highest price and index 13 is +15
  // percent, 20 x 1.15 = 23. Each index then stands for the same market move for VIX as for other
  // underlyings, which lets losses be added index by index.
  const std::vector<double> vix = CPMAReport::StressPoints(20, 80, true);
  EXPECT_DOUBLE_EQ(20 + 6 * s, vix[0]);
  EXPECT_DOUBLE_EQ(20, vix[6]);
  EXPECT_DOUBLE_EQ(20 - 6 * s, vix[12]);
  EXPECT_DOUBLE_EQ(23, vix[13]);
  EXPECT_DOUBLE_EQ(21, vix[14]);
  EXPECT_DOUBLE_EQ(19, vix[15]);
  EXPECT_DOUBLE_EQ(17, vix[16]);
  const std::vector<double> normal = CPMAReport::StressPoints(20, 80, false);
  EXPECT_DOUBLE_EQ(20 - 6 * s, normal[0]);
  EXPECT_DOUBLE_EQ(17, normal[13]);
  EXPECT_DOUBLE_EQ(23, normal[16]);

  // Each bound belongs to the lower band: 25 already gets 33.3 and only a price above it gets 20.
  // A price of 0 falls in the last band.
  const std::pair<double, double> fallbacks[] = {{25.01, 20}, {25, 33.3}, {10.01, 33.3}, {10, 50},
                                                 {5.01, 50},  {5, 100},   {0, 100}};
  for (const auto &[price, volatility] : fallbacks)
    EXPECT_DOUBLE_EQ(volatility, CPMAReport::FallbackVolatility(price)) << price;
}

TEST_F(PMAReportTest, WithoutPositionsEntriesNothingChangesAndNullPositionsGiveEmptyTables) {
  report->DoCalc();
  EXPECT_EQ("", report->GetTitle());
  EXPECT_TRUE(R().netExposure.empty());

  // The name is kept with its trailing blank and a repeat adds nothing, but the title further down
  // shows it without the blank.
  report->AddAccount("NOBODY ");
  report->AddAccount("NOBODY ");
  report->AddGroup("NOGROUP");
  ASSERT_EQ((std::vector<std::string>{"NOBODY ", "GROUP - NOGROUP"}), report->GetNames());
  // Unknown names keep their place with a null position, so names and positions stay parallel;
  // DoCalc has to pass over the nulls.
  ASSERT_EQ((std::vector<CustomerPosition *>{nullptr, nullptr}), report->GetPositions());
  report->DoCalc();
  EXPECT_EQ("QEL Risk Analysis - NOBODY|GROUP - NOGROUP - as of 10:15:30", report->GetTitle());
  EXPECT_TRUE(R().totals.empty());
  EXPECT_TRUE(R().itemsOf.empty());
  // The SPX reference row needs no positions, only the price and volatility from the services.
  EXPECT_EQ(CPMAReport::StressPoints(4000, 20, false), R().spxStressPrices);
  EXPECT_EQ(std::vector<double>(17, 0), R().netExposure);
  EXPECT_EQ(0, R().totalWorstLoss);
  EXPECT_EQ(0, R().totalActualProfitLoss);
  EXPECT_TRUE(R().dayStepTotals.empty());
  EXPECT_TRUE(R().errorSymbols.empty());

  // Without the shared calculator the last figures and title stay.
  services.hasCalculator = false;
  env.clock.AdvanceMs(60000);
  report->DoCalc();
  // A minute has passed, so a title rebuilt by this call would read 10:16:30.
  EXPECT_EQ("QEL Risk Analysis - NOBODY|GROUP - NOGROUP - as of 10:15:30", report->GetTitle());
}

TEST_F(PMAReportTest, AStockHeldInTwoAccountsIsOneItemAtItsOwnStressPrices) {
  fx.StartPosition("A1", "IBM", 100, -14000);
  fx.StartPosition("A2", "IBM", -40, 5800);
  services.Add("IBM", 150);
  services.impliedVolatility["IBM"] = 30;
  report->AddAccount("A1");
  report->AddAccount("A2");
  report->DoCalc();

  // Both accounts add up in one entry: 100 - 40 = 60 shares and -14000 + 5800 = -8200 of cost.
  EXPECT_EQ((RiskPositionTotals{60, 60, 1, -8200, 0}), R().totals.at("IBM"));
  EXPECT_EQ("IBM", R().underlyingOf.at("IBM"));
  EXPECT_EQ(CPMAReport::StressPoints(150, 30, false), R().stressPrices.at("IBM"));
  EXPECT_EQ(R().stressPrices.at("IBM"), R().itemPrices.at("IBM"));
  // A stock has no time value: the same price at the four theta dates, and so no day losses or
  // premium potential.
  EXPECT_EQ(std::vector<double>(4, 150), R().thetaPrices.at("IBM"));
  EXPECT_EQ(1, R().delta.at("IBM"));
  EXPECT_EQ(std::vector<double>(4, 0), R().dayLosses.at("IBM"));
  EXPECT_EQ(0, R().premiumPotential.at("IBM"));
  EXPECT_DOUBLE_EQ(60, R().netDelta.at("IBM"));
  // The market value plus the signed cost: 9000 - 8200 = 800, the figure the log line below must
  // carry.
  EXPECT_DOUBLE_EQ(150 * 60 - 8200, R().actualProfitLoss.at("IBM"));
  EXPECT_DOUBLE_EQ(150 * 60 - 8200, R().totalActualProfitLoss);
  EXPECT_EQ(std::vector<double>(4, 0), R().dayStepTotals);
  // The trace's debugger copy shows the tabs as blanks.
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: ActualPL IBM 800.000000"));
  EXPECT_TRUE(R().errorSymbols.empty());
}

// One step is 80 x 100 / 1587.45 = 5.04, so point 3 is down 15.12 percent and points 0 to 2 lie
// further out. All have losses in the table, but the worst loss passes over them and takes point
// 13, 100 x -15 = -1500.
TEST_F(PMAReportTest, WorstLossCountsThePointsWithinFifteenPercent) {
  fx.StartPosition("A1", "XYZ", 100, -10000);
  services.Add("XYZ", 100);
  services.impliedVolatility["XYZ"] = 80; // six steps reach 30 %
  report->AddAccount("A1");
  report->DoCalc();

  const std::vector<double> &loss = R().underlyingLoss.at("XYZ");
  const std::vector<double> &stress = R().stressPrices.at("XYZ");
  for (int i = 0; i < 17; ++i)
    EXPECT_NEAR(100 * (stress[i] - 100), loss[i], 1e-9) << i;
  EXPECT_EQ(0, loss[6]);
  // Point 3 lies just beyond 15 %, point 13 exactly at it.
  EXPECT_GT((100 - stress[3]) / 100, 0.15001);
  EXPECT_DOUBLE_EQ(-1500, R().worstLoss.at("XYZ"));
  EXPECT_DOUBLE_EQ(-1500, R().totalWorstLoss);
  // With a single underlying the exposure of the whole report is that underlying's losses, point
  // by point.
  EXPECT_EQ(loss, R().netExposure);
}

TEST_F(PMAReportTest, OptionsArePricedAtTheStressPointsAndAtTheOpeningsThetaDates) {
  const std::string call = "IBM_CALL_JAN27_150";
  fx.StartPosition("A1", call, -2, 1000);
  fx.StartPosition("A1", "IBM", 300, -45000);
  services.Add("IBM", 150);
  services.Add(call, 0, "IBM", true); // no mark: no error
  services.impliedVolatility["IBM"] = 30;
  services.stockValues["IBM"] = 1.5;
  services.pricer.deltas[call] = 0.4;
  report->AddAccount("A1");
  const std::vector<double> theta = report->GetThetaDates();
  // Day counts from the opening, taken before the first computation so that the check after it can
  // show they did not move.
  ASSERT_EQ((std::vector<double>{opened + 1, opened + 3, opened + 10, opened + 30}), theta);

  // Six hours later the day steps still count from the opening.
  env.clock.AdvanceMs(6 * 3600 * 1000);
  report->DoCalc();
  EXPECT_EQ(theta, report->GetThetaDates());
  // Six hours as a fraction of a day, the unit of these dates; by the fake pricer's formula it
  // adds 0.25 / 100 = 0.0025 to an option.
  const double now = opened + 0.25;
  std::vector<double> dates = services.pricer.valuationDates;
  ASSERT_EQ(6u, dates.size());
  EXPECT_NEAR(now, dates[0], 1e-6);
  // Compared exactly, unlike the dates of the present time: the pricer must get the stored theta
  // dates themselves, not ones worked out again.
  EXPECT_EQ((std::vector<double>(theta)), (std::vector<double>(dates.begin() + 1, dates.begin() + 5)));
  EXPECT_NEAR(now, dates[5], 1e-6);

  // Underlying prices are the stress points times the root's deliverable.
  const std::vector<double> &stress = R().stressPrices.at("IBM");
  const std::vector<double> &prices = R().itemPrices.at(call);
  for (int i = 0; i < 17; ++i)
    EXPECT_NEAR(1.5 * stress[i] / 10 + 0.0025, prices[i], 1e-6) << i;
  EXPECT_EQ((std::vector<std::pair<std::string, double>>{{call, 1.5 * 150}}), services.pricer.greeksAt);
  EXPECT_NEAR(22.5 + 0.01, R().thetaPrices.at(call)[0], 1e-6);
  EXPECT_NEAR(22.5 + 0.30, R().thetaPrices.at(call)[3], 1e-6);
  // Measured from the theoretical value now, not at the opening: (0.30 - 0.0025) x 100 x -2 =
  // -59.5 for the 30-day step.
  EXPECT_NEAR((0.30 - 0.0025) * 100 * -2, R().dayLosses.at(call)[3], 1e-6);
  // Quantity, delta, contract multiplier and the root's deliverable together: -2 x 0.4 x 100 x 1.5
  // = -120. With the stock's 300 the underlying comes to 180.
  EXPECT_DOUBLE_EQ(-2 * 0.4 * 100 * 1.5, R().netDelta.at(call));
  // The stock shares the root's name but not its deliverable multiplier.
  EXPECT_DOUBLE_EQ(300, R().netDelta.at("IBM"));
  EXPECT_DOUBLE_EQ(-120 + 300, R().underlyingNetDelta.at("IBM"));
  // At a last price of 0 the option counts at 0 and its premium potential is
  // its rounded theoretical value.
  EXPECT_DOUBLE_EQ(1000, R().actualProfitLoss.at(call));
  // The theoretical value 22.5025 is cut to 22.50 before it is multiplied, so the result is -4500
  // and not -4500.50.
  EXPECT_DOUBLE_EQ(RoundToCents(prices[6]) * 100 * -2, R().premiumPotential.at(call));
  EXPECT_EQ((std::set<std::string>{call, "IBM"}), R().itemsOf.at("IBM"));
  EXPECT_TRUE(R().errorSymbols.empty());
}

// Four positions of failure in one run, none of which may stop the others: no volatility, a
// refused security, a zero price with a zero multiplier, and a pricer that fails for part of the
// grid.
TEST_F(PMAReportTest, FailuresAreLoggedMarkedAndReplaced) {
  const std::string call = "QQQ_CALL_JAN27_400";
  const std::string lost = "ZZZ_PUT_JAN27_10";
  fx.StartPosition("A1", call, 1, -500);
  fx.StartPosition("A1", lost, 1, -100);
  fx.StartPosition("A1", "NOPX", 10, -100);
  fx.Account("A1").FindItem("NOPX")->SetMultiplier(0);
  services.Add("QQQ", 26); // no volatility to be had
  services.Add(call, 2, "QQQ", true);
  services.refused.insert(lost);
  services.Add("NOPX", 0);
  // A nonzero return means failure. The limit of 27 lies inside the QQQ grid, so the same option
  // succeeds at some points and fails at others.
  services.pricer.price = [](const std::string &, double underlying, double, double, double &value) {
    if (underlying > 27)
      return 1;
    value = 1;
    return 0;
  };
  report->AddAccount("A1");
  report->DoCalc();

  const RiskReportResults &r = R();
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Multiplier for NOPX is zero"));
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't get last price for 'NOPX'"));
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't get security for '" + lost + "'"));
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't get deliverable multiplier for '" + call + "'"));
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't get volatility for 'QQQ'"));
  // The price named is the +5 percent point, 26 x 1.05 = 27.3, unscaled because the missing
  // deliverable multiplier counts as 1.
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't calc price of '" + call +
                        "' (vol=20.000000,underlying "
                        "price=27.300000)"));
  EXPECT_EQ((std::set<std::string>{call, lost, "NOPX", "QQQ"}), r.errorSymbols);

  // The option without a security is its own underlying, with neither price
  // nor volatility: its grid is all 0.
  EXPECT_EQ(lost, r.underlyingOf.at(lost));
  EXPECT_EQ(0u, r.underlyings.count(lost));
  EXPECT_EQ(std::vector<double>(17, 0), r.stressPrices.at(lost));
  EXPECT_EQ(1, r.deliverableMultiplier.at("QQQ"));
  // The zero multiplier is reported but kept; no default replaces it, unlike the deliverable
  // multiplier above.
  EXPECT_EQ(0, r.totals.at("NOPX").multiplier);
  // QQQ at 26 has no volatility: 20 as for any price above 25; the option
  // fails above 27 and keeps 0 there.
  EXPECT_DOUBLE_EQ(20, r.volatility.at("QQQ"));
  EXPECT_DOUBLE_EQ(0, r.itemPrices.at(call)[16]);
  EXPECT_DOUBLE_EQ(1, r.itemPrices.at(call)[6]);
  // Holds for each underlying, failed ones included: losses are differences from point 6, so that
  // point is 0, and being inside the band it keeps the worst loss from rising above 0.
  for (const auto &[underlying, loss] : r.underlyingLoss) {
    EXPECT_EQ(0, loss[6]) << underlying;
    EXPECT_LE(r.worstLoss.at(underlying), 0) << underlying;
  }
}

// The group's position is found by its bare name, while the title shows it with the "GROUP - "
// prefix. IBM has no volatility here, so at 150 the fallback of 20 applies.
TEST_F(PMAReportTest, AGroupReportsUnderItsGroupName) {
  CustomerGroup *group = fx.positions.GetOrAddGroup("G1");
  group->AddStartLine("K", "IBM", 10, -1500, "USD", -1);
  services.Add("IBM", 150);
  report->AddGroup("G1");
  report->DoCalc();
  EXPECT_EQ("QEL Risk Analysis - GROUP - G1 - as of 10:15:30", report->GetTitle());
  EXPECT_DOUBLE_EQ(10, R().totals.at("IBM").currentQuantity);
  EXPECT_TRUE(trace.Has("CPMAReport::DoCalc: Couldn't get volatility for 'IBM'"));
  EXPECT_DOUBLE_EQ(20, R().volatility.at("IBM"));
}

} // namespace
} // namespace qel
