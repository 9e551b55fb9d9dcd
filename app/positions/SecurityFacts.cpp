/*
 * Derives prices from the fields of one snapshot, without going back to the security.
 */
#include "app/positions/SecurityFacts.h"

#include <algorithm>

namespace qel {

double SecurityFacts::GetMarketPrice() const {
  // With no last and no midpoint, a bid of 9.90 and an ask of 10.10 give 10.00.
  double price = last != 0 ? last : mid;
  if (price == 0 && bid > 0 && ask > 0)
    price = (bid + ask) / 2;
  if (bid > 0 && price < bid)
    price = bid;
  if (ask > 0 && price > ask)
    price = ask;
  return price;
}

double SecurityFacts::GetReferencePriceForSide(char side) const {
  const double first = side == 'B' ? ask : bid;
  if (first != 0)
    return first;
  if (last != 0)
    return last;
  if (mid != 0)
    return mid;
  return previousClose;
}

double SecurityFacts::RoundToTick(double price, char side) const { return tickTable.Round(price, side); }

} // namespace qel
