// The option chain window on a fake surface over a feed in memory: an
// underlying entered builds its chain and writes the window's line, the same
// underlying again changes nothing, an empty one lets go, notices share the
// half-second rule across windows, the rows near the page stay subscribed,
// a double click picks a series, stepping by strike and expiry, the layout
// line restores its choices, and the window limit.
#include "app/trading/windows/OptionPointNClick.h"

#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/testing/FakeOptionOrderTicketView.h"
#include "app/trading/windows/testing/FakeOptionPointNClickPositions.h"
#include "app/trading/windows/testing/FakeSpreadTicketWindowView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OptionPointNClickFakeView final : public OptionPointNClickView {
public:
  const OptionChainFeedView &ChainFeed() override { return feed; }
  ExpiryClassification &ExpiryClasses() override { return classes; }
  std::string QuoteLine(const std::string &symbol) override { return symbol + " 101.00"; }
  int UnderlyingTick(const std::string &) override { return tick; }
  double UnderlyingNetChange(const std::string &) override { return netChange; }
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
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : defaultAccount; }

  FakeOptionChainFeed feed;
  ExpiryClassification classes;
  std::vector<std::string> calls;
  std::set<std::string> options;
  std::array<plat::ColorRef, 12> colours{};
  int tick = -1;
  double netChange = 0;
  std::string defaultAccount = "ACCT1";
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
  bool RefuseWithoutCreditServer() override { return creditDown; }
  // The default destination's route is "XCBO"; an exchange's is "X" and
  // its letter when the ticket offers one.
  std::string RouteNameForExchange(const std::string &letter, bool reversed, bool preferDefault) override {
    if (reversed || preferDefault)
      return "XCBO";
    return letter == "I" ? "XISEN" : "DEFAULT";
  }
  bool HighFrequencySweep() override { return highFrequency; }
  std::vector<std::string> HighFrequencyRoutes() override { return highFrequencyRoutes; }
  std::string MakeOrderListId() override {
    if (listIds.empty())
      return {};
    std::string id = listIds.front();
    listIds.erase(listIds.begin());
    return id;
  }
  bool SendSweepOrderList(const OptionSweepOrderList &list) override {
    lists.push_back(list);
    return true;
  }
  std::vector<std::string> ids{"DAAA", "DAAB"};
  std::vector<std::string> notices;
  bool creditDown = false;
  // High-frequency mode: off unless a test turns it on.
  bool highFrequency = false;
  std::vector<std::string> highFrequencyRoutes{"CBOEOHF", "ISEHF", "AMEXOHF", "PHLXOHF"};
  std::vector<std::string> listIds{"IAAA", "IAAB"};
  std::vector<OptionSweepOrderList> lists;
};

// The master orders by key; a child takes its quantity from what the
// master has available. "XISEN" resolves to a desk master destination.
class OptionPointNClickFakeMasters final : public StockPncMasterView {
public:
  std::vector<StockPncMasterFacts> EligibleMasters(const std::string &) override { return {}; }
  std::optional<StockPncMasterFacts> FindMaster(const std::string &key) override {
    for (const StockPncMasterFacts &m : masters)
      if (m.key == key)
        return m;
    return std::nullopt;
  }
  bool IsPriceOutside(const std::string &, const std::string &, const std::string &) override { return false; }
  bool SendChild(const std::string &key, SlaveOrderParams &params) override {
    children.emplace_back(key, params);
    for (StockPncMasterFacts &m : masters)
      if (m.key == key)
        m.available -= params.quantity;
    return true;
  }
  std::string ResolveChildDestination(const std::string &route, const std::string &) override {
    return route == "XISEN" ? "DESKMASTER" : route;
  }
  void SendNotice(const std::string &) override {}
  StockPncMasterSettings MasterSettings() override { return {}; }

  std::vector<StockPncMasterFacts> masters;
  std::vector<std::pair<std::string, SlaveOrderParams>> children;
};

// The delta-neutral station: IBM at 100.90 / 101.10, a fixed delta, and the
// stock legs registered under "CK1" (an empty key: none made).
class OptionPointNClickFakeDeltaNeutral final : public OptionPointNClickDeltaNeutral {
public:
  std::optional<OptionDeltaNeutralStock> UnderlyingStock(const std::string &underlying) override {
    if (underlying != "IBM")
      return std::nullopt;
    return OptionDeltaNeutralStock{.symbol = "IBM", .bid = 100.9, .ask = 101.1, .last = 101};
  }
  double OptionDelta(const OptionChainRow &, bool, double price) override {
    prices.push_back(price);
    return delta;
  }
  std::string AddDeltaNeutral(const NewOrderRequest &stock, const std::string &optionSymbol) override {
    legs.push_back(stock.GetSideText() + " " + stock.GetSymbol() + " " + stock.GetCustomer() + " " + optionSymbol);
    return key;
  }
  void CancelDeltaNeutral(const std::string &withdrawn) override { cancelled.push_back(withdrawn); }
  std::vector<std::string> cancelled;
  double delta = 0.45;
  std::string key = "CK1";
  std::vector<double> prices;
  std::vector<std::string> legs;
};

// The launched windows as calls; "IBM_PUT_20MAR26_100" has an alert.
class OptionPointNClickFakeLaunches final : public OptionPointNClickLaunches {
public:
  void OpenTimeAndSales(const std::string &symbol) override { calls.push_back("tns " + symbol); }
  void OpenCross(const std::string &symbol) override { calls.push_back("cross " + symbol); }
  void OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) override {
    calls.push_back("street " + series + " " + callPut);
  }
  bool OpenLadder(const std::string &underlying, const std::string &base, const std::string &symbol) override {
    calls.push_back("lite " + underlying + " " + base + " " + symbol);
    return true;
  }
  void OpenPriceAlertsManager() override { calls.push_back("alerts"); }
  void EditPriceAlert(const std::string &symbol) override { calls.push_back("edit " + symbol); }
  bool HasPriceAlert(const std::string &symbol) override { return symbol == "IBM_PUT_20MAR26_100"; }
  void DeletePriceAlerts(const std::string &symbol) override { calls.push_back("delete " + symbol); }
  std::vector<std::string> calls;
};

// The saved quote watches: "Quote Watch - Open" is an open window.
class OptionPointNClickFakeQuoteWatches final : public SpreadQuoteWatchView {
public:
  std::string MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &) override { return {}; }
  bool AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) override {
    if (title != "Quote Watch - Open")
      return false;
    calls.push_back("row " + symbol);
    return true;
  }
  void OpenSavedQuoteWatch(int watch) override { calls.push_back("open " + std::to_string(watch)); }
  std::vector<std::string> calls;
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
    set.SetMasters(&masters);
    set.SetDeltaNeutral(&deltaNeutral);
    set.SetLaunches(&launches);
    set.SetQuoteWatches(&quoteWatches);
    set.SetSpreadTickets(&spreadView);
    // The spread ticket knows the underlying and every series of the feed.
    spreadView.quotes.legs["IBM"] = {.isStock = true, .bid = 100.9, .ask = 101.1, .last = 101};
    for (const auto &[symbol, quote] : view.feed.quotes)
      spreadView.quotes.legs[symbol] = {
          .bid = quote.bid, .ask = quote.ask, .contractSize = 100, .strike = quote.strike};
    RegisterOptionPointNClickWindow(kinds);
  }
  ~OptionPointNClickTest() override { set.CloseAll(); }

  COptionPointNClick *Open(const std::string &symbol, const std::string &series = "") {
    const size_t before = set.size();
    kinds.Open(kOptionPointNClickKind, context, OptionChainOpen{.underlying = symbol, .series = series});
    return set.size() > before ? set.Windows().back() : nullptr;
  }
  plat::FakeSurface &SurfaceOf(COptionPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  static bool Holds(const plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0; i < s.GetCount(id); ++i)
      if (s.GetItemText(id, i) == text)
        return true;
    return false;
  }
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
  OptionPointNClickFakeMasters masters;
  OptionPointNClickFakeDeltaNeutral deltaNeutral;
  OptionPointNClickFakeLaunches launches;
  OptionPointNClickFakeQuoteWatches quoteWatches;
  FakeTicketWindowView spreadView;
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
  EXPECT_EQ(s.control(COptionPointNClick::kOtherExpirations).tooltip, "Show any other expiration date");
  EXPECT_EQ(s.control(COptionPointNClick::kReuse).tooltip,
            "Use this window instead of creating additional OptionPNC Windows");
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

// What a window takes at its start: the station's default option symbol in
// its box (an opener's underlying over it, and only that is subscribed),
// grid lines in both lists while "ShowGridlines" is above 0, the shared
// hot keys' table without a box, and its place: a saved rectangle exactly,
// else the template's width, a quarter more than its height, in the middle
// of the screen.
TEST_F(OptionPointNClickTest, AWindowStartsFromTheSettingsInItsPlace) {
  const plat::Rect frame = plat::FakeSurface(COptionPointNClick::Template()).GetWindowRect();
  const int width = frame.Width();
  const int height = frame.Height() * 5 / 4;
  const plat::Rect centred{(1920 - width) / 2, (1080 - height) / 2, (1920 - width) / 2 + width,
                           (1080 - height) / 2 + height};
  const struct {
    const char *what;
    const char *defaultSymbol; // "Rir" "DefaultOptionSymbol"; none: not in the file
    const char *gridlines;     // "OrderListView" "ShowGridlines"; none: not in the file
    std::string underlying;
    std::optional<plat::Rect> saved;
    std::string box;
    bool grid;
    plat::Rect place;
  } cases[] = {
      {"nothing in the file", nullptr, nullptr, "", std::nullopt, "", true, centred},
      {"the default symbol, not subscribed", "SPX", "0", "", std::nullopt, "SPX", false, centred},
      {"an opener's underlying over it", "SPX", "-1", "IBM", std::nullopt, "IBM", false, centred},
      {"grid lines above 0", "SPX", "7", "IBM", std::nullopt, "IBM", true, centred},
      {"a saved place", nullptr, "1", "IBM", plat::Rect{100, 50, 900, 650}, "IBM", true, {100, 50, 900, 650}},
  };
  for (const auto &c : cases) {
    if (c.defaultSymbol)
      dov::WriteIniString("Rir", "DefaultOptionSymbol", c.defaultSymbol);
    if (c.gridlines)
      dov::WriteIniString("OrderListView", "ShowGridlines", c.gridlines);
    fakes.prompt.Clear();
    view.calls.clear();
    COptionPointNClick *w = nullptr;
    if (c.saved) {
      OptionPointNClickEntry entry = ParseOptionPointNClickEntry("0,0,0,0,1,IBM,2,2,1,1,1,0,0,,0,0,0,0,0");
      entry.pos = {c.saved->left, c.saved->top, c.saved->right, c.saved->bottom};
      ASSERT_TRUE(kinds
                      .Open(kOptionPointNClickLayout, context,
                            LayoutOpenEntry<OptionPointNClickEntry>{.key = "Window1", .entry = entry})
                      .opened)
          << c.what;
      w = set.Windows().back();
    } else {
      w = Open(c.underlying);
    }
    ASSERT_NE(w, nullptr) << c.what;
    plat::FakeSurface &s = SurfaceOf(*w);
    EXPECT_EQ(s.GetText(COptionPointNClick::kSymbol), c.box) << c.what;
    EXPECT_EQ(w->SubscribedSymbol(), c.underlying) << c.what;
    EXPECT_EQ(view.calls.empty(), c.underlying.empty()) << c.what;
    for (const int list : {COptionPointNClick::kChainList, COptionPointNClick::kExchangeList})
      EXPECT_EQ(s.control(list).list->HeaderLook().hide_grid, !c.grid) << c.what << " " << list;
    EXPECT_EQ(s.GetWindowRect(), c.place) << c.what;
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << c.what;
    // The table translates the shared keys: an option hot key is the window's.
    orders.hotKeyKinds = {{"CTRLA", 2}};
    s.SetFocus(COptionPointNClick::kQuantity);
    EXPECT_TRUE(s.PressKey('A', plat::kModCtrl)) << c.what;
    w->Close();
  }
}

// The symbol box subscribes what it holds when it is left and what is
// picked from its list; the chain then has the keys, the box's text ready
// to be typed over. Leaving it with the same underlying changes nothing.
TEST_F(OptionPointNClickTest, TheSymbolBoxSubscribesWhenLeftOrPicked) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.AddString(W::kSymbol, "AAPL");
  s.AddString(W::kSymbol, "IBM");
  const struct {
    const char *name;
    std::function<void()> act;
    const char *subscribed;
    size_t calls; // the feed's calls since the opening
  } steps[] = {
      {"left with the same underlying", [&] { s.LeaveFocus(W::kSymbol); }, "IBM", 1},
      {"typed and left",
       [&] {
         s.Type(W::kSymbol, "MSFT");
         s.LeaveFocus(W::kSymbol);
       },
       "MSFT", 3},
      {"picked from the list", [&] { s.Choose(W::kSymbol, 1); }, "IBM", 5},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(w->SubscribedSymbol(), step.subscribed);
    EXPECT_EQ(s.GetText(W::kSymbol), step.subscribed);
    EXPECT_EQ(view.calls.size(), step.calls) << ::testing::PrintToString(view.calls);
  }
  EXPECT_EQ(s.GetFocus(), W::kChainList);
  EXPECT_EQ(s.GetSel(W::kSymbol).start, 0);
  EXPECT_EQ(s.GetSel(W::kSymbol).end, 3);
}

// An account typed and the box left becomes the ticket's account, which
// the station's lists learn. An emptied box keeps the account the ticket
// had.
TEST_F(OptionPointNClickTest, AnAccountTypedIsTakenWhenTheBoxIsLeft) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Type(W::kAccount, " ACC7 ");
  s.LeaveFocus(W::kAccount);
  EXPECT_EQ(w->Account(), "ACC7");
  EXPECT_EQ(orders.listed, std::vector<std::string>{"ACC7"});
  s.Type(W::kAccount, "");
  s.LeaveFocus(W::kAccount);
  EXPECT_EQ(w->Account(), "ACC7");
  EXPECT_EQ(orders.listed.size(), 1u);
}

// Enter sends from the ticket's side, account, open/close, quantity, price,
// Send and route controls, not from the other edits; a letter typed on the
// chain or a button starts a new symbol in the box, which is not taken until
// the box's Enter or its loss of focus. Ctrl makes it a hot key's, a text
// field keeps its letters, and a window locked to its series keeps its
// underlying.
TEST_F(OptionPointNClickTest, TheTicketsKeysSendAndStartASymbol) {
  using W = COptionPointNClick;
  const struct {
    const char *name;
    int key;
    int control;
    bool ctrl;
    bool locked;
    bool taken;
    const char *symbol; // the box's text after the key
  } cases[] = {
      {"Enter in the quantity", plat::kVkReturn, W::kQuantity, false, false, true, "IBM"},
      {"Enter on Sell", plat::kVkReturn, W::kSell, false, false, true, "IBM"},
      {"Enter in the route", plat::kVkReturn, W::kRoute, false, false, true, "IBM"},
      {"Enter in the description", plat::kVkReturn, W::kDescr, false, false, false, "IBM"},
      {"Enter in Max Show", plat::kVkReturn, W::kMaxShow, false, false, false, "IBM"},
      {"Q on the chain", 'Q', W::kChainList, false, false, true, "Q"},
      {"Q on a button", 'Q', W::kClear, false, false, true, "Q"},
      {"Q with the focus nowhere", 'Q', 0, false, false, true, "Q"},
      {"Q in the price", 'Q', W::kPrice, false, false, false, "IBM"},
      {"Ctrl+Q on the chain", 'Q', W::kChainList, true, false, false, "IBM"},
      {"Q on the chain of a locked window", 'Q', W::kChainList, false, true, false, "IBM"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr);
    plat::FakeSurface &s = SurfaceOf(*w);
    if (c.locked) {
      w->FillTicketFromChainCell(1, 3, false);
      s.Click(W::kLockToSeries);
      ASSERT_TRUE(w->Collapsed());
    }
    fakes.prompt.Clear();
    const bool taken = w->PreTranslateMessage(
        {.message = plat::kWmKeyDown, .virtual_key = c.key, .control_id = c.control, .ctrl = c.ctrl});
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(s.GetText(W::kSymbol), c.symbol);
    EXPECT_EQ(w->SubscribedSymbol(), "IBM");
    const bool sent = c.key == plat::kVkReturn && c.taken;
    // A fresh ticket's send stops at its first check.
    EXPECT_EQ(Boxes(), sent ? std::vector<std::string>{"Missing Instruction."} : std::vector<std::string>{});
    if (c.key != plat::kVkReturn && c.taken) {
      EXPECT_EQ(s.GetFocus(), W::kSymbol);
      EXPECT_EQ(s.GetSel(W::kSymbol).start, 1);
      EXPECT_EQ(s.GetSel(W::kSymbol).end, 1);
    }
    w->Close();
  }

  // Without the ticket, Enter sends nothing.
  dov::WriteIniString("OptionPointNClick", "EmbedNewOrder", "0");
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->PreTranslateMessage(
      {.message = plat::kWmKeyDown, .virtual_key = plat::kVkReturn, .control_id = W::kQuantity}));
}

// The station's default option customer typed into the box is no choice of
// the trader's: the order takes the underlying's own default account, as
// from an untouched box. Any other account typed is the order's.
TEST_F(OptionPointNClickTest, TheDefaultOptionCustomerTypedIsNoChoice) {
  using W = COptionPointNClick;
  orders.settings.defaultOptionCustomer = "DESK1";
  const struct {
    const char *typed;
    const char *sent;
  } cases[] = {{"DESK1", "OPTACC"}, {"ACC5", "ACC5"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr);
    plat::FakeSurface &s = SurfaceOf(*w);
    w->FillTicketFromChainCell(1, 3, false);
    s.Type(W::kAccount, c.typed);
    orders.sent.clear();
    s.Click(W::kSend);
    ASSERT_EQ(orders.sent.size(), 1u) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(orders.sent[0].GetCustomer(), c.sent);
    EXPECT_EQ(s.GetText(W::kAccount), c.sent);
    w->Close();
  }
}

// A window locked to its series that a linked window hands another
// underlying unlocks first, and shows the new chain.
TEST_F(OptionPointNClickTest, ANewUnderlyingHandedToALockedWindowUnlocksIt) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  w->FillTicketFromChainCell(1, 3, false);
  s.Click(W::kLockToSeries);
  ASSERT_TRUE(w->Collapsed());
  EXPECT_TRUE(w->SetUnderlying("MSFT"));
  EXPECT_FALSE(w->Collapsed());
  EXPECT_EQ(s.GetCheck(W::kLockToSeries), 0);
  EXPECT_TRUE(s.IsEnabled(W::kSymbol));
  EXPECT_GT(s.GetControlRect(W::kChainList).Height(), 0);
  EXPECT_EQ(w->SubscribedSymbol(), "MSFT");
}

// While the trader has the symbol box's list dropped down, a linked window
// handing over another underlying is refused and changes nothing; once the
// list is closed it is taken.
TEST_F(OptionPointNClickTest, ANewUnderlyingIsRefusedWhileTheSymbolListIsDown) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  w->FillTicketFromChainCell(1, 3, false);
  const std::string series = w->Series();
  const size_t calls = view.calls.size();
  s.DropDown(W::kSymbol, true);
  EXPECT_FALSE(w->SetUnderlying("MSFT"));
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(s.GetText(W::kSymbol), "IBM");
  EXPECT_EQ(w->Series(), series);
  EXPECT_EQ(view.calls.size(), calls);
  s.DropDown(W::kSymbol, false);
  EXPECT_TRUE(w->SetUnderlying("MSFT"));
  EXPECT_EQ(w->SubscribedSymbol(), "MSFT");
  EXPECT_EQ(s.GetText(W::kSymbol), "MSFT");
}

// The account box shows the account the orders go to: the station's
// default option customer before any underlying, then the underlying's own
// default; an account the trader chose stays through a new underlying.
TEST_F(OptionPointNClickTest, TheAccountBoxShowsTheAccountOrdersGoTo) {
  using W = COptionPointNClick;
  orders.settings.defaultOptionCustomer = "DESK1";
  COptionPointNClick *w = Open("");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(s.GetText(W::kAccount), "DESK1");
  const struct {
    const char *what;
    std::function<void()> act;
    const char *box;
  } steps[] = {
      {"an underlying entered", [&] { w->EnterSymbol("IBM"); }, "ACCT1"},
      {"the same underlying again", [&] { w->Dispatch(plat::kWmCommand, W::kSymbolEnter, 0); }, "ACCT1"},
      {"an account typed and left",
       [&] {
         s.Type(W::kAccount, "ACC5");
         s.LeaveFocus(W::kAccount);
       },
       "ACC5"},
      {"another underlying", [&] { w->EnterSymbol("MSFT"); }, "ACC5"},
  };
  for (const auto &step : steps) {
    step.act();
    EXPECT_EQ(s.GetText(W::kAccount), step.box) << step.what;
    EXPECT_EQ(w->Account(), step.box) << step.what;
  }
}

// The tick picture beside the quote line shows the underlying's last tick
// (the main window's up, down and unchanged pictures); an unknown tick, or
// no underlying, shows none.
TEST_F(OptionPointNClickTest, TheTickPictureShowsTheUnderlyingsLastTick) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_FALSE(s.IsVisible(W::kTickPicture));
  const struct {
    int tick;
    bool shown;
    int picture;
  } cases[] = {{0, true, 2}, {1, true, 1}, {2, true, 3}, {255, false, 0}, {-1, false, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tick);
    view.tick = c.tick;
    w->RebuildOptionList(false);
    EXPECT_EQ(s.IsVisible(W::kTickPicture), c.shown);
    if (c.shown)
      EXPECT_EQ(s.control(W::kTickPicture).image, c.picture);
  }
  // The quote line is blue up on the day, red down, black unchanged.
  const struct {
    double change;
    plat::ColorRef color;
  } colours[] = {{0.25, 0xFF0000}, {-0.01, 0x0000FF}, {0, 0}};
  for (const auto &c : colours) {
    view.netChange = c.change;
    w->RebuildOptionList(false);
    EXPECT_EQ(s.control(W::kQuoteLine).text_color, c.color) << c.change;
  }
  view.tick = 0;
  w->RebuildOptionList(false);
  ASSERT_TRUE(s.IsVisible(W::kTickPicture));
  w->EnterSymbol("");
  EXPECT_FALSE(s.IsVisible(W::kTickPicture));
}

// The time and sales button takes clicks only while a series is picked,
// and opens the picked option's time and sales.
TEST_F(OptionPointNClickTest, TheTimeAndSalesButtonFollowsThePickedSeries) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_FALSE(s.IsEnabled(W::kTimeAndSales));
  w->SetOptionSymbol("IBM_CALL_20MAR26_100");
  ASSERT_TRUE(s.IsEnabled(W::kTimeAndSales));
  s.Click(W::kTimeAndSales);
  EXPECT_EQ(launches.calls, std::vector<std::string>{"tns IBM_CALL_20MAR26_100"});
  s.Click(W::kClear);
  EXPECT_FALSE(s.IsEnabled(W::kTimeAndSales));
  w->FillTicketFromChainCell(1, 3, false);
  EXPECT_TRUE(s.IsEnabled(W::kTimeAndSales));
}

// "Booth" is never offered: Clear and every route change uncheck and hide
// it, and a time in force with "GT" in it unchecks it.
TEST_F(OptionPointNClickTest, BoothIsNeverOffered) {
  using W = COptionPointNClick;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_FALSE(s.IsVisible(W::kBooth));
  // A time in force with "GT" in it (GTT, or GTC where offered).
  int gt = -1;
  for (int i = 0; i < s.GetCount(W::kTif) && gt < 0; ++i)
    if (s.GetItemText(W::kTif, i).find("GT") != std::string::npos)
      gt = i;
  ASSERT_GE(gt, 0);
  const struct {
    const char *what;
    std::function<void()> act;
  } cases[] = {
      {"Clear", [&] { s.Click(W::kClear); }},
      {"a route chosen", [&] { s.Choose(W::kRoute, 0); }},
      {"a time in force with GT chosen", [&] { s.Choose(W::kTif, gt); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    s.SetCheck(W::kBooth, 1);
    c.act();
    EXPECT_EQ(s.GetCheck(W::kBooth), 0);
    EXPECT_FALSE(s.IsVisible(W::kBooth));
  }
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
  EXPECT_FALSE(w->RefreshPending()); // the same top: no scroll
  list.OnPageShown(10, 2);           // rows 8 to 13
  EXPECT_TRUE(w->RefreshPending()) << "a scroll rebuilds at the next timer work";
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

// A root that gained a strike near the price: a series' notice rebuilds on
// the strikes there are; the root's notice has the next timer work build
// the strikes again. Notices of records the feed lacks, or while it is
// down, change nothing.
TEST_F(OptionPointNClickTest, ANewSeriesInTheRootsListRebuildsTheStrikes) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(1000);
  const auto has102 = [&] {
    const std::vector<std::string> series = Series(*w);
    return std::find(series.begin(), series.end(), "IBM 20MAR26 102") != series.end();
  };
  for (bool call : {true, false})
    view.feed.AddSeries("IBM", "IBM", call, 20, 3, 26, 102, "102").bid = 1;
  w->OnPointNClickChange("IBM_CALL_20MAR26_95");
  loop.AdvanceMs(600);
  EXPECT_FALSE(has102());
  EXPECT_FALSE(w->SeriesListChanged());

  w->OnPointNClickChange("IBM");
  EXPECT_TRUE(w->SeriesListChanged());
  EXPECT_FALSE(has102()); // built at the timer's work, not by the notice
  loop.AdvanceMs(600);
  EXPECT_FALSE(w->SeriesListChanged());
  EXPECT_TRUE(has102()) << ::testing::PrintToString(Series(*w));
  EXPECT_EQ(Series(*w).back(), "IBM 20APR26 105"); // 110 left the range
  // The record's next notice lists the same series: a quote, which keeps
  // the strikes until the underlying moves far enough.
  w->OnPointNClickChange("IBM");
  EXPECT_FALSE(w->SeriesListChanged());

  w->OnPointNClickChange("XYZ");
  EXPECT_FALSE(w->SeriesListChanged());
  EXPECT_FALSE(w->RefreshPending());
  view.feed.up = false;
  w->OnPointNClickChange("IBM");
  EXPECT_FALSE(w->SeriesListChanged());
  view.feed.up = true;
}

// The price spin takes the underlying's penny ticks from its record, and
// the nickel ticks again for an underlying without them.
TEST_F(OptionPointNClickTest, ThePriceSpinStepsByTheUnderlyingsTicks) {
  view.feed.topics["IBM"].chainFlags = 0x10;
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const auto step = [&](const char *from, bool up) {
    s.SetText(COptionPointNClick::kPrice, from);
    s.Spin(COptionPointNClick::kPriceSpin, up);
    return s.GetText(COptionPointNClick::kPrice);
  };
  EXPECT_EQ(step("2.50", true), "2.51");
  EXPECT_EQ(step("3.00", true), "3.05");
  w->EnterSymbol("MSFT");
  EXPECT_EQ(step("2.50", true), "2.55");
  EXPECT_EQ(step("3.00", true), "3.10");
  view.feed.topics["IBM"].chainFlags = 0x20;
  w->EnterSymbol("IBM");
  EXPECT_EQ(step("3.50", false), "3.49");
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

// A click takes the cell as a double click does, with the sweep re-armed;
// a side without a quote clears the ticket; without option quotes nothing.
TEST_F(OptionPointNClickTest, AClickFillsTheTicketAndAnUnquotedSideClearsIt) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  auto &list = const_cast<OptionChainListSource &>(w->ChainList());
  s.Type(COptionPointNClick::kWorstPrice, "2.40");
  list.OnCellPress(1, 17, true, 0); // the put ask: buy
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "1.60");
  EXPECT_EQ(s.GetText(COptionPointNClick::kWorstPrice), "");
  list.OnCellPress(1, 7, true, 0); // the calls' open interest: the series, no side
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 0);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 0);

  view.feed.quotes["IBM_CALL_20MAR26_100"].bid = -1;
  w->RebuildOptionList(false);
  list.OnCellPress(1, 3, true, 0);
  EXPECT_EQ(w->OptionSymbol(), "");
  EXPECT_EQ(s.GetText(COptionPointNClick::kCallPut), "C/P");
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "");

  view.feed.up = false;
  list.OnCellPress(1, 17, true, 0);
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
  ASSERT_TRUE(kinds
                  .Open(kOptionPointNClickLayout, context,
                        LayoutOpenEntry<OptionPointNClickEntry>{.key = "Window3", .entry = entry})
                  .opened);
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
  EXPECT_FALSE(kinds
                   .Open(kOptionPointNClickLayout, context,
                         LayoutOpenEntry<OptionPointNClickEntry>{.key = "Window3", .entry = entry})
                   .opened);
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

// The settings pages' note: every open window stays on top as its argument
// says (empty: as it is) and reads its settings again, its rows taking the
// colours of the moment.
TEST_F(OptionPointNClickTest, TheSettingsPagesNoteSetsTheWindowsOnTopAndRereadsTheirSettings) {
  COptionPointNClick *a = Open("IBM");
  COptionPointNClick *b = Open("MSFT");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  view.colours.fill(0x654321);
  kinds.Notify(COptionPointNClick::kKind, context, WindowNote::kPointNClickSettingsChanged, "1");
  EXPECT_EQ(a->ChainList().CellLookOf(0, 3).back, 0x654321u);
  EXPECT_TRUE(SurfaceOf(*a).top_most());
  EXPECT_TRUE(SurfaceOf(*b).top_most());
  kinds.Notify(COptionPointNClick::kKind, context, WindowNote::kPointNClickSettingsChanged, "");
  EXPECT_TRUE(SurfaceOf(*b).top_most());
  kinds.Notify(COptionPointNClick::kKind, context, WindowNote::kPointNClickSettingsChanged, "0");
  EXPECT_FALSE(SurfaceOf(*a).top_most());
  EXPECT_FALSE(SurfaceOf(*b).top_most());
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

// A feed whose expiry codes begin with the month ("XYZ_CALL_MAR26_50")
// shows series without a day; the order's "OD" item takes the expiry day
// from the option's security, and without one the series text's (none).
TEST_F(OptionPointNClickTest, TheExpiryDayItemComesFromTheOptionsSecurity) {
  view.feed.underlyings["XYZ"] = {.last = 50, .bid = 49.9, .ask = 50.1};
  OptionChainTopic &topic = view.feed.topics["XYZ"];
  topic.symbol = "XYZ";
  topic.deliverable = 1;
  for (const char *kind : {"CALL", "PUT"}) {
    const std::string symbol = std::string("XYZ_") + kind + "_MAR26_50";
    topic.options.push_back(symbol);
    OptionChainQuote &q = view.feed.quotes[symbol];
    q = {.kind = kind[0] == 'C' ? 1 : 2, .month = 3, .day = 20, .year = 26, .strike = 50, .bid = 1.2, .ask = 1.3};
  }
  FakeSecurity option("XYZ_CALL_MAR26_50");
  option.expiryDay = 20;
  const struct {
    const Security *security;
    const char *item;
  } cases[] = {{&option, " OD-20 "}, {nullptr, " OD-0 "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.item);
    orders.options.clear();
    if (c.security)
      orders.options["XYZ_CALL_MAR26_50"] = c.security;
    COptionPointNClick *w = Open("XYZ");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Series(*w), std::vector<std::string>{"XYZ MAR26 50"});
    w->FillTicketFromChainCell(0, 3, false);
    ASSERT_EQ(w->OptionSymbol(), "XYZ_CALL_MAR26_50");
    orders.sent.clear();
    SurfaceOf(*w).Click(COptionPointNClick::kSend);
    ASSERT_EQ(orders.sent.size(), 1u) << ::testing::PrintToString(Boxes());
    const std::string items = " " + orders.sent[0].GetOtherItems() + " ";
    EXPECT_NE(items.find(c.item), std::string::npos) << items;
    w->Close();
  }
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
    // A case that switches a filter off leaves it off for the next window.
    dov::WriteIniString("OptionPointNClick", "ShowMonthly", "1");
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

// A master IBM March 100 call order of the trader's customer MACC.
StockPncMasterFacts OptionPointNClickMaster(const char *side, int32_t available) {
  return {.key = "MK1",
          .name = "AB12-7",
          .symbol = "IBM_CALL_20MAR26_100",
          .side = side,
          .priceText = "2.55",
          .account = "MACC",
          .branch = "MB1",
          .available = available,
          .openOnOpen = 0,
          .openOnClose = 2,
          .customerExtra = "HOUSE",
          .openClose = 'C',
          .covered = true};
}

TEST_F(OptionPointNClickTest, ALinkHoldsTheTicketToTheMastersTermsAndFreeQuantity) {
  const struct {
    const char *side;
    int32_t available; // two more are open on the close
    const char *quantity, *maxContracts;
    int buy, sell;  // the radios' checks
    int heldButton; // the sweep against the master's side, off
  } cases[] = {
      {"SL", 42, "10", "40", 0, 1, COptionPointNClick::kTakeOffer},
      {"BUY", 8, "6", "6", 1, 0, COptionPointNClick::kHitBid},
      {"BUY", 1, "0", "0", 1, 0, COptionPointNClick::kHitBid},
  };
  for (const auto &c : cases) {
    masters.masters = {OptionPointNClickMaster(c.side, c.available)};
    COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
    ASSERT_NE(w, nullptr) << c.side;
    plat::FakeSurface &s = SurfaceOf(*w);
    w->SetLinkToMasterOrder("MK1");
    EXPECT_EQ(w->LinkedMaster(), "MK1");
    EXPECT_EQ(s.GetText(COptionPointNClick::kStatusBar), "Linked to Master AB12-7");
    EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), c.quantity) << c.side;
    EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), c.maxContracts) << c.side;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), c.buy) << c.side;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), c.sell) << c.side;
    EXPECT_FALSE(s.IsEnabled(c.heldButton)) << c.side;
    EXPECT_EQ(s.GetText(COptionPointNClick::kAccount), "MACC");
    EXPECT_EQ(s.GetText(COptionPointNClick::kBranch), "MB1");
    EXPECT_EQ(s.GetText(COptionPointNClick::kDescr), "HOUSE");
    EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.55");
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kCovered), 1);
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kClose), 1);
    for (const int id : {COptionPointNClick::kBuy, COptionPointNClick::kSell, COptionPointNClick::kAccount,
                         COptionPointNClick::kBranch, COptionPointNClick::kDescr, COptionPointNClick::kCovered,
                         COptionPointNClick::kOpen})
      EXPECT_FALSE(s.IsEnabled(id)) << c.side << " " << id;
    // A route that resolves to a master destination is gone while linked.
    EXPECT_FALSE(Holds(s, COptionPointNClick::kRoute, "XISEN")) << c.side;
    // Reset keeps the sweep to the master's side and its free quantity.
    w->ResetHitBidTakeOffer();
    EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), c.maxContracts) << c.side;
    EXPECT_FALSE(s.IsEnabled(c.heldButton)) << c.side;
    // Hot keys are refused while linked.
    fakes.prompt.Clear();
    EXPECT_FALSE(w->MayUseHotKeys());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Hot Keys not supported when linked to a master order."});

    // Clear unlinks: the routes come back and the ticket is free again.
    s.Click(COptionPointNClick::kClear);
    EXPECT_EQ(w->LinkedMaster(), "");
    EXPECT_EQ(s.GetText(COptionPointNClick::kStatusBar), "");
    EXPECT_TRUE(Holds(s, COptionPointNClick::kRoute, "XISEN"));
    for (const int id :
         {COptionPointNClick::kBuy, COptionPointNClick::kSell, COptionPointNClick::kAccount, COptionPointNClick::kDescr,
          COptionPointNClick::kCovered, COptionPointNClick::kHitBid, COptionPointNClick::kTakeOffer})
      EXPECT_TRUE(s.IsEnabled(id)) << c.side << " " << id;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kCovered), 0);
    EXPECT_TRUE(w->MayUseHotKeys());
    w->Close();
  }
}

// A sell master of 40 free: the ticket's Send and a Hit Bid make children
// of the master, never orders of their own, and stay within what it has.
TEST_F(OptionPointNClickTest, ALinkedWindowSendsChildrenOfTheMaster) {
  masters.masters = {OptionPointNClickMaster("SL", 42)};
  COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  w->SetLinkToMasterOrder("MK1");

  s.Type(COptionPointNClick::kQuantity, "41");
  s.Click(COptionPointNClick::kSend);
  EXPECT_EQ(Boxes().back(), "Order quantity exceeds outstanding master order quantity.");
  EXPECT_TRUE(masters.children.empty());
  s.Type(COptionPointNClick::kQuantity, "15");
  s.Click(COptionPointNClick::kSend);
  ASSERT_EQ(masters.children.size(), 1u) << ::testing::PrintToString(Boxes());
  EXPECT_TRUE(orders.sent.empty());
  const SlaveOrderParams &child = masters.children[0].second;
  EXPECT_EQ(masters.children[0].first, "MK1");
  EXPECT_EQ(child.quantity, 15);
  EXPECT_EQ(child.priceText, std::optional<std::string>("2.55"));
  EXPECT_EQ(child.route, "XCBO");
  EXPECT_EQ(child.freeText, "OD-20");
  EXPECT_TRUE(child.markC);
  // What is left free is offered again.
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "10");
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "25");

  // The sweep is capped by the master too, and its children carry its id.
  s.Type(COptionPointNClick::kMaxContracts, "26");
  s.Click(COptionPointNClick::kHitBid);
  EXPECT_EQ(Boxes().back(), "Hit Bit/Take Offer quantity exceeds outstanding master order quantity.");
  EXPECT_EQ(s.GetFocus(), COptionPointNClick::kMaxContracts);
  EXPECT_EQ(masters.children.size(), 1u);
  s.Type(COptionPointNClick::kMaxContracts, "6");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(COptionPointNClick::kHitBid);
  ASSERT_EQ(masters.children.size(), 2u) << ::testing::PrintToString(Boxes());
  EXPECT_TRUE(orders.sent.empty());
  EXPECT_EQ(masters.children[1].second.quantity, 5);
  EXPECT_EQ(masters.children[1].second.route, "RC");
  EXPECT_EQ(masters.children[1].second.gText, "DAAA");
  EXPECT_EQ(masters.children[1].second.freeText.find("G-"), std::string::npos);
}

TEST_F(OptionPointNClickTest, ASweepWaitsForTheCreditServer) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  sweeps.creditDown = true;
  fakes.prompt.Clear();
  s.Click(COptionPointNClick::kHitBid);
  // The station reported the refusal; the window sent nothing.
  EXPECT_TRUE(orders.sent.empty());
  EXPECT_TRUE(sweeps.notices.empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(w->SweepId(), "");
}

TEST_F(OptionPointNClickTest, TheHotKeyOperationsFillTheTicket) {
  COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const struct {
    const char *what;
    void (*run)(COptionPointNClick &);
    int id;
    const char *text; // nullptr: the check below
    int check;
  } cases[] = {
      {"buy", [](COptionPointNClick &x) { x.SetHotKeySide(0); }, COptionPointNClick::kBuy, nullptr, 1},
      {"sell short changes nothing", [](COptionPointNClick &x) { x.SetHotKeySide(2); }, COptionPointNClick::kBuy,
       nullptr, 1},
      {"sell", [](COptionPointNClick &x) { x.SetHotKeySide(1); }, COptionPointNClick::kSell, nullptr, 1},
      {"quantity", [](COptionPointNClick &x) { x.SetHotKeyQuantity(25); }, COptionPointNClick::kQuantity, "25", 0},
      {"min quantity only", [](COptionPointNClick &x) { x.SetHotKeyMaxShowMinQuantity(-1, 5); },
       COptionPointNClick::kMinQty, "5", 0},
      {"price", [](COptionPointNClick &x) { x.SetHotKeyPrice("BID"); }, COptionPointNClick::kPrice, "BID", 0},
      {"an unknown route changes nothing", [](COptionPointNClick &x) { x.SetHotKeyRoute("NOPE"); },
       COptionPointNClick::kRoute, "DEFAULT", 0},
      {"route", [](COptionPointNClick &x) { x.SetHotKeyRoute("XISEN"); }, COptionPointNClick::kRoute, "XISEN", 0},
      {"a new account", [](COptionPointNClick &x) { x.SetHotKeyAccount("NEW1"); }, COptionPointNClick::kAccount, "NEW1",
       0},
      {"an empty extra changes nothing", [](COptionPointNClick &x) { x.SetHotKeyCustomerExtra(""); },
       COptionPointNClick::kDescr, "", 0},
      {"extra", [](COptionPointNClick &x) { x.SetHotKeyCustomerExtra("NOTE"); }, COptionPointNClick::kDescr, "NOTE", 0},
      {"close", [](COptionPointNClick &x) { x.SetHotKeyOpenClose('C'); }, COptionPointNClick::kClose, nullptr, 1},
      {"another letter changes nothing", [](COptionPointNClick &x) { x.SetHotKeyOpenClose('X'); },
       COptionPointNClick::kClose, nullptr, 1},
  };
  for (const auto &c : cases) {
    c.run(*w);
    if (c.text)
      EXPECT_EQ(s.GetText(c.id), c.text) << c.what;
    else
      EXPECT_EQ(s.GetCheck(c.id), c.check) << c.what;
  }
  EXPECT_EQ(w->Account(), "NEW1");
  EXPECT_TRUE(Holds(s, COptionPointNClick::kAccount, "NEW1"));
  EXPECT_TRUE(w->SendHotKeyOrder("F2"));
  EXPECT_EQ(orders.hotKeySends, std::vector<std::string>{"F2 IBM_CALL_20MAR26_100"});
}

// Buying 10 IBM March 100 calls at 2.60 with "Trade Delta Neutral": the
// stock leg (450 shares, sold at the bid) waits for the option's fills.
TEST_F(OptionPointNClickTest, ADeltaNeutralTradeRegistersItsStockLegThenSendsTheOption) {
  // A key the order's items have no room for.
  const std::string longKey(100, 'K');
  const struct {
    const char *what;
    double delta;
    const char *key;
    bool sellShort;
    int answer;
    size_t sent, legs;
    const char *leg;    // the stock leg registered
    const char *coItem; // the option's item; nullptr: none
    const char *box;    // the last box shown
  } cases[] = {
      {"confirmed", 0.45, "CK1", false, plat::kIdYes, 1, 1, " IBM OPTACC IBM_CALL_20MAR26_100", " CO-CK1 ",
       "Send Delta Neutral Trades?\r\n\r\nBUY 10 IBM_CALL_20MAR26_100 @ 2.60\r\nand\r\nSL 450 (approx) IBM @ "
       "100.90"},
      {"sold short", 0.45, "CK1", true, plat::kIdYes, 1, 1, "SSHRT IBM OPTACC IBM_CALL_20MAR26_100", " CO-CK1 ",
       "Send Delta Neutral Trades?\r\n\r\nBUY 10 IBM_CALL_20MAR26_100 @ 2.60\r\nand\r\nSSHRT 450 (approx) IBM @ "
       "100.90"},
      {"no conditional order made", 0.45, "", false, plat::kIdYes, 1, 1, " IBM OPTACC IBM_CALL_20MAR26_100", nullptr,
       nullptr},
      {"declined", 0.45, "CK1", false, plat::kIdNo, 0, 0, nullptr, nullptr, nullptr},
      {"the key does not fit", 0.45, longKey.c_str(), false, plat::kIdYes, 0, 1, " IBM OPTACC IBM_CALL_20MAR26_100",
       nullptr,
       "The description leaves no room for the delta neutral stock order.  NEITHER Option nor Stock Order were "
       "sent."},
      {"no delta", 0, "CK1", false, plat::kIdYes, 0, 0, nullptr, nullptr,
       "Missing Stock Quantity, Symbol, or Price.  NEITHER Option nor Stock Order were sent."},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.what;
    plat::FakeSurface &s = SurfaceOf(*w);
    const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 4, false); // the call ask: buy
    EXPECT_FALSE(s.IsVisible(COptionPointNClick::kSellStockShort)) << c.what;
    s.Click(COptionPointNClick::kTradeDeltaNeutral);
    EXPECT_TRUE(s.IsVisible(COptionPointNClick::kSellStockShort)) << c.what;
    if (c.sellShort)
      s.Click(COptionPointNClick::kSellStockShort);
    deltaNeutral.delta = c.delta;
    deltaNeutral.key = c.key;
    deltaNeutral.legs.clear();
    deltaNeutral.cancelled.clear();
    orders.sent.clear();
    fakes.prompt.Clear();
    fakes.prompt.QueueAnswer(c.answer);
    s.Click(COptionPointNClick::kSend);
    EXPECT_EQ(orders.sent.size(), c.sent) << c.what << ::testing::PrintToString(Boxes());
    ASSERT_EQ(deltaNeutral.legs.size(), c.legs) << c.what;
    if (c.leg)
      EXPECT_EQ(deltaNeutral.legs[0], c.leg) << c.what;
    if (c.box)
      EXPECT_EQ(Boxes().back(), c.box) << c.what;
    // A stock leg whose option is not sent is withdrawn.
    const bool withdrawn = c.legs == 1 && c.sent == 0;
    EXPECT_EQ(deltaNeutral.cancelled, withdrawn ? std::vector<std::string>{c.key} : std::vector<std::string>{})
        << c.what;
    if (c.sent == 1) {
      const std::string items = " " + orders.sent[0].GetOtherItems() + " ";
      EXPECT_EQ(items.find(" CO-") != std::string::npos, c.coItem != nullptr) << c.what << items;
      if (c.coItem)
        EXPECT_NE(items.find(c.coItem), std::string::npos) << c.what << items;
    }
    w->Close();
  }
  // Selling a call buys the stock: "Sell Stock Short" is not offered.
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Click(COptionPointNClick::kTradeDeltaNeutral);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kSellStockShort));
  s.Click(COptionPointNClick::kBuy);
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kSellStockShort));
}

TEST_F(OptionPointNClickTest, TheSelectedOptionLaunchesItsWindowsAndAlerts) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  const struct {
    const char *what;
    const char *series; // nullptr: none selected
    int command;
    int answer;
    const char *call; // the launch made; nullptr: none
    const char *box;  // the box shown; nullptr: none
  } cases[] = {
      {"time and sales, none selected", nullptr, COptionPointNClick::kTimeAndSales, 0, nullptr, nullptr},
      {"ladder, none selected", nullptr, COptionPointNClick::kCmdLaunchLite, 0, nullptr, nullptr},
      {"delete, none selected", nullptr, COptionPointNClick::kCmdDeleteAlert, 0, nullptr, "No Symbol."},
      {"time and sales", "IBM_CALL_20MAR26_100", COptionPointNClick::kTimeAndSales, 0, "tns IBM_CALL_20MAR26_100",
       nullptr},
      {"ladder", "IBM_CALL_20MAR26_100", COptionPointNClick::kCmdLaunchLite, 0, "lite IBM IBM IBM_CALL_20MAR26_100",
       nullptr},
      {"alerts manager", nullptr, COptionPointNClick::kCmdPriceAlertsManager, 0, "alerts", nullptr},
      {"cross, none selected", nullptr, COptionPointNClick::kCmdCrossOrder, 0, nullptr, nullptr},
      {"cross", "IBM_CALL_20MAR26_100", COptionPointNClick::kCmdCrossOrder, 0, "cross IBM_CALL_20MAR26_100", nullptr},
      {"order on the street, none selected", nullptr, COptionPointNClick::kCmdOrderOnTheStreet, 0, nullptr, nullptr},
      {"order on the street", "IBM_PUT_20MAR26_100", COptionPointNClick::kCmdOrderOnTheStreet, 0,
       "street IBM 20MAR26 100 PUT", nullptr},
      {"a spread leg without the spread ticket", "IBM_PUT_20MAR26_100", COptionPointNClick::kCmdSpreadOptionBuyLeg, 0,
       nullptr, nullptr},
      {"create", "IBM_CALL_20MAR26_100", COptionPointNClick::kCmdCreateAlert, 0, "edit IBM_CALL_20MAR26_100", nullptr},
      {"delete, no alert", "IBM_CALL_20MAR26_100", COptionPointNClick::kCmdDeleteAlert, 0, nullptr,
       "No alerts exist for IBM_CALL_20MAR26_100."},
      {"delete, declined", "IBM_PUT_20MAR26_100", COptionPointNClick::kCmdDeleteAlert, plat::kIdNo, nullptr,
       "Are you sure you want to delete all alerts for IBM_PUT_20MAR26_100?"},
      {"delete", "IBM_PUT_20MAR26_100", COptionPointNClick::kCmdDeleteAlert, plat::kIdYes, "delete IBM_PUT_20MAR26_100",
       "Are you sure you want to delete all alerts for IBM_PUT_20MAR26_100?"},
  };
  for (const auto &c : cases) {
    if (c.series)
      w->SetOptionSymbol(c.series);
    else
      w->OnClear();
    launches.calls.clear();
    fakes.prompt.Clear();
    if (c.answer != 0)
      fakes.prompt.QueueAnswer(c.answer);
    w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(c.command), 0);
    EXPECT_EQ(launches.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.what;
  }
}

// The Settings menu's column groups: each switches its group, saved in the
// window's line (fields 11 to 19).
TEST_F(OptionPointNClickTest, TheColumnGroupsSwitchAndAreSaved) {
  // An underlying without a default account: the box starts empty.
  view.defaultAccount = "";
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const auto field = [w](int n) { return w->LayoutEntry().field[static_cast<size_t>(n)]; };
  const struct {
    const char *what;
    int command;
    int field, value; // the field that changed
    const char *box;  // nullptr: none
  } cases[] = {
      {"implied volatility on", COptionPointNClick::kCmdImpliedVolAndDelta, 11, 1, nullptr},
      {"implied volatility off", COptionPointNClick::kCmdImpliedVolAndDelta, 11, 0, nullptr},
      {"open interest off (a new window shows it)", COptionPointNClick::kCmdOpenInterest, 12, 0, nullptr},
      {"volume off", COptionPointNClick::kCmdVolume, 13, 0, nullptr},
      {"volume on", COptionPointNClick::kCmdVolume, 13, 1, nullptr},
      {"position on", COptionPointNClick::kCmdPosition, 15, 1, nullptr},
      {"theoretical values without an account: on all the same", COptionPointNClick::kCmdVolTheoPriceDelta, 16, 1,
       "You must have a customer selected to display volatility, theoretical price, and delta."},
      {"position summary on", COptionPointNClick::kCmdPositionSummary, 17, 1, nullptr},
      {"conversion size without its price: not offered", COptionPointNClick::kCmdConvRevSize, 19, 0, nullptr},
      {"conversion price on", COptionPointNClick::kCmdConvRevPrice, 18, 1, nullptr},
      {"conversion size on", COptionPointNClick::kCmdConvRevSize, 19, 1, nullptr},
      {"conversion price off takes the size with it", COptionPointNClick::kCmdConvRevPrice, 19, 0, nullptr},
  };
  for (const auto &c : cases) {
    fakes.prompt.Clear();
    w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(c.command), 0);
    EXPECT_EQ(field(c.field), c.value) << c.what;
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(ParseOptionPointNClickEntry(Line("Window0")).field, w->LayoutEntry().field) << c.what;
  }
  EXPECT_EQ(field(18), 0);
  // With an account the theoretical values say nothing.
  w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdVolTheoPriceDelta), 0);
  s.Type(COptionPointNClick::kAccount, "ACC1");
  fakes.prompt.Clear();
  w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdVolTheoPriceDelta), 0);
  EXPECT_EQ(field(16), 1);
  EXPECT_TRUE(Boxes().empty());
}

// A P/L window's close-out of 7 IBM March 100 puts: bought at the ask, to
// close, in the position's account; with every slot taken nothing opens and
// the P/L window says so itself.
// The settings pages' reload: every window takes the new colours and its
// sweep panel starts again at the new maximum; an idle one also starts its
// ticket over the new settings, while a ticket the trader has started keeps
// what is in it.
TEST_F(OptionPointNClickTest, LoadSettingsTakesTheNewSettingsWhereNothingIsUnderWay) {
  COptionPointNClick *idle = Open("IBM");
  COptionPointNClick *busy = Open("IBM");
  ASSERT_TRUE(idle && busy);
  const_cast<OptionChainListSource &>(busy->ChainList()).OnRowDoubleClick(1, 3, false);
  plat::FakeSurface &started = SurfaceOf(*busy);
  started.Type(COptionPointNClick::kQuantity, "7");
  dov::WriteIniString("OptionPointNClick", "InitialQuantity", "25");
  dov::WriteIniString("OptionPointNClick", "HidBidTakeOfferMaxQty", "40");
  view.colours.fill(0x123456);
  for (COptionPointNClick *w : set.Windows())
    w->LoadSettings();

  plat::FakeSurface &s = SurfaceOf(*idle);
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "25");
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "40");
  EXPECT_EQ(busy->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(started.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(started.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(started.GetText(COptionPointNClick::kMaxContracts), "40");
  for (COptionPointNClick *w : set.Windows())
    EXPECT_EQ(w->ChainList().CellLookOf(0, 3).back, 0x123456u) << w->Key();
}

// The settings loader's reads, each seen where the window uses it.
TEST_F(OptionPointNClickTest, LoadSettingsAppliesTheWindowsSettings) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  // The ranked exchanges by default, C2 before NSDQBX.
  EXPECT_EQ(w->SweepDestinations(), (std::vector<std::string>{"ISE", "CBOE", "AMEX", "PSE", "PHLX", "BOX", "NSDQ",
                                                              "BATS", "C2", "NSDQBX", "MIAMI"}));
  EXPECT_EQ(s.control(COptionPointNClick::kChainList).font,
            (plat::FontSpec{.face = "Arial", .height = 11, .bold = false, .italic = false, .underline = false}));

  for (const auto &[key, value] : std::vector<std::pair<std::string, std::string>>{{"IncrementQuantity", "5"},
                                                                                   {"HitBidTakeOfferDest2", "PHLX"},
                                                                                   {"GridTypeFace", "Courier New"},
                                                                                   {"GridPointSize", "120"},
                                                                                   {"GridFontBold", "1"},
                                                                                   {"GridFontItalic", "1"},
                                                                                   {"MaxShowQuantity", "300"},
                                                                                   {"HidBidTakeOfferMaxQty", "60"}})
    dov::WriteIniString("OptionPointNClick", key, value);
  dov::WriteIniString("Input", "5LetterExtraCustDescription", "Notes");
  w->LoadSettings();
  EXPECT_EQ(w->SweepDestinations()[1], "PHLX");
  EXPECT_EQ(s.control(COptionPointNClick::kChainList).font,
            (plat::FontSpec{.face = "Courier New", .height = 16, .bold = true, .italic = true, .underline = false}));
  EXPECT_EQ(s.GetText(COptionPointNClick::kDescrLabel), "Notes");
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "60");
  s.SetText(COptionPointNClick::kQuantity, "10");
  s.Spin(COptionPointNClick::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "15");
  // An electronic route shows the default Max Show.
  for (int i = 0; i < s.GetCount(COptionPointNClick::kRoute); ++i)
    if (s.GetItemText(COptionPointNClick::kRoute, i) == "XISEN")
      s.Choose(COptionPointNClick::kRoute, i);
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kMaxShow));
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxShow), "300");

  // Without the embedded ticket its controls and the sweep panel go, and
  // so do the columns worked from the ticket's account.
  w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdPosition), 0);
  ASSERT_EQ(ParseOptionPointNClickEntry(Line("Window0")).field[15], 1);
  dov::WriteIniString("OptionPointNClick", "EmbedNewOrder", "0");
  w->LoadSettings();
  EXPECT_FALSE(w->TicketShown());
  for (const int id : {COptionPointNClick::kBuy, COptionPointNClick::kSend, COptionPointNClick::kHitBid,
                       COptionPointNClick::kMaxContracts, COptionPointNClick::kRoute, COptionPointNClick::kAccount,
                       COptionPointNClick::kDescr, COptionPointNClick::kBranch, COptionPointNClick::kMaxShow})
    EXPECT_FALSE(s.IsVisible(id)) << id;
  EXPECT_EQ(ParseOptionPointNClickEntry(Line("Window0")).field[15], 0);
  dov::WriteIniString("OptionPointNClick", "EmbedNewOrder", "1");
  w->LoadSettings();
  for (const int id : {COptionPointNClick::kBuy, COptionPointNClick::kSend, COptionPointNClick::kHitBid,
                       COptionPointNClick::kAccount, COptionPointNClick::kDescr, COptionPointNClick::kBranch})
    EXPECT_TRUE(s.IsVisible(id)) << id;
}

// A chain cell takes the route of the exchange at the price taken: the best
// bid's for a sell, the default destination's reversed or when the default
// is preferred. The selected row is highlighted on the side chosen.
TEST_F(OptionPointNClickTest, AChainCellTakesItsExchangesRouteAndHighlightsItsHalfRow) {
  view.feed.quotes["IBM_CALL_20MAR26_100"].bidExchange = "ISE";
  view.feed.quotes["IBM_PUT_20MAR26_100"].askExchange = "CBOE";
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const struct {
    int column;
    bool reversed;
    const char *preferDefault;
    int sell;
    const char *route;
  } cases[] = {
      {3, false, "0", 1, "XISEN"}, // the call bid, on ISE
      {3, true, "0", 0, "XCBO"},
      {3, false, "1", 1, "XCBO"},
      {17, false, "0", 0, "DEFAULT"}, // the put ask, on CBOE
  };
  for (const auto &c : cases) {
    dov::WriteIniString("OptionPointNClick", "PreferDefaultRoute", c.preferDefault);
    w->FillTicketFromChainCell(1, c.column, c.reversed);
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), c.sell) << c.column << c.reversed << c.preferDefault;
    EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), c.route) << c.column << c.reversed << c.preferDefault;
    EXPECT_EQ(s.GetFocus(), COptionPointNClick::kSend);
  }

  const OptionChainListSource &list = w->ChainList();
  const auto highlighted = [&list](int row, int column) {
    return list.CellLookOf(row, column).back == plat::kSelectionBack;
  };
  w->FillTicketFromChainCell(1, 3, false);
  for (int column : {0, 3, 13, 14})
    EXPECT_TRUE(highlighted(1, column)) << column;
  for (int column : {15, 16, 25})
    EXPECT_FALSE(highlighted(1, column)) << column;
  EXPECT_FALSE(highlighted(0, 3));
  w->FillTicketFromChainCell(1, 16, false);
  for (int column : {0, 14, 16, 25})
    EXPECT_TRUE(highlighted(1, column)) << column;
  for (int column : {1, 3, 13})
    EXPECT_FALSE(highlighted(1, column)) << column;
  EXPECT_EQ(list.CellLookOf(1, 13).text, plat::Rgb(0, 0, 0));
  s.Click(COptionPointNClick::kClear);
  for (int column : {0, 3, 16})
    EXPECT_FALSE(highlighted(1, column)) << column;
}

// The exchange list: a left click on a bid or an ask picks it as the worst
// price, marks the quotes at it or better and fills the ticket from the
// quote with its exchange's route; a right click fills it reversed and
// picks nothing; a reset lets the pick go.
TEST_F(OptionPointNClickTest, AnExchangeQuoteIsPickedAsTheWorstPrice) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  auto &exchanges = *const_cast<plat::ListSource *>(s.control(COptionPointNClick::kExchangeList).list);
  ASSERT_EQ(exchanges.CellText(1, 3), "ISE");
  constexpr plat::ColorRef kYellow = plat::Rgb(255, 255, 0);

  exchanges.OnCellPress(1, 1, true, 0); // ISE's bid of 2.45
  EXPECT_EQ(w->PickedBid(), 2.45);
  EXPECT_EQ(s.GetText(COptionPointNClick::kWorstPrice), "2.45");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.45");
  EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), "XISEN");
  ASSERT_EQ(exchanges.RowCount(), 2);
  for (int row : {0, 1}) // both bids are at 2.45 or better
    EXPECT_EQ(exchanges.CellLookOf(row, 1).text, kYellow) << row;
  EXPECT_NE(exchanges.CellLookOf(0, 4).text, kYellow);

  exchanges.OnCellPress(0, 4, false, 0); // CBOE's ask, reversed
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.60");
  EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), "DEFAULT");
  EXPECT_EQ(w->PickedBid(), 2.45);

  exchanges.OnCellPress(0, 3, true, 0); // the exchange's name: no pick
  EXPECT_EQ(w->PickedBid(), 0);
  EXPECT_EQ(s.GetText(COptionPointNClick::kWorstPrice), "");
  exchanges.OnCellPress(0, 5, true, 0);
  EXPECT_EQ(w->PickedAsk(), 2.6);
  w->ResetHitBidTakeOffer();
  EXPECT_EQ(w->PickedAsk(), 0);
  EXPECT_EQ(s.GetText(COptionPointNClick::kWorstPrice), "");
  EXPECT_NE(exchanges.CellLookOf(0, 4).text, kYellow);
}

// Abbrev and Full choose the series column the chain shows; Always on Top
// starts from its setting and follows the pin.
TEST_F(OptionPointNClickTest, TheSeriesColumnAndAlwaysOnTopFollowTheirButtons) {
  dov::WriteIniString("OptionPointNClick", "AlwaysOnTop", "1");
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_TRUE(s.top_most());
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kAlwaysOnTop), 1);
  const auto width = [w](int column) { return w->ChainList().Columns()[static_cast<size_t>(column)].width; };
  EXPECT_GT(width(14), 0);
  EXPECT_EQ(width(15), 0);
  s.Click(COptionPointNClick::kSeriesAbbrev);
  EXPECT_EQ(width(14), 0);
  EXPECT_GT(width(15), 0);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSeriesFull), 0);
  s.Click(COptionPointNClick::kSeriesFull);
  EXPECT_GT(width(14), 0);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSeriesAbbrev), 0);
  s.Click(COptionPointNClick::kAlwaysOnTop);
  EXPECT_FALSE(s.top_most());
}

// Lock to series: refused without a series; with one the window shrinks to
// its caption, menu row, symbol, the four panel frames, the disclaimer and
// the status bar (and 12 pixels), its panels right under the collapsed
// chain, and keeps its underlying; its line keeps the full height, and
// unlocking brings the height back.
TEST_F(OptionPointNClickTest, LockToSeriesShrinksTheWindowToItsSeries) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Click(COptionPointNClick::kLockToSeries);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"You must select a series first."});
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kLockToSeries), 0);
  EXPECT_FALSE(w->Collapsed());

  w->FillTicketFromChainCell(1, 3, false);
  const plat::Rect full = s.GetWindowRect();
  const int chain = s.GetControlRect(COptionPointNClick::kChainList).Height();
  const int sendTop = s.GetControlRect(COptionPointNClick::kSend).top;
  using W = COptionPointNClick;
  // The frames, which overlap the chain's bottom edge, go with their panels.
  const int frameTop = s.GetControlRect(W::kGrpSeries).top;
  int locked = plat::GetSystemMetrics(plat::kSmCyCaption) + 12;
  for (const int id : {W::kMenuSettings, W::kSymbol, W::kGrpSeries, W::kGrpAccount, W::kGrpSweep, W::kGrpOrder,
                       W::kDisclaimer, W::kStatusBar})
    locked += s.GetControlRect(id).Height();
  s.Click(COptionPointNClick::kLockToSeries);
  EXPECT_TRUE(w->Collapsed());
  EXPECT_FALSE(s.IsEnabled(COptionPointNClick::kSymbol));
  EXPECT_EQ(s.GetWindowRect().Height(), locked);
  EXPECT_EQ(s.GetControlRect(COptionPointNClick::kChainList).Height(), 0);
  EXPECT_EQ(s.GetControlRect(COptionPointNClick::kSend).top, sendTop - chain);
  EXPECT_EQ(s.GetControlRect(W::kGrpSeries).top, frameTop - chain);
  w->SaveWindowSettings();
  const OptionPointNClickEntry line = ParseOptionPointNClickEntry(Line("Window0"));
  EXPECT_EQ(line.pos.bottom - line.pos.top, full.Height());

  s.Click(COptionPointNClick::kLockToSeries);
  EXPECT_FALSE(w->Collapsed());
  EXPECT_TRUE(s.IsEnabled(COptionPointNClick::kSymbol));
  EXPECT_EQ(s.GetWindowRect().Height(), full.Height());
  EXPECT_EQ(s.GetControlRect(COptionPointNClick::kChainList).Height(), chain);
  EXPECT_EQ(s.GetControlRect(COptionPointNClick::kSend).top, sendTop);
  EXPECT_EQ(s.GetControlRect(W::kGrpSeries).top, frameTop);
}

// Clear while locked to a series keeps the series, its panel and its
// exchanges; the rest of the ticket starts again. Unlocked, Clear lets the
// series go too.
TEST_F(OptionPointNClickTest, ClearKeepsTheSeriesOfAWindowLockedToIt) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  using W = COptionPointNClick;
  w->FillTicketFromChainCell(1, 3, false);
  ASSERT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  ASSERT_FALSE(w->Model().ExchangeRows().empty());
  ASSERT_EQ(s.GetText(W::kOpenInterest), "OI: 50");
  s.Click(W::kLockToSeries);
  ASSERT_TRUE(w->Collapsed());
  s.Type(W::kQuantity, "33");
  s.Choose(W::kRoute, s.SelectString(W::kRoute, "XCBO"));
  s.Click(W::kClear);
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(s.GetText(W::kCallPut), "CALL");
  EXPECT_EQ(s.GetText(W::kSeriesShown), "IBM 20MAR26 100");
  EXPECT_FALSE(w->Model().ExchangeRows().empty());
  EXPECT_EQ(s.GetText(W::kOpenInterest), "");
  EXPECT_EQ(s.GetText(W::kQuantity), "10");
  EXPECT_EQ(s.GetText(W::kPrice), "");
  EXPECT_EQ(s.GetText(W::kRoute), "DEFAULT");
  EXPECT_EQ(s.GetCheck(W::kSell), 0);

  s.Click(W::kLockToSeries);
  ASSERT_FALSE(w->Collapsed());
  s.Click(W::kClear);
  EXPECT_EQ(w->OptionSymbol(), "");
  EXPECT_EQ(s.GetText(W::kCallPut), "C/P");
  EXPECT_EQ(s.GetText(W::kSeriesShown), "SERIES");
  EXPECT_TRUE(w->Model().ExchangeRows().empty());
}

// Another underlying empties the ticket as Clear does, master link
// included, and leaves no series of the last one selected, locked or not;
// the same underlying asked for again (typed with blanks, or the option
// quotes renewed) keeps the ticket and its series' row.
TEST_F(OptionPointNClickTest, AnotherUnderlyingClearsTheTicketAndTheSameOneKeepsIt) {
  using W = COptionPointNClick;
  const auto ticket = [this](COptionPointNClick &w) {
    plat::FakeSurface &s = SurfaceOf(w);
    return std::vector<std::string>{w.OptionSymbol(),
                                    s.GetText(W::kCallPut),
                                    s.GetText(W::kSeriesShown),
                                    s.GetText(W::kPrice),
                                    s.GetText(W::kQuantity),
                                    s.GetText(W::kRoute),
                                    s.GetText(W::kDescr),
                                    std::to_string(s.GetCheck(W::kSell)),
                                    std::to_string(s.GetCheck(W::kCovered))};
  };
  const std::vector<std::string> picked{
      "IBM_CALL_20MAR26_100", "CALL", "IBM 20MAR26 100", "2.50", "33", "XCBO", "NOTE", "1", "1"};
  const std::vector<std::string> cleared{"", "C/P", "SERIES", "", "10", "DEFAULT", "", "0", "0"};
  const struct {
    const char *name;
    std::function<void(COptionPointNClick &)> act;
    const char *subscribed;
    bool kept;
  } cases[] = {
      {"the same underlying with blanks", [](COptionPointNClick &w) { w.EnterSymbol(" IBM "); }, "IBM", true},
      {"the option quotes renewed",
       [this](COptionPointNClick &) { kinds.Notify(W::kKind, context, WindowNote::kOptionQuotesRenewed); }, "IBM",
       true},
      {"another underlying", [](COptionPointNClick &w) { w.EnterSymbol("MSFT"); }, "MSFT", false},
      {"no underlying", [](COptionPointNClick &w) { w.EnterSymbol(""); }, "", false},
      {"another underlying while locked",
       [this](COptionPointNClick &w) {
         SurfaceOf(w).Click(W::kLockToSeries);
         w.EnterSymbol("MSFT");
       },
       "MSFT", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr);
    plat::FakeSurface &s = SurfaceOf(*w);
    w->FillTicketFromChainCell(1, 3, false);
    s.Type(W::kQuantity, "33");
    s.Choose(W::kRoute, s.SelectString(W::kRoute, "XCBO"));
    s.Type(W::kDescr, "NOTE");
    s.Click(W::kCovered);
    ASSERT_EQ(ticket(*w), picked);
    c.act(*w);
    EXPECT_EQ(w->SubscribedSymbol(), c.subscribed);
    EXPECT_EQ(ticket(*w), c.kept ? picked : cleared);
    EXPECT_EQ(w->SelectedRow(), c.kept ? 1 : -1);
    EXPECT_EQ(w->Model().ExchangeRows().empty(), !c.kept);
    w->Close();
  }

  // A link to a master goes with the underlying it was made on.
  masters.masters = {OptionPointNClickMaster("SL", 42)};
  COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
  ASSERT_NE(w, nullptr);
  w->SetLinkToMasterOrder("MK1");
  ASSERT_EQ(w->LinkedMaster(), "MK1");
  w->EnterSymbol("IBM");
  EXPECT_EQ(w->LinkedMaster(), "MK1");
  w->EnterSymbol("MSFT");
  EXPECT_EQ(w->LinkedMaster(), "");
  EXPECT_TRUE(SurfaceOf(*w).IsEnabled(W::kSell));
  EXPECT_EQ(SurfaceOf(*w).GetText(W::kStatusBar), "");
}

// A window on another underlying that the openers hand a ticket for a new
// one (a position to close, the reuse window): the ticket shows it after
// the chain has changed underlying.
TEST_F(OptionPointNClickTest, ATicketHandedOverWithANewUnderlyingIsKept) {
  COptionPointNClick *w = Open("MSFT");
  ASSERT_NE(w, nullptr);
  w->SetReuseWindow(true);
  const OptionPointNClickPrefill prefill{
      .underlying = "IBM", .optionSymbol = "IBM_PUT_20MAR26_100", .side = "Sell", .quantity = 7, .account = "ACC9"};
  ASSERT_TRUE(kinds.Open(kOptionPointNClickKind, context, prefill).opened);
  ASSERT_EQ(set.size(), 1u);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_100");
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "1.50");
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kClose), 1);

  ASSERT_TRUE(kinds
                  .Open(kOptionPointNClickKind, context,
                        OptionChainOpen{.underlying = "MSFT", .series = std::string("MSFT_CALL_20MAR26_50")})
                  .opened);
  EXPECT_EQ(w->SubscribedSymbol(), "MSFT");
  EXPECT_EQ(w->OptionSymbol(), "MSFT_CALL_20MAR26_50");
  EXPECT_EQ(w->CallPut(), "CALL");
}

// However the link ends (the Clear button, an opener asking for no link, an
// order loaded), the cleared ticket's sweep offers the settings' Max
// Contracts again, not what the master had free, and the initial quantity
// is selected for typing over.
TEST_F(OptionPointNClickTest, AnEndedLinkGivesTheSweepItsOwnMaxContractsBack) {
  using W = COptionPointNClick;
  const struct {
    const char *name;
    std::function<void(COptionPointNClick &)> unlink;
  } cases[] = {
      {"Clear", [this](COptionPointNClick &w) { SurfaceOf(w).Click(W::kClear); }},
      {"an opener", [](COptionPointNClick &w) { w.ClearLinkToMasterOrder(); }},
      {"a loaded order",
       [](COptionPointNClick &w) {
         w.LoadOrder({.optionSymbol = "IBM_PUT_20MAR26_100", .side = '1', .quantity = 7, .priceText = "1.55"});
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    masters.masters = {OptionPointNClickMaster("SL", 42)};
    COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
    ASSERT_NE(w, nullptr);
    plat::FakeSurface &s = SurfaceOf(*w);
    w->SetLinkToMasterOrder("MK1");
    ASSERT_EQ(s.GetText(W::kMaxContracts), "40");
    c.unlink(*w);
    EXPECT_EQ(w->LinkedMaster(), "");
    EXPECT_EQ(s.GetText(W::kMaxContracts), "100");
    s.Click(W::kClear);
    EXPECT_EQ(s.GetText(W::kQuantity), "10");
    EXPECT_EQ(s.GetSel(W::kQuantity).start, 0);
    EXPECT_EQ(s.GetSel(W::kQuantity).end, 2);
    w->Close();
  }
}

// Linked to a master, the spins offer no more than it has free.
TEST_F(OptionPointNClickTest, TheSpinsStayWithinTheMastersFreeQuantity) {
  masters.masters = {OptionPointNClickMaster("SL", 42)};
  COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.SetText(COptionPointNClick::kMaxContracts, "100");
  s.Spin(COptionPointNClick::kMaxContractsSpin, true);
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "101");
  w->SetLinkToMasterOrder("MK1");
  ASSERT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "40");
  s.Spin(COptionPointNClick::kMaxContractsSpin, true);
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "40");
  s.Spin(COptionPointNClick::kMaxContractsSpin, false);
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "39");
  s.SetText(COptionPointNClick::kQuantity, "40");
  s.Spin(COptionPointNClick::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "40");
  // Unlinked, the bound goes with the master.
  s.Click(COptionPointNClick::kClear);
  s.SetText(COptionPointNClick::kMaxContracts, "100");
  s.Spin(COptionPointNClick::kMaxContractsSpin, true);
  EXPECT_EQ(s.GetText(COptionPointNClick::kMaxContracts), "101");
}

TEST_F(OptionPointNClickTest, AClosingOrderIsPrefilledFromAPosition) {
  const OptionPointNClickPrefill prefill{
      .underlying = "IBM", .optionSymbol = "IBM_PUT_20MAR26_100", .side = "Buy", .quantity = 7, .account = "ACC9"};
  ASSERT_TRUE(kinds.Open(kOptionPointNClickKind, context, prefill).opened);
  ASSERT_EQ(set.size(), 1u);
  COptionPointNClick *w = set.Windows().front();
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(w->OptionSymbol(), "IBM_PUT_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "1.60");
  EXPECT_EQ(s.GetText(COptionPointNClick::kQuantity), "7");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kClose), 1);
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kOpen), 0);
  EXPECT_EQ(w->Account(), "ACC9");
  EXPECT_EQ(s.GetFocus(), COptionPointNClick::kPrice);
  // A sell closes at the bid.
  w->PrefillOrder("IBM_CALL_20MAR26_100", "Sell", 3, "");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kSell), 1);
  EXPECT_EQ(s.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(w->Account(), "ACC9");

  dov::WriteIniString("OptionPointNClick", "Expire", "1");
  fakes.prompt.Clear();
  const auto full = kinds.Open(kOptionPointNClickKind, context, prefill);
  EXPECT_FALSE(full.opened);
  EXPECT_EQ(full.code, kOptionPointNClickNoFreeSlot);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(set.size(), 1u);
}

// A right click on the 100 call's bid fills the ticket reversed (a buy) and
// offers the cell's menu; the named quote watches make a submenu. A pick
// runs its command; the series columns offer nothing.
TEST_F(OptionPointNClickTest, ARightClickFillsTheTicketReversedAndOffersTheCellsMenu) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  auto &list = const_cast<OptionChainListSource &>(w->ChainList());
  const auto ids = [](const std::vector<plat::PopupMenuItem> &menu) {
    std::vector<int> out;
    for (const plat::PopupMenuItem &item : menu)
      out.push_back(item.id);
    return out;
  };
  const std::vector<int> plain{
      COptionPointNClick::kCmdSpreadOptionBuyLeg,  COptionPointNClick::kCmdSpreadOptionSellLeg,
      COptionPointNClick::kCmdSpreadStockBuyLeg,   COptionPointNClick::kCmdSpreadStockSellLeg,
      COptionPointNClick::kCmdSpreadStockShortLeg, COptionPointNClick::kCmdSpreadStockShortExemptLeg,
      COptionPointNClick::kCmdCrossOrder,          COptionPointNClick::kCmdOrderOnTheStreet};

  fakes.menus.picks = {COptionPointNClick::kCmdLaunchLite};
  list.OnCellPress(1, 3, false, 0);
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(s.GetCheck(COptionPointNClick::kBuy), 1);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  std::vector<int> expected = plain;
  expected.push_back(COptionPointNClick::kCmdLaunchLite);
  EXPECT_EQ(ids(fakes.menus.shown[0]), expected);
  EXPECT_EQ(launches.calls, std::vector<std::string>{"lite IBM IBM IBM_CALL_20MAR26_100"});

  // Twelve named watches: 21010 to 21021, the names cut at 30 characters.
  for (int n = 1; n <= 12; ++n)
    dov::WriteIniString(fmt::sprintf("IQW%i", n), "DisplayName", n == 3 ? std::string(40, 'W') : "Watch");
  list.OnCellPress(1, 17, false, 0);
  ASSERT_EQ(fakes.menus.shown.size(), 2u);
  const std::vector<plat::PopupMenuItem> &menu = fakes.menus.shown[1];
  ASSERT_EQ(menu.size(), plain.size() + 3);
  EXPECT_EQ(menu[plain.size()].id, 0); // the separator
  const std::vector<plat::PopupMenuItem> &watches = menu[plain.size() + 1].popup;
  EXPECT_EQ(menu[plain.size() + 1].label, "Add to Quote Watch");
  ASSERT_EQ(watches.size(), 12u);
  EXPECT_EQ(watches.front().id, 21010);
  EXPECT_EQ(watches.back().id, 21021);
  EXPECT_EQ(watches[2].label, std::string(30, 'W') + "...");
  EXPECT_EQ(menu.back().id, COptionPointNClick::kCmdLaunchLite);

  // The series column: no menu.
  list.OnCellPress(1, 13, false, 0);
  EXPECT_EQ(fakes.menus.shown.size(), 2u);
}

// A loaded order brings its route, time in force, open/close, coverage and
// branch; a worked one takes the station's branch and default option
// customer.
TEST_F(OptionPointNClickTest, ALoadedOrderBringsItsTerms) {
  const struct {
    const char *what;
    OptionTicketLoad load;
    const char *route, *tif, *branch, *account;
    int close, covered;
  } cases[] = {
      {"re-ticketed",
       {.optionSymbol = "IBM_CALL_20MAR26_100",
        .side = '2',
        .quantity = 4,
        .priceText = "2.50",
        .account = "ACC9",
        .destination = "XISEN",
        .tif = "OC",
        .openClose = 'C',
        .covered = true,
        .branch = " BR9 "},
       "XISEN",
       "IOC",
       "BR9",
       "ACC9",
       1,
       1},
      {"worked",
       {.optionSymbol = "IBM_CALL_20MAR26_100",
        .side = '1',
        .quantity = 4,
        .priceText = "2.60",
        .account = "ACC9",
        .destination = "NOWHERE",
        .tif = "DAY",
        .uncovered = true,
        .branch = "BR9",
        .work = true},
       "DEFAULT",
       "DAY",
       "AB12",
       "OPTACC",
       0,
       0},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.what;
    plat::FakeSurface &s = SurfaceOf(*w);
    w->LoadOrder(c.load);
    EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), c.route) << c.what;
    EXPECT_EQ(s.GetText(COptionPointNClick::kTif), c.tif) << c.what;
    EXPECT_EQ(s.GetText(COptionPointNClick::kBranch), c.branch) << c.what;
    EXPECT_EQ(w->Account(), c.account) << c.what;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kClose), c.close) << c.what;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kCovered), c.covered) << c.what;
    EXPECT_EQ(s.GetCheck(COptionPointNClick::kUncovered), 1 - c.covered) << c.what;
    EXPECT_EQ(s.GetFocus(), COptionPointNClick::kQuantity) << c.what;
    w->Close();
  }
}

// "Add to Quote Watch": an open watch takes a row, a closed one keeps the
// symbol in its saved list and opens; a watch without a name takes nothing.
TEST_F(OptionPointNClickTest, TheSelectedOptionGoesToASavedQuoteWatch) {
  COptionPointNClick *w = Open("IBM", "IBM_CALL_20MAR26_100");
  ASSERT_NE(w, nullptr);
  dov::WriteIniString("IQW1", "DisplayName", "Open");
  dov::WriteIniString("IQW2", "DisplayName", "Saved");
  dov::WriteIniString("IQW2", "Symbols", "MSFT");
  const struct {
    int watch;
    const char *call; // nullptr: none
    const char *symbols;
  } cases[] = {{1, "row IBM_CALL_20MAR26_100", "MSFT"},
               {2, "open 2", "MSFT|IBM_CALL_20MAR26_100"},
               {3, nullptr, "MSFT|IBM_CALL_20MAR26_100"}};
  for (const auto &c : cases) {
    quoteWatches.calls.clear();
    w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdAddToQuoteWatchBase + c.watch), 0);
    EXPECT_EQ(quoteWatches.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.watch;
    EXPECT_EQ(dov::GetIniStringWhole("IQW2", "Symbols", ""), c.symbols) << c.watch;
  }
}

// The filter buttons are written back as the trader leaves them, and the
// next window opens with them; only a stored 1 turns a filter on.
TEST_F(OptionPointNClickTest, TheExpiryFiltersAreWrittenBackAndReadAtOpening) {
  const struct {
    int id;
    const char *key;
    int opened; // the button as a window opens with nothing stored
  } filters[] = {
      {COptionPointNClick::kMonthly, "ShowMonthly", 1},     {COptionPointNClick::kWeekly, "ShowWeekly", 1},
      {COptionPointNClick::kQuarterly, "ShowQuarterly", 1}, {COptionPointNClick::kOtherExpirations, "ShowOtherExp", 1},
      {COptionPointNClick::kLeaps, "ShowLEAP", 1},          {COptionPointNClick::kStandardOnly, "ShowStandardOnly", 0}};
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  for (const auto &f : filters) {
    EXPECT_EQ(s.GetCheck(f.id), f.opened) << f.key;
    s.Click(f.id);
    EXPECT_EQ(dov::GetIniString("OptionPointNClick", f.key, "?"), f.opened ? "0" : "1") << f.key;
  }
  // Every expiry class off: no rows.
  EXPECT_TRUE(Series(*w).empty());
  w->Close();
  COptionPointNClick *next = Open("IBM");
  ASSERT_NE(next, nullptr);
  for (const auto &f : filters)
    EXPECT_EQ(SurfaceOf(*next).GetCheck(f.id), 1 - f.opened) << f.key;
  next->Close();

  for (const char *stored : {"2", "-1", "x"}) {
    dov::WriteIniString("OptionPointNClick", "ShowMonthly", stored);
    COptionPointNClick *opened = Open("IBM");
    ASSERT_NE(opened, nullptr);
    // Not 1 is off; a text that is no number leaves the default, on.
    EXPECT_EQ(SurfaceOf(*opened).GetCheck(COptionPointNClick::kMonthly), std::string(stored) == "x" ? 1 : 0) << stored;
    opened->Close();
  }
}

// The embedded spread ticket: made hidden on the window's underlying, fed
// the chain's legs by the spread commands and shown, stepped along every
// series of the feed (not only the strikes in range), and in step with the
// window's account both ways.
TEST_F(OptionPointNClickTest, TheSpreadTicketTakesTheChainsLegsAndSteps) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  COptionSpreadOrder *ticket = w->SpreadTicket();
  ASSERT_NE(ticket, nullptr);
  plat::FakeSurface &t = static_cast<plat::FakeSurface &>(ticket->Surface());
  EXPECT_FALSE(t.IsWindowVisible());
  EXPECT_EQ(t.GetText(COptionSpreadOrder::kStockSymbol), "IBM");
  const auto command = [w](int id) { w->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(id), 0); };
  const auto symbols = [](CEmbedCtrlsListCtrl &list) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.GetItemCount(); ++row)
      cells.push_back(list.GetItemText(row, COptionSpreadOrder::kColSymbol));
    return cells;
  };

  // Without a selected option the option legs add nothing.
  command(COptionPointNClick::kCmdSpreadOptionBuyLeg);
  EXPECT_EQ(ticket->Model().LegCount(), 0u);
  EXPECT_FALSE(t.IsWindowVisible());
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 4, false);
  ASSERT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  command(COptionPointNClick::kCmdSpreadOptionBuyLeg);
  command(COptionPointNClick::kCmdSpreadStockShortLeg);
  EXPECT_TRUE(t.IsWindowVisible());
  EXPECT_EQ(symbols(ticket->Buys()), std::vector<std::string>{"IBM CALL 20MAR26 100"});
  EXPECT_EQ(symbols(ticket->Sells()), std::vector<std::string>{"IBM"});
  EXPECT_EQ(ticket->Sells().GetItemText(0, COptionSpreadOrder::kColShort), "T");

  // 110 is the highest strike in range; 115 is beyond it.
  ticket->AddLeg("IBM_CALL_20MAR26_110", '1', 0, "", "");
  ticket->SelectLegRows(COptionSpreadOrder::kBuys, {1});
  ticket->OnStepStrike(1);
  EXPECT_EQ(symbols(ticket->Buys()), (std::vector<std::string>{"IBM CALL 20MAR26 100", "IBM CALL 20MAR26 115"}));
  fakes.prompt.Clear();
  ticket->OnStepStrike(1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Already at the highest strike for this expiration."});
  // March's third Friday to an April Monday: the class is told.
  fakes.prompt.Clear();
  ticket->SelectLegRows(COptionSpreadOrder::kBuys, {0});
  ticket->OnStepExpiration(1);
  EXPECT_EQ(symbols(ticket->Buys()), (std::vector<std::string>{"IBM CALL 20APR26 100", "IBM CALL 20MAR26 115"}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Some items were changed:\nSwitched from Monthly to Other."});

  plat::FakeSurface &s = SurfaceOf(*w);
  s.Type(COptionPointNClick::kAccount, "ACC9");
  EXPECT_EQ(ticket->Model().m_strAccount, "ACC9");
  w->SetAccount("ACC7");
  EXPECT_EQ(ticket->Model().m_strAccount, "ACC7");
  t.Type(COptionSpreadOrder::kAccount, "ACC2");
  EXPECT_EQ(s.GetText(COptionPointNClick::kAccount), "ACC2");
  EXPECT_EQ(w->Account(), "ACC2");

  // Another underlying empties the ticket onto it.
  w->EnterSymbol("MSFT");
  EXPECT_EQ(t.GetText(COptionSpreadOrder::kStockSymbol), "MSFT");
  EXPECT_EQ(ticket->Model().LegCount(), 0u);
}

// Orders combined by the blotter and a multileg's legs fill the ticket; a
// loaded leg of a spread brings its spread there, and without a spread (or
// without the ticket's roles) the order is loaded as any other.
TEST_F(OptionPointNClickTest, SpreadsComeIntoTheSpreadTicket) {
  COptionPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  COptionSpreadOrder *ticket = w->SpreadTicket();
  ASSERT_NE(ticket, nullptr);
  w->AddLegsToSpread({{.symbol = "IBM_CALL_20MAR26_100", .sideText = "BUY", .openClose = 'O', .order = {}},
                      {.symbol = "IBM_PUT_20MAR26_95", .sideText = "SL", .openClose = 'C', .order = {}}});
  EXPECT_EQ(ticket->Model().LegCount(), 2u);
  EXPECT_TRUE(static_cast<plat::FakeSurface &>(ticket->Surface()).IsWindowVisible());
  w->AddMultilegToSpread({{.side = '2', .ratio = 2, .symbol = "IBM_CALL_20APR26_105", .underlying = "IBM"},
                          {.side = '1', .ratio = 1, .symbol = "IBM_CALL_20APR26_110", .underlying = "IBM"}});
  ASSERT_EQ(ticket->Model().sells.size(), 1u);
  EXPECT_EQ(ticket->Model().sells[0].quantity, "2");
  EXPECT_EQ(ticket->Model().buys.size(), 1u);

  SpreadTicketSpread spread{.quantity = 5, .branch = "BR9", .customer = "ACC5", .underlying = "IBM"};
  spread.legs = {{.symbol = "IBM_CALL_20MAR26_101", .sideText = "BUY", .quantity = 5, .openClose = 'O'},
                 {.symbol = "IBM_CALL_20MAR26_105", .sideText = "SL", .quantity = 10, .openClose = 'O'}};
  const OptionTicketLoad leg{
      .optionSymbol = "IBM_CALL_20MAR26_101", .side = '1', .quantity = 5, .spreadLeg = true, .spread = spread};
  w->LoadOrder(leg);
  EXPECT_EQ(ticket->Model().buys.size(), 1u);
  ASSERT_EQ(ticket->Model().sells.size(), 1u);
  EXPECT_EQ(ticket->Model().sells[0].quantity, "2");
  EXPECT_EQ(ticket->Model().m_strAccount, "ACC5");
  EXPECT_EQ(w->OptionSymbol(), "") << "the chain's own ticket is left as it was";

  OptionTicketLoad lost = leg;
  lost.spread.reset();
  w->LoadOrder(lost);
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_101");
  w->Close();

  set.SetSpreadTickets(nullptr);
  COptionPointNClick *plain = Open("IBM");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->SpreadTicket(), nullptr);
  plain->AddLegsToSpread(
      {{.symbol = "IBM_CALL_20MAR26_100", .sideText = "BUY"}, {.symbol = "IBM_PUT_20MAR26_95", .sideText = "SL"}});
  plain->Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdSpreadStockBuyLeg), 0);
  plain->LoadOrder(leg);
  EXPECT_EQ(plain->OptionSymbol(), "IBM_CALL_20MAR26_101");
}

// A worked order takes the desk book's option route when it hands one over,
// and its description carries the order it re-enters in place of any other.
TEST_F(OptionPointNClickTest, AWorkedOrderTakesTheDeskRouteAndItsReentryItem) {
  const struct {
    const char *what;
    bool work;
    const char *deskRoute;
    const char *descr;
    const char *reentry;
    const char *route;
    const char *descrAfter;
  } cases[] = {
      {"worked, re-entering", true, "XISEN", "P-B R-OLD-1 I-1", "R-NY1-12", "XISEN", "P-B I-1 R-NY1-12"},
      {"worked, re-entering nothing", true, "", " R-OLD-1 ", "", "DEFAULT", ""},
      {"worked, a first item", true, "", "", "R-NY1-12", "DEFAULT", "R-NY1-12"},
      {"re-ticketed", false, "XISEN", "P-B R-OLD-1", "R-NY1-12", "DEFAULT", "P-B R-OLD-1"},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.what;
    plat::FakeSurface &s = SurfaceOf(*w);
    s.Type(COptionPointNClick::kDescr, c.descr);
    w->LoadOrder({.optionSymbol = "IBM_CALL_20MAR26_100",
                  .side = '1',
                  .quantity = 4,
                  .priceText = "2.60",
                  .destination = "XCBO",
                  .work = c.work,
                  .deskBookRoute = c.deskRoute,
                  .reentryItem = c.reentry});
    EXPECT_EQ(s.GetText(COptionPointNClick::kRoute), c.route) << c.what;
    EXPECT_EQ(s.GetText(COptionPointNClick::kDescr), c.descrAfter) << c.what;
    w->Close();
  }
}

class OptionPointNClickPositionsTest : public OptionPointNClickTest {
protected:
  OptionPointNClickPositionsTest() { set.SetPositions(&positions); }
  // The windows go before the store they listen to.
  ~OptionPointNClickPositionsTest() override { set.CloseAll(); }
  CPositionEntry &Entry(const std::string &key) {
    return *positions.store.CustOptionPositions("ACCT1")->OptionPositionEntries("IBM")->PositionEntry(key);
  }
  // A window on IBM showing positions, values and the summary.
  COptionPointNClick *OpenWithPositions() {
    COptionPointNClick *w = Open("IBM");
    if (!w)
      return nullptr;
    for (const int id : {COptionPointNClick::kCmdPosition, COptionPointNClick::kCmdVolTheoPriceDelta,
                         COptionPointNClick::kCmdPositionSummary})
      w->OnColumnGroupCommand(id);
    return w;
  }
  // Types into the in-place edit opened on a cell and leaves it.
  void EditCell(COptionPointNClick &w, int row, int column, const std::string &text) {
    const_cast<OptionChainListSource &>(w.ChainList()).OnRowDoubleClick(row, column, false);
    SurfaceOf(w).Type(COptionPointNClick::kInPlaceEdit, text);
    SurfaceOf(w).LeaveFocus(COptionPointNClick::kInPlaceEdit);
  }
  FakeOptionPointNClickPositions positions;
};

TEST_F(OptionPointNClickPositionsTest, TheAccountsPositionsShowBesideTheQuotesAndInTheSummary) {
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PositionAccount(), "ACCT1");
  Entry("IBM_20MAR26_100").m_callContracts = 5;
  Entry("IBM_20MAR26_100").m_putContracts = -2;
  positions.store.CustOptionPositions("ACCT1")->OptionPositionEntries("IBM")->m_stockQuantity = 300;
  // The account change rebuilds over the next timer works.
  loop.AdvanceMs(600);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(w->ChainList().CellText(1, 10), "5");
  EXPECT_EQ(w->ChainList().CellText(1, 23), "-2");
  EXPECT_EQ(w->ChainList().CellText(0, 10), "_");
  EXPECT_EQ(s.GetText(COptionPointNClick::kNetCalls), "5");
  EXPECT_EQ(s.GetText(COptionPointNClick::kNetPuts), "(2)");
  EXPECT_EQ(s.GetText(COptionPointNClick::kStockPosition), "300");
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kNetDelta));
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kAdjustStock));
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kStockAdjust));
  // The summary's column takes the right edge from the chain.
  EXPECT_LE(s.GetControlRect(COptionPointNClick::kChainList).right,
            s.GetControlRect(COptionPointNClick::kPositionSummary).left);

  // A typed account is taken once the box is left.
  s.Type(COptionPointNClick::kAccount, "ACC2");
  EXPECT_EQ(w->PositionAccount(), "ACCT1");
  s.LeaveFocus(COptionPointNClick::kAccount);
  EXPECT_EQ(w->PositionAccount(), "ACC2");
  EXPECT_EQ(w->ChainList().CellText(1, 10), "");
  s.Type(COptionPointNClick::kAccount, "ACCT1");
  s.LeaveFocus(COptionPointNClick::kAccount);
  loop.AdvanceMs(600);
  EXPECT_EQ(w->ChainList().CellText(1, 10), "5");

  // Each cell goes with its display: positions off empties 10 and 23 only.
  w->OnColumnGroupCommand(COptionPointNClick::kCmdPosition);
  EXPECT_EQ(w->ChainList().CellText(1, 10), "");
  EXPECT_NE(w->ChainList().CellText(1, 11), "");
  w->OnColumnGroupCommand(COptionPointNClick::kCmdPositionSummary);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kNetDelta));
}

// "Pos": the chain shows exactly the series the position account holds, as
// the store has them when the chain is built (a row the filter hid comes
// back once its series is held); the caption says so, and the choice is the
// next window's.
TEST_F(OptionPointNClickPositionsTest, ThePosButtonShowsExactlyTheSeriesTheAccountHolds) {
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(600);
  plat::FakeSurface &s = SurfaceOf(*w);
  using W = COptionPointNClick;
  EXPECT_EQ(s.control(W::kShowPosition).tooltip, "Show position");
  EXPECT_EQ(s.GetCheck(W::kShowPosition), 0);
  EXPECT_EQ(Series(*w).size(), 10u);
  s.Click(W::kShowPosition);
  EXPECT_EQ(s.GetTitle(), "IBM - SHOW POSITIONS ");
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "ShowPos", 9), 1);
  const auto entry = [&](const std::string &account, const std::string &key) -> CPositionEntry & {
    return *positions.store.CustOptionPositions(account)->OptionPositionEntries("IBM")->PositionEntry(key);
  };
  const struct {
    const char *what;
    // What the store holds from this step on: account, series, calls, puts.
    std::vector<std::tuple<std::string, std::string, int32_t, int32_t>> held;
    int sides;           // the C, P or C/P button
    const char *account; // typed into the box and left; none: as it is
    std::vector<std::string> rows;
  } steps[] = {
      {"no positions", {}, W::kCallsAndPuts, nullptr, {}},
      {"a call and a put held",
       {{"ACCT1", "IBM_20MAR26_100", 5, 0}, {"ACCT1", "IBM_20APR26_105", 0, -2}},
       W::kCallsAndPuts,
       nullptr,
       {"IBM 20MAR26 100", "IBM 20APR26 105"}},
      {"calls only", {}, W::kCallsOnly, nullptr, {"IBM 20MAR26 100"}},
      {"puts only", {}, W::kPutsOnly, nullptr, {"IBM 20APR26 105"}},
      {"the call goes to zero", {{"ACCT1", "IBM_20MAR26_100", 0, 0}}, W::kCallsAndPuts, nullptr, {"IBM 20APR26 105"}},
      {"another account", {{"ACC2", "IBM_20MAR26_95", 0, 3}}, W::kCallsAndPuts, "ACC2", {"IBM 20MAR26 95"}},
  };
  for (const auto &step : steps) {
    for (const auto &[account, key, calls, puts] : step.held) {
      entry(account, key).m_callContracts = calls;
      entry(account, key).m_putContracts = puts;
    }
    if (step.account) {
      s.Type(W::kAccount, step.account);
      s.LeaveFocus(W::kAccount);
    }
    s.Click(step.sides);
    // The store marks the account's windows; the next timer work rebuilds.
    positions.MarkWindows(w->PositionAccount(), 2);
    loop.AdvanceMs(600);
    EXPECT_EQ(Series(*w), step.rows) << step.what;
  }
  EXPECT_EQ(w->PositionAccount(), "ACC2");

  // The next window starts with the filter on; switched off, every row shows.
  COptionPointNClick *next = Open("IBM");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(SurfaceOf(*next).GetCheck(W::kShowPosition), 1);
  next->Close();
  s.Click(W::kShowPosition);
  EXPECT_EQ(s.GetTitle(), "IBM");
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "ShowPos", 9), 0);
  EXPECT_EQ(Series(*w).size(), 10u);
}

// The account box's selection emptied while positions are shown: the window
// stops following the account's positions and the ticket has no account;
// without a position display the account stays.
TEST_F(OptionPointNClickPositionsTest, AnEmptiedAccountSelectionLetsThePositionsGo) {
  using W = COptionPointNClick;
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(positions.Listens("ACCT1", w));
  SurfaceOf(*w).Choose(W::kAccount, -1);
  EXPECT_FALSE(positions.Listens("ACCT1", w));
  EXPECT_FALSE(w->PositionsLinked());
  EXPECT_EQ(w->PositionAccount(), "");
  EXPECT_EQ(w->Account(), "");

  COptionPointNClick *plain = Open("IBM");
  ASSERT_NE(plain, nullptr);
  SurfaceOf(*plain).Choose(W::kAccount, -1);
  EXPECT_EQ(plain->Account(), "ACCT1");
}

// Enter in the symbol box, the box left or its underlying picked again on
// the same underlying subscribes nothing, but links the account's positions
// anew and rebuilds over the next timer works; without a position display
// nothing is linked.
TEST_F(OptionPointNClickPositionsTest, TheSameUnderlyingEnteredLinksThePositionsAgain) {
  using W = COptionPointNClick;
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.AddString(W::kSymbol, "IBM");
  const struct {
    const char *what;
    std::function<void()> enter;
  } entries[] = {
      {"Enter", [&] { w->Dispatch(plat::kWmCommand, W::kSymbolEnter, 0); }},
      {"the box left", [&] { s.LeaveFocus(W::kSymbol); }},
      {"picked from the list", [&] { s.Choose(W::kSymbol, 0); }},
  };
  for (const auto &entry : entries) {
    SCOPED_TRACE(entry.what);
    loop.AdvanceMs(5000);
    ASSERT_EQ(w->ForcedRefreshTicks(), -1);
    const size_t calls = view.calls.size();
    entry.enter();
    EXPECT_EQ(view.calls.size(), calls) << ::testing::PrintToString(view.calls);
    EXPECT_EQ(w->SubscribedSymbol(), "IBM");
    EXPECT_TRUE(positions.Listens("ACCT1", w));
    EXPECT_EQ(w->PositionAccount(), "ACCT1");
    EXPECT_EQ(w->ForcedRefreshTicks(), COptionPointNClick::kForcedRefreshTicks);
  }

  COptionPointNClick *plain = Open("IBM");
  ASSERT_NE(plain, nullptr);
  plain->Dispatch(plat::kWmCommand, W::kSymbolEnter, 0);
  EXPECT_FALSE(plain->PositionsLinked());
  EXPECT_FALSE(positions.Listens("ACCT1", plain));
}

TEST_F(OptionPointNClickPositionsTest, AnInPlaceEditAdjustsThePositionOrTheVolatilityOfItsCell) {
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(2500);
  ASSERT_EQ(w->ForcedRefreshTicks(), -1);
  plat::FakeSurface &s = SurfaceOf(*w);
  const struct {
    const char *what;
    int column;
    const char *text;
    std::vector<std::string> adjusted;
  } cases[] = {
      {"a call position", 10, "7", {"ACCT1 IBM CALL 20MAR26 100 7"}},
      {"a put position", 23, " -3 ", {"ACCT1 IBM PUT 20MAR26 100 -3"}},
      {"nothing typed", 10, "", {}},
      {"no number", 23, "3x", {}},
      {"a volatility", 0, "35.5", {}},
  };
  for (const auto &c : cases) {
    positions.adjusted.clear();
    const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, c.column, false);
    EXPECT_TRUE(w->Editing()) << c.what;
    EXPECT_TRUE(s.IsVisible(COptionPointNClick::kInPlaceEdit)) << c.what;
    // Rebuilds wait while the edit is open.
    w->RebuildOptionList(false);
    EXPECT_TRUE(w->RefreshPending()) << c.what;
    s.Type(COptionPointNClick::kInPlaceEdit, c.text);
    s.LeaveFocus(COptionPointNClick::kInPlaceEdit);
    EXPECT_FALSE(w->Editing()) << c.what;
    EXPECT_FALSE(s.IsVisible(COptionPointNClick::kInPlaceEdit)) << c.what;
    EXPECT_EQ(s.GetText(COptionPointNClick::kInPlaceEdit), "") << c.what;
    EXPECT_EQ(positions.adjusted, c.adjusted) << c.what;
    // Whatever was typed, the chain rebuilds over the next works.
    EXPECT_EQ(w->ForcedRefreshTicks(), 3) << c.what;
  }
  // Enter in the edit commits it as leaving it does.
  positions.adjusted.clear();
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 10, false);
  s.Type(COptionPointNClick::kInPlaceEdit, "2");
  EXPECT_TRUE(s.PressKey(plat::kVkReturn));
  EXPECT_FALSE(w->Editing());
  EXPECT_EQ(positions.adjusted, (std::vector<std::string>{"ACCT1 IBM CALL 20MAR26 100 2"}));

  // The account's positions changed elsewhere: the window reads them again.
  loop.AdvanceMs(2500);
  ASSERT_EQ(w->ForcedRefreshTicks(), -1);
  set.RefreshWindowsForAccount("ACC2");
  EXPECT_EQ(w->ForcedRefreshTicks(), -1);
  set.RefreshWindowsForAccount("ACCT1");
  EXPECT_EQ(w->ForcedRefreshTicks(), 3);
  EXPECT_DOUBLE_EQ(Entry("IBM_20MAR26_100").m_volatility, 35.5);
  EXPECT_FALSE(Entry("IBM_20MAR26_100").m_defaultVolatility);
  EXPECT_EQ(w->OptionSymbol(), ""); // no edit filled the ticket

  // A quote cell still fills the ticket; a position cell without its
  // display does too.
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 3, false);
  EXPECT_FALSE(w->Editing());
  EXPECT_EQ(w->OptionSymbol(), "IBM_CALL_20MAR26_100");
  w->OnColumnGroupCommand(COptionPointNClick::kCmdPosition);
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 23, false);
  EXPECT_FALSE(w->Editing());
  EXPECT_EQ(w->CallPut(), "PUT");
}

TEST_F(OptionPointNClickPositionsTest, TheStockAdjustmentAndTheCloseItHoldsOff) {
  COptionPointNClick *w = OpenWithPositions();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Click(COptionPointNClick::kAdjustStock);
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kStockAdjust));
  s.Type(COptionPointNClick::kStockAdjust, "-100");
  s.LeaveFocus(COptionPointNClick::kStockAdjust);
  EXPECT_EQ(positions.adjusted, (std::vector<std::string>{"ACCT1 IBM -100"}));
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kStockAdjust));
  EXPECT_EQ(s.GetText(COptionPointNClick::kStockAdjust), "");

  // Closed while the trader confirms an adjustment: refused, the window,
  // its subscription and its line stay.
  const std::string line = Line("Window0");
  positions.whileConfirming = [w] { w->Close(); };
  EditCell(*w, 1, 10, "4");
  EXPECT_EQ(Boxes().back(), "Can not close option point-n-click window while position adjustment in progress. Close "
                            "position adjustment dialog first.");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(Line("Window0"), line);
  EXPECT_FALSE(w->AdjustingPosition());
  positions.whileConfirming = nullptr;
  w->Close();
  EXPECT_EQ(set.size(), 0u);
}

// High-frequency mode, IBM March 100 calls offered at 2.60 by CBOE (6) and
// ISE (8): each known high-frequency route takes its share of Max Contracts,
// the children carry the list's id, and the list goes to their routes; the
// balance rests outside the list.
TEST_F(OptionPointNClickTest, AHighFrequencySweepSendsItsChildrenAsOneOrderList) {
  sweeps.highFrequency = true;
  const struct {
    const char *what;
    std::vector<std::string> routes; // the station's high-frequency routes
    bool balance;
    std::vector<std::string> listIds;
    std::vector<std::string> children; // route, quantity and list id of each
    std::set<std::string> listRoutes;  // none: no list
    int32_t listed;
  } cases[] = {
      {"both exchanges",
       {"CBOEOHF", "ISEHF", "AMEXOHF", "PHLXOHF"},
       false,
       {"IAAA"},
       {"CBOEOHF 5 AB12-ST1-IAAA", "ISEHF 5 AB12-ST1-IAAA"},
       {"CBOEOHF", "ISEHF"},
       10},
      {"CBOE's route unknown", {"ISEHF"}, false, {"IAAA"}, {"ISEHF 8 AB12-ST1-IAAA"}, {"ISEHF"}, 8},
      {"with the balance", {"ISEHF"}, true, {"IAAA"}, {"ISEHF 8 AB12-ST1-IAAA", "RI 2 "}, {"ISEHF"}, 8},
      {"no list id left", {"ISEHF"}, false, {}, {}, {}, 0},
      {"a list id too long to carry", {"ISEHF"}, false, {"IAAAAAAAA"}, {}, {}, 0},
  };
  for (const auto &c : cases) {
    COptionPointNClick *w = Open("IBM");
    ASSERT_NE(w, nullptr) << c.what;
    plat::FakeSurface &s = SurfaceOf(*w);
    const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 4, false);
    if (c.balance)
      s.Click(COptionPointNClick::kBidOfferForBalance);
    s.Type(COptionPointNClick::kMaxContracts, "10");
    sweeps.ids = {"DAAA"};
    sweeps.highFrequencyRoutes = c.routes;
    sweeps.listIds = c.listIds;
    sweeps.lists.clear();
    orders.sent.clear();
    orders.routes.clear();
    fakes.prompt.Clear();
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(COptionPointNClick::kTakeOffer);
    std::vector<std::string> children;
    for (size_t i = 0; i < orders.sent.size(); ++i)
      children.push_back(fmt::sprintf("%s %d %s", orders.routes[i], orders.sent[i].GetQuantity(),
                                      orders.sent[i].GetOrderTextField16()));
    EXPECT_EQ(children, c.children) << c.what;
    if (c.listRoutes.empty()) {
      EXPECT_TRUE(sweeps.lists.empty()) << c.what;
      EXPECT_EQ(Boxes().back(), "Order list id creation failed.  Cannot send Hit Bid / Take Offer order list.")
          << c.what;
    } else {
      ASSERT_EQ(sweeps.lists.size(), 1u) << c.what;
      const OptionSweepOrderList &list = sweeps.lists[0];
      EXPECT_EQ(list.listId, "AB12-ST1-IAAA") << c.what;
      EXPECT_EQ(list.key, "AB12_ST1_AB12-ST1-IAAA") << c.what;
      EXPECT_EQ(list.routes, c.listRoutes) << c.what;
      EXPECT_EQ(list.contracts, c.listed) << c.what;
      EXPECT_EQ(list.optionSymbol, "IBM_CALL_20MAR26_100") << c.what;
      EXPECT_EQ(list.underlying, "IBM") << c.what;
      EXPECT_EQ(list.station, "ST1") << c.what;
    }
    w->Close();
  }
}

} // namespace
} // namespace qel
