#include "app/tools/windows/ArbChangeCust.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CArbChangeCust::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Customer for Pair";
    t.cx = 186;
    t.cy = 88;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Pair Name", 6, 4, 174, 32),
        Ctl(kPairList, ControlKind::kDropList, "", 14, 16, 158, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "New Customer :", 8, 46, 56, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 66, 44, 96, 80,
            plat::kCsBorder | plat::kCsAutoScroll | plat::kCsSorted | plat::kCsVScroll | plat::kCsUpper),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 32, 66, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 104, 66, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CArbChangeCust::CArbChangeCust(plat::WindowServices &services, CrossChooserView &pairs, CustomerDialogView &customers)
    : CCrossChangeCust(services, pairs, customers,
                       ChooserForm{.tmpl = Template(), .list = kPairList, .pickOneText = kPickPairText}) {}

} // namespace qel
