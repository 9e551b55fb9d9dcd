/*
 * Exercises the import's credit check, its quote refusals and its whole-cross send against
 * in-memory fakes. One fake stands for the station: it answers quotes, customers and credit, and
 * records legs, notices and boxes. The other hands out cross ids and records the cross elements
 * and cancels, so it is passed both as id source and as sender. A test loads the fakes' answers,
 * makes the call, then reads back what was recorded. The sends here run without a prior credit
 * check, and the sweep rule is tested through its two plain functions.
 */
#include "app/tools/crosses/CrossImportSend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/testing/FakeCrossImportStation.h"
#include "app/tools/crosses/testing/FakeCrossView.h"

namespace qel {

namespace {

using FakeImportPorts = FakeCrossImportStation;

// A plain cross that each test alters only where its case needs it. The type number stays at its
// default, and the price of 10 is what the quotes in the tests are set around.
CrossImportRow ImportRow(const std::string &buy, const std::string &sell, const std::string &price = "10") {
  CrossImportRow row;
  row.quantity = 100;
  row.instruction = "CROSS";
  row.buySide = "BUY CROSS";
  row.sellSide = "SL CROSS";
  row.symbol = "IBM";
  row.price = price;
  row.buyCustomer = buy;
  row.sellCustomer = sell;
  row.route = "XCBSX";
  row.buyBranch = "BR1";
  row.sellBranch = "BR2";
  return row;
}

// B's code 0 is a refusal and C's -1 only a warning, yet the answer is false for the whole list:
// one refusal outweighs the other customers.
TEST(CrossImportCreditTest, OneRefusedCustomerStopsTheWholeImport) {
  FakeImportPorts ports;
  ports.server.codes = {{"B", 0}, {"C", -1}};
  // A has flags of its own, so it is asked with 0x10 where B and C get 0x3. The 0x40 is added for
  // A and B, the customers of the MKT row, and not for C, whose only row has a price.
  ports.server.ownFlags = {{"A", 0x10}};
  const std::vector<CrossImportRow> rows = {ImportRow("A", "B", "MKT"), ImportRow("C", "A")};
  EXPECT_FALSE(CheckCrossImportCredit(rows, ports));

  // Each customer once, in order, over the batch of all four orders.
  EXPECT_EQ(ports.server.askedFlags,
            (std::map<std::string, uint32_t>{{"A", 0x10 | 0x40}, {"B", 0x3 | 0x40}, {"C", 0x3}}));
  EXPECT_EQ(ports.server.batchSizes, (std::vector<size_t>{4, 4, 4}));
  // Two notices show that the check goes on to C after B is refused.
  ASSERT_EQ(ports.notices.size(), 2u);
  EXPECT_EQ(ports.notices[0].text, "Tarv6 (QEL) IMPORT ORDER Credit Check Error: limit of B.");
  EXPECT_EQ(ports.notices[0].customer, "B");
  EXPECT_EQ(ports.notices[0].errorLevel, 1);
  EXPECT_EQ(ports.notices[1].text, "Tarv6 (QEL) IMPORT ORDER Credit Check: limit of C.");
  // Only the refusal opens a box of its own; C's warning stays a notice, and the closing box names
  // B alone.
  EXPECT_EQ(ports.boxes,
            (std::vector<std::string>{
                "Tarv6 (QEL) IMPORT ORDER Credit Check Error: limit of B.",
                "Tarv6 (QEL) IMPORT ORDER Credit Check\n\nThe following customer(s) exceeded or will exceed their "
                "credit limit, or are approaching their limit and have at least one order for which we could not get "
                "a quote.\nB\n\nNo orders in this import will be sent"}));
}

TEST(CrossImportCreditTest, TheGateRefusesUnlessTheSessionIsUpOrTheDeskChecksLocally) {
  struct Case {
    const char *what;
    bool houseDesk;
    bool noProcessor;
    bool connected;
    int localCode;
    bool passes;
    bool reported;
  };
  // The first two cases refuse because the desk is not the house desk, whatever the local code
  // says. The last three turn on the local code: 1 and -2 pass, 3 refuses.
  const std::vector<Case> cases = {
      {"no processor", false, true, true, 1, false, true},
      {"session down", false, false, false, 1, false, true},
      {"desk, session down, local pass", true, false, false, 1, true, false},
      {"desk, no processor, local pass", true, true, false, -2, true, false},
      {"desk, session down, local refusal", true, false, false, 3, false, false},
  };
  for (const Case &c : cases) {
    FakeImportPorts ports;
    ports.houseDesk = c.houseDesk;
    ports.noProcessor = c.noProcessor;
    ports.server.connected = c.connected;
    ports.local["A"] = {c.localCode, "local"};
    EXPECT_EQ(CheckCrossImportCredit({ImportRow("A", "B")}, ports), c.passes) << c.what;
    EXPECT_EQ(ports.downs, c.reported ? std::vector<std::string>{kCrossImportGateText} : std::vector<std::string>{})
        << c.what;
    // In none of these cases may a batch reach the server, even when the local check lets the rows
    // go.
    EXPECT_TRUE(ports.server.batchSizes.empty()) << c.what;
  }
}

TEST(CrossImportSendTest, EachRowIsSentAsAWholeCrossWithItsLegsBuilt) {
  FakeImportPorts ports;
  ports.quotes["IBM"] = {.bid = 9.9, .ask = 10.2, .midpoint = 10.05, .last = 10};
  ports.customers["A"] = {.account = "A", .clearingFirm = "CLR", .capacity = 'P'};
  FakeCrossView view;
  view.ids = {"CAAA", "CAAB"};
  CrossImportRow sweep = ImportRow("A", "B", "10");
  // The price 10 is below the midpoint 10.05, so the sell leg gets CB-S and the buy leg CB-T.
  sweep.typeNumber = 2; // Sweep, below the midpoint: the sell side sweeps
  sweep.settlement = "next day";
  // Capacity for the sell leg; the buy leg has none on the row and takes P from A's customer
  // record.
  sweep.contraCapacity = "P";
  sweep.infoSourceBuy = "Chat";
  CrossImportRow qualified = ImportRow("B", "A", "10.1");
  qualified.typeNumber = 4;
  qualified.ourCapacity = "A";
  const CrossImportSendResult result = SendCrossImportRows({sweep, qualified}, ports, view, view);
  EXPECT_EQ(result.sent, 2);
  EXPECT_EQ(result.sentRows, (std::vector<size_t>{0, 1}));
  EXPECT_FALSE(result.endedEarly);

  ASSERT_EQ(view.elements.size(), 2u);
  EXPECT_EQ(view.elements[0].destination, "XCBSX");
  EXPECT_EQ(
      view.elements[0].element,
      "<Cross MTy=\"N\" Qty=\"100\" Prc=\"10\" BrnBuy=\"BR1\" BrnSl=\"BR2\" CusBuy=\"A\" CusSl=\"B\" Trd=\"TRD1\" "
      "Sta=\"STA1\" Grp=\"CAAA\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  ASSERT_EQ(ports.legs.size(), 4u);
  const auto &buy = ports.legs[0];
  EXPECT_EQ(buy.side, "BUY CROSS");
  EXPECT_EQ(buy.extra, "CB-T");
  EXPECT_EQ(buy.group, "CAAA");
  EXPECT_EQ(buy.capacity, 'P');
  EXPECT_EQ(buy.deliverTo, "CLR");
  EXPECT_EQ(buy.settlement, "next");
  EXPECT_EQ(buy.args.route, "XCBSX");
  // Credit is settled for the whole import before the send, so a leg does not ask again.
  EXPECT_FALSE(buy.args.creditCheck);
  EXPECT_EQ(buy.args.infoSource, "Chat");
  const auto &sell = ports.legs[1];
  EXPECT_EQ(sell.side, "SL CROSS");
  EXPECT_EQ(sell.customer, "B");
  EXPECT_EQ(sell.branch, "BR2");
  EXPECT_EQ(sell.extra, "CB-S");
  // B has no clearing firm set up here, unlike A, whose leg is delivered to CLR.
  EXPECT_EQ(sell.deliverTo, "FRM");
  EXPECT_EQ(sell.capacity, 'P');
  // A Qualified cross: its code on both legs; our capacity overrides the record's.
  EXPECT_EQ(ports.legs[2].extra, "CB-Q");
  EXPECT_EQ(ports.legs[2].capacity, 'A');
  EXPECT_EQ(ports.legs[3].extra, "CB-Q");
  // The sell customer is now A and the row gives no contra capacity, so the P comes from A's
  // record.
  EXPECT_EQ(ports.legs[3].capacity, 'P');
}

TEST(CrossImportSendTest, SweepLegsFollowThePriceAgainstTheMidpoint) {
  struct Case {
    const char *instruction;
    const char *sellSide;
    const char *price;
    bool quote;
    const char *buyExtra;
    const char *sellExtra;
  };
  // A price equal to the midpoint is not below it, so 10.05 sweeps on the buy side. A short sell
  // leg sweeps like a plain sell. Without a quote the side is 0, which gives the same items as a
  // buy sweep.
  const std::vector<Case> cases = {
      {"CROSS", "SL CROSS", "10", true, "CB-T", "CB-S"},
      {"CROSS", "SL CROSS", "10.05", true, "CB-S", "CB-T"},
      {"SHORT", "SSHRT CROSS", "10", true, "CB-T", "CB-S"},
      {"CROSS", "SL CROSS", "10", false, "CB-S", "CB-T"},
  };
  for (const Case &c : cases) {
    CrossImportRow row = ImportRow("A", "B", c.price);
    row.instruction = c.instruction;
    row.sellSide = c.sellSide;
    row.typeNumber = 2;
    const std::optional<CrossImportQuote> quote =
        c.quote ? std::optional<CrossImportQuote>(CrossImportQuote{.bid = 9, .ask = 11, .midpoint = 10.05})
                : std::nullopt;
    const char side = CrossSweepSide(row, "CB-S", quote);
    EXPECT_EQ(CrossLegExtraItems("CB-S", side, true, row.buySide), c.buyExtra) << c.price;
    EXPECT_EQ(CrossLegExtraItems("CB-S", side, false, row.sellSide), c.sellExtra) << c.price;
  }
  EXPECT_EQ(CrossLegExtraItems("", 0, true, "BUY CROSS"), "");
}

TEST(CrossImportSendTest, RowsTheQuoteRefusesAreSkippedWithANoticeAndStillTakeAnId) {
  struct Case {
    const char *what;
    CrossImportQuote quote;
    const char *instruction;
    int32_t typeNumber;
    const char *text;
  };
  // Each quote trips one rule for the price 10: a restricted short equal to the bid of 10, a short
  // above the bid of 9 but halted, and a type 1 cross above the ask of 9.5.
  const std::vector<Case> cases = {
      {"short at the bid under restriction",
       {.bid = 10, .ask = 11, .shortSaleRestricted = true},
       "SHORT",
       0,
       "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid."},
      {"short while halted",
       {.bid = 9, .ask = 11, .tradingHalted = true},
       "SHORT",
       0,
       "Stock is Paused due to ciruit breaker.  Order cancelled."},
      {"Inside NBBO above the ask", {.bid = 9, .ask = 9.5}, "CROSS", 1, "Price is outside of NBBO. Order not sent."},
  };
  for (const Case &c : cases) {
    FakeImportPorts ports;
    ports.quotes["IBM"] = c.quote;
    ports.quotes["MSFT"] = {.bid = 9, .ask = 11};
    FakeCrossView view;
    view.ids = {"CAAA", "CAAB"};
    CrossImportRow refused = ImportRow("A", "B", "10");
    refused.instruction = c.instruction;
    refused.typeNumber = c.typeNumber;
    CrossImportRow next = ImportRow("A", "B", "10");
    next.symbol = "MSFT";
    const CrossImportSendResult result = SendCrossImportRows({refused, next}, ports, view, view);
    EXPECT_EQ(result.skipped, 1) << c.what;
    EXPECT_EQ(result.sent, 1) << c.what;
    // The place in the input list, not a running count: the skipped row keeps place 0.
    EXPECT_EQ(result.sentRows, std::vector<size_t>{1}) << c.what;
    ASSERT_EQ(view.elements.size(), 1u) << c.what;
    // The refused row has already used up CAAA, so the next cross goes out under CAAB.
    EXPECT_NE(view.elements[0].element.find("Grp=\"CAAB\""), std::string::npos) << c.what;
    ASSERT_EQ(ports.notices.size(), 1u) << c.what;
    EXPECT_EQ(ports.notices[0].text, c.text);
    EXPECT_EQ(ports.notices[0].errorLevel, 4);
    EXPECT_EQ(ports.notices[0].groupId, "CAAA");
    EXPECT_EQ(ports.boxes, std::vector<std::string>{c.text});
  }
}

TEST(CrossImportSendTest, TheSendEndsAtTheFirstCrossThatDoesNotLeaveWhole) {
  {
    FakeImportPorts ports;
    FakeCrossView view; // no ids
    const CrossImportSendResult result = SendCrossImportRows({ImportRow("A", "B")}, ports, view, view);
    EXPECT_TRUE(result.endedEarly);
    EXPECT_TRUE(view.elements.empty());
    EXPECT_EQ(ports.boxes, std::vector<std::string>{kNoCrossIdText});
  }
  {
    FakeImportPorts ports;
    // A leg is named by its side text and customer, so the buy leg for A still goes and the sell
    // leg for B fails.
    ports.failingLegs = {"SL CROSS B"};
    FakeCrossView view;
    view.ids = {"CAAA", "CAAB"};
    const CrossImportSendResult result =
        SendCrossImportRows({ImportRow("A", "B"), ImportRow("C", "D")}, ports, view, view);
    EXPECT_TRUE(result.endedEarly);
    EXPECT_EQ(result.sent, 0);
    EXPECT_TRUE(result.sentRows.empty());
    // The cross and its cancel; the second row never starts.
    ASSERT_EQ(view.elements.size(), 2u);
    EXPECT_NE(view.elements[1].element.find("MTy=\"X\""), std::string::npos);
    // The cancel names the group by station and cross id joined with an underscore.
    EXPECT_EQ(view.cancelledGroups, std::vector<std::string>{"STA1_CAAA"});
    EXPECT_EQ(ports.legs.size(), 2u);
    // CAAB is still unused, which shows that the second row never drew an id.
    EXPECT_EQ(view.ids.size(), 1u);
  }
}

} // namespace

} // namespace qel
