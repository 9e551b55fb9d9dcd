// The layout tables of the two cross tickets (templates 317 and 316). The
// rows both tickets have (quantity and price, the two account columns, route
// and cross type, the buttons) come from one place, placed per ticket.
#include "app/tools/windows/CrossTickets.h"

namespace qel {

namespace {

using plat::ControlKind;
using plat::Ctl;
using Rows = std::vector<plat::ControlTemplate>;
using T = CCrossTicket;

// Lays the row out from left to right, with the price placed after the label. For the stock
// ticket's label width of 24 the price edit starts at 94 and its spin ends at 154, just before the
// symbol box at 160. For the option ticket's 44 they are 114 and 174.
void AddQuantityAndPrice(Rows &rows, int y, int labelId, const char *label, int labelWidth) {
  rows.push_back(Ctl(T::kQuantity, ControlKind::kEdit, "", 6, y, 50, 12));
  rows.push_back(plat::UpDownCtl(T::kQuantitySpin, T::kQuantity, 56, y, 10, 12));
  // The label sits two units lower than the edits so that its text lines up with theirs.
  rows.push_back(Ctl(labelId, ControlKind::kStatic, label, 68, y + 2, labelWidth, 8));
  const int price = 70 + labelWidth;
  rows.push_back(Ctl(T::kPrice, ControlKind::kEdit, "", price, y, 50, 12));
  rows.push_back(plat::UpDownCtl(T::kPriceSpin, T::kPrice, price + 50, y, 10, 12));
}

// One side's account box with its branch label and edit (hidden until the
// trader may pick branches).
void AddAccountColumn(Rows &rows, bool buy, const char *branchLabel, int x, int y) {
  // The account box lies ten units under y, where the caller's label or frame title goes. It ends
  // at x + 70, which leaves four units before the branch column. The height of 80 is for the
  // dropped list; the rows below start well within it.
  rows.push_back(Ctl(buy ? T::kBuyCustomer : T::kSellCustomer, ControlKind::kCombo, "", x, y + 10, 70, 80));
  rows.push_back(Ctl(buy ? T::kBuyBranchLabel : T::kSellBranchLabel, ControlKind::kStatic, branchLabel, x + 74, y, 44,
                     8, plat::kCsHidden));
  rows.push_back(
      Ctl(buy ? T::kBuyBranch : T::kSellBranch, ControlKind::kEdit, "", x + 74, y + 10, 40, 12, plat::kCsHidden));
}

// The type list's id is a parameter because each ticket passes its own kCrossType, while the route
// and the labels use the shared ids.
void AddRouteAndType(Rows &rows, int y, int typeId) {
  rows.push_back(Ctl(T::kRouteLabel, ControlKind::kStatic, "Route", 6, y + 2, 24, 8, plat::kCsGroup));
  rows.push_back(Ctl(T::kRoute, ControlKind::kDropList, "", 32, y, 80, 80));
  rows.push_back(Ctl(T::kCrossTypeLabel, ControlKind::kStatic, "Cross Type", 120, y + 2, 40, 8));
  rows.push_back(Ctl(typeId, ControlKind::kDropList, "", 162, y, 112, 80));
}

// The two buttons are placed from the right edge, so they follow the ticket's width. At 290 Cross
// covers 178 to 228 and Clear 234 to 284; at 280 both move ten units left, and the margin of six
// stays.
void AddButtons(Rows &rows, int y, int width) {
  rows.push_back(Ctl(T::kKeep, ControlKind::kCheck, "&Keep", 6, y, 40, 14));
  rows.push_back(Ctl(T::kSend, ControlKind::kButton, "Cross", width - 112, y, 50, 14, plat::kCsDefault));
  rows.push_back(Ctl(T::kClear, ControlKind::kButton, "&Clear", width - 56, y, 50, 14));
}

// The controls are left empty; each ticket's Template adds its own rows in order.
plat::DialogTemplate TicketTemplate(int id, const char *caption, int cx, int cy) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  return t;
}

} // namespace

const plat::DialogTemplate &CStockCrossDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t = TicketTemplate(kIdd, kTitle, 290, 184);
    // The rows are a reference into t, so the helpers append straight to the template that is
    // returned.
    Rows &rows = t.controls;
    rows.push_back(Ctl(kSideCross, ControlKind::kRadio, "Cross", 6, 6, 40, 10, plat::kCsGroup));
    rows.push_back(Ctl(kSideShort, ControlKind::kRadio, "Cross Short", 50, 6, 56, 10));
    rows.push_back(Ctl(kSideShortExempt, ControlKind::kRadio, "Cross Short Exempt", 110, 6, 80, 10));
    // Located starts hidden, and its group flag keeps it apart from the three side radios before
    // it.
    rows.push_back(Ctl(kLocated, ControlKind::kCheck, "Located", 196, 6, 44, 10, plat::kCsHidden | plat::kCsGroup));
    AddQuantityAndPrice(rows, 20, kSharesLabel, "shares", 24);
    rows.push_back(Ctl(kSymbol, ControlKind::kCombo, "", 160, 20, 60, 80));
    rows.push_back(Ctl(kAtLabel, ControlKind::kStatic, "at", 224, 22, 10, 8));
    rows.push_back(Ctl(kTick, ControlKind::kPicture, "", 236, 20, 10, 12));
    rows.push_back(Ctl(kQuote, ControlKind::kStatic, "", 6, 36, 278, 10));
    rows.push_back(Ctl(kBuyCustomerLabel, ControlKind::kStatic, "Buy Customer", 6, 52, 60, 8));
    // The customer label shares y 52 with the branch label; the helper puts both boxes at 62.
    AddAccountColumn(rows, true, "Buy Branch", 6, 52);
    rows.push_back(Ctl(kSellCustomerLabel, ControlKind::kStatic, "Sell Customer", 150, 52, 60, 8));
    AddAccountColumn(rows, false, "Sell Branch", 150, 52);
    // The sell column repeats the buy column 144 units to the right. The label covers 40 units and
    // the edit starts at x + 44, so the buy edit is at 50 and the sell edit at 194. Both start
    // hidden.
    for (const bool buy : {true, false}) {
      const int x = buy ? 6 : 150;
      rows.push_back(Ctl(buy ? kBuyGiveUpLabel : kSellGiveUpLabel, ControlKind::kStatic,
                         buy ? "Buy Giveup" : "Sell Giveup", x, 80, 40, 8, plat::kCsHidden));
      rows.push_back(Ctl(buy ? kBuyGiveUp : kSellGiveUp, ControlKind::kEdit, "", x + 44, 78, 40, 12, plat::kCsHidden));
    }
    for (const bool buy : {true, false}) {
      const int x = buy ? 6 : 150;
      rows.push_back(Ctl(buy ? kCapacityLabel : kContraLabel, ControlKind::kStatic,
                         buy ? "Our Capacity" : "Contra Cap.", x, 96, 50, 8, plat::kCsGroup));
      // The group flag on each A starts a new pair, so the buy and the sell capacity are chosen
      // independently. Without it the four radios would form one set.
      rows.push_back(Ctl(buy ? kBuyAgency : kSellAgency, ControlKind::kRadio, "A", x + 54, 96, 20, 10, plat::kCsGroup));
      rows.push_back(Ctl(buy ? kBuyPrincipal : kSellPrincipal, ControlKind::kRadio, "P", x + 76, 96, 20, 10));
    }
    rows.push_back(Ctl(kSettlementLabel, ControlKind::kStatic, "S&ettlement", 6, 114, 44, 8, plat::kCsGroup));
    rows.push_back(Ctl(kSettlement, ControlKind::kDropList, "", 52, 112, 70, 60));
    AddRouteAndType(rows, 132, kCrossType);
    // The buttons end at 164 + 14 = 178, six units above the bottom edge at 184.
    AddButtons(rows, 164, t.cx);
    return t;
  }();
  return tmpl;
}

const plat::DialogTemplate &COptionCrossDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t = TicketTemplate(kIdd, kTitle, 280, 176);
    Rows &rows = t.controls;
    rows.push_back(Ctl(kSymbolButton, ControlKind::kButton, "Symbol", 6, 6, 40, 14));
    // The label starts blank, beside the button rather than in an edit, so the symbol cannot be
    // typed here.
    rows.push_back(Ctl(kSymbolLabel, ControlKind::kStatic, "", 50, 9, 150, 8));
    AddQuantityAndPrice(rows, 24, kContractsLabel, "Contracts at", 44);
    rows.push_back(Ctl(kQuote, ControlKind::kStatic, "", 6, 40, 268, 10));
    // Each pass builds one framed side. The frames cover 6 to 136 and 144 to 274, which leaves a
    // gap of eight between them and six at the right edge of 280.
    for (const bool buy : {true, false}) {
      const int x = buy ? 6 : 144;
      rows.push_back(Ctl(buy ? kBuyGroup : kSellGroup, ControlKind::kGroup, buy ? "Buy" : "Sell", x, 52, 130, 74));
      // The column is inset by six, so the buy branch edit runs from 86 to 126 and stays inside
      // the frame that ends at 136.
      AddAccountColumn(rows, buy, "Branch", x + 6, 52);
      // The flag on Open starts a pair for this side, and the one on Originator ends it; otherwise
      // Open or Close on one side would clear the choice on the other.
      rows.push_back(Ctl(buy ? kBuyOpen : kSellOpen, ControlKind::kRadio, "Open", x + 6, 90, 34, 10, plat::kCsGroup));
      rows.push_back(Ctl(buy ? kBuyClose : kSellClose, ControlKind::kRadio, "Close", x + 44, 90, 34, 10));
      rows.push_back(Ctl(buy ? kBuyOriginator : kSellOriginator, ControlKind::kCheck, "Originator", x + 6, 106, 60, 10,
                         plat::kCsGroup));
    }
    // The frames end at 52 + 74 = 126, so the route row starts six units below them.
    AddRouteAndType(rows, 132, kCrossType);
    AddButtons(rows, 156, t.cx);
    return t;
  }();
  return tmpl;
}

} // namespace qel
