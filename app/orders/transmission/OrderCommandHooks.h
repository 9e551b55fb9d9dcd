#pragma once
// What areas landing after the order commands hand them: the strategy
// templates' answer to a hot key's strategy name and the parent-order
// manager's answers. Each is taken back (none, null) when its owner goes.
#include <functional>
#include <string>

namespace qel {

class ParentOrderCommands;

class OrderCommandHooks {
public:
  virtual ~OrderCommandHooks() = default;
  // None: no template is known.
  virtual void SetStrategyTemplateCheck(std::function<bool(const std::string &)> known) = 0;
  // Null: no parent-order manager.
  virtual void SetParentOrderCommands(ParentOrderCommands *parents) = 0;
};

} // namespace qel
