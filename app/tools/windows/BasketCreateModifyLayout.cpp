// The layout of the basket template editor: the upper part (frame 3402) with
// the template's own fields, and below it the line editor (group 3401),
// which "Show Underlying Symbols" shows or hides.
#include "app/tools/windows/BasketCreateModify.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The lambda runs on the first call only, and the finished template is kept in a function-local
// static. Each later call returns the same object, so the reference stays good for the rest of the
// program and callers may keep it.
const plat::DialogTemplate &CBasketCreateModify::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    // The two parts must stay within this size. The upper frame covers y 0 to 148 and the line
    // group starts where it ends: 148 + 166 = 314, which leaves 4 units below it. Across, the
    // group runs from 4 to 312.
    t.cx = 316;
    t.cy = 318;
    // Labels with id -1 share it, so they cannot be reached singly; a label that has to be found
    // by itself, such as kDivisorLabel, carries its own id. The drop lists get no entries here.
    // Currency is sorted but Basket Type is not, and callers pick the type by position: the tests
    // use 1 for cap weighted and 2 for price weighted. A control moved across y 148 changes parts,
    // so check both rectangles when moving one.
    t.controls = {
        Ctl(kUpperFrame, ControlKind::kStatic, "", 0, 0, 316, 148, plat::kCsHidden),
        Ctl(-1, ControlKind::kStatic, "File Name :", 8, 10, 60, 8),
        Ctl(kFileName, ControlKind::kEdit, "", 72, 8, 120, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Description :", 8, 26, 60, 8),
        Ctl(kDescription, ControlKind::kEdit, "", 72, 24, 236, 12),
        Ctl(kUnderlyingLabel, ControlKind::kStatic, "Underlying Symbol :", 8, 42, 64, 8),
        Ctl(kUnderlying, ControlKind::kEdit, "", 72, 40, 70, 12, plat::kCsUpper),
        Ctl(kAdjustFillCost, ControlKind::kButton, "Adj &Fill Cost", 238, 40, 70, 14),
        Ctl(-1, ControlKind::kStatic, "Basket Type :", 8, 60, 60, 8),
        Ctl(kBasketType, ControlKind::kDropList, "", 72, 58, 96, 60),
        Ctl(kDivisorLabel, ControlKind::kStatic, "Divisor :", 8, 78, 60, 8),
        Ctl(kDivisor, ControlKind::kEdit, "", 72, 76, 70, 12),
        Ctl(kBaseSharesLabel, ControlKind::kStatic, "Base Shares :", 8, 94, 60, 8),
        Ctl(kBaseShares, ControlKind::kEdit, "", 72, 92, 70, 12),
        Ctl(kDeltasLabel, ControlKind::kStatic, "Deltas :", 8, 110, 60, 8),
        Ctl(kDeltas, ControlKind::kEdit, "", 72, 108, 70, 12),
        Ctl(-1, ControlKind::kStatic, "Special Account :", 8, 128, 64, 8),
        Ctl(kSpecialAccount, ControlKind::kEdit, "", 72, 126, 70, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kGroup, "Currency", 176, 58, 70, 36),
        Ctl(kCurrency, ControlKind::kDropList, "", 184, 72, 54, 80, plat::kCsSorted),
        Ctl(kShowUnderlying, ControlKind::kCheck, "Show Underlying Symbols", 176, 108, 132, 14),
        Ctl(kSave, ControlKind::kButton, "&Save", 176, 128, 62, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 246, 128, 62, 14),
        Ctl(kLineGroup, ControlKind::kGroup, "", 4, 148, 308, 166),
        Ctl(kQuantityLabel, ControlKind::kStatic, "Quantity :", 10, 160, 40, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 10, 170, 60, 12, plat::kCsRight),
        Ctl(kSymbolLabel, ControlKind::kStatic, "Symbol :", 76, 160, 40, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 76, 170, 70, 12, plat::kCsUpper),
        Ctl(kBenchmarkLabel, ControlKind::kStatic, "Benchmark :", 152, 160, 50, 8),
        Ctl(kBenchmark, ControlKind::kEdit, "", 152, 170, 60, 12),
        Ctl(kList, ControlKind::kListView, "", 10, 188, 228, 120),
        Ctl(kAdd, ControlKind::kButton, "&Add", 246, 188, 60, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 246, 208, 60, 14),
        Ctl(kModify, ControlKind::kButton, "&Modify", 246, 228, 60, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
