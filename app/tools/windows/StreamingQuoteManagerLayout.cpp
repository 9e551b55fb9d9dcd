// The layout of the streaming quote template manager: the templates on the
// left, the count and the column of buttons on the right.
#include "app/tools/windows/StreamingQuoteManager.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CStreamingQuoteManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 290;
    t.cy = 170;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "Existing Lists", 6, 4, 206, 160),
        Ctl(kList, ControlKind::kListView, "", 12, 16, 194, 142),
        Ctl(kCountLabel, ControlKind::kStatic, "Number of Templates : ", 216, 8, 54, 8),
        Ctl(kCount, ControlKind::kStatic, "0", 270, 8, 16, 8, plat::kCsCenter),
        Ctl(kCreateNew, ControlKind::kButton, "Create &New", 220, 24, 64, 14),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 220, 42, 64, 14),
        Ctl(kModify, ControlKind::kButton, "&Modify", 220, 60, 64, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 220, 78, 64, 14),
        Ctl(kCopy, ControlKind::kButton, "C&opy", 220, 96, 64, 14),
        Ctl(kClose, ControlKind::kButton, "&Close", 220, 150, 64, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
