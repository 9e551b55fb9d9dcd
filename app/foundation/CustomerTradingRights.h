#pragma once
// Whose accounts the trader works, for the windows that list another's
// orders only when they are the trader's (the point-and-click windows'
// master orders): a customer of the trader's lists, and an account the
// trader may trade (an empty account asks whether every account is).
#include <string>

namespace qel {

class CustomerTradingRights {
public:
  virtual ~CustomerTradingRights() = default;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
};

} // namespace qel
