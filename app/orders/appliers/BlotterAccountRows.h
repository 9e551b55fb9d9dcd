#pragma once
// The rows of the accounts the trader is given during the day: an order of
// an account the station did not list yet has a hidden row, which shows once
// the router names the account among the trader's.
#include <string>

namespace qel {

class BlotterAccountRows {
public:
  virtual ~BlotterAccountRows() = default;
  // Every order of the account ("ALL": every order) that has a row is tested
  // again against the trader's accounts; the rows are laid out at the next
  // tick.
  virtual void RecheckAccountRows(const std::string &account) = 0;
};

} // namespace qel
