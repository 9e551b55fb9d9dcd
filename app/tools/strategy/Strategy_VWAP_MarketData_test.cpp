/*
 * Exercises the market data side of Strategy_VWAP through its public fields and methods, with a
 * settable clock and stock quote record in place of live input. A quote report goes through
 * SetMarketDataFromQuoteFeed into cumulative volume and money per second, and the query methods
 * subtract the start values and the ineligible volume from those curves. Other tests write the
 * curves directly with SetMarketCumulativeData, which must come before the queries because they
 * answer zero until market data has been recorded. Later tests cover scale tiers, sub-penny
 * detection and Start. The last groups feed stored time-and-sales days and price levels into the
 * historical profile and the "Ideal" price, where the store must be idle before a price is worked
 * out.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "app/tools/testing/VwapStrategyTest.h"

namespace qel {
namespace {

using testing_strategy::RouterOrder;
using testing_strategy::VwapStrategyTest;

constexpr int32_t kMdTen = 36000; // 10:00:00
// Key of today's record in the time-and-sales store. It has to agree with the date the fixture's
// clock reports, since the tests expect the record under this key to be treated as today and not
// as a past day of the profile.
constexpr int32_t kMdToday = 20260105;

// Shared helpers for the tests below. Strategies are made through the base fixture, and m_manager
// can destroy them early with DestroyMembers when a test owns something they point to.
class VwapMarketDataTest : public VwapStrategyTest {
protected:
  // A strategy whose start-of-strategy market values are zero, so that the
  // VWAP "since the start" is the day's.
  Strategy_VWAP &MakeAtDayStart(const std::map<std::string, std::string> &settings = {}) {
    Strategy_VWAP &s = Make(settings);
    // Queries "since the start" subtract these two values from the curve. With both at zero, a
    // report of 250,000 shares at 10.02 gives a VWAP since the start of 2,505,000 / 250,000 =
    // 10.02.
    s.m_run.m_MarketVolumeAtStartOfStrategy = 0;
    s.m_run.m_MarketMoneyAtStartOfStrategy = 0;
    return s;
  }
  // Sets the clock and the stock quote record, then lets the strategy read it.
  int32_t Report(Strategy_VWAP &s, int hour, int minute, int second, const std::string &quote,
                 double *money = nullptr) {
    SetNewYorkTime(hour, minute, second);
    // A quote string changes just the fields it names, and the others keep the values of the
    // earlier record. Later reports such as "{VWv=252000|}" rely on this for their VWAP, bid and
    // ask.
    Quote(quote);
    // Starts at -1 so that a test expecting zero money proves that the strategy wrote the zero
    // itself and did not leave the argument untouched.
    double cumulativeMoney = -1;
    const int32_t volume = s.SetMarketDataFromQuoteFeed(cumulativeMoney);
    if (money != nullptr)
      *money = cumulativeMoney;
    return volume;
  }
  // Turns seconds past midnight into a position on the per-second axis. Position 0 is 09:00:00, so
  // 09:30:05 is 1805 and 10:00:00 is 3600.
  static int32_t Index(int32_t seconds) { return Strategy_VWAP::SecondIndexFrom(seconds); }
  // Matches part of a commentary line, so callers need not know what stands before or after the
  // text. The spacing inside the text still has to match exactly.
  bool CommentaryHas(const Strategy_VWAP &s, const std::string &text) {
    for (const std::string &line : s.GetCommentary())
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
};

// --- the axes

TEST_F(VwapMarketDataTest, ReportsOutsideTheAxisLandOnItsEnds) {
  Strategy_VWAP &s = Make({});
  s.SetMarketCumulativeData(30000, 500, 5000); // 08:20:00
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[0], 500);
  // A report is also written some seconds ahead of its own time, so the write at the end of the
  // axis has to be cut off there as well as its index being clamped.
  s.SetMarketCumulativeData(60000, 900, 9000); // 16:40:00
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[kVwapLastSecondIndex], 900);
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[kVwapLastSecondIndex + 1], 0) << "nothing is written past the axis";

  s.UpdateMinutePriceRange(30000, 10.5);
  s.UpdateMinutePriceRange(60000, 11.25);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLast[0], 10.5f);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLast[kVwapLastMinuteIndex], 11.25f);
  EXPECT_EQ(s.m_perMinute.m_MinuteLast[kVwapLastMinuteIndex + 1], 0);
}

TEST_F(VwapMarketDataTest, MinuteRangeKeepsHighLowAndLast) {
  Strategy_VWAP &s = Make({});
  // The zero sits between real prices on purpose: if it were taken as a trade, the low of the
  // minute would become 0 instead of 9.9.
  for (double price : {10.0, 10.2, 9.9, 0.0, 10.1})
    s.UpdateMinutePriceRange(kMdTen + 10, price);
  // All five prices carry the time 10:00:10, yet they are found under the minute of 10:00:00,
  // because the seconds within a minute do not affect its index.
  const int32_t m = Strategy_VWAP::MinuteIndexOf(kMdTen);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteHigh[m], 10.2f);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLow[m], 9.9f);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLast[m], 10.1f) << "a zero last price is no trade";
}

// --- the quote feed

TEST_F(VwapMarketDataTest, FeedReportFillsTheCurveAndTheQuoteState) {
  Strategy_VWAP &s = MakeAtDayStart();
  double money = 0;
  const int32_t volume =
      Report(s, 10, 0, 0, "{VWv=250000|vWap=10.02|vBp=9.99|vAp=10.01|vLp=10|vBz=3|vAz=4|BBu=100|vOp=9.9|}", &money);
  EXPECT_EQ(volume, 250000);
  // The feed gives no money figure, so cumulative money is the volume times the VWAP: 250,000 x
  // 10.02 = 2,505,000.
  EXPECT_DOUBLE_EQ(money, 250000 * 10.02);
  EXPECT_EQ(s.m_secondSettings.m_RoundLotSize, 100);
  EXPECT_EQ(s.m_market.m_FeedCumulativeVolume, 250000);
  EXPECT_TRUE(s.m_market.m_MarketIsOpen);
  EXPECT_DOUBLE_EQ(s.m_market.m_ReferencePrice, 10.0);
  EXPECT_DOUBLE_EQ(s.m_market.m_FirstReferencePrice, 10.0);
  // The spread is ask less bid, 10.01 - 9.99.
  EXPECT_NEAR(s.m_run.m_Spread, 0.02, 1e-9);
  EXPECT_EQ(s.m_run.m_LastMarketDataIndex, Index(kMdTen));
  // Written 100 seconds ahead, for queries slightly ahead of the data.
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(kMdTen) + 100], 250000);
  // The curve stops exactly 100 seconds after the report. Anything later stays zero, which is how
  // a query can tell that a second has not been written yet.
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(kMdTen) + 101], 0);
  EXPECT_FLOAT_EQ(s.m_perSecond.m_LastPriceBySecond[Index(kMdTen) + 50], 10.0f);

  EXPECT_NEAR(s.GetMarketVWAPSinceStartOfStrategy(), 10.02, 1e-9);
  EXPECT_NEAR(s.GetStrategyValue(), 10.02, 1e-9);

  // A last price outside the quote gives the midpoint.
  Report(s, 10, 0, 5, "{VWv=250100|vLp=10.05|}");
  // The last price of 10.05 lies above the ask of 10.01, so the reference is (9.99 + 10.01) / 2 =
  // 10.00. The bid and ask come from the previous report.
  EXPECT_DOUBLE_EQ(s.m_market.m_ReferencePrice, 10.0);
  EXPECT_DOUBLE_EQ(s.m_market.m_FirstReferencePrice, 10.0) << "the first one of the run stays";
}

// The feed's VWAP volume counts in whole round lots of the security: odd
// lots stay out of the curve and of the money.
TEST_F(VwapMarketDataTest, FeedVolumeCountsInWholeRoundLots) {
  struct Case {
    const char *quote;
    int32_t volume;
  };
  // The volume is cut down to whole lots, not rounded: 12345 holds 123 lots of 100, giving 12300,
  // but 1234 lots of 10, giving 12340. A volume of 99 holds no full lot of 100 and gives 0.
  const Case cases[] = {
      {"{VWv=12345|vWap=10|BBu=100|}", 12300},
      {"{VWv=12345|vWap=10|BBu=0|}", 12300}, // no lot size: 100
      {"{VWv=12345|vWap=10|BBu=10|}", 12340},
      {"{VWv=99|vWap=10|BBu=100|}", 0},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &s = MakeAtDayStart();
    double money = 0;
    EXPECT_EQ(Report(s, 10, 0, 0, c.quote, &money), c.volume) << c.quote;
    // Money is taken from the volume after the cut. Using the raw 12345 would give 123,450 instead
    // of 123,000 and pull the VWAP of the curve away from the feed's.
    EXPECT_DOUBLE_EQ(money, c.volume * 10.0) << c.quote;
    EXPECT_EQ(s.m_market.m_FeedCumulativeVolume, c.volume) << c.quote;
  }
}

TEST_F(VwapMarketDataTest, QueriesAnswerNothingBeforeAnyMarketData) {
  Strategy_VWAP &s = MakeAtDayStart({{"PercentGoAlong", "10"}, {"VolumeIncrementToIgnore", "500"}});
  Report(s, 10, 0, 0, "{VWv=250000|vWap=10.02|vBp=9.99|vAp=10.01|vLp=10|}");
  // The report above has filled the curve, so zeros below come from this marker and not from empty
  // arrays. An index of -1 stands for no market data yet, because 0 is a real position on the
  // axis.
  s.m_run.m_LastMarketDataIndex = -1;
  EXPECT_EQ(s.GetMarketVWAPSinceStartOfStrategy(), 0);
  EXPECT_EQ(s.GetMarketVolumeSinceStartOfStrategy(), 0);
  EXPECT_EQ(s.GetMarketVolumeSinceStartOfThisRun(), 0);
  EXPECT_EQ(s.GetEligibleMarketVolume(34200), 0);
  EXPECT_EQ(s.GetIneligibleVolumeAsOf(kMdTen), 0);
  EXPECT_EQ(s.GetIneligibleVolumeSince(34200), 0);
  EXPECT_EQ(s.GetEligibleMarketVolumeAtMinute(30), 0);
  EXPECT_EQ(s.GetMarketVWAPAtMinute(30), 0);
  EXPECT_EQ(s.GetParticipationRatio(), 0);
}

TEST_F(VwapMarketDataTest, FeedNumbersOutOfRangeAreRefusedAndChangeNothing) {
  struct Case {
    const char *quote;
    const char *why;
  };
  const std::vector<Case> cases = {
      {"{VWv=-5|}", "negative cumulative volume"},
      {"{vWap=-10.02|}", "negative VWAP"},
      {"{vWap=0|}", "volume without a VWAP"},
      {"{vBp=-1|}", "negative bid"},
      {"{vLp=-10|}", "negative last"},
      {"{BBu=-100|}", "negative round lot"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    SetNewYorkTime(10, 0, 0);
    // The quote record outlives each pass of the loop, so the full good record is put back first.
    // Otherwise the bad field of one case would still be there when the next case makes its
    // baseline report.
    Quote("{VWv=250000|vWap=10.02|vBp=9.99|vAp=10.01|vLp=10|BBu=100|vTk=0|}");
    Strategy_VWAP &s = MakeAtDayStart();
    s.m_State = Strategy::kRunning;
    double money = 0;
    ASSERT_EQ(s.SetMarketDataFromQuoteFeed(money), 250000);
    // The second of the refused report. It already holds 250,000 because the good report was
    // written 100 seconds ahead, so the checks below can see whether the refusal overwrote it.
    const int32_t at = Index(kMdTen) + 10;

    double refusedMoney = -1;
    // Each case replaces one field of a good record, and that single field is enough to refuse the
    // whole report. The case "{vWap=0|}" keeps the volume of 250,000 from before, which is why it
    // counts as volume without a price.
    EXPECT_EQ(Report(s, 10, 0, 10, c.quote, &refusedMoney), 0);
    EXPECT_EQ(refusedMoney, 0);
    EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[at], 250000) << "the curve is not bent";
    EXPECT_DOUBLE_EQ(s.m_perSecond.m_MarketCumulativeMoney[at], money);
    EXPECT_EQ(s.m_market.m_FeedCumulativeVolume, 250000);
    EXPECT_DOUBLE_EQ(s.m_market.m_FeedVWAP, 10.02);
    // The index stays at the last good report. If it moved on, the queries would treat the refused
    // second as fresh data.
    EXPECT_EQ(s.m_run.m_LastMarketDataIndex, Index(kMdTen));
    EXPECT_DOUBLE_EQ(s.m_run.m_LastPrice, 10.0);
    EXPECT_TRUE(m_trace.Has("refused"));
  }
}

TEST_F(VwapMarketDataTest, NothingIsReadAfterTheRunFinishedOrWithoutAQuoteRecord) {
  Strategy_VWAP &s = MakeAtDayStart();
  // The run ended six seconds before the report, so the quote is ignored although it is valid in
  // itself.
  s.m_RunFinishSeconds = kMdTen - 6;
  double money = -1;
  EXPECT_EQ(Report(s, 10, 0, 0, "{VWv=250000|vWap=10.02|}", &money), 0);
  EXPECT_EQ(money, 0);
  EXPECT_EQ(s.m_market.m_FeedCumulativeVolume, 0);

  // With no quote record at all, the feed read gives zero and the sub-penny question has the
  // answer '?', which is distinct from a definite 'N'.
  m_host.quoteRecords.clear();
  Strategy_VWAP &unquoted = MakeAtDayStart();
  EXPECT_EQ(unquoted.SetMarketDataFromQuoteFeed(money), 0);
  EXPECT_EQ(unquoted.Get_isSubPennyPricing(), '?');
}

TEST_F(VwapMarketDataTest, FirstReportOfTheRunFillsBackToTheSyncPoint) {
  struct Case {
    int32_t sync;
    int32_t expectedFrom;
  };
  // The first report fills seconds before its own time, so that queries reaching back to the start
  // of the run find a value. A sync point 20 minutes back is the start of the fill, while one just
  // 30 seconds back still gives a fill of 90 seconds, from 09:58:30.
  for (const Case &c : {Case{34800 /* 09:40:00 */, 34800}, Case{35970 /* 09:59:30 */, 35910 /* 09:58:30 */}}) {
    SCOPED_TRACE(c.sync);
    Strategy_VWAP &s = MakeAtDayStart();
    s.m_run.m_StrategySyncPointTime_secPastMidnight = c.sync;
    s.SetMarketCumulativeData(kMdTen, 250000, 2505000);
    EXPECT_EQ(s.m_run.SecondIntervalIndex_FirstDataFromTarv3Feed, Index(kMdTen));
    EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(c.expectedFrom)], 250000);
    // The second before the fill stays zero, so the first report does not claim volume for times
    // before the point it was meant to reach.
    EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(c.expectedFrom) - 1], 0);
    EXPECT_EQ(s.m_run.m_MarketVolumeAtStartOfThisRun, 250000);
  }
}

TEST_F(VwapMarketDataTest, LaterReportsCarryTheCurveForwardOverGaps) {
  Strategy_VWAP &s = MakeAtDayStart();
  s.SetMarketCumulativeData(kMdTen, 250000, 2505000);
  // 300 seconds later: the gap past the 100 written ahead is carried.
  s.SetMarketCumulativeData(kMdTen + 300, 260000, 2605000);
  // Both seconds lie beyond the 100 written by the first report. The second report fills them with
  // the old 250,000, not with its own 260,000, since the new volume is known only from its own
  // time on.
  for (int32_t t : {kMdTen + 150, kMdTen + 299})
    EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(t)], 250000) << t;
  // The second report is written up to 100 seconds after its own time, so the query at +300 reads
  // a written second, while +450 lies 50 seconds past the last one.
  EXPECT_EQ(s.GetMarketVolumeAt(kMdTen + 300), 260000);
  EXPECT_EQ(s.GetMarketVolumeAt(kMdTen + 450), 260000) << "walks back past the seconds not written";
}

TEST_F(VwapMarketDataTest, StepDownWhileRunningLowersTheWholeCurve) {
  Strategy_VWAP &s = MakeAtDayStart();
  s.m_State = Strategy::kRunning;
  s.SetMarketCumulativeData(kMdTen - 600, 200000, 2000000);
  s.SetMarketCumulativeData(kMdTen, 250000, 2500000);
  // Cumulative volume should not fall, so a drop of 10,000 shares and 100,000 of money is treated
  // as a correction of what was recorded before. The earlier curve is lowered by the same amounts,
  // which keeps the differences between earlier seconds intact.
  s.SetMarketCumulativeData(kMdTen + 5, 240000, 2400000);
  EXPECT_TRUE(m_trace.Has("Volume Step-Down"));
  EXPECT_TRUE(m_trace.Has("Money Step-Down"));
  // The last second written by the third report. The loop covers the seconds written ahead too,
  // because old values of 250,000 left there would show up again as volume.
  const int32_t last = Index(kMdTen + 5) + 100;
  for (int32_t i = 1; i <= last; ++i)
    ASSERT_LE(s.m_perSecond.m_MarketCumulativeVolume[i], 240000) << i;
  // 200,000 less the correction of 10,000. The volume traded from 09:50:00 to 10:00:00 stays
  // 50,000, since both ends move together.
  EXPECT_EQ(s.m_perSecond.m_MarketCumulativeVolume[Index(kMdTen - 600)], 190000);
  EXPECT_DOUBLE_EQ(s.m_perSecond.m_MarketCumulativeMoney[Index(kMdTen - 600)], 1900000);
  EXPECT_EQ(s.GetMarketVolumeAt(kMdTen + 60), 240000);
}

// --- volume that does not count

TEST_F(VwapMarketDataTest, SpikesAboveTheIncrementAreIgnored) {
  Strategy_VWAP &s = MakeAtDayStart({{"VolumeIncrementToIgnore", "5000"}});
  s.m_State = Strategy::kRunning;
  s.m_run.m_StartOfThisRun_secondsPastMidnight = 34200;
  s.m_market.m_MarketIsOpen = true; // the market was open before the first report
  Report(s, 10, 0, 0, "{VWv=250000|vWap=10|vBp=9.99|vAp=10.01|vLp=10|}");
  EXPECT_EQ(s.m_market.m_SpikeIgnoredTotal, 0) << "the first report is no jump";
  Report(s, 10, 0, 10, "{VWv=252000|}");
  EXPECT_EQ(s.m_market.m_SpikeIgnoredTotal, 0) << "within the increment";
  Report(s, 10, 0, 20, "{VWv=270000|}");
  // The jump is 270,000 - 252,000 = 18,000. The allowed 5,000 still counts and only the excess of
  // 13,000 is ignored.
  EXPECT_EQ(s.m_market.m_SpikeIgnoredTotal, 13000);
  // The spike is placed one second before the report that revealed it.
  EXPECT_EQ(s.m_market.m_LastSpikeIndex, Index(kMdTen + 20) - 1);

  EXPECT_EQ(s.GetIneligibleVolumeAsOf(kMdTen + 20), 13000);
  EXPECT_EQ(s.GetIneligibleVolumeSince(kMdTen), 13000);
  EXPECT_EQ(s.GetIneligibleVolumeSince(kMdTen + 30), 0) << "no spike after the last one";
  // Of the 20,000 shares since 10:00:00, 13,000 are ignored and 7,000 remain eligible.
  EXPECT_EQ(s.GetEligibleMarketVolume(kMdTen), 270000 - 250000 - 13000);
}

TEST_F(VwapMarketDataTest, VolumeBeyondTheLimitIsCountedOncePerStretch) {
  Strategy_VWAP &s = MakeAtDayStart({{"PercentGoAlong", "10"}, {"IgnoreQuantityOutsideLimitPrice", "Y"}});
  ASSERT_TRUE(s.m_firstSettings.IgnoreQuantityOutsideLimitPrice);
  s.m_State = Strategy::kRunning;
  s.m_run.m_StartOfThisRun_secondsPastMidnight = 34200;
  // For a buy, prices above the limit are outside it. The last price of 10.05 against a limit of
  // 10.00 therefore opens a stretch at the first report.
  s.m_run.m_Side = 'B';
  s.m_run.m_LimitPrice = 10.00;
  Report(s, 10, 0, 0, "{VWv=250000|vWap=10|vBp=10.04|vAp=10.06|vLp=10.05|}");
  EXPECT_NE(s.m_market.m_OutsideLimitBaseline, 0) << "a stretch beyond the limit opens";
  Report(s, 10, 0, 5, "{VWv=250000|}");
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 0) << "the same volume twice adds nothing";
  Report(s, 10, 0, 10, "{VWv=253000|}");
  // Only growth since the baseline is added: 253,000 - 250,000. The baseline then moves up, or the
  // next report would count these 3,000 shares a second time.
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 3000);
  Report(s, 10, 0, 15, "{VWv=254000|vLp=9.99|vBp=9.98|vAp=10|}");
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 4000) << "the trade that closes the stretch counts its volume";
  // Zero means that no stretch is open. That is why the 6,000 shares reported at 10:03:00, with
  // the last price inside the limit, leave the total alone.
  EXPECT_EQ(s.m_market.m_OutsideLimitBaseline, 0);
  Report(s, 10, 3, 0, "{VWv=260000|vLp=9.98|}");
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 4000);

  // Minutes after the stretch the total is still there to subtract.
  EXPECT_EQ(s.GetIneligibleVolumeSince(kMdTen), 4000);
  EXPECT_EQ(s.GetIneligibleVolumeAsOf(kMdTen + 180), 4000);
  EXPECT_EQ(s.GetIneligibleVolumeBetween(kMdTen, kMdTen + 180), 4000);
  EXPECT_EQ(s.GetEligibleMarketVolume(kMdTen), 260000 - 250000 - 4000);
  // The minute passed here is counted from 09:30, so 33 is 10:03. The run's minute index is
  // counted from 09:00 instead, where 10:00 is 60, and the two must not be mixed.
  EXPECT_EQ(s.GetEligibleMarketVolumeAtMinute(33), 260000 - 4000);
}

TEST_F(VwapMarketDataTest, ShrinkingVolumeInsideAStretchIsNotCounted) {
  Strategy_VWAP &s = MakeAtDayStart({{"PercentGoAlong", "10"}, {"IgnoreQuantityOutsideLimitPrice", "Y"}});
  s.m_State = Strategy::kPausedState;
  s.m_run.m_StartOfThisRun_secondsPastMidnight = 34200;
  s.m_run.m_Side = 'S';
  s.m_run.m_LimitPrice = 10.00;
  // For a sell, 9.95 is below the limit of 10.00 and so outside it. The paused state is one in
  // which a stretch can still open.
  s.SetVolumeOutsideOfMyLimitPrice(kMdTen, 250000, 9.95);
  s.SetVolumeOutsideOfMyLimitPrice(kMdTen + 5, 249000, 9.95);
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 0);
  // The baseline is stored as the volume plus one, so it cannot be confused with the zero that
  // means no stretch. The fall to 249,000 neither lowers the total nor moves the baseline, so
  // those shares are not counted again when the volume recovers.
  EXPECT_EQ(s.m_market.m_OutsideLimitBaseline, 250001) << "the stretch keeps its baseline";

  // A Done strategy counts nothing.
  s.m_State = Strategy::kDoneState;
  s.SetVolumeOutsideOfMyLimitPrice(kMdTen + 10, 260000, 9.95);
  EXPECT_EQ(s.m_market.m_OutsideLimitTotal, 0);
}

TEST_F(VwapMarketDataTest, DownTickVolumeIsCountedThroughThePresent) {
  Strategy_VWAP &s = MakeAtDayStart();
  s.m_firstSettings.IgnoreDownTickVolumeForShorts = true; // as for a short sale of a listed symbol
  s.m_State = Strategy::kRunning;
  s.m_run.m_StartOfStrategy_secondsPastMidnight = 34200;
  struct Tick {
    int32_t seconds;
    int32_t volume;
    int32_t indicator;
  };
  // The first report counts nothing; a zero tick counts only after a down tick.
  for (const Tick &t : {Tick{kMdTen, 250000, 1}, Tick{kMdTen + 5, 251000, 1}, Tick{kMdTen + 10, 251500, 2},
                        Tick{kMdTen + 15, 252000, 2}, Tick{kMdTen + 20, 253000, 3}, Tick{kMdTen + 120, 254000, 0},
                        Tick{kMdTen + 240, 255000, 255}}) {
    // The curve is written before the tick is counted, as the queries below need both: the curve
    // for the market volume and the running total for the part to subtract.
    s.SetMarketCumulativeData(t.seconds, t.volume, t.volume * 10.0);
    s.UpdateDownTickVolume(t.seconds, t.volume, t.indicator);
  }
  // The total is the 1,000 shares of the second report plus the 500 of the report right after it.
  // The repeated 2 that follows adds nothing, because the tick before it is no longer a down tick.
  EXPECT_EQ(s.m_run.m_DownTickRunningTotal, 1500);
  EXPECT_EQ(s.m_run.m_LastTickIndicator, 255);
  // The clock is set to the time of the last report, because GetIneligibleVolumeSince takes just a
  // start and reads up to the present.
  SetNewYorkTime(10, 4, 0);
  // Four minutes after the last down tick the total still reads at now.
  EXPECT_EQ(s.GetIneligibleVolumeSince(kMdTen), 1500);
  EXPECT_EQ(s.GetIneligibleVolumeAsOf(kMdTen + 240), 1500);
  EXPECT_EQ(s.GetEligibleMarketVolumeAtMinute(34), 255000 - 1500);

  // Outside the running states nothing more is counted.
  s.m_State = Strategy::kDoneState;
  s.UpdateDownTickVolume(kMdTen + 245, 256000, 1);
  s.UpdateDownTickVolume(kMdTen + 250, 257000, 1);
  EXPECT_EQ(s.m_run.m_DownTickRunningTotal, 1500);
}

// --- scale tiers

TEST_F(VwapMarketDataTest, ScaleTiersFollowTheAllocationMethod) {
  struct Case {
    const char *method;
    const char *extra;
    const char *side;
    std::vector<int32_t> quantities;
    std::vector<double> prices;
    int32_t offset;
  };
  const std::vector<Case> cases = {
      // The linear weights 0.25, 0.5 and 0.75 are taken as percents.
      {"4", "GQ-1000", "BUY", {0, 0, 0, 1000}, {10.00, 9.95, 9.90, 9.85}, 1000 - 5000},
      {"4", "", "SELL", {0, 0, 0, 5000}, {10.00, 10.05, 10.10, 10.15}, 0},
      {"1", "GQ-1000", "BUY", {0, 200, 500, 1000}, {10.00, 9.95, 9.90, 9.85}, -4000},
      // A group quantity that is no quantity leaves the order's own.
      {"4", "GQ-12x", "BUY", {0, 0, 0, 5000}, {10.00, 9.95, 9.90, 9.85}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.extra + " " + c.side);
    // The parent order is shared by all cases, so the extra text is set each time, even when
    // empty. A group quantity left from the case before would otherwise change the totals.
    m_parentOrder.order.SetCustomerExtra(c.extra);
    Strategy_VWAP &s =
        Make({{"Scale_TierCount", "4"}, {"Scale_PriceIncrement", "0.05"}, {"Scale_TierAllocMethod", c.method}});
    s.m_run.m_Side = c.side[0];
    s.m_run.m_LimitPrice = 10.00;
    s.Scale_Setup();
    // The quantities are cumulative and the last tier holds the full amount. For method 4, a
    // weight of 0.75 taken as a percent of 5,000 is 37.5 shares, less than a lot, so the earlier
    // tiers come to 0.
    EXPECT_EQ(s.m_firstSettings.m_ScaleCumulativeQuantities, c.quantities);
    ASSERT_EQ(s.m_firstSettings.m_ScalePrices.size(), c.prices.size());
    // Prices start at the limit and move to the better side by one increment per tier: down from
    // 10.00 for a buy, up for a sell.
    for (size_t i = 0; i < c.prices.size(); ++i)
      EXPECT_NEAR(s.m_firstSettings.m_ScalePrices[i], c.prices[i], 1e-9) << i;
    // The offset is the group quantity less the order's own 5,000, so 1,000 gives -4,000. Without
    // a usable group quantity it is 0.
    EXPECT_EQ(s.m_firstSettings.m_ScaleQuantityOffset, c.offset);
  }
}

// --- sub-penny pricing

TEST_F(VwapMarketDataTest, SubPennyPricingByQuoteOrIncrement) {
  struct Case {
    const char *quote;
    double increment;
    char expected;
  };
  // A price a hundredth of a cent away from a whole cent is accepted as a whole cent, so 10.1201
  // and 10.1399 give 'N', while 10.1234 and 10.125 give 'Y'. An increment of 0.5 gives 'Y' even
  // for whole-cent quotes, and a quote without prices gives '?'.
  const std::vector<Case> cases = {
      {"{vBp=10.1234|vAp=10.13|}", 1.0, 'Y'}, {"{vBp=10.12|vAp=10.13|}", 1.0, 'N'},
      {"{vBp=10.12|vAp=10.125|}", 1.0, 'Y'},  {"{vBp=10.1201|vAp=10.1399|}", 1.0, 'N'},
      {"{vBp=0|vAp=0|}", 1.0, '?'},           {"{vBp=10.12|vAp=10.13|}", 0.5, 'Y'},
  };
  Strategy_VWAP &s = Make({});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.quote);
    Quote(c.quote);
    s.m_secondSettings.AggressivenessAdjustment_PriceIncrement = c.increment;
    EXPECT_EQ(s.Get_isSubPennyPricing(), c.expected);
  }
}

// --- start

TEST_F(VwapMarketDataTest, StartBeforeTheOpenWritesTheBannerAndWaits) {
  SetNewYorkTime(9, 20, 0);
  Strategy_VWAP &s = Make({});
  Quote("{VWv=1000|vWap=10|vBp=9.99|vAp=10.01|vLp=10|}");
  s.m_run.m_DeadlineForCompletion_secPastMidnight = 50000;
  s.m_run.SecondIntervalIndex_FirstDataFromTarv3Feed = 3600; // a run earlier in the day
  s.Start();
  // Started at 09:20, the run is dated from the open at 09:30:00 and not from the clock, so no
  // waiting time is counted as part of the run.
  EXPECT_EQ(s.m_run.m_StartOfThisRun_secondsPastMidnight, 34200);
  EXPECT_EQ(s.m_run.m_StrategySyncPointTime_secPastMidnight, 34200);
  EXPECT_EQ(s.m_run.m_DeadlineForCompletion_secPastMidnight, 0) << "the run's working values are cleared";
  // Left at 3600, the value would make the first report of this run look like a later one, and the
  // fill back to the sync point would be skipped.
  EXPECT_EQ(s.m_run.SecondIntervalIndex_FirstDataFromTarv3Feed, 0) << "the next feed report is the run's first";
  EXPECT_TRUE(CommentaryHas(s, "--------------------------------------------------------------"));
  EXPECT_TRUE(CommentaryHas(s, "Stratgey Engine rev. 295"));
  EXPECT_TRUE(CommentaryHas(s, "########. Settings are: "));
  EXPECT_FALSE(CommentaryHas(s, "Bid/Ask/Last")) << "the market banner waits for the open";
  EXPECT_EQ(s.m_market.m_FeedCumulativeVolume, 0) << "no market data before the open";
}

TEST_F(VwapMarketDataTest, StartAfterTheOpenTakesTheRunsMarketData) {
  Strategy_VWAP &s = MakeAtDayStart();
  Quote("{VWv=250000|vWap=10.02|vBp=9.99|vAp=10.01|vLp=10|vBz=3|vAz=4|BBu=100|}");
  s.Start();
  EXPECT_EQ(s.m_run.m_StartOfThisRun_secondsPastMidnight, kMdTen);
  EXPECT_EQ(s.m_run.m_StartOfThisRun_secondIndex, Index(kMdTen));
  EXPECT_EQ(s.m_run.m_StartOfThisRun_minuteIndex, 60);
  EXPECT_EQ(s.m_run.m_MarketVolumeAtStartOfThisRun, 250000);
  // Volume and money at the start are taken from the same report, so a VWAP since the start of the
  // run subtracts a matching pair.
  EXPECT_DOUBLE_EQ(s.m_run.m_MarketMoneyAtStartOfThisRun, 250000 * 10.02);
  EXPECT_DOUBLE_EQ(s.m_run.m_LimitPrice, 10.0);
  EXPECT_EQ(s.m_run.m_Side, 'B');
  // The whole banner is compared, so a change in column spacing, decimals or thousands separators
  // makes this fail.
  EXPECT_TRUE(CommentaryHas(s, "Bid/Ask/Last = 9.99 - 10.01  3x4    10.00.   market volume 250,000    VWAP 10.0200"));
  EXPECT_EQ(s.GetMarketVolumeSinceStartOfThisRun(), 0);

  // The run's volume since its start; a run that started late without a
  // start volume has none.
  Report(s, 10, 1, 0, "{VWv=262000|}");
  EXPECT_EQ(s.GetMarketVolumeSinceStartOfThisRun(), 12000);
  // Zero here means that the start volume is unknown. Subtracting it would report the whole day's
  // 262,000 as the run's own volume, so the query gives 0.
  s.m_run.m_MarketVolumeAtStartOfThisRun = 0;
  EXPECT_EQ(s.GetMarketVolumeSinceStartOfThisRun(), 0);
}

TEST_F(VwapMarketDataTest, StartOfAShortSaleAndStartHeldByAnOpenDialog) {
  RouterOrder shortOrder{5000, "", "SSHRT"};
  MasterOrder shortParent{"S1Q-BR-2", "IBM", "SSHRT"};
  shortParent.SetOrder(&shortOrder.order);
  shortParent.SetManager(&m_sender);
  Strategy_VWAP &s = Make({}, &shortParent);
  s.Start();
  // A short sale has its own side letter, the lower case 's', distinct from the 'S' of a plain
  // sale.
  EXPECT_EQ(s.m_run.m_Side, 's');

  Strategy_VWAP &held = Make({});
  held.m_pOpenDialog = 42;
  held.m_run.m_DeadlineForCompletion_secPastMidnight = 50000;
  // The clock moves on five minutes so that a new run would show: its start would be 10:05:00,
  // while the held strategy keeps the 10:00:00 it already had.
  SetNewYorkTime(10, 5, 0);
  held.Start();
  EXPECT_FALSE(CommentaryHas(held, "Stratgey Engine rev."));
  EXPECT_EQ(held.m_run.m_StartOfThisRun_secondsPastMidnight, kMdTen) << "no new run";
  EXPECT_EQ(held.m_run.m_DeadlineForCompletion_secPastMidnight, 50000);
  // The strategies go before the parent that lives in this test.
  m_manager.DestroyMembers();
}

// --- the historical profile

class VwapMarketHistoryTest : public VwapMarketDataTest {
protected:
  // The store is built directly, so tests can fill its days and price levels by hand and need no
  // time-and-sales client.
  VwapMarketHistoryTest() : m_history("IBM", nullptr) {}
  // A past day whose every minute traded the same volume.
  void AddDay(int32_t date, int32_t volumePerMinute) {
    auto day = std::make_unique<Strategy_TnS_IntervalDay>(date);
    for (int k = 0; k < 450; ++k)
      day->m_Intervals[k].m_Volume = volumePerMinute;
    m_history.m_IntervalDays[date] = std::move(day);
  }
  Strategy_VWAP &Build() {
    Strategy_VWAP &s = MakeAtDayStart();
    // The strategy keeps a plain pointer to m_history, which belongs to this derived fixture and
    // so is destroyed before the base fixture's members.
    s.m_run.m_pHistory = &m_history;
    s.BuildHistoricalVolumeArrays();
    EXPECT_TRUE(s.m_market.m_HistoryBuilt);
    return s;
  }
  Strategy_TnS_Security m_history;
};

TEST_F(VwapMarketHistoryTest, OutlierDaysAreLeftOutOfTheProfile) {
  struct Case {
    const char *why;
    std::vector<int32_t> volumes;
    int32_t average;
  };
  // With five days of 400 and four times 1,000 the average is 880. The 400 is not above half of
  // that, 440, so it is left out and the rest average 1,000. With 600 and 1,500 at the ends the
  // average is 1,020, both lie between 510 and 2,040, and all days stay.
  const std::vector<Case> cases = {
      {"eight days or more: lowest and highest always out",
       {1000, 1000, 1000, 1000, 500, 1000, 1000, 1000, 1000, 2000},
       1000},
      {"five days within half and twice the average: all in", {600, 1000, 1000, 1000, 1500}, 1020},
      {"five days, the lowest at most half the average", {400, 1000, 1000, 1000, 1000}, 1000},
      {"three days: all in", {100, 1000, 5000}, 2033},
      {"one day: no profile", {1000}, 0},
      {"no days: no profile", {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.why);
    m_history.m_IntervalDays.clear();
    for (size_t i = 0; i < c.volumes.size(); ++i)
      AddDay(20251201 + static_cast<int32_t>(i), c.volumes[i]);
    Strategy_VWAP &s = Build();
    EXPECT_EQ(s.m_perMinute.m_HistoricalAverageVolumeByMinute[100], c.average);
    // The cumulative profile is the running sum of the averages, so the step from one minute to
    // the next must equal the average of that minute.
    EXPECT_EQ(s.m_perMinute.m_HistoricalCumulativeVolumeByMinute[100] -
                  s.m_perMinute.m_HistoricalCumulativeVolumeByMinute[99],
              c.average);
    // This holds even for the cases with no profile, where the averages are 0 and a plain sum
    // would leave a zero divisor.
    EXPECT_GE(s.m_perMinute.m_HistoricalCumulativeVolumeByMinute[441], 1) << "the profile can always divide";
  }
}

// Built once per run: history that arrives during the run changes nothing;
// a run again after a pause takes it in, once.
TEST_F(VwapMarketHistoryTest, ProfileIsBuiltOncePerRun) {
  AddDay(20251201, 1000);
  AddDay(20251202, 1000);
  Strategy_VWAP &s = MakeAtDayStart();
  s.m_run.m_pHistory = &m_history;
  s.ChangeState(Strategy::kRunning);
  EXPECT_FALSE(s.m_market.m_HistoryBuilt);
  s.OnTimer();
  ASSERT_TRUE(s.m_market.m_HistoryBuilt);
  EXPECT_EQ(s.m_perMinute.m_HistoricalAverageVolumeByMinute[100], 1000);

  AddDay(20251203, 4000);
  Advance(1);
  s.OnTimer();
  EXPECT_EQ(s.m_perMinute.m_HistoricalAverageVolumeByMinute[100], 1000) << "not rebuilt within the run";

  s.ChangeState(Strategy::kPausedState);
  Advance(60);
  s.ChangeState(Strategy::kRunning);
  EXPECT_FALSE(s.m_market.m_HistoryBuilt);
  s.OnTimer();
  // (1,000 + 1,000 + 4,000) / 3 = 2,000. With a fourth day of 1,000 the average would be 1,750,
  // and 4,000 would be more than twice that.
  EXPECT_EQ(s.m_perMinute.m_HistoricalAverageVolumeByMinute[100], 2000) << "the three days of the new run";
  // A fourth day would leave the highest out (1,000 a minute): the profile
  // of the run stays.
  AddDay(20251204, 1000);
  Advance(1);
  s.OnTimer();
  EXPECT_EQ(s.m_perMinute.m_HistoricalAverageVolumeByMinute[100], 2000) << "built once";
  // The strategies are destroyed here, while the m_history they point to still exists.
  m_manager.DestroyMembers();
}

TEST_F(VwapMarketHistoryTest, TodaysIntervalsFillTheCurveBeforeTheFeed) {
  auto today = std::make_unique<Strategy_TnS_IntervalDay>(kMdToday);
  // Interval 31 holds the trades of the minute that ends at 09:31:00, so its volume is complete at
  // that time, while its prices go to minute 30 of the axis, which begins at 09:30:00.
  today->m_Intervals[31] =
      Strategy_TnS_Interval{.m_Volume = 1000, .m_Money = 10000, .m_Low = 9.9f, .m_High = 10.1f, .m_Last = 10.0f};
  today->m_Intervals[32] =
      Strategy_TnS_Interval{.m_Volume = 500, .m_Money = 5050, .m_Low = 0, .m_High = 0, .m_Last = 10.1f};
  today->m_Intervals[90] = Strategy_TnS_Interval{
      .m_Volume = 7000, .m_Money = 70000, .m_Low = 0, .m_High = 0, .m_Last = 0}; // after now: not read
  m_history.m_IntervalDays[kMdToday] = std::move(today);
  // The local pointer was moved into the store on the line before and is now empty, so the record
  // is reached through GetDay.
  m_history.GetDay(kMdToday)->m_Seconds[1805].m_LastPrice = 10.25f;
  // This is the last second before now. If the value were taken, it would end up as the run's last
  // price and spoil each calculation that uses it.
  m_history.GetDay(kMdToday)->m_Seconds[3599].m_LastPrice = std::numeric_limits<float>::quiet_NaN(); // 09:59:59

  Strategy_VWAP &s = Build();
  EXPECT_EQ(s.GetMarketVolumeAt(34260), 1000); // 09:31:00
  // Volume within a minute is spread evenly: half of the first 1,000 at 09:30:30, and 1,000 plus
  // half of 500 at 09:31:30.
  EXPECT_EQ(s.GetMarketVolumeAt(34230), 500);  // half way from 09:30:00
  EXPECT_EQ(s.GetMarketVolumeAt(34290), 1250); // half way to 09:32:00
  EXPECT_EQ(s.GetMarketVolumeAt(kMdTen - 1), 1500);
  EXPECT_DOUBLE_EQ(s.GetMarketMoneyAt(34320), 15050);
  EXPECT_EQ(s.m_market.m_HistoryLastTradeTime, 34320);
  EXPECT_EQ(s.m_market.m_HistoryCumulativeVolume, 1500);
  EXPECT_DOUBLE_EQ(s.m_market.m_HistoryCumulativeMoney, 15050);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLow[30], 9.9f);
  EXPECT_FLOAT_EQ(s.m_perMinute.m_MinuteLast[31], 10.1f);
  EXPECT_FLOAT_EQ(s.m_perSecond.m_LastPriceBySecond[1805], 10.25f) << "today's quotes are replayed";
  EXPECT_FALSE(std::isnan(s.m_run.m_LastPrice)) << "a price that is no number is not taken";
}

// --- the "Ideal" benchmark

TEST_F(VwapMarketHistoryTest, IdealPriceWalksTheBestPricesFirst) {
  Strategy_VWAP &s = MakeAtDayStart();
  s.m_run.m_pHistory = &m_history;
  s.m_run.m_Side = 'B';
  // Price levels are keyed by price in cents, and each trade in a level is a quantity with its
  // time written as HHMMSS, so 100500 is 10:05:00.
  m_history.m_PriceLevels[1001] = Strategy_TnS_PriceLevel{1000, 1001, {{1000, 101000}}};
  m_history.m_PriceLevels[999] = Strategy_TnS_PriceLevel{500, 999, {{300, 100000}, {200, 100500}}};
  ASSERT_NE(s.SendNewOrder(m_parent, 400, "10.00", "ARCA", "DAY", "", false, ""), nullptr);
  Ack(1, 400).SetAveragePrice(10.00);

  m_history.m_PendingRequests = 1;
  EXPECT_EQ(s.CalculateIdealPrice(), 0) << "the store is still answering";
  m_history.m_PendingRequests = 0;

  // The 400 shares bought are matched against the cheapest level first: 300 and then 100 of the
  // 200 at 9.99. The level at 10.01 is not reached.
  EXPECT_NEAR(s.CalculateIdealPrice(), 9.99, 1e-9);
  // One cent worse on 400 shares is 4.00. The percentage is taken against our own average, 0.01 /
  // 10.00 = 0.1 percent; against 9.99 it would miss the tolerance.
  EXPECT_NEAR(s.m_run.m_IdealPriceDollarGap, 4.0, 1e-6);
  EXPECT_NEAR(s.m_run.m_IdealPriceGapPercent, 0.1, 1e-6);
  EXPECT_TRUE(CommentaryHas(s, "best price trade:        Buy   300  at  9.99    10:00:00  #1"));
  EXPECT_TRUE(CommentaryHas(s, "best price trade:        Buy   100  at  9.99    10:05:00  #1"));
  // The number after # counts price levels and not trades, which is why both lines at 9.99 carry
  // #1.
  EXPECT_FALSE(CommentaryHas(s, "#2"));
  EXPECT_TRUE(CommentaryHas(s, "Ideal Price durring this strategy:  9.9900    --vs--    our avg Price: 10.0000"));
}

TEST_F(VwapMarketHistoryTest, IdealPriceWithNothingToMatchStopsTrying) {
  Strategy_VWAP &s = MakeAtDayStart();
  s.m_run.m_pHistory = &m_history;
  s.m_run.m_Side = 'S';
  // The tiny positive result marks the work as finished. A plain 0 already means "not known yet"
  // and would have the calculation tried again.
  EXPECT_EQ(s.CalculateIdealPrice(), 1e-14);
  EXPECT_GT(s.m_run.m_IdealPrice, 0) << "no further attempts";
}

// The station's time-and-sales processor outlives the strategy manager, as
// the document's does: it is a base made before the fixture.
struct VwapMarketProcessorHolder {
  // Declared before the processor, which is made with a reference to it, so the host is destroyed
  // after the processor.
  FakeTimeAndSalesHost m_timeAndSalesHost;
  std::unique_ptr<CTimeAndSalesProcessor> m_processor;
};

// Bases are built in the order listed and destroyed in reverse, so the processor holder must stay
// first. With the order swapped, the processor would go while the manager still exists.
class VwapMarketIdealRequestTest : public VwapMarketProcessorHolder, public VwapMarketDataTest {};

TEST_F(VwapMarketIdealRequestTest, AsksForTheStrategysWindowOnce) {
  m_processor = std::make_unique<CTimeAndSalesProcessor>(m_timeAndSalesHost);
  m_host.timeAndSales = m_processor.get();
  Strategy_VWAP &s = MakeAtDayStart({{"PercentGoAlong", "10"}, {"IgnoreQuantityOutsideLimitPrice", "Y"}});
  s.m_run.m_Side = 'B';
  s.m_run.m_LimitPrice = 10.00;
  s.m_run.m_StartOfStrategy_secondsPastMidnight = 34200;
  s.m_RunFinishSeconds = 57600;
  Strategy_TimeAndSales *client = m_manager.GetTimeAndSalesClient();
  ASSERT_NE(client, nullptr);
  Strategy_TnS_Security *store = client->FindSecurity("IBM");
  // A marker in today's record: it must survive while the request is held back and be cleared once
  // the request goes out.
  store->GetDay(kMdToday)->m_Seconds[10].m_Volume = 5;
  // The day's history, asked for when the parent was bound, is still out:
  // the day is left as it is and the request waits for the store.
  ASSERT_TRUE(store->IsBusy());
  s.RequestSalesDetailFor_Ideal_Price_Benchmark();
  EXPECT_FALSE(s.m_run.m_IdealPriceRequested);
  EXPECT_EQ(store->m_DetailWindowStart, 0);
  EXPECT_EQ(store->GetDay(kMdToday)->m_Seconds[10].m_Volume, 5);
  store->m_PendingRequests = 0;

  // The done strategy's timer asks once the store is idle.
  s.m_State = Strategy::kDoneState;
  s.m_HasBeenStarted = true;
  s.OnTimer();
  EXPECT_TRUE(s.m_run.m_IdealPriceRequested);
  // The window is widened by one second at each end and written as HHMMSS: 34200 is 09:30:00 and
  // becomes 92959, and 57600 is 16:00:00 and becomes 160001.
  EXPECT_EQ(store->m_DetailWindowStart, 92959);
  EXPECT_EQ(store->m_DetailWindowEnd, 160001);
  EXPECT_FALSE(store->m_DetailSkipDownTicks);
  EXPECT_EQ(store->m_IneligibleSide, 'B');
  EXPECT_DOUBLE_EQ(store->m_IneligibleLimitPrice, 10.00);
  EXPECT_EQ(store->GetDay(kMdToday)->m_Seconds[10].m_Volume, 0) << "today's record is read afresh";
  EXPECT_TRUE(store->IsBusy());

  // Zeroed as a marker, since a repeated request would write the window start again.
  store->m_DetailWindowStart = 0;
  s.RequestSalesDetailFor_Ideal_Price_Benchmark();
  EXPECT_EQ(store->m_DetailWindowStart, 0) << "asked once per strategy";
}

// The manager's tick gives a Done strategy whose "Ideal" price is pending
// its timer, outside the rotation, until the price is known; a Done strategy
// with nothing pending is left alone.
TEST_F(VwapMarketIdealRequestTest, TheManagersTickWorksOutAPendingIdealPrice) {
  m_processor = std::make_unique<CTimeAndSalesProcessor>(m_timeAndSalesHost);
  m_host.timeAndSales = m_processor.get();
  Strategy_VWAP &s = MakeAtDayStart({{"Benchmark", "Ideal"}});
  s.m_run.m_Side = 'B';
  s.m_run.m_StartOfStrategy_secondsPastMidnight = 34200;
  s.m_RunFinishSeconds = 36000;
  ASSERT_NE(s.SendNewOrder(m_parent, 400, "10.00", "ARCA", "DAY", "", false, ""), nullptr);
  Ack(1, 400).SetAveragePrice(10.00);
  // A second Done strategy without an "Ideal" benchmark, to show that the manager's tick selects
  // by pending benchmark and not by state alone.
  Strategy_VWAP &plain = Make({}, nullptr);
  plain.m_State = Strategy::kDoneState;
  plain.m_HasBeenStarted = true;
  Strategy_TnS_Security *store = m_manager.GetTimeAndSalesClient()->FindSecurity("IBM");
  store->m_PendingRequests = 0;

  // Done: the sales detail of its window is asked for.
  s.m_HasBeenStarted = true;
  s.m_State = Strategy::kDoneState;
  s.RequestSalesDetailFor_Ideal_Price_Benchmark();
  ASSERT_TRUE(s.m_run.m_IdealPriceRequested);
  EXPECT_TRUE(s.HasPendingBenchmark());
  EXPECT_FALSE(plain.HasPendingBenchmark());
  EXPECT_EQ(m_manager.CountRunnableStrategies(), 0) << "a pending benchmark is not a runnable strategy";
  m_manager.OnTimer();
  EXPECT_EQ(s.m_run.m_IdealPrice, 0) << "the detail is still on its way";

  // The detail arrives.
  store->m_PriceLevels[999] = Strategy_TnS_PriceLevel{500, 999, {{500, 100000}}};
  store->m_PendingRequests = 0;
  Advance(1);
  // The first tick found the store busy and left the price at 0. This one finds it idle, matches
  // the 400 shares within the 500 at 9.99 and also brings the summary file up to date.
  m_manager.OnTimer();
  EXPECT_NEAR(s.m_run.m_IdealPrice, 9.99, 1e-9);
  EXPECT_FALSE(s.HasPendingBenchmark());
  EXPECT_EQ(plain.m_accounting.m_LastOnTimerSeconds, 0) << "nothing pending: not ticked";

  std::ifstream file(m_manager.GetLogFolder() + "S1Q-BR-1__StrategySummary_for_S1Q-BR-1.txt", std::ios::binary);
  std::string header, values;
  ASSERT_TRUE(std::getline(file, header));
  ASSERT_TRUE(std::getline(file, values));
  std::vector<std::string> fields;
  // Collects the fields that end in a tab, so text after the last tab is not included. The size
  // check below guards the access to fields[8].
  for (size_t at = 0, tab; (tab = values.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(values.substr(at, tab - at));
  ASSERT_GT(fields.size(), 8u);
  EXPECT_NE(header.find("\tBenchmark\t"), std::string::npos);
  EXPECT_NEAR(std::strtod(fields[8].c_str(), nullptr), 9.99, 1e-9) << values;
  m_manager.DestroyMembers();
}

} // namespace
} // namespace qel
