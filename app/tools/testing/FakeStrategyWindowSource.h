#pragma once
// Tests: the strategy windows' look-up over a strategy manager, with ids the
// test can make disappear without freeing the strategy.
#include <set>

#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/windows/StrategyWindowSource.h"

namespace qel {

class FakeStrategyWindowSource : public StrategyWindowSource {
public:
  explicit FakeStrategyWindowSource(StrategyManager &manager) : m_manager(manager) {}
  Strategy *FindStrategy(int32_t id) override {
    ++lookups;
    return gone.count(id) != 0 ? nullptr : m_manager.FindStrategyById(id);
  }
  // Ids that read as gone.
  std::set<int32_t> gone;
  int lookups = 0;

private:
  StrategyManager &m_manager;
};

} // namespace qel
