#include "libdov/options/MinimumMarginLp.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/TempDir.h"

namespace dov {
namespace {

// A record whose candidates the test writes by hand, with margins chosen so
// that the model's numbers are easy to read.
class LpRecord {
public:
  explicit LpRecord(int32_t stock) {
    p.m_szSymbol = "IBM";
    p.m_nStockQty = stock;
    p.m_dStockPrice = 40;
  }
  OptionStrategyLeg *Option(const char *root, int32_t putCall, float strike, int32_t expiry, int32_t quantity) {
    p.m_Options.push_back(
        std::make_unique<OptionStrategyLeg>(root, strike, expiry, putCall, quantity, 1.0f, 1.0f, 100.0f, &p));
    OptionStrategyLeg *leg = p.m_Options.back().get();
    leg->m_nUnallocated = quantity;
    return leg;
  }
  MarginStrategy *Candidate(uint32_t kind, float margin, int32_t stock, OptionStrategyLeg *l1 = nullptr, int32_t q1 = 0,
                            OptionStrategyLeg *l2 = nullptr, int32_t q2 = 0, OptionStrategyLeg *l3 = nullptr,
                            int32_t q3 = 0) {
    auto s = std::make_unique<MarginStrategy>(kind, &p, stock, l1, q1, l2, q2, l3, q3);
    s->m_fMarginCost = margin;
    s->m_nNumber = static_cast<int32_t>(p.m_Strategies.size()) + 1;
    MarginStrategy *raw = s.get();
    p.m_Strategies.push_back(std::move(s));
    return raw;
  }
  MarginStrategy *At(size_t i) { return static_cast<MarginStrategy *>(p.m_Strategies[i].get()); }

  std::string WriteLp() {
    MinimumMarginProgram program(p);
    EXPECT_EQ(0, program.GetBuildResult());
    testkit::TempDir dir;
    const std::string file = dir.File("model.lp");
    EXPECT_TRUE(program.WriteLp(file));
    return testkit::ReadAll(file);
  }

  StockAndOptionPositions p;
};

// A covered call, the whole stock alone and the call alone: the stock row
// after the call's row, every coefficient the candidate's quantity over its
// unit, the objective its margin over the unit.
TEST(MinimumMarginLp, ModelOfCoveredCallStockAndCall) {
  LpRecord r(200);
  OptionStrategyLeg *call = r.Option("IBM", OptionPositionRecord::kCall, 50, 250117, -2);
  r.Candidate(kCoveredCall, 1500, 200, call, -2);
  r.Candidate(kSingle, 2000, 200);
  r.Candidate(kSingle, 900, 0, call, -2);
  EXPECT_EQ("/* Objective function */\n"
            "min: +750 C1 +10 C2 +450 C3;\n"
            "\n"
            "/* Constraints */\n"
            "-C1 -C3 = -2;\n"
            "+100 C1 +C2 = 200;\n"
            "\n"
            "/* Integer definitions */\n"
            "int C1,C2,C3;\n",
            r.WriteLp());
}

// Without stock there is no stock row; the rows go in byte order of their
// names (the ABC put added last comes first), and a butterfly's body counts
// twice in its row. (The writer names a row of one column, so that it is
// not read back as a bound.)
TEST(MinimumMarginLp, ModelOfOptionsOnlyRowsInNameOrder) {
  LpRecord r(0);
  OptionStrategyLeg *low = r.Option("XYZ", OptionPositionRecord::kCall, 45, 2503, 1);
  OptionStrategyLeg *body = r.Option("XYZ", OptionPositionRecord::kCall, 50, 2503, -2);
  OptionStrategyLeg *high = r.Option("XYZ", OptionPositionRecord::kCall, 55, 2503, 1);
  OptionStrategyLeg *put = r.Option("ABC", OptionPositionRecord::kPut, 22.5, 2502, -3);
  r.Candidate(kLongButterfly, 120, 0, low, 1, body, -2, high, 1);
  r.Candidate(kSingle, 300, 0, low, 1);
  r.Candidate(kSingle, 1000, 0, body, -2);
  r.Candidate(kSingle, 300, 0, high, 1);
  r.Candidate(kSingle, 1500, 0, put, -3);
  EXPECT_EQ("/* Objective function */\n"
            "min: +120 C1 +300 C2 +500 C3 +300 C4 +500 C5;\n"
            "\n"
            "/* Constraints */\n"
            "R1: -C5 = -3;\n"
            "+C1 +C2 = 1;\n"
            "-2 C1 -C3 = -2;\n"
            "+C1 +C4 = 1;\n"
            "\n"
            "/* Integer definitions */\n"
            "int C1,C2,C3,C4,C5;\n",
            r.WriteLp());
}

TEST(MinimumMarginLp, QuantitiesThatAreNotWholeUnitsStopTheBuild) {
  dov::ScopedTraceLines trace;
  {
    // 251 shares over a unit of 2 contracts: no message.
    LpRecord r(251);
    OptionStrategyLeg *call = r.Option("IBM", OptionPositionRecord::kCall, 50, 250117, -2);
    r.Candidate(kCoveredCall, 1500, 251, call, -2);
    double objective = -1;
    EXPECT_EQ(kLpNotWholeUnits, Lp_Solve(r.p, &objective, nullptr, 0));
    EXPECT_EQ(0, objective);
    EXPECT_FALSE(trace.Has("Quantity_Normalization_Error"));
  }
  {
    // 3, -6, 4 over a unit of 3: the third leg is named.
    LpRecord r(0);
    OptionStrategyLeg *a = r.Option("IBM", OptionPositionRecord::kCall, 45, 2501, 3);
    OptionStrategyLeg *b = r.Option("IBM", OptionPositionRecord::kCall, 50, 2501, -6);
    OptionStrategyLeg *c = r.Option("IBM", OptionPositionRecord::kCall, 55, 2501, 4);
    MarginStrategy *fly = r.Candidate(kLongButterfly, 100, 0, a, 3, b, -6, c, 4);
    fly->m_nNumber = 7;
    double objective = -1;
    EXPECT_EQ(kLpNotWholeUnits, Lp_Solve(r.p, &objective, nullptr, 0));
    EXPECT_TRUE(trace.Has("Lp_Solve()  Quantity_Normalization_Error on AllocQuantity[2] of 4.  IBM  LongButterfly #7"));
    EXPECT_EQ(0, fly->m_fCommitted);
  }
}

TEST(MinimumMarginLp, StockAloneIsUsedInFull) {
  LpRecord r(300);
  MarginStrategy *stock = r.Candidate(kSingle, 3000, 300);
  double objective = 0;
  EXPECT_EQ(kLpOptimal, Lp_Solve(r.p, &objective, nullptr, 0));
  EXPECT_DOUBLE_EQ(3000, objective);
  EXPECT_FLOAT_EQ(1, stock->m_fCommitted);
  EXPECT_EQ(300, stock->m_nCommittedStock);
  EXPECT_DOUBLE_EQ(0, r.p.m_dGapPercent);
}

// The solver takes the cheapest cover: one covered call of two contracts
// for 200 of the 300 shares, the rest of the stock alone; each candidate
// learns what it commits and the call is fully allocated.
TEST(MinimumMarginLp, SolutionIsWrittenBackIntoCandidatesAndPositions) {
  LpRecord r(300);
  OptionStrategyLeg *call = r.Option("IBM", OptionPositionRecord::kCall, 50, 250117, -2);
  MarginStrategy *covered = r.Candidate(kCoveredCall, 1000, 200, call, -2);
  MarginStrategy *stock = r.Candidate(kSingle, 3000, 300);
  MarginStrategy *single = r.Candidate(kSingle, 900, 0, call, -2);
  double objective = 0;
  EXPECT_EQ(kLpOptimal, Lp_Solve(r.p, &objective, nullptr, 0));
  EXPECT_DOUBLE_EQ(1000 + 1000, objective);
  EXPECT_FLOAT_EQ(1, covered->m_fCommitted);
  EXPECT_EQ(200, covered->m_nCommittedStock);
  EXPECT_EQ(-2, covered->m_nCommittedQty[0]);
  EXPECT_NEAR(1.0 / 3, stock->m_fCommitted, 1e-6);
  EXPECT_EQ(100, stock->m_nCommittedStock);
  EXPECT_EQ(0, single->m_fCommitted);
  EXPECT_EQ(0, call->m_nUnallocated);
}

// Two positions under one name share a row whose right-hand side is the
// last one met; the solution covers that one, so the other is reported as
// left over and as a duplicate, and the result says so. The objective is
// still written.
TEST(MinimumMarginLp, DuplicateNamesAreReportedAndLeaveAPositionUncovered) {
  dov::ScopedTraceLines trace;
  LpRecord r(0);
  OptionStrategyLeg *first = r.Option("IBM", OptionPositionRecord::kPut, 150, 2501, -2);
  OptionStrategyLeg *second = r.Option("IBM", OptionPositionRecord::kPut, 150, 2501, -3);
  r.Candidate(kSingle, 1000, 0, first, -2);
  r.Candidate(kSingle, 1200, 0, second, -3);
  double objective = 0;
  EXPECT_EQ(kLpNotCovered, Lp_Solve(r.p, &objective, nullptr, 0));
  EXPECT_DOUBLE_EQ(1200, objective);
  EXPECT_EQ(-2, first->m_nUnallocated);
  EXPECT_EQ(0, second->m_nUnallocated);
  EXPECT_TRUE(trace.Has("Not all positions are included in solution, BaseSymbol IBM Put ExpDate 2501  Strike "
                        "150.000000 unallocated quantity -2"));
  EXPECT_TRUE(trace.Has("Duplicate position, BaseSymbol IBM Put ExpDate_YYMM 2501  Strike 150.000000"));
}

// A stock quantity that no whole number of units can make (150 shares from
// units of 100 shares and a contract): lp_solve's own status, and nothing
// is written.
TEST(MinimumMarginLp, InfeasibleModelWritesNothing) {
  LpRecord r(150);
  OptionStrategyLeg *call = r.Option("IBM", OptionPositionRecord::kCall, 50, 250117, -2);
  MarginStrategy *covered = r.Candidate(kCoveredCall, 1500, 200, call, -2);
  double objective = -1;
  EXPECT_EQ(kLpInfeasible, Lp_Solve(r.p, &objective, nullptr, 0));
  EXPECT_EQ(0, objective);
  EXPECT_EQ(0, covered->m_fCommitted);
  EXPECT_EQ(0, covered->m_nCommittedStock);
  EXPECT_EQ(-2, call->m_nUnallocated);
}

// A margin that is not a number (a price that was not one) gives no model
// rather than a solve steered by it.
TEST(MinimumMarginLp, MarginThatIsNotANumberIsRefused) {
  LpRecord r(100);
  r.Candidate(kSingle, std::numeric_limits<float>::quiet_NaN(), 100);
  double objective = -1;
  EXPECT_EQ(kLpNoModel, Lp_Solve(r.p, &objective, nullptr, 0));
  EXPECT_EQ(0, objective);
}

} // namespace
} // namespace dov
