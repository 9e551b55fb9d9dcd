// The layout of the batch allocation window: the format and the rules along
// the top, the imported rows in their group, the results below them, and
// the buttons and the branch filter along the bottom.
#include "app/tools/windows/AllocationImportDialog.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The template is built on the first call and the same object is returned afterwards, so a caller
// may keep the reference. Controls are found by the kIdd-family ids of the class, so a changed id
// has to change there and not only here.
const plat::DialogTemplate &CAllocationImportDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Batch Allocation";
    t.cx = 420;
    t.cy = 300;
    t.style = plat::kDsResizable;
    // Rectangles are x, y, width and height inside the 420 by 300 window. The list group runs from
    // 34 to 170 and the results group starts at 172, so making one taller means moving what lies
    // below it. Paste is created hidden and needs the running dialog to show it. The results box
    // is multiline and read-only, which suits report text whose lines end in "\r\n".
    t.controls = {
        Ctl(kFormatText, ControlKind::kStatic, "Format:  Side (Buy/Sell), Quantity, Symbol, Customer, [Commission]", 6,
            4, 408, 8),
        Ctl(kRulesText, ControlKind::kStatic,
            "All orders to be allocated must be completed (zero leaves).  The total executed quantity of the orders "
            "must match the total quantity allocated.  Allocations that are OK are shown in green; errors are shown "
            "in red.",
            6, 14, 408, 18),
        Ctl(kListGroup, ControlKind::kGroup, "Imported Data", 4, 34, 412, 136),
        Ctl(kList, ControlKind::kListView, "", 10, 44, 400, 120),
        Ctl(kResultsGroup, ControlKind::kGroup, "Import Results", 4, 172, 412, 76),
        Ctl(kResults, ControlKind::kEdit, "", 10, 182, 400, 60,
            plat::kCsMultiline | plat::kCsReadOnly | plat::kCsVScroll),
        Ctl(kLoad, ControlKind::kButton, "Load", 6, 276, 50, 16),
        Ctl(kPaste, ControlKind::kButton, "Paste", 62, 276, 50, 16, plat::kCsHidden),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 130, 256, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 162, 254, 80, 12),
        Ctl(kBranchHint, ControlKind::kStatic,
            "The branch text boxes accept multiple comma separated values.  You may also use wilcards.", 130, 270, 170,
            24),
        Ctl(kAllocate, ControlKind::kButton, "Allocate", 310, 276, 50, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 366, 276, 50, 16),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
