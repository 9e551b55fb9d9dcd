// The layout of the pair detail window: the list of legs and hedges in its
// group, and below it the pair's realized spread, profit and loss, id and
// what remains to be sent, the currency note and the Cancel button.
#include "app/tools/windows/ArbitrageDetail.h"

#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CArbitrageDetail::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Pairs Detail";
    t.cx = 420;
    t.cy = 200;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "", 4, 2, 412, 130),
        Ctl(kList, ControlKind::kListView, "", 8, 10, 404, 118),
        Ctl(kRealizedCaption, ControlKind::kStatic, "Realized Spread :", 8, 138, 62, 8),
        Ctl(kRealized, ControlKind::kStatic, "", 72, 138, 70, 8),
        Ctl(kPairPLCaption, ControlKind::kStatic, "Pair P&&L:", 150, 138, 40, 8),
        Ctl(kPairPL, ControlKind::kStatic, "", 192, 138, 80, 8),
        Ctl(kArbIdCaption, ControlKind::kStatic, "ArbID :", 8, 150, 62, 8),
        Ctl(kArbId, ControlKind::kStatic, "", 72, 150, 70, 8),
        Ctl(kRemainingCaption, ControlKind::kStatic, "Remaining to Send:", 150, 150, 68, 8),
        Ctl(kRemaining, ControlKind::kStatic, "", 220, 150, 120, 8),
        Ctl(kCurrencyNote, ControlKind::kStatic, "", 8, 164, 340, 24),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 362, 178, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
