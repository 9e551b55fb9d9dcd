#pragma once
// Tests: the basket and list id store in memory, with every write recorded.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/BasketIds.h"

namespace qel {

class FakeBasketIdStore final : public BasketIdStore {
public:
  std::string ReadNextId(Kind kind, const std::string &first) override {
    const auto found = ids.find(kind);
    return found == ids.end() ? first : found->second;
  }
  void WriteNextId(Kind kind, const std::string &id) override {
    ids[kind] = id;
    writes.emplace_back(kind, id);
  }

  std::map<Kind, std::string> ids;
  std::vector<std::pair<Kind, std::string>> writes;
};

} // namespace qel
