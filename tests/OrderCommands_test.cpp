// The trader's commands on working orders leave a real document for the
// local test router on loopback, with the document's own limit, permission
// and credit checks in the send path: cancels in their three text forms and
// the dialect cancel, a text order, a quantity change with its leaves line, a
// details change whose replacement follows the router's "UR OUT", cancel-all
// over a mixed book, a ping-route order moving through its destinations as
// the router reports, and refusals that leave only notices.
//
// The credit-limit server's form of the credit check is covered with a fake
// session beside the checks (AccountChecks_test.cpp) until the server
// session is built; here the document has none, so the local form answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/router/TestRouter.h"

using namespace qel;

namespace {

class OrderCommandsTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    // The trader's account, as the router's trader/customer list names it.
    m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ACC1");
    // Without the credit server the positions' limits answer.
    m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"10000000\" LL=\"-10000000\"/>");
    OrderCommandPorts ports;
    ports.dialogs = &m_dialogs;
    ports.spreads = &m_spreads;
    ports.crosses = &m_crosses;
    m_doc->Side().SetOrderCommandPorts(ports);
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
  }

  // A working order of today in the document's collection.
  DotOrder *Add(int32_t sequence, const char *side, int32_t quantity, const char *price, const char *route,
                const char *tif = "DAY") {
    DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("ABC", sequence, 260105, tif, nullptr);
    order->SetSide(side);
    order->SetQuantity(quantity);
    order->SetSymbol("IBM");
    order->SetPriceText(price);
    order->SetRoute(route);
    order->SetAccount("ACC1");
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = "STA1";
    order->GetOrderData()->trader = "TRADER1";
    return order;
  }

  // Publishes a router text to the station and hands what arrived to the
  // document's appliers.
  void Deliver(char kind, const std::string &text) {
    const size_t before = m_station->got.size();
    m_router->Publish(m_router->MakeMessage("QUE1", "NYSE", kind, text));
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() > before; }));
    const testkit::StationRouterClient::Got &got = m_station->got.back();
    const std::string full = got.body;
    const RouterMessage message{full, std::string_view(full).substr(0, 511), got.header};
    TraceHandle trace;
    m_doc->Appliers().ApplyText(kind, message, trace);
  }

  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  ScriptedOrderCommandDialogs m_dialogs;
  FakeSpreadBook m_spreads;
  FakeCrossBook m_crosses;
};

TEST_F(OrderCommandsTest, CancelsInTheirThreeFormsAndTheDialectCancel) {
  DotOrder *plain = Add(1, "BUY", 100, "25.10 OB", "INET");
  DotOrder *balance = Add(2, "SL", 500, "25.60", "NYSE");
  balance->SetExecutedQuantity(300);
  DotOrder *small = Add(3, "BUY", 80, "25.10 OB", "NYSE");
  DotOrder *dialect = Add(4, "BUY", 200, "25.20", "ARCA");
  dialect->SetFromOrderMessage(true);
  // A call leg of a spread on a spread route.
  DotOrder *leg = Add(5, "BUY", 10, "2.50", "ISEN");
  leg->SetFromOrderMessage(true);
  leg->SetInstrumentLetter('C');
  leg->SetExpiryDay(16);
  leg->SetExpiryMonth(1);
  leg->SetExpiryYear(26);
  leg->SetStrike(25);
  leg->SetOptionExpiryText("16JAN26 25");
  leg->SetOpenClose('O');
  leg->SetOrdTypeText("2");
  leg->SetExtraItemG("BAAAC");
  for (DotOrder *order : {plain, balance, small, dialect, leg})
    m_doc->CancelOrder(order, false);
  ASSERT_TRUE(Received(5));
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].destination, "INET");
  EXPECT_EQ(sent[0].type, 'O');
  EXPECT_EQ(sent[0].body,
            "DOV\nABC !SEQ!\n\nCXL BUY\n100 IBM 25.10\nDAY A\n\n\nACC1.TRADER1 S-STA1\nRE ABC 1/010526\n");
  EXPECT_EQ(sent[1].body,
            "DOV\nABC !SEQ!\n\nCXL BAL SL\n500 IBM 25.60\nDAY A\n\n\nACC1.TRADER1 S-STA1\nRE ABC 2/010526\n");
  // The stock form keeps the order-book price whole.
  EXPECT_NE(sent[2].body.find("\nCXL BUY\n80 IBM 25.10 OB\n"), std::string::npos) << sent[2].body;
  EXPECT_EQ(sent[3].destination, "ARCA");
  EXPECT_EQ(sent[3].type, 'X');
  dov::CZovevFIX cancel(dov::CZovevFIX::kOrder);
  ASSERT_GT(cancel.Parse(sent[3].body, false), 0) << sent[3].body;
  EXPECT_STREQ(cancel.GetFieldText(35), "F");
  EXPECT_STREQ(cancel.GetFieldText(58), "Order Cancel Request");
  EXPECT_EQ(cancel.GetFieldText(41), dialect->GetOrderKey());
  EXPECT_STRNE(cancel.GetFieldText(10006), "SPREAD");

  EXPECT_EQ(sent[4].destination, "ISEN");
  dov::CZovevFIX legCancel(dov::CZovevFIX::kOrder);
  ASSERT_GT(legCancel.Parse(sent[4].body, false), 0) << sent[4].body;
  EXPECT_STREQ(legCancel.GetFieldText(35), "F");
  EXPECT_STREQ(legCancel.GetFieldText(55), "IBM");
  EXPECT_STREQ(legCancel.GetFieldText(200), "202601") << sent[4].body;
  EXPECT_STREQ(legCancel.GetFieldText(205), "16");
  EXPECT_NEAR(std::atof(legCancel.GetFieldText(202)), 25, 1e-9);
  EXPECT_STREQ(legCancel.GetFieldText(40), "2");
  EXPECT_STREQ(legCancel.GetFieldText(10006), "SPREAD");
  EXPECT_STREQ(legCancel.GetFieldText(116), "TRADER1");
  EXPECT_STREQ(legCancel.GetFieldText(128), "DOV");
}

// An option order's record finds its series in the securities collection
// by the series symbol, while its cancel names the order to the router as the
// new order did: by the root, never by the collection's key.
TEST_F(OrderCommandsTest, OptionOrderFindsItsSeriesAndIsCancelledAsItWasSent) {
  DotOrder *option = Add(7, "BUY", 10, "2.50", "ARCA");
  option->SetFromOrderMessage(true);
  option->SetInstrumentLetter('C');
  option->SetOptionDescription("CALL JAN26 25");
  option->SetOptionExpiryText("16JAN26 25");
  option->SetExpiryDay(16);
  option->SetExpiryMonth(1);
  option->SetExpiryYear(26);
  option->SetStrike(25);
  option->SetOpenClose('O');
  const std::string key = option->GetOptionSecurityName();
  EXPECT_EQ(key, "IBM_CALL_JAN26_25") << "the series symbol, whole";
  Securities *securities = m_doc->Quotes().GetSecurities();
  ASSERT_NE(securities, nullptr);
  const Security *series = securities->Find(key, 0);
  ASSERT_NE(series, nullptr) << "the look-up finds the order's series";
  EXPECT_TRUE(series->IsOption());

  m_doc->CancelOrder(option, false);
  ASSERT_TRUE(Received(1));
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, "ARCA");
  dov::CZovevFIX cancel(dov::CZovevFIX::kOrder);
  ASSERT_GT(cancel.Parse(sent[0].body, false), 0) << sent[0].body;
  EXPECT_STREQ(cancel.GetFieldText(35), "F");
  EXPECT_STREQ(cancel.GetFieldText(55), "IBM") << sent[0].body;
  EXPECT_EQ(cancel.GetFieldText(41), option->GetOrderKey());
  EXPECT_EQ(sent[0].body.find(key), std::string::npos) << "the series key stays in the station";
}

TEST_F(OrderCommandsTest, TextOrderQuantityChangeAndDetailsChange) {
  TextOrderArgs text;
  text.orderLines = "\n\nBUY\n100 IBM 25.45\nDAY ";
  text.customer = "acc1";
  text.quantityText = "100";
  text.side = "BUY";
  text.priceText = "25.45";
  text.route = "INET";
  text.symbol = "IBM";
  text.timeInForce = "DAY";
  ASSERT_EQ(m_doc->SendOrderMessage(text), 1);
  ASSERT_TRUE(Received(1));
  // A new text order leaves as a new order of the dialect.
  EXPECT_EQ(Orders()[0].type, 'X');
  dov::CZovevFIX placed(dov::CZovevFIX::kOrder);
  ASSERT_GT(placed.Parse(Orders()[0].body, false), 0) << Orders()[0].body;
  EXPECT_STREQ(placed.GetFieldText(35), "D");
  EXPECT_STREQ(placed.GetFieldText(55), "IBM");
  EXPECT_STREQ(placed.GetFieldText(38), "100");

  // 1000 with 400 done, changed to 250: a cancel of 350 leaving 250.
  DotOrder *order = Add(7, "BUY", 1000, "25.40", "INET");
  order->SetExecutedQuantity(400);
  m_dialogs.changeQuantity = {{1}, "250"};
  m_doc->ChangeOrder(order);
  ASSERT_TRUE(Received(2));
  EXPECT_EQ(Orders()[1].body,
            "DOV\nABC !SEQ!\n\nCXL BUY\n350 IBM 25.40\nDAY A\nLVS 250 DAY\n\nACC1.TRADER1\nRE ABC 7/010526\n");

  // 600 open raised to 800 and moved to ARCA: the cancel goes now, the
  // replacement when the router reports the order out.
  DotOrder *moved = Add(8, "BUY", 600, "25.40", "INET");
  m_dialogs.details.result = 1;
  m_dialogs.details.route = "ARCA";
  m_dialogs.details.peg = "1";
  m_dialogs.details.discretion = "1.50Q200";
  m_dialogs.details.priceText = "25.42";
  m_dialogs.details.timeInForce = "DAY";
  m_dialogs.details.quantityText = "800";
  m_dialogs.details.openQuantity = 600;
  m_prompt.QueueAnswer(plat::kIdYes);
  m_doc->ChangeOrderDetails(moved);
  ASSERT_TRUE(Received(3));
  EXPECT_NE(Orders()[2].body.find("\nCXL BUY\n600 IBM 25.40\n"), std::string::npos) << Orders()[2].body;
  ASSERT_EQ(m_doc->Appliers().CustomChanges().count(moved->GetOrderKey()), 1u);
  Deliver('A', "NYSE RTR 17 A 010526 0935\nABC 8\nBUY 600 IBM 25.40\nUR OUT\nDAY\n");
  ASSERT_TRUE(Received(4));
  const auto replacement = Orders()[3];
  EXPECT_EQ(replacement.destination, "ARCA");
  dov::CZovevFIX order4(dov::CZovevFIX::kOrder);
  ASSERT_GT(order4.Parse(replacement.body, false), 0) << replacement.body;
  EXPECT_STREQ(order4.GetFieldText(38), "800");
  EXPECT_NE(replacement.body.find("P-1"), std::string::npos) << replacement.body;
  EXPECT_NE(replacement.body.find("I-1.50Q200"), std::string::npos) << replacement.body;
  EXPECT_TRUE(m_doc->Appliers().CustomChanges().empty());
}

TEST_F(OrderCommandsTest, CancelAllOverAMixedBookCancelsSpreadsAndCrossesOnce) {
  Add(1, "BUY", 100, "25.40", "INET");
  Add(2, "SL", 200, "25.60", "INET");
  DotOrder *leg1 = Add(3, "BUY", 10, "1.10", "INET");
  DotOrder *leg2 = Add(4, "SL", 10, "1.20", "INET");
  for (DotOrder *leg : {leg1, leg2}) {
    leg->SetExtraItemG("B0001");
    leg->SetInstrumentLetter('C');
  }
  m_spreads.spreads["B0001"] = {"STA1_B0001", "IBM", "ISE"};
  DotOrder *cross1 = Add(5, "BUY", 300, "25.45", "INET");
  DotOrder *cross2 = Add(6, "SL", 300, "25.45", "INET");
  cross1->SetExtraItemG("C0001");
  cross2->SetExtraItemG("C0001");
  m_crosses.crosses = {"C0001"};
  Add(7, "BUY", 100, "25.40", "ARCA");
  m_dialogs.cancelAll.result = 1;
  m_dialogs.cancelAll.branch = "ABC";
  m_dialogs.cancelAll.route = "INET";
  m_prompt.QueueAnswer(plat::kIdYes);
  m_doc->OnCancelAll();
  ASSERT_TRUE(Received(3));
  m_loop.RunPending();
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[0].body.find("RE ABC 1/010526"), std::string::npos);
  EXPECT_NE(sent[1].body.find("RE ABC 2/010526"), std::string::npos);
  EXPECT_EQ(sent[2].destination, "ISE");
  EXPECT_EQ(sent[2].type, 'X');
  EXPECT_EQ(m_spreads.legsCancelled, (std::vector<std::string>{"STA1_B0001"}));
  EXPECT_EQ(m_crosses.cancelled, (std::vector<std::string>{"X_C0001"}));
}

TEST_F(OrderCommandsTest, PingRouteOrderMovesAsTheRouterReports) {
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(1000);
  request.SetSymbol("IBM");
  request.SetPriceText("25.45");
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  const PingRoute route{"FAST", {"ARCA", "EDGX"}, true};
  ASSERT_TRUE(m_doc->NewPingOrder(route, request, "F0007", false));
  ASSERT_TRUE(Received(2));
  auto sent = Orders();
  EXPECT_EQ(sent[0].destination, "ABC");
  EXPECT_EQ(sent[0].body, "<PINGROUTEORDER Br=\"ABC\" Grp=\"F0007\" Name=\"FAST\" Rest=\"1\" Sta=\"STA1\" "
                          "Tr=\"TRADER1\">\n\t<EXCH Rt=\"ARCA\" />\n\t<EXCH Rt=\"EDGX\" /></PINGROUTEORDER>");
  EXPECT_EQ(sent[1].destination, "ARCA");
  dov::CZovevFIX first(dov::CZovevFIX::kOrder);
  ASSERT_GT(first.Parse(sent[1].body, false), 0) << sent[1].body;
  EXPECT_STREQ(first.GetFieldText(59), "3"); // immediate or cancel
  EXPECT_STREQ(first.GetFieldText(38), "1000");

  // The router fills 300 of the child and then reports the rest out.
  DotOrder *child = Add(20, "BUY", 1000, "25.45", "ARCA", "IOC");
  child->SetExtraItemG("F0007");
  child->SetExecutedQuantity(300);
  dov::ZovevReport fill;
  fill.lastShares = 300;
  fill.leaves = 700;
  m_doc->UpdatePingRouteOrder(child, nullptr, &fill);
  child->SetCancelledQuantity(700);
  dov::ZovevAdmin out;
  out.flags = dov::kAdmUrOut;
  m_doc->UpdatePingRouteOrder(child, &out, nullptr);
  ASSERT_TRUE(Received(3));
  sent = Orders();
  EXPECT_EQ(sent[2].destination, "EDGX");
  dov::CZovevFIX last(dov::CZovevFIX::kOrder);
  ASSERT_GT(last.Parse(sent[2].body, false), 0) << sent[2].body;
  EXPECT_STREQ(last.GetFieldText(38), "700");
  EXPECT_STREQ(last.GetFieldText(59), "0"); // rests as a day order
  EXPECT_EQ(m_doc->PingRoutes().FindOrder("F0007"), nullptr);
}

// The account lists the order windows offer take an account from an order
// that went out, never from one typed into an order that was refused or
// declined.
TEST_F(OrderCommandsTest, AnAccountIsOfferedOnlyFromAnOrderThatWentOut) {
  // Every account is the trader's.
  m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ALL");
  const auto offered = [this](const std::string &account) {
    const std::vector<std::string> &choices = m_doc->Tables().customerChoices;
    return std::find(choices.begin(), choices.end(), account) != choices.end();
  };
  const auto text = [](const std::string &customer, const std::string &quantity) {
    TextOrderArgs args;
    args.orderLines = "\n\nBUY\n" + quantity + " IBM 25.45\nDAY ";
    args.customer = customer;
    args.quantityText = quantity;
    args.side = "BUY";
    args.priceText = "25.45";
    args.route = "INET";
    args.symbol = "IBM";
    args.timeInForce = "DAY";
    return args;
  };
  // Typed into a ticket, the account is only registered for credit tracking.
  m_doc->AddCustomerToLists("ACCOUNTNAMETHATISVE", false);
  EXPECT_FALSE(offered("ACCOUNTNAMETHATISVE"));
  // Over the share limit, and the trader declines.
  m_prompt.QueueAnswer(plat::kIdCancel);
  EXPECT_NE(m_doc->SendOrderMessage(text("DEMO01150", "20000")), 1);
  EXPECT_FALSE(offered("DEMO01150"));
  // Sent: offered.
  ASSERT_EQ(m_doc->SendOrderMessage(text("NEWACC", "100")), 1);
  EXPECT_TRUE(offered("NEWACC"));
  // The credit server is down: refused.
  m_credit->connected = false;
  EXPECT_NE(m_doc->SendOrderMessage(text("DOWN1", "100")), 1);
  EXPECT_FALSE(offered("DOWN1"));
  // Only the sent one reaches the router.
  ASSERT_TRUE(RunUntil([this] { return !Orders().empty(); }));
  m_loop.RunPending();
  EXPECT_EQ(Orders().size(), 1u);
}

TEST_F(OrderCommandsTest, RefusalsLeaveOnlyNotices) {
  // Not the trader's account: the send path's notice, no order.
  NewOrderRequest stranger;
  stranger.SetSideText("BUY");
  stranger.SetQuantity(100);
  stranger.SetSymbol("IBM");
  stranger.SetPriceText("25.45");
  stranger.SetCustomer("OTHER");
  stranger.SetTimeInForce("DAY");
  stranger.SetStation("STA1");
  stranger.SetBranch("ABC");
  EXPECT_FALSE(
      m_doc->SendNewOrder(&stranger, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  // Over the share limit and declined.
  NewOrderRequest big = stranger;
  big.SetCustomer("ACC1");
  big.SetQuantity(20000);
  m_prompt.QueueAnswer(plat::kIdCancel);
  EXPECT_FALSE(
      m_doc->SendNewOrder(&big, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  // The credit server goes silent: orders and changes are refused.
  m_credit->connected = false;
  NewOrderRequest plain = big;
  plain.SetQuantity(100);
  EXPECT_FALSE(
      m_doc->SendNewOrder(&plain, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  DotOrder *order = Add(9, "BUY", 100, "25.40", "INET");
  m_dialogs.changeQuantity = {{1}, "50"};
  m_doc->ChangeOrder(order);
  EXPECT_EQ(m_dialogs.changeQuantityRuns, 0);
  ASSERT_TRUE(Received(4));
  m_loop.RunPending();
  for (const auto &m : m_router->Received()) {
    EXPECT_EQ(m.destination, "NOTICE") << m.body;
    EXPECT_EQ(m.body.rfind("<QelNotice", 0), 0u) << m.body;
  }
  EXPECT_NE(m_router->Received()[0].body.find("Account not permissioned"), std::string::npos);
  EXPECT_NE(m_router->Received()[1].body.find("QEL Quantity limit exceeded"), std::string::npos);
  EXPECT_NE(m_router->Received()[3].body.find("Change not allowed"), std::string::npos);
}

} // namespace
