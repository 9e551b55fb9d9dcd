#pragma once
// What the station asks of its basket and order-list collections before they
// are built: whether a basket or list id is already held for a branch and
// station. The collections implement these when they come.
#include <string>

namespace qel {

class BasketCollection {
public:
  virtual ~BasketCollection() = default;
  virtual bool HasBasketID(const std::string &branch, const std::string &station,
                           const std::string &basketId) const = 0;
};

class LiztCollection {
public:
  virtual ~LiztCollection() = default;
  virtual bool HasListID(const std::string &branch, const std::string &station, const std::string &listId) const = 0;
};

} // namespace qel
