#pragma once
// A list of the session by its parts: what the list windows, the list
// commands and the blotter's list rows name a list by.
#include <string>

namespace qel {

struct ListKey {
  std::string branch;
  std::string station;
  std::string listId;
  bool operator==(const ListKey &) const = default;
};

} // namespace qel
