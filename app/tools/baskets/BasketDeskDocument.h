#pragma once
// What the basket windows' desks read of the document beside its other
// roles: the trader's account rights, the shown base currency, the order
// router's session and the options-only switch.
#include <string>

namespace qel {

class BasketDeskDocument {
public:
  virtual ~BasketDeskDocument() = default;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The base currency the windows show amounts in.
  virtual std::string BaseCurrencyText() const = 0;
  // The router's socket is open and its session logged on.
  virtual bool IsRouterSessionConnected() = 0;
  // The station was started for options alone (no basket orders).
  virtual bool IsOptionsOnly() const = 0;
};

} // namespace qel
