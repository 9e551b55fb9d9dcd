/*
 * Holds a list's rows, header and optional saved column layout, and tells its viewers when they
 * change. Viewer events come in through OnListEvent, which changes the header, the rows or the
 * sort state; viewers then read the result back through Columns, HeaderLook, CellLookOf and
 * GetItemText. Cells are addressed by column index, while the order on screen is a separate array
 * in the header that moves no cells. The layout is a second copy of the header's state, brought up
 * to date by HeaderChanged and, for the sort, by OnHeaderClick.
 */
#include "app/ui/controls/ListCtrlEx.h"

#include <algorithm>

#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "app/ui/controls/ListHeaderColumns.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

// Built on the first call and shared by reference afterwards. OnHeaderCommand handles these ids;
// an entry without a case there does nothing.
const std::vector<plat::ListMenuItem> &HeaderMenu475() {
  static const std::vector<plat::ListMenuItem> menu = {
      {kIdHideColumn, "Hide Column"},      {kIdShowAllColumns, "Show All Columns"},
      {kIdToggleBold, "Toggle Bold Font"}, {0, ""},
      {kIdJustifyLeft, "Justify Left"},    {kIdJustifyCenter, "Justify Center"},
      {kIdJustifyRight, "Justify Right"},
  };
  return menu;
}

CListCtrlEx::CListCtrlEx(plat::WindowServices &services, plat::WindowId parent)
    : m_services(services), m_parent(parent) {}

// The layout is not saved here: every change was saved when it was made.
CListCtrlEx::~CListCtrlEx() = default;

// ---- Rows and columns.

int CListCtrlEx::InsertColumn(int column, const std::string &caption, int format, int width) {
  // An index past the end appends; the index really used is returned.
  column = std::clamp(column, 0, GetColumnCount());
  m_header.InsertItem(column, plat::ListHeaderItem{.caption = caption, .width = width, .format = format});
  // Rows may hold fewer cells than there are columns. Inserting at 1 turns a, b, c into a, empty,
  // b, c, while a row with a single cell stays as it is, since its missing cells read as empty
  // anyway.
  for (Row &row : m_rows)
    if (static_cast<int>(row.cells.size()) > column)
      row.cells.insert(row.cells.begin() + column, std::string());
  Redraw();
  return column;
}

// Only the first cell is stored; SetItemText adds the others on demand. The row is clamped, so
// asking for 99 in a list of three appends and returns 3.
int CListCtrlEx::InsertItem(int row, const std::string &text) {
  row = std::clamp(row, 0, GetItemCount());
  Row r;
  r.cells.push_back(text);
  m_rows.insert(m_rows.begin() + row, std::move(r));
  Redraw();
  return row;
}

bool CListCtrlEx::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount())
    return false;
  m_rows.erase(m_rows.begin() + row);
  // The focus stays with its row: with row 5 focused, deleting row 2 makes it 4, and deleting row
  // 5 itself leaves none (-1).
  if (m_nFocusedItem == row)
    m_nFocusedItem = -1;
  else if (m_nFocusedItem > row)
    --m_nFocusedItem;
  Redraw();
  return true;
}

void CListCtrlEx::DeleteAllItems() {
  m_rows.clear();
  m_nFocusedItem = -1;
  Redraw();
}

bool CListCtrlEx::SetItemText(int row, int column, const std::string &text) {
  // A list without columns still accepts column 0, the cell InsertItem fills.
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= std::max(GetColumnCount(), 1))
    return false;
  auto &cells = m_rows[static_cast<size_t>(row)].cells;
  if (static_cast<int>(cells.size()) <= column)
    cells.resize(static_cast<size_t>(column) + 1);
  cells[static_cast<size_t>(column)] = text;
  RedrawRow(row);
  return true;
}

std::string CListCtrlEx::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0)
    return {};
  const auto &cells = m_rows[static_cast<size_t>(row)].cells;
  return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : std::string();
}

bool CListCtrlEx::SetItemData(int row, uint32_t data) {
  if (row < 0 || row >= GetItemCount())
    return false;
  m_rows[static_cast<size_t>(row)].data = data;
  // The data can decide the row's colours (CellLookOf), so a change has to reach the viewers.
  RedrawRow(row);
  return true;
}

// An invalid row gives 0, which cannot be told from a row whose data is 0.
uint32_t CListCtrlEx::GetItemData(int row) const {
  return row >= 0 && row < GetItemCount() ? m_rows[static_cast<size_t>(row)].data : 0;
}

bool CListCtrlEx::SetStateImage(int row, int image) {
  if (row < 0 || row >= GetItemCount())
    return false;
  m_rows[static_cast<size_t>(row)].state = image;
  RedrawRow(row);
  return true;
}

// Every state other than unchecked turns to unchecked. An invalid row is refused by SetStateImage.
bool CListCtrlEx::ToggleStateImage(int row) {
  return SetStateImage(row, GetStateImage(row) == plat::kStateUnchecked ? plat::kStateChecked : plat::kStateUnchecked);
}

int CListCtrlEx::GetStateImage(int row) const {
  return row >= 0 && row < GetItemCount() ? m_rows[static_cast<size_t>(row)].state : plat::kStateNone;
}

// Changes made while redrawing is off are merged into one reset when it comes back on. The calls
// do not nest: a single true ends any number of false ones.
void CListCtrlEx::SetRedraw(bool redraw) {
  m_redraw = redraw;
  if (redraw && m_redrawPending) {
    m_redrawPending = false;
    NotifyReset();
  }
}

void CListCtrlEx::Redraw() {
  if (m_redraw)
    NotifyReset();
  else
    m_redrawPending = true;
}

void CListCtrlEx::RedrawHeader() {
  if (m_redraw)
    NotifyHeaderChanged();
  else
    m_redrawPending = true;
}

// The pending flag does not record what changed, so even a single row held back here ends in a
// full reset.
void CListCtrlEx::RedrawRow(int row) {
  if (m_redraw)
    NotifyRowsChanged(row, row);
  else
    m_redrawPending = true;
}

// ---- Layout.

bool CListCtrlEx::EnableColumnLayout(const std::string &name) {
  // A later call keeps the first layout and ignores its name. The columns themselves only appear
  // with CreateColumns.
  m_movable = true;
  if (!m_pLayout)
    m_pLayout = std::make_unique<ColumnLayout>(name);
  return true;
}

int CListCtrlEx::CreateColumns() {
  if (!m_pLayout)
    return 0;
  int inserted = 0;
  std::vector<int> order;
  for (int i = 0; i < m_pLayout->GetColumnCount(); ++i) {
    const ColumnRecord &record = *m_pLayout->GetColumn(i);
    m_header.InsertItem(
        i, plat::ListHeaderItem{
               .caption = record.name, .width = record.width, .format = record.format, .filter = record.filter});
    ++inserted;
    // 11 means ascending and 10 descending; if several records carry one of them, the last wins.
    // Only the sort state is restored here, the rows are not sorted.
    if (record.sortFlag == 10 || record.sortFlag == 11) {
      m_pLayout->m_nSortColumn[0] = i;
      m_pLayout->m_bSortAscending[0] = record.sortFlag == 11;
      m_nSortColumn = i;
      m_bSortAscending = record.sortFlag == 11 ? 1 : 0;
    }
    // With more than kMaxColumns columns the order array stays shorter than the header, so the
    // size test below skips the saved order without a log line.
    if (i < ColumnLayout::kMaxColumns)
      order.push_back(record.order);
  }
  // Saved orders that are no arrangement of these columns (a column added
  // since, or a hand-edited file) leave the columns in their own order.
  if (static_cast<int>(order.size()) == m_header.GetItemCount() && !m_header.SetOrderArray(order))
    BugOutLog(1, "QEL", __LINE__,
              "CListCtrlEx::CreateColumns: [%s] the saved column order is no arrangement of the columns; not restored",
              m_pLayout->Name().c_str());
  // Works on the columns present now, so m_nHeaderLines must be set before this call; columns
  // inserted later do not get the flag here.
  if (m_nHeaderLines > 1)
    for (int i = 0; i < m_header.GetItemCount(); ++i)
      m_header.GetItem(i)->format |= plat::kHdfOwnerDraw;
  Redraw();
  return inserted;
}

bool CListCtrlEx::SetColumnTypes(const uint8_t *types, uint32_t count) {
  // Cleared before the checks, so after a refusal no types are left and every column sorts as
  // text. A count of 0 is a valid way to remove the types.
  m_pColumnTypes.clear();
  if (!types && count > 0)
    return false;
  for (uint32_t i = 0; i < count; ++i)
    if (types[i] > kSortTypeMax)
      return false;
  m_pColumnTypes.assign(types, types + count);
  return true;
}

uint32_t CListCtrlEx::EnableFullRowSelect(int /*unused*/) { return kFullRowSelect; }

bool CListCtrlEx::EnableFilterBar() {
  // Viewers learn of it through HeaderLook.
  m_filterBar = true;
  RedrawHeader();
  return true;
}

void CListCtrlEx::ReverseSort() {
  if (!m_bSortable)
    return;
  m_bSortAscending = m_bSortAscending ? 0 : 1;
  OnHeaderClick(m_nSortColumn < 0 ? 0 : m_nSortColumn, 0);
}

// ---- Header clicks and sorting.

void CListCtrlEx::OnHeaderClick(int column, int button) {
  // A click that arrives while the rows are being sorted (a viewer pumping
  // messages during the redraw) would sort the half-sorted rows again.
  if (m_sorting || button != 0 || (!m_bSortable && !m_bParentSorts))
    return;
  if (column < 0 || column >= GetColumnCount())
    return;
  // A new column starts ascending; a click on the current one flips the direction.
  m_bSortAscending = column == m_nSortColumn ? (m_bSortAscending ? 0 : 1) : 1;
  m_nSortColumn = column;
  if (m_pLayout) {
    m_pLayout->m_nSortColumn[0] = column;
    m_pLayout->m_bSortAscending[0] = m_bSortAscending != 0;
  }
  // Stays set through the redraw below as well, so it has to be cleared last.
  m_sorting = true;
  // When both flags are set the list sorts its own rows and the parent gets no message. Otherwise
  // the parent gets the column and 1 for ascending or 0 for descending.
  if (m_bSortable)
    SortRows();
  else
    PostToParent(kWmOwnerSort, static_cast<plat::WParam>(column), m_bSortAscending ? 1 : 0);
  // Sorted rows are new rows to the viewers; a sort left to the parent
  // moves only the arrow.
  if (m_bSortable)
    Redraw();
  else
    RedrawHeader();
  m_sorting = false;
}

// Needs a valid m_nSortColumn, because the casts below would turn -1 into a huge index;
// OnHeaderClick checks the range first.
void CListCtrlEx::SortRows() {
  // A column without a type byte sorts as text.
  const uint8_t type = m_nSortColumn < static_cast<int>(m_pColumnTypes.size())
                           ? m_pColumnTypes[static_cast<size_t>(m_nSortColumn)]
                           : static_cast<uint8_t>(kSortText);
  std::vector<std::string> texts;
  texts.reserve(m_rows.size());
  for (const Row &row : m_rows)
    texts.push_back(row.cells.size() > static_cast<size_t>(m_nSortColumn)
                        ? row.cells[static_cast<size_t>(m_nSortColumn)]
                        : std::string());
  // Each entry is the old index of the row that belongs at that place: {2, 0, 1} puts the third
  // row first.
  const std::vector<int> order = SortListRows(type, texts, m_bSortAscending != 0, m_services.locale());
  std::vector<Row> sorted;
  sorted.reserve(m_rows.size());
  // Rows are moved out, not copied, so each index may occur only once; a repeated one would yield
  // an emptied row.
  for (int from : order)
    sorted.push_back(std::move(m_rows[static_cast<size_t>(from)]));
  m_rows = std::move(sorted);
}

// ---- The header's menu and changes.

void CListCtrlEx::OnHeaderCommand(int id) {
  // OnListEvent stores the menu's column just before it calls here.
  plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn);
  if (!item)
    return;
  switch (id) {
  case kIdHideColumn:
    // Hiding only sets the width to 0. The column keeps its index and its cells, so nothing else
    // has to be renumbered.
    item->width = 0;
    break;
  case kIdShowAllColumns:
    // The parent takes over entirely: no width changes here and the layout is not updated.
    if (m_bParentShowsAll) {
      PostToParent(kWmShowAllColumns, 0, 0);
      return;
    }
    // Visible columns get this width too, so their former widths are lost.
    for (int i = 0; i < m_header.GetItemCount(); ++i)
      m_header.GetItem(i)->width = kShowAllWidth;
    break;
  case kIdToggleBold:
    // Bold is kept in the layout record, not in the header; without a layout there is nothing to
    // toggle.
    if (ColumnRecord *record = m_pLayout ? m_pLayout->GetColumn(m_nMenuColumn) : nullptr)
      record->bold = !record->bold;
    break;
  case kIdJustifyLeft:
    // Left is the absence of both bits. Only these are touched, so others such as the owner-draw
    // flag survive.
    item->format &= ~(plat::kHdfRight | plat::kHdfCenter);
    break;
  case kIdJustifyCenter:
    item->format = (item->format & ~plat::kHdfRight) | plat::kHdfCenter;
    break;
  case kIdJustifyRight:
    item->format = (item->format & ~plat::kHdfCenter) | plat::kHdfRight;
    break;
  default:
    return;
  }
  HeaderChanged();
}

void CListCtrlEx::OnHeaderReleaseCapture() { HeaderChanged(); }

// The one place where the layout takes over the header's state; code that changes the header and
// skips this leaves the layout behind.
void CListCtrlEx::HeaderChanged() {
  RedrawHeader();
  if (m_pLayout)
    m_pLayout->ReadFromHeader(&m_header);
}

// Order and width events change only the header. The layout follows when kTrackEnd, or a menu
// command, leads to HeaderChanged.
void CListCtrlEx::OnListEvent(const plat::ListEvent &event) {
  switch (event.kind) {
  case plat::ListEvent::kHeaderClick:
    OnHeaderClick(event.column, event.value);
    break;
  case plat::ListEvent::kOrderChanged:
    TakeHeaderOrder(m_header, event.order, "CListCtrlEx::OnListEvent");
    break;
  case plat::ListEvent::kWidthChanged:
    TakeHeaderWidth(m_header, event.column, event.value);
    break;
  case plat::ListEvent::kTrackEnd:
    OnHeaderReleaseCapture();
    break;
  case plat::ListEvent::kFilterChanged:
    // The filter text stays in the header; the layout takes it at the next
    // header change.
    if (plat::ListHeaderItem *item = m_header.GetItem(event.column)) {
      item->filter = event.text;
      RedrawHeader();
    }
    break;
  case plat::ListEvent::kMenuCommand:
    m_nMenuColumn = event.column;
    OnHeaderCommand(event.value);
    break;
  case plat::ListEvent::kStateClick:
    ToggleStateImage(event.row);
    break;
  case plat::ListEvent::kVScroll:
    OnScroll(true);
    break;
  case plat::ListEvent::kMouseWheel:
    OnMouseWheel();
    break;
  }
}

// ---- Clicks and scrolling.

void CListCtrlEx::OnLButtonDown(int item, int /*column*/, bool /*shift*/, bool /*ctrl*/) {
  // A click outside the rows keeps the focused row.
  if (item >= 0 && item < GetItemCount())
    m_nFocusedItem = item;
}

void CListCtrlEx::OnScroll(bool vertical) {
  if (vertical)
    SendToParent(kWmListVScroll);
}

void CListCtrlEx::OnMouseWheel() { SendToParent(kWmListWheel); }

// Without a loop or a parent the message is dropped silently.
void CListCtrlEx::PostToParent(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  plat::MessageLoop *loop = m_services.loop();
  const plat::WindowId parent = ParentWindow();
  if (loop && parent != 0)
    loop->PostMessage(parent, message, wparam, lparam);
}

void CListCtrlEx::SendToParent(uint32_t message) {
  plat::MessageLoop *loop = m_services.loop();
  const plat::WindowId parent = ParentWindow();
  if (loop && parent != 0)
    loop->SendMessage(parent, message, 0, 0);
}

// ---- What the host shows.

void FillListColumns(const plat::ListHeader &header, const CCustomDrawHeaderCtrl *customHeader,
                     std::vector<plat::ListColumn> &columns) {
  // The vector is reused between calls and keeps old entries, so every field must be written
  // again, including the caption defaults that a custom header may then replace.
  columns.resize(static_cast<size_t>(header.GetItemCount()));
  for (int i = 0; i < header.GetItemCount(); ++i) {
    const plat::ListHeaderItem &item = *header.GetItem(i);
    plat::ListColumn &column = columns[static_cast<size_t>(i)];
    column.title = item.caption;
    column.width = item.width;
    column.align = plat::AlignOfFormat(item.format);
    column.filter = item.filter;
    column.caption_bold = false;
    column.caption_text = column.caption_back = plat::kDefaultColor;
    if (customHeader) {
      const CaptionLook look = customHeader->ItemLook(i);
      column.caption_bold = look.bold;
      column.caption_text = look.text;
      column.caption_back = look.back;
    }
  }
}

void TakeHeaderOrder(plat::ListHeader &header, const std::vector<int> &order, const char *who) {
  if (!header.SetOrderArray(order))
    BugOutLog(1, "QEL", __LINE__, "%s: a header order of %d entries for %d columns refused", who,
              static_cast<int>(order.size()), header.GetItemCount());
}

void TakeHeaderWidth(plat::ListHeader &header, int column, int width) {
  // Width 0 is accepted, as that is how a column is hidden; negative widths are ignored.
  if (plat::ListHeaderItem *item = header.GetItem(column); item && width >= 0)
    item->width = width;
}

// Rebuilds the shared m_columns on every call, so a reference kept from an earlier call shows the
// newer content.
const std::vector<plat::ListColumn> &CListCtrlEx::Columns() const {
  FillListColumns(m_header, m_pCustomHeader, m_columns);
  return m_columns;
}

// ---- Printing.

std::vector<PrintableListView::Column> PrintColumnsInOrder(const std::vector<plat::ListColumn> &columns,
                                                           const std::vector<int> &order) {
  std::vector<PrintableListView::Column> printed;
  printed.reserve(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    // Position i prints column order[i]: with {2, 0, 1} column 2 comes first. Positions beyond a
    // short order fall back to their own index.
    const int shown = i < order.size() ? order[i] : static_cast<int>(i);
    if (shown < 0 || shown >= static_cast<int>(columns.size())) {
      printed.push_back({}); // keeps the positions PrintCellText reads; prints nothing
      continue;
    }
    const plat::ListColumn &column = columns[static_cast<size_t>(shown)];
    printed.push_back({column.title, column.width, column.align});
  }
  return printed;
}

std::vector<PrintableListView::Column> CListCtrlEx::PrintColumns() const {
  return PrintColumnsInOrder(Columns(), m_header.GetOrderArray());
}

// `column` is a printed position, not a column index. It must be mapped just as
// PrintColumnsInOrder does, or the cells would end up under the wrong captions.
std::string CListCtrlEx::PrintCellText(int row, int column) const {
  const std::vector<int> order = m_header.GetOrderArray();
  if (column < 0 || column >= GetColumnCount())
    return {};
  const int shown = column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)] : column;
  return GetItemText(row, shown);
}

plat::CellLook CListCtrlEx::CellLookOf(int row, int column) const {
  plat::CellLook look;
  // Replaces the whole look, so the bold flag has to be set after it.
  if (m_bCustomDraw)
    look = plat::RowLookFromItemData(m_nColorMode, GetItemData(row), m_crSeparator);
  if (m_bBoldCells && m_pLayout)
    if (const ColumnRecord *record = m_pLayout->GetColumn(column))
      look.bold = record->bold;
  return look;
}

plat::ListHeaderLook CListCtrlEx::HeaderLook() const {
  plat::ListHeaderLook look;
  look.order = m_header.GetOrderArray();
  // -1 when neither the list nor its parent sorts, even if a sort column was restored from the
  // layout.
  look.sort_column = m_bSortable || m_bParentSorts ? m_nSortColumn : -1;
  look.sort_ascending = m_bSortAscending != 0;
  look.lines = std::max(m_nHeaderLines, 1);
  look.movable = m_movable;
  look.filter_bar = m_filterBar;
  look.filter_timeout_ms = kFilterTimeoutMs;
  look.check_boxes = m_checkBoxes;
  return look;
}

} // namespace qel
