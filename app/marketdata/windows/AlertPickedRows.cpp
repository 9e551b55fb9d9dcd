/*
 * Turns presses into changes of the `selected` set, from which CellLookOf colours whole rows; a
 * press with another button or outside the rows changes nothing.
 */
#include "app/marketdata/windows/AlertPickedRows.h"

#include "platform/ui/controls/TreeSelection.h"

namespace qel {

plat::CellLook AlertPickedRows::CellLookOf(int row, int) const {
  if (selected.count(row))
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

void AlertPickedRows::OnRowPress(int row, bool left, unsigned keys) {
  if (!left || row < 0 || row >= RowCount())
    return;
  if (keys & plat::kMkControl) {
    // erase returns how many entries it removed, so 0 means the row was not picked yet.
    if (!selected.erase(row))
      selected.insert(row);
  } else {
    selected = {row};
  }
  NotifyReset();
}

} // namespace qel
