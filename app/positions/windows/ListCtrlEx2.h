#pragma once
// The list of the customer P/L windows: a report list that keeps its rows
// and cell texts itself, finds rows by a key text through an index (keys
// need not be unique: the Buys and Sells view keeps two rows per symbol),
// paints each row in its own text colour and sorts on a header click by the
// column's sort kind. The owner writes texts into it; the viewers ask for
// the cells they show. A text write that changes nothing repaints nothing,
// so a rebuild that rewrites unchanged figures costs no painting.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

// "(1,234.50)" -> "-1234.50", "1,000" -> "1000": the text a numeric sort
// reads its number from.
std::string StripNumberText(const std::string &text);

class CListCtrlEx2 : public CListCtrlEx {
public:
  // The list's default text colour.
  static constexpr plat::ColorRef kNoRowColor = 0xFFFFFFFF;
  // The one kind of search the list answers: a row's key, exactly.
  enum : uint32_t { kFindString = 0x0002 };
  struct FindInfo {
    uint32_t flags = kFindString;
    std::string text;
  };
  struct Row {
    std::string key;
    std::vector<std::string> cells; // one per column of the layout
    plat::ColorRef color = kNoRowColor;
    bool selected = false; // moves with its row when the list sorts
  };

  explicit CListCtrlEx2(plat::WindowServices &services, plat::WindowId parent = 0);
  ~CListCtrlEx2() override;

  // A new row at index (0 to the row count; the count appends) with the key,
  // an empty cell per layout column and the key in cell 0; its index, -1
  // when the index is outside the rows.
  int InsertRow(int index, const std::string &key);
  void DeleteRow(int index);
  void DeleteAllRows();
  // The first row after start (-1: from the top) whose key is the text;
  // -1 for none or for any other kind of search.
  int FindRow(const FindInfo &find, int start) const;
  int FindRow(const std::string &key, int start) const { return FindRow(FindInfo{kFindString, key}, start); }
  // Stores and repaints the cell only when its text changes.
  void SetCellText(int row, int column, const std::string &text);
  // "" outside the table.
  std::string GetCellText(int row, int column) const;
  void SetRowColor(int row, plat::ColorRef color);
  plat::ColorRef GetRowColor(int row) const;
  const std::string &GetRowKey(int row) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }

  // The sort kinds (one byte per column, 0 to 6; refused whole when an entry
  // is above 6); accepted, a header click sorts the rows.
  bool SetSortKinds(const std::vector<uint8_t> &kinds);
  // The list's background and the text colour of rows without one.
  void SetBkColor(plat::ColorRef color);
  void SetTextColor(plat::ColorRef color);
  plat::ColorRef GetBkColor() const { return m_backColor; }
  // Off, changes reach the viewers once, when it is turned on again.
  void SetRedraw(bool redraw);

  // A click on a caption: flips the direction on the sort column, else sorts
  // the new column ascending; the rows sort themselves, or the parent is
  // asked (0x8033) when it sorts.
  void OnHeaderClick(int column, int button = 0) override;
  // Kind 1 compares the texts byte by byte; any other kind the numbers the
  // texts start with (after StripNumberText; no number reads 0).
  static bool RowLess(const Row &a, const Row &b, int column, bool ascending, int kind);

  // ---- the rows the user chose (a click selects one row, Ctrl adds or
  // takes one away, Shift a range from the last clicked row)
  std::vector<int> GetSelectedRows() const;
  void SelectRow(int row, bool selected);
  void ClearSelection();
  // Told after the list took a click (the row and the column under the
  // release point), a right click (the row, the press point) or a double
  // click (the row, -1 outside the rows).
  std::function<void(int row, int column)> m_onClick;
  std::function<void(int row, int x, int y)> m_onRightClick;
  std::function<void(int row)> m_onDoubleClick;
  // The same double click with the column under it (the column's index in
  // the layout, -1 outside the columns); told after m_onDoubleClick.
  std::function<void(int row, int column)> m_onCellDoubleClick;

  // ---- ListSource
  int RowCount() const override { return GetRowCount(); }
  std::string CellText(int row, int column) const override { return GetCellText(row, column); }
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return m_backColor; }
  // ---- PrintableListView
  int PrintRowCount() const override { return GetRowCount(); }
  std::string PrintCellText(int row, int column) const override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;

  // The column at x pixels from the list's left edge (-1 past the last).
  int ColumnAtX(int x) const;

private:
  void ReindexFrom(int index);
  void Repaint();
  void RepaintRow(int row);

  std::vector<Row> m_rows;
  std::map<std::string, std::set<int>> m_index;
  plat::ColorRef m_backColor = plat::kDefaultColor;
  plat::ColorRef m_textColor = plat::kDefaultColor;
  bool m_redraw = true;
  bool m_pending = false;
  int m_anchor = -1;
  static const std::string kNoKey;
};

} // namespace qel
