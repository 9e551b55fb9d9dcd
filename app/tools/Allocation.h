#pragma once
// One text-form allocation of executions to accounts, as the order-data
// record sees it: the id text it copies when the allocation attaches to an
// order. The allocation store keeps ownership; the rest of the allocation
// (method, trader, branch, orders, shares) joins it with the allocations.
#include <string>
#include <utility>

class CCustomerShare;

class CAllocation {
 public:
  explicit CAllocation(std::string id) : m_id(std::move(id)) {}
  virtual ~CAllocation() = default;
  CAllocation(const CAllocation&) = delete;
  CAllocation& operator=(const CAllocation&) = delete;

  const std::string& GetId() const { return m_id; }

 private:
  std::string m_id;
};
