// The layout of the list price change: the title and the list chooser at the
// top, the price bases on the left, the aggressiveness on the right, the two
// check boxes and the buttons below.
#include "app/tools/windows/ChangeLizt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CChangeLizt::Template() {
  // The template is built once, on the first call, and kept in a function static, so the reference
  // handed out stays valid until the program's statics are destroyed.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 250;
    t.cy = 226;
    // The kCsGroup flags on Order Price and on More split the radios into a basis run and a
    // direction run, so picking More leaves the chosen basis alone; a new basis has to stand
    // before More. The basis rows are 14 apart: Midpoint at 166 ends at 176, inside the Price
    // frame's bottom edge of 70 + 112 = 182. One more row would end at 190 and needs a taller
    // frame. The plain frames take id -1, while the Aggressive frame has an id by which code can
    // reach it.
    t.controls = {
        Ctl(kTitle, ControlKind::kStatic, "Change List", 8, 6, 234, 24, plat::kCsCenter),
        Ctl(-1, ControlKind::kGroup, "List Name", 8, 34, 234, 30),
        Ctl(kListChooser, ControlKind::kDropList, "", 16, 46, 218, 80),
        Ctl(-1, ControlKind::kGroup, "Price", 8, 70, 120, 112),
        Ctl(kOrderPrice, ControlKind::kRadio, "Order Price", 14, 82, 110, 10, plat::kCsGroup),
        Ctl(kMarket, ControlKind::kRadio, "Market", 14, 96, 110, 10),
        Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 14, 110, 110, 10),
        Ctl(kLast, ControlKind::kRadio, "Last", 14, 124, 110, 10),
        Ctl(kBuyOfferSellBid, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 14, 138, 110, 10),
        Ctl(kBuyBidSellOffer, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 14, 152, 110, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 14, 166, 110, 10),
        Ctl(kAggressive, ControlKind::kGroup, "Aggressive", 134, 70, 108, 76),
        Ctl(kMore, ControlKind::kRadio, "More", 142, 82, 44, 10, plat::kCsGroup),
        Ctl(kLess, ControlKind::kRadio, "Less", 190, 82, 44, 10),
        Ctl(kCents, ControlKind::kEdit, "0", 142, 100, 44, 12, plat::kCsRight),
        Ctl(kCentsLabel, ControlKind::kStatic, "Cents", 190, 102, 40, 8),
        Ctl(kPercent, ControlKind::kEdit, "0", 142, 120, 44, 12, plat::kCsRight),
        Ctl(kPercentLabel, ControlKind::kStatic, "%", 190, 122, 40, 8),
        Ctl(kOnClose, ControlKind::kCheck, "On &Close", 142, 154, 96, 10),
        Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Order", 142, 168, 96, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 60, 200, 56, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 134, 200, 56, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
