/*
 * Shows a VWAP strategy template in a modal dialog and writes the changed settings back to it. The
 * window kind finds the template by name, or starts from a copy or from nothing, and runs the
 * dialog. On opening, the screen is cleared first and the stored properties are then laid over it.
 * Saving goes the other way: the input is checked, the controls are written into the template, the
 * manager stores it, and the file of a former name is removed. Reading and writing mirror each
 * other key by key, so a change to one side needs the same change on the other.
 */
#include "app/tools/windows/VwapTemplateEditor.h"

#include <cctype>

#include <fmt/printf.h>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kVwapEdSource = "VwapTemplateEditor.cpp";
constexpr const char *kVwapEdBoxTitle = "QEL";

// Cuts blanks, tabs and line ends from both ends and turns the rest to upper case, so " my vwap "
// becomes "MY VWAP". Blanks inside stay. Text of nothing but blanks gives an empty string, which
// ValidateInput refuses.
std::string VwapEdTrimUpper(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  std::string out = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The name a template would store for a typed name, as the name setter makes
// it; nullopt when the setter refuses it.
std::optional<std::string> VwapEdStoredName(const std::string &typed) {
  // The scratch template belongs to no manager and is dropped at the end. Using the real setter
  // keeps this check and the later save on one and the same name rule.
  StrategyTemplate scratch(nullptr);
  if (!scratch.SetName(typed))
    return std::nullopt;
  return scratch.GetName();
}

// The whole number of a box's value as the balance text reads it: printed as
// a price and cut at the point; negative counts as 0.
int32_t VwapEdBalancePart(double value) {
  // A share of 2.50 counts as 2 here, so the caption works in whole percents although the boxes
  // keep two decimals.
  const int32_t whole = VwapRandomizeCentsWhole(value);
  return whole < 0 ? 0 : whole;
}

// The price radios and the Price_BidAskLastMid value each one means.
constexpr std::pair<int, int32_t> kVwapEdPriceRadios[] = {
    {vwapctl::kPriceLast, 2}, {vwapctl::kPriceOffer, 1}, {vwapctl::kPriceBid, 0}, {vwapctl::kPriceMid, 3}};

} // namespace

// ---- the layout

const plat::DialogTemplate &CStrategyVwap::Template() {
  // Built once, on the first call, and kept for the life of the program, so the returned reference
  // stays valid. The constructor passes it to its base class before any member exists, so building
  // it must not depend on the dialog object.
  static const plat::DialogTemplate tmpl = [] {
    using namespace vwapctl;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    const uint32_t number = edit | plat::kCsRight;
    // Boxes with this style start disabled. They belong to one mode or one check box, and the
    // handlers of those decide when they can be used.
    const uint32_t off = plat::kCsDisabled;
    // The start and finish pickers can stand empty. OnClearScreen empties them with a null time,
    // and WriteTemplate then stores 0. The picker for avoiding liquidity is built without this
    // style.
    const uint32_t picker = plat::kCsDtTime | plat::kCsDtShowNone;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 540;
    t.cy = 412;
    t.icon = kAppIcon;
    // The order of the entries matters. A radio with kCsGroup begins a new set of choices, and the
    // radios after it belong to that set until the next such style. Moving a radio past a group
    // start would make it exclude the wrong neighbours. Labels that the code never addresses carry
    // the id -1.
    t.controls = {
        // Name and the opening and closing shares.
        Ctl(-1, ControlKind::kStatic, "File Name :", 7, 8, 50, 8),
        Ctl(kName, ControlKind::kEdit, "", 60, 6, 120, 12, edit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Description :", 190, 8, 50, 8),
        Ctl(kDescription, ControlKind::kEdit, "", 242, 6, 290, 12, edit),
        Ctl(kMarketOnOpen, ControlKind::kEdit, "", 7, 24, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "% Market on Open", 50, 26, 70, 8),
        Ctl(kMarketOnClose, ControlKind::kEdit, "", 130, 24, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "% Market on Close", 173, 26, 70, 8),
        Ctl(-1, ControlKind::kStatic, "Note: Modifications NOT applied to currently executing strategies.", 250, 26,
            282, 8),
        // The balance of the order.
        Ctl(kBalanceGroup, ControlKind::kGroup, " The balance of the order, x percent should be handled as follows:", 7,
            40, 260, 132),
        Ctl(kMatchMode, ControlKind::kRadio, "Try to match VWAP by going along for appropriate % of the", 13, 52, 220,
            10, plat::kCsGroup),
        Ctl(-1, ControlKind::kStatic, "but do not exceed", 25, 66, 60, 8),
        Ctl(kMaxPercentOfMarketVolume, ControlKind::kEdit, "", 88, 64, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume", 131, 66, 50, 8),
        Ctl(kParticipationMode, ControlKind::kRadio, "Try to be", 13, 82, 44, 10),
        Ctl(kPercentGoAlong, ControlKind::kEdit, "", 58, 80, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume, but reduce this % if otherwise", 101, 82, 160, 8),
        Ctl(-1, ControlKind::kStatic, "order would complete in less than", 25, 96, 120, 8),
        Ctl(kMinDurationMinutes, ControlKind::kEdit, "", 148, 94, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "minutes duration", 181, 96, 60, 8),
        Ctl(kTimeSlice, ControlKind::kRadio, "Distribute Evenly across Time without Regard to Market Volume", 13, 112,
            250, 10),
        Ctl(kTrackList, ControlKind::kRadio, "Distribute Based on Conditional Order / Ratio Fill Percent Complete", 13,
            126, 250, 10),
        Ctl(kIgnoreOutsideLimit, ControlKind::kCheck, "Ignore Volume Outside Limit Price", 13, 142, 150, 10),
        Ctl(kIgnoreManualSlaves, ControlKind::kCheck, "Ignore Manual Children", 170, 142, 90, 10, plat::kCsHidden),
        Ctl(kRandomizeQuantity, ControlKind::kCheck, "Randomize Quantity", 13, 156, 100, 10),
        // Sizes and completion.
        Ctl(kSizes, ControlKind::kCheck, "Send order out with sizes between ", 7, 180, 130, 10),
        Ctl(kQuantityMinimum, ControlKind::kEdit, "", 138, 178, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "shares and ", 181, 180, 40, 8),
        Ctl(kQuantityMaximum, ControlKind::kEdit, "", 7, 192, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "shares", 50, 194, 30, 8),
        Ctl(kStartChecked, ControlKind::kCheck, "Do not start strategy before", 7, 212, 110, 10),
        Ctl(kStartTime, ControlKind::kDateTime, "", 120, 210, 70, 12, picker),
        Ctl(kFinishChecked, ControlKind::kCheck, "Try to complete strategy by", 7, 228, 110, 10),
        Ctl(kFinishTime, ControlKind::kDateTime, "", 120, 226, 70, 12, picker),
        Ctl(kDurationChecked, ControlKind::kCheck, "Try to complete strategy within ", 7, 244, 112, 10),
        Ctl(kDurationMinutes, ControlKind::kEdit, "", 120, 242, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "minutes duration", 163, 244, 60, 8),
        // Increasing participation at a good price.
        Ctl(kRateLabel, ControlKind::kStatic, "% price change needed to reach xx% of market volume:", 7, 264, 200, 8),
        Ctl(-1, ControlKind::kStatic, "Max Percent of Market volume:", 7, 278, 110, 8),
        Ctl(kRateAsMarketPercent, ControlKind::kEdit, "", 120, 276, 40, 12, number | off),
        Ctl(kPriceRangeParticipation, ControlKind::kEdit, "", 210, 262, 40, 12, number | off),
        Ctl(-1, ControlKind::kStatic, "% of additional volume, based on the normal VWAP volume", 7, 294, 200, 8),
        Ctl(-1, ControlKind::kStatic, "target:", 7, 308, 30, 8),
        Ctl(kRateChangeMatch, ControlKind::kEdit, "", 40, 306, 40, 12, number | off),
        Ctl(kRateChangeLabel, ControlKind::kStatic, "% price change needed to reach ZZZ% of normal volume", 7, 322, 200,
            8),
        Ctl(-1, ControlKind::kStatic, "target:", 7, 336, 30, 8),
        Ctl(kPriceRangeMatch, ControlKind::kEdit, "", 40, 334, 40, 12, number | off),
        // Show sizes.
        Ctl(kPercentMaxShow, ControlKind::kEdit, "", 7, 352, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max % of order qty active in the market at any one time", 50, 354, 210, 8),
        Ctl(kSharesMaxShow, ControlKind::kEdit, "", 7, 368, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max shares active in the market at any one time", 50, 370, 210, 8),
        Ctl(kMaxShowForSlaves, ControlKind::kEdit, "", 7, 384, 40, 12, edit),
        Ctl(-1, ControlKind::kStatic, "Max show quantity on child orders", 50, 386, 120, 8),
        Ctl(kMinQuantityForSlaves, ControlKind::kEdit, "", 7, 398, 40, 12, edit),
        Ctl(-1, ControlKind::kStatic, "Minimum fill quantity on child orders", 50, 400, 130, 8),
        Ctl(kUseOddLots, ControlKind::kCheck, "Use odd lots for small orders", 180, 386, 110, 10),
        Ctl(kIgnoreDelta, ControlKind::kCheck, "Ignore volume delta greater than:", 180, 400, 120, 10),
        Ctl(kIgnoreDeltaText, ControlKind::kEdit, "", 302, 398, 40, 12, edit),
        // Price.
        Ctl(-1, ControlKind::kGroup, " Price ", 272, 40, 260, 70),
        Ctl(kPriceMarket, ControlKind::kRadio, "Market", 278, 52, 40, 10, plat::kCsGroup),
        Ctl(kPriceMarketBased, ControlKind::kRadio, "Based on the market at the time the order is entered", 322, 52,
            200, 10),
        Ctl(kPriceLast, ControlKind::kRadio, "Last", 290, 66, 40, 10, plat::kCsGroup),
        Ctl(kPriceOffer, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 332, 66, 100, 10),
        Ctl(kPriceBid, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 332, 78, 100, 10),
        Ctl(kPriceMid, ControlKind::kRadio, "Midpoint", 290, 78, 40, 10),
        Ctl(-1, ControlKind::kGroup, "Aggressive", 436, 62, 92, 44),
        Ctl(kMore, ControlKind::kCheck, "More", 442, 74, 30, 10),
        Ctl(kLess, ControlKind::kCheck, "Less", 442, 88, 30, 10),
        Ctl(kCents, ControlKind::kEdit, "", 476, 72, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "Cents", 508, 74, 20, 8),
        Ctl(kPercent, ControlKind::kEdit, "", 476, 86, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "%", 508, 88, 10, 8),
        Ctl(kDynamicAggressiveness, ControlKind::kCheck, "Dynamically become more aggressive if our volume lags target",
            278, 114, 250, 10),
        Ctl(kWeightLabel, ControlKind::kStatic, "Dynamic Aggressiveness Weight:", 290, 128, 110, 8),
        Ctl(kWeight, ControlKind::kEdit, "", 402, 126, 30, 12, number),
        plat::UpDownCtl(kWeightSpin, kWeight, 432, 126, 10, 12, 0, 0, 0),
        Ctl(-1, ControlKind::kStatic, "Increment for adjustment (cents)", 290, 142, 110, 8),
        Ctl(kIncrement, ControlKind::kEdit, "", 402, 140, 40, 12, number),
        Ctl(kAvoidLiquidity, ControlKind::kCheck, "Try to avoid removing liquidity until", 290, 156, 130, 10, off),
        Ctl(kAvoidUntil, ControlKind::kDateTime, "", 422, 154, 70, 12, plat::kCsDtTime | off),
        Ctl(-1, ControlKind::kGroup, "Randomize Limit Price", 272, 170, 260, 40),
        Ctl(kRandomizePrice, ControlKind::kCheck, "Dynamically randomize price between offer (buys)/bid (sells) &&",
            278, 180, 240, 10),
        Ctl(kRandomizeCents, ControlKind::kEdit, "", 290, 194, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "cents below/above price calculated based on above settings", 322, 196, 200, 8),
        Ctl(kStayWithinBidAsk, ControlKind::kCheck, "Stay within Bid/Ask", 278, 212, 100, 10),
        // Unexecuted orders and waiting.
        Ctl(-1, ControlKind::kGroup, "Unexecuted Orders", 272, 226, 260, 76),
        Ctl(-1, ControlKind::kStatic, "Any order not filled in a random amount of time from", 278, 238, 180, 8),
        Ctl(kConvertFrom, ControlKind::kEdit, "", 460, 236, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "to", 492, 238, 10, 8),
        Ctl(kConvertTo, ControlKind::kEdit, "", 278, 250, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "seconds, OR any order that is", 310, 252, 110, 8),
        Ctl(kTooFarCents, ControlKind::kEdit, "", 420, 250, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "cents away from  current price", 452, 252, 78, 8),
        Ctl(-1, ControlKind::kStatic, "take the following action:", 278, 266, 100, 8),
        Ctl(kDoNothing, ControlKind::kRadio, "Do nothing", 380, 266, 60, 10, plat::kCsGroup),
        Ctl(kChangeToMarket, ControlKind::kRadio, "Change price to MKT", 440, 266, 86, 10),
        Ctl(kCancelOrder, ControlKind::kRadio, "CXL order and reevaluate if new order should be entered", 278, 280, 240,
            10),
        Ctl(kWait, ControlKind::kCheck, "Wait a random amount of time between", 272, 308, 140, 10),
        Ctl(kWaitLow, ControlKind::kEdit, "", 414, 306, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "and", 446, 308, 14, 8),
        Ctl(kWaitHigh, ControlKind::kEdit, "", 462, 306, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "seconds to send successive orders", 414, 320, 118, 8),
        // Destinations.
        Ctl(-1, ControlKind::kGroup, "Destination Overrides", 272, 332, 260, 58),
        Ctl(-1, ControlKind::kStatic, "Default :", 278, 344, 30, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 310, 342, 80, 100, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kNoRouteAway, ControlKind::kCheck, "No Route Away", 394, 344, 60, 10, plat::kCsHidden),
        Ctl(kAddDefault, ControlKind::kButton, "Add Default", 456, 342, 40, 12),
        Ctl(kDeleteDefaults, ControlKind::kButton, "Delete A&ll", 498, 342, 32, 12),
        Ctl(kDestination, ControlKind::kEdit, "", 278, 358, 170, 12, edit | plat::kCsReadOnly),
        Ctl(kAddRemoveLiquidity, ControlKind::kButton, "Add For Remove Liq.", 456, 358, 40, 12),
        Ctl(kDeleteRemoveLiquidity, ControlKind::kButton, "Delete A&ll", 498, 358, 32, 12),
        Ctl(-1, ControlKind::kStatic, "Remove Liquidity :", 278, 376, 60, 8),
        Ctl(kRemoveLiquidity, ControlKind::kEdit, "", 340, 374, 108, 12, edit | plat::kCsReadOnly),
        // Buttons.
        Ctl(kSave, ControlKind::kButton, "&Save Strategy", 352, 394, 60, 14, plat::kCsDefault),
        Ctl(kClearScreen, ControlKind::kButton, "Clear Screen", 414, 394, 56, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 472, 394, 56, 14),
    };
    return t;
  }();
  return tmpl;
}

// ---- CStrategyVwap

CStrategyVwap::CStrategyVwap(plat::WindowServices &services, VwapTemplateEditorView &view, VwapRouteView *routes,
                             StrategyTemplate *strategyTemplate)
    : CDialogModel(services, Template()), m_view(view), m_routes(routes), m_template(strategyTemplate),
      m_controls(services, *this), m_marketOnOpen(services), m_marketOnClose(services) {
  using namespace vwapctl;
  // The helpers are tied to their controls before the handlers below are registered, since those
  // handlers work through them. The template pointer may be null, which means a new template, and
  // the route view may be null as well.
  m_controls.Attach();
  m_marketOnOpen.Attach(*this, kMarketOnOpen);
  m_marketOnClose.Attach(*this, kMarketOnClose);
  using W = VwapSettingControls::Window;
  OnCommand(kSave, [this] { OnSaveStrategy(); });
  OnCommand(kClearScreen, [this] { OnClearScreen(); });
  // Both share boxes refresh the balance caption on every change, so it follows the typing and
  // does not wait for a save.
  OnCommand(
      kMarketOnOpen, [this] { UpdateBalanceText(); }, plat::kEnChange);
  OnCommand(
      kMarketOnClose, [this] { UpdateBalanceText(); }, plat::kEnChange);
  OnCommand(kPriceMarket, [this] { OnMarketChoice(); });
  OnCommand(kPriceMarketBased, [this] { OnMarketBasedChoice(); });
  // The id is captured by value, so each handler keeps its own box after the loop variable has
  // moved on. The radio loops below do the same.
  for (const int box : {kMore, kLess})
    OnCommand(box, [this, box] { m_controls.OnMoreLess(box); });
  for (const int radio : {kMatchMode, kParticipationMode, kTimeSlice, kTrackList})
    OnCommand(radio, [this, radio] { m_controls.OnBalanceMode(radio, W::kEditor); });
  for (const int radio : {kDoNothing, kChangeToMarket, kCancelOrder})
    OnCommand(radio, [this, radio] { m_controls.OnUnexecutedAction(radio); });
  // Ticking the box needs the values stored in the template, which the shared controls do not
  // know. They are fetched at the moment of the click, so a new template passes no cents at all.
  OnCommand(kRandomizePrice, [this] {
    bool stay = false;
    const std::optional<int32_t> cents = RandomizeSource(stay);
    m_controls.OnRandomizePrice(cents, stay, W::kEditor);
  });
  OnCommand(kDynamicAggressiveness, [this] { m_controls.OnDynamicAggressiveness(); });
  OnCommand(kAvoidLiquidity, [this] { m_controls.OnAvoidLiquidity(); });
  OnCommand(kAddDefault, [this] { m_controls.AddDestination(kDestination); });
  OnCommand(kAddRemoveLiquidity, [this] { m_controls.AddDestination(kRemoveLiquidity); });
  OnCommand(kDeleteDefaults, [this] { Surface().SetText(kDestination, ""); });
  OnCommand(kDeleteRemoveLiquidity, [this] { Surface().SetText(kRemoveLiquidity, ""); });
  OnCommand(
      kRoute, [this] { m_controls.OnRouteChosen(m_routes); }, plat::kCbnSelChange);
  OnCommand(
      kRateAsMarketPercent, [this] { m_controls.OnRateChanged(); }, plat::kEnChange);
  OnCommand(
      kRateChangeMatch, [this] { m_controls.OnRateChangeChanged(); }, plat::kEnChange);
  // This one waits until the focus leaves the box, unlike the rate boxes above, so it does not
  // react to a half-typed percentage.
  OnCommand(
      kPercentGoAlong, [this] { m_controls.OnGoAlongFocusLost(); }, plat::kEnKillFocus);
}

CStrategyVwap::~CStrategyVwap() = default;

// Starts the dialog from the settings of another template without touching that one. The copy
// belongs to the dialog until a save hands it to the manager, so cancelling drops it. This has to
// run before the dialog opens, because OnInitDialog shows whatever m_template points to then.
void CStrategyVwap::EditCopy(const StrategyPropertyMap &properties) {
  m_owned = std::make_unique<StrategyTemplate_VWAP>(m_view.TemplateManager());
  properties.CopyInto(m_owned->m_Properties);
  // With an empty name the user has to type one. It also means that OnSaveStrategy sees no former
  // name and removes no file for a copy.
  m_owned->m_Properties.GetProperty("$$Name").Value.clear();
  m_template = m_owned.get();
}

// Returns the stored cents and, through stay, the stored choice to keep within bid and ask.
// Without a template the result is empty and stay is false. A negative number can come back:
// WriteTemplate stores -1 when the price is not randomized.
std::optional<int32_t> CStrategyVwap::RandomizeSource(bool &stay) {
  stay = false;
  if (!m_template)
    return std::nullopt;
  stay = IsYes(m_template->m_Properties.GetProperty("StayWithinBidAsk"));
  return m_template->m_Properties.GetProperty("RandomizePriceCentsBelow").GetInt();
}

bool CStrategyVwap::OnInitDialog() {
  using namespace vwapctl;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(kAppIcon);
  // Clearing comes before ShowTemplate, which leaves some controls alone when the template has
  // nothing for them, such as a time of 0 or an empty destination. Those keep the cleared state.
  OnClearScreen();
  // The number of decimals affects only what is printed afterwards, so each value is set again to
  // itself to show with two decimals.
  m_marketOnOpen.m_nDecimals = 2;
  m_marketOnOpen.SetValue(m_marketOnOpen.GetValue());
  m_marketOnClose.m_nDecimals = 2;
  m_marketOnClose.SetValue(m_marketOnClose.GetValue());
  m_controls.SetUpBoxes();
  if (m_routes)
    m_controls.FillRoutes(*m_routes);
  s.SetText(kRoute, "");
  s.Show(kNoRouteAway, false);
  // ShowTemplate runs this handler on its own paths. A new template has no such path, so the
  // handler is called here to bring the boxes that depend on dynamic aggressiveness in line with
  // its check box.
  if (!m_template)
    m_controls.OnDynamicAggressiveness();
  else
    ShowTemplate();
  UpdateBalanceText();
  return true;
}

// Lays the stored properties over the cleared screen. Handlers are called by hand where a choice
// decides which boxes can be used, and the numbers follow after them. Reading can also correct the
// template itself, in the part on dynamic aggressiveness.
void CStrategyVwap::ShowTemplate() {
  using namespace vwapctl;
  using W = VwapSettingControls::Window;
  plat::ControlSurface &s = Surface();
  VwapSettingControls &c = m_controls;
  StrategyTemplate &t = *m_template;
  // Returns a reference into the template, so a value read again after a correction is the
  // corrected one.
  auto property = [&t](const char *key) -> StrategyProperty & { return t.m_Properties.GetProperty(key); };
  auto yes = [&](const char *key) { return IsYes(property(key)); };
  // A picker holds a full date and time, while the template stores only a time of day. Today's
  // date in New York fills the rest.
  const plat::SystemTime today = m_view.NewYorkToday();

  s.SetText(kName, t.GetName());
  s.SetText(kDescription, t.GetDescription());
  m_marketOnOpen.SetValue(property("PercentMarketOnOpen").GetDouble());
  m_marketOnClose.SetValue(property("PercentMarketOnClose").GetDouble());
  const double goAlong = property("PercentGoAlong").GetDouble();
  const double rateChange =
      property("IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent").GetDouble();
  const double priceRange = property("IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent").GetDouble();
  // Ticks one of the four modes and unticks the others, then lets the mode's handler run. The
  // callers put their numbers in afterwards, so nothing the handler does to the boxes can replace
  // them.
  auto choose = [&](int radio) {
    for (const int id : {kMatchMode, kParticipationMode, kTimeSlice, kTrackList})
      c.SetChecked(id, id == radio);
    c.OnBalanceMode(radio, W::kEditor);
  };
  // The first match wins: a percentage to go along, then even time slices, then the conditional
  // order, and matching VWAP if none applies. A template with PercentGoAlong 10 and TimeSlice set
  // therefore shows as participation. WriteTemplate stores 0 for the percentage in the other modes
  // to keep this order right.
  if (goAlong > 0) {
    choose(kParticipationMode);
    c.SetNumber(kPercentGoAlong, goAlong);
    c.SetNumber(kMinDurationMinutes, property("MinDurationMinutes").GetInt());
    c.SetNumber(kPriceRangeParticipation, priceRange);
    // The template stores the rate as a change relative to the normal participation, while the box
    // shows a percentage of the market volume. WriteTemplate converts it back with the same
    // go-along percentage.
    c.SetNumber(kRateAsMarketPercent, VwapRateAsMarketPercent(goAlong, rateChange));
  } else if (yes("TimeSlice")) {
    choose(kTimeSlice);
  } else if (yes("TrackLizt")) {
    choose(kTrackList);
  } else {
    choose(kMatchMode);
    c.SetNumber(kMaxPercentOfMarketVolume, property("MaxPercentOfMarketVolume").GetDouble());
    c.SetNumber(kRateChangeMatch, rateChange);
    c.SetNumber(kPriceRangeMatch, priceRange);
  }
  const int32_t minimum = property("QuantityMinimum").GetInt();
  const int32_t maximum = property("QuantityMaximum").GetInt();
  // One size of 1 or more is enough to tick the box. With neither, the boxes keep the 100 and 0
  // that OnClearScreen gave them, as a starting point for the user.
  c.SetChecked(kSizes, minimum >= 1 || maximum >= 1);
  if (minimum >= 1 || maximum >= 1) {
    c.SetNumber(kQuantityMinimum, minimum);
    c.SetNumber(kQuantityMaximum, maximum);
  }
  c.SetChecked(kRandomizeQuantity, yes("RandomizeQuantity"));
  c.SetChecked(kIgnoreManualSlaves, yes("IgnoreManualSlaves"));
  c.SetChecked(kIgnoreOutsideLimit, yes("IgnoreQuantityOutsideLimitPrice"));
  for (const auto &[key, box, picker] : {std::tuple{"StartTimeMinimum_HHMMSS", kStartChecked, kStartTime},
                                         std::tuple{"FinishTimeMaximum_HHMMSS", kFinishChecked, kFinishTime}}) {
    // The time is stored as one decimal number: 94500 is 09:45:00, which becomes 35100 seconds for
    // the picker. A 0 means no time, so midnight itself cannot be stored this way.
    const int32_t hhmmss = property(key).GetInt();
    // A stored time no clock shows (hours past 23) stays unchecked.
    if (hhmmss >= 1 && hhmmss <= 235959) {
      c.SetChecked(box, true);
      c.SetTime(picker, VwapSecondsOfHhmmss(hhmmss), today);
    }
  }
  const double duration = property("DurationMinutes").GetDouble();
  if (duration != 0) {
    c.SetChecked(kDurationChecked, true);
    c.SetNumber(kDurationMinutes, duration);
  }
  c.SetNumber(kPercentMaxShow, property("PercentMaxShow").GetDouble());
  c.SetNumber(kSharesMaxShow, property("SharesMaxShow").GetInt());
  const int32_t childShow = property("MaxShowForSlaves").GetInt();
  // The box has three meanings. Hidden orders show as 0, a plain quantity such as 500 shows as
  // itself, and no quantity shows as empty. A stored 0 without the hidden flag must not print as
  // 0, or the next save would turn the orders hidden.
  s.SetText(kMaxShowForSlaves, yes("HiddenOrder") ? "0" : childShow != 0 ? std::to_string(childShow) : "");
  const int32_t childFill = property("MinQuantityForSlaves").GetInt();
  s.SetText(kMinQuantityForSlaves, childFill != 0 ? std::to_string(childFill) : "");

  const int32_t pegged = property("Price_Mkt_Based_or_Pegged").GetInt();
  // A value of 0 is a market order and 1 follows the market. The handler runs before the price
  // settings are filled in, because OnMarketChoice clears and disables them while
  // OnMarketBasedChoice enables them.
  if (pegged == 0) {
    c.SetChecked(kPriceMarket, true);
    c.SetChecked(kPriceMarketBased, false);
    OnMarketChoice();
  } else if (pegged == 1) {
    c.SetChecked(kPriceMarket, false);
    c.SetChecked(kPriceMarketBased, true);
    OnMarketBasedChoice();
    const int32_t basis = property("Price_BidAskLastMid").GetInt();
    // Each radio is compared with the stored value, so a stored 2 ticks Last and unticks the other
    // three. A value outside the table leaves all four off.
    for (const auto &[radio, value] : kVwapEdPriceRadios)
      c.SetChecked(radio, value == basis);
    // Only the first letter counts: M for more aggressive, L for less. An empty text ticks neither
    // box.
    const std::string letter = property("Price_MoreOrLessAgressive").Value;
    c.SetChecked(kMore, letter.starts_with('M'));
    c.SetChecked(kLess, letter.starts_with('L'));
    c.SetNumber(kCents, property("Price_MoreOrLessAgressive_Cents").GetDouble());
    c.SetNumber(kPercent, property("Price_MoreOrLessAgressive_Percent").GetDouble());
    const bool dynamic = yes("DynamicAggressivenessAdjustment");
    c.SetChecked(kDynamicAggressiveness, dynamic);
    c.OnDynamicAggressiveness();
    if (dynamic) {
      // The corrections are the template's own, kept even when the trader
      // then cancels.
      const int32_t weight = property("DynamicAggressivenessWeight").GetInt();
      // The weight runs from 1 to 10, and anything else becomes 5, the same fallback WriteTemplate
      // uses. The line below reads the property again and so shows the corrected number.
      if (weight < 1 || weight > 10)
        t.SetIntProperty("DynamicAggressivenessWeight", 5);
      c.SetNumber(kWeight, property("DynamicAggressivenessWeight").GetInt());
      // An increment of one hundredth of a cent-unit or less, 0 included, is replaced by 1.
      if (property("AggressivenessAdjustment_PriceIncrement").GetDouble() <= 0.01)
        t.SetDoubleProperty("AggressivenessAdjustment_PriceIncrement", 1);
      c.SetNumber(kIncrement, property("AggressivenessAdjustment_PriceIncrement").GetDouble());
    } else {
      c.SetNumber(kWeight, 0);
      c.SetNumber(kIncrement, 0);
    }
    const bool avoid = yes("AvoidRemovingLiquidity");
    c.SetChecked(kAvoidLiquidity, avoid);
    c.OnAvoidLiquidity();
    if (avoid) {
      const int32_t until = property("AvoidRemovingLiquidityUntil_HHMMSS").GetInt();
      // Splits the stored number into its parts: 153000 gives 15 hours, 30 minutes and 0 seconds,
      // which is 55800 seconds. Each part is checked below, so 250000 fails on its 25 hours, is
      // logged and leaves the picker as it was.
      const int32_t hours = until / 10000 % 100, minutes = until / 100 % 100, seconds = until % 100;
      // The date already in the picker is kept when there is one, so only the time of day changes.
      plat::SystemTime date{};
      if (!s.GetDateTime(kAvoidUntil, date))
        date = today;
      if (until >= 0 && hours < 24 && minutes < 60 && seconds < 60)
        c.SetTime(kAvoidUntil, hours * 3600 + minutes * 60 + seconds, date);
      else
        BugOutLog(1, kVwapEdSource, __LINE__, "CStrategyVwap: AvoidRemovingLiquidityUntil_HHMMSS %d is no time of day",
                  until);
    }
    // Zero cents is a real setting, and only a negative number means that the price is not
    // randomized. The test is therefore for 0 or more. The box shows 0 in place of the stored -1.
    const int32_t centsBelow = property("RandomizePriceCentsBelow").GetInt();
    c.SetChecked(kRandomizePrice, centsBelow >= 0);
    c.SetNumber(kRandomizeCents, centsBelow >= 0 ? centsBelow : 0);
    c.SetChecked(kStayWithinBidAsk, centsBelow >= 0 && yes("StayWithinBidAsk"));
  }

  // These values come after the price part on purpose. OnMarketChoice sets the same boxes to 0 and
  // unticks all three actions, so filling them earlier would lose the stored values of a market
  // template.
  c.SetNumber(kConvertFrom, property("Convert2MktOrCxl_From").GetInt());
  c.SetNumber(kConvertTo, property("Convert2MktOrCxl_To").GetInt());
  c.SetNumber(kTooFarCents, property("Convert2MktOrCxl_TooFarAway_cents").GetInt());
  // If both flags are stored, cancelling wins over changing to market. With neither, Do nothing is
  // ticked, so exactly one of the three radios is on.
  const int action = yes("Convert2MktOrCxl_CXL")   ? kCancelOrder
                     : yes("Convert2MktOrCxl_MKT") ? kChangeToMarket
                                                   : kDoNothing;
  for (const int id : {kDoNothing, kChangeToMarket, kCancelOrder})
    c.SetChecked(id, id == action);
  const int32_t waitLow = property("ReloadAfterDelay_Low").GetInt();
  const int32_t waitHigh = property("ReloadAfterDelay_High").GetInt();
  c.SetNumber(kWaitLow, waitLow);
  c.SetNumber(kWaitHigh, waitHigh);
  // There is no stored flag for waiting. The box is ticked when either end of the range is above
  // 0, and WriteTemplate stores two zeros when it is not ticked.
  c.SetChecked(kWait, waitLow > 0 || waitHigh > 0);
  if (!t.GetDestination().empty())
    s.SetText(kDestination, t.GetDestination());
  if (!property("Destinations4RemovingLiquidity").Value.empty())
    s.SetText(kRemoveLiquidity, property("Destinations4RemovingLiquidity").Value);
  c.SetChecked(kUseOddLots, yes("UseOddLotSizes"));
  // Only a delta of 1 or more counts as set. With 0 the box stays empty and unticked, and does not
  // print a 0.
  const int32_t delta = property("VolumeIncrementToIgnore").GetInt();
  c.SetChecked(kIgnoreDelta, delta >= 1);
  s.SetText(kIgnoreDeltaText, delta >= 1 ? std::to_string(delta) : "");
}

// Clears and then disables every setting that makes sense only for an order with a price. Clearing
// matters as well as disabling, because WriteTemplate reads the controls without asking whether
// they are enabled.
void CStrategyVwap::OnMarketChoice() {
  using namespace vwapctl;
  VwapSettingControls &c = m_controls;
  for (const int id : {kChangeToMarket, kCancelOrder, kDoNothing})
    c.SetChecked(id, false);
  for (const int id : {kConvertFrom, kConvertTo, kTooFarCents, kCents, kPercent})
    c.SetNumber(id, 0);
  for (const int id : {kPriceLast, kPriceMid, kPriceBid, kPriceOffer, kMore, kLess})
    c.SetChecked(id, false);
  c.SetChecked(kDynamicAggressiveness, false);
  // Setting the check box does not by itself update the boxes that depend on it here, so its
  // handler is called right after.
  c.OnDynamicAggressiveness();
  c.SetChecked(kRandomizePrice, false);
  c.SetNumber(kRandomizeCents, 0);
  c.SetChecked(kStayWithinBidAsk, false);
  for (const int id : {kChangeToMarket, kCancelOrder, kDoNothing, kConvertFrom, kConvertTo, kTooFarCents, kPriceLast,
                       kPriceMid, kPriceBid, kPriceOffer, kMore, kLess, kCents, kPercent, kDynamicAggressiveness,
                       kRandomizePrice, kRandomizeCents, kStayWithinBidAsk})
    Surface().Enable(id, false);
}

// Enables the same controls that OnMarketChoice disables, and the two lists have to stay equal, or
// a control would remain locked after switching back. It brings no old values back: what
// OnMarketChoice cleared stays cleared until it is filled again.
void CStrategyVwap::OnMarketBasedChoice() {
  using namespace vwapctl;
  for (const int id : {kChangeToMarket, kCancelOrder, kDoNothing, kConvertFrom, kConvertTo, kTooFarCents, kPriceLast,
                       kPriceMid, kPriceBid, kPriceOffer, kMore, kLess, kCents, kPercent, kDynamicAggressiveness,
                       kRandomizePrice, kRandomizeCents, kStayWithinBidAsk})
    Surface().Enable(id, true);
}

// Serves both the Clear Screen button and the opening of the dialog. It changes controls only. The
// template keeps its stored values until a save writes the cleared ones over them.
void CStrategyVwap::OnClearScreen() {
  using namespace vwapctl;
  plat::ControlSurface &s = Surface();
  VwapSettingControls &c = m_controls;
  // The typed name is cleared only while there is no template. With one, clearing the settings
  // leaves the name in place, so a save still goes to that name.
  if (!m_template)
    s.SetText(kName, "");
  s.SetText(kDescription, "");
  m_marketOnOpen.SetValue(0);
  m_marketOnClose.SetValue(0);
  for (const int id : {kMatchMode, kParticipationMode, kTimeSlice, kTrackList, kSizes, kRandomizeQuantity,
                       kIgnoreManualSlaves, kIgnoreOutsideLimit, kStartChecked, kFinishChecked, kDurationChecked})
    c.SetChecked(id, false);
  c.SetNumber(kPercentGoAlong, 0);
  c.SetNumber(kMinDurationMinutes, 0);
  // The usual minimum of 100 shares is offered in advance, but it counts only when the sizes box
  // is ticked.
  c.SetNumber(kQuantityMinimum, 100);
  c.SetNumber(kQuantityMaximum, 0);
  // A null time empties the picker, which is different from showing midnight.
  s.SetDateTime(kStartTime, nullptr);
  s.SetDateTime(kFinishTime, nullptr);
  for (const int id : {kDurationMinutes, kPercentMaxShow, kSharesMaxShow})
    c.SetNumber(id, 0);
  s.SetText(kMaxShowForSlaves, "");
  s.SetText(kMinQuantityForSlaves, "");
  // The cast turns kPriceMarketBased into an int, so the braced list has a single element type
  // that the loop can deduce.
  for (const int id :
       {vwapctl::kPriceMarket, int(kPriceMarketBased), kPriceLast, kPriceOffer, kPriceBid, kPriceMid, kMore, kLess})
    c.SetChecked(id, false);
  c.SetNumber(kCents, 0);
  c.SetNumber(kPercent, 0);
  c.SetChecked(kWait, false);
  for (const int id : {kConvertFrom, kConvertTo, kTooFarCents, kWaitLow, kWaitHigh})
    c.SetNumber(id, 0);
  c.SetChecked(kChangeToMarket, false);
  c.SetChecked(kCancelOrder, false);
  // Do nothing is the resting choice for unexecuted orders, so one radio of that group is on after
  // clearing.
  c.SetChecked(kDoNothing, true);
  c.SetChecked(kRandomizePrice, false);
  c.SetNumber(kRandomizeCents, 0);
  c.SetChecked(kStayWithinBidAsk, false);
  s.SetText(kDestination, "");
  s.SetText(kRemoveLiquidity, "");
  c.SetChecked(kUseOddLots, false);
  c.SetChecked(kIgnoreDelta, false);
  s.SetText(kIgnoreDeltaText, "");
  UpdateBalanceText();
}

// Puts the part left for the strategy into the group caption. Shares of 2.50 and 3.75 count as 2
// and 3, so the caption says 95. When nothing is left, the caption keeps its last positive number.
void CStrategyVwap::UpdateBalanceText() {
  // The share boxes can call for an update while the dialog has no surface, and there is no
  // caption to write then.
  if (!HasSurface())
    return;
  const int32_t balance =
      100 - VwapEdBalancePart(m_marketOnOpen.GetValue()) - VwapEdBalancePart(m_marketOnClose.GetValue());
  if (balance > 0)
    Surface().SetText(kBalanceGroup, fmt::sprintf(kBalanceFormat, balance));
}

std::string CStrategyVwap::AuthorStamp() { return m_view.BranchCode() + "_" + m_view.TraderId(); }

// The message is modal, so the focus moves to the control at fault only after the user has closed
// it, ready for the correction.
void CStrategyVwap::Refuse(const VwapRefusal &refusal) {
  MessageBox(refusal.message, kVwapEdBoxTitle, plat::kMbOk);
  Surface().SetFocus(refusal.control);
}

// Checks the entries from the name to the settings and stops at the first refusal, so the user
// sees one message at a time. It writes to the controls but not to the template. OnSaveStrategy
// relies on it: WriteTemplate and Whole expect numbers that have passed here.
bool CStrategyVwap::ValidateInput() {
  plat::ControlSurface &s = Surface();
  const std::string name = VwapEdTrimUpper(s.GetText(kName));
  // The trimmed, upper-case name goes back into the box because OnSaveStrategy reads the box
  // again. The name that was checked is then the name that is stored.
  s.SetText(kName, name);
  if (name.empty()) {
    Refuse({vwaptext::kEnterFileName, kName});
    return false;
  }
  const std::optional<std::string> stored = VwapEdStoredName(name);
  if (!stored) {
    Refuse({vwaptext::kNameRule, kName});
    return false;
  }
  // Names compare as they are stored: two typed names that store alike
  // would write one file.
  StrategyTemplateManager *manager = m_view.TemplateManager();
  const StrategyTemplate *other = manager ? manager->FindTemplate(*stored) : nullptr;
  // Finding the edited template itself is no clash, so it can be saved under its own name. A copy
  // is not with the manager yet, so the name of its source counts as taken.
  if (other && other != m_template) {
    Refuse({vwaptext::kNameTaken, kName});
    return false;
  }
  const std::string description = s.GetText(kDescription);
  if (description.find_first_of("<>") != std::string::npos) {
    Refuse({vwaptext::kDescriptionAngles, kDescription});
    return false;
  }
  // Exactly 100 percent passes: 60 and 40 are accepted, 60 and 41 are refused.
  if (m_marketOnClose.GetValue() + m_marketOnOpen.GetValue() > 100) {
    Refuse({vwaptext::kTotalPercent, kMarketOnOpen});
    return false;
  }
  VwapSettingEntries entries = m_controls.Read();
  entries.priceMarketBased = m_controls.Checked(kPriceMarketBased);
  // The check may adjust the rate in the entries. The old value is kept to notice that, and the
  // box is brought up to date even when the check refuses, so the screen shows the number that was
  // judged.
  const double rateBefore = entries.rateAsMarketPercent;
  const std::optional<VwapRefusal> refusal =
      CheckVwapEditorSettings(entries, m_view.SingleOrderLimit(), m_view.CheckClock());
  if (entries.rateAsMarketPercent != rateBefore)
    m_controls.SetNumber(vwapctl::kRateAsMarketPercent, entries.rateAsMarketPercent);
  if (refusal) {
    Refuse(*refusal);
    return false;
  }
  return true;
}

// Reads a box as a whole number for WriteTemplate. A number that does not convert gives 0, so
// callers depend on ValidateInput having run first.
int32_t CStrategyVwap::Whole(int id) {
  // The checks refused every number that does not fit.
  const dov::NumberOr<int32_t> whole = VwapWholeOfBox(m_controls.Number(id), "VWAP setting");
  return whole ? *whole : 0;
}

// Moves the controls into the template's properties and saves nothing itself. Most settings that
// are switched off are written as their off value and not skipped, because an old number left
// behind would switch them on again when ShowTemplate reads it.
void CStrategyVwap::WriteTemplate(StrategyTemplate &t) {
  using namespace vwapctl;
  plat::ControlSurface &s = Surface();
  VwapSettingControls &c = m_controls;
  auto yesNo = [&t, &c](const char *key, int box) { t.SetYesNoProperty(key, c.Checked(box)); };
  const char *rateKey = "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent";
  const char *rangeKey = "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent";

  t.SetDoubleProperty("PercentMarketOnOpen", m_marketOnOpen.GetValue());
  t.SetDoubleProperty("PercentMarketOnClose", m_marketOnClose.GetValue());
  const bool participation = c.Checked(kParticipationMode);
  const bool match = c.Checked(kMatchMode);
  // The 0 for the other modes is essential: ShowTemplate tests this percentage first, and a
  // leftover value would show the template as participation whatever mode was saved.
  const double goAlong = participation ? c.Number(kPercentGoAlong) : 0;
  t.SetDoubleProperty("PercentGoAlong", goAlong);
  t.SetIntProperty("MinDurationMinutes", participation ? Whole(kMinDurationMinutes) : 0);
  yesNo("TimeSlice", kTimeSlice);
  yesNo("TrackLizt", kTrackList);
  t.SetDoubleProperty("MaxPercentOfMarketVolume", match ? c.Number(kMaxPercentOfMarketVolume) : 0);
  // Two modes share the same two properties but mean different things by the rate. Participation
  // converts its percentage of the market into a relative change, while matching stores the typed
  // number as it is.
  if (participation) {
    t.SetDoubleProperty(rateKey, VwapRateChangeOfMarketPercent(c.Number(kRateAsMarketPercent), goAlong));
    t.SetDoubleProperty(rangeKey, c.Number(kPriceRangeParticipation));
  } else if (match) {
    t.SetDoubleProperty(rateKey, c.Number(kRateChangeMatch));
    t.SetDoubleProperty(rangeKey, c.Number(kPriceRangeMatch));
  }
  if (c.Checked(kSizes)) {
    const int32_t minimum = Whole(kQuantityMinimum);
    const int32_t maximum = Whole(kQuantityMaximum);
    t.SetIntProperty("QuantityMinimum", minimum);
    // A maximum of 0 means that only one size was given, so 100 and 0 are stored as 100 and 100.
    t.SetIntProperty("QuantityMaximum", maximum == 0 ? minimum : maximum);
  } else {
    t.SetIntProperty("QuantityMinimum", 0);
    t.SetIntProperty("QuantityMaximum", 0);
  }
  yesNo("RandomizeQuantity", kRandomizeQuantity);
  yesNo("IgnoreManualSlaves", kIgnoreManualSlaves);
  yesNo("IgnoreQuantityOutsideLimitPrice", kIgnoreOutsideLimit);
  for (const auto &[key, box, picker] : {std::tuple{"StartTimeMinimum_HHMMSS", kStartChecked, kStartTime},
                                         std::tuple{"FinishTimeMaximum_HHMMSS", kFinishChecked, kFinishTime}}) {
    const std::optional<int32_t> time = c.Time(picker);
    // A time is stored only if the box is ticked and the picker holds one. 35100 seconds become
    // 94500, and 0 stands for no time.
    t.SetIntProperty(key, c.Checked(box) && time ? VwapHhmmssOfSeconds(*time) : 0);
  }
  t.SetDoubleProperty("DurationMinutes", c.Checked(kDurationChecked) ? c.Number(kDurationMinutes) : 0);
  t.SetDoubleProperty("PercentMaxShow", c.Number(kPercentMaxShow));
  t.SetIntProperty("SharesMaxShow", Whole(kSharesMaxShow));
  // The checks refused a text that is no whole number of shares.
  const auto childShow = VwapTypedShares(s.GetText(kMaxShowForSlaves), "max show quantity on child orders");
  // The outer result tells whether the text could be read and the inner one whether anything was
  // typed. An empty box stores 0 and no hidden flag, a typed 0 stores 0 with the flag, and 500
  // stores 500 without it.
  const std::optional<int32_t> show = childShow ? *childShow : std::nullopt;
  t.SetIntProperty("MaxShowForSlaves", show.value_or(0));
  t.SetYesNoProperty("HiddenOrder", show && *show == 0);
  const auto childFill = VwapTypedShares(s.GetText(kMinQuantityForSlaves), "minimum fill quantity on child orders");
  t.SetIntProperty("MinQuantityForSlaves", childFill && *childFill ? **childFill : 0);
  t.SetIntProperty("Price_Mkt_Based_or_Pegged", c.Checked(kPriceMarket) ? 0 : 1);
  for (const auto &[radio, value] : kVwapEdPriceRadios)
    if (c.Checked(radio))
      t.SetIntProperty("Price_BidAskLastMid", value);
  const bool more = c.Checked(kMore), less = c.Checked(kLess);
  // More wins if both boxes are ticked. With neither, the letter is empty and the cents and
  // percentage below are stored as 0.
  t.SetTextProperty("Price_MoreOrLessAgressive", more ? "M" : less ? "L" : "");
  t.SetDoubleProperty("Price_MoreOrLessAgressive_Cents", more || less ? c.Number(kCents) : 0);
  t.SetDoubleProperty("Price_MoreOrLessAgressive_Percent", more || less ? c.Number(kPercent) : 0);
  const bool dynamic = c.Checked(kDynamicAggressiveness);
  yesNo("DynamicAggressivenessAdjustment", kDynamicAggressiveness);
  const int32_t weight = Whole(kWeight);
  // The weight is 0 while the adjustment is off. When it is on, a weight outside 1 to 10, such as
  // 0 or 12, is stored as 5.
  t.SetIntProperty("DynamicAggressivenessWeight", !dynamic ? 0 : weight < 1 || weight > 10 ? 5 : weight);
  t.SetDoubleProperty("AggressivenessAdjustment_PriceIncrement", dynamic ? c.Number(kIncrement) : 1);
  yesNo("AvoidRemovingLiquidity", kAvoidLiquidity);
  if (c.Checked(kAvoidLiquidity))
    if (const std::optional<int32_t> until = c.Time(kAvoidUntil))
      t.SetIntProperty("AvoidRemovingLiquidityUntil_HHMMSS", VwapHhmmssOfSeconds(*until));
  const bool randomize = c.Checked(kRandomizePrice);
  const int32_t centsBelow = Whole(kRandomizeCents);
  // Off is stored as -1 because 0 cents is a valid choice. A negative entry with the box ticked
  // becomes 0, so it cannot be read back as off.
  t.SetIntProperty("RandomizePriceCentsBelow", randomize ? (centsBelow < 0 ? 0 : centsBelow) : -1);
  t.SetYesNoProperty("StayWithinBidAsk", randomize && c.Checked(kStayWithinBidAsk));
  const bool toMarket = c.Checked(kChangeToMarket), cancel = c.Checked(kCancelOrder);
  // The time range and the distance have a meaning only together with an action, so with Do
  // nothing all three are stored as 0.
  t.SetIntProperty("Convert2MktOrCxl_From", toMarket || cancel ? Whole(kConvertFrom) : 0);
  t.SetIntProperty("Convert2MktOrCxl_To", toMarket || cancel ? Whole(kConvertTo) : 0);
  t.SetIntProperty("Convert2MktOrCxl_TooFarAway_cents", toMarket || cancel ? Whole(kTooFarCents) : 0);
  t.SetYesNoProperty("Convert2MktOrCxl_MKT", toMarket);
  t.SetYesNoProperty("Convert2MktOrCxl_CXL", cancel);
  const bool wait = c.Checked(kWait);
  t.SetIntProperty("ReloadAfterDelay_Low", wait ? Whole(kWaitLow) : 0);
  t.SetIntProperty("ReloadAfterDelay_High", wait ? Whole(kWaitHigh) : 0);
  t.SetDestination(s.GetText(kDestination));
  t.SetTextProperty("Destinations4RemovingLiquidity", s.GetText(kRemoveLiquidity));
  yesNo("UseOddLotSizes", kUseOddLots);
  int32_t delta = 0;
  if (c.Checked(kIgnoreDelta)) {
    const auto read = VwapTypedShares(s.GetText(kIgnoreDeltaText), "volume delta to ignore");
    // The delta counts only if the box is ticked, the text can be read and it is at least 1.
    // Everything else stores 0, which shows as unticked next time.
    delta = read && *read && **read >= 1 ? **read : 0;
  }
  t.SetIntProperty("VolumeIncrementToIgnore", delta);
}

// Checks, fills, stores and only then closes. Each failure returns early and leaves the dialog
// open with the entries in place, so the user can correct them and save again.
void CStrategyVwap::OnSaveStrategy() {
  const std::string stamp = AuthorStamp();
  if (m_template && !m_template->GetAuthoredBy().empty() && m_template->GetAuthoredBy() != stamp)
    m_template->SetAuthoredBy(stamp);
  if (!ValidateInput())
    return;
  StrategyTemplateManager *manager = m_view.TemplateManager();
  if (!manager) {
    MessageBox(vwaptext::kNotSaved, kVwapEdBoxTitle, plat::kMbOk | plat::kMbIconError);
    return;
  }
  // A new template is made only after the checks have passed, so a refused save leaves none
  // behind. A copy already has its object from EditCopy and skips this step.
  if (!m_template) {
    m_owned = std::make_unique<StrategyTemplate_VWAP>(manager);
    m_owned->SetAuthoredBy(stamp);
    m_template = m_owned.get();
  }
  StrategyTemplate &t = *m_template;
  // The old name has to be read before SetName replaces it, because it decides below whether a
  // file must be removed.
  const std::string oldName = t.GetName();
  plat::ControlSurface &s = Surface();
  // The checks accepted the name, so the setter takes it.
  t.SetName(s.GetText(kName));
  t.SetDescription(s.GetText(kDescription));
  WriteTemplate(t);
  // Hands a new or copied template to the manager. The code goes on using it through t, so the
  // manager must keep this very object. m_owned is empty afterwards, so a second try after a
  // failed save does not add it twice.
  if (m_owned)
    manager->AddTemplate(std::move(m_owned));
  // A result of -1 means the file was not written. Returning here keeps the file of the old name,
  // which is removed only after the new one has been stored.
  if (manager->SaveTemplate(t) == -1) {
    MessageBox(vwaptext::kNotSaved, kVwapEdBoxTitle, plat::kMbOk | plat::kMbIconError);
    return;
  }
  // The file of the old name goes only when it is another file than the one
  // just written.
  if (!oldName.empty() && oldName != t.GetName()) {
    // A throwaway template carries the old name to the manager, since t already has the new one.
    // The name is put straight into the property, without passing through the name setter.
    StrategyTemplate old(manager);
    old.m_Properties.GetProperty("$$Name").Value = oldName;
    manager->RemoveAndDeleteFile(old, nullptr);
  }
  EndDialog(plat::kIdOk);
}

// ---- the kind

namespace {

// Opens the editor for one request. An empty name starts a new template, and a given name must
// belong to a VWAP template, or nothing opens. After a save the answer carries the name as stored,
// which may differ from what was typed.
WindowAnswer<std::string> RunVwapTemplateEditor(WindowContext &context, const StrategyEditorRequest &request) {
  // The view is used without a null check because the registration below lists it as needed for
  // this kind.
  VwapTemplateEditorView &view = *context.Find<VwapTemplateEditorView>();
  StrategyTemplateManager *manager = view.TemplateManager();
  StrategyTemplate *existing = nullptr;
  if (!request.name.empty()) {
    existing = manager ? manager->FindTemplate(request.name) : nullptr;
    // Another kind's template is not this editor's to change.
    if (!existing || existing->GetClassName() != "VWAP") {
      BugOutLog(1, kVwapEdSource, __LINE__, "CStrategyVwap: no VWAP template named '%s'", request.name.c_str());
      return {};
    }
  }
  // The route view is optional, so a null pointer is passed on when the context has none and the
  // dialog leaves the route list unfilled.
  CStrategyVwap dialog(context.services, view, context.Find<VwapRouteView>(), existing);
  // A copy takes the place of any template found by name, so the dialog then edits the copy and
  // leaves the found one alone.
  if (request.copy)
    dialog.EditCopy(*request.copy);
  const int code = dialog.DoModal(context.owner);
  WindowAnswer<std::string> result{.opened = true, .code = code};
  // Only a save ends the dialog with this code, so a cancelled dialog answers as opened but sets
  // no name.
  if (code == plat::kIdOk && dialog.EditedTemplate())
    result.output = dialog.EditedTemplate()->GetName();
  return result;
}

} // namespace

// The list of needed views has to match what RunVwapTemplateEditor uses without checking. The
// route view is left out because the editor works without it.
void RegisterVwapTemplateEditor(WindowKinds &kinds) {
  kinds.Add(kVwapTemplateEditorKind, {.open = &RunVwapTemplateEditor, .needs = NeedsViews<VwapTemplateEditorView>()});
}

} // namespace qel
