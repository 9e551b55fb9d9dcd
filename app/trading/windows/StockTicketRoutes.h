#pragma once
// Route rules of the stock tickets that need no window: the shown quantity
// some markets require at least, and the side groups with their colours.
#include <cstdint>
#include <string>

#include "platform/ui/kernel/Geometry.h"

namespace qel {

// What the shown-quantity rule reads of the window's security.
struct MaxShowSecurity {
  std::string symbol{};
  double ask = 0;
  double bid = 0;
  double last = 0;
  int32_t lotSize = 0;
};

// The shown quantity for a destination: TAL's minimum by price for long
// symbols, the Toronto family's board lot by last price (a quantity that is
// no multiple of the lot becomes the lot first); other destinations, a
// quantity of 0 or no security leave it as it is.
int32_t AdjustMaxShowForRoute(const std::string &destination, const MaxShowSecurity *security, int32_t quantity);

// The side groups the ticket is painted by.
enum class StockTicketSideGroup { kNone, kBuy, kSell, kCross };
StockTicketSideGroup SideGroupOf(char sideCode);
plat::ColorRef SideGroupColour(StockTicketSideGroup group);

} // namespace qel
