// The layout of the index position and P&L summary window: the summary list
// across the top with the two buttons under it, the positions list in the
// middle, and the ETFs along the bottom with the reconstitution buttons, the
// export and its customer.
#include "app/tools/windows/BasketNetDeltas.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CBasketNetDeltas::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Index Position/P&L Summary";
    t.cx = 300;
    t.cy = 330;
    t.style = plat::kDsResizable;
    t.icon = kIcon;
    t.controls = {
        Ctl(kSummary, ControlKind::kListView, "", 4, 4, 292, 90),
        Ctl(kDecompose, ControlKind::kCheck, "Decompose ETFs", 4, 98, 80, 14),
        Ctl(kRiskAnalysis, ControlKind::kButton, "Launch Risk Analysis...", 88, 98, 100, 14),
        Ctl(kTools, ControlKind::kButton, "&Tools", 256, 98, 40, 14),
        Ctl(-1, ControlKind::kStatic, "Positions", 4, 116, 60, 8),
        Ctl(kPositions, ControlKind::kListView, "", 4, 126, 292, 100),
        Ctl(kEtfCaption, ControlKind::kStatic, "ETFs", 4, 230, 60, 8),
        Ctl(kOptimize, ControlKind::kCheck, "Optimize Basket Reconstitution", 4, 240, 130, 14, plat::kCsDisabled),
        Ctl(kAddTemplates, ControlKind::kCheck, "Add Templates...", 138, 240, 80, 14, plat::kCsDisabled),
        Ctl(kEtfs, ControlKind::kListView, "", 4, 258, 292, 48),
        Ctl(kExport, ControlKind::kButton, "Export Stocks to List to Neutralize", 4, 310, 150, 14, plat::kCsDisabled),
        Ctl(kCustomer, ControlKind::kCombo, "", 160, 310, 80, 80, plat::kCsSorted | plat::kCsUpper | plat::kCsDisabled),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
