// The layout of the customer P/L window: the tab row with the display type,
// the account choice and the view buttons along the top, the summary list
// on the left beside the detail list (the account list in their place on
// the "Account" tab), and the currency and note lines along the bottom.
#include "app/positions/windows/CustomerPL2.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Builds the dialog template of the customer P/L window once, on the first call, and hands out a
// reference to that same object from then on. The controls go in by three steps: the top rows and
// the lists as a literal list, then the two menu buttons, then the panels below the lists from a
// table of plain cells. Positions are absolute, so moving or widening one control means checking
// its neighbours by hand. Controls with kCsHidden start out of sight, and some of them share their
// place with visible ones.
const plat::DialogTemplate &CCustomerPL2::Template() {
  // A function-local static is initialised once even when several threads call first, and it lives
  // until the program ends, so callers may keep the reference.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Customer P/L";
    // The lists and panels end at 616 (148 + 468 for the detail list), which leaves the same
    // margin of 4 on the right as on the left.
    t.cx = 620;
    // The lowest control is the second note line, from 402 to 410, so 6 units remain below it.
    t.cy = 416;
    // The account list covers 4 to 616, exactly the span of the summary list (4 to 144), the
    // separator (144 to 148) and the detail list (148 to 616). It starts hidden because the two
    // views take turns in one place, so a change to one set of bounds has to be made to the other.
    // The hidden check box for accounts without trades likewise lies over the close-out button at
    // 180. In the labels a single '&' marks the access key and "&&" shows one ampersand.
    t.controls = {
        // The host draws a drop-down list as the tab bar.
        Ctl(kTab, ControlKind::kDropList, "", 4, 4, 80, 60),
        Ctl(kDisplayTypeLabel, ControlKind::kStatic, "DisplayType", 90, 6, 42, 8),
        Ctl(kDisplayType, ControlKind::kDropList, "", 134, 4, 120, 80),
        Ctl(kAccountLabel, ControlKind::kStatic, "Account", 260, 6, 30, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 292, 4, 110, 120, plat::kCsUpper),
        Ctl(kPrev, ControlKind::kButton, "Prev", 406, 4, 30, 13),
        Ctl(kQelRisk, ControlKind::kButton, "QEL Risk Analysis", 442, 4, 80, 13),
        Ctl(kTarv6Risk, ControlKind::kButton, "Tarv6 Risk Analysis", 526, 4, 86, 13),

        Ctl(kNet, ControlKind::kRadio, "&Net", 4, 22, 34, 10),
        Ctl(kBuys, ControlKind::kRadio, "&Buys", 40, 22, 34, 10),
        Ctl(kSells, ControlKind::kRadio, "&Sells", 76, 22, 34, 10),
        Ctl(kBuysAndSells, ControlKind::kRadio, "Buys a&nd Sells", 112, 22, 62, 10),
        Ctl(kCloseout, ControlKind::kButton, "Export for Closeout (Stocks/Options)", 180, 20, 130, 13),
        Ctl(kBranch, ControlKind::kEdit, "", 314, 20, 40, 13, plat::kCsUpper),
        Ctl(kAllPositions, ControlKind::kButton, "All Positions", 358, 20, 54, 13),
        Ctl(kHideNoTrades, ControlKind::kCheck, "Hide Accounts with No Trades", 180, 22, 120, 10, plat::kCsHidden),
        Ctl(kOriginalPL, ControlKind::kCheck, "Original P&&L", 416, 22, 60, 10, plat::kCsHidden),

        Ctl(kSummary, ControlKind::kListView, "", 4, 38, 140, 240),
        Ctl(kSeparator, ControlKind::kStatic, "", 144, 38, 4, 240, plat::kCsHidden),
        Ctl(kDetail, ControlKind::kListView, "", 148, 38, 468, 240),
        Ctl(kAccounts, ControlKind::kListView, "", 4, 38, 612, 240, plat::kCsHidden),

        Ctl(kCurrencyLabel, ControlKind::kStatic, "Currency:       ", 4, 378, 100, 8, plat::kCsHidden),
        Ctl(kCalcRegT, ControlKind::kButton, "Calc Reg-T", 202, 344, 50, 12),
        Ctl(kNoteLine, ControlKind::kStatic, "", 4, 392, 600, 8),
        Ctl(kNoteLine2, ControlKind::kStatic, "", 4, 402, 600, 8),
    };
    // The "&File" and "&Tools" menus drop from their buttons.
    t.controls.push_back(Ctl(kFileMenu, ControlKind::kButton, "&File", 526, 20, 40, 13));
    // Tools runs from 570 to 612, 4 units after File ends at 566, and so lines up with the right
    // edge of the Tarv6 button in the row above.
    t.controls.push_back(Ctl(kToolsMenu, ControlKind::kButton, "&Tools", 570, 20, 42, 13));
    // The panels under the lists.
    struct Cell {
      // The members follow the order of the arguments to Ctl, so a table row reads like the calls
      // above and can be passed on field by field.
      int id;
      ControlKind kind;
      const char *text;
      int x, y, cx, cy;
      // A row has to state its style even when it has none: 0 is a plain visible control.
      uint32_t style;
    };
    // Four group boxes stand side by side at 4, 198, 372 and 506, all from 282 to 374, 4 units
    // below the lists, which end at 278. Labels and values step down by 10 inside them, from 292
    // in most boxes; in the Tarv6 credit box the two column captions take 290 and the rows start
    // at 300. The Calc Reg-T button is in the first list although it sits inside that box, left of
    // kRegTValue. The start-of-day label is 16 high to give its long text a second line.
    const Cell panels[] = {
        {kAccountDetailsBox, ControlKind::kGroup, "AccountDetails", 4, 282, 190, 92, 0},
        {kBeginEquityLabel, ControlKind::kStatic, "Begin Equity", 8, 292, 50, 8, 0},
        {kBeginEquityValue, ControlKind::kStatic, "", 60, 292, 40, 8, 0},
        {kCurrentPLLabel, ControlKind::kStatic, "Current P&&L ", 8, 302, 50, 8, 0},
        {kCurrentPLValue, ControlKind::kStatic, "", 60, 302, 40, 8, 0},
        {kCurrentEquityLabel, ControlKind::kStatic, "Current Equity ", 8, 312, 50, 8, 0},
        {kCurrentEquityValue, ControlKind::kStatic, "", 60, 312, 40, 8, 0},
        {kPctChangeLabel, ControlKind::kStatic, "% Change", 8, 322, 50, 8, 0},
        {kPctChangeValue, ControlKind::kStatic, "", 60, 322, 40, 8, 0},
        {kDeliveryLabel, ControlKind::kStatic, "Delivery Inst", 8, 332, 50, 8, plat::kCsHidden},
        {kDeliveryValue, ControlKind::kStatic, "", 60, 332, 40, 8, plat::kCsHidden},
        {kLmvLabel, ControlKind::kStatic, "LMV", 104, 292, 40, 8, 0},
        {kLmvValue, ControlKind::kStatic, "", 146, 292, 44, 8, 0},
        {kSmvLabel, ControlKind::kStatic, "SMV", 104, 302, 40, 8, 0},
        {kSmvValue, ControlKind::kStatic, "", 146, 302, 44, 8, 0},
        {kCashLabel, ControlKind::kStatic, "Cash Balance", 104, 312, 40, 8, 0},
        {kCashValue, ControlKind::kStatic, "", 146, 312, 44, 8, 0},
        {kCashBalDetails, ControlKind::kButton, "Cash Bal Details", 104, 324, 64, 12, 0},
        {kTarv6CreditBox, ControlKind::kGroup, "Tarv6 Credit Limits", 198, 282, 170, 92, 0},
        {kInclOpenLabel, ControlKind::kStatic, "Include Open Ord", 260, 290, 50, 8, 0},
        {kExclOpenLabel, ControlKind::kStatic, "Exclude Open Ord", 312, 290, 52, 8, 0},
        {kDayBPLabel, ControlKind::kStatic, "Day Trading BP", 202, 300, 56, 8, 0},
        {kDayBPIncl, ControlKind::kStatic, "", 260, 300, 48, 8, 0},
        {kDayBPExcl, ControlKind::kStatic, "", 312, 300, 48, 8, 0},
        {kBPUsedLabel, ControlKind::kStatic, "BP Used", 202, 310, 56, 8, 0},
        {kBPUsedIncl, ControlKind::kStatic, "", 260, 310, 48, 8, 0},
        {kBPUsedExcl, ControlKind::kStatic, "", 312, 310, 48, 8, 0},
        {kBPRemainingLabel, ControlKind::kStatic, "BP Remaining", 202, 320, 56, 8, 0},
        {kBPRemainingIncl, ControlKind::kStatic, "", 260, 320, 48, 8, 0},
        {kBPRemainingExcl, ControlKind::kStatic, "", 312, 320, 48, 8, 0},
        {kBPPctLabel, ControlKind::kStatic, "BP Used%", 202, 330, 56, 8, 0},
        {kBPPctIncl, ControlKind::kStatic, "", 260, 330, 48, 8, 0},
        {kBPPctExcl, ControlKind::kStatic, "", 312, 330, 48, 8, 0},
        {kRegTValue, ControlKind::kStatic, "", 256, 346, 108, 8, 0},
        {kStressBox, ControlKind::kGroup, "Tarv6 Stress Test  ", 372, 282, 130, 92, 0},
        {kStressEquityLabel, ControlKind::kStatic, "CurrentEquity", 376, 292, 56, 8, 0},
        {kStressEquityValue, ControlKind::kStatic, "", 434, 292, 40, 8, 0},
        {kNetMarketRiskLabel, ControlKind::kStatic, "Net Market Risk", 376, 302, 56, 8, 0},
        {kNetMarketRiskValue, ControlKind::kStatic, "", 434, 302, 40, 8, 0},
        {kNetMarketRiskPct, ControlKind::kStatic, "", 476, 302, 22, 8, 0},
        {kConcentrationLabel, ControlKind::kStatic, "Concentration Risk      ", 376, 312, 56, 8, 0},
        {kConcentrationValue, ControlKind::kStatic, "", 434, 312, 40, 8, 0},
        {kConcentrationPct, ControlKind::kStatic, "", 476, 312, 22, 8, 0},
        {kConcentrationSymbolsLabel, ControlKind::kStatic, "Concentration Symbols", 376, 322, 56, 8, 0},
        {kConcentrationSymbols, ControlKind::kStatic, "", 434, 322, 64, 8, 0},
        {kQelCreditBox, ControlKind::kGroup, "QEL Credit Limit  ", 506, 282, 110, 92, 0},
        {kBuyingPowerLabel, ControlKind::kStatic, "BuyingPower", 510, 292, 56, 8, 0},
        {kBuyingPowerValue, ControlKind::kStatic, "", 568, 292, 44, 8, 0},
        {kGrossPosLabel, ControlKind::kStatic, "GrossPositions", 510, 302, 56, 8, 0},
        {kGrossPosValue, ControlKind::kStatic, "", 568, 302, 44, 8, 0},
        {kRemainingLabel, ControlKind::kStatic, "RemLmt", 510, 312, 56, 8, 0},
        {kRemainingValue, ControlKind::kStatic, "", 568, 312, 44, 8, 0},
        {kStartAdjLabel, ControlKind::kStatic, "Start of Day CL Adjustment", 510, 322, 56, 16, 0},
        {kStartAdjValue, ControlKind::kStatic, "", 568, 322, 44, 8, 0},
    };
    // Appending puts the panels behind the controls already in the template, in table order, with
    // a group box ahead of its contents.
    for (const Cell &c : panels)
      t.controls.push_back(Ctl(c.id, c.kind, c.text, c.x, c.y, c.cx, c.cy, c.style));
    return t;
  }();
  // The lambda ran during the initialisation above, so later calls come straight here.
  return tmpl;
}

} // namespace qel
