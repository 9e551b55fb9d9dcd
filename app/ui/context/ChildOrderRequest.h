#pragma once
// What the blotter's child-order actions open the child tickets with: the
// parents by their parent-order keys, in selection order, street mode, and whether the multi
// ticket starts with "Market" checked. The single ticket takes one parent
// and is modeless; the multi ticket runs modally over all of them.
#include <string>
#include <vector>

namespace qel {

inline constexpr char kSingleChildOrderKind[] = "SingleChildOrder";
inline constexpr char kMultiChildOrderKind[] = "MultiChildOrder";

struct ChildTicketRequest {
  std::vector<std::string> parents{};
  bool street = false;
  bool startWithMarket = false;
};

} // namespace qel
