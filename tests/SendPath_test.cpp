// Orders leave a real document through the send path to the local test
// router on loopback: plain, list, QVR-branch and multi-route orders, the
// symbolic routes, refused checks, the send rate, and then fills and a bust
// published by the router move the account's position. A small applier
// stands in for the document's, as in OrderLife_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/automation/script/ScriptAPI.h"
#include "app/automation/script/ScriptModule.h"
#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderHost.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/session/RouterClient.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/router/TestRouter.h"

using namespace qel;

namespace {

NewOrderRequest Request(const std::string &symbol, int32_t quantity, const char *price,
                        const std::string &branch = "ABC") {
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(quantity);
  request.SetSymbol(symbol);
  request.SetPriceText(price);
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch(branch);
  return request;
}

class SendPathTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
  }

  // The document's own appliers, and the trader's account as the router's
  // customer list names it.
  void TakeCustomerList() {
    m_doc->Side().InstallAppliers();
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
  }

  PassingCheckSteps m_checkSteps;

  std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
};

// A router that books what the station sends: its copy and acknowledgement
// of each order come back.
class BookingRouterTest : public SendPathTest {
protected:
  BookingRouterTest() { m_routerOptions.answer_branch = "ABC"; }
};

// An order sent to STINGY carries the mark, the router's copy gives it back
// to the order the document books, and the blotter then changes its price by
// a cancel, keeping the change for the cancel's "UR OUT".
TEST_F(BookingRouterTest, AStingyOrderComesBackStingyAndChangesItsPriceByACancel) {
  TakeCustomerList();
  ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|vbA=6|}",
                                [](const Security &ibm) { return ibm.GetAskExchangeCode() == 6; }));
  AnnounceRoutes({"LIQADD ADDQ"});
  NewOrderRequest stingy = Request("IBM", 100, "25.45");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&stingy, {.route = "STINGY", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  NewOrderRequest plain = Request("IBM", 200, "25.45");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&plain, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(2));
  ASSERT_EQ(m_router->Received()[0].destination, "ADDQ");
  // The router's copy and acknowledgement of each, taken by the document.
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() >= 4; })) << m_station->got.size();
  for (const auto &got : m_station->got)
    m_doc->OnData(got.body, got.header, "");
  DotOrderCollection &orders = m_doc->Desk().MainOrders();
  ASSERT_EQ(orders.GetOrderCount(), 2);
  DotOrder *stingyOrder = nullptr;
  DotOrder *plainOrder = nullptr;
  for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    (order->GetQuantity() == 100 ? stingyOrder : plainOrder) = order;
  }
  ASSERT_NE(stingyOrder, nullptr);
  ASSERT_NE(plainOrder, nullptr);
  EXPECT_TRUE(stingyOrder->HasTag10072());
  EXPECT_FALSE(plainOrder->HasTag10072());
  auto *host = m_doc->Modules().Find<DocumentBlotterLogic>();
  auto *blotter = m_doc->Modules().Find<BlotterLogicModule>();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(blotter && blotter->Logic());
  EXPECT_TRUE(host->IsStingy(*stingyOrder));
  EXPECT_FALSE(host->IsStingy(*plainOrder));

  const size_t before = m_router->Received().size();
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  prompts.QueueAnswer(plat::kIdYes);
  ASSERT_TRUE(blotter->Logic()->ChangeOrderPrice(*stingyOrder, "25.40"));
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, "Change Order Price when UR OUT is received on order ABC-1?");
  ASSERT_TRUE(Received(before + 1));
  m_loop.RunPending();
  ASSERT_EQ(m_router->Received().size(), before + 1) << "only the cancel goes now";
  auto cancel = Parse(m_router->Received()[before].body);
  EXPECT_STREQ(cancel->GetFieldText(dov::tag::kMsgType), "F");
  // The new price waits as the order's parked change, sent on its out.
  auto *appliers = m_doc->Modules().Find<AppliersModule>();
  ASSERT_NE(appliers, nullptr);
  const auto &parked = appliers->Appliers().CustomChanges();
  ASSERT_EQ(parked.count(stingyOrder->GetOrderKey()), 1u);
  EXPECT_EQ(parked.at(stingyOrder->GetOrderKey()).priceText, "25.40");
}

// A price change of a booked order goes out under the trader and the firm
// the order carried, and its row keeps the trader.
TEST_F(BookingRouterTest, APriceChangeCarriesTheTraderAndFirmOfTheOrder) {
  TakeCustomerList();
  NewOrderRequest buy = Request("IBM", 200, "25.45");
  buy.SetTrader("TRADER1");
  buy.SetDeliverTo("DOV");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&buy, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(1));
  {
    auto sent = Parse(m_router->Received()[0].body);
    ASSERT_STREQ(sent->GetFieldText(dov::tag::kOnBehalfOfSubID), "TRADER1");
  }
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() >= 2; })) << m_station->got.size();
  for (const auto &got : m_station->got)
    m_doc->OnData(got.body, got.header, "");
  DotOrderCollection &orders = m_doc->Desk().MainOrders();
  ASSERT_EQ(orders.GetOrderCount(), 1);
  DotOrder *order = orders.GetOrderAt(0);
  EXPECT_EQ(order->GetOnBehalfOfSubId(), "TRADER1");
  auto *blotter = m_doc->Modules().Find<BlotterLogicModule>();
  ASSERT_TRUE(blotter && blotter->Logic());
  ASSERT_TRUE(blotter->Logic()->ChangeOrderPrice(*order, "25.60"));
  ASSERT_TRUE(Received(2));
  auto replace = Parse(m_router->Received()[1].body);
  EXPECT_STREQ(replace->GetFieldText(dov::tag::kMsgType), "G");
  EXPECT_STREQ(replace->GetFieldText(dov::tag::kOnBehalfOfSubID), "TRADER1");
  EXPECT_STREQ(replace->GetFieldText(dov::tag::kDeliverToCompID), "DOV");
  // The row booked from the replacement shows the trader.
  dov::CZovevFIX incoming;
  ASSERT_GT(incoming.ParseOrder(m_router->Received()[1].body, false), 0);
  dov::ZovevOrder booked;
  incoming.ToZovevOrder(booked);
  booked.sequence = 13;
  booked.date = 260105;
  dov::CDovFix parsed;
  ASSERT_GT(parsed.Parse(m_router->Received()[1].body, false), 0);
  DotOrder *row = orders.AddOrderFromZovevOrder(booked, &parsed);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetOnBehalfOfSubId(), "TRADER1");
}

// A station whose trader switched the script API on.
class ScriptOrdersTest : public SendPathTest {
protected:
  void SetUp() override {
    dov::WriteIniInt("ScriptAPI", "Enable", 1);
    SendPathTest::SetUp();
  }
};

// A script's bare "C" is a buy to cover: the router reads the cover mark;
// "Cover" spelled out is a plain buy.
TEST_F(ScriptOrdersTest, ABareCIsABuyToCover) {
  auto *module = m_doc->Modules().Find<ScriptModule>();
  ASSERT_NE(module, nullptr);
  TakeCustomerList();
  m_doc->UpdateOutQueues("OUTQ_LCL_MSG ABC NYSE NYSE");
  const RtdResult cover = module->Script().SendNewOrder("C", 100, "IBM", "25.5", "ACC1", "NYSE", "");
  ASSERT_TRUE(cover.ok()) << cover.message;
  ASSERT_TRUE(module->Script().SendNewOrder("Cover", 200, "IBM", "25.5", "ACC1", "NYSE", "").ok());
  // The queue goes once the script has been quiet a moment (the router
  // link's timer ticks it in the program).
  m_loop.AdvanceMs(1000);
  m_doc->Credit().TickBatch();
  ASSERT_TRUE(RunUntil([&] { return Orders().size() >= 2; }));
  ASSERT_EQ(Orders().size(), 2u);
  auto covered = Parse(Orders()[0].body);
  EXPECT_STREQ(covered->GetFieldText(dov::tag::kOrderQty), "100");
  EXPECT_STREQ(covered->GetFieldText(dov::tag::kSide), "1");
  EXPECT_STREQ(covered->GetFieldText(dov::tag::kFlag3), "1");
  auto plain = Parse(Orders()[1].body);
  EXPECT_STREQ(plain->GetFieldText(dov::tag::kOrderQty), "200");
  EXPECT_STREQ(plain->GetFieldText(dov::tag::kSide), "1");
  EXPECT_FALSE(plain->HasField(dov::tag::kFlag3));
}

TEST_F(SendPathTest, PlainListAndQvrOrdersReachTheRouter) {
  NewOrderRequest plain = Request("IBM", 100, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&plain, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(1));
  const qel::tools::StationMessage &first = m_router->Received()[0];
  EXPECT_EQ(first.destination, "NYSE");
  EXPECT_EQ(first.type, 'X');
  auto order = Parse(first.body);
  EXPECT_STREQ(order->GetFieldText(dov::tag::kMsgType), "D");
  EXPECT_STREQ(order->GetFieldText(dov::tag::kText), "Pending");
  EXPECT_STREQ(order->GetFieldText(dov::tag::kSymbol), "IBM");
  EXPECT_STREQ(order->GetFieldText(dov::tag::kOrderQty), "100");
  EXPECT_STREQ(order->GetFieldText(dov::tag::kSide), "1");
  EXPECT_FALSE(order->HasField(dov::tag::kBranch));

  NewOrderRequest list = Request("IBM", 200, "25.4");
  list.SetOrderTextField16("L9");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&list, {.route = "ARCA", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(2));
  auto listed = Parse(m_router->Received()[1].body);
  EXPECT_EQ(m_router->Received()[1].destination, "ARCA");
  EXPECT_STREQ(listed->GetFieldText(dov::tag::kMsgType), "E");
  EXPECT_STREQ(listed->GetFieldText(dov::tag::kListID), "L9");

  m_doc->Session().SetBranch("QVR");
  NewOrderRequest qvr = Request("IBM", 100, "25.5", "QVR");
  ASSERT_TRUE(m_doc->SendNewOrder(&qvr, {.route = "NYSE",
                                         .rateLimitFlag = 1,
                                         .creditCheck = true,
                                         .limitCheck = true,
                                         .infoTime = "093000",
                                         .infoSource = "Email"}));
  ASSERT_TRUE(Received(3));
  auto fromQvr = Parse(m_router->Received()[2].body);
  EXPECT_STREQ(fromQvr->GetFieldText(dov::tag::kExtraItemMT), "093000");
  EXPECT_EQ(fromQvr->GetCustomerExtraItem("MS"), "Email");
}

TEST_F(SendPathTest, MultiRouteOrdersSplitOverTheirRoutes) {
  NewOrderRequest spread = Request("IBM", 1000, "25.5");
  ASSERT_TRUE(m_doc->SendNewOrder(
      &spread, {.route = "NYSE;ARCA;DATK", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(3));
  std::vector<std::string> children;
  for (const auto &m : m_router->Received())
    children.push_back(m.destination + " " + Parse(m.body)->GetFieldText(dov::tag::kOrderQty));
  EXPECT_EQ(children, (std::vector<std::string>{"NYSE 400", "ARCA 300", "DATK 300"}));
}

// The send path on the station's own snapshots with an option: the
// document's securities, fed by the local stock (generation 3) and option
// (generation 4) quote servers; the liquidity routes as the router
// announces them.
class SendPathOnQuotesTest : public SendPathTest {
protected:
  static constexpr const char *kCall = "IBM_CALL_20MAR26_150";
};

// BEST takes the exchange of the offer, PRIMARY the listing market, STINGY
// (a stock's and an option's) whether the price takes the quote's liquidity:
// all from the quote servers' records.
TEST_F(SendPathOnQuotesTest, SymbolicRoutesResolveFromTheServedQuotes) {
  // NYSE (exchange 6) offers; the record's market code lists it on NASDAQ.
  ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|vbB=7|vbA=6|ST=0|}",
                                [](const Security &ibm) { return ibm.GetAskExchangeCode() == 6; }));
  ASSERT_NO_FATAL_FAILURE(QuoteOptions(std::string(kCall) + "|106=2.45|104=2.55|111=2.50|130=100|103=ISE|102=CBOE\n"));
  // The router's records let the account trade options.
  TakeCustomerList();
  dov::RouterMessageHeader header;
  header.queue_name = "QUE1";
  header.number = 2;
  header.type = 'X';
  m_doc->OnData("<LCL_Custs><C Acct=\"ACC1\" Options=\"Y\"/></LCL_Custs>", header, "QUE1-2");
  AnnounceRoutes({"LIQADD ADDQ", "LIQREMO TAKEO", "LIQADDO ADDO"});
  struct Case {
    std::string symbol, route, price, side, destination;
  };
  const Case cases[] = {
      {"IBM", "BEST", "25.5", "BUY", "NYSE"},    {"IBM", "PRIMARY", "25.5", "BUY", "SOES"},
      {"IBM", "STINGY", "25.45", "BUY", "ADDQ"}, {kCall, "STINGY", "2.55", "BUY", "TAKEO"},
      {kCall, "STINGY", "2.50", "BUY", "ADDO"},
  };
  for (const Case &c : cases) {
    NewOrderRequest order = Request(c.symbol, 10, c.price.c_str());
    order.SetSideText(c.side);
    EXPECT_TRUE(
        m_doc->SendNewOrder(&order, {.route = c.route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true}))
        << c.symbol << " " << c.route << " " << c.price;
  }
  ASSERT_TRUE(Received(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(m_router->Received()[i].destination, cases[i].destination)
        << cases[i].symbol << " " << cases[i].route << " " << cases[i].price << " " << m_router->Received()[i].body;
  EXPECT_STREQ(Parse(m_router->Received()[2].body)->GetFieldText(dov::tag::kTag10072), "1") << "sent as STINGY";

  // An "XX" alias the router announces for the offer's exchange wins over
  // the exchange's own route.
  AnnounceRoutes({"XXNYSE NYQ S"});
  NewOrderRequest aliased = Request("IBM", 10, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&aliased, {.route = "BEST", .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(std::size(cases) + 1));
  EXPECT_EQ(m_router->Received()[std::size(cases)].destination, "NYQ");
}

// A price text with two points went out as a limit cut at the second one;
// it and an order without a quantity now stop before anything is sent.
TEST_F(SendPathTest, APriceThatIsNoNumberOrNoQuantityNeverLeaves) {
  for (const auto &[quantity, price] : std::vector<std::pair<int32_t, const char *>>{
           {100, "12.5.3"}, {100, "25.5 STP 26.1.2"}, {100, "25abc"}, {-1, "25.5"}}) {
    NewOrderRequest refused = Request("IBM", quantity, price);
    EXPECT_FALSE(
        m_doc->SendNewOrder(&refused, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}))
        << price;
    EXPECT_EQ(m_doc->Transmission().SendMessageToRouter({.orderText = "text",
                                                         .side = "BUY",
                                                         .quantity = quantity,
                                                         .symbol = "IBM",
                                                         .priceText = price,
                                                         .customer = "ACC1",
                                                         .route = "NYSE",
                                                         .timeInForce = "DAY",
                                                         .branch = "ABC"}),
              0)
        << price;
  }
  NewOrderRequest good = Request("IBM", 100, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&good, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(1));
  EXPECT_EQ(m_router->Received().size(), 1u);
  EXPECT_EQ(m_router->Received()[0].destination, "NYSE");
}

TEST_F(SendPathTest, RefusalsLeaveOnlyTheirNoticeAndTheRateLimitRunsOnTheClock) {
  // The document's own checks: it knows none of the trader's accounts.
  m_doc->Transmission().UseCheckSteps(std::nullopt);
  NewOrderRequest refused = Request("IBM", 100, "25.5");
  EXPECT_FALSE(
      m_doc->SendNewOrder(&refused, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
  m_credit->connected = false;
  EXPECT_FALSE(
      m_doc->SendNewOrder(&refused, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  m_credit->connected = true;
  ASSERT_TRUE(Received(2));
  for (const auto &m : m_router->Received()) {
    EXPECT_EQ(m.destination, "NOTICE");
    EXPECT_EQ(m.type, 'X');
    EXPECT_EQ(m.body.rfind("<QelNotice", 0), 0u) << m.body;
  }
  EXPECT_NE(m_router->Received()[0].body.find("Account not permissioned"), std::string::npos);
  EXPECT_NE(m_router->Received()[1].body.find("Tarv6 connection is down"), std::string::npos);

  for (int i = 0; i < 4; ++i) {
    NewOrderRequest counted = Request("IBM", 100, "25.5");
    EXPECT_TRUE(
        m_doc->SendNewOrder(&counted, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}))
        << i;
  }
  NewOrderRequest fifth = Request("IBM", 100, "25.5");
  EXPECT_FALSE(
      m_doc->SendNewOrder(&fifth, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  m_loop.AdvanceMs(2'100);
  EXPECT_TRUE(
      m_doc->SendNewOrder(&fifth, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
}

TEST_F(SendPathTest, FillsAndABustMoveThePosition) {
  NewOrderRequest buy = Request("IBM", 100, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&buy, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(1));
  // The router books the order as number 12 of branch ABC and replays it.
  dov::CZovevFIX incoming;
  ASSERT_GT(incoming.ParseOrder(m_router->Received()[0].body, false), 0);
  dov::ZovevOrder booked;
  incoming.ToZovevOrder(booked);
  booked.sequence = 12;
  booked.date = 260105;
  dov::CDovFix parsed;
  ASSERT_GT(parsed.Parse(m_router->Received()[0].body, false), 0);
  DotOrder *order = m_doc->Desk().MainOrders().AddOrderFromZovevOrder(booked, &parsed);
  ASSERT_NE(order, nullptr);
  m_doc->UpdatePositionWindows(order);
  CustomerPosition *account = m_doc->Positions().FindCustomer("ACC1");
  ASSERT_NE(account, nullptr);
  CustomerPositionItem *item = account->FindItem("IBM");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTodayNetQuantity(), 0);

  // The applier reads the text with the header line the router's message
  // came with.
  auto apply = [&](char type, const std::string &received) {
    const std::string body = std::string("NYSE RTR 6 ") + type + " 010526 0931\n" + received;
    dov::ZovevReport report;
    if (type == 'R') {
      ASSERT_EQ(dov::ParseZovevReport(body, report, true), 0) << body;
      DotOrder *found =
          m_doc->Desk().MainOrders().FindOrderByDateKey(report.date, report.branch.c_str(), report.sequence);
      ASSERT_EQ(found, order);
      const int32_t executed = order->GetExecutedQuantity() + report.lastShares;
      order->SetAveragePrice((order->GetExecutedValue() + report.lastShares * report.lastPrice) / executed);
      order->SetExecutedQuantity(executed);
    } else {
      dov::ZovevAdmin busted;
      ASSERT_EQ(dov::ParseZovevAdmin(body, busted), 0);
      const int32_t executed = order->GetExecutedQuantity() + busted.quantity;
      const double value = order->GetExecutedValue() + busted.quantity * busted.priceType.limit;
      order->SetAveragePrice(executed == 0 ? 0 : value / executed);
      order->SetExecutedQuantity(executed);
    }
    m_doc->UpdatePositionWindows(order);
  };
  const std::string fills[] = {
      "ABC 12\nBOT\n40 IBM 25.5\nLVS 60 DAY\nXCH CNT\n\n1 A40/B 093105\n",
      "ABC 12\nBOT\n60 IBM 25.4\nLVS 0 DAY\nXCH CNT\n\n1 A60/B 093205\n",
      "ABC 12\nBUSTED BOT\n40 IBM 25.5\n\n",
  };
  const char types[] = {'R', 'R', 'A'};
  // Credit counts the open rest at its limit price too.
  const struct {
    int64_t position;
    double averageCost;
    double liquidity;
  } after[] = {{40, 25.5, 2550}, {100, (40 * 25.5 + 60 * 25.4) / 100, 2544}, {60, 25.4, 2544}};
  for (size_t i = 0; i < 3; ++i) {
    m_router->Publish(m_router->MakeMessage("QUE1", "RTR", types[i], fills[i]));
    ASSERT_TRUE(RunUntil([&] { return m_station->got.size() == i + 1; }));
    apply(types[i], m_station->got[i].body);
    EXPECT_EQ(item->GetTodayNetQuantity(), after[i].position) << i;
    EXPECT_NEAR(item->GetAveragePrice(1, 1, 0), after[i].averageCost, 1e-9) << i;
    EXPECT_NEAR(item->GetProfitLoss(1, 1, 0), after[i].position * (25.45 - after[i].averageCost), 1e-6) << i;
    EXPECT_NEAR(account->GetLiquidity(), after[i].liquidity, 1e-6) << i;
  }
}

// Spray routes from the settings, over the routes the router announces, and
// the station's own snapshot of a stock whose quote record gives a round
// lot of 50.
class SprayRoutesTest : public SendPathTest {
protected:
  void SetUp() override {
    dov::WriteIniInt("SprayRouteConfig", "SprayRouteCount", 2);
    dov::WriteIniString("SprayRouteConfig", "SprayRoute0", "TRIO|NYSE,BATS,NOPE,EDGX");
    dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "GHOST|NOPE,NADA");
    SendPathTest::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().SetSecurityFacts(nullptr);
    Security *ibm = m_doc->OrderAnswers().GetSecurities()->FindOrAdd("IBM", "QEL", 0, false);
    ASSERT_NE(ibm, nullptr);
    m_ibm = dov::RecordRef<dov::Tarv3Security>(new dov::Tarv3Security("IBM"));
    dov::xxTextReader reader("{vBp=25.4|vAp=25.5|BBu=50|}");
    m_ibm->Decode(reader, 100);
    ibm->SetStockRecord(m_ibm.get());
  }
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  dov::RecordRef<dov::Tarv3Security> m_ibm;
};

// A spray goes to the routes of its list that the router announced, each to
// the route's queue, in the stock's round lots; a route the router never
// named is left out, and a spray with none of them sends nothing.
TEST_F(SprayRoutesTest, ASprayGoesToTheAnnouncedRoutesOfItsList) {
  AnnounceRoutes({"BATS BATSQ S"});
  ASSERT_FALSE(HasFatalFailure());
  NewOrderRequest spray = Request("IBM", 1050, "25.5");
  ASSERT_TRUE(m_doc->SendNewOrder(&spray, {.route = "Spray-TRIO", .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(3));
  std::vector<std::string> children;
  for (const auto &m : Orders())
    children.push_back(m.destination + " " + Parse(m.body)->GetFieldText(dov::tag::kOrderQty));
  // Lots of 50 share 1,050 evenly (in lots of 100 they would be 400, 300
  // and 350).
  EXPECT_EQ(children, (std::vector<std::string>{"NYSE 350", "BATSQ 350", "EDGX 350"}));
  EXPECT_TRUE(m_prompts.shown().empty()) << m_prompts.last().text;

  NewOrderRequest ghost = Request("IBM", 100, "25.5");
  EXPECT_FALSE(m_doc->SendNewOrder(&ghost, {.route = "Spray-GHOST", .creditCheck = true, .limitCheck = true}));
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.last().text, "No valid routes to send to.");
  EXPECT_EQ(m_prompts.last().caption, "Spray Order Failed");
  m_loop.RunUntil([] { return false; }, 500, 10);
  EXPECT_EQ(Orders().size(), 3u);
}

// "RestrictStockTrading" on: a stock goes only when its symbol is in the
// station's recent symbols.
class RestrictedStockTradingTest : public SendPathTest {
protected:
  void SetUp() override {
    dov::WriteIniInt("Input", "RestrictStockTrading", 1);
    SendPathTest::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(Quote("MSFT", "{vBp=410.40|vAp=410.50|vLp=410.45|}"));
  }
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
};

TEST_F(RestrictedStockTradingTest, OnlyARecentSymbolGoes) {
  m_doc->AddToSymbolHistory("IBM", false);
  NewOrderRequest recent = Request("IBM", 100, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&recent, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  NewOrderRequest other = Request("MSFT", 100, "410.5");
  EXPECT_FALSE(
      m_doc->SendNewOrder(&other, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.last().text, "You are not allowed to trade this symbol.  Order discarded");
  ASSERT_TRUE(Received(2));
  const auto &received = m_router->Received();
  EXPECT_EQ(received[0].destination, "NYSE");
  EXPECT_STREQ(Parse(received[0].body)->GetFieldText(dov::tag::kSymbol), "IBM");
  EXPECT_EQ(received[1].destination, "NOTICE");
  EXPECT_NE(received[1].body.find("Restricted Stock"), std::string::npos) << received[1].body;
  EXPECT_NE(received[1].body.find("MSFT"), std::string::npos) << received[1].body;
}

// The router's "<Ignores" rules: an order whose branch, customer and symbol
// match every pattern of a rule is refused; one that misses a pattern goes.
TEST_F(SendPathTest, TheRoutersIgnoreRulesRefuseTheirOrders) {
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scoped(prompts);
  m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X',
                                          R"(<Ignores><I Trader="ABC.TRADER1" Acct="ACC9" Sym="IB*"/></Ignores>)"));
  ASSERT_TRUE(RunUntil([&] { return !m_station->got.empty(); }));
  m_doc->OnData(m_station->got[0].body, m_station->got[0].header, "");
  ASSERT_EQ(m_doc->Appliers().MessagesToIgnore().size(), 1u);

  struct Case {
    const char *customer;
    const char *symbol;
    bool goes;
  } cases[] = {{"ACC9", "IBM", false}, {"ACC1", "IBM", true}, {"ACC9", "MSFT", true}};
  ASSERT_NO_FATAL_FAILURE(Quote("MSFT", "{vBp=25.40|vAp=25.50|}"));
  for (const Case &c : cases) {
    NewOrderRequest request = Request(c.symbol, 100, "25.5");
    request.SetCustomer(c.customer);
    EXPECT_EQ(m_doc->SendNewOrder(&request, {.route = "NYSE", .creditCheck = true, .limitCheck = true}), c.goes)
        << c.customer << " " << c.symbol;
  }
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text,
            "You are not permissioned to send orders for this Branch, Customer, and/or Symbol. Order discarded.");
  EXPECT_EQ(prompts.last().caption, "QEL");
  ASSERT_TRUE(Received(3));
  const auto &received = m_router->Received();
  EXPECT_EQ(received[0].destination, "NOTICE");
  EXPECT_NE(received[0].body.find("ACC9"), std::string::npos) << received[0].body;
  EXPECT_EQ(Orders().size(), 2u);
}

TEST_F(SendPathTest, ReplacementKeepsTheRouteOfTheOrderItReplaces) {
  NewOrderRequest buy = Request("IBM", 100, "25.5");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&buy, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(1));
  dov::CZovevFIX incoming;
  ASSERT_GT(incoming.ParseOrder(m_router->Received()[0].body, false), 0);
  dov::ZovevOrder booked;
  incoming.ToZovevOrder(booked);
  booked.sequence = 12;
  booked.date = 260105;
  dov::CDovFix parsed;
  ASSERT_GT(parsed.Parse(m_router->Received()[0].body, false), 0);
  DotOrder *order = m_doc->Desk().MainOrders().AddOrderFromZovevOrder(booked, &parsed);
  ASSERT_NE(order, nullptr);
  order->SetFromOrderMessage(true);
  order->SetRoute("NYSE");

  NewOrderRequest change = Request("IBM", 100, "25.6");
  change.SetOriginalBranch("ABC");
  change.SetOriginalSequence(12);
  change.SetOriginalDate(260105);
  ASSERT_TRUE(
      m_doc->SendNewOrder(&change, {.route = "ARCA", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}));
  ASSERT_TRUE(Received(2));
  EXPECT_EQ(m_router->Received()[1].destination, "NYSE");
  auto replace = Parse(m_router->Received()[1].body);
  EXPECT_STREQ(replace->GetFieldText(dov::tag::kMsgType), "G");
  EXPECT_STREQ(replace->GetFieldText(dov::tag::kText), "Order Cancel/Replace Request");
}

} // namespace
