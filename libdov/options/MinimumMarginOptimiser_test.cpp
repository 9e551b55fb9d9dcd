#include "libdov/options/MinimumMarginOptimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/options/MinimumMarginLp.h"

namespace dov {
namespace {

MarginStrategy &Candidate(const StockAndOptionPositions &p, size_t i) {
  return static_cast<MarginStrategy &>(*p.m_Strategies[i]);
}

// The least margin by enumeration: every whole number of units of every
// candidate that covers each position and the stock exactly, priced as the
// program prices a unit (its margin over its unit, in single precision).
class BruteForce {
public:
  explicit BruteForce(const StockAndOptionPositions &p) : m_p(p) {
    for (size_t c = 0; c < p.m_Strategies.size(); ++c) {
      const MarginStrategy &s = Candidate(p, c);
      Column column;
      column.unit = MinimumMarginUnit(s);
      if (column.unit == 0)
        continue;
      column.cost = s.m_fMarginCost / static_cast<float>(column.unit);
      column.stock = s.m_nStockAlloc / column.unit;
      for (int i = 0; i < 4; ++i)
        if (s.m_pLeg[i] && s.m_nAllocQty[i] != 0)
          column.legs.emplace_back(Row(s.m_pLeg[i]), s.m_nAllocQty[i] / column.unit);
      m_columns.push_back(column);
    }
    m_left.assign(p.m_Options.size() + 1, 0);
    for (size_t i = 0; i < p.m_Options.size(); ++i)
      m_left[i] = p.m_Options[i]->m_nQuantity;
    m_left.back() = p.m_nStockQty;
  }

  // +infinity when nothing covers the positions.
  double Minimum() {
    Search(0, 0);
    return m_best;
  }

private:
  struct Column {
    int32_t unit = 0;
    double cost = 0;
    int32_t stock = 0;
    std::vector<std::pair<size_t, int32_t>> legs;
  };
  size_t Row(const OptionStrategyLeg *leg) const {
    for (size_t i = 0; i < m_p.m_Options.size(); ++i)
      if (m_p.m_Options[i].get() == leg)
        return i;
    return m_p.m_Options.size();
  }
  // A unit more fits while it takes each row toward 0 without passing it.
  bool Fits(const Column &column) const {
    auto fits = [](int64_t left, int32_t step) { return step == 0 || (step > 0 ? left >= step : left <= step); };
    for (const auto &[row, step] : column.legs)
      if (!fits(m_left[row], step))
        return false;
    return fits(m_left.back(), column.stock);
  }
  void Apply(const Column &column, int sign) {
    for (const auto &[row, step] : column.legs)
      m_left[row] -= sign * step;
    m_left.back() -= sign * column.stock;
  }
  void Search(size_t c, double cost) {
    if (cost >= m_best)
      return;
    if (c == m_columns.size()) {
      for (int64_t left : m_left)
        if (left != 0)
          return;
      m_best = cost;
      return;
    }
    const Column &column = m_columns[c];
    int used = 0;
    Search(c + 1, cost);
    while (Fits(column)) {
      Apply(column, 1);
      ++used;
      Search(c + 1, cost + used * column.cost);
    }
    for (; used > 0; --used)
      Apply(column, -1);
  }

  const StockAndOptionPositions &m_p;
  std::vector<Column> m_columns;
  std::vector<int64_t> m_left;
  double m_best = std::numeric_limits<double>::infinity();
};

// Small seeded accounts: stock long, short or none, and two to five options
// of two expiries and three strikes. The solver's margin is the enumerated
// least one, and the solution covers every position and the stock.
TEST(MinimumMarginOptimiser, SolverFindsTheEnumeratedMinimum) {
  std::mt19937 random(20250117);
  const int32_t stocks[] = {-300, -100, 0, 100, 200, 300};
  const char *expiries[] = {"17JAN25", "21FEB25"};
  const char *strikes[] = {"45", "50", "55"};
  LpMinimumMarginOptimiser optimiser;
  int withStrategies = 0;
  for (int round = 0; round < 40; ++round) {
    StockAndOptionPositions p;
    p.m_szSymbol = "XYZ";
    p.m_nStockQty = stocks[random() % 6];
    p.m_dStockPrice = 48 + random() % 5;
    const int count = 2 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) {
      const std::string symbol = std::string("XYZ ") + (random() % 2 ? "CALL " : "PUT ") + expiries[random() % 2] +
                                 " " + strikes[random() % 3];
      int32_t quantity = static_cast<int32_t>(random() % 7) - 3;
      if (quantity == 0)
        quantity = 2;
      p.AddOptionPosition(symbol, quantity, 0.5 + (random() % 40) / 10.0, 1, 100);
    }
    optimiser.ComputeMinimumMargin(p);
    const int32_t result = optimiser.Lp_Solve__worker(p);
    const double expected = BruteForce(p).Minimum();
    const std::string context = "round " + std::to_string(round);
    ASSERT_EQ(kLpOptimal, result) << context;
    EXPECT_NEAR(expected, p.m_dMinimumMargin, 1e-6 * std::max(1.0, expected)) << context;
    for (const auto &option : p.m_Options)
      EXPECT_EQ(0, option->m_nUnallocated) << context;
    for (size_t c = 0; c < p.m_Strategies.size(); ++c)
      if (Candidate(p, c).m_nKind != kSingle && Candidate(p, c).m_fCommitted > 0)
        ++withStrategies;
  }
  // The accounts did pair positions into strategies, not only Singles.
  EXPECT_GT(withStrategies, 10);
}

TEST(MinimumMarginOptimiser, StockAloneIsItsOwnRequirement) {
  LpMinimumMarginOptimiser optimiser;
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  p.m_nStockQty = 100;
  p.m_dStockPrice = 40;
  optimiser.ComputeMinimumMargin(p);
  ASSERT_EQ(1u, p.m_Strategies.size());
  EXPECT_EQ(kSingle, Candidate(p, 0).m_nKind);
  EXPECT_EQ(kLpOptimal, optimiser.Lp_Solve__worker(p));
  EXPECT_DOUBLE_EQ(1000, p.m_dMinimumMargin); // 25 % of 4,000
  EXPECT_FLOAT_EQ(1, Candidate(p, 0).m_fCommitted);
  EXPECT_EQ(kLpOptimal, p.m_nLpResult);
  EXPECT_EQ(100, p.m_nStockUnallocated);
}

// Long stock and a short call: with every kind the covered call wins; with
// the Singles alone the margin is the stock's plus the naked call's.
TEST(MinimumMarginOptimiser, KindMaskOfSinglesLeavesPositionsAlone) {
  LpMinimumMarginOptimiser optimiser;
  auto solve = [&optimiser](uint32_t mask) {
    StockAndOptionPositions p;
    p.m_szSymbol = "IBM";
    p.m_nStockQty = 100;
    p.m_dStockPrice = 45;
    p.m_nKindMask = mask;
    p.AddOptionPosition("IBM CALL 17JAN25 50", -1, 1.0, 1, 100);
    optimiser.ComputeMinimumMargin(p);
    EXPECT_EQ(kLpOptimal, optimiser.Lp_Solve__worker(p));
    return p.m_dMinimumMargin;
  };
  // 25 % of 4,500, and the naked call of 450 (its premium credit kept).
  EXPECT_NEAR(1125 + 450, solve(kSingle), 1e-3);
  EXPECT_LT(solve(0), solve(kSingle));
}

TEST(MinimumMarginOptimiser, PositionsOfNoContractsMakeNoCandidates) {
  dov::ScopedTraceLines trace;
  LpMinimumMarginOptimiser optimiser;
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  p.m_dStockPrice = 45;
  p.AddOptionPosition("IBM CALL 17JAN25 50", 0, 1.0, 1, 100);
  p.AddOptionPosition("IBM PUT 17JAN25 50", 0, 1.0, 1, 100);
  optimiser.ComputeMinimumMargin(p);
  EXPECT_TRUE(p.m_Strategies.empty());
  for (const auto &option : p.m_Options) {
    EXPECT_EQ(0, option->m_fSingleMargin); // not 0 / 0
    EXPECT_TRUE(option->m_Strategies.empty());
  }
  optimiser.Lp_Solve__worker(p);
  EXPECT_EQ(0, p.m_dMinimumMargin);
}

// Every candidate appears in the lists of its legs, and computing again
// replaces both: the legs list only the current candidates.
TEST(MinimumMarginOptimiser, CandidatesAreRegisteredWithTheirLegsAndReplaced) {
  LpMinimumMarginOptimiser optimiser;
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  p.m_nStockQty = 200;
  p.m_dStockPrice = 45;
  p.AddOptionPosition("IBM CALL 17JAN25 50", -2, 1.0, 1, 100);
  p.AddOptionPosition("IBM PUT 17JAN25 40", 2, 0.5, 1, 100);
  for (int pass = 0; pass < 2; ++pass) {
    optimiser.ComputeMinimumMargin(p);
    size_t links = 0;
    for (const auto &option : p.m_Options)
      for (MarginStrategy *s : option->m_Strategies) {
        ++links;
        bool current = false;
        for (const auto &entry : p.m_Strategies)
          current = current || entry.get() == s;
        EXPECT_TRUE(current);
      }
    size_t legs = 0;
    for (size_t c = 0; c < p.m_Strategies.size(); ++c)
      for (int i = 0; i < 4; ++i)
        legs += Candidate(p, c).m_pLeg[i] && Candidate(p, c).m_nAllocQty[i] != 0 ? 1 : 0;
    EXPECT_EQ(legs, links) << "pass " << pass;
  }
}

// Each solve stands alone: the second starts from full holdings again.
TEST(MinimumMarginOptimiser, SecondSolveGivesTheSameCommitments) {
  LpMinimumMarginOptimiser optimiser;
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  p.m_nStockQty = 300;
  p.m_dStockPrice = 45;
  p.AddOptionPosition("IBM CALL 17JAN25 50", -2, 1.0, 1, 100);
  p.AddOptionPosition("IBM PUT 17JAN25 45", -1, 1.0, 1, 100);
  optimiser.ComputeMinimumMargin(p);
  ASSERT_EQ(kLpOptimal, optimiser.Lp_Solve__worker(p));
  std::vector<float> first;
  for (size_t c = 0; c < p.m_Strategies.size(); ++c)
    first.push_back(Candidate(p, c).m_fCommitted);
  const double margin = p.m_dMinimumMargin;
  ASSERT_EQ(kLpOptimal, optimiser.Lp_Solve__worker(p));
  EXPECT_DOUBLE_EQ(margin, p.m_dMinimumMargin);
  for (size_t c = 0; c < p.m_Strategies.size(); ++c)
    EXPECT_FLOAT_EQ(first[c], Candidate(p, c).m_fCommitted) << c;
}

// The stock requirement is cached in the record; a new computation works
// it out again from the stock price of the time.
TEST(MinimumMarginOptimiser, StockRequirementFollowsThePrice) {
  LpMinimumMarginOptimiser optimiser;
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  p.m_nStockQty = 100;
  p.m_dStockPrice = 40;
  optimiser.ComputeMinimumMargin(p);
  optimiser.Lp_Solve__worker(p);
  EXPECT_DOUBLE_EQ(1000, p.m_dMinimumMargin);
  p.m_dStockPrice = 80;
  optimiser.ComputeMinimumMargin(p);
  optimiser.Lp_Solve__worker(p);
  EXPECT_DOUBLE_EQ(2000, p.m_dMinimumMargin);
}

TEST(MinimumMarginOptimiser, SortOrdersByExpiryStrikeTypeAndQuantity) {
  StockAndOptionPositions p;
  p.m_szSymbol = "IBM";
  // Added out of order; the expected rank of each follows it.
  struct Case {
    const char *symbol;
    int32_t quantity;
    int32_t rank;
  } cases[] = {
      {"IBM CALL 21FEB25 50", 1, 6}, {"IBM CALL 17JAN25 55", 1, 5}, {"IBM CALL 17JAN25 50", -3, 4},
      {"IBM PUT 17JAN25 50", 1, 3},  {"IBM CALL 17JAN25 45", 1, 2}, {"IBM PUT JAN25 45", 2, 1},
  };
  for (const Case &c : cases)
    ASSERT_NE(0, p.AddOptionPosition(c.symbol, c.quantity, 1.0, 1, 100)) << c.symbol;
  LpMinimumMarginOptimiser::SortOptions(p);
  ASSERT_EQ(6u, p.m_pSorted.size());
  for (size_t i = 0; i < p.m_Options.size(); ++i)
    EXPECT_EQ(cases[i].rank, p.m_Options[i]->m_nRank) << cases[i].symbol;
  for (size_t i = 0; i < p.m_pSorted.size(); ++i)
    EXPECT_EQ(static_cast<int32_t>(i) + 1, p.m_pSorted[i]->m_nRank);
}

// Positions that compare equal keep the order they were added in, so their
// ranks are the same on every computation.
TEST(MinimumMarginOptimiser, EqualPositionsKeepTheirOrder) {
  StockAndOptionPositions p;
  for (int i = 0; i < 12; ++i)
    p.m_Options.push_back(std::make_unique<OptionStrategyLeg>("IBM", 50.0f, 2501, OptionPositionRecord::kCall, 1, 1.0f,
                                                              1.0f, 100.0f, &p));
  EXPECT_EQ(0, CompareOptionStrategyLegs(*p.m_Options[0], *p.m_Options[1]));
  LpMinimumMarginOptimiser::SortOptions(p);
  for (size_t i = 0; i < p.m_Options.size(); ++i)
    EXPECT_EQ(static_cast<int32_t>(i) + 1, p.m_Options[i]->m_nRank);
}

// A holding priced against no stock price (missing, 0 or not a number)
// would need next to no margin: the solve is refused and says so.
TEST(MinimumMarginOptimiser, HoldingWithoutAStockPriceIsRefused) {
  dov::ScopedTraceLines trace;
  LpMinimumMarginOptimiser optimiser;
  for (double price : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    StockAndOptionPositions p;
    p.m_szAccount = "ACCT";
    p.m_szSymbol = "IBM";
    p.m_dStockPrice = price;
    p.AddOptionPosition("IBM CALL 17JAN25 50", -1, 1.0, 1, 100);
    optimiser.ComputeMinimumMargin(p);
    EXPECT_EQ(kLpNoModel, optimiser.Lp_Solve__worker(p)) << price;
    EXPECT_EQ(kLpNoModel, p.m_nLpResult);
    EXPECT_EQ(0, p.m_dMinimumMargin);
  }
  EXPECT_TRUE(trace.Has("Lp_Solve__worker() ACCT IBM stock price"));
}

} // namespace
} // namespace dov
