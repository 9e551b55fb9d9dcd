/*
 * Runs in-place editing for a list whose cells open as a text field, a drop-down or a button. An
 * edit starts from a click or from the host's calls, and both ways lead to ShowInPlaceEdit or
 * ShowInPlaceCombo. It ends in OnEditKillFocus or OnComboKillFocus, which hand the result to
 * OnEndLabelEdit to write the cell and tell the owner window. The edit and drop-down states are
 * shared by all cells, so TakeFocus closes an open editor before the list is clicked, scrolled or
 * emptied.
 */
#include "app/ui/controls/EmbedCtrlsListCtrl.h"

#include <algorithm>

#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

constexpr const char *kEmbedSource = "EmbedCtrlsListCtrl";
// A column narrower than this gets no drop-down.
constexpr int kMinComboWidth = 10;

bool Contains(const std::vector<int> &columns, int column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

void AddOnce(std::vector<int> &columns, int column) {
  if (!Contains(columns, column))
    columns.push_back(column);
}

// The row fills the low 16 bits and the column the high 16: row 5, column 2 gives 0x20005. Rows 0
// to 65535 therefore have distinct keys.
uint32_t CellKey(int item, int column) {
  return (static_cast<uint32_t>(item) & 0xFFFF) | ((static_cast<uint32_t>(column) & 0xFFFF) << 16);
}

} // namespace

CEmbedCtrlsListCtrl::CEmbedCtrlsListCtrl(plat::CWndModel &owner, int id, int edit_limit)
    : CListCtrlEx(owner.Services()), m_nEditLimit(edit_limit), m_owner(owner), m_id(id) {
  m_bEditLabels = true;
}

CEmbedCtrlsListCtrl::~CEmbedCtrlsListCtrl() = default;

plat::WindowId CEmbedCtrlsListCtrl::ParentWindow() const { return m_owner.GetSafeHwnd(); }

// The open editor ends first because its text is still written to its row, which has to exist
// then. The button records are keyed by row and would otherwise outlast the rows.
void CEmbedCtrlsListCtrl::DeleteAllItems() {
  TakeFocus();
  m_cellButtons.clear();
  CListCtrlEx::DeleteAllItems();
}

// ---- Columns.

void CEmbedCtrlsListCtrl::SetComboColumn(int column) { AddOnce(m_comboColumns, column); }
void CEmbedCtrlsListCtrl::SetReadOnlyColumn(int column) { AddOnce(m_readOnlyColumns, column); }
bool CEmbedCtrlsListCtrl::IsComboColumn(int column) const { return Contains(m_comboColumns, column); }
bool CEmbedCtrlsListCtrl::IsReadOnlyColumn(int column) const { return Contains(m_readOnlyColumns, column); }
bool CEmbedCtrlsListCtrl::IsButtonColumn(int column) const { return Contains(m_buttonColumns, column); }

plat::LResult CEmbedCtrlsListCtrl::Send(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  // A send to an owner without a window answers 0, as the platform's does.
  plat::MessageLoop *loop = m_owner.Services().loop();
  const plat::WindowId owner = m_owner.GetSafeHwnd();
  return loop && owner ? loop->SendMessage(owner, message, wparam, lparam) : 0;
}

// ---- Geometry.

plat::Rect CEmbedCtrlsListCtrl::GetCellRect(int item, int column) {
  // The cell's offset in the row: the widths of the columns shown before it.
  const plat::ListHeader &header = GetHeaderCtrl();
  const std::vector<int> order = header.GetOrderArray();
  int left = 0;
  int total = 0;
  bool before = true;
  for (int i = 0; i < header.GetItemCount(); ++i) {
    // Positions that the order array doesn't cover fall back to the column's own index.
    const int shown = i < static_cast<int>(order.size()) ? order[static_cast<size_t>(i)] : i;
    const plat::ListHeaderItem *c = header.GetItem(shown);
    const int w = c ? c->width : 0;
    // The flag drops before the addition below, so the cell's own width isn't counted in its
    // offset; the total goes on to the last column.
    if (shown == column)
      before = false;
    if (before)
      left += w;
    total += w;
  }
  const plat::ListHeaderItem *cell = header.GetItem(column);
  const int width = cell ? cell->width : 0;
  const plat::Rect row{-m_nScrollX, item * m_nRowHeight, std::min(total - m_nScrollX, m_nClientRight),
                       (item + 1) * m_nRowHeight};
  const plat::CellPlacement placement = plat::PlaceCell(row, left, width, m_nClientRight);
  // The shift is kept, so the next call measures from the new scroll position.
  m_nScrollX += placement.scroll_dx;
  return placement.cell;
}

// ---- The click.

void CEmbedCtrlsListCtrl::TakeFocus() {
  if (m_edit.IsOpen())
    OnEditKillFocus(m_editText);
  if (m_combo.IsOpen())
    OnComboKillFocus(std::nullopt);
}

void CEmbedCtrlsListCtrl::OnLButtonDown(int item, int column, bool shift, bool ctrl) {
  // The list's own click takes the focus (ending an edit), then the list
  // control's click selects and focuses.
  TakeFocus();
  CListCtrlEx::OnLButtonDown(item, column, shift, ctrl);
  // A click with Shift or Ctrl only changes the selection and opens no editor.
  if (shift || ctrl)
    return;
  // The row is compared after the base class has handled the click, so an editor opens only on the
  // row that now has the focus.
  if (item < 0 || item >= GetItemCount() || item != m_nFocusedItem || !m_bEditLabels)
    return;
  const std::string text = GetItemText(item, column);
  // The drop-down test comes first, so a column marked both ways still gets its drop-down;
  // CellEditorOf keeps the same order.
  if (IsComboColumn(column)) {
    ShowInPlaceCombo(item, column, FillChoices(column), text);
    return;
  }
  if (!IsReadOnlyColumn(column))
    OnCellEditBegin(item, column);
}

std::vector<std::string> CEmbedCtrlsListCtrl::FillChoices(int column) {
  std::vector<std::string> choices;
  // The owner fills the local vector through this pointer during the call and must not keep it.
  // With no owner window the list stays empty.
  Send(plat::kMsgFillInPlaceList, static_cast<plat::WParam>(column), reinterpret_cast<plat::LParam>(&choices));
  return choices;
}

bool CEmbedCtrlsListCtrl::ShowInPlaceCombo(int item, int column, std::vector<std::string> choices,
                                           const std::string &text) {
  const plat::ListHeaderItem *header = GetHeaderCtrl().GetItem(column);
  if (item < 0 || item >= GetItemCount() || !header || header->width < kMinComboWidth)
    return false;
  // The rectangle depends on the number of choices, so it is computed before they are moved away
  // below.
  m_editorRect = plat::DropDownRect(GetCellRect(item, column), m_nRowHeight, choices.size());
  m_combo.Begin(item, column, text);
  m_choices = std::move(choices);
  // The first entry that begins with the cell's text shows selected.
  m_comboSelection = -1;
  // An empty text is a prefix of every entry, so it is left out and nothing shows selected. The
  // match is case-sensitive: "GT" among DAY, GTC and GTX selects index 1.
  for (size_t i = 0; i < m_choices.size() && !text.empty(); ++i)
    if (m_choices[i].compare(0, text.size(), text) == 0) {
      m_comboSelection = static_cast<int>(i);
      break;
    }
  return true;
}

void CEmbedCtrlsListCtrl::ShowInPlaceEdit(int item, int column, const std::string &text) {
  m_editorRect = GetCellRect(item, column);
  m_edit.Begin(item, column, text, m_strValidChars);
  // Kept so that TakeFocus has a text to end the edit with.
  m_editText = text;
}

// ---- The edit field.

bool CEmbedCtrlsListCtrl::OnEditKey(int virtual_key) { return m_edit.IsOpen() && m_edit.OnKey(virtual_key); }

bool CEmbedCtrlsListCtrl::OnEditChar(uint32_t ch) {
  if (m_edit.FilterChar(ch))
    return true;
  m_owner.Services().sound().MessageBeep(plat::kBeepWarning);
  return false;
}

// A paste is taken or refused as a whole, with a beep on refusal.
bool CEmbedCtrlsListCtrl::OnEditPaste(const std::string &text) {
  if (m_edit.FilterPaste(text))
    return true;
  m_owner.Services().sound().MessageBeep(plat::kBeepWarning);
  return false;
}

void CEmbedCtrlsListCtrl::OnEditKillFocus(const std::string &text) {
  if (std::optional<plat::LvDispInfo> end = m_edit.End(text, m_owner.GetSafeHwnd(), m_id))
    OnEndLabelEdit(*end);
}

// ---- The drop-down.

bool CEmbedCtrlsListCtrl::OnComboKey(int virtual_key) { return m_combo.IsOpen() && m_combo.OnKey(virtual_key); }

void CEmbedCtrlsListCtrl::OnComboKillFocus(const std::optional<std::string> &selected) {
  // Nothing chosen keeps the cell's text: an unselected drop-down would
  // otherwise empty the cell.
  if (!selected)
    m_combo.Cancel();
  // End runs after a cancel too, so both outcomes leave through OnEndLabelEdit, which writes
  // nothing when the result has no text.
  if (std::optional<plat::LvDispInfo> end = m_combo.End(selected.value_or(std::string()), m_owner.GetSafeHwnd(), m_id))
    OnEndLabelEdit(*end);
  m_comboSelection = -1;
}

// ---- Scrolling.

void CEmbedCtrlsListCtrl::OnScroll(bool vertical) {
  // The editor was placed for the old scroll position, so it closes before the rows move.
  TakeFocus();
  CListCtrlEx::OnScroll(vertical);
}

void CEmbedCtrlsListCtrl::OnMouseWheel() {
  TakeFocus();
  CListCtrlEx::OnMouseWheel();
}

void CEmbedCtrlsListCtrl::OnHeaderClick(int column, int button) {
  TakeFocus();
  CListCtrlEx::OnHeaderClick(column, button);
}

// ---- Notifications.

plat::LResult CEmbedCtrlsListCtrl::OnBeginLabelEdit(const plat::LvDispInfo &info) {
  // A result of 1 refuses the edit and 0 lets it begin.
  if (IsReadOnlyColumn(info.column))
    return 1;
  // The owner gets a pointer to a copy, so nothing it changes there reaches the caller.
  plat::LvDispInfo begin = info;
  Send(plat::kMsgInPlaceEditBegin, static_cast<plat::WParam>(m_id), reinterpret_cast<plat::LParam>(&begin));
  return 0;
}

plat::LResult CEmbedCtrlsListCtrl::OnEndLabelEdit(const plat::LvDispInfo &info) {
  if (!info.has_text)
    return 0; // a label edit the user cancelled
  // The cell is written before the owner is told, so an owner that reads the list in its handler
  // finds the new text. A cancelled edit or a missing cell sends no message.
  if (!SetItemText(info.item, info.column, info.text)) {
    BugOutLog(1, kEmbedSource, __LINE__, "CEmbedCtrlsListCtrl::OnEndLabelEdit() no cell %d,%d; text dropped", info.item,
              info.column);
    return 0;
  }
  plat::LvDispInfo end = info;
  Send(plat::kMsgInPlaceEditEnd, static_cast<plat::WParam>(m_id), reinterpret_cast<plat::LParam>(&end));
  return 0;
}

plat::LResult CEmbedCtrlsListCtrl::OnCellButtonClick(plat::WParam wparam, plat::LParam lparam) {
  return Send(plat::kMsgCellButtonClick, wparam, lparam);
}

// Painting is what creates a cell's button record, and each repaint refreshes its place. A button
// that hasn't been painted yet therefore can't be clicked.
void CEmbedCtrlsListCtrl::OnSubItemPrePaint(int item, int column) {
  if (!IsButtonColumn(column))
    return;
  plat::Rect rect = GetCellRect(item, column);
  const int bx = plat::GetSystemMetrics(plat::kSmCxBorder);
  const int by = plat::GetSystemMetrics(plat::kSmCyBorder);
  rect = {rect.left + bx, rect.top + by, rect.right - bx, rect.bottom - by};
  CInPlaceButton &button = m_cellButtons[CellKey(item, column)];
  button.item = item;
  button.column = column;
  // Only the low byte of each part is kept: column 2, row 5 gives 517, and so does row 261.
  // CellKey is what tells such cells apart.
  button.id = (column & 0xFF) * 256 + (item & 0xFF);
  button.rect = rect;
}

plat::LResult CEmbedCtrlsListCtrl::OnCellButtonUp(int item, int column) {
  // A release over a cell without a button record is ignored, and the owner hears nothing.
  if (!m_cellButtons.count(CellKey(item, column)))
    return 0;
  return OnCellButtonClick(plat::MakeWParam(item, column), 0);
}

// ---- plat::ListSource: the host's editors.

plat::ListSource::CellEditor CEmbedCtrlsListCtrl::CellEditorOf(int row, int column) const {
  if (!m_bEditLabels || row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount())
    return {};
  if (IsComboColumn(column))
    return {CellEditor::Kind::kDropDown, {}, 0};
  if (IsReadOnlyColumn(column))
    return {};
  return {CellEditor::Kind::kEdit, m_strValidChars, m_nEditLimit};
}

std::vector<std::string> CEmbedCtrlsListCtrl::DropDownItems(int row, int column) {
  // The host ended any edit field before; a drop-down it closed without a
  // pick is simply replaced.
  m_nFocusedItem = row;
  if (!IsComboColumn(column) || !ShowInPlaceCombo(row, column, FillChoices(column), GetItemText(row, column)))
    return {};
  return m_choices;
}

void CEmbedCtrlsListCtrl::OnDropDownEnd(int row, int column, const std::string &text) {
  // An end that names another cell than the open drop-down's is dropped, so it can't write into
  // the wrong cell.
  if (!m_combo.IsOpen() || m_combo.Item() != row || m_combo.Column() != column)
    return;
  OnComboKillFocus(text);
}

std::string CEmbedCtrlsListCtrl::OnCellEditBegin(int row, int column) {
  // An edit still open on another cell is committed first, because Begin reuses the same edit
  // state.
  if (m_edit.IsOpen() && (m_edit.Item() != row || m_edit.Column() != column))
    TakeFocus();
  m_nFocusedItem = row;
  plat::LvDispInfo begin;
  begin.hdr = {m_id, 0};
  begin.window = m_owner.GetSafeHwnd();
  begin.item = row;
  begin.column = column;
  Send(plat::kMsgInPlaceEditBegin, static_cast<plat::WParam>(m_id), reinterpret_cast<plat::LParam>(&begin));
  // The text is read after the owner has been told, so a change it makes to the cell in its
  // handler is what the edit starts with.
  const std::string text = GetItemText(row, column);
  ShowInPlaceEdit(row, column, text);
  return text;
}

void CEmbedCtrlsListCtrl::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  if (!m_edit.IsOpen() || m_edit.Item() != row || m_edit.Column() != column)
    return;
  // The cancel has to come before the common ending, which would otherwise store the typed text.
  if (cancelled)
    m_edit.Cancel();
  OnEditKillFocus(text);
}

} // namespace qel
