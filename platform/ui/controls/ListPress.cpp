/*
 * Works out the new selection from a copy of the old one, so the caller's set stays as it was and
 * the caller stores both the rows and the anchor.
 */
#include "platform/ui/controls/ListPress.h"

#include <algorithm>
#include <utility>

#include "platform/ui/controls/TreeSelection.h" // the key flags of a mouse message

namespace plat {

PressedSelection LeftPressSelection(std::set<int> selected, int row, int anchor, int count, unsigned keys) {
  PressedSelection pressed;
  if (keys & kMkShift) {
    const int from = anchor >= 0 && anchor < count ? anchor : row;
    if (!(keys & kMkControl))
      selected.clear();
    for (int each = std::min(from, row); each <= std::max(from, row); ++each)
      selected.insert(each);
    pressed.rows = std::move(selected);
    // The anchor is reported as not moved, so the next Shift press extends from the same row.
    return pressed;
  }
  if (keys & kMkControl) {
    // The erase returns 0 when the row was not selected, and only then is it added.
    if (!selected.erase(row))
      selected.insert(row);
    pressed.rows = std::move(selected);
  } else {
    pressed.rows = {row};
  }
  pressed.anchorMoved = true;
  return pressed;
}

} // namespace plat
