#pragma once
// A manual adjustment of a customer's position, as the windows ask for it:
// the adjustment dialog opens filled in and the position moves by what the
// trader confirms. The send path's module offers it.
#include <cstdint>
#include <string>

namespace qel {

class PositionAdjustments {
public:
  virtual ~PositionAdjustments() = default;
  virtual void MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol,
                                              int32_t quantity) = 0;
};

} // namespace qel
