#pragma once
// The notice of a strategy that is done, for the station's order messages
// (the strategy is not read; the notice follows its parent order).
namespace qel {

class Strategy;
class StrategyParent;

class StrategyNotices {
public:
  virtual ~StrategyNotices() = default;
  virtual void OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state) = 0;
};

} // namespace qel
