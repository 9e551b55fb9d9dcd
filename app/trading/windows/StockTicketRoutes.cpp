/*
 * Raises a ticket's shown quantity to what its destination requires, and turns a side code into a
 * paint group and then a colour. Destinations are matched by their ending, so a prefixed name such
 * as XTSE2 follows the same rule as TSE2. The functions keep no state; the caller passes in the
 * prices and the lot size.
 */
#include "app/trading/windows/StockTicketRoutes.h"

#include <algorithm>

namespace qel {

namespace {

bool RoutesEndWith(const std::string &text, const char *tail) {
  const std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int32_t AdjustMaxShowForRoute(const std::string &destination, const MaxShowSecurity *security, int32_t quantity) {
  if (quantity == 0 || !security)
    return quantity;
  int32_t minimum = 0;
  if (RoutesEndWith(destination, "TAL") && security->symbol.find(' ') == std::string::npos &&
      security->symbol.size() > 4) {
    struct Step {
      double price;
      int32_t minimum;
    };
    // Steps must stay in rising price order, since the first one that either price fits wins: ask
    // 50 and bid 5 stop at 10 and give 500.
    static constexpr Step kSteps[] = {{0.5, 5000}, {1, 2500}, {10, 500},  {100, 200},
                                      {200, 100},  {500, 25}, {1000, 10}, {2500, 5}};
    // Stays in force when both prices are above 2500.
    minimum = 1;
    for (const Step &step : kSteps) {
      if (security->ask <= step.price || security->bid <= step.price) {
        minimum = step.minimum;
        break;
      }
    }
  } else if (RoutesEndWith(destination, "TSXSOR") || RoutesEndWith(destination, "TSX") ||
             RoutesEndWith(destination, "TSE") || RoutesEndWith(destination, "TSE2") ||
             RoutesEndWith(destination, "TSXSORJ")) {
    // A lot size of 0 skips the remainder, which would divide by zero. With a lot of 100, 150
    // becomes 100.
    if (security->lotSize != 0 && quantity % security->lotSize != 0)
      quantity = security->lotSize;
    // From 0.1 up to but not including 1 the minimum is 500.
    minimum = security->last < 0.1 ? 1000 : security->last >= 1 ? 100 : 500;
  } else {
    return quantity;
  }
  return std::max(quantity, minimum);
}

StockTicketSideGroup SideGroupOf(char sideCode) {
  switch (sideCode) {
  case '1':
  case '3':
    return StockTicketSideGroup::kBuy;
  case '2':
  case '4':
  case '5':
  case '6':
    return StockTicketSideGroup::kSell;
  case '8':
  case '9':
  case 'H':
  case 'I':
  case 'J':
  case 'K':
    return StockTicketSideGroup::kCross;
  default:
    return StockTicketSideGroup::kNone;
  }
}

plat::ColorRef SideGroupColour(StockTicketSideGroup group) {
  switch (group) {
  case StockTicketSideGroup::kBuy:
    return plat::Rgb(128, 192, 255);
  case StockTicketSideGroup::kSell:
    return plat::Rgb(255, 192, 203);
  case StockTicketSideGroup::kCross:
    return plat::Rgb(170, 170, 255);
  case StockTicketSideGroup::kNone:
    break;
  }
  // Grey serves kNone and also a value outside the enum.
  return plat::Rgb(224, 224, 224);
}

} // namespace qel
