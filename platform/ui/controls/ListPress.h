#pragma once
// What a left press on a row selects in a list that takes several rows, the
// way the list windows answer it: Shift extends from the anchor (keeping the
// rows selected before with Ctrl), Ctrl toggles the pressed row, a plain
// press selects it alone. The anchor stays after a Shift press and moves to
// the pressed row otherwise.
#include <set>

namespace plat {

struct PressedSelection {
  std::set<int> rows;
  bool anchorMoved = false;
};

// anchor: the row the last plain or Ctrl press left; when it is not a row
// of the list (0 to count - 1) a Shift press counts from the pressed row.
PressedSelection LeftPressSelection(std::set<int> selected, int row, int anchor, int count, unsigned keys);

} // namespace plat
