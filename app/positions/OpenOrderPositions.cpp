#include "app/positions/OpenOrderPositions.h"

#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/positions/CustomerPosition.h"

namespace qel {

namespace {

// An order's price as its open quantity is valued: the limit price, or the
// stop price of a stop order.
double OpenOrderPrice(DotOrder &order) {
  const double limit = order.GetLimitPrice();
  return limit != 0 ? limit : order.GetReferencePrice();
}

} // namespace

PositionChange OpenOrderPositions::OpenChange(DotOrder &order, double quantity, bool withPrice) {
  PositionChange change;
  change.branch = order.GetBranch();
  change.account = order.GetAccount();
  // The collection files an account's items under the order's symbol.
  change.symbol = order.GetSymbol();
  const std::string side = order.GetSide();
  if (!side.empty() && side[0] == 'B')
    change.openBought = quantity;
  else
    change.openSold = quantity;
  change.price = withPrice ? OpenOrderPrice(order) : 0;
  change.order = &order;
  return change;
}

void OpenOrderPositions::OnOrderQuantityChange(DotOrder &order, int32_t change) {
  if (!m_on || change == 0 || order.GetSlaveOrder())
    return;
  NotifyAccountPosition(order.GetAccount(), OpenChange(order, change, true));
}

void OpenOrderPositions::OnOrderCancelledChange(DotOrder &order, int32_t change) {
  if (!m_on || change == 0 || order.GetSlaveOrder())
    return;
  // Read before the notification: the order still holds its old cancelled
  // quantity, so this is what was left before the cancel.
  const long leavesBefore = order.GetLeavesQuantity();
  NotifyAccountPosition(order.GetAccount(), OpenChange(order, -static_cast<double>(change), true));
  if (!m_conditional)
    return;
  m_conditional->OnAdmin(order, change);
  if (change == leavesBefore)
    m_conditional->OnOrderUpdate(order, kCancelledState);
}

void OpenOrderPositions::OnOrderExecution(DotOrder &order, int32_t quantity, double price) {
  if (!m_on || quantity == 0)
    return;
  NotifyAccountPosition(order.GetAccount(), OpenChange(order, -static_cast<double>(quantity), true));
  if (m_conditional)
    m_conditional->OnExecution(order, quantity, price);
}

int32_t OpenOrderPositions::OpenQuantity(DotOrder &order) {
  if (MasterOrder *parent = order.GetMasterOrder()) {
    ParentOrderLinks *parents = m_slots.ParentOrders();
    return parents ? parents->GetOpenQuantity(*parent) : static_cast<int32_t>(order.GetLeavesQuantity());
  }
  if (order.GetSlaveOrder())
    return 0;
  return static_cast<int32_t>(order.GetLeavesQuantity());
}

void OpenOrderPositions::OnOrderAccountChange(DotOrder &order, const std::string &otherAccount, bool moving) {
  if (!m_on)
    return;
  const std::string current = order.GetAccount();
  if (otherAccount == current)
    return;
  const std::string &from = moving ? current : otherAccount;
  const std::string &to = moving ? otherAccount : current;
  PositionChange change = OpenChange(order, -static_cast<double>(OpenQuantity(order)), !order.GetSlaveOrder());
  if (!from.empty()) {
    change.account = from;
    NotifyAccountPosition(from, change);
  }
  change.openBought = -change.openBought;
  change.openSold = -change.openSold;
  if (!to.empty()) {
    change.account = to;
    NotifyAccountPosition(to, change);
  }
}

void OpenOrderPositions::NotifyAccountPosition(const std::string &account, const PositionChange &change) {
  // An order without an account has no customer to show it under.
  if (!m_on || account.empty())
    return;
  CustomerIndividual *customer = m_positions.FindCustomer(account.c_str());
  if (!customer)
    customer = m_positions.GetOrAddIndividual(account);
  customer->GetOrAddItem(change.symbol);
  if (CustomerGroup *group = customer->GetGroup())
    group->GetOrAddItem(change.symbol);
  m_positions.Notify(change);
}

} // namespace qel
