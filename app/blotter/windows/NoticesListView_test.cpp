/*
 * Drives the notices pane against fake window services, a fake host and a manual loop: the tests
 * feed it header events, row presses and keys, and read back cells, copies and saved settings. Add
 * files a notice and ShownTexts reads the rows from the top, so expected lists are in row order.
 * Panes built in the same test share its settings, which lets a second one act as a restart.
 */
#include "app/blotter/windows/NoticesListView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotNoticeCollection.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The defaults give an ordinary notice, so a test names only the fields it is about. Named
// initialisers must follow the declaration order, which is why .account stands before .time in the
// calls.
struct NoticesTestSpec {
  std::string text;
  std::string account = "ACC";
  int32_t time = 100000;
  int32_t sequence = 1;
  int32_t kind = kNoticeOther;
  std::string branch = "ABC";
  std::string symbol = "IBM";
};

// Starts active with texts shown; a test clears texts to play a lost router link, and tabs keeps
// the requested tabs in order.
class NoticesPaneFakeHost : public NoticesPaneHost {
public:
  bool IsNoticesPaneActive() const override { return active; }
  bool ShowNoticeTexts() const override { return texts; }
  void SelectTab(int tab) override { tabs.push_back(tab); }
  bool active = true;
  bool texts = true;
  std::vector<int> tabs;
};

class NoticesPaneTest : public ::testing::Test {
protected:
  NoticesPaneTest() { fakes.services.SetLoop(&loop); }

  // Built on first use and not in the constructor, so a test can write settings before
  // OnInitialUpdate reads them.
  CNoticesListView &Pane() {
    if (!m_pane) {
      m_pane = std::make_unique<CNoticesListView>(fakes.services, &host);
      m_pane->OnInitialUpdate();
    }
    return *m_pane;
  }
  // The fixture owns the notice. The vector holds pointers, so its growth leaves the notices where
  // they are and the raw pointers given to the pane stay good.
  DotNotice *Make(const NoticesTestSpec &spec) {
    auto notice = std::make_unique<DotNotice>();
    notice->noticeText = spec.text;
    notice->account = spec.account;
    notice->time = spec.time;
    notice->routerSequence = spec.sequence;
    notice->kind = spec.kind;
    notice->branch = spec.branch;
    notice->symbol = spec.symbol;
    notices.push_back(std::move(notice));
    return notices.back().get();
  }
  DotNotice *Add(const NoticesTestSpec &spec) {
    DotNotice *notice = Make(spec);
    Pane().AddNotice(notice);
    return notice;
  }
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (int row = 0; row < Pane().RowCount(); ++row)
      texts.push_back(Pane().CellText(row, 0));
    return texts;
  }
  void Filter(int column, const std::string &text) {
    Pane().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kFilterChanged, .column = column, .text = text});
  }
  void Click(int column) {
    Pane().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kHeaderClick, .column = column});
  }

  // Declaration order matters: loop takes the clock of env, and m_pane comes last so that it is
  // destroyed before the notices, host and services it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  NoticesPaneFakeHost host;
  std::vector<std::unique_ptr<DotNotice>> notices;
  std::unique_ptr<CNoticesListView> m_pane;
};

// Filters of the Account column over the accounts JPM, jpm, GS1, GSX, MS and
// JPMX: "^" parts exclude, '*' parts are wildcards, other parts match a cell
// of the same length, case aside.
TEST_F(NoticesPaneTest, AccountFiltersExcludeIncludeAndMatchWholeCells) {
  struct Case {
    const char *filter;
    std::vector<std::string> shown; // in arrival order
  } cases[] = {
      {"", {"JPM", "jpm", "GS1", "GSX", "MS", "JPMX"}},
      {"^JPM", {"GS1", "GSX", "MS", "JPMX"}},
      {"JPM,GS*", {"JPM", "jpm", "GS1", "GSX"}},
      {"^XYZ,^ABC", {"JPM", "jpm", "GS1", "GSX", "MS", "JPMX"}}, // excluding parts matching nothing
      {"JP", {}},                                                // a shorter text is no match
      {"J?M", {}},                                               // '?' alone is no wildcard
      {"J?M*", {"JPM", "jpm", "JPMX"}},
      {"*,^MS", {"JPM", "jpm", "GS1", "GSX", "JPMX"}},
      {"GS*,^GSX", {"GS1"}},
  };
  // Added without a sort key these stand newest first, JPMX on top. Even the first case, an empty
  // filter, rebuilds the rows, which turns them to arrival order.
  for (const char *account : {"JPM", "jpm", "GS1", "GSX", "MS", "JPMX"})
    Add({.text = account, .account = account});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.filter);
    Filter(5, c.filter);
    // The refilter keeps arrival order (no sort key).
    EXPECT_EQ(ShownTexts(), c.shown);
    EXPECT_EQ(Pane().HasFilters(), c.filter[0] != '\0');
  }
  // The filter is kept with the layout.
  EXPECT_EQ(dov::GetIniString("MessagesListView", "Account", ""), "5;120;0;0;GS*,^GSX;0;");
}

TEST_F(NoticesPaneTest, NewNoticesGoFirstWithoutASortKeyAndAtTheirSortedPlaceWithOne) {
  Add({.text = "a", .time = 100000});
  Add({.text = "b", .time = 90000});
  Add({.text = "c", .time = 110000});
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"c", "b", "a"}));

  Click(3); // Time ascending
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"b", "a", "c"}));
  // Equal to a at 100000: the search stops at the first row that is not less, so d goes in front
  // of a.
  Add({.text = "d", .time = 100000}); // before the equal one
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"b", "d", "a", "c"}));

  // The descending sort starts from b, d, a, c, and the equal pair keeps d before a, since equal
  // notices compare false in this direction too.
  Click(3); // the same column again: descending
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"c", "d", "a", "b"}));
  Add({.text = "e", .time = 95000});
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"c", "d", "a", "e", "b"}));
  // A notice filed twice, or one the filters refuse, adds no row.
  Pane().AddNotice(notices.front().get());
  Pane().AddNotice(nullptr);
  // The notices here carry the default symbol IBM, so this filter empties the pane and refuses f
  // as well. f is still kept, which makes six with a to e.
  Filter(4, "^IBM");
  Add({.text = "f"});
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_EQ(Pane().AllNotices().size(), 6u);
}

// Three keys: each stable pass keeps the previous order among equals.
TEST_F(NoticesPaneTest, ThreeKeysSortStablyWithEachKeyInItsOwnDirection) {
  // Before any sort the rows stand 5, 4, 3, 2, 1. With account as the only key, A then takes 4, 2
  // and B takes 5, 3, 1.
  Add({.text = "1", .account = "B", .time = 1, .sequence = 5});
  Add({.text = "2", .account = "A", .time = 2, .sequence = 5});
  Add({.text = "3", .account = "B", .time = 2, .sequence = 4});
  Add({.text = "4", .account = "A", .time = 1, .sequence = 4});
  Add({.text = "5", .account = "B", .time = 1, .sequence = 4});
  ColumnLayout &layout = *Pane().m_pColumnLayout;
  struct Case {
    int keys[3];
    bool ascending[3];
    std::vector<std::string> order;
  } cases[] = {
      {{5, -1, -1}, {true, true, true}, {"4", "2", "5", "3", "1"}}, // equals keep newest first
      {{5, 3, -1}, {true, false, true}, {"2", "4", "3", "5", "1"}},
      {{5, 3, 2}, {true, true, true}, {"4", "2", "5", "1", "3"}},
      {{2, 5, 3}, {false, true, true}, {"2", "1", "4", "5", "3"}},
      {{9, -1, -1}, {true, true, true}, {"2", "1", "4", "5", "3"}}, // keys past 8 are ignored
  };
  // The cases build on each other, as each sort starts from the rows the last one left. The second
  // turns 4, 2, 5, 3, 1 into 2, 3, 4, 5, 1 by time descending, and then into 2, 4, 3, 5, 1 by
  // account. The case with key 9 sorts nothing and so must repeat the order of the case before it;
  // moved elsewhere, it would need another expected list.
  for (const Case &c : cases) {
    for (int key = 0; key < 3; ++key) {
      layout.m_nSortColumn[key] = c.keys[key];
      layout.m_bSortAscending[key] = c.ascending[key];
    }
    Pane().SortShownNotices();
    EXPECT_EQ(ShownTexts(), c.order) << c.keys[0] << "," << c.keys[1] << "," << c.keys[2];
  }
}

TEST_F(NoticesPaneTest, RowsTakeTheColourOfTheirKindAndTheBoldOfTheirColumn) {
  // Plain numbers instead of the kind names pin the values themselves; 0, 9 and 42 have no colour
  // of their own and come out black.
  const struct {
    int kind;
    plat::ColorRef color;
  } cases[] = {{1, plat::Rgb(64, 128, 128)},
               {2, plat::Rgb(0, 0, 255)},
               {3, plat::Rgb(255, 0, 0)},
               {4, plat::Rgb(255, 255, 0)},
               {5, plat::Rgb(0, 128, 0)},
               {6, plat::Rgb(0, 255, 255)},
               {7, plat::Rgb(255, 0, 255)},
               {8, plat::Rgb(128, 0, 128)},
               {0, 0},
               {9, 0},
               {42, 0}};
  // Must come before the first call of Pane(), whose initial update reads the colour.
  dov::WriteIniString("Input", "ColorBackground", "255");
  for (const auto &c : cases) {
    Add({.text = std::to_string(c.kind), .kind = c.kind});
    EXPECT_EQ(Pane().CellLookOf(0, 0).text, c.color) << c.kind;
    EXPECT_EQ(Pane().CellLookOf(0, 0).back, 255u);
  }
  EXPECT_EQ(Pane().BackColor(), 255u); // the list's own, below the rows
  // The command makes column 4 alone bold and saves it at once, as the 1 in the sixth field of the
  // Symbol record shows.
  Pane().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kMenuCommand, .column = 4, .value = 20102});
  EXPECT_TRUE(Pane().CellLookOf(0, 4).bold);
  EXPECT_FALSE(Pane().CellLookOf(0, 3).bold);
  EXPECT_EQ(dov::GetIniString("MessagesListView", "Symbol", ""), "4;120;0;0;;1;");
  // A colour that does not read keeps the light grey (and is logged).
  dov::WriteIniString("Input", "ColorBackground", "-5");
  // A second pane is needed, since the first took its colour at its own initial update and would
  // keep 255.
  CNoticesListView other(fakes.services, &host);
  other.OnInitialUpdate();
  EXPECT_EQ(other.Background(), CNoticesListView::kDefaultBackground);
}

TEST_F(NoticesPaneTest, CopiesCarryEveryFieldWithTheDocumentsHeaderLine) {
  // This older notice ends up in row 1, as the second goes on top. Its empty branch and sequence 0
  // show how cells and copies differ: the cells read SYSTEM and nothing, the copy has an empty
  // field and 0.
  Add({.text = "first", .account = "A1", .time = 93015, .sequence = 0, .branch = ""});
  Add({.text = "second", .account = "A2", .time = 101500, .sequence = 77});
  EXPECT_EQ(Pane().CellText(1, 2), "");       // sequence 0: empty cell
  EXPECT_EQ(Pane().CellText(1, 1), "SYSTEM"); // no branch
  EXPECT_EQ(Pane().CellText(1, 3), "09:30:15");
  EXPECT_EQ(Pane().CopyShownText(), "second\tABC\t77\t101500\tIBM\tA2\t1\t\nfirst\t\t0\t93015\tIBM\tA1\t1\t\n");
  EXPECT_EQ(Pane().CopyShownTextWithHeader(),
            std::string("Reason\tBranch\tSeq\tTime\tSymbol\tAcct\tCount\n\n") + Pane().CopyShownText());
  EXPECT_EQ(Pane().CopySelectedText(), "");
  Pane().OnRowPress(1, true, 0);
  EXPECT_EQ(Pane().CopySelectedText(), "first\t\t0\t93015\tIBM\tA1\t1\t\r\n");
  // Ctrl adds row 0 to the selection, and the copy follows the order of the rows, not that of the
  // presses.
  Pane().OnRowPress(0, true, plat::kMkControl);
  EXPECT_EQ(Pane().CopySelectedText(), "second\tABC\t77\t101500\tIBM\tA2\t1\t\r\nfirst\t\t0\t93015\tIBM\tA1\t1\t\r\n");
  // The selection follows its notices through a sort.
  Click(2);
  // Sequence ascending puts 0 before 77, so the copied lines change places while both notices stay
  // selected.
  EXPECT_EQ(Pane().CopySelectedText(), "first\t\t0\t93015\tIBM\tA1\t1\t\r\nsecond\tABC\t77\t101500\tIBM\tA2\t1\t\r\n");
}

TEST_F(NoticesPaneTest, DoubleClickShowsTheWholeMessageAsPlainTextAndNothingBelowTheRows) {
  DotNotice *notice = Add({.text = "<b>Busted</b>"});
  // Set after the notice was added: the pane points at the notice and holds no copy, so the box
  // shows these later values.
  notice->headerText = "RTR HDR:  ABC-12, 10:00:00.000";
  notice->message = "<QelNotice Br=\"ABC\"/>";
  Pane().OnRowDoubleClick(1, 0, false);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  Pane().OnRowDoubleClick(0, 0, false);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().caption, "QEL Message");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk);
  EXPECT_EQ(fakes.prompt.last().text, "Message:\r\n<b>Busted</b>\r\n\r\nMessage Data (Diagnostics):\r\n"
                                      "RTR HDR:  ABC-12, 10:00:00.000\r\n<QelNotice Br=\"ABC\"/>");
}

TEST_F(NoticesPaneTest, WhileTheRouterLinkIsDownRowsKeepTheirCountButShowNoText) {
  Add({.text = "a"});
  host.texts = false;
  EXPECT_EQ(Pane().RowCount(), 1);
  EXPECT_EQ(Pane().CellText(0, 0), "");
  host.texts = true;
  EXPECT_EQ(Pane().CellText(0, 0), "a");
  // Ctrl+PageUp and Ctrl+PageDown choose the tabs.
  Pane().OnRowKey(0x21, plat::kMkControl);
  Pane().OnRowKey(0x22, plat::kMkControl);
  Pane().OnRowKey(0x22, 0);
  EXPECT_EQ(host.tabs, (std::vector<int>{3, 4}));
}

// The header menu and arrangement (shared with the reporter): hide, show
// all, justify; the layout learns widths at the next header read.
TEST_F(NoticesPaneTest, HeaderMenuHidesShowsAndJustifiesColumnsAndTheLayoutKeepsThem) {
  auto menu = [&](int column, int id) {
    Pane().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kMenuCommand, .column = column, .value = id});
  };
  const plat::ListHeader &header = Pane().GetHeaderCtrl();
  menu(1, CListViewEx::kCmdJustifyRight);
  EXPECT_EQ(header.GetItem(1)->format, plat::kHdfRight);
  menu(1, CListViewEx::kCmdJustifyCenter); // the right bit goes
  EXPECT_EQ(header.GetItem(1)->format, plat::kHdfCenter);
  menu(1, CListViewEx::kCmdJustifyLeft);
  EXPECT_EQ(header.GetItem(1)->format, plat::kHdfLeft);
  // Hiding sets the header width to 0 while the saved record still has 120; the track-end event
  // then has the header read back, and 0 is stored.
  menu(4, CListViewEx::kCmdHideColumn);
  EXPECT_EQ(header.GetItem(4)->width, 0);
  EXPECT_EQ(dov::GetIniString("MessagesListView", "Symbol", ""), "4;120;0;0;;0;");
  Pane().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kTrackEnd});
  EXPECT_EQ(dov::GetIniString("MessagesListView", "Symbol", ""), "4;0;0;0;;0;");
  menu(-1, CListViewEx::kCmdHideColumn); // no column: nothing
  menu(2, CListViewEx::kCmdShowAllColumns);
  for (int i = 0; i < header.GetItemCount(); ++i)
    EXPECT_EQ(header.GetItem(i)->width, 70) << i;

  // A restart restores the hidden width, the filter and the sort keys.
  menu(4, CListViewEx::kCmdHideColumn);
  // The pane has no notices in this test, so this also covers a filter that is kept although there
  // is nothing to refilter.
  Filter(5, "JPM");
  Click(3);
  // Built while the first pane still lives, so the settings must have been written as the changes
  // came and not when that pane ends.
  CNoticesListView restarted(fakes.services, &host);
  restarted.OnInitialUpdate();
  EXPECT_EQ(restarted.GetHeaderCtrl().GetItem(4)->width, 0);
  EXPECT_EQ(restarted.GetHeaderCtrl().GetItem(5)->filter, "JPM");
  EXPECT_EQ(restarted.PrimarySortColumn(), 3);
}

TEST_F(NoticesPaneTest, StationLinesAreSystemNoticesThePaneKeeps) {
  DotNotice *line = Pane().AddNotice("Order router connected");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, kNoticeSystem);
  EXPECT_EQ(Pane().CellText(0, 0), "Order router connected");
  EXPECT_EQ(Pane().CellText(0, 1), "SYSTEM");
}

// A station line shows the time it was filed; a router notice keeps the time
// its message gave it.
// The pane draws grid lines as "ShowGridlines" of "OrderListView" says when
// it is first shown (above 0, or missing: on), and as the Display page sets
// them later.
TEST_F(NoticesPaneTest, GridLinesFollowTheSettingAtFirstShowAndTheDisplayPageAfter) {
  struct Case {
    const char *stored; // nullptr: the key is missing
    bool grid;
  } cases[] = {{nullptr, true}, {"1", true}, {"2", true}, {"0", false}, {"-1", false}};
  // The missing key has to be the first case, as the later ones write it and nothing removes it.
  // Each case needs its own pane, because the setting is read at the initial update.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    if (c.stored)
      dov::WriteIniString("OrderListView", "ShowGridlines", c.stored);
    CNoticesListView pane(fakes.services, &host);
    pane.OnInitialUpdate();
    EXPECT_EQ(pane.HeaderLook().hide_grid, !c.grid);
    pane.SetGridlines(!c.grid);
    EXPECT_EQ(pane.HeaderLook().hide_grid, c.grid);
  }
}

TEST_F(NoticesPaneTest, EachNoticeShowsItsOwnTime) {
  plat::FakeClock clock;
  // Has to be in place before the line is added, because AddNotice takes the time at that moment.
  plat::ScopedClock scoped(clock);
  plat::SystemTime filed{};
  filed.wYear = 2026;
  filed.wMonth = 3;
  filed.wDay = 16;
  filed.wHour = 10;
  filed.wMinute = 15;
  filed.wSecond = 30;
  // AddNotice reads local time, so the expected 10:15:30 rests on the fake clock giving the same
  // hour for UTC and local.
  clock.SetUtc(filed);
  DotNotice *line = Pane().AddNotice("Order router connected");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Pane().CellText(0, 3), "10:15:30");
  EXPECT_EQ(line->date, 20260316);
  // The clock now stands at 10:16:31, so a time read when the cell is drawn, and not when the line
  // was filed, would fail the last check.
  clock.AdvanceMs(61'000);
  Add({.text = "Busted", .time = 93005});
  EXPECT_EQ(Pane().CellText(0, 3), "09:30:05");
  EXPECT_EQ(Pane().CellText(1, 3), "10:15:30");
}

} // namespace
} // namespace qel
