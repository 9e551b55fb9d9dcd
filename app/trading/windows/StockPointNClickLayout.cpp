// The layout of a stock point-and-click window: the symbol box with the
// "MBP" and "Reuse" boxes, the "Settings" and "Books" menus and the "N" box
// on the top row, the quote line under them, the bid
// and ask lists side by side (or the ladder in their place) with the time
// and sales at the right, the quick panels and the order ticket under the
// lists, and the status line along the bottom. The panes
// follow the window's size (CStockPointNClick::LayoutPanes).
#include "app/trading/windows/StockPointNClick.h"

#include <algorithm>
#include <vector>

#include "app/trading/pnc/StockPncCrossPlan.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

using P = StockPncTicketPane;

// One place in a row of the ticket; `other` stands at the same place (the
// two are never shown together). Spins are the ids without a name.
struct StockPncTicketSlot {
  int id;
  int other = 0;
};
using StockPncTicketRow = std::vector<StockPncTicketSlot>;
using StockPncTicketColumn = std::vector<StockPncTicketRow>;

// The embedded ticket's columns, left to right, each row's controls side
// by side; a hidden control keeps its place, so nothing moves when a route
// offers another option.
const std::vector<StockPncTicketColumn> &StockPncTicketColumns() {
  static const std::vector<StockPncTicketColumn> columns = {
      {{{P::kBuy}}, {{P::kSell}}, {{P::kCross}}},
      {{{P::kCover}},
       {{P::kShort}},
       {{P::kCrossShort}},
       {{P::kExempt}},
       {{P::kLocated}},
       {{P::kLocateLabel}, {P::kLocateCode}}},
      {{{P::kQuantity}, {1818}},
       {{P::kPrice}, {1708}},
       {{P::kRoute}},
       {{P::kNoRouteAway}},
       {{P::kTemplates}, {P::kLinkCombo}},
       {{P::kTimeInForce}},
       {{P::kBooth}},
       {{P::kExtraLabel}, {P::kExtra}},
       {{P::kSend}, {P::kClear}}},
      {{{P::kNasdaqCrossLabel}, {P::kNasdaqCross}},
       {{P::kNasdaqRouteLabel}, {P::kNasdaqRoute}},
       {{P::kNasdaqImbalanceOnly, P::kNyseImbalanceOnly}},
       {{P::kSystemHours}},
       {{P::kPrincipalTrade}},
       {{P::kAnonymous}},
       {{kCrossTypeNbbo}},
       {{kCrossTypeMidpoint}},
       {{kCrossTypeSweep}},
       {{kCrossTypeQualifiedContingent}},
       {{P::kRegNmsExempt}},
       {{P::kActConfig}}},
      // The cross's two customers and its other types.
      {{{P::kCrossBuyLabel}, {P::kCrossBuyCustomer}, {P::kCrossBuyBranch}},
       {{P::kCrossSellLabel}, {P::kCrossSellCustomer}, {P::kCrossSellBranch}},
       {{kCrossTypeBidPeg}},
       {{kCrossTypeOfferPeg}},
       {{kCrossTypeCash}},
       {{kCrossTypeNextDay}},
       {{kCrossTypeTwoDay}}},
      {{{P::kAlgorithmLabel}, {P::kAlgorithm}},
       {{P::kStartTime}, {P::kStartPicker}},
       {{P::kEndTime}, {P::kEndPicker}},
       {{P::kNextDay}},
       {{P::kMinVolumeLabel}, {P::kMinVolume}},
       {{P::kMaxVolumeLabel}, {P::kMaxVolume}},
       {{P::kAggressivenessLabel}, {P::kAggressiveness}},
       {{P::kTriggerLabel}, {P::kTrigger}},
       {{P::kPostOnly}},
       {{P::kMpl}}},
  };
  return columns;
}

// The row along the ticket's bottom, under every column.
const StockPncTicketRow &StockPncTicketLowestRow() {
  static const StockPncTicketRow row = {
      {P::kOrBetter}, {P::kMarket},      {P::kClose},   {P::kPegDiscretion}, {P::kQuickPegDiscretion, P::kDriver},
      {P::kMinLabel}, {P::kMinQuantity}, {P::kMinSpin}, {P::kMaxLabel},      {P::kMaxShow},
      {P::kMaxSpin},  {P::kHidden},      {P::kRsp},
  };
  return row;
}

constexpr int kStockPncTicketGap = 4;
constexpr int kStockPncTicketColumnGap = 6;
// The controls start under the frame's line.
constexpr int kStockPncTicketInset = 8;

size_t StockPncTicketRows() {
  size_t rows = 0;
  for (const StockPncTicketColumn &column : StockPncTicketColumns())
    rows = std::max(rows, column.size());
  return rows + 1;
}

} // namespace

int CStockPointNClick::TicketRowPitch() const {
  // One closed combo's height: a combo's rectangle holds its drop-down.
  return Surface().GetControlRect(StockPncTicketPane::kQuantity).Height() + 3;
}

int CStockPointNClick::TicketHeight() const {
  return kStockPncTicketInset + static_cast<int>(StockPncTicketRows()) * TicketRowPitch() + 2;
}

void CStockPointNClick::PlaceTicket(int top, int cx) {
  plat::ControlSurface &s = Surface();
  const int k = TicketHeight();
  s.MoveControl(StockPncTicketPane::kTicketFrame, {0, top, cx, top + k});
  s.MoveControl(StockPncTicketPane::kTicketStatic, {0, top + 6, cx, top + k});
  const int pitch = TicketRowPitch();
  // Places a row from x; returns its right edge.
  const auto placeRow = [&s](const StockPncTicketRow &row, int x, int y) {
    int right = x;
    for (const StockPncTicketSlot &slot : row) {
      int width = 0;
      for (int id : {slot.id, slot.other})
        if (id != 0 && s.HasControl(id)) {
          const plat::Rect r = s.GetControlRect(id);
          s.MoveControl(id, {x, y, x + r.Width(), y + r.Height()});
          width = std::max(width, r.Width());
        }
      if (width == 0)
        continue;
      right = x + width;
      x = right + kStockPncTicketGap;
    }
    return right;
  };
  int x = 4;
  for (const StockPncTicketColumn &column : StockPncTicketColumns()) {
    int right = x;
    int y = top + kStockPncTicketInset;
    for (const StockPncTicketRow &row : column) {
      right = std::max(right, placeRow(row, x, y));
      y += pitch;
    }
    x = right + kStockPncTicketColumnGap;
  }
  placeRow(StockPncTicketLowestRow(), 4,
           top + kStockPncTicketInset + static_cast<int>(StockPncTicketRows() - 1) * pitch);
}

void CStockPointNClick::PlaceRowUnderLists(int y, int g) {
  plat::ControlSurface &s = Surface();
  const auto place = [&s](int id, int x, int top) {
    const plat::Rect r = s.GetControlRect(id);
    s.MoveControl(id, {x, top, x + r.Width(), top + r.Height()});
    return x + r.Width();
  };
  place(StockPncTicketPane::kDefaultToLabel, 0, y);
  const int shortLeft = s.GetControlRect(StockPncTicketPane::kDefaultToLabel).Width() + 2;
  place(StockPncTicketPane::kDefaultShort, shortLeft, y);
  place(StockPncTicketPane::kDefaultCover, shortLeft, s.GetControlRect(StockPncTicketPane::kDefaultShort).bottom + 2);
  const int link = s.GetControlRect(StockPncTicketPane::kLink).Width();
  place(StockPncTicketPane::kLink, g - 2 * link - 2, y);
  // The link's combo fills the room left between the button and the list's
  // edge.
  const plat::Rect masters = s.GetControlRect(StockPncTicketPane::kMasterList);
  s.MoveControl(StockPncTicketPane::kMasterList, {g - link - 1, y, g - 1, y + masters.Height()});
  int x = place(StockPncTicketPane::kAccount, g, y) + 3;
  x = place(StockPncTicketPane::kBranch, x, y) + 3;
  place(kAlwaysOnTop, x, y);
}

const plat::DialogTemplate &CStockPointNClick::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    // Wide and high enough for the ticket's columns under the panels.
    t.cx = 640;
    t.cy = 470;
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
    // The order ticket; the layout puts it under the quick panels in its
    // columns.
    StockPncTicketPane::AddControls(t.controls, 46);
    // The quick panels under the book; the layout places them.
    StockPncQuickPanels::AddControls(t.controls, 200);
    return t;
  }();
  return tmpl;
}

} // namespace qel
