// The layout of the basket manager: the templates on the left, the count
// and the column of buttons on the right, the import format under the list.
#include "app/tools/windows/BasketManager.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The lambda runs once, on the first call, and every dialog then shares the same constant
// template, which lives until the program ends.
const plat::DialogTemplate &CBasketManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 410;
    t.cy = 262;
    t.style = plat::kDsResizable;
    // An id missing from the table gives an empty text, so the control appears blank instead of
    // failing.
    const auto text = [](int id) {
      for (const BasketManagerControlText &one : kBasketManagerControlTexts)
        if (one.id == id)
          return one.text;
      return "";
    };
    // The buttons are 14 high and start every 18 units, from 24 down to 204, which leaves gaps of
    // 4; Close stands apart at 226. The column ends at 340 + 64 = 404, 6 short of the dialog's
    // width of 410. The count's "0" and the disabled Stream Quotes button are starting states that
    // ShowRows replaces.
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, text(kGroup), 6, 4, 326, 236),
        Ctl(kList, ControlKind::kListView, "", 12, 16, 314, 218),
        Ctl(kCountLabel, ControlKind::kStatic, text(kCountLabel), 338, 8, 50, 8),
        Ctl(kCount, ControlKind::kStatic, "0", 388, 8, 16, 8, plat::kCsCenter),
        Ctl(kCreateNew, ControlKind::kButton, text(kCreateNew), 340, 24, 64, 14),
        Ctl(kImport, ControlKind::kButton, text(kImport), 340, 42, 64, 14),
        Ctl(kPaste, ControlKind::kButton, text(kPaste), 340, 60, 64, 14),
        Ctl(kPasteFromExcel, ControlKind::kButton, text(kPasteFromExcel), 340, 78, 64, 14),
        Ctl(kModify, ControlKind::kButton, text(kModify), 340, 96, 64, 14),
        Ctl(kDelete, ControlKind::kButton, text(kDelete), 340, 114, 64, 14),
        Ctl(kCopy, ControlKind::kButton, text(kCopy), 340, 132, 64, 14),
        Ctl(kSend, ControlKind::kButton, text(kSend), 340, 150, 64, 14, plat::kCsDefault),
        Ctl(kAnalyze, ControlKind::kButton, text(kAnalyze), 340, 168, 64, 14),
        Ctl(kStreamQuotes, ControlKind::kButton, text(kStreamQuotes), 340, 186, 64, 14, plat::kCsDisabled),
        Ctl(kRefresh, ControlKind::kButton, text(kRefresh), 340, 204, 64, 14),
        Ctl(kClose, ControlKind::kButton, text(kClose), 340, 226, 64, 14),
        Ctl(kImportHint, ControlKind::kStatic, text(kImportHint), 6, 246, 398, 10),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
