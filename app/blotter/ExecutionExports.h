#pragma once
// The day's executions for the back office as the program reaches them: the
// blotter that chooses the orders by its current tab (null while none shows
// the rows) and the save the menu and the document's operation run.
namespace qel {

class BlotterTabView;

class ExecutionExports {
public:
  virtual ~ExecutionExports() = default;
  virtual void SetBlotter(BlotterTabView *blotter) = 0;
  // Null while none is set.
  virtual BlotterTabView *Blotter() const = 0;
  virtual void SaveExecutions() = 0;
};

} // namespace qel
