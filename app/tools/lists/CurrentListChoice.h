#pragma once
// The list the blotter last made current, kept beside the current basket for
// the list windows to preselect. The list commands keep it; the blotter's
// list rows and the neutralize exports set it.
#include "app/tools/ListKey.h"

namespace qel {

class CurrentListChoice {
public:
  virtual ~CurrentListChoice() = default;
  virtual void SetCurrentList(ListKey list) = 0;
};

} // namespace qel
