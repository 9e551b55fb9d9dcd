#pragma once
// What the order records read of a security beyond its prices: the
// collection's own key text for it, the expiry day of its quote record and
// its currency. The security kinds that know these implement this beside
// `Security`; until every kind does, a security that does not answers
// nothing and the record asks again on its next request.
#include <string>

#include "app/marketdata/Securities.h"

class OrderSecurityFacts {
 public:
  virtual ~OrderSecurityFacts() = default;
  // The security's key text in the collection (an option's series key).
  virtual std::string GetSecurityKeyText() const = 0;
  // The expiry day of the option's quote record; 0 while it has none.
  virtual int GetExpiryDay() const = 0;
  // The currency code the security trades in.
  virtual std::string GetCurrency() const = 0;
};

// The facts of a security; null for none or a kind that does not give them.
inline const OrderSecurityFacts* GetOrderSecurityFacts(const Security* security) {
  return dynamic_cast<const OrderSecurityFacts*>(security);
}
