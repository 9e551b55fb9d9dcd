#pragma once
// The strategy manager for those who work strategies apart from their
// module (the blotter's attach of a strategy to a parent order): null
// before the "StrategyManager" step makes it and after its close.
#include <string>
#include <vector>

namespace qel {

class StrategyManager;
class StrategyTemplateManager;
class StrategyWindowOpener;

class StrategyManagerSource {
public:
  virtual ~StrategyManagerSource() = default;
  virtual StrategyManager *Manager() = 0;
};

// The strategy templates for the windows that list and edit them: null
// before the "StrategyTemplates" step makes them and after their close.
class StrategyTemplateSource {
public:
  virtual ~StrategyTemplateSource() = default;
  virtual StrategyTemplateManager *Templates() = 0;
};

// The names of the driver orders the user assigned, for the windows that
// offer them to a strategy to track.
class DriverOrderNames {
public:
  virtual ~DriverOrderNames() = default;
  virtual std::vector<std::string> Names() const = 0;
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
