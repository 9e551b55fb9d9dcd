/*
 * Sends encoded payloads into real account records and checks what the report makes of them:
 * title, per-symbol tables, volatilities and SPX levels. The fixture's fake services hand out the
 * processor, the accounts by name and the securities. A payload changes only the account record;
 * the report sees it at its next DoCalc, which SetAccount also runs once itself. Update marks take
 * a separate path, from the processor's OnAccountUpdate to its sinks, so tests of the marks call
 * that by hand. The last test runs both paths on a worker thread while the report computes.
 */
#include "app/positions/options/PMAReportTarv6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/positions/testing/FakePMAReportServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/testing/Tarv6Payloads.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

namespace t = dov::tarv6test;

// Gives the processor enough to be constructed; the tests then use it only as the registry that
// passes OnAccountUpdate on to its sinks.
CreditProcessorSetup RiskProcessorSetup() {
  CreditProcessorSetup setup;
  setup.primaryHost = "127.0.0.1";
  setup.traderId = "T1";
  setup.branch = "BR1";
  setup.password = [] { return std::string(); };
  return setup;
}

class PMAReportTarv6Test : public ::testing::Test {
protected:
  PMAReportTarv6Test() {
    // 10:15:30.250 in New York on a winter day (UTC - 5).
    env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 15, 15, 30, 250});
    // A bare pointer, since the fixture keeps the ownership; a test that destroys the processor
    // must also null this one, or the report would be handed a dangling pointer.
    services.processor = processor.get();
    services.accounts["ACC1"] = &account;
    // Names absent from this map are accounts that cannot be had, which is how "NOBODY" leaves a
    // report unbound.
    services.accounts["ACC2"] = &other;
    services.Add("SPX", 100);
    // The same number as the report's fallback, so levels alone cannot show which of the two was
    // used; errorSymbols and the log tell them apart.
    services.impliedVolatility["SPX"] = 23;
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so a refused payload
  // shows as a failure here and the test still runs on.
  void Send(dov::CTarv6Account &to, const std::string &payload) { ASSERT_TRUE(t::Send(to, payload).ok); }
  void SendPositions(const std::string &entries) { Send(account, t::PositionsSection(entries)); }
  bool Logged(const std::string &text) const { return trace.Has(text); }
  size_t CountLogged(const std::string &text) const {
    // Held in a local so that begin and end below belong to the same vector.
    const std::vector<std::string> lines = trace.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string &line) { return line.find(text) != std::string::npos; });
  }
  const Tarv6RiskResults &R() const { return report.Results(); }

  testkit::StationEnv env;
  dov::ScopedTraceLines trace;
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account{"ACC1", counter};
  dov::CTarv6Account other{"ACC2", counter};
  std::unique_ptr<CCreditLimitProcessor> processor = std::make_unique<CCreditLimitProcessor>(RiskProcessorSetup());
  FakePMAReportServices services;
  // Declared last and so destroyed first, while the services, processor and accounts it refers to
  // still exist.
  CPMAReportTarv6 report{services};
};

// The equity shown is the sent equity plus the profit or loss, in whole dollars: 50000 - 1250.4 =
// 48749.6 gives $48,750, and 100 - 1000 gives $(900), parentheses marking a negative. A sent
// equity of 0 drops the equity part even when there is a loss, as in the first case.
TEST_F(PMAReportTarv6Test, TitleCarriesTheEquityAndTheAttributes) {
  struct Case {
    int64_t equity;
    double profitLoss;
    uint32_t attributes;
    const char *suffix;
  };
  const Case cases[] = {
      {0, -1250, 0, ""},
      {50000, -1250.4, 0, " Equity $48,750"},
      {100, -1000, 0, " Equity $(900)"},
      {0, 0, dov::kAccountStopped | 0x004, " - Attributes -> Account Stopped; Net Mkt Exp Chk Disabled"},
      {2000, 0, 0x001, " Equity $2,000 - Attributes -> Req Pos For Sell Long"},
  };
  report.SetAccount("ACC1");
  // One report runs through all the cases, so each title must be built anew; a suffix left from
  // the case before would fail the comparison.
  for (const Case &c : cases) {
    Send(account,
         t::ValuesSection(t::Int64(120, c.equity) + t::Number(104, c.profitLoss) + t::Word(119, c.attributes)));
    report.DoCalc();
    EXPECT_EQ(std::string("Tarv6 Risk Analysis - ACC1 - as of 10:15:30.250 ") + c.suffix, report.GetTitle())
        << c.equity << " " << c.attributes;
  }
  // With all bits set the texts come in a fixed order and bits without a text add nothing.
  EXPECT_EQ("Account Stopped; Req Pos For Sell Long; Credit Limit Check Disabled; Net Mkt Exp Chk Disabled; "
            "Concentration Exp Chk Disabled; Liq Only Chk Active; Fat Finger Chk Disabled",
            CPMAReportTarv6::AttributesText(0xFFFFFFFF));
}

TEST_F(PMAReportTarv6Test, SpxLevelsStepByItsVolatilityAndFallBackTo23) {
  report.SetAccount("ACC1");
  ASSERT_EQ(21u, R().spxLevels.size());
  // A one-day move is price x volatility / (sqrt(252) x 100), with the volatility in percent a
  // year, and a step is 0.3 of it: 23 x 100 / 1587.45 x 0.3 = 0.43466. Ten steps make 4.35, hence
  // 95.65 and 104.35 at the ends.
  const double step = 23 * 100 / (std::sqrt(252.0) * 100) * 0.3;
  EXPECT_NEAR(0.4346591, step, 1e-7);
  EXPECT_NEAR(100 - 10 * step, R().spxLevels[0], 1e-9);
  EXPECT_NEAR(95.65, R().spxLevels[0], 0.005);
  EXPECT_DOUBLE_EQ(100, R().spxLevels[10]);
  EXPECT_NEAR(104.35, R().spxLevels[20], 0.005);
  EXPECT_TRUE(R().errorSymbols.empty());

  // No volatility to be had: 23 all the same, logged on every computation.
  services.impliedVolatility.erase("SPX");
  // The doubled price doubles the step as well, so the top level becomes 200 + 10 x 0.8693 =
  // 208.69; a result still built on the old price could not pass.
  services.Add("SPX", 200);
  report.DoCalc();
  report.DoCalc();
  EXPECT_NEAR(200 + 10 * 2 * step, R().spxLevels[20], 1e-9);
  EXPECT_EQ((std::set<std::string>{"SPX"}), R().errorSymbols);
  // Two, not three: the computation inside SetAccount still had a volatility.
  EXPECT_EQ(2u, CountLogged("CPMAReportTarv6::DoCalc: Couldn't get volatility for 'SPX'"));

  // Without a price, or without a security, the levels stay as they were.
  services.Add("SPX", 0);
  report.DoCalc();
  EXPECT_TRUE(Logged("CPMAReportTarv6::DoCalc: Couldn't get last price for 'SPX'"));
  EXPECT_NEAR(200 + 10 * 2 * step, R().spxLevels[20], 1e-9);
  services.refused.insert("SPX");
  report.DoCalc();
  EXPECT_TRUE(Logged("CPMAReportTarv6::DoCalc: Couldn't get security for 'SPX'"));
  EXPECT_NEAR(200 + 10 * 2 * step, R().spxLevels[20], 1e-9);
  EXPECT_EQ((std::set<std::string>{"SPX"}), R().errorSymbols);
}

// The SPX step formula turned round: the move of one step over the base price, times sqrt(252) x
// 100, over 0.3. For AAA that is 0.2 / 50 x 1587.4507 / 0.3 = 21.166 percent. A zero move or a
// zero base price gives no usable figure, and 23 stands in.
TEST_F(PMAReportTarv6Test, VolatilityComesFromTheStepPriceMove) {
  services.Add("IBM_CALL_JAN26_150", 0, "IBM", true);
  SendPositions(t::Position("AAA", t::Number(17, 50) + t::Number(23, 0.2)) +
                t::Position("BBB", t::Number(17, 50) + t::Number(23, 0)) +
                t::Position("CCC", t::Number(17, 0) + t::Number(23, 0.2)) +
                t::Position("IBM CALL JAN26 150", t::Number(18, 50) + t::Number(17, 3) + t::Number(23, 0.2)));
  report.SetAccount("ACC1");
  EXPECT_NEAR(21.166, R().volatility.at("AAA"), 0.0005);
  EXPECT_DOUBLE_EQ(0.2 / 50 * 1587.4507 / 0.3, R().volatility.at("AAA"));
  EXPECT_DOUBLE_EQ(23, R().volatility.at("BBB"));
  EXPECT_DOUBLE_EQ(23, R().volatility.at("CCC"));
  // An option's base is its underlying's price, not its own.
  EXPECT_DOUBLE_EQ(R().volatility.at("AAA"), R().volatility.at("IBM"));
}

// Covers an option with full figures, an option whose security is refused, and a stock, in one
// payload. The server writes symbols with blanks while the securities are looked up with
// underscores, so the services are set up under one spelling and the results are read under the
// other.
TEST_F(PMAReportTarv6Test, PositionsAreArrangedAndDifferencedFromStepZero) {
  services.Add("IBM_CALL_JAN26_150", 0, "IBM", true);
  services.refused.insert("MSFT_PUT_JAN26_400");
  // A step record holds the step, the price, the P/L and the quantity, in that order. The first
  // option has steps -10, 0 and 10 only, which leaves gaps for the checks below.
  SendPositions(
      t::Position("IBM CALL JAN26 150", t::Int64(2, -5) + t::Int64(3, 2) + t::Number(10, 310) + t::Number(11, 1200) +
                                            t::Number(12, -400) + t::Number(17, 2.5) + t::Number(18, 148) +
                                            t::Number(22, -700) + t::Number(25, 0) + t::Number(26, -650) +
                                            t::Number(27, 520) + t::Step(-10, 0.5, -300, -3) + t::Step(0, 2.4, 40, -3) +
                                            t::Step(10, 9.5, 900, 5000000000LL)) +
      t::Position("MSFT PUT JAN26 400", t::Number(15, 0) + t::Number(25, 2) + t::Number(10, 15)) +
      t::Position("IBM", t::Int64(2, 100) + t::Number(17, 150) + t::Number(10, -20) + t::Step(1, 151, 80, 100)));
  Send(account,
       t::ValuesSection(t::Number(104, 500) + t::Number(123, 4200) + t::Number(126, -9000) + t::Number(127, 8000) +
                        t::NetExposure(0, 1000) + t::NetExposure(-10, 400) + t::NetExposure(3, 1700)));
  report.SetAccount("ACC1");

  const Tarv6PositionFigures &call = R().figures.at("IBM CALL JAN26 150");
  // Derived figures: the current position is -5 + 2 = -3, the worst loss change is -700 - 40 =
  // -740 and the premium potential is 40 - 310 = -270. The multiplier was not sent and comes out
  // as 100.
  EXPECT_EQ((Tarv6PositionFigures{-5, -3, 100, 1200, -400, 310, 520, -650, 2.5, -740, -270}), call);
  const std::vector<double> &prices = R().stepPrices.at("IBM CALL JAN26 150");
  EXPECT_DOUBLE_EQ(0.5, prices[0]);
  EXPECT_DOUBLE_EQ(2.4, prices[10]);
  EXPECT_DOUBLE_EQ(0, prices[11]); // no record for step 1
  EXPECT_DOUBLE_EQ(9.5, prices[20]);
  const std::vector<double> &changes = R().stepChanges.at("IBM CALL JAN26 150");
  // The P/L at the step less that at step 0: -300 - 40 = -340, and 900 - 40 = 860 at the other
  // end. A step without a record stays 0 instead of becoming 0 - 40.
  EXPECT_DOUBLE_EQ(-340, changes[0]);
  EXPECT_DOUBLE_EQ(0, changes[10]);
  EXPECT_DOUBLE_EQ(0, changes[11]);
  EXPECT_DOUBLE_EQ(860, changes[20]);
  // Beyond the range of 32 bits, so a narrower type anywhere on the way would spoil it.
  EXPECT_EQ(5000000000LL, R().stepQuantities.at("IBM CALL JAN26 150")[20]);
  EXPECT_EQ("IBM", R().underlyingOf.at("IBM CALL JAN26 150"));
  EXPECT_DOUBLE_EQ(1.0, R().deliverableMultiplier.at("IBM")); // the server's 0 is no multiplier

  // The option whose security the collection does not give has its figures
  // but no underlying; its zero multiplier is logged, and it is processed.
  EXPECT_DOUBLE_EQ(15, R().figures.at("MSFT PUT JAN26 400").profitLoss);
  EXPECT_EQ(0u, R().underlyingOf.count("MSFT PUT JAN26 400"));
  EXPECT_EQ(0u, R().symbolsOf.count("MSFT"));
  EXPECT_DOUBLE_EQ(2, R().deliverableMultiplier.at("MSFT"));
  EXPECT_TRUE(Logged("CPMAReportTarv6::DoCalc: Multiplier for MSFT PUT JAN26 400 is zero"));
  EXPECT_EQ((std::set<std::string>{"MSFT PUT JAN26 400"}), R().errorSymbols);

  // A stock is its own underlying and an underlying row.
  EXPECT_EQ((std::set<std::string>{"IBM", "IBM CALL JAN26 150"}), R().symbolsOf.at("IBM"));
  EXPECT_EQ((std::set<std::string>{"IBM"}), R().underlyingRows);
  EXPECT_EQ((std::set<std::string>{"IBM"}), R().changedUnderlyingRows);
  // No step 0 was sent for the stock, so its base is 0 and step 1, at index 11, keeps the whole
  // 80.
  EXPECT_DOUBLE_EQ(80, R().stepChanges.at("IBM")[11]);

  // Net exposure is differenced from step 0 like a position's P/L: 400 - 1000 = -600 at index 0
  // and 1700 - 1000 = 700 at index 13. Step 4 was not sent and stays 0.
  EXPECT_DOUBLE_EQ(-600, R().netExposureChanges[0]);
  EXPECT_DOUBLE_EQ(0, R().netExposureChanges[10]);
  EXPECT_DOUBLE_EQ(700, R().netExposureChanges[13]);
  EXPECT_DOUBLE_EQ(0, R().netExposureChanges[14]);
  EXPECT_DOUBLE_EQ(4200, R().concentrationExposure);
  EXPECT_DOUBLE_EQ(500, R().profitLoss);
  EXPECT_DOUBLE_EQ(-9000, R().profitLossDown15);
  EXPECT_DOUBLE_EQ(8000, R().profitLossUp15);
  // Agrees with the exposure of 1000 at step 0 less the account's P/L of 500.
  EXPECT_DOUBLE_EQ(500, R().premiumPotential);

  // The zero multiplier is an error of that computation only.
  SendPositions(t::Position("MSFT PUT JAN26 400", t::Number(15, 100)));
  report.DoCalc();
  // The security of this option is still refused, so an empty set also shows that a missing
  // security alone is not counted as an error here.
  EXPECT_TRUE(R().errorSymbols.empty());
}

// After the first computation only the positions in the report's changed set are processed. The
// fake services record each lookup in asked, which is how the test sees work that was not done.
TEST_F(PMAReportTarv6Test, LaterComputationsWorkOnlyTheChangedPositions) {
  services.Add("IBM_CALL_JAN26_150", 0, "IBM", true);
  SendPositions(t::Position("IBM", t::Number(10, 1)) + t::Position("IBM CALL JAN26 150", t::Number(10, 2)));
  report.SetAccount("ACC1");
  report.ClearChangedUnderlyingRows();

  // The report's changed set starts when it binds: the first computation
  // read every position, and nothing changed since.
  services.asked.clear();
  report.DoCalc();
  // Counts the option's own key instead of expecting an empty list, because each computation looks
  // up SPX whether or not a position changed.
  EXPECT_EQ(0, std::count(services.asked.begin(), services.asked.end(),
                          std::make_pair(std::string("IBM_CALL_JAN26_150"), 0)));
  report.ClearChangedUnderlyingRows();

  services.asked.clear();
  SendPositions(t::Position("AAPL", t::Number(10, 7)) + t::Position("IBM", t::Number(10, 3)));
  report.DoCalc();
  EXPECT_DOUBLE_EQ(3, R().figures.at("IBM").profitLoss);
  EXPECT_DOUBLE_EQ(7, R().figures.at("AAPL").profitLoss);
  EXPECT_EQ((std::set<std::string>{"AAPL", "IBM"}), R().changedUnderlyingRows);
  // The option did not change, so it was not looked up again.
  EXPECT_EQ(0, std::count(services.asked.begin(), services.asked.end(),
                          std::make_pair(std::string("IBM_CALL_JAN26_150"), 0)));

  // A position the server cleared keeps the figures it had.
  account.Reset(0);
  report.DoCalc();
  // The window goes on reading these entries by symbol, so a reset of the account must not remove
  // them.
  EXPECT_DOUBLE_EQ(3, R().figures.at("IBM").profitLoss);
  EXPECT_DOUBLE_EQ(2, R().figures.at("IBM CALL JAN26 150").profitLoss);
}

// Each report registers its own reader with the account, so taking the changes for one leaves the
// other's set whole. With one shared set, whichever window computed first would starve the second.
TEST_F(PMAReportTarv6Test, TwoWindowsOnOneAccountEachSeeEveryChange) {
  SendPositions(t::Position("IBM", t::Number(10, 1)) + t::Position("AAPL", t::Number(10, 2)));
  CPMAReportTarv6 second{services};
  report.SetAccount("ACC1");
  second.SetAccount("ACC1");
  report.ClearChangedUnderlyingRows();
  second.ClearChangedUnderlyingRows();

  SendPositions(t::Position("IBM", t::Number(10, 5)));
  EXPECT_TRUE(report.HasChangedPositionsWaiting());
  report.DoCalc();
  EXPECT_FALSE(report.HasChangedPositionsWaiting());
  EXPECT_TRUE(second.HasChangedPositionsWaiting()) << "the first window took none of the second's";
  second.DoCalc();
  for (const CPMAReportTarv6 *each : {&report, &second}) {
    EXPECT_DOUBLE_EQ(5, each->Results().figures.at("IBM").profitLoss);
    EXPECT_DOUBLE_EQ(2, each->Results().figures.at("AAPL").profitLoss);
    // AAPL is absent because its row was cleared after the first computation and it did not change
    // again.
    EXPECT_EQ(std::set<std::string>{"IBM"}, each->Results().changedUnderlyingRows);
  }

  // A window that closes leaves the other one its changes.
  second.Unsubscribe();
  SendPositions(t::Position("AAPL", t::Number(10, 9)));
  report.DoCalc();
  EXPECT_DOUBLE_EQ(9, R().figures.at("AAPL").profitLoss);
}

// The mark is a flag, not a count: ten updates before a take cost one computation. Taking it
// clears it, hence true and then false.
TEST_F(PMAReportTarv6Test, UpdatesOfTheBoundAccountMarkTheReportOnce) {
  report.SetAccount("ACC1");
  ASSERT_EQ(&account, report.GetBoundAccount());
  EXPECT_TRUE(report.IsSubscribed());
  EXPECT_FALSE(report.TakeUpdatePending());

  for (int i = 0; i < 10; ++i)
    processor->OnAccountUpdate(&account, 0, 0);
  // Every sink of the processor hears of every account, so the report itself must tell its own
  // account from others.
  processor->OnAccountUpdate(&other, 0, 0);
  EXPECT_TRUE(report.TakeUpdatePending());
  EXPECT_FALSE(report.TakeUpdatePending());
  processor->OnAccountUpdate(&other, 0, 0);
  EXPECT_FALSE(report.TakeUpdatePending());

  report.Unsubscribe();
  processor->OnAccountUpdate(&account, 0, 0);
  EXPECT_FALSE(report.TakeUpdatePending());
  EXPECT_EQ(nullptr, report.GetBoundAccount());
}

// Results are keyed by symbol, not by account, so rows left from ACC1 would look like holdings of
// ACC2; binding another name has to empty them first.
TEST_F(PMAReportTarv6Test, RebindingStartsAfreshAndAnUnknownNameLeavesTheReportUnbound) {
  SendPositions(t::Position("IBM", t::Number(10, 1)));
  Send(other, t::PositionsSection(t::Position("AAPL", t::Number(10, 2))));
  report.SetAccount("ACC1");
  report.SetAccount("ACC2");
  EXPECT_EQ(&other, report.GetBoundAccount());
  EXPECT_EQ((std::set<std::string>{"AAPL"}), R().underlyingRows);
  processor->OnAccountUpdate(&account, 0, 0);
  EXPECT_FALSE(report.TakeUpdatePending());

  report.SetAccount("NOBODY");
  EXPECT_EQ(nullptr, report.GetBoundAccount());
  EXPECT_FALSE(report.IsSubscribed());
  // No "as of" time, since nothing was computed under this name; the SPX levels are gone too,
  // although they depend on no account.
  EXPECT_EQ("Tarv6 Risk Analysis - NOBODY", report.GetTitle());
  EXPECT_TRUE(R().figures.empty());
  EXPECT_TRUE(R().spxLevels.empty());
}

TEST_F(PMAReportTarv6Test, NothingIsComputedWithoutTheCalculatorOrOnceTheProcessorIsGone) {
  SendPositions(t::Position("IBM", t::Number(10, 1)));
  services.hasCalculator = false;
  report.SetAccount("ACC1");
  EXPECT_EQ("Tarv6 Risk Analysis - ACC1", report.GetTitle());
  EXPECT_TRUE(R().figures.empty());

  services.hasCalculator = true;
  // The computation skipped for want of the calculator must not use up the changed positions, or
  // IBM would be missing here.
  report.DoCalc();
  EXPECT_EQ(1u, R().figures.size());
  const std::string title = report.GetTitle();

  // The records went with the processor's engine: the report lets go of
  // its account instead of reading it.
  processor.reset();
  // The report compares its processor with the document's current one before it reads the account;
  // in this fixture the record itself still exists, so the test checks the unbinding and not a
  // crash.
  services.processor = nullptr;
  report.DoCalc();
  EXPECT_EQ(nullptr, report.GetBoundAccount());
  EXPECT_FALSE(report.IsSubscribed());
  EXPECT_EQ(title, report.GetTitle());
  EXPECT_TRUE(Logged("credit-limit processor of 'ACC1' is gone"));
}

// The credit worker applies payloads and tells the sinks while the report
// computes: every figure is read under its own lock and the update mark is
// the only thing the worker touches of the report.
TEST_F(PMAReportTarv6Test, AComputationRunsBesideTheWorkerApplyingUpdates) {
  // Bound before the worker starts, so from here the two threads share only the account records
  // and the atomic mark.
  report.SetAccount("ACC1");
  constexpr int kUpdates = 200;
  std::thread worker([&] {
    for (int i = 1; i <= kUpdates; ++i) {
      const std::string symbol = "S" + std::to_string(i % 7);
      // Calls the payload helper directly, keeping the fixture's ASSERT off the worker thread. The
      // payload goes in before the processor is told, so whoever takes the mark finds the figures
      // already there.
      t::Send(account, t::PositionsSection(t::Position(symbol, t::Number(10, i) + t::Step(1, i, i, i))) +
                           t::ValuesSection(t::Number(104, i) + t::NetExposure(2, i)));
      processor->OnAccountUpdate(&account, 0, 0);
    }
  });
  int computations = 0;
  while (computations < kUpdates) {
    // The mark is taken before the computation, never after it; an update landing while DoCalc
    // runs then marks the report again instead of being lost.
    if (report.TakeUpdatePending())
      report.DoCalc();
    ++computations;
    std::this_thread::yield();
  }
  worker.join();
  // The loop may end before the worker does, with updates still waiting; one computation after the
  // join makes the outcome certain.
  report.DoCalc();
  EXPECT_DOUBLE_EQ(kUpdates, R().profitLoss);
  EXPECT_DOUBLE_EQ(kUpdates, R().netExposureChanges[12]);
  // The last update, 200, went to S4, as 200 % 7 = 4. The seven symbols S0 to S6 were each
  // overwritten many times and must still be seven entries.
  EXPECT_DOUBLE_EQ(kUpdates, R().figures.at("S" + std::to_string(kUpdates % 7)).profitLoss);
  EXPECT_EQ(7u, R().figures.size());
}

} // namespace
} // namespace qel
