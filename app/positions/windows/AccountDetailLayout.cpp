// Dialog template 158 "Account Detail": the tab row on top, the two lists
// (one shown at a time) below it, and the note, the time of the figures,
// the hide box and the buttons along the bottom.
#include "app/positions/windows/AccountDetail.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CAccountDetail::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 560;
    t.cy = 250;
    t.controls = {
        // The host draws a drop-down list as the tab bar.
        Ctl(kTab, ControlKind::kDropList, "", 4, 4, 140, 60),
        Ctl(kStationList, ControlKind::kListView, "", 4, 20, 552, 170, plat::kCsBorder),
        Ctl(kServerList, ControlKind::kListView, "", 4, 20, 552, 170, plat::kCsBorder | plat::kCsHidden),
        Ctl(kNote, ControlKind::kStatic, "", 4, 194, 330, 36),
        Ctl(kAsOf, ControlKind::kStatic, "", 340, 194, 216, 10),
        Ctl(kHideAccounts, ControlKind::kCheck, "Hide Accounts with No Trades", 340, 208, 120, 10),
        Ctl(kRefresh, ControlKind::kButton, "Refresh", 436, 232, 56, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 500, 232, 56, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
