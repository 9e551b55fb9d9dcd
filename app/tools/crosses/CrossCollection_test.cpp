/*
 * Drives CrossCollection, and through it CrossDuo, against a fake host that records what is sent,
 * cancelled, asked and shown. A test builds orders with Leg, feeds them to FindOrAddCross or
 * passes element text to OnCrossMessage, then compares the crosses and the host's records. Table
 * tests make a new host and collection for each case, so no id, leg or cancel carries over. The
 * fixture owns the orders, as the collection holds just pointers to them.
 */
#include "app/tools/crosses/CrossCollection.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/crosses/testing/FakeCrossHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// The defaults make a valid open buy leg of cross ST1_CAAB, and a test names just what differs.
// Designated initializers must keep the order of these fields.
struct LegSpec {
  std::string side = "BUY CROSS";
  std::string account = "A100";
  std::string group = "CAAB";
  std::string station = "ST1";
  int quantity = 1000;
  int executed = 0;
  std::string route = "NYSE";
};

class CrossModel : public ::testing::Test {
protected:
  // Both lists hold pointers, so the returned reference and the address the collection keeps stay
  // good while later legs are added to the lists.
  DotOrderImpl &Leg(const LegSpec &spec) {
    m_records.push_back(std::make_unique<OrderData>());
    m_orders.push_back(std::make_unique<DotOrderImpl>(m_records.back().get()));
    DotOrderImpl &order = *m_orders.back();
    order.SetYear(2026);
    order.SetMonth(1);
    order.SetDay(5);
    order.SetTimeNumber(93015);
    order.SetBranch("ABC");
    // The count after adding numbers the orders of a test 1, 2, 3 and so on, so two legs with the
    // same date and branch still differ.
    order.SetSequence(static_cast<int32_t>(m_orders.size()));
    order.SetSide(spec.side.c_str());
    order.SetQuantity(spec.quantity);
    order.SetSymbol("XYZ");
    order.SetTimeInForce("DAY");
    order.SetAccount(spec.account.c_str());
    order.SetExtraItemG(spec.group.c_str());
    order.SetExtraItemS(spec.station);
    order.SetRoute(spec.route.c_str());
    order.SetExecutedQuantity(spec.executed);
    return order;
  }

  // Dated 6 January, a day after the legs, so a test can tell whose date a cross took. The year is
  // given in two digits, as 26.
  static dov::RouterMessageHeader Header() {
    dov::RouterMessageHeader header;
    header.year = 26;
    header.month = 1;
    header.day = 6;
    return header;
  }

  FakeCrossHost host;
  CrossCollection crosses{&host};
  const dov::RouterMessageHeader day = Header();

private:
  // Declared before m_orders so that the orders, which point at these records, are destroyed
  // first.
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

// --- ids

TEST_F(CrossModel, TheIdCounterRestartsEachDayAndWrapsAfterTheLastId) {
  struct Case {
    const char *name;
    const char *storedDate;
    const char *storedId;
    const char *id;
    const char *storedNext;
  };
  // The fake host's day is 01/05/26. Only a stored id of the right form with that date goes on;
  // the other cases restart at CAAA. CABZ steps to CACA because the last letter wraps and carries,
  // and CZZZ wraps to CAAA with its prefix kept.
  const Case cases[] = {
      {"first id of a day", "01/04/26", "CXYZ", "CAAA", "CAAB"},
      {"same day", "01/05/26", "CABZ", "CABZ", "CACA"},
      {"last id of a day", "01/05/26", "CZZZ", "CZZZ", "CAAA"},
      {"three letters stored", "01/05/26", "CAA", "CAAA", "CAAB"},
      {"not a cross id", "01/05/26", "BAAC", "CAAA", "CAAB"},
      {"not capitals", "01/05/26", "Ca1c", "CAAA", "CAAB"},
      {"nothing stored", "", "CAAA", "CAAA", "CAAB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeCrossHost fresh;
    fresh.groupIdDate = c.storedDate;
    fresh.groupId = c.storedId;
    CrossCollection own(&fresh);
    EXPECT_EQ(own.MakeCrossID(), c.id);
    EXPECT_EQ(fresh.groupId, c.storedNext);
    EXPECT_EQ(fresh.groupIdDate, "01/05/26");
    EXPECT_TRUE(own.IsOwnGroup(c.id));
  }
}

TEST_F(CrossModel, TheCounterPassesOverIdsOfThisStationsCrosses) {
  host.groupIdDate = host.today;
  crosses.OnCrossMessage("<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CAAA\"/>", &day);
  crosses.FindOrAddCross(&Leg({.group = "CAAB"}));
  // Another station's crosses take no id of this one.
  crosses.OnCrossMessage("<Cross MTy=\"N\" Sta=\"ST2\" Grp=\"CAAC\"/>", &day);
  // CAAA is taken through an element and CAAB through an order. CAAC is free here although ST2
  // uses it, because the station is part of the key.
  EXPECT_EQ(crosses.MakeCrossID(), "CAAC");
  EXPECT_EQ(host.groupId, "CAAD");
  EXPECT_EQ(crosses.MakeCrossID(), "CAAD");
}

TEST_F(CrossModel, AFullCycleOfTakenIdsAnswersNoneAndStoresNothing) {
  host.groupIdDate = host.today;
  // Starting in mid-cycle makes the run pass CZZZ and wrap to CAAA on its way.
  host.groupId = "CMMM";
  // 26 * 26 * 26 is 17576, so these calls use up the day's ids and the next one must find none.
  for (int i = 0; i < 26 * 26 * 26; ++i)
    ASSERT_FALSE(crosses.MakeCrossID().empty()) << i;
  const int writes = host.writes;
  const std::string stored = host.groupId;
  // Begun after the filling, so that the line looked for comes from the last call.
  dov::ScopedTraceLines trace;
  EXPECT_EQ(crosses.MakeCrossID(), "");
  EXPECT_EQ(host.writes, writes);
  EXPECT_EQ(host.groupId, stored);
  EXPECT_TRUE(trace.Has("no cross ID is free"));
}

// --- orders

TEST_F(CrossModel, OnlyOrdersOfCrossGroupsMakeCrossesAndOnlyCrossSidesAreLegs) {
  EXPECT_EQ(crosses.FindOrAddCross(&Leg({.group = "BAAB"})), nullptr);
  EXPECT_EQ(crosses.FindOrAddCross(&Leg({.group = ""})), nullptr);
  EXPECT_EQ(crosses.FindOrAddCross(nullptr), nullptr);
  EXPECT_TRUE(crosses.IsEmpty());

  // A group beginning with C is enough to file a cross and give it a customer text, but the side
  // "BUY" lacks "CROSS" and adds no leg.
  CrossDuo *cross = crosses.FindOrAddCross(&Leg({.side = "BUY", .account = "A100", .group = "CAAB"}));
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->GetKey(), "ST1_CAAB");
  EXPECT_EQ(cross->GetCustomerText(), "A100");
  EXPECT_TRUE(cross->GetLegs().empty());
  EXPECT_EQ(crosses.FindCross("ST1", "CAAB"), cross);
  EXPECT_EQ(crosses.FindCross("", "CAAB"), nullptr);
  EXPECT_EQ(crosses.FindCross("ST1", ""), nullptr);
}

TEST_F(CrossModel, TheFirstLegGivesTheCrossItsFactsAndEachLegIsTakenOnce) {
  DotOrderImpl &buy = Leg({.side = "BUY CROSS", .route = "NYSE"});
  CrossDuo *cross = crosses.FindOrAddCross(&buy);
  // The same order again stands for an update; AddLeg compares addresses and does not add it
  // twice.
  crosses.FindOrAddCross(&buy);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->GetLegs().size(), 1u);
  EXPECT_EQ(cross->GetBranch(), "ABC");
  EXPECT_EQ(cross->GetStation(), "ST1");
  EXPECT_EQ(cross->GetGroup(), "CAAB");
  EXPECT_EQ(cross->GetTimeInForce(), "DAY");
  EXPECT_EQ(cross->GetSymbol(), "XYZ");
  plat::SystemTime when;
  ASSERT_TRUE(plat::FileTimeToSystemTime(cross->GetCrossTime(), when));
  EXPECT_EQ(when.wYear, 2026);
  EXPECT_EQ(when.wDay, 5);
  EXPECT_EQ(when.wHour, 9);
  EXPECT_EQ(when.wMinute, 30);
  // The legs are timed 93015, but AddLeg does not carry the 15 seconds over.
  EXPECT_EQ(when.wSecond, 0);
  // The destination follows the latest leg.
  crosses.FindOrAddCross(&Leg({.side = "SL CROSS", .account = "B200", .route = "ARCA"}));
  EXPECT_EQ(cross->GetRoute(), "ARCA");
  EXPECT_EQ(cross->GetBranch(), "ABC");
  EXPECT_EQ(cross->GetLegs().size(), 2u);
}

TEST_F(CrossModel, TheCustomerTextJoinsTheTwoSidesAccounts) {
  struct Case {
    const char *name;
    const char *buyAccount;
    const char *sellAccount;
    const char *afterBuy;
    const char *afterSell;
  };
  // The second account is joined to the first with a slash, unless both sides name the same one,
  // which then appears once.
  const Case cases[] = {
      {"two accounts", "A100", "B200", "A100", "A100/B200"},
      {"one account", "A100", "A100", "A100", "A100"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeCrossHost fresh;
    CrossCollection own(&fresh);
    CrossDuo *cross = own.FindOrAddCross(&Leg({.side = "BUY CROSS", .account = c.buyAccount}));
    EXPECT_EQ(cross->GetCustomerText(), c.afterBuy);
    own.FindOrAddCross(&Leg({.side = "SL CROSS", .account = c.sellAccount}));
    EXPECT_EQ(cross->GetCustomerText(), c.afterSell);
  }
}

TEST_F(CrossModel, AnAccountChangeOrASideUpdateReplacesOneSide) {
  CrossDuo *cross = crosses.FindOrAddCross(&Leg({.side = "BUY CROSS", .account = "A100"}));
  crosses.FindOrAddCross(&Leg({.side = "SL CROSS", .account = "B200"}));
  cross->UpdateCustomerText("C300", "SL CROSS");
  EXPECT_EQ(cross->GetCustomerText(), "A100/C300");
  // The text is rebuilt from the legs at each change, so the sell side falls back to its own B200
  // and the earlier C300 there is gone.
  cross->UpdateCustomerText("C300", "BUY CROSS");
  EXPECT_EQ(cross->GetCustomerText(), "C300/B200");
  // Without a side of either leg the legs' own accounts stand.
  cross->UpdateCustomerText("D400", "");
  EXPECT_EQ(cross->GetCustomerText(), "A100/B200");
}

// The blotter refreshes a row with the text it shows and the side "CROSS":
// the text stays as it is however often that happens.
TEST_F(CrossModel, ARefreshWithTheShownTextKeepsIt) {
  CrossDuo *cross = crosses.FindOrAddCross(&Leg({.side = "BUY CROSS", .account = "A100"}));
  // The other side's order is no leg (its side lacks "CROSS").
  crosses.FindOrAddCross(&Leg({.side = "SL", .account = "B200"}));
  ASSERT_EQ(cross->GetLegs().size(), 1u);
  // The sell order came while one leg was filed, so its account was joined to that leg's even
  // though it adds no leg itself.
  EXPECT_EQ(cross->GetCustomerText(), "A100/B200");
  // The shown text begins with "A100/", so it is kept; joined again it would grow to
  // "A100/A100/B200".
  for (int refresh = 0; refresh < 3; ++refresh)
    cross->UpdateCustomerText(cross->GetCustomerText(), kCrossKindName);
  EXPECT_EQ(cross->GetCustomerText(), "A100/B200");
  crosses.FindOrAddCross(&Leg({.side = "SL CROSS", .account = "B200"}));
  cross->UpdateCustomerText(cross->GetCustomerText(), kCrossKindName);
  EXPECT_EQ(cross->GetCustomerText(), "A100/B200");
}

TEST_F(CrossModel, DoneAndOpenFiguresFollowTheLeastFilledLeg) {
  struct Case {
    const char *name;
    std::vector<int> executed; // one leg each, quantity 1000
    int done;
    int open;
  };
  // For 400 and 600 executed the least done share is 0.4, and the least open share is 0.4 as well,
  // taken from the other leg. Without legs both figures stay at the full quantity.
  const Case cases[] = {
      {"partly done", {400, 600}, 400, 400},
      {"both done", {1000, 1000}, 1000, 0},
      {"no legs", {}, 1000, 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeCrossHost fresh;
    CrossCollection own(&fresh);
    // The quantity of the cross comes from the element; FindOrAddCross does not set it.
    own.OnCrossMessage("<Cross MTy=\"N\" Qty=\"1000\" Sta=\"ST1\" Grp=\"CAAB\"/>", &day);
    bool buy = true;
    for (const int executed : c.executed) {
      own.FindOrAddCross(&Leg({.side = buy ? "BUY CROSS" : "SL CROSS", .executed = executed}));
      buy = false;
    }
    CrossDuo *cross = own.FindCross("ST1", "CAAB");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetCrossQuanDone(), c.done);
    EXPECT_EQ(cross->GetCrossQuanOpen(), c.open);
  }
}

TEST_F(CrossModel, ALegOfQuantityZeroCountsForNothingAndIsLogged) {
  crosses.OnCrossMessage("<Cross MTy=\"N\" Qty=\"1000\" Sta=\"ST1\" Grp=\"CAAB\"/>", &day);
  CrossDuo *cross = crosses.FindOrAddCross(&Leg({.quantity = 0}));
  crosses.FindOrAddCross(&Leg({.side = "SL CROSS", .executed = 250}));
  dov::ScopedTraceLines trace;
  // The zero leg is passed over before the division, leaving 250 / 1000 of the cross's 1000 as the
  // least share.
  EXPECT_EQ(cross->GetCrossQuanDone(), 250);
  EXPECT_TRUE(trace.Has("has quantity of zero"));
  EXPECT_EQ(cross->GetExecutedTotal(), 250);
}

// --- inbound elements

TEST_F(CrossModel, AnInboundElementFilesTheCrossWithItsFigures) {
  const dov::RouterMessageHeader header = Header();
  // The x after the element must not keep it from being read, and it stays in the text handed to
  // the trace.
  const std::string text = "<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CAAB\" Qty=\"500\" Prc=\"10.25\" Tif=\"DAY\"/>x";
  EXPECT_EQ(crosses.OnCrossMessage(text, &header), 0);
  CrossDuo *cross = crosses.FindCross("ST1", "CAAB");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->GetKey(), "ST1_CAAB");
  EXPECT_EQ(cross->GetQuantity(), 500);
  EXPECT_EQ(cross->GetPriceText(), "10.25");
  EXPECT_EQ(cross->GetTimeInForce(), "DAY");
  // Day and month come from the header and the year 26 is filed as 2026, so both date forms agree.
  EXPECT_EQ(cross->GetDateNumber(), 20260106);
  EXPECT_EQ(cross->GetDateYyyymmdd(), 20260106);
  ASSERT_EQ(cross->GetAttachedEntryCount(), 1);
  EXPECT_EQ(cross->GetAttachedEntry(0)->type, 'X');
  EXPECT_EQ(host.traced, std::vector<std::string>{text});
  // A later leg joins the same cross; the element's figures stay.
  EXPECT_EQ(crosses.FindOrAddCross(&Leg({})), cross);
  EXPECT_EQ(cross->GetQuantity(), 500);
  // A later element without figures keeps them.
  EXPECT_EQ(crosses.OnCrossMessage("<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" /> x", &header), 0);
  EXPECT_EQ(cross->GetQuantity(), 500);
  EXPECT_EQ(cross->GetPriceText(), "10.25");
}

TEST_F(CrossModel, InvalidInboundElementsAreDroppedAndFileNothing) {
  const dov::RouterMessageHeader header = Header();
  // The first element lacks its group, so there is no key to file under; the second names both but
  // comes without a header.
  EXPECT_EQ(crosses.OnCrossMessage("<Cross MTy=\"N\" Sta=\"ST1\" Qty=\"500\"/>", &header), -1);
  EXPECT_EQ(crosses.OnCrossMessage("<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CAAB\"/>", nullptr), -1);
  EXPECT_TRUE(crosses.IsEmpty());
}

TEST_F(CrossModel, WithTheTraceOffNothingIsAttached) {
  host.traceOn = false;
  const dov::RouterMessageHeader header = Header();
  EXPECT_EQ(crosses.OnCrossMessage("<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CAAB\"/>", &header), 0);
  EXPECT_EQ(crosses.FindCross("ST1", "CAAB")->GetAttachedEntryCount(), 0);
}

TEST_F(CrossModel, AddCrossTakesStationAndGroupFromTheKeyAndKeepsTheFirstFiled) {
  CrossDuo *first = crosses.AddCross(std::make_unique<CrossDuo>(&crosses, "ST1_CAAE"));
  EXPECT_EQ(first->GetStation(), "ST1");
  EXPECT_EQ(first->GetGroup(), "CAAE");
  EXPECT_TRUE(crosses.IsOwnGroup("CAAE"));
  // The key is taken, so the cross filed first is answered and the second one is dropped.
  EXPECT_EQ(crosses.AddCross(std::make_unique<CrossDuo>(&crosses, "ST1_CAAE")), first);
  // Two underscores leave open where the station ends, so station and group stay empty and no own
  // group is noted.
  CrossDuo *odd = crosses.AddCross(std::make_unique<CrossDuo>(&crosses, "ST_1_CAAF"));
  EXPECT_EQ(odd->GetStation(), "");
  EXPECT_FALSE(crosses.IsOwnGroup("CAAF"));
}

TEST_F(CrossModel, AttachedEntriesKeepOnlyTheKindsADayKeeps) {
  CrossDuo *cross = crosses.AddCross(std::make_unique<CrossDuo>(&crosses, "ST1_CAAB"));
  for (const char type : {'A', 'N', 'E', 'K', 'Z', 'R', 'X', 'O'}) {
    const RouterMessageRef entry{.number = type, .type = type};
    cross->AddAttachedEntry(&entry);
  }
  cross->AddAttachedEntry(nullptr);
  cross->PurgeAttachedEntries();
  std::string kept;
  for (int32_t i = 0; i < cross->GetAttachedEntryCount(); ++i)
    kept += cross->GetAttachedEntry(i)->type;
  // N, Z and O are purged and the rest keep their order; index 5 is then one past the last entry.
  EXPECT_EQ(kept, "AEKRX");
  EXPECT_EQ(cross->GetAttachedEntry(-1), nullptr);
  EXPECT_EQ(cross->GetAttachedEntry(5), nullptr);
}

// --- cancels

TEST_F(CrossModel, ACancelSendsTheCancelElementAndCancelsTheOpenLegsOnceInTwoSeconds) {
  DotOrderImpl &buy = Leg({.side = "BUY CROSS"});
  // Executed in full, so it has nothing left to cancel.
  DotOrderImpl &sell = Leg({.side = "SL CROSS", .account = "B200", .executed = 1000});
  CrossDuo *cross = crosses.FindOrAddCross(&buy);
  crosses.FindOrAddCross(&sell);
  host.tracked.Add("ST1_CAAB", std::make_unique<PendingCross>());

  cross->CancelCross(true);
  EXPECT_EQ(host.questions, std::vector<std::string>{"Cancel cross order?"});
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].destination, "NYSE");
  EXPECT_EQ(host.sent[0].type, 'X');
  EXPECT_EQ(host.sent[0].body, "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" /> x");
  // The done sell leg is left alone.
  EXPECT_EQ(host.cancelled, std::vector<DotOrder *>{&buy});
  EXPECT_FALSE(crosses.IsCrossTracked("ST1_CAAB"));

  // One unit short of the interval the cancel is held back; at exactly the interval it goes out
  // again.
  host.now += kCrossCancelInterval - 1;
  cross->CancelCross(false);
  EXPECT_EQ(host.sent.size(), 1u);
  host.now += 1;
  cross->CancelCross(false);
  EXPECT_EQ(host.sent.size(), 2u);
  // The buy leg has its cancel pending: it is not cancelled twice.
  EXPECT_EQ(host.cancelled.size(), 1u);
}

TEST_F(CrossModel, ACancelThatCannotLeaveTellsTheUserAndLeavesTheLegs) {
  struct Case {
    const char *name;
    bool answerYes;
    bool routerLink;
    int sendResult;
    size_t sent;
    size_t errors;
  };
  // The first two cases end before anything is sent, and without a router no error is shown. A
  // failed send is recorded by the host as an attempt, brings one error and leaves the leg
  // uncancelled.
  const Case cases[] = {
      {"declined", false, true, 0, 0, 0},
      {"no router", true, false, 0, 0, 0},
      {"send failed", true, true, 2, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeCrossHost fresh;
    fresh.answerYes = c.answerYes;
    fresh.routerLink = c.routerLink;
    fresh.sendResult = c.sendResult;
    CrossCollection own(&fresh);
    CrossDuo *cross = own.FindOrAddCross(&Leg({}));
    cross->CancelCross(true);
    EXPECT_EQ(fresh.sent.size(), c.sent);
    EXPECT_EQ(fresh.errors.size(), c.errors);
    EXPECT_TRUE(fresh.cancelled.empty());
  }
  FakeCrossHost failing;
  failing.sendResult = 2;
  CrossCollection own(&failing);
  own.FindOrAddCross(&Leg({}))->CancelCross(false);
  EXPECT_EQ(failing.errors,
            std::vector<std::string>{"You are not hooked up to the server.  Error sending Cancel for Cross Order."});
}

TEST_F(CrossModel, ACrossWithoutADestinationIsCancelledAtTheQuestionMark) {
  CrossDuo *cross = crosses.FindOrAddCross(&Leg({.route = ""}));
  cross->CancelCross(false);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].destination, "?");
}

// --- tracked and abandoned crosses

TEST_F(CrossModel, TrackedCrossesAreAnsweredFromTheDocumentsBook) {
  EXPECT_FALSE(crosses.IsCrossTracked("ST1_CAAB"));
  EXPECT_FALSE(crosses.HaltCross("ST1_CAAB"));
  host.tracked.Add("ST1_CAAB", std::make_unique<PendingCross>());
  EXPECT_TRUE(crosses.IsCrossTracked("ST1_CAAB"));
  EXPECT_TRUE(crosses.HaltCross("ST1_CAAB"));
  EXPECT_FALSE(crosses.IsCrossTracked("ST1_CAAB"));
  // A host without a book is treated like one that does not track the key.
  host.hasTrackedBook = false;
  EXPECT_FALSE(crosses.HaltCross("ST1_CAAB"));
}

TEST_F(CrossModel, AnAbandonedCrossHasItsLegsCancelledNowAndOnArrival) {
  DotOrderImpl &buy = Leg({.side = "BUY CROSS"});
  crosses.FindOrAddCross(&buy);
  crosses.AbandonCross("ST1", "CAAB");
  EXPECT_EQ(host.cancelled, std::vector<DotOrder *>{&buy});
  // Its sell leg arrives later, and an update of the buy leg comes again.
  DotOrderImpl &sell = Leg({.side = "SL CROSS", .account = "B200"});
  crosses.FindOrAddCross(&sell);
  // The buy leg was asked at the abandoning, so its update must not bring a second cancel.
  crosses.FindOrAddCross(&buy);
  EXPECT_EQ(host.cancelled, (std::vector<DotOrder *>{&buy, &sell}));
  // A cross abandoned before any leg arrived.
  crosses.AbandonCross("ST1", "CAAC");
  DotOrderImpl &late = Leg({.group = "CAAC"});
  crosses.FindOrAddCross(&late);
  EXPECT_EQ(host.cancelled.back(), &late);
  // Other crosses are not touched.
  DotOrderImpl &other = Leg({.group = "CAAD"});
  crosses.FindOrAddCross(&other);
  EXPECT_EQ(host.cancelled.back(), &late);
}

TEST_F(CrossModel, ALegOfAnAbandonedCrossIsCancelledOnceWhileItsCancelIsUnanswered) {
  // With the cancel not showing as pending, the pending quantity cannot hold back a repeat; the
  // collection's own record of asked legs must.
  host.cancelShowsPending = false;
  crosses.AbandonCross("ST1", "CAAB");
  DotOrderImpl &buy = Leg({.side = "BUY CROSS"});
  // The router's copy, then its acknowledgement.
  crosses.FindOrAddCross(&buy);
  crosses.FindOrAddCross(&buy);
  crosses.AbandonCross("ST1", "CAAB");
  EXPECT_EQ(host.cancelled, std::vector<DotOrder *>{&buy});
}

} // namespace
} // namespace qel
