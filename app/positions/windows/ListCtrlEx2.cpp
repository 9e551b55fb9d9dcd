/*
 * Stores the rows of a list in m_rows beside m_index, a map from a row's key to the set of row
 * numbers that carry it. Inserting, deleting and sorting move rows, so those paths bring the index
 * back in step before FindRow can rely on it. Changes to texts, colours and selection end in
 * Repaint or RepaintRow, which notify the viewers at once or, with redraw off, leave one pending
 * reset for SetRedraw. A header click sorts here through RowLess or hands the request to the
 * parent window. Presses change the selection, while releases and double clicks only call the
 * owner's callbacks.
 */
#include "app/positions/windows/ListCtrlEx2.h"

#include <algorithm>
#include <cstdlib>

#include "app/ui/controls/ListSort.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/TreeSelection.h"

namespace qel {

// Lives as long as the program because GetRowKey and RowLess hand out references to it for rows or
// cells that do not exist.
const std::string CListCtrlEx2::kNoKey;

// Only a parenthesis at the very front gives the minus sign; a minus already in the text is kept,
// so "-1,000" becomes "-1000".
std::string StripNumberText(const std::string &text) {
  std::string out;
  out.reserve(text.size() + 1);
  if (!text.empty() && text.front() == '(')
    out += '-';
  for (const char c : text)
    if (c != ',' && c != '(' && c != ')')
      out += c;
  return out;
}

CListCtrlEx2::CListCtrlEx2(plat::WindowServices &services, plat::WindowId parent) : CListCtrlEx(services, parent) {}

CListCtrlEx2::~CListCtrlEx2() = default;

// Expects the entries below index to be right already. With keys A, B, A and row 0 deleted, the
// old numbers 0, 1 and 2 all go, then B gets 0 and A gets 1.
void CListCtrlEx2::ReindexFrom(int index) {
  for (auto &[key, rows] : m_index) {
    for (auto it = rows.lower_bound(index); it != rows.end();)
      it = rows.erase(it);
  }
  for (int row = index; row < GetRowCount(); ++row)
    m_index[m_rows[static_cast<size_t>(row)].key].insert(row);
  // Keys left without rows are dropped, so the map does not grow with keys that are gone.
  for (auto it = m_index.begin(); it != m_index.end();)
    it = it->second.empty() ? m_index.erase(it) : std::next(it);
}

int CListCtrlEx2::InsertRow(int index, const std::string &key) {
  if (index < 0 || index > GetRowCount())
    return -1;
  Row row;
  row.key = key;
  // At least one cell is made even when the layout has no columns, since the key is written to
  // cell 0 next.
  row.cells.assign(static_cast<size_t>(std::max(GetColumnCount(), 1)), std::string());
  row.cells[0] = key;
  // The row goes in before the index is touched: the append test and ReindexFrom both count the
  // new row.
  m_rows.insert(m_rows.begin() + index, std::move(row));
  // Only the rows behind move: an append re-indexes nothing but itself.
  if (index + 1 == GetRowCount())
    m_index[key].insert(index);
  else
    ReindexFrom(index);
  Repaint();
  return index;
}

void CListCtrlEx2::DeleteRow(int index) {
  if (index < 0 || index >= GetRowCount())
    return;
  m_rows.erase(m_rows.begin() + index);
  ReindexFrom(index);
  Repaint();
}

void CListCtrlEx2::DeleteAllRows() {
  m_rows.clear();
  m_index.clear();
  Repaint();
}

int CListCtrlEx2::FindRow(const FindInfo &find, int start) const {
  if (find.flags != kFindString)
    return -1;
  const auto found = m_index.find(find.text);
  if (found == m_index.end())
    return -1;
  // The search is strictly after start, so passing the last hit back walks through duplicates:
  // with a key on rows 2 and 5, start -1 gives 2, 2 gives 5 and 5 gives -1.
  const auto row = found->second.upper_bound(start);
  return row == found->second.end() ? -1 : *row;
}

void CListCtrlEx2::SetCellText(int row, int column, const std::string &text) {
  if (row < 0 || row >= GetRowCount() || column < 0)
    return;
  auto &cells = m_rows[static_cast<size_t>(row)].cells;
  // A column past the row's cells widens the row: writing column 6 of a row with 4 cells leaves it
  // with 7, the new ones empty. Writing column 0 changes the text shown but not the key that
  // FindRow uses.
  if (column >= static_cast<int>(cells.size()))
    cells.resize(static_cast<size_t>(column) + 1);
  std::string &cell = cells[static_cast<size_t>(column)];
  if (cell == text)
    return;
  cell = text;
  RepaintRow(row);
}

std::string CListCtrlEx2::GetCellText(int row, int column) const {
  if (row < 0 || row >= GetRowCount() || column < 0)
    return {};
  const auto &cells = m_rows[static_cast<size_t>(row)].cells;
  return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : std::string();
}

void CListCtrlEx2::SetRowColor(int row, plat::ColorRef color) {
  if (row < 0 || row >= GetRowCount() || m_rows[static_cast<size_t>(row)].color == color)
    return;
  m_rows[static_cast<size_t>(row)].color = color;
  RepaintRow(row);
}

plat::ColorRef CListCtrlEx2::GetRowColor(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].color : kNoRowColor;
}

// The reference points into m_rows, so a caller that inserts, deletes or sorts afterwards needs
// its own copy.
const std::string &CListCtrlEx2::GetRowKey(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].key : kNoKey;
}

bool CListCtrlEx2::SetSortKinds(const std::vector<uint8_t> &kinds) {
  // Refused kinds leave m_bSortable as it was.
  if (!SetColumnTypes(kinds))
    return false;
  m_bSortable = true;
  return true;
}

void CListCtrlEx2::SetBkColor(plat::ColorRef color) {
  if (m_backColor == color)
    return;
  m_backColor = color;
  Repaint();
}

void CListCtrlEx2::SetTextColor(plat::ColorRef color) {
  if (m_textColor == color)
    return;
  m_textColor = color;
  Repaint();
}

void CListCtrlEx2::SetRedraw(bool redraw) {
  m_redraw = redraw;
  CListCtrlEx::SetRedraw(redraw);
  if (redraw && m_pending) {
    m_pending = false;
    NotifyReset();
  }
}

void CListCtrlEx2::Repaint() {
  if (m_redraw)
    NotifyReset();
  else
    m_pending = true;
}

// With redraw off the row number is not kept; the change is covered by the full reset that
// SetRedraw sends later.
void CListCtrlEx2::RepaintRow(int row) {
  if (m_redraw)
    NotifyRowsChanged(row, row);
  else
    m_pending = true;
}

// Descending swaps the comparison instead of negating it, so equal rows are not less in either
// direction, which the standard sort requires. A row too short for the column compares as empty
// text. As numbers, "(1,200)" reads -1200 and comes before "15" when ascending.
bool CListCtrlEx2::RowLess(const Row &a, const Row &b, int column, bool ascending, int kind) {
  const auto cell = [column](const Row &row) -> const std::string & {
    return column >= 0 && column < static_cast<int>(row.cells.size()) ? row.cells[static_cast<size_t>(column)] : kNoKey;
  };
  if (kind == kSortTextNoCase) {
    const int c = cell(a).compare(cell(b));
    return ascending ? c < 0 : c > 0;
  }
  const double x = std::strtod(StripNumberText(cell(a)).c_str(), nullptr);
  const double y = std::strtod(StripNumberText(cell(b)).c_str(), nullptr);
  return ascending ? x < y : x > y;
}

void CListCtrlEx2::OnHeaderClick(int column, int button) {
  if (button != 0 || (!m_bSortable && !m_bParentSorts) || IsSorting())
    return;
  if (column < 0 || column >= GetColumnCount())
    return;
  // Repeated clicks on one column alternate 1, 0, 1; moving to another column starts at 1 again.
  m_bSortAscending = column == m_nSortColumn ? (m_bSortAscending ? 0 : 1) : 1;
  m_nSortColumn = column;
  if (m_pLayout) {
    m_pLayout->m_nSortColumn[0] = column;
    m_pLayout->m_bSortAscending[0] = m_bSortAscending != 0;
  }
  const bool ascending = m_bSortAscending != 0;
  if (m_bSortable) {
    // A column without a kind (the sell-quantity limit of the detail list)
    // sorts by its number.
    const int kind = column < static_cast<int>(m_pColumnTypes.size()) ? m_pColumnTypes[static_cast<size_t>(column)]
                                                                      : static_cast<int>(kSortDecimal);
    const auto less = [&](const Row &a, const Row &b) { return RowLess(a, b, column, ascending, kind); };
    // A rebuild re-sorts rows mostly in order already: those keep their
    // places and their index.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), less)) {
      // Rows with equal cells keep their current order, so sorting by one column and then another
      // leaves the first order within ties.
      std::stable_sort(m_rows.begin(), m_rows.end(), less);
      ReindexFrom(0);
    }
  } else {
    // Reached only when the list has no sort kinds of its own; the message carries the column and
    // 1 for ascending, 0 for descending.
    plat::MessageLoop *loop = Services().loop();
    if (loop && ParentWindow() != 0)
      loop->PostMessage(ParentWindow(), kWmOwnerSort, static_cast<plat::WParam>(column), ascending ? 1 : 0);
  }
  Repaint();
}

plat::CellLook CListCtrlEx2::CellLookOf(int row, int /*column*/) const {
  plat::CellLook look;
  // Without custom draw neither the row colours nor the selection colours are applied here.
  if (!m_bCustomDraw)
    return look;
  const plat::ColorRef color = GetRowColor(row);
  look.text = color != kNoRowColor ? color : m_textColor;
  look.back = m_backColor;
  if (row >= 0 && row < GetRowCount() && m_rows[static_cast<size_t>(row)].selected) {
    look.text = plat::kSelectionText;
    look.back = plat::kSelectionBack;
  }
  return look;
}

std::vector<int> CListCtrlEx2::GetSelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetRowCount(); ++row)
    if (m_rows[static_cast<size_t>(row)].selected)
      rows.push_back(row);
  return rows;
}

void CListCtrlEx2::SelectRow(int row, bool selected) {
  if (row < 0 || row >= GetRowCount() || m_rows[static_cast<size_t>(row)].selected == selected)
    return;
  m_rows[static_cast<size_t>(row)].selected = selected;
  RepaintRow(row);
}

// Going through SelectRow repaints only the rows that were selected.
void CListCtrlEx2::ClearSelection() {
  for (int row = 0; row < GetRowCount(); ++row)
    SelectRow(row, false);
}

void CListCtrlEx2::OnRowPress(int row, bool left, unsigned keys) {
  const bool inside = row >= 0 && row < GetRowCount();
  if (!left) {
    // A right click keeps a selection it lands in.
    if (inside && !m_rows[static_cast<size_t>(row)].selected) {
      ClearSelection();
      SelectRow(row, true);
      m_anchor = row;
    }
    return;
  }
  if (!inside) {
    // A plain click outside the rows clears the selection; with Ctrl or Shift held it stays.
    if (!(keys & (plat::kMkControl | plat::kMkShift)))
      ClearSelection();
    return;
  }
  if (keys & plat::kMkShift) {
    // The anchor is a row number that deletions can leave past the end; the clicked row then
    // stands in for it. Shift does not move the anchor: after a click on 3, Shift on 6 selects 3
    // to 6, and Shift on 1 then selects 1 to 3. Ctrl with Shift adds the range to what is
    // selected.
    const int anchor = m_anchor >= 0 && m_anchor < GetRowCount() ? m_anchor : row;
    if (!(keys & plat::kMkControl))
      ClearSelection();
    for (int each = std::min(anchor, row); each <= std::max(anchor, row); ++each)
      SelectRow(each, true);
    return;
  }
  if (keys & plat::kMkControl) {
    SelectRow(row, !m_rows[static_cast<size_t>(row)].selected);
  } else {
    ClearSelection();
    SelectRow(row, true);
  }
  // Ctrl moves the anchor too, even when it takes the row out of the selection.
  m_anchor = row;
}

void CListCtrlEx2::OnRowRelease(int row, bool left, unsigned /*keys*/, bool dragged, int x, int y) {
  // The end of a drag does not count as a click, so no callback runs.
  if (dragged)
    return;
  if (left) {
    if (m_onClick)
      m_onClick(row, ColumnAtX(x));
  } else if (m_onRightClick) {
    m_onRightClick(row, x, y);
  }
}

// A column owns its left edge but not its right: with widths 50 and 80, x 49 is column 0, 50 to
// 129 is column 1 and 130 gives -1.
int CListCtrlEx2::ColumnAtX(int x) const {
  if (x < 0)
    return -1;
  int right = 0;
  const std::vector<plat::ListColumn> &columns = Columns();
  for (size_t column = 0; column < columns.size(); ++column) {
    right += columns[column].width;
    if (x < right)
      return static_cast<int>(column);
  }
  return -1;
}

void CListCtrlEx2::OnRowDoubleClick(int row, int column, bool /*onExpander*/) {
  if (m_onDoubleClick)
    m_onDoubleClick(row);
  if (m_onCellDoubleClick)
    m_onCellDoubleClick(row, column);
}

// The column is a position in the header's display order, unlike in GetCellText: with the order 2,
// 0, 1, printed column 0 reads cell 2. A position the order array does not cover is used as it
// stands.
std::string CListCtrlEx2::PrintCellText(int row, int column) const {
  const std::vector<int> order = GetHeaderCtrl().GetOrderArray();
  if (column < 0 || column >= GetColumnCount())
    return {};
  const int shown = column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)] : column;
  return GetCellText(row, shown);
}

} // namespace qel
