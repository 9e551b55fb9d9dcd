// Dialog template 258, " Multi Child Order".
#include "app/orders/windows/SlaveSendMultiOrder.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Hands out one shared, read-only description of the dialog. The constructor passes it to the base
// class before any member of the ticket exists, so it must stay static and must not depend on a
// particular ticket.
const plat::DialogTemplate &CSlaveSendMultiOrder::Template() {
  // The lambda runs on the first call and its result is kept for the life of the program. Later
  // tickets get the same object, so whatever differs between the street and child forms is set in
  // OnInitDialog and not here.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    // OnInitDialog reads the title back and appends " - Order on the Street" or " - Child Order",
    // so the caption holds just the common part.
    t.caption = kCaption;
    t.cx = 360;
    t.cy = 262;
    // Shared by the number boxes, which are bordered and right-aligned.
    constexpr uint32_t kEdit = plat::kCsBorder | plat::kCsRight;
    // The sequence of the controls carries meaning. Four sets of radios each begin with a kCsGroup
    // entry: quantity mode, rounding, lot and price kind. A new radio belongs after the first
    // entry of its set and before the next group start, or it would join the wrong set. More and
    // Less are check boxes, so nothing in the layout keeps them apart; OnMoreLess does that.
    t.controls = {
        Ctl(kSharesMode, ControlKind::kRadio, "", 8, 10, 10, 10, plat::kCsGroup),
        Ctl(kShares, ControlKind::kEdit, "", 20, 8, 50, 14, kEdit),
        plat::UpDownCtl(kSharesSpin, kShares, 70, 8, 10, 14),
        Ctl(kSharesLabel, ControlKind::kStatic, "Shares", 84, 10, 30, 8),
        Ctl(kPercentMode, ControlKind::kRadio, "", 8, 28, 10, 10),
        Ctl(kPercent, ControlKind::kEdit, "", 20, 26, 30, 14, kEdit, 3),
        Ctl(kPercentLabel, ControlKind::kStatic, "% of Remainder to Send", 54, 28, 90, 8),
        Ctl(kPercentNote, ControlKind::kStatic, "(**100% Finishes List)", 54, 38, 90, 8),
        Ctl(kMinimumLabel, ControlKind::kStatic, "Min Shares", 150, 10, 40, 8),
        Ctl(kMinimum, ControlKind::kEdit, "", 192, 8, 44, 14, kEdit),
        Ctl(kMaximumLabel, ControlKind::kStatic, "Max Shares", 150, 28, 40, 8),
        Ctl(kMaximum, ControlKind::kEdit, "", 192, 26, 44, 14, kEdit),
        Ctl(kRoundingGroup, ControlKind::kGroup, "Rounding", 8, 50, 100, 50),
        Ctl(kStandard, ControlKind::kRadio, "Standard", 14, 60, 60, 10, plat::kCsGroup),
        Ctl(kUp, ControlKind::kRadio, "Up", 14, 72, 60, 10),
        Ctl(kDown, ControlKind::kRadio, "Down", 14, 84, 60, 10),
        Ctl(kLotGroup, ControlKind::kGroup, "To Nearest", 114, 50, 122, 62),
        Ctl(kLot1, ControlKind::kRadio, "1 Share", 120, 60, 60, 10, plat::kCsGroup),
        Ctl(kLot100, ControlKind::kRadio, "100 Shares", 120, 72, 60, 10),
        Ctl(kLot1000, ControlKind::kRadio, "1000 Shares", 120, 84, 60, 10),
        Ctl(kLotCustom, ControlKind::kRadio, "", 120, 98, 10, 10),
        Ctl(kLotCustomShares, ControlKind::kEdit, "", 132, 96, 50, 13, kEdit),
        Ctl(kLotCustomLabel, ControlKind::kStatic, "Shares", 186, 98, 30, 8),
        Ctl(-1, ControlKind::kGroup, "Price", 244, 4, 110, 150),
        Ctl(kMarket, ControlKind::kRadio, "Market", 250, 14, 100, 10, plat::kCsGroup),
        Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 250, 26, 100, 10),
        Ctl(kLimit, ControlKind::kRadio, "Limit as Specified", 250, 38, 100, 10),
        Ctl(kLast, ControlKind::kRadio, "Last", 250, 50, 100, 10),
        Ctl(kBuyOfferSellBid, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 250, 62, 100, 10),
        Ctl(kBuyBidSellOffer, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 250, 74, 100, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 250, 86, 100, 10),
        Ctl(kThisPrice, ControlKind::kRadio, "This price", 250, 98, 50, 10),
        Ctl(kPrice, ControlKind::kEdit, "", 300, 96, 40, 13, kEdit),
        plat::UpDownCtl(kPriceSpin, kPrice, 340, 96, 10, 13),
        Ctl(kOrBetter, ControlKind::kCheck, "OB", 250, 112, 30, 10),
        Ctl(kAggressiveGroup, ControlKind::kGroup, "Aggressive", 8, 114, 228, 40),
        Ctl(kMore, ControlKind::kCheck, "More", 14, 126, 40, 10),
        Ctl(kLess, ControlKind::kCheck, "Less", 14, 138, 40, 10),
        Ctl(kCents, ControlKind::kEdit, "0", 60, 130, 36, 13, kEdit),
        Ctl(kCentsLabel, ControlKind::kStatic, "Cents", 100, 132, 30, 8),
        Ctl(kPercentAdjust, ControlKind::kEdit, "0", 136, 130, 36, 13, kEdit),
        Ctl(kPercentAdjustLabel, ControlKind::kStatic, "%", 176, 132, 10, 8),
        Ctl(-1, ControlKind::kStatic, "TIF", 8, 162, 30, 8),
        Ctl(kTif, ControlKind::kDropList, "", 8, 172, 50, 100, plat::kCsVScroll),
        Ctl(kRouteLabel, ControlKind::kStatic, "Route", 66, 162, 40, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 66, 172, 80, 120, plat::kCsVScroll),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 154, 162, 40, 8),
        Ctl(kMaxShow, ControlKind::kEdit, "", 154, 172, 44, 13, kEdit, 7),
        Ctl(kHidden, ControlKind::kCheck, "Hidden", 204, 174, 40, 10),
        Ctl(kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 248, 174, 60, 10),
        Ctl(kBooth, ControlKind::kCheck, "Booth", 310, 174, 40, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 8, 192, 50, 10),
        Ctl(kStreetGroup, ControlKind::kGroup, "", 60, 186, 294, 40),
        Ctl(kContraLabel, ControlKind::kStatic, "Contra Broker", 66, 194, 60, 8),
        Ctl(kContra, ControlKind::kCombo, "", 66, 204, 60, 100, plat::kCsVScroll | plat::kCsUpper),
        Ctl(kClearingLabel, ControlKind::kStatic, "Clearing Broker", 132, 194, 60, 8),
        Ctl(kClearing, ControlKind::kCombo, "", 132, 204, 60, 100, plat::kCsVScroll | plat::kCsUpper),
        Ctl(kNotHeld, ControlKind::kCheck, "Not Held", 200, 206, 50, 10),
        Ctl(kAdditional, ControlKind::kCheck, "Additional Instructions", 254, 206, 96, 10),
        Ctl(kExecutedInternally, ControlKind::kStatic,
            "Trade executed internally.\nBook a ticket for clearing purposes.", 8, 230, 160, 20, plat::kCsHidden),
        Ctl(kScale, ControlKind::kCheck, "Sc&ale", 8, 240, 50, 14),
        Ctl(kSend, ControlKind::kButton, "&Send", 244, 240, 50, 16, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 300, 240, 50, 16),
    };
    // Controls of both forms are in the one list, and OnInitDialog hides those that do not apply.
    // The text about an internal execution covers y 230 to 250 and Scale begins at 240 in the same
    // column, so the two would overlap if that text were shown. It starts hidden, and OnInitDialog
    // keeps it so. Entries with id -1 cannot be addressed one by one, so a label that must be
    // hidden or disabled needs an id of its own.
    return t;
  }();
  return tmpl;
}

} // namespace qel
