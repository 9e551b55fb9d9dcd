#pragma once
// The data behind a report list: rows of cells, each with its text and look.
// A window model implements one per list; the real host shows it through one
// table model for every list, tests read it directly. The source tells its
// viewers what changed; it never knows how it is drawn.
#include <string>
#include <vector>

#include "platform/ui/kernel/Geometry.h"

namespace plat {

enum class ColumnAlign { kLeft, kCenter, kRight };

struct ListColumn {
  std::string title;
  int width = 100; // pixels
  ColumnAlign align = ColumnAlign::kLeft;
  bool drop_down = false; // edited in place through a drop-down list
  // The caption's look in the header; the default colours are the header's.
  bool caption_bold = false;
  ColorRef caption_text = kDefaultColor;
  ColorRef caption_back = kDefaultColor;
  // The text of the column's filter edit under the caption (filter bar).
  std::string filter = {};
  bool operator==(const ListColumn &) const = default;
};

struct CellLook {
  ColorRef text = kDefaultColor;
  ColorRef back = kDefaultColor;
  bool bold = false;
  bool strike = false;
  int image = -1; // index into the list's image strip, -1 for none
  int indent = 0; // in image widths
  // Drawn over the list's own font, which keeps its face and size.
  bool italic = false;
  bool underline = false;
  bool operator==(const CellLook &) const = default;
};

// The look of a selected row in a list that draws its selection through
// its cells' looks (the system's highlight and highlight text).
constexpr ColorRef kSelectionBack = 0xD77800;
constexpr ColorRef kSelectionText = 0xFFFFFF;

// The header as a whole. A hidden column is one 0 pixels wide.
struct ListHeaderLook {
  // Display position -> column index; empty for the columns' own order.
  std::vector<int> order = {};
  int sort_column = -1; // the column that shows the sort arrow; -1 none
  bool sort_ascending = true;
  int lines = 1;                // caption text lines; captions wrap at word ends
  bool movable = false;         // columns can be dragged to another place
  bool filter_bar = false;      // a filter edit under each caption
  int filter_timeout_ms = 1000; // typing pause before the filter is reported
  bool check_boxes = false;     // rows show their state image as a check box
  // The widths are the view's own pixels (a list that shares out the width
  // it is given), not widths at the windows' dialog font that the view
  // scales to its own.
  bool view_pixels = false;
  // The rows are drawn without grid lines between their cells (the host
  // draws them otherwise).
  bool hide_grid = false;
  bool operator==(const ListHeaderLook &) const = default;
};

// What the user did to the list's header or rows, as the host reports it.
struct ListEvent {
  enum Kind {
    kHeaderClick,   // left click on a caption: column
    kOrderChanged,  // a column was dragged to another place: order
    kWidthChanged,  // a column's edge was dragged (or the host sized it): column, value = width
    kTrackEnd,      // the header let go of the mouse (end of a drag or a resize)
    kFilterChanged, // the filter edit's text after the time-out: column, text
    kMenuCommand,   // a header menu entry: column, value = command id
    kStateClick,    // a click on a row's check box: row
    kVScroll,       // before the rows scroll by the scroll bar
    kMouseWheel,    // before the rows scroll by the wheel
  };
  Kind kind = kHeaderClick;
  int column = -1;
  int row = -1;
  int value = 0;
  std::vector<int> order = {};
  std::string text = {};
};

// A header context menu entry; id 0 is a separator.
struct ListMenuItem {
  int id = 0;
  std::string label;
  bool operator==(const ListMenuItem &) const = default;
};

// Check-box state images of a row.
enum : int { kStateNone = 0, kStateUnchecked = 1, kStateChecked = 2 };

// Row colours taken from a row's item data. Mode 0: the data is the row's
// background (blue rows get cyan text, purple rows white); mode 1: the data
// is the text colour, and the separator value paints the row in `separator`;
// any other mode leaves the row to the list.
constexpr ColorRef kSeparatorRowData = 0xC7C7C7;
CellLook RowLookFromItemData(int color_mode, ColorRef item_data, ColorRef separator);

// A row of a tree shown as a list: its depth and its expander.
struct TreeRowState {
  int level = 0;         // 0 for a top-level item
  bool expander = false; // the item has children
  bool expanded = false;
  bool operator==(const TreeRowState &) const = default;
};

class ListSourceViewer {
public:
  virtual ~ListSourceViewer() = default;
  // The row count or everything changed.
  virtual void OnListReset() = 0;
  // Cells of rows first..last (inclusive) changed; the row count did not.
  virtual void OnRowsChanged(int first, int last) = 0;
  // The header's look or arrangement changed (widths, alignment, captions,
  // filters, sort arrow), not the rows; a viewer that cannot tell resets.
  virtual void OnHeaderChanged() { OnListReset(); }
};

class ListSource {
public:
  virtual ~ListSource();

  virtual int RowCount() const = 0;
  virtual int ColumnCount() const { return static_cast<int>(Columns().size()); }
  virtual const std::vector<ListColumn> &Columns() const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  virtual CellLook CellLookOf(int /*row*/, int /*column*/) const { return {}; }
  // The list's own background, behind the cells and below the last row;
  // kDefaultColor: the platform's. A change is told as a reset.
  virtual ColorRef BackColor() const { return kDefaultColor; }

  // Drop-down editing: the entries offered for a cell, and the user's pick.
  // An edit the user cancels calls nothing.
  virtual std::vector<std::string> DropDownItems(int /*row*/, int /*column*/) { return {}; }
  virtual void OnDropDownEnd(int /*row*/, int /*column*/, const std::string & /*text*/) {}

  // In-place editing of any cell: which editor a click opens (a drop-down
  // column's is the drop-down above), the characters an edit field takes
  // (empty: all) and its limit (0: none).
  struct CellEditor {
    enum class Kind { kNone, kEdit, kDropDown };
    Kind kind = Kind::kNone;
    std::string valid_chars;
    int limit = 0;
  };
  virtual CellEditor CellEditorOf(int /*row*/, int column) const {
    const auto &columns = Columns();
    const bool drop_down = column >= 0 && column < static_cast<int>(columns.size()) && columns[column].drop_down;
    return {drop_down ? CellEditor::Kind::kDropDown : CellEditor::Kind::kNone, {}, 0};
  }
  // An edit field opens on the cell; the text it starts with.
  virtual std::string OnCellEditBegin(int row, int column) { return CellText(row, column); }
  // The edit field closed: the text it held, and whether the user pressed
  // Esc (the source then keeps the starting text).
  virtual void OnCellEditEnd(int /*row*/, int /*column*/, const std::string & /*text*/, bool /*cancelled*/) {}

  // The images the cells name: a resource id of a strip of square images.
  virtual int ImageStrip() const { return 0; }
  virtual int ImageSize() const { return 12; }

  // The header's arrangement, sort arrow, caption lines and filter bar.
  virtual ListHeaderLook HeaderLook() const { return {}; }
  // The entries of the header's context menu; empty for none.
  virtual std::vector<ListMenuItem> HeaderMenu() const { return {}; }
  // kStateNone, kStateUnchecked or kStateChecked (with check_boxes).
  virtual int RowStateImage(int /*row*/) const { return kStateNone; }
  // The user's actions on the header and rows.
  virtual void OnListEvent(const ListEvent & /*event*/) {}

  // Trees: the visible items are the rows, in view order. The selection is
  // the source's (its rules send the notices), shown through the cells'
  // looks; the view only hands it the pointer's gestures.
  virtual bool IsTree() const { return false; }
  // The source draws its selection and caret through its cells' looks, so
  // the view shows no current row or selection of its own (a second
  // highlight that disagrees with the source's); trees always do.
  virtual bool DrawsOwnSelection() const { return IsTree(); }
  virtual TreeRowState TreeRowOf(int /*row*/) const { return {}; }
  virtual void OnExpanderClicked(int /*row*/) {}
  // A press on a row, then how it ended: a release (dragged false) or a move
  // past the drag distance (dragged true, with the press point).
  virtual void OnRowPress(int /*row*/, bool /*left*/, unsigned /*keys*/) {}
  // The same press with the column it hit; a source that needs no column
  // hears it as the row's press.
  virtual void OnCellPress(int row, int /*column*/, bool left, unsigned keys) { OnRowPress(row, left, keys); }
  virtual void OnRowRelease(int /*row*/, bool /*left*/, unsigned /*keys*/, bool /*dragged*/, int /*x*/, int /*y*/) {}
  // A press that went on as a drag was let go: the row under the pointer
  // (-1 between or past the rows); inside false when it was let go outside
  // the list.
  virtual void OnRowDrop(int /*row*/, bool /*inside*/) {}
  virtual void OnRowDoubleClick(int /*row*/, int /*column*/, bool /*on_expander*/) {}
  // A key pressed in the list (the arrows move the caret and the selection).
  virtual void OnRowKey(int /*virtual_key*/, unsigned /*keys*/) {}
  // A selection rectangle from empty space: its start, the first move past
  // the drag distance, the rows it meets (first > last: none), the release
  // (drawn: a rectangle was shown) and Esc.
  virtual void OnBandStart(bool /*left*/, unsigned /*keys*/) {}
  virtual void OnBandFirstMove() {}
  virtual void OnBandRows(int /*first*/, int /*last*/) {}
  virtual void OnBandEnd(bool /*drawn*/) {}
  virtual void OnBandCancel() {}
  // The rows the view shows: the row at the top and how many rows fit in
  // its height; told when the rows scrolled or the view changed size.
  virtual void OnPageShown(int /*top*/, int /*rowsPerPage*/) {}
  // The tip of a row, asked only when the pointer rests on it; empty for
  // none.
  virtual std::string RowToolTip(int /*row*/) { return {}; }

  void AddViewer(ListSourceViewer *viewer);
  void RemoveViewer(ListSourceViewer *viewer);

protected:
  void NotifyReset();
  void NotifyRowsChanged(int first, int last);
  void NotifyHeaderChanged();

private:
  std::vector<ListSourceViewer *> m_viewers;
};

} // namespace plat
