// The layout of the market-maker filter dialogs: the id edit with "Add"
// beside it, the list under them with "Delete" and "Delete All", and OK and
// Cancel at the bottom, inside the frame that names the dialog's list.
#include "app/trading/windows/MarketMakerFilters.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

plat::DialogTemplate MarketMakerFiltersTemplate(int id, const char *caption, const char *frame) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 150;
  t.cy = 150;
  t.controls = {
      Ctl(-1, ControlKind::kGroup, frame, 4, 4, 142, 120),
      Ctl(CHideMMID::kEdit, ControlKind::kEdit, "", 10, 16, 70, 12, plat::kCsUpper),
      Ctl(CHideMMID::kAdd, ControlKind::kButton, "Add", 88, 15, 50, 14),
      Ctl(CHideMMID::kList, ControlKind::kListBox, "", 10, 32, 70, 86, plat::kCsVScroll | plat::kCsBorder),
      Ctl(CHideMMID::kDelete, ControlKind::kButton, "Delete", 88, 32, 50, 14),
      Ctl(CHideMMID::kDeleteAll, ControlKind::kButton, "Delete All", 88, 50, 50, 14),
      Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 24, 130, 50, 14, plat::kCsDefault),
      Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 80, 130, 50, 14),
  };
  return t;
}

} // namespace

const plat::DialogTemplate &CHideMMID::Template() {
  static const plat::DialogTemplate tmpl =
      MarketMakerFiltersTemplate(kIdd, "Hide", "Hide Market Maker / Exchange Quote");
  return tmpl;
}

const plat::DialogTemplate &CShowMMID::Template() {
  static const plat::DialogTemplate tmpl =
      MarketMakerFiltersTemplate(kShowIdd, "Show", "Show Market Maker / Exchange Quote");
  return tmpl;
}

} // namespace qel
