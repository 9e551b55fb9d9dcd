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
  bool operator==(const ListColumn &) const = default;
};

struct CellLook {
  ColorRef text = kDefaultColor;
  ColorRef back = kDefaultColor;
  bool bold = false;
  bool strike = false;
  int image = -1; // index into the list's image strip, -1 for none
  int indent = 0; // in image widths
  bool operator==(const CellLook &) const = default;
};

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
};

class ListSource {
public:
  virtual ~ListSource();

  virtual int RowCount() const = 0;
  virtual int ColumnCount() const { return static_cast<int>(Columns().size()); }
  virtual const std::vector<ListColumn> &Columns() const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  virtual CellLook CellLookOf(int /*row*/, int /*column*/) const { return {}; }

  // Drop-down editing: the entries offered for a cell, and the user's pick.
  // An edit the user cancels calls nothing.
  virtual std::vector<std::string> DropDownItems(int /*row*/, int /*column*/) { return {}; }
  virtual void OnDropDownEnd(int /*row*/, int /*column*/, const std::string & /*text*/) {}

  // The images the cells name: a resource id of a strip of square images.
  virtual int ImageStrip() const { return 0; }
  virtual int ImageSize() const { return 12; }

  // Trees: the visible items are the rows, in view order. The selection is
  // the source's (its rules send the notices), shown through the cells'
  // looks; the view only hands it the pointer's gestures.
  virtual bool IsTree() const { return false; }
  virtual TreeRowState TreeRowOf(int /*row*/) const { return {}; }
  virtual void OnExpanderClicked(int /*row*/) {}
  // A press on a row, then how it ended: a release (dragged false) or a move
  // past the drag distance (dragged true, with the press point).
  virtual void OnRowPress(int /*row*/, bool /*left*/, unsigned /*keys*/) {}
  virtual void OnRowRelease(int /*row*/, bool /*left*/, unsigned /*keys*/, bool /*dragged*/, int /*x*/, int /*y*/) {}
  virtual void OnRowDoubleClick(int /*row*/, int /*column*/, bool /*on_expander*/) {}
  // A key pressed in the list (the arrows move the caret and the selection).
  virtual void OnRowKey(int /*virtual_key*/, unsigned /*keys*/) {}
  // The tree's header: a click on a column (it sorts), a column's new width,
  // and the arrow a column shows (0 up, 1 down, -1 none).
  virtual void OnHeaderItemClick(int /*column*/) {}
  virtual void OnHeaderItemWidthChanged(int /*column*/, int /*width*/) {}
  virtual int SortArrowOf(int /*column*/) const { return -1; }
  // A selection rectangle from empty space: its start, the first move past
  // the drag distance, the rows it meets (first > last: none), the release
  // (drawn: a rectangle was shown) and Esc.
  virtual void OnBandStart(bool /*left*/, unsigned /*keys*/) {}
  virtual void OnBandFirstMove() {}
  virtual void OnBandRows(int /*first*/, int /*last*/) {}
  virtual void OnBandEnd(bool /*drawn*/) {}
  virtual void OnBandCancel() {}

  void AddViewer(ListSourceViewer *viewer);
  void RemoveViewer(ListSourceViewer *viewer);

protected:
  void NotifyReset();
  void NotifyRowsChanged(int first, int last);

private:
  std::vector<ListSourceViewer *> m_viewers;
};

} // namespace plat
