#pragma once
// The windows the blotter's order actions open through the frame: an
// order's details and the spread price question. The blotter logic's module
// offers the slots; the program's start-up fills them and reports what it
// filled.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class COrderDetails;
class DotOrder;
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
  // The change-price question of one order (its price text given): the new
  // price text, or nullopt when the user cancelled (none: always cancelled).
  using OrderPriceSlot = std::function<std::optional<std::string>(DotOrder &, const std::string &)>;
  virtual void SetOrderPriceSlot(OrderPriceSlot slot) = 0;
  virtual bool HasOrderPriceSlot() const = 0;
  // The multi-order change-price window over the orders of the selected
  // rows, in their order (none: nothing opens).
  using ChangePriceExSlot = std::function<void(const std::vector<DotOrder *> &)>;
  virtual void SetChangePriceExSlot(ChangePriceExSlot slot) = 0;
  virtual bool HasChangePriceExSlot() const = 0;
};

} // namespace qel
