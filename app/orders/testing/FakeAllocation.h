#pragma once
// An allocation for order tests: only its id.
#include <string>
#include <utility>

#include "app/orders/AllocationLink.h"

namespace qel {

class FakeAllocation : public AllocationLink {
public:
  explicit FakeAllocation(std::string id) : id_(std::move(id)) {}
  const std::string &GetId() const override { return id_; }

private:
  std::string id_;
};

} // namespace qel
