// The layout of the option order ticket (template 123).
#include "app/trading/windows/OptionOrder.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {

// Every ticket shares one template, handed out by reference, so a change made here reaches each
// ticket opened afterwards. The caller must not expect a private copy: positions, styles and
// starting texts are fixed, and whatever differs between tickets has to be set on the window's own
// controls.
const plat::DialogTemplate &COptionOrder::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  // The lambda runs once, on the first call, and its result lives until the program ends, which
  // keeps the returned reference valid. A plain local would leave the caller with a dangling
  // reference.
  static const plat::DialogTemplate tmpl = [] {
    // The style shared by the edit boxes and the two combos that take typing, symbol and account.
    // The time in force and route lists are pick-only and go without it.
    constexpr uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    // The right column ends at 324, for example the quote line at 6 + 318 and Cancel at 268 + 56,
    // which leaves a margin of 6. Widen those rows together with this value.
    t.cx = 330;
    t.cy = 214;
    // Each spin names its edit and starts where that edit ends: the strike is 44 wide at 138, so
    // its spin sits at 182. Move or resize the two together. The good-till picker and the minutes
    // and seconds fields occupy the same spot from x 198 and all start hidden, so only one set can
    // be shown at a time. Captions with id -1 cannot be told apart by id; a caption that code must
    // hide or rewrite needs its own, as the Extra and Branch ones have.
    t.controls = {
        Ctl(kBuy, ControlKind::kRadio, "Buy", 6, 6, 30, 14, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Sell", 38, 6, 30, 14),
        Ctl(kCall, ControlKind::kRadio, "Call", 76, 6, 30, 14, plat::kCsGroup),
        Ctl(kPut, ControlKind::kRadio, "Put", 108, 6, 30, 14),
        Ctl(kOpen, ControlKind::kRadio, "Open", 146, 6, 34, 14, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 182, 6, 34, 14),
        Ctl(kCovered, ControlKind::kCheck, "Covered", 224, 6, 44, 14, plat::kCsGroup),
        Ctl(kUncovered, ControlKind::kCheck, "Uncovered", 270, 6, 56, 14),
        Ctl(-1, ControlKind::kStatic, "Quantity", 6, 26, 50, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 6, 36, 50, 12, edit | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 56, 36, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Option Symbol", 72, 26, 60, 8),
        Ctl(kSymbol, ControlKind::kCombo, "", 72, 36, 60, 80, edit | plat::kCsUpper | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Strike", 138, 26, 50, 8),
        Ctl(kStrike, ControlKind::kEdit, "", 138, 36, 44, 12, edit | plat::kCsRight),
        plat::UpDownCtl(kStrikeSpin, kStrike, 182, 36, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Expiration", 198, 26, 60, 8),
        Ctl(kExpiration, ControlKind::kDateTime, "", 198, 36, 66, 13),
        Ctl(-1, ControlKind::kStatic, "Account", 270, 26, 54, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 270, 36, 54, 80,
            edit | plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll, 20),
        Ctl(kExtraLabel, ControlKind::kStatic, "Extra", 6, 54, 50, 8),
        Ctl(kExtra, ControlKind::kEdit, "", 6, 64, 126, 12, edit | plat::kCsUpper, 32),
        Ctl(-1, ControlKind::kStatic, " TIF ", 138, 54, 30, 8),
        Ctl(kTif, ControlKind::kDropList, "", 138, 64, 44, 80, plat::kCsVScroll),
        Ctl(kTifDescription, ControlKind::kStatic, "", 138, 80, 90, 8),
        Ctl(kGoodTill, ControlKind::kDateTime, "", 198, 64, 66, 13, plat::kCsDtTime | plat::kCsHidden),
        Ctl(kNycTime, ControlKind::kStatic, "NYC Time", 268, 66, 40, 8, plat::kCsHidden),
        Ctl(kMinutesLabel, ControlKind::kStatic, "M", 198, 66, 8, 8, plat::kCsHidden),
        Ctl(kMinutes, ControlKind::kEdit, "", 208, 64, 24, 12, edit | plat::kCsRight | plat::kCsHidden, 4),
        Ctl(kSecondsLabel, ControlKind::kStatic, "S", 236, 66, 8, 8, plat::kCsHidden),
        Ctl(kSeconds, ControlKind::kEdit, "", 246, 64, 24, 12, edit | plat::kCsRight | plat::kCsHidden, 5),
        Ctl(-1, ControlKind::kStatic, "Price", 6, 94, 50, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 6, 104, 50, 12, edit | plat::kCsRight, 30),
        plat::UpDownCtl(kPriceSpin, kPrice, 56, 104, 10, 12),
        Ctl(kMarket, ControlKind::kButton, "Market", 72, 104, 40, 12),
        Ctl(kCab, ControlKind::kButton, "CAB", 114, 104, 30, 12),
        Ctl(kOb, ControlKind::kCheck, "OB", 148, 104, 24, 12),
        Ctl(-1, ControlKind::kStatic, "Routing", 178, 94, 50, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 178, 104, 70, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kAllOrNone, ControlKind::kCheck, "All or None", 254, 104, 70, 12),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 6, 126, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 38, 124, 34, 12, edit | plat::kCsUpper, 4),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 6, 144, 318, 24, plat::kCsBorder),
        Ctl(kKeepOpen, ControlKind::kCheck, "", 6, 184, 20, 20),
        Ctl(kClear, ControlKind::kButton, "Clear", 150, 188, 50, 16),
        Ctl(kSend, ControlKind::kButton, "Send", 206, 188, 56, 16, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 268, 188, 56, 16),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
