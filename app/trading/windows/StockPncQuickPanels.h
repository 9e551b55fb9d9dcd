#pragma once
// The four optional button panels of the stock point-and-click window, under
// its book: hit bid and take offer (the sweep), join and improve, the custom
// quantities and the quick destinations. The panel mask ('1' shown, one
// character a panel, in the order custom quantities, quick destinations,
// join and improve, hit and take) and RSP mode decide which are shown; the
// two entry panels take their captions from the settings. The buttons' own
// actions belong to the one-click and sweep handlers, which find the
// controls by these ids.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/trading/pnc/StockPncSweep.h"
#include "app/ui/controls/PriceSpin.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// A quantity spin of the window's tickets and panels (the sweep's Max Qty,
// the pop-up ticket's quantity): steps its edit by 100 shares, never below
// 0 and never past its bounds (a linked master's free quantity). A text that
// does not read as a quantity is left as it is.
class StockPncQuantitySpin final : public CSpinModel {
public:
  static constexpr int32_t kStep = 100;
  // field: the edit's name in the log line of a text that does not read.
  StockPncQuantitySpin(plat::WindowServices &services, std::string field)
      : CSpinModel(services), m_field(std::move(field)) {}
  // The bounds; -1 for none.
  void SetRange(int32_t lower, int32_t upper) {
    m_lower = lower;
    m_upper = upper;
  }
  int32_t Lower() const { return m_lower; }
  int32_t Upper() const { return m_upper; }

protected:
  void OnDeltaPos(int buddy, bool up) override;

private:
  std::string m_field;
  int32_t m_lower = -1;
  int32_t m_upper = -1;
};

class StockPncQuickPanels {
public:
  enum : int {
    // Hit bid and take offer.
    kHitTakeFrame = 1892,
    kSweepStatus = 2961,
    kHitBid = 1841,
    kTakeOffer = 1840,
    kIoc = 1886,
    kMaxQtyLabel = 1890,
    kMaxQty = 1888,
    kMaxQtySpin = 2991,
    kWorstPriceLabel = 2084,
    kWorstPrice = 2081,
    kWorstPriceSpin = 2992,
    kBalance = 2652,
    kUpdateMaxShares = 2960,
    kReset = 2963,
    // Join and improve.
    kJoinFrame = 1898,
    kJoinBid = 1844,
    kPennyBid = 1846,
    kJoinOffer = 1849,
    kPennyOffer = 1854,
    // Custom quantities.
    kCustomFrame = 2422,
    kCustomOneClick = 2590,
    // Quick destinations.
    kQuickFrame = 1895,
    kQuickOneClick = 2602,
  };
  static constexpr std::array<int, 3> kCustomEntryFrames = {2408, 2409, 2410};
  static constexpr std::array<int, 3> kCustomBuys = {2414, 2415, 2416};
  static constexpr std::array<int, 3> kCustomSells = {2411, 2412, 2413};
  static constexpr std::array<int, 5> kQuickEntryFrames = {1865, 3888, 1871, 1873, 1875};
  static constexpr std::array<int, 5> kQuickBuys = {1876, 1878, 1880, 1882, 1884};
  static constexpr std::array<int, 5> kQuickSells = {1648, 1650, 1652, 1654, 1656};
  enum Panel : size_t { kCustomQuantities = 0, kQuickDestinations = 1, kJoinImprove = 2, kHitTake = 3 };

  // What the panels show besides the mask: RSP mode hides them all; a
  // linked master order keeps only its own side's buttons ('B' a buying
  // master, 'S' a selling one, 0 none).
  struct Choice {
    std::string mask;
    bool rspMode = false;
    char masterSide = 0;
  };
  // A panel is on when its mask character is '1' and RSP mode is off.
  static bool PanelOn(const Choice &choice, size_t panel);

  // The panels' controls, hidden until their panel is applied.
  static void AddControls(std::vector<plat::ControlTemplate> &controls, int top);

  explicit StockPncQuickPanels(plat::CWndModel &window)
      : m_window(window), m_maxQtySpin(window.Services(), "Max Qty") {}

  // The window exists: the Max Qty spin is bound to its up-down.
  void OnInitDialog();
  const StockPncQuantitySpin &MaxQtySpin() const { return m_maxQtySpin; }

  // "1Click" and "1ClickDefault": without one-click trading both "1-Click"
  // boxes are cleared and stay hidden.
  void LoadOneClick();
  bool OneClickAllowed() const { return m_oneClickAllowed; }

  // Shows or hides panel n's controls as the choice says; the entry panels
  // are filled from "CustomQuantity" and "QuickDestList".
  void ApplyPanel(size_t panel, const Choice &choice);
  void ApplyAll(const Choice &choice);
  void FillCustomQuantities(const Choice &choice);
  void FillQuickDestinations(const Choice &choice);

  // The heights the layout takes from the panels' frames as they stand: the
  // hit/take frame's and, 47 pixels less, every other panel's.
  int HitTakeHeight() const;
  int PanelHeight() const;
  // The height the visible panels take stacked.
  int StackHeight() const;
  bool CustomQuantitiesShown() const;
  bool QuickDestinationsShown() const;
  // Places the visible panels one under the other from top, each width
  // wide, with their buttons inside; returns the bottom of the last (top
  // when none is shown).
  int Layout(int top, int width);

  // The sweep's progress line under the hit/take buttons; every order of
  // the window's sweep reported is passed here. True when it ended the
  // round.
  StockPncSweepProgress &Sweep() { return m_sweep; }
  // The sweep id the window's sweep orders carry (empty: no sweep).
  const std::string &SweepId() const { return m_sweepId; }
  void SetSweepId(const std::string &id) { m_sweepId = id; }
  bool UpdateSweepProgress(const StockPncSweepOrder &order);

  // The sweep panel back to its start: no worst price, Max Qty from
  // "HidBidTakeOfferMaxQty" (capped at a linked master's free quantity,
  // which then bounds the spin from 0), no sweep, the buttons enabled
  // (shown as well when every panel is on), the master's opposite button
  // disabled.
  struct MasterCap {
    char side = 0; // 'B' a buying master, 'S' a selling one, 0 none
    int32_t free = 0;
  };
  // maximum: the station's "HidBidTakeOfferMaxQty" as its view read it
  // (none: the panels read it).
  void ResetHitBidTakeOffer(const std::string &mask, const MasterCap &master,
                            std::optional<int32_t> maximum = std::nullopt);

private:
  plat::ControlSurface &S() const { return m_window.Surface(); }
  template <size_t N>
  void FillEntries(const Choice &choice, size_t panel, int frame, int oneClick, const std::vector<std::string> &entries,
                   const std::array<int, N> &frames, const std::array<int, N> &buys, const std::array<int, N> &sells);
  void PlaceHitTake(int left, int top);
  void PlaceJoin(int left, int top);
  void PlaceCustom(int left, int top);
  void PlaceQuick(int left, int top);
  void Place(int id, int x, int y);

  plat::CWndModel &m_window;
  bool m_oneClickAllowed = true;
  StockPncSweepProgress m_sweep;
  std::string m_sweepId;
  StockPncQuantitySpin m_maxQtySpin;
};

} // namespace qel
