#include <string>
#include <string_view>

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

namespace {

// Whether "account.trader.id" names an id: the third part is empty when the
// account ends or a fourth part starts right after the second point. Read
// in one pass over the few letters of an account.
bool AccountNamesAListId(std::string_view account) {
  bool pointSeen = false;
  for (size_t i = 0; i < account.size(); ++i) {
    if (account[i] != '.')
      continue;
    if (pointSeen)
      return i + 1 < account.size() && account[i + 1] != '.';
    pointSeen = true;
  }
  return false;
}

} // namespace

bool DotOrder::HasListIDIn(const OrderData &record) {
  return !record.thirdIdentityPart.empty() || AccountNamesAListId(record.account);
}

bool DotOrder::HasListID() {
  // The record's fields read in place where the order has one (every order
  // update asks): one call, not two.
  if (const OrderData *record = GetOrderData())
    return HasListIDIn(*record);
  return !GetClearingCode().empty() || AccountNamesAListId(GetAccount());
}

bool DotOrder::HasMasterLink() { return GetSlaveOrder() != nullptr || IsSlaveOrder(*this); }

} // namespace qel
