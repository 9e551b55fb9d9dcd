#pragma once
// The initial quantities the station's start-up tables give single symbols,
// for the windows that start a ticket's quantity from them.
#include <optional>
#include <string>

namespace qel {

class SymbolQuantityOverrides {
public:
  virtual ~SymbolQuantityOverrides() = default;
  // The symbol's quantity text (exact symbol); none when the tables give none.
  virtual std::optional<std::string> InitialQuantityOverride(const std::string &symbol) const = 0;
};

} // namespace qel
