#pragma once
// The totals of an order list or an order-list group, in US dollars: what the
// List Analysis window, the blotter's list rows and the VWAP strategy read.
// Buy sums run over items of side 'B' or 'C', sell sums over every other
// item; a "Neg" total holds minus its sum. A group leaves the benchmark and
// slippage totals at 0. Quantity totals are 64-bit: a sum of 32-bit item
// figures may pass 32 bits.
#include <cstdint>

namespace qel {

struct ListTotals {
  double targetQuanTotal = 0;
  double targetQuanNet = 0;
  double targetQuanBuy = 0;
  double targetQuanSellNeg = 0;
  double sentQuanTotal = 0;
  double committedQuanTotal = 0;
  double committedQuanNet = 0;
  double committedQuanBuy = 0;
  double committedQuanSellNeg = 0;
  double targetValueBid = 0;
  double targetValueAsk = 0;
  double targetValueLast = 0;
  double targetAtBid = 0;
  double targetAtBidBuy = 0;
  double targetAtBidSell = 0;
  double targetAtAsk = 0;
  double targetAtAskBuy = 0;
  double targetAtAskSell = 0;
  double targetAtLast = 0;
  double targetAtLastBuy = 0;
  double targetAtLastSell = 0;
  double benchCommitted = 0;
  double commitCostTotal = 0;
  double commitSlippageTotal = 0;
  double commitPnLTotal = 0;
  double execPnLTotal = 0;
  double execPnLBuy = 0;
  double execPnLSell = 0;
  double benchTargetTotal = 0;
  double benchTargetNet = 0;
  double benchTargetBuyNeg = 0;
  double benchTargetSell = 0;
  double targetCostTotal = 0;
  double targetCostNet = 0;
  double targetCostBuyNeg = 0;
  double targetCostSell = 0;
  double targetSlippageTotal = 0;
  double targetSlippageBuy = 0;
  double targetSlippageSell = 0;
  double targetPnLTotal = 0;
  double targetPnLBuy = 0;
  double targetPnLSell = 0;
  double targetVsVwapTotal = 0;
  double targetVsVwapBuy = 0;
  double targetVsVwapSell = 0;
  double execValueTotal = 0;
  double execValueNet = 0;
  double execValueBuyNeg = 0;
  double execValueSell = 0;
  double commitCostAll = 0;
  double commitCostNet = 0;
  double commitCostBuyNeg = 0;
  double commitCostSell = 0;
  double targetCostAll = 0;
  double targetCostNet2 = 0;
  double targetCostBuyNeg2 = 0;
  double targetCostSell2 = 0;
  double completeAll = 0;
  double completeNet = 0;
  double completeBuy = 0;
  double completeSell = 0;
  int64_t execQuanTotal = 0;
  int64_t execQuanNet = 0;
  int64_t execQuanBuy = 0;
  int64_t execQuanSellNeg = 0;
  int64_t netOrderedTotal = 0;
  int64_t cancelledTotal = 0;
  int64_t openTotal = 0;
  bool operator==(const ListTotals &) const = default;
};

class ListItem;
struct ListItemExtras;
struct ListItemPrices;

// Adds one item (its money figures already computed) at the rate from its
// security's currency to US dollars.
void AddItemToTotals(ListTotals &totals, const ListItem &item, const ListItemExtras &extras,
                     const ListItemPrices &prices, double rate);
// The four completion ratios, after every item was added.
void FinishTotals(ListTotals &totals);

} // namespace qel
