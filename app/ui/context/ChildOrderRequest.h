#pragma once
// What the blotter's child-order actions open the child tickets with: the
// parents by their parent-order keys, in selection order, street mode, and whether the multi
// ticket starts with "Market" checked. The single ticket takes one parent
// and is modeless; the multi ticket runs modally over all of them.
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

struct ChildTicketRequest {
  std::vector<std::string> parents{};
  bool street = false;
  bool startWithMarket = false;
};
// The single child ticket (modeless, one parent) and the multi ticket
// (modal, answering how many children it sent).
inline constexpr WindowKind<ChildTicketRequest> kSingleChildOrderKind{"SingleChildOrder"};
inline constexpr WindowKind<ChildTicketRequest, int> kMultiChildOrderKind{"MultiChildOrder"};

} // namespace qel
