#pragma once
// Which branches are the station's own: every branch it worked for since
// logon, compared exactly. For the modules that only ask whose an order or
// an allocation is.
#include <string>

namespace qel {

class BranchOwnership {
public:
  virtual ~BranchOwnership() = default;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
};

} // namespace qel
