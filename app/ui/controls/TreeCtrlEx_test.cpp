/*
 * Exercises the column tree and its frame, from single static functions up to the notices an
 * owning window hears. Cutting and comparing texts run over case tables; sorting, painting,
 * printing and item records mostly run on the ListTree helper, whose columns and sort keys come
 * from a layout kept in settings. Input goes in as direct calls for clicks, mouse steps and scroll
 * requests, and the results are read back from the tree, the header and the saved settings.
 * Several tests go on from the state their earlier steps left, so the order of those steps
 * matters.
 */
#include "app/ui/controls/TreeCtrlEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/controls/ColumnLayout.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using plat::kNoTreeItem;

// 7 pixels a character (not a byte), 8 in bold.
int Width(const std::string &text, bool bold) {
  int characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of
  // "Z\xC3\xBC" count as two characters, 14 pixels.
  for (unsigned char c : text)
    characters += (c & 0xC0) != 0x80;
  return characters * (bold ? 8 : 7);
}

// In 40 pixels four characters (28) are drawn whole but five (35) are cut, so a text needs some
// room beyond its own width. The dots are not held to the cell: "ABC..." measures 42. Empty text
// stays empty and gets no dots, however narrow the cell.
TEST(TreeCellText, IsCutWithDotsWhenTooWide) {
  struct {
    const char *name;
    std::string text;
    int available;
    std::string drawn;
  } cases[] = {
      {"fits", "ABC", 40, "ABC"},
      {"fits to the pixel", "ABCD", 40, "ABCD"},
      {"one too many drops two", "ABCDE", 40, "ABC..."},
      {"long text", "Symbol IBM", 40, "Sym..."},
      {"cell narrower than the margin", "AB", 8, "..."},
      {"empty", "", 8, ""},
      {"a cut never splits a character", "Z\xC3\xBCrich", 40, "Z\xC3\xBCr..."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CTreeCtrlEx::DrawCellText(c.text, c.available, Width), c.drawn);
  }
}

// Brackets mean a negative number, commas are skipped and an empty text equals zero. The two
// 64-bit extremes would overflow if they were compared by subtracting, and the digit runs after
// "x" are too long for a 64-bit integer, so natural order has to compare them without converting.
TEST(TreeSortCompare, IsThreeWayPerType) {
  struct {
    const char *a;
    const char *b;
    uint8_t type;
    int sign;
  } cases[] = {
      {"a", "B", kTreeTypeText, 1},
      {"a", "B", kTreeTypeTextNoCase, -1},
      {"abc", "ABC", kTreeTypeTextNoCase, 0},
      {"1,200", "900", kTreeTypeWhole, 1},
      {"(5)", "3", kTreeTypeWhole, -1},
      {"7", "7", kTreeTypeWhole, 0},
      {"", "0", kTreeTypeWhole, 0},
      {"9223372036854775807", "-9223372036854775808", kTreeTypeWhole, 1},
      {"n/a", "1", kTreeTypeWhole, -1},
      {"1.5", "1.50", kTreeTypeDecimal, 0},
      {"(2.5)", "-2.4", kTreeTypeDecimal, -1},
      {"1,234.5", "999.9", kTreeTypeDecimal, 1},
      {"Item 2", "Item 10", kTreeTypeNatural, -1},
      {"Item 2", "item 2", kTreeTypeNatural, 0},
      {"Item 02", "Item 2", kTreeTypeNatural, -1}, // equal numbers: the texts decide
      {"apple", "Banana", kTreeTypeNatural, -1},
      {"x99999999999999999999999", "x100000000000000000000000", kTreeTypeNatural, -1},
      {"B1", "a2", kTreeTypeNatural, 1},
      {"b", "a", 3, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " type " + std::to_string(c.type));
    EXPECT_EQ(CTreeCtrlEx::CompareTexts(c.a, c.b, c.type), c.sign);
    // Swapping the texts must swap the sign exactly; a comparison that fails this gives a sort no
    // consistent order.
    EXPECT_EQ(CTreeCtrlEx::CompareTexts(c.b, c.a, c.type), -c.sign);
  }
}

// Column 0 names (beyond the type table: natural order), 1 whole numbers, 2
// decimals, under a layout kept in a scratch station's settings.
constexpr const char *kSection = "CLiztAnalysis";

void AddColumns(ColumnLayout &layout) {
  layout.AddColumn("Name", 60, kTreeAlignLeft);
  layout.AddColumn("Qty", 40, kTreeAlignRight);
  layout.AddColumn("Price", 50, kTreeAlignCenter);
}

// A tree with its three columns ready. The layout needs its columns before CreateColumns, which
// builds the tree's columns from it.
struct ListTree {
  ListTree() {
    AddColumns(layout);
    frame.m_tree.m_pLayout = &layout;
    tree().CreateColumns();
    tree().SetColumnTypes({0xFF, kTreeTypeWhole, kTreeTypeDecimal});
  }
  CTreeCtrlEx &tree() { return frame.m_tree; }
  // InsertItem sets only the text of column 0; the other two columns are filled in one by one. The
  // returned item can serve as the parent of later rows.
  TreeItem Add(const std::string &name, const std::string &qty, const std::string &price, TreeItem parent) {
    const TreeItem item = tree().InsertItem(name, parent);
    tree().SetItemText(item, 1, qty);
    tree().SetItemText(item, 2, price);
    return item;
  }
  // Column 0 of every row, "|" between rows.
  std::string Rows() {
    // RowCount covers only the rows on show, so children of a closed item are missing from the
    // result.
    std::string text;
    for (int row = 0; row < tree().RowCount(); ++row)
      text += (row ? "|" : "") + tree().CellText(row, 0);
    return text;
  }
  // The members are built in this order and destroyed in reverse: the scratch settings exist
  // before the layout uses them, and the layout outlives the frame, whose tree holds a plain
  // pointer to it.
  testkit::StationEnv env;
  ColumnLayout layout{kSection};
  CTreeFrameEx frame;
};

// The sort keys as the layout keeps them: primary, secondary, tertiary, then
// their directions (1 ascending).
std::vector<int> KeysOf(const ColumnLayout &layout) {
  // Gives six numbers: {2, 1, -1, 1, 0, 1} is column 2 first, ascending, then column 1,
  // descending, and no third key (-1).
  std::vector<int> keys(layout.m_nSortColumn, layout.m_nSortColumn + 3);
  for (bool up : layout.m_bSortAscending)
    keys.push_back(up ? 1 : 0);
  return keys;
}

TEST(TreeSort, SortsEveryLevelStablyByTheClickedColumn) {
  ListTree t;
  const TreeItem ten = t.Add("Item 10", "5", "1.50", kNoTreeItem);
  t.Add("Item 2", "5", "2", kNoTreeItem);
  const TreeItem lower = t.Add("item 2", "1", "1.5", kNoTreeItem);
  t.Add("c", "3", "(1.25)", ten);
  const TreeItem a = t.Add("a", "3", "9", ten);
  t.Add("b", "1,000", "0.5", ten);
  t.Add("deep 2", "", "", a);
  t.Add("deep 1", "", "", a);
  t.Add("x", "", "", lower);
  t.tree().ExpandAll();
  // The "deep" rows sit on the third level and must be on show, or Rows() could not tell whether
  // that level was sorted.
  t.tree().Expand(a, true);
  ASSERT_EQ(t.Rows(), "Item 10|c|a|deep 2|deep 1|b|Item 2|item 2|x");

  // The clicks build on each other and cannot be reordered. The first, on Qty, puts "item 2" (1)
  // ahead of "Item 10" and "Item 2" (both 5), which keep their order. The second turns the
  // direction and still leaves that pair as it was. The third, on Price, moves Qty to second key
  // with its descending flag. Image 0 is the ascending arrow, 1 the descending one and -1 none; in
  // the saved entry the second field is the width and the fourth is 11 for ascending, 10 for
  // descending.
  struct {
    int column;
    std::string rows;
    std::vector<int> images;
    std::vector<int> keys; // shifted once per click
    std::string saved;     // the clicked column's entry, written at once
  } clicks[] = {
      // Equal values keep the order they had; the "deep" rows sort too.
      {1, "item 2|x|Item 10|c|a|deep 2|deep 1|b|Item 2", {-1, 0, -1}, {1, -1, -1, 1, 1, 1}, "1;40;1;11;;0;"},
      {1, "Item 10|b|c|a|deep 2|deep 1|Item 2|item 2|x", {-1, 1, -1}, {1, -1, -1, 0, 1, 1}, "1;40;1;10;;0;"},
      {2, "Item 10|c|b|a|deep 2|deep 1|item 2|x|Item 2", {-1, -1, 0}, {2, 1, -1, 1, 0, 1}, "2;50;2;11;;0;"},
      {0, "item 2|x|Item 2|Item 10|a|deep 1|deep 2|b|c", {0, -1, -1}, {0, 2, 1, 1, 1, 0}, "0;60;0;11;;0;"},
      {0, "Item 10|c|b|a|deep 2|deep 1|item 2|x|Item 2", {1, -1, -1}, {0, 2, 2, 0, 1, 1}, "0;60;0;10;;0;"},
  };
  const char *names[] = {"Name", "Qty", "Price"};
  for (const auto &click : clicks) {
    SCOPED_TRACE("click on column " + std::to_string(click.column));
    t.frame.OnHeaderItemClick(click.column);
    EXPECT_EQ(t.Rows(), click.rows);
    std::vector<int> images;
    for (int column = 0; column < 3; ++column)
      images.push_back(t.tree().m_header.GetColumnImage(column));
    EXPECT_EQ(images, click.images);
    EXPECT_EQ(t.tree().m_nSortColumn, click.column);
    EXPECT_EQ(KeysOf(t.layout), click.keys);
    EXPECT_EQ(dov::GetIniString(kSection, names[click.column], ""), click.saved);
  }
}

TEST(TreeSort, CreateColumnsTakesTheSavedSortColumn) {
  testkit::StationEnv env;
  // The entry has to be in the settings before the layout adds its columns. Its fourth field, 10,
  // makes Price the descending sort column, hence the keys {2, -1, -1, 0, 1, 1} below.
  ASSERT_TRUE(dov::WriteIniString(kSection, "Price", "2;50;2;10;;0;"));
  ColumnLayout layout(kSection);
  AddColumns(layout);
  CTreeCtrlEx tree;
  tree.m_pLayout = &layout;
  EXPECT_EQ(tree.CreateColumns(), 3);
  EXPECT_EQ(tree.m_nSortColumn, 2);
  EXPECT_EQ(KeysOf(layout), (std::vector<int>{2, -1, -1, 0, 1, 1}));
  EXPECT_EQ(tree.m_header.GetColumnImage(0), 0); // the arrow stays on the first column
  EXPECT_EQ(tree.GetTotalWidth(), 150);
  ASSERT_EQ(tree.Columns().size(), 3u);
  EXPECT_EQ(tree.Columns()[1].align, plat::ColumnAlign::kRight);
}

// Covers three things that meet in a painted cell: its place, its cut text and its colours. Each
// level indents column 0 by 19 pixels and the text starts 2 further in, so the child starts at 2 x
// 19 + 2 = 40 and has 60 - 40 = 20 left.
TEST(TreePaint, DrawsRowsInTheirLookWithCutCells) {
  ListTree t;
  const TreeItem top = t.Add("Portfolio rebalance", "1,000", "12.5", kNoTreeItem);
  const TreeItem child = t.Add("X", "12345678", "1.5", top);
  t.tree().Expand(top, true);
  t.tree().SetItemBold(top);
  t.tree().SetItemColor(child, 0x0000FF);
  t.tree().SelectItem(child, plat::kTvisSelected, plat::kTvisSelected);

  // The range reaches past the two existing rows and yields cells for those rows only: 2 x 3 = 6,
  // with row r, column c at index 3r + c. The size is asserted because the checks below index into
  // the result.
  const std::vector<TreePaintCell> cells = t.tree().PaintRows(0, 3, Width);
  ASSERT_EQ(cells.size(), 6u);
  // Row 0, bold: column 0 from indent + 2 and 60 - 19 - 2 wide.
  EXPECT_EQ(cells[0],
            (TreePaintCell{0, 0, "Po...", 21, 39, plat::ColumnAlign::kLeft, true, false, 0, CTreeCtrlEx::kTreeBack}));
  EXPECT_EQ(cells[1].text, "1,0...");
  EXPECT_EQ(cells[1].left, 60);
  // Row 1, selected, one level in.
  EXPECT_EQ(cells[3], (TreePaintCell{1, 0, "X", 40, 20, plat::ColumnAlign::kLeft, false, true,
                                     CTreeCtrlEx::kHighlightText, CTreeCtrlEx::kHighlight}));
  EXPECT_EQ(cells[4].text, "123...");
  EXPECT_EQ(cells[5], (TreePaintCell{1, 2, "1.5", 100, 50, plat::ColumnAlign::kCenter, false, true,
                                     CTreeCtrlEx::kHighlightText, CTreeCtrlEx::kHighlight}));

  // A state of 0 under the selected mask clears the selection. The item's own colour, hidden by
  // the highlight colours until now, shows again.
  t.tree().SelectItem(child, 0, plat::kTvisSelected);
  EXPECT_EQ(t.tree().CellLookOf(1, 0).text, 0x0000FFu);
  EXPECT_EQ(t.tree().CellLookOf(1, 0).back, CTreeCtrlEx::kTreeBack);
  EXPECT_TRUE(t.tree().CellLookOf(0, 2).bold);
}

// Printing goes through the PrintableListView interface and follows what is on show: "hidden
// child" is left out because "shut" was never expanded, which leaves three rows.
TEST(TreeItems, PrintTheRowsShownInOrder) {
  ListTree t;
  const TreeItem open = t.Add("open", "1", "", kNoTreeItem);
  t.Add("shown child", "2", "", open);
  const TreeItem shut = t.Add("shut", "3", "", kNoTreeItem);
  t.Add("hidden child", "4", "", shut);
  t.tree().Expand(open, true);
  const PrintableListView &printable = t.tree();
  ASSERT_EQ(printable.PrintColumns().size(), 3u);
  EXPECT_EQ(printable.PrintColumns()[1].caption, "Qty");
  EXPECT_EQ(printable.PrintColumns()[1].width, 40);
  ASSERT_EQ(printable.PrintRowCount(), 3);
  EXPECT_EQ(printable.PrintCellText(1, 0), "shown child");
  EXPECT_EQ(printable.PrintCellText(2, 1), "3");
  EXPECT_EQ(printable.PrintCellText(3, 0), ""); // past the end
}

TEST(TreeItems, RecordsGoWithTheirItems) {
  ListTree t;
  const TreeItem top = t.Add("A", "1", "1", kNoTreeItem);
  const TreeItem child = t.Add("a", "2", "2", top);
  int user = 7;
  t.tree().GetItemData(child)->user = &user;
  EXPECT_EQ(t.tree().GetItemUserData(child), &user);
  EXPECT_EQ(t.tree().GetRootItemColumnText(0, 1), "1");
  EXPECT_EQ(t.tree().GetRootItemColumnText(1, 1), "");
  // Deleting the parent takes the child's record with it. The old child handle must then be
  // harmless: reads give null or an empty text, and changes and a second delete return 0.
  EXPECT_EQ(t.tree().DeleteItem(top), 1);
  EXPECT_EQ(t.tree().GetItemUserData(child), nullptr);
  EXPECT_EQ(t.tree().GetItemColumnText(child, 1), "");
  EXPECT_EQ(t.tree().SetItemText(child, 1, "x"), 0);
  EXPECT_EQ(t.tree().SetItemBold(child), 0);
  EXPECT_EQ(t.tree().DeleteItem(child), 0);
  EXPECT_EQ(t.tree().RowCount(), 0);
}

// The owning window: it hears the tree's notices through the kernel and
// answers "changing" with its veto; posts are counted.
class Owner : public plat::CDialogModel {
public:
  Owner(plat::WindowServices &services, const plat::DialogTemplate &tmpl) : CDialogModel(services, tmpl) {
    // The notices arrive as calls whose answer counts, while the two messages further down are
    // posted and arrive only when the loop runs.
    for (int code : {plat::kTvnSelChanging, plat::kTvnSelChanged, plat::kNmClick, plat::kNmRClick})
      OnNotify(CTreeFrameEx::kTreeId, code, [this](const plat::NotifyHeader &hdr, plat::LParam l) {
        const auto &nm = *reinterpret_cast<const NmTreeViewEx *>(l);
        // A notice about an item is recorded by the user pointer the test gave that item, so the
        // tests can tell rows apart by address. A click on no item records null.
        heard.push_back({hdr.code, nm.item_new ? nm.user_new : nm.user_old});
        // Answering 1 to "changing" refuses the change; every other notice gets 0.
        return plat::LResult{hdr.code == plat::kTvnSelChanging && veto ? 1 : 0};
      });
    for (uint32_t message : {kTreeDoubleClickMessage, kTreeRightClickMessage})
      OnMessage(message, [this, message](plat::WParam w, plat::LParam l) {
        posted.push_back({static_cast<int>(message), static_cast<int>(w), static_cast<int>(l)});
        return plat::LResult{0};
      });
  }
  struct Heard {
    int code;
    void *user;
    bool operator==(const Heard &) const = default;
  };
  std::vector<Heard> heard;
  std::vector<std::vector<int>> posted;
  bool veto = false;
};

TEST(TreeFrame, PassesNoticesAndClicksToTheOwner) {
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  plat::DialogTemplate tmpl;
  tmpl.id = 902;
  auto *owner = new Owner(fakes.services, tmpl);
  // The owner frees itself once its window is destroyed, so the test has no delete and must not
  // use the pointer after DestroyWindow.
  owner->SetAutoDelete(true);
  ASSERT_TRUE(owner->Create());

  ListTree t;
  // The 1252 given here comes back as both parameters of each posted message, which is how the
  // owner can tell the sender.
  t.frame.Attach(&loop, owner->GetSafeHwnd(), 1252);
  int one = 1;
  int two = 2;
  const TreeItem first = t.Add("one", "", "", kNoTreeItem);
  const TreeItem second = t.Add("two", "", "", kNoTreeItem);
  t.tree().GetItemData(first)->user = &one;
  t.tree().GetItemData(second)->user = &two;

  // Ctrl+click adds "two"; the owner refuses the next change.
  t.tree().OnRowPress(1, true, plat::kMkControl);
  t.tree().OnRowRelease(1, true, plat::kMkControl, false, 0, 0);
  EXPECT_TRUE(t.tree().Tree().IsSelected(second));
  // Other notices may come between the change and the click, so only a minimum count is required
  // and the click is looked for at the end.
  ASSERT_GE(owner->heard.size(), 3u);
  EXPECT_EQ(owner->heard[0], (Owner::Heard{plat::kTvnSelChanging, &two}));
  EXPECT_EQ(owner->heard[1], (Owner::Heard{plat::kTvnSelChanged, &two}));
  EXPECT_EQ(owner->heard.back(), (Owner::Heard{plat::kNmClick, &two}));

  owner->veto = true;
  owner->heard.clear();
  // The Ctrl band covers both rows and would add "one" and drop "two". Both requests are refused,
  // so no "changed" notice follows and the selection stays as it was; the band still ends in a
  // click on no item.
  t.tree().OnBandStart(true, plat::kMkControl);
  t.tree().OnBandFirstMove();
  t.tree().OnBandRows(0, 1);
  t.tree().OnBandEnd(true);
  EXPECT_TRUE(t.tree().Tree().IsSelected(second));
  EXPECT_FALSE(t.tree().Tree().IsSelected(first));
  EXPECT_EQ(owner->heard,
            (std::vector<Owner::Heard>{
                {plat::kTvnSelChanging, &one}, {plat::kTvnSelChanging, &two}, {plat::kNmClick, nullptr}}));

  t.tree().OnRowDoubleClick(0, 1, false);
  t.tree().OnRowDoubleClick(0, 0, true); // on the expand button: no post
  t.tree().OnRowPress(0, false, 0);
  t.tree().OnRowRelease(0, false, 0, false, 0, 0);
  // Posts wait in the loop until this call. The veto is still on and does not hold them back.
  loop.RunPending();
  EXPECT_EQ(owner->posted, (std::vector<std::vector<int>>{{0x8032, 1252, 1252}, {0x803E, 1252, 1252}}));
  EXPECT_TRUE(fakes.errors.empty());
  owner->DestroyWindow();
}

TEST(TreeFrame, ScrollsSidewaysInStepsOfSix) {
  ListTree t; // 150 pixels of columns
  t.frame.SetGeometry(300, 200, 20, 17, 280);
  EXPECT_FALSE(t.frame.m_scroll.visible);
  EXPECT_EQ(t.frame.m_headerWidth, 300); // 280 x (150 / 280 + 1) is not larger

  // 150 pixels of columns in an 80 pixel tree leave a range of 70.
  t.frame.SetGeometry(100, 200, 20, 17, 80);
  EXPECT_TRUE(t.frame.m_scroll.visible);
  EXPECT_EQ(t.frame.m_scroll.range, 70);
  // Each step starts where the last one ended. A line moves 6 pixels, a thumb position is rounded
  // up to a multiple of 6 (13 gives 18), and the far end is 69, one less than the range. The
  // end-of-scroll request moves nothing.
  struct {
    int request;
    int thumb;
    int pos;
  } steps[] = {
      {kSbLineRight, 0, 6}, {kSbLineRight, 0, 12},   {kSbLineLeft, 0, 6},   {kSbLineLeft, 0, 0},
      {kSbLineLeft, 0, 0},  {kSbThumbTrack, 13, 18}, {kSbThumbTrack, 0, 0}, {kSbPageRight, 0, 69},
      {kSbPageLeft, 0, 0},  {kSbRight, 0, 69},       {kSbEndScroll, 0, 69}, {kSbLeft, 0, 0},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE("request " + std::to_string(step.request));
    t.frame.OnHScroll(step.request, step.thumb);
    EXPECT_EQ(t.frame.m_scroll.pos, step.pos);
    // Tree and header shift left by the same amount, which keeps the captions over their cells.
    EXPECT_EQ(t.tree().m_nOffset, -step.pos);
    EXPECT_EQ(t.frame.m_headerLeft, -step.pos);
  }
  // The header reaches past the last column to a multiple of the tree's width.
  EXPECT_EQ(t.frame.m_headerWidth, 160);

  // A column made narrower while scrolled to the end: the last column stays
  // at the right edge, and the layout is saved.
  t.frame.OnHScroll(kSbRight, 0);
  // The columns shrink to 130 and the range to 130 - 80 = 50, so the old position of 69 is pulled
  // back to 50.
  t.frame.OnHeaderItemWidthChanged(2, 30);
  EXPECT_EQ(t.tree().GetTotalWidth(), 130);
  EXPECT_EQ(t.frame.m_scroll.range, 50);
  EXPECT_EQ(t.tree().m_nOffset, -50);
  EXPECT_EQ(t.frame.m_headerLeft, -50);
  EXPECT_EQ(dov::GetIniString(kSection, "Price", ""), "2;30;2;0;;0;");
  EXPECT_EQ(t.tree().Columns()[2].width, 30);

  // Not yet sized: no division by a zero width.
  t.frame.SetGeometry(100, 200, 20, 17, 0);
  t.frame.OnHScroll(kSbLineRight, 0);
  EXPECT_EQ(t.frame.m_headerWidth, 100);
}

} // namespace
} // namespace qel
