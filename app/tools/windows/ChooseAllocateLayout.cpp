// The layout of the allocation chooser: branch and side on top, the kind of
// instrument and the symbol below, the open-orders box above the buttons.
#include "app/tools/windows/ChooseAllocate.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The lambda runs once, on the first call, and the static result lives until the program ends. The
// constructor can therefore hand the reference to its base class before its own members exist.
const plat::DialogTemplate &CChooseAllocate::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Allocate ";
    t.cx = 260;
    t.cy = 118;
    // The numbers are x, y, width and height. kCsGroup on Buy, on Stock and on the symbol label
    // marks where a new group starts, so choosing a side does not disturb the kind of instrument.
    // The symbol label has the id -1 because no code addresses it, unlike the branch label, which
    // OnInitDialog shows or hides.
    t.controls = {
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 8, 10, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 42, 8, 50, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 110, 8, 36, 10, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Sell", 150, 8, 36, 10),
        Ctl(kStock, ControlKind::kRadio, "Stock", 8, 30, 40, 10, plat::kCsGroup),
        Ctl(kOption, ControlKind::kRadio, "Option", 52, 30, 40, 10),
        Ctl(kOther, ControlKind::kRadio, "Other", 96, 30, 40, 10),
        Ctl(-1, ControlKind::kStatic, "Symbol", 8, 50, 30, 8, plat::kCsGroup),
        Ctl(kSymbol, ControlKind::kEdit, "", 42, 48, 120, 12, plat::kCsBorder | plat::kCsUpper | plat::kCsAutoScroll),
        Ctl(kIncludeOpen, ControlKind::kCheck,
            "&Include orders which are not yet done for the day (Only allowed for \"Percent\" allocations)", 8, 68, 244,
            18, plat::kCsMultiline),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 70, 96, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 140, 96, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
