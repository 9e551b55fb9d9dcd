#include "app/orders/MasterOrder.h"

#include <cstdlib>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderHost.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

MasterOrder::MasterOrder(std::string name, std::string symbol, std::string side, OrderHost *host)
    : m_name(std::move(name)), m_symbol(std::move(symbol)), m_side(std::move(side)), m_host(host) {}

double MasterOrder::GetLimitPrice() const {
  if (m_priceText.empty())
    return 0;
  dov::OrderPriceType type;
  if (dov::ParseOrderTypeWords(type, m_priceText.c_str()) != 0)
    return 0;
  if (type.flags & dov::kPriceMkt)
    return 0;
  return type.limit;
}

bool MasterOrder::IsPriceOutsideLimit(const std::string &priceText, const std::string &offsetItem) const {
  OrderHost *doc = m_host;
  if (!doc)
    return true;
  double price = 0;
  if (priceText.find("MKT") != std::string::npos) {
    const char side = m_side.empty() ? '\0' : m_side[0];
    if (side != 'B' && side != 'S')
      return true;
    Security *security = doc->GetSecurities() ? doc->GetSecurities()->FindOrAdd(m_symbol, nullptr, 0, false) : nullptr;
    // A buy child at market pays the offer, a sell child gets the bid.
    if (security)
      price = side == 'B' ? security->GetAsk() : security->GetBid();
  } else {
    // A price text that is no number weighs 0: beyond the limit.
    const dov::NumberOr<double> read = dov::ReadPrice(priceText, "child price", dov::ReadMode::kPrefix);
    price = read ? *read : 0;
  }
  return IsPriceBeyondLimit(price, offsetItem);
}

bool MasterOrder::IsPriceBeyondLimit(double price, const std::string &offsetItem) const {
  if (price == 0)
    return true;
  if (m_priceText.find("MKT") != std::string::npos || m_priceText.find("STP") != std::string::npos)
    return false;
  const double limit = GetLimitPrice();
  const char side = m_side.empty() ? '\0' : m_side[0];
  double widened = price;
  if (offsetItem.size() >= 3) {
    // "I-" then the offset in cents, up to a "Q".
    std::string cents = offsetItem.substr(2);
    const size_t q = cents.find('Q');
    if (q != std::string::npos && q > 0)
      cents.resize(q);
    const dov::NumberOr<double> read = dov::ReadPrice(cents, "I item offset", dov::ReadMode::kPrefix);
    const double offset = (read ? *read : 0) / 100;
    widened = side == 'B' ? price + offset : side == 'S' ? price - offset : 0;
  }
  if (side == 'B')
    return limit < widened;
  if (side == 'S')
    return limit > widened;
  return false;
}

bool IsMasterQueueOrder(DotOrder &order) { return order.GetRoute().ends_with("MASTER"); }

bool IsSlaveOrder(DotOrder &order) {
  const std::string &extra = order.GetCustomerExtra();
  return extra.starts_with("Y-") || extra.find(" Y-") != std::string::npos;
}

} // namespace qel
