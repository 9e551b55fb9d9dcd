/*
 * Tests the pair and its legs apart from the router's updates: who is told of a change, how an
 * option symbol is read, how a leg's totals are rebuilt from its orders, what a new pair takes
 * from a template or another pair, and which leg drives. The orders are fakes whose addresses go
 * straight into the legs' lists, so a test can change a list and recalculate without any send.
 * Calls that leave the pair are read back from FakePairHost's lists.
 */
#include "app/tools/pairs/Arb.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {
namespace {

class ArbTest : public ::testing::Test {
protected:
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
};

TEST_F(ArbTest, RegistrationsPostTheChangeMessageInOrder) {
  pair.OnChange();
  EXPECT_TRUE(host.posts.empty());

  pair.m_key = "B12_STA1_AAAB";
  pair.RegisterWindow(7, 70);
  pair.RegisterWindow(8, std::nullopt);
  pair.RegisterWindow(9, 90);
  pair.RegisterWindow(7, 71); // the same window again: its data word changes
  host.goneWindows = {8};     // a failed post is logged and the next served
  pair.OnChange();
  // A registration with a data word posts -1 and that word; one without posts 0 and 0. Window 7
  // keeps its first place after being registered again.
  const std::vector<FakePairHost::Post> posts = {{7, kMsgArbChanged, static_cast<plat::WParam>(-1), 71},
                                                 {9, kMsgArbChanged, static_cast<plat::WParam>(-1), 90}};
  EXPECT_EQ(host.posts, posts);

  host.posts.clear();
  // The failed post did not remove window 8: it is served again, now ahead of 9.
  host.goneWindows.clear();
  pair.UnregisterWindow(7);
  pair.UnregisterWindow(3);
  pair.OnChange();
  const std::vector<FakePairHost::Post> after = {{8, kMsgArbChanged, 0, 0},
                                                 {9, kMsgArbChanged, static_cast<plat::WParam>(-1), 90}};
  EXPECT_EQ(host.posts, after);
}

// The four parts give root, type, expiry and strike; a fifth part is kept apart in m_openClose and
// is not in GetSymbol, so CLOSE leaves 'C' there.
TEST(ArbItemSymbolTest, ReadsOptionSymbolsWithAnOptionalFifthPart) {
  ArbItem leg;
  leg.SetSymbol("IBM_CALL_19JAN18_150");
  EXPECT_EQ(leg.IsOption(), true);
  EXPECT_EQ(leg.m_openClose, 0);
  EXPECT_EQ(leg.GetDisplaySymbol(), "IBM CALL 19JAN18 150");
  EXPECT_EQ(leg.GetSymbol(), "IBM_CALL_19JAN18_150");
  EXPECT_EQ(leg.GetRoot(), "IBM");
  EXPECT_EQ(leg.m_contractSize, 100);

  // A root longer than the old 32-character cut is kept whole.
  leg.SetSymbol("ABCDEFGHIJKLMNOPQRSTUVWXYZ_CALL_19JAN18_152.5_CLOSE");
  EXPECT_EQ(leg.GetSymbol(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ_CALL_19JAN18_152.5");
  EXPECT_EQ(leg.m_strike, 152.5);
  EXPECT_EQ(leg.m_openClose, 'C');

  // Three parts make no option. The entered text changes, but the last good option symbol stays in
  // GetSymbol, so the two can differ; on a fresh leg GetSymbol is still empty.
  leg.SetSymbol("IBM_CALL_19JAN18");
  EXPECT_EQ(leg.GetEnteredSymbol(), "IBM_CALL_19JAN18");
  EXPECT_FALSE(leg.IsOption());
  EXPECT_EQ(leg.GetSymbol(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ_CALL_19JAN18_152.5");

  ArbItem fresh;
  fresh.SetSymbol("IBM_CALL_19JAN18");
  EXPECT_EQ(fresh.GetSymbol(), "");
  EXPECT_EQ(fresh.m_contractSize, 1);

  fresh.SetSymbol("MSFT");
  EXPECT_EQ(fresh.GetDisplaySymbol(), "MSFT");
  EXPECT_FALSE(fresh.IsOption());
}

FakePairOrder Order(const std::string &side, int32_t quantity, int32_t filled, int32_t cancelled, double average) {
  FakePairOrder order;
  order.side = side;
  order.quantity = quantity;
  order.filled = filled;
  order.cancelledQuantity = cancelled;
  order.averagePrice = average;
  return order;
}

// Orders that go against the leg's side count as negative: a buy of 100 with 40 filled at 10.0 on
// a leg that sells gives -100, -40 and -400. A leg without a side treats a buy as opposite too.
TEST(ArbItemOrdersTest, CountsEachOrderByTheLegsDirection) {
  struct Case {
    int32_t legSide;
    const char *orderSide;
    int sign;
  };
  for (const Case &c : {Case{'2', "BUY", -1}, Case{'1', "BUY", 1}, Case{'5', "SSHRT", 1}, Case{0, "BUY", -1}}) {
    SCOPED_TRACE(c.orderSide);
    ArbItem leg;
    leg.m_side = c.legSide;
    FakePairOrder order = Order(c.orderSide, 100, 40, 60, 10.0);
    leg.m_orders = {&order};
    EXPECT_TRUE(leg.RecalculateFromOrders());
    EXPECT_EQ(leg.m_orderedQuantity, c.sign * 100);
    EXPECT_EQ(leg.m_executedQuantity, c.sign * 40);
    EXPECT_EQ(leg.m_cancelledQuantity, c.sign * 60);
    EXPECT_EQ(leg.m_workingQuantity, 0);
    EXPECT_EQ(leg.m_executedMoney, c.sign * 400.0);
    // True means that a total changed, so a second run over the same orders answers false.
    EXPECT_FALSE(leg.RecalculateFromOrders());
  }
}

TEST(ArbItemOrdersTest, CountsCurrencyHedgesApartAndRefusesTotalsPastTheRange) {
  ArbItem leg;
  leg.m_side = '1';
  leg.m_fxSide = '2';
  FakePairOrder stock = Order("BUY", 10, 10, 0, 2.0);
  // The multiplier goes into the money alone: 10 x 2.0 x 100 = 2,000, with the quantity still 10.
  stock.valueMultiplier = 100;
  FakePairOrder hedge = Order("SL", 5000, 3000, 0, 1.25);
  hedge.fxHedge = true;
  leg.m_orders = {&stock, &hedge};
  EXPECT_TRUE(leg.RecalculateFromOrders());
  EXPECT_EQ(leg.m_executedMoney, 2000);
  EXPECT_EQ(leg.m_executedQuantity, 10);
  EXPECT_EQ(leg.m_fxExecutedQuantity, 3000);
  EXPECT_EQ(leg.m_fxWorkingQuantity, 2000);
  EXPECT_EQ(leg.m_fxExecutedMoney, 3750);

  // Two orders whose executions together pass 32 bits change nothing.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  FakePairOrder big1 = Order("BUY", kMax, kMax, 0, 1.0);
  FakePairOrder big2 = Order("BUY", kMax, kMax, 0, 1.0);
  // The hedge is left out of this list, yet its 3,000 remains below: when one total is refused,
  // none is replaced.
  leg.m_orders = {&stock, &big1, &big2};
  EXPECT_FALSE(leg.RecalculateFromOrders());
  EXPECT_EQ(leg.m_executedQuantity, 10);
  EXPECT_EQ(leg.m_fxExecutedQuantity, 3000);
}

// In startup mode an order is kept but not counted. Adding it again afterwards stores no second
// entry, yet counts its 50 shares and answers true; a third call finds no change.
TEST_F(ArbTest, AddOrderKeepsEachOrderOnceAndLeavesEarlierRunsAlone) {
  pair.m_item1.m_side = '1';
  FakePairOrder earlier = Order("BUY", 100, 100, 0, 5.0);
  FakePairOrder order = Order("BUY", 100, 50, 0, 5.0);
  pair.m_item1.m_historyOrders = {&earlier};
  EXPECT_FALSE(pair.m_item1.AddOrder(&earlier, pair));
  EXPECT_TRUE(pair.m_item1.m_orders.empty());

  host.startupMode = true;
  EXPECT_FALSE(pair.m_item1.AddOrder(&order, pair));
  EXPECT_EQ(pair.m_item1.m_orders.size(), 1u);
  EXPECT_EQ(pair.m_item1.m_executedQuantity, 0);

  host.startupMode = false;
  EXPECT_TRUE(pair.m_item1.AddOrder(&order, pair));
  EXPECT_EQ(pair.m_item1.m_orders.size(), 1u);
  EXPECT_EQ(pair.m_item1.m_executedQuantity, 50);
  EXPECT_FALSE(pair.m_item1.AddOrder(&order, pair));
}

// Leg 1 names no firm or account code in the template and ends with DOV and 'A', while leg 2 keeps
// its own XYZ and 'P'. The pair holds the template's address, so the template has to outlive that
// use.
TEST_F(ArbTest, APairFromATemplateTakesItsSettingsAndDefaultAccounts) {
  ArbTemplate t("Window3");
  t.m_description = "IBM vs MSFT";
  t.m_customer1 = "ACC1";
  t.m_customer2 = "ACC2";
  t.m_firm2 = "XYZ";
  t.m_accountIdCode2 = 'P';
  t.m_route1 = "NSDQ";
  t.m_multiplier2 = 2;
  t.m_comparison = 3;
  t.m_requiredSpread = 1.5;
  t.m_fxTypeSymbol2 = 2;
  t.m_item1.SetSymbol("IBM_CALL_19JAN18_150_OPEN");
  t.m_item1.m_side = '1';
  t.m_item2.SetSymbol("MSFT");
  t.m_item2.m_quantityType = 4;
  t.m_item2.m_quantityAmount = 50;
  t.m_item2.m_forcedCurrency = "EUR";

  Arb made(&owner, &t);
  EXPECT_EQ(made.m_template, &t);
  EXPECT_EQ(made.m_windowKey, "Window3");
  EXPECT_EQ(made.m_description, "IBM vs MSFT");
  EXPECT_EQ(made.m_accountIdCode1, 'A');
  EXPECT_EQ(made.m_firm1, "DOV");
  EXPECT_EQ(made.m_accountIdCode2, 'P');
  EXPECT_EQ(made.m_firm2, "XYZ");
  EXPECT_EQ(made.m_customer2, "ACC2");
  EXPECT_EQ(made.m_multiplier2, 2);
  EXPECT_EQ(made.m_fxTypeSymbol2, 2);
  EXPECT_EQ(made.m_item1.GetSymbol(), "IBM_CALL_19JAN18_150");
  EXPECT_EQ(made.m_item2.m_forcedCurrency, "EUR");
  EXPECT_EQ(made.m_status, kArbUndefined);
  EXPECT_EQ(made.m_noQuote, 1);
  EXPECT_EQ(made.m_idle, 1);
  ASSERT_EQ(made.m_item1.m_host, &owner.GetHost());
  // The cast picks the station part of the fake host, whose address can differ from the host's
  // own.
  EXPECT_EQ(&made.m_item1.m_host->station, static_cast<PairStationFacts *>(&host));

  // A working copy takes the settings, not the identity, state or orders.
  made.m_arbID = "AAAB";
  made.m_active = 1;
  made.m_status = kArbOrdersSent;
  made.m_item1.m_executedQuantity = 300;
  Arb copy(&owner, made);
  EXPECT_EQ(copy.m_arbID, "");
  EXPECT_EQ(copy.m_active, 0);
  EXPECT_EQ(copy.m_status, kArbUndefined);
  EXPECT_EQ(copy.m_item1.m_executedQuantity, 0);
  EXPECT_EQ(copy.m_description, "");
  EXPECT_EQ(copy.m_windowKey, "Window3");
  EXPECT_EQ(copy.m_firm1, "DOV");
  EXPECT_EQ(copy.m_requiredSpread, 1.5);
  EXPECT_EQ(copy.m_item2.m_quantityAmount, 50);
  EXPECT_EQ(copy.m_item1.m_root, "IBM");
}

// Type 4, a percentage, marks the hedge leg, so changing leg 1 to it swaps both roles while the
// symbols stay where they are.
TEST_F(ArbTest, TheDrivingLegIsTheOneThatIsNoPercentage) {
  pair.m_item1.SetSymbol("IBM");
  pair.m_item2.SetSymbol("MSFT");
  EXPECT_EQ(pair.GetDriverSymbol(), "IBM");
  EXPECT_EQ(&pair.GetDriverItem(), &pair.m_item1);
  EXPECT_EQ(&pair.GetHedgeItem(), &pair.m_item2);
  EXPECT_EQ(pair.GetDriverLegNumber(), 1);
  pair.m_item1.m_quantityType = 4;
  EXPECT_EQ(pair.GetDriverSymbol(), "MSFT");
  EXPECT_EQ(&pair.GetDriverItem(), &pair.m_item2);
  EXPECT_EQ(&pair.GetHedgeItem(), &pair.m_item1);
  EXPECT_EQ(pair.GetDriverLegNumber(), 2);
  EXPECT_EQ(pair.FindItemBySymbol("MSFT"), &pair.m_item2);
  EXPECT_EQ(pair.FindItemBySymbol("msft"), nullptr);

  // Index 0 and 5 lie outside the known comparisons and give an empty text.
  const char *texts[] = {"", "<", "<=", ">", ">=", ""};
  for (int comparison = 0; comparison <= 5; ++comparison) {
    pair.m_comparison = comparison;
    EXPECT_EQ(pair.GetComparisonText(), texts[comparison]);
  }
}

// The order with 80 shares open is cancelled. Skipped are the filled one, the one whose whole 100
// is pending and the currency order. The leg's last sent price and quantity are cleared as well.
TEST_F(ArbTest, CancelsOnlyTheOpenStockOrdersOfALeg) {
  pair.m_item1.SetSymbol("IBM");
  FakePairOrder open = Order("BUY", 100, 20, 0, 1);
  FakePairOrder filled = Order("BUY", 100, 100, 0, 1);
  FakePairOrder pending = Order("BUY", 100, 0, 0, 1);
  pending.pending = 100;
  FakePairOrder currency = Order("BUY", 100, 0, 0, 1);
  currency.currency = true;
  pair.m_item1.m_orders = {&open, &filled, &pending, &currency};
  pair.m_item1.m_lastSentPrice = 10;
  pair.m_item1.m_lastSentQuantity = 100;
  FakePairOrder hedgeOrder = Order("SL", 100, 0, 0, 1);
  pair.m_item2.m_orders = {&hedgeOrder};

  pair.CancelDriverOrders();
  EXPECT_EQ(host.cancelled, (std::vector<PairOrderView *>{&open}));
  EXPECT_EQ(pair.m_item1.m_lastSentPrice, 0);
  EXPECT_EQ(pair.m_item1.m_lastSentQuantity, 0);
  pair.CancelHedgeOrders();
  EXPECT_EQ(host.cancelled, (std::vector<PairOrderView *>{&open, &hedgeOrder}));
}

TEST_F(ArbTest, ArbErrorReportsThroughTheLogANoticeAndABox) {
  pair.m_branch = "B12";
  pair.m_stationID = "STA1";
  pair.m_arbID = "AAAB";
  host.answers = {plat::kIdOk};
  EXPECT_EQ(ArbError("Pairs leg not sent. ", pair), plat::kIdOk);
  // The key was not set before: ArbError builds it from branch, station and pair ID, and adds it
  // to the notice but not to the box.
  EXPECT_EQ(pair.m_key, "B12_STA1_AAAB");
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "Pairs leg not sent. B12_STA1_AAAB");
  EXPECT_EQ(host.notices[0].errorLevel, 4);
  EXPECT_EQ(host.notices[0].branch, "B12");
  EXPECT_EQ(host.notices[0].station, "STA1");
  EXPECT_EQ(host.notices[0].groupId, "AAAB");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Pairs leg not sent. ");
  EXPECT_EQ(host.boxes[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// A bid must be above the ask: 20 against 20 is not crossed, 20.02 is. Without securities the
// answer is false.
TEST_F(ArbTest, AQuoteIsCrossedWhenABidPassesItsAsk) {
  auto &ibm = host.AddSecurity("IBM");
  auto &msft = host.AddSecurity("MSFT");
  EXPECT_FALSE(pair.IsQuoteCrossed());
  pair.m_item1.m_security = &ibm;
  pair.m_item2.m_security = &msft;
  ibm.bid = 10;
  ibm.ask = 10.01;
  msft.bid = 20;
  msft.ask = 20;
  EXPECT_FALSE(pair.IsQuoteCrossed());
  msft.bid = 20.02;
  EXPECT_TRUE(pair.IsQuoteCrossed());

  // The currency quote of the first auto-hedged leg with a quoted rate.
  msft.bid = 19.99;
  pair.SetLegFxPair(pair.m_item2, "USD/CAD", 1);
  auto &cad = host.AddSecurity("USD/CAD_Tarv5", kKindCurrency);
  cad.bid = 1.36;
  cad.ask = 1.35;
  pair.m_item2.m_autoFx = 1;
  pair.m_fxTypeSymbol2 = 3; // last: no quote to cross
  EXPECT_FALSE(pair.IsQuoteCrossed());
  // Type 4 reads the bid and ask, and 1.36 over 1.35 is crossed.
  pair.m_fxTypeSymbol2 = 4;
  EXPECT_TRUE(pair.IsQuoteCrossed());
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// The lists are joined leg by leg, so leg 1's earlier order comes before leg 2's. No owner is
// needed for this.
TEST(ArbAccountChangeTest, OrdersMoveLegByLegThisRunBeforeTheEarlierOnes) {
  FakePairOrder a, b, c, d, e;
  Arb pair(nullptr);
  pair.m_item1.m_orders = {&a, &b};
  pair.m_item1.m_historyOrders = {&c};
  pair.m_item2.m_historyOrders = {&d, &e};
  EXPECT_EQ(PairOrdersToMove(pair), (std::vector<PairOrderView *>{&a, &b, &c, &d, &e}));
  Arb onlySecond(nullptr);
  onlySecond.m_item2.m_orders = {&e};
  EXPECT_EQ(PairOrdersToMove(onlySecond), std::vector<PairOrderView *>{&e}) << "a leg without orders is skipped";
}

} // namespace
} // namespace qel
