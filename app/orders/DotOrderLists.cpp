#include <string>

#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"

namespace qel {

std::string DotOrder::GetListID() {
  const std::string &identityPart = GetClearingCode();
  if (!identityPart.empty())
    return identityPart;
  // "account.trader.id": the router writes the id as the account's third part.
  const std::string &account = GetAccount();
  const size_t first = account.find('.');
  const size_t second = first == std::string::npos ? first : account.find('.', first + 1);
  if (second == std::string::npos)
    return {};
  const size_t end = account.find('.', second + 1);
  return account.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
}

bool DotOrder::HasListID() {
  // The record's fields read in place where the order has one (every order
  // update asks): one call, not two.
  const OrderData *record = GetOrderData();
  if (record ? !record->thirdIdentityPart.empty() : !GetClearingCode().empty())
    return true;
  const std::string &account = record ? record->account : GetAccount();
  const size_t first = account.find('.');
  const size_t second = first == std::string::npos ? first : account.find('.', first + 1);
  // The third part is empty when the account ends or a fourth part starts
  // right after the second point.
  return second != std::string::npos && second + 1 < account.size() && account[second + 1] != '.';
}

bool DotOrder::HasMasterLink() { return GetSlaveOrder() != nullptr || IsSlaveOrder(*this); }

} // namespace qel
