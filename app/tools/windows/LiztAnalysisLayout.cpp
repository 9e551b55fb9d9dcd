// The layout of the List Analysis window (template 207): the list's
// identification and the tabbed totals on top, the tree of items below, the
// filter, selection and send controls on the right, the currency note along
// the bottom.
#include "app/tools/windows/LiztAnalysis.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Builds the window's dialog template and says which of its controls belong to each choice of the
// tab list. The Totals and Status groups and the Money Value and Benchmark groups lie over the
// same area, so only one set should be visible at a time, and TabControls supplies the ids to show
// or hide. The two methods depend on each other through the label ids 4010 to 4026, which the
// template writes as numbers and TabControls walks as ranges. A label given an id outside its
// range would stay on screen under the wrong tab.
const plat::DialogTemplate &CLiztAnalysis::Template() {
  // The lambda runs once, on the first call, and later calls return the same object. It holds only
  // the starting layout; texts and visibility change on the window's own controls.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    // The size leaves a margin of 4 units: the right-hand groups and the currency note end at 556
    // of 560, and the note's bottom edge is at 326 of 330. Widening a control beyond that needs a
    // larger template.
    t.cx = 560;
    t.cy = 330;
    // These labels share the id -1 and so cannot be found by id, which is fine only for text that
    // never changes or hides. The default width ends a label at x 10 on 66, just before its value
    // at 70.
    const auto label = [](const char *text, int x, int y, int cx = 56) {
      return Ctl(-1, ControlKind::kStatic, text, x, y, cx, 8);
    };
    // A label of one of the tabs' groups: shown and hidden with its group.
    const auto tabLabel = [](int id, const char *text, int x, int y, int cx = 56) {
      return Ctl(id, ControlKind::kStatic, text, x, y, cx, 8);
    };
    // Values start empty and are aligned to the right so that figures line up in a column. Callers
    // pass a smaller width where columns stand close: in the Status group 48 units from x 380 end
    // at 428, and the Shares column begins at 430.
    const auto value = [](int id, int x, int y, int cx = 60) {
      return Ctl(id, ControlKind::kStatic, "", x, y, cx, 8, plat::kCsRight);
    };
    // Positions are given as x, y, width and height. The tab chooser is a drop list and sits above
    // the overlapping groups, clear of both sets. The side conflict text starts hidden and empty,
    // and its place beside the expand and collapse buttons stays reserved for it.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "List Identification", 4, 2, 176, 112),
        label("List :", 10, 16, 24),
        Ctl(kListCombo, ControlKind::kDropList, "", 36, 14, 140, 120),
        label("File Name :", 10, 32),
        Ctl(kFileName, ControlKind::kStatic, "", 70, 32, 106, 8),
        label("Branch :", 10, 44),
        Ctl(kBranch, ControlKind::kStatic, "", 70, 44, 106, 8),
        label("Station ID :", 10, 56),
        Ctl(kStationId, ControlKind::kStatic, "", 70, 56, 106, 8),
        label("List ID :", 10, 68),
        Ctl(kListId, ControlKind::kStatic, "", 70, 68, 106, 8),
        label("Account :", 10, 80),
        Ctl(kAccount, ControlKind::kStatic, "", 70, 80, 106, 8),
        label("Total Issues :", 10, 92),
        Ctl(kTotalIssues, ControlKind::kStatic, "", 70, 92, 106, 8),

        Ctl(kTab, ControlKind::kDropList, "", 184, 2, 90, 80),
        Ctl(kTotalsGroup, ControlKind::kGroup, "Totals", 184, 16, 120, 98),
        tabLabel(4010, "Fill Cost :", 188, 28),
        value(kFillCost, 240, 28),
        tabLabel(4011, "Benchmark Val :", 188, 42),
        value(kBenchmarkValue, 240, 42),
        tabLabel(4012, "Gain (Slippage) :", 188, 56),
        value(kGain, 240, 56),
        tabLabel(4013, "Projected P&&L :", 188, 70),
        value(kProjectedPnL, 240, 70),
        tabLabel(4014, "Executed P&&L :", 188, 84),
        value(kExecutedPnL, 240, 84),
        tabLabel(4015, "Versus VWAP :", 188, 98),
        value(kVersusVwap, 240, 98),
        Ctl(kStatusGroup, ControlKind::kGroup, "Status", 308, 16, 176, 98),
        tabLabel(4016, "Money", 380, 26, 40),
        tabLabel(4017, "Shares", 430, 26, 40),
        tabLabel(4018, "Targeted Total :", 312, 38, 66),
        value(kTargetedMoney, 380, 38, 48),
        value(kTargetedShares, 430, 38, 48),
        tabLabel(4019, "Committed Total :", 312, 50, 66),
        value(kCommittedMoney, 380, 50, 48),
        value(kCommittedShares, 430, 50, 48),
        tabLabel(4020, "Executed :", 312, 62, 66),
        value(kExecutedMoney, 380, 62, 48),
        value(kExecutedShares, 430, 62, 48),
        tabLabel(4021, "Targeted Complete :", 312, 74, 66),
        value(kTargetedCompleteMoney, 380, 74, 48),
        value(kTargetedCompleteShares, 430, 74, 48),
        tabLabel(4022, "Committed :", 312, 86, 66),
        value(kCommittedPctMoney, 380, 86, 48),
        value(kCommittedPctShares, 430, 86, 48),
        tabLabel(4023, "Committed Complete :", 312, 98, 66),
        value(kCommittedCompleteMoney, 380, 98, 48),
        value(kCommittedCompleteShares, 430, 98, 48),

        Ctl(kMoneyGroup, ControlKind::kGroup, "Money Value", 184, 16, 200, 60),
        Ctl(kBuysLabel, ControlKind::kStatic, "Buys", 240, 26, 44, 8, plat::kCsRight),
        Ctl(kSellsLabel, ControlKind::kStatic, "Sells", 288, 26, 44, 8, plat::kCsRight),
        Ctl(kCombinedLabel, ControlKind::kStatic, "Combined", 336, 26, 44, 8, plat::kCsRight),
        tabLabel(4024, "Last Value", 188, 38, 48),
        value(kLastBuys, 240, 38, 44),
        value(kLastSells, 288, 38, 44),
        value(kLastCombined, 336, 38, 44),
        tabLabel(4025, "Bid Value", 188, 50, 48),
        value(kBidBuys, 240, 50, 44),
        value(kBidSells, 288, 50, 44),
        value(kBidCombined, 336, 50, 44),
        tabLabel(4026, "Ask Value", 188, 62, 48),
        value(kAskBuys, 240, 62, 44),
        value(kAskSells, 288, 62, 44),
        value(kAskCombined, 336, 62, 44),
        Ctl(kBenchGroup, ControlKind::kGroup, "Benchmark", 388, 16, 96, 60),
        Ctl(kBenchBuy, ControlKind::kButton, "Buy : ", 394, 28, 40, 14),
        Ctl(kBenchSell, ControlKind::kButton, "Sell : ", 438, 28, 40, 14),
        Ctl(kBenchReset, ControlKind::kButton, "Reset", 394, 50, 84, 14),

        Ctl(kFilterGroup, ControlKind::kGroup, "Filter Main Screen", 490, 2, 66, 48),
        Ctl(kFilterNone, ControlKind::kRadio, "&None", 494, 12, 58, 10),
        Ctl(kFilterEntire, ControlKind::kRadio, "&Entire List", 494, 24, 58, 10),
        Ctl(kFilterSelected, ControlKind::kRadio, "Se&lected", 494, 36, 58, 10),
        Ctl(kSelectGroup, ControlKind::kGroup, "Select", 490, 52, 66, 120),
        Ctl(kSelectAll, ControlKind::kButton, "Select &All", 494, 62, 58, 14),
        Ctl(kSelectOtc, ControlKind::kButton, "Select &Otc", 494, 78, 58, 14),
        Ctl(kSelectListed, ControlKind::kButton, "Select L&isted", 494, 94, 58, 14),
        Ctl(kSelectOption, ControlKind::kButton, "Select Op&tion", 494, 110, 58, 14),
        Ctl(kSelectReset, ControlKind::kButton, "&Reset", 494, 126, 58, 14),
        Ctl(kBuys, ControlKind::kCheck, "&Buys", 494, 144, 58, 10),
        Ctl(kSells, ControlKind::kCheck, "&Sells", 494, 156, 58, 10),
        Ctl(kSend, ControlKind::kButton, "&Send", 494, 176, 58, 14),
        Ctl(kHideCompleted, ControlKind::kCheck, "Hide Completed Items", 4, 118, 100, 10),
        Ctl(kExpandAll, ControlKind::kButton, "E&xpand All", 110, 116, 50, 14),
        Ctl(kCollapseAll, ControlKind::kButton, "&Collapse All", 164, 116, 50, 14),
        Ctl(kSideConflict, ControlKind::kStatic, "", 220, 118, 264, 16, plat::kCsHidden),
        Ctl(kTree, ControlKind::kListView, "", 4, 136, 482, 176),
        Ctl(kCurrencyNote, ControlKind::kStatic, "", 4, 316, 552, 10),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel

namespace qel {

// Returns one of two fixed lists that share no id, so hiding one and showing the other never
// touches a control twice. The tab chooser is in neither, since it must stay visible for switching
// back. Both lists are built on the first call, whichever is asked for, and the references stay
// valid afterwards.
const std::vector<int> &CLiztAnalysis::TabControls(bool analysis) {
  static const std::vector<int> kTotals = [] {
    // The group frames are listed with their values, because hiding a frame does not hide the
    // controls drawn inside it. A new value control must be added here as well as to the template.
    std::vector<int> ids = {kTotalsGroup,
                            kStatusGroup,
                            kFillCost,
                            kBenchmarkValue,
                            kGain,
                            kProjectedPnL,
                            kExecutedPnL,
                            kVersusVwap,
                            kTargetedMoney,
                            kTargetedShares,
                            kCommittedMoney,
                            kCommittedShares,
                            kExecutedMoney,
                            kExecutedShares,
                            kTargetedCompleteMoney,
                            kTargetedCompleteShares,
                            kCommittedPctMoney,
                            kCommittedPctShares,
                            kCommittedCompleteMoney,
                            kCommittedCompleteShares};
    // Adds the labels 4010 to 4023, stopping before the first one of the Analysis tab. That range
    // is full, so another label for these groups means moving kFirstAnalysisLabel and the numbers
    // after it.
    for (int id = kFirstTabLabel; id < kFirstAnalysisLabel; ++id)
      ids.push_back(id);
    return ids;
  }();
  static const std::vector<int> kAnalysis = [] {
    // The benchmark buttons are included along with the money values, so they can be reached only
    // while the Analysis tab is chosen.
    std::vector<int> ids = {kMoneyGroup,  kBuysLabel,  kSellsLabel, kCombinedLabel, kLastBuys,     kBidBuys,
                            kAskBuys,     kLastSells,  kBidSells,   kAskSells,      kLastCombined, kBidCombined,
                            kAskCombined, kBenchGroup, kBenchBuy,   kBenchSell,     kBenchReset};
    // kLastTabLabel is one past the end, not a label itself: the loop adds 4024, 4025 and 4026 for
    // the Last, Bid and Ask rows and stops at 4027.
    for (int id = kFirstAnalysisLabel; id < kLastTabLabel; ++id)
      ids.push_back(id);
    return ids;
  }();
  return analysis ? kAnalysis : kTotals;
}

} // namespace qel
