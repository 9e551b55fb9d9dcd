#include "app/orders/OrderUpdateFanOut.h"

#include <string>
#include <string_view>

#include "app/orders/BasketLists.h"
#include "app/orders/BasketOrListId.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"

namespace qel {

bool IsBasketId(const std::string &basketOrListId) { return basketOrListId < "NA"; }

namespace {

// Whether the order has an order-list id, read from the record in place
// where the order has one.
bool NamesAnOrderList(DotOrder &order) {
  const OrderData *record = order.GetOrderData();
  return record ? !record->listId.empty() : !order.GetOrderListID().empty();
}

} // namespace

OrderGroupFacts GroupFactsOf(DotOrder &order) {
  return {.namesAGroup = order.HasListID() || !order.GetExtraItemG().empty() || !order.GetOrderListID().empty()};
}

void OrderUpdateFanOut::NotifyOrderUpdate(DotOrder *order, const dov::ZovevAdmin *admin,
                                          const dov::ZovevReport *report) {
  if (!order)
    return;
  BindMasterSlave(*order);
  if (order->GetSlaveOrder() || order->GetMasterOrder())
    UpdateParentBookkeeping(*order);
  // What names the order's groups is read once, for the groups and the rows:
  // an order that names none reaches no group follower below, so nothing
  // changes it before its row hears of it.
  OrderGroupFacts facts{.namesAGroup = TellGroup(*order, admin, report)};
  if (NamesAnOrderList(*order)) {
    facts.namesAGroup = true;
    if (OrderListFollower *lists = m_slots.OrderLists())
      lists->FindOrCreateForOrder(*order);
  }
  if (order->IsExtraItemGF())
    if (PingRouteFollower *pingRoutes = m_slots.PingRoutes())
      pingRoutes->UpdatePingRouteOrder(*order, admin, report);
  // Last, so the row shows what the groups made of the change.
  if (BlotterOrderFollower *blotter = m_slots.Blotter())
    blotter->OnOrderUpdate(*order, facts);
}

void OrderUpdateFanOut::BindMasterSlave(DotOrder &order) {
  if (order.GetFlagD())
    return;
  // A pending order may still change what it is bound to; its first update
  // after the acknowledgement binds it for good.
  if (order.IsFromReport())
    order.SetFlagD(true);
  ParentOrderLinks *parents = m_slots.ParentOrders();
  if (!parents)
    return;
  if (IsMasterQueueOrder(order))
    order.SetMasterOrder(parents->GetMasterOrder(order));
  if (IsSlaveOrder(order)) {
    MasterOrder *parent = parents->GetMasterOfSlave(order);
    order.SetSlaveOrder(parent ? parents->FindOrAddSlave(*parent, order) : nullptr);
  }
}

void OrderUpdateFanOut::UpdateParentBookkeeping(DotOrder &order) {
  if (SlaveOrder *child = order.GetSlaveOrder()) {
    if (ParentOrderLinks *parents = m_slots.ParentOrders())
      parents->OnOrderUpdate(*child, order);
    // A child is filed under its parent's station, which may be another
    // station than the one that sent the child.
    MasterOrder *parent = child->GetMaster();
    if (DotOrder *parentOrder = parent ? parent->GetOrder() : nullptr)
      order.SetAltItemS(parentOrder->GetExtraItemS());
  }
  if (MasterOrder *parent = order.GetMasterOrder()) {
    parent->InvalidateCachedQuantities();
    DotOrder *own = parent->GetOrder();
    if (own && own->GetPendingCancelQuantity() > 0 && own->GetPendingCancelQuantity() >= own->GetLeavesQuantity())
      parent->SetCancelAllPending();
  }
}

bool OrderUpdateFanOut::TellGroup(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  // The record read once, in place, where the order has one.
  const OrderData *record = order.GetOrderData();
  // The id is the order's list id (HasListID asks without making it).
  if (record ? DotOrder::HasListIDIn(*record) : order.HasListID()) {
    const std::string id = BasketOrListIdOf(order);
    if (IsBasketId(id)) {
      if (BasketCollectionPort *baskets = m_slots.Baskets())
        baskets->FindOrLoadForOrder(order);
    } else if (LiztCollectionPort *lists = m_slots.Lists()) {
      lists->FindOrLoadForOrder(order);
    }
    return true;
  }
  const std::string_view group = record ? record->itemG.view() : std::string_view(order.GetExtraItemG());
  switch (group.empty() ? '\0' : group[0]) {
  case 'A':
    if (PairOrderFollower *pairs = m_slots.Pairs())
      pairs->OnOrderUpdate(order, admin, report);
    break;
  case 'B':
    if (SpreadOrderFollower *spreads = m_slots.Spreads())
      spreads->AddLegOrder(order);
    break;
  case 'C':
    if (CrossOrderFollower *crosses = m_slots.Crosses())
      crosses->FindOrAddCross(order);
    break;
  case 'D':
    if (HitBidWindowList *windows = order.IsOption() ? m_slots.OptionHitBidWindows() : m_slots.StockHitBidWindows())
      windows->OnHitBidTakeOfferOrder(order);
    break;
  case 'E':
    if (ExerciseIdRecord *ids = m_slots.ExerciseIds())
      ids->RecordOptionExerciseOrder(order);
    break;
  default:
    break;
  }
  return !group.empty();
}

} // namespace qel
