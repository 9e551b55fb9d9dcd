#pragma once
// The customer positions follow the open (working) quantity of each
// account's orders as well as their fills: every change of an order's
// quantity, cancelled quantity, executions and account becomes a position
// change that the customer position collection broadcasts to its listeners.
// This only tells; fills are booked into the positions by the appliers'
// position update, once. The cancel and execution changes also reach the
// conditional-order manager. Off until the document's initialisation turns
// it on ("Debug" "CustPosNotifications"); user-interface thread only.
#include <cstdint>
#include <string>

namespace qel {

class CustomerPositionCollection;
class DotOrder;
class OrderUpdateSlots;
struct PositionChange;

// The conditional-order manager's order events (its module fills the slot,
// making the manager on first use).
class ConditionalOrderEvents {
public:
  virtual ~ConditionalOrderEvents() = default;
  virtual void OnAdmin(DotOrder &order, int32_t cancelled) = 0;
  // state 2: a cancel took all that was left.
  virtual void OnOrderUpdate(DotOrder &order, int state) = 0;
  virtual void OnExecution(DotOrder &order, int32_t quantity, double price) = 0;
};

class OpenOrderPositions {
public:
  // The state code of a cancel that takes all that is left.
  static constexpr int kCancelledState = 2;

  // slots: where a parent order's open quantity is asked (not owned).
  OpenOrderPositions(CustomerPositionCollection &positions, const OrderUpdateSlots &slots)
      : m_positions(positions), m_slots(slots) {}
  OpenOrderPositions(const OpenOrderPositions &) = delete;
  OpenOrderPositions &operator=(const OpenOrderPositions &) = delete;

  void SetOn(bool on) { m_on = on; }
  bool IsOn() const { return m_on; }
  // Not owned; null: the events go nowhere.
  void SetConditionalOrders(ConditionalOrderEvents *events) { m_conditional = events; }

  // change: new minus old, told before the order stores the new value.
  void OnOrderQuantityChange(DotOrder &order, int32_t change);
  void OnOrderCancelledChange(DotOrder &order, int32_t change);
  // quantity: negative for the reversal of a fill.
  void OnOrderExecution(DotOrder &order, int32_t quantity, double price);
  // moving: the order goes to the other account; else it was just added and
  // the other account is empty.
  void OnOrderAccountChange(DotOrder &order, const std::string &otherAccount, bool moving);
  // The account's positions (made when missing) and its item for the
  // change's symbol (and its group's) exist, then the collection tells its
  // listeners.
  void NotifyAccountPosition(const std::string &account, const PositionChange &change);

private:
  // A change of the order's open quantity on its side.
  static PositionChange OpenChange(DotOrder &order, double quantity, bool withPrice);
  int32_t OpenQuantity(DotOrder &order);

  CustomerPositionCollection &m_positions;
  const OrderUpdateSlots &m_slots;
  ConditionalOrderEvents *m_conditional = nullptr;
  bool m_on = false;
};

} // namespace qel
