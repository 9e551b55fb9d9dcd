/*
 * Exercises the list control against fake window services and a hand-driven loop, so no real
 * window is needed. The fixture builds a parent window, then a list with three columns, and
 * attaches a viewer that records what the list reports. Tests act on the list directly and read
 * back its cells, its key lookup, the viewer's records or the sort messages that reached the
 * parent. Posted messages arrive only when a test runs the loop.
 */
#include "app/positions/windows/ListCtrlEx2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/ListSort.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class ListCtrlEx2TestViewer : public plat::ListSourceViewer {
public:
  void OnListReset() override { ++resets; }
  void OnRowsChanged(int first, int last) override { changed.emplace_back(first, last); }
  int resets = 0;
  std::vector<std::pair<int, int>> changed;
};

class ListCtrlEx2Test : public ::testing::Test {
protected:
  ListCtrlEx2Test() {
    fakes.services.SetLoop(&loop);
    // The parent answers 0 to every message and keeps just the sort requests, as pairs of column
    // and ascending flag.
    parent = loop.CreateWindow([this](plat::WindowId, uint32_t m, plat::WParam w, plat::LParam l) {
      if (m == kWmOwnerSort)
        ownerSorts.emplace_back(static_cast<int>(w), static_cast<int>(l));
      return plat::LResult{0};
    });
    list = std::make_unique<CListCtrlEx2>(fakes.services, parent);
    // Columns go in through m_pLayout, so the layout is enabled before the loop and
    // CreateColumns() runs once all three are known.
    list->EnableColumnLayout("ListCtrlEx2Test");
    for (const char *title : {"Key", "Text", "Number"})
      list->m_pLayout->AddColumn(title, 60, 0);
    list->CreateColumns();
    list->AddViewer(&viewer);
  }
  // Rows of key and one cell text in the column given.
  void Fill(int column, const std::vector<std::string> &texts) {
    for (const std::string &text : texts) {
      // Inserting at the row count appends. The text also becomes the row's key, so a sort must
      // carry key and cell together.
      const int row = list->InsertRow(list->GetRowCount(), text);
      list->SetCellText(row, column, text);
    }
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> out;
    for (int row = 0; row < list->GetRowCount(); ++row)
      out.push_back(list->GetCellText(row, column));
    return out;
  }

  testkit::StationEnv env;
  // Takes its clock from env, which therefore has to be declared first.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::WindowId parent = 0;
  std::vector<std::pair<int, int>> ownerSorts;
  std::unique_ptr<CListCtrlEx2> list;
  ListCtrlEx2TestViewer viewer;
};

TEST_F(ListCtrlEx2Test, RowsAreFoundByKeyAcrossInsertsAndDeletes) {
  for (const char *key : {"IBM", "MSFT", "IBM"})
    list->InsertRow(list->GetRowCount(), key);
  EXPECT_EQ(list->GetCellText(1, 0), "MSFT");
  EXPECT_EQ(list->GetCellText(1, 1), "");
  // The second argument is the row after which the search begins: with IBM, MSFT, IBM, -1 finds
  // row 0, 0 finds row 2 and 2 finds nothing. Case counts.
  EXPECT_EQ(list->FindRow("IBM", -1), 0);
  EXPECT_EQ(list->FindRow("IBM", 0), 2);
  EXPECT_EQ(list->FindRow("IBM", 2), -1);
  EXPECT_EQ(list->FindRow("ibm", -1), -1);
  EXPECT_EQ(list->FindRow(CListCtrlEx2::FindInfo{.flags = 0x0001, .text = "IBM"}, -1), -1);

  // Inserting at the top moves every row down one place.
  EXPECT_EQ(list->InsertRow(0, "AAPL"), 0);
  EXPECT_EQ(list->FindRow("AAPL", -1), 0);
  EXPECT_EQ(list->FindRow("IBM", -1), 1);
  EXPECT_EQ(list->FindRow("MSFT", -1), 2);
  EXPECT_EQ(list->FindRow("IBM", 1), 3);
  // Four rows exist, so place 9 is out of range and the insert is refused.
  EXPECT_EQ(list->InsertRow(9, "X"), -1);

  // AAPL, IBM, MSFT, IBM becomes AAPL, MSFT, IBM, so the lookup has to move up both rows behind
  // the gap.
  list->DeleteRow(1);
  EXPECT_EQ(list->FindRow("MSFT", -1), 1);
  EXPECT_EQ(list->FindRow("IBM", -1), 2);
  EXPECT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->GetCellText(7, 0), "");
  EXPECT_EQ(list->GetCellText(0, 9), "");
  list->DeleteAllRows();
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->FindRow("IBM", -1), -1);
}

TEST_F(ListCtrlEx2Test, OnlyAChangedCellRepaints) {
  list->InsertRow(0, "IBM");
  list->SetCellText(0, 2, "1.00");
  // Drops what the setup reported, so that only the calls below are counted.
  viewer.changed.clear();
  viewer.resets = 0;
  list->SetCellText(0, 2, "1.00");
  list->SetRowColor(0, CListCtrlEx2::kNoRowColor);
  EXPECT_TRUE(viewer.changed.empty());
  list->SetCellText(0, 2, "2.00");
  list->SetRowColor(0, 0xFF0000);
  EXPECT_EQ(viewer.changed, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
  EXPECT_EQ(viewer.resets, 0);
  EXPECT_EQ(list->CellLookOf(0, 1).text, 0xFF0000u);

  // With redrawing off the changes reach the viewers once.
  list->SetRedraw(false);
  list->SetCellText(0, 2, "3.00");
  list->InsertRow(1, "MSFT");
  EXPECT_EQ(viewer.resets, 0);
  list->SetRedraw(true);
  EXPECT_EQ(viewer.resets, 1);
}

TEST_F(ListCtrlEx2Test, HeaderClicksSortByTheColumnsKind) {
  ASSERT_FALSE(list->SetSortKinds({1, 7, 5}));
  ASSERT_TRUE(list->SetSortKinds({1, 1, 5}));
  struct Case {
    int column;
    std::vector<std::string> texts;
    std::vector<std::string> ascending;
  };
  // In column 2 "(5.00)" counts as -5, and text without a number falls between negatives and
  // positives, as 0 would. Column 1 compares characters by code: 'B' (66) comes before 'a' (97).
  const Case cases[] = {
      {2, {"3.00", "(5.00)", "_"}, {"(5.00)", "_", "3.00"}},
      {2, {"1,000", "12%", "N/A", "(1,234.50)"}, {"(1,234.50)", "N/A", "12%", "1,000"}},
      {1, {"b", "B", "a"}, {"B", "a", "b"}},
      {1, {"ab", "a", "B"}, {"B", "a", "ab"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.texts.front());
    list->DeleteAllRows();
    // Forgets the previous case's sort, so the next click counts as the first on its column.
    list->m_nSortColumn = -1;
    Fill(c.column, c.texts);
    list->OnHeaderClick(c.column);
    EXPECT_EQ(Column(c.column), c.ascending);
    EXPECT_TRUE(list->m_bSortAscending);
    list->OnHeaderClick(c.column);
    EXPECT_EQ(Column(c.column), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
    EXPECT_FALSE(list->m_bSortAscending);
    // The index follows the rows.
    for (int row = 0; row < list->GetRowCount(); ++row)
      EXPECT_EQ(list->FindRow(list->GetRowKey(row), row - 1), row);
  }
  // Another column starts ascending; the layout keeps the sort for saving.
  list->OnHeaderClick(0);
  // The last case left column 1 descending; that direction does not carry over to column 0.
  EXPECT_TRUE(list->m_bSortAscending);
  EXPECT_EQ(list->m_pLayout->m_nSortColumn[0], 0);
  EXPECT_TRUE(list->m_pLayout->m_bSortAscending[0]);
  // The right button sorts nothing.
  list->OnHeaderClick(1, 1);
  EXPECT_EQ(list->m_nSortColumn, 0);
}

TEST_F(ListCtrlEx2Test, ReverseSortKeepsTheDirectionAndAnOwnerSortIsPosted) {
  ASSERT_TRUE(list->SetSortKinds({1, 1, 5}));
  Fill(2, {"2", "1", "3"});
  list->OnHeaderClick(2);
  list->OnHeaderClick(2);
  list->InsertRow(0, "9");
  list->SetCellText(0, 2, "9");
  // The rows already stand as 9, 3, 2, 1 and must stay so; a flipped direction would give 1, 2, 3,
  // 9.
  list->ReverseSort();
  EXPECT_EQ(Column(2), (std::vector<std::string>{"9", "3", "2", "1"}));

  CListCtrlEx2 owned(fakes.services, parent);
  owned.EnableColumnLayout("ListCtrlEx2TestOwned");
  owned.m_pLayout->AddColumn("Key", 60, 0);
  owned.CreateColumns();
  owned.OnHeaderClick(0);
  EXPECT_TRUE(ownerSorts.empty());
  owned.m_bParentSorts = true;
  owned.OnHeaderClick(0);
  owned.OnHeaderClick(0);
  loop.RunPending();
  // Three clicks give two messages: the one made before m_bParentSorts was set posts nothing and
  // does not count towards the direction, so the first message is ascending.
  EXPECT_EQ(ownerSorts, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}}));
}

// Text that holds no number, such as "_", passes through unchanged, and empty text stays empty.
TEST(StripNumberTextTest, DropsSeparatorsAndReadsParenthesesAsMinus) {
  EXPECT_EQ(StripNumberText("(1,234.50)"), "-1234.50");
  EXPECT_EQ(StripNumberText("1,000"), "1000");
  EXPECT_EQ(StripNumberText("_"), "_");
  EXPECT_EQ(StripNumberText(""), "");
}

} // namespace
} // namespace qel
