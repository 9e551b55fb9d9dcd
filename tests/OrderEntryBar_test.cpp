// The order-entry bar on a real document logged on to the local test
// router: a typed order with Enter, the confirmation answered, and the order
// as the router records it; the quick send keys' time in force and flags; a
// refused check that sends nothing; and the bar ready for the next order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/ToolBars.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/TradingDialogRolesOf.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

using namespace qel;

namespace {

class OrderEntryBarTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_view = std::make_unique<OrderEntryStation>(
        OrderEntryStation::FindRoles(FindWindowAreaRoles(*m_doc)),
        OrderEntryStation::Links{.entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_barView});
    m_bar.SetView(m_view.get());
    // The router's out-queue announcements give the routes.
    m_doc->Appliers().Destinations().SetBranch("ABC");
    for (const char *route : {"NYSE", "ARCA"}) {
      ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " +
                                                                   route + " S"));
      m_view->AddRoute(route);
    }
    m_view->AddRoute("DEFAULT");
  }
  void TearDown() override {
    m_bar.SetView(nullptr);
    m_view.reset();
    DocumentOnRouter::TearDown();
  }

  // A buy typed as the trader types it: a side letter, quantity, symbol,
  // price, an account picked from the list and a route.
  void Type(char side, const std::string &quantity, const std::string &symbol, const std::string &price) {
    m_bar.FocusField(COrderBar::kSideWord);
    m_bar.TypeChar(COrderBar::kSideWord, side, 0);
    m_bar.SetFieldText(COrderBar::kQuantity, quantity);
    m_bar.SetFieldText(COrderBar::kSymbol, "");
    for (char c : symbol)
      m_bar.TypeChar(COrderBar::kSymbol, c, 0);
    m_bar.OnKillFocusSymbol();
    m_bar.SetFieldText(COrderBar::kPrice, price);
    m_bar.OnSelChangeAccount("ACC1");
    m_bar.SelectRoute("NYSE");
    m_bar.OnSelChangeRoute();
  }
  // The main frame's send keys set the time in force, then send.
  void Press(const std::string &tif) {
    m_bar.m_strTif = tif;
    m_bar.SendOrder();
  }
  // Whether the router has recorded count orders.
  bool OrdersIn(size_t count) {
    return RunUntil([&] { return Orders().size() >= count; });
  }
  std::unique_ptr<dov::CZovevFIX> Parse(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
  std::string Field(const dov::CZovevFIX &order, int tag) {
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }

  PassingCheckSteps m_checkSteps;
  ScriptedOrderCommandDialogs m_dialogs;
  ScriptedOrderEntryDialogs m_entryDialogs;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  COrderBar m_bar;
  OrderBarViewOver m_barView{m_bar};
  std::unique_ptr<OrderEntryStation> m_view;
};

TEST_F(OrderEntryBarTest, TypedBuyWithEnterIsConfirmedAndRecordedByTheRouter) {
  Type('B', "300", "IBM", "25.5");
  m_bar.SetFieldText(COrderBar::kExtraInfo, "NOTE1");
  Press("DAY ");
  ASSERT_EQ(m_dialogs.confirmed.size(), 1u) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  ASSERT_TRUE(OrdersIn(1));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].destination, "NYSE");
  auto order = Parse(orders[0].body);
  EXPECT_EQ(Field(*order, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Field(*order, dov::tag::kOrdType), "2");
  EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.5);
  EXPECT_EQ(Field(*order, dov::tag::kTimeInForce), "0");
  EXPECT_NE(orders[0].body.find("ACC1"), std::string::npos) << orders[0].body;
  EXPECT_NE(orders[0].body.find("NOTE1"), std::string::npos) << orders[0].body;

  // After the send the bar asks to be cleared and is ready for the next one.
  EXPECT_EQ(m_barView.clears, 1);
  m_bar.ClearOrderEntry();
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kSideWord), "");
  EXPECT_EQ(m_bar.FocusedField(), COrderBar::kSideWord);
  Type('S', "100", "IBM", "26");
  Press("DAY ");
  ASSERT_TRUE(OrdersIn(2));
  EXPECT_EQ(Field(*Parse(Orders().back().body), dov::tag::kSide), "2");
}

// A price typed as "LAST+5" is the quote server's last trade and five
// cents, read from the document's own securities as the bar sends.
TEST_F(OrderEntryBarTest, ALastPlusCentsPriceIsTheServedLastAndTheCents) {
  ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.60|vLp=25.45|}"));
  Type('B', "100", "IBM", "LAST+5");
  Press("DAY ");
  ASSERT_TRUE(OrdersIn(1)) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  EXPECT_DOUBLE_EQ(std::stod(Field(*Parse(Orders()[0].body), dov::tag::kPrice)), 25.50) << Orders()[0].body;
  m_bar.SetView(nullptr);
  m_view.reset();
  m_doc.reset();
}

// The bar in the main window: its own row of controls, enabled at logon,
// the trader's typing on that row and Enter through the frame's send key.
TEST_F(OrderEntryBarTest, BarOnTheFramesRowSendsATypedOrderWithEnter) {
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&m_loop);
  BarDocFrame document(*m_doc, FindFrameDocumentRoles(*m_doc));
  MemoryRebar rebar;
  RecordingChrome chrome;
  chrome.own_bar_row = true;
  FakeOrderListViewHost blotterHost;
  COrderListView blotter{blotterHost};
  CNoticesListView notices{fakes.services, nullptr};
  CMainFrame::Parts parts;
  parts.document = MainFrameDocument::Of(&document);
  parts.order_bar = &m_bar;
  parts.rebar = &rebar;
  parts.chrome = &chrome;
  parts.blotter = &blotter;
  parts.notices = &notices;
  CMainFrame frame(fakes.services, parts);
  plat::FakeSurface surface(CMainFrame::Template());
  surface.Bind(&frame);
  frame.AttachSurface(&surface, 0);
  ASSERT_TRUE(frame.OnCreate());
  ASSERT_TRUE(chrome.bar_row);
  plat::FakeSurface &row = *chrome.bar_row;
  EXPECT_FALSE(m_bar.IsEnabled());
  frame.Dispatch(kMsgFirstMessage, 0, 0);
  m_loop.RunPending();
  ASSERT_TRUE(m_bar.IsEnabled());
  EXPECT_TRUE(chrome.order_bar_enabled);

  row.Type(COrderBar::kSideWord, "b");
  row.Type(COrderBar::kQuantity, "300");
  row.Type(COrderBar::kSymbol, "IBM");
  row.LeaveFocus(COrderBar::kSymbol);
  row.Type(COrderBar::kPrice, "25.5");
  m_bar.OnSelChangeAccount("ACC1");
  m_bar.SelectRoute("NYSE");
  m_bar.OnSelChangeRoute();
  EXPECT_EQ(row.GetText(COrderBar::kSideWord), "BUY");
  frame.Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdSendOrder, 0), 0);
  ASSERT_EQ(m_dialogs.confirmed.size(), 1u) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  ASSERT_TRUE(OrdersIn(1));
  auto order = Parse(Orders()[0].body);
  EXPECT_EQ(Field(*order, dov::tag::kSide), "1");
  EXPECT_EQ(Field(*order, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(*order, dov::tag::kSymbol), "IBM");
  EXPECT_DOUBLE_EQ(std::stod(Field(*order, dov::tag::kPrice)), 25.5);
  surface.DestroyWindow();
}

TEST_F(OrderEntryBarTest, QuickSendKeysGiveTheirTimeInForceAndFlags) {
  Type('B', "100", "IBM", "25.5");
  Press("OPG ");
  ASSERT_TRUE(OrdersIn(1));
  EXPECT_EQ(Field(*Parse(Orders().back().body), dov::tag::kTimeInForce), "2");

  Type('B', "100", "IBM", "25.5");
  Press("NH DAY ");
  ASSERT_TRUE(OrdersIn(2));
  auto notHeld = Parse(Orders().back().body);
  EXPECT_EQ(Field(*notHeld, dov::tag::kTimeInForce), "0");
  EXPECT_NE(Field(*notHeld, dov::tag::kExecInst).find('1'), std::string::npos) << Orders().back().body;
}

TEST_F(OrderEntryBarTest, RefusedChecksAndARefusedConfirmationSendNothing) {
  Type('B', "0", "IBM", "25.5");
  Press("DAY ");
  EXPECT_EQ(m_prompt.last().text, "Bad or Invalid Quantity");
  Type('B', "100", "BRK.B", "25.5");
  Press("DAY ");
  Type('B', "100", "IBM", "25.5");
  m_dialogs.transmit = DialogResult{2};
  Press("DAY ");
  EXPECT_EQ(m_dialogs.confirmed.size(), 1u);
  EXPECT_EQ(m_bar.FocusedField(), COrderBar::kPrice);
  m_loop.RunUntil([] { return false; }, 500, 10);
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(m_barView.clears, 0);
}

// The hot keys and the bar number their strategy links from one counter of
// the document: neither hands out a number the other has taken.
TEST_F(OrderEntryBarTest, StrategyLinksOfTheBarAndTheHotKeysShareOneCounter) {
  const int32_t first = m_doc->Commands().TakeStrategyReference();
  EXPECT_EQ(m_view->NextStrategyLink(), first + 1);
  EXPECT_EQ(m_doc->Commands().TakeStrategyReference(), first + 2);
  EXPECT_EQ(m_view->NextStrategyLink(), first + 3);
}

// A template picked on a MASTER route: the order carries its link, and once
// sent the template is filed under that number for the router's answer.
TEST_F(OrderEntryBarTest, ALinkedStrategyGoesOutWithItsNumberAndIsFiledUnderIt) {
  m_doc->Modules().RunStep(StartupStep::kStrategyManager);
  m_doc->Modules().RunStep(StartupStep::kStrategyTemplates);
  StrategyTemplateManager *templates = m_doc->GetStrategyTemplateManager();
  ASSERT_NE(templates, nullptr);
  auto vwap = std::make_unique<StrategyTemplate_VWAP>(templates);
  ASSERT_TRUE(vwap->SetName("TWAP1"));
  vwap->SetAuthoredBy("ABC_TRADER1");
  templates->AddTemplate(std::move(vwap));
  m_bar.FillStrategyList();
  ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC MASTER MASTER S"));
  m_view->AddRoute("MASTER");

  const int32_t taken = m_doc->Commands().TakeStrategyReference();
  Type('B', "100", "IBM", "25.5");
  m_bar.SelectRoute("MASTER");
  m_bar.OnSelChangeRoute();
  ASSERT_TRUE(m_bar.SelectStrategy("TWAP1"));
  Press("DAY ");
  ASSERT_EQ(m_dialogs.confirmed.size(), 1u) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  ASSERT_TRUE(OrdersIn(1));
  const std::string item = "Q-" + std::to_string(taken + 1) + "-ABC";
  EXPECT_NE(Orders().back().body.find(item), std::string::npos) << item << " in " << Orders().back().body;
  const PreassignedStrategy *filed = m_doc->Transmission().FindPreassignedStrategy(taken + 1);
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(filed->GetName(), "TWAP1");
}

// A riskless order of the desk book, loaded with the stock book's route key:
// the route the router serves by that queue, the principal account, and the
// references to the order's links go out with the worked order.
TEST_F(OrderEntryBarTest, ADeskBookOrderLoadsAndGoesOutWithItsReferences) {
  ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC EDGX QE7 S"));
  m_view->AddRoute("EDGX");
  dov::WriteIniString("Input", "ActPrincipalAccount", "PRIN1");
  m_view->SettingsChanged();

  OrderData records[3];
  DotOrderImpl riskless(&records[0]), customer(&records[1]), street(&records[2]);
  int32_t sequence = 11;
  for (DotOrderImpl *order : {&riskless, &customer, &street}) {
    order->SetBranch("ABC");
    order->SetSequence(sequence++);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol("IBM");
    order->SetPriceText("25.5");
  }
  riskless.SetCapacity(3);
  riskless.SetMarkup(25.48);
  riskless.SetCustomerExtra("S-STA1 D-QE7");
  riskless.SetBookLinkedOrder(&customer);
  customer.SetBookLinkingOrder(&street);

  ASSERT_TRUE(m_bar.LoadOrder(&riskless, "QE7"));
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kRoute), "EDGX");
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kAccount), "PRIN1");
  // The references wait in the bar's memory, out of the trader's view.
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kExtraInfo).find("R"), std::string::npos);
  EXPECT_FALSE(m_bar.IsFieldEnabled(COrderBar::kSideWord));
  EXPECT_FALSE(m_bar.IsFieldEnabled(COrderBar::kSymbol));
  Press("DAY ");
  ASSERT_EQ(m_dialogs.confirmed.size(), 1u) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  ASSERT_TRUE(OrdersIn(1));
  const auto sent = Orders().back();
  EXPECT_EQ(sent.destination, "QE7");
  for (const char *item : {"R-ABC-12", "RO-ABC-13", "RT-25.48", "PRIN1"})
    EXPECT_NE(sent.body.find(item), std::string::npos) << item << " in " << sent.body;
  EXPECT_TRUE(m_bar.IsFieldEnabled(COrderBar::kSideWord));
}

// The document's foreign exchanges: a symbol without a suffix sent to one
// goes out with the exchange's suffix (which the router lets that route
// carry).
TEST_F(OrderEntryBarTest, AForeignExchangeRouteGivesTheSymbolItsSuffix) {
  m_doc->Tables().BuildForeignExchangeSuffixes();
  // The router grants foreign quotes, and the trader shows them.
  m_doc->QuoteDisplay().ApplyQuoteAuthorization("0SG");
  m_doc->QuoteDisplay().SetShowForeignLevel1(true);
  ASSERT_NO_FATAL_FAILURE(Quote("XYZ-PA", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
  ASSERT_TRUE(m_doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC PARIS PARIS S Sfx=PA"));
  m_view->AddRoute("PARIS");
  Type('B', "100", "XYZ", "25.5");
  m_bar.SelectRoute("PARIS");
  m_bar.OnSelChangeRoute();
  Press("DAY ");
  ASSERT_EQ(m_dialogs.confirmed.size(), 1u) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  ASSERT_TRUE(OrdersIn(1));
  EXPECT_EQ(Orders().back().destination, "PARIS");
  EXPECT_EQ(Field(*Parse(Orders().back().body), dov::tag::kSymbol), "XYZ-PA");
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kSymbol), "XYZ-PA");
}

// A trader of the QVR branch answers the information question in its
// dialog: a chosen source goes out with the picked time, a ticked
// "Discretionary" as the source with no time, even when then cancelled.
TEST_F(OrderEntryBarTest, QvrBranchOrdersCarryTheAnswersOfTheQuestion) {
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&m_loop);
  plat::CWndModel owner(fakes.services);
  TradingDialogs frameDialogs(fakes.services, TradingDialogRolesOf(*m_doc), owner.GetSafeHwnd());
  m_doc->Side().SetDialogs(&frameDialogs);
  m_doc->Session().SetBranch("QVR");
  m_bar.SetView(nullptr);
  m_barView.parent = plat::WindowId(7);
  m_view = std::make_unique<OrderEntryStation>(
      OrderEntryStation::FindRoles(FindWindowAreaRoles(*m_doc)),
      OrderEntryStation::Links{.entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_barView});
  m_bar.SetView(m_view.get());

  struct Case {
    const char *name;
    bool tick;
    int button;
    std::string source;
    bool timed;
  };
  const Case cases[] = {
      {"a chosen source and its time", false, plat::kIdOk, "Email", true},
      {"discretionary", true, plat::kIdOk, "Discretionary", false},
      {"discretionary, then cancelled", true, plat::kIdCancel, "Discretionary", false},
  };
  size_t count = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetTitle(), "QVR Additional Information");
      if (c.tick)
        s.Click(QVRDialog::kCheck);
      else
        s.SelectString(QVRDialog::kSource, "Email");
      s.Click(c.button);
    });
    Type('B', "100", "IBM", "25.5");
    Press("DAY ");
    ASSERT_TRUE(OrdersIn(++count)) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
    auto order = Parse(Orders().back().body);
    EXPECT_EQ(Field(*order, dov::tag::kExtraItemMS), c.source);
    const std::string time = Field(*order, dov::tag::kExtraItemMT);
    if (c.timed)
      EXPECT_EQ(time.size(), 6u) << time;
    else
      EXPECT_EQ(time, "");
  }
  m_doc->Side().SetDialogs(nullptr);
}

} // namespace
