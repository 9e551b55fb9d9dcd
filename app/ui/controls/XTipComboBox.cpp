/*
 * Decides when a combo box or its drop-down list shows a tip with the full text, and where. Each
 * mouse move works the tip's state out afresh, and the timer clears it once the cursor has left.
 * The combo passes its state before the change to ShowTip, which updates the surface only when
 * there is a difference; the list just keeps its state for its user to read.
 */
#include "app/ui/controls/XTipComboBox.h"

namespace qel {

namespace {

constexpr int kScrollThumb = 17; // the system's vertical scroll-thumb width

bool Inside(const plat::Rect &r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

} // namespace

void CXTipListBox::OnMouseMove(bool inside_client, const plat::Rect *item, const std::string &text, int text_width) {
  if (!inside_client || !item || item->Width() - 3 >= text_width) {
    m_tip.shown = false;
    return;
  }
  m_tip = {true, true, text, item->left, item->top, true};
}

void CXTipListBox::OnTimer(bool cursor_inside, bool list_visible) {
  if (cursor_inside && list_visible)
    return;
  m_tip.timer = false;
  m_tip.shown = false;
}

// In the combo's own coordinates, without the drop button: a combo 100 wide leaves 81, so texts of
// up to 75 pixels get no tip.
plat::Rect CXTipComboBox::EditArea() const {
  const plat::Rect r = Surface().GetControlRect(GetDlgCtrlID());
  return {0, 0, r.Width() - (kScrollThumb + 2), r.Height()};
}

bool CXTipComboBox::OnMouseMove(int x, int y) {
  const TrackingTip before = m_tip;
  const plat::Rect edit = EditArea();
  const std::string text = Inside(edit, x, y) ? GetWindowText() : std::string();
  const int width = text.empty() ? 0 : Surface().MeasureText(GetDlgCtrlID(), text, 100000).cx;
  if (edit.Width() - 6 >= width)
    m_tip.shown = false;
  else
    m_tip = {true, true, text, edit.left + 1, edit.top + 3, Surface().GetFocus() == GetDlgCtrlID()};
  ShowTip(before);
  return false;
}

void CXTipComboBox::ShowTip(const TrackingTip &before) {
  if (m_tip.shown == before.shown &&
      (!m_tip.shown || (m_tip.text == before.text && m_tip.x == before.x && m_tip.y == before.y)))
    return;
  // An empty text takes the tip down.
  Surface().ShowTrackingTip(GetDlgCtrlID(), m_tip.shown ? m_tip.text : std::string(), m_tip.x, m_tip.y);
}

void CXTipComboBox::OnTimer(int x, int y) {
  if (Inside(EditArea(), x, y))
    return;
  const TrackingTip before = m_tip;
  m_tip.timer = false;
  m_tip.shown = false;
  ShowTip(before);
}

} // namespace qel
