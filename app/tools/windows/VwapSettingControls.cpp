/*
 * Holds the rules behind the VWAP setting boxes: it reads them into a VwapSettingEntries, checks
 * those entries, and keeps dependent controls in step with each other. The small checks each
 * return the first refusal they meet, a message with the control to focus, or nothing.
 * CheckVwapEditorSettings and CheckVwapAdjustSettings chain them in the order of their window. On
 * the control side the edits are created in the constructor, bound by Attach and formatted by
 * SetUpBoxes; the On... methods then react to clicks and focus changes, and Read collects the
 * result.
 */
#include "app/tools/windows/VwapSettingControls.h"

#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr int32_t kVwapCtlSecondsPerDay = 86400;
constexpr const char *kVwapCtlCaption = "QEL";

// The boxes that are quantity edits; 2562 is the one float edit.
constexpr int kVwapCtlEdits[] = {
    vwapctl::kMaxPercentOfMarketVolume,
    vwapctl::kPercentGoAlong,
    vwapctl::kMinDurationMinutes,
    vwapctl::kQuantityMinimum,
    vwapctl::kQuantityMaximum,
    vwapctl::kRateAsMarketPercent,
    vwapctl::kPriceRangeParticipation,
    vwapctl::kRateChangeMatch,
    vwapctl::kPriceRangeMatch,
    vwapctl::kCents,
    vwapctl::kPercent,
    vwapctl::kWeight,
    vwapctl::kIncrement,
    vwapctl::kRandomizeCents,
    vwapctl::kConvertFrom,
    vwapctl::kConvertTo,
    vwapctl::kTooFarCents,
    vwapctl::kWaitLow,
    vwapctl::kWaitHigh,
    vwapctl::kPercentMaxShow,
    vwapctl::kSharesMaxShow,
};

// A text of nothing but blanks gives an empty string; past that test there is a last non-blank
// character, so the length below is well defined.
std::string VwapCtlTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<VwapRefusal> VwapCtlRefuse(const char *message, int control) { return VwapRefusal{message, control}; }

} // namespace

// ---- clocks and times

int32_t VwapLocalToNewYorkOffset(const VwapCheckClock &clock) {
  // Both clocks are seconds of a day, so across midnight the plain difference is off by a day. New
  // York 23:30 (84600) against local 00:30 (1800) gives 82800, which is folded to -3600: the
  // computer runs one hour ahead.
  int32_t offset = clock.newYorkSeconds - clock.localSeconds;
  if (offset > kVwapCtlSecondsPerDay / 2)
    offset -= kVwapCtlSecondsPerDay;
  else if (offset <= -kVwapCtlSecondsPerDay / 2)
    offset += kVwapCtlSecondsPerDay;
  return offset;
}

// The result is not wrapped into one day. With an offset of -18000, local 14:30 (52200) becomes
// 34200, or 9:30, while local 01:00 (3600) becomes -14400 and so still compares as earlier than
// the market's opening.
int32_t VwapLocalTimeInNewYork(int32_t localSecondsOfDay, const VwapCheckClock &clock) {
  return localSecondsOfDay + VwapLocalToNewYorkOffset(clock);
}

// ---- reading the boxes

dov::NumberOr<int32_t> VwapWholeOfBox(double value, const char *field) {
  // Cuts toward zero, 2.9 to 2 and -2.9 to -2. The range test uses the cut value and comes before
  // the cast, because casting a NaN, an infinity or a number too large for int32_t is undefined.
  const double cut = std::trunc(value);
  if (!std::isfinite(cut) || cut < std::numeric_limits<int32_t>::min() || cut > std::numeric_limits<int32_t>::max())
    return dov::NumberError{field, dov::FormatPriceText(value), dov::NumberFault::kOutOfRange};
  return dov::NumberOr<int32_t>(static_cast<int32_t>(cut), 0);
}

// Has three outcomes: an error for text that doesn't read, an empty optional for a blank box, and
// a number. Callers need blank and 0 apart, so they must test the result first and the optional
// inside it second.
dov::NumberOr<std::optional<int32_t>> VwapTypedShares(const std::string &text, const char *field) {
  const std::string trimmed = VwapCtlTrim(text);
  if (trimmed.empty())
    return dov::NumberOr<std::optional<int32_t>>(std::nullopt, 0);
  const dov::NumberOr<int32_t> read = dov::ReadQuantity32(trimmed, field);
  if (!read)
    return read.error();
  return dov::NumberOr<std::optional<int32_t>>(*read, read.used());
}

int32_t VwapRandomizeCentsWhole(double value) {
  std::string text = dov::FormatPriceText(value);
  // Cuts at the decimal point instead of rounding, so 3.75 cents counts as 3. Text without a point
  // is kept whole, and text that doesn't read as a number gives 0, which CheckVwapRandomizedPrice
  // refuses.
  text = text.substr(0, text.find('.'));
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, "randomized price cents");
  return read ? *read : 0;
}

// ---- the checks

std::optional<VwapRefusal> CheckVwapBalance(VwapSettingEntries &e) {
  using namespace vwaptext;
  if (!e.matchMode && !e.participationMode && !e.timeSlice && !e.trackList)
    return VwapCtlRefuse(kSelectBalance, vwapctl::kMatchMode);
  // 0 is accepted here, unlike the go-along percent below, which must be above 0.
  if (e.matchMode && (e.maxPercentOfMarketVolume < 0 || e.maxPercentOfMarketVolume > 100))
    return VwapCtlRefuse(kMatchPercentRange, vwapctl::kMaxPercentOfMarketVolume);
  if (e.participationMode) {
    if (e.percentGoAlong <= 0)
      return VwapCtlRefuse(kEnterGoAlong, vwapctl::kPercentGoAlong);
    if (e.percentGoAlong > 100)
      return VwapCtlRefuse(kPercentAbove100, vwapctl::kPercentGoAlong);
    // Writes into the caller's entries, which is why this check takes them by non-const reference.
    // It has to come before the comparison below: with go-along 10 and both boxes empty the rate
    // becomes 10 and passes, where 0 would be refused. If just the price range is filled in, the
    // rate stays 0 and is refused.
    if (e.rateAsMarketPercent == 0 && e.priceRangeParticipation == 0)
      e.rateAsMarketPercent = e.percentGoAlong;
    if (e.percentGoAlong > e.rateAsMarketPercent)
      return VwapCtlRefuse(kMaxBelowGoAlong, vwapctl::kRateAsMarketPercent);
  }
  return std::nullopt;
}

// Without a limit the last test is skipped; the adjust window calls it that way, the editor passes
// its single-order limit.
std::optional<VwapRefusal> CheckVwapSizes(const VwapSettingEntries &e, std::optional<int64_t> singleOrderLimit) {
  using namespace vwaptext;
  if (!e.sizes)
    return std::nullopt;
  // Comes before the minimum of 1, so an empty box without odd lots gets the odd-lot message. A
  // minimum of 50 passes with odd lots on, and 0 then falls to the next test.
  if (e.quantityMinimum < 100 && !e.useOddLots)
    return VwapCtlRefuse(kOddLotMinimum, vwapctl::kUseOddLots);
  if (e.quantityMinimum < 1)
    return VwapCtlRefuse(kMinimumShares, vwapctl::kQuantityMinimum);
  // 0 means that no maximum was entered, so it is not compared with the minimum.
  if (e.quantityMaximum != 0 && e.quantityMaximum < e.quantityMinimum)
    return VwapCtlRefuse(kMaximumShares, vwapctl::kQuantityMaximum);
  // A maximum of 0 is saved as the minimum: that is the size the limit
  // must hold for.
  const double maximum = e.quantityMaximum == 0 ? e.quantityMinimum : e.quantityMaximum;
  if (singleOrderLimit && maximum > static_cast<double>(*singleOrderLimit))
    return VwapCtlRefuse(kSingleOrderLimit, vwapctl::kQuantityMaximum);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapCompletion(const VwapSettingEntries &e, const VwapCheckClock &clock) {
  using namespace vwaptext;
  // At most two of start, finish and duration may be set together.
  if (e.startChecked && e.finishChecked && e.durationChecked)
    return VwapCtlRefuse(kTwoOfThree, vwapctl::kStartChecked);
  // The boxes hold the computer's local time, so it is moved to New York before the comparison. A
  // start exactly at the opening passes, and a box that gives no time is not checked.
  if (e.startChecked && e.startTime && VwapLocalTimeInNewYork(*e.startTime, clock) < kVwapMarketOpenSeconds)
    return VwapCtlRefuse(kStartInHours, vwapctl::kStartTime);
  if (e.finishChecked && e.finishTime && VwapLocalTimeInNewYork(*e.finishTime, clock) > kVwapMarketCloseSeconds)
    return VwapCtlRefuse(kEndInHours, vwapctl::kFinishTime);
  if (e.durationChecked && e.durationMinutes <= 0)
    return VwapCtlRefuse(kEnterMinutes, vwapctl::kDurationMinutes);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapShow(const VwapSettingEntries &e) {
  using namespace vwaptext;
  // The two limits exclude each other, but both may be 0, which asks for neither.
  if (e.percentMaxShow > 0 && e.sharesMaxShow > 0)
    return VwapCtlRefuse(kEitherShow, vwapctl::kPercentMaxShow);
  if (e.percentMaxShow > 100)
    return VwapCtlRefuse(kPercentAbove100, vwapctl::kPercentMaxShow);
  // 0 passes as "not set"; 1 to 99 is refused and 100 is the smallest size allowed.
  if (e.sharesMaxShow > 0 && e.sharesMaxShow < 100)
    return VwapCtlRefuse(kShares100, vwapctl::kSharesMaxShow);
  const auto childShow = VwapTypedShares(e.maxShowForSlaves, "max show quantity on child orders");
  if (!childShow)
    return VwapCtlRefuse(kChildShowWhole, vwapctl::kMaxShowForSlaves);
  // A blank box and a typed 0 both pass, 0 being the adjust window's way to ask for a hidden
  // order. The first test keeps the blank case from being dereferenced.
  if (*childShow && **childShow >= 1 && **childShow <= 99)
    return VwapCtlRefuse(kChildShow100, vwapctl::kMaxShowForSlaves);
  const auto childFill = VwapTypedShares(e.minQuantityForSlaves, "minimum fill quantity on child orders");
  if (!childFill)
    return VwapCtlRefuse(kChildFillWhole, vwapctl::kMinQuantityForSlaves);
  if (*childFill && **childFill >= 1 && **childFill <= 99)
    return VwapCtlRefuse(kChildFill100, vwapctl::kMinQuantityForSlaves);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapAggressive(const VwapSettingEntries &e) {
  if (!e.more && !e.less)
    return std::nullopt;
  if (e.cents == 0 && e.percent == 0)
    return VwapCtlRefuse(vwaptext::kEnterCentsOrPercent, vwapctl::kCents);
  // Together with the test above, exactly one of cents and percent must be nonzero once More or
  // Less is on.
  if (e.cents != 0 && e.percent != 0)
    return VwapCtlRefuse(vwaptext::kCentsOrPercent, vwapctl::kCents);
  return std::nullopt;
}

// The message is a parameter because the two windows word it differently. Cents are compared after
// cutting, so 0.5 counts as 0 and is refused.
std::optional<VwapRefusal> CheckVwapRandomizedPrice(const VwapSettingEntries &e, const char *text) {
  if (e.randomizePrice && VwapRandomizeCentsWhole(e.randomizeCents) < 1)
    return VwapCtlRefuse(text, vwapctl::kRandomizeCents);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapConversion(const VwapSettingEntries &e) {
  // The seconds and distance matter just for the two actions that change an order; for the others
  // leftover numbers in these boxes are not checked.
  if (e.unexecutedAction != vwapctl::kChangeToMarket && e.unexecutedAction != vwapctl::kCancelOrder)
    return std::nullopt;
  if (e.convertFrom == 0 && e.tooFarCents == 0)
    return VwapCtlRefuse(vwaptext::kConversion, vwapctl::kConvertFrom);
  // A convertTo of 0 means that no upper end was entered: 30 to 0 passes, 30 to 20 is refused, and
  // 30 to 30 passes.
  if (e.convertTo != 0 && e.convertTo < e.convertFrom)
    return VwapCtlRefuse(vwaptext::kConversionOrder, vwapctl::kConvertTo);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapWait(const VwapSettingEntries &e) {
  if (!e.wait)
    return std::nullopt;
  if (e.waitLow <= 0)
    return VwapCtlRefuse(vwaptext::kWaitMinimum, vwapctl::kWaitLow);
  if (e.waitHigh <= 0)
    return VwapCtlRefuse(vwaptext::kWaitMaximum, vwapctl::kWaitHigh);
  // Equal waits pass, which gives a fixed wait instead of a random one.
  if (e.waitHigh < e.waitLow)
    return VwapCtlRefuse(vwaptext::kWaitOrder, vwapctl::kWaitHigh);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapIgnoreDelta(const VwapSettingEntries &e) {
  if (!e.ignoreDelta)
    return std::nullopt;
  const auto delta = VwapTypedShares(e.ignoreDeltaText, "volume delta to ignore");
  // The order matters: an unreadable text, then a blank box, then a number below 1. The value is
  // dereferenced only when the first two tests have found one.
  if (!delta || !*delta || **delta < 1)
    return VwapCtlRefuse(vwaptext::kIgnoreDeltaPositive, vwapctl::kIgnoreDeltaText);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapAvoidLiquidity(const VwapSettingEntries &e) {
  if (e.avoidLiquidity && e.avoidUntil && *e.avoidUntil > kVwapMarketCloseSeconds)
    return VwapCtlRefuse(vwaptext::kAvoidBeforeEnd, vwapctl::kAvoidUntil);
  return std::nullopt;
}

// Tests the boxes whose values must fit int32_t. A fraction is no reason to refuse, since
// VwapWholeOfBox cuts it; 10000000000 shares is. The callers run this last, so an entry that
// breaks a specific rule gets that rule's message first.
std::optional<VwapRefusal> CheckVwapWholeNumbers(const VwapSettingEntries &e) {
  const std::pair<double, int> boxes[] = {
      {e.minDurationMinutes, vwapctl::kMinDurationMinutes},
      {e.quantityMinimum, vwapctl::kQuantityMinimum},
      {e.quantityMaximum, vwapctl::kQuantityMaximum},
      {e.weight, vwapctl::kWeight},
      {e.randomizeCents, vwapctl::kRandomizeCents},
      {e.convertFrom, vwapctl::kConvertFrom},
      {e.convertTo, vwapctl::kConvertTo},
      {e.tooFarCents, vwapctl::kTooFarCents},
      {e.waitLow, vwapctl::kWaitLow},
      {e.waitHigh, vwapctl::kWaitHigh},
      {e.sharesMaxShow, vwapctl::kSharesMaxShow},
  };
  for (const auto &[value, id] : boxes)
    if (!VwapWholeOfBox(value, "VWAP setting"))
      return VwapCtlRefuse(vwaptext::kNumberTooLarge, id);
  return std::nullopt;
}

std::optional<VwapRefusal> CheckVwapEditorSettings(VwapSettingEntries &e, int64_t singleOrderLimit,
                                                   const VwapCheckClock &clock) {
  std::optional<VwapRefusal> refusal;
  // Each assignment is tested as it is made and || stops at the first refusal, so the order of
  // calls decides which message the user sees. CheckVwapBalance may also fill in the rate box
  // here.
  if ((refusal = CheckVwapBalance(e)) || (refusal = CheckVwapSizes(e, singleOrderLimit)) ||
      (refusal = CheckVwapCompletion(e, clock)) || (refusal = CheckVwapShow(e)))
    return refusal;
  if (!e.priceMarket && !e.priceMarketBased)
    return VwapCtlRefuse(vwaptext::kSelectPriceBasis, vwapctl::kPriceMarket);
  // Market-based pricing needs one of the price radios as well; plain market pricing does not.
  if (e.priceMarketBased && e.priceBasis == 0)
    return VwapCtlRefuse(vwaptext::kSelectRealTimeBasis, vwapctl::kPriceLast);
  if ((refusal = CheckVwapAggressive(e)) || (refusal = CheckVwapRandomizedPrice(e, vwaptext::kRandomRangeEditor)) ||
      (refusal = CheckVwapConversion(e)) || (refusal = CheckVwapWait(e)) || (refusal = CheckVwapIgnoreDelta(e)) ||
      (refusal = CheckVwapAvoidLiquidity(e)))
    return refusal;
  return CheckVwapWholeNumbers(e);
}

std::optional<VwapRefusal> CheckVwapAdjustSettings(VwapSettingEntries &e, const VwapCheckClock &clock) {
  std::optional<VwapRefusal> refusal;
  // The same checks as the editor's, but without a single-order limit and with the waits ahead of
  // the aggressiveness.
  if ((refusal = CheckVwapBalance(e)) || (refusal = CheckVwapSizes(e, std::nullopt)) ||
      (refusal = CheckVwapCompletion(e, clock)) || (refusal = CheckVwapShow(e)) || (refusal = CheckVwapWait(e)) ||
      (refusal = CheckVwapAggressive(e)))
    return refusal;
  if (!e.priceMarket && e.priceBasis == 0)
    return VwapCtlRefuse(vwaptext::kSelectPriceBasis, vwapctl::kPriceMarket);
  // Reached with a basis of 0 only when plain market pricing is chosen, which gives no price to
  // randomize or to adjust dynamically.
  if (e.priceBasis == 0 && (e.dynamicAggressiveness || e.randomizePrice))
    return VwapCtlRefuse(vwaptext::kSelectRandomPriceType, vwapctl::kPriceLast);
  if ((refusal = CheckVwapRandomizedPrice(e, vwaptext::kRandomRangeAdjust)) || (refusal = CheckVwapConversion(e)) ||
      (refusal = CheckVwapIgnoreDelta(e)) || (refusal = CheckVwapAvoidLiquidity(e)))
    return refusal;
  return CheckVwapWholeNumbers(e);
}

// ---- texts and lists

std::string VwapRateLabelText(double rateAsMarketPercent) {
  return "% price change needed to reach " + dov::FormatPriceText(rateAsMarketPercent) + "% of market volume:";
}

std::string VwapRateChangeLabelText(double rateChangeMatch) {
  // The setting is a change against normal volume, the label a level: 50 is shown as 150.00.
  return "% price change needed to reach " + fmt::sprintf("%.2f", rateChangeMatch + 100) + " of normal volume:";
}

// Turns the stored relative change into the percentage shown: 10 percent with a change of 50 gives
// 15. VwapRateChangeOfMarketPercent is its inverse.
double VwapRateAsMarketPercent(double percentGoAlong, double rateChange) {
  return percentGoAlong * (1 + rateChange / 100);
}

double VwapRateChangeOfMarketPercent(double rateAsMarketPercent, double percentGoAlong) {
  // Written as a negation so that a NaN is caught along with 0 and negative values; the division
  // below is then well defined. For 15 against 10 the result is 50.
  if (!(percentGoAlong > 0))
    return 0;
  return (rateAsMarketPercent / percentGoAlong - 1) * 100;
}

std::optional<std::string> VwapAddDestination(const std::string &list, const std::string &route, bool noRouteAway) {
  // The starred and the plain form count as the same route: with "ARCA*;" in the list, ARCA is not
  // added a second time without the star.
  if (list.find(route + ";") != std::string::npos || list.find(route + "*;") != std::string::npos)
    return std::nullopt;
  std::string added = list;
  // The text can lack its last separator when it was typed by hand: "ARCA" plus NYSE becomes
  // "ARCA;NYSE;" rather than one run-together name.
  if (!added.empty() && added.back() != ';')
    added += ';';
  added += route + (noRouteAway ? "*;" : ";");
  return added;
}

std::vector<std::string> VwapRouteNames(const std::vector<std::string> &table, const std::string &defaultDestination) {
  std::vector<std::string> names;
  for (const std::string &name : table) {
    if (name.empty() || name.ends_with("MASTER") || name.starts_with("Ping-") || name.starts_with("Spray-"))
      continue;
    // DEFAULT is dropped just when it resolves to a name ending in MASTER, a kind the line above
    // leaves out under its own name; otherwise it stays in the list.
    if (name == "DEFAULT" && defaultDestination.ends_with("MASTER"))
      continue;
    names.push_back(name);
  }
  return names;
}

// ---- VwapSettingControls

VwapSettingControls::VwapSettingControls(plat::WindowServices &services, plat::CDialogModel &dialog)
    : m_dialog(dialog), m_durationMinutes(services), m_weightSpin(services) {
  // The edits exist from construction on, since Attach, SetUpBoxes and Read all look them up by
  // id.
  for (const int id : kVwapCtlEdits)
    m_edits.emplace(id, std::make_unique<CQuantityEdit>(services));
}

void VwapSettingControls::Attach() {
  for (auto &[id, edit] : m_edits)
    edit->Attach(m_dialog, id);
  m_durationMinutes.Attach(m_dialog, vwapctl::kDurationMinutes);
  m_weightSpin.Attach(m_dialog, vwapctl::kWeightSpin);
}

// at() throws for an id that is not in kVwapCtlEdits, so a new quantity box has to be added to
// that table before it is used here.
CQuantityEdit &VwapSettingControls::Edit(int id) { return *m_edits.at(id); }

void VwapSettingControls::SetUpBoxes() {
  using namespace vwapctl;
  for (const int id : {kPercentGoAlong, kPercentMaxShow, kCents, kPercent, kIncrement, kRateAsMarketPercent,
                       kPriceRangeParticipation, kPriceRangeMatch, kRateChangeMatch, kMaxPercentOfMarketVolume}) {
    CQuantityEdit &edit = Edit(id);
    edit.m_nDecimals = 2;
    // Setting the value to itself rewrites the text with the new number of decimals, so 10 appears
    // as 10.00.
    edit.SetValue(edit.GetValue());
  }
  for (const int id : {kMinDurationMinutes, kSharesMaxShow}) {
    Edit(id).m_nDecimals = 0;
    Edit(id).SetValue(Edit(id).GetValue());
  }
  m_durationMinutes.m_nDecimals = 1;
  m_durationMinutes.SetValue(m_durationMinutes.GetValue());
  S().SetDateTimeFormat(kStartTime, "h:mm:ss tt");
  S().SetDateTimeFormat(kFinishTime, "h:mm:ss tt");
  // The four rate boxes start out disabled; SetRateBoxes enables the pair that belongs to the
  // chosen mode.
  for (const int id : {kRateAsMarketPercent, kPriceRangeParticipation, kPriceRangeMatch, kRateChangeMatch})
    S().Enable(id, false);
}

void VwapSettingControls::FillRoutes(VwapRouteView &routes) {
  plat::ControlSurface &s = S();
  s.ResetContent(vwapctl::kRoute);
  std::vector<std::string> names = VwapRouteNames(routes.StockRouteNames(), routes.ResolveDestination("DEFAULT", true));
  // An empty name sorts before the others, so it ends up as entry 0, and selecting that entry
  // below means no route is chosen.
  names.insert(names.begin(), std::string());
  std::sort(names.begin(), names.end());
  for (const std::string &name : names)
    s.AddString(vwapctl::kRoute, name);
  s.SetCurSel(vwapctl::kRoute, 0);
  s.SetCheck(vwapctl::kNoRouteAway, plat::kBstUnchecked);
  s.Show(vwapctl::kNoRouteAway, false);
}

// The pair that is switched off is also set to 0, so Read can't pick up a number left over from
// another mode.
void VwapSettingControls::SetRateBoxes(bool participation, bool match) {
  using namespace vwapctl;
  plat::ControlSurface &s = S();
  for (const int id : {kRateAsMarketPercent, kPriceRangeParticipation}) {
    s.Enable(id, participation);
    if (!participation)
      SetNumber(id, 0);
  }
  for (const int id : {kRateChangeMatch, kPriceRangeMatch}) {
    s.Enable(id, match);
    if (!match)
      SetNumber(id, 0);
  }
}

void VwapSettingControls::OnBalanceMode(int radio, Window window) {
  using namespace vwapctl;
  plat::ControlSurface &s = S();
  const bool checked = Checked(radio);
  switch (radio) {
  case kMatchMode:
    // The editor lets the outside-limit volume be ignored in every mode but
    // this one; the adjust window only in this one.
    if (window == Window::kEditor) {
      if (checked)
        SetChecked(kIgnoreOutsideLimit, false);
      s.Enable(kIgnoreOutsideLimit, !checked);
    } else {
      if (!checked)
        SetChecked(kIgnoreOutsideLimit, false);
      s.Enable(kIgnoreOutsideLimit, checked);
    }
    SetRateBoxes(false, true);
    break;
  case kParticipationMode:
    if (!checked)
      SetChecked(kIgnoreOutsideLimit, false);
    s.Enable(kIgnoreOutsideLimit, checked);
    SetRateBoxes(true, false);
    break;
  case kTimeSlice:
  case kTrackList:
    if (checked)
      SetChecked(kIgnoreOutsideLimit, false);
    s.Enable(kIgnoreOutsideLimit, !checked);
    SetRateBoxes(false, false);
    break;
  default:
    break;
  }
}

void VwapSettingControls::OnGoAlongFocusLost() {
  using namespace vwapctl;
  // The flag stops a second entry while the boxes are being set. Outside participation mode the
  // rate box is disabled and must keep its 0.
  if (m_inGoAlong || !Checked(kParticipationMode))
    return;
  m_inGoAlong = true;
  const double goAlong = Number(kPercentGoAlong);
  if (Number(kRateAsMarketPercent) == 0 && Number(kPriceRangeParticipation) == 0)
    SetNumber(kRateAsMarketPercent, goAlong);
  // Raises the rate but doesn't lower it: go-along 12 over a rate of 10 makes it 12, while
  // go-along 8 leaves the 10. This keeps the pair acceptable to CheckVwapBalance.
  if (goAlong > Number(kRateAsMarketPercent))
    SetNumber(kRateAsMarketPercent, goAlong);
  m_inGoAlong = false;
}

void VwapSettingControls::OnRateChanged() {
  if (m_inRate)
    return;
  m_inRate = true;
  S().SetText(vwapctl::kRateLabel, VwapRateLabelText(Number(vwapctl::kRateAsMarketPercent)));
  m_inRate = false;
}

void VwapSettingControls::OnRateChangeChanged() {
  if (m_inRateChange)
    return;
  m_inRateChange = true;
  S().SetText(vwapctl::kRateChangeLabel, VwapRateChangeLabelText(Number(vwapctl::kRateChangeMatch)));
  m_inRateChange = false;
}

void VwapSettingControls::OnUnexecutedAction(int radio) {
  using namespace vwapctl;
  // A radio that was just cleared has nothing to do; without this return its call would clear the
  // one that was chosen.
  if (!Checked(radio))
    return;
  for (const int id : {kDoNothing, kChangeToMarket, kCancelOrder})
    if (id != radio)
      SetChecked(id, false);
}

void VwapSettingControls::OnRandomizePrice(std::optional<int32_t> centsBelow, bool stay, Window window) {
  using namespace vwapctl;
  if (!Checked(kRandomizePrice)) {
    SetNumber(kRandomizeCents, 0);
    SetChecked(kStayWithinBidAsk, false);
    return;
  }
  // Brings back the stored cents when there are any. Without them the editor starts from 0, while
  // the adjust window leaves the box as it is.
  if (centsBelow && *centsBelow >= 0)
    SetNumber(kRandomizeCents, *centsBelow);
  else if (window == Window::kEditor)
    SetNumber(kRandomizeCents, 0);
  // Turns the box on when the stored setting says so, but doesn't clear it otherwise; clearing
  // happens when randomizing is switched off.
  if (stay)
    SetChecked(kStayWithinBidAsk, true);
}

void VwapSettingControls::OnDynamicAggressiveness() {
  using namespace vwapctl;
  plat::ControlSurface &s = S();
  const bool on = Checked(kDynamicAggressiveness);
  if (!on)
    SetChecked(kAvoidLiquidity, false);
  for (const int id : {kAvoidLiquidity, kWeightLabel, kWeight, kWeightSpin, kIncrement})
    s.Enable(id, on);
  if (on) {
    m_weightSpin.SetRange(1, 10);
    Edit(kWeight).m_dStep = 1;
  } else {
    m_weightSpin.SetRange(0, 0);
  }
  // Puts weight and increment back to 5 and 1, or to 0, on every call, so a caller that shows
  // stored values has to set them after this one.
  SetNumber(kWeight, on ? 5 : 0);
  SetNumber(kIncrement, on ? 1 : 0);
  // Runs last because it reads the avoid-liquidity box, which may have been cleared above.
  OnAvoidLiquidity();
}

void VwapSettingControls::OnAvoidLiquidity() { S().Enable(vwapctl::kAvoidUntil, Checked(vwapctl::kAvoidLiquidity)); }

void VwapSettingControls::OnRouteChosen(VwapRouteView *routes) {
  using namespace vwapctl;
  if (!routes)
    return;
  plat::ControlSurface &s = S();
  const int picked = s.GetCurSel(kRoute);
  const std::string route = picked < 0 ? std::string() : s.GetItemText(kRoute, picked);
  // The no-route-away box is offered for exchange routes alone and starts from the user's default.
  // For other routes it is cleared as well as hidden, since AddDestination reads it even when it
  // can't be seen.
  if (!route.empty() && routes->IsExchangeRoute(routes->ResolveDestination(route, false))) {
    s.Show(kNoRouteAway, true);
    SetChecked(kNoRouteAway, routes->RouteAwayByDefault());
    return;
  }
  SetChecked(kNoRouteAway, false);
  s.Show(kNoRouteAway, false);
}

// Adds the chosen route to the text box whose id is passed in, so one method serves both
// destination lists. A route that is already there leaves the text unchanged and shows a message.
void VwapSettingControls::AddDestination(int list) {
  plat::ControlSurface &s = S();
  const int picked = s.GetCurSel(vwapctl::kRoute);
  const std::string route = picked < 0 ? std::string() : s.GetItemText(vwapctl::kRoute, picked);
  // The list's empty entry names no route: adding it would write a bare ";".
  if (route.empty())
    return;
  const std::optional<std::string> added = VwapAddDestination(s.GetText(list), route, Checked(vwapctl::kNoRouteAway));
  if (!added) {
    m_dialog.MessageBox(vwaptext::kDestinationAdded, kVwapCtlCaption, plat::kMbOk);
    return;
  }
  s.SetText(list, *added);
}

void VwapSettingControls::OnMoreLess(int box) {
  // Flips the box here and clears its partner when it goes on. Switching it off leaves the partner
  // alone, so both can be off but not both on through this method.
  const bool on = !Checked(box);
  SetChecked(box, on);
  if (on)
    SetChecked(box == vwapctl::kMore ? vwapctl::kLess : vwapctl::kMore, false);
}

// ---- values

void VwapSettingControls::SetNumber(int id, double value) {
  if (id == vwapctl::kDurationMinutes)
    m_durationMinutes.SetValue(value);
  else
    Edit(id).SetValue(value);
}

double VwapSettingControls::Number(int id) {
  return id == vwapctl::kDurationMinutes ? m_durationMinutes.GetValue() : Edit(id).GetValue();
}

void VwapSettingControls::SetChecked(int id, bool on) {
  S().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

bool VwapSettingControls::Checked(int id) const { return S().GetCheck(id) == plat::kBstChecked; }

void VwapSettingControls::SetTime(int id, std::optional<int32_t> seconds, const plat::SystemTime &date) {
  // No value is passed on as a null time, which is different from midnight, a value of 0.
  if (!seconds) {
    S().SetDateTime(id, nullptr);
    return;
  }
  plat::SystemTime time = date;
  // Splits seconds of the day into the clock fields: 36307 gives 10, 5 and 7. The date comes from
  // the caller and is kept, because the control takes a full date and time.
  time.wHour = static_cast<uint16_t>(*seconds / 3600 % 24);
  time.wMinute = static_cast<uint16_t>(*seconds / 60 % 60);
  time.wSecond = static_cast<uint16_t>(*seconds % 60);
  time.wMilliseconds = 0;
  S().SetDateTime(id, &time);
}

// The reverse of SetTime: it drops the date and gives no value when the control has no time to
// report.
std::optional<int32_t> VwapSettingControls::Time(int id) const {
  plat::SystemTime time;
  if (!S().GetDateTime(id, time))
    return std::nullopt;
  return time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
}

// Copies the boxes as they stand, without judging them; the checks do that afterwards. Times are
// read whether or not their check box is on, so the flag and the time have to be tested together.
VwapSettingEntries VwapSettingControls::Read() {
  using namespace vwapctl;
  plat::ControlSurface &s = S();
  VwapSettingEntries e;
  e.matchMode = Checked(kMatchMode);
  e.participationMode = Checked(kParticipationMode);
  e.timeSlice = Checked(kTimeSlice);
  e.trackList = Checked(kTrackList);
  e.maxPercentOfMarketVolume = Number(kMaxPercentOfMarketVolume);
  e.percentGoAlong = Number(kPercentGoAlong);
  e.minDurationMinutes = Number(kMinDurationMinutes);
  e.rateAsMarketPercent = Number(kRateAsMarketPercent);
  e.priceRangeParticipation = Number(kPriceRangeParticipation);
  e.rateChangeMatch = Number(kRateChangeMatch);
  e.priceRangeMatch = Number(kPriceRangeMatch);
  e.sizes = Checked(kSizes);
  e.quantityMinimum = Number(kQuantityMinimum);
  e.quantityMaximum = Number(kQuantityMaximum);
  e.randomizeQuantity = Checked(kRandomizeQuantity);
  e.ignoreManualSlaves = Checked(kIgnoreManualSlaves);
  e.ignoreOutsideLimit = Checked(kIgnoreOutsideLimit);
  e.startChecked = Checked(kStartChecked);
  e.startTime = Time(kStartTime);
  e.finishChecked = Checked(kFinishChecked);
  e.finishTime = Time(kFinishTime);
  e.durationChecked = Checked(kDurationChecked);
  e.durationMinutes = Number(kDurationMinutes);
  e.priceMarket = Checked(kPriceMarket);
  // The form stores the id of the checked radio. With none checked the field keeps its initial
  // value, which the checks compare with 0.
  for (const int id : {kPriceLast, kPriceOffer, kPriceBid, kPriceMid})
    if (Checked(id))
      e.priceBasis = id;
  e.more = Checked(kMore);
  e.less = Checked(kLess);
  e.cents = Number(kCents);
  e.percent = Number(kPercent);
  e.dynamicAggressiveness = Checked(kDynamicAggressiveness);
  e.weight = Number(kWeight);
  e.increment = Number(kIncrement);
  e.avoidLiquidity = Checked(kAvoidLiquidity);
  e.avoidUntil = Time(kAvoidUntil);
  e.randomizePrice = Checked(kRandomizePrice);
  e.randomizeCents = Number(kRandomizeCents);
  e.stayWithinBidAsk = Checked(kStayWithinBidAsk);
  for (const int id : {kDoNothing, kChangeToMarket, kCancelOrder})
    if (Checked(id))
      e.unexecutedAction = id;
  e.convertFrom = Number(kConvertFrom);
  e.convertTo = Number(kConvertTo);
  e.tooFarCents = Number(kTooFarCents);
  e.wait = Checked(kWait);
  e.waitLow = Number(kWaitLow);
  e.waitHigh = Number(kWaitHigh);
  e.destination = s.GetText(kDestination);
  e.removeLiquidity = s.GetText(kRemoveLiquidity);
  e.percentMaxShow = Number(kPercentMaxShow);
  e.sharesMaxShow = Number(kSharesMaxShow);
  // The child sizes are kept as text so that a blank box stays different from a typed 0;
  // VwapTypedShares reads them later.
  e.maxShowForSlaves = s.GetText(kMaxShowForSlaves);
  e.minQuantityForSlaves = s.GetText(kMinQuantityForSlaves);
  e.useOddLots = Checked(kUseOddLots);
  e.ignoreDelta = Checked(kIgnoreDelta);
  e.ignoreDeltaText = s.GetText(kIgnoreDeltaText);
  return e;
}

} // namespace qel
