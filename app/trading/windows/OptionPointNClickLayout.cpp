// The layout of an option chain window: the symbol box with the filter
// buttons on the top row, the quote line under them, the chain list, and
// under it the series panel, the sweep panel and the order ticket (side,
// quantity, price, route; account, open/close, coverage; time in force and
// description; the route's own fields), the exchange list under them; the status line along the bottom. The chain
// takes what the window grows by and the panels under it keep to the bottom
// edge (COptionPointNClick::LayoutPanes).
#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &COptionPointNClick::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    t.cx = 556;
    t.cy = 301;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kSymbol, ControlKind::kCombo, "", 4, 4, 60, 80, plat::kCsUpper | plat::kCsVScroll, 16),
        Ctl(kSymbolEnter, ControlKind::kButton, "", 0, 0, 1, 1, plat::kCsHidden | plat::kCsDefault),
        Ctl(kCallsOnly, ControlKind::kRadio, "C", 70, 5, 18, 10),
        Ctl(kPutsOnly, ControlKind::kRadio, "P", 90, 5, 18, 10),
        Ctl(kCallsAndPuts, ControlKind::kRadio, "C/P", 110, 5, 24, 10),
        Ctl(kMonthly, ControlKind::kCheck, "M", 140, 5, 18, 10),
        Ctl(kWeekly, ControlKind::kCheck, "W", 160, 5, 18, 10),
        Ctl(kQuarterly, ControlKind::kCheck, "Q", 180, 5, 18, 10),
        Ctl(kLeaps, ControlKind::kCheck, "L", 200, 5, 18, 10),
        Ctl(kOtherExpirations, ControlKind::kCheck, "etc", 220, 5, 22, 10),
        Ctl(kStandardOnly, ControlKind::kCheck, "std", 246, 5, 22, 10),
        Ctl(kReuse, ControlKind::kCheck, "Reuse", 272, 5, 36, 10),
        Ctl(kSpread, ControlKind::kButton, "Spread", 312, 4, 32, 12),
        Ctl(kLockToSeries, ControlKind::kCheck, "Lock", 348, 5, 30, 10),
        Ctl(kSeriesFull, ControlKind::kRadio, "Full", 412, 5, 22, 10, plat::kCsGroup),
        Ctl(kSeriesAbbrev, ControlKind::kRadio, "Abbrev", 436, 5, 40, 10),
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 490, 5, 62, 10),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 4, 20, 548, 12, plat::kCsBorder),
        Ctl(kChainList, ControlKind::kListView, "", 4, 36, 548, 120),
        Ctl(kCallPut, ControlKind::kStatic, "C/P", 4, 160, 30, 10),
        Ctl(kSeriesShown, ControlKind::kStatic, "SERIES", 36, 160, 90, 10),
        Ctl(kOpenInterest, ControlKind::kStatic, "", 4, 172, 60, 10),
        Ctl(kMultiplier, ControlKind::kStatic, "", 66, 172, 60, 10),
        Ctl(kLast, ControlKind::kStatic, "", 4, 184, 60, 10),
        Ctl(kHitBid, ControlKind::kButton, "Hit Bid", 130, 160, 40, 12),
        Ctl(kTakeOffer, ControlKind::kButton, "Take Offer", 172, 160, 44, 12),
        Ctl(kMaxContracts, ControlKind::kEdit, "", 220, 160, 28, 12, 0, 5),
        plat::UpDownCtl(kMaxContractsSpin, kMaxContracts, 248, 160, 8, 12),
        Ctl(kWorstPrice, ControlKind::kEdit, "", 256, 160, 34, 12, 0, 16),
        Ctl(kBidOfferForBalance, ControlKind::kCheck, "Bid/Offer for Balance", 130, 174, 90, 10),
        Ctl(kUpdateMaxContracts, ControlKind::kCheck, "Update Max Contracts when Sweep Complete", 130, 186, 160, 10),
        Ctl(kResetSweep, ControlKind::kButton, "Reset", 292, 160, 30, 12, plat::kCsHidden),
        Ctl(kSweepStatus, ControlKind::kStatic, "", 130, 198, 190, 10),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 326, 160, 28, 10),
        Ctl(kSell, ControlKind::kRadio, "Sell", 356, 160, 28, 10),
        Ctl(kQuantity, ControlKind::kEdit, "", 386, 160, 30, 12, 0, 6),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 416, 160, 8, 12),
        Ctl(kPrice, ControlKind::kEdit, "", 424, 160, 40, 12, 0, 16),
        Ctl(kRoute, ControlKind::kCombo, "", 468, 160, 60, 80, plat::kCsVScroll, 16),
        Ctl(kAccount, ControlKind::kCombo, "", 326, 174, 70, 80, plat::kCsVScroll, 21),
        Ctl(kBranch, ControlKind::kEdit, "", 398, 174, 28, 12, plat::kCsUpper | plat::kCsHidden, 7),
        Ctl(kOpen, ControlKind::kRadio, "Open", 430, 175, 28, 10, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 460, 175, 30, 10),
        Ctl(kAllOrNone, ControlKind::kCheck, "All or None", 492, 175, 56, 10, plat::kCsHidden),
        Ctl(kCovered, ControlKind::kCheck, "Covered", 326, 189, 40, 10, plat::kCsGroup),
        Ctl(kUncovered, ControlKind::kCheck, "Uncovered", 368, 189, 46, 10),
        Ctl(kIgnoreAwayMkt, ControlKind::kCheck, "&Ignore Away Mkt", 416, 189, 66, 10, plat::kCsHidden),
        Ctl(kSend, ControlKind::kButton, "&Send", 484, 188, 32, 12),
        Ctl(kClear, ControlKind::kButton, "&Clear", 520, 188, 32, 12),
        Ctl(kTif, ControlKind::kDropList, "", 326, 202, 40, 80, plat::kCsVScroll),
        Ctl(kGoodTill, ControlKind::kDateTime, "", 368, 202, 50, 12, plat::kCsDtTime | plat::kCsHidden),
        Ctl(kNycTime, ControlKind::kStatic, "NYC Time", 420, 204, 30, 8, plat::kCsHidden),
        Ctl(kMinutesLabel, ControlKind::kStatic, "M", 368, 204, 6, 8, plat::kCsHidden),
        Ctl(kMinutes, ControlKind::kEdit, "", 375, 202, 16, 12, plat::kCsRight | plat::kCsHidden, 3),
        Ctl(kSecondsLabel, ControlKind::kStatic, "S", 393, 204, 6, 8, plat::kCsHidden),
        Ctl(kSeconds, ControlKind::kEdit, "", 400, 202, 16, 12, plat::kCsRight | plat::kCsHidden, 3),
        Ctl(kDescrLabel, ControlKind::kStatic, "Descr", 452, 204, 18, 8),
        Ctl(kDescr, ControlKind::kEdit, "", 472, 202, 80, 12, plat::kCsUpper, 95),
        Ctl(kDirLabel, ControlKind::kStatic, "Dir", 326, 218, 14, 8, plat::kCsHidden),
        Ctl(kDir, ControlKind::kEdit, "", 342, 216, 30, 12, plat::kCsHidden, 16),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 376, 218, 30, 8, plat::kCsHidden),
        Ctl(kMaxShow, ControlKind::kEdit, "", 408, 216, 24, 12, plat::kCsRight | plat::kCsHidden, 6),
        Ctl(kMinQtyLabel, ControlKind::kStatic, "Min Qty", 436, 218, 26, 8, plat::kCsHidden),
        Ctl(kMinQty, ControlKind::kEdit, "", 464, 216, 24, 12, plat::kCsRight | plat::kCsHidden, 6),
        Ctl(kTradeDeltaNeutral, ControlKind::kCheck, "Trade Delta Neutral", 492, 217, 60, 10),
        Ctl(kSellStockShort, ControlKind::kCheck, "Sell Stock Short", 492, 229, 60, 10, plat::kCsHidden),
        Ctl(kExchangeList, ControlKind::kListView, "", 4, 242, 548, 40),
        Ctl(kDisclaimer, ControlKind::kStatic,
            "We have taken reasonable efforts to calculate the shown theoretical values, however they are not to be "
            "relied upon and we make no warranty as to their accuracy.",
            4, 284, 548, 8),
        Ctl(kStatusBar, ControlKind::kStatic, "", 4, 292, 548, 8),
        // Over a chain cell while the trader types into it.
        Ctl(kInPlaceEdit, ControlKind::kEdit, "", 0, 0, 30, 10, plat::kCsHidden | plat::kCsRight, 63),
        // The position summary, a column at the right edge under the chain
        // (placed by the window while it is shown).
        Ctl(kPositionSummary, ControlKind::kGroup, "", 462, 160, 90, 80, plat::kCsHidden),
        Ctl(kNetDeltaLabel, ControlKind::kStatic, "Net Delta", 466, 168, 36, 10, plat::kCsHidden),
        Ctl(kNetDelta, ControlKind::kStatic, "", 504, 168, 44, 10, plat::kCsHidden | plat::kCsRight),
        Ctl(kNetGammaLabel, ControlKind::kStatic, "Net Gamma", 466, 180, 36, 10, plat::kCsHidden),
        Ctl(kNetGamma, ControlKind::kStatic, "", 504, 180, 44, 10, plat::kCsHidden | plat::kCsRight),
        Ctl(kNetCallsLabel, ControlKind::kStatic, "Net Calls", 466, 192, 36, 10, plat::kCsHidden),
        Ctl(kNetCalls, ControlKind::kStatic, "", 504, 192, 44, 10, plat::kCsHidden | plat::kCsRight),
        Ctl(kNetPutsLabel, ControlKind::kStatic, "Net Puts", 466, 204, 36, 10, plat::kCsHidden),
        Ctl(kNetPuts, ControlKind::kStatic, "", 504, 204, 44, 10, plat::kCsHidden | plat::kCsRight),
        Ctl(kStockPositionLabel, ControlKind::kStatic, "Stock Position", 466, 216, 36, 18, plat::kCsHidden),
        Ctl(kStockPosition, ControlKind::kStatic, "", 512, 216, 36, 12, plat::kCsHidden | plat::kCsRight),
        Ctl(kStockAdjust, ControlKind::kEdit, "", 512, 216, 36, 12, plat::kCsHidden | plat::kCsRight, 11),
        Ctl(kAdjustStock, ControlKind::kButton, "Adj.", 496, 216, 16, 12, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
