/*
 * Counts what the orders sent for one list symbol amount to, prices the result and sums the priced
 * items into the list's totals. Attaching an order recounts the item's net quantity from its whole
 * order list. PricesOf reads the quotes, ComputeItemMoney turns counts and quotes into money in
 * the security's currency, and AddItemToTotals adds that money at the US dollar rate. The order
 * matters: an item's m_money must be computed before the item is added, and FinishTotals comes
 * last because its ratios need the complete sums.
 */
#include "app/tools/lists/ListItem.h"

#include <algorithm>
#include <utility>

#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/ListTotals.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

void ListItem::SetSymbol(const std::string &text) {
  if (!SetListSymbol(m_forms, text))
    BugOutLog(1, m_kind->traceSource, __LINE__, "%s::SetSymbol(%s) failed, invalid string", m_kind->className,
              text.c_str());
}

bool ListItem::Counts(DotOrder &order) const { return m_kind->countsChildOrders || !order.HasMasterLink(); }

// Zero and blank part ways when the kind does not match all: SideMatchesOrder accepts any order
// for zero, giving +1, and none for blank, giving -1 and so a side conflict.
int64_t ListItem::SignOf(DotOrder &order) const {
  const bool unset = m_side == 0 || m_side == kNoListSide;
  if (unset && m_kind->unsetSideMatchesAll)
    return 1;
  return SideMatchesOrder(m_side, order.GetSide()) ? 1 : -1;
}

int64_t ListItem::AttachOrder(DotOrder &order, bool &ownerSideConflict) {
  // An order that comes in again is not attached twice, and as the loop below recounts from zero,
  // its current quantity replaces what it counted before.
  if (std::find(m_orders.begin(), m_orders.end(), &order) == m_orders.end())
    m_orders.push_back(&order);
  int64_t net = 0;
  int64_t fresh = 0;
  for (DotOrder *attached : m_orders) {
    if (!Counts(*attached))
      continue;
    // With side B, an attached BUY of 500 and an SL of 200 net to 300 and raise both conflict
    // flags; nothing in this method lowers them again.
    const int64_t sign = SignOf(*attached);
    if (sign < 0) {
      m_sideConflict = true;
      ownerSideConflict = true;
    }
    net += sign * attached->GetQuantity();
    if (!attached->IsReplacing() && !attached->IsRelated())
      fresh += sign * attached->GetQuantity();
  }
  // The sum runs in 64 bits so that this check sees the true value. When it fails, the order stays
  // attached and the fresh quantity is still returned; only m_netOrderedQuan keeps its old value.
  if (std::in_range<int32_t>(net))
    m_netOrderedQuan = static_cast<int32_t>(net);
  else
    BugOutLog(1, m_kind->traceSource, __LINE__, "%s::AddOrder(%s) ordered quantity %lld out of range, kept %d",
              m_kind->className, m_forms.symbol.c_str(), static_cast<long long>(net), m_netOrderedQuan);
  return fresh;
}

// With a master order the quantities are the master's, but the average price is still read from
// the order itself.
ListOrderDone ListOrderDoneOf(DotOrder &order) {
  if (MasterOrder *master = order.GetMasterOrder())
    return {.executed = master->GetExecutedQuantity(),
            .cancelled = master->GetCancelledQuantity(),
            .averagePrice = order.GetWorkingAveragePrice()};
  return {.executed = order.GetExecutedQuantity(),
          .cancelled = order.GetCancelledQuantity(),
          .averagePrice = order.GetAveragePrice()};
}

double ListRateToUsd(ListStation *station, const Security *security) {
  if (!security)
    return 1;
  const std::string currency = security->GetCurrency();
  if (currency.empty() || currency == "USD" || !station)
    return 1;
  // The station answers 0 for an unknown rate; the item's money then adds nothing to the totals,
  // while its quantities, which take no rate, still count.
  return station->GetCurrencyConversionRate(currency, "USD");
}

ListItemPrices PricesOf(const Security *security) {
  if (!security)
    return {};
  ListItemPrices prices{
      .bid = security->GetBid(), .ask = security->GetAsk(), .last = security->GetLast(), .vwap = security->GetVwap()};
  // A zero quote would price the working quantity at nothing, so last is used. The vwap is left at
  // 0, which ComputeItemMoney tests for.
  if (prices.bid == 0)
    prices.bid = prices.last;
  if (prices.ask == 0)
    prices.ask = prices.last;
  return prices;
}

// Example without prior days: a buy with target 1000, 600 ordered and sent, 100 cancelled, 200
// executed for 2000, ask 11 and last 12. Committed is 500 and working 300, so commitCost is 2000 +
// 300 * 11 = 5300 and commitPnL 500 * 12 - 5300 = 700. The target's other 500 are priced at the
// ask too: targetCost is 5500 + 5300 = 10800 and targetPnL 1200.
ListItemMoney ComputeItemMoney(const ListItem &item, const ListItemPrices &prices, const ListItemExtras &extras) {
  const double committed = item.m_netOrderedQuan - item.m_QuanCan;
  // The cast comes before the addition, so two large 32-bit counts add up as doubles and cannot
  // overflow.
  const double executed = static_cast<double>(extras.priorQuanExec) + item.m_todayQuanExec;
  const double executedValue = item.m_todayValueExec + extras.priorValExec;
  const double sentLessCancelled = static_cast<double>(extras.priorQuanExec) + item.m_todayQuanSent - item.m_QuanCan;
  const double working = sentLessCancelled - executed;
  const double benchCommitted = extras.benchPrice * committed;
  const double benchTarget = extras.benchPrice * item.m_targetQuantity;
  const bool sell = IsSellListSide(item.m_side);
  // Quantity not yet executed is priced at the far side of the quote: a buy pays the ask, a sell
  // receives the bid. An item with neither side uses last.
  const double p = IsBuyListSide(item.m_side) ? prices.ask : sell ? prices.bid : prices.last;
  const double target = item.m_targetQuantity;

  ListItemMoney m;
  m.commitCost = executedValue + working * p;
  // A sell item gains where a buy item pays: its differences turn round.
  const double turn = sell ? -1 : 1;
  m.commitSlippage = turn * (m.commitCost - benchCommitted);
  m.execPnL = turn * (executed * prices.last - executedValue);
  m.commitPnL = turn * (committed * prices.last - m.commitCost);
  m.commitVsVwap = turn * (committed * prices.vwap - m.commitCost);
  m.commitMktValue = committed * p;
  m.targetCost = (target - sentLessCancelled) * p + m.commitCost;
  m.targetSlippage = turn * (m.targetCost - benchTarget);
  m.targetPnL = turn * (target * prices.last - m.targetCost);
  m.targetVsVwap = turn * (target * prices.vwap - m.targetCost);
  m.targetMktValue = target * p;
  // Without a vwap the differences above would show the whole cost as a loss or gain, so they are
  // cleared.
  if (prices.vwap == 0) {
    m.commitVsVwap = 0;
    m.targetVsVwap = 0;
  }
  // With no target, whatever was sent would count as a negative remainder in targetCost, so the
  // target figures are cleared together.
  if (target == 0) {
    m.targetCost = m.targetSlippage = m.targetPnL = m.targetVsVwap = m.targetMktValue = 0;
  }
  // A zero benchmark value, from no benchmark price or nothing committed, would turn the full cost
  // into slippage.
  if (benchCommitted == 0)
    m.commitSlippage = 0;
  if (benchTarget == 0)
    m.targetSlippage = 0;
  return m;
}

void AddItemToTotals(ListTotals &t, const ListItem &item, const ListItemExtras &extras, const ListItemPrices &prices,
                     double rate) {
  // The helpers below test only for buy, so an item with a blank side lands in the sell sums;
  // atPrice alone asks for a true sell side.
  const bool buy = IsBuyListSide(item.m_side);
  const bool sellWithSide = IsSellListSide(item.m_side);
  const ListItemMoney &m = item.m_money;
  const double target = item.m_targetQuantity;
  // Adds to the total and to the buy or sell sum; the net is sell minus buy
  // for money, buy minus sell for quantities.
  auto money = [buy](double value, double &total, double &net, double &buyNeg, double &sell) {
    // A buy worth 500 and a sell worth 800 give total 1300, net 300, buy sum -500 and sell sum
    // 800.
    total += value;
    net += buy ? -value : value;
    (buy ? buyNeg : sell) += buy ? -value : value;
  };
  auto bySide = [buy](double value, double &total, double &buySum, double &sellSum) {
    total += value;
    (buy ? buySum : sellSum) += value;
  };

  t.targetQuanTotal += target;
  t.targetQuanNet += buy ? target : -target;
  (buy ? t.targetQuanBuy : t.targetQuanSellNeg) += buy ? target : -target;
  const double sent = static_cast<double>(extras.priorQuanExec) + item.m_todayQuanSent;
  const double committed = sent - item.m_QuanCan;
  t.sentQuanTotal += sent;
  t.committedQuanTotal += committed;
  t.committedQuanNet += buy ? committed : -committed;
  (buy ? t.committedQuanBuy : t.committedQuanSellNeg) += buy ? committed : -committed;

  auto atPrice = [&](double price, double &all, double &buySum, double &sellSum) {
    const double value = price * target * rate;
    all += value;
    if (buy)
      buySum += value;
    else if (sellWithSide)
      sellSum += value;
  };
  atPrice(prices.bid, t.targetAtBid, t.targetAtBidBuy, t.targetAtBidSell);
  atPrice(prices.ask, t.targetAtAsk, t.targetAtAskBuy, t.targetAtAskSell);
  atPrice(prices.last, t.targetAtLast, t.targetAtLastBuy, t.targetAtLastSell);

  const double committedOrders = item.m_netOrderedQuan - item.m_QuanCan;
  t.benchCommitted += extras.benchPrice * committedOrders * rate;
  t.commitCostTotal += m.commitCost * rate;
  t.commitSlippageTotal += m.commitSlippage * rate;
  t.commitPnLTotal += m.commitPnL * rate;
  bySide(m.execPnL * rate, t.execPnLTotal, t.execPnLBuy, t.execPnLSell);
  money(extras.benchPrice * target * rate, t.benchTargetTotal, t.benchTargetNet, t.benchTargetBuyNeg,
        t.benchTargetSell);
  money(m.targetCost * rate, t.targetCostTotal, t.targetCostNet, t.targetCostBuyNeg, t.targetCostSell);
  bySide(m.targetSlippage * rate, t.targetSlippageTotal, t.targetSlippageBuy, t.targetSlippageSell);
  bySide(m.targetPnL * rate, t.targetPnLTotal, t.targetPnLBuy, t.targetPnLSell);
  bySide(m.targetVsVwap * rate, t.targetVsVwapTotal, t.targetVsVwapBuy, t.targetVsVwapSell);
  money((item.m_todayValueExec + extras.priorValExec) * rate, t.execValueTotal, t.execValueNet, t.execValueBuyNeg,
        t.execValueSell);
  money(m.commitCost * rate, t.commitCostAll, t.commitCostNet, t.commitCostBuyNeg, t.commitCostSell);
  money(m.targetCost * rate, t.targetCostAll, t.targetCostNet2, t.targetCostBuyNeg2, t.targetCostSell2);

  // Widened to 64 bits before adding, since prior and today's executions together can pass the
  // 32-bit range.
  const int64_t executed = static_cast<int64_t>(extras.priorQuanExec) + item.m_todayQuanExec;
  t.execQuanTotal += executed;
  t.execQuanNet += buy ? executed : -executed;
  (buy ? t.execQuanBuy : t.execQuanSellNeg) += buy ? executed : -executed;
  t.netOrderedTotal += item.m_netOrderedQuan;
  t.cancelledTotal += item.m_QuanCan;
  t.openTotal += item.m_openQuan;
}

void FinishTotals(ListTotals &t) {
  // An empty list has zero costs; its ratios become 0 instead of a division by zero.
  auto ratio = [](double a, double b) { return b == 0 ? 0 : a / b; };
  t.completeAll = ratio(t.execValueTotal, t.commitCostAll);
  t.completeNet = ratio(t.execValueNet, t.commitCostNet);
  // Both buy sums are negative, so the signs cancel: -2000 over -5300 gives about 0.38 complete.
  t.completeBuy = ratio(t.execValueBuyNeg, t.commitCostBuyNeg);
  t.completeSell = ratio(t.execValueSell, t.commitCostSell);
}

plat::FileTime ListTimeOfOrder(DotOrder &order) {
  const int32_t date = order.GetDateYyyymmdd();
  const int32_t time = order.GetTimeNumber();
  plat::SystemTime when;
  when.wYear = static_cast<uint16_t>(date / 10000);
  when.wMonth = static_cast<uint16_t>(date / 100 % 100);
  when.wDay = static_cast<uint16_t>(date % 100);
  // Time 143005 gives hour 14 and minute 30. The seconds are dropped, so orders of the same minute
  // get equal times.
  when.wHour = static_cast<uint16_t>(time / 10000);
  when.wMinute = static_cast<uint16_t>(time / 100 % 100);
  plat::FileTime out = 0;
  // An order without a readable date leaves the list's time unset.
  if (date <= 0 || time < 0 || !plat::SystemTimeToFileTime(when, out))
    return 0;
  return out;
}

std::string FormatListOrderLabel(DotOrder &order) {
  std::string label = order.GetBranch() + "-" + std::to_string(order.GetSequence());
  if (order.GetMasterOrder())
    label += " *";
  return label;
}

} // namespace qel
