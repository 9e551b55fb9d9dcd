// The three groups of choices (side, price type, price reference) are
// check boxes the ticket keeps to one choice each, as its rules decide which
// of them may be cleared.
// The layout of the "Stock Order" ticket: side and quantity on top, symbol
// and price with the price type and reference, the modifiers and
// discretion, route and its routing choices, the account side, the broker
// algorithm panel, and the quote line with the buttons at the foot.
#include "app/trading/windows/StockOrderExtended.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Returns one shared template, built on the first call and kept until the program ends, so callers
// get a reference to constant data and must not expect per-ticket changes in it. What differs
// between tickets (a field shown, enabled, filled or checked) belongs on the open window's
// controls. The styles here give just the state before the ticket's rules run: the locate
// controls, Try to Stop and the extra tags begin hidden, while Peg, the direction and its two
// offsets, Days and the algorithm fields begin disabled. A control added here in that state needs
// a rule that shows or enables it.
const plat::DialogTemplate &CStockOrderExtended::Template() {
  // The lambda is called in the initializer, so the whole table is assembled before the constant
  // is set and nothing can alter it later. C++ runs the initializer of a function-local static
  // once, even when two threads make the first call together.
  static const plat::DialogTemplate tmpl = [] {
    using B = CStockOrderExtended;
    plat::DialogTemplate t;
    // The template's id and caption come from the class's own constants, as do the control ids
    // below. The order checks name the same ids as the focus of a refusal, through the
    // stockorderextended constants the class enum repeats, so a control given a different id here
    // would no longer be the one a refusal points to.
    t.id = kIdd;
    t.caption = kCaption;
    // The width and height bound the positions below, which use the same units. The widest row
    // ends at 424 (the description, 268 + 156, and the extra tags, 300 + 124) and the buttons end
    // at 256 (240 + 16), leaving a margin of 6 on both sides. A control moved or widened past 430
    // by 262 would be cut off.
    t.cx = 430;
    t.cy = 262;
    // A control gives its id, kind, text, left, top, width, height and styles. Id 0 marks labels
    // no code has to find; a label with its own id can be changed at run time. In Windows dialogs
    // the order is also the tab order, and an ampersand on a label leads to the control after it,
    // so "&Price" must stay directly before the price edit. A spin names its edit and starts at
    // that edit's right side: quantity is 174 + 44 = 218. Basket ID has the upper-case style,
    // which matters because its check accepts just a capital B as third character.
    t.controls = {
        // Side and quantity.
        Ctl(B::kBuy, ControlKind::kCheck, "&Buy", 6, 6, 34, 10, plat::kCsGroup),
        Ctl(B::kSell, ControlKind::kCheck, "&Sell", 42, 6, 34, 10),
        Ctl(B::kShort, ControlKind::kCheck, "Sell Shor&t", 78, 6, 50, 10),
        Ctl(B::kCover, ControlKind::kCheck, "Cover", 6, 18, 34, 10, plat::kCsGroup),
        Ctl(B::kMinus, ControlKind::kCheck, "Minus", 42, 18, 34, 10),
        Ctl(B::kPlus, ControlKind::kCheck, "Plus", 78, 18, 30, 10),
        Ctl(B::kExempt, ControlKind::kCheck, "Exempt", 110, 18, 36, 10),
        Ctl(B::kLocated, ControlKind::kCheck, "Located", 148, 18, 40, 10, plat::kCsHidden),
        Ctl(B::kLocateLabel, ControlKind::kStatic, "Locate\nCode:", 190, 16, 28, 16, plat::kCsHidden),
        Ctl(B::kLocateCode, ControlKind::kCombo, "", 220, 17, 60, 80, plat::kCsHidden | plat::kCsSorted),
        Ctl(0, ControlKind::kStatic, "Quantity", 140, 4, 32, 8),
        Ctl(B::kQuantity, ControlKind::kEdit, "", 174, 4, 44, 12, plat::kCsBorder),
        plat::UpDownCtl(B::kQuantitySpin, B::kQuantity, 218, 4, 10, 12),
        Ctl(0, ControlKind::kStatic, "Max Show", 232, 5, 34, 8),
        Ctl(B::kMaxShow, ControlKind::kEdit, "", 268, 4, 36, 12, plat::kCsBorder),
        Ctl(B::kMinQuantityLabel, ControlKind::kStatic, "Min Qty", 308, 5, 28, 8),
        Ctl(B::kMinQuantity, ControlKind::kEdit, "", 338, 4, 36, 12, plat::kCsBorder),
        Ctl(B::kAon, ControlKind::kCheck, "AON", 380, 5, 30, 10),

        // Symbol, price, price type and reference.
        Ctl(0, ControlKind::kStatic, "Security S&ymbol", 6, 34, 60, 8),
        Ctl(B::kSymbol, ControlKind::kCombo, "", 6, 44, 70, 100,
            plat::kCsVScroll | plat::kCsAutoScroll | plat::kCsUpper | plat::kCsSorted),
        Ctl(0, ControlKind::kStatic, "&Price", 82, 34, 30, 8),
        Ctl(B::kPrice, ControlKind::kEdit, "", 82, 44, 50, 12, plat::kCsBorder | plat::kCsUpper),
        plat::UpDownCtl(B::kPriceSpin, B::kPrice, 132, 44, 10, 12),
        Ctl(B::kEntered, ControlKind::kCheck, "Price as &Entered", 148, 34, 70, 10, plat::kCsGroup),
        Ctl(B::kMarket, ControlKind::kCheck, "Market", 148, 45, 50, 10),
        Ctl(B::kMarketOnClose, ControlKind::kCheck, "Market on Close", 148, 56, 70, 10),
        Ctl(B::kLast, ControlKind::kCheck, "&Last", 222, 34, 34, 10, plat::kCsGroup),
        Ctl(B::kBid, ControlKind::kCheck, "Bid", 222, 45, 34, 10),
        Ctl(B::kAsk, ControlKind::kCheck, "Ask", 258, 34, 34, 10),
        Ctl(B::kMidpoint, ControlKind::kCheck, "Midpoint", 258, 45, 40, 10),
        Ctl(B::kPeg, ControlKind::kCheck, "Pe&g", 300, 34, 30, 10, plat::kCsDisabled | plat::kCsGroup),
        Ctl(B::kNotHeld, ControlKind::kCheck, "Not Held", 300, 45, 44, 10),
        Ctl(B::kTryToStop, ControlKind::kCheck, "Try to Stop", 346, 34, 50, 10, plat::kCsHidden),
        Ctl(B::kCashClose, ControlKind::kCheck, "Cash Close (ETF)", 346, 45, 70, 10),

        // Modifiers and discretion.
        Ctl(B::kModifiers, ControlKind::kGroup, "&Modifiers", 4, 70, 210, 34),
        Ctl(B::kDirection, ControlKind::kDropList, "", 10, 82, 56, 80, plat::kCsDisabled),
        Ctl(0, ControlKind::kStatic, "Cents", 72, 84, 22, 8),
        Ctl(B::kCents, ControlKind::kEdit, "", 96, 82, 30, 12, plat::kCsBorder | plat::kCsDisabled),
        Ctl(0, ControlKind::kStatic, "%", 132, 84, 10, 8),
        Ctl(B::kPercent, ControlKind::kEdit, "", 144, 82, 30, 12, plat::kCsBorder | plat::kCsDisabled),
        Ctl(B::kDiscretion, ControlKind::kCheck, "&Discretion", 220, 72, 50, 10),
        Ctl(B::kDiscretionCents, ControlKind::kEdit, "", 220, 84, 30, 12, plat::kCsBorder),
        Ctl(B::kDiscretionQuantity, ControlKind::kEdit, "", 254, 84, 40, 12, plat::kCsBorder),
        Ctl(B::kExtraTags, ControlKind::kEdit, "", 300, 84, 124, 12, plat::kCsBorder | plat::kCsHidden),

        // Route and routing choices.
        Ctl(0, ControlKind::kStatic, "&Routing", 6, 110, 40, 8),
        Ctl(B::kRoute, ControlKind::kDropList, "", 6, 120, 70, 120, plat::kCsVScroll | plat::kCsSorted),
        Ctl(B::kBooth, ControlKind::kCheck, "Booth", 82, 112, 34, 10),
        Ctl(B::kNoRouteAway, ControlKind::kCheck, "No Route Away", 82, 124, 62, 10),
        Ctl(B::kNasdaqCrossLabel, ControlKind::kStatic, "NASDAQ Cross", 150, 110, 50, 8),
        Ctl(B::kNasdaqCross, ControlKind::kDropList, "", 150, 120, 56, 80),
        Ctl(B::kNasdaqRouteLabel, ControlKind::kStatic, "NASDAQ Route", 210, 110, 50, 8),
        Ctl(B::kNasdaqRoute, ControlKind::kDropList, "", 210, 120, 56, 120, plat::kCsVScroll | plat::kCsUpper),
        Ctl(0, ControlKind::kStatic, "Time in &Force", 272, 110, 50, 8),
        Ctl(B::kTif, ControlKind::kDropList, "", 272, 120, 50, 100, plat::kCsVScroll),
        Ctl(B::kTifLabel, ControlKind::kStatic, "", 326, 122, 70, 8),
        Ctl(B::kDnr, ControlKind::kCheck, "DNR/DNI", 380, 110, 44, 10),

        // The account side.
        Ctl(0, ControlKind::kStatic, "Account", 6, 140, 40, 8),
        Ctl(B::kAccount, ControlKind::kCombo, "", 6, 150, 70, 120,
            plat::kCsVScroll | plat::kCsAutoScroll | plat::kCsUpper | plat::kCsSorted),
        Ctl(B::kCmm, ControlKind::kCheck, "CMM", 82, 152, 30, 10),
        Ctl(B::kBranchLabel, ControlKind::kStatic, "Bra&nch", 116, 140, 30, 8),
        Ctl(B::kBranch, ControlKind::kEdit, "", 116, 150, 30, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(0, ControlKind::kStatic, "S&ettlement", 152, 140, 44, 8),
        Ctl(B::kSettlement, ControlKind::kDropList, "", 152, 150, 50, 80, plat::kCsUpper),
        Ctl(0, ControlKind::kStatic, "Days", 206, 140, 20, 8),
        Ctl(B::kDays, ControlKind::kEdit, "", 206, 150, 20, 12, plat::kCsBorder | plat::kCsDisabled),
        Ctl(0, ControlKind::kStatic, "B&asket ID", 232, 140, 40, 8),
        Ctl(B::kBasket, ControlKind::kEdit, "", 232, 150, 30, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(B::kDescriptionLabel, ControlKind::kStatic, "Descr", 268, 140, 40, 8),
        Ctl(B::kDescription, ControlKind::kEdit, "", 268, 150, 156, 12, plat::kCsBorder | plat::kCsUpper),

        // The broker algorithm panel.
        Ctl(0, ControlKind::kStatic, "Algorithm", 6, 170, 40, 8),
        Ctl(B::kAlgorithm, ControlKind::kDropList, "", 6, 180, 90, 120, plat::kCsVScroll | plat::kCsDisabled),
        Ctl(B::kStartTime, ControlKind::kCheck, "Start Time", 102, 170, 50, 10, plat::kCsDisabled),
        Ctl(B::kStartPicker, ControlKind::kDateTime, "", 102, 180, 54, 12, plat::kCsDtTime | plat::kCsDisabled),
        Ctl(B::kEndTime, ControlKind::kCheck, "End Time", 160, 170, 44, 10, plat::kCsDisabled),
        Ctl(B::kNextDay, ControlKind::kCheck, "Next Day", 206, 170, 44, 10, plat::kCsDisabled),
        Ctl(B::kEndPicker, ControlKind::kDateTime, "", 160, 180, 54, 12, plat::kCsDtTime | plat::kCsDisabled),
        Ctl(0, ControlKind::kStatic, "Min % Vol", 252, 170, 36, 8),
        Ctl(B::kMinVolume, ControlKind::kEdit, "", 252, 180, 26, 12, plat::kCsBorder | plat::kCsDisabled),
        plat::UpDownCtl(B::kMinVolumeSpin, B::kMinVolume, 278, 180, 10, 12),
        Ctl(0, ControlKind::kStatic, "Max % Vol", 292, 170, 36, 8),
        Ctl(B::kMaxVolume, ControlKind::kEdit, "", 292, 180, 26, 12, plat::kCsBorder | plat::kCsDisabled),
        plat::UpDownCtl(B::kMaxVolumeSpin, B::kMaxVolume, 318, 180, 10, 12),
        Ctl(0, ControlKind::kStatic, "Aggressiveness", 332, 170, 54, 8),
        Ctl(B::kAggressiveness, ControlKind::kDropList, "", 332, 180, 56, 80, plat::kCsDisabled),
        Ctl(0, ControlKind::kStatic, "Trigger/Would", 6, 198, 50, 8),
        Ctl(B::kTrigger, ControlKind::kEdit, "", 58, 196, 40, 12, plat::kCsBorder | plat::kCsDisabled),

        // The quote line and the buttons.
        Ctl(B::kTick, ControlKind::kStatic, "", 6, 220, 10, 10),
        Ctl(B::kQuote, ControlKind::kStatic, "", 18, 220, 300, 10),
        Ctl(B::kKeep, ControlKind::kCheck, "&Keep", 6, 242, 34, 12),
        Ctl(B::kSend, ControlKind::kButton, "Send", 250, 240, 50, 16, plat::kCsDefault),
        Ctl(B::kReset, ControlKind::kButton, "Reset", 306, 240, 50, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 362, 240, 50, 16),
    };
    // Hands the filled table over as the static's value; from here on it is constant. Direction
    // and Settlement carry no sorted style, unlike Route, Symbol and Account: the order code reads
    // those two choices as numbers (1 or 2, and 0 to 3), so their entries have to keep a fixed
    // order.
    return t;
  }();
  // The reference stays valid after a ticket closes, so a second ticket opened later uses the same
  // table.
  return tmpl;
}

} // namespace qel
