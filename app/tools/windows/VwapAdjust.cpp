/*
 * Lets a trader change the settings of running VWAP strategies in one window, either for a single
 * strategy or for a group shown with its first strategy's values. Loading turns the primary's
 * settings into a form of entries and shows it; adjusting checks the form, then writes it to one
 * strategy after another and reports the changed settings by key. Strategies are held by id and
 * looked up through the view at each use, because they can end while the window is open. The view
 * in turn lists its open windows, so that it can tell them when a strategy or the view itself
 * goes.
 */
#include "app/tools/windows/VwapAdjust.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/printf.h>

#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kVwapAdjustSource = "CStrategyVwapAdjust";

// A whole-number box as its setting: the checks refused what does not fit.
int32_t VwapAdjustWhole(double value, const char *field) {
  // A value refused here becomes 0 without a message, so the form must have passed the checks
  // before it is written.
  const dov::NumberOr<int32_t> whole = VwapWholeOfBox(value, field);
  return whole ? *whole : 0;
}

// A typed quantity (3043, 3044, 4000): empty or refused (the checks let
// none through) is none.
std::optional<int32_t> VwapAdjustTyped(const std::string &text, const char *field) {
  // The result has two layers: the outer one tells whether the text could be read, the inner one
  // whether anything was typed. Both failures come out as nullopt, yet a typed 0 stays distinct
  // from an empty box, which the max show setting relies on.
  const dov::NumberOr<std::optional<int32_t>> typed = VwapTypedShares(text, field);
  return typed ? *typed : std::nullopt;
}

// Writes a setting only if it differs and then names its key to the strategy, so unchanged
// settings are not reported as adjustments. T is deduced from both the member and the value, so
// the two must have the same type: a double setting needs 0.0, as a plain 0 does not compile.
template <class T> void VwapAdjustPut(Strategy_VWAP &strategy, T &member, T value, const char *key) {
  if (member == value)
    return;
  member = value;
  strategy.SettingAdjustment(key);
}

} // namespace

// ---- The rules

VwapSettingEntries VwapAdjustShowSettings(Strategy_VWAP &primary) {
  // Builds the form from the strategy without touching any control. The strategy is not const
  // because an unusable weight or increment is corrected in it on the way.
  VwapSettingEntries f;
  const VwapFirstSettings &a = primary.m_firstSettings;
  VwapSecondSettings &b = primary.m_secondSettings;
  // Two modes share this pair of settings but show it in different boxes: participation converts
  // the rate into a percentage of the market, matching shows it as stored.
  const double rate = a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent;
  const double range = a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent;
  // The order of these tests decides the mode when several settings are present: a positive
  // go-along percentage wins over time slicing, and that over list tracking. Matching is what
  // remains, so exactly one mode is set.
  if (a.PercentGoAlong > 0) {
    f.participationMode = true;
    f.percentGoAlong = a.PercentGoAlong;
    f.minDurationMinutes = a.MinDurationMinutes;
    f.rateAsMarketPercent = VwapRateAsMarketPercent(a.PercentGoAlong, rate);
    f.priceRangeParticipation = range;
  } else if (a.TimeSlice) {
    f.timeSlice = true;
  } else if (a.TrackLizt) {
    f.trackList = true;
  } else {
    f.matchMode = true;
    f.priceRangeMatch = range;
    f.rateChangeMatch = rate;
    f.maxPercentOfMarketVolume = b.MaxPercentOfMarketVolume;
  }
  // One positive bound is enough to switch the sizes on; the other is then shown as it stands,
  // even if it is 0.
  if (a.QuantityMinimum > 0 || a.QuantityMaximum > 0) {
    f.sizes = true;
    f.quantityMinimum = a.QuantityMinimum;
    f.quantityMaximum = a.QuantityMaximum;
  }
  f.randomizeQuantity = a.RandomizeQuantity;
  f.ignoreManualSlaves = b.IgnoreManualSlaves;
  f.ignoreOutsideLimit = a.IgnoreQuantityOutsideLimitPrice;
  // A value below 1 means that no time is set. A stored 93000 stands for 09:30:00.
  if (a.StartTimeMinimum_HHMMSS >= 1) {
    f.startChecked = true;
    f.startTime = VwapSecondsOfHhmmss(a.StartTimeMinimum_HHMMSS);
  }
  if (a.FinishTimeMaximum_HHMMSS >= 1) {
    f.finishChecked = true;
    f.finishTime = VwapSecondsOfHhmmss(a.FinishTimeMaximum_HHMMSS);
  }
  if (a.DurationMinutes != 0) {
    f.durationChecked = true;
    f.durationMinutes = a.DurationMinutes;
  }
  f.percentMaxShow = a.PercentMaxShow;
  f.sharesMaxShow = a.SharesMaxShow;
  // Three states share one text box: "0" for hidden orders, a number for a limit, and empty for no
  // limit. VwapAdjustWrite reads them back by the same rule, so the two places must change
  // together.
  f.maxShowForSlaves = b.HiddenOrder             ? "0"
                       : b.MaxShowForSlaves != 0 ? fmt::sprintf("%i", b.MaxShowForSlaves)
                                                 : std::string();
  f.minQuantityForSlaves = b.MinQuantityForSlaves != 0 ? fmt::sprintf("%i", b.MinQuantityForSlaves) : std::string();
  // 0 is a market price and 1 a price based on the quote. With any other value the price entries
  // keep their defaults.
  if (a.Price_Mkt_Based_or_Pegged == 0) {
    f.priceMarket = true;
  } else if (a.Price_Mkt_Based_or_Pegged == 1) {
    // These codes must mirror the switch in VwapAdjustWrite: 0 bid, 1 offer, 2 last, 3 midpoint.
    // An unknown code leaves priceBasis as it was, so no radio is chosen for it.
    switch (a.Price_BidAskLastMid) {
    case 2:
      f.priceBasis = vwapctl::kPriceLast;
      break;
    case 1:
      f.priceBasis = vwapctl::kPriceOffer;
      break;
    case 0:
      f.priceBasis = vwapctl::kPriceBid;
      break;
    case 3:
      f.priceBasis = vwapctl::kPriceMid;
      break;
    default:
      break;
    }
    f.more = a.Price_MoreOrLessAgressive == 'M';
    f.less = a.Price_MoreOrLessAgressive == 'L';
    f.cents = a.Price_MoreOrLessAgressive_Cents;
    f.percent = a.Price_MoreOrLessAgressive_Percent;
    f.dynamicAggressiveness = a.DynamicAggressivenessAdjustment;
    if (f.dynamicAggressiveness) {
      // The opening correction: a weight or increment the engine cannot use
      // is put right in the strategy and named, so it goes out as a change.
      double &weight = b.DynamicAggressivenessWeight;
      // The usable range is 1 to 10, both included: 0 or 11 becomes 5, while 10 stays.
      if ((weight < 1 || weight > 10) && weight != 5) {
        weight = 5;
        primary.SettingAdjustment("DynamicAggressivenessWeight");
      }
      double &increment = b.AggressivenessAdjustment_PriceIncrement;
      // An increment of 0.01 or less becomes 1, while 0.02 is kept.
      if (increment <= 0.01 && increment != 1) {
        increment = 1;
        primary.SettingAdjustment("AggressivenessAdjustment_PriceIncrement");
      }
      f.weight = weight;
      f.increment = increment;
    }
    f.avoidLiquidity = a.AvoidRemovingLiquidity;
    // The remainder keeps the last six digits, which are the time of day: 1093000 would give
    // 93000, or 09:30:00.
    if (f.avoidLiquidity)
      f.avoidUntil = VwapSecondsOfHhmmss(b.AvoidRemovingLiquidityUntil_HHMMSS % 1000000);
    // Off is a negative number here, not 0: a stored 0 shows the box checked with 0 cents, and -1
    // shows it clear.
    if (a.RandomizePriceCentsBelow >= 0) {
      f.randomizePrice = true;
      f.randomizeCents = a.RandomizePriceCentsBelow;
      f.stayWithinBidAsk = a.StayWithinBidAsk;
    }
  }
  f.convertFrom = a.Convert2MktOrCxl_From;
  f.convertTo = a.Convert2MktOrCxl_To;
  // If both flags are set, cancelling wins over changing to market.
  f.unexecutedAction = a.Convert2MktOrCxl_CXL   ? vwapctl::kCancelOrder
                       : a.Convert2MktOrCxl_MKT ? vwapctl::kChangeToMarket
                                                : vwapctl::kDoNothing;
  f.tooFarCents = a.Convert2MktOrCxl_TooFarAway_cents;
  f.waitLow = a.ReloadAfterDelay_Low;
  f.waitHigh = a.ReloadAfterDelay_High;
  // There is no stored switch for the wait; either bound above 0 turns the box on.
  f.wait = a.ReloadAfterDelay_Low > 0 || a.ReloadAfterDelay_High > 0;
  f.destination = primary.m_Destination;
  f.removeLiquidity = b.Destinations4RemovingLiquidity;
  f.useOddLots = b.UseOddLotSizes;
  // A value of 0 or below, such as the templates' -1, means off and leaves the text empty.
  if (b.VolumeIncrementToIgnore > 0) {
    f.ignoreDelta = true;
    f.ignoreDeltaText = fmt::sprintf("%d", b.VolumeIncrementToIgnore);
  }
  return f;
}

// Writes the form into one strategy. A false return means that the user has been told through the
// error callback and that the caller must not go on to the next strategy. The primary is the
// group's first strategy, or null if it can no longer be found; the entries must be the ones whose
// rows fill the tracked list, because trackedEntry indexes them.
bool VwapAdjustWrite(const VwapSettingEntries &f, int trackedEntry, Strategy_VWAP &s, const Strategy_VWAP *primary,
                     const std::vector<VwapTrackedEntry> &entries, bool listWindow,
                     const std::function<void(const std::string &)> &error) {
  using namespace vwapctl;
  VwapFirstSettings &a = s.m_firstSettings;
  VwapSecondSettings &b = s.m_secondSettings;
  const bool participate = f.participationMode;

  // Leaving participation mode has to store 0 here, because VwapAdjustShowSettings takes any
  // positive percentage as that mode. This also has to come before the rate conversion below,
  // which reads the new percentage.
  VwapAdjustPut(s, a.PercentGoAlong, participate ? f.percentGoAlong : 0.0, "PercentGoAlong");
  VwapAdjustPut(s, a.MinDurationMinutes, participate ? VwapAdjustWhole(f.minDurationMinutes, "minimum duration") : 0,
                "MinDurationMinutes");
  // The rate and range are written here for participation and further down for matching. Time
  // slicing and list tracking leave both as they were.
  if (participate) {
    // The rate is converted against the primary's percentage so that a whole group gets the same
    // result. OnAdjust writes the primary first, so its percentage is already the new one when the
    // others follow.
    const double goAlong = (primary != nullptr ? *primary : s).m_firstSettings.PercentGoAlong;
    VwapAdjustPut(s, a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent,
                  VwapRateChangeOfMarketPercent(f.rateAsMarketPercent, goAlong),
                  "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
    VwapAdjustPut(s, a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent, f.priceRangeParticipation,
                  "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
  }
  VwapAdjustPut(s, a.TrackLizt, f.trackList, "TrackLizt");
  if (a.TrackLizt) {
    // The index is -1 when no entry was matched on loading, and tracking cannot be applied without
    // a list.
    if (trackedEntry < 0 || static_cast<size_t>(trackedEntry) >= entries.size()) {
      error("To apply this strategy type, please select a List that you want to Track.");
      return false;
    }
    const VwapTrackedEntry &entry = entries[static_cast<size_t>(trackedEntry)];
    BugOutLog(4, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust::%s[%s]() setText=%s",
              listWindow ? "ApplyAdjustments2" : "OnBnClickedButtonAdjust", s.m_TemplateName.c_str(),
              entry.text.c_str());
    // An entry may be only text without a list id. The group window stops here, while the single
    // window shows the message, keeps the strategy's present list and goes on with the remaining
    // settings.
    if (!entry.liztId) {
      error("Unable to assign from this List, please select a list item.");
      if (listWindow)
        return false;
    } else {
      s.SetLiztID(*entry.liztId);
    }
  } else {
    // Every other mode drops the tracked list's id.
    s.SetLiztID("");
  }
  VwapAdjustPut(s, a.TimeSlice, f.timeSlice, "TimeSlice");
  if (f.matchMode) {
    VwapAdjustPut(s, a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent, f.priceRangeMatch,
                  "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
    VwapAdjustPut(s, a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent, f.rateChangeMatch,
                  "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
    VwapAdjustPut(s, b.MaxPercentOfMarketVolume, f.maxPercentOfMarketVolume, "MaxPercentOfMarketVolume");
  } else {
    // The cap on the market volume belongs to matching alone, so the other modes reset it.
    VwapAdjustPut(s, b.MaxPercentOfMarketVolume, 0.0, "MaxPercentOfMarketVolume");
  }
  const int32_t minimum = f.sizes ? VwapAdjustWhole(f.quantityMinimum, "minimum shares") : 0;
  int32_t maximum = f.sizes ? VwapAdjustWhole(f.quantityMaximum, "maximum shares") : 0;
  // A maximum of 0 takes over the minimum: 500 and 0 are stored as 500 and 500. With the sizes
  // off, both become 0.
  if (f.sizes && maximum == 0)
    maximum = minimum;
  VwapAdjustPut(s, a.QuantityMinimum, minimum, "QuantityMinimumPerOrder");
  VwapAdjustPut(s, a.QuantityMaximum, maximum, "QuantityMaximumPerOrder");
  VwapAdjustPut(s, a.RandomizeQuantity, f.randomizeQuantity, "RandomizeQuantity");
  VwapAdjustPut(s, b.IgnoreManualSlaves, f.ignoreManualSlaves, "IgnoreManualSlaves");
  s.SetIgnoreQuantityOutsideLimitPrice(f.ignoreOutsideLimit);
  // A checked box without a time in its picker is stored as 0, the same as an unchecked one.
  VwapAdjustPut(s, a.StartTimeMinimum_HHMMSS, f.startChecked && f.startTime ? VwapHhmmssOfSeconds(*f.startTime) : 0,
                "StartTimeMinimum_HHMMSS");
  VwapAdjustPut(s, a.FinishTimeMaximum_HHMMSS, f.finishChecked && f.finishTime ? VwapHhmmssOfSeconds(*f.finishTime) : 0,
                "FinishTimeMaximum_HHMMSS");
  VwapAdjustPut(s, a.DurationMinutes, f.durationChecked ? f.durationMinutes : 0.0, "DurationMinutes");
  VwapAdjustPut(s, a.PercentMaxShow, f.percentMaxShow, "PercentMaxShow");
  VwapAdjustPut(s, a.SharesMaxShow, VwapAdjustWhole(f.sharesMaxShow, "max show shares"), "SharesMaxShow");
  // Typed " 0 " hides the children; empty shows them whole.
  const std::optional<int32_t> maxShow = VwapAdjustTyped(f.maxShowForSlaves, "max show on child");
  // One box feeds two settings. "0" gives a limit of 0 with HiddenOrder true, an empty box a limit
  // of 0 with HiddenOrder false, and "300" a limit of 300 with HiddenOrder false. An empty
  // optional does not compare equal to 0, which is what separates the first two.
  VwapAdjustPut(s, b.MaxShowForSlaves, maxShow.value_or(0), "MaxShowForSlaves");
  VwapAdjustPut(s, b.HiddenOrder, maxShow == 0, "HiddenOrder");
  VwapAdjustPut(s, b.MinQuantityForSlaves, VwapAdjustTyped(f.minQuantityForSlaves, "minimum fill on child").value_or(0),
                "MinQuantityForSlaves");
  s.SetDestination(f.destination);
  s.SetDestinations4RemovingLiquidity(f.removeLiquidity);
  VwapAdjustPut(s, a.Price_Mkt_Based_or_Pegged, f.priceMarket ? 0 : 1, "Price_Mkt_Based_or_Pegged");
  // -1 says that no price radio is chosen. It cannot be 0, because 0 is the code for the bid.
  int32_t basis = -1;
  switch (f.priceBasis) {
  case kPriceLast:
    basis = 2;
    break;
  case kPriceOffer:
    basis = 1;
    break;
  case kPriceBid:
    basis = 0;
    break;
  case kPriceMid:
    basis = 3;
    break;
  default:
    break;
  }
  // Without a chosen basis, the stored basis and its aggressiveness stay untouched.
  if (basis >= 0) {
    VwapAdjustPut(s, a.Price_BidAskLastMid, basis, "Price_BidAskLastMid");
    // If both boxes were checked, More would win; OnMoreLess keeps the clicks from getting that
    // far.
    VwapAdjustPut(s, a.Price_MoreOrLessAgressive, f.more ? 'M' : f.less ? 'L' : '\0', "Price_MoreOrLessAgressive");
    // Cents and percent have a meaning only with a direction, so without one they are reset
    // instead of being left over from earlier.
    const bool aggressive = f.more || f.less;
    VwapAdjustPut(s, a.Price_MoreOrLessAgressive_Cents, aggressive ? f.cents : 0.0, "Price_MoreOrLessAgressive_Cents");
    VwapAdjustPut(s, a.Price_MoreOrLessAgressive_Percent, aggressive ? f.percent : 0.0,
                  "Price_MoreOrLessAgressive_Percent");
  }
  VwapAdjustPut(s, a.DynamicAggressivenessAdjustment, f.dynamicAggressiveness, "DynamicAggressivenessAdjustment");
  // Off stores a weight of 0. That would be out of range with the adjustment on, but the range
  // test below applies only then.
  VwapAdjustPut(s, b.DynamicAggressivenessWeight, f.dynamicAggressiveness ? f.weight : 0.0,
                "DynamicAggressivenessWeight");
  // A weight of 12 is first stored as typed and then replaced by 5, the same default that
  // VwapAdjustShowSettings uses.
  if (f.dynamicAggressiveness && (b.DynamicAggressivenessWeight < 1 || b.DynamicAggressivenessWeight > 10))
    VwapAdjustPut(s, b.DynamicAggressivenessWeight, 5.0, "DynamicAggressivenessWeight");
  VwapAdjustPut(s, a.AvoidRemovingLiquidity, f.avoidLiquidity, "AvoidRemovingLiquidity");
  // Switching the avoidance off, or having no time in the picker, leaves the stored time in place.
  if (f.avoidLiquidity && f.avoidUntil)
    VwapAdjustPut(s, b.AvoidRemovingLiquidityUntil_HHMMSS, VwapHhmmssOfSeconds(*f.avoidUntil),
                  "AvoidRemovingLiquidityUntil_HHMMSS");
  // -1 is the stored form of off, so a checked box is held at 0 or more. A negative entry would
  // otherwise show as unchecked the next time.
  VwapAdjustPut(s, a.RandomizePriceCentsBelow,
                f.randomizePrice ? std::max(VwapRandomizeCentsWhole(f.randomizeCents), 0) : -1,
                "RandomizePrice_CentsBelow");
  VwapAdjustPut(s, a.StayWithinBidAsk, f.randomizePrice && f.stayWithinBidAsk, "StayWithinBidAsk");
  // Both flags are written whichever action is chosen, so that a switch from cancel to market does
  // not leave the two set together.
  if (f.unexecutedAction == kChangeToMarket) {
    VwapAdjustPut(s, a.Convert2MktOrCxl_MKT, true, "Convert2MktOrCxl_MKT");
    VwapAdjustPut(s, a.Convert2MktOrCxl_CXL, false, "Convert2MktOrCxl_CXL");
  } else if (f.unexecutedAction == kCancelOrder) {
    VwapAdjustPut(s, a.Convert2MktOrCxl_CXL, true, "Convert2MktOrCxl_CXL");
    VwapAdjustPut(s, a.Convert2MktOrCxl_MKT, false, "Convert2MktOrCxl_MKT");
  }
  // The time range and the cents distance belong to the two active actions. With "Do nothing", or
  // no radio chosen, all three become 0 and both flags are cleared below.
  const bool converting = f.unexecutedAction == kChangeToMarket || f.unexecutedAction == kCancelOrder;
  VwapAdjustPut(s, a.Convert2MktOrCxl_From, converting ? VwapAdjustWhole(f.convertFrom, "conversion from") : 0,
                "Convert2MktOrCxl_From");
  VwapAdjustPut(s, a.Convert2MktOrCxl_To, converting ? VwapAdjustWhole(f.convertTo, "conversion to") : 0,
                "Convert2MktOrCxl_To");
  VwapAdjustPut(s, a.Convert2MktOrCxl_TooFarAway_cents,
                converting ? VwapAdjustWhole(f.tooFarCents, "conversion cents") : 0,
                "Convert2MktOrCxl_TooFarAway_cents");
  if (!converting) {
    VwapAdjustPut(s, a.Convert2MktOrCxl_CXL, false, "Convert2MktOrCxl_CXL");
    VwapAdjustPut(s, a.Convert2MktOrCxl_MKT, false, "Convert2MktOrCxl_MKT");
  }
  // Clearing the box stores 0 for both bounds, and that is how VwapAdjustShowSettings recognises
  // that there is no wait.
  VwapAdjustPut(s, a.ReloadAfterDelay_Low, f.wait ? VwapAdjustWhole(f.waitLow, "wait low") : 0, "ReloadAfterDelay_Low");
  VwapAdjustPut(s, a.ReloadAfterDelay_High, f.wait ? VwapAdjustWhole(f.waitHigh, "wait high") : 0,
                "ReloadAfterDelay_High");
  VwapAdjustPut(s, b.UseOddLotSizes, f.useOddLots, "UseOddLotSizes");
  // With the box clear, a stored -1 gives delta 0 and nothing is written, while a stored 500 is
  // changed to 0. With 200 typed, the 200 is written over either.
  const int32_t delta = f.ignoreDelta ? VwapAdjustTyped(f.ignoreDeltaText, "ignore volume delta").value_or(0) : 0;
  // Any value below 1 is off: an unchanged "off" (the templates' -1) is no
  // change to send.
  if (delta >= 1 || b.VolumeIncrementToIgnore >= 1)
    VwapAdjustPut(s, b.VolumeIncrementToIgnore, delta < 1 ? 0 : delta, "VolumeIncrementToIgnore");
  return true;
}

// ---- CStrategyVwapAdjust

const plat::DialogTemplate &CStrategyVwapAdjust::Template() {
  // The layout is built once, on the first call, and the same object serves every window opened
  // afterwards.
  static const plat::DialogTemplate tmpl = [] {
    using namespace vwapctl;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Adjust Strategy";
    t.cx = 470;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    const uint32_t number = edit | plat::kCsRight;
    // The digits-only boxes: the kernel has no such style, the reads refuse
    // what is not a number.
    const uint32_t digits = number;
    const uint32_t shown = plat::kCsBorder | plat::kCsReadOnly | plat::kCsAutoScroll;
    const uint32_t time = plat::kCsDtTime;
    // Controls that the code never addresses carry the id -1; a label whose id is a named constant
    // can be reached. kCsGroup marks the first radio of each of the three sets: balance mode,
    // price and action for unexecuted orders. The boxes of the good price group start disabled,
    // and ShowForm enables the pair that belongs to the shown mode. The tracked list stays hidden
    // until its radio is chosen, and it must not be sorted, because its row number is used as an
    // index into m_entries.
    t.controls = {
        // The balance of the order.
        Ctl(kBalanceGroup, ControlKind::kGroup, " The balance of the order, x percent should be handled as follows:", 4,
            4, 300, 112),
        Ctl(kMatchMode, ControlKind::kRadio, "Try to match VWAP by going along for appropriate % of the", 10, 16, 200,
            10, plat::kCsGroup),
        Ctl(-1, ControlKind::kStatic, "but do not exceed", 20, 28, 60, 8),
        Ctl(kMaxPercentOfMarketVolume, ControlKind::kEdit, "", 84, 26, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume", 124, 28, 50, 8),
        Ctl(kParticipationMode, ControlKind::kRadio, "Try to be", 10, 42, 46, 10),
        Ctl(kPercentGoAlong, ControlKind::kEdit, "", 58, 40, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume, but reduce this % if otherwise", 98, 42, 150, 8),
        Ctl(-1, ControlKind::kStatic, "order would complete in less than", 20, 56, 110, 8),
        Ctl(kMinDurationMinutes, ControlKind::kEdit, "", 134, 54, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "minutes duration", 174, 56, 60, 8),
        Ctl(kTimeSlice, ControlKind::kRadio, "Distribute Evenly across Time without Regard to Market Volume", 10, 70,
            230, 10),
        Ctl(kTrackList, ControlKind::kRadio, "Distribute Based on Conditional Order / Ratio Fill Percent Complete", 10,
            84, 250, 10),
        Ctl(kTrackedList, ControlKind::kDropList, "", 20, 98, 230, 80, plat::kCsHidden | plat::kCsVScroll),
        // Sizes and completion.
        Ctl(kSizes, ControlKind::kCheck, "Send order out with sizes between ", 4, 122, 124, 10),
        Ctl(kQuantityMinimum, ControlKind::kEdit, "", 130, 120, 40, 12, digits),
        Ctl(-1, ControlKind::kStatic, "shares and ", 174, 122, 40, 8),
        Ctl(kQuantityMaximum, ControlKind::kEdit, "", 214, 120, 40, 12, digits),
        Ctl(-1, ControlKind::kStatic, "shares", 258, 122, 30, 8),
        Ctl(kRandomizeQuantity, ControlKind::kCheck, "Randomize Quantity", 4, 136, 90, 10),
        Ctl(kIgnoreManualSlaves, ControlKind::kCheck, "Ignore Manual Children", 100, 136, 100, 10, plat::kCsHidden),
        Ctl(kIgnoreOutsideLimit, ControlKind::kCheck, "Ignore Volume Outside Limit Price", 4, 150, 140, 10),
        Ctl(kStartChecked, ControlKind::kCheck, "Do not start strategy before", 4, 166, 120, 10),
        Ctl(kStartTime, ControlKind::kDateTime, "", 130, 164, 70, 12, time),
        Ctl(kFinishChecked, ControlKind::kCheck, "Try to complete strategy by", 4, 180, 120, 10),
        Ctl(kFinishTime, ControlKind::kDateTime, "", 130, 178, 70, 12, time),
        Ctl(kDurationChecked, ControlKind::kCheck, "Try to complete strategy within ", 4, 194, 120, 10),
        Ctl(kDurationMinutes, ControlKind::kEdit, "", 130, 192, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "minutes duration", 174, 194, 60, 8),
        // Destination overrides.
        Ctl(-1, ControlKind::kGroup, "Destination Overrides", 4, 210, 300, 62),
        Ctl(-1, ControlKind::kStatic, "Default:", 10, 224, 30, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 44, 222, 80, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kNoRouteAway, ControlKind::kCheck, "No Route Away", 130, 224, 70, 10, plat::kCsHidden),
        Ctl(kAddDefault, ControlKind::kButton, "Add Default", 10, 238, 60, 12),
        Ctl(kDeleteDefaults, ControlKind::kButton, "Delete A&ll", 74, 238, 50, 12),
        Ctl(kDestination, ControlKind::kEdit, "", 130, 238, 168, 12, shown),
        Ctl(kAddRemoveLiquidity, ControlKind::kButton, "Add For Remove Liquidity", 10, 254, 90, 12),
        Ctl(kDeleteRemoveLiquidity, ControlKind::kButton, "Delete A&ll", 104, 254, 40, 12),
        Ctl(-1, ControlKind::kStatic, "Remove Liquidity:", 148, 256, 60, 8),
        Ctl(kRemoveLiquidity, ControlKind::kEdit, "", 210, 254, 88, 12, shown),
        // Increase participation because of a good price.
        Ctl(-1, ControlKind::kGroup, "Increase Participation Because Of Good Price", 4, 276, 300, 74),
        Ctl(-1, ControlKind::kStatic, "Max Percent of Market volume:", 10, 290, 110, 8),
        Ctl(kRateAsMarketPercent, ControlKind::kEdit, "", 124, 288, 40, 12, number | plat::kCsDisabled),
        Ctl(kRateLabel, ControlKind::kStatic, "% price change needed to reach xx% of market volume:", 10, 304, 200, 8),
        Ctl(kPriceRangeParticipation, ControlKind::kEdit, "", 214, 302, 40, 12, number | plat::kCsDisabled),
        Ctl(kRateChangeMatch, ControlKind::kEdit, "", 10, 318, 40, 12, number | plat::kCsDisabled),
        Ctl(-1, ControlKind::kStatic, "% of additional volume, based on the normal VWAP volume", 54, 320, 200, 8),
        Ctl(kRateChangeLabel, ControlKind::kStatic, "% price change needed to reach ZZZ% of normal volume", 10, 334,
            190, 8),
        Ctl(-1, ControlKind::kStatic, "target:", 204, 334, 26, 8),
        Ctl(kPriceRangeMatch, ControlKind::kEdit, "", 232, 332, 40, 12, number | plat::kCsDisabled),
        // Prices.
        Ctl(-1, ControlKind::kGroup, " The orders should be entered at the following prices:", 310, 4, 156, 186),
        Ctl(kPriceMarket, ControlKind::kRadio, "Market", 316, 16, 60, 10, plat::kCsGroup),
        Ctl(-1, ControlKind::kGroup, " Price ", 316, 28, 144, 62),
        Ctl(kPriceLast, ControlKind::kRadio, "Last", 322, 40, 60, 10),
        Ctl(kPriceOffer, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 322, 52, 110, 10),
        Ctl(kPriceBid, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 322, 64, 110, 10),
        Ctl(kPriceMid, ControlKind::kRadio, "Midpoint", 322, 76, 60, 10),
        Ctl(-1, ControlKind::kGroup, "Aggressive", 316, 92, 144, 40),
        Ctl(kMore, ControlKind::kCheck, "More", 322, 104, 40, 10),
        Ctl(kLess, ControlKind::kCheck, "Less", 322, 116, 40, 10),
        Ctl(kCents, ControlKind::kEdit, "", 366, 102, 36, 12, digits),
        Ctl(-1, ControlKind::kStatic, "Cents", 406, 104, 30, 8),
        Ctl(kPercent, ControlKind::kEdit, "", 366, 116, 36, 12, digits),
        Ctl(-1, ControlKind::kStatic, "%", 406, 118, 10, 8),
        Ctl(kDynamicAggressiveness, ControlKind::kCheck, "Dynamic Aggressiveness Adjustment", 316, 136, 140, 10),
        Ctl(-1, ControlKind::kStatic, "Dynamically become more aggressive if our volume lags target", 316, 148, 144, 8),
        Ctl(kWeightLabel, ControlKind::kStatic, "Dynamic Aggressiveness Weight:", 316, 160, 100, 8),
        Ctl(kWeight, ControlKind::kEdit, "", 418, 158, 28, 12, digits),
        plat::UpDownCtl(kWeightSpin, kWeight, 446, 158, 10, 12, plat::kCsSetBuddyInt, 1, 10),
        Ctl(-1, ControlKind::kStatic, "Increment for adjustment (cents)", 316, 174, 100, 8),
        Ctl(kIncrement, ControlKind::kEdit, "", 418, 172, 36, 12, digits),
        Ctl(kAvoidLiquidity, ControlKind::kCheck, "Try to avoid removing liquidity until", 310, 194, 130, 10,
            plat::kCsDisabled),
        Ctl(kAvoidUntil, ControlKind::kDateTime, "", 390, 206, 70, 12, time | plat::kCsDisabled),
        Ctl(-1, ControlKind::kGroup, "Randomize Price", 310, 222, 156, 48),
        Ctl(kRandomizePrice, ControlKind::kCheck, "Randomize Price", 316, 234, 80, 10),
        Ctl(kRandomizeCents, ControlKind::kEdit, "", 316, 246, 30, 12, digits),
        Ctl(-1, ControlKind::kStatic, "cents below/above price calculated based on above settings", 350, 246, 112, 16),
        Ctl(kStayWithinBidAsk, ControlKind::kCheck, "Stay within Bid/Ask", 400, 234, 64, 10),
        Ctl(kWait, ControlKind::kCheck, "Wait a random amount of time between", 310, 274, 140, 10),
        Ctl(kWaitLow, ControlKind::kEdit, "", 316, 286, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "and", 350, 288, 14, 8),
        Ctl(kWaitHigh, ControlKind::kEdit, "", 366, 286, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "seconds to send successive orders", 400, 284, 64, 16),
        // Unexecuted orders.
        Ctl(-1, ControlKind::kGroup, "Unexecuted Orders", 310, 302, 156, 78),
        Ctl(-1, ControlKind::kStatic, "Any order not filled in a random amount of time from", 316, 312, 146, 8),
        Ctl(kConvertFrom, ControlKind::kEdit, "", 316, 322, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "to", 350, 324, 10, 8),
        Ctl(kConvertTo, ControlKind::kEdit, "", 362, 322, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "seconds, OR any order that is", 396, 320, 66, 16),
        Ctl(kTooFarCents, ControlKind::kEdit, "", 316, 338, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "cents away from  current price", 350, 340, 110, 8),
        Ctl(-1, ControlKind::kStatic, "take the following action:", 316, 352, 100, 8),
        Ctl(kDoNothing, ControlKind::kRadio, "Do nothing", 316, 362, 50, 10, plat::kCsGroup),
        Ctl(kChangeToMarket, ControlKind::kRadio, "Change price to MKT", 368, 362, 90, 10),
        Ctl(kCancelOrder, ControlKind::kRadio, "CXL order and reevaluate if new order should be entered", 316, 372, 146,
            8),
        // Showing and filling.
        Ctl(kPercentMaxShow, ControlKind::kEdit, "", 4, 354, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max % of order qty active in the market at any one time", 44, 356, 200, 8),
        Ctl(kSharesMaxShow, ControlKind::kEdit, "", 4, 368, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max shares active in the market at any one time", 44, 370, 170, 8),
        Ctl(-1, ControlKind::kStatic, "Max show quantity on child orders", 4, 384, 120, 8),
        Ctl(kMaxShowForSlaves, ControlKind::kEdit, "", 128, 382, 40, 12, digits),
        Ctl(-1, ControlKind::kStatic, "Minimum fill quantity on child orders", 4, 398, 120, 8),
        Ctl(kMinQuantityForSlaves, ControlKind::kEdit, "", 128, 396, 40, 12, digits),
        Ctl(kUseOddLots, ControlKind::kCheck, "Use odd lots for small orders", 176, 384, 120, 10),
        Ctl(kIgnoreDelta, ControlKind::kCheck, "Ignore volume delta greater than:", 176, 398, 120, 10),
        Ctl(kIgnoreDeltaText, ControlKind::kEdit, "", 296, 396, 40, 12, edit),
        Ctl(kAdjust, ControlKind::kButton, "&Adjust", 356, 392, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 412, 392, 50, 14),
    };
    // The lowest boxes start at 396 and are 12 high, so they end at 408, which leaves a margin of
    // 4.
    t.cy = 412;
    return t;
  }();
  return tmpl;
}

// Wires the controls to their rules and enters the window in the view's list. No strategy is read
// yet; that waits for OnInitDialog, when the controls exist.
CStrategyVwapAdjust::CStrategyVwapAdjust(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids,
                                         bool single)
    : CDialogModel(services, Template()), m_view(&view), m_ids(std::move(ids)), m_single(single),
      m_controls(services, *this) {
  using namespace vwapctl;
  m_controls.Attach();
  OnCommand(kAdjust, [this] { OnAdjust(); });
  // The id is captured by value, since the loop variable is gone by the time a click comes.
  for (int id : {kMatchMode, kParticipationMode, kTimeSlice, kTrackList})
    OnCommand(id, [this, id] { OnBalanceRadio(id); });
  // The go-along rule runs when the box loses the focus, while the two rate boxes below react to
  // each change of their text.
  OnCommand(
      kPercentGoAlong, [this] { m_controls.OnGoAlongFocusLost(); }, plat::kEnKillFocus);
  OnCommand(
      kRateAsMarketPercent, [this] { m_controls.OnRateChanged(); }, plat::kEnChange);
  OnCommand(
      kRateChangeMatch, [this] { m_controls.OnRateChangeChanged(); }, plat::kEnChange);
  for (int id : {kDoNothing, kChangeToMarket, kCancelOrder})
    OnCommand(id, [this, id] { m_controls.OnUnexecutedAction(id); });
  // The two remembered values are read at the click through this, not copied now: LoadFromStrategy
  // sets them only later.
  OnCommand(kRandomizePrice, [this] {
    m_controls.OnRandomizePrice(m_primaryRandomCents, m_primaryStayWithin, VwapSettingControls::Window::kAdjust);
  });
  OnCommand(kDynamicAggressiveness, [this] { m_controls.OnDynamicAggressiveness(); });
  OnCommand(kAvoidLiquidity, [this] { m_controls.OnAvoidLiquidity(); });
  OnCommand(
      kRoute, [this] { m_controls.OnRouteChosen(m_view); }, plat::kCbnSelChange);
  OnCommand(kMore, [this] { OnMoreLess(kMore); });
  OnCommand(kLess, [this] { OnMoreLess(kLess); });
  OnCommand(kAddDefault, [this] { m_controls.AddDestination(kDestination); });
  OnCommand(kAddRemoveLiquidity, [this] { m_controls.AddDestination(kRemoveLiquidity); });
  OnCommand(kDeleteDefaults, [this] { Surface().SetText(kDestination, ""); });
  OnCommand(kDeleteRemoveLiquidity, [this] { Surface().SetText(kRemoveLiquidity, ""); });
  // The view holds a plain pointer from here on. The destructor removes it, or OnViewGone if the
  // view goes first.
  view.m_openAdjustWindows.push_back(this);
}

CStrategyVwapAdjust::~CStrategyVwapAdjust() {
  // The view is null once OnViewGone has run, and the window is then already off the list.
  if (m_view != nullptr)
    std::erase(m_view->m_openAdjustWindows, this);
}

VwapAdjustView::~VwapAdjustView() {
  // OnViewGone takes the window off the very list this loop would walk, so a copy is walked.
  const std::vector<CStrategyVwapAdjust *> windows = m_openAdjustWindows;
  for (CStrategyVwapAdjust *window : windows)
    window->OnViewGone();
}

// Runs while the view is being destroyed. The link and the ids are cleared before the window is
// destroyed, so that OnDestroy finds no ids and looks nothing up in the dying view. DestroyWindow
// comes last because a self-deleting window may not survive it.
void CStrategyVwapAdjust::OnViewGone() {
  std::erase(m_view->m_openAdjustWindows, this);
  m_view = nullptr;
  m_ids.clear();
  if (HasSurface())
    DestroyWindow();
}

// Null means that the strategy has ended or the view is gone. Callers test the result, and ask
// again instead of keeping the pointer across calls that can end strategies.
Strategy_VWAP *CStrategyVwapAdjust::Find(int32_t id) {
  return m_view != nullptr ? m_view->FindVwapStrategy(id) : nullptr;
}

bool CStrategyVwapAdjust::Open(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids,
                               bool single, plat::WindowId parent) {
  // Ids without a strategy are dropped first, and the first one left becomes the primary: from 7,
  // 9 and 12 with 7 gone, the window shows the settings of 9.
  std::erase_if(ids, [&view](int32_t id) { return view.FindVwapStrategy(id) == nullptr; });
  if (ids.empty())
    return false;
  // The window deletes itself once auto delete is set, so no owner is kept. The pointer must not
  // be used after a failed Create.
  auto *window = new CStrategyVwapAdjust(services, view, std::move(ids), single);
  window->SetAutoDelete(true);
  // A failed creation deletes the window.
  if (!window->Create(parent))
    return false;
  window->ShowWindow(plat::kSwShowNormal);
  return true;
}

void CStrategyVwapAdjust::OnStrategyGone(VwapAdjustView &view, int32_t id) {
  // A closing window leaves the list: walk a copy.
  const std::vector<CStrategyVwapAdjust *> windows = view.m_openAdjustWindows;
  // Dropping a strategy can close and delete a window, so each copied pointer is looked up in the
  // live list before it is used.
  for (CStrategyVwapAdjust *window : windows)
    if (std::find(view.m_openAdjustWindows.begin(), view.m_openAdjustWindows.end(), window) !=
        view.m_openAdjustWindows.end())
      window->DropStrategy(id);
}

// Takes an ended strategy out of the window. With 4 and 8 held, the end of 8 leaves the window
// open for 4. The end of 4 closes it, because the shown values, the title and the rate conversion
// all come from the first strategy.
void CStrategyVwapAdjust::DropStrategy(int32_t id) {
  const auto found = std::find(m_ids.begin(), m_ids.end(), id);
  if (found == m_ids.end())
    return;
  // This has to be worked out before the erase, which invalidates the iterator.
  const bool primary = found == m_ids.begin();
  BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust strategy %d is gone: %s", id,
            primary ? "the window closes without writing" : "dropped from the window");
  // The id goes before the window is destroyed, so OnDestroy does not look up the strategy that
  // has just ended.
  m_ids.erase(found);
  // Closing unlinks the strategies still held; nothing is written.
  if (primary && HasSurface())
    DestroyWindow();
}

bool CStrategyVwapAdjust::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // A fault while setting up halts the primary strategy; the window opens
  // with what the set-up had done.
  std::string failure;
  // The message is copied out of the exception, whose text ends with the catch block, and the halt
  // follows after it.
  try {
    LoadFromStrategy();
    return true;
  } catch (const std::exception &error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust::OnInitDialog caused an exception");
  // If the primary cannot be found, the log entry is all that is left of the failure.
  if (Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front()))
    primary->HaltAfterException(failure.c_str());
  return true;
}

// Fills the boxes and lists first, then links the strategies to this window, and only then shows
// the primary's values. If no primary is found it stops before the linking, with the lists filled
// but no settings shown.
void CStrategyVwapAdjust::LoadFromStrategy() {
  using namespace vwapctl;
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  m_controls.SetUpBoxes();
  m_controls.FillRoutes(*m_view);
  // The entries are kept in the order of the list's rows, because VwapAdjustWrite uses the
  // selected row as an index into them. Filling the list again without refreshing m_entries would
  // assign the wrong list.
  m_entries = m_view->TrackedEntries();
  s.ResetContent(kTrackedList);
  for (const VwapTrackedEntry &entry : m_entries)
    s.AddString(kTrackedList, entry.text);
  s.Show(kTrackedList, false);

  Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
  if (primary == nullptr)
    return;
  // Each strategy carries this window's handle while the window is open, and OnDestroy sets it
  // back to 0.
  for (int32_t id : m_ids)
    if (Strategy_VWAP *strategy = Find(id))
      strategy->m_pOpenDialog = GetSafeHwnd();
  s.SetTitle(VwapAdjustTitle());
  // Remembered for the click on the randomize box, which may come long after the primary was read.
  m_primaryRandomCents = primary->m_firstSettings.RandomizePriceCentsBelow;
  m_primaryStayWithin = primary->m_firstSettings.StayWithinBidAsk;
  // This call can correct the primary's weight or increment, so the form already holds the
  // corrected values.
  const VwapSettingEntries form = VwapAdjustShowSettings(*primary);
  int trackedEntry = -1;
  if (form.trackList) {
    const std::string text = m_view->TrackedEntryTextOf(primary->m_firstSettings.m_TrackLizt_ID);
    // The tracked list is found by its text, not its id. An empty text matches nothing, and the
    // index then stays -1.
    for (size_t i = 0; i < m_entries.size() && !text.empty(); ++i)
      if (m_entries[i].text == text) {
        trackedEntry = static_cast<int>(i);
        break;
      }
  }
  ShowForm(form, trackedEntry);
}

std::string CStrategyVwapAdjust::VwapAdjustTitle() {
  // The primary is used without a null test: LoadFromStrategy calls this only after it has found
  // it.
  Strategy_VWAP *primary = Find(m_ids.front());
  if (m_single)
    return "Adjust " + primary->m_Name;
  // The group's parent orders, five at most, and the primary's template.
  std::string title = "Adjust ";
  size_t named = 0;
  for (int32_t id : m_ids) {
    Strategy_VWAP *strategy = Find(id);
    if (strategy == nullptr)
      continue;
    // The test comes before the name is added, so seven strategies give five names followed by ",
    // ...", while exactly five give no dots.
    if (named == 5) {
      title += ", ...";
      break;
    }
    MasterOrder *parent = strategy->GetMasterOrder();
    // The counter is tested before it is raised, so the first name gets no comma. A strategy
    // without a parent order appears under its own name.
    title += (named++ ? ", " : "") + (parent != nullptr ? parent->GetName() : strategy->m_Name);
  }
  return title + " using " + primary->m_TemplateName;
}

// Puts the form on the controls. The radios are set first, because the click rule run for the time
// slice and list modes reads their checked state.
void CStrategyVwapAdjust::ShowForm(const VwapSettingEntries &f, int trackedEntry) {
  using namespace vwapctl;
  plat::ControlSurface &s = Surface();
  VwapSettingControls &c = m_controls;
  c.SetChecked(kMatchMode, f.matchMode);
  c.SetChecked(kParticipationMode, f.participationMode);
  c.SetChecked(kTimeSlice, f.timeSlice);
  c.SetChecked(kTrackList, f.trackList);
  if (f.participationMode) {
    c.SetNumber(kPercentGoAlong, f.percentGoAlong);
    c.SetNumber(kMinDurationMinutes, f.minDurationMinutes);
    s.Enable(kPriceRangeParticipation, true);
    s.Enable(kRateAsMarketPercent, true);
    c.SetNumber(kRateAsMarketPercent, f.rateAsMarketPercent);
    c.SetNumber(kPriceRangeParticipation, f.priceRangeParticipation);
  } else if (f.timeSlice || f.trackList) {
    // The set-up runs these two radios' click rules, not the volume modes'.
    OnBalanceRadio(f.timeSlice ? kTimeSlice : kTrackList);
    // -1 means that no row matched the strategy's list. An adjustment in list mode is then refused
    // until the user picks one.
    s.SetCurSel(kTrackedList, trackedEntry);
  } else {
    s.Enable(kPriceRangeMatch, true);
    s.Enable(kRateChangeMatch, true);
    c.SetNumber(kPriceRangeMatch, f.priceRangeMatch);
    c.SetNumber(kRateChangeMatch, f.rateChangeMatch);
    c.SetNumber(kMaxPercentOfMarketVolume, f.maxPercentOfMarketVolume);
  }
  c.SetChecked(kSizes, f.sizes);
  if (f.sizes) {
    c.SetNumber(kQuantityMinimum, f.quantityMinimum);
    c.SetNumber(kQuantityMaximum, f.quantityMaximum);
  }
  c.SetChecked(kRandomizeQuantity, f.randomizeQuantity);
  c.SetChecked(kIgnoreManualSlaves, f.ignoreManualSlaves);
  c.SetChecked(kIgnoreOutsideLimit, f.ignoreOutsideLimit);
  // The pickers show today's New York date with the setting's time of day.
  plat::SystemTime today{};
  // The stored settings hold only a time of day, while the pickers need a full date, so the New
  // York date supplies the rest.
  plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), today);
  c.SetChecked(kStartChecked, f.startChecked);
  if (f.startTime)
    c.SetTime(kStartTime, f.startTime, today);
  c.SetChecked(kFinishChecked, f.finishChecked);
  if (f.finishTime)
    c.SetTime(kFinishTime, f.finishTime, today);
  c.SetChecked(kDurationChecked, f.durationChecked);
  if (f.durationChecked)
    c.SetNumber(kDurationMinutes, f.durationMinutes);
  c.SetNumber(kPercentMaxShow, f.percentMaxShow);
  c.SetNumber(kSharesMaxShow, f.sharesMaxShow);
  s.SetText(kMaxShowForSlaves, f.maxShowForSlaves);
  s.SetText(kMinQuantityForSlaves, f.minQuantityForSlaves);
  if (f.priceMarket) {
    c.SetChecked(kPriceMarket, true);
    for (int id : {kPriceLast, kPriceOffer, kPriceBid, kPriceMid})
      c.SetChecked(id, false);
  } else if (f.priceBasis != 0) {
    c.SetChecked(kPriceMarket, false);
    for (int id : {kPriceLast, kPriceOffer, kPriceBid, kPriceMid})
      c.SetChecked(id, id == f.priceBasis);
  }
  // A pegged strategy shows no price radio: only a market-based one shows
  // the price details.
  if (!f.priceMarket && (f.priceBasis != 0 || f.more || f.less || f.dynamicAggressiveness || f.randomizePrice ||
                         f.cents != 0 || f.percent != 0)) {
    c.SetChecked(kMore, f.more);
    c.SetChecked(kLess, f.less);
    c.SetNumber(kCents, f.cents);
    c.SetNumber(kPercent, f.percent);
    c.SetChecked(kDynamicAggressiveness, f.dynamicAggressiveness);
    c.OnDynamicAggressiveness();
    // The rule sets its own weight and increment: the strategy's (corrected)
    // ones are what the window shows.
    c.SetNumber(kWeight, f.weight);
    c.SetNumber(kIncrement, f.increment);
    c.SetChecked(kAvoidLiquidity, f.avoidLiquidity);
    s.Enable(kAvoidUntil, f.avoidLiquidity);
    // The picker keeps the date it already shows, and today's date is used only if it has none.
    if (f.avoidUntil) {
      plat::SystemTime kept{};
      if (!s.GetDateTime(kAvoidUntil, kept))
        kept = today;
      c.SetTime(kAvoidUntil, f.avoidUntil, kept);
    }
    c.SetChecked(kRandomizePrice, f.randomizePrice);
    c.SetNumber(kRandomizeCents, f.randomizeCents);
    c.SetChecked(kStayWithinBidAsk, f.stayWithinBidAsk);
  }
  c.SetNumber(kConvertFrom, f.convertFrom);
  c.SetNumber(kConvertTo, f.convertTo);
  for (int id : {kDoNothing, kChangeToMarket, kCancelOrder})
    c.SetChecked(id, f.unexecutedAction == id);
  c.SetNumber(kTooFarCents, f.tooFarCents);
  c.SetNumber(kWaitLow, f.waitLow);
  c.SetNumber(kWaitHigh, f.waitHigh);
  c.SetChecked(kWait, f.wait);
  if (!f.destination.empty())
    s.SetText(kDestination, f.destination);
  if (!f.removeLiquidity.empty())
    s.SetText(kRemoveLiquidity, f.removeLiquidity);
  c.SetChecked(kUseOddLots, f.useOddLots);
  c.SetChecked(kIgnoreDelta, f.ignoreDelta);
  if (f.ignoreDelta)
    s.SetText(kIgnoreDeltaText, f.ignoreDeltaText);
}

// Confirming the dialog goes through the same check and write as the Adjust button.
void CStrategyVwapAdjust::OnOK() { OnAdjust(); }

void CStrategyVwapAdjust::OnAdjust() {
  // A window whose primary has ended writes nothing and closes.
  Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
  if (primary == nullptr) {
    DestroyWindow();
    return;
  }
  VwapSettingEntries form = m_controls.Read();
  // The checks get the local time as well as the New York time; the latter falls back to
  // kUnknownSeconds when the strategy cannot tell it.
  const VwapCheckClock clock{.localSeconds = m_view->LocalSecondsNow(),
                             .newYorkSeconds = primary->GetSecondsPastMidnight_Now(kUnknownSeconds)};
  // The checks may fill in this entry inside the form. It has to go back to its box, because
  // ApplyAdjustments reads the boxes again and would miss a value held only in the form.
  const double rateBefore = form.rateAsMarketPercent;
  const std::optional<VwapRefusal> refusal = CheckVwapAdjustSettings(form, clock);
  // The filling of 3136 by the checks stays, refused or not.
  if (form.rateAsMarketPercent != rateBefore)
    m_controls.SetNumber(vwapctl::kRateAsMarketPercent, form.rateAsMarketPercent);
  // Nothing has been written yet, so the user can correct the entry that gets the focus and try
  // again.
  if (refusal) {
    MessageBox(refusal->message, "", plat::kMbOk);
    Surface().SetFocus(refusal->control);
    return;
  }
  // Each strategy is found again by id: an earlier one's adjustment may have
  // ended another.
  const std::vector<int32_t> ids = m_ids;
  // The ids come from a copy, because DropStrategy erases from m_ids when a strategy ends during
  // the loop.
  for (int32_t id : ids) {
    Strategy_VWAP *strategy = Find(id);
    if (strategy == nullptr)
      continue;
    // One failure ends the run and leaves the window open. If the second of three fails, the first
    // has already been adjusted and the third has not been touched.
    if (!ApplyAdjustments(*strategy, id))
      return;
  }
  DestroyWindow();
}

// Writes the form to one strategy and tells it once at the end. False covers both a refusal, which
// the user has seen, and an exception, which halts that strategy.
bool CStrategyVwapAdjust::ApplyAdjustments(Strategy_VWAP &strategy, int32_t id) {
  // Declared outside the try so that the text outlives the exception it is copied from.
  std::string failure;
  try {
    const VwapSettingEntries form = m_controls.Read();
    // The primary is looked up for each strategy, since writing an earlier one may have ended it;
    // VwapAdjustWrite then uses the strategy's own percentage.
    const Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
    if (!VwapAdjustWrite(form, Surface().GetCurSel(kTrackedList), strategy, primary, m_entries, !m_single,
                         [this](const std::string &text) { ShowError(text); }))
      return false;
    // Called only after the settings are written, so the strategy does not act on a half-written
    // set. It is called even if no setting differed.
    strategy.OnStrategyAdjustment();
    return true;
  } catch (const std::exception &error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust::ApplyAdjustments[%d] caused an exception", id);
  strategy.HaltAfterException(failure.c_str());
  return false;
}

// Releases the strategies still held, whether the window closes after an adjustment, by cancelling
// or because the primary ended. Those that have ended are skipped.
void CStrategyVwapAdjust::OnDestroy() {
  // Whatever window the link names now: the strategies resume.
  for (int32_t id : m_ids)
    if (Strategy_VWAP *strategy = Find(id))
      strategy->m_pOpenDialog = 0;
  // With no ids left, a late OnAdjust or DropStrategy finds nothing to work on.
  m_ids.clear();
}

void CStrategyVwapAdjust::ShowError(const std::string &text) {
  MessageBox(text, "", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CStrategyVwapAdjust::OnBalanceRadio(int id) {
  // The shared mode rule runs first; the tracked list exists only in this window's own handling,
  // so its visibility is settled afterwards.
  m_controls.OnBalanceMode(id, VwapSettingControls::Window::kAdjust);
  Surface().Show(kTrackedList, id == vwapctl::kTrackList && m_controls.Checked(id));
}

// With Less checked, a click on More checks it and clears Less. A click that unchecks More leaves
// both clear, and no direction is stored.
void CStrategyVwapAdjust::OnMoreLess(int id) {
  // The click has flipped the box; at most one of the two stays checked.
  if (m_controls.Checked(id))
    m_controls.SetChecked(id == vwapctl::kMore ? vwapctl::kLess : vwapctl::kMore, false);
}

// ---- The kind

namespace {

// The type of the request decides the kind of window: a string is one strategy's id, a vector is a
// group. A vector with a single id still opens as a group, with the group's title and its stricter
// handling of a list without an id.
WindowAnswer<> OpenVwapAdjust(WindowContext &context, const std::variant<std::string, std::vector<int32_t>> &request) {
  VwapAdjustView *view = context.Find<VwapAdjustView>();
  if (view == nullptr)
    return {};
  std::vector<int32_t> ids;
  bool single = false;
  if (const auto *list = std::get_if<std::vector<int32_t>>(&request)) {
    ids = *list;
  } else {
    // An id that cannot be read is logged, and the answer stays empty instead of a window being
    // opened for some other strategy.
    const dov::NumberOr<int32_t> id = dov::ReadInt32(std::get<std::string>(request), "adjust strategy id");
    if (!id) {
      BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust %s", id.error().Describe().c_str());
      return {};
    }
    ids.push_back(*id);
    single = true;
  }
  return {.opened = CStrategyVwapAdjust::Open(context.services, *view, std::move(ids), single, 0)};
}

void NotifyVwapAdjust(WindowContext &context, WindowNote note, const std::string &argument) {
  VwapAdjustView *view = context.Find<VwapAdjustView>();
  // Other notes are ignored, and without a view there is no list of windows to tell.
  if (note != WindowNote::kStrategyGone || view == nullptr)
    return;
  const dov::NumberOr<int32_t> id = dov::ReadInt32(argument, "gone strategy id");
  if (id)
    CStrategyVwapAdjust::OnStrategyGone(*view, *id);
}

} // namespace

void RegisterVwapAdjustWindow(WindowKinds &kinds) {
  // The row names the view as a need, and the same view is looked up again at each opening and
  // each note.
  kinds.Add(kVwapAdjustKind,
            {.open = &OpenVwapAdjust, .needs = NeedsViews<VwapAdjustView>(), .notify = &NotifyVwapAdjust});
}

} // namespace qel
