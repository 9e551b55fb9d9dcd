// The option position analytics window on its fake surface: the grid's cell
// texts and colours, the totals and dividends, the menu's ranges and sorts
// and the layout line they write, the in-place edits, closing, and the list
// of open windows with its slots, limit and counts.
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/OleDate.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Drives analytics windows against fakes and checks what they show, save and pass on. One station
// object stands behind several interfaces, and windows are opened through the registered window
// kinds or handed to the list directly. Input goes in through the fake surface, the grid or
// dispatched commands; results are read from control texts, the ini line of the window's slot and
// the vectors in which the station records its calls. Time moves when a test advances the clock or
// the loop, so refreshes happen at known moments.
class OptionAnalyticsDlgFakeStation : public OptionAnalyticsStation,
                                      public OptionAnalyticsQuotes,
                                      public OptionAnalyticsOpeners,
                                      public OptionAnalyticsChain {
public:
  OptionAnalyticsDlgFakeStation(COptionPositions &positions, FakeSecurities &quotes)
      : m_store(positions), m_securities(quotes) {}
  // OptionAnalyticsStation
  COptionPositions *AnalyticsStore() override { return &m_store; }
  // The station is its own chain source. The window gets the chain through this call, which is why
  // Context() does not offer it separately.
  OptionAnalyticsChain *AnalyticsChain() override { return this; }
  std::vector<std::string> CustomerAccounts() override { return accounts; }
  // With no default customer, a window opened without one settles on the first entry of accounts,
  // ACC1.
  std::string DefaultOptionCustomer() override { return {}; }
  // The six values differ so that a cell's back colour tells which entry was picked; row 0, column
  // 3 is expected to show the first, 0xB0.
  OptionAnalyticsRowColors RowColors() override { return {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}; }
  // Records the call as one text and leaves the store alone, so customer, symbol and quantity are
  // compared together, as in "ACC1 XYZ -400". Net figures therefore do not move after an edit in
  // these tests.
  void AdjustCustomerPosition(const std::string &customer, const std::string &symbol, int32_t quantity) override {
    adjusted.push_back(customer + " " + symbol + " " + std::to_string(quantity));
  }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  bool IsSymbolInUseElsewhere(const std::string &symbol) override { return elsewhere.count(symbol) != 0; }
  // OptionAnalyticsQuotes
  Security *UnderlyingSecurity(const std::string &symbol, const std::string &) override {
    // Add hands back the existing entry for a symbol it already holds. The tests rely on this when
    // they change the price of XYZ or read its listeners through a later Add and reach the object
    // the windows use.
    return &m_securities.Add(symbol);
  }
  Security *PointAndClickSecurity(const std::string &symbol, const std::string &) override {
    return &m_securities.Add(symbol);
  }
  Security *FindPointAndClick(const std::string &symbol) override { return m_securities.Find(symbol, 2); }
  void UnsubscribeOptionPositions(Security &security) override { unsubscribed.push_back(security.GetSymbol()); }
  // OptionAnalyticsOpeners
  bool RunInterestRates() override {
    opened.push_back("rates");
    return true;
  }
  bool RunDividends(const std::string &underlying) override {
    opened.push_back("dividends " + underlying);
    return true;
  }
  bool OpenCalculator(const std::string &window, const std::string &underlying, double price,
                      double volatility) override {
    // The casts drop the decimals of price and volatility, so the recorded text does not depend on
    // how a double prints: 100 and 25 give "calculator Window0 XYZ 100 25".
    opened.push_back("calculator " + window + " " + underlying + " " + std::to_string(static_cast<int>(price)) + " " +
                     std::to_string(static_cast<int>(volatility)));
    return true;
  }
  void CloseOwnedWindows(const std::string &window) override { opened.push_back("close " + window); }
  // OptionAnalyticsChain
  std::optional<std::vector<std::string>> ChainRoots(const std::string &underlying) override {
    // An underlying other than XYZ gets nullopt, not an empty list, so QQQ can be applied in a
    // test without any series behind it.
    if (underlying != "XYZ")
      return std::nullopt;
    return std::vector<std::string>{"XYZ"};
  }
  std::optional<std::vector<std::string>> ChainOptions(const std::string &root) override {
    if (root != "XYZ")
      return std::nullopt;
    return options;
  }
  bool SubscribeOption(const std::string &symbol, const std::string &, plat::WindowId) override {
    subscribedOptions.push_back(symbol);
    m_securities.Add(symbol);
    return true;
  }

  std::vector<std::string> accounts{"ACC1", "ACC2"};
  // A call and a put at strikes 100 and 110 make two grid rows, XYZ_JAN27_100 and XYZ_JAN27_110,
  // each with both sides. Another strike here would change the row counts of 2 and the five
  // unsubscriptions the tests expect.
  std::vector<std::string> options{"XYZ_CALL_JAN27_100", "XYZ_PUT_JAN27_100", "XYZ_CALL_JAN27_110",
                                   "XYZ_PUT_JAN27_110"};
  std::vector<std::string> adjusted, history, unsubscribed, opened, subscribedOptions;
  std::set<std::string> elsewhere;

private:
  COptionPositions &m_store;
  FakeSecurities &m_securities;
};

// The risk charts window as the analytics window opens it: it records the
// curves handed to it and its closing.
class OptionPositionAnalyticsDlgCharts final : public OptionChartsOpener, public OptionChartsDisplay {
public:
  OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) override {
    ++opens;
    m_owner = &owner;
    return this;
  }
  void SetChartContent(const OptionChartContent &) override { ++contents; }
  void CloseCharts() override {
    ++closes;
    // The owner is cleared before it is told, so a close that comes back in from DetachCharts
    // finds no owner and does not detach twice. The closes counter still counts each call.
    if (OptionChartsOwner *owner = std::exchange(m_owner, nullptr))
      owner->DetachCharts(*this);
  }
  int opens = 0;
  int contents = 0;
  int closes = 0;

private:
  OptionChartsOwner *m_owner = nullptr;
};

class OptionPositionAnalyticsDlgTest : public ::testing::Test {
protected:
  // The loop must be set before a window opens, since the one-second steps run on it. XYZ gets its
  // quote here, and the last price of 100 is what the quote line and the calculator call are
  // checked against.
  OptionPositionAnalyticsDlgTest() {
    fakes.services.SetLoop(&loop);
    FakeSecurity &xyz = securities.Add("XYZ");
    xyz.bid = 99.9;
    xyz.ask = 100.1;
    xyz.last = 100;
    store.SetInterestRatePoint(30, 4);
    RegisterOptionAnalyticsWindow(kinds);
  }
  // The windows go before the store they listen to.
  ~OptionPositionAnalyticsDlgTest() override { list.CloseAll(); }
  // The station is offered once for each interface a window looks up, because the context finds
  // things by type. It holds pointers to fixture members, so a context must not outlive the test.
  WindowContext Context() {
    WindowContext context(fakes.services);
    context.Offer<OptionAnalyticsStation>(&station)
        .Offer<OptionAnalyticsQuotes>(&station)
        .Offer<OptionAnalyticsOpeners>(&station)
        .Offer<OptionChartsOpener>(&charts)
        .Offer<COptionPositionAnalyticsDlgVector>(&list);
    return context;
  }
  // A window opened as a saved line opens it.
  COptionPositionAnalyticsDlg *Restore(const std::string &key, const std::string &line) {
    // Takes the same way as a layout restore: the line is parsed into an entry and opened under
    // its key. A refused opening, for example at the window limit, gives nullptr, so tests assert
    // on the result before using it.
    WindowContext context = Context();
    if (!kinds
             .Open(kOptionAnalyticsLayout, context,
                   LayoutOpenEntry<AnalyticsEntry>{.key = key, .entry = ParseAnalyticsEntry(line)})
             .opened)
      return nullptr;
    return list.FindByKey(key);
  }
  static plat::FakeSurface &Surface(COptionPositionAnalyticsDlg &window) {
    // The cast is unchecked and holds because the fixture's windows are built on the fake window
    // services.
    return static_cast<plat::FakeSurface &>(window.Surface());
  }
  // Gives one text per row with the columns joined by "|", so a whole row can be compared at once
  // and a shifted column shows up.
  static std::vector<std::string> Cells(COptionPositionAnalyticsDlg &window) {
    std::vector<std::string> rows;
    plat::ListSource &grid = window.Grid();
    for (int row = 0; row < grid.RowCount(); ++row) {
      std::string line;
      for (int column = 0; column < grid.ColumnCount(); ++column)
        line += (column ? "|" : "") + grid.CellText(row, column);
      rows.push_back(line);
    }
    return rows;
  }
  // Each lookup is dereferenced directly, so ACC1, XYZ and the series must already be in the
  // store; the tests call this after Restore has opened a window on them.
  CPositionEntry &Row(const std::string &key) {
    return *store.CustOptionPositions("ACC1")->OptionPositionEntries("XYZ")->PositionEntry(key);
  }
  // The default is empty, so a removed line and an empty one read the same here.
  static std::string Line(const std::string &key) { return dov::GetIniString(kOptionPositionAnalyticsKind, key, ""); }
  // One second of the window's timer.
  void Step() { loop.AdvanceMs(1000); }

  // Declaration order matters: the loop uses the clock of env, the store uses host and
  // descriptions, and the station refers to store and securities. Members are destroyed in
  // reverse, so what is used has to stand above its user.
  testkit::StationEnv env;
  plat::FakeClock &clock = env.clock;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 1000};
  FakeSecurities securities;
  OptionAnalyticsDlgFakeStation station{store, securities};
  OptionPositionAnalyticsDlgCharts charts;
  COptionPositionAnalyticsDlgVector list;
  WindowKinds kinds;
};

TEST_F(OptionPositionAnalyticsDlgTest, ASavedLineOpensOnItsCustomerAndUnderlyingAndTheGridShowsTheSeries) {
  // The fields are four window coordinates, the sort, the underlying, the option customer, the up
  // and down ranges with -1 for all, and the equity customer. That last field is empty here, and
  // the equity box falls back to the option customer, ACC1.
  COptionPositionAnalyticsDlg *window = Restore("Window0", "10,20,700,400,1,XYZ,ACC1,-1,-1,");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->AppliedUnderlying(), "XYZ");
  ASSERT_NE(window->Entries(), nullptr);
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kOptionCustomer), "ACC1");
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kEquityCustomer), "ACC1");
  EXPECT_EQ(window->PositionsKey(), "");
  // The saved underlying was put in the list before it was applied.
  EXPECT_TRUE(station.history.empty());

  // Contracts are written straight into the store, which tells no window, so the Refresh below is
  // needed before grid and totals can show them.
  Row("XYZ_JAN27_100").m_callContracts = 5;
  Row("XYZ_JAN27_110").m_putContracts = -2;
  window->Refresh(true, false, false);
  const std::vector<std::string> cells = Cells(*window);
  ASSERT_EQ(cells.size(), 2u);
  const CPositionEntry &row = Row("XYZ_JAN27_100");
  // The columns run volatility, calls, call value, call delta, series, puts, put value, put delta.
  // Deltas are divided by 100, a zero position shows as "_" and a negative one in brackets, so -2
  // puts read "(2)".
  EXPECT_EQ(cells[0], dov::FormatMoney2(row.m_volatility, true) + "|5|" + dov::FormatMoney2(row.m_callValue, true) +
                          "|" + dov::FormatMoney2(row.m_callDelta / 100, false) + "|" + row.m_shortDescription + "|_|" +
                          dov::FormatMoney2(row.m_putValue, true) + "|" +
                          dov::FormatMoney2(row.m_putDelta / 100, false));
  EXPECT_NE(cells[1].find("|(2)|"), std::string::npos) << cells[1];
  EXPECT_EQ(window->Grid().CellLookOf(0, 3).back, 0xB0u);
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kNetCalls), "5");
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kNetPuts), "(2)");
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kStockPosition), "_");
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kDividends), "No Dividends For Stock");
  EXPECT_NE(Surface(*window).GetText(COptionPositionAnalyticsDlg::kQuoteLine).find("XYZ 100"), std::string::npos);
}

TEST_F(OptionPositionAnalyticsDlgTest, TheDividendsLineTakesFourPositiveItemsInSlotOrder) {
  C_Dividends *dividends = store.Get_StockDividends("XYZ");
  double day = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2027, 3, 15, day));
  // Slot 1 has no date and is passed over without using up one of the four places, so slots 0, 2,
  // 3 and 4 are shown and slot 5 is cut off. Amounts that need more than two decimals print with
  // six: 0.25 stays "0.25", while 0.125 becomes "0.125000".
  dividends->SetDividend(0, day, 0.25);
  dividends->SetDividend(1, 0, 1);
  dividends->SetDividend(2, day + 1, 0.125);
  dividends->SetDividend(3, day + 2, 1);
  dividends->SetDividend(4, day + 3, 1);
  dividends->SetDividend(5, day + 4, 1);
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Surface(*window).GetText(COptionPositionAnalyticsDlg::kDividends),
            "Stock Dividends: 03/15/2027 0.25, 03/16/2027 0.125000, 03/17/2027 1.00, 03/18/2027 1.00");
}

TEST_F(OptionPositionAnalyticsDlgTest, AStarMarksAVolatilityOfItsOwnAndTheNoteStaysShown) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  store.Get_StockDividends("XYZ")->m_defaultVolatility = 30;
  window->Refresh(true, false, false);
  ASSERT_EQ(window->Grid().RowCount(), 2);
  EXPECT_FALSE(Surface(*window).control(COptionPositionAnalyticsDlg::kVolatilityNote).visible);

  // Typing the default of 30 is no deviation, so neither star nor note appears; 35.5 further down
  // differs from it and brings both.
  window->Grid().OnCellEditEnd(0, 0, "30", false);
  window->Refresh(true, false, false);
  EXPECT_EQ(window->Grid().CellText(0, 0), "30.00");
  EXPECT_FALSE(Surface(*window).control(COptionPositionAnalyticsDlg::kVolatilityNote).visible);

  window->Grid().OnCellEditEnd(0, 0, "35.5", false);
  window->Refresh(true, false, false);
  EXPECT_EQ(window->Grid().CellText(0, 0), "35.50*");
  EXPECT_TRUE(Surface(*window).control(COptionPositionAnalyticsDlg::kVolatilityNote).visible);

  // A text that is no volatility is refused and changes nothing.
  for (const char *refused : {"abc", "1e400", "12..5"}) {
    window->Grid().OnCellEditEnd(0, 0, refused, false);
    window->Refresh(true, false, false);
    EXPECT_EQ(window->Grid().CellText(0, 0), "35.50*") << refused;
  }
  // Going back to the default takes away the reason for the star, yet the note, once shown, is
  // expected to stay.
  window->Grid().OnCellEditEnd(0, 0, "30", false);
  window->Refresh(true, false, false);
  EXPECT_TRUE(Surface(*window).control(COptionPositionAnalyticsDlg::kVolatilityNote).visible);
}

TEST_F(OptionPositionAnalyticsDlgTest, RangeAndSortCommandsWriteTheLayoutLine) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "10,20,700,400,2,XYZ,ACC1,1,1,");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Line("Window0"), "10,20,700,400,2,XYZ,ACC1,1,1,ACC1");
  struct Case {
    int command;
    const char *line;
  };
  // The cases build on each other, so their order counts. kUpFirst + 2 stores an up range of 3,
  // since the items count from 1. The sort starts at 2, by strike: pressing strike flips it to 1,
  // by month, pressing it again returns to 2, and pressing month then gives 1.
  const Case cases[] = {
      {COptionPositionAnalyticsDlg::kUpFirst + 2, "10,20,700,400,2,XYZ,ACC1,3,1,ACC1"},
      {COptionPositionAnalyticsDlg::kDownAll, "10,20,700,400,2,XYZ,ACC1,3,-1,ACC1"},
      // The sort items toggle: the checked one switches to the other order.
      {COptionPositionAnalyticsDlg::kSortByStrike, "10,20,700,400,1,XYZ,ACC1,3,-1,ACC1"},
      {COptionPositionAnalyticsDlg::kSortByStrike, "10,20,700,400,2,XYZ,ACC1,3,-1,ACC1"},
      {COptionPositionAnalyticsDlg::kSortByMonth, "10,20,700,400,1,XYZ,ACC1,3,-1,ACC1"},
  };
  for (const Case &c : cases) {
    window->Dispatch(plat::kWmCommand, plat::MakeWParam(c.command, 0), 0);
    EXPECT_EQ(Line("Window0"), c.line) << c.command;
  }
  // The menu is built from the current state: up range 3 checks the item at index 2, and the down
  // range of -1 checks the one at index 5.
  const std::vector<plat::PopupMenuItem> range = window->Menu(COptionPositionAnalyticsDlg::kRangeMenu);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_TRUE(range[0].popup[2].checked);
  EXPECT_TRUE(range[1].popup[5].checked);
  EXPECT_TRUE(window->Menu(COptionPositionAnalyticsDlg::kSettingsMenu)[0].checked);

  // The menu's button shows the menu and runs the pick.
  fakes.menus.picks = {COptionPositionAnalyticsDlg::kUpAll};
  Surface(*window).Click(COptionPositionAnalyticsDlg::kRangeMenu);
  EXPECT_EQ(Line("Window0"), "10,20,700,400,1,XYZ,ACC1,-1,-1,ACC1");
}

TEST_F(OptionPositionAnalyticsDlgTest, APositionTypedInItsCellAdjustsTheCustomerAndAResizeCancelsTheEdit) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = Surface(*window);
  ASSERT_EQ(window->Grid().RowCount(), 2);

  // Column 1 holds the calls and column 5 the puts. The first edit is committed by leaving the box
  // and the second by a direct call; both must reach the station with the option's symbol in its
  // spaced form.
  window->Grid().OnRowDoubleClick(0, 1, false);
  EXPECT_TRUE(window->IsEditActive());
  EXPECT_TRUE(s.control(COptionPositionAnalyticsDlg::kPositionEdit).visible);
  s.Type(COptionPositionAnalyticsDlg::kPositionEdit, "5");
  s.LeaveFocus(COptionPositionAnalyticsDlg::kPositionEdit);
  window->Grid().OnRowDoubleClick(1, 5, false);
  s.Type(COptionPositionAnalyticsDlg::kPositionEdit, "-3");
  window->CommitPositionEdit();
  EXPECT_EQ(station.adjusted, (std::vector<std::string>{"ACC1 XYZ CALL JAN27 100 5", "ACC1 XYZ PUT JAN27 110 -3"}));
  EXPECT_FALSE(window->IsEditActive());
  EXPECT_FALSE(s.control(COptionPositionAnalyticsDlg::kPositionEdit).visible);

  // Not a quantity: refused, nothing adjusted.
  window->Grid().OnRowDoubleClick(0, 1, false);
  s.Type(COptionPositionAnalyticsDlg::kPositionEdit, "5x");
  window->CommitPositionEdit();
  // A resize while the edit is open cancels it.
  window->Grid().OnRowDoubleClick(0, 5, false);
  s.Type(COptionPositionAnalyticsDlg::kPositionEdit, "7");
  // After the resize the commit that follows finds no active edit, so the typed 7 is dropped and
  // the count of adjustments stays at 2.
  s.Resize(800, 400);
  EXPECT_FALSE(window->IsEditActive());
  window->CommitPositionEdit();
  // Other columns open no edit.
  window->Grid().OnRowDoubleClick(0, 2, false);
  EXPECT_FALSE(window->IsEditActive());
  EXPECT_EQ(station.adjusted.size(), 2u);

  // The stock edit goes the same way as a cell edit but passes the plain underlying as the symbol,
  // and a negative quantity is accepted.
  s.Click(COptionPositionAnalyticsDlg::kAdjustStock);
  EXPECT_TRUE(s.control(COptionPositionAnalyticsDlg::kStockEdit).visible);
  s.Type(COptionPositionAnalyticsDlg::kStockEdit, "-400");
  s.LeaveFocus(COptionPositionAnalyticsDlg::kStockEdit);
  EXPECT_EQ(station.adjusted.back(), "ACC1 XYZ -400");
}

TEST_F(OptionPositionAnalyticsDlgTest, ResizingSharesTheGridWidthOutOverTheColumns) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  Surface(*window).Resize(1007, 500);
  // W = (1000 - 7) * 1.16 = 1151 (whole part).
  std::vector<int> widths;
  for (const plat::ListColumn &column : window->Grid().Columns())
    widths.push_back(column.width);
  // The columns take 8, 10, 12, 10, 14, 10, 12 and 10 percent of 1151, each cut to a whole number:
  // 8 percent is 92.08 and gives 92. The shares add up to 86 percent, so the sum of 989 stays
  // within the 993 before the factor of 1.16.
  EXPECT_EQ(widths, (std::vector<int>{92, 115, 138, 115, 161, 115, 138, 115}));
}

TEST_F(OptionPositionAnalyticsDlgTest, ClosingRemovesTheLineAndTheEndOfDayKeepsTheLinesOfWindowsWithAnUnderlying) {
  COptionPositionAnalyticsDlg *first = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  COptionPositionAnalyticsDlg *second = Restore("Window1", "5,6,7,8,1,XYZ,ACC2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.CountWindowsForSymbol("XYZ"), 2);
  EXPECT_EQ(list.CountWindowsForSymbol("XYZ_PUT_JAN27_100"), 2);

  // The user closes one: its line goes; the underlying stays subscribed for
  // the other window.
  const plat::WindowId firstId = first->GetSafeHwnd();
  const auto told = [&](plat::WindowId id) {
    for (const Security::Listener &listener : securities.Add("XYZ").Listeners())
      if (listener.first == id)
        return true;
    return false;
  };
  ASSERT_TRUE(told(firstId));
  Surface(*first).CloseBox();
  EXPECT_FALSE(told(firstId));
  EXPECT_TRUE(told(second->GetSafeHwnd()));
  EXPECT_EQ(list.Windows().size(), 1u);
  EXPECT_EQ(Line("Window0"), "");
  EXPECT_TRUE(station.unsubscribed.empty());
  EXPECT_EQ(list.GetFreeWindowName(), "Window0");

  // A window without an underlying loses its line at the end of the day.
  WindowContext context = Context();
  // Opening by kind passes a customer and no underlying. The window takes the first free slot,
  // Window0, which the closing above released.
  ASSERT_TRUE(kinds.Open(kOptionAnalyticsWindowKind, context, std::string("ACC3")).opened);
  COptionPositionAnalyticsDlg *empty = list.FindByKey("Window0");
  ASSERT_NE(empty, nullptr);
  // Saving first puts a line in the slot; without it the check after CloseAll would pass even if
  // nothing had been removed.
  empty->SaveSettings();
  EXPECT_NE(Line("Window0"), "");
  list.CloseAll();
  EXPECT_TRUE(list.Windows().empty());
  EXPECT_EQ(Line("Window0"), "");
  EXPECT_EQ(Line("Window1"), "5,6,7,8,1,XYZ,ACC2,-1,-1,ACC2");
  // The last window on the underlying let it go, with its options.
  EXPECT_EQ(station.unsubscribed.front(), "XYZ");
  // Five is the underlying plus its four options, with the underlying released first.
  EXPECT_EQ(station.unsubscribed.size(), 5u);
}

TEST_F(OptionPositionAnalyticsDlgTest, OpeningWithNothingToApplyLeavesTheSavedLineAlone) {
  // The window's menus take its ranges and sort as it opens; with nothing
  // applied yet that must not overwrite what the slot holds.
  dov::WriteIniString(kOptionPositionAnalyticsKind, "Window3", "1,2,3,4,2,XYZ,ACC1,3,4,");
  // The window is built by hand, not restored, so that its entry can differ from the line stored
  // for its slot: sort 1 and ranges 2 and 2 against the stored 2, 3 and 4. An early save would
  // show at once.
  COptionPositionAnalyticsDlg *window =
      list.OpenOptionPositionAnalyticsWindow(std::make_unique<COptionPositionAnalyticsDlg>(
          fakes.services, COptionPositionAnalyticsDlg::Links{.station = station, .quotes = station, .list = &list},
          "Window3", AnalyticsEntry{{0, 0, 0, 0}, 1, "", "", 2, 2, "", true}));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->AppliedUnderlying(), "");
  EXPECT_EQ(Line("Window3"), "1,2,3,4,2,XYZ,ACC1,3,4,");
  // The user's own choice writes it, with the customers the boxes settled
  // on: opened without one and with no default customer, the first listed.
  window->Dispatch(plat::kWmCommand, plat::MakeWParam(COptionPositionAnalyticsDlg::kUpAll, 0), 0);
  EXPECT_EQ(Line("Window3"), "0,0,0,0,1,,ACC1,-1,2,ACC1");
}

TEST_F(OptionPositionAnalyticsDlgTest, TheLimitOfOpenWindowsFollowsExpireUpToTen) {
  struct Case {
    const char *expire; // nullptr: absent
    int limit;
  };
  // The case without a value must come first, because the later ones leave Expire set. It gives
  // the default of 5; larger values are capped at 10, while zero and negative ones pass through
  // unchanged.
  const Case cases[] = {{nullptr, 5}, {"25", 10}, {"0", 0}, {"-3", -3}, {"7", 7}};
  for (const Case &c : cases) {
    if (c.expire)
      dov::WriteIniString(kOptionPositionAnalyticsKind, "Expire", c.expire);
    EXPECT_EQ(COptionPositionAnalyticsDlgVector::GetMaxOptionPositionAnalyticsWindows(), c.limit) << c.expire;
  }
  // The limit is read from the settings when asked for, so the new value of 2 holds for the next
  // openings without any reset.
  dov::WriteIniInt(kOptionPositionAnalyticsKind, "Expire", 2);
  WindowContext context = Context();
  EXPECT_TRUE(kinds.Open(kOptionAnalyticsWindowKind, context, std::string("ACC1")).opened);
  EXPECT_TRUE(kinds.Open(kOptionAnalyticsWindowKind, context, std::string("ACC2")).opened);
  const auto full = kinds.Open(kOptionAnalyticsWindowKind, context, std::string("ACC1"));
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.shown()[0].text,
            "Maximum number of Option Position Analytics Windows are currently displayed.");
  EXPECT_FALSE(full.opened);
  EXPECT_EQ(full.code, 2);
  EXPECT_EQ(list.Windows().size(), 2u);
  // At the limit there is no free name, even though slots are unused, and restoring a saved line
  // is refused just like opening a new window.
  EXPECT_EQ(list.GetFreeWindowName(), "");
  EXPECT_EQ(Restore("Window5", "1,2,3,4,1,XYZ,ACC1"), nullptr);
  list.CloseAll();
}

TEST_F(OptionPositionAnalyticsDlgTest, QuoteChangesRedrawTheQuoteLineAtMostTwiceASecondOverAllWindows) {
  COptionPositionAnalyticsDlg *first = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  COptionPositionAnalyticsDlg *second = Restore("Window1", "1,2,3,4,1,XYZ,ACC2");
  ASSERT_NE(second, nullptr);
  Step();
  securities.Add("XYZ").last = 101;
  // Moves the time without running the loop, so no one-second step can redraw the line first. 600
  // ms is past the half second that must lie between redraws.
  clock.AdvanceMs(600);
  first->Dispatch(kMsgSecurityChanged, 0, 0);
  // This arrives at the same instant as the first window's redraw. The limit is shared by all
  // windows, so the second one keeps its old text and holds the update back.
  second->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_NE(Surface(*first).GetText(COptionPositionAnalyticsDlg::kQuoteLine).find("XYZ 101"), std::string::npos);
  EXPECT_EQ(Surface(*second).GetText(COptionPositionAnalyticsDlg::kQuoteLine).find("XYZ 101"), std::string::npos);
  // The pending update shows at the window's next one-second step.
  Step();
  EXPECT_NE(Surface(*second).GetText(COptionPositionAnalyticsDlg::kQuoteLine).find("XYZ 101"), std::string::npos);
  list.CloseAll();
}

TEST_F(OptionPositionAnalyticsDlgTest, TheOneSecondStepRefreshesOnTheStoresMarkAndNotWhileAPositionIsEdited) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  Step();
  const auto netCalls = [&] { return Surface(*window).GetText(COptionPositionAnalyticsDlg::kNetCalls); };
  ASSERT_EQ(netCalls(), "_");
  Row("XYZ_JAN27_100").m_callContracts = 3;
  Step();
  EXPECT_EQ(netCalls(), "_"); // nothing asked for a refresh
  // Sets the mark that the next step looks for; the earlier change to the entry alone did not.
  store.NotifyOptionPositionListeners();
  window->Grid().OnRowDoubleClick(0, 1, false);
  Step();
  EXPECT_EQ(netCalls(), "_"); // the edit holds the step back, and the mark waits
  // The resize cancels the open edit, which lets the following step act on the mark that was kept.
  Surface(*window).Resize(700, 400);
  Step();
  EXPECT_EQ(netCalls(), "3");
  // The refresh puts the window's mark back to 0, so later steps do no work until the store
  // notifies again.
  EXPECT_EQ(store.CustOptionPositions("ACC1")->m_analyticsWindows.at(window), 0);
}

TEST_F(OptionPositionAnalyticsDlgTest, ALetterOnTheGridStartsANewUnderlyingThatLeavingTheBoxApplies) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  plat::FakeSurface &s = Surface(*window);
  s.SetFocus(COptionPositionAnalyticsDlg::kGrid);
  // The key goes to the underlying box although the grid has the focus, and it replaces the old
  // text instead of adding to it. XYZ stays applied until the box is left.
  EXPECT_TRUE(s.PressKey('Q'));
  EXPECT_EQ(s.GetText(COptionPositionAnalyticsDlg::kUnderlying), "Q");
  EXPECT_EQ(window->AppliedUnderlying(), "XYZ");
  // The blanks and lower case check that the symbol is tidied before use: " qqq " is applied,
  // added to the history and saved as "QQQ", with the other fields of the line unchanged.
  s.Type(COptionPositionAnalyticsDlg::kUnderlying, " qqq ");
  s.LeaveFocus(COptionPositionAnalyticsDlg::kUnderlying);
  EXPECT_EQ(window->AppliedUnderlying(), "QQQ");
  EXPECT_EQ(station.history, (std::vector<std::string>{"QQQ"}));
  EXPECT_EQ(Line("Window0"), "1,2,3,4,1,QQQ,ACC1,-1,-1,ACC1");
}

TEST_F(OptionPositionAnalyticsDlgTest, MenuWindowsOpenThroughTheOpenersAndGoWithTheWindow) {
  COptionPositionAnalyticsDlg *window = Restore("Window0", "1,2,3,4,1,XYZ,ACC1");
  ASSERT_NE(window, nullptr);
  // Set before the commands run, because the calculator is handed this volatility along with the
  // price.
  store.Get_StockDividends("XYZ")->m_defaultVolatility = 25;
  for (int command : {COptionPositionAnalyticsDlg::kInterestRates, COptionPositionAnalyticsDlg::kDividendsDialog,
                      COptionPositionAnalyticsDlg::kCalculator, COptionPositionAnalyticsDlg::kProfitLoss,
                      COptionPositionAnalyticsDlg::kProfitLoss})
    window->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
  // "Profit/Loss" opens one charts window and hands it the curves at once;
  // the second press finds it open.
  EXPECT_EQ(charts.opens, 1);
  EXPECT_GE(charts.contents, 1);
  Surface(*window).CloseBox();
  // The record is compared in order, so it also shows that closing the window asks for its owned
  // windows to be closed by its key, Window0, after the menu calls.
  EXPECT_EQ(station.opened,
            (std::vector<std::string>{"rates", "dividends XYZ", "calculator Window0 XYZ 100 25", "close Window0"}));
  // The charts go with the window.
  EXPECT_EQ(charts.closes, 1);
}

} // namespace
} // namespace qel
