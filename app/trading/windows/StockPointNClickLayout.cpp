// The layout of a stock point-and-click window: the symbol box with the
// "MBP" and "Reuse" boxes, the "Settings" and "Books" menus and the "N" box
// on the top row, the quote line under them, the bid
// and ask lists side by side (or the ladder in their place) with the time
// and sales at the right, and the status line along the bottom. The panes
// follow the window's size (CStockPointNClick::LayoutPanes).
#include "app/trading/windows/StockPointNClick.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CStockPointNClick::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    t.cx = 390;
    t.cy = 260 + StockPncTicketPane::kHeight;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kSymbol, ControlKind::kCombo, "", 4, 4, 60, 80, plat::kCsUpper | plat::kCsVScroll, 16),
        Ctl(kSymbolEnter, ControlKind::kButton, "", 0, 0, 1, 1, plat::kCsHidden | plat::kCsDefault),
        Ctl(kMbp, ControlKind::kCheck, "MBP", 70, 5, 30, 10),
        Ctl(kReuse, ControlKind::kCheck, "Reuse", 104, 5, 36, 10),
        Ctl(kQuotePanel, ControlKind::kStatic, "", 4, 20, 180, 22, plat::kCsBorder),
        Ctl(kPicture, ControlKind::kPicture, "", 186, 20, 20, 22, plat::kCsCenter | plat::kCsHidden),
        // The working orders' buttons at the right of the quote line.
        Ctl(kOptionWindow, ControlKind::kButton, "Options", 210, 25, 36, 12),
        Ctl(kCancelOrders, ControlKind::kButton, "Cancel", 250, 25, 34, 12),
        Ctl(kCancelAll, ControlKind::kButton, "Cancel All", 288, 25, 38, 12),
        Ctl(kBidList, ControlKind::kListView, "", 4, 46, 110, 196),
        Ctl(kAskList, ControlKind::kListView, "", 116, 46, 110, 196),
        Ctl(kLadderList, ControlKind::kListView, "", 4, 46, 222, 196, plat::kCsHidden),
        Ctl(kTnsList, ControlKind::kListView, "", 228, 46, 98, 196),
        Ctl(kStatusBar, ControlKind::kStatic, "", 4, 246, 322, 10),
        Ctl(kSettingsMenu, ControlKind::kButton, "Settings", 144, 4, 40, 12),
        Ctl(kBooksMenu, ControlKind::kButton, "Books", 186, 4, 34, 12),
        Ctl(kNyseToggle, ControlKind::kCheck, "N", 224, 5, 18, 10),
        Ctl(kNews, ControlKind::kButton, "News", 244, 4, 30, 12),
        Ctl(kChart, ControlKind::kButton, "Chart", 276, 4, 26, 12),
        Ctl(kTimeAndSalesButton, ControlKind::kButton, "T&&S", 304, 4, 22, 12),
        Ctl(kExtendedTicket, ControlKind::kButton, "Ticket", 276, 4, 1, 1, plat::kCsHidden),
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 330, 5, 56, 10),
        Ctl(kPositionFrame, ControlKind::kGroup, "", 4, 200, 222, 40, plat::kCsHidden),
        Ctl(kPositionLabels, ControlKind::kStatic, "\nShares\nMoney\nP/L", 6, 206, 50, 32, plat::kCsHidden),
        Ctl(kPositionStart, ControlKind::kStatic, "", 58, 206, 50, 32, plat::kCsHidden),
        Ctl(kPositionIntraday, ControlKind::kStatic, "", 110, 206, 50, 32, plat::kCsHidden),
        Ctl(kPositionNet, ControlKind::kStatic, "", 162, 206, 50, 32, plat::kCsHidden),
    };
    // The order ticket under the quote line; the book panes follow it.
    StockPncTicketPane::AddControls(t.controls, 46);
    // The quick panels under the book; the layout places them.
    StockPncQuickPanels::AddControls(t.controls, 200);
    return t;
  }();
  return tmpl;
}

} // namespace qel
