#pragma once
// The station's minimum-margin optimiser: sorts a record's option positions,
// prices each alone, builds and prices the candidate strategies of the
// enabled kinds, then solves the integer program over them (lp_solve) and
// stores the least margin with the solve's result and time in the record.
#include <cstdint>

#include "libdov/options/MarginStrategy.h"

namespace dov {

// Orders two positions: by expiry (the dates when both have one, else the
// months), strike ascending, puts first, quantity descending; below 0 when
// a comes first, 0 when they compare equal.
int CompareOptionStrategyLegs(const OptionStrategyLeg &a, const OptionStrategyLeg &b);

// Holds no state: one instance serves every record and every thread.
class LpMinimumMarginOptimiser final : public MinimumMarginOptimiser {
public:
  static constexpr int32_t kDefaultLpSeconds = 15;

  // Replaces the record's candidates (m_Strategies) with priced ones, each
  // registered with its legs. Positions of equal keys keep the order they
  // were added in.
  void ComputeMinimumMargin(StockAndOptionPositions &positions) override;
  // Solves over the candidates of the last ComputeMinimumMargin on the
  // calling thread; returns the result also stored in m_nLpResult, and
  // clears m_bBusy.
  int32_t Lp_Solve__worker(StockAndOptionPositions &positions) override;

  // The first two steps of ComputeMinimumMargin.
  static void SortOptions(StockAndOptionPositions &positions);
  static void ComputeSingleMargins(StockAndOptionPositions &positions);

  // Runs Lp_Solve__worker on a thread of its own (m_hThread), timed by that
  // thread's processor time. False, starting nothing, while a solve of the
  // record is busy or when no thread can be made. The record's destructor
  // stops (m_bAbort) and joins a running solve; the caller reads the results
  // once m_bBusy is clear.
  static bool StartWorkerSolve(StockAndOptionPositions &positions);
};

} // namespace dov
