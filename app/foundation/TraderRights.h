#pragma once
// The trader's rights as the router sets them ("<TRPW"), for the station's
// modules that check them.
#include <set>
#include <string>

namespace qel {

// What the router lets the trader do beyond the defaults.
struct TraderRights {
  bool noOptions = false;
  bool changeCommission = false;
  bool changeInHouse = false;
  std::set<std::string> branches; // the branches the trader may switch to
  bool anyBranch = false;
  bool operator==(const TraderRights &) const = default;

  // True when the trader may trade the account; for an empty account, when
  // the trader may choose one at all.
  bool CanTradeAccount(const std::string &account) const {
    return anyBranch || (account.empty() ? !branches.empty() : branches.count(account) != 0);
  }
};

} // namespace qel
