#pragma once
// The main blotter as a window that works with its rows reaches it: the
// column filters it narrows the rows by and the orders of its selected rows.
// The blotter's list view answers it.
#include <string>
#include <vector>

namespace qel {

class DotOrder;

class BlotterOrderFilters {
public:
  virtual ~BlotterOrderFilters() = default;
  // Only the rows of the symbol, branch and account (an empty account: any)
  // show; the other column filters are cleared.
  virtual void FilterOrders(const std::string &symbol, const std::string &branch, const std::string &account) = 0;
  virtual void ClearOrderFilters() = 0;
  // The orders of the selected rows, in row order (rows without an order
  // are left out).
  virtual std::vector<DotOrder *> SelectedOrders() const = 0;
};

} // namespace qel
