#pragma once
// Tests: basket and list collections that hold the ids a test gives them.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/orders/BasketLists.h"

namespace qel {

class FakeBasketLists : public BasketCollectionPort, public LiztCollectionPort {
public:
  // One override serves both collections: a test that needs them told
  // apart uses one fake each.
  void FindOrLoadForOrder(DotOrder &order) override { loaded.push_back(&order); }
  using Key = std::tuple<std::string, std::string, std::string>; // branch, station, id
  bool HasBasketID(const std::string &branch, const std::string &station, const std::string &id) const override {
    return baskets.count({branch, station, id}) != 0;
  }
  bool HasListID(const std::string &branch, const std::string &station, const std::string &id) const override {
    return lists.count({branch, station, id}) != 0;
  }
  std::set<Key> baskets;
  std::set<Key> lists;
  std::vector<DotOrder *> loaded;
};

} // namespace qel
