/*
 * Tests the order book in two layers. The row and ladder rules are called directly with hand-made
 * facts, so their results depend on no window or clock. The window tests run the real model,
 * controller and window over fake services, with the fixture itself acting as the model's host and
 * the source of order views. Orders enter either as records put into the collection or as router
 * messages given to the model, and come out as list rows. Commands end in recording fakes, whose
 * lists of strings the tests compare, and queued messages and timers run when a test moves the
 * manual loop.
 */
#include "app/tools/windows/BookOrders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/tools/windows/BookOrderActions.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/session/RouterClient.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Texts = std::vector<std::string>;

// ---- the rules of the rows

BookOrderFacts BookFacts(int64_t quantity, int64_t executed, int64_t cancelled) {
  // Fields not set here keep their defaults, so a test that depends on price, side flag or
  // capacity has to set them itself.
  BookOrderFacts facts;
  facts.name = "AB12-DSK-1";
  facts.symbol = "IBM";
  facts.side = "BUY";
  facts.priceText = "10.25";
  // Both quantities get the same value, so these facts describe an order whose total equals its
  // own quantity.
  facts.quantity = facts.totalQuantity = quantity;
  facts.executed = executed;
  facts.cancelled = cancelled;
  // The open quantity is derived, so the four numbers agree with each other: 500 with 200 executed
  // and 300 cancelled leaves 0 open.
  facts.open = quantity - executed - cancelled;
  // The rule tests pass this same day as today, which makes the plain facts an order of the
  // current day. A test for an older order has to change the date.
  facts.date = 20261217;
  facts.timeText = "09:31:02";
  facts.timeInForce = "DAY";
  return facts;
}

// Several rules can match the same facts, so the order in which they are tried is what the table
// pins down. A new status needs a case that also matches a neighbouring rule.
TEST(BookOrderRulesTest, StatusTextTakesTheFirstRuleThatApplies) {
  struct Case {
    const char *why;
    int64_t quantity, executed, cancelled, pendingCancel;
    bool accepted, rejected, replacement;
    const char *replacementPrice;
    const char *expected;
  };
  // The order's own price text is 10.25. A replacement at "10.25" therefore reads as a change of
  // quantity and one at "10.5" as a change of price. With 200 of 500 executed that distinction is
  // dropped and the text says just Pending Change. The same 500 cancelled shares give Rejected or
  // Canceled depending on the rejected flag. The two blanks before "from" belong to the expected
  // text.
  const Case cases[] = {
      {"part filled", 500, 200, 0, 0, true, false, false, "", "Partially Filled"},
      {"part filled, cancel asked", 500, 200, 0, 300, true, false, false, "", "Partially Filled & Pending Cancel"},
      {"part filled, change asked", 500, 200, 0, 300, true, false, true, "10.5", "Partially Filled & Pending Change"},
      {"filled wins over rejected", 500, 500, 0, 0, true, true, false, "", "Filled"},
      {"rejected", 500, 0, 500, 0, false, true, false, "", "Rejected"},
      {"canceled", 500, 0, 500, 0, true, false, false, "", "Canceled"},
      {"cancel asked", 500, 0, 0, 500, true, false, false, "", "Pending Cancel"},
      {"quantity change asked", 500, 0, 0, 500, true, false, true, "10.25", "Pending Change Quantity"},
      {"price change asked", 500, 0, 0, 500, true, false, true, "10.5", "Pending Change Price  from 10.25 to 10.5"},
      {"open", 500, 0, 0, 0, true, false, false, "", "Open"},
      {"not yet accepted", 500, 0, 0, 0, false, false, false, "", "Pending"},
      {"nothing open", 0, 0, 0, 0, true, false, false, "", "Unknown"},
  };
  for (const Case &c : cases) {
    // The facts are built afresh for each case, so no flag carries over from the case before.
    BookOrderFacts facts = BookFacts(c.quantity, c.executed, c.cancelled);
    facts.pendingCancel = c.pendingCancel;
    facts.accepted = c.accepted;
    facts.rejected = c.rejected;
    facts.hasPendingReplacement = c.replacement;
    facts.pendingReplacementPriceText = c.replacementPrice;
    EXPECT_EQ(BookOrderStatusText(facts), c.expected) << c.why;
  }
}

TEST(BookOrderRulesTest, FiltersHideByStateDayAndSymbol) {
  struct Case {
    const char *why;
    BookOrderFacts facts;
    BookOrderFilters filters;
    bool hidden;
  };
  // The two GTC orders differ in nothing but the date, so the pair of cases shows that the day
  // decides and not the time in force alone.
  BookOrderFacts gtc = BookFacts(500, 0, 0);
  gtc.timeInForce = "GTC";
  gtc.date = 20261216;
  BookOrderFacts todayGtc = gtc;
  todayGtc.date = 20261217;
  // An order with 200 executed and 300 cancelled has nothing open, yet hideCanceled leaves it in
  // view because part of it was executed. The last two cases separate the switch from the symbol:
  // each of them alone filters nothing.
  const Case cases[] = {
      {"canceled, shown", BookFacts(500, 0, 500), {}, false},
      {"canceled, hidden", BookFacts(500, 0, 500), {.hideCanceled = true}, true},
      {"part filled then canceled is filled", BookFacts(500, 200, 300), {.hideCanceled = true}, false},
      {"filled, hidden", BookFacts(500, 500, 0), {.hideFilled = true}, true},
      {"open, not filled", BookFacts(500, 200, 0), {.hideFilled = true}, false},
      {"prior-day GTC, hidden", gtc, {.hidePriorDayGtc = true}, true},
      {"today's GTC stays", todayGtc, {.hidePriorDayGtc = true}, false},
      {"symbol filter without regard to case", BookFacts(500, 0, 0), {.bySymbol = true, .symbol = "ibm"}, false},
      {"another symbol", BookFacts(500, 0, 0), {.bySymbol = true, .symbol = "MSFT"}, true},
      {"empty filter symbol lets all through", BookFacts(500, 0, 0), {.bySymbol = true}, false},
      {"filter symbol kept but off", BookFacts(500, 0, 0), {.symbol = "MSFT"}, false},
  };
  // Today is passed as an argument, so the GTC cases give the same result on whatever day the
  // tests run.
  for (const Case &c : cases)
    EXPECT_EQ(BookOrderHidden(c.facts, c.filters, 20261217), c.hidden) << c.why;
  // The title repeats the filter symbol as it was typed, without raising its case, and names a
  // filter just when the switch is on and the symbol is not empty.
  EXPECT_EQ(BookOrdersTitle({.bySymbol = true, .symbol = "ibm"}), "Book Orders - Filtered by ibm");
  EXPECT_EQ(BookOrdersTitle({.bySymbol = false, .symbol = "ibm"}), "Book Orders");
  EXPECT_EQ(BookOrdersTitle({.bySymbol = true}), "Book Orders");
}

TEST(BookOrderRulesTest, RowTextsOfAnOrderWithFiveChildren) {
  BookOrderFacts facts = BookFacts(1234567, 1000, 0);
  // The average price comes from value over executed quantity: 10123.4567 / 1000 = 10.1234567,
  // which the row shows with all its decimals.
  facts.executedValue = 1000 * 10.1234567;
  facts.covering = true;
  facts.capacity = 2;
  facts.pendingCancel = 0;
  // A day before the one passed as today makes the Time column show the date, 11/30/26, in place
  // of the clock time.
  facts.date = 20261130;
  for (int i = 1; i <= 5; ++i)
    facts.children.push_back({"C" + std::to_string(i), "T" + std::to_string(i), "R" + std::to_string(i)});
  const Texts texts = BookOrderRowTexts(facts, 20261217);
  // Three of the five children are named, and the dots stand for the rest. The separator is a
  // blank before the comma, and the route column alone has a further blank before the dots, so the
  // three texts can't be compared with one shared pattern.
  EXPECT_EQ(texts[kBookColRelated], "C1 ,C2 ,C3...");
  EXPECT_EQ(texts[kBookColRelTrader], "T1 ,T2 ,T3...");
  EXPECT_EQ(texts[kBookColRelRoute], "R1 ,R2 ,R3 ...");
  EXPECT_EQ(texts[kBookColTime], "11/30/26");
  EXPECT_EQ(texts[kBookColInstr], "BUY TO COVER");
  EXPECT_EQ(texts[kBookColQuantity], "1,234,567");
  // The leaves are 1,234,567 - 1,000 = 1,233,567, grouped by thousands like the quantity.
  EXPECT_EQ(texts[kBookColLvsQuan], "1,233,567");
  EXPECT_EQ(texts[kBookColExPrice], "10.1234567");
  EXPECT_EQ(texts[kBookColCapacity], "Principal");
  // A pending cancel of 0 is shown as an underscore, not as 0 or an empty cell.
  EXPECT_EQ(texts[kBookColPendCxl], "_");

  // The opposite case: one child gives neither separator nor dots, an order of today shows its
  // time, and a capacity left at its default reads Unknown.
  BookOrderFacts fresh = BookFacts(500, 0, 0);
  fresh.children.push_back({"C1", "T1", "R1"});
  const Texts plain = BookOrderRowTexts(fresh, 20261217);
  EXPECT_EQ(plain[kBookColRelated], "C1");
  EXPECT_EQ(plain[kBookColTime], "09:31:02");
  EXPECT_EQ(plain[kBookColExPrice], "") << "nothing executed: no average";
  EXPECT_EQ(plain[kBookColCapacity], "Unknown");
}

// ---- the ladder

BookOrderFacts BookLadderOrder(const char *name, bool buy, int64_t open, double price, bool market = false) {
  // Nothing is executed or cancelled, so the quantity and the open quantity are the same number.
  BookOrderFacts facts = BookFacts(open, 0, 0);
  facts.name = name;
  facts.buy = buy;
  // A market order gets price 0 whatever the caller passes, so its place in the ladder has to come
  // from the market flag.
  facts.price = market ? 0 : price;
  facts.market = market;
  facts.time = 93000;
  facts.timeText = "09:30:00";
  return facts;
}

// Levels run from the highest price to the lowest, with market buys above and market sells below
// all prices. Here that is 11, the ask line at 10.1, two buys at 10.0, the bid line at 10.0, and
// 9.5. Both quote lines carry the name MKT, as the expected list shows.
TEST(BookLadderTest, MarketBuyOnTopLimitAtBidAndQuoteLinesInPriceOrder) {
  const BookLadderQuote quote{.bid = 10.0, .ask = 10.1, .bidSize = 5, .askSize = 7, .time = 101502};
  // The orders are given out of price order on purpose, and AT-BID stands before SAME-PRICE so
  // that the order of equal prices can be checked.
  const std::vector<BookOrderFacts> orders = {
      BookLadderOrder("AT-BID", true, 300, 10.0),     BookLadderOrder("MKT-BUY", true, 250, 0, true),
      BookLadderOrder("AWAY-SELL", false, 100, 11),   BookLadderOrder("THROUGH-SELL", false, 100, 9.5),
      BookLadderOrder("SAME-PRICE", true, 100, 10.0), BookLadderOrder("MKT-SELL", false, 100, 0, true)};
  const std::vector<BookLadderLevel> levels = BuildBookLadder(orders, quote);
  Texts names;
  for (const BookLadderLevel &level : levels)
    names.push_back(level.orderName);
  // Equal prices keep the orders' order, the quote line after them.
  EXPECT_EQ(names, (Texts{"MKT-BUY", "AWAY-SELL", "MKT", "AT-BID", "SAME-PRICE", "MKT", "THROUGH-SELL", "MKT-SELL"}));

  const BookLadderLevel &market = levels[0];
  EXPECT_EQ(market.colour, kLadderThrough);
  // Order sizes are shown in hundreds of shares, cut off and not rounded: 250 open shares give 2.
  EXPECT_EQ(market.bidSize, 2);
  EXPECT_EQ(BookLadderRowTexts(market)[kLadderColPrice], "MKT");
  // The sell at 11 asks more than the 10.1 of the quote and is away from it, while the buy at 10.0
  // equals the bid and is at the quote.
  EXPECT_EQ(levels[1].colour, kLadderAway);
  EXPECT_EQ(levels[3].colour, kLadderAtQuote);
  EXPECT_EQ(levels[6].colour, kLadderThrough) << "a sell under the ask is through it";

  // Index 2 is the ask line, because one market buy and one sell at 11 stand above it. Adding an
  // order above the ask shifts the index.
  const BookLadderLevel &ask = levels[2];
  EXPECT_EQ(ask.askQuote, 1);
  EXPECT_EQ(ask.colour, kLadderQuote);
  const Texts askTexts = BookLadderRowTexts(ask);
  // The key carries the quote's time, price and size, here 101502, 10.10 and 7.
  EXPECT_EQ(askTexts[kLadderColKey], "101502-0-10.10-7");
  // A quote's size goes to the cell unchanged, unlike the size of an order, which is counted in
  // hundreds.
  EXPECT_EQ(askTexts[kLadderColAskSize], "7");
  EXPECT_EQ(askTexts[kLadderColBidSize], "");
  EXPECT_EQ(askTexts[kLadderColPrice], "10.10");
  EXPECT_EQ(askTexts[kLadderColTime], "10:15:02");

  // A quote line of a symbol without quotes still shows its price.
  const std::vector<BookLadderLevel> bare = BuildBookLadder({}, {});
  // Both quote lines exist even with no orders and an empty quote. The size is asserted because
  // bare[0] is read next, and reading it from an empty vector would be undefined.
  ASSERT_EQ(bare.size(), 2u);
  EXPECT_EQ(BookLadderRowTexts(bare[0])[kLadderColPrice], "0");
}

TEST(BookLadderTest, ColourOfOddLots) {
  // Under a hundred shares there is no size on either side: away.
  const BookLadderQuote quote{.bid = 10.0, .ask = 10.1};
  // The first two orders share the price 10.5, above both bid and ask, so the quantity alone makes
  // the difference: 50 shares come to no size, 100 come to 1.
  EXPECT_EQ(BookLadderColourOf(BookLadderOrder("ODD", true, 50, 10.5), quote), kLadderAway);
  EXPECT_EQ(BookLadderColourOf(BookLadderOrder("ROUND", true, 100, 10.5), quote), kLadderThrough);
  // A price 0.0000001 off the bid still counts as equal to it, so prices are compared with a
  // tolerance and not bit by bit.
  EXPECT_EQ(BookLadderColourOf(BookLadderOrder("NEAR", true, 100, 10.0000001), quote), kLadderAtQuote);
}

// ---- the window

class RecordingBookActions : public BookOrderActions {
public:
  // Calls are kept as text in the order they arrive, the command followed by the order names, so a
  // test can compare the whole history at once. No order is changed by a call.
  void Fill(BookOrder &order) override { calls.push_back("Fill " + order.Name()); }
  void Bust(BookOrder &order) override { calls.push_back("Bust " + order.Name()); }
  void YouAreOut(const std::vector<BookOrder *> &orders) override { Record("YouAreOut", orders); }
  void TooLateToCancel(const std::vector<BookOrder *> &orders) override { Record("TooLateToCancel", orders); }
  void Reject(const std::vector<BookOrder *> &orders) override { Record("Reject", orders); }
  void AutoFill(const std::vector<BookOrder *> &orders) override { Record("AutoFill", orders); }
  void AutoBust(const std::vector<BookOrder *> &orders) override { Record("AutoBust", orders); }
  void ForwardToMarket(const std::vector<BookOrder *> &orders) override { Record("Forward", orders); }
  void FreeformOut() override { calls.push_back("FreeformOut"); }
  void RelatedOrders(BookOrder &order) override { calls.push_back("Related " + order.Name()); }

  Texts calls;

private:
  // Names are joined in the order of the vector, for example "Reject A B". A test therefore sees
  // the sequence in which the window passes the orders as well as which ones.
  void Record(const char *what, const std::vector<BookOrder *> &orders) {
    std::string call = what;
    for (BookOrder *order : orders)
      call += " " + order->Name();
    calls.push_back(call);
  }
};

// Answers the window's questions from plain fields, which a test may change while the window is
// open, and records what the window asks the station to do.
class RecordingBookStation : public BookOrdersStation {
public:
  std::string Branch() override { return "DSK"; }
  bool IsHouseDeskBranch() override { return houseDesk; }
  int32_t Today() override { return today; }
  bool IsHalted(const std::string &symbol) override { return symbol == halted; }
  void FilterBlotter(const std::string &symbol, const std::string &branch, const std::string &account) override {
    // The three parts are joined with bars, so an empty account still leaves its bar at the end,
    // as in "IBM|dsk|".
    filters.push_back(symbol + "|" + branch + "|" + account);
  }
  void ClearBlotterFilters() override { filters.push_back("clear"); }
  void ShowOrderDetails(DotOrder &order) override { details.push_back(order.GetOrderKey()); }
  void TakeBlotterSelection() override { ++pastes; }

  int32_t today = 0;
  bool houseDesk = false;
  std::string halted;
  Texts filters;
  Texts details;
  int pastes = 0;
};

// Keeps just the names of the orders that have a request; the request itself is ignored. A test
// may fill items directly to make HasRequests true without sending a message.
class RecordingBookRequestList : public BookRequestList {
public:
  void AddItem(BookOrder &order, const BookRequest &, BookOrder *, const BookRequest *, const std::string &) override {
    items.push_back(order.Name());
  }
  // std::erase removes every equal name, and a name that is not in the list changes nothing.
  void RemoveItem(const std::string &name) override { std::erase(items, name); }
  bool HasRequests() override { return !items.empty(); }
  void ShowNormal() override { ++shown; }
  void SavePlacement(const std::string &section) override { saved.push_back(section); }

  Texts items;
  int shown = 0;
  Texts saved;
};

// The station behind the controller. It looks orders up through the fixture's views and answers
// each send with 1 without passing anything on, so no test depends on a router.
class BookWindowStation : public BookStation {
public:
  // Not owned, and null until the fixture's constructor sets it. FindOrder follows it without a
  // test, so it has to be set before the controller looks for an order.
  BookOrderViews *views = nullptr;
  // The same key stands in field 5358 of the acceptance messages further down, which makes those
  // claims this station's own.
  std::string ClaimerKey() override { return "JOE_DSK"; }
  std::string NowText() override { return "20261217-09:30:00"; }
  BookOrderView *FindOrder(const std::string &name) override {
    DotOrder *order = views->FindBookOrder(name);
    return order ? &views->ViewOf(*order) : nullptr;
  }
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return {}; }
  int SendDeskCrossOrder(const RouterBookAnswer &) override { return 1; }
  int SendBookAnswer(const RouterBookAnswer &) override { return 1; }
  int SendBookConfirmation(const RouterBookAnswer &) override { return 1; }
  int SendBookClaim(const RouterBookClaim &) override { return 1; }
  void ShowBookMessage(const std::string &) override {}
  void LoadStreetOrder(BookOrderView &) override {}
};

// The defaults describe a wholly open buy order of 500 IBM, so a test names just the values it
// cares about. Sequences must differ within a test, because the fixture files the order keys under
// them.
struct BookOrderSpec {
  int32_t sequence = 1;
  std::string symbol = "IBM";
  std::string side = "BUY";
  int32_t quantity = 500;
  int32_t executed = 0;
  int32_t cancelled = 0;
  std::string branch = "BR1";
  std::string account = "ACC1";
};

// The fixture implements two interfaces that the views and the model call back, so both work on
// the same collection and the same view of an order.
class BookOrdersWindowTest : public ::testing::Test, public BookOrderViews, public BookModelHost {
protected:
  BookOrdersWindowTest() {
    fakes.services.SetLoop(&loop);
    bookStation.views = this;
    // The collection's trade date has a two-digit year: 261217 becomes 20261217. The station's day
    // has the full year, and comparing one form with the other would never match.
    station.today = 20000000 + orders.GetTradeDate();
    const int32_t date = orders.GetTradeDate();
    header.type = 'X';
    header.queue_name = "BRANCHQ";
    // The header takes the short date apart again: 261217 / 10000 is 26, 261217 / 100 % 100 is 12,
    // and 261217 % 100 is 17. The messages are thus dated on the trade date itself.
    header.year = date / 10000;
    header.month = date / 100 % 100;
    header.day = date % 100;
    header.hour = 9;
    header.minute = 31;
    // The window kind has to be registered before Open can find it.
    RegisterBookOrdersWindow(kinds);
    // The window gets its model, station, actions and request list from this context. The pointers
    // lead to members of the fixture, so those have to outlive the window.
    context.Offer<BookOrdersWindows>(&windows)
        .Offer<BookOrdersModel>(&model)
        .Offer<BookOrdersStation>(&station)
        .Offer<BookOrderActions>(&actions)
        .Offer<BookRequestList>(&requests);
  }
  // The window is closed in the destructor's body, while the model, the fakes and the context it
  // uses all still exist.
  ~BookOrdersWindowTest() override { windows.Close(); }

  // --- BookOrderViews and BookModelHost
  BookOrderView &ViewOf(DotOrder &order) override {
    // A view is made on first use and filed under the order's address. Later calls return the same
    // object, so a view's address can be used to recognise an order, as the tests do with
    // FindRequest.
    std::unique_ptr<DeskBookOrderView> &view = views[&order];
    if (!view)
      view = std::make_unique<DeskBookOrderView>(*this, order);
    return *view;
  }
  DotOrder *FindBookOrder(const std::string &name) override { return orders.FindOrder(name.c_str()); }
  BookOrder *FindBookRecord(DotOrder &order) override { return model.FindRecord(order); }
  // This is the short form of the date, with a two-digit year, in contrast to Today() of the
  // recording station.
  int32_t StationDate() override { return orders.GetTradeDate(); }
  std::string StationBranch() override { return "DSK"; }
  std::optional<RouterMessageRef> TraceBookMessage(std::string_view, const dov::RouterMessageHeader &) override {
    return std::nullopt;
  }

  // A book message of the order of that sequence, as the book router gives it.
  bool Book(int sequence, const std::string &fields) {
    // The key is put together from the date code, the branch BR1 and the sequence, and is stored
    // so that Name() finds it. A second message with the same sequence therefore speaks of the
    // same order.
    const std::string key = EncodeDateCode(station.today) + "-BR1-" + std::to_string(sequence);
    keys[sequence] = key;
    // Field 11 carries the order key and the caller supplies the other fields. The one header of
    // the fixture serves every message, so they all have the same type, queue and time.
    return model.OnBookData("<DOVFIX 11=\"" + key + "\" " + fields + " />", &header);
  }

  // A book order the controller knows.
  BookOrder &Add(const BookOrderSpec &spec) {
    auto record = std::make_unique<OrderData>();
    record->branch = spec.branch;
    record->sequence = spec.sequence;
    // The record stores a two-digit year: 20261217 / 10000 is 2026, and % 100 leaves 26.
    record->orderYear = static_cast<int16_t>(station.today / 10000 % 100);
    record->orderMonth = static_cast<int16_t>(station.today / 100 % 100);
    record->orderDay = static_cast<int16_t>(station.today % 100);
    record->sideWord = spec.side;
    record->quantity = spec.quantity;
    record->executed = spec.executed;
    record->cancelled = spec.cancelled;
    record->symbol = spec.symbol;
    record->priceText = "10.25";
    record->timeInForce = "DAY";
    record->account = spec.account;
    record->targetLocation = "BOOKQ";
    record->timeText = "09:30:00";
    // The record is moved into the collection, so from here on it is reached through the returned
    // order and no longer through the local pointer.
    DotOrder *order = orders.AddOrder(std::move(record));
    // The controller is told of the order before the model is asked for its record, so that both
    // know it by the time a test uses it.
    controller.RememberOrder(ViewOf(*order));
    keys[spec.sequence] = order->GetOrderKey();
    return model.RecordOf(*order);
  }
  // The argument "hide" makes the window without showing it, and an empty one shows it. Calling
  // this again returns the window that is already there.
  CBookOrders &Open(bool show = true) {
    EXPECT_TRUE(kinds.Open(kBookOrdersKind, context, std::string(show ? "" : "hide")).opened);
    return *windows.Window();
  }
  // Needs an open window, since the surface is looked up by the dialog's id and followed at once.
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CBookOrders::kIdd); }
  // Gives the names from top to bottom as the list shows them now, so comparisons cover sorting
  // and filtering too.
  Texts Names(CBookOrders &window) {
    Texts names;
    for (int row = 0; row < window.Orders().GetItemCount(); ++row)
      names.push_back(window.Orders().GetItemText(row, kBookColOrderName));
    return names;
  }
  // The order key of the order added with that sequence.
  std::string Name(int sequence) { return keys[sequence]; }
  // The result points into the menu that was passed in. With a temporary, as in
  // Entry(window.ContextMenu(), id), it is valid just until the end of that statement. An id the
  // menu lacks gives null.
  static const plat::PopupMenuItem *Entry(const std::vector<plat::PopupMenuItem> &menu, int id) {
    for (const plat::PopupMenuItem &item : menu)
      if (item.id == id)
        return &item;
    return nullptr;
  }
  void RightClick(CBookOrders &window, int row, int pick) {
    // The pick is queued first, because the release opens the menu and the fake takes its answer
    // from this queue.
    fakes.menus.picks.push_back(pick);
    window.Orders().OnRowPress(row, false, 0);
    window.Orders().OnRowRelease(row, false, 0, false, 10, 10);
  }

  // Members are built from top to bottom and destroyed in reverse. The collection, the controller
  // and the views have to stay above the model, which is built from the first two and uses the
  // views through the fixture.
  testkit::StationEnv env;
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  NullOrderHost orderHost;
  DotOrderCollectionImpl orders{orderHost};
  BookWindowStation bookStation;
  QelBookController controller{bookStation};
  std::map<DotOrder *, std::unique_ptr<DeskBookOrderView>> views;
  BookOrdersModel model{orders, controller, *this};
  dov::RouterMessageHeader header;
  RecordingBookStation station;
  RecordingBookActions actions;
  RecordingBookRequestList requests;
  BookOrdersWindows windows;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  std::map<int, std::string> keys;
};

TEST_F(BookOrdersWindowTest, OpensHiddenOnceShowsOnAskAndClosingOnlyHides) {
  // Added before the window exists, so its row has to come from the opening and not from an
  // update.
  Add({.sequence = 1});
  CBookOrders &window = Open(false);
  plat::FakeSurface &s = Surface();
  EXPECT_FALSE(s.IsWindowVisible());
  EXPECT_EQ(model.Display(), &window);
  EXPECT_EQ(Names(window), Texts{Name(1)}) << "the known orders get their rows";
  EXPECT_EQ(s.GetTitle(), "Book Orders");

  // One name is enough to make HasRequests true; it belongs to no order.
  requests.items = {"REQ"};
  EXPECT_EQ(&Open(true), &window) << "the session has one window";
  EXPECT_TRUE(s.IsWindowVisible());
  EXPECT_EQ(requests.shown, 1) << "the request list comes up with it when it holds requests";
  // The fake counts dialogs, so 1 after two calls of Open proves that the second call reused the
  // window.
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);

  // The close box hides the window and has the request list save its place, but the window object
  // and its rows stay. The address compared next shows this.
  s.CloseBox();
  EXPECT_FALSE(s.IsWindowVisible());
  EXPECT_EQ(windows.Window(), &window) << "closed, it lives on";
  EXPECT_EQ(requests.saved, Texts{"BookOrders"});
  EXPECT_EQ(window.Ladder().GetHeaderCtrl().GetItem(kLadderColPrice)->caption, "Price");

  // This is the real end of the window, and the model must drop its display pointer with it, or a
  // later update would go to a destroyed object.
  windows.Close();
  EXPECT_EQ(model.Display(), nullptr) << "the model lets go of a window that is gone";
}

TEST_F(BookOrdersWindowTest, TheLayoutMakesItHiddenAsksWhetherItIsShownAndHasItSaveItsPlace) {
  // The parameter type turns each kind of request into the one type that the layout kind expects,
  // so the calls below can pass the plain structs.
  const auto ask = [&](const LayoutRequest<NoLayoutEntry> &what) {
    return kinds.Open(kBookOrdersLayout, context, what);
  };
  // This has to come before the window is made, since a save with a window present succeeds, as
  // the end of the test shows.
  EXPECT_FALSE(ask(LayoutSave{.section = "BookOrders"}).opened) << "no window, nothing written";
  EXPECT_TRUE(ask(LayoutMakeHidden{}).opened);
  plat::FakeSurface &s = Surface();
  EXPECT_FALSE(s.IsWindowVisible());
  // The answer is about visibility, not existence: a hidden window gives 0, and the same window
  // gives 1 once it is shown.
  EXPECT_EQ(ask(LayoutOpenWindows{}).code, 0);
  EXPECT_TRUE(kinds.Open(kBookOrdersKind, context, std::string()).opened);
  EXPECT_TRUE(s.IsWindowVisible());
  EXPECT_EQ(ask(LayoutOpenWindows{}).code, 1);
  EXPECT_TRUE(ask(LayoutSave{.section = "BookOrders"}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

TEST_F(BookOrdersWindowTest, StationOrdersTakenIntoTheBookBringTheirFirstReadableRequest) {
  CBookOrders &window = Open();
  // The station's own orders, one with two attached messages of which the
  // first no longer reads back, one whose message is not an order.
  NullOrderHost stationHost;
  // A second collection keeps the station's orders apart from the book's, so the test can tell a
  // copy from the original by address.
  DotOrderCollectionImpl stationOrders{stationHost};
  // Builds a record much like Add, but leaves the model and the controller out: the book must not
  // know these orders before they are taken in.
  const auto stationOrder = [&](int sequence) {
    auto record = std::make_unique<OrderData>();
    record->branch = "BR1";
    record->sequence = sequence;
    record->orderYear = static_cast<int16_t>(station.today / 10000 % 100);
    record->orderMonth = static_cast<int16_t>(station.today / 100 % 100);
    record->orderDay = static_cast<int16_t>(station.today % 100);
    record->sideWord = "BUY";
    record->quantity = 300;
    record->symbol = "IBM";
    record->priceText = "10";
    record->targetLocation = "NYSE";
    return stationOrders.AddOrder(std::move(record));
  };
  DotOrder *first = stationOrder(7);
  DotOrder *second = stationOrder(8);
  // The three numbers select the answers of readTrace below: 1 gives nothing, 2 gives a readable
  // order, 3 gives text that is no order.
  const RouterMessageRef gone{.number = 1, .type = 'D'};
  const RouterMessageRef kept{.number = 2, .type = 'D'};
  const RouterMessageRef bad{.number = 3, .type = 'D'};
  first->AddAttachedEntry(&gone);
  first->AddAttachedEntry(&kept);
  second->AddAttachedEntry(&bad);
  const std::string request = "<DOVFIX 11=\"" + first->GetOrderKey() + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"300\" />";
  // The ports hold references to this fixture and to the local request text, so they may not be
  // used after the test's scope ends.
  const BookTakeInPorts ports{.viewOf = [this](DotOrder &order) -> BookOrderView & { return ViewOf(order); },
                              .bookQueue = "BOOKQ",
                              .readTrace = [&](const RouterMessageRef &entry) -> std::optional<std::string> {
                                // The readable entry has a heading line before the message. The
                                // stored request is compared with the message alone, so the
                                // heading has to be cut off on the way.
                                if (entry.number == 2)
                                  return "ORDER 09:30:00 NYSE\r\n" + request;
                                if (entry.number == 3)
                                  return std::string("not an order");
                                return std::nullopt;
                              }};
  // The null entry is skipped and not counted, so three entries give 2. The order with the
  // unreadable message still counts, as it enters the book without a request.
  EXPECT_EQ(TakeStationOrdersIntoBook(model, {first, second, nullptr}, ports), 2);

  BookOrder *book = model.FindOrder(first->GetOrderKey());
  ASSERT_NE(book, nullptr);
  EXPECT_NE(&book->Order(), first) << "a copy in the book's own collection";
  EXPECT_EQ(book->Order().GetRoute(), "BOOKQ");
  const BookRequest *stored = controller.FindRequest(&ViewOf(book->Order()));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->text, request);
  EXPECT_EQ(requests.items, Texts{first->GetOrderKey()}) << "not yet accepted: a new-order request";
  EXPECT_EQ(first->GetRoute(), "NYSE") << "the station's order is left as it was";

  BookOrder *other = model.FindOrder(second->GetOrderKey());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(controller.FindRequest(&ViewOf(other->Order())), nullptr) << "nothing stored from a broken message";

  // Taken again once the desk accepted it: the same book order, now a row.
  book->accepted = true;
  EXPECT_EQ(TakeStationOrdersIntoBook(model, {first}, ports), 1);
  EXPECT_EQ(model.FindOrder(first->GetOrderKey()), book);
  EXPECT_GE(window.Orders().FindName(first->GetOrderKey()), 0);
}

TEST_F(BookOrdersWindowTest, ASelectMessageSelectsAKnownOrderOnItsNextRowUpdate) {
  Add({.sequence = 1});
  BookOrder &second = Add({.sequence = 2, .symbol = "MSFT"});
  CBookOrders &window = Open();
  // The address of a local int stands for a stale pointer. The window has to compare it with the
  // records it knows; treating it as an order would read foreign memory.
  int unknown = 0;
  window.PostMessage(CBookOrders::kMsgSelectOrder, reinterpret_cast<plat::WParam>(&unknown));
  window.PostMessage(CBookOrders::kMsgSelectOrder, 0);
  // Posted messages wait in the loop, so nothing has happened to the window before this call.
  loop.RunPending();
  EXPECT_EQ(window.CurrentOrder(), nullptr) << "a pointer the book does not know is not followed";

  window.PostMessage(CBookOrders::kMsgSelectOrder, reinterpret_cast<plat::WParam>(&second));
  loop.RunPending();
  EXPECT_EQ(window.CurrentOrder(), &second);
  EXPECT_EQ(window.CurrentSymbol(), "MSFT");
  // The order is current at once, but its row is not selected yet. That waits for the next update
  // of the row, which also moves the focus to the list.
  EXPECT_TRUE(window.Orders().SelectedRows().empty());
  const int row = window.UpdateOrderRow(second);
  EXPECT_EQ(window.Orders().SelectedRows(), std::vector<int>{row});
  EXPECT_EQ(window.Orders().Focused(), row);
  EXPECT_EQ(Surface().GetFocus(), CBookOrders::kOrders);
}

TEST_F(BookOrdersWindowTest, RowsAreFoundByNameAfterTheListIsSorted) {
  BookOrder &first = Add({.sequence = 1, .symbol = "AAA"});
  Add({.sequence = 2, .symbol = "ZZZ"});
  Add({.sequence = 3, .symbol = "MMM"});
  CBookOrders &window = Open();
  BookOrderRows &rows = window.Orders();
  // Three orders came in one by one, each on top, so the first one is now at row 2.
  ASSERT_EQ(rows.FindName(Name(1)), 2) << "new rows come in on top";
  rows.OnHeaderClick(kBookColSymbol);
  ASSERT_EQ(rows.GetItemText(0, kBookColSymbol), "AAA") << "sorted by symbol";
  // Cancelling all 500 shares changes the status text, which shows that the update reached the
  // right row. An index remembered from before the sort, 2, would have hit another order.
  first.Order().SetCancelledQuantity(500);
  EXPECT_EQ(window.UpdateOrderRow(first), 0);
  EXPECT_EQ(rows.GetItemCount(), 3) << "updated in place, not added again";
  EXPECT_EQ(rows.GetItemText(0, kBookColStatus), "Canceled");
  window.OnMenuCommand(CBookOrders::kIdHideCanceled);
  // -1 means that the name has no row.
  EXPECT_EQ(rows.FindName(Name(1)), -1);
  EXPECT_EQ(rows.GetItemCount(), 2);
}

TEST_F(BookOrdersWindowTest, EscapeAndEnterAreSwallowedCtrlVTakesTheBlotterSelection) {
  Open();
  plat::FakeSurface &s = Surface();
  // The keys go to the control that has the focus, so the list is given it first.
  s.SetFocus(CBookOrders::kOrders);
  s.PressKey(plat::kVkEscape);
  s.PressKey(plat::kVkReturn);
  // A dialog would normally close on Escape or Enter; here it has to stay open.
  EXPECT_TRUE(s.IsWindowVisible());
  s.PressKey('V');
  EXPECT_EQ(station.pastes, 0);
  // The modifier state comes from the fake keyboard and not from the key press, so it stays set
  // until the test changes it.
  fakes.keyboard.ctrl = true;
  fakes.keyboard.shift = true;
  s.PressKey('V');
  EXPECT_EQ(station.pastes, 0) << "Ctrl+Shift+V is not a paste";
  fakes.keyboard.shift = false;
  s.PressKey('V');
  EXPECT_EQ(station.pastes, 1);
}

TEST_F(BookOrdersWindowTest, HidingCanceledOrdersDropsTheRowAndShowingBringsItBackOnTop) {
  Add({.sequence = 1, .quantity = 500, .cancelled = 500});
  Add({.sequence = 2});
  CBookOrders &window = Open();
  ASSERT_EQ(Names(window), (Texts{Name(2), Name(1)}));

  EXPECT_FALSE(Entry(window.ContextMenu(), CBookOrders::kIdHideCanceled)->checked);
  window.OnMenuCommand(CBookOrders::kIdHideCanceled);
  EXPECT_EQ(Names(window), Texts{Name(2)});
  // The default passed here is the opposite of the expected value, so the check fails if the
  // window did not write the setting at all. The later read turns both values round for the same
  // reason.
  EXPECT_EQ(ReadSetting(FlagRow("BookOrders", "HideCanceledOrders", "0")), 1);
  EXPECT_TRUE(Entry(window.ContextMenu(), CBookOrders::kIdHideCanceled)->checked) << "the menu shows the switch";

  window.OnMenuCommand(CBookOrders::kIdHideCanceled);
  // The row was removed and not just hidden, so it returns as a new row above the order that never
  // left.
  EXPECT_EQ(Names(window), (Texts{Name(1), Name(2)}));
  EXPECT_EQ(ReadSetting(FlagRow("BookOrders", "HideCanceledOrders", "1")), 0);
  EXPECT_FALSE(Entry(window.ContextMenu(), CBookOrders::kIdHideCanceled)->checked);
}

TEST_F(BookOrdersWindowTest, TheSymbolFilterIsReadBackAndTakenFromTheFocusedRow) {
  // Both settings are written before the window opens, because it reads its filters at that point.
  WriteSetting(FlagRow("BookOrders", "FilterBySymbol", "0"), 1);
  WriteSetting(TextRow("BookOrders", "FilterSymbol"), "ibm");
  Add({.sequence = 1, .symbol = "IBM"});
  Add({.sequence = 2, .symbol = "MSFT"});
  CBookOrders &window = Open();
  plat::FakeSurface &s = Surface();
  // The stored "ibm" matches the symbol IBM without regard to case, while the title keeps the
  // stored spelling.
  EXPECT_EQ(Names(window), Texts{Name(1)});
  EXPECT_EQ(s.GetTitle(), "Book Orders - Filtered by ibm");

  // Off: every order again; on with MSFT focused: MSFT's alone.
  window.OnMenuCommand(CBookOrders::kIdFilterBySymbol);
  EXPECT_EQ(s.GetTitle(), "Book Orders");
  ASSERT_EQ(Names(window).size(), 2u);
  // Pressing the row gives it the focus. Switching the filter on takes the symbol from there and
  // replaces the old "ibm", in the window and in the settings.
  plat::PressRow(s, CBookOrders::kOrders, window.Orders().FindName(Name(2)));
  window.OnMenuCommand(CBookOrders::kIdFilterBySymbol);
  EXPECT_EQ(Names(window), Texts{Name(2)});
  EXPECT_EQ(s.GetTitle(), "Book Orders - Filtered by MSFT");
  EXPECT_EQ(ReadSetting(TextRow("BookOrders", "FilterSymbol")), "MSFT");
}

TEST_F(BookOrdersWindowTest, MenuStatesFollowTheOrderUnderTheCursorAndTheSelection) {
  BookOrder &open = Add({.sequence = 1});
  Add({.sequence = 2, .quantity = 500, .executed = 500});
  BookOrder &child = Add({.sequence = 3});
  open.AddChild(child);
  CBookOrders &window = Open();
  // The child was attached directly to the record, so the rows are refreshed to take it in.
  window.RefreshAllRows();

  // No row has been clicked yet, so there is no current order and no selection. Freeform Out is
  // grey for another reason: the station is not a house desk branch at this point.
  const std::vector<plat::PopupMenuItem> none = window.ContextMenu();
  for (const int id :
       {int(CBookOrders::kIdFill), int(CBookOrders::kIdBust), int(CBookOrders::kIdYouAreOut),
        int(CBookOrders::kIdRelatedOrders), int(CBookOrders::kIdAutoFill), int(CBookOrders::kIdFreeformOut)})
    EXPECT_TRUE(Entry(none, id)->grayed) << id;
  EXPECT_FALSE(Entry(none, CBookOrders::kIdOrderDetails)->grayed);
  EXPECT_EQ(Entry(none, CBookOrders::kIdAutoCancelOnChange)->label,
            "Auto Cancel Related Street Order on Customer Change Request");

  // The pick 0 matches no command, so this right click shows the menu and calls no action.
  RightClick(window, window.Orders().FindName(Name(1)), 0);
  const std::vector<plat::PopupMenuItem> &onOpen = fakes.menus.shown.back();
  EXPECT_FALSE(Entry(onOpen, CBookOrders::kIdFill)->grayed);
  EXPECT_TRUE(Entry(onOpen, CBookOrders::kIdBust)->grayed) << "nothing executed";
  EXPECT_FALSE(Entry(onOpen, CBookOrders::kIdRelatedOrders)->grayed);
  EXPECT_EQ(window.CurrentSymbol(), "IBM");

  // The same click both shows the menu and picks Bust, so the recorded call proves that the
  // command went to the order under the cursor.
  RightClick(window, window.Orders().FindName(Name(2)), CBookOrders::kIdBust);
  const std::vector<plat::PopupMenuItem> &onFilled = fakes.menus.shown.back();
  EXPECT_TRUE(Entry(onFilled, CBookOrders::kIdFill)->grayed) << "nothing open";
  EXPECT_EQ(actions.calls, Texts{"Bust " + Name(2)});

  // A greyed command does nothing, from a key as from the menu.
  window.OnMenuCommand(CBookOrders::kIdFill);
  EXPECT_EQ(actions.calls.size(), 1u);
  // The branch is asked for each time the menu is built, so the change shows without opening the
  // window again.
  station.houseDesk = true;
  EXPECT_FALSE(Entry(window.ContextMenu(), CBookOrders::kIdFreeformOut)->grayed);
}

TEST_F(BookOrdersWindowTest, MultiOrderCommandsGetTheSelectionInListOrder) {
  Add({.sequence = 1});
  Add({.sequence = 2});
  Add({.sequence = 3});
  CBookOrders &window = Open();
  plat::FakeSurface &s = Surface();
  // Rows: 3, 2, 1 (new rows come in on top).
  plat::PressRow(s, CBookOrders::kOrders, 2);
  // The rows are picked as order 1 and then order 3, against the order of the list. The commands
  // below must name 3 first, which shows that the list and not the clicks sets the sequence.
  plat::PressRow(s, CBookOrders::kOrders, 0, plat::kMkControl);
  // The release makes an order the current one. Without that You Are Out, Reject, Too Late to
  // Cancel and Forward would be grey and do nothing.
  window.Orders().OnRowRelease(0, true, plat::kMkControl, false, 0, 0);

  struct Case {
    int id;
    const char *call;
  };
  const Case cases[] = {{CBookOrders::kIdYouAreOut, "YouAreOut"}, {CBookOrders::kIdTooLateToCancel, "TooLateToCancel"},
                        {CBookOrders::kIdReject, "Reject"},       {CBookOrders::kIdAutoFill, "AutoFill"},
                        {CBookOrders::kIdAutoBust, "AutoBust"},   {CBookOrders::kIdForward, "Forward"}};
  for (const Case &c : cases) {
    actions.calls.clear();
    window.OnMenuCommand(c.id);
    EXPECT_EQ(actions.calls, Texts{std::string(c.call) + " " + Name(3) + " " + Name(1)});
  }
  EXPECT_TRUE(Entry(window.ContextMenu(), CBookOrders::kIdFill)->grayed) << "Fill takes one selected row";

  actions.calls.clear();
  // The key message takes the same path as the menu command and passes on the same two selected
  // orders.
  static_cast<plat::CWndModel &>(window).PreTranslateMessage({.message = 0x0104, .virtual_key = 'C'});
  EXPECT_EQ(actions.calls, Texts{"YouAreOut " + Name(3) + " " + Name(1)}) << "Alt+C";

  window.OnMenuCommand(CBookOrders::kIdOrderDetails);
  // The station takes one order per call, so two selected rows give two entries, again in list
  // order.
  EXPECT_EQ(station.details, (Texts{Name(3), Name(1)}));
}

TEST_F(BookOrdersWindowTest, RelatedOrdersWithoutChildrenSaysSo) {
  Add({.sequence = 1});
  CBookOrders &window = Open();
  // A release on row 0 sets the current order, which is what Related Orders works on.
  window.Orders().OnRowRelease(0, true, 0, false, 0, 0);
  ASSERT_NE(window.CurrentOrder(), nullptr);
  window.OnMenuCommand(CBookOrders::kIdRelatedOrders);
  EXPECT_TRUE(actions.calls.empty()) << "greyed without children";
  BookOrder &child = Add({.sequence = 2});
  // The child is attached without refreshing any row. The command still works, because its state
  // is worked out from the order's children when it is called.
  window.CurrentOrder()->AddChild(child);
  window.OnMenuCommand(CBookOrders::kIdRelatedOrders);
  EXPECT_EQ(actions.calls, Texts{"Related " + Name(1)});
}

TEST_F(BookOrdersWindowTest, DoubleClickFiltersTheBlotterByTheOrder) {
  Add({.sequence = 1, .branch = "dsk"});
  Add({.sequence = 2, .branch = "BR1"});
  CBookOrders &window = Open();
  plat::FakeSurface &s = Surface();
  // The branch "dsk" equals the desk's own DSK apart from case and is passed on alone. BR1 is
  // another branch, so the desk's branch is added to it and the filter reads "BR1,DSK".
  plat::DoubleClickCell(s, CBookOrders::kOrders, window.Orders().FindName(Name(1)), kBookColSymbol);
  plat::DoubleClickCell(s, CBookOrders::kOrders, window.Orders().FindName(Name(2)), kBookColAccount);
  // Row -1 is a double click beside the rows and clears the blotter's filters.
  window.Orders().OnRowDoubleClick(-1, 0, false);
  EXPECT_EQ(station.filters, (Texts{"IBM|dsk|", "IBM|BR1,DSK|ACC1", "clear"}));
}

TEST_F(BookOrdersWindowTest, RowLooksByStatusSelectionAndHalt) {
  Add({.sequence = 1, .quantity = 500, .cancelled = 500});
  Add({.sequence = 2});
  CBookOrders &window = Open();
  BookOrderRows &rows = window.Orders();
  // The numbers stay valid through the test, because nothing below adds, removes or sorts rows.
  const int canceled = rows.FindName(Name(1));
  const int open = rows.FindName(Name(2));
  EXPECT_TRUE(rows.CellLookOf(canceled, 0).underline);
  EXPECT_FALSE(rows.CellLookOf(canceled, 0).strike) << "underlined, not struck through";
  EXPECT_FALSE(rows.CellLookOf(open, 0).underline);
  EXPECT_EQ(rows.CellLookOf(open, 0).back, plat::Rgb(0xD3, 0xD3, 0xD3));
  EXPECT_FALSE(rows.CellLookOf(open, 0).bold);
  plat::PressRow(Surface(), CBookOrders::kOrders, open);
  EXPECT_TRUE(rows.CellLookOf(open, 0).bold);
  EXPECT_EQ(rows.CellLookOf(open, 0).text, plat::Rgb(0xFF, 0xFF, 0xFF));
  // The halt is asked for when the look is worked out, so no update of the row is needed. The
  // check uses the cancelled row, which is not selected, so the selection has no part in the red
  // background.
  station.halted = "IBM";
  EXPECT_EQ(rows.CellLookOf(canceled, 0).back, plat::Rgb(0xFF, 0, 0));
}

TEST_F(BookOrdersWindowTest, TheLadderTakesTheBottom200PixelsOnceShownAndTallEnough) {
  // Written before the window opens, so that it starts with the ladder shown.
  WriteSetting(FlagRow("BookOrders", "HideLadder", "1"), 0);
  CBookOrders &window = Open();
  plat::FakeSurface &s = Surface();
  EXPECT_FALSE(window.LadderHidden());
  EXPECT_TRUE(s.IsVisible(CBookOrders::kLadder));
  struct Case {
    int height;
    int ladderTop;
  };
  // The ladder keeps 200 pixels from the bottom: 400 - 200 = 200 and 300 - 200 = 100. At 299 there
  // is too little room, its top falls on the window's bottom edge, and the orders get the whole
  // height.
  for (const Case c : {Case{400, 200}, Case{300, 100}, Case{299, 299}}) {
    s.Resize(600, c.height);
    EXPECT_EQ(s.GetControlRect(CBookOrders::kLadder).top, c.ladderTop) << c.height;
    // The orders end exactly where the ladder begins, so there is neither a gap nor an overlap.
    EXPECT_EQ(s.GetControlRect(CBookOrders::kOrders).bottom, c.ladderTop) << c.height;
  }
  window.OnMenuCommand(CBookOrders::kIdHideLadder);
  EXPECT_FALSE(s.IsVisible(CBookOrders::kLadder));
  EXPECT_EQ(ReadSetting(FlagRow("BookOrders", "HideLadder", "0")), 1);
}

TEST_F(BookOrdersWindowTest, BookMessagesMakeRowsAndTheLadderOfTheClickedSymbol) {
  CBookOrders &window = Open();
  // In FIX terms this is a new buy order, with order type 2 for a limit at price 10. The next one
  // has type 1, a market order, and so no price field.
  const std::string limit = "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"1000\" 40=\"2\" 44=\"10\" 59=\"0\"";
  const std::string market = "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"250\" 40=\"1\" 59=\"0\"";
  Book(1, limit);
  Book(2, market);
  EXPECT_TRUE(Names(window).empty()) << "requests have no rows until the desk takes them";
  // An execution report with status 0 is the acceptance. It gives the same order key as the
  // request, so it updates that order, and field 5358 fills the Claimed By column.
  Book(1, "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"1000\" 5358=\"JOE_DSK\"");
  Book(2, "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"250\" 5358=\"JOE_DSK\"");
  ASSERT_EQ(Names(window), (Texts{Name(2), Name(1)}));
  const int first = window.Orders().FindName(Name(1));
  EXPECT_EQ(window.Orders().GetItemText(first, kBookColStatus), "Open");
  EXPECT_EQ(window.Orders().GetItemText(first, kBookColClaimedBy), "JOE_DSK");

  plat::PressRow(Surface(), CBookOrders::kOrders, window.Orders().FindName(Name(2)));
  window.Orders().OnRowRelease(window.Orders().FindName(Name(2)), true, 0, false, 0, 0);
  BookLadderRows &ladder = window.Ladder();
  // Two orders and the two quote lines make four rows; the quote lines are there although no quote
  // has arrived.
  ASSERT_EQ(ladder.GetItemCount(), 4);
  EXPECT_EQ(ladder.GetItemText(0, kLadderColOrderName), Name(2)) << "the market buy on top";
  EXPECT_EQ(ladder.GetItemText(0, kLadderColPrice), "MKT");
  EXPECT_EQ(ladder.GetItemText(0, kLadderColBidSize), "2");
  EXPECT_EQ(ladder.CellLookOf(0, 0).text, plat::Rgb(0xFF, 0, 0));
  EXPECT_EQ(ladder.GetItemText(1, kLadderColOrderName), Name(1));
  EXPECT_EQ(ladder.GetHeaderCtrl().GetItem(kLadderColPrice)->caption, "IBM Price");
  // The order's row keeps its ladder colour as item data, so the orders list can be coloured to
  // match the ladder.
  EXPECT_EQ(window.Orders().GetItemData(window.Orders().FindName(Name(2))), uint32_t{kLadderThrough});
  // Without a quote the bid is 0: a limit buy stands above it.
  EXPECT_EQ(window.Orders().CellLookOf(window.Orders().FindName(Name(1)), 0).text, plat::Rgb(0, 0, 0xFF));

  // Quote changes: at once, then at most one more refresh in the half
  // second, made up when it is over.
  window.OnQuoteChanged("IBM");
  // The ladder is emptied by hand, so rows that reappear prove that a refresh has run.
  ladder.DeleteAllItems();
  loop.AdvanceMs(100);
  window.OnQuoteChanged("IBM");
  window.OnQuoteChanged("IBM");
  EXPECT_EQ(ladder.GetItemCount(), 0);
  // The time is now 400 ms after the first refresh, still inside the half second. The next step
  // reaches 550 ms, past its end, and the two held changes together bring one refresh.
  loop.AdvanceMs(300);
  EXPECT_EQ(ladder.GetItemCount(), 0);
  loop.AdvanceMs(150);
  EXPECT_EQ(ladder.GetItemCount(), 4) << "caught up once the half second is over";
  ladder.DeleteAllItems();
  loop.AdvanceMs(1000);
  EXPECT_EQ(ladder.GetItemCount(), 0) << "one catch-up, not a repeating timer";

  // A click on no order clears the ladder.
  window.Orders().OnRowRelease(-1, true, 0, false, 0, 0);
  // Clearing the current order also takes the symbol out of the price column's heading.
  EXPECT_EQ(window.CurrentOrder(), nullptr);
  EXPECT_EQ(ladder.GetHeaderCtrl().GetItem(kLadderColPrice)->caption, "Price");
}

} // namespace
} // namespace qel
