// The layout of the P&L modifiers dialog: the six modifier rows under their
// headings in the group, the fill cost and the adjusted fill cost below
// them, the currency note and the buttons along the bottom.
#include "app/tools/windows/PLModifiers.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The lambda runs on the first call and the static keeps its result, so later calls return the
// same template. It is shared and const: whatever differs between runs of the dialog has to be set
// on the controls, not here.
const plat::DialogTemplate &CPLModifiers::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 262;
    t.cy = 206;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Fill Cost Modifiers ", 4, 2, 254, 124),
        Ctl(-1, ControlKind::kStatic, "Operation", 10, 14, 50, 8),
        Ctl(-1, ControlKind::kStatic, "Amount", 66, 14, 60, 8),
        Ctl(-1, ControlKind::kStatic, "Comment", 132, 14, 60, 8),
        Ctl(-1, ControlKind::kStatic, "Currency", 198, 14, 50, 8),
    };
    // Rows are 16 units apart from y = 26: row 0 spans 26 to 38 and row 5 spans 106 to 118, inside
    // the group, which ends at 2 + 124 = 126. A seventh row would end at 134, past the group and
    // on the fill cost line.
    for (int row = 0; row < kRowCount; ++row) {
      const RowIds &ids = kRows[static_cast<size_t>(row)];
      const int y = 26 + row * 16;
      t.controls.push_back(Ctl(ids.operation, ControlKind::kDropList, "", 10, y, 50, 60, plat::kCsVScroll));
      t.controls.push_back(Ctl(ids.amount, ControlKind::kEdit, "", 66, y, 60, 12, plat::kCsRight | plat::kCsBorder));
      t.controls.push_back(Ctl(ids.comment, ControlKind::kEdit, "", 132, y, 60, 12, plat::kCsBorder, kCommentLength));
      // The currency starts disabled because it depends on the row's operation. The list is
      // sorted, so find an entry by its text, not by the order it was added.
      t.controls.push_back(Ctl(ids.currency, ControlKind::kDropList, "", 198, y, 50, 80,
                               plat::kCsSorted | plat::kCsVScroll | plat::kCsDisabled));
    }
    const std::vector<plat::ControlTemplate> lower = {
        Ctl(-1, ControlKind::kStatic, "Fill Cost :", 10, 134, 80, 8),
        Ctl(kFillCost, ControlKind::kEdit, "", 96, 132, 80, 12, plat::kCsReadOnly | plat::kCsRight | plat::kCsBorder),
        Ctl(-1, ControlKind::kStatic, "Adjusted Fill Cost :", 10, 150, 80, 8),
        Ctl(kAdjustedFillCost, ControlKind::kEdit, "", 96, 148, 80, 12,
            plat::kCsReadOnly | plat::kCsRight | plat::kCsBorder),
        Ctl(kNote, ControlKind::kStatic, "", 6, 166, 250, 18),
        Ctl(plat::kIdOk, ControlKind::kButton, "&Save", 96, 188, 50, 14, plat::kCsDefault),
        Ctl(kReset, ControlKind::kButton, "&Reset", 152, 188, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 208, 188, 50, 14),
    };
    // These go in after the rows, so the control list runs from the top of the dialog to the
    // bottom.
    t.controls.insert(t.controls.end(), lower.begin(), lower.end());
    return t;
  }();
  return tmpl;
}

} // namespace qel
