#pragma once
// What the station asks of its basket and order-list collections: whether a
// basket or list id is already held for a branch and station, and the basket
// or list an applied order belongs to. The document adapts each collection
// to its port, so the collections keep their own names.
#include <string>

namespace qel {

class DotOrder;

// The basket collection (app/tools/baskets) as the document reaches it.
class BasketCollectionPort {
public:
  virtual ~BasketCollectionPort() = default;
  virtual bool HasBasketID(const std::string &branch, const std::string &station,
                           const std::string &basketId) const = 0;
  // The basket of an order with a basket id takes the order's change; the
  // basket is loaded from its file (over the basket templates) when it is
  // not in memory.
  virtual void FindOrLoadForOrder(DotOrder &order) = 0;
};

// The order-list collection as the document reaches it.
class LiztCollectionPort {
public:
  virtual ~LiztCollectionPort() = default;
  virtual bool HasListID(const std::string &branch, const std::string &station, const std::string &listId) const = 0;
  // Likewise for an order with a list id (its ".LST" file).
  virtual void FindOrLoadForOrder(DotOrder &order) = 0;
};

} // namespace qel
