#pragma once
// An allocation for order tests: only its id.
#include <string>
#include <utility>

#include "app/orders/AllocationLink.h"

namespace qel {

class FakeAllocation : public AllocationLink {
public:
  explicit FakeAllocation(std::string id) : m_id(std::move(id)) {}
  const std::string &GetId() const override { return m_id; }

private:
  std::string m_id;
};

} // namespace qel
