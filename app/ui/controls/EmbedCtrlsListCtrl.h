#pragma once
// A report list whose cells the user edits where they stand: a click lays
// an edit field or a drop-down list over the cell; when the editor loses the
// focus its text goes into the cell and the owning window is told, which may
// check the value and put another text in. Columns can be edited through a
// drop-down list whose choices the owner gives at the moment of editing, or
// be read-only; the edit field can be held to a set of characters and a
// length.
//
// Rows, columns, the header, the focused item and where the rows stand on
// screen are the list control's (CListCtrlEx); the click and scroll entries
// run the base's handling first.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/controls/InPlaceEdit.h"

namespace plat {
class CWndModel;
}

namespace qel {

// A push button over a cell.
struct CInPlaceButton {
  int item = 0;
  int column = 0;
  int id = 0; // (column & 0xFF) * 256 + (item & 0xFF)
  plat::Rect rect;
  bool operator==(const CInPlaceButton &) const = default;
};

class CEmbedCtrlsListCtrl : public CListCtrlEx {
public:
  // The owner gets the list's messages, sent; id is the list's control id;
  // edit_limit the edit field's length limit (0: none). The list has the
  // label-editing style (m_bEditLabels) from the start.
  CEmbedCtrlsListCtrl(plat::CWndModel &owner, int id, int edit_limit = 0);
  ~CEmbedCtrlsListCtrl() override;

  // Ends an open editor first: its item would no longer be the row shown.
  void DeleteAllItems() override;
  int GetDlgCtrlID() const { return m_id; }

  void SetComboColumn(int column);
  void SetReadOnlyColumn(int column);

  std::vector<int> m_comboColumns;
  // Columns whose cells carry a push button.
  std::vector<int> m_buttonColumns;
  // Key: item in the low 16 bits, column in the high 16 bits.
  std::map<uint32_t, CInPlaceButton> m_cellButtons;
  std::vector<int> m_readOnlyColumns;
  // The characters the edit field takes; empty takes all.
  std::string m_strValidChars;
  // Window styles of the editors: the edit field scrolls both ways and keeps
  // its selection shown; the drop-down is an unsorted drop-down list.
  uint32_t m_dwEditStyle = 0x1C0;
  uint32_t m_dwComboStyle = 0x508008C3;
  int m_nEditLimit = 0;

  // ---- The user, as the host reports it.
  // A left click on the cell (item -1: no item there).
  void OnLButtonDown(int item, int column, bool shift, bool ctrl) override;
  // The edit field's keys and characters; true when taken. A refused
  // character or paste beeps and changes nothing.
  bool OnEditKey(int virtual_key);
  bool OnEditChar(uint32_t ch);
  bool OnEditPaste(const std::string &text);
  // The edit field's text changed (typing, a paste).
  void OnEditChange(const std::string &text) { m_editText = text; }
  // The edit field lost the focus, holding text.
  void OnEditKillFocus(const std::string &text);
  // The drop-down's Enter and Esc; true when taken.
  bool OnComboKey(int virtual_key);
  // The drop-down lost the focus; selected: the entry chosen, none when
  // nothing is selected.
  void OnComboKillFocus(const std::optional<std::string> &selected);
  // Before a scroll the list takes the focus, which ends an edit.
  void OnScroll(bool vertical) override;
  void OnMouseWheel() override;
  // A sort moves the rows under an open editor: the edit ends first.
  void OnHeaderClick(int column, int button = 0) override;

  // ---- Notifications reflected to the list.
  // The platform's label edit of column 0 is about to begin: 1 refuses it.
  plat::LResult OnBeginLabelEdit(const plat::LvDispInfo &info);
  // An edit ended: the text goes into the cell and the owner is told.
  plat::LResult OnEndLabelEdit(const plat::LvDispInfo &info);
  // A cell button was clicked: tells the owner and gives its answer.
  virtual plat::LResult OnCellButtonClick(plat::WParam wparam, plat::LParam lparam);
  // Custom draw reached a cell: a button column's cell gets its button.
  void OnSubItemPrePaint(int item, int column);
  // A button's click released inside it.
  plat::LResult OnCellButtonUp(int item, int column);

  // ---- What the host shows.
  const plat::InPlaceEditor &Edit() const { return m_edit; }
  const plat::InPlaceEditor &Combo() const { return m_combo; }
  const std::vector<std::string> &ComboChoices() const { return m_choices; }
  // The entry the drop-down shows selected; -1 for none.
  int ComboSelection() const { return m_comboSelection; }
  // Where the open editor stands.
  plat::Rect EditorRect() const { return m_editorRect; }
  plat::Rect GetCellRect(int item, int column);

  // ---- plat::ListSource
  CellEditor CellEditorOf(int row, int column) const override;
  std::vector<std::string> DropDownItems(int row, int column) override;
  void OnDropDownEnd(int row, int column, const std::string &text) override;
  std::string OnCellEditBegin(int row, int column) override;
  void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;

protected:
  bool IsComboColumn(int column) const;
  bool IsReadOnlyColumn(int column) const;
  bool IsButtonColumn(int column) const;
  // Shows the drop-down over the cell; false when the cell cannot have one.
  bool ShowInPlaceCombo(int item, int column, std::vector<std::string> choices, const std::string &text);
  void ShowInPlaceEdit(int item, int column, const std::string &text);
  // Sends the owner a message; its answer.
  plat::LResult Send(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  // The list takes the focus: an open editor ends.
  void TakeFocus();
  plat::WindowId ParentWindow() const override;

private:
  std::vector<std::string> FillChoices(int column);

  plat::CWndModel &m_owner;
  int m_id;
  plat::InPlaceEditor m_edit;
  std::string m_editText; // what the open edit field holds
  plat::InPlaceEditor m_combo;
  std::vector<std::string> m_choices;
  int m_comboSelection = -1;
  plat::Rect m_editorRect;
};

} // namespace qel
