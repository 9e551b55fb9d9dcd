#pragma once
// The tree list: a hierarchy of rows with several columns (the order-list
// analysis window shows a list's items and their child rows this way). Three
// classes that work as one:
// - CTreeHeaderCtrlEx: the column header with the sort arrow's image;
// - CTreeCtrlEx: the tree with a record per item (a text per column, bold,
//   colour, the owner's user data); it paints its cells itself, sorts every
//   level by a typed column and has the multi-selection rules of
//   plat::TreeSelection. It is its own ListSource: the visible items are the
//   rows;
// - CTreeFrameEx: holds header, tree and the horizontal scroll bar, scrolls
//   header and cells sideways together, sorts on a header click and passes
//   the tree's notices and clicks to the owning window.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/controls/ListCtrlPrint.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/controls/TreeControl.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class ColumnLayout;
using plat::ColorRef;
using plat::TreeItem;

// Messages posted to the owning window, wParam and lParam the frame's id.
enum : uint32_t {
  kTreeDoubleClickMessage = 0x8032,
  kTreeRightClickMessage = 0x803E,
};

// Column types: how a column's texts compare when sorting.
enum : uint8_t {
  kTreeTypeText = 0,
  kTreeTypeTextNoCase = 1,
  kTreeTypeWhole = 2,
  kTreeTypeDecimal = 5,
  kTreeTypeNatural = 255, // a column the type table does not cover
};

// Header item formats (the header's format bits).
enum : int { kTreeAlignLeft = plat::kHdfLeft, kTreeAlignRight = plat::kHdfRight, kTreeAlignCenter = plat::kHdfCenter };

struct TreeItemData {
  std::map<int, std::string> texts;
  void *user = nullptr; // the owner's; the tree only hands it back
  int bold = 0;
  ColorRef color = 0; // the window-text colour at creation

  void SetText(int column, std::string text) { texts[column] = std::move(text); }
  const std::string &GetText(int column) const;
};

class CTreeHeaderCtrlEx {
public:
  int InsertItem(int index, const std::string &caption, int format, int width);
  int GetItemCount() const { return m_items.GetItemCount(); }
  // Null when the index is out of range.
  const plat::ListHeaderItem *GetItem(int index) const { return m_items.GetItem(index); }
  int GetItemWidth(int index) const;
  bool SetItemWidth(int index, int width);
  // Image 0 the up arrow, 1 the down arrow, -1 none.
  void SetColumnImage(int column, int image);
  int GetColumnImage(int column) const;
  // A column's new title; false for no such column.
  bool SetItemCaption(int index, const std::string &caption);
  // The items as the column layout reads them.
  const plat::ListHeader &Items() const { return m_items; }

private:
  plat::ListHeader m_items;
  std::map<int, int> m_images;
};

// A notice as the owning window receives it (WM_NOTIFY): the header, then the
// old and the new item with their user data, and the press point of a drag.
struct NmTreeViewEx {
  plat::NotifyHeader hdr;
  int action = 0;
  TreeItem item_old = plat::kNoTreeItem;
  void *user_old = nullptr;
  TreeItem item_new = plat::kNoTreeItem;
  void *user_new = nullptr;
  int x = 0;
  int y = 0;
};

// One painted cell of a visible row.
struct TreePaintCell {
  int row = 0;
  int column = 0;
  std::string text = {}; // as drawn: cut with "..." when too wide
  int left = 0;          // the cell's left edge, before the tree's offset
  int width = 0;         // the width the text was fitted to
  plat::ColumnAlign align = plat::ColumnAlign::kLeft;
  bool bold = false;
  bool selected = false;
  ColorRef text_color = 0;
  ColorRef back = 0;
  bool operator==(const TreePaintCell &) const = default;
};

class CTreeCtrlEx : public plat::ListSource, public PrintableListView, private plat::TreeNoticeSink {
public:
  static constexpr ColorRef kTreeBack = 0xE1FFFF; // light yellow
  static constexpr ColorRef kWindowText = 0x000000;
  static constexpr ColorRef kHighlight = plat::kSelectionBack;
  static constexpr ColorRef kHighlightText = plat::kSelectionText;
  // The text's width in pixels in the normal or bold font.
  using Measure = std::function<int(const std::string &text, bool bold)>;

  CTreeCtrlEx();
  ~CTreeCtrlEx() override;

  CTreeHeaderCtrlEx m_header;
  int m_nOffset = 0; // horizontal scroll offset, 0 or negative
  int m_nSortColumn = 0;
  ColumnLayout *m_pLayout = nullptr; // the owner's
  int m_nIndent = 19;                // pixels per level

  // Notices go here (the frame, which passes them on); the answer is the
  // owner's.
  std::function<intptr_t(const plat::TreeNotice &)> m_noticeTarget;
  // Posts a message to the owning window (the frame sets it).
  std::function<void(uint32_t message)> m_post;
  // Where the last right click on a row was let go, in the list's pixels:
  // the owner opens its menu there.
  int m_rightClickX = 0;
  int m_rightClickY = 0;
  // The header's clicks and width changes go to the frame.
  std::function<void(int column)> m_headerClick;
  std::function<void(int column, int width)> m_headerWidth;

  // ---- Columns.
  int CreateColumns();
  int InsertColumn(int index, const std::string &caption, int format, int width);
  void RecalcTotalWidth();
  int GetColumnCount() const { return m_columnCount; }
  int GetTotalWidth() const { return m_totalWidth; }
  // One type byte per column, as many as the owner has columns.
  bool SetColumnTypes(std::vector<uint8_t> types);

  // ---- Sorting: column -1 for the current sort column; parent none for
  // the top level.
  void SortChildren(int column, bool ascending, TreeItem parent);
  struct SortParam {
    uint8_t type = kTreeTypeNatural;
    int column = 0;
    bool ascending = true;
  };
  SortParam SortParamFor(int column, bool ascending) const;
  // Sorts one parent's children, leaving the layout's keys alone.
  void SortLevel(const SortParam &param, TreeItem parent);
  // Three-way: negative, 0 for equal values, positive; negated descending.
  static int CompareItems(const TreeItemData &a, const TreeItemData &b, const SortParam &param);
  static int CompareTexts(std::string_view a, std::string_view b, uint8_t type);

  // ---- Items.
  TreeItem InsertItem(const std::string &text, TreeItem parent = plat::kNoTreeItem);
  int SetItemText(TreeItem item, int column, const std::string &text);
  int SetItemBold(TreeItem item);
  int SetItemColor(TreeItem item, ColorRef color);
  std::string GetItemColumnText(TreeItem item, int column) const;
  TreeItem GetNthRootItem(int n) const;
  std::string GetRootItemColumnText(int n, int column) const;
  void *GetItemUserData(TreeItem item) const;
  TreeItemData *GetItemData(TreeItem item);
  int DeleteItem(TreeItem item);
  void DeleteAllItems();
  void ExpandAll();
  void CollapseAll();
  // Collapses or expands one item (the platform's expand button).
  bool Expand(TreeItem item, bool expand);

  // ---- Selection (multi-selection while m_bMultiSelect).
  plat::TreeControl &Tree() { return m_tree; }
  const plat::TreeControl &Tree() const { return m_tree; }
  plat::TreeSelection &Selection() { return m_selection; }
  int SelectItem(TreeItem item, unsigned state, unsigned mask) { return m_selection.SelectItem(item, state, mask); }
  int SelectAll(bool select) {
    m_selection.SelectAll(select);
    return 0;
  }
  void SelectRange(TreeItem first, TreeItem last, bool clear_others) {
    m_selection.SelectRange(first, last, clear_others);
  }
  void ClearSelectionExcept(TreeItem item) { m_selection.ClearSelectionExcept(item); }
  int SetChildrenSelection(TreeItem parent, bool select, bool recurse) {
    return m_selection.SetChildrenSelection(parent, select, recurse) ? 1 : 0;
  }
  TreeItem GetFirstSelectedItem() const { return m_selection.GetFirstSelectedItem(); }
  TreeItem GetNextSelectedItem(TreeItem item) const { return m_selection.GetNextSelectedItem(item); }
  int GetSelectedCount() const { return m_selection.GetSelectedCount(); }

  // ---- Painting: the cells of rows first .. first + count - 1 (at most the
  // visible count + 1), as the tree draws them.
  std::vector<TreePaintCell> PaintRows(int first, int count, const Measure &measure) const;
  // The text as drawn in a cell of available width: characters go from the
  // end until it fits in width - 8, then one more, and "..." is appended.
  static std::string DrawCellText(const std::string &text, int available, const Measure &measure, bool bold = false);
  int TextLeft(int level) const;

  // ---- ListSource: the visible items as rows.
  int RowCount() const override;
  const std::vector<plat::ListColumn> &Columns() const override { return m_listColumns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  bool IsTree() const override { return true; }
  plat::TreeRowState TreeRowOf(int row) const override;
  void OnExpanderClicked(int row) override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  void OnRowDoubleClick(int row, int column, bool on_expander) override;
  void OnBandStart(bool left, unsigned keys) override { m_selection.BandStart(left, keys); }
  void OnBandFirstMove() override { m_selection.BandFirstMove(); }
  void OnBandRows(int first, int last) override { m_selection.SelectInRows(first, last); }
  void OnBandEnd(bool drawn) override { m_selection.BandEnd(drawn); }
  void OnBandCancel() override { m_selection.BandCancel(); }
  void OnRowKey(int virtual_key, unsigned keys) override;
  // The header: the arrow of the column that has one; clicks and widths go
  // to the frame.
  plat::ListHeaderLook HeaderLook() const override;
  void OnListEvent(const plat::ListEvent &event) override;

  // ---- Printing: the header's columns and the rows the tree shows.
  std::vector<PrintableListView::Column> PrintColumns() const override;
  int PrintRowCount() const override { return RowCount(); }
  std::string PrintCellText(int row, int column) const override { return CellText(row, column); }

  TreeItem ItemAtRow(int row) const;
  int RowOfItem(TreeItem item) const;
  // The rows are rebuilt after items, order or expansion change; callers
  // that change the tree directly call this.
  void RowsChanged();
  // The header's arrow or widths changed.
  void HeaderChanged() { NotifyHeaderChanged(); }

private:
  intptr_t OnTreeNotice(const plat::TreeNotice &notice) override;
  const TreeItemData *Record(TreeItem item) const {
    return item < m_itemData.size() ? m_itemData[item].get() : nullptr;
  }
  void BuildRows() const;
  void SyncListColumns();

  plat::TreeControl m_tree;
  plat::TreeSelection m_selection{m_tree, *this};
  // The records by item handle (handles are small and dense).
  std::vector<std::unique_ptr<TreeItemData>> m_itemData;
  std::vector<uint8_t> m_types;
  int m_columnCount = 0;
  int m_totalWidth = 0;
  std::vector<plat::ListColumn> m_listColumns;
  mutable std::vector<plat::TreeRowInfo> m_rows;
  mutable std::vector<int> m_rowOf; // by item, -1 for a hidden item
  mutable bool m_rowsStale = true;
};

// The horizontal scroll bar's state.
struct TreeScrollBar {
  int range = 0; // 0 .. range
  int pos = 0;
  bool enabled = false;
  bool visible = false;
};

// Scroll bar requests.
enum : int {
  kSbLineLeft = 0,
  kSbLineRight = 1,
  kSbPageLeft = 2,
  kSbPageRight = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbLeft = 6,
  kSbRight = 7,
  kSbEndScroll = 8,
};

class CTreeFrameEx {
public:
  static constexpr int kHeaderId = 370;
  static constexpr int kTreeId = 373;
  static constexpr int kScrollBarId = 377;

  CTreeFrameEx();

  // The owning window: notices are sent and clicks posted to it under id.
  void Attach(plat::MessageLoop *loop, plat::WindowId parent, int id);
  // Sizes of the frame's parts, for the sideways scrolling.
  void SetGeometry(int frame_width, int frame_height, int header_height, int scroll_height, int tree_client_width);

  CTreeCtrlEx m_tree;
  TreeScrollBar m_scroll;
  int m_headerLeft = 0;
  int m_headerWidth = 0;

  void OnHeaderItemClick(int column);
  void OnHeaderItemWidthChanged(int column, int width);
  void SortRecursive(int column, bool ascending, TreeItem item);
  void UpdateHScroll();
  void OnHScroll(int request, int thumb_pos);

private:
  intptr_t Forward(const plat::TreeNotice &notice);
  void Post(uint32_t message);
  int HeaderWidthFor() const;

  plat::MessageLoop *m_loop = nullptr;
  plat::WindowId m_parent = 0;
  int m_id = 0;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
  int m_headerHeight = 0;
  int m_scrollHeight = 17;
  int m_treeClientWidth = 0;
};

} // namespace qel
