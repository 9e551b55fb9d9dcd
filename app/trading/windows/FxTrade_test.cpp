/*
 * Drives currency order windows through a fake surface and a station kept in memory, then inspects
 * the requests they hand over and the settings they write. A test stores dealer quotes under a
 * tier symbol, opens a window through the registered kinds, fills its controls and clicks or calls
 * a handler. The window reads the quotes as it opens and again on RefreshQuoteDisplay, so changed
 * quotes need a refresh before they show. The fixture is built anew for each test, but the cases
 * of a table share it and have to clear or destroy what the case before left.
 */
#include "app/trading/windows/FxTrade.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/trading/fx/FxTradeWindowSet.h"
#include "app/trading/windows/FxTradeViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A field of a parsed message; empty when it is absent.
std::string FxTradeTestField(dov::CZovevFIX &message, int tag) {
  // A std::string must not be built from a null pointer, hence the check. An absent field and an
  // empty one look the same to the caller.
  const char *text = message.GetFieldText(tag);
  return text ? text : "";
}

// The station of the tests: answers come from public members that a test fills, and what the
// window does is recorded in others. Symbols are taken as they come, so a test has to store quotes
// under the exact tier symbol it expects.
class FxTradeTestView : public FxTradeView {
public:
  // An unknown pair gets a fresh entry of 0, which is also the interface's answer for a pair
  // without a quote.
  double PairMid(const std::string &pair, const std::string &) override { return mids[pair]; }
  bool Listen(const std::string &symbol, const std::string &, plat::WindowId) override {
    // A set, so listening twice to one symbol counts once, and a single stop removes it.
    listening.insert(symbol);
    return true;
  }
  void StopListening(const std::string &symbol, plat::WindowId) override { listening.erase(symbol); }
  std::vector<DealerQuote> DealerQuotes(const std::string &symbol) override { return dealers[symbol]; }
  // With no quote of the security itself, the prices in these tests can come only from the
  // dealers' quotes.
  std::optional<CurrencySecurityQuote> SecurityQuote(const std::string &) override { return std::nullopt; }
  std::vector<std::string> AccountChoices() override { return {"ACCT1"}; }
  std::string DefaultFxCustomer() override { return "FXCUST"; }
  std::string GetBranch() override { return "AB12"; }
  bool CanTradeEmptyAccount() override { return false; }
  bool IsStartingUp() override { return false; }
  void RememberDisplayMode(int mode) override { remembered = mode; }
  void EnableOrderBar(bool enable) override { orderBar.push_back(enable); }
  // No names or routes are given here, so the ANATFX and ABMOFX the tests expect come from
  // defaults outside this fake.
  CurrencyDealers Dealers() override { return {}; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return confirmAnswer; }
  std::string TraderId() override { return "TR1"; }
  CurrencyOrderIdentity Identity(const std::string &, const std::string &) override {
    return {.trader = {}, .deliverTo = "DOV", .capacity = 'A'};
  }
  bool IsOffFloorOptionsOnly(const std::string &account) override { return account == "OFFFLOOR"; }
  std::string SecurityKey(const NewOrderRequest &request) override {
    // Cuts the symbol at its first space, "EUR/USD CURRENCY" to "EUR/USD"; without a space the
    // whole symbol is the key.
    const std::string symbol = request.GetSymbol();
    return symbol.substr(0, symbol.find(' '));
  }
  int SendMessageToRouter(SendRequest request) override {
    // Kept in the order of sending, so a test finds its second click at index 1.
    sent.push_back(std::move(request));
    return 1;
  }

  std::map<std::string, double> mids;
  std::map<std::string, std::vector<DealerQuote>> dealers;
  std::set<std::string> listening;
  // -1 stands for no call yet, apart from the mode 2 that a test expects.
  int remembered = -1;
  bool confirmAnswer = true;
  // Keeps each call and not just the last state, so a test can also see that the bar was switched
  // exactly once.
  std::vector<bool> orderBar;
  std::vector<SendRequest> sent;
};

// Holds a complete small station: fake window services, the recording view, the set of open
// windows and the kinds that open them.
class FxTradeTest : public ::testing::Test {
protected:
  FxTradeTest() {
    fakes.services.SetLoop(&loop);
    // Confirmation starts switched off, so a click sends without a question; the test of declined
    // sends switches it on for its last case.
    dov::WriteIniInt("FxTrade", "ConfirmOrder", 0);
    // Offered under the interface's type, since the context finds an object by the type it was
    // offered as.
    context.Offer<FxTradeView>(&view);
    context.Offer<CFxTradeVector>(&windows);
    RegisterFxTradeWindow(kinds);
  }
  // Opens a window for the pair, or raises the one already open for it, and returns it from the
  // set. Null means that the kind refused, or that no window of the set has this pair.
  CFxTrade *Open(const std::string &pair) {
    if (!kinds.Open(kFxTradeWindowKind, context, std::string(pair)).opened)
      return nullptr;
    return windows.FindWindowForPair(pair);
  }
  // The cast holds because the context is built on the fake services, whose surfaces are fakes.
  plat::FakeSurface &SurfaceOf(CFxTrade &window) { return static_cast<plat::FakeSurface &>(window.Surface()); }
  // Two dealers' quotes of a tier symbol.
  void Quote(const std::string &symbol, double bidA, double offerA, double bidB, double offerB) {
    // Replaces both dealers' quotes of the symbol; a window sees them at its next refresh. The
    // dealers differ on purpose: the first has a quote id and an offer time with three more
    // digits, the second has an empty id.
    view.dealers[symbol] = {{.name = "NATIXIS",
                             .bid = bidA,
                             .offer = offerA,
                             .valueDate = 20261222,
                             .bidTime = 93015,
                             .offerTime = 93015123,
                             .quoteId = "NQ1"},
                            {.name = "BMO",
                             .bid = bidB,
                             .offer = offerB,
                             .valueDate = 20261222,
                             .bidTime = 93016,
                             .offerTime = 93016,
                             .quoteId = ""}};
  }

  // The order matters: the loop takes the clock of env, and the context takes the services of
  // fakes. Destruction runs upwards, so the set of windows goes while the view and the fakes still
  // exist.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FxTradeTestView view;
  CFxTradeVector windows;
  WindowContext context{fakes.services};
  WindowKinds kinds;
};

// Each side picks its dealer by itself. The bids 1.2345 and 1.2344 give the sell side to dealer A,
// and the offers 1.2350 and 1.2349 give the buy side to dealer B, so two clicks in one window go
// to two routes.
TEST_F(FxTradeTest, SidesShowTheBetterDealerAndSendItsFillOrKillOrder) {
  Quote("EUR/USD_Q5", 1.2345, 1.2350, 1.2344, 1.2349);
  CFxTrade *window = Open("EUR/USD");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = SurfaceOf(*window);
  EXPECT_EQ(s.GetTitle(), "EUR/USD - FX Order");
  EXPECT_EQ(window->SubscribedSymbol(), "EUR/USD_Q5");
  window->RefreshQuoteDisplay();
  // Sell at the higher bid (A), buy at the lower offer (B).
  EXPECT_EQ(s.GetText(CFxTrade::kSellPart1) + s.GetText(CFxTrade::kSellPart2) + s.GetText(CFxTrade::kSellPart3),
            "1.23450");
  // The letter names the dealer and the digits are the time of the side shown: A's bid time 93015
  // reads 9:30:15, and B's offer time 93016 reads 9:30:16.
  EXPECT_EQ(s.GetText(CFxTrade::kSellDealer), "A9:30:15:0");
  EXPECT_EQ(s.GetText(CFxTrade::kBuyDealer), "B9:30:16:0");
  EXPECT_EQ(s.GetText(CFxTrade::kSettle), "12/22/2026");
  s.SetText(CFxTrade::kAccount, "ACCT1");
  s.SetText(CFxTrade::kQuantity, "1000000");
  s.Click(CFxTrade::kSell);
  ASSERT_EQ(view.sent.size(), 1u);
  const SendRequest &sell = view.sent[0];
  EXPECT_EQ(sell.side, "SL");
  EXPECT_EQ(sell.quantity, 1000000);
  EXPECT_EQ(sell.symbol, "EUR/USD");
  EXPECT_EQ(sell.route, "ANATFX");
  EXPECT_DOUBLE_EQ(sell.priceNumber, 1.2345);
  EXPECT_EQ(sell.rateLimitFlag, 1);
  EXPECT_TRUE(sell.creditCheck && sell.limitCheck);
  EXPECT_FALSE(sell.sideCheck || sell.modification);
  // The order text is parsed back, so the checks below see the fields as a receiver would and do
  // not depend on their order in the text.
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  ASSERT_GT(message.Parse(sell.orderText, false), 0) << sell.orderText;
  // In FIX a time in force of 4 means fill or kill.
  EXPECT_STREQ(message.GetFieldText(dov::tag::kTimeInForce), "4");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kOrdType), "F");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kQuoteID), "NQ1");
  // The extra text carries the value date of the dealer's quote, the quantity and the currency the
  // amount was typed in.
  const std::string extra = message.GetCustomerExtra();
  EXPECT_NE(extra.find("SD-20261222"), std::string::npos) << extra;
  EXPECT_NE(extra.find("FQ-1000000"), std::string::npos) << extra;
  EXPECT_NE(extra.find("O-EUR"), std::string::npos) << extra;
  // Dealer B's quote carries no id: none is sent.
  // A click on the price over the button is a click on the button.
  ASSERT_TRUE(window->ControlMouseAt(CFxTrade::kBuyPart2, plat::kWmLButtonDown, 2, 2));
  // The account and quantity typed for the first click still stand, so the second click sends
  // without new entries.
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(view.sent[1].side, "BUY");
  EXPECT_EQ(view.sent[1].route, "ABMOFX");
  dov::CZovevFIX buy(dov::CZovevFIX::kOrder);
  ASSERT_GT(buy.Parse(view.sent[1].orderText, false), 0);
  EXPECT_EQ(FxTradeTestField(buy, dov::tag::kQuoteID), "");
}

// Runs one send for each way the window's entries change side, quantity, price, route or currency.
// The expected numbers follow from the better dealer's price, which is dealer A's in each case
// here.
TEST_F(FxTradeTest, SendsFollowTheEntriesOfTheWindow) {
  struct Case {
    const char *name;
    const char *pair;
    bool flip;
    bool tPlus3;
    const char *routing;
    const char *quantity;
    bool sell;
    const char *side;
    int32_t sent;
    const char *currency;
    double checkPrice;
    const char *route;
  };
  // Flipped, 1234500 dollars at the offer 1.2350 buy 999595.14 euros, cut to 999595. Selling
  // 1000000 dollars for yen at the bid 110.5 is sent as a buy of 110500000 yen, with the price
  // turned into dollars per yen, 1 / 110.5.
  const Case cases[] = {
      {"flipped dollars buy euros", "EUR/USD", true, false, "DEFAULT", "1234500", false, "BUY", 999595, "O-USD", 1.235,
       "ANATFX"},
      {"dollars for yen", "USD/JPY", false, false, "DEFAULT", "1000000", true, "BUY", 110500000, "O-USD", 1 / 110.5,
       "ANATFX"},
      {"a chosen route wins", "EUR/USD", false, false, "RUZA", "1000000", true, "SL", 1000000, "O-EUR", 1.2345, "RUZA"},
      {"value in three days", "EUR/USD", false, true, "DEFAULT", "1000000", true, "SL", 1000000, "Z-W", 1.2345,
       "ANATFX"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The view outlives the case, and the check for exactly one request needs an empty list.
    view.sent.clear();
    view.mids[c.pair] = std::string(c.pair) == "USD/JPY" ? 110.5 : 1.2345;
    // The quotes are stored only under the symbol the window should end up with; listening to
    // another one would leave it without a price.
    const std::string tier = std::string(c.pair) + (c.tPlus3 ? "_Q5_TT+3" : "_Q5");
    if (std::string(c.pair) == "USD/JPY")
      Quote(tier, 110.5, 110.6, 110.4, 110.7);
    else
      Quote(tier, 1.2345, 1.2350, 1.2344, 1.2351);
    CFxTrade *window = Open(c.pair);
    ASSERT_NE(window, nullptr);
    plat::FakeSurface &s = SurfaceOf(*window);
    // No account is typed: the send passes with the one a new window starts with.
    s.SetText(CFxTrade::kQuantity, c.quantity);
    // The check mark is set first and the handler run by hand after it, because the handler reads
    // the state of the box.
    s.SetCheck(CFxTrade::kFlip, c.flip ? plat::kBstChecked : plat::kBstUnchecked);
    window->OnFlip();
    if (c.tPlus3) {
      s.SetCheck(CFxTrade::kTPlus3, plat::kBstChecked);
      window->OnTPlus3();
    }
    // Checked before the refresh, so a wrong symbol shows up here and not as a missing price
    // later.
    EXPECT_EQ(window->SubscribedSymbol(), tier);
    s.SelectString(CFxTrade::kRouting, c.routing);
    window->RefreshQuoteDisplay();
    s.Click(c.sell ? CFxTrade::kSell : CFxTrade::kBuy);
    ASSERT_EQ(view.sent.size(), 1u);
    const SendRequest &sent = view.sent[0];
    EXPECT_EQ(sent.side, c.side);
    EXPECT_EQ(sent.quantity, c.sent);
    EXPECT_EQ(sent.route, c.route);
    EXPECT_DOUBLE_EQ(sent.priceNumber, c.checkPrice);
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    ASSERT_GT(message.Parse(sent.orderText, false), 0);
    EXPECT_NE(message.GetCustomerExtra().find(c.currency), std::string::npos) << message.GetCustomerExtra();
    EXPECT_EQ(FxTradeTestField(message, dov::tag::kSettlementText), c.tPlus3 ? "T+3" : "");
    // Three cases use EUR/USD. A window left open would be raised by the next case, with its flip,
    // route and value date still set.
    window->DestroyWindow();
  }
}

// Each case has one obstacle and is otherwise complete, so the message shown names the check that
// stopped it. The last case passes the checks and is stopped by the answer to the confirmation.
TEST_F(FxTradeTest, RefusedOrDeclinedSendsSendNothing) {
  struct Case {
    const char *name;
    const char *account;
    const char *quantity;
    bool quoted;
    bool confirm;
    const char *box;
  };
  // "1e" begins like a number but is none. The declined confirmation has an empty box text, since
  // saying no is not an error and shows no message.
  const Case cases[] = {
      {"no quote", "ACCT1", "1000000", false, false, "Specify a price."},
      {"no number", "ACCT1", "1e", true, false, "Specify a quantity."},
      {"account with a point", "AC.1", "1000000", true, false,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
      {"off-floor account", "OFFFLOOR", "1000000", true, false,
       "This customer account is only authorized\nto send Options orders in the off-floor account."},
      {"confirmation declined", "ACCT1", "1000000", true, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Messages of the case before would spoil the count of exactly one; the quotes are cleared for
    // the same reason, so that the unquoted case would hold at any place in the table.
    fakes.prompt.Clear();
    view.dealers.clear();
    if (c.quoted)
      Quote("EUR/USD_Q5", 1.2345, 1.2350, 1.2344, 1.2351);
    // The view answers no in each case, but it matters only where this setting turns the
    // confirmation on.
    dov::WriteIniInt("FxTrade", "ConfirmOrder", c.confirm ? 1 : 0);
    view.confirmAnswer = false;
    CFxTrade *window = Open("EUR/USD");
    ASSERT_NE(window, nullptr);
    plat::FakeSurface &s = SurfaceOf(*window);
    window->RefreshQuoteDisplay();
    s.SetText(CFxTrade::kAccount, c.account);
    s.SetText(CFxTrade::kQuantity, c.quantity);
    s.Click(CFxTrade::kSell);
    EXPECT_TRUE(view.sent.empty());
    if (*c.box) {
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text, c.box);
    } else {
      EXPECT_TRUE(fakes.prompt.shown().empty());
    }
    window->DestroyWindow();
  }
}

// The tier changes at 1100000 of the pair's first currency, and the test stands on both sides of
// that line.
TEST_F(FxTradeTest, TheAmountAndValueDatePickTheQuoteSymbol) {
  view.mids["EUR/USD"] = 1.1;
  CFxTrade *window = Open("EUR/USD");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = SurfaceOf(*window);
  // 1099999 euros stay in _Q5 and 1100000 move to _Q6. Flipped, the same 1100000 are dollars, at
  // the mid of 1.1 about 1000000 euros, and so fall back to _Q5.
  const struct {
    const char *quantity;
    bool flip;
    const char *symbol;
  } cases[] = {{"1099999", false, "EUR/USD_Q5"}, {"1100000", false, "EUR/USD_Q6"}, {"1100000", true, "EUR/USD_Q5"}};
  for (const auto &c : cases) {
    s.SetText(CFxTrade::kQuantity, c.quantity);
    s.SetCheck(CFxTrade::kFlip, c.flip ? plat::kBstChecked : plat::kBstUnchecked);
    // Run in the unflipped cases too: SetText alone changes just the box, and the handler makes
    // the window choose its symbol again.
    window->OnFlip();
    EXPECT_EQ(window->SubscribedSymbol(), c.symbol) << c.quantity << (c.flip ? " flipped" : "");
    // The whole set is compared, so a former symbol that was not given up fails the test as well.
    EXPECT_EQ(view.listening, std::set<std::string>{c.symbol});
  }
  // Dealer B quotes for value in three days: the box is checked and the
  // window listens to the T+3 symbol.
  window->RunMenuCommand(CFxTrade::kCmdDisplayB);
  EXPECT_EQ(s.GetCheck(CFxTrade::kTPlus3), plat::kBstChecked);
  // The tier of the last case, _Q5, is kept, and the value date adds its suffix to it.
  EXPECT_EQ(window->SubscribedSymbol(), "EUR/USD_Q5_TT+3");
  // The mode goes to two places: the station remembers it for the next window, and the setting is
  // written to the ini file.
  EXPECT_EQ(view.remembered, 2);
  EXPECT_EQ(dov::GetIniInt("FxTrade", "FxExchange", 0), 2);
}

// A step up changes the first digit by one, 100000 to 200000, and moves the focus into the
// quantity box.
TEST_F(FxTradeTest, TheQuantitySpinStepsTheLeadingDigit) {
  CFxTrade *window = Open("EUR/USD");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = SurfaceOf(*window);
  EXPECT_EQ(s.GetText(CFxTrade::kQuantity), "100000");
  s.Spin(CFxTrade::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(CFxTrade::kQuantity), "200000");
  EXPECT_EQ(s.GetFocus(), CFxTrade::kQuantity);
  // An amount with decimals steps by a hundredth instead: 2500.50 becomes 2500.49.
  s.SetText(CFxTrade::kQuantity, "2500.50");
  s.Spin(CFxTrade::kQuantitySpin, false);
  EXPECT_EQ(s.GetText(CFxTrade::kQuantity), "2500.49");
}

// A step across the size tiers' line subscribes the other tier at once,
// with the focus still in the quantity box; a step that changes nothing
// keeps the subscription.
TEST_F(FxTradeTest, AQuantityStepAcrossTheTiersSubscribesTheOtherTierAtOnce) {
  view.mids["EUR/USD"] = 1.1;
  CFxTrade *window = Open("EUR/USD");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = SurfaceOf(*window);
  s.SetText(CFxTrade::kQuantity, "1000000");
  // Leaving the box makes the typed amount count, so the steps below start from a known tier.
  s.LeaveFocus(CFxTrade::kQuantity);
  ASSERT_EQ(window->SubscribedSymbol(), "EUR/USD_Q5");
  // 1000000 lies below the line between the tiers and 2000000 above it, so each step crosses it.
  // Going up, down and up again also shows that a tier can be taken up a second time.
  const struct {
    bool up;
    const char *quantity;
    const char *symbol;
  } steps[] = {{true, "2000000", "EUR/USD_Q6"}, {false, "1000000", "EUR/USD_Q5"}, {true, "2000000", "EUR/USD_Q6"}};
  for (const auto &step : steps) {
    s.Spin(CFxTrade::kQuantitySpin, step.up);
    EXPECT_EQ(s.GetText(CFxTrade::kQuantity), step.quantity);
    EXPECT_EQ(s.GetFocus(), CFxTrade::kQuantity);
    EXPECT_EQ(window->SubscribedSymbol(), step.symbol) << step.quantity;
    EXPECT_EQ(view.listening, std::set<std::string>{step.symbol});
  }
  // The text is left as typed and the symbol stays at _Q6, where the last step put it.
  s.SetText(CFxTrade::kQuantity, "abc");
  s.Spin(CFxTrade::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(CFxTrade::kQuantity), "abc") << "no amount: no step";
  EXPECT_EQ(window->SubscribedSymbol(), "EUR/USD_Q6");
}

// A tick compares a side's price with the one shown before it, whichever dealer it comes from.
TEST_F(FxTradeTest, TicksFollowTheSidesPrices) {
  Quote("EUR/USD_Q5", 1.2345, 1.2350, 1.2344, 1.2351);
  CFxTrade *window = Open("EUR/USD");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = SurfaceOf(*window);
  // The window shows its first quote as it opens, without a tick picture.
  EXPECT_EQ(s.GetText(CFxTrade::kSellPart2), "45");
  EXPECT_EQ(s.GetText(CFxTrade::kSellTick), "");
  // The best bid rises from 1.2345 to 1.2346. The best offer falls from dealer A's 1.2350 to
  // dealer B's 1.2349, so the buy side ticks down although A's own offer did not move.
  Quote("EUR/USD_Q5", 1.2346, 1.2350, 1.2344, 1.2349);
  window->RefreshQuoteDisplay();
  EXPECT_EQ(s.GetText(CFxTrade::kSellTick), CFxTrade::kTickUp);
  EXPECT_EQ(s.GetText(CFxTrade::kBuyTick), CFxTrade::kTickDown);
  // A refresh with unchanged quotes counts as a comparison too and replaces the up picture.
  window->RefreshQuoteDisplay();
  EXPECT_EQ(s.GetText(CFxTrade::kSellTick), CFxTrade::kTickSame);
}

// Follows the window keys and their saved entries through opening, cancelling, filling the set and
// closing down.
TEST_F(FxTradeTest, TheSetKeysRaisesAndKeepsItsEntries) {
  CFxTrade *first = Open("EUR/USD");
  ASSERT_NE(first, nullptr);
  // The same pointer comes back: a pair that is already open gets no second window and uses up no
  // key.
  EXPECT_EQ(Open("EUR/USD"), first);
  CFxTrade *second = Open("USD/JPY");
  CFxTrade *third = Open("GBP/USD");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  // The entry is four numbers followed by the pair, stored as soon as the window is open.
  EXPECT_EQ(dov::GetIniString("FxTrade", "Window1", ""), "0,0,0,0,USD/JPY,");
  // Cancel forgets the entry and frees the key for the next window.
  SurfaceOf(*second).Click(plat::kIdCancel);
  EXPECT_EQ(dov::GetIniString("FxTrade", "Window1", ""), "");
  EXPECT_EQ(view.orderBar, std::vector<bool>{true});
  // The freed key is offered again although Window2 is still in use, so the keys need not follow
  // the order of opening.
  EXPECT_EQ(windows.GetFreeWindowKey(), "Window1");
  // A window opened without a pair takes the last one chosen.
  ASSERT_TRUE(kinds.Open(kFxTradeWindowKind, context, std::string()).opened);
  // The new window takes over the freed key and the pair of the third window, the last one chosen.
  // Two windows can thus show GBP/USD when no pair was asked for.
  CFxTrade *fourth = windows.Find("Window1");
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->Key(), "Window1");
  EXPECT_EQ(fourth->Pair(), "GBP/USD");
  // The loop relies on a new window for each opening. With a real pair the window already open
  // would be raised, and the count would stop growing.
  while (windows.Windows().size() < static_cast<size_t>(kFxTradeMaxWindows))
    ASSERT_TRUE(kinds.Open(kFxTradeWindowKind, context, std::string("NOT/APAIR")).opened);
  EXPECT_FALSE(kinds.Open(kFxTradeWindowKind, context, std::string("USD/CAD")).opened);
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of FX Order Windows are currently displayed.");
  // The station's end keeps the entries of windows with a pair only.
  first->ResetWindow(true, true, true);
  // The first window has lost its pair by the reset, so its entry ends up empty, while Window2
  // keeps GBP/USD for the next start. Cancel, in contrast, drops an entry that has a pair.
  windows.CloseAll();
  EXPECT_EQ(dov::GetIniString("FxTrade", "Window0", ""), "");
  EXPECT_EQ(dov::GetIniString("FxTrade", "Window2", ""), "0,0,0,0,GBP/USD,");
}

// Opens windows the two other ways: from a saved layout entry with its key, and from an order
// whose values fill a window already open.
TEST_F(FxTradeTest, LayoutAndOrdersOpenTheirWindows) {
  OrderBarEntry entry;
  entry.pos = {.left = 10, .top = 20, .right = 300, .bottom = 200};
  entry.text = "USD/JPY";
  entry.valid = true;
  ASSERT_TRUE(
      kinds.Open(kFxTradeLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = "Window3", .entry = entry}).opened);
  // The window takes the key of its entry, Window3, though no other window is open and lower keys
  // are free.
  CFxTrade *restored = windows.Find("Window3");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Pair(), "USD/JPY");
  // The same key once only; an unknown key never.
  EXPECT_FALSE(
      kinds.Open(kFxTradeLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = "Window3", .entry = entry}).opened);
  EXPECT_FALSE(
      kinds.Open(kFxTradeLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = "Window20", .entry = entry}).opened);

  // A flipped dollar order of yen: the dollars typed are the order's amount.
  const FxTradeFill fill{.account = "ACCT1",
                         .fromOrder = true,
                         .enteredQuantity = 1000000,
                         .tPlus3 = true,
                         .symbol = "USD/JPY",
                         .quantity = 1000000,
                         .route = "ABMOFX",
                         .branch = "XY99"};
  // The pair comes with the suffix " CURRENCY" and still finds the restored window, so the checks
  // below read that window's surface.
  ASSERT_TRUE(kinds.Open(kFxTradeWindowKind, context, FxTradeRequest{.pair = "USD/JPY CURRENCY", .fill = fill}).opened);
  plat::FakeSurface &s = SurfaceOf(*restored);
  // The entered quantity equals the order's quantity, which marks the flip. Unflipped, 1000000
  // dollars would have been sent as a converted amount of yen, as in the table of sends above.
  EXPECT_EQ(s.GetCheck(CFxTrade::kFlip), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(CFxTrade::kTPlus3), plat::kBstChecked);
  // The route ABMOFX belongs to dealer B, so it selects that dealer's display mode, and the
  // routing box stays at DEFAULT instead of naming a chosen route.
  EXPECT_EQ(restored->DisplayMode(), 2);
  EXPECT_EQ(s.GetText(CFxTrade::kRouting), "DEFAULT");
  EXPECT_EQ(s.GetText(CFxTrade::kAccount), "ACCT1");
  // The branch of the order replaces the station's own, AB12.
  EXPECT_EQ(s.GetText(CFxTrade::kBranch), "XY99");
  EXPECT_EQ(restored->SubscribedSymbol(), "USD/JPY_Q5_TT+3");
}

} // namespace
} // namespace qel
