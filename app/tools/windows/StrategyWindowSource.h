#pragma once
// The running strategies as the strategy windows reach them: by id, looked up
// afresh on every use, so a window never keeps a strategy that has gone. The
// frame answers it from the document's strategy manager.
#include <cstdint>

namespace qel {

class Strategy;

class StrategyWindowSource {
public:
  virtual ~StrategyWindowSource() = default;
  // The strategy with the id; null when there is none (any more).
  virtual Strategy *FindStrategy(int32_t id) = 0;
};

} // namespace qel
