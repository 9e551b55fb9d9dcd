/*
 * Keeps one symbol's list of open orders and works out the best own bid and offer from it.
 * ApplyOrder lists or drops an order by its remaining shares, then ComputeSummary starts again
 * from the whole list, so no old lots stay in the totals.
 */
#include "app/orders/BookSymbolEntry.h"

#include <algorithm>
#include <cmath>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DeskBookOrder.h"
#include "app/orders/OrderHost.h"

namespace qel {

namespace {

// Whole cents of a price, rounded at half a cent.
long PriceLevel(double price) {
  // 10.004 becomes 1000.9 and is cut to 1000, the same level as 10.00. A price that is not finite
  // counts as level 0.
  double cents = 100 * (price + 0.005);
  if (!std::isfinite(cents) || std::fabs(cents) > 9.0e15)
    return 0;
  return static_cast<long>(cents);
}

} // namespace

BookSymbolEntry::BookSymbolEntry(std::string symbol, OrderHost *host) : m_symbol(std::move(symbol)) {
  OrderHost *doc = host;
  if (doc && doc->GetSecurities())
    m_security = doc->GetSecurities()->FindOrAdd(m_symbol, nullptr, 0, false);
}

void BookSymbolEntry::ApplyOrder(DeskBookOrder *order) {
  if (!order)
    return;
  auto listed = std::find(m_orders.begin(), m_orders.end(), order);
  if (order->GetLeavesQuantity() >= 1) {
    if (listed == m_orders.end())
      m_orders.push_back(order);
    ComputeSummary();
    return;
  }
  // An order that was not listed and has nothing left changes nothing.
  if (listed == m_orders.end())
    return;
  m_orders.erase(listed);
  ComputeSummary();
}

void BookSymbolEntry::ComputeSummary() {
  m_bestBidPrice = 0;
  m_bestBidLots = 0;
  m_bestOfferPrice = 0;
  m_bestOfferLots = 0;
  for (DeskBookOrder *order : m_orders) {
    double price = order->GetLimitPriceValue();
    // Lots are cut per order: 250 and 199 shares give 2 + 1 lots, not 4.
    int32_t lots = static_cast<int32_t>(order->GetLeavesQuantity() / 100);
    long level = PriceLevel(price);
    if (order->GetSideWord().rfind("B", 0) == 0) {
      // Levels are compared before prices, so orders within one cent add up and the first one's
      // price stays.
      if (level == PriceLevel(m_bestBidPrice)) {
        m_bestBidLots += lots;
      } else if (price > m_bestBidPrice) {
        m_bestBidPrice = price;
        m_bestBidLots = lots;
      }
      continue;
    }
    if (level == PriceLevel(m_bestOfferPrice)) {
      m_bestOfferLots += lots;
    } else if (price < m_bestOfferPrice || m_bestOfferPrice == 0) {
      // A best offer of 0 means none yet, so the first priced sell is taken although it is not
      // lower.
      m_bestOfferPrice = price;
      m_bestOfferLots = lots;
    }
  }
}

} // namespace qel
