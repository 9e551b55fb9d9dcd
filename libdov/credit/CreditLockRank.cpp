#include "libdov/credit/CreditLockRank.h"

#include <array>
#include <cstddef>

#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace dov {

namespace {

constexpr const char *kLockSource = "Shared\\DovCPlusPlus\\ClientCreditLimitCheck";

// The locks this thread holds, innermost last; a re-entered lock is kept once
// per entry.
struct HeldLocks {
  std::array<const CreditRankedLock *, 32> locks{};
  size_t count = 0;
};
thread_local HeldLocks t_held;

} // namespace

bool CreditLockOrderAllows(const CreditRankedLock &lock) {
  for (size_t i = 0; i < t_held.count; ++i)
    if (t_held.locks[i] == &lock)
      return true; // re-entry
  for (size_t i = 0; i < t_held.count; ++i) {
    const CreditRankedLock *held = t_held.locks[i];
    if (held->Rank() > lock.Rank())
      return false;
    if (held->Rank() == lock.Rank())
      return false; // two locks of one rank: their order is not fixed
  }
  return true;
}

void CreditRankedLock::Enter() {
  // Reported through the trace; the lock is taken as it always has been.
  QEL_ASSERT(CreditLockOrderAllows(*this) && "credit engine lock taken out of order",
             BugOutLog(1, kLockSource, __LINE__, "CreditRankedLock::Enter() lock of rank %d taken out of order",
                       static_cast<int>(m_rank)));
  m_cs.Enter();
  if (t_held.count < t_held.locks.size())
    t_held.locks[t_held.count++] = this;
}

void CreditRankedLock::Leave() {
  for (size_t i = t_held.count; i > 0; --i) {
    if (t_held.locks[i - 1] == this) {
      for (size_t j = i - 1; j + 1 < t_held.count; ++j)
        t_held.locks[j] = t_held.locks[j + 1];
      --t_held.count;
      break;
    }
  }
  m_cs.Leave();
}

} // namespace dov
