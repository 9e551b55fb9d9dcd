// Dialog template 429, "Request Stock Locate".
#include "app/trading/windows/StockLocateDlg.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The template is built once, on the first call, by a lambda that initialises a function-local
// static. Later calls hand back the same object, so callers may keep the reference. C++ also makes
// that first initialisation safe when two threads arrive together.
const plat::DialogTemplate &CStockLocateDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 420;
    t.cy = 230;
    // Each entry gives id, kind and text, then x, y, width and height. The labels share the id -1,
    // so they cannot be told apart by id; a control the code must reach needs an id of its own. A
    // spin starts where its edit ends: Quantity begins at 130 and is 50 wide, so its spin sits at
    // 180, and Accept Qty begins at 54, so its spin sits at 104. Move both together.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Symbol", 8, 10, 30, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 40, 8, 50, 13, plat::kCsBorder | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Quantity", 98, 10, 30, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 130, 8, 50, 13, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 180, 8, 10, 13),
        Ctl(-1, ControlKind::kStatic, "Customer", 198, 10, 34, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 234, 8, 70, 100, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Branch", 312, 10, 24, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 338, 8, 30, 13, plat::kCsBorder | plat::kCsUpper),
        Ctl(kRequest, ControlKind::kButton, "Request Locate", 8, 28, 70, 14, plat::kCsDefault),
        Ctl(kList, ControlKind::kListView, "", 8, 48, 404, 100, plat::kCsBorder),
        Ctl(-1, ControlKind::kStatic, "Request ID:", 8, 158, 44, 8),
        Ctl(kRequestId, ControlKind::kEdit, "", 54, 156, 60, 13, plat::kCsBorder | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Response ID:", 122, 158, 46, 8),
        Ctl(kResponseId, ControlKind::kEdit, "", 170, 156, 70, 13, plat::kCsBorder | plat::kCsReadOnly),
        Ctl(kSelectedSymbol, ControlKind::kEdit, "", 248, 156, 50, 13, plat::kCsBorder | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Reserved Qty:", 8, 178, 46, 8),
        Ctl(kReservedQuantity, ControlKind::kEdit, "", 54, 176, 60, 13, plat::kCsBorder | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Price:", 122, 178, 46, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 170, 176, 70, 13, plat::kCsBorder | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Accept Qty:", 8, 198, 46, 8),
        Ctl(kAcceptQuantity, ControlKind::kEdit, "", 54, 196, 50, 13, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kAcceptQuantitySpin, kAcceptQuantity, 104, 196, 10, 13),
        Ctl(kAccept, ControlKind::kButton, "Accept Price", 122, 196, 60, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Close", 362, 210, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
