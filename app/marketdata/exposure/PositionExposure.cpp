/*
 * Works out what an order would do to a position in three ways: gross exposure, direction of loss,
 * and value after a price move. AddScenarioTotals drives the last one over a grid:
 * BuildScenarioGrid refills the position's own grid, then each entry goes into the account's
 * totals. Throughout, a buy has positive units and negative cash and a sell the reverse, so units
 * times price plus cash is the profit or loss. Currencies are left out of the direction and value
 * figures.
 */
#include "app/marketdata/exposure/PositionExposure.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

bool IsBuy(char side) { return side == 'B'; }

bool IsInverse(const dov::CTarv6PositionData &p) { return (p.PositionAttributes() & dov::kPositionInverse) != 0; }

// Options are excluded here, so the tenfold charge for cost-only shorts never reaches them.
bool CountsCostOnly(const dov::CTarv6PositionData &p, bool ignore_cost_only) {
  return (p.PositionAttributes() & dov::kPositionCostOnly) != 0 && !ignore_cost_only && !p.IsOption();
}

// The option's value at underlying value v: in the money by the right, else
// the order's own price (as the server's risk figures do).
double OptionScenarioPrice(char right, double v, double strike, double order_price) {
  // Both comparisons are strict: at v equal to the strike the order's own price comes back, not 0.
  // A right other than 'C' is handled as a put.
  if (right == 'C' && v > strike)
    return v - strike;
  if (right != 'C' && strike > v)
    return strike - v;
  return order_price;
}

// The replacement of a net short option side: |n| x margin x multiplier.
void ChargeShortSides(const dov::CTarv6PositionData &p, int64_t after_buys, int64_t after_sells, double &buy_side,
                      double &sell_side) {
  // Only a side that ends below zero is replaced; the other keeps the money figure the caller
  // computed.
  if (!p.IsOption() || (after_buys >= 0 && after_sells >= 0))
    return;
  const double w = ShortOptionMarginPerUnit(p);
  const double m = p.Multiplier();
  if (after_buys < 0)
    buy_side = std::fabs(static_cast<double>(after_buys)) * w * m;
  if (after_sells < 0)
    sell_side = std::fabs(static_cast<double>(after_sells)) * w * m;
}

} // namespace

double ShortOptionMarginPerUnit(const dov::CTarv6PositionData &p) {
  const double ratio = p.DeliverableRatio();
  // A ratio of 0 or less counts as 1, so a position without one is still charged on its full
  // underlying.
  const double u = p.UnderlyingPrice() * (ratio > 0 ? ratio : 1);
  const double k = p.Strike();
  const double premium = p.Price();
  const char right = p.OptionRight();
  double out_of_money = 0;
  if (right == 'C' && k > u)
    out_of_money = k - u;
  else if (right == 'P' && u > k)
    out_of_money = u - k;
  // Example: a call struck at 130 on an underlying of 100 with premium 0.5 gives 20 + 0.5 - 30 =
  // -9.5, which the call floor below raises to 10.
  double w = 0.2 * u + premium - out_of_money;
  if (right == 'C')
    w = std::max(w, 0.1 * u);
  else if (right == 'P')
    w = std::max(w, 0.1 * k);
  return w < 0 ? premium : w;
}

double ExposureWithBuy(const dov::CTarv6PositionData &p, int32_t quantity, double money) {
  const double held = p.StartMoney() + p.TradedMoney();
  // money comes without the multiplier, while the position's own amounts are added as they are.
  // With 1500 held, 200 in open buys, money 100 and multiplier 1 this side is 1800.
  double buy_side = std::fabs(held + p.OpenBuyMoney() + p.Multiplier() * money);
  double sell_side = std::fabs(held + p.OpenSellMoney());
  const int64_t filled = p.StartQuantity() + p.TradedQuantity();
  // Each side assumes that all its own open orders fill and none of the opposite ones, so the new
  // quantity enters the buy side alone.
  ChargeShortSides(p, filled + p.OpenBuyQuantity() + quantity, filled - p.OpenSellQuantity(), buy_side, sell_side);
  return std::max(buy_side, sell_side);
}

double ExposureWithSell(const dov::CTarv6PositionData &p, int32_t quantity, double money) {
  const double held = p.StartMoney() + p.TradedMoney();
  double buy_side = std::fabs(held + p.OpenBuyMoney());
  // money is added with the sign it arrives with: 1500 held, -300 in open sells and money -100
  // give 1100. A positive amount would shrink a negative sell side instead of enlarging it.
  double sell_side = std::fabs(held + p.OpenSellMoney() + p.Multiplier() * money);
  const int64_t filled = p.StartQuantity() + p.TradedQuantity();
  ChargeShortSides(p, filled + p.OpenBuyQuantity(), filled - p.OpenSellQuantity() - quantity, buy_side, sell_side);
  return std::max(buy_side, sell_side);
}

bool IsOrderExposedToMove(const dov::CTarv6PositionData &p, double move, char side, int32_t quantity) {
  if (p.IsCurrency())
    return false;
  // A move of exactly 0 is treated as down.
  const bool up = move > 0;
  const bool buy = IsBuy(side);
  const bool inverse = IsInverse(p);
  if (!p.IsOption()) {
    // A product that is neither an option nor a plain security counts as exposed in both
    // directions.
    if (!p.IsPlainSecurity())
      return true;
    // A plain holding loses when the market moves against it; an inverse
    // product moves against the market.
    return (up != buy) != inverse;
  }
  // Widened to 64 bits before adding. Only the buy branches below depend on n; a sell is decided
  // by direction and inverse alone.
  const int64_t n = p.StartQuantity() + p.TradedQuantity() + quantity;
  const double k = p.Strike();
  const double u = p.UnderlyingPrice();
  const bool short_strike_above = n <= 0 && k > u;
  switch (p.OptionRight()) {
  case 'C':
    if (!inverse) {
      if (up)
        return !buy;
      // A bought call is not exposed to a fall while the position is flat or short and the strike
      // is above the underlying: strike 55, underlying 50 and n 0 give false, n 1 gives true.
      return buy ? !short_strike_above : false;
    }
    if (up)
      return buy ? !short_strike_above : false;
    return !buy;
  case 'P':
    if (!inverse) {
      if (up)
        return buy ? !(n <= 0 && u > k) : false;
      return !buy;
    }
    if (up)
      return !buy;
    return buy ? !short_strike_above : false;
  default:
    return true;
  }
}

double StressedPrice(const dov::CTarv6PositionData &p, int steps) {
  // PriceStep is 0.3 of a one-day move, so steps count whole one-day moves here: with a step of
  // 0.3, three steps down take a price of 10 to 7. The grid below moves by the plain step per
  // index instead.
  const double one_day = p.PriceStep() / 0.3;
  const double k = IsInverse(p) ? -steps : steps;
  if (!p.IsOption())
    return std::max(0.01, p.Price() + k * one_day);
  const double v = std::max(0.01, k * one_day + p.DeliverableRatio() * p.UnderlyingPrice());
  const double strike = p.Strike();
  switch (p.OptionRight()) {
  case 'C':
    return v > strike ? v - strike : 0;
  case 'P':
    return strike > v ? strike - v : 0;
  default:
    return 0;
  }
}

double StressedOrderValue(const dov::CTarv6PositionData &p, int steps, char side, int32_t quantity, double price,
                          int count, double fallback, bool ignore_cost_only) {
  if (p.IsCurrency())
    return 0;
  const bool buy = IsBuy(side);
  const double stressed = StressedPrice(p, steps);
  // A market order always fills; a limit order fills when the stressed price is at its limit or
  // better for the order's side.
  const bool fills = price <= 0 || (buy ? price >= stressed : stressed >= price);
  // With count above 1 an order that would not fill is still valued as filled.
  if (!fills && count <= 1)
    return 0;
  const double m = p.Multiplier();
  const double order_price = price > 0 ? price : fallback > 0 ? fallback : p.Price();
  const double cash = (buy ? -1.0 : 1.0) * quantity * order_price * m;
  const double w = buy ? quantity : -static_cast<double>(quantity);
  if (CountsCostOnly(p, ignore_cost_only)) {
    // A buy, or a sell that leaves the holding at 0 or more, contributes its cash alone. Otherwise
    // selling 100 at 10 with a stressed price of 12 gives -100 x 12 x 10 + 1000 = -11000.
    if (static_cast<double>(p.StartQuantity() + p.TradedQuantity()) + w >= 0 || w > 0)
      return cash;
    return w * stressed * 10 * m + cash;
  }
  return w * stressed * m + cash;
}

void BuildScenarioGrid(dov::CTarv6PositionData &p, char side, int32_t quantity, double price, int count,
                       double fallback, bool ignore_cost_only) {
  auto &grid = p.ScenarioGrid();
  // Cleared before the currency check, so a currency ends with an empty grid and no results of an
  // earlier order remain.
  grid.clear();
  if (p.IsCurrency())
    return;
  const double m = p.Multiplier();
  const double last = p.Price();
  const double u = p.UnderlyingPrice();
  const double ratio = p.DeliverableRatio();
  const double step = p.PriceStep();
  const double held = static_cast<double>(p.StartQuantity() + p.TradedQuantity());
  const bool buy = IsBuy(side);
  const double w = buy ? quantity : -static_cast<double>(quantity);
  const bool cost_only = CountsCostOnly(p, ignore_cost_only);

  const auto entries = p.ScenarioEntries();
  if (!entries.empty()) {
    for (const auto &[raw_index, e] : entries) {
      // The index arrives unsigned; the cast brings back negative moves such as -3.
      const auto k = static_cast<int32_t>(raw_index);
      const bool fills = price == 0 || (buy ? price >= e.price : e.price >= price);
      if (!fills && count <= 1) {
        grid[k] = 0;
        continue;
      }
      // A market order is priced at the last price in this branch; fallback plays no part when
      // there are server entries.
      const double cash = -w * (price > 0 ? price : last) * m;
      if (cost_only && k != 0)
        grid[k] = (static_cast<double>(e.quantity) + w + held < 0 && w <= 0) ? w * e.price * 10 * m + cash : cash;
      else
        grid[k] = w * e.price * m + cash;
    }
    return;
  }

  // Every index is preset, because moves at which the order does not fill are skipped below and
  // must read 0.
  for (int i = -10; i <= 10; ++i)
    grid[i] = 0;
  double x = price;
  // The order price is the first usable of limit, last price and fallback, then a fixed 2 for an
  // option or 50 for anything else.
  if (x <= 0)
    x = last > 0 ? last : fallback;
  if (x <= 0)
    x = p.IsOption() ? 2 : 50;
  if (m <= 0)
    return;
  const bool inverse = IsInverse(p);
  const bool put = p.IsOption() && p.OptionRight() == 'P';
  const double strike = p.Strike();
  const char right = p.OptionRight();
  for (int i = -10; i <= 10; ++i) {
    double s = x;
    if (step > 0) {
      const double d = inverse ? -i * step : i * step;
      if (!p.IsOption())
        s = last > 0 ? last + d : x + d;
      else if (u > 0 && ratio > 0)
        s = OptionScenarioPrice(right, std::max(0.0, (d + u) * ratio), strike, x);
    } else {
      // Without a step each index is one percent: a last price of 20 at index -3 becomes 19.4, so
      // 100 bought at 20 show -60.
      const double d = inverse ? -i * 0.01 : i * 0.01;
      if (!p.IsOption())
        s = last > 0 ? last + d * last : x + d * x;
      else if (u > 0 && ratio > 0)
        s = OptionScenarioPrice(right, std::max(0.0, (1 + d) * u * ratio), strike, x);
    }
    s = std::max(s, 0.0);

    // Filling is judged by the direction of the move, not by the limit: a buy fills on a fall and
    // a sell on a rise, turned round for a put, whose price runs against its underlying.
    bool fills = buy ? (put ? i > 0 : i < 0) : (put ? i < 0 : i > 0);
    // Index 0 is left out of the flip; otherwise an unmoved market would count as a fill for an
    // inverse product.
    if (inverse && i != 0)
      fills = !fills;
    if (!fills && count <= 1)
      continue;
    const double cash = -w * x * m;
    if (cost_only && i != 0)
      grid[i] = (held + w < 0 && w <= 0) ? w * s * 10 * m + cash : cash;
    else
      grid[i] = w * s * m + cash;
  }
}

void AddScenarioTotals(dov::CTarv6Account &account, dov::CTarv6PositionData *position, char side, int32_t quantity,
                       double price, bool accumulate, int count, double fallback) {
  auto &orders = account.OrderScenarioTotals();
  auto &server = account.ServerScenarioTotals();
  if (!accumulate) {
    orders.clear();
    server.clear();
  }
  // The totals are already cleared by now, so a null position without accumulate serves as a plain
  // reset.
  if (!position)
    return;
  BuildScenarioGrid(*position, side, quantity, price, count, fallback,
                    (account.AccountAttributes() & dov::kAccountIgnoreCostOnly) != 0);
  for (const auto &[k, v] : position->ScenarioGrid()) {
    if (accumulate) {
      orders[k] += v;
      server[k] += v;
    } else {
      orders[k] = v;
      // The server's own scenario value goes in here and not in the accumulating branch, so it is
      // counted once however many orders follow. The first order of a run must therefore come
      // without accumulate.
      server[k] = account.ScenarioValue(static_cast<uint32_t>(k)) + v;
    }
  }
}

} // namespace qel
