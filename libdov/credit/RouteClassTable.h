#pragma once
// Route name to exchange class, and the midpoint routes. The credit rules
// look an order's destination up here: the per-exchange order count acts on
// a few classes, the wash-sale rule on the primary-exchange classes and on
// midpoint routes. Both tables are fixed; names compare exactly.
#include <string>
#include <string_view>

namespace dov {

// Builds both tables (any later call is free); the look-ups build them too.
void BuildRouteClassTable();
// The class of a route; empty for a route not in the table.
std::string GetRouteClass(std::string_view route);
bool IsMidpointRoute(std::string_view route);

} // namespace dov
