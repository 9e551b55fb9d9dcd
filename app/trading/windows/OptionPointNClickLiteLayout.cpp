// The layout of the one-series option ladder (template 410): the series
// boxes on the top row, the quote panel, the order ticket and the cancels,
// then the bid and offer lists side by side (they grow with the window's
// height) and the status line along the bottom.
#include "app/trading/windows/OptionPointNClickLite.h"

namespace qel {

// Builds the fixed description of the ladder's dialog: its id, caption, size, style and a flat
// list of controls with their positions. The control ids come from the class's enum, except the
// ten hot-key buttons, which take theirs from HotKeyButtonSet, so the handlers and this table must
// keep using the same constants. Plain labels carry -1 because no code needs to find them. The
// boxes and lists start without content here, since the template holds only shape and style.
const plat::DialogTemplate &COptionPointNClickLite::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  // The lambda runs once, on the first call, and its result initialises the static; C++ guarantees
  // this even if two threads arrive together. Each later call skips the building, so nothing that
  // differs between windows can go in here.
  static const plat::DialogTemplate tmpl = [] {
    // Shared by the boxes that accept typing, both edits and editable combos; the drop lists leave
    // it out because they only offer choices.
    constexpr uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    // The width is a 4-unit margin on both sides of 264 units of content: the bid list spans 4 to
    // 135, a gap of 2 follows, and the offer list spans 137 to 268.
    t.cx = 272;
    // The lists end at 142 + 140 = 282 and the status line at 286 + 10 = 296, which leaves 4
    // below. A new row above the lists means moving both lists and adjusting this sum.
    t.cy = 300;
    t.style = plat::kDsResizable;
    // A combo's height includes its dropped list, so 80 at y 14 does not cover the quote panel at
    // y 30. The hot-key buttons sit 26 apart: index 9 starts at 4 + 9 * 26 = 238. In a caption
    // "&&" shows one ampersand, while a single "&" marks the access key.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Underlying", 4, 4, 60, 8),
        Ctl(kUnderlying, ControlKind::kCombo, "", 4, 14, 60, 80, edit | plat::kCsUpper | plat::kCsVScroll, 16),
        Ctl(-1, ControlKind::kStatic, "Option Base", 68, 4, 50, 8),
        Ctl(kOptionBase, ControlKind::kDropList, "", 68, 14, 50, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Expiration", 122, 4, 60, 8),
        Ctl(kExpiration, ControlKind::kDropList, "", 122, 14, 62, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Strike", 188, 4, 40, 8),
        Ctl(kStrike, ControlKind::kDropList, "", 188, 14, 40, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "C/P", 232, 4, 36, 8),
        Ctl(kPutCall, ControlKind::kDropList, "", 232, 14, 36, 40),
        Ctl(kQuotePanel, ControlKind::kStatic, "", 4, 30, 264, 22, plat::kCsBorder | plat::kCsMultiline),
        Ctl(-1, ControlKind::kStatic, "Qty", 4, 56, 40, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 4, 66, 40, 12, edit | plat::kCsRight, 7),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 44, 66, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Price", 58, 56, 40, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 58, 66, 40, 12, edit | plat::kCsRight | plat::kCsUpper, 30),
        plat::UpDownCtl(kPriceSpin, kPrice, 98, 66, 10, 12),
        Ctl(-1, ControlKind::kStatic, "TIF", 112, 56, 36, 8),
        Ctl(kTif, ControlKind::kDropList, "", 112, 66, 36, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "O/C", 152, 56, 40, 8),
        Ctl(kOpenClose, ControlKind::kDropList, "", 152, 66, 40, 40),
        Ctl(kBuy, ControlKind::kButton, "Buy", 196, 56, 34, 22),
        Ctl(kSell, ControlKind::kButton, "Sell", 234, 56, 34, 22),
        Ctl(-1, ControlKind::kStatic, "Account", 4, 82, 60, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 4, 92, 60, 80,
            edit | plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll, 20),
        Ctl(-1, ControlKind::kStatic, "Branch", 68, 82, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 68, 92, 30, 12, edit | plat::kCsUpper, 4),
        Ctl(-1, ControlKind::kStatic, "Destination", 102, 82, 60, 8),
        Ctl(kDestination, ControlKind::kDropList, "", 102, 92, 90, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kClear, ControlKind::kButton, "&Clear", 196, 90, 72, 14),
        Ctl(kCancelAll, ControlKind::kButton, "Cxl All", 4, 110, 50, 14),
        Ctl(kCancelBestBid, ControlKind::kButton, "Cxl BB", 58, 110, 50, 14),
        Ctl(kCancelBestAsk, ControlKind::kButton, "Cxl BA", 112, 110, 50, 14),
        Ctl(kTimeAndSales, ControlKind::kButton, "T&&S", 166, 110, 26, 14),
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 196, 112, 72, 10),
        Ctl(HotKeyButtonSet::kButtonIds[0], ControlKind::kButton, "", 4, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[1], ControlKind::kButton, "", 30, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[2], ControlKind::kButton, "", 56, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[3], ControlKind::kButton, "", 82, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[4], ControlKind::kButton, "", 108, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[5], ControlKind::kButton, "", 134, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[6], ControlKind::kButton, "", 160, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[7], ControlKind::kButton, "", 186, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[8], ControlKind::kButton, "", 212, 128, 24, 12),
        Ctl(HotKeyButtonSet::kButtonIds[9], ControlKind::kButton, "", 238, 128, 24, 12),
        Ctl(kBidList, ControlKind::kListView, "", 4, 142, 131, 140),
        Ctl(kOfferList, ControlKind::kListView, "", 137, 142, 131, 140),
        Ctl(kStatus, ControlKind::kStatic, "", 4, 286, 264, 10, plat::kCsBorder | plat::kCsCenter),
    };
    return t;
  }();
  // The reference stays valid after the call because the template has static storage.
  return tmpl;
}

} // namespace qel
