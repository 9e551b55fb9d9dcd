// Solves on a worker thread: started, stopped by the abort flag, cut by the
// time limit, and stopped by the record's destruction.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "libdov/options/MinimumMarginLp.h"
#include "libdov/options/MinimumMarginOptimiser.h"

namespace dov {
namespace {

// A program no solver finishes in a test's time: 40 candidates of one share
// of stock each and four long calls whose contracts are random, the first
// call's always even but its holding odd (so no whole answer exists, and
// only a search through every branch could show it).
std::unique_ptr<StockAndOptionPositions> EndlessRecord() {
  auto p = std::make_unique<StockAndOptionPositions>();
  p->m_szAccount = "ACCT";
  p->m_szSymbol = "HARD";
  p->m_dStockPrice = 40;
  constexpr int kCandidates = 40;
  p->m_nStockQty = kCandidates / 2;
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> contracts(1, 49);
  int32_t quantities[kCandidates][4] = {};
  int64_t sums[4] = {};
  for (auto &row : quantities) {
    for (int leg = 0; leg < 4; ++leg) {
      row[leg] = (leg == 0 ? 2 : 1) * contracts(random);
      sums[leg] += row[leg];
    }
  }
  OptionStrategyLeg *calls[4] = {};
  for (int leg = 0; leg < 4; ++leg) {
    int32_t held = static_cast<int32_t>(sums[leg] / 2);
    if (leg == 0 && held % 2 == 0)
      ++held;
    p->m_Options.push_back(std::make_unique<OptionStrategyLeg>(
        "HARD", 10.0f * (leg + 1), 2501, OptionPositionRecord::kCall, held, 1.0f, 1.0f, 100.0f, p.get()));
    calls[leg] = p->m_Options.back().get();
  }
  for (int c = 0; c < kCandidates; ++c) {
    auto s = std::make_unique<MarginStrategy>(kLongBox, p.get(), 1, calls[0], quantities[c][0], calls[1],
                                              quantities[c][1], calls[2], quantities[c][2], calls[3], quantities[c][3]);
    s->m_fMarginCost = static_cast<float>(c + 1);
    p->m_Strategies.push_back(std::move(s));
  }
  return p;
}

bool NothingCommitted(const StockAndOptionPositions &p) {
  for (const auto &entry : p.m_Strategies) {
    const auto &s = static_cast<const MarginStrategy &>(*entry);
    if (s.m_fCommitted != 0 || s.m_nCommittedStock != 0 || s.m_nCommittedQty[0] != 0)
      return false;
  }
  return true;
}

// A covered call and the rest of the stock: the worker's answer is the
// caller's.
TEST(MinimumMarginWorker, WorkerSolveGivesTheCallersAnswer) {
  LpMinimumMarginOptimiser optimiser;
  auto fill = [](StockAndOptionPositions &p) {
    p.m_szSymbol = "IBM";
    p.m_nStockQty = 300;
    p.m_dStockPrice = 45;
    ASSERT_EQ(1, p.AddOptionPosition("IBM CALL 17JAN25 50", -2, 1.0, 1, 100));
    ASSERT_EQ(2, p.AddOptionPosition("IBM PUT 17JAN25 40", 1, 0.5, 1, 100));
  };
  StockAndOptionPositions here;
  fill(here);
  optimiser.ComputeMinimumMargin(here);
  ASSERT_EQ(kLpOptimal, optimiser.Lp_Solve__worker(here));

  StockAndOptionPositions there;
  fill(there);
  optimiser.ComputeMinimumMargin(there);
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(there));
  there.JoinWorker();
  EXPECT_EQ(0, there.m_bBusy.load());
  EXPECT_EQ(kLpOptimal, there.m_nLpResult);
  EXPECT_DOUBLE_EQ(here.m_dMinimumMargin, there.m_dMinimumMargin);
  EXPECT_GE(there.m_dSolveSeconds, 0);
  for (size_t i = 0; i < here.m_Strategies.size(); ++i)
    EXPECT_FLOAT_EQ(here.m_Strategies[i]->GetRate(), there.m_Strategies[i]->GetRate()) << i;

  // A finished worker is joined by the next start.
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(there));
  there.JoinWorker();
  EXPECT_EQ(kLpOptimal, there.m_nLpResult);
}

TEST(MinimumMarginWorker, AbortStopsTheSolveAndWritesNothing) {
  auto p = EndlessRecord();
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(*p));
  // Busy: a second solve of the same record is refused.
  EXPECT_FALSE(LpMinimumMarginOptimiser::StartWorkerSolve(*p));
  p->m_bAbort = 1;
  p->JoinWorker();
  EXPECT_EQ(kLpUserAbort, p->m_nLpResult);
  EXPECT_EQ(0, p->m_bBusy.load());
  EXPECT_EQ(0, p->m_dMinimumMargin);
  EXPECT_TRUE(NothingCommitted(*p));
  // The flag is cleared by the next start.
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(*p));
  EXPECT_EQ(0, p->m_bAbort.load());
  p->m_bAbort = 1;
  p->JoinWorker();
}

TEST(MinimumMarginWorker, TimeLimitEndsTheSolve) {
  auto p = EndlessRecord();
  p->m_nLpSeconds = 1;
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(*p));
  p->JoinWorker();
  EXPECT_EQ(kLpTimeout, p->m_nLpResult);
  EXPECT_EQ(0, p->m_dMinimumMargin);
  EXPECT_TRUE(NothingCommitted(*p));
  // Measured by the worker's processor time, which cannot pass the wall
  // time of the limit.
  EXPECT_GT(p->m_dSolveSeconds, 0);
  EXPECT_LT(p->m_dSolveSeconds, 10);
}

TEST(MinimumMarginWorker, DestroyingTheRecordStopsAndJoinsItsSolve) {
  auto p = EndlessRecord();
  ASSERT_TRUE(LpMinimumMarginOptimiser::StartWorkerSolve(*p));
  p.reset();
  SUCCEED();
}

} // namespace
} // namespace dov
