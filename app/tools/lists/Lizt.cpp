#include "app/tools/lists/Lizt.h"

#include <algorithm>
#include <limits>
#include <set>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/ListServices.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kLiztSource = "lizt.cpp";

// What the item's figures become from its attached orders.
struct LiztOrderFigures {
  int64_t sent = 0;
  int64_t ordered = 0;
  int64_t open = 0;
  int64_t executed = 0;
  int64_t cancelled = 0;
  double value = 0;
  std::string priceText;
  int32_t strategyState = 0;
};

bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

} // namespace

// ---- LiztItem

LiztItem::LiztItem(const LiztItem &other)
    : ListItem(other), m_changeRefPrice(other.m_changeRefPrice), m_RelatedOrder(other.m_RelatedOrder),
      m_targetPrice(other.m_targetPrice), m_targetOnClose(other.m_targetOnClose), m_orderedQuan(other.m_orderedQuan),
      m_benchPrice(other.m_benchPrice), m_priorQuanExec(other.m_priorQuanExec), m_priorValExec(other.m_priorValExec),
      m_Strategy(other.m_Strategy) {
  m_priceText.clear();
}

void LiztItem::SetSymbol(const std::string &text) {
  if (!SetListSymbol(m_forms, text))
    BugOutLog(1, kLiztSource, __LINE__, "LiztItem::SetSymbol(%s) failed, invalid string", text.c_str());
}

bool LiztItem::AddOrder(DotOrder &order, Lizt &list) {
  if (std::find(m_orders.begin(), m_orders.end(), &order) == m_orders.end())
    m_orders.push_back(&order);
  int64_t net = 0;
  int64_t fresh = 0;
  for (DotOrder *attached : m_orders) {
    if (attached->HasMasterLink())
      continue;
    int64_t sign = 1;
    if (!SideMatchesOrder(m_side, attached->GetSide())) {
      sign = -1;
      m_sideConflict = true;
      list.m_sideConflict = true;
    }
    net += sign * attached->GetQuantity();
    if (!attached->IsReplacing() && !attached->IsRelated())
      fresh += sign * attached->GetQuantity();
  }
  if (FitsInt32(net))
    m_netOrderedQuan = static_cast<int32_t>(net);
  else
    BugOutLog(1, kLiztSource, __LINE__, "LiztItem::AddOrder(%s) ordered quantity %lld out of range, kept %d",
              m_forms.symbol.c_str(), static_cast<long long>(net), m_netOrderedQuan);
  const bool changed = RefreshFromOrders();
  if (!list.m_IOriginatedThisList && static_cast<double>(fresh) > m_targetQuantity)
    m_targetQuantity = static_cast<double>(fresh);
  return changed;
}

bool LiztItem::RefreshFromOrders() {
  // Figures read from the list file stay until an order of the item comes
  // in: a save before then must not write them away.
  if (m_orders.empty())
    return false;
  LiztOrderFigures f;
  f.strategyState = m_strategyState;
  f.priceText = m_priceText;
  for (DotOrder *order : m_orders) {
    if (order->HasMasterLink())
      continue;
    const int64_t sign = SideMatchesOrder(m_side, order->GetSide()) ? 1 : -1;
    const int64_t quantity = order->GetQuantity();
    if (MasterOrder *master = order->GetMasterOrder()) {
      const int64_t executed = master->GetExecutedQuantity();
      const int64_t openIntraday = master->GetOpenQuantityIntraday();
      const int64_t cancelled = master->GetCancelledQuantity();
      f.sent += sign * (executed + openIntraday + cancelled);
      f.open += sign * (openIntraday + master->GetAvailableQuantity());
      ParentStrategy *strategy = master->zget_pStrategy();
      f.strategyState = strategy ? strategy->GetState() : 0;
      f.executed += sign * executed;
      f.cancelled += sign * cancelled;
      f.value += static_cast<double>(sign * executed) * order->GetWorkingAveragePrice();
    } else {
      const int64_t executed = order->GetExecutedQuantity();
      const int64_t cancelled = order->GetCancelledQuantity();
      f.sent += sign * quantity;
      f.open += sign * (quantity - executed - cancelled);
      f.executed += sign * executed;
      f.cancelled += sign * cancelled;
      f.value += static_cast<double>(sign * executed) * order->GetAveragePrice();
    }
    f.ordered += sign * quantity;
    f.priceText = order->GetPriceText();
  }
  if (!FitsInt32(f.sent) || !FitsInt32(f.ordered) || !FitsInt32(f.open) || !FitsInt32(f.executed) ||
      !FitsInt32(f.cancelled)) {
    BugOutLog(1, kLiztSource, __LINE__, "LiztItem::RefreshFromOrders(%s) a figure is out of range, none changed",
              m_forms.symbol.c_str());
    return false;
  }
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

LiztItem *Lizt::FindItem(const std::string &symbol) const {
  auto it = m_items.find(symbol);
  if (it != m_items.end())
    return it->second.get();
  const std::string stripped = ListSymbolWithoutOpenClose(symbol);
  if (stripped.empty())
    return nullptr;
  it = m_items.find(stripped);
  return it == m_items.end() ? nullptr : it->second.get();
}

LiztItem *Lizt::AddItem(const std::string &symbol, double targetQuantity) {
  if (LiztItem *found = FindItem(symbol))
    return found;
  auto item = std::make_unique<LiztItem>();
  item->SetSymbol(symbol);
  if (item->GetSecuritySymbol().empty())
    return nullptr;
  item->m_targetQuantity = targetQuantity;
  item->m_lastChange = plat::GetSystemTimeAsFileTime();
  LiztItem *added = item.get();
  const std::string key = added->GetSecuritySymbol();
  m_items.emplace(key, std::move(item));
  return added;
}

void Lizt::RemoveItem(const std::string &symbol) {
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (it->second->GetSymbol() == symbol) {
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
    item->m_side = SideFromOrderText(order.GetSide(), order.IsToCover());
    if (MasterOrder *master = order.GetMasterOrder()) {
      const int64_t sent = static_cast<int64_t>(master->GetExecutedQuantity()) + master->GetOpenQuantityIntraday();
      item->m_todayQuanSent = FitsInt32(sent) ? static_cast<int32_t>(sent) : 0;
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

double Lizt::RateOf(const Security *security) const {
  if (!security)
    return 1;
  const std::string currency = security->GetCurrency();
  if (currency.empty() || currency == "USD" || !m_station)
    return 1;
  return m_station->GetCurrencyConversionRate(currency, "USD");
}

void Lizt::RecalculateTotals() {
  m_totals = ListTotals{};
  for (auto &[key, item] : m_items) {
    const ListItemPrices prices = PricesOf(item->m_security);
    item->m_money = ComputeItemMoney(*item, prices, item->Extras());
    AddItemToTotals(m_totals, *item, item->Extras(), prices, RateOf(item->m_security));
  }
  FinishTotals(m_totals);
}

void Lizt::ComputeTargetValues() {
  m_totals.targetValueBid = m_totals.targetValueAsk = m_totals.targetValueLast = 0;
  for (auto &[key, item] : m_items) {
    if (!item->m_security)
      continue;
    const ListItemPrices prices = PricesOf(item->m_security);
    const double rate = RateOf(item->m_security);
    m_totals.targetValueBid += item->m_targetQuantity * prices.bid * rate;
    m_totals.targetValueAsk += item->m_targetQuantity * prices.ask * rate;
    m_totals.targetValueLast += item->m_targetQuantity * prices.last * rate;
  }
}

void Lizt::SetBenchmarks(char sideFilter, int source) {
  for (auto &[key, item] : m_items) {
    Security *security = item->m_security;
    if (!security)
      continue;
    if (sideFilter == 'B' && !IsBuyListSide(item->m_side))
      continue;
    if (sideFilter == 'S' && !IsSellListSide(item->m_side))
      continue;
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
      bench = (security->GetBid() + security->GetAsk()) / 2;
      break;
    default:
      break;
    }
    item->m_benchPrice = bench;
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

void Lizt::RegisterWindow(plat::WindowId window) {
  for (ListWindow &entry : m_windows) {
    if (entry.window == window) {
      entry.parameter = 0;
      return;
    }
  }
  m_windows.push_back({window, 0});
}

void Lizt::RemoveWindow(plat::WindowId window) {
  std::erase_if(m_windows, [window](const ListWindow &entry) { return entry.window == window; });
}

void Lizt::OnChange() {
  if (m_windows.empty())
    return;
  RecalculateTotals();
  ComputeTargetValues();
  for (const ListWindow &entry : m_windows) {
    const auto wparam = static_cast<plat::WParam>(static_cast<intptr_t>(m_changeParam));
    if (!m_station || !m_station->PostMessage(entry.window, kListChangeMessage, wparam, entry.parameter))
      BugOutLog(4, kLiztSource, __LINE__, "Lizt::OnChange() PostMessage Failed. Key='%s', hWnd=0x%p\n", m_key.c_str(),
                reinterpret_cast<void *>(static_cast<uintptr_t>(entry.window)));
  }
}

} // namespace qel
