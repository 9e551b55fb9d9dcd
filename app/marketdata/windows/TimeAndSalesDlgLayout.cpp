// Dialog template 253: the menu bar's drop-downs across the top, the query
// group (symbol, market centre, date, start and end, "Keep Current", the
// trade and quote boxes and "Show Time And Sales"), the quote line with its
// tick picture, the VWAP, total volume and percentage line, and the list
// below them, which takes the window's growth.
#include "app/marketdata/windows/TimeAndSalesDlg.h"

namespace qel {

const plat::DialogTemplate &CTimeAndSalesDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    constexpr uint32_t kComboStyle = plat::kCsVScroll;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 330;
    t.cy = 270;
    t.font_face = "MS Sans Serif";
    t.style = plat::kDsResizable;
    t.icon = kIcon;
    t.controls = {
        Ctl(kMenuTimeAndSales, ControlKind::kButton, "Time And Sales", 2, 1, 58, 11),
        Ctl(kMenuSave, ControlKind::kButton, "Save", 62, 1, 30, 11),
        Ctl(kMenuStockOrOption, ControlKind::kButton, "Stock Or Option", 94, 1, 60, 11),
        Ctl(kMenuTradeFilter, ControlKind::kButton, "Trade Filter", 156, 1, 48, 11),
        Ctl(kMenuTools, ControlKind::kButton, "&Tools", 206, 1, 30, 11),
        Ctl(kMenuHelp, ControlKind::kButton, "Help", 238, 1, 30, 11),

        Ctl(kGroup, ControlKind::kGroup, "", 2, 13, 326, 58),
        Ctl(kSymbol, ControlKind::kCombo, "", 6, 21, 70, 80, plat::kCsUpper | kComboStyle, 31),
        Ctl(kCenterLabel, ControlKind::kStatic, "Exch:", 80, 23, 20, 8),
        Ctl(kStockCenter, ControlKind::kDropList, "", 102, 21, 70, 120, kComboStyle),
        Ctl(kOptionCenter, ControlKind::kDropList, "", 102, 21, 70, 120, kComboStyle | plat::kCsHidden),
        Ctl(kDateLabel, ControlKind::kStatic, "Date:", 176, 23, 20, 8),
        Ctl(kDate, ControlKind::kDateTime, "", 198, 21, 62, 12),
        Ctl(kStartLabel, ControlKind::kStatic, "Start:", 6, 39, 22, 8),
        Ctl(kStart, ControlKind::kDateTime, "", 30, 37, 60, 12, plat::kCsDtTime),
        Ctl(kEndLabel, ControlKind::kStatic, "End:", 94, 39, 18, 8),
        Ctl(kEnd, ControlKind::kDateTime, "", 114, 37, 60, 12, plat::kCsDtTime),
        Ctl(kKeepCurrent, ControlKind::kCheck, "Keep Current", 178, 38, 60, 10),
        Ctl(kShowButton, ControlKind::kButton, "Show Time And Sales", 244, 36, 80, 14),
        Ctl(kTrades, ControlKind::kCheck, "Trades (Default to Gray)", 6, 55, 96, 10),
        Ctl(kQuotes, ControlKind::kCheck, "Quotes (MC - Blue,", 104, 55, 72, 10, plat::kCsHidden),
        Ctl(kQuotesNote, ControlKind::kStatic, " NBBO - Green)", 176, 56, 56, 8, plat::kCsHidden),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 264, 21, 60, 12, plat::kCsDefault | plat::kCsHidden),

        Ctl(kTickPicture, ControlKind::kPicture, "", 4, 74, 10, 10, plat::kCsCenter),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 16, 75, 310, 10),
        Ctl(kVwapLabel, ControlKind::kStatic, "VWAP:", 4, 89, 24, 8),
        Ctl(kVwap, ControlKind::kStatic, "", 28, 89, 54, 8),
        Ctl(kTotalVolumeLabel, ControlKind::kStatic, "Total Vol:", 86, 89, 34, 8),
        Ctl(kTotalVolume, ControlKind::kStatic, "", 122, 89, 54, 8),
        Ctl(kVolumePercent, ControlKind::kEdit, "", 180, 87, 22, 12, plat::kCsBorder, 6),
        Ctl(kPercentVolumeLabel, ControlKind::kStatic, "% T Vol:", 204, 89, 30, 8),
        Ctl(kPercentVolume, ControlKind::kStatic, "", 236, 89, 60, 8),

        Ctl(kList, ControlKind::kListView, "", 2, 102, 326, 166, plat::kCsBorder),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
