#pragma once
// The slots the appliers keep for the areas that land after them: a
// receiver of everything they tell the document (the reject pop-ups), the
// conditional orders' manager, the order-list groups' intake of type "L"
// messages, and the hooks of the areas that work groups of orders (the
// strategies' pre-assigned templates). Each setter takes the place of the
// one before; none or null gives the slot back.
#include <functional>
#include <string_view>

namespace qel {

class ApplierConditionalOrders;
class ApplierHooks;
struct OrderGroupHooks;

class ApplierSlots {
public:
  virtual ~ApplierSlots() = default;
  // Told after the document's own hooks, which always run (not owned).
  virtual void AddHooks(ApplierHooks &hooks) = 0;
  virtual void RemoveHooks(ApplierHooks &hooks) = 0;
  // The conditional orders' manager's order events (null: none).
  virtual void SetConditionalOrders(ApplierConditionalOrders *manager) = 0;
  virtual void SetOrderListMessages(std::function<void(std::string_view text)> sink) = 0;
  // A null ping-route hook or cross desk puts back the document's own.
  virtual void SetOrderGroupHooks(const OrderGroupHooks &hooks) = 0;
};

} // namespace qel
