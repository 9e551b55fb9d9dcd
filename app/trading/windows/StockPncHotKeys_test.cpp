// The point-and-click window's hot keys: the dock shows the buttons the
// settings assign and hides without any, a press sends (or loads) its key
// after the keyboard path's checks, the dock side switches, and the
// operations the loader drives set the ticket.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/foundation/TextUtil.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/testing/FakeStockPncTicketStation.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StockPncHotKeysBook final : public StockPointNClickView {
public:
  bool ReadBook(const std::string &, const std::string &, StockPncBookInput &) override { return false; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  std::string QuoteLine(const std::string &) override { return ""; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : "ACC1"; }
  bool HasFirstRouterMessage() override { return true; }
  StockPncTicketView *TicketView() override { return &ticket; }
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    sent.push_back(key + " " + symbol);
    return true;
  }

  int HotKeyKind(const std::string &name) override { return kinds.count(name) ? kinds[name] : 0; }

  StockPncTicketPaneStation ticket;
  std::vector<std::string> sent;
  std::map<std::string, int> kinds; // the document's hot keys by name
};

class StockPncHotKeysTest : public ::testing::Test {
protected:
  StockPncHotKeysTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    window = set.Windows().empty() ? nullptr : set.Windows().back();
  }
  ~StockPncHotKeysTest() override { set.CloseAll(); }

  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(window->Surface()); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncHotKeysBook book;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncHotKeysTest, DockShowsTheAssignedButtonsAndSendsTheirKeys) {
  ASSERT_NE(window, nullptr);
  CHotKeyButtonDialog *dock = window->HotKeyDock();
  ASSERT_NE(dock, nullptr);
  // No buttons: hidden, and the menu item unchecked.
  EXPECT_FALSE(window->HotKeyDockShown());
  EXPECT_FALSE(dock->Surface().IsVisible(HotKeyButtonSet::kButtonIds[0]));
  // One button assigned and the settings applied: shown in every window.
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;3|");
  set.ReloadHotKeyButtonDialogs();
  EXPECT_TRUE(window->HotKeyDockShown());
  const int third = HotKeyButtonSet::kButtonIds[2];
  EXPECT_TRUE(dock->Surface().IsVisible(third));
  EXPECT_EQ(dock->Surface().GetText(third), "Buy 100");
  dock->OnButton(third);
  EXPECT_EQ(book.sent, std::vector<std::string>{"ALTB IBM"});
  // A button whose caption the set does not know sends nothing.
  dock->OnButton(HotKeyButtonSet::kButtonIds[0]);
  EXPECT_EQ(book.sent.size(), 1u);
  // A disabled key is refused from the dock as from the keyboard.
  dov::WriteIniString("HotKeyDisabled", "ALTB", "1");
  dock->OnButton(third);
  EXPECT_EQ(book.sent.size(), 1u);
  dov::WriteIniString("HotKeyDisabled", "ALTB", "0");

  // A window linked to a master order takes no hot keys.
  book.ticket.masters.masters["M1"] = {.key = "M1", .symbol = "IBM", .side = "BUY", .available = 100};
  window->Ticket().SetLinkToMasterOrder("M1");
  ASSERT_TRUE(window->Ticket().IsLinked());
  dock->OnButton(third);
  EXPECT_EQ(book.sent.size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "Hot Keys not supported when linked to a master order.");
}

TEST_F(StockPncHotKeysTest, MenuCommandsHideTheDockAndSwitchItsSide) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  set.ReloadHotKeyButtonDialogs();
  ASSERT_TRUE(window->HotKeyDockShown());
  window->RunViewCommand(CStockPointNClick::kCmdHotKeyButtons);
  EXPECT_FALSE(window->HotKeyDockShown());
  window->RunViewCommand(CStockPointNClick::kCmdHotKeyButtons);
  EXPECT_TRUE(window->HotKeyDockShown());
  EXPECT_EQ(window->HotKeyDockSide(), CMagDialog::kRight);
  window->RunViewCommand(CStockPointNClick::kCmdSwitchHotKeyDockSide);
  EXPECT_EQ(window->HotKeyDockSide(), CMagDialog::kLeft);
  window->RunViewCommand(CStockPointNClick::kCmdSwitchHotKeyDockSide);
  EXPECT_EQ(window->HotKeyDockSide(), CMagDialog::kRight);
}

// A keystroke of the hot-key table runs its key; the window keeps it when
// the document holds the key as a stock hot key, else the dialog has it.
// Ctrl with a letter is no typing: it never starts a new symbol.
TEST_F(StockPncHotKeysTest, HotKeystrokesRunTheirKeys) {
  ASSERT_NE(window, nullptr);
  book.kinds = {{"ALTB", 1}, {"ALTS", 2}, {"CTRLB", 1}, {"F5", 1}};
  struct Case {
    const char *what;
    int focus;
    int key;
    int modifiers;
    bool taken;
    const char *sent; // empty: nothing sent
  };
  const Case cases[] = {
      {"Alt+B, a stock hot key", StockPncTicketPane::kQuantity, 'B', plat::kModAlt, true, "ALTB IBM"},
      {"Alt+S, an option hot key", StockPncTicketPane::kQuantity, 'S', plat::kModAlt, false, "ALTS IBM"},
      {"Ctrl+B on the book", CStockPointNClick::kBidList, 'B', plat::kModCtrl, true, "CTRLB IBM"},
      {"F5", StockPncTicketPane::kPrice, 0x74, 0, true, "F5 IBM"},
      {"Ctrl+Alt+B: no hot key", StockPncTicketPane::kQuantity, 'B', plat::kModCtrl | plat::kModAlt, false, ""},
  };
  for (const Case &c : cases) {
    book.sent.clear();
    S().SetFocus(c.focus);
    EXPECT_EQ(S().PressKey(c.key, c.modifiers), c.taken) << c.what;
    EXPECT_EQ(book.sent, c.sent[0] ? std::vector<std::string>{c.sent} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(TrimmedCopy(S().GetText(CStockPointNClick::kSymbol)), "IBM") << c.what;
  }
  // A plain letter on the book still starts a new symbol and runs nothing.
  book.sent.clear();
  S().SetFocus(CStockPointNClick::kBidList);
  EXPECT_TRUE(S().PressKey('M'));
  EXPECT_EQ(S().GetText(CStockPointNClick::kSymbol), "M");
  EXPECT_TRUE(book.sent.empty());
}

// The dock stands over its window's edge by 15 pixels, top to top: it
// follows the window, goes to the other edge when switched, and a drag of
// its own goes back.
TEST_F(StockPncHotKeysTest, DockHoldsOverItsWindowsEdge) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  set.ReloadHotKeyButtonDialogs();
  CHotKeyButtonDialog *dock = window->HotKeyDock();
  ASSERT_NE(dock, nullptr);
  auto &dockSurface = static_cast<plat::FakeSurface &>(dock->Surface());
  const plat::Rect size = dockSurface.window_rect();
  const auto expectHeld = [&](const char *what) {
    const plat::Rect w = S().window_rect();
    const plat::Rect d = dockSurface.window_rect();
    if (window->HotKeyDockSide() == CMagDialog::kRight)
      EXPECT_EQ(d.left, w.right - 15) << what;
    else
      EXPECT_EQ(d.right, w.left + 15) << what;
    EXPECT_EQ(d.top, w.top) << what;
    EXPECT_EQ(d.Width(), size.Width()) << what;
    EXPECT_EQ(d.Height(), size.Height()) << what;
  };
  expectHeld("shown");
  S().Drag(300, 200);
  expectHeld("the window moved");
  dockSurface.Drag(10, 10);
  expectHeld("the dock dragged");
  window->RunViewCommand(CStockPointNClick::kCmdSwitchHotKeyDockSide);
  expectHeld("switched to the left");
  S().Drag(400, 120);
  expectHeld("moved on the left");
  // A hidden dock stays hidden when its window moves.
  window->RunViewCommand(CStockPointNClick::kCmdHotKeyButtons);
  S().Drag(420, 140);
  EXPECT_FALSE(dockSurface.IsWindowVisible());
}

// The window's line keeps the dock's side and whether the trader left it
// on (field 37: 2 shown, plus 1 on the right); a restored window takes
// them back, and a value other than 0 to 3 leaves the default, shown on
// the right.
TEST_F(StockPncHotKeysTest, TheLineKeepsTheDocksSideAndWhetherItIsOn) {
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|");
  struct Case {
    int stored;
    bool shown;
    int side;
    int written;
  };
  const Case cases[] = {{0, false, CMagDialog::kLeft, 0}, {1, false, CMagDialog::kRight, 1},
                        {2, true, CMagDialog::kLeft, 2},  {3, true, CMagDialog::kRight, 3},
                        {7, true, CMagDialog::kRight, 3}, {-1, true, CMagDialog::kRight, 3}};
  int slot = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    StockPointNClickEntry entry;
    entry.pos = {10, 20, 610, 520};
    entry.format = "1100";
    entry.symbol = "IBM";
    entry.field[37] = c.stored;
    entry.valid = true;
    const std::string key = "Window" + std::to_string(slot++);
    ASSERT_TRUE(
        kinds.Open(kStockPointNClickLayout, context, LayoutOpenEntry<StockPointNClickEntry>{.key = key, .entry = entry})
            .opened);
    CStockPointNClick *restored = set.Windows().back();
    ASSERT_NE(restored->HotKeyDock(), nullptr);
    EXPECT_EQ(restored->HotKeyDockShown(), c.shown);
    EXPECT_EQ(restored->HotKeyDock()->Surface().IsWindowVisible(), c.shown);
    EXPECT_EQ(restored->HotKeyDockSide(), c.side);
    EXPECT_EQ(restored->LayoutEntry().field[37], c.written);
  }
  // The menu commands are written at once.
  ASSERT_NE(window, nullptr);
  set.ReloadHotKeyButtonDialogs();
  const auto stored = [this] {
    return ParseStockPointNClickEntry(dov::GetIniString("PointNClick", window->Key(), ""), 1).field[37];
  };
  window->RunViewCommand(CStockPointNClick::kCmdHotKeyButtons);
  EXPECT_EQ(stored(), 1);
  window->RunViewCommand(CStockPointNClick::kCmdSwitchHotKeyDockSide);
  EXPECT_EQ(stored(), 0);
  window->RunViewCommand(CStockPointNClick::kCmdHotKeyButtons);
  EXPECT_EQ(stored(), 2);
  // The dock's close box hides it and takes the menu's check away, and the
  // line keeps it on: only the menu command turns it off.
  window->HotKeyDock()->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_FALSE(window->HotKeyDock()->Surface().IsWindowVisible());
  EXPECT_FALSE(window->HotKeyDockShown());
  window->SaveWindowSettings();
  EXPECT_EQ(stored(), 2);
}

TEST_F(StockPncHotKeysTest, LoaderOperationsSetTheTicket) {
  ASSERT_NE(window, nullptr);
  window->SetHotKeySide(2);
  EXPECT_EQ(window->Ticket().SideCode(), '5');
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kSell), 1);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), 1);
  window->SetHotKeySide(0);
  EXPECT_EQ(window->Ticket().SideCode(), '1');
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), 0);
  // Clearing the side boxes leaves the side to the caller.
  S().SetCheck(StockPncTicketPane::kCover, 1);
  window->ClearSideChecks();
  for (int id : {StockPncTicketPane::kBuy, StockPncTicketPane::kCover, StockPncTicketPane::kSell,
                 StockPncTicketPane::kShort, StockPncTicketPane::kExempt})
    EXPECT_EQ(S().GetCheck(id), 0) << id;
  EXPECT_EQ(window->Ticket().SideCode(), '1');
  window->SetHotKeySide(0);
  window->SetHotKeyQuantity(300);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "300");
  window->SetHotKeyRoute("tal");
  EXPECT_EQ(window->Ticket().RouteText(), "TAL");
  window->SetHotKeyRoute("NOSUCH");
  EXPECT_EQ(window->Ticket().RouteText(), "TAL");
  window->SetHotKeyTimeInForce("DAY");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kTimeInForce), "DAY");
  window->SetHotKeyCustomerExtra("");
  window->SetHotKeyCustomerExtra("MEMO");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kExtra), "MEMO");
}

// A hot key's quantity goes through the quantity box's leaving handler, in
// whichever ticket takes the orders: a number other than the last click's
// marks the quantity as the trader's own.
TEST_F(StockPncHotKeysTest, TheQuantitySetterRunsTheBoxsLeavingHandler) {
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  struct Case {
    const char *embed;
    int32_t more; // added to the click's quantity
    bool edited;
  };
  for (const Case &c : std::vector<Case>{{"1", 0, false}, {"1", 100, true}, {"0", 0, false}, {"0", 100, true}}) {
    dov::WriteIniString("PointNClick", "EmbedNewOrder", c.embed);
    window->LoadSettings();
    // As after a new symbol: no quantity of the trader's yet.
    window->Ticket().ForgetClickQuantity();
    window->FillTicketFromQuote('1', 10.5, "DEFAULT", "");
    window->SetHotKeySide(0);
    const int32_t clicked = window->Ticket().ClickQuantity();
    ASSERT_FALSE(window->Ticket().QuantityEdited()) << c.embed;
    window->SetHotKeyQuantity(clicked + c.more);
    plat::FakeSurface &ticket = c.embed[0] == '1' ? S() : popUp;
    EXPECT_EQ(ticket.GetText(StockPncTicketPane::kQuantity), std::to_string(clicked + c.more)) << c.embed;
    EXPECT_EQ(window->Ticket().QuantityEdited(), c.edited) << c.embed << " +" << c.more;
  }
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

// With the pop-up ticket taking the orders, a hot key loads into the
// pop-up the trader sends from; the hidden embedded ticket keeps its own.
TEST_F(StockPncHotKeysTest, LoaderOperationsFillThePopUpWhileItTakesTheOrders) {
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->LoadSettings();
  S().SetText(StockPncTicketPane::kQuantity, "100");
  window->SetHotKeySide(2);
  ASSERT_TRUE(popUp.IsWindowVisible());
  EXPECT_EQ(popUp.GetCheck(StockPncTicketPane::kShort), 1);
  window->SetHotKeyQuantity(300);
  window->SetHotKeyPrice("10.5");
  window->SetHotKeyOB(true);
  window->SetHotKeyRoute("tal");
  window->SetHotKeyTimeInForce("IOC");
  window->SetHotKeyCustomerExtra("MEMO");
  EXPECT_EQ(popUp.GetText(StockPncTicketPane::kQuantity), "300");
  EXPECT_EQ(popUp.GetText(StockPncTicketPane::kPrice), "10.5");
  EXPECT_EQ(popUp.GetCheck(StockPncTicketPane::kOrBetter), 1);
  EXPECT_EQ(window->PopUpTicket()->Ticket().RouteText(), "TAL");
  EXPECT_EQ(popUp.GetText(StockPncTicketPane::kTimeInForce), "IOC");
  EXPECT_EQ(popUp.GetText(StockPncTicketPane::kExtra), "MEMO");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "100");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "");
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

} // namespace
} // namespace qel
