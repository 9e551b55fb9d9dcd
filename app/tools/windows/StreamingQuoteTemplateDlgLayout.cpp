// The layout of the streaming quote template editor: the description on
// top, one row per level (amounts with their spins, then the sizes), the
// "never improve" limit and the two buttons under them.
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Hands out one template built on the first call by the lambda below and kept for the life of the
// program, so the returned reference stays valid and later calls cost nothing.
const plat::DialogTemplate &CStreamingQuoteTemplateDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 290;
    t.cy = 160;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Description", 8, 10, 50, 8),
        Ctl(kDescription, ControlKind::kEdit, "", 60, 8, 150, 12),
        Ctl(-1, ControlKind::kStatic, "Bid FV less", 60, 28, 50, 8),
        Ctl(-1, ControlKind::kStatic, "Offer FV plus", 122, 28, 50, 8),
        Ctl(-1, ControlKind::kStatic, "Bid Size", 184, 28, 44, 8),
        Ctl(-1, ControlKind::kStatic, "Offer Size", 234, 28, 44, 8),
    };
    const char *const levels[] = {"Market", "Level 2", "Level 3", "Level 4"};
    for (size_t level = 0; level < 4; ++level) {
      // Rows are 18 units apart: the four levels start at y 40, 58, 76 and 94. The last row's
      // fields end at 106, which leaves the "never improve" line at 116 clear; a fifth row would
      // run into it.
      const int y = 40 + static_cast<int>(level) * 18;
      const auto &ids = kSqtLevelControlIds[level];
      // Two spin ids per level, bid first: level 0 gets 2880 and 2881, level 3 gets 2886 and 2887.
      const int spin = kFirstAmountSpin + static_cast<int>(level) * 2;
      t.controls.push_back(Ctl(-1, ControlKind::kStatic, levels[level], 8, y + 2, 48, 8));
      t.controls.push_back(Ctl(ids[kSqtBidAmount], ControlKind::kEdit, "", 60, y, 48, 12, plat::kCsRight));
      // The spin names the edit it belongs to and starts where that edit ends: 60 + 48 = 108 here,
      // 122 + 48 = 170 for the offer. Moving or widening an edit means moving its spin too.
      t.controls.push_back(plat::UpDownCtl(spin, ids[kSqtBidAmount], 108, y, 10, 12));
      t.controls.push_back(Ctl(ids[kSqtOfferAmount], ControlKind::kEdit, "", 122, y, 48, 12, plat::kCsRight));
      t.controls.push_back(plat::UpDownCtl(spin + 1, ids[kSqtOfferAmount], 170, y, 10, 12));
      t.controls.push_back(Ctl(ids[kSqtBidSize], ControlKind::kEdit, "", 184, y, 44, 12, plat::kCsRight));
      t.controls.push_back(Ctl(ids[kSqtOfferSize], ControlKind::kEdit, "", 234, y, 44, 12, plat::kCsRight));
    }
    t.controls.push_back(
        Ctl(kNeverImprove, ControlKind::kCheck, "Never improve market by more than ", 8, 116, 130, 10));
    t.controls.push_back(Ctl(kNeverImproveCents, ControlKind::kEdit, "", 140, 115, 30, 12, plat::kCsRight));
    t.controls.push_back(Ctl(-1, ControlKind::kStatic, "cents", 174, 117, 30, 8));
    t.controls.push_back(Ctl(kSave, ControlKind::kButton, "&Save", 174, 138, 50, 14, plat::kCsDefault));
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 230, 138, 50, 14));
    return t;
  }();
  return tmpl;
}

} // namespace qel
