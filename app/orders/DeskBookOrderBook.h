#pragma once

namespace qel {

class DotOrderCollectionImpl;

// The orders of the desk book router, as the desk book reaches them.
class DeskBookOrderBook {
public:
  virtual ~DeskBookOrderBook() = default;
  virtual DotOrderCollectionImpl &DeskBookOrders() = 0;
};

} // namespace qel
