#pragma once
// The list of the option, index and currency quote watches: a report list
// on its own background that keeps the user's selection (one row, or
// several with Ctrl and Shift), paints each row in its item-data colour,
// edits the first column's labels when the window allows it, and tells the
// window of double clicks and right clicks. The selection is cleared
// when a header click sorts the rows.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CQuoteWatchKindsList : public CListCtrlEx {
public:
  CQuoteWatchKindsList(plat::WindowServices &services, bool severalSelected);

  // Row changes that keep the selection in step with the rows.
  int InsertRow(int row, const std::string &text);
  void DeleteRow(int row);
  void DeleteAllItems() override;
  // The first row whose first column is the text, ignoring case; -1 for
  // none.
  int FindText(const std::string &text) const;

  std::vector<int> GetSelectedRows() const;
  // The first selected row from the top; -1 for none.
  int FirstSelected() const;
  void SelectRow(int row, bool selected);
  void ClearSelection();

  void SetBkColor(plat::ColorRef color);
  plat::ColorRef GetBkColor() const { return m_back; }

  // The window's answers: whether a label edit may begin on the row, and
  // the edit's end (text as typed; cancelled: the row's own text).
  std::function<bool(int row)> m_onBeginLabelEdit;
  std::function<void(int row, const std::string &text)> m_onEndLabelEdit;
  std::function<void(int row, int column)> m_onDoubleClick;
  std::function<void()> m_onRightClick;

  // ---- ListSource
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return m_back; }
  CellEditor CellEditorOf(int row, int column) const override;
  void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  // A right click let go on a row (not a drag) tells m_onRightClick.
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void OnHeaderClick(int column, int button = 0) override;

private:
  bool Inside(int row) const { return row >= 0 && row < GetItemCount(); }

  std::vector<char> m_selected;
  plat::ColorRef m_back = plat::kDefaultColor;
  bool m_several;
  int m_anchor = -1;
};

} // namespace qel
