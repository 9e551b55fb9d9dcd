// The station's risk-analysis window: its three views with their columns,
// cell texts and colours, the tree that follows the positions, the summary
// header that sorts and sizes the main list, the refresh by timer and F5,
// the copy text and the launch of the option analytics window.
#include "app/positions/windows/PMAReportWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/positions/testing/FakePMAReportServices.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the window's questions from public fields that are read at the time of the call, so a
// test can change one, such as launch, while the window is open. The services and positions
// pointers are borrowed and stay null until the fixture sets them.
class PMAReportWndTestView : public RiskAnalysisView {
public:
  PMAReportServices *RiskServices() override { return services; }
  CustomerPositionCollection *RiskPositions() override { return positions; }
  bool ShowGridlines() override { return gridlines; }
  int RefreshIntervalSeconds() override { return interval; }
  RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &underlying, const std::string &customer) override {
    // The request is recorded before the answer is given, so a launch that is refused is in the
    // list too. Underlying IBM for customer A1 is kept as "IBM|A1", and with no underlying it is
    // "|A1".
    launches.push_back(underlying + "|" + customer);
    return launch;
  }
  std::vector<std::string> RiskCandidateAccounts() override { return accounts; }
  std::vector<std::string> RiskCandidateGroups() override { return groups; }
  void ForgetRiskCustomerList() override { ++forgotten; }

  PMAReportServices *services = nullptr;
  CustomerPositionCollection *positions = nullptr;
  bool gridlines = true;
  int interval = 5;
  RiskAnalyticsLaunch launch = RiskAnalyticsLaunch::kOpened;
  std::vector<std::string> launches;
  std::vector<std::string> accounts;
  std::vector<std::string> groups;
  int forgotten = 0;
};

// One expected cell of either list. Rows and columns count from zero, back is the background and
// color is the colour of the text.
struct PMAReportWndCell {
  bool summary;
  int row;
  int column;
  std::string text;
  plat::ColorRef back;
  plat::ColorRef color;
};

// Opens the real window over fake window services, a manual loop and a small set of positions. A
// test adds its own positions and prices, calls Open, and then reads the two lists, the tree and
// the title back through the helpers.
class PMAReportWndTest : public ::testing::Test {
protected:
  // Start figures that the expected cells rest on: A1 holds 100 IBM for 14,000 paid, so at 150 it
  // has gained 1,000; A2 is short 50 MSFT for 5,000 received. Paid amounts are negative and
  // received ones positive.
  PMAReportWndTest() {
    // 10:15:30 in New York on a winter day (UTC - 5).
    env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 15, 15, 30, 0});
    // Puts the window's timers on the manual loop, so time passes for them only when a test
    // advances it.
    fakes.services.SetLoop(&loop);
    view.services = &services;
    view.positions = &fx.positions;
    services.Add("SPX", 4000);
    services.impliedVolatility["SPX"] = 20;
    fx.StartPosition("A1", "IBM", 100, -14000);
    services.Add("IBM", 150);
    services.impliedVolatility["IBM"] = 30;
    fx.StartPosition("A2", "MSFT", -50, 5000);
    services.Add("MSFT", 0); // no price: marked
  }
  // The body runs before the members are destroyed, so an open window is closed while the view,
  // report services and positions it was given still exist. Surface() is null when the window is
  // not open.
  ~PMAReportWndTest() override {
    if (plat::FakeSurface *s = Surface())
      s->CloseBox();
  }

  // Keeps the new window in the window member, which Node, Select, ExpectCells and R read, so a
  // test must call Open before any of these.
  CPMAReportWnd &Open(const std::vector<std::string> &entries) {
    window = CPMAReportWnd::Open(fakes.services, view, entries);
    EXPECT_NE(nullptr, window);
    return *window;
  }
  plat::FakeSurface *Surface() const { return fakes.dialogs.OpenSurface(CRiskReportDlg::kIdd); }
  // Walks down from the root, one text per level, so an empty path is the root itself. {"IBM",
  // "IBM"} is the symbol IBM beneath the underlying IBM.
  plat::TreeItem Node(const std::vector<std::string> &path) const {
    plat::TreeItem item = window->Tree().Tree().GetRootItem();
    for (const std::string &text : path)
      item = window->FindTreeChild(item, text);
    return item;
  }
  // The depth of the path decides the view: the root gives the summary, one name an underlying and
  // two names a symbol.
  void Select(const std::vector<std::string> &path) { window->SelectTreeItem(Node(path)); }
  // The row names from top to bottom, which is how the tests check both the content of a list and
  // its sort order.
  std::vector<std::string> Column0(const CListCtrlEx &list) const {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.GetItemText(row, 0));
    return texts;
  }
  std::vector<std::string> Headings(const CListCtrlEx &list) const {
    std::vector<std::string> titles;
    for (const plat::ListColumn &column : list.Columns())
      titles.push_back(column.title);
    return titles;
  }
  // Checks text, background and text colour of each cell given. These are EXPECT checks, so one
  // run reports every cell that differs, and the message names the list (1 for the summary), the
  // row and the column.
  void ExpectCells(const std::vector<PMAReportWndCell> &cells) {
    for (const PMAReportWndCell &c : cells) {
      const RiskReportList &list = c.summary ? window->SummaryList() : window->MainList();
      const plat::CellLook look = list.CellLookOf(c.row, c.column);
      EXPECT_EQ(c.text, list.GetItemText(c.row, c.column)) << c.summary << " " << c.row << "," << c.column;
      EXPECT_EQ(c.back, look.back) << c.summary << " " << c.row << "," << c.column;
      EXPECT_EQ(c.color, look.text) << c.summary << " " << c.row << "," << c.column;
    }
  }
  const RiskReportResults &R() const { return window->Report().Results(); }

  testkit::StationEnv env;
  dov::ScopedTraceLines trace;
  // Built from env.clock, so env has to stay declared before it. Advancing the loop moves the same
  // clock that the "as of" time in the title is read from.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  PositionsFixture fx;
  FakePMAReportServices services;
  PMAReportWndTestView view;
  // Not owned by the fixture. It is null until Open and is not reset when the window closes.
  CPMAReportWnd *window = nullptr;
};

// Four entries come down to two names: the second A1 is dropped as a duplicate and GROUP-NOSUCH
// because there is no such group.
TEST_F(PMAReportWndTest, TheTitleNamesTheAccountsAndGroupsAndTheTreeTheirUnderlyings) {
  // The group has to exist before Open, since an entry for an unknown group is left out of the
  // names.
  fx.positions.GetOrAddGroup("G");
  CPMAReportWnd &w = Open({"A1", "GROUP-G", "GROUP-NOSUCH", "A1"});
  EXPECT_EQ((std::vector<std::string>{"A1", "GROUP - G"}), w.Report().GetNames());
  EXPECT_EQ("QEL Risk Analysis - A1|GROUP - G - as of 10:15:30", Surface()->GetTitle());
  EXPECT_EQ(CPMAReportWnd::kRootText, w.TreeText(Node({})));
  EXPECT_NE(plat::kNoTreeItem, Node({"IBM", "IBM"}));
  EXPECT_EQ(CRiskReportDlg::kViewNone, w.ViewKind());
  EXPECT_EQ(0, w.SummaryList().GetColumnCount()) << "no view before a node is chosen";

  // An account added later appends its underlying after the existing ones.
  fx.StartPosition("A3", "AAPL", 10, -1000);
  // The price is in place before AddAccount, because adding a name refreshes the figures at once.
  services.Add("AAPL", 100);
  w.AddAccount("A3");
  EXPECT_EQ("QEL Risk Analysis - A1|GROUP - G|A3 - as of 10:15:30", Surface()->GetTitle());
  std::vector<std::string> underlyings;
  // Reads the children in tree order. AAPL comes after IBM although it sorts before it, which
  // shows that a late underlying is appended and not sorted in.
  for (const plat::TreeItem child : w.Tree().Tree().Children(Node({})))
    underlyings.push_back(w.TreeText(child));
  EXPECT_EQ((std::vector<std::string>{"IBM", "AAPL"}), underlyings);
}

// Covers the column layout first, then the cells while MSFT has no price, after it gets one, and
// after SPX loses its own.
TEST_F(PMAReportWndTest, SummaryViewShowsTheUnderlyingsWithTheirLossesAndMarksWhatFailed) {
  CPMAReportWnd &w = Open({"A1", "A2"});
  Select({});
  ASSERT_EQ(CRiskReportDlg::kViewSummary, w.ViewKind());
  const std::vector<std::string> summary = Headings(w.SummaryList());
  // One name column, 13 volatility steps, 4 price moves, 4 time steps and 2 totals make 24. A step
  // of n vol stands in column n + 7, so -6 is column 1, 0 is column 7 and 6 is column 13.
  ASSERT_EQ(24u, summary.size());
  EXPECT_EQ("-6 vol", summary[1]);
  EXPECT_EQ("0 vol", summary[7]);
  EXPECT_EQ("6 vol", summary[13]);
  EXPECT_EQ("-15%", summary[14]);
  EXPECT_EQ("15%", summary[17]);
  EXPECT_EQ((std::vector<std::string>{"1 day", "3 days", "10 days", "30 days"}),
            std::vector<std::string>(summary.begin() + 18, summary.begin() + 22));
  EXPECT_EQ("Total Worst Loss", summary[22]);
  EXPECT_EQ("Total Actual P/L", summary[23]);
  const std::vector<std::string> main = Headings(w.MainList());
  ASSERT_EQ(25u, main.size()) << "the main list's Net Delta has no heading in the visible header";
  EXPECT_EQ("Underlying", main[0]);
  EXPECT_EQ("Worst Loss", main[22]);
  EXPECT_EQ("Actual P/L", main[23]);
  EXPECT_EQ("Net Delta", main[24]);
  EXPECT_EQ(120, w.MainList().Columns()[0].width);
  EXPECT_EQ(100, w.MainList().Columns()[22].width);

  EXPECT_EQ((std::vector<std::string>{"SPX", "Net Exposure"}), Column0(w.SummaryList()));
  EXPECT_EQ((std::vector<std::string>{"IBM", "MSFT"}), Column0(w.MainList()));
  // A price of zero counts as no price, so the report lists the symbol among its errors, and the
  // yellow cells below follow from that.
  ASSERT_TRUE(R().errorSymbols.count("MSFT"));
  const plat::ColorRef white = kRiskWhite, blue = kRiskLightBlue, yellow = kRiskYellow;
  const plat::ColorRef black = kRiskBlack, red = kRiskRed;
  // SPX at -15% is 4000 x 0.85 = 3400.00. IBM loses 100 x 150 x 0.15 = 2,250 there, and MSFT at
  // price 0 adds nothing, so the net exposure is the same (2,250). Its actual P/L is 1,000 from
  // IBM plus 5,000 from MSFT. Negative amounts stand in parentheses in red, and zero is shown as
  // an underscore.
  ExpectCells({
      // SPX's own grid is fine: white; a price cell is "%.2f".
      {true, 0, 7, "4000.00", white, black},
      {true, 0, 14, "3400.00", white, black},
      // Any failure marks the net exposure.
      {true, 1, 14, "(2,250)", yellow, red},
      {true, 1, 7, "_", yellow, black},
      {true, 1, 22, "(2,250)", yellow, red},
      {true, 1, 23, "6,000", yellow, black},
      // IBM: 100 shares at 150 with 140 paid.
      {false, 0, 0, "IBM", white, black},
      {false, 0, 14, "(2,250)", white, red},
      {false, 0, 17, "2,250", white, black},
      {false, 0, 18, "_", white, black},
      {false, 0, 22, "(2,250)", white, red},
      {false, 0, 23, "1,000", white, black},
      {false, 0, 24, "100", white, black},
      // MSFT had no price: yellow over the second row's light blue.
      {false, 1, 0, "MSFT", yellow, black},
      {false, 1, 23, "5,000", yellow, black},
      {false, 1, 24, "(50)", yellow, red},
  });
  // The second row of the main list is light blue when nothing marks it.
  services.Add("MSFT", 80);
  services.impliedVolatility["MSFT"] = 25;
  // Price and volatility are changed first, as the lists show new input only after a refresh. This
  // one also takes MSFT off the error list.
  w.Refresh();
  EXPECT_FALSE(R().errorSymbols.count("MSFT"));
  EXPECT_EQ(blue, w.MainList().CellLookOf(1, 0).back);
  // The summary list does not alternate its row colours as the main list does: its second row is
  // white when nothing is marked.
  EXPECT_EQ(white, w.SummaryList().CellLookOf(1, 1).back) << "nothing failed: no yellow";

  // SPX loses its price: its row keeps the last good texts and turns yellow.
  services.Add("SPX", 0);
  w.Refresh();
  ExpectCells({{true, 0, 7, "4000.00", yellow, black}, {true, 1, 7, "_", yellow, black}});
}

// Clicks and width changes are sent to the summary list, and their effect is read from the main
// list.
TEST_F(PMAReportWndTest, TheSummaryHeaderSortsTheMainListAsMoneyAndCarriesItsWidths) {
  fx.StartPosition("A1", "AAPL", 10, -1000);
  services.Add("AAPL", 100);
  services.Add("MSFT", 80);
  CPMAReportWnd &w = Open({"A1", "A2"});
  Select({});
  // The rows start in alphabetical order, although A1 was given IBM before AAPL, so the first
  // click below has to move them.
  ASSERT_EQ((std::vector<std::string>{"AAPL", "IBM", "MSFT"}), Column0(w.MainList()));
  // The clicks run in sequence and depend on each other. The first on a column sorts upwards, a
  // second on the same column turns the order round, and a new column starts upwards again. Sorted
  // as text, "(150)" would come before "(2,250)" and put AAPL first, so the first case holds only
  // if the cells are compared as amounts.
  const struct {
    int column;
    std::vector<std::string> order;
  } clicks[] = {
      // -15%: AAPL (150), IBM (2,250) and MSFT +600 as money, parentheses
      // negative.
      {14, {"IBM", "AAPL", "MSFT"}},
      {14, {"MSFT", "AAPL", "IBM"}},
      // Net Delta, past the typed columns of the list, still as money:
      // MSFT -50, AAPL 10, IBM 100.
      {24, {"MSFT", "AAPL", "IBM"}},
  };
  for (const auto &click : clicks) {
    w.SummaryList().OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = click.column});
    // Lets work that the click left on the loop finish before the order is read.
    loop.RunPending();
    EXPECT_EQ(click.order, Column0(w.MainList())) << click.column;
  }
  EXPECT_EQ((std::vector<std::string>{"SPX", "Net Exposure"}), Column0(w.SummaryList())) << "summary rows stay";
  // A refresh keeps the order of the last click.
  w.Refresh();
  EXPECT_EQ((std::vector<std::string>{"MSFT", "AAPL", "IBM"}), Column0(w.MainList()));

  // Column numbers match between the two lists, so column 5 of the summary sets column 5 of the
  // main list.
  w.SummaryList().OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = 5, .value = 90});
  EXPECT_EQ(90, w.MainList().Columns()[5].width);

  // In a symbol view the header changes nothing.
  Select({"IBM", "IBM"});
  const std::vector<std::string> rows = Column0(w.MainList());
  w.SummaryList().OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 0});
  loop.RunPending();
  EXPECT_EQ(rows, Column0(w.MainList()));
}

// Goes down the tree from the underlying IBM to the stock and then to an option on it, and checks
// that the views agree on the same figures.
TEST_F(PMAReportWndTest, UnderlyingAndSymbolViewsShowTheFiguresOfTheNodeChosen) {
  const std::string call = "IBM_CALL_JAN27_150";
  fx.StartPosition("A1", call, -2, 1000);
  // The call is filed under the underlying IBM, which is why its node is found at {"IBM", call}
  // and why it shares the list with the stock.
  services.Add(call, 0, "IBM", true);
  services.stockValues["IBM"] = 1.5;
  services.pricer.deltas[call] = -0.4;
  // The option's value depends on the underlying price alone: 15 at 150 and 12.75 at 127.50. The
  // other arguments are ignored, so volatility and time steps leave it unchanged.
  services.pricer.price = [](const std::string &, double underlying, double, double, double &value) {
    value = underlying / 10;
    return 0;
  };
  CPMAReportWnd &w = Open({"A1"});
  Select({"IBM"});
  ASSERT_EQ(CRiskReportDlg::kViewUnderlying, w.ViewKind());
  EXPECT_EQ("IBM", w.ShownText());
  const std::vector<std::string> summary = Headings(w.SummaryList());
  // In this view column 1 of the main list is the quantity, so the summary leaves its column 1
  // blank to stay aligned. Everything after it moves one to the right: "-6 vol" goes from column 1
  // to 2, and -15% from 14 to 15.
  EXPECT_EQ("", summary[1]);
  EXPECT_EQ("-6 vol", summary[2]);
  EXPECT_EQ("Premium Potential", summary[23]);
  EXPECT_EQ("Quantity", Headings(w.MainList())[1]);
  EXPECT_EQ("Premium Potential", Headings(w.MainList())[23]);
  EXPECT_EQ((std::vector<std::string>{"Underlying Price", "Total Loss"}), Column0(w.SummaryList()));
  EXPECT_EQ((std::vector<std::string>{"IBM", call}), Column0(w.MainList()));
  const plat::ColorRef white = kRiskWhite, blue = kRiskLightBlue, black = kRiskBlack, red = kRiskRed;
  ExpectCells({
      {true, 0, 8, "150.00", white, black},
      {true, 0, 15, "127.50", white, black},
      {false, 0, 1, "100", white, black},
      {false, 0, 15, "(2,250)", white, red},
      {false, 1, 1, "(2)", blue, red},
  });
  const int ibmRow = 0;
  std::vector<std::string> underlyingRow;
  // Takes the 13 volatility and 4 price columns, 2 to 18 here. The symbol view has no quantity
  // column, so the same 17 steps are columns 1 to 17 there.
  for (int column = 2; column <= 18; ++column)
    underlyingRow.push_back(w.MainList().GetItemText(ibmRow, column));

  // Double-clicking the stock's row shows the stock's own figures.
  w.MainList().OnRowDoubleClick(ibmRow, 0, false);
  ASSERT_EQ(CRiskReportDlg::kViewSymbol, w.ViewKind());
  EXPECT_EQ((std::vector<std::string>{"IBM"}), Column0(w.SummaryList()));
  ASSERT_EQ((std::vector<std::string>{"Underlying Price", "Underlying Volatility", "Market Price", "Theoretical Price",
                                      "Previous Close", "Previous Position", "Current Position", "Today's Proceeds",
                                      "Current Actual P/L", "Theo Loss vs Curr Theo Val", "Premium Potential", "Delta",
                                      "Net Delta"}),
            Column0(w.MainList()))
      << "a stock has no deliverable multiplier row";
  std::vector<std::string> theoLoss;
  // For a stock the theoretical price equals the underlying price at every step. Row 9, the
  // theoretical loss, is collected to be compared with the row saved from the underlying view.
  for (int column = 1; column <= 17; ++column) {
    EXPECT_EQ(w.MainList().GetItemText(0, column), w.MainList().GetItemText(3, column)) << column;
    theoLoss.push_back(w.MainList().GetItemText(9, column));
  }
  EXPECT_EQ(underlyingRow, theoLoss);
  // The volatility row still shows the stock's own 30 in this column, which belongs to the -2 vol
  // step.
  EXPECT_EQ("30.00", w.MainList().GetItemText(1, 5));
  // The 14,000 paid over 100 shares gives 140.00.
  EXPECT_EQ("140.00", w.MainList().GetItemText(4, 1));
  EXPECT_EQ("1.00", w.MainList().GetItemText(11, 17));
  EXPECT_EQ("150.00", w.MainList().GetItemText(3, 18)) << "a stock's theta prices are its price";
  w.MainList().OnRowDoubleClick(0, 0, false);
  EXPECT_EQ(CRiskReportDlg::kViewSymbol, w.ViewKind()) << "double clicks in a symbol view do nothing";

  // The option: its deliverable multiplier, a delta of -0.40 that is not red,
  // prices never red.
  Select({"IBM", call});
  // The option has the stock's 13 rows and one more, the deliverable multiplier at row 13, which
  // shows the 1.5 set in stockValues.
  ASSERT_EQ(14u, Column0(w.MainList()).size());
  EXPECT_EQ("Deliverable Multiplier", w.MainList().GetItemText(13, 0));
  ExpectCells({
      {false, 11, 1, "-0.40", blue, black},
      {false, 13, 1, "1.50", blue, black},
      {false, 4, 1, "5.00", white, black},
      {false, 5, 1, "(2)", blue, red},
  });

  // Below the last row: the tree's selection is cleared and the view stays.
  Select({"IBM"});
  w.MainList().OnRowDoubleClick(-1, 0, false);
  EXPECT_EQ(plat::kNoTreeItem, w.Tree().Tree().GetSelectedItem());
  EXPECT_EQ(CRiskReportDlg::kViewUnderlying, w.ViewKind());
}

// Three causes, one effect: the title's time and the figures are brought up to date together.
TEST_F(PMAReportWndTest, TheTimerF5AndEachAddRefreshAlike) {
  // Set before the window opens and different from the default 5, so the check at 6,999 ms would
  // fail if the window used another, shorter period.
  view.interval = 7;
  CPMAReportWnd &w = Open({"A1"});
  Select({});
  EXPECT_EQ("QEL Risk Analysis - A1 - as of 10:15:30", Surface()->GetTitle());
  loop.AdvanceMs(6999);
  EXPECT_EQ("QEL Risk Analysis - A1 - as of 10:15:30", Surface()->GetTitle());
  // The new price is not shown until the next millisecond completes the 7 seconds. At 160 the gain
  // is 100 x (160 - 140) = 2,000.
  services.Add("IBM", 160);
  loop.AdvanceMs(1);
  EXPECT_EQ("QEL Risk Analysis - A1 - as of 10:15:37", Surface()->GetTitle());
  EXPECT_EQ("2,000", w.SummaryList().GetItemText(1, 23)) << "the figures follow the price";

  // Moves the clock without running the loop, so the new time in the title can only come from the
  // key press.
  env.clock.AdvanceMs(2000);
  Surface()->PressKey(CRiskReportDlg::kVkF5);
  EXPECT_EQ("QEL Risk Analysis - A1 - as of 10:15:39", Surface()->GetTitle());
  env.clock.AdvanceMs(1000);
  w.AddAccount("A1");
  EXPECT_EQ("QEL Risk Analysis - A1 - as of 10:15:40", Surface()->GetTitle()) << "a name added twice refreshes";
}

TEST_F(PMAReportWndTest, CtrlCCopiesTheTitleAndBothGrids) {
  CPMAReportWnd &w = Open({"A1"});
  Select({});
  // The window reads the Ctrl state from the fake keyboard, since the key press carries only the
  // letter.
  fakes.keyboard.ctrl = true;
  EXPECT_TRUE(Surface()->PressKey('C'));
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  std::string expected = "QEL Risk Analysis - A1 - as of 10:15:30\n\n";
  const std::vector<std::string> summary = Headings(w.SummaryList());
  const std::vector<std::string> main = Headings(w.MainList());
  // Builds a row as it should be copied: cells parted by tabs, no tab at the end, and a newline.
  auto line = [](const CListCtrlEx &list, int row, size_t columns) {
    std::string text;
    for (size_t column = 0; column < columns; ++column)
      text += (column ? "\t" : "") + list.GetItemText(row, static_cast<int>(column));
    return text + "\n";
  };
  auto headings = [](const std::vector<std::string> &titles) {
    std::string text;
    for (size_t i = 0; i < titles.size(); ++i)
      text += (i ? "\t" : "") + titles[i];
    return text + "\n";
  };
  // The title is followed by one blank line, then the summary's headings and its two rows. Two
  // blank lines come before the main list, which has a single row because A1 holds only IBM.
  expected += headings(summary) + line(w.SummaryList(), 0, summary.size()) + line(w.SummaryList(), 1, summary.size());
  expected += "\n\n" + headings(main) + line(w.MainList(), 0, main.size());
  EXPECT_EQ(expected, copied);
  // The first summary heading is empty, so its line begins with a tab.
  EXPECT_EQ(0u, copied.find("QEL Risk Analysis - A1 - as of 10:15:30\n\n\t-6 vol\t-5 vol"));
  EXPECT_NE(std::string::npos, copied.find("\n\nUnderlying\t-6 vol"));
}

TEST_F(PMAReportWndTest, LaunchingOptionAnalyticsTakesTheShownUnderlyingAndTheFirstName) {
  CPMAReportWnd &w = Open({"A1", "A2"});
  Select({});
  // The fake menu answers with this command when it is shown, so the context menu below leads
  // straight to a launch.
  fakes.menus.picks = {CRiskReportDlg::kCmdLaunchOptionAnalytics};
  w.Dispatch(plat::kWmContextMenu, 0, static_cast<plat::LParam>(plat::MakeWParam(40, 50)));
  ASSERT_EQ(1u, fakes.menus.shown.size());
  EXPECT_EQ("Launch Option Analytics...", fakes.menus.shown[0].at(0).label);
  Select({"IBM"});
  w.OnLaunchOptionAnalytics();
  // From the root no underlying is shown, so the first part is empty. Two accounts are open, but
  // only the first, A1, is passed on.
  EXPECT_EQ((std::vector<std::string>{"|A1", "IBM|A1"}), view.launches);

  const struct {
    RiskAnalyticsLaunch answer;
    const char *box;
  } answers[] = {
      {RiskAnalyticsLaunch::kTooMany, CRiskReportDlg::kTooManyText},
      {RiskAnalyticsLaunch::kNoDocument, CRiskReportDlg::kNoDocumentText},
  };
  for (const auto &a : answers) {
    view.launch = a.answer;
    w.OnLaunchOptionAnalytics();
    EXPECT_EQ(a.box, fakes.prompt.last().text);
  }
  // Needed so that the last prompt is empty; otherwise the check would read the text left by the
  // loop above.
  fakes.prompt.Clear();
  view.launch = RiskAnalyticsLaunch::kNoList;
  w.OnLaunchOptionAnalytics();
  EXPECT_EQ("", fakes.prompt.last().text) << "no list of analytics windows: nothing happens";
}

TEST_F(PMAReportWndTest, AnUnderlyingThatDropsOutLosesItsNode) {
  CPMAReportWnd &w = Open({"A1", "A2"});
  ASSERT_NE(plat::kNoTreeItem, Node({"MSFT"}));
  // Empties the account but leaves it in the report, so the node goes because no position is left
  // under MSFT and not because a name was removed.
  fx.positions.FindCustomer("A2")->Clear();
  w.Refresh();
  EXPECT_EQ(plat::kNoTreeItem, Node({"MSFT"}));
  EXPECT_NE(plat::kNoTreeItem, Node({"IBM", "IBM"}));
}

} // namespace
} // namespace qel
