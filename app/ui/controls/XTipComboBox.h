#pragma once
// A combo box that shows its whole text in a tracking tip when the text is
// wider than its edit area, and its drop-down list, which does the same for
// the item under the cursor. The tip follows the cursor's moves and a timer
// (id 1, 80 ms) hides it once the cursor has left.
#include <string>

#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/Geometry.h"

namespace qel {

struct TrackingTip {
  bool shown = false;
  bool timer = false; // timer 1 runs while the tip is shown
  std::string text;
  int x = 0; // where the tip's top-left corner is put
  int y = 0;
  bool highlight = false; // the highlight colours (a focused combo, the list)
  bool operator==(const TrackingTip &) const = default;
};

class CXTipListBox {
public:
  // The cursor moved: over an item (its rectangle and the measured width of
  // its text), or inside the list but over no item (item null), or outside.
  void OnMouseMove(bool inside_client, const plat::Rect *item, const std::string &text, int text_width);
  // Timer 1: hides the tip once the cursor has left or the list is hidden.
  void OnTimer(bool cursor_inside, bool list_visible);
  const TrackingTip &Tip() const { return m_tip; }

private:
  TrackingTip m_tip;
};

class CXTipComboBox : public plat::CControlModel {
public:
  // The cursor moved to (x, y) of the combo's client area: the tip shows or
  // goes; the combo's own handling goes on (false).
  bool OnMouseMove(int x, int y) override;
  // Timer 1, with the cursor at (x, y) of the client area.
  void OnTimer(int x, int y);
  const TrackingTip &Tip() const { return m_tip; }
  CXTipListBox &List() { return m_list; }

private:
  plat::Rect EditArea() const;
  // Shows the tip as it now is, when it changed.
  void ShowTip(const TrackingTip &before);
  TrackingTip m_tip;
  CXTipListBox m_list;
};

} // namespace qel
