// The layout of a chart window: the "Symbol" group with the symbol box and
// the tick picture on the left, the "Range" group with the range, interval
// and months and the check boxes on the right, the pin at the top right, the
// quote line across the window below them and the chart control under it,
// over the rest of the window.
#include "app/marketdata/windows/QelChartEx.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CQelChartEx::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = " - Chart";
    t.cx = 480;
    t.cy = 300;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kSymbolGroup, ControlKind::kGroup, "Symbol", 2, 0, 150, 44),
        Ctl(kSymbol, ControlKind::kCombo, "", 6, 10, 70, 120, plat::kCsUpper | plat::kCsSorted, kSymbolLimit),
        Ctl(kSubscribe, ControlKind::kButton, "", 0, 0, 0, 0, plat::kCsDefault | plat::kCsHidden),
        Ctl(kTick, ControlKind::kPicture, "", 80, 11, 10, 10),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 4, 46, 472, 10),
        Ctl(kRangeGroup, ControlKind::kGroup, "Range", 156, 0, 290, 44),
        Ctl(kRange, ControlKind::kDropList, "", 160, 10, 52, 80),
        Ctl(kIntervalLabel, ControlKind::kStatic, "Interval", 216, 12, 30, 9),
        Ctl(kInterval, ControlKind::kDropList, "", 248, 10, 30, 90),
        Ctl(kMonths, ControlKind::kEdit, "", 248, 10, 30, 12, plat::kCsRight),
        Ctl(kPrePost, ControlKind::kCheck, "Pre-Market / Post-Market", 284, 8, 100, 10),
        Ctl(kKeepCurrent, ControlKind::kCheck, "Keep Current", 284, 20, 60, 10),
        Ctl(kVerticalLegend, ControlKind::kCheck, "Vertical legend", 284, 31, 70, 10),
        Ctl(kTrend, ControlKind::kCheck, "Trend", 390, 8, 36, 10),
        Ctl(kSma, ControlKind::kCheck, "SMA", 390, 20, 30, 10),
        Ctl(kSmaInterval, ControlKind::kEdit, "", 422, 19, 20, 12, plat::kCsHidden),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 450, 4, 26, 14),
        Ctl(kChart, ControlKind::kStatic, "", 0, 58, 480, 242),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
