#pragma once
// One text-form allocation of executions to accounts. Orders see it only as
// the link they are attached to (its id text); the rest of the allocation
// (method, trader, branch, orders, shares) joins it with the allocations.
#include <string>
#include <utility>

#include "app/orders/AllocationLink.h"

namespace qel {

class CCustomerShare;

class CAllocation : public AllocationLink {
public:
  explicit CAllocation(std::string id) : m_id(std::move(id)) {}
  CAllocation(const CAllocation &) = delete;
  CAllocation &operator=(const CAllocation &) = delete;

  const std::string &GetId() const override { return m_id; }

private:
  std::string m_id;
};

} // namespace qel
