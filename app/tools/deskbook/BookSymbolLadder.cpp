/*
 * Keeps one symbol's list of open orders and works out the best bid and offer from it. ApplyOrder
 * and RemoveOrder edit the list and then recompute the figures from zero, so an order has to be
 * passed in again after its open quantity changes.
 */
#include "app/tools/deskbook/BookSymbolLadder.h"

#include <algorithm>
#include <cmath>

#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookOrder.h"

namespace qel {

namespace {

// Whole cents of a price, rounded at half a cent; 0 for a price no cent
// count can hold.
long long LadderCents(double price) {
  const double cents = 100 * (price + 0.005);
  // Checked before the cast, which is undefined for a value long long cannot hold.
  if (!std::isfinite(cents) || std::fabs(cents) > 9.0e15)
    return 0;
  return static_cast<long long>(cents);
}

} // namespace

void BookSymbolLadder::ApplyOrder(BookOrder &order) {
  auto listed = std::find(m_orders.begin(), m_orders.end(), &order);
  if (order.Order().GetLeavesQuantity() >= 1) {
    if (listed == m_orders.end())
      m_orders.push_back(&order);
  } else if (listed != m_orders.end()) {
    m_orders.erase(listed);
  } else {
    return;
  }
  RecomputeTopOfBook();
}

void BookSymbolLadder::RemoveOrder(BookOrder &order) {
  auto listed = std::find(m_orders.begin(), m_orders.end(), &order);
  if (listed == m_orders.end())
    return;
  m_orders.erase(listed);
  RecomputeTopOfBook();
}

void BookSymbolLadder::RecomputeTopOfBook() {
  bestBidPrice = 0;
  bestBidSize = 0;
  bestOfferPrice = 0;
  bestOfferSize = 0;
  for (BookOrder *order : m_orders) {
    DotOrder &dot = order->Order();
    const double price = dot.GetLimitPriceValue();
    // Shares beyond a whole hundred drop out order by order: 150 and 250 give 1 + 2 = 3.
    const auto hundreds = static_cast<int32_t>(dot.GetLeavesQuantity() / 100);
    const long long cents = LadderCents(price);
    if (dot.GetSideWord().starts_with("B")) {
      if (cents == LadderCents(bestBidPrice)) {
        bestBidSize += hundreds;
      } else if (price > bestBidPrice) {
        bestBidPrice = price;
        bestBidSize = hundreds;
      }
    } else if (cents == LadderCents(bestOfferPrice)) {
      bestOfferSize += hundreds;
    } else if (price < bestOfferPrice || bestOfferPrice == 0) {
      // Zero stands for no offer yet, so the first priced sell order has nothing to beat.
      bestOfferPrice = price;
      bestOfferSize = hundreds;
    }
  }
}

} // namespace qel
