/*
 * Checks how a pair turns the router's fills, outs, busts and rejects into hedge orders, wave
 * counters, a status and messages to the user. LeggedPair builds a pair whose driving order is
 * already linked, and the tests change an order's own totals before they hand it to UpdateArb with
 * a report or an admin message. The leg's totals follow the order while the wave's counters follow
 * the message, so both have to move together, as Fill makes them do. Sends, boxes and posts end in
 * the fakes' lists, where the tests read them back.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// The collection's send, with a hook that runs while the send is under way
// (as a message pumped by a confirmation box would).
class UpdatesOwner : public FakeArbOwner {
public:
  using FakeArbOwner::FakeArbOwner;
  // The base sends first, so the order is already in sentOrders when the hook runs, and the hook
  // can no longer change the result returned.
  bool SendOrder(ArbItem &leg, Arb &pair, dov::ZovevOrder &order, const std::string &priceText,
                 const std::string &confirmText) override {
    const bool sent = FakeArbOwner::SendOrder(leg, pair, order, priceText, confirmText);
    if (duringSend) {
      // The hook is taken out and cleared before it runs, so a send it causes does not start it
      // again. The explicit null is needed because a moved-from std::function may still hold a
      // target.
      const std::function<void()> hook = std::move(duringSend);
      duringSend = nullptr;
      hook();
    }
    return sent;
  }
  std::function<void()> duringSend;
};

dov::ZovevReport FillReport(int32_t shares, double price = 10) {
  dov::ZovevReport report;
  report.lastShares = shares;
  report.lastPrice = price;
  return report;
}

dov::ZovevAdmin OutAdmin(int32_t quantity) {
  dov::ZovevAdmin admin;
  admin.flags = dov::kAdmUrOut;
  admin.outQuantity = quantity;
  return admin;
}

// A legged pair of this station in its first wave: the driving leg AAA buys
// 1,000 shares, the hedge leg BBB sells 50 % of it (500); the driving order
// is working and acknowledged.
struct LeggedPair {
  LeggedPair() {
    Arb &p = pair;
    p.m_description = "Pair One";
    p.m_branch = "B12";
    p.m_stationID = "STA1";
    p.m_arbID = "AAAB";
    p.m_key = "B12_STA1_AAAB";
    p.m_customer1 = "ACC1";
    p.m_customer2 = "ACC2";
    p.m_firm1 = p.m_firm2 = "DOV";
    p.m_accountIdCode1 = p.m_accountIdCode2 = 'A';
    p.m_route1 = p.m_route2 = "NYSE";
    p.m_item1.SetSymbol("AAA");
    p.m_item1.m_security = &Stock("AAA");
    p.m_item1.m_side = '1';
    p.m_item1.m_quantityType = 3;
    p.m_item1.m_quantityAmount = 1000;
    p.m_item2.SetSymbol("BBB");
    p.m_item2.m_security = &Stock("BBB");
    p.m_item2.m_side = '2';
    // Type 4 makes the amount a percentage, which also makes this leg the hedge and AAA the
    // driver: 50 % of 1,000 gives the 500 set below.
    p.m_item2.m_quantityType = 4;
    p.m_item2.m_quantityAmount = 50;
    p.m_item2.m_roundingForOBOA = 1;
    p.m_comparison = 4;
    // A value of 1 would mean legs entered together, which send no hedge on a fill.
    p.m_sellFirstBuyFirstOrTogether = 2;
    p.m_idle = 0;
    p.m_started = 1;
    p.m_active = 1;
    p.m_status = kArbOrdersSent;
    p.m_totalSharesSymbol1 = 1000;
    p.m_totalSharesSymbol2 = 500;
    p.m_driverWaveQuantity = 1000;
    p.m_hedgeWaveQuantity = 500;
    p.m_driverSentQuantity = 1000;
    p.m_item1.m_sentOrderCount = 1;
    owner.legPrice1 = 10;
    owner.legPrice2 = 20.5;
    // Station and branch stay at the fake's defaults, which the pair takes for its own; tests of
    // foreign orders set others.
    driving.securityKey = "AAA";
    driving.side = "BUY";
    driving.quantity = 1000;
    driving.groupId = "AAAB";
    p.UpdateArb(&driving, nullptr, nullptr);
  }

  FakePairSecurity &Stock(const std::string &symbol) {
    FakePairSecurity &security = host.AddSecurity(symbol);
    security.bid = 10;
    security.ask = 10.1;
    security.last = 10;
    security.bidSize = security.askSize = 5;
    return security;
  }

  // Returned by value. A leg keeps the address of an order passed to UpdateArb, so the caller's
  // copy must stay alive while the pair is still used.
  FakePairOrder HedgeOrder() const {
    FakePairOrder order;
    order.securityKey = "BBB";
    order.side = "SL";
    order.quantity = 100;
    order.groupId = "AAAB";
    return order;
  }

  // Raises the order's running total and reports the new shares alone: two fills of 150 leave
  // filled at 300, with 150 in the second report. The report is a local, so an update queued for
  // later cannot lean on its address.
  void Fill(FakePairOrder &order, int32_t shares) {
    order.filled += shares;
    const dov::ZovevReport report = FillReport(shares);
    pair.UpdateArb(&order, nullptr, &report);
  }

  // Lists what was handed to the send, refused orders included, so it can add up to more than
  // m_hedgeSentQuantity.
  std::vector<int32_t> HedgeQuantities() const {
    std::vector<int32_t> out;
    for (const FakeArbOwner::SentOrder &sent : owner.sentOrders)
      out.push_back(sent.order.quantity);
    return out;
  }

  FakePairHost host;
  UpdatesOwner owner{host};
  Arb pair{&owner};
  FakePairOrder driving;
};

// The hedge due is 50 % of the shares executed in the wave so far, less what was already sent,
// then rounded and held to the limits. With fills of 150, 150 and 700 and no rounding that is 75,
// 150 - 75 = 75 and 500 - 150 = 350.
TEST(ArbUpdates, DrivingFillsSendTheHedgeLegsShare) {
  struct Case {
    const char *name;
    // 1 leaves the share as it is, 2 rounds up to a full hundred, 3 down, and 4 to the nearest,
    // with 150 going up to 200.
    int32_t rounding;
    // 0 sets no limit; 80 cuts a share of 75, rounded up to 100, back to 80.
    int32_t maximum;
    std::vector<int32_t> fills;
    std::vector<int32_t> hedges; // the hedge orders sent, in order
    int32_t hedgeSent;
  };
  // Two traces: rounded down, fills of 198 and 10 give 99, so nothing, then 104, so 100. Rounded
  // up, 890 gives 445, so 500, which uses up the wave and leaves the later fills no room.
  const Case cases[] = {
      {"share of each fill, then the rest", 1, 0, {150, 150, 700}, {75, 75, 350}, 500},
      {"rounded up while the wave fills, the last fill exact", 2, 0, {150, 150, 700}, {100, 100, 300}, 500},
      {"up or down: 149 down", 4, 0, {298}, {100}, 100},
      {"up or down: 150 up", 4, 0, {300}, {200}, 200},
      {"down: 199 to 100", 3, 0, {398}, {100}, 100},
      {"down: 99 to nothing", 3, 0, {198}, {}, 0},
      {"catch-up of an earlier fill rounded away", 3, 0, {198, 10}, {100}, 100},
      {"at most the leg's maximum", 2, 80, {150}, {80}, 80},
      {"no more than the wave's room", 2, 0, {890, 100, 10}, {500}, 500},
  };
  for (const Case &c : cases) {
    LeggedPair w;
    w.pair.m_item2.m_roundingForOBOA = c.rounding;
    w.pair.m_item2.m_quantityMaxForOBOA = c.maximum;
    int32_t executed = 0;
    for (const int32_t fill : c.fills) {
      w.Fill(w.driving, fill);
      executed += fill;
    }
    EXPECT_EQ(w.HedgeQuantities(), c.hedges) << c.name;
    EXPECT_EQ(w.pair.m_hedgeSentQuantity, c.hedgeSent) << c.name;
    EXPECT_EQ(w.pair.m_driverExecutedInWave, executed) << c.name;
    EXPECT_EQ(w.pair.m_awaitingHedgeAck, c.hedges.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(w.pair.m_status, kArbOrdersSent) << c.name;
    for (const FakeArbOwner::SentOrder &sent : w.owner.sentOrders)
      EXPECT_EQ(sent.symbol, "BBB") << c.name;
  }
}

TEST(ArbUpdates, FillsThatNeverHedge) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *name;
    std::function<void(Arb &, FakePairOrder &)> arrange;
    bool onHedgeLeg;
  };
  const Case cases[] = {
      {"a fill of the hedge leg", [](Arb &, FakePairOrder &) {}, true},
      {"a realignment order", [](Arb &, FakePairOrder &order) { order.realignment = true; }, false},
      {"a currency hedge order", [](Arb &, FakePairOrder &order) { order.fxHedge = true; }, false},
      {"legs entered together", [](Arb &p, FakePairOrder &) { p.m_sellFirstBuyFirstOrTogether = 1; }, false},
      {"a hedge leg of 0 percent", [](Arb &p, FakePairOrder &) { p.m_item2.m_quantityAmount = 0; }, false},
      {"a wave without a driving quantity", [](Arb &p, FakePairOrder &) { p.m_driverWaveQuantity = 0; }, false},
      {"another station's order", [](Arb &, FakePairOrder &order) { order.stationId = "STA9"; }, false},
      {"another trader's branch", [](Arb &, FakePairOrder &order) { order.branch = "B99"; }, false},
  };
  for (const Case &c : cases) {
    LeggedPair w;
    FakePairOrder hedgeOrder = w.HedgeOrder();
    FakePairOrder &order = c.onHedgeLeg ? hedgeOrder : w.driving;
    c.arrange(w.pair, order);
    // The driving order was linked by LeggedPair; a hedge order has to be introduced first,
    // without a fill.
    if (c.onHedgeLeg)
      w.pair.UpdateArb(&order, nullptr, nullptr);
    w.Fill(order, 100);
    EXPECT_TRUE(w.owner.sentOrders.empty()) << c.name;
    EXPECT_TRUE(w.host.errBoxes.empty()) << c.name;
    EXPECT_TRUE(w.host.boxes.empty()) << c.name;
  }
  EXPECT_TRUE(trace.Has("driving wave quantity 0 on ID AAAB: no hedge"));
}

// A fill of 400 from STA9 moves the leg's total, yet not the wave, the hedge or the registered
// window, since the wave is run by STA1.
TEST(ArbUpdates, OtherStationsOrdersUpdateTheLegOnly) {
  LeggedPair w;
  w.pair.RegisterWindow(7, std::nullopt);
  w.driving.stationId = "STA9";
  w.Fill(w.driving, 400);
  EXPECT_EQ(w.pair.m_item1.m_executedQuantity, 400);
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 0);
  EXPECT_TRUE(w.owner.sentOrders.empty());
  EXPECT_TRUE(w.host.posts.empty());

  // The same order now counts as the pair's own. The wave takes the report's 100, not the 500 the
  // order has filled by now.
  w.driving.stationId = "STA1";
  w.Fill(w.driving, 100);
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 100);
  EXPECT_EQ(w.host.posts.size(), 1u);
}

// An out lowers the hedge wave once the driving order has nothing left working. 400 of 1,000 takes
// 200 from 500 and leaves 300; 450 leaves 275, which becomes 300 when rounded up and 200 when
// rounded down.
TEST(ArbUpdates, OutOfTheDrivingOrderShrinksTheHedge) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *name;
    int32_t rounding;
    int32_t driverWave;
    int32_t out;
    int32_t leavesAfter; // of the driving order
    int32_t hedgeWave;
  };
  const Case cases[] = {
      {"share of the out", 1, 1000, 400, 0, 300},      {"rounded up", 2, 1000, 450, 0, 300},
      {"rounded down", 3, 1000, 450, 0, 200},          {"never below 0", 1, 800, 1000, 0, 0},
      {"order still working", 1, 1000, 400, 100, 500}, {"no driving quantity", 1, 0, 400, 0, 500},
  };
  for (const Case &c : cases) {
    LeggedPair w;
    // A hedge order still works: the wave goes on after the out.
    FakePairOrder hedge = w.HedgeOrder();
    w.pair.UpdateArb(&hedge, nullptr, nullptr);
    w.pair.m_item2.m_roundingForOBOA = c.rounding;
    w.pair.m_driverWaveQuantity = c.driverWave;
    // Makes the order's figures add up to its 1,000: an out of 400 with 100 still working means
    // 500 filled.
    w.driving.filled = 1000 - c.out - c.leavesAfter;
    w.driving.cancelledQuantity = c.out;
    const dov::ZovevAdmin admin = OutAdmin(c.out);
    w.pair.UpdateArb(&w.driving, &admin, nullptr);
    EXPECT_EQ(w.pair.m_hedgeWaveQuantity, c.hedgeWave) << c.name;
    EXPECT_EQ(w.pair.m_driverCancelledInWave, c.out) << c.name;
    EXPECT_EQ(w.pair.m_status, kArbOrdersSent) << c.name;
    EXPECT_TRUE(w.owner.sentOrders.empty()) << c.name;
  }
  EXPECT_TRUE(trace.Has("no hedge to shrink for an out of 400"));
}

// A bad router figure must leave the wave's counters alone, because the hedge is worked out from
// them.
TEST(ArbUpdates, RefusedRouterFiguresChangeNothing) {
  dov::ScopedTraceLines trace;
  LeggedPair w;
  w.driving.filled = 100;
  dov::ZovevReport report = FillReport(-100);
  w.pair.UpdateArb(&w.driving, nullptr, &report);
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 0);

  w.driving.filled = 200;
  // This is 47 below the 32-bit maximum of 2147483647, so 100 more would overflow; the counter
  // keeps its value instead of wrapping or stopping at the limit.
  w.pair.m_driverExecutedInWave = 2147483600;
  report = FillReport(100);
  w.pair.UpdateArb(&w.driving, nullptr, &report);
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 2147483600);

  w.pair.m_driverExecutedInWave = 0;
  w.driving.cancelledQuantity = 100;
  // Taken at its word, a negative out would enlarge the hedge wave.
  const dov::ZovevAdmin admin = OutAdmin(-5);
  w.pair.UpdateArb(&w.driving, &admin, nullptr);
  EXPECT_EQ(w.pair.m_driverCancelledInWave, 0);
  EXPECT_EQ(w.pair.m_hedgeWaveQuantity, 500);
  EXPECT_TRUE(w.owner.sentOrders.empty());
  EXPECT_TRUE(trace.Has("fill quantity -100 on ID AAAB refused"));
  EXPECT_TRUE(trace.Has("the wave's executed quantity would pass its range"));
  EXPECT_TRUE(trace.Has("out quantity -5 on ID AAAB refused"));
}

// A refused send leaves the hedge counters as if it had not been tried, so the share stays due.
// 200 filled asks for 100, and none of it counts as sent.
TEST(ArbUpdates, FailedHedgeSendPausesThePair) {
  LeggedPair w;
  w.owner.sendOk = false;
  w.Fill(w.driving, 200);
  ASSERT_EQ(w.owner.sentOrders.size(), 1u);
  EXPECT_EQ(w.pair.m_hedgeSentQuantity, 0);
  EXPECT_EQ(w.pair.m_awaitingHedgeAck, 0);
  EXPECT_EQ(w.pair.m_status, kArbBeingMonitored);
  ASSERT_EQ(w.host.boxes.size(), 1u);
  EXPECT_EQ(w.host.boxes[0].text, "Arb::UpdateForReportsAndAdmins(): Pairs leg not sent.");
}

// An update that arrives while another runs is queued and applied afterwards. Applied at once, it
// would work out its share in the middle of the first send, before the result of that send is
// known.
TEST(ArbUpdates, FillArrivingInsideAnUpdateIsAppliedAfterIt) {
  dov::ScopedTraceLines trace;
  LeggedPair w;
  w.pair.m_item2.m_roundingForOBOA = 2;
  // The second fill comes while the first one's hedge is being sent.
  w.owner.duringSend = [&w] {
    w.Fill(w.driving, 150);
    EXPECT_EQ(w.owner.sentOrders.size(), 1u);
    EXPECT_EQ(w.pair.m_driverExecutedInWave, 150);
    EXPECT_EQ(w.pair.m_pendingUpdates.size(), 1u);
  };
  w.Fill(w.driving, 150);
  EXPECT_EQ(w.HedgeQuantities(), (std::vector<int32_t>{100, 100}));
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 300);
  EXPECT_EQ(w.pair.m_hedgeSentQuantity, 200);
  // The depth must return to 0, or later updates would be taken for nested ones and queued.
  EXPECT_EQ(w.pair.m_updateDepth.load(), 0);
  EXPECT_TRUE(w.pair.m_pendingUpdates.empty());
  EXPECT_TRUE(trace.Has("Arb::[Pair One-B12_STA1_AAAB]::UpdateArb() Re-Entry!!! 2"));
}

TEST(ArbUpdates, FillDuringTheErrorBoxIsAppliedAfterIt) {
  LeggedPair w;
  w.owner.sendOk = false;
  w.host.onBox = [&w] {
    w.host.onBox = nullptr;
    w.owner.sendOk = true;
    w.Fill(w.driving, 100);
  };
  w.Fill(w.driving, 100);
  // The first hedge was refused with its box open when the second fill came;
  // the second fill catches up the first one's share in one order.
  EXPECT_EQ(w.HedgeQuantities(), (std::vector<int32_t>{50, 100}));
  // The refused 50 is not in the total; the accepted order of 100 is.
  EXPECT_EQ(w.pair.m_hedgeSentQuantity, 100);
  EXPECT_EQ(w.pair.m_driverExecutedInWave, 200);
  EXPECT_EQ(w.pair.m_updateDepth.load(), 0);
}

TEST(ArbUpdates, BustAndRejectAreShown) {
  LeggedPair w;
  dov::ZovevAdmin bust;
  bust.flags = dov::kAdmBusted;
  w.driving.filled = 100;
  w.pair.UpdateArb(&w.driving, &bust, nullptr);
  ASSERT_EQ(w.host.errBoxes.size(), 1u);
  EXPECT_EQ(w.host.errBoxes[0].text, "Order busted in Arb 'Pair One' with ArbID 'AAAB'.)  Arb Paused.");
  EXPECT_EQ(w.host.errBoxes[0].caption, "Arb Error");

  // On an inactive pair there is nothing to pause, so the message loses its last sentence.
  w.pair.m_active = 0;
  w.driving.filled = 50;
  w.pair.UpdateArb(&w.driving, &bust, nullptr);
  ASSERT_EQ(w.host.errBoxes.size(), 2u);
  EXPECT_EQ(w.host.errBoxes[1].text, "Order busted in Arb 'Pair One' with ArbID 'AAAB'.)");

  w.pair.m_active = 1;
  FakePairOrder rejected = w.HedgeOrder();
  rejected.rejected = true;
  w.pair.UpdateArb(&rejected, nullptr, nullptr);
  ASSERT_EQ(w.host.errBoxes.size(), 3u);
  EXPECT_EQ(w.host.errBoxes[2].text, "Order Rejected in Arb 'Pair One' with ArbID 'AAAB'.  Arb Stopped.");
  EXPECT_EQ(w.host.errBoxes[2].caption, "Arb Error");
}

// An update of a hedge order that is not yet acknowledged keeps the wait; the first acknowledged
// one ends it, here together with a fill of 100.
TEST(ArbUpdates, HedgeAcknowledgementEndsTheWait) {
  LeggedPair w;
  w.Fill(w.driving, 200);
  ASSERT_EQ(w.pair.m_awaitingHedgeAck, 1);
  FakePairOrder hedge = w.HedgeOrder();
  hedge.acknowledged = false;
  w.pair.UpdateArb(&hedge, nullptr, nullptr);
  EXPECT_EQ(w.pair.m_awaitingHedgeAck, 1);
  hedge.acknowledged = true;
  w.Fill(hedge, 100);
  EXPECT_EQ(w.pair.m_awaitingHedgeAck, 0);
  EXPECT_EQ(w.pair.m_hedgeExecutedInWave, 100);
}

TEST(ArbUpdates, FirstOrderTimeAndTheOrdersLink) {
  dov::ScopedTraceLines trace;
  LeggedPair w;
  plat::FileTime expected = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime({.wYear = 2024, .wMonth = 1, .wDay = 2, .wHour = 9, .wMinute = 30}, expected));
  EXPECT_EQ(w.pair.m_firstOrderTime, expected);
  EXPECT_EQ(w.driving.arbKey, "B12_STA1_AAAB");

  FakePairOrder later = w.HedgeOrder();
  later.orderTime = 154512;
  w.pair.UpdateArb(&later, nullptr, nullptr);
  EXPECT_EQ(w.pair.m_firstOrderTime, expected);
  EXPECT_EQ(later.arbKey, "B12_STA1_AAAB");

  Arb fresh(&w.owner);
  fresh.m_key = "B12_STA1_AAAC";
  FakePairOrder undated;
  undated.securityKey = "AAA";
  // Month 13 cannot be turned into a file time. The time stays 0, and the order is linked all the
  // same.
  undated.month = 13;
  fresh.UpdateArb(&undated, nullptr, nullptr);
  EXPECT_EQ(fresh.m_firstOrderTime, 0);
  EXPECT_EQ(undated.arbKey, "B12_STA1_AAAC");
  EXPECT_TRUE(trace.Has("first order time not set"));
}

// A pair with no symbols takes its legs from the orders as they arrive: the first names leg 1, the
// next new symbol leg 2. A third symbol fits neither leg and is traced instead of stored.
TEST(ArbUpdates, PairKnownFromOrdersLearnsItsLegs) {
  dov::ScopedTraceLines trace;
  LeggedPair w;
  Arb learned(&w.owner);
  learned.m_branch = "B12";
  learned.m_stationID = "STA7";
  learned.m_arbID = "AAQA";
  learned.m_key = "B12_STA7_AAQA";
  FakePairOrder first;
  first.securityKey = "CCC";
  first.side = "SSHRT";
  first.quantity = 300;
  first.route = "ARCA";
  first.account = "ACC7";
  FakePairOrder second;
  second.securityKey = "DDD";
  second.side = "BUY";
  second.quantity = 600;
  second.route = "NSDQ";
  second.account = "ACC8";
  FakePairOrder stranger;
  stranger.securityKey = "EEE";
  learned.UpdateArb(&first, nullptr, nullptr);
  learned.UpdateArb(&second, nullptr, nullptr);
  learned.UpdateArb(&stranger, nullptr, nullptr);

  EXPECT_EQ(learned.m_item1.m_symbol, "CCC");
  EXPECT_EQ(learned.m_item1.m_side, '5');
  EXPECT_EQ(learned.m_route1, "ARCA");
  EXPECT_EQ(learned.m_customer1, "ACC7");
  EXPECT_EQ(learned.m_item2.m_symbol, "DDD");
  EXPECT_EQ(learned.m_item2.m_side, '1');
  EXPECT_EQ(learned.m_route2, "NSDQ");
  EXPECT_EQ(learned.m_customer2, "ACC8");
  ASSERT_NE(learned.m_item1.m_security, nullptr);
  EXPECT_EQ(learned.m_item1.m_security->GetSymbol(), "CCC");
  EXPECT_EQ(w.host.securityAsks.back().symbol, "DDD");
  EXPECT_EQ(w.host.securityAsks.back().subscriber, "B12_STA7_AAQA");
  EXPECT_EQ(learned.m_item1.m_orders.size(), 1u);
  EXPECT_EQ(learned.m_item2.m_orders.size(), 1u);
  EXPECT_TRUE(trace.Has("with ID 'AAQA', but symbol did not match!"));

  // A currency hedge order finds the leg that hedges and binds its pair.
  FakePairOrder hedge;
  hedge.securityKey = "USD/CAD";
  hedge.side = "SL";
  hedge.fxHedge = true;
  hedge.currency = true;
  learned.m_item2.m_autoFx = 1;
  learned.UpdateArb(&hedge, nullptr, nullptr);
  EXPECT_EQ(learned.m_item2.m_fxPair, "USD/CAD");
  EXPECT_EQ(learned.m_item2.m_fxSide, '2');
  EXPECT_EQ(learned.m_item2.m_orders.size(), 2u);
  EXPECT_TRUE(learned.m_item1.m_fxPair.empty());
}

// CheckWaveComplete answers true when the whole pair is done. A finished wave with more to come
// answers false and shows in the status as kArbWaveComplete.
TEST(ArbUpdates, WaveCompletion) {
  struct Case {
    const char *name;
    std::function<void(Arb &)> arrange;
    bool completed;
    int32_t status;
  };
  // Each case starts from a wave whose driving side is done: 1,000 bought.
  const Case cases[] = {
      {"hedge order still open",
       [](Arb &p) {
         p.m_hedgeSentQuantity = 500;
         p.m_hedgeExecutedInWave = 300;
       },
       false, kArbOrdersSent},
      {"waiting for the hedge's acknowledgement",
       [](Arb &p) {
         p.m_hedgeSentQuantity = 500;
         p.m_hedgeExecutedInWave = 500;
         p.m_awaitingHedgeAck = 1;
       },
       false, kArbOrdersSent},
      {"wave done",
       [](Arb &p) {
         p.m_hedgeSentQuantity = 500;
         p.m_hedgeExecutedInWave = 500;
       },
       false, kArbWaveComplete},
      {"a sent order not back yet",
       [](Arb &p) {
         p.m_hedgeSentQuantity = 500;
         p.m_hedgeExecutedInWave = 500;
         p.m_item2.m_sentOrderCount = 1;
       },
       false, kArbOrdersSent},
      {"a currency order working",
       [](Arb &p) {
         p.m_hedgeSentQuantity = 500;
         p.m_hedgeExecutedInWave = 500;
         p.m_item2.m_fxWorkingQuantity = 100;
       },
       false, kArbOrdersSent},
      {"both totals executed",
       [](Arb &p) {
         // 1,000 and 500 match the pair's share totals, so it is done although the wave's hedge
         // counter still stands at 0.
         p.m_item2.m_executedQuantity = 500;
         p.m_hedgeSentQuantity = 500;
       },
       true, kArbOrdersSent},
      {"together: everything ordered and sent",
       [](Arb &p) {
         // Entered together, the legs need not be executed: 1,000 ordered and 500 sent are the
         // totals.
         p.m_sellFirstBuyFirstOrTogether = 1;
         p.m_hedgeSentQuantity = 500;
       },
       true, kArbOrdersSent},
  };
  for (const Case &c : cases) {
    LeggedPair w;
    w.driving.filled = 1000;
    // Refreshes leg 1 from the order without UpdateArb, which could send a hedge; the wave counter
    // must then be set by hand.
    w.pair.m_item1.RecalculateFromOrders();
    w.pair.m_driverExecutedInWave = 1000;
    c.arrange(w.pair);
    EXPECT_EQ(w.pair.CheckWaveComplete(), c.completed) << c.name;
    if (!c.completed) {
      EXPECT_EQ(w.pair.m_status, c.status) << c.name;
    }
  }
}

// A replacement adds to the quantity sent: 1,000 + 300 = 1,300 for the driver, 0 + 200 for the
// hedge. A null order and a negative quantity are traced and change nothing.
TEST(ArbUpdates, ManualPriceChangeCountsTheReplacement) {
  dov::ScopedTraceLines trace;
  LeggedPair w;
  FakePairOrder hedge = w.HedgeOrder();
  w.pair.ManualChangePrice(&w.driving, 300);
  w.pair.ManualChangePrice(&hedge, 200);
  w.pair.ManualChangePrice(nullptr, 50);
  w.pair.ManualChangePrice(&w.driving, -1);
  EXPECT_EQ(w.pair.m_driverSentQuantity, 1300);
  EXPECT_EQ(w.pair.m_hedgeSentQuantity, 200);
  EXPECT_TRUE(trace.Has("Arb::ManualChangePrice(): received null pointer on ID AAAB"));
  EXPECT_TRUE(trace.Has("Arb::ManualChangePrice(): quantity -1 on ID AAAB refused"));
}

} // namespace
} // namespace qel
