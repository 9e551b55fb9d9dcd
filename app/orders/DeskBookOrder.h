#pragma once
// What the desk book reads of an order to keep its per-symbol summary. The
// order object of the order collections provides it.
#include <string>

namespace qel {

class DeskBookOrder {
public:
  virtual ~DeskBookOrder() = default;
  // The limit price as a number (0 for a market order).
  virtual double GetLimitPriceValue() = 0;
  // Quantity minus cancelled minus executed.
  virtual long GetLeavesQuantity() const = 0;
  // The order's side word ("BUY", "SL", "SSHRT"...).
  virtual std::string GetSideWord() const = 0;
};

} // namespace qel
