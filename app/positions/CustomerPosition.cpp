// Positions of accounts and groups: linking, groups, liquidity totals and
// the price-shock scenario with proposed orders.
#include "app/positions/CustomerPosition.h"

#include <algorithm>
#include <cmath>
#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrder.h"
#include "app/positions/PositionHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
// Keeps each account's or group's holdings as one item per symbol and adds them up into money,
// market value, profit and cash totals. Orders, start lines, adjustments and allocations go to the
// item of their symbol and set m_stale. The next total read through Pick, GetLiquidity or GetCash
// then rebuilds everything in CalculateLiquidity, so several changes in a row cost one rebuild.
// GetEquity and GetEffectiveGrossLimit only read what the last rebuild left. The price-shock
// figure takes another path: it starts from the requirement in m_pmaCache and reprices the
// underlyings that the proposed orders touch.
constexpr const char *kCustomerPositionSource = "CustomerPosition.cpp";

// The non-USD currency of a pair: the first three letters when the fourth
// is a blank or the pair ends in "/USD", else the three after the '/'.
std::string PairCurrency(const std::string &symbol) {
  // Seven characters is the shortest pair, as in "EUR/USD", so symbol[3] below is always in range.
  // "EUR/USD" gives "EUR", "USD/JPY" gives "JPY", and "USD/USD" gives "USD", which the caller
  // skips.
  if (symbol.size() <= 6)
    return {};
  if (symbol[3] == ' ' || symbol.ends_with("/USD"))
    return symbol.substr(0, 3);
  const auto slash = symbol.find('/');
  return slash == std::string::npos ? std::string() : symbol.substr(slash + 1, 3);
}
} // namespace

// --- positions

CustomerPosition::CustomerPosition(CustomerPositionCollection &owner)
    : PositionChangeNotifier([&owner] { return owner.Host().AreNotificationsOn(); }), m_owner(owner) {}

CustomerPosition::~CustomerPosition() = default;

// The number comes from a counter that only grows, so it is never 0 and never equals that of an
// earlier pass; a snapshot an item kept from pass 1 is not taken for one of pass 2. A nested pass
// finds the number set and leaves it alone.
CustomerPosition::FiguresPass::FiguresPass(CustomerPosition &position)
    : m_position(position), m_outermost(position.m_figuresPass == 0) {
  if (m_outermost)
    m_position.m_figuresPass = ++m_position.m_figuresPasses;
}

// Only the outermost pass closes, so a nested one that ends early does not cut off the snapshots
// still shared by the pass around it.
CustomerPosition::FiguresPass::~FiguresPass() {
  if (m_outermost)
    m_position.m_figuresPass = 0;
}

PositionHost &CustomerPosition::Host() { return m_owner.Host(); }

void CustomerPosition::Notify(const PositionChange &change) { NotifyKeyed(change.symbol, change); }

// Limits, the start-from-file flag and the liquidity totals are left as they are; the totals are
// replaced on the next read because m_stale is set.
void CustomerPosition::Clear() {
  m_equity = m_buyingPower = m_usdCash = 0;
  m_tradedTotal = 0;
  // Items were subscribed by raw pointer in AddItem, so they must leave the notifier before
  // m_items.clear() destroys them.
  for (auto &[symbol, item] : m_items)
    PositionChangeNotifier::Unsubscribe(item.get(), symbol);
  m_items.clear();
  ClearCurrencyBalances();
  m_stale = true;
}

CustomerPositionItem *CustomerPosition::FindItem(const std::string &symbol) const {
  const auto found = m_items.find(symbol);
  return found == m_items.end() ? nullptr : found->second.get();
}

// For "IBM_CALL_19JAN18_150" this joins the item of the full text with the matching orders in the
// item "IBM". A start quantity of 10 on the series item and 3 bought through the root's orders
// give start 10, today 3 and Quantity() 13. A text without '_' or starting with it names no
// series. An existing series item is enough for a result, even when its quantities are all 0.
std::optional<SeriesPosition> CustomerPosition::FindSeries(const std::string &series) const {
  const size_t rootEnd = series.find('_');
  if (rootEnd == 0 || rootEnd == std::string::npos)
    return std::nullopt;
  SeriesPosition found;
  bool held = false;
  if (CustomerPositionItem *item = FindItem(series)) {
    held = true;
    found.orders = item->GetOrders();
    found.todayNetQuantity = item->GetTodayNetQuantity();
    found.startQuantity = item->GetStartQuantity();
    found.openBuyQuantity = item->GetOpenBuyQuantity();
    found.openSellQuantity = item->GetOpenSellQuantity();
  }
  if (CustomerPositionItem *root = FindItem(series.substr(0, rootEnd))) {
    bool ordered = false;
    for (DotOrder *order : root->GetOrders()) {
      if (order && order->GetQuoteSymbol() == series) {
        found.orders.push_back(order);
        ordered = true;
      }
    }
    // The root's item also holds stock and other series, so its own totals cannot be used;
    // GetQuantitiesOf picks out the quantities quoted under this series alone.
    if (ordered) {
      held = true;
      const CustomerPositionItem::QuotedQuantities quoted = root->GetQuantitiesOf(series);
      found.todayNetQuantity += quoted.todayNet;
      found.openBuyQuantity += quoted.openBuy;
      found.openSellQuantity += quoted.openSell;
    }
  }
  if (!held)
    return std::nullopt;
  return found;
}

// Null comes back only for an empty symbol; callers that have already ruled that out use the
// result without a test.
CustomerPositionItem *CustomerPosition::GetOrAddItem(const std::string &symbol) {
  if (symbol.empty())
    return nullptr;
  if (CustomerPositionItem *item = FindItem(symbol))
    return item;
  return AddItem(symbol);
}

// Unlike GetOrAddItem this returns null for a symbol already held, so a non-null result means the
// item is new. CalculateLiquidity relies on that to know which items it must take out again.
CustomerPositionItem *CustomerPosition::AddItem(const std::string &symbol) {
  if (symbol.empty() || FindItem(symbol))
    return nullptr;
  std::unique_ptr<CustomerPositionItem> item;
  if (IsCurrencySymbol(symbol.c_str())) {
    item = std::make_unique<FXCustomerPositionItem>(symbol, *this);
    item->SetMultiplier(1.0);
    item->MarkTodayStale();
  } else {
    item = std::make_unique<CustomerPositionItem>(symbol, *this);
  }
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
  CustomerPositionItem *added = item.get();
  m_items.emplace(symbol, std::move(item));
  PositionChangeNotifier::Subscribe(added, symbol);
  return added;
}

void CustomerPosition::AddOrder(DotOrder *order, bool allFills) {
  if (!order)
    return;
  const std::string symbol = order->GetSymbol();
  if (symbol.empty())
    return;
  GetOrAddItem(symbol)->AddOrder(order, allFills);
  m_stale = true;
}

// The item is found by the symbol the order has now, so an order has to be removed before its
// symbol changes. The item stays even when this was its last order, as it may still carry start
// lines and adjustments.
void CustomerPosition::RemoveOrder(DotOrder *order) {
  if (!order)
    return;
  const std::string symbol = order->GetSymbol();
  if (symbol.empty())
    return;
  if (CustomerPositionItem *item = FindItem(symbol))
    item->RemoveOrder(order);
  m_stale = true;
}

void CustomerPosition::AddStartLine(const std::string &key, const std::string &symbol, int64_t quantity, double money,
                                    const std::string &currency, double sellQuantityLimit) {
  // "*RESET*" in place of a symbol is a command: it drops the lines filed under this key from
  // every item, and the other arguments are ignored.
  if (symbol == "*RESET*") {
    RemoveStartLines(key);
    return;
  }
  if (CustomerPositionItem *item = GetOrAddItem(symbol)) {
    item->SetStartLine(key, quantity, money, currency, sellQuantityLimit);
    m_stale = true;
  }
}

void CustomerPosition::RemoveStartLines(const std::string &key) {
  for (auto &[symbol, item] : m_items)
    item->RemoveStartLine(key);
  m_stale = true;
}

void CustomerPosition::AddAdjustment(const std::string &key, const std::string &symbol, int64_t quantity,
                                     double money) {
  if (CustomerPositionItem *item = GetOrAddItem(symbol)) {
    item->AddAdjustment(key, quantity, money);
    m_stale = true;
  }
}

// Ownership passes to the item of the order's symbol. An allocation without an order, or whose
// order has an empty symbol, is destroyed here and changes nothing.
void CustomerPosition::AddAllocation(std::unique_ptr<PositionAllocation> allocation) {
  if (!allocation || !allocation->order)
    return;
  const std::string symbol = allocation->order->GetSymbol();
  CustomerPositionItem *item = FindItem(symbol);
  if (!item)
    item = AddItem(symbol);
  if (!item)
    return;
  item->AddAllocation(std::move(allocation));
  m_stale = true;
}

// Only the steps from 0 to taking part and back reach the cache. An item in state 1, 2 or 3 is
// left alone when switching on, so a repeated call neither registers it twice nor loses its
// progress.
void CustomerPosition::SetRiskCacheRegistration(bool on) {
  RiskPriceCache *cache = Host().GetRiskPriceCache();
  for (auto &[symbol, item] : m_items) {
    if (on && item->GetRiskCacheState() == 0) {
      item->SetRiskCacheState(1);
      if (cache)
        cache->Register(*item);
    } else if (!on && item->GetRiskCacheState() != 0) {
      item->SetRiskCacheState(0);
      if (cache)
        cache->Unregister(*item);
    }
  }
}

void CustomerPosition::CopyMemberPositions(CustomerPosition &member) {
  // Balances are taken over only from a member that belongs to this group and has the same name as
  // it; other members contribute positions alone.
  if (member.GetGroup() == this && member.GetName() == GetName()) {
    double equity = member.GetBeginningEquity();
    // Without a reported equity it is worked out from the start-of-day figures (period 2): long
    // money 5000, short money 2000 and cash 1000 give 4000. These reads may rebuild the member's
    // totals.
    if (equity == 0)
      equity = member.GetLongMoney(2, 0) - member.GetShortMoney(2, 0) + member.GetCash(2);
    SetBalances(member.GetBuyingPower(), equity, member.GetUsdCash());
  }
  for (auto &[symbol, item] : member.Items()) {
    // All start lines of the member's item become one line under the member's name, with the first
    // line's currency and sell limit, or -1 without a line. RemoveStartLines with that name takes
    // them out of the group again.
    const StartPositionLine *first = item->FirstStartLine();
    AddStartLine(member.GetName(), symbol, item->GetStartQuantity(), item->GetStartMoney(),
                 first ? first->currency : std::string(), first ? first->sellQuantityLimit : -1.0);
    CustomerPositionItem *mine = GetOrAddItem(symbol);
    // Every fill: the group's average cost counts all of them.
    for (DotOrder *order : item->GetOrders())
      mine->AddOrder(order, true);
  }
  m_stale = true;
}

// Goes further than SetStale, which only has the account totals rebuilt: here each item must also
// recompute its day's figures.
void CustomerPosition::MarkStale() {
  m_stale = true;
  for (auto &[symbol, item] : m_items)
    item->MarkTodayStale();
}

// Positions loaded from a file may always be replaced; otherwise a single item with a non-zero
// start quantity forbids it. A position without items may be replaced.
bool CustomerPosition::MayReplaceStartPositions() {
  if (m_startFromFile)
    return true;
  for (auto &[symbol, item] : m_items) {
    if (item->GetStartQuantity() != 0)
      return false;
  }
  return true;
}

// A message that repeats the same three values costs no rebuild.
void CustomerPosition::SetBalances(double buyingPower, double equity, double usdCash) {
  if (m_buyingPower == buyingPower && m_equity == equity && m_usdCash == usdCash)
    return;
  m_buyingPower = buyingPower;
  m_equity = equity;
  m_usdCash = usdCash;
  m_stale = true;
}

// --- liquidity

double CustomerPosition::GetEffectiveGrossLimit() const {
  // Uses the starting gross of the last rebuild and does not start one. A limit of 100000 with a
  // starting gross of 25000 gives 125000; a limit of 0 stays 0, meaning not set, whatever the
  // starting gross.
  return m_limits.gross != 0 ? m_limits.gross + std::fabs(m_startingGross) : 0;
}

void CustomerPosition::ClearCurrencyBalances() {
  m_balances.clear();
  m_cash[0] = m_cash[1] = m_cash[2] = 0;
}

// Amounts for the same currency add up, and the total is given by the caller, not derived from
// start and today.
void CustomerPosition::AddCurrencyBalance(const std::string &currency, double total, double start, double today) {
  CurrencyBalance &balance = m_balances[currency];
  balance.total += total;
  balance.start += start;
  balance.today += today;
  m_stale = true;
}

// A non-zero start money on the "USD/USD" item takes precedence over the cash set by SetBalances.
double CustomerPosition::GetUsdCash() {
  if (CustomerPositionItem *item = FindItem("USD/USD")) {
    const double start = item->GetStartMoney();
    if (start != 0)
      return start;
  }
  return m_usdCash;
}

// Proposed orders enter only the two credit gross figures, not the start, today, current or profit
// totals. Those gross figures keep the orders until the next rebuild, so GetLiquidity right after
// this call returns them with the orders included.
void CustomerPosition::CalculateLiquidity(const dov::CreditCheckBatch *proposed) {
  PositionHost &host = Host();
  m_startingGross = m_grossForCredit = m_totalProfitLoss = m_grossDoubled = 0;
  m_plain = LiquidityTotals{};
  m_adjusted = LiquidityTotals{};
  m_tradedTotal = 0;
  ClearCurrencyBalances();
  // The open quantities are plain stored figures that refresh nothing when read, so items with
  // working orders are recomputed on every run, marked stale or not.
  for (auto &[symbol, item] : m_items) {
    if (item->GetOpenBuyQuantity() != 0 || item->GetOpenSellQuantity() != 0)
      item->RecalculateTodayTotals();
  }
  // The main loop walks items, so a proposed order in a symbol not held needs one for the time of
  // the run. A second order in that symbol finds the item, so each symbol is listed once.
  std::vector<std::string> temporary;
  if (proposed) {
    for (const auto &[symbol, order] : proposed->BySymbol()) {
      if (HasMember(order.GetCustomer()) && !FindItem(symbol) && AddItem(symbol))
        temporary.push_back(symbol);
    }
  }
  FiguresPass pass(*this);
  const std::string name = GetName();
  for (auto &[symbol, itemPtr] : m_items) {
    CustomerPositionItem &item = *itemPtr;
    const SecurityFacts *security = item.FindOrAddSecurity(name.c_str());
    const std::string currency = item.GetCurrency();
    double rate = host.GetCurrencyConversionRate(currency, "USD");
    // A NaN or infinite rate would spoil every sum it touches; with 0 the item's money simply adds
    // nothing.
    if (!std::isfinite(rate))
      rate = 0;
    const double mark = security && std::isfinite(security->mark) ? security->mark : 0;
    // The listed contract size replaces a differing multiplier, for example 10 instead of 100.
    // This has to come before the reads below, and the day's figures are marked stale because they
    // were built with the old multiplier.
    if (security && security->IsOption() && security->contractSize != 0 &&
        security->contractSize != item.GetMultiplier()) {
      item.SetMultiplier(security->contractSize);
      item.MarkTodayStale();
    }
    double buyQuantity = 0, sellQuantity = 0, buyMoney = 0, sellMoney = 0;
    if (proposed) {
      const double multiplier = item.GetMultiplier();
      for (auto [at, end] = proposed->BySymbol().equal_range(symbol); at != end; ++at) {
        const dov::CreditCheckOrder &order = at->second;
        if (!HasMember(order.GetCustomer()))
          continue;
        const double worth = order.m_quantity * order.m_price;
        if (!std::isfinite(worth)) {
          BugOutLog(1, kCustomerPositionSource, __LINE__,
                    "CustomerPosition::CalculateLiquidity() %s: proposed price not a number", symbol.c_str());
          continue;
        }
        // Proposed amounts follow the cash-flow signs: buying 200 at 50 with multiplier 1 gives
        // quantity 200 and money -10000, selling them gives -200 and +10000. Any side not starting
        // with 'B', an empty one included, is booked as a sale.
        if (!order.GetSide().empty() && order.GetSide()[0] == 'B') {
          buyQuantity += order.m_quantity;
          buyMoney -= worth * multiplier;
        } else {
          sellQuantity -= order.m_quantity;
          sellMoney += worth * multiplier;
        }
      }
    }
    const CustomerPositionItem::CurrencyAmounts amounts = item.GetCurrencyAmounts();
    if (!amounts.currency.empty()) {
      if (!item.IsCurrencyPair()) {
        AddCurrencyBalance(amounts.currency, amounts.todayMoney, 0, amounts.todayMoney);
      } else {
        // A pair moves two currencies: buying 1000 EUR/USD at 1.10 adds -1100 to USD and +1000 to
        // EUR. USD gets no start amount here, since the starting cash is added once after the
        // loop.
        AddCurrencyBalance("USD", amounts.todayMoney, 0, amounts.todayMoney);
        const std::string other = PairCurrency(symbol);
        if (!other.empty() && other != "USD")
          AddCurrencyBalance(other, static_cast<double>(amounts.totalQuantity),
                             static_cast<double>(amounts.startQuantity), static_cast<double>(amounts.todayQuantity));
      }
    }
    // Pairs count through the cash balances alone and add nothing to gross, market value, profit
    // or traded quantity.
    if (item.IsCurrencyPair())
      continue;
    const double x = item.GetMultiplier();
    const double q0 = static_cast<double>(item.GetStartQuantity());
    const double m0 = item.GetStartMoney();
    const double q1 = static_cast<double>(item.GetTodayNetQuantity());
    const double m1 = item.GetTodayMoney(1);
    const double a = item.GetAdjustmentNet() * rate;
    const double ab = std::fabs(item.GetAdjustmentBuy() * rate);
    const double as = std::fabs(item.GetAdjustmentSell() * rate);
    m_startingGross += std::fabs(item.GetStartMoneyWithOptionMargin()) * rate;
    const double w = m0 * rate;
    // Market value keeps the cash-flow sign, so 100 long at a mark of 50 gives -5000. Without a
    // mark the product is 0 and the start money stands in for it; today's value further down has
    // no such fallback.
    double d = -q0 * mark * x * rate;
    if (d == 0)
      d = w;
    const double g = m1 * rate;
    const double i = -q1 * mark * x * rate;
    // Negative money is a purchase and goes to the long side. Gross adds sizes item by item, so
    // -5000 in one symbol and +3000 in another give net -2000 but gross 8000.
    auto money = [](LiquidityTotals &t, int p, double value) {
      t.netMoney[p] += value;
      t.grossMoney[p] += std::fabs(value);
      (value < 0 ? t.longMoney[p] : t.shortMoney[p]) += std::fabs(value);
    };
    auto value = [](LiquidityTotals &t, int p, double q, double v) {
      if (q > 0)
        t.longMarketValue[p] += std::fabs(v);
      else if (q < 0)
        t.shortMarketValue[p] += std::fabs(v);
    };
    // Start.
    money(m_plain, 0, w);
    value(m_plain, 0, q0, d);
    // Net and gross take the adjustment together with the money, while long and short add the two
    // apart: an adjustment of +200 on -1000 gives gross 800, yet long money still grows by the
    // full 1000.
    m_adjusted.netMoney[0] += a + w;
    m_adjusted.grossMoney[0] += std::fabs(a + w);
    (w < 0 ? m_adjusted.longMoney[0] : m_adjusted.shortMoney[0]) += std::fabs(w);
    m_adjusted.longMoney[0] += ab;
    m_adjusted.shortMoney[0] += as;
    // Adjustments raise the market value only on the side held; a flat item adds none.
    if (q0 > 0)
      m_adjusted.longMarketValue[0] += ab + std::fabs(d);
    else if (q0 < 0)
      m_adjusted.shortMarketValue[0] += as + std::fabs(d);
    // Today.
    money(m_plain, 1, g);
    value(m_plain, 1, q1, i);
    m_adjusted.netMoney[1] += a + g;
    m_adjusted.grossMoney[1] += std::fabs(a + g);
    (g < 0 ? m_adjusted.longMoney[1] : m_adjusted.shortMoney[1]) += std::fabs(g);
    m_adjusted.longMoney[1] += ab;
    m_adjusted.shortMoney[1] += as;
    if (q1 > 0)
      m_adjusted.longMarketValue[1] += ab + std::fabs(i);
    else if (q1 < 0)
      m_adjusted.shortMarketValue[1] += as + std::fabs(i);
    // Current.
    const double m = w + g;
    // Start and today are netted within the symbol before the size is taken: -5000 at the start
    // and +3000 today add 2000 to the current gross, not 8000.
    money(m_plain, 2, m);
    // The casts drop fractions of a proposed quantity, so 10.5 counts as 10, while the proposed
    // money keeps the full amount.
    const double gross = std::fabs(item.GetTotalGrossMoneyForCreditLimit(
                             buyMoney, sellMoney, static_cast<int64_t>(buyQuantity), static_cast<int64_t>(sellQuantity),
                             false, m_limits.excludesOpenOrders)) *
                         rate;
    m_grossForCredit += gross;
    m_grossDoubled += std::fabs(item.GetTotalGrossMoneyForCreditLimit(
                          buyMoney, sellMoney, static_cast<int64_t>(buyQuantity), static_cast<int64_t>(sellQuantity),
                          true, m_limits.excludesOpenOrders)) *
                      rate;
    const double q = q0 + q1;
    // Both values are signed, so a partial close cancels: 100 at the start and -40 today at a mark
    // of 50 give -5000 + 2000, a size of 3000, which is the 60 left at 50.
    value(m_plain, 2, q, i + d);
    m_adjusted.netMoney[2] += w + (a + g);
    m_adjusted.grossMoney[2] += std::fabs(w + a + g);
    (m < 0 ? m_adjusted.longMoney[2] : m_adjusted.shortMoney[2]) += std::fabs(m);
    m_adjusted.longMoney[2] += ab;
    m_adjusted.shortMoney[2] += as;
    if (q > 0)
      m_adjusted.longMarketValue[2] += ab + std::fabs(i + d);
    else if (q < 0)
      m_adjusted.shortMarketValue[2] += as + std::fabs(i + d);
    // Profit or loss.
    m_plain.profitLoss[0] += item.GetProfitLoss(1, 2, 0) * rate;
    m_adjusted.profitLoss[0] += item.GetProfitLoss(1, 2, 1) * rate;
    m_plain.profitLoss[1] += item.GetProfitLoss(1, 1, 0) * rate;
    m_adjusted.profitLoss[1] += item.GetProfitLoss(1, 1, 1) * rate;
    const double current = item.GetProfitLoss(1, 3, 0) * rate;
    m_plain.profitLoss[2] += current;
    m_adjusted.profitLoss[2] += item.GetProfitLoss(1, 3, 1) * rate;
    m_totalProfitLoss += current;
    m_tradedTotal += item.GetTradedQuantity();
    if (dov::GetBugOutTraceLevel() >= 4)
      BugOutLog(4, kCustomerPositionSource, __LINE__,
                "CustomerPosition::CalculateLiquidity: Breakdown for \t%s\t%f\t%f\t%f\t%i\t%f\t%i\t%f", symbol.c_str(),
                w, g, gross, static_cast<int>(item.GetOpenSellQuantity()), item.GetOpenSellMoney(),
                static_cast<int>(item.GetOpenBuyQuantity()), item.GetOpenBuyMoney());
  }
  // Must come before the conversion loop, which turns each balance into the profit-and-loss
  // currency and adds it to m_cash. The amount counts as start and total, not as today's.
  const double usd = GetUsdCash();
  AddCurrencyBalance("USD", usd, usd, 0);
  const std::string pl = host.GetProfitLossCurrency().empty() ? "USD" : host.GetProfitLossCurrency();
  for (const auto &[currency, balance] : m_balances) {
    double rate = host.GetCurrencyConversionRate(currency, pl);
    if (!std::isfinite(rate))
      rate = 0;
    m_cash[1] += rate * balance.today;
    m_cash[0] += rate * balance.start;
    m_cash[2] += rate * balance.total;
  }
  // Runs after the item loop so that nothing is erased while it iterates. An item that has gained
  // a linked order stays; the others are unsubscribed first, then destroyed.
  for (const std::string &symbol : temporary) {
    const auto found = m_items.find(symbol);
    if (found != m_items.end() && found->second->CountOrders() == 0) {
      PositionChangeNotifier::Unsubscribe(found->second.get(), symbol);
      m_items.erase(found);
    }
  }
  // Has to be last, because AddCurrencyBalance sets the flag again during the run.
  m_stale = false;
}

// Period numbers differ from array positions: period 2 (start) is index 0, 1 (today) is index 1,
// and any other value reads the current figures at index 2.
int CustomerPosition::PeriodIndex(int period) { return period == 2 ? 0 : period == 1 ? 1 : 2; }

// Only 1 selects the totals with adjustments; any other value gives the plain ones. The reference
// points at a member that the next rebuild overwrites.
const LiquidityTotals &CustomerPosition::Pick(int adjustments) {
  if (m_stale)
    CalculateLiquidity(nullptr);
  return adjustments == 1 ? m_adjusted : m_plain;
}

double CustomerPosition::GetLiquidity() {
  if (m_stale)
    CalculateLiquidity(nullptr);
  return m_grossForCredit;
}

double CustomerPosition::GetProfitLossTotal(int period, int adjustments) {
  return Pick(adjustments).profitLoss[PeriodIndex(period)];
}
double CustomerPosition::GetGrossMoney(int period, int adjustments) {
  return Pick(adjustments).grossMoney[PeriodIndex(period)];
}
double CustomerPosition::GetNetMoney(int period, int adjustments) {
  return Pick(adjustments).netMoney[PeriodIndex(period)];
}
double CustomerPosition::GetLongMoney(int period, int adjustments) {
  return Pick(adjustments).longMoney[PeriodIndex(period)];
}
double CustomerPosition::GetShortMoney(int period, int adjustments) {
  return Pick(adjustments).shortMoney[PeriodIndex(period)];
}
double CustomerPosition::GetLongMarketValue(int period, int adjustments) {
  return Pick(adjustments).longMarketValue[PeriodIndex(period)];
}
double CustomerPosition::GetShortMarketValue(int period, int adjustments) {
  return Pick(adjustments).shortMarketValue[PeriodIndex(period)];
}

double CustomerPosition::GetCash(int period) {
  if (m_stale)
    CalculateLiquidity(nullptr);
  return m_cash[PeriodIndex(period)];
}

// Being const, this never rebuilds, so call a refreshing read such as GetCash first when the
// position may be stale. Long 8000, short 3000 and cash 1000 give 6000.
double CustomerPosition::GetEquity(int period) const {
  const int p = PeriodIndex(period);
  return m_plain.longMarketValue[p] - m_plain.shortMarketValue[p] + m_cash[p];
}

// --- price shocks

double CustomerPosition::GetScenarioRiskWithOrders(const dov::CreditCheckBatch *proposed) {
  // Starts from the kept requirement and, for each underlying with proposed orders, swaps its kept
  // worst loss for one that includes them. Underlyings without orders keep their share unchanged.
  double total = m_pmaCache.GetRequirement();
  RiskPriceCache *cache = Host().GetRiskPriceCache();
  if (!cache || !proposed || proposed->empty())
    return total;
  SecurityFactsSource *facts = Host().GetSecurityFacts();
  struct Proposed {
    dov::CreditCheckOrder order;
    double multiplier;
  };
  // Orders are grouped by underlying so that a stock order and options on that stock are shocked
  // together and can offset each other.
  std::map<std::string, std::vector<Proposed>> work;
  for (const auto &[symbol, order] : proposed->BySymbol()) {
    const std::optional<SecurityFacts> security = facts ? facts->FindOrAdd(symbol, nullptr, 0) : std::nullopt;
    if (!security)
      continue;
    std::string underlying = symbol;
    double multiplier;
    if (security->IsOption()) {
      multiplier = security->contractSize != 0 ? security->contractSize : 100;
    } else {
      multiplier = security->multiplier != 0 ? security->multiplier : 1;
    }
    // A stock is its own underlying. For anything else the name is trimmed of blanks so that it
    // matches the stock's key, and an order without an underlying is left out.
    if (!security->IsStock()) {
      underlying = security->underlying;
      const auto first = underlying.find_first_not_of(' ');
      underlying = first == std::string::npos ? std::string()
                                              : underlying.substr(first, underlying.find_last_not_of(' ') - first + 1);
      if (underlying.empty())
        continue;
    }
    work[underlying].push_back({order, multiplier});
  }
  for (const auto &[underlying, orders] : work) {
    const double last = cache->GetLastPrice(underlying);
    std::map<double, double> values;
    // Eleven prices from 15 percent down to 15 percent up in steps of 3: a last price of 200 runs
    // from 170 to 230 and includes 200 itself. A last price of 0 collapses them into one entry, so
    // the map is never empty below.
    for (int k = -15; k <= 15; k += 3) {
      const double price = last * (1 + k / 100.0);
      values[price] = m_pmaCache.GetTheoreticalValue(underlying, price);
    }
    for (const Proposed &p : orders) {
      // A sale counts with the sign opposite to a purchase.
      const std::string side = p.order.GetSide();
      const double quantity = (!side.empty() && side[0] == 'S' ? -1.0 : 1.0) * p.order.m_quantity;
      // Each order adds its theoretical value less its price: buying 2 contracts at 3.00 with
      // multiplier 100, worth 1.50 at this shock, adds -300.
      for (auto &[price, value] : values)
        value += cache->GetTheoreticalPrice(p.order.GetSymbol(), price) * quantity * p.multiplier -
                 p.order.m_price * quantity * p.multiplier;
    }
    // Seeded with a real value rather than 0, so the result stays positive when every shock ends
    // in a gain.
    double worst = values.begin()->second;
    for (const auto &[price, value] : values)
      worst = std::min(worst, value);
    // With a total of -5000, a kept loss of -2000 and a new worst of -2600, the total becomes
    // -5600.
    total = total - m_pmaCache.GetWorstPoint(underlying).loss + worst;
  }
  return total;
}

// --- individuals and groups

CustomerIndividual::CustomerIndividual(const std::string &account, CustomerPositionCollection &owner)
    : CustomerPosition(owner), m_account(account.substr(0, 32)) {}

// The old group must be unsubscribed before the pointer is overwritten, or it would go on
// receiving this account's changes. Null just leaves the group. The group's own member list is not
// touched here; AddMember keeps that.
void CustomerIndividual::SetGroup(CustomerGroup *group) {
  if (m_group)
    PositionChangeNotifier::UnsubscribeAll(m_group);
  m_group = group;
  if (m_group)
    PositionChangeNotifier::SubscribeAll(m_group);
}

CustomerGroup::CustomerGroup(const std::string &name, CustomerPositionCollection &owner)
    : CustomerPosition(owner), m_name(name.substr(0, 32)) {}

CustomerGroup::~CustomerGroup() {
  m_members.clear();
  m_membersText.clear();
}

// Records the name only; the account is linked by its own SetGroup. The text ends in a blank, as
// in "A1 A2 ", and a repeated account changes neither the set nor the text.
bool CustomerGroup::AddMember(const std::string &account) {
  if (!m_members.insert(account).second)
    return false;
  m_membersText += account + " ";
  return true;
}

void CustomerGroup::Clear() {
  CustomerPosition::Clear();
  // Needs the names, so it runs before m_members is cleared. An account that has since moved to
  // another group keeps that link.
  for (const std::string &member : m_members) {
    if (CustomerIndividual *individual = Owner().FindCustomer(member.c_str()))
      if (individual->GetGroup() == this)
        individual->SetGroup(nullptr);
  }
  m_members.clear();
  m_membersText.clear();
}

} // namespace qel
