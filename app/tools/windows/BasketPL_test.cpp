/*
 * Drives basket P&L windows from outside: a fixture builds baskets over hand-set quotes, opens the
 * window through its registered kind, and the tests read back what the fake surface shows. Quotes
 * are plain fields, so a new price shows only once a test dispatches a change message, advances
 * the loop or calls UpdateFigures. Time is moved by hand too, on one clock that the loop shares.
 * The expected money comes from one basket of 100 IBM and 10 SAP with 60 IBM filled. A window
 * pointer is used only up to CloseBox; later checks look at the basket and the list of open
 * windows.
 */
#include "app/tools/windows/BasketPL.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using BPL = CBasketPL;

// Answers the window from public fields that a test sets before it acts, and counts or records the
// questions the tests check. It keeps the securities by reference, so they have to outlive it.
class BasketPLFakeView : public BasketPLView {
public:
  explicit BasketPLFakeView(Securities &securities) : m_securities(securities) {}
  Securities *BasketSecurities() override { return &m_securities; }
  std::string BaseCurrency() const override { return baseCurrency; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    // Recorded ahead of the lookup, so a pair is noted even when its rate is unknown or both
    // currencies are the same. The codes are joined without a separator: EUR to USD becomes
    // EURUSD.
    ratesAsked.push_back(from + to);
    if (from == to)
      return 1;
    const auto found = rates.find(from + to);
    // A rate holds in its listed direction only. With USDEUR at 0.5, EUR to USD still answers 0,
    // the interface's sign for an unknown rate.
    return found == rates.end() ? 0 : found->second;
  }
  std::string FormatRate(const std::string &from, const std::string &to) override { return from + "/" + to; }
  int CountBasketOrders(const Basket &) override { return 0; }
  char AskBasketSide(const Basket &) override {
    ++sideAsked;
    return side;
  }
  bool EditFillAdjustments(Basket &) override {
    ++adjustmentsShown;
    return takeAdjustments;
  }
  int AdjustedDecimals() const override { return 2; }

  std::string baseCurrency = "USD";
  std::map<std::string, double> rates{{"USDEUR", 0.5}};
  std::vector<std::string> ratesAsked;
  // The answer for a basket without a side; it is why those cases come out as sell baskets.
  char side = 'S';
  int sideAsked = 0;
  bool takeAdjustments = true;
  int adjustmentsShown = 0;

private:
  Securities &m_securities;
};

// Monday 2026-01-05 10:00 UTC, as the station's clock.
class BasketPLWindowTest : public ::testing::Test {
protected:
  BasketPLWindowTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 10});
    // The window's timers run on this loop, so advancing it is what makes them fire.
    fakes.services.SetLoop(&loop);
    settings.values["FilesDirectory"] = folder;
    // The folder has to exist before a taken fill adjustment writes the basket's bench file.
    std::filesystem::create_directories(folder);
    baskets.SetSecurities(&securities);
    Quote("IBM", 10, 11, 10.5);
    Quote("SAP", 50, 52, 51);
  }
  // Sets the prices without telling any window; called again for a symbol, it gives new prices.
  // The tests dispatch the change message themselves and so choose the moment of the refresh.
  void Quote(const std::string &symbol, double bid, double ask, double last) {
    QuotedSecurity &q = securities.Add(symbol);
    q.bid = bid;
    q.ask = ask;
    q.last = last;
  }
  // Buys 100 IBM and 10 SAP with 60 IBM filled at 10.6.
  Basket *AddBasket(char side = 'B', bool filled = true, const std::string &id = "AB") {
    std::unique_ptr<Basket> made = baskets.MakeBasket();
    made->SetBranch("NY");
    made->SetStationId("ST1");
    made->SetBasketDate(20260105);
    made->SetBasketId(id);
    made->SetSideCode(side);
    made->SetShares(1);
    made->SetCustomer("ACCT1");
    made->AddItem("IBM", 100);
    made->AddItem("SAP", 10);
    Basket *basket = baskets.Add(std::move(made));
    if (filled) {
      basket->Subscribe(securities);
      // Growing a deque at its end leaves references to earlier elements valid, so an order
      // already given to a basket stays where it is; a vector could move it. The order names its
      // basket by id, so that id has to match the one set above.
      FakeBasketOrder &order = orders.emplace_back();
      order.basketId = id;
      order.executed = 60;
      order.averagePrice = 10.6;
      basket->AddOrder(order, securities);
    }
    return basket;
  }
  BPL *Open(Basket &basket) {
    WindowContext context(fakes.services);
    context.Offer<BasketPLView>(&view).Offer<BasketMoneyWindows>(&open);
    WindowKinds kinds;
    RegisterBasketPLWindow(kinds);
    // EXPECT rather than ASSERT, whose bare return doesn't compile in a function with a return
    // value. When no window is listed the result is null, which the tests check before they go on.
    EXPECT_TRUE(kinds.Open(kBasketPLKind, context, &basket).opened);
    // Points at the surface of the window opened last, so a test with several windows closes one
    // before it opens the next.
    surface = fakes.dialogs.OpenSurface(BPL::kIdd);
    return open.BasketPLs().empty() ? nullptr : open.BasketPLs().back();
  }
  std::vector<std::string> Column(BPL &w, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < static_cast<int>(w.Lines().size()); ++row)
      cells.push_back(w.GetCellText(row, column));
    return cells;
  }

  // Members are built from the top down and destroyed from the bottom up. The loop takes the clock
  // from here, the baskets take the services and settings, and the view takes the securities, so
  // each has to stay below what it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  std::string folder = env.File("benches/");
  FakeBasketServices basketServices;
  MapBasketSettings settings;
  // The baskets keep pointers to their orders.
  std::deque<FakeBasketOrder> orders;
  QuotedSecurities securities;
  BasketCollection baskets{basketServices, settings};
  BasketPLFakeView view{securities};
  BasketMoneyWindows open;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::FakeSurface *surface = nullptr;
};

// Opening must add exactly one reference and one listener, and closing must give both back. A
// reference kept would hold the basket for good; a listener kept would let the basket notify a
// window that is gone.
TEST_F(BasketPLWindowTest, OneWindowPerBasketHoldsAReferenceAndListensUntilClosed) {
  Basket *basket = AddBasket();
  const int32_t held = basket->GetRefCount();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Basket P&L - AB ST1@NY");
  EXPECT_EQ(basket->GetRefCount(), held + 1);
  EXPECT_EQ(basket->GetListenerCount(), 1u);
  EXPECT_EQ(surface->GetText(BPL::kBasketId), "AB");
  EXPECT_EQ(surface->GetText(BPL::kAccount), "ACCT1");

  // Opened again (the sent-basket list, the blotter): the open one is raised.
  WindowContext context(fakes.services);
  context.Offer<BasketPLView>(&view).Offer<BasketMoneyWindows>(&open);
  // The second request matches the open window by its title, so neither the list nor the reference
  // count grows.
  EXPECT_TRUE(BPL::Open(context, *basket));
  EXPECT_EQ(open.BasketPLs().size(), 1u);
  EXPECT_EQ(basket->GetRefCount(), held + 1);

  // A request without a basket opens nothing.
  WindowKinds kinds;
  RegisterBasketPLWindow(kinds);
  EXPECT_FALSE(kinds.Open(kBasketPLKind, context, nullptr).opened);

  // Enter can arrive as the hidden default button or as the OK command; both are sent, and neither
  // may close the window.
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(BPL::kHiddenDefault, 0), 0);
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(plat::kIdOk, 0), 0);
  EXPECT_FALSE(surface->destroyed()) << "Enter does not close the window";
  surface->CloseBox();
  EXPECT_TRUE(open.BasketPLs().empty());
  EXPECT_EQ(basket->GetRefCount(), held);
  EXPECT_EQ(basket->GetListenerCount(), 0u);
}

TEST_F(BasketPLWindowTest, SideTextsAndAMissingSideIsAskedFirst) {
  struct Case {
    char code;
    const char *text;
    const char *banner;
    int asked;
  };
  // B and - count as buys, H and X as sells. 0 and ? name no side, so the view is asked once,
  // answers S, and both texts follow that answer.
  const Case cases[] = {
      {'B', "Buy Basket", "BUY BASKET", 0},   {'-', "Buy Basket", "BUY BASKET", 0},
      {'H', "Sell Basket", "SELL BASKET", 0}, {'X', "Sell Basket", "SELL BASKET", 0},
      {0, "Sell Basket", "SELL BASKET", 1},   {'?', "Sell Basket", "SELL BASKET", 1},
  };
  int made = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    view.sideAsked = 0;
    // A new id for each case, S0 to S5, keeps the baskets and the window titles apart.
    Basket *basket = AddBasket(c.code, false, "S" + std::to_string(made++));
    BPL *w = Open(*basket);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(surface->GetText(BPL::kSideText), c.text);
    EXPECT_EQ(surface->GetText(BPL::kSideBanner), c.banner);
    EXPECT_EQ(view.sideAsked, c.asked);
    surface->CloseBox();
  }
}

TEST_F(BasketPLWindowTest, FiguresAreConvertedToTheBaseCurrencyOfEveryOpenWindow) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  // 100 IBM at last 10.5 and 10 SAP at 51; 60 IBM executed for 636.
  struct Case {
    const char *currency;
    const char *lastValue;
    const char *executedMoney;
    const char *header17;
  };
  // Each case converts the basket's own figures afresh, not those shown before: 100 x 10.5 + 10 x
  // 51 = 1,560 in USD and half of that, 780, in EUR. JPY has rate 0, so its totals become zero.
  // The lower-case code has to appear in capitals in the header.
  const Case cases[] = {
      {"USD", "1,560.00", "636", "Proj P&L (USD)"},
      {"eur", "780.00", "318", "Proj P&L (EUR)"},
      {"JPY", "_", "_", "Proj P&L (JPY)"}, // no known rate; zero is "_"
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.currency);
    open.OnBasketPLsCurrency(c.currency);
    EXPECT_EQ(surface->GetText(BPL::kLastValue), c.lastValue);
    EXPECT_EQ(surface->GetText(BPL::kExecutedMoney), c.executedMoney);
    EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(BPL::kColProjPLBase)->caption, c.header17);
  }
  // Share counts and percentages are never converted.
  EXPECT_EQ(surface->GetText(BPL::kExecutedShares), "60");
  // 60 executed of 110 targeted shares is 54.545 percent, shown with two decimals. The window is
  // still in JPY here, so a converted figure would read "_" instead.
  EXPECT_EQ(surface->GetText(BPL::kTargetedDoneShares), "54.55");
  EXPECT_EQ(surface->GetText(BPL::kStatusLine).substr(0, 34), "Total Issues = 2   Total Shares = ");
  EXPECT_NE(surface->GetText(BPL::kCurrencyNote).find("totals in JPY,"), std::string::npos);
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, QuoteBurstsRefreshOnceAndTheTimerCatchesUp) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  // Moves the clock past the 2 seconds that follow the refresh made on opening; otherwise the
  // first change below would be deferred as well.
  env.clock.AdvanceMs(3000);
  Quote("IBM", 10, 11, 12);
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_EQ(surface->GetText(BPL::kLastValue), "1,710.00") << "the first change refreshes at once";
  Quote("IBM", 10, 11, 13);
  env.clock.AdvanceMs(500);
  // A basket change half a second after a refresh caused by a quote: both kinds of message share
  // one 2-second limit.
  w->Dispatch(kMsgBasketChanged, 0, 0);
  EXPECT_EQ(surface->GetText(BPL::kLastValue), "1,710.00") << "within 2 seconds: left to the timer";
  EXPECT_TRUE(w->HasPendingRefresh());
  // A whole timer period is longer than the 1.5 seconds left to wait, so the new price must be
  // shown by its end: 100 x 13 + 510 = 1,810.
  loop.AdvanceMs(BPL::kTimerPeriodMs);
  EXPECT_EQ(surface->GetText(BPL::kLastValue), "1,810.00");
  EXPECT_FALSE(w->HasPendingRefresh());
  surface->CloseBox();
}

// The catch-up is a one-shot timer at the end of the 2 seconds, not the
// next 3-second tick; a refresh that left nothing pending is not repeated.
TEST_F(BasketPLWindowTest, ADeferredChangeShowsWhenTheTwoSecondsAreOver) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  env.clock.AdvanceMs(3000);
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_FALSE(w->HasPendingRefresh());
  // Counted from the refresh, the change comes at 0.6 seconds, still waits at 1.9 and is shown by
  // 2.1.
  loop.AdvanceMs(600);
  Quote("IBM", 10, 11, 13);
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  // Quotes and basket are noted as pending separately, and HasPendingRefresh reports either, so
  // the one catch-up has to clear both.
  w->Dispatch(kMsgBasketChanged, 0, 0);
  EXPECT_TRUE(w->HasPendingRefresh());
  loop.AdvanceMs(1300);
  EXPECT_TRUE(w->HasPendingRefresh()) << "1.9 seconds after the refresh";
  loop.AdvanceMs(200);
  EXPECT_FALSE(w->HasPendingRefresh());
  EXPECT_EQ(surface->GetText(BPL::kLastValue), "1,810.00");
  // Once more within the next 2 seconds: a new catch-up is armed.
  Quote("IBM", 10, 11, 14);
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  // The catch-up refresh began a new 2 seconds, and this step goes past their end: 100 x 14 + 510
  // = 1,910.
  loop.AdvanceMs(2100);
  EXPECT_EQ(surface->GetText(BPL::kLastValue), "1,910.00");
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, TheUnderlyingTickPictureFollowsItsTick) {
  Basket *basket = AddBasket();
  basket->SetUnderlying("XTK");
  basket->SetWeighting(kCapWeighted);
  QuotedSecurity &xtk = securities.Add("XTK");
  struct Case {
    int tick;
    bool shown;
    int picture; // kept from the last known tick when hidden
  };
  // The rows build on each other. Ticks 0, 1 and 2 choose pictures 2, 1 and 3; 255 and -1 hide the
  // control but leave picture 3 from the row before; the last row shows it again with a new
  // picture.
  const Case cases[] = {{0, true, 2}, {1, true, 1}, {2, true, 3}, {255, false, 3}, {-1, false, 3}, {1, true, 1}};
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tick);
    xtk.tick = c.tick;
    w->UpdateFigures();
    EXPECT_EQ(surface->IsVisible(BPL::kUnderlyingTick), c.shown);
    EXPECT_EQ(surface->control(BPL::kUnderlyingTick).image, c.picture);
  }
  // A portfolio shows no underlying, whatever its tick.
  surface->Choose(BPL::kType, 0);
  // The tick is still 1, a value that was shown a moment ago, so it is the basket type that hides
  // the picture.
  EXPECT_FALSE(surface->IsVisible(BPL::kUnderlyingTick));
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, LinesSortByTheirKeysAndNewLinesKeepTheOrder) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(*w, BPL::kColSymbol), (std::vector<std::string>{"IBM", "SAP"}));
  EXPECT_EQ(Column(*w, BPL::kColExecuted), (std::vector<std::string>{"60", "0"}));
  EXPECT_EQ(Column(*w, BPL::kColAvgPrice), (std::vector<std::string>{"10.6000", "_"}));

  w->OnSortList(BPL::kColSymbol, false);
  EXPECT_EQ(Column(*w, BPL::kColSymbol), (std::vector<std::string>{"SAP", "IBM"}));
  // This column has no sort key, so the descending symbol order stays in force, and the line added
  // below is placed by it.
  w->OnSortList(BPL::kColRate, true); // no sorting: order kept
  EXPECT_EQ(Column(*w, BPL::kColSymbol), (std::vector<std::string>{"SAP", "IBM"}));

  // A line added later (no quote yet) goes to its place in the order.
  securities.refused.insert("MSFT");
  // In descending order MSFT belongs between SAP and IBM; a line merely appended would come last.
  basket->AddItem("MSFT", 5);
  w->UpdateFigures();
  EXPECT_EQ(Column(*w, BPL::kColSymbol), (std::vector<std::string>{"SAP", "MSFT", "IBM"}));
  EXPECT_EQ(w->GetCellText(1, BPL::kColLast), "") << "no security: empty quote cells";
  EXPECT_EQ(w->GetCellText(1, BPL::kColSize), "");
  EXPECT_EQ(w->GetCellText(1, BPL::kColCurrency), "USD");
  EXPECT_EQ(w->GetCellText(9, BPL::kColSymbol), "") << "outside the lines";

  struct Find {
    const char *text;
    int start;
    int row;
  };
  // The search runs from the start row to the end and then on from the top: "s" from row 1 passes
  // MSFT and IBM and finds SAP in row 0. Empty text finds nothing, although every symbol begins
  // with it.
  for (const Find &f : {Find{"i", 0, 2}, Find{"s", 1, 0}, Find{"Ms", 2, 1}, Find{"x", 0, -1}, Find{"", 0, -1}})
    EXPECT_EQ(w->FindRow(f.text, f.start), f.row) << f.text;
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, GainSortsAscendingWithTheLargestGainFirst) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  for (const bool ascending : {true, false}) {
    w->OnSortList(BPL::kColGain, ascending);
    ASSERT_EQ(w->Lines().size(), 2u);
    // Gain is the slippage with its sign turned, so ascending order by slippage puts the largest
    // gain on top.
    const double a = -w->Lines()[0]->GetFigures().projectedSlippage;
    const double b = -w->Lines()[1]->GetFigures().projectedSlippage;
    EXPECT_TRUE(ascending ? a >= b : a <= b) << a << " " << b;
  }
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, BasketTypeShowsItsFieldsAndTypedNumbersGoThroughTheReader) {
  Basket *basket = AddBasket();
  basket->SetDelta(1.5);
  basket->SetDivisor(2);
  basket->SetBaseShares(3);
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  struct Case {
    int pick;
    int32_t weighting;
    bool divisor, deltas, baseShares, index;
    int focus;
  };
  // A focus of -1 marks the type without an edit of its own, where the focus stays on the type
  // list. The last type shows both divisor and deltas, and the focus goes to the deltas.
  const Case cases[] = {
      {0, kWeightingNone, false, false, false, false, -1},
      {1, kCapWeighted, false, true, false, true, BPL::kDeltas},
      {2, kPriceWeighted, true, false, true, true, BPL::kDivisor},
      {3, kEqualDollarWeighted, true, true, false, true, BPL::kDeltas},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pick);
    // Without this reset, focus left behind by one case could pass for the move expected in the
    // next.
    surface->SetFocus(BPL::kType);
    surface->Choose(BPL::kType, c.pick);
    EXPECT_EQ(basket->GetWeighting(), c.weighting);
    EXPECT_EQ(surface->IsVisible(BPL::kDivisor), c.divisor);
    EXPECT_EQ(surface->IsVisible(BPL::kDivisorCaption), c.divisor);
    EXPECT_EQ(surface->IsVisible(BPL::kDeltas), c.deltas);
    EXPECT_EQ(surface->IsVisible(BPL::kBaseShares), c.baseShares);
    EXPECT_EQ(surface->IsVisible(BPL::kIndexGroup), c.index);
    EXPECT_EQ(surface->IsVisible(BPL::kIndexFillCost), c.index);
    EXPECT_EQ(surface->GetFocus(), c.focus < 0 ? BPL::kType : c.focus);
  }
  surface->Choose(BPL::kType, 1);
  // The delta was set before the window opened; choosing a type that uses it shows it with six
  // decimals.
  EXPECT_EQ(surface->GetText(BPL::kDeltas), "1.500000");

  // Price weighted: the divisor and base shares take typed numbers; text
  // that is no number changes nothing; the deltas edit is not this type's.
  surface->Choose(BPL::kType, 2);
  surface->Type(BPL::kDivisor, "4.25");
  EXPECT_EQ(basket->GetDivisor(), 4.25);
  // None of these may reach the basket, which keeps the 4.25 typed before. 1e999 is beyond the
  // range of a double, and the last text is refused for its length although it would round to 1.
  for (const char *junk : {"abc", "1.2.3", "", "1e999", "1.00000000000000000000000000000001"}) {
    surface->Type(BPL::kDivisor, junk);
    EXPECT_EQ(basket->GetDivisor(), 4.25) << junk;
  }
  surface->Type(BPL::kBaseShares, "7");
  EXPECT_EQ(basket->GetBaseShares(), 7);
  surface->Type(BPL::kDeltas, "9");
  EXPECT_EQ(basket->GetDelta(), 1.5);
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, CopyNamesSixteenColumnsAndCarriesSeventeenCellsPerLine) {
  Basket *basket = AddBasket();
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  // 60 of 100 + 10 committed: "Target Quan" is shown; it is copied either way.
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(BPL::kColTarget)->width, 75);
  // The key press carries no modifier itself; Ctrl is held on the fake keyboard and released again
  // so that later keys arrive plain.
  fakes.keyboard.ctrl = true;
  surface->PressKey('C');
  fakes.keyboard.ctrl = false;
  std::string text;
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  const std::string header = "Symbol\tLast\tBid\tAsk\tSize\tVWAP\tBenchmark\tTarget Quantity\tComm Quan\tEx Quan\t"
                             "Open Amt\tAvg Ex Price\tGain (Slippage)\tProj P&L\tExec P&L\tVs VWAP\n\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  std::string expected = header;
  // Rebuilds the text from the cells as drawn: columns 0 to 16, a tab after each but the last,
  // which ends the line. The columns from 17 on, in the display currency, are not copied.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column <= BPL::kColUnexecValue; ++column)
      expected += w->GetCellText(row, column) + (column < BPL::kColUnexecValue ? "\t" : "\n");
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.substr(header.size(), 4), "IBM\t");
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, CopyWithoutLinesSaysSoAndTheFullyCommittedTargetColumnHides) {
  std::unique_ptr<Basket> made = baskets.MakeBasket();
  made->SetBranch("NY");
  made->SetStationId("ST1");
  made->SetBasketId("AE");
  made->SetSideCode('B');
  Basket *empty = baskets.Add(std::move(made));
  BPL *w = Open(*empty);
  ASSERT_NE(w, nullptr);
  // Known text goes in first, so that a clipboard left alone can be told from one that was
  // emptied.
  fakes.clipboard.SetText("before");
  w->OnCopy();
  EXPECT_EQ(fakes.prompt.last().text, BPL::kNoLinesToCopy);
  std::string text;
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  EXPECT_EQ(text, "before");
  // Printing has nothing to print either.
  w->OnPrint();
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(BPL::kColTarget)->width, 75) << "a target of 0 shows the column";
  surface->CloseBox();

  Basket *full = AddBasket('B', false, "AF");
  // Together the two orders commit all 110 targeted shares. This one keeps the fake order's own
  // symbol and quantity; the other is set to 10 SAP. Adding the second to the deque doesn't
  // invalidate the reference to the first.
  FakeBasketOrder &ibm = orders.emplace_back();
  FakeBasketOrder &sap = orders.emplace_back();
  ibm.basketId = sap.basketId = "AF";
  sap.symbol = "SAP";
  sap.quantity = 10;
  full->Subscribe(securities);
  full->AddOrder(ibm, securities);
  full->AddOrder(sap, securities);
  BPL *second = Open(*full);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->List().GetHeaderCtrl().GetItem(BPL::kColTarget)->width, 0);
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, FillAdjustmentsWriteTheBenchFileOnlyWhenTaken) {
  Basket *basket = AddBasket();
  basket->AddFillAdjustment({2, 'A', "fee", "EUR"});
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  // The view knows no rate from EUR to USD and answers 0, so this checks only that the window
  // asked.
  EXPECT_NE(std::find(view.ratesAsked.begin(), view.ratesAsked.end(), "EURUSD"), view.ratesAsked.end())
      << "the adjustment's rate is asked for so that it is subscribed";
  // The refusal comes first, while the save time is still 0. After a taken dialog has set it, a
  // wrongly written file could no longer be noticed this way.
  view.takeAdjustments = false;
  surface->Click(BPL::kAdjFillCostButton);
  EXPECT_EQ(view.adjustmentsShown, 1);
  EXPECT_EQ(basket->GetSaveTime(), 0);
  view.takeAdjustments = true;
  surface->Click(BPL::kAdjFillCostButton);
  EXPECT_NE(basket->GetSaveTime(), 0);
  surface->CloseBox();
}

TEST_F(BasketPLWindowTest, ReportHeadingAndFooterAreWrittenWhateverTheLocale) {
  Basket *basket = AddBasket('H');
  BPL *w = Open(*basket);
  ASSERT_NE(w, nullptr);
  // The heading is put together from the texts on the window, so blanking this control is enough
  // to reach the empty-field case.
  surface->SetText(BPL::kIndexFillCost, "");
  const std::string heading = w->PrintHeading();
  // 81 characters are the whole first line with its carriage return and line feed.
  EXPECT_EQ(heading.substr(0, 81),
            "Branch=NY,  Station_ID=ST1,  Basket_ID=AB,  Customer=ACCT1          Sell Basket\r\n");
  EXPECT_NE(heading.find("Index Fill Cost : 0.00    "), std::string::npos) << "an empty field prints 0.00";
  EXPECT_NE(heading.find("Total Proj P&&L : "), std::string::npos);

  struct Case {
    plat::SystemTime time;
    const char *text;
  };
  // The day takes four places after the month, so the time starts in the same column: three blanks
  // before 3, two before 31. Day-of-week 0 is Sunday, and hour, minute and second are padded with
  // zeros.
  const Case cases[] = {
      {{.wYear = 2026, .wMonth = 12, .wDayOfWeek = 4, .wDay = 3, .wHour = 9, .wMinute = 5, .wSecond = 1},
       "Thu Dec   3 09:05:01 2026\n"},
      {{.wYear = 2027, .wMonth = 1, .wDayOfWeek = 0, .wDay = 31, .wHour = 23, .wMinute = 59, .wSecond = 59},
       "Sun Jan  31 23:59:59 2027\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatBasketPLStamp(c.time), c.text);
  surface->CloseBox();
}

} // namespace
} // namespace qel
