#include "app/tools/windows/VwapAdjust.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/printf.h>

#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;
using Adjust = CStrategyVwapAdjust;

namespace {

constexpr const char *kVwapAdjustSource = "CStrategyVwapAdjust";
constexpr int32_t kMarketOpenSeconds = 34200;
constexpr int32_t kMarketCloseSeconds = 57600;
constexpr int32_t kHalfDay = 43200;

std::string Trimmed(const std::string &text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
    ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
    --last;
  return text.substr(first, last - first);
}

// "The number of" a text box: its leading whole number, 0 when it starts
// with none; nullopt for a number past the int32 range, which is refused
// rather than cut.
std::optional<int32_t> WholeNumberOf(const std::string &text, const char *field) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty())
    return 0;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(trimmed, field, dov::ReadMode::kPrefix);
  if (read)
    return *read;
  if (read.error().fault == dov::NumberFault::kOutOfRange) {
    BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return 0;
}

bool FitsInt32(double value) {
  return value >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
         value <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

int32_t Whole(double value) { return FitsInt32(value) ? static_cast<int32_t>(std::trunc(value)) : 0; }

int32_t SecondsOfHhmmss(int32_t value) {
  return ((value / 10000) % 100) * 3600 + ((value / 100) % 100) * 60 + value % 100;
}

int32_t HhmmssOfSeconds(int32_t seconds) {
  return (seconds / 3600) * 10000 + ((seconds / 60) % 60) * 100 + seconds % 60;
}

template <class T> void Put(Strategy_VWAP &strategy, T &member, T value, const char *key) {
  if (member == value)
    return;
  member = value;
  strategy.SettingAdjustment(key);
}

constexpr int kBalanceRadios[] = {Adjust::kMatch, Adjust::kParticipate, Adjust::kTimeSlice, Adjust::kTrackList};
constexpr int kPriceRadios[] = {Adjust::kMarket, Adjust::kLast, Adjust::kOfferBuyBidSell, Adjust::kBidBuyOfferSell,
                                Adjust::kMidpoint};
constexpr int kActionRadios[] = {Adjust::kDoNothing, Adjust::kToMarket, Adjust::kCancelAndRedo};

struct ReentryGuard {
  explicit ReentryGuard(bool &flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
  ~ReentryGuard() {
    if (m_entered)
      m_flag = false;
  }
  bool Entered() const { return m_entered; }
  bool &m_flag;
  bool m_entered;
};

} // namespace

// ---- The rules

VwapAdjustForm VwapAdjustShowSettings(Strategy_VWAP &primary) {
  VwapAdjustForm f;
  const VwapFirstSettings &a = primary.m_firstSettings;
  VwapSecondSettings &b = primary.m_secondSettings;
  const double rate = a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent;
  const double range = a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent;
  if (a.PercentGoAlong > 0) {
    f.balance = Adjust::kParticipate;
    f.percentGoAlong = a.PercentGoAlong;
    f.minDuration = a.MinDurationMinutes;
    f.goodPriceEnabled = true;
    f.goodPriceMaxPercent = (rate / 100 + 1) * a.PercentGoAlong;
    f.goodPricePriceRange = range;
  } else if (a.TimeSlice || a.TrackLizt) {
    // The click rule of 2560 and 2743.
    f.balance = a.TimeSlice ? Adjust::kTimeSlice : Adjust::kTrackList;
    f.ignoreOutsideLimitEnabled = false;
  } else {
    f.balance = Adjust::kMatch;
    f.matchGoodPriceEnabled = true;
    f.matchPriceRange = range;
    f.matchRateChange = rate;
    f.maxPercentOfMarket = b.MaxPercentOfMarketVolume;
  }
  if (a.QuantityMinimum > 0 || a.QuantityMaximum > 0) {
    f.sizes = true;
    f.quantityMinimum = a.QuantityMinimum;
    f.quantityMaximum = a.QuantityMaximum;
  }
  f.randomizeQuantity = a.RandomizeQuantity;
  f.ignoreManualChildren = b.IgnoreManualSlaves;
  f.ignoreOutsideLimit = a.IgnoreQuantityOutsideLimitPrice;
  if (a.StartTimeMinimum_HHMMSS >= 1) {
    f.startOn = true;
    f.startSeconds = SecondsOfHhmmss(a.StartTimeMinimum_HHMMSS);
  }
  if (a.FinishTimeMaximum_HHMMSS >= 1) {
    f.finishOn = true;
    f.finishSeconds = SecondsOfHhmmss(a.FinishTimeMaximum_HHMMSS);
  }
  if (a.DurationMinutes != 0) {
    f.durationOn = true;
    f.duration = a.DurationMinutes;
  }
  f.percentMaxShow = a.PercentMaxShow;
  f.sharesMaxShow = a.SharesMaxShow;
  f.maxShowChild = b.HiddenOrder ? "0" : b.MaxShowForSlaves != 0 ? fmt::sprintf("%i", b.MaxShowForSlaves) : "";
  f.minFillChild = b.MinQuantityForSlaves != 0 ? fmt::sprintf("%i", b.MinQuantityForSlaves) : "";
  if (a.Price_Mkt_Based_or_Pegged == 0) {
    f.priceRadio = Adjust::kMarket;
  } else if (a.Price_Mkt_Based_or_Pegged == 1) {
    switch (a.Price_BidAskLastMid) {
    case 2:
      f.priceRadio = Adjust::kLast;
      break;
    case 1:
      f.priceRadio = Adjust::kOfferBuyBidSell;
      break;
    case 0:
      f.priceRadio = Adjust::kBidBuyOfferSell;
      break;
    case 3:
      f.priceRadio = Adjust::kMidpoint;
      break;
    default:
      break;
    }
    f.more = a.Price_MoreOrLessAgressive == 'M';
    f.less = a.Price_MoreOrLessAgressive == 'L';
    f.cents = a.Price_MoreOrLessAgressive_Cents;
    f.percent = a.Price_MoreOrLessAgressive_Percent;
    f.dynamic = a.DynamicAggressivenessAdjustment;
    if (f.dynamic) {
      // The opening correction: a weight or increment the engine cannot use
      // is put right in the strategy and named, so it goes out as a change.
      double &weight = b.DynamicAggressivenessWeight;
      if ((weight < 1 || weight > 10) && weight != 5) {
        weight = 5;
        primary.SettingAdjustment("DynamicAggressivenessWeight");
      }
      double &increment = b.AggressivenessAdjustment_PriceIncrement;
      if (increment <= 0.01 && increment != 1) {
        increment = 1;
        primary.SettingAdjustment("AggressivenessAdjustment_PriceIncrement");
      }
      f.weight = weight;
      f.increment = increment;
    }
    f.avoid = a.AvoidRemovingLiquidity;
    if (f.avoid)
      f.avoidSeconds = SecondsOfHhmmss(b.AvoidRemovingLiquidityUntil_HHMMSS);
    if (a.RandomizePriceCentsBelow >= 0) {
      f.randomizePrice = true;
      f.randomCents = a.RandomizePriceCentsBelow;
      f.stayWithinBidAsk = a.StayWithinBidAsk;
    }
  }
  f.convertFrom = a.Convert2MktOrCxl_From;
  f.convertTo = a.Convert2MktOrCxl_To;
  f.convertAction = a.Convert2MktOrCxl_CXL   ? Adjust::kCancelAndRedo
                    : a.Convert2MktOrCxl_MKT ? Adjust::kToMarket
                                             : Adjust::kDoNothing;
  f.tooFarAway = a.Convert2MktOrCxl_TooFarAway_cents;
  f.waitLow = a.ReloadAfterDelay_Low;
  f.waitHigh = a.ReloadAfterDelay_High;
  f.wait = a.ReloadAfterDelay_Low > 0 || a.ReloadAfterDelay_High > 0;
  f.destinations = primary.m_Destination;
  f.removeLiquidityDestinations = b.Destinations4RemovingLiquidity;
  f.oddLots = b.UseOddLotSizes;
  if (b.VolumeIncrementToIgnore > 0) {
    f.ignoreDelta = true;
    f.ignoreDeltaText = fmt::sprintf("%d", b.VolumeIncrementToIgnore);
  }
  return f;
}

int32_t VwapAdjustLocalToNewYork(int32_t newYorkNow, int32_t localNow) {
  int32_t offset = newYorkNow - localNow;
  // Across midnight the two clocks are on different days.
  while (offset > kHalfDay)
    offset -= 2 * kHalfDay;
  while (offset <= -kHalfDay)
    offset += 2 * kHalfDay;
  return offset;
}

std::optional<VwapAdjustRefusal> VwapAdjustCheck(VwapAdjustForm &f, int32_t localToNewYorkSeconds) {
  using R = VwapAdjustRefusal;
  // Whole-number boxes past the int32 range are refused, never cut.
  const std::pair<double, int> wholeBoxes[] = {{f.minDuration, Adjust::kMinDuration},
                                               {f.quantityMinimum, Adjust::kQuantityMinimum},
                                               {f.quantityMaximum, Adjust::kQuantityMaximum},
                                               {f.sharesMaxShow, Adjust::kSharesMaxShow},
                                               {f.weight, Adjust::kWeight},
                                               {f.randomCents, Adjust::kRandomCents},
                                               {f.waitLow, Adjust::kWaitLow},
                                               {f.waitHigh, Adjust::kWaitHigh},
                                               {f.convertFrom, Adjust::kConvertFrom},
                                               {f.convertTo, Adjust::kConvertTo},
                                               {f.tooFarAway, Adjust::kTooFarAway}};
  for (const auto &[value, id] : wholeBoxes)
    if (!FitsInt32(value))
      return R{"This number is too large.", id};

  const bool participate = f.balance == Adjust::kParticipate;
  if (f.balance == 0)
    return R{"You need to select how to handle the balance of the order.", Adjust::kMatch};
  if (f.balance == Adjust::kMatch && (f.maxPercentOfMarket < 0 || f.maxPercentOfMarket > 100))
    return R{"Max Percent of Market Volume for Match VWAP must be between 0 and 100, inclusive",
             Adjust::kMaxPercentOfMarket};
  if (participate && f.percentGoAlong <= 0)
    return R{"You need to enter a percentage to send.", Adjust::kPercentGoAlong};
  if (participate && f.percentGoAlong > 100)
    return R{"Percent must be less than or equal to 100.", Adjust::kPercentGoAlong};
  if (participate) {
    if (f.goodPriceMaxPercent == 0 && f.goodPricePriceRange == 0)
      f.goodPriceMaxPercent = f.percentGoAlong;
    if (f.percentGoAlong > f.goodPriceMaxPercent)
      return R{"Max Percent of Market can't be less than Go Along Percent.", Adjust::kGoodPriceMaxPercent};
  }
  if (f.sizes && f.quantityMinimum < 100 && !f.oddLots)
    return R{"Minimum shares may be less than 100 only when \"Use odd lots for small orders\" is checked.",
             Adjust::kOddLots};
  if (f.sizes && f.quantityMinimum < 1)
    return R{"Minimum shares amount must be greater than or equal to 1.", Adjust::kQuantityMinimum};
  if (f.sizes && f.quantityMaximum != 0 && f.quantityMaximum < f.quantityMinimum)
    return R{"Maximum shares must be greater than or equal to minimum share amount.", Adjust::kQuantityMaximum};
  if (f.startOn && f.finishOn && f.durationOn)
    return R{"Please select at most 2 of these 3 completion options.", Adjust::kStartOn};
  if (f.startOn && f.startSeconds + localToNewYorkSeconds < kMarketOpenSeconds)
    return R{"Strategy must start during market hours.", Adjust::kStart};
  if (f.finishOn && f.finishSeconds + localToNewYorkSeconds > kMarketCloseSeconds)
    return R{"Strategy must end during market hours.", Adjust::kFinish};
  if (f.durationOn && f.duration <= 0)
    return R{"You need to enter the number of minutes.", Adjust::kDuration};
  if (f.percentMaxShow > 0 && f.sharesMaxShow > 0)
    return R{"Please specify EITHER max show percent or shares amount.", Adjust::kPercentMaxShow};
  if (f.percentMaxShow > 100)
    return R{"Percent must be less than or equal to 100.", Adjust::kPercentMaxShow};
  if (f.sharesMaxShow > 0 && f.sharesMaxShow < 100)
    return R{"Shares must be greater than or equal to 100.", Adjust::kSharesMaxShow};
  const std::optional<int32_t> maxShow = WholeNumberOf(f.maxShowChild, "max show on child");
  if (!maxShow)
    return R{"Max Show Shares on Child is too large.", Adjust::kMaxShowChild};
  if (*maxShow >= 1 && *maxShow <= 99)
    return R{"Max Show Shares on Child must be greater than or equal to 100.", Adjust::kMaxShowChild};
  const std::optional<int32_t> minFill = WholeNumberOf(f.minFillChild, "minimum fill on child");
  if (!minFill)
    return R{"Minimum Fill Quantity on Child is too large.", Adjust::kMinFillChild};
  if (*minFill >= 1 && *minFill <= 99)
    return R{"Minimum Fill Quantity on Child must be greater than or equal to 100.", Adjust::kMinFillChild};
  if (f.wait && f.waitLow <= 0)
    return R{"Enter minimum random wait seconds.", Adjust::kWaitLow};
  if (f.wait && f.waitHigh <= 0)
    return R{"Enter maximum random wait seconds.", Adjust::kWaitHigh};
  if (f.wait && f.waitHigh < f.waitLow)
    return R{"Maximum random wait seconds must be greater than or equal to minimum random wait seconds.",
             Adjust::kWaitHigh};
  if ((f.more || f.less) && f.cents == 0 && f.percent == 0)
    return R{"Enter cents or percent.", Adjust::kCents};
  if ((f.more || f.less) && f.cents != 0 && f.percent != 0)
    return R{"Please select cents or percent.", Adjust::kCents};
  if (f.priceRadio == 0)
    return R{"Select a price basis.", Adjust::kMarket};
  if (f.priceRadio == Adjust::kMarket && (f.dynamic || f.randomizePrice))
    return R{"Please select a price type for random adjustment.", Adjust::kLast};
  if (f.randomizePrice && Whole(f.randomCents) < 1)
    return R{"Enter range for Randomized Price.", Adjust::kRandomCents};
  const bool converting = f.convertAction == Adjust::kToMarket || f.convertAction == Adjust::kCancelAndRedo;
  if (converting && f.convertFrom == 0 && f.tooFarAway == 0)
    return R{"Enter conversion seconds or conversion cents.", Adjust::kConvertFrom};
  if (converting && f.convertTo != 0 && f.convertTo < f.convertFrom)
    return R{"Maximum conversion seconds must be greater than or equal to minimum conversion seconds.",
             Adjust::kConvertTo};
  if (f.ignoreDelta) {
    const std::optional<int32_t> delta = WholeNumberOf(f.ignoreDeltaText, "ignore volume delta");
    if (!delta || *delta < 1)
      return R{"Value for \"Ignore volume delta greater than\" must be numeric and positive when checked.",
               Adjust::kIgnoreDeltaText};
  }
  // The engine reads the avoid-liquidity time as a New York time.
  if (f.avoid && f.avoidSeconds > kMarketCloseSeconds)
    return R{"Avoid Removing Liquidity Time must be before market hours end.", Adjust::kAvoidUntil};
  return std::nullopt;
}

bool VwapAdjustWrite(const VwapAdjustForm &f, Strategy_VWAP &s, const Strategy_VWAP *primary,
                     const std::vector<VwapTrackedEntry> &entries, bool listWindow,
                     const std::function<void(const std::string &)> &error) {
  VwapFirstSettings &a = s.m_firstSettings;
  VwapSecondSettings &b = s.m_secondSettings;
  const bool participate = f.balance == Adjust::kParticipate;
  const bool match = f.balance == Adjust::kMatch;

  Put(s, a.PercentGoAlong, participate ? f.percentGoAlong : 0.0, "PercentGoAlong");
  Put(s, a.MinDurationMinutes, participate ? Whole(f.minDuration) : 0, "MinDurationMinutes");
  if (participate) {
    const double p = (primary != nullptr ? *primary : s).m_firstSettings.PercentGoAlong;
    Put(s, a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent,
        p > 0 ? (f.goodPriceMaxPercent / p - 1) * 100 : 0.0,
        "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
    Put(s, a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent, f.goodPricePriceRange,
        "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
  }
  Put(s, a.TrackLizt, f.balance == Adjust::kTrackList, "TrackLizt");
  if (a.TrackLizt) {
    if (f.trackedEntry < 0 || static_cast<size_t>(f.trackedEntry) >= entries.size()) {
      error("To apply this strategy type, please select a List that you want to Track.");
      return false;
    }
    const VwapTrackedEntry &entry = entries[static_cast<size_t>(f.trackedEntry)];
    BugOutLog(4, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust::%s[%s]() setText=%s",
              listWindow ? "ApplyAdjustments2" : "OnBnClickedButtonAdjust", s.m_TemplateName.c_str(),
              entry.text.c_str());
    if (!entry.liztId) {
      error("Unable to assign from this List, please select a list item.");
      if (listWindow)
        return false;
    } else {
      s.SetLiztID(*entry.liztId);
    }
  } else {
    s.SetLiztID("");
  }
  Put(s, a.TimeSlice, f.balance == Adjust::kTimeSlice, "TimeSlice");
  if (match) {
    Put(s, a.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent, f.matchPriceRange,
        "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent");
    Put(s, a.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent, f.matchRateChange,
        "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent");
    Put(s, b.MaxPercentOfMarketVolume, f.maxPercentOfMarket, "MaxPercentOfMarketVolume");
  } else {
    Put(s, b.MaxPercentOfMarketVolume, 0.0, "MaxPercentOfMarketVolume");
  }
  const int32_t minimum = f.sizes ? Whole(f.quantityMinimum) : 0;
  int32_t maximum = f.sizes ? Whole(f.quantityMaximum) : 0;
  if (f.sizes && maximum == 0)
    maximum = minimum;
  Put(s, a.QuantityMinimum, minimum, "QuantityMinimumPerOrder");
  Put(s, a.QuantityMaximum, maximum, "QuantityMaximumPerOrder");
  Put(s, a.RandomizeQuantity, f.randomizeQuantity, "RandomizeQuantity");
  Put(s, b.IgnoreManualSlaves, f.ignoreManualChildren, "IgnoreManualSlaves");
  s.SetIgnoreQuantityOutsideLimitPrice(f.ignoreOutsideLimit);
  Put(s, a.StartTimeMinimum_HHMMSS, f.startOn ? HhmmssOfSeconds(f.startSeconds) : 0, "StartTimeMinimum_HHMMSS");
  Put(s, a.FinishTimeMaximum_HHMMSS, f.finishOn ? HhmmssOfSeconds(f.finishSeconds) : 0, "FinishTimeMaximum_HHMMSS");
  Put(s, a.DurationMinutes, f.durationOn ? f.duration : 0.0, "DurationMinutes");
  Put(s, a.PercentMaxShow, f.percentMaxShow, "PercentMaxShow");
  Put(s, a.SharesMaxShow, Whole(f.sharesMaxShow), "SharesMaxShow");
  const std::string maxShowText = Trimmed(f.maxShowChild);
  const int32_t maxShow = WholeNumberOf(maxShowText, "max show on child").value_or(0);
  Put(s, b.MaxShowForSlaves, maxShowText.empty() ? 0 : maxShow, "MaxShowForSlaves");
  Put(s, b.HiddenOrder, !maxShowText.empty() && maxShow == 0, "HiddenOrder");
  Put(s, b.MinQuantityForSlaves, WholeNumberOf(f.minFillChild, "minimum fill on child").value_or(0),
      "MinQuantityForSlaves");
  s.SetDestination(f.destinations);
  s.SetDestinations4RemovingLiquidity(f.removeLiquidityDestinations);
  Put(s, a.Price_Mkt_Based_or_Pegged, f.priceRadio == Adjust::kMarket ? 0 : 1, "Price_Mkt_Based_or_Pegged");
  int32_t basis = -1;
  switch (f.priceRadio) {
  case Adjust::kLast:
    basis = 2;
    break;
  case Adjust::kOfferBuyBidSell:
    basis = 1;
    break;
  case Adjust::kBidBuyOfferSell:
    basis = 0;
    break;
  case Adjust::kMidpoint:
    basis = 3;
    break;
  default:
    break;
  }
  if (basis >= 0) {
    Put(s, a.Price_BidAskLastMid, basis, "Price_BidAskLastMid");
    Put(s, a.Price_MoreOrLessAgressive, f.more ? 'M' : f.less ? 'L' : '\0', "Price_MoreOrLessAgressive");
    const bool aggressive = f.more || f.less;
    Put(s, a.Price_MoreOrLessAgressive_Cents, aggressive ? f.cents : 0.0, "Price_MoreOrLessAgressive_Cents");
    Put(s, a.Price_MoreOrLessAgressive_Percent, aggressive ? f.percent : 0.0, "Price_MoreOrLessAgressive_Percent");
  }
  Put(s, a.DynamicAggressivenessAdjustment, f.dynamic, "DynamicAggressivenessAdjustment");
  Put(s, b.DynamicAggressivenessWeight, f.dynamic ? f.weight : 0.0, "DynamicAggressivenessWeight");
  if (f.dynamic && (b.DynamicAggressivenessWeight < 1 || b.DynamicAggressivenessWeight > 10))
    Put(s, b.DynamicAggressivenessWeight, 5.0, "DynamicAggressivenessWeight");
  Put(s, a.AvoidRemovingLiquidity, f.avoid, "AvoidRemovingLiquidity");
  if (f.avoid)
    Put(s, b.AvoidRemovingLiquidityUntil_HHMMSS, HhmmssOfSeconds(f.avoidSeconds), "AvoidRemovingLiquidityUntil_HHMMSS");
  Put(s, a.RandomizePriceCentsBelow, f.randomizePrice ? std::max(Whole(f.randomCents), 0) : -1,
      "RandomizePrice_CentsBelow");
  Put(s, a.StayWithinBidAsk, f.randomizePrice && f.stayWithinBidAsk, "StayWithinBidAsk");
  if (f.convertAction == Adjust::kToMarket) {
    Put(s, a.Convert2MktOrCxl_MKT, true, "Convert2MktOrCxl_MKT");
    Put(s, a.Convert2MktOrCxl_CXL, false, "Convert2MktOrCxl_CXL");
  } else if (f.convertAction == Adjust::kCancelAndRedo) {
    Put(s, a.Convert2MktOrCxl_CXL, true, "Convert2MktOrCxl_CXL");
    Put(s, a.Convert2MktOrCxl_MKT, false, "Convert2MktOrCxl_MKT");
  }
  const bool converting = f.convertAction == Adjust::kToMarket || f.convertAction == Adjust::kCancelAndRedo;
  Put(s, a.Convert2MktOrCxl_From, converting ? Whole(f.convertFrom) : 0, "Convert2MktOrCxl_From");
  Put(s, a.Convert2MktOrCxl_To, converting ? Whole(f.convertTo) : 0, "Convert2MktOrCxl_To");
  Put(s, a.Convert2MktOrCxl_TooFarAway_cents, converting ? Whole(f.tooFarAway) : 0,
      "Convert2MktOrCxl_TooFarAway_cents");
  if (!converting) {
    Put(s, a.Convert2MktOrCxl_CXL, false, "Convert2MktOrCxl_CXL");
    Put(s, a.Convert2MktOrCxl_MKT, false, "Convert2MktOrCxl_MKT");
  }
  Put(s, a.ReloadAfterDelay_Low, f.wait ? Whole(f.waitLow) : 0, "ReloadAfterDelay_Low");
  Put(s, a.ReloadAfterDelay_High, f.wait ? Whole(f.waitHigh) : 0, "ReloadAfterDelay_High");
  Put(s, b.UseOddLotSizes, f.oddLots, "UseOddLotSizes");
  const int32_t delta = f.ignoreDelta ? WholeNumberOf(f.ignoreDeltaText, "ignore volume delta").value_or(0) : 0;
  // Any value below 1 is off: an unchanged "off" (the templates' -1) is no
  // change to send.
  if (delta >= 1 || b.VolumeIncrementToIgnore >= 1)
    Put(s, b.VolumeIncrementToIgnore, delta < 1 ? 0 : delta, "VolumeIncrementToIgnore");
  return true;
}

std::vector<std::string> VwapAdjustRouteChoices(const std::vector<VwapRouteName> &routes) {
  auto endsWith = [](const std::string &text, const char *tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
  };
  std::vector<std::string> names;
  for (const VwapRouteName &route : routes) {
    if (endsWith(route.name, "MASTER") || route.name.starts_with("Ping-") || route.name.starts_with("Spray-"))
      continue;
    if (route.name == "DEFAULT" && endsWith(route.destination, "MASTER"))
      continue;
    names.push_back(route.name);
  }
  return names;
}

std::optional<std::string> VwapAddDestination(const std::string &list, const std::string &route, bool noRouteAway) {
  if (list.find(route + ";") != std::string::npos || list.find(route + "*;") != std::string::npos)
    return std::nullopt;
  std::string text = list;
  if (!text.empty() && text.back() != ';')
    text += ';';
  return text + route + (noRouteAway ? "*;" : ";");
}

// ---- CStrategyVwapAdjust

const plat::DialogTemplate &CStrategyVwapAdjust::Template() {
  static const plat::DialogTemplate tmpl = [] {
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
    t.controls = {
        // The balance of the order.
        Ctl(kBalanceGroup, ControlKind::kGroup, " The balance of the order, x percent should be handled as follows:", 4,
            4, 300, 112),
        Ctl(kMatch, ControlKind::kRadio, "Try to match VWAP by going along for appropriate % of the", 10, 16, 200, 10,
            plat::kCsGroup),
        Ctl(-1, ControlKind::kStatic, "but do not exceed", 20, 28, 60, 8),
        Ctl(kMaxPercentOfMarket, ControlKind::kEdit, "", 84, 26, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume", 124, 28, 50, 8),
        Ctl(kParticipate, ControlKind::kRadio, "Try to be", 10, 42, 46, 10),
        Ctl(kPercentGoAlong, ControlKind::kEdit, "", 58, 40, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "% of volume, but reduce this % if otherwise", 98, 42, 150, 8),
        Ctl(-1, ControlKind::kStatic, "order would complete in less than", 20, 56, 110, 8),
        Ctl(kMinDuration, ControlKind::kEdit, "", 134, 54, 36, 12, number),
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
        Ctl(kIgnoreManualChildren, ControlKind::kCheck, "Ignore Manual Children", 100, 136, 100, 10, plat::kCsHidden),
        Ctl(kIgnoreOutsideLimit, ControlKind::kCheck, "Ignore Volume Outside Limit Price", 4, 150, 140, 10),
        Ctl(kStartOn, ControlKind::kCheck, "Do not start strategy before", 4, 166, 120, 10),
        Ctl(kStart, ControlKind::kDateTime, "", 130, 164, 70, 12, time),
        Ctl(kFinishOn, ControlKind::kCheck, "Try to complete strategy by", 4, 180, 120, 10),
        Ctl(kFinish, ControlKind::kDateTime, "", 130, 178, 70, 12, time),
        Ctl(kDurationOn, ControlKind::kCheck, "Try to complete strategy within ", 4, 194, 120, 10),
        Ctl(kDuration, ControlKind::kEdit, "", 130, 192, 40, 12, number),
        Ctl(-1, ControlKind::kStatic, "minutes duration", 174, 194, 60, 8),
        // Destination overrides.
        Ctl(-1, ControlKind::kGroup, "Destination Overrides", 4, 210, 300, 62),
        Ctl(-1, ControlKind::kStatic, "Default:", 10, 224, 30, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 44, 222, 80, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kNoRouteAway, ControlKind::kCheck, "No Route Away", 130, 224, 70, 10, plat::kCsHidden),
        Ctl(kAddDefault, ControlKind::kButton, "Add Default", 10, 238, 60, 12),
        Ctl(kDeleteDefaults, ControlKind::kButton, "Delete A&ll", 74, 238, 50, 12),
        Ctl(kDestinations, ControlKind::kEdit, "", 130, 238, 168, 12, shown),
        Ctl(kAddRemoveLiquidity, ControlKind::kButton, "Add For Remove Liquidity", 10, 254, 90, 12),
        Ctl(kDeleteRemoveLiquidity, ControlKind::kButton, "Delete A&ll", 104, 254, 40, 12),
        Ctl(-1, ControlKind::kStatic, "Remove Liquidity:", 148, 256, 60, 8),
        Ctl(kRemoveLiquidity, ControlKind::kEdit, "", 210, 254, 88, 12, shown),
        // Increase participation because of a good price.
        Ctl(-1, ControlKind::kGroup, "Increase Participation Because Of Good Price", 4, 276, 300, 74),
        Ctl(-1, ControlKind::kStatic, "Max Percent of Market volume:", 10, 290, 110, 8),
        Ctl(kGoodPriceMaxPercent, ControlKind::kEdit, "", 124, 288, 40, 12, number | plat::kCsDisabled),
        Ctl(kGoodPriceLabel, ControlKind::kStatic, "% price change needed to reach xx% of market volume:", 10, 304, 200,
            8),
        Ctl(kGoodPricePriceRange, ControlKind::kEdit, "", 214, 302, 40, 12, number | plat::kCsDisabled),
        Ctl(kMatchRateChange, ControlKind::kEdit, "", 10, 318, 40, 12, number | plat::kCsDisabled),
        Ctl(-1, ControlKind::kStatic, "% of additional volume, based on the normal VWAP volume", 54, 320, 200, 8),
        Ctl(kMatchLabel, ControlKind::kStatic, "% price change needed to reach ZZZ% of normal volume", 10, 334, 190, 8),
        Ctl(-1, ControlKind::kStatic, "target:", 204, 334, 26, 8),
        Ctl(kMatchPriceRange, ControlKind::kEdit, "", 232, 332, 40, 12, number | plat::kCsDisabled),
        // Prices.
        Ctl(-1, ControlKind::kGroup, " The orders should be entered at the following prices:", 310, 4, 156, 186),
        Ctl(kMarket, ControlKind::kRadio, "Market", 316, 16, 60, 10, plat::kCsGroup),
        Ctl(-1, ControlKind::kGroup, " Price ", 316, 28, 144, 62),
        Ctl(kLast, ControlKind::kRadio, "Last", 322, 40, 60, 10),
        Ctl(kOfferBuyBidSell, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 322, 52, 110, 10),
        Ctl(kBidBuyOfferSell, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 322, 64, 110, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 322, 76, 60, 10),
        Ctl(-1, ControlKind::kGroup, "Aggressive", 316, 92, 144, 40),
        Ctl(kMore, ControlKind::kCheck, "More", 322, 104, 40, 10),
        Ctl(kLess, ControlKind::kCheck, "Less", 322, 116, 40, 10),
        Ctl(kCents, ControlKind::kEdit, "", 366, 102, 36, 12, digits),
        Ctl(-1, ControlKind::kStatic, "Cents", 406, 104, 30, 8),
        Ctl(kPercent, ControlKind::kEdit, "", 366, 116, 36, 12, digits),
        Ctl(-1, ControlKind::kStatic, "%", 406, 118, 10, 8),
        Ctl(kDynamic, ControlKind::kCheck, "Dynamic Aggressiveness Adjustment", 316, 136, 140, 10),
        Ctl(-1, ControlKind::kStatic, "Dynamically become more aggressive if our volume lags target", 316, 148, 144, 8),
        Ctl(kWeightLabel, ControlKind::kStatic, "Dynamic Aggressiveness Weight:", 316, 160, 100, 8),
        Ctl(kWeight, ControlKind::kEdit, "", 418, 158, 28, 12, digits),
        plat::UpDownCtl(kWeightSpin, kWeight, 446, 158, 10, 12, plat::kCsSetBuddyInt, 1, 10),
        Ctl(-1, ControlKind::kStatic, "Increment for adjustment (cents)", 316, 174, 100, 8),
        Ctl(kIncrement, ControlKind::kEdit, "", 418, 172, 36, 12, digits),
        Ctl(kAvoid, ControlKind::kCheck, "Try to avoid removing liquidity until", 310, 194, 130, 10, plat::kCsDisabled),
        Ctl(kAvoidUntil, ControlKind::kDateTime, "", 390, 206, 70, 12, time | plat::kCsDisabled),
        Ctl(-1, ControlKind::kGroup, "Randomize Price", 310, 222, 156, 48),
        Ctl(kRandomizePrice, ControlKind::kCheck, "Randomize Price", 316, 234, 80, 10),
        Ctl(kRandomCents, ControlKind::kEdit, "", 316, 246, 30, 12, digits),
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
        Ctl(kTooFarAway, ControlKind::kEdit, "", 316, 338, 30, 12, number),
        Ctl(-1, ControlKind::kStatic, "cents away from  current price", 350, 340, 110, 8),
        Ctl(-1, ControlKind::kStatic, "take the following action:", 316, 352, 100, 8),
        Ctl(kDoNothing, ControlKind::kRadio, "Do nothing", 316, 362, 50, 10, plat::kCsGroup),
        Ctl(kToMarket, ControlKind::kRadio, "Change price to MKT", 368, 362, 90, 10),
        Ctl(kCancelAndRedo, ControlKind::kRadio, "CXL order and reevaluate if new order should be entered", 316, 372,
            146, 8),
        // Showing and filling.
        Ctl(kPercentMaxShow, ControlKind::kEdit, "", 4, 354, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max % of order qty active in the market at any one time", 44, 356, 200, 8),
        Ctl(kSharesMaxShow, ControlKind::kEdit, "", 4, 368, 36, 12, number),
        Ctl(-1, ControlKind::kStatic, "Max shares active in the market at any one time", 44, 370, 170, 8),
        Ctl(-1, ControlKind::kStatic, "Max show quantity on child orders", 4, 384, 120, 8),
        Ctl(kMaxShowChild, ControlKind::kEdit, "", 128, 382, 40, 12, digits),
        Ctl(-1, ControlKind::kStatic, "Minimum fill quantity on child orders", 4, 398, 120, 8),
        Ctl(kMinFillChild, ControlKind::kEdit, "", 128, 396, 40, 12, digits),
        Ctl(kOddLots, ControlKind::kCheck, "Use odd lots for small orders", 176, 384, 120, 10),
        Ctl(kIgnoreDelta, ControlKind::kCheck, "Ignore volume delta greater than:", 176, 398, 120, 10),
        Ctl(kIgnoreDeltaText, ControlKind::kEdit, "", 296, 396, 40, 12, edit),
        Ctl(kAdjust, ControlKind::kButton, "&Adjust", 356, 392, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 412, 392, 50, 14),
    };
    t.cy = 412;
    return t;
  }();
  return tmpl;
}

CStrategyVwapAdjust::CStrategyVwapAdjust(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids,
                                         bool single)
    : CDialogModel(services, Template()), m_view(&view), m_ids(std::move(ids)), m_single(single) {
  OnCommand(kAdjust, [this] { OnAdjust(); });
  for (int id : kBalanceRadios)
    OnCommand(id, [this, id] { OnBalanceRadio(id); });
  OnCommand(
      kPercentGoAlong, [this] { OnPercentGoAlongLeft(); }, plat::kEnKillFocus);
  OnCommand(
      kGoodPriceMaxPercent, [this] { OnGoodPriceChange(); }, plat::kEnChange);
  OnCommand(
      kMatchRateChange, [this] { OnMatchRateChange(); }, plat::kEnChange);
  for (int id : kActionRadios)
    OnCommand(id, [this, id] { OnConvertAction(id); });
  OnCommand(kRandomizePrice, [this] { OnRandomizePrice(); });
  OnCommand(kDynamic, [this] { OnDynamic(); });
  OnCommand(kAvoid, [this] { OnAvoid(); });
  OnCommand(
      kRoute, [this] { OnRoute(); }, plat::kCbnSelChange);
  OnCommand(kMore, [this] { OnMoreLess(kMore); });
  OnCommand(kLess, [this] { OnMoreLess(kLess); });
  OnCommand(kAddDefault, [this] { AddDestination(kDestinations); });
  OnCommand(kAddRemoveLiquidity, [this] { AddDestination(kRemoveLiquidity); });
  OnCommand(kDeleteDefaults, [this] { Surface().SetText(kDestinations, ""); });
  OnCommand(kDeleteRemoveLiquidity, [this] { Surface().SetText(kRemoveLiquidity, ""); });
  view.m_openAdjustWindows.push_back(this);
}

CStrategyVwapAdjust::~CStrategyVwapAdjust() {
  if (m_view != nullptr)
    std::erase(m_view->m_openAdjustWindows, this);
}

VwapAdjustView::~VwapAdjustView() {
  const std::vector<CStrategyVwapAdjust *> windows = m_openAdjustWindows;
  for (CStrategyVwapAdjust *window : windows)
    window->OnViewGone();
}

void CStrategyVwapAdjust::OnViewGone() {
  std::erase(m_view->m_openAdjustWindows, this);
  m_view = nullptr;
  m_ids.clear();
  if (HasSurface())
    DestroyWindow();
}

Strategy_VWAP *CStrategyVwapAdjust::Find(int32_t id) {
  return m_view != nullptr ? m_view->FindVwapStrategy(id) : nullptr;
}

bool CStrategyVwapAdjust::Open(plat::WindowServices &services, VwapAdjustView &view, std::vector<int32_t> ids,
                               bool single, plat::WindowId parent) {
  std::erase_if(ids, [&view](int32_t id) { return view.FindVwapStrategy(id) == nullptr; });
  if (ids.empty())
    return false;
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
  for (CStrategyVwapAdjust *window : windows)
    if (std::find(view.m_openAdjustWindows.begin(), view.m_openAdjustWindows.end(), window) !=
        view.m_openAdjustWindows.end())
      window->DropStrategy(id);
}

void CStrategyVwapAdjust::DropStrategy(int32_t id) {
  const auto found = std::find(m_ids.begin(), m_ids.end(), id);
  if (found == m_ids.end())
    return;
  const bool primary = found == m_ids.begin();
  BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust strategy %d is gone: %s", id,
            primary ? "the window closes without writing" : "dropped from the window");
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
  try {
    LoadFromStrategy();
    return true;
  } catch (const std::exception &error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  BugOutLog(1, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust::OnInitDialog caused an exception");
  if (Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front()))
    primary->HaltAfterException(failure.c_str());
  return true;
}

void CStrategyVwapAdjust::LoadFromStrategy() {
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  for (int id : {kStart, kFinish})
    s.SetDateTimeFormat(id, "h:mm:ss tt");
  for (int id : {kGoodPriceMaxPercent, kGoodPricePriceRange, kMatchPriceRange, kMatchRateChange})
    s.Enable(id, false);
  m_routes = m_view->StockRoutes();
  s.ResetContent(kRoute);
  s.AddString(kRoute, "");
  for (const std::string &name : VwapAdjustRouteChoices(m_routes))
    s.AddString(kRoute, name);
  s.SetCurSel(kRoute, 0);
  s.Show(kNoRouteAway, false);
  m_entries = m_view->TrackedEntries();
  s.ResetContent(kTrackedList);
  for (const VwapTrackedEntry &entry : m_entries)
    s.AddString(kTrackedList, entry.text);
  s.Show(kTrackedList, false);

  Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
  if (primary == nullptr)
    return;
  for (int32_t id : m_ids)
    if (Strategy_VWAP *strategy = Find(id))
      strategy->m_pOpenDialog = GetSafeHwnd();
  m_primaryRandomCents = primary->m_firstSettings.RandomizePriceCentsBelow;
  m_primaryStayWithin = primary->m_firstSettings.StayWithinBidAsk;
  VwapAdjustForm form = VwapAdjustShowSettings(*primary);
  if (primary->m_firstSettings.TrackLizt && primary->m_firstSettings.PercentGoAlong <= 0 &&
      !primary->m_firstSettings.TimeSlice) {
    const std::string text = m_view->TrackedEntryTextOf(primary->m_firstSettings.m_TrackLizt_ID);
    for (size_t i = 0; i < m_entries.size() && !text.empty(); ++i)
      if (m_entries[i].text == text) {
        form.trackedEntry = static_cast<int>(i);
        break;
      }
  }
  ShowForm(form);
  // The set-up runs the click rules of 2560, 2743 and 2332, not those of
  // 2226 and 2245.
  if (form.balance == kTimeSlice || form.balance == kTrackList)
    s.Show(kTrackedList, form.balance == kTrackList);
  if (primary->m_firstSettings.Price_Mkt_Based_or_Pegged == 1)
    OnDynamic();
  // The dynamic rule sets its own weight and increment: the strategy's
  // (corrected) ones are what the window shows.
  if (form.dynamic) {
    SetNumber(kWeight, form.weight, 0);
    SetNumber(kIncrement, form.increment, 2);
  }
  s.SetCheck(kAvoid, form.avoid ? plat::kBstChecked : plat::kBstUnchecked);
  s.Enable(kAvoidUntil, form.avoid);
}

void CStrategyVwapAdjust::ShowForm(const VwapAdjustForm &f) {
  plat::ControlSurface &s = Surface();
  auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  for (int id : kBalanceRadios)
    check(id, f.balance == id);
  SetNumber(kPercentGoAlong, f.percentGoAlong, 2);
  SetNumber(kMinDuration, f.minDuration, 0);
  SetNumber(kMaxPercentOfMarket, f.maxPercentOfMarket, 2);
  s.Enable(kGoodPriceMaxPercent, f.goodPriceEnabled);
  s.Enable(kGoodPricePriceRange, f.goodPriceEnabled);
  s.Enable(kMatchPriceRange, f.matchGoodPriceEnabled);
  s.Enable(kMatchRateChange, f.matchGoodPriceEnabled);
  SetNumber(kGoodPriceMaxPercent, f.goodPriceMaxPercent, 2);
  SetNumber(kGoodPricePriceRange, f.goodPricePriceRange, 2);
  SetNumber(kMatchPriceRange, f.matchPriceRange, 2);
  SetNumber(kMatchRateChange, f.matchRateChange, 2);
  s.SetCurSel(kTrackedList, f.trackedEntry);
  check(kSizes, f.sizes);
  if (f.sizes) {
    SetNumber(kQuantityMinimum, f.quantityMinimum, 0);
    SetNumber(kQuantityMaximum, f.quantityMaximum, 0);
  }
  check(kRandomizeQuantity, f.randomizeQuantity);
  check(kIgnoreManualChildren, f.ignoreManualChildren);
  check(kIgnoreOutsideLimit, f.ignoreOutsideLimit && f.ignoreOutsideLimitEnabled);
  s.Enable(kIgnoreOutsideLimit, f.ignoreOutsideLimitEnabled);
  check(kStartOn, f.startOn);
  if (f.startOn)
    SetPickerSeconds(kStart, f.startSeconds);
  check(kFinishOn, f.finishOn);
  if (f.finishOn)
    SetPickerSeconds(kFinish, f.finishSeconds);
  check(kDurationOn, f.durationOn);
  if (f.durationOn)
    SetNumber(kDuration, f.duration, 1);
  SetNumber(kPercentMaxShow, f.percentMaxShow, 2);
  SetNumber(kSharesMaxShow, f.sharesMaxShow, 0);
  s.SetText(kMaxShowChild, f.maxShowChild);
  s.SetText(kMinFillChild, f.minFillChild);
  if (f.priceRadio != 0)
    for (int id : kPriceRadios)
      check(id, f.priceRadio == id);
  if (f.priceRadio != 0 && f.priceRadio != kMarket) {
    check(kMore, f.more);
    check(kLess, f.less);
    SetNumber(kCents, f.cents, 2);
    SetNumber(kPercent, f.percent, 2);
    check(kDynamic, f.dynamic);
    SetNumber(kWeight, f.weight, 0);
    SetNumber(kIncrement, f.increment, 2);
    check(kAvoid, f.avoid);
    if (f.avoid)
      SetPickerSeconds(kAvoidUntil, f.avoidSeconds);
    check(kRandomizePrice, f.randomizePrice);
    SetNumber(kRandomCents, f.randomCents, 0);
    check(kStayWithinBidAsk, f.stayWithinBidAsk);
  }
  SetNumber(kConvertFrom, f.convertFrom, 0);
  SetNumber(kConvertTo, f.convertTo, 0);
  for (int id : kActionRadios)
    check(id, f.convertAction == id);
  SetNumber(kTooFarAway, f.tooFarAway, 0);
  SetNumber(kWaitLow, f.waitLow, 0);
  SetNumber(kWaitHigh, f.waitHigh, 0);
  check(kWait, f.wait);
  if (!f.destinations.empty())
    s.SetText(kDestinations, f.destinations);
  if (!f.removeLiquidityDestinations.empty())
    s.SetText(kRemoveLiquidity, f.removeLiquidityDestinations);
  check(kOddLots, f.oddLots);
  check(kIgnoreDelta, f.ignoreDelta);
  if (f.ignoreDelta)
    s.SetText(kIgnoreDeltaText, f.ignoreDeltaText);
}

VwapAdjustForm CStrategyVwapAdjust::ReadForm() {
  plat::ControlSurface &s = Surface();
  auto checked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  auto first = [&](std::initializer_list<int> ids) {
    for (int id : ids)
      if (checked(id))
        return id;
    return 0;
  };
  VwapAdjustForm f;
  f.balance = first({kMatch, kParticipate, kTimeSlice, kTrackList});
  f.maxPercentOfMarket = Number(kMaxPercentOfMarket);
  f.percentGoAlong = Number(kPercentGoAlong);
  f.minDuration = Number(kMinDuration);
  f.trackedEntry = s.GetCurSel(kTrackedList);
  f.sizes = checked(kSizes);
  f.quantityMinimum = Number(kQuantityMinimum);
  f.quantityMaximum = Number(kQuantityMaximum);
  f.randomizeQuantity = checked(kRandomizeQuantity);
  f.ignoreManualChildren = checked(kIgnoreManualChildren);
  f.ignoreOutsideLimit = checked(kIgnoreOutsideLimit);
  f.startOn = checked(kStartOn);
  f.startSeconds = PickerSeconds(kStart);
  f.finishOn = checked(kFinishOn);
  f.finishSeconds = PickerSeconds(kFinish);
  f.durationOn = checked(kDurationOn);
  f.duration = Number(kDuration);
  f.destinations = s.GetText(kDestinations);
  f.removeLiquidityDestinations = s.GetText(kRemoveLiquidity);
  f.goodPriceMaxPercent = Number(kGoodPriceMaxPercent);
  f.goodPricePriceRange = Number(kGoodPricePriceRange);
  f.matchPriceRange = Number(kMatchPriceRange);
  f.matchRateChange = Number(kMatchRateChange);
  f.priceRadio = first({kMarket, kLast, kOfferBuyBidSell, kBidBuyOfferSell, kMidpoint});
  f.more = checked(kMore);
  f.less = checked(kLess);
  f.cents = Number(kCents);
  f.percent = Number(kPercent);
  f.dynamic = checked(kDynamic);
  f.weight = Number(kWeight);
  f.increment = Number(kIncrement);
  f.avoid = checked(kAvoid);
  f.avoidSeconds = PickerSeconds(kAvoidUntil);
  f.randomizePrice = checked(kRandomizePrice);
  f.randomCents = Number(kRandomCents);
  f.stayWithinBidAsk = checked(kStayWithinBidAsk);
  f.wait = checked(kWait);
  f.waitLow = Number(kWaitLow);
  f.waitHigh = Number(kWaitHigh);
  f.convertFrom = Number(kConvertFrom);
  f.convertTo = Number(kConvertTo);
  f.tooFarAway = Number(kTooFarAway);
  f.convertAction = first({kToMarket, kCancelAndRedo, kDoNothing});
  f.percentMaxShow = Number(kPercentMaxShow);
  f.sharesMaxShow = Number(kSharesMaxShow);
  f.maxShowChild = s.GetText(kMaxShowChild);
  f.minFillChild = s.GetText(kMinFillChild);
  f.oddLots = checked(kOddLots);
  f.ignoreDelta = checked(kIgnoreDelta);
  f.ignoreDeltaText = s.GetText(kIgnoreDeltaText);
  return f;
}

void CStrategyVwapAdjust::OnOK() { OnAdjust(); }

void CStrategyVwapAdjust::OnAdjust() {
  Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
  if (primary == nullptr) {
    DestroyWindow();
    return;
  }
  VwapAdjustForm form = ReadForm();
  const int32_t offset =
      VwapAdjustLocalToNewYork(primary->GetSecondsPastMidnight_Now(kUnknownSeconds), m_view->LocalSecondsNow());
  const std::optional<VwapAdjustRefusal> refusal = VwapAdjustCheck(form, offset);
  // The filling of 3136 by the checks stays, refused or not.
  SetNumber(kGoodPriceMaxPercent, form.goodPriceMaxPercent, 2);
  if (refusal) {
    MessageBox(refusal->message, "", plat::kMbOk);
    Surface().SetFocus(refusal->focus);
    return;
  }
  // Each strategy is found again by id: an earlier one's adjustment may have
  // ended another.
  const std::vector<int32_t> ids = m_ids;
  for (int32_t id : ids) {
    Strategy_VWAP *strategy = Find(id);
    if (strategy == nullptr)
      continue;
    if (!ApplyAdjustments(*strategy, id))
      return;
  }
  DestroyWindow();
}

bool CStrategyVwapAdjust::ApplyAdjustments(Strategy_VWAP &strategy, int32_t id) {
  std::string failure;
  try {
    const VwapAdjustForm form = ReadForm();
    const Strategy_VWAP *primary = m_ids.empty() ? nullptr : Find(m_ids.front());
    if (!VwapAdjustWrite(form, strategy, primary, m_entries, !m_single,
                         [this](const std::string &text) { ShowError(text); }))
      return false;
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

void CStrategyVwapAdjust::OnDestroy() {
  // Whatever window the link names now: the strategies resume.
  for (int32_t id : m_ids)
    if (Strategy_VWAP *strategy = Find(id))
      strategy->m_pOpenDialog = 0;
  m_ids.clear();
}

void CStrategyVwapAdjust::ShowError(const std::string &text) {
  MessageBox(text, "", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

double CStrategyVwapAdjust::Number(int id) {
  const std::string text = Trimmed(Surface().GetText(id));
  if (text.empty())
    return 0;
  const dov::NumberOr<double> read = dov::ReadPrice(text, "adjust strategy box");
  if (!read) {
    BugOutLog(2, kVwapAdjustSource, __LINE__, "CStrategyVwapAdjust box %d: %s", id, read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

void CStrategyVwapAdjust::SetNumber(int id, double value, int decimals) {
  Surface().SetText(id, fmt::sprintf("%.*f", decimals, value));
}

int32_t CStrategyVwapAdjust::PickerSeconds(int id) {
  plat::SystemTime time;
  if (!Surface().GetDateTime(id, time))
    return 0;
  return time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
}

void CStrategyVwapAdjust::SetPickerSeconds(int id, int32_t seconds) {
  plat::SystemTime time;
  if (!Surface().GetDateTime(id, time))
    plat::GetLocalTime(time);
  time.wHour = static_cast<uint16_t>((seconds / 3600) % 24);
  time.wMinute = static_cast<uint16_t>((seconds / 60) % 60);
  time.wSecond = static_cast<uint16_t>(seconds % 60);
  time.wMilliseconds = 0;
  Surface().SetDateTime(id, &time);
}

// ---- Control rules

void CStrategyVwapAdjust::OnBalanceRadio(int id) {
  plat::ControlSurface &s = Surface();
  const bool on = s.GetCheck(id) == plat::kBstChecked;
  auto zero = [this](std::initializer_list<int> ids) {
    for (int box : ids) {
      Surface().Enable(box, false);
      SetNumber(box, 0, 2);
    }
  };
  if (id == kMatch || id == kParticipate) {
    // Volume outside the limit can be left out only while a volume mode is
    // chosen.
    if (!on)
      s.SetCheck(kIgnoreOutsideLimit, plat::kBstUnchecked);
    s.Enable(kIgnoreOutsideLimit, on);
    if (id == kMatch) {
      s.Enable(kMatchPriceRange, true);
      s.Enable(kMatchRateChange, true);
      zero({kGoodPriceMaxPercent, kGoodPricePriceRange});
    } else {
      zero({kMatchPriceRange, kMatchRateChange});
      s.Enable(kGoodPriceMaxPercent, true);
      s.Enable(kGoodPricePriceRange, true);
    }
  } else {
    if (on)
      s.SetCheck(kIgnoreOutsideLimit, plat::kBstUnchecked);
    s.Enable(kIgnoreOutsideLimit, !on);
    zero({kGoodPriceMaxPercent, kGoodPricePriceRange, kMatchPriceRange, kMatchRateChange});
  }
  s.Show(kTrackedList, id == kTrackList);
}

void CStrategyVwapAdjust::OnPercentGoAlongLeft() {
  ReentryGuard guard(m_inPercentGoAlong);
  if (!guard.Entered() || Surface().GetCheck(kParticipate) != plat::kBstChecked)
    return;
  const double percent = Number(kPercentGoAlong);
  if (Number(kGoodPriceMaxPercent) == 0 && Number(kGoodPricePriceRange) == 0)
    SetNumber(kGoodPriceMaxPercent, percent, 2);
  if (percent > Number(kGoodPriceMaxPercent))
    SetNumber(kGoodPriceMaxPercent, percent, 2);
}

void CStrategyVwapAdjust::OnGoodPriceChange() {
  ReentryGuard guard(m_inGoodPrice);
  if (!guard.Entered())
    return;
  Surface().SetText(kGoodPriceLabel, "% price change needed to reach " +
                                         dov::FormatPriceText(Number(kGoodPriceMaxPercent)) + "% of market volume:");
}

void CStrategyVwapAdjust::OnMatchRateChange() {
  ReentryGuard guard(m_inMatchRate);
  if (!guard.Entered())
    return;
  Surface().SetText(kMatchLabel, fmt::sprintf("%% price change needed to reach %.2f of normal volume:",
                                              Number(kMatchRateChange) + 100));
}

void CStrategyVwapAdjust::OnConvertAction(int id) {
  if (Surface().GetCheck(id) != plat::kBstChecked)
    return;
  for (int other : kActionRadios)
    if (other != id)
      Surface().SetCheck(other, plat::kBstUnchecked);
}

void CStrategyVwapAdjust::OnRandomizePrice() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kRandomizePrice) == plat::kBstChecked) {
    if (m_primaryRandomCents >= 0)
      SetNumber(kRandomCents, m_primaryRandomCents, 0);
    if (m_primaryStayWithin)
      s.SetCheck(kStayWithinBidAsk, plat::kBstChecked);
  } else {
    SetNumber(kRandomCents, 0, 0);
    s.SetCheck(kStayWithinBidAsk, plat::kBstUnchecked);
  }
}

void CStrategyVwapAdjust::OnDynamic() {
  plat::ControlSurface &s = Surface();
  const bool on = s.GetCheck(kDynamic) == plat::kBstChecked;
  if (!on)
    s.SetCheck(kAvoid, plat::kBstUnchecked);
  for (int id : {kAvoid, kWeightLabel, kWeight, kWeightSpin, kIncrement})
    s.Enable(id, on);
  SetNumber(kWeight, on ? 5 : 0, 0);
  SetNumber(kIncrement, on ? 1 : 0, 2);
  OnAvoid();
}

void CStrategyVwapAdjust::OnAvoid() { Surface().Enable(kAvoidUntil, Surface().GetCheck(kAvoid) == plat::kBstChecked); }

void CStrategyVwapAdjust::OnRoute() {
  plat::ControlSurface &s = Surface();
  // Routes away are not offered here: the box stays hidden and unchecked.
  s.SetCheck(kNoRouteAway, plat::kBstUnchecked);
  s.Show(kNoRouteAway, false);
}

void CStrategyVwapAdjust::OnMoreLess(int id) {
  // The click has flipped the box; at most one of the two stays checked.
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(id) == plat::kBstChecked)
    s.SetCheck(id == kMore ? kLess : kMore, plat::kBstUnchecked);
}

void CStrategyVwapAdjust::AddDestination(int list) {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kRoute);
  if (chosen < 0)
    return;
  const std::string route = s.GetItemText(kRoute, chosen);
  const std::optional<std::string> text =
      VwapAddDestination(s.GetText(list), route, s.GetCheck(kNoRouteAway) == plat::kBstChecked);
  if (!text) {
    MessageBox("Destination already added.", "", plat::kMbOk);
    return;
  }
  s.SetText(list, *text);
}

// ---- The kind

namespace {

WindowResult OpenVwapAdjust(WindowContext &context, const WindowRequest &request) {
  VwapAdjustView *view = context.Find<VwapAdjustView>();
  if (view == nullptr)
    return {};
  std::vector<int32_t> ids;
  bool single = false;
  if (const auto *list = std::any_cast<std::vector<int32_t>>(&request.input)) {
    ids = *list;
  } else {
    const dov::NumberOr<int32_t> id = dov::ReadInt32(request.argument, "adjust strategy id");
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
  if (note != WindowNote::kStrategyGone || view == nullptr)
    return;
  const dov::NumberOr<int32_t> id = dov::ReadInt32(argument, "gone strategy id");
  if (id)
    CStrategyVwapAdjust::OnStrategyGone(*view, *id);
}

} // namespace

void RegisterVwapAdjustWindow(WindowKinds &kinds) {
  kinds.Add({.kind = "VwapAdjust",
             .open = &OpenVwapAdjust,
             .needs = NeedsViews<VwapAdjustView>(),
             .notify = &NotifyVwapAdjust});
}

} // namespace qel
