/*
 * Runs the pair detail window on fake services, driving it from the outside and reading back its
 * cells and labels. The fixture holds one real pair of IBM against MSFT, a fake view that answers
 * the window's questions, and a loop whose clock moves when a test advances it. Each test changes
 * the pair's fields directly, opens the window or makes it refresh, and compares the text shown.
 * Changing a field tells the window nothing, so a new figure appears after an explicit Refresh, a
 * dispatched change message or a timer. Tests close the window through its surface, and the
 * fixture closes one left open.
 */
#include "app/tools/windows/ArbitrageDetail.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using AD = CArbitrageDetail;

// The station as the tests steer it: the public fields can be changed while the window is open and
// count from its next question on. It knows one pair, which setting `gone` takes away without
// destroying it.
class ArbitrageDetailFakeView : public PairDetailView {
public:
  ArbitrageDetailFakeView(FakePairHost &host, Arb &pair) : m_host(host), m_pair(pair) {}
  Arb *FindPair(const std::string &key) override { return key == m_pair.m_key && !gone ? &m_pair : nullptr; }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    // Goes through the pair host, so the window listens to the same security objects the tests
    // price.
    return m_host.FindOrAddSecurity(symbol, "ArbDetail", 0);
  }
  std::string BaseCurrency() const override { return baseCurrency; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    const std::string a = from.empty() ? "USD" : from;
    const std::string b = to.empty() ? "USD" : to;
    if (a == b)
      return 1;
    // Rates run one way: USDEUR at 0.5 turns dollars into euros, while EUR to USD is not in the
    // map and answers 0, the value for an unknown rate.
    const auto found = rates.find(a + b);
    return found == rates.end() ? 0 : found->second;
  }
  bool IsStartupMode() const override { return startupMode; }
  PairDetailLook ReadLook() override { return look; }
  void DetailOpened(CArbitrageDetail &window) override { open.push_back(&window); }
  void DetailClosed(CArbitrageDetail &window) override { std::erase(open, &window); }

  std::string baseCurrency = "USD";
  std::map<std::string, double> rates{{"USDEUR", 0.5}};
  bool startupMode = false;
  bool gone = false;
  // The flat colour is 0x10 and not the default 0, so a row coloured from the settings can be told
  // from one left at the default.
  PairDetailLook look{
      .roundAvgPriceTo = 4, .background = 0xE1FFFF, .longColor = 0xFF0000, .shortColor = 0xFF, .flatColor = 0x10};
  // Filled and emptied by the window's own calls, so its size shows how many windows are open.
  std::vector<CArbitrageDetail *> open;

private:
  FakePairHost &m_host;
  Arb &m_pair;
};

// Monday 2026-01-05 10:00 UTC. A pair buying IBM against a sale of MSFT
// (the hedge at a percentage), totals 1,000.
class ArbitrageDetailTest : public ::testing::Test {
protected:
  ArbitrageDetailTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 10});
    // The loop must be set before a window opens, since its timers run on it.
    fakes.services.SetLoop(&loop);
    pair.m_key = "B12_STA1_AAAB";
    pair.m_arbID = "AAAB";
    pair.m_description = "IBM v MSFT";
    pair.m_totalSharesSymbol1 = 1000;
    pair.m_item1.SetSymbol("IBM");
    pair.m_item1.m_side = '1';
    pair.m_item1.m_quantityType = 3;
    pair.m_item1.m_security = &host.AddSecurity("IBM");
    pair.m_item2.SetSymbol("MSFT");
    pair.m_item2.m_side = '2';
    pair.m_item2.m_quantityType = 4;
    pair.m_item2.m_security = &host.AddSecurity("MSFT");
    // Last prices of 11 and 9 are what the expected worth of the legs is worked out from.
    host.AddSecurity("IBM").last = 11;
    host.AddSecurity("MSFT").last = 9;
  }
  // Opens through the registered window kind, as the program does. When the pair's window is
  // already open the same pointer comes back, because it is still the last one in `view.open`;
  // null means that the kind refused the key.
  AD *Open(const std::string &key = "B12_STA1_AAAB") {
    WindowContext context(fakes.services);
    context.Offer<PairDetailView>(&view);
    WindowKinds kinds;
    RegisterArbitrageDetailWindow(kinds);
    if (!kinds.Open(kPairDetailWindowKind, context, key).opened)
      return nullptr;
    surface = fakes.dialogs.OpenSurface(AD::kIdd);
    return view.open.empty() ? nullptr : view.open.back();
  }
  // The cells start at the symbol column, so a cell's index is its column less one. A key with no
  // row gives an empty vector.
  std::vector<std::string> Row(AD &w, const std::string &key) {
    const int row = w.FindRow(key);
    std::vector<std::string> cells;
    for (int column = AD::kColSymbol; row >= 0 && column < AD::kColumnCount; ++column)
      cells.push_back(w.List().GetItemText(row, column));
    return cells;
  }
  // An EUR/USD hedge of the first leg, sold.
  FakePairSecurity &Hedge() {
    // With a quote of 1.25, a hedge of 1,000 is worth 1,250 dollars, against which its executed
    // money is compared.
    FakePairSecurity &fx = host.AddSecurity("EUR/USD", kKindCurrency);
    fx.last = 1.25;
    pair.m_item1.m_fxSecurity1 = &fx;
    pair.m_item1.m_fxSide = '2';
    return fx;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
  ArbitrageDetailFakeView view{host, pair};
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  // The surface of the window opened last; Open sets it.
  plat::FakeSurface *surface = nullptr;
};

TEST_F(ArbitrageDetailTest, OneWindowPerPairListensUntilItCloses) {
  FakePairSecurity &fx = Hedge();
  AD *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Pairs Detail - IBM v MSFT");
  EXPECT_EQ(surface->GetText(AD::kArbId), "AAAB");
  ASSERT_EQ(pair.m_registrations.size(), 1u);
  EXPECT_EQ(pair.m_registrations[0].window, w->GetSafeHwnd());
  // One listener on each of the three securities: a second would mean a double registration, none
  // a row that misses its quotes.
  for (const Security *security : {static_cast<Security *>(pair.m_item1.m_security),
                                   static_cast<Security *>(pair.m_item2.m_security), static_cast<Security *>(&fx)})
    EXPECT_EQ(security->Listeners().size(), 1u) << security->GetSymbol();
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(AD::kColExMoneyBase)->caption, "ExMoney (USD)");
  EXPECT_EQ(w->List().BackColor(), 0xE1FFFFu);

  // Opened again (the manager's Pair P&L, the blotter): the open one is
  // raised.
  EXPECT_NE(Open(), nullptr);
  // The pointer alone does not prove that the window was raised, since a second window would give
  // one too; the count does.
  EXPECT_EQ(view.open.size(), 1u);
  // A key the day does not hold opens nothing.
  EXPECT_EQ(Open("B12_STA1_ZZZZ"), nullptr);

  // The OK command is what Enter sends to a dialog.
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(plat::kIdOk, 0), 0);
  EXPECT_FALSE(surface->destroyed()) << "Enter does not close the window";
  surface->CloseBox();
  EXPECT_TRUE(view.open.empty());
  EXPECT_TRUE(pair.m_registrations.empty());
  for (const Security *security : {static_cast<Security *>(pair.m_item1.m_security),
                                   static_cast<Security *>(pair.m_item2.m_security), static_cast<Security *>(&fx)})
    EXPECT_TRUE(security->Listeners().empty()) << security->GetSymbol();
}

TEST_F(ArbitrageDetailTest, LegRowsSignTheirFiguresAndColourByPosition) {
  struct Case {
    const char *name;
    int32_t side;
    int32_t executed;
    double money;
    int32_t contractSize;
    std::vector<std::string> cells; // Symbol .. P/L
    plat::ColorRef color;
  };
  // Money paid out and sold quantities stand in brackets. For the 1,200 bought, 12,600.12345 /
  // 1,200 shows as 10.5001, and 1,200 x 11 - 12,600.12345 = 599.88. For the contracts the size of
  // 100 counts in both figures: 3,000 / (10 x 100) = 3.0000, and 3,000 - 10 x 100 x 11 =
  // (8,000.00).
  const Case cases[] = {
      {"nothing executed", '1', 0, 0, 1, {"IBM", "BUY", "0", "USD", "_", "_", "_", "11.0000", "_"}, 0x10},
      {"bought 300",
       '1',
       300,
       3000,
       1,
       {"IBM", "BUY", "300", "USD", "10.0000", "(3,000.00)", "(3,000.00)", "11.0000", "300.00"},
       0xFF0000},
      {"sold 300",
       '2',
       300,
       3000,
       1,
       {"IBM", "SL", "(300)", "USD", "10.0000", "3,000.00", "3,000.00", "11.0000", "(300.00)"},
       0xFF},
      {"bought minus 1200",
       '3',
       1200,
       12600.12345,
       1,
       {"IBM", "BUY MINUS", "1,200", "USD", "10.5001", "(12,600.12)", "(12,600.12)", "11.0000", "599.88"},
       0xFF0000},
      {"short 10 contracts",
       '5',
       10,
       3000,
       100,
       {"IBM", "SSHRT", "(10)", "USD", "3.0000", "3,000.00", "3,000.00", "11.0000", "(8,000.00)"},
       0xFF},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    pair.m_item1.m_side = c.side;
    // Splits the quantity over the two fields the window has to add up: 300 becomes 100 and 200,
    // and 10 becomes 3 and 7. A window that read one of them would show too little.
    pair.m_item1.m_executedQuantityTotal = c.executed / 3;
    pair.m_item1.m_executedQuantity = c.executed - c.executed / 3;
    pair.m_item1.m_executedMoneyTotal = c.money / 2;
    pair.m_item1.m_executedMoney = c.money / 2;
    pair.m_item1.m_contractSize = c.contractSize;
    AD *w = Open();
    ASSERT_NE(w, nullptr);
    const std::string key = "IBM_" + std::string(c.side == '1'   ? "BUY"
                                                 : c.side == '2' ? "SL"
                                                 : c.side == '3' ? "BUY MINUS"
                                                                 : "SSHRT");
    EXPECT_EQ(Row(*w, key), c.cells);
    // The row's colour travels as its item data.
    EXPECT_EQ(w->List().GetItemData(w->FindRow(key)), c.color);
    // Closed within the loop, because the next Open would otherwise raise this window with the
    // rows of the earlier cases still in it.
    surface->CloseBox();
  }
}

TEST_F(ArbitrageDetailTest, LabelsAndTheBaseCurrency) {
  pair.m_item1.m_executedMoney = 3000;
  pair.m_item1.m_executedQuantity = 300;
  pair.m_item1.m_orderedQuantity = 500;
  pair.m_item1.m_cancelledQuantity = 100;
  view.baseCurrency = "EUR";
  AD *w = Open();
  ASSERT_NE(w, nullptr);
  // 500 ordered less 100 cancelled leaves 400 of the 1,000 spoken for, so 600 remain.
  EXPECT_EQ(surface->GetText(AD::kRemaining), "600 of IBM");
  EXPECT_EQ(surface->GetText(AD::kRealized), "N/A") << "the hedge has not traded";
  EXPECT_EQ(surface->GetText(AD::kPairPL), pair.FormatPairPL());
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(AD::kColExMoneyBase)->caption, "ExMoney (EUR)");
  // 3,000 dollars at 0.5 are 1,500 euros, in brackets because they were paid.
  EXPECT_EQ(Row(*w, "IBM_BUY")[AD::kColExMoneyBase - 1], "(1,500.00)");
  EXPECT_NE(surface->GetText(AD::kCurrencyNote).find("totals in EUR, except where noted."), std::string::npos);

  // No base currency: the header names none.
  view.baseCurrency = "";
  // An id given after the window opened shows at the next refresh.
  pair.m_arbID = "AAAC";
  w->Refresh();
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(AD::kColExMoneyBase)->caption, "ExMoney ()");
  // An empty base currency counts as dollars, so the rate is 1 and the money stays 3,000.
  EXPECT_EQ(Row(*w, "IBM_BUY")[AD::kColExMoneyBase - 1], "(3,000.00)");
  EXPECT_EQ(surface->GetText(AD::kArbId), "AAAC");
  surface->CloseBox();
}

TEST_F(ArbitrageDetailTest, AHedgeHasARowOfItsOwnAndRowsAreNeverTakenOut) {
  Hedge();
  pair.m_item1.m_fxExecutedQuantity = 1000;
  pair.m_item1.m_fxExecutedMoney = 1234.5678901;
  AD *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List().GetItemCount(), 3);
  // 1,234.5678901 / 1,000 is shown to ten decimals, unlike a leg's four. The sale brought 1,234.57
  // and the hedge is worth 1,250 now, hence (15.43).
  EXPECT_EQ(Row(*w, "EUR/USDSL"), (std::vector<std::string>{"EUR/USD", "SL", "(1,000)", "USD", "1.2345678901",
                                                            "1,234.57", "1,234.57", "1.2500", "(15.43)"}));
  EXPECT_EQ(w->List().GetItemData(w->FindRow("EUR/USDSL")), 0xFFu);

  // The hedge turns to buying: a new row; the old one keeps its figures.
  pair.m_item1.m_fxSide = '1';
  pair.m_item1.m_fxExecutedQuantity = 0;
  pair.m_item1.m_fxExecutedMoney = 0;
  w->Refresh();
  // Rows are keyed by symbol and instruction together, so the turned hedge finds no row of its own
  // and is added as the fourth.
  EXPECT_EQ(w->List().GetItemCount(), 4);
  EXPECT_EQ(Row(*w, "EUR/USDSL")[2], "(1,000)");
  EXPECT_EQ(Row(*w, "EUR/USDBUY"),
            (std::vector<std::string>{"EUR/USD", "BUY", "0", "USD", "0", "_", "_", "1.2500", "_"}));
  // A pair the day no longer holds leaves the rows as they were.
  view.gone = true;
  // This would show as 100 if the refresh still reached the pair.
  pair.m_item1.m_executedQuantity = 100;
  w->Refresh();
  EXPECT_EQ(Row(*w, "IBM_BUY")[2], "0");
  surface->CloseBox();
}

TEST_F(ArbitrageDetailTest, QuoteAndPairChangesArePacedAndCaughtUpWhenThePauseEnds) {
  AD *w = Open();
  ASSERT_NE(w, nullptr);
  const auto shown = [&] { return Row(*w, "IBM_BUY")[2]; };
  // Quotes: at most one refresh every 3 seconds.
  loop.AdvanceMs(1000);
  // Counted from the opening, this is at 1,000 ms. The pause lasts until 3,000, so the two steps
  // below stop 1 ms short of it and then on it.
  pair.m_item1.m_executedQuantity = 100;
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_EQ(shown(), "0");
  EXPECT_TRUE(w->HasPendingRefresh());
  loop.AdvanceMs(1999);
  EXPECT_EQ(shown(), "0");
  loop.AdvanceMs(1);
  EXPECT_EQ(shown(), "100") << "caught up 3 seconds after the last refresh";
  EXPECT_FALSE(w->HasPendingRefresh());

  // The pair: at most once a second, caught up after it.
  pair.m_item1.m_executedQuantity = 200;
  w->Dispatch(kMsgArbChanged, 0, 0);
  EXPECT_EQ(shown(), "100");
  loop.AdvanceMs(1000);
  EXPECT_EQ(shown(), "200");
  loop.AdvanceMs(1500);
  pair.m_item1.m_executedQuantity = 300;
  w->Dispatch(kMsgArbChanged, 0, 0);
  EXPECT_EQ(shown(), "300") << "a second after the last refresh: at once";

  // A quote burst deferred, then a pair change: the earlier pause wins.
  loop.AdvanceMs(500);
  // The clock stands at 6,000 ms and the last refresh was at 5,500. The quote alone would wait
  // until 8,500, the pair change until 6,500, and the refresh comes at 6,500.
  pair.m_item1.m_executedQuantity = 400;
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  w->Dispatch(kMsgArbChanged, 0, 0);
  loop.AdvanceMs(500);
  EXPECT_EQ(shown(), "400");

  // While the day is replayed nothing is caught up; the 5-second timer
  // does it after.
  view.startupMode = true;
  loop.AdvanceMs(200);
  pair.m_item1.m_executedQuantity = 500;
  w->Dispatch(kMsgArbChanged, 0, 0);
  // Runs past both the end of the pair's pause and a tick of the 5-second timer, so neither may
  // refresh during the replay.
  loop.AdvanceMs(4000);
  EXPECT_EQ(shown(), "400");
  EXPECT_TRUE(w->HasPendingRefresh());
  view.startupMode = false;
  loop.AdvanceMs(AD::kTimerPeriodMs);
  EXPECT_EQ(shown(), "500");
  surface->CloseBox();
}

TEST_F(ArbitrageDetailTest, ColumnsSortByWhatTheyShow) {
  Hedge();
  pair.m_item1.m_executedQuantity = 1200;
  pair.m_item1.m_executedMoney = 12000;
  pair.m_item2.m_executedQuantity = 300;
  pair.m_item2.m_executedMoney = 2700;
  pair.m_item1.m_fxExecutedQuantity = 9;
  pair.m_item1.m_fxExecutedMoney = 11;
  AD *w = Open();
  ASSERT_NE(w, nullptr);
  const auto order = [&](int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < w->List().GetItemCount(); ++row)
      cells.push_back(w->List().GetItemText(row, column));
    return cells;
  };
  w->List().OnHeaderClick(AD::kColExQuan);
  // Sorted as numbers with brackets read as minus: -300, -9, 1,200. Sorted as text, 1,200 would
  // not be told from a smaller figure by its value.
  EXPECT_EQ(order(AD::kColExQuan), (std::vector<std::string>{"(300)", "(9)", "1,200"}));
  w->List().OnHeaderClick(AD::kColInstr);
  EXPECT_EQ(order(AD::kColInstr), (std::vector<std::string>{"BUY", "SL", "SL"}));
  w->List().OnHeaderClick(AD::kColPL);
  // The hedge gives 11 - 9 x 1.25 = -0.25 and IBM 1,200 x 11 - 12,000 = 1,200. MSFT comes out even
  // at 2,700 - 300 x 9 = 0, shown as "_" and sorted as zero between the two.
  EXPECT_EQ(order(AD::kColPL), (std::vector<std::string>{"(0.25)", "_", "1,200.00"}));
  surface->CloseBox();
}

} // namespace
} // namespace qel
