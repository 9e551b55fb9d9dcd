#pragma once
// The strategy manager for those who work strategies apart from their
// module (the blotter's attach of a strategy to a parent order): null
// before the "StrategyManager" step makes it and after its close.
namespace qel {

class StrategyManager;

class StrategyManagerSource {
public:
  virtual ~StrategyManagerSource() = default;
  virtual StrategyManager *Manager() = 0;
};

} // namespace qel
