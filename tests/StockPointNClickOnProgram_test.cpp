// The stock point-and-click windows in the running program: opened by kind
// through the document's window port, their panels answered by the program's
// own wiring, the document's openers choosing among the open windows, the
// blotter's fill pasted into a new window and a saved hot key reloading the
// open windows' hot-key buttons.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/PointNClickOpening.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// The stock point-and-click window's working-order buttons, join and
// sweep panels and hot-key dock are answered by the program's own wiring:
// Cancel All asks its question, a sweep on an empty book is refused with
// the sweep's own text, and the dock reads the buttons the settings page
// applies.
TEST_F(BarAppTest, TheStockPointAndClickWindowsPanelsAreWired) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick &window = *open->Windows()[0];
  auto &s = static_cast<plat::FakeSurface &>(window.Surface());
  s.SetText(StockPncTicketPane::kAccount, "ACC1");
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(CStockPointNClick::kCancelAll);
  EXPECT_EQ(fakes.prompt.last().text,
            "Do you want to cancel all the orders for Symbol 'IBM' on the Customer Account 'ACC1'?");
  s.SetText(StockPncTicketPane::kBranch, "ABC");
  window.OnButtonHitbidTakeOffer(CStockPointNClick::kTakeOffer);
  const std::string refusal = fakes.prompt.last().text;
  EXPECT_TRUE(refusal == "No routes found; cancelling order." || refusal == "No matching orders found.") << refusal;
  ASSERT_NE(window.HotKeyDock(), nullptr);
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  open->ReloadHotKeyButtonDialogs();
  EXPECT_TRUE(window.HotKeyDockShown());
}

// The document's openers choose among the real windows: a symbol shown in
// a visible window is raised there; another opens a new window; the window
// marked for reuse takes every symbol.
TEST_F(BarAppTest, TheStockPointAndClickOpenersChooseAmongTheOpenWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_NE(opening, nullptr);
  auto *open = FindWindowView<CStockPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_NE(open, nullptr);
  const auto symbols = [&] {
    std::vector<std::string> shown;
    for (const CStockPointNClick *window : open->Windows())
      shown.push_back(window->SubscribedSymbol());
    return shown;
  };
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"IBM"})) << "the window on the symbol is raised";
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "MSFT"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"IBM", "MSFT"}));
  open->SetReuseWindow(open->Windows()[0], true);
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "AAPL"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"AAPL", "MSFT"})) << "the designated window takes it";
}

// The blotter's fill command opens a new window with the customer's order
// pasted through the program's own adapters: the cross pane holds the
// customer's side and the trade report's dialog is made for the order.
TEST_F(BarAppTest, TheFillOpenerPastesTheOrderIntoANewStockWindow) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  auto *open = FindWindowView<CStockPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_TRUE(opening && open);
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 42, 260105, "DAY", nullptr);
  order->SetSide("SL");
  order->SetQuantity(300);
  order->SetSymbol("IBM");
  order->SetPriceText("25.50");
  order->SetAccount("CUST9");
  opening->OpenStockPointNClickWithOrder(order, true);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick *window = open->Windows().back();
  ASSERT_TRUE(window->Ticket().PastedOrder().has_value());
  EXPECT_EQ(window->Ticket().PastedOrder()->key, order->GetOrderKey());
  ASSERT_NE(window->Ticket().PrintToAct(), nullptr);
  EXPECT_EQ(window->Ticket().PrintToAct()->m_values.side, "BOT");
  EXPECT_EQ(window->Surface().GetText(StockPncTicketPane::kCrossSellCustomer), "CUST9");
  EXPECT_FALSE(window->Surface().IsEnabled(StockPncTicketPane::kCrossSellCustomer));
}

// A port the station left at its default, answered by the program: a saved
// hot key reloads the open windows' hot-key buttons.
TEST_F(BarAppTest, ASavedHotKeyReloadsTheOpenWindowsHotKeyButtons) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kStockPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<CStockPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  CStockPointNClick &window = *open->Windows()[0];
  ASSERT_NE(window.HotKeyDock(), nullptr);
  EXPECT_FALSE(window.HotKeyDockShown());
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  HotKeyTemplateTable *table = app->Document()->Modules().Find<HotKeyTemplateTable>();
  ASSERT_NE(table, nullptr);
  table->ReloadHotKeyButtons();
  EXPECT_TRUE(window.HotKeyDockShown());
}

} // namespace
} // namespace qel
