// The layout of the basket P&L window: the basket's texts and type along
// the top, the totals, index totals, adjusted totals and status groups in
// the middle, and the lines in their group below with the status line and
// the currency note along the bottom.
#include "app/tools/windows/BasketPL.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// All callers get the same template object. The groups leave 4 units free at the right edge:
// status and lines run from 4 to 556 in a dialog 560 wide. The three columns of totals end at 280,
// 420 and 556, and the next one starts 4 units further on. Widening a control here pushes it into
// its neighbour, as nothing in the template moves the others along.
const plat::DialogTemplate &CBasketPL::Template() {
  // The lambda runs on the first call only, and the result lives until the program ends, so a
  // caller may keep the returned reference. Being const and shared, the template can't be adapted
  // to one basket; texts that depend on the basket have to be set on the controls of the made
  // window.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    // One ampersand here, but two in the labels below: static text takes a single ampersand as the
    // mark of an underlined access key, while a window caption shows it as it is.
    t.caption = "Basket P&L";
    t.cx = 560;
    // The rows have to fit this height: the totals end at 162, the status group runs from 164 to
    // 220, the lines from 222 to 362, and the currency note from 378 to 396.
    t.cy = 400;
    // Fixed text with the shared id -1, so code can't pick out one of them by id. A caption that
    // has to be shown, hidden or changed is written out with an id of its own instead, as the
    // divisor's is. The default width of 58 suits the totals: a label at 150 ends at 208, ahead of
    // the values at 214.
    const auto label = [](const char *text, int x, int y, int cx = 58) {
      return Ctl(-1, ControlKind::kStatic, text, x, y, cx, 8);
    };
    // An empty text with an id, through which the window fills it in later; right alignment lines
    // the figures up at their last digits. The default of 56 serves the adjusted totals, from 490
    // to 546 in a frame ending at 556. The other totals pass 60, the status group 50 or 48.
    const auto value = [](int id, int x, int y, int cx = 56) {
      return Ctl(id, ControlKind::kStatic, "", x, y, cx, 8, plat::kCsRight);
    };
    // Text rows are 8 high and mostly 10 apart; the larger step from 104 to 118 sets the market
    // values off from the results above them. The type list's height of 80 counts its opened list,
    // as in Windows dialog templates, so it reaches over the edits below it. The last button is
    // hidden and has no size: as the default button it takes Enter, which then presses no visible
    // button.
    t.controls = {
        // The basket.
        label("Desc :", 6, 6, 24),
        Ctl(kDescription, ControlKind::kStatic, "", 32, 6, 110, 8),
        label("Branch :", 146, 6, 30),
        Ctl(kBranch, ControlKind::kStatic, "", 178, 6, 30, 8),
        label("Station :", 212, 6, 32),
        Ctl(kStation, ControlKind::kStatic, "", 246, 6, 30, 8),
        label("Account :", 280, 6, 34),
        Ctl(kAccount, ControlKind::kStatic, "", 316, 6, 50, 8),
        label("Basket :", 370, 6, 30),
        Ctl(kBasketId, ControlKind::kStatic, "", 402, 6, 30, 8),
        Ctl(kSideBanner, ControlKind::kStatic, "", 440, 6, 70, 8),
        label("Quantity :", 6, 20, 34),
        Ctl(kQuantity, ControlKind::kEdit, "", 42, 18, 50, 12, plat::kCsReadOnly | plat::kCsRight),
        Ctl(kUnderlyingTick, ControlKind::kPicture, "", 100, 19, 10, 10, plat::kCsCenter),
        Ctl(kUnderlyingText, ControlKind::kStatic, "", 112, 20, 140, 8),
        Ctl(kAdjFillCostButton, ControlKind::kButton, "Adj Fill Cost :", 440, 18, 70, 14),

        Ctl(-1, ControlKind::kGroup, " Basket Type ", 4, 34, 136, 84),
        Ctl(kType, ControlKind::kDropList, "", 10, 46, 124, 80),
        Ctl(kDivisorCaption, ControlKind::kStatic, "Divisor :", 10, 64, 50, 8),
        Ctl(kDivisor, ControlKind::kEdit, "", 62, 62, 72, 12, plat::kCsRight),
        Ctl(kDeltasCaption, ControlKind::kStatic, "Deltas :", 10, 80, 50, 8),
        Ctl(kDeltas, ControlKind::kEdit, "", 62, 78, 72, 12, plat::kCsRight),
        Ctl(kBaseSharesCaption, ControlKind::kStatic, "Base Shrs :", 10, 96, 50, 8),
        Ctl(kBaseShares, ControlKind::kEdit, "", 62, 94, 72, 12, plat::kCsRight),

        Ctl(-1, ControlKind::kGroup, " Totals ", 144, 34, 136, 128),
        label("Fill Cost :", 150, 44),
        value(kFillCost, 214, 44, 60),
        label("Benchmark Val :", 150, 54),
        value(kBenchmarkValue, 214, 54, 60),
        label("Gain (Slippage) :", 150, 64),
        value(kGain, 214, 64, 60),
        label("Projected P&&L :", 150, 74),
        value(kProjectedPL, 214, 74, 60),
        label("Executed P&&L :", 150, 84),
        value(kExecutedPL, 214, 84, 60),
        label("Exec Value :", 150, 94),
        value(kExecValue, 214, 94, 60),
        label("Versus VWAP :", 150, 104),
        value(kVersusVwap, 214, 104, 60),
        label("Last $ Value :", 150, 118),
        value(kLastValue, 214, 118, 60),
        label("Bid $ Value :", 150, 128),
        value(kBidValue, 214, 128, 60),
        label("Ask $ Value :", 150, 138),
        value(kAskValue, 214, 138, 60),

        Ctl(kIndexGroup, ControlKind::kGroup, " Index Totals ", 284, 34, 136, 128),
        label("Fill Cost :", 290, 44),
        value(kIndexFillCost, 354, 44, 60),
        label("Benchmark Val :", 290, 54),
        value(kIndexBenchmark, 354, 54, 60),
        label("Gain (Slippage) :", 290, 64),
        value(kIndexGain, 354, 64, 60),
        label("Projected P&&L :", 290, 74),
        value(kIndexProjectedPL, 354, 74, 60),
        label("Executed P&&L :", 290, 84),
        value(kIndexExecutedPL, 354, 84, 60),
        Ctl(kIndexExecValueCaption, ControlKind::kStatic, "Exec Value :", 290, 94, 58, 8),
        value(kIndexExecValue, 354, 94, 60),
        label("Versus VWAP :", 290, 104),
        value(kIndexVersusVwap, 354, 104, 60),
        label("Last $ Value :", 290, 118),
        value(kIndexLastValue, 354, 118, 60),
        label("Bid $ Value :", 290, 128),
        value(kIndexBidValue, 354, 128, 60),
        label("Ask $ Value :", 290, 138),
        value(kIndexAskValue, 354, 138, 60),

        Ctl(kAdjustedGroup, ControlKind::kGroup, " Adjusted Totals ", 424, 34, 132, 62),
        label("Adj Fill Cost :", 430, 44),
        value(kAdjFillCost, 490, 44),
        label("Last $ Value :", 430, 54),
        value(kAdjLastValue, 490, 54),
        label("Bid $ Value :", 430, 64),
        value(kAdjBidValue, 490, 64),
        label("Ask $ Value :", 430, 74),
        value(kAdjAskValue, 490, 74),
        Ctl(kAdjustedIndexGroup, ControlKind::kGroup, " Adjusted Index Totals ", 424, 100, 132, 62),
        label("Adj Fill Cost :", 430, 110),
        value(kIndexAdjFillCost, 490, 110),
        label("Last $ Value :", 430, 120),
        value(kIndexAdjLastValue, 490, 120),
        label("Bid $ Value :", 430, 130),
        value(kIndexAdjBidValue, 490, 130),
        label("Ask $ Value :", 430, 140),
        value(kIndexAdjAskValue, 490, 140),

        Ctl(-1, ControlKind::kGroup, " Status", 4, 164, 552, 56),
        label("Money", 90, 172, 50),
        label("Shares", 146, 172, 50),
        label("Targeted Total :", 10, 182, 76),
        value(kTargetedMoney, 90, 182, 50),
        value(kTargetedShares, 146, 182, 50),
        label("Targeted Complete :", 10, 192, 76),
        value(kTargetedDoneMoney, 90, 192, 50),
        value(kTargetedDoneShares, 146, 192, 50),
        label("Committed :", 10, 202, 76),
        value(kCommittedPercentMoney, 90, 202, 50),
        value(kCommittedPercentShares, 146, 202, 50),
        label("Committed Total :", 210, 182, 76),
        value(kCommittedMoney, 290, 182, 50),
        value(kCommittedShares, 346, 182, 50),
        label("Committed Complete :", 210, 192, 76),
        value(kCommittedDoneMoney, 290, 192, 50),
        value(kCommittedDoneShares, 346, 192, 50),
        label("Executed :", 410, 182, 40),
        value(kExecutedMoney, 452, 182, 50),
        value(kExecutedShares, 504, 182, 48),
        label("Unexecuted :", 410, 192, 40),
        value(kUnexecutedMoney, 452, 192, 50),
        value(kUnexecutedShares, 504, 192, 48),

        Ctl(kListGroup, ControlKind::kGroup, "", 4, 222, 552, 140),
        Ctl(kList, ControlKind::kListView, "", 8, 230, 544, 128),
        Ctl(kSideText, ControlKind::kStatic, "", 6, 366, 60, 8),
        Ctl(kStatusLine, ControlKind::kStatic, "", 70, 366, 486, 8),
        Ctl(kCurrencyNote, ControlKind::kStatic, "", 6, 378, 400, 18),
        Ctl(kHiddenDefault, ControlKind::kButton, "", 0, 0, 0, 0, plat::kCsHidden | plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
