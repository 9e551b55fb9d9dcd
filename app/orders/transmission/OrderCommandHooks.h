#pragma once
// What areas landing after the order commands hand them: the strategy
// templates' answer to a hot key's strategy name, the parent-order
// manager's answers and the spread and cross collections' books. Each is taken back (none, null) when its owner goes.
#include <functional>
#include <string>

namespace qel {

class CrossBook;
class ParentOrderCommands;
class SpreadBook;

class OrderCommandHooks {
public:
  virtual ~OrderCommandHooks() = default;
  // None: no template is known.
  virtual void SetStrategyTemplateCheck(std::function<bool(const std::string &)> known) = 0;
  // Null: no parent-order manager.
  virtual void SetParentOrderCommands(ParentOrderCommands *parents) = 0;
  // Kept under ports set later that name no spread book of their own (null:
  // no spread collection).
  virtual void SetSpreadBook(SpreadBook *spreads) = 0;
  // The same for the cross collection's book (null: none).
  virtual void SetCrossBook(CrossBook *crosses) = 0;
};

} // namespace qel
