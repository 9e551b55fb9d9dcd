#pragma once
// The in-place editors of a report list: an edit field or a drop-down list
// laid over one cell while the user changes it. The editor keeps what the
// edit needs beyond the widget's own text: the cell, the text it started
// with, the characters it takes and whether the user pressed Esc. The host
// shows the widget; the list turns the end of an edit into its notification.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/kernel/WndModel.h"

namespace plat {

// The messages between a list with in-place editors and its owner; all sent.
enum : uint32_t {
  // Fill a drop-down: wparam the column, lparam a std::vector<std::string>*
  // (empty) that the owner fills in display order.
  kMsgFillInPlaceList = 0x83FC,
  // A cell's text was replaced: wparam the list's id, lparam an LvDispInfo*
  // with the item, the column and the new text (already in the cell).
  kMsgInPlaceEditEnd = 0x83FD,
  // A cell edit begins: wparam the list's id, lparam an LvDispInfo* with the
  // item and the column.
  kMsgInPlaceEditBegin = 0x83FE,
  // A cell button was clicked: wparam the item (low word) and the column
  // (high word), lparam 0.
  kMsgCellButtonClick = 0x0404,
};

// Label-edit notifications of a list.
enum : int {
  kLvnBeginLabelEdit = -105,
  kLvnEndLabelEdit = -106,
};

// A label-edit notification record: the list's window and id, the cell and,
// at the end of an edit, its text (none when the user cancelled a label
// edit of the platform's own).
struct LvDispInfo {
  NotifyHeader hdr;
  WindowId window = 0;
  int item = 0;
  int column = 0;
  bool has_text = false;
  std::string text;
};

// Characters every filtered edit passes: copy, Backspace, paste, cut.
enum : uint32_t { kCharCopy = 3, kCharBack = 8, kCharPaste = 22, kCharCut = 24 };

// Whether a typed character passes an edit that takes only `valid` (empty:
// every character).
bool IsInPlaceCharValid(std::string_view valid, uint32_t ch);
// Whether a pasted text passes whole: every character of it must.
bool IsInPlacePasteValid(std::string_view valid, std::string_view text);

// One editor: an edit field (CInPlaceEdit) or a drop-down list
// (CInPlaceCombo). Open from Begin until End.
class InPlaceEditor {
public:
  // Opens on the cell with its text; an editor still open is closed first
  // without a notification (its end was reported when it lost the focus).
  void Begin(int item, int column, std::string starting_text, std::string valid_chars = {});
  bool IsOpen() const { return m_open; }
  int Item() const { return m_nItem; }
  int Column() const { return m_nColumn; }
  bool Cancelled() const { return m_bCancelled != 0; }
  const std::string &StartingText() const { return m_strStartingText; }
  const std::string &ValidChars() const { return m_strValidChars; }

  // A typed character: true when it goes into the text; a refused one the
  // host drops with the warning beep.
  bool FilterChar(uint32_t ch) const { return IsInPlaceCharValid(m_strValidChars, ch); }
  bool FilterPaste(std::string_view text) const { return IsInPlacePasteValid(m_strValidChars, text); }
  // Enter and Esc end the edit (the focus goes back to the list): true when
  // the key was one of them, which no one else then sees. Esc marks the edit
  // cancelled.
  bool OnKey(int virtual_key);
  void Cancel() { m_bCancelled = 1; }

  // The editor lost the focus: the end-of-label-edit record the list is
  // sent (the starting text when cancelled, else the editor's text), from
  // the list's window and id; the editor closes. Nothing when none was open.
  std::optional<LvDispInfo> End(const std::string &current_text, WindowId list_window, int list_id);

private:
  int m_nItem = -1;
  int m_nColumn = 0;
  int m_bCancelled = 0;
  std::string m_strValidChars;
  std::string m_strStartingText;
  bool m_open = false;
};

// Where a cell's editor goes: the cell inside the list's client area and
// how far the list scrolls sideways first to bring it into view.
struct CellPlacement {
  Rect cell;
  int scroll_dx = 0;
  bool operator==(const CellPlacement &) const = default;
};
// row: the item's bounds with the right edge clipped to the client area;
// column_left: the cell's left edge within the row; client_right: the
// client area's right edge.
CellPlacement PlaceCell(const Rect &row, int column_left, int column_width, int client_right);
// A drop-down list over a cell: one row height per choice and one for the
// cell, at most eleven row heights below the cell's top.
Rect DropDownRect(const Rect &cell, int row_height, size_t choices);

} // namespace plat
