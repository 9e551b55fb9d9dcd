#pragma once
// A parent order found by its key, for the windows that link to parents and
// send their children (the point-and-click tickets and crosses). Answered by
// the parent-order module: null before it makes its manager, after it drops
// it, and for a key no parent has.
#include <string>

namespace qel {

class MasterOrder;

class MasterOrderLookup {
public:
  virtual ~MasterOrderLookup() = default;
  virtual MasterOrder *FindMasterOrder(const std::string &key) = 0;
};

} // namespace qel
