#pragma once
// The VWAP settings both the template editor and the adjust window show: the
// participation, size, schedule, price, unexecuted-order, wait, destination
// and show controls. The checks, their texts and focus controls, the rules
// that keep dependent controls consistent and the reading of the boxes into
// whole numbers live here once, so a running strategy and a template refuse
// the same values with the same words.
//
// The checks work on VwapSettingEntries, a plain snapshot of the controls,
// so they are tested without a window; VwapSettingControls binds the edit
// objects to a dialog and runs the rules on its surface.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The controls both windows share, by the ids the two dialogs give them.
namespace vwapctl {
enum : int {
  kMatchMode = 2226,
  kMaxPercentOfMarketVolume = 3203,
  kParticipationMode = 2245,
  kPercentGoAlong = 2264,
  kMinDurationMinutes = 2559,
  kTimeSlice = 2560,
  kTrackList = 2743,
  kSizes = 2561,
  kQuantityMinimum = 2316,
  kQuantityMaximum = 2317,
  kRandomizeQuantity = 2227,
  kIgnoreManualSlaves = 3288,
  kIgnoreOutsideLimit = 2407,
  kStartChecked = 2447,
  kStartTime = 2445,
  kFinishChecked = 2563,
  kFinishTime = 2564,
  kDurationChecked = 2565,
  kDurationMinutes = 2562,
  kRateAsMarketPercent = 3136, // participation mode: the rate change as a percent of market volume
  kRateLabel = 3141,
  kPriceRangeParticipation = 3137,
  kRateChangeMatch = 3140, // match mode: the rate change itself
  kRateChangeLabel = 3142,
  kPriceRangeMatch = 3139,
  kPriceMarket = 2230,
  kPriceLast = 1638,
  kPriceOffer = 2014, // buy on offer, sell on bid
  kPriceBid = 2015,   // buy on bid, sell on offer
  kPriceMid = 1588,
  kMore = 2016,
  kLess = 2017,
  kCents = 1331,
  kPercent = 1332,
  kDynamicAggressiveness = 2332,
  kWeightSpin = 3284,
  kWeightLabel = 3285,
  kWeight = 3286,
  kIncrement = 3829,
  kAvoidLiquidity = 3121,
  kAvoidUntil = 3254,
  kRandomizePrice = 2340,
  kRandomizeCents = 2341,
  kStayWithinBidAsk = 3668,
  kConvertFrom = 2262,
  kConvertTo = 2263,
  kTooFarCents = 2307,
  kDoNothing = 2329,
  kChangeToMarket = 2327,
  kCancelOrder = 2328,
  kWait = 2315,
  kWaitLow = 2312,
  kWaitHigh = 2310,
  kRoute = 1737,
  kNoRouteAway = 2656,
  kAddDefault = 3048,
  kDeleteDefaults = 3049,
  kDestination = 3935,
  kAddRemoveLiquidity = 3051,
  kDeleteRemoveLiquidity = 3050,
  kRemoveLiquidity = 1991,
  kPercentMaxShow = 2323,
  kSharesMaxShow = 2972,
  kMaxShowForSlaves = 3043,
  kMinQuantityForSlaves = 3044,
  kUseOddLots = 3932,
  kIgnoreDelta = 3999,
  kIgnoreDeltaText = 4000,
};
} // namespace vwapctl

// The texts of the refusals both windows give.
namespace vwaptext {
inline constexpr const char *kSelectBalance = "You need to select how to handle the balance of the order.";
inline constexpr const char *kMatchPercentRange =
    "Max Percent of Market Volume for Match VWAP must be between 0 and 100, inclusive";
inline constexpr const char *kEnterGoAlong = "You need to enter a percentage to send.";
inline constexpr const char *kPercentAbove100 = "Percent must be less than or equal to 100.";
inline constexpr const char *kMaxBelowGoAlong = "Max Percent of Market can't be less than Go Along Percent.";
inline constexpr const char *kOddLotMinimum =
    "Minimum shares may be less than 100 only when \"Use odd lots for small orders\" is checked.";
inline constexpr const char *kMinimumShares = "Minimum shares amount must be greater than or equal to 1.";
inline constexpr const char *kMaximumShares = "Maximum shares must be greater than or equal to minimum share amount.";
inline constexpr const char *kSingleOrderLimit =
    "Maximum shares must be less than or equal to single order share limit.";
inline constexpr const char *kTwoOfThree = "Please select at most 2 of these 3 completion options.";
inline constexpr const char *kStartInHours = "Strategy must start during market hours.";
inline constexpr const char *kEndInHours = "Strategy must end during market hours.";
inline constexpr const char *kEnterMinutes = "You need to enter the number of minutes.";
inline constexpr const char *kEitherShow = "Please specify EITHER max show percent or shares amount.";
inline constexpr const char *kShares100 = "Shares must be greater than or equal to 100.";
inline constexpr const char *kChildShow100 = "Max Show Shares on Child must be greater than or equal to 100.";
inline constexpr const char *kChildFill100 = "Minimum Fill Quantity on Child must be greater than or equal to 100.";
inline constexpr const char *kSelectPriceBasis = "Select a price basis.";
inline constexpr const char *kSelectRealTimeBasis = "Select a real-time price basis.";
inline constexpr const char *kSelectRandomPriceType = "Please select a price type for random adjustment.";
inline constexpr const char *kEnterCentsOrPercent = "Enter cents or percent.";
inline constexpr const char *kCentsOrPercent = "Please select cents or percent.";
// The editor's text has no full stop, the adjust window's has one.
inline constexpr const char *kRandomRangeEditor = "Enter range for Randomized Price";
inline constexpr const char *kRandomRangeAdjust = "Enter range for Randomized Price.";
inline constexpr const char *kConversion = "Enter conversion seconds or conversion cents.";
inline constexpr const char *kConversionOrder =
    "Maximum conversion seconds must be greater than or equal to minimum conversion seconds.";
inline constexpr const char *kWaitMinimum = "Enter minimum random wait seconds.";
inline constexpr const char *kWaitMaximum = "Enter maximum random wait seconds.";
inline constexpr const char *kWaitOrder =
    "Maximum random wait seconds must be greater than or equal to minimum random wait seconds.";
inline constexpr const char *kIgnoreDeltaPositive =
    "Value for \"Ignore volume delta greater than\" must be numeric and positive when checked.";
inline constexpr const char *kAvoidBeforeEnd = "Avoid Removing Liquidity Time must be before market hours end.";
inline constexpr const char *kDestinationAdded = "Destination already added.";
// A typed child quantity that is no whole number of shares would otherwise
// be read as 0, which for the show quantity means a hidden order.
inline constexpr const char *kChildShowWhole = "Max show quantity on child orders must be a whole number of shares.";
inline constexpr const char *kChildFillWhole =
    "Minimum fill quantity on child orders must be a whole number of shares.";
// A box whose number does not fit the whole-number setting it writes.
inline constexpr const char *kNumberTooLarge = "The number is too large for this setting.";
} // namespace vwaptext

// The market's hours in New York seconds past midnight.
inline constexpr int32_t kVwapMarketOpenSeconds = 34200;
inline constexpr int32_t kVwapMarketCloseSeconds = 57600;

// What the time checks know of the clocks, both read at the moment of the
// check: this computer's time of day, and New York's with the clock-skew
// correction (the strategy clock's reading).
struct VwapCheckClock {
  int32_t localSeconds = 0;
  int32_t newYorkSeconds = 0;
};

// New York minus local, brought within half a day either way so a pair of
// readings on both sides of midnight does not put the zones a day apart.
int32_t VwapLocalToNewYorkOffset(const VwapCheckClock &clock);
// A start or finish time (a local clock time, as the strategy reads it) in
// New York seconds past midnight; not wrapped, so a finish late in the
// local evening stays after the close.
int32_t VwapLocalTimeInNewYork(int32_t localSecondsOfDay, const VwapCheckClock &clock);

// Seconds past midnight of "HHMMSS" and back: the engine's own conversions
// (app/tools/strategy), so a window and a strategy read a time alike.
int32_t VwapSecondsOfHhmmss(int32_t hhmmss);
int32_t VwapHhmmssOfSeconds(int32_t seconds);

// A refused form: the box's text and the control the focus goes to.
struct VwapRefusal {
  std::string message;
  int control = 0;
  bool operator==(const VwapRefusal &) const = default;
};

// The shared controls as the form holds them.
struct VwapSettingEntries {
  // Balance of the order: the four radios.
  bool matchMode = false;
  bool participationMode = false;
  bool timeSlice = false;
  bool trackList = false;
  double maxPercentOfMarketVolume = 0;
  double percentGoAlong = 0;
  double minDurationMinutes = 0;
  double rateAsMarketPercent = 0;
  double priceRangeParticipation = 0;
  double rateChangeMatch = 0;
  double priceRangeMatch = 0;
  // Sizes.
  bool sizes = false;
  double quantityMinimum = 0;
  double quantityMaximum = 0;
  bool randomizeQuantity = false;
  bool ignoreManualSlaves = false;
  bool ignoreOutsideLimit = false;
  // Completion: the pickers' times of day in seconds; nullopt: none shown.
  bool startChecked = false;
  std::optional<int32_t> startTime;
  bool finishChecked = false;
  std::optional<int32_t> finishTime;
  bool durationChecked = false;
  double durationMinutes = 0;
  // Price.
  bool priceMarket = false;
  bool priceMarketBased = false; // the editor's 2229; the adjust window has none
  int priceBasis = 0;            // the checked one of 1638, 2014, 2015, 1588; 0: none
  bool more = false;
  bool less = false;
  double cents = 0;
  double percent = 0;
  bool dynamicAggressiveness = false;
  double weight = 0;
  double increment = 0;
  bool avoidLiquidity = false;
  std::optional<int32_t> avoidUntil; // New York seconds past midnight
  bool randomizePrice = false;
  double randomizeCents = 0;
  bool stayWithinBidAsk = false;
  // Unexecuted orders: the checked one of 2329, 2327, 2328; 0: none.
  int unexecutedAction = 0;
  double convertFrom = 0;
  double convertTo = 0;
  double tooFarCents = 0;
  bool wait = false;
  double waitLow = 0;
  double waitHigh = 0;
  std::string destination;
  std::string removeLiquidity;
  double percentMaxShow = 0;
  double sharesMaxShow = 0;
  std::string maxShowForSlaves; // as typed
  std::string minQuantityForSlaves;
  bool useOddLots = false;
  bool ignoreDelta = false;
  std::string ignoreDeltaText;
};

// A box's number as the whole-number setting it writes: cut toward zero;
// refused (with the reader's error for the trace) when it does not fit.
dov::NumberOr<int32_t> VwapWholeOfBox(double value, const char *field);
// A typed child quantity (3043, 3044) or volume delta (4000): empty reads as
// nullopt; a whole number of shares as itself; anything else is refused.
dov::NumberOr<std::optional<int32_t>> VwapTypedShares(const std::string &text, const char *field);
// The whole number of the randomized-price box as the checks read it: its
// value formatted as a price and read back, cut toward zero.
int32_t VwapRandomizeCentsWhole(double value);

// The checks each window runs, in its own order; the first refusal, or none.
// Both fill 3136 with 2264 when 3136 and 3137 are both 0 before the go-along
// test (the form keeps that value).
std::optional<VwapRefusal> CheckVwapEditorSettings(VwapSettingEntries &entries, int64_t singleOrderLimit,
                                                   const VwapCheckClock &clock);
std::optional<VwapRefusal> CheckVwapAdjustSettings(VwapSettingEntries &entries, const VwapCheckClock &clock);

// The steps the two orders are made of, for a window that needs one alone.
std::optional<VwapRefusal> CheckVwapBalance(VwapSettingEntries &entries);
std::optional<VwapRefusal> CheckVwapSizes(const VwapSettingEntries &entries, std::optional<int64_t> singleOrderLimit);
std::optional<VwapRefusal> CheckVwapCompletion(const VwapSettingEntries &entries, const VwapCheckClock &clock);
std::optional<VwapRefusal> CheckVwapShow(const VwapSettingEntries &entries);
std::optional<VwapRefusal> CheckVwapAggressive(const VwapSettingEntries &entries);
std::optional<VwapRefusal> CheckVwapRandomizedPrice(const VwapSettingEntries &entries, const char *text);
std::optional<VwapRefusal> CheckVwapConversion(const VwapSettingEntries &entries);
std::optional<VwapRefusal> CheckVwapWait(const VwapSettingEntries &entries);
std::optional<VwapRefusal> CheckVwapIgnoreDelta(const VwapSettingEntries &entries);
// The avoid-liquidity time is a New York time, as the engine reads it.
std::optional<VwapRefusal> CheckVwapAvoidLiquidity(const VwapSettingEntries &entries);
// Every whole-number box's number fits its setting.
std::optional<VwapRefusal> CheckVwapWholeNumbers(const VwapSettingEntries &entries);

// The label texts kept by 3136 and 3140.
std::string VwapRateLabelText(double rateAsMarketPercent);
std::string VwapRateChangeLabelText(double rateChangeMatch);
// The rate change shown in 3136 for a go-along percent, and the rate change
// 3136 writes back (0 when the go-along percent is not above 0).
double VwapRateAsMarketPercent(double percentGoAlong, double rateChange);
double VwapRateChangeOfMarketPercent(double rateAsMarketPercent, double percentGoAlong);

// A destination list with one route added; nullopt when the route is in it
// already ("R;" or "R*;" anywhere in the text).
std::optional<std::string> VwapAddDestination(const std::string &list, const std::string &route, bool noRouteAway);

// What the route controls read of the station, answered by the frame.
class VwapRouteView {
public:
  virtual ~VwapRouteView() = default;
  // The stock route table's names, in its order.
  virtual std::vector<std::string> StockRouteNames() = 0;
  // The destination a route name resolves to (empty symbol); the flag is the
  // resolver's third one.
  virtual std::string ResolveDestination(const std::string &route, bool thirdFlag) = 0;
  virtual bool IsExchangeRoute(const std::string &destination) = 0;
  // The "RouteAwayByDefault" setting of "Input".
  virtual bool RouteAwayByDefault() = 0;
};

// The names the route list offers: the table's without empty names, "MASTER"
// routes, "Ping-" and "Spray-" routes, and "DEFAULT" when it goes to a
// "MASTER" destination.
std::vector<std::string> VwapRouteNames(const std::vector<std::string> &table, const std::string &defaultDestination);

// The edit objects of the shared controls bound to one dialog, and the rules
// that keep them consistent. The dialog routes the notifications to these
// members; each rule works on the dialog's surface.
class VwapSettingControls {
public:
  VwapSettingControls(plat::WindowServices &services, plat::CDialogModel &dialog);

  // Binds the edits to the dialog (before the dialog is created).
  void Attach();
  // The decimals both windows give their boxes; the pickers' format.
  void SetUpBoxes();
  // The route list filled and its empty entry selected; "No Route Away" hidden.
  void FillRoutes(VwapRouteView &routes);

  // Which window runs the rules: they differ for 2226 and 2407.
  enum class Window { kEditor, kAdjust };
  void OnBalanceMode(int radio, Window window);
  void OnGoAlongFocusLost();
  void OnRateChanged();
  void OnRateChangeChanged();
  void OnUnexecutedAction(int radio);
  // centsBelow and stay: the source's RandomizePriceCentsBelow and
  // StayWithinBidAsk (none for a new template).
  // The editor shows 0 without a source value; the adjust window keeps the
  // box's number.
  void OnRandomizePrice(std::optional<int32_t> centsBelow, bool stay, Window window);
  void OnDynamicAggressiveness();
  void OnAvoidLiquidity();
  void OnRouteChosen(VwapRouteView *routes);
  // Adds the chosen route to 3935 or 1991; the message box when it is there.
  void AddDestination(int list);
  void OnMoreLess(int box);

  // The controls' values as the checks read them.
  VwapSettingEntries Read();
  // Puts a value into a box, a check box or a picker.
  void SetNumber(int id, double value);
  double Number(int id);
  void SetChecked(int id, bool on);
  bool Checked(int id) const;
  // A picker's time of day (seconds) on the given date, or none.
  void SetTime(int id, std::optional<int32_t> seconds, const plat::SystemTime &date);
  std::optional<int32_t> Time(int id) const;

  CQuantityEdit &Edit(int id);
  CFloatEdit &Duration() { return m_durationMinutes; }
  CQuantitySpin &WeightSpin() { return m_weightSpin; }

private:
  plat::ControlSurface &S() const { return m_dialog.Surface(); }
  void SetRateBoxes(bool participation, bool match);

  plat::CDialogModel &m_dialog;
  std::map<int, std::unique_ptr<CQuantityEdit>> m_edits;
  CFloatEdit m_durationMinutes;
  CQuantitySpin m_weightSpin;
  // Each rule that changes its own boxes keeps out its re-entry.
  bool m_inGoAlong = false;
  bool m_inRate = false;
  bool m_inRateChange = false;
};

} // namespace qel
