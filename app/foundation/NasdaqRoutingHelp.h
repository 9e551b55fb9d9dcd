#pragma once
// The text of Help > About NASDAQ Routing: the primary markets, the routing
// strategies, the directed order and the ISO destinations, for the Help menu
// and the point-and-click windows' routing help.
#include <string>

namespace qel {

std::string AboutNasdaqRoutingText();

} // namespace qel
