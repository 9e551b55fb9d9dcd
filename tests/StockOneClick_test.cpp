// The stock point-and-click window at the local test router: the put-out of
// a principal fill is filed with the document, and goes to the put-out
// queue, completed with the execution, when the router's fill of the order
// that names it arrives; a working order cancelled from the window's book
// is cancelled at the router, and one dragged to another level is re-priced
// there; a sweep's children reach the router under one sweep id, each at its
// level, after the desk's notice; and with the stock quote server's book, a
// double click on a market maker's bid sells there on the route its market
// centre maps to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/PlainOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/pnc/StockPncHitTake.h"
#include "app/trading/pnc/StockPncPrincipalFill.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/StockPncTradeReportStation.h"
#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickStation.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/StockPncStations.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

// The station the windows read, on the document's roles, with the main
// window's caption and links beside it.
std::unique_ptr<qel::StockPointNClickStation>
MakeOneClickStation(qel::CBarDoc &doc, qel::QuoteSources &quotes,
                    std::unique_ptr<qel::StockPointNClickDisplayStation> &display) {
  auto &modules = doc.Modules();
  display = qel::stockpnc::MakeStockPncDisplay(quotes, modules.Find<qel::CustomerPositionCollection>());
  return std::make_unique<qel::StockPointNClickStation>(
      qel::StockPointNClickStation::Roles{.quotes = quotes,
                                          .defaults = *modules.Find<qel::StockWindowDefaults>(),
                                          .markets = modules.Find<qel::SymbolMarkets>(),
                                          .router = modules.Find<qel::RouterRole>(),
                                          .positions = modules.Find<qel::CustomerPositionCollection>(),
                                          .hotKeys = modules.Find<qel::HotKeyOrders>()},
      display.get(), display.get());
}

class StockOneClickTest : public testkit::DocumentOnRouter {
protected:
  StockOneClickTest() {
    m_routerOptions.answer_branch = "ABC";
    m_routerOptions.fill_all = true;
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_doc->Messages().Configure({.firmOnHeader = "KTW", .branchCode = "ABC"});
    m_doc->Side().InstallAppliers();
    // The firm's principal account is one of the trader's.
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 FIRM1", header, "QUE1-1");
  }
  // The router's answers so far, applied by the document.
  void TakeRouterAnswers() {
    for (size_t i = m_applied; i < m_station->got.size(); ++i)
      m_doc->OnData(m_station->got[i].body, m_station->got[i].header, "");
    m_applied = m_station->got.size();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }

  // Sends this station's buy of 200 IBM on NYSE at the price and waits until
  // the router has it and the document has filed it: its order key, empty
  // (with a failure) when either does not happen.
  std::string SendOwnIbmBuy(const std::string &priceText) {
    qel::NewOrderRequest request;
    request.SetSideText("BUY");
    request.SetQuantity(200);
    request.SetSymbol("IBM");
    request.SetPriceText(priceText.c_str());
    request.SetCustomer("FIRM1");
    request.SetTimeInForce("DAY");
    request.SetStation("STA1");
    request.SetBranch("ABC");
    if (!m_doc->SendNewOrder(&request,
                             {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true})) {
      ADD_FAILURE() << (m_prompts.shown().empty() ? std::string() : m_prompts.last().text);
      return {};
    }
    const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*m_doc);
    std::string key;
    if (!RunUntil([&] {
          TakeRouterAnswers();
          for (int32_t i = 0; i < roles.mainOrders.GetOrderCount(); ++i)
            if (qel::DotOrder *order = roles.mainOrders.GetOrderAt(i); order && order->GetSymbol() == "IBM")
              key = order->GetOrderKey();
          return !key.empty() && !m_router->Orders().empty();
        })) {
      ADD_FAILURE() << Seen();
      return {};
    }
    return key;
  }

  // What the router took and sent back, for a failure's message.
  std::string Seen() const {
    std::string all;
    for (const auto &message : m_router->Received())
      all += "{" + message.destination + ":" + message.body + "}";
    for (const auto &got : m_station->got)
      all += "[" + got.body + "]";
    return all;
  }

  qel::PassingCheckSteps m_checkSteps;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  size_t m_applied = 0;
};

// Limit orders stay open at the router, so they can be worked from the
// window.
class StockOneClickOpenOrdersTest : public StockOneClickTest {
protected:
  StockOneClickOpenOrdersTest() { m_routerOptions.fill_all = false; }
};

// The window on the document with the stock quote server (generation 3)
// on loopback: its book is the server's market makers, its clicks are the
// program's own one-click and ticket adapters.
class StockOneClickOnQuotes : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    m_routerOptions.answer_branch = "ABC";
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // The send path's price filter reads the symbol's facts.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=20.00|vAp=20.10|vLp=20.05|}"));
    // The router grants the market makers' book too.
    m_doc->QuoteDisplay().ApplyQuoteAuthorization("0SP");
    m_doc->QuoteDisplay().SetShowPointNClick(true);
    m_fakes.services.SetLoop(&m_loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    dov::WriteIniString("Rir", "ConfirmOrderTransmit", "0");
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *route : {"NYSE", "TAL"})
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                   route + " S"));
    m_entry = std::make_unique<qel::OrderEntryStation>(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
        qel::OrderEntryStation::Links{
            .entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_barView});
    m_ticket = qel::stockpnc::MakeStockPncTicket(*m_doc, *m_entry, nullptr);
    m_oneClick = qel::stockpnc::MakeStockPncOneClick(*m_doc);
    m_frame = MakeOneClickStation(*m_doc, m_doc->Quotes(), m_display);
    m_frame->SetTicketView(m_ticket.get());
    m_frame->SetOneClick(m_oneClick.get());
    m_context.Offer<qel::StockPointNClickView>(m_frame.get())
        .Offer<qel::CStockPointNClickVector>(&m_frame->OpenWindows());
    qel::RegisterStockPointNClickWindow(m_kinds);
  }
  void TearDown() override {
    m_frame.reset(); // the windows let go of their securities first
    m_oneClick.reset();
    m_ticket.reset();
    m_entry.reset();
    m_doc.reset();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }

  qel::PassingCheckSteps m_checkSteps;
  qel::ScriptedOrderCommandDialogs m_dialogs;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  qel::COrderBar m_bar;
  qel::OrderBarViewOver m_barView{m_bar};
  std::unique_ptr<qel::OrderEntryStation> m_entry;
  std::unique_ptr<qel::StockPncOrderTicketStation> m_ticket;
  std::unique_ptr<qel::StockPncOneClickStation> m_oneClick;
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::StockPointNClickDisplayStation> m_display;
  std::unique_ptr<qel::StockPointNClickStation> m_frame;
  qel::WindowKinds m_kinds;
  qel::WindowContext m_context{m_fakes.services};
};

} // namespace

TEST_F(StockOneClickTest, FiledPutOutGoesToThePutOutQueueWhenTheFillArrives) {
  // The trader's dialog for a customer's buy of 500 IBM, 300 still open.
  qel::StockPncPastedOrder customer;
  customer.key = "STA1_C0042";
  customer.account = "ACC1";
  customer.branch = "ABC";
  customer.sequence = 42;
  customer.sideText = "BUY";
  customer.buy = true;
  customer.quantity = 500;
  customer.executed = 200;
  customer.symbol = "IBM";
  customer.priceText = "25.45";
  qel::PrintToActValues dialog = qel::MakePrintToActValues(customer, true).values;
  dialog.contra = "KTWX";
  dialog.report = 1;
  qel::StockPncPutOutFacts facts;
  facts.trader = "TRADER1";
  facts.stationId = "STA1";
  facts.year = 2026;
  facts.month = 12;
  facts.day = 18;
  facts.orderBranch = customer.branch;
  facts.orderSequence = customer.sequence;
  facts.orderSideText = customer.sideText;
  facts.orderBuy = true;
  facts.sellBranch = "ABC";
  const qel::StockPncPutOut putOut = qel::BuildActPutOut(dialog, facts);
  ASSERT_EQ(putOut.refusedField, "");

  const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*m_doc);
  qel::StockPncTradeReportStation desk(&roles.appliers);
  qel::StockPncTradeReportDesk &filing = desk;
  filing.FilePutOut(customer.key, putOut.text);
  ASSERT_EQ(roles.appliers.WaitingTradeReports().count(customer.key), 1u);
  EXPECT_TRUE(To("ACTPU").empty());

  // The principal side's order names the customer's order in its "X" item;
  // the router fills it whole at its limit.
  qel::NewOrderRequest request;
  request.ParseCustomerExtra(qel::ActFillCustomerExtra(customer.key, "X0001", dialog.ourCapacity, ""));
  request.SetSideText("SL");
  request.SetQuantity(300);
  request.SetSymbol("IBM");
  request.SetPriceText("25.45");
  request.SetCustomer("FIRM1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&request, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}))
      << (m_prompts.shown().empty() ? std::string() : m_prompts.last().text);

  ASSERT_TRUE(RunUntil([&] {
    TakeRouterAnswers();
    return !To("ACTPU").empty();
  })) << Seen()
      << " waiting " << roles.appliers.WaitingTradeReports().size() << " prompts " << m_prompts.shown().size()
      << (m_prompts.shown().empty() ? "" : m_prompts.last().text);
  const auto sent = To("ACTPU");
  ASSERT_EQ(sent.size(), 1u);
  const auto element = dov::XmlElement::Parse(sent[0].body);
  ASSERT_NE(element, nullptr) << sent[0].body;
  EXPECT_EQ(element->GetName(), "ActPutOut");
  EXPECT_EQ(*element->GetAttribute("Action"), "SLD");
  EXPECT_EQ(*element->GetAttribute("Contra"), "KTWX");
  EXPECT_EQ(*element->GetAttribute("ExQuan"), "300");
  EXPECT_EQ(*element->GetAttribute("BrSeq"), "ABC42");
  EXPECT_EQ(roles.appliers.WaitingTradeReports().count(customer.key), 0u);
}

// A market order stays open at the router (only limit orders are filled at
// once); the window's cancel reaches the router and the router cancels it.
TEST_F(StockOneClickTest, AnOwnOrderCancelledFromTheWindowIsCancelledAtTheRouter) {
  const std::string key = SendOwnIbmBuy("MKT");
  ASSERT_FALSE(key.empty());
  std::unique_ptr<qel::StockPncWorkingOrdersStation> desk = qel::stockpnc::MakeStockPncWorkingOrders(*m_doc, nullptr);
  qel::StockPncWorkingOrdersView &orders = *desk;
  ASSERT_TRUE(orders.CancelDescription(key).has_value());
  const size_t before = m_router->Received().size();
  orders.CancelOrder(key, false);
  ASSERT_TRUE(RunUntil([&] {
    TakeRouterAnswers();
    return m_router->Orders().begin()->second.done;
  })) << Seen();
  EXPECT_GT(m_router->Received().size(), before);
  // A key the document does not know is left alone.
  orders.CancelOrder("NOSUCH", false);
  EXPECT_FALSE(orders.CancelDescription("NOSUCH").has_value());
}

// A take across two levels: the notice goes to the desk first, then one
// child per level with the sweep id; the child that trades through the
// inside carries the intermarket-sweep mark.
TEST_F(StockOneClickTest, SweepChildrenReachTheRouterAfterTheNotice) {
  std::unique_ptr<qel::StockPncHitTakeStation> panels = qel::stockpnc::MakeStockPncHitTake(*m_doc, nullptr);
  qel::StockPncHitTakeView &view = *panels;
  qel::StockPncSweepPlan plan;
  plan.symbol = {.symbol = "IBM", .nasdaq = false};
  plan.sideWord = "BUY";
  plan.branch = "ABC";
  plan.sweepId = "DAAA";
  plan.maxQuantity = 500;
  plan.limit = {.limit = 25.51, .explicitLimit = true, .worse = true};
  plan.nbboText = "25.50";
  plan.routes = {{"NYSE", "NYSE"}};
  const std::vector<qel::StockPncSweepLevel> levels = {{"NYSE", 200, 25.50}, {"NYSE", 300, 25.51}};
  view.SendSweepNotice("HB/TO SENT - TAKE the OFFER for 500 IBM at 25.51 or better?", "IBM", "ABC");
  const qel::StockPncSweepRun run = qel::RunSweepChildren(levels, plan, [&](const qel::StockPncSweepChild &child) {
    qel::TextOrderArgs args;
    args.orderLines = child.orderText;
    args.customer = "FIRM1";
    args.quantityText = std::to_string(child.quantity);
    args.side = plan.sideWord;
    args.priceText = "25.51";
    args.newOrder = 1;
    args.branch = child.instruction;
    args.route = child.destination;
    args.symbol = "IBM";
    args.timeInForce = child.timeInForce;
    return m_doc->SendOrderMessage(args) != 0;
  });
  EXPECT_EQ(run.swept, 500);
  ASSERT_TRUE(RunUntil([&] { return To("NYSE").size() >= 2; })) << Seen();
  const auto notices = To("NOTICE");
  ASSERT_EQ(notices.size(), 1u) << Seen();
  EXPECT_NE(notices[0].body.find("HB/TO SENT - TAKE the OFFER"), std::string::npos) << notices[0].body;
  // Each child at its level's price; the header of the one that trades
  // through the inside becomes the exchange and ISO tags.
  const auto children = To("NYSE");
  EXPECT_NE(children[0].body.find("44=\"25.500000\""), std::string::npos) << children[0].body;
  EXPECT_NE(children[0].body.find("G-DAAA"), std::string::npos) << children[0].body;
  EXPECT_EQ(children[0].body.find("217=\"ISO\""), std::string::npos) << children[0].body;
  EXPECT_NE(children[1].body.find("44=\"25.510000\""), std::string::npos) << children[1].body;
  EXPECT_NE(children[1].body.find("207=\"NY\" 217=\"ISO\""), std::string::npos) << children[1].body;
  EXPECT_NE(children[1].body.find("G-DAAA Z-I"), std::string::npos) << children[1].body;
  // The notice went before the children.
  const auto &all = m_router->Received();
  size_t notice = all.size(), child = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].destination == "NOTICE" && notice == all.size())
      notice = i;
    if (all[i].destination == "NYSE" && child == all.size())
      child = i;
  }
  EXPECT_LT(notice, child);
}

// An own order dragged to another level of the book is re-priced through
// the blotter's price change, and the change reaches the router.
TEST_F(StockOneClickOpenOrdersTest, AnOwnOrderDraggedToAnotherLevelIsRepricedAtTheRouter) {
  const std::string key = SendOwnIbmBuy("25.30");
  ASSERT_FALSE(key.empty());
  auto *rows = m_doc->Modules().Find<qel::DocumentBlotterRows>();
  auto *logic = m_doc->Modules().Find<qel::BlotterLogicModule>();
  ASSERT_TRUE(rows && rows->Manager() && logic && logic->Logic());
  qel::PlainOrderListViewHost host;
  qel::COrderListView blotter(host);
  blotter.OnInitialUpdate(rows->Manager(), logic->Logic());
  std::unique_ptr<qel::StockPncWorkingOrdersStation> desk = qel::stockpnc::MakeStockPncWorkingOrders(*m_doc, &blotter);
  qel::StockPncWorkingOrdersView &orders = *desk;
  const size_t before = m_router->Received().size();
  orders.ChangeOrderPrice(key, "25.35", false);
  // The order's cancel/replace reaches the router at the new price.
  std::string change;
  ASSERT_TRUE(RunUntil([&] {
    for (size_t i = before; i < m_router->Received().size(); ++i)
      if (m_router->Received()[i].body.find(" 35=\"G\"") != std::string::npos)
        change = m_router->Received()[i].body;
    return !change.empty();
  })) << Seen()
      << (m_prompts.shown().empty() ? std::string() : m_prompts.last().text);
  EXPECT_NE(change.find(" 44=\"25.350000\""), std::string::npos) << change;
  EXPECT_NE(change.find(" 38=\"200\""), std::string::npos) << change;
  EXPECT_NE(change.find(" 41=\"" + key + "\""), std::string::npos) << key << " " << change;
}

// A double click on the server's bid of a listed symbol fills a sell at that
// bid on the route its market centre maps to; sent, it reaches the router
// there.
TEST_F(StockOneClickOnQuotes, ADoubleClickOnTheServersBidSellsThereOnTheMarketCentresRoute) {
  m_kinds.Open(qel::kStockPointNClickKind, m_context, std::string("IBM"));
  ASSERT_EQ(m_frame->OpenWindows().size(), 1u);
  qel::CStockPointNClick &w = *m_frame->OpenWindows().Windows().back();
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &subscription : m_stockQuotes->SessionSubscriptions())
      if (subscription.find(": IBM,") != std::string::npos)
        return true;
    return false;
  }));
  ASSERT_TRUE(m_stockQuotes->Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                     "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(RunUntil([&] {
    w.UpdateQuoteDisplay();
    return w.Book().bids.size() == 1;
  }));
  auto &s = static_cast<plat::FakeSurface &>(w.Surface());
  w.OnBookClick(qel::StockPncClickList::kBid, qel::StockPncClickKind::kDouble, 0, 1);
  EXPECT_EQ(w.Ticket().SideText(), "SL");
  EXPECT_EQ(s.GetText(qel::StockPncTicketPane::kPrice), "20");
  EXPECT_EQ(s.GetText(qel::StockPncTicketPane::kQuantity), "500");
  // A listed symbol's market maker "GSCO" goes to the TAL route.
  EXPECT_EQ(s.GetText(qel::StockPncTicketPane::kRoute), "TAL");
  s.Type(qel::StockPncTicketPane::kAccount, "ACC1");
  s.Click(qel::StockPncTicketPane::kSend);
  ASSERT_TRUE(RunUntil([&] { return !To("TAL").empty(); })) << m_fakes.prompt.last().text;
  const std::string order = To("TAL")[0].body;
  EXPECT_NE(order.find(" 54=\"2\""), std::string::npos) << order;
  EXPECT_NE(order.find(" 38=\"500\""), std::string::npos) << order;
  EXPECT_NE(order.find(" 55=\"IBM\""), std::string::npos) << order;
  EXPECT_NE(order.find(" 44=\"20.000000\""), std::string::npos) << order;
}
