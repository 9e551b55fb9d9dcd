#include "libdov/options/MinimumMarginOptimiser.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/options/MarginCandidates.h"
#include "libdov/options/MinimumMarginLp.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kOptimiserSource = "Shared/DovCPlusPlus/MinimumMarginAnalysis";

using CandidateList = std::vector<std::unique_ptr<MarginStrategy>>;
using Builder = CandidateList (MarginCandidates::*)() const;

// The builders' lists in the order they join the candidates (the program's
// column order), each under the kind bit that enables it; the Singles
// always join, last.
struct JoinedBuilder {
  uint32_t kind;
  Builder build;
};
constexpr JoinedBuilder kJoinOrder[] = {
    {kLongSpread, &MarginCandidates::BuildLongSpread},
    {kShortButterfly, &MarginCandidates::BuildShortButterfly},
    {kLongButterfly, &MarginCandidates::BuildLongButterfly},
    {kIronButterfly, &MarginCandidates::BuildIronButterfly},
    {kLongCondorCalendar, &MarginCandidates::BuildCondor},
    {kShortIronButterflyCalendar, &MarginCandidates::BuildShortIronButterfly},
    {kShortIronCondorCalendar, &MarginCandidates::BuildShortIronCondor},
    {kShortBox, &MarginCandidates::BuildShortBox},
    {kLongBox, &MarginCandidates::BuildLongBox},
    {kConversion, &MarginCandidates::BuildConversion},
    {kReverseConversion, &MarginCandidates::BuildReverseConversion},
    {kOffsetPut, &MarginCandidates::BuildOffsetPut},
    {kOffsetCall, &MarginCandidates::BuildOffsetCall},
    {kCollar, &MarginCandidates::BuildCollar},
    {kCoveredPut, &MarginCandidates::BuildCoveredPut},
    {kCoveredCall, &MarginCandidates::BuildCoveredCall},
    {kShortSpread, &MarginCandidates::BuildShortSpread},
    {kShortStraddle, &MarginCandidates::BuildShortStraddle},
    {kStrangle, &MarginCandidates::BuildStrangle},
};

// A holding is only priced against a stock price that is a positive number:
// at 0 a short call would need no margin at all.
bool HasUsableStockPrice(const StockAndOptionPositions &p) {
  if (std::isfinite(p.m_dStockPrice) && p.m_dStockPrice > 0)
    return true;
  if (p.m_nStockQty != 0)
    return false;
  return std::none_of(p.m_Options.begin(), p.m_Options.end(),
                      [](const auto &option) { return option->m_nQuantity != 0; });
}

// Processor time of the calling thread, in seconds; negative when unknown.
double ThreadSeconds(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0)
    return -1;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() { return static_cast<double>(plat::GetSystemTimeAsFileTime()) / 10000000.0; }

// The solve itself; `threadClock` is the processor clock of the worker
// thread that runs it, null on the caller's own thread.
int32_t SolveRecord(StockAndOptionPositions &p, const clockid_t *threadClock) {
  // A negative limit would leave the integer search without any bound.
  const int32_t seconds = p.m_nLpSeconds > 0 ? p.m_nLpSeconds : LpMinimumMarginOptimiser::kDefaultLpSeconds;
  for (const auto &entry : p.m_Strategies) {
    auto *strategy = dynamic_cast<MarginStrategy *>(entry.get());
    if (!strategy)
      continue;
    strategy->m_fCommitted = 0;
    strategy->m_nCommittedStock = 0;
    std::fill(std::begin(strategy->m_nCommittedQty), std::end(strategy->m_nCommittedQty), 0);
  }
  for (const auto &option : p.m_Options)
    option->m_nUnallocated = option->m_nQuantity;
  p.m_nStockUnallocated = p.m_nStockQty;

  double objective = 0;
  int32_t result = kLpNoModel;
  const double wallStart = WallSeconds();
  const double cpuStart = threadClock ? ThreadSeconds(*threadClock) : -1;
  if (HasUsableStockPrice(p)) {
    result = Lp_Solve(p, &objective, &p.m_bAbort, seconds);
  } else {
    BugOutLog(1, kOptimiserSource, __LINE__, "Lp_Solve__worker() %s %s stock price %f refused", p.m_szAccount.c_str(),
              p.m_szSymbol.c_str(), p.m_dStockPrice);
  }
  const double cpuEnd = threadClock ? ThreadSeconds(*threadClock) : -1;
  const double wallEnd = WallSeconds();

  const double cpu = cpuStart >= 0 && cpuEnd >= 0 ? cpuEnd - cpuStart : 0;
  p.m_dSolveSeconds = cpu != 0 ? cpu : wallEnd - wallStart;
  p.m_nLpResult = result;
  p.m_dMinimumMargin = objective;
  // Last: whoever waits for the busy flag to clear then reads the results.
  p.m_bBusy.store(0);
  return result;
}

void RunWorkerSolve(StockAndOptionPositions *p) {
  clockid_t clock{};
  const bool haveClock = pthread_getcpuclockid(pthread_self(), &clock) == 0;
  SolveRecord(*p, haveClock ? &clock : nullptr);
}

} // namespace

int CompareOptionStrategyLegs(const OptionStrategyLeg &a, const OptionStrategyLeg &b) {
  const bool byDate = a.m_nExpDate > 0 && b.m_nExpDate > 0;
  const int32_t expiryA = byDate ? a.m_nExpDate : a.m_nExpYYMM;
  const int32_t expiryB = byDate ? b.m_nExpDate : b.m_nExpYYMM;
  if (expiryA != expiryB)
    return expiryA < expiryB ? -1 : 1;
  if (a.m_fStrike != b.m_fStrike)
    return a.m_fStrike < b.m_fStrike ? -1 : 1;
  if (a.m_nPutCall != b.m_nPutCall)
    return a.m_nPutCall < b.m_nPutCall ? -1 : 1;
  if (a.m_nQuantity != b.m_nQuantity)
    return a.m_nQuantity > b.m_nQuantity ? -1 : 1;
  return 0;
}

void LpMinimumMarginOptimiser::SortOptions(StockAndOptionPositions &p) {
  p.m_pSorted.clear();
  p.m_pSorted.reserve(p.m_Options.size());
  for (const auto &option : p.m_Options)
    p.m_pSorted.push_back(option.get());
  // Stable: positions of equal keys keep the order they were added in, so
  // that a record ranks and pairs the same way on every computation.
  std::stable_sort(p.m_pSorted.begin(), p.m_pSorted.end(), [](const OptionStrategyLeg *a, const OptionStrategyLeg *b) {
    return CompareOptionStrategyLegs(*a, *b) < 0;
  });
  for (size_t i = 0; i < p.m_pSorted.size(); ++i)
    p.m_pSorted[i]->m_nRank = static_cast<int32_t>(i) + 1;
}

void LpMinimumMarginOptimiser::ComputeSingleMargins(StockAndOptionPositions &p) {
  MarginStrategy single("Single", &p);
  for (const auto &option : p.m_Options) {
    // A position of no contracts has no Single and no margin per contract.
    if (option->m_nQuantity == 0) {
      option->m_fSingleMargin = 0;
      continue;
    }
    single.m_pLeg[0] = option.get();
    single.m_nAllocQty[0] = option->m_nQuantity;
    single.ComputeMarginCost();
    option->m_fSingleMargin =
        static_cast<float>(single.m_fMarginCost / std::fabs(static_cast<double>(option->m_nQuantity)));
  }
}

void LpMinimumMarginOptimiser::ComputeMinimumMargin(StockAndOptionPositions &p) {
  // The stock requirement is worked out again from this computation's price.
  p.m_dStockReqPerShare = 0;
  SortOptions(p);
  ComputeSingleMargins(p);
  if (p.m_nKindMask == 0)
    p.m_nKindMask = 0xFFFFFFFFu;

  MarginCandidates candidates(p.m_nStockQty, p.m_pSorted, &p);
  CandidateList joined;
  auto join = [&joined](CandidateList list) {
    for (auto &candidate : list)
      joined.push_back(std::move(candidate));
  };
  // A list left out by the mask would be discarded whole: it is not built.
  for (const JoinedBuilder &builder : kJoinOrder)
    if (p.m_nKindMask & builder.kind)
      join((candidates.*builder.build)());
  join(candidates.BuildSingle());

  for (const auto &option : p.m_Options)
    option->m_Strategies.clear();
  p.m_Strategies.clear();
  p.m_Strategies.reserve(joined.size());
  for (auto &candidate : joined) {
    candidate->ComputeMarginCost();
    candidate->AttachToLegs();
    p.m_Strategies.push_back(std::move(candidate));
  }
}

int32_t LpMinimumMarginOptimiser::Lp_Solve__worker(StockAndOptionPositions &p) { return SolveRecord(p, nullptr); }

bool LpMinimumMarginOptimiser::StartWorkerSolve(StockAndOptionPositions &p) {
  uint8_t idle = 0;
  if (!p.m_bBusy.compare_exchange_strong(idle, 1))
    return false;
  // The busy flag was clear, so a previous worker has finished its solve.
  p.JoinWorker();
  p.m_bAbort.store(0);
  try {
    p.m_hThread = std::thread(RunWorkerSolve, &p);
  } catch (const std::system_error &e) {
    BugOutLog(1, kOptimiserSource, __LINE__, "Lp_Solve__worker() %s %s no thread: %s", p.m_szAccount.c_str(),
              p.m_szSymbol.c_str(), e.what());
    p.m_bBusy.store(0);
    return false;
  }
  return true;
}

} // namespace dov
