// The order-entry bar on a real document logged on to the local test
// router: a typed order with Enter, the confirmation answered, and the order
// as the router records it; the quick send keys' time in force and flags; a
// refused check that sends nothing; and the bar ready for the next order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameOrderEntry.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/StandInViews.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/ToolBars.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"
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
    SecurityFacts &ibm = m_facts.Add("IBM");
    ibm.bid = 25.40;
    ibm.ask = 25.50;
    ibm.last = 25.45;
    ibm.roundLot = 100;
    m_view = std::make_unique<FrameOrderEntry>(*m_doc, m_bar,
                                               FrameOrderEntry::Links{.entryDialogs = &m_entryDialogs,
                                                                      .commandDialogs = &m_dialogs,
                                                                      .postClear = [this] { ++m_clears; }});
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
  std::unique_ptr<FrameOrderEntry> m_view;
  int m_clears = 0;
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
  EXPECT_EQ(m_clears, 1);
  m_bar.ClearOrderEntry();
  EXPECT_EQ(m_bar.GetFieldText(COrderBar::kSideWord), "");
  EXPECT_EQ(m_bar.FocusedField(), COrderBar::kSideWord);
  Type('S', "100", "IBM", "26");
  Press("DAY ");
  ASSERT_TRUE(OrdersIn(2));
  EXPECT_EQ(Field(*Parse(Orders().back().body), dov::tag::kSide), "2");
}

// The bar in the main window: its own row of controls, enabled at logon,
// the trader's typing on that row and Enter through the frame's send key.
TEST_F(OrderEntryBarTest, BarOnTheFramesRowSendsATypedOrderWithEnter) {
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&m_loop);
  BarDocFrame document(*m_doc);
  MemoryRebar rebar;
  RecordingChrome chrome;
  chrome.own_bar_row = true;
  FakeOrderListViewHost blotterHost;
  COrderListView blotter{blotterHost};
  StandInNoticesView notices{nullptr};
  CMainFrame::Parts parts;
  parts.document = &document;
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
  EXPECT_EQ(m_clears, 0);
}

} // namespace
