// The layout of the stock quote watch manager: the list of watches in its
// group on the left, the buttons in a column on the right.
#include "app/marketdata/windows/StockQuoteWatchManager.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CStockQuoteWatchManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 260;
    t.cy = 150;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "Select Quote Watch", 4, 4, 180, 142),
        Ctl(kList, ControlKind::kListView, "", 10, 16, 168, 124),
        Ctl(kCreateNew, ControlKind::kButton, "Create &New", 192, 8, 62, 14),
        Ctl(kImport, ControlKind::kButton, "&Import", 192, 26, 62, 14),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 192, 44, 62, 14),
        Ctl(kView, ControlKind::kButton, "&View / Modify", 192, 62, 62, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 192, 80, 62, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 192, 98, 62, 14),
        Ctl(kPin, ControlKind::kCheck, "Always on Top", 192, 118, 62, 10),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
