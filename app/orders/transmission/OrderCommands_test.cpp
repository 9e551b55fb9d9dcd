/*
 * Runs the order commands against fake hosts, dialogs and books, and checks what reaches the
 * router, which boxes appear and what state is left behind. A test adds orders to the collection,
 * scripts the answers of dialogs and boxes, calls a command on senders, then reads the recordings
 * in host, commands, dialogs and blotter. Text orders can be seen twice: a check step records the
 * text in sentTexts, and the router records the dialect message made from it. The fakes keep
 * adding to their recordings during a test, so cases run in a loop clear the ones they count. The
 * fixture also sets process-wide state, the loop and the dialect tables, and undoes it at the end.
 */
#include "app/orders/transmission/OrderCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/PingRoute.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Declared ahead because the text order test uses it before its definition beside the ping-route
// tests.
std::string Field(const std::string &body, int tag);

// One host fake serves as the roles of the send path and one commands fake as those of the
// commands, so a test changes a condition in one place and the transmission, the checks and the
// senders see it together.
class OrderCommandsTest : public ::testing::Test {
protected:
  OrderCommandsTest()
      : loop(env.clock), transmission(RolesOf(host), TransmissionSettings{}),
        checks(host, host, host, host, commands, commands, LimitSettings{}),
        senders(transmission, CommandSendRolesOf(RolesOf(host)), RolesOf(commands), checks, Settings()) {
    // The current loop and the dialect tables belong to the process, not to the fixture, so they
    // are set here and cleared again in the destructor; otherwise one test could see what another
    // left.
    plat::SetLoop(&loop);
    dov::dialect_testing::ResetProcessTables();
    host.orders = &orders;
    commands.allCustomers = true;
    commands.session = &session;
    // The text order the send path was handed, before it became the dialect.
    checkSteps.credit.run = [this](SendContext &context) {
      sentTexts.push_back(context.request.orderText);
      // kGo lets the send continue, so an order recorded here still arrives at the router and a
      // test can compare both forms.
      return SendVerdict::kGo;
    };
    // Handed over after the credit step has been replaced, so that the recording step is among the
    // steps in use.
    transmission.UseCheckSteps(checkSteps.Steps());
    OrderCommandPorts ports;
    ports.dialogs = &dialogs;
    ports.blotter = &blotter;
    ports.spreads = &spreads;
    ports.crosses = &crosses;
    ports.hotKeys = &hotKeys;
    ports.routeBoxes = &routeBoxes;
    senders.SetPorts(ports);
    // The quote that priced commands start from: a hot key set to the bid less 5 cents gives 24.90
    // - 0.05 = 24.85.
    SecurityFacts &ibm = host.securities.Add("IBM");
    ibm.bid = 24.90;
    ibm.ask = 25.10;
    ibm.last = 25;
  }
  // The body runs before the members are destroyed, so the process lets go of the loop while it
  // still exists.
  ~OrderCommandsTest() override {
    plat::SetLoop(nullptr);
    dov::dialect_testing::ResetProcessTables();
  }

  static OrderCommandSettings Settings() {
    OrderCommandSettings s;
    // The transmit confirmation is on by default; with it off, a change is sent without the
    // confirmation dialog. The test of that dialog turns it on again through SetSettings.
    s.confirmOrderTransmit = false;
    return s;
  }

  // An order of 5 January 2026 on the station's branch.
  DotOrder *Add(int32_t sequence, const char *side, int32_t quantity, const char *symbol, const char *price,
                const char *route, const char *tif = "DAY") {
    // The date is written year, month, day: 260105. The cancel texts show the same day as 010526,
    // and boxes name the order by branch and sequence, as in ABC-10.
    DotOrder *order = orders.AddNewOrder("ABC", sequence, 260105, tif, nullptr);
    order->SetSide(side);
    order->SetQuantity(quantity);
    order->SetSymbol(symbol);
    order->SetPriceText(price);
    order->SetRoute(route);
    order->SetAccount("ACC1");
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    // These two values end up in the account line of a plain cancel, ACC1.TRD1 S-STA1. The
    // ping-route chain also depends on itemS: an order carrying STA9 there does not move it.
    order->GetOrderData()->itemS = "STA1";
    order->GetOrderData()->trader = "TRD1";
    return order;
  }

  // Returns a copy, so a result kept by a test does not grow with later sends.
  std::vector<RecordingRouterLink::Sent> Orders() const { return host.router.Orders(); }

  std::vector<std::string> sentTexts;

  // Members are built in this order and destroyed in reverse. The loop needs the clock of env,
  // orders needs document, and the transmission, checks and senders refer to the fakes above them,
  // so they must stay last.
  testkit::StationEnv env;
  plat::ManualLoop loop;
  FakeOrderDocument document;
  DotOrderCollectionImpl orders{document};
  FakeTransmissionHost host;
  PassingCheckSteps checkSteps;
  FakeOrderCommandHost commands;
  FakeCreditLimitSession session;
  ScriptedOrderCommandDialogs dialogs;
  FakeOrderBlotter blotter;
  FakeSpreadBook spreads;
  FakeCrossBook crosses;
  FakeHotKeyTable hotKeys;
  FakeRouteBoxes routeBoxes;
  OrderTransmission transmission;
  AccountChecks checks;
  OrderCommands senders;
};

// --- cancels

TEST_F(OrderCommandsTest, PlainCancelTextCutsTheOrderBookPriceAndGoesAsTextOrder) {
  DotOrder *order = Add(12, "BUY", 100, "IBM", "10.25 OB", "INET");
  senders.CancelOrder(order, false);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].destination, "INET");
  EXPECT_EQ(Orders()[0].type, 'O');
  // The order book mark is gone from the price: 10.25 OB became 10.25. DAY A joins the time in
  // force and the capacity letter, and the RE line names the order as branch, sequence and day,
  // 12/010526.
  EXPECT_EQ(Orders()[0].body,
            "DOV\nABC !SEQ!\n\nCXL BUY\n100 IBM 10.25\nDAY A\n\n\nACC1.TRD1 S-STA1\nRE ABC 12/010526\n");
  EXPECT_TRUE(order->GetOrderData()->cancelRequested);
  EXPECT_EQ(blotter.rowsAdded, 1);
}

TEST_F(OrderCommandsTest, NyseOrdersCancelTheirBalance) {
  // An NYSE order with 300 of 500 executed cancels as CXL BAL with the full 500. A listing of A,
  // or IBM on the nasdaq list, gives the plain verb with the open quantity instead, 500 - 300 =
  // 200. An order for 80 takes the plain verb even with listing N.
  struct Case {
    int32_t quantity;
    int32_t executed;
    char listing;
    const char *nasdaq;
    const char *line;
  } cases[] = {
      {500, 300, 'N', "", "\nCXL BAL BUY\n500 IBM "},
      {80, 0, 'N', "", "\nCXL BUY\n80 IBM "},
      {500, 300, 'A', "", "\nCXL BUY\n200 IBM "},
      {500, 300, 'N', "IBM", "\nCXL BUY\n200 IBM "},
  };
  // A new sequence number gives the order of each case a key of its own in the shared collection.
  int32_t sequence = 1;
  for (const Case &c : cases) {
    host.router.sent.clear();
    commands.listing["IBM"] = c.listing;
    host.nasdaq = {c.nasdaq};
    DotOrder *order = Add(sequence++, "BUY", c.quantity, "IBM", "25", "NYSE");
    order->SetExecutedQuantity(c.executed);
    senders.CancelOrder(order, false);
    ASSERT_EQ(Orders().size(), 1u) << c.line;
    EXPECT_NE(Orders()[0].body.find(c.line), std::string::npos) << Orders()[0].body;
  }
  // The balance form gives an order without account the account "ANY".
  host.router.sent.clear();
  commands.listing["IBM"] = 'N';
  // The last case left IBM on the nasdaq list, which would choose the plain form and miss the ANY
  // account.
  host.nasdaq.clear();
  DotOrder *anyAccount = Add(20, "BUY", 500, "IBM", "25", "NYSE");
  anyAccount->SetAccount("");
  senders.CancelOrder(anyAccount, false);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_NE(Orders()[0].body.find("\nANY.TRD1 S-STA1\n"), std::string::npos);
}

TEST_F(OrderCommandsTest, RoutingIdsAndOptionsShapeTheCancelLines) {
  DotOrder *routed = Add(1, "SL", 100, "IBM", "25", "INET");
  // The routing code decides the line before the verb. With 7X the code itself is not written: the
  // line is the listing letter, OVR and the booth, N OVR B12. The code FLR is written as it
  // stands, giving N FLR.
  routed->GetOrderData()->routingCode = "7X";
  routed->GetOrderData()->boothCode = "B12";
  routed->GetOrderData()->listingLetters = "N";
  senders.CancelOrder(routed, false);
  DotOrder *named = Add(2, "SL", 100, "IBM", "25", "INET");
  named->GetOrderData()->routingCode = "FLR";
  named->GetOrderData()->listingLetters = "N";
  senders.CancelOrder(named, false);
  ASSERT_EQ(Orders().size(), 2u);
  EXPECT_NE(Orders()[0].body.find("!SEQ!\nN OVR B12\n\nCXL SL\n100 IBM 25\n"), std::string::npos) << Orders()[0].body;
  EXPECT_NE(Orders()[1].body.find("!SEQ!\nN FLR\n\nCXL SL\n100 IBM 25\n"), std::string::npos) << Orders()[1].body;
}

TEST_F(OrderCommandsTest, ConfirmationNamesPingHaltAndNoMeansNothingSent) {
  DotOrder *order = Add(3, "BUY", 100, "IBM", "25", "INET");
  order->SetExtraItemG("F0001");
  commands.pingRoutes.AddOrder("F0001", std::make_unique<PingRouteOrder>());
  // The scripted answer to the one box this cancel shows. The later cancels pass confirm as false
  // and need no answer.
  host.boxAnswers = {plat::kIdNo};
  senders.CancelOrder(order, true);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Send Cancel?");
  EXPECT_EQ(host.boxes[0].text, "Cancel Open Quantity on Order " + order->GetOrderKey() +
                                    "\r\n\r\nCXL BUY 100 IBM at 25 for ACC1\nPing Route order will be halted.");
  EXPECT_TRUE(Orders().empty());
  // Declining must leave the ping chain alone, because the child order is still working and its
  // updates still have to move the chain.
  EXPECT_NE(commands.pingRoutes.FindOrder("F0001"), nullptr);

  // A failed send keeps the chain; a sent cancel stops it.
  host.router.result = 3;
  senders.CancelOrder(order, false);
  EXPECT_NE(commands.pingRoutes.FindOrder("F0001"), nullptr);
  EXPECT_EQ(host.router.timerDuties, 1);
  host.router.result = 0;
  senders.CancelOrder(order, false);
  EXPECT_EQ(commands.pingRoutes.FindOrder("F0001"), nullptr);
}

TEST_F(OrderCommandsTest, CancelRequestTellsSentRefusedAndFailedApart) {
  DotOrder *gtc = Add(4, "BUY", 100, "IBM", "25", "INET", "GTC");
  // An empty text is refused before the router is involved.
  EXPECT_EQ(senders.SendCancelRequest("", gtc, "INET", "GTC"), CancelOutcome::kRefused);
  // 15:59:59 in New York is still inside the day; 16:00 is not.
  env.clock.SetUtc(plat::SystemTime{2026, 1, 0, 5, 20, 59, 59, 0});
  EXPECT_EQ(senders.SendCancelRequest("DOV\nABC #####\nX\n", gtc, "", "GTC"), CancelOutcome::kSent);
  // The empty route is passed on as given; the order's own INET does not replace it.
  EXPECT_EQ(Orders().back().destination, "");
  env.clock.SetUtc(plat::SystemTime{2026, 1, 0, 5, 21, 0, 0, 0});
  // Cleared so that the check below proves the refused request sets the flag as well.
  gtc->GetOrderData()->cancelRequested = false;
  EXPECT_EQ(senders.SendCancelRequest("DOV\nABC #####\nX\n", gtc, "INET", "GTC"), CancelOutcome::kRefused);
  EXPECT_TRUE(gtc->GetOrderData()->cancelRequested);
  EXPECT_EQ(host.boxes.back().text, "GTCs may not be cancelled after market hours.");
  host.router.result = 5;
  // The order itself is still GTC and the clock still stands at 16:00, but the request gets past
  // the closing rule: the time in force passed in decides, not the one on the order. It then fails
  // on the router's result 5.
  EXPECT_EQ(senders.SendCancelRequest("DOV\nABC #####\nX\n", gtc, "INET", "DAY"), CancelOutcome::kSendFailed);
  EXPECT_EQ(host.boxes.back().text, "Error Sending This Order to the Router.  Order Discarded");
  // A missing router counts as a failed send, not as a refusal, so Handled gives true for it.
  host.hasRouter = false;
  EXPECT_EQ(senders.SendCancelRequest("DOV\nABC #####\nX\n", gtc, "INET", "DAY"), CancelOutcome::kSendFailed);
  // Not the trader's account.
  host.hasRouter = true;
  host.router.result = 0;
  // With the router working again, the trader's right to the account is what stops the request,
  // and that is a refusal.
  commands.allCustomers = false;
  EXPECT_EQ(senders.SendCancelRequest("DOV\nABC #####\nX\n", gtc, "INET", "DAY"), CancelOutcome::kRefused);
}

TEST_F(OrderCommandsTest, DialectOrdersCancelWithAnOrderCancelRequest) {
  DotOrder *order = Add(5, "BUY", 100, "IBM", "25", "INET");
  // This mark makes the cancel a dialect message of type X instead of a text order of type O.
  order->SetFromOrderMessage(true);
  senders.CancelOrder(order, false);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].type, 'X');
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  // An assertion rather than an expectation, because the field checks below mean nothing for a
  // message that could not be parsed.
  ASSERT_GT(message.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  EXPECT_STREQ(message.GetFieldText(35), "F");
  EXPECT_STREQ(message.GetFieldText(58), "Order Cancel Request");
  // Field 41 carries the key of the order being cancelled, which ties the request to it; field 38
  // carries the quantity, here the full 100 since nothing was executed.
  EXPECT_EQ(message.GetFieldText(41), order->GetOrderKey());
  EXPECT_STREQ(message.GetFieldText(38), "100");
  EXPECT_EQ(message.GetField(10034), nullptr);
}

// --- the text order step

TextOrderArgs NewOrder(const std::string &customer, const std::string &branch, const std::string &lines) {
  // The remaining arguments keep their defaults: a new order, no confirmation, no market maker
  // capacity. The lines passed in have to end with the time in force and a space, since the
  // capacity letter is written right behind them: "DAY " becomes "DAY A".
  TextOrderArgs args;
  args.orderLines = lines;
  args.customer = customer;
  args.quantityText = "100";
  args.side = "BUY";
  args.priceText = "25";
  args.branch = branch;
  args.route = "INET";
  args.symbol = "IBM";
  args.timeInForce = "DAY";
  return args;
}

TEST_F(OrderCommandsTest, TextOrderAccountLineAndCapacity) {
  // The account is upper-cased, the trader goes between account and sub-account, and the old S-OLD
  // gives way to the station: acc1.sub S-OLD becomes ACC1.TRD1.SUB S-STA1. A station in the branch
  // text wins over STA1, and a note after it moves in front. Twenty letters of account are cut to
  // fifteen. The capacity is A, but B for SSHRT EXEMPT and Z when market maker capacity is set as
  // well.
  struct Case {
    const char *customer;
    const char *branch;
    const char *lines;
    bool marketMaker;
    const char *expected;
  } cases[] = {
      {"acc1.sub S-OLD", "", "\n\nBUY\n100 IBM 25\nDAY ", false,
       "DOV\nABC !SEQ!\n\nBUY\n100 IBM 25\nDAY A\n\nACC1.TRD1.SUB S-STA1\n"},
      {"ACC1", "ABC S-XYZ", "\n\nBUY\n100 IBM 25\nDAY ", false,
       "DOV\nABC !SEQ!\n\nBUY\n100 IBM 25\nDAY A\n\nACC1.TRD1 S-XYZ\n"},
      {"ACC1", "ABC S-XYZ NOTE", "\n\nBUY\n100 IBM 25\nDAY ", false,
       "DOV\nABC !SEQ!\n\nBUY\n100 IBM 25\nDAY A\n\nACC1.TRD1 NOTE S-XYZ\n"},
      {"ABCDEFGHIJKLMNOPQRST", "", "\n\nBUY\n100 IBM 25\nDAY ", false,
       "DOV\nABC !SEQ!\n\nBUY\n100 IBM 25\nDAY A\n\nABCDEFGHIJKLMNO.TRD1 S-STA1\n"},
      {"ACC1", "", "\n\nSSHRT EXEMPT\n100 IBM 25\nDAY ", false,
       "DOV\nABC !SEQ!\n\nSSHRT EXEMPT\n100 IBM 25\nDAY B\n\nACC1.TRD1 S-STA1\n"},
      {"ACC1", "", "\n\nSSHRT EXEMPT\n100 IBM 25\nDAY ", true,
       "DOV\nABC !SEQ!\n\nSSHRT EXEMPT\n100 IBM 25\nDAY Z\n\nACC1.TRD1 S-STA1\n"},
  };
  for (const Case &c : cases) {
    host.router.sent.clear();
    sentTexts.clear();
    // The side argument stays BUY even in the SSHRT EXEMPT cases, so their capacity letters can
    // come only from the order lines.
    TextOrderArgs args = NewOrder(c.customer, c.branch, c.lines);
    args.marketMakerCapacity = c.marketMaker;
    EXPECT_EQ(senders.SendOrderMessage(args), 1)
        << c.customer << " " << (host.boxes.empty() ? std::string() : host.boxes.back().text);
    ASSERT_EQ(sentTexts.size(), 1u) << c.customer;
    // Compares the text as the check step saw it; the router's copy is already a dialect message
    // and would not match.
    EXPECT_EQ(sentTexts[0], c.expected);
    // The router gets it as a new order of the dialect.
    ASSERT_EQ(Orders().size(), 1u) << c.customer;
    // Field 35 is the message type, and D is a new single order.
    EXPECT_EQ(Field(Orders()[0].body, 35), "D");
  }
  EXPECT_EQ(commands.symbolHistory.back(), "IBM");
  // The customer is remembered as the bare account, without the trader and station added to the
  // order text.
  EXPECT_EQ(commands.customerChoices.back(), "ACC1");
}

TEST_F(OrderCommandsTest, TextOrderRefusals) {
  // A customer that begins with the dot has a sub-account but no account, and counts as missing.
  // Line feed and carriage return are both refused, whether they arrive in the customer or in the
  // side, because either could start a further line in the order text.
  struct Case {
    const char *customer;
    const char *side;
    const char *box;
  } cases[] = {
      {"", "BUY", "No Customer is Entered"},
      {".SUB", "BUY", "No Customer is Entered"},
      {"ACC1\nSL 100 XYZ", "BUY", "An order value holds a line break or a control character.  Order NOT SENT."},
      {"ACC1", "BUY\r", "An order value holds a line break or a control character.  Order NOT SENT."},
  };
  for (const Case &c : cases) {
    host.boxes.clear();
    TextOrderArgs args = NewOrder(c.customer, "", "\n\nBUY\n100 IBM 25\nDAY ");
    args.side = c.side;
    EXPECT_EQ(senders.SendOrderMessage(args), 0);
    ASSERT_EQ(host.boxes.size(), 1u) << c.customer;
    EXPECT_EQ(host.boxes[0].text, c.box);
  }
  // The credit-limit server is required outside the desks.
  host.tarv6Up = false;
  EXPECT_EQ(senders.SendOrderMessage(NewOrder("ACC1", "", "\n\nBUY\n100 IBM 25\nDAY ")), 0);
  EXPECT_EQ(host.tarv6Reports, (std::vector<std::string>{""}));
  // A declined confirmation sends nothing.
  host.tarv6Up = true;
  // Result 1 accepts a dialog in these tests; 2 is the trader turning it down.
  dialogs.transmit = DialogResult{2};
  TextOrderArgs confirm = NewOrder("ACC1", "", "\n\nBUY\n100 IBM 25\nDAY ");
  // The flag on the order brings up the dialog by itself, although the fixture has the transmit
  // confirmation switched off.
  confirm.confirm = true;
  EXPECT_EQ(senders.SendOrderMessage(confirm), 0);
  ASSERT_EQ(dialogs.confirmed.size(), 1u);
  EXPECT_EQ(dialogs.confirmed[0].GetSymbol(), "IBM");
  // The router was not cleared on the way, so this covers the refusals above as well as the
  // declined order.
  EXPECT_TRUE(Orders().empty());
}

// --- quantity changes

TEST_F(OrderCommandsTest, QuantityChangeCancelsTheDifferenceWithALeavesLine) {
  DotOrder *order = Add(7, "BUY", 1000, "IBM", "25", "INET");
  order->SetExecutedQuantity(400);
  // The typed number is the quantity to keep, not the reduction. With 1000 - 400 = 600 open and
  // 250 typed, 350 are cancelled and the LVS line states the 250 that stay.
  dialogs.changeQuantity = {{1}, "250"};
  senders.ChangeOrder(order);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].body,
            "DOV\nABC !SEQ!\n\nCXL BUY\n350 IBM 25\nDAY A\nLVS 250 DAY\n\nACC1.TRD1\nRE ABC 7/010526\n");
}

// The quantity change's confirmation names where the change goes.
TEST_F(OrderCommandsTest, QuantityChangeConfirmationNamesTheRoute) {
  DotOrder *order = Add(7, "BUY", 200, "IBM", "MKT", "INET");
  dialogs.changeQuantity = {{1}, "150"};
  OrderCommandSettings confirming = Settings();
  // The setting is changed on a copy and put back through SetSettings, as a settings page would do
  // it, so the senders must read it at the time of the change.
  confirming.confirmOrderTransmit = true;
  senders.SetSettings(confirming);
  senders.ChangeOrder(order);
  ASSERT_EQ(dialogs.confirmed.size(), 1u);
  EXPECT_EQ(dialogs.confirmed[0].GetRoute(), "INET");
  EXPECT_EQ(dialogs.confirmed[0].GetSymbol(), "IBM");
  // The scripted dialog accepts, so the change is confirmed and still sent, once.
  EXPECT_EQ(Orders().size(), 1u);
}

TEST_F(OrderCommandsTest, QuantityChangeRefusals) {
  // The open quantity is 600, so 600 itself is refused: a change has to leave less than is open. A
  // negative number, trailing letters and a number beyond 32 bits get the same box. The last
  // column tells when the refusal comes: 0 means before the dialog, as for a GTC order in F0001 or
  // a cross order, while a DAY order in F0001 is refused after it.
  struct Case {
    const char *typed;
    const char *group;
    const char *tif;
    const char *box;
    int dialogRuns;
  } cases[] = {
      {"600", "", "DAY", "Quantity must be less than leaves quantity.", 1},
      {"700", "", "DAY", "Quantity must be less than leaves quantity.", 1},
      {"-5", "", "DAY", "Quantity must be less than leaves quantity.", 1},
      {"12abc", "", "DAY", "Quantity must be less than leaves quantity.", 1},
      {"99999999999", "", "DAY", "Quantity must be less than leaves quantity.", 1},
      {"250", "F0001", "GTC", "Change Quantity not allowed for Ping Route orders.  Please cancel and re-enter.", 0},
      {"250", "F0001", "DAY", "Quantity change not allowed for Grouped Orders.", 1},
      {"250", "C0001", "DAY", "Change Quantity not allowed for Cross orders.  Please cancel and re-enter.", 0},
  };
  int32_t sequence = 30;
  for (const Case &c : cases) {
    host.boxes.clear();
    // Reset with the boxes, since the run count is compared case by case.
    dialogs.changeQuantityRuns = 0;
    DotOrder *order = Add(sequence++, "BUY", 1000, "IBM", "25", "INET", c.tif);
    order->SetExecutedQuantity(400);
    order->SetExtraItemG(c.group);
    dialogs.changeQuantity = {{1}, c.typed};
    senders.ChangeOrder(order);
    ASSERT_EQ(host.boxes.size(), 1u) << c.typed << " " << c.group;
    EXPECT_EQ(host.boxes[0].text, c.box);
    EXPECT_EQ(dialogs.changeQuantityRuns, c.dialogRuns) << c.typed;
  }
  EXPECT_TRUE(Orders().empty());
}

TEST_F(OrderCommandsTest, QuantityChangeFindsTheOrderAfterTheDialog) {
  DotOrder *order = Add(8, "BUY", 1000, "IBM", "25", "INET");
  dialogs.changeQuantity = {{1}, "250"};
  // While the dialog is open 500 more are executed: the reduction follows.
  dialogs.duringDialog = [order] { order->SetExecutedQuantity(500); };
  senders.ChangeOrder(order);
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_NE(Orders()[0].body.find("\nCXL BUY\n250 IBM 25\n"), std::string::npos) << Orders()[0].body;
}

// --- details changes

TEST_F(OrderCommandsTest, DetailsChangeKeepsAPendingRecordOnlyForASentCancel) {
  DotOrder *order = Add(9, "BUY", 600, "IBM", "25", "INET", "GTC");
  dialogs.details.result = 1;
  dialogs.details.route = "ARCA";
  // The pending record holds the difference to the open quantity, 800 - 600 = 200, so an increase
  // is positive.
  dialogs.details.quantityText = "800";
  dialogs.details.openQuantity = 600;
  senders.ChangeOrderDetails(order);
  ASSERT_EQ(commands.pending.count(order->GetOrderKey()), 1u);
  EXPECT_EQ(commands.pending[order->GetOrderKey()].quantityChange, 200);
  EXPECT_EQ(commands.pending[order->GetOrderKey()].route, "ARCA");
  // One message has gone out, the cancel. The replacement waits in the pending record with the new
  // route.
  EXPECT_EQ(Orders().size(), 1u);

  // After the close the GTC cancel is refused: no replacement may follow.
  env.clock.SetUtc(plat::SystemTime{2026, 1, 0, 5, 21, 30, 0, 0});
  dialogs.details.quantityText = "500";
  senders.ChangeOrderDetails(order);
  // The first change left a record under this same key, so a count of 0 shows that it is taken
  // away when the cancel is refused. If it stayed, a later out on the order could bring a
  // replacement that nobody asked for.
  EXPECT_EQ(commands.pending.count(order->GetOrderKey()), 0u);
  EXPECT_EQ(Orders().size(), 1u);
}

TEST_F(OrderCommandsTest, DetailsChangeRefusalsComeBeforeTheDialog) {
  DotOrder *pending = Add(10, "BUY", 600, "IBM", "25", "MAN");
  // The order also belongs to a cross group, but a single box appears and it names the pending
  // cancellation, so that check decides first.
  pending->SetPendingCancelQuantity(100);
  pending->SetExtraItemG("C0001");
  dialogs.details.result = 1;
  senders.ChangeOrderDetails(pending);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Can't Change Order Details on orders with pending cancellations.  Change Order "
                                "Details may not be sent at this time for order ABC-10.");
  EXPECT_EQ(dialogs.detailsRuns, 0);
  DotOrder *ping = Add(11, "BUY", 600, "IBM", "25", "INET", "GTC");
  ping->SetExtraItemG("F0002");
  senders.ChangeOrderDetails(ping);
  EXPECT_EQ(host.boxes.back().text, "Can't Change Order Details on Ping Route orders.  Please cancel and re-enter.");
  // Typed values that would add lines to the router's text are refused.
  DotOrder *plain = Add(13, "BUY", 600, "IBM", "25", "INET");
  dialogs.details.route = "ARCA\nSL";
  dialogs.details.quantityText = "600";
  senders.ChangeOrderDetails(plain);
  // The two earlier orders were refused without the dialog. This run is the third order's, whose
  // line break can be seen only after the trader has typed the route.
  EXPECT_EQ(dialogs.detailsRuns, 1);
  EXPECT_TRUE(commands.pending.empty());
  EXPECT_TRUE(Orders().empty());
}

// --- cancel all

TEST_F(OrderCommandsTest, CancelAllCancelsSpreadsAndCrossesOnce) {
  Add(1, "BUY", 100, "IBM", "25", "INET");
  Add(2, "SL", 100, "IBM", "26", "INET");
  // Two legs of one spread: they share the group B0001, which the spread book knows, and must lead
  // to a single cancel message.
  DotOrder *leg1 = Add(3, "BUY", 1, "IBM", "1", "INET");
  DotOrder *leg2 = Add(4, "SL", 1, "IBM", "1", "INET");
  for (DotOrder *leg : {leg1, leg2}) {
    leg->SetExtraItemG("B0001");
    leg->SetInstrumentLetter('C');
  }
  // The spread has its own destination, ISE. The legs match the dialog's filter by their route
  // INET, but the message goes where the spread was sent.
  spreads.spreads["B0001"] = {.key = "STA1_B0001",
                              .symbol = "IBM",
                              .destination = "ISE",
                              .branch = "BR1",
                              .station = "STA1",
                              .groupId = "B0001"};
  DotOrder *cross1 = Add(5, "BUY", 100, "IBM", "25", "INET");
  DotOrder *cross2 = Add(6, "SL", 100, "IBM", "25", "INET");
  cross1->SetExtraItemG("C0001");
  cross2->SetExtraItemG("C0001");
  crosses.crosses = {"C0001"};
  Add(7, "BUY", 100, "IBM", "25", "ARCA"); // another route
  Add(8, "BUY", 100, "GE", "25", "INET");  // another stock
  DotOrder *done = Add(9, "BUY", 100, "IBM", "25", "INET");
  // Nothing is left open here, so the mass cancel passes over the order although branch, route and
  // stock match.
  done->SetExecutedQuantity(100);
  dialogs.cancelAll.result = 1;
  dialogs.cancelAll.branch = "ABC";
  dialogs.cancelAll.route = "INET";
  dialogs.cancelAll.stock = "IBM";
  // Answers the summary box, which has to be accepted before anything is sent.
  host.boxAnswers = {plat::kIdYes};
  senders.CancelAll();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "MASS CANCEL");
  EXPECT_TRUE(host.boxes[0].text.starts_with("You are about to do a MASS cancel of all orders\n\nFrom Branch ABC\nFor "
                                             "Route INET\nFor ALL Customers\nFor Stock IBM Buys and Sells\nFor "
                                             "Listed and OTC and Foreign and Mexican Local and Mexican Global\n"));
  const auto sent = Orders();
  // Orders 1 and 2 give one cancel apiece and the spread gives the third. The cross is cancelled
  // through the cross book, so it adds nothing at the router.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].body.find("RE ABC 1/"), sent[0].body.find("RE ABC"));
  EXPECT_NE(sent[1].body.find("RE ABC 2/"), std::string::npos);
  EXPECT_EQ(sent[2].destination, "ISE");
  EXPECT_EQ(sent[2].body, R"(<Spread MTy="X" Brn="BR1" Sta="STA1" Grp="B0001" /> x)");
  // One entry for the two legs, and below one for the two sides of the cross: a group is handled
  // once, however many of its orders match.
  EXPECT_EQ(spreads.legsCancelled, (std::vector<std::string>{"STA1_B0001"}));
  EXPECT_EQ(crosses.cancelled, (std::vector<std::string>{"X_C0001"}));
}

TEST_F(OrderCommandsTest, CancelAllRefusalsAndNoMatch) {
  // Without the right to every branch, the star counts as a different branch, and that box comes
  // before the one for all branches with all routes. Sells are off throughout, so buys set to
  // false leaves no side to cancel. Sequence numbers start at 1, must be numbers and may not run
  // backwards; a star leaves an end open.
  struct Case {
    const char *branch;
    const char *route;
    const char *from;
    const char *to;
    bool buys;
    const char *box;
  } cases[] = {
      {"XYZ", "INET", "*", "*", true, "Not allowed to cancel orders on a different branch.  NO CANCEL ORDERS SENT."},
      {"*", "*", "*", "*", true, "Not allowed to cancel orders on a different branch.  NO CANCEL ORDERS SENT."},
      {"ABC", "", "*", "*", true, "Missing required parameter.  NO CANCEL ORDERS SENT."},
      {"ABC", "INET", "*", "*", false, "Missing required parameter.  NO CANCEL ORDERS SENT."},
      {"ABC", "INET", "0", "*", true, "Invalid Start / Stop Sequence Numbers.  NO CANCEL ORDERS SENT."},
      {"ABC", "INET", "9", "3", true, "Invalid Start / Stop Sequence Numbers.  NO CANCEL ORDERS SENT."},
      {"ABC", "INET", "x", "3", true, "Invalid Start / Stop Sequence Numbers.  NO CANCEL ORDERS SENT."},
  };
  // An order that the branch and route of the later cases would match, so the empty router at the
  // end means something.
  Add(1, "BUY", 100, "IBM", "25", "INET");
  for (const Case &c : cases) {
    host.boxes.clear();
    // Starts from the defaults again, so a value from the case before cannot cause the refusal.
    dialogs.cancelAll = CancelAllResult{};
    dialogs.cancelAll.result = 1;
    dialogs.cancelAll.branch = c.branch;
    dialogs.cancelAll.route = c.route;
    dialogs.cancelAll.fromSequence = c.from;
    dialogs.cancelAll.toSequence = c.to;
    dialogs.cancelAll.buys = c.buys;
    dialogs.cancelAll.sells = false;
    senders.CancelAll();
    ASSERT_EQ(host.boxes.size(), 1u) << c.branch << c.route << c.from;
    EXPECT_EQ(host.boxes[0].text, c.box);
  }
  // All branches and routes are allowed to a trader with every branch, but
  // never together.
  commands.allBranches = true;
  host.boxes.clear();
  dialogs.cancelAll.branch = "*";
  dialogs.cancelAll.route = "*";
  // The last case left an x here, which would be refused as a sequence number; its end of 3 stays
  // and still includes order 1.
  dialogs.cancelAll.fromSequence = "*";
  senders.CancelAll();
  EXPECT_EQ(host.boxes.back().text,
            "Not allowed to cancel orders on ALL branches for ALL routes.  NO CANCEL ORDERS SENT.");
  // Nothing matches: no summary, nothing sent.
  host.boxes.clear();
  // All branches with a single route is allowed, but the one order is on INET, so the command ends
  // without a box.
  dialogs.cancelAll.route = "ARCA";
  senders.CancelAll();
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(Orders().empty());
}

// --- ping routes

// A field of a sent dialect message.
std::string Field(const std::string &body, int tag) {
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  // A body that cannot be parsed is returned with a prefix, so a failed comparison prints the
  // message itself.
  if (message.Parse(body, false) <= 0)
    return "unreadable: " + body;
  return message.GetFieldText(tag);
}

NewOrderRequest PingRequest(int32_t quantity) {
  // The time in force is DAY, yet the chain sends immediate-or-cancel orders along the way; the
  // ping route sets it for its children. The hot-key tests store the same request in their keys.
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(quantity);
  request.SetSymbol("IBM");
  request.SetPriceText("25");
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetBranch("ABC");
  return request;
}

TEST_F(OrderCommandsTest, PingOrderMovesThroughItsDestinations) {
  const PingRoute route{"FAST", {"ARCA", "EDGX", "NSDQ"}, true};
  // The last argument is false because this starts the chain.
  ASSERT_TRUE(senders.NewPingOrder(route, PingRequest(1000), "F0009", false));
  auto sent = host.router.sent;
  // A new chain sends two messages: the description of the route to the branch, then the first
  // child order to the first destination.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].destination, "ABC");
  EXPECT_EQ(sent[0].body, "<PINGROUTEORDER Br=\"ABC\" Grp=\"F0009\" Name=\"FAST\" Rest=\"1\" Sta=\"STA1\" "
                          "Tr=\"TRD1\">\n\t<EXCH Rt=\"ARCA\" />\n\t<EXCH Rt=\"EDGX\" />\n\t<EXCH Rt=\"NSDQ\" "
                          "/></PINGROUTEORDER>");
  EXPECT_EQ(sent[1].destination, "ARCA");
  EXPECT_EQ(Field(sent[1].body, 38), "1000");
  EXPECT_EQ(Field(sent[1].body, 59), "3"); // immediate or cancel

  // 300 filled at the first destination, then the rest is out: 700 go on.
  DotOrder *child = Add(40, "BUY", 1000, "IBM", "25", "ARCA");
  child->SetExtraItemG("F0009");
  child->SetExecutedQuantity(300);
  PingOrderEvent fill;
  fill.hasReport = true;
  fill.reportExecuted = 300;
  fill.reportLeaves = 700;
  senders.UpdatePingRouteOrder(*child, fill);
  // A fill that leaves 700 working must not move the chain, or the same 700 would be live in two
  // places.
  EXPECT_EQ(host.router.sent.size(), 2u);
  child->SetCancelledQuantity(700);
  PingOrderEvent out;
  // The event carries no remaining quantity here; the 700 for the next destination are 1000 less
  // the 300 executed.
  out.hasAdmin = true;
  out.adminOut = true;
  senders.UpdatePingRouteOrder(*child, out);
  sent = host.router.sent;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].destination, "EDGX");
  EXPECT_EQ(Field(sent[2].body, 38), "700");
  EXPECT_EQ(Field(sent[2].body, 59), "3");

  // Another station's order of the group does not move the chain.
  DotOrder *foreign = Add(41, "BUY", 700, "IBM", "25", "EDGX");
  foreign->SetExtraItemG("F0009");
  foreign->GetOrderData()->itemS = "STA9";
  // The same flag moves the chain when it is set on the station's own order below, so itemS is
  // what makes the difference here.
  foreign->SetFlagC(true);
  senders.UpdatePingRouteOrder(*foreign, {});
  EXPECT_EQ(host.router.sent.size(), 3u);

  // Rejected at the second: the last destination gets a resting day order.
  DotOrder *second = Add(42, "BUY", 700, "IBM", "25", "EDGX");
  second->SetExtraItemG("F0009");
  second->SetFlagC(true);
  // The event is empty: the rejection is read from the order itself. Nothing was executed, so the
  // full 700 go on.
  senders.UpdatePingRouteOrder(*second, {});
  sent = host.router.sent;
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].destination, "NSDQ");
  EXPECT_EQ(Field(sent[3].body, 38), "700");
  EXPECT_EQ(Field(sent[3].body, 59), "0"); // rests as a day order
  // With the last destination reached there is nothing left to move to, and the chain's state is
  // dropped.
  EXPECT_EQ(commands.pingRoutes.FindOrder("F0009"), nullptr);
}

TEST_F(OrderCommandsTest, PingOrderRefusals) {
  const PingRoute route{"FAST", {"ARCA", "EDGX"}, false};
  // A group id made up of blanks is refused. It adds nothing to the credit server reports, which
  // hold one entry below.
  EXPECT_FALSE(senders.NewPingOrder(route, PingRequest(100), "   ", false));
  host.tarv6Up = false;
  EXPECT_FALSE(senders.NewPingOrder(route, PingRequest(100), "F0001", false));
  EXPECT_EQ(host.tarv6Reports, (std::vector<std::string>{"Tarv6 connection is down.  Order not allowed."}));
  EXPECT_TRUE(host.router.sent.empty());
  // One destination with rest: one day order and no state.
  host.tarv6Up = true;
  // The only destination is also the last, so the rest rule applies at once. The branch still gets
  // the description, hence two messages.
  const PingRoute single{"ONE", {"ARCA"}, true};
  EXPECT_TRUE(senders.NewPingOrder(single, PingRequest(100), "F0002", false));
  ASSERT_EQ(host.router.sent.size(), 2u);
  EXPECT_EQ(Field(host.router.sent[1].body, 59), "0");
  EXPECT_EQ(commands.pingRoutes.FindOrder("F0002"), nullptr);
}

// --- hot keys

TEST_F(OrderCommandsTest, HotKeyPricesFromTheQuote) {
  // A stored hot key: priced from the bid less 5 cents.
  HotKeyOrder key;
  NewOrderRequest::Image image = PingRequest(100).ToImage();
  // The price basis and the offset are put straight into the stored form of the request, the
  // letter at byte 287 and the four-byte cents from 288, and then read back through FromImage as a
  // saved key would be.
  image[287] = 'B';
  const int32_t cents = -5;
  std::memcpy(&image[288], &cents, sizeof cents);
  ASSERT_TRUE(key.request.FromImage(image.data(), image.size()));
  hotKeys.keys["F1"] = key;
  EXPECT_TRUE(senders.SendHotKeyOrder("F1", "IBM"));
  ASSERT_EQ(Orders().size(), 1u);
  dov::CZovevFIX sent(dov::CZovevFIX::kOrder);
  ASSERT_GT(sent.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  // 24.90 - 0.05 = 24.85, taken from the quote; the price text 25 stored in the request is not
  // what goes out.
  EXPECT_DOUBLE_EQ(sent.GetFieldDouble(44), 24.85);
  EXPECT_NE(Orders()[0].body.find("ZA-H"), std::string::npos) << Orders()[0].body;

  // No bid: nothing sent.
  host.securities.Add("GE").bid = 0;
  host.router.sent.clear();
  EXPECT_FALSE(senders.SendHotKeyOrder("F1", "GE"));
  EXPECT_EQ(host.boxes.back().text, "Error calculating real-time price.");
  // An option symbol on a stock key: nothing, silently.
  host.boxes.clear();
  EXPECT_FALSE(senders.SendHotKeyOrder("F1", "IBM_CALL_19JAN18_150"));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(senders.SendHotKeyOrder("NOPE", "IBM"));
  EXPECT_TRUE(Orders().empty());
  // Without the credit server every key is refused, known or not.
  host.tarv6Up = false;
  // The unknown key NOPE returned false without a report a moment ago. The report now shows that
  // the credit server is checked before the key is looked up.
  EXPECT_FALSE(senders.SendHotKeyOrder("NOPE", "IBM"));
  EXPECT_EQ(host.tarv6Reports.back(), "Tarv6 connection is down.  Hot key order not allowed.");
}

// An option key reads the day, year and strike from the typed symbol: one
// that is no number of its range sends nothing and says which.
TEST_F(OrderCommandsTest, HotKeyOptionSymbolNumbers) {
  HotKeyOrder key;
  key.request = PingRequest(100);
  // Kind 2 makes this an option key, so the symbol is taken apart into its day, year and strike.
  key.instrumentKind = 2;
  hotKeys.keys["F2"] = key;
  // Three bad strikes (letters, a second decimal point, a minus sign), a day that is no number, a
  // negative year and a day of 0. Reading just the leading digits would let 1.5.0 pass as 1.5.
  for (const char *symbol : {"IBM_CALL_19JAN18_abc", "IBM_CALL_19JAN18_1.5.0", "IBM_CALL_19JAN18_-150",
                             "IBM_CALL_XXJAN18_150", "IBM_CALL_19JAN-8_150", "IBM_PUT_00JAN18_150"}) {
    SCOPED_TRACE(symbol);
    host.boxes.clear();
    EXPECT_FALSE(senders.SendHotKeyOrder("F2", symbol));
    EXPECT_TRUE(Orders().empty());
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_NE(host.boxes.back().text.find("Order not sent."), std::string::npos) << host.boxes.back().text;
  }
  host.boxes.clear();
  // The result is left unchecked: a well-formed symbol may still be refused for another reason,
  // and the loop below looks only for the box about a bad number.
  senders.SendHotKeyOrder("F2", "IBM_CALL_19JAN18_150");
  for (const auto &box : host.boxes)
    EXPECT_EQ(box.text.find("has no valid"), std::string::npos) << box.text;
}

// --- commands

TEST_F(OrderCommandsTest, CommandEnabling) {
  // A reference, so the changes below are what the blotter reports to the next call.
  BlotterSelection &s = blotter.selection;
  EXPECT_FALSE(senders.OnUpdateCancelOrder());
  s.isActiveView = true;
  s.selectedRows = 1;
  // An active view with a selected row is not enough; the selection must also be one that can be
  // cancelled.
  EXPECT_FALSE(senders.OnUpdateCancelOrder());
  s.canCancel = true;
  EXPECT_TRUE(senders.OnUpdateCancelOrder());
  s.allOpen = true;
  EXPECT_TRUE(senders.OnUpdateChangeQuantity());
  // A spread row switches the quantity change off again, although the rows are still open.
  s.spreadRowSelected = true;
  EXPECT_FALSE(senders.OnUpdateChangeQuantity());
  // One spread row is enough for the second set of price steps.
  EXPECT_TRUE(senders.OnUpdatePriceStep(20510));
  s.spreadRowSelected = false;
  EXPECT_FALSE(senders.OnUpdatePriceStep(20510));
  // Without a spread row the price steps need plain limit orders that are stocks or options; the
  // line before shows them disabled while these are not set.
  s.allPlainLimit = s.allStockOrOption = true;
  EXPECT_TRUE(senders.OnUpdatePriceStep(20510));
  // A number from neither set of price steps is not enabled, whatever the selection.
  EXPECT_FALSE(senders.OnUpdatePriceStep(12345));

  EXPECT_TRUE(senders.OnPriceStep(20341));
  EXPECT_TRUE(senders.OnPriceStep(20505));
  senders.OnCancelOrder();
  host.tarv6Up = false;
  senders.OnChangeQuantity();
  // The commands reach the blotter in the order they were given: 20341 as a step of -5, 20505 as
  // the bid command, then the cancel. The quantity change is missing because it was refused
  // without the credit server.
  EXPECT_EQ(blotter.calls, (std::vector<std::string>{"step -5", "bid confirm", "cancel"}));
  EXPECT_EQ(host.tarv6Reports, (std::vector<std::string>{"Tarv6 connection is down.  Change not allowed."}));
}

} // namespace
} // namespace qel
