// The layout of the list manager: the lists on the left, the count and the
// column of buttons on the right, the import format under the lists.
#include "app/tools/windows/LiztManager.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CLiztManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 380;
    t.cy = 206;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, " Existing Lists ", 6, 4, 290, 180),
        Ctl(kList, ControlKind::kListView, "", 12, 16, 278, 162),
        Ctl(kCountLabel, ControlKind::kStatic, "Number of Lists : ", 302, 8, 56, 8),
        Ctl(kCount, ControlKind::kStatic, "0", 358, 8, 18, 8),
        Ctl(kCreateNew, ControlKind::kButton, "Create &New", 310, 24, 62, 14),
        Ctl(kImport, ControlKind::kButton, "&Import", 310, 42, 62, 14),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 310, 60, 62, 14),
        Ctl(kPasteFromExcel, ControlKind::kButton, "Paste from E&xcel", 310, 78, 62, 14),
        Ctl(kCopy, ControlKind::kButton, "C&opy", 310, 96, 62, 14),
        Ctl(kAnalyzeSend, ControlKind::kButton, "&Analyze / Send", 310, 124, 62, 14, plat::kCsDefault),
        Ctl(kRefresh, ControlKind::kButton, "&Refresh", 310, 142, 62, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Close", 310, 170, 62, 14),
        Ctl(kFormatNote, ControlKind::kStatic, kFormatNoteText, 6, 190, 368, 10),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
