/*
 * Runs a pair (`Arb`) against a faked host and owner and checks its ids, status text, tick and
 * figures. A case writes the pair's fields directly, calls one method such as `GetArbID`,
 * `CheckLegUp` or `RepriceWorkingOrders`, then reads the outcome from the pair and from what the
 * fakes recorded: settings, cancels, price changes, boxes and notices. Clocks, quotes and leg
 * prices come from the fakes, so time moves only when a case sets it. Table-driven tests reuse one
 * pair across their rows, so state left by one row reaches the next unless it is set again or
 * cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/LetterCodes.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {
namespace {

// Clock values below are in FileTime units, so adding a bare 1 to a multiple of this is the
// smallest possible step past a limit.
constexpr plat::FileTime kSecond = plat::kFileTimePerSecond;

class ArbStatusTest : public ::testing::Test {
protected:
  ArbStatusTest() {
    // The day is 03/05/24 in the form the settings store. Ids stored under that date are
    // continued, while 03/04/24 counts as an earlier day.
    host.localTime.wYear = 2024;
    host.localTime.wMonth = 3;
    host.localTime.wDay = 5;
  }

  // A legged pair of this station that works: IBM bought against MSFT sold
  // at 50 percent of it. Not started, so the tick sends no wave.
  void Working() {
    // Sets only the fields listed here. Wave quantities, leg-up marks, percentages and the spread
    // settings keep what an earlier row gave them, so a loop that depends on them must set them
    // itself after this call.
    pair.m_branch = "B12";
    pair.m_stationID = "STA1";
    pair.m_arbID = "AAAB";
    pair.m_key = "B12_STA1_AAAB";
    pair.m_idle = 0;
    pair.m_active = 1;
    pair.m_status = kArbBeingMonitored;
    // With 2 the legs are entered one after the other, which the leg-up watch needs. The tests for
    // legs entered together set 1 after calling this.
    pair.m_sellFirstBuyFirstOrTogether = 2;
    pair.m_item1.SetSymbol("IBM");
    // Sides are held as character codes, so '1' is not the number 1, and a plain 0 is no known
    // side.
    pair.m_item1.m_side = '1';
    pair.m_item1.m_quantityType = 3;
    pair.m_item1.m_priceType = 4;
    pair.m_item2.SetSymbol("MSFT");
    pair.m_item2.m_side = '2';
    // Type 4 makes this leg a percentage of the other one, so leg 1 drives and leg 2 hedges.
    // Swapping the types of the legs swaps the roles.
    pair.m_item2.m_quantityType = 4;
    pair.m_item2.m_quantityAmount = 50;
    ibm = &host.AddSecurity("IBM");
    ibm->bid = 100;
    ibm->ask = 100.10;
    pair.m_item1.m_security = ibm;
  }

  void StoreId(const std::string &date, const std::string &id) {
    // Replaces the whole section, so an id or date written by the row before cannot leak into this
    // one.
    host.settings.sections["ArbOrder"] = {{"GroupIDDate", date}, {"GroupID", id}};
  }
  std::string Stored(const std::string &key) {
    // A missing key and an empty value both read as "" here. Use the record of writes to tell
    // whether something was stored.
    const std::string *value = host.settings.Find("ArbOrder", key);
    return value ? *value : "";
  }

  // The order of these members matters: the owner is built on the host and the pair on the owner,
  // and they are destroyed the other way round, so the pair never outlives what it points to.
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
  FakePairSecurity *ibm = nullptr;
};

// ---------------------------------------------------------------- ids

TEST_F(ArbStatusTest, PairIdsCountPerDayAndPassOverIdsInUse) {
  struct Case {
    const char *name;
    std::string date;
    std::string stored;
    // Ids held by other pairs are passed over twice: for the id handed out and for the one stored
    // as next. With AAAB and AAAC held on a new day, the pair gets AAAA and AAAD is stored.
    std::set<std::string> inUse;
    std::string id;
    // The successor carries from the right and keeps the leading A: AAAZ gives AABA, and AZZZ goes
    // back to AAAA. A stored text that is not four capitals starting with A restarts the count at
    // AAAA.
    std::string next;
  };
  const std::vector<Case> cases = {
      {"first pair of a day", "03/04/24", "ACDE", {}, "AAAA", "AAAB"},
      {"next id held by a pair", "03/04/24", "ACDE", {"AAAB", "AAAC"}, "AAAA", "AAAD"},
      {"same day", "03/05/24", "ACDE", {}, "ACDE", "ACDF"},
      {"carry into the third letter", "03/05/24", "AAAZ", {}, "AAAZ", "AABA"},
      {"last id of the cycle", "03/05/24", "AZZZ", {}, "AZZZ", "AAAA"},
      {"three letters", "03/05/24", "AAB", {}, "AAAA", "AAAB"},
      {"five letters", "03/05/24", "AAAAB", {}, "AAAA", "AAAB"},
      // Pair orders are found by a group id beginning with "A".
      {"not a pair id", "03/05/24", "BCDE", {}, "AAAA", "AAAB"},
      {"lower case", "03/05/24", "Aabc", {}, "AAAA", "AAAB"},
      // Learnt from the router since the id was stored.
      {"stored id held by a pair", "03/05/24", "AAAC", {"AAAC"}, "AAAD", "AAAE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StoreId(c.date, c.stored);
    owner.idsInUse = c.inUse;
    // A new pair for each row, so an id given in the row before cannot stand in the way of making
    // one.
    Arb fresh(&owner);
    fresh.MakeArbID();
    EXPECT_EQ(fresh.m_arbID, c.id);
    EXPECT_EQ(Stored("GroupID"), c.next);
    // The date is written along with the id. Without it the next pair of the day would take the
    // count for an old one and start again at AAAA.
    EXPECT_EQ(Stored("GroupIDDate"), "03/05/24");
  }
}

TEST_F(ArbStatusTest, TheKeyJoinsBranchStationAndTheNewId) {
  pair.m_branch = "B12";
  pair.m_stationID = "STA1";
  // One call makes the id, moves the stored counter on and builds the key. Asking again returns
  // the same key and must not use up another id.
  EXPECT_EQ(pair.GetArbID(), "B12_STA1_AAAA");
  EXPECT_EQ(pair.m_arbID, "AAAA");
  EXPECT_EQ(Stored("GroupID"), "AAAB");
  // An id and a key are given once.
  EXPECT_EQ(pair.GetArbID(), "B12_STA1_AAAA");
  EXPECT_EQ(Stored("GroupID"), "AAAB");
}

TEST_F(ArbStatusTest, NoIdAndNoKeyWhenEveryIdOfTheDayIsHeld) {
  std::string id = "AAAA";
  // Follows the codes until they come round to the start. The check stands at the end because the
  // first id is also the stop mark.
  do {
    owner.idsInUse.insert(id);
    id = NextLetterCode(id);
  } while (id != "AAAA");
  // The search begins in the middle of the cycle, so finding nothing proves that it went past the
  // end and round to the start.
  StoreId("03/05/24", "AQRS");
  pair.m_branch = "B12";
  pair.m_stationID = "STA1";

  EXPECT_EQ(pair.GetArbID(), "");
  EXPECT_EQ(pair.m_arbID, "");
  EXPECT_EQ(pair.m_key, "");
  EXPECT_EQ(Stored("GroupID"), "AQRS");
  // A failed search leaves the counter as it was. `StoreId` fills the section directly, so a
  // recorded write could only come from the pair.
  EXPECT_TRUE(host.settings.writes.empty());

  // One id frees up: it is found wherever the cycle starts.
  owner.idsInUse.erase("AAAF");
  // AAAF lies before AQRS, so it is reached only after wrapping. The failed call left id and key
  // empty, which is why this one searches again.
  EXPECT_EQ(pair.GetArbID(), "B12_STA1_AAAF");
}

// ---------------------------------------------------------------- status text

TEST_F(ArbStatusTest, StatusTextReadsFlagsStateAndMoney) {
  // The text is built in a fixed order: paused, missing quote, missing currency quote, state, then
  // active and money. The two undefined states stop after the state, while an unknown number such
  // as 7 still gets the last two parts.
  struct Case {
    int32_t status;
    uint8_t paused, noQuote, noFxQuote, active, inTheMoney;
    std::string text;
  };
  const std::vector<Case> cases = {
      {kArbBeingMonitored, 0, 0, 0, 1, 1, "Being Monitored - Active - In-The-Money"},
      {kArbBeingMonitored, 1, 1, 0, 0, 0, "Paused - No Quote - Being Monitored - Not Active - Out-Of-The-Money"},
      {kArbNotDefined, 0, 1, 0, 1, 1, "No Quote - N/A"},
      {kArbUndefined, 1, 0, 1, 1, 0, "Paused - No FX Quote - UNDEFINED"},
      {7, 0, 0, 0, 0, 0, "Unknown Status - Not Active - Out-Of-The-Money"},
      {kArbBeingEvaluated, 0, 0, 0, 1, 1, "Being Evaluated for Send - Active - In-The-Money"},
      {kArbOrdersSent, 0, 0, 1, 1, 0, "No FX Quote - Orders Have Been Sent - Active - Out-Of-The-Money"},
      {kArbWaveComplete, 0, 0, 0, 1, 1, "Wave Complete - Active - In-The-Money"},
      {kArbComplete, 0, 0, 0, 0, 0, "Complete - Not Active - Out-Of-The-Money"},
  };
  for (const Case &c : cases) {
    // All six inputs are written for every row, so no flag carries over from the one before.
    pair.m_status = c.status;
    pair.m_paused = c.paused;
    pair.m_noQuote = c.noQuote;
    pair.m_noFxQuote = c.noFxQuote;
    pair.m_active = c.active;
    pair.m_inTheMoney = c.inTheMoney;
    EXPECT_EQ(pair.GetStatusText(), c.text);
  }
}

// ---------------------------------------------------------------- the tick

TEST_F(ArbStatusTest, TheTickLeavesPairsItDoesNotWork) {
  struct Case {
    const char *name;
    bool idle;
    std::string station;
    std::string branch;
    // This permission lifts the branch check only. A pair of another station stays untouched even
    // when it is set.
    bool tradesAny;
    bool works;
  };
  const std::vector<Case> cases = {
      {"works", false, "STA1", "B12", false, true},
      {"idle", true, "STA1", "B12", false, false},
      {"another station", false, "STA2", "B12", true, false},
      {"another branch", false, "STA1", "B99", false, false},
      {"another branch, trader may trade accounts", false, "STA1", "B99", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Working();
    pair.m_idle = c.idle ? 1 : 0;
    pair.m_stationID = c.station;
    pair.m_branch = c.branch;
    host.tradesAnyAccount = c.tradesAny;
    // A completed wave serves as the probe: a tick that works the pair moves it back to being
    // monitored, and a tick that skips the pair leaves the status alone.
    pair.m_status = kArbWaveComplete;
    pair.CheckLegUp();
    EXPECT_EQ(pair.m_status, c.works ? kArbBeingMonitored : kArbWaveComplete);
  }
}

TEST_F(ArbStatusTest, ACompletedWaveStartsTheNextOnce) {
  Working();
  pair.m_status = kArbWaveComplete;
  // Every figure of the wave starts away from zero, so one that the reset forgets shows up below.
  pair.m_driverSentQuantity = 1000;
  pair.m_hedgeSentQuantity = 500;
  pair.m_driverWaveQuantity = 1000;
  pair.m_hedgeWaveQuantity = 500;
  pair.m_awaitingHedgeAck = 1;
  pair.m_driverExecutedInWave = 900;
  pair.m_hedgeExecutedInWave = 400;
  pair.m_driverCancelledInWave = 100;
  pair.m_hedgeCancelledInWave = 50;
  pair.m_legUpSince = 77;
  pair.m_legUpAlerted = 1;
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    leg->m_lastSentPrice = 10;
    leg->m_lastSentQuantity = 100;
    leg->m_fxRetries = 2;
  }

  // A tick entered while another runs (a box of the first is open) does
  // nothing.
  pair.m_tickDepth = 1;
  pair.CheckLegUp();
  EXPECT_EQ(pair.m_status, kArbWaveComplete);
  // The blocked tick must leave the depth of the running one alone. Lowering it would let further
  // ticks in while the first is still open.
  EXPECT_EQ(pair.m_tickDepth, 1);

  pair.m_tickDepth = 0;
  pair.CheckLegUp();
  // The depth is back at 0 after a full tick; otherwise later ticks would be turned away.
  EXPECT_EQ(pair.m_tickDepth, 0);
  EXPECT_EQ(pair.m_status, kArbBeingMonitored);
  for (int32_t figure : {pair.m_driverSentQuantity, pair.m_hedgeSentQuantity, pair.m_driverWaveQuantity,
                         pair.m_hedgeWaveQuantity, pair.m_driverExecutedInWave, pair.m_hedgeExecutedInWave,
                         pair.m_driverCancelledInWave, pair.m_hedgeCancelledInWave}) {
    EXPECT_EQ(figure, 0);
  }
  EXPECT_EQ(pair.m_awaitingHedgeAck, 0);
  EXPECT_EQ(pair.m_legUpSince, 0);
  EXPECT_EQ(pair.m_legUpAlerted, 0);
  for (const ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    // With the last sent price and quantity cleared, the next wave is not measured against orders
    // of the finished one.
    EXPECT_EQ(leg->m_lastSentPrice, 0);
    EXPECT_EQ(leg->m_lastSentQuantity, 0);
    EXPECT_EQ(leg->m_fxRetries, 0);
  }
}

FakePairOrder WorkingOrder(const std::string &key, const std::string &side, const std::string &price,
                           int32_t quantity = 1000) {
  // Fields not set here keep the fake's defaults, which describe an acknowledged order with
  // nothing filled or pending. Callers then change just the property they are after.
  FakePairOrder order;
  order.securityKey = key;
  order.side = side;
  order.priceText = price;
  order.quantity = quantity;
  return order;
}

TEST_F(ArbStatusTest, DrivingOrdersStayOnlyWhileTheirPriceStillHolds) {
  struct Case {
    const char *name;
    bool inTheMoney;
    // Out of the money, 0 pulls the order whatever its price. With a percentage it stays if it
    // agrees with the leg price to the cent: 100.004 passes for 100.00, 100.02 does not.
    double pct;
    // With 5 the order is held to the leg price even in the money, so 100.05 is pulled although it
    // is better than the bid.
    int32_t operation;
    // When 0, an order in the money is compared with the quote: a buy may not lie below the bid
    // nor a sell above the ask, in whole cents. When 1, it must match the leg price and its
    // quantity must still fit as well.
    int32_t improve;
    int32_t side;
    std::string price;
    // Matters only to the improving rows. The order is for 1,000: 1,500 is more than was ordered,
    // and 500 is less than the 700 left after 300 filled, so both pull it. 700.9 lies between and
    // keeps it.
    double legQuantity;
    int32_t filled;
    bool cancelled;
  };
  // The leg price is 100.00; the quote 100.00 bid, 100.10 ask.
  const std::vector<Case> cases = {
      {"out of the money, no percentage", false, 0, 1, 0, '1', "100", 0, 0, true},
      {"out of the money at the leg price within the percentage", false, 1, 1, 0, '1', "100.004", 0, 0, false},
      {"out of the money off the leg price", false, 1, 1, 0, '1', "100.02", 0, 0, true},
      {"in the money at the bid", true, 0, 1, 0, '1', "100", 0, 0, false},
      {"in the money, cents agree with the bid", true, 0, 1, 0, '1', "99.996", 0, 0, false},
      {"in the money below the bid", true, 0, 1, 0, '1', "99.99", 0, 0, true},
      {"in the money above the bid", true, 0, 1, 0, '1', "100.05", 0, 0, false},
      {"selling at the ask", true, 0, 1, 0, '2', "100.10", 0, 0, false},
      {"selling above the ask", true, 0, 1, 0, '5', "100.11", 0, 0, true},
      {"selling below the ask", true, 0, 1, 0, '2', "100.05", 0, 0, false},
      {"a market order", true, 0, 1, 0, '1', "MKT", 0, 0, false},
      {"improving, off the leg price", true, 0, 1, 1, '1', "100.05", 1000, 0, true},
      {"improving, more to send than ordered", true, 0, 1, 1, '1', "100", 1500, 0, true},
      {"improving, less to send than left", true, 0, 1, 1, '1', "100", 500, 300, true},
      {"improving, the quantity holds", true, 0, 1, 1, '1', "100", 700.9, 300, false},
      {"second leg ignored, at the leg price", true, 0, 5, 0, '1', "100", 0, 0, false},
      {"second leg ignored, off the leg price", true, 0, 5, 0, '1', "100.05", 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Working();
    pair.m_inTheMoney = c.inTheMoney ? 1 : 0;
    pair.m_alwaysBidOfferMaxPct = c.pct;
    pair.m_minusDividedBy = c.operation;
    pair.m_improvePriceIfSpreadPermits = c.improve;
    // The side of the leg, not the text on the order, is what varies between '2' and '5'. Both are
    // held against the ask.
    pair.m_item1.m_side = c.side;
    // Starting values other than 0, so that clearing them after a cancel can be told from leaving
    // them alone.
    pair.m_item1.m_lastSentPrice = 100;
    pair.m_item1.m_lastSentQuantity = 1000;
    owner.legPrice1 = 100;
    owner.legQuantity1 = c.legQuantity;
    owner.cancelledOrders.clear();
    FakePairOrder order = WorkingOrder("IBM", c.side == '1' ? "BUY" : "SL", c.price);
    order.filled = c.filled;
    pair.m_item1.m_orders = {&order};

    pair.CheckLegUp();
    EXPECT_EQ(owner.cancelledOrders.size(), c.cancelled ? 1u : 0u);
    // A pulled driving order has the next one priced afresh.
    EXPECT_EQ(pair.m_item1.m_lastSentPrice, c.cancelled ? 0 : 100);
    EXPECT_EQ(pair.m_item1.m_lastSentQuantity, c.cancelled ? 0 : 1000);
  }
}

TEST_F(ArbStatusTest, OnlyAcknowledgedOrdersWithNothingPendingArePulled) {
  Working();
  pair.m_alwaysBidOfferMaxPct = 0; // every order of the leg would go
  // The first five orders each have one property that protects them: nothing left, a pending
  // quantity, a currency hedge, no acknowledgement, a cancel already asked. The last has none and
  // is the only one to go.
  FakePairOrder done = WorkingOrder("IBM", "BUY", "100");
  done.filled = 1000;
  FakePairOrder pending = WorkingOrder("IBM", "BUY", "100");
  pending.pending = 1000;
  FakePairOrder hedge = WorkingOrder("IBM", "BUY", "100");
  hedge.fxHedge = true;
  FakePairOrder unacknowledged = WorkingOrder("IBM", "BUY", "100");
  unacknowledged.acknowledged = false;
  FakePairOrder cancelling = WorkingOrder("IBM", "BUY", "100");
  cancelling.cancelRequested = true;
  FakePairOrder working = WorkingOrder("IBM", "BUY", "100");
  pair.m_item1.m_orders = {&done, &pending, &hedge, &unacknowledged, &cancelling, &working};

  pair.CheckLegUp();
  EXPECT_EQ(owner.cancelledOrders, std::vector<PairOrderView *>{&working});

  // A tick while the cancel is on its way asks nothing again.
  working.cancelRequested = true;
  owner.cancelledOrders.clear();
  pair.CheckLegUp();
  EXPECT_TRUE(owner.cancelledOrders.empty());

  // Not active: the orders are left alone.
  working.cancelRequested = false;
  pair.m_active = 0;
  // Price and percentage are unchanged, so the order would be pulled again if the pair were still
  // active.
  pair.CheckLegUp();
  EXPECT_TRUE(owner.cancelledOrders.empty());
}

TEST_F(ArbStatusTest, ADrivingLegWithoutSecurityIsBoundAndTheTickEnds) {
  Working();
  pair.m_item1.m_security = nullptr;
  pair.m_inTheMoney = 1;
  owner.legPrice1 = 100;
  // At 99 the order lies below the bid of 100 and ought to go, and the driving side is fully
  // executed. The first tick may act on neither, because it ends once the security is bound.
  FakePairOrder below = WorkingOrder("IBM", "BUY", "99");
  pair.m_item1.m_orders = {&below};
  pair.m_status = kArbOrdersSent;
  pair.m_driverWaveQuantity = 1000;
  pair.m_driverExecutedInWave = 1000;

  pair.CheckLegUp();
  EXPECT_EQ(pair.m_item1.m_security, host.securities.at("IBM").get());
  EXPECT_EQ(host.securityAsks.back(), (FakePairHost::SecurityAsk{"IBM", "B12_STA1_AAAB", 0}));
  EXPECT_TRUE(owner.cancelledOrders.empty());
  EXPECT_EQ(pair.m_legUpSince, 0); // the leg watch waits for the next tick

  pair.CheckLegUp();
  // With the security bound, the same order is now compared with the bid and pulled.
  EXPECT_EQ(owner.cancelledOrders, std::vector<PairOrderView *>{&below});
}

TEST_F(ArbStatusTest, LegUpAlertComesOnceAMinuteAfterTheDrivingSideFilled) {
  struct Case {
    const char *name;
    // Either working quantity of the hedge leg selects the milder text. Only when both are 0 does
    // the alert demand action.
    int32_t hedgeWorking;
    int32_t hedgeFxWorking;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"nothing working", 0, 0,
       "ACTION REQUIRED!  You have had a leg up in AAAB for more than one minute, and you're currently not working "
       "an order."},
      {"hedge order working", 500, 0,
       "You have had a leg up in AAAB for more than one minute.  Your arb is currently unhedged.  Possible action "
       "required."},
      {"currency hedge working", 0, 25000,
       "You have had a leg up in AAAB for more than one minute.  Your arb is currently unhedged.  Possible action "
       "required."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.errBoxes.clear();
    host.notices.clear();
    Working();
    pair.m_status = kArbOrdersSent;
    // `Working` does not touch the watch, so both marks are cleared here; otherwise the alert of
    // the row before would silence this one.
    pair.m_legUpSince = 0;
    pair.m_legUpAlerted = 0;
    pair.m_driverWaveQuantity = 1000;
    pair.m_driverExecutedInWave = 1000;
    pair.m_item2.m_workingQuantity = c.hedgeWorking;
    pair.m_item2.m_fxWorkingQuantity = c.hedgeFxWorking;
    // The start must not be 0, since 0 in `m_legUpSince` means that no watch is running.
    const plat::FileTime start = 1000 * kSecond;
    host.utcNow = start;

    // The first tick that sees the driving side filled only notes the time. Nothing is shown yet.
    pair.CheckLegUp();
    EXPECT_EQ(pair.m_legUpSince, start);
    // Exactly 60 seconds is still quiet: the limit must be passed, not just reached.
    host.utcNow = start + 60 * kSecond;
    pair.CheckLegUp();
    EXPECT_TRUE(host.errBoxes.empty());

    host.utcNow = start + 60 * kSecond + 1;
    pair.CheckLegUp();
    ASSERT_EQ(host.errBoxes.size(), 1u);
    EXPECT_EQ(host.errBoxes[0], (FakePairHost::Box{c.text, "Leg Up", 0}));
    // The same text goes out as a notice under the pair's own branch and station, besides the box
    // on screen.
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, c.text);
    EXPECT_EQ(host.notices[0].errorLevel, 2);
    EXPECT_EQ(host.notices[0].branch, "B12");
    EXPECT_EQ(host.notices[0].station, "STA1");

    // Ten minutes later the leg is still up, but the alert is not repeated within the same wave.
    host.utcNow += 600 * kSecond;
    pair.CheckLegUp();
    EXPECT_EQ(host.errBoxes.size(), 1u);
  }
}

TEST_F(ArbStatusTest, NoLegUpWatchOutsideAHalfDoneWave) {
  // Each row breaks one condition of the watch: 999 of 1,000 executed, no wave sent, a hedge of 0
  // percent, or legs entered together.
  struct Case {
    const char *name;
    int32_t status;
    int32_t executed;
    double hedgeAmount;
    int32_t together;
  };
  const std::vector<Case> cases = {
      {"driving side not filled", kArbOrdersSent, 999, 50, 2},
      {"wave not sent", kArbBeingMonitored, 1000, 50, 2},
      {"no hedge leg", kArbOrdersSent, 1000, 0, 2},
      {"legs entered together", kArbOrdersSent, 1000, 50, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Working();
    pair.m_status = c.status;
    pair.m_driverWaveQuantity = 1000;
    pair.m_driverExecutedInWave = c.executed;
    pair.m_item2.m_quantityAmount = c.hedgeAmount;
    pair.m_sellFirstBuyFirstOrTogether = c.together;
    // The clock is away from 0, so a watch started by mistake would leave a time that can be seen.
    host.utcNow = 5 * kSecond;
    pair.CheckLegUp();
    EXPECT_EQ(pair.m_legUpSince, 0);
  }
}

// ---------------------------------------------------------------- repricing

TEST_F(ArbStatusTest, PairsEnteredTogetherFollowTheSpreadOfTheirWorkingOrders) {
  struct Case {
    const char *name;
    int32_t comparison;
    // The spread of 50 equals the required 50, so the comparison decides: 4 accepts equality, 3
    // does not, and 0 switches repricing off.
    double required;
    int32_t seconds;
    int32_t status;
    bool repriced;
  };
  // Filled at the leg prices 100 and 50 the working orders make a spread
  // of 50.
  const std::vector<Case> cases = {
      {"spread permits", 4, 50, 5, kArbOrdersSent, true},
      {"spread does not permit", 3, 50, 5, kArbOrdersSent, false},
      {"no comparison", 0, 50, 5, kArbOrdersSent, false},
      {"no wait set", 4, 50, 0, kArbOrdersSent, false},
      {"no orders sent", 4, 50, 5, kArbBeingMonitored, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.priceChanges.clear();
    Working();
    pair.m_sellFirstBuyFirstOrTogether = 1;
    pair.m_minusDividedBy = 1;
    pair.m_comparison = c.comparison;
    pair.m_requiredSpread = c.required;
    pair.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = c.seconds;
    pair.m_status = c.status;
    pair.m_item2.m_priceType = 5;
    pair.m_item1.m_workingQuantity = 100;
    pair.m_item2.m_workingQuantity = 50;
    owner.legPrice1 = 100;
    owner.legPrice2 = 50;
    // Both orders were stamped at 10 seconds and have rested for 90, far more than the 5 required,
    // so their age never explains a missing change.
    host.newYorkNow = 100 * kSecond;
    FakePairOrder buying = WorkingOrder("IBM", "BUY", "99.50", 100);
    buying.timeStamp = 10 * kSecond;
    // Already at its leg price of 50, so it is left alone even when the spread permits and the buy
    // order moves from 99.50 to 100.
    FakePairOrder selling = WorkingOrder("MSFT", "SL", "50", 50);
    selling.timeStamp = 10 * kSecond;
    pair.m_item1.m_orders = {&buying};
    pair.m_item2.m_orders = {&selling};

    pair.CheckLegUp();
    std::vector<std::pair<PairOrderView *, std::string>> changes;
    if (c.repriced)
      changes.push_back({&buying, "100"});
    EXPECT_EQ(host.priceChanges, changes);
    // Legs entered together have their orders changed in place. They are not pulled the way a
    // driving order is.
    EXPECT_TRUE(owner.cancelledOrders.empty());
  }
}

TEST_F(ArbStatusTest, RepricingMovesRestedOrdersThatCanStillChange) {
  Working();
  pair.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 5;
  pair.m_item1.m_workingQuantity = 1000;
  host.newYorkNow = 100 * kSecond;
  const auto resting = [](plat::FileTime stamp, const std::string &price) {
    FakePairOrder order = WorkingOrder("IBM", "BUY", price);
    order.timeStamp = stamp;
    return order;
  };
  FakePairOrder rested = resting(90 * kSecond, "10.00");
  // At 95 seconds against a clock of 100 this one has waited exactly the 5 required, which is
  // enough. One unit later, as in the next order, is too young.
  FakePairOrder justLongEnough = resting(95 * kSecond, "10.00");
  FakePairOrder young = resting(95 * kSecond + 1, "10.00");
  // Rounds to 10.05, the new price, so there is nothing to change.
  FakePairOrder samePrice = resting(90 * kSecond, "10.054");
  // A stamp of 0 means the time is unknown. Taken as a time it would look 100 seconds old and be
  // changed.
  FakePairOrder noStamp = resting(0, "10.00");
  FakePairOrder market = resting(90 * kSecond, "MKT");
  FakePairOrder filled = resting(90 * kSecond, "10.00");
  filled.filled = 1000;
  FakePairOrder hedge = resting(90 * kSecond, "10.00");
  hedge.fxHedge = true;
  FakePairOrder changing = resting(90 * kSecond, "10.00");
  changing.priceChangeStarted = true;
  FakePairOrder pending = resting(90 * kSecond, "10.00");
  pending.pending = 100;
  FakePairOrder replaced = resting(90 * kSecond, "10.00");
  replaced.workingLinkedOrder = true;
  // The last order in the list is one that must move, which shows that a skipped order does not
  // end the pass. Changes are expected in list order.
  pair.m_item1.m_orders = {&rested, &young,    &samePrice, &noStamp,  &market,        &filled,
                           &hedge,  &changing, &pending,   &replaced, &justLongEnough};

  pair.RepriceWorkingOrders(&pair.m_item1, 10.05);
  const std::vector<std::pair<PairOrderView *, std::string>> changes = {{&rested, "10.05"}, {&justLongEnough, "10.05"}};
  EXPECT_EQ(host.priceChanges, changes);
  // The depth has to return to 0, or later repricing would be refused as nested.
  EXPECT_EQ(pair.m_repriceDepth, 0);
}

TEST_F(ArbStatusTest, RepricingNeedsAWorkingLimitLegAndAPrice) {
  struct Case {
    const char *name;
    int32_t priceType;
    int32_t working;
    double price;
    // A depth of 1 stands for a repricing already under way. The call then changes no order and
    // leaves the depth as it found it.
    int32_t depth;
  };
  const std::vector<Case> cases = {
      {"market", 1, 1000, 10.05, 0}, {"market on close", 2, 1000, 10.05, 0},    {"nothing working", 4, 0, 10.05, 0},
      {"no price", 4, 1000, 0, 0},   {"inside a repricing", 4, 1000, 10.05, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Working();
    pair.m_item1.m_priceType = c.priceType;
    pair.m_item1.m_workingQuantity = c.working;
    pair.m_repriceDepth = c.depth;
    FakePairOrder order = WorkingOrder("IBM", "BUY", "10.00");
    order.timeStamp = 1;
    host.newYorkNow = 100 * kSecond;
    pair.m_item1.m_orders = {&order};
    pair.RepriceWorkingOrders(&pair.m_item1, c.price);
    EXPECT_TRUE(host.priceChanges.empty());
    EXPECT_EQ(pair.m_repriceDepth, c.depth);
  }
  // A null leg is accepted and ignored; getting past this call is the whole check.
  pair.RepriceWorkingOrders(nullptr, 10);
}

// ---------------------------------------------------------------- figures

TEST_F(ArbStatusTest, WithinBidOfferPercentOfTheQuoteOnTheLegsSide) {
  struct Case {
    int32_t side;
    // The distance is taken from the bid when buying and from the ask when selling, limit
    // included: 101 is 1 percent off a bid of 100 and passes, 101.01 fails. 99.98 is just over 1
    // percent off an ask of 101. A percentage of 0.009 fails even at the bid itself.
    double bid, ask, pct, price;
    // The rows without a bid or a known side fit a quote of 1: 1.5 is 50 percent off it and 1.05
    // is 5 percent off. A price that is not a number is never within.
    bool within;
  };
  const std::vector<Case> cases = {
      {'1', 100, 101, 1, 101, true}, {'1', 100, 101, 1, 101.01, false}, {'1', 100, 101, 1, 99, true},
      {'2', 100, 101, 1, 102, true}, {'6', 100, 101, 1, 99.98, false},  {'1', 100, 101, 0.009, 100, false},
      {'1', 0, 101, 50, 1.5, true},  {0, 100, 101, 10, 1.05, true},     {'1', 100, 101, 1, NAN, false},
  };
  Working();
  for (const Case &c : cases) {
    ibm->bid = c.bid;
    ibm->ask = c.ask;
    pair.m_item1.m_side = c.side;
    pair.m_alwaysBidOfferMaxPct = c.pct;
    EXPECT_EQ(pair.IsWithinBidOfferPct(&pair.m_item1, c.price), c.within) << c.side << " " << c.price;
  }
  EXPECT_FALSE(pair.IsWithinBidOfferPct(nullptr, 100));
  // Without a security there is no quote to measure against, so even a price equal to the bid is
  // refused.
  pair.m_item1.m_security = nullptr;
  EXPECT_FALSE(pair.IsWithinBidOfferPct(&pair.m_item1, 100));
}

TEST_F(ArbStatusTest, LegProfitAndLossValuesTheExecutionsAtTheCurrentPrice) {
  struct Case {
    const char *name;
    int32_t side;
    // Executions are kept in two parts that are added: 600 and 400 paid for 60 and 40 shares make
    // 1,000 for 100. At 11 they are worth 1,100, a gain of 100 when bought and a loss of 100 when
    // sold.
    double moneyTotal, money;
    int32_t quantityTotal, quantity;
    // Multiplies the value of the position but not the money, which is booked in full: one
    // contract of 100 at 3 is worth 300 against 200 paid.
    int32_t contractSize;
    // Without a price the result is 0. Valuing the 100 shares at nothing would report the whole
    // 1,000 paid as a loss.
    double price;
    double result;
  };
  const std::vector<Case> cases = {
      {"bought lower", '1', 600, 400, 60, 40, 1, 11, 100},
      {"sold higher", '2', 1000, 0, 100, 0, 1, 11, -100},
      {"option contracts", '3', 0, 200, 0, 1, 100, 3, 100},
      {"no price: the money alone", '1', 0, 1000, 0, 100, 1, 0, 0},
      {"nothing executed", '1', 0, 0, 0, 0, 1, 11, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ArbItem &leg = pair.m_item1;
    FakePairSecurity &security = host.AddSecurity("IBM");
    security.last = c.price;
    leg.m_security = &security;
    leg.m_side = c.side;
    leg.m_executedMoneyTotal = c.moneyTotal;
    leg.m_executedMoney = c.money;
    leg.m_executedQuantityTotal = c.quantityTotal;
    leg.m_executedQuantity = c.quantity;
    leg.m_contractSize = c.contractSize;
    EXPECT_DOUBLE_EQ(leg.GetProfitLoss(), c.result);
  }

  // In the base currency.
  FakePairSecurity &sap = host.AddSecurity("SAP");
  sap.currency = "EUR";
  sap.last = 11;
  pair.m_item1.m_security = &sap;
  pair.m_item1.m_side = '1';
  pair.m_item1.m_executedMoneyTotal = 0;
  pair.m_item1.m_executedMoney = 1000;
  pair.m_item1.m_executedQuantityTotal = 0;
  pair.m_item1.m_executedQuantity = 100;
  pair.m_item1.m_contractSize = 1;
  // 100 bought for 1,000 and now worth 1,100 gain 100 euros, which is 125 at this rate.
  host.conversionRates[{"EUR", "USD"}] = 1.25;
  EXPECT_DOUBLE_EQ(pair.m_item1.GetProfitLoss(), 125);

  // A pence-quoted leg: its fills were booked in pounds (a hundredth of the
  // pence price), so its position is valued the same way and converted as
  // pounds. 1,000 bought at 250p, marked at 260p: 100 pounds.
  FakePairSecurity &vod = host.AddSecurity("VOD-L");
  vod.currency = "GBX";
  vod.last = 260;
  pair.m_item1.m_security = &vod;
  pair.m_item1.m_executedMoney = 0.01 * 250 * 1000;
  pair.m_item1.m_executedQuantity = 1000;
  host.conversionRates[{"GBP", "USD"}] = 1.25;
  // The pence rate is on offer too, but must not be applied to a result already in pounds: 100
  // would become 1.25 instead of 125.
  host.conversionRates[{"GBX", "USD"}] = 0.0125;
  EXPECT_NEAR(pair.m_item1.GetProfitLoss(), 125.00, 1e-9);
}

TEST_F(ArbStatusTest, CurrencyHedgeProfitAndLossIsInUnitsOfMoney) {
  ArbItem &leg = pair.m_item1;
  leg.SetSymbol("IBM_CALL_19JAN18_150"); // contract size 100: not the hedge's
  leg.m_fxSide = '1';
  leg.m_fxExecutedMoney = 11000; // 10,000 bought at 1.10
  leg.m_fxExecutedQuantity = 10000;
  // Money has been spent, yet without a price the result is 0 and not a loss of 11,000.
  EXPECT_DOUBLE_EQ(leg.GetFxProfitLoss(), 0); // no currency security: no price

  FakePairSecurity &tier6 = host.AddSecurity("EUR/USD_Tarv6", kKindCurrency);
  tier6.last = 1.12;
  FakePairSecurity &tier7 = host.AddSecurity("EUR/USD_Tarv7", kKindCurrency);
  // A price far from the other one, so the wrong choice is obvious. With both securities set,
  // `m_fxSecurity2` wins: 10,000 at 1.12 is 11,200, or 200 above the 11,000 paid.
  tier7.last = 9;
  leg.m_fxSecurity2 = &tier6;
  leg.m_fxSecurity3 = &tier7;
  EXPECT_NEAR(leg.GetFxProfitLoss(), 200, 1e-9);
  // Sold instead of bought, the same figures give the opposite sign.
  leg.m_fxSide = '2';
  leg.m_fxExecutedMoney = 11000;
  EXPECT_NEAR(leg.GetFxProfitLoss(), -200, 1e-9);
}

TEST_F(ArbStatusTest, RemainingQuantityOfEachLeg) {
  struct Case {
    const char *name;
    const char *symbol1;
    const char *symbol2;
    int32_t leg;
    // Leg 1 has 1,000 - 300 - 200 = 500 left. The hedge needs 50 percent of that, 250, plus the
    // 100 - 60 = 40 its wave still owes, so 290.
    double result;
  };
  // Leg 1 drives 1,000 with 300 executed and 200 working; leg 2 follows at
  // 50 percent with 40 left of its wave.
  const std::vector<Case> cases = {
      {"driving leg", "IBM", "MSFT", 1, 500},
      {"hedge leg", "IBM", "MSFT", 2, 40 + 250},
      {"options both", "IBM_CALL_19JAN18_150", "MSFT_PUT_19JAN18_50", 2, 290},
      {"option hedge of a stock", "IBM", "MSFT_PUT_19JAN18_50", 2, 40 + 3}, // 2.5 contracts, rounded
      {"stock hedge of an option", "IBM_CALL_19JAN18_150", "MSFT", 2, 40 + 25000},
      {"no such leg", "IBM", "MSFT", 3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The symbols decide the contract size, and the hedge is converted between the two: 250 shares
    // are 2.5 option contracts, taken as 3, while 500 option contracts stand for 50,000 shares,
    // half of which is 25,000.
    pair.m_item1.SetSymbol(c.symbol1);
    pair.m_item2.SetSymbol(c.symbol2);
    pair.m_item2.m_quantityType = 4;
    pair.m_item2.m_quantityAmount = 50;
    pair.m_totalSharesSymbol1 = 1000;
    pair.m_item1.m_executedQuantity = 300;
    pair.m_item1.m_workingQuantity = 200;
    pair.m_hedgeWaveQuantity = 100;
    pair.m_hedgeSentQuantity = 60;
    EXPECT_EQ(pair.GetRemainingQuantity(c.leg), c.result);
  }

  // Leg 2 drives when leg 1 is the percentage.
  pair.m_item1.SetSymbol("IBM");
  pair.m_item2.SetSymbol("MSFT");
  // The total of 1,000 and the 40 left of the hedge wave stay from the loop. Only the roles
  // change.
  pair.m_item1.m_quantityType = 4;
  pair.m_item1.m_quantityAmount = 50;
  pair.m_item2.m_quantityType = 3;
  pair.m_item2.m_executedQuantity = 100;
  pair.m_item2.m_workingQuantity = 0;
  // The total applies to whichever leg drives, despite the field's name: 1,000 less the 100
  // executed here.
  EXPECT_EQ(pair.GetRemainingQuantity(2), 900);
  // Half of the 900 plus the 40 still owed. Leg 1's own 300 executed and 200 working no longer
  // count, since it now follows.
  EXPECT_EQ(pair.GetRemainingQuantity(1), 40 + 450);
}

} // namespace
} // namespace qel
