/*
 * Finds an order's basket or list id, cutting it out of the account text at the dots only when the
 * order has no clearing code.
 */
#include "app/orders/BasketOrListId.h"

#include "app/orders/DotOrder.h"

namespace qel {

std::string AccountSuffix(const std::string &account) {
  const size_t first = account.find('.');
  if (first == std::string::npos)
    return {};
  const size_t second = account.find('.', first + 1);
  if (second == std::string::npos)
    return {};
  const size_t end = account.find('.', second + 1);
  // For "ACC1.TR.AB.X" the dots are at 4, 7 and 10, so two characters from 8 on are taken: "AB".
  return account.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
}

std::string BasketOrListIdOf(DotOrder &order) {
  const std::string &identityPart = order.GetClearingCode();
  return identityPart.empty() ? AccountSuffix(order.GetAccount()) : identityPart;
}

} // namespace qel
