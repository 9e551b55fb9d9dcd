#pragma once
// The blotter's order actions for the windows that show the rows (the list
// view, the order dialogs, the bar's share totals): null before the blotter
// logic's module is connected.
namespace qel {

class olvBusinessLogic;

class BlotterLogicSource {
public:
  virtual ~BlotterLogicSource() = default;
  virtual olvBusinessLogic *Logic() const = 0;
};

} // namespace qel
