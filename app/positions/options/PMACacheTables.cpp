/*
 * Keeps the prices, volatilities and scenario points that portfolio margin is worked out from, and
 * decides which position items must be revalued. A registered item waits in the prep queue until
 * its market figures are there, then moves to the update queue, where its owner's cache takes it
 * in. The two watches compare a randomly picked cached figure with the market; a large enough move
 * drops what was computed from it and queues the underlying's items again. In the price and
 * volatility tables 0 means not known yet, and such a figure is asked for again on the next use.
 */
#include "app/positions/options/PMACacheTables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/foundation/SymbolUtil.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kPMATablesSource = "PMA";

// A price or volatility read from the market counts only when it is a
// positive finite number; anything else is missing, never a move.
bool IsUsablePMAFigure(double value) { return std::isfinite(value) && value > 0; }

// Seconds since the checkpoint on the monotonic clock; 0 when it did not
// move forward.
double PMASecondsSince(uint64_t checkpoint) {
  const uint64_t now = plat::GetTickCount64();
  // The values are unsigned, so subtracting without this test would wrap to a huge time and use up
  // the budget at once.
  return now > checkpoint ? static_cast<double>(now - checkpoint) / 1000.0 : 0.0;
}

// Strips spaces only, not tabs or line ends; a text of nothing but spaces becomes empty, which
// callers treat as no underlying.
std::string TrimPMABlanks(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <typename T> bool RemoveFirstPMAEntry(std::vector<T *> &list, T *value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end())
    return false;
  list.erase(it);
  return true;
}

// A move of more than 1 % either way.
bool PMAMovedMoreThanOnePercent(double cached, double now) { return std::fabs((now - cached) / cached) > 0.01; }

} // namespace

PMACacheTables::PMACacheTables(PMAMarket &market, uint32_t seed) : m_market(market), m_random(seed) {}

// ---- items

void PMACacheTables::Register(CustomerPositionItem &item) {
  if (std::find(m_prepQueue.begin(), m_prepQueue.end(), &item) != m_prepQueue.end()) {
    BugOutLog(1, kPMATablesSource, __LINE__, "PMACache::Register: Called twice on same item");
    return;
  }
  m_prepQueue.push_back(&item);
  // State 2 goes with waiting in the prep queue; ProcessPrepQueue sets 3 when it moves the item
  // on.
  item.SetRiskCacheState(2);
}

// The queues and lists hold plain pointers, so an item must be taken out here before it is
// destroyed. Calling this for an item that was never registered or filed does no harm to the
// tables.
void PMACacheTables::Unregister(CustomerPositionItem &item) {
  RemoveFirstPMAEntry(m_prepQueue, &item);
  RemoveFirstPMAEntry(m_updateQueue, &item);
  auto filed = m_itemUnderlying.find(&item);
  if (filed == m_itemUnderlying.end())
    return;
  auto list = m_items.find(filed->second);
  if (list != m_items.end())
    RemoveFirstPMAEntry(list->second, &item);
  m_itemUnderlying.erase(filed);
}

void PMACacheTables::QueueForUpdate(CustomerPositionItem &item) { AppendToUpdateQueue(item); }

void PMACacheTables::AppendToUpdateQueue(CustomerPositionItem &item) {
  // An item is queued at most once and keeps its place when it is asked for again.
  if (std::find(m_updateQueue.begin(), m_updateQueue.end(), &item) == m_updateQueue.end())
    m_updateQueue.push_back(&item);
}

// Files an item under one underlying at a time. m_itemUnderlying remembers where it went, so a
// change of underlying removes it from the old list first; otherwise a move of the old underlying
// would still queue it.
void PMACacheTables::AddUnderlyingItem(const std::string &underlying, CustomerPositionItem &item) {
  auto filed = m_itemUnderlying.find(&item);
  if (filed != m_itemUnderlying.end()) {
    if (filed->second == underlying)
      return;
    RemoveFirstPMAEntry(m_items[filed->second], &item);
  }
  m_itemUnderlying[&item] = underlying;
  std::vector<CustomerPositionItem *> &list = m_items[underlying];
  if (std::find(list.begin(), list.end(), &item) == list.end())
    list.push_back(&item);
}

// ---- shared prices

std::string PMACacheTables::GetUnderlying(const std::string &symbol) {
  auto known = m_underlyings.find(symbol);
  if (known != m_underlyings.end())
    return known->second;
  std::string underlying = symbol;
  if (IsOptionSymbol(symbol.c_str())) {
    const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(symbol);
    underlying = security ? security->underlying : std::string();
  }
  underlying = TrimPMABlanks(underlying);
  // An empty answer is not remembered, so an option whose security is not known yet is looked up
  // again next time. A symbol that is not an option is its own underlying.
  if (!underlying.empty())
    m_underlyings[symbol] = underlying;
  return underlying;
}

double PMACacheTables::GetLastPrice(const std::string &symbol) {
  // The lookup creates an entry of 0 even when no price is found. WatchPrice can then pick the
  // symbol later and try again through this method.
  double &cached = m_lastPrices[symbol];
  if (cached != 0)
    return cached;
  const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(symbol);
  if (!security)
    return 0;
  cached = IsUsablePMAFigure(security->last) ? security->last : 0;
  return cached;
}

double PMACacheTables::GetCachedVolatility(const std::string &symbol) {
  double &cached = m_volatilities[symbol];
  if (cached != 0)
    return cached;
  const double volatility = m_market.GetOptionImpliedVolatility(symbol);
  // An unusable figure leaves the entry at 0, which keeps the symbol in the table for
  // WatchVolatility to retry.
  if (IsUsablePMAFigure(volatility))
    cached = volatility;
  return cached;
}

double PMACacheTables::GetTheoreticalPrice(const std::string &symbol, double underlyingPrice) {
  auto points = m_theoretical.find(symbol);
  // A stored point is reused as it is; it goes stale only through UnderlyingMoved, which erases
  // it.
  if (points != m_theoretical.end())
    if (const std::pair<double, double> *point = FindPMAPoint(points->second, underlyingPrice))
      return point->second;
  return ComputeTheoreticalPrice(symbol, underlyingPrice);
}

double PMACacheTables::ComputeTheoreticalPrice(const std::string &symbol, double underlyingPrice) {
  if (!IsUsablePMAFigure(underlyingPrice))
    return 0;
  const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(symbol);
  if (!security)
    return 0;
  // For anything but an option the scenario price of the underlying is the answer itself, and it
  // is stored as a point too.
  double value = underlyingPrice;
  if (security->isOption) {
    const double volatility = GetCachedVolatility(GetUnderlying(symbol));
    // A failed or non-finite calculation returns 0 without storing a point, so the next request
    // calculates afresh.
    if (m_market.CalculatePrice(symbol, underlyingPrice, volatility, value) != 0 || !std::isfinite(value))
      return 0;
  }
  StorePMAPoint(m_theoretical[symbol], underlyingPrice, value);
  return value;
}

bool PMACacheTables::GetCalculatedAndMarketPrice(const std::string &symbol, double &calculated, double &market) {
  auto points = m_theoretical.find(symbol);
  // The sixth point is read below, so a shorter curve is refused. On false, neither output has
  // been written.
  if (points == m_theoretical.end() || points->second.size() < 6)
    return false;
  const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(symbol);
  if (!security)
    return false;
  calculated = points->second[5].second;
  market = security->mid;
  return true;
}

bool PMACacheTables::IsItemReady(CustomerPositionItem &item) {
  const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(item.GetSymbol());
  if (!security)
    return false;
  const std::string underlying = GetUnderlying(item.GetSymbol());
  // Asking for the price here also puts the underlying into the price table, which is how it comes
  // under WatchPrice.
  if (underlying.empty() || GetLastPrice(underlying) == 0)
    return false;
  // A stock needs only a price. Options and indexes also need a volatility, and options alone go
  // on to need the rate curve.
  if (!security->isStock && GetCachedVolatility(underlying) == 0)
    return false;
  if (!security->isOption)
    return true;
  if (m_market.HasRateCurve()) {
    // Forgetting who waited lets the message below be logged again if the curve is ever missing
    // later.
    m_waitingForRates.clear();
    return true;
  }
  // The insert succeeds only the first time, so an underlying is logged once per wait and not on
  // every pick.
  if (m_waitingForRates.insert(underlying).second)
    BugOutLog(2, kPMATablesSource, __LINE__,
              "PMACache::IsItemReady() options on %s wait for interest rates before they are valued",
              underlying.c_str());
  return false;
}

// ---- the queues

void PMACacheTables::ProcessPrepQueue(double budget) {
  m_lastPrepPicks = 0;
  // The size at the start is the measure of a full round, even though the queue shrinks as items
  // become ready.
  const size_t count = m_prepQueue.size();
  if (count == 0)
    return;
  uint64_t checkpoint = plat::GetTickCount64();
  size_t picks = 0;
  size_t idlePicks = 0;
  double spent = 0;
  while (!m_prepQueue.empty()) {
    // Picking at random keeps an item with missing prices from blocking the ones behind it.
    const size_t index = static_cast<size_t>(m_random.Next()) % m_prepQueue.size();
    CustomerPositionItem *item = m_prepQueue[index];
    ++picks;
    ++m_lastPrepPicks;
    if (IsItemReady(*item)) {
      // Asking may have reached code that changed the queue: find it again.
      if (RemoveFirstPMAEntry(m_prepQueue, item)) {
        item->SetRiskCacheState(3);
        AppendToUpdateQueue(*item);
      }
      idlePicks = 0;
    } else {
      ++idlePicks;
    }
    spent += PMASecondsSince(checkpoint);
    // A budget of 0 counts picks instead of time: with 3 items at the start, the loop ends after
    // the fourth pick at the latest.
    if (budget == 0 && picks > count)
      break;
    // Time is checked after the work, so at least one item is tried and the last one may overrun
    // the budget.
    if (budget != 0 && spent > budget)
      break;
    // Items whose prices are still missing are picked again and again; stop
    // when a full round of picks brought none of them forward, so a clock
    // that does not move cannot keep the loop going.
    if (idlePicks > count)
      break;
    checkpoint = plat::GetTickCount64();
  }
}

void PMACacheTables::ProcessUpdateQueue(double budget) {
  uint64_t checkpoint = plat::GetTickCount64();
  double spent = 0;
  while (!m_updateQueue.empty()) {
    // The newest entry is worked first. It stays in the queue during its update, so a request to
    // queue the same item meanwhile adds nothing.
    CustomerPositionItem *item = m_updateQueue.back();
    // Stale totals are refreshed before the owner's cache takes the item in.
    if (item->IsTodayStale())
      item->RecalculateTodayTotals();
    item->GetOwner().GetPMACache().UpdateItem(*item);
    // The update may have queued others behind it: take out this item, not
    // whatever is last now.
    auto it = std::find(m_updateQueue.rbegin(), m_updateQueue.rend(), item);
    // A reverse iterator's base lies one place after its element, hence the step before the
    // conversion. In A, B, C with B found, base is C and the next one's base is B.
    if (it != m_updateQueue.rend())
      m_updateQueue.erase(std::next(it).base());
    spent += PMASecondsSince(checkpoint);
    // With a budget of 0 there is no time limit and the loop runs until the queue is empty.
    if (budget != 0 && spent > budget)
      break;
    checkpoint = plat::GetTickCount64();
  }
}

// ---- the watches

template <typename Table> const std::string &PMACacheTables::PickKey(const Table &table) {
  // The table must not be empty, or the remainder divides by zero; both watches check this first.
  auto it = table.begin();
  std::advance(it, static_cast<size_t>(m_random.Next()) % table.size());
  return it->first;
}

bool PMACacheTables::WatchPrice() {
  if (m_lastPrices.empty())
    return false;
  const std::string symbol = PickKey(m_lastPrices);
  // If the price was still missing, this call has just tried to fetch it; a price fetched now
  // normally equals the market's and counts as no move.
  const double cached = GetLastPrice(symbol);
  if (cached == 0)
    return true;
  const std::optional<PMAMarket::Security> security = m_market.FindOrAdd(symbol);
  // The cached price changes only on a counted move, so small steps add up: from 100, a rise to
  // 100.8 is ignored, but 101.6 is still measured against 100 and counts.
  if (!security || !IsUsablePMAFigure(security->last) || !PMAMovedMoreThanOnePercent(cached, security->last))
    return true;
  m_lastPrices[symbol] = security->last;
  UnderlyingMoved(symbol);
  return true;
}

bool PMACacheTables::WatchVolatility() {
  if (m_volatilities.empty())
    return false;
  const std::string symbol = PickKey(m_volatilities);
  const double cached = GetCachedVolatility(symbol);
  if (cached == 0)
    return true;
  const double now = m_market.GetOptionImpliedVolatility(symbol);
  if (!IsUsablePMAFigure(now) || !PMAMovedMoreThanOnePercent(cached, now))
    return true;
  // The new figure is stored before the items are queued, so their update finds it in the cache.
  m_volatilities[symbol] = now;
  UnderlyingMoved(symbol);
  return true;
}

void PMACacheTables::UnderlyingMoved(const std::string &underlying) {
  // The points were computed at the old price or volatility: the scenario
  // prices of the items queued below differ, and stale points would stay in
  // every curve and in the worst point.
  for (auto it = m_theoretical.begin(); it != m_theoretical.end();) {
    // Erasing returns the next iterator, so the loop steps forward by itself only when the entry
    // is kept.
    if (GetUnderlying(it->first) == underlying)
      it = m_theoretical.erase(it);
    else
      ++it;
  }
  // Individuals and groups keep results of their own for the underlying; these are dropped before
  // the items are queued. Without a positions object only the tables here are cleared.
  if (m_positions) {
    for (const auto &[name, individual] : m_positions->Individuals())
      individual->GetPMACache().DropUnderlying(underlying);
    for (const auto &[name, group] : m_positions->Groups())
      group->GetPMACache().DropUnderlying(underlying);
  }
  // Looking up with find avoids creating an empty list for an underlying that no item is filed
  // under.
  auto items = m_items.find(underlying);
  if (items != m_items.end())
    for (CustomerPositionItem *item : items->second)
      AppendToUpdateQueue(*item);
}

} // namespace qel
