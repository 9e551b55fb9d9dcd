#include "app/foundation/windows/CustomerAccountCheck.h"

#include <cctype>

#include <fmt/printf.h>

namespace qel {

std::optional<std::string> CheckChangeCustomerAccount(CustomerDialogView &view, const std::string &account,
                                                      bool allowNoChange) {
  if (account.empty())
    return std::string(kCustomerMissingText);
  if (allowNoChange && account == "<NO CHANGE>")
    return std::nullopt;
  if (account.size() > 20)
    return std::string("Maximum Customer length exceeded.");
  for (const char c : account)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      return std::string("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, "
                         "and dashes.");
  if (!view.AllocationAll() && !view.IsMyCustomer(account))
    return fmt::sprintf("CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account %s.  "
                        "Order not sent.",
                        account);
  return std::nullopt;
}

} // namespace qel
