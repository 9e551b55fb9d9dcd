/*
 * Checks a VWAP strategy model: how its constructor reads, repairs and time-shifts template
 * settings, when its setters accept and record a change, and how it sums its own and the market's
 * volume. The fixture tests call Make, which fills a template, builds the strategy from it and
 * hands it to the manager; the test then reads the strategy's fields directly. Time comes from a
 * virtual clock that starts at 10:00:00 New York. The constructor takes its values from the clock,
 * the host and the manager, so a test sets those before it calls Make. The time axis tests need no
 * strategy and run without the fixture.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

// One hour in file time units, so it can be added to a FileTime or given to the clock as a local
// offset.
constexpr int64_t kVwapModelTestHour = int64_t{3600} * plat::kFileTimePerSecond;

using VwapModelSettings = std::map<std::string, std::string>;

// Sets the UTC clock so that New York (standard time, UTC-5, in January)
// reads hh:mm:ss on Monday 2026-01-05.
void VwapModelSetNewYorkTime(plat::FakeClock &clock, int hour, int minute, int second) {
  plat::SystemTime utc;
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 5;
  utc.wHour = static_cast<uint16_t>(hour);
  utc.wMinute = static_cast<uint16_t>(minute);
  utc.wSecond = static_cast<uint16_t>(second);
  plat::FileTime time = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(utc, time));
  // The five hours are added after the conversion, not to wHour, so a late hour carries into the
  // next UTC day: 23:30 becomes 04:30 on January 6, where an hour field of 28 would be no valid
  // time.
  clock.SetUtc(time + 5 * kVwapModelTestHour);
}

// Ties the process-wide loop pointer to a scope. The destructor clears it, so the pointer never
// outlives the loop that a test owns.
struct VwapModelLoopInstaller {
  explicit VwapModelLoopInstaller(plat::ManualLoop &loop) { plat::SetLoop(&loop); }
  ~VwapModelLoopInstaller() { plat::SetLoop(nullptr); }
};

// Records the adjustments the setters ask for.
class RecordingVwapModel : public Strategy_VWAP {
public:
  using Strategy_VWAP::Strategy_VWAP;
  // Replaces the base class's handling, so a setter's request ends here as a key in the list.
  // Tests read the list's size to tell a recorded change from an ignored one.
  void SettingAdjustment(const std::string &key) override { adjusted.push_back(key); }
  std::vector<std::string> adjusted;
};

// The member order matters: members are built from top to bottom and destroyed in reverse. The
// loop exists before it is installed and is uninstalled before it dies, and the host outlives the
// manager that was given its roles.
class VwapModelTest : public ::testing::Test {
protected:
  // The body runs after all members are built, so the clock can be set here. Each test starts at
  // 10:00:00, which is 36000 seconds past midnight, or second index 3600 on an axis that begins at
  // 09:00:00.
  VwapModelTest() { VwapModelSetNewYorkTime(m_loop.VirtualClock(), 10, 0, 0); }

  // A VWAP strategy from a template with these settings, owned by the manager.
  RecordingVwapModel &Make(const VwapModelSettings &settings) {
    // The template is local and dies when Make returns, so the strategy has to work from its own
    // copy of the properties.
    StrategyTemplate_VWAP source(&m_templates);
    source.m_Properties.GetProperty("$$Name").Value = "DAY VWAP";
    // A key that is not in the map is left untouched in the template, so Make({}) shows what the
    // constructor does with missing settings.
    for (const auto &[key, value] : settings)
      source.m_Properties.GetProperty(key).Value = value;
    auto made = std::make_unique<RecordingVwapModel>(source);
    // The reference is taken before the pointer is moved. It stays good for as long as the manager
    // keeps the strategy, so it must not be used after DestroyMembers.
    RecordingVwapModel &strategy = *made;
    m_manager.Adopt(std::move(made));
    return strategy;
  }

  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_program{m_dir.File("qel")};
  plat::ManualLoop m_loop;
  VwapModelLoopInstaller m_installed{m_loop};
  FakeStrategyHost m_host;
  StrategyManager m_manager{RolesOf(m_host)};
  StrategyTemplateManager m_templates{&m_manager, m_dir.File("StrategyTemplates") + "/"};
};

// --- construction

TEST_F(VwapModelTest, OrderSizeBelowOneBecomesOneHundred) {
  struct Case {
    const char *text;
    int32_t expected;
  };
  // Text that is empty, not a number or out of range counts as 0, and a value below 1 is replaced
  // by 100. 1 is the smallest size that is kept.
  const Case cases[] = {
      {"", 100}, {"0", 100},   {"-5", 100}, {"abc", 100}, {"99999999999", 100}, // past int32: read as 0
      {"1", 1},  {"250", 250},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({{"OrderSize", c.text}});
    EXPECT_EQ(strategy.m_firstSettings.OrderSize, c.expected) << c.text;
    // The running order size must start from the repaired setting, not from the raw text, so both
    // are held to the same number.
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.expected) << c.text;
  }
}

TEST_F(VwapModelTest, ConstructorRepairsOnlyWhatCannotBeUsed) {
  {
    // The option is on but has no end time, so 15:55:00 is filled in. The next two blocks show
    // that a given time is kept, and that nothing is filled in while the option is off.
    Strategy_VWAP &strategy = Make({{"AvoidRemovingLiquidity", "Y"}});
    EXPECT_EQ(strategy.m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS, 155500);
  }
  {
    Strategy_VWAP &strategy = Make({{"AvoidRemovingLiquidity", "Y"}, {"AvoidRemovingLiquidityUntil_HHMMSS", "103000"}});
    EXPECT_EQ(strategy.m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS, 103000);
  }
  {
    // Only the exact "Y" is yes.
    Strategy_VWAP &strategy = Make({{"AvoidRemovingLiquidity", "y"}});
    EXPECT_FALSE(strategy.m_firstSettings.AvoidRemovingLiquidity);
    EXPECT_EQ(strategy.m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS, 0);
  }

  struct IncrementCase {
    const char *text;
    double expected;
  };
  // An increment below 0.01 becomes 1.0, not 0.01: 0.005 turns into 1.0 while 0.01 itself is kept.
  const IncrementCase increments[] = {{"0.005", 1.0}, {"", 1.0}, {"-2", 1.0}, {"0.01", 0.01}, {"5", 5.0}};
  for (const IncrementCase &c : increments)
    EXPECT_DOUBLE_EQ(Make({{"AggressivenessAdjustment_PriceIncrement", c.text}})
                         .m_secondSettings.AggressivenessAdjustment_PriceIncrement,
                     c.expected)
        << c.text;

  struct QuantityCase {
    const char *minimum, *maximum;
    int32_t expectedMaximum;
  };
  // The maximum is raised to the minimum when it lies below it: 500 and 300 give 500. A missing
  // maximum counts as 0, so 200 and nothing give 200, while 0 and 0 stay 0.
  const QuantityCase quantities[] = {{"500", "300", 500}, {"300", "500", 500}, {"0", "0", 0}, {"200", "", 200}};
  for (const QuantityCase &c : quantities)
    EXPECT_EQ(Make({{"QuantityMinimum", c.minimum}, {"QuantityMaximum", c.maximum}}).m_firstSettings.QuantityMaximum,
              c.expectedMaximum)
        << c.minimum << " " << c.maximum;
}

TEST_F(VwapModelTest, ScaleSettingsThatCannotDescribeAScaleAreCleared) {
  struct Case {
    const char *tiers, *increment, *range, *method;
    bool kept;
  };
  // A scale needs tiers and at least one form of spacing, either a price increment or a percent
  // range. Either one alone is enough, as the last two rows show.
  const Case cases[] = {
      {"3", "0", "0", "2", false},      // no spacing between tiers
      {"0", "0.05", "1.5", "2", false}, // no tiers
      {"3", "0.05", "0", "2", true},
      {"3", "0", "1.5", "2", true},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({{"Scale_TierCount", c.tiers},
                                    {"Scale_PriceIncrement", c.increment},
                                    {"Scale_PriceRangePercent", c.range},
                                    {"Scale_TierAllocMethod", c.method}});
    // Clearing covers all four fields. A leftover allocation method or increment would describe
    // half a scale.
    const bool cleared =
        strategy.m_firstSettings.Scale_TierCount == 0 && strategy.m_firstSettings.Scale_PriceIncrement == 0 &&
        strategy.m_firstSettings.Scale_PriceRangePercent == 0 && strategy.m_firstSettings.Scale_TierAllocMethod == 0;
    // In the kept rows one of the fields is 0 as well, so the test asks whether all four are 0
    // together and not whether any one is.
    EXPECT_EQ(cleared, !c.kept) << c.tiers << " " << c.increment << " " << c.range;
    if (c.kept) {
      EXPECT_EQ(strategy.m_firstSettings.Scale_TierAllocMethod, 2);
    }
  }
}

TEST_F(VwapModelTest, SettingsAreReadFromThePropertyCopy) {
  Strategy_VWAP &strategy = Make({{"PercentGoAlong", "12.5"},
                                  {"DurationMinutes", "90.5"},
                                  {"Price_MoreOrLessAgressive", "More"},
                                  {"PartialQuantityForMaster", "300"},
                                  {"Destinations4RemovingLiquidity", "ARCA;ISLD*;"},
                                  {"TriggerPrice", "-1"},
                                  {"UseOddLotSizes", "Y"}});
  EXPECT_DOUBLE_EQ(strategy.m_firstSettings.PercentGoAlong, 12.5);
  EXPECT_DOUBLE_EQ(strategy.m_firstSettings.DurationMinutes, 90.5);
  // Only the first letter of the text is stored, so "More" becomes 'M'. Missing text gives 0, as
  // the last check of this test shows.
  EXPECT_EQ(strategy.m_firstSettings.Price_MoreOrLessAgressive, 'M');
  EXPECT_EQ(strategy.m_PartialQuantity, 300);
  EXPECT_EQ(strategy.m_secondSettings.Destinations4RemovingLiquidity, "ARCA;ISLD*;");
  EXPECT_DOUBLE_EQ(strategy.m_secondSettings.TriggerPrice, -1);
  EXPECT_TRUE(strategy.m_secondSettings.UseOddLotSizes);
  // Every key the constructor read now shows in the strategy's settings.
  EXPECT_EQ(strategy.Properties().Items().count("VolumeIncrementToIgnore"), 1u);
  EXPECT_EQ(Make({}).m_firstSettings.Price_MoreOrLessAgressive, 0);
}

TEST_F(VwapModelTest, RunTimeStateStartsAtItsMarkers) {
  // Many of these start values are markers outside the normal range, such as -1 or '?', that tell
  // "not set yet" from a real 0. Code that tests for a marker depends on the exact value.
  Strategy_VWAP &strategy = Make({});
  EXPECT_EQ(strategy.GetStrategyType(), 1);
  EXPECT_EQ(strategy.GetState(), Strategy::kNeverStarted);
  EXPECT_EQ(strategy.m_firstSettings.m_ChildOrderLimit, 5000);
  EXPECT_EQ(strategy.m_run.m_MyTargetQuantityAdjustment, -1);
  EXPECT_EQ(strategy.m_run.m_SubPennyPricing, '?');
  EXPECT_EQ(strategy.m_run.m_LastTickIndicator, 255);
  EXPECT_EQ(strategy.m_run.m_QuantityDonePriorToStrategySyncPointTime_Previous, -123);
  EXPECT_EQ(strategy.m_run.m_MarketVolumeAtStartOfStrategy, -1);
  EXPECT_EQ(strategy.m_run.m_StartOfStrategy_secondsPastMidnight, -1);
  EXPECT_EQ(strategy.m_run.m_LastOwnDataMinuteIndex, -1);
  EXPECT_EQ(strategy.m_run.m_EnginePassInterval, 3 * plat::kFileTimePerSecond);
  EXPECT_DOUBLE_EQ(strategy.m_firstSettings.m_TrackedValueAtCurrentPrices, 0.01);
  EXPECT_EQ(strategy.m_secondSettings.m_OddLotQuantityThreshold, 1400);
  EXPECT_EQ(strategy.m_secondSettings.m_OddLotOrderCount, 14);
  // 36000 is 10:00:00, the time the fixture put on the virtual clock. The start of the run is
  // therefore New York time, taken when the strategy is built.
  EXPECT_EQ(strategy.m_run.m_StartOfThisRun_secondsPastMidnight, 36000);
  EXPECT_EQ(strategy.m_run.m_Date_YYYYMMDD, 20260105);
  // The letters are read as a C string, so the array must hold blanks up to its last element and
  // end with a zero there. Without that zero the read would run past the array.
  EXPECT_EQ(std::string(strategy.m_perMinute.m_MinuteStateLetters.data()), std::string(kVwapMinutesPerArray - 1, ' '));
  // Samples the first second, 09:30:00 (index 1800), the last second of the axis and the final
  // array element, to show that the arrays are zeroed over their full length.
  for (int32_t i : {0, 1800, kVwapLastSecondIndex, kVwapSecondsPerArray - 1}) {
    EXPECT_EQ(strategy.m_perSecond.m_MarketCumulativeVolume[i], 0);
    EXPECT_EQ(strategy.m_perSecond.m_MyVolumePerSecond[i], 0);
    EXPECT_EQ(strategy.m_perSecond.m_MarketCumulativeMoney[i], 0);
  }
}

TEST_F(VwapModelTest, NewYorkDateAfterLocalMidnight) {
  // 23:30 in New York is already the next day in UTC.
  VwapModelSetNewYorkTime(m_loop.VirtualClock(), 23, 30, 0);
  // The clock stands at 04:30 UTC on January 6. A date taken from UTC would give 20260106, so the
  // date has to be worked out after the shift to New York.
  EXPECT_EQ(Make({}).m_run.m_Date_YYYYMMDD, 20260105);
}

// The template's start and finish times are read on the computer's clock
// and worked in New York time.
TEST_F(VwapModelTest, StartAndFinishTimesMoveFromLocalToNewYork) {
  struct Case {
    int newYorkHour;
    int localHoursFromUtc;
    const char *start, *finish;
    int32_t offset, startSeconds, finishSeconds;
  };
  // The offset is New York time minus local time, added to each given time. In the first row
  // 10:00:00 is 36000, and 36000 + 3600 = 39600. A time of 0 or less means none was given and
  // stays 0 instead of being shifted. The sum is not wrapped at midnight: in the last row 20:00:00
  // is 72000, and 72000 + 18000 = 90000, which is past the 86400 seconds of a day.
  const Case cases[] = {
      {10, -6, "100000", "150000", 3600, 39600, 57600},  // one hour behind New York
      {10, -5, "093000", "160000", 0, 34200, 57600},     // in New York
      {10, 0, "143000", "", -18000, 34200, 0},           // on UTC
      {10, 9, "0", "-100000", -50400, 0, 0},             // none given; local clock past midnight
      {9, 9, "233000", "", -50400, 34200, 0},            // local clock before midnight
      {23, 1, "153000", "220000", -21600, 34200, 57600}, // local clock already past midnight
      {1, -10, "200000", "080000", 18000, 90000, 46800}, // local clock still on the day before
  };
  for (const Case &c : cases) {
    VwapModelSetNewYorkTime(m_loop.VirtualClock(), c.newYorkHour, 0, 0);
    // The clock's local offset must be in place before Make, because the shift is worked out once,
    // in the constructor.
    m_loop.VirtualClock().SetLocalOffset(c.localHoursFromUtc * kVwapModelTestHour);
    Strategy_VWAP &strategy = Make({{"StartTimeMinimum_HHMMSS", c.start}, {"FinishTimeMaximum_HHMMSS", c.finish}});
    EXPECT_EQ(strategy.m_firstSettings.m_LocalToNewYorkOffset_seconds, c.offset)
        << c.newYorkHour << " " << c.localHoursFromUtc;
    EXPECT_EQ(strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight, c.startSeconds) << c.start;
    EXPECT_EQ(strategy.m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight, c.finishSeconds) << c.finish;
  }

  {
    // A value that is no time of day is kept, so the strategy waits rather
    // than start early, and logged.
    dov::ScopedTraceLines trace;
    VwapModelSetNewYorkTime(m_loop.VirtualClock(), 10, 0, 0);
    m_loop.VirtualClock().SetLocalOffset(-5 * kVwapModelTestHour);
    Strategy_VWAP &strategy = Make({{"StartTimeMinimum_HHMMSS", "096500"}, {"FinishTimeMaximum_HHMMSS", "160000"}});
    // Hours and minutes are converted as they stand: 9 hours and 65 minutes give 32400 + 3900 =
    // 36300. Local time equals New York time here, so no shift is added.
    EXPECT_EQ(strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight, 9 * 3600 + 65 * 60);
    // The log shows the parsed number, so the leading zero of "096500" is gone.
    EXPECT_TRUE(trace.Has("StartTimeMinimum_HHMMSS=96500 is no time of day"));
    EXPECT_FALSE(trace.Has("FinishTimeMaximum_HHMMSS=160000"));
  }

  // The station's correction against the router's clock moves them too.
  VwapModelSetNewYorkTime(m_loop.VirtualClock(), 10, 0, 0);
  m_loop.VirtualClock().SetLocalOffset(-6 * kVwapModelTestHour);
  m_manager.m_AdjustmentForClockSkew_secondsPastMidnight = 30;
  Strategy_VWAP &strategy = Make({{"StartTimeMinimum_HHMMSS", "100000"}});
  // The hour between the zones and the 30 seconds of correction add up to one offset, 3600 + 30 =
  // 3630, which then moves 36000 to 39630.
  EXPECT_EQ(strategy.m_firstSettings.m_LocalToNewYorkOffset_seconds, 3630);
  EXPECT_EQ(strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight, 39630);
}

TEST_F(VwapModelTest, StrategyLogTurnsOnOnlyWithRoomToWriteIt) {
  struct Case {
    int active;
    std::optional<uint64_t> freeDisk;
    int memoryLoad;
    const char *requested;
    bool expected;
  };
  // Without a request in the template, logging needs fewer than 15 active strategies, more than
  // 300000000 free and a memory load below 80. The rows sit on both sides of each border, and an
  // unknown free space counts as too little.
  const Case cases[] = {
      {14, uint64_t{1} << 40, 20, "N", true}, {15, uint64_t{1} << 40, 20, "N", false},
      {15, uint64_t{1} << 40, 20, "Y", true}, // the template's request stands
      {0, std::nullopt, 20, "N", false},      // free space unknown
      {0, 300000000, 20, "N", false},         {0, 300000001, 20, "N", true},
      {0, uint64_t{1} << 40, 80, "N", false}, {0, std::numeric_limits<uint64_t>::max(), 79, "N", true},
  };
  for (const Case &c : cases) {
    // Strategies left over from the case before would count toward the limit, so each case starts
    // with an empty manager.
    m_manager.DestroyMembers();
    for (int i = 0; i < c.active; ++i)
      Make({}).m_State = i % 2 == 0 ? Strategy::kRunning : Strategy::kStartPending;
    // Paused and Done strategies do not count.
    Make({}).m_State = Strategy::kPausedState;
    Make({}).m_State = Strategy::kDoneState;
    // The probe values go in after the filler strategies and before the one under test, whose
    // constructor decides on the log.
    m_host.probe.freeDisk = c.freeDisk;
    m_host.probe.memoryLoad = c.memoryLoad;
    Strategy_VWAP &strategy = Make({{"StrategyLogRequested", c.requested}});
    EXPECT_EQ(strategy.m_LogRequested, c.expected) << c.active << " " << c.memoryLoad << " " << c.requested;
  }
}

// --- volume eligibility

TEST_F(VwapModelTest, VolumeFlagsNeedAParticipationStrategy) {
  struct Case {
    const char *percent;
    bool outsideLimit, downTick;
  };
  // Both flags are requested in every row, so the percentage alone decides. At 0, below 0 or with
  // no value the constructor turns them off.
  const Case cases[] = {{"0", false, false}, {"", false, false}, {"-5", false, false}, {"10", true, true}};
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({{"PercentGoAlong", c.percent},
                                    {"IgnoreQuantityOutsideLimitPrice", "Y"},
                                    {"IgnoreDownTickVolumeForShorts", "Y"}});
    EXPECT_EQ(strategy.m_firstSettings.IgnoreQuantityOutsideLimitPrice, c.outsideLimit) << c.percent;
    EXPECT_EQ(strategy.m_firstSettings.IgnoreDownTickVolumeForShorts, c.downTick) << c.percent;
  }
}

TEST_F(VwapModelTest, DownTickRuleAppliesToShortSalesOfListedSymbols) {
  m_host.nasdaq.insert("MSFT");
  struct Case {
    const char *percent;
    const char *side; // null: no parent order
    const char *symbol;
    int32_t expected;
  };
  // The result has three values: -1 when the rule applies, 1 when it cannot, and 0 while there is
  // no parent order to judge by. Side text is matched without regard to case. MSFT is in the
  // host's nasdaq set, so it gives 1 even for a short sale.
  const Case cases[] = {
      {"0", "SSHRT", "IBM", 1},   {"10", nullptr, "IBM", 0},  {"10", "B", "IBM", 1},      {"10", "S", "IBM", 1},
      {"10", "SSHRT", "IBM", -1}, {"10", "sshrt", "IBM", -1}, {"10", "SSHRT", "MSFT", 1},
  };
  // Holding the orders by pointer keeps each one at the same address when the vector grows, so an
  // order already assigned to a strategy does not move.
  std::vector<std::unique_ptr<MasterOrder>> parents;
  for (const Case &c : cases) {
    RecordingVwapModel &strategy = Make({{"PercentGoAlong", c.percent}});
    if (c.side != nullptr) {
      parents.push_back(
          std::make_unique<MasterOrder>("S1Q-BR-" + std::to_string(parents.size() + 1), c.symbol, c.side));
      strategy.AssignMasterOrder(*parents.back());
    }
    EXPECT_EQ(strategy.CheckDownTickVolumeApplies(), c.expected) << c.percent << " " << (c.side ? c.side : "-");

    // The setter keeps the flag off where the rule cannot apply and records
    // a change only where it does.
    strategy.SetIgnoreDownTickVolumeForShorts(true);
    // With no parent order the result is 0, and the flag may still be turned on because the rule
    // has not been ruled out.
    EXPECT_EQ(strategy.m_firstSettings.IgnoreDownTickVolumeForShorts, c.expected != 1);
    // In that undecided case the flag changes but no adjustment is recorded. A record needs the
    // full -1.
    EXPECT_EQ(strategy.adjusted.size(), c.expected == -1 ? 1u : 0u);
    strategy.SetIgnoreDownTickVolumeForShorts(true);
    EXPECT_EQ(strategy.adjusted.size(), c.expected == -1 ? 1u : 0u) << "unchanged: no second adjustment";
    if (c.expected == -1) {
      EXPECT_EQ(strategy.adjusted.front(), "IgnoreDownTickVolumeForShorts");
    }
  }
}

TEST_F(VwapModelTest, OutsideLimitVolumeNeedsALimitPrice) {
  struct Case {
    const char *percent;
    const char *price; // null: no parent order
    bool expected;
  };
  // A market price rules the flag out, since there is no limit to be outside of. With no parent
  // order the flag is accepted, and unlike the down-tick setter this one records the change too.
  const Case cases[] = {
      {"0", "10.00", false},
      {"10", "MKT", false},
      {"10", "10.00", true},
      {"10", nullptr, true},
  };
  std::vector<std::unique_ptr<MasterOrder>> parents;
  for (const Case &c : cases) {
    RecordingVwapModel &strategy = Make({{"PercentGoAlong", c.percent}});
    if (c.price != nullptr) {
      parents.push_back(std::make_unique<MasterOrder>("S1Q-BR-" + std::to_string(parents.size() + 1), "IBM", "B"));
      parents.back()->SetPriceText(c.price);
      strategy.AssignMasterOrder(*parents.back());
    }
    strategy.SetIgnoreQuantityOutsideLimitPrice(true);
    // The second call changes nothing, so the list compared below must still hold a single entry.
    strategy.SetIgnoreQuantityOutsideLimitPrice(true);
    EXPECT_EQ(strategy.m_firstSettings.IgnoreQuantityOutsideLimitPrice, c.expected)
        << c.percent << " " << (c.price ? c.price : "-");
    EXPECT_EQ(strategy.adjusted,
              c.expected ? std::vector<std::string>{"IgnoreQuantityOutsideLimitPrice"} : std::vector<std::string>{});
  }
}

TEST_F(VwapModelTest, ChangedBenchmarkIsRecorded) {
  RecordingVwapModel &strategy = Make({{"Benchmark", "VWAP"}});
  // Setting the value it already has is not a change and must leave the list empty.
  strategy.SetBenchmark("VWAP");
  EXPECT_TRUE(strategy.adjusted.empty());
  strategy.SetBenchmark("Ideal");
  EXPECT_EQ(strategy.m_Benchmark, "Ideal");
  EXPECT_EQ(strategy.adjusted, std::vector<std::string>{"Benchmark"});
}

// --- time axes and texts

TEST(VwapTimeAxisTest, IndexFormsClampToTheAxis) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t t, from, through, minute;
  };
  // The axis starts at 09:00:00 (32400) and is held to 0 through 27000. SecondIndexThrough is one
  // above SecondIndexFrom inside the axis: 34200 gives 1800 and 1801, so the pair encloses that
  // one second. The minute is the index divided by 60, as in 1799 / 60 = 29. The int32 limits are
  // included because subtracting 32400 from the lowest value would overflow.
  const Case cases[] = {
      {kMin, 0, 0, 0},
      {-1, 0, 0, 0},
      {0, 0, 0, 0},
      {32399, 0, 0, 0}, // before 09:00:00
      {32400, 0, 1, 0},
      {34199, 1799, 1800, 29}, // 09:29:59
      {34200, 1800, 1801, 30},
      {57600, 25200, 25201, 420}, // 16:00:00
      {59399, 26999, 27000, 449},
      {59400, 27000, 27000, 450}, // 16:30:00
      {59401, 27000, 27000, 450},
      {86399, 27000, 27000, 450},
      {kMax, 27000, 27000, 450},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Strategy_VWAP::SecondIndexFrom(c.t), c.from) << c.t;
    EXPECT_EQ(Strategy_VWAP::SecondIndexThrough(c.t), c.through) << c.t;
    EXPECT_EQ(Strategy_VWAP::MinuteIndexOf(c.t), c.minute) << c.t;
  }
}

TEST(VwapTimeAxisTest, TimeTexts) {
  // 37230 is 10 hours (36000) plus 20 minutes (1200) plus 30 seconds.
  EXPECT_EQ(FormatHHMMSS(37230), "10:20:30");
  EXPECT_EQ(FormatHHMMSS(0), "00:00:00");
  EXPECT_EQ(FormatHHMMSS(86399), "23:59:59");
  EXPECT_EQ(FormatMMSS(125), "02:05");
  EXPECT_EQ(FormatMMSS(0), "00:00");
  // Minutes are not carried into hours, so 6000 seconds read 100:00.
  EXPECT_EQ(FormatMMSS(6000), "100:00");
  // Texts are values: an earlier one is unchanged by later calls.
  const std::string first = FormatHHMMSS(3661);
  // Many calls in a row would overwrite a shared text buffer, so this holds the function to
  // returning a string of its own.
  for (int i = 0; i < 40; ++i)
    FormatHHMMSS(i);
  EXPECT_EQ(first, "01:01:01");
}

TEST(VwapTimeAxisTest, SecondsPastMidnightOfAFileTime) {
  plat::SystemTime fields;
  fields.wYear = 2026;
  fields.wMonth = 1;
  fields.wDay = 5;
  fields.wHour = 14;
  fields.wMinute = 30;
  fields.wSecond = 5;
  plat::FileTime time = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(fields, time));
  // 14:30:05 is 50400 + 1800 + 5 = 52205. A negative file time stands for no time of day and gives
  // 0.
  EXPECT_EQ(SecondsPastMidnightOfFileTime(time), 52205);
  EXPECT_EQ(SecondsPastMidnightOfFileTime(-1), 0);
}

TEST(VwapTimeAxisTest, DoublesAreHeldToInt32BeforeTruncation) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    double value;
    int32_t expected;
  };
  // Converting a double outside the int32 range is undefined in C++, so the value must be limited
  // before the cast. NaN needs its own answer, 0, because it compares false with both limits.
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {0.0, 0},
      {3e9, kMax},
      {-3e9, kMin},
      {2147483647.5, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VwapTruncateToInt32(c.value), c.expected) << c.value;
}

TEST_F(VwapModelTest, OrderTimeTakesTheStationsClockCorrection) {
  Strategy_VWAP &strategy = Make({});
  plat::SystemTime fields;
  fields.wYear = 2026;
  fields.wMonth = 1;
  fields.wDay = 5;
  fields.wHour = 9;
  fields.wMinute = 45;
  fields.wSecond = 0;
  plat::FileTime stamp = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(fields, stamp));
  EXPECT_EQ(strategy.SecondsPastMidnightOfOrderTime(&stamp), 35100);
  // The correction changes after the strategy was built and still shows in the next call, so it is
  // read from the manager each time and not kept from construction.
  m_manager.m_AdjustmentForClockSkew_secondsPastMidnight = -7;
  EXPECT_EQ(strategy.SecondsPastMidnightOfOrderTime(&stamp), 35093);
  // Without a stamp the current New York time is used, and it takes the same correction: 36000 - 7
  // = 35993.
  EXPECT_EQ(strategy.SecondsPastMidnightOfOrderTime(nullptr), 36000 - 7);
}

// --- own and market volume

TEST_F(VwapModelTest, OwnVolumeSumsCountFrom0930ThroughTheSecondAsked) {
  Strategy_VWAP &strategy = Make({});
  // An index is the second of the day minus 32400, so 1800 is 09:30:00 and 3600 is 10:00:00, the
  // clock's present time.
  int32_t *mine = strategy.m_perSecond.m_MyVolumePerSecond.get();
  mine[1799] = 7;  // 09:29:59: before the sums start
  mine[1800] = 10; // 09:30:00
  mine[1801] = 20;
  mine[2000] = 3;
  mine[3600] = 4;   // 10:00:00, now
  mine[3601] = 100; // after now

  struct Case {
    int32_t t, since0930;
  };
  // The second asked for is included: 34200 gives 10 and 34201 gives 10 + 20 = 30. The 7 shares at
  // 09:29:59 never count here. This sum does not stop at the present time, so 40000 also takes in
  // the 100 and gives 137.
  const Case cases[] = {{34199, 0}, {34200, 10}, {34201, 30}, {36000, 37}, {40000, 137}, {100, 0}, {-5, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(strategy.GetMyVolumeSince0930(c.t), c.since0930) << c.t;

  // Since a time: through now (10:00:00) only.
  EXPECT_EQ(strategy.GetMyVolumeSince(34200), 37);
  EXPECT_EQ(strategy.GetMyVolumeSince(36000), 4);
  // The start lies one second after now, so the range is empty and the 100 shares stored there are
  // not counted.
  EXPECT_EQ(strategy.GetMyVolumeSince(36001), 0);
  EXPECT_EQ(strategy.GetMyVolumeSince(30000), 44); // from 09:00:00

  // Large fills add up without wrapping.
  mine[1900] = std::numeric_limits<int32_t>::max();
  // The other fills would push the sum past the int32 limit. It has to stop at the maximum, since
  // a wrapped sum would turn negative.
  EXPECT_EQ(strategy.GetMyVolumeSince0930(39000), std::numeric_limits<int32_t>::max());
}

TEST_F(VwapModelTest, MarketVolumeAndMoneyWalkBackToAFilledSecond) {
  Strategy_VWAP &strategy = Make({});
  // Today's trades as the history store files them, copied onto the curve as
  // far as the feed has reached (09:45:00).
  auto day = std::make_unique<Strategy_TnS_Day>(20260105);
  ASSERT_TRUE(day->AddTrade(90005, 10.00, 50, false, false));   // below the filled floor
  ASSERT_TRUE(day->AddTrade(93000, 10.00, 5000, false, false)); // 09:30:00
  ASSERT_TRUE(day->AddTrade(94000, 10.50, 1000, false, false)); // 09:40:00
  day->BuildCumulative();
  const int32_t reached = 2700; // 09:45:00
  // Entries after 09:45:00 stay 0, which is how a second that the feed has not reached looks to
  // the queries.
  for (int32_t i = 0; i <= reached; ++i) {
    strategy.m_perSecond.m_MarketCumulativeVolume[i] = day->m_Seconds[i].m_CumulativeVolume;
    strategy.m_perSecond.m_MarketCumulativeMoney[i] = day->m_Seconds[i].m_CumulativeMoney;
  }
  // A report below the one before it (a corrected feed) at 09:41:00.
  strategy.m_perSecond.m_MarketCumulativeVolume[2460] = 5100;

  struct Case {
    int32_t t, volume;
    double money;
  };
  // The totals build up trade by trade: 50 x 10.00 = 500, plus 5000 x 10.00 = 50500, plus 1000 x
  // 10.50 = 61000. In the first row 50 shares and 500 are on the curve, yet both queries answer 0,
  // because a volume under 100 is passed over for the money as well.
  const Case cases[] = {
      {34199, 0, 0.0},        // 09:29:59: under 100 shares is not filled: back to 09:00:01
      {34200, 5050, 50500.0}, // 09:30:00
      {34800, 6050, 61000.0}, // 09:40:00
      {34860, 6050, 61000.0}, // 09:41:00: below 09:40:59, walks back
      {35100, 6050, 61000.0}, // 09:45:00
      {36000, 6050, 61000.0}, // 10:00:00: not filled yet, walks back to 09:45:00
      {32404, 0, 0.0},        // 09:00:04: nothing yet
  };
  for (const Case &c : cases) {
    EXPECT_EQ(strategy.GetMarketVolumeAt(c.t), c.volume) << c.t;
    EXPECT_DOUBLE_EQ(strategy.GetMarketMoneyAt(c.t), c.money) << c.t;
  }

  // Before 09:00:00 the entry at index 0 answers without a walk back.
  strategy.m_perSecond.m_MarketCumulativeVolume[0] = 40;
  strategy.m_perSecond.m_MarketCumulativeMoney[0] = 400;
  // 40 is under the 100 shares that count as filled, yet it is returned, because a time before the
  // axis is held to index 0, where there is nothing earlier to walk back to.
  EXPECT_EQ(strategy.GetMarketVolumeAt(30000), 40);
  EXPECT_DOUBLE_EQ(strategy.GetMarketMoneyAt(30000), 400);
}

TEST_F(VwapModelTest, QueriesWithoutTheirArrayAnswerZero) {
  Strategy_VWAP &strategy = Make({});
  // Only the two volume arrays are released. The queries must check for a missing array before
  // they index it.
  strategy.m_perSecond.m_MarketCumulativeVolume.reset();
  strategy.m_perSecond.m_MyVolumePerSecond.reset();
  EXPECT_EQ(strategy.GetMarketVolumeAt(36000), 0);
  EXPECT_EQ(strategy.GetMarketMoneyAt(36000), 0);
  EXPECT_EQ(strategy.GetMyVolumeSince0930(36000), 0);
  EXPECT_EQ(strategy.GetMyVolumeSince(34200), 0);
}

} // namespace

} // namespace qel
