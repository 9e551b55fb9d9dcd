/*
 * Runs the press rules as one table, each case giving the selection before, the press and the
 * selection after.
 */
#include "platform/ui/controls/ListPress.h"

#include <gtest/gtest.h>

#include "platform/ui/controls/TreeSelection.h"

namespace plat {
namespace {

// The two Shift cases from an anchor check that the range includes both ends and works upwards as
// well as downwards. The last two cases have no usable anchor, so the range shrinks to the pressed
// row.
TEST(ListPressTest, ShiftCtrlAndPlainPresses) {
  struct Case {
    const char *what;
    std::set<int> selected;
    int row;
    int anchor;
    unsigned keys;
    std::set<int> rows;
    bool anchorMoved;
  };
  const Case cases[] = {
      {"a plain press selects the row alone", {1, 2}, 4, 1, 0, {4}, true},
      {"Ctrl adds a row", {1}, 3, 1, kMkControl, {1, 3}, true},
      {"Ctrl takes a selected row away", {1, 3}, 3, 1, kMkControl, {1}, true},
      {"Shift selects from the anchor down", {5}, 4, 1, kMkShift, {1, 2, 3, 4}, false},
      {"Shift selects from the anchor up", {}, 1, 3, kMkShift, {1, 2, 3}, false},
      {"Shift with Ctrl keeps the rows selected before", {7}, 2, 0, kMkShift | kMkControl, {0, 1, 2, 7}, false},
      {"Shift without an anchor selects the row", {2}, 5, -1, kMkShift, {5}, false},
      {"an anchor past the rows counts as none", {}, 5, 12, kMkShift, {5}, false},
  };
  for (const Case &c : cases) {
    // The list has ten rows in every case, so valid anchors are 0 to 9 and 12 falls outside.
    const PressedSelection pressed = LeftPressSelection(c.selected, c.row, c.anchor, 10, c.keys);
    EXPECT_EQ(pressed.rows, c.rows) << c.what;
    EXPECT_EQ(pressed.anchorMoved, c.anchorMoved) << c.what;
  }
}

} // namespace
} // namespace plat
