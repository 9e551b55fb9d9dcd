#pragma once
// The one road by which an applied order change reaches the components that
// follow orders: the order is bound to its parent or child record, the
// parent's bookkeeping is refreshed, then the one group component that its
// basket or list id or its group letter names is told, and the order-list
// and ping-route followers independently of it, and the blotter's rows last. Nothing is caught here: what
// a component throws reaches the applier, whose catch-all logs it.
// User-interface thread only.
#include <string>

#include "app/orders/OrderUpdateSlots.h"

namespace qel {

class OrderUpdateFanOut {
public:
  OrderUpdateFanOut() = default;
  OrderUpdateFanOut(const OrderUpdateFanOut &) = delete;
  OrderUpdateFanOut &operator=(const OrderUpdateFanOut &) = delete;

  OrderUpdateSlots &Slots() { return m_slots; }

  // admin, report: the record of the admin message or execution report
  // being applied, else null. A null order does nothing.
  void NotifyOrderUpdate(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);
  // Links the order to its parent or child record: on every update while the
  // order waits for its acknowledgement, once more after it, then never.
  void BindMasterSlave(DotOrder &order);

private:
  void UpdateParentBookkeeping(DotOrder &order);
  // Whether the order has a basket or list id or a group letter.
  bool TellGroup(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);

  OrderUpdateSlots m_slots;
};

// Basket ids are handed out from "AA" and list ids from "NA", so one that
// sorts below "NA" names a basket.
bool IsBasketId(const std::string &basketOrListId);

// Whether the order names a group (its basket or list id, group letter or
// order-list id), asked in full.
OrderGroupFacts GroupFactsOf(DotOrder &order);

} // namespace qel
