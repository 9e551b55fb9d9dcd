/*
 * Shows, fills and stacks the four button panels of a stock window, and keeps the hit/take panel's
 * sweep state. The control surface holds most of the shared state: the Apply and Fill methods set
 * which frames are visible, and StackHeight and Layout read that visibility back. So LoadOneClick
 * comes before ApplyAll, and ApplyAll before Layout; after a change of visibility the stack must
 * be laid out again. Sweep orders arrive through UpdateSweepProgress, and ResetHitBidTakeOffer
 * returns that panel to its start.
 */
#include "app/trading/windows/StockPncQuickPanels.h"

#include <algorithm>
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/trading/pnc/StockPncPanes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// One-click trading is allowed unless the settings say otherwise, but its boxes start unticked.
constexpr NumberSettingRow kStockPncQuickOneClickRow = FlagRow("PointNClick", "1Click", "1");
constexpr NumberSettingRow kStockPncQuickOneClickDefaultRow = FlagRow("PointNClick", "1ClickDefault", "0");
constexpr NumberSettingRow kStockPncQuickFlipRow = FlagRow("PointNClick", "FlipBuySellPosInQuickDest", "0");
// The sweep's largest quantity; a value that is no whole number, or one out
// of range, is refused with a log line and the default stands.
constexpr NumberSettingRow kStockPncQuickMaxQtyRow =
    NumberRow("PointNClick", "HidBidTakeOfferMaxQty", "5000", 0, std::numeric_limits<int32_t>::max());
// Every other panel is this much lower than the hit/take panel.
constexpr int kStockPncQuickShorter = 47;

// The controls that follow the hit/take panel's mask character alone. Reset is not among them
// because it also depends on the Update Max Shares box; ApplyPanel shows it, and the status line,
// separately.
constexpr std::array<int, 12> kStockPncQuickHitTakeControls = {
    StockPncQuickPanels::kHitTakeFrame, StockPncQuickPanels::kHitBid,
    StockPncQuickPanels::kTakeOffer,    StockPncQuickPanels::kIoc,
    StockPncQuickPanels::kMaxQtyLabel,  StockPncQuickPanels::kMaxQty,
    StockPncQuickPanels::kMaxQtySpin,   StockPncQuickPanels::kWorstPriceLabel,
    StockPncQuickPanels::kWorstPrice,   StockPncQuickPanels::kWorstPriceSpin,
    StockPncQuickPanels::kBalance,      StockPncQuickPanels::kUpdateMaxShares};
constexpr std::array<int, 5> kStockPncQuickJoinControls = {
    StockPncQuickPanels::kJoinFrame, StockPncQuickPanels::kJoinBid, StockPncQuickPanels::kPennyBid,
    StockPncQuickPanels::kJoinOffer, StockPncQuickPanels::kPennyOffer};

} // namespace

// Reads the edit's text, adds or takes one step, clamps the result and writes it back. With bounds
// 0 and 250, a text of 200 stepped up becomes 300 and is cut to 250; the next step down gives 150,
// so values need not stay multiples of 100.
void StockPncQuantitySpin::OnDeltaPos(int buddy, bool up) {
  const std::string text = Surface().GetText(buddy);
  int64_t quantity = 0;
  // A blank edit counts as 0, so the first step up gives 100 and a step down gives 0.
  if (text.find_first_not_of(' ') != std::string::npos) {
    const auto read = dov::ReadQuantity32(text, m_field);
    if (!read) {
      BugOutLog(2, "app\\trading\\windows\\StockPncQuickPanels", __LINE__, "StockPncQuantitySpin::OnDeltaPos() %s",
                read.error().Describe().c_str());
      return;
    }
    quantity = *read;
  }
  // The sum is kept in 64 bits, so a step from near the 32-bit maximum cannot overflow before the
  // clamps below.
  quantity += up ? kStep : -kStep;
  quantity = std::max<int64_t>(0, quantity);
  if (m_lower != -1)
    quantity = std::max<int64_t>(quantity, m_lower);
  // Applied after the lower bound, so the upper one wins if the two ever cross. An upper bound of
  // 0 is a real bound and pins the edit to 0; only -1 means none.
  if (m_upper != -1)
    quantity = std::min<int64_t>(quantity, m_upper);
  quantity = std::min<int64_t>(quantity, std::numeric_limits<int32_t>::max());
  Surface().SetText(buddy, std::to_string(quantity));
}

void StockPncQuickPanels::OnInitDialog() { m_maxQtySpin.Attach(m_window, kMaxQtySpin); }

// A mask shorter than four characters is accepted: with "11" the join and hit/take panels are
// simply off.
bool StockPncQuickPanels::PanelOn(const Choice &choice, size_t panel) {
  return !choice.rspMode && panel < choice.mask.size() && choice.mask[panel] == '1';
}

// Each panel is created at the same top, so they overlap until Layout stacks the visible ones. The
// sizes given here matter more than the positions, since the Place methods keep each control's
// size and derive their columns from some of the widths.
void StockPncQuickPanels::AddControls(std::vector<plat::ControlTemplate> &controls, int top) {
  using plat::ControlKind;
  using plat::Ctl;
  using plat::UpDownCtl;
  const uint32_t h = plat::kCsHidden;
  std::vector<plat::ControlTemplate> panels = {
      Ctl(kHitTakeFrame, ControlKind::kGroup, "", 0, top, 240, 52, h),
      Ctl(kHitBid, ControlKind::kButton, "Hit Bid", 2, top + 6, 40, 12, h),
      Ctl(kTakeOffer, ControlKind::kButton, "Take Offer", 42, top + 6, 40, 12, h),
      Ctl(kIoc, ControlKind::kCheck, "IOC", 90, top + 9, 24, 10, h),
      Ctl(kMaxQtyLabel, ControlKind::kStatic, "Max Qty :", 132, top + 8, 36, 10, h | plat::kCsRight),
      Ctl(kMaxQty, ControlKind::kEdit, "", 172, top + 7, 36, 12, h | plat::kCsRight),
      UpDownCtl(kMaxQtySpin, kMaxQty, 210, top + 7, 8, 12, h),
      Ctl(kWorstPriceLabel, ControlKind::kStatic, "Worst Price :", 120, top + 22, 48, 10, h | plat::kCsRight),
      Ctl(kWorstPrice, ControlKind::kEdit, "", 172, top + 21, 36, 12, h | plat::kCsRight),
      UpDownCtl(kWorstPriceSpin, kWorstPrice, 210, top + 21, 8, 12, h),
      Ctl(kBalance, ControlKind::kCheck, "Bid/Offer for Balance", 2, top + 20, 90, 10, h),
      Ctl(kUpdateMaxShares, ControlKind::kCheck, "Update Max Shares when Sweep Complete", 2, top + 31, 150, 10, h),
      Ctl(kSweepStatus, ControlKind::kStatic, "", 2, top + 42, 200, 8, h),
      Ctl(kReset, ControlKind::kButton, "Reset", 172, top + 36, 30, 12, h),
      Ctl(kJoinFrame, ControlKind::kGroup, "", 0, top, 240, 23, h),
      Ctl(kJoinBid, ControlKind::kButton, "Join Bid", 2, top + 6, 40, 12, h),
      Ctl(kPennyBid, ControlKind::kButton, "Penny Bid", 42, top + 6, 40, 12, h),
      Ctl(kJoinOffer, ControlKind::kButton, "Join Offer", 82, top + 6, 40, 12, h),
      Ctl(kPennyOffer, ControlKind::kButton, "Penny Offer", 122, top + 6, 40, 12, h),
      Ctl(kCustomFrame, ControlKind::kGroup, "", 0, top, 240, 23, h),
      Ctl(kCustomOneClick, ControlKind::kCheck, "1-Click", 140, top + 10, 34, 10, h),
      Ctl(kQuickFrame, ControlKind::kGroup, "", 0, top, 240, 23, h),
      Ctl(kQuickOneClick, ControlKind::kCheck, "1-Click", 230, top + 10, 34, 10, h),
  };
  // One group box an entry, its caption the entry, with its buy and sell
  // buttons inside.
  const auto entries = [&](const auto &frames, const auto &buys, const auto &sells) {
    // Entries are 44 units apart, so the second frame starts at 46 and its buttons at 48 and 66.
    // The three arrays must be of equal length, as one index runs through them all.
    for (size_t n = 0; n < frames.size(); ++n) {
      const int x = static_cast<int>(n) * 44;
      panels.push_back(Ctl(frames[n], ControlKind::kGroup, "", x + 2, top + 4, 42, 18, h));
      panels.push_back(Ctl(buys[n], ControlKind::kButton, "B", x + 4, top + 10, 16, 10, h));
      panels.push_back(Ctl(sells[n], ControlKind::kButton, "S", x + 22, top + 10, 16, 10, h));
    }
  };
  entries(kCustomEntryFrames, kCustomBuys, kCustomSells);
  entries(kQuickEntryFrames, kQuickBuys, kQuickSells);
  controls.insert(controls.end(), panels.begin(), panels.end());
}

// Updates the flag even when there is no surface yet. Only the ticks are set here; a change in the
// flag shows or hides the boxes when FillEntries next runs.
void StockPncQuickPanels::LoadOneClick() {
  m_oneClickAllowed = ReadSetting(kStockPncQuickOneClickRow) != 0;
  // The default counts only while one-click is allowed: 1Click 0 with 1ClickDefault 1 still gives
  // an unticked box.
  const int check = m_oneClickAllowed && ReadSetting(kStockPncQuickOneClickDefaultRow) != 0 ? 1 : 0;
  if (!m_window.HasSurface())
    return;
  S().SetCheck(kCustomOneClick, check);
  S().SetCheck(kQuickOneClick, check);
}

// Relies on the Panel values being consecutive, with the custom quantities first and hit/take
// last.
void StockPncQuickPanels::ApplyAll(const Choice &choice) {
  for (size_t panel = kCustomQuantities; panel <= kHitTake; ++panel)
    ApplyPanel(panel, choice);
}

// A linked master's opposite hit/take button is disabled here but not enabled again when the
// master goes; ResetHitBidTakeOffer does that.
void StockPncQuickPanels::ApplyPanel(size_t panel, const Choice &choice) {
  if (!m_window.HasSurface())
    return;
  plat::ControlSurface &s = S();
  const bool on = PanelOn(choice, panel);
  switch (panel) {
  case kCustomQuantities:
    // The entry panels return at once, because FillEntries handles both their visibility and the
    // master's side.
    FillCustomQuantities(choice);
    return;
  case kQuickDestinations:
    FillQuickDestinations(choice);
    return;
  case kJoinImprove:
    for (int id : kStockPncQuickJoinControls)
      s.Show(id, on);
    break;
  case kHitTake:
    for (int id : kStockPncQuickHitTakeControls)
      s.Show(id, on);
    s.Show(kSweepStatus, on);
    s.Show(kReset, on && s.GetCheck(kUpdateMaxShares) == plat::kBstChecked);
    break;
  default:
    return;
  }
  // A linked master trades its own side only.
  if (choice.masterSide == 'B')
    s.Enable(kHitBid, false);
  else if (choice.masterSide == 'S')
    s.Enable(kTakeOffer, false);
}

// Hides the whole panel first and then shows what the choice and the list allow, so a list that
// has become shorter leaves no old entries behind. Entries beyond N are dropped: six destinations
// fill the five quick frames and the sixth is ignored.
template <size_t N>
void StockPncQuickPanels::FillEntries(const Choice &choice, size_t panel, int frame, int oneClick,
                                      const std::vector<std::string> &entries, const std::array<int, N> &frames,
                                      const std::array<int, N> &buys, const std::array<int, N> &sells) {
  if (!m_window.HasSurface())
    return;
  plat::ControlSurface &s = S();
  s.Show(frame, false);
  s.Show(oneClick, false);
  for (size_t n = 0; n < N; ++n) {
    s.Show(frames[n], false);
    s.Show(buys[n], false);
    s.Show(sells[n], false);
  }
  if (!PanelOn(choice, panel))
    return;
  s.Show(oneClick, !entries.empty() && m_oneClickAllowed);
  for (size_t n = 0; n < N && n < entries.size(); ++n) {
    s.SetText(frames[n], entries[n]);
    s.Show(frames[n], true);
    // The panel's frame appears only with a first entry. An empty list therefore leaves the panel
    // invisible even with its mask character set, and the layout gives it no room.
    if (n == 0)
      s.Show(frame, true);
    // A buying master hides the sell buttons and a selling one the buy buttons; with side 0 both
    // tests pass and both stay.
    s.Show(buys[n], choice.masterSide != 'S');
    s.Show(sells[n], choice.masterSide != 'B');
  }
}

void StockPncQuickPanels::FillCustomQuantities(const Choice &choice) {
  FillEntries(choice, kCustomQuantities, kCustomFrame, kCustomOneClick, ReadStockPncCustomQuantities(),
              kCustomEntryFrames, kCustomBuys, kCustomSells);
}

void StockPncQuickPanels::FillQuickDestinations(const Choice &choice) {
  FillEntries(choice, kQuickDestinations, kQuickFrame, kQuickOneClick, ReadStockPncQuickDestinations(),
              kQuickEntryFrames, kQuickBuys, kQuickSells);
}

int StockPncQuickPanels::HitTakeHeight() const { return S().GetControlRect(kHitTakeFrame).Height(); }

// A hit/take frame 80 high gives 33 for the others; one of 47 or less gives 0, not a negative
// height.
int StockPncQuickPanels::PanelHeight() const { return std::max(0, HitTakeHeight() - kStockPncQuickShorter); }

// Asks the frame, not the mask, so it is false for an empty list or in RSP mode as well.
bool StockPncQuickPanels::CustomQuantitiesShown() const { return S().IsVisible(kCustomFrame); }

bool StockPncQuickPanels::QuickDestinationsShown() const { return S().IsVisible(kQuickFrame); }

// Must count the same frames and heights as Layout, which ends at top plus this value. With a
// hit/take height of 80 and the join and custom panels also visible, it is 80 + 33 + 33 = 146.
int StockPncQuickPanels::StackHeight() const {
  const plat::ControlSurface &s = S();
  int height = s.IsVisible(kHitTakeFrame) ? HitTakeHeight() : 0;
  for (int frame : {int(kJoinFrame), int(kCustomFrame), int(kQuickFrame)})
    if (s.IsVisible(frame))
      height += PanelHeight();
  return height;
}

void StockPncQuickPanels::Place(int id, int x, int y) {
  const plat::Rect r = S().GetControlRect(id);
  S().MoveControl(id, {x, y, x + r.Width(), y + r.Height()});
}

// Both heights are measured before anything moves, and the hit/take frame supplies them even while
// hidden.
int StockPncQuickPanels::Layout(int top, int width) {
  plat::ControlSurface &s = S();
  const int y = HitTakeHeight();
  const int z = PanelHeight();
  int at = top;
  const auto frame = [&](int id, int height, void (StockPncQuickPanels::*inside)(int, int)) {
    // A hidden panel takes no height and its controls stay where they were, so a panel shown later
    // needs another Layout.
    if (!s.IsVisible(id))
      return;
    s.MoveControl(id, {0, at, std::max(0, width), at + height});
    (this->*inside)(0, at);
    at += height;
  };
  frame(kHitTakeFrame, y, &StockPncQuickPanels::PlaceHitTake);
  frame(kJoinFrame, z, &StockPncQuickPanels::PlaceJoin);
  frame(kCustomFrame, z, &StockPncQuickPanels::PlaceCustom);
  frame(kQuickFrame, z, &StockPncQuickPanels::PlaceQuick);
  return at;
}

// Columns are multiples of the Hit Bid button's width. At a width of 60 and left 0, Take Offer
// starts at 62, IOC at 134 and the edits at 257.
void StockPncQuickPanels::PlaceHitTake(int left, int top) {
  plat::ControlSurface &s = S();
  const int wh = s.GetControlRect(kHitBid).Width();
  Place(kHitBid, left + 2, top + 9);
  Place(kTakeOffer, left + wh + 2, top + 9);
  Place(kIoc, left + static_cast<int>(wh * 2.2 + 2), top + 14);
  // The two edits share a column, their labels end 3 pixels before it and
  // their spins start 3 pixels after it.
  const int m = left + static_cast<int>(wh * 4.25 + 2);
  const plat::Rect edit = s.GetControlRect(kMaxQty);
  // Both spins are placed by the Max Qty edit's width, which keeps them in one column. With m at
  // 257, a label 70 wide starts at 184 and ends at 254, and an edit 50 wide puts the spin at 310.
  const auto row = [&](int label, int box, int spin, int y) {
    Place(box, m, y);
    Place(label, m - 3 - s.GetControlRect(label).Width(), y);
    Place(spin, m + edit.Width() + 3, y);
  };
  row(kMaxQtyLabel, kMaxQty, kMaxQtySpin, top + 11);
  // The first edit starts at top + 11, so this leaves 3 pixels between the two edits.
  const int worst = top + 9 + edit.Height() + 5;
  row(kWorstPriceLabel, kWorstPrice, kWorstPriceSpin, worst);
  Place(kReset, m, worst + s.GetControlRect(kWorstPrice).Height() + 6);
  // Under "Hit Bid", each 3 pixels below the one above.
  int under = s.GetControlRect(kHitBid).bottom + 3;
  // Each rectangle is read after its control has moved, so Hit Bid must already be placed and the
  // order of this list is the order on screen.
  for (int id : {int(kBalance), int(kUpdateMaxShares), int(kSweepStatus)}) {
    Place(id, left + 2, under);
    under = s.GetControlRect(id).bottom + 3;
  }
}

// The column step is again the Hit Bid button's width, available even when the hit/take panel is
// hidden. At 60 the buttons start at 2, 62, 122 and 182.
void StockPncQuickPanels::PlaceJoin(int left, int top) {
  const int wh = S().GetControlRect(kHitBid).Width();
  int n = 0;
  for (int id : {int(kJoinBid), int(kPennyBid), int(kJoinOffer), int(kPennyOffer)})
    Place(id, left + n++ * wh + 2, top + 9);
}

void StockPncQuickPanels::PlaceCustom(int left, int top) {
  plat::ControlSurface &s = S();
  const int wf = s.GetControlRect(kCustomEntryFrames[0]).Width();
  const int wb = s.GetControlRect(kCustomBuys[0]).Width();
  int shown = 0;
  // Hidden entries are placed too; shown ends as the number of the last visible one and positions
  // the 1-Click box. With frames 60 wide, three entries put it at 191.
  for (size_t n = 0; n < kCustomEntryFrames.size(); ++n) {
    const int k = static_cast<int>(n);
    // Each entry one pixel further apart than the last: 2, Wf + 4, 2Wf + 7.
    const int gap = k * (k + 3) / 2;
    Place(kCustomEntryFrames[n], left + k * wf + 2 + gap, top + 6);
    Place(kCustomBuys[n], left + k * wf + 3 + gap, top + 17);
    Place(kCustomSells[n], left + k * wf + wb + 5 + gap, top + 17);
    if (s.IsVisible(kCustomEntryFrames[n]))
      shown = k + 1;
  }
  Place(kCustomOneClick, left + shown * wf + 11, top + 17);
}

// The flip setting is read on each call, so a change takes effect at the next Layout.
void StockPncQuickPanels::PlaceQuick(int left, int top) {
  plat::ControlSurface &s = S();
  const int wf = s.GetControlRect(kQuickEntryFrames[0]).Width();
  const int wb = s.GetControlRect(kQuickBuys[0]).Width();
  const bool flip = ReadSetting(kStockPncQuickFlipRow) != 0;
  int shown = 0;
  for (size_t n = 0; n < kQuickEntryFrames.size(); ++n) {
    const int k = static_cast<int>(n);
    Place(kQuickEntryFrames[n], left + k * wf + 3, top + 6);
    // Flipped, the sell button comes first and each pair sits 3 pixels
    // further right than the one before.
    const int first = left + k * wf + 6 + (flip ? 3 * k : 0);
    // With frames 60 and buttons 24 wide, the third pair starts at 126 and 152, or at 132 and 158
    // when flipped. The frames themselves do not shift.
    const int second = left + k * wf + wb + 8 + (flip ? 3 * k : 0);
    Place(flip ? kQuickSells[n] : kQuickBuys[n], first, top + 17);
    Place(flip ? kQuickBuys[n] : kQuickSells[n], second, top + 17);
    if (s.IsVisible(kQuickEntryFrames[n]))
      shown = k + 1;
  }
  Place(kQuickOneClick, left + shown * wf + 11, top + 17);
}

// Passes the order to the sweep's progress and shows the text it returns, which may be empty while
// orders of the round are still unknown. Without a surface it returns before the order is counted.
bool StockPncQuickPanels::UpdateSweepProgress(const StockPncSweepOrder &order) {
  if (!m_window.HasSurface())
    return false;
  plat::ControlSurface &s = S();
  s.SetText(kSweepStatus, "");
  const StockPncSweepProgress::Update update =
      m_sweep.OnOrder(order, s.GetCheck(kUpdateMaxShares) == plat::kBstChecked);
  s.SetText(kSweepStatus, update.text);
  if (!update.roundDone)
    return false;
  // The part of the target still unfilled becomes the next quantity: a target of 1,000 with 600
  // executed leaves 400.
  s.SetText(kMaxQty, std::to_string(update.maxQuantity));
  s.Enable(kHitBid, true);
  s.Enable(kTakeOffer, true);
  return true;
}

void StockPncQuickPanels::ResetHitBidTakeOffer(const std::string &mask, const MasterCap &master,
                                               std::optional<int32_t> maximum) {
  if (!m_window.HasSurface())
    return;
  plat::ControlSurface &s = S();
  s.SetText(kWorstPrice, "");
  int32_t most = maximum ? *maximum : ReadSetting(kStockPncQuickMaxQtyRow);
  // The side is tested first because free is 0 when no master is linked, and would otherwise cap
  // the quantity to 0. A maximum of 5000 with 1200 free gives 1200.
  if (master.side != 0 && master.free < most)
    most = master.free;
  s.SetText(kMaxQty, std::to_string(most));
  // The counts and the id are dropped together, so the new state is not tied to the old sweep.
  m_sweep = {};
  m_sweepId.clear();
  s.SetText(kSweepStatus, "");
  // Enabling comes before the master's side is applied below; the other way round, the opposite
  // button would be switched on again.
  for (int id : {int(kMaxQty), int(kHitBid), int(kTakeOffer)})
    s.Enable(id, true);
  if (mask == "1111") {
    s.Show(kHitBid, true);
    s.Show(kTakeOffer, true);
  }
  if (master.side == 'B')
    s.Enable(kHitBid, false);
  else if (master.side == 'S')
    s.Enable(kTakeOffer, false);
  // A linked master bounds the spin to what it has left; unlinked, none.
  if (master.side != 0)
    m_maxQtySpin.SetRange(0, std::max(0, master.free));
  else
    m_maxQtySpin.SetRange(-1, -1);
}

} // namespace qel
