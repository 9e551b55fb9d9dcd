// The menu's window openers: each command's enable condition, the
// credit-server gate of the order windows, the kind each opens and the one
// window of its title it brings forward instead.
#include "app/document/commands/WindowOpenerCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"

namespace qel {
namespace {

// Turns the base fake's rule round: a kind is there unless the test lists it as missing, so the
// tests need not name the kinds they use. Only HasKind looks at the list; opening a missing kind
// would still be recorded as opened.
class WindowOpenerTestWindows : public FakeDocumentWindows {
public:
  bool HasKind(const std::string &kind) const override { return !missing.contains(kind); }
  std::set<std::string> missing;
};

// What the callbacks report. The defaults are a station with the flags off and the gate up, in
// which commands without a condition, or with a negated one, are enabled.
struct WindowOpenerTestState {
  bool optionsOnly = false;
  bool noOptions = false;
  bool fx = false;
  bool stockQuotes = false;
  bool optionQuotes = false;
  bool anyQuotes = false;
  // Neither "CAP" nor a house desk, so booking a foreign exchange trade is off by default.
  std::string branch = "ABC";
  bool gateOpen = true;
  // The current security's symbol when it is a stock.
  std::string currentStock;
};

class WindowOpenerCommandsTest : public ::testing::Test {
protected:
  // The callbacks read the fixture's members when they are called. A test can therefore change
  // state or windows after making the commands and see the change at the next call. The commands
  // must not outlive the fixture.
  WindowOpenerCommands Make() {
    return WindowOpenerCommands(
        WindowOpenerReads{.optionsOnly = [this] { return state.optionsOnly; },
                          .noOptionsTrader = [this] { return state.noOptions; },
                          .fxEnabled = [this] { return state.fx; },
                          .stockQuotesShown = [this] { return state.stockQuotes; },
                          .optionQuotesShown = [this] { return state.optionQuotes; },
                          .anyQuotesShown = [this] { return state.anyQuotes; },
                          .branch = [this] { return state.branch; },
                          .tarv6Available = [this] { return state.gateOpen; },
                          .reportTarv6Down = [this](const std::string &text) { refusals.push_back(text); },
                          .windows = [this]() -> DocumentWindows * { return &windows; },
                          .chartSymbol = [this] { return state.currentStock; }});
  }
  // Joins the two records of the window fake into one list of kinds. Stock order bars come last
  // whatever the order of opening, so the list shows true order only when no bar is among them.
  std::vector<std::string> Opened() const {
    std::vector<std::string> kinds;
    for (const auto &[kind, argument] : windows.opened)
      kinds.push_back(kind);
    // The fake keeps new stock order bars apart, with what they hold.
    kinds.insert(kinds.end(), windows.orderBars.size(), "StockOrderBar");
    return kinds;
  }

  WindowOpenerTestState state;
  WindowOpenerTestWindows windows;
  std::vector<std::string> refusals;
};

// Runs each command through states that enable it and states that do not, then takes its kind
// away, then opens it. The window fake is shared by all cases, so its records are emptied before
// each open.
TEST_F(WindowOpenerCommandsTest, EachCommandIsEnabledByItsOwnConditionAndOpensItsKind) {
  // One command, the kind it must open, and the states in which it is on and off. The on list
  // needs at least one entry because its first is used again for the last checks; the off list may
  // be empty for commands that have no condition.
  struct Case {
    int command;
    const char *kind;
    std::vector<WindowOpenerTestState> on;
    std::vector<WindowOpenerTestState> off;
  };
  const WindowOpenerTestState plain;
  WindowOpenerTestState optionsOnly;
  optionsOnly.optionsOnly = true;
  WindowOpenerTestState noOptions;
  noOptions.noOptions = true;
  WindowOpenerTestState fx;
  fx.fx = true;
  WindowOpenerTestState optionQuotes;
  optionQuotes.optionQuotes = true;
  WindowOpenerTestState anyQuotes;
  anyQuotes.anyQuotes = true;
  WindowOpenerTestState stockQuotes;
  stockQuotes.stockQuotes = true;
  // Copied after the stock quotes were switched on, so both flags are set: this shows that
  // options-only wins over the quotes.
  WindowOpenerTestState stockQuotesOptionsOnly = stockQuotes;
  stockQuotesOptionsOnly.optionsOnly = true;
  WindowOpenerTestState cap;
  cap.branch = "CAP";
  WindowOpenerTestState houseDesk;
  // The two house desk states are accepted through IsHouseDeskBranch, not through the comparison
  // with "CAP".
  houseDesk.branch = "BQZ";
  WindowOpenerTestState houseDesk2;
  houseDesk2.branch = "QWD";
  const Case cases[] = {
      {kCmdStockOrder, "StockOrder", {plain}, {optionsOnly}},
      {kCmdBookFxTrade, "BookFxTrade", {cap, houseDesk, houseDesk2}, {plain}},
      {kCmdOptionOrder, "OptionOrder", {plain, optionsOnly}, {noOptions}},
      {kCmdStockOrderBar, "StockOrderBar", {plain}, {optionsOnly}},
      {kCmdScaleOrder, "ScaleOrder", {plain}, {optionsOnly}},
      {kCmdFx, "FxTrade", {fx}, {plain}},
      {kCmdTradeInForeignCurrency, "TradeInForeignCurrency", {fx}, {plain}},
      // Option point-and-click depends only on the option quotes, not on
      // the trader's options.
      {kCmdOptionPointNClick, "OptionPointNClick", {optionQuotes}, {plain, noOptions}},
      {kCmdOptionPointNClickLite, "OptionPointNClickLite", {optionQuotes}, {plain}},
      {kCmdStockLocate, "StockLocate", {plain, optionsOnly}, {}},
      {kCmdStockQuoteWatch, "StockQuoteWatchManager", {stockQuotes}, {plain, stockQuotesOptionsOnly}},
      {kCmdOptionQuoteWatch, "OptionQuoteWatch", {optionQuotes}, {plain}},
      {kCmdIndexQuoteWatch, "IndexQuoteWatch", {plain}, {optionsOnly}},
      {kCmdPriceAlerts, "StockAlertManager", {plain}, {}},
      {kCmdSecurityStatusAlerts, "SecurityStatusAlerts", {plain}, {}},
      {kCmdCharts, "QelChart", {plain}, {optionsOnly}},
      {kCmdBasketPL, "BasketPLSelect", {plain}, {optionsOnly}},
      {kCmdFlexPL, "FlexPL", {plain, optionsOnly}, {}},
      {kCmdAccountDetail, "AccountDetail", {plain, optionsOnly}, {}},
  };
  // Makes a new row without a case here fail the test; the loop below would not notice it.
  EXPECT_EQ(WindowOpenerRows().size(), std::size(cases));
  for (const Case &c : cases) {
    // Adds the command number to a failure message, since the checks in the loop are the same for
    // each case.
    SCOPED_TRACE(c.command);
    WindowOpenerCommands commands = Make();
    for (const WindowOpenerTestState &on : c.on) {
      // The same commands object sees each state through its callbacks and need not be made again.
      state = on;
      EXPECT_TRUE(commands.IsEnabled(c.command)) << on.branch;
    }
    for (const WindowOpenerTestState &off : c.off) {
      state = off;
      EXPECT_FALSE(commands.IsEnabled(c.command)) << off.branch;
    }
    // A frame without the kind greys the command, whatever the state.
    state = c.on.front();
    // The state is one that has just enabled the command, so the missing kind is the only reason
    // left for it to be off.
    windows.missing = {c.kind};
    EXPECT_FALSE(commands.IsEnabled(c.command));
    windows.missing.clear();
    windows.opened.clear();
    windows.orderBars.clear();
    // No titles are set, so no open window can be brought forward, and the gate is up in each
    // state used; the open has to reach the row's own function.
    EXPECT_TRUE(commands.Open(c.command));
    EXPECT_EQ(Opened(), std::vector<std::string>{c.kind});
  }
}

// Goes through the rows in table order and sorts them by whether they carry a gate text.
TEST_F(WindowOpenerCommandsTest, TheGateRefusesTheOrderWindowsOnlyWithTheirText) {
  state.gateOpen = false;
  WindowOpenerCommands commands = Make();
  std::vector<std::string> refused;
  for (const WindowOpenerRow &row : WindowOpenerRows()) {
    const size_t before = windows.opened.size();
    // Open ignores the enable conditions, so commands that are off in this state, such as the
    // foreign exchange ones, still get as far as the gate.
    const bool opened = commands.Open(row.command);
    if (row.gateText) {
      EXPECT_FALSE(opened) << row.command;
      EXPECT_EQ(windows.opened.size(), before) << row.command;
      refused.push_back(row.kind);
    } else {
      EXPECT_TRUE(opened) << row.command;
    }
  }
  // The list is written out so that adding a gate text to a row, or dropping one, fails here.
  EXPECT_EQ(refused, (std::vector<std::string>{"StockOrder", "BookFxTrade", "OptionOrder", "StockOrderBar",
                                               "ScaleOrder", "FxTrade", "TradeInForeignCurrency"}));
  // Seven refused commands must give seven reports, one each. The text is spelled out instead of
  // taken from kOrderGateText, so a change of wording is noticed.
  EXPECT_EQ(refusals, std::vector<std::string>(refused.size(), "Tarv6 connection is down.  Order not allowed."));
}

TEST_F(WindowOpenerCommandsTest, AVisibleWindowOfTheTitleComesForwardAndAHiddenOneDoesNot) {
  WindowOpenerCommands commands = Make();
  // Both windows exist but only Option Order is hidden. Both commands look for a visible title, so
  // one set-up shows both outcomes.
  windows.titles = {"Account Detail", "Option Order"};
  windows.hidden = {"Option Order"};
  EXPECT_TRUE(commands.Open(kCmdAccountDetail));
  EXPECT_TRUE(windows.opened.empty());
  // The exact list also shows that the window was asked for once.
  EXPECT_EQ(windows.broughtToTop, std::vector<std::string>{"Account Detail"});
  // A hidden single-title window: a second one opens.
  EXPECT_TRUE(commands.Open(kCmdOptionOrder));
  EXPECT_EQ(Opened(), std::vector<std::string>{"OptionOrder"});
  // The document's one flexible P/L window comes forward even when hidden.
  windows.titles.insert("Flex P/L");
  // The row's kAnyTitle rule searches with FindByTitle, which ignores the hidden set;
  // IsTitleVisible would have answered false here.
  windows.hidden.insert("Flex P/L");
  windows.opened.clear();
  EXPECT_TRUE(commands.Open(kCmdFlexPL));
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(windows.broughtToTop.back(), "Flex P/L");
  // The index watch has no title rule: every use opens one.
  EXPECT_TRUE(commands.Open(kCmdIndexQuoteWatch));
  EXPECT_TRUE(commands.Open(kCmdIndexQuoteWatch));
  EXPECT_EQ(Opened(), (std::vector<std::string>{"IndexQuoteWatch", "IndexQuoteWatch"}));
}

TEST_F(WindowOpenerCommandsTest, TheStockOrderBarOpensEmpty) {
  WindowOpenerCommands commands = Make();
  EXPECT_TRUE(commands.Open(kCmdStockOrderBar));
  // Bars are recorded with their fill, so this checks the content as well as the count: one bar,
  // equal to a default-made fill.
  EXPECT_EQ(windows.orderBars, std::vector<StockOrderBarFill>{StockOrderBarFill{}});
}

TEST_F(WindowOpenerCommandsTest, TheChartOpensOnTheCurrentStockOnly) {
  WindowOpenerCommands commands = Make();
  // No current stock (none chosen, or an option, index or pair): an empty chart.
  EXPECT_TRUE(commands.Open(kCmdCharts));
  // Set after the first chart and with the same commands object, which shows that the symbol is
  // read at each open.
  state.currentStock = "IBM";
  EXPECT_TRUE(commands.Open(kCmdCharts));
  using Opened = std::vector<std::pair<std::string, std::string>>;
  // The second text of each pair is what the window was opened with: empty for the first chart,
  // IBM for the second.
  EXPECT_EQ(windows.opened, (Opened{{"QelChart", ""}, {"QelChart", "IBM"}}));
  // Only the chart takes the symbol.
  windows.opened.clear();
  EXPECT_TRUE(commands.Open(kCmdStockLocate));
  // The current stock is still IBM here, so the empty text shows that OpenEmpty did not take it.
  EXPECT_EQ(windows.opened, (Opened{{"StockLocate", ""}}));
}

TEST_F(WindowOpenerCommandsTest, WithoutAWindowPortNothingOpensAndAllIsGreyed) {
  // The windows callback is unset, which Windows() turns into a null port. Open returns on that
  // before it reads the gate.
  WindowOpenerCommands commands(WindowOpenerReads{.tarv6Available = [] { return true; }});
  for (const WindowOpenerRow &row : WindowOpenerRows()) {
    EXPECT_FALSE(commands.IsEnabled(row.command)) << row.command;
    EXPECT_FALSE(commands.Open(row.command)) << row.command;
  }
  // A number without a row gets the same answer as a missing port.
  EXPECT_FALSE(commands.Open(12345));
}

} // namespace
} // namespace qel
