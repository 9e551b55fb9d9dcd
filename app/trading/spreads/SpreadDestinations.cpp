/*
 * Matches a destination by its ending, exact case, against the listed names; an empty destination
 * never qualifies.
 */
#include "app/trading/spreads/SpreadDestinations.h"

#include <algorithm>

namespace qel {

bool IsOptionSpreadDestination(std::string_view destination) {
  return std::any_of(OptionSpreadDestinations.begin(), OptionSpreadDestinations.end(),
                     [&](std::string_view name) { return destination.ends_with(name); });
}

} // namespace qel
