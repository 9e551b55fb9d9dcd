#pragma once
// The credit engine's locks and the one order they are taken in: engine,
// account table, server account table, then a check account's interval and
// positions locks, which are innermost (while one is held only the server
// records' own per-value locks are taken). Each thread keeps its held ranks
// and a lock taken out of order is reported through the trace (in release
// builds too), so that a wrong order shows in the first test or session that
// runs it rather than as a rare deadlock.
#include "platform/core/Sync.h"

namespace dov {

enum class CreditLockRank : int {
  Engine = 1,
  AccountTable = 2,
  ServerAccountTable = 3,
  Innermost = 4, // interval, total interval, positions
};

class CreditRankedLock {
public:
  explicit CreditRankedLock(CreditLockRank rank) : m_rank(rank) {}
  CreditRankedLock(const CreditRankedLock &) = delete;
  CreditRankedLock &operator=(const CreditRankedLock &) = delete;

  void Enter();
  void Leave();
  CreditLockRank Rank() const { return m_rank; }

private:
  plat::CriticalSection m_cs;
  CreditLockRank m_rank;
};

class CreditLockGuard {
public:
  explicit CreditLockGuard(CreditRankedLock &lock) : m_lock(lock) { m_lock.Enter(); }
  ~CreditLockGuard() { m_lock.Leave(); }
  CreditLockGuard(const CreditLockGuard &) = delete;
  CreditLockGuard &operator=(const CreditLockGuard &) = delete;

private:
  CreditRankedLock &m_lock;
};

// Whether a lock of this rank may be taken now by this thread.
bool CreditLockOrderAllows(const CreditRankedLock &lock);

} // namespace dov
