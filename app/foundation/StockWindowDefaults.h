#pragma once
// What a stock window starts from that only the station's tables know: the
// account a symbol's window opens on and the kind of a named hot key.
// Offered by the module that owns the order commands.
#include <string>

namespace qel {

class StockWindowDefaults {
public:
  virtual ~StockWindowDefaults() = default;
  // The symbol's override account, else the station's default stock (or
  // currency) account; empty when none is set.
  virtual std::string DefaultStockAccount(const std::string &symbol) const = 0;
  // The security type the named hot key was stored with; 0 when no key has
  // the name.
  virtual int HotKeyKind(const std::string &name) const = 0;
};

} // namespace qel
