#pragma once
// What a stock window starts from that only the station's tables know: the
// account a symbol's window opens on, the kind of a named hot key and the
// first customer-extra entry. Offered by the module that owns the order
// commands.
#include <optional>
#include <string>

namespace qel {

// A customer-extra entry as the stock order bars show it: its label and
// the first letter of its type (' ' when the type is empty).
struct CustomerExtraEntry {
  std::string label;
  char type = ' ';
};

class StockWindowDefaults {
public:
  virtual ~StockWindowDefaults() = default;
  // The symbol's override account, else the station's default stock (or
  // currency) account; empty when none is set.
  virtual std::string DefaultStockAccount(const std::string &symbol) const = 0;
  // The security type the named hot key was stored with; 0 when no key has
  // the name.
  virtual int HotKeyKind(const std::string &name) const = 0;
  // The first of the tables' customer-extra entries by label; none when the
  // setting names none.
  virtual std::optional<CustomerExtraEntry> FirstCustomerExtraEntry() const = 0;
};

} // namespace qel
