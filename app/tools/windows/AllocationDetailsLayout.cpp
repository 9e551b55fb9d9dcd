// The layout of the allocation details window: the id and the method along
// the top, the orders and the customers in their groups, the average price
// line and the buttons along the bottom. The window kernel has no menu bar:
// "Print" and "Copy" are buttons with the menu's command ids.
#include "app/tools/windows/AllocationDetails.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CAllocationDetails::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Allocation Details";
    t.cx = 400;
    t.cy = 270;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Allocation ID :", 6, 6, 60, 8),
        Ctl(kId, ControlKind::kStatic, "", 68, 6, 120, 8),
        Ctl(-1, ControlKind::kStatic, "Allocation Method :", 196, 6, 70, 8),
        Ctl(kMethod, ControlKind::kStatic, "", 268, 6, 126, 8),
        Ctl(kOrdersGroup, ControlKind::kGroup, " Orders", 4, 18, 392, 104),
        Ctl(kOrders, ControlKind::kListView, "", 10, 28, 380, 88),
        Ctl(kCustomersGroup, ControlKind::kGroup, " Customers", 4, 126, 392, 104),
        Ctl(kCustomers, ControlKind::kListView, "", 10, 136, 380, 88),
        Ctl(-1, ControlKind::kStatic, "Average Price:", 6, 238, 54, 8),
        Ctl(kSummary, ControlKind::kStatic, "", 62, 238, 200, 8),
        Ctl(kFilePrint, ControlKind::kButton, "&Print", 230, 250, 50, 14),
        Ctl(kEditCopy, ControlKind::kButton, "&Copy", 286, 250, 50, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 342, 250, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
