// One account's position in one symbol: linking orders, fills, allocations,
// start lines and adjustments, and the arithmetic over them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kPositionItemSource = "CustomerPosition.cpp";
// A fill with this flag bit counts even when it came from an administrator, and UpdateAverageCost
// books it with its sign reversed.
constexpr uint8_t kCorrection = 0x10;

// True for currencies and multileg symbols as well as plain options, so code that needs a real
// option asks IsOptionSymbol instead.
bool IsOptionLike(const std::string &symbol) { return IsOptionCurrencyOrMultileg(symbol.c_str()); }

// Gives 0 for an empty side; the callers test only for 'B' and 'S', so such an order lands in
// neither the bought nor the sold sums.
char OrderSideLetter(DotOrder &order) {
  const std::string side = order.GetSide();
  return side.empty() ? 0 : side[0];
}

bool Counts(const OrderFill *fill) { return fill && (!fill->fromAdmin || (fill->flags & kCorrection)); }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty match is found at
// every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string &what, const std::string &with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// What an order books into its item. A child books nothing: its parent
// books the work of its children.
struct BookedQuantities {
  int64_t executed = 0;
  // Price per unit before the item's multiplier; 0 when nothing is executed through a master
  // order.
  double average = 0;
  int64_t open = 0;
};
// Gives no value when the order adds nothing to the item, so callers can skip it at once.
// Quantities come back without a sign; the caller applies the side.
std::optional<BookedQuantities> BookedOf(DotOrder &order, const PositionAllocation *allocation) {
  if (order.HasSlaveOrder())
    return std::nullopt;
  BookedQuantities booked;
  if (order.HasMasterOrder()) {
    booked.executed = order.GetWorkingExecutedQuantity();
    // The working figures carry a total value, not an average, so the average is derived here,
    // with a guard against dividing by zero.
    booked.average = booked.executed != 0 ? order.GetWorkingExecutedValue() / static_cast<double>(booked.executed) : 0;
    booked.open = order.GetWorkingIntradayOpenQuantity();
  } else {
    booked.executed = order.GetExecutedQuantity();
    booked.average = order.GetAveragePrice();
    booked.open = order.GetLeavesQuantity();
  }
  // An allocation replaces the executed quantity with its own share but keeps the order's average
  // price. The open part is scaled by the ratio and cut toward zero: 25 open at a ratio of 0.5
  // books 12.
  if (allocation) {
    booked.executed = static_cast<int64_t>(allocation->quantity);
    booked.open = static_cast<int64_t>(static_cast<double>(booked.open) * allocation->openRatio);
  }
  if (booked.executed <= 0 && booked.open <= 0)
    return std::nullopt;
  return booked;
}

} // namespace

CustomerPositionItem::CustomerPositionItem(const std::string &symbol, CustomerPosition &owner)
    : m_symbol(symbol.substr(0, 64)), m_displaySymbol(m_symbol), m_owner(owner) {
  // Marks symbols with a dash, and long ones that are not option-like, as waiting for their
  // security. Until Refresh clears the mark, start lines are summed without currency conversion.
  // The test uses the full symbol, not the one cut to 64 characters.
  m_relink = symbol.find('-') != std::string::npos || (!IsOptionLike(symbol) && symbol.size() > 8);
  PositionHost &host = owner.Host();
  if (host.IsRiskCustomer(owner.GetName())) {
    // Any state other than 0 makes the destructor unregister the item, so the state is set even
    // when there is no cache at this moment.
    m_riskState = 1;
    if (RiskPriceCache *cache = host.GetRiskPriceCache())
      cache->Register(*this);
  }
  if (IsOptionLike(symbol)) {
    if (IsCurrencySymbol(symbol.c_str())) {
      // A pair against the dollar shows only its other currency: "EUR/USD" becomes "EUR CURRENCY"
      // and "USD/JPY" becomes "JPY CURRENCY". The multiplier keeps its default here.
      m_displaySymbol = ReplaceAll(ReplaceAll(m_displaySymbol, "/USD", ""), "USD/", "") + " CURRENCY";
    } else {
      m_displaySymbol = ReplaceAll(m_displaySymbol, "_", " ");
      // Quantities are contracts and prices are per unit, so all money of the item is scaled by
      // this: 2 contracts at 1.5 are worth 300.
      m_multiplier = 100.0;
    }
  } else if (SecurityFactsSource *facts = host.GetSecurityFacts()) {
    // Asks for the security early, so that Security() later only has to find it. Option-like
    // symbols skip this and are added on the first call of Security().
    facts->FindOrAdd(m_symbol, owner.GetName().c_str(), 1);
    m_securityLooked = true;
  }
}

// The cache was handed a reference to this item, so the item has to leave it before its memory
// goes.
CustomerPositionItem::~CustomerPositionItem() {
  if (m_riskState != 0)
    if (RiskPriceCache *cache = m_owner.Host().GetRiskPriceCache())
      cache->Unregister(*this);
}

// Within one figures pass the item keeps a single snapshot, so all figures of that pass rest on
// the same prices. Pass 0 means no pass is running, and every call then reads afresh. The pointer
// leads into m_snapshot, so a later refresh overwrites or clears what it shows; don't keep it
// across such calls.
const SecurityFacts *CustomerPositionItem::Security() {
  const uint64_t pass = m_owner.FiguresPassId();
  if (pass == 0 || pass != m_snapshotPass) {
    SecurityFactsSource *facts = m_owner.Host().GetSecurityFacts();
    if (!facts) {
      m_snapshot.reset();
    } else if (!m_securityLooked) {
      // The first lookup may add the security; after that a plain find is enough.
      m_securityLooked = true;
      m_snapshot = facts->FindOrAdd(m_symbol, m_owner.GetName().c_str(), 0);
    } else {
      m_snapshot = facts->Find(m_symbol);
    }
    m_snapshotPass = pass;
  }
  return m_snapshot ? &*m_snapshot : nullptr;
}

// Unlike Security(), this asks the source even inside a pass. The answer is stamped with the
// current pass, so Security() reuses it until the pass changes.
const SecurityFacts *CustomerPositionItem::FindOrAddSecurity(const char *requester) {
  SecurityFactsSource *facts = m_owner.Host().GetSecurityFacts();
  if (facts)
    m_snapshot = facts->FindOrAdd(m_symbol, requester, 0);
  else
    m_snapshot.reset();
  m_securityLooked = m_securityLooked || facts;
  m_snapshotPass = m_owner.FiguresPassId();
  return m_snapshot ? &*m_snapshot : nullptr;
}

// The average is built up fill by fill, so a change to the start position or to the order of fills
// cannot be patched in. With the last counted index at -1, the next UpdateAverageCost seeds from
// the start position again and replays every fill.
void CustomerPositionItem::ResetAverageCost() {
  m_averageStarted = false;
  m_averageCost = 0;
  m_lastFillCounted = -1;
  m_runningQuantity = 0;
}

// Collects pointers to fills that the orders hold; a fill already in the list is not added twice.
// With allFills the whole order is scanned, otherwise just its newest fill is looked at.
void CustomerPositionItem::GatherFills(DotOrder *order, bool allFills) {
  const int32_t count = order->GetFillCount();
  if (allFills) {
    for (int32_t i = 0; i < count; ++i) {
      OrderFill *fill = order->GetFill(i);
      if (Counts(fill) && std::find(m_fills.begin(), m_fills.end(), fill) == m_fills.end())
        m_fills.push_back(fill);
    }
    if (m_fills.size() >= 2) {
      // Fills of several orders must be replayed in report order, since the average depends on
      // their sequence. Sorting may move a fill in front of those already counted, hence the reset
      // after it.
      std::stable_sort(m_fills.begin(), m_fills.end(),
                       [](const OrderFill *a, const OrderFill *b) { return a->reportNumber < b->reportNumber; });
      ResetAverageCost();
    }
    return;
  }
  // A new last fill goes to the end of the list, so the fills counted so far keep their indexes
  // and the average can simply continue.
  OrderFill *last = count > 0 ? order->GetFill(count - 1) : nullptr;
  if (Counts(last) && std::find(m_fills.begin(), m_fills.end(), last) == m_fills.end())
    m_fills.push_back(last);
}

// Adding the same order again is harmless to the list: the set admits it once, while the vector
// keeps the order of arrival. The call still picks up new fills and marks today's totals stale.
void CustomerPositionItem::AddOrder(DotOrder *order, bool allFills) {
  if (!order)
    return;
  if (m_orderSet.insert(order).second)
    m_orders.push_back(order);
  // A link without an allocation stands for the order itself. It is made only when the order has
  // no link yet, so an order that came in through an allocation keeps that one.
  if (m_links.find(order) == m_links.end())
    m_links.emplace(order, nullptr);
  if (m_owner.Host().IsCostOfPositionEnabled())
    GatherFills(order, allFills);
  m_todayStale = true;
}

// The order must be a live object when the cost setting is on, since its fills are read to drop
// their pointers from m_fills.
void CustomerPositionItem::RemoveOrder(DotOrder *order) {
  if (m_orderSet.erase(order))
    m_orders.erase(std::remove(m_orders.begin(), m_orders.end(), order), m_orders.end());
  const auto link = m_links.find(order);
  if (link != m_links.end())
    m_links.erase(link);
  if (m_owner.Host().IsCostOfPositionEnabled()) {
    const int32_t count = order->GetFillCount();
    for (int32_t i = 0; i < count; ++i) {
      OrderFill *fill = order->GetFill(i);
      m_fills.erase(std::remove(m_fills.begin(), m_fills.end(), fill), m_fills.end());
    }
    // Erasing shifts the fills behind the gap, so the last counted index no longer fits and the
    // average has to be replayed.
    ResetAverageCost();
  }
  m_todayStale = true;
}

// The first line sets the currency into which SetStartLine converts the others; empty without
// lines.
std::string CustomerPositionItem::GetStartCurrency() const {
  return m_startLines.empty() ? std::string() : m_startLines.begin()->second->currency;
}

StartPositionLine *CustomerPositionItem::FirstStartLine() {
  return m_startLines.empty() ? nullptr : m_startLines.begin()->second.get();
}

void CustomerPositionItem::SetStartLine(const std::string &key, int64_t quantity, double money,
                                        const std::string &currencyGiven, double sellQuantityLimit) {
  // One such value would spread through every sum and average of the item, so the line is refused
  // before anything changes.
  if (!std::isfinite(money)) {
    BugOutLog(1, kPositionItemSource, __LINE__,
              "CustomerPositionItem::SetStartLine(%s) %s money is not a number; line skipped", key.c_str(),
              m_symbol.c_str());
    return;
  }
  const std::string currency = currencyGiven.empty() ? "USD" : currencyGiven;
  const std::string startCurrency = GetStartCurrency();
  // The rate stays 0 when there is no line yet or the rate is unknown, and the line then keeps its
  // own currency. Otherwise it is stored converted: 1000 EUR at 1.1 among USD lines becomes 1100
  // USD. RecalculateStartTotals tries again for lines that differ from the security's currency.
  double rate = 0;
  if (!startCurrency.empty())
    rate = startCurrency == currency ? 1 : m_owner.Host().GetCurrencyConversionRate(currency, startCurrency);
  auto fill = [&](StartPositionLine &line) {
    line.quantity = quantity;
    if (rate != 0 && std::isfinite(rate)) {
      line.money = money * rate;
      line.currency = startCurrency;
    } else {
      line.money = money;
      line.currency = currency;
    }
  };
  auto found = m_startLines.find(key);
  if (found == m_startLines.end()) {
    auto line = std::make_unique<StartPositionLine>();
    fill(*line);
    line->sellQuantityLimit = sellQuantityLimit;
    m_startLines.emplace(key, std::move(line));
  } else {
    StartPositionLine &line = *found->second;
    const bool limitChanged = line.sellQuantityLimit != sellQuantityLimit;
    // Stored ahead of the comparison below, so a new limit is kept even when quantity and money
    // are unchanged.
    line.sellQuantityLimit = sellQuantityLimit;
    if (line.quantity == quantity && line.money == money)
      return; // the limit alone marks nothing
    (void)limitChanged;
    fill(line);
  }
  // The start position seeds the average cost, so a changed line calls for a full replay.
  ResetAverageCost();
  m_todayStale = m_startStale = true;
}

void CustomerPositionItem::RemoveStartLine(const std::string &key) {
  if (m_startLines.erase(key) != 0) {
    ResetAverageCost();
  }
  m_todayStale = m_startStale = true;
}

void CustomerPositionItem::AddAdjustment(const std::string &key, int64_t quantity, double money) {
  if (!std::isfinite(money)) {
    BugOutLog(1, kPositionItemSource, __LINE__,
              "CustomerPositionItem::AddAdjustment(%s) %s money is not a number; skipped", key.c_str(),
              m_symbol.c_str());
    return;
  }
  // Repeated adjustments under one key add up: 100 and then -40 leave 60. The sign of the final
  // quantity decides later whether the entry counts as bought or sold.
  PositionAdjustment &adjustment = m_adjustments[key];
  adjustment.quantity += quantity;
  adjustment.money += money;
  m_todayStale = true;
}

// Takes ownership of the allocation and ties it to its order. The order's empty link is taken over
// first; an allocation with another id on the same order is dropped and its place reused. For
// example, o1 with an empty link gets a1; adding a2 removes a1, which empties the link, and a2
// fills it.
void CustomerPositionItem::AddAllocation(std::unique_ptr<PositionAllocation> allocation) {
  PositionAllocation *added = allocation.get();
  const std::string id = allocation->id;
  m_allocations.emplace(id, std::move(allocation));
  DotOrder *order = added->order;
  if (!order)
    return;
  // Walk a snapshot: dropping another allocation may drop links of this
  // order while we go.
  std::vector<PositionAllocation *> seen;
  for (auto [at, end] = m_links.equal_range(order); at != end; ++at)
    seen.push_back(at->second);
  bool given = false;
  for (PositionAllocation *before : seen) {
    // Find the link again: it may be gone.
    auto link = m_links.end();
    for (auto [at, end] = m_links.equal_range(order); at != end; ++at) {
      if (at->second == before) {
        link = at;
        break;
      }
    }
    if (link == m_links.end())
      continue;
    if (!before) {
      link->second = added;
      given = true;
    } else if (before->id == id) {
      continue;
    } else {
      // This destroys the allocation that `before` points to, so the pointer must not be read
      // afterwards. The link is now either empty or gone, which is why the links are searched
      // again.
      RemoveAllocation(before->id);
      for (auto [at, end] = m_links.equal_range(order); at != end; ++at) {
        if (at->second == nullptr) {
          at->second = added;
          given = true;
          break;
        }
      }
    }
  }
  // Reached without a reusable link, for instance when the order was not known here before or
  // belongs to another account.
  if (!given)
    m_links.emplace(order, added);
  m_todayStale = true;
}

// An order of this account stays in the item: its first matching link is emptied, not erased, so
// the order can book itself again. Further matching links, and links of orders from other
// accounts, are erased.
void CustomerPositionItem::RemoveAllocation(const std::string &id) {
  std::set<DotOrder *> kept;
  for (auto at = m_links.begin(); at != m_links.end();) {
    if (at->second && at->second->id == id) {
      DotOrder *order = at->first;
      if (order->GetAccount() == m_owner.GetName() && !kept.count(order)) {
        kept.insert(order);
        at->second = nullptr;
        ++at;
      } else {
        at = m_links.erase(at);
      }
    } else {
      ++at;
    }
  }
  // The allocation is destroyed last, after no link points to it any more.
  m_allocations.erase(id);
  m_todayStale = true;
}

// --- arithmetic

void CustomerPositionItem::ForEachBooking(
    const std::function<void(DotOrder *order, const PositionAllocation *allocation)> &book) const {
  // Each piece of work should be booked once. With allocations shown, an order that has allocation
  // entries is left out under its empty link, because its allocations carry the quantity.
  // Otherwise the orders book themselves whole and allocations are ignored.
  if (m_owner.Host().AreAllocationsShown()) {
    for (const auto &[order, allocation] : m_links) {
      if (allocation || order->GetAllocationEntryCount() == 0)
        book(order, allocation);
    }
  } else {
    for (DotOrder *order : m_orders)
      book(order, nullptr);
  }
}

// Worked out afresh on each call, without touching the cached totals. Sells are negative: 300
// bought, 100 sold and 50 open to sell give a net of 200 and an open sell of -50.
CustomerPositionItem::QuotedQuantities CustomerPositionItem::GetQuantitiesOf(const std::string &quoteSymbol) const {
  QuotedQuantities quantities;
  ForEachBooking([&](DotOrder *order, const PositionAllocation *allocation) {
    if (order->GetQuoteSymbol() != quoteSymbol)
      return;
    const std::optional<BookedQuantities> booked = BookedOf(*order, allocation);
    if (!booked)
      return;
    const char side = OrderSideLetter(*order);
    if (side == 'B') {
      quantities.todayNet += booked->executed;
      quantities.openBuy += booked->open;
    } else if (side == 'S') {
      quantities.todayNet -= booked->executed;
      quantities.openSell -= booked->open;
    }
  });
  return quantities;
}

// Rebuilds every total from zero. Quantity and money have opposite signs: buying 100 at 10 gives
// +100 and -1000, and selling 40 at 12 then leaves a net of 60 and -520, with a multiplier of 1.
void CustomerPositionItem::RecalculateTodayTotals() {
  m_todayNetMoney = m_todayBuyMoney = m_todaySellMoney = 0;
  m_openBuyMoney = m_openSellMoney = 0;
  m_adjustmentNetMoney = m_adjustmentBuyMoney = m_adjustmentSellMoney = 0;
  m_todayNetQuantity = m_todayBoughtQuantity = m_todaySoldQuantity = 0;
  m_openBuyQuantity = m_openSellQuantity = 0;
  m_adjustmentNetQuantity = m_adjustmentBoughtQuantity = m_adjustmentSoldQuantity = 0;
  m_tradedQuantity = 0;
  PositionHost &host = m_owner.Host();
  const std::string currency = GetCurrency();
  // The last price is fetched once at most, and only if some order has no limit price.
  double securityLast = 0;
  bool securityRead = false;

  ForEachBooking([&](DotOrder *order, const PositionAllocation *allocation) {
    const std::optional<BookedQuantities> booked = BookedOf(*order, allocation);
    if (!booked)
      return;
    const int64_t executed = booked->executed;
    const double average = booked->average;
    const int64_t open = booked->open;
    double price = order->GetLimitPrice();
    if (price == 0) {
      if (!securityRead) {
        const SecurityFacts *security = Security();
        securityLast = security ? security->last : 0;
        securityRead = true;
      }
      price = securityLast;
    }
    double traded = static_cast<double>(executed) * average * m_multiplier;
    const std::string orderCurrency = order->GetCurrency();
    // A rate of 0 means unknown, and multiplying by it would wipe out the trade, so the amount
    // then stays as it is.
    if (!orderCurrency.empty() && !currency.empty() && orderCurrency != currency) {
      const double rate = host.GetCurrencyConversionRate(orderCurrency, currency);
      if (rate != 0)
        traded *= rate;
    }
    // The order is skipped whole, quantities included, so that quantity and money keep describing
    // the same trades.
    if (!std::isfinite(traded) || !std::isfinite(price)) {
      BugOutLog(1, kPositionItemSource, __LINE__,
                "CustomerPositionItem::RecalculateTodayTotals() %s: an order's price is not a number; skipped",
                m_symbol.c_str());
      return;
    }
    const double openMoney = static_cast<double>(open) * price * m_multiplier;
    const char side = OrderSideLetter(*order);
    if (side == 'B') {
      m_todayNetQuantity += executed;
      m_todayBoughtQuantity += executed;
      m_todayNetMoney -= traded;
      m_todayBuyMoney -= traded;
      m_openBuyQuantity += open;
      m_openBuyMoney -= openMoney;
    } else if (side == 'S') {
      m_todayNetQuantity -= executed;
      m_todaySoldQuantity -= executed;
      m_todayNetMoney += traded;
      m_todaySellMoney += traded;
      m_openSellQuantity -= open;
      m_openSellMoney += openMoney;
    }
    // Turnover in units, which grows with buys and sells alike: 3 contracts at a multiplier of 100
    // add 300.
    m_tradedQuantity += static_cast<int64_t>(std::fabs(static_cast<double>(executed) * m_multiplier));
  });
  for (const auto &[key, adjustment] : m_adjustments) {
    const int64_t q = adjustment.quantity;
    // The sign of the given money is ignored; the direction of the quantity decides it. A quantity
    // of 0 takes the sell branch, so a pure money entry of 50 raises the net by 50 times the
    // multiplier.
    const double m = std::fabs(m_multiplier * adjustment.money);
    const int64_t magnitude = q < 0 ? -q : q;
    if (q <= 0) {
      m_adjustmentNetQuantity -= magnitude;
      m_adjustmentSoldQuantity -= magnitude;
      m_adjustmentNetMoney += m;
      m_adjustmentSellMoney += m;
    } else {
      m_adjustmentNetQuantity += magnitude;
      m_adjustmentBoughtQuantity += magnitude;
      m_adjustmentNetMoney -= m;
      m_adjustmentBuyMoney -= m;
    }
  }
  if (host.IsCostOfPositionEnabled())
    UpdateAverageCost();
  m_todayStale = false;
  // Queued only now, when the new totals are in place.
  if (m_riskState == 3)
    if (RiskPriceCache *cache = host.GetRiskPriceCache())
      cache->QueueForUpdate(*this);
}

// Returns true when a rate was missing. Callers store that in m_startStale, overriding the false
// set here, so the next read tries the conversion again.
bool CustomerPositionItem::RecalculateStartTotals() {
  m_startMoney = 0;
  m_startQuantity = 0;
  bool missing = false;
  const std::string currency = m_relink ? std::string() : GetCurrency();
  for (auto &[key, line] : m_startLines) {
    if (!m_relink && !currency.empty() && line->currency != currency) {
      const double rate = m_owner.Host().GetCurrencyConversionRate(line->currency, currency);
      if (rate != 0 && std::isfinite(rate)) {
        // The conversion is made in the line itself, and its currency changes along with it;
        // otherwise the next recalculation would convert the same money twice.
        line->money *= rate;
        if (!IsOptionLike(m_symbol) && m_symbol.find('-') != std::string::npos && m_multiplier != 0)
          line->money *= m_multiplier;
        line->currency = currency;
      } else {
        missing = true;
      }
    }
    m_startMoney += line->money;
    m_startQuantity += line->quantity;
  }
  m_startStale = false;
  return missing;
}

// Waits until the security is known with a currency of its own, then clears the mark for good.
// Until then each call tries again.
void CustomerPositionItem::Refresh() {
  if (!m_relink)
    return;
  const SecurityFacts *security = Security();
  if (!security || security->IsCurrency())
    return;
  // Only the text before the first space counts; without a space the whole string is used.
  std::string currency = security->currency.substr(0, security->currency.find(' '));
  if (currency.empty())
    return;
  m_relink = false;
  if (currency != GetStartCurrency())
    m_startStale = true;
}

// Continues from the last counted fill instead of starting over, and returns the index of the last
// fill it has covered, -1 when there are none.
int32_t CustomerPositionItem::UpdateAverageCost() {
  if (!m_averageStarted) {
    if (m_startStale)
      m_startStale = RecalculateStartTotals();
    // With no start quantity the seeding stays open. Otherwise 100 units bought for -5000 at a
    // multiplier of 1 start the average at 50.
    if (m_startQuantity != 0) {
      m_averageStarted = true;
      m_averageCost = std::fabs(m_startMoney / (static_cast<double>(m_startQuantity) * m_multiplier));
      m_runningQuantity += m_startQuantity;
    }
  }
  for (size_t i = static_cast<size_t>(m_lastFillCounted + 1); i < m_fills.size(); ++i) {
    const OrderFill *fill = m_fills[i];
    if (!fill || fill->duplicate)
      continue;
    if (!std::isfinite(fill->price)) {
      BugOutLog(1, kPositionItemSource, __LINE__,
                "CustomerPositionItem::UpdateAverageCost() %s: fill price is not a number", m_symbol.c_str());
      continue;
    }
    // A correction takes back an earlier fill, so it moves the quantity the other way and is
    // weighted into the average even when the position shrinks. Holding 200 at 11, a correction of
    // a buy of 100 at 12 gives (-1200 + 2200) / 100, which is 10.
    const bool correction = (fill->flags & kCorrection) != 0;
    int64_t change = fill->sideLetter == 'B' ? fill->quantity : -static_cast<int64_t>(fill->quantity);
    if (correction)
      change = -change;
    const int64_t before = m_runningQuantity;
    const int64_t after = before + change;
    // A flat position has no cost, and one that crosses zero starts at the fill's price. Growth is
    // weighted: 100 at 10 plus 100 at 12 make 200 at 11. An ordinary reduction keeps the average,
    // so selling 50 at 15 leaves 150 at 11.
    if (after == 0)
      m_averageCost = 0;
    else if ((before > 0 && after < 0) || (before < 0 && after > 0))
      m_averageCost = fill->price;
    else if (std::llabs(before) < std::llabs(after) || correction)
      m_averageCost = (static_cast<double>(change) * fill->price + static_cast<double>(before) * m_averageCost) /
                      static_cast<double>(after);
    m_runningQuantity = after;
  }
  // Skipped fills count as covered too, so they are not looked at again before a reset.
  m_lastFillCounted = static_cast<int32_t>(m_fills.size()) - 1;
  return m_lastFillCounted;
}

// --- reads

int64_t CustomerPositionItem::GetStartQuantity() {
  if (m_startStale)
    m_startStale = RecalculateStartTotals();
  return m_startQuantity;
}

double CustomerPositionItem::GetStartMoney() {
  if (m_startStale)
    m_startStale = RecalculateStartTotals();
  return m_startMoney;
}

int64_t CustomerPositionItem::GetTodayNetQuantity() {
  if (m_todayStale)
    RecalculateTodayTotals();
  return m_todayNetQuantity;
}

// Side 1 is net, 2 bought and 3 sold; the sold quantity is zero or negative.
int64_t CustomerPositionItem::GetTodayQuantity(int side) {
  if (m_todayStale)
    RecalculateTodayTotals();
  switch (side) {
  case 1:
    return m_todayNetQuantity;
  case 2:
    return m_todayBoughtQuantity;
  case 3:
    return m_todaySoldQuantity;
  default:
    return 0;
  }
}

// Period 1 is today alone, 2 the start position alone, and other values take both. The start
// position joins the bought or the sold side by its sign: with a start of -50 and 30 bought today,
// side 1 gives -20, side 2 gives 30 and side 3 gives -50.
int64_t CustomerPositionItem::GetQuantity(int side, int period, int adjustments) {
  int64_t quantity = period != 2 ? GetTodayQuantity(side) : 0;
  if (period != 1) {
    const int64_t start = GetStartQuantity();
    if (side == 1 || (side == 2 && start > 0) || (side == 3 && start < 0))
      quantity += start;
  }
  if (adjustments == 1 && period != 2) {
    if (m_todayStale)
      RecalculateTodayTotals();
    quantity += side == 1   ? m_adjustmentNetQuantity
                : side == 2 ? m_adjustmentBoughtQuantity
                : side == 3 ? m_adjustmentSoldQuantity
                            : 0;
  }
  return quantity;
}

double CustomerPositionItem::GetTodayMoney(int side) {
  if (m_todayStale)
    RecalculateTodayTotals();
  return side == 1 ? m_todayNetMoney : side == 2 ? m_todayBuyMoney : side == 3 ? m_todaySellMoney : 0;
}

double CustomerPositionItem::GetAdjustmentMoney(int side) {
  if (m_todayStale)
    RecalculateTodayTotals();
  return side == 1 ? m_adjustmentNetMoney : side == 2 ? m_adjustmentBuyMoney : side == 3 ? m_adjustmentSellMoney : 0;
}

double CustomerPositionItem::GetMoney(int side, int period, int adjustments) {
  double money = period != 2 ? GetTodayMoney(side) : 0;
  if (period != 1) {
    // The sign of the start quantity, not of the money, picks the side, so money and quantity land
    // on the same one.
    const int64_t start = GetStartQuantity();
    if (side == 1 || (side == 2 && start > 0) || (side == 3 && start < 0))
      money += GetStartMoney();
  }
  if (adjustments == 1)
    money += GetAdjustmentMoney(side);
  return money;
}

double CustomerPositionItem::GetAveragePrice(int side, int period, int adjustments) {
  const int64_t quantity = GetQuantity(side, period, adjustments);
  if (quantity == 0 || m_multiplier == 0)
    return 0;
  // The multiplier is taken out again to get back to a quoted price: -300 for 2 contracts gives
  // 150, and divided by 100 that is 1.5.
  return std::fabs(GetMoney(side, period, adjustments) / static_cast<double>(quantity)) / m_multiplier;
}

// Compares the money spent or received with the position's value at the mark. 100 bought at 10 and
// marked at 12 give -1000 minus -1200, a profit of 200; sold short, the same numbers give -200.
double CustomerPositionItem::GetProfitLoss(int side, int period, int adjustments) {
  if (m_todayStale)
    RecalculateTodayTotals();
  const double money = GetMoney(side, period, adjustments);
  const int64_t quantity = GetQuantity(side, period, adjustments);
  // With nothing held, the money left over is the result itself, and no price is needed.
  if (quantity == 0)
    return money;
  const SecurityFacts *security = Security();
  const double value = -static_cast<double>(quantity) * (security ? security->mark : 0) * m_multiplier;
  // Without a mark the value is 0, and the result is 0 too, so the full cost doesn't appear as a
  // loss.
  return value == 0 ? 0 : money - value;
}

// Reads the running quantity and average as UpdateAverageCost last left them and doesn't refresh
// them. A short at 20 with a price of 18 yields 2 per unit.
double CustomerPositionItem::GetUnrealizedPerShare() {
  const SecurityFacts *security = Security();
  double price = 0;
  if (security)
    price = security->IsStock() ? security->last : (security->mid != 0 ? security->mid : security->last);
  if (m_runningQuantity > 0)
    return price - m_averageCost;
  if (m_runningQuantity < 0)
    return m_averageCost - price;
  return 0;
}

double CustomerPositionItem::GetMultiplier() {
  Refresh();
  return m_multiplier;
}

std::string CustomerPositionItem::GetCurrency() {
  const SecurityFacts *security = Security();
  return security ? security->GetEffectiveCurrency() : std::string();
}

// Only the start totals are refreshed here; today's are read as they stand. The parameters a and c
// are added to the buy side, b and d to the sell side, as money and quantity.
double CustomerPositionItem::GetTotalGrossMoneyForCreditLimit(double a, double b, int64_t c, int64_t d,
                                                              bool doubleOptions, bool excludesOpenOrders) {
  if (m_startStale)
    m_startStale = RecalculateStartTotals();
  const double base = m_startMoney + m_todayNetMoney;
  double buyAmount, sellAmount, result;
  // Open buys and open sells are each taken as filled alone, and the larger exposure counts. With
  // a base of -1000, open buys of -500 and open sells of 300, the sides are 1500 and 700, so 1500
  // is used.
  if (!excludesOpenOrders) {
    sellAmount = std::fabs(base + m_openSellMoney + b);
    buyAmount = std::fabs(base + m_openBuyMoney + a);
    result = sellAmount > buyAmount ? sellAmount : buyAmount;
  } else {
    sellAmount = buyAmount = result = std::fabs(base);
  }
  // Kept as the fallback for when the option margin comes out as 0.
  const double moneyBased = result;
  if (IsOptionSymbol(m_symbol.c_str())) {
    const int64_t held = m_startQuantity + m_todayNetQuantity;
    const int64_t buyQuantity = excludesOpenOrders ? held : held + m_openBuyQuantity + c;
    const int64_t sellQuantity = excludesOpenOrders ? held : held + m_openSellQuantity + d;
    const SecurityFacts *security = Security();
    // The margin matters only if a side would end up short; an option that stays long is measured
    // by its money.
    if ((buyQuantity < 0 || sellQuantity < 0) && security && !security->underlying.empty()) {
      SecurityFactsSource *facts = m_owner.Host().GetSecurityFacts();
      const std::optional<SecurityFacts> underlying =
          facts ? facts->FindOrAdd(security->underlying, m_symbol.c_str(), 0) : std::nullopt;
      double u = underlying ? underlying->last : 0;
      const double premium = security->mid != 0 ? security->mid : security->last;
      if (u != 0 && premium != 0) {
        if (m_symbol.find('_') != std::string::npos && facts) {
          const std::optional<SecurityFacts> root =
              facts->FindOrAdd(m_symbol.substr(0, m_symbol.find('_')), nullptr, 2);
          u *= root ? root->stockValue : 0;
        }
        // How far the option is out of the money, which lowers the margin; it stays 0 for one in
        // the money.
        double out = 0;
        if (security->putCall == 1 && u < security->strike)
          out = security->strike - u;
        else if (security->putCall == 2 && u > security->strike)
          out = u - security->strike;
        // For putCall 1, a price of 100, a strike of 110 and a premium of 3, this is 20 + 3 - 10 =
        // 13, above the floor of 10. Two short contracts at a multiplier of 100 then need 2600.
        const double margin = std::max(0.2 * u + premium - out, 0.1 * u);
        const double dBuy = buyQuantity < 0 ? std::llabs(buyQuantity) * margin * m_multiplier : buyAmount;
        const double eSell = sellQuantity < 0 ? std::llabs(sellQuantity) * margin * m_multiplier : sellAmount;
        result = std::fabs(eSell) > std::fabs(dBuy) ? eSell : dBuy;
        BugOutLog(4, kPositionItemSource, __LINE__,
                  "CustomerPositionItem::GetTotalGrossMoneyForCreditLimit: Option Margin %s %f %f %f", m_symbol.c_str(),
                  margin, dBuy, eSell);
        if (result == 0)
          result = moneyBased;
      }
    }
    // Doubles whichever amount was chosen, by margin or by money, but only for option symbols.
    if (doubleOptions)
      result *= 2.0;
  }
  return result;
}

// Currency positions count with a tenth of the ordinary amount: 50000 becomes 5000.
double FXCustomerPositionItem::GetTotalGrossMoneyForCreditLimit(double a, double b, int64_t c, int64_t d,
                                                                bool doubleOptions, bool excludesOpenOrders) {
  return 0.1 * CustomerPositionItem::GetTotalGrossMoneyForCreditLimit(a, b, c, d, doubleOptions, excludesOpenOrders);
}

double CustomerPositionItem::GetStartMoneyWithOptionMargin() {
  // Has to come first: it refreshes the start totals, and m_startQuantity is read directly below.
  const double startMoney = GetStartMoney();
  if (!IsOptionSymbol(m_symbol.c_str()) || m_startQuantity >= 0)
    return startMoney;
  const SecurityFacts *security = Security();
  if (!security || security->underlying.empty())
    return startMoney;
  SecurityFactsSource *facts = m_owner.Host().GetSecurityFacts();
  const std::optional<SecurityFacts> underlying =
      facts ? facts->FindOrAdd(security->underlying, m_symbol.c_str(), 0) : std::nullopt;
  double u = underlying ? underlying->last : 0;
  if (m_symbol.find('_') != std::string::npos && facts) {
    const std::optional<SecurityFacts> root = facts->Find(m_symbol.substr(0, m_symbol.find('_')));
    if (root)
      u *= root->stockValue;
  }
  const double premium = security->mid != 0 ? security->mid : security->last;
  if (u == 0 || premium == 0)
    return startMoney;
  double out = 0;
  if (security->putCall == 1 && u < security->strike)
    out = security->strike - u;
  else if (security->putCall == 2 && u > security->strike)
    out = u - security->strike;
  // Same formula as for the credit limit, but over the start quantity alone. The result is a
  // positive requirement, while the early returns hand back the signed start money.
  const double result =
      static_cast<double>(std::llabs(m_startQuantity)) * std::max(0.1 * u, 0.2 * u + premium - out) * m_multiplier;
  return result == 0 ? startMoney : result;
}

CustomerPositionItem::CurrencyAmounts CustomerPositionItem::GetCurrencyAmounts() {
  if (m_todayStale)
    RecalculateTodayTotals();
  CurrencyAmounts amounts;
  amounts.currency = GetCurrency();
  // For anything but a currency pair only today's money is reported, also as the total; the start
  // amounts and quantities keep their defaults.
  if (!IsCurrencyPair()) {
    amounts.totalMoney = m_todayNetMoney;
    amounts.todayMoney = m_todayNetMoney;
    return amounts;
  }
  // Also brings m_startQuantity up to date, which is read directly afterwards.
  const double start = GetStartMoney();
  amounts.totalMoney = m_todayNetMoney + start;
  amounts.startMoney = start;
  amounts.todayMoney = m_todayNetMoney;
  amounts.totalQuantity = m_todayNetQuantity + m_startQuantity;
  amounts.startQuantity = m_startQuantity;
  amounts.todayQuantity = m_todayNetQuantity;
  return amounts;
}

} // namespace qel
