/*
 * Runs the order list view against a fake host, document and item factory, and checks its columns,
 * looks, clipboard texts, quote repaints and upkeep. A test writes its settings first, then calls
 * View(), which fills an item registry with rows and hands it to a new view. Rows are test objects
 * whose cells are set by hand, so a test decides what the view reads. After changing the tree by
 * hand, tests call LayOutAll and then UpdateItemCount before they use row numbers. Repaints are
 * collected by TakeInvalidatedCells, which is also called beforehand to drop those left from the
 * setup.
 */
#include "app/blotter/windows/OrderListView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A row whose cells, looks and quote listening the test sets and reads.
class OlvViewTestRow : public olvParentItem {
public:
  // The root is the parent at first; a test that wants a nested row calls SetParent afterwards.
  OlvViewTestRow(olvItemManager &manager, int kind) : olvParentItem(manager, &manager.GetRoot()), m_kind(kind) {}
  // A cell that was not set reads as empty, so a test fills in just the columns it looks at.
  std::string GetText(int column) override {
    const auto found = cells.find(column);
    return found == cells.end() ? std::string() : found->second;
  }
  int GetKind() const override { return m_kind; }
  // Null until SetOrder gives an order, which makes a fresh row stand for one without an order.
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }
  uint32_t GetTextColor() override { return 0x112233; }
  uint32_t GetBackColor() override { return 0x445566; }
  bool IsStruckOut() override { return struck; }
  bool IsBold() override { return bold; }
  std::string GetSummary() override { return summary; }
  // Leaving the page also drops the row's cached cells, so no outdated quote text stays behind for
  // it.
  void OnPageVisibilityChanged(bool visible) override {
    listening = visible;
    if (!visible)
      GetManager().ClearCachedCells(this);
  }
  void SetOrder(DotOrder *order) { m_link.order = order; }

  std::map<int, std::string> cells;
  bool struck = false;
  bool bold = false;
  bool listening = false;
  std::string summary;

private:
  int m_kind;
  olvOrderLink m_link;
};

class OrderListViewTest : public ::testing::Test {
protected:
  // The loop runs on the environment's clock, so m_env has to be declared before m_loop.
  OrderListViewTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  // The view goes before the registry it was given, and both go while the loop is still set. The
  // loop is unset before the member itself is destroyed.
  ~OrderListViewTest() override {
    m_view.reset();
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  // The view over a registry holding `rows` plain rows (kind 2) under the
  // root, each with its number as its name cell ("r1", "r2", ...).
  COrderListView &View(int rows = 0, BlotterSettings settings = {}) {
    // Meant to be called once in a test: a second call would replace the registry while the
    // earlier view was still attached to it.
    m_manager = std::make_unique<olvItemManager>(&m_document, nullptr, m_factory, std::move(settings));
    // The rows are added before the view exists, so OnInitialUpdate meets a filled registry. The
    // list has one more row on top of these: View(2) gives a RowCount of 3, and "r1" and "r2"
    // stand below row 0.
    for (int i = 1; i <= rows; ++i)
      AddRow(kOlvStandAloneOrder, "r" + std::to_string(i));
    m_view = std::make_unique<COrderListView>(m_host);
    m_view->OnInitialUpdate(m_manager.get(), nullptr);
    return *m_view;
  }
  // The name serves as the group key and as the text of two cells. The registry takes ownership,
  // and the returned pointer is for use while the registry lives.
  OlvViewTestRow *AddRow(int kind, const std::string &name) {
    auto row = std::make_unique<OlvViewTestRow>(*m_manager, kind);
    row->cells[olvColumn::kOrderName] = name;
    row->cells[olvColumn::kSeq] = name;
    auto *raw = row.get();
    m_manager->AddGroupRow(kind, name, std::move(row));
    return raw;
  }
  // Null when the row is missing or is not a test row, so loops that start at row 0 have to check
  // it.
  OlvViewTestRow *RowAt(int row) { return dynamic_cast<OlvViewTestRow *>(m_manager->GetRowItem(row)); }
  // The display position of a column.
  int PositionOf(int column) {
    // The array lists column numbers by position. With {0, 7, 8}, column 8 is found at position 2.
    const std::vector<int> order = m_view->Header().GetOrderArray();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == column)
        return static_cast<int>(i);
    return -1;
  }
  int WidthOf(int column) { return m_view->Header().GetItem(column)->width; }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  FakeBlotterDocument m_document;
  FakeItemFactory m_factory;
  FakeOrderListViewHost m_host;
  TestOrders m_orders;
  std::unique_ptr<olvItemManager> m_manager;
  std::unique_ptr<COrderListView> m_view;
};

// ---- Columns

TEST_F(OrderListViewTest, FirstStartGivesTheFixedColumnsAndWritesEachEntry) {
  COrderListView &view = View();
  ASSERT_EQ(view.Header().GetItemCount(), 48);
  // The columns that start with width 0. The comparison below works both ways: these must be
  // hidden and no others may be.
  const std::set<std::string> invisible{"OrderName", "TIF", "StopPrice", "Firm", "MMID", "SubAcct"};
  for (int i = 0; i < 48; ++i) {
    const olvview::ColumnDef &def = olvview::FixedColumns()[static_cast<size_t>(i)];
    const plat::ListHeaderItem *item = view.Header().GetItem(i);
    EXPECT_EQ(item->caption, def.title);
    EXPECT_EQ(item->width, def.width) << def.title;
    EXPECT_EQ(item->width == 0, invisible.count(def.title) == 1) << def.title;
    EXPECT_EQ(item->caption, GetColumnHeader(i)) << "the rows' own header of column " << i;
  }
  EXPECT_EQ(dov::GetIniString("COrderListView", "Tree", ""), "0;50;0;0;;0;");
  EXPECT_EQ(dov::GetIniString("COrderListView", "Quan", ""), "7;60;1;0;;0;");
  // The default "?" tells a missing entry from an empty one, so the next check proves that
  // HiddenCols was written, though with nothing in it.
  EXPECT_EQ(dov::GetIniString("COrderListView", "SelectedCols", "?"), olvview::DefaultSelectedCols());
  EXPECT_EQ(dov::GetIniString("COrderListView", "HiddenCols", "?"), "");
}

TEST_F(OrderListViewTest, ExtraFieldsAndSavedEntriesShapeTheColumns) {
  // Written before View(), which reads it. The checks below find 120 as the width, 2 as centred,
  // IBM as the filter and the last 1 as bold.
  dov::WriteIniString("COrderListView", "Symbol", "8;120;2;0;IBM;1;");
  BlotterSettings settings;
  // Extra fields are put behind the 48 fixed columns, so these two become columns 48 and 49.
  settings.extraFields = {{"5001", "Desk", 1}, {"5002", "Rep", 1}};
  COrderListView &view = View(0, settings);
  ASSERT_EQ(view.Header().GetItemCount(), 50);
  EXPECT_EQ(view.Header().GetItem(48)->caption, "Desk");
  EXPECT_EQ(view.Header().GetItem(48)->width, 30);
  EXPECT_EQ(view.Header().GetItem(49)->caption, "Rep");
  const plat::ListHeaderItem *symbol = view.Header().GetItem(olvColumn::kSymbol);
  EXPECT_EQ(symbol->width, 120);
  EXPECT_EQ(symbol->format, plat::kHdfCenter);
  EXPECT_EQ(symbol->filter, "IBM");
  EXPECT_TRUE(view.GetColumnLayout()->GetColumn(olvColumn::kSymbol)->bold);
  // A filter that came from the settings counts just like one typed into the header.
  EXPECT_TRUE(view.HasColumnFilter());
  EXPECT_EQ(view.GetFilterText(), "Symbol=IBM");
  const auto &columns = view.Columns();
  EXPECT_TRUE(columns[olvColumn::kSymbol].caption_bold) << "a filtered column's caption stands out";
  EXPECT_EQ(columns[olvColumn::kSymbol].caption_back, CCustomDrawHeaderCtrl::kFilteredBack);
  EXPECT_FALSE(columns[olvColumn::kQuan].caption_bold);
}

TEST_F(OrderListViewTest, HeaderMenuCommands) {
  COrderListView &view = View();
  // No header right-click yet: the commands do nothing.
  view.OnHeaderMenuCommand(olvview::kIdShowAllColumns);
  EXPECT_EQ(WidthOf(olvColumn::kTIF), 0);

  view.SetHeaderMenuColumn(olvColumn::kTree);
  view.OnHeaderMenuCommand(olvview::kIdHideColumn);
  EXPECT_EQ(WidthOf(olvColumn::kTree), 50) << "the tree column cannot be hidden";

  // Stays the menu's column for the hide, bold and justify commands that follow.
  view.SetHeaderMenuColumn(olvColumn::kSymbol);
  view.OnHeaderMenuCommand(olvview::kIdHideColumn);
  EXPECT_EQ(WidthOf(olvColumn::kSymbol), 0);
  // The lists are split so that whole titles are compared; a search in the joined text could also
  // hit part of a longer title.
  const std::vector<std::string> shown = olvview::SplitTitles(view.GetSelectedColsText());
  const std::vector<std::string> hidden = olvview::SplitTitles(view.GetHiddenColsText());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Symbol"), 0);
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "Symbol"), 1);
  EXPECT_EQ(dov::GetIniString("COrderListView", "HiddenCols", ""), view.GetHiddenColsText());
  // Hiding is saved as width 0. The bold command further down then changes just the last number of
  // the same entry.
  EXPECT_EQ(dov::GetIniString("COrderListView", "Symbol", ""), "8;0;0;0;;0;");

  view.OnHeaderMenuCommand(olvview::kIdToggleBoldFont);
  EXPECT_TRUE(view.GetColumnLayout()->FindColumn("Symbol")->bold);
  EXPECT_EQ(dov::GetIniString("COrderListView", "Symbol", ""), "8;0;0;0;;1;");

  // Centre is reached once from right and once from left, so the result must depend on the command
  // and not on the format before it.
  struct Justify {
    int command;
    int format;
  } const kJustify[] = {{olvview::kIdJustifyRight, plat::kHdfRight},
                        {olvview::kIdJustifyCenter, plat::kHdfCenter},
                        {olvview::kIdJustifyLeft, plat::kHdfLeft},
                        {olvview::kIdJustifyCenter, plat::kHdfCenter},
                        {olvview::kIdJustifyRight, plat::kHdfRight}};
  for (const Justify &c : kJustify) {
    view.OnHeaderMenuCommand(c.command);
    EXPECT_EQ(view.Header().GetItem(olvColumn::kSymbol)->format, c.format) << c.command;
  }

  view.OnHeaderMenuCommand(olvview::kIdShowAllColumns);
  // Columns that were already visible are set to 70 as well: the tree column had 50 until now.
  for (int i = 0; i < view.Header().GetItemCount(); ++i)
    EXPECT_EQ(WidthOf(i), 70) << i;
  EXPECT_EQ(view.GetHiddenColsText(), "");

  view.OnHeaderMenuCommand(olvview::kIdResetColumns);
  EXPECT_EQ(dov::GetIniString("COrderListView", "SelectedCols", ""), olvview::DefaultSelectedCols());
  EXPECT_EQ(dov::GetIniString("COrderListView", "HiddenCols", "?"), "");
  // The reset list in its order first, the others after it.
  const std::vector<std::string> reset = olvview::SplitTitles(olvview::DefaultSelectedCols());
  // GetOrderArray()[i] is the column shown at position i, so its caption must be the title at the
  // same place in the reset list.
  for (size_t i = 0; i < reset.size(); ++i)
    EXPECT_EQ(view.Header().GetItem(view.Header().GetOrderArray()[i])->caption, reset[i]);
}

TEST_F(OrderListViewTest, ColumnPickerListsTreeFirstAndNeverOffersTheUnlistedColumns) {
  // The tree title is saved in lower case and in third place. The picker must still get it first
  // and spelt "Tree", with the others in their saved order.
  dov::WriteIniString("COrderListView", "SelectedCols", "Symbol|Quan|tree|Money");
  COrderListView &view = View();
  m_host.pickerAnswer = true;
  m_host.pickerSelection = "Tree|Quan|Symbol";
  m_host.pickerRest = "Price";
  ASSERT_TRUE(view.PickColumns());
  EXPECT_EQ(m_host.pickerChosen, (std::vector<std::string>{"Tree", "Symbol", "Quan", "Money"}));
  const auto &offered = m_host.pickerAvailable;
  // Money must not be offered even though it is among the chosen titles. Both spellings of the
  // tree title are tried, so neither can slip into the offer.
  for (const char *never : {"Money", "Not Held", "Firm", "LiqInd", "Tree", "tree", "Symbol", "Quan"})
    EXPECT_EQ(std::count(offered.begin(), offered.end(), never), 0) << never;
  EXPECT_EQ(offered.front(), "OrderName");
  EXPECT_EQ(view.GetSelectedColsText(), "Tree|Quan|Symbol");
  EXPECT_EQ(view.GetHiddenColsText(), "Price");

  // The pick alone is checked by its texts; the header's order and widths are looked at after this
  // call. Price, from the unselected rest, comes behind the chosen three with width 0.
  view.SaveColumnSelection();
  EXPECT_EQ(PositionOf(olvColumn::kTree), 0);
  EXPECT_EQ(PositionOf(olvColumn::kQuan), 1);
  EXPECT_EQ(PositionOf(olvColumn::kSymbol), 2);
  EXPECT_EQ(PositionOf(olvColumn::kPrice), 3);
  EXPECT_EQ(WidthOf(olvColumn::kPrice), 0);

  // With this answer PickColumns returns false and the selection from the first pick must stay.
  m_host.pickerAnswer = false;
  EXPECT_FALSE(view.PickColumns());
  EXPECT_EQ(view.GetSelectedColsText(), "Tree|Quan|Symbol") << "Cancel changes nothing";
}

TEST_F(OrderListViewTest, UnknownTitlesInTheColumnListsAreIgnoredAndLogged) {
  dov::WriteIniString("COrderListView", "SelectedCols", "Tree|Gone|Symbol");
  dov::WriteIniString("COrderListView", "HiddenCols", "Old|Quan");
  // Has to exist before View(), because the column lists are read, and their unknown titles
  // logged, while the view is set up.
  dov::ScopedTraceLines trace;
  COrderListView &view = View();
  EXPECT_EQ(view.GetSelectedColsText(), "Tree|Symbol");
  EXPECT_EQ(view.GetHiddenColsText(), "Quan");
  EXPECT_TRUE(trace.Has("SelectedCols names no column \"Gone\""));
  EXPECT_TRUE(trace.Has("HiddenCols names no column \"Old\""));
}

// A list that reads the header and the rows whenever it is told to start
// again, as the real list does.
class OlvRereadingList : public plat::ListSourceViewer {
public:
  // Registers itself here and leaves in the destructor, so it must not outlive the view. As a
  // local in a test it is gone before the fixture's view.
  explicit OlvRereadingList(COrderListView &view) : m_view(view) { m_view.AddViewer(this); }
  ~OlvRereadingList() override { m_view.RemoveViewer(this); }
  // Reads from inside the notification, so the view has to be ready to answer at the moment it
  // announces a reset. Reading a cell of each row would reach into the old registry if the view
  // still held on to it.
  void OnListReset() override {
    ++resets;
    columns = m_view.Columns().size();
    for (int row = 0; row < m_view.RowCount(); ++row)
      m_view.CellText(row, olvColumn::kOrderName);
  }
  void OnRowsChanged(int, int) override {}
  int resets = 0;
  size_t columns = 0;

private:
  COrderListView &m_view;
};

TEST_F(OrderListViewTest, TakesEachRegistryTheRowsBuild) {
  COrderListView &view = View(2);
  ASSERT_EQ(view.RowCount(), 3);
  OlvRereadingList list(view);
  view.SetRowSelected(1, true);
  // Must come before the old registry is destroyed further down. From here on the view answers as
  // an empty list: no rows, no selection and empty texts.
  view.ReleaseRegistry();
  EXPECT_EQ(view.RowCount(), 0);
  EXPECT_TRUE(view.GetSelectedRowSet().empty());
  EXPECT_EQ(view.CellText(1, olvColumn::kOrderName), "");

  auto next = std::make_unique<olvItemManager>(&m_document, nullptr, m_factory, BlotterSettings{});
  // After the swap the old registry is in next, so the reset destroys it while the view lives on
  // without one.
  m_manager.swap(next);
  next.reset();
  for (const char *name : {"n1", "n2", "n3"})
    AddRow(kOlvStandAloneOrder, name);
  view.OnInitialUpdate(m_manager.get(), nullptr);
  EXPECT_EQ(view.RowCount(), 4);
  // At least two resets are expected since the list was attached, and the last one must have seen
  // 48 columns. A second OnInitialUpdate that added the fixed columns again would show up here.
  EXPECT_GT(list.resets, 1);
  EXPECT_EQ(list.columns, 48u);
  EXPECT_EQ(m_manager->GetView(), &view);
  EXPECT_EQ(view.Columns().size(), 48u);
  // Held as a set because the order of the rows is not the point here. Row 0 is skipped, as it is
  // none of the added ones.
  std::set<std::string> names;
  for (int row = 1; row < view.RowCount(); ++row)
    names.insert(view.CellText(row, olvColumn::kOrderName));
  EXPECT_EQ(names, (std::set<std::string>{"n1", "n2", "n3"}));
}

// ---- Look

TEST_F(OrderListViewTest, LinkStateBackgrounds) {
  // The user's setting counts in states 2 and 9 here, and states 0 and 7 keep their own colour
  // despite it. A setting that is no plain number, such as "blue" or "-5", falls back to the
  // button face, as does the unknown state -3.
  struct Case {
    int state;
    const char *setting;
    plat::ColorRef color;
  } const kCases[] = {
      {2, "", olvview::kButtonFace},
      {2, "12345", 12345},
      {2, "blue", olvview::kButtonFace},
      {2, "-5", olvview::kButtonFace},
      {0, "12345", olvview::kGrey},
      {1, "", olvview::kGrey},
      {3, "", olvview::kGrey},
      {4, "", olvview::kLightYellow},
      {5, "", olvview::kLightBlue},
      {6, "", olvview::kPink},
      {7, "12345", olvview::kRed},
      {8, "", olvview::kOrange},
      {9, "12345", 12345},
      {-3, "", olvview::kButtonFace},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(olvview::LinkStateBackground(c.state, c.setting), c.color) << c.state << " " << c.setting;
}

TEST_F(OrderListViewTest, RowsAreBlankWhileTheLinkIsDownAndTheUsersColourReturns) {
  dov::WriteIniString("Input", "ColorBackground", "15790320");
  COrderListView &view = View(2);
  RowAt(1)->cells[olvColumn::kSymbol] = "XYZ";
  EXPECT_EQ(view.CellText(1, olvColumn::kSymbol), "XYZ") << "before the frame tells a state";
  view.SetLinkStateBackground(7);
  EXPECT_EQ(view.CellText(1, olvColumn::kSymbol), "");
  EXPECT_EQ(view.GetBackgroundColor(), olvview::kRed);
  // The list and its blank rows show the link state's colour, not the rows'.
  RowAt(1)->bold = true;
  EXPECT_EQ(view.BackColor(), olvview::kRed);
  // The row was made bold just before, but the expected look carries only colours: a blanked row
  // shows nothing of its own style.
  EXPECT_EQ(view.CellLookOf(1, olvColumn::kSymbol), (plat::CellLook{plat::kDefaultColor, olvview::kRed}));
  // Nothing is set again by the test: text, background and bold all have to come back from the
  // change of state alone.
  view.SetLinkStateBackground(2);
  EXPECT_EQ(view.CellText(1, olvColumn::kSymbol), "XYZ");
  EXPECT_EQ(view.GetBackgroundColor(), 15790320u);
  EXPECT_EQ(view.BackColor(), 15790320u);
  EXPECT_TRUE(view.CellLookOf(1, olvColumn::kSymbol).bold);
}

// A selected row is drawn in the selection colours over its own, also while
// the link blanks it; the others keep theirs.
TEST_F(OrderListViewTest, SelectedRowsAreDrawnInTheSelectionColours) {
  COrderListView &view = View(2);
  view.SetRowSelected(1, true);
  // One state that shows the rows and one that blanks them.
  for (int link : {2, 7}) {
    view.SetLinkStateBackground(link);
    const plat::CellLook selected = view.CellLookOf(1, olvColumn::kSymbol);
    EXPECT_EQ(selected.back, plat::kSelectionBack) << link;
    EXPECT_EQ(selected.text, plat::kSelectionText) << link;
    // Row 0 is not selected and guards against colouring the whole list.
    EXPECT_NE(view.CellLookOf(0, olvColumn::kSymbol).back, plat::kSelectionBack) << link;
  }
  view.SetRowSelected(1, false);
  EXPECT_NE(view.CellLookOf(1, olvColumn::kSymbol).back, plat::kSelectionBack);
}

TEST_F(OrderListViewTest, ListFontAndItsDerivedFonts) {
  dov::WriteIniInt("Input", "isBold", 1);
  // The size is in tenths of a point, so 120 means 12 points.
  dov::WriteIniInt("Input", "PointSize", 120);
  dov::WriteIniString("Input", "TypeFace", "Tahoma");
  COrderListView &view = View();
  EXPECT_EQ(view.GetListFont(), (ListFont{"Tahoma", 120, true, false, false}));
  EXPECT_EQ(view.GetStrikeFont(), (ListFont{"Tahoma", 120, true, false, true}));
  // The list font is bold already, so the bold font equals it, and likewise the strike font equals
  // the bold strike one.
  EXPECT_EQ(view.GetBoldFont(), (ListFont{"Tahoma", 120, true, false, false}));
  EXPECT_EQ(view.GetBoldStrikeFont(), (ListFont{"Tahoma", 120, true, false, true}));

  view.SetListFont({"Arial", 90, false, true, false});
  // Derived again from the new base font: bold and strike are added, while the face, the size and
  // the fourth field are carried over.
  EXPECT_EQ(view.GetBoldStrikeFont(), (ListFont{"Arial", 90, true, true, true}));

  dov::ScopedTraceLines trace;
  // Not a number, negative, zero and too large: each must give the default of 100. ReadListFont
  // reads the setting anew, so the view need not be rebuilt.
  for (const char *bad : {"abc", "-10", "0", "99999999999"}) {
    dov::WriteIniString("Input", "PointSize", bad);
    EXPECT_EQ(olvview::ReadListFont().pointSizeTenths, 100) << bad;
  }
  EXPECT_TRUE(trace.Has("PointSize=\"abc\" refused"));
}

TEST_F(OrderListViewTest, PaintPicksTheFontByRowAndColumn) {
  COrderListView &view = View(1);
  view.SetHeaderMenuColumn(olvColumn::kSymbol);
  view.OnHeaderMenuCommand(olvview::kIdToggleBoldFont);
  // A row that is struck out but not bold is drawn without bold even in the bold Symbol column. If
  // the row itself is bold, it is drawn bold and struck in both columns.
  struct Case {
    bool struck;
    bool bold;
    int column;
    bool drawnBold;
    bool drawnStruck;
  } const kCases[] = {
      {false, false, olvColumn::kQuan, false, false}, {false, false, olvColumn::kSymbol, true, false},
      {true, false, olvColumn::kQuan, false, true},   {true, false, olvColumn::kSymbol, false, true},
      {false, true, olvColumn::kQuan, true, false},   {true, true, olvColumn::kQuan, true, true},
      {true, true, olvColumn::kSymbol, true, true},
  };
  OlvViewTestRow *row = RowAt(1);
  for (const Case &c : kCases) {
    row->struck = c.struck;
    row->bold = c.bold;
    const plat::CellLook look = view.CellLookOf(1, c.column);
    EXPECT_EQ(look.bold, c.drawnBold) << c.struck << c.bold << c.column;
    EXPECT_EQ(look.strike, c.drawnStruck) << c.struck << c.bold << c.column;
    EXPECT_EQ(look.text, 0x112233u);
    EXPECT_EQ(look.back, 0x445566u);
  }
  // There is no row 99, so the look falls back to the default text colour on the list's
  // background.
  EXPECT_EQ(view.CellLookOf(99, 0), (plat::CellLook{plat::kDefaultColor, view.GetBackgroundColor()}));
}

TEST_F(OrderListViewTest, DisplayAnswersAndTreeRows) {
  COrderListView &view = View(1);
  OlvViewTestRow *group = AddRow(kOlvBasket, "b1");
  auto child = std::make_unique<OlvViewTestRow>(*m_manager, kOlvStandAloneOrder);
  child->SetParent(group);
  child->cells[olvColumn::kSymbol] = "XYZ";
  // The group is given the plain pointer first, because child is empty once it has been moved into
  // the registry.
  group->AddChild(child.get());
  m_manager->RegisterItem(std::move(child));
  // Collapsed before the layout, so the child takes no line. The three rows are the top one, "r1"
  // and the group.
  group->SetExpanded(false);
  m_manager->LayOutAll();
  view.UpdateItemCount();
  ASSERT_EQ(view.RowCount(), 3);
  // Asked from the layout rather than assumed, so the test does not depend on how "b1" and "r1"
  // are sorted.
  const int groupRow = group->GetDisplayLine();
  ASSERT_GE(groupRow, 1);

  const COrderListView::DispInfo info = view.OnGetDispInfo(groupRow, olvColumn::kOrderName);
  EXPECT_TRUE(info.given);
  EXPECT_EQ(info.text, "b1");
  EXPECT_EQ(info.indent, 1);
  EXPECT_EQ(info.stateImage, 2) << "collapsed";
  // The values are the level, whether there are children and whether they are open. After the
  // click only the last one differs.
  EXPECT_EQ(view.TreeRowOf(groupRow), (plat::TreeRowState{1, true, false}));
  // With three rows, 3 is the first number past the end; it and -1 must get no answer.
  EXPECT_FALSE(view.OnGetDispInfo(3, 0).given);
  EXPECT_FALSE(view.OnGetDispInfo(-1, 0).given);

  // A click on the expand box opens the group.
  view.OnExpanderClicked(groupRow);
  // The child now has its own line directly below the group, one level deeper.
  EXPECT_EQ(view.RowCount(), 4);
  EXPECT_EQ(view.TreeRowOf(groupRow), (plat::TreeRowState{1, true, true}));
  EXPECT_EQ(view.CellText(groupRow + 1, olvColumn::kSymbol), "XYZ");
  EXPECT_EQ(view.TreeRowOf(groupRow + 1).level, 2);
}

// ---- Clipboard texts and row lines

TEST_F(OrderListViewTest, RowLinesFollowTheShownColumnsInDisplayOrder) {
  COrderListView &view = View(1);
  // Starts at 1, so the tree column stays visible. That matters for the texts below, which must
  // leave it out although it is shown.
  for (int i = 1; i < view.Header().GetItemCount(); ++i)
    view.HideColumnByTitle(view.Header().GetItem(i)->caption, i);
  view.ShowColumnByTitle("Symbol", 1);
  view.ShowColumnByTitle("Price", 2);
  view.ShowColumnByTitle("Quan", 3);
  OlvViewTestRow *row = RowAt(1);
  // Price has no cell here and gives an empty field between the two tabs, so the columns stay
  // aligned. The "T" of the tree column must not appear.
  row->cells = {{olvColumn::kTree, "T"}, {olvColumn::kSymbol, "A"}, {olvColumn::kQuan, "C"}};
  EXPECT_EQ(view.FormatRowText(row), "A\t\tC\t\n");
  EXPECT_EQ(view.FormatRowText(nullptr), "");

  // Dragged away from the front, the tree column still stays out.
  view.ShowColumnByTitle("Tree", 2);
  EXPECT_EQ(view.FormatRowText(row), "A\t\tC\t\n");
  // A caption line, then the top row with three empty fields, then the test row.
  EXPECT_EQ(view.GetShownOrdersText(), "Symbol\tPrice\tQuan\t\n\t\t\t\nA\t\tC\t\n");
}

TEST_F(OrderListViewTest, SelectedItemsTextCopiesOrdersAndCrossLegs) {
  COrderListView &view = View();
  DotOrderImpl &first = m_orders.Make({.sequence = 1});
  DotOrderImpl &leg = m_orders.Make({.sequence = 2});
  OlvViewTestRow *plain = AddRow(kOlvStandAloneOrder, "p");
  plain->SetOrder(&first);
  plain->cells[olvColumn::kSymbol] = "AAA";
  // The cross has no order of its own. It is its leg's order that must be copied when the cross is
  // selected.
  OlvViewTestRow *cross = AddRow(kOlvCrossOrder, "x");
  auto child = std::make_unique<OlvViewTestRow>(*m_manager, kOlvStandAloneOrder);
  child->SetParent(cross);
  child->SetOrder(&leg);
  child->cells[olvColumn::kSymbol] = "LEG";
  cross->AddChild(child.get());
  m_manager->RegisterItem(std::move(child));
  OlvViewTestRow *noOrder = AddRow(kOlvBasket, "b");
  noOrder->cells[olvColumn::kSymbol] = "BSK";
  m_manager->LayOutAll();
  view.UpdateItemCount();
  // Rows are selected by display line, so the layout has to be done first.
  for (OlvViewTestRow *row : {plain, cross, noOrder})
    view.SetRowSelected(row->GetDisplayLine(), true);

  const std::string text = view.GetSelectedItemsText();
  EXPECT_NE(text.find("AAA"), std::string::npos);
  EXPECT_NE(text.find("LEG"), std::string::npos);
  EXPECT_EQ(text.find("BSK"), std::string::npos) << "a row without an order is skipped";
  // One line for the plain order and one for the leg; neither the cross nor the basket adds a line
  // of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_THAT(m_host.copied, ::testing::UnorderedElementsAre(&first, &leg));
}

// ---- Quote cells, the visible page and tips

TEST_F(OrderListViewTest, QuoteCellsRepaintOnlyWhenTheValueMoved) {
  // The cases fit a test by distance and not by rounded text: 9.99991 would print as 9.9999, yet
  // it has not moved from 10.0000 because 0.00009 is too little. An empty cell counts as zero, so
  // 0.0 leaves it alone and 0.0001 does not.
  struct Case {
    const char *cached;
    double value;
    bool moved;
  } const kCases[] = {
      {"10.0000", 10.00004, false}, {"10.0000", 10.0002, true}, {"10.0000", 9.99991, false}, {"", 0.0, false},
      {"", 0.0001, true},           {"10.0000", 10.0, false},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(olvview::QuoteCellMoved(c.cached, c.value), c.moved) << c.cached << " " << c.value;
  // 300 open shares at 10.50 make 3150 and 200 executed at 10.00 make 2000, together 5150.
  EXPECT_DOUBLE_EQ(olvview::MoneyValue(10.50, 300, 200, 10.00), 5150.0);

  COrderListView &view = View(5);
  view.SetPage(0, 4);
  OlvViewTestRow *row = RowAt(2);
  row->cells[olvColumn::kLvsQuan] = "300";
  row->cells[olvColumn::kExQuan] = "200";
  row->cells[olvColumn::kExPrice] = "10.00";
  m_manager->SetCachedCell(row, olvColumn::kLastPrice, "10.0000");
  // The first three values are last, ask and bid; the fourth is the price that goes into the money
  // cell.
  m_host.quotes[7] = {10.00004, 0, 0, 10.50};
  view.TakeInvalidatedCells();

  view.OnSecurityChanged(7, static_cast<int64_t>(row->GetSerial()));
  // The last price moved by just 0.00004, and ask and bid are zero against empty cells, so the
  // money cell is the only one to change.
  EXPECT_EQ(view.TakeInvalidatedCells(), (std::vector<std::pair<int, int>>{{2, olvColumn::kMoney}}));
  // The cached price stays at what was drawn, so several small moves are measured from there and
  // can add up to a repaint.
  EXPECT_EQ(m_manager->GetCachedCell(row, olvColumn::kLastPrice), "10.0000");
  EXPECT_EQ(m_manager->GetCachedCell(row, olvColumn::kMoney), "5150.0000");

  m_host.quotes[7] = {10.0002, 10.1, 9.9, 10.50};
  view.OnSecurityChanged(7, static_cast<int64_t>(row->GetSerial()));
  // The fourth price is still 10.50, so the money value stays 5150 and its cell is not repainted.
  EXPECT_EQ(view.TakeInvalidatedCells(),
            (std::vector<std::pair<int, int>>{
                {2, olvColumn::kLastPrice}, {2, olvColumn::kAskPrice}, {2, olvColumn::kBidPrice}}));
  EXPECT_EQ(m_manager->GetCachedCell(row, olvColumn::kLastPrice), "10.0002");

  // The parent order's strategy value repaints its own cell.
  DotOrderImpl &order = m_orders.Make({});
  row->SetOrder(&order);
  // This cell is compared more finely than the quotes: 0.000005 is still ignored, but 0.00002
  // repaints it, which would be too little for a last price.
  row->cells[olvColumn::kMktVWAP] = "10.00000";
  m_host.strategyValue = 10.000005;
  view.OnSecurityChanged(7, static_cast<int64_t>(row->GetSerial()));
  EXPECT_TRUE(view.TakeInvalidatedCells().empty());
  m_host.strategyValue = 10.00002;
  view.OnSecurityChanged(7, static_cast<int64_t>(row->GetSerial()));
  EXPECT_EQ(view.TakeInvalidatedCells(), (std::vector<std::pair<int, int>>{{2, olvColumn::kMktVWAP}}));
}

TEST_F(OrderListViewTest, QuoteChangesThatRepaintNothing) {
  COrderListView &view = View(12);
  view.SetPage(0, 4);
  m_host.quotes[3] = {20, 21, 19, 20};
  OlvViewTestRow *onPage = RowAt(2);
  // Row 10 lies outside the page of rows 0 to 4. It is given a cached cell so that the dropping of
  // it can be seen.
  OlvViewTestRow *away = RowAt(10);
  m_manager->SetCachedCell(away, olvColumn::kAskPrice, "1.0000");
  view.TakeInvalidatedCells();

  // Scrolled away: the row stops listening and its cells are forgotten.
  view.OnSecurityChanged(3, static_cast<int64_t>(away->GetSerial()));
  // The pair holds the security and the row's serial number, the same two values the quote change
  // came with.
  EXPECT_EQ(m_host.unadvised, (std::vector<std::pair<int32_t, int64_t>>{{3, away->GetSerial()}}));
  EXPECT_FALSE(m_manager->HasCachedCells(away));
  // Unknown rows, securities gone and the messages tab.
  view.OnSecurityChanged(3, 999999);
  view.OnSecurityChanged(4, static_cast<int64_t>(onPage->GetSerial()));
  view.SetTab(0);
  view.OnSecurityChanged(3, static_cast<int64_t>(onPage->GetSerial()));
  EXPECT_TRUE(view.TakeInvalidatedCells().empty());
  // All these calls must end before a value is stored: the row is on the page, but it either has
  // no quote or the tab shows no orders.
  EXPECT_FALSE(m_manager->HasCachedCells(onPage));
}

TEST_F(OrderListViewTest, ScrollingMovesTheListeningRows) {
  COrderListView &view = View(150);
  // Arguments are the first row and the number of rows after it, so 10 and 20 cover rows 10 to 30,
  // both ends included.
  view.SetPage(10, 20);
  view.RefreshVisibleRows();
  // Goes through the whole list, so a row left listening outside the page would be found too.
  const auto listening = [&] {
    std::vector<int> rows;
    for (int row = 0; row < view.RowCount(); ++row)
      if (OlvViewTestRow *item = RowAt(row); item && item->listening)
        rows.push_back(row);
    return rows;
  };
  const auto range = [](int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
      rows.push_back(row);
    return rows;
  };
  EXPECT_EQ(listening(), range(10, 30));
  view.SetPage(100, 20);
  EXPECT_EQ(listening(), range(100, 120));
  view.SetPage(110, 20);
  // This page overlaps the one before: rows 100 to 109 stop, 110 to 120 go on and 121 to 130
  // start. The jump before it had no row in common.
  EXPECT_EQ(listening(), range(110, 130));
  m_host.startUp = true;
  view.SetPage(0, 20);
  EXPECT_EQ(listening(), range(110, 130)) << "nothing moves during start-up";
}

TEST_F(OrderListViewTest, ToolTipShowsTheSummaryAndTheQuote) {
  // The tip holds at most 511 characters. This quote has 16 and its brackets and space add 3, so a
  // summary of 492 just fits and one of 493 is shown without the quote. A quote of a single
  // character or none is not added.
  struct Case {
    size_t summaryLength;
    const char *quote;
    bool appended;
  } const kCases[] = {
      {20, "10.25  10.2-10.3", true},   {20, "1", false},  {20, "", false}, {492, "10.25  10.2-10.3", true},
      {493, "10.25  10.2-10.3", false}, {600, "10", false}};
  for (const Case &c : kCases) {
    const std::string summary(c.summaryLength, 's');
    const std::string tip = olvview::ToolTipText(summary, c.quote);
    EXPECT_EQ(tip, c.appended ? summary + " [" + c.quote + "]" : summary.substr(0, 511)) << c.summaryLength;
    EXPECT_LE(tip.size(), 511u);
  }

  COrderListView &view = View(2);
  RowAt(1)->summary = "BOT 100 XYZ @ 10.5";
  RowAt(1)->cells[olvColumn::kSecurityKey] = "XYZ";
  EXPECT_EQ(view.OnNeedText(), "") << "no row under the mouse";
  view.OnMouseMove(1);
  EXPECT_EQ(view.OnNeedText(), "BOT 100 XYZ @ 10.5 [10.25  10.2-10.3]");
  // The list has three rows, so row 7 has no item and the earlier tip must not linger.
  view.OnMouseMove(7);
  EXPECT_EQ(view.OnNeedText(), "");
}

// ---- Upkeep

TEST_F(OrderListViewTest, RedrawRowOnlyOnThePageOfAnOrderTab) {
  COrderListView &view = View(40);
  view.SetPage(10, 10);
  // The page covers rows 10 to 20, so both ends are redrawn and 9 and 21 are not. Tab 0 and the
  // negative row are turned away whatever the page is.
  struct Case {
    int tab;
    int row;
    bool redrawn;
  } const kCases[] = {{1, 15, true}, {1, 20, true},  {1, 9, false}, {1, 21, false},
                      {3, 10, true}, {0, 15, false}, {1, -1, false}};
  for (const Case &c : kCases) {
    view.SetTab(c.tab);
    // Changing the tab may itself ask for repaints; these are dropped so that only RedrawRow's are
    // counted.
    view.TakeInvalidatedCells();
    view.RedrawRow(c.row);
    const auto cells = view.TakeInvalidatedCells();
    // A column of -1 stands for the whole row.
    EXPECT_EQ(cells == (std::vector<std::pair<int, int>>{{c.row, -1}}), c.redrawn) << c.tab << " " << c.row;
    EXPECT_TRUE(c.redrawn || cells.empty());
  }
}

TEST_F(OrderListViewTest, SavedFilterTextRestoresTheColumnsItNames) {
  COrderListView &view = View();
  view.SetColumnFilters(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(view.GetFilterText(), "");
  const std::string sym = "IBM";
  const std::string acct = "A1";
  view.SetColumnFilters(&sym, nullptr, nullptr, nullptr, &acct);
  EXPECT_EQ(view.GetFilterText(), "Symbol=IBM|Acct=A1");

  // The cases run one after another on the same view, so each also shows that the filters of the
  // one before are gone. The first is saved with Symbol in front and comes back with Quan in
  // front, since the text follows the columns and not the saved order.
  struct Case {
    std::string saved;
    std::string restored;
  } const kCases[] = {
      {"Symbol=IBM|Quan=<100", "Quan=<100|Symbol=IBM"},
      {"Symbol=IBM|Acct", "Symbol=IBM"},
      {"symbol=IBM", ""},
      {"Symbol=IBM|Symbol=MSFT", "Symbol=MSFT"},
      {"Gone=1|Symbol=A=B", "Symbol=A=B"},
      {"Symbol=" + std::string(200, 'x'), "Symbol=" + std::string(127, 'x')},
      {"", ""},
  };
  dov::ScopedTraceLines trace;
  for (const Case &c : kCases) {
    view.RestoreFilterText(c.saved);
    EXPECT_EQ(view.GetFilterText(), c.restored) << c.saved;
  }
  EXPECT_TRUE(trace.Has("the saved filter names no column \"Gone\"; ignored"));
}

TEST_F(OrderListViewTest, CustomersAndGroupsAreCheckedAgain) {
  // With no customers set, all three orders start out as foreign rows.
  m_document.allAccountsMine = false;
  COrderListView &view = View();
  DotOrderImpl &a1 = m_orders.Make({.sequence = 1, .account = "A1"});
  DotOrderImpl &a2 = m_orders.Make({.sequence = 2, .account = "A2"});
  DotOrderImpl &basketLeg = m_orders.Make({.sequence = 3, .account = "A2", .basketId = "MZ"});
  for (DotOrderImpl *order : {&a1, &a2, &basketLeg})
    view.AddOrder(order);
  ASSERT_TRUE(a1.GetBlotterItem()->IsForeign());
  ASSERT_TRUE(a2.GetBlotterItem()->IsForeign());

  // The document must know the customer before the view is told, because the check asks it whose
  // account this is.
  m_document.customers = {"A1"};
  view.OnCustomerAdded("A1");
  EXPECT_FALSE(a1.GetBlotterItem()->IsForeign());
  EXPECT_TRUE(a2.GetBlotterItem()->IsForeign()) << "only the account's orders are checked";
  m_document.allAccountsMine = true;
  view.OnCustomerAdded("ALL");
  EXPECT_FALSE(a2.GetBlotterItem()->IsForeign());
  // Both calls post a null order with the account's name.
  EXPECT_EQ(m_host.reporterPosts, (std::vector<std::pair<DotOrder *, std::string>>{{nullptr, "A1"}, {nullptr, "ALL"}}));

  m_host.reporterPosts.clear();
  view.RefreshOrder(&a1);
  view.RefreshOrder(nullptr);
  // A single post is expected: the call with a null order adds none.
  EXPECT_EQ(m_host.reporterPosts, (std::vector<std::pair<DotOrder *, std::string>>{{&a1, ""}}));

  // The key comes from the registry itself, so the test does not assume that it equals the
  // basket's id.
  const std::string basket = m_manager->GroupKeyForOrder(kOlvBasket, basketLeg);
  const std::string unknown = "NOPE";
  EXPECT_TRUE(view.RefreshGroupItem(&basket, nullptr, nullptr, nullptr, nullptr));
  // The key exists but is passed as a cross, and the lookup goes by kind and key together.
  EXPECT_FALSE(view.RefreshGroupItem(&unknown, nullptr, nullptr, nullptr, &basket)) << "a basket key is no cross";
  EXPECT_FALSE(view.RefreshGroupItem(nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(view.RefreshGroupItem(&unknown, &unknown, &unknown, &unknown, &unknown));
}

TEST_F(OrderListViewTest, AddOrderOfAShownOrderMakesNoSecondRow) {
  COrderListView &view = View(3);
  DotOrderImpl &order = m_orders.Make({});
  view.AddOrder(&order);
  m_manager->LayOutAll();
  view.UpdateItemCount();
  // Counted once the order has its row, so a second row from the repeated call would show.
  const size_t items = m_manager->GetItemCount();
  ASSERT_NE(order.GetBlotterItem(), nullptr);
  view.SetRowSelected(2, true);
  view.AddOrder(&order);
  view.AddOrder(nullptr);
  EXPECT_EQ(m_manager->GetItemCount(), items);
  // Row 2 must still be selected, and nothing else, after both calls.
  EXPECT_EQ(view.GetSelectedRowSet(), (std::set<int>{2}));
}

TEST_F(OrderListViewTest, AnOrderChangeRepaintsItsOwnRowAndNoOrderPostReachesTheView) {
  COrderListView &view = View(2);
  // Order changes reach the view by the document's fan-out only: a stray
  // order-change post (0x042A) changes nothing.
  EXPECT_EQ(view.WindowProc(0x042A, 0, 12345), 0);
  // Lets anything the message may have posted run before the rows are counted.
  m_loop.RunPending();
  EXPECT_EQ(view.RowCount(), 3) << "a post changes nothing";

  // Two orders under one key (an order met again in a replay): each has a
  // row, and a change of the second repaints its own row only.
  DotOrderImpl &first = m_orders.Make({.sequence = 7});
  DotOrderImpl &second = m_orders.Make({.sequence = 7});
  // Equal keys with different creation numbers make the case: a lookup by key alone could not tell
  // these two orders apart.
  ASSERT_EQ(first.GetOrderKey(), second.GetOrderKey());
  ASSERT_NE(first.GetCreationNumber(), second.GetCreationNumber());
  view.AddOrder(&first);
  view.AddOrder(&second);
  m_manager->LayOutAll();
  view.UpdateItemCount();
  olvItem *firstRow = first.GetBlotterItem();
  olvItem *secondRow = second.GetBlotterItem();
  ASSERT_TRUE(firstRow && secondRow && firstRow != secondRow);
  // The second row needs a line of its own, or there would be nothing to repaint.
  ASSERT_GE(secondRow->GetDisplayLine(), 0);
  // The view registers with no order: nothing is posted to it twice.
  EXPECT_TRUE(first.GetListeners().empty());
  EXPECT_TRUE(second.GetListeners().empty());
  view.SetPage(0, 10);
  view.SetRowSelected(firstRow->GetDisplayLine(), true);
  view.TakeInvalidatedCells();
  // The fan-out's refresh of the second order, as the document's rows run it.
  view.SaveSelection();
  // Stands between saving the selection and OnOrderRowRefreshed, the order in which the view
  // expects a change to arrive.
  secondRow->Refresh();
  view.OnOrderRowRefreshed();
  const std::vector<std::pair<int, int>> repainted = view.TakeInvalidatedCells();
  // Exactly one repaint, for the whole of the second row; the first order's row must not appear
  // although it has the same key.
  EXPECT_EQ(repainted, (std::vector<std::pair<int, int>>{{secondRow->GetDisplayLine(), -1}}));
  EXPECT_EQ(view.GetSelectedRowSet(), (std::set<int>{firstRow->GetDisplayLine()}));
}

} // namespace
} // namespace qel
