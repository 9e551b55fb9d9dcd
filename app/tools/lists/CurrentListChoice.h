#pragma once
// The list the blotter last made current, kept beside the current basket for
// the list windows to preselect. The list commands keep it; the blotter's
// list rows and the neutralize exports set it.
#include <string>

namespace qel {

// A list of the session by its parts.
struct ListKey {
  std::string branch;
  std::string station;
  std::string listId;
  bool operator==(const ListKey &) const = default;
};

class CurrentListChoice {
public:
  virtual ~CurrentListChoice() = default;
  virtual void SetCurrentList(ListKey list) = 0;
};

} // namespace qel
