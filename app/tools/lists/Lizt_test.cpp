/*
 * Drives a list of traded items with hand-made orders, prices and windows, and checks the signed
 * share counts, money figures, totals and benchmarks that come out. Orders enter either straight
 * through an item's AddOrder or through the list's, which finds or makes the item first. The
 * central property is that the figures an item keeps up as orders change equal those a recount by
 * RefreshFromOrders gives. Fake clock, station and securities stand in for the outside world, so
 * times, rates and posted messages are set and read by the tests themselves.
 */
#include "app/tools/lists/Lizt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/orders/MasterOrder.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Members are built in the order declared and torn down in reverse, so the order matters: m_scoped
// refers to m_clock and m_list holds a pointer to m_station, and each must find its target already
// built and still alive at the end.
class LiztTest : public ::testing::Test {
protected:
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeListStation m_station;
  Lizt m_list{nullptr, &m_station};
};

TEST_F(LiztTest, SignsOfOrdersByTheItemsSide) {
  // net carries the sign expected of a 100-share order: plus when the order goes the item's way,
  // minus when it goes against it. An item marked kNoListSide takes even a BUY as minus and in
  // conflict, while one whose side is still 0 takes a SSHRT as plus without conflict.
  struct Case {
    char itemSide;
    const char *orderSide;
    int32_t net;
    bool conflict;
  } const kCases[] = {
      {'B', "SSHRT", -100, true},      {'B', "BUY", 100, false}, {kNoListSide, "BUY", -100, true},
      {kNoListSide, "SL", -100, true}, {0, "SSHRT", 100, false},
  };
  for (const Case &c : kCases) {
    // A new list for each case keeps the item and the conflict flag of one case out of the next.
    Lizt list(nullptr, &m_station);
    LiztItem *item = list.AddItem("IBM", 50);
    item->m_side = c.itemSide;
    ListTestOrder order("IBM", c.orderSide, 100);
    order.record->executed = 40;
    order.record->averagePrice = 10;
    EXPECT_TRUE(item->AddOrder(order.order, list));
    // The other figures follow the sign of net. Of 100 shares at an average of 10, 40 are executed
    // and 60 stay open, so a SSHRT on a 'B' item gives -40, -60 and a value of -400.
    const int32_t sign = c.net > 0 ? 1 : -1;
    EXPECT_EQ(item->m_netOrderedQuan, c.net) << c.orderSide;
    EXPECT_EQ(item->m_todayQuanSent, c.net);
    EXPECT_EQ(item->m_todayQuanExec, sign * 40);
    EXPECT_EQ(item->m_openQuan, sign * 60);
    EXPECT_DOUBLE_EQ(item->m_todayValueExec, sign * 400.0);
    EXPECT_EQ(item->m_sideConflict, c.conflict);
    EXPECT_EQ(list.m_sideConflict, c.conflict);
  }
}

TEST_F(LiztTest, AnOrderTwiceCountsOnceAndChildOrdersCountThroughTheirParent) {
  LiztItem *item = m_list.AddItem("IBM", 0);
  item->m_side = 'B';
  ListTestOrder order("IBM", "BUY", 100);
  EXPECT_TRUE(item->AddOrder(order.order, m_list));
  const plat::FileTime changed = item->m_lastChange;
  // The clock must move between the two calls: at a standing clock a rewritten change time would
  // equal the old one, and the check on m_lastChange below would prove nothing.
  m_clock.AdvanceMs(1000);
  EXPECT_FALSE(item->AddOrder(order.order, m_list));
  EXPECT_EQ(item->m_orders.size(), 1U);
  EXPECT_EQ(item->m_lastChange, changed);

  ListTestOrder child("IBM", "BUY", 30);
  // This text makes the order a child. It is still attached, so the item holds 2 orders, but its
  // 30 shares stay out of the figures, which remain at 100, and AddOrder reports no change.
  child.record->customerExtra = "Y-S1Q-BR1-1.1";
  EXPECT_FALSE(item->AddOrder(child.order, m_list));
  EXPECT_EQ(item->m_orders.size(), 2U);
  EXPECT_EQ(item->m_netOrderedQuan, 100);
  EXPECT_EQ(item->m_todayQuanSent, 100);
}

// Each update of an attached order counts that order's share again; after a
// day of mixed updates (fills, a replace, a cancel, a bust, an order on the
// other side, a child order, a new price text, a late parent) the item's
// figures are those a count of every order gives.
TEST_F(LiztTest, UpdatesOfAttachedOrdersSumAsACountOfEveryOrder) {
  LiztItem *item = m_list.AddItem("IBM", 0);
  item->m_side = 'B';
  std::vector<std::unique_ptr<ListTestOrder>> orders;
  // The changes below name orders by their index here: 0 and 1 are plain buys, 2 is the sell that
  // goes against the item, 3 becomes the child and 4 the replacing order.
  for (const char *side : {"BUY", "BUY", "SSHRT", "BUY", "BUY"})
    orders.push_back(std::make_unique<ListTestOrder>("IBM", side, 100));
  orders[3]->record->customerExtra = "Y-S1Q-BR1-1.1"; // a child: counted through its parent
  orders[4]->order.SetFlagE(true);                    // a replacing order: never raises the target
  for (const auto &o : orders)
    item->AddOrder(o->order, m_list);
  struct Change {
    size_t order;
    int32_t quantity, executed, cancelled;
    double averagePrice;
    const char *priceText;
  };
  // Rows are running states and not differences: order 1 goes from 50 executed to 40 in the bust,
  // and order 0 from 100 shares to 300 in the replace. A figure that falls must therefore be taken
  // back out of the item's sums as exactly as one that rises is added.
  const Change changes[] = {
      {0, 100, 30, 0, 10.25, "10.25"}, {1, 100, 50, 0, 10.5, "10.5"},  {2, 100, 20, 0, 11, "11"},
      {0, 300, 30, 0, 10.25, "10.3"},  {3, 400, 100, 0, 9, "9"},       {1, 100, 40, 0, 10.5, "10.5"}, // a bust
      {4, 100, 100, 0, 10.1, "10.1"},  {2, 100, 20, 80, 11, "11"},     {0, 300, 120, 0, 10.3, "10.3"},
      {1, 100, 100, 0, 10.45, "MKT"},  {4, 250, 100, 0, 10.1, "10.2"}, {2, 100, 20, 80, 11, "11.1"},
  };
  for (const Change &c : changes) {
    OrderData &record = *orders[c.order]->record;
    record.quantity = c.quantity;
    record.executed = c.executed;
    record.cancelled = c.cancelled;
    record.averagePrice = c.averagePrice;
    record.priceText = c.priceText;
    item->AddOrder(orders[c.order]->order, m_list);
    // The copy is taken before RefreshFromOrders, which may overwrite the item. If the recount
    // differs, the comparisons below show which figure drifted. The executed value is compared
    // exactly, without a tolerance, so the kept sum has to give the very same double as the
    // recount.
    const LiztItem counted(*item);
    // A count of every order finds nothing to change.
    EXPECT_FALSE(item->RefreshFromOrders()) << c.order;
    EXPECT_EQ(item->m_todayQuanSent, counted.m_todayQuanSent);
    EXPECT_EQ(item->m_orderedQuan, counted.m_orderedQuan);
    EXPECT_EQ(item->m_todayQuanExec, counted.m_todayQuanExec);
    EXPECT_EQ(item->m_QuanCan, counted.m_QuanCan);
    EXPECT_EQ(item->m_openQuan, counted.m_openQuan);
    EXPECT_EQ(item->m_todayValueExec, counted.m_todayValueExec);
    EXPECT_EQ(item->m_netOrderedQuan, counted.m_netOrderedQuan);
  }
  // By hand: buys 0, 1 and 4 less the sell 2; the child adds nothing.
  EXPECT_EQ(item->m_todayQuanSent, 300 + 100 - 100 + 250);
  EXPECT_EQ(item->m_netOrderedQuan, 300 + 100 - 100 + 250);
  EXPECT_EQ(item->m_todayQuanExec, 120 + 100 - 20 + 100);
  // Cancelled shares carry their order's sign too: the sell's 80 cancelled count as -80. With its
  // 20 executed they use up its 100 shares, so it adds nothing to the open quantity.
  EXPECT_EQ(item->m_QuanCan, -80);
  EXPECT_EQ(item->m_openQuan, 180 + 0 - 0 + 150);
  // In numbers: 1236 + 1045 - 220 + 1010 = 3071.
  EXPECT_DOUBLE_EQ(item->m_todayValueExec, 120 * 10.3 + 100 * 10.45 - 20 * 11 + 100 * 10.1);
  // The last counted order's price text; the other side set the conflict.
  EXPECT_EQ(item->m_priceText, "10.2");
  EXPECT_TRUE(item->m_sideConflict);
  EXPECT_TRUE(m_list.m_sideConflict);
  // The fresh orders 0 and 1 less the sell.
  EXPECT_DOUBLE_EQ(item->m_targetQuantity, 300);

  // An order that becomes a parent counts through its parent record, and
  // every order counts again from then on.
  MasterOrder parent("S1Q-BR1-1", "IBM", "BUY");
  // From here order 1 brings in the parent's figures in place of its own, so its 100 shares sent
  // and 100 executed drop out of the sums checked below.
  orders[1]->order.SetMasterOrder(&parent);
  item->AddOrder(orders[1]->order, m_list);
  EXPECT_EQ(item->m_todayQuanSent, 300 + parent.GetOpenQuantityIntraday() - 100 + 250);
  // Order 0 is changed but order 4 is handed in. The new 150 can reach the item only if the other
  // orders are counted again as well; 150 - 20 + 100 gives 230.
  orders[0]->record->executed = 150;
  item->AddOrder(orders[4]->order, m_list);
  EXPECT_EQ(item->m_todayQuanExec, 150 - 20 + 100);
  EXPECT_FALSE(item->RefreshFromOrders());
}

TEST_F(LiztTest, TargetsGrowWithFreshOrdersOnlyOnListsMadeElsewhere) {
  // On a list originated here the target of 100 is a plan that orders do not alter. On the other
  // kind the fresh order lifts it to 300, not to 800, because the replacing order is left out. The
  // net ordered quantity is 800 in both cases.
  for (bool originated : {true, false}) {
    Lizt list(nullptr, &m_station);
    list.m_IOriginatedThisList = originated;
    LiztItem *item = list.AddItem("IBM", 100);
    item->m_side = 'B';
    ListTestOrder order("IBM", "BUY", 300);
    ListTestOrder replacing("IBM", "BUY", 500);
    replacing.order.SetFlagE(true);
    item->AddOrder(order.order, list);
    item->AddOrder(replacing.order, list);
    EXPECT_DOUBLE_EQ(item->m_targetQuantity, originated ? 100 : 300);
    EXPECT_EQ(item->m_netOrderedQuan, 800);
  }
}

TEST_F(LiztTest, AnOrderMakesItsItemAndTheListTime) {
  ListTestOrder order("IBM", "BUY", 200);
  // A BUY marked as covering gives the item side 'C' and not 'B', which is why the flag is set
  // before the order reaches the list.
  order.order.SetToCover(true);
  order.record->priceText = "25.5";
  order.record->itemC = "A1";
  m_list.AddOrder(order.order, &m_station.securities);
  LiztItem *item = m_list.FindItem("IBM");
  // An assertion and not an expectation, since the lines after it go through the pointer.
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_side, 'C');
  EXPECT_DOUBLE_EQ(item->m_targetQuantity, 200);
  EXPECT_EQ(item->m_ClOrdId, "A1");
  EXPECT_EQ(item->m_priceText, "25.5");
  EXPECT_NE(item->m_security, nullptr);
  plat::SystemTime when;
  ASSERT_TRUE(plat::FileTimeToSystemTime(m_list.m_listTime, when));
  EXPECT_EQ(when.wYear, 2026);
  EXPECT_EQ(when.wDay, 5);
  EXPECT_EQ(when.wHour, 9);
  EXPECT_EQ(when.wMinute, 30);
}

// The last word is dropped for an option symbol, so the opening form finds the item of the bare
// contract. "IBM_OPEN" is no option symbol and must not fall back to the item "IBM", although that
// item exists at that moment.
TEST_F(LiztTest, OptionLookupsDropTheOpeningWord) {
  m_list.AddItem("IBM_CALL_17JAN15_120", 10);
  EXPECT_NE(m_list.FindItem("IBM_CALL_17JAN15_120_OPEN"), nullptr);
  m_list.AddItem("IBM", 10);
  EXPECT_EQ(m_list.FindItem("IBM_OPEN"), nullptr);
  m_list.RemoveItem("IBM");
  EXPECT_EQ(m_list.FindItem("IBM"), nullptr);
}

TEST_F(LiztTest, MoneyFiguresOfBuyAndSellItems) {
  ListTestSecurity security("IBM");
  security.bid = 0;
  security.ask = 10.5;
  security.last = 10;
  security.vwap = 9.8;
  // Buy 100 target, 60 sent, 20 executed at 10.2, benchmark 10: p is the ask.
  LiztItem buy;
  buy.m_side = 'B';
  buy.m_targetQuantity = 100;
  buy.m_netOrderedQuan = 60;
  buy.m_todayQuanSent = 60;
  buy.m_todayQuanExec = 20;
  buy.m_todayValueExec = 204;
  const ListItemMoney b = ComputeItemMoney(buy, PricesOf(&security), {.benchPrice = 10});
  // The commitment is what was executed plus the 40 shares still working at the ask: 204 + 420 =
  // 624. Against the benchmark's 600 for 60 shares that is a slippage of 24 and a profit of -24.
  // The 40 shares not yet sent add another 420, for a target cost of 1044.
  EXPECT_DOUBLE_EQ(b.commitCost, 204 + 40 * 10.5);
  EXPECT_DOUBLE_EQ(b.commitSlippage, b.commitCost - 600);
  EXPECT_DOUBLE_EQ(b.execPnL, 200 - 204);
  EXPECT_DOUBLE_EQ(b.commitPnL, 600 - b.commitCost);
  EXPECT_DOUBLE_EQ(b.commitVsVwap, 60 * 9.8 - b.commitCost);
  EXPECT_DOUBLE_EQ(b.commitMktValue, 60 * 10.5);
  EXPECT_DOUBLE_EQ(b.targetCost, 40 * 10.5 + b.commitCost);
  EXPECT_DOUBLE_EQ(b.targetSlippage, b.targetCost - 1000);
  EXPECT_DOUBLE_EQ(b.targetMktValue, 1050);
  // A sell item's working quantity is valued at the bid, here 0: the last.
  LiztItem sell = buy;
  // The quantities stay positive on the copy, so the turned signs below come from the side alone:
  // a higher amount is a cost to a buyer and a gain to a seller. The 604 committed against 600
  // therefore gives a slippage of -4.
  sell.m_side = 'S';
  const ListItemMoney s = ComputeItemMoney(sell, PricesOf(&security), {.benchPrice = 10});
  EXPECT_DOUBLE_EQ(s.commitCost, 204 + 40 * 10.0);
  EXPECT_DOUBLE_EQ(s.commitSlippage, 600 - s.commitCost);
  EXPECT_DOUBLE_EQ(s.execPnL, 204 - 200);
  EXPECT_DOUBLE_EQ(s.targetPnL, s.targetCost - 1000);
  // No VWAP, no target, no benchmark: their figures are 0.
  security.vwap = 0;
  buy.m_targetQuantity = 0;
  const ListItemMoney z = ComputeItemMoney(buy, PricesOf(&security), {});
  EXPECT_EQ(z.commitVsVwap, 0);
  EXPECT_EQ(z.commitSlippage, 0);
  EXPECT_EQ(z.targetCost, 0);
  EXPECT_EQ(z.targetMktValue, 0);
}

TEST_F(LiztTest, TotalsPerSideInDollars) {
  ListTestSecurity euro("SAP");
  euro.bid = euro.ask = euro.last = 100;
  euro.currencyCode = "EUR";
  // The sell item's 500 euros become 750 dollars before they are added to the buy item's 100. The
  // buy item has no security, and its value goes in as it stands.
  m_station.rates[{"EUR", "USD"}] = 1.5;
  LiztItem *buy = m_list.AddItem("IBM", 100);
  buy->m_side = 'B';
  buy->m_todayQuanExec = 10;
  buy->m_todayQuanSent = 10;
  buy->m_netOrderedQuan = 10;
  buy->m_todayValueExec = 100;
  LiztItem *sell = m_list.AddItem("SAP", 50);
  sell->m_side = 'S';
  sell->m_security = &euro;
  // The sell item has figures from prior days only, so its part in the totals shows that prior
  // executions are added to today's.
  sell->m_priorQuanExec = 5;
  sell->m_priorValExec = 500;
  m_list.RecalculateTotals();
  const ListTotals &t = m_list.Totals();
  EXPECT_DOUBLE_EQ(t.targetQuanTotal, 150);
  EXPECT_DOUBLE_EQ(t.targetQuanNet, 50);
  EXPECT_DOUBLE_EQ(t.targetQuanSellNeg, -50);
  // Money and shares net in opposite directions. Value is sells less buys, 750 - 100 = 650, while
  // quantity is buys less sells, 10 - 5 = 5.
  EXPECT_DOUBLE_EQ(t.execValueTotal, 100 + 750);
  EXPECT_DOUBLE_EQ(t.execValueNet, 750 - 100);
  EXPECT_DOUBLE_EQ(t.execValueBuyNeg, -100);
  EXPECT_DOUBLE_EQ(t.execValueSell, 750);
  EXPECT_EQ(t.execQuanTotal, 15);
  EXPECT_EQ(t.execQuanNet, 5);
  EXPECT_EQ(t.execQuanSellNeg, -5);
  EXPECT_DOUBLE_EQ(t.targetAtLastSell, 50 * 100 * 1.5);
  EXPECT_DOUBLE_EQ(t.targetAtLastBuy, 0);
  EXPECT_DOUBLE_EQ(t.commitCostAll, t.commitCostTotal);
  // Nothing quoted on the buy side: its commitment is what it executed.
  EXPECT_DOUBLE_EQ(t.completeBuy, 1);
}

TEST_F(LiztTest, WithoutSecuritiesTheListIsCompleteWhenAnythingExecuted) {
  LiztItem *item = m_list.AddItem("IBM", 100);
  item->m_side = 'B';
  m_list.RecalculateTotals();
  // Nothing is committed yet, so the share done would be zero over zero; the figure is to be a
  // plain 0.
  EXPECT_EQ(m_list.Totals().completeAll, 0);
  item->m_todayQuanSent = 100;
  item->m_todayQuanExec = 40;
  item->m_todayValueExec = 400;
  m_list.RecalculateTotals();
  // Without a price the 60 shares still working add nothing to the commitment, which stays at the
  // 400 executed. Executed over committed is then 400 / 400, and the list reads as complete with
  // only 40 of 100 shares done.
  EXPECT_DOUBLE_EQ(item->m_money.commitCost, 400);
  EXPECT_EQ(item->m_money.commitMktValue, 0);
  EXPECT_DOUBLE_EQ(m_list.Totals().completeAll, 1);
}

TEST_F(LiztTest, ChangesArePostedToEveryRegisteredWindow) {
  m_list.OnChange();
  EXPECT_TRUE(m_station.posts.empty());
  m_list.RegisterWindow(7);
  m_list.RegisterWindow(8);
  m_list.RegisterWindow(7);
  // Window 7 is registered twice and then gone, so the one post expected is the one to window 8.
  // The size is asserted before the posts are indexed.
  m_station.goneWindows.insert(7);
  m_list.OnChange();
  ASSERT_EQ(m_station.posts.size(), 1U);
  EXPECT_EQ(m_station.posts[0].window, 8U);
  EXPECT_EQ(m_station.posts[0].message, kListChangeMessage);
  EXPECT_EQ(static_cast<intptr_t>(m_station.posts[0].wparam), -1);
  EXPECT_EQ(m_station.posts[0].lparam, 0);
  m_list.RemoveWindow(8);
  m_list.RemoveWindow(7);
  EXPECT_TRUE(m_list.Windows().empty());
}

TEST_F(LiztTest, BenchmarksBySideAndSource) {
  ListTestSecurity ibm("IBM");
  ibm.bid = 9;
  ibm.ask = 11;
  ibm.last = 10;
  ibm.previousClose = 8;
  LiztItem *buy = m_list.AddItem("IBM", 1);
  // Sides 'C' and 'X' are used to show that the filters 'B' and 'S' reach further than the items
  // with exactly those letters.
  buy->m_side = 'C';
  buy->m_security = &ibm;
  buy->m_targetPrice = 12;
  LiztItem *sell = m_list.AddItem("IBM2", 1);
  sell->m_side = 'X';
  sell->m_security = &ibm;
  // The rows run on the same two items, so their order matters: an item the filter passes over
  // keeps its earlier benchmark. In the second row the sell takes the bid of 9 while the buy still
  // holds 12 from the first; in the last the buy falls to 0 and the sell keeps 10.
  const struct {
    char filter;
    int source;
    double buy;
    double sell;
  } kCases[] = {{'B', 1, 12, 0}, {'S', 2, 12, 9},  {'*', 3, 11, 11}, {'*', 4, 10, 10},
                {'*', 5, 8, 8},  {'*', 6, 10, 10}, {'B', 7, 0, 10}};
  for (const auto &c : kCases) {
    m_list.SetBenchmarks(c.filter, c.source);
    EXPECT_DOUBLE_EQ(buy->m_benchPrice, c.buy) << c.source;
    EXPECT_DOUBLE_EQ(sell->m_benchPrice, c.sell) << c.source;
  }
}

TEST_F(LiztTest, AllItemsAreParentOrdersOnlyWhenEachHasOne) {
  MasterOrder parentA("S1Q-BR1-1", "IBM", "BUY");
  MasterOrder parentB("S1Q-BR1-2", "MSFT", "BUY");
  ListTestOrder a("IBM", "BUY", 100);
  ListTestOrder b("MSFT", "BUY", 100);
  a.order.SetMasterOrder(&parentA);
  m_list.AddOrder(a.order, nullptr);
  m_list.AddOrder(b.order, nullptr);
  // One item without a parent order is enough to make the answer false. It turns true once the
  // second order gets its parent, with no further AddOrder, so the answer is read from the orders
  // at the time of the call.
  EXPECT_FALSE(m_list.AreAllItemsMasterOrders());
  b.order.SetMasterOrder(&parentB);
  EXPECT_TRUE(m_list.AreAllItemsMasterOrders());
  EXPECT_EQ(FormatListOrderLabel(a.order), "BR1-0 *");
}

} // namespace

} // namespace qel
