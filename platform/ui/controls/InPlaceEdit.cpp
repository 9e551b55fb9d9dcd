/*
 * Decides what an in-place edit accepts, what it reports when it ends and where its widget goes.
 * Begin stores the cell and clears the cancel mark, OnKey may set that mark, and End reads it to
 * choose the text and closes the editor. The filter and placement functions keep no state.
 */
#include "platform/ui/controls/InPlaceEdit.h"

#include <algorithm>

namespace plat {

bool IsInPlaceCharValid(std::string_view valid, uint32_t ch) {
  if (valid.empty() || ch == kCharCopy || ch == kCharBack || ch == kCharPaste || ch == kCharCut)
    return true;
  // The range test must come before the cast: 0x137 cut to a char would be 0x37, the digit 7, and
  // pass a digits filter.
  return ch < 0x100 && valid.find(static_cast<char>(ch)) != std::string_view::npos;
}

bool IsInPlacePasteValid(std::string_view valid, std::string_view text) {
  if (valid.empty())
    return true;
  return std::all_of(text.begin(), text.end(), [valid](char c) { return valid.find(c) != std::string_view::npos; });
}

void InPlaceEditor::Begin(int item, int column, std::string starting_text, std::string valid_chars) {
  m_nItem = item;
  m_nColumn = column;
  m_bCancelled = 0;
  m_strStartingText = std::move(starting_text);
  m_strValidChars = std::move(valid_chars);
  m_open = true;
}

// Only marks and answers; the editor stays open until End is called.
bool InPlaceEditor::OnKey(int virtual_key) {
  if (virtual_key == kVkEscape)
    m_bCancelled = 1;
  return virtual_key == kVkEscape || virtual_key == kVkReturn;
}

std::optional<LvDispInfo> InPlaceEditor::End(const std::string &current_text, WindowId list_window, int list_id) {
  if (!m_open)
    return std::nullopt;
  // Closing here makes a second End return nothing, so one edit gives one record.
  m_open = false;
  LvDispInfo info;
  info.hdr = {list_id, kLvnEndLabelEdit};
  info.window = list_window;
  info.item = m_nItem;
  info.column = m_nColumn;
  info.has_text = true;
  info.text = m_bCancelled ? m_strStartingText : current_text;
  return info;
}

CellPlacement PlaceCell(const Rect &row, int column_left, int column_width, int client_right) {
  const int x = row.left + column_left;
  int dx = 0;
  // A cell starting outside the client area is scrolled to x 0; one that only sticks out on the
  // right is scrolled by the excess, as 250 + 80 - 300 = 30.
  if (x < 0 || x > client_right)
    dx = x;
  else if (x + column_width > client_right)
    dx = x + column_width - client_right;
  CellPlacement placement;
  placement.scroll_dx = dx;
  placement.cell = Rect{x - dx, row.top, x - dx + column_width, row.bottom};
  return placement;
}

Rect DropDownRect(const Rect &cell, int row_height, size_t choices) {
  // The extra row is counted before the limit, so the height stops growing at ten choices.
  const size_t rows = std::min<size_t>(choices + 1, 11);
  Rect drop = cell;
  drop.bottom += row_height * static_cast<int>(rows);
  return drop;
}

} // namespace plat
