#pragma once
// The security the main window follows (the one the order bar last chose),
// as the quote line reads it and a window chooses it. The customers' module
// keeps it.
#include <string>

namespace qel {

class CurrentSecurityChoice {
public:
  virtual ~CurrentSecurityChoice() = default;
  // Empty while none is current.
  virtual std::string GetCurrentSecuritySymbol() const = 0;
  // The same symbol when the current security is a stock; else empty.
  virtual std::string GetCurrentStockSymbol() const = 0;
  // A window's choice (a customer P/L row): the main window follows it.
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
};

} // namespace qel
