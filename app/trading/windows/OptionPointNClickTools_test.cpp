// The option chain window's menus and analytics tools over fakes: the
// panels the ticket shows and hides, the menu buttons' items with their
// checks and greyed entries, the analytics dialogs and the calculator, the
// link to the account's positions, the risk charts worked out at once, the
// dividend text and the implied volatilities of the quotes.
#include "app/trading/windows/OptionPointNClickTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/testing/FakeOptionOrderTicketView.h"
#include "app/trading/windows/testing/FakeOptionPointNClickPositions.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/OleDate.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OptionPointNClickToolsView final : public OptionPointNClickView {
public:
  const OptionChainFeedView &ChainFeed() override { return feed; }
  ExpiryClassification &ExpiryClasses() override { return classes; }
  // Asked once by every rebuild.
  std::string QuoteLine(const std::string &symbol) override {
    ++rebuilds;
    return symbol;
  }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  void SubscribeOptions(const std::vector<std::string> &, const std::string &, plat::WindowId, bool) override {}
  std::array<plat::ColorRef, 12> RowColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return {}; }

  FakeOptionChainFeed feed;
  ExpiryClassification classes;
  int rebuilds = 0;
};

// The analytics as calls: positions valued at ten times the price plus the
// volatility shift; a quote's volatility is ten times its price with a
// delta of 0.5.
class OptionPointNClickFakeAnalytics final : public OptionPointNClickAnalytics {
public:
  void LoadCheckpoints() override { calls.push_back("checkpoints"); }
  bool HasPositiveInterestRate() override { return positiveRate; }
  double PositionValueAt(const std::string &, const std::string &, double price, double shift, int32_t,
                         double &delta) override {
    ++valuations;
    delta = price;
    return price * factor + shift;
  }
  C_Dividends *Dividends(const std::string &) override { return &dividends; }
  // The quote projects the dividend of projectedDate (none while it is 0).
  C_Dividends *DividendsFromQuote(const std::string &) override {
    ++quoteReads;
    if (!(projectedDate > 0))
      return nullptr;
    dividends.SetDividend(0, projectedDate, 0.25);
    return &dividends;
  }
  void TakeUnderlyingVolatility(const std::string &underlying) override { calls.push_back("volatility " + underlying); }
  uint32_t InputsVersion(const std::string &) override { return version; }
  double ImpliedVolatility(const OptionChainRow &, bool, double price, double &delta) override {
    ++volatilities;
    delta = 0.5;
    return price * 10;
  }

  std::vector<std::string> calls;
  bool positiveRate = true;
  int valuations = 0;
  double factor = 10;
  int volatilities = 0;
  uint32_t version = 1;
  C_Dividends dividends;
  int quoteReads = 0;
  double projectedDate = 0;
};

// The charts window as its owner reaches it.
class OptionPointNClickFakeCharts final : public OptionChartsOpener, public OptionChartsDisplay {
public:
  OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) override {
    ++opened;
    m_owner = &owner;
    return this;
  }
  void SetChartContent(const OptionChartContent &shown) override { content = shown; }
  void CloseCharts() override {
    ++closed;
    if (m_owner)
      m_owner->DetachCharts(*this);
    m_owner = nullptr;
  }
  int opened = 0;
  int closed = 0;
  OptionChartContent content;

private:
  OptionChartsOwner *m_owner = nullptr;
};

class OptionPointNClickFakeTools final : public OptionPointNClickTools {
public:
  bool RunInterestRates() override { return Ran("rates"); }
  bool RunDividends(const std::string &underlying) override { return Ran("dividends " + underlying); }
  bool RunStockRates() override { return Ran("stock rates"); }
  bool OpenCalculator(const std::string &opener, const std::string &underlying, double price,
                      double volatility) override {
    return Ran("calculator " + opener + " " + underlying + " " + std::to_string(static_cast<int>(price)) + " " +
               std::to_string(static_cast<int>(volatility)));
  }
  void CloseCalculator(const std::string &opener) override { calls.push_back("close " + opener); }
  OptionChartsOpener *Charts() override { return &charts; }

  std::vector<std::string> calls;
  OptionPointNClickFakeCharts charts;

private:
  bool Ran(const std::string &call) {
    calls.push_back(call);
    return true;
  }
};

class OptionPointNClickToolsTest : public ::testing::Test {
protected:
  OptionPointNClickToolsTest() {
    fakes.services.SetLoop(&loop);
    view.feed.underlyings["IBM"] = {.last = 101, .bid = 100.9, .ask = 101.1};
    for (double strike : {95.0, 100.0, 105.0})
      for (bool call : {true, false}) {
        const std::string text = FormatChainStrikeText(strike);
        OptionChainQuote &q = view.feed.AddSeries("IBM", "IBM", call, 20, 3, 26, strike, text.c_str());
        q.bid = call ? 2.5 : 1.5;
        q.ask = q.bid + 0.1;
      }
    dov::WriteIniString("OptionPointNClick", "DefaultRange", "2");
    context.Offer<OptionPointNClickView>(&view).Offer<COptionPointNClickVector>(&set);
    context.Offer<OptionOrderTicketView>(&orders);
    set.SetAnalytics(&analytics);
    set.SetTools(&tools);
    set.SetPositions(&positions);
    RegisterOptionPointNClickWindow(kinds);
  }
  ~OptionPointNClickToolsTest() override { set.CloseAll(); }

  COptionPointNClick *Open() {
    kinds.Open(kOptionPointNClickKind, context, OptionChainOpen{.underlying = "IBM", .series = {}});
    return set.size() > 0 ? set.Windows().back() : nullptr;
  }
  plat::FakeSurface &SurfaceOf(COptionPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  static void Command(COptionPointNClick &w, int id) { w.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(id), 0); }
  static const plat::PopupMenuItem *Item(const std::vector<plat::PopupMenuItem> &menu, int id) {
    for (const plat::PopupMenuItem &item : menu) {
      if (item.id == id)
        return &item;
      if (const plat::PopupMenuItem *inner = Item(item.popup, id))
        return inner;
    }
    return nullptr;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  OptionPointNClickToolsView view;
  FakeOptionOrderTicketView orders;
  OptionPointNClickFakeAnalytics analytics;
  OptionPointNClickFakeTools tools;
  FakeOptionPointNClickPositions positions;
  COptionPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

// The panels' frames, labels and spins show with the ticket and go with it;
// the series text under the shown one, Linkage and Order # never show.
TEST_F(OptionPointNClickToolsTest, TheTicketsPanelsShowAndHideWithTheTicket) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  using W = COptionPointNClick;
  const int panels[] = {W::kGrpSeries,   W::kGrpSweep,          W::kGrpAccount,      W::kGrpOrderTerms,
                        W::kGrpOrder,    W::kMaxContractsLabel, W::kWorstPriceLabel, W::kWorstPriceSpin,
                        W::kContractsAt, W::kPriceSpin};
  const int never[] = {W::kSeries, W::kLinkage, W::kOrderNo, W::kOrderNoLabel};
  for (const int id : panels)
    EXPECT_TRUE(s.IsVisible(id)) << id;
  for (const int id : never)
    EXPECT_FALSE(s.IsVisible(id)) << id;
  // The hidden series text follows the selection with the shown one.
  const_cast<OptionChainListSource &>(w->ChainList()).OnRowDoubleClick(1, 4, false);
  EXPECT_EQ(s.GetText(W::kSeries), "IBM 20MAR26 100");
  EXPECT_EQ(s.GetText(W::kSeries), s.GetText(W::kSeriesShown));
  // A route change clears a linkage number nothing should have shown.
  s.SetCheck(W::kLinkage, 1);
  s.SetText(W::kOrderNo, "123");
  s.Choose(W::kRoute, 0);
  EXPECT_EQ(s.GetCheck(W::kLinkage), 0);
  EXPECT_EQ(s.GetText(W::kOrderNo), "");
  // The spins step their edits: the option price by 0.05 below 3.00.
  s.SetText(W::kPrice, "2.50");
  s.Spin(W::kPriceSpin, true);
  EXPECT_EQ(s.GetText(W::kPrice), "2.55");

  dov::WriteIniString("OptionPointNClick", "EmbedNewOrder", "0");
  w->LoadSettings();
  for (const int id : panels)
    EXPECT_FALSE(s.IsVisible(id)) << id;
  for (const int id : never)
    EXPECT_FALSE(s.IsVisible(id)) << id;
}

// The menus' items stand as the displays do: the loader greys the positions
// without the ticket, and "Rev / Conv Size" waits for its price; a pick
// from a menu button runs its command.
TEST_F(OptionPointNClickToolsTest, TheMenusAreCheckedAndGreyedAsTheWindowStands) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  const auto settings = [&] { return w->Menu(W::kMenuSettings); };
  ASSERT_NE(Item(settings(), W::kCmdConvRevSize), nullptr);
  EXPECT_TRUE(Item(settings(), W::kCmdConvRevSize)->grayed);
  EXPECT_FALSE(Item(settings(), W::kCmdPosition)->grayed);
  EXPECT_TRUE(Item(settings(), W::kCmdSettingsAll)->checked);
  EXPECT_TRUE(Item(settings(), W::kCmdSortByMonth)->checked);
  Command(*w, W::kCmdConvRevPrice);
  EXPECT_FALSE(Item(settings(), W::kCmdConvRevSize)->grayed);
  EXPECT_TRUE(Item(settings(), W::kCmdConvRevPrice)->checked);

  // Range: the window's 2 up and 2 down checked; All for a range the menu
  // does not list.
  EXPECT_TRUE(Item(w->Menu(W::kMenuRange), 20138)->checked);
  EXPECT_FALSE(Item(w->Menu(W::kMenuRange), 20069)->checked);
  fakes.menus.picks = {20069};
  SurfaceOf(*w).Click(W::kMenuRange);
  EXPECT_EQ(w->LayoutEntry().field7, -1);
  EXPECT_TRUE(Item(w->Menu(W::kMenuRange), 20069)->checked);
  EXPECT_TRUE(Item(w->Menu(W::kMenuRange), 20071)->checked); // Down stays at 2
  w->SetRange(7, 2);
  EXPECT_TRUE(Item(w->Menu(W::kMenuRange), 20069)->checked);

  fakes.menus.picks = {W::kCmdSettingsAll};
  SurfaceOf(*w).Click(W::kMenuSettings);
  EXPECT_TRUE(Item(settings(), W::kCmdSettingsBest)->checked);
  EXPECT_FALSE(Item(settings(), W::kCmdSettingsAll)->checked);

  dov::WriteIniString("OptionPointNClick", "EmbedNewOrder", "0");
  w->LoadSettings();
  for (const int id : {W::kCmdPosition, W::kCmdPositionSummary}) {
    EXPECT_TRUE(Item(settings(), id)->grayed) << id;
    EXPECT_FALSE(Item(settings(), id)->checked) << id;
  }
  EXPECT_FALSE(Item(settings(), W::kCmdVolTheoPriceDelta)->checked);
}

// Tools and Stock Rates run the analytics dialogs; the calculator opens on
// the window's underlying under a key of its own and closes with the
// window; implied volatilities ask for the interest rates when there are
// none.
TEST_F(OptionPointNClickToolsTest, TheToolsOpenTheAnalyticsWindows) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  analytics.dividends.m_defaultVolatility = 30;
  const struct {
    int command;
    const char *call;
  } cases[] = {
      {W::kCmdInterestRates, "rates"},
      {W::kCmdDividends, "dividends IBM"},
      {W::kCmdStockRates, "stock rates"},
      {W::kCmdCalculator, "calculator OptionPointNClick Window0 IBM 101 30"},
  };
  for (const auto &c : cases) {
    tools.calls.clear();
    Command(*w, c.command);
    EXPECT_EQ(tools.calls, std::vector<std::string>{c.call}) << c.call;
  }
  tools.calls.clear();
  analytics.positiveRate = false;
  Command(*w, W::kCmdImpliedVolAndDelta);
  EXPECT_EQ(tools.calls, std::vector<std::string>{"rates"});
  tools.calls.clear();
  analytics.positiveRate = true;
  Command(*w, W::kCmdImpliedVolAndDelta);
  Command(*w, W::kCmdImpliedVolAndDelta);
  EXPECT_TRUE(tools.calls.empty());

  w->Close();
  EXPECT_EQ(tools.calls, std::vector<std::string>{"close OptionPointNClick Window0"});
}

// The position displays follow the ticket's account in the underlying: a
// display without an account binds nothing (the checkpoints come in all the
// same), another account moves the window to its positions, and the window
// lets go when it unsubscribes.
TEST_F(OptionPointNClickToolsTest, ThePositionDisplaysFollowTheAccountsPositions) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  using W = COptionPointNClick;
  analytics.calls.clear();
  fakes.prompt.QueueAnswer(plat::kIdOk);
  Command(*w, W::kCmdVolTheoPriceDelta);
  EXPECT_FALSE(w->PositionsLinked());
  EXPECT_TRUE(positions.store.IsLoaded());
  EXPECT_EQ(w->ForcedRefreshTicks(), -1);
  EXPECT_TRUE(analytics.calls.empty());

  s.Type(W::kAccount, "ACC1");
  Command(*w, W::kCmdPosition);
  EXPECT_TRUE(w->PositionsLinked());
  EXPECT_EQ(w->PositionAccount(), "ACC1");
  EXPECT_TRUE(positions.Listens("ACC1", w));
  // The positions come in on the store's timer: four timer works rebuild
  // the chain, then it waits for notices again.
  const int before = view.rebuilds;
  for (int i = 0; i < 6; ++i)
    loop.AdvanceMs(600);
  EXPECT_EQ(view.rebuilds, before + 4);
  s.Type(W::kAccount, "ACC2");
  analytics.calls.clear();
  Command(*w, W::kCmdPositionSummary);
  EXPECT_EQ(w->PositionAccount(), "ACC2");
  EXPECT_FALSE(positions.Listens("ACC1", w));
  EXPECT_TRUE(positions.Listens("ACC2", w));
  EXPECT_EQ(analytics.calls, std::vector<std::string>{"volatility IBM"});
  // With a position display on, the account left in the box moves the
  // window; the same account again moves nothing (no new rebuilds armed).
  s.Type(W::kAccount, "ACC1");
  s.LeaveFocus(W::kAccount);
  EXPECT_EQ(w->PositionAccount(), "ACC1");
  EXPECT_TRUE(positions.Listens("ACC1", w));
  EXPECT_FALSE(positions.Listens("ACC2", w));
  EXPECT_EQ(w->ForcedRefreshTicks(), W::kAccountRefreshTicks);
  for (int i = 0; i < 8; ++i)
    loop.AdvanceMs(600);
  ASSERT_EQ(w->ForcedRefreshTicks(), -1);
  s.LeaveFocus(W::kAccount);
  EXPECT_EQ(w->ForcedRefreshTicks(), -1);
  EXPECT_TRUE(positions.Listens("ACC1", w));

  w->EnterSymbol("");
  EXPECT_FALSE(positions.Listens("ACC1", w));
  EXPECT_EQ(w->PositionAccount(), "");
}

// A window that opens with Position or Position Summary on links the
// positions again at its second timer work, with the account the box then
// holds, and rebuilds over the next works; it does so once. A window
// opening without them links nothing on its own.
TEST_F(OptionPointNClickToolsTest, AWindowOpenedShowingPositionsLinksThemAtItsSecondTimerWork) {
  using W = COptionPointNClick;
  const struct {
    const char *name;
    size_t field; // the line's flag switched on; 0: none
    bool linked;
  } cases[] = {{"Position", 15, true}, {"Position Summary", 17, true}, {"neither", 0, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    OptionPointNClickEntry entry = ParseOptionPointNClickEntry("10,20,900,600,1,IBM,2,2,0,0,0,0,0,,0,0,0,0,0");
    ASSERT_TRUE(entry.valid);
    if (c.field != 0)
      entry.field[c.field] = 1;
    ASSERT_TRUE(kinds
                    .Open(kOptionPointNClickLayout, context,
                          LayoutOpenEntry<OptionPointNClickEntry>{.key = "Window0", .entry = entry})
                    .opened);
    COptionPointNClick *w = set.FindByKey("Window0");
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->PositionsLinked()) << "no account at the opening";
    SurfaceOf(*w).Type(W::kAccount, "ACC1");
    loop.AdvanceMs(100); // the first timer work
    EXPECT_FALSE(w->PositionsLinked());
    const int before = view.rebuilds;
    loop.AdvanceMs(3000);
    EXPECT_EQ(w->PositionsLinked(), c.linked);
    EXPECT_EQ(positions.Listens("ACC1", w), c.linked);
    EXPECT_EQ(view.rebuilds - before, c.linked ? 4 : 0);
    SurfaceOf(*w).Type(W::kAccount, "ACC2");
    loop.AdvanceMs(3000);
    EXPECT_EQ(w->PositionAccount(), c.linked ? "ACC1" : "");
    w->Close();
  }
}

// The hot keys' account is taken as a picked one: with a position display
// on, the window moves to that account's positions.
TEST_F(OptionPointNClickToolsTest, AHotKeysAccountMovesThePositionsShown) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  SurfaceOf(*w).Type(W::kAccount, "ACC1");
  Command(*w, W::kCmdPosition);
  ASSERT_EQ(w->PositionAccount(), "ACC1");
  w->SetHotKeyAccount("ACC2");
  EXPECT_EQ(SurfaceOf(*w).GetText(W::kAccount), "ACC2");
  EXPECT_EQ(w->PositionAccount(), "ACC2");
  EXPECT_TRUE(positions.Listens("ACC2", w));
  EXPECT_FALSE(positions.Listens("ACC1", w));
}

// "Profit/Loss" opens the risk charts once and hands them the curves at
// once; they close with the window.
TEST_F(OptionPointNClickToolsTest, TheRiskChartsAreWorkedOutForThePositionAccount) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  analytics.dividends.m_defaultVolatility = 30;
  SurfaceOf(*w).Type(W::kAccount, "ACC1");
  Command(*w, W::kCmdProfitLoss);
  EXPECT_EQ(tools.charts.opened, 1);
  EXPECT_EQ(tools.charts.content.underlying, "IBM");
  EXPECT_EQ(tools.charts.content.customer, "ACC1");
  EXPECT_DOUBLE_EQ(tools.charts.content.price, 101);
  // Value less the base value (ten times the price at no shift).
  const ChartPricePoint &point = tools.charts.content.pricePoints[1][50];
  EXPECT_NEAR(point.value, point.price * 10 - 1010, 1e-6);
  EXPECT_FALSE(w->Charts().IsComputing());
  Command(*w, W::kCmdProfitLoss);
  EXPECT_EQ(tools.charts.opened, 1);
  // A change of the positions (the store marks the window) has the curves
  // worked out again fifteen seconds after the last time, a few points per
  // posted message, and handed over when done.
  analytics.factor = 20;
  positions.MarkWindows("ACC1", 2);
  loop.AdvanceMs(10000);
  EXPECT_NEAR(tools.charts.content.pricePoints[1][50].value, (point.price - 101) * 10, 1e-6);
  loop.AdvanceMs(10000);
  EXPECT_FALSE(w->Charts().IsComputing());
  EXPECT_NEAR(tools.charts.content.pricePoints[1][50].value, (tools.charts.content.pricePoints[1][50].price - 101) * 20,
              1e-6);

  w->Close();
  EXPECT_EQ(tools.charts.closed, 1);
}

// Open risk charts wait for a change: without one the timer never works
// them out again; a rebuild only marks them, and the next timer work past
// the fifteen seconds works them out.
TEST_F(OptionPointNClickToolsTest, TheRiskChartsAreWorkedOutAgainOnlyAfterAChange) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(3000); // past the rebuilds of the opening
  SurfaceOf(*w).Type(COptionPointNClick::kAccount, "ACC1");
  Command(*w, COptionPointNClick::kCmdProfitLoss);
  ASSERT_EQ(tools.charts.opened, 1);
  // The link refreshes the account's positions, which the store marks as a
  // change: past its rework, nothing changes any more.
  loop.AdvanceMs(20000);
  ASSERT_FALSE(w->Charts().IsComputing());
  const int valuations = analytics.valuations;
  loop.AdvanceMs(40000);
  EXPECT_EQ(analytics.valuations, valuations) << "nothing changed";
  EXPECT_FALSE(w->Charts().IsPending());

  positions.MarkWindows("ACC1", 2);
  const int rebuilds = view.rebuilds;
  for (int ms = 0; ms < 1000 && view.rebuilds == rebuilds; ms += 50)
    loop.AdvanceMs(50);
  EXPECT_EQ(view.rebuilds, rebuilds + 1);
  EXPECT_TRUE(w->Charts().IsPending());
  EXPECT_EQ(analytics.valuations, valuations);
  loop.AdvanceMs(10000);
  EXPECT_FALSE(w->Charts().IsPending());
  EXPECT_FALSE(w->Charts().IsComputing());
  EXPECT_GT(analytics.valuations, valuations);
}

// The timer rebuilds the chain for the store's changed mark of a window that
// follows positions and, with the volatility cells shown, for new analytics
// inputs, once each; an inputs dialog closing rebuilds nothing by itself.
TEST_F(OptionPointNClickToolsTest, TheTimerRebuildsForTheStoresMarkAndNewInputs) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  const auto rebuildsOver = [&](int ms) {
    const int before = view.rebuilds;
    loop.AdvanceMs(ms);
    return view.rebuilds - before;
  };
  loop.AdvanceMs(3000); // past the rebuilds of the opening
  positions.MarkWindows("ACC1", 2);
  EXPECT_EQ(rebuildsOver(3000), 0) << "the window follows no positions";

  SurfaceOf(*w).Type(W::kAccount, "ACC1");
  Command(*w, W::kCmdPosition);
  positions.MarkWindows("ACC1", 0);
  loop.AdvanceMs(3000); // the link's own rebuilds
  const int beforeDialog = view.rebuilds;
  Command(*w, W::kCmdInterestRates);
  EXPECT_EQ(view.rebuilds, beforeDialog);
  EXPECT_EQ(rebuildsOver(3000), 0) << "no mark, no rebuild";
  positions.MarkWindows("ACC1", 2);
  EXPECT_EQ(rebuildsOver(3000), 1);

  Command(*w, W::kCmdImpliedVolAndDelta);
  loop.AdvanceMs(3000);
  analytics.version += 2;
  EXPECT_EQ(rebuildsOver(3000), 1);
  EXPECT_EQ(rebuildsOver(3000), 0);
}

// Only the underlying's own notice prices its volatility: a series' notice,
// another symbol's or one while option quotes are down does not.
TEST_F(OptionPointNClickToolsTest, TheUnderlyingsNoticeTakesItsImpliedVolatility) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  view.feed.topics["MSFT"].symbol = "MSFT";
  analytics.calls.clear();
  for (const char *symbol : {"IBM_CALL_20MAR26_100", "MSFT", "", "XYZ"})
    w->OnPointNClickChange(symbol);
  EXPECT_TRUE(analytics.calls.empty()) << ::testing::PrintToString(analytics.calls);
  w->OnPointNClickChange("IBM");
  EXPECT_EQ(analytics.calls, std::vector<std::string>{"volatility IBM"});
  view.feed.up = false;
  w->OnPointNClickChange("IBM");
  EXPECT_EQ(analytics.calls.size(), 1u);
  view.feed.up = true;
}

// A stock shown without dividends reads its quote's projection again while
// it trades, until the projection brings some; a record that moved shows
// again, one that did not is left alone.
TEST_F(OptionPointNClickToolsTest, TheDividendsAreReadFromTheQuoteUntilTheStockHasSome) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  using W = COptionPointNClick;
  plat::FakeSurface &s = SurfaceOf(*w);
  s.Type(W::kAccount, "ACC1");
  Command(*w, W::kCmdPositionSummary);
  EXPECT_EQ(s.GetText(W::kDividends), "\nNo Dividends For Stock");
  loop.AdvanceMs(600);
  EXPECT_GT(analytics.quoteReads, 0) << "a rebuild asks the quote";
  EXPECT_EQ(s.GetText(W::kDividends), "\nNo Dividends For Stock");

  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 6, 4, analytics.projectedDate));
  loop.AdvanceMs(600);
  EXPECT_EQ(s.GetText(W::kDividends), "Dividends:\n06/04/2026 0.25");
  const int reads = analytics.quoteReads;
  loop.AdvanceMs(1200);
  EXPECT_EQ(analytics.quoteReads, reads) << "the stock has dividends now";

  // A record moved by another window shows at the next rebuild; the text
  // set by hand stays while the record does not move.
  double date = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 9, 3, date));
  analytics.dividends.SetDividend(1, date, 0.3);
  positions.MarkWindows("ACC1", 2);
  loop.AdvanceMs(600);
  EXPECT_EQ(s.GetText(W::kDividends), "Dividends:\n06/04/2026 0.25, 09/03/2026 0.30");
  s.SetText(W::kDividends, "kept");
  positions.MarkWindows("ACC1", 2);
  loop.AdvanceMs(600);
  EXPECT_EQ(s.GetText(W::kDividends), "kept");

  // Without a last price the quote is not asked.
  analytics.dividends = C_Dividends{};
  view.feed.underlyings["IBM"].last = 0;
  w->RefreshDividends();
  const int before = analytics.quoteReads;
  positions.MarkWindows("ACC1", 2);
  loop.AdvanceMs(600);
  EXPECT_EQ(analytics.quoteReads, before);
}

// Up to four dated dividends above 0, two decimals when they have no more.
TEST(OptionChainDividendsTest, TheDividendText) {
  const struct {
    std::vector<OptionPointNClickDividend> dividends;
    const char *text;
  } cases[] = {
      {{}, "\nNo Dividends For Stock"},
      {{{.month = 3, .day = 5, .year = 2026, .amount = 0}, {.month = 0, .day = 0, .year = 0, .amount = 1}},
       "\nNo Dividends For Stock"},
      {{{.month = 3, .day = 5, .year = 2026, .amount = 0.5}, {.month = 6, .day = 4, .year = 2026, .amount = 0.125}},
       "Dividends:\n03/05/2026 0.50, 06/04/2026 0.125000"},
      {{{3, 1, 2026, 1}, {4, 1, 2026, 1}, {5, 1, 2026, 1}, {6, 1, 2026, 1}, {7, 1, 2026, 1}},
       "Dividends:\n03/01/2026 1.00, 04/01/2026 1.00, 05/01/2026 1.00, 06/01/2026 1.00"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatOptionChainDividends(c.dividends), c.text);
}

// With Position Summary on the window shows the underlying's dividends.
TEST_F(OptionPointNClickToolsTest, ThePositionSummaryShowsTheDividends) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  double date = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 3, 5, date));
  analytics.dividends.SetDividend(0, date, 0.5);
  Command(*w, COptionPointNClick::kCmdPositionSummary);
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_TRUE(s.IsVisible(COptionPointNClick::kDividends));
  EXPECT_EQ(s.GetText(COptionPointNClick::kDividends), "Dividends:\n03/05/2026 0.50");
  Command(*w, COptionPointNClick::kCmdPositionSummary);
  EXPECT_FALSE(s.IsVisible(COptionPointNClick::kDividends));
}

// "Vol Bid" and "Vol Ask": the volatility and delta of each quote, shown
// only with their display, worked out again only when the inputs move.
TEST_F(OptionPointNClickToolsTest, TheVolatilityCellsOfTheQuotes) {
  COptionPointNClick *w = Open();
  ASSERT_NE(w, nullptr);
  const OptionChainListSource &list = w->ChainList();
  ASSERT_GT(list.RowCount(), 1);
  EXPECT_EQ(list.CellText(1, 5), "");
  Command(*w, COptionPointNClick::kCmdImpliedVolAndDelta);
  EXPECT_EQ(list.CellText(1, 5), "25.00 / 0.50");  // call bid 2.50
  EXPECT_EQ(list.CellText(1, 6), "26.00 / 0.50");  // call ask 2.60
  EXPECT_EQ(list.CellText(1, 18), "15.00 / 0.50"); // put bid 1.50
  EXPECT_EQ(list.CellText(1, 19), "16.00 / 0.50");
  const int worked = analytics.volatilities;
  EXPECT_EQ(list.CellText(1, 5), "25.00 / 0.50");
  EXPECT_EQ(analytics.volatilities, worked);
  ++analytics.version;
  EXPECT_EQ(list.CellText(1, 5), "25.00 / 0.50");
  EXPECT_EQ(analytics.volatilities, worked + 1);
}

TEST(OptionChainVolatilityCellTest, NoVolatilityOrDeltaIsADash) {
  EXPECT_EQ(FormatOptionChainVolatilityCell(0, 0), "- / -");
  EXPECT_EQ(FormatOptionChainVolatilityCell(-1, 0.25), "- / 0.25");
  EXPECT_EQ(FormatOptionChainVolatilityCell(31.5, -0.4), "31.50 / -0.40");
}

} // namespace
} // namespace qel
