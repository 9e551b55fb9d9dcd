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

  void AddViewer(ListSourceViewer *viewer);
  void RemoveViewer(ListSourceViewer *viewer);

protected:
  void NotifyReset();
  void NotifyRowsChanged(int first, int last);

private:
  std::vector<ListSourceViewer *> m_viewers;
};

} // namespace plat
