/*
 * Drives one ChartData by hand and checks its stores, its requests to the service and the series
 * it hands to the window. A recording feed notes requests as text but answers none, so each test
 * plays the service itself: it passes history bars, then the completion, then live trades. The
 * fixture fixes the clock, because the start date and the split between lookback and display bars
 * follow from the New York day at the time of subscribing. Stores and request state carry over
 * from step to step within a test, so the order of the steps matters. The last test stands apart
 * and checks the charting link without the fixture.
 */
#include "app/marketdata/charts/ChartData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/charts/QelCharts_Interface.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Calls are logged as plain text in the order made, so a test can compare a whole sequence, such
// as history before live trades, with one vector.
class RecordingChartFeed final : public ChartFeed {
public:
  std::vector<std::string> calls;
  // Read by the two history requests alone; the live subscriptions return 0 regardless, so a test
  // of a refusal must look at the log to see that they were not made.
  int refuse = 0; // the result of every request when not 0

  int RequestIntradayBars(std::string &id, const std::string &symbol, unsigned long days, unsigned long bar,
                          dov::CTimeAndSalesClient *) override {
    // Taken before the call is logged: the first request on an empty log is "R0", but one that
    // follows a logged "remove" is "R1".
    id = "R" + std::to_string(calls.size());
    calls.push_back("intraday " + symbol + " " + std::to_string(days) + " " + std::to_string(bar));
    return refuse;
  }
  int RequestDailyBars(std::string &id, const std::string &symbol, unsigned long days,
                       dov::CTimeAndSalesClient *) override {
    id = "R" + std::to_string(calls.size());
    calls.push_back("daily " + symbol + " " + std::to_string(days));
    return refuse;
  }
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *) override {
    calls.push_back("trades " + symbol + " " + std::to_string(mask));
    return 0;
  }
  int SubscribeBestQuotes(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *) override {
    calls.push_back("best " + symbol + " " + std::to_string(mask));
    return 0;
  }
  void RemoveClient(dov::CTimeAndSalesClient *) override { calls.push_back("remove"); }
};

// Keeps a copy of each model, so an earlier drawing can still be checked after the stores have
// changed.
class RecordingChartWindow final : public ChartWindowPort {
public:
  int quoteLines = 0;
  std::vector<ChartModel> shown;
  void UpdateQuoteLine() override { ++quoteLines; }
  void ShowChart(const ChartModel &model) override { shown.push_back(model); }
};

// A bar record: open, close, high, low, volume, traded value.
dov::CTarv5IntervalData Bar(uint16_t minute, double open, double close, double high, double low, uint64_t volume,
                            double traded) {
  // The record carries open, close, high, low in that order, while ChartBar is written high, low,
  // open, close. Mixing the two up still compiles, as all are doubles.
  dov::CTarv5IntervalData v;
  // Minutes since midnight: 570 is 9:30. Daily bars pass 0.
  v.Key = minute;
  v.IntervalPrice1 = open;
  v.IntervalPrice2 = close;
  v.IntervalPrice3 = high;
  v.IntervalPrice4 = low;
  v.IntervalCount1 = volume;
  v.IntervalCount2 = 7;
  v.IntervalExtra = traded;
  return v;
}

// The time is an hhmmss number, not a minute count: 93712 is 9:37:12. The default flags make the
// trade count; with flags 0 it is ignored.
dov::CTarv5Trade Trade(double price, uint32_t size, uint32_t time, uint8_t flags = 0x10) {
  dov::CTarv5Trade t;
  t.Price = price;
  t.Volume = size;
  t.Time = time;
  t.TradeFlags = flags;
  return t;
}

class ChartDataTest : public ::testing::Test {
protected:
  // 15:40 UTC in January is 10:40 in New York, so today is the 27th in both.
  ChartDataTest() { SetUtc(2026, 1, 27, 15, 40); }
  void SetUtc(int year, int month, int day, int hour, int minute) {
    plat::SystemTime utc;
    utc.wYear = static_cast<uint16_t>(year);
    utc.wMonth = static_cast<uint16_t>(month);
    utc.wDay = static_cast<uint16_t>(day);
    utc.wHour = static_cast<uint16_t>(hour);
    utc.wMinute = static_cast<uint16_t>(minute);
    env.clock.SetUtc(utc);
  }
  // Works on its own copy of the months, so the count given back is lost here; a test that needs
  // it calls data.Subscribe directly. The log is cleared just before subscribing, so it holds that
  // subscription's calls alone.
  int Subscribe(int range, int months = 0, int sma = 5, int bar = 5, bool trend = false, bool smaOn = false,
                bool vwap = false) {
    ChartSettings s;
    s.range = range;
    s.barMinutes = bar;
    s.smaInterval = sma;
    s.indicators[kChartTrend] = trend;
    s.indicators[kChartSma] = smaOn;
    s.indicators[kChartVwap] = vwap;
    data.Configure(s);
    feed.calls.clear();
    return data.Subscribe(&feed, "IBM", 1024, months);
  }
  // The date travels as the request number. The tests pass a traded value equal to price times
  // volume, so the average traded price of a day is its price.
  void Daily(int32_t date, double price, uint64_t volume, double traded) {
    data.OnHistoricalIntervalTrade("D", static_cast<uint32_t>(date), "IBM",
                                   Bar(0, price, price, price, price, volume, traded));
  }

  // The order matters: members are destroyed from the bottom up, so the environment, feed and
  // window outlive data, which holds a reference to the window and a pointer to the feed.
  testkit::StationEnv env;
  RecordingChartFeed feed;
  RecordingChartWindow window;
  ChartData data{window};
};

TEST_F(ChartDataTest, TodayIsTheNewYorkDayTheBarsAreDatedBy) {
  // 21:30 in New York on the 27th, already the 28th in UTC and in the
  // machine's own time.
  SetUtc(2026, 1, 28, 2, 30);
  ASSERT_EQ(0, Subscribe(kChartIntraDay));
  EXPECT_EQ(20260127, data.StartDate());
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(570, 20, 21, 22, 19, 100, 2050));
  data.OnHistoricalIntervalTrade("R0", 20260126, "IBM", Bar(575, 20, 21, 22, 19, 100, 2050));
  EXPECT_EQ(1u, data.DisplayBars().size()) << "today's bar is charted";
  EXPECT_EQ(1u, data.LookbackBars().size());
  // Two months back from the New York 27th; counting from the UTC day would give 20251128.
  ASSERT_EQ(0, Subscribe(kChartDaily, 2));
  EXPECT_EQ(20251127, data.StartDate());
}

TEST_F(ChartDataTest, IntradayHistoryThenLiveTradesKeepTheChartCurrent) {
  ASSERT_EQ(0, Subscribe(kChartIntraDay));
  // No "remove" comes first, since nothing was subscribed before.
  EXPECT_EQ((std::vector<std::string>{"intraday IBM 2 5", "trades IBM 1024", "best IBM 1024"}), feed.calls);
  EXPECT_EQ(20260127, data.StartDate());

  data.OnHistoricalIntervalTrade("R0", 20260126, "IBM", Bar(600, 10, 11, 12, 9, 100, 1050));   // yesterday
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(570, 20, 21, 22, 19, 100, 2050));  // 9:30
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(575, 21, 22, 23, 20, 200, 4300));  // 9:35
  // 540 is 9:00, below the window start of 93000 that applies without pre-market hours.
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(540, 20, 21, 22, 19, 100, 2050));  // 9:00: outside
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(580, 20, 21, 22, 19, 0, 0));       // no volume
  data.OnHistoricalIntervalTrade("R0", 7, "IBM", Bar(585, 20, 21, 22, 19, 100, 2050));         // no date
  data.OnHistoricalIntervalTrade("R0", 20260127, "IBM", Bar(2000, 20, 21, 22, 19, 100, 2050)); // no minute
  EXPECT_EQ(1u, data.LookbackBars().size());
  EXPECT_EQ(2u, data.DisplayBars().size());
  data.OnHistoricalRequestCompletion("R0", 0, 0);
  EXPECT_TRUE(data.IsHistoryComplete());
  // The last history bar taken starts at minute 575, 9:35, and the threshold is the last second of
  // that minute, not of the five-minute bar. A trade at 9:37:12 is therefore already later, though
  // it falls in the same bar.
  EXPECT_EQ(93559u, data.CatchUpThreshold());
  // One drawing for the whole history, not one for each bar.
  ASSERT_EQ(1u, window.shown.size());
  EXPECT_EQ(1, window.quoteLines);
  EXPECT_EQ(2u, window.shown[0].PointCount());
  EXPECT_EQ(5, window.shown[0].barLengthCode);

  // A trade in a drawn bar changes the store only; being later than the
  // last history bar it asks once for today's bars again.
  feed.calls.clear();
  data.OnTrade("IBM", Trade(25, 100, 93712), 1, 0);
  // Minute 577 rounds down to a multiple of 5, key 575, and the trade lifts that bar's high from
  // 23 to 25.
  EXPECT_EQ(25, data.DisplayBars().at(575).high);
  EXPECT_EQ(1u, window.shown.size());
  EXPECT_TRUE(data.IsCatchUpRequested());
  data.OnTrade("IBM", Trade(25, 100, 93812), 1, 0);
  // Two later trades, one request, and for 1 day instead of the first request's 2.
  EXPECT_EQ((std::vector<std::string>{"intraday IBM 1 5"}), feed.calls);

  // 10:37:12 opens the 10:35 bar (key 635), stamped today, and redraws;
  // 10:37:75 counts as 10:37:59 in the same bar.
  data.OnTrade("IBM", Trade(30, 100, 103712), 1, 0);
  ASSERT_EQ(2u, window.shown.size());
  EXPECT_EQ(3u, window.shown[1].PointCount());
  data.OnTrade("IBM", Trade(31.5, 200, 103775), 1, 0);
  EXPECT_EQ(2u, window.shown.size());
  const ChartBar &live = data.DisplayBars().at(635);
  // Traded value is 30 x 100 + 31.5 x 200 = 9300. The map key is the rounded minute 635, while the
  // bar itself keeps 637.
  EXPECT_EQ((ChartBar{20260127, 637, 31.5, 30, 30, 31.5, 300, 3000 + 6300, true}), live)
      << "the start is the first trade's minute";

  // Outside the window, not eligible, no size: ignored. A cancel or a
  // correction asks the window to subscribe again.
  data.OnTrade("IBM", Trade(40, 100, 160030), 1, 0);
  data.OnTrade("IBM", Trade(40, 100, 110000, 0), 1, 0);
  data.OnTrade("IBM", Trade(40, 0, 110000), 1, 0);
  // Still 570, 575 and 635; a trade taken at 11:00 would have opened 660.
  EXPECT_EQ(3u, data.DisplayBars().size());
  EXPECT_FALSE(data.TakePendingResubscribe());
  // The same price, size and time as a normal trade; the data type 8 in place of 1 is what asks
  // for the new subscription.
  data.OnTrade("IBM", Trade(40, 100, 110000), 8, 0);
  EXPECT_TRUE(data.TakePendingResubscribe());
  EXPECT_FALSE(data.TakePendingResubscribe());

  // Today's bars again: values up to the last history minute replaced, the
  // stamps kept; later bars are the trades'.
  data.OnHistoricalIntervalTrade("R9", 20260127, "IBM", Bar(575, 21, 24, 26, 20, 500, 11500));
  data.OnHistoricalIntervalTrade("R9", 20260127, "IBM", Bar(635, 1, 1, 1, 1, 1, 1));
  // Replaced, not added: history and the two trades had brought this bar to 400, and adding 500
  // would give 900. Bar 635 lies after the last history minute 575, so the answer's volume of 1
  // leaves its 300 alone.
  EXPECT_EQ(500, data.DisplayBars().at(575).volume);
  EXPECT_TRUE(data.DisplayBars().at(575).stamped);
  EXPECT_EQ(300, data.DisplayBars().at(635).volume);
  data.OnHistoricalRequestCompletion("R9", 0, 0);
  EXPECT_EQ(0u, data.CatchUpThreshold());

  // With the pre-market and post-market hours 16:00:30 is taken.
  ChartSettings s = data.Settings();
  s.prePostMarket = true;
  data.Configure(s);
  // The wider hours apply to the next trade without subscribing again.
  data.OnTrade("IBM", Trade(40, 100, 160030), 1, 0);
  EXPECT_EQ(1u, data.DisplayBars().count(960));
  // Not IntraDay, not keeping current, or closing: live trades are ignored.
  s.keepCurrent = false;
  data.Configure(s);
  // Pre-market and post-market hours are still on, so the time is not why this trade is dropped.
  data.OnTrade("IBM", Trade(40, 100, 170030), 1, 0);
  EXPECT_EQ(0u, data.DisplayBars().count(1020));
}

TEST_F(ChartDataTest, IndicatorsFollowTheLookbackAndThePoints) {
  ASSERT_EQ(0, Subscribe(kChartDaily, 1, 3, 5, true, true, true));
  EXPECT_EQ(20251227, data.StartDate());
  Daily(20251201, 10, 10, 100); // lookback: trend 10
  Daily(20251202, 20, 10, 200); // lookback: trend 20
  Daily(20260105, 30, 10, 300);
  Daily(20260106, 40, 10, 400);
  Daily(20260107, 50, 10, 500);
  Daily(20260108, 60, 30, 1800);
  const ChartModel m = data.LoadData();
  EXPECT_EQ((std::vector<std::string>{"High", "Low", "Open", "Close", "Trend", "SMA", "VWAP", "Volume"}),
            m.subsetLabels);
  ASSERT_EQ(4u, m.PointCount());
  // Points 1 to 3 are (10 + 20 + 30) / 3, (20 + 30 + 40) / 3 and (30 + 40 + 50) / 3.
  EXPECT_EQ((std::vector<double>{30, 40, 50, 60}), m.values[4]);
  // Point 0 has no average; point 1 averages the two lookback values and
  // point 0; point 3 the three points before it, never itself.
  EXPECT_EQ((std::vector<double>{0, 20, 30, 40}), m.values[5]);
  // Tells the missing average at point 0, stored as 0, from a real value.
  EXPECT_EQ(1u, m.firstSmaPoint);
  EXPECT_EQ(30, m.values[6][0]) << "the first VWAP is the first trend";
  // 3000 / 60 = 50. The last day's larger volume pulls it above the plain mean of 45.
  EXPECT_DOUBLE_EQ((300.0 + 400 + 500 + 1800) / 60, m.values[6][3]);
  EXPECT_EQ((std::vector<double>{10, 10, 10, 30}), m.values[7]);
  EXPECT_EQ("01/05/26", m.pointLabels[0]);
  EXPECT_DOUBLE_EQ(46027, m.xValues[0]); // 5 January 2026
  EXPECT_DOUBLE_EQ(m.xValues[3], m.lastDrawn);
  EXPECT_EQ(-1, m.barLengthCode);
  EXPECT_EQ(1u, m.visiblePoints);

  // SMA only: the volume follows at subset 5; an interval below 1 is 1.
  data.ToggleIndicator(kChartTrend);
  data.ToggleIndicator(kChartVwap);
  data.SetSmaInterval(0);
  const ChartModel one = data.LoadData();
  EXPECT_EQ(6, one.SubsetCount());
  EXPECT_EQ(5, one.VolumeSubset());
  // With interval 1 each point shows the trend of the one before it, and point 0 takes the newest
  // lookback value, 20. The average still works with Trend switched off, and moves up to subset 4.
  EXPECT_EQ((std::vector<double>{20, 30, 40, 50}), one.values[4]);

  // At most 1440 points.
  for (int year = 2026; year <= 2030; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 28; ++day)
        Daily(year * 10000 + month * 100 + day, 10, 1, 10);
  // The loops give 5 x 12 x 28 = 1680 days, more than the limit. Stopping at day 28 keeps each
  // date real.
  EXPECT_EQ(ChartData::kMaxPoints, data.LoadData().PointCount());
}

TEST_F(ChartDataTest, WeeksAndMonthsMergeTheirDays) {
  ASSERT_EQ(0, Subscribe(kChartWeekly, 1));
  Daily(20251201, 10, 100, 1000); // a Monday before the start: lookback
  Daily(20251202, 11, 100, 1100); // no display bar yet: dropped
  Daily(20251229, 20, 100, 2000); // Monday: a display bar
  // Widens the week to high 26 and low 18 and moves the close to 22; the open stays Monday's 20.
  data.OnHistoricalIntervalTrade("D", 20251230, "IBM", Bar(0, 25, 22, 26, 18, 300, 6600));
  Daily(20260105, 30, 100, 3000); // Monday: the next bar
  ASSERT_EQ(1u, data.LookbackBars().size());
  EXPECT_EQ(100, data.LookbackBars().at(20251201).volume);
  const ChartBar &week = data.DisplayBars().at(20251229);
  EXPECT_EQ((ChartBar{20251229, 0, 26, 18, 20, 22, 400, 8600, true}), week)
      << "volume and traded value added as live trades add them";
  EXPECT_EQ(2u, data.DisplayBars().size());

  ASSERT_EQ(0, Subscribe(kChartMonthly, 1));
  // Subscribing again emptied both stores, so the weekly bars above play no part from here on.
  Daily(20251103, 10, 100, 1000); // the first month of the answer: dropped
  Daily(20251104, 10, 100, 1000);
  Daily(20251201, 20, 100, 2000); // a new month before the start: lookback
  Daily(20251215, 21, 100, 2100); // merged into the newest display bar: none
  // A month opens with the first day that arrives in it, here the 2nd, and that date becomes the
  // bar's key.
  Daily(20260102, 30, 100, 3000);
  Daily(20260105, 31, 50, 1550);
  EXPECT_EQ(1u, data.LookbackBars().size());
  ASSERT_EQ(1u, data.DisplayBars().size());
  EXPECT_EQ(150, data.DisplayBars().at(20260102).volume);
  EXPECT_EQ(4550, data.DisplayBars().at(20260102).tradedValue);
  EXPECT_EQ(-3, data.LoadData().barLengthCode);
}

TEST_F(ChartDataTest, RequestsCoverTheMonthsAndTheAverage) {
  // The 15th exists in each month, so stepping back by months lands on the same day number.
  SetUtc(2026, 3, 15, 15, 0);
  struct Case {
    int range, months, sma;
    int usedMonths;
    int32_t start;
    const char *request;
  };
  // Days asked are 31 a month plus room for the average: 6 x 31 + 7 = 193 daily, 12 x 31 + 42 =
  // 414 weekly, 36 x 31 + 186 = 1302 monthly. In the last case the interval 0 counts as 1, giving
  // 31 + 62 = 93.
  const Case cases[] = {
      {kChartDaily, 6, 5, 6, 20250915, "daily IBM 193"},    {kChartDaily, 0, 5, 6, 20250915, "daily IBM 193"},
      {kChartDaily, 2, 5, 2, 20260115, "daily IBM 69"},     {kChartWeekly, 12, 5, 12, 20250315, "daily IBM 414"},
      {kChartWeekly, 40, 5, 12, 20250315, "daily IBM 414"}, {kChartMonthly, 36, 5, 36, 20230315, "daily IBM 1302"},
      {kChartMonthly, 1, 0, 1, 20260215, "daily IBM 93"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request);
    // Sets the range and interval, and leaves a subscription in place, which is why the next one
    // logs "remove" first.
    ASSERT_EQ(0, Subscribe(c.range, 0, c.sma)) << "months defaulted";
    int months = c.months;
    feed.calls.clear();
    ASSERT_EQ(0, data.Subscribe(&feed, "IBM", 1024, months));
    EXPECT_EQ(c.usedMonths, months);
    EXPECT_EQ(c.start, data.StartDate());
    EXPECT_EQ((std::vector<std::string>{"remove", c.request}), feed.calls);
  }
  // No symbol, no service, no bar length: nothing asked.
  int months = 0;
  EXPECT_EQ(-100, data.Subscribe(&feed, "", 1024, months));
  EXPECT_EQ(-100, data.Subscribe(nullptr, "IBM", 1024, months));
  feed.calls.clear();
  // Configure accepts a bar length of 0, as it refuses just negative ones; the subscription then
  // fails before any call, "remove" included.
  EXPECT_EQ(-100, Subscribe(kChartIntraDay, 0, 5, 0));
  EXPECT_EQ((std::vector<std::string>{}), feed.calls);
  // A refused history request subscribes nothing live.
  feed.refuse = -3;
  // The feed's own result comes back unchanged. The earlier subscription has been dropped by then,
  // so the chart is left without live data.
  EXPECT_EQ(-3, Subscribe(kChartIntraDay));
  EXPECT_EQ((std::vector<std::string>{"remove", "intraday IBM 2 5"}), feed.calls);
}

// The three sends report false even after the server details are set and the program is started,
// while the details can still be read back.
TEST(QelChartsInterfaceTest, TheChartingProgramLinkSendsNothing) {
  CQelCharts_Interface link;
  link.SetServerInfo("Q1", "Q2", "Q3", 5, 2756);
  link.StartChartsProgram();
  EXPECT_FALSE(link.SendOpenChart("LINK01", "IBM"));
  EXPECT_FALSE(link.SendLinkedSymbol("LINK01", "IBM"));
  EXPECT_FALSE(link.RequestChart("IBM"));
  EXPECT_EQ("Q1", link.GetPrimaryServer());
  EXPECT_EQ(5, link.GetChartWindowLimit());
}

} // namespace
} // namespace qel
