/*
 * Applies the shared look to a list and widens its columns to fit, measuring text through the same
 * surface and control id that received the font, so the look has to be applied before the columns
 * are fitted.
 */
#include "app/positions/windows/PLListLook.h"

#include <algorithm>

#include "app/ui/controls/ListCtrlEx.h"

namespace qel {
namespace {

// Room either side of a cell's text, and the widest a text is measured.
constexpr int kPLListLookMargin = 12;
constexpr int kPLListLookMeasureWidth = 4000;

} // namespace

void ApplyPLListLook(plat::ControlSurface &surface, int list, const PLListLook &look) {
  surface.SetControlBackColor(list, look.background);
  surface.SetFont(list, look.font);
}

void FitListColumns(plat::ControlSurface &surface, int list, CListCtrlEx &rows) {
  plat::ListHeader &header = rows.GetHeaderCtrl();
  for (int column = 0; column < header.GetItemCount(); ++column) {
    plat::ListHeaderItem *item = header.GetItem(column);
    if (!item || item->width == 0)
      continue;
    int width = surface.MeasureText(list, item->caption, kPLListLookMeasureWidth).cx;
    for (int row = 0; row < rows.GetItemCount(); ++row)
      width = std::max(width, surface.MeasureText(list, rows.GetItemText(row, column), kPLListLookMeasureWidth).cx);
    // The widest text wins, plus the margin: a caption of 40 and a widest cell of 55 give 67.
    item->width = width + kPLListLookMargin;
  }
  rows.Invalidate();
}

} // namespace qel
