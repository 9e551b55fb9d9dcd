#pragma once
// Where the customer P/L windows hear that what they show changed: the
// set of open customer P/L windows (CCustomerPL2Vector) implements it, the
// allocation store and the document mark through it. None is set until the
// windows are there.
#include <string>

namespace qel {

class CustomerPLRefresh {
public:
  virtual ~CustomerPLRefresh() = default;
  // The open windows that show the account rebuild on their next tick;
  // full: from scratch.
  virtual void SetRefreshFlag(const std::string &account, bool full) = 0;
  // An allocation was applied or deleted: every open customer P/L window
  // sets its allocation-changed and full-rebuild flags, the flexible P/L
  // window its allocation refresh.
  virtual void OnAllocationsChanged() = 0;
};

// Where the allocations' module takes the windows' refresh (null: none).
class CustomerPLRefreshSlot {
public:
  virtual ~CustomerPLRefreshSlot() = default;
  virtual void SetPLRefresh(CustomerPLRefresh *refresh) = 0;
  virtual bool HasPLRefresh() const = 0;
};

} // namespace qel
