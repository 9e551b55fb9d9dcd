// Dialog template 257, " Single Child Order".
#include "app/orders/windows/SlaveSendSingleOrder.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Gives the constructor the layout to pass to its base class. Being static, it can be called
// before any member of the ticket exists.
const plat::DialogTemplate &CSlaveSendSingleOrder::Template() {
  // Built on the first call and shared by every later ticket. It is const, so anything that
  // differs between a routed and a street ticket is set on the controls in OnInitDialog, not here.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    // The controls have to fit in this size: Cancel, the outermost button, ends at 270 + 50 = 320
    // across and 206 + 16 = 222 down, inside 330 by 232.
    t.cx = 330;
    t.cy = 232;
    // Shared by the edit fields, each adding its own flags, such as right alignment for numbers or
    // upper case for the price, whose words are matched in capitals.
    constexpr uint32_t kEditStyle = plat::kCsBorder;
    // Holds the controls of both ticket forms at once, with OnInitDialog and OnRouteChange showing
    // the ones in use. A label that has to be hidden needs its own id, as kRouteLabel has, because
    // those with -1 cannot be addressed singly. The three quantity buttons start without captions
    // and get them from the settings. Each up-down names its edit field as partner and sits at its
    // right edge: quantity starts at 8 and is 56 wide, so its spin starts at 64.
    t.controls = {
        Ctl(kQuoteText, ControlKind::kStatic, "", 24, 6, 298, 10),
        Ctl(kTick, ControlKind::kPicture, "", 8, 6, 12, 10),
        Ctl(-1, ControlKind::kStatic, "Shares", 8, 22, 40, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 8, 32, 56, 14, kEditStyle | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 64, 32, 10, 14),
        Ctl(-1, ControlKind::kStatic, "Price", 80, 22, 40, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 80, 32, 64, 14, kEditStyle | plat::kCsUpper),
        plat::UpDownCtl(kPriceSpin, kPrice, 144, 32, 10, 14),
        Ctl(kMarket, ControlKind::kButton, "Market", 160, 32, 40, 14),
        Ctl(kOrBetter, ControlKind::kCheck, "&OB", 206, 34, 30, 10),
        Ctl(kOnClose, ControlKind::kCheck, "On &Close", 240, 34, 50, 10),
        Ctl(kCustomGroup, ControlKind::kGroup, "Quantity", 8, 50, 188, 28),
        Ctl(kCustom1, ControlKind::kButton, "", 14, 60, 40, 14),
        Ctl(kCustom2, ControlKind::kButton, "", 58, 60, 40, 14),
        Ctl(kCustom3, ControlKind::kButton, "", 102, 60, 40, 14),
        Ctl(kUseBalance, ControlKind::kButton, "Use Balance", 146, 60, 46, 14),
        Ctl(kRouteLabel, ControlKind::kStatic, "Route", 204, 52, 40, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 204, 62, 80, 120, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "TIF", 8, 84, 30, 8),
        Ctl(kTif, ControlKind::kDropList, "", 8, 94, 50, 100, plat::kCsVScroll),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 66, 84, 40, 8),
        Ctl(kMaxShow, ControlKind::kEdit, "", 66, 94, 46, 14, kEditStyle | plat::kCsRight, 7),
        Ctl(kHidden, ControlKind::kCheck, "Hidden", 118, 96, 40, 10),
        Ctl(kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 162, 96, 60, 10),
        Ctl(kBooth, ControlKind::kCheck, "Boot&h", 226, 96, 40, 10),
        Ctl(kPegDiscretion, ControlKind::kCheck, "P / D", 270, 96, 40, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 8, 114, 50, 10),
        Ctl(kInstruction, ControlKind::kDropList, "", 66, 112, 120, 120, plat::kCsVScroll),
        Ctl(kInstructionText, ControlKind::kEdit, "", 190, 112, 120, 14, kEditStyle),
        Ctl(kContraLabel, ControlKind::kStatic, "Contra Broker", 8, 132, 60, 8),
        Ctl(kContra, ControlKind::kCombo, "", 8, 142, 60, 100, plat::kCsVScroll | plat::kCsUpper),
        Ctl(kClearingLabel, ControlKind::kStatic, "Clearing Broker", 76, 132, 60, 8),
        Ctl(kClearing, ControlKind::kCombo, "", 76, 142, 60, 100, plat::kCsVScroll | plat::kCsUpper),
        Ctl(kNotHeld, ControlKind::kCheck, "Not Held", 144, 144, 50, 10),
        Ctl(kAdditional, ControlKind::kCheck, "Additional Instructions", 198, 144, 100, 10),
        Ctl(kSettlementLabel, ControlKind::kStatic, "S&ettlement", 8, 162, 50, 8),
        Ctl(kSettlement, ControlKind::kDropList, "", 8, 172, 60, 100, plat::kCsVScroll),
        Ctl(kDaysLabel, ControlKind::kStatic, "Days", 76, 162, 30, 8),
        Ctl(kSellerDays, ControlKind::kEdit, "", 76, 172, 30, 14, kEditStyle | plat::kCsRight, 3),
        Ctl(kExecutedInternally, ControlKind::kStatic,
            "Trade executed internally.\nBook a ticket for clearing purposes.", 120, 162, 160, 20, plat::kCsHidden),
        Ctl(kScale, ControlKind::kCheck, "Sc&ale", 8, 206, 50, 14),
        Ctl(kSend, ControlKind::kButton, "Send", 214, 206, 50, 16, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 270, 206, 50, 16),
    };
    return t;
  }();
  // The reference stays valid until the program ends, so callers need not copy the template.
  return tmpl;
}

} // namespace qel
