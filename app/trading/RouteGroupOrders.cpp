/*
 * Gathers the child orders of a spray or a ping into one group and acts on them together.
 * FileRouteGroupOrder picks the kind by the first letter of the group id, then adds the order to
 * the group filed under its key or makes that group. Cancels and customer changes walk the child
 * keys in filing order and look each order up again through the host, which also does the asking
 * and the sending.
 */
#include "app/trading/RouteGroupOrders.h"

#include "app/orders/DotOrder.h"
#include "app/trading/SprayManager.h"

namespace qel {

bool RouteGroupOrder::AddChild(const std::string &orderKey) {
  // The set turns duplicates away and the vector keeps the filing order, so both must change
  // together.
  if (!m_childSet.insert(orderKey).second)
    return false;
  m_children.push_back(orderKey);
  return true;
}

void RouteGroupOrder::CancelChildren(const char *question, RouteGroupCancelHost &host) const {
  if (!host.AskYesNo(question))
    return;
  // A cancel may change the collection: each child is looked up when its
  // turn comes, and one the collection no longer holds is passed over.
  for (const std::string &orderKey : m_children) {
    DotOrder *child = host.FindOrderByKey(orderKey);
    if (child && child->GetLeavesQuantity() > 0 && child->GetPendingCancelQuantity() <= 0)
      host.CancelOrderUnconfirmed(*child);
  }
}

int RouteGroupOrder::ChangeCustomer(RouteGroupCustomerHost &host) const {
  const std::optional<RouteGroupCustomerChoice> choice = host.RunChangeCustomerMulti();
  if (!choice)
    return 0;
  const std::string basis = choice->basis.empty() ? "TABLE" : choice->basis;
  const std::string rep = choice->rep.empty() ? "NOREP" : choice->rep;
  const std::string commission = choice->commission.empty() ? "NOCOMMISSION" : choice->commission;
  // Stays empty for "<NO CHANGE>" or an account without a record; the company and in-house tests
  // below compare only when both records are there.
  const std::optional<RouteGroupCustomerFacts> target =
      choice->account ? host.FindCustomer(*choice->account) : std::nullopt;
  const bool mayChangeInHouse = host.MayChangeInHouse();
  int sent = 0;
  std::string groupId;
  for (const std::string &orderKey : m_children) {
    DotOrder *child = host.FindOrderByKey(orderKey);
    if (!child)
      continue;
    // Taken from the first child found, before any test can skip it, so a ping route learns the
    // new account even when no child was sent.
    if (groupId.empty())
      groupId = child->GetExtraItemG();
    if (host.IsAllocated(*child))
      continue;
    const std::optional<RouteGroupCustomerFacts> current = host.FindCustomer(child->GetAccount());
    if (target && current && target->company != current->company)
      continue;
    if (!mayChangeInHouse && target && current && target->inHouse != current->inHouse)
      continue;
    const std::string customer = choice->account ? *choice->account : child->GetAccount();
    if (!host.SendCustomerChange(*child, customer, basis, rep, commission))
      continue;
    ++sent;
    if (choice->account)
      child->SetAccount(choice->account->c_str());
  }
  if (IsPing() && choice->account && !groupId.empty())
    host.SetPingRouteAccount(groupId, *choice->account);
  return sent;
}

bool SprayOrder::AddChild(const std::string &orderKey, int32_t quantity) {
  // A child filed again adds nothing: 300 and 200 make 500, and the 300 refreshed leaves it at
  // 500.
  if (!RouteGroupOrder::AddChild(orderKey))
    return false;
  m_quantity += quantity;
  return true;
}

PingOrder *PingManager::AddOrder(std::unique_ptr<PingOrder> order) {
  if (!order)
    return nullptr;
  const std::string key = order->GetOrderID();
  // When the key is taken, try_emplace does not move from the order; the newcomer dies on return
  // and the caller gets the one already filed.
  return m_orders.try_emplace(key, std::move(order)).first->second.get();
}

PingOrder *PingManager::FindOrder(const std::string &key) const {
  const auto found = m_orders.find(key);
  return found == m_orders.end() ? nullptr : found->second.get();
}

std::string RouteGroupKey(DotOrder &order) { return order.GetEffectiveStationID() + "_" + order.GetExtraItemG(); }

bool FileRouteGroupOrder(DotOrder &order, SprayManager *sprays, PingManager &pings) {
  const std::string &group = order.GetExtraItemG();
  if (group.empty())
    return false;
  const std::string key = RouteGroupKey(order);
  // An order the router has not numbered yet is filed once it is: its key
  // would change under the group.
  const std::string orderKey = order.GetOrderKey();
  if (orderKey.find("!SEQ!") != std::string::npos)
    return false;
  if (group[0] == 'K') {
    if (!sprays || order.HasMasterLink())
      return false;
    if (SprayOrder *filed = sprays->FindOrder(key)) {
      // The result is not needed: an order already in the group is still a spray order, so the
      // answer is true.
      filed->AddChild(orderKey, order.GetQuantity());
      return true;
    }
    auto made = std::make_unique<SprayOrder>(key);
    made->AddChild(orderKey, order.GetQuantity());
    sprays->AddOrder(std::move(made));
    // Marked once, when the first child makes the group; later children share the id.
    sprays->MarkIdUsed(group);
    return true;
  }
  if (group[0] == 'F') {
    if (PingOrder *filed = pings.FindOrder(key)) {
      filed->AddChild(orderKey);
      return true;
    }
    auto made = std::make_unique<PingOrder>(key);
    made->AddChild(orderKey);
    pings.AddOrder(std::move(made));
    pings.MarkIdUsed(group);
    return true;
  }
  return false;
}

} // namespace qel
