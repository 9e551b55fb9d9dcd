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
};

} // namespace qel
