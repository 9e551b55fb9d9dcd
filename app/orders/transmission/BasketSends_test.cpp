/*
 * Drives the basket commands against fakes and checks what reaches the router. A test fills the
 * basket or adds reported orders, scripts the dialog answers and the credit verdict, then runs a
 * command. The credit hook logs its batch in checked and returns verdict; the send path's credit
 * step logs the order text in texts; the fake router keeps the final bodies. This state carries
 * over between commands in one test, so a second run clears the router or counts on top of the
 * first. The price and quantity helpers are tested first, from tables and without the fixture.
 */
#include "app/orders/transmission/BasketSends.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeBaskets.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(BasketHelpers, PriceLettersQuantitiesAndModifiers) {
  struct Letter {
    const char *basis;
    BasketBasisKind kind;
    char letter;
  };
  // The two kinds part ways at ORDER and BENCH: ORDER gives P for a reprice but 0 for a send,
  // while BENCH gives H for a send but 0 for a reprice.
  const Letter letters[] = {
      {"MKT", BasketBasisKind::kSend, 'M'},      {"MKT CLO", BasketBasisKind::kSend, 'C'},
      {"PREV CLO", BasketBasisKind::kSend, 'V'}, {"BENCH", BasketBasisKind::kSend, 'H'},
      {"MIDPOINT", BasketBasisKind::kSend, 'I'}, {"ORDER", BasketBasisKind::kSend, 0},
      {"ORDER", BasketBasisKind::kReprice, 'P'}, {"BENCH", BasketBasisKind::kReprice, 0},
      {"ASK", BasketBasisKind::kReprice, 'A'},   {"LAST", BasketBasisKind::kReprice, 'L'},
  };
  for (const Letter &l : letters)
    EXPECT_EQ(BasketPriceLetter(l.basis, l.kind), l.letter) << l.basis;

  struct Quantity {
    double target;
    int64_t sent;
    int64_t cancelled;
    double percent;
    int32_t expected;
  };
  // The remainder is target less sent plus cancelled, so 100 sent with 40 cancelled leaves 40 to
  // send again. Halves round up: 50 % of 101 is 50.5 and gives 51, and the next 50 % takes 25 of
  // the 50 left. A percent above 100 is capped at the remainder, and a result that rounds to
  // nothing (0.4) or does not fit int32_t (1e12) gives 0.
  const Quantity quantities[] = {
      {101, 0, 0, 50, 51},   {101, 51, 0, 50, 25}, {100, 100, 40, 100, 40}, {100, 100, 0, 100, 0},
      {100, 0, 0, 150, 100}, {0.4, 0, 0, 100, 0},  {1e12, 0, 0, 100, 0},    {100, 0, 0, 0, 0},
  };
  for (const Quantity &q : quantities)
    EXPECT_EQ(BasketQuantityToSend(q.target, q.sent, q.cancelled, q.percent), q.expected)
        << q.target << " " << q.sent << " " << q.cancelled << " " << q.percent;

  struct Modifier {
    bool up, down;
    int cents;
    double percent;
    char bound;
    double base, expected;
  };
  // Cents win over percent when both are given, and the bound holds back percent results only: 5
  // cents up with bound 'B' still gives 10.05, while 1 % up stays at 10. For 'S', 1 % down from 20
  // would be 19.80 and stays at 20. With neither up nor down the base comes back unchanged.
  const Modifier modifiers[] = {
      {true, false, 5, 0, 0, 10, 10.05},   {true, false, 0, 1, 0, 10, 10.10}, {true, false, 0, 1, 'B', 10, 10},
      {false, true, 0, 1, 'B', 10, 9.90},  {false, true, 0, 1, 'S', 20, 20},  {true, false, 0, 1, 'S', 20, 20.2},
      {true, false, 5, 1, 'B', 10, 10.05}, {false, false, 5, 1, 0, 10, 10},
  };
  for (const Modifier &m : modifiers)
    EXPECT_NEAR(ModifyBasketPrice(m.base, m.up, m.down, m.cents, m.percent, m.bound), m.expected, 1e-9);

  SecurityFacts security;
  security.bid = 10;
  EXPECT_EQ(BasketQuote(security, 'I'), 0); // no ask: no midpoint
  security.ask = 10.2;
  EXPECT_NEAR(BasketQuote(security, 'I'), 10.1, 1e-9);
  // NaN compares unequal to everything, 0 included, so unless it is turned into 0 here a caller's
  // test for a missing price would let it through.
  security.last = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(BasketQuote(security, 'L'), 0);
}

class BasketSendsTest : public ::testing::Test {
protected:
  BasketSendsTest()
      : loop(env.clock), transmission(RolesOf(host), Unfiltered()),
        checks(host, host, host, host, commands, commands, LimitSettings{}),
        senders(transmission, CommandSendRolesOf(RolesOf(host)), RolesOf(commands), checks, CommandSettings()),
        baskets(
            BasketSends::SendRoles{.identity = host, .links = host, .notices = host, .routes = host, .money = host},
            transmission, senders, commands, commands,
            [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
                   BasketCreditCaller caller) {
              // The verdict is copied out at call time, so a test may change it between two runs;
              // the batch is copied in, which keeps it readable after the command has returned.
              checked.push_back({batch, account, flags, caller});
              return verdict;
            },
            BasketSendSettings{false, false, ""}) {
    plat::SetLoop(&loop);
    // The dialect tables belong to the process, not to the fixture, so they are reset here and
    // again in the destructor to keep one test's entries out of the next.
    dov::dialect_testing::ResetProcessTables();
    host.orders = &orders;
    commands.allCustomers = true;
    commands.positions = &positions;
    // The text order the send path was handed, before it became the dialect.
    checkSteps.credit.run = [this](SendContext &context) {
      texts.push_back(context.request.orderText);
      return SendVerdict::kGo;
    };
    transmission.UseCheckSteps(checkSteps.Steps());
    OrderCommandPorts ports;
    ports.dialogs = &commandDialogs;
    senders.SetPorts(ports);
    baskets.SetPorts({&dialogs, &book});
    host.destinations["DEFAULT"] = "INET";
    // Only IBM and GE have quotes. XYZ and MSFT are left without, which is how the tests bring
    // about a missing price or show that a basis needs no quote.
    SecurityFacts &ibm = host.securities.Add("IBM");
    ibm.bid = 24.90;
    ibm.ask = 25.10;
    ibm.last = 25;
    SecurityFacts &ge = host.securities.Add("GE");
    ge.bid = 10;
    ge.ask = 10.10;
    ge.last = 10.05;
    basket.basketId = "AB";
  }
  ~BasketSendsTest() override {
    plat::SetLoop(nullptr);
    dov::dialect_testing::ResetProcessTables();
  }

  // Reversals priced from executions may sit far from the quotes.
  static TransmissionSettings Unfiltered() {
    TransmissionSettings s;
    // Executed orders of this fixture average 20 while GE is quoted near 10, so a GE reversal goes
    // out at twice the market.
    s.priceFilterOn = false;
    return s;
  }

  static OrderCommandSettings CommandSettings() {
    OrderCommandSettings s;
    // Off here as in the BasketSendSettings above, so the tests need to script no answer to a
    // transmit confirmation.
    s.confirmOrderTransmit = false;
    return s;
  }

  BasketOrderTicket &Ticket(const char *side, const char *basis) {
    // Sets only the fields named here; whatever else an earlier run in the same test put on the
    // ticket stays. The reference returned lets a test add its own fields before the command runs.
    BasketOrderTicket &t = dialogs.ticket;
    t.result = 1;
    t.basket = &basket;
    t.account = "ACC1";
    t.side = side;
    t.priceBasis = basis;
    t.destination = "DEFAULT";
    t.basketId = "AB";
    t.branch = "ABC";
    t.timeInForce = "DAY";
    return t;
  }

  // An order of this basket (suffix AB) as the router reported it.
  DotOrder *AddOrder(int32_t sequence, const char *side, int32_t quantity, const char *symbol, const char *price,
                     int32_t executed, const char *suffix = "AB", const char *route = "INET") {
    auto d = std::make_unique<OrderData>();
    d->branch = "ABC";
    d->sequence = sequence;
    d->orderYear = 26;
    d->orderMonth = 1;
    d->orderDay = 5;
    d->sideWord = side;
    d->quantity = quantity;
    d->symbol = symbol;
    d->priceText = price;
    d->timeInForce = "DAY";
    d->account = "ACC1";
    d->thirdIdentityPart = suffix;
    d->itemS = "STA1";
    d->targetLocation = route;
    d->destinationFirm = "DOV";
    d->executed = executed;
    // The average is 20 for any executed order, whatever its price text, so a back-out priced by
    // ORDER starts from 20 even where the order's limit is 10.00.
    d->averagePrice = executed > 0 ? 20 : 0;
    return orders.AddOrder(std::move(d));
  }

  // Everything the router received in sending order, cancels included, which makes it the place to
  // check how cancels and reversals interleave.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> out;
    for (const auto &sent : host.router.Orders())
      out.push_back(sent.body);
    return out;
  }

  struct Checked {
    dov::CreditCheckBatch batch;
    std::string account;
    uint32_t flags;
    BasketCreditCaller caller;
  };

  testkit::StationEnv env;
  // Declared after env, whose clock it takes, and before the objects that are built on the fakes
  // below; members are constructed in this order, not in that of the initializer list.
  plat::ManualLoop loop;
  NullOrderHost orderHost;
  DotOrderCollectionImpl orders{orderHost};
  FakeTransmissionHost host;
  PassingCheckSteps checkSteps;
  FakeOrderCommandHost commands;
  PositionsFixture held;
  CustomerPositionCollection &positions = held.positions;
  ScriptedOrderCommandDialogs commandDialogs;
  OrderTransmission transmission;
  AccountChecks checks;
  OrderCommands senders;
  BasketCreditVerdict verdict{BasketCreditOutcome::Go, {}};
  std::vector<Checked> checked;
  // Holds only orders that reach the credit step. In the back-out test the router gets four bodies
  // but only two texts appear, since the two cancels do not pass through it.
  std::vector<std::string> texts;
  FakeBasketOfLines basket;
  ScriptedBasketDialogs dialogs;
  FakeBasketBook book;
  BasketSends baskets;
};

TEST_F(BasketSendsTest, SendGoesLineByLinePricedFromItsBasis) {
  basket.Add("IBM", 101);
  basket.Add("GE", 200).benchmark = 9.5;
  basket.Add("XYZ", 50); // no quote
  BasketOrderTicket &t = Ticket("SL", "BID");
  t.percentOfRemainder = 50;
  t.up = true;
  t.cents = 5;
  t.doNotReduceIncrease = true;
  t.allOrNone = true;
  t.maxShow = "10";
  host.dialogs.missingPrices = {};
  // The alert's choice 2 applies to XYZ alone; IBM and GE keep their bid plus 5 cents, 24.95 and
  // 10.05.
  host.dialogs.missingPrices.result = 1;
  host.dialogs.missingPrices.choice = 2; // to the market
  basket.percentSent = 20;

  baskets.DoBasketOrder();

  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].account, "ACC1");
  EXPECT_EQ(checked[0].caller, BasketCreditCaller::Send);
  EXPECT_EQ(checked[0].flags, 0u);
  ASSERT_EQ(checked[0].batch.size(), 3u);
  EXPECT_EQ(host.dialogs.missingPriceAlerts, 1);
  ASSERT_EQ(Bodies().size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("\n\nSL\n51 IBM 24.95\nAON DAY DNI "), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("\nACC1.TRD1.AB M-10"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("\n\nSL\n100 GE 10.05\n"), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("\n\nSL\n25 XYZ MKT\n"), std::string::npos) << texts[2];
  EXPECT_EQ(basket.lines[0]->sent, 51);
  EXPECT_EQ(basket.lines[2]->sent, 25);
  // The finish: benchmarks, percentages, bench file and definition message.
  EXPECT_DOUBLE_EQ(basket.lines[0]->benchmark, 25);
  EXPECT_DOUBLE_EQ(basket.lines[1]->benchmark, 9.5);
  // The share is taken of what was left: with 20 % sent before, 50 % of the other 80 is 40, which
  // brings the total to 60.
  EXPECT_DOUBLE_EQ(basket.lastPercentSent, 40);
  EXPECT_DOUBLE_EQ(basket.percentSent, 60);
  EXPECT_FALSE(basket.notYetSent);
  EXPECT_EQ(basket.benchSaved, 1);
  EXPECT_EQ(book.definitions, std::vector<std::string>{"TECH"});
}

TEST_F(BasketSendsTest, SendStopsBeforeAnyLineLeaves) {
  basket.Add("IBM", 100);
  Ticket("BUY", "LAST");
  host.destinations["DEFAULT"] = "XMASTER";
  verdict.outcome = BasketCreditOutcome::Stop;
  baskets.DoBasketOrder(); // every line to MASTER
  host.destinations["DEFAULT"] = "INET";
  Ticket("BUY", "MKT");
  baskets.DoBasketOrder(); // market orders to the street
  ASSERT_EQ(checked.size(), 2u);
  // A priced send to INET passes 0, as the test above shows; here the destination behind DEFAULT
  // and then the market basis change the flags.
  EXPECT_EQ(checked[0].flags, 4u);
  EXPECT_EQ(checked[1].flags, 0x40u);
  EXPECT_TRUE(host.router.sent.empty());
  EXPECT_EQ(basket.lines[0]->sent, 0);
  EXPECT_EQ(basket.benchSaved, 0);
  EXPECT_TRUE(book.definitions.empty());

  // The missing-price alert's Cancel releases the basket and sends nothing.
  verdict.outcome = BasketCreditOutcome::Go;
  basket.Add("XYZ", 10);
  Ticket("BUY", "LAST");
  host.dialogs.missingPrices.result = 1;
  host.dialogs.missingPrices.choice = 3;
  baskets.DoBasketOrder();
  EXPECT_EQ(basket.released, 1);
  EXPECT_TRUE(host.router.sent.empty());

  // Without the credit-limit server nothing opens.
  host.tarv6Up = false;
  baskets.DoBasketOrder();
  EXPECT_EQ(host.tarv6Reports, std::vector<std::string>{"Tarv6 connection is down.  Basket not allowed."});
  // The cancelled run was still checked, so the credit check comes before the missing-price
  // answer; the run without the server adds nothing.
  EXPECT_EQ(checked.size(), 3u);
}

TEST_F(BasketSendsTest, SendLeavesOutEstablishingLinesAndPromptedSkips) {
  // The account is long 200 IBM, so selling 100 only reduces the position. It holds no GE, so that
  // sale would open a short and is left out under GoWithoutEstablishing.
  held.StartPosition("ACC1", "IBM", 200, -2000);
  basket.Add("IBM", 100); // liquidating
  basket.Add("GE", 100);  // establishing a short
  basket.Add("XYZ", 10);  // no price: prompted and skipped
  Ticket("SL", "LAST");
  verdict = {BasketCreditOutcome::GoWithoutEstablishing, "ACC1"};
  host.dialogs.missingPrices.result = 1;
  host.dialogs.missingPrices.choice = 1;
  host.dialogs.limitEntry.skipped = true;
  baskets.DoBasketOrder();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\n\nSL\n100 IBM 25\n"), std::string::npos) << texts[0];
  EXPECT_EQ(basket.lines[1]->sent, 0);
  EXPECT_EQ(basket.lines[2]->working, kBasketPriceSkip);

  // A line end typed on the ticket never reaches a text order.
  host.router.sent.clear();
  Ticket("SL", "LAST").boothMessage = "x\nBUY 1000 IBM";
  baskets.DoBasketOrder();
  EXPECT_TRUE(host.router.sent.empty());
  EXPECT_NE(host.boxes.back().text.find("control character"), std::string::npos);
}

TEST_F(BasketSendsTest, ChangeReplacesWorkingOrdersOfTheBasket) {
  // The 300 less 100 executed leaves 200 to replace, and 1 % off the order's own 10.00 gives 9.90.
  // The empty route shows up as the destination "?".
  DotOrder *buy = AddOrder(11, "BUY", 300, "IBM", "10.00", 100, "AB", "");
  AddOrder(12, "SL", 100, "GE", "20.00", 0);         // down 1 %: stays at 20, passed over
  AddOrder(13, "BUY", 100, "IBM", "10.00", 100);     // filled
  AddOrder(14, "BUY", 100, "IBM", "10.00", 0, "CD"); // another basket
  buy->GetOrderData()->allOrNone = true;
  BasketRepriceChoice &c = dialogs.change;
  c.result = 1;
  c.basket = &basket;
  c.priceBasis = "ORDER";
  c.down = true;
  c.percent = 1;
  baskets.OnChangeBasket();

  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].caller, BasketCreditCaller::Change);
  // The sale that keeps its price is checked as well, although no change leaves for it; the filled
  // order and the other basket's order are not in the batch.
  EXPECT_EQ(checked[0].batch.size(), 2u);
  const auto sent = host.router.Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, "?");
  EXPECT_NE(sent[0].body.find("\n\nBUY\n200 IBM 9.90\nAON DAY A\nCXL 10.00\n\nACC1.TRD1.AB \nRE ABC 11/010526\n"),
            std::string::npos)
      << sent[0].body;

  // Missing bids go to the market when the alert says so.
  host.router.sent.clear();
  // A bid of 0 counts as missing. The sale leaves this time because its bid of 10 differs from its
  // working price of 20, where the first run ended on the same 20.
  host.securities.Add("IBM").bid = 0;
  c.priceBasis = "BID";
  host.dialogs.missingPrices.result = 1;
  host.dialogs.missingPrices.choice = 2;
  baskets.OnChangeBasket();
  // The sale's bid is there: down 1 % stays at its bid of 10.
  ASSERT_EQ(host.router.Orders().size(), 2u);
  EXPECT_NE(host.router.Orders()[0].body.find("\n\nBUY\n200 IBM MKT\n"), std::string::npos);
  EXPECT_NE(host.router.Orders()[1].body.find("\n\nSL\n100 GE 10\n"), std::string::npos);
}

// The chosen basket comes with the dialog's reference: every end of a change
// or back-out, a refusal included, gives it back exactly once.
TEST_F(BasketSendsTest, EveryEndOfAChangeOrBackOutGivesTheChosenBasketBack) {
  AddOrder(31, "BUY", 300, "IBM", "10.00", 100);
  struct Case {
    const char *name;
    bool change;
    int result;
    const char *priceBasis;
    bool backedOut;
  };
  const Case cases[] = {
      {"change sent", true, 1, "MKT", false},
      {"change cancelled", true, 2, "MKT", false},
      {"change with a control character", true, 1, "MKT\n", false},
      {"back-out sent", false, 1, "MKT", false},
      {"back-out of a basket backed out already", false, 1, "MKT", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // One basket serves all the cases, so the count starts again for each; without this the second
    // case would read 2.
    basket.released = 0;
    basket.backedOut = c.backedOut;
    BasketRepriceChoice &choice = c.change ? dialogs.change : dialogs.backout;
    choice = {};
    choice.result = c.result;
    choice.basket = &basket;
    choice.priceBasis = c.priceBasis;
    if (c.change)
      baskets.OnChangeBasket();
    else
      baskets.OnBasketsBackout();
    EXPECT_EQ(basket.released, 1);
  }
}

TEST_F(BasketSendsTest, BackOutCancelsWhatIsOpenAndReversesWhatWasExecuted) {
  // The open 200 is cancelled and the executed 300 reversed. The second order needs only a
  // reversal, the third only a cancel.
  AddOrder(21, "BUY", 500, "IBM", "20.00", 300); // partly executed
  AddOrder(22, "BUY", 100, "GE", "20.00", 100);  // fully executed
  AddOrder(23, "BUY", 100, "IBM", "20.00", 0);   // nothing executed
  // The account's self-locate together with the located answer below puts A-SELFLOC on the short
  // sales.
  commands.selfLocate.insert("ACC1");
  BasketRepriceChoice &c = dialogs.backout;
  c.result = 1;
  c.basket = &basket;
  c.priceBasis = "ORDER";
  c.down = true;
  c.percent = 1;
  dialogs.instruction.sellShort = true;
  dialogs.instruction.located = true;
  baskets.OnBasketsBackout();

  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].caller, BasketCreditCaller::BackOut);
  // Only the two reversals are checked for credit. They count as SELL there, though their text
  // says SSHRT.
  ASSERT_EQ(checked[0].batch.size(), 2u);
  EXPECT_EQ(checked[0].batch.BySymbol().begin()->second.GetSide(), "SELL");
  ASSERT_EQ(dialogs.instructions.size(), 1u); // asked once, at the first executed order
  EXPECT_TRUE(dialogs.instructions[0].allowed);
  const auto bodies = Bodies();
  // Each order is finished before the next: cancel and reversal of the first, reversal of the
  // second, cancel of the third.
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_NE(bodies[0].find("CXL BUY\n200 IBM"), std::string::npos) << bodies[0];
  // A percent result below the base stays at the base for a sale.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("\n\nSSHRT\n300 IBM 20\nDAY A\n"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("\nACC1.TRD1.ABB A-SELFLOC"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("\n\nSSHRT\n100 GE 20\nDAY A\n"), std::string::npos) << texts[1];
  EXPECT_NE(bodies[3].find("CXL BUY\n100 IBM"), std::string::npos) << bodies[3];

  // A reversing order present: the basket was backed out already.
  AddOrder(24, "SSHRT", 300, "IBM", "20", 0, "ABB");
  host.router.sent.clear();
  baskets.OnBasketsBackout();
  EXPECT_TRUE(host.router.sent.empty());
  EXPECT_EQ(host.boxes.back().text, "This Basket has already been Backed Out!");
}

TEST_F(BasketSendsTest, BackOutReversesEachOrderOnItsOwnSide) {
  // A basket that both bought and sold: a reversal on one side for every
  // order would double the sale instead of covering it.
  AddOrder(41, "SL", 100, "GE", "20.00", 100);
  AddOrder(42, "BUY", 200, "IBM", "20.00", 200);
  // No quote exists for MSFT and none is needed, since ORDER prices the reversal from the average
  // of 20.
  AddOrder(43, "BUY", 50, "MSFT", "20.00", 50);
  BasketRepriceChoice &c = dialogs.backout;
  c.result = 1;
  c.basket = &basket;
  c.priceBasis = "ORDER";
  baskets.OnBasketsBackout();

  EXPECT_EQ(dialogs.instructions.size(), 1u); // asked once, for the buys
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("\n\nBUY\n100 GE "), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("\n\nSL\n200 IBM "), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("\n\nSL\n50 MSFT "), std::string::npos) << texts[2];
}

TEST_F(BasketSendsTest, BackOutAsksForAMissingPriceAndStopsWithoutCancelling) {
  AddOrder(31, "SL", 100, "IBM", "20.00", 100);
  // A bid of 0.10 is treated as no real time price, so the trader is asked, with the executed
  // price of 20 offered in the field.
  host.securities.Add("IBM").bid = 0.10;
  BasketRepriceChoice &c = dialogs.backout;
  c.result = 1;
  c.basket = &basket;
  c.priceBasis = "BID";
  dialogs.missingAnswer = "19.5";
  baskets.OnBasketsBackout();
  ASSERT_EQ(dialogs.missingTexts.size(), 1u);
  EXPECT_EQ(dialogs.missingTexts[0], "Error! I have no real time Price for IBM\nYour Executed Price is 20.000");
  EXPECT_EQ(dialogs.missingFields[0], "20");
  EXPECT_TRUE(dialogs.instructions.empty()); // a sale is bought back without asking
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\n\nBUY\n100 IBM 19.50\nDAY A\n"), std::string::npos) << texts[0];

  // A stop leaves everything open: no cancel either.
  host.router.sent.clear();
  // Half executed, so a back-out would both cancel 50 and reverse 50. The new id keeps the first
  // order, suffix AB, out of this run.
  AddOrder(32, "SL", 100, "GE", "20.00", 50, "AC");
  basket.basketId = "AC";
  verdict.outcome = BasketCreditOutcome::Stop;
  baskets.OnBasketsBackout();
  EXPECT_TRUE(host.router.sent.empty());
}

} // namespace
} // namespace qel
