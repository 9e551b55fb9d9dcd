#pragma once
// What the allocations read of the blotter's rows: whether a parent order
// has a row and whether its children show under it. The blotter's module
// answers it; without a blotter no parent has a row.
#include "app/tools/allocations/AllocationHost.h"

namespace qel {

class DotOrder;

class AllocationBlotterRows {
public:
  virtual ~AllocationBlotterRows() = default;
  virtual AllocationOrderBook::BlotterRow RowOf(DotOrder &order) = 0;
};

} // namespace qel
