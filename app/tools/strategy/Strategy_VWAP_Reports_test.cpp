/*
 * Checks how a Strategy_VWAP takes its start and sync point, applies adjustments, puts its
 * settings into words and writes its summary report. A test makes a strategy through Started or
 * Make, often sets its run fields by hand, calls the method under test and reads the outcome from
 * fields, commentary, trace, router queue or report text. The parent order belongs to the fixture,
 * so what one loop case does to it is still there for the next. Times come in three forms that
 * must not be mixed: seconds past midnight, hhmmss integers for fills, and file times for order
 * records.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/OrderFills.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"

namespace qel {
namespace {

using testing_strategy::VwapStrategyTest;
using VwapReportsSettings = std::map<std::string, std::string>;

// Seconds past midnight: 10 * 3600 = 36000 and 11 * 3600 = 39600. The bare numbers in the cases
// below are on the same scale, so 32400 is 09:00:00, 34200 is 09:30:00 and 35100 is 09:45:00.
constexpr int32_t kTenOClock = 36000;
constexpr int32_t kElevenOClock = 39600;

class VwapReportsTest : public VwapStrategyTest {
protected:
  // The strategy's run as Start leaves it at 10:00:00 with the market at
  // 5,000 shares for $50,000.
  Strategy_VWAP &Started(const VwapReportsSettings &settings = {}) {
    // The run fields are written after Make, so they replace whatever making the strategy put
    // there. The second, minute index and second index all describe the same instant and have to
    // change together. $50,000 over 5,000 shares makes an average of $10.00.
    Strategy_VWAP &strategy = Make(settings);
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = kTenOClock;
    strategy.m_run.m_StartOfThisRun_minuteIndex = Strategy_VWAP::MinuteIndexOf(kTenOClock);
    strategy.m_run.m_StartOfThisRun_secondIndex = Strategy_VWAP::SecondIndexFrom(kTenOClock);
    strategy.m_run.m_MarketVolumeAtStartOfThisRun = 5000;
    strategy.m_run.m_MarketMoneyAtStartOfThisRun = 50000;
    return strategy;
  }
  // Writes the running totals at one second only; the seconds around it keep their values. A test
  // therefore has to set exactly the second the strategy will look up, and the figures are totals
  // up to that second, not the trades within it.
  static void SetMarket(Strategy_VWAP &strategy, int32_t seconds, int32_t volume, double money) {
    const int32_t i = Strategy_VWAP::SecondIndexFrom(seconds);
    strategy.m_perSecond.m_MarketCumulativeVolume[i] = volume;
    strategy.m_perSecond.m_MarketCumulativeMoney[i] = money;
  }
  // Matches a part of a line, not a whole one, so a negative check is only as strong as the
  // fragment it looks for.
  static bool HasLine(const Strategy &strategy, const std::string &text) {
    const std::vector<std::string> &lines = strategy.GetCommentary();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return line.find(text) != std::string::npos; });
  }
  // A New York file time of the test's day.
  static plat::FileTime At(int hour, int minute, int second) {
    // The braces zero the fields that are not set below, so the time falls on a whole second.
    plat::SystemTime fields{};
    fields.wYear = 2026;
    fields.wMonth = 1;
    fields.wDay = 5;
    fields.wHour = static_cast<uint16_t>(hour);
    fields.wMinute = static_cast<uint16_t>(minute);
    fields.wSecond = static_cast<uint16_t>(second);
    plat::FileTime time = 0;
    EXPECT_TRUE(plat::SystemTimeToFileTime(fields, time));
    return time;
  }
  // The time is written as digits, not as seconds: 94320 means 09:43:20, which is 35000 seconds
  // past midnight. The order takes ownership of the fill.
  static void AddFill(DotOrderImpl &order, int32_t hhmmss, int32_t quantity, double price, uint8_t flags = 0) {
    auto fill = std::make_unique<OrderFill>();
    fill->time = hhmmss;
    fill->quantity = quantity;
    fill->price = price;
    fill->flags = flags;
    order.AddFill(std::move(fill));
  }
  // Blank lines are kept as empty strings, so indexes match the report's line positions: "a", CR
  // LF, CR LF, "b", CR LF gives three entries. Text after the last CR LF is not returned, but it
  // leaves begin short of the size and fails the check.
  static std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
      lines.push_back(text.substr(begin, end - begin));
      begin = end + 2;
    }
    EXPECT_EQ(begin, text.size()) << "every line ends in CR LF";
    return lines;
  }
  static std::string ReadFile(const std::string &path) {
    // Binary mode keeps CR LF as two bytes on Windows too, so the result can be compared byte for
    // byte with the report text. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The parent's name appears twice in the file name. The folder is joined without a separator, so
  // GetLogFolder has to end in one.
  std::string SummaryPath(const std::string &parentName) {
    return m_manager.GetLogFolder() + parentName + "__StrategySummary_for_" + parentName + ".txt";
  }
};

// --- start data

TEST_F(VwapReportsTest, StartingDataTellsAnInitialStartFromARestart) {
  // The first two cases lie within a minute of the run's start: the strategy keeps 10:00:00 and
  // the run's own 5,000 shares and $50,000, and just m_RunStartSeconds takes the time asked for.
  // The last two are restarts, which move the start and read the market totals at the new second.
  // 09:00 is first raised to the open, so it picks up the 1,000 shares stored there.
  struct Case {
    const char *name;
    int32_t time;
    int32_t start;    // the start of the strategy afterwards
    int32_t runStart; // m_RunStartSeconds
    int32_t volume;   // market volume at the start of the strategy
    double money;
    const char *commentary; // nullptr: an initial start says nothing
  };
  // In this order: the commentary file of the parent gathers every case's
  // lines.
  const Case cases[] = {
      {"30 s after the run's start", kTenOClock + 30, kTenOClock, kTenOClock + 30, 5000, 50000, nullptr},
      {"59 s before", kTenOClock - 59, kTenOClock, kTenOClock - 59, 5000, 50000, nullptr},
      {"11:00 after a 10:00 run", kElevenOClock, kElevenOClock, kElevenOClock, 80000, 808000,
       "Set Starting Data.    IBM market volume as of 11:00:00 is 80,000"},
      {"09:00 counts as 09:30", 32400, kVwapMarketOpen, kVwapMarketOpen, 1000, 9990,
       "Set Starting Data.    IBM market volume as of 09:30:00 is 1,000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Started();
    SetMarket(strategy, kElevenOClock, 80000, 808000);
    SetMarket(strategy, kVwapMarketOpen, 1000, 9990);
    strategy.SetStartingData(c.time);
    EXPECT_EQ(strategy.m_run.m_StartOfStrategy_secondsPastMidnight, c.start);
    EXPECT_EQ(strategy.m_run.m_StartOfStrategy_minuteIndex, Strategy_VWAP::MinuteIndexOf(c.start));
    EXPECT_EQ(strategy.m_run.m_StartOfStrategyIndex, Strategy_VWAP::SecondIndexFrom(c.start));
    EXPECT_EQ(strategy.m_RunStartSeconds, c.runStart);
    EXPECT_EQ(strategy.m_run.m_MarketVolumeAtStartOfStrategy, c.volume);
    EXPECT_DOUBLE_EQ(strategy.m_run.m_MarketMoneyAtStartOfStrategy, c.money);
    // One check serves both kinds of case. With a commentary text the line must be there; with
    // nullptr the common prefix is looked for instead and must be missing, so an initial start
    // that wrote any such line would fail.
    EXPECT_EQ(HasLine(strategy, c.commentary != nullptr ? c.commentary : "Set Starting Data."),
              c.commentary != nullptr);
    // Whatever the start, the schedule is measured from the start of the run.
    EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, kTenOClock);
  }
}

// A restart normally replaces the market totals with those of its second. Here the second at 11:00
// holds no volume, so the start moves but the 5,000 shares and $50,000 stay and no line is
// written.
TEST_F(VwapReportsTest, ARestartBeforeTheCurveHasVolumeKeepsTheMarketValuesAndTheSameStartDoesNothing) {
  Strategy_VWAP &strategy = Started();
  strategy.SetStartingData(kTenOClock);
  ASSERT_EQ(strategy.m_run.m_MarketVolumeAtStartOfStrategy, 5000);
  strategy.SetStartingData(kElevenOClock); // nothing on the curve yet
  EXPECT_EQ(strategy.m_run.m_StartOfStrategy_secondsPastMidnight, kElevenOClock);
  EXPECT_EQ(strategy.m_run.m_MarketVolumeAtStartOfStrategy, 5000);
  EXPECT_DOUBLE_EQ(strategy.m_run.m_MarketMoneyAtStartOfStrategy, 50000);
  EXPECT_FALSE(HasLine(strategy, "Set Starting Data."));

  // The 1 and 77 are marker values a real start would overwrite. They survive because the strategy
  // already starts at 11:00:00, so asking for that time again must not reset a run in progress.
  strategy.m_RunStartSeconds = 1;
  strategy.m_run.m_QuantityIntraDay = 77;
  strategy.SetStartingData(kElevenOClock);
  EXPECT_EQ(strategy.m_RunStartSeconds, 1);
  EXPECT_EQ(strategy.m_run.m_QuantityIntraDay, 77);
}

TEST_F(VwapReportsTest, StartingDataClearsTheRunCountersAndTheIgnoredVolumeJustBeforeTheRun) {
  Strategy_VWAP &strategy = Started({{"QuantityMinimum", "300"}});
  // Below the QuantityMinimum of 300 on purpose: starting has to raise the order size to 300, as
  // the last check of the test shows.
  strategy.m_run.m_MyOrderSize = 200;
  strategy.m_run.m_QuantityIntraDay = strategy.m_run.m_MyVolumeOnClose = strategy.m_run.m_MyVolumeOnOpen = 10;
  strategy.m_market.m_OutsideLimitTotal = strategy.m_market.m_SpikeIgnoredTotal =
      strategy.m_market.m_OutsideLimitBaseline = 10;
  strategy.m_firstSettings.m_InitialOrderSize = strategy.m_run.m_QuantityOfNextOrderToBeSent = 10;
  const int32_t run = Strategy_VWAP::SecondIndexFrom(kTenOClock);
  // Fills 14 seconds, from 12 before the run to 1 after it, so that both edges of the cleared
  // stretch can be seen.
  for (int32_t i = run - 12; i <= run + 1; ++i)
    strategy.m_perSecond.m_OutsideLimitCumulativeVolume[i] = strategy.m_perSecond.m_SpikeIgnoredCumulativeVolume[i] = 9;
  strategy.SetStartingData(kTenOClock);
  for (int32_t value :
       {strategy.m_run.m_MyVolumeOnClose, strategy.m_run.m_MyVolumeOnOpen, strategy.m_market.m_OutsideLimitTotal,
        strategy.m_market.m_SpikeIgnoredTotal, strategy.m_market.m_OutsideLimitBaseline,
        strategy.m_firstSettings.m_InitialOrderSize, strategy.m_run.m_QuantityOfNextOrderToBeSent})
    EXPECT_EQ(value, 0);
  // Worked out afresh for the run rather than carried over: the whole
  // parent, as no auction portions are set.
  EXPECT_EQ(strategy.m_run.m_QuantityIntraDay, 5000);
  for (int32_t i = run - 12; i <= run + 1; ++i) {
    // Ten seconds are cleared, run - 9 up to and including run. The 9s at run - 12 to run - 10 and
    // at run + 1 must remain, which catches a stretch that is one second too long or too short at
    // either end.
    const int32_t expected = i >= run - 9 && i <= run ? 0 : 9;
    EXPECT_EQ(strategy.m_perSecond.m_OutsideLimitCumulativeVolume[i], expected) << i;
    EXPECT_EQ(strategy.m_perSecond.m_SpikeIgnoredCumulativeVolume[i], expected) << i;
  }
  EXPECT_EQ(strategy.m_run.m_MyOrderSize, 300);
}

// A missing value gives the default of 5000 and is written back to the file. Zero is a valid
// limit. A negative number, a word or a number beyond 32 bits is refused: the limit stays 5000 and
// the stored text is left as it was.
TEST_F(VwapReportsTest, TheChildOrderLimitComesFromTheSettingsFileAndABadValueChangesNothing) {
  struct Case {
    const char *stored; // nullptr: no key
    int32_t limit;
    const char *storedAfter;
  };
  const Case cases[] = {
      {nullptr, 5000, "5000"}, {"250", 250, "250"},    {"0", 0, "0"},
      {"-3", 5000, "-3"},      {"lots", 5000, "lots"}, {"99999999999", 5000, "99999999999"},
  };
  // The order of the cases matters a little: "-3" comes right after "0" and still expects 5000, so
  // a refused value must not leave the limit of the case before it in force.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "missing");
    dov::WriteIniString("Strategy", "ChildOrderLimit", c.stored != nullptr ? c.stored : "");
    Strategy_VWAP &strategy = Started();
    strategy.SetStartingData(kTenOClock);
    EXPECT_EQ(strategy.m_firstSettings.m_ChildOrderLimit, c.limit);
    EXPECT_EQ(dov::GetIniString("Strategy", "ChildOrderLimit", "?"), c.storedAfter);
  }
  EXPECT_TRUE(m_trace.Has("ChildOrderLimit \"lots\" refused"));
}

// --- the sync point

TEST_F(VwapReportsTest, TheSyncPointStartsAt0930AndCountsTheOwnVolumeBeforeIt) {
  // A time before the open becomes 34201, one second past 09:30:00, while 34200 itself is kept.
  // The parent's fill at 09:43:20 lies after both of those sync points, so nothing counts as done
  // before them; it lies before 10:00:00, so there the full 300 count.
  struct Case {
    int32_t asked;
    int32_t syncPoint;
    int32_t doneBefore;
  };
  const Case cases[] = {{32400, 34201, 0}, {34200, 34200, 0}, {kTenOClock, kTenOClock, 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.asked);
    Strategy_VWAP &strategy = Started();
    // The parent's 300 shares done at 09:43:20, which every strategy of the
    // parent counts as its own.
    if (m_parent.GetSlaves().empty()) {
      // Added in the first round only, because the parent outlives the strategy of one case. A
      // second fill would make 600 shares done and break the 10:00 case.
      m_parent.AddSlave(std::make_unique<SlaveOrder>(300, &m_parent, strategy.m_SerialNumber));
      AddFill(Ack(1, 300), 94320, 300, 10.00);
    }
    // These and the deadline are given nonzero values so that the zeros expected below can only
    // come from the sync point, which starts its bookkeeping afresh.
    strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity =
        strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous = 100;
    strategy.m_run.m_DeadlineForCompletion_secPastMidnight = 50000;
    strategy.SetStrategySyncPointTime(c.asked);
    EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, c.syncPoint);
    EXPECT_EQ(strategy.m_run.QuantityDonePriorToStrategySyncPointTime, c.doneBefore);
    EXPECT_EQ(strategy.m_run.m_SharesDoneAtSyncPoint, c.doneBefore);
    EXPECT_EQ(strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity, 0);
    EXPECT_EQ(strategy.m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous, 0);
    EXPECT_EQ(strategy.m_run.m_DeadlineForCompletion_secPastMidnight, 0);
    // The busy mark has to be released on the way out, otherwise later sync points would return at
    // once, as the next test shows.
    EXPECT_EQ(strategy.m_run.m_SyncPointBusy, 0);
  }
  // The sync point works out what is left and for how long: of the parent's
  // 4,700 (300 cancelled) the 300 done go before it; an hour's run.
  m_parentOrder.order.SetCancelledQuantity(300);
  // The cancelled quantity was set on the order record itself, so the parent's cached figures must
  // be dropped before they are read again. The line then adds up as 5,000 - 300 cancelled - 300
  // done = 4,400 shares, and 60 minutes = 3600 seconds from 10:00:00 ends at 11:00:00.
  m_parent.InvalidateCachedQuantities();
  Strategy_VWAP &strategy = Started({{"DurationMinutes", "60"}});
  strategy.m_run.m_StartOfStrategy_secondsPastMidnight = kTenOClock;
  strategy.SetStrategySyncPointTime(kTenOClock);
  EXPECT_TRUE(HasLine(strategy, "SyncPoint at 300 shares done,  with 4400 shares to go, over a duration of 3600 "
                                "seconds, ending at 11:00:00"));
}

// Setting the busy marks by hand stands in for a nested call. The marker 123 shows the inner sync
// point left the time alone. The inner adjustment must also leave m_AdjustmentPending set, so the
// request is not lost, and must write no commentary.
TEST_F(VwapReportsTest, ASyncPointOrAdjustmentAskedFromInsideItselfDoesNothing) {
  Strategy_VWAP &strategy = Started();
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 123;
  strategy.m_run.m_SyncPointBusy = 1;
  strategy.SetStrategySyncPointTime(kTenOClock);
  EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, 123);

  strategy.m_run.m_AdjustmentBusy = 1;
  strategy.m_run.m_AdjustmentPending = true;
  strategy.OnStrategyAdjustment();
  EXPECT_TRUE(strategy.m_run.m_AdjustmentPending);
  EXPECT_TRUE(strategy.GetCommentary().empty());
}

// --- the market at the start of the strategy

TEST_F(VwapReportsTest, AChildOlderThanTheStrategyTakesTheStartBackToItAndTheChangeIsLoggedOnce) {
  Strategy_VWAP &strategy = Started();
  SetMarket(strategy, 35100, 40000, 400000);
  strategy.m_run.m_StartOfStrategy_secondsPastMidnight = kTenOClock;
  strategy.m_run.m_MarketVolumeAtStartOfStrategy = 5000;
  strategy.m_run.m_MarketMoneyAtStartOfStrategy = 50000;

  // With no child time set yet, the getters answer with the values stored for the strategy's own
  // start.
  EXPECT_EQ(strategy.GetMarketVolumeAtStartOfStrategy(), 5000);
  EXPECT_DOUBLE_EQ(strategy.GetMarketMoneyAtStartOfStrategy(), 50000);

  // A first child at 09:45:00 is earlier than the 10:00:00 start, so the getters read the totals
  // at 09:45:00 instead: 40,000 shares and $400,000. The volume is asked for twice to show that
  // the repeat adds no second trace line.
  strategy.m_run.m_FirstChildOrderTime = 35100; // 09:45:00
  EXPECT_EQ(strategy.GetMarketVolumeAtStartOfStrategy(), 40000);
  EXPECT_EQ(strategy.GetMarketVolumeAtStartOfStrategy(), 40000);
  EXPECT_DOUBLE_EQ(strategy.GetMarketMoneyAtStartOfStrategy(), 400000);
  const std::vector<std::string> lines = m_trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) {
                            return line.find("MarketVolumeAtStartOfStrategy value changed from 5000 to 40000    "
                                             "start time: 09:45:00") != std::string::npos;
                          }),
            1);
  EXPECT_TRUE(m_trace.Has("#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#  MarketMoneyAtStartOfStrategy value changed "
                          "from 50000 to 400000"));

  // A child sent after the strategy started leaves the start where it is.
  strategy.m_run.m_FirstChildOrderTime = kElevenOClock;
  // The answer is worked out again on each call: after having given 40,000 it goes back to 5,000
  // as soon as the first child is no longer older than the start.
  EXPECT_EQ(strategy.GetMarketVolumeAtStartOfStrategy(), 5000);
}

// --- adjustments

TEST_F(VwapReportsTest, AnAdjustmentWithoutChangesStillWritesTheBannerAndTheSettings) {
  Strategy_VWAP &strategy = Started();
  strategy.m_run.m_AdjustmentPending = true;
  // The queue may already hold records from making the strategy, so the test compares sizes before
  // and after rather than expecting an empty queue.
  const size_t queued = m_manager.GetTypeXQueue().size();
  strategy.OnStrategyAdjustment();
  EXPECT_EQ(m_manager.GetTypeXQueue().size(), queued);
  EXPECT_FALSE(strategy.m_run.m_AdjustmentPending);
  EXPECT_TRUE(HasLine(strategy, "!!!!!!!!!!!!!!!!!!!!! S1Q-BR-1 Strategy Adjustment"));
  EXPECT_FALSE(HasLine(strategy, "!!! Changes are:"));
  EXPECT_TRUE(HasLine(strategy, "!!! Adjusted Settings are: Work"));
  // The two checks together pin the longest row of exclamation marks to exactly 73: a shorter one
  // fails the first, a longer one the second.
  EXPECT_TRUE(HasLine(strategy, std::string(73, '!')));
  EXPECT_FALSE(HasLine(strategy, std::string(74, '!')));
}

TEST_F(VwapReportsTest, AnAdjustmentSendsItsChangesOnceAndMovesTheSyncPointWhenTheVolumeRulesChanged) {
  Strategy_VWAP &strategy = Started();
  // The clock is set before the adjustment because the new sync point is taken from the current
  // time: 10:30:00 is 36000 + 1800 = 37800 seconds.
  SetNewYorkTime(10, 30, 0);
  // The attributes are what goes to the router, the description is what the commentary shows. Both
  // have to be emptied once used, or the next adjustment would send and announce the same changes
  // again.
  strategy.m_secondSettings.m_PendingAdjustmentAttributes = " Alg=10.0";
  strategy.m_secondSettings.m_PendingAdjustmentDescription = " PercentGoAlong=10.0";
  strategy.m_run.m_VolumeSettingChanged = true;
  strategy.OnStrategyAdjustment();
  EXPECT_TRUE(HasLine(strategy, "!!! Changes are:  PercentGoAlong=10.0"));
  EXPECT_TRUE(strategy.m_secondSettings.m_PendingAdjustmentAttributes.empty());
  EXPECT_TRUE(strategy.m_secondSettings.m_PendingAdjustmentDescription.empty());
  EXPECT_FALSE(strategy.m_run.m_VolumeSettingChanged);
  EXPECT_FALSE(strategy.m_run.m_ResyncPending);
  EXPECT_EQ(strategy.m_run.m_StrategySyncPointTime_secPastMidnight, kTenOClock + 1800);
}

TEST_F(VwapReportsTest, ChangesLongerThanOneRecordGoOutInSeveralAndAnUnsendableOneIsToldToTheTrader) {
  Strategy_VWAP &strategy = Started();
  std::string attributes;
  // Makes 10 pieces of 8 characters, 90 of 9 and 20 of 10, which is 80 + 810 + 200 = 1090
  // characters. That is more than the 1023 a record may hold, even before its surrounding text, so
  // two records are needed.
  for (int i = 0; i < 120; ++i)
    attributes += " Alg=" + std::to_string(i) + ".0";
  strategy.m_secondSettings.m_PendingAdjustmentAttributes = attributes;
  const size_t queued = m_manager.GetTypeXQueue().size();
  strategy.OnStrategyAdjustment();
  EXPECT_TRUE(m_trace.Has("adjustment sent as 2 records"));
  // The records as they are queued for the router: each fits, and together
  // they hold every change in order.
  std::string sent;
  for (size_t i = queued; i < m_manager.GetTypeXQueue().size(); ++i) {
    const std::string &record = m_manager.GetTypeXQueue()[i].text;
    EXPECT_LE(record.size(), 1023u);
    const size_t open = record.find("\t<Adjust");
    const size_t close = record.find(" />\n</Strategy_VWAP>\n x");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The opening mark is 8 characters long, so open + 8 is the blank in front of the first
    // attribute. The blank before the closing slash belongs to the frame and is left out, so the
    // pieces join up to the original text without gaps or doubled blanks.
    sent += record.substr(open + 8, close - open - 8);
  }
  EXPECT_EQ(sent, attributes);
  EXPECT_FALSE(HasLine(strategy, "could not be sent"));

  // The middle attribute is 4 + 1100 = 1104 characters with its leading blank and cannot fit in
  // any record, however the changes are split. It is dropped, with a trace line for the log and a
  // commentary line for the trader.
  strategy.m_secondSettings.m_PendingAdjustmentAttributes = " Alg=1.0 Rt=" + std::string(1100, 'A') + " Du=5.0";
  strategy.OnStrategyAdjustment();
  EXPECT_TRUE(m_trace.Has("adjustment attribute of 1104 characters left out"));
  EXPECT_TRUE(HasLine(strategy, "could not be sent and was dropped"));
}

// --- the settings in words

TEST_F(VwapReportsTest, TheSettingsDescriptionSaysWhatTheStrategyWillDo) {
  // For each case the strategy is made from the settings, prepare then changes run fields that
  // settings cannot reach, and the description must contain every text in holds and none in lacks.
  struct Case {
    const char *name;
    VwapReportsSettings settings;
    std::function<void(Strategy_VWAP &)> prepare;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  };
  const auto none = [](Strategy_VWAP &) {};
  // More aggressive moves the price towards the other side of the market, so a buy adds to the bid
  // and a sell subtracts from the ask; less aggressive does the reverse. When both are given, 0.5
  // percent is used and the 2 cents are ignored. One cent is written "Cent", which is why the sell
  // case must lack "Cents". A randomizing amount of 0 is still described for a pegged price, but
  // not for market orders.
  const Case cases[] = {
      {"buy priced off the bid",
       {{"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "0"},
        {"Price_MoreOrLessAgressive", "M"},
        {"Price_MoreOrLessAgressive_Cents", "2"}},
       none,
       {"Price Orders at Bid Plus 2.00 Cents  "},
       {"Randomize"}},
      {"sell priced off the ask",
       {{"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "0"},
        {"Price_MoreOrLessAgressive", "M"},
        {"Price_MoreOrLessAgressive_Cents", "1"},
        {"RandomizePriceCentsBelow", "0"}},
       [](Strategy_VWAP &s) { s.m_run.m_Side = 'S'; },
       {"Price Orders at Ask Minus 1.00 Cent Randomize Price between the bid and 0 cents above the calculated "
        "price.  "},
       {"Cents"}},
      {"percent wins over cents, one cent of randomizing",
       {{"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "3"},
        {"Price_MoreOrLessAgressive", "L"},
        {"Price_MoreOrLessAgressive_Cents", "2"},
        {"Price_MoreOrLessAgressive_Percent", "0.5"},
        {"RandomizePriceCentsBelow", "1"},
        {"StayWithinBidAsk", "Y"}},
       none,
       {"Price Orders at Midpoint Minus 0.50 Percent ",
        "between the offer and 1 cent below the calculated price, but within Bid/Ask. "},
       {}},
      {"market orders",
       {{"Price_Mkt_Based_or_Pegged", "0"}, {"RandomizePriceCentsBelow", "0"}},
       none,
       {"Price Orders at MKT. "},
       {"Randomize"}},
      {"super-peg",
       {{"SuperPeg_Discretion_cents", "3"}, {"SuperPeg_MaxShowQty", "200"}, {"SuperPeg_IgnoreQty", "100"}},
       none,
       {"Super-Peg. with Discretion of 3 cents. Show a maximum of 200 shares. When removing liquidity, ignore 100 "
        "shares or less."},
       {"Work", "Price"}},
      {"go along with what is left",
       {{"PercentGoAlong", "12.5"}},
       [](Strategy_VWAP &s) {
         // The text takes its share counts from these two fields: 4,000 still to go and 1,000
         // already done.
         s.m_run.m_SharesToGoAfterSyncPoint = 4000;
         s.m_run.m_SharesDoneAtSyncPoint = 1000;
       },
       {"Go Along with up to 12.5% of Mkt Volume, for  4,000 shares (1,000 shares previously done) thru the day. "},
       {}},
      {"part of the parent until a finish time",
       {{"PartialQuantityForMaster", "1000"}, {"FinishTimeMaximum_HHMMSS", "153000"}, {"MinDurationMinutes", "20"}},
       [](Strategy_VWAP &s) { s.m_run.m_SharesToGoAfterSyncPoint = 4000; },
       {"Work 1,000 of 5,000 shares until 15:30. for a minimum of 20 minutes. "},
       {}},
      {"a trigger at the previous close, none known",
       {{"TriggerPrice", "-1"}},
       none,
       {" starting when market price is Previous Closing Price "},
       {}},
      {"conversion by time and distance",
       {{"Convert2MktOrCxl_CXL", "Y"},
        {"Convert2MktOrCxl_MKT", "Y"},
        {"Convert2MktOrCxl_From", "10"},
        {"Convert2MktOrCxl_To", "30"},
        {"Convert2MktOrCxl_TooFarAway_cents", "5"}},
       none,
       {"Cancel Orders after 10 to 30 sec. or when market is 5 cents away. "},
       {}},
      {"scale tiers",
       {{"Scale_TierCount", "2"}, {"Scale_PriceIncrement", "0.1"}},
       [](Strategy_VWAP &s) {
         // The quantities are running totals, while the description lists each tier's own size:
         // 1,000 for the first and 3,000 - 1,000 = 2,000 for the second.
         s.m_firstSettings.m_ScaleCumulativeQuantities = {1000, 3000};
         s.m_firstSettings.m_ScalePrices = {10.0, 9.9};
       },
       {", scale limit price (Quan@Price): [1,000@10.00  2,000@9.90  ]"},
       {}},
      // Binding a parent sets the tiers up; a description may be asked for
      // before that.
      {"scale tiers not yet set up",
       {{"Scale_TierCount", "3"}, {"Scale_PriceIncrement", "0.1"}},
       [](Strategy_VWAP &s) {
         // The setting says three tiers but the lists are empty. The description has to go by the
         // lists and print empty brackets; going by the count would read past their end.
         s.m_firstSettings.m_ScaleCumulativeQuantities.clear();
         s.m_firstSettings.m_ScalePrices.clear();
       },
       {", scale limit price (Quan@Price): []"},
       {}},
      {"dynamic aggressiveness",
       {{"Price_Mkt_Based_or_Pegged", "1"},
        {"DynamicAggressivenessAdjustment", "Y"},
        {"DynamicAggressivenessWeight", "2.7"},
        {"AggressivenessAdjustment_PriceIncrement", "0.5"},
        {"AvoidRemovingLiquidity", "Y"}},
       none,
       {"with Dynamic Aggressiveness Adjustment with weight=2 with price increment=0.50 cents, but try to Avoid "
        "Removing Liquidity until 15:55:00. "},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Strategy_VWAP &strategy = Make(c.settings);
    c.prepare(strategy);
    // Some values change on their way into the text: a weight of 2.7 reads as 2, a finish time of
    // 153000 as 15:30, and with both conversion choices set to Y the wording is that of
    // cancelling.
    const std::string text = strategy.GetSettingsDescription();
    for (const std::string &part : c.holds)
      EXPECT_NE(text.find(part), std::string::npos) << text;
    for (const std::string &part : c.lacks)
      EXPECT_EQ(text.find(part), std::string::npos) << text;
  }
}

TEST_F(VwapReportsTest, ATriggerAtThePreviousCloseShowsThatPrice) {
  // A trigger price of -1 stands for the previous close. The table above covers the case where no
  // close is known and the words are printed; here the security supplies 9.87 and the number takes
  // their place.
  struct ClosingSecurity : FakeSecurity {
    using FakeSecurity::FakeSecurity;
    double GetPreviousClose() const override { return 9.87; }
  } security("IBM");
  // Registered before the strategy is made, so a lookup during making or describing finds this
  // security either way.
  m_host.securities["IBM"] = &security;
  Strategy_VWAP &strategy = Make({{"TriggerPrice", "-1"}});
  EXPECT_NE(strategy.GetSettingsDescription().find(" starting when market price is 9.87 "), std::string::npos);
}

// --- the summary report

TEST_F(VwapReportsTest, TheReportListsChildOrdersAndFillsSideBySideInTimeOrder) {
  Strategy_VWAP &strategy = Started();
  m_parentOrder.order.SetEntryFileTime(At(9, 40, 0));
  strategy.SendNewOrder(m_parent, 300, "10.00", "ARCA", nullptr, nullptr, false, nullptr);
  strategy.SendNewOrder(m_parent, 200, "9.99", "ARCA", nullptr, nullptr, false, nullptr);
  strategy.SendNewOrder(m_parent, 100, "9.98", "ARCA", nullptr, nullptr, false, nullptr);
  ASSERT_EQ(m_parent.GetSlaves().size(), 3u);
  // The first two children are acknowledged and get an order record with a time and price. The
  // third is left without one on purpose, to see how the report lists a child that has no record.
  DotOrderImpl &first = Ack(1, 0, At(10, 0, 0));
  first.SetPriceText("10.00");
  DotOrderImpl &second = Ack(2, 0, At(10, 5, 0));
  second.SetPriceText("9.99");
  // The third never reached the router.
  AddFill(first, 100130, 300, 10.0);
  AddFill(second, 100200, 200, 9.99);             // before the second was sent
  AddFill(second, 100600, 50, 9.99, kFillBusted); // a bust takes shares back
  AddFill(second, 100700, 150, 0, kFillOut);      // an out is no execution
  AddFill(first, 100800, 0, 10.0);                // nothing executed
  AddFill(first, 100900, 100, 10.01);
  // Names are handed out when the orders are sent, so the expected rows are built from the actual
  // ones instead of fixed text.
  const std::string name1 = m_parent.GetSlaves()[0]->GetName();
  const std::string name2 = m_parent.GetSlaves()[1]->GetName();
  const std::string name3 = m_parent.GetSlaves()[2]->GetName();
  // The quote each child was sent into; the second's bid was not known.
  m_parent.GetSlaves()[0]->SetQuoteAtSend(9.995, 10.01);
  m_parent.GetSlaves()[1]->SetQuoteAtSend(0, 10.02);

  const std::vector<std::string> lines = Lines(strategy.GetReportText());
  // Five lines come before the rows: column names, the parent's figures, a blank line, the two
  // titles and the table headings. Three children against four listed fills give four rows, the
  // longer of the two lists. Of the six fills added, the out and the one for zero shares are not
  // listed.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Symbol\tSide\tShares\tLimit Price\tOrder Time\tExecuted Shares\tAverage Price\tElligible Mkt "
                      "VWAP\tBenchmark\tBench $$$\tBench %\t% of Mkt Volume\tElligible Mkt Volume\tOrder End Time\t");
  // The 32 characters end after the empty average price; the market figures that follow are not
  // checked here. The executed shares stand as an underscore, although fills are listed further
  // down.
  EXPECT_EQ(lines[1].substr(0, 32), "IBM\tBUY\t5,000\t10.00\t09:40:00\t_\t\t");
  EXPECT_EQ(lines[2], "");
  // The dash is the single byte 0x96. The blank after the escape has to stay: a hex escape runs on
  // as long as hex digits follow, so a "c" directly behind it would become part of the number.
  EXPECT_EQ(lines[3],
            "Orders Sent By QEL \x96 chronological order\t\t\t\t\t\t\tFills By QEL \x96 chronological order\t");
  EXPECT_EQ(lines[4], "Order Name\tOrder Time\tQuantity\tPrice\tBid Price\tAsk Price\t\tExecution Quantity\tExecution "
                      "Price\tReport Time\t");
  // Children and fills are sorted separately and then set next to each other, so a row does not
  // mean that the fill belongs to the child on its left. The bid of 9.995 is shown with two
  // decimals as 9.99.
  EXPECT_EQ(lines[5], name1 + "\t10:00:00\t300\t10.00\t9.99\t10.01\t\t300\t10.00\t10:01:30\t");
  // Not acknowledged: no order record, so no quantity or price; listed at the
  // time the report is made.
  EXPECT_EQ(lines[6], name3 + "\t10:00:00\t\t\t\t\t\t200\t9.99\t10:02:00\t");
  // The busted 50 shares appear in parentheses, as a negative quantity. The bid given as 0 leaves
  // its cell empty instead of showing a price of zero.
  EXPECT_EQ(lines[7], name2 + "\t10:05:00\t200\t9.99\t\t10.02\t\t(50)\t9.99\t10:06:00\t");
  // The children have run out, so dots fill their columns and the last fill stays in its own.
  EXPECT_EQ(lines[8], ".\t.\t.\t.\t.\t.\t\t100\t10.01\t10:09:00\t");
}

TEST_F(VwapReportsTest, AReportWithoutFillsLeavesTheFillTableOut) {
  Strategy_VWAP &strategy = Started();
  strategy.SendNewOrder(m_parent, 300, "10.00", "ARCA", nullptr, nullptr, false, nullptr);
  Ack(1, 0, At(10, 0, 0)).SetPriceText("10.00");
  const std::vector<std::string> lines = Lines(strategy.GetReportText());
  // The same five lines as in the full report plus one child. Without fills the title and the
  // headings lose their right half, and no dots or blank fill columns are added to the row.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "Orders Sent By QEL \x96 chronological order\t\t\t\t\t\t");
  EXPECT_EQ(lines[4], "Order Name\tOrder Time\tQuantity\tPrice\tBid Price\tAsk Price\t");
  // Compared from the first tab on, since the name is handed out at sending. No quote was recorded
  // for this child, so both the bid and the ask are empty.
  EXPECT_EQ(lines[5].substr(lines[5].find('\t')), "\t10:00:00\t300\t10.00\t\t\t");
}

TEST_F(VwapReportsTest, TheReportFiguresAgainstTheMarket) {
  Strategy_VWAP &strategy = Started();
  strategy.m_accounting.m_FinalMarketVolume = 40000;
  strategy.SendNewOrder(m_parent, 1000, "10.00", "ARCA", nullptr, nullptr, false, nullptr);
  Ack(1, 1000, At(10, 0, 0)).SetAveragePrice(9.995);
  // The executed quantity was put on the child's order record, so the parent must forget its
  // cached sums before the report reads them.
  m_parent.InvalidateCachedQuantities();
  strategy.m_run.m_IdealPrice = 1234.5;
  strategy.m_run.m_IdealPriceDollarGap = -12.5;
  std::vector<std::string> values;
  const std::vector<std::string> lines = Lines(strategy.GetReportText());
  ASSERT_GE(lines.size(), 2u);
  std::string value;
  std::istringstream row(lines[1]);
  // Splitting at tabs keeps empty cells in the middle but adds none after the final tab, so the
  // count equals the 14 column names.
  while (std::getline(row, value, '\t'))
    values.push_back(value);
  ASSERT_EQ(values.size(), 14u);
  EXPECT_EQ(values[5], "1,000");
  EXPECT_EQ(values[6], "9.9950");
  EXPECT_EQ(values[8], "1,234.5000");
  // A negative dollar amount is written in parentheses, like the busted quantity in the fill
  // table.
  EXPECT_EQ(values[9], "(12.50)");
  EXPECT_EQ(values[10], "_%");
  // 1,000 executed shares of a market volume of 40,000 are 2.5 percent.
  EXPECT_EQ(values[11], "2.50");
  EXPECT_EQ(values[12], "40,000");
}

TEST_F(VwapReportsTest, AStrategyWithoutAParentStillReports) {
  Strategy_VWAP &strategy = Make({}, nullptr);
  const std::vector<std::string> lines = Lines(strategy.GetReportText());
  // Without a parent the report stops after the column names, the figures and the blank line.
  // Symbol, side, limit price and order time are empty, and the shares read 0.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 6), "\t\t0\t\t\t");
  strategy.WriteSummaryFile(); // nothing to name the file after
  EXPECT_TRUE(plat::FindFiles(m_manager.GetLogFolder() + "*StrategySummary*").empty());
}

// --- the summary file

TEST_F(VwapReportsTest, TheSummaryFileHoldsTheReportAndIsReplacedWhole) {
  Strategy_VWAP &strategy = Started();
  const std::string path = SummaryPath("S1Q-BR-1");
  {
    // The old content is there to show through if the new report were written over it without
    // cutting the file off. The inner block closes the stream before the summary is written.
    std::ofstream old(path, std::ios::binary);
    old << std::string(100000, 'x');
  }
  strategy.WriteSummaryFile();
  EXPECT_EQ(ReadFile(path), strategy.GetReportText());
  // The .part file is an intermediate name on the way to the final one and must be gone once the
  // summary is in place.
  EXPECT_FALSE(plat::FileExists(path + ".part"));
}

TEST_F(VwapReportsTest, AParentNameThatCouldLeaveTheFolderWritesNoSummary) {
  // The names cover a step up to the parent folder, a separator alone and two dots alone. Any one
  // of these is enough for the summary to be refused with a trace line.
  for (const char *name : {"../S1Q-BR-2", "S1Q/BR-2", "S1Q..BR"}) {
    SCOPED_TRACE(name);
    MasterOrder parent(name, "IBM", "BUY");
    Strategy_VWAP &strategy = Make({}, nullptr);
    // The parent is put in directly because Make was given none. It lives only for this round of
    // the loop, so the pointer is cleared again before the round ends and the strategy does not
    // keep the address of a destroyed order.
    strategy.m_pMasterOrder = &parent;
    strategy.WriteSummaryFile();
    strategy.m_pMasterOrder = nullptr;
    EXPECT_TRUE(m_trace.Has(std::string("parent name \"") + name + "\" cannot name a file"));
  }
  EXPECT_TRUE(plat::FindFiles(m_manager.GetLogFolder() + "*StrategySummary*").empty());
  // Looks in the test's own directory as well as the log folder, since a name with a step upwards
  // would put the file outside the latter.
  EXPECT_TRUE(plat::FindFiles(m_dir.File("*StrategySummary*")).empty());
}

TEST_F(VwapReportsTest, ASummaryThatCannotBeWrittenIsLoggedAndLeavesNothingBehind) {
  Strategy_VWAP &strategy = Started();
  // A folder where the file should be: the file cannot be put in its place.
  const std::string path = SummaryPath("S1Q-BR-1");
  // A folder under the file's name makes the last step fail after the report has been prepared.
  // The failure has to reach the trace, and the .part file must be removed and not left for the
  // next run.
  ASSERT_TRUE(plat::CreateDirectory(path));
  strategy.WriteSummaryFile();
  EXPECT_TRUE(m_trace.Has("Strategy_VWAP::WriteSummaryFile["));
  EXPECT_FALSE(plat::FileExists(path + ".part"));
}

} // namespace
} // namespace qel
