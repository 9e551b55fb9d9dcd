#pragma once
// The account the station's start-up tables name for a symbol (the customer
// overrides), for the order makers that fill an account from the symbol.
#include <optional>
#include <string>

namespace qel {

class SymbolAccounts {
public:
  virtual ~SymbolAccounts() = default;
  // Nullopt when the tables name none.
  virtual std::optional<std::string> FindSymbolAccount(const std::string &symbol) const = 0;
};

} // namespace qel
