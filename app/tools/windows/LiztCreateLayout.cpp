// The layout of the list editor: the list's own fields at the top, the row
// entry (side, kind, quantity, symbol, limit, client order id, strategy) in
// the middle, and the rows with their buttons below.
#include "app/tools/windows/LiztCreate.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Builds the template on the first call and hands out the same object afterwards. The reference
// stays good until the program ends, but it is const, so text or state that changes while a window
// is open has to be set through the control ids.
const plat::DialogTemplate &CLiztCreate::Template() {
  // A function's static is initialised once even when threads race to it, and the lambda lets the
  // template be filled in step by step and still be const.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 364;
    t.cy = 300;
    // Numbers after the text are x, y, width and height inside the 364 by 300 area: the buttons
    // end at 306 + 50 = 356, and the row table ends at 146 + 146 = 292. Labels that are not
    // addressed share the id -1; kQuantityLabel has its own because its text changes to Shares or
    // Contracts. kCsGroup stands on kBuy and kStock, the first button of each radio set, so
    // picking a side leaves the stock or option choice alone.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "File Name :", 8, 10, 50, 8),
        Ctl(kFileName, ControlKind::kEdit, "", 62, 8, 110, 12, plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Description :", 180, 10, 50, 8),
        Ctl(kDescription, ControlKind::kEdit, "", 232, 8, 124, 12),
        Ctl(-1, ControlKind::kStatic, "Branch :", 8, 28, 50, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 62, 26, 40, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Account :", 180, 28, 50, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 232, 26, 90, 80, plat::kCsUpper),
        Ctl(-1, ControlKind::kGroup, "Instruction", 8, 44, 110, 84),
        Ctl(kBuy, ControlKind::kRadio, "&Buy", 14, 56, 96, 10, plat::kCsGroup),
        Ctl(kBuyToCover, ControlKind::kRadio, "Buy to &Cover", 14, 70, 96, 10),
        Ctl(kSell, ControlKind::kRadio, "&Sell", 14, 84, 96, 10),
        Ctl(kSellShort, ControlKind::kRadio, "Sell Shor&t", 14, 98, 96, 10),
        Ctl(kShortExempt, ControlKind::kRadio, "Sell Short E&xempt", 14, 112, 96, 10),
        Ctl(kStock, ControlKind::kRadio, "Stock", 126, 48, 44, 10, plat::kCsGroup),
        Ctl(kOption, ControlKind::kRadio, "Option", 174, 48, 44, 10),
        Ctl(kQuantityLabel, ControlKind::kStatic, "Quantity :", 126, 64, 60, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 190, 62, 60, 12, plat::kCsUpper | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "Symbol :", 126, 80, 60, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 190, 78, 110, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "* Limit Price :", 126, 96, 60, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 190, 94, 60, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "* Cl Order ID :", 126, 112, 60, 8),
        Ctl(kClOrdId, ControlKind::kEdit, "", 190, 110, 60, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "* Strategy :", 126, 128, 60, 8),
        Ctl(kStrategy, ControlKind::kDropList, "", 190, 126, 110, 80, plat::kCsSorted),
        Ctl(kRows, ControlKind::kListView, "", 8, 146, 290, 146),
        Ctl(kAdd, ControlKind::kButton, "&Add", 306, 146, 50, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 306, 166, 50, 14),
        Ctl(kModify, ControlKind::kButton, "&Modify", 306, 186, 50, 14),
        Ctl(kSave, ControlKind::kButton, "Sa&ve", 306, 258, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 306, 278, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
