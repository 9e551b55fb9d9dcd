#pragma once
// What the strategy windows read of the main blotter's selection: the apply
// dialog warns before a strategy goes on a market order. The blotter view
// answers it; the frame offers it to the windows.
namespace qel {

class StrategySelectionFacts {
public:
  virtual ~StrategySelectionFacts() = default;
  // Whether a selected order is a market order (the selection's state
  // brought up to date first when stale).
  virtual bool SelectionHasMarketOrder() = 0;
};

} // namespace qel
