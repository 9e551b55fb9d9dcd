#pragma once
// Tests: the pointer on the rows of a plain list, delivered as the real host
// delivers it. The list takes the focus; a double click is offered to the
// window's model as a mouse message first, and what the model leaves goes
// to the list attached to the control (the press with its keys, the double
// click with its cell). A press below the rows reaches no source, as on the
// host, whose view reports presses on rows only.
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeSurface.h"

namespace plat {

// A left press on a row; keys: kMkShift, kMkControl.
inline void PressRow(FakeSurface &surface, int id, int row, unsigned keys = 0) {
  surface.SetFocus(id);
  ListSource *source = surface.control(id).list;
  if (source && row >= 0 && row < source->RowCount())
    source->OnRowPress(row, true, keys);
}

// A left double click on a cell: the press of its first click, then the
// double click.
inline void DoubleClickCell(FakeSurface &surface, int id, int row, int column) {
  PressRow(surface, id, row);
  if (surface.model() && surface.model()->ControlMouse(id, kWmLButtonDblClk))
    return;
  ListSource *source = surface.control(id).list;
  if (source && row >= 0 && row < source->RowCount())
    source->OnRowDoubleClick(row, column, false);
}

// A left press on a row dragged past the drag distance and let go on the
// row `to` (-1 between or past the rows), or outside the list.
inline void DragRow(FakeSurface &surface, int id, int row, int to, bool inside = true) {
  PressRow(surface, id, row);
  ListSource *source = surface.control(id).list;
  if (!source || row < 0 || row >= source->RowCount())
    return;
  source->OnRowRelease(row, true, 0, true, 0, 0);
  source->OnRowDrop(to, inside);
}

} // namespace plat
