#pragma once
// The "Adjust Strategy" window: the settings of a running VWAP strategy (or
// of a group of strategies whose settings the blotter found equal) shown as
// the primary strategy has them, checked as a whole and written back only
// where they differ, each change named to the strategy so that it goes out
// in the strategy's next adjustment record. While it is open every strategy
// it holds has it as its open dialog and holds still, so the window neither
// refreshes nor times anything. It holds strategies by id and finds them
// through its view each time: a strategy that goes is dropped, and when the
// primary goes the window closes without writing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStrategyVwapAdjust;
class Strategy_VWAP;
class WindowKinds;

// One entry of the tracked-list box: its text and the Lizt_ID its choice
// writes (the list's or basket's id, or the driver order's full name);
// nullopt for an entry whose object is gone.
struct VwapTrackedEntry {
  std::string text;
  std::optional<std::string> liztId;
};

// A name of the stock route table and its destination.
struct VwapRouteName {
  std::string name;
  std::string destination;
};

// What the window reads of the station, answered by the frame from the
// document's strategies, lists, baskets, driver orders and routes. The view
// keeps the adjust windows open over it, so that a gone strategy reaches
// them; a view that goes first closes them.
class VwapAdjustView {
public:
  VwapAdjustView() = default;
  VwapAdjustView(const VwapAdjustView &) = delete;
  VwapAdjustView &operator=(const VwapAdjustView &) = delete;
  virtual ~VwapAdjustView();
  // The running VWAP strategy of that id; null once it is gone.
  virtual Strategy_VWAP *FindVwapStrategy(int32_t id) = 0;
  // The tracked-list box's entries: the trader's order lists, baskets and
  // driver orders with shares left, in that order.
  virtual std::vector<VwapTrackedEntry> TrackedEntries() = 0;
  // The entry text of the object a Lizt_ID names; empty when none is found.
  virtual std::string TrackedEntryTextOf(const std::string &liztId) = 0;
  virtual std::vector<VwapRouteName> StockRoutes() = 0;
  // The computer's local clock, seconds past midnight.
  virtual int32_t LocalSecondsNow() = 0;

  // The adjust windows open over the view, oldest first.
  const std::vector<CStrategyVwapAdjust *> &OpenAdjustWindows() const { return m_openAdjustWindows; }

private:
  friend class CStrategyVwapAdjust;
  std::vector<CStrategyVwapAdjust *> m_openAdjustWindows;
};

// The window's controls as values: the set-up fills it from the primary
// strategy, the checks and the writes read it. Numbers are those the boxes
// hold; times are seconds past midnight of the pickers' time of day.
struct VwapAdjustForm {
  int balance = 0; // the checked one of 2226, 2245, 2560, 2743; 0: none
  double maxPercentOfMarket = 0;
  double percentGoAlong = 0;
  double minDuration = 0;
  int trackedEntry = -1; // index in the tracked-list box; -1: none chosen
  bool sizes = false;
  double quantityMinimum = 0;
  double quantityMaximum = 0;
  bool randomizeQuantity = false;
  bool ignoreManualChildren = false;
  bool ignoreOutsideLimit = false;
  bool ignoreOutsideLimitEnabled = true;
  bool startOn = false;
  int32_t startSeconds = 0;
  bool finishOn = false;
  int32_t finishSeconds = 0;
  bool durationOn = false;
  double duration = 0;
  std::string destinations;
  std::string removeLiquidityDestinations;
  double goodPriceMaxPercent = 0;     // 3136
  double goodPricePriceRange = 0;     // 3137
  double matchPriceRange = 0;         // 3139
  double matchRateChange = 0;         // 3140
  bool goodPriceEnabled = false;      // 3136, 3137
  bool matchGoodPriceEnabled = false; // 3139, 3140
  int priceRadio = 0;                 // the checked one of 2230, 1638, 2014, 2015, 1588; 0: none
  bool more = false;
  bool less = false;
  double cents = 0;
  double percent = 0;
  bool dynamic = false;
  double weight = 0;
  double increment = 0;
  bool avoid = false;
  int32_t avoidSeconds = 0;
  bool randomizePrice = false;
  double randomCents = 0;
  bool stayWithinBidAsk = false;
  bool wait = false;
  double waitLow = 0;
  double waitHigh = 0;
  double convertFrom = 0;
  double convertTo = 0;
  double tooFarAway = 0;
  int convertAction = 0; // the checked one of 2329, 2327, 2328; 0: none
  double percentMaxShow = 0;
  double sharesMaxShow = 0;
  std::string maxShowChild;
  std::string minFillChild;
  bool oddLots = false;
  bool ignoreDelta = false;
  std::string ignoreDeltaText;
};

struct VwapAdjustRefusal {
  std::string message;
  int focus = 0;
};

// The primary strategy's settings as the form shows them. A dynamic weight
// or price increment out of its range is corrected in the strategy first
// and named to it.
VwapAdjustForm VwapAdjustShowSettings(Strategy_VWAP &primary);
// New York now minus local now, brought within half a day either way.
int32_t VwapAdjustLocalToNewYork(int32_t newYorkNow, int32_t localNow);
// The first check the form fails; nullopt when it passes. A filling of 3136
// from 2264 stays in the form.
std::optional<VwapAdjustRefusal> VwapAdjustCheck(VwapAdjustForm &form, int32_t localToNewYorkSeconds);
// Writes the form into the strategy, row by row, naming each change. The
// participation-increase rate is taken against the primary strategy's
// PercentGoAlong (the target's own when there is no primary). A refused
// tracked-list choice shows its message through error and answers false
// with the rows before it written; an entry without object goes on in a
// one-strategy window and answers false in a list window.
bool VwapAdjustWrite(const VwapAdjustForm &form, Strategy_VWAP &target, const Strategy_VWAP *primary,
                     const std::vector<VwapTrackedEntry> &entries, bool listWindow,
                     const std::function<void(const std::string &)> &error);
// The route list's names: the table's names but those that end in "MASTER",
// begin with "Ping-" or "Spray-", and "DEFAULT" when it goes to a "MASTER".
std::vector<std::string> VwapAdjustRouteChoices(const std::vector<VwapRouteName> &routes);
// The destination list with the route added; nullopt when it is there already.
std::optional<std::string> VwapAddDestination(const std::string &list, const std::string &route, bool noRouteAway);

class CStrategyVwapAdjust : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 259,
    kBalanceGroup = 2249,
    kMatch = 2226,
    kMaxPercentOfMarket = 3203,
    kParticipate = 2245,
    kPercentGoAlong = 2264,
    kMinDuration = 2559,
    kTimeSlice = 2560,
    kTrackList = 2743,
    kTrackedList = 2001,
    kSizes = 2561,
    kQuantityMinimum = 2316,
    kQuantityMaximum = 2317,
    kRandomizeQuantity = 2227,
    kIgnoreManualChildren = 3288,
    kIgnoreOutsideLimit = 2407,
    kStartOn = 2447,
    kStart = 2445,
    kFinishOn = 2563,
    kFinish = 2564,
    kDurationOn = 2565,
    kDuration = 2562,
    kRoute = 1737,
    kNoRouteAway = 2656,
    kAddDefault = 3048,
    kDeleteDefaults = 3049,
    kDestinations = 3935,
    kAddRemoveLiquidity = 3051,
    kDeleteRemoveLiquidity = 3050,
    kRemoveLiquidity = 1991,
    kGoodPriceMaxPercent = 3136,
    kGoodPriceLabel = 3141,
    kGoodPricePriceRange = 3137,
    kMatchRateChange = 3140,
    kMatchLabel = 3142,
    kMatchPriceRange = 3139,
    kMarket = 2230,
    kLast = 1638,
    kOfferBuyBidSell = 2014,
    kBidBuyOfferSell = 2015,
    kMidpoint = 1588,
    kMore = 2016,
    kLess = 2017,
    kCents = 1331,
    kPercent = 1332,
    kDynamic = 2332,
    kWeightLabel = 3285,
    kWeight = 3286,
    kWeightSpin = 3284,
    kIncrement = 3829,
    kAvoid = 3121,
    kAvoidUntil = 3254,
    kRandomizePrice = 2340,
    kRandomCents = 2341,
    kStayWithinBidAsk = 3668,
    kWait = 2315,
    kWaitLow = 2312,
    kWaitHigh = 2310,
    kConvertFrom = 2262,
    kConvertTo = 2263,
    kTooFarAway = 2307,
    kDoNothing = 2329,
    kToMarket = 2327,
    kCancelAndRedo = 2328,
    kPercentMaxShow = 2323,
    kSharesMaxShow = 2972,
    kMaxShowChild = 3043,
    kMinFillChild = 3044,
    kOddLots = 3932,
    kIgnoreDelta = 3999,
    kIgnoreDeltaText = 4000,
    kAdjust = 2319,
  };

  // ids: the strategies, the first one the primary; single: the window of
  // one strategy (no list: a tracked entry without object does not stop it).
  CStrategyVwapAdjust(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids, bool single);
  ~CStrategyVwapAdjust() override;
  static const plat::DialogTemplate &Template();
  // Opens the window modeless; it deletes itself when it closes. False when
  // no strategy of the ids is there.
  static bool Open(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids, bool single,
                   plat::WindowId parent);
  // The windows open over the view let go of the strategy; a window whose
  // primary it was closes without writing.
  static void OnStrategyGone(VwapAdjustView &view, int32_t id);

  const std::vector<int32_t> &Strategies() const { return m_ids; }
  int32_t Primary() const { return m_ids.empty() ? 0 : m_ids.front(); }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

private:
  void LoadFromStrategy();
  void ShowForm(const VwapAdjustForm &form);
  VwapAdjustForm ReadForm();
  void OnAdjust();
  bool ApplyAdjustments(Strategy_VWAP &strategy, int32_t id);
  void OnBalanceRadio(int id);
  void OnPercentGoAlongLeft();
  void OnGoodPriceChange();
  void OnMatchRateChange();
  void OnConvertAction(int id);
  void OnRandomizePrice();
  void OnDynamic();
  void OnAvoid();
  void OnRoute();
  void OnMoreLess(int id);
  void AddDestination(int list);
  void ShowError(const std::string &text);
  double Number(int id);
  void SetNumber(int id, double value, int decimals);
  int32_t PickerSeconds(int id);
  void SetPickerSeconds(int id, int32_t seconds);
  void DropStrategy(int32_t id);
  // The view goes before the window: the window closes without touching it.
  void OnViewGone();
  Strategy_VWAP *Find(int32_t id);

  friend class VwapAdjustView;
  // Null once the view is gone.
  VwapAdjustView *m_view;
  std::vector<int32_t> m_ids;
  bool m_single = false;
  std::vector<VwapTrackedEntry> m_entries;
  std::vector<VwapRouteName> m_routes;
  // The primary's randomizing settings as the window opened, for 2340.
  int32_t m_primaryRandomCents = -1;
  bool m_primaryStayWithin = false;
  // The rules of 2264, 3136 and 3140 return at once when entered again
  // while running: the box changes they make would enter them.
  bool m_inPercentGoAlong = false;
  bool m_inGoodPrice = false;
  bool m_inMatchRate = false;
};

void RegisterVwapAdjustWindow(WindowKinds &kinds);

} // namespace qel
