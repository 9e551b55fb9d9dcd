#pragma once
// The allocation a window starts for a branch's executions in a symbol on
// one side, through the blotter's allocation. Offered by the module that
// keeps the street fills.
#include <string>

namespace qel {

class WindowAllocation {
public:
  virtual ~WindowAllocation() = default;
  // Nothing (logged) without a blotter to allocate through.
  virtual void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) = 0;
};

} // namespace qel
