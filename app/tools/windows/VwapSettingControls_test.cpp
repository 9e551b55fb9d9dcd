/*
 * Checks the setting checks of two windows, CheckVwapEditorSettings and CheckVwapAdjustSettings,
 * against tables of filled-in forms. A table row starts from a form both accept, changes a few
 * entries through a lambda and names the refusal text and focus it expects, or none. One table
 * runs through both checks and a second holds a separate expectation for each; the other tests
 * cover the filled-in rate, the shift between clocks and the small helpers. The checks take the
 * form by reference and may write to it, so each call gets entries of its own.
 */
#include "app/tools/windows/VwapSettingControls.h"

#include <gtest/gtest.h>

#include <functional>

namespace qel {
namespace {

// A form both windows accept: participation mode with its rate, no extras.
VwapSettingEntries VwapCtlGoodForm() {
  VwapSettingEntries e;
  e.participationMode = true;
  e.percentGoAlong = 10;
  e.rateAsMarketPercent = 15;
  e.priceMarket = true;
  return e;
}

// Local time first, New York time second, both 10:00:00 (36000 / 3600 = 10). Being equal, they
// give a shift of zero, so the shared rows can state start and finish times directly in New York
// seconds.
constexpr VwapCheckClock kNewYorkClock{36000, 36000};

// One row of the shared table. The lambda changes a good form in place; message and focus are what
// both checks must then answer, and focus is compared only when message is set.
struct VwapCtlCase {
  const char *name;
  std::function<void(VwapSettingEntries &)> change;
  const char *message; // nullptr: accepted
  int focus = 0;
};

// The steps both windows share, each refusing with its text and focus; the
// editor's limit of 10,000 shares.
const std::vector<VwapCtlCase> &VwapCtlSharedCases() {
  using namespace vwapctl;
  using namespace vwaptext;
  // A check answers with one refusal, so a row that broke two rules would test the order of the
  // steps as well as the rule it is named for.
  static const std::vector<VwapCtlCase> cases = {
      {"no balance mode", [](auto &e) { e.participationMode = false; }, kSelectBalance, kMatchMode},
      {"match above 100",
       [](auto &e) {
         // Participation mode goes off as match mode goes on, leaving one balance mode chosen.
         // 100.5 lies just past the limit, and the next row shows that 100 itself is still
         // accepted.
         e.participationMode = false;
         e.matchMode = true;
         e.maxPercentOfMarketVolume = 100.5;
       },
       kMatchPercentRange, kMaxPercentOfMarketVolume},
      {"match 100 accepted",
       [](auto &e) {
         e.participationMode = false;
         e.matchMode = true;
         e.maxPercentOfMarketVolume = 100;
       },
       nullptr},
      {"go along 0", [](auto &e) { e.percentGoAlong = 0; }, kEnterGoAlong, kPercentGoAlong},
      {"go along 101", [](auto &e) { e.percentGoAlong = 101; }, kPercentAbove100, kPercentGoAlong},
      {"rate below go along", [](auto &e) { e.rateAsMarketPercent = 9; }, kMaxBelowGoAlong, kRateAsMarketPercent},
      {"rate and range 0 take the go-along",
       [](auto &e) {
         // With both at 0 the rate is taken from the go-along of 10 and the form passes. The next
         // row keeps the rate at 0 but sets a range of 2; then 0 counts as a real rate below 10
         // and is refused.
         e.rateAsMarketPercent = 0;
         e.priceRangeParticipation = 0;
       },
       nullptr},
      {"rate 0 with a range", [](auto &e) { e.rateAsMarketPercent = 0, e.priceRangeParticipation = 2; },
       kMaxBelowGoAlong, kRateAsMarketPercent},
      {"odd lot minimum without odd lots",
       [](auto &e) {
         e.sizes = true;
         e.quantityMinimum = 50;
       },
       kOddLotMinimum, kUseOddLots},
      {"odd lot minimum with odd lots",
       [](auto &e) {
         e.sizes = true;
         e.quantityMinimum = 50;
         e.useOddLots = true;
       },
       nullptr},
      {"minimum 0",
       [](auto &e) {
         // quantityMinimum keeps its default here, and odd lots are allowed so that the odd lot
         // rule cannot answer first.
         e.sizes = true;
         e.useOddLots = true;
       },
       kMinimumShares, kQuantityMinimum},
      {"maximum below minimum",
       [](auto &e) {
         e.sizes = true;
         e.quantityMinimum = 200;
         e.quantityMaximum = 100;
       },
       kMaximumShares, kQuantityMaximum},
      {"maximum 0 passes",
       [](auto &e) {
         e.sizes = true;
         e.quantityMinimum = 200;
       },
       nullptr},
      {"three completions",
       [](auto &e) { e.startChecked = e.finishChecked = e.durationChecked = true, e.durationMinutes = 5; }, kTwoOfThree,
       kStartChecked},
      {"two completions", [](auto &e) { e.startChecked = e.durationChecked = true, e.durationMinutes = 5; }, nullptr},
      {"start before the open", [](auto &e) { e.startChecked = true, e.startTime = kVwapMarketOpenSeconds - 1; },
       kStartInHours, kStartTime},
      {"start at the open", [](auto &e) { e.startChecked = true, e.startTime = kVwapMarketOpenSeconds; }, nullptr},
      {"start without a time", [](auto &e) { e.startChecked = true; }, nullptr},
      {"end after the close", [](auto &e) { e.finishChecked = true, e.finishTime = kVwapMarketCloseSeconds + 1; },
       kEndInHours, kFinishTime},
      {"end at the close", [](auto &e) { e.finishChecked = true, e.finishTime = kVwapMarketCloseSeconds; }, nullptr},
      {"no minutes", [](auto &e) { e.durationChecked = true; }, kEnterMinutes, kDurationMinutes},
      {"both shows", [](auto &e) { e.percentMaxShow = 10, e.sharesMaxShow = 500; }, kEitherShow, kPercentMaxShow},
      {"show percent above 100", [](auto &e) { e.percentMaxShow = 100.01; }, kPercentAbove100, kPercentMaxShow},
      {"show shares 99", [](auto &e) { e.sharesMaxShow = 99; }, kShares100, kSharesMaxShow},
      {"child show 50", [](auto &e) { e.maxShowForSlaves = "50"; }, kChildShow100, kMaxShowForSlaves},
      {"child show 0 hides", [](auto &e) { e.maxShowForSlaves = " 0 "; }, nullptr},
      {"child show letters", [](auto &e) { e.maxShowForSlaves = "abc"; }, kChildShowWhole, kMaxShowForSlaves},
      {"child show negative", [](auto &e) { e.maxShowForSlaves = "-500"; }, kChildShowWhole, kMaxShowForSlaves},
      {"child fill 99", [](auto &e) { e.minQuantityForSlaves = "99"; }, kChildFill100, kMinQuantityForSlaves},
      {"child fill past int", [](auto &e) { e.minQuantityForSlaves = "99999999999"; }, kChildFillWhole,
       kMinQuantityForSlaves},
      {"more without amount", [](auto &e) { e.more = true, e.priceMarket = false, e.priceBasis = kPriceLast; },
       kEnterCentsOrPercent, kCents},
      {"less with both amounts",
       [](auto &e) { e.less = true, e.cents = 1, e.percent = 1, e.priceMarket = false, e.priceBasis = kPriceLast; },
       kCentsOrPercent, kCents},
      {"market action without amounts", [](auto &e) { e.unexecutedAction = kChangeToMarket; }, kConversion,
       kConvertFrom},
      {"conversion seconds reversed",
       [](auto &e) { e.unexecutedAction = kCancelOrder, e.convertFrom = 30, e.convertTo = 20; }, kConversionOrder,
       kConvertTo},
      {"conversion by cents only", [](auto &e) { e.unexecutedAction = kCancelOrder, e.tooFarCents = 5; }, nullptr},
      {"wait without minimum", [](auto &e) { e.wait = true, e.waitHigh = 5; }, kWaitMinimum, kWaitLow},
      {"wait without maximum", [](auto &e) { e.wait = true, e.waitLow = 5; }, kWaitMaximum, kWaitHigh},
      {"wait reversed", [](auto &e) { e.wait = true, e.waitLow = 5, e.waitHigh = 4; }, kWaitOrder, kWaitHigh},
      {"delta empty", [](auto &e) { e.ignoreDelta = true; }, kIgnoreDeltaPositive, kIgnoreDeltaText},
      {"delta letters", [](auto &e) { e.ignoreDelta = true, e.ignoreDeltaText = "x"; }, kIgnoreDeltaPositive,
       kIgnoreDeltaText},
      {"delta 1000", [](auto &e) { e.ignoreDelta = true, e.ignoreDeltaText = "1000"; }, nullptr},
      {"avoid after the close (New York time, not moved)",
       [](auto &e) { e.avoidLiquidity = true, e.avoidUntil = kVwapMarketCloseSeconds + 1; }, kAvoidBeforeEnd,
       kAvoidUntil},
      {"box past a whole setting", [](auto &e) { e.waitLow = -5e12, e.wait = false; }, kNumberTooLarge, kWaitLow},
  };
  return cases;
}

// Runs each row once per window. The two checks must agree on acceptance, text and focus, so a
// message or step order changed in just one of them fails here, with the row and window named in
// the trace.
TEST(VwapSettingChecksTest, BothWindowsRefuseTheSameFormsWithTheSameTextAndFocus) {
  for (const VwapCtlCase &c : VwapCtlSharedCases()) {
    for (const bool editor : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (editor ? " (editor)" : " (adjust)"));
      // A fresh form for each window: the lambda and the check can both write to it, for example
      // when an empty rate is filled from the go-along, and a leftover would reach the next round.
      VwapSettingEntries e = VwapCtlGoodForm();
      c.change(e);
      // The editor chooses market-based pricing with its own radio.
      if (editor && e.priceBasis != 0)
        e.priceMarketBased = true;
      const std::optional<VwapRefusal> refusal =
          editor ? CheckVwapEditorSettings(e, 10000, kNewYorkClock) : CheckVwapAdjustSettings(e, kNewYorkClock);
      if (!c.message)
        EXPECT_EQ(refusal, std::nullopt);
      else
        EXPECT_EQ(refusal, (VwapRefusal{c.message, c.focus}));
    }
  }
}

TEST(VwapSettingChecksTest, WindowOwnStepsAndTheirOrder) {
  using namespace vwapctl;
  using namespace vwaptext;
  struct Case {
    const char *name;
    std::function<void(VwapSettingEntries &)> change;
    std::optional<VwapRefusal> editor;
    std::optional<VwapRefusal> adjust;
  };
  const Case cases[] = {
      {"single-order limit is the editor's",
       [](auto &e) { e.sizes = true, e.quantityMinimum = 200, e.quantityMaximum = 20000; },
       VwapRefusal{kSingleOrderLimit, kQuantityMaximum}, std::nullopt},
      // A maximum of 0 is saved as the minimum, which the limit must hold.
      {"limit holds for the minimum saved as maximum", [](auto &e) { e.sizes = true, e.quantityMinimum = 20000; },
       VwapRefusal{kSingleOrderLimit, kQuantityMaximum}, std::nullopt},
      {"no price basis", [](auto &e) { e.priceMarket = false; }, VwapRefusal{kSelectPriceBasis, kPriceMarket},
       VwapRefusal{kSelectPriceBasis, kPriceMarket}},
      {"market-based without a real-time basis", [](auto &e) { e.priceMarket = false, e.priceMarketBased = true; },
       VwapRefusal{kSelectRealTimeBasis, kPriceLast}, VwapRefusal{kSelectPriceBasis, kPriceMarket}},
      {"randomizing under the market choice", [](auto &e) { e.randomizePrice = true, e.randomizeCents = 3; },
       std::nullopt, VwapRefusal{kSelectRandomPriceType, kPriceLast}},
      {"random range below 1",
       [](auto &e) {
         // 0.99 is just under the least range of 1. Both windows refuse it at the same control but
         // with different texts; basis and market-based choice are set so that no price step
         // answers first.
         e.priceMarket = false, e.priceMarketBased = true, e.priceBasis = kPriceMid, e.randomizePrice = true,
         e.randomizeCents = 0.99;
       },
       VwapRefusal{kRandomRangeEditor, kRandomizeCents}, VwapRefusal{kRandomRangeAdjust, kRandomizeCents}},
      // The editor checks aggressiveness before waiting, the adjust window
      // after.
      {"wait and aggressiveness both wrong",
       [](auto &e) {
         e.wait = true, e.more = true, e.priceMarket = false, e.priceMarketBased = true, e.priceBasis = kPriceLast;
       },
       VwapRefusal{kEnterCentsOrPercent, kCents}, VwapRefusal{kWaitMinimum, kWaitLow}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VwapSettingEntries editor = VwapCtlGoodForm();
    c.change(editor);
    // Copied before the editor check runs, since that check may write to its form and the adjust
    // check must see the same input.
    VwapSettingEntries adjust = editor;
    EXPECT_EQ(CheckVwapEditorSettings(editor, 10000, kNewYorkClock), c.editor);
    EXPECT_EQ(CheckVwapAdjustSettings(adjust, kNewYorkClock), c.adjust);
  }
}

// The check does more than judge: a rate of 0 is replaced in the caller's form by the go-along,
// here 10, and the caller must see the new value.
TEST(VwapSettingChecksTest, TheGoAlongFillsAnEmptyRateAndKeepsIt) {
  VwapSettingEntries e = VwapCtlGoodForm();
  e.rateAsMarketPercent = 0;
  EXPECT_EQ(CheckVwapAdjustSettings(e, kNewYorkClock), std::nullopt);
  EXPECT_EQ(e.rateAsMarketPercent, 10);
}

// The expected results follow from adding New York time minus local time to the chosen time, with
// the difference taken the short way round midnight. For 23:00 local and 1:00 in New York, 1 - 23
// = -22 becomes +2 hours, so 7:30 turns into 9:30 and passes as a start.
TEST(VwapSettingChecksTest, StartAndFinishAreLocalTimesMovedToNewYork) {
  struct Case {
    VwapCheckClock clock;
    int32_t chosen;
    bool startRefused;
    bool finishRefused;
  };
  // The times sit on a boundary or one second beyond it: 8:29:59 in Chicago becomes 9:29:59 and
  // fails only as a start, 15:00:01 becomes 16:00:01 and fails only as a finish.
  const Case cases[] = {
      // Chicago: local 8:30 is 9:30 in New York.
      {{8 * 3600, 9 * 3600}, 8 * 3600 + 1800, false, false},
      {{8 * 3600, 9 * 3600}, 8 * 3600 + 1799, true, false},
      {{8 * 3600, 9 * 3600}, 15 * 3600 + 1, false, true},
      // Local 23:00 while New York is already at 1:00 next day: two hours
      // ahead, not twenty-two behind.
      {{23 * 3600, 3600}, 7 * 3600 + 1800, false, false},
      {{23 * 3600, 3600}, 14 * 3600 + 1, false, true},
      // New York 23:30 while the local clock (three hours behind via the
      // other way round midnight) reads 20:30.
      {{20 * 3600 + 1800, 23 * 3600 + 1800}, 6 * 3600 + 1800, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen);
    VwapSettingEntries start;
    start.startChecked = true;
    start.startTime = c.chosen;
    EXPECT_EQ(CheckVwapCompletion(start, c.clock).has_value(), c.startRefused);
    VwapSettingEntries finish;
    finish.finishChecked = true;
    finish.finishTime = c.chosen;
    EXPECT_EQ(CheckVwapCompletion(finish, c.clock).has_value(), c.finishRefused);
  }
}

TEST(VwapSettingTextsTest, ListsLabelsRatesAndReads) {
  // Destination lists.
  EXPECT_EQ(VwapAddDestination("", "A", false), "A;");
  EXPECT_EQ(VwapAddDestination("A;", "B", true), "A;B*;");
  EXPECT_EQ(VwapAddDestination("A", "B", false), "A;B;");
  EXPECT_EQ(VwapAddDestination("A;B*;", "B", false), std::nullopt);
  // B is refused on a list that holds AB, so the search matches text inside an entry as well as
  // whole entries.
  EXPECT_EQ(VwapAddDestination("AB;", "B", true), std::nullopt);
  // Route names.
  EXPECT_EQ(VwapRouteNames({"DEFAULT", "", "NYSE", "XMASTER", "Ping-A", "Spray-B", "ARCA"}, "NYSE"),
            (std::vector<std::string>{"DEFAULT", "NYSE", "ARCA"}));
  EXPECT_EQ(VwapRouteNames({"DEFAULT", "NYSE"}, "SOMEMASTER"), (std::vector<std::string>{"NYSE"}));
  // Labels.
  EXPECT_EQ(VwapRateLabelText(15), "% price change needed to reach 15% of market volume:");
  EXPECT_EQ(VwapRateChangeLabelText(50), "% price change needed to reach 150.00 of normal volume:");
  // Rates.
  EXPECT_DOUBLE_EQ(VwapRateAsMarketPercent(10, 50), 15);
  // Inverse of the call above it: 10 raised by 50 percent is 15, and 20 over 10 is a rise of 100
  // percent. A base of 0 gives 0, as no rise can be computed from it.
  EXPECT_DOUBLE_EQ(VwapRateChangeOfMarketPercent(20, 10), 100);
  EXPECT_DOUBLE_EQ(VwapRateChangeOfMarketPercent(20, 0), 0);
  // Whole numbers of boxes and texts.
  EXPECT_EQ(*VwapWholeOfBox(12.9, "x"), 12);
  EXPECT_EQ(*VwapWholeOfBox(-12.9, "x"), -12);
  EXPECT_FALSE(VwapWholeOfBox(3e9, "x"));
  EXPECT_EQ(VwapRandomizeCentsWhole(2.75), 2);
  // Two layers: the outer result says whether the text could be read, the inner optional whether
  // it held a number. Blanks are read as no number, while 5x is not read at all.
  EXPECT_EQ(*VwapTypedShares("  ", "x"), std::nullopt);
  EXPECT_EQ(*VwapTypedShares(" 500 ", "x"), 500);
  EXPECT_FALSE(VwapTypedShares("5x", "x"));
  // Times.
  EXPECT_EQ(VwapSecondsOfHhmmss(93000), kVwapMarketOpenSeconds);
  EXPECT_EQ(VwapHhmmssOfSeconds(kVwapMarketCloseSeconds + 59), 160059);
}

} // namespace
} // namespace qel
