#pragma once
// Which destinations take a minimum quantity (the "MQ-" item of an order).
#include <string>

namespace qel {

// True when the destination ends with one of the venue codes that take a
// minimum quantity. The comparison is byte for byte and case-sensitive; a
// parent order's "...MASTER" destination never passes.
bool RouteSupportsMinQuantity(std::string destination);

} // namespace qel
