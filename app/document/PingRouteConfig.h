#pragma once
// The ping routes of the settings (section "PingRouteConfig"): "PingRouteCount"
// values "PingRoute0".. each of three fields separated by "|": the name, the
// word "Yes" to rest at the last destination, and the destinations separated
// by ",". Blanks around fields and destinations do not count; empty ones are
// dropped before the fields are counted.
#include <optional>
#include <string>
#include <vector>

#include "app/orders/PingRoute.h"

namespace qel {

// One value; nothing when it does not give exactly three fields or names no
// destination. The name is upper-cased; only the exact word "Yes" rests.
std::optional<PingRoute> ParsePingRouteValue(const std::string &value);

// Every configured ping route, in the settings' order; a name given twice
// keeps its first definition.
std::vector<PingRoute> ReadPingRouteConfig();

} // namespace qel
