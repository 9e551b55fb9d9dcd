// The own working orders in the point-and-click window: the order menus and
// their commands, the cancel buttons and the drag to another level, each
// reaching the station's working-order view with the confirmations the
// settings ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/testing/QuietStockPointNClickView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the station and writes each command down as one line of text, so a test can
// compare whole call lists, their order included. The two confirmation flags are plain fields
// which a test flips to play the settings.
class StockPncWorkingOrdersRecorder final : public StockPncWorkingOrdersView {
public:
  bool ConfirmCancel() override { return confirmCancel; }
  bool ConfirmOrderTransmit() override { return confirmTransmit; }
  std::optional<std::string> CancelDescription(const std::string &key) override {
    // The bracket is left open as in the real description; the window adds the closing one, and
    // the expected question text depends on that.
    return key + " (" + (key == "K1" ? "BUY 300 IBM 20" : "SL 200 IBM 20.20");
  }
  void CancelOrder(const std::string &key, bool confirm) override { Log("cancel", key, confirm); }
  void ChangeQuantity(const std::string &key) override { Log("quantity", key); }
  void ChangeOrderDetails(const std::string &key) override { Log("details", key); }
  void ShowChangePrice(const std::string &key) override { Log("price dialog", key); }
  void StepOrderPrice(const std::string &key, int cents) override { Log("step " + std::to_string(cents), key); }
  void JoinTheOffer(const std::string &key, bool confirm) override { Log("offer", key, confirm); }
  void HitTheBid(const std::string &key, bool confirm) override { Log("bid", key, confirm); }
  void GoToMarket(const std::string &key) override { Log("market", key); }
  void ChangeCustomer(const std::string &key) override { Log("customer", key); }
  void ChangeOrderPrice(const std::string &key, const std::string &priceText, bool confirm) override {
    Log("price " + priceText, key, confirm);
  }

  // The suffix appears only when confirm is true: cancelling K1 gives "cancel K1 confirm" with a
  // confirmation and "cancel K1" without. Commands that take no confirm flag use the default and
  // never show it.
  void Log(const std::string &what, const std::string &key, bool confirm = false) {
    calls.push_back(what + " " + key + (confirm ? " confirm" : ""));
  }
  bool confirmCancel = true;
  bool confirmTransmit = true;
  std::vector<std::string> calls;
};

// Quotes at 20.00 / 20.10 and 19.90 / 20.20, the account's buy K1 at 20
// and sell K2 at 20.20.
class StockPncWorkingOrdersBook final : public QuietStockPointNClickView {
public:
  // Supplies a fixed book, so row positions and prices depend only on the withOrders flag. The
  // inside is 20.00 to 20.10, and K1 at 20 sits at the same price as a bid quote, which is why the
  // helpers tell own rows from quote rows by their key.
  bool ReadBook(const std::string &symbol, const std::string &, StockPncBookInput &input) override {
    input.symbol = {.symbol = symbol, .nasdaq = false};
    input.bid = 20.00;
    input.ask = 20.10;
    input.List(StockPncBookList::kRegionalMM) = {{.name = "ARCA",
                                                  .bidPrice = 20.00,
                                                  .askPrice = 20.10,
                                                  .bidSize = 5,
                                                  .askSize = 6,
                                                  .bidState = 1,
                                                  .askState = 1,
                                                  .condition = ' '},
                                                 {.name = "CHX",
                                                  .bidPrice = 19.90,
                                                  .askPrice = 20.20,
                                                  .bidSize = 2,
                                                  .askSize = 3,
                                                  .bidState = 1,
                                                  .askState = 1,
                                                  .condition = ' '}};
    // Emptied first, so that a refresh with withOrders off leaves no own order behind even if the
    // input already held some.
    input.orders.clear();
    // One loop fills both orders, with the buy flag choosing the rest: K1 gets 300 shares and
    // sequence 1, K2 gets 200 and sequence 2.
    for (const auto &[key, buy, price] : {std::tuple{"K1", true, "20"}, std::tuple{"K2", false, "20.20"}}) {
      StockPncOwnOrder order;
      order.key = key;
      order.buy = buy;
      order.leaves = buy ? 300 : 200;
      order.priceText = price;
      order.route = "ARCA";
      order.branch = "B1";
      order.sequence = buy ? 1 : 2;
      if (withOrders)
        input.orders.push_back(order);
    }
    return true;
  }
  StockPncOneClickView *OneClick() override { return &oneClick; }
  StockPncWorkingOrdersView *WorkingOrders() override { return &recorder; }

  class OneClick final : public StockPncOneClickView {
  public:
    StockPncClickRouting ClickRouting(const std::string &symbol) override {
      return {.symbol = {.symbol = symbol, .nasdaq = false}};
    }
    std::optional<std::string> PerSymbolQuantity(const std::string &) override { return std::nullopt; }
    bool IsOtcSymbol(const std::string &) override { return false; }
    // The answers agree with the buy flags set in ReadBook; a key other than K1 and K2 gets 'X'.
    char OrderSide(const std::string &key) override { return key == "K1" ? 'B' : key == "K2" ? 'S' : 'X'; }
    // Left empty on purpose: the price dialog the tests look for is the one reached through the
    // recorder's ShowChangePrice.
    void OpenChangePrice(const std::string &) override {}
    StockPncOneClickSettings OneClickSettings() override { return {}; }
  } oneClick;
  StockPncWorkingOrdersRecorder recorder;
  bool withOrders = true;
};

// Opens one real window on IBM over the fake services and the fixed book. Tests drive it by its
// own methods or by clicks on its fake surface, then read what reached the recorder.
class StockPncWorkingOrdersTest : public ::testing::Test {
protected:
  // The loop, the setting and the offered views have to be in place before Open, because the
  // window is created against them.
  StockPncWorkingOrdersTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    // Null when no window came up, so the tests check the pointer with ASSERT_NE before they use
    // it.
    window = set.Windows().empty() ? nullptr : set.Windows().back();
  }
  // The destructor body runs before the members are destroyed, so the windows close while the
  // book, the services and the loop still exist.
  ~StockPncWorkingOrdersTest() override { set.CloseAll(); }

  // The row of the list holding the own order, -1 when none does.
  int RowOf(StockPncClickList list, const std::string &key) const {
    const std::vector<BookRow> &rows = list == StockPncClickList::kBid ? window->Book().bids : window->Book().asks;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const BookRow &r) { return r.orderKey == key; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
  }
  // Own orders are skipped, so a price shared with K1 or K2 still finds the quote row. The exact
  // comparison of doubles relies on callers passing the literals used in ReadBook, such as 19.90.
  int QuoteRow(StockPncClickList list, double price) const {
    const std::vector<BookRow> &rows = list == StockPncClickList::kBid ? window->Book().bids : window->Book().asks;
    for (size_t n = 0; n < rows.size(); ++n)
      if (rows[n].orderKey.empty() && rows[n].price == price)
        return static_cast<int>(n);
    return -1;
  }
  std::vector<std::string> &Calls() { return book.recorder.calls; }

  // The order of these members matters: the loop is built from env.clock and the context from
  // fakes.services, so env must come before the loop and fakes before the context.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncWorkingOrdersBook book;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncWorkingOrdersTest, EveryMenuCommandActsOnTheRightClickedOrder) {
  ASSERT_NE(window, nullptr);
  const int buyRow = RowOf(StockPncClickList::kBid, "K1");
  ASSERT_GE(buyRow, 0);
  using OrderCmd = CStockPointNClick::OrderCommand;
  // Each case holds the picked command, the transmit setting and the one call expected. Only the
  // join and the hit are listed with the setting both on and off, as they are the menu commands
  // that pass it on.
  const struct {
    int command;
    bool confirmTransmit;
    std::string call;
  } cases[] = {
      {OrderCmd::kChangeQuantity, true, "quantity K1"},
      {OrderCmd::kChangePrice, true, "price dialog K1"},
      {OrderCmd::kUp1Cent, true, "step 1 K1"},
      {OrderCmd::kUp2Cents, true, "step 2 K1"},
      {OrderCmd::kUp5Cents, true, "step 5 K1"},
      {OrderCmd::kUp10Cents, true, "step 10 K1"},
      {OrderCmd::kDown1Cent, true, "step -1 K1"},
      {OrderCmd::kDown2Cents, true, "step -2 K1"},
      {OrderCmd::kDown5Cents, true, "step -5 K1"},
      {OrderCmd::kDown10Cents, true, "step -10 K1"},
      {OrderCmd::kJoinTheOffer, true, "offer K1 confirm"},
      {OrderCmd::kJoinTheOffer, false, "offer K1"},
      {OrderCmd::kHitTheBid, true, "bid K1 confirm"},
      {OrderCmd::kHitTheBid, false, "bid K1"},
      {OrderCmd::kGoToMarket, true, "market K1"},
      {OrderCmd::kCancelOrder, true, "cancel K1 confirm"},
      {OrderCmd::kChangeCustomer, true, "customer K1"},
      {OrderCmd::kChangeOrderDetails, true, "details K1"},
  };
  for (const auto &c : cases) {
    // The recorder gathers calls across cases, so it is emptied before each one.
    Calls().clear();
    book.recorder.confirmTransmit = c.confirmTransmit;
    // The pick is queued ahead of the click because the menu opens, answers and runs its command
    // within OnBookClick.
    fakes.menus.picks = {c.command};
    window->OnBookClick(StockPncClickList::kBid, StockPncClickKind::kRight, buyRow, 0);
    // Comparing with a list of one also fails when a command makes a second call.
    EXPECT_EQ(Calls(), std::vector<std::string>{c.call}) << c.command;
  }
  // The buy order's menu is 242; a dismissed menu does nothing.
  EXPECT_EQ(fakes.menus.shown.back(), CStockPointNClick::OrderMenu(kStockPncBuyOrderMenu));
  Calls().clear();
  // No pick is queued for this click, so the menu counts as dismissed and no command may reach the
  // recorder.
  window->OnBookClick(StockPncClickList::kBid, StockPncClickKind::kRight, buyRow, 0);
  EXPECT_TRUE(Calls().empty());
  // A right click on the sell order opens 241 and acts on that order.
  fakes.menus.picks = {OrderCmd::kCancelOrder};
  // The cancel carries "confirm" because the recorder's confirmCancel starts as true and the menu
  // command passes it on.
  window->OnBookClick(StockPncClickList::kAsk, StockPncClickKind::kRight, RowOf(StockPncClickList::kAsk, "K2"), 0);
  EXPECT_EQ(fakes.menus.shown.back(), CStockPointNClick::OrderMenu(kStockPncSellOrderMenu));
  EXPECT_EQ(Calls(), std::vector<std::string>{"cancel K2 confirm"});
}

// The ids of a menu, its submenus' included, in order (0 a separator).
std::vector<int> StockPncMenuIds(const std::vector<plat::PopupMenuItem> &menu) {
  std::vector<int> ids;
  for (const plat::PopupMenuItem &item : menu) {
    ids.push_back(item.id);
    // Goes one level down only, which is as deep as the order menus nest. The parent's own id is
    // listed just before its children.
    for (const plat::PopupMenuItem &sub : item.popup)
      ids.push_back(sub.id);
  }
  return ids;
}

TEST(StockPncOrderMenus, EachKindOfOrderHasItsCommandsInOrder) {
  using OrderCmd = CStockPointNClick::OrderCommand;
  // The zeros are not all separators: the one after kChangePrice is the "Change Limit" parent,
  // whose id is 0. The one between the up and down steps is the separator inside the submenu, and
  // the last one follows the submenu in the outer menu.
  const std::vector<int> priced = {OrderCmd::kChangeQuantity,
                                   0,
                                   OrderCmd::kChangePrice,
                                   0,
                                   OrderCmd::kUp1Cent,
                                   OrderCmd::kUp2Cents,
                                   OrderCmd::kUp5Cents,
                                   OrderCmd::kUp10Cents,
                                   0,
                                   OrderCmd::kDown1Cent,
                                   OrderCmd::kDown2Cents,
                                   OrderCmd::kDown5Cents,
                                   OrderCmd::kDown10Cents,
                                   0};
  std::vector<int> sell = priced;
  sell.insert(sell.end(), {OrderCmd::kJoinTheOffer, OrderCmd::kHitTheBid, OrderCmd::kGoToMarket, 0,
                           OrderCmd::kCancelOrder, 0, OrderCmd::kChangeCustomer, OrderCmd::kChangeOrderDetails});
  std::vector<int> buy = priced;
  // The buy menu lists the bid command first and the sell menu the offer command, so each begins
  // with joining the order's own side.
  buy.insert(buy.end(), {OrderCmd::kHitTheBid, OrderCmd::kJoinTheOffer, OrderCmd::kGoToMarket, 0,
                         OrderCmd::kCancelOrder, 0, OrderCmd::kChangeCustomer, OrderCmd::kChangeOrderDetails});
  EXPECT_EQ(StockPncMenuIds(CStockPointNClick::OrderMenu(kStockPncSellOrderMenu)), sell);
  EXPECT_EQ(StockPncMenuIds(CStockPointNClick::OrderMenu(kStockPncBuyOrderMenu)), buy);
  // Another kind of order (a cross): no price steps, joins, hits or market.
  EXPECT_EQ(StockPncMenuIds(CStockPointNClick::OrderMenu(kStockPncOtherOrderMenu)),
            (std::vector<int>{OrderCmd::kChangeQuantity, OrderCmd::kChangePrice, OrderCmd::kCancelOrder, 0,
                              OrderCmd::kChangeCustomer, OrderCmd::kChangeOrderDetails}));
  // Ids alone cannot show the wording, so the labels are checked as well. Positions 5 and 6 follow
  // quantity, separator, price, limit and separator, which take up 0 to 4.
  const std::vector<plat::PopupMenuItem> buyMenu = CStockPointNClick::OrderMenu(kStockPncBuyOrderMenu);
  EXPECT_EQ(buyMenu[5].label, "Join the Bid");
  EXPECT_EQ(buyMenu[6].label, "Take the Offer");
}

// Walks through the button's choices on one window, so each stage starts from what the last one
// left; the calls and flags are reset in between.
TEST_F(StockPncWorkingOrdersTest, CancelButtonTakesTheSelectionElseTheInsideOrders) {
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = static_cast<plat::FakeSurface &>(window->Surface());
  // Both sides at the inside: one question names both; No cancels nothing.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  // The queued No is used up by this click. The expected text shows both descriptions, each closed
  // by the bracket the window adds.
  s.Click(CStockPointNClick::kCancelOrders);
  EXPECT_EQ(fakes.prompt.last().text, "Do you want to cancel the following orders?\n\nK1 (BUY 300 IBM 20)\nand\n"
                                      "K2 (SL 200 IBM 20.20)");
  EXPECT_TRUE(Calls().empty());
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(CStockPointNClick::kCancelOrders);
  // Neither call ends in "confirm": the joint question has been answered, so the cancels must not
  // ask again.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"cancel K1", "cancel K2"}));
  // Without "ConfirmCancel" nothing is asked.
  Calls().clear();
  // The prompt record is emptied here, otherwise the earlier questions would hide whether this
  // click asked one.
  fakes.prompt.Clear();
  book.recorder.confirmCancel = false;
  s.Click(CStockPointNClick::kCancelOrders);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"cancel K1", "cancel K2"}));

  // A selected order goes alone, with the cancel's own confirmation, once.
  book.recorder.confirmCancel = true;
  Calls().clear();
  // Selecting K2 puts its key in the selection, which the button prefers to the first order on
  // each side, so K1 has to stay untouched.
  window->OnBookClick(StockPncClickList::kAsk, StockPncClickKind::kSingle, RowOf(StockPncClickList::kAsk, "K2"), 0);
  s.Click(CStockPointNClick::kCancelOrders);
  EXPECT_EQ(Calls(), std::vector<std::string>{"cancel K2 confirm"});
  // The selection is used up by the cancel; left in place, it would make the next press cancel K2
  // again.
  EXPECT_TRUE(window->Selection().askOrder.empty());

  // No own order in the book.
  book.withOrders = false;
  // The flag takes effect only when the book is read again, so the display is refreshed before the
  // click.
  window->UpdateQuoteDisplay();
  Calls().clear();
  s.Click(CStockPointNClick::kCancelOrders);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(fakes.prompt.last().text, "There aren't any orders to cancel.");
}

// Covers the question, a refusal by the user and the refusal for an empty account.
TEST_F(StockPncWorkingOrdersTest, CancelAllTakesEveryOwnRowOfTheAccount) {
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = static_cast<plat::FakeSurface &>(window->Surface());
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(CStockPointNClick::kCancelAll);
  EXPECT_EQ(fakes.prompt.last().text,
            "Do you want to cancel all the orders for Symbol 'IBM' on the Customer Account 'ACC1'?");
  // The bid side comes first, and there is no "confirm" because a single question has covered all
  // the cancels.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"cancel K1", "cancel K2"}));
  Calls().clear();
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(CStockPointNClick::kCancelAll);
  EXPECT_TRUE(Calls().empty());
  // An empty account always refuses.
  s.SetText(StockPncTicketPane::kAccount, "");
  // The account check comes before the question, so the last prompt is the refusal and no answer
  // needs to be queued.
  s.Click(CStockPointNClick::kCancelAll);
  EXPECT_EQ(fakes.prompt.last().text, "No Customer inputted - No orders to cancel.");
  EXPECT_TRUE(Calls().empty());
}

// Tests the drag twice, first by calling the two methods directly and then by a gesture on the
// list control.
TEST_F(StockPncWorkingOrdersTest, DroppingAnOrderOnALevelRepricesIt) {
  ASSERT_NE(window, nullptr);
  const int buyRow = RowOf(StockPncClickList::kBid, "K1");
  // The 19.90 bid is the second quote of the fixed book, a level below K1's 20, so a drop there is
  // a real change of price.
  const int lower = QuoteRow(StockPncClickList::kBid, 19.90);
  ASSERT_GE(lower, 0);
  // The three cases take the three ways out of DropOrderOnLevel: a row with a price, a row past
  // the end of the list, and a list other than the one the drag began on.
  const struct {
    StockPncClickList dropList;
    int dropRow;
    std::vector<std::string> calls;
  } cases[] = {
      {StockPncClickList::kBid, lower, {"price 19.90 K1 confirm"}},
      {StockPncClickList::kBid, 99, {"price dialog K1"}}, // between rows: the dialog
      {StockPncClickList::kAsk, 0, {}},                   // the other list
  };
  for (const auto &c : cases) {
    Calls().clear();
    // Every drop clears the drag, so each case has to start its own.
    window->OnBeginDragBook(StockPncClickList::kBid, buyRow);
    window->DropOrderOnLevel(c.dropList, c.dropRow);
    EXPECT_EQ(Calls(), c.calls) << c.dropRow;
  }
  // Through the list as the host delivers the gesture; let go outside the
  // list, nothing.
  plat::FakeSurface &s = static_cast<plat::FakeSurface &>(window->Surface());
  Calls().clear();
  plat::DragRow(s, CStockPointNClick::kBidList, buyRow, lower);
  // The last argument lets the row go outside the list. The check below covers both gestures, so a
  // single call proves that only the first one repriced.
  plat::DragRow(s, CStockPointNClick::kBidList, buyRow, lower, false);
  EXPECT_EQ(Calls(), std::vector<std::string>{"price 19.90 K1 confirm"});
  // A quote row does not start a drag.
  Calls().clear();
  // The drop target is K1's row, which has a valid price, so the empty call list can only come
  // from the drag never having started.
  window->OnBeginDragBook(StockPncClickList::kBid, lower);
  window->DropOrderOnLevel(StockPncClickList::kBid, buyRow);
  EXPECT_TRUE(Calls().empty());
}

// A single click on the ladder row of an own bid selects it and clears the
// selected ask price; the bid price stays as it was.
TEST_F(StockPncWorkingOrdersTest, LadderClickOnAnOwnBidSelectsItAndClearsTheAskPrice) {
  ASSERT_NE(window, nullptr);
  // Ladder rows exist to be searched only after the view is switched on.
  window->SetLadderView(true);
  const int buyRow = RowOf(StockPncClickList::kBid, "K1");
  int ladderRow = -1;
  // A ladder row refers to the book by index: its bid field is a row number in the bid list, so it
  // is matched against K1's row there and not against a key.
  for (size_t n = 0; n < window->Ladder().size(); ++n)
    if (window->Ladder()[n].bid == buyRow)
      ladderRow = static_cast<int>(n);
  ASSERT_GE(ladderRow, 0);
  // A bid and an ask price are selected first, so that the ladder click has one value to clear and
  // one to leave alone.
  window->OnBookClick(StockPncClickList::kBid, StockPncClickKind::kSingle, QuoteRow(StockPncClickList::kBid, 19.90), 1);
  window->OnBookClick(StockPncClickList::kAsk, StockPncClickKind::kSingle, QuoteRow(StockPncClickList::kAsk, 20.10), 1);
  // Without this check the later test for 0.0 could pass simply because no ask price was ever
  // selected.
  ASSERT_DOUBLE_EQ(window->Selection().askPrice, 20.10);
  // The value is saved before the ladder click because the test is about it staying the same, not
  // about a certain price.
  const double bidPrice = window->Selection().bidPrice;
  window->OnBookClick(StockPncClickList::kLadder, StockPncClickKind::kSingle, ladderRow, 1);
  EXPECT_EQ(window->Selection().bidOrder, "K1");
  EXPECT_DOUBLE_EQ(window->Selection().askPrice, 0.0);
  EXPECT_DOUBLE_EQ(window->Selection().bidPrice, bidPrice);
  EXPECT_EQ(static_cast<plat::FakeSurface &>(window->Surface()).GetText(CStockPointNClick::kWorstPrice), "");
}

} // namespace
} // namespace qel
