// The spread price change over a fake desk: it waits for every leg's
// cancel, then sends the replacement (header then legs, or one element on a
// spread route) for the cancelled quantity at the new price; a cancel that
// came too late, a refused credit check, a closed gate or a value the
// message cannot carry leave it failed with nothing sent.
#include "app/orders/conditional/COSpreadPriceChange.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// A leg and the order object that reads it. The order is built on the address of record, so a test
// that changes record, even after construction, changes what the order answers. Quantity 10 with 4
// executed leaves 6 open, the figure the cases cancel.
struct LegOrder {
  LegOrder(int32_t sequence, const char *side, double strike) : order(&record) {
    record.branch = "B1";
    record.sequence = sequence;
    record.orderYear = 26;
    record.orderMonth = 1;
    record.orderDay = 5;
    record.sideWord = side;
    record.symbol = "IBM";
    record.instrument = 'C';
    record.maturityDay = 16;
    record.maturityMonth = 1;
    record.maturityYear = 2027;
    record.strike = strike;
    record.quantity = 10;
    record.executed = 4;
    record.priceText = "2.5";
    record.timeInForce = "DAY";
    record.account = "ACC1";
    record.targetLocation = "CBOEQ";
    record.itemG = "BAAC";
    record.itemS = "S1";
    // Two items here must not survive into the replacement: the old group id BAAC, which has to
    // turn into the new spread id, and the "OT" item, which has to be dropped.
    record.customerExtra = "G-BAAC S-S1 OT-X";
  }
  OrderData record;
  DotOrderImpl order;
};

// Answers from plain fields that a test sets beforehand and records what it was asked to do.
// Elements and leg orders go into the one list sent, so their order relative to each other can be
// checked too.
class FakeRepriceDesk : public SpreadRepriceDesk {
public:
  // Gives a copy of the spread as it is now, so the leaves that CancelLeg sets to 0 show up in the
  // next call, while copies given earlier keep their old values.
  std::optional<RepriceSpread> FindSpread(const std::string &key) override {
    return key == spread.key ? std::optional<RepriceSpread>(spread) : std::nullopt;
  }
  DotOrder *FindOrder(const std::string &key) override {
    const auto found = orders.find(key);
    return found == orders.end() ? nullptr : found->second;
  }
  std::string MakeSpreadId() override { return nextId; }
  std::string GetTraderId() override { return "TR1"; }
  std::string GetStationId() override { return "S1"; }
  // The queue and its route have different names so that a test can tell which one was used. A
  // destination such as XSIGOPT, or an empty one, comes back unchanged.
  std::string RouteOfOutQueue(const std::string &destination) override {
    return destination == "CBOEQ" ? "CBOE" : destination;
  }
  // Built from the leg order, whose record still says quantity 10 and group BAAC. The cases expect
  // 6 and BAAD, so the change has to put those in after this call.
  NewOrderRequest LegRequest(DotOrder &leg) override {
    NewOrderRequest request;
    request.FromOrder(leg, RequestSender{.traderId = "TR1", .station = "S1", .branch = "B1", .branches = {"B1"}});
    return request;
  }
  double CreditPrice(const std::string &) override { return 2.0; }
  bool CheckCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request) override {
    // Recorded before the answer is given, so a refused check leaves its line as well. The number
    // at the end is how many securities the batch holds: 2 for the two strikes.
    creditChecks.push_back(request.account + " " + request.destination + " " + std::to_string(batch.BySymbol().size()));
    return creditPasses;
  }
  bool PassesCreditGate(const std::string &) override { return gateOpen; }
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    // Route, side and quantity come first because the tests compare that beginning exactly and
    // only search the rest for pieces.
    sent.push_back("order " + route + " " + request.GetSideText() + " " + std::to_string(request.GetQuantity()) + " " +
                   request.GetPingID() + " " + request.GetOtherItems());
    return true;
  }
  // The element as the router's outbox writes it.
  int SendReplacement(const RouterSpreadReplacement &replacement) override {
    // A real RouterOutbox writes over a recording link, so the tests compare the bytes production
    // code makes. Its result is passed back unchanged, and the change under test reacts to the
    // outbox's own answer.
    RecordingRouterLink link;
    RouterOutbox outbox(&link);
    const int result = outbox.SpreadReplacement(replacement);
    for (const RecordingRouterLink::Sent &element : link.sent)
      sent.push_back("element " + element.destination + " " + element.body);
    return result;
  }
  void ShowError(const std::string &text) override { errors.push_back(text); }
  bool AskYesNo(const std::string &) override { return yes; }

  RepriceSpread spread;
  std::map<std::string, DotOrder *> orders;
  // The same id is given on every call until a test replaces it; an empty one plays the part of a
  // day whose ids are used up.
  std::string nextId = "BAAD";
  bool creditPasses = true;
  bool gateOpen = true;
  bool yes = false;
  std::vector<std::string> creditChecks;
  std::vector<std::string> sent;
  std::vector<std::string> errors;
};

class SpreadPriceChangeTest : public ::testing::Test {
protected:
  SpreadPriceChangeTest() {
    // The members, the manager among them, are already built when this body runs. The loop
    // therefore has to be in place before the first order is added, not before the manager exists.
    plat::SetLoop(&m_loop);
    for (LegOrder *leg : {&m_bought, &m_sold})
      m_desk.orders[leg->order.GetOrderKey()] = &leg->order;
    // The figures agree with the legs: 10 spreads, 4 executed and 6 left. The key is the station
    // and group joined, and legKeys puts the bought leg first, which is the order the sent legs
    // are checked in. allOrNone is left out and so stays false.
    m_desk.spread = {.key = "S1_BAAC",
                     .branch = "B1",
                     .station = "S1",
                     .group = "BAAC",
                     .account = "ACC1",
                     .route = "CBOEQ",
                     .priceText = "-1.25",
                     .timeInForce = "DAY",
                     .symbol = "IBM",
                     .quantity = 10,
                     .leaves = 6,
                     .executed = 4,
                     .legKeys = {m_bought.order.GetOrderKey(), m_sold.order.GetOrderKey()}};
  }
  // The manager has to go first. Members are destroyed in reverse order of declaration, so m_desk
  // would otherwise die before the manager whose spread changes hold a reference to it. Clearing
  // the loop afterwards leaves no global pointer to the dead m_loop.
  ~SpreadPriceChangeTest() override {
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  // Goes through the manager as the program does, so its checks run too. An empty key means the
  // manager refused, and the caller gets null; otherwise the pointer is the manager's own order
  // and is not to be deleted.
  COSpreadPriceChange *Add(const std::string &price = "-1.10") {
    const std::string key = m_manager->AddSpreadPriceChange(m_desk, m_desk.spread, price);
    return key.empty() ? nullptr : dynamic_cast<COSpreadPriceChange *>(m_manager->FindOrder(key));
  }
  // The router's cancel of the leg's open 6: the order and then the event.
  void CancelLeg(LegOrder &leg, int32_t quantity) {
    // The record is brought up to date before the event goes out, so code that reads the leg
    // during OnAdmin finds 4 executed and 6 cancelled out of 10. A quantity of 0 is a cancel that
    // came back with nothing cancelled.
    leg.record.cancelled += quantity;
    m_desk.spread.leaves = 0;
    m_manager->OnAdmin(&leg.order, quantity);
  }
  // Joins the state number and its text with a blank, so "2 " is state 2 with an empty text. In
  // these tests 0 is still waiting, 1 stopped, 2 sent and 3 failed.
  static std::string StateOf(const COSpreadPriceChange &change) {
    std::string text;
    const int state = change.GetState(&text);
    return std::to_string(state) + " " + text;
  }

  plat::ManualLoop m_loop;
  FakeConditionalOrderHost m_host;
  std::unique_ptr<ConditionalOrderManager> m_manager = std::make_unique<ConditionalOrderManager>(m_host);
  FakeRepriceDesk m_desk;
  // Different sequence numbers keep the two order keys apart; with equal keys the desk's map would
  // hold one leg instead of two.
  LegOrder m_bought{31, "BUY", 150};
  LegOrder m_sold{32, "SL", 160};
};

TEST_F(SpreadPriceChangeTest, TheReplacementWaitsForEveryLegThenGoesHeaderFirstForTheCancelledQuantity) {
  COSpreadPriceChange *change = Add();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->AwaitedLegs().size(), 2u);
  // The echo names the spread and the new price.
  ASSERT_FALSE(m_host.sent.empty());
  EXPECT_NE(m_host.sent.back().text.find("Ty=\"SpreadPriceChange\""), std::string::npos) << m_host.sent.back().text;
  EXPECT_NE(m_host.sent.back().text.find("NewPrice=\"-1.10\""), std::string::npos) << m_host.sent.back().text;

  CancelLeg(m_bought, 6);
  EXPECT_TRUE(m_desk.sent.empty());
  EXPECT_EQ(StateOf(*change), "0 ");
  CancelLeg(m_sold, 6);
  // One header and two leg orders. This has to be an ASSERT, since the lines below index into the
  // list.
  ASSERT_EQ(m_desk.sent.size(), 3u) << ::testing::PrintToString(m_desk.sent);
  EXPECT_EQ(m_desk.sent[0], "element CBOEQ <Spread MTy=\"N\" Qty=\"6\" Prc=\"-1.10\" Brn=\"B1\" Cus=\"ACC1\" "
                            "Trd=\"TR1\" Sta=\"S1\" Grp=\"BAAD\" Aon=\"N\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  // Each leg on the route of the out-queue, for its cancelled 6, under the
  // new id, without its "OT" item.
  EXPECT_EQ(m_desk.sent[1].substr(0, 20), "order CBOE BUY 6 BAA");
  // The length follows the side word: 6 + 5 + 3 + 2 + 3 = 19, one less than for "BUY". "BAA"
  // begins both the old and the new id, so only the search for BAAD below proves that the id is
  // the new one.
  EXPECT_EQ(m_desk.sent[2].substr(0, 19), "order CBOE SL 6 BAA");
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_NE(m_desk.sent[i].find("BAAD"), std::string::npos) << m_desk.sent[i];
    EXPECT_EQ(m_desk.sent[i].find("OT-"), std::string::npos) << m_desk.sent[i];
  }
  // A single entry shows that the spread is checked once as a whole, not leg by leg, and under the
  // route CBOE instead of the queue CBOEQ.
  EXPECT_EQ(m_desk.creditChecks, std::vector<std::string>{"ACC1 CBOE 2"});
  EXPECT_EQ(StateOf(*change), "2 ");
  // Done: later events are not taken.
  EXPECT_FALSE(change->ProcessEvent(COECancel(m_bought.order.GetOrderKey(), {&m_bought.order, 1})));
}

TEST_F(SpreadPriceChangeTest, OnASpreadRouteTheLegsTravelInsideOneElement) {
  m_desk.spread.route = "XSIGOPT";
  COSpreadPriceChange *change = Add("0.40");
  ASSERT_NE(change, nullptr);
  CancelLeg(m_bought, 6);
  CancelLeg(m_sold, 6);
  // A count of 1 also proves that no separate leg orders follow the element.
  ASSERT_EQ(m_desk.sent.size(), 1u) << ::testing::PrintToString(m_desk.errors);
  const std::string &element = m_desk.sent[0];
  EXPECT_EQ(element.substr(0, 16), "element XSIGOPT ");
  EXPECT_NE(element.find("Prc=\"0.40\""), std::string::npos) << element;
  EXPECT_NE(element.find("<Legs>"), std::string::npos) << element;
  size_t legs = 0;
  // Counts the opening leg tags; starting again at at + 1 steps past the match just found, so the
  // loop ends.
  for (size_t at = element.find("<DOVFIX"); at != std::string::npos; at = element.find("<DOVFIX", at + 1))
    ++legs;
  EXPECT_EQ(legs, 2u) << element;
  EXPECT_EQ(StateOf(*change), "2 ");
}

// A leg's order id begins with the day's date code: masked, the rest is
// compared byte for byte.
std::string MaskDateCodes(std::string text) {
  // The blank before 11 and the equals sign after it keep the search from stopping at 11000. The
  // pattern is 5 characters long, so at + 5 is the first character of the value.
  for (size_t at = text.find(" 11=\""); at != std::string::npos; at = text.find(" 11=\"", at + 1)) {
    const size_t start = at + 5;
    const size_t dash = text.find('-', start);
    // The dash must lie before the closing quote; otherwise an id without a dash would be cut
    // through to a dash in some later attribute. As an example, "AB12-B1-!SEQ!" becomes
    // "###-B1-!SEQ!".
    if (dash != std::string::npos && dash < text.find('"', start))
      text.replace(start, dash - start, "###");
  }
  return text;
}

// What reaches the router for the replacement, byte for byte: the header
// alone (its legs follow as orders), or on a spread route the one element
// with the legs inside.
TEST_F(SpreadPriceChangeTest, TheReplacementReachesTheRouterByteForByte) {
  struct Case {
    const char *name;
    std::string route;
    const char *price;
    bool allOrNone;
    std::string text;
  };
  // The header's attributes start with MTy, while those of the single element run alphabetically,
  // and the byte comparison pins both orders. Inside the element each leg keeps its own price of
  // 2.5 and its own destination CBOEQ, but takes the cancelled quantity 6.
  const Case cases[] = {
      {"a header to a plain route", "CBOEQ", "-1.10", false,
       "element CBOEQ <Spread MTy=\"N\" Qty=\"6\" Prc=\"-1.10\" Brn=\"B1\" Cus=\"ACC1\" Trd=\"TR1\" Sta=\"S1\" "
       "Grp=\"BAAD\" Aon=\"N\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x"},
      // A spread without a route goes to "?", as the document's send always
      // put it.
      {"an all-or-none header with no route", "", "2", true,
       "element ? <Spread MTy=\"N\" Qty=\"6\" Prc=\"2\" Brn=\"B1\" Cus=\"ACC1\" Trd=\"TR1\" Sta=\"S1\" "
       "Grp=\"BAAD\" Aon=\"Y\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x"},
      {"one element on a spread route", "XSIGOPT", "0.40", false,
       "element XSIGOPT <Spread Aon=\"N\" Brn=\"B1\" Cnt=\"2\" Cus=\"ACC1\" Grp=\"BAAD\" MTy=\"N\" Prc=\"0.40\" "
       "Qty=\"6\" Sta=\"S1\" Sym=\"IBM\" Tif=\"DAY\" Trd=\"TR1\">"
       "\n\t<Legs>\n\t\t<DOVFIX 1=\"ACC1\" 10006=\"SPREAD\" 11=\"###-B1-!SEQ!\" 11000=\"ACC1.TR1 G-BAAD S-S1\" "
       "115=\"ACC1\" 116=\"TR1\" 143=\"CBOEQ\" 167=\"OPT\" 200=\"202701\" 201=\"1\" 202=\"150.000000\" 205=\"16\" "
       "35=\"D\" 38=\"6\" 40=\"2\" 44=\"2.500000\" 47=\"A\" 54=\"1\" 55=\"IBM\" 58=\"Pending\" 59=\"0\" />"
       "\n\t\t<DOVFIX 1=\"ACC1\" 10006=\"SPREAD\" 11=\"###-B1-!SEQ!\" 11000=\"ACC1.TR1 G-BAAD S-S1\" "
       "115=\"ACC1\" 116=\"TR1\" 143=\"CBOEQ\" 167=\"OPT\" 200=\"202701\" 201=\"1\" 202=\"160.000000\" 205=\"16\" "
       "35=\"D\" 38=\"6\" 40=\"2\" 44=\"2.500000\" 47=\"A\" 54=\"2\" 55=\"IBM\" 58=\"Pending\" 59=\"0\" />"
       "\n\t</Legs></Spread>"},
      {"an all-or-none spread route", "XSIGOPT", "-0.05", true,
       "element XSIGOPT <Spread Aon=\"Y\" Brn=\"B1\" Cnt=\"2\" Cus=\"ACC1\" Grp=\"BAAD\" MTy=\"N\" Prc=\"-0.05\" "
       "Qty=\"6\" Sta=\"S1\" Sym=\"IBM\" Tif=\"DAY\" Trd=\"TR1\">"
       "\n\t<Legs>\n\t\t<DOVFIX 1=\"ACC1\" 10006=\"SPREAD\" 11=\"###-B1-!SEQ!\" 11000=\"ACC1.TR1 G-BAAD S-S1\" "
       "115=\"ACC1\" 116=\"TR1\" 143=\"CBOEQ\" 167=\"OPT\" 200=\"202701\" 201=\"1\" 202=\"150.000000\" 205=\"16\" "
       "35=\"D\" 38=\"6\" 40=\"2\" 44=\"2.500000\" 47=\"A\" 54=\"1\" 55=\"IBM\" 58=\"Pending\" 59=\"0\" />"
       "\n\t\t<DOVFIX 1=\"ACC1\" 10006=\"SPREAD\" 11=\"###-B1-!SEQ!\" 11000=\"ACC1.TR1 G-BAAD S-S1\" "
       "115=\"ACC1\" 116=\"TR1\" 143=\"CBOEQ\" 167=\"OPT\" 200=\"202701\" 201=\"1\" 202=\"160.000000\" 205=\"16\" "
       "35=\"D\" 38=\"6\" 40=\"2\" 44=\"2.500000\" 47=\"A\" 54=\"2\" 55=\"IBM\" 58=\"Pending\" 59=\"0\" />"
       "\n\t</Legs></Spread>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_desk.sent.clear();
    // CancelLeg adds to this field, so the last case left 4 + 6 = 10 of 10 accounted for. Without
    // the reset the legs would have nothing open and the new change would end at once as already
    // done.
    m_bought.record.cancelled = 0;
    m_sold.record.cancelled = 0;
    m_desk.spread.leaves = 6;
    m_desk.spread.route = c.route;
    m_desk.spread.allOrNone = c.allOrNone;
    ASSERT_NE(Add(c.price), nullptr);
    CancelLeg(m_bought, 6);
    CancelLeg(m_sold, 6);
    ASSERT_FALSE(m_desk.sent.empty()) << ::testing::PrintToString(m_desk.errors);
    // Only the first message is compared; for the header cases the leg orders come after it in the
    // list.
    EXPECT_EQ(MaskDateCodes(m_desk.sent[0]), c.text);
  }
}

TEST_F(SpreadPriceChangeTest, WhatStopsTheReplacementLeavesItFailedWithNothingSent) {
  struct Case {
    const char *name;
    int32_t firstCancel; // the first leg's cancelled quantity
    bool creditPasses;
    bool gateOpen;
    std::string nextId;
    std::string symbol;
    std::string state;
    // Boxes the change itself is expected to show. A refused credit check and a closed gate add
    // none, whereas a missing id and a symbol that cannot be written give one each.
    size_t errors;
  } cases[] = {
      {"a cancel too late", 0, true, true, "BAAD", "IBM", "3 TLTC", 0},
      {"credit refused", 6, false, true, "BAAD", "IBM", "3 Could not send spread", 0},
      {"credit server down", 6, true, false, "BAAD", "IBM", "3 Could not send spread", 0},
      {"ids used up", 6, true, true, "", "IBM", "3 Could not send spread", 1},
      {"a symbol the message cannot carry", 6, true, true, "BAAD", "IB<M", "3 Could not send spread", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_bought.record.cancelled = 0;
    m_sold.record.cancelled = 0;
    m_desk.sent.clear();
    m_desk.errors.clear();
    m_desk.creditPasses = c.creditPasses;
    m_desk.gateOpen = c.gateOpen;
    m_desk.nextId = c.nextId;
    m_desk.spread.symbol = c.symbol;
    COSpreadPriceChange *change = Add();
    ASSERT_NE(change, nullptr);
    CancelLeg(m_bought, c.firstCancel);
    // A cancel of 0 fails the change on its own, so the second leg is cancelled only when the
    // first cancel took something off.
    if (c.firstCancel != 0)
      CancelLeg(m_sold, 6);
    EXPECT_EQ(StateOf(*change), c.state);
    EXPECT_TRUE(m_desk.sent.empty()) << ::testing::PrintToString(m_desk.sent);
    EXPECT_EQ(m_desk.errors.size(), c.errors) << ::testing::PrintToString(m_desk.errors);
    change->CancelOrder(false); // out of the next case's way
  }
  // An account the echo cannot carry makes nothing at all.
  m_desk.spread.account = "AC\"C1";
  EXPECT_EQ(Add(), nullptr);
}

TEST_F(SpreadPriceChangeTest, ALegWithNothingOpenMeansTheSpreadIsAlreadyDone) {
  // With 10 of 10 executed this leg has nothing open, while the other still has 6. One such leg is
  // enough to end the change as it is added, with state 1 and not the failed state 3.
  m_sold.record.executed = 10;
  COSpreadPriceChange *change = Add();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(StateOf(*change), "1 Spread already done");
  CancelLeg(m_bought, 6);
  EXPECT_TRUE(m_desk.sent.empty());
}

TEST_F(SpreadPriceChangeTest, ASecondChangeOfTheSpreadStopsTheFirstAndTheTraderMayStopOne) {
  COSpreadPriceChange *first = Add("-1.10");
  ASSERT_NE(first, nullptr);
  COSpreadPriceChange *second = Add("-1.05");
  ASSERT_NE(second, nullptr);
  // Adding a change for the same spread key stops the one before it, so two replacements can never
  // both be waiting on the same cancels. The stopped one stays readable through its pointer.
  EXPECT_EQ(StateOf(*first), "1 ");
  EXPECT_EQ(StateOf(*second), "0 ");

  // The question is put only when CancelOrder is called with true. A "no" returns false and leaves
  // the change waiting.
  m_desk.yes = false;
  EXPECT_FALSE(second->CancelOrder(true));
  EXPECT_EQ(StateOf(*second), "0 ");
  m_desk.yes = true;
  EXPECT_TRUE(second->CancelOrder(true));
  EXPECT_EQ(StateOf(*second), "1 ");
  // Already stopped, so there is nothing left to cancel and the answer is false even without a
  // question.
  EXPECT_FALSE(second->CancelOrder(false));

  // The credit gate closed: nothing is made.
  m_host.gateOpen = false;
  // This is the host's gate, tested when a change is added. The desk's gate of the same name is
  // asked later, when the replacement is about to go.
  EXPECT_EQ(Add(), nullptr);
}

} // namespace
} // namespace qel
