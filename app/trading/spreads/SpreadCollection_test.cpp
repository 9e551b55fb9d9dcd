// The spread collection over a fake station: the router's "<Spread"
// messages (applied, or refused whole), the leg orders filed by key, the
// quantities in spread units, the cancels, and the day's spread ids.
#include "app/trading/spreads/SpreadCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/trading/spreads/testing/FakeSpreadHost.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// One leg order over its own record.
struct Leg {
  // The order keeps a pointer to this record, so a test can change record fields later and the
  // order reports the new values. The defaults describe a bought IBM call that belongs to the
  // spread "S1_BAAC".
  explicit Leg(int32_t sequence) : order(&record) {
    record.branch = "B1";
    record.sequence = sequence;
    record.orderYear = 26;
    record.orderMonth = 1;
    record.orderDay = 5;
    // Read as 09:35:12; the spread's created time keeps 9 and 35 and drops the seconds.
    record.time = 93512;
    record.sideWord = "BUY";
    record.symbol = "IBM";
    record.instrument = 'C';
    record.securityKey = "IBM_CALL_16JAN26_100";
    record.account = "ACC1";
    record.timeInForce = "DAY";
    record.targetLocation = "ISE";
    // The group and station that place the order: the key is station, underscore, group, here
    // "S1_BAAC".
    record.itemG = "BAAC";
    record.itemS = "S1";
  }
  // Declared before the order, so it is constructed first and outlives the order that points at
  // it.
  OrderData record;
  DotOrderImpl order;
};

// The router date that goes with the messages under test: the year has two digits, so 26, 1, 5
// must come out as 20260105 in the spread.
dov::RouterMessageHeader Header() {
  dov::RouterMessageHeader header;
  header.year = 26;
  header.month = 1;
  header.day = 5;
  header.type = 'X';
  return header;
}

class SpreadCollectionTest : public ::testing::Test {
protected:
  int Apply(const std::string &text) { return m_spreads.OnSpreadMessage(text, Header()); }
  // Puts the order in the fake station's book only; a test still has to file it with the
  // collection. Each leg sits behind its own pointer, because the book holds addresses that must
  // stay good when the vector grows.
  Leg &AddLeg(int32_t sequence) {
    m_legs.push_back(std::make_unique<Leg>(sequence));
    m_host.Add(m_legs.back()->order);
    return *m_legs.back();
  }

  // Declared before the collection, which is built on a reference to it.
  FakeSpreadHost m_host;
  SpreadCollection m_spreads{m_host};
  std::vector<std::unique_ptr<Leg>> m_legs;
};

TEST_F(SpreadCollectionTest, MessagesMakeAndChangeTheSpreadUnderItsKey) {
  // The sign of the price gives the side: -1.25 makes the spread a "BUY", while 0.40 further down
  // makes it "SL".
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10" Prc="-1.25" Cus="ACC1" Tif="DAY" )"
                  R"(Aon="Y" XTy="2"/>)"),
            0);
  Spread *spread = m_spreads.FindByKey("S1_BAAC");
  ASSERT_NE(spread, nullptr);
  EXPECT_EQ(spread->GetQuantity(), 10);
  EXPECT_EQ(spread->GetSide(), "BUY");
  EXPECT_EQ(spread->GetBranch(), "B1");
  EXPECT_EQ(spread->Customer(), "ACC1");
  EXPECT_EQ(spread->GetTimeInForce(), "DAY");
  EXPECT_TRUE(spread->IsAllOrNone());
  EXPECT_EQ(spread->CrossType(), "2");
  // The same header date in its two forms: 20260105 with the full year, 260105 with the two-digit
  // year.
  EXPECT_EQ(spread->GetDateYyyymmdd(), 20260105);
  EXPECT_EQ(spread->GetDateNumber(), 260105);
  EXPECT_EQ(spread->AccountChange().GetDateNumber(), 20260105);
  EXPECT_EQ(spread->GetAttachedEntryCount(), 1);
  // The message also went to the station's store once, which is where the attached entry comes
  // from.
  EXPECT_EQ(m_host.traced.size(), 1u);

  // A later message under the same key changes the spread in place, so the pointer taken above
  // stays valid and an item that is left out keeps its old value.
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Prc="0.40"/>)"), 0);
  EXPECT_EQ(spread->GetSide(), "SL");
  EXPECT_EQ(spread->GetQuantity(), 10); // kept without Qty
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="12"/>)"), 0);
  EXPECT_EQ(spread->GetPriceText(), "0.40"); // kept without Prc
  EXPECT_EQ(spread->GetQuantity(), 12);
  EXPECT_EQ(m_spreads.Spreads().size(), 1u);
  // One entry for each of the three messages applied so far, whether or not it changed the
  // quantity or the price.
  EXPECT_EQ(spread->GetAttachedEntryCount(), 3);

  // A closed message store attaches nothing and still applies.
  m_host.storeOpen = false;
  ASSERT_EQ(Apply(R"(<Spread MTy="X" Brn="B1" Sta="S1" Grp="BAAC"/>)"), 0);
  EXPECT_EQ(spread->GetAttachedEntryCount(), 3);
}

TEST_F(SpreadCollectionTest, MessagesThatAreNoSpreadMessageAreRefusedWhole) {
  // The baseline that the refused messages must leave alone. Most of them name the same key with
  // Qty 5, so a message applied even in part would show as a change from 10.
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10" Prc="-1.25"/>)"), 0);
  // 64 characters, one past the bound of 63.
  const std::string longId(SpreadCollection::kMaxIdText + 1, 'S');
  // Each text breaks one rule: another element name, an element that is not closed, a required
  // item missing or empty, an MTy of another kind, a quantity that is negative, fractional,
  // trailed by a letter or too large, or a character the cancel element cannot carry. The escaped
  // quote and ampersand are refused too, so the check looks at the decoded text.
  const char *const cases[] = {
      R"(<Cross MTy="N" Brn="B1" Sta="S1" Grp="CAAC"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="5")",
      R"(<SpreadX MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread Brn="B1" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="N" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="N" Brn="B1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Qty="5"/>)",
      R"(<Spread MTy="" Brn="B1" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="C" Brn="B1" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="-5"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="5.5"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="5x"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="1000000000"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="99999999999999999999"/>)",
      R"(<Spread MTy="N" Brn="B&quot;1" Sta="S1" Grp="BAAC" Qty="5"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Cus="A&amp;B" Qty="5"/>)",
      "<Spread MTy=\"N\" Brn=\"B1\" Sta=\"S1\" Grp=\"BAAC\" Prc=\"\x01\x7f\" Qty=\"5\"/>",
  };
  for (const char *text : cases)
    EXPECT_EQ(Apply(text), -1) << text;
  // The station is 64 characters long and the group 65, the 'B' included, so the group fails on
  // its length and not on its first letter.
  const std::string tooLong[] = {
      R"(<Spread MTy="N" Brn="B1" Sta=")" + longId + R"(" Grp="BAAC"/>)",
      R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="B)" + longId + R"("/>)",
  };
  for (const std::string &text : tooLong)
    EXPECT_EQ(Apply(text), -1) << text;

  // Nothing of the refused messages stayed.
  ASSERT_EQ(m_spreads.Spreads().size(), 1u);
  Spread &spread = *m_spreads.FindByKey("S1_BAAC");
  EXPECT_EQ(spread.GetQuantity(), 10);
  EXPECT_EQ(spread.GetPriceText(), "-1.25");
  EXPECT_EQ(spread.GetBranch(), "B1");
  EXPECT_EQ(spread.Customer(), "");
  // Only the baseline reached the message store; a refused message is not recorded there either.
  EXPECT_EQ(m_host.traced.size(), 1u);
}

// With no message to give the terms, the first leg supplies branch, customer, time in force,
// all-or-none, route and symbol.
TEST_F(SpreadCollectionTest, ALegBeforeAnyMessageMakesTheSpreadFromTheLeg) {
  Leg &leg = AddLeg(7);
  // Set before filing, since filing is the moment the spread copies its terms from the leg.
  leg.record.timeInForce = "GTC";
  leg.record.allOrNone = true;
  Spread *spread = m_spreads.FileLegOrder(leg.order);
  ASSERT_NE(spread, nullptr);
  EXPECT_EQ(spread->GetKey(), "S1_BAAC");
  EXPECT_EQ(spread->GetBranch(), "B1");
  EXPECT_EQ(spread->Customer(), "ACC1");
  EXPECT_EQ(spread->Group(), "BAAC");
  EXPECT_EQ(spread->Station(), "S1");
  EXPECT_EQ(spread->GetTimeInForce(), "GTC");
  EXPECT_TRUE(spread->IsAllOrNone());
  EXPECT_EQ(spread->GetRoute(), "ISE");
  EXPECT_EQ(spread->GetSymbol(), "IBM");
  // An option leg appears under its security key, while the spread's own symbol is the
  // underlying's.
  EXPECT_EQ(spread->LegSymbols(), "IBM_CALL_16JAN26_100");
  // The created time is a file time; it is split into calendar fields so that the leg's date and
  // time can be checked one by one.
  plat::SystemTime created{};
  ASSERT_TRUE(plat::FileTimeToSystemTime(static_cast<plat::FileTime>(spread->CreatedTime()), created));
  EXPECT_EQ(created.wYear, 2026);
  EXPECT_EQ(created.wHour, 9);
  EXPECT_EQ(created.wMinute, 35);
  EXPECT_EQ(created.wSecond, 0);

  // Filed again (a change of the order): one leg still.
  EXPECT_EQ(m_spreads.FileLegOrder(leg.order), spread);
  EXPECT_EQ(spread->LegCount(), 1u);
  EXPECT_EQ(spread->LegSymbols(), "IBM_CALL_16JAN26_100");

  // A stock leg joins the symbols; the last leg names the underlying.
  Leg &stock = AddLeg(8);
  // Without a security key the stock leg is listed by its plain symbol, joined to the first leg
  // with a slash.
  stock.record.instrument = 'S';
  stock.record.symbol = "IBMX";
  stock.record.securityKey.clear();
  m_spreads.FileLegOrder(stock.order);
  EXPECT_EQ(spread->LegSymbols(), "IBM_CALL_16JAN26_100/IBMX");
  spread->UpdateUnderlyingSymbol();
  EXPECT_EQ(spread->GetSymbol(), "IBMX");
}

TEST_F(SpreadCollectionTest, OrdersThatAreNoLegsAreIgnored) {
  struct Case {
    const char *group;
    // The group must begin with 'B' and both ids must be present and fit for a key; a quote or a
    // '<' in either one rules the order out.
    const char *station;
  } cases[] = {{"", "S1"}, {"AAAC", "S1"}, {"CAAC", "S1"}, {"BAAC", ""}, {"BA\"C", "S1"}, {"BAAC", "S<1"}};
  int sequence = 1;
  for (const Case &c : cases) {
    Leg &leg = AddLeg(sequence++);
    leg.record.itemG = c.group;
    leg.record.itemS = c.station;
    EXPECT_EQ(m_spreads.FileLegOrder(leg.order), nullptr) << c.group << " " << c.station;
  }
  // A refused order must not leave an empty spread behind.
  EXPECT_TRUE(m_spreads.Empty());
}

// The "SC-" item decides which side a leg describes: 1 fills customer and branch, 2 fills the
// contra customer and contra branch, 3 fills neither. The first leg of a side wins, so the fourth
// case, which counts as side 1, cannot replace "FIRST".
TEST_F(SpreadCollectionTest, TheSideItemSplitsTheSpreadAndItsContraSide) {
  struct Case {
    const char *item; // the "SC-" item, or none
    const char *account;
    const char *branch;
  } cases[] = {
      {"SC-1A", "FIRST", "B1"},
      {"SC-2A", "CONTRA", "B2"},
      {"SC-3A", "NEITHER", "B3"},
      {"SC-2AB", "LONGITEM", "B4"}, // another length: side 1, but side 1 is taken
  };
  int sequence = 1;
  for (const Case &c : cases) {
    Leg &leg = AddLeg(sequence++);
    leg.record.customerExtra = std::string("G-BAAC ") + c.item;
    leg.record.account = c.account;
    leg.record.branch = c.branch;
    ASSERT_NE(m_spreads.FileLegOrder(leg.order), nullptr) << c.item;
  }
  Spread &spread = *m_spreads.FindByKey("S1_BAAC");
  EXPECT_EQ(spread.Customer(), "FIRST");
  EXPECT_EQ(spread.GetBranch(), "B1");
  EXPECT_EQ(spread.ContraCustomer(), "CONTRA");
  EXPECT_EQ(spread.ContraBranch(), "B2");
  // Legs that set no side are still filed, so all four count.
  EXPECT_EQ(spread.LegCount(), 4u);
}

// Ticketed again, the spread hands the ticket its terms and each leg's
// series, side, quantity, open/close and items.
TEST_F(SpreadCollectionTest, TheTicketTermsCarryTheSpreadAndItsLegs) {
  // The message comes first and its terms hold: Tif is "IOC" here and stays so in the ticket,
  // although both legs filed afterwards say "DAY".
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="5" Prc="-1.25" Cus="ACC1" Tif="IOC" )"
                  R"(Aon="Y" XTy="2"/>)"),
            0);
  Leg &bought = AddLeg(1);
  bought.record.quantity = 10;
  bought.record.customerExtra = "G-BAAC SC-1A";
  Leg &sold = AddLeg(2);
  sold.record.quantity = 5;
  sold.record.sideWord = "SL CROSS";
  sold.record.securityKey = "IBM_CALL_16JAN26_110";
  sold.record.customerExtra = "G-BAAC SC-2A";
  // Open or close is set through the order here and not in the record.
  sold.order.SetOpenClose('C');
  Spread &spread = *m_spreads.FileLegOrder(bought.order);
  m_spreads.FileLegOrder(sold.order);
  const SpreadTicketSpread terms = spread.TicketTerms();
  EXPECT_EQ(terms.quantity, 5);
  EXPECT_EQ(terms.branch, "B1");
  EXPECT_EQ(terms.priceText, "-1.25");
  EXPECT_EQ(terms.customer, "ACC1");
  EXPECT_EQ(terms.timeInForce, "IOC");
  EXPECT_EQ(terms.allOrNone, spread.IsAllOrNone());
  EXPECT_EQ(terms.crossType, "2");
  // The message carries no route, so the destination comes from the legs.
  EXPECT_EQ(terms.destination, "ISE");
  EXPECT_EQ(terms.underlying, "IBM");
  ASSERT_EQ(terms.legs.size(), 2u);
  EXPECT_EQ(terms.legs[0].symbol, "IBM_CALL_16JAN26_100");
  // The leg quantities are the orders' own, 10 and 5, not ratios to the spread quantity of 5.
  EXPECT_EQ(terms.legs[0].quantity, 10);
  EXPECT_EQ(terms.legs[1].symbol, "IBM_CALL_16JAN26_110");
  EXPECT_EQ(terms.legs[1].sideText, "SL CROSS");
  EXPECT_EQ(terms.legs[1].openClose, 'C');
  EXPECT_EQ(terms.legs[1].customerExtra, "G-BAAC SC-2A");
}

TEST_F(SpreadCollectionTest, QuantitiesInSpreadUnitsFollowTheSmallestLegFraction) {
  struct LegFigures {
    int32_t quantity, executed, cancelled;
  };
  struct Case {
    const char *name;
    std::vector<LegFigures> legs;
    int32_t executed, leaves, cancelled;
  } cases[] = {
      {"one to two", {{10, 4, 0}, {20, 8, 0}}, 4, 6, 0},
      {"smaller fraction", {{10, 7, 0}, {10, 3, 0}}, 3, 3, 4},
      {"smaller fraction, legs swapped", {{10, 3, 0}, {10, 7, 0}}, 3, 3, 4},
      {"half rounds up, nothing cancelled below 0", {{20, 1, 0}, {20, 1, 0}}, 1, 10, 0},
      {"cancelled legs", {{10, 2, 8}, {10, 2, 8}}, 2, 0, 8},
      {"no legs yet: all open", {}, 0, 10, 0},
      {"legs of no quantity count as none", {{0, 0, 0}}, 0, 10, 0},
  };
  for (const Case &c : cases) {
    // A new collection for each case, because they all use the key "S1_BAAC" and would otherwise
    // gather the legs of the cases before.
    SpreadCollection spreads(m_host);
    ASSERT_EQ(spreads.OnSpreadMessage(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10"/>)", Header()), 0);
    int32_t sequence = 100;
    for (const LegFigures &f : c.legs) {
      Leg &leg = AddLeg(sequence++);
      leg.record.quantity = f.quantity;
      leg.record.executed = f.executed;
      leg.record.cancelled = f.cancelled;
      spreads.FileLegOrder(leg.order);
    }
    Spread &spread = *spreads.FindByKey("S1_BAAC");
    EXPECT_EQ(spread.GetExecutedQuantity(), c.executed) << c.name;
    EXPECT_EQ(spread.GetLeavesQuantity(), c.leaves) << c.name;
    EXPECT_EQ(spread.GetCanceledQuantity(), c.cancelled) << c.name;
  }
}

TEST_F(SpreadCollectionTest, TotalsAndNetPriceComeFromTheLegs) {
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10"/>)"), 0);
  Leg &bought = AddLeg(1);
  bought.record.quantity = 10;
  Leg &sold = AddLeg(2);
  sold.record.quantity = 10;
  sold.record.sideWord = "SELL";
  Spread &spread = *m_spreads.FileLegOrder(bought.order);
  m_spreads.FileLegOrder(sold.order);
  // False reports that no total moved: the 20 still open were already counted when the two legs
  // were filed.
  EXPECT_FALSE(spread.UpdateTotals());
  EXPECT_EQ(spread.LegLeaves(), 20);

  // The fills are written straight into the records, so the spread's totals change only once
  // UpdateTotals reads the legs again.
  bought.record.executed = 10;
  bought.record.averagePrice = 2.0;
  sold.record.executed = 10;
  sold.record.averagePrice = 0.75;
  EXPECT_TRUE(spread.UpdateTotals());
  EXPECT_EQ(spread.LegExecuted(), 20);
  EXPECT_EQ(spread.LegLeaves(), 0);
  EXPECT_DOUBLE_EQ(spread.NetPrice(), -1.25); // (0.75 - 2.00) x 10 over 10 spreads
  EXPECT_NE(spread.UpdatedTime(), 0);
  // Closed because no leg has an open balance left.
  EXPECT_TRUE(spread.IsClosed());
  EXPECT_TRUE(spread.AnyLegHasAccount("ACC1"));
  EXPECT_FALSE(spread.AnyLegHasAccount("ACC2"));
}

TEST_F(SpreadCollectionTest, LegsAreHeldByKeyAndALegGoneFromTheBookIsNotRead) {
  Leg &first = AddLeg(1);
  first.record.quantity = 10;
  Leg &second = AddLeg(2);
  second.record.quantity = 10;
  Spread &spread = *m_spreads.FileLegOrder(first.order);
  m_spreads.FileLegOrder(second.order);
  ASSERT_EQ(spread.Legs().size(), 2u);

  // The spread looks its legs up in the station's book on each call, so an order that has left the
  // book drops out without the spread being told.
  m_host.orders.erase(second.order.GetOrderKey());
  EXPECT_EQ(spread.Legs(), std::vector<DotOrder *>{&first.order});
  // True, because the open total fell from 20 to 10 with the second leg gone.
  EXPECT_TRUE(spread.UpdateTotals());
  EXPECT_EQ(spread.LegLeaves(), 10);

  // Another order under the leg's key is not the leg.
  Leg stranger(1);
  m_host.orders[first.order.GetOrderKey()] = &stranger.order;
  EXPECT_TRUE(spread.Legs().empty());
  // A spread with no leg to read does not count as closed, although nothing in it is open.
  EXPECT_FALSE(spread.IsClosed());
}

TEST_F(SpreadCollectionTest, CancelsGoToOpenLegsWithoutACancelPending) {
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10"/>)"), 0);
  // The flag says whether the leg should get a cancel. The second leg is fully executed, and the
  // third has 10 - 2 = 8 open with all 8 already pending, so only the first and the fourth
  // qualify.
  struct LegState {
    int32_t quantity, executed, pendingCancel;
    bool cancelled;
  } legs[] = {{10, 0, 0, true}, {10, 10, 0, false}, {10, 2, 8, false}, {10, 0, 0, true}};
  std::vector<std::string> expected;
  int32_t sequence = 1;
  for (const LegState &state : legs) {
    Leg &leg = AddLeg(sequence++);
    leg.record.quantity = state.quantity;
    leg.record.executed = state.executed;
    leg.record.pendingCancel = state.pendingCancel;
    m_spreads.FileLegOrder(leg.order);
    if (state.cancelled)
      expected.push_back(leg.order.GetOrderKey());
  }
  // The comparison is exact, so the text that follows the element is part of what is expected.
  EXPECT_EQ(m_spreads.BuildCancelMessage("S1_BAAC"), R"(<Spread MTy="X" Brn="B1" Sta="S1" Grp="BAAC" /> x)");
  EXPECT_EQ(m_spreads.BuildCancelMessage("S1_BAAD"), "");
  m_spreads.CancelLegs("S1_BAAC");
  // The cancels go out in the order in which the legs were filed.
  EXPECT_EQ(m_host.cancelled, expected);

  // A rejected cancel forgets the pending cancels.
  ASSERT_EQ(Apply(R"(<Spread MTy="XR" Brn="B1" Sta="S1" Grp="BAAC" Txt="too late"/>)"), 0);
  // The third leg's 8 pending are back to 0, which makes its balance open to a new cancel.
  EXPECT_EQ(m_legs[2]->record.pendingCancel, 0);
}

TEST_F(SpreadCollectionTest, TheBookFindsSpreadsByStationAndGroup) {
  ASSERT_EQ(Apply(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10"/>)"), 0);
  const std::optional<SpreadFacts> facts = m_spreads.FindSpread("B1", "S1", "BAAC");
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->key, "S1_BAAC");
  EXPECT_EQ(facts->destination, ""); // no leg yet: the senders use "?"
  // The spread's own names, which its cancel carries.
  EXPECT_EQ(facts->branch, "B1");
  EXPECT_EQ(facts->station, "S1");
  EXPECT_EQ(facts->groupId, "BAAC");
  // Station and group must both match and neither may be empty.
  EXPECT_FALSE(m_spreads.FindSpread("B1", "S2", "BAAC"));
  EXPECT_FALSE(m_spreads.FindSpread("B1", "", "BAAC"));
  EXPECT_FALSE(m_spreads.FindSpread("B1", "S1", ""));
  EXPECT_EQ(m_spreads.Find("S1", "BAAC"), m_spreads.FindByKey("S1_BAAC"));

  AddLeg(1);
  // The route by which new and changed orders arrive; it files the leg just as FileLegOrder does.
  m_spreads.AddLegOrder(m_legs[0]->order);
  // The branch is not part of the key, so an empty one still finds the spread. Destination and
  // symbol are now known from the leg.
  EXPECT_EQ(m_spreads.FindSpread("", "S1", "BAAC")->destination, "ISE");
  EXPECT_EQ(m_spreads.FindSpread("", "S1", "BAAC")->symbol, "IBM");
}

TEST_F(SpreadCollectionTest, InsertKeepsTheFirstSpreadOfAKeyAndNotesOwnGroups) {
  // The key is split at the underscore into station and group. The fake station is "S1", so this
  // group counts as its own, and "BAAG" of station "S2" does not.
  Spread *first = m_spreads.Insert(std::make_unique<Spread>(m_host, "S1_BAAF"));
  EXPECT_EQ(first->Station(), "S1");
  EXPECT_EQ(first->Group(), "BAAF");
  // The second spread of the key is dropped and the caller gets the one already filed, so callers
  // must go on with the returned pointer.
  EXPECT_EQ(m_spreads.Insert(std::make_unique<Spread>(m_host, "S1_BAAF")), first);
  EXPECT_TRUE(m_spreads.IsOwnGroupId("BAAF"));
  m_spreads.Insert(std::make_unique<Spread>(m_host, "S2_BAAG"));
  EXPECT_FALSE(m_spreads.IsOwnGroupId("BAAG"));
  // A key of three parts fills nothing.
  Spread *odd = m_spreads.Insert(std::make_unique<Spread>(m_host, "S_1_BAAH"));
  EXPECT_EQ(odd->Station(), "");
  // The key that could not be split is still filed; only its station and group stay empty.
  EXPECT_EQ(m_spreads.Spreads().size(), 3u);
}

TEST_F(SpreadCollectionTest, AttachedEntriesKeepTheDaysKindsWhenPurged) {
  // Stands outside any collection and has had no message or leg, which is why its side is "SPREAD"
  // and its dates are 0 below.
  Spread spread(m_host, "S1_BAAC");
  for (char type : {'A', 'N', 'E', 'K', 'Q', 'R', 'X', '\0'}) {
    const RouterMessageRef entry = MakeRouterMessageRef(spread.GetAttachedEntryCount(), type, "text");
    spread.AddAttachedEntry(&entry);
  }
  // A null entry is ignored and does not count.
  spread.AddAttachedEntry(nullptr);
  spread.PurgeAttachedEntries();
  std::string kept;
  for (int32_t i = 0; i < spread.GetAttachedEntryCount(); ++i)
    kept += spread.GetAttachedEntry(i)->type;
  // 'N', 'Q' and the entry without a type are purged; the rest keep their order.
  EXPECT_EQ(kept, "AEKRX");
  EXPECT_EQ(spread.GetAttachedEntry(-1), nullptr);
  // Five entries remain, so index 5 is the first past the end; it gives null, as a negative index
  // does.
  EXPECT_EQ(spread.GetAttachedEntry(5), nullptr);
  EXPECT_EQ(spread.GetInstrumentLetter(), 'M');
  EXPECT_EQ(spread.GetSide(), "SPREAD");
  EXPECT_EQ(spread.GetDateYyyymmdd(), 0);
  EXPECT_EQ(spread.AccountChange().GetDateNumber(), 0);
}

// Runs the id series against settings in a temporary directory and a fixed clock. The clock is
// declared before the scope that installs it, so it is still there when the scope ends.
class SpreadIdTest : public ::testing::Test {
protected:
  static void Store(const std::string &date, const std::string &id) {
    dov::WriteIniString(kSpreadIdSection, "GroupIDDate", date);
    dov::WriteIniString(kSpreadIdSection, "GroupID", id);
  }
  // The "?" default tells a setting that was never written from one that is empty.
  static std::string Stored(const char *key) { return dov::GetIniString(kSpreadIdSection, key, "?"); }

  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock; // local date 01/05/26
  plat::ScopedClock m_scoped{m_clock};
  const std::string m_today = "01/05/26";
  FakeSpreadHost m_host;
  SpreadCollection m_spreads{m_host};
};

TEST_F(SpreadIdTest, TheStoredIdIsTheNextOneAndRestartsEachDay) {
  // With nothing stored the series starts at "BAAA", and the id after it is written back at once.
  EXPECT_EQ(m_spreads.MakeSpreadID(), "BAAA");
  EXPECT_EQ(Stored("GroupID"), "BAAB");
  EXPECT_EQ(Stored("GroupIDDate"), m_today);
  EXPECT_EQ(m_spreads.MakeSpreadID(), "BAAB");
  EXPECT_TRUE(m_spreads.IsOwnGroupId("BAAB"));

  // Stands for a program start: it knows no own group ids, so only the stored date and id can
  // carry the series on.
  SpreadCollection restarted(m_host);
  // An id stored on another day is not continued, whatever it is.
  Store("01/04/26", "BKQZ");
  EXPECT_EQ(restarted.MakeSpreadID(), "BAAA");
  Store(m_today, "BAZZ");
  EXPECT_EQ(restarted.MakeSpreadID(), "BAZZ");
  // The letters carry like digits: after "BAZZ" both Z's return to A and the second letter moves
  // up to B.
  EXPECT_EQ(Stored("GroupID"), "BBAA");
}

TEST_F(SpreadIdTest, OwnGroupIdsArePassedOver) {
  m_spreads.Insert(std::make_unique<Spread>(m_host, "S1_BAAA"));
  m_spreads.Insert(std::make_unique<Spread>(m_host, "S1_BAAB"));
  m_spreads.Insert(std::make_unique<Spread>(m_host, "S9_BAAC")); // another station's
  Store(m_today, "BAAA");
  // "BAAA" and "BAAB" are taken by this station's own spreads. "BAAC" is in use too, but by
  // station "S9", so it is free here.
  EXPECT_EQ(m_spreads.MakeSpreadID(), "BAAC");
  EXPECT_EQ(Stored("GroupID"), "BAAD");
}

// "BZZZ" marks the end of the day's series: once it is the next id, the answer is empty until the
// date changes. When own ids push the search that far, as from "BZZX", the stored id stays as it
// was. A stored id of the wrong form starts the series again.
TEST_F(SpreadIdTest, TheLastIdIsNeverHandedOutAndTheSeriesNeverWraps) {
  struct Case {
    const char *date;
    const char *stored;
    std::vector<std::string> own;
    const char *id;
    const char *storedAfter;
  } cases[] = {
      {"01/05/26", "BZZY", {}, "BZZY", "BZZZ"},
      {"01/05/26", "BZZZ", {}, "", "BZZZ"},
      {"01/05/26", "BZZX", {"BZZX", "BZZY"}, "", "BZZX"},
      {"01/04/26", "BZZZ", {}, "BAAA", "BAAB"},
      {"01/05/26", "BAB", {}, "BAAA", "BAAB"},   // not four letters
      {"01/05/26", "CAAF", {}, "BAAA", "BAAB"},  // another series
      {"01/05/26", "Baa1", {}, "BAAA", "BAAB"},  // not capitals
      {"01/05/26", "BAAAA", {}, "BAAA", "BAAB"}, // five letters
  };
  for (const Case &c : cases) {
    // A new collection for each case, so that own ids noted in one do not carry over to the next.
    SpreadCollection spreads(m_host);
    for (const std::string &id : c.own)
      spreads.Insert(std::make_unique<Spread>(m_host, "S1_" + id));
    Store(c.date, c.stored);
    EXPECT_EQ(spreads.MakeSpreadID(), c.id) << c.date << " " << c.stored;
    EXPECT_EQ(Stored("GroupID"), c.storedAfter) << c.date << " " << c.stored;
  }
}

} // namespace
} // namespace qel
