// The layout of a stock quote watch: the list in its group over the whole
// window, the "Add" buttons along the bottom left, "Rename" at the bottom
// right and the "&Tools" menu's button at the top right.
#include "app/marketdata/windows/StockQuoteWatch.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CStockQuoteWatch::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Stock Quote Watch";
    t.cx = 420;
    t.cy = 200;
    t.controls = {
        Ctl(kToolsMenu, ControlKind::kButton, "&Tools", 372, 2, 42, 12),
        Ctl(kGroup, ControlKind::kGroup, "", 4, 12, 412, 164),
        Ctl(kList, ControlKind::kListView, "", 8, 20, 404, 152),
        Ctl(kAddLabel, ControlKind::kStatic, "Add", 8, 183, 16, 8),
        Ctl(kInsertSymbolButton, ControlKind::kButton, "Symbol", 28, 180, 44, 14),
        Ctl(kInsertSeparatorButton, ControlKind::kButton, "Separator", 76, 180, 44, 14),
        Ctl(kDeleteButton, ControlKind::kButton, "Delete Item", 130, 180, 50, 14),
        Ctl(kRenameButton, ControlKind::kButton, "Rename", 366, 180, 50, 14),
        Ctl(kHiddenDefault, ControlKind::kButton, "", 0, 0, 0, 0, plat::kCsDefault | plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
