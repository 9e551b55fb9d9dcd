/*
 * Adds a selection to the base list as one flag per row, plus an anchor row from which a Shift
 * press extends. Rows must be added and removed through InsertRow(), DeleteRow() and
 * DeleteAllItems(), because the flags are indexed by row number without a size check. Presses
 * change the flags, CellLookOf() paints from them, and edits, double clicks and right clicks go to
 * callbacks the window may set. The flags belong to positions, not items, so a header click clears
 * them before the rows are sorted.
 */
#include "app/marketdata/windows/QuoteWatchKindsList.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/controls/TreeSelection.h"

namespace qel {

namespace {

bool QuoteWatchKindsListSameText(const std::string &a, const std::string &b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has. The casts
  // keep negative char values away from tolower, where they would be undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

CQuoteWatchKindsList::CQuoteWatchKindsList(plat::WindowServices &services, bool severalSelected)
    : CListCtrlEx(services), m_several(severalSelected) {
  m_nColorMode = 1;
}

int CQuoteWatchKindsList::InsertRow(int row, const std::string &text) {
  // The flag goes in at the index InsertItem() returns, which need not be the row asked for; a
  // negative result adds no flag.
  const int at = InsertItem(row, text);
  if (at >= 0)
    m_selected.insert(m_selected.begin() + at, 0);
  return at;
}

void CQuoteWatchKindsList::DeleteRow(int row) {
  if (!Inside(row))
    return;
  DeleteItem(row);
  m_selected.erase(m_selected.begin() + row);
  // With three rows and the anchor on row 2, a deletion leaves two rows, so the anchor is past the
  // end and is dropped.
  if (m_anchor >= GetItemCount())
    m_anchor = -1;
}

void CQuoteWatchKindsList::DeleteAllItems() {
  CListCtrlEx::DeleteAllItems();
  m_selected.clear();
  m_anchor = -1;
}

int CQuoteWatchKindsList::FindText(const std::string &text) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (QuoteWatchKindsListSameText(GetItemText(row, 0), text))
      return row;
  return -1;
}

std::vector<int> CQuoteWatchKindsList::GetSelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (m_selected[static_cast<size_t>(row)])
      rows.push_back(row);
  return rows;
}

int CQuoteWatchKindsList::FirstSelected() const {
  const std::vector<int> rows = GetSelectedRows();
  return rows.empty() ? -1 : rows.front();
}

void CQuoteWatchKindsList::SelectRow(int row, bool selected) {
  // A row already in the wanted state returns early, which saves a repaint and leaves the focus
  // where it was.
  if (!Inside(row) || (m_selected[static_cast<size_t>(row)] != 0) == selected)
    return;
  m_selected[static_cast<size_t>(row)] = selected ? 1 : 0;
  if (selected)
    m_nFocusedItem = row;
  Invalidate();
}

void CQuoteWatchKindsList::ClearSelection() {
  if (std::find(m_selected.begin(), m_selected.end(), 1) == m_selected.end())
    return;
  std::fill(m_selected.begin(), m_selected.end(), 0);
  Invalidate();
}

void CQuoteWatchKindsList::SetBkColor(plat::ColorRef color) {
  m_back = color;
  Invalidate();
}

plat::CellLook CQuoteWatchKindsList::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  // A cell with its own background keeps it over the list's; selection is applied last and
  // overrides both text and background.
  if (look.back == plat::kDefaultColor)
    look.back = m_back;
  if (Inside(row) && m_selected[static_cast<size_t>(row)]) {
    look.text = plat::kSelectionText;
    look.back = plat::kSelectionBack;
  }
  return look;
}

CQuoteWatchKindsList::CellEditor CQuoteWatchKindsList::CellEditorOf(int row, int column) const {
  // A missing m_onBeginLabelEdit allows the edit; the callback is asked last, only for the first
  // column of an existing row.
  if (!m_bEditLabels || column != 0 || !Inside(row) || (m_onBeginLabelEdit && !m_onBeginLabelEdit(row)))
    return {};
  // The edit's room: 63 characters, as the watches read a typed symbol.
  return {CellEditor::Kind::kEdit, {}, 63};
}

void CQuoteWatchKindsList::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  if (column != 0 || !Inside(row) || !m_onEndLabelEdit)
    return;
  // The callback also runs after a cancelled edit, with the row's unchanged text, so it cannot
  // tell a cancel from an edit that changed nothing.
  m_onEndLabelEdit(row, cancelled ? GetItemText(row, 0) : text);
}

void CQuoteWatchKindsList::OnRowPress(int row, bool left, unsigned keys) {
  if (!Inside(row))
    return;
  m_nFocusedItem = row;
  if (!left) {
    // A right click keeps a selection it lands in.
    if (!m_selected[static_cast<size_t>(row)]) {
      ClearSelection();
      SelectRow(row, true);
      m_anchor = row;
    }
    return;
  }
  // With the anchor on row 2, Shift on row 5 selects 2 to 5. The anchor stays, so Shift on row 3
  // next selects 2 to 3. Holding Ctrl as well keeps the earlier selection. Without an anchor the
  // press is handled as a Ctrl or plain one below.
  if (m_several && (keys & plat::kMkShift) && Inside(m_anchor)) {
    if (!(keys & plat::kMkControl))
      ClearSelection();
    for (int each = std::min(m_anchor, row); each <= std::max(m_anchor, row); ++each)
      SelectRow(each, true);
    return;
  }
  if (m_several && (keys & plat::kMkControl)) {
    SelectRow(row, !m_selected[static_cast<size_t>(row)]);
    m_anchor = row;
    return;
  }
  // In a single-selection list every left press ends here, whatever keys are held.
  ClearSelection();
  SelectRow(row, true);
  m_anchor = row;
}

void CQuoteWatchKindsList::OnRowRelease(int /*row*/, bool left, unsigned /*keys*/, bool dragged, int /*x*/, int /*y*/) {
  // The press has already settled the selection, so the callback finds the clicked row selected.
  if (!left && !dragged && m_onRightClick)
    m_onRightClick();
}

void CQuoteWatchKindsList::OnRowDoubleClick(int row, int column, bool /*onExpander*/) {
  if (m_onDoubleClick)
    m_onDoubleClick(row, column);
}

void CQuoteWatchKindsList::OnHeaderClick(int column, int button) {
  // The sort moves the rows under the selection: it starts again.
  ClearSelection();
  m_anchor = -1;
  CListCtrlEx::OnHeaderClick(column, button);
}

} // namespace qel
