#pragma once
// The branch the trader logged on with, as the user's session keeps it (not
// the newest branch worked since). Offered by the document's side.
#include <string>

namespace qel {

class LogonBranchSource {
public:
  virtual ~LogonBranchSource() = default;
  virtual std::string LogonBranch() const = 0;
};

} // namespace qel
