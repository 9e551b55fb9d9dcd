#include "app/orders/windows/ChangePriceEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the window's questions from a script instead of showing dialogs. Only the missing-prices
// alert and the limit entry carry data; the rest return default results because these tests don't
// depend on them.
class PriceExTestDialogs : public OrderEntryDialogs {
public:
  DialogResult RunPriceFilter(const std::string &, bool) override { return {}; }
  void RunOtcbbRestricted(const std::string &) override {}
  UserInputResult RunUserInput(const std::string &, const std::string &) override { return {}; }
  MissingPricesResult RunMissingRTPricesAlert(const std::string &message, const std::string &title, const std::string &,
                                              const std::string &, const std::string &choice3) override {
    // The third choice's caption is recorded with title and message, so a test can pin the wording
    // of the give-up option too.
    alerts.push_back(title + "|" + message + "|" + choice3);
    MissingPricesResult result;
    result.result = plat::kIdOk;
    result.choice = choice;
    return result;
  }
  LimitEntryResult RunLimitEntry(const std::string &label) override {
    labels.push_back(label);
    LimitEntryResult result;
    // With no scripted limits left, the default-constructed result goes back untouched, after the
    // label has already been recorded.
    if (limits.empty())
      return result;
    result.result = plat::kIdOk;
    // The word "skip" is a marker of this script, turned into the skipped flag and never passed on
    // as price text. Any other entry, even an unusable one such as "abc", is handed over as typed.
    if (limits.front() == "skip")
      result.skipped = true;
    else
      result.priceText = limits.front();
    // One entry is used up per question, so a window that asks again after a bad price gets the
    // next entry.
    limits.pop_front();
    return result;
  }
  RoutingCodeResult RunRoutingCode() override { return {}; }
  BoothMessageResult RunBoothMessage() override { return {}; }
  PandLAdjustResult RunPandLAdjust(const std::string &, const std::string &, const std::string &) override {
    return {};
  }

  // In the missing-prices test 1 asks for each price, 2 sends those orders at the market and 3
  // gives up all changes.
  int choice = 1;
  std::deque<std::string> limits;
  std::vector<std::string> alerts;
  std::vector<std::string> labels;
};

// Stands in for the station behind the window. It answers from public maps and flags that a test
// sets, and records built and sent changes separately, so a test can tell a change that was
// prepared from one that went out.
class PriceExTestView : public ChangePriceExView {
public:
  bool UseUpDownWording() override { return upDown; }
  bool ConfirmOrderTransmit() override { return confirmSetting; }
  std::optional<ChangeOrderFacts> FindOrder(const std::string &name) override {
    const auto found = orders.find(name);
    // The explicit optional is needed because std::nullopt and a plain ChangeOrderFacts have no
    // common type for the conditional operator. An unknown name gives nullopt.
    return found == orders.end() ? std::nullopt : std::optional<ChangeOrderFacts>(found->second);
  }
  std::optional<ChangePriceQuote> QuoteOf(const ChangeOrderFacts &order) override {
    // Quotes are looked up by symbol, not by order name, so all orders of one symbol share one
    // quote. A symbol without an entry counts as having no quote.
    const auto found = quotes.find(order.symbol);
    return found == quotes.end() ? std::nullopt : std::optional<ChangePriceQuote>(found->second);
  }
  std::optional<double> RoundToTick(const ChangeOrderFacts &, double price, char side) override {
    // A cent tick: buys down, sells up.
    const double cents = price * 100;
    // The 1e-9 absorbs binary rounding error. A sell at 10.05 whose product lands a hair above
    // 1005 would otherwise be raised to 1006 and come out as 10.06; the buy side has the mirrored
    // problem with floor. Every side character other than 'B' rounds up.
    return (side == 'B' ? std::floor(cents + 1e-9) : std::ceil(cents - 1e-9)) / 100;
  }
  OrderEntryDialogs *Dialogs() override { return &dialogs; }
  bool HasBlotter() override { return blotter; }
  std::optional<NewOrderRequest> BuildChange(const std::string &name, const std::string &priceText,
                                             const std::string &related) override {
    built.push_back(name + "@" + priceText + (related.empty() ? "" : "/" + related));
    NewOrderRequest request;
    // Only the price text is filled in, since that is what SendChange reads back from the request
    // when it records the send.
    request.SetPriceText(priceText.c_str());
    return request;
  }
  bool ConfirmChange(const NewOrderRequest &) override {
    // Counts questions asked, whatever the answer, so a test can also assert that nobody was
    // asked.
    ++confirms;
    return confirmAnswer;
  }
  bool SendChange(NewOrderRequest &request, const std::string &name) override {
    // The attempt is recorded before the answer is given, so a send answered with false would
    // still appear in the list.
    sent.push_back(name + "@" + request.GetPriceText());
    return sendAnswer;
  }

  bool upDown = false;
  bool confirmSetting = false;
  bool blotter = true;
  bool confirmAnswer = true;
  bool sendAnswer = true;
  int confirms = 0;
  std::map<std::string, ChangeOrderFacts> orders;
  std::map<std::string, ChangePriceQuote> quotes;
  PriceExTestDialogs dialogs;
  std::vector<std::string> built;
  std::vector<std::string> sent;
};

// Builds an order that can be changed: leaves equals quantity, so all 100 shares are still open.
// The name follows from the sequence, so 7 gives "A7K-BR1-7", and two orders with the same
// sequence share one key in the view's map. Tests override single fields afterwards, such as
// leaves = 0 for an order with nothing left.
ChangeOrderFacts PriceExOrder(int sequence, const std::string &side, const std::string &price,
                              const std::string &symbol = "IBM") {
  ChangeOrderFacts o;
  o.branch = "BR1";
  o.sequence = sequence;
  o.name = "A7K-BR1-" + std::to_string(sequence);
  o.symbol = symbol;
  o.displaySymbol = symbol;
  o.priceText = price;
  o.sideText = side;
  o.quantity = 100;
  o.leaves = 100;
  return o;
}

TEST(ChangePriceExRulesTest, ReferencePricesBySideAndQuote) {
  // Nearly every field has its own value, so an expected price shows which field was read. The two
  // midpoints differ by a cent to tell the buy choice from the sell choice.
  const ChangePriceQuote quote{
      .bid = 9.9, .ask = 10.1, .last = 10.05, .previousClose = 9.5, .midForBuy = 10, .midForSell = 10.01};
  struct Case {
    int reference;
    std::string side;
    std::string price;
    double entered;
    bool withQuote;
    double expected;
  };
  // A result of -1 means market and 0 means no price. An entered price other than 0 wins over the
  // order's own text: 11.5 beats "10", while 0 falls back to the 10 in "10 STP". "Sell Short" is
  // treated as a sell, and a side that is neither buy nor sell gets 0 from a side-dependent
  // reference.
  const Case cases[] = {
      {kRefMarket, "Buy", "10", 0, true, -1},
      {kRefOrderPrice, "Buy", "10 STP", 0, false, 10},
      {kRefOrderPrice, "Buy", "10", 11.5, false, 11.5},
      {kRefOrderPrice, "Sell", "MKT CLO", 0, false, -1},
      {kRefLast, "Buy", "10", 0, true, 10.05},
      {kRefLast, "Buy", "10", 0, false, 0},
      {kRefBidBuyOfferSell, "Buy", "10", 0, true, 9.9},
      {kRefBidBuyOfferSell, "Sell Short", "10", 0, true, 10.1},
      {kRefBidBuyOfferSell, "X", "10", 0, true, 0},
      {kRefOfferBuyBidSell, "Buy", "10", 0, true, 10.1},
      {kRefOfferBuyBidSell, "Sell", "10", 0, true, 9.9},
      {kRefMidpoint, "Buy", "10", 0, true, 10},
      {kRefMidpoint, "Sell", "10", 0, true, 10.01},
      {kRefPreviousClose, "Buy", "10", 0, true, 9.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.reference) + " " + c.side + " " + c.price);
    const ChangeOrderFacts order = PriceExOrder(1, c.side, c.price);
    EXPECT_DOUBLE_EQ(ChangeReferencePrice(c.reference, order, c.entered,
                                          c.withQuote ? std::optional<ChangePriceQuote>(quote) : std::nullopt),
                     c.expected);
  }
  // No midpoint without both sides.
  ChangePriceQuote oneSided = quote;
  // Only the bid is zeroed and midForBuy still holds 10, so the 0 expected below shows that the
  // midpoint depends on the bid as well as on the stored midpoint.
  oneSided.bid = 0;
  EXPECT_EQ(ChangeReferencePrice(kRefMidpoint, PriceExOrder(1, "Buy", "10"), 0, oneSided), 0);
}

TEST(ChangePriceExRulesTest, ModifiersMoveBySideAndCentsWinOverPercent) {
  struct Case {
    int modifier;
    std::string side;
    double cents;
    double percent;
    double expected;
  };
  // From a base of 10, More raises a buy and lowers a sell, and Less does the opposite; Up and
  // Down ignore the side. Cents are hundredths, so 5 moves the price by 0.05, and 1 percent moves
  // it by 0.10. With both given, cents decide: 5 and 1 yield 10.05, not 10.10. An unknown side
  // leaves the price at 10.
  const Case cases[] = {
      {kModMore, "Buy", 5, 0, 10.05},  {kModMore, "Sell", 5, 0, 9.95}, {kModLess, "Buy", 5, 0, 9.95},
      {kModLess, "Sell", 5, 0, 10.05}, {kModMore, "X", 5, 0, 10},      {kModUp, "Sell", 5, 0, 10.05},
      {kModDown, "Buy", 5, 0, 9.95},   {kModMore, "Buy", 0, 1, 10.1},  {kModMore, "Sell", 0, 1, 9.9},
      {kModMore, "Buy", 5, 1, 10.05},  {kModNone, "Buy", 5, 0, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.modifier) + " " + c.side);
    EXPECT_NEAR(ApplyPriceModifier(10, c.modifier, c.side, c.cents, c.percent), c.expected, 1e-9);
  }
  // The market marker has to pass through unchanged. Adding 5 cents would give -0.95, which no
  // longer reads as market.
  EXPECT_EQ(ApplyPriceModifier(-1, kModMore, "Buy", 5, 0), -1);
}

TEST(ChangePriceExRulesTest, NewPriceTextsKeepTheOrdersWords) {
  struct Case {
    const char *name;
    ChangeOrderFacts order;
    double price;
    // Holds the tick-rounded price, or nothing when no rounding could be had. The expected text
    // then depends on the order: an option shows two decimals ("2.10") and a stock four
    // ("10.5000").
    std::optional<double> rounded;
    bool typed;
    std::string suffix;
    bool onClose;
    std::string expected;
  };
  ChangeOrderFacts option = PriceExOrder(1, "Buy", "2");
  option.instrument = 'C';
  // STP survives a price change, whereas CLO is kept only if onClose is set. A typed price brings
  // its own suffix, which replaces the order's words: "10 WOW" typed over with 11 and " STP"
  // becomes "11 STP". A symbol with a suffix, such as BRK-B, shows four decimals even when a
  // rounded price is present.
  const Case cases[] = {
      {"a stop keeps its word", PriceExOrder(1, "Buy", "10 STP"), 12.34, 12.34, false, "", false, "12.34 STP"},
      {"on close is dropped", PriceExOrder(1, "Buy", "10 CLO"), 12.34, 12.34, false, "", false, "12.34"},
      {"on close asked for", PriceExOrder(1, "Buy", "10 CLO"), 12.34, 12.34, false, "", true, "12.34 CLO"},
      {"stop and close", PriceExOrder(1, "Buy", "10 STP CLO"), 12.34, 12.34, false, "", false, "12.34 STP"},
      {"market", PriceExOrder(1, "Buy", "10"), -1, std::nullopt, false, "", false, "MKT"},
      {"a typed suffix", PriceExOrder(1, "Buy", "10 WOW"), 11, 11, true, " STP", false, "11 STP"},
      {"an option", option, 2.1, std::nullopt, false, "", false, "2.10"},
      {"a market suffix", PriceExOrder(1, "Buy", "10", "BRK-B"), 10.5, 10.5, false, "", false, "10.5000"},
      {"no security", PriceExOrder(1, "Buy", "10"), 10.5, std::nullopt, false, "", false, "10.5000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The text is made in two steps: the first turns the number into digits or "MKT", the second
    // adds the words. A row therefore fails if either step is wrong.
    EXPECT_EQ(
        WithChangedPriceWords(FormatChangedPrice(c.price, c.order, c.rounded), c.order, c.typed, c.suffix, c.onClose),
        c.expected);
  }
}

TEST(ChangePriceExRulesTest, NameListsStopAtNineteen) {
  std::vector<std::string> names;
  for (int i = 1; i <= 25; ++i)
    names.push_back("N" + std::to_string(i));
  // Builds "N1, N2, ..., N19" by hand, with the separator before each name but the first, so the
  // expected text doesn't depend on the function under test.
  std::string nineteen;
  for (int i = 1; i <= 19; ++i)
    nineteen += (i > 1 ? ", N" : "N") + std::to_string(i);
  EXPECT_EQ(ListChangeNames(names, ",..."), nineteen + ",...");
  // The heading counts all 25 orders although only 19 names are listed; the limit shortens the
  // list, not the count.
  EXPECT_EQ(SkippedChangesText(names),
            "The following 25 orders couldn't be changed due to invalid prices or quantities:\n\n" + nineteen + ",...");
  // A single name changes the whole sentence to the singular, not just the number.
  EXPECT_EQ(SkippedChangesText({"A7K-BR1-1"}),
            "The following order couldn't be changed due to an invalid price or quantity:\n\nA7K-BR1-1");
  EXPECT_EQ(MissingChangePricesText({"IBM"}), "There is 1 symbol for which I don't have a price...(IBM)");
  EXPECT_EQ(MissingChangePricesText({"IBM", "MSFT"}),
            "There are 2 symbols for which I don't have prices...(IBM, MSFT)");
}

// Holds a fake station for each window test. The members' order matters: the loop is built on
// env's clock, so env must come first and outlive it.
class ChangePriceExTest : public ::testing::Test {
protected:
  // The services get the loop here, before a test can open a window on them.
  ChangePriceExTest() { fakes.services.SetLoop(&loop); }

  // Files the orders in the view and returns them in the given order as the selection. Earlier
  // entries stay in the view, and an order with a known name overwrites the old one, which lets
  // table rows reuse the same sequence numbers.
  std::vector<ChangeOrderFacts> Book(std::initializer_list<ChangeOrderFacts> orders) {
    std::vector<ChangeOrderFacts> selection;
    for (const ChangeOrderFacts &o : orders) {
      view.orders[o.name] = o;
      selection.push_back(o);
    }
    return selection;
  }
  plat::FakeSurface &Open(std::vector<ChangeOrderFacts> selection) {
    // The selection is moved into the window, so a test that needs an order later must take it
    // from view.orders or keep its own copy.
    EXPECT_TRUE(CChangePriceEx::Open(fakes.services, view, std::move(selection), 0));
    plat::FakeSurface *surface = fakes.dialogs.OpenSurface(CChangePriceEx::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // Looks the surface up again on each call instead of keeping a pointer, so the answer follows
  // the window as it closes and reopens.
  bool IsOpen() const { return fakes.dialogs.OpenSurface(CChangePriceEx::kIdd) != nullptr; }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  PriceExTestView view;
};

TEST_F(ChangePriceExTest, TwentyOrdersMoveByTheModifierOfTheirSide) {
  struct Case {
    const char *name;
    bool upDown;
    int toggle;
    const char *cents;
    const char *percent;
    std::string buyPrice;
    std::string sellPrice;
  };
  const Case cases[] = {
      {"more by 5 cents", false, CChangePriceEx::kMore, "5", "0", "10.05", "19.95"},
      {"less by 5 cents", false, CChangePriceEx::kLess, "5", "0", "9.95", "20.05"},
      {"up by 5 cents", true, CChangePriceEx::kMore, "5", "0", "10.05", "20.05"},
      {"more by 1 percent", false, CChangePriceEx::kMore, "0", "1", "10.10", "19.80"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.upDown = c.upDown;
    view.sent.clear();
    std::vector<ChangeOrderFacts> selection;
    // Ten buys at 10 come first, then ten sells at 20, so the first and the last send show both
    // sides. More by 5 cents gives 10.05 and 19.95; Up gives 10.05 and 20.05; More by 1 percent
    // gives 10.10 and 19.80.
    for (int i = 1; i <= 20; ++i)
      selection.push_back(i <= 10 ? PriceExOrder(i, "Buy", "10") : PriceExOrder(i, "Sell", "20"));
    for (const ChangeOrderFacts &o : selection)
      view.orders[o.name] = o;
    plat::FakeSurface &s = Open(selection);
    // Several orders: no order facts, no reference chosen, one symbol so
    // the price shows.
    EXPECT_FALSE(s.IsVisible(CChangePriceEx::kBranchSeq));
    EXPECT_TRUE(s.IsVisible(CChangePriceEx::kPrice));
    EXPECT_FALSE(s.IsEnabled(CChangePriceEx::kMore));
    EXPECT_EQ(s.GetText(CChangePriceEx::kMore), c.upDown ? "Up" : "More");
    // A reference has to be chosen before the toggle is clicked, because with several orders the
    // modifiers start out disabled.
    s.Click(CChangePriceEx::kOrderPrice);
    s.Click(c.toggle);
    s.SetText(CChangePriceEx::kCents, c.cents);
    s.SetText(CChangePriceEx::kPercent, c.percent);
    s.Click(plat::kIdOk);
    EXPECT_FALSE(IsOpen());
    // A fatal check, since front() and back() below need a list that isn't empty.
    ASSERT_EQ(view.sent.size(), 20u);
    EXPECT_EQ(view.sent.front(), "A7K-BR1-1@" + c.buyPrice);
    EXPECT_EQ(view.sent.back(), "A7K-BR1-20@" + c.sellPrice);
    // "Confirm Each Order" is off unless checked.
    EXPECT_EQ(view.confirms, 0);
  }
}

TEST_F(ChangePriceExTest, RefusalsLeaveTheWindowOpenAndSendNothing) {
  struct Case {
    const char *name;
    int orders;
    bool toggle;
    std::string refusal;
  };
  const Case cases[] = {
      {"a modifier without an amount", 2, true, "Please enter cents or percent for Aggressiveness."},
      {"several orders, no price, no modifier", 2, false,
       "You have not changed the price!  Select 'More' or 'Less' for Aggressiveness and specify an amount."},
      {"one order at its own price", 1, false, "You have not changed the price!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The prompt is shared by all rows; without this, last() could still show the previous row's
    // refusal.
    fakes.prompt.Clear();
    view.sent.clear();
    std::vector<ChangeOrderFacts> selection = Book({PriceExOrder(1, "Buy", "10")});
    // Both variants start with order 1, so the second Book call simply files it again and adds
    // order 2.
    if (c.orders == 2)
      selection = Book({PriceExOrder(1, "Buy", "10"), PriceExOrder(2, "Buy", "10")});
    plat::FakeSurface &s = Open(selection);
    s.Click(CChangePriceEx::kOrderPrice);
    if (c.toggle)
      s.Click(CChangePriceEx::kMore);
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(view.sent.empty());
    // Cancel closes the refused window, so that the next row opens a new one with its own
    // selection.
    s.Click(plat::kIdCancel);
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(ChangePriceExTest, OneOrderOpensOnItsPriceAndSendsTheTypedOneWithItsRelatedOrder) {
  ChangeOrderFacts order = PriceExOrder(7, "Sell", "10 STP");
  order.relatedOrder = "XYZ-3";
  // With one order the "Confirm Each Order" box is hidden and the view's own setting decides,
  // which is why one confirmation is expected below.
  view.confirmSetting = true;
  plat::FakeSurface &s = Open(Book({order}));
  EXPECT_EQ(s.GetCheck(CChangePriceEx::kOrderPrice), plat::kBstChecked);
  EXPECT_EQ(s.GetText(CChangePriceEx::kPrice), "10 STP");
  EXPECT_EQ(s.GetText(CChangePriceEx::kBranchSeq), "A7K-BR1-7");
  EXPECT_TRUE(s.IsVisible(CChangePriceEx::kRelated));
  EXPECT_FALSE(s.IsVisible(CChangePriceEx::kConfirmEach));
  // Typing "MKT" picks the market reference, a price picks the order price.
  s.Type(CChangePriceEx::kPrice, "MKT");
  EXPECT_EQ(s.GetCheck(CChangePriceEx::kMarket), plat::kBstChecked);
  EXPECT_FALSE(s.IsEnabled(CChangePriceEx::kMore));
  s.Type(CChangePriceEx::kPrice, "10.25 STP");
  EXPECT_EQ(s.GetCheck(CChangePriceEx::kOrderPrice), plat::kBstChecked);
  // Replaces the "XYZ-3" that the order came with. The edited value must reach BuildChange, where
  // it shows after the slash.
  s.SetText(CChangePriceEx::kRelated, "ABC-12");
  s.Click(plat::kIdOk);
  EXPECT_EQ(view.built, std::vector<std::string>{"A7K-BR1-7@10.25 STP/ABC-12"});
  EXPECT_EQ(view.confirms, 1);
  EXPECT_EQ(view.sent, std::vector<std::string>{"A7K-BR1-7@10.25 STP"});
  EXPECT_FALSE(IsOpen());
}

TEST_F(ChangePriceExTest, MissingPricesAreAskedSkippedOrSentToTheMarket) {
  struct Case {
    const char *name;
    int choice;
    std::deque<std::string> limits;
    std::vector<std::string> sent;
    bool open;
  };
  const Case cases[] = {
      {"prompted, one skipped", 1, {"skip", "abc", "12.5"}, {"A7K-BR1-1@10", "A7K-BR1-3@12.50"}, false},
      {"sent to the market", 2, {}, {"A7K-BR1-1@10", "A7K-BR1-2@MKT", "A7K-BR1-3@MKT"}, false},
      {"all changes given up", 3, {}, {}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    // Resets the whole script, recorded alerts and labels included, so it has to come before
    // choice and limits are set for the row.
    view.dialogs = {};
    view.dialogs.choice = c.choice;
    view.dialogs.limits = c.limits;
    view.quotes["IBM"] = ChangePriceQuote{.bid = 9.9, .ask = 10.1, .midForBuy = 10, .midForSell = 10};
    // ZERO has a quote but no bid, and NONE has no quote at all. Both count as having no midpoint
    // and share a single alert.
    view.quotes["ZERO"] = ChangePriceQuote{.bid = 0, .ask = 5};
    plat::FakeSurface &s = Open(Book({PriceExOrder(1, "Buy", "9", "IBM"), PriceExOrder(2, "Buy", "4", "ZERO"),
                                      PriceExOrder(3, "Sell", "6", "NONE")}));
    s.Click(CChangePriceEx::kMidpoint);
    s.Click(plat::kIdOk);
    ASSERT_EQ(view.dialogs.alerts.size(), 1u);
    EXPECT_EQ(view.dialogs.alerts[0],
              "Change Price Alert|There are 2 symbols for which I don't have prices...(ZERO, NONE)|Cancel all "
              "changes.");
    // In the first row ZERO is skipped with the first answer. NONE gets "abc", which isn't a
    // price, and is asked again, which explains its two labels; the second answer, 12.5, is sent
    // as "12.50".
    if (c.choice == 1)
      EXPECT_EQ(view.dialogs.labels,
                (std::vector<std::string>{"Midpoint for ZERO", "Midpoint for NONE", "Midpoint for NONE"}));
    EXPECT_EQ(view.sent, c.sent);
    // A skipped stock is not listed as an order that could not change.
    EXPECT_TRUE(fakes.prompt.shown().empty());
    EXPECT_EQ(IsOpen(), c.open);
    if (IsOpen())
      s.Click(plat::kIdCancel);
  }
}

TEST_F(ChangePriceExTest, OrdersThatCannotChangeAreListedFirst) {
  struct Case {
    const char *name;
    std::vector<int> answers;
    std::vector<std::string> sent;
    std::string question;
    bool open;
  };
  // Order 2 has nothing left; order 3, of a side the modifier leaves, stays
  // at its price.
  const Case cases[] = {
      {"yes sends the valid one",
       {plat::kIdYes},
       {"A7K-BR1-1@10.05"},
       "The following 2 orders couldn't be changed due to invalid prices or quantities:\n\nA7K-BR1-2, "
       "A7K-BR1-3\n\nDo you want to continue submitting the 1 valid changed order?",
       false},
      {"no keeps the window", {plat::kIdNo}, {}, "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.sent.clear();
    // Answers are queued before OK is clicked because the question is asked and answered inside
    // that click.
    for (int answer : c.answers)
      fakes.prompt.QueueAnswer(answer);
    ChangeOrderFacts done = PriceExOrder(2, "Buy", "10");
    // No open quantity makes this order unchangeable. The "Cross" order fails for another reason:
    // More doesn't move its side, so its price stays at 10.
    done.leaves = 0;
    plat::FakeSurface &s = Open(Book({PriceExOrder(1, "Buy", "10"), done, PriceExOrder(3, "Cross", "10")}));
    s.Click(CChangePriceEx::kOrderPrice);
    s.Click(CChangePriceEx::kMore);
    s.SetText(CChangePriceEx::kCents, "5");
    s.Click(plat::kIdOk);
    // An empty question in the row means the text isn't compared; the second row is only about the
    // effect of answering No.
    if (!c.question.empty())
      EXPECT_EQ(fakes.prompt.last().text, c.question);
    EXPECT_EQ(view.sent, c.sent);
    EXPECT_EQ(IsOpen(), c.open);
    if (IsOpen())
      s.Click(plat::kIdCancel);
  }
  // None changeable: the warning alone, the window stays.
  fakes.prompt.Clear();
  ChangeOrderFacts done = PriceExOrder(4, "Buy", "10");
  done.leaves = 0;
  plat::FakeSurface &s = Open(Book({done, PriceExOrder(5, "Cross", "10")}));
  s.Click(CChangePriceEx::kOrderPrice);
  s.Click(CChangePriceEx::kMore);
  s.SetText(CChangePriceEx::kCents, "5");
  s.Click(plat::kIdOk);
  // Exactly one prompt proves that the question about continuing isn't added when no valid order
  // is left.
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "The following 2 orders couldn't be changed due to invalid prices or "
                                      "quantities:\n\nA7K-BR1-4, A7K-BR1-5");
  EXPECT_TRUE(IsOpen());
  s.Click(plat::kIdCancel);
}

} // namespace
} // namespace qel
