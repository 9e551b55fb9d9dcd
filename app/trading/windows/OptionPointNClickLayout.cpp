// The layout of an option chain window: the symbol box with the filter
// buttons on the top row, the tick picture, the quote line and the time and
// sales button under them, the chain list, and
// under it the series panel, the sweep panel and the order ticket (side,
// quantity, price, route; account, open/close, coverage; time in force and
// description; the route's own fields), each in its group box, with the
// exchange list under them and the status line along the bottom. The chain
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
    t.cy = 310;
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
        Ctl(kShowPosition, ControlKind::kCheck, "Pos", 382, 5, 26, 10),
        Ctl(kSeriesFull, ControlKind::kRadio, "Full", 412, 5, 22, 10, plat::kCsGroup),
        Ctl(kSeriesAbbrev, ControlKind::kRadio, "Abbrev", 436, 5, 40, 10),
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 490, 5, 62, 10),
        Ctl(kTickPicture, ControlKind::kPicture, "", 4, 21, 10, 10, plat::kCsCenter | plat::kCsHidden),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 16, 20, 290, 12, plat::kCsBorder),
        // The selected option's time and sales.
        Ctl(kTimeAndSales, ControlKind::kButton, "T&&S", 308, 20, 24, 12),
        // Menu 168, its menus dropped from buttons.
        Ctl(kMenuSettings, ControlKind::kButton, "Se&ttings", 334, 20, 32, 12),
        Ctl(kMenuRange, ControlKind::kButton, "&Range", 368, 20, 28, 12),
        Ctl(kMenuRiskCharts, ControlKind::kButton, "Risk Charts", 398, 20, 40, 12),
        Ctl(kMenuAlerts, ControlKind::kButton, "Alerts", 440, 20, 28, 12),
        Ctl(kMenuTools, ControlKind::kButton, "Tools", 470, 20, 26, 12),
        Ctl(kMenuStockRates, ControlKind::kButton, "Stock Rates", 498, 20, 44, 12),
        Ctl(kChainList, ControlKind::kListView, "", 4, 36, 548, 120),
        // The selected series.
        Ctl(kGrpSeries, ControlKind::kGroup, "", 2, 154, 124, 46),
        Ctl(kCallPut, ControlKind::kStatic, "C/P", 4, 160, 30, 10),
        Ctl(kSeries, ControlKind::kStatic, "Series", 36, 160, 88, 10, plat::kCsHidden),
        Ctl(kSeriesShown, ControlKind::kStatic, "SERIES", 36, 160, 88, 10),
        Ctl(kOpenInterest, ControlKind::kStatic, "", 4, 172, 60, 10),
        Ctl(kMultiplier, ControlKind::kStatic, "", 66, 172, 58, 10),
        Ctl(kLast, ControlKind::kStatic, "", 4, 184, 60, 10),
        // Hit bid / take offer.
        Ctl(kGrpSweep, ControlKind::kGroup, "", 128, 154, 194, 58),
        Ctl(kHitBid, ControlKind::kButton, "Hit Bid", 132, 160, 40, 12),
        Ctl(kTakeOffer, ControlKind::kButton, "Take Offer", 174, 160, 44, 12),
        Ctl(kResetSweep, ControlKind::kButton, "Reset", 288, 160, 30, 12, plat::kCsHidden),
        Ctl(kMaxContractsLabel, ControlKind::kStatic, "Max Contracts :", 132, 176, 50, 8),
        Ctl(kMaxContracts, ControlKind::kEdit, "", 182, 174, 28, 12, 0, 5),
        plat::UpDownCtl(kMaxContractsSpin, kMaxContracts, 210, 174, 8, 12),
        Ctl(kWorstPriceLabel, ControlKind::kStatic, "Worst Price :", 222, 176, 42, 8),
        Ctl(kWorstPrice, ControlKind::kEdit, "", 264, 174, 42, 12, 0, 16),
        plat::UpDownCtl(kWorstPriceSpin, kWorstPrice, 306, 174, 8, 12),
        Ctl(kBidOfferForBalance, ControlKind::kCheck, "Bid/Offer for Balance", 132, 188, 90, 10),
        Ctl(kSweepStatus, ControlKind::kStatic, "", 224, 189, 94, 10),
        Ctl(kUpdateMaxContracts, ControlKind::kCheck, "Update Max Contracts when Sweep Complete", 132, 199, 160, 10),
        // The order: side, contracts, price and route.
        Ctl(kGrpOrder, ControlKind::kGroup, "", 324, 154, 230, 20),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 328, 160, 26, 10),
        Ctl(kSell, ControlKind::kRadio, "Sell", 354, 160, 26, 10),
        Ctl(kQuantity, ControlKind::kEdit, "", 380, 159, 30, 12, 0, 6),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 410, 159, 8, 12),
        Ctl(kContractsAt, ControlKind::kStatic, "Contracts at", 420, 161, 40, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 460, 159, 38, 12, 0, 16),
        plat::UpDownCtl(kPriceSpin, kPrice, 498, 159, 8, 12),
        Ctl(kRoute, ControlKind::kCombo, "", 508, 159, 44, 80, plat::kCsVScroll, 16),
        // The account, open/close and coverage; Send and Clear.
        Ctl(kGrpAccount, ControlKind::kGroup, "", 324, 174, 230, 28),
        Ctl(kAccount, ControlKind::kCombo, "", 328, 178, 70, 80, plat::kCsVScroll, 21),
        Ctl(kBranch, ControlKind::kEdit, "", 400, 178, 28, 12, plat::kCsUpper | plat::kCsHidden, 7),
        Ctl(kOpen, ControlKind::kRadio, "Open", 430, 179, 28, 10, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 460, 179, 30, 10),
        Ctl(kAllOrNone, ControlKind::kCheck, "All or None", 492, 179, 56, 10, plat::kCsHidden),
        Ctl(kCovered, ControlKind::kCheck, "Covered", 328, 191, 40, 10, plat::kCsGroup),
        Ctl(kUncovered, ControlKind::kCheck, "Uncovered", 370, 191, 46, 10),
        Ctl(kIgnoreAwayMkt, ControlKind::kCheck, "&Ignore Away Mkt", 418, 191, 64, 10, plat::kCsHidden),
        Ctl(kSend, ControlKind::kButton, "&Send", 484, 189, 32, 12),
        Ctl(kClear, ControlKind::kButton, "&Clear", 518, 189, 32, 12),
        // The order's terms: time in force, description, the route's own
        // fields and the delta-neutral trade.
        Ctl(kGrpOrderTerms, ControlKind::kGroup, "", 324, 202, 230, 44),
        Ctl(kTif, ControlKind::kDropList, "", 328, 206, 40, 80, plat::kCsVScroll),
        Ctl(kGoodTill, ControlKind::kDateTime, "", 370, 206, 50, 12, plat::kCsDtTime | plat::kCsHidden),
        Ctl(kNycTime, ControlKind::kStatic, "NYC Time", 422, 208, 30, 8, plat::kCsHidden),
        Ctl(kMinutesLabel, ControlKind::kStatic, "M", 370, 208, 6, 8, plat::kCsHidden),
        Ctl(kMinutes, ControlKind::kEdit, "", 377, 206, 16, 12, plat::kCsRight | plat::kCsHidden, 3),
        Ctl(kSecondsLabel, ControlKind::kStatic, "S", 395, 208, 6, 8, plat::kCsHidden),
        Ctl(kSeconds, ControlKind::kEdit, "", 402, 206, 16, 12, plat::kCsRight | plat::kCsHidden, 3),
        Ctl(kDescrLabel, ControlKind::kStatic, "Descr", 452, 208, 18, 8),
        Ctl(kDescr, ControlKind::kEdit, "", 472, 206, 78, 12, plat::kCsUpper, 95),
        Ctl(kDirLabel, ControlKind::kStatic, "Dir", 328, 222, 14, 8, plat::kCsHidden),
        Ctl(kDir, ControlKind::kEdit, "", 344, 220, 30, 12, plat::kCsHidden, 16),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 378, 222, 30, 8, plat::kCsHidden),
        Ctl(kMaxShow, ControlKind::kEdit, "", 410, 220, 24, 12, plat::kCsRight | plat::kCsHidden, 6),
        Ctl(kMinQtyLabel, ControlKind::kStatic, "Min Qty", 438, 222, 26, 8, plat::kCsHidden),
        Ctl(kMinQty, ControlKind::kEdit, "", 466, 220, 24, 12, plat::kCsRight | plat::kCsHidden, 6),
        Ctl(kTradeDeltaNeutral, ControlKind::kCheck, "Trade Delta Neutral", 492, 221, 60, 10),
        Ctl(kSellStockShort, ControlKind::kCheck, "Sell Stock Short", 492, 233, 60, 10, plat::kCsHidden),
        // Never offered: the ticket carries no linkage order number.
        Ctl(kLinkage, ControlKind::kCheck, "Linkage", 328, 234, 36, 10, plat::kCsHidden),
        Ctl(kOrderNoLabel, ControlKind::kStatic, "Order #", 366, 236, 26, 8, plat::kCsHidden),
        Ctl(kOrderNo, ControlKind::kEdit, "", 394, 234, 60, 12, plat::kCsHidden, 16),
        // Never offered either: the ticket carries no booth routing.
        Ctl(kBooth, ControlKind::kCheck, "&Booth", 456, 234, 34, 10, plat::kCsHidden),
        // The underlying's dividends, shown with the position summary.
        Ctl(kDividends, ControlKind::kStatic, "", 4, 214, 316, 30, plat::kCsHidden | plat::kCsMultiline),
        Ctl(kExchangeList, ControlKind::kListView, "", 4, 248, 548, 40),
        Ctl(kDisclaimer, ControlKind::kStatic,
            "We have taken reasonable efforts to calculate the shown theoretical values, however they are not to be "
            "relied upon and we make no warranty as to their accuracy.",
            4, 290, 548, 8),
        Ctl(kStatusBar, ControlKind::kStatic, "", 4, 300, 548, 8),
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
