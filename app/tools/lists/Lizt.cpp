/*
 * Turns the orders attached to a list into the figures of its items and tells the following
 * windows when one changes. Lizt::AddOrder finds or makes the item for the order's symbol and
 * hands it the order; the item then either recounts that one order against its kept shares or
 * walks all its orders, and both ways end in SetFigures. A changed figure leads to OnChange, which
 * computes the totals and target values and then posts.
 */
#include "app/tools/lists/Lizt.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/ListItems.h"
#include "app/tools/lists/ListServices.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kLiztSource = "lizt.cpp";

constexpr ListItemKind kLiztItemKind{.traceSource = kLiztSource, .className = "LiztItem"};

} // namespace

// ---- LiztItem

// What the item's figures become from its attached orders.
struct LiztItem::OrderFigures {
  // The sums are 64-bit so that they can pass the 32-bit fields of the item; SetFigures tests the
  // range before it stores them.
  int64_t sent = 0;
  int64_t ordered = 0;
  int64_t open = 0;
  int64_t executed = 0;
  int64_t cancelled = 0;
  double value = 0;
  std::string priceText;
  int32_t strategyState = 0;
};

LiztItem::LiztItem() : ListItem(kLiztItemKind) {}

// The shares are not copied. Beside copied orders the empty vector has the wrong size, so the
// copy's first AddOrder counts every order again.
LiztItem::LiztItem(const LiztItem &other)
    : ListItem(other), m_changeRefPrice(other.m_changeRefPrice), m_RelatedOrder(other.m_RelatedOrder),
      m_targetPrice(other.m_targetPrice), m_targetOnClose(other.m_targetOnClose), m_orderedQuan(other.m_orderedQuan),
      m_benchPrice(other.m_benchPrice), m_priorQuanExec(other.m_priorQuanExec), m_priorValExec(other.m_priorValExec),
      m_Strategy(other.m_Strategy) {
  m_priceText.clear();
}

bool LiztItem::AddOrder(DotOrder &order, Lizt &list) {
  bool changed = false;
  // A false here means that the shares could not be used, not that nothing changed; that answer
  // comes back in changed.
  if (CountOwnShare(order, list, changed))
    return changed;
  const int64_t fresh = AttachOrder(order, list.m_sideConflict);
  changed = RefreshFromOrders();
  if (!list.m_IOriginatedThisList && static_cast<double>(fresh) > m_targetQuantity)
    m_targetQuantity = static_cast<double>(fresh);
  return changed;
}

LiztItem::OrderShare LiztItem::ShareOf(DotOrder &order) const {
  OrderShare share;
  share.order = &order;
  share.counts = Counts(order);
  if (!share.counts)
    return share;
  const int64_t sign = SignOf(order);
  const int64_t quantity = order.GetQuantity();
  share.otherSide = sign < 0;
  // An order that replaces or is related to another adds nothing fresh. Otherwise replacing an
  // order of 500 by one of 500 could raise the target to 1000.
  if (!order.IsReplacing() && !order.IsRelated())
    share.fresh = sign * quantity;
  const ListOrderDone done = ListOrderDoneOf(order);
  if (order.GetMasterOrder()) {
    // Counted through its parent record, with every other order.
    share.master = true;
    return share;
  }
  share.sent = sign * quantity;
  // With sign 1, an order of 1000 with 300 executed at 10.50 and 200 cancelled gives open 500 and
  // value 3150; with sign -1 it gives -500 and -3150.
  share.open = sign * (quantity - done.executed - done.cancelled);
  share.executed = sign * done.executed;
  share.cancelled = sign * done.cancelled;
  share.value = static_cast<double>(sign * done.executed) * done.averagePrice;
  share.ordered = sign * quantity;
  return share;
}

// Rebuilds the shares in the order of m_orders, so that one index means the same order in both
// vectors; CountOwnShare relies on this. The side is kept with them because the signs hold only
// for that side.
void LiztItem::KeepShares() {
  m_shares.clear();
  m_shares.reserve(m_orders.size());
  m_masterShares = 0;
  m_sharesSide = m_side;
  for (DotOrder *order : m_orders) {
    m_shares.push_back(ShareOf(*order));
    m_masterShares += m_shares.back().master ? 1 : 0;
  }
}

bool LiztItem::CountOwnShare(DotOrder &order, Lizt &list, bool &changed) {
  if (m_masterShares != 0 || m_sharesSide != m_side || m_shares.size() != m_orders.size())
    return false;
  const auto found = std::find(m_orders.begin(), m_orders.end(), &order);
  if (found == m_orders.end())
    return false;
  OrderShare &share = m_shares[static_cast<size_t>(found - m_orders.begin())];
  // Equal sizes do not prove equal contents: with one order removed and another added the counts
  // still match, so the pointer is compared too.
  if (share.order != &order)
    return false;
  const OrderShare now = ShareOf(order);
  // The order may have become a parent since the last count. Its old share is left alone and the
  // full count takes over.
  if (now.master)
    return false;
  share = now;
  // What attaching the order sums: the net and fresh quantities, the side
  // conflict. Summed in the orders' order, as a count of every order sums.
  OrderFigures f;
  int64_t net = 0;
  int64_t fresh = 0;
  bool otherSide = false;
  const OrderShare *last = nullptr;
  // The value is a double, whose sum can depend on the order of addition; a different order could
  // show a change where there is none.
  for (const OrderShare &each : m_shares) {
    if (!each.counts)
      continue;
    last = &each;
    otherSide = otherSide || each.otherSide;
    net += each.ordered;
    fresh += each.fresh;
    f.sent += each.sent;
    f.open += each.open;
    f.executed += each.executed;
    f.cancelled += each.cancelled;
    f.value += each.value;
    f.ordered += each.ordered;
  }
  // The conflict flags are only raised here; later orders on the right side do not lower them.
  if (otherSide) {
    m_sideConflict = true;
    list.m_sideConflict = true;
  }
  // The same sum is in f.ordered, so when it is out of range SetFigures below refuses the other
  // figures as well.
  if (std::in_range<int32_t>(net))
    m_netOrderedQuan = static_cast<int32_t>(net);
  else
    BugOutLog(1, m_kind->traceSource, __LINE__, "%s::AddOrder(%s) ordered quantity %lld out of range, kept %d",
              m_kind->className, m_forms.symbol.c_str(), static_cast<long long>(net), m_netOrderedQuan);
  // No parent order is counted on this path, so the state is carried over; left at 0 it could pass
  // for a change.
  f.strategyState = m_strategyState;
  f.priceText = last ? last->order->GetPriceText() : m_priceText;
  changed = SetFigures(f);
  // With a target of 300 and fresh orders of 300 and 200, the target of a list not originated here
  // grows to 500. It is never lowered here, and an originated list keeps its own.
  if (!list.m_IOriginatedThisList && static_cast<double>(fresh) > m_targetQuantity)
    m_targetQuantity = static_cast<double>(fresh);
  return true;
}

bool LiztItem::RefreshFromOrders() {
  // Figures read from the list file stay until an order of the item comes
  // in: a save before then must not write them away.
  if (m_orders.empty())
    return false;
  // Kept before the sums, so that the next report on one of these orders can take the short way
  // through CountOwnShare.
  KeepShares();
  OrderFigures f;
  f.strategyState = m_strategyState;
  f.priceText = m_priceText;
  for (DotOrder *order : m_orders) {
    if (!Counts(*order))
      continue;
    const int64_t sign = SignOf(*order);
    const int64_t quantity = order->GetQuantity();
    const ListOrderDone done = ListOrderDoneOf(*order);
    // A parent order has sent what its children did and is still open for
    // what it may send yet.
    if (MasterOrder *master = order->GetMasterOrder()) {
      const int64_t openIntraday = master->GetOpenQuantityIntraday();
      // A parent with 300 executed, 100 cancelled, 200 open intraday and 250 available gives sent
      // 600 and open 450; its own quantity goes into ordered alone.
      f.sent += sign * (done.executed + openIntraday + done.cancelled);
      f.open += sign * (openIntraday + master->GetAvailableQuantity());
      ParentStrategy *strategy = master->zget_pStrategy();
      f.strategyState = strategy ? strategy->GetState() : 0;
    } else {
      f.sent += sign * quantity;
      f.open += sign * (quantity - done.executed - done.cancelled);
    }
    f.executed += sign * done.executed;
    f.cancelled += sign * done.cancelled;
    f.value += static_cast<double>(sign * done.executed) * done.averagePrice;
    f.ordered += sign * quantity;
    // The last counted order decides the price text; an order that does not count leaves it as it
    // was.
    f.priceText = order->GetPriceText();
  }
  return SetFigures(f);
}

bool LiztItem::SetFigures(const OrderFigures &f) {
  // All five are tested before the first is stored, so the item never holds a mix of new and old
  // figures, and the casts below cannot cut a value.
  if (!std::in_range<int32_t>(f.sent) || !std::in_range<int32_t>(f.ordered) || !std::in_range<int32_t>(f.open) ||
      !std::in_range<int32_t>(f.executed) || !std::in_range<int32_t>(f.cancelled)) {
    BugOutLog(1, kLiztSource, __LINE__, "LiztItem::RefreshFromOrders(%s) a figure is out of range, none changed",
              m_forms.symbol.c_str());
    return false;
  }
  // A repeated report with the same figures ends here: the change time stays and the caller posts
  // nothing.
  if (f.sent == m_todayQuanSent && f.ordered == m_orderedQuan && f.executed == m_todayQuanExec &&
      f.cancelled == m_QuanCan && f.open == m_openQuan && f.value == m_todayValueExec && f.priceText == m_priceText &&
      f.strategyState == m_strategyState)
    return false;
  m_todayQuanSent = static_cast<int32_t>(f.sent);
  m_orderedQuan = static_cast<int32_t>(f.ordered);
  m_todayQuanExec = static_cast<int32_t>(f.executed);
  m_QuanCan = static_cast<int32_t>(f.cancelled);
  m_openQuan = static_cast<int32_t>(f.open);
  m_todayValueExec = f.value;
  m_priceText = f.priceText;
  m_strategyState = f.strategyState;
  m_lastChange = plat::GetSystemTimeAsFileTime();
  return true;
}

// ---- Lizt

Lizt::Lizt(LiztCollection *owner, ListStation *station) : m_owner(owner), m_station(station) {}

Lizt::~Lizt() = default;

LiztItem *Lizt::FindItem(const std::string &symbol) const { return FindListItem(m_items, symbol); }

LiztItem *Lizt::AddItem(const std::string &symbol, double targetQuantity) {
  return AddListItem(m_items, symbol, targetQuantity);
}

void Lizt::RemoveItem(const std::string &symbol) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (it->second->GetSymbol() == symbol) {
      // The search is by the item's symbol and not by the map key. The erase makes the iterator
      // invalid, so the loop must end here.
      m_items.erase(it);
      return;
    }
  }
}

void Lizt::AddOrder(DotOrder &order, Securities *securities) {
  if (m_listTime == 0)
    m_listTime = ListTimeOfOrder(order);
  const std::string symbol = order.GetDisplaySymbol();
  LiztItem *item = nullptr;
  if (auto it = m_items.find(symbol); it != m_items.end()) {
    item = it->second.get();
  } else {
    item = AddItem(symbol, order.GetQuantity());
    if (!item)
      return;
    // The side has to be set before the order is attached below, because the shares are signed
    // against it.
    item->m_side = SideFromOrderText(order.GetSide(), order.IsToCover());
    if (MasterOrder *master = order.GetMasterOrder()) {
      // These values only start a new item; item->AddOrder below counts the order again.
      const int64_t sent = static_cast<int64_t>(master->GetExecutedQuantity()) + master->GetOpenQuantityIntraday();
      if (std::in_range<int32_t>(sent))
        item->m_todayQuanSent = static_cast<int32_t>(sent);
      else
        BugOutLog(1, kLiztSource, __LINE__, "Lizt::AddOrder(%s) sent quantity %lld out of range, left at %d",
                  symbol.c_str(), static_cast<long long>(sent), item->m_todayQuanSent);
    } else {
      item->m_todayQuanSent = order.GetQuantity();
    }
    item->m_ClOrdId = order.GetClOrdId();
    item->m_RelatedOrder = order.GetRelatedOrderText();
    if (!item->m_security && securities)
      item->m_security = securities->FindOrAdd(item->GetSecuritySymbol(), m_key.c_str(), 0, false);
  }
  if (item->AddOrder(order, *this))
    OnChange();
}

void Lizt::RefreshItems() {
  bool changed = false;
  for (auto &[key, item] : m_items)
    changed = item->RefreshFromOrders() || changed;
  if (changed)
    OnChange();
}

void Lizt::RecalculateTotals() { RecalculateListTotals(m_items, m_totals, m_station); }

void Lizt::ComputeTargetValues() { ComputeListTargetValues(m_items, m_totals, m_station); }

void Lizt::SetBenchmarks(char sideFilter, int source) {
  for (auto &[key, item] : m_items) {
    Security *security = item->m_security;
    if (!security)
      continue;
    if (sideFilter == 'B' && !IsBuyListSide(item->m_side))
      continue;
    if (sideFilter == 'S' && !IsSellListSide(item->m_side))
      continue;
    // Stays 0 for a source outside 1 to 6, which clears the benchmark.
    double bench = 0;
    switch (source) {
    case 1:
      bench = item->m_targetPrice;
      break;
    case 2:
      bench = security->GetBid();
      break;
    case 3:
      bench = security->GetAsk();
      break;
    case 4:
      bench = security->GetLast();
      break;
    case 5:
      bench = security->GetPreviousClose();
      break;
    case 6:
      // A bid of 10.00 and an ask of 10.10 give 10.05.
      bench = (security->GetBid() + security->GetAsk()) / 2;
      break;
    default:
      break;
    }
    item->m_benchPrice = bench;
    // The change time moves even when the price is the same. Windows are not told from here; that
    // takes a call of OnChange.
    item->m_lastChange = plat::GetSystemTimeAsFileTime();
  }
}

void Lizt::AttachSecurities(Securities *securities) {
  if (!securities)
    return;
  for (auto &[key, item] : m_items)
    if (!item->m_security)
      item->m_security = securities->FindOrAdd(item->GetSecuritySymbol(), m_key.c_str(), 0, false);
}

bool Lizt::AreAllItemsMasterOrders() const {
  std::set<DotOrder *> masters;
  for (const auto &[key, item] : m_items)
    for (DotOrder *order : item->m_orders)
      if (order->GetMasterOrder())
        masters.insert(order);
  return masters.size() == m_items.size();
}

void Lizt::RegisterWindow(plat::WindowId window) { RegisterListWindow(m_windows, window); }

void Lizt::RemoveWindow(plat::WindowId window) { RemoveListWindow(m_windows, window); }

void Lizt::OnChange() {
  if (m_windows.empty())
    return;
  // Both steps work on m_totals and must be done before the post, so that a window acting on the
  // message finds current figures.
  RecalculateTotals();
  ComputeTargetValues();
  PostListChange(m_windows, m_station,
                 {.traceSource = kLiztSource, .className = "Lizt", .key = &m_key, .changeParam = m_changeParam});
}

} // namespace qel
