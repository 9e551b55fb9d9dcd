/*
 * Keeps a list's header, its saved column layout and its viewers in step. InsertLayoutColumns
 * fills the header from the layout and does nothing until EnsureColumnLayout has made one. After
 * that the user's actions arrive through OnListEvent and change the header or the layout's sort
 * key; the end of a drag, a sort click and a bold toggle also have the layout read the header
 * again. Redraws pass through RowsReset, which holds them back while redrawing is off.
 */
#include "app/blotter/windows/ListViewEx.h"

#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "app/ui/controls/ListHeaderColumns.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

CListViewEx::~CListViewEx() = default;

// The name counts only on the first call: a layout that already exists is kept, whatever name a
// later call gives.
void CListViewEx::EnsureColumnLayout(const std::string &name) {
  m_movable = true;
  if (!m_pColumnLayout)
    m_pColumnLayout = std::make_unique<ColumnLayout>(name);
}

int CListViewEx::InsertLayoutColumns() {
  if (!m_pColumnLayout)
    return 0;
  // While this is set, OnListEvent drops filter changes, so filling in the saved filters is not
  // taken for the user's typing.
  m_settingUp = true;
  m_header.DeleteAllItems();
  const int count = m_pColumnLayout->GetColumnCount();
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    const ColumnRecord &record = *m_pColumnLayout->GetColumn(i);
    m_header.InsertItem(i, plat::ListHeaderItem{.caption = record.name,
                                                .width = record.width,
                                                .format = record.format == 2   ? plat::kHdfCenter
                                                          : record.format == 1 ? plat::kHdfRight
                                                                               : plat::kHdfLeft,
                                                .filter = record.filter});
    // 11 marks the primary key as ascending and 10 as descending. If several columns carry a mark
    // the last one wins; if none does, the layout keeps the key it had.
    if (record.sortFlag == 10 || record.sortFlag == 11) {
      m_pColumnLayout->m_nSortColumn[0] = i;
      m_pColumnLayout->m_bSortAscending[0] = record.sortFlag == 11;
    }
    // Columns past kMaxColumns add no position, so the list then comes out shorter than count and
    // the size test below leaves the saved order unapplied.
    if (i < ColumnLayout::kMaxColumns)
      order.push_back(record.order);
  }
  // A saved order that is no arrangement of these columns (a column added
  // since, a hand-edited file) leaves the columns in their own order.
  if (static_cast<int>(order.size()) == count && !m_header.SetOrderArray(order))
    BugOutLog(1, "QEL", __LINE__, "CListViewEx::InsertLayoutColumns: [%s] the saved column order is refused",
              m_pColumnLayout->Name().c_str());
  m_settingUp = false;
  NotifyHeaderChanged();
  return count;
}

int CListViewEx::PrimarySortColumn() const { return m_pColumnLayout ? m_pColumnLayout->m_nSortColumn[0] : -1; }

bool CListViewEx::PrimarySortAscending() const { return m_pColumnLayout ? m_pColumnLayout->m_bSortAscending[0] : true; }

void CListViewEx::OnHeaderReleasedCapture() {
  if (m_pColumnLayout)
    m_pColumnLayout->ReadFromHeader(&m_header);
  Repaint();
}

void CListViewEx::OnHeaderItemClick(int column, int button) {
  if (button != 0)
    return;
  if (m_pColumnLayout) {
    bool &ascending = m_pColumnLayout->m_bSortAscending[0];
    // Compared before the key is overwritten: a new column starts ascending, the same one flips.
    // With column 2 ascending, a click on 2 makes it descending, and a click on 5 then sorts by 5
    // ascending.
    ascending = column != m_pColumnLayout->m_nSortColumn[0] ? true : !ascending;
    m_pColumnLayout->m_nSortColumn[0] = column;
  }
  // Comes after the key is updated, so the message carries the new direction; without a layout the
  // direction is sent as 1, ascending.
  if (m_bPostSortMessage)
    if (plat::MessageLoop *loop = m_services.loop(); loop && m_window)
      loop->PostMessage(m_window, kMsgSortReports, static_cast<plat::WParam>(column), PrimarySortAscending() ? 1 : 0);
  if (m_pColumnLayout)
    m_pColumnLayout->ReadFromHeader(&m_header);
  Repaint();
}

void CListViewEx::OnHeaderFilterChanged(int column, const std::string &text) {
  if (plat::ListHeaderItem *item = m_header.GetItem(column)) {
    item->filter = text;
    NotifyHeaderChanged();
  }
}

void CListViewEx::OnHeaderCommand(int id) {
  switch (id) {
  case kCmdHideColumn:
    OnHideColumn();
    break;
  case kCmdShowAllColumns:
    OnShowAllColumns();
    break;
  case kCmdToggleBoldFont:
    OnToggleBoldFont();
    break;
  case kCmdJustifyLeft:
    OnJustifyLeft();
    break;
  case kCmdJustifyCenter:
    OnJustifyCenter();
    break;
  case kCmdJustifyRight:
    OnJustifyRight();
    break;
  default:
    break;
  }
}

// A hidden column stays in the header with width 0, so column indexes and the display order keep
// their meaning. Its former width is not remembered.
void CListViewEx::OnHideColumn() {
  if (plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn)) {
    item->width = 0;
    Repaint();
  }
}

// Sets the columns that were visible as well as the hidden ones: a column 200 wide also comes back
// at 70.
void CListViewEx::OnShowAllColumns() {
  for (int i = 0; i < m_header.GetItemCount(); ++i)
    m_header.GetItem(i)->width = kShowAllWidth;
  Repaint();
}

void CListViewEx::OnToggleBoldFont() {
  const plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn);
  if (!item || !m_pColumnLayout)
    return;
  // Bold is kept in the layout's record and not in the header item, and the record is found by
  // caption, not by index.
  if (ColumnRecord *record = m_pColumnLayout->FindColumn(item->caption))
    record->bold = !record->bold;
  m_pColumnLayout->ReadFromHeader(&m_header);
  Repaint();
}

// Left is the state with neither the right nor the centre bit. The two methods below clear the
// opposite bit before setting their own, so that a column does not carry both.
void CListViewEx::OnJustifyLeft() {
  if (plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn)) {
    item->format &= ~(plat::kHdfRight | plat::kHdfCenter);
    Repaint();
  }
}

void CListViewEx::OnJustifyCenter() {
  if (plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn)) {
    item->format = (item->format & ~plat::kHdfRight) | plat::kHdfCenter;
    Repaint();
  }
}

void CListViewEx::OnJustifyRight() {
  if (plat::ListHeaderItem *item = m_header.GetItem(m_nMenuColumn)) {
    item->format = (item->format & ~plat::kHdfCenter) | plat::kHdfRight;
    Repaint();
  }
}

// However many changes came in while redrawing was off, the viewers get one reset here, and none
// if nothing changed.
void CListViewEx::SetRedraw(bool redraw) {
  m_redraw = redraw;
  if (redraw && m_resetPending) {
    m_resetPending = false;
    NotifyReset();
  }
}

void CListViewEx::Repaint() { RowsReset(); }

void CListViewEx::SetGridlines(bool on) {
  m_gridlines = on;
  Repaint();
}

void CListViewEx::RowsReset() {
  if (m_redraw)
    NotifyReset();
  else
    m_resetPending = true;
}

// An empty range reports nothing. While redrawing is off the range itself is not kept: a change to
// rows 3 to 5 becomes a full reset later.
void CListViewEx::RowsChanged(int first, int last) {
  if (first > last)
    return;
  if (m_redraw)
    NotifyRowsChanged(first, last);
  else
    m_resetPending = true;
}

// Refills the same member on each call, so a reference from an earlier call shows the new
// contents.
const std::vector<plat::ListColumn> &CListViewEx::Columns() const {
  FillListColumns(m_header, m_pCustomHeader, m_columns);
  return m_columns;
}

plat::ListHeaderLook CListViewEx::HeaderLook() const {
  plat::ListHeaderLook look;
  look.order = m_header.GetOrderArray();
  // A header that takes no clicks shows no sort column, even when the layout has a key.
  look.sort_column = m_clickable ? PrimarySortColumn() : -1;
  look.sort_ascending = PrimarySortAscending();
  look.movable = m_movable;
  look.filter_bar = m_filterBar;
  look.hide_grid = !m_gridlines;
  return look;
}

std::vector<plat::ListMenuItem> CListViewEx::HeaderMenu() const {
  static const std::vector<plat::ListMenuItem> menu = {
      {kCmdHideColumn, "Hide Column"},          {kCmdShowAllColumns, "Show All Columns"},
      {kCmdToggleBoldFont, "Toggle Bold Font"}, {0, ""},
      {kCmdJustifyLeft, "Justify Left"},        {kCmdJustifyCenter, "Justify Center"},
      {kCmdJustifyRight, "Justify Right"}};
  return menu;
}

void CListViewEx::OnListEvent(const plat::ListEvent &event) {
  switch (event.kind) {
  case plat::ListEvent::kHeaderClick:
    if (m_clickable)
      OnHeaderItemClick(event.column, event.value);
    break;
  case plat::ListEvent::kOrderChanged:
    TakeHeaderOrder(m_header, event.order, "CListViewEx::OnListEvent");
    break;
  case plat::ListEvent::kWidthChanged:
    TakeHeaderWidth(m_header, event.column, event.value);
    break;
  case plat::ListEvent::kTrackEnd:
    OnHeaderReleasedCapture();
    break;
  case plat::ListEvent::kFilterChanged:
    if (!m_settingUp)
      OnHeaderFilterChanged(event.column, event.text);
    break;
  case plat::ListEvent::kMenuCommand:
    // The column must be stored first, because the commands act on m_nMenuColumn and take no
    // column of their own.
    OnHeaderRightClick(event.column);
    OnHeaderCommand(event.value);
    break;
  default:
    break;
  }
}

std::vector<PrintableListView::Column> CListViewEx::PrintColumns() const {
  return PrintColumnsInOrder(Columns(), m_header.GetOrderArray());
}

std::string CListViewEx::PrintCellText(int row, int column) const {
  const std::vector<int> order = m_header.GetOrderArray();
  if (column < 0 || row < 0 || row >= RowCount())
    return {};
  // The column asked for is a place in the display order, matching PrintColumns, while CellText
  // wants the header's index. With the order 2, 0, 1, printed column 0 reads cell 2; a place
  // beyond the order is used unchanged.
  const int shown = column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)] : column;
  return CellText(row, shown);
}

} // namespace qel
