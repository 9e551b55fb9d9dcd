/*
 * Turns a positions record into an integer program for lp_solve, solves it and writes the chosen
 * quantities back into the same record. Construction runs Build, which gives the candidate at list
 * index c the column c + 1 and remembers its unit; Solve passes a usable status on to
 * ReadSolution, which divides a column's value by that unit to get the share of the candidate
 * used. The model keeps raw pointers to the candidates, so the strategy list must not change
 * between construction and Solve. ReadSolution subtracts from m_nUnallocated, so a second solve
 * needs those counts reset first.
 */
#include "libdov/options/MinimumMarginLp.h"

#include <fmt/printf.h>
#include <lpsolve/lp_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

#include "libdov/log/BugOut.h"

namespace dov {

// Solve returns lp_solve's status unchanged, while callers compare it with the header's constants,
// so the two sets of numbers must agree.
static_assert(kLpOptimal == OPTIMAL && kLpSubOptimal == SUBOPTIMAL && kLpInfeasible == INFEASIBLE &&
              kLpUserAbort == USERABORT && kLpTimeout == TIMEOUT);

namespace {

constexpr const char *kLpSource = "Shared/DovCPlusPlus/MinimumMarginAnalysis";
// Column values this close below 0 are the solver's rounding, not an answer.
constexpr double kNegativeTolerance = -1e-11;

// The solver calls this during the solve, and TRUE makes it stop. A null flag means the solve
// cannot be aborted. Relaxed order is enough because no other data is read on the strength of the
// flag.
int __WINAPI AbortWhenFlagged(lprec *, void *handle) {
  const auto *flag = static_cast<const std::atomic<uint8_t> *>(handle);
  return flag && flag->load(std::memory_order_relaxed) != 0 ? TRUE : FALSE;
}

void __WINAPI LogSolverLine(lprec *, void *, char *text) {
  BugOutLog(4, kLpSource, __LINE__, "logfunc_to_BUGOUT(..) %s", text ? text : "");
}

// A product such as 300 * (100 / 300.0) may land just beside the whole number; a plain cast would
// then drop a share or contract. Halves go away from zero, so long and short quantities round
// alike: 2.5 to 3, -2.5 to -3.
int32_t RoundHalfAwayFromZero(double value) { return static_cast<int32_t>(std::round(value)); }

const char *PutCallWord(const OptionStrategyLeg &leg) {
  return leg.m_nPutCall == OptionPositionRecord::kPut ? "Put" : "Call";
}

// A leg row: the coefficient of each column that uses the position, and the
// position's contracts.
struct LegRow {
  // Pairs of lp_solve column number, counted from 1, and coefficient.
  std::vector<std::pair<int, double>> coefficients;
  double rightHandSide = 0;
};

// What the solution commits of one position, against what it holds.
struct CommitCheck {
  // Sums of 32-bit commitments, kept in 64 bits so that adding up many candidates cannot overflow.
  int64_t committed = 0;
  int64_t total = 0;
};

} // namespace

// Stock 200 with a call of -2 gives 2; legs 3, -6, 4 give 3. It is the smallest quantity, not a
// common divisor, so Build still has to test that the others are multiples of it.
int32_t MinimumMarginUnit(const MarginStrategy &strategy) {
  // In 64 bits: the absolute value of the most negative quantity does not
  // fit in 32.
  int64_t unit = std::llabs(static_cast<int64_t>(strategy.m_nStockAlloc));
  for (int i = 0; i < 4; ++i) {
    if (!strategy.m_pLeg[i])
      continue;
    const int64_t q = std::llabs(static_cast<int64_t>(strategy.m_nAllocQty[i]));
    if (q != 0 && (unit == 0 || q < unit))
      unit = q;
  }
  // Only a lone magnitude of 2^31 reaches the clamp. Build then finds a remainder of -1 and
  // answers kLpNotWholeUnits.
  return unit > INT32_MAX ? INT32_MAX : static_cast<int32_t>(unit);
}

// Owns the lprec, which is freed with it on each path out of Build. The candidates themselves
// belong to the positions record.
struct MinimumMarginProgram::Model {
  ~Model() {
    if (lp)
      delete_lp(lp);
  }
  lprec *lp = nullptr;
  // Per column: the candidate (null for a slot that holds none) and its unit.
  std::vector<MarginStrategy *> candidates;
  std::vector<int32_t> units;
};

MinimumMarginProgram::MinimumMarginProgram(StockAndOptionPositions &positions) : m_positions(positions) {
  try {
    m_buildResult = Build();
  } catch (const std::bad_alloc &) {
    BugOutLog(1, kLpSource, __LINE__, "Lp_Solve() no memory for the model of %s", m_positions.m_szSymbol.c_str());
    m_buildResult = kLpNoModel;
  }
  // A half-built model is dropped, so WriteLp and Solve can take a present model to be a complete
  // one.
  if (m_buildResult != 0)
    m_model.reset();
}

// Defined here because unique_ptr needs the complete Model type to destroy it.
MinimumMarginProgram::~MinimumMarginProgram() = default;

int32_t MinimumMarginProgram::Build() {
  const auto &strategies = m_positions.m_Strategies;
  const int columns = static_cast<int>(strategies.size());
  m_model = std::make_unique<Model>();
  // Starts with no rows; add_constraint appends them below.
  lprec *lp = make_lp(0, columns);
  if (!lp)
    return kLpNoModel;
  m_model->lp = lp;
  // The solver's report goes to the trace through the log function only,
  // never to the station's standard output.
  set_outputfile(lp, const_cast<char *>(""));
  set_minim(lp);
  for (int c = 1; c <= columns; ++c)
    if (!set_int(lp, c, TRUE))
      return kLpNoModel;

  std::vector<REAL> objective(static_cast<size_t>(columns) + 1, 0.0);
  std::vector<REAL> stockRow(static_cast<size_t>(columns) + 1, 0.0);
  // Ascending byte order of the names: the row order of the model.
  std::map<std::string, LegRow> legRows;
  m_model->candidates.assign(static_cast<size_t>(columns), nullptr);
  m_model->units.assign(static_cast<size_t>(columns), 0);
  for (int c = 0; c < columns; ++c) {
    auto *strategy = dynamic_cast<MarginStrategy *>(strategies[static_cast<size_t>(c)].get());
    m_model->candidates[static_cast<size_t>(c)] = strategy;
    if (!strategy)
      continue;
    const int32_t unit = MinimumMarginUnit(*strategy);
    m_model->units[static_cast<size_t>(c)] = unit;
    // A candidate without quantities keeps its column, with no cost and no coefficients, so that
    // column numbers still match list positions. ReadSolution skips it by its unit of 0.
    if (unit < 1)
      continue;
    // One step of a column is 1/unit of the candidate. A covered call of 200 shares and -2
    // contracts at margin 1500 has unit 2: cost 750, stock coefficient 100, call coefficient -1.
    const float cost = strategy->m_fMarginCost / static_cast<float>(unit);
    if (!std::isfinite(cost)) {
      // A margin from a price that is not a number would steer the solver
      // anywhere; no answer is better than a wrong one.
      BugOutLog(1, kLpSource, __LINE__, "Lp_Solve() margin cost %f is not a number.  %s  %s #%d",
                static_cast<double>(strategy->m_fMarginCost), m_positions.m_szSymbol.c_str(),
                MarginStrategyName(strategy->m_nKind).c_str(), strategy->m_nNumber);
      return kLpNoModel;
    }
    objective[static_cast<size_t>(c) + 1] = cost;
    // The division below must be exact, or the row would describe a different holding: 251 shares
    // over a unit of 2 leave 1.
    if (strategy->m_nStockAlloc % unit != 0)
      return kLpNotWholeUnits;
    stockRow[static_cast<size_t>(c) + 1] = strategy->m_nStockAlloc / unit;
    for (int i = 0; i < 4; ++i) {
      const OptionStrategyLeg *leg = strategy->m_pLeg[i];
      const int32_t quantity = strategy->m_nAllocQty[i];
      if (!leg || quantity == 0)
        continue;
      if (quantity % unit != 0) {
        BugOutLog(2, kLpSource, __LINE__,
                  "Lp_Solve()  Quantity_Normalization_Error on AllocQuantity[%d] of %d.  %s  %s #%d", i, quantity,
                  m_positions.m_szSymbol.c_str(), MarginStrategyName(strategy->m_nKind).c_str(), strategy->m_nNumber);
        return kLpNotWholeUnits;
      }
      // Rows are keyed by leg name, so positions of the same name share one row and the last one
      // met sets its right-hand side.
      LegRow &row = legRows[leg->GetLegName()];
      row.coefficients.emplace_back(c + 1, quantity / unit);
      row.rightHandSide = leg->m_nQuantity;
    }
  }

  // One buffer for every row: the model copies what it is given.
  std::vector<REAL> row(static_cast<size_t>(columns) + 1, 0.0);
  // Row entry mode makes appending rows cheap; it has to be switched off again before the solve.
  set_add_rowmode(lp, TRUE);
  for (const auto &[name, legRow] : legRows) {
    std::fill(row.begin(), row.end(), 0.0);
    // Added rather than assigned, since two legs of one candidate may carry the same name.
    for (const auto &[column, coefficient] : legRow.coefficients)
      row[static_cast<size_t>(column)] += coefficient;
    // Equality makes the solution use up the position exactly. A position that no candidate uses
    // gets no row here; ReadSolution reports it through its unallocated count.
    if (!add_constraint(lp, row.data(), EQ, legRow.rightHandSide))
      return kLpNoModel;
  }
  // With no stock held there is no stock row, and the stock total at the end of ReadSolution is
  // what catches candidates that commit shares anyway.
  if (m_positions.m_nStockQty != 0 && !add_constraint(lp, stockRow.data(), EQ, m_positions.m_nStockQty))
    return kLpNoModel;
  set_add_rowmode(lp, FALSE);
  if (!set_obj_fn(lp, objective.data()))
    return kLpNoModel;
  return 0;
}

bool MinimumMarginProgram::WriteLp(const std::string &fileName) const {
  if (!m_model || !m_model->lp)
    return false;
  return write_lp(m_model->lp, const_cast<char *>(fileName.c_str())) == TRUE;
}

int32_t MinimumMarginProgram::Solve(double *objective, const std::atomic<uint8_t> *abortFlag, int32_t seconds) {
  // Cleared first, so that each early return leaves 0.
  if (objective)
    *objective = 0;
  if (m_buildResult != 0 || !m_model)
    return m_buildResult;
  lprec *lp = m_model->lp;
  if (seconds > 0)
    set_timeout(lp, seconds);
  // The cast only satisfies the C signature; the callback restores the const and just reads. The
  // flag must live until solve returns.
  put_abortfunc(lp, AbortWhenFlagged, const_cast<std::atomic<uint8_t> *>(abortFlag));
  put_logfunc(lp, LogSolverLine, nullptr);
  const int status = solve(lp);
  BugOutLog(4, kLpSource, __LINE__, "Lp_Solve() status = %s   (%d)", get_statustext(lp, status), status);
  // Infeasible, aborted and timed-out solves without an integer solution end here, before anything
  // is written back. A search cut short after finding one reports SUBOPTIMAL and is read like an
  // optimum.
  if (status != OPTIMAL && status != SUBOPTIMAL)
    return status;
  return ReadSolution(status, objective);
}

// Writes back first and checks afterwards: a result of kLpNotCovered therefore still comes with
// committed quantities, an objective and a gap.
int32_t MinimumMarginProgram::ReadSolution(int32_t status, double *objective) {
  lprec *lp = m_model->lp;
  const int rows = get_Nrows(lp);
  const int columns = get_Ncolumns(lp);
  REAL *solution = nullptr;
  if (!get_ptr_primal_solution(lp, &solution) || !solution) {
    BugOutLog(1, kLpSource, __LINE__, "Lp_Solve() the solution of %s cannot be read", m_positions.m_szSymbol.c_str());
    return kLpNoModel;
  }
  int32_t result = status;
  int64_t committedStock = 0;
  std::map<std::string, CommitCheck> checks;
  const int candidates = static_cast<int>(m_model->candidates.size());
  // lp_solve lays the array out as the objective at 0, then the rows, then the columns. With 2
  // rows, the first candidate is at index 3.
  for (int c = 0; c < candidates && rows + 1 + c <= rows + columns; ++c) {
    const double x = solution[rows + 1 + c];
    MarginStrategy *strategy = m_model->candidates[static_cast<size_t>(c)];
    const int32_t unit = m_model->units[static_cast<size_t>(c)];
    if (x > 0 && unit > 0 && strategy) {
      // A stock candidate of 300 shares has unit 300; a column value of 100 gives 1/3, which
      // commits 100 shares. The quantities use this double, not the float stored in the candidate.
      const double fraction = x / unit;
      strategy->m_fCommitted = static_cast<float>(fraction);
      strategy->m_nCommittedStock = RoundHalfAwayFromZero(strategy->m_nStockAlloc * fraction);
      committedStock += strategy->m_nCommittedStock;
      for (int i = 0; i < 4; ++i) {
        strategy->m_nCommittedQty[i] = RoundHalfAwayFromZero(strategy->m_nAllocQty[i] * fraction);
        OptionStrategyLeg *leg = strategy->m_pLeg[i];
        if (!leg)
          continue;
        CommitCheck &check = checks[leg->GetLegName()];
        check.committed += strategy->m_nCommittedQty[i];
        check.total = leg->m_nQuantity;
        leg->m_nUnallocated -= strategy->m_nCommittedQty[i];
      }
    } else if (x < kNegativeTolerance) {
      // The number logged is the index in the solution array, rows included, not the column
      // number.
      BugOutLog(1, kLpSource, __LINE__, "Lp_Solve() Model returned a negative result %lf for variable %d", x,
                rows + 1 + c);
      return kLpNegativeColumn;
    }
  }

  std::map<std::string, const OptionStrategyLeg *> named;
  for (const auto &option : m_positions.m_Options) {
    const OptionStrategyLeg &leg = *option;
    // Counts per position, whereas the checks at the end count per name; two positions sharing a
    // name can pass there and still be left over here.
    if (leg.m_nUnallocated != 0) {
      BugOutLog(1, kLpSource, __LINE__,
                "Not all positions are included in solution, BaseSymbol %s %s ExpDate %d  Strike %lf unallocated "
                "quantity %ld\r\n",
                leg.m_szSymbol.c_str(), PutCallWord(leg), leg.m_nExpYYMM, static_cast<double>(leg.m_fStrike),
                static_cast<long>(leg.m_nUnallocated));
      result = kLpNotCovered;
    }
    const auto [it, added] = named.emplace(leg.GetLegName(), &leg);
    // A duplicate name is only logged; it does not change the result by itself.
    if (!added && it->second != &leg)
      BugOutLog(1, kLpSource, __LINE__, "Duplicate position, BaseSymbol %s %s ExpDate_YYMM %d  Strike %lf\r\n",
                leg.m_szSymbol.c_str(), PutCallWord(leg), leg.m_nExpYYMM, static_cast<double>(leg.m_fStrike));
  }

  if (objective)
    *objective = solution[0];
  const double bound = lp->bb_limitOF;
  // Distance of the objective from the solver's bound, as a percentage of the bound: 105 against
  // 100 gives 5. A bound of 0 gives 0 instead of a division by zero.
  m_positions.m_dGapPercent = bound != 0 ? (solution[0] - bound) / bound * 100 : 0;

  if (committedStock != m_positions.m_nStockQty) {
    BugOutLog(1, kLpSource, __LINE__, "Stock quantity unallocated %ld != 0",
              static_cast<long>(m_positions.m_nStockQty - committedStock));
    result = kLpNotCovered;
  }
  for (const auto &[name, check] : checks) {
    if (check.committed == check.total)
      continue;
    BugOutLog(1, kLpSource, __LINE__, "%s quantity commit %ld != total quantity %ld\r\n", name.c_str(),
              static_cast<long>(check.committed), static_cast<long>(check.total));
    result = kLpNotCovered;
  }
  return result;
}

int32_t Lp_Solve(StockAndOptionPositions &positions, double *objective, const std::atomic<uint8_t> *abortFlag,
                 int32_t seconds) {
  if (objective)
    *objective = 0;
  try {
    MinimumMarginProgram program(positions);
    // The model is freed on return; the results remain in the positions record.
    return program.Solve(objective, abortFlag, seconds);
  } catch (const std::bad_alloc &) {
    // Build handles its own allocation failures, so this one serves mainly the maps and strings of
    // ReadSolution.
    BugOutLog(1, kLpSource, __LINE__, "Lp_Solve() no memory for the solution of %s", positions.m_szSymbol.c_str());
    return kLpNoModel;
  }
}

} // namespace dov
