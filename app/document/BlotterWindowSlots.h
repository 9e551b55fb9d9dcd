#pragma once
// The windows the blotter's order actions open through the frame: an
// order's details and the spread price question. The blotter logic's module
// offers the slots; the program's start-up fills them and reports what it
// filled.
#include <functional>
#include <optional>
#include <string>

namespace qel {

class COrderDetails;
struct SpreadRowFacts;

class BlotterWindowSlots {
public:
  virtual ~BlotterWindowSlots() = default;
  virtual void SetOrderDetailsSlot(std::function<void(COrderDetails *)> slot) = 0;
  // The spread price window: "MKT", a credit as a positive price, a debit as
  // a negative one; nullopt when the user cancelled (none: always cancelled).
  using SpreadPriceSlot = std::function<std::optional<std::string>(const SpreadRowFacts &)>;
  virtual void SetSpreadPriceSlot(SpreadPriceSlot slot) = 0;
  virtual bool HasOrderDetailsSlot() const = 0;
  virtual bool HasSpreadPriceSlot() const = 0;
};

} // namespace qel
