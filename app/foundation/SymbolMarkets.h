#pragma once
// What market a stock trades on, for the modules that only ask that (the
// blotter's strategy actions). Asking about a symbol means it will be traded:
// its security is found or added.
#include <string>

namespace qel {

class SymbolMarkets {
public:
  virtual ~SymbolMarkets() = default;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  virtual bool IsExchangeListedSymbol(const std::string &symbol) = 0;
};

} // namespace qel
