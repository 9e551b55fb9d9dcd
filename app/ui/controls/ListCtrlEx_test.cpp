/*
 * Drives CListCtrlEx without a screen: list events and direct calls stand in for the user, and
 * results are read from the rows, the header, the saved settings and the messages a parent window
 * gets. The fixture owns the loop, the fake services and that parent, while MakeList builds four
 * typed columns under the layout name "Orders". Some tests make a second list in the same
 * environment, since the entries saved by the first must shape it. Posted messages arrive only
 * after loop.RunPending, sent ones at once.
 */
#include "app/ui/controls/ListCtrlEx.h"

#include <gtest/gtest.h>

#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "app/ui/controls/FlickerFreeListCtrl.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One message as the parent got it. The defaulted comparison lets a test check the whole received
// vector, so a missing, extra or misordered message fails it.
struct Message {
  uint32_t message;
  plat::WParam wparam;
  plat::LParam lparam;
  bool operator==(const Message &) const = default;
};

// Members are built in declaration order, so env must stay above loop, which takes its clock. The
// lists hold a reference to the services in fakes and must not outlive the fixture.
class ListCtrlExTest : public ::testing::Test {
protected:
  ListCtrlExTest() {
    fakes.services.SetLoop(&loop);
    parent = loop.CreateWindow([this](plat::WindowId, uint32_t m, plat::WParam w, plat::LParam l) {
      received.push_back({m, w, l});
      return plat::LResult{0};
    });
  }

  // A list with the columns Symbol, Qty, Price, Time (types 0, 2, 5, 3)
  // under the layout "Orders".
  std::unique_ptr<CListCtrlEx> MakeList() {
    auto list = std::make_unique<CListCtrlEx>(fakes.services, parent);
    // The columns go into the layout first, because CreateColumns builds the header from it. The
    // widths and alignments here are only defaults: an entry already saved under "Orders" wins.
    list->EnableColumnLayout("Orders");
    list->m_pLayout->AddColumn("Symbol", 80, 0);
    list->m_pLayout->AddColumn("Qty", 60, 1);
    list->m_pLayout->AddColumn("Price", 70, 1);
    list->m_pLayout->AddColumn("Time", 90, 0);
    list->CreateColumns();
    if (list->SetColumnTypes({kSortText, kSortInteger, kSortDecimal, kSortDateTime}))
      list->m_bSortable = true;
    return list;
  }

  // Appends below the rows already there, so a test can call it again. A row needs at least one
  // cell, since the first goes in with InsertItem; cells missing from a short row are not set.
  static void Fill(CListCtrlEx &list, const std::vector<std::vector<std::string>> &rows) {
    for (const auto &cells : rows) {
      const int row = list.InsertItem(list.GetItemCount(), cells[0]);
      for (size_t c = 1; c < cells.size(); ++c)
        list.SetItemText(row, static_cast<int>(c), cells[c]);
    }
  }

  static std::vector<std::string> Column(const CListCtrlEx &list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
      out.push_back(list.GetItemText(r, column));
    return out;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::WindowId parent = 0;
  std::vector<Message> received;
};

TEST_F(ListCtrlExTest, HeaderClicksSortInPlaceAscendingThenDescending) {
  auto list = MakeList();
  Fill(*list, {{"IBM", "(1,234)", "10.5", "1/2/50 10:00:00.0"},
               {"MSFT", "-5", "(2.25)", "1/2/49 10:00:00.0"},
               {"AAPL", "1,000", "10.5", "junk"},
               {"GE", "1000", "3", "10:30:00.5"}});
  // As integers the cells are -1234, -5, 1000 and 1000: parentheses mean negative and the
  // thousands comma is skipped. The rows were filled in ascending order, so this click moves none
  // of them.
  list->OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 1});
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"IBM", "MSFT", "AAPL", "GE"}));
  EXPECT_EQ(list->m_nSortColumn, 1);
  EXPECT_EQ(list->m_bSortAscending, 1);
  list->OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 1});
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"AAPL", "GE", "MSFT", "IBM"})); // equal rows keep order
  EXPECT_EQ(list->m_bSortAscending, 0);
  // A different caption starts ascending again. Unreadable text comes first, year 50 sorts before
  // year 49, and the cell with only a time falls between those two.
  list->OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 3});
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"AAPL", "IBM", "GE", "MSFT"}));
  EXPECT_EQ(list->m_bSortAscending, 1);
  EXPECT_EQ(list->HeaderLook().sort_column, 3);
  // The layout's primary key follows and is saved at the next header change.
  EXPECT_EQ(list->m_pLayout->m_nSortColumn[0], 3);
  // The click changed the layout in memory; this call writes the entries. The fourth field holds
  // the column's part in the sort and is 0 in the unsorted lists further down.
  list->OnHeaderReleaseCapture();
  EXPECT_EQ(dov::GetIniString("Orders", "Time", ""), "3;90;0;11;;0;");
  // A right-button click does nothing.
  list->OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 0, .value = 1});
  EXPECT_EQ(list->m_nSortColumn, 3);
  EXPECT_TRUE(received.empty());
}

TEST_F(ListCtrlExTest, ReverseSortReappliesTheSortAfterRowsChanged) {
  auto list = MakeList();
  Fill(*list, {{"B", "2"}, {"A", "1"}});
  list->ReverseSort(); // no sort column yet: column 0 ascending
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"A", "B"}));
  list->OnHeaderClick(1);
  list->OnHeaderClick(1); // descending
  Fill(*list, {{"C", "3"}});
  // Sorts again by the current column and direction and, despite the name, does not flip them. C
  // was appended at the bottom and moves to the top because the order is still descending.
  list->ReverseSort();
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(list->m_bSortAscending, 0);
}

TEST_F(ListCtrlExTest, TheParentSortsOnlyWhenTheListDoesNot) {
  auto list = MakeList();
  Fill(*list, {{"B"}, {"A"}});
  list->m_bSortable = false;
  list->m_bParentSorts = true;
  // Each click still sets the column and direction but moves no rows: the parent is told column 2
  // with 1 for ascending, then with 0.
  list->OnHeaderClick(2);
  list->OnHeaderClick(2);
  loop.RunPending();
  EXPECT_EQ(received, (std::vector<Message>{{kWmOwnerSort, 2, 1}, {kWmOwnerSort, 2, 0}}));
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"B", "A"}));
  received.clear();
  list->m_bSortable = true; // both set: the list sorts, the parent hears nothing
  list->OnHeaderClick(0);
  loop.RunPending();
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"A", "B"}));
}

// A viewer that clicks a caption while the list redraws after a sort.
class ClickingViewer : public plat::ListSourceViewer {
public:
  explicit ClickingViewer(CListCtrlEx &list) : m_list(list) {}
  void OnListReset() override {
    // Clicks only while a sort is running, so a reset at another time passes without one.
    if (m_list.IsSorting())
      m_list.OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 0});
  }
  void OnRowsChanged(int, int) override {}

private:
  CListCtrlEx &m_list;
};

TEST_F(ListCtrlExTest, AClickDuringASortIsIgnored) {
  auto list = MakeList();
  Fill(*list, {{"B", "2"}, {"A", "1"}, {"C", "3"}});
  ClickingViewer viewer(*list);
  list->AddViewer(&viewer);
  list->OnHeaderClick(1);
  list->RemoveViewer(&viewer);
  // This check is the telling one. Sorting by column 0 would also leave 1, 2, 3 in column 1, but
  // an accepted inner click would have changed the sort column to 0.
  EXPECT_EQ(list->m_nSortColumn, 1);
  EXPECT_EQ(Column(*list, 1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ListCtrlExTest, ColumnTypesAboveSixAreRefusedWhole) {
  auto list = MakeList();
  // MakeList has already set four types. The refused call keeps neither its own valid 0 nor that
  // earlier set, so the list is left without types.
  EXPECT_FALSE(list->SetColumnTypes({0, 7}));
  EXPECT_TRUE(list->m_pColumnTypes.empty());
  EXPECT_TRUE(list->SetColumnTypes({0, 6, 4}));
  EXPECT_EQ(list->m_pColumnTypes.size(), 3u);
}

// Each header menu command on column 1 ("Qty", right-aligned, width 60):
// the header item afterwards and the entry saved at once.
TEST_F(ListCtrlExTest, HeaderMenuCommandsChangeTheColumnAndSaveAtOnce) {
  struct Case {
    int command;
    int width;
    int format;
    const char *saved;
  } cases[] = {
      {kIdHideColumn, 0, plat::kHdfRight, "1;0;1;0;;0;"},
      {kIdShowAllColumns, 70, plat::kHdfRight, "1;70;1;0;;0;"},
      {kIdToggleBold, 60, plat::kHdfRight, "1;60;1;0;;1;"},
      {kIdJustifyLeft, 60, plat::kHdfLeft, "1;60;0;0;;0;"},
      {kIdJustifyCenter, 60, plat::kHdfCenter, "1;60;2;0;;0;"},
      {kIdJustifyRight, 60, plat::kHdfRight, "1;60;1;0;;0;"},
  };
  for (const Case &c : cases) {
    // Each case needs the same starting entry, because the case before saved its change there and
    // MakeList reads it back.
    dov::WriteIniString("Orders", "Qty", "1;60;1;0;;0;");
    auto list = MakeList();
    list->OnListEvent({.kind = plat::ListEvent::kMenuCommand, .column = 1, .value = c.command});
    const plat::ListHeaderItem &item = *list->GetHeaderCtrl().GetItem(1);
    EXPECT_EQ(item.width, c.width) << c.command;
    EXPECT_EQ(item.format, c.format) << c.command;
    // Hiding writes width 0 and Show All 70. The third field is 0 for left, 2 for centre and 1 for
    // right. Bold touches only the last field and leaves the header item as it was.
    EXPECT_EQ(dov::GetIniString("Orders", "Qty", ""), c.saved) << c.command;
  }
  // Justify Right over centred clears the centre bit.
  auto list = MakeList();
  list->m_nMenuColumn = 0;
  list->OnHeaderCommand(kIdJustifyCenter);
  list->OnHeaderCommand(kIdJustifyRight);
  EXPECT_EQ(list->GetHeaderCtrl().GetItem(0)->format, plat::kHdfRight);
  // No column under the click: nothing.
  const int width = list->GetHeaderCtrl().GetItem(0)->width;
  list->m_nMenuColumn = -1;
  list->OnHeaderCommand(kIdHideColumn);
  EXPECT_EQ(list->GetHeaderCtrl().GetItem(0)->width, width);
}

TEST_F(ListCtrlExTest, AHiddenColumnStaysHiddenUntilShowAllColumns) {
  {
    auto list = MakeList();
    // The width 0 has to be saved before this list goes away; the next one must then prefer it to
    // the 70 that MakeList gives for Price.
    list->OnListEvent({.kind = plat::ListEvent::kMenuCommand, .column = 2, .value = kIdHideColumn});
  }
  auto list = MakeList();
  EXPECT_EQ(list->Columns()[2].width, 0);
  list->OnListEvent({.kind = plat::ListEvent::kMenuCommand, .column = 0, .value = kIdShowAllColumns});
  for (const plat::ListColumn &column : list->Columns())
    EXPECT_EQ(column.width, CListCtrlEx::kShowAllWidth) << column.title;

  // Now Show All is only posted: column 0 keeps its width 0. Hiding is still done by the list and
  // posts nothing, hence the single message.
  list->m_bParentShowsAll = true;
  list->OnListEvent({.kind = plat::ListEvent::kMenuCommand, .column = 0, .value = kIdHideColumn});
  list->OnListEvent({.kind = plat::ListEvent::kMenuCommand, .column = 1, .value = kIdShowAllColumns});
  loop.RunPending();
  EXPECT_EQ(received, (std::vector<Message>{{kWmShowAllColumns, 0, 0}}));
  EXPECT_EQ(list->Columns()[0].width, 0);
}

// A dragged column order and a primary sort come back in a new list.
TEST_F(ListCtrlExTest, CreateColumnsRestoresOrderAndPrimarySort) {
  {
    auto list = MakeList();
    // The array gives column indexes from left to right, so Time comes first. kTrackEnd is sent
    // last so that the saved layout holds order, width and sort together.
    list->OnListEvent({.kind = plat::ListEvent::kOrderChanged, .order = {3, 0, 1, 2}});
    list->OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = 0, .value = 120});
    list->OnHeaderClick(2);
    list->OnHeaderClick(2);
    list->OnListEvent({.kind = plat::ListEvent::kTrackEnd});
  }
  auto list = MakeList();
  EXPECT_EQ(list->HeaderLook().order, (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(list->Columns()[0].width, 120);
  EXPECT_EQ(list->m_nSortColumn, 2);
  EXPECT_EQ(list->m_bSortAscending, 0);
  // A saved order that is no arrangement of the columns is not restored.
  dov::WriteIniString("Orders", "Qty", "3;60;1;0;;0;");
  // Two columns now claim place 3 and the place Qty had is empty, so the list falls back to its
  // default order.
  auto broken = MakeList();
  EXPECT_EQ(broken->HeaderLook().order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ListCtrlExTest, RowColoursFollowTheModeAndTheItemData) {
  // In mode 0 the item data is the background, and two of these backgrounds bring a text colour of
  // their own. In mode 1 it is the text colour, except that the separator value puts m_crSeparator
  // behind the row. Modes -1 and 7 leave the defaults.
  struct Case {
    int mode;
    uint32_t data;
    plat::ColorRef text;
    plat::ColorRef back;
  } cases[] = {
      {-1, 0x0000FF, plat::kDefaultColor, plat::kDefaultColor},
      {0, 0xFF0000, 0xFFFF00, 0xFF0000},
      {0, 0x8E008E, 0xFFFFFF, 0x8E008E},
      {0, 0x00FF00, plat::kDefaultColor, 0x00FF00},
      {1, 0x0000FF, 0x0000FF, plat::kDefaultColor},
      {1, plat::kSeparatorRowData, plat::kDefaultColor, 0x123456},
      {7, 0x0000FF, plat::kDefaultColor, plat::kDefaultColor},
  };
  for (const Case &c : cases) {
    CListCtrlEx list(fakes.services);
    list.InsertColumn(0, "A");
    list.InsertItem(0, "x");
    list.SetItemData(0, c.data);
    list.m_nColorMode = c.mode;
    list.m_crSeparator = 0x123456;
    const plat::CellLook look = list.CellLookOf(0, 0);
    EXPECT_EQ(look.text, c.text) << c.mode << " " << c.data;
    EXPECT_EQ(look.back, c.back) << c.mode << " " << c.data;
    list.m_bCustomDraw = 0; // the window colours its rows itself
    EXPECT_EQ(list.CellLookOf(0, 0), plat::CellLook{});
  }
  // CMMListCtrl does not single out the separator value in mode 1: it becomes the text colour like
  // other data.
  CMMListCtrl plain(fakes.services);
  plain.InsertItem(0, "x");
  plain.SetItemData(0, plat::kSeparatorRowData);
  plain.m_nColorMode = 1;
  EXPECT_EQ(plain.CellLookOf(0, 0).text, plat::kSeparatorRowData);
}

TEST_F(ListCtrlExTest, CheckBoxesScrollingAndFilters) {
  auto list = MakeList();
  Fill(*list, {{"A"}, {"B"}});
  list->SetStateImage(0, plat::kStateUnchecked);
  list->OnListEvent({.kind = plat::ListEvent::kStateClick, .row = 0});
  EXPECT_TRUE(list->GetCheck(0));
  list->OnListEvent({.kind = plat::ListEvent::kStateClick, .row = 0});
  EXPECT_EQ(list->GetStateImage(0), plat::kStateUnchecked);
  list->OnListEvent({.kind = plat::ListEvent::kStateClick, .row = 1}); // no image yet: unchecked
  EXPECT_EQ(list->GetStateImage(1), plat::kStateUnchecked);
  list->OnListEvent({.kind = plat::ListEvent::kStateClick, .row = 9});

  // Both are sent, not posted, so the parent has them without the loop being run.
  list->OnListEvent({.kind = plat::ListEvent::kVScroll});
  list->OnListEvent({.kind = plat::ListEvent::kMouseWheel});
  EXPECT_EQ(received, (std::vector<Message>{{kWmListVScroll, 0, 0}, {kWmListWheel, 0, 0}}));

  // The filter text stays in the header and reaches the layout, trimmed, at
  // the next header change; the filter header marks the column.
  CCustomDrawHeaderCtrl header;
  // The caption's mark follows the layout, not the filter text in the header, so both must share
  // one layout. That is why the caption stays plain until the release has stored "IBM".
  header.m_pLayout = list->m_pLayout.get();
  list->SetCustomHeader(&header);
  EXPECT_TRUE(list->EnableFilterBar());
  list->OnListEvent({.kind = plat::ListEvent::kFilterChanged, .column = 0, .text = "  IBM "});
  EXPECT_EQ(list->Columns()[0].filter, "  IBM ");
  EXPECT_FALSE(list->Columns()[0].caption_bold);
  list->OnHeaderReleaseCapture();
  EXPECT_EQ(dov::GetIniString("Orders", "Symbol", ""), "0;80;0;0;IBM;0;");
  EXPECT_TRUE(list->Columns()[0].caption_bold);
  EXPECT_EQ(list->Columns()[0].caption_back, 0x00FFFFu);
  EXPECT_EQ(list->Columns()[0].caption_text, 0xFF0000u);
  list->OnListEvent({.kind = plat::ListEvent::kFilterChanged, .column = 0, .text = ""});
  list->OnHeaderReleaseCapture();
  EXPECT_FALSE(list->Columns()[0].caption_bold);
}

class CountingViewer : public plat::ListSourceViewer {
public:
  void OnListReset() override { ++resets; }
  void OnRowsChanged(int, int) override { ++changes; }
  int resets = 0;
  int changes = 0;
};

// A window that fills many rows with redrawing off costs its viewers one
// reset.
TEST_F(ListCtrlExTest, RowsFilledWithRedrawOffReachTheViewersOnce) {
  auto list = MakeList();
  CountingViewer viewer;
  list->AddViewer(&viewer);
  list->SetRedraw(false);
  Fill(*list, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
  list->SetItemData(0, 5);
  EXPECT_EQ(viewer.resets + viewer.changes, 0);
  list->SetRedraw(true);
  EXPECT_EQ(viewer.resets, 1);
  // Redrawing is already on and nothing is pending, so this must not cost a second reset.
  list->SetRedraw(true);
  EXPECT_EQ(viewer.resets, 1);
  list->SetItemText(1, 1, "9");
  EXPECT_EQ(viewer.changes, 1);
  list->RemoveViewer(&viewer);
}

} // namespace
} // namespace qel
