#pragma once
// The station's proprietary accounts from its start-up tables (the desk's
// own accounts a principal fill is booked to), in the tables' order.
#include <string>
#include <vector>

namespace qel {

class PropAccountList {
public:
  virtual ~PropAccountList() = default;
  // Empty before the tables are read.
  virtual std::vector<std::string> GetPropAccounts() const = 0;
};

} // namespace qel
