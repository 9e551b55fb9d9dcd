#pragma once
// The main blotter as a window that works with its rows reaches it: the
// column filters it narrows the rows by and the orders of its selected rows.
// The blotter's list view answers both roles.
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

// The blotter narrowed to a group's rows by its columns (a list's symbols
// and id, a pair's ids, stations and branches): every column filter is
// cleared first, and a null text leaves its column unfiltered.
class BlotterColumnFilters {
public:
  virtual ~BlotterColumnFilters() = default;
  virtual void SetColumnFilters(const std::string *symbol, const std::string *id, const std::string *trader,
                                const std::string *branch, const std::string *account) = 0;
  virtual void ClearFilters() = 0;
};

} // namespace qel
