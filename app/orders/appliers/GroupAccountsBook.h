#pragma once
// The accounts of the day's groups of orders (baskets, lists, pairs...),
// kept by the customers' module: each group area reads them when its
// collection is made or goes, puts its own in, and writes them back, which
// the appliers are then handed too.
namespace qel {

struct GroupAccounts;

class GroupAccountsBook {
public:
  virtual ~GroupAccountsBook() = default;
  virtual const GroupAccounts &Groups() const = 0;
  virtual void SetGroupAccounts(const GroupAccounts &groups) = 0;
};

} // namespace qel
