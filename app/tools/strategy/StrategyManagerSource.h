#pragma once
// The strategy manager for those who work strategies apart from their
// module (the blotter's attach of a strategy to a parent order): null
// before the "StrategyManager" step makes it and after its close.
namespace qel {

class StrategyManager;
class StrategyWindowOpener;

class StrategyManagerSource {
public:
  virtual ~StrategyManagerSource() = default;
  virtual StrategyManager *Manager() = 0;
};

// Where the frame hands the strategies its windows (not owned; null: none,
// what the engine asks to be shown is only logged).
class StrategyWindowsSlot {
public:
  virtual ~StrategyWindowsSlot() = default;
  virtual void SetWindowOpener(StrategyWindowOpener *opener) = 0;
  // Whether the frame's windows are set (the program's wiring check).
  virtual bool HasWindowOpener() const = 0;
};

} // namespace qel
