// The layout of the pairs manager: the pairs list in its group with the
// buttons to its right, the switches under the list, the details area with
// the activation below them, and Close with the pin in the lower right.
#include "app/tools/windows/ArbitrageManager.h"

#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Hands out one shared template by const reference. It is built on the first call and lives until
// the program ends, so a caller may keep the reference. Text or state that changes while a window
// is open has to be set on that window's controls, not here.
const plat::DialogTemplate &CArbitrageManager::Template() {
  // The lambda is called on the spot, so the template can be filled in step by step and still be
  // const. A local static is initialised once, even if several threads arrive together.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    // The button group ends at 478 + 78 = 556, which leaves 4 units at the right edge. The details
    // group and Close both end at 308 (216 + 92 and 294 + 14), which leaves 22 units below them.
    t.cx = 560;
    t.cy = 330;
    // Positions are absolute, so moving one control moves no other. Buttons step by 15 units, with
    // a gap of 20 before Pause. The row at 240 is one sentence cut into six controls around the
    // kPreload edit: the edit ends at 188 and kUnits starts at 192, so widening a piece means
    // shifting those to its right. "Symbol1." only holds the place until a selection supplies the
    // symbol. kLocated starts hidden. The doubled ampersand in "P&&L" shows as one, while a single
    // one marks the access key.
    t.controls = {
        Ctl(kPairsGroup, ControlKind::kGroup, "Pairs", 4, 2, 468, 188),
        Ctl(kList, ControlKind::kListView, "", 10, 14, 456, 170, plat::kCsExtendedSel),
        Ctl(kButtonsGroup, ControlKind::kGroup, "", 478, 2, 78, 262),
        Ctl(kNew, ControlKind::kButton, "&New", 484, 12, 66, 13),
        Ctl(kImport, ControlKind::kButton, "Import", 484, 27, 66, 13),
        Ctl(kModify, ControlKind::kButton, "&Modify*", 484, 42, 66, 13),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 484, 57, 66, 13),
        Ctl(kSelectAll, ControlKind::kButton, "Select A&ll", 484, 72, 66, 13),
        Ctl(kCopy, ControlKind::kButton, "&Copy", 484, 87, 66, 13),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 484, 102, 66, 13),
        Ctl(kExport, ControlKind::kButton, "E&xport", 484, 117, 66, 13),
        Ctl(kFilter, ControlKind::kButton, "&Filter", 484, 132, 66, 13),
        Ctl(kClearFilter, ControlKind::kButton, "C&lear Filter", 484, 147, 66, 13),
        Ctl(kPause, ControlKind::kButton, "Pause", 484, 167, 66, 13),
        Ctl(kUnpause, ControlKind::kButton, "Un-Pause", 484, 182, 66, 13),
        Ctl(kStop, ControlKind::kButton, "&Stop", 484, 197, 66, 13),
        Ctl(kPairPL, ControlKind::kButton, "Pair P&&L", 484, 212, 66, 13),
        Ctl(kRealign, ControlKind::kButton, "Realign Pair at the Market", 484, 227, 66, 26, plat::kCsMultiline),
        Ctl(kModifyNote, ControlKind::kStatic, "* Selecting Modify will Pause an Active Pair", 8, 194, 160, 8),
        Ctl(kActiveOnly, ControlKind::kCheck, "Active only", 172, 192, 60, 10),
        Ctl(kNoCrossed, ControlKind::kCheck, "Do not send orders while either quote is crossed", 236, 192, 180, 10),
        Ctl(kNoOutsideHours, ControlKind::kCheck, "Do not send orders outside market hours", 236, 203, 180, 10),
        Ctl(kDetailsGroup, ControlKind::kGroup, "Details (not persisted when QEL is restarted)", 4, 216, 468, 92),
        Ctl(kDetailsText1, ControlKind::kStatic,
            "Regardless of the number of orders it takes, or what orders you've done ", 10, 228, 260, 8),
        Ctl(kDetailsText2, ControlKind::kStatic, "previously, send a grand total of ", 10, 240, 116, 8),
        Ctl(kPreload, ControlKind::kEdit, "", 128, 238, 60, 12, plat::kCsRight),
        Ctl(kUnits, ControlKind::kStatic, "shares of ", 192, 240, 40, 8),
        Ctl(kSymbol, ControlKind::kStatic, "Symbol1.", 234, 240, 80, 8),
        Ctl(kRunText, ControlKind::kStatic, "for THIS run of Arb", 316, 240, 70, 8),
        Ctl(kArbName, ControlKind::kStatic, "ArbName.", 388, 240, 80, 8),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 10, 258, 26, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 40, 256, 40, 12, plat::kCsUpper),
        Ctl(kActivate, ControlKind::kButton, "&Activate", 88, 255, 60, 14),
        Ctl(kLocated, ControlKind::kCheck, "Located", 156, 257, 50, 10, plat::kCsHidden),
        Ctl(kConfirm, ControlKind::kCheck,
            "Confirm orders before send (if orders are not sent simultaneously, only first leg confirmed)", 10, 274,
            400, 10),
        Ctl(kCurrencyNote, ControlKind::kStatic, "", 10, 288, 456, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Close", 500, 294, 50, 14),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 484, 272, 70, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
