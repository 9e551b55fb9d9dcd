#pragma once
// The list and the order list the blotter last made current, kept beside
// the current basket: the list windows preselect the list, "Cancel Order
// List..." acts on the order list. The list commands keep them; the
// blotter's selection and list rows and the neutralize exports set them.
#include <optional>
#include <string>

#include "app/tools/ListKey.h"

namespace qel {

class CurrentListChoice {
public:
  virtual ~CurrentListChoice() = default;
  virtual void SetCurrentList(ListKey list) = 0;
  virtual void ClearCurrentList() = 0;
  // The list made current last; none when none is.
  virtual const std::optional<ListKey> &CurrentList() const = 0;
  // Empty texts: none is current.
  virtual void SetCurrentOrderList(const std::string &branch, const std::string &station, const std::string &id) = 0;
};

} // namespace qel
