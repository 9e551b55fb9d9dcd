#pragma once
// The allocation store for those who draw on it apart from its module (the
// blotter's allocation sequences, the selection's allocation commands): null
// before the "Allocations" step makes it.
namespace qel {

class CAllocations;

class AllocationStoreSource {
public:
  virtual ~AllocationStoreSource() = default;
  virtual CAllocations *Store() = 0;
};

} // namespace qel
