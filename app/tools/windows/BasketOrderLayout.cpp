// The layout of the basket order ticket: the baskets on the left, the side
// and the units beside them, the price base with its modifiers below, then
// the instructions, the account, branch, basket id and route, and the
// estimate above the buttons.
#include "app/tools/windows/BasketOrder.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Builds the dialog description on the first call and returns the same object by reference on
// later ones. The object is static, so the reference stays valid after the return, and a change to
// a position or a starting text belongs in here, not in a caller.
const plat::DialogTemplate &CBasketOrder::Template() {
  // The lambda is called on the spot, so t can be filled step by step while tmpl itself stays
  // const. C++ initialises a local static once, even when several threads make the first call
  // together.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    // The size leaves 6 free on the right and at the bottom: the right column ends at 278 + 116 =
    // 394 and the buttons end at 262 + 18 = 280. A control that reaches further needs cx or cy
    // raised with it. The drop lists' height of 80 counts the opened list, as in Win32 dialogs, so
    // the route's 208 + 80 = 288 may pass 286.
    t.cx = 400;
    t.cy = 286;
    // Fixed captions share the id -1 and so cannot be told apart by id. A text that has to be
    // reached later, such as the estimate or the branch caption, is built with Ctl and an id of
    // its own. A label starts 2 below the edit it names, 148 beside 146, which centres its height
    // of 8 on the edit's 12.
    const auto label = [](const char *text, int x, int y, int cx = 44) {
      return Ctl(-1, ControlKind::kStatic, text, x, y, cx, 8);
    };
    // The style is the last parameter, so a check box that passes one has to state its width too,
    // even when it is the usual 70.
    const auto check = [](int id, const char *text, int x, int y, int cx = 70, uint32_t style = 0) {
      return Ctl(id, ControlKind::kCheck, text, x, y, cx, 10, style);
    };
    // The order of the entries carries meaning, as in Win32 dialogs: it is the tab order, and
    // kCsGroup begins a new group. The side buttons run from kBuy to kShortExempt and end at
    // kLocated; the price bases run from kMarket to kPrevClose and end at kOnClose. A new radio
    // button has to go inside its run, or choosing it would not clear the others. Each spin
    // control follows the edit it serves and starts at that edit's right edge, 168 + 50 = 218 for
    // the units.
    t.controls = {
        label("Baskets :", 6, 6),
        Ctl(kBasketList, ControlKind::kListBox, "", 6, 16, 150, 126, plat::kCsVScroll),
        label("Basket :", 6, 148, 34),
        Ctl(kBasketText, ControlKind::kEdit, "", 40, 146, 116, 12, plat::kCsReadOnly | plat::kCsBorder),

        Ctl(-1, ControlKind::kGroup, "Units", 162, 4, 110, 74),
        Ctl(kUnits, ControlKind::kEdit, "0", 168, 16, 50, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kUnitsSpin, kUnits, 218, 16, 10, 12),
        Ctl(kAdd1, ControlKind::kButton, "&1", 168, 32, 22, 12),
        Ctl(kAdd5, ControlKind::kButton, "&5", 192, 32, 22, 12),
        Ctl(kAdd10, ControlKind::kButton, "1&0", 216, 32, 22, 12),
        Ctl(kAdd50, ControlKind::kButton, "50", 240, 32, 22, 12),
        Ctl(kClearUnits, ControlKind::kButton, "Clear", 232, 16, 34, 12),
        label("% of Remainder to Send :", 168, 50, 84),
        Ctl(kPercentOfRemainder, ControlKind::kEdit, "100", 168, 60, 40, 12, plat::kCsBorder | plat::kCsRight),

        Ctl(-1, ControlKind::kGroup, "Instruction", 278, 4, 116, 96),
        Ctl(kBuy, ControlKind::kRadio, "&Buy", 284, 14, 52, 10, plat::kCsGroup),
        Ctl(kBuyToCover, ControlKind::kRadio, "Buy to Cover", 284, 26, 52, 10),
        Ctl(kBuyMinus, ControlKind::kRadio, "Buy &Minus", 284, 38, 52, 10),
        Ctl(kSell, ControlKind::kRadio, "Se&ll", 338, 14, 54, 10),
        Ctl(kSellPlus, ControlKind::kRadio, "Sell &Plus", 338, 26, 54, 10),
        Ctl(kSellShort, ControlKind::kRadio, "Sell Shor&t", 338, 38, 54, 10),
        Ctl(kShortExempt, ControlKind::kRadio, "Sell Short E&xempt", 338, 50, 54, 18),
        check(kLocated, "Located", 284, 84, 60, plat::kCsGroup | plat::kCsHidden),

        Ctl(-1, ControlKind::kGroup, "Price", 162, 82, 110, 122),
        Ctl(kMarket, ControlKind::kRadio, "Market", 168, 92, 100, 10, plat::kCsGroup),
        Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 168, 104, 100, 10),
        Ctl(kBenchmark, ControlKind::kRadio, "Benchmark", 168, 116, 100, 10, plat::kCsDisabled),
        Ctl(kLast, ControlKind::kRadio, "Last", 168, 128, 100, 10),
        Ctl(kBid, ControlKind::kRadio, "Bid", 168, 140, 100, 10),
        Ctl(kAsk, ControlKind::kRadio, "Ask", 168, 152, 100, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 168, 164, 100, 10),
        Ctl(kPrevClose, ControlKind::kRadio, "Prev Close", 168, 176, 100, 10),
        check(kOnClose, "On &Close", 168, 190, 80, plat::kCsGroup),

        Ctl(kModifierGroup, ControlKind::kGroup, "Modifiers", 278, 104, 116, 58),
        check(kUp, "Up", 284, 114, 40),
        check(kDown, "Down", 330, 114, 40),
        Ctl(kCents, ControlKind::kEdit, "0", 284, 128, 40, 12, plat::kCsBorder | plat::kCsRight),
        Ctl(kCentsLabel, ControlKind::kStatic, " Cents", 326, 130, 40, 8),
        Ctl(kPercent, ControlKind::kEdit, "0", 284, 144, 40, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kPercentSpin, kPercent, 324, 144, 10, 12),
        Ctl(kPercentLabel, ControlKind::kStatic, "%", 338, 146, 20, 8),

        label("TIF :", 278, 170, 20),
        Ctl(kTif, ControlKind::kDropList, "", 300, 168, 50, 80, plat::kCsVScroll),
        Ctl(kTifDescription, ControlKind::kStatic, "", 300, 182, 94, 8),
        check(kAllOrNone, "All or None", 278, 194, 60),
        check(kDoNotReduce, "Do Not Rdc/Incr", 278, 206, 70),
        check(kTryToStop, "Try to Stop", 350, 206, 44, plat::kCsHidden),
        check(kIndexArb, "Index Arb", 342, 194, 52),
        check(kCompetingMM, "Competing MM", 278, 218, 70, plat::kCsHidden),
        check(kCash, "Cash", 6, 166, 30),
        check(kNextDay, "Next Day", 40, 166, 44),
        label("Seller :", 88, 168, 26),
        Ctl(kSellerDays, ControlKind::kEdit, "", 116, 166, 20, 12, plat::kCsBorder),

        label("Account :", 6, 184, 34),
        Ctl(kAccount, ControlKind::kCombo, "", 40, 182, 116, 80, plat::kCsAutoScroll | plat::kCsVScroll),
        Ctl(kExtraLabel, ControlKind::kStatic, "Descr", 6, 200, 34, 8),
        Ctl(kExtra, ControlKind::kEdit, "", 40, 198, 116, 12, plat::kCsBorder),
        label("Basket ID :", 6, 216, 34),
        Ctl(kBasketId, ControlKind::kEdit, "", 40, 214, 24, 12, plat::kCsBorder | plat::kCsUpper),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 72, 216, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 104, 214, 30, 12, plat::kCsBorder | plat::kCsUpper),
        label("Route :", 162, 210, 30),
        Ctl(kDestination, ControlKind::kDropList, "", 194, 208, 78, 80, plat::kCsVScroll),
        label("Max Show :", 162, 226, 34),
        Ctl(kMaxShow, ControlKind::kEdit, "", 198, 224, 40, 12, plat::kCsBorder | plat::kCsRight),
        check(kBooth, "Booth", 6, 232, 40, plat::kCsHidden),
        check(kNoRouteAway, "NoRouteAway", 50, 232, 60, plat::kCsHidden),
        check(kConfirmEach, "Confirm Each Order", 278, 232, 90),

        Ctl(kEstimatedCash, ControlKind::kStatic, "", 6, 250, 230, 8),
        Ctl(kSend, ControlKind::kButton, "&Send", 240, 262, 70, 18),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 320, 262, 70, 18),
    };
    // Controls that apply only in some setups, such as kLocated and kBooth, are in the template
    // with kCsHidden. Their places are reserved, so showing one moves nothing else.
    return t;
  }();
  return tmpl;
}

} // namespace qel
