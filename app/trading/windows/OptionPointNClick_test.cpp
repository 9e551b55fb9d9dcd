// The option chain window on a fake surface over a feed in memory: an
// underlying entered builds its chain and writes the window's line, the same
// underlying again changes nothing, an empty one lets go, notices share the
// half-second rule across windows, the rows near the page stay subscribed,
// a double click picks a series, stepping by strike and expiry, the layout
// line restores its choices, and the window limit.
#include "app/trading/windows/OptionPointNClick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/testing/FakeOptionOrderTicketView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OptionPointNClickFakeView final : public OptionPointNClickView {
public:
  const OptionChainFeedView &ChainFeed() override { return feed; }
  ExpiryClassification &ExpiryClasses() override { return classes; }
  std::string QuoteLine(const std::string &symbol) override { return symbol + " 101.00"; }
  void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId) override {
    calls.push_back("sub " + symbol + " " + key);
  }
  void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId, bool lastWindow) override {
    calls.push_back((lastWindow ? "unsub " : "keep ") + symbol + " " + key);
  }
  void SubscribeOptions(const std::vector<std::string> &symbols, const std::string &, plat::WindowId,
                        bool subscribe) override {
    for (const std::string &symbol : symbols)
      if (subscribe)
        options.insert(symbol);
      else
        options.erase(symbol);
  }
  std::array<plat::ColorRef, 12> RowColours() override { return colours; }
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : "ACCT1"; }

  FakeOptionChainFeed feed;
  ExpiryClassification classes;
  std::vector<std::string> calls;
  std::set<std::string> options;
  std::array<plat::ColorRef, 12> colours{};
};

// The sweep's station: ids from a list, notices kept, an exchange letter's
// route "R" + letter ("RX" has none).
class OptionPointNClickFakeSweeps final : public OptionPointNClickSweeps {
public:
  std::string MakeSweepId() override {
    if (ids.empty())
      return {};
    std::string id = ids.front();
    ids.erase(ids.begin());
    return id;
  }
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &) override {
    notices.push_back(symbol + ": " + text);
  }
  std::string RouteForExchange(const std::string &letter, const std::string &) override {
    return letter == "X" ? "" : "R" + letter;
  }
  std::vector<std::string> ids{"DAAA", "DAAB"};
  std::vector<std::string> notices;
};

class OptionPointNClickTest : public ::testing::Test {
protected:
  OptionPointNClickTest() {
    fakes.services.SetLoop(&loop);
    view.feed.underlyings["IBM"] = {.last = 101, .bid = 100.9, .ask = 101.1};
    for (int month : {3, 4})
      for (double strike : {90.0, 95.0, 100.0, 101.0, 105.0, 110.0, 115.0}) {
        const std::string text = FormatChainStrikeText(strike);
        for (bool call : {true, false}) {
          OptionChainQuote &q = view.feed.AddSeries("IBM", "IBM", call, 20, month, 26, strike, text.c_str());
          q.bid = call ? 2.5 : 1.5;
          q.ask = q.bid + 0.1;
          q.openInterest = 50;
          q.exchanges = {{.exchange = "CBOE", .bid = q.bid, .bidSize = 5, .ask = q.ask, .askSize = 6},
                         {.exchange = "ISE", .bid = q.bid - 0.05, .bidSize = 7, .ask = q.ask, .askSize = 8}};
        }
      }
    dov::WriteIniString("OptionPointNClick", "DefaultRange", "2");
    context.Offer<OptionPointNClickView>(&view).Offer<COptionPointNClickVector>(&set);
    context.Offer<OptionOrderTicketView>(&orders);
    set.SetSweeps(&sweeps);
    RegisterOptionPointNClickWindow(kinds);
  }
  ~OptionPointNClickTest() override { set.CloseAll(); }

  COptionPointNClick *Open(const std::string &symbol, const std::string &series = "") {
    const size_t before = set.size();
    kinds.Open(COptionPointNClick::kKind, context, {.argument = symbol, .input = series});
    return set.size() > before ? set.Windows().back() : nullptr;
  }
  plat::FakeSurface &SurfaceOf(COptionPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  static std::string Line(const std::string &key) { return dov::GetIniString("OptionPointNClick", key, "?"); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }
  static std::vector<std::string> Series(const COptionPointNClick &w) {
    std::vector<std::string> out;
    for (size_t i = 0; i < w.Model().Rows().size(); ++i)
      out.push_back(w.Model().Rows().At(static_cast<int64_t>(i))->series);
    return out;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  OptionPointNClickFakeView view;
  FakeOptionOrderTicketView orders;
  OptionPointNClickFakeSweeps sweeps;
  COptionPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(OptionPointNClickTest, AnUnderlyingShowsItsChainAndIsSavedUnderTheWindowKey) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Key(), "Window0");
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(view.calls, (std::vector<std::string>{"sub IBM Window0"}));
  // Two strikes each side of 101 by "DefaultRange", two expiries.
  EXPECT_EQ(Series(*w).size(), 10u);
  EXPECT_EQ(Series(*w).front(), "IBM 20MAR26 95");
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuoteLine), "IBM 101.00");
  EXPECT_EQ(s.GetTitle(), "IBM");
  EXPECT_EQ(w->ChainList().CellText(0, 3), "2.50");
  const OptionPointNClickEntry line = ParseOptionPointNClickEntry(Line("Window0"));
  EXPECT_EQ(line.symbol, "IBM");
  EXPECT_EQ(line.field7, 2);
  EXPECT_EQ(line.field8, 2);

  // The same underlying, with blanks around it: nothing changes.
  w->EnterSymbol("  IBM ");
  EXPECT_EQ(view.calls.size(), 1u);
  EXPECT_EQ(s.GetText(COptionPointNClick::kSymbol), "IBM");

  // An empty underlying lets go and leaves the window empty.
  w->EnterSymbol("");
  EXPECT_EQ(view.calls.back(), "unsub IBM Window0");
  EXPECT_EQ(w->Model().Rows().size(), 0u);
  EXPECT_TRUE(view.options.empty());
}

TEST_F(OptionPointNClickTest, OnlyRowsNearThePageStaySubscribed) {
  dov::WriteIniString("OptionPointNClick", "DefaultRange", "-1");
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Model().Rows().size(), 14u);
  auto &list = const_cast<OptionChainListSource &>(w->ChainList());
  list.OnPageShown(0, 2); // rows 0 to 3: the page and one page below
  EXPECT_EQ(view.options.size(), 8u);
  EXPECT_TRUE(view.options.contains("IBM_CALL_20MAR26_90"));
  list.OnPageShown(10, 2); // rows 8 to 13
  EXPECT_FALSE(view.options.contains("IBM_CALL_20MAR26_90"));
  EXPECT_TRUE(view.options.contains(w->Model().Rows().At(13)->putSymbol));
  EXPECT_EQ(view.options.size(), 12u);

  // A second window on the underlying: scrolling no longer lets go.
  COptionPointNClick *other = Open("IBM");
  ASSERT_NE(other, nullptr);
  list.OnPageShown(0, 2);
  EXPECT_TRUE(view.options.contains(w->Model().Rows().At(13)->putSymbol));
  other->Close();
  EXPECT_EQ(view.calls.back(), "keep IBM Window1");
}

TEST_F(OptionPointNClickTest, NoticesShareTheHalfSecondRule) {
  COptionPointNClick *a = Open("IBM");
  COptionPointNClick *b = Open("IBM");
  ASSERT_TRUE(a && b);
  loop.AdvanceMs(1000);
  a->OnQuoteChange();
  EXPECT_FALSE(a->RefreshPending());
  b->OnQuoteChange();
  EXPECT_TRUE(b->RefreshPending()); // within half a second of a's rebuild
  view.feed.quotes["IBM_CALL_20MAR26_95"].bid = 3.75;
  loop.AdvanceMs(700); // the next timer work
  EXPECT_FALSE(b->RefreshPending());
  EXPECT_EQ(b->ChainList().CellText(0, 3), "3.75");
}

TEST_F(OptionPointNClickTest, ADoubleClickPicksTheSeriesSideAndPrice) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  auto &list = const_cast<OptionChainListSource &>(w->ChainList());
  list.OnRowDoubleClick(1, 3, false); // the call bid of IBM 20MAR26 100
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(w->CallPut(), "CALL");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(s.GetText(COptionPointNClick::kSeriesShown), "IBM 20MAR26 100");
  EXPECT_EQ(w->Model().ExchangeRows().size(), 2u);
  list.OnRowDoubleClick(1, 17, false); // the put ask: buy
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 1);
  list.OnRowDoubleClick(1, 13, false); // the series column resets
  EXPECT_EQ(w->OptionSymbol(), "");
  EXPECT_EQ(s.GetText(COptionPointNClick::kCallPut), "C/P");
  list.OnRowDoubleClick(99, 3, false); // past the rows: nothing
  EXPECT_EQ(w->OptionSymbol(), "");
}

TEST_F(OptionPointNClickTest, ALoadedOrderFillsTheTicketAndItSendsAsLoaded) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  w->LoadOrder(
      {.optionSymbol = "IBM_PUT_20MAR26_100", .side = '1', .quantity = 7, .priceText = "1.55", .account = "ACC9"});
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 1);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 0);
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "1.55");
  EXPECT_EQ(w->Account(), "ACC9");
  // An order without an account leaves the window's; a sell side checks
  // sell alone.
  w->LoadOrder(
      {.optionSymbol = "IBM_CALL_20MAR26_100", .side = '2', .quantity = 3, .priceText = "2.50", .account = ""});
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 0);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(w->Account(), "ACC9");
  s.Click(COptionPointNClick::kSend);
  ASSERT_EQ(orders.sent.size(), 1u);
}

TEST_F(OptionPointNClickTest, StepsByStrikeAndExpiryAndKeepsASelectedStrikeOutsideTheRange) {
  COptionPointNClick *w = Open("IBM", "IBM_PUT_20MAR26_90");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Series(*w).front(), "IBM 20MAR26 90"); // outside the range, kept for the selection
  EXPECT_EQ(w->CallPut(), "PUT");
  EXPECT_TRUE(w->StepStrike(1));
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_95");
  EXPECT_TRUE(w->StepExpiry(1));
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20APR26_95");
  EXPECT_FALSE(w->StepExpiry(1)); // the last expiry
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20APR26_95");
  w->SetOptionSymbol("IBM_20MAR26_100"); // neither marker: a put
  EXPECT_EQ(w->CallPut(), "PUT");
}

TEST_F(OptionPointNClickTest, ARestoredLineComesBackWithItsChoices) {
  OptionPointNClickEntry entry = ParseOptionPointNClickEntry("10,20,900,600,2,IBM,1,-1,1,1,0,1,0,L7,0,0,0,1,0");
  ASSERT_TRUE(entry.valid);
  ASSERT_TRUE(kinds.Open(COptionPointNClick::kKind, context, {.argument = "Window3", .input = entry}).opened);
  COptionPointNClick *w = set.FindByKey("Window3");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Model().Settings().sort, OptionChainSort::kByStrike);
  EXPECT_EQ(w->Model().Settings().rangeUp, 1);
  EXPECT_EQ(w->Model().Settings().rangeDown, -1);
  EXPECT_TRUE(w->Model().Settings().bestOnly);
  EXPECT_EQ(SurfaceOf(*w).GetTitle(), "IBM - Linked ID L7");
  const OptionPointNClickEntry saved = w->LayoutEntry();
  EXPECT_EQ(saved.field, entry.field);
  EXPECT_EQ(saved.linkId, "L7");
  // The same key again opens nothing.
  EXPECT_FALSE(kinds.Open(COptionPointNClick::kKind, context, {.argument = "Window3", .input = entry}).opened);
}

TEST_F(OptionPointNClickTest, TheOptionFeedRenewedSubscribesEveryWindowAgain) {
  ASSERT_NE(Open("IBM"), nullptr);
  ASSERT_NE(Open("MSFT"), nullptr);
  view.calls.clear();
  kinds.Notify(COptionPointNClick::kKind, context, WindowNote::kOptionQuotesRenewed);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"unsub IBM Window0", "sub IBM Window0", "unsub MSFT Window1",
                                                  "sub MSFT Window1"}));
  // A new colour scheme reaches the rows of every window.
  view.colours.fill(0x123456);
  set.LoadColorSchemes();
  EXPECT_EQ(set.Windows()[0]->ChainList().CellLookOf(0, 3).back, 0x123456u);
}

TEST_F(OptionPointNClickTest, TheWindowLimit) {
  const struct {
    const char *halt, *expire;
    int limit;
  } cases[] = {{"0", "5", 5}, {"0", "12", 10}, {"1", "8", 2}, {"0", "0", 0}, {"0", "-3", 5}, {"0", "x", 5}};
  for (const auto &c : cases) {
    dov::WriteIniString("OptionPointNClick", "Halt", c.halt);
    dov::WriteIniString("OptionPointNClick", "Expire", c.expire);
    EXPECT_EQ(GetMaxOptionPointNClickWindows(), c.limit) << c.halt << " " << c.expire;
  }
  dov::WriteIniString("OptionPointNClick", "Halt", "0");
  dov::WriteIniString("OptionPointNClick", "Expire", "2");
  ASSERT_NE(Open("IBM"), nullptr);
  COptionPointNClick *second = Open("IBM");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Open("IBM"), nullptr);
  second->Close();
  COptionPointNClick *again = Open("");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Key(), "Window1");
}

// A sell of 10 IBM March 100 calls at the bid, picked from the chain.
TEST_F(OptionPointNClickTest, ACellPickSendsTheOrderWithItsItemsAndFlags) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  // Cleared at the start: the initial quantity, the route DEFAULT, open by
  // "OptionOpenClose".
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "10");
  EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), "DEFAULT");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kOpen), 1);
  auto &list = const_cast<OptionChainListSource &>(w->ChainList());
  list.OnRowDoubleClick(1, 3, false);
  s.Click(COptionPointNClick::kUncovered);
  s.Type(COptionPointNClick::kDescr, "note");
  s.Click(COptionPointNClick::kSend);
  ASSERT_EQ(orders.sent.size(), 1u) << ::testing::PrintToString(Boxes());
  NewOrderRequest &order = orders.sent[0];
  EXPECT_EQ(orders.routes[0], "XCBO");
  EXPECT_EQ(order.GetSideText(), "SL");
  EXPECT_EQ(order.GetQuantity(), 10);
  EXPECT_EQ(order.GetSymbol(), "IBM");
  EXPECT_EQ(order.GetStrike(), 100);
  EXPECT_EQ(order.GetLimitPrice(), 2.5);
  EXPECT_EQ(order.GetOpenClose(), 'O');
  EXPECT_EQ(order.GetCustomer(), "OPTACC");
  EXPECT_TRUE(order.HasFlag(kReqCall));
  EXPECT_TRUE(order.HasFlag(kReqUncovered));
  EXPECT_FALSE(order.HasFlag(kReqCovered));
  const std::string items = " " + order.GetOtherItems() + " ";
  EXPECT_NE(items.find(" NOTE "), std::string::npos) << items;
  EXPECT_NE(items.find(" OD-20 "), std::string::npos) << items;
  // The ticket keeps its fields after a send.
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.50");

  // A confirmation the trader declines sends nothing.
  orders.confirm = false;
  s.Click(COptionPointNClick::kSend);
  EXPECT_EQ(orders.sent.size(), 1u);
}

TEST_F(OptionPointNClickTest, SendRefusesABadTicketAndSendsNothing) {
  const struct {
    const char *name;
    void (*change)(COptionPointNClick &, plat::FakeSurface &);
    const char *box;
    int focus; // 0: not checked
  } cases[] = {
      {"no side", [](COptionPointNClick &w, plat::FakeSurface &) { w.SetTicketSide(0); }, "Missing Instruction.", 0},
      {"cleared",
       [](COptionPointNClick &w, plat::FakeSurface &s) {
         w.OnClear();
         s.Click(COptionPointNClick::kBuy);
       },
       "Missing Call/Put Indicator.", 0},
      {"the series left the chain",
       [](COptionPointNClick &, plat::FakeSurface &s) { s.Click(COptionPointNClick::kMonthly); },
       "Missing Series in List.", 0},
      {"quantity 0", [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kQuantity, "0"); },
       "Bad Quantity.", COptionPointNClick::kQuantity},
      {"no price", [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kPrice, " "); },
       "Missing Price.", COptionPointNClick::kPrice},
      {"three decimals",
       [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kPrice, "1.255"); },
       "Please limit price to 2 decimal places.", 0},
      {"CAB and a price",
       [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kPrice, "CAB 1.00"); },
       "Nothing else is allowed with CAB", COptionPointNClick::kPrice},
      {"neither open nor close",
       [](COptionPointNClick &, plat::FakeSurface &s) { s.SetCheck(COptionPointNClick::kOpen, 0); },
       "Missing Open/Close.", 0},
      {"a bad branch", [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kBranch, "AB-1"); },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", COptionPointNClick::kBranch},
      {"a bad account",
       [](COptionPointNClick &, plat::FakeSurface &s) { s.Type(COptionPointNClick::kAccount, "ACC 1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       COptionPointNClick::kAccount},
      {"good for no time",
       [](COptionPointNClick &, plat::FakeSurface &s) {
         s.Choose(COptionPointNClick::kTif, s.SelectString(COptionPointNClick::kTif, "GFT"));
         s.Type(COptionPointNClick::kMinutes, "");
         s.Type(COptionPointNClick::kSeconds, "");
       },
       "Specify a 'Good For Time'.", COptionPointNClick::kMinutes},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.name;
    plat::FakeSurface &s = SurfaceOf(*w);
    const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 4, false);
    c.change(*w, s);
    fakes.prompt.Clear();
    orders.sent.clear();
    s.Click(COptionPointNClick::kSend);
    EXPECT_TRUE(orders.sent.empty()) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.name;
    if (c.focus != 0)
      EXPECT_EQ(s.GetFocus(), c.focus) << c.name;
    w->Close();
  }
}

TEST_F(OptionPointNClickTest, TheRouteAndTimeInForceShowTheirFields) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kAllOrNone));
  s.Choose(COptionPointNClick::kRoute, s.SelectString(COptionPointNClick::kRoute, "XISEN"));
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kAllOrNone));
  s.Click(COptionPointNClick::kAllOrNone);
  s.Choose(COptionPointNClick::kRoute, s.SelectString(COptionPointNClick::kRoute, "XCBO"));
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kAllOrNone));
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kAllOrNone), 0);

  s.Choose(COptionPointNClick::kTif, s.SelectString(COptionPointNClick::kTif, "GFT"));
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kMinutes));
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kGoodTill));
  s.Choose(COptionPointNClick::kTif, s.SelectString(COptionPointNClick::kTif, "GTT"));
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kMinutes));
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kGoodTill));

  // Covered and Uncovered: at most one, and a second click unchecks.
  s.Click(COptionPointNClick::kCovered);
  s.Click(COptionPointNClick::kUncovered);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kCovered), 0);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kUncovered), 1);
  s.Click(COptionPointNClick::kUncovered);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kUncovered), 0);
}

// IBM March 100 calls: CBOE bids 2.50 for 5, ISE 2.45 for 7.
TEST_F(OptionPointNClickTest, AHitBidSweepsTheBidsDownToTheWorstPrice) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  s.Type(COptionPointNClick::kMaxContracts, "10");
  s.Type(COptionPointNClick::kWorstPrice, "2.45");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  ASSERT_EQ(orders.sent.size(), 2u) << ::testing::PrintToString(Boxes());
  // Worse than best: the trader was warned.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "You have selected a price *WORSE* than the best price of 2.50.  ARE YOU SURE that you want "
                        "to: \r\n\r\nHIT the BID for 10 IBM_CALL_20MAR26_100 at 2.45 or better?");
  // The best price first, at the chosen time in force; the next one below
  // the best goes immediate-or-cancel.
  const struct {
    const char *route;
    int32_t quantity;
    double price;
    const char *tif;
    bool immediate;
  } expected[] = {{"RC", 5, 2.50, "DAY", false}, {"RI", 5, 2.45, "OC", true}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    NewOrderRequest &child = orders.sent[i];
    EXPECT_EQ(orders.routes[i], expected[i].route) << i;
    EXPECT_EQ(child.GetSideText(), "SL") << i;
    EXPECT_EQ(child.GetQuantity(), expected[i].quantity) << i;
    EXPECT_DOUBLE_EQ(child.GetLimitPrice(), expected[i].price) << i;
    EXPECT_EQ(child.GetTimeInForce(), std::string(expected[i].tif)) << i;
    EXPECT_EQ(std::string(child.Fields().itemG), "DAAA") << i;
    const std::string items = " " + child.GetOtherItems() + " ";
    EXPECT_EQ(items.find(" Z-I ") != std::string::npos, expected[i].immediate) << items;
  }
  EXPECT_EQ(sweeps.notices.size(), 2u);
  EXPECT_EQ(sweeps.notices[1], "IBM_CALL_20MAR26_100: HB/TO State-Bal:N,Upd:N,Px:2.45,Qty:10");
  EXPECT_EQ(s.GetText(COptionPointNClick::kWorstPrice), "");
}

TEST_F(OptionPointNClickTest, ASweepRefusedOrDeclinedSendsNothing) {
  const struct {
    const char *name;
    const char *maxContracts;
    const char *worstPrice;
    bool clear;
    bool decline;
    bool idsUsedUp;
    const char *box; // the last box shown
  } cases[] = {
      {"no contracts", "0", "", false, false, false, "Invalid Max Qty."},
      {"too many contracts", "10000", "", false, false, false, "Invalid Max Qty."},
      {"no series", "10", "", true, false, false, "No series selected."},
      {"no bid at the price", "10", "3.00", false, false, false, "No matching orders found."},
      {"declined", "10", "", false, true, false, "HIT the BID for 5 IBM_CALL_20MAR26_100 at 2.50 or better?"},
      {"ids used up", "10", "", false, false, true,
       "You have exceeded the number of Hit Bid/Take Offer orders allowed for the day."},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.name;
    plat::FakeSurface &s = SurfaceOf(*w);
    const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
    if (c.clear)
      w->OnClear();
    s.Type(COptionPointNClick::kMaxContracts, c.maxContracts);
    s.Type(COptionPointNClick::kWorstPrice, c.worstPrice);
    sweeps.ids = c.idsUsedUp ? std::vector<std::string>{} : std::vector<std::string>{"DAAA"};
    fakes.prompt.Clear();
    fakes.prompt.QueueAnswer(c.decline ? plat::kIdNo : plat::kIdYes);
    orders.sent.clear();
    sweeps.notices.clear();
    s.Click(COptionPointNClick::kHitBid);
    EXPECT_TRUE(orders.sent.empty()) << c.name;
    EXPECT_TRUE(sweeps.notices.empty()) << c.name;
    ASSERT_FALSE(Boxes().empty()) << c.name;
    EXPECT_EQ(Boxes().back(), c.box) << c.name;
    w->Close();
  }
}

// A tracked sweep of 10 hits CBOE (5) and ISE (5) under one id; the panel
// waits for both children, then offers what is left of the target under the
// same id; Reset before the target is done tells the desk.
TEST_F(OptionPointNClickTest, ATrackedSweepFollowsItsChildrenUntilTheTargetIsDone) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kResetSweep));
  s.Click(COptionPointNClick::kUpdateMaxContracts);
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kResetSweep));
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  s.Type(COptionPointNClick::kMaxContracts, "10");
  s.Type(COptionPointNClick::kWorstPrice, "2.45");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  ASSERT_EQ(orders.sent.size(), 2u) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(w->SweepId(), "DAAA");
  EXPECT_EQ(w->SweepTarget(), 10);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kTakeOffer));
  for (const int id : {COptionPointNClick::kHitBid, COptionPointNClick::kTakeOffer, COptionPointNClick::kMaxContracts})
    EXPECT_FALSE(s.IsEnabled(id)) << id;

  const struct {
    const char *what;
    OptionSweepOrderReport report;
    const char *status;
    bool complete;
  } steps[] = {
      {"the first child rests", {"K1", "DAAA", "IBM", 5, 0}, "", false},
      {"another sweep's order", {"K9", "DAAB", "IBM", 0, 9}, "", false},
      {"another underlying's order", {"K8", "DAAA", "MSFT", 0, 9}, "", false},
      {"the second child fills 3", {"K2", "DAAA", "IBM", 0, 3}, "Targ:10  Comm:8  Exec:3  Open:5", false},
      {"the first fills 2, the rest cancelled", {"K1", "DAAA", "IBM", 0, 2}, "Targ:10  Comm:5  Exec:5  Open:0", true},
  };
  for (const auto &step : steps) {
    set.UpdateHitBidTakeOfferData(step.report);
    EXPECT_EQ(s.GetText(COptionPointNClick::kSweepStatus), step.status) << step.what;
    EXPECT_EQ(s.IsEnabled(COptionPointNClick::kHitBid), step.complete) << step.what;
  }
  EXPECT_EQ(w->SweepExecuted(), 5);
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "5");
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kTakeOffer));
  EXPECT_FALSE(s.IsEnabled(COptionPointNClick::kMaxContracts));
  // A finished child's later report changes nothing.
  set.UpdateHitBidTakeOfferData({"K2", "DAAA", "IBM", 0, 4});
  EXPECT_EQ(s.GetText(COptionPointNClick::kSweepStatus), "Targ:10  Comm:5  Exec:5  Open:0");

  // The rest goes under the same id.
  orders.sent.clear();
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  ASSERT_EQ(orders.sent.size(), 1u) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(std::string(orders.sent[0].Fields().itemG), "DAAA");
  EXPECT_EQ(orders.sent[0].GetQuantity(), 5);
  EXPECT_EQ(sweeps.ids, (std::vector<std::string>{"DAAB"}));

  sweeps.notices.clear();
  s.Click(COptionPointNClick::kResetSweep);
  EXPECT_EQ(sweeps.notices, (std::vector<std::string>{"IBM_CALL_20MAR26_100: HB/TO has been reset before completion"}));
  EXPECT_EQ(w->SweepId(), "");
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "100");
  for (const int id : {COptionPointNClick::kHitBid, COptionPointNClick::kTakeOffer, COptionPointNClick::kMaxContracts})
    EXPECT_TRUE(s.IsEnabled(id)) << id;
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kTakeOffer));
}

// More children reported than were sent: the desk hears of it once per id;
// untracked sweeps take a new id each click and are not counted.
TEST_F(OptionPointNClickTest, ASweepWithMoreChildrenThanSentIsReportedOnce) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Click(COptionPointNClick::kUpdateMaxContracts);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  s.Type(COptionPointNClick::kMaxContracts, "5");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  ASSERT_EQ(orders.sent.size(), 1u) << ::testing::PrintToString(Boxes());
  sweeps.notices.clear();
  for (const char *key : {"K1", "K2", "K3"})
    set.UpdateHitBidTakeOfferData({key, "DAAA", "IBM", 5, 0});
  EXPECT_EQ(sweeps.notices,
            (std::vector<std::string>{
                "IBM_CALL_20MAR26_100: Error: HB/TO 'DAAA' order map contains more orders than expected"}));

  // Untracked: the check box off, each click its own id, no status kept.
  s.Click(COptionPointNClick::kUpdateMaxContracts);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kResetSweep));
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  s.Type(COptionPointNClick::kMaxContracts, "5");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  EXPECT_EQ(w->SweepId(), "DAAB");
  EXPECT_EQ(w->SweepTarget(), 0);
  set.UpdateHitBidTakeOfferData({"K4", "DAAB", "IBM", 0, 5});
  EXPECT_EQ(s.GetText(COptionPointNClick::kSweepStatus), "");
  EXPECT_TRUE(s.IsEnabled(COptionPointNClick::kHitBid));
}

// A fill on an account refreshes the windows showing that account only.
TEST_F(OptionPointNClickTest, AnAccountsPositionsRefreshItsWindowsOnly) {
  COptionPointNClick *a = Open("IBM");
  COptionPointNClick *b = Open("IBM");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  b->SelectAccount("ACC2");
  const auto bidOf = [](const COptionPointNClick &w) { return w.Model().Rows().At(1)->callBid; };
  const double before = bidOf(*a);
  view.feed.quotes[FakeOptionChainFeed::Symbol("IBM", true, 20, 3, 26, "100")].bid = 2.75;
  loop.AdvanceMs(1000);
  set.RefreshWindowsForAccount("ACCT1");
  EXPECT_DOUBLE_EQ(bidOf(*a), 2.75);
  EXPECT_DOUBLE_EQ(bidOf(*b), before);
  EXPECT_FALSE(b->RefreshPending());
  set.RefreshWindowsForAccount("ACC2");
  EXPECT_TRUE(b->RefreshPending()); // within half a second of a's rebuild
}

} // namespace
} // namespace qel
