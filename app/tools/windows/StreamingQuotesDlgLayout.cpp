// The layout of the streaming quotes window: the status and the basket's
// facts on top; the floating quote with its levels, the modifiers, the
// quote's account and buttons and the quote book on the left; the
// positions, the basket order box, the P&L and the neutralize export on the
// right; the basket's lines and the currency line at the bottom.
#include "app/tools/windows/StreamingQuotesDlg.h"

#include <array>
#include <utility>
#include <vector>

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

using StreamingQuotesDlgBox = StreamingBasketOrderControls;

// A caption and its read-only value to the right of it.
void StreamingQuotesDlgField(std::vector<plat::ControlTemplate> &controls, const char *caption, int id, int x, int y,
                             int captionWidth, int valueWidth) {
  // The caption starts 2 units lower than its value, which centres the 8-unit text on the 12-unit
  // edit (2 + 8 + 2). It carries -1 because nothing needs to look it up.
  controls.push_back(Ctl(-1, ControlKind::kStatic, caption, x, y + 2, captionWidth, 8));
  // The value begins exactly where the caption ends, so a field takes captionWidth + valueWidth.
  // Name, for instance, runs from 6 over 24 + 80 to 110, and Desc can start at 112. Widening a
  // caption moves its value right and can push it into the next field.
  controls.push_back(
      Ctl(id, ControlKind::kEdit, "", x + captionWidth, y, valueWidth, 12, plat::kCsReadOnly | plat::kCsRight));
}

} // namespace

// The lambda runs once, at the first call, and every later call returns a reference to the same
// static template. Only fixed facts belong in here; whatever depends on the basket or the desk has
// to be set on the open window.
const plat::DialogTemplate &CStreamingQuotesDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    // The controls are placed by hand inside 560 x 420. The right edge in use is 554 and the
    // lowest is 416 (the currency line, 406 + 10), so a control that goes past them eats the
    // margin.
    t.cx = 560;
    t.cy = 420;
    t.style = plat::kDsResizable;
    // An alias of t.controls: each push below lands in the template that is returned at the end.
    std::vector<plat::ControlTemplate> &c = t.controls;
    // Status.
    c.push_back(Ctl(-1, ControlKind::kStatic, "Quotes Status :", 6, 8, 54, 8));
    // The two status lines are written out instead of going through StreamingQuotesDlgField, which
    // would align their text right. They keep its offset, with captions at y 8 for edits at y 6.
    c.push_back(Ctl(sqdesk::kQuotesStatus, ControlKind::kEdit, "", 60, 6, 200, 12, plat::kCsReadOnly));
    c.push_back(Ctl(-1, ControlKind::kStatic, "Trading Status :", 270, 8, 56, 8));
    c.push_back(Ctl(sqdesk::kTradingStatus, ControlKind::kEdit, "", 326, 6, 228, 12, plat::kCsReadOnly));
    // The basket's facts.
    StreamingQuotesDlgField(c, "Name", sqdesk::kName, 6, 22, 24, 80);
    StreamingQuotesDlgField(c, "Desc", sqdesk::kDescription, 112, 22, 20, 110);
    StreamingQuotesDlgField(c, "Divisor", sqdesk::kDivisor, 246, 22, 26, 44);
    StreamingQuotesDlgField(c, "Num Shares", sqdesk::kNumShares, 318, 22, 40, 44);
    StreamingQuotesDlgField(c, "Deltas", sqdesk::kDeltas, 6, 36, 24, 44);
    StreamingQuotesDlgField(c, "Num Issues", sqdesk::kNumIssues, 80, 36, 40, 30);
    StreamingQuotesDlgField(c, "Type", sqdesk::kType, 156, 36, 20, 80);
    // The fixed quote, never run from this window.
    c.push_back(Ctl(-1, ControlKind::kGroup, "Fixed Quote", 6, 52, 270, 40));
    // This is the one box of the group that the template itself disables. Where the open window
    // shows another fixed control disabled, such as kFixedBid, that state was set after the
    // template was built.
    c.push_back(Ctl(sqdesk::kUseFixedQuote, ControlKind::kCheck, "Use Fixed Quote", 12, 62, 70, 10, plat::kCsDisabled));
    c.push_back(Ctl(sqdesk::kAlwaysOnBid, ControlKind::kCheck, "Always on Bid", 86, 62, 60, 10));
    c.push_back(Ctl(sqdesk::kAlwaysOnOffer, ControlKind::kCheck, "Always on Offer", 150, 62, 64, 10));
    c.push_back(Ctl(-1, ControlKind::kStatic, "Fix", 12, 78, 16, 8));
    const int fixed[] = {sqdesk::kFixedBid, sqdesk::kFixedOffer, sqdesk::kFixedBidSize, sqdesk::kFixedOfferSize};
    // Paired with the array above by index: fixedSpins[i] moves fixed[i]. Reordering one array
    // alone would tie a spin to the wrong edit.
    const int fixedSpins[] = {2773, 2867, 2865, 2866};
    for (int i = 0; i < 4; ++i) {
      c.push_back(Ctl(fixed[i], ControlKind::kEdit, "", 30 + i * 50, 76, 38, 12, plat::kCsRight));
      // The spin starts at the edit's right edge (30 + 38 = 68) and names that edit as its
      // partner. It ends at 78, 2 units before the next edit at 80, so a step of 50 leaves little
      // room for wider fields.
      c.push_back(plat::UpDownCtl(fixedSpins[i], fixed[i], 68 + i * 50, 76, 10, 12));
    }
    c.push_back(Ctl(sqdesk::kFixedS, ControlKind::kButton, "S", 232, 76, 14, 12));
    c.push_back(Ctl(sqdesk::kFixedR, ControlKind::kButton, "R", 250, 76, 14, 12));
    // The floating quote.
    c.push_back(Ctl(-1, ControlKind::kGroup, "Floating Quote", 6, 94, 270, 106));
    c.push_back(Ctl(-1, ControlKind::kStatic, "Use Template:", 12, 106, 50, 8));
    // As with a Win32 combo, the height of 100 covers the opened list; closed, it is one line high
    // and doesn't hide the levels below it.
    c.push_back(Ctl(sqdesk::kTemplate, ControlKind::kDropList, "", 64, 104, 130, 100, plat::kCsVScroll));
    // The headings stand in the order of fields[] below: bid amount, offer amount, bid size, offer
    // size. "Size" appears twice because the third column is the bid's and the fourth the offer's.
    const char *const captions[] = {"Bid FV less", "Offer FV plus", "Size", "Size"};
    for (int i = 0; i < 4; ++i)
      c.push_back(Ctl(-1, ControlKind::kStatic, captions[i], 40 + i * 50, 120, 48, 8));
    const char *const levels[] = {"Basic", "Level 2", "Level 3", "Level 4"};
    for (int level = 0; level < 4; ++level) {
      const sqdesk::LevelIds &ids = sqdesk::kLevels[static_cast<size_t>(level)];
      // Rows are 16 apart, at 130, 146, 162 and 178. The last ends at 190, inside the group that
      // ends at 200, so a fifth level would need a taller group and everything below it moved
      // down.
      const int y = 130 + level * 16;
      c.push_back(Ctl(-1, ControlKind::kStatic, levels[level], 12, y + 2, 28, 8));
      // The order is relied on by the spin ids below: the first two fields are amounts and the
      // last two sizes, and in each pair the bid comes before the offer.
      const int fields[] = {ids.bidAmount, ids.offerAmount, ids.bidSize, ids.offerSize};
      for (int i = 0; i < 4; ++i) {
        c.push_back(Ctl(fields[i], ControlKind::kEdit, "", 40 + i * 50, y, 38, 12, plat::kCsRight));
        // Amounts and sizes have their own run of ids, two per level, bid first. Level 2's bid
        // amount (level 1, i 0) gets kPriceSpinFirst + 2, and level 1's offer size (level 0, i 3)
        // gets kSizeSpinFirst + 1. Four levels use offsets 0 to 7 in both runs, so the runs must
        // not overlap, and code that handles a spin has to reverse this same formula.
        const int spin = (i < 2 ? kPriceSpinFirst : kSizeSpinFirst) + level * 2 + (i % 2);
        c.push_back(plat::UpDownCtl(spin, fields[i], 78 + i * 50, y, 10, 12));
      }
      c.push_back(Ctl(ids.s, ControlKind::kButton, "S", 242, y, 14, 12));
      c.push_back(Ctl(ids.r, ControlKind::kButton, "R", 258, y, 14, 12));
    }
    // The modifiers.
    c.push_back(Ctl(-1, ControlKind::kGroup, "Modifier", 6, 202, 270, 38));
    // The box, the edit and the "cents" text read as one sentence across the row: the label ends
    // at 140, the edit covers 142 to 172 and "cents" follows at 176.
    c.push_back(
        Ctl(sqdesk::kNeverImprove, ControlKind::kCheck, "Never improve market by more than ", 12, 212, 128, 10));
    c.push_back(Ctl(sqdesk::kNeverImproveCents, ControlKind::kEdit, "", 142, 211, 30, 12, plat::kCsRight));
    c.push_back(Ctl(-1, ControlKind::kStatic, "cents", 176, 213, 24, 8));
    c.push_back(Ctl(sqdesk::kSuspendIfCrossed, ControlKind::kCheck, "Suspend quoting if Basket Fair Values are crossed",
                    12, 226, 200, 10));
    // The quote's account and its buttons.
    c.push_back(Ctl(-1, ControlKind::kStatic, "Account", 6, 246, 30, 8));
    // The account is a combo, so an account can be typed as well as picked, while the route beside
    // it is a drop list that takes only a listed entry.
    c.push_back(Ctl(sqdesk::kAccount, ControlKind::kCombo, "", 36, 244, 70, 100, plat::kCsVScroll));
    c.push_back(Ctl(-1, ControlKind::kStatic, "Route", 112, 246, 22, 8));
    c.push_back(Ctl(sqdesk::kRoute, ControlKind::kDropList, "", 134, 244, 90, 100, plat::kCsVScroll));
    c.push_back(Ctl(sqdesk::kShort, ControlKind::kCheck, "Short", 230, 246, 40, 10));
    // The order decides both place and state: the first four start disabled, the last two enabled.
    // A button put in front of Templates would shift which ones are disabled.
    const std::pair<int, const char *> buttons[] = {
        {sqdesk::kAccept, "Accept"},        {sqdesk::kDiscard, "Discard"},     {sqdesk::kSuspendAll, "Suspend All"},
        {sqdesk::kCancelAll, "Cancel All"}, {sqdesk::kTemplates, "Templates"}, {sqdesk::kSettings, "Settings"},
    };
    // Buttons of 42 at a step of 45 put the sixth at 231 to 273, just short of the right-hand
    // column at 282. The 6 must match the length of buttons.
    for (int i = 0; i < 6; ++i)
      c.push_back(Ctl(buttons[i].first, ControlKind::kButton, buttons[i].second, 6 + i * 45, 260, 42, 14,
                      i < 4 ? plat::kCsDisabled : 0u));
    c.push_back(Ctl(sqdesk::kLaunchPnc, ControlKind::kButton, "Launch PNC", 6, 278, 60, 14));
    c.push_back(Ctl(sqdesk::kCancelAllSymbols, ControlKind::kButton, "Cancel Streaming Quotes in All Symbols", 70, 278,
                    140, 14, plat::kCsDisabled));
    // A doubled ampersand draws a single one; alone it would underline the next character as a
    // shortcut.
    c.push_back(
        Ctl(sqdesk::kCloseAndStop, ControlKind::kButton, "Close Window && Stop Streaming Quotes", 6, 296, 140, 14));
    // The quote book.
    c.push_back(Ctl(sqdesk::kQuoteBook, ControlKind::kListView, "", 150, 294, 126, 30));
    // The positions.
    c.push_back(Ctl(-1, ControlKind::kGroup, "Position", 282, 52, 272, 40));
    StreamingQuotesDlgField(c, "Underlying deltas", sqdesk::kUnderlyingDeltas, 288, 62, 62, 60);
    StreamingQuotesDlgField(c, "Basket deltas", sqdesk::kBasketDeltas, 414, 62, 50, 60);
    StreamingQuotesDlgField(c, "Net deltas", sqdesk::kNetDeltas, 288, 76, 62, 60);
    StreamingQuotesDlgField(c, "Max Pos", sqdesk::kMaxPosition, 414, 76, 50, 60);
    // The basket order box.
    c.push_back(Ctl(-1, ControlKind::kGroup, "Basket Order", 282, 94, 272, 58));
    c.push_back(Ctl(StreamingQuotesDlgBox::kInstruction, ControlKind::kEdit, "", 288, 106, 50, 12, plat::kCsUpper));
    // Starts at "0" rather than empty, so the spin has a number to step from.
    c.push_back(Ctl(StreamingQuotesDlgBox::kQuantity, ControlKind::kEdit, "0", 342, 106, 38, 12, plat::kCsRight));
    c.push_back(
        plat::UpDownCtl(StreamingQuotesDlgBox::kQuantitySpin, StreamingQuotesDlgBox::kQuantity, 380, 106, 10, 12));
    c.push_back(
        Ctl(StreamingQuotesDlgBox::kPriceChoice, ControlKind::kDropList, "", 394, 106, 50, 100, plat::kCsVScroll));
    c.push_back(Ctl(StreamingQuotesDlgBox::kRoute, ControlKind::kCombo, "", 448, 106, 50, 100, plat::kCsVScroll));
    c.push_back(Ctl(StreamingQuotesDlgBox::kCustomer, ControlKind::kCombo, "", 288, 122, 70, 100, plat::kCsVScroll));
    // Created hidden, with its place kept free between the customer and Send, so it appears only
    // once other code shows it.
    c.push_back(Ctl(StreamingQuotesDlgBox::kCover, ControlKind::kCheck, "&Cover", 362, 124, 36, 10, plat::kCsHidden));
    c.push_back(Ctl(StreamingQuotesDlgBox::kSend, ControlKind::kButton, "&Send", 448, 122, 50, 14));
    c.push_back(Ctl(StreamingQuotesDlgBox::kClear, ControlKind::kButton, "C&lear", 502, 122, 46, 14));
    // P & L.
    c.push_back(Ctl(-1, ControlKind::kGroup, "P&& L", 282, 154, 272, 118));
    const char *const columns[] = {"Last", "Bid", "Ask"};
    for (int i = 0; i < 3; ++i)
      c.push_back(Ctl(-1, ControlKind::kStatic, columns[i], 340 + i * 64, 164, 60, 8));
    // The ids in each row follow the order of columns[]: last, bid, ask. Row 1 with i 2 is
    // kBasketAsk, placed at x 468 (340 + 128) and y 188 (174 + 14), under "Ask".
    const std::pair<const char *, std::array<int, 3>> rows[] = {
        {"Underlying", {sqdesk::kUnderlyingLast, sqdesk::kUnderlyingBid, sqdesk::kUnderlyingAsk}},
        {"Basket", {sqdesk::kBasketLast, sqdesk::kBasketBid, sqdesk::kBasketAsk}},
        {"Diff", {sqdesk::kDiffLast, sqdesk::kDiffBid, sqdesk::kDiffAsk}},
    };
    for (int row = 0; row < 3; ++row) {
      // The three rows end at 214 (202 + 12), 4 units above the first of the two arbitrage fields
      // at 218; a fourth row would cover it.
      const int y = 174 + row * 14;
      c.push_back(Ctl(-1, ControlKind::kStatic, rows[row].first, 288, y + 2, 50, 8));
      for (int i = 0; i < 3; ++i)
        c.push_back(Ctl(rows[row].second[static_cast<size_t>(i)], ControlKind::kEdit, "", 340 + i * 64, y, 60, 12,
                        plat::kCsReadOnly | plat::kCsRight));
    }
    StreamingQuotesDlgField(c, "Buy Basket Offer/Sell Underlying Bid", sqdesk::kBuyBasketSellUnderlying, 288, 218, 160,
                            60);
    StreamingQuotesDlgField(c, "Sell Basket Bid/Buy Underlying Offer", sqdesk::kSellBasketBuyUnderlying, 288, 232, 160,
                            60);
    c.push_back(Ctl(-1, ControlKind::kStatic, "+ = profit, - = loss", 288, 250, 80, 8));
    c.push_back(Ctl(sqdesk::kShowAdjusted, ControlKind::kCheck, "Show Adjusted", 372, 248, 60, 10));
    c.push_back(Ctl(sqdesk::kIndicesFromFile, ControlKind::kCheck, "Basket Indices From File...", 436, 248, 110, 10));
    // The neutralize export.
    c.push_back(Ctl(StreamingBasketOrderControls::kExportToNeutralize, ControlKind::kButton,
                    "Export to List to Neutralize", 282, 276, 110, 14));
    c.push_back(Ctl(StreamingBasketOrderControls::kNeutralizeCustomer, ControlKind::kCombo, "", 396, 277, 70, 100,
                    plat::kCsVScroll));
    // The basket's lines and the currency line.
    c.push_back(Ctl(sqdesk::kBasketList, ControlKind::kListView, "", 6, 328, 548, 74));
    // A static with an id of its own, unlike the captions, because its text is filled in while the
    // window is open.
    c.push_back(Ctl(sqdesk::kCurrencyLine, ControlKind::kStatic, "", 6, 406, 548, 10));
    return t;
  }();
  return tmpl;
}

} // namespace qel
