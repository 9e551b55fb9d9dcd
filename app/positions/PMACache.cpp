/*
 * Keeps one account's portfolio-margin curves and the requirement that sums their worst points.
 * UpdateItem values an item at eleven prices of its underlying and passes each value to
 * SetSymbolValue, which stores it in the symbol's curve and hands only the change to
 * AddUnderlyingValue. That adds the change to the underlying's curve and has RecomputeWorstPoint
 * move the requirement by the difference between the old and the new worst point. The curves,
 * worst points and requirement are thus all kept by differences, so a value written to one of them
 * alone would leave the others wrong. The shared price tables can be absent, and then updates and
 * the dump do nothing.
 */
#include "app/positions/PMACache.h"

#include <algorithm>

#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kPMACacheSource = "PMA";

// The scenario moves of an underlying, in percent, in the order they are
// written.
constexpr int kPMAScenarioSteps[] = {-15, -12, -9, -6, -3, 0, 3, 6, 9, 12, 15};

// Gives the first point not below the price, or the end. This is also the place where a new point
// must be inserted to keep the curve sorted, which the binary searches rely on.
PMAPoints::iterator LowerPMAPoint(PMAPoints &points, double price) {
  return std::lower_bound(points.begin(), points.end(), price,
                          [](const std::pair<double, double> &point, double p) { return point.first < p; });
}

} // namespace

// The pointer leads into the vector itself, so an insertion into the curve or its erasure can
// leave it dangling.
const std::pair<double, double> *FindPMAPoint(const PMAPoints &points, double price) {
  auto it = std::lower_bound(points.begin(), points.end(), price,
                             [](const std::pair<double, double> &point, double p) { return point.first < p; });
  return it != points.end() && it->first == price ? &*it : nullptr;
}

double StorePMAPoint(PMAPoints &points, double price, double value) {
  auto it = LowerPMAPoint(points, price);
  if (it != points.end() && it->first == price) {
    const double old = it->second;
    it->second = value;
    return old;
  }
  points.insert(it, {price, value});
  // With 0 as the previous value of a new point, the caller can take value - old as the change in
  // both cases.
  return 0;
}

RiskPriceCache *PMACache::Tables() { return m_position.Host().GetRiskPriceCache(); }

// Returns a copy, which RecomputeWorstPoint needs: it still uses the old loss after it has erased
// or overwritten the map entry.
PMAWorstPoint PMACache::GetWorstPoint(const std::string &underlying) const {
  auto it = m_worstPoints.find(underlying);
  return it == m_worstPoints.end() ? PMAWorstPoint{} : it->second;
}

void PMACache::UpdateItem(CustomerPositionItem &item) {
  RiskPriceCache *tables = Tables();
  if (!tables)
    return;
  const std::string &symbol = item.GetSymbol();
  const std::string underlying = tables->GetUnderlying(symbol);
  // An item is updated many times, but its symbol may be listed just once, or Dump would log it
  // repeatedly.
  std::vector<std::string> &symbols = m_symbolsByUnderlying[underlying];
  if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
    symbols.push_back(symbol);
  tables->AddUnderlyingItem(underlying, item);

  const double last = tables->GetLastPrice(underlying);
  // Each read brings the item up to date first.
  item.Refresh();
  const double startMoney = item.GetStartMoney();
  const double multiplier = item.GetMultiplier();
  double quantity = static_cast<double>(item.GetTodayNetQuantity() + item.GetStartQuantity());
  double money = item.GetTodayMoney(1);
  // Open orders count as if they were filled, in quantity and money together, unless the account's
  // limits exclude them.
  if (!m_position.Limits().excludesOpenOrders) {
    quantity += static_cast<double>(item.GetOpenBuyQuantity() + item.GetOpenSellQuantity());
    money += item.GetOpenSellMoney() + item.GetOpenBuyMoney();
  }
  for (int step : kPMAScenarioSteps) {
    // Dividing by 100.0 keeps the fraction; integer division would turn every step into 0. With a
    // last price of 200 the steps run from about 170 to 230. The same last price gives exactly the
    // same results each time, so a repeated update finds its earlier points by equality.
    const double price = (step / 100.0 + 1) * last;
    const double unit = tables->GetTheoreticalPrice(symbol, price);
    SetSymbolValue(symbol, price, unit * multiplier * quantity + money + startMoney);
  }
}

// If the symbol had -100 at this price and now gets -120, the underlying's curve moves by -20, and
// the shares of the other symbols in that point stay as they are.
void PMACache::SetSymbolValue(const std::string &symbol, double price, double value) {
  const double old = StorePMAPoint(m_symbolCurves[symbol], price, value);
  AddUnderlyingValue(symbol, price, value - old);
}

void PMACache::AddUnderlyingValue(const std::string &symbol, double price, double change) {
  RiskPriceCache *tables = Tables();
  if (!tables)
    return;
  // The parameter is the symbol of the position, not the underlying; the tables translate it.
  const std::string underlying = tables->GetUnderlying(symbol);
  PMAPoints &curve = m_underlyingCurves[underlying];
  auto it = LowerPMAPoint(curve, price);
  if (it != curve.end() && it->first == price)
    it->second += change;
  else
    curve.insert(it, {price, change});
  // A better value at the worst price may leave another point the worst, so
  // the whole curve is looked at again rather than the changed point alone.
  RecomputeWorstPoint(underlying);
}

void PMACache::RecomputeWorstPoint(const std::string &underlying) {
  const PMAWorstPoint old = GetWorstPoint(underlying);
  auto curve = m_underlyingCurves.find(underlying);
  // This is the path DropUnderlying takes: without points the old loss leaves the requirement.
  if (curve == m_underlyingCurves.end() || curve->second.empty()) {
    m_worstPoints.erase(underlying);
    m_requirement -= old.loss;
    return;
  }
  const auto &points = curve->second;
  auto worst =
      std::min_element(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
  // A curve that gains at every price counts as a loss of 0, so one underlying's gain never
  // offsets another's loss. On a tie the lowest price is kept.
  const PMAWorstPoint now{worst->first, std::min(worst->second, 0.0)};
  // With a requirement of -500, an old loss of -200 and a new one of -350, the result is -500 +
  // 200 - 350 = -650.
  m_requirement = m_requirement - old.loss + now.loss;
  m_worstPoints[underlying] = now;
}

double PMACache::GetUnderlyingValue(const std::string &underlying, double &price) const {
  auto curve = m_underlyingCurves.find(underlying);
  if (curve == m_underlyingCurves.end())
    return 0;
  const PMAPoints &points = curve->second;
  auto above = std::lower_bound(points.begin(), points.end(), price,
                                [](const std::pair<double, double> &point, double p) { return point.first < p; });
  if (above != points.end() && above->first == price)
    return above->second;
  above = std::upper_bound(points.begin(), points.end(), price,
                           [](double p, const std::pair<double, double> &point) { return p < point.first; });
  if (above == points.end())
    return 0;
  // Measured against the point above: 100 with the next point at 100.5 gives about 0.005 and is
  // accepted, while 99 with the next at 100 gives 0.01 and is refused. A nearer point below the
  // price is not considered.
  const double distance = (above->first - price) / above->first;
  if (!(distance < 0.01 && distance > -0.01))
    return 0;
  price = above->first;
  return above->second;
}

double PMACache::GetTheoreticalValue(const std::string &underlying, double price) const {
  auto curve = m_underlyingCurves.find(underlying);
  if (curve == m_underlyingCurves.end())
    return 0;
  const std::pair<double, double> *point = FindPMAPoint(curve->second, price);
  // A recorded 0 and a missing point look the same to the caller.
  return point ? point->second : 0;
}

void PMACache::DropUnderlying(const std::string &underlying) {
  auto symbols = m_symbolsByUnderlying.find(underlying);
  // The symbols' curves must go together with the underlying's. If a symbol kept 40 and was then
  // set to 50, only 10 would reach the emptied underlying curve. The symbol list itself stays.
  if (symbols != m_symbolsByUnderlying.end())
    for (const std::string &symbol : symbols->second)
      m_symbolCurves.erase(symbol);
  m_underlyingCurves.erase(underlying);
  RecomputeWorstPoint(underlying);
}

void PMACache::Dump() {
  RiskPriceCache *tables = Tables();
  if (!tables)
    return;
  for (const auto &[underlying, symbols] : m_symbolsByUnderlying) {
    for (const std::string &symbol : symbols) {
      double calculated = 0, market = 0;
      if (!tables->GetCalculatedAndMarketPrice(symbol, calculated, market))
        continue;
      double quantity = 0;
      if (CustomerPositionItem *item = m_position.FindItem(symbol))
        quantity = static_cast<double>(item->GetTodayNetQuantity() + item->GetStartQuantity()) * item->GetMultiplier();
      // A calculated 2.10 against a market price of 2.00 gives 5; a market price of 0 gives 0
      // instead of a division by zero.
      const double percent = market != 0 ? (calculated - market) * 100 / market : 0;
      BugOutLog(
          2, kPMACacheSource, __LINE__,
          "PMACache::Dump: Real vs Calc diff: \t%s\t real:\t%f\t calc:\t%f\t diff:\t%f\t diff%%:\t%f\t quan:\t%f\t",
          symbol.c_str(), market, calculated, calculated - market, percent, quantity);
    }
  }
}

} // namespace qel
