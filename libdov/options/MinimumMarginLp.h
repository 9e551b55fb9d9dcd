#pragma once
// The integer linear program of the minimum margin: one integer column per
// candidate strategy of a positions record (its units used), one equality row
// per option position (by leg name) and one for the stock, the candidates'
// margins minimised. lp_solve 5.5 solves it; the solution is written back
// into the candidates (committed quantities) and the positions (unallocated
// contracts).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "libdov/options/MarginStrategy.h"

namespace dov {

// Results of Lp_Solve besides lp_solve's own statuses (lp_lib.h: 0 optimal,
// 1 sub-optimal, 2 infeasible, 6 user abort, 7 time-out and the rest).
inline constexpr int32_t kLpOptimal = 0;
inline constexpr int32_t kLpSubOptimal = 1;
inline constexpr int32_t kLpInfeasible = 2;
inline constexpr int32_t kLpUserAbort = 6;
inline constexpr int32_t kLpTimeout = 7;
inline constexpr int32_t kLpNotCovered = 14;     // solved, but a position or the stock is not covered exactly
inline constexpr int32_t kLpNotWholeUnits = 15;  // a candidate's quantities are not multiples of its unit
inline constexpr int32_t kLpNegativeColumn = 16; // the solver gave a column a negative value
inline constexpr int32_t kLpNoModel = 255;       // no model was built or solved

// The smallest non-zero absolute quantity among the candidate's stock and its
// legs: the amount one column unit stands for; 0 when there is none.
int32_t MinimumMarginUnit(const MarginStrategy &strategy);

// One record's program. Built from the record's candidates (its strategy
// list, in order) at construction; the record must outlive it.
class MinimumMarginProgram {
public:
  explicit MinimumMarginProgram(StockAndOptionPositions &positions);
  ~MinimumMarginProgram();
  MinimumMarginProgram(const MinimumMarginProgram &) = delete;
  MinimumMarginProgram &operator=(const MinimumMarginProgram &) = delete;

  // 0 when the model was built, else kLpNotWholeUnits or kLpNoModel.
  int32_t GetBuildResult() const { return m_buildResult; }
  // Writes the model in lp_solve's LP format, for looking into a solve that
  // went wrong; false when there is no model or the file cannot be written.
  bool WriteLp(const std::string &fileName) const;
  // Solves once and writes the solution back (see Lp_Solve).
  int32_t Solve(double *objective, const std::atomic<uint8_t> *abortFlag, int32_t seconds);

private:
  struct Model;
  int32_t Build();
  int32_t ReadSolution(int32_t status, double *objective);

  StockAndOptionPositions &m_positions;
  std::unique_ptr<Model> m_model;
  int32_t m_buildResult = kLpNoModel;
};

// Builds and solves the record's program within `seconds` (none when 0 or
// less); a non-zero byte at abortFlag stops the solve. Returns lp_solve's
// status, or 14, 15, 16 or 255 as above; *objective is the least margin when
// the status is 0 or 1 and the solution could be read, else 0. Each option
// position's m_nUnallocated must equal its m_nQuantity before the call.
int32_t Lp_Solve(StockAndOptionPositions &positions, double *objective, const std::atomic<uint8_t> *abortFlag,
                 int32_t seconds);

} // namespace dov
