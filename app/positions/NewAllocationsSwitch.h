#pragma once
// "Show New Allocations" of the customer P/L windows: from the switch on, the
// positions count the day's new allocations (the document keeps the choice
// in its settings and hands it to the positions). A role the document offers.
namespace qel {

class NewAllocationsSwitch {
public:
  virtual ~NewAllocationsSwitch() = default;
  virtual void SetShowAllocations(bool on) = 0;
};

} // namespace qel
