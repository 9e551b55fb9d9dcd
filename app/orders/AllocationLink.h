#pragma once
// The allocation an order is attached to, as the order and its record see
// it: the id text the record copies. The allocation store implements it and
// keeps ownership; the order holds a non-owning link.
#include <string>

namespace qel {

class AllocationLink {
public:
  virtual ~AllocationLink() = default;
  virtual const std::string &GetId() const = 0;
  // How many Append parts the allocation came in (1 for a single message);
  // the order keeps it so that it can answer after the allocation is gone.
  virtual int GetPartCount() const { return 1; }
  // The allocation moves orders to another account instead of splitting
  // their executions.
  virtual bool IsChangeOfCustomer() const { return false; }
};

} // namespace qel
