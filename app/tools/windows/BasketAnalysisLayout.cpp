// The layout of the basket analysis window: the statistics area (frame
// 3402) with the template's figures and the money and index groups, and
// below it the lines (group 1756), which "Show Symbols" shows or hides.
#include "app/tools/windows/BasketAnalysis.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The lambda builds the layout on the first call, and C++ runs that initializer once even if two
// threads get here together. Later calls return the same const object, so whatever differs between
// windows, such as texts, enabled buttons or a hidden list, has to be kept outside it.
const plat::DialogTemplate &CBasketAnalysis::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    // This is just the start of the title. An open window goes on with its template's name, as in
    // "Basket Analysis : TECH.BSK".
    t.caption = kTitlePrefix;
    t.cx = 470;
    // The height holds both areas with the lines shown: kLinesGroup ends at 176 + 150 = 326, which
    // leaves 4 below it.
    t.cy = 330;
    // Labels share the id -1, so none of them can be reached by its id. The Underlying caption
    // needs an id of its own and is therefore written out as a full Ctl.
    const auto label = [](const char *text, int x, int y, int cx = 52) {
      return Ctl(-1, ControlKind::kStatic, text, x, y, cx, 8);
    };
    // Figures start empty and are right aligned, so digits line up down a column. A money figure
    // at x 214 with width 60 ends at 274, 4 short of the next column at 278.
    const auto value = [](int id, int x, int y, int cx = 64) {
      return Ctl(id, ControlKind::kStatic, "", x, y, cx, 8, plat::kCsRight);
    };
    // The hidden kStatsFrame ends at y 176, exactly where kLinesGroup begins, so move both edges
    // together. The list (186 to 298) and the note (302 to 322) must stay inside that group, which
    // ends at 326. The index block repeats the money block 66 lower, with the same column
    // positions; a column moved in one has to move in the other to stay aligned.
    t.controls = {
        Ctl(kStatsFrame, ControlKind::kStatic, "", 0, 0, 470, 176, plat::kCsHidden),
        Ctl(kStatsGroup, ControlKind::kGroup, "Basket Statistics ", 4, 2, 176, 170),
        label("Basket Name :", 10, 14),
        Ctl(kName, ControlKind::kStatic, "", 64, 14, 112, 16),
        label("Basket Desc :", 10, 32),
        Ctl(kDescription, ControlKind::kStatic, "", 64, 32, 112, 8),
        label("Divisor :", 10, 44),
        value(kDivisor, 64, 44),
        label("Deltas :", 10, 56),
        value(kDeltas, 64, 56),
        label("Type :", 10, 68),
        Ctl(kType, ControlKind::kStatic, "", 64, 68, 112, 8),
        label("Num of Issues :", 10, 80),
        value(kIssues, 64, 80),
        label("Num of Shares :", 10, 92),
        value(kShares, 64, 92),
        Ctl(kUnderlyingLabel, ControlKind::kStatic, "Underlying :", 10, 106, 52, 8),
        Ctl(kUnderlyingTick, ControlKind::kPicture, "", 64, 105, 10, 10, plat::kCsCenter),
        Ctl(kUnderlyingText, ControlKind::kStatic, "", 76, 106, 100, 8),
        label("Currency :", 10, 124),
        Ctl(kCurrency, ControlKind::kDropList, "", 64, 122, 56, 90, plat::kCsSorted),
        label("Benchmark : ", 10, 144),
        Ctl(kBenchmark, ControlKind::kButton, "Benchmark", 64, 142, 70, 14),

        Ctl(kMoneyGroup, ControlKind::kGroup, "Basket Money Value", 184, 2, 282, 62),
        label("Money", 214, 12, 60),
        label("Adjustment", 278, 12, 60),
        label("Adj Basket Money", 342, 12, 60),
        label("Benchmark", 406, 12, 56),
        label("Bid", 190, 24, 22),
        value(kBidMoney, 214, 24, 60),
        value(kBidMoneyAdjustment, 278, 24, 60),
        value(kBidMoneyAdjusted, 342, 24, 60),
        label("Ask", 190, 36, 22),
        value(kAskMoney, 214, 36, 60),
        value(kAskMoneyAdjustment, 278, 36, 60),
        value(kAskMoneyAdjusted, 342, 36, 60),
        label("Last", 190, 48, 22),
        value(kLastMoney, 214, 48, 60),
        value(kLastMoneyAdjustment, 278, 48, 60),
        value(kLastMoneyAdjusted, 342, 48, 60),
        value(kMoneyBenchmark, 406, 48, 56),

        Ctl(kIndexGroup, ControlKind::kGroup, "Basket Index", 184, 68, 282, 62),
        label("Index", 214, 78, 60),
        label("Adjustment", 278, 78, 60),
        label("Adj Index Money", 342, 78, 60),
        label("Benchmark", 406, 78, 56),
        label("Bid", 190, 90, 22),
        value(kBidIndex, 214, 90, 60),
        value(kBidIndexAdjustment, 278, 90, 60),
        value(kBidIndexAdjusted, 342, 90, 60),
        label("Ask", 190, 102, 22),
        value(kAskIndex, 214, 102, 60),
        value(kAskIndexAdjustment, 278, 102, 60),
        value(kAskIndexAdjusted, 342, 102, 60),
        label("Last", 190, 114, 22),
        value(kLastIndex, 214, 114, 60),
        value(kLastIndexAdjustment, 278, 114, 60),
        value(kLastIndexAdjusted, 342, 114, 60),
        value(kIndexBenchmark, 406, 114, 56),

        Ctl(kSend, ControlKind::kButton, "&Send", 184, 140, 50, 14),
        Ctl(kShowSymbols, ControlKind::kCheck, "Show Symbols", 238, 140, 58, 14),
        Ctl(kModify, ControlKind::kButton, "&Modify Basket", 300, 140, 58, 14),
        Ctl(kIndexPosition, ControlKind::kButton, "&Index && Position", 362, 140, 62, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Close", 428, 140, 38, 14),
        Ctl(kRefresh, ControlKind::kButton, "&Refresh", 428, 158, 38, 14, plat::kCsHidden),

        Ctl(kLinesGroup, ControlKind::kGroup, "", 4, 176, 462, 150),
        Ctl(kList, ControlKind::kListView, "", 10, 186, 450, 112),
        Ctl(kNote, ControlKind::kStatic, "", 10, 302, 450, 20),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
