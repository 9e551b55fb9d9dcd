// Dialog template 221: the indexes in a list, the NASDAQ and the other
// indexes' drop-down lists with their "Add" buttons below it (the
// AMEX/NYSE/PHLX list stays hidden and empty), "&Delete" and "Delete All".
#include "app/marketdata/windows/IndexQuoteWatch.h"

namespace qel {

const plat::DialogTemplate &CIndexQuoteWatch::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    constexpr uint32_t kDropStyle = plat::kCsSorted | plat::kCsVScroll;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 440;
    t.cy = 155;
    t.style = plat::kDsResizable;
    t.icon = 4;
    t.controls = {
        plat::Ctl(kGroup, ControlKind::kGroup, "", 4, 2, 432, 100),
        plat::Ctl(kList, ControlKind::kListView, "", 9, 11, 422, 86, plat::kCsBorder),
        plat::Ctl(kNasdaqCaption, ControlKind::kStatic, "Nasdaq Indices :", 4, 108, 80, 10),
        plat::Ctl(kNasdaqList, ControlKind::kDropList, "", 86, 106, 250, 120, kDropStyle),
        plat::Ctl(kNasdaqAdd, ControlKind::kButton, "Add", 340, 106, 40, 14),
        plat::Ctl(kOtherCaption, ControlKind::kStatic, "Other Indices :", 4, 124, 80, 10),
        plat::Ctl(kOtherList, ControlKind::kDropList, "", 86, 122, 250, 120, kDropStyle),
        plat::Ctl(kOtherAdd, ControlKind::kButton, "Add", 340, 122, 40, 14),
        plat::Ctl(kAmexCaption, ControlKind::kStatic, "Amex/Nyse/Phlx Indices :", 4, 140, 80, 10, plat::kCsHidden),
        plat::Ctl(kAmexList, ControlKind::kDropList, "", 86, 138, 250, 120, kDropStyle | plat::kCsHidden),
        plat::Ctl(kAmexAdd, ControlKind::kButton, "Add", 340, 138, 40, 14, plat::kCsHidden),
        plat::Ctl(kDelete, ControlKind::kButton, "&Delete", 386, 106, 50, 14),
        plat::Ctl(kDeleteAll, ControlKind::kButton, "Delete All", 386, 122, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
